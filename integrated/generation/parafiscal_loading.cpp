// The parafiscal pass over the generated lines: for each line its self-assessment base and
// its payroll base with their days, the vacation, settlement, accumulated and leave values
// and the normal days, gathered into the line's parafiscal entry before the line's fund,
// SENA and ICBF contributions are computed.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/conceptvars.h"
#include "common/salary.h"
#include "common/surcharges.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/mua.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "integrated/generation/rows_by_key.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

// Clips first and upper-cases second, so a setting stored as "s  " compares equal to "S" and a
// blank one comes back empty. The stored text itself is not changed.
std::string upper_clip_parafiscal_loading(const rt::TextStorage& t) {
    return rt::upper(t.clip());
}

}  // namespace

// An empty result means the concept has no say, and the callers then keep the process value. It
// follows that a concept can replace a setting but cannot blank one out. Without a concept the
// lookup is not made at all.
std::string Wingenmua17::concept_variable(const char* key) const {
    if (CONCEPTO.blank()) return {};
    return rt::clip(VARCPTGEN(CONCEPTO.clip(), "No", "No", key, 0));
}

// A zero divisor gives 0 and a trace line instead of the infinity or NaN that floating division
// would carry into the bases. The routine argument only names the caller in that line: 3,000,000
// over 30 gives 100,000, over 0 it gives 0.
double Wingenmua17::divided(double n, double d, const char* routine) const {
    if (d != 0) return n / d;
    trace(std::string(" ") + routine + " division por cero EMPLEADO " + EMP.EMPLEADO.clip() +
          " CONCEPTO " + CONCEPTO.clip());
    return 0;
}

// Walks QPAR once, in queue order. Each entry has its employee and line loaded, then goes through
// BUSCA_TNM, COTIZANTE_55_56, CARGAR_QPAR and PROCESA_QPAR, which talk to each other through
// members and through the current EMP, MUA and TNM rows rather than arguments. The queue counts
// from 1 and the vectors from 0, so entry i always pairs with place i - 1; adding, removing or
// sorting entries during the pass would break that pairing.
void Wingenmua17::PARAFISCALES() {
    debug(" PARAFISCALES RECORDS(QPAR) " + std::to_string(QPAR.records()) + " Tosk:PRFSerAMAP " +
          P.Tosk_PRFSerAMAP.clip());
    if (QPAR.records() == 0) return;
    rt::OpenedHere ama(AMA), emp(EMP), mua(MUA), tnm(TNM), hsl(HSL), cat(CAT), vsy(VSY);
    const std::string debug_employee = upper_clip_parafiscal_loading(P.Tosk4_GenMUADebugE);
    // Each line and its employee read again in the queue's order, a batch at a time: each
    // step writes its own line alone.
    std::vector<std::int32_t> employees, lines;
    employees.reserve(QPAR.entries().size());
    lines.reserve(QPAR.entries().size());
    // Both vectors are filled in the same loop so that one place in either belongs to one queue
    // entry. They are moved into the row readers below and must not be used afterwards.
    for (const QparEntry& e : QPAR.entries()) {
        employees.push_back(e.CNSEMP);
        lines.push_back(e.CNSMUA);
    }
    RowsByKey employee_rows(EMP, "CNSEMP", std::move(employees), EMP_TABLE);
    RowsByKey line_rows(MUA, "CNSMUA", std::move(lines));
    // The payroll sums go by blocks of the pass's employees, in its order: kept for the pass
    // alone (the run writes none of the tables they sum).
    std::vector<std::string> codes;
    codes.reserve(QPAR.entries().size());
    for (const QparEntry& e : QPAR.entries()) codes.push_back(e.EMPLEADO_.clip());
    // The destructor runs on every way out, the return on HALTED and exceptions included. Without
    // it the member pass_employees would go on pointing at the local codes, and a later pass could
    // read block sums that belong to other employees. The guard is declared after codes, so it is
    // destroyed before them.
    struct PassEmployees {
        Wingenmua17& w;
        ~PassEmployees() {
            w.pass_employees = nullptr;
            w.pass_place = 0;
            w.block_sums.clear();
            w.block_vacations.clear();
        }
    } pass_employees_kept{*this};
    pass_employees = &codes;
    // On a server the lines written back go together, several in one statement, their trace
    // lines behind them; a statement that reads the lines sends them first.
    const HeldLinesOfPass held(MUA, HELD_LINES);
    long pass = 0;
    for (long i = 1; i <= QPAR.records(); ++i) {
        if (!WEB) event_pass(pass);
        QPAR.get(i);
        // Set before any sum is asked for, since it tells which employee of the list the pass
        // stands on.
        pass_place = static_cast<std::size_t>(i - 1);
        // A failed employee read is traced and counted, and the pass goes on with the next entry
        // both on the server and in the window. The entry then keeps the values the queue already
        // had and gets no contributions here.
        if (!employee_rows.load(static_cast<std::size_t>(i - 1))) {
            trace(" PARAFISCALES " + rt::error_text() + " GET EMP:CNSEMP " +
                  std::to_string(QPAR.buffer.CNSEMP) + " " + QPAR.buffer.EMPLEADO_.clip() + " " +
                  rt::driver_message());
            rt::count_failure();
            continue;
        }
        if (!debug_employee.empty()) {
            // With an employee chosen for debugging, DEBUG is decided anew for each one: for "a12"
            // it is 1 on employee "A12" and 0 on the others. It has to follow the employee read
            // because it compares EMP. With no employee chosen, the general level stays as it was.
            DEBUG = rt::upper(EMP.EMPLEADO.clip()) == debug_employee ? 1 : 0;
        }
        if (!line_rows.load(static_cast<std::size_t>(i - 1))) {
            const std::string words = rt::error_text() + " GET QPAR:CNSMUA " +
                                      std::to_string(QPAR.buffer.CNSMUA) + " " +
                                      QPAR.buffer.EMPLEADO_.clip();
            // On the server a line that can't be read is traced and counted like a missing
            // employee; in the window the same words go to rt::stop.
            if (WEB) {
                trace(words);
                rt::count_failure();
            } else {
                rt::stop(words);
            }
            continue;
        }
        BUSCA_TNM();
        Fact = O_FACTOR(EMP.JORNADA.str());
        // COTIZANTE_55_56 only ever sets this flag to 0, so it must go back to 1 for each entry.
        // Otherwise one line of type 55 or 56 would make the pass skip the entries behind it.
        CONTINUAPAR = 1;
        COTIZANTE_55_56();
        if (CONTINUAPAR != 1) continue;
        CARGAR_QPAR();
        PROCESA_QPAR();
        if (HALTED) return;
    }
}

