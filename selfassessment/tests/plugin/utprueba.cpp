// A program library of the tests for "Selección del Programa": its procedure leaves what it
// saw (the period, CAT's buffer and the thread it ran on) in an environment variable.
#include <cstdlib>
#include <string>

#include "data/globals.h"
#include "data/tables/cat.h"
#include "runtime/threads.h"

extern "C" void PRUEBA() {
    const std::string seen = GLO.ANO.clip() + "|" + CAT.ANO.clip() + "/" + CAT.MES.clip() + "/" +
                             std::to_string(CAT.CNSCAT) + "|" + std::to_string(rt::thread_number());
    ::setenv("NOMINA_UTPRUEBA_RAN", seen.c_str(), 1);
}
