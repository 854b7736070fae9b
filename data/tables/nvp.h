// NVP: the pending vacation novelties, one row per amount of a concept paid with a vacation
// that ends after the period, for a later period. Written only by the vacation policy; a
// process outside the system turns the rows into novelties.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class NvpTable : public rt::Table {
  public:
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<13> NUMERO;
    rt::CString<3> ENVIO;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    rt::CString<21> EMPLEADO;
    rt::CString<5> CONCEPTO;
    double CANTIDAD = 0;
    double HORAS = 0;
    double VALOR = 0;
    rt::Date F_P_LIQ{};
    rt::CString<21> CCOSTO;
    rt::CString<14> CUENTA;
    rt::CString<3> MES_CONTABLE;
    rt::CString<13> N_PRESTAMO;
    rt::CString<4> CUOTA_P;
    rt::CString<2> ESTADO;
    rt::CString<5> LABOR;
    rt::CString<9> SUERTE;
    rt::CString<9> EQUIPO;
    rt::CString<21> OFICIO;
    rt::CString<21> DPTO;
    rt::CString<21> AREA;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> UBICACION;
    rt::CString<21> REL_LABORAL;
    rt::CString<21> REL_SINDICAL;
    rt::CString<5> CDG_CCF;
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
    rt::CString<21> CDGCIA;
    rt::CString<21> NROCONTRATO;
    // Fields added later go here, after the ones above (and the same order in nvp.cpp).
    const rt::Key* NVPLLAVE = nullptr;    // TIPO_NOM, CLASE_NOM, NUMERO
    const rt::Key* NVPLLAVE_E = nullptr;  // EMPLEADO, CONCEPTO
    NvpTable();
};
extern thread_local NvpTable NVP;
