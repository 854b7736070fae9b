#include "demo/incometax.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "data/tables/emp.h"
#include "data/tables/prf.h"
#include "data/tables/tim.h"
#include "demo/conceptvars.h"
#include "demo/configuration.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "runtime/table.h"

namespace demo {

bool put_tax_bracket(const TaxBracketRow& b) {
    return upsert(TIM, TIM.TIMLLAVE, [&] {
        TIM.CLASE_TIMP = b.table_class;
        TIM.LIMITE_INF = b.lower;
        TIM.LIMITE_SUP = b.upper;
        TIM.VAR_IMP_01 = b.values[0];
        TIM.VAR_IMP_02 = b.values[1];
        TIM.VAR_IMP_03 = b.values[2];
        TIM.VAR_IMP_04 = b.values[3];
        TIM.CAMPO_IMP_01 = b.names[0];
        TIM.CAMPO_IMP_02 = b.names[1];
        TIM.CAMPO_IMP_03 = b.names[2];
        TIM.CAMPO_IMP_04 = b.names[3];
    });
}

bool put_withholding_parameters(std::string_view table_class, double exempt_percent,
                                double mandatory_percent) {
    rt::OpenedHere prf(PRF);
    PRF.clear();
    PRF.CLASE_TIMP = table_class;
    PRF.PRC_DED = exempt_percent;
    PRF.PRC_OBL = mandatory_percent;
    // The worker variables the employees declare: housing interest in the first, prepaid
    // health in the second (the dependants' number is a concept variable).
    PRF.N_VAR_TRAB = 1;
    PRF.VRB_SLD = 2;
    return PRF.add();
}

bool make_incometax_demo() {
    return make_incometax_rows(true);
}

bool make_incometax_rows(bool people) {
    // The law's figures in UVT the withholding reads by the period's date, the withholding
    // table in UVT (the bands of art. 383 of the tax statute) and its parameters are the
    // standard configuration's files.
    // The withholding concept: each fortnight's labour income projected to a whole month by the
    // fortnight's hours, taxed by the table at the rate of that month, the rate applied to the
    // fortnight's income. Before the table the mandatory pension and the solidarity fund ("LQPE")
    // come off, then the exempt quarter with its cap in tax value units; the monthly caps go by the
    // hours paid
    // ("VarAlMes" "S": a fortnight of 105 of 210 hours has half). The food tickets (0570)
    // are ordinary income the withholding takes off again within their caps; the service
    // bonus (0104) is withheld apart, its exempt quarter capped at 790 / 12 UVT.
    // Every payment of the labour relationship is labour income (art. 103 of the tax
    // statute), salary or not: the ordinary income holds them all but the service bonus
    // (withheld apart), the advance (paid back from the same month's pay) and the lines in
    // kind or of the worker's own savings given back.
    const char* const labour_income[] = {
        "0001", "0020", "0030", "0031", "0032", "0035", "0040", "0050", "0060", "0061",
        "0071", "0072", "0073", "0080", "0100", "0101", "0102", "0103", "0130", "0140",
        "0150", "0500", "0501", "0540", "0560", "0570", "0580", "0660", "0661", "0670"};
    // The demo company's own payments among them, in the demo alone: the standard
    // configuration's groupings name only its concepts.
    const std::string_view demo_own[] = {"0100", "0150", "0540", "0560",
                                         "0580", "0660", "0661", "0670"};
    for (const char* code : labour_income) {
        if (!people &&
            std::find(std::begin(demo_own), std::end(demo_own), code) != std::end(demo_own))
            continue;
        if (!put_grouping(GroupingRow{"RFOR", code, "Ingresos laborales retención"})) return false;
    }
    // The attendance allowance given back lowers the income it was paid in.
    if (people && !put_grouping(GroupingRow{"RFOR", "0151", "Ingresos laborales retención", "-"}))
        return false;
    // The hours that stand for the time paid, which project the fortnight to the month: the
    // basic salary's, the incapacity's, the paid rest's and the vacation enjoyed's (the
    // transport subsidy's hours are the same time again).
    for (const char* code : {"0001", "0035", "0060", "0140"}) {
        if (!put_grouping(GroupingRow{"RFHR", code, "Horas pagadas retención"})) return false;
    }
    for (const GroupingRow& g : {GroupingRow{"RFTE", "1100", "Retenciones del mes"},
                                 GroupingRow{"RFTK", "0570", "Bonos de alimentación"},
                                 GroupingRow{"RFBT", "0001", "Salario de los bonos"},
                                 GroupingRow{"RFLE", "0104", "Primas legales"}}) {
        if (!put_grouping(g)) return false;
    }
    const std::vector<ConceptVariableRow> variables = {
        {"1100", "NO", "NO", "Grv_Ord", "RFOR", "Alfanumerica", "Ingresos ordinarios"},
        {"1100", "NO", "NO", "Cpt_Rft", "RFTE", "Alfanumerica", "Retenciones ya pagadas"},
        {"1100", "NO", "NO", "Pm1Ps1", "P", "Alfanumerica", "Proyectar la base de tabla"},
        {"1100", "NO", "NO", "BusHrsBas", "S", "Alfanumerica", "Horas pagadas de otra agrupación"},
        {"1100", "NO", "NO", "Grv_Bas", "RFHR", "Alfanumerica", "Horas pagadas"},
        {"1100", "NO", "NO", "Ded_STp", "LQPE", "Alfanumerica", "Deducciones sin tope"},
        {"1100", "NO", "NO", "VarAlMes", "S", "Alfanumerica", "Topes por horas pagadas"},
        {"1100", "NO", "NO", "Agrup_Cpt_Sl", "LQSL", "Alfanumerica", "Aportes de salud"},
        // The dependants of the monthly withholding (art. 387): 10 % of the gross labour
        // income up to 32 UVT a month, inside the global cap; the 72 UVT a dependant of
        // art. 336 belong to the annual return.
        {"1100", "NO", "NO", "PRF:Vrb_Dep", "3", "Numerica", "Dependientes: variable 3"},
        {"1100", "NO", "NO", "DepResAnt", "S", "Alfanumerica", "Dependientes del art. 387"},
        {"1100", "NO", "NO", "CtrolTiket", "S", "Alfanumerica", "Bonos contra sus topes"},
        {"1100", "NO", "NO", "AgrupTiket", "RFTK", "Alfanumerica", "Bonos de alimentación"},
        {"1100", "NO", "NO", "AgrBaseTiket", "RFBT", "Alfanumerica", "Salario de los bonos"},
        {"1100", "NO", "NO", "Grv_Leg", "RFLE", "Alfanumerica", "Primas legales aparte"},
        {"1100", "NO", "NO", "MnjTopeExePrim", "S", "Alfanumerica", "Tope del exento de primas"},
        // Voluntary pension and AFC contributions are exempt income up to 30 % of the labour
        // income and the year's cap in UVT (art. 126-1 and 126-4 of the tax statute).
        {"1100", "NO", "NO", "Ded_APV", "RFAV", "Alfanumerica", "Aportes voluntarios"},
        {"1100", "NO", "NO", "Prc_APV", "30", "Numerica", "Tope: 30 % del ingreso"},
    };
    for (const auto& v : variables) {
        if (!put_concept_variable(v)) return false;
    }
    // The withholding of a final settlement (the concept's settlement policy): the income
    // of the settlement month by kind, from the settlement's own lines (no earlier period of
    // the month counts, "ldf:Pm1Ps2" blank), not projected to a month ("ldf:Pm1Ps1"
    // blank); severance and its interest stay out. The table's rate in percent applies to
    // the base ("ldf:Vlr_2" 1), the line and the worksheet rounded to the hundred.
    for (const GroupingRow& g : {GroupingRow{"LQOR", "0001", "Salario de la liquidación"},
                                 GroupingRow{"LQEX", "0420", "Pagos no ordinarios gravados"},
                                 GroupingRow{"LQLE", "0430", "Primas legales"},
                                 GroupingRow{"LQVD", "0410", "Vacaciones en dinero"},
                                 GroupingRow{"LQSL", "1001", "Aporte de salud"},
                                 GroupingRow{"LQPE", "1002", "Aporte de pensión obligatoria"},
                                 GroupingRow{"LQPE", "0601", "Fondo de solidaridad pensional"}}) {
        if (!put_grouping(g)) return false;
    }
    const std::vector<ConceptVariableRow> settlement_variables = {
        {"1100", "NO", "NO", "ldf:Grv_Ord", "LQOR", "Alfanumerica", "Ingresos ordinarios"},
        {"1100", "NO", "NO", "ldf:Grv_Bas", "LQOR", "Alfanumerica", "Horas pagadas"},
        {"1100", "NO", "NO", "ldf:Grv_Leg", "LQLE", "Alfanumerica", "Primas legales"},
        {"1100", "NO", "NO", "Ldf:Agrup_VacDin", "LQVD", "Alfanumerica", "Vacaciones en dinero"},
        {"1100", "NO", "NO", "Ldf:Agrup_Cpt_Sl", "LQSL", "Alfanumerica", "Aportes de salud"},
        {"1100", "NO", "NO", "ldf:Ded_Top", "LQPE", "Alfanumerica", "Aportes a pensión"},
        {"1100", "NO", "NO", "ldf:Cpt_Rft", "RFTE", "Alfanumerica", "Retenciones del mes"},
        {"1100", "NO", "NO", "ldf:Vlr_2", "1", "Numerica", "Divisor de la tarifa"},
        {"1100", "NO", "NO", "Ldf:Redondeo", "C", "Alfanumerica", "A la centena"},
    };
    for (const auto& v : settlement_variables) {
        if (!put_concept_variable(v)) return false;
    }
    // The indemnity is withheld apart, by the new resolution: the window's ordinary income
    // (the payroll's and the settlement's), pension and health as monthly averages; an
    // average base within 204 UVT leaves the indemnity untaxed, above it 20 % of the
    // indemnity after its exempt quarter.
    const std::vector<ConceptVariableRow> indemnity_variables = {
        {"1030", "NO", "NO", "Ldf:NuevaRes", "S", "Alfanumerica", "Nueva resolución"},
        {"1030", "NO", "NO", "Ldf:TopeUVT", "204", "Numerica", "Límite sin retención (UVT)"},
        {"1030", "NO", "NO", "Ldf:PorRetFijo", "20", "Numerica", "Tarifa fija (%)"},
        {"1030", "NO", "NO", "Ldf:ProcAnual", "S", "Alfanumerica", "Promedio mensual"},
        {"1030", "NO", "NO", "Ldf:TipCld", "J", "Alfanumerica", "Días calendario"},
        {"1030", "NO", "NO", "Ldf:Agrup_Cpt_AC", "RFOR", "Alfanumerica", "Ingresos del año"},
        {"1030", "NO", "NO", "LDF:TipSal", "C", "Alfanumerica", "Nómina y liquidación"},
        {"1030", "NO", "NO", "Ldf:Agrup_Cpt_BA", "LQEX", "Alfanumerica", "Indemnización"},
        {"1030", "NO", "NO", "Ldf:Agrup_Cpt_DE", "LQPE", "Alfanumerica", "Aportes a pensión"},
        {"1030", "NO", "NO", "Ldf:Agrup_Cpt_Sl", "LQSL", "Alfanumerica", "Aportes de salud"},
    };
    for (const auto& v : indemnity_variables) {
        if (!put_concept_variable(v)) return false;
    }
    if (!people) return true;
    // Every demo employee is taxed by the table, except the integral salary: procedure 2 at
    // a fixed 12 % of its taxable income.
    rt::OpenedHere emp(EMP);
    EMP.clear();
    if (!EMP.set(EMP.EMPLLAVE)) return false;
    std::vector<std::string> codes;
    while (EMP.next()) codes.push_back(EMP.EMPLEADO.clip());
    for (const std::string& code : codes) {
        EMP.clear();
        EMP.EMPLEADO = code;
        if (!EMP.get(EMP.EMPLLAVE)) return false;
        EMP.PROCEDIMTO = code == "E004" ? "2" : "1";
        EMP.PORC_RFTE = code == "E004" ? 12 : 0;
        // Carla Pérez declares 2,500,000 a month of housing interest, 300,000 of prepaid
        // health and one dependant.
        if (code == "E003") {
            EMP.VAR_TRA_01 = 2'500'000;
            EMP.VAR_TRA_02 = 300'000;
            EMP.VAR_TRA_03 = 1;
        }
        if (!EMP.put()) return false;
    }
    return true;
}

}  // namespace demo
