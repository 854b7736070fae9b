// The settlement's withholding by its variant of procedure 1: the same bases as LDF74's
// without the voluntary pension, the overall cap and the later years' rules, and a
// minimum withholding ("RetMinima" "S") that taxes the income less the mandatory
// contributions by the concept's own table in tax value units, for an employee who
// qualifies by the declarant variables. It records the settlement line alone (the base and
// rate on it), no worksheet row and no auxiliary lines. One Ldf94 lives for one call; it
// reuses LDF74's routines, set by its rules.
#pragma once

#include <cstdint>

#include "runtime/text.h"
#include "settlement/withholding/procedure1/ldf74.h"

namespace settlement_withholding {

// The variant's own settings, beside the procedure's it shares.
struct Ldf94Settings {
    rt::String<4> SIEMPPROC1;
    rt::String<5> RETMINIMA, MANEJDECLAR, TIPVARSAL;
    double TOPEINGR = 0;
    double VARINGRESOS = 0, VARDECLAR = 0, VARCATEMP = 0;
};

struct Ldf94 : Ldf74 {
    Ldf94Settings TBD94;
    std::int16_t VRB_ING = 0, VRB_DEC = 0, VRB_EMP = 0;
    double VALORRTF = 0, w_vlr_liqUVT = 0, wDedTopA = 0;
    std::int32_t computes = 0;  // 1: the ordinary withholding, or the minimum one qualified

    Ldf94();
    void run();
    void LIQUIDA();
    void PAGOSANTERIRORES();
    void PROCESONORMAL();
    void PROCEDIMIENTOS();
    void CONVERTIRAUVTMIN();
    bool minimum() const;
    // Whether the employee qualifies for the minimum withholding by "ManejDeclar".
    bool qualifies();
};

}  // namespace settlement_withholding
