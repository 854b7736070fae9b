// The social-security quotas on a daily contribution base in units of measure and update:
// the month's salary or the sum of up to three bags of pay, over the days of the month,
// times the integration factor of the seniority table, gives the daily base; on it the
// sickness and maternity quotas (in kind above a number of units, medical expenses of
// pensioners, cash benefits), disability and life, and severance and old age are charged
// for the days less the days of absence, net of what the month already paid.
#include <algorithm>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/movement.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/seniority.h"
#include "common/trace.h"
#include "common/workdays.h"
#include "data/context/average.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tag.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace {

using policy::read_param;

// A rate held in thousandths of a percent ("1125" is 1.125 %); 0 or less takes the default.
double rate(std::string_view key, double fallback) {
    // The quotas divide the result by 100 once more, so a stored 1125 gives 1.125 here and charges
    // 0.01125 of the base. A stored 0 does not switch a quota off, because it takes the default
    // like a negative value.
    const double v = policy::number(key) / 1000;
    return v > 0 ? v : fallback;
}

// One object serves one call. The steps hand their results on through the fields and not as return
// values, so their order in LIQUIDAR matters: monthly amount, factor, daily base, absences, and
// only then the three quotas.
struct Lq67m {
    struct {
        std::uint8_t DEBUG = 0;
        rt::String<1> NPAG;
        std::uint8_t N_CON_PER = 0;
        rt::String<4> MANEJCONPER;
        rt::String<4> TIPO_CALC;
        rt::String<4> AGRUP_BOLSAA, AGRUP_BOLSAB, AGRUP_BOLSAC, AGRUP_VALORPAG;
        double PORCENTEXCESO = 0;
        double DIAS_ANTG = 0;
        rt::String<4> TABLAANTG;
        rt::String<12> DIASLAB;
        std::int32_t NROUMAS = 0;
        double VLRUVT = 0;
    } TBC_;
    double SALARIOMES = 0;
    bool month_end = false;
    double paid = 0, type_days = 0, month_days = 0;
    double bag[3] = {0, 0, 0}, bag_earlier[3] = {0, 0, 0};
    double monthly = 0, threshold = 0, factor = 0, divisor = 0, daily_base = 0;
    double period_days = 0, net_days = 0, absence_days = 0;
    double sickness = 0, disability = 0, old_age = 0;

    bool debugging() const { return TBC_.DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }
    static std::string concept_code() { return GLO.TAB_C.buffer.CONCEPTO.str(); }

    // The results are cleared first because LIQUIDAR has several early returns, and an amount left
    // by an earlier concept would otherwise be posted as this one's. A nonzero answer from
    // take_reported_values skips the computation.
    void run() {
        GLO.W_HRS_LIQ = 0;
        GLO.W_VLR_LIQ = 0;
        GLO.MLQBASE = 0;
        read_param(TBC_.DEBUG, "Debug");
        if (debugging())
            debug(" Inicio Liquidacion del Concepto " + concept_code() + " Politica LQ67M");
        if (policy::take_reported_values() == 0) LIQUIDAR();
        if (GLO.W_VLR_LIQ > 0) policy::post_result();
    }

