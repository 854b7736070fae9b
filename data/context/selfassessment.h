// The self-assessment values the common library shares with the payroll: the service
// codes of the installation and the solidarity-fund amounts of the last declared base.
#pragma once

#include "runtime/text.h"

struct SelfAssessmentContext {
    // Service codes of the installation: pension, solidarity fund, occupational risk.
    rt::CString<3> SERVICIOPE;
    rt::CString<3> SERVICIOSF;
    rt::CString<3> SERVICIORP;
    double AMAFONDO_SOLI = 0;  // solidarity fund of the months the last declared base counted
};
