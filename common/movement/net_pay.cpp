// An employee's net pay of one period from the recorded movement, split between the
// ordinary net and a separate net (a configured grouping's concepts, and deductions that
// would leave the ordinary net negative); and the structure of worksheet rows moved into
// the worksheet buffer. Offered to the host and to outside modules.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/meft.h"
#include "data/tables/mlq.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

std::string num_net_pay(double v) {
    return rt::num_text(v);
}

// The MLQ column a structure level filters on (empty: no filter).
std::string structure_column_net_pay(std::string_view level) {
    struct Level {
        const char* name;
        const char* column;
    };
    static const Level levels[] = {
        {"DEPARTAMENTO", "MLQ.DPTO  = "}, {"BANCO", "MLQ.BANCO = "},
        {"AREA", "MLQ.AREA = "},          {"CCOSTO", "MLQ.CCOSTO = "},
        {"OFICIO", "MLQ.OFICIO = "},      {"UBICACION", "MLQ.UBICACION = "},
        {"GRUPO", "MLQ.GRUPO   = "},      {"SUBGRUPO", "MLQ.SUBGRUPO = "},
        {"CONVENIO", "MLQ.CONVENIO = "},
    };
    // Case and trailing blanks in the level do not matter. A level outside the table adds no
    // condition, so the net then covers every structure.
    const std::string l = rt::upper(rt::clip(level));
    for (const Level& e : levels) {
        if (l == e.name) return e.column;
    }
    return {};
}

// The state of one calculation. NETO is the ordinary net, and NETO2 is the same net without the
// earnings of concept CPTOCOMF; NETO2 decides whether a deduction fits. The _SEP totals hold what
// is kept apart. load_grouping must run before the first add_concept, which looks concepts up in
// QCAD.
struct CargarNeto {
    std::string AGRUP, CPTOCOMF;
    std::vector<std::string> QCAD;  // the grouping's concepts, in concept order
    double DEVENGADO = 0, DEDUCIDO = 0, NETO = 0, NETO2 = 0;
    double DEVENGADO_SEP = 0, DEDUCIDO_SEP = 0, NETO_SEP = 0;

    bool in_grouping(const std::string& concept_code) const {
        return std::find(QCAD.begin(), QCAD.end(), concept_code) != QCAD.end();
    }

    void load_grouping() {
        const std::string sql = " SELECT * FROM CAD  WHERE  CAD.AGRUPACION = " + FNSQLFMT(AGRUP) +
                                " ORDER BY CAD.CONCEPTO";
        if (!CAD.send_sql(sql)) {
            // After a failed read QCAD stays empty, so no concept counts as part of the grouping.
            coded_stop(" CAD ");
            return;
        }
        while (CAD.next()) QCAD.push_back(CAD.CONCEPTO.clip());
    }

    // One concept's summed rows into the totals.
    void add_concept(const std::string& concept_code, bool earning, double value, double hours) {
        // A concept enters when either its value or its hours are positive, so one with hours and
        // no value still reaches the trace.
        if (!(value > 0) && !(hours > 0)) return;
        if (!QCAD.empty() && in_grouping(concept_code)) {
            if (earning) {
                DEVENGADO_SEP += value;
                NETO_SEP += value;
            } else {
                DEDUCIDO_SEP += value;
                NETO_SEP -= value;
            }
        } else if (earning) {
            DEVENGADO += value;
            NETO += value;
            // The CPTOCOMF earning counts in the net but not in the room for deductions.
            if (concept_code != CPTOCOMF) NETO2 += value;
        } else {
            DEDUCIDO += value;
            NETO -= value;
            NETO2 -= value;
            // A deduction that would take NETO2 below zero is undone and moved whole to the
            // separate net; it is never split. With NETO 500, NETO2 300 and a deduction of 400,
            // NETO2 would be -100, so both nets go back to 500 and 300 and NETO_SEP drops by 400.
            // A later deduction of 250 still fits, so the order of the concepts affects the
            // result.
            if (NETO2 < 0) {
                DEDUCIDO -= value;
                NETO += value;
                NETO2 += value;
                DEDUCIDO_SEP += value;
                NETO_SEP -= value;
            }
        }
        trace_line(" O_CARGARNETO concepto " + concept_code + " valor " + num_net_pay(value) +
                   " tipo " + (earning ? "1" : "2") + " devengado " + num_net_pay(DEVENGADO) +
                   " deducido " + num_net_pay(DEDUCIDO) + " neto " + num_net_pay(NETO) + " neto2 " +
                   num_net_pay(NETO2) + " neto aparte " + num_net_pay(NETO_SEP));
    }

