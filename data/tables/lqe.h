// LQE: the final-settlement header, one per employee and settlement.
#pragma once

#include "runtime/table.h"

class LqeTable : public rt::Table {
  public:
    std::int32_t CNS = 0;  // settlement number
    rt::CString<21> EMPLEADO;
    rt::Date F_RETIRO;  // retirement date, the last day of the employment
    rt::Date F_LIQ;     // settlement date
    rt::CString<2> ESTADO;
    rt::CString<3> MOT_RETIRO;    // retirement reason
    rt::CString<9> PER_PRO_ACUM;  // year (4), month (2), period (2) of the accumulations used
    rt::CString<2> INDRELIQ;      // "1": a reliquidation
    std::int32_t CNS_RELIQ = 0;   // the settlement being reliquidated
    std::int32_t CNSHSL = 0;      // salary-history record of the settlement
    rt::CString<21> SUCURSALAMA;  // social-security branch under direct contracts
    rt::CString<21> CONVENIO;     // agreement
    rt::CString<31> CPTCONVENIO;  // agreement concept
    std::int32_t CNSEMPZ = 0;     // the employee's agreement contract
    // The employee's structure at the settlement; the line writer fills a blank one from
    // the employee.
    rt::CString<21> DPTO, PRODUCTO, CCOSTO, SECCION, AREA, NIVEL, SUCURSAL, UBICACION, GRUPO,
        SUBGRUPO, PROYECTO;
    rt::CString<5> CDG_CCF;
    rt::CString<21> DIVISION, SUBDIVISION, REL_LABORAL, REL_SINDICAL;
    rt::CString<5> TP_CONTR, TIPO_NOM, CLASE_NOM;
    rt::CString<21> CLASE_EMP, OFICIO;
    // The settlement's own figures and the rest of the header.
    rt::Date F_INGRESO;          // hire date the settlement counts from
    double TIEMP_SERV = 0;       // service time, days
    double TIEMP_DSCTO = 0;      // days discounted from the service time
    double SAL_BAS_MES = 0;      // monthly basic salary at the retirement date
    double CES_CON = 0;          // consolidated severance
    double VLR_CES_PAR = 0;      // partial severance already paid
    std::int32_t DIAS_P_C = 0;   // severance days
    rt::Date F_ANTG_C;           // severance seniority date
    rt::Date F_ULT_P_C;          // last severance payment
    double POR_INT = 0;          // severance interest percentage
    double CES_PAGAR = 0;        // severance to pay
    double INT_PAGAR = 0;        // severance interest to pay
    double VLR_LIQUIDA = 0;      // settlement value
    rt::CString<9> PER_PRO_ULP;  // payroll period of the last payroll paid
    rt::Date F_ULP;              // date up to which the last payroll was paid
    rt::CString<17> FORMAPAGO;   // payment form
    rt::CString<9> N_CHEQUE;     // cheque number
    rt::CString<5> BANCO;        // payment bank
    rt::CString<21> CTA_BCO_G;   // bank account of the payment form
    double NETO = 0;             // net amount
    rt::CString<13> NRO_REL;
    rt::CString<2> INDAFECTSS;
    rt::Date F_RET_ANT;    // date up to which the last week is paid
    rt::Date F_RELIQUIDA;  // reliquidation date
    rt::CString<21> COMPANIA;
    rt::CString<41> CNSFINANCIERO;
    rt::CString<21> DESTINOFINANCIERO;
    rt::CString<21> DOCUMENTO;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::Date FECHACTABLE;
    rt::Date F_SUSTITUCION;
    rt::CString<21> DELACIA;
    rt::CString<21> ALACIA;
    rt::CString<21> CTA_BCO;       // the employee's bank account
    rt::DateTime FCH_RETAUTO;      // retirement date and time for the self-assessment
    rt::CString<256> OBSERVACION;  // remarks
    rt::CString<41> CNSMCP;
    rt::CString<21> DCTO_MCP;
    rt::CString<41> CNSFCTTER;
    rt::CString<21> NROCONTRATO;     // contract number
    rt::CString<21> CDGCIA;          // company code
    rt::CString<3> MOT_RETIRO_2;     // second retirement reason
    rt::CString<21> TIPO_COTIZANTE;  // contributor type
    rt::CString<2> COL_EXT;
    rt::CString<2> EXTRANJERO;
    rt::CString<21> SUC_CIA;
    rt::DateTime FCH_MDF;     // last change
    rt::CString<31> USUARIO;  // user of the last change
    rt::CString<41> MCPCNS;
    rt::CString<256> DETALLEMCP;
    std::int32_t CNSVORN = 0;
    // Fields added later go here, after the ones above (and the same order in lqe.cpp).
    rt::CString<2> JUSTA_CAUSA;  // "S": the contract was ended with a just cause
    // The open payroll periods that had computed him when the retirement was recorded and pay
    // him days it changed ("|2027012|", each between bars): each is computed again before it
    // closes. With them, kSeveranceAfterComputing: the settlement itself is computed again
    // before it is approved.
    rt::CString<41> PER_RELIQUIDAR;
    const rt::Key* LQELLAVE0 = nullptr;  // CNS
    const rt::Key* LQELLAVE1 = nullptr;  // EMPLEADO, F_RETIRO (a reliquidation shares them)
    LqeTable();
};
extern thread_local LqeTable LQE;

// The mark in LQE.PER_RELIQUIDAR of a settlement computed before a row of the employee's
// severance history up to his retirement was recorded: it does not count the row.
inline constexpr const char* kSeveranceAfterComputing = "|CES|";
