// Base types over the payroll month: the month's base with the variable-salary value of
// the vacation days that fall in it, the non-salary payments above their share of the
// month's pay, the advances against a bonus, the deductions capped by the earnings, the
// bonus over its caps, the exempt share of the earnings and the revaluation of a payment
// at a bracket table's percentage. G is the concept's base grouping ("Agrup_Cpt_AC").
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/declared_contributions.h"
#include "common/incometax.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/prf.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

namespace {

// The payroll period into CPR's buffer; a cleared buffer when the calendar lacks it.
void load_period(std::string_view payroll_type, std::string_view payroll_class,
                 std::string_view year, std::string_view month, std::string_view period) {
    rt::OpenedHere cpr(CPR);
    // Clearing first drops the row left by an earlier lookup, so the key is built from these five
    // fields alone.
    CPR.clear();
    CPR.TIPO_NOM = payroll_type;
    CPR.CLASE_NOM = payroll_class;
    CPR.ANO = year;
    CPR.MES = month;
    CPR.PERIODO = period;
    // A failed lookup would leave the five key fields filled in, so the buffer is cleared again
    // and callers read cleared dates from it.
    if (!CPR.get(CPR.CPRLLAVE)) CPR.clear();
}

// True when the employee's labour relation equals VSY.REL_SALIN once both are clipped. TP_BNS and
// TP_BONO use it to decide whether earnings are reduced before they are compared.
bool integral_salary() {
    return EMP.REL_LABORAL.clip() == VSY.REL_SALIN.clip();
}

}  // namespace

// Works directly on the current entry, so whatever reads GLO.TAB_C.buffer afterwards sees the new
// concept and type. Type "1" becomes "2", and any other value, blank included, becomes "1".
// Nothing here puts the former values back.
void Lq090::redirect_entry(const std::string& concept_code) {
    TabCEntry& entry = GLO.TAB_C.buffer;
    entry.CONCEPTO = rt::clip(concept_code);
    entry.TIPO = entry.TIPO.clip() == "1" ? "2" : "1";
}

// Adds three parts: the period's base, what F_I to F_F has already accumulated, and the vacation
// value left in VLRVAC by VACACIONES. With 1,000,000, 500,000 and 200,000 the base is 1,700,000.
bool Lq090::TP_BM() {
    W_VLR = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    const double month = accumulated(TBC.AGRUP_CPT_AC.str(), GLO.F_I, GLO.F_F, 0);
    // VACACIONES and BASE_VAC return without touching these fields when there is nothing to value,
    // so they must start at zero or the previous result would be added.
    VLRVAC = 0;
    HRSVAC = 0;
    VACACIONES();
    if (debugging())
        debug(" Base Actual " + num(W_VLR) + " Base Mes " + num(month) + " Valor Vacaciones " +
              num(VLRVAC));
    W_VLR = W_VLR + month + VLRVAC;
    if (debugging()) debug(" Base Final BM " + num(W_VLR));
    return true;
}

// Reads the employee's vacations in ANO, CNS order and leaves its results in members for
// VACACIONES: the earliest departure, and the return date and payment period of the last row
// accepted. When no row is accepted the three period fields stay empty, which is how the caller
// recognises it.
void Lq090::TOMARVACMESA() {
    // A day number this high makes the first accepted row count as the earliest departure.
    VAC_MENOR = rt::Date::from_day_number(999999);
    ANOPRDVAC = "";
    MESPRDVAC = "";
    PRDPRDVAC = "";
    VAC_PRIMERO = rt::no_date;
    VAC_ULTIMO = rt::no_date;
    FILTRADO = "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " ORDER BY VAC.ANO,VAC.CNS";
    rt::OpenedHere vac(VAC);
    if (!VAC.send_sql(FILTRADO)) {
        short_stop();
        end();
    }
    while (VAC.next()) {
        // Only the vacations taken (state "1" on) that share a day with the month.
        if (VAC.ESTADO.clip() < "1") continue;
        // A return dated exactly on F_I still passes. Taken alone it gives zero days later,
        // because the last day becomes the day before F_I while the first day is raised to F_I.
        if (VAC.F_REG_R < GLO.F_I || VAC.F_SAL_R > GLO.F_F) continue;
        if (!(VAC_MENOR < VAC.F_SAL_R)) {
            VAC_PRIMERO = VAC.F_SAL_R;
            VAC_MENOR = VAC.F_SAL_R;
        }
        // Each accepted row overwrites these, so with several vacations the return date and the
        // payment period both come from the last one read.
        VAC_ULTIMO = VAC.F_REG_R;
        ANOPRDVAC = VAC.ANOP.str();
        MESPRDVAC = VAC.MESP.str();
        PRDPRDVAC = VAC.PRDP.str();
    }
    if (read_failed()) {
        short_stop();
        end();
    }
    if (debugging())
        debug(" Salida " + trace_date(VAC_PRIMERO) + " Regreso " + trace_date(VAC_ULTIMO) +
              " Periodo de Pago " + ANOPRDVAC.clip() + "-" + MESPRDVAC.clip() + "-" +
              PRDPRDVAC.clip());
}

