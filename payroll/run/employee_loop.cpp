// The employee loop: each selected employee is fetched, reset, validated (hire and
// retirement dates, settlement check, run type) and, when it is to be computed, handed to
// the per-employee route; and the selection of the run type "P" (employees on vacation).
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "common/absences/readers.h"
#include "common/average/worksheet_rows.h"
#include "common/bram.h"
#include "common/employee_reads.h"
#include "common/employee_rows_ahead.h"
#include "common/movement.h"
#include "common/params_kept.h"
#include "common/vacation.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/ase.h"
#include "data/tables/cpr.h"
#include "data/tables/ebe.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/ese.h"
#include "data/tables/hsl.h"
#include "data/tables/ine.h"
#include "data/tables/nvn.h"
#include "data/tables/ogr.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "payroll/run/run.h"
#include "payroll/run_findings.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {
std::string up_employee_loop(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// One employee's statements in one transaction: one lock of the database and one commit
// per employee instead of one per statement. It keeps what the employee's route wrote
// however the route ends, normally or by a stop that ends the run, as the statements would
// have kept it one by one; only a commit that fails loses them, and says so, and a storage
// error undoes them. The write lock is taken at the employee's first write, not before the
// reads that come first, so that other processes write meanwhile.
class EmployeeUnit {
  public:
    // `conflicted` is set when the transaction met another in a deadlock (or could not be
    // serialised with it) on a server: then nothing of the employee is kept, and the caller
    // computes the employee again.
    // `refused` is set when a movement row held to go with others was refused (see
    // HeldMovement): then nothing of the employee is kept either, and the caller computes
    // him again with each row added at once (`hold_rows` false).
    EmployeeUnit(bool* conflicted, bool* refused, bool hold_rows)
        : conflicted_(conflicted), refused_(refused) {
        if (hold_rows) held_.emplace();
    }
    ~EmployeeUnit() {
        if (held_) held_->send();
        if (!unit_.active()) return;
        // After a storage error nothing of the employee is trusted: it goes whole, and the
        // run stops.
        if (rt::storage_failed()) {
            unit_.rollback();
            params::forget_kept_parameters();
            return;
        }
        if (rt::thread_connection().conflicted()) {
            undo(conflicted_, " deshecha por un conflicto con otra transacción");
            return;
        }
        if (held_ && held_->refused()) {
            undo(refused_, " deshecha por una fila del movimiento rechazada");
            return;
        }
        if (unit_.commit()) return;
        trace_line(" LIQUIDACION EMPLEADO " + EMP.EMPLEADO.clip() +
                   " no se pudo confirmar: " + rt::driver_message());
        RUVAK::report_run_failure(EMP.EMPLEADO.str(), "", GLO.F_INICIAL,
                                  "su liquidación no se pudo guardar: " + rt::driver_message());
        unit_.rollback();
        // Parameters the employee's route created or updated went with the rest.
        params::forget_kept_parameters();
    }

  private:
    // Nothing of the employee is kept: the caller computes him again, unless a stop ends the
    // run meanwhile, when he cannot be done again and counts as a failure.
    void undo(bool* again, const char* why) {
        unit_.rollback();
        params::forget_kept_parameters();
        if (std::uncaught_exceptions() == 0) {
            *again = true;
            return;
        }
        trace_line(" LIQUIDACION EMPLEADO " + EMP.EMPLEADO.clip() + why);
        RUVAK::report_run_failure(EMP.EMPLEADO.str(), "", GLO.F_INICIAL,
                                  std::string("su liquidación fue") + why);
    }

    bool* conflicted_;
    bool* refused_;
    rt::Transaction unit_{rt::thread_connection(), rt::Transaction::Begin::AtFirstWrite};
    std::optional<HeldMovement> held_;  // after unit_: its rows go before the commit
};

// How many times an employee whose transaction met another in a deadlock is computed before
// it counts as a failure.
constexpr int kEmployeeAttempts = 3;

std::string hms_employee_loop(rt::Time t) {
    return rt::format_time(t, "@T4");
}
}  // namespace

