// The seniority bonus's anniversary dates and seniority lookup: the absences of the
// accumulation window, the effective seniority start and anniversary (moved by the latest
// absence, earlier employments and the payment mode), and the bracket of the seniority table.
#include <cmath>
#include <string>

#include "common/absences.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/seniority.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "data/tables/emr.h"
#include "data/tables/nom.h"
#include "data/tables/tag.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "payroll/policies/bonus/lq007.h"
#include "payroll/policies/params.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace seniority_bonus {

using policy::num;
using policy::read_failed;
using policy::up;

namespace {

double day_number(rt::Date d) {
    return static_cast<double>(d.day_number());
}

}  // namespace

// F_Fin is only stored here; POR_O_TBTAG later hands it to the table lookup as the end date.
void Lq007::VER_VAC() {
    F_Fin = day_number(GLO.F_FINAL);
}

// Sets the start of the accumulation window, FCHINIACM, and counts absences over two ranges. It
// needs F_Ini beforehand and has to run before CTL_PRIM, which works DiaAusApl into the seniority
// dates.
void Lq007::VERAUSENCIAS() {
    policy::read_param(TBC_.APLICAAU, "APlicaAu");
    policy::read_param(TBC_.DIASLRPRM, "DiaSlrPrm");
    // Rule "U" without a configured length stretches the window from F_Ini back to the seniority
    // date. An employee whose seniority starts after F_Ini would give a negative length, so it
    // becomes 0.
    if (TBC_.DIASLRPRM < 1 && up(TBC_.APLICAAU) == "U") {
        TBC_.DIASLRPRM = whole(F_Ini - day_number(EMP.F_ANTIGUEDAD));
        if (TBC_.DIASLRPRM < 1) TBC_.DIASLRPRM = 0;
    }
    FCHINIACM = whole(F_Ini) - TBC_.DIASLRPRM;
    if (TBC_.TIPCLD.str() == "C")
        FCHINIACM = O_FCHCOMERCIAL(date_of(F_Ini), TBC_.DIASLRPRM, "-").day_number();
    // The window cannot open before the employee's seniority, whichever calendar was used to count
    // back.
    if (FCHINIACM < EMP.F_ANTIGUEDAD.day_number()) FCHINIACM = EMP.F_ANTIGUEDAD.day_number();
    policy::read_param(TBC_.TIPAU, "TipAu");
    policy::read_param(TBC_.FI_AU, "Fi_Au");
    policy::read_param(TBC_.FF_AU, "Ff_Au");
    policy::read_param(TBC_.AGRUP_CPT_AU, "Agrup_Cpt_AU");
    DIAAUS = 0;
    DiaAusApl = 0;
    // With no absence type configured nothing is counted, and DiaAusApl stays 0 whatever APLICAAU
    // says.
    if (!TBC_.TIPAU.blank()) {
        if (TBC_.FI_AU < 1) TBC_.FI_AU = FCHINIACM;
        // The seniority floor also covers a start date given in the concept's variables, not just
        // the default one.
        if (TBC_.FI_AU < EMP.F_ANTIGUEDAD.day_number()) TBC_.FI_AU = EMP.F_ANTIGUEDAD.day_number();
        if (TBC_.FF_AU < 1) TBC_.FF_AU = GLO.F_FINAL.day_number();
        DIAAUS = O_REVAPE(TBC_.TIPAU.str(), date_of(TBC_.FI_AU), date_of(TBC_.FF_AU),
                          TBC_.AGRUP_CPT_AU.str(), TBC_.DEBUG);
        DiaAusAno = O_REVAPE(TBC_.TIPAU.str(), date_of(FCHINIACM), GLO.F_FINAL,
                             TBC_.AGRUP_CPT_AU.str(), TBC_.DEBUG);
        // "A" applies the absences from FCHINIACM to the period end; "T", "U" and "D" apply those
        // between FI_AU and FF_AU. Any other value leaves 0. Later CTL_PRIM adds the days for "U",
        // subtracts them for "D" and leaves DiaTrb alone for "A" and "T".
        const std::string applies = up(TBC_.APLICAAU);
        if (applies == "A")
            DiaAusApl = DiaAusAno;
        else if (applies == "T" || applies == "U" || applies == "D")
            DiaAusApl = DIAAUS;
    }
    if (debugging())
        debug(" APlicaAu " + TBC_.APLICAAU.str() + " DiaSlrPrm " + num(TBC_.DIASLRPRM) +
              " FchIniAcm " + trace_date(date_of(FCHINIACM)) + " TipAu " + TBC_.TIPAU.str() +
              " Fi_Au " + trace_date(date_of(TBC_.FI_AU)) + " Ff_Au " +
              trace_date(date_of(TBC_.FF_AU)) + " DiaAus " + num(DIAAUS) + " DiaAusAno " +
              num(DiaAusAno) + " DiaAusApl " + num(DiaAusApl));
}

