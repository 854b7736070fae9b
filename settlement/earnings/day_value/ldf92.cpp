// One concept of the last period worked paid by a chain of rules, each configured rule
// replacing the value of the ones before it: a fixed instalment, the net days at a value
// per day, and the net days at the day value of the salary's bracket in a table.
#include "settlement/earnings/day_value/ldf92.h"

#include <string>

#include "common/incometax.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/salary/quotient.h"
#include "common/variables.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace day_value {

namespace {
std::string num(double v) {
    return rt::num_text(v);
}
std::string date_text(rt::Date d) {
    return rt::format_date(d, "@D6");
}
}  // namespace

bool Ldf92::debugging() const {
    return DEBUG;
}

void Ldf92::debug(const std::string& line) const {
    if (debugging()) settlement::trace(line);
}

void Ldf92::run() {
    DEBUG = settlement::debug_on();
    N_CON_PER = static_cast<std::uint8_t>(settlement::variable_number("Ldf:N_Con_Per"));
    W_VALOR = LQD.VALOR;
    W_HORAS = 0;
    // Zero means no restriction by period. Otherwise the concept is settled only when the lookup
    // for that number returns something other than blanks.
    if (N_CON_PER == 0 || !rt::clip(LEERCNDPRD(N_CON_PER)).empty()) INICIA_LIQUIDA();
}

void Ldf92::INICIA_LIQUIDA() {
    LIQUIDA();
    if (NO_PAY == 1) return;
    // Kept aside so the header's severance can be put back once the line is written; the same
    // figure serves as the base of the line.
    const double severance = LQE.CES_PAGAR;
    if (!(W_VALOR > 0)) return;
    LdvGroup& ldv = ZELOT::MOD.LDV;
    ldv.SAL_PRO_CPT = LQE.CES_PAGAR;
    if (debugging()) debug(" Valor " + num(W_VALOR) + " Horas " + num(W_HORAS));
    GRABARLQD(TBC.CONCEPTO.str(), 0, W_HORAS, W_VALOR, ldv.SAL_PRO_CPT);
    LQE.CES_PAGAR = severance;
}

void Ldf92::LIQUIDA() {
    NO_PAY = 0;
    // Leaves NO_PAY at 0, so a positive value already in the line is written again, with the hours
    // at 0. The hand-entered case below sets NO_PAY and writes nothing.
    if (settlement::variable_upper("Ldf:Npag", 1) == "S") return;
    if (W_VALOR > 0 || !LQD.MANUAL_.blank()) {
        NO_PAY = 1;
        return;
    }
    FACTOR = O_FACTOR(EMP.JORNADA.str());
    CUOTA = settlement::variable_number("Ldf:Cuota");
    DIASLAB = settlement::variable("Ldf:DiasLab", 12);
    DISPARACPT = settlement::variable_upper("Ldf:DisparaCPT", 5);
    TIPVAR = settlement::variable_upper("Ldf:TipVar", 5);
    DESCANSOREC = settlement::variable_upper("Ldf:DescansoRec", 5);
    DIASLABTAB = settlement::variable("Ldf:DiasLabTab", 12);
    F_RETIRO = LQE.F_RETIRO;
    // The header's date stands one day later under this setting, so one day back gives the last
    // day of employment: the 16th becomes the 15th.
    if (rt::clip(VLD.F_RET_INCL.str()) == "S") F_RETIRO = F_RETIRO - 1;
    if (debugging())
        debug(" Ldf:Cuota " + num(CUOTA) + " Ldf:DiasLab " + DIASLAB + " Ldf:DiasLabTab " +
              DIASLABTAB + " retiro " + date_text(F_RETIRO));
    // The order is the priority, as a later rule overwrites W_VALOR. TABLA goes last and also
    // replaces DIASLAB, VLRDIA and W_HORAS, so a step placed after it would see the table's
    // figures.
    FIJO();
    DIAS_NETOS();
    // The qualifier is needed because a member has the same name as the function and would hide
    // it.
    day_value::DISPARACPT(*this);
    day_value::VARIABLES_(*this);
    day_value::DESCANSOREC(*this);
    TABLA();
}

// Without a positive instalment the value that came in stays.
void Ldf92::FIJO() {
    if (CUOTA > 0) W_VALOR = CUOTA;
}

