// The average salary on which a settlement benefit is paid: the concept's window (its end
// and its days) and the window and divisor of its extras, fixed by the concept's settings,
// handed to the salary average; then the salary record in force, its working-time factor,
// and a salary agreed in another currency converted.
#include "settlement/engine/salary_average.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "common/average.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/currency.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/run_objects.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace {

using settlement::to_long;

std::string num_engine_salary_average(double v) {
    return rt::num_text(v);
}
std::string up_engine_salary_average(std::string_view s) {
    return rt::upper(rt::clip(s));
}
rt::Date date_of_engine_salary_average(double v) {
    return rt::Date::from_day_number(to_long(v));
}

// The last group handed to the salary average (blank at load).
PrsGroup LOCGRPPRS;
const rt::KeptPerRun kept_locgrpprs(LOCGRPPRS);

// The concept's settings of the average, one per concept variable.
struct Grptbc {
    rt::String<4> AGRUP_CPT_AC, AGRUP_CPT_AH;
    std::int32_t DIAS_CHG_SAL = 0, DIASMENOS = 0;
    rt::String<1> TIPDMENOS, TIPO_SAL;
    rt::String<4> TIPO_PROM;
    double POR_EXCESO = 0, VLR_EXCESO = 0;
    std::uint8_t VAR_TOPSUB = 0;
    double VLRSUB = 0;
    rt::String<4> AGRUP_CPT_BSV;
    std::int32_t DIASBSV = 0;
    rt::Date FECHABSV, FECHAIBSV;
    double FACTOR_BSV = 0;
    rt::String<1> TIPPROY;
    std::int32_t DIASPRY = 0;
    rt::String<4> AGRUP_CPT_PRY, EXT_AGRUP;
    rt::String<1> EXT_APLIC;
    rt::Date EXTF_FIN;
    std::int32_t EXT_DIAS = 0;
    rt::String<1> EXT_FTE;
    double EXT_DIV = 0;
    rt::String<2> ULTPERCER;
    rt::String<1> TPFACTPREST, APLIAUEXT, APLIAUBSV;
    rt::Date LIMFINIACU;
    rt::CString<5> TIPEXTDIV;
    rt::Date F_ULT_P;
    rt::String<4> TIPPOREXC;
    rt::CString<5> BUSPRD;
    rt::String<2> BUSTSLRESP;
    double ANO_CORTEESP = 0;
    rt::String<1> TIPO_SALESP;
    rt::Date FECHAISEM;
    rt::CString<5> TIPF_FINACU, CLASESAL, SUMFEBREROEXT, RESTAFEBRERO;
    double VLRFIJO = 0;
    rt::CString<5> MNJFF_FPAGOS;
    rt::Date F_RETIRO;  // the retirement date the window is measured from
};

struct Salario {
    // The arguments.
    std::string TIPCLD;  // "C" commercial, "J" calendar days
    rt::Date F_FINACU;
    std::int32_t DIAS_ACU = 0;
    double DIASAUSE = 0;
    std::uint8_t DEBUG = 0;
    std::uint8_t CALCF = 0;

    Grptbc TBC_;
    std::int32_t SUMDIAFEBRERO = 0;
    std::int32_t CAMBDIAS = 0;
    rt::Date FCHINIACM;
    double DIAST = 0, ANTIG = 0;
    std::uint8_t ERRORHSL = 0;
    std::int32_t OTRAMND = 0;
    bool averaged = false;  // the salary average computed the value (not the fixed one)
    LdvGroup& LDV = ZELOT::MOD.LDV;

    bool commercial() const { return up_engine_salary_average(TIPCLD) == "C"; }
    bool debugging() const { return DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }
    static std::string text(std::string_view name, std::size_t width) {
        return settlement::variable(name, width);
    }
    static double number(std::string_view name, double scale = 1) {
        return settlement::variable_number(name, scale);
    }

    void LEER_VARIABLES();
    void MANEJOFEBRERO();
    void BUSCAPRD() const { O_PERIODOS(LQE.F_RETIRO, DEBUG); }
    void ULTPERCER();
    void month_end_before();
    void whole_month_end();
    void CALCULA_LIM();
    void variable_base_days();
    void extras();
    void CALCULAREXT_DIV(rt::Date start, rt::Date end);
    void TIPO_SALESP();
    void fill_group();
    void average();
    void salary_in_force();
    void other_currency();
    void report_nil_salary() const;
    void run();
};