// Builds F_emp and F_cumpl in a fixed order: start rule, latest absence, payment mode, then
// earlier employments and absences, and finally the lookup into W_TANT. F_Ini, F_TABLA, F_Fin and
// DiaAusApl must already be set.
void Lq007::CTL_PRIM() {
    policy::read_param(TBC_.PAGOQSGTE, "PagoQSgte");
    policy::read_param(TBC_.AUSAFECCUMP, "AusAfecCump");
    F_emp = F_cumpl = day_number(EMP.F_ANTIGUEDAD);
    const std::string start_rule = up(TBC_.PORFINGRESO);
    if (start_rule == "S" || start_rule == "V")
        F_emp = F_cumpl = day_number(EMP.F_INGRESO);
    else if (start_rule == "C")
        F_emp = F_cumpl = day_number(EMP.F_NACE);
    // A qualifying absence replaces the date picked by the start rule; when there is none, wFinAus
    // is 0 and that date stands.
    if (up(TBC_.AUSAFECCUMP) == "S") {
        AUSAFECCUM();
        if (wFinAus > 0) F_emp = F_cumpl = wFinAus;
    }
    FbsqAntg = F_Ini;
    if (debugging())
        debug(" F_emp " + trace_date(date_of(F_emp)) + " F_cumpl " + trace_date(date_of(F_cumpl)) +
              " PagoQSgte " + TBC_.PAGOQSGTE.str());
    const bool commercial_class = NOM.CALENDARIO.str() == "C";
    const std::string mode = up(TBC_.PAGOQSGTE);
    const double period_days = TNM.DIAS_P;
    if (mode == "S") {
        // One period later.
        F_emp += period_days;
        F_cumpl += period_days;
        // On the commercial calendar a result on day 31 moves to the 1st: 16 May plus 15 days
        // gives 31 May, then 1 June. Both dates move together so that they stay equal.
        if (commercial_class && rt::day_of(date_of(F_cumpl)) == 31) {
            F_emp += 1;
            F_cumpl += 1;
        }
    } else if (mode == "M") {
        if (conper == 1) FbsqAntg = day_number(GLO.F_I);
    } else if (mode == "Q") {
        LocF_control =
            day_number(anniversary_in_year(date_of(F_cumpl), rt::year_of(date_of(FbsqAntg))));
        // An anniversary that falls before the seniority date in the searched year ends the
        // routine here, before any lookup, so W_TANT keeps the value it had.
        if (day_number(EMP.F_ANTIGUEDAD) > LocF_control) {
            trace_line(" NO PAGAR POR LocF_control$ " + trace_date(date_of(LocF_control)) +
                       " MENOR QUE EMP:F_ANTIGUEDAD " + trace_date(EMP.F_ANTIGUEDAD));
            return;
        }
        bool february = false;
        // For a period ending in February, a day that would run past the 28th is pinned to 28
        // February and the period is not added. With a 15-day period, day 20 gives 35 and is
        // pinned, while day 10 gives 25 and takes the ordinary path.
        if (rt::month_of(GLO.F_FINAL) == 2 &&
            rt::day_of(date_of(F_cumpl)) + whole(period_days) > 28) {
            F_cumpl = day_number(rt::make_date(2, 28, rt::year_of(GLO.F_FINAL)));
            february = true;
        }
        // Day 31 is first brought to 30, then the period is added, and a result on day 31 moves on
        // to the 1st. For example, 31 March becomes 30 March, and 15 days later is 14 April.
        const rt::Date c = date_of(F_cumpl);
        if (rt::day_of(c) > 30)
            F_cumpl = day_number(rt::make_date(rt::month_of(c), 30, rt::year_of(c)));
        if (!february) F_cumpl += period_days;
        if (rt::day_of(date_of(F_cumpl)) == 31) F_cumpl += 1;
        F_emp = F_cumpl;
    } else if (mode == "A") {
        // One period earlier; the table date moves with them, and only once.
        F_emp -= period_days;
        F_cumpl -= period_days;
        F_TABLA -= period_days;
        // Going back can also land on day 31: 15 June less 15 days is 31 May, which becomes 1
        // June. F_TABLA does not take this extra day.
        if (commercial_class && rt::day_of(date_of(F_cumpl)) == 31) {
            F_emp += 1;
            F_cumpl += 1;
        }
    }
    // Taken before CONTROLANT can change GLO.CLASE_ANTG; this copy is what POR_O_TBTAG passes on.
    TBLANTG = GLO.CLASE_ANTG.str();
    policy::read_param(TBC_.DIASANO, "DiasAno");
    // The variable holds hundredths of a day, so 36525 means 365.25 days.
    TBC_.DIASANO /= 100;
    if (TBC_.DIASANO <= 0) TBC_.DIASANO = 365;
    DiaTrb = 0;
    policy::read_param(TBC_.VEREMR, "VerEMR");
    if (TBC_.VEREMR.str() == "S") VEREMR_();
    const std::string applies = up(TBC_.APLICAAU);
    // DiaTrb is subtracted from the dates below, so "U" lengthens seniority and "D" shortens it.
    // With 100 earlier days and 10 of absence, "U" moves the dates back 110 days and "D" 90.
    if (applies == "U")
        DiaTrb += DiaAusApl;
    else if (applies == "D")
        DiaTrb -= DiaAusApl;
    // The earlier days (and the absences) move both dates back.
    const bool commercial = TBC_.TIPCLD.str() == "C";
    F_ctl = F_emp;
    F_emp = commercial ? day_number(O_FCHCOMERCIAL(date_of(F_ctl), whole(DiaTrb), "-"))
                       : F_ctl - DiaTrb;
    F_ctl = F_cumpl;
    F_cumpl = commercial ? day_number(O_FCHCOMERCIAL(date_of(F_ctl), whole(DiaTrb), "-"))
                         : F_ctl - DiaTrb;
    if (debugging())
        debug(" DiaTrb " + num(DiaTrb) + " F_emp " + trace_date(date_of(F_emp)) + " F_cumpl " +
              trace_date(date_of(F_cumpl)) + " FbsqAntg " + trace_date(date_of(FbsqAntg)) +
              " F_Fin " + trace_date(date_of(F_Fin)));
    policy::read_param(TBC_.BUSCARTAG, "BusCarTag");
    // Mode "T" looks up by years from F_TABLA and is not handed F_emp or F_cumpl, so the shifts
    // made to those two dates do not enter its arguments.
    if (up(TBC_.BUSCARTAG) != "T") {
        POR_O_TBTAG();
    } else {
        policy::read_param(TBC_.DIAS_ANTG, "Dias_antg");
        CONTROLANT();
        if (TBC_.DIAS_ANTG <= 0) TBC_.DIAS_ANTG = 365;
        FFINPER = day_number(GLO.F_FINAL);
        const rt::Date table_date = date_of(F_TABLA);
        const long m = rt::month_of(table_date);
        const long d = rt::day_of(table_date);
        // When the table date's month and day fall within the period's, seniority is measured on
        // that anniversary instead of at the period end. For a period of 16 to 31 May, a table
        // date of 20 May gives 20 May of the closing year.
        if (m >= rt::month_of(GLO.F_INICIAL) && m <= rt::month_of(GLO.F_FINAL) &&
            d >= rt::day_of(GLO.F_INICIAL) && d <= rt::day_of(GLO.F_FINAL))
            FFINPER = day_number(anniversary_in_year(table_date, rt::year_of(date_of(FFINPER))));
        W_TANT = O_TBANTG(date_of(FFINPER), table_date, whole(TBC_.DIAS_ANTG));
    }
    if (debugging())
        debug(" W_TANT " + num(W_TANT) + " TAG:VAR_ANTG_01 " + num(TAG.VAR_ANTG_01) + " Tabla " +
              GLO.CLASE_ANTG.str());
}

