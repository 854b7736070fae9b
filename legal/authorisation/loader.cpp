// The loader of the payment rows into the authorisation queue, and the two windows that
// write the rows' state: "Autorizaciones" (authorised, "1") and "No Pagos/No Autorizar"
// (not to be paid, "2"). Each window writes exactly the rows it loaded, by their identity,
// in one transaction, and never a row the posting already took (state "9").
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/chq.h"
#include "data/tables/chqt.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "legal/authorisation/authorisation.h"
#include "legal/classification/classification.h"
#include "legal/tosk.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/numbers.h"
#include "runtime/period_words.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

AuthorisationRun g_atz_run;
const rt::KeptPerRun kept_atz_run(g_atz_run);

bool cheque_type(std::string_view type) {
    return rt::upper(rt::clip(type)) == "CHEQUE";
}

bool not_paid_mode(std::string_view mode) {
    return rt::upper(rt::clip(mode)) == "NP";
}

// The row just read from CHQ or CHQT into a queue entry.
QatzEntry entry_of_row(bool cheques) {
    QatzEntry e{};
    if (cheques) {
        e.EMPLEADO = CHQ.EMPLEADO.clip();
        e.VALOR = CHQ.VALOR;
        e.ESTADO = CHQ.ESTADO.clip();
        e.N_CHEQUE = CHQ.N_CHEQUE.clip();
        e.ID = CHQ.CNSCHQ;
    } else {
        e.EMPLEADO = CHQT.EMPLEADO.clip();
        e.VALOR = CHQT.VALOR;
        e.ESTADO = CHQT.ESTADO.clip();
        e.N_CHEQUE = CHQT.N_CHEQUE.clip();
        e.ID = CHQT.CNSCHQT;
    }
    return e;
}

// How many loaded rows one statement reads or writes.
constexpr std::size_t kRowsTogether = 200;

// The ids `ids[from, to)` as the list of an IN.
std::string id_list(const std::vector<std::int32_t>& ids, std::size_t from, std::size_t to) {
    std::string list;
    for (std::size_t i = from; i < to; ++i)
        list += (i == from ? "" : ",") + FNSQLFMT(static_cast<long long>(ids[i]));
    return list;
}

// The payees' names (surname, a blank, given names) of the rows `ids` by their id, read with
// their employees a block of rows at a time; none for a row whose employee is not in EMP.
std::map<std::int32_t, std::string> payee_names(bool cheques,
                                                const std::vector<std::int32_t>& ids) {
    const std::string table = cheques ? "CHQ" : "CHQT";
    const std::string id_column = table + "." + (cheques ? "CNSCHQ" : "CNSCHQT");
    std::map<std::int32_t, std::string> names;
    for (std::size_t from = 0; from < ids.size(); from += kRowsTogether) {
        const std::size_t to = std::min(ids.size(), from + kRowsTogether);
        if (WQBS.send_sql("SELECT " + id_column + ", EMP.APELLIDO, EMP.NOMBRE FROM " + table +
                          " JOIN EMP ON EMP.EMPLEADO = " + table + ".EMPLEADO WHERE " + id_column +
                          " IN (" + id_list(ids, from, to) + ")")) {
            while (WQBS.next()) {
                names.emplace(static_cast<std::int32_t>(rt::to_number(WQBS.C1.clip())),
                              WQBS.C2.clip() + " " + WQBS.C3.clip());
            }
        }
        rt::clear_error();
    }
    return names;
}

// A failed statement: copied to the clipboard and the process stopped with the error, the
// table and the statement.
void statement_failed(const std::string& table, const std::string& statement) {
    rt::set_clipboard(statement);
    rt::stop(rt::error_text() + " " + table + " " + statement);
}

