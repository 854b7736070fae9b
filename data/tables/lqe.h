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
    // Fields added later go here, after the ones above (and the same order in lqe.cpp).
    const rt::Key* LQELLAVE0 = nullptr;  // CNS
    LqeTable();
};
extern thread_local LqeTable LQE;
