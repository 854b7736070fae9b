// The hour-valued novelty policy: overtime, surcharges, shift hours and piece work paid
// from the employee's reported novelties of the concept. The entry reads the concept's
// switches, checks the payment flag and the period condition, takes the hourly salary (or
// one of its averages) and the change date that splits the hours, then values the
// novelties one by one or in groups and posts each line through the common posting step.
#include <algorithm>
#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/daytypes.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/surcharges.h"
#include "data/globals.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/hours/lq002.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace hour_novelty {

using basic_salary::read_param;

std::string up(std::string_view text) {
    return rt::upper(rt::clip(text));
}

namespace {

NoveltyExtras extras_of(const TabNEntry& n) {
    NoveltyExtras x;
    x.HORAS = n.HORAS;
    x.VALOR = n.VALOR;
    x.BASE = n.BASE;
    x.FECHA_INICIO_DATE = n.FECHA_INICIO_DATE;
    x.FECHA_INICIO_TIME = n.FECHA_INICIO_TIME;
    x.FECHA_FINAL_DATE = n.FECHA_FINAL_DATE;
    x.FECHA_FINAL_TIME = n.FECHA_FINAL_TIME;
    x.PORC_F_SOLIDARIDAD = n.PORC_F_SOLIDARIDAD;
    x.PORC_F_SUBSISTENCIA = n.PORC_F_SUBSISTENCIA;
    x.PORCENTAJE = n.PORCENTAJE;
    x.SAL_INT = n.SAL_INT;
    x.TIPO_INCAPACIDAD = n.TIPO_INCAPACIDAD;
    x.VALOR_F_SOLIDARIDAD = n.VALOR_F_SOLIDARIDAD;
    x.VALOR_F_SUBSISTENCIA = n.VALOR_F_SUBSISTENCIA;
    x.F_NOVEDAD = n.F_NOVEDAD;
    x.F_P_LIQ = n.F_P_LIQ;
    return x;
}

}  // namespace

void put_extras(const NoveltyExtras& x, TabNEntry& n) {
    n.HORAS = x.HORAS;
    n.VALOR = x.VALOR;
    n.BASE = x.BASE;
    n.FECHA_INICIO_DATE = x.FECHA_INICIO_DATE;
    n.FECHA_INICIO_TIME = x.FECHA_INICIO_TIME;
    n.FECHA_FINAL_DATE = x.FECHA_FINAL_DATE;
    n.FECHA_FINAL_TIME = x.FECHA_FINAL_TIME;
    n.PORC_F_SOLIDARIDAD = x.PORC_F_SOLIDARIDAD;
    n.PORC_F_SUBSISTENCIA = x.PORC_F_SUBSISTENCIA;
    n.PORCENTAJE = x.PORCENTAJE;
    n.SAL_INT = x.SAL_INT;
    n.TIPO_INCAPACIDAD = x.TIPO_INCAPACIDAD;
    n.VALOR_F_SOLIDARIDAD = x.VALOR_F_SOLIDARIDAD;
    n.VALOR_F_SUBSISTENCIA = x.VALOR_F_SUBSISTENCIA;
    n.F_NOVEDAD = x.F_NOVEDAD;
    n.F_P_LIQ = x.F_P_LIQ;
}

NoveltyExtras extras_with_percentage(TabNEntry& n) {
    // A novelty without a percentage takes the concept's surcharge (1.75 gives 75).
    if (n.PORCENTAJE <= 0 && GLO.TAB_C.buffer.FACTOR > 0)
        n.PORCENTAJE = (GLO.TAB_C.buffer.FACTOR - 1) * 100;
    if (n.PORCENTAJE <= 0) n.PORCENTAJE = 0;
    return extras_of(n);
}

void set_loan(std::string_view loan) {
    GLO.TBW = rt::fit_fixed(rt::clip(loan), 12) + rt::sub(GLO.TBW.str(), 13, 18);
}

std::string loan_of_line() {
    return rt::clip(rt::sub(GLO.TBW.str(), 1, 12));
}

void Lq002::end() {
    throw EndOfProcedure{};
}

bool Lq002::debugging() const {
    return TBC.DEBUG != 0;
}

