// nomina close-period: the closing of a self-assessment period.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/pss.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "guard/declaration_breaches.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/help.h"
#include "host/option_names.h"
#include "host/registers_command.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"
#include "selfassessment/closing/period_contents.h"
#include "selfassessment/qirna.h"

namespace {

// Closes the self-assessment period in GLO.ANO and GLO.MES as the self-assessment main
// window does before its button: the calendar row of planilla type "I" must exist and be
// open, the self-assessment parameters must have a row; then the closing runs under the
// batch driver with "Aceptar" pressed. Prints the progress, the affiliations changed, the
// messages and the calendar's state. 0 when the period was closed, 1 otherwise.
// The period's lines of the branches in `list` (literals) by branch and state, a line each.
std::vector<std::string> branch_states(const std::string& period, const std::string& list) {
    std::vector<std::string> lines;
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql("SELECT MUA.SUCURSAL, MUA.CAMPO3, COUNT(*) FROM MUA WHERE MUA.PER_APO = " +
                       FNSQLFMT(period) + " AND MUA.SUCURSAL IN (" + list +
                       ") GROUP BY MUA.SUCURSAL, MUA.CAMPO3 ORDER BY MUA.SUCURSAL, MUA.CAMPO3"))
        return lines;
    while (WDUM.next()) {
        const std::string state = WDUM.C2.clip();
        lines.push_back(WDUM.C1.clip() + " estado \"" + state + "\" (" +
                        (state == "1"   ? "Con Plano"
                         : state == "2" ? "Cerrado"
                                        : "Sin Plano") +
                        "): " + WDUM.C3.clip() + " líneas");
    }
    return lines;
}

// The closing of the branches named, as the web host asks it: the checks of the command,
// the right, each branch known to SUC, then the request with the branches as literals.
int close_by_branch(host::Output& output, const std::vector<std::string>& branches) {
    std::ostream& out = output.text();
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
    std::string list;
    {
        rt::OpenedHere suc(SUC);
        for (const std::string& b : branches) {
            SUC.clear();
            SUC.SUCURSAL = rt::trim(b);
            if (rt::trim(b).empty() || b.find('\'') != std::string::npos ||
                !SUC.get(SUC.SUCLLAVE)) {
                output.error(host::not_a_branch(b));
                return 2;
            }
            list += (list.empty() ? "" : ",") + FNSQLFMT(rt::trim(b));
        }
    }
    const std::int32_t calendar = CAT.CNSCAT;
    const std::string period = year + month;
    out << "Cierre por sucursal del período " << year << "/" << month << " (calendario " << calendar
        << "), sucursales " << rt::replace_all(list, "'", "") << "\n";
    out << "Líneas antes del cierre:\n";
    for (const std::string& l : branch_states(period, list)) out << "  " << l << "\n";

    const std::string request = rt::fit_fixed(year, 4) + rt::fit_fixed(month, 2) +
                                rt::fit_fixed(std::to_string(calendar), 20);
    const std::string was_web = WEP.PROCESO_WEB.str();
    WEP.PROCESO_WEB = "Vorn.exe";
    GLO.FILTRADO = list;
    if (GLO.USUARIO.blank()) GLO.USUARIO = WEP.USUARIO.str();
    auto driver = std::make_shared<rt::ScriptedDriver>(true);
    rt::set_driver(driver);
    rt::set_ui(driver);
    {
        rt::UiLockHolder held;
        BENO2::AUT506_SM(request);
    }
    rt::set_driver(nullptr);
    rt::set_ui(std::make_shared<rt::BatchUi>(false));
    WEP.PROCESO_WEB = was_web;
    GLO.FILTRADO = "";

    const QIRNA::ClosingRecord& r = QIRNA::MOD.closing;
    for (const std::string& line : QIRNA::closing_by_branch_lines(r)) out << line << "\n";
    out << "Líneas después del cierre:\n";
    for (const std::string& l : branch_states(period, list)) out << "  " << l << "\n";
    out << QIRNA::closing_calendar_line(year, month, calendar) << "\n";
    // Why it stopped, each once in the office's words; the trace lines stay in the trace.
    for (const std::string& line : r.problems) out << line << "\n";
    host::print_window_messages(*driver, out);
    if (r.closed) return 0;
    out << "El período " << year << "/" << month << " no se cerró\n";
    if (rt::failure_count() == 0) rt::count_failure();
    return 1;
}

