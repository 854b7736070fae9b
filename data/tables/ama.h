// AMA: the monthly self-assessment record, one row per employee, month, social-security
// entity, branch and service, with the days contributed and the contribution base declared.
// Written by the self-assessment run and its computation; the common library only reads it.
#pragma once

#include "runtime/table.h"

class AmaTable : public rt::Table {
  public:
    std::int32_t CNSAMA = 0;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<7> EMP_SS;     // social-security entity
    rt::CString<21> SUCURSAL;  // branch
    rt::CString<3> SERVICIO;   // service
    rt::CString<21> EMPLEADO;
    std::int32_t DIAS_COT = 0;  // days contributed
    double IBC = 0;             // contribution base
    double FONDO_SOLI = 0;      // solidarity-fund amount
    rt::CString<21> DOCTO_IDENT;
    // The rest of the record, in its order.
    rt::CString<2> TIPO_ID;
    rt::CString<161> APELL_NOMB;
    rt::CString<13> NOVEDAD;
    std::int32_t DIAS_IRP = 0;
    double SAL_BAS = 0;
    double VALOR_NETO = 0;
    double TARIFA = 0;
    double COTIZ_OBL = 0;
    double VALOR_AVP = 0;
    double COTIZ_VAP = 0;
    double VALOR_NRET = 0;
    rt::CString<8> N_INCEG;
    double VALOR_IGE = 0;
    rt::CString<8> N_LICMAT;
    double VALOR_LMA = 0;
    double UPC_ADI = 0;
    double VALOR_PACS = 0;
    double TARIFA_CT = 0;
    rt::CString<21> CODIGO_CT;
    rt::CString<21> COD_NEPS;
    rt::CString<21> COD_NAFP;
    double VALOR_VST = 0;
    double VALOR_SLN = 0;
    std::int32_t DIAS_SLN = 0;
    std::int32_t DIAS_IGE = 0;
    std::int32_t DIAS_LMA = 0;
    double VALOR_VAC = 0;
    std::int32_t DIAS_VAC = 0;
    double VALOR_IRP = 0;
    double SALARIO = 0;
    std::int32_t DIAS_ARP = 0;
    double VALOR_ARP = 0;
    rt::CString<61> NOVEDAD_V;
    rt::CString<161> APELLIDO;
    rt::CString<161> NOMBRE;
    rt::CString<7> CLASE_DOCTO;
    double COTIZ_EMPR = 0;
    double PORC_FONDO = 0;
    rt::CString<21> DPTO;
    rt::CString<21> CCOSTO;
    rt::CString<21> SECCION;
    rt::CString<21> AREA;
    rt::CString<21> NIVEL;
    rt::CString<21> UBICACION;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> PROYECTO;
    rt::CString<5> CDG_CCF;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> SUC_CIA;
    rt::CString<21> REL_LABORAL;
    rt::CString<21> REL_SINDICAL;
    rt::CString<5> TP_CONTR;
    rt::CString<5> ANOS;
    rt::CString<3> MESS;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<20> COD_TIPO;
    rt::CString<21> COD_SUBTIPO;
    rt::CString<6> CIUDAD_TRABAJA;
    rt::CString<2> SAL_INT;
    double SUBCTA_SOLIDARIDAD = 0;
    double SUBCTA_SUBSISTENCIA = 0;
    rt::CString<21> PRODUCTO;
    rt::CString<2> PENSIONADO;
    rt::CString<21> TIPO_COTIZANTE;
    rt::CString<21> CDG_OBR;
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    std::int32_t CNSEMPZ = 0;
    rt::CString<31> USUARIO;
    rt::CString<21> CDGCIA;
    rt::CString<21> CODIGOEMP;
    rt::CString<21> NROCONTRATO;
    double IBC_SR = 0;
    double COTIZ_OBL_SR = 0;
    double FONDO_SOLI_SR = 0;
    double SUBCTA_SOLIDARIDAD_SR = 0;
    double SUBCTA_SUBSISTENCIA_SR = 0;
    double BASENSAL = 0;
    double BASE_CREE = 0;
    double HORAS_LAB = 0;
    rt::CString<2> PENSIONADO_COMP;
    rt::CString<2> AJUST_MIN;
    std::int32_t CNSCAT = 0;
    rt::CString<4> TIPO_PLANILLA;
    std::int32_t CNSVORN = 0;
    std::int16_t SAL_FIJO = 0;
    // Fields added later go here, after the ones above (and the same order in ama.cpp).
    const rt::Key* AMALLAVE0 = nullptr;  // CNSAMA
    const rt::Key* AMALLAVE1 = nullptr;  // ANO, MES, EMPLEADO, EMP_SS, SUCURSAL, SERVICIO
    const rt::Key* AMALLAVE = nullptr;   // ANO, MES, EMP_SS, SUCURSAL, SERVICIO, EMPLEADO
    AmaTable();
};
extern thread_local AmaTable AMA;
