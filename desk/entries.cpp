// The procedures the desk's menu starts, each under the right its window asks for.
#include <filesystem>
#include <string>
#include <vector>

#include "common/money.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/office_period.h"
#include "data/roles.h"
#include "data/run_lock.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/pss.h"
#include "data/tables/suc.h"
#include "data/writer_locks.h"
#include "desk/desk.h"
#include "desk/registry.h"
#include "electronic/window.h"
#include "integrated/flatfile.h"
#include "integrated/generation/summary.h"
#include "integrated/registers.h"
#include "integrated/tosk4.h"
#include "legal/adjustments/contaje.h"
#include "legal/export/expmcn.h"
#include "legal/export/tab_separated.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/frame/menu.h"
#include "legal/payments/contchq.h"
#include "legal/posting/window_parts.h"
#include "legal/provisions/prvcco.h"
#include "legal/review/windows.h"
#include "legal/tosk.h"
#include "legal/vacation_closing/cierreecse.h"
#include "runtime/browse.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "selfassessment/closing/period_contents.h"
#include "selfassessment/computation/run_summary.h"
#include "selfassessment/computation/windows/windows.h"
#include "selfassessment/media/magnetic_media.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/windows/integrated_line_form.h"
#include "selfassessment/registers/windows/registers.h"