// Lines of type 55 or 56 are finished here: the health period takes the contribution period, the
// entry and leaving marks are blanked, the line is written, and the cleared flag keeps CARGAR_QPAR
// and PROCESA_QPAR from running. The type is compared as text, so "055" does not match.
void Wingenmua17::COTIZANTE_55_56() {
    const std::string type = MUA.COD_TIPO.clip();
    if (type != "55" && type != "56") return;
    MUA.PER_SALUD = MUA.PER_APO.clip();
    MUA.ING = "";
    MUA.RET = "";
    CONTINUAPAR = 0;
    put_line("COTIZANTE_55_56");
}

// Fills the current queue entry in a fixed order. The self-assessment base comes first because
// BUSCA_DEV_QPAR adds to it; the payroll base comes before INGBASICO and RETBASICO because those
// act only when it is not above 0. The mode then decides which side prevails, COTIZANTE51
// overrides both, and only after the cap on days is the entry written back.
void Wingenmua17::CARGAR_QPAR() {
    DEVENGADOS = BASICO_AMA = DIAS_AMA = BASEAMA = 0;
    DIASVAC = VALORVACA = VALORLQD = VALORACU = 0;
    if (!CONCEPTO.blank()) {
        // Each override holds for this entry only: the process values come back first.
        P.Tosk_Aplica_CREE = Tosk_Aplica_CREEO.str();
        P.Tosk4_ParafBaseLab = Tosk4_ParafBaseLabO.str();
        P.Tosk4_PRFSIN_INC = Tosk4_PRFSIN_INCO.str();
        PPR_AGRUPA_SU = PPR_AGRUPA_SUo.str();
        porcCAJA = porcCAJAo;
        porcSENA = porcSENAo;
        porcICBF = porcICBFo;
        P.Tosk4_ValidarDias = Tosk4_ValidarDiaso.str();
        std::string v = concept_variable("Tosk:Aplica_CREE");
        if (!v.empty()) P.Tosk_Aplica_CREE = v;
        v = concept_variable("Tosk4:ParafBaseLab");
        if (!v.empty()) P.Tosk4_ParafBaseLab = v;
        v = concept_variable("Tosk4:PRFSIN_INC");
        if (!v.empty()) P.Tosk4_PRFSIN_INC = v;
        v = concept_variable("TOSK4:PPR_AGRUPA_SU");
        if (!v.empty()) PPR_AGRUPA_SU = v;
        // The percentages are in per cent, as the configuration's: divided by 100 once
        // when the contribution is computed.
        const auto percentage = [this](const char* key, double& target) {
            // Only a positive figure replaces the process percentage. With 4 in force, a concept
            // value of 2.5 gives 2.5, while 0 leaves 4, so a concept can't switch a contribution
            // off this way.
            const double value = rt::to_number(concept_variable(key));
            if (value > 0) target = value;
        };
        percentage("TOSK4:porcCAJA", porcCAJA);
        percentage("TOSK4:porcSENA", porcSENA);
        percentage("TOSK4:porcICBF", porcICBF);
    }
    Fact = O_FACTOR(EMP.JORNADA.str());
    Base_AMA_QPAR();
    BUSCA_DEV_QPAR();
    Base_LIQUIDACION();
    INGBASICO();
    RETBASICO();
    BUSCAR_DIAS_NORMAL();
    // Read after the overrides above, so a concept can choose its own mode. Any value other than
    // S, M or A leaves the two sides as they were calculated.
    const std::string mode = upper_clip_parafiscal_loading(P.Tosk4_PRFSIN_INC);
    if (mode == "S") {
        // A line with a leave or an incapacity takes the payroll side whole.
        if (upper_clip_parafiscal_loading(MUA.LMA) == "X" ||
            upper_clip_parafiscal_loading(MUA.IGE) == "X") {
            // Zeroing the four values below also matters for the entry's BASE_LIQ, which is stored
            // with VALORACU added on top.
            DEVENGADOS = BASICO_AMA = BASEAMA = BASE_LIQ;
            DIAS_AMA = DIAS_LIQ;
            DIASVAC = VALORVACA = VALORLQD = VALORACU = 0;
        }
    } else if (mode == "M") {
        // Mode M moves the payroll side over to the self-assessment side, except under "CC". The
        // vacation step further down copies the base again even under "CC" whenever it has added
        // something.
        if (upper_clip_parafiscal_loading(P.Tosk_VerAMA) != "CC") {
            BASICO_AMA = BASEAMA = BASE_LIQ;
            DIAS_AMA = DIAS_LIQ;
        }
        bool changed = false, days = false;
        // With "A" the accumulated totals stand in for the vacation value and days. If VALORACUTOT
        // is not positive nothing is added, because the branches below are not tried.
        if (DIASVAC > 0 && upper_clip_parafiscal_loading(P.Tosk_BaseVac) == "A") {
            if (VALORACUTOT > 0) {
                BASE_LIQ += VALORACUTOT;
                DIAS_LIQ += HORASACUTOT;
                changed = days = true;
            }
        } else if (DIASVAC > 0) {
            // For example, a payroll base of 1,000,000 with 20 days plus a vacation of 500,000
            // with 10 days gives 1,500,000 and 30 days, which are then copied to the
            // self-assessment side.
            BASE_LIQ += VALORVACA;
            DIAS_LIQ += DIASVAC;
            changed = days = true;
        } else if (VALORVACA > 0) {
            // A vacation value without days raises the base alone, so the day count is not copied
            // either.
            BASE_LIQ += VALORVACA;
            changed = true;
        }
        if (changed) {
            BASICO_AMA = BASEAMA = BASE_LIQ;
            if (days) DIAS_AMA = DIAS_LIQ;
        }
    } else if (mode == "A") {
        BASE_LIQ = BASICO_AMA = BASEAMA;
        DIAS_LIQ = DIAS_AMA;
    }
    // Runs after the mode so that its pension figures win, and before the cap so that its days are
    // limited as well.
    COTIZANTE51();
    // The additions above can pass a full month: 25 payroll days and 10 of vacation make 35,
    // stored as 30.
    DIAS_LIQ = std::min(DIAS_LIQ, 30.0);
    DIAS_AMA = std::min(DIAS_AMA, 30.0);

    QparEntry& q = QPAR.buffer;
    q.DEVENGADO = DEVENGADOS;
    q.BASICO_AMA = BASICO_AMA;
    q.DIAS_AMA = DIAS_AMA;
    q.BASEAMA = BASEAMA;
    q.DIASVAC = DIASVAC;
    q.VALORVACA = VALORVACA;
    q.VALORLQD = VALORLQD;
    q.VALORACU = VALORACU;
    // BASEAMA already contains VALORACU, so in mode A, where the payroll side was set equal to it,
    // adding VALORACU again would count it twice. The entry's own BASE_LIQ and DIAS_LIQ are left
    // untouched in that mode.
    if (mode != "A") {
        q.BASE_LIQ = BASE_LIQ + VALORACU;
        q.DIAS_LIQ = DIAS_LIQ;
    }
    q.DIAS_NORMAL = dias_normal;
    q.BASE_LQD = VALORLQD;
    q.HORAS_LAB = HRS_LABCCF;
    q.VLRACU = VALORACUTOT;
    q.HRSACU = HORASACUTOT;
    // Records the setting actually applied to this entry, after any override by the concept.
    q.BASEVAC = P.Tosk_BaseVac.str();
    q.VALORIGE = VALORIGE;
    q.DIASIGE = DIASIGE;
    q.VALORLMA = VALORLMA;
    q.DIASLMA = DIASLMA;
    q.VALORLIC = VALORLIC;
    q.DIASLIC = DIASLIC;
    q.VALORARL = VALORARL;
    q.DIASARL = DIASARL;
    q.DIASANT = static_cast<std::int32_t>(rt::to_whole(DIAORDANT));
    // Writes the buffer back into the queue; the assignments above changed only the buffer.
    QPAR.put();
    debug(" CARGAR_QPAR EMPLEADO " + EMP.EMPLEADO.clip() + " CNSMUA " + std::to_string(q.CNSMUA) +
          " Tosk4:PRFSIN_INC " + mode + " DEVENGADO " + rt::num_text(q.DEVENGADO) + " BASICO_AMA " +
          rt::num_text(q.BASICO_AMA) + " BASEAMA " + rt::num_text(q.BASEAMA) + " DIAS_AMA " +
          rt::num_text(q.DIAS_AMA) + " BASE_LIQ " + rt::num_text(q.BASE_LIQ) + " DIAS_LIQ " +
          rt::num_text(q.DIAS_LIQ) + " DIAS_NORMAL " + rt::num_text(q.DIAS_NORMAL) + " DIASVAC " +
          rt::num_text(q.DIASVAC) + " VALORVACA " + rt::num_text(q.VALORVACA) + " VALORLQD " +
          rt::num_text(q.VALORLQD) + " VALORACU " + rt::num_text(q.VALORACU) + " HORAS_LAB " +
          rt::num_text(q.HORAS_LAB));
}

