#include "demo/export.h"

#include "data/tables/plt.h"
#include "data/tables/plx.h"
#include "demo/rows.h"

namespace demo {

namespace {

constexpr const char* kOrder = "MCN:COMPROBANTE,MCN:DIA,MCN:EMPLEADO,MCN:COD_CONTABLE,MCN:TIPO";
constexpr const char* kBreak =
    "MCN:COMPROBANTE & MCN:DIA & MCN:EMPLEADO & MCN:COD_CONTABLE & MCN:TIPO";

bool put_policy(const char* code, const char* description, const char* document,
                const char* debits = "", const char* credits = "") {
    return upsert(PLT, PLT.PLTLLAVE, [&] {
        PLT.POLITICA = code;
        PLT.DESCRIPCION = description;
        PLT.PTHDOC = document;
        PLT.PRIMARIO = "MCN";
        PLT.TIPO = "Exportacion";
        PLT.ORDEN = kOrder;
        PLT.ROMPIMIENTO = kBreak;
        PLT.DEBITOS = debits;
        PLT.CREDITOS = credits;
    });
}

struct FieldRow {
    std::int32_t cns;
    const char* name;
    const char* column;
    std::int16_t width;
    const char* type;
    const char* fixed;  // a constant default value, or null
};

// NOMPLANO: voucher, date, account, NIT, cost centre, side, value, employee and an end
// mark, at fixed columns.
constexpr FieldRow kNomplano[] = {
    {1, "Comprobante", "COMPROBANTE", 4, "A", nullptr},
    {2, "Fecha.", "F_TRANS", 10, "A", nullptr},
    {3, "CuentaDer", "COD_CONTABLE", 10, "A", nullptr},
    {4, "Nit", "NIT", 12, "A", nullptr},
    {5, "CentroCosto", "CCOSTO", 6, "A", nullptr},
    {6, "Naturaleza", "TIPO", 1, "A", nullptr},
    {7, "Valor", "VALOR", 17, "A", nullptr},
    {8, "Empleado", "EMPLEADO", 6, "A", nullptr},
    {9, "Fin", "", 1, "A", "*"},
};

bool put_fields(const char* code, const FieldRow* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const FieldRow& f = rows[i];
        const bool ok = upsert(PLX, PLX.PLXLLAVE, [&] {
            PLX.POLITICA = code;
            PLX.CNS = f.cns;
            PLX.NOM_CAMPO = f.name;
            PLX.CAMPO_REL = f.column;
            PLX.LONGITUD = f.width;
            PLX.TIPO = f.type;
            PLX.DEFECTO = f.fixed != nullptr ? "S" : "";
            PLX.VAL_A = f.fixed != nullptr ? f.fixed : "";
        });
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool make_export_demo() {
    return put_policy("CSV", "Interfaz contable CSV", "contabilidad.csv") &&
           put_policy("FIJO", "Interfaz contable ancho fijo", "contabilidad.txt") &&
           put_policy("NOMPLANO", "Interfaz contable con palabras clave", "nomplano.txt", "D",
                      "C") &&
           put_fields("NOMPLANO", kNomplano, sizeof kNomplano / sizeof kNomplano[0]);
}

}  // namespace demo
