// A company with a year of movement behind December 2026, as an office that ran 2026 with the
// system keeps it: the payroll lines of each of the 22 fortnights of 2026 before December,
// those periods closed. The company is made as make_company makes it; its first fortnight of
// December is computed once, outside the timing, and its lines are copied into each earlier
// fortnight of payroll 01/01 in the calendar's order, for the employees hired by the period's
// last day (the month with two digits, as the calendar has it; each line numbered by the
// engine, after the lines before it). The
// fortnight's own lines then go, so that the first run timed finds its period empty as on the
// company without history; the run's messages stay, as the last run of November would have
// left them (each run replaces its employees' messages: they keep no history).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bench/month.h"
#include "data/tables/mlq.h"
#include "runtime/errors.h"
#include "runtime/sql.h"

namespace bench {

// The fortnights of 2026 before December, "01"/"1" to "11"/"2".
inline std::vector<std::pair<std::string, std::string>> fortnights_before_december() {
    std::vector<std::pair<std::string, std::string>> periods;
    for (int month = 1; month <= 11; ++month) {
        const std::string mes = (month < 10 ? "0" : "") + std::to_string(month);
        periods.emplace_back(mes, "1");
        periods.emplace_back(mes, "2");
    }
    return periods;
}

// The year's movement added to the company at `place` (made, with no run of December yet),
// as above; false with `why` when a step failed.
inline bool add_year_of_history(const Place& place, std::string& why) {
    if (!run_stages(place, {stage::kFirstFortnight}, why)) return false;
    rt::Connection c;
    if (!c.open(place.db)) {
        why = "no se pudo abrir " + place.db + ": " + rt::driver_message();
        return false;
    }
    // Every column but the line's number, which the engine gives.
    std::string columns;
    for (const rt::Field& f : MLQ.fields()) {
        if (f.identity || f.name == "CNSMLQ") continue;
        columns += (columns.empty() ? "" : ", ") + f.name;
    }
    const std::string december =
        " FROM MLQ WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '2026' AND MES = '12' "
        "AND PERIODO = '1'";
    std::string sql;
    for (const auto& [mes, periodo] : fortnights_before_december()) {
        std::string copied;
        for (const rt::Field& f : MLQ.fields()) {
            if (f.identity || f.name == "CNSMLQ") continue;
            const std::string value = f.name == "MES"       ? "'" + mes + "'"
                                      : f.name == "PERIODO" ? "'" + periodo + "'"
                                                            : f.name;
            copied += (copied.empty() ? "" : ", ") + value;
        }
        // Only the employees hired by the period's last day.
        sql += "INSERT INTO MLQ (" + columns + ") SELECT " + copied + december +
               " AND EXISTS (SELECT 1 FROM EMP, CPR WHERE EMP.EMPLEADO = MLQ.EMPLEADO AND "
               "CPR.TIPO_NOM = '01' AND CPR.CLASE_NOM = '01' AND CPR.ANO = '2026' AND CPR.MES = '" +
               mes + "' AND CPR.PERIODO = '" + periodo +
               "' AND EMP.F_ANTIGUEDAD <= CPR.F_FIN) ORDER BY CNSMLQ;\n";
    }
    sql +=
        "UPDATE CPR SET ESTADO = '1' WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '2026' "
        "AND MES <> '12';\n"
        "DELETE" +
        december + ";\n";
    if (!c.begin() || !c.exec(sql) || !c.commit()) {
        why = "no se pudo copiar el movimiento del año: " + rt::driver_message();
        return false;
    }
    // The server's planner told how large the movement now is.
    if (c.postgres() && !c.exec("ANALYZE MLQ; ANALYZE CPR")) {
        why = "no se pudo analizar el movimiento: " + rt::driver_message();
        return false;
    }
    return true;
}

}  // namespace bench
