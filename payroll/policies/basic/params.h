// Reading a concept variable of the current concept into a field of the basic salary's
// parameter group: the policies' common reader.
#pragma once

#include "payroll/policies/contract.h"

namespace basic_salary {

using policy::read_param;

}  // namespace basic_salary