// Writes one loaded row's state by its identity; the row's state before, or nothing when
// it could not be written (`why` says why). A row the posting took ("9") is left alone.
enum class Written { Done, Posted, Failed };
Written write_state(bool cheques, std::int32_t id, const char* state, std::string& before) {
    rt::Table& t = cheques ? static_cast<rt::Table&>(CHQ) : static_cast<rt::Table&>(CHQT);
    bool found = false;
    if (cheques) {
        CHQ.clear();
        CHQ.CNSCHQ = id;
        found = CHQ.get(CHQ.CHQLLAVE0);
        before = CHQ.ESTADO.clip();
    } else {
        CHQT.clear();
        CHQT.CNSCHQT = id;
        found = CHQT.get(CHQT.CHQTLLAVE);
        before = CHQT.ESTADO.clip();
    }
    if (!found) return Written::Failed;
    if (before == "9") return Written::Posted;
    if (cheques)
        CHQ.ESTADO = state;
    else
        CHQT.ESTADO = state;
    return t.put() ? Written::Done : Written::Failed;
}

// Each row `ids[i]` gets `states[i]`, as write_state writes it, a block at a time: the
// block's rows read in one statement and the ones to write written by their state in one
// each. A block whose write fails or misses a row is written again row by row, so that each
// row fails or not as it would alone. Tells each row written (`done`) and each refused
// (`refused`, the thread's error state saying why), in the rows' order.
void write_states(bool cheques, const std::vector<std::int32_t>& ids,
                  const std::vector<const char*>& states,
                  const std::function<void(std::size_t)>& done,
                  const std::function<void(std::size_t)>& refused) {
    rt::Table& t = cheques ? static_cast<rt::Table&>(CHQ) : static_cast<rt::Table&>(CHQT);
    const std::string table = cheques ? "CHQ" : "CHQT";
    const std::string id_column = cheques ? "CNSCHQ" : "CNSCHQT";
    for (std::size_t from = 0; from < ids.size(); from += kRowsTogether) {
        const std::size_t to = std::min(ids.size(), from + kRowsTogether);
        // Each row's state as it stands: found, and not taken by the posting.
        std::set<std::int32_t> found, posted;
        bool together = t.send_sql("SELECT * FROM " + table + " WHERE " + id_column + " IN (" +
                                   id_list(ids, from, to) + ")");
        while (together && t.next()) {
            const std::int32_t id = cheques ? CHQ.CNSCHQ : CHQT.CNSCHQT;
            found.insert(id);
            if ((cheques ? CHQ.ESTADO.clip() : CHQT.ESTADO.clip()) == "9") posted.insert(id);
        }
        together = together && rt::error_code() == rt::kNoRecordAvailable;
        rt::clear_error();
        for (std::size_t i = from; i < to && together; ++i) together = found.count(ids[i]) > 0;
        for (const char* state : {"1", "2"}) {
            std::vector<std::int32_t> to_write;
            for (std::size_t i = from; i < to && together; ++i) {
                if (std::strcmp(states[i], state) == 0 && !posted.count(ids[i]))
                    to_write.push_back(ids[i]);
            }
            if (to_write.empty()) continue;
            together =
                t.send_sql("UPDATE " + table + " SET ESTADO = " + FNSQLFMT(state) + " WHERE " +
                           id_column + " IN (" + id_list(to_write, 0, to_write.size()) + ")") &&
                rt::thread_connection().changes() == static_cast<long long>(to_write.size());
            rt::clear_error();
        }
        for (std::size_t i = from; i < to; ++i) {
            if (together) {
                if (!posted.count(ids[i])) done(i);
                continue;
            }
            std::string before;
            const Written w = write_state(cheques, ids[i], states[i], before);
            if (w == Written::Done) done(i);
            if (w == Written::Failed) refused(i);
        }
    }
}

// The marking windows' common part: the list of the queue, the button, and the run that
// writes the loaded rows.
struct MarkingWindow : rt::Window {
    const bool NOT_PAID;
    const bool CHEQUES;
    weplo::Frame frame;

