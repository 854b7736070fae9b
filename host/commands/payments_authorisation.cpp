// nomina authorize-payments and nomina payment-report: the authorisation of the cheque or
// transfer payments of a payroll period (or of one transfer file), the marking of some of
// them not to be paid, and the report of the authorised or not-authorised ones, through the
// authorisation's windows in batch, under the run lock of the period's payments.
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/chq.h"
#include "data/tables/chqt.h"
#include "data/tables/cpr.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/commands/post/post_parts.h"
#include "host/option_names.h"
#include "host/output.h"
#include "legal/authorisation/authorisation.h"
#include "legal/classification/classification.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace {

// The options both commands share: the kind of payment, one transfer file instead of the
// period, and the classification ranges.
struct AtzOptions {
    // Kept as typed; transfers() and check_shared trim it and ignore case each time they read it.
    std::string tipo;
    // Given together or not at all, which check_shared enforces. An empty file_number is the test
    // used below for working on the period.
    std::string file_number, file_date;
    // Parallel lists: from[i] and to[i] are the range of fields[i]. check_shared refuses lists of
    // unequal length, and the code that indexes them relies on that.
    std::vector<std::string> fields, from, to;
    bool json = false;
};

// Binds the options to the caller's o by reference, so both commands read the same names with the
// same rules and o must still exist when the command line is parsed.
void declare_shared(CLI::App& c, AtzOptions& o) {
    c.add_option("--tipo", o.tipo, "cheque o transferencia")->required();
    c.add_option("--archivo-transferencia", o.file_number,
                 "el número del archivo de transferencias (con --fecha) en lugar del periodo");
    host::add_date_option(c, o.file_date, "la fecha del archivo de transferencias, AAAA-MM-DD");
    host::add_classification_option(c, o.fields,
                                    "un campo de clasificación de los pagos (Área, \"Centro de "
                                    "costo\", Empleado ...); se repite");
    host::add_code_range_options(c, o.from, o.to,
                                 "el inicio del rango de la clasificación anterior",
                                 "el fin del rango de la clasificación anterior");
    c.add_flag("--json", o.json, "los resultados como un documento JSON");
}

// Any other text counts as cheque, which is sound because check_shared admits just the two words.
// " Transferencia " is trimmed and lowered, and gives true.
bool transfers(const AtzOptions& o) {
    return rt::lower(rt::trim(o.tipo)) == "transferencia";
}

// The offered field a --clasificacion names, by its label or its column (any case).
const TOSK::ClassificationField* payment_field(const std::string& name) {
    // Both sides are put in upper case before comparing. The result points into the list of
    // offered fields, so it is usable while that list lives; a name that matches neither label nor
    // column gives null.
    const std::string wanted = rt::upper(rt::trim(name));
    for (const TOSK::ClassificationField& f : TOSK::payment_classification_fields())
        if (rt::upper(f.label) == wanted || rt::upper(f.column) == wanted) return &f;
    return nullptr;
}