void Salario::LEER_VARIABLES() {
    Grptbc& t = TBC_;
    t = Grptbc{};
    t.AGRUP_CPT_AC = text("Ldf:Agrup_Cpt_AC", 4);
    t.AGRUP_CPT_AH = text("Ldf:Agrup_Cpt_AH", 4);
    t.DIAS_CHG_SAL = to_long(number("Ldf:Dias_Chg_Sal"));
    t.DIASMENOS = to_long(number("Ldf:DiasMenos"));
    t.TIPDMENOS = text("Ldf:TipDMenos", 1);
    t.TIPO_SAL = text("Ldf:Tipo_Sal", 1);
    t.TIPO_PROM = text("Ldf:Tipo_prom", 4);
    t.POR_EXCESO = number("Ldf:Por_Exceso", 10000);
    t.VLR_EXCESO = number("Ldf:Vlr_Exceso");
    t.VAR_TOPSUB = static_cast<std::uint8_t>(to_long(number("Ldf:Var_TopSub")));
    t.VLRSUB = number("Ldf:VlrSub");
    t.AGRUP_CPT_BSV = text("Ldf:Agrup_Cpt_BsV", 4);
    t.DIASBSV = to_long(number("Ldf:DiasBsV"));
    t.FECHABSV = date_of_engine_salary_average(number("Ldf:FechaBsV"));
    t.FECHAIBSV = date_of_engine_salary_average(number("Ldf:FechaIBsV"));
    t.FACTOR_BSV = number("Ldf:Factor_Bsv", 10000);
    t.TIPPROY = text("Ldf:tipProy", 1);
    t.DIASPRY = to_long(number("Ldf:DiasPry"));
    t.AGRUP_CPT_PRY = text("Ldf:Agrup_Cpt_Pry", 4);
    t.EXT_AGRUP = text("Ldf:Ext_Agrup", 4);
    t.EXT_APLIC = text("Ldf:Ext_APlic", 1);
    t.EXTF_FIN = date_of_engine_salary_average(number("Ldf:ExtF_fin"));
    t.EXT_DIAS = to_long(number("Ldf:Ext_dias"));
    t.EXT_FTE = text("Ldf:Ext_Fte", 1);
    t.EXT_DIV = number("Ldf:Ext_Div");
    t.ULTPERCER = text("Ldf:UltPerCer", 2);
    t.TPFACTPREST = text("Ldf:TpFactPrest", 1);
    t.APLIAUEXT = text("Ldf:ApliAUExt", 1);
    t.APLIAUBSV = text("Ldf:ApliAUBsv", 1);
    t.LIMFINIACU = date_of_engine_salary_average(number("Ldf:LimFIniAcu"));
    t.TIPEXTDIV = text("Ldf:TipExtDiv", 4);
    t.F_ULT_P = date_of_engine_salary_average(number("Ldf:F_Ult_P"));
    t.TIPPOREXC = text("Ldf:TipPorExc", 4);
    t.BUSPRD = text("Ldf:BUSPRD", 4);
    t.BUSTSLRESP = text("Ldf:BusTSlrEsp", 2);
    t.ANO_CORTEESP = number("Ldf:Ano_CorteEsp", 1000);
    t.TIPO_SALESP = text("Ldf:Tipo_SalEsp", 1);
    t.FECHAISEM = date_of_engine_salary_average(number("Ldf:FechaISem"));
    t.TIPF_FINACU = text("Ldf:TipF_FinAcu", 4);
    t.CLASESAL = text("Ldf:ClaseSal", 4);
    t.SUMFEBREROEXT = text("Ldf:SumFebreroExt", 4);
    t.RESTAFEBRERO = text("Ldf:RestaFebrero", 4);
    // The fixed value counts only for the fixed salary type, exactly "F".
    if (t.TIPO_SAL.str() == "F") t.VLRFIJO = number("Ldf:VlrFijo");
    t.MNJFF_FPAGOS = text("Ldf:MnjfF_FPagos", 4);
    if (rt::clip(t.CLASESAL.str()).empty()) t.CLASESAL = "D";
    if (t.F_ULT_P.day_number() < 1) t.F_ULT_P = LQE.F_ULP;
    if (debugging())
        debug(" Iniciando Salario Ldf:Agrup_Cpt_AC " + t.AGRUP_CPT_AC.clip() + " ldf:ClaseSal " +
              t.CLASESAL.clip() + " Slr:CalcF " + num_engine_salary_average(CALCF) +
              " Slr:Dias_Acu " + num_engine_salary_average(DIAS_ACU));
    if (debugging())
        debug(" LQE:F_Retiro " + trace_date(LQE.F_RETIRO) + " LQE:F_Ret_Ant " +
              trace_date(LQE.F_RET_ANT) + " LQE:F_ULP " + trace_date(LQE.F_ULP) + " Slr:F_FinAcu " +
              trace_date(F_FINACU) + " Slr:TipCld " + TIPCLD);
}