// Leaves in wFinAus the day after the latest qualifying absence, or 0 when there is none or a read
// fails, so that CTL_PRIM keeps the start rule's date.
void Lq007::AUSAFECCUM() {
    policy::read_param(TBC_.AGRUP_CPT_AU, "Agrup_Cpt_AU");
    fact = O_FACTOR(EMP.JORNADA.str());
    HrsDia = TNM.HRS_DIA * fact;
    wFinAus = 0;
    CARGA_CAD();
    const std::string statement =
        "SELECT * FROM APE  WHERE  APE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " ORDER BY APE.F_INI DESC";
    rt::OpenedHere ape(APE);
    rt::OpenedHere apt(APT);
    if (!APE.send_sql(statement)) {
        short_stop();
        return;
    }
    // Rows come latest start first, so the first one that passes the checks is the one wanted and
    // the loop stops there. Absences whose type is not found in APT are passed over.
    while (APE.next()) {
        APT.clear();
        APT.AUSENCIA = APE.AUSENCIA.str();
        if (!APT.get(APT.APTLLAVE)) continue;
        // A blank grouping accepts each absence type found in APT; a grouping that loaded no
        // concepts accepts none.
        if (!TBC_.AGRUP_CPT_AU.blank()) {
            bool member = false;
            for (const QcadxEntry& e : QCADX.entries())
                if (rt::clip(e.CONCEPTO.str()) == rt::clip(APT.CONCEPTO.str())) member = true;
            if (!member) continue;
        }
        // The last day of the absence: its hours in whole days of the working day.
        if (HrsDia > APE.HORAS) {
            wFinAus = day_number(APE.F_INI);
        } else {
            // A started day counts as a whole one: 20 hours at 8 a day is 2.5, rounded up to 3, so
            // an absence from 1 March ends on 3 March. A quotient of 0 or less would end it before
            // it began, hence the start date.
            const double days = policy::quotient(APE.HORAS, HrsDia, "LQ007 AUSAFECCUM");
            wFinAus = day_number(APE.F_INI) + std::ceil(days) - 1;
            if (days <= 0) wFinAus = day_number(APE.F_INI);
        }
        break;
    }
    if (read_failed()) {
        short_stop();
        wFinAus = 0;
        return;
    }
    // Seniority resumes the day after, and the test keeps 0 meaning that no absence was found.
    if (wFinAus > 0) wFinAus += 1;
    if (debugging()) debug(" AusAfecCump fin de la ausencia + 1 " + trace_date(date_of(wFinAus)));
}

