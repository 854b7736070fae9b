// The base-type policy's bases over the whole retirement month: the non-salary payments
// above their share of the month's remuneration, less what earlier settlements paid of it,
// and the rest hours of the month earned in proportion to the hours worked.
#include <cstdint>
#include <string>

#include "common/average.h"
#include "common/daytypes.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

// Each entry point reads its settings into p.TBD, adds the current settlement's lines to the
// payroll totals of a date window and leaves the amount in p.w_vlr. Where a needed setting or
// divisor is unusable it sets p.ERROR to 1 and stops. TPBASE_BNS passes its excess through
// CONTROLAR_RELIQUIDAR_BNS, which can change p.w_vlr and also the concept and type in TBC. The
// window can come from the period dates in GLO, so the period calls must run before those dates
// are read.
std::string num_month_excess(double v) {
    return rt::num_text(v);
}

// Employee, payroll type and class come from the current EMP row, so that row must be loaded
// first. Kind 0 is used for amounts and kind 1 for hours.
double payroll_month_excess(std::string_view grouping, rt::Date from, rt::Date to,
                            std::uint8_t kind) {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from, to,
                    kind);
}

bool reliquidation() {
    return rt::to_number(LQE.INDRELIQ.str()) == 1;
}

// The excess less what earlier settlements of the window paid of it; what was paid above
// the new excess is refunded under the refund concept with the other type.
void CONTROLAR_RELIQUIDAR_BNS(Ldf90& p, rt::Date from, rt::Date to) {
    Grptbc& t = p.TBD;
    t.CPTOPAGOANT = p.setting("Ldf:Agrup_Cpt_Pag", 4);
    if (t.CPTOPAGOANT.blank()) return;
    const double earlier = payroll_month_excess(t.CPTOPAGOANT.str(), from, to, 0);
    if (p.debugging())
        p.debug(" ***CONTROLAR_RELIQUIDAR_BNS Buscar Base No Salarial Anteriores Tbd:CptoPagoAnt " +
                t.CPTOPAGOANT.str() + " " + num_month_excess(earlier));
    // Compared before p.w_vlr changes below, because the refund test of a reliquidation needs the
    // untouched new excess.
    const int excess = earlier > p.w_vlr ? 1 : 0;
    if (earlier <= 0) return;
    if (!reliquidation()) {
        // With 600000 paid earlier, a new excess of 1000000 leaves 400000 to pay, while one of
        // 200000 gives -400000 and takes the refund path.
        p.w_vlr -= earlier;
    } else {
        if (p.debugging())
            p.debug(" 3.1-.ANTES DE o_ValorReliq  BaseNSAnt$  " + num_month_excess(earlier) + " " +
                    num_month_excess(p.w_vlr));
        p.w_vlr = O_VALORRELIQ(earlier, p.w_vlr, t.DEBUG);
        if (p.debugging()) p.debug(" 3.2-.despues DE o_ValorReliq " + num_month_excess(p.w_vlr));
        if (excess == 1) p.w_vlr -= earlier;
        if (p.debugging())
            p.debug(" 3.3-.despues DE NEGAT# " + num_month_excess(excess) + " " +
                    num_month_excess(p.w_vlr));
    }
    // A reliquidation goes by the flag, since p.w_vlr has already been through O_VALORRELIQ;
    // otherwise a negative remainder marks the overpayment.
    const bool refund = reliquidation() ? excess == 1 : p.w_vlr < 0;
    if (!refund) return;
    t.CPTDEV = p.setting("Ldf:CptDev", 4);
    // With no refund concept set, TBC and the sign of p.w_vlr stay as they are.
    if (t.CPTDEV.blank()) return;
    TBC.CONCEPTO = rt::clip(t.CPTDEV.str());
    // Type 1 becomes 2 and anything else becomes 1. Concept and type now mark the refund, so the
    // sign is turned next: -400000 becomes 400000.
    TBC.TIPO = TBC.TIPO.str() == "1" ? "2" : "1";
    p.w_vlr = p.w_vlr * -1.0;
    if (p.debugging())
        p.debug(" FINAL Ldf:CptDev " + t.CPTDEV.str() + " " + num_month_excess(p.w_vlr));
}

}  // namespace