// Turns the dates found into an inclusive range inside F_I to F_F. For a month of 1 to 30 with
// departure on the 20th, a return on the 28th gives 20 to 27, or 8 days, and a return on the 5th
// of the next month gives 20 to 30, or 11 days.
void Lq090::VACACIONES() {
    TOMARVACMESA();
    if (rt::clip(ANOPRDVAC.clip() + MESPRDVAC.clip() + PRDPRDVAC.clip()).empty()) return;
    // The last day is the one before the return, or the month's end while it runs on.
    if (GLO.F_F >= VAC_ULTIMO)
        VAC_ULTIMO = VAC_ULTIMO - 1;
    else
        VAC_ULTIMO = GLO.F_F;
    if (VAC_PRIMERO < GLO.F_I) VAC_PRIMERO = GLO.F_I;
    BASE_VAC();
}

// Values the vacation days at the daily average of the variable pay in the vacation's payment
// period. With 480,000 for 24 hours, 8 hours a day and a factor of 1, the hours represent 3 days,
// so a day is worth 160,000 and 8 vacation days give 1,280,000 and 64 hours.
void Lq090::BASE_VAC() {
    SALVARIABLE = 0;
    SALHRSVARIA = 0;
    read_param(TBC.AGRUP_CPT_BH, "Agrup_Cpt_BH");
    if (TBC.AGRUP_CPT_BH.blank()) return;
    if (rt::clip(ANOPRDVAC.clip() + MESPRDVAC.clip() + PRDPRDVAC.clip()).empty()) return;
    load_period(EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), ANOPRDVAC.clip(), MESPRDVAC.clip(),
                PRDPRDVAC.clip());
    // The dates are copied out because CPR's buffer is shared and is loaded again with the current
    // period at the end of this method.
    FINICPR = CPR.F_INI;
    FFINCPR = CPR.F_FIN;
    if (debugging())
        debug(" CPR:F_Ini " + trace_date(FINICPR) + " CPR:F_Fin " + trace_date(FFINCPR));
    // The calculation sits in a lambda so that its early returns leave just this block. The reload
    // of the current period below it must run on those paths too.
    [&] {
        SALVARIABLE = O_SALPROLQ(TBC.AGRUP_CPT_BH.str(), employee(), EMP.TIPO_NOM.str(),
                                 EMP.CLASE_NOM.str(), FINICPR, FFINCPR, 0);
        SALHRSVARIA = O_SALPROLQ(TBC.AGRUP_CPT_BH.str(), employee(), EMP.TIPO_NOM.str(),
                                 EMP.CLASE_NOM.str(), FINICPR, FFINCPR, 1);
        // Negative totals are brought to zero here so that the test below stops on them as well.
        if (SALVARIABLE <= 0) SALVARIABLE = 0;
        if (SALHRSVARIA <= 0) SALHRSVARIA = 0;
        if (debugging())
            debug(" Salario Variable " + num(SALVARIABLE) + " Horas " + num(SALHRSVARIA));
        // Stopping here avoids a daily value with no hours behind it. VLRVAC and HRSVAC keep the
        // zeros set by TP_BM.
        if (SALVARIABLE == 0 || SALHRSVARIA == 0) return;
        FACT = O_FACTOR(EMP.JORNADA.str());
        DIAS_REPRESENTA = divide(SALHRSVARIA, TNM.HRS_DIA, "BM") * FACT;
        if (debugging())
            debug(" Dias Salario Variable " + num(DIAS_REPRESENTA) + " Fact$ " + num(FACT));
        if (DIAS_REPRESENTA <= 0) return;
        // Both ends count, hence the added day. The result can be zero or less when the range is
        // empty, and the value and hours are floored at zero below.
        DIASVAC = static_cast<double>(VAC_ULTIMO - VAC_PRIMERO + 1);
        HRSVAC = DIASVAC * TNM.HRS_DIA * FACT;
        VLRVAC = SALVARIABLE / DIAS_REPRESENTA * DIASVAC;
        if (VLRVAC <= 0) VLRVAC = 0;
        if (HRSVAC <= 0) HRSVAC = 0;
        if (debugging())
            debug(" Dias Vacaciones " + num(DIASVAC) + " Valor Vacaciones " + num(VLRVAC));
    }();
    // The current period back into the buffer, never the payment period's row.
    load_period(GLO.TIPO_NOM.str(), GLO.CLASE_NOM.str(), GLO.ANO.str(), GLO.MES.str(),
                GLO.PRD.str());
}

