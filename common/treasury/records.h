// The treasury's groups and lists, and the keys and period texts its procedures share.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/text.h"

// One bank account of the company in a list handed to the bank balances (BCT's fields).
struct BankAccountEntry {
    rt::CString<21> BANCO;
    rt::CString<21> SUCURSAL;
    rt::CString<21> CTA_BCO;
    rt::CString<21> TERCERO;
    rt::CString<31> COD_CONTABLE;  // the account a movement line moves
    rt::CString<21> COMPROBANTE;
};

// PCT, a bank amount: the previous amount of a changed movement.
struct PctBankGroup {
    rt::CString<5> BANCO;
    rt::CString<21> SUCURSAL;
    rt::CString<21> CTA_BCO;
    double VALOR = 0;
    rt::CString<3> TIPO;  // "DB" or "CR"
};

// One account that receives part of an employee's net: EMPT's fields, then the amounts,
// the holder and the payment form.
struct AccountRow {
    std::int32_t CNSEMPT = 0;
    rt::CString<21> EMPLEADO;
    rt::CString<5> BANCO;
    rt::CString<21> SUCURSAL;
    rt::CString<31> CTA_BCO;
    rt::CString<2> TIPO_CTA;
    rt::CString<2> PROP_CTA;
    rt::CString<21> IDTERCERO;
    rt::CString<2> TIPOVLR;
    rt::CString<2> FUENTEPORC;
    std::uint8_t PRIORIDAD = 0;
    double VALOR = 0;
    rt::CString<2> ESTADO;
    std::int16_t OTRAMND = 0;
    rt::CString<4> MND_PATRON;
    rt::CString<4> MND_PAGO;
    rt::CString<2> REDONDEO;
    rt::CString<5> AGRUPACION;
    std::int32_t F_TASA_DATE = 0;
    std::int32_t F_TASA_TIME = 0;
    rt::CString<2> IND_FECHA_TASA;
    rt::CString<21> CDGCIA;
    rt::CString<21> NROCONTRATO;
    double DEVENGADO = 0;
    double DEDUCCION = 0;
    double NETO = 0;  // in the account's payment currency
    rt::CString<21> DOCTO_IDENT;
    rt::CString<161> APELLIDO;
    rt::CString<161> NOMBRE;
    rt::CString<7> CLASE_DOCTO;
    rt::CString<61> DIRECCION;
    rt::CString<17> FORMAPAGO;
    double NETOORIG = 0;  // in the employer's currency
};

// One employee of a payment-record selection.
struct QbceEntry {
    rt::CString<21> EMPLEADO;
    rt::CString<36> NOMBRE;
    std::int32_t F_ANTIGUEDAD = 0;
    rt::CString<2> ESTADO;
    rt::CString<13> BANCO;
    std::uint8_t LIQ = 0;
};

// DTO of an annulment: the movement to annul and the references of the annulment.
struct DtoAnnulmentGroup {
    rt::CString<41> CNSMBC;
    rt::CString<21> COMPROBANTE;
    rt::CString<21> DOCUMENTO;
    rt::CString<41> MCPCNS;
    rt::CString<5> ANOCNT;
    rt::CString<3> MESCNT;
    rt::CString<41> DSC_FPF;  // put in the remark
};

namespace treasury {
// Today as four digits of year and two of month and day, then the clock in hundredths, with
// `clock_offset` added to the clock.
std::string dated_clock_number(long clock_offset = 0);
// A new bank movement number CNSMBC: the clipped company GLO.CIAUSR and site GLO.IDSEDE,
// then dated_clock_number.
std::string new_movement_number(long clock_offset = 0);
// The month of a period text moved by `step` months: ("2026", "01", -1) gives "2025"/"12".
void step_month(std::string& year, std::string& month, int step);
// The month's two digits.
std::string month_text(long month);
}  // namespace treasury
