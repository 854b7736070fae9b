#include "demo/export.h"

#include "data/tables/plt.h"
#include "demo/rows.h"

namespace demo {

namespace {

constexpr const char* kOrder = "MCN:COMPROBANTE,MCN:DIA,MCN:EMPLEADO,MCN:COD_CONTABLE,MCN:TIPO";
constexpr const char* kBreak =
    "MCN:COMPROBANTE & MCN:DIA & MCN:EMPLEADO & MCN:COD_CONTABLE & MCN:TIPO";

bool put_policy(const char* code, const char* description, const char* document) {
    return upsert(PLT, PLT.PLTLLAVE, [&] {
        PLT.POLITICA = code;
        PLT.DESCRIPCION = description;
        PLT.PTHDOC = document;
        PLT.PRIMARIO = "MCN";
        PLT.TIPO = "Exportacion";
        PLT.ORDEN = kOrder;
        PLT.ROMPIMIENTO = kBreak;
    });
}

}  // namespace

bool make_export_demo() {
    return put_policy("CSV", "Interfaz contable CSV", "contabilidad.csv") &&
           put_policy("FIJO", "Interfaz contable ancho fijo", "contabilidad.txt");
}

}  // namespace demo
