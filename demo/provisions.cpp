#include "demo/provisions.h"

#include <string>
#include <vector>

#include "data/tables/cbt.h"
#include "data/tables/cpt.h"
#include "data/tables/ppr.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "demo/structure.h"
#include "runtime/errors.h"
#include "runtime/table.h"

namespace demo {

namespace {

struct Parameter {
    const char* kind;  // "V" provisions, "P" contributions
    const char* code;
    const char* description;
    const char* grouping;
    double percent;
    const char* voucher;
    const char* integral;         // GEN_RSI: "E" all but the integral salary, blank everyone
    const char* worker_grouping;  // OGR grouping of the employees it applies to
    // GEN_TCOT: "P" the contributor types whose workers earn the social benefits, "C" those
    // that pay the family fund (not the school-stage apprentice), "S" the workers not exonerated
    // of SENA and ICBF (ten minimum wages or more, art. 114-1 ET), blank every type.
    const char* by_type;
};

const Parameter kProvisionsParameters[] = {
    {"V", "0800", "Provisión cesantías", "PRES", 8.33, "PRV", "E", "", "P"},
    {"V", "0801", "Provisión intereses sobre cesantías", "PRES", 1.00, "PRV", "E", "", "P"},
    {"V", "0802", "Provisión prima de servicios", "PRES", 8.33, "PRV", "E", "", "P"},
    // The school-stage apprentice's support is no salary: no vacations either.
    {"V", "0803", "Provisión vacaciones", "VACP", 4.17, "PRV", "", "", "P"},
    {"P", "0830", "Aporte caja de compensación", "IBCP", 4, "PRF", "", "", "C"},
    {"P", "0831", "Aporte ICBF", "IBCP", 3, "PRF", "", "AP10", "S"},
    {"P", "0832", "Aporte SENA", "IBCP", 2, "PRF", "", "AP10", "S"},
};

bool put_voucher(const char* code, const char* description) {
    return upsert(CBT, CBT.CBTLLAVE, [&] {
        CBT.COMPANIA = kDemoCompany;
        CBT.COMPROBANTE = code;
        CBT.DESCRIPCION = description;
    });
}

bool is_concept(const char* code) {
    rt::OpenedHere cpt(CPT);
    CPT.clear();
    CPT.CONCEPTO = code;
    const bool there = CPT.get(CPT.CPTLLAVE);
    rt::clear_error();
    return there;
}

}  // namespace

bool make_provisions_rows(bool people) {
    if (!put_voucher("PRV", "Provisiones") || !put_voucher("PRF", "Aportes parafiscales"))
        return false;
    // The provision and contribution codes are concepts without a payroll or settlement
    // policy: the payroll run and the settlement pass them over.
    for (const Parameter& p : kProvisionsParameters) {
        ConceptRow c;
        c.code = p.code;
        c.description = p.description;
        if (!put_concept(c)) return false;
    }
    // The bases: the month's pay with the transport subsidy for the benefits, the basic
    // salary with its extensions for vacations, and the salary without the subsidy for the
    // contributions. Every salary item is in the benefits' base (arts. 127, 249 and 306 of
    // the labour code); the vacations take the ordinary salary with the piece work
    // (art. 192); the contributions every salary item, the commissions with their rest days
    // among them (Ley 21 de 1982, art. 17), but not the non-salary excess.
    const std::vector<std::pair<const char*, std::vector<const char*>>> groupings = {
        {"PRES", {"0001", "0020", "0030", "0031", "0032", "0060", "0101", "0102", "0103", "0140"}},
        {"VACP", {"0001", "0032", "0060", "0101", "0102", "0103", "0140"}},
        {"IBCP", {"0001", "0030", "0031", "0032", "0060", "0101", "0102", "0103", "0140"}},
    };
    for (const auto& [grouping, concepts] : groupings) {
        for (const char* c : concepts) {
            // The standard configuration's bases name only its own concepts.
            if (!people && !is_concept(c)) continue;
            GroupingRow g;
            g.grouping = grouping;
            g.concept_code = c;
            g.description = std::string("Base ") + grouping;
            if (!put_grouping(g)) return false;
        }
    }
    // The provisions and contributions (PPR) are the standard configuration's file's; the demo
    // names its one worker owed SENA and ICBF in a grouping (an office's own company has them
    // by the month's pay, art. 114-1 ET, nobody to name).
    for (const Parameter& p : kProvisionsParameters) {
        if (!people || !*p.worker_grouping) continue;
        const bool ok = upsert(PPR, PPR.PPRLLAVE, [&] {
            PPR.TIPO = p.kind;
            PPR.CODIGO = p.code;
            PPR.DESCRIPCION = p.description;
            PPR.AGRUPA_SU = p.grouping;
            PPR.PORC_SU = p.percent;
            PPR.COMPROBANTE = p.voucher;
            PPR.CUENTA = "%CCO%";
            PPR.GEN_RSI = p.integral;
            PPR.GEN_TCOT = p.by_type;
            PPR.AGRUPA_TRA = p.worker_grouping;
            PPR.DATO = "S";
            PPR.TIPO_TR = "D";
        });
        if (!ok) return false;
    }
    // Only David Torres earns ten minimum wages: the company pays SENA and ICBF for him
    // alone.
    if (people && !put_grouping_member("E004", "AP10", "S", "Aportes SENA e ICBF")) return false;
    // The integral salary's contributions on its 70 % (Demla:PrvFact_Pres and
    // Demla:AplicFact) are parameters of the standard configuration's file.
    return true;
}

bool make_provisions_demo() {
    return make_provisions_rows(true);
}

}  // namespace demo