// The base is the non-salary pay above its allowed share of the month's total, less what was
// already taken. With 1,000,000 of each kind and a share of 0.4, the cap is 800,000 and the excess
// 200,000. If 150,000 was already taken, 50,000 is left.
bool Lq090::TP_BNS() {
    read_param(TBC.AGRUP_CPT_NS, "Agrup_Cpt_NS");
    read_param(TBC.VLR_1, "Vlr_1");
    read_param(TBC.FINMES, "FinMes");
    read_param(TBC.VACIBC, "VacIBC");
    read_param(TBC.AGRUP_CPT_VAC, "Agrup_Cpt_VAC");
    // Formed in the month's last period only.
    if (TBC.FINMES.clip() == "S" && GLO.F_F != GLO.F_FINAL) {
        if (debugging()) debug(" No Liquidado por FinMes " + TBC.FINMES.str());
        return false;
    }
    // This percentage is the part removed from an integral salary further down, so the default of
    // 30 leaves 70 percent of it.
    if (TBC.VLR_1 <= 0) TBC.VLR_1 = 30;
    if (TBC.AGRUP_CPT_NS.blank()) return false;
    double salary = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    const double non_salary = payroll_base(TBC.AGRUP_CPT_NS.str(), 0);
    // The number read is divided by 10000, so 4000 gives 0.4, the same share that applies when the
    // result is zero or less.
    TBC.PORCNS = policy::number("PorcNS") / 10000;
    if (TBC.PORCNS <= 0) TBC.PORCNS = 0.4;
    read_param(TBC.FACTPREST, "FactPrest");
    double salary_before = accumulated(TBC.AGRUP_CPT_AC.str(), GLO.F_I, GLO.F_F, 0);
    const double non_salary_before = accumulated(TBC.AGRUP_CPT_NS.str(), GLO.F_I, GLO.F_F, 0);
    // The contribution base of the vacation hours, at the month before the leave.
    IBCVAC = 0;
    if (TBC.VACIBC.clip() == "S" && !TBC.AGRUP_CPT_VAC.blank()) {
        HRSVAC = payroll_base(TBC.AGRUP_CPT_VAC.str(), 1);
        const double vacation_hours =
            HRSVAC + accumulated(TBC.AGRUP_CPT_VAC.str(), GLO.F_I, GLO.F_F, 1);
        if (vacation_hours > 0) {
            VACIBC();
            // VACIBC leaves an hourly figure, so it is multiplied by the hours of this period and
            // of the earlier ones. At 5,000 an hour, 48 hours give 240,000. A figure of zero adds
            // nothing.
            if (IBCVAC > 0) IBCVAC = IBCVAC * vacation_hours;
        }
        if (debugging())
            debug(" Horas Vacaciones " + num(vacation_hours) + " IBC Vacaciones " + num(IBCVAC));
    }
    // Added before the reduction below, so for an integral salary the vacation amount is reduced
    // along with the rest of the salary.
    salary += IBCVAC;
    if (TBC.FACTPREST.clip() == "S" && integral_salary()) {
        salary = salary * (1 - TBC.VLR_1 / 100);
        salary_before = salary_before * (1 - TBC.VLR_1 / 100);
    }
    const double total = salary + non_salary + salary_before + non_salary_before;
    TOPENSAL = total * TBC.PORCNS;
    BASENSALF = non_salary + non_salary_before - TOPENSAL;
    if (BASENSALF <= 0) BASENSALF = 0;
    if (debugging())
        debug(" Salarial " + num(salary) + " No Salarial " + num(non_salary) +
              " Salarial Anterior " + num(salary_before) + " No Salarial Anterior " +
              num(non_salary_before) + " Total " + num(total) + " Tope No Salarial " +
              num(TOPENSAL) + " Exceso " + num(BASENSALF));
    W_VLR = BASENSALF;
    // What the month's earlier periods already took for it.
    read_param(TBC.CPTOPAGOANT, "Agrup_Cpt_Pag");
    if (!TBC.CPTOPAGOANT.blank()) {
        const double taken = accumulated(TBC.CPTOPAGOANT.str(), GLO.F_I, GLO.F_F, 0);
        // More may have been taken earlier than the month now justifies, so the base can go below
        // zero here. An excess of 200,000 with 250,000 taken gives -50,000.
        if (taken > 0) W_VLR -= taken;
        if (debugging()) debug(" Tomado en el Mes " + num(taken) + " Base " + num(W_VLR));
    }
    // Without a refund concept the negative base is returned as it is, under the original concept.
    if (W_VLR < 0) {
        read_param(TBC.CPTDEV, "CptDev");
        if (!TBC.CPTDEV.blank()) {
            // The excess taken back, as a positive line under the refund concept.
            redirect_entry(TBC.CPTDEV.str());
            W_VLR = W_VLR * -1;
        }
    }
    return true;
}

