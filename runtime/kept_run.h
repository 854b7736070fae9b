// Which run of the tables that keep their reads is alive (see rt::KeptTableReads), and which
// employee's computation (rt::KeptEmployeeReads): a caller that keeps what it derived from
// such reads keeps it for that run or computation only.
#pragma once

namespace rt {

// The run a KeptTableReads makes now: a number no other run had; 0 while none lives.
unsigned long long kept_run_number();

// The employee's computation a KeptEmployeeReads makes now on the calling thread (see
// rt::KeptEmployeeReads): a number no other had; 0 while none lives.
unsigned long long kept_employee_number();

}  // namespace rt
