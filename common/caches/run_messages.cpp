// The run's messages about employees (MGL).
#include "common/bram.h"
#include "data/tables/emp.h"
#include "data/tables/mgl.h"
#include "runtime/errors.h"
#include "runtime/table.h"

void O_CREAMG(std::string_view message) {
    rt::OpenedHere mgl(MGL);
    MGL.clear();
    MGL.EMPLEADO = EMP.EMPLEADO.clip();
    MGL.NOMBRE = EMP.APELLIDO.clip();
    MGL.MENSAJE = message;  // the first 40 characters
    if (!MGL.add()) write_stop(rt::error_text());
}
