// PTLQ: the novelties of a payroll period: hours and values of a concept, with the hours and
// values authorised. Kept outside the system.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class PtlqTable : public rt::Table {
  public:
    std::int32_t CNSPTLQ = 0;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    rt::CString<21> EMPLEADO;
    rt::CString<5> CONCEPTO;
    rt::Date F_NOVEDAD{};  // date of the novelty
    double HORAS = 0;
    double VALOR = 0;
    double HORAS_AUT = 0;    // hours authorised
    double VALOR_AUT = 0;    // value authorised
    rt::CString<21> CCOSTO;  // cost centre
    rt::CString<5> HORARIO;  // schedule
    // Fields added later go here, after the ones above (and the same order in ptlq.cpp).
    const rt::Key* PTLQLLAVE0 = nullptr;  // CNSPTLQ
    PtlqTable();
};
extern thread_local PtlqTable PTLQ;