void Run::POR_COLA_EMP() {
    GLO.PE = "";
    Diasperido = TNM.DIAS_P;
    DelMLQ_RET = DelMLQ;
    O_PRDACT();
    found = 0;
    total = WEP.QEMP.records();
    refresh_window();
    if (debugging())
        debug(" ---------INICIA POR_COLA_EMP RECORDS(WEP:QEMP) " + rt::num_text(total));
    // The employees' transactions committed several at a time: each employee's is a
    // savepoint of the group's, so that an employee whose writes fail undoes his own only.
    rt::CommitGroup group;
    std::vector<std::string> held;  // employees whose writes wait for the group's commit
    // The contract guard's rules, read once for the run's employees.
    ContractGuard guard;
    START_CONTRACT_GUARD(guard);
    // A commit of the group that failed lost every held employee's writes.
    const auto lost_group = [&] {
        for (const std::string& code : held) {
            trace_line(" LIQUIDACION EMPLEADO " + code +
                       " no se pudo confirmar: " + rt::driver_message());
            RUVAK::report_run_failure(code, "", GLO.F_INICIAL,
                                      "su liquidación no se pudo guardar: " + rt::driver_message());
        }
        // Parameters the employees' routes created or updated went with the rest.
        params::forget_kept_parameters();
        held.clear();
    };
    // Commits the held employees. When the commit failed they stay named from the group's
    // first (group_pos): a storage error stops the run saying they have no results.
    const auto commit_group = [&] {
        if (group.commit()) {
            group_pos = 0;
        } else {
            lost_group();
        }
        held.clear();
    };
    // On a server the employees' rows and salaries in force are read a block of employees
    // at a time (on a file each fetch costs less than its share of the block): the run
    // changes an employee's row through EMP alone, which forgets what it kept.
    std::vector<std::string> codes;
    if (rt::thread_connection().postgres()) {
        codes.reserve(WEP.QEMP.entries().size());
        for (const QempEntry& e : WEP.QEMP.entries()) codes.push_back(rt::upper(e.EMPLEADO.clip()));
    }
    // Their associations and variables too, every row of the block's employees: a fetch of
    // one that has none is answered without a statement (the run changes a variable through
    // EMV alone, which forgets what it kept). And the statements that read each employee's
    // occupation groupings, vacations, absences, incapacities, affiliations, garnishment
    // orders and novelties of the period, answered from one read of the block's (the run
    // changes a vacation through VAC and a novelty through NVN alone, and none of the others).
    employee_rows::EmployeeRowsAhead ahead(
        {{EMP, *EMP.EMPLLAVE},
         {HSL, *HSL.HSLLLAVE0},
         {HSL, *HSL.HSLLLAVE, true},
         {ASE, *ASE.ASELLAVE, true},
         {EMV, *EMV.EMVLLAVE, true}},
        std::move(codes), 64,
        {{OGR, "OFICIO", &employee_reads::occupation_groups_statement},
         {VAC, "EMPLEADO", &employee_vacations_statement},
         {APE, "EMPLEADO", &absences::employee_absences_statement},
         {INE, "EMPLEADO", &absences::employee_incapacities_statement},
         {ESE, "EMPLEADO", &affiliations_statement},
         {EBE, "EMPLEADO", &garnishments_statement},
         {NVN, "EMPLEADO", &period_novelties_statement}});
    rows_ahead = &ahead;
    struct Forget {
        const employee_rows::EmployeeRowsAhead*& ahead;
        ~Forget() { ahead = nullptr; }
    } forget{rows_ahead};
    // The concepts' reads of their employee that can be asked for his whole block.
    employee_rows::PassInHand in_hand(ahead);
    // The block's worksheet rows of the period, for the averages that ask for their own.
    worksheet_rows::KeptBlockRows worksheet_block(ahead, TIPO, CLASE, ANO, MES, PRD);
    for (long pos = 1; pos <= total; ++pos) {
        ahead.before(static_cast<std::size_t>(pos - 1));
        // The previous employee's commit met a storage error: it has no results either.
        if (rt::storage_failed()) {
            // The employees before the previous one keep their writes if they can.
            commit_group();
            stop_for_storage(pos - 1);
        }
        if (!WEP.QEMP.get(pos)) {
            trace_line(" WEPQEMP:EMPLEADO " + WEP.QEMP.buffer.EMPLEADO.clip() +
                       " no encontrado en cola");
            continue;
        }
        std::string code = WEP.QEMP.buffer.EMPLEADO.clip();
        EMP.clear();
        EMP.EMPLEADO = rt::upper(code);
        if (!EMP.get(EMP.EMPLLAVE)) {
            trace_line(" GET EMP EMPLEADO " + code + " no encontrado " + " WEPQEMP:EMPLEADO " +
                       code);
            report.passed_over.push_back({code, "sin registro en el maestro de empleados"});
            continue;
        }
        ++found;
        unit_pos = pos;
        // What the attempts of the employee may have to undo in memory.
        const long failures = rt::failure_count();
        const long reached_before = reached, report_reached = report.reached,
                   report_computed = report.computed;
        const std::size_t computed_size = report.computed_employees.size(),
                          passed_size = report.passed_over.size();
        bool hold_rows = true;
        for (int attempt = 1;; ++attempt) {
            bool conflicted = false, refused = false;
            group.before_unit();
            if (group_pos == 0) group_pos = pos;
            compute_employee(pos, conflicted, refused, hold_rows);
            if (!conflicted && !refused) break;
            rt::restore_failure_count(failures);
            reached = reached_before;
            report.reached = report_reached;
            report.computed = report_computed;
            report.computed_employees.resize(computed_size);
            report.passed_over.resize(passed_size);
            if (refused) {
                // Done again row by row: the refused row is told as it always was.
                trace_line(" LIQUIDACION EMPLEADO " + code +
                           " deshecha por una fila del movimiento rechazada: se calcula de nuevo");
                hold_rows = false;
                --attempt;
                EMP.clear();
                EMP.EMPLEADO = rt::upper(code);
                if (!EMP.get(EMP.EMPLLAVE)) break;
                continue;
            }
            // The employees before keep their writes, and their locks go before the employee
            // is computed again in a transaction of its own.
            commit_group();
            if (attempt == kEmployeeAttempts) {
                trace_line(" LIQUIDACION EMPLEADO " + code +
                           " sin resultados: " + rt::num_text(kEmployeeAttempts) +
                           " intentos deshechos por conflictos con otras transacciones");
                report.passed_over.push_back({code, "conflictos con otras transacciones"});
                rt::count_failure();
                break;
            }
            trace_line(" LIQUIDACION EMPLEADO " + code +
                       " deshecha por un conflicto con otra transacción: se calcula de nuevo");
            EMP.clear();
            EMP.EMPLEADO = rt::upper(code);
            if (!EMP.get(EMP.EMPLLAVE)) break;
        }
        // The employee's finished lines read again against his contract.
        if (report.computed_employees.size() > computed_size) CHECK_CONTRACT(guard, code);
        held.push_back(code);
        if (!group.after_unit()) {
            lost_group();
        } else if (group.held() == 0) {
            held.clear();
            group_pos = 0;
        }
    }
    commit_group();
    if (rt::storage_failed()) stop_for_storage(total);
    unit_pos = 0;
}

