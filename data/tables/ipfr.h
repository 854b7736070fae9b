// IPFR: the indexes an imputation of the company requires (one row per index).
#pragma once

#include <cstdint>

#include "runtime/table.h"

class IpfrTable : public rt::Table {
  public:
    rt::CString<21> COMPANIA;
    rt::CString<31> IMPUTACION;
    rt::CString<21> INDICE;  // the index name ("Ccosto", "Tercero" ...)
    // Fields added later go here, after the ones above (and the same order in ipfr.cpp).
    const rt::Key* IPFRLLAVE = nullptr;  // COMPANIA, IMPUTACION, INDICE
    IpfrTable();
};
extern thread_local IpfrTable IPFR;