    MarkingWindow(bool not_paid, std::string_view type)
        : rt::Window(not_paid ? "Tosk:WinNoPagos" : "Tosk:WinAutoriza",
                     not_paid ? (cheque_type(type) ? "No Autorizaciones/No Pagos de Cheques"
                                                   : "No Autorizaciones/No Pagos de Transferencias")
                              : "Autorizaciones"),
          NOT_PAID(not_paid),
          CHEQUES(cheque_type(type)) {
        using K = rt::ControlKind;
        if (not_paid) add(K::Prompt, "?Texto", "Seleccione los empleados que no se pagan");
        auto& list = add(K::List, "?List");
        if (not_paid) {
            list.list.columns = {"Empleado", "Nombre", "Número de Cheque", "Valor", "Marca"};
            list.list.widths = {80, 200, 80, 60, 20};
        } else {
            list.list.columns = {"Empleado", "Nombre", "Valor"};
            list.list.widths = {80, 200, 60};
        }
        list.list.count = [] { return static_cast<std::size_t>(MOD.QATZ.records()); };
        list.list.fetch = [](std::size_t i) { MOD.QATZ.get(static_cast<long>(i)); };
        list.list.row = [not_paid](std::size_t i) {
            const QatzEntry& e = MOD.QATZ.entry(static_cast<long>(i));
            const std::string value = rt::screen_text(rt::num_text(e.VALOR), "@n11");
            if (!not_paid)
                return std::vector<std::string>{e.EMPLEADO.clip(), e.NOMBRE.clip(), value};
            return std::vector<std::string>{e.EMPLEADO.clip(), e.NOMBRE.clip(), e.N_CHEQUE.clip(),
                                            value, rt::screen_text(std::to_string(e.MARK), "@n3")};
        };
        add(K::Button, not_paid ? "?Procesar" : "?Autorizar", not_paid ? "Procesar" : "Autorizar");
    }

    bool Init() override {
        return frame.open(*this, "TOSK", key(), {NOT_PAID ? "?Procesar" : "?Autorizar"});
    }

    // A row of the not-paid list selected twice (or its mark cell pressed) turns its mark.
    void TakeNewSelection(rt::Control& c) override {
        if (!NOT_PAID || c.name != "?List") return;
        const long row = static_cast<long>(c.selected);
        if (row < 1 || row > MOD.QATZ.records()) return;
        if (event().kind == rt::Event::DoubleClick || c.column_pressed == 5) {
            QatzEntry& e = MOD.QATZ.entry(row);
            e.MARK = e.MARK ? 0 : 1;
            Display();
        }
    }

