// NVS: the social-security novelties of each employee and month (entries, retirements,
// transfers between administrators and the others the contribution return reports), per
// employer code, branch and service.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class NvsTable : public rt::Table {
  public:
    std::int32_t CNSNVS = 0;      // novelty number, given by the database on insert
    rt::CString<5> ANO;           // year of the month the novelty is reported in
    rt::CString<3> MES;           // its month
    rt::CString<7> EMP_SS;        // social-security administrator
    rt::CString<21> SUCURSAL;     // branch
    rt::CString<3> SERVICIO;      // service (health, pension, risks ...)
    rt::CString<4> COD_NOVEDAD;   // novelty code; the roles of the codes are in PSS
    rt::Date F_INI;               // start of the novelty
    rt::CString<21> DOCTO_IDENT;  // identity document of the employee
    double SALARIO = 0;           // the salary that goes with the novelty
    // The rest of the record, in its order (VALOR: the new salary of a permanent change).
    rt::CString<21> EMPLEADO;
    std::int32_t DIAS = 0;
    double VALOR = 0;
    rt::CString<17> N_INCEG;
    rt::CString<17> N_LICMAT;
    std::int32_t COT_VOLAF = 0;
    std::int32_t COT_VOLAP = 0;
    std::int32_t DIAS_N_REC = 0;
    rt::CString<3> LETRA;
    rt::CString<2> ORIGEN;
    rt::CString<21> CODIGO_CT;
    rt::CString<2> TIPO_I;
    rt::CString<2> ORIGEN_I;
    rt::CString<2> SERIE_I;
    rt::CString<9> COD_ENF;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<21> REL_LABORAL;
    rt::CString<21> REL_SINDICAL;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> AREA;
    rt::CString<21> OFICIO;
    rt::CString<21> DPTO;
    rt::CString<21> CCOSTO;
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
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    std::int32_t CNSEMPZ = 0;
    rt::CString<31> USUARIO;
    rt::CString<21> TIPO_COTIZANTE;
    rt::CString<21> CDGCIA;
    rt::CString<21> NROCONTRATO;
    std::int16_t SAL_FIJO = 0;
    rt::CString<2> CSSTIPO;
    rt::CString<5> CSSCLASE;
    std::int32_t CSSDIAS_N_REC = 0;
    rt::CString<2> CSSTP_SALARIO;
    rt::CString<5> CSSAGRUPA_CPT_V;
    std::int32_t CNSCAT = 0;
    rt::CString<4> TIPO_PLANILLA;
    std::int32_t CNSVORN = 0;
    rt::CString<2> PARENTAL_FLEX;
    // Fields added later go here, after the ones above (and the same order in nvs.cpp).
    const rt::Key* NVSLLAVE0 = nullptr;  // CNSNVS
    const rt::Key* NVSLLAVE1 = nullptr;  // ANO, MES, EMPLEADO, SERVICIO, COD_NOVEDAD, F_INI
    const rt::Key* NVSLLAVE = nullptr;   // ANO, MES, EMP_SS, SUCURSAL, SERVICIO, EMPLEADO
    NvsTable();
};
extern thread_local NvsTable NVS;