    // Reads the settings and the grouping, then sums the employee's rows concept by concept and
    // passes each sum to add_concept. Without rows the result is 0; it is also 0 when the movement
    // cannot be read, after the statement has been put on the clipboard and shown.
    double run(std::string_view employee, std::string_view payroll_type,
               std::string_view payroll_class, std::string_view year, std::string_view month,
               std::string_view period, std::uint8_t kind, std::string_view level,
               std::string_view value) {
        AGRUP = rt::clip(LEERVSV("CH:AGRUP", 0, "Agrupacion", "Alfanumerica", ""));
        // Cut to four characters to be compared with the concept codes of the rows.
        CPTOCOMF =
            rt::clip(rt::first_chars(LEERVSV("CH006:CptoComf", 0, "Debug", "Alfanumerica", ""), 4));
        rt::OpenedHere cad(CAD);
        rt::OpenedHere mlq(MLQ);
        if (!rt::upper(AGRUP).empty()) load_grouping();

        // Every value the caller gives goes into the statement as a literal: the structure
        // value comes from outside and must never change the statement.
        std::string sql =
            "SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = " + FNSQLFMT(payroll_type) + " AND " +
            " MLQ.CLASE_NOM = " + FNSQLFMT(payroll_class) + " AND " +
            " MLQ.ANO = " + FNSQLFMT(year) + " AND " + " MLQ.MES = " + FNSQLFMT(month) + " AND " +
            " MLQ.PERIODO = " + FNSQLFMT(period) + " AND " +
            " MLQ.EMPLEADO = " + FNSQLFMT(employee) + " AND " + " MLQ.ESTADO = " + FNSQLFMT("");
        const std::string column = structure_column_net_pay(level);
        if (!column.empty()) sql += " AND " + column + FNSQLFMT(value);
        // The loop below closes a concept as soon as the code changes, so rows of one concept must
        // come together.
        sql += " ORDER BY MLQ.CONCEPTO,MLQ.TIPO_C";
        trace_line(" FILTRADO MLQ " + sql);
        if (!MLQ.send_sql(sql)) {
            rt::set_clipboard(sql);
            rt::stop(sql + " " + rt::error_text() + " MLQ " + rt::driver_message());
            return 0;
        }
        std::string current;
        bool earning = false;
        double sum_value = 0, sum_hours = 0;
        bool any = false;
        while (MLQ.next()) {
            const std::string code = MLQ.CONCEPTO.clip();
            // Rows with codes 001, 001, 002 give two calls: one here when 002 appears, and one
            // after the loop. Deductions are therefore tested on the concept's total, not row by
            // row.
            if (any && code != current) {
                add_concept(current, earning, sum_value, sum_hours);
                sum_value = 0;
                sum_hours = 0;
            }
            if (!any || code != current) {
                current = code;
                // The type is read from the concept's first row and applies to its whole sum.
                earning = MLQ.TIPO_C.clip() == "1";
                any = true;
            }
            sum_value += MLQ.VALOR;
            sum_hours += MLQ.HORAS;
        }
        // The last concept has no following row to close it. The flag skips this when nothing was
        // read.
        if (any) add_concept(current, earning, sum_value, sum_hours);
        trace_line(" O_CARGARNETO tipo " + std::to_string(kind) + " neto " + num_net_pay(NETO) +
                   " neto2 " + num_net_pay(NETO2) + " neto aparte " + num_net_pay(NETO_SEP));
        // Kind 0 asks for the ordinary net and any other kind for the separate one, which is
        // negative when its deductions exceed its earnings.
        return kind == 0 ? NETO : NETO_SEP;
    }
};

// The structure fields a worksheet row carries over into MEFT's buffer.
constexpr const char* kStructureFields[] = {
    "CCOSTO",    "AREA",        "DPTO",         "OFICIO",   "GRUPO",    "SUBGRUPO", "UBICACION",
    "SUC_CIA",   "SECCION",     "NIVEL",        "PRODUCTO", "PROYECTO", "DIVISION", "SUBDIVISION",
    "CLASE_EMP", "REL_LABORAL", "REL_SINDICAL", "TURNO",    "HORARIO",
};

}  // namespace

// Each call works on a new CargarNeto, so no totals pass from one employee or period to the next.
double O_CARGARNETO(std::string_view employee, std::string_view payroll_type,
                    std::string_view payroll_class, std::string_view year, std::string_view month,
                    std::string_view period, std::uint8_t kind, std::string_view level,
                    std::string_view value) {
    return CargarNeto{}.run(employee, payroll_type, payroll_class, year, month, period, kind, level,
                            value);
}

// Overlays the structure fields of each row on MEFT's buffer, leaving its other fields alone. Rows
// are applied in queue order, so the buffer ends with the structure of the last usable row.
// Nothing is written to the table here.
void O_GRABMEFT(LqmeftQueue& rows, std::uint8_t trace, std::string_view /*unused*/) {
    rt::OpenedHere meft(MEFT);
    std::vector<std::size_t> indexes;
    const std::vector<rt::Field>& fields = MEFT.fields();
    // The names are turned into positions once, before the rows are walked. A name that MEFT does
    // not have is passed over.
    for (const char* name : kStructureFields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].name == name) indexes.push_back(i);
        }
    }
    const LqmeftQueue copy = rows;
    for (const LqmeftEntry& e : copy.entries()) {
        // The positions come from MEFT's own layout, so a record with another number of fields
        // cannot be read with them and is skipped.
        if (e.RECORD.size() != fields.size()) continue;
        rt::RecordSnapshot buffer = MEFT.snapshot();
        for (std::size_t k : indexes) buffer[k] = e.RECORD[k];
        MEFT.restore(buffer);
        if (trace != 0) {
            trace_line(" O_GRABMEFT dpto " + MEFT.DPTO.clip() + " ccosto " + MEFT.CCOSTO.clip() +
                       " subgrupo " + MEFT.SUBGRUPO.clip() + " grupo " + MEFT.GRUPO.clip());
        }
    }
}
