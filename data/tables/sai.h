// SAI: the monthly balance of an article in a warehouse: opening quantity, net quantity moved,
// opening and closing unit cost, by structure dimensions and batch.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class SaiTable : public rt::Table {
  public:
    std::int32_t CNSSAI = 0;
    rt::CString<21> COMPANIA;
    rt::CString<3> BODEGA;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<17> ARTICULO;
    rt::CString<21> GRUPOART;
    rt::CString<21> SUBGRUPOART;
    double Q_INICIAL = 0;
    double EXIST = 0;
    double Q_SAL_PEND = 0;
    double Q_VIA = 0;
    double COSTO_I = 0;
    double COSTO = 0;
    double AJUSTE_I = 0;
    double AJUSTE = 0;
    rt::CString<21> SUC_CIA;
    rt::CString<21> AREA;
    rt::CString<21> SECCION;
    rt::CString<21> UBICACION;
    rt::CString<21> DPTO;
    rt::CString<21> OFICIO;
    rt::CString<21> NIVEL;
    rt::CString<21> CCOSTO;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<41> LOTENROINTERNO;
    rt::CString<21> PRODUCTO;
    rt::CString<21> PROYECTO;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    std::int32_t CNSEMPZ = 0;
    rt::CString<21> IDTERCERO;
    double Q_FINAL = 0;
    double Q_FINALR = 0;
    double EXIST_R = 0;
    double Q_INICIALR = 0;
    rt::CString<17> LIBRO;
    rt::CString<51> CARACTERISTICAS;
    rt::CString<51> DATOCARACTERISTICAS;
    rt::CString<51> ATRIBUTO;
    rt::CString<51> DATOATRIBUTO;
    std::int32_t CNSART = 0;
    rt::CString<21> CDGCIA;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* SAILLAVE0 = nullptr;  // CNSSAI
    const rt::Key* SAILLAVE = nullptr;   // COMPANIA, BODEGA, ANO, MES, ARTICULO
    const rt::Key* SAILLAVE1 = nullptr;  // COMPANIA, BODEGA, ARTICULO, ANO, MES
    const rt::Key* SAILLAVE2 = nullptr;  // COMPANIA, BODEGA, ANO, MES, ARTICULO, UBICACION, CCOSTO,
                                         // AREA, DPTO, GRUPO, SUBGRUPO, SECCION, LOTENROINTERNO
    SaiTable();
};
extern thread_local SaiTable SAI;
