// DNOM: the distribution templates, kept by the accounting modules: how the amount of a
// concept, an employee or a structure code is spread over the codes of a structure.
#pragma once

#include "runtime/table.h"

class DnomTable : public rt::Table {
  public:
    rt::CString<21> CNSDNOM;  // the template
    // "CambioEstructura", "CONCEPTO", "EMPLEADO", "MultipleEstEmp", "Estructura" or another
    // word (compared upper-cased)
    rt::CString<21> TIPO;
    rt::CString<21> INDICETRC;  // structure item distributed over ("CCOSTO", "DEPTO", ...)
    rt::CString<21> CODIGO;     // the employee, concept or structure code it belongs to
    rt::CString<101> DESCRIPCION;
    rt::CString<21> TPDISTRIBUYE;  // "IGUAL", "DISTRIBUIR" or other
    rt::DateTime FCH_VINI;         // validity start
    rt::DateTime FCH_VFIN;         // validity end
    // Fields added later go here, after the ones above (and the same order in dnom.cpp).
    rt::CString<5> ANO;  // the payroll period it holds for; blank: every period
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    const rt::Key* DNOMLLAVE = nullptr;  // CNSDNOM
    DnomTable();
};
extern thread_local DnomTable DNOM;
