// The per-employee loop: one line of the return per employee and branch, opened by the
// pair's first self-assessment row and completed by one service routine per row, with the
// line's parafiscal entry; then the passes over the lines.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/ser.h"
#include "integrated/generation/rows_by_key.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/landing.h"
#include "runtime/table.h"
#include "runtime/trace.h"

namespace TOSK4 {

namespace {

void (*g_progress)(long, long) = nullptr;

bool qpar_less(const QparEntry& a, const QparEntry& b) {
    const int c = rt::compare_text(a.EMPLEADO_.str(), b.EMPLEADO_.str());
    if (c != 0) return c < 0;
    return a.CNSMUA < b.CNSMUA;
}

// The parafiscal entry of the employee's line into QPAR's buffer, found by halving in the
// queue's order (employee, line).
bool find_parafiscal(rt::Queue<QparEntry>& queue, const std::string& employee, std::int32_t line) {
    QparEntry probe;
    probe.EMPLEADO_ = employee;
    probe.CNSMUA = line;
    const auto& entries = queue.entries();
    for (auto it = std::lower_bound(entries.begin(), entries.end(), probe, qpar_less);
         it != entries.end() && !qpar_less(probe, *it); ++it) {
        if (it->EMPLEADO_.clip() == employee && it->CNSMUA == line)
            return queue.get(static_cast<long>(it - entries.begin()) + 1);
    }
    return false;
}

}  // namespace

void set_progress_listener(void (*listener)(long done, long total)) {
    g_progress = listener;
}

void Wingenmua17::BUSCARMUA() {
    // The line just added: its identity is the one the add gave it.
    ENCONTROMUA = MUA.CNSMUA != 0 ? 1 : 0;
    if (ENCONTROMUA) CNSMUA = MUA.CNSMUA;
    debug(" BUSCARMUA LOC:CNSMUA " + std::to_string(CNSMUA) + " ENCONTROMUA# " +
          std::to_string(ENCONTROMUA));
}

void Wingenmua17::VALIDA_MIN_INT() {
    if (P.Tosk4_MnjMinInt.clip() == "N") return;
    if (MUA.SAL_INT.str() == "X" && TOSK_MIN_INTEG > MUA.SALARIO) MUA.SALARIO = TOSK_MIN_INTEG;
}

void Wingenmua17::GENERAR_() {
    rt::OpenedHere ama(AMA), emp(EMP), mua(MUA), ser(SER);
    if (DEBUG) {
        trace("");
        trace(" GENERAR_ RECORDS(QAMA) " + std::to_string(QAMA.records()));
    }
    QPAR.free();
    ROMPIMIENTO = "S";
    ROMPIMIENTO_O = "S";
    empleado = "S";
    // By employee and branch; the rows of a pair keep the employee-and-service order.
    QAMA.sort([](const QamaEntry& a, const QamaEntry& b) {
        const int c = rt::compare_text(a.EMPLEADO.str(), b.EMPLEADO.str());
        if (c != 0) return c < 0;
        return rt::compare_text(a.SUCURSAL.str(), b.SUCURSAL.str()) < 0;
    });
    const std::string debug_employee = rt::upper(P.Tosk4_GenMUADebugE.clip());
    module_state().rows_total = QAMA.records();
    // Each self-assessment row and its employee read again in the walk's order, a batch at
    // a time.
    std::vector<std::int32_t> keys, employees;
    keys.reserve(QAMA.entries().size());
    employees.reserve(QAMA.entries().size());
    for (const QamaEntry& e : QAMA.entries()) {
        keys.push_back(e.CNSAMA);
        employees.push_back(selected_record(rt::upper(e.EMPLEADO.clip())));
    }
    RowsByKey rows(AMA, "CNSAMA", std::move(keys));
    RowsByKey employee_rows(EMP, "CNSEMP", std::move(employees), EMP_TABLE);
    // Row `i`'s self-assessment row into AMA's buffer, its novelty vector by position.
    const auto load_row = [&](long i) {
        QAMA.get(i);
        if (!rows.load(static_cast<std::size_t>(i - 1))) return false;
        AMA.NOVEDAD = novelty_positions(AMA.NOVEDAD.str());
        codigo = QAMA.buffer.CODIGO.str();
        return true;
    };
    const auto load_failure = [&] {
        return " GENERAR_ " + rt::error_text() + " GET AMA:CNSAMA " +
               std::to_string(QAMA.buffer.CNSAMA) + " " + rt::driver_message();
    };
    // The line as the last service's write left it, else read again.
    const auto take_line_back = [&] {
        if (MUA.take_back_stored(CNSMUA)) return true;
        MUA.clear();
        MUA.CNSMUA = CNSMUA;
        if (MUA.get(MUA.MUALLAVE0)) return true;
        if (WEB) {
            trace(rt::error_text() + " PUT LOC:CNSMUA " + std::to_string(CNSMUA));
            rt::count_failure();
        } else {
            rt::stop(rt::error_text() + " PUT LOC:CNSMUA " + std::to_string(CNSMUA));
        }
        return false;
    };
    // The service of the row in AMA's buffer on the line in MUA's; its type, else "".
    const auto run_service = [&] {
        SER.clear();
        SER.SERVICIO = AMA.SERVICIO.str();
        if (!SER.get(SER.SERLLAVE)) SER.TIPO = "";
        const std::string type = rt::upper(SER.TIPO.clip());
        if (type == "P") {
            PENSION();
        } else if (type == "R") {
            RIESGOS();
        } else if (type == "S") {
            SALUD();
        } else {
            return std::string();
        }
        return type;
    };
    // The parafiscal entry of the line just added (its identity the add's), unless there is
    // one already.
    const auto enter_parafiscal = [&](QparEntry entry) {
        if (find_parafiscal(QPAR, entry.EMPLEADO_.clip(), CNSMUA)) return;
        entry.CNSMUA = CNSMUA;
        QPAR.buffer = entry;
        QPAR.add_sorted(qpar_less);
    };
    // A line just added: counted, and its identity taken from the add.
    const auto line_added = [&] {
        ++module_state().written;
        ENCONTROMUA = 0;
        BUSCARMUA();
    };
    // Adds the line in MUA's buffer; a refusal stops the run (the lines written so far are
    // undone with the deletion).
    const auto add_line = [&] {
        if (!MUA.add()) {
            halt(rt::error_text() + " " + rt::driver_message());
            return false;
        }
        line_added();
        return true;
    };
    // A line's services write it once, after the last of them, rather than each in turn: the
    // rows whose services changed the buffer since the line was last written, and the
    // buffer as the first of them found it. A new line goes in with its services' values
    // (`adding`: one insert where an insert and an update went), its parafiscal entry then.
    struct Held {
        std::vector<long> rows;
        rt::RecordSnapshot before;
        bool adding = false;
        QparEntry parafiscal;
    } held;
    // Writes the held services' changes. Should the write fail, the services are done again
    // from the line as it stands (a new line added first as it was before them), each
    // writing it as it goes, so that each failure is traced, counted and undone alone, as
    // it would have been; then row `current` (0: none) is loaded again. False when the run
    // stops (a new line refused even before its services).
    const auto write_held = [&](long current) {
        const bool adding = held.adding;
        held.adding = false;
        if (held.rows.empty() && !adding) return true;
        std::vector<long> done;
        done.swap(held.rows);
        // A held line is never the debug switch's: its add is traced as its own would be.
        const auto debug = DEBUG;
        if (adding) DEBUG = 0;
        if (adding ? MUA.add() : MUA.put()) {
            if (adding) {
                line_added();
                enter_parafiscal(held.parafiscal);
                DEBUG = debug;
            }
            return true;
        }
        if (adding) {
            MUA.restore(held.before);
            const bool added = add_line();
            if (added) enter_parafiscal(held.parafiscal);
            DEBUG = debug;
            if (!added) return false;
        } else {
            MUA.restore_stored(held.before);
        }
        for (std::size_t n = 0; n < done.size(); ++n) {
            if (!load_row(done[n])) {
                trace(load_failure());
                rt::count_failure();
                continue;
            }
            if (n > 0 && !take_line_back()) continue;
            run_service();
        }
        if (current != 0) load_row(current);
        return true;
    };
    long pass = 0;
    for (long i = 1; i <= QAMA.records(); ++i) {
        QAMA.get(i);
        module_state().rows_done = i;
        if (g_progress) g_progress(i, QAMA.records());
        if (!WEB) {
            event_pass(pass);
            ++AVANCE;
            if (cancel_asked()) break;
        }
        if (!load_row(i)) {
            const std::string failed = load_failure();
            if (!write_held(0)) break;
            trace(failed);
            rt::count_failure();
            continue;
        }
        if (!debug_employee.empty()) {
            DEBUG = rt::upper(AMA.EMPLEADO.clip()) == debug_employee ? 1 : 0;
        }
        // Under the debug switch each service writes the line itself, after its trace.
        if (DEBUG != 0 && !write_held(i)) break;
        VAR.DESCRIP = "procesando AMA Empleado " + AMA.EMPLEADO.str();
        redisplay();
        ROMPIMIENTO = AMA.EMPLEADO.clip() + AMA.SUCURSAL.clip();
        const std::string code = rt::upper(AMA.EMPLEADO.clip());
        if (!find_selected(code)) {
            continue;
        }
        if (ROMPIMIENTO.str() != ROMPIMIENTO_O.str()) {
            if (!write_held(i)) break;
            MUA.clear();
            MUA.TIPO_REG = "02";
            MUA.PER_APO = AMA.ANO.clip() + AMA.MES.clip();
            MUA.PER_SALUD = AMA.ANOS.clip() + AMA.MESS.clip();
            MUA.EMPLEADO = AMA.EMPLEADO.str();
            MUA.NITEMPLEADOR = QAMA.buffer.NIT.str();
            MUA.COD_SUCURSAL = AMA.SUCURSAL.str();
            MUA.SUCURSAL = AMA.SUCURSAL.str();
            MUA.EMP_SS = AMA.EMP_SS.str();
            MUA.SERVICIO = AMA.SERVICIO.str();
            MUA.NROCONTRATO = AMA.NROCONTRATO.str();
            MUA.CAMPO1 = "ADDAMA";
            MUA.CNSCAT = CAT.CNSCAT;
            MUA.TIPO_PLANILLA_CAT = CAT.TIPO_PLANILLA.str();
            MUA.ANO_CAT = CAT.ANO.str();
            MUA.MES_CAT = CAT.MES.str();
            MUA.CNSVORN = WEP.ID_WEB;
            MUA.USUARIO = GLO.USUARIO.clip();
            MUA.CDGCIA = GLO.CIAUSR.clip();
            empleado = AMA.EMPLEADO.str();
            // A selected employee without his record's identity is read by his code.
            const bool employee_read =
                employee_rows.load(static_cast<std::size_t>(i - 1)) || get_emp(code);
            if (DEBUG != 0 || !employee_read) {
                // The line goes in now: under the debug switch its services write it in
                // turn, and without its employee the row's services are left out.
                if (!add_line()) break;
                if (ENCONTROMUA == 0) continue;
                ROMPIMIENTO_O = ROMPIMIENTO.clip();
                if (!employee_read) continue;
            } else {
                ROMPIMIENTO_O = ROMPIMIENTO.clip();
                held.adding = true;
            }
            QparEntry entry;
            entry.EMPLEADO_ = EMP.EMPLEADO.clip();
            entry.CNSEMP = EMP.CNSEMP;
            entry.CODIGO_CCF = AMA.CDG_CCF.blank() ? EMP.CDG_CCF.str() : AMA.CDG_CCF.str();
            if (held.adding) {
                held.parafiscal = entry;
            } else {
                enter_parafiscal(entry);
            }
        } else if (!held.rows.empty() || held.adding) {
            // The earlier services' changes, as writing and reading the line back gives them.
            rt::land_as_fetched(MUA);
            rt::clear_error();
        } else if (!take_line_back()) {
            continue;
        }
        const bool hold = DEBUG == 0;
        if (hold && held.rows.empty()) held.before = MUA.snapshot();
        LINE_WRITE_HELD = hold;
        const std::string type = run_service();
        LINE_WRITE_HELD = false;
        if (type.empty()) {
            const std::string text =
                "No se encuentra Tipo de Servicio : " + rt::upper(SER.TIPO.clip()) + " Servicio " +
                SER.DESCRIPCION.str() + " Inconsistencia! Se cancela Proceso AMA:SERVICIO " +
                AMA.SERVICIO.str() + " AMA:EMPLEADO " + AMA.EMPLEADO.str();
            if (!write_held(0)) break;
            trace(text);
            module_state().problems.push_back(
                "El servicio «" + rt::clip(SER.DESCRIPCION.str()) +
                "» del registro de autoliquidación del empleado " + AMA.EMPLEADO.clip() +
                " no tiene un tipo que la planilla conozca («" + rt::upper(SER.TIPO.clip()) +
                "»): corrija el tipo del servicio y genere de nuevo");
            rt::count_failure();
            break;
        }
        if (hold) held.rows.push_back(i);
    }
    write_held(0);
    if (HALTED) return;
    if (rt::upper(P.Tosk4_SinParafiscale.clip()) != "S") PARAFISCALES();
    LLENAR_FECHAS();
    INICIA_DOBLE_LINEA();
    VERUPC_ADIC();
}

}  // namespace TOSK4
