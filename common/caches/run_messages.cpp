// The run's messages about employees (MGL).
#include "common/bram.h"
#include "common/periods/open_table.h"
#include "data/tables/emp.h"
#include "data/tables/mgl.h"
#include "runtime/errors.h"

void O_CREAMG(std::string_view message) {
    periods_detail::OpenedHere mgl(MGL);
    MGL.clear();
    MGL.EMPLEADO = EMP.EMPLEADO.clip();
    MGL.NOMBRE = EMP.APELLIDO.clip();
    MGL.MENSAJE = message;  // the first 40 characters
    if (!MGL.add()) write_stop(rt::error_text());
}
