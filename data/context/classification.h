// Classifications and the user's data access: the classification ranges a report or run
// may be restricted to (QCL), the company range of the signed-on user, the structure
// index being listed, and the data-access condition built for the table about to be
// listed.
#pragma once

#include <cstdint>

#include "runtime/queue.h"
#include "runtime/text.h"

// One classification the user may restrict a report or run to.
struct QclEntry {
    std::int32_t CNS = 0;            // 1 for the company classification preset; else 0
    rt::CString<61> CLASIFICA;       // classification name ("Area", "Nomina", ...)
    rt::CString<21> DESDE;           // lower bound of the range
    rt::CString<21> HASTA;           // upper bound
    rt::CString<41> CAMPO;           // the qualified column(s) filtered, upper-cased
    std::int32_t CNS_ORDEN = 0;      // the queue's sort key, a copy of CNS
    rt::String<20> CLASIFICA_COPIA;  // the classification name
    std::uint8_t IND_CIA = 0;        // 1: the dimension keeps its codes per company
    rt::String<40> PROMPT;           // what the user is shown
    std::uint8_t ORIGEN = 0;         // 1 structure index of the company, 2 fixed field, 0 none
    rt::CString<21> INDICE_CIA;      // the company's structure index, on its own entry
};

struct ClassificationContext {
    rt::CString<1025> ORDEN;  // the order a classification window chose (SQL)
    rt::Queue<QclEntry> QCL;
    std::uint8_t ACTIVAEMPRESTRUC = 0;  // 1: the employee structure per company is active
    rt::CString<21> CIA_TRC_D;          // the company range of the user
    rt::CString<21> CIA_TRC_H;
    rt::CString<21> INDICE;         // structure index being listed
    rt::CString<2048> FILTRO_SELF;  // the user's data-access condition (no WHERE)
};
