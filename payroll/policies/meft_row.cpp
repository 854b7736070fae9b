#include "payroll/policies/meft_row.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "data/tables/emp.h"
#include "data/tables/meft.h"
#include "runtime/errors.h"
#include "runtime/table.h"

namespace policy {

namespace {

// Fields of the employee record that the row does not take from the snapshot: the row's
// own values of the same name, and those it leaves cleared.
bool kept_out_of_snapshot(const std::string& name) {
    static const char* const names[] = {
        "CNSMEFT", "TIPO_NOM", "CLASE_NOM", "ANO",      "MES",       "PERIODO",     "EMPLEADO",
        "TIPO",    "CONCEPTO", "USUARIO",   "COMPANIA", "CONVENIO",  "CPTCONVENIO", "CODIGO_CT",
        "TERCERO", "SLD_CCF",  "MONEDA",    "TASA",     "DECLARANTE"};
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

}  // namespace

void start_meft_row() {
    // The pairs of fields by position, found once per thread: the declarations never change.
    thread_local std::vector<std::pair<std::size_t, std::size_t>> pairs;
    thread_local bool found = false;
    const std::vector<rt::Field>& to = MEFT.fields();
    const std::vector<rt::Field>& from = EMP.fields();
    if (!found) {
        for (std::size_t i = 0; i < to.size(); ++i) {
            if (kept_out_of_snapshot(to[i].name)) continue;
            if (const rt::Field* f = EMP.field(to[i].name))
                pairs.emplace_back(i, static_cast<std::size_t>(f - from.data()));
        }
        found = true;
    }
    MEFT.clear();
    for (const auto& [i, j] : pairs) MEFT.set_field_text(to[i], EMP.field_text(from[j]));
}

void add_meft_row() {
    if (MEFT.add()) return;
    trace_line("ERROR CREANDO MEFT EMPLEADO " + EMP.EMPLEADO.clip() + " ERROR " + rt::error_text() +
               " - MEFT - " + std::to_string(rt::error_code()));
    rt::count_failure();
}

}  // namespace policy