void Lq002::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

std::string Lq002::concept_code() const {
    return GLO.TAB_C.buffer.CONCEPTO.clip();
}

double Lq002::divide(double n, double d, std::string_view what) {
    if (d != 0) return n / d;
    // Worded as the common library's guarded quotients, with the run's concept.
    trace_line("LQ002 división por cero: " + std::string(what) + " en cero, Empleado " +
               EMP.EMPLEADO.clip() + " Concepto " + concept_code() + ", el resultado es 0");
    DIVISION_FAILED = true;
    return rt::safe_divide(n, d);
}

void Lq002::pass_over_line() {
    O_CREAMG("Novedad no valorada divisor 0 cpto " + concept_code());
}

double Lq002::shift_factor(std::string_view shift) const {
    if (TBC.PM1PS1.clip() != "I") return 1;
    if (up(shift) != up(TBC.TURNO.str())) return 1;
    const double per = TBC.VLR_2 <= 0 ? 100 : TBC.VLR_2;
    return 1 + TBC.VLR_1 / per;
}

bool Lq002::legal_factor(rt::Date day, double& factor) {
    std::string missing;
    if (surcharges::hour_factor(TBC.RECARGOSLEY.str(), up(TBC.HORAORDINARIA.str()) == "S", day,
                                factor, missing)) {
        // The law is the floor: a concept's own factor above it (an agreement's) is paid.
        if (OWN_FACTOR > factor) factor = OWN_FACTOR;
        return true;
    }
    trace_line("Empleado " + EMP.EMPLEADO.clip() + " concepto " + concept_code() +
               ": la novedad del " + rt::format_date(day, "@D6") + " no se valoró, el recargo " +
               missing + " no tiene tarifa vigente ese día en los recargos de ley (RLG)");
    O_CREAMG("Recargo " + missing + " sin tarifa vigente cpto " + concept_code());
    rt::count_failure();
    return false;
}

double Lq002::hourly_on(rt::Date day, double hourly) const {
    if (!day) return hourly;
    // The concept's own rule for the change, an average or the 6-hour day price otherwise.
    if (!TBC.FCAMBIO.blank() || !TBC.PROMEDIO.blank() || up(TBC.SALDIASEM.str()) == "S")
        return hourly;
    if (GLO.W_F_CAMBIO && day < GLO.W_F_CAMBIO && SALH_ANT > 0 && hourly == SALH_ACT)
        hourly = SALH_ANT;
    return hourly * surcharges::hour_scale_on(day);
}

// Whether the concept's law surcharges ("RN+RDF") name `key`.
bool Lq002::carries_key(std::string_view key) const {
    const std::string keys = TBC.RECARGOSLEY.str();
    for (std::string_view rest = keys; !rest.empty();) {
        const std::size_t plus = rest.find('+');
        if (rt::upper(rt::trim(rest.substr(0, plus))) == key) return true;
        rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
    }
    return false;
}

// A night concept's novelty sent with its schedule (a start and an end) and no hours: its
// hours are those of the schedule inside the night, from the hour night work starts on each
// day (INI_NOCHE of that day) to six the next morning (art. 160 CST).
void Lq002::night_hours_of_schedule(TabNEntry& n) {
    if (!carries_key("RN") && !carries_key("HEN")) return;
    const rt::Date first = n.FECHA_INICIO_DATE, last = n.FECHA_FINAL_DATE;
    if (!first || !last || last < first) return;
    // Hours since the first day's midnight (no time is midnight).
    const auto at = [](rt::Date day, rt::Time t, rt::Date from) {
        const double clock = t.clock_number() > 0 ? (t.clock_number() - 1) / 360000.0 : 0;
        return (day - from) * 24.0 + clock;
    };
    const double from = at(first, n.FECHA_INICIO_TIME, first);
    const double to = at(last, n.FECHA_FINAL_TIME, first);
    if (!(to > from)) return;
    double night = 0;
    // The night that began the day before reaches the first morning.
    const int days = static_cast<int>(last - first);
    for (int k = -1; k <= days; ++k) {
        double start = 0;
        if (!surcharges::night_start_in_force(first + k, start)) return;
        const double begins = k * 24.0 + start, ends = (k + 1) * 24.0 + 6;
        night += std::max(0.0, std::min(to, ends) - std::max(from, begins));
    }
    n.HORAS = rt::round_to(night, 0.01);
    debug(" Horas nocturnas del horario " + rt::format_date(first, "@D6") + " " +
          rt::num_text(n.HORAS));
}