void TPBASE_BNS(Ldf90& p) {
    Grptbc& t = p.TBD;
    // A blank base grouping ends quietly with no error, unlike the blank non-salary grouping
    // below.
    if (t.AGRUP_CPT_AC.blank()) return;
    t.AGRUP_CPT_NS = p.setting("Ldf:Agrup_Cpt_NS", 4);
    t.VLR_1 = p.number_setting("Ldf:Vlr_1");
    if (t.VLR_1 <= 0) t.VLR_1 = 30;
    t.FECHASDIF = p.setting("Ldf:FechasDif", 4);
    if (t.AGRUP_CPT_NS.blank()) {
        p.ERROR = 1;
        return;
    }
    rt::Date F_RETIRO = LQE.F_RETIRO;
    // Stepping back a day can change the month: a retirement date of 1 March moves to the last day
    // of February, and the window becomes February.
    if (rt::upper(rt::clip(VLD.F_RET_INCL.str())) == "S") F_RETIRO = F_RETIRO - 1;
    const double salary_now = p.lines(t.AGRUP_CPT_AC.str());
    const double other_now = p.lines(t.AGRUP_CPT_NS.str());
    // The setting is scaled by 10000, so 4000 stands for 0.4, which is also the share used when it
    // is zero or negative.
    t.PORCNS = p.number_setting("Ldf:PorcNS", 10000);
    if (t.PORCNS <= 0) t.PORCNS = 0.4;
    BUSCAR_PERIODO(p);
    rt::Date from = rt::make_date(rt::month_of(F_RETIRO), 1, rt::year_of(F_RETIRO));
    rt::Date to = rt::make_date(rt::month_of(F_RETIRO), O_LASTDAY(from), rt::year_of(F_RETIRO));
    // The period dates replace the calendar month here, so BUSCAR_PERIODO must already have run.
    if (rt::clip(t.FECHASDIF.str()) == "S") {
        from = GLO.F_I;
        to = GLO.F_F;
    }
    const double salary_before = payroll_month_excess(t.AGRUP_CPT_AC.str(), from, to, 0);
    const double other_before = payroll_month_excess(t.AGRUP_CPT_NS.str(), from, to, 0);
    const double total = salary_now + other_now + salary_before + other_before;
    // With 6000000 of salary and 5000000 of other payments, the total is 11000000, the cap at 0.4
    // is 4400000 and the excess is 600000.
    const double cap = total * t.PORCNS;
    if (p.debugging())
        p.debug(" Base Salarial " + num_month_excess(salary_now) + " " +
                num_month_excess(salary_before) + " Base No Salarial " +
                num_month_excess(other_now) + " " + num_month_excess(other_before) + " Total " +
                num_month_excess(total) + " Tope " + num_month_excess(cap));
    if (cap <= 0) {
        p.ERROR = 1;
        return;
    }
    double BASENSALF = other_now + other_before - cap;
    // A zero excess still goes on to the control, since earlier payments may then have to be
    // refunded.
    if (BASENSALF <= 0) BASENSALF = 0;
    p.w_vlr = BASENSALF;
    CONTROLAR_RELIQUIDAR_BNS(p, from, to);
}

void TPBASE_COM(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.TIPDIAS = p.setting("Ldf:TipDias", 4);
    double factor = O_FACTOR(EMP.JORNADA.str());
    // The order matters: the period is set for the retirement date, then the employee's payroll
    // type and class go into GLO before O_PRDACT, and only then are the start dates read.
    O_PERIODOS(LQE.F_RETIRO, t.DEBUG, 2);
    GLO.TIPO_NOM = EMP.TIPO_NOM.str();
    GLO.CLASE_NOM = EMP.CLASE_NOM.str();
    O_PRDACT();
    const rt::Date F_INILAB = rt::upper(rt::clip(t.TIPDIAS.str())) == "P" ? GLO.F_INICIAL : GLO.F_I;
    const rt::Date F_FINLAB = LQE.F_RETIRO;
    // A day counts once for each listed day type it has.
    t.TIPOSDEDIAS = p.setting("Ldf:TiposdeDias", 12);
    // A blank list leaves this at 0, which ends in the error below. A letter listed twice counts
    // its days twice.
    double business_days = 0;
    for (const char type : rt::clip(t.TIPOSDEDIAS.str())) {
        if (type == ' ') continue;
        for (rt::Date d = F_INILAB; d <= F_FINLAB; d = d + 1) {
            if (rt::clip(O_TOMTIP(d)) == std::string(1, type)) business_days += 1;
        }
    }
    // Both ends count, so the 1st to the 15th is 15 days.
    const double total_days = static_cast<double>(F_FINLAB - F_INILAB + 1);
    const double total_hours = total_days * (TNM.HRS_DIA * factor);
    const double settled = p.lines(t.AGRUP_CPT_AC.str(), true);
    const double accumulated = payroll_month_excess(t.AGRUP_CPT_AC.str(), F_INILAB, F_FINLAB, 1);
    const double worked = accumulated + settled;
    t.FACTORD = p.number_setting("Ldf:Factor", 100);
    if (!(t.FACTORD > 0)) {
        p.ERROR = 1;
        return;
    }
    if (factor <= 0) factor = 1.0;
    const double business_hours = business_days * (t.FACTORD * factor);
    const double rest_hours = total_hours - business_hours;
    if (p.debugging())
        p.debug(" DIAS TOTALES MES " + num_month_excess(total_days) + " DIAS TOTALES HABILES " +
                num_month_excess(business_days) + " Horas Pagadas Final " +
                num_month_excess(worked) + " HRS TOTALES MES " + num_month_excess(total_hours) +
                " HORAS DESCANSO " + num_month_excess(rest_hours));
    // No business day in the window: nothing to prorate, not settled.
    if (business_hours == 0) {
        p.divided(worked * rest_hours, business_hours, "TPBASE_COM horas habiles");
        p.ERROR = 1;
        return;
    }
    // For 30 days of 8 hours (240) and 24 business days at a factor of 8 (192), 48 hours are rest;
    // 96 hours worked then earn 96 * 48 / 192 = 24.
    p.w_Hrs = worked * rest_hours / business_hours;
    p.w_vlr = p.w_Hrs * GLO.W_SALH_ACT;
    if (p.debugging())
        p.debug(" HRS A PAGAR " + num_month_excess(p.w_Hrs) + " Valor a pagar " +
                num_month_excess(p.w_vlr));
}

}  // namespace basetype
