// The base-type policy's bases from what the payroll accumulated and the settlement's own
// lines: the retirement month's payroll added to the lines, the period's month with the
// variable salary of the vacation days inside it, the payroll since the seniority date (or
// between two dates) times a factor, less what was already paid.
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num(double v) {
    return rt::num_text(v);
}

double payroll(std::string_view grouping, rt::Date from, rt::Date to) {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from, to,
                    0);
}

rt::Date date_setting(const Ldf90& p, std::string_view name) {
    return rt::Date::from_day_number(settlement::to_long(p.number_setting(name)));
}

// The CPR row of a period into the buffer, or a cleared buffer when there is none.
void fetch_period(std::string_view type, std::string_view cls, std::string_view year,
                  std::string_view month, std::string_view period) {
    CPR.clear();
    CPR.TIPO_NOM = type;
    CPR.CLASE_NOM = cls;
    CPR.ANO = year;
    CPR.MES = month;
    CPR.PERIODO = period;
    if (!CPR.get(CPR.CPRLLAVE)) CPR.clear();
}

// The vacation days inside the payroll month and the variable salary they are worth.
struct Vacations {
    const Ldf90& p;
    rt::Date FchSalVac, FchRegVac;
    std::string ANOPRDVAC, MESPRDVAC, PRDPRDVAC;
    double VVac = 0;

    // The vacations that touch the month: the earliest leave, the last return and its
    // payment period.
    void TOMARVACMESA() {
        rt::Date earliest = rt::Date::from_day_number(999999);
        const std::string FILTRADO =
            "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
            " ORDER BY VAC.ANO,VAC.CNS";
        rt::OpenedHere vac(VAC);
        if (!VAC.send_sql(FILTRADO)) {
            rt::stop(rt::error_text() + " " + rt::driver_message());
            return;
        }
        while (VAC.next()) {
            if (VAC.ESTADO.str() < std::string("1") || VAC.F_REG_R < GLO.F_I ||
                VAC.F_SAL_R > GLO.F_F) {
                continue;
            }
            if (!(VAC.F_SAL_R > earliest)) {
                FchSalVac = VAC.F_SAL_R;
                earliest = VAC.F_SAL_R;
            }
            FchRegVac = VAC.F_REG_R;
            ANOPRDVAC = VAC.ANOP.clip();
            MESPRDVAC = VAC.MESP.clip();
            PRDPRDVAC = VAC.PRDP.clip();
        }
        if (p.debugging())
            p.debug(" TomarVacMesA  FECHAS DE SALIDA " + rt::format_date(FchSalVac, "@D6") +
                    " REGRESO " + rt::format_date(FchRegVac, "@D6") + " PERIODO DE PAGO " +
                    ANOPRDVAC + MESPRDVAC + PRDPRDVAC);
    }

    // The variable salary of the vacation's payment period per day, for its days.
    void BASE_VAC() {
        const std::string BH = p.setting("Ldf:Agrup_Cpt_BH", 4);
        if (rt::clip(BH).empty()) return;
        if (ANOPRDVAC.empty() && MESPRDVAC.empty() && PRDPRDVAC.empty()) return;
        rt::OpenedHere cpr(CPR);
        fetch_period(EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), ANOPRDVAC, MESPRDVAC, PRDPRDVAC);
        const rt::Date FINICPR = CPR.F_INI, FFINCPR = CPR.F_FIN;
        double SALVARIABLE = payroll(BH, FINICPR, FFINCPR);
        double SALHRSVARIA = O_SALPRO(BH, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                      EMP.CLASE_NOM.str(), FINICPR, FFINCPR, 1);
        if (!(SALVARIABLE > 0)) SALVARIABLE = 0;
        if (!(SALHRSVARIA > 0)) SALHRSVARIA = 0;
        if (p.debugging())
            p.debug(" LOC:SalVariable " + num(SALVARIABLE) + " LOC:SalHRSVaria " +
                    num(SALHRSVARIA));
        // The buffer keeps the vacation's period on these returns, as the run leaves it.
        if (SALVARIABLE == 0 || SALHRSVARIA == 0) return;
        const double Fact = O_FACTOR(EMP.JORNADA.str());
        const double diastotales =
            p.divided(SALHRSVARIA, TNM.HRS_DIA, "BASE_VAC horas por dia") * Fact;
        if (p.debugging()) p.debug(" diastotales$ " + num(diastotales));
        if (!(diastotales > 0)) return;
        const double w_Dias = static_cast<double>(FchRegVac - FchSalVac + 1);
        VVac = SALVARIABLE / diastotales * w_Dias;
        if (!(VVac > 0)) VVac = 0;
        if (p.debugging()) p.debug(" ****w_Dias$ " + num(w_Dias) + " VVac$ " + num(VVac));
        fetch_period(GLO.TIPO_NOM.str(), GLO.CLASE_NOM.str(), GLO.ANO.str(), GLO.MES.str(),
                     GLO.PRD.str());
    }

    void VACACIONES() {
        VVac = 0;
        TOMARVACMESA();
        if (ANOPRDVAC.empty() && MESPRDVAC.empty() && PRDPRDVAC.empty()) return;
        // The last vacation day inside the month, the first one not before it.
        FchRegVac = GLO.F_F >= FchRegVac ? FchRegVac - 1 : GLO.F_F;
        if (GLO.F_I > FchSalVac) FchSalVac = GLO.F_I;
        BASE_VAC();
    }
};

}  // namespace

