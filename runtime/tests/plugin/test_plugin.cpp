// A library the call-by-name tests load at run time. Each procedure leaves its mark in an
// environment variable, so the test sees that it ran without linking to this library. The
// count lives in this library, so it keeps growing only while the library stays loaded.
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

int calls = 0;

void mark(const char* variable, const char* what) {
    ++calls;
    const std::string text = std::string(what) + " " + std::to_string(calls);
    ::setenv(variable, text.c_str(), 1);
}

}  // namespace

extern "C" {

// Exported under an upper-case name, as the procedures callers name in any case are.
void TESTPLUGIN() {
    mark("NOMINA_TESTPLUGIN_RAN", "TESTPLUGIN");
}

// Exported in mixed case: found only by its exact name.
void CalcularNovedades() {
    mark("NOMINA_TESTPLUGIN_RAN", "CalcularNovedades");
}

// Fails the way a procedure written in C++ fails.
void FALLA() {
    throw std::runtime_error("novedad sin empleado");
}
}
