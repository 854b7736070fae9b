// What a report prints in its page header: the date and time it opened, the company and
// the user.
#pragma once

#include "runtime/dates.h"
#include "runtime/text.h"

struct ReportContext {
    rt::Date FECHA{};
    rt::Time HORA{};
    rt::CString<101> EMPRESA;
    rt::CString<31> USUARIO;
};
