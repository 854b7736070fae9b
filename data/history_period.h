// The mark of a payroll period that holds history brought from an office's former system.
#pragma once

// The description of a closed period of the payroll calendar (CPR) that holds only the history
// an office brought from its former system (a month of the accumulations before its first
// payroll): no payroll of the office's, nor a model for the calendar of a year.
inline constexpr const char* kHistoryPeriod = "Historia del sistema anterior";
