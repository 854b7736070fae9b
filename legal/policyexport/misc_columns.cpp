// Routines of the loan, month, side and employee columns: the year and remark of the
// line's loan, the month in letters, the side word or sign of the line from its group's
// totals, and the employee code aligned or shortened by the output field's name.
#include <string>

#include "common/trace.h"
#include "data/tables/hip.h"
#include "data/tables/mcn.h"
#include "data/tables/plt.h"
#include "data/tables/plx.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/alpha.h"
#include "legal/policyexport/engine.h"
#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

// The line's loan into HIP's buffer; false when the line has none or HIP lacks it.
bool loan(const ExportRun& r) {
    const std::string number = r.RGTR->N_PRESTAMO.clip();
    if (number.empty()) return false;
    HIP.clear();
    HIP.N_PRESTAMO = number;
    if (HIP.get(HIP.HIPLLAVE)) return true;
    HIP.clear();
    return false;
}

bool digits_only(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

void ExportRun::PRESTAMO_F() {
    rt::OpenedHere hip(HIP);
    // A loan without its date keeps the raw number rather than a year of no date.
    if (loan(*this) && HIP.F_PRESTAMO != rt::Date{}) {
        PALABRA = policy::pic(*this, static_cast<double>(rt::year_of(HIP.F_PRESTAMO)), "N04");
    }
    policy::trace(*this, " PRESTAMO_F HIP:F_PRESTAMO " + rt::format_date(HIP.F_PRESTAMO, "@D6.") +
                             " PALABRA " + PALABRA);
}

void ExportRun::PRESTAMO_S() {
    rt::OpenedHere hip(HIP);
    if (loan(*this)) PALABRA = HIP.OBSERVACION.clip();
}

void ExportRun::MES_LETRA() {
    PALABRA.clear();
    MES_DES = rt::fit_at_most(policy::month_name(rt::upper(RGTR->MES.clip())), 20);
    PALABRA = rt::clip(MES_DES);
}

void ExportRun::EvaluaValor() {
    // The whole description decides, compared and not searched.
    const std::string& d = DESC_UP;
    if (d == "%NETO%" || d == "NETO") {
        neto = tdb - tcr;
        tipocta = rt::fit_at_most(neto > 0 ? PLT.DEBITOS.clip() : PLT.CREDITOS.clip(), 20);
        PALABRA = policy::cut(*this, rt::clip(tipocta));
    } else if (d == "SIGNOTIPO") {
        PALABRA = rt::upper(RGTR->TIPO.clip()) == "CR" ? "-" : "";
    } else if (d == "%SIGNETO%") {
        neto = tdb - tcr;
        PALABRA = neto <= 0 ? "-" : "";
    } else {
        return;
    }
    policy::trace(*this, " EvaluaValor neto$ " + policy::real_text(neto) + " " +
                             policy::real_text(tdb) + " " + policy::real_text(tcr) + " " +
                             PLT.DEBITOS.clip() + " " + PLT.CREDITOS.clip() + " " + tipocta);
    policy::trace(*this, " EvaluaValor plx:descripcion " + rt::clip(PLX.DESCRIPCION.str()) + " " +
                             RGTR->TIPO.clip() + " " + PALABRA);
}

void ExportRun::EvaluarEmp() {
    if (PLX.TIPO.clip() == "N") {
        EvaluarNum();
        return;
    }
    // A third party's number with a hyphen keeps the raw code.
    if (RGTR->NIT.clip().find('-') != std::string::npos) return;
    const std::string code = RGTR->EMPLEADO.clip();
    const long width = PLX.LONGITUD < 0 ? 0 : PLX.LONGITUD;
    // The code as a number without leading zeros; a code that is not a number stays as it
    // is written.
    auto number = [&] {
        if (rt::trim(code).empty()) return std::string();
        if (!digits_only(rt::trim(code))) return rt::trim(code);
        return rt::trim(policy::pic(*this, rt::to_number(code), "N_12"));
    };
    if (NOM_UP == "EMPDER") {
        const std::string n = policy::first(number(), width);
        PALABRA = std::string(static_cast<std::size_t>(width) - rt::char_count(n), ' ') + n;
    } else if (NOM_UP == "EMPIZQ") {
        PALABRA = policy::first(number(), width);
    } else if (NOM_UP == "EMP%9%") {
        PALABRA = rt::char_count(code) < 10 ? code : rt::sub(code, 2, 9);
    }
}

}  // namespace DEMLA