void Run::compute_employee(long pos, bool& conflicted, bool& refused, bool hold_rows) {
    EmployeeUnit unit(&conflicted, &refused, hold_rows);
    // What the employee's concepts read again and again is read once.
    employee_reads::Scope reads;
    rt::KeptEmployeeReads kept_tables;
    worksheet_rows::KeptWorksheetRows worksheet;
    HraIniEmp = rt::clock_now();
    RUVAK::MOD.N_RCALL = 0;
    DEBUG = static_cast<std::uint8_t>(rt::to_whole(
        rt::to_number(LEERVSV("Liq:Debug", 0, "Visualizador O_LQD", "Numerica", "0"))));
    if (debugging())
        debug(" ---------INICIA EMPLEADO " + EMP.EMPLEADO.clip() + " " + EMP.CCOSTO.str() + " " +
              EMP.IND_P_LIQ.str() + " " + trace_date(EMP.F_ULT_SALAR));
    first_payroll_from_history();
    RUVAK::MOD.INDDTRV = 0;
    ESTRUCT();
    if (REVISADTRV_()) structure_segments();
    VALIEMP_();
    if (rt::storage_failed()) stop_for_storage(pos);
    rt::Time end = rt::clock_now();
    if (LIQ_DEBUGTIME2) {
        trace_line(" EMPLEADO LIQUIDADO " + EMP.EMPLEADO.clip() + " NRO " + rt::num_text(found) +
                   " EMP:ESTADO " + EMP.ESTADO.str() + " EMP:F_ANTIGUEDAD " +
                   trace_date(EMP.F_ANTIGUEDAD) + " EMP:F_RETIRO " + trace_date(EMP.F_RETIRO) +
                   " HraINIEMP$ " + hms_employee_loop(HraIniEmp) + " HraFINEMP$ " +
                   hms_employee_loop(end));
    }
}

