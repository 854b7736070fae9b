#include "demo/savings.h"

#include <string>
#include <vector>

#include "data/tables/ahe.h"
#include "data/tables/che.h"
#include "data/tables/emp.h"
#include "data/tables/nvn.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "runtime/dates.h"

namespace demo {

bool make_savings_demo() {
    const std::vector<ConceptRow> concepts = {
        // Voluntary savings reported as a novelty, with the company's additional
        // contribution: half the savings account's instalment, on the period's salary hours.
        {"0522", "Ahorro voluntario", "2", "LQ094", ""},
        // The company's contribution, paid into the account: an earning in kind, recorded
        // without reaching the net pay.
        {"0523", "Aporte empresa al ahorro", "1", "", ""},
        // The union agreement's vacation bonus: the vacation hours of a member leaving in the
        // period at the hourly salary raised by the average variable pay of the 90 days
        // before; then the member's vacation fund given back with 6 % a year of interest
        // (the concept's factor) by commercial days. Paid once, in the first fortnight, where
        // her vacation is paid: the restriction around the vacation leaves the three lines
        // out of a period of her return that is not a first fortnight (condition 4), where
        // her vacation record is still to be paid while the first fortnight is open.
        {"0670", "Prima vacacional convencional", "1", "LQ051", "", 6, "N", 0, "RTGEN"},
        {"0671", "Devolución fondo de vacaciones", "1", "", ""},
        {"0672", "Intereses fondo de vacaciones", "1", "", ""},
        // The deposits into the vacation fund, kept in the savings records.
        {"1330", "Ahorro fondo de vacaciones", "2", "", ""},
    };
    for (const auto& c : concepts) {
        if (!put_concept(c)) return false;
    }
    std::vector<ConceptVariableRow> variables = {
        {"0522", "NO", "NO", "CalAporteAdc", "S", "Alfanumerica", "Calcula aporte adicional"},
        {"0522", "NO", "NO", "AbonoCalc", "S", "Alfanumerica", "Porcentaje de la cuota"},
        {"0522", "NO", "NO", "Operacion", "D", "Alfanumerica", "Cuota dividida por el factor"},
        {"0522", "NO", "NO", "FactorCal", "200", "Numerica", "Factor (x 100)"},
        {"0522", "NO", "NO", "PrcMax", "3", "Numerica", "Porcentaje adicional máximo"},
        {"0522", "NO", "NO", "GenCalcAd", "LQ", "Alfanumerica", "Adicional como línea"},
        {"0522", "NO", "NO", "CptAdic", "0523", "Alfanumerica", "Concepto del adicional"},
        {"0523", "NO", "NO", "Especie", "B", "Alfanumerica", "Pago en especie"},
        {"0670", "RS", "SINT", "Rel_Sindical", "SINT", "Alfanumerica", "Convención del sindicato"},
        {"0670", "NO", "NO", "Pm1Ps1", "R", "Alfanumerica", "Solo afiliados al sindicato"},
        {"0670", "NO", "NO", "Vlr_1", "90", "Numerica", "Días del promedio variable"},
        {"0670", "NO", "NO", "Agrup_Cpt_AC", "PVAR", "Alfanumerica", "Pagos variables"},
        {"0670", "NO", "NO", "Campo_1", "1330", "Alfanumerica", "Concepto del fondo"},
        {"0670", "NO", "NO", "Campo_2", "0672", "Alfanumerica", "Concepto de los intereses"},
    };
    // The restriction reads the settings of each line's own concept: the bonus, the fund
    // given back and its interest. On leaving, by the periods of the condition up to the
    // return ("Rt:Pm1" "P": none but the period itself before her return, so nothing is
    // added), and not in a period of the return without the condition ("Rt:CtrolRegCon").
    for (const char* code : {"0670", "0671", "0672"}) {
        variables.push_back({code, "NO", "NO", "Rt:Pm1", "P", "Alfanumerica",
                             "Periodos de la condición al regreso"});
        variables.push_back({code, "NO", "NO", "Rt:CtrolRegCon", "S", "Alfanumerica",
                             "No en el regreso fuera de la condición"});
        variables.push_back(
            {code, "NO", "NO", "N_Con_Per", "4", "Numerica", "Solo primera quincena"});
    }
    for (const auto& v : variables) {
        if (!put_concept_variable(v)) return false;
    }
    for (const GroupingRow& g : {GroupingRow{"PVAR", "0030", "Pagos variables"},
                                 GroupingRow{"PVAR", "0031", "Pagos variables"},
                                 GroupingRow{"PVAR", "0101", "Pagos variables"}}) {
        if (!put_grouping(g)) return false;
    }
    // Gloria Rojas belongs to the union SINTRADEMO by her labour record too, under its code
    // "SINT", the relation the union agreement's concepts are chosen by.
    {
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = "E007";
        if (!EMP.get(EMP.EMPLLAVE)) return false;
        EMP.REL_SINDICAL = "SINT";
        if (!EMP.put()) return false;
    }
    // The union's vacation fund, given back under 0671, and Gloria Rojas's three deposits of
    // 400,000, the first on 16 June 2026.
    if (!upsert(CHE, CHE.CHELLAVE, [] {
            CHE.CLASE_AHE = "FV";
            CHE.DESCRIPCION = "Fondo de vacaciones convencional";
            CHE.CPTO_DEV = "0671";
            CHE.CONCEPTO = "1330";
        })) {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        if (!upsert(AHE, AHE.AHELLAVE, [k] {
                AHE.EMPLEADO = "E007";
                AHE.N_AHORRO = "FV-E007-0" + std::to_string(k + 1);
                AHE.CPTO = "1330";
                AHE.CLASE_AHE = "FV";
                AHE.F_DEPOSITO = rt::make_date(6 + 2 * k, 16, 2026);
                AHE.ACUMULADO = 400'000;
            })) {
            return false;
        }
    }
    // Inés Vargas's voluntary savings account: an instalment of 4 % (in hundredths).
    if (!upsert(AHE, AHE.AHELLAVE, [] {
            AHE.EMPLEADO = "E009";
            AHE.N_AHORRO = "AV-E009-01";
            AHE.CPTO = "0522";
            AHE.CLASE_AHE = "AV";
            AHE.F_DEPOSITO = rt::make_date(9, 1, 2024);
            AHE.VR_CUOTA = 400;
        })) {
        return false;
    }
    const auto ours = [] {
        return NVN.TIPO_NOM == "01" && NVN.CLASE_NOM == "01" && NVN.ANO == "2026" &&
               NVN.MES == "12" &&
               ((NVN.EMPLEADO == "E006" && NVN.CONCEPTO == "0520") ||
                (NVN.EMPLEADO == "E009" && NVN.CONCEPTO == "0522"));
    };
    if (!remove_rows(NVN, NVN.NVNLLAVE0, NVN.CNSNVN, ours)) return false;
    // Felipe Díaz's advance of 300,000 on 10 December.
    NoveltyRow advance;
    advance.employee = "E006";
    advance.cost_centre = "200";
    advance.concept_code = "0520";
    advance.value = 300000;
    advance.period = "1";
    advance.date = rt::make_date(12, 10, 2026);
    advance.paid_on = advance.date;
    if (!put_novelty(advance)) return false;
    // Inés Vargas saves 50,000 of the first fortnight in her account.
    NoveltyRow saving;
    saving.employee = "E009";
    saving.cost_centre = "200";
    saving.concept_code = "0522";
    saving.value = 50000;
    saving.period = "1";
    saving.loan = "AV-E009-01";
    saving.date = rt::make_date(12, 15, 2026);
    saving.paid_on = saving.date;
    return put_novelty(saving);
}

}  // namespace demo
