// Outside process libraries the per-period runner's tests run by name: one appends a line to
// the trace file the test names in NOMINA_RUNNER_TRACE, the other writes nothing. They link
// nothing of the system, as an outside library would not.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern "C" {

#ifdef NOMINA_RUNNER_WRITES
void TRAZA() {
    const char* path = std::getenv("NOMINA_RUNNER_TRACE");
    if (!path) return;
    const int fd = ::open(path, O_WRONLY | O_APPEND);
    if (fd < 0) return;
    const char* line = " TRAZA: el proceso externo escribio una linea\n";
    const ssize_t written = ::write(fd, line, std::strlen(line));
    (void)written;
    ::close(fd);
}
#else
void NADA() {}
#endif
}