// Finds the earliest departure among the vacations paid in the current period and asks for the
// hourly contribution base on the first day of the month before it. IBCVAC is zeroed first, so
// returning early for lack of a vacation or of an ESE row means no base.
void Lq090::VACIBC() {
    IBCVAC = 0;
    bool found = false;
    rt::Date leave = rt::Date::from_day_number(999999);
    FILTRADO = "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " AND " + " VAC.ANOP = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
               " VAC.MESP = " + FNSQLFMT(GLO.MES.str()) + " AND " +
               " VAC.PRDP = " + FNSQLFMT(GLO.PRD.str()) + " ORDER BY VAC.ANO,VAC.CNS";
    {
        rt::OpenedHere vac(VAC);
        if (!VAC.send_sql(FILTRADO)) {
            short_stop();
            end();
        }
        while (VAC.next()) {
            // A vacation paid in money is not time off.
            if (VAC.IND_DINERO.clip() == "1") continue;
            found = true;
            if (VAC.F_SAL_R < leave) leave = VAC.F_SAL_R;
        }
        if (read_failed()) {
            short_stop();
            end();
        }
    }
    if (!found) return;
    read_param(TBC.SERVICIOIBC, "ServicioIBC");
    {
        rt::OpenedHere ese(ESE);
        ESE.clear();
        const std::string statement =
            "SELECT * FROM ESE WHERE ESE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
            " AND ESE.SERVICIO = " + FNSQLFMT(TBC.SERVICIOIBC.clip());
        if (!ESE.send_sql(statement)) {
            short_stop();
            end();
        }
        // No row and a failed read both end up here. Only the failed read stops the run, while a
        // missing row means there is no contribution base to look up.
        if (!ESE.next()) {
            if (read_failed()) {
                short_stop();
                end();
            }
            return;
        }
    }
    // The first day of the month before the leave.
    long year = rt::year_of(leave);
    // A leave in January gives month 0, which the test below turns into December of the previous
    // year.
    long month = rt::month_of(leave) - 1;
    if (month < 1) {
        month = 12;
        --year;
    }
    const rt::Date date = rt::make_date(month, 1, year);
    // ESE's fields are read here after the block that opened the table, so nothing that reloads
    // its buffer may be put in between.
    IBCVAC = O_IBCAMA(EMP.DOCTO_IDENT.str(), ESE.EMP_SS.str(), ESE.SUCURSAL.str(),
                      TBC.SERVICIOIBC.clip(), date, date, "", "H", TBC.DEBUG);
    if (debugging()) debug(" IBC por hora " + num(IBCVAC) + " Mes " + trace_date(date));
}