int run_close_period(host::Output& output, const std::vector<std::string>& branches) {
    std::ostream& out = output.text();
    std::ostream& err = output.err();
    auto refuse = [&output](const std::string& message) { return output.failure(message); };
    // The right first, before anything is read: the window refuses to open for a user without
    // it and says so only in the trace; the office is told here. The closing by branch is the
    // web host's, under a right of its own.
    const char* key = branches.empty() ? "Beno2:Aut506" : "Beno2:Aut506_SM";
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), key))
        return refuse(host::missing_rights_text({key}));
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
    rt::OpenedHere cat(CAT), pss(PSS);
    // The calendar row of the period, of the planilla type the main window works with.
    CAT.clear();
    CAT.ANO = year;
    CAT.MES = month;
    CAT.TIPO_PLANILLA = "I";
    if (!CAT.get(CAT.CATLLAVE) || !CAT.ESTADO.blank()) {
        if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kRecordNotFound) {
            err << "nomina: no se pudo leer el calendario de autoliquidación: "
                << rt::driver_message() << "\n";
        }
        return refuse("Seleccione Periodos de Autoliquidacion (" + year + "/" + month +
                      ": sin calendario abierto)");
    }
    QIRNA::MOD.CNSCAT = CAT.CNSCAT;
    if (!PSS.send_sql(" SELECT * FROM PSS ")) {
        return refuse(rt::error_text() + " PSS " + rt::driver_message());
    }
    if (!PSS.next()) {
        if (rt::error_code() != rt::kNoRecordAvailable) {
            return refuse(rt::error_text() + " PSS " + rt::driver_message());
        }
        return refuse("Diligencie parámetros de Autoliquidación");
    }

    // One closing of the month at a time, never over the records of a self-assessment that
    // runs or did not end: as the window takes them.
    data::WriterLocks closing_lock;
    data::MonthRecordsLock month_lock;
    std::string why;
    if (const int refused =
            QIRNA::take_closing_locks(closing_lock, month_lock, year, month, CAT.CNSCAT, why)) {
        err << "nomina: " << why << "\n";
        rt::count_failure();
        return refused;
    }

    // The contract guard over the month's declaration: while a line of the integrated return
    // passes its employee's contract the month stays open and no affiliation changes.
    {
        std::vector<std::string> named;
        for (const std::string& b : branches) named.push_back(rt::trim(b));
        std::vector<contract_guard::Breach> found;
        if (!contract_guard::declaration_breaches(year, month, CAT.CNSCAT, named, {}, err, found)) {
            return refuse(contract_guard::declaration_unread());
        }
        if (!found.empty()) {
            output.error("el período " + year + "/" + month +
                         " no se cerró: " + contract_guard::declaration_breaches_text(found) +
                         "; corrija lo que lo causa, genere de nuevo la planilla integrada "
                         "(nomina integrated-return) y ciérrelo después");
            return 1;
        }
    }

    if (!branches.empty()) return close_by_branch(output, branches);

    out << "Cierre del período de autoliquidación " << year << "/" << month << " (calendario "
        << CAT.CNSCAT << ")\n";
    auto driver = std::make_shared<rt::ScriptedDriver>(true);
    driver->script("Beno2:Aut506", {rt::Act::press("?Button2")});
    // With the closing by branch ("GOSSA:GenMuaSuc" "S"): every branch, then the window closed.
    driver->script("Beno2:Aut506_SM", {rt::Act::press("?Button7"), rt::Act::press("?Cancel")});
    rt::set_driver(driver);
    rt::set_ui(driver);
    // The windows run as a person's, under the batch driver: not the web host's form.
    const std::string was_web = WEP.PROCESO_WEB.str();
    WEP.PROCESO_WEB = "nomina";
    {
        rt::UiLockHolder held;
        BENO2::AUT506();
    }
    WEP.PROCESO_WEB = was_web;
    rt::set_driver(nullptr);
    rt::set_ui(std::make_shared<rt::BatchUi>(false));

    const std::vector<long> progress = driver->progress_values("Beno2:Aut506");
    if (!progress.empty()) {
        out << "Progreso:";
        long last = -1;
        for (long p : progress) {
            if (p / 10 != last / 10 || p == 100) out << " " << p << "%";
            last = p;
        }
        out << "\n";
    }
    const QIRNA::ClosingRecord& r = QIRNA::MOD.closing;
    for (const std::string& line : QIRNA::closing_change_lines(r)) out << line << "\n";
    for (const std::string& line : driver->log()) {
        if (line.rfind("mensaje ", 0) == 0) out << "Mensaje: " << line.substr(8) << "\n";
        if (line.rfind("sin respuesta ", 0) == 0)
            out << "Ventana sin respuesta: " << line.substr(14) << "\n";
    }
    out << QIRNA::closing_calendar_line(year, month, QIRNA::MOD.CNSCAT) << "\n";
    if (r.closed) return 0;
    // A closing that did not happen is a failure, even when no step counted one.
    out << "El período " << year << "/" << month << " no se cerró\n";
    if (rt::failure_count() == 0) rt::count_failure();
    return 1;
}

class ClosePeriod final : public host::Command {
  public:
    ClosePeriod()
        : Command({"close-period",
                   host::Stage::SelfAssessment,
                   90,
                   "cerrar el período de autoliquidación de --anio y --mes: los cambios "
                   "permanentes de salario del mes (novedad PSS NOVED_VSP) pasan a las "
                   "afiliaciones y se cierra el calendario; requiere el derecho Beno2:Aut506 "
                   "(ver rights)",
                   "Beno2:Aut506",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        host::add_branch_option(
            command, branches_,
            "cerrar solo esta sucursal (se repite), como la pide el servicio web; "
            "requiere el derecho Beno2:Aut506_SM");
    }

    std::string example() const override {
        return "nomina close-period --db empresa.db --anio 2026 --mes 12";
    }

    int run(host::Session& s) override { return run_close_period(s.output, branches_); }

  private:
    std::vector<std::string> branches_;
};

const host::Registration<ClosePeriod> registered_close_period;

}  // namespace
