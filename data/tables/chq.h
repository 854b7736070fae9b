// CHQ: the payroll cheque details: one row per payroll movement row of an employee's payment
// record.
#pragma once

#include <cstdint>

#include "runtime/table.h"

// Holds the column values of a row in plain members, which the constructor ties to their column
// names. The key pointers are null until the constructor body has added the keys.
class ChqTable : public rt::Table {
  public:
    std::int32_t CNSCHQ = 0;
    // The payment record this row belongs to: CNSCHQT is the unique key of CHQT.
    std::int32_t CNSCHQT = 0;
    // TIPO_NOM to EMPLEADO have the same types as in CHQT, where the same six columns also form a
    // key.
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    rt::CString<21> EMPLEADO;
    rt::CString<5> CONCEPTO;
    double HORAS = 0;
    double VALOR = 0;
    double CANTIDAD = 0;
    double SALPRO = 0;
    // Declared larger than CHQT.N_CHEQUE (17 against 9), so the two are different types.
    rt::CString<17> N_CHEQUE;
    rt::CString<5> BANCO;
    rt::CString<21> SUCURSAL;
    rt::CString<21> CTA_BCO;
    rt::CString<21> IDTERCERO;
    rt::CString<21> NROTRANS;
    rt::CString<2> ESTADO;
    rt::CString<2> TIPO_C;
    rt::CString<2> ESTADO_MLQ;
    rt::CString<17> FORMAPAGO;
    rt::CString<4> MONEDA;
    double TASA = 0;
    double BASE = 0;
    double POR_BASE = 0;
    rt::CString<21> DPTO;
    rt::CString<21> AREA;
    rt::CString<21> CCOSTO;
    rt::CString<21> REL_LABORAL;
    rt::CString<21> REL_SINDICAL;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> OFICIO;
    rt::CString<5> CDG_CCF;
    rt::CString<21> UBICACION;
    rt::CString<21> NIVEL;
    rt::CString<21> SECCION;
    rt::CString<21> SUC_CIA;
    rt::CString<21> CLASE_EMP;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> PROYECTO;
    rt::CString<21> PRODUCTO;
    rt::CString<5> TP_CONTR;
    rt::CString<41> RUTA;
    rt::CString<21> CDGCIA;
    // The date and the time of one moment are separate columns; set both together.
    rt::Date FCH_TRANS_DATE{};
    rt::Time FCH_TRANS_TIME{};
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    rt::CString<21> N_TRANS;
    std::int32_t CNSEMPZ = 0;
    rt::CString<2> IND_CHQ;
    std::int32_t CNSMLQ = 0;
    rt::CString<13> N_PRESTAMO;
    rt::CString<4> CUOTA_P;
    double SALDO_P = 0;
    rt::CString<21> NROCONTRATO;
    // Fields added later go here, after the ones above (and the same order in chq.cpp).
    const rt::Key* CHQLLAVE0 = nullptr;   // CNSCHQ
    // Leads from a payment record to its details.
    const rt::Key* CHQCNSCHQT = nullptr;  // CNSCHQT
    const rt::Key* CHQPERIODO = nullptr;  // TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO
    ChqTable();
};
// Each thread has its own record, so values set in one thread are not seen in another.
extern thread_local ChqTable CHQ;
