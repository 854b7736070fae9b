// The basic salary reads its concept variables with the policies' shared reader.
#pragma once

#include "payroll/policies/params.h"

namespace basic_salary {

using policy::read_param;

}  // namespace basic_salary
