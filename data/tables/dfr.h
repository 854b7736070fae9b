// DFR: the deferred charges, each amortised in instalments (DFRP) with the accumulated
// amortisation of the instalments posted.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class DfrTable : public rt::Table {
  public:
    rt::CString<41> CNSDFR;
    rt::CString<21> COMPANIA;
    rt::CString<21> IDTERCERO;
    rt::CString<61> DESCRIPCION;
    rt::CString<41> CNSFCT;  // the invoice the charge comes from
    rt::Date F_INICIAL{}, F_FINAL{};
    rt::CString<2> TIPO_CAL;  // "C" commercial calendar, else the real one
    std::int16_t N_CUOTAS = 0;
    double VR_DIFERIDO = 0;
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    rt::CString<2> EST_CONTAB;  // "C" once an instalment is posted
    rt::CString<41> MCPCNS;
    rt::CString<21> COMPROBANTE;
    double ACUM_DIFER = 0;  // amortised so far
    // Fields added later go here, after the ones above (and the same order in dfr.cpp).
    rt::CString<21> REFERENCIA;         // the reference its postings carry
    const rt::Key* DFRLLAVE = nullptr;  // CNSDFR
    DfrTable();
};
extern thread_local DfrTable DFR;