void Run::stop_for_storage(long from) {
    // Employees whose writes waited for the group's commit are not known to be kept.
    if (group_pos >= 1 && (from < 1 || group_pos < from)) from = group_pos;
    group_pos = 0;
    report.interrupted = true;
    report.completed = false;
    if (from >= 1) {
        for (long p = from; p <= WEP.QEMP.records(); ++p) {
            if (WEP.QEMP.get(p)) report.without_results.push_back(WEP.QEMP.buffer.EMPLEADO.clip());
        }
    }
    // An employee whose writes were undone was not computed after all.
    std::vector<std::string>& done = report.computed_employees;
    for (const std::string& code : report.without_results) {
        auto it = std::find_if(done.begin(), done.end(), [&](const std::string& d) {
            return up_employee_loop(d) == up_employee_loop(code);
        });
        if (it != done.end()) done.erase(it);
    }
    report.computed = static_cast<long>(done.size());
    unit_pos = 0;
    const std::string text =
        "LIQUIDACION INTERRUMPIDA: error de almacenamiento: " + rt::storage_failure();
    trace_line(text);
    rt::count_failure();
    GLO.DSCCPT = text;
    report.end_reason = text;
    refresh_window();
    PROCEDURERETURN();
}

void Run::VALIEMP_() {
    rt::Time start = rt::clock_now();
    GLO.TIPOOC = RUVAK::MOD.INDDTRV;
    GLO.IND_DINERO = "0";
    if (debugging())
        debug(" ******** VALIDANDO PARA LIQUIDAR EMPLEADO " + EMP.EMPLEADO.clip() + " " +
              rt::num_text(GLO.TIPOOC) + " " + GLO.IND_DINERO.str());
    RUVAK::MOD.N_RCALL = 0;
    RUVAK::MOD.TOPEHRS = 0;
    RUVAK::MOD.NVACTOM = 0;
    RUVAK::MOD.CTROLRET = 0;
    RUVAK::MOD.INDRET = 0;
    RUVAK::MOD.INDDINERO = "";
    RUVAK::MOD.VACESP = 0;
    RUVAK::MOD.VACPCOM = 0;
    RUVAK::MOD.VACEXTCUMP = 0;
    RUVAK::MOD.DIASVACEXT = 0;
    RUVAK::MOD.CNSVACEXT = 0;
    RUVAK::MOD.MNJNOV = 0;
    // The savings policy's remaining additional percentage belongs to one employee.
    RUVAK::MOD.PRCRESTAN = 0;
    CTROLVACDIN = "0";
    MEM.QLINE.free();
    MEM.QLAPE.free();
    if (up_employee_loop(CARGADNH) != "S") GLO.TAB_D.free();
    ALIAS_();
    if (RUVAK::MOD.INDDTRV == 1) DelMLQ = DelMLQ_RET;
    SEGUIR = 1;
    load_from_date();
    if (rt::clip(LIQ_CTROLVACDIN) == "S" && up_employee_loop(GLO.TIPNMN.str()) == "P") {
        std::string code = rt::upper(EMP.EMPLEADO.clip());
        if (QVA.get_first([&](const QvaEntry& e) { return e.EMPLEADO.clip() == code; }) &&
            QVA.buffer.DIAS == 0 && QVA.buffer.DINERO == 1) {
            CTROLVACDIN = "1";
        }
    }
    CONTINUAEMP();
    if (debugging())
        debug(" DESPUES DE CONTINUAEMP EMP:ESTADO " + EMP.ESTADO.str() + " SEGUIR# " +
              rt::num_text(SEGUIR) + " " + EMP.IND_P_LIQ.str() + " " + EMP.TIPO_NOM.str() + " " +
              EMP.CLASE_NOM.str() + " " + rt::num_text(TNM.DIAS_P) + " " +
              rt::num_text(TNM.HRS_DIA) + " " + rt::num_text(Diasperido) + " " +
              rt::num_text(GLO.SALARIO));
    if (SEGUIR != 1) return;
    PROCESO_();
    rt::Time end = rt::clock_now();
    trace_line(" FINALIZA tIEMPO DE LIQUIDACION DE UN EMPLEADO| " + EMP.EMPLEADO.clip() +
               " |ESTADO| " + EMP.ESTADO.str() + " |EMP:F_ANTIGUEDAD| " +
               trace_date(EMP.F_ANTIGUEDAD) + " |EMP:F_RETIRO| " + trace_date(EMP.F_RETIRO) +
               " |locHraini$| " + hms_employee_loop(start) + " |locHraFIN$| " +
               hms_employee_loop(end) + " |Tiempo| " +
               rt::format_number(static_cast<double>(end - start) / 100, "@N10.4") + " | " +
               hms_employee_loop(rt::make_time(0, 0, 0, end - start)) + " | " +
               rt::format_time(rt::make_time(0, 0, 0, end - start), "@T1"));
    if (debugging()) debug(" FINALIZA PROCESO EMPLEADO ");
    RUVAK::MOD.QALIAS.free();
    // The run's period back in the period globals.
    GLO.F_INICIAL = F_INICIAL;
    GLO.F_FINAL = F_FINAL;
    GLO.TIPO_NOM = TIPO;
    GLO.CLASE_NOM = CLASE;
    GLO.ANO = ANO;
    GLO.MES = MES;
    GLO.PRD = PRD;
    DISTRIBUIRHSL_();
    for (long i = 1; i <= RUVAK::MOD.QDOMINGO.records(); ++i) {
        QdomingoEntry& d = RUVAK::MOD.QDOMINGO.entry(i);
        d.DOMPERDIDO = 0;
        d.CPT = "";
        d.HORAS = 0;
        d.surcharge_paid = 0;
    }
}

