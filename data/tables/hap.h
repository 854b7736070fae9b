// HAP: payments made on a loan outside the instalments: "P" a part payment, "A" an advance
// of whole instalments; only a row in state "1" counts. Kept outside the system.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class HapTable : public rt::Table {
  public:
    std::int32_t CNSHAP = 0;
    rt::CString<13> N_PRESTAMO;  // loan number
    rt::CString<5> CPTO_K;       // concept paid
    rt::CString<2> ESTADO;       // "1": in force
    rt::CString<2> TPABONO;      // "P" part payment, "A" advance
    std::int16_t CUOTAS = 0;     // instalments the payment covers
    // Fields added later go here, after the ones above (and the same order in hap.cpp).
    const rt::Key* HAPLLAVE0 = nullptr;  // CNSHAP
    const rt::Key* HAPLLAVE = nullptr;   // N_PRESTAMO, CPTO_K
    HapTable();
};
extern thread_local HapTable HAP;