void Salario::MANEJOFEBRERO() {
    SUMDIAFEBRERO = 0;
    if (rt::month_of(F_FINACU) == 2 && commercial() &&
        rt::day_of(F_FINACU) == O_LASTDAY(F_FINACU)) {
        SUMDIAFEBRERO = 30 - O_LASTDAY(F_FINACU);
    }
    if (up_engine_salary_average(TBC_.RESTAFEBRERO.str()) == "S") DIAS_ACU -= SUMDIAFEBRERO;
}

void Salario::ULTPERCER() {
    const std::string sql = " SELECT * FROM CPR  WHERE  CPR.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM) +
                            " AND " + " CPR.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM) + " AND " +
                            " CPR.ESTADO <> " + FNSQLFMT(" ") +
                            " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    if (debugging()) debug(" ULTPERCER " + sql);
    rt::OpenedHere cpr(CPR);
    if (!CPR.send_sql(sql)) {
        rt::stop(rt::num_text(rt::error_code()) + " CPR  " + rt::driver_message());
        return;
    }
    while (CPR.next()) {
        if (CPR.TIPOPERIODO.blank()) F_FINACU = CPR.F_FIN;
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        rt::stop(rt::num_text(rt::error_code()) + " CPR  " + rt::driver_message());
    }
}

// The window ends on the last day of the month before its end (the 30th of a 31-day month
// in a commercial calendar).
void Salario::month_end_before() {
    long month = rt::month_of(F_FINACU) - 1;
    long year = rt::year_of(F_FINACU);
    if (month == 0) {
        month = 12;
        --year;
    }
    const rt::Date first = rt::make_date(month, 1, year);
    long last = O_LASTDAY(first);
    if (commercial() && last == 31) last = 30;
    F_FINACU = rt::make_date(month, last, year);
}

// A window that starts after the seniority date ends at a whole month.
void Salario::whole_month_end() {
    FCHINIACM = commercial() ? O_FCHCOMERCIAL(F_FINACU, DIAS_ACU, "-") : F_FINACU - DIAS_ACU;
    if (!(EMP.F_ANTIGUEDAD < FCHINIACM)) return;
    long last = O_LASTDAY(F_FINACU);
    if (commercial() && last == 31) last = 30;
    F_FINACU = rt::make_date(rt::month_of(F_FINACU), last, rt::year_of(F_FINACU));
}

void Salario::CALCULA_LIM() {
    if (TBC_.LIMFINIACU.day_number() <= 0) return;
    FCHINIACM = commercial() ? O_FCHCOMERCIAL(F_FINACU, DIAS_ACU, "-") : F_FINACU - DIAS_ACU;
    if (FCHINIACM == TBC_.LIMFINIACU) return;
    if (up_engine_salary_average(TIPCLD) == "J") {
        DIAS_ACU = F_FINACU - TBC_.LIMFINIACU + 1;
    } else {
        DIAS_ACU = commercial_days_between(F_FINACU, TBC_.LIMFINIACU, false) + 1;
    }
    CAMBDIAS = 1;
    if (debugging())
        debug(" Nuevos dias Acu " + num_engine_salary_average(DIAS_ACU) + " Fecha Final " +
              trace_date(F_FINACU) + " Fecha Inicial Acum" + trace_date(TBC_.LIMFINIACU));
}

