// Threads the libraries start for a window of their own: START runs a procedure on a real
// thread with its arguments (copied: the caller may change its own at once) and gives the
// thread's number; the host's thread is number 1. The new thread holds the UI lock while it
// runs, as every thread that runs library code does.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rt {

using StartProcedure = std::function<void(const std::vector<std::string>& arguments)>;

// The number of the new thread, 0 when it could not start. The stack size asked for is
// recorded only (the system's default serves every procedure). `name` is what the person
// chose to start it (a menu's row); empty: the window it opens names it.
int START(StartProcedure procedure, long stack, std::vector<std::string> arguments = {},
          const std::string& name = {});
// A wrapper each START puts around its procedure, called on the starting thread with the
// start's name (the desk gives a window started from one of its windows a page of its own);
// none by default.
using StartWrapper = std::function<StartProcedure(StartProcedure, const std::string& name)>;
void set_start_wrapper(StartWrapper wrapper);
// The calling thread's number: 1 for the host's (any thread that START did not make).
int thread_number();
// The stack size START was asked for thread n (0: unknown thread).
long thread_stack_asked(int n);
// Waits for thread n to end (at once when it has ended or is unknown); the UI lock is let
// go while waiting.
void wait_thread(int n);
// Waits for every thread START made.
void wait_all_threads();

}  // namespace rt
