// Default values of the policy fields: constants and the alphanumeric keywords, running
// document and voucher numbers, control totals, bank and cheque numbers, the converted
// value at the window's rates and the numeric default.
#include <cmath>
#include <string>

#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/plx.h"
#include "legal/export/expmcn.h"
#include "legal/policyexport/engine.h"
#include "legal/policyexport/keywords.h"
#include "legal/tosk.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace DEMLA {

using policy::first;
using policy::has;
using policy::pic;
using policy::real_text;

// Fills PALABRA for a field marked S as having a default; for any other mark it returns with
// PALABRA untouched. Type A goes through Val_A and VALORES_ALFA, while the other types go to
// VALORES_DOCTO, which writes PALABRA itself.
void ExportRun::Val_Defe() {
    if (rt::clip_view(PLX.DEFECTO) != "S") return;
    if (VISUALIZAR != 0) {
        trace_line(" --Inicia Val_Defe Politica " + PLX.POLITICA.str() + " Plx:Val_A " +
                   PLX.VAL_A.clip() + " Plx:Tipo " + PLX.TIPO.str());
    }
    if (PLX.TIPO.clip() != "A") {
        VALORES_DOCTO();
    } else {
        // Val_A starts as the policy's own text, so whatever VALORES_ALFA leaves alone goes out as
        // a constant.
        Val_A = rt::fit_at_most(PLX.VAL_A.str(), 100);
        if (VISUALIZAR != 0) trace_line(" --Plx:Val_A " + Val_A);
        VALORES_ALFA();
        // Has to follow VALORES_ALFA, which could otherwise fill the blanked value again.
        if (has(*this, "%RevIndInicio%") && INICIO != 0) Val_A.clear();
        // Trimming comes before the cut, so outer blanks do not use up the field's length.
        PALABRA = first(rt::trim(Val_A), PLX.LONGITUD);
    }
    if (VISUALIZAR != 0) {
        trace_line(" FINAL Plx:Val_A " + PLX.VAL_A.clip() + " Palabra " + rt::clip(PALABRA));
    }
}

