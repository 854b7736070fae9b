// An outside process library the launcher tests run by name. It leaves its mark in an
// environment variable, so the test sees that it ran without linking to it.
#include <cstdlib>
#include <string>

namespace {
int calls = 0;
}

extern "C" {

void PRUEB() {
    ++calls;
    const std::string text = "PRUEB " + std::to_string(calls);
    ::setenv("NOMINA_PRUEB_RAN", text.c_str(), 1);
}
}