    void LIQUIDAR() {
        read_param(TBC_.NPAG, "Npag");
        if (TBC_.NPAG.str() == "S") {
            if (debugging()) debug(" Concepto no Liquidado  por " + TBC_.NPAG.clip());
            return;
        }
        read_param(TBC_.N_CON_PER, "N_Con_Per");
        read_param(TBC_.MANEJCONPER, "ManejConPer");
        // The period condition counts only when ManejConPer is "S"; with any other value the
        // concept is computed whatever N_Con_Per holds.
        if (policy::up(TBC_.MANEJCONPER) == "S" && !O_CONPER(TBC_.N_CON_PER)) {
            if (debugging())
                debug("No Liquidado por Condicionador " + rt::num_text(TBC_.N_CON_PER));
            return;
        }
        SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
        // True when the period ends on the last day of the F_I to F_F range, or when that range
        // began before the period. With a range of 1 to 30, the period 16 to 30 gives true and the
        // period 1 to 15 gives false. Only then does the bag calculation add the earlier amounts.
        month_end = GLO.F_F == GLO.F_FINAL || GLO.F_I < GLO.F_INICIAL;
        paid = 0;
        type_days = TNM.DIAS_P;
        // Both forms are kept: the benefit in kind is charged on type_days as it stands, the other
        // quotas on the whole days. A DIAS_P of 30.4 gives 30.4 and 30.
        month_days = rt::truncate(type_days);
        if (debugging())
            debug(" TNM:DIAS_P " + rt::num_text(type_days) + " TNM:HORS_POR_MES " +
                  rt::num_text(TNM.HORS_POR_MES) + " TNM:HRS_DIA " + rt::num_text(TNM.HRS_DIA));
        read_param(TBC_.TIPO_CALC, "Tipo_Calc");
        CALCULO_BASE_DE_COTIZACION();
        if (monthly <= 0) {
            // Written with trace_line and not debug, so the reason appears even when Debug is 0.
            trace_line(
                "No Liquidado por VALOR DE LA BOLSA DE COTIZACION MENOR QUE CERO "
                "VlrBolsaCotizacion$ " +
                rt::num_text(monthly));
            return;
        }
        CALCULO_FACTOINTEGRACION();
        if (factor <= 0) {
            trace_line(
                "No Liquidado por VALOR FactorIntegracion$ MENOR QUE CERO FactorIntegracion$ " +
                rt::num_text(factor));
            return;
        }
        // Hours of the month over hours of the day give the days of the divisor: 240 / 8 = 30. A
        // monthly amount of 9000 with a factor of 1.05 then makes a daily base of 9000 / 30 * 1.05
        // = 315.
        divisor = policy::quotient(TNM.HORS_POR_MES, TNM.HRS_DIA, "LQ67M");
        daily_base = policy::quotient(monthly, divisor, "LQ67M") * factor;
        if (debugging())
            debug(" BaseCotizacionDiaria$ " + rt::num_text(daily_base) + " VlrBolsaCotizacion$ " +
                  rt::num_text(monthly) + " DiasDivisor$ " + rt::num_text(divisor) +
                  " FactorIntegracion$ " + rt::num_text(factor));
        // Must come before the three quotas, since each of them takes absence_days off its days.
        CALCULO_AUSENCIAS();
        CALCULO_ENFERMEDAD_MATERNIDAD();
        CALCULO_INVALIDEZ_VIDA();
        CALCULO_CESANTIA_VEJEZ();
        GLO.W_VLR_LIQ = sickness + disability + old_age;
        if (debugging())
            debug(" Total$ " + rt::num_text(GLO.W_VLR_LIQ) + " ValorPagado$ " + rt::num_text(paid));
        // The amount paid is nonzero only for calculation type "B" at month end with
        // Agrup_ValorPag filled. A total of 900 with 400 paid leaves 500; if 900 or more was paid,
        // the result is not positive and run posts nothing.
        if (paid != 0) GLO.W_VLR_LIQ -= paid;
    }

    void CALCULO_BASE_DE_COTIZACION() {
        std::fill(std::begin(bag_earlier), std::end(bag_earlier), 0.0);
        // Only "B" takes the bags. Any other value, blank included, takes the month's salary, and
        // then nothing is deducted as already paid.
        if (policy::up(TBC_.TIPO_CALC) == "B")
            CALC_POR_BOLSA();
        else
            monthly = SALARIOMES;
        if (debugging()) debug(" VlrBolsaCotizacion$ " + rt::num_text(monthly));
    }

