// A format library of the tests that writes nothing: it only leaves word that it ran.
#include <cstdlib>

extern "C" void SILENT() {
    ::setenv("NOMINA_SILENT_RAN", "1", 1);
}
