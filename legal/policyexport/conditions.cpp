// Keywords of the base, factor, concept and fiscal-code columns. Most are filters: the
// field carries its value only on lines whose concept (and often account) the field's
// description names, and is blank on every other line. The others give the concept's
// description, the employee's name, a payroll text or a concept variable.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/conceptvars.h"
#include "common/trace.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/alpha.h"
#include "legal/policyexport/engine.h"
#include "legal/policyexport/keywords.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

// The code, upper-cased, written in the field's description (a blank code names nothing).
bool named(const ExportRun& r, std::string_view code) {
    const std::string c = rt::upper(rt::clip(code));
    return !c.empty() && r.DESC_UP.find(c) != std::string::npos;
}

bool concept_named(const ExportRun& r) {
    return named(r, r.RGTR->CONCEPTO.str());
}

bool concept_and_account_named(const ExportRun& r) {
    return concept_named(r) && named(r, r.RGTR->COD_CONTABLE.str());
}

// "%" + the account + "%" in the description.
bool account_marked(const ExportRun& r) {
    return policy::has(r, "%" + r.RGTR->COD_CONTABLE.clip() + "%");
}

// An amount rounded to the whole number, halves away from zero, as plain text cut to the
// part the field takes.
std::string whole(const ExportRun& r, double v) {
    return policy::cut(r, policy::real_text(rt::round_to(v, 1)));
}

double day(const ExportRun& r) {
    return rt::to_number(r.RGTR->DIA.clip());
}

// The concept `code` into CPT's buffer (cleared when it is missing).
void concept_of(std::string_view code) {
    CPT.clear();
    CPT.CONCEPTO = rt::clip(code);
    if (!CPT.get(CPT.CPTLLAVE)) CPT.clear();
}

}  // namespace

void ExportRun::BASE_COND() {
    PALABRA.clear();
    if (concept_named(*this)) PALABRA = whole(*this, RGTR->BASE);
}

void ExportRun::BASE_COND1() {
    PALABRA.clear();
    if (!concept_and_account_named(*this)) return;
    PALABRA = whole(*this, RGTR->BASE);
    // From day 28 on, the base less one, and half the base.
    if (policy::has(*this, "%CONDBASE1%")) {
        PALABRA = day(*this) < 28 ? "1" : whole(*this, RGTR->BASE - 1);
        policy::trace(*this, " FIN CONDBASE1 PALABRA " + PALABRA);
    }
    if (policy::has(*this, "%CONDBASE2%")) {
        PALABRA = day(*this) < 28 ? whole(*this, RGTR->BASE) : whole(*this, RGTR->BASE / 2);
        policy::trace(*this, " FIN CONDBASE2 PALABRA " + PALABRA);
    }
}

void ExportRun::BASE_COND2() {
    PALABRA.clear();
    if (!concept_and_account_named(*this)) return;
    const std::string v = PLX.VAL_A.clip();
    PALABRA = v.empty() ? "RFSE" : v;
}

void ExportRun::FACTOR_COND() {
    PALABRA.clear();
    if (!concept_and_account_named(*this)) return;
    const double factor = RGTR->FACTOR;
    if (PLX.VAL_A.clip() == "/100") {
        PALABRA = policy::pic(*this, factor / 100, "N5.2");
        return;
    }
    // The hundredths cut from the factor's decimal value (1.15 is 1 and 15, never 14).
    const long long whole = rt::to_whole(factor);
    // (A factor beyond any payroll's is shown by its picture's marks alone.)
    const bool representable = whole > -100000000000000LL && whole < 100000000000000LL;
    const long long hundredths = representable ? rt::to_whole(factor * 100) - whole * 100 : 0;
    ENTERO_ = static_cast<std::int32_t>(std::clamp<long long>(whole, INT32_MIN, INT32_MAX));
    DECIMAL_ = static_cast<std::int32_t>(hundredths);
    PALABRA = rt::trim(policy::pic(*this, static_cast<double>(whole), "N2") + "." +
                       policy::pic(*this, static_cast<double>(hundredths), "N02"));
}

void ExportRun::CPT_RFTE() {
    PALABRA.clear();
    if (RGTR->TIPO.clip() == "DB") return;
    const std::string v =
        rt::fit_at_most(VARCPTGEN(RGTR->CONCEPTO.clip(), "No", "No", "Tosk:RfteEXP"), 20);
    PALABRA = rt::upper(rt::clip(v));
}

void ExportRun::DESCRIPCIONCPT() {
    rt::OpenedHere cpt(CPT);
    concept_of(RGTR->CONCEPTO.str());
    PALABRA = CPT.DESCRIPCION.clip();
    if (!policy::has(*this, "%2505050101%")) return;
    if (policy::account(*this) != "2505050101") return;
    // The payroll period and month of the payable salaries account.
    MES_DES = rt::fit_at_most(policy::month_name(rt::upper(RGTR->MES.clip())), 20);
    PALABRA = "NOMINA " + policy::pic(*this, rt::to_number(RGTR->PERIODO_N.clip()), "N_2") +
              " DE " + rt::clip(MES_DES);
}

void ExportRun::CONDI_CTA() {
    rt::OpenedHere cpt(CPT);
    concept_of(RGTR->CONCEPTO.str());
    PALABRA = CPT.DESCRIPCION.clip();
    if (!account_marked(*this)) return;
    EMP.clear();
    EMP.EMPLEADO = RGTR->EMPLEADO.clip();
    if (EMP.get(EMP.EMPLLAVE)) {
        PALABRA = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
    } else {
        EMP.clear();
    }
}

void ExportRun::CONDI_CODFISCAL() {
    rt::OpenedHere cpt(CPT);
    const std::string code = RGTR->COD_FISCAL.clip();
    concept_of(code);
    PALABRA = code + "-" + CPT.DESCRIPCION.clip();
    const std::string short_text = rt::clip(CPT.DES_CORTA.str());
    if (!short_text.empty() && short_text != "Dias" && RGTR->COMPROBANTE.clip() == "SSS") {
        PALABRA = short_text;
    }
    if (policy::has(*this, "%SOLODESC%")) PALABRA = CPT.DESCRIPCION.clip();
    if (account_marked(*this)) PALABRA = CPT.DESCRIPCION.clip();
}

}  // namespace DEMLA
