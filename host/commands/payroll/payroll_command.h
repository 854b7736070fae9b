// nomina payroll: one payroll run of the period the command line names.
#pragma once

#include <ostream>
#include <string>

#include "host/output.h"
#include "payroll/concept_queue.h"

namespace host {

// Exit statuses of a payroll run that did not compute: another run holds some of its
// employees (nothing was done), or a storage error interrupted it.
constexpr int kRefusedStatus = 4;
constexpr int kInterruptedStatus = 5;

struct PayrollOptions {
    std::string classification;  // keyword of the range (blank: the whole type and class)
    std::string from, to;        // the range's bounds
    bool json = false;           // the results as JSON on the output, the rest on stderr
};

// Runs the payroll of the period already in the globals (type, class, year, month, period)
// for the concepts that have a computation policy, after the libraries' start-up; prints
// the progress, a summary and each computed employee's earnings, deductions and net pay
// with the totals (with `json`, those results as one JSON document on `out` and the rest
// on stderr). 0 when the run reached its end, 1 when it did not (kRefusedStatus,
// kInterruptedStatus for those reasons); failures
// are counted by the runtime as for every process.
int run_payroll(const PayrollOptions& o, std::ostream& out);
// The same, printing through the command's output (its `json` decides where each part goes).
int run_payroll(const PayrollOptions& o, Output& output);

// The run's concept queue (payroll/concept_queue.h).
using payroll_run::fill_concept_queue;
using payroll_run::queue_concept;
using payroll_run::QueueProcess;

}  // namespace host
