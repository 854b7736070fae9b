// VSVV: yearly values of a named parameter. The parameter's id comes first, as the
// statements that find a year's row return it.
#pragma once

#include "runtime/table.h"

class VsvvTable : public rt::Table {
  public:
    std::int32_t CNSVSV = 0;   // the parameter's id
    std::int32_t CNSVSVV = 0;  // own id
    rt::String<50> IDVARIABLE;
    rt::String<4> ANO;
    rt::String<20> DATO;
    const rt::Key* VSVVLLAVE0 = nullptr;  // CNSVSVV
    const rt::Key* VSVVLLAVE1 = nullptr;  // CNSVSV, ANO
    VsvvTable();
};
extern thread_local VsvvTable VSVV;
