// The counting road of the Sunday policy: the days of the listed day types in the stretch,
// each checked against the days worked and the substitution hours, the Sundays the weekly
// controls take away (by consecutive weeks, or the week before each Sunday with its
// absences), the proportion against the hours already settled, and the line of the hours
// lost on a concept of their own.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/absences.h"
#include "common/basis.h"
#include "common/daytypes.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/earnings/sundays/ldf29.h"
#include "settlement/zelot.h"

namespace sundays {

namespace {
std::string up(std::string_view text) {
    return rt::upper(rt::clip(text));
}
std::string setting(std::string_view name, std::size_t width) {
    return settlement::variable(name, width);
}
std::int32_t whole(std::string_view name) {
    return settlement::to_long(settlement::variable_number(name));
}
// A blank setting counts as off, just like "N" in either case; any other text switches the control
// on.
bool off(std::string_view switch_value) {
    const std::string v = up(switch_value);
    return v.empty() || v == "N";
}
}  // namespace

// Each step works on the DIAS left by the one before, so the proportion is taken on the Sundays
// that survive the controls and is skipped when none do.
void Ldf29::CONTROL_NORMAL() {
    CONTARDIAS();
    if (!(DIAS > 0)) return;
    RESTARDIAS();
    if (DIAS > 0) PROPORCIONAL();
}

void Ldf29::CONTARDIAS() {
    QDIASS.free();
    FCHINI = LQE.F_ULP + 1;
    FCHFNL = LQE.F_RET_ANT;
    // The stretch never starts before the employee's own start: F_INGRESO when IND_CONVENIO is 1,
    // F_ANTIGUEDAD otherwise.
    if (rt::to_number(GLO.IND_CONVENIO.str()) != 1) {
        if (FCHINI < EMP.F_ANTIGUEDAD) FCHINI = EMP.F_ANTIGUEDAD;
    } else if (FCHINI < LQE.F_INGRESO) {
        FCHINI = LQE.F_INGRESO;
    }
    if (up(TBD.CALDIAS.str()) == "P") BUS_PRD();
    DIAST = 0;
    const std::string types = TBD.TIPOSDEDIAS.clip();
    for (rt::Date d = FCHINI; d <= FCHFNL; d = d + 1) {
        // With TIPCLD "C" the 31st is neither counted in DIAST nor tested for its type, so a
        // stretch from the 1st to the 31st gives DIAST 30.
        if (TBD.TIPCLD.str() == "C" && rt::day_of(d) > 30) continue;
        ++DIAST;
        // Each character is a day type of its own. A letter listed twice would count the same day
        // twice.
        for (const char c : types) {
            if (c == ' ') continue;
            PTIPDIA = std::string(1, c);
            POR_TIPODIA(d);
        }
    }
    // POR_TIPODIA adds hours, so this turns them into days: four matches at 8 hours give 32, and
    // 32 / 8 = 4.
    DIAS = ratio(DIAS, TNM.HRS_DIA, "horas por dia");
    if (debugging())
        debug(" CONTARDIAS " + rt::format_date(FCHINI, "@D6.") + " a " +
              rt::format_date(FCHFNL, "@D6.") + " Dias$ " + rt::num_text(DIAS) + " LOC:DiasT " +
              rt::num_text(DIAST));
}

// Adds a matching day to DIAS and queues it with its hours. Those queued hours later act as the
// mark of survival: the controls set them to 0 when the day is lost.
void Ldf29::POR_TIPODIA(rt::Date date) {
    WTIPDIA = O_TOMTIP(date);
    if (up(WTIPDIA) != up(PTIPDIA)) return;
    DIAS += TNM.HRS_DIA;
    QDIASS.buffer = QdiassEntry{};
    QDIASS.buffer.FECHA = date;
    QDIASS.buffer.WTIPDIA = WTIPDIA;
    QDIASS.buffer.HRS = HRSDIA;
    QDIASS.buffer.IND_FEST = DNH.IND_FEST.str();
    QDIASS.add();
    if (debugging())
        debug(" Dia " + rt::format_date(date, "@D6.") + " tipo " + WTIPDIA + " festivo " +
              DNH.IND_FEST.clip());
}

void Ldf29::RESTARDIAS() {
    TBD.CTLDIAS = setting("ldf:CtlDias", 1);
    // Without "T" the queue is not examined at all and DIAS keeps the plain count.
    if (up(TBD.CTLDIAS.str()) != "T") return;
    CONTROL_FEST();
    if (DIASREST < 0) DIASREST = 0;
    DIAS = DIASREST;
}

void Ldf29::CONTROL_FEST() {
    if (QDIASS.records() == 0) return;
    TBD.DIASLAB = setting("Ldf:DiasLab", 12);
    TBD.DIASLABH = setting("Ldf:DiasLabH", 12);
    TBD.RESTARALL = setting("Ldf:RestarAll", 5);
    if (TBD.DIASLABH.blank()) TBD.DIASLABH = TBD.DIASLAB.str();
    // Tests each queued day alone, with a window of one day. It is lost if no work is found on it
    // or if there are substitution hours. This runs before the weekly controls because they pass
    // over days whose hours are already 0.
    for (long i = 1; i <= QDIASS.records(); ++i) {
        QDIASS.get(i);
        SINP = 0;
        FINI = FFIN = QDIASS.buffer.FECHA;
        DIASLAB = TBD.DIASLAB.clip();
        RESTARALL();
        FFINS = QDIASS.buffer.FECHA;
        SUSTITUIR();
        if (WWCADHORAS > 0) QDIASS.buffer.HRS = 0;
        QDIASS.put();
    }
    if (QDIASS.records() == 0) return;
    CTROLSEM();
    CTROLSEMPDS();
    for (const QdiassEntry& e : QDIASS.entries()) {
        // Any hours above 0 count as a whole day, so a day cut from 8 hours to 4 still adds 1.
        if (e.HRS > 0) DIASREST += 1;
    }
}

void Ldf29::CTROLSEM() {
    TBD.CONTROLSEM = setting("Ldf:ControlSem", 4);
    if (off(TBD.CONTROLSEM.str())) return;
    TBD.DIASHABSEM = whole("Ldf:DiashabSem");
    TBD.DIASSEM = whole("Ldf:DiasSem");
    TBD.HORASCTL = whole("Ldf:HorasCtl");
    if (TBD.DIASHABSEM <= 0) TBD.DIASHABSEM = 5;
    if (TBD.DIASSEM <= 0) TBD.DIASSEM = 7;
    // Only whole weeks get a pass: with F_RET_ANT 30 days after F_ULP, 29 / 7 = 4.14 gives four
    // passes.
    NROSEM = static_cast<double>(LQE.F_RET_ANT - LQE.F_ULP - 1) / TBD.DIASSEM;
    const long passes = static_cast<long>(std::floor(NROSEM));
    for (long k = 1; k <= passes; ++k) {
        // Pass k examines the k-th week from the start of the period.
        FINI = GLO.F_INICIAL + static_cast<std::int32_t>((k - 1) * TBD.DIASSEM);
        FFIN = FINI + (TBD.DIASHABSEM - 1);
        if (k == 1 && FFIN > LQE.F_RET_ANT) FFIN = LQE.F_RET_ANT;
        // Two ends are kept for the week. Work is measured up to FFIN, while Sundays are taken
        // away up to FFINS; with 5 and 7 days, a week starting on the 1st uses the 5th and the
        // 7th.
        FFINS = FINI + (TBD.DIASSEM - 1);
        // Read before FINI may move to the seniority date, because it is the type of the week's
        // original first day that decides the one-day shift below.
        const bool first_day_off = up(O_TOMTIP(FINI)) != up(VSY.CLASE_DIA.str());
        if (FINI < EMP.F_ANTIGUEDAD) {
            FINI = EMP.F_ANTIGUEDAD;
            if (first_day_off && EMP.F_ANTIGUEDAD < FFINS) FINI = FINI - 1;
        }
        SINP = 1;
        DIASLAB = TBD.DIASLABH.clip();
        RESTARALL();
        SUSTITUIR();
        // RESTARALL leaves days in HRSLAB; here they become hours and the substitution hours are
        // added, as in 5 * 8 + 4 = 44.
        HRSLAB = HRSLAB * HRSDIA + WWCADHORAS;
        if (debugging())
            debug(" CtrolSem semana " + rt::format_date(FINI, "@D6.") + " a " +
                  rt::format_date(FFINS, "@D6.") + " horas " + rt::num_text(HRSLAB) +
                  " Ldf:HorasCtl " + rt::num_text(TBD.HORASCTL));
        // The week fails only when strictly below the control: 44 hours against 44 keep the
        // Sunday, 40 lose it.
        if (TBD.HORASCTL > HRSLAB) BUSCARSD();
    }
}

void Ldf29::CTROLSEMPDS() {
    TBD.CONTROLSEMPDS = setting("Ldf:ControlSemPdS", 5);
    if (off(TBD.CONTROLSEMPDS.str())) return;
    TBD.HORASCTL = settlement::to_long(settlement::variable_number("Ldf:HorasCtl") * FACT);
    TBD.DIASHABSEM = whole("Ldf:DiashabSem");
    TBD.DIASSEM = whole("Ldf:DiasSem");
    // The default here is 6 working days, not the 5 of CTROLSEM, so that the window covers the six
    // days before the Sunday.
    if (TBD.DIASHABSEM <= 0) TBD.DIASHABSEM = 6;
    if (TBD.DIASSEM <= 0) TBD.DIASSEM = 7;
    const long rows = QDIASS.records();
    for (long i = 1; i <= rows; ++i) {
        QDIASS.get(i);
        if (!(QDIASS.buffer.HRS > 0)) continue;
        DOMINGO = static_cast<std::int32_t>(QDIASS.buffer.FECHA.day_number() % 7);
        if (DOMINGO != 0) continue;
        // For a Sunday on the 14th with 6 and 7 days, work is measured from the 8th to the 13th
        // and FFINS is the 14th. FFINS must reach the Sunday itself or BUSCARSD would not find it.
        FINI = QDIASS.buffer.FECHA - TBD.DIASHABSEM;
        FFIN = QDIASS.buffer.FECHA - 1;
        FFINS = FINI + (TBD.DIASSEM - 1);
        // With "S" the absences replace the hours test entirely: a Sunday without absences is kept
        // however few hours were worked.
        if (up(TBD.TUMDOMAPE.str()) == "S") {
            BUSCARAPE();
            if (DIASAPE > 0) {
                HRSNOLIQ += QDIASS.buffer.HRS;
                // When the loss is recorded with a value of its own by GRABARCPT, the Sunday stays
                // in the count; otherwise it is removed from it.
                if (TBD.GRABAVALORDEDDOM.str() != "S") QDIASS.buffer.HRS = 0;
                QDIASS.put();
                if (debugging())
                    debug(" CtrolSemPdS ausencia " + rt::num_text(DIASAPE) + " domingo " +
                          rt::format_date(QDIASS.buffer.FECHA, "@D6.") + " LOC:HrsNoLiq " +
                          rt::num_text(HRSNOLIQ));
            }
            continue;
        }
        DIASLAB = TBD.DIASLABH.clip();
        RESTARALL();
        SUSTITUIR();
        HRSLAB = HRSLAB * HRSDIA + WWCADHORAS;
        if (debugging())
            debug(" CtrolSemPdS semana " + rt::format_date(FINI, "@D6.") + " a " +
                  rt::format_date(FFINS, "@D6.") + " horas " + rt::num_text(HRSLAB) +
                  " Ldf:HorasCtl " + rt::num_text(TBD.HORASCTL));
        if (TBD.HORASCTL > HRSLAB) BUSCARSD();
    }
}

// Takes away the queued days between FINI and FFINS that are not marked as holidays, adding HRSDIA
// to HRSNOLIQ for each. It moves the queue buffer, so a caller must get its row again before using
// it.
void Ldf29::BUSCARSD() {
    for (long i = 1; i <= QDIASS.records(); ++i) {
        QDIASS.get(i);
        if (up(QDIASS.buffer.IND_FEST.str()) == "S") continue;
        if (QDIASS.buffer.FECHA < FINI || QDIASS.buffer.FECHA > FFINS) continue;
        // A Sunday already taken adds nothing more to the hours lost.
        if (!(QDIASS.buffer.HRS > 0)) continue;
        HRSNOLIQ += HRSDIA;
        QDIASS.buffer.HRS = 0;
        QDIASS.put();
        if (debugging())
            debug(" BuscarSD domingo " + rt::format_date(QDIASS.buffer.FECHA, "@D6.") +
                  " LOC:HrsNoLiq " + rt::num_text(HRSNOLIQ));
    }
}

// Leaves the substitution hours in WWCADHORAS, which stays as it was when no group is set. The
// year, month and period settings apply only if all three are given; otherwise the period comes
// from the retirement date. GLO stays changed afterwards.
void Ldf29::SUSTITUIR() {
    TBD.AGRSUSTITUYE = setting("AgrSustituye", 4);
    if (TBD.AGRSUSTITUYE.blank()) return;
    TBD.ANO = setting("Ldf:Ano", 4);
    TBD.MES = setting("Ldf:Mes", 2);
    TBD.PRD = setting("Ldf:Prd", 2);
    if (TBD.ANO.blank() || TBD.MES.blank() || TBD.PRD.blank()) {
        O_PERIODOS(LQE.F_RETIRO, TBD.DEBUG);
    } else {
        GLO.ANO = TBD.ANO.clip();
        GLO.MES = TBD.MES.clip();
        GLO.PRD = TBD.PRD.clip();
    }
    GLO.TIPO_NOM = EMP.TIPO_NOM.str();
    GLO.CLASE_NOM = EMP.CLASE_NOM.str();
    WWCADHORAS = O_BASENV(TBD.AGRSUSTITUYE.clip(), EMP.EMPLEADO.str(), 1);
}

// Leaves the days worked in HRSLAB and adjusts the hours in the queue buffer only. CONTROL_FEST
// puts that buffer back; the weekly controls do not, so for them just HRSLAB matters.
void Ldf29::RESTARALL() {
    if (off(TBD.RESTARALL.str())) return;
    HRSLAB = 0;
    if (rt::clip(DIASLAB).empty()) return;
    // The suffix is added to DIASLAB itself, so callers must reload it before each call or the "P"
    // would pile up.
    if (SINP == 1) DIASLAB = rt::clip(DIASLAB) + "P";
    HRSLAB = O_DIASLBNET(FINI, FFIN, DIASLAB, TBD.DEBUG);
    // A day partly worked keeps that share of its hours: 0.5 of 8 leaves 4.
    if (TBD.DESCHORASAPE.clip() == "S" && HRSLAB > 0 && HRSLAB < 1)
        QDIASS.buffer.HRS = HRSLAB * QDIASS.buffer.HRS;
    if (!(HRSLAB > 0)) QDIASS.buffer.HRS = 0;
}

void Ldf29::BUSCARAPE() {
    DIASAPE = 0;
    TBD.AGRUPAPE = setting("AgrupAPE", 4);
    if (TBD.AGRUPAPE.blank()) return;
    // The search runs to FFINS, so an absence on the Sunday itself counts too, unlike the hours
    // test, which stops at FFIN.
    DIASAPE = O_AUSEBAS(TBD.AGRUPAPE.clip(), FINI, FFINS);
}

void Ldf29::PROPORCIONAL() {
    TBD.PROPORCIONAL = setting("Ldf:Proporcional", 4);
    if (TBD.PROPORCIONAL.blank()) return;
    WHRSLIQ = DIAS * TNM.HRS_DIA;
    HORASPERIODO = TNM.HRS_DIA * TNM.DIAS_P;
    const std::string how = up(TBD.PROPORCIONAL.str());
    if (how == "BL" || how == "HL") {
        W_BASEH = 0;
        TBD.AGRUPPROP = setting("ldf:AgrupProp", 4);
        if (TBD.AGRUPPROP.blank()) return;
        W_BASEH = settled(TBD.AGRUPPROP.str(), true);
        if (how == "HL") {
            // "HL" measures the period by the days actually walked in DIAST, whereas "BL" keeps
            // the fixed DIAS_P.
            if (DIAST <= 0) DIAST = settlement::to_long(TNM.DIAS_P);
            HORASPERIODO = DIAST * TNM.HRS_DIA;
        }
        if (!(W_BASEH > 0)) return;
        // The Sunday hours leave the period before the ratio is taken. With 4 Sundays of 8 hours
        // in 30 days, 240 - 32 = 208; 104 settled hours then give 32 * 104 / 208 = 16, or 2 days.
        HORASPERIODO -= WHRSLIQ;
        WHRSLIQ = WHRSLIQ * ratio(W_BASEH, HORASPERIODO, "horas del periodo");
    } else if (how == "VL") {
        TBD.AGRUPPROP = setting("ldf:AgrupProp", 4);
        if (TBD.AGRUPPROP.blank()) return;
        W_BASEV = settled(TBD.AGRUPPROP.str(), false);
        // "VL" turns the count round to the rest of the period: 240 - 32 = 208 hours, which become
        // 26 days.
        WHRSLIQ = HORASPERIODO - WHRSLIQ;
    }
    DIAS = ratio(WHRSLIQ, TNM.HRS_DIA, "horas por dia");
    if (debugging())
        debug(" Proporcional " + how + " WHrsLiq$ " + rt::num_text(WHRSLIQ) + " Dias$ " +
              rt::num_text(DIAS));
}

// Borrows the current concept, hours and value to write the lost hours through GRABARLQD, then
// restores all four so that the Sunday concept goes on unchanged.
void Ldf29::GRABARCPT() {
    if (TBD.GRAB_CPT.blank() || !(HRSNOLIQ > 0)) return;
    const std::string type = TBC.TIPO.str(), code = TBC.CONCEPTO.str();
    const std::string kind = TBD.TIPOCPTDEDDOM.clip();
    // Any type other than "1" or "2", blank included, is recorded as "1".
    TBC.TIPO = kind == "1" || kind == "2" ? kind : std::string("1");
    TBC.CONCEPTO = TBD.GRAB_CPT.clip();
    W_VALORORI = W_VALOR;
    W_HORASORI = W_HORAS;
    W_HORAS = HRSNOLIQ;
    // Without "S" the line carries the W_VALOR already in place, not one worked out from the lost
    // hours.
    if (TBD.GRABAVALORDEDDOM.str() == "S") W_VALOR = HRSNOLIQ * GLO.W_SALH_ACT;
    if (debugging())
        debug(" GrabarCpt domingos perdidos " + TBD.GRAB_CPT.clip() + " horas " +
              rt::num_text(W_HORAS) + " valor " + rt::num_text(W_VALOR));
    GRABARLQD(TBD.GRAB_CPT.clip(), 0, W_HORAS, W_VALOR, ZELOT::MOD.LDV.SAL_PRO_CPT);
    TBC.TIPO = type;
    TBC.CONCEPTO = code;
    W_VALOR = W_VALORORI;
    W_HORAS = W_HORASORI;
}

}  // namespace sundays