// Work paid as on a Sunday or holiday (a surcharge "RDF") dated on a day that is neither is
// not paid as such: a failure naming the day, the novelty passed over.
bool Lq002::rest_day_rate_allowed(rt::Date day) {
    if (!day) return true;
    if (!carries_key("RDF") || weekday_number(day) == 1) return true;
    O_TOMTIP(day);
    if (up(DNH.IND_FEST.str()) == "S") return true;
    static const char* const kWeekdays[] = {"domingo", "lunes",   "martes", "miércoles",
                                            "jueves",  "viernes", "sábado"};
    trace_line("Empleado " + EMP.EMPLEADO.clip() + " concepto " + concept_code() +
               ": la novedad del " + rt::format_date(day, "@D6") + " no se pagó: ese día (" +
               kWeekdays[weekday_number(day) - 1] +
               ") no es domingo ni festivo y el concepto paga trabajo dominical o festivo");
    O_CREAMG("Trabajo festivo en día no festivo " + rt::format_date(day, "@D6") + " cpto " +
             concept_code());
    rt::count_failure();
    return false;
}

void Lq002::run() {
    GLO.W_HRS_BASA = 0;
    GLO.W_HRS_BASD = 0;
    GLO.MLQBASE = 0;
    wFctPag = GLO.TAB_C.buffer.FACTOR;
    SAVED_F_CAMBIO = GLO.W_F_CAMBIO;
    try {
        LIQUIDA();
    } catch (const EndOfProcedure&) {
    }
    GLO.W_F_CAMBIO = SAVED_F_CAMBIO;
}

