#include "payroll/policies/meft_row.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/average/worksheet_rows.h"
#include "common/bram.h"
#include "common/movement.h"
#include "data/tables/emp.h"
#include "data/tables/meft.h"
#include "payroll/run_findings.h"
#include "runtime/errors.h"
#include "runtime/field_bytes.h"
#include "runtime/field_pairs.h"
#include "runtime/table.h"
#include "runtime/text.h"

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

// The row's start as it was made last: the employee's fields it was copied from, as they
// stood, and the row's buffer right after the copy. An employee's rows (one a contribution,
// one the withholding's) start the same while his record stays as it was, so the copy is
// made once and put back for the next ones.
struct StartKept {
    explicit StartKept(std::vector<std::pair<std::size_t, std::size_t>> p) : pairs(std::move(p)) {}

    std::vector<std::pair<std::size_t, std::size_t>> pairs;  // (MEFT field, EMP field)
    std::vector<std::string> texts;                          // EMP's paired texts
    std::vector<unsigned char> values;                       // EMP's paired other values
    rt::BufferCopy row;                                      // MEFT right after the copy
    bool made = false;

    // True when every paired field of EMP holds what it held at the last copy.
    bool same_employee_fields() const {
        if (!made) return false;
        const std::vector<rt::Field>& fields = EMP.fields();
        std::size_t text = 0, at = 0;
        for (const auto& pair : pairs) {
            const rt::Field& f = fields[pair.second];
            if (rt::is_text_field(f.kind)) {
                if (static_cast<const rt::TextStorage*>(f.ptr)->str() != texts[text++])
                    return false;
            } else {
                const std::size_t size = rt::raw_field_size(f.kind);
                if (std::memcmp(f.ptr, values.data() + at, size) != 0) return false;
                at += size;
            }
        }
        return true;
    }

    void note_employee_fields() {
        const std::vector<rt::Field>& fields = EMP.fields();
        texts.clear();
        values.clear();
        for (const auto& pair : pairs) {
            const rt::Field& f = fields[pair.second];
            if (rt::is_text_field(f.kind)) {
                texts.push_back(static_cast<const rt::TextStorage*>(f.ptr)->str());
            } else {
                const auto* bytes = static_cast<const unsigned char*>(f.ptr);
                values.insert(values.end(), bytes, bytes + rt::raw_field_size(f.kind));
            }
        }
        made = true;
    }
};

}  // namespace

void start_meft_row() {
    // The pairs of fields by position, found once per thread: the declarations never change.
    thread_local StartKept kept(rt::same_named_fields(MEFT, EMP, kept_out_of_snapshot));
    if (kept.same_employee_fields()) {
        MEFT.put_back_buffer(kept.row);
        return;
    }
    MEFT.clear();
    rt::copy_paired_fields(MEFT, EMP, kept.pairs);
    kept.note_employee_fields();
    MEFT.keep_buffer(kept.row);
}

void add_meft_row() {
    if (add_worksheet_row()) {
        // Held or added: what the computation keeps of its worksheet rows is not known to
        // hold it.
        worksheet_rows::note_written();
        return;
    }
    trace_line("ERROR CREANDO MEFT EMPLEADO " + EMP.EMPLEADO.clip() + " ERROR " + rt::error_text() +
               " - MEFT - " + std::to_string(rt::error_code()));
    RUVAK::report_run_failure("la hoja de trabajo del concepto no se grabó: " + rt::error_text());
}

}  // namespace policy