// "RP" takes the ARP base and days, "SF" the health ones. With any other service the base and days
// stay at the 0 set by CARGAR_QPAR, though AMA.DIAS_COT still takes the ARP days.
void Wingenmua17::Base_AMA_QPAR() {
    const std::string service = upper_clip_parafiscal_loading(P.Tosk_PRFSerAMAP);
    if (service == "RP") {
        BASEAMA = MUA.IBC_ARP;
        DIAS_AMA = MUA.DIAS_ARP;
    } else if (service == "SF") {
        BASEAMA = MUA.IBC_SALUD;
        DIAS_AMA = MUA.DIAS_SALUD;
    }
    AMA.DIAS_COT = service == "SF" ? MUA.DIAS_SALUD : MUA.DIAS_ARP;
    DEVENGADOS = MUA.VLR_NO_RETENIDO;
    BASICO_AMA = MUA.SALARIO;
}

// Adds vacation, settlement and accumulated values to the base left by Base_AMA_QPAR, which must
// have run before. The concept's overrides are applied ahead of the calls so that the grouping
// handed to Acumulados is already the right one.
void Wingenmua17::BUSCA_DEV_QPAR() {
    DIASVAC = VALORVACA = VALORLQD = VALORACU = 0;
    if (!CONCEPTO.blank()) {
        P.Tosk_BaseVac = Tosk_BaseVacO.str();
        P.Tosk_AgrupVac = Tosk_AgrupVacO.str();
        P.TOSK_VAC31 = TOSK_VAC31O.str();
        P.Tosk_PrfAgrupLQE = Tosk_PrfAgrupLQEo.str();
        P.Tosk_PrfAgrupACU = Tosk_PrfAgrupACUo.str();
        std::string v = concept_variable("Tosk:BaseVac");
        if (!v.empty()) P.Tosk_BaseVac = v;
        v = concept_variable("Tosk:AgrupVac");
        if (!v.empty()) P.Tosk_AgrupVac = v;
        v = concept_variable("TOSK:VAC31");
        if (!v.empty()) P.TOSK_VAC31 = v;
        v = concept_variable("Tosk:PrfAgrupLQE");
        if (!v.empty()) P.Tosk_PrfAgrupLQE = v;
        v = concept_variable("Tosk:PrfAgrupACU");
        if (!v.empty()) P.Tosk_PrfAgrupACU = v;
    }
    BASE_VACACIONES();
    VALORIZA_NOVEDADES();
    LIQUIDACIONES_DEF();
    // Acumulados takes no arguments: its grouping goes in through AGRUPACU and its result comes
    // out in VLRACU, so these lines can't change places.
    AGRUPACU = P.Tosk_PrfAgrupACU.clip();
    Acumulados();
    VALORACU = VLRACU;
    // Moves the settlement into the accumulated value. With 200 accumulated and 300 settled,
    // VALORACU becomes 500 and VALORLQD 0, so BASEAMA still grows by 500 in total, but the entry's
    // BASE_LIQ, which adds VALORACU only, now includes the settlement.
    if (upper_clip_parafiscal_loading(P.TOSK4_SumaAcuCaja) == "S" && VALORLQD > 0) {
        VLRACU += VALORLQD;
        VALORACU = VLRACU;
        VALORLQD = 0;
    }
    DIAS_AMA += DIASVAC;
    // Clearing the mark sends the entry to the branch that adds the vacation without a limit.
    if (upper_clip_parafiscal_loading(P.Tosk4_RevMin) == "N") SALARIOMINIMO = 0;
    if (SALARIOMINIMO != 0) {
        // A minimum-wage employee's base stays at the minimum wage.
        if (BASEAMA + VALORVACA > VSY.SAL_MIN_LEGA) BASEAMA = VSY.SAL_MIN_LEGA;
    } else {
        BASEAMA += VALORVACA;
    }
    // Added after the minimum-wage limit, so these two values can lift the base above it:
    // 1,000,000 with a settlement of 50,000 ends at 1,050,000.
    BASEAMA += VALORLQD + VALORACU;
    BUSCA_APRENDIZ();
    // An apprentice loses the days only; the base built above stays.
    if (encontaraprendisz != 0) DIAS_AMA = 0;
    DIAS_AMA = std::min(DIAS_AMA, 30.0);
    debug(" BUSCA_DEV_QPAR DIASVAC " + rt::num_text(DIASVAC) + " VALORVACA " +
          rt::num_text(VALORVACA) + " VALORLQD " + rt::num_text(VALORLQD) + " VALORACU " +
          rt::num_text(VALORACU) + " BASEAMA " + rt::num_text(BASEAMA) + " DIAS_AMA " +
          rt::num_text(DIAS_AMA) + " SALARIOMINIMO# " + std::to_string(SALARIOMINIMO));
}