// Sums the advances paid since a start date, this period's included. The concept's own grouping
// serves as the condition, and its amount does not enter the result.
bool Lq090::TP_DAN() {
    read_param(TBC.AGRUP_CPT_AN, "Agrup_Cpt_AN");
    if (TBC.AGRUP_CPT_AN.blank()) return false;
    // Only when a bonus is paid in the period.
    const double bonus = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    if (debugging()) debug(" Bono del Periodo " + num(bonus));
    if (bonus <= 0) return false;
    read_param(TBC.F_INIACU, "F_IniAcu");
    // A day number below 1 means that no start date was given, and the sum then runs from 1
    // January of the payroll year.
    if (TBC.F_INIACU.day_number() < 1)
        TBC.F_INIACU = rt::make_date(1, 1, static_cast<long>(rt::to_number(GLO.ANO.str())));
    W_VLR = payroll_base(TBC.AGRUP_CPT_AN.str(), 0) +
            accumulated(TBC.AGRUP_CPT_AN.str(), TBC.F_INIACU, GLO.F_F, 0);
    if (debugging()) debug(" Anticipos " + num(W_VLR) + " Desde " + trace_date(TBC.F_INIACU));
    return true;
}

// Returns the smaller of the month's deductions and a share of its earnings. With earnings of
// 2,000,000 and a share of 0.5, deductions of 1,300,000 are held to 1,000,000, while 700,000 would
// pass whole.
bool Lq090::TP_DED() {
    read_param(TBC.AGRUP_CPT_DED, "Agrup_Cpt_DED");
    TBC.PORCDED = policy::number("PorcDed") / 100;
    // The share comes from the parameter, then from PRF.PRC_OBL, and is otherwise 1.0, which
    // allows deductions up to the full earnings.
    if (TBC.PORCDED <= 0) TBC.PORCDED = PRF.PRC_OBL > 0 ? PRF.PRC_OBL / 100 : 1.0;
    if (TBC.AGRUP_CPT_DED.blank()) return false;
    const double accrued = month_total(TBC.AGRUP_CPT_AC.str(), 0);
    const double deductions = month_total(TBC.AGRUP_CPT_DED.str(), 0);
    if (deductions <= 0) return false;
    const double maximum = accrued * TBC.PORCDED;
    W_VLR = deductions > maximum ? maximum : deductions;
    if (debugging())
        debug(" Devengado " + num(accrued) + " Deducciones " + num(deductions) +
              " Maximo Deducciones " + num(maximum) + " PorcDed " + num(TBC.PORCDED));
    return true;
}

// Earnings up to TopeSal let the bonus count above TopeBon, and higher earnings make all of it
// count. With limits of 3,000,000 and 500,000, a bonus of 700,000 gives 200,000 on earnings of
// 2,500,000 and 700,000 on earnings of 3,200,000.
bool Lq090::TP_BONO() {
    read_param(TBC.AGRUP_CPT_BON, "Agrup_Cpt_BON");
    read_param(TBC.TOPESAL, "TopeSal");
    read_param(TBC.TOPEBON, "TopeBon");
    if (TBC.AGRUP_CPT_BON.blank() || TBC.TOPESAL <= 0 || TBC.TOPEBON <= 0) return false;
    double accrued = month_total(TBC.AGRUP_CPT_AC.str(), 0);
    if (integral_salary()) {
        double factor = EMP.FACT_PREST > 0 ? EMP.FACT_PREST : VSY.PORC_SAL_INT;
        if (factor <= 0) factor = 30;
        // The reduction comes before the comparison with TopeSal and can change the case: with a
        // factor of 30, earnings of 4,000,000 count as 2,800,000 and fall under a limit of
        // 3,000,000.
        accrued = accrued * (1 - factor / 100);
    }
    if (accrued <= 0) return false;
    const double bonus = month_total(TBC.AGRUP_CPT_BON.str(), 0);
    if (bonus <= 0) return false;
    W_VLR = 0;
    if (accrued <= TBC.TOPESAL) {
        if (bonus > TBC.TOPEBON) W_VLR = bonus - TBC.TOPEBON;
    } else {
        W_VLR = bonus;
    }
    if (W_VLR <= 0) W_VLR = 0;
    if (debugging())
        debug(" Devengado " + num(accrued) + " Bono " + num(bonus) + " Bono Aplicable " +
              num(W_VLR));
    return true;
}

