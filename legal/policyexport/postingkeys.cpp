// Keywords of the type of third party, fiscal code, indicator, division, payment, currency
// and value columns: posting keys that agree with the line's side, posting profiles and
// account types of one ledger, a type of third party kept as a named parameter per type,
// payment-form codes and descriptions, company codes, the currency of the employee's
// salary, and values printed for one type of third party only.
#include <string>
#include <utility>

#include "common/params.h"
#include "common/salary.h"
#include "common/trace.h"
#include "data/tables/dts.h"
#include "data/tables/emp.h"
#include "data/tables/fpf.h"
#include "data/tables/hsl.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/engine.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

using policy::one_of;

namespace {

struct KeyRule {
    const char* key;
    const char* side;
    const char* partner;
};

// The partner key when the line's side is the one the key does not belong on; any other
// key or side keeps the word.
void posting_key(ExportRun& r, std::string_view stored, std::initializer_list<KeyRule> rules) {
    const std::string key = rt::upper(rt::clip(stored));
    const std::string side = r.RGTR->TIPO.clip();
    for (const KeyRule& k : rules) {
        if (key == k.key && side == k.side) {
            r.PALABRA = k.partner;
            return;
        }
    }
}

}  // namespace

namespace policy {

std::string company_digit(std::string_view division) {
    const std::string d = rt::upper(rt::clip(division));
    return one_of(d, {"01", "02", "03", "04", "05"}) ? d.substr(1) : rt::clip(division);
}

}  // namespace policy

void ExportRun::CLAVESAP() {
    posting_key(*this, RGTR->TIPOTERCERO.str(),
                {{"31", "DB", "21"},
                 {"21", "CR", "31"},
                 {"29", "CR", "39"},
                 {"39", "DB", "29"},
                 {"50", "DB", "40"},
                 {"40", "CR", "50"}});
}

void ExportRun::CLAVESAP2() {
    posting_key(*this, RGTR->COD_FISCAL.str(),
                {{"31", "DB", "21"}, {"21", "CR", "31"}, {"50", "DB", "40"}, {"40", "CR", "50"}});
}

void ExportRun::CLAVESAP3() {
    posting_key(*this, RGTR->TIPOTERCERO.str(), {{"50", "DB", "40"}, {"40", "CR", "50"}});
}

void ExportRun::TIPOTERCEROAX() {
    // One parameter per type of third party, created blank the first time the type is met;
    // the key reaches the statements only as a quoted literal.
    const std::string key = "Tosk:TIPOTERCERO" + RGTR->TIPOTERCERO.clip();
    PALABRA = rt::clip(LEERVSV(key, 0, "Tipo Tercero para Exportacion AX", "Alfanumerica", ""));
}

void ExportRun::DESCRIP_DYNAMICS() {
    static const std::pair<const char*, const char*> kinds[] = {
        {"2", "CXP"},   {"3", "CXC"},       {"4", "Banco"},
        {"5", "Otros"}, {"7", "Proveedor"}, {"8", "Proyectos"},
    };
    const std::string indicator = RGTR->IND_APLICA.clip();
    PALABRA = "Contabilidad";
    for (const auto& [code, text] : kinds) {
        if (indicator == code) PALABRA = text;
    }
}

void ExportRun::PERFIL_DYNAMICS() {
    if (RGTR->IND_APLICA.clip() != "7") {
        PALABRA.clear();
        return;
    }
    const std::string letter = policy::first(rt::upper(RGTR->TIPOTERCERO.clip()), 1);
    PALABRA = letter == "O"   ? "OTROSNOMIN"
              : letter == "S" ? "SSOCIALARL"
              : letter == "L" ? "LIBRANZNOM"
                              : "GENERAL";
}

void ExportRun::COD_COMPANIA() {
    rt::OpenedHere dts(DTS);
    DTS.clear();
    DTS.INDICE = "DIVISION";
    DTS.CODIGO = RGTR->DIVISION.clip();
    if (!DTS.get(DTS.DTSLLAVE)) DTS.clear();
    PALABRA = DTS.SUBGRUPO_CONTABLE.clip();
}

void ExportRun::COMPANIA2() {
    PALABRA = policy::company_digit(RGTR->DIVISION.str());
}

void ExportRun::FORMA_PAGOAX() {
    // Compared as written: a transfer is "T", never "t".
    PALABRA = RGTR->FORMAPAGO.clip() == "T" ? "255" : "01";
}

void ExportRun::FORMA_PAGOAX2() {
    if (RGTR->IND_APLICA.clip() != "7") {
        PALABRA.clear();
        return;
    }
    if (!policy::employee_by_document(*this, RGTR->NIT.clip())) {
        PALABRA = "Transferen";
        return;
    }
    rt::OpenedHere fpf(FPF);
    FPF.clear();
    FPF.FORMAPAGO = RGTR->FORMAPAGO.clip();
    if (!FPF.get(FPF.FPFLLAVE)) FPF.clear();
    PALABRA = FPF.DESCRIPCION.clip();
}

void ExportRun::MONEDA_HSL() {
    const std::string country = rt::clip(S("Tosk:MonedaPais"));
    const std::string off = rt::upper(country);
    if (off.empty() || off == "N") return;
    if (!RGTR->MONEDA.clip().empty()) return;
    // The currency of the salary in force, when it is agreed in another currency.
    bool other = true;
    EMP.clear();
    EMP.EMPLEADO = RGTR->EMPLEADO.clip();
    if (!EMP.get(EMP.EMPLLAVE)) {
        EMP.clear();
        other = false;
    }
    rt::OpenedHere hsl(HSL);
    HSL.clear();
    if (O_CNSHSL() != 0) {
        HSL.clear();
        other = false;
    }
    if (HSL.MONEDA.clip().empty() || HSL.OTRAMND == 0) other = false;
    PALABRA = other ? HSL.MONEDA.clip() : country;
    policy::trace(*this, " MONEDA_HSL PALABRA " + PALABRA + " HSL:MONEDA " + HSL.MONEDA.clip() +
                             " HSL:OTRAMND " + std::to_string(HSL.OTRAMND));
}

void ExportRun::TIPO_TERCEROEXC0() {
    if (RGTR->TIPOTERCERO.clip() != "EXC0") PALABRA.clear();
}

void ExportRun::TIPO_TERCEROEXC02() {
    PALABRA = RGTR->TIPOTERCERO.clip() == "EXC0" ? "0" : "";
}

}  // namespace DEMLA