// Returns the message of the first rule broken, or an empty text. The rules run from the kind of
// payment to the transfer file and then the ranges, and later functions use the options on the
// strength of them without testing again.
std::string check_shared(const AtzOptions& o) {
    const std::string t = rt::lower(rt::trim(o.tipo));
    if (t != "cheque" && t != "transferencia")
        return "--tipo debe ser cheque o transferencia: \"" + o.tipo + "\"";
    // Either option alone enters this branch, so that giving one without the other is refused
    // rather than ignored.
    if (!o.file_number.empty() || !o.file_date.empty()) {
        if (t != "transferencia")
            return "--archivo-transferencia y --fecha son solo de las transferencias";
        if (rt::trim(o.file_number).empty() || rt::trim(o.file_date).empty())
            return "--archivo-transferencia necesita --fecha, y --fecha necesita "
                   "--archivo-transferencia";
        if (rt::trim(o.file_number).size() > 4)
            return "--archivo-transferencia tiene más de 4 caracteres";
        // The length is tested as well as the parse because the year, month and day must be
        // written in full: 2026-1-5 has 8 characters and is refused even if the parser can read
        // it.
        if (rt::parse_date(rt::trim(o.file_date), "@D10") == rt::no_date ||
            rt::trim(o.file_date).size() != 10)
            return "--fecha no es una fecha AAAA-MM-DD válida: \"" + o.file_date + "\"";
    }
    // Two --clasificacion with a single --codigo-desde are refused. Without this rule the loop
    // below and script_classification would index past the end of the shorter list.
    if (o.from.size() != o.fields.size() || o.to.size() != o.fields.size())
        return "cada --clasificacion necesita su --codigo-desde y su --codigo-hasta";
    for (std::size_t i = 0; i < o.fields.size(); ++i) {
        // script_classification uses the result of payment_field without a null test, so an
        // unknown name has to be stopped here.
        if (!payment_field(o.fields[i]))
            return "la clasificación \"" + o.fields[i] +
                   "\" no es un campo de los pagos (Sección, Sucursal, Empleado, Área, "
                   "Departamento, \"Centro de costo\", Oficio, Ubicación, Grupo, Subgrupo, "
                   "\"Tipo Contrato\", Nivel, \"Clase de empleado\", División, Subdivisión, "
                   "Proyecto, "
                   "Caja)";
        // The limit applies after trimming, as the bounds are typed trimmed into the form. An
        // empty bound passes.
        if (rt::trim(o.from[i]).size() > 20 || rt::trim(o.to[i]).size() > 20)
            return "un rango de clasificación tiene más de 20 caracteres";
    }
    return {};
}

// "1" becomes "01"; "12" and an empty text are returned unchanged.
std::string two_digits_authorisation(const std::string& m) {
    return m.size() == 1 ? "0" + m : m;
}

// The period of the options in the calendar; 0, or 2 (said on `err`), 5 on storage.
int period_in_calendar(std::ostream& err) {
    // All five parts of the key are set from GLO before the lookup, so prepare has to pad the
    // month first.
    rt::OpenedHere cpr(CPR);
    CPR.clear();
    CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
    CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
    CPR.ANO = GLO.ANO.clip();
    CPR.MES = GLO.MES.clip();
    CPR.PERIODO = GLO.PRD.clip();
    if (CPR.get(CPR.CPRLLAVE)) return 0;
    // The lookup also comes back false when the read itself fails, so storage is asked about
    // before the period is reported as missing.
    if (rt::storage_failed()) return host::post_storage(err);
    err << "nomina: "
        << host::payroll_period_missing(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(), GLO.ANO.clip(),
                                        GLO.MES.clip(), GLO.PRD.clip())
        << "\n";
    return 2;
}

// The rows of the selection (the period or the transfer file), without the classification,
// whose state `state_condition` admits; -1 when the read failed.
long payment_rows(const AtzOptions& o, const std::string& state_condition,
                  const std::string& employee = {}) {
    // The kind of payment picks the table, CHQT for transfers and CHQ for cheques. state_condition
    // is appended as it is and so must start with " AND".
    const bool t = transfers(o);
    // A transfer file replaces the period altogether: the rows are then chosen by N_TRANS, an
    // identifier made from the file's number and date, and the five period fields do not enter the
    // condition.
    std::string where = !o.file_number.empty()
                            ? " N_TRANS = " + FNSQLFMT(TOSK::transfer_file_id(
                                                  rt::trim(o.file_number),
                                                  rt::parse_date(rt::trim(o.file_date), "@D10")))
                            : " TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
                                  " AND CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) +
                                  " AND ANO = " + FNSQLFMT(GLO.ANO.clip()) +
                                  " AND MES = " + FNSQLFMT(GLO.MES.clip()) +
                                  " AND PERIODO = " + FNSQLFMT(GLO.PRD.clip());
    // An empty employee means no narrowing; prepare counts everybody's rows this way, while the
    // --no-pagar check asks for one employee at a time.
    if (!employee.empty()) where += " AND EMPLEADO = " + FNSQLFMT(employee);
    where += state_condition;
    // The two tables have different types, so both are cast to their common base for the
    // conditional to yield one reference.
    rt::Table& table = t ? static_cast<rt::Table&>(CHQT) : static_cast<rt::Table&>(CHQ);
    rt::OpenedHere opened(table);
    if (!table.send_sql(std::string("SELECT * FROM ") + (t ? "CHQT" : "CHQ") + " WHERE" + where))
        return -1;
    long n = 0;
    while (table.next()) ++n;
    // The walk also ends when a read goes wrong, so the error code is consulted before the count
    // is believed. Callers must test for -1 before they test for 0.
    return rt::error_code() == rt::kBadStatement ? -1 : n;
}