// Type 51 contributes on its pension base and days, whatever the mode chose. VALORACU must go to 0
// because CARGAR_QPAR adds it to BASE_LIQ when storing the entry. Unlike types 55 and 56, the type
// is compared as a number.
void Wingenmua17::COTIZANTE51() {
    if (rt::to_long(MUA.COD_TIPO.clip()) != 51) return;
    BASEAMA = BASE_LIQ = MUA.IBC_PENSION;
    DIAS_AMA = DIAS_LIQ = MUA.DIAS_PENS;
    VALORACU = 0;
    QPAR.buffer.VALORACU = 0;
}

// Gives a base to an employee who joined within the period and has no payroll base yet. ESTADO
// must be blank, while RETBASICO requires it filled, so at most one of the two acts on an entry.
void Wingenmua17::INGBASICO() {
    if (upper_clip_parafiscal_loading(P.TOSK4_IngBasico) != "S" || BASE_LIQ > 0) return;
    if (!EMP.ESTADO.blank()) return;
    if (EMP.F_ANTIGUEDAD < CAT.F_INI || EMP.F_ANTIGUEDAD > CAT.F_FIN) return;
    // Both ends count: joining on the 21st of a period that ends on the 30th gives 10 days.
    // SALARIOS reads DiasLab, so it has to be set first.
    DiasLab = static_cast<double>(rt::day_of(CAT.F_FIN) - rt::day_of(EMP.F_ANTIGUEDAD) + 1);
    SALARIOS();
    BASE_LIQ = SalarioIng;
    DIAS_LIQ = DiasLab;
    debug(" INGBASICO DiasLab$ " + rt::num_text(DiasLab) + " SalarioIng$ " +
          rt::num_text(SalarioIng));
}