// Takes a percentage of the earnings left after deductions and holds it to a maximum. With
// 5,000,000 less 1,000,000 and 25 percent, the share is 1,000,000, and a TopeExc of 900,000 brings
// it down to 900,000.
bool Lq090::TP_EXCE() {
    read_param(TBC.AGRUP_CPT_DED, "Agrup_Cpt_DED");
    TBC.PORCDED = policy::number("PorcDed") / 100;
    // PORCSAL and TOPESAL are shared fields. Here they hold PorcExc and TopeExc, while TP_SV and
    // TP_BONO load them from other parameters.
    TBC.PORCSAL = policy::number("PorcExc") / 100;
    read_param(TBC.TOPESAL, "TopeExc");
    if (TBC.PORCDED <= 0) TBC.PORCDED = PRF.PRC_OBL > 0 ? PRF.PRC_OBL / 100 : 1.0;
    if (TBC.PORCSAL <= 0) TBC.PORCSAL = PRF.PRC_DED > 0 ? PRF.PRC_DED / 100 : 1.0;
    if (TBC.AGRUP_CPT_DED.blank() || TBC.PORCDED <= 0 || TBC.PORCSAL <= 0 || TBC.TOPESAL <= 0)
        return false;
    const double taxable =
        month_total(TBC.AGRUP_CPT_AC.str(), 0) - month_total(TBC.AGRUP_CPT_DED.str(), 0);
    double exempt = taxable * TBC.PORCSAL;
    if (exempt > TBC.TOPESAL) exempt = TBC.TOPESAL;
    W_VLR = exempt;
    if (debugging())
        debug(" Gravable " + num(taxable) + " PorcExc " + num(TBC.PORCSAL) + " Excento apli " +
              num(exempt));
    return true;
}

// Restates a payment made at PORCSAL of the salary at the percentage of the bracket, and returns
// the difference. A payment of 850,000 at 0.85 stands for 1,000,000, so a bracket at 0.9 gives
// 900,000 - 850,000 = 50,000. A bracket below PORCSAL gives a negative value.
bool Lq090::TP_SV() {
    const double novelty = O_BASENV(TBC.AGRUP_CPT_AC.str(), employee(), 0);
    W_VLR = novelty;
    read_param(TBC.TABLAIMP, "TABLAIMP");
    if (TBC.TABLAIMP.blank()) return false;
    read_param(TBC.CPTOPAGO, "CptoPago");
    TBC.PORCSAL = policy::number("PorcSal") / 100;
    read_param(TBC.TIPSALARIO, "Tipsalario");
    if (TBC.PORCSAL <= 0) TBC.PORCSAL = 0.85;
    if (TBC.CPTOPAGO.blank() || novelty <= 0) return false;
    // The reported value selects the bracket, and the TIM row found here supplies the percentage
    // read further down.
    if (!O_TABIMP(TBC.TABLAIMP.str(), novelty)) {
        if (debugging())
            debug("No liquidado por Valor de Tabla de Impuestos " + TBC.TABLAIMP.str() +
                  " no encontrado " + "Para Valor " + num(novelty));
        return false;
    }
    double paid = 0;
    if (up_is(TBC.TIPSALARIO.str(), "MA")) {
        paid = month_total(TBC.CPTOPAGO.str(), 0);
    } else {
        // The whole calendar month before the payroll month.
        const rt::Date to = first_of_month(GLO.F_I) - 1;
        // With F_I on 15 March, the range runs from 1 February to the last day of February.
        paid = accumulated(TBC.CPTOPAGO.str(), first_of_month(to), to, 0);
    }
    if (paid <= 0) return false;
    const double factor = TIM.VAR_IMP_01 / 10000;
    // Equal percentages are given zero directly, since dividing and multiplying in floating point
    // could leave a small remainder.
    W_VLR = TBC.PORCSAL == factor ? 0 : paid / TBC.PORCSAL * factor - paid;
    if (debugging())
        debug(" Pagado " + num(paid) + " Factor " + num(factor) + " VALOR LIQUIDADO FINAL " +
              num(W_VLR));
    return true;
}

}  // namespace base_type