// Picks a numeric value by keyword, ignoring case, and passes the word on to EvaluarNum. Only
// CONSECUTIVOJD2 returns before that step.
void ExportRun::VALORES_DOCTO() {
    const std::string key = rt::upper(PLX.VAL_A.clip());
    auto n15 = [&](const std::string& text) { return pic(*this, rt::to_number(text), "n_15"); };
    auto n15v = [&](double v) { return pic(*this, v, "n_15"); };
    if (key == "NRODOCTOESP") {
        // The parts are joined as text, not added: 12, 2024, 03 and 1 give 122024031.
        PALABRA = n15(rt::clip(McnDocto) + GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip());
    } else if (key == "CONSECUTIVO") {
        if (VISUALIZAR != 0) trace_line(" Consecutivo a imprimir " + rt::clip(consecutivo));
        PALABRA = n15(rt::clip(consecutivo));
    } else if (key == "CONSECUTIVO2") {
        if (VISUALIZAR != 0) trace_line(" Consecutivo 2 a imprimir " + rt::clip(consecutivo2));
        PALABRA = n15(rt::clip(consecutivo2));
    } else if (key == "NRODOCTOTOPE") {
        PALABRA = n15(rt::clip(nrodoctoT));
    } else if (key == "CONSECUTIVOTOPE") {
        PALABRA = n15v(TOPE);
    } else if (key == "TOTALCONTROL") {
        PALABRA = n15v(TOTAL_CONTROL);
    } else if (key == "TOTALCONTROLB") {
        PALABRA = n15v(TOTAL_CONTROL + RGTR->BASE);
    } else if (key == "TOTALCONTROLNB") {
        // The sign is dropped from the net amount alone, before the base is added: -500 with a
        // base of 200 gives 700.
        PALABRA = n15v(std::fabs(neto) + RGTR->BASE);
    } else if (key == "TOTAL_DB") {
        PALABRA = n15v(TOTAL_DB);
    } else if (key == "TOTAL_CR") {
        PALABRA = n15v(TOTAL_CR);
    } else if (key == "CNS_PROVEE") {
        const std::string fiscal = rt::upper(RGTR->COD_FISCAL.clip());
        if (fiscal == "CONTABILIDAD") {
            PALABRA.clear();
        } else if (fiscal == "PROVEEDOR") {
            // Any other fiscal code leaves the word as it stood before this routine.
            PALABRA = n15v(CnsProveedor);
        }
    } else if (key == "CNS_BCOG") {
        bank_number(false);
    } else if (key == "CNS_CHQ") {
        bank_number(true);
    } else if (key == "DIF_TASA") {
        Val_A.clear();
        PALABRA = "0";
        INI = first(RGTR->COD_CONTABLE.clip(), 1);
        // Accounts starting with 4, 5 or 6 convert at the average rate, the rest at the closing
        // rate; 510506 starts with 5 and takes the average.
        const bool average = policy::one_of(INI, {"4", "5", "6"});
        const double rate = average ? TOSK::MOD.TASA_PROM : TOSK::MOD.TASA_CIERR;
        // Guards the division below; the running total in TOSK::MOD.DIF_TASA also stays unchanged.
        if (rate == 0) {
            // No rate typed: nothing is converted.
            TASA_PROM = 0;
            trace_always(" DIF_TASA tasa 0: cuenta " + RGTR->COD_CONTABLE.clip() + " tasa " +
                         real_text(rate) + ", valor convertido 0");
        } else {
            // This run's TASA_PROM holds the converted amount, not the rate of the same name in
            // TOSK::MOD: 1000000 at 3900 gives 256.41.
            TASA_PROM = rt::round_to(W_VALOR / rate, 0.01);
            // The total sums amounts already rounded to cents, and grows each time this keyword is
            // evaluated.
            TOSK::MOD.DIF_TASA += TASA_PROM;
        }
        PALABRA = real_text(TASA_PROM);
    } else if (key == "CONSECUTIVOJD2") {
        PALABRA = rt::clip(consecutivo) + ",0";
        // The value of the word is the number before its ",0".
        CONSESP = rt::fit_at_most(pic(*this, rt::to_number(rt::clip(consecutivo)), "n_8"), 8);
        // Eight characters at most plus the two of the suffix just fit the ten of FORMATO.
        FORMATO = rt::fit_at_most(CONSESP + ",0", 10);
        PALABRA = FORMATO;
        return;
    } else {
        // Any other text in Val_A, including none, means the policy's fixed number.
        PALABRA = n15v(PLX.VAL_N);
    }
    EvaluarNum();
}

// Gives consecutive lines of one employee the same number and draws a new one when the employee
// changes. Only the last employee is remembered, so lines must come grouped: in the order A, A, B,
// A the final A draws again. Cheques and bank numbers each keep their own employee and number.
void ExportRun::bank_number(bool cheque) {
    Val_A.clear();
    std::string& last_employee = cheque ? EMPLEADO3 : EMPLEADO2;
    std::int32_t& number = cheque ? CNS_CHQ : CNS_BCOG;
    const std::string employee = RGTR->EMPLEADO.str();
    if (employee != last_employee) {
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = employee;
        if (!EMP.get(EMP.EMPLLAVE)) EMP.clear();
        // Numbering is keyed by kind, bank and branch; an employee not found leaves just the
        // prefix. MODULO must be set before NUEVO_CNS, and CNS_SAP is read after it.
        MODULO = std::string(cheque ? "CHQ" : "BCO") + EMP.BANCO_G.clip() + EMP.SUCURSAL_G.clip();
        NUEVO_CNS();
        number = static_cast<std::int32_t>(rt::to_number(CNS_SAP));
        last_employee = employee;
    }
    PALABRA = std::to_string(number);
}

}  // namespace DEMLA
