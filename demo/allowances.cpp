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
        // 150,000 a fortnight over its 15 days, times the days due (less absences,
        // incapacities and vacation days) to the members of the grouping "MOVIL".
        {"0540", "Auxilio de movilidad", "1", "LQ031", "", 0, "N", 150000, "", "MOVIL", "S"},
        // A monthly education aid reported each fortnight, valued by the days worked: its
        // incapacity and absence days are not paid.
        {"0660", "Auxilio educativo por días", "1", "LQ003", ""},
        // A bonus reported for the period, prorated from a hire inside it.
        {"0661", "Bonificación reportada", "1", "LQ003", ""},
        // A fixed 40,000 a fortnight to the members of the grouping "TURNO".
        {"0560", "Auxilio de turno", "1", "LQ018", "", 0, "N", 40000, "", "TURNO", "S"},
        // Food tickets of 200,000 a fortnight to the members of the grouping "ALIMEN" (the
        // withholding holds them against their caps).
        {"0570", "Bono de alimentación", "1", "LQ018", "", 0, "N", 200000, "", "ALIMEN", "S"},
        // 4,000 a day not lost (120,000 a month) to the employees whose basic salary is up to
        // two minimum wages, checked again over the month in the second fortnight: an excess
        // paid earlier in the month is refunded under 0151, else the fortnight's own days.
        {"0150", "Auxilio de asistencia por día", "1", "LQ26A", ""},
        {"0151", "Reintegro auxilio de asistencia", "2", "", ""},
        // A bonus agreed as not salary, paid as reported; outside the contribution base but
        // for what exceeds the legal share of the month's pay.
        {"0580", "Bonificación no salarial", "1", "LQ003", ""},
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
        {"0540", "NO", "NO", "TpOrdinario", "P", "Alfanumerica", "Los días del periodo"},
        // The standard commissions' rest days (0102, 0103) on the demo's commissions alone:
        // its piece work earns no rest of its own.
        {"0102", "NO", "NO", "Agrup_Cpt_AC", "COMI", "Alfanumerica", "Comisiones del periodo"},
        {"0103", "NO", "NO", "Agrup_Cpt_BA", "COMI", "Alfanumerica", "Comisiones del periodo"},
        // The demo's December keeps its average over the fortnight's 105 hours, rest days
        // included (docs/demo-company.md); the standard configuration takes the days worked.
        {"0102", "NO", "NO", "PromTrabajados", "N", "Alfanumerica", "Promedio del periodo"},
        {"0103", "NO", "NO", "PromTrabajados", "N", "Alfanumerica", "Promedio del periodo"},
        {"0660", "NO", "NO", "AUXILIO", "S", "Alfanumerica", "Auxilio valorizado por días"},
        {"0660", "NO", "NO", "TipoProp", "M", "Alfanumerica", "Valor mensual, 30 días"},
        {"0660", "NO", "NO", "DiasVerificar", "IA", "Alfanumerica", "Incapacidades y ausencias"},
        {"0660", "NO", "NO", "DiasPagar", "IA", "Alfanumerica", "Incapacidades y ausencias"},
        {"0660", "NO", "NO", "DiasTope", "30", "Numerica", "Días especiales (al 0 %)"},
        {"0661", "NO", "NO", "Proporcional", "S", "Alfanumerica", "Proporcional al ingreso"},
        {"0150", "NO", "NO", "Paga_Dias", "S", "Alfanumerica", "Pago por días"},
        {"0150", "NO", "NO", "Ctl_min", "S", "Alfanumerica", "Control de tope antes de los días"},
        {"0150", "NO", "NO", "SalariosTope", "Legal", "Alfanumerica", "Tope en salarios mínimos"},
        {"0150", "NO", "NO", "NSalTope", "2", "Numerica", "Hasta dos salarios mínimos"},
        {"0150", "NO", "NO", "LiqESSO", "VF", "Alfanumerica", "Días de un valor mensual"},
        {"0150", "NO", "NO", "VlrAuxilio", "120000", "Numerica", "Valor del mes"},
        {"0150", "NO", "NO", "Vlr_Sub", "1500", "Numerica", "Quince días por periodo (x 100)"},
        {"0150", "NO", "NO", "MnjDiaTNM", "S", "Alfanumerica", "Valor del día: 15 días"},
        {"0150", "NO", "NO", "TpOrdinario", "L", "Alfanumerica", "Días calendario"},
        {"0150", "NO", "NO", "TiposdeDias", "HDF", "Alfanumerica", "Todos los tipos de día"},
        {"0150", "NO", "NO", "Reliquida", "V", "Alfanumerica", "Reliquidar el mes"},
        {"0150", "NO", "NO", "Agrup_Rel", "ASIS", "Alfanumerica", "Pagado en el mes"},
        {"0150", "NO", "NO", "Agrup_Cpt_BH", "BASI", "Alfanumerica", "Horas trabajadas"},
        {"0150", "NO", "NO", "Cpto_dev", "0151", "Alfanumerica", "Reintegro"},
        {"0150", "NO", "NO", "RespPrimliq", "S", "Alfanumerica",
         "Un exceso del mes se reintegra; si no, el valor del periodo"},
        {"0150", "NO", "NO", "VerSalBas", "S", "Alfanumerica", "Salario básico contra el tope"},
    };
    for (const auto& v : variables) {
        if (!put_concept_variable(v)) return false;
    }
    for (const GroupingRow& g :
         {GroupingRow{"TELE", "0100", "Auxilio de telefonía"},
          GroupingRow{"COMI", "0101", "Comisiones"},
          GroupingRow{"ASIS", "0150", "Auxilio de asistencia por día"},
          GroupingRow{"ASIS", "0151", "Auxilio de asistencia por día", "-"}}) {
        if (!put_grouping(g)) return false;
    }
    for (const char* member : {"E006", "E007", "E009", "E010"}) {
        if (!put_grouping_member(member, "MOVIL", "S", "Auxilio de movilidad")) return false;
    }
    for (const char* member : {"E002", "E006"}) {
        if (!put_grouping_member(member, "TURNO", "S", "Auxilio de turno")) return false;
    }
    if (!put_grouping_member("E002", "ALIMEN", "S", "Bono de alimentación")) return false;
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