void Lq007::CARGA_CAD() {
    if (TBC_.AGRUP_CPT_AU.blank()) return;
    // Emptied first, so that a repeated load does not pile up concepts.
    QCADX.free();
    const std::string statement =
        "SELECT * FROM CAD  WHERE CAD.AGRUPACION = " + FNSQLFMT(TBC_.AGRUP_CPT_AU.str()) +
        " ORDER BY CAD.CONCEPTO";
    rt::OpenedHere cad(CAD);
    if (!CAD.send_sql(statement)) {
        short_stop();
        return;
    }
    while (CAD.next()) {
        QCADX.buffer.CONCEPTO = CAD.CONCEPTO.str();
        QCADX.add();
    }
    if (read_failed()) short_stop();
}

// VLD is opened here and stays in scope while BUSCAREMR reads F_RET_INCL from it. If the settings
// fail to load, no earlier days are added.
void Lq007::VEREMR_() {
    rt::OpenedHere vld(VLD);
    if (!load_settlement_settings()) {
        short_stop();
        return;
    }
    BUSCAREMR();
}

void Lq007::BUSCAREMR() {
    policy::read_param(TBC_.TIPCLDEMR, "TipCldEMR");
    policy::read_param(TBC_.TODOSEMR, "TodosEMR");
    const std::string statement =
        "SELECT * FROM EMR  WHERE  EMR.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " ORDER BY EMR.F_ANTIGUEDAD";
    rt::OpenedHere emr(EMR);
    if (!EMR.send_sql(statement)) {
        short_stop();
        return;
    }
    while (EMR.next()) {
        if (rt::clip(TBC_.TODOSEMR.str()) != "S" && EMR.F_ANTIGUEDAD >= EMP.F_ANTIGUEDAD) break;
        if (TBC_.TIPCLDEMR.str() == "C") {
            FEBRERO();
            // The commercial count includes the retirement day unconditionally; the calendar count
            // below does so only when the settlement settings say "S".
            DiaTrb += commercial_days_between(EMR.F_RETIRO, EMR.F_ANTIGUEDAD, false) + 1 + DIASFEB;
        } else {
            DiaTrb += EMR.F_RETIRO - EMR.F_ANTIGUEDAD;
            if (VLD.F_RET_INCL.str() == "S") DiaTrb += 1;
        }
        if (debugging())
            debug(" EMR " + trace_date(EMR.F_ANTIGUEDAD) + " " + trace_date(EMR.F_RETIRO) +
                  " DiaTrb " + num(DiaTrb));
    }
    if (read_failed()) short_stop();
}