// The counterpart for an employee who left within the period, counting from its first day to the
// leaving date, both included: leaving on the 12th of a period that starts on the 1st gives 12
// days.
void Wingenmua17::RETBASICO() {
    if (upper_clip_parafiscal_loading(P.Tosk_PRFRetBasico) != "S" || BASE_LIQ > 0) return;
    if (EMP.ESTADO.blank()) return;
    if (EMP.F_RETIRO < CAT.F_INI || EMP.F_RETIRO > CAT.F_FIN) return;
    DiasLab = static_cast<double>(rt::day_of(EMP.F_RETIRO) - rt::day_of(CAT.F_INI) + 1);
    SALARIOS();
    BASE_LIQ = SalarioIng;
    DIAS_LIQ = DiasLab;
    debug(" RETBASICO DiasLab$ " + rt::num_text(DiasLab) + " SalarioIng$ " +
          rt::num_text(SalarioIng));
}

// Expects DiasLab from the caller and leaves its result in SalarioIng, working on the current EMP
// row. It reloads TNM and HSL, so their earlier contents are lost.
void Wingenmua17::SALARIOS() {
    // Never the salary of the employee before: without a history row the base is 0.
    SalarioIng = 0;
    BUSCA_TNM();
    Fact = O_FACTOR(EMP.JORNADA.str());
    HSL.clear();
    // No history row: the salary service writes the trace line naming the employee.
    if (O_CNSHSL() == 2) return;
    Fact = O_FACTOR(EMP.JORNADA.str());
    const double hslfactor = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
    // Daily salary times days: 3,000,000 over 30 is 100,000, and with both factors at 1 and 10
    // days the base is 1,000,000. A payroll type with DIAS_P at 0 gives a base of 0 through
    // divided.
    const double daily = divided(HSL.SALARIO, TNM.DIAS_P, "SALARIOS") * Fact * hslfactor;
    SalarioIng = daily * DiasLab;
}

