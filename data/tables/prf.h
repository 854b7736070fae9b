// PRF: the withholding parameters: the class of the income-tax table (TIM) the employees
// are taxed by and the percentages of exempt income and of mandatory contributions. The
// payroll works with the first row, which the host leaves in the buffer for the run.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class PrfTable : public rt::Table {
  public:
    std::int32_t CNSPRF = 0;
    rt::CString<3> CLASE_TIMP;  // class of the income-tax table
    double PRC_DED = 0;         // exempt share of labour income, %
    double PRC_OBL = 0;         // maximum share of mandatory contributions, %
    // Fields added later go here, after the ones above (and the same order in prf.cpp).
    // The worker variables (EMP.VAR_TRA_nn, by number) that hold the housing-loan interest
    // and the prepaid health of the withholding; 0: none.
    std::int16_t N_VAR_TRAB = 0;
    std::int16_t VRB_SLD = 0;
    const rt::Key* PRFLLAVE0 = nullptr;  // CNSPRF
    PrfTable();
};
extern thread_local PrfTable PRF;