void Lq002::LIQUIDA() {
    QREL.free();
    read_param(TBC.LIQSIEMPRE, "LiqSiempre");
    read_param(TBC.DEBUG, "Debug");
    read_param(TBC.CTROLHRSBAS, "CtrolHrsBas");
    CONNVN = 1;
    // The first novelty of the concept.
    const std::string code = concept_code();
    const bool found = GLO.N_NVN >= 1 && GLO.TAB_N.get_first([&](const TabNEntry& n) {
        return rt::clip(n.CONCEPTO.str()) == code;
    });
    if (up(TBC.LIQSIEMPRE.str()) != "S") {
        if (!found) end();
    } else if (!found) {
        CONNVN = 0;
    }
    CARGA_TBN();
    read_param(TBC.NPAG, "Npag");
    read_param(TBC.PAGARSMIN, "PagarSMin");
    read_param(TBC.CPTORMIN, "CptoRMin");
    read_param(TBC.MNJNPAG, "MnjNpag");
    read_param(TBC.PROPDTRV, "PropDTRV");
    read_param(TBC.PROPORCIONAL, "Proporcional");
    read_param(TBC.REVF_NOVEDAD, "RevF_novedad");
    read_param(TBC.REVJORN, "RevJorn");
    read_param(TBC.GRABAFNVN, "LIQ:GRABA_FNVN");
    read_param(TBC.CTROLPRODUCT, "CtrolProduct");
    // The hourly salaries this call values with, scaled by the working-time factor
    // under "RevJorn"; the salary globals stay as the run left them.
    Fact = O_FACTOR(EMP.JORNADA.str());
    JORN_FACT = TBC.REVJORN.clip() == "S" ? Fact : 1;
    SALH_ACT = GLO.W_SALH_ACT * JORN_FACT;
    SALH_ANT = GLO.W_SALH_ANT * JORN_FACT;
    // Not paid.
    if (up(TBC.MNJNPAG.str()) != "S" && TBC.NPAG.clip() == "S") {
        if (debugging()) debug(" Concepto no Liquidado  por Npag " + TBC.NPAG.str());
        end();
    }
    read_param(TBC.N_CON_PER, "N_Con_Per");
    read_param(TBC.RESTVAC, "RestVac");
    read_param(TBC.MANEJCONPER, "ManejConPer");
    read_param(TBC.NOPAGHRS, "NoPagHrs");
    read_param(TBC.TOPEAUS, "TopeAus");
    read_param(TBC.RELIQUIDA, "Reliquida");
    read_param(TBC.LIQINDV, "LiqIndv");
    if (TBC.LIQINDV.blank()) TBC.LIQINDV = "S";
    Fact = 1;
    if (up(TBC.TOPEAUS.str()) == "S") Fact = O_FACTOR(EMP.JORNADA.str());
    // The period condition.
    const std::string manej = up(TBC.MANEJCONPER.str());
    if ((manej == "S" || manej == "R") && !VERCONDICIONADOR()) {
        if (debugging())
            debug("No Liquidado por Condicionador N_Con_Per " + rt::num_text(TBC.N_CON_PER));
        end();
    }
    read_param(TBC.PM1PS1, "Pm1Ps1");
    read_param(TBC.TURNO, "Turno");
    read_param(TBC.VLR_1, "Vlr_1");
    read_param(TBC.VLR_2, "Vlr_2");
    read_param(TBC.PM1PS2, "Pm1Ps2");
    read_param(TBC.FCAMBIO, "Fcambio");
    read_param(TBC.PROCNEG, "ProcNeg");
    read_param(TBC.MNJOFACT, "MnjOFact");
    read_param(TBC.MNJTOPE, "MNJTOPE");
    read_param(TBC.SALOFICIO, "Saloficio");
    read_param(TBC.TPTOPE, "TPTOPE");
    read_param(TBC.TIPCLD, "TipCld");
    if (TBC.TIPCLD.blank()) TBC.TIPCLD = NOM.CALENDARIO.str();
    OWN_FACTOR = 0;
    if (TBC.MNJOFACT.clip() == "S") {
        read_param(TBC.FACTORADC, "FactorAdc");
        wFctPag = TBC.FACTORADC / 100;
        OWN_FACTOR = wFctPag;
    }
    // The law's surcharges: the factor of the period's first day here (a grouped valuation
    // prices its group by it), each novelty's own date when they are valued one by one.
    read_param(TBC.RECARGOSLEY, "RecargosLey");
    read_param(TBC.HORAORDINARIA, "HoraOrdinaria");
    if (!TBC.RECARGOSLEY.blank() && !legal_factor(GLO.F_INICIAL, wFctPag)) end();
    W_SALHACT = SALH_ACT;
    w_SalH_Ant = SALH_ANT;
    FACTORES();
    // The change date that splits the hours.
    const std::string change = up(TBC.FCAMBIO.str());
    if (change == "I" || change == "M") {
        O_CHGSAL(GLO.F_INICIAL - 1, GLO.F_FINAL);
        XW_F_CAMBIO = GLO.W_F_CAMBIO;
        SALH_ACT = GLO.W_SALH_ACT * JORN_FACT;
        SALH_ANT = GLO.W_SALH_ANT * JORN_FACT;
        w_SalH_Ant = SALH_ANT;
        if (change == "M" && !XW_F_CAMBIO) {
            XW_F_CAMBIO = GLO.F_INICIAL;
            w_SalH_Ant = W_SALHACT;
        }
    }
    // The hourly value by the concept's average; a division it could not make leaves
    // every line of the call unvalued.
    PROMEDIOS_();
    CALL_DIVISION_FAILED = DIVISION_FAILED;
    DIVISION_FAILED = false;
    // The first group.
    GLO.W_CCOSTO = GLO.TAB_N.buffer.CCOSTO.str();
    set_loan(GLO.TAB_N.buffer.N_PRESTAMO.str());
    LABOR = GLO.TAB_N.buffer.LABOR.str();
    POS = GLO.TAB_N.pointer();
    if (TBC.LIQINDV.clip() == "S") {
        LIQUIDA_IND();
    } else if (CONNVN == 1) {
        LIQUIDA_NVN();
    }
    REV_RELIQU();
}

