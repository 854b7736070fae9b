// PAIS: countries; one of them is the installation's own.
#pragma once

#include "runtime/table.h"

class PaisTable : public rt::Table {
  public:
    rt::CString<16> PAIS;      // country code
    rt::CString<41> NOMBRE;    // name
    std::uint8_t IDLOCAL = 0;  // not 0 for the installation's own country
    // Fields added later go here, after the ones above (and the same order in pais.cpp).
    const rt::Key* PAISLLAVE = nullptr;  // PAIS
    PaisTable();
};
extern thread_local PaisTable PAIS;