void Run::load_from_date() {
    fetch_current_period();
    FechaCarge = GLO.F_I;
    if (!(FechaCarge > rt::Date{})) FechaCarge = CPR.F_INI;
    if (debugging()) debug(" Liq:RevAPEAnt " + LIQ_REVAPEANT + " " + trace_date(FechaCarge));
    if (rt::clip(LIQ_REVAPEANT) == "S") FechaCarge = FechaCarge - 7;
    if (debugging()) debug(" Despues Liq:RevAPEAnt " + trace_date(FechaCarge));
}

void Run::CONTINUAEMP() {
    GLO.E_D = EMP.EMPLEADO.clip();
    if (DelMLQ == 1) LIMPIARMLQ();
    if (debugging())
        debug(" INICIO CONTINUAEMP EMP:Ind_P_Liq " + EMP.IND_P_LIQ.str() + " EMP:Estado " +
              EMP.ESTADO.str() + " Glo:TipNmn " + GLO.TIPNMN.str() + " SEGUIR# " +
              rt::num_text(SEGUIR) + " LOC:LIQCONV " + rt::num_text(LIQCONV) +
              " EMP:F_Antiguedad " + trace_date(EMP.F_ANTIGUEDAD) + " GLO:F_Final " +
              trace_date(GLO.F_FINAL) + " FechaCarge$ " + trace_date(FechaCarge));
    // Why the employee is passed over: the first reason that stopped it, unless a later
    // rule lets it through again.
    std::string why_not;
    auto stop_with = [&](const char* reason) {
        if (why_not.empty()) why_not = reason;
        SEGUIR = 0;
    };
    // Not hired yet.
    if (rt::to_number(EMP.IND_P_LIQ.str()) == 0 && EMP.F_ANTIGUEDAD > GLO.F_FINAL) {
        stop_with("ingresa después del periodo");
    }
    // Retired before the period start by more than the limit days.
    rt::Date FCTROLRET = GLO.F_INICIAL - LIMITERETIRO;
    bool retired = !EMP.ESTADO.blank();
    if (retired && EMP.F_RETIRO > rt::Date{} && EMP.F_RETIRO < FCTROLRET) {
        stop_with("retirado antes del periodo");
    }
    if (debugging())
        debug(" VALIDE RETIRO SEGUIR# " + rt::num_text(SEGUIR) + " " + EMP.ESTADO.str() + " " +
              EMP.IND_P_LIQ.str() + " EMP:F_RETIRO " + trace_date(EMP.F_RETIRO) + " FCTROLRET " +
              trace_date(FCTROLRET) + " Glo:TipNmn " + GLO.TIPNMN.str());
    Ret = 0;
    cut_at_retirement = false;
    std::string tipnmn = up_employee_loop(GLO.TIPNMN.str());
    std::string regimen;
    std::string leaver_why;
    if (tipnmn != "P" && SEGUIR == 1 && leaver_in_period(leaver_why)) {
        if (SEGUIR != 1) why_not = leaver_why;
    } else if (tipnmn != "P") {
        if (retired) {
            VERIFICARLQE();
            if (SEGUIR == 1) {
                why_not.clear();
            } else if (why_not.empty()) {
                why_not = "retirado sin liquidación definitiva que lo permita";
            }
        } else if (tipnmn == "D") {
            regimen = LEERVSV("Peka:ManjCambioReg", 0,
                              "Manejo de Liquidaciones por Cambio de Regimen", "Alfanumerica", "N");
            if (up_employee_loop(regimen) != "S") stop_with("activo en una liquidación de tipo D");
        }
    } else if (retired) {
        stop_with("retirado, en una liquidación de vacaciones");
    }
    if (SEGUIR != 1) pass_over(why_not);
    if (debugging())
        debug(" FIN CONTINUAEMP SEGUIR# " + rt::num_text(SEGUIR) + " Peka:ManjCambioReg " +
              regimen + " Glo:TipNmn " + GLO.TIPNMN.str());
    // Progress, whatever the decision.
    ++reached;
    report.reached += 1;
    GLO.TREG = static_cast<std::int32_t>(rt::truncate(
        rt::safe_divide(static_cast<double>(reached) * 1000, static_cast<double>(total))));
    GLO.NMBEMP = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
    refresh_window();
}