// With no day list or no positive value per day it returns early, and the instalment set by FIJO
// stands. Otherwise the product replaces it, even when the net days are 0.
void Ldf92::DIAS_NETOS() {
    if (rt::clip(DIASLAB).empty()) return;
    VLRDIA = settlement::variable_number("Ldf:Vlrdia", 100);
    BUSCAMES = settlement::variable_upper("Ldf:BuscaMes", 1);
    TIPCLD = settlement::variable_upper("Ldf:TipCld", 1);
    if (TIPCLD.empty()) TIPCLD = rt::upper(rt::clip(NOM.CALENDARIO.str()));
    if (!(VLRDIA > 0)) return;
    F_INI = LQE.F_ULP + 1;
    F_FIN = F_RETIRO;
    // Counts from the first of the retirement month instead of the day after LQE.F_ULP.
    if (BUSCAMES == "S") F_INI = rt::make_date(rt::month_of(F_RETIRO), 1, rt::year_of(F_RETIRO));
    // Calendar "J" stretches the count to the end of the month: a retirement on 12 March counts up
    // to the 31st. BUSCA_DIASNETOS ends on the retirement date itself.
    if (TIPCLD == "J" && rt::day_of(F_FIN) < O_LASTDAY(F_FIN))
        F_FIN = rt::make_date(rt::month_of(F_FIN), O_LASTDAY(F_FIN), rt::year_of(F_FIN));
    debug(" Ldf:FPago " + settlement::variable_clipped("Ldf:FPago", 12));
    NET_DAYS = O_DIASLBNET(F_INI, F_FIN, DIASLAB, DEBUG ? 1 : 0);
    // "Ldf:Vlrdia" is read in hundredths: "2500" is 25 a day, so 12 net days give 300.
    W_VALOR = NET_DAYS * VLRDIA;
    if (debugging())
        debug(" Dias netos " + num(NET_DAYS) + " del " + date_text(F_INI) + " al " +
              date_text(F_FIN) + " valor dia " + num(VLRDIA));
}

// Once a day list for the table is set, this result replaces the earlier ones even when it is 0.
// VLRDIA is cleared first, so without a table or a bracket the value ends at 0 and no line is
// written.
void Ldf92::TABLA() {
    if (rt::clip(DIASLABTAB).empty()) return;
    DIASLAB = DIASLABTAB;
    VLRDIA = 0;
    BUSCA_DIASNETOS();
    BUSCA_VALOR();
    W_VALOR = NET_DAYS * VLRDIA;
    W_HORAS = 0;
    // Compared clipped only: a lower-case "s" records no hours.
    if (settlement::variable_clipped("Ldf:GrbDiasLab", 4) == "S") W_HORAS = NET_DAYS;
}

// Reads the day list from DIASLAB, which TABLA has just replaced with its own.
void Ldf92::BUSCA_DIASNETOS() {
    BUSCAMES = settlement::variable_upper("Ldf:BuscaMes", 1);
    TIPCLD = settlement::variable_upper("Ldf:TipCld", 1);
    if (TIPCLD.empty()) TIPCLD = rt::upper(rt::clip(NOM.CALENDARIO.str()));
    F_INI = LQE.F_ULP + 1;
    F_FIN = F_RETIRO;
    if (BUSCAMES == "S") F_INI = rt::make_date(rt::month_of(F_RETIRO), 1, rt::year_of(F_RETIRO));
    debug(" Ldf:FPago " + settlement::variable_clipped("Ldf:FPago", 12));
    NET_DAYS = O_DIASLBNET(F_INI, F_FIN, DIASLAB, DEBUG ? 1 : 0);
}

void Ldf92::BUSCA_VALOR() {
    const std::string table = settlement::variable_clipped("Ldf:TablaIMP", 12);
    if (table.empty()) return;
    // An hourly salary of 12.5 at 240 hours a month looks up 3000. With "Ldf:DivMLV" the lookup
    // uses multiples of the legal minimum instead, so against a minimum of 1500 it is 2, and the
    // table's brackets must be in that unit.
    double salary = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    if (settlement::variable_clipped("Ldf:DivMLV", 4) == "S")
        salary = salary::guarded_quotient(salary, VSY.SAL_MIN_LEGA, "LDF92", EMP.EMPLEADO.str(),
                                          "VSY:SAL_MIN_LEGA");
    rt::OpenedHere tim(TIM);
    // The value per day is taken from the bracket the lookup leaves in TIM's buffer; when it finds
    // none, VLRDIA keeps the 0 set by TABLA.
    if (O_TABIMP(table, salary)) VLRDIA = TIM.VAR_IMP_01;
    if (debugging())
        debug(" Tabla " + table + " salario " + num(salary) + " valor dia " + num(VLRDIA));
}

}  // namespace day_value

void LDF92() {
    day_value::Ldf92{}.run();
}