// The absence days a switch takes off a count: of the last window, of the whole, or the
// caller's.
double absences_by(std::string_view which, double caller_days) {
    const std::string w = up_engine_salary_average(which);
    if (w == "A") return ZELOT::MOD.AUSEUA;
    if (w == "T") return ZELOT::MOD.AUSETTL;
    if (w == "S") return caller_days;
    return 0;
}

void Salario::variable_base_days() {
    Grptbc& t = TBC_;
    if (t.AGRUP_CPT_BSV.blank()) return;
    if (t.FECHAIBSV.day_number() > 0) {
        t.DIASBSV = up_engine_salary_average(TIPCLD) == "J"
                        ? LQE.F_RETIRO - t.FECHAIBSV
                        : commercial_days_between(LQE.F_RETIRO, t.FECHAIBSV, false);
    }
    if (t.DIASBSV < 1 || CAMBDIAS == 1) t.DIASBSV = DIAS_ACU;
    const std::string w = up_engine_salary_average(t.APLIAUBSV.str());
    if (w == "A" || w == "T" || w == "S") {
        t.DIASBSV = to_long(t.DIASBSV - absences_by(w, DIASAUSE));
    }
}

void Salario::CALCULAREXT_DIV(rt::Date start, rt::Date end) {
    if (start.day_number() <= 0 || end.day_number() <= 0) return;
    TBC_.EXT_DIV = commercial() ? commercial_days_between(end, start, false) : end - start;
}

void Salario::extras() {
    Grptbc& t = TBC_;
    if (!t.EXT_AGRUP.blank()) {
        const std::string source = up_engine_salary_average(t.EXT_FTE.str());
        if (source.empty() || source == "L" || source == "N") O_PERIODOS(LQE.F_RETIRO, DEBUG);
        if (t.EXTF_FIN.day_number() < 1) t.EXTF_FIN = t.F_RETIRO;
        if (t.EXT_DIAS < 1) {
            t.EXT_DIAS = DIAS_ACU;
            if (up_engine_salary_average(t.SUMFEBREROEXT.str()) == "S") t.EXT_DIAS += SUMDIAFEBRERO;
        }
        const std::string w = up_engine_salary_average(t.APLIAUEXT.str());
        if (w == "A" || w == "T" || w == "S") {
            t.EXT_DIAS = to_long(t.EXT_DIAS - absences_by(w, DIASAUSE));
        }
    }
    // The divisor of the extras, by how it is asked for, whether or not there are extras.
    const std::string kind = up_engine_salary_average(t.TIPEXTDIV.str());
    if (kind == "A") {
        CALCULAREXT_DIV(EMP.F_ANTIGUEDAD, t.F_RETIRO);
    } else if (kind == "U") {
        CALCULAREXT_DIV(t.F_ULT_P, t.F_RETIRO);
    } else if (kind == "I") {
        if (t.FECHAIBSV.day_number() > 0) CALCULAREXT_DIV(t.FECHAIBSV - 1, t.F_RETIRO);
    } else if (kind == "IS") {
        CALCULAREXT_DIV(t.FECHAISEM, t.F_RETIRO);
        t.EXT_DIV += 1;
    } else if (kind == "B") {
        t.EXT_DIV = t.DIASBSV;
    }
}

void Salario::TIPO_SALESP() {
    const Grptbc& t = TBC_;
    if (up_engine_salary_average(t.BUSTSLRESP.str()) != "S" || t.ANO_CORTEESP <= 0 ||
        t.TIPO_SALESP.blank())
        return;
    if (commercial()) {
        DIAST = commercial_days_between(LQE.F_RETIRO, EMP.F_ANTIGUEDAD, false) + 1;
        ANTIG = DIAST / 360;
    } else {
        DIAST = LQE.F_RETIRO - EMP.F_ANTIGUEDAD + 1;
        ANTIG = DIAST / 365;
    }
    if (t.ANO_CORTEESP > ANTIG) {
        TBC_.TIPO_SAL = t.TIPO_SALESP.str();
        if (debugging()) debug(" NUEVO TIPO DE SALARIO " + TBC_.TIPO_SAL.clip());
    }
}