void TPBASE_BM(Ldf90& p) {
    p.w_vlr = p.lines(p.TBD.AGRUP_CPT_AC.str());
    if (p.debugging()) p.debug(" Base Actual " + num(p.w_vlr));
    const rt::Date FINIACU =
        rt::make_date(rt::month_of(GLO.F_INICIAL), 1, rt::year_of(GLO.F_INICIAL));
    const double month = payroll(p.TBD.AGRUP_CPT_AC.str(), FINIACU, GLO.F_F);
    Vacations v{p, {}, {}, {}, {}, {}};
    v.VACACIONES();
    p.w_vlr += month + v.VVac;
}

void TPBASELA(Ldf90& p) {
    p.w_vlr = p.lines(p.TBD.AGRUP_CPT_AC.str());
    if (p.debugging()) p.debug(" Valor en Liquidacion " + num(p.w_vlr));
    // The month of the last day worked.
    rt::Date retired = LQE.F_RETIRO;
    if (rt::upper(rt::clip(VLD.F_RET_INCL.str())) == "S") retired = retired - 1;
    const rt::Date start = rt::make_date(rt::month_of(retired), 1, rt::year_of(retired));
    const rt::Date end =
        rt::make_date(rt::month_of(retired), O_LASTDAY(start), rt::year_of(retired));
    const double month = payroll(p.TBD.AGRUP_CPT_AC.str(), start, end);
    p.w_vlr += month;
    if (p.debugging())
        p.debug(" Mas Valor en Acumulados " + num(month) + " del " + rt::format_date(start, "@D6") +
                " al " + rt::format_date(end, "@D6"));
}

void TPBASEVP(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.CPTOPAGO = p.setting("Ldf:CptoPago", 14);
    t.AGRUP_CPT_DE = p.setting("Ldf:Agrup_Cpt_DE", 4);
    t.FACTORD = p.number_setting("Ldf:Factor") / 1000000;
    const double accumulated = payroll(t.AGRUP_CPT_AC.str(), EMP.F_ANTIGUEDAD, LQE.F_RETIRO);
    const double settled = p.lines(t.AGRUP_CPT_AC.str());
    const double other = t.AGRUP_CPT_DE.blank() ? 0 : p.lines(t.AGRUP_CPT_DE.str());
    const double payments = payroll(t.CPTOPAGO.str(), EMP.F_ANTIGUEDAD, LQE.F_RETIRO);
    p.LDV.SAL_PRO_CPT = accumulated + settled + other;
    p.w_vlr = (accumulated + settled + other) * t.FACTORD - payments;
    if (p.debugging())
        p.debug(" W_VLR$ " + num(p.w_vlr) + " tbc:factor " + num(t.FACTORD) + " VALOR ACUMULADOS " +
                num(accumulated) + " BASE DEFINITIVAS " + num(settled) + " OTRAS DEFINTIVAS " +
                num(other) + " PAGOS " + num(payments));
}

void TPBASEDP(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.F_INIACU = date_setting(p, "Ldf:F_IniAcu");
    t.F_FINACU = date_setting(p, "Ldf:F_FinAcu");
    if (t.F_INIACU.day_number() <= 0 || t.F_FINACU.day_number() <= 0) {
        p.ERROR = 1;
        return;
    }
    if (EMP.F_ANTIGUEDAD > t.F_INIACU) t.F_INIACU = EMP.F_ANTIGUEDAD;
    if (LQE.F_RETIRO < t.F_FINACU) t.F_FINACU = LQE.F_RETIRO;
    t.FACTORD = p.number_setting("Ldf:Factor") / 1000000;
    const double accumulated = payroll(t.AGRUP_CPT_AC.str(), t.F_INIACU, t.F_FINACU);
    const double settled = p.lines(t.AGRUP_CPT_AC.str());
    p.LDV.SAL_PRO_CPT = accumulated + settled;
    p.w_vlr = (accumulated + settled) * t.FACTORD;
}

}  // namespace basetype