    // Every loaded row gets its state: "1" authorised, or "2" for a marked row of the
    // not-paid list; all in one transaction, undone when any write fails.
    void run_writes() {
        AuthorisationRun& run = g_atz_run;
        run.written_run = true;
        run.written = run.failed = 0;
        rt::OpenedHere table(CHEQUES ? static_cast<rt::Table&>(CHQ)
                                     : static_cast<rt::Table&>(CHQT));
        rt::Transaction tx;
        if (!tx.active()) {
            ++run.failed;
            rt::append_trace_line(" " + key() +
                                  " no se pudo iniciar la transacción: " + rt::error_text());
            rt::count_failure();
            rt::notice("No se pudo escribir el estado de los pagos: " + rt::error_text(),
                       "Atención", rt::Icon::Exclamation);
            run.rolled_back = true;
            return;
        }
        std::vector<std::string> after(static_cast<std::size_t>(MOD.QATZ.records()));
        // The rows' states written a block at a time, in the queue's order.
        std::vector<std::int32_t> ids;
        std::vector<const char*> states;
        std::vector<long> places;
        for (long i = 1; i <= MOD.QATZ.records(); ++i) {
            const QatzEntry& e = MOD.QATZ.entry(i);
            if (e.EMPLEADO.blank()) continue;
            ids.push_back(e.ID);
            states.push_back(NOT_PAID && e.MARK ? "2" : "1");
            places.push_back(i);
        }
        write_states(
            CHEQUES, ids, states,
            [&](std::size_t k) {
                ++run.written;
                after[static_cast<std::size_t>(places[k] - 1)] = states[k];
            },
            [&](std::size_t k) {
                ++run.failed;
                rt::append_trace_line(" " + key() + " ERROR AL GRABAR EL ESTADO del pago " +
                                      std::to_string(ids[k]) + " del empleado " +
                                      MOD.QATZ.entry(places[k]).EMPLEADO.clip() + ": " +
                                      rt::error_text());
                rt::count_failure();
            });
        if (run.failed == 0 && tx.commit()) {
            for (std::size_t i = 0; i < run.rows.size() && i < after.size(); ++i)
                if (!after[i].empty()) run.rows[i].after = after[i];
            rt::notice("Proceso finalizado", "Atención");
            return;
        }
        if (run.failed == 0) {
            ++run.failed;
            rt::append_trace_line(" " + key() +
                                  " no se pudo confirmar la escritura: " + rt::error_text());
            rt::count_failure();
        }
        tx.rollback();
        run.rolled_back = true;
        run.written = 0;
        rt::notice("No se escribió ningún pago: " + std::to_string(run.failed) +
                       " escritura(s) rechazada(s); revise el archivo de trazas",
                   "Atención", rt::Icon::Exclamation);
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Autorizar" || c.name == "?Procesar") {
            Update();
            run_writes();
            close(rt::kRequestCompleted);
        }
    }

    void Kill() override { MOD.QATZ.free(); }
};

}  // namespace

std::string transfer_file_id(std::string_view number, rt::Date date) {
    const std::string id = rt::clip(number) +
                           rt::format_number(static_cast<double>(rt::month_of(date)), "@N02") +
                           rt::format_number(static_cast<double>(rt::day_of(date)), "@N02");
    return std::string(rt::first_chars(id, 8));
}

const AuthorisationRun& last_authorisation() {
    return g_atz_run;
}

AuthorisationRun& authorisation_record() {
    return g_atz_run;
}

void WINAUTORIZA(std::string_view, std::string_view type, std::uint8_t, rt::Date,
                 std::string_view) {
    MarkingWindow w(false, type);
    w.Run();
}

void WINNOPAGOS(std::string_view, std::string_view type) {
    MarkingWindow w(true, type);
    w.Run();
}

}  // namespace TOSK