// The scripts of the classification window and its form: each field with its priority (in
// the order given) and its range; a typed bound its lookup does not find is kept as typed.
void script_classification(rt::ScriptedDriver& d, const AtzOptions& o) {
    // Rehearses on a queue of its own what the window will do to its list, because acts name rows
    // by number. After each field the list is sorted again, so the row of the next field is looked
    // up in the re-sorted copy and not in the list as first loaded.
    std::vector<rt::Act> window, form;
    rt::Queue<QclEntry> queue;
    TOSK::load_payment_classification(queue);
    std::set<std::string> lookups;
    for (std::size_t i = 0; i < o.fields.size(); ++i) {
        const TOSK::ClassificationField* f = payment_field(o.fields[i]);
        // Rows count from 1, so 0 stands for not found yet and also ends the search at the first
        // label that matches.
        long row = 0;
        for (long r = 1; r <= queue.records() && row == 0; ++r)
            if (queue.entry(r).CLASIFICA.clip() == f->label) row = r;
        // The place on the command line is the priority: the first --clasificacion gets 1, the
        // second 2.
        const auto priority = static_cast<std::int32_t>(i + 1);
        window.push_back(rt::Act::select("?List", row));
        window.push_back(rt::Act::press("?Indicar"));
        // The form is opened once for each field but has a single script, so the acts are queued
        // one after another, four for each opening. With two fields that makes 8 acts here and 5
        // in the window's script: two for each field and the final ?Continuar.
        form.push_back(rt::Act::type("?QCL:CNS", std::to_string(priority)));
        form.push_back(rt::Act::type("?QCL:DESDE", rt::trim(o.from[i])));
        form.push_back(rt::Act::type("?QCL:HASTA", rt::trim(o.to[i])));
        form.push_back(rt::Act::press("?Aceptar"));
        // The queue as the window sorts it after the form: ascending priority, stable.
        QclEntry& e = queue.entry(row);
        e.CNS = e.CNS_ORDEN = priority;
        queue.sort([](const QclEntry& a, const QclEntry& b) { return a.CNS_ORDEN < b.CNS_ORDEN; });
        // The lookup's key may depend on company, so both values are asked for. The set keeps a
        // key once when they agree, and an empty key means there is no lookup to script.
        for (bool company : {false, true}) {
            const std::string key = TOSK::payment_classification_lookup(f->label, company);
            if (!key.empty()) lookups.insert(key);
        }
    }
    // Comes after all the fields; without any --clasificacion it is the window's whole script.
    window.push_back(rt::Act::press("?Continuar"));
    d.script("Tosk:WINCLACHQ", window);
    d.script("TOSK:FrmQCL", form);
    // One close for each bound of each field and two to spare, given to every lookup because any
    // of them may be the one that opens: two fields give 2 * 2 + 2 = 6.
    for (const std::string& key : lookups)
        d.script(key, std::vector<rt::Act>(2 * o.fields.size() + 2, rt::Act::close()));
}

