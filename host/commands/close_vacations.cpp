// nomina close-vacations: the consolidated vacation balances of an accounting month closed
// against what the payroll paid, through the closing window in batch mode, under a lock on
// the month.
#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/help.h"
#include "host/option_names.h"
#include "host/output.h"
#include "host/rights_admin.h"
#include "legal/posting/kernel.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "legal/vacation_closing/cierreecse.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace {

// One string serves as the right checked in run, as the name passed to the lock call and as the
// window the main script is attached to, so changing it changes all three.
constexpr const char* kClosingRight = "Tosk:WicCierreECSE";

// An empty text counts as not numeric, so callers need no separate test for it. The cast is needed
// because isdigit is undefined for negative values, which the bytes of accented letters are where
// char is signed.
bool only_digits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

class CloseVacations final : public host::Command {
  public:
    CloseVacations()
        : Command({"close-vacations",
                   host::Stage::Accounting,
                   45,
                   "cerrar el consolidado de vacaciones del mes contable: lo que la nómina de "
                   "cada periodo pagó en los conceptos de su agrupación (Tosk:AgrupacionECSE) se "
                   "aplica a los saldos abiertos de cada empleado (ECSE), del más antiguo al "
                   "más reciente; requiere el derecho Tosk:WicCierreECSE",
                   kClosingRight,
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    void declare(CLI::App& c) override {
        host::add_accounting_year_option(c, year_, "año contable AAAA")->required();
        host::add_accounting_month_option(c, month_, "mes contable MM")->required();
        // An empty period_ means every period of the accounting month; run then skips both the
        // second right and the payroll calendar lookup.
        host::add_period_option(
            c, period_,
            "solo este periodo de --tipo-nomina, --clase-nomina, --anio y --mes (por "
            "omisión: todos los periodos del mes contable, con Registro Global)");
        c.add_flag("--json", json_, "el resumen en JSON por la salida estándar");
    }

    std::string check() const override {
        if (year_.size() != 4 || !only_digits(year_))
            return "--anio-contable debe ser un año de cuatro cifras: \"" + year_ + "\"";
        // Text that is not all digits becomes 0, so "1x" and an empty month fall out of the 1 to
        // 12 range and get the same message as "13".
        const long m = only_digits(month_) ? static_cast<long>(rt::to_number(month_)) : 0;
        if (m < 1 || m > 12) return "--mes-contable debe ser un mes de 1 a 12: \"" + month_ + "\"";
        return {};
    }
    bool json() const override { return json_; }
    std::string example() const override {
        return "nomina close-vacations --db empresa.db --anio-contable 2026 --mes-contable 12";
    }

    // Status 2 means a period absent from its calendar, 4 a lock not obtained, 5 a storage error,
    // 1 at least one failure counted during the closing, and 0 none. The rights and both calendars
    // are checked before the lock is asked for, so a bad request never holds up another closing.
    int run(host::Session& s) override {
        std::ostream& out = s.output.text();
        std::ostream& err = s.output.err();
        const std::string year = year_;
        // "3" becomes "03" and "12" stays as it is; this form goes to the calendar lookup, the
        // lock, the window and the JSON alike.
        const std::string month = month_.size() == 1 ? "0" + month_ : month_;
        // The second right is asked only when one period is named, because only then does the
        // script go through the Tosk:FrmQCN window. The null entry is skipped by the test inside
        // the loop.
        for (const char* right : {kClosingRight, period_.empty() ? nullptr : "Tosk:FrmQCN"}) {
            if (right && !O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), right)) {
                return s.output.failure(host::missing_rights_text({right}));
            }
        }
        // drive_window tells the two modes apart by whether PERIODO is blank, so this entry is
        // filled only when a period was named.
        QcnEntry one{};
        {
            rt::OpenedHere cpc(CPC), cpr(CPR);
            CPC.clear();
            CPC.COMPANIA = GLO.CIAUSR.clip();
            CPC.ANO = year;
            CPC.MES = month;
            if (!CPC.get(CPC.CPCLLAVE)) {
                // A failed get has two meanings: a storage error ends with 5, while a row that is
                // simply not there is the user's mistake and ends with 2.
                if (rt::storage_failed()) return storage(err);
                s.output.error("el periodo contable " + year + "/" + month +
                               " no está en el calendario contable de " + GLO.CIAUSR.clip());
                return 2;
            }
            if (!period_.empty()) {
                CPR.clear();
                CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
                CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
                CPR.ANO = GLO.ANO.clip();
                CPR.MES = GLO.MES.clip();
                CPR.PERIODO = rt::trim(period_);
                if (!CPR.get(CPR.CPRLLAVE)) {
                    if (rt::storage_failed()) return storage(err);
                    s.output.error(
                        host::payroll_period_missing(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(),
                                                     GLO.ANO.clip(), GLO.MES.clip(), period_));
                    return 2;
                }
                // Taken from the row found and not from the options, so the window is typed the
                // values the calendar holds.
                one.TIPO_NOM = CPR.TIPO_NOM.clip();
                one.CLASE_NOM = CPR.CLASE_NOM.clip();
                one.ANO = CPR.ANO.clip();
                one.MES = CPR.MES.clip();
                one.PERIODO = CPR.PERIODO.clip();
            }
            rt::clear_error();
        }
        // One closing of the month at a time: the balances it pays are read and written
        // back. The window takes the same lock.
        data::WriterLocks lock;
        std::string why;
        const auto taken = DEMLA::take_process_locks(lock, kClosingRight,
                                                     DEMLA::vacation_closing_locks(year, month),
                                                     "CIERRE NO REALIZADO", why, false);
        // Without the lock the window is not driven at all. The status is 5 only when the attempt
        // itself failed on storage; otherwise it is 4.
        if (taken != data::WriterLocks::Outcome::Taken) {
            err << "nomina: CIERRE NO REALIZADO: " << why << "\n";
            return taken == data::WriterLocks::Outcome::Failed && rt::storage_failed() ? 5 : 4;
        }
        // The counter may already hold earlier failures, so only the difference is reported: 2
        // before and 5 after gives 3.
        const long failures_before = rt::failure_count();
        drive_window(year, month, one, out);
        // Tested before the run's record is read, so after a storage error neither a summary nor a
        // JSON document is written.
        if (rt::storage_failed()) return storage(err);
        // drive_window returns nothing; the outcome is read from this record, which is why it must
        // come after the window call.
        const TOSK::VacationClosingRun& run = TOSK::last_vacation_closing();
        // The ordered variant keeps the keys in the order they are assigned here.
        nlohmann::ordered_json doc;
        doc["ano_contable"] = year;
        doc["mes_contable"] = month;
        doc["agrupacion"] = run.grouping;
        out << "Cierre de consolidado de vacaciones de " << year << "/" << month << "\n";
        // Covers a window that closed without processing and a run that gave a reason for
        // refusing; the reason, when there is one, is the text shown.
        if (!run.ran || !run.refusal.empty()) {
            const std::string why = !run.refusal.empty()
                                        ? run.refusal
                                        : std::string("la ventana se cerró sin procesar");
            err << "nomina: cierre no realizado: " << why << "\n";
            doc["rechazo"] = why;
            // A refusal that no step counted is counted here, so the status becomes 1; one already
            // counted is not counted twice.
            if (rt::failure_count() == failures_before) rt::count_failure();
        }
        for (const std::string& line : TOSK::vacation_closing_lines(run)) out << line << "\n";
        // Created as an array so that a run without periods gives [] and not null.
        nlohmann::ordered_json periods = nlohmann::ordered_json::array();
        for (const TOSK::VacationClosingPeriod& p : run.periods) {
            periods.push_back({{"tipo_nomina", p.type},
                               {"clase_nomina", p.klass},
                               {"ano", p.year},
                               {"mes", p.month},
                               {"periodo", p.period},
                               {"estado", p.status},
                               {"valido", p.valid},
                               {"ya_cerrado", p.closed_before},
                               {"deshecho", p.undone},
                               {"empleados", p.employees},
                               {"saldos", p.balances},
                               {"aplicado", p.applied}});
        }
        doc["periodos"] = periods;
        // Computed after the refusal above has been counted, so "fallas" and the exit status
        // agree.
        const long failures = rt::failure_count() - failures_before;
        out << "Fallas contadas en el cierre: " << failures << "\n";
        doc["fallas"] = failures;
        if (json_) s.output.document(doc);
        lock.release();
        return failures > 0 ? 1 : 0;
    }

