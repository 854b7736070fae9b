// The per-period runner of outside process libraries and what its last run did.
#pragma once

#include <string>

namespace DEMLA {

struct RunnerOutcome {
    bool ran = false;         // the launcher was reached
    bool trace_grew = false;  // the library wrote to the trace file
    std::string outcome;      // the trace line that ended the run before the launcher
};
RunnerOutcome& last_runner();

// "Ejecución de Bibliotecas por Período": the periods checked, then the launcher names and runs the
// library; returns when the window closes.
void WINEJECDLL();

}  // namespace DEMLA