// The batch driver that also marks, in the not-paid list, the rows of the employees named.
class AtzDriver : public rt::ScriptedDriver {
  public:
    // The names must come already trimmed, since next_act looks up the clipped EMPLEADO of each
    // row in this set as it stands.
    explicit AtzDriver(std::set<std::string> not_paid)
        : rt::ScriptedDriver(true), not_paid_(std::move(not_paid)) {}
    std::optional<rt::Act> next_act(rt::Window& w) override {
        // This window cannot be scripted beforehand: the rows to double-click are known from QATZ,
        // which is read when the window asks for its first act. Other windows fall through to the
        // ordinary scripts.
        if (rt::upper(w.key()) == "TOSK:WINNOPAGOS") {
            // The plan is made once for the driver's life. Without the flag an emptied list would
            // be filled again and the same rows double-clicked a second time.
            if (!planned_) {
                planned_ = true;
                // Goes over every row, so an employee with three payments in the list gets three
                // double-clicks.
                for (long r = 1; r <= TOSK::MOD.QATZ.records(); ++r)
                    if (not_paid_.count(TOSK::MOD.QATZ.entry(r).EMPLEADO.clip()))
                        acts_.push_back(rt::Act::double_click("?List", r));
                // Follows the marks, so that they are all made before the list is processed.
                acts_.push_back(rt::Act::press("?Procesar"));
            }
            // Hands out one act for each call, from the front. When none is left the base driver
            // decides what comes next.
            if (!acts_.empty()) {
                rt::Act a = acts_.front();
                acts_.erase(acts_.begin());
                return a;
            }
        }
        return rt::ScriptedDriver::next_act(w);
    }

  private:
    std::set<std::string> not_paid_;
    std::vector<rt::Act> acts_;
    bool planned_ = false;
};

// Runs `open` under the batch driver with the UI lock; the messages the windows showed.
std::vector<std::string> drive(const std::shared_ptr<rt::ScriptedDriver>& driver,
                               const std::function<void()>& open) {
    // The same object plays both parts, giving the windows their acts and receiving what they
    // show, which is why its log holds the messages afterwards.
    rt::set_driver(driver);
    rt::set_ui(driver);
    {
        // The block bounds the lock: it is held while the windows run and let go before the driver
        // is taken away.
        rt::UiLockHolder held;
        open();
    }
    // Puts a plain batch interface back, so that later code does not go on consuming this script.
    rt::set_driver(nullptr);
    rt::set_ui(std::make_shared<rt::BatchUi>(false));
    std::vector<std::string> messages;
    // rfind with position 0 tests the start of the line. The prefix has 8 characters, so "mensaje
    // Listo" gives "Listo"; the other log lines are dropped.
    for (const std::string& l : driver->log())
        if (l.rfind("mensaje ", 0) == 0) messages.push_back(l.substr(8));
    return messages;
}

// The checks both commands make before anything is written, and the lock: 0 or the status.
int prepare(const AtzOptions& o, const char* process, data::WriterLocks& locks, std::ostream& err) {
    // Must come first: the calendar lookup, the row count and the lock names all read GLO.MES, and
    // "1" would not be the same text as "01" in any of them.
    GLO.MES = two_digits_authorisation(GLO.MES.clip());
    if (const int s = period_in_calendar(err); s != 0) return s;
    // Rows in state 9 do not count, so a selection made up of them alone ends below as one with
    // nothing to authorise.
    const long rows = payment_rows(o, " AND ESTADO <> '9'");
    if (rows < 0) return host::post_storage(err);
    // Nothing to do is status 2, kept apart from the storage failure above, and the message names
    // either the period or the transfer file, whichever was selected.
    if (rows == 0) {
        err << "nomina: no hay " << (transfers(o) ? "transferencias" : "cheques")
            << " por autorizar en "
            << (o.file_number.empty()
                    ? "el periodo " + GLO.TIPO_NOM.clip() + "/" + GLO.CLASE_NOM.clip() + " " +
                          GLO.ANO.clip() + "-" + GLO.MES.clip() + "-" + GLO.PRD.clip()
                    : "el archivo de transferencias " + rt::trim(o.file_number) + " del " +
                          rt::trim(o.file_date))
            << "\n";
        return 2;
    }
    // Taken last, so the refusals above leave no lock behind. The names come from the period even
    // when a transfer file is selected. locks belongs to the caller, who keeps it while the
    // windows run.
    return host::post_take_locks(
        locks, process,
        DEMLA::payments_locks(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(), GLO.ANO.clip(),
                              GLO.MES.clip(), GLO.PRD.clip()),
        err, "NO REALIZADO");
}

// Passes the choice of file to the TOSK windows through module state. All three values are written
// in either case, so a period run does not inherit a file set earlier; it must be called before
// drive.
void set_transfer_file(const AtzOptions& o) {
    TOSK::MOD.G_PRAVEX = o.file_number.empty() ? 0 : 1;
    TOSK::MOD.N_PRAVEX = rt::trim(o.file_number);
    TOSK::MOD.F_PRAVEX =
        o.file_number.empty() ? rt::no_date : rt::parse_date(rt::trim(o.file_date), "@D10");
}

