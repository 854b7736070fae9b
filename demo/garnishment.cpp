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
    // The garnishment is the standard concept 1400: each reported order a percentage of the
    // garnishable pay above the non-garnishable minimum wage.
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
