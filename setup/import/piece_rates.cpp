/*
 * Defines the generic table of piece rates and checks the rows that depend on it. The definition
 * goes to PLT (the table) and PLX (its fields), while the rates are read from WAD, by labour in
 * LLAVE1 and with the value in VALOR2. Bad data is reported through row.fault and the check still
 * returns true; false is kept for a database operation that failed.
 */
#include "setup/import/piece_rates.h"

#include <cstdint>
#include <string>

#include "data/tables/plt.h"
#include "data/tables/plx.h"
#include "data/tables/wad.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "setup/import/rows.h"

namespace import {

bool define_piece_rate_table() {
    rt::OpenedHere plt(PLT);
    rt::OpenedHere plx(PLX);
    PLT.clear();
    PLT.POLITICA = kPieceRateTable;
    if (!PLT.get(PLT.PLTLLAVE)) {
        // Only a missing record leads to the insert; another error ends here with its code left
        // set for the caller.
        if (rt::error_code() != rt::kRecordNotFound) return false;
        rt::clear_error();
        PLT.clear();
        PLT.POLITICA = kPieceRateTable;
        PLT.DESCRIPCION = "Tarifas de destajo: el valor de cada labor";
        if (!PLT.add()) return false;
    }
    const struct {
        std::int32_t order;
        const char* name;
        std::int16_t key;
    } fields[] = {{1, "CODIGO", 1}, {2, "DESCRIPCION", 0}, {3, kPieceRateValueField, 0}};
    // Each field is looked up by its own order number, so a second run, or one after a partial
    // failure, adds just what is lacking and leaves existing fields unchanged.
    for (const auto& f : fields) {
        PLX.clear();
        PLX.POLITICA = kPieceRateTable;
        PLX.CNS = f.order;
        if (PLX.get(PLX.PLXLLAVE)) continue;
        if (rt::error_code() != rt::kRecordNotFound) return false;
        rt::clear_error();
        PLX.clear();
        PLX.POLITICA = kPieceRateTable;
        PLX.CNS = f.order;
        PLX.NOM_CAMPO = f.name;
        PLX.LLAVE = f.key;
        if (!PLX.add()) return false;
    }
    return true;
}

bool check_piece_rate(const RowCheck& row) {
    const std::string code = WAD.LLAVE1.clip();
    if (rt::to_number(WAD.VALOR2.clip()) <= 0) {
        row.fault("VALOR",
                  "la tarifa de la labor " + code + " es cero: el destajo no pagaría sus unidades");
    }
    return true;
}

bool piece_rate_table_defined(const std::vector<std::string>&) {
    return define_piece_rate_table();
}

bool check_novelty_labour(const RowCheck& row, const std::string& concept_code,
                          const std::string& labour) {
    Rows rows;
    if (!query("SELECT DATO FROM CVR WHERE CONCEPTO = " + lit(concept_code) +
                   " AND RELACION = 'NO' AND ARGUMENTO = 'NO' AND VARIABLE_ = 'CalcuLabor'",
               rows)) {
        return false;
    }
    // A concept without this variable, or with a value other than S, needs no labour, so the
    // labour given is not checked.
    if (rows.empty() || rt::upper(rows[0][0]) != "S") return true;
    if (labour.empty()) {
        row.fault("LABOR", "el concepto " + concept_code +
                               " paga las unidades a la tarifa de su labor: falta el código de "
                               "la labor");
        return true;
    }
    if (!query("SELECT VALOR2 FROM WAD WHERE TABLA = " + lit(kPieceRateTable) +
                   " AND LLAVE1 = " + lit(labour),
               rows)) {
        return false;
    }
    // A labour with no row and one with a rate of 0 get the same fault.
    if (rows.empty() || rt::to_number(rows[0][0]) <= 0) {
        row.fault("LABOR", "la labor '" + labour +
                               "' no tiene tarifa de destajo: impórtela antes con "
                               "tarifas-destajo (LABOR;DESCRIPCION;VALOR)");
    }
    return true;
}

}  // namespace import
