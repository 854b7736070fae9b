// The vacation policy: the vacation days owed at the end of the employment (service days
// by calendar or hours worked, less absences, per year of service, from a seniority table
// or from the vacation records, less the days already paid), valued at the concept's
// average daily salary, with a second concept under its payment type, the devolution of
// vacation taken in advance, and the settlement's vacation savings.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/absences.h"
#include "common/average.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/seniority.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/cnm.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tag.h"
#include "data/tables/tnm.h"
#include "data/tables/tva.h"
#include "data/tables/vac.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/benefits/vacation/enjoyed.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace {

std::string num_vacation_vacation(double v) {
    return rt::num_text(v);
}
std::string up_vacation_vacation(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// Settings are looked up under whatever TBC.CONCEPTO holds at the moment of the call, so those of
// the vacation concept must be read before DEVOLUC replaces that code. Longer values are limited
// to the given width.
std::string setting_vacation_vacation(std::string_view name, std::size_t width) {
    return rt::fit_at_most(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", name), width);
}
double number_setting_vacation_vacation(std::string_view name) {
    return rt::to_number(setting_vacation_vacation(name, 20));
}
// The setting holds a date as a day number. Callers treat a day number of 0 or less as a date that
// was not given.
rt::Date date_setting_vacation_vacation(std::string_view name) {
    return rt::Date::from_day_number(settlement::to_long(number_setting_vacation_vacation(name)));
}

// The concept's settings of vacations, each from its "Ldf:" concept variable.
struct VacationVacationGrptbd {
    rt::String<1> TIPCLD, TIPAU;
    rt::Date FI_AU, FF_AU;
    rt::String<4> AGRUP_CPT_AU;
    rt::String<1> APLICAAU, TIPO_PAG;
    rt::String<4> NPAG;
    double FRACCION = 0;
    // DIAS_SAL_PRO is the length of the average's window and also of the last absence window.
    // DIASANO, when above 0, replaces the 365 or 360 days per year. DIAS_MINIMOS is the service
    // below which nothing is paid.
    std::int32_t DIAS_SAL_PRO = 0, DIASANO = 0, DIAS_MINIMOS = 0;
    // Vacation days earned per year of service; at 0 or less PORCLASE looks for them, unless the
    // days come from the table or the records.
    double DIAVAC = 0;
    std::uint8_t DEBUG = 0;
    rt::String<1> AUPROMEDIO;
    std::uint8_t N_VAR_CONS = 0;
    std::int32_t DIAS_MIN_CONS = 0;
    rt::String<1> PM2PS3;
    rt::CString<5> REDONDEODIAS, PAGTIPO1;
    rt::String<4> OTRCPT1;
    rt::CString<5> MNJDIASALPRO;
    double DIAFACT = 0;
    rt::CString<5> DIASVACEQ;
    rt::CString<4> MNJANTICIPOS;
    rt::String<4> CPTODEV;
    rt::String<1> TIPCLDPROM;
    rt::CString<5> INDIA31, TPDIASVAC;
    rt::CString<21> TABLAANTG;
    rt::CString<5> COMPARA, CPTOOTR;
    rt::String<4> CALDIAST, AGRUPHRSTTL;
    double DIVHRSTTL = 0;
    rt::CString<5> MNJFF_FPAGOS, MNJDAYFEB, MNJFECVAC;
    rt::Date FECVAC;
    rt::String<1> APLICAAUCTR;
    rt::String<5> MNJHORAS, TIPOVAC;
};

// One settlement of the vacation concept. The methods pass results through these fields rather
// than through arguments, so their order matters: run calls LIQUIDA, which takes the absences
// first and then the normal or the extra path; both paths can reach PAGO_VAC, which values the
// days and lets PAGOT1 split them. COMPARA then reduces the value, and write_line posts what is
// left. The tables and LDV are shared state outside the object.
struct Ldf03 {
    VacationVacationGrptbd TBD;
    rt::Date LQEF_RETIRO, EMPF_ANTIGUEDAD;
    // W_VALOR is the amount to pay. DIAS_VF is the days being valued and DIAS_PORC the days shown
    // on the line; they are set separately, so a change to one usually needs a look at the other.
    double W_VALOR = 0, W_HORAS = 0, DIAS_VF = 0, DIAS_PORC = 0;
    // Set to 1 when the line already had an amount or a manual mark; run then writes nothing.
    std::int32_t MANUAL = 0;
    double VLROTRCPT = 0, DIAAUS = 0, DIASAV = 0;
    rt::Date FCHINIAU;
    // Working values, named as the trace lines print them.
    double Dias_T_V = 0;
    // DiaAno is the divisor that turns days of service into years. It stays 0 until CALDIAST or
    // DIASANO sets it, and divided then yields 0.
    std::int32_t DiaAno = 0, sumdiafebrero = 0;
    // DiasVacT is the service before absences, Dias_V the days earned, D_V the days already paid,
    // and DiaAus the absences that reduce the service.
    double DIA31_ = 0, DiasVacT = 0, N_Per = 0, Dias_V = 0, D_V = 0, DiaAus = 0;
    double diasAuUlta = 0, DiasDeausencia = 0, HrsTrab = 0, dias_eq = 0;
    LdvGroup& LDV = ZELOT::MOD.LDV;

    bool debugging() const { return TBD.DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }
    // When this holds, the retirement date is already the day after the last day worked, so tests
    // on the real last day go one day back.
    bool retirement_day_worked() const { return up_vacation_vacation(VLD.F_RET_INCL.str()) == "S"; }
    // n / d, or 0 with one trace line naming the policy, the employee and the concept.
    double divided(double n, double d, std::string_view what) const {
        if (d != 0) return n / d;
        trace_line("LDF03 division por cero (" + std::string(what) + ") Empleado " +
                   EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip());
        return 0;
    }
    // Only a capital J selects the calendar count; any other code, blank included, takes the
    // commercial one.
    bool calendar_days() const { return rt::clip(TBD.TIPCLD.str()) == "J"; }

    void run();
    void LIQUIDA();
    void COMPARA();
    void write_line();
    void AUSENCIAS();
    void VACACIONES_NORMALES();
    void CALDIAST();
    void NORMAL_();
    void PORHRSTRAB();
    void DIA31();
    void MANEJOFEBRERO();
    void PORCLASE();
    void CONSTRUCCION_();
    void VAC_P();
    void DIASNORMAL();
    void VERCALDIASVAC();
    void DIASVAC();
    void DIASEQUIVALENTES();
    bool non_working(const std::string& day_class, rt::Date d);
    void VACACIONES_EXTRAS();
    void PAGO_VAC();
    void PAGOT1();
    void GELMOR_();
    void VUSK_();
    void DEVOLUC();
};

// Reads the settings needed by every path, fixes the two dates that bound the service, then
// computes, compares and writes. The debug switch is read first because the trace lines depend on
// it.
void Ldf03::run() {
    TBD = VacationVacationGrptbd{};
    TBD.DEBUG = static_cast<std::uint8_t>(
        settlement::to_long(number_setting_vacation_vacation("Ldf:Debug")));
    TBD.COMPARA = setting_vacation_vacation("Ldf:Compara", 4);
    TBD.MNJDAYFEB = setting_vacation_vacation("Ldf:MnjDayFeb", 4);
    TBD.CPTOOTR = setting_vacation_vacation("Ldf:CptoOtr", 4);
    TBD.MNJFECVAC = setting_vacation_vacation("Ldf:MnjFecVac", 4);
    TBD.FECVAC = date_setting_vacation_vacation("Ldf:FecVac");
    TBD.APLICAAUCTR = setting_vacation_vacation("Ldf:APlicaAUCtr", 1);
    TBD.MNJHORAS = setting_vacation_vacation("Ldf:MnjHoras", 5);
    TBD.OTRCPT1 = setting_vacation_vacation("Ldf:OtrCpt1", 4);
    // A blank setting means full daily hours in write_line, without the FCTJOR factor.
    if (TBD.MNJHORAS.blank()) TBD.MNJHORAS = "S";
    if (debugging()) debug(" --------INICIA CALCULO DE VACACIONES---------------------");
    TBD.MNJFF_FPAGOS = setting_vacation_vacation("Ldf:MnjfF_FPagos", 4);
    LQEF_RETIRO = LQE.F_RETIRO;
    EMPF_ANTIGUEDAD = EMP.F_ANTIGUEDAD;
    // A later start of the vacation count moves it; an earlier one does not.
    if (rt::clip(TBD.MNJFECVAC.str()) == "S" && TBD.FECVAC.day_number() > 0 &&
        EMPF_ANTIGUEDAD < TBD.FECVAC)
        EMPF_ANTIGUEDAD = TBD.FECVAC;
    // "S" ends the service at LQE.F_RET_ANT and "A" at LQE.FCH_RETAUTO; any other value keeps
    // LQE.F_RETIRO. The later counts all use this chosen date.
    const std::string end = up_vacation_vacation(TBD.MNJFF_FPAGOS.str());
    if (end == "S") {
        LQEF_RETIRO = LQE.F_RET_ANT;
    } else if (end == "A") {
        LQEF_RETIRO = LQE.FCH_RETAUTO.date;
    }
    if (debugging())
        debug(" LQE:F_RETIRO " + trace_date(LQE.F_RETIRO) + " LQEF_Retiro " +
              trace_date(LQEF_RETIRO) + " EMPF_ANTIGUEDAD " + trace_date(EMPF_ANTIGUEDAD) +
              " Ldf:OtrCpt1 " + TBD.OTRCPT1.clip() + " Ldf:Compara " + TBD.COMPARA.str() +
              " Ldf:CptoOtr " + TBD.CPTOOTR.str());
    // Starts from the amount already on the line, which is how LIQUIDA recognises a line that must
    // be left alone.
    W_VALOR = LQD.VALOR;
    W_HORAS = 0;
    DIASAV = 0;
    LIQUIDA();
    COMPARA();
    if (MANUAL == 1) return;
    if (W_VALOR > 0) write_line();
    // Runs even when there was nothing to write, but not for a manual line, which returned above.
    O_AHORROVACA("2");
}

// Decides whether the concept is to be computed at all, loads the remaining settings with their
// defaults, and then runs one of the two paths. On an early return the fields of the calculation
// keep their starting values.
void Ldf03::LIQUIDA() {
    MANUAL = 0;
    TBD.NPAG = setting_vacation_vacation("Ldf:Npag", 4);
    if (debugging()) debug(" Ldf:Npag " + TBD.NPAG.str());
    if (rt::clip(TBD.NPAG.str()) == "S") return;
    if (debugging())
        debug(" w_Valor " + num_vacation_vacation(W_VALOR) + " LQD:manual_ " + LQD.MANUAL_.str());
    // An amount already present, or any manual mark, even with a zero amount, is respected and not
    // recomputed.
    if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
        MANUAL = 1;
        return;
    }
    VacationVacationGrptbd& t = TBD;
    t.DIAS_SAL_PRO = settlement::to_long(number_setting_vacation_vacation("Ldf:Dias_Sal_Pro"));
    t.DIASANO = settlement::to_long(number_setting_vacation_vacation("Ldf:DiasAno"));
    t.TIPCLD = setting_vacation_vacation("Ldf:TipCld", 1);
    // The payroll's calendar stands in for a blank one. This has to happen before TIPCLDPROM is
    // defaulted below, as that copies TIPCLD.
    if (t.TIPCLD.blank()) t.TIPCLD = NOM.CALENDARIO.str();
    t.TIPAU = setting_vacation_vacation("Ldf:TipAu", 1);
    t.FI_AU = date_setting_vacation_vacation("Ldf:Fi_Au");
    t.FF_AU = date_setting_vacation_vacation("Ldf:Ff_Au");
    t.AGRUP_CPT_AU = setting_vacation_vacation("Ldf:Agrup_Cpt_AU", 4);
    t.APLICAAU = setting_vacation_vacation("Ldf:APlicaAU", 1);
    t.DIAS_MINIMOS = settlement::to_long(number_setting_vacation_vacation("Ldf:Dias_Minimos"));
    t.TIPO_PAG = setting_vacation_vacation("Ldf:Tipo_Pag", 1);
    t.FRACCION = number_setting_vacation_vacation("Ldf:Fraccion");
    t.DIAVAC = number_setting_vacation_vacation("Ldf:DiaVac");
    t.AUPROMEDIO = setting_vacation_vacation("Ldf:AUPromedio", 1);
    t.PM2PS3 = setting_vacation_vacation("Ldf:Pm2Ps3", 1);
    t.REDONDEODIAS = setting_vacation_vacation("Ldf:RedondeoDias", 4);
    t.MNJDIASALPRO = setting_vacation_vacation("Ldf:MnjDiaSalpro", 4);
    t.DIAFACT = number_setting_vacation_vacation("Ldf:DiaFact");
    t.MNJANTICIPOS = setting_vacation_vacation("Ldf:MnjAnticipos", 3);
    t.TIPCLDPROM = setting_vacation_vacation("Ldf:TipCldProm", 1);
    t.INDIA31 = setting_vacation_vacation("Ldf:InDia31", 4);
    t.CALDIAST = setting_vacation_vacation("Ldf:caldiasT", 4);
    t.TIPOVAC = setting_vacation_vacation("Ldf:TipoVac", 5);
    if (t.TIPCLDPROM.blank()) t.TIPCLDPROM = t.TIPCLD.str();
    if (debugging())
        debug(" Ldf:TipCldProm " + t.TIPCLDPROM.str() + " Ldf:TipCld " + t.TIPCLD.str() +
              " Ldf:TipoVac " + t.TIPOVAC.clip() + " VSY:Rel_Salin " + VSY.REL_SALIN.str() +
              " EMP:Rel_Laboral " + EMP.REL_LABORAL.str() + " Ldf:MnjHoras " + t.MNJHORAS.clip() +
              " Ldf:Pm2Ps3 " + t.PM2PS3.str() + " EMP:Fact_Prest " +
              num_vacation_vacation(EMP.FACT_PREST));
    GLO.DIAS_VR = 0;
    GLO.DIAS_VAC = 0;
    // A year in the average's own calendar, which may differ from the calendar of the service
    // count.
    if (t.DIAS_SAL_PRO <= 0) t.DIAS_SAL_PRO = rt::clip(t.TIPCLDPROM.str()) == "J" ? 365 : 360;
    // Must come before either path: the normal one deducts DiaAus from the service, and PAGO_VAC
    // hands one of the absence counts to the average.
    AUSENCIAS();
    if (up_vacation_vacation(t.TIPOVAC.str()) == "E") {
        VACACIONES_EXTRAS();
    } else {
        VACACIONES_NORMALES();
    }
}

// Pays only the excess over another concept of the same settlement. It runs after LIQUIDA because
// it lowers the finished W_VALOR; a failed query leaves W_VALOR as computed.
void Ldf03::COMPARA() {
    if (up_vacation_vacation(TBD.COMPARA.str()) != "S" || TBD.CPTOOTR.blank()) return;
    if (debugging()) debug(" Otro concepto " + TBD.CPTOOTR.str());
    // The compared concept's lines of this settlement, all of them: several lines of it
    // reduce this concept by their total.
    const std::string FILTRADO =
        " SELECT * FROM LQD  WHERE  LQD.EMPLEADO   = " + FNSQLFMT(LQE.EMPLEADO.str()) + " AND " +
        " LQD.CNS_LQE    = " + std::to_string(LQE.CNS) + " AND " +
        " LQD.CONCEPTO   = " + FNSQLFMT(TBD.CPTOOTR.str());
    if (debugging()) debug(FILTRADO);
    rt::OpenedHere lqd(LQD);
    bool found = false;
    VLROTRCPT = 0;
    if (!LQD.send_sql(FILTRADO)) {
        settlement::statement_failed(
            rt::error_text() + " LQD " + rt::driver_message() + " " + FILTRADO, FILTRADO);
        return;
    }
    while (LQD.next()) {
        found = true;
        VLROTRCPT += LQD.VALOR;
    }
    // An error part way through the rows drops the partial total instead of subtracting it.
    if (rt::error_code() != rt::kNoRecordAvailable) {
        settlement::statement_failed(
            rt::error_text() + " LQD " + rt::driver_message() + " " + FILTRADO, FILTRADO);
        return;
    }
    if (!found) {
        if (debugging())
            debug(" No encontro definitivas por el concepto " + TBD.CPTOOTR.str() +
                  " LQEF_Retiro " + trace_date(LQEF_RETIRO));
    }
    // With 500000 computed and 200000 on the other concept, 300000 is paid; with 600000 there, the
    // value becomes 0 and run writes no line. Equal amounts also give 0.
    if (VLROTRCPT > 0) {
        if (VLROTRCPT <= W_VALOR) {
            W_VALOR = W_VALOR - VLROTRCPT;
            if (debugging())
                debug(" SE PAGA DIFERENCIA " + num_vacation_vacation(W_VALOR) + " LOC:VLROTRCPT " +
                      num_vacation_vacation(VLROTRCPT));
        } else {
            W_VALOR = 0;
            if (debugging()) debug(" ESTE CONCEPTO NO SE LIQUIDA " + num_vacation_vacation(0));
        }
    }
}

// Posts the concept's line. The average is converted here, after W_VALOR has been worked out from
// the daily figure: 80000 a day with 8 hours a day and 240 hours a month becomes 80000 / 8 * 240 =
// 2400000. Calling it twice would convert twice.
void Ldf03::write_line() {
    // The daily average becomes a monthly one.
    LDV.SAL_PRO_CPT = divided(LDV.SAL_PRO_CPT, TNM.HRS_DIA, "horas por dia") * TNM.HORS_POR_MES;
    GLO.DIAS_VAC = DIAS_VF;
    if (debugging())
        debug(" w_Valor " + num_vacation_vacation(W_VALOR) + " Tbc:Concepto " +
              TBC.CONCEPTO.clip() + " Tbd:OtrCpt1 " + TBD.OTRCPT1.clip() + " GLO:Dias_Vac " +
              num_vacation_vacation(GLO.DIAS_VAC));
    // For 15 days of 8 hours the line carries 120 hours, or 60 with a FCTJOR of 0.5 when the
    // setting is not "S". If that product is not above 0, W_HORAS keeps its earlier value.
    if (up_vacation_vacation(TBD.MNJHORAS.str()) == "S") {
        W_HORAS = DIAS_PORC * TNM.HRS_DIA;
    } else if (TNM.HRS_DIA * LDV.FCTJOR > 0) {
        W_HORAS = DIAS_PORC * TNM.HRS_DIA * LDV.FCTJOR;
    }
    if (debugging())
        debug(" al final w_Valor " + num_vacation_vacation(W_VALOR) + " Dias_Porc$ " +
              num_vacation_vacation(DIAS_PORC) + " Ldf:MnjHoras " + TBD.MNJHORAS.clip() +
              " W_HORAS " + num_vacation_vacation(W_HORAS));
    GRABARLQD(TBC.CONCEPTO.str(), DIAS_PORC, W_HORAS, W_VALOR, LDV.SAL_PRO_CPT);
}

// Counts absences over two windows: the configured one into DIAAUS, and the last DIAS_SAL_PRO days
// before retirement into diasAuUlta. The settings then choose which of them reduces the service
// and which goes to the settlement's header.
void Ldf03::AUSENCIAS() {
    DIAAUS = DiaAus = diasAuUlta = 0;
    VacationVacationGrptbd& t = TBD;
    if (!rt::clip(t.TIPAU.str()).empty()) {
        // Start of the last window: DIAS_SAL_PRO days back from the end date, by plain subtraction
        // or, for calendar "C", by commercial dates.
        FCHINIAU = LQEF_RETIRO - t.DIAS_SAL_PRO;
        if (up_vacation_vacation(t.TIPCLD.str()) == "C")
            FCHINIAU = O_FCHCOMERCIAL(LQEF_RETIRO, t.DIAS_SAL_PRO, "-");
        // No absence window may begin before the vacation count does. For 100 days of service and
        // a window of 360, it starts at EMPF_ANTIGUEDAD.
        if (FCHINIAU < EMPF_ANTIGUEDAD) FCHINIAU = EMPF_ANTIGUEDAD;
        // Without configured dates the total window falls back to the last one, and both counts
        // then cover the same days.
        if (t.FI_AU.day_number() <= 0) t.FI_AU = FCHINIAU;
        if (t.FI_AU < EMPF_ANTIGUEDAD) t.FI_AU = EMPF_ANTIGUEDAD;
        if (t.FF_AU.day_number() <= 0) t.FF_AU = LQEF_RETIRO;
        DIAAUS = O_REVAPE(t.TIPAU.str(), t.FI_AU, t.FF_AU, t.AGRUP_CPT_AU.str(), t.DEBUG);
        if (debugging())
            debug(" Dias de Ausencia Totales " + num_vacation_vacation(DIAAUS) + " del " +
                  trace_date(t.FI_AU) + " al " + trace_date(t.FF_AU));
        diasAuUlta = O_REVAPE(t.TIPAU.str(), FCHINIAU, LQEF_RETIRO, t.AGRUP_CPT_AU.str(), t.DEBUG);
        if (debugging())
            debug(" Dias de Ausencia Ultimo Ano " + num_vacation_vacation(diasAuUlta) +
                  " Ldf:APlicaAU " + t.APLICAAU.str() + " del " + trace_date(FCHINIAU) + " al " +
                  trace_date(LQEF_RETIRO));
        // "A" deducts the last window's absences from the service and "T" the configured window's;
        // any other value leaves DiaAus at 0 and the service whole.
        const std::string which = up_vacation_vacation(t.APLICAAU.str());
        if (which == "A") {
            DiaAus = diasAuUlta;
        } else if (which == "T") {
            DiaAus = DIAAUS;
        }
    }
    // Where the employee's relation equals VSY.REL_SALIN, the discount is filled in only if the
    // settlement carries none of its own.
    if (EMP.REL_LABORAL.str() == VSY.REL_SALIN.str() && LQE.TIEMP_DSCTO <= 0) {
        LDV.TIEMP_DSCTO = DiaAus;
        if (debugging())
            debug(" Por salario Integral Dias de DiaAus$ " + num_vacation_vacation(DiaAus) +
                  " LDV:tiemp_dscto " + num_vacation_vacation(LDV.TIEMP_DSCTO));
    }
    // Independent of the choice above: the header may receive one absence count while the service
    // loses the other, or none. It overwrites a discount already there.
    const std::string header = up_vacation_vacation(t.APLICAAUCTR.str());
    if (header == "A" || header == "T") {
        LQE.TIEMP_DSCTO = header == "A" ? diasAuUlta : DIAAUS;
        LDV.TIEMP_DSCTO = LQE.TIEMP_DSCTO;
        if (debugging())
            debug(" Ldf:APlicaAUCtr " + t.APLICAAUCTR.str() + " LQE:Tiemp_Dscto " +
                  num_vacation_vacation(LQE.TIEMP_DSCTO));
    }
    // Published even when no absence type is set, so that both hold 0 rather than figures from an
    // earlier calculation.
    ZELOT::MOD.AUSEUA = diasAuUlta;
    ZELOT::MOD.AUSETTL = DIAAUS;
}

// Finds the days of service and the days earned per year, checks the minimum, and leaves the rest
// to VAC_P. When it stops at the minimum, W_VALOR is still not above 0, so run writes no line.
void Ldf03::VACACIONES_NORMALES() {
    CALDIAST();
    // Has to follow CALDIAST, which sets DiaAno itself and would overwrite the configured figure.
    if (TBD.DIASANO > 0) DiaAno = TBD.DIASANO;
    TBD.TPDIASVAC = setting_vacation_vacation("Ldf:TpDiasVac", 4);
    const std::string source = up_vacation_vacation(TBD.TPDIASVAC.str());
    // With "T" or "D" the days come from a seniority table or the vacation records, so no yearly
    // figure is looked up.
    if (TBD.DIAVAC <= 0 && source != "T" && source != "D") PORCLASE();
    if (debugging())
        debug(" Empleado " + EMP.EMPLEADO.clip() + " Dias por Ano " +
              num_vacation_vacation(DiaAno) + " Dias de Vacaciones " +
              num_vacation_vacation(TBD.DIAVAC) + " Ldf:TpDiasVac " + TBD.TPDIASVAC.str());
    // The minimum is tested on service without absences: 100 days less 15 gives 85, which fails a
    // minimum of 90.
    Dias_T_V = Dias_T_V - DiaAus;
    // May replace DIAS_MINIMOS, so it must stay ahead of the test below.
    CONSTRUCCION_();
    if (TBD.DIAS_MINIMOS > Dias_T_V) {
        if (debugging())
            debug(" No Liquidado por dias minimos Empleado " + EMP.EMPLEADO.clip() +
                  " No Liquidado por dias minimos " + num_vacation_vacation(TBD.DIAS_MINIMOS) +
                  " Dias calculados " + num_vacation_vacation(Dias_T_V));
        return;
    }
    VAC_P();
}

void Ldf03::CALDIAST() {
    if (debugging())
        debug(" inic caldiasT Ldf:caldiasT " + TBD.CALDIAST.clip() + " LQEF_Retiro " +
              trace_date(LQEF_RETIRO) + " EMPF_ANTIGUEDAD " + trace_date(EMPF_ANTIGUEDAD));
    if (up_vacation_vacation(TBD.CALDIAST.str()) == "HT") {
        PORHRSTRAB();
    } else {
        NORMAL_();
    }
}

// Service by dates. The calendar count is a plain difference of dates over 365; the commercial one
// is over 360 and is corrected for a final 31st and for the short end of February.
void Ldf03::NORMAL_() {
    if (calendar_days()) {
        Dias_T_V = LQEF_RETIRO - EMPF_ANTIGUEDAD;
        DiaAno = 365;
    } else {
        Dias_T_V = commercial_days_between(LQEF_RETIRO, EMPF_ANTIGUEDAD, false);
        // Leaves its result in DIA31_, which VAC_P and PAGO_VAC use again later without a new
        // call.
        DIA31();
        Dias_T_V += DIA31_;
        DiaAno = 360;
        MANEJOFEBRERO();
        Dias_T_V += sumdiafebrero;
    }
    if (debugging())
        debug(" Por Normal_ Dias_T_V$ " + num_vacation_vacation(Dias_T_V) + " DiaAno# " +
              num_vacation_vacation(DiaAno) + " sumdiafebrero# " +
              num_vacation_vacation(sumdiafebrero));
}

// Service from hours worked: hours accumulated since the start of the count, plus those of this
// settlement, divided by the hours of a day. For example, 4000 + 160 hours at 8 a day give 520
// days.
void Ldf03::PORHRSTRAB() {
    TBD.AGRUPHRSTTL = setting_vacation_vacation("Ldf:AgrupHrsTTL", 4);
    if (TBD.AGRUPHRSTTL.blank()) return;
    // The setting is in hundredths of an hour: 750 means 7.5 hours a day. At 0 or less the
    // payroll's daily hours are used.
    TBD.DIVHRSTTL = rt::round_to(number_setting_vacation_vacation("Ldf:DivHrsTTL") / 100, 1e-12);
    if (TBD.DIVHRSTTL <= 0) TBD.DIVHRSTTL = TNM.HRS_DIA;
    HrsTrab = O_SALPRO(TBD.AGRUPHRSTTL.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                       EMP.CLASE_NOM.str(), EMPF_ANTIGUEDAD, LQEF_RETIRO, 1);
    if (debugging())
        debug(" ACU HrsTrab$ " + num_vacation_vacation(HrsTrab) + " Tbd:AgrupHrsTTL " +
              TBD.AGRUPHRSTTL.clip());
    BASELQD(TBC.CONCEPTO.str(), TBD.AGRUPHRSTTL.str());
    // LDV.HRSLQD is read straight after BASELQD; another call placed between them could change the
    // shared LDV.
    HrsTrab += LDV.HRSLQD;
    Dias_T_V = divided(HrsTrab, TBD.DIVHRSTTL, "horas por dia");
    DiaAno = calendar_days() ? 365 : 360;
    if (debugging())
        debug(" Dias_T_V$ " + num_vacation_vacation(Dias_T_V) + " HrsTrab$ " +
              num_vacation_vacation(HrsTrab));
    // With no hours found, the service falls back to the dates, and NORMAL_ also sets DiaAno
    // again.
    if (Dias_T_V <= 0) NORMAL_();
}

// Gives one extra day to a commercial count that ends on a 31st. With a retirement date of 1 April
// and the retirement day counted as worked, 31 March is tested and DIA31_ becomes 1.
void Ldf03::DIA31() {
    DIA31_ = 0;
    if (up_vacation_vacation(TBD.INDIA31.str()) != "S") return;
    rt::Date tested = LQEF_RETIRO;
    if (retirement_day_worked()) tested = tested - 1;
    if (rt::day_of(tested) == 31) DIA31_ = 1;
    if (debugging())
        debug(" Empleado " + EMP.EMPLEADO.clip() + " Ldf:InDia31 " + TBD.INDIA31.str() +
              " F_retiro " + trace_date(tested) + " DIA31$ " + num_vacation_vacation(DIA31_));
}

void Ldf03::MANEJOFEBRERO() {
    // Cleared on each call, since both NORMAL_ and VAC_P call this and add the result to counts of
    // their own.
    sumdiafebrero = 0;
    if (rt::month_of(LQEF_RETIRO) != 2 || up_vacation_vacation(TBD.TIPCLD.str()) != "C") return;
    const std::int32_t DayF = O_LASTDAY(LQEF_RETIRO);
    const rt::Date datefeb = rt::make_date(2, DayF, rt::year_of(LQEF_RETIRO));
    // The retirement day itself: a retirement day counted as worked has moved the date to
    // the day after, and 27 February would otherwise read as the end of the month.
    rt::Date FCTFEB = LQEF_RETIRO;
    if (retirement_day_worked()) FCTFEB = FCTFEB - 1;
    // With "S" the day compared comes from LQE.F_RETIRO, even if the service was ended at another
    // date.
    if (up_vacation_vacation(TBD.MNJDAYFEB.str()) == "S") {
        FCTFEB = LQE.F_RETIRO;
        if (retirement_day_worked()) FCTFEB = FCTFEB - 1;
    }
    // Fills the last month up to 30 days: 28 February adds 2, or 29 February adds 1 in a leap
    // year. Any earlier day of the month adds nothing.
    if (datefeb == FCTFEB) sumdiafebrero = 30 - DayF;
    if (debugging())
        debug(" manejofebrero DayF$ " + num_vacation_vacation(DayF) + " datefeb$ " +
              trace_date(datefeb) + " FCTFEB$ " + trace_date(FCTFEB) + " sumdiafebrero# " +
              num_vacation_vacation(sumdiafebrero));
}

// Finds the yearly vacation days when the concept has none: from CNM in mode "C", or in mode "E"
// from the TVA row of the employee's vacation class, with 15 if there is no such row. Another mode
// leaves DIAVAC as it was.
void Ldf03::PORCLASE() {
    const std::string mode = up_vacation_vacation(VSY.MNJ_VACAC.str());
    if (mode == "C") {
        TBD.DIAVAC = CNM.DIAS_VAC;
    } else if (mode == "E") {
        rt::OpenedHere tva(TVA);
        TVA.clear();
        TVA.CLASE_VAC = EMP.CLASE_VAC.str();
        TBD.DIAVAC = TVA.get(TVA.TVALLAVE) ? TVA.DIAS_VAC : 15;
    }
}

// Lets a numbered variable switch in a different minimum of service. The number is kept in eight
// bits, so it must lie between 0 and 255, and 0 turns the step off. The minimum changes only if
// the variable is above 0 and the replacement is at least 1.
void Ldf03::CONSTRUCCION_() {
    TBD.N_VAR_CONS = static_cast<std::uint8_t>(
        settlement::to_long(number_setting_vacation_vacation("ldf:N_Var_Cons")));
    if (TBD.N_VAR_CONS == 0) return;
    const double Wvar = LEERVRBTRB(TBD.N_VAR_CONS);
    if (debugging())
        debug(" Tbd:N_Var_Cons " + num_vacation_vacation(TBD.N_VAR_CONS) + " Wvar$ " +
              num_vacation_vacation(Wvar));
    if (Wvar <= 0) return;
    TBD.DIAS_MIN_CONS = settlement::to_long(number_setting_vacation_vacation("ldf:Dias_Min_Cons"));
    if (TBD.DIAS_MIN_CONS >= 1) TBD.DIAS_MINIMOS = TBD.DIAS_MIN_CONS;
    if (debugging())
        debug(" Tbd:Dias_Min_Cons " + num_vacation_vacation(TBD.DIAS_MIN_CONS) +
              " Tbd:Dias_Minimos " + num_vacation_vacation(TBD.DIAS_MINIMOS));
}

// Turns service into days owed and has them paid. For example, 930 commercial days less 30 of
// absence are 900 / 360 = 2.5 periods; at 15 days a year that earns 37.5, and with 30 already paid
// 7.5 remain. The early returns leave W_VALOR unset, so nothing is written.
void Ldf03::VAC_P() {
    double count = 0;
    if (up_vacation_vacation(TBD.CALDIAST.str()) == "HT") {
        count = Dias_T_V;
    } else if (calendar_days()) {
        count = LQEF_RETIRO - EMPF_ANTIGUEDAD;
    } else {
        count = commercial_days_between(LQEF_RETIRO, EMPF_ANTIGUEDAD, false) + DIA31_;
        MANEJOFEBRERO();
        count += sumdiafebrero;
    }
    // Kept before absences are taken off, because VERCALDIASVAC searches the seniority table with
    // this figure.
    DiasVacT = count;
    // No days per year (hours worked without their grouping) earn no years of service.
    N_Per = divided(count - DiaAus, DiaAno, "dias por ano");
    D_V = 0;
    if (debugging())
        debug(" INICIA VAC_p menos Ausencias Empleado " + EMP.EMPLEADO.clip() +
              " # de periodos N_Per$ " + num_vacation_vacation(N_Per) + " DiasVacT$ " +
              num_vacation_vacation(DiasVacT) + " DiaAno# " + num_vacation_vacation(DiaAno) +
              " Ausencias " + num_vacation_vacation(DiaAus) + " Ldf:TpDiasVac " +
              TBD.TPDIASVAC.str());
    const std::string source = up_vacation_vacation(TBD.TPDIASVAC.str());
    if (source != "T" && source != "D") {
        DIASNORMAL();
    } else {
        TBD.TABLAANTG = setting_vacation_vacation("Ldf:TablaAntg", 20);
        if (TBD.TABLAANTG.blank()) {
            trace_line(" Empleado " + EMP.EMPLEADO.clip() + " tabla de Antiguedad No definida");
            return;
        }
        // Cleared since the days do not come from a yearly figure here; this also turns off the
        // DIAFACT conversion further down.
        TBD.DIAVAC = 0;
        Dias_V = 0;
        // Only completed years count here. Below one year the table gives the days; from one year
        // on they are added up from the vacation records.
        N_Per = std::trunc(N_Per);
        if (N_Per <= 0) {
            VERCALDIASVAC();
        } else {
            DIASVAC();
        }
        if (Dias_V <= 0) {
            trace_line(" Sin DIAS DE VACACIONES Empleado " + EMP.EMPLEADO.clip() +
                       " Sin DIAS DE VACACIONES");
            return;
        }
    }
    // Days already paid are looked up only when there is a positive number of periods; otherwise
    // D_V stays 0 and the earned days remain whole.
    if (N_Per > 0) {
        D_V = VEAULTPAG();
        if (debugging())
            debug(" DESPUES DE VeaUltPag() Dias Pagados Empleado " + EMP.EMPLEADO.clip() +
                  " Dias Pagados " + num_vacation_vacation(D_V));
    }
    DIAS_VF = Dias_V - D_V;
    if (debugging())
        debug("CALCULAR DIAS FINALES  Empleado= " + EMP.EMPLEADO.clip() +
              " Dias de Vacaciones (No Pagados) Dias_VF$= " + num_vacation_vacation(DIAS_VF) +
              " dias vacaciones Dias_V$= " + num_vacation_vacation(Dias_V) +
              " Dias Pagados D_V$= " + num_vacation_vacation(D_V));
    // Restates the days on another yearly basis: with DIAFACT 18 and DIAVAC 15, 7.5 days become 18
    // / 15 * 7.5 = 9.
    if (TBD.DIAFACT > 0 && TBD.DIAVAC > 0) DIAS_VF = TBD.DIAFACT / TBD.DIAVAC * DIAS_VF;
    const std::string rounding = up_vacation_vacation(TBD.REDONDEODIAS.str());
    // "Y" keeps four decimals, "N" does not round, and anything else keeps two: 7.123456 becomes
    // 7.1235, stays, or becomes 7.12.
    if (rounding == "Y") {
        DIAS_VF = rt::round_to(DIAS_VF, 0.0001);
    } else if (rounding != "N") {
        DIAS_VF = rt::round_to(DIAS_VF, 0.01);
    }
    if (debugging())
        debug("REDONDEO DIAS FINALES Dias_VF$ " + num_vacation_vacation(DIAS_VF) +
              " Ldf:RedondeoDias " + TBD.REDONDEODIAS.str() + " Ldf:MnjAnticipos " +
              TBD.MNJANTICIPOS.str());
    // Stored before DIASEQUIVALENTES, which may lengthen DIAS_VF; GLO.DIAS_VAC below takes the
    // figure after it.
    GLO.DIAS_VR = DIAS_VF;
    DIASEQUIVALENTES();
    DIAS_PORC = DIAS_VF;
    GLO.DIAS_VAC = DIAS_VF;
    // Zero or negative days end here, unless advances are handled, when a negative balance has to
    // be valued for DEVOLUC.
    if (up_vacation_vacation(TBD.MNJANTICIPOS.str()) != "S" && DIAS_VF <= 0) return;
    PAGO_VAC();
    // Works on the sign of the value PAGO_VAC has just computed, so it cannot run before it.
    DEVOLUC();
}

// Days earned in proportion to the periods. Payment type "F" first drops a small fraction of a
// year.
void Ldf03::DIASNORMAL() {
    if (up_vacation_vacation(TBD.TIPO_PAG.str()) == "F") {
        const double whole = std::trunc(N_Per);
        double fraction = N_Per - whole;
        // A fraction below 1 - "Ldf:Fraccion" is not paid.
        if (TBD.FRACCION > 0 && 1 - TBD.FRACCION > fraction) fraction = 0;
        N_Per = whole + fraction;
        if (debugging())
            debug(" Empleado " + EMP.EMPLEADO.clip() + " # de periodos por Fracion" +
                  num_vacation_vacation(N_Per));
    }
    if (N_Per > 0) {
        Dias_V = N_Per * TBD.DIAVAC;
    } else {
        Dias_V = divided(TBD.DIAVAC * Dias_T_V, DiaAno, "dias por ano");
    }
    if (debugging())
        debug("CALCULAR DIAS Empleado " + EMP.EMPLEADO.clip() + " Dias de Vacaciones " +
              num_vacation_vacation(Dias_V) + " Periodos " + num_vacation_vacation(N_Per) +
              " Tbd:DiaVac " + num_vacation_vacation(TBD.DIAVAC) + " DiaAno# " +
              num_vacation_vacation(DiaAno) + " Dias_T_V$ " + num_vacation_vacation(Dias_T_V));
}

// Days earned from the seniority table. "T" leaves the whole search to OVACATAG; otherwise the
// table is searched by days of service and the answer is read from the TAG row.
void Ldf03::VERCALDIASVAC() {
    const std::string source = up_vacation_vacation(TBD.TPDIASVAC.str());
    if (source == "T") {
        Dias_V = OVACATAG(LQEF_RETIRO, TBC.CONCEPTO.str(), TBD.DEBUG, TBD.TABLAANTG.str());
        return;
    }
    const std::int32_t days = settlement::to_long(DiasVacT);
    // The search takes a date as its key, so the number of days is passed as the date with that
    // day number.
    const double found = O_TBTAG(TBD.TABLAANTG.str(), "D", rt::Date::from_day_number(days), {}, {},
                                 {}, {}, "0", 0, 0, TBD.DEBUG);
    if (found != 0) {
        Dias_V = TAG.VAR_ANTG_01;
    } else {
        // Dias_V stays 0 here, and VAC_P then stops without paying.
        trace_line(" Dias de Antiguedad No Ubicados en Tabla " + TBD.TABLAANTG.str() +
                   " DiasVacT$ " + num_vacation_vacation(DiasVacT));
    }
    if (debugging())
        debug("Dias_V$ " + num_vacation_vacation(Dias_V) + " TAG:Var_Antg_01 " +
              num_vacation_vacation(TAG.VAR_ANTG_01) + " DiasVacT$ " +
              num_vacation_vacation(DiasVacT));
}

// Adds the DIAS_P of the employee's vacation records whose F_SAL_P lies between the start of the
// count and the end of the service, both dates included. Dias_V must be 0 on entry, as VAC_P
// leaves it.
void Ldf03::DIASVAC() {
    const std::string FILTRADO =
        " SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " ORDER BY VAC.F_SAL_P";
    if (debugging()) debug(" FILTRADO VAC " + FILTRADO);
    rt::OpenedHere vac(VAC);
    const auto failed = [&] {
        settlement::statement_failed(std::to_string(rt::error_code()) + " " + rt::driver_message(),
                                     FILTRADO);
    };
    if (!VAC.send_sql(FILTRADO)) return failed();
    while (VAC.next()) {
        if (VAC.F_SAL_P < EMPF_ANTIGUEDAD || LQEF_RETIRO < VAC.F_SAL_P) continue;
        if (VAC.DIAS_P > 0) Dias_V += VAC.DIAS_P;
    }
    if (rt::error_code() != rt::kNoRecordAvailable) failed();
    if (debugging()) debug(" Dias_V$ " + num_vacation_vacation(Dias_V));
}

// Tells whether the date has a row in DNH for the class. The row is cleared so that nothing from
// the previous lookup remains in the key; the caller keeps DNH open.
bool Ldf03::non_working(const std::string& day_class, rt::Date d) {
    DNH.clear();
    DNH.CLASE = day_class;
    DNH.F_NOHABIL = d;
    return DNH.get(DNH.DNHLLAVE);
}

// Converts days owed into the calendar days they would span. With weekends non-working, 5 days
// from a Thursday become 7: Saturday and Sunday each add one, and the return moves from Tuesday to
// Thursday. From a Monday the window ends on Friday, and the weekend after it also makes 7.
void Ldf03::DIASEQUIVALENTES() {
    dias_eq = 0;
    TBD.DIASVACEQ = setting_vacation_vacation("ldf:DiasVacEq", 4);
    const std::string on = up_vacation_vacation(TBD.DIASVACEQ.str());
    if (on.empty() || on == "N") return;
    std::string day_class;
    const std::string mode = up_vacation_vacation(VSY.MNJ_VACAC.str());
    if (mode == "C") {
        day_class = EMP.CLASE_NOM.clip();
    } else if (mode == "E") {
        day_class = EMP.CLASE_VAC.clip();
    } else {
        trace_line("Manejo de Vacaciones NO indicada " + EMP.EMPLEADO.clip());
        return;
    }
    rt::OpenedHere dnh(DNH);
    // The window opens on the first day after the last one worked. When the retirement day counts
    // as worked, LQEF_RETIRO is already that day.
    rt::Date f_ctl = retirement_day_worked() ? LQEF_RETIRO : LQEF_RETIRO + 1;
    double dias_c = DIAS_VF;
    rt::Date f_reg_p = f_ctl + settlement::to_long(dias_c);
    // The loop runs on a whole number of days; any fraction stays in dias_c and so in the result.
    std::int32_t nrocliclos = settlement::to_long(dias_c);
    if (debugging())
        debug("Inicio Dias equivalentes f_ctl$ " + trace_date(f_ctl) + " dias_c$ " +
              num_vacation_vacation(dias_c) + " VSY:MNJ_VACAC " + VSY.MNJ_VACAC.str() +
              " LOC:CLASE " + day_class + " f_reg_p$ " + trace_date(f_reg_p) + "   nrocliclos# " +
              num_vacation_vacation(nrocliclos));
    // Every non-working day inside the window lengthens it by one day.
    for (std::int32_t tested = 0; tested < nrocliclos; ++tested) {
        if (non_working(day_class, f_ctl)) {
            // The limit grows inside the loop, so the days added are themselves tested for being
            // non-working.
            ++nrocliclos;
            dias_c += 1;
            f_reg_p = f_reg_p + 1;
        }
        f_ctl = f_ctl + 1;
    }
    // The return day moves past the non-working days that follow the window.
    while (non_working(day_class, f_reg_p)) {
        f_reg_p = f_reg_p + 1;
        dias_c += 1;
    }
    // With a second concept the main days stay as they were, and VUSK_ pays the difference under
    // that concept.
    if (TBD.OTRCPT1.blank()) DIAS_VF = dias_c;
    dias_eq = dias_c;
    if (debugging())
        debug("FIN Dias equivalentes Dias_VF$ " + num_vacation_vacation(DIAS_VF) + " dias_eq$ " +
              num_vacation_vacation(dias_eq) + " f_reg_p$ " + trace_date(f_reg_p));
}

// Pays exactly the days VEAULTPAG returns, without counting service or testing a minimum. With
// none, W_VALOR stays as it was and no line follows.
void Ldf03::VACACIONES_EXTRAS() {
    D_V = VEAULTPAG();
    if (debugging())
        debug(" INICIA VACACIONES_EXTRAS Empleado " + EMP.EMPLEADO.clip() + " Dias Pagados " +
              num_vacation_vacation(D_V));
    if (D_V > 0) {
        DIAS_VF = D_V;
        DIAS_PORC = D_V;
        PAGO_VAC();
    } else {
        if (debugging())
            debug(" Sin Registro de Vacaciones Pagada Empleado " + EMP.EMPLEADO.clip());
    }
}

// Values DIAS_VF. The average comes first, then its factor, then any recount of the days, and only
// then the product; PAGOT1 comes last because it may split that amount between two concepts.
void Ldf03::PAGO_VAC() {
    const std::string absences = up_vacation_vacation(TBD.AUPROMEDIO.str());
    // "A" gives the average the last window's absences and "N" none; any other value gives it the
    // configured window's.
    DiasDeausencia = absences == "A" ? diasAuUlta : absences == "N" ? 0 : DIAAUS;
    if (up_vacation_vacation(TBD.MNJDIASALPRO.str()) == "U") {
        // The average window may not exceed the days worked.
        const double worked = rt::clip(TBD.TIPCLDPROM.str()) == "J"
                                  ? LQEF_RETIRO - EMPF_ANTIGUEDAD
                                  : commercial_days_between(LQEF_RETIRO, EMPF_ANTIGUEDAD, false);
        if (debugging())
            debug(" Empleado " + EMP.EMPLEADO.clip() + " Dias trabajados " +
                  num_vacation_vacation(worked) + " Dias Promedio " +
                  num_vacation_vacation(TBD.DIAS_SAL_PRO) + " DIA31$ " +
                  num_vacation_vacation(DIA31_));
        // A window of 360 days for someone with 200 days worked is cut to 200, or 201 when DIA31_
        // is 1.
        if (TBD.DIAS_SAL_PRO >= worked) TBD.DIAS_SAL_PRO = settlement::to_long(worked + DIA31_);
    }
    SALARIO(TBD.TIPCLDPROM.str(), LQEF_RETIRO, TBD.DIAS_SAL_PRO, DiasDeausencia, TBD.DEBUG);
    if (debugging())
        debug(" DESPUES DE SALARIO() Empleado " + EMP.EMPLEADO.clip() + " Salario Calculado " +
              num_vacation_vacation(LDV.SAL_PRO_CPT));
    if (rt::clip(TBD.PM2PS3.str()) == "I" && EMP.REL_LABORAL.str() == VSY.REL_SALIN.str() &&
        EMP.FACT_PREST > 0) {
        // A FACT_PREST of 30 multiplies the average by 1.3: 50000 becomes 65000. It has to be
        // applied before the value is computed below.
        LDV.SAL_PRO_CPT = (EMP.FACT_PREST / 100 + 1) * LDV.SAL_PRO_CPT;
        if (debugging())
            debug(" Empleado " + EMP.EMPLEADO.clip() +
                  " Salario Calculado Despues de aplicar Factor Prestacional " +
                  num_vacation_vacation(LDV.SAL_PRO_CPT));
    }
    const std::string recount =
        up_vacation_vacation(setting_vacation_vacation("Prs:CalculaDias", 4));
    if (recount == "S") {
        // The extra-vacation path has no days per year: it recounts nothing.
        DIAS_VF = divided(TBD.DIAVAC * GLO.W_DIASCALCTT, DiaAno, "dias por ano") - D_V;
    } else if (recount == "P") {
        // Pays one full year's days, whatever the service or the days already paid.
        DIAS_VF = TBD.DIAVAC;
    }
    // A recount replaces the days after VAC_P had copied them, so the line's days and the global
    // figure are brought into step again.
    if (recount == "S" || recount == "P") {
        DIAS_PORC = DIAS_VF;
        GLO.DIAS_VAC = DIAS_VF;
    }
    // The worksheet row of the average, stamped with the days.
    settlement::stamp_average_row("V", DIAS_VF, TBD.DEBUG);
    // Applies to "Y" as well: the amount is computed on two decimals, while DIAS_PORC keeps the
    // days as they were before this rounding.
    if (up_vacation_vacation(TBD.REDONDEODIAS.str()) != "N") DIAS_VF = rt::round_to(DIAS_VF, 0.01);
    W_VALOR = DIAS_VF * LDV.SAL_PRO_CPT;
    if (debugging())
        debug(" **Empleado " + EMP.EMPLEADO.clip() + " Valor Liquidado " +
              num_vacation_vacation(W_VALOR) + " Dias " + num_vacation_vacation(DIAS_VF) +
              " Promedio " + num_vacation_vacation(LDV.SAL_PRO_CPT) + " Prs:CalculaDias " +
              recount + " D_V$ " + num_vacation_vacation(D_V) + " Tbd:DiaVac " +
              num_vacation_vacation(TBD.DIAVAC) + " DiaAno# " + num_vacation_vacation(DiaAno));
    PAGOT1();
}

// Moves part of the days to a second concept. GELMOR_ or VUSK_ puts the second concept's amount in
// W_VALOR, a line is written for it, and then the main amount is rebuilt from the days left in
// DIAS_VF.
void Ldf03::PAGOT1() {
    if (TBD.OTRCPT1.blank()) return;
    TBD.PAGTIPO1 = setting_vacation_vacation("Ldf:PagTipo1", 4);
    // Cleared so that only what the chosen type computes can be paid. A type not listed below
    // returns with 0, and the main concept then gets no line.
    W_VALOR = 0;
    const std::string type = up_vacation_vacation(TBD.PAGTIPO1.str());
    if (debugging())
        debug(" PAGOT1 Empleado " + EMP.EMPLEADO.clip() + " Ldf:OtrCpt1 " + TBD.OTRCPT1.clip() +
              " Ldf:PagTipo1 " + type);
    if (type == "S") {
        GELMOR_();
        GLO.DIAS_VAC = DIASAV;
    } else if (type == "E") {
        VUSK_();
        GLO.DIAS_VAC = dias_eq;
    } else if (type == "D") {
        const vacation::EnjoyedSettings enjoyed{EMPF_ANTIGUEDAD,
                                                LQEF_RETIRO,
                                                TBD.TIPCLDPROM.str(),
                                                TBD.DIAS_SAL_PRO,
                                                DiasDeausencia,
                                                TBD.DEBUG,
                                                up_vacation_vacation(TBD.MNJHORAS.str()) == "S"};
        vacation::DISFRUTADAS(enjoyed, DIAS_VF, W_VALOR, DIAS_PORC);
        // DISFRUTADAS has written its own lines and already set the main value and days, so the
        // common ending below is skipped.
        GLO.DIAS_VAC = 0;
        return;
    } else {
        return;
    }
    if (W_VALOR > 0) {
        if (up_vacation_vacation(TBD.MNJHORAS.str()) == "S") W_HORAS = GLO.DIAS_VAC * TNM.HRS_DIA;
        GRABARLQD(TBD.OTRCPT1.str(), GLO.DIAS_VAC, W_HORAS, W_VALOR, LDV.SAL_PRO_CPT);
    }
    // W_VALOR held the second concept's amount until here; the main line must carry only the
    // remaining days.
    W_VALOR = DIAS_VF * LDV.SAL_PRO_CPT;
    DIAS_PORC = DIAS_VF;
    if (debugging())
        debug(" Empleado " + EMP.EMPLEADO.clip() + " Nuevo Valor Liquidado Vacaciones Pendientes " +
              num_vacation_vacation(W_VALOR) + " Dias " + num_vacation_vacation(DIAS_VF) +
              " Promedio " + num_vacation_vacation(LDV.SAL_PRO_CPT));
}

// Splits the days owed into those already enjoyed, from records in state "1", and the rest. DIASAV
// is added to, so it relies on run having set it to 0.
void Ldf03::GELMOR_() {
    const std::string FILTRADO =
        " SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
        " VAC.ESTADO   = " + FNSQLFMT("1") + " ORDER BY VAC.ESTADO,VAC.F_Sal_R";
    if (debugging()) debug(" FILTRADO VAC ESTADO 1 " + FILTRADO);
    rt::OpenedHere vac(VAC);
    const auto failed = [&] {
        settlement::statement_failed(std::to_string(rt::error_code()) + " " + rt::driver_message(),
                                     FILTRADO);
    };
    if (!VAC.send_sql(FILTRADO)) return failed();
    while (VAC.next()) {
        if (VAC.F_SAL_R < EMPF_ANTIGUEDAD || VAC.DIAS_VAC <= 0) continue;
        DIASAV += VAC.DIAS_VAC;
    }
    if (rt::error_code() != rt::kNoRecordAvailable) failed();
    // Owed 15 with 6 enjoyed gives 6 on the second concept and 9 on the main one; with 20 enjoyed
    // it gives 15 and 0, so the two never add up to more than was owed.
    if (DIASAV >= DIAS_VF) {
        DIASAV = DIAS_VF;
        DIAS_VF = 0;
    } else {
        DIAS_VF = DIAS_VF - DIASAV;
    }
    W_VALOR = DIASAV * LDV.SAL_PRO_CPT;
    if (debugging())
        debug(" Empleado " + EMP.EMPLEADO.clip() + " Valor Liquidado  " +
              num_vacation_vacation(W_VALOR) + " Dias A Vacaciones " +
              num_vacation_vacation(DIASAV) + " Promedio " +
              num_vacation_vacation(LDV.SAL_PRO_CPT));
}

// Pays the days by which the equivalent window exceeds the days owed: 7 against 5 gives 2 days on
// the second concept. Otherwise W_VALOR keeps the 0 set by PAGOT1 and no second line is written.
void Ldf03::VUSK_() {
    if (dias_eq > 0 && dias_eq > DIAS_VF) {
        dias_eq = dias_eq - DIAS_VF;
        W_VALOR = dias_eq * LDV.SAL_PRO_CPT;
    }
    if (debugging())
        debug(" Empleado " + EMP.EMPLEADO.clip() + " Valor Liquidado " +
              num_vacation_vacation(W_VALOR) + " Dias equivalentes " +
              num_vacation_vacation(dias_eq) + " Promedio " +
              num_vacation_vacation(LDV.SAL_PRO_CPT));
}

// Acts only on a negative balance with advances handled. Without a devolution concept the value
// stays negative, and run, which writes only positive amounts, posts nothing.
void Ldf03::DEVOLUC() {
    if (up_vacation_vacation(TBD.MNJANTICIPOS.str()) != "S" || DIAS_VF >= 0) return;
    TBD.CPTODEV = setting_vacation_vacation("Ldf:CptoDev", 4);
    if (TBD.CPTODEV.blank()) return;
    // The vacation taken in advance is returned under the devolution concept, positive.
    W_VALOR = -W_VALOR;
    // At 50000 a day, a balance of -3 days has given -150000; both signs are turned, and the
    // amount becomes 150000.
    DIAS_VF = -DIAS_VF;
    TBC.TIPO = "2";
    // Not put back afterwards: write_line posts under TBC.CONCEPTO, and this is how the amount
    // reaches the devolution concept.
    TBC.CONCEPTO = TBD.CPTODEV.str();
    if (debugging())
        debug(" Empleado " + EMP.EMPLEADO.clip() + " Valor Liquidado " +
              num_vacation_vacation(W_VALOR) + " Dias " + num_vacation_vacation(DIAS_VF) +
              " concepto " + TBC.CONCEPTO.clip() + " Tbd:CptoDev " + TBD.CPTODEV.clip());
}

}  // namespace

// A new object for each call, so working values start at their defaults and only the shared tables
// and globals carry anything between calls.
void LDF03() {
    Ldf03 policy;
    policy.run();
}