void Salario::fill_group() {
    const Grptbc& t = TBC_;
    PrsGroup& p = LOCGRPPRS;
    p = PrsGroup{};
    p.CPTPAG = TBC.CONCEPTO.str();
    p.TIPO_SAL = t.TIPO_SAL.str();
    p.AGRUP_CPT_BA = t.AGRUP_CPT_AC.str();
    p.F_FIN = F_FINACU;
    p.DIASLRPRM = DIAS_ACU;
    p.AGRUP_CPT_BH = t.AGRUP_CPT_AH.str();
    p.TIPCLD = TIPCLD;
    p.DIASCHGSAL = t.DIAS_CHG_SAL;
    p.DIASMENOS = t.DIASMENOS;
    p.TIPDMENOS = t.TIPDMENOS.str();
    p.VAR_TOPSUB = t.VAR_TOPSUB;
    p.VLRSUB = t.VLRSUB;
    p.AGRUP_CPT_BSV = t.AGRUP_CPT_BSV.str();
    p.DIASBSV = t.DIASBSV;
    p.FACTOR_BSV = t.FACTOR_BSV;
    p.TIPPROY = t.TIPPROY.str();
    p.DIASPRY = t.DIASPRY;
    p.AGRUP_CPT_PRY = t.AGRUP_CPT_PRY.str();
    p.POR_EXCESO = t.POR_EXCESO;
    p.VLR_EXCESO = t.VLR_EXCESO;
    p.CLASESAL = rt::first_chars(t.CLASESAL.str(), 1);
    p.EXT_AGRUP = t.EXT_AGRUP.str();
    p.EXT_APLIC = t.EXT_APLIC.str();
    p.EXTF_FIN = t.EXTF_FIN;
    p.EXT_DIAS = t.EXT_DIAS;
    p.EXT_FTE = t.EXT_FTE.str();
    p.EXT_DIV = t.EXT_DIV;
    p.DIASAUSE = DIASAUSE;
    p.DEBUG = DEBUG;
    p.TIPO_PROM = t.TIPO_PROM.str();
    p.FECHABSV = t.FECHABSV;
    p.FECHAIBSV = t.FECHAIBSV;
    p.TIPPOREXC = t.TIPPOREXC.str();
    // No salary date and no extra grouping of novelties.
    p.FECHASALARIO = rt::Date{};
    p.AGRSUMNVN = "";
}

void Salario::average() {
    const std::string manual = LQD.MANUAL_.str();
    if (debugging())
        debug(" ANTES DE O_PROMSAL Prs:F_Fin " + trace_date(LOCGRPPRS.F_FIN) + " Prs:DiaSlrPrm " +
              num_engine_salary_average(LOCGRPPRS.DIASLRPRM) + " Prs:DiasChgSal " +
              num_engine_salary_average(LOCGRPPRS.DIASCHGSAL) + " LQD:MANUAL_ " + manual);
    averaged = up_engine_salary_average(TBC_.TIPO_SAL.str()) != "F";
    if (!averaged) {
        LDV.SAL_PRO_CPT = TBC_.VLRFIJO;
    } else {
        LDV.SAL_PRO_CPT = O_PROMSAL(LOCGRPPRS);
    }
    LQD.MANUAL_ = manual;
    if (debugging())
        debug(" DESPUES DE O_PROMSAL Salario Promedio Calculado " +
              num_engine_salary_average(LDV.SAL_PRO_CPT) + " LQD:MANUAL_ " + LQD.MANUAL_.str());
}

void Salario::salary_in_force() {
    HSL.clear();
    ERRORHSL = O_CNSHSL();
    if (ERRORHSL != 0) HSL.clear();
    GLO.HSLFCT = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
}

void Salario::other_currency() {
    if (HSL.OTRAMND == 0) return;
    GLO.MONEDA = HSL.MONEDA.str();
    OTRAMND = 1;
    // The salary average converts the salary in force itself: its result is already in
    // the payroll's currency, and converting it again would multiply it by the rate twice.
    // Only the fixed value, which it never saw, is converted here.
    if (averaged) return;
    GLO.TASA = 1;
    GLO.SALARIO = LDV.SAL_PRO_CPT;
    const std::string rate_type = GLO.NOMTIPOTASA.str();
    const rt::Date from = GLO.F_INICIAL;
    const rt::Date to = GLO.F_FINAL;
    GLO.NOMTIPOTASA = "U";
    GLO.F_INICIAL = TBC_.F_RETIRO;
    GLO.F_FINAL = TBC_.F_RETIRO;
    HSL.SALARIO = GLO.SALARIO;  // in the buffer only
    if (BRAM::POLSALARIOMND() != 0) {
        trace_line("Para empleado " + EMP.EMPLEADO.str() +
                   " Salario por otra moneda CON INCOVENIENTES revise el debug ");
    }
    LDV.SAL_PRO_CPT = GLO.SALARIO;
    GLO.F_INICIAL = from;
    GLO.F_FINAL = to;
    GLO.NOMTIPOTASA = rate_type;
    if (GLO.SALARIO <= 0) {
        trace_line("Para empleado " + EMP.EMPLEADO.str() + " Salario por otra moneda en Cero ");
    }
}