namespace desk {

namespace {

// Amounts as the command line prints them ("$ 2.300.000").
std::string peso(double v) {
    return amounts::money(v);
}

// A window of the system opened as its menu item opens it; its answer is the result.
std::vector<std::string> answered(int answer) {
    return {answer == rt::kRequestCompleted ? "Ventana completada" : "Ventana cerrada"};
}
// The window's answer, then what its process did: a process that ran says so to the desk,
// which shows the window done and its bar full however the person closed it.
std::vector<std::string> after_process(std::vector<std::string> lines, bool ran) {
    std::vector<std::string> out = answered(rt::global_response());
    if (ran) {
        rt::report_outcome(lines);
    } else {
        out.insert(out.end(), lines.begin(), lines.end());
    }
    return out;
}
template <void (*Procedure)()>
std::vector<std::string> window_of(const std::string&, const std::string&) {
    Procedure();
    return answered(rt::global_response());
}

// The closing of the self-assessment period: the calendar row of the period must be open
// and the parameters must have a row, as the main window checks before its button.
std::vector<std::string> closing(const std::string& year, const std::string& month) {
    std::vector<std::string> out;
    rt::OpenedHere cat(CAT), pss(PSS);
    CAT.clear();
    CAT.ANO = year;
    CAT.MES = month;
    CAT.TIPO_PLANILLA = "I";
    if (!CAT.get(CAT.CATLLAVE) || !CAT.ESTADO.blank()) {
        rt::notice("Seleccione Periodos de Autoliquidacion (" + year + "/" + month +
                       ": sin calendario abierto)",
                   "Atención", rt::Icon::Hand);
        return out;
    }
    QIRNA::MOD.CNSCAT = CAT.CNSCAT;
    // One closing of a month at a time, held while the window is open (a second person opening
    // the same closing is told who has it), never over a self-assessment that runs or did not
    // end: as the command holds them.
    data::WriterLocks lock;
    data::MonthRecordsLock month_lock;
    std::string why;
    if (QIRNA::take_closing_locks(lock, month_lock, year, month, CAT.CNSCAT, why) != 0) {
        rt::notice(why, "Atención", rt::Icon::Hand);
        return out;
    }
    if (!PSS.send_sql(" SELECT * FROM PSS ") || !PSS.next()) {
        rt::notice("Diligencie parámetros de Autoliquidación", "Atención", rt::Icon::Hand);
        return out;
    }
    QIRNA::MOD.closing = QIRNA::ClosingRecord{};
    BENO2::AUT506();
    // The window says what it closed; the closing by branch is said here.
    const QIRNA::ClosingRecord& r = QIRNA::MOD.closing;
    if (!r.reported) {
        out = QIRNA::closing_change_lines(r);
        out.push_back(QIRNA::closing_calendar_line(year, month, QIRNA::MOD.CNSCAT));
    }
    return out;
}

// The employees' select browse with a query by example (code, surname, hired from a
// date): true with EMP's buffer on the row chosen.
bool choose_employee() {
    EMP.clear();
    rt::global_request() = rt::kSelectRecord;
    return run_outside_lookup("FRN2:SLCEMP", [](rt::BrowseWindow& b) {
               b.query_items = {{"Empleado", "EMP:EMPLEADO", "@s20"},
                                {"Apellido", "UPPER(EMP:APELLIDO)", "@s30"},
                                {"Ingreso (dd/mm/aaaa)", "EMP:F_INGRESO", "@d6"}};
           }) == rt::kRequestCompleted;
}

// The employees' browse; the row chosen is the result.
std::vector<std::string> employees(const std::string&, const std::string&) {
    std::vector<std::string> out;
    rt::OpenedHere emp(EMP);
    if (choose_employee()) {
        out.push_back("Empleado elegido: " + EMP.EMPLEADO.clip() + " " + EMP.APELLIDO.clip() + " " +
                      EMP.NOMBRE.clip());
    } else {
        out.push_back("Ningún empleado elegido");
    }
    return out;
}

// The failures a window's process reported, as the command's last line counts them.
std::string failures_line(long before) {
    return "Fallas reportadas: " + std::to_string(rt::failure_count() - before);
}

// The self-assessment's main window, then what its last run did, as its command prints it.
std::vector<std::string> self_assessment(const std::string&, const std::string&) {
    const long failures = rt::failure_count();
    QIRNA::MOD.run = QIRNA::RunRecord{};
    QIRNA::generated_pairs().clear();
    QIRNA::last_lock_refusal = QIRNA::LockRefusal{};
    BENO2::AUTOLIQUIDACION();
    std::vector<std::string> out;
    // The magnetic media its window wrote, each offered to the session as it was written.
    for (const QIRNA::GeneratedPair& g : QIRNA::generated_pairs()) {
        const std::string pair = "Medio magnético de " + g.entity + " " + g.branch;
        std::error_code ec;
        if (g.file.empty() || !std::filesystem::is_regular_file(g.file, ec)) {
            out.push_back(pair + ": no se escribió archivo" +
                          (!g.skipped      ? ""
                           : g.why.empty() ? " (el proceso se detuvo antes)"
                                           : ": " + g.why));
            continue;
        }
        const std::string name = std::filesystem::path(g.file).filename().string();
        out.push_back(pair + ": " + name +
                      (g.handed ? " (" + std::to_string(g.records) + " registros)"
                                : " se escribió pero no se pudo ofrecer"));
    }
    const QIRNA::RunRecord& r = QIRNA::MOD.run;
    if (r.CNSRUN == 0) {
        // Why, when another's run held its employees or the month: the desk shows no notice.
        const std::string& why = QIRNA::last_lock_refusal.message;
        out.push_back("No se liquidó ninguna autoliquidación" + (why.empty() ? "" : ": " + why));
    } else {
        if (r.ended_early) out.push_back("No existen empleados para procesar: no se liquidó nada");
        out.push_back("Corrida " + std::to_string(r.CNSRUN) + ": filas " + std::to_string(r.rows) +
                      ", afiliaciones " + std::to_string(r.affiliations));
        for (const std::string& line : QIRNA::undeclared_lines(r)) out.push_back(line);
        out.push_back("Registros creados " + std::to_string(r.created) + ", borrados " +
                      std::to_string(r.deleted));
        if (r.cancelled)
            out.push_back(
                "Autoliquidación cancelada: se deshizo lo que escribió; los registros anteriores "
                "del mes quedan como estaban");
        if (r.interrupted)
            out.push_back("Autoliquidación INTERRUMPIDA por un error de almacenamiento");
    }
    out.push_back(failures_line(failures));
    return after_process(std::move(out), r.CNSRUN != 0 && !r.interrupted && !r.cancelled);
}

// The integrated return's generation: the window, then the rows it walked and the lines it
// deleted and wrote, as its command prints them.
std::vector<std::string> generation(const std::string&, const std::string&) {
    const long failures = rt::failure_count();
    TOSK4::module_state().reset();
    TOSK4::WINGENMUA_17("", "");
    std::vector<std::string> out;
    const TOSK4::ModuleState& m = TOSK4::module_state();
    const bool ran = m.rows_total != 0 || m.written != 0 || m.deleted != 0;
    // Why it stopped, in the words its command says it.
    for (const std::string& line : m.problems) out.push_back(line);
    if (!m.refusal.empty()) {
        out.push_back("Planilla no generada: " + m.refusal);
    } else if (!ran) {
        out.push_back("No se generó ninguna línea de la planilla integrada");
    } else {
        for (const std::string& line : TOSK4::generation_summary()) out.push_back(line);
        if (!m.guard.empty()) out.push_back(m.guard);
    }
    out.push_back(failures_line(failures));
    // Lines past their employees' contracts are kept, but the return is not ready for its file.
    return after_process(std::move(out), ran && !m.undone && !m.cancelled && m.guard_breaches == 0);
}

// The PILA file's window: the file it wrote (offered to the session as it was written),
// or why it wrote none.
std::vector<std::string> pila_file(const std::string&, const std::string&) {
    const long failures = rt::failure_count();
    TOSK4::pila_outcome().reset();
    TOSK4::WINEXPMUA_17("", "");
    std::vector<std::string> out;
    const TOSK4::PilaOutcome& p = TOSK4::pila_outcome();
    // What is at fault, in the words its command says it.
    for (const std::string& problem : p.problems) out.push_back(problem);
    if (p.written) {
        const std::string name = std::filesystem::path(p.file).filename().string();
        out.push_back("Archivo escrito: " + name + " (" + std::to_string(p.lines.size()) +
                      " líneas)");
        out.push_back("Encabezado: " + std::to_string(p.employees) + " empleados, total nómina " +
                      peso(p.payroll));
    } else {
        out.push_back("Archivo PILA no escrito: " +
                      (p.ended.empty() ? std::string("no se procesó ninguna sucursal") : p.ended));
    }
    out.push_back(failures_line(failures));
    return after_process(std::move(out), p.written);
}

// The accounting export's window, then the files it wrote (offered to the session as they
// were put in place) with their lines and totals, as its command prints them, or why it
// wrote none.
std::vector<std::string> accounting_export(const std::string&, const std::string&) {
    const long failures = rt::failure_count();
    // The module's outcome emptied first: a window that ran no export leaves it so.
    DEMLA::current_outcome() = DEMLA::ExportOutcome{};
    DEMLA::WINPLANOMCN(std::string(20, ' '));
    std::vector<std::string> out;
    const DEMLA::ExportOutcome& run = DEMLA::last_export();
    if (!run.ran) {
        // Why: the export's own refusal, else the window's (another's run holding the
        // company's export, an export already made), which the desk shows no notice of.
        const std::string& why = run.refusal.empty() ? DEMLA::last_window().refusal : run.refusal;
        out.push_back("No se exportó ningún archivo" +
                      (why.empty() ? std::string() : ": " + rt::clip(why)));
        out.push_back(failures_line(failures));
        return after_process(std::move(out), false);
    }
    // The window's own lines are its trace lines, in the trace file as its command leaves them.
    for (const std::string& line : DEMLA::export_summary(run)) out.push_back(line);
    if (!run.refusal.empty()) out.push_back("Exportación no realizada: " + rt::clip(run.refusal));
    // Generated as the command counts it: vouchers in a native export, lines in a file.
    const bool generated = run.mode != 0 ? !run.vouchers.empty() : run.lines > 0;
    if (!generated) out.push_back("Exportación no generada");
    const long failed = rt::failure_count() - failures;
    out.push_back(failures_line(failures));
    // Done only as the command's exit 0 says it: something generated, nothing refused or
    // failed.
    return after_process(std::move(out), generated && run.refusal.empty() && failed == 0);
}

// The month's electronic payroll documents: the window, then the month's counts and totals
// as it leaves them (what each button did is said as it is done).
std::vector<std::string> electronic_payroll(const std::string&, const std::string&) {
    std::vector<std::string> month = electronic::month_window();
    std::vector<std::string> out = answered(rt::global_response());
    out.insert(out.end(), month.begin(), month.end());
    return out;
}

// The window of the provisions ("V") or of the payroll contributions ("P") by cost centre,
// titled as its command titles it.
std::vector<std::string> provisions_window(const char* kind, const char* description) {
    GLO.DSCPRV = description;
    GLO.TIPPRV = kind;
    DEMLA::PRVCCO_SM(" ", " ");
    return answered(rt::global_response());
}

// The integrated return's review, on the month the self-assessment works next, then how many
// lines of which period it showed last.
std::vector<std::string> integrated_review(const std::string&, const std::string&) {
    TOSK4::open_on_self_assessment_month();
    const std::size_t lines = TOSK4::WIN_CTL_MUA();
    std::vector<std::string> out = answered(rt::global_response());
    out.push_back("Revisión de la planilla integrada de " + TOSK4::VAR.ANO_A.clip() + "/" +
                  TOSK4::VAR.MES_M.clip() + ": " + std::to_string(lines) +
                  (lines == 1 ? " línea" : " líneas"));
    return out;
}

// The posting controls' window, on the month last posted, then the vouchers it listed last
// with their sums, as the review's command prints them.
std::vector<std::string> posting_controls(const std::string&, const std::string&) {
    posting::open_on_last_posted_month();
    TOSK::MOD.QCBT.free();
    TOSK::WINMCNCTL();
    std::vector<std::string> out = answered(rt::global_response());
    const std::vector<TOSK::review::ControlRow> listed = TOSK::listed_vouchers();
    TOSK::MOD.QCBT.free();
    if (listed.empty()) return out;
    for (const std::string& line :
         TOSK::review::control_lines("Comprobantes contabilizados en " + TOSK::MOD.ANO_A.clip() +
                                         "/" + TOSK::MOD.MES_M.clip() + ":",
                                     listed))
        out.push_back(line);
    return out;
}

// The integrated return's lines of an employee chosen first, as the menu of the Parts
// gives the host.
std::vector<std::string> integrated_lines(const std::string&, const std::string&) {
    rt::OpenedHere emp(EMP);
    if (!choose_employee()) return {"Ningún empleado elegido"};
    BENO2::SLCMUA();
    return answered(rt::global_response());
}

}  // namespace

void open_on_office_period(const Entry& e) {
    const std::string type = GLO.TIPO_NOM.blank() ? std::string("01") : GLO.TIPO_NOM.clip();
    const std::string klass = GLO.CLASE_NOM.blank() ? std::string("01") : GLO.CLASE_NOM.clip();
    data::OfficePeriod p;
    bool found = false;
    if (e.menu == kMenuSelfAssessment || e.menu == kMenuIntegrated) {
        found = data::self_assessment_next_month(p);
    } else if (e.menu == kMenuPayroll) {
        found = data::payroll_next_period(type, klass, p);
    } else if (e.menu == kMenuTreasury) {
        // The payments are of the fortnight paid, not of the one the payroll does next.
        found = data::payroll_last_paid_period(type, klass, p);
    } else if (e.menu == kMenuLegal) {
        found = data::posting_next_month(type, klass, p);
    }
    if (!found) return;
    GLO.ANO = p.year;
    GLO.MES = p.month;
    if (!p.period.empty()) GLO.PRD = p.period;
}

bool office_month(std::string& year, std::string& month) {
    data::OfficePeriod p;
    if (!data::self_assessment_next_month(p)) return false;
    year = p.year;
    month = p.month;
    return true;
}

std::string company_name() {
    rt::OpenedHere suc(SUC);
    if (!SUC.send_sql(" SELECT * FROM SUC ORDER BY SUC.SUCURSAL ") || !SUC.next()) {
        rt::clear_error();
        return {};
    }
    return SUC.NOMBRE_SUC.clip();
}

const std::vector<Entry>& entries() {
    using V = std::vector<std::string>;
    using S = const std::string&;
    static const std::vector<Entry> all = {
        {"empleados", "FRN2:SLCEMP", "Consulta de empleados", false, employees, kMenuPayroll,
         "BrowseWindow"},
        {"nomina-electronica", data::kElectronicPayrollKey, "Nómina electrónica", false,
         electronic_payroll, kMenuPayroll, "ElectronicPayrollWindow"},
        {"autoliquidacion", "Beno2:autoliquidacion", "Autoliquidación", false, self_assessment,
         kMenuSelfAssessment, "MainWindow"},
        {"novedades-autoliquidacion", "Beno2:NovedadesAUT", "Novedades de autoliquidación", false,
         window_of<BENO2::NOVEDADESAUT>, kMenuSelfAssessment, "NoveltiesMenu"},
        {"consultas-autoliquidacion", "Beno2:Slcliq", "Consultas e informes de autoliquidación",
         false, window_of<BENO2::SLCLIQ>, kMenuSelfAssessment, "QueriesHub"},
        {"cierre-autoliquidacion", "Beno2:Aut506", "Cierre del período de autoliquidación", true,
         closing, kMenuSelfAssessment, "Aut506Window"},
        {"generacion-planilla", "tosk4:wingenMUA_17", "Generación de la planilla integrada", false,
         generation, kMenuIntegrated, "Wingenmua17"},
        {"exportacion-pila", "tosk4:WinexpMUA_17", "Archivo plano PILA", false, pila_file,
         kMenuIntegrated, "Winexpmua17"},
        {"lineas-planilla", "Beno2:SlcMUA", "Líneas de la planilla integrada por empleado", false,
         integrated_lines, kMenuIntegrated, "LinesByEmployee"},
        {"revision-planilla", "Tosk4:WIN_CTL_MUA", "Revisión de la planilla integrada", false,
         integrated_review, kMenuIntegrated, "WinCtlMua"},
        {"clasificacion-planilla", "Tosk4:WinClaAMA", "Clasificación de la planilla integrada",
         false, [](S, S) -> V { return answered(TOSK4::WINCLAAMA()); }, kMenuIntegrated,
         "Winclaama"},
        {"informes-legales", "Toskm:TreeApp", "Informes legales y contabilidad", false,
         window_of<TOSKM::TREEAPP>, kMenuLegal, "Tosk001"},
        {"contabilizacion-nomina", "demla:WicContMLQ", "Contabilización de la nómina", false,
         [](S, S) -> V {
             DEMLA::WICCONTMLQ("");
             return answered(rt::global_response());
         },
         kMenuLegal, "PayrollPostingWindow"},
        {"contabilizacion-definitivas", "demla:WicContLQE",
         "Contabilización de liquidaciones definitivas", false,
         [](S, S) -> V {
             DEMLA::WICCONTLQE("");
             return answered(rt::global_response());
         },
         kMenuLegal, "Tosk049"},
        {"contabilizacion-pila", "demla:WicContMUA", "Contabilización de la PILA", false,
         [](S, S) -> V {
             DEMLA::WICCONTMUA("");
             return answered(rt::global_response());
         },
         kMenuLegal, "Tosk051"},
        // The provisions by cost centre, which the legal tree keeps three folders down, and
        // the payroll contributions (family fund, ICBF, SENA) by the same window.
        {"provisiones", "Demla:PrvCCO_SM", "Provisiones por centro de costo", false,
         [](S, S) -> V { return provisions_window("V", "Procesos de Provisiones por C.Costo"); },
         kMenuLegal, "ProvisionWindow"},
        {"parafiscales", "Demla:PrvCCO_SM", "Aportes parafiscales por centro de costo", false,
         [](S, S) -> V { return provisions_window("P", "Parafiscales por C.Costo"); }, kMenuLegal,
         "ProvisionWindow"},
        {"exportacion-contable", "Demla:WinPlanoMCN", "Exportación de la distribución contable",
         false, accounting_export, kMenuLegal, "ExportWindow"},
        {"controles-contabilizacion", "Tosk:WinMCNctl", "Controles de contabilización", false,
         posting_controls, kMenuLegal, "WinMcnCtl"},
        {"tesoreria", "demla:WicContCHQ", "Cheques y transferencias", false,
         window_of<DEMLA::WICCONTCHQ>, kMenuTreasury, "Tosk047"},
    };
    return all;
}

}  // namespace desk
