// What the last self-assessment run did, in the lines its command and its window both give.
#pragma once

#include <string>
#include <vector>

namespace QIRNA {

struct RunRecord;

// "Empleados sin autoliquidar (fallas): 2" and one line for each, with what is missing; none
// when the run declared everyone.
std::vector<std::string> undeclared_lines(const RunRecord& r);

}  // namespace QIRNA
