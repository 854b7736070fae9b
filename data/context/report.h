// What a report prints in its page header: the date and time it opened, the company and
// the user; and the group heading of a classified report's current record.
#pragma once

#include "runtime/dates.h"
#include "runtime/text.h"

struct ReportContext {
    rt::Date FECHA{};
    rt::Time HORA{};
    rt::CString<101> EMPRESA;
    rt::CString<31> USUARIO;
    rt::CString<21> NIT;        // the company's tax number, as the report's header prints it
    rt::CString<81> SUBTITULO;  // a subtitle of the report's header
    // The chosen classification fields' values one after the other, their names joined by
    // commas, the values' descriptions.
    rt::CString<256> RPMTO;
    rt::CString<256> CAMRPMTO;
    rt::CString<256> DESCPMTO;
};