// Completes February to 30 days when the retirement falls on its last day: the 28th adds 2, the
// 29th adds 1, and the 28th of a leap year adds 0. The reset matters because BUSCAREMR calls this
// for each commercial row.
void Lq007::FEBRERO() {
    DIASFEB = 0;
    if (rt::month_of(EMR.F_RETIRO) == 2 && rt::day_of(EMR.F_RETIRO) == O_LASTDAY(EMR.F_RETIRO))
        DIASFEB = 30 - static_cast<std::int32_t>(rt::day_of(EMR.F_RETIRO));
}

// Chooses the table left in GLO.CLASE_ANTG by comparing the seniority date with two limits. If
// either limit is missing, nothing is changed.
void Lq007::CONTROLANT() {
    policy::read_param(TBC_.FECHALIM1, "FechaLim1");
    policy::read_param(TBC_.FECHALIM2, "FechaLim2");
    policy::read_param(TBC_.TABLAANTG1, "TablaAntg1");
    if (TBC_.FECHALIM1 < 1 || TBC_.FECHALIM2 < 1) return;
    const std::int32_t seniority = EMP.F_ANTIGUEDAD.day_number();
    if (seniority >= TBC_.FECHALIM1) TBC_.TABLAANTG = TBC_.TABLAANTG1.str();
    // From the second limit on there is no table. All three names are cleared, because the last
    // line would otherwise fall back on TBC.TABLA.
    if (seniority >= TBC_.FECHALIM2) {
        TBC_.TABLAANTG = "";
        GLO.CLASE_ANTG = "";
        TBC.TABLA = "";
    }
    if (!TBC_.TABLAANTG.blank()) GLO.CLASE_ANTG = rt::first_chars(TBC_.TABLAANTG.str(), 2);
    if (GLO.CLASE_ANTG.blank()) GLO.CLASE_ANTG = TBC.TABLA.str();
}

// Runs after all the date shifts in CTL_PRIM, since it hands over their final values, and cuts the
// answer to a whole number for W_TANT.
void Lq007::POR_O_TBTAG() {
    policy::read_param(TBC_.TPLIMITE, "Tplimite");
    W_TANT = whole(O_TBTAG(TBLANTG, TBC_.TIPO_CTL.str(), GLO.F_FINAL, date_of(F_emp),
                           date_of(F_cumpl), date_of(FbsqAntg), date_of(F_Fin), TBC_.TPLIMITE.str(),
                           static_cast<std::uint8_t>(wPagVac), TBC_.DIASANO, TBC_.DEBUG));
}

}  // namespace seniority_bonus