void Lq002::CARGA_TBN() {
    // Each novelty gets the average at its own position.
    if (up(TBC.FCAMBIO.str()) == "H") {
        const bool failed = DIVISION_FAILED;
        W_SALHACT = SALH_ACT;
        PROMEDIOS_();
        DIVISION_FAILED = failed;
    }
    TBNIGRUPO = extras_with_percentage(GLO.TAB_N.buffer);
}

bool Lq002::VERCONDICIONADOR() {
    // A concept the loop gave another policy is not conditioned.
    if (up(TBC.MANEJCONPER.str()) == "S" && RUVAK::MOD.SINN_CON_PER == 0) return true;
    if (O_CONPER(TBC.N_CON_PER) != 0) return true;
    const std::string rest = up(TBC.RESTVAC.str());
    if (rest.empty() || rest == "N") return false;
    return VERVACACIONES();
}

bool Lq002::VERVACACIONES() {
    const std::string rest = up(TBC.RESTVAC.str());
    auto meets = [&](int vac) {
        if (rest == "I") return vac == 2;
        if (rest == "E") return vac == 1;
        return true;
    };
    if (GLO.W_VAC != 9) return meets(GLO.W_VAC);
    // Several vacation ranges: any of them may let the concept through. The employee's
    // dates are given back with the state.
    const rt::Date sal = GLO.F_SAL_R, reg = GLO.F_REG_R;
    bool computed = false;
    for (long i = 1; i <= GLO.GLOQVAC.records() && !computed; ++i) {
        GLO.GLOQVAC.get(i);
        GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
        GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
        GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
        computed = meets(GLO.W_VAC);
    }
    GLO.W_VAC = 9;
    GLO.F_SAL_R = sal;
    GLO.F_REG_R = reg;
    return computed;
}

void Lq002::FACTORES() {
    FACTOR = 1;
    read_param(TBC.OPERFACTS, "OperFacts");
    if (TBC.OPERFACTS.blank()) return;
    read_param(TBC.TPFACTOR2, "TpFactor2");
    if (TBC.TPFACTOR2.blank()) return;
    const double base = up(TBC.TPFACTOR2.str()) == "M" ? TNM.HORS_POR_MES : TNM.HRS_DIA;
    read_param(TBC.FACTOR1, "Factor1");
    if (TBC.FACTOR1 <= 0) TBC.FACTOR1 = 1;
    const std::string op = up(TBC.OPERFACTS.str());
    if (op == "D") {
        FACTOR = divide(1, base * TBC.FACTOR1, "factor adicional");
    } else if (op == "M") {
        FACTOR = base * TBC.FACTOR1;
    }
}

void Lq002::MVTLIQ() {
    // The restriction step.
    if (!policy::restriction_lets_through()) return;
    // The unpaid hours leave the line; a line held for reliquidation keeps them for
    // its share of the reliquidated value and is recorded without them.
    HELD_HOURS = GLO.W_HRS_LIQ;
    if (up(TBC.NOPAGHRS.str()) == "S") GLO.W_HRS_LIQ = 0;
    if (up(TBC.RELIQUIDA.str()) == "S") {
        RELIQUIDA();
        return;
    }
    O_MVTLIQ_();
}

void Lq002::O_MVTLIQ_() {
    POSTED = false;
    PAGARSMIN();
    PROPORCIONAL();
    if (POSTED) return;
    LICENCIA_REM_COMP();
    // Recorded, or held for the base-type policy.
    if (TBC.CTROLPRODUCT.blank()) {
        O_MVTLIQ();
        return;
    }
    QgmlqEntry& held = RUVAK::MOD.QGMLQ.buffer;
    held = QgmlqEntry{};
    held.EMPLEADO = EMP.EMPLEADO.clip();
    held.CONCEPTO = concept_code();
    held.TIPO = GLO.TAB_C.buffer.TIPO.str();
    held.N_PRESTAMO = loan_of_line();
    held.HORAS = GLO.W_HRS_LIQ;
    held.VALOR = GLO.W_VLR_LIQ;
    held.BASE = GLO.MLQBASE;
    RUVAK::MOD.QGMLQ.add();
}

}  // namespace hour_novelty

void LQ002() {
    hour_novelty::Lq002{}.run();
}
