// DFRI: the items of a deferred charge's instalments, the accounting lines of its
// amortisation; DfriRecord is its layout, which the item queue of a posting shares.
#pragma once

#include <cstdint>

#include "runtime/table.h"

struct DfriRecord {
    rt::CString<41> CNSDFR;
    rt::CString<41> CNSDFRP;  // the instalment
    std::int16_t N_CUOTA = 0;
    rt::CString<31> CPTODFR;  // the concept, the account of its line
    rt::CString<2> IDMANUAL;
    double VR_TOTAL = 0;
    rt::CString<3> DB_CR;
    rt::Date F_CONTAB{};
    rt::CString<21> CCOSTO;
    rt::String<20> PROYECTO;
    rt::CString<21> UBICACION, AREA, DPTO, SUCURSAL, SECCION, PRODUCTO, GRUPO, SUBGRUPO;
    rt::CString<41> MCPCNS;  // set once posted
    rt::CString<2> FACTOR;
    double TASA = 0, BASE = 0;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> DIA;
    rt::CString<21> COMPROBANTE, DOCUMENTO;
    rt::CString<2> TP_APLICACION, IND_DIFERIDO;
    rt::CString<21> DIVISION, SUBDIVISION;
    rt::CString<2> MNJ_CONVENIO;
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    std::int32_t CNSEMPZ = 0;
    rt::CString<61> DETALLE;  // when not blank, the description of its line
};

class DfriTable : public rt::Table, public DfriRecord {
  public:
    // Fields added later go in DfriRecord, after the ones above (and the same order in
    // dfri.cpp).
    const rt::Key* DFRILLAVE = nullptr;  // CNSDFRP, N_CUOTA
    DfriTable();
};
extern thread_local DfriTable DFRI;