// Counts the days shared by the period and the employment, both ends included. Joining on the 16th
// of a period from the 1st to the 30th gives 15.
void Wingenmua17::BUSCAR_DIAS_NORMAL() {
    rt::Date from = CAT.F_INI;
    if (EMP.F_ANTIGUEDAD > from) from = EMP.F_ANTIGUEDAD;
    rt::Date to = CAT.F_FIN;
    // The first test lets an employee without a leaving date keep the end of the period.
    if (EMP.F_RETIRO && EMP.F_RETIRO < to) to = EMP.F_RETIRO;
    const long days = to - from + 1;
    // A month of 31 days counts as 30, and dates that don't overlap the period, which give zero or
    // less, count as 1, so dias_normal always lies between 1 and 30.
    dias_normal = static_cast<double>(std::clamp(days, 1L, 30L));
}

// Loads the payroll type of the current employee, so EMP must be read first. PARAFISCALES calls it
// for each entry, and SALARIOS calls it again.
void Wingenmua17::BUSCA_TNM() {
    TNM.clear();
    TNM.TIPO_NOM = EMP.TIPO_NOM.str();
    // A payroll type that isn't found leaves TNM cleared rather than half filled with the key just
    // set.
    if (!TNM.get(TNM.TNMLLAVE)) TNM.clear();
    surcharges::put_working_time(CAT.F_INI);
    // Reset before the early return, so the mark of the employee before can't carry over.
    CAMBIAJORN = 0;
    // Clipped but not upper-cased, unlike most settings of this pass: a lower-case "s" does not
    // turn the check on.
    if (P.Tosk4_RevTNMH.clip() != "S") return;
    // Only the dates on which the working-day regime changed enable its rule.
    const std::string date = P.Tosk4_fecRevTNMH.clip();
    // Compared as eight-digit text, so the same day written with separators would not match and
    // CAMBIAJORN would stay 0.
    if (date == "20230715" || date == "20240701" || date == "20240716") {
        CAMBIAJORN = 1;
        debug(" BUSCA_TNM CAMBIAJORN# 1 Tosk4:fecRevTNMH " + date);
    }
}

}  // namespace TOSK4
