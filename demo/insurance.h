// The demo company's group life insurance: the insurer's invoice for the year.
#pragma once

namespace demo {

// Into the thread's database; rows already there are written again with the same values.
bool make_insurance_demo();

}  // namespace demo
