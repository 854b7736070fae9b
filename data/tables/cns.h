// CNS: the last consecutive number handed out per module.
#pragma once

#include "runtime/table.h"

class CnsTable : public rt::Table {
  public:
    std::int32_t CNSCNS = 0;
    rt::String<8> MODULO_;
    std::int32_t CONSECUTIVO = 0;
    const rt::Key* CNSLLAVE = nullptr;  // MODULO_
    CnsTable();
};
extern thread_local CnsTable CNS;