void Salario::run() {
    LEER_VARIABLES();
    Grptbc& t = TBC_;
    // The retirement date the window is measured from.
    const std::string which = up_engine_salary_average(t.MNJFF_FPAGOS.str());
    if (which == "S") {
        t.F_RETIRO = LQE.F_RET_ANT;
    } else if (which == "A") {
        t.F_RETIRO = LQE.FCH_RETAUTO.date;
    } else {
        t.F_RETIRO = LQE.F_RETIRO;
    }
    if (CALCF == 0) {
        if (rt::clip(VLD.F_RET_INCL.str()) == "S") t.F_RETIRO = t.F_RETIRO - 1;
        F_FINACU = t.F_RETIRO.day_number() < 1 ? LQE.F_RETIRO : t.F_RETIRO;
    }
    MANEJOFEBRERO();
    if (rt::clip(t.BUSPRD.str()) == "S") BUSCAPRD();
    const std::string last = up_engine_salary_average(t.ULTPERCER.str());
    if (last == "S") {
        ULTPERCER();
    } else if (last == "MA") {
        month_end_before();
    }
    if (up_engine_salary_average(t.TIPF_FINACU.str()) == "MC") whole_month_end();
    CALCULA_LIM();
    variable_base_days();
    if (up_engine_salary_average(t.TPFACTPREST.str()) == "E")
        t.FACTOR_BSV = EMP.FACT_PREST / 100 + 1;
    extras();
    TIPO_SALESP();
    if (up_engine_salary_average(t.EXT_FTE.str()) == "L") O_PERIODOS(LQE.F_RETIRO, DEBUG, 2);
    fill_group();
    average();
    salary_in_force();
    other_currency();
    if (!(LDV.SAL_PRO_CPT > 0)) report_nil_salary();
}

// A benefit owed on a nil salary would leave its line out without a word: the office hears
// of it as a failure naming the employee and the concept.
void Salario::report_nil_salary() const {
    auto& unsettled = ZELOT::MOD.report.unsettled;
    const std::string employee = EMP.EMPLEADO.clip(), code = TBC.CONCEPTO.clip();
    for (const SettlementMissingContribution& u : unsettled) {
        if (u.header == LQE.CNS && u.concept_code == code) return;
    }
    const std::string kind = rt::clip(TBC_.TIPO_SAL.str());
    std::string what = "no se liquidó: su salario de liquidación dio $ 0 (Ldf:Tipo_Sal «" +
                       (kind.empty() ? std::string("B") : kind) + "»";
    if (kind == "P" && TBC_.AGRUP_CPT_AC.blank()) what += " sin agrupación Ldf:Agrup_Cpt_AC";
    what += ")";
    unsettled.push_back({LQE.CNS, employee, code, what});
    trace_line(" LIQUIDACION " + rt::num_text(LQE.CNS) + " Empleado " + employee + " concepto " +
               code + ": " + what);
    rt::count_failure();
}

}  // namespace

void SALARIO(std::string_view calendar, rt::Date end, std::int32_t days, double absence_days,
             std::uint8_t debug, std::uint8_t compute_end) {
    Salario s;
    s.TIPCLD = rt::fit_at_most(std::string(calendar), 1);
    s.F_FINACU = end;
    s.DIAS_ACU = days;
    s.DIASAUSE = absence_days;
    s.DEBUG = debug;
    s.CALCF = compute_end;
    s.run();
}

namespace settlement {
const PrsGroup& last_average_group() {
    return LOCGRPPRS;
}
}  // namespace settlement
