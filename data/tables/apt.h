// APT: the absence types: how an absence of the type is paid and what it costs the
// employee (basic salary, the paid Sunday rest).
#pragma once

#include "runtime/table.h"

class AptTable : public rt::Table {
  public:
    rt::CString<3> AUSENCIA;
    rt::CString<31> DESCRIPCION;
    rt::CString<2> FORMA_PAGO;    // payment-form code ("N": not paid)
    rt::CString<2> HORARIO;       // hour-type code
    rt::CString<5> CONCEPTO;      // payroll concept of the type
    rt::CString<2> RESTA_BASICO;  // neither blank nor "N": subtracted from the basic salary
    rt::CString<2> TUM_DOM;       // "S": cancels the paid Sunday rest
    double HOR_DIA = 0;           // hours of a full day of the type
    rt::CString<2> CLASE_DIA;     // day type the type applies to
    double HOR_BAS = 0;           // minimum hours for an absence to count against basic pay
    rt::CString<2> COMPENSADA;    // "1": the type is compensated leave
    rt::CString<5> AGRUP_COMP;    // grouping of the concepts that offset compensated leave
    rt::CString<2> RESTA_TIEMPO;  // "S": the absence subtracts time from the bases
    // Fields added later go here, after the ones above (and the same order in apt.cpp).
    rt::CString<1001> CLAUSULA;         // the contract clause a document cites for the absence
    const rt::Key* APTLLAVE = nullptr;  // AUSENCIA
    AptTable();
};
extern thread_local AptTable APT;
