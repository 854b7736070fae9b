#include "electronic/concept_groups.h"

#include <map>
#include <string>
#include <vector>

#include "common/standard_rows.h"
#include "data/tables/nelc.h"
#include "electronic/annex.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace electronic {

const std::map<std::string, std::string>& standard_concept_groups() {
    // The standard file's rows (reference/standard/NELC.csv, which init loads into NELC):
    // the map of a database whose NELC lacks a standard concept, one made before the file.
    static const std::map<std::string, std::string> map = [] {
        std::map<std::string, std::string> rows;
        for (const std::vector<std::string>& r :
             standard_rows::columns_of("NELC", {"CONCEPTO", "GRUPO"}))
            rows[rt::clip(r[0])] = rt::clip(r[1]);
        return rows;
    }();
    return map;
}

bool ConceptMap::load(std::string& why) {
    office_.clear();
    rt::OpenedHere nelc(NELC);
    if (!NELC.send_sql("SELECT * FROM NELC ORDER BY NELC.CONCEPTO")) {
        why = "no se pudo leer los conceptos de la nómina electrónica: " + rt::driver_message();
        return false;
    }
    while (NELC.next()) {
        const std::string group = NELC.GRUPO.clip();
        const Group* g = group_named(group);
        if (g == nullptr && rt::upper(group) != rt::upper(kLeftOut)) {
            why = "el concepto " + NELC.CONCEPTO.clip() + " va al grupo " + group +
                  ", que el documento no tiene";
            return false;
        }
        office_[NELC.CONCEPTO.clip()] = {g ? g->name : kLeftOut, NELC.DESCRIPCION.clip()};
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        why = "no se pudo leer los conceptos de la nómina electrónica: " + rt::driver_message();
        return false;
    }
    rt::clear_error();
    return true;
}

bool ConceptMap::find(std::string_view concept_code, ConceptGroup& out) const {
    const std::string code = rt::clip(concept_code);
    if (const auto it = office_.find(code); it != office_.end()) {
        out = it->second;
        return true;
    }
    const auto& standard = standard_concept_groups();
    if (const auto it = standard.find(code); it != standard.end()) {
        out = {it->second, ""};
        return true;
    }
    return false;
}

}  // namespace electronic
