// LQD: the lines of a final settlement, one row per concept line of a settlement header
// (LQE). The amount of a line is VALOR less VALOR_RELIQ, the part a reliquidation line
// already paid in the settlement it reliquidates.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class LqdTable : public rt::Table {
  public:
    std::int32_t CNS = 0;      // line number, given by the database on insert
    std::int32_t CNS_LQE = 0;  // the settlement header (LQE.CNS)
    rt::CString<21> EMPLEADO;
    rt::Date F_RETIRO;  // retirement date of the settlement the line belongs to
    rt::CString<5> CONCEPTO;
    double VALOR = 0;
    double HORAS = 0;
    double SAL_PRO = 0;          // average salary the value was computed on
    double DIAS_PORC = 0;        // days of the computation
    rt::CString<13> N_PRESTAMO;  // loan or reference number; a single blank when none
    double SALDO = 0;            // balance
    rt::Date F_RELIQ;            // reliquidation date
    rt::CString<2> MANUAL_;      // "1": entered by hand; blank: added by the writer
    rt::CString<21> DPTO;        // department
    rt::CString<21> CCOSTO;      // cost centre
    rt::CString<21> SECCION;     // section
    rt::CString<21> AREA;
    rt::CString<21> NIVEL;      // level
    rt::CString<21> SUCURSAL;   // branch
    rt::CString<21> UBICACION;  // location
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> PROYECTO;  // project
    rt::CString<5> CDG_CCF;    // family compensation fund
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> SUC_CIA;       // company branch
    rt::CString<21> REL_LABORAL;   // labour relation
    rt::CString<21> REL_SINDICAL;  // union relation
    rt::CString<5> TP_CONTR;       // contract type
    rt::CString<4> MONEDA;         // currency of the line
    double TASA = 0;               // exchange rate
    double BASE = 0;               // base of the line
    double POR_BASE = 0;           // base percentage
    rt::CString<21> SUCURSALAMA;   // social-security branch of the employee
    rt::CString<21> PRODUCTO;
    rt::CString<5> TIPO_NOM;    // payroll type
    rt::CString<5> CLASE_NOM;   // payroll class
    rt::CString<21> CLASE_EMP;  // employee class
    rt::CString<21> OFICIO;     // trade
    double VLRANTERIOR = 0;     // previous value
    rt::CString<2> INDRELIQ;    // of the header: "1" reliquidation, "2", "9", blank
    rt::CString<2> ESTADO;      // blank; "2" for pay in kind, not counted as paid
    double SALMES = 0;          // monthly salary
    rt::CString<21> COMPANIA;
    rt::CString<41> MCPCNS;       // accounting voucher reference
    rt::CString<41> NROASIENTO;   // accounting entry number
    rt::CString<21> CONVENIO;     // agreement
    rt::CString<31> CPTCONVENIO;  // agreement concept
    std::int32_t CNSEMPZ = 0;     // the employee's agreement contract
    std::int32_t CNS_RELIQ = 0;   // settlement a reliquidation line refers to
    double VALOR_RELIQ = 0;       // the concept's lines of the reliquidated settlement
    double HORAS_RELIQ = 0;       // hours of those lines
    rt::CString<21> CDGCIA;       // company code
    rt::DateTime FCH_MDF;         // modification stamp
    rt::CString<31> USUARIO;
    rt::DateTime FECHA_INICIO;          // start of the novelty behind the line
    rt::DateTime FECHA_FINAL;           // end of that novelty
    double PORC_F_SOLIDARIDAD = 0;      // solidarity share of the pension fund, %
    double PORC_F_SUBSISTENCIA = 0;     // subsistence share of that fund, %
    double PORCENTAJE = 0;              // percentage of the line
    std::uint8_t TIPO_INCAPACIDAD = 0;  // incapacity type
    double VALOR_F_SOLIDARIDAD = 0;     // solidarity share of the value
    double VALOR_F_SUBSISTENCIA = 0;    // subsistence share of the value
    std::uint8_t SAL_INT = 0;           // integral-salary mark
    double DIAS = 0;
    std::int32_t CNSFACES = 0;     // numeric form of the concept's classification code
    rt::CString<21> CODIGO_FACES;  // classification code of the concept
    std::int32_t CNSVORN = 0;      // web session that produced the line
    std::int32_t CNSHSL = 0;       // salary-history record in force
    // Fields added later go here, after the ones above (and the same order in lqd.cpp).
    const rt::Key* LQDLLAVE0 = nullptr;  // CNS
    LqdTable();
};
extern thread_local LqdTable LQD;
