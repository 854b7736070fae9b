// Outside process libraries the per-period runner's tests run by name: one appends a line to
// the trace file, the other writes nothing.
#include "runtime/trace.h"

extern "C" {

#ifdef NOMINA_RUNNER_WRITES
void TRAZA() {
    rt::append_trace_line(" TRAZA: el proceso externo escribio una linea");
}
#else
void NADA() {}
#endif
}
