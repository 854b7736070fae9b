#include "demo/allowances.h"

#include <string>
#include <utility>
#include <vector>

#include "data/tables/nvn.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "runtime/dates.h"

namespace demo {

bool make_allowances_demo() {
    // The allowances' concepts, their variables and groupings and their employees' groupings
    // are the demo's files (docs/demo-company/CPT.csv, CVR.csv, CAD.csv, OGR.csv).
    // Bernardo Ruiz's commissions of each fortnight, reported on its last day.
    const auto commission = [] {
        return NVN.EMPLEADO == "E002" && NVN.TIPO_NOM == "01" && NVN.CLASE_NOM == "01" &&
               NVN.ANO == "2026" && NVN.MES == "12" && NVN.CONCEPTO == "0101";
    };
    if (!remove_rows(NVN, NVN.NVNLLAVE0, NVN.CNSNVN, commission)) return false;
    for (const auto& [period, value] : {std::pair{"1", 630000.0}, std::pair{"2", 735000.0}}) {
        NoveltyRow n;
        n.employee = "E002";
        n.cost_centre = "200";
        n.concept_code = "0101";
        n.value = value;
        n.period = period;
        n.date = rt::make_date(12, std::string(period) == "1" ? 15 : 31, 2026);
        n.paid_on = n.date;
        if (!put_novelty(n)) return false;
    }
    // Inés Vargas's and Jorge Niño's education aid of 300,000 a month, reported for the first
    // fortnight; Elena Castro's bonus of 150,000 reported for the second.
    const auto reported = [] {
        return NVN.TIPO_NOM == "01" && NVN.CLASE_NOM == "01" && NVN.ANO == "2026" &&
               NVN.MES == "12" && (NVN.CONCEPTO == "0660" || NVN.CONCEPTO == "0661");
    };
    if (!remove_rows(NVN, NVN.NVNLLAVE0, NVN.CNSNVN, reported)) return false;
    struct Reported {
        const char* employee;
        const char* cost_centre;
        const char* code;
        const char* period;
        double value;
    };
    for (const Reported& r : {Reported{"E009", "200", "0660", "1", 300000.0},
                              Reported{"E010", "100", "0660", "1", 300000.0},
                              Reported{"E005", "200", "0661", "2", 150000.0}}) {
        NoveltyRow n;
        n.employee = r.employee;
        n.cost_centre = r.cost_centre;
        n.concept_code = r.code;
        n.value = r.value;
        n.period = r.period;
        n.date = rt::make_date(12, std::string(r.period) == "1" ? 1 : 16, 2026);
        n.paid_on = n.date;
        if (!put_novelty(n)) return false;
    }
    // Bernardo Ruiz's non-salary bonus of the second fortnight.
    const auto bonus = [] {
        return NVN.EMPLEADO == "E002" && NVN.TIPO_NOM == "01" && NVN.CLASE_NOM == "01" &&
               NVN.ANO == "2026" && NVN.MES == "12" && NVN.CONCEPTO == "0580";
    };
    if (!remove_rows(NVN, NVN.NVNLLAVE0, NVN.CNSNVN, bonus)) return false;
    NoveltyRow b;
    b.employee = "E002";
    b.cost_centre = "200";
    b.concept_code = "0580";
    b.value = 3'000'000;
    b.period = "2";
    b.date = rt::make_date(12, 31, 2026);
    b.paid_on = b.date;
    if (!put_novelty(b)) return false;
    return true;
}

}  // namespace demo