void Run::POR_VAC() {
    QVA.free();
    ARMA_FILTROEMP();
    auto entry_for = [&](const std::string& code) {
        return QVA.get_first([&](const QvaEntry& e) { return e.EMPLEADO.clip() == code; });
    };
    auto add_sorted = [&] {
        QVA.add_sorted([](const QvaEntry& a, const QvaEntry& b) {
            return a.EMPLEADO.clip() < b.EMPLEADO.clip();
        });
    };
    std::string condition = " VAC.EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP " +
                            std::string(" WHERE ") + rt::clip(FILTRADO) + ") " +
                            " ORDER BY VAC.ANO,VAC.CNS";
    // Vacations in time.
    FILTRADOOTRO =
        "SELECT VAC.CNSVAC FROM VAC  WHERE  VAC.ESTADO  = " + FNSQLFMT("1") + " AND " + condition;
    if (debugging()) debug(" Por_Vac 1 FILTRO " + FILTRADOOTRO);
    std::vector<std::int32_t> ids;
    bool ok = VAC.send_sql(FILTRADOOTRO);
    if (!ERROR_SQL(ok)) {
        while (VAC.next()) ids.push_back(VAC.CNSVAC);
    }
    for (std::int32_t id : ids) {
        VAC.clear();
        VAC.CNSVAC = id;
        if (!VAC.get(VAC.VACLLAVE0)) continue;
        if (VAC.INDPER.clip() == "1" && VAC.ANOP.clip() + VAC.MESP.clip() + VAC.PRDP.clip() !=
                                            GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip()) {
            continue;
        }
        std::string code = rt::upper(VAC.EMPLEADO.clip());
        if (entry_for(code)) {
            QVA.buffer.DIAS = 1;
            QVA.put();
            if (debugging()) debug(" Modificia QVA EMPLEADO " + code);
        } else {
            QVA.buffer = QvaEntry{};
            QVA.buffer.EMPLEADO = code;
            QVA.buffer.DIAS = 1;
            add_sorted();
            if (debugging()) debug(" Adiciona QVA EMPLEADO " + code);
        }
    }
    // Vacations in money.
    FILTRADOOTRO = "SELECT VAC.CNSVAC FROM VAC  WHERE  VAC.IND_DINERO = " + FNSQLFMT("1") +
                   " AND " + condition;
    if (debugging()) debug(" Por_Vac 2 FILTRO " + FILTRADOOTRO);
    ids.clear();
    ok = VAC.send_sql(FILTRADOOTRO);
    if (!ERROR_SQL(ok)) {
        while (VAC.next()) ids.push_back(VAC.CNSVAC);
    }
    for (std::int32_t id : ids) {
        VAC.clear();
        VAC.CNSVAC = id;
        if (!VAC.get(VAC.VACLLAVE0)) continue;
        if (!(VAC.ESTADO.blank() || VAC.ESTADO.clip() == "1")) continue;
        std::string code = rt::upper(VAC.EMPLEADO.clip());
        if (debugging()) debug(" POR DINERO EMPLEADO " + code);
        if (entry_for(code)) {
            QVA.buffer.DINERO = 1;
            QVA.put();
        } else {
            QVA.buffer = QvaEntry{};
            QVA.buffer.EMPLEADO = code;
            QVA.buffer.DINERO = 1;
            add_sorted();
        }
    }
    if (debugging()) debug(" Records(qva) " + rt::num_text(QVA.records()));
    if (QVA.records() == 0) return;
    if (debugging())
        debug(" Inicio crea colA WEP:QEMP PARA Records(qva) " + rt::num_text(QVA.records()));
    for (const QvaEntry& e : QVA.entries()) {
        WEP.QEMP.buffer = QempEntry{};
        WEP.QEMP.buffer.EMPLEADO = rt::upper(e.EMPLEADO.clip());
        WEP.QEMP.add();
    }
    if (debugging()) debug(" colA WEP:QEMP " + rt::num_text(WEP.QEMP.records()));
}

}  // namespace payroll_run
