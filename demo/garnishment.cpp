#include "demo/garnishment.h"

#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/ebe.h"
#include "data/tables/nvn.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "runtime/dates.h"

namespace demo {

namespace {

// The order's number, reported in the novelty's loan number.
constexpr std::int32_t kGarnishmentOrder = 1;

}  // namespace

bool make_garnishment_demo() {
    // A court-ordered deduction: each reported order a percentage of the garnishable pay
    // above the non-garnishable amount.
    if (!put_concept({"1400", "Embargo judicial", "2", "LQ027", ""})) return false;
    const std::vector<ConceptVariableRow> variables = {
        {"1400", "NO", "NO", "Agrup_Cpt_BA", "EMBA", "Alfanumerica", "Devengos embargables"},
        // The legal minimum wage is not garnishable, in proportion to the basic salary's
        // hours of the period against the month's 210.
        {"1400", "NO", "NO", "MnjNoEmb", "S", "Alfanumerica", "Inembargable en salarios mínimos"},
        {"1400", "NO", "NO", "SalariosTope", "Legal", "Alfanumerica", "Salario mínimo legal"},
        {"1400", "NO", "NO", "NSalTope", "1", "Numerica", "Un salario mínimo"},
        {"1400", "NO", "NO", "AgrupTiempo", "BASI", "Alfanumerica", "Horas del periodo"},
        {"1400", "NO", "NO", "NoEmbProp", "P", "Alfanumerica", "Proporcional al tiempo"},
        {"1400", "NO", "NO", "TiempoTope", "210", "Numerica", "Horas del mes"},
    };
    for (const auto& v : variables) {
        if (!put_concept_variable(v)) return false;
    }
    // The pay a garnishment bears on: salary, overtime, Sunday work, piece work, paid rest
    // and the commissions with their holidays and Sundays.
    for (const char* code : {"0001", "0030", "0031", "0032", "0060", "0101", "0102", "0103"}) {
        if (!put_grouping({"EMBA", code, "Devengos embargables"})) return false;
    }
    // Bernardo Ruiz's order: 20 % of what exceeds the minimum wage, up to 6,000,000, of
    // which 1,250,000 was deducted before December.
    if (!upsert(EBE, EBE.EBELLAVE0, [] {
            EBE.CNSEBE = kGarnishmentOrder;
            EBE.EMPLEADO = "E002";
            EBE.EMBARGO = "EJ01";
            EBE.CONCEPTO = "1400";
            EBE.RESOLUCION = "Auto 1187";
            EBE.F_RESOLUCION = rt::make_date(10, 20, 2026);
            EBE.F_INI = rt::make_date(11, 1, 2026);
            EBE.VALOR = 6'000'000;
            EBE.FORMA_D = "D";
            EBE.SLD_MXM = 6'000'000;
            EBE.PAG_ACM = 1'250'000;
            EBE.ESTADO = "A";
            EBE.JUZGADO = "Juzgado 5 Civil Municipal";
            EBE.POR_MAX = 20;
            EBE.NRO_PROCESO = "2026-00417";
        })) {
        return false;
    }
    const auto ours = [] {
        return NVN.EMPLEADO == "E002" && NVN.TIPO_NOM == "01" && NVN.CLASE_NOM == "01" &&
               NVN.ANO == "2026" && NVN.MES == "12" && NVN.CONCEPTO == "1400";
    };
    if (!remove_rows(NVN, NVN.NVNLLAVE0, NVN.CNSNVN, ours)) return false;
    // A standing court order: reported for every fortnight until its limit, with its
    // percentage as the value.
    NoveltyRow n;
    n.employee = "E002";
    n.cost_centre = "200";
    n.concept_code = "1400";
    n.value = 20;
    n.loan = std::to_string(kGarnishmentOrder);
    for (const char* period : {"1", "2"}) {
        n.period = period;
        n.date = rt::make_date(12, n.period == "1" ? 1 : 16, 2026);
        n.paid_on = n.date;
        if (!put_novelty(n)) return false;
    }
    return true;
}

}  // namespace demo
