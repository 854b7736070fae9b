// The notices and refusals of a procedure in the office's words, carried to the command or
// window that ran it: the screen says these, the trace file keeps the procedure's lines.
#pragma once

#include <string>
#include <vector>

// Keeps a notice for the run of this thread, once (the same words again are not kept twice).
void office_notice(const std::string& words);
// The notices kept on this thread since they were last forgotten, in their order.
const std::vector<std::string>& office_notices();
// Forgets the notices kept (as a command or window begins).
void forget_office_notices();
// The notices kept, joined for a refusal's line and forgotten (said there, not again); without
// any, where the detail is.
std::string take_office_reasons();
