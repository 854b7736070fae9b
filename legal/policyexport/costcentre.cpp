// Keywords of the cost-centre columns: blank or a fixed code on the balance accounts, the
// company digit where a line has no cost centre, fixed codes of one ledger, the cost
// centre's own accounting code and the costing code of its equivalence. A cost centre of
// "." is no cost centre, for this field and the line's later ones.
#include <string>

#include "data/tables/cco.h"
#include "data/tables/mcn.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/engine.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

using policy::account_class;
using policy::account_group;
using policy::account_prefix;
using policy::one_of;

namespace {

std::string cost_centre(const ExportRun& r) {
    return r.RGTR->CCOSTO.clip();
}

}  // namespace

void ExportRun::CCOSTO_CTAM() {
    if (cost_centre(*this) == ".") RGTR->CCOSTO = "";
    PALABRA = RGTR->IND_APLICA.clip() == "2" ? "" : cost_centre(*this);
}

void ExportRun::CCOSTO_99() {
    PALABRA = RGTR->DPTO.clip() == "99" ? "" : cost_centre(*this);
}

void ExportRun::MVTO_CCO() {
    PALABRA = one_of(account_class(*this), {"1", "2"}) ? "" : cost_centre(*this);
}

void ExportRun::CCOSTO_MARVOC() {
    const bool fixed = one_of(account_prefix(*this), {"1365", "1110", "2370", "2505"});
    PALABRA = fixed ? "001" : cost_centre(*this);
}

void ExportRun::CCOSTO_BRONTEL() {
    const std::string type = policy::first(RGTR->TIPOTERCERO.str(), 1);
    PALABRA = type == "1" ? RGTR->GRUPO.clip() : type == "2" ? cost_centre(*this) : "";
}

void ExportRun::CCOSTO_0() {
    PALABRA = cost_centre(*this).empty() ? "0" : cost_centre(*this);
}

void ExportRun::CCOSTOSTR() {
    PALABRA = account_class(*this) == "6" ? cost_centre(*this) : "/";
}

void ExportRun::CCOSTOSAP2() {
    PALABRA = RGTR->PRODUCTO.clip() == "20048" ? "007476000000" : "000000000000";
}

void ExportRun::CCOSTOSAP3() {
    PALABRA = one_of(account_group(*this), {"51", "75", "72", "73"}) ? cost_centre(*this) : "";
}

void ExportRun::CCOSTOJDEDWARDS() {
    if (!cost_centre(*this).empty()) {
        PALABRA = cost_centre(*this);
        return;
    }
    PALABRA = policy::company_digit(RGTR->DIVISION.str());
}

void ExportRun::CCOSTO_CTA() {
    PALABRA.clear();
    if (RGTR->CCO_EQV.clip().empty() || cost_centre(*this).empty()) return;
    rt::OpenedHere cco(CCO);
    CCO.clear();
    CCO.CCOSTO = cost_centre(*this);
    if (!CCO.get(CCO.CCOLLAVE)) CCO.clear();
    if (!CCO.COD_CONTABLE.clip().empty()) PALABRA = CCO.COD_CONTABLE.clip();
}

void ExportRun::CostingCode() {
    TIPOCAMPO = policy::first(RGTR->CCO_EQV.str(), 1);
    const std::string kind = rt::upper(TIPOCAMPO);
    PALABRA = kind == "A" ? "01" : kind == "P" ? "02" : kind == "V" ? "03" : "";
    policy::trace(*this, " CostingCode PALABRA " + PALABRA + " LOC:TIPOCAMPO " + TIPOCAMPO);
}

}  // namespace DEMLA
