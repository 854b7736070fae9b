#include "payroll/policies/meft_row.h"

#include <string>

#include "common/bram.h"
#include "common/movement.h"
#include "data/tables/emp.h"
#include "data/tables/meft.h"
#include "runtime/errors.h"
#include "runtime/field_pairs.h"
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
    thread_local const auto pairs = rt::same_named_fields(MEFT, EMP, kept_out_of_snapshot);
    MEFT.clear();
    rt::copy_paired_fields(MEFT, EMP, pairs);
}

void add_meft_row() {
    if (add_worksheet_row()) return;
    trace_line("ERROR CREANDO MEFT EMPLEADO " + EMP.EMPLEADO.clip() + " ERROR " + rt::error_text() +
               " - MEFT - " + std::to_string(rt::error_code()));
    rt::count_failure();
}

}  // namespace policy
