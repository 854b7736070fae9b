// Which run of the tables that keep their reads is alive (see rt::KeptTableReads): a
// caller that keeps what it derived from such reads keeps it for that run only.
#pragma once

namespace rt {

// The run a KeptTableReads makes now: a number no other run had; 0 while none lives.
unsigned long long kept_run_number();

}  // namespace rt