namespace O_TOSK {

std::int32_t GRABACOLAATZ(std::string_view mode, std::string_view type,
                          std::string_view report_flag, std::uint8_t only_file, rt::Date file_date,
                          std::string_view file_number) {
    using TOSK::MOD;
    TOSK::AuthorisationRun& run = TOSK::g_atz_run;
    run = TOSK::AuthorisationRun{};
    run.result = 1;
    GLO.QCL.free();
    MOD.QATZ.free();
    MOD.QATZ.buffer = TOSK::QatzEntry{};
    for (const auto* v : {&GLO.TIPO_NOM, &GLO.CLASE_NOM, &GLO.ANO}) {
        if (v->blank()) {
            rt::notice("Por favor ingrese DATOS DE LA PANTALLA", "Datos incompletos");
            return 1;
        }
    }
    if (GLO.MES.blank() || GLO.PRD.blank()) {
        rt::notice("Por favor ingrese DATOS DE LA PANTALLA", "Datos incompletos");
        return 1;
    }
    GLO.FILTRADO = "";
    GLO.ORDEN = "";
    if (!TOSK::WINCLACHQ()) {
        GLO.QCL.free();
        rt::notice("Proceso No Continuado EN CLASIFICACION", "Atención");
        return 1;
    }
    const bool cheques = TOSK::cheque_type(type);
    const bool not_paid = TOSK::not_paid_mode(mode);
    const bool report = !rt::clip(report_flag).empty();
    const std::string table = cheques ? "CHQ" : "CHQT";
    std::string sql =
        "SELECT * FROM " + table + " WHERE " + " TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
        " AND " + " CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND " +
        " ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND " + " MES   = " + FNSQLFMT(GLO.MES.clip()) +
        " AND " + " PERIODO = " + FNSQLFMT(GLO.PRD.clip());
    // A transfer file replaces the period (transfers only).
    if (!cheques && only_file)
        sql = " SELECT * FROM " + table + " WHERE " +
              " N_TRANS = " + FNSQLFMT(TOSK::transfer_file_id(file_number, file_date));
    if (!GLO.FILTRADO.blank()) sql += " AND " + GLO.FILTRADO.clip();
    // The not-paid list offers the authorised rows; the report lists the authorised rows,
    // or those marked not to be paid.
    if (report)
        sql += " AND  ESTADO =  " + FNSQLFMT(not_paid ? "2" : "1");
    else if (not_paid)
        sql += " AND  ESTADO =  " + FNSQLFMT("1");
    sql += " ORDER BY TIPO_NOM,CLASE_NOM,ANO,MES,PERIODO";
    if (!GLO.ORDEN.blank()) sql += "," + GLO.ORDEN.clip();
    run.table = table;
    run.statement = sql;

    rt::Table& t = cheques ? static_cast<rt::Table&>(CHQ) : static_cast<rt::Table&>(CHQT);
    rt::OpenedHere opened(t);
    rt::OpenedHere wqbs(WQBS);
    if (!t.send_sql(sql)) {
        TOSK::statement_failed(table, sql);
        return 1;
    }
    std::vector<TOSK::QatzEntry> loaded;
    while (t.next()) loaded.push_back(TOSK::entry_of_row(cheques));
    if (rt::error_code() == rt::kBadStatement) {
        TOSK::statement_failed(table, sql);
        return 1;
    }
    std::vector<std::int32_t> named;
    for (const TOSK::QatzEntry& e : loaded) {
        if (e.ESTADO.clip() != "9" || report) named.push_back(e.ID);
    }
    const std::map<std::int32_t, std::string> names = TOSK::payee_names(cheques, named);
    for (TOSK::QatzEntry& e : loaded) {
        // A row the posting took is never loaded to be authorised again.
        if (e.ESTADO.clip() == "9" && !report) {
            ++run.posted_left_out;
            continue;
        }
        const auto name = names.find(e.ID);
        e.NOMBRE = name == names.end() ? std::string() : name->second;
        const long state = static_cast<long>(rt::to_number(e.ESTADO.clip()));
        e.MARK = state == (not_paid ? 2 : 1) ? 1 : 0;
        MOD.QATZ.buffer = e;
        MOD.QATZ.add();
        run.rows.push_back(
            {e.ID, e.EMPLEADO.clip(), e.NOMBRE.clip(), e.ESTADO.clip(), e.ESTADO.clip(), e.VALOR});
    }
    if (MOD.QATZ.records() == 0) {
        // The statement on the clipboard and in the trace; the person reads what is missing.
        rt::set_clipboard(sql);
        rt::append_trace_line(" " + run.table + " sin pagos para la selección: " + sql);
        rt::notice(std::string("No hay ") + (cheques ? "cheques" : "transferencias") +
                       " de la nómina " + GLO.TIPO_NOM.clip() + "/" + GLO.CLASE_NOM.clip() + ", " +
                       rt::period_words(GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip()) +
                       " con los datos de la pantalla",
                   "No existen datos - Revise " + rt::clip(type));
        return 1;
    }
    if (run.posted_left_out > 0)
        rt::notice(std::to_string(run.posted_left_out) +
                       " pago(s) ya contabilizado(s) (estado 9) no se cargan para autorizar",
                   "Atención");
    run.result = 0;
    if (report)
        TOSK::RPTAUTORIZA();
    else if (!not_paid)
        TOSK::WINAUTORIZA(mode, type, only_file, file_date, file_number);
    else
        TOSK::WINNOPAGOS(mode, type);
    return 0;
}

}  // namespace O_TOSK
