// Routines of the payroll run whose behaviour comes with later work: each is a neutral
// stand-in that leaves everything as it is, with one line saying what it will do.
#include <string>

#include "data/globals.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/run/run.h"

namespace payroll_run {

// Will answer the restriction of incapacitated employees ("1": not computed).
std::string Run::restricted_as_incapacitated() {
    return "0";
}

}  // namespace payroll_run
