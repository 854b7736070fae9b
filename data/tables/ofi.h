// OFI: job titles.
#pragma once

#include "runtime/table.h"

class OfiTable : public rt::Table {
  public:
    rt::CString<21> OFICIO;       // job title code
    rt::CString<61> DESCRIPCION;  // description
    rt::CString<21> INDICEOSA;    // what the trade's salaries are indexed by ("Rel_SINDICAL")
    // Fields added later go here, after the ones above (and the same order in ofi.cpp).
    std::int16_t NRO_PLAZAS = 0;  // posts of the trade
    std::int16_t OCUPADAS = 0;    // posts taken
    rt::CString<21> TABLA1;
    rt::CString<21> TABLA2;
    rt::CString<21> NIVELOF;
    double PORC1 = 0;
    double PORC2 = 0;
    rt::CString<21> RESPONSABLE;
    rt::CString<21> CARGOINM;
    std::int32_t DIAS_CONTRATAR = 0;
    const rt::Key* OFILLAVE = nullptr;  // OFICIO
    OfiTable();
};
extern thread_local OfiTable OFI;
