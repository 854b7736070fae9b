// The benefit plans of the final settlement: the employee's set of fixed concepts (the
// flexible salary's own, or the last one of the employee), the concept's benefit as a
// value given (whole or shared among the month's periods) or calculated from the flexible
// salary (the difference between the monthly salary and its salary part, each within a
// cap in minimum wages), less the absence days, prorated by the hours settled, or the
// equality factor's amount instead; a negative result as a refund under another concept.
#include <algorithm>
#include <string>

#include "common/absences.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empb.h"
#include "data/tables/empc.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace benefit_plans {

namespace {

std::string up(std::string_view text) {
    return rt::upper(rt::clip(text));
}
std::string setting(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
double number(std::string_view name) {
    return settlement::variable_number(name);
}

// The concept's settings, one field per concept variable (blank or 0 until read).
struct Settings {
    std::uint8_t DEBUG = 0;
    rt::String<4> NPAG;
    rt::CString<5> CPTGRABADO;
    rt::String<4> AGRUP_CPT_BH;
    rt::CString<5> FACT_PRES, REVISAMES;
    rt::String<1> TIPAU;
    rt::String<4> AGRUP_CPT_AU;
    rt::CString<5> TPPORC;
    double PORCSS = 0;
    rt::CString<21> SALARIOSTOPE;
    double NSALTOPE = 0;
    rt::CString<5> TPVLREMPC;
    rt::String<4> TPVLRFIJO, APLICFACTIGU;
    double FACT = 0;
    rt::String<4> TOPEHRS, CPTO_DEV, TIPCPTO_DEV, TIPCPTOBENFE;
    rt::String<20> CPTPLANTILLA;
    rt::String<5> RESTAPE;
};

// One object serves one call. The benefit is built up in GLO.W_VLR_LIQ by PLANTILABENEF, possibly
// replaced by FACTORIGUALDAD, then moved to W_VALOR, where RELIQUIDAR handles a negative result
// and run records it.
struct Ldf95 {
    Settings TBD;
    double W_VALOR = 0, W_BAS_LIQ = 0;
    std::int32_t MANUAL = 0;
    rt::String<4> CONCEPTO_O;
    std::string HSLCNMED;
    double W_SALH_ACT = 0, SALARIOMES = 0, SALARIOMES70 = 0, SALARIO = 0, TIEMPO = 0;
    rt::Date FINICIAL, FFINAL;
    std::string FILTRADO;
    // whrsAus changes unit: REVISAR_APE leaves days in it, which BENEFICIOCALCULADO subtracts as
    // they are and PROPORCION first turns into hours.
    double w_Base_H = 0, whrsAus = 0, Diast = 0, SlrTope = 0, VlrTop = 0, Variable2 = 0,
           Variable3 = 0, Porctje = 0, Vlrlq = 0, Valordia = 0;
    std::int32_t Npermes = 0;
    bool calculated = false;  // the benefit is worked out from the flexible salary

    bool debugging() const { return TBD.DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }
    std::string code() const { return TBC.CONCEPTO.clip(); }
    // A zero divisor yields 0 and a trace line even with debugging off, so the amount that depends
    // on it becomes 0 instead of infinite.
    double ratio(double dividend, double divisor, std::string_view what) const {
        if (divisor != 0) return dividend / divisor;
        trace_line("LDF95 division por cero (" + std::string(what) + ") Empleado " +
                   EMP.EMPLEADO.clip() + " Concepto " + code());
        return 0;
    }
    // Whether the absences come off as hours in the proration (an hours grouping is set)
    // rather than as days of a calculated benefit: they come off once.
    bool absences_in_hours() const { return !rt::clip(setting("Ldf:Agrup_Cpt_BH", 4)).empty(); }

    void run() {
        // Saved because RELIQUIDAR may put the refund's concept in TBC; run puts this one back
        // after recording, whether or not a line was written.
        CONCEPTO_O = TBC.CONCEPTO.str();
        TBD.DEBUG = settlement::debug_on() ? 1 : 0;
        TBD.TIPAU = setting("Ldf:TipAu", 1);
        TBD.AGRUP_CPT_AU = setting("Ldf:Agrup_Cpt_AU", 4);
        TBD.RESTAPE = setting("Ldf:RestAPE", 5);
        W_BAS_LIQ = 0;
        W_VALOR = LQD.VALOR;
        LIQUIDA();
        if (MANUAL != 1) {
            if (W_VALOR > 0) GRABARLQD(TBC.CONCEPTO.str(), 0, 0, W_VALOR, W_BAS_LIQ);
            TBC.CONCEPTO = CONCEPTO_O.str();
        }
    }

    void LIQUIDA() {
        MANUAL = 0;
        TBD.NPAG = setting("Ldf:Npag", 4);
        // Compared without upper-casing, unlike the settings that go through up(), so a lower-case
        // "s" does not stop the settlement.
        if (TBD.NPAG.clip() == "S") return;
        // A value or a manual mark already on the line is respected: MANUAL makes run skip both
        // the recording and the restoring of the concept, which has not been changed at this
        // point.
        if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
            MANUAL = 1;
            return;
        }
        W_SALH_ACT = GLO.W_SALH_ACT;
        PLANTILABENEF();
        // Runs even when PLANTILABENEF found no set or no row, so the equality factor can produce
        // an amount by itself. W_VALOR has to be taken after both.
        FACTORIGUALDAD();
        W_VALOR = GLO.W_VLR_LIQ;
        if (debugging()) debug(" LDF95 Concepto " + code() + " valor " + rt::num_text(W_VALOR));
        RELIQUIDAR();
    }

    void PLANTILABENEF() {
        GLO.W_VLR_LIQ = 0;
        // Type "F" uses the set named by the flexible salary, "N" has no benefit and leaves 0, and
        // the remaining types take the employee's last set.
        const std::string type = up(GLO.HSLTPSALARIO.str());
        if (type == "F") {
            HSLCNMED = GLO.HSLCNMED.clip();
        } else if (type == "N") {
            return;
        } else if (!BUSCARPLANTILLA()) {
            return;
        }
        TBD.CPTPLANTILLA = code();
        TBD.TIPCPTOBENFE = setting("Ldf:TipCptoBenfe", 4);
        // Normally the row is searched under the concept's own code; "I" lets Ldf:CptPlantilla
        // name another one, if it is not blank.
        if (up(TBD.TIPCPTOBENFE.str()) == "I") {
            const std::string named = rt::clip(setting("Ldf:CptPlantilla", 20));
            if (!named.empty()) TBD.CPTPLANTILLA = named;
        }
        TBD.CPTGRABADO = setting("Ldf:Grabado", 5);
        if (TBD.CPTGRABADO.blank()) TBD.CPTGRABADO = code();
        rt::OpenedHere empc(EMPC);
        EMPC.clear();
        EMPC.EMPLEADO = EMP.EMPLEADO.str();
        EMPC.CNSEMPB = HSLCNMED;
        EMPC.CONCEPTO = TBD.CPTPLANTILLA.clip();
        if (debugging())
            debug(" PlantilaBenef conjunto " + HSLCNMED + " concepto " + TBD.CPTPLANTILLA.clip() +
                  " Ldf:Grabado " + TBD.CPTGRABADO.clip());
        if (!EMPC.get(EMPC.EMPCLLAVE)) {
            if (debugging()) debug(" EMPC NO UBICADO");
            return;
        }
        // Needed before the branch below, because BENEFICIOCALCULADO reads the two monthly amounts
        // this call sets.
        SALARIOINTEGRAL();
        calculated = rt::to_number(EMPC.CALCULADO.str()) == 1;
        if (calculated) {
            BENEFICIOCALCULADO();
        } else {
            BENEFICIOINDICADO();
        }
        // Works on GLO.W_VLR_LIQ, so it must follow whichever branch filled it.
        PROPORCION();
    }

    // The last set of the employee; false when the run stopped on a refused statement.
    bool BUSCARPLANTILLA() {
        HSLCNMED.clear();
        // The ascending order is what makes the last row read the latest set; each row overwrites
        // HSLCNMED. An employee without rows leaves it blank and the method still returns true.
        FILTRADO = "SELECT * FROM EMPB WHERE  EMPB.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                   " ORDER BY EMPB.CNSEMPB";
        rt::OpenedHere empb(EMPB);
        if (!EMPB.send_sql(FILTRADO)) {
            rt::stop(rt::error_text() + " " + rt::num_text(rt::error_code()) + " EMPB " +
                     rt::driver_message());
            return false;
        }
        while (EMPB.next()) HSLCNMED = EMPB.CNSEMPB.clip();
        return true;
    }

    void SALARIOINTEGRAL() {
        SALARIOMES = W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
        // The salary part of the month, at the percentage in GLO.HSLPORCDESAL: 2,400,000 at 70
        // gives 1,680,000.
        SALARIOMES70 = SALARIOMES * GLO.HSLPORCDESAL / 100;
        TBD.FACT_PRES = setting("Ldf:FACT_PRES", 5);
        const std::string how = up(TBD.FACT_PRES.str());
        if (EMP.REL_LABORAL.clip() != VSY.REL_SALIN.clip() || (how != "S" && how != "D")) return;
        const double factor = EMP.FACT_PREST > 0 ? EMP.FACT_PREST : VSY.PORC_SAL_INT;
        if (!(factor > 0)) return;
        SALARIOMES = how == "S" ? (1 - factor / 100) * SALARIOMES : SALARIOMES / (factor / 100 + 1);
        // Worked out again because the monthly salary has just been reduced; otherwise the
        // difference between both would mix two bases.
        SALARIOMES70 = SALARIOMES * GLO.HSLPORCDESAL / 100;
    }

    void BENEFICIOINDICADO() {
        if (!(EMPC.VALOR > 0)) return;
        TBD.TPVLREMPC = setting("TpVlrEMPC", 5);
        if (up(TBD.TPVLREMPC.str()) == "P") {
            PORCENTAJE();
        } else {
            VALORFIJO();
        }
    }

    // A benefit given as a percentage yields no value.
    void PORCENTAJE() {}

    // The set's value whole, or shared over the periods of the month with "TpVlrFijo" "M".
    void VALORFIJO() {
        TBD.TPVLRFIJO = setting("TpVlrFijo", 4);
        if (up(TBD.TPVLRFIJO.str()) == "M") {
            FIJOMES();
        } else {
            GLO.W_VLR_LIQ += EMPC.VALOR;
        }
    }

    void FIJOMES() {
        // The month's days over the days of a pay period: 30 / 15 = 2, so a value of 100,000 pays
        // 50,000. The minimum of 1 keeps the division below valid when the ratio comes out as 0.
        Npermes = std::max<std::int32_t>(
            1, settlement::to_long(ratio(static_cast<double>(GLO.F_F - GLO.F_I + 1), TNM.DIAS_P,
                                         "dias del periodo")));
        GLO.W_VLR_LIQ += EMPC.VALOR / Npermes;
    }

    void BENEFICIOCALCULADO() {
        if (up(GLO.HSLTPSALARIO.str()) != "F") return;
        Diast = TNM.DIAS_P;
        VERPORCENTJE();
        const bool capped = TOPE_SALARIOS();
        SlrTope = SALARIOMES;
        // The same cap limits the full salary and its salary part separately. With 2,400,000 and
        // 1,680,000 the difference is 720,000; a cap of 2,000,000 reduces it to 320,000, and one
        // below both amounts brings it to 0.
        if (capped && VlrTop < SlrTope) SlrTope = VlrTop;
        Variable2 = SlrTope;
        SlrTope = SALARIOMES70;
        if (capped && VlrTop < SlrTope) SlrTope = VlrTop;
        Variable3 = SlrTope;
        Vlrlq = (Variable2 - Variable3) * Porctje;
        Valordia = ratio(Vlrlq, Diast, "dias del periodo");
        whrsAus = 0;
        // Days come off here only if PROPORCION will not take them off as hours; doing both would
        // discount the same absence twice.
        if (!absences_in_hours()) REVISAR_APE();
        Diast -= whrsAus;
        // Pays by the day: 720,000 over 30 days is 24,000, and with 3 days of absence 27 days give
        // 648,000.
        GLO.W_VLR_LIQ = Valordia * Diast;
        if (debugging())
            debug(" BeneficioCalculado salario " + rt::num_text(Variable2) + " parte salarial " +
                  rt::num_text(Variable3) + " porcentaje " + rt::num_text(Porctje) + " dias " +
                  rt::num_text(Diast) + " valor " + rt::num_text(GLO.W_VLR_LIQ));
    }

    // The share of the difference paid: the whole unless "TpPorc" "V" sets a percentage.
    void VERPORCENTJE() {
        Porctje = 1;
        TBD.TPPORC = setting("TpPorc", 5);
        if (up(TBD.TPPORC.str()) == "V") {
            // Given as a percentage and used as a fraction: 50 becomes 0.5.
            TBD.PORCSS = number("PorcSS") / 100;
            Porctje = TBD.PORCSS;
        }
    }

    // The cap in minimum wages; false when none is configured (no limit).
    bool TOPE_SALARIOS() {
        VlrTop = 0;
        TBD.SALARIOSTOPE = setting("Ldf:SalariosTope", 21);
        if (TBD.SALARIOSTOPE.blank()) return false;
        TBD.NSALTOPE = number("Ldf:NSalTope");
        // A missing or non-positive count means one minimum wage.
        if (!(TBD.NSALTOPE > 0)) TBD.NSALTOPE = 1;
        const std::string kind = up(TBD.SALARIOSTOPE.str());
        if (kind == "CONVENCIONAL") VlrTop = VSY.SAL_MIN_CONV * TBD.NSALTOPE;
        if (kind == "LEGAL") VlrTop = VSY.SAL_MIN_LEGA * TBD.NSALTOPE;
        if (kind == "EMPRESA") VlrTop = VSY.SAL_MIN_EMPR * TBD.NSALTOPE;
        return true;
    }

    void REVISAR_APE() {
        whrsAus = 0;
        // The absences are opt-in: unless Ldf:RestAPE is "S" the result stays 0 and both callers
        // subtract nothing.
        if (up(TBD.RESTAPE.str()) != "S") return;
        VERFECHAS();
        whrsAus = O_REVAPE(TBD.TIPAU.str(), FINICIAL, FFINAL, TBD.AGRUP_CPT_AU.str(), TBD.DEBUG);
        if (debugging())
            debug(" RevisarApe " + rt::format_date(FINICIAL, "@D6.") + " a " +
                  rt::format_date(FFINAL, "@D6.") + " dias " + rt::num_text(whrsAus));
    }

    void VERFECHAS() {
        TBD.REVISAMES = setting("Ldf:Revisames", 5);
        if (up(TBD.REVISAMES.str()) == "M") {
            FINICIAL = GLO.F_I;
            FFINAL = GLO.F_F;
        } else {
            FINICIAL = GLO.F_INICIAL;
            FFINAL = GLO.F_FINAL;
        }
        // Missing dates are filled in sequence, as the end is derived from the start. For a
        // retirement on 18 May with both dates blank the range becomes 1 to 31 May, and the last
        // step cuts it to 18 May.
        if (!(FINICIAL > rt::Date{}))
            FINICIAL = rt::make_date(rt::month_of(LQE.F_RETIRO), 1, rt::year_of(LQE.F_RETIRO));
        if (!(FFINAL > rt::Date{}))
            FFINAL =
                rt::make_date(rt::month_of(FINICIAL), O_LASTDAY(FINICIAL), rt::year_of(FINICIAL));
        if (FFINAL > LQE.F_RETIRO) FFINAL = LQE.F_RETIRO;
    }

    void PROPORCION() {
        TBD.AGRUP_CPT_BH = setting("Ldf:Agrup_Cpt_BH", 4);
        TBD.TOPEHRS = setting("Ldf:TopeHrs", 4);
        // Without an hours grouping the value is left as it came, so a benefit given as a value
        // then has no absence discount.
        if (TBD.AGRUP_CPT_BH.blank()) return;
        TIEMPO = TNM.DIAS_P * TNM.HRS_DIA;
        BASELQD(TBC.CONCEPTO.str(), TBD.AGRUP_CPT_BH.str());
        w_Base_H = ZELOT::MOD.LDV.HRSLQD;
        REVISAR_APE();
        // Days to hours, to match the base: 96 hours settled less 1 day of 8 leave 88, and over a
        // period of 15 days at 8 hours the value is multiplied by 88 / 120.
        whrsAus *= TNM.HRS_DIA;
        w_Base_H -= whrsAus;
        // Without this setting, hours above the period's raise the benefit beyond its full value.
        if (TBD.TOPEHRS.clip() == "S" && w_Base_H > TIEMPO) w_Base_H = TIEMPO;
        if (TIEMPO != w_Base_H)
            GLO.W_VLR_LIQ = GLO.W_VLR_LIQ * ratio(w_Base_H, TIEMPO, "horas del periodo");
        if (debugging())
            debug(" Proporcion horas " + rt::num_text(w_Base_H) + " de " + rt::num_text(TIEMPO) +
                  " valor " + rt::num_text(GLO.W_VLR_LIQ));
    }

    void FACTORIGUALDAD() {
        TBD.APLICFACTIGU = setting("Ldf:AplicFactIgu", 4);
        const std::string how = TBD.APLICFACTIGU.clip();
        // Any other setting keeps the benefit already worked out. From here on GLO.W_VLR_LIQ is
        // assigned, not added to, so the earlier amount is dropped.
        if (how != "S" && how != "P" && how != "M") return;
        // The setting carries eight implied decimals: 25,000,000 stands for 0.25. Zero or less
        // counts as a factor of 1.
        TBD.FACT = number("Ldf:Factor") / 100000000;
        if (!(TBD.FACT > 0)) TBD.FACT = 1;
        const double p = GLO.HSLPORCDESAL;
        if (how == "P" || how == "M") {
            SALARIO = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
            if (p > 0) {
                // Rebuilds the full salary and then keeps only the non-salary share: 1,680,000
                // with p at 30 becomes 2,400,000, of which 720,000 remains. At p = 100 the divisor
                // is zero and the result 0.
                SALARIO = ratio(SALARIO, 1 - p / 100, "parte no salarial");
                SALARIO = p / 100 * SALARIO;
            }
            // "P" pays the period's days over a year of 360, so 720,000 for 15 days gives 30,000;
            // "M" applies the factor to the month's amount.
            GLO.W_VLR_LIQ = how == "P" ? SALARIO * TNM.DIAS_P / 360 : SALARIO * TBD.FACT;
        } else {
            SALARIO = TNM.DIAS_P * TNM.HRS_DIA * GLO.W_SALH_ACT;
            // Unlike the other two modes, this one starts from the period's hours and keeps the
            // whole rebuilt salary, not just the non-salary share.
            if (p > 0) SALARIO = ratio(SALARIO, 1 - p / 100, "parte no salarial");
            GLO.W_VLR_LIQ = SALARIO * TBD.FACT;
        }
        if (debugging())
            debug(" FactorIgualdad " + how + " salario " + rt::num_text(SALARIO) + " valor " +
                  rt::num_text(GLO.W_VLR_LIQ));
        // Prorates the newly assigned amount. The proration made in PLANTILABENEF went with the
        // value that was replaced, so the hours are not applied twice.
        PROPORCION();
    }

    void RELIQUIDAR() {
        if (!(W_VALOR < 0)) return;
        TBD.CPTO_DEV = setting("Ldf:Cpto_Dev", 4);
        TBD.TIPCPTO_DEV = setting("Ldf:TipCpto_Dev", 4);
        // Without a refund concept the value stays negative and run records nothing.
        if (TBD.CPTO_DEV.blank()) return;
        // The default type is the opposite of the concept's own: "1" becomes "2", and anything
        // else becomes "1".
        if (TBD.TIPCPTO_DEV.blank()) TBD.TIPCPTO_DEV = TBC.TIPO.clip() == "1" ? "2" : "1";
        // Made positive because run records only values above 0; the type and concept set below
        // mark it as a refund.
        W_VALOR = -W_VALOR;
        // The type stays the refund's after the call; the code comes back.
        TBC.TIPO = rt::sub(TBD.TIPCPTO_DEV.str(), 1, 1);
        TBC.CONCEPTO = TBD.CPTO_DEV.clip();
    }
};

}  // namespace

}  // namespace benefit_plans

void LDF95() {
    benefit_plans::Ldf95 policy;
    policy.run();
}