    double earlier(const rt::String<4>& grouping) const {
        return O_SALPRO(grouping.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                        EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
    }

    // Bag A whole, and bags B and C each when it reaches a share of bag A.
    void CALC_POR_BOLSA() {
        read_param(TBC_.AGRUP_BOLSAA, "Agrup_BolsaA");
        read_param(TBC_.AGRUP_BOLSAB, "Agrup_BolsaB");
        read_param(TBC_.AGRUP_BOLSAC, "Agrup_BolsaC");
        // The index ties each grouping to its bag and bag_earlier. Index 0 is bag A, against which
        // the other two are measured.
        const rt::String<4>* groupings[3] = {&TBC_.AGRUP_BOLSAA, &TBC_.AGRUP_BOLSAB,
                                             &TBC_.AGRUP_BOLSAC};
        for (int i = 0; i < 3; ++i)
            bag[i] = O_BASELQ(groupings[i]->clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        read_param(TBC_.AGRUP_VALORPAG, "Agrup_ValorPag");
        if (month_end) {
            for (int i = 0; i < 3; ++i) bag_earlier[i] = earlier(*groupings[i]);
            if (!TBC_.AGRUP_VALORPAG.blank()) paid = earlier(TBC_.AGRUP_VALORPAG);
        }
        for (int i = 0; i < 3; ++i) {
            if (debugging())
                debug(" Bolsa " + groupings[i]->clip() + " Periodo " + rt::num_text(bag[i]) +
                      " Anterior " + rt::num_text(bag_earlier[i]) + " del " + trace_date(GLO.F_I) +
                      " al " + trace_date(GLO.F_F));
            bag[i] += bag_earlier[i];
        }
        TBC_.PORCENTEXCESO = rate("PorcentExceso", 10);
        monthly = bag[0];
        // Taken after the earlier amounts were added, so the share is measured on the full bag A.
        // With A at 1000 and 10 percent the threshold is 100: a bag B of 100 enters whole, and a
        // bag C of 99 is left out entirely.
        threshold = bag[0] * TBC_.PORCENTEXCESO / 100;
        if (bag[1] >= threshold) monthly += bag[1];
        if (bag[2] >= threshold) monthly += bag[2];
        if (debugging()) debug(" Exceso$ " + rt::num_text(threshold));
    }

    void CALCULO_FACTOINTEGRACION() {
        // Zero means no factor was found, either for want of a seniority class or because the
        // table lookup failed, and LIQUIDAR then stops.
        factor = 0;
        read_param(TBC_.DIAS_ANTG, "Dias_antg");
        if (TBC_.DIAS_ANTG <= 0) TBC_.DIAS_ANTG = 360;
        read_param(TBC_.TABLAANTG, "TablaAntg");
        // TablaAntg replaces the global class, of which two characters count; when it is blank,
        // the class already in GLO is used.
        if (!TBC_.TABLAANTG.blank()) GLO.CLASE_ANTG = TBC_.TABLAANTG.str().substr(0, 2);
        if (GLO.CLASE_ANTG.blank()) return;
        const auto days_per_year = static_cast<std::int32_t>(rt::to_whole(TBC_.DIAS_ANTG));
        if (O_TBANTG(GLO.F_FINAL, EMP.F_ANTIGUEDAD, days_per_year)) factor = TAG.VAR_ANTG_01;
        if (debugging())
            debug(" Tabla " + GLO.CLASE_ANTG.clip() + " Dias_antg " + rt::num_text(days_per_year) +
                  " FactorIntegracion$ " + rt::num_text(factor));
    }

    void CALCULO_AUSENCIAS() {
        read_param(TBC_.DIASLAB, "DiasLab");
        if (TBC_.DIASLAB.blank()) TBC_.DIASLAB = "IA";
        net_days = O_DIASLBNET(GLO.F_INICIAL, GLO.F_FINAL, TBC_.DIASLAB.clip(), TBC_.DEBUG);
        // Both ends count, so 1 to 15 is 15 days; with 13 net days the absence is 2. The quotas
        // take these absences off the days of the month, not of the period: 30 - 2 = 28.
        period_days = (GLO.F_FINAL - GLO.F_INICIAL) + 1;
        absence_days = period_days - net_days;
        if (debugging())
            debug(" DiasAusencia$ " + rt::num_text(absence_days) + " DiasPeriodo$ " +
                  rt::num_text(period_days) + " DiasNetos$ " + rt::num_text(net_days));
    }

    // In kind on the part of the daily base above the units threshold (never below 0),
    // medical expenses of pensioners and cash benefits; only with the year's unit value.
    void CALCULO_ENFERMEDAD_MATERNIDAD() {
        sickness = 0;
        TBC_.VLRUVT = rt::to_number(LEERESSO_P(GLO.ANO.str(), "UVT", 1, 0));
        // Without the year's unit value only this quota stays at 0; disability and old age are
        // still charged.
        if (!(TBC_.VLRUVT > 0)) {
            trace_line("   Tabla ESSO ValorUVT No encontrado , para el AÑO " + GLO.ANO.str());
            return;
        }
        read_param(TBC_.NROUMAS, "NroUMAS");
        if (TBC_.NROUMAS <= 0) TBC_.NROUMAS = 3;
        // With a daily base of 500, a unit value of 100 and the default 3 units, the excess is 500
        // - 300 = 200. A base of 300 or less gives 0.
        const double excess = std::max(0.0, daily_base - TBC_.NROUMAS * TBC_.VLRUVT);
        const double in_kind =
            excess * (type_days - absence_days) * rate("PorcentESPECIE", 0.4) / 100;
        const double days = month_days - absence_days;
        // On that base with 28 days and the default rates, in kind is 200 * 28 * 0.4 / 100 = 22.4,
        // medical 500 * 28 * 0.375 / 100 = 52.5 and cash 500 * 28 * 0.25 / 100 = 35, together
        // 109.9.
        const double medical = daily_base * days * rate("PorcentGastosMd", 0.375) / 100;
        const double cash = daily_base * days * rate("PorcentDinero", 0.25) / 100;
        sickness = in_kind + medical + cash;
        if (debugging())
            debug(" Especie$ " + rt::num_text(in_kind) + " GastosMedicos$ " +
                  rt::num_text(medical) + " Dinero$ " + rt::num_text(cash) + " UMA$ " +
                  rt::num_text(TBC_.VLRUVT));
    }

    void CALCULO_INVALIDEZ_VIDA() {
        // Charged on the whole daily base, with no units threshold: 500 * 28 * 0.625 / 100 = 87.5.
        disability =
            daily_base * (month_days - absence_days) * rate("PorcentInvaVida", 0.625) / 100;
        if (debugging()) debug(" InvalidezVida$ " + rt::num_text(disability));
    }

    void CALCULO_CESANTIA_VEJEZ() {
        // The same base and days give 500 * 28 * 1.125 / 100 = 157.5, which brings the three
        // quotas to 354.9 before the deduction of what was paid.
        old_age = daily_base * (month_days - absence_days) * rate("PorcentCesanVej", 1.125) / 100;
        if (debugging()) debug(" CesantiaVejez$ " + rt::num_text(old_age));
    }
};

}  // namespace

void LQ67M() {
    Lq67m{}.run();
}
