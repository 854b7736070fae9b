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
    const std::vector<ConceptRow> concepts = {
        // 60,000 a month, paid whole in the second fortnight; a hire of the month from its
        // day on; restricted around a vacation by the configurable restriction policy.
        {"0100", "Auxilio de telefonía", "1", "LQ26A", "", 0, "N", 0, "RTGEN"},
        // Sales commissions, paid as reported.
        {"0101", "Comisiones", "1", "LQ003", ""},
        // The fortnight's holidays at the commissions' hourly average.
        {"0102", "Festivos sobre comisiones", "1", "LQ029", ""},
    };
    for (const auto& c : concepts) {
        if (!put_concept(c)) return false;
    }
    const std::vector<ConceptVariableRow> variables = {
        {"0100", "NO", "NO", "Paga_Mes", "S", "Alfanumerica", "Pago por mes completo"},
        {"0100", "NO", "NO", "Vlr_Sub", "6000000", "Numerica", "Valor del mes (x 100)"},
        {"0100", "NO", "NO", "LiqESSO", "V", "Alfanumerica", "El valor es del periodo"},
        {"0100", "NO", "NO", "N_Con_Per", "1", "Numerica", "Solo segunda quincena"},
        {"0100", "NO", "NO", "BuscaPriLiq", "MC", "Alfanumerica", "Ingreso en el mes"},
        {"0100", "NO", "NO", "Agrup_Cpt_AC", "TELE", "Alfanumerica",
         "Pagado en el mes antes del ingreso"},
        {"0100", "NO", "NO", "Rt:Pm1", "C", "Alfanumerica", "Salida a vacaciones: pagar"},
        {"0100", "NO", "NO", "Rt:Pm3", "C", "Alfanumerica", "Regreso de vacaciones: pagar"},
        {"0102", "NO", "NO", "Pm2Ps2", "F", "Alfanumerica", "Festivos del periodo"},
        {"0102", "NO", "NO", "Agrup_Cpt_AC", "COMI", "Alfanumerica", "Comisiones del periodo"},
        {"0102", "NO", "NO", "Agrup_Cpt_BA", "BASI", "Alfanumerica", "Horas del periodo"},
    };
    for (const auto& v : variables) {
        if (!put_concept_variable(v)) return false;
    }
    for (const GroupingRow& g : {GroupingRow{"TELE", "0100", "Auxilio de telefonía"},
                                 GroupingRow{"COMI", "0101", "Comisiones"}}) {
        if (!put_grouping(g)) return false;
    }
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
    return true;
}

}  // namespace demo
