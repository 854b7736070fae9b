// MSP: the employees' loans, one row per loan, with its amounts, instalments and what has
// been paid of it. Kept outside the system; the recording step adds a loan for the part
// of a deduction that does not fit under the minimum net.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class MspTable : public rt::Table {
  public:
    std::int32_t CNSMSP = 0;
    rt::CString<13> N_PRESTAMO;  // loan number
    rt::CString<21> EMPLEADO;
    rt::CString<5> CLASE_PRE;  // loan class (CMP)
    rt::CString<61> DESCRIPCION;
    rt::Date F_PRESTAMO{};  // date of the loan, of its approval, of its first instalment
    rt::Date F_APROBADO{};
    rt::Date F_INICIO{};
    double VALOR = 0;         // amount lent
    double MONTO_T = 0;       // total to pay back
    double CUOTA = 0;         // instalment
    double VLR_SOLICITA = 0;  // amount asked for
    double ACUM_PAG = 0;      // paid back so far
    double ACUM_SEG = 0;      // insurance paid so far
    rt::Date F_ULT_DSCTO{};   // last deduction
    rt::Date F_ULT_INT{};     // last interest charged
    std::int16_t PLAZO = 0;   // number of instalments
    double POR_INTERES = 0;   // interest, % per period
    double VLR_SEGURO = 0;    // insurance per instalment
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<2> ESTADO;      // "1": in force; "2": paid whole (a closing ends it)
    rt::CString<2> IND_PAG;     // "1": the amount has been paid out
    rt::CString<17> FORMAPAGO;  // how the amount is paid out
    rt::CString<7> REMISION;
    rt::CString<31> USUARIO;
    rt::CString<256> OBSERVACION;
    rt::CString<5> TP_AMORTIZA;     // amortisation kind
    double ACUM_IM = 0;             // default interest charged so far
    double ACUM_IC = 0;             // interest charged so far
    rt::CString<2> CALENDAR;        // "C": arrears counted in commercial 30-day months
    double I = 0;                   // interest, % a year
    std::int32_t AMORTIZACION = 0;  // days of the loan's amortisation period (30: monthly)
    std::int32_t PER_I = 0;         // days of an interest period
    // Fields added later go here, after the ones above (and the same order in msp.cpp).
    std::int32_t PER_GR_K = 0;           // capital grace periods
    rt::CString<21> PROVEEDOR;           // third party (PRO)
    rt::CString<13> NRO_REL;             // instalments already released, as a number
    std::int32_t CUOTAS_PAG = 0;         // instalments taken: before the system, then by closings
    const rt::Key* MSPLLAVE0 = nullptr;  // CNSMSP
    const rt::Key* MSPLLAVE = nullptr;   // N_PRESTAMO
    MspTable();
};
extern thread_local MspTable MSP;