  private:
    static int storage(std::ostream& err) {
        err << "nomina: error de almacenamiento: " << rt::driver_message() << "\n";
        return 5;
    }

    // The window with the accounting period typed, the periods registered ("Registro
    // Global", or the one period through "Registrar Nomina"), "Aceptar" and "Salir".
    static void drive_window(const std::string& year, const std::string& month, const QcnEntry& one,
                             std::ostream& out) {
        using rt::Act;
        // Month and year are typed before either register button is pressed, in both modes.
        std::vector<Act> acts = {Act::type("?glo:mes_m", month), Act::type("?glo:ano_a", year)};
        auto driver = std::make_shared<rt::ScriptedDriver>(true);
        if (one.PERIODO.blank()) {
            acts.push_back(Act::press("?Button6"));
        } else {
            acts.push_back(Act::press("?Button5"));
            // Button5 leads to a second window, which needs its own script in place before the
            // closing window runs.
            driver->script(
                "Tosk:FrmQCN",
                {Act::type("?GLO:CLASE_NOM", one.CLASE_NOM.clip()),
                 Act::type("?GLO:TIPO_NOM", one.TIPO_NOM.clip()),
                 Act::type("?GLO:MES", one.MES.clip()), Act::type("?GLO:PRD", one.PERIODO.clip()),
                 Act::type("?GLO:ANO", one.ANO.clip()), Act::press("?OkButton")});
        }
        acts.push_back(Act::press("?Aceptar"));
        // Pressed last so that the window ends and the call to it returns.
        acts.push_back(Act::press("?Close"));
        driver->script(kClosingRight, std::move(acts));
        rt::set_driver(driver);
        {
            // The lock covers just the window call and is released at the end of this block,
            // before the log is read.
            rt::UiLockHolder held;
            TOSK::WICCIERREECSE();
        }
        // Only the global reference is dropped; the local shared pointer keeps the driver alive
        // for its log.
        rt::set_driver(nullptr);
        for (const std::string& line : driver->log()) {
            // rfind with position 0 is a starts-with test, and 14 and 8 are the lengths of the two
            // prefixes with their trailing space. These lines only inform; they add no failure.
            if (line.rfind("sin respuesta ", 0) == 0)
                out << "Ventana sin respuesta: " << line.substr(14) << "\n";
            if (line.rfind("rechaza ", 0) == 0)
                out << "Acción no disponible en la ventana: " << line.substr(8) << "\n";
        }
    }

    std::string year_, month_, period_;
    bool json_ = false;
};

// Constructed during static initialisation, so no other code has to name the class.
const host::Registration<CloseVacations> registered_close_vacations;

}  // namespace
