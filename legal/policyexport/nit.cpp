// NIT-column keywords: the letter that tells an employee from a provider, the employee's
// identity document, the NIT with its check digit, the third party's alternate identifier
// or a fixed code; and the alternate-identifier lookup other keywords call.
#include <string>

#include "common/trace.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "data/tables/pro.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/engine.h"
#include "legal/policyexport/keywords.h"
#include "runtime/text.h"

namespace DEMLA {

using policy::one_of;

using policy::employee_by_code;

namespace {

std::string nit_nit(const ExportRun& r) {
    return r.RGTR->NIT.clip();
}

// The third party of that code; every PRO field blank when there is none.
bool third_party(ExportRun& r, std::string_view code) {
    PRO.clear();
    PRO.IDTERCERO = rt::clip(code);
    // A miss leaves PRO blank, which is why the callers below can ignore the result and read its
    // fields directly.
    if (policy::kept_read(r, PRO, *PRO.PROLLAVE, "PROLLAVE " + PRO.IDTERCERO.str())) return true;
    PRO.clear();
    return false;
}

// "%" + the line's voucher + "%" written in the description.
bool voucher_listed(const ExportRun& r) {
    // The percent signs delimit the voucher: 15 matches %15% but not %115%.
    return policy::has(r, "%" + r.RGTR->COMPROBANTE.clip() + "%");
}

// The line's account written in the description.
bool account_listed(const ExportRun& r) {
    // No delimiters here, unlike the voucher test: account 1105 is also found in a description
    // that holds 110505.
    return r.DESC_UP.find(rt::upper(r.RGTR->COD_CONTABLE.clip())) != std::string::npos;
}

}  // namespace

// The result goes to Val_A, blank for an unknown third party; PALABRA is only traced, so the
// caller decides what to do with it.
void ExportRun::BUSC_PRO() {
    third_party(*this, nit_nit(*this));
    Val_A = PRO.IDALTERNA1.clip();
    if (VISUALIZAR != 0) {
        trace_line(" EN BUSC_PRO PRO:IDALTERNA1 " + Val_A + " PALABRA " + rt::clip(PALABRA) +
                   " RGT:NIT " + nit_nit(*this));
    }
}

// Puts a letter before the NIT by third party type. P and W stay as stored, E becomes W, T becomes
// P, and other types give the bare NIT: type E with NIT 900 gives W900.
void ExportRun::U_Devide01() {
    const std::string stored = RGTR->TIPOTERCERO.clip();
    const std::string type = rt::upper(stored);
    if (type == "P" || type == "W") {
        PALABRA = stored + nit_nit(*this);
    } else if (type == "E") {
        PALABRA = "W" + nit_nit(*this);
    } else if (type == "T") {
        PALABRA = "P" + nit_nit(*this);
    } else {
        PALABRA = nit_nit(*this);
    }
}

void ExportRun::NIT_ALTERNA() {
    BUSC_PRO();
    const std::string alternate = rt::clip(Val_A);
    // Only the field NIT%BLANCO% stays blank without an alternate identifier; the others fall back
    // to the line's NIT.
    if (NOM_UP != "NIT%BLANCO%") {
        PALABRA = !alternate.empty() ? alternate : nit_nit(*this);
    } else {
        PALABRA = alternate;
    }
    // Pads with leading zeros to eight digits, 12345 becoming 00012345. The blank test keeps an
    // empty word from being turned into a number.
    if (NOM_UP == "NIT%0%" && !rt::clip(PALABRA).empty()) {
        PALABRA = policy::pic(*this, rt::to_number(PALABRA), "N08");
    }
}

void ExportRun::ACREEDOR() {
    if (RGTR->IND_APLICA.clip() == "2") {
        third_party(*this, nit_nit(*this));
        PALABRA = PRO.IDALTERNA1.clip();
        if (PALABRA.empty()) PALABRA = RGTR->NIT.str();
    } else {
        PALABRA.clear();
    }
}

// The reverse of ACREEDOR's condition: 2 blanks the word here, and other values give the NIT
// followed by its check digit, or the NIT alone when the third party is missing.
void ExportRun::CLAVE_REF1() {
    if (RGTR->IND_APLICA.clip() == "2") {
        PALABRA.clear();
    } else {
        third_party(*this, nit_nit(*this));
        PALABRA = nit_nit(*this) + PRO.DV.clip();
    }
}

void ExportRun::LicTradNum() {
    PALABRA = employee_by_code(*this, nit_nit(*this)) ? "" : nit_nit(*this);
    // Tested last, so a listed voucher replaces the word whether or not the NIT is an employee's.
    if (voucher_listed(*this)) PALABRA = "P03";
}

void ExportRun::U_DeviDe01() {
    PALABRA = employee_by_code(*this, nit_nit(*this)) ? "N" + nit_nit(*this) : nit_nit(*this);
    if (voucher_listed(*this)) PALABRA = "P03";
}

// P means only that no employee has this code; the third party table is not consulted.
void ExportRun::PREF_NIT() {
    PALABRA = (employee_by_code(*this, nit_nit(*this)) ? "E" : "P") + nit_nit(*this);
}

// For fiscal codes 31 and 21 the word comes from the line's employee, not its NIT: the identity
// document, or the employee code itself when the employee is not found.
void ExportRun::ID_NIT() {
    if (one_of(RGTR->COD_FISCAL.clip(), {"31", "21"})) {
        PALABRA = employee_by_code(*this, RGTR->EMPLEADO.clip()) ? EMP.DOCTO_IDENT.clip()
                                                                 : RGTR->EMPLEADO.clip();
    } else {
        PALABRA = nit_nit(*this);
    }
}

void ExportRun::U_Devide02() {
    PALABRA =
        policy::employee_by_document(*this, nit_nit(*this)) ? "E" + nit_nit(*this) : nit_nit(*this);
}

// The lookup uses IDTERCERO, while the word is still built from the NIT.
void ExportRun::U_DeviDe3() {
    PALABRA =
        employee_by_code(*this, RGTR->IDTERCERO.clip()) ? "EMP" + nit_nit(*this) : nit_nit(*this);
}

void ExportRun::CondNit() {
    // An account that is not listed leaves the word as it was before the routine.
    if (!account_listed(*this)) return;
    PALABRA =
        policy::employee_by_document(*this, nit_nit(*this)) ? "E" + nit_nit(*this) : nit_nit(*this);
}

void ExportRun::CondNit2() {
    // Cleared before the tests, so an unlisted account or a NIT that is no employee's document
    // gives a blank word, where CondNit would keep a value.
    PALABRA.clear();
    if (!account_listed(*this)) return;
    if (policy::employee_by_document(*this, nit_nit(*this))) PALABRA = "E" + nit_nit(*this);
}

void ExportRun::CondNit3() {
    if (!nit_nit(*this).empty()) PALABRA = "P" + nit_nit(*this);
    // Runs after the P form so that E replaces it when the NIT is an employee's document.
    if (policy::employee_by_document(*this, nit_nit(*this))) PALABRA = "E" + nit_nit(*this);
}

void ExportRun::CAMPOSPRO_TIPOID() {
    Val_A.clear();
    third_party(*this, nit_nit(*this));
    // A missing third party has a blank TIPO_ID, so the line's own NIT is used.
    PALABRA = rt::upper(PRO.TIPO_ID.clip()) == "N" ? PRO.NIT.str() : RGTR->NIT.str();
}

}  // namespace DEMLA