// Runs the rights, the shared checks with the lock, the employees of --no-pagar, the windows and
// the results in that order; nothing is handed to the windows until every check has passed.
class AuthorizePayments final : public host::Command {
  public:
    AuthorizePayments()
        : Command({"authorize-payments",
                   host::Stage::Treasury,
                   12,
                   "autorizar los cheques o las transferencias de un periodo de nómina (o de un "
                   "archivo de transferencias), o marcar algunos para no pagarlos",
                   "Tosk:Autorizaciones",
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    void declare(CLI::App& c) override {
        declare_shared(c, o_);
        // The delimiter splits one argument: "E009,E010" gives two employees.
        c.add_option("--no-pagar", not_paid_,
                     "los empleados cuyos pagos autorizados no se pagan, separados por comas")
            ->delimiter(',');
    }
    std::string check() const override {
        // A message from the shared rules wins; the loop sets its own just while why is still
        // empty.
        std::string why = check_shared(o_);
        for (const std::string& e : not_paid_)
            if (why.empty() && rt::trim(e).empty()) why = "--no-pagar tiene un empleado vacío";
        return why;
    }
    bool json() const override { return o_.json; }
    std::string example() const override {
        return "nomina authorize-payments --db empresa.db --tipo transferencia --anio 2026 "
               "--mes 12 --periodo 1 --no-pagar E009";
    }

    int run(host::Session& s) override {
        std::ostream& out = s.output.text();
        std::ostream& err = s.output.err();
        // Naming anyone in --no-pagar turns the whole run into a marking run: it changes the
        // rights asked for, the argument of AUTORIZACIONES and the heading.
        const bool np = !not_paid_.empty();
        // Two rights are needed, the process and the window it works in, and both are asked for
        // before anything is read or locked.
        for (const char* key : {np ? "Tosk:AutorizacionesNP" : "Tosk:Autorizaciones",
                                np ? "Tosk:WinNoPagos" : "Tosk:WinAutoriza"}) {
            if (const int refused = host::post_refused_without_right(key, s.output); refused != 0)
                return refused;
        }
        // Declared here and not inside prepare, so that the locks stay held from the checks until
        // the results are written out.
        data::WriterLocks locks;
        if (const int st = prepare(o_, "Tosk:Autorizaciones", locks, err); st != 0) return st;
        // Every name is checked before any window opens, so the request is all or nothing: if E009
        // has a suitable payment and E010 has none, the status is 2 and neither is marked.
        std::set<std::string> employees;
        for (const std::string& e : not_paid_) {
            const std::string emp = rt::trim(e);
            // Authorised, or already marked (a second marking leaves it as it is).
            const long n = payment_rows(o_, " AND ESTADO IN ('1', '2')", emp);
            if (n < 0) return host::post_storage(err);
            if (n == 0) {
                err << "nomina: el empleado " << emp << " no tiene "
                    << (transfers(o_) ? "transferencias" : "cheques")
                    << " en la selección autorizadas o marcadas para no pagar: no se marca "
                       "nada\n";
                return 2;
            }
            // The trimmed text goes in, as AtzDriver needs it, and a name given twice is kept
            // once.
            employees.insert(emp);
        }
        set_transfer_file(o_);
        auto driver = std::make_shared<AtzDriver>(employees);
        driver->script("Tosk:Autorizaciones",
                       {rt::Act::type("?LOC:TIPO", transfers(o_) ? "Transferencia" : "Cheque"),
                        rt::Act::press("?Continuar")});
        // Scripted in both modes. The list of payments not to be paid needs no script here because
        // AtzDriver works out its acts itself.
        driver->script("Tosk:WinAutoriza", {rt::Act::press("?Autorizar")});
        script_classification(*driver, o_);
        // The counter is not reset by this code, so the run's own failures are a difference: 3
        // before and 5 after make 2.
        const long failures_before = rt::failure_count();
        const std::vector<std::string> messages =
            drive(driver, [np] { TOSK::AUTORIZACIONES(np ? "NP" : ""); });
        // Asked before the run's record is read, so that a storage failure is reported as such and
        // not as a result.
        if (rt::storage_failed()) return host::post_storage(err);
        const TOSK::AuthorisationRun& run = TOSK::last_authorisation();

        nlohmann::ordered_json doc;
        out << TOSK::authorisation_heading(np, transfers(o_),
                                           o_.file_number.empty()
                                               ? std::string()
                                               : ", archivo de transferencias " +
                                                     rt::trim(o_.file_number) + " del " +
                                                     rt::trim(o_.file_date))
            << "\n";
        // The total is added up here from the rows of the run, whatever their state before and
        // after.
        double total = 0;
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const TOSK::AuthorisedRow& r : run.rows) {
            total += r.value;
            rows.push_back({{"id", r.id},
                            {"empleado", r.employee},
                            {"nombre", r.name},
                            {"valor", r.value},
                            {"estado_antes", r.before},
                            {"estado_despues", r.after}});
        }
        for (const std::string& line : TOSK::authorisation_lines(run)) out << line << "\n";
        for (const std::string& m : messages) out << "  " << m << "\n";
        const long failures = rt::failure_count() - failures_before;
        doc["tipo"] = transfers(o_) ? "transferencia" : "cheque";
        doc["pagos"] = rows;
        doc["total"] = total;
        doc["contabilizados_no_cargados"] = run.posted_left_out;
        doc["escritos"] = run.written;
        doc["rechazados"] = run.failed;
        doc["fallas"] = failures;
        // The document is built in either case but handed over with --json alone.
        if (o_.json) s.output.document(doc);
        locks.release();
        // A run refused as busy has a status of its own, tested first so that the general
        // condition below does not turn it into 1.
        if (run.refused_busy) return 4;
        // Success asks for all four: a zero result, a run that was written, no rejected payment
        // and no new failure. Ten payments written and one rejected therefore give 1.
        return run.result != 0 || !run.written_run || run.failed > 0 || failures > 0 ? 1 : 0;
    }

  private:
    AtzOptions o_;
    std::vector<std::string> not_paid_;
};

// Takes the same checks and the same period's locks as the authorisation, under its own process
// name, so a period without eligible rows ends with status 2 before any page is made.
class PaymentReport final : public host::Command {
  public:
    PaymentReport()
        : Command({"payment-report",
                   host::Stage::Treasury,
                   13,
                   "el informe de los cheques o transferencias autorizados (o no autorizados) "
                   "de un periodo de nómina",
                   "Tosk:WinRptAutoriza",
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    void declare(CLI::App& c) override {
        declare_shared(c, o_);
        c.add_flag("--no-autorizados", not_authorised_,
                   "los pagos marcados para no pagar en lugar de los autorizados");
        host::add_file_option(
            c, file_,
            "las páginas del informe en este archivo de la carpeta actual (solo el "
            "nombre)");
    }
    std::string check() const override {
        if (std::string why = check_shared(o_); !why.empty()) return why;
        const std::string f = rt::trim(file_);
        // An empty option passes and means the screen. Blanks alone, either kind of slash, "." and
        // ".." are refused, so "a/b.txt" fails and "b.txt" passes.
        if (!file_.empty() && (f.empty() || f.find('/') != std::string::npos ||
                               f.find('\\') != std::string::npos || f == "." || f == ".."))
            return "--archivo es solo un nombre de archivo, sin carpeta: \"" + file_ + "\"";
        return {};
    }
    bool json() const override { return o_.json; }
    std::string example() const override {
        return "nomina payment-report --db empresa.db --tipo transferencia --anio 2026 --mes 12 "
               "--periodo 2 --archivo autorizados-202612-2.txt";
    }

    int run(host::Session& s) override {
        std::ostream& out = s.output.text();
        std::ostream& err = s.output.err();
        // The window that asks for the selection and the report have separate rights, and both are
        // needed.
        for (const char* key : {"Tosk:WinRptAutoriza", "Tosk:RptAutoriza"}) {
            if (const int refused = host::post_refused_without_right(key, s.output); refused != 0)
                return refused;
        }
        data::WriterLocks locks;
        if (const int st = prepare(o_, "Tosk:WinRptAutoriza", locks, err); st != 0) return st;
        // The windows read the file selection from the module, so it is set before drive; prepare
        // has already confirmed that the selection has rows.
        set_transfer_file(o_);
        // The company the page header names.
        if (GLO.EMPRESA.blank()) GLO.EMPRESA = GLO.CIAUSR.str();
        const std::string file = rt::trim(file_);
        auto driver = std::make_shared<rt::ScriptedDriver>(true);
        // Answers the question about the output device: without a file the report goes to the
        // screen, with one to disk under the name put in WEP.TMPFILE.
        driver->answer("O_GETDEV", file.empty() ? "Pantalla" : "Disco");
        WEP.TMPFILE = file;
        driver->script(
            "Tosk:WinRptAutoriza",
            {rt::Act::type("?LOC:TIPO", transfers(o_) ? "Transferencia" : "Cheque"),
             rt::Act::type("?LOC:TIPODATO", not_authorised_ ? "No Autorizados" : "Autorizados"),
             rt::Act::press("?Continuar")});
        // With a file the preview prints and then closes; without one it just closes. The press on
        // ?Print has to come first, since the close ends the preview.
        std::vector<rt::Act> preview;
        if (!file.empty()) preview.push_back(rt::Act::press("?Print"));
        preview.push_back(rt::Act::press("?Close"));
        driver->script("Tosk:RptAutoriza", preview);
        script_classification(*driver, o_);
        const long failures_before = rt::failure_count();
        const std::vector<std::string> messages = drive(driver, [] { TOSK::WINRPTAUTORIZA(); });
        // The run and the report read below are module state left by the window, so a storage
        // failure is ruled out before either is used.
        if (rt::storage_failed()) return host::post_storage(err);
        const TOSK::AuthorisationRun& run = TOSK::last_authorisation();
        const TOSK::AuthorisationReport& report = TOSK::last_authorisation_report();
        out << "Informe de " << (not_authorised_ ? "no autorizados" : "autorizados") << " ("
            << (transfers(o_) ? "transferencias" : "cheques") << ") del periodo "
            << GLO.TIPO_NOM.clip() << "/" << GLO.CLASE_NOM.clip() << " " << GLO.ANO.clip() << "-"
            << GLO.MES.clip() << "-" << GLO.PRD.clip() << "\n";
        for (const std::string& m : messages) out << "  " << m << "\n";
        out << "Líneas: " << report.lines << "; total " << host::money(report.total)
            << "; páginas: " << report.pages.size() << "\n";
        // The file is announced if the report really opened, not merely because a name was given.
        if (!file.empty() && report.opened) out << "Impreso en: " << file << "\n";
        // Pages are stored from 0 and shown from 1.
        for (std::size_t i = 0; i < report.pages.size(); ++i)
            out << "---- Pagina " << (i + 1) << " ----\n" << report.pages[i];
        const long failures = rt::failure_count() - failures_before;
        nlohmann::ordered_json doc;
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        // Just the payment itself is listed, without the states before and after that the
        // authorisation shows.
        for (const TOSK::AuthorisedRow& r : run.rows)
            rows.push_back({{"empleado", r.employee}, {"nombre", r.name}, {"valor", r.value}});
        doc["pagos"] = rows;
        doc["lineas"] = report.lines;
        doc["total"] = report.total;
        doc["paginas"] = report.pages.size();
        doc["fallas"] = failures;
        if (o_.json) s.output.document(doc);
        locks.release();
        // A report writes no payment states, so the test is whether it opened, along with the
        // run's result and the failures counted since the start.
        return run.result != 0 || !report.opened || failures > 0 ? 1 : 0;
    }

  private:
    AtzOptions o_;
    bool not_authorised_ = false;
    std::string file_;
};

// Both objects are built during static initialisation, so the two commands are registered without
// a call from outside this unnamed namespace.
const host::Registration<AuthorizePayments> kAuthorizePayments;
const host::Registration<PaymentReport> kPaymentReport;

}  // namespace
