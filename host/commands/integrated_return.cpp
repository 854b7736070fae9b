// nomina integrated-return: the generation of the integrated return's lines of a period.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/mua.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "guard/declaration_breaches.h"
#include "host/command.h"
#include "host/help.h"
#include "host/left_out.h"
#include "host/month_records.h"
#include "host/option_names.h"
#include "host/output.h"
#include "host/registers_command.h"
#include "host/rights_admin.h"
#include "integrated/generation/summary.h"
#include "integrated/process_locks.h"
#include "integrated/registers.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace {

struct IntegratedReturnOptions {
    std::string planilla = "I";         // planilla type of the calendar row
    std::vector<std::string> branches;  // none: every branch of the period's rows
    std::string employee;               // the re-generation of one employee
    std::string classification, from, to;
    bool json = false;  // the lines as JSON on the output, the rest on stderr
};

constexpr const char* kIntegratedReturnKey = "tosk4:wingenMUA_17";

int bad_input_integrated_return(std::ostream& err, const std::string& message) {
    err << "nomina: " << message << "\n";
    return 2;
}

// The names the lines of the return show beside the codes, each read once.
class LineNames {
  public:
    // The names of the employees `codes_sql` selects (a statement giving their codes), read
    // in one statement; a code not among them is read alone when asked for.
    void read_employees(const std::string& codes_sql) {
        if (!WDUM.send_sql("SELECT EMP.EMPLEADO, EMP.APELLIDO, EMP.NOMBRE FROM EMP WHERE "
                           "EMP.EMPLEADO IN (" +
                           codes_sql + ")")) {
            rt::clear_error();
            return;
        }
        while (WDUM.next()) read_[WDUM.C1.clip()] = WDUM.C2.clip() + " " + WDUM.C3.clip();
        rt::clear_error();
    }
    // "Castro Elena"; "" for a code no employee has.
    std::string employee(const std::string& code) {
        auto [it, added] = employees_.try_emplace(code);
        if (added) {
            // The employee's key is unique: the row of exactly this code is the one a read
            // by it finds.
            if (const auto found = read_.find(code); found != read_.end()) {
                it->second = found->second;
                return it->second;
            }
            rt::OpenedHere emp(EMP);
            EMP.clear();
            EMP.EMPLEADO = code;
            if (EMP.get(EMP.EMPLLAVE)) it->second = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        }
        return it->second;
    }
    // " (Fondo de pensiones)" for an administrator the table names; "" otherwise.
    std::string administrator(const std::string& code) {
        auto [it, added] = administrators_.try_emplace(code);
        if (added) {
            rt::OpenedHere ess(ESS);
            ESS.clear();
            ESS.EMP_SS = code;
            if (ESS.get(ESS.ESSLLAVE)) {
                const std::string name =
                    ESS.NOMBRE.blank() ? ESS.DESCRIPCION.clip() : ESS.NOMBRE.clip();
                if (!name.empty()) it->second = " (" + name + ")";
            }
        }
        return it->second;
    }

  private:
    std::map<std::string, std::string> employees_, administrators_;
    std::unordered_map<std::string, std::string> read_;
};

std::string amount_integrated_return(double v) {
    return host::money(v);
}

// The progress of the run's rows, printed at each tenth.
std::ostream* g_progress_out = nullptr;
long g_progress_last = -1;
void print_progress(long done, long total) {
    if (!g_progress_out || total <= 0) return;
    const long tenth = done * 10 / total;
    if (tenth == g_progress_last && done != total) return;
    g_progress_last = tenth;
    *g_progress_out << "Avance: " << done << " de " << total << " filas de autoliquidación\n";
}

// The employees working some day of the calendar row's month who have no self-assessment
// record of it, "code surname name" each: the return cannot hold them.
bool without_records(std::int32_t calendar, rt::Date first, rt::Date last,
                     const std::string& employee, std::vector<std::string>& out) {
    rt::OpenedHere emp(EMP);
    std::string sql =
        "SELECT * FROM EMP WHERE EMP.EMPLEADO NOT IN (SELECT AMA.EMPLEADO FROM AMA "
        "WHERE AMA.CNSCAT = " +
        FNSQLFMT(calendar) + ")";
    if (!employee.empty()) sql += " AND EMP.EMPLEADO = " + FNSQLFMT(employee);
    if (!EMP.send_sql(sql + " ORDER BY EMP.EMPLEADO")) return false;
    while (EMP.next()) {
        const bool hired = EMP.F_INGRESO.day_number() == 0 || !(last < EMP.F_INGRESO);
        const bool working =
            EMP.F_RETIRO.day_number() == 0 ? EMP.ESTADO.clip() != "R" : !(EMP.F_RETIRO < first);
        if (hired && working)
            out.push_back(EMP.EMPLEADO.clip() + " " + EMP.APELLIDO.clip() + " " +
                          EMP.NOMBRE.clip());
    }
    return rt::error_code() == rt::kNoRecordAvailable;
}

// Generates the lines of the period in GLO.ANO and GLO.MES for the calendar row of the
// planilla type, as the web host asks the generation window: every option checked before
// anything is read or written (2 when one is refused), the run lock held on the period,
// the calendar and the selection's employees (4 when another run holds them), then the
// progress, the run's trace lines, the lines deleted and written and each line of the
// selection. 0 when the run ended without failures, 1 otherwise, 5 on a storage error.
int run_integrated_return(const IntegratedReturnOptions& o, host::Output& output) {
    std::ostream& err = output.err();
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
    const std::string type = rt::upper(rt::trim(o.planilla));
    if (type != "I" && type != "N" && type != "A" && type != "J") {
        return bad_input_integrated_return(
            err, "--tipo-planilla debe ser I, N, A o J: \"" + o.planilla + "\"");
    }
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kIntegratedReturnKey)) {
        return output.failure(host::missing_rights_text({kIntegratedReturnKey}));
    }
    rt::OpenedHere cat(CAT), suc(SUC), emp(EMP), mua(MUA), wdum(WDUM);
    CAT.clear();
    CAT.ANO = year;
    CAT.MES = month;
    CAT.TIPO_PLANILLA = type;
    if (!CAT.get(CAT.CATLLAVE)) {
        if (rt::error_code() != rt::kRecordNotFound) {
            err << "nomina: no se pudo leer el calendario de autoliquidación: "
                << rt::driver_message() << "\n";
            return 5;
        }
        return bad_input_integrated_return(
            err, "no hay calendario de autoliquidación de planilla " + type + " para " + year +
                     "/" + month);
    }
    const std::int32_t calendar = CAT.CNSCAT;
    const rt::Date month_first = CAT.F_INI, month_last = CAT.F_FIN;
    // Never from the records of a self-assessment that runs or did not end.
    data::MonthRecordsLock month_lock;
    if (const int refused = host::hold_month_records(month_lock, kIntegratedReturnKey,
                                                     "la planilla integrada", calendar, err))
        return refused;

    // The branches: those named, each a branch of SUC; none, every branch the period's
    // self-assessment rows of the calendar name.
    std::vector<std::string> branches;
    for (const std::string& b : o.branches) {
        SUC.clear();
        SUC.SUCURSAL = rt::trim(b);
        if (rt::trim(b).empty() || !SUC.get(SUC.SUCLLAVE)) {
            return bad_input_integrated_return(
                err, "--sucursal " + b + ": no es una sucursal de la compañía");
        }
        branches.push_back(SUC.SUCURSAL.clip());
    }
    if (branches.empty()) {
        const std::string sql =
            "SELECT DISTINCT AMA.SUCURSAL FROM AMA, SUC WHERE AMA.SUCURSAL = SUC.SUCURSAL AND "
            "AMA.ANO = " +
            FNSQLFMT(year) + " AND AMA.MES = " + FNSQLFMT(month) +
            " AND AMA.CNSCAT = " + FNSQLFMT(calendar) + " ORDER BY AMA.SUCURSAL";
        if (!WDUM.send_sql(sql)) {
            err << "nomina: no se pudieron leer las sucursales del periodo: "
                << rt::driver_message() << "\n";
            return 5;
        }
        while (WDUM.next()) branches.push_back(WDUM.C1.clip());
        if (rt::error_code() != rt::kNoRecordAvailable) {
            err << "nomina: no se pudieron leer las sucursales del periodo: "
                << rt::driver_message() << "\n";
            return 5;
        }
    }
    if (branches.empty()) {
        err << "nomina: el periodo " << year << "/" << month << " no tiene filas de "
            << "autoliquidación del calendario " << calendar
            << ": no hay nada que generar (ejecute antes la autoliquidación del mes)\n";
        rt::count_failure();
        return 1;
    }
    if (!rt::trim(o.employee).empty()) {
        EMP.clear();
        EMP.EMPLEADO = rt::trim(o.employee);
        if (!EMP.get(EMP.EMPLLAVE)) {
            return bad_input_integrated_return(
                err, "--empleado " + o.employee + ": no es un empleado de la compañía");
        }
    }
    // The classification through the self-assessment fields' window, as a person chooses
    // it: its row, priority 1 and the range in its form, then "Continuar con Proceso".
    std::string classification;
    std::shared_ptr<rt::ScriptedDriver> classifying;
    if (!rt::trim(o.classification).empty()) {
        const auto& fields = TOSK4::ama_classification_fields();
        long row = 0;
        std::string offered;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (rt::upper(fields[i].classification) == rt::upper(rt::trim(o.classification)))
                row = static_cast<long>(i) + 1;
            offered += std::string(offered.empty() ? "" : ", ") + fields[i].classification;
        }
        if (row == 0) {
            return bad_input_integrated_return(
                err, "--clasificacion " + o.classification +
                         ": no es un campo de la clasificación de la autoliquidación (" + offered +
                         ")");
        }
        std::string missing, hint;
        for (const char* k : {"Tosk4:WinClaAMA", "Tosk4:FrmQCLAMA"}) {
            if (O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), rt::upper(k))) continue;
            missing += (missing.empty() ? "" : ", ") + std::string(k);
            hint += (hint.empty() ? "" : " y ") +
                    host::whole_command(std::string("rights --otorgar ") + k);
        }
        if (!missing.empty()) {
            return output.failure("el usuario " + WEP.USUARIO.clip() + " no tiene derecho a " +
                                  missing + " en " + WEP.APLICACION.clip() +
                                  " (un administrador de los derechos lo otorga con " + hint + ")");
        }
        classifying = std::make_shared<rt::ScriptedDriver>(true);
        classifying->script("Tosk4:WinClaAMA",
                            {rt::Act::select("?List", row), rt::Act::press("?Indicar"),
                             rt::Act::press("?Continuar")});
        classifying->script("Tosk4:FrmQCLAMA",
                            {rt::Act::type("?QCL:CNS", "1"), rt::Act::type("?QCL:DESDE", o.from),
                             rt::Act::type("?QCL:HASTA", o.to), rt::Act::press("?Aceptar")});
        for (const std::string& browse : TOSK4::ama_classification_browses())
            classifying->script(browse, std::vector<rt::Act>(4, rt::Act::press("?Close")));
        rt::set_driver(classifying);
        rt::set_ui(classifying);
        int answer = rt::kRequestCancelled;
        {
            rt::UiLockHolder held;
            GLO.FILTRADO = "";
            GLO.ORDEN = "";
            answer = TOSK4::WINCLAAMA();
        }
        rt::set_driver(nullptr);
        rt::set_ui(std::make_shared<rt::BatchUi>(false));
        classification = GLO.FILTRADO.clip();
        GLO.QCL.free();
        if (answer != rt::kRequestCompleted || classification.empty()) {
            host::print_window_messages(*classifying, err);
            return output.failure(
                "la ventana de clasificación (Tosk4:WinClaAMA) no dio una "
                "condición: no se generó nada");
        }
    }

    // The request and the branches as the web host hands them over.
    std::string list;
    for (const std::string& b : branches) list += (list.empty() ? "" : ",") + FNSQLFMT(b);
    const bool one = !rt::trim(o.employee).empty();
    const std::string request = rt::fit_fixed(year, 4) + rt::fit_fixed(month, 2) +
                                (classification.empty() ? "0" : "1") + (one ? "1" : "0") +
                                rt::fit_fixed(rt::trim(o.employee), 20) +
                                rt::fit_fixed(std::to_string(calendar), 20);
    // The generation runs as under the web host: no window, every message to the trace.
    WEP.PROCESO_WEB = "Vorn.exe";
    WEP.FILTRADO = list;
    GLO.FILTRADO = classification;
    if (GLO.USUARIO.blank()) GLO.USUARIO = WEP.USUARIO.str();
    std::ostream& info = output.text();
    std::ostream& out = output.results();
    info << "Planilla integrada del periodo " << year << "/" << month << ", calendario " << calendar
         << " (planilla " << type << "), sucursales: "
         << (branches.empty() ? std::string("ninguna") : rt::replace_all(list, "'", "")) << "\n";

    // The lock on the period, the calendar and the selection's employees for the whole run.
    data::WriterLocks lock;
    const auto outcome = lock.take(
        kIntegratedReturnKey, TOSK4::generation_locks(year, month, calendar, list, classification,
                                                      one ? rt::trim(o.employee) : std::string()));
    if (outcome != data::WriterLocks::Outcome::Taken) {
        err << "nomina: " << (lock.refused_by_holder() ? "PLANILLA NO GENERADA: " : "")
            << TOSK4::generation_refusal(year, month, calendar, lock) << "\n";
        rt::count_failure();
        return outcome == data::WriterLocks::Outcome::Held ? 4 : 5;
    }

    auto driver = std::make_shared<rt::ScriptedDriver>(true);
    rt::set_driver(driver);
    g_progress_out = &info;
    g_progress_last = -1;
    TOSK4::set_progress_listener(print_progress);
    TOSK4::module_state().reset();
    {
        rt::UiLockHolder held;
        TOSK4::WINGENMUA_17("", request);
    }
    TOSK4::set_progress_listener(nullptr);
    g_progress_out = nullptr;
    rt::set_driver(nullptr);
    lock.release();

    const TOSK4::ModuleState& r = TOSK4::module_state();
    // Why it stopped, each once in the office's words; the trace lines stay in the trace.
    for (const std::string& line : r.problems) info << line << "\n";
    for (const std::string& line : TOSK4::generation_summary()) info << line << "\n";

    // The selection's lines as they stand.
    std::string where = " WHERE MUA.PER_APO = " + FNSQLFMT(year + month) +
                        " AND MUA.CNSCAT = " + FNSQLFMT(calendar);
    if (!list.empty()) where += " AND MUA.SUCURSAL IN (" + list + ")";
    if (one) where += " AND MUA.EMPLEADO = " + FNSQLFMT(rt::trim(o.employee));
    if (!classification.empty()) {
        where +=
            " AND MUA.EMPLEADO IN (SELECT AMA.EMPLEADO FROM AMA WHERE AMA.ANO = " + FNSQLFMT(year) +
            " AND AMA.MES = " + FNSQLFMT(month) + " AND AMA.CNSCAT = " + FNSQLFMT(calendar) +
            " AND " + classification + ")";
    }
    const std::string sql =
        "SELECT * FROM MUA" + where + " ORDER BY MUA.EMPLEADO, MUA.SUCURSAL, MUA.CNSMUA";
    nlohmann::json lines = nlohmann::json::array();
    LineNames names;
    if (!o.json) names.read_employees("SELECT MUA.EMPLEADO FROM MUA" + where);
    // Read as they are printed: the loop writes nothing.
    if (!MUA.send_sql_streaming(sql)) {
        err << "nomina: no se pudieron leer las líneas del MUA: " << rt::driver_message() << "\n";
        rt::count_failure();
        return 5;
    }
    long n = 0;
    while (MUA.next()) {
        ++n;
        std::string flags;
        for (const auto& [name, value] :
             {std::pair{"ING", &MUA.ING}, std::pair{"RET", &MUA.RET}, std::pair{"TDE", &MUA.TDE},
              std::pair{"TAE", &MUA.TAE}, std::pair{"TDP", &MUA.TDP}, std::pair{"TAP", &MUA.TAP},
              std::pair{"VSP", &MUA.VSP}, std::pair{"VTE", &MUA.VTE}, std::pair{"VST", &MUA.VST},
              std::pair{"SLN", &MUA.SLN}, std::pair{"IGE", &MUA.IGE}, std::pair{"LMA", &MUA.LMA},
              std::pair{"VAC", &MUA.VAC}, std::pair{"AVP", &MUA.AVP}, std::pair{"VCT", &MUA.VCT}}) {
            if (!value->blank()) flags += (flags.empty() ? "" : ",") + std::string(name);
        }
        if (o.json) {
            lines.push_back({{"empleado", MUA.EMPLEADO.clip()},
                             {"sucursal", MUA.SUCURSAL.clip()},
                             {"campo1", MUA.CAMPO1.clip()},
                             {"cnsmua", MUA.CNSMUA},
                             {"tipo_reg", MUA.TIPO_REG.clip()},
                             {"per_apo", MUA.PER_APO.clip()},
                             {"per_salud", MUA.PER_SALUD.clip()},
                             {"nitempleador", MUA.NITEMPLEADOR.clip()},
                             {"cnscat", MUA.CNSCAT},
                             {"ano_cat", MUA.ANO_CAT.clip()},
                             {"mes_cat", MUA.MES_CAT.clip()},
                             {"tipo_planilla_cat", MUA.TIPO_PLANILLA_CAT.clip()},
                             {"usuario", MUA.USUARIO.clip()},
                             {"cdgcia", MUA.CDGCIA.clip()},
                             {"emp_ss", MUA.EMP_SS.clip()},
                             {"servicio", MUA.SERVICIO.clip()},
                             {"dias", {MUA.DIAS_PENS, MUA.DIAS_SALUD, MUA.DIAS_ARP, MUA.DIAS_CCF}},
                             {"ibc", {MUA.IBC_PENSION, MUA.IBC_SALUD, MUA.IBC_ARP, MUA.IBC_CCF}},
                             {"aportes",
                              {MUA.COTIZ_PENSION, MUA.COTIZ_SALUD, MUA.COTIZ_ARP, MUA.APOR_CCF,
                               MUA.APOR_SENA, MUA.APOR_ICBF}},
                             {"novedades", flags}});
        } else {
            // The employee and the administrator by name beside their codes; how the line
            // was made stays in the JSON.
            out << "  " << MUA.EMPLEADO.clip() << " " << names.employee(MUA.EMPLEADO.clip())
                << ", sucursal " << MUA.SUCURSAL.clip() << ", " << MUA.EMP_SS.clip()
                << names.administrator(MUA.EMP_SS.clip()) << " servicio " << MUA.SERVICIO.clip()
                << ": días pen/sal/rie/caja " << MUA.DIAS_PENS << "/" << MUA.DIAS_SALUD << "/"
                << MUA.DIAS_ARP << "/" << MUA.DIAS_CCF << " IBC "
                << amount_integrated_return(MUA.IBC_PENSION) << "/"
                << amount_integrated_return(MUA.IBC_SALUD) << "/"
                << amount_integrated_return(MUA.IBC_ARP) << "/"
                << amount_integrated_return(MUA.IBC_CCF) << " aportes pen/sal/rie/caja/sena/icbf "
                << amount_integrated_return(MUA.COTIZ_PENSION) << "/"
                << amount_integrated_return(MUA.COTIZ_SALUD) << "/"
                << amount_integrated_return(MUA.COTIZ_ARP) << "/"
                << amount_integrated_return(MUA.APOR_CCF) << "/"
                << amount_integrated_return(MUA.APOR_SENA) << "/"
                << amount_integrated_return(MUA.APOR_ICBF) << " novedades "
                << (flags.empty() ? "-" : flags) << "\n";
        }
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        err << "nomina: no se pudieron leer las líneas del MUA: " << rt::driver_message() << "\n";
        rt::count_failure();
        return 5;
    }
    info << "Líneas de la planilla de la selección: " << n << "\n";
    // The contract guard over the lines written: each one past its employee's contract (a
    // leaver declared after his month, days past the contract, a salary that is not the
    // payroll's, an integral salary above its share) is a failure that names him.
    if (r.completed) {
        std::vector<contract_guard::Breach> found;
        if (!contract_guard::declaration_breaches(year, month, calendar, branches,
                                                  one ? rt::trim(o.employee) : std::string(), err,
                                                  found)) {
            err << "nomina: " << contract_guard::declaration_unread() << "\n";
            rt::count_failure();
            return 5;
        }
        info << "Guarda del contrato de " << year << "/" << month << ": "
             << (found.empty() ? std::string("ninguna línea pasa el contrato de su empleado")
                               : contract_guard::declaration_breaches_text(found) +
                                     " (fallas: " + std::to_string(found.size()) + ")")
             << "\n";
    }
    // A return of the whole company, or of one employee, leaves out nobody in silence: who
    // works in the month without a self-assessment record is a failure that names him.
    if (type == "I" && o.branches.empty() && classification.empty()) {
        std::vector<std::string> missing;
        if (!without_records(calendar, month_first, month_last, rt::trim(o.employee), missing)) {
            err << "nomina: no se pudo leer qué empleados no tienen autoliquidación: "
                << rt::driver_message() << "\n";
            rt::count_failure();
            return 5;
        }
        if (!missing.empty()) {
            info << "Empleados sin autoliquidación del mes, fuera de la planilla (fallas): "
                 << missing.size() << "\n";
            for (const std::string& m : missing) {
                info << "  " << m << ": autoliquide el mes antes de la planilla\n";
                rt::count_failure();
            }
        }
        // Nor who has records of the month that the run wrote no line for.
        std::vector<host::LeftOut> left;
        if (r.completed && o.employee.empty() &&
            !host::left_out_of_return(year, month, calendar, {}, left)) {
            err << "nomina: no se pudo leer qué empleados quedaron fuera de la planilla: "
                << rt::driver_message() << "\n";
            rt::count_failure();
            return 5;
        }
        if (!left.empty()) {
            info << "Empleados autoliquidados sin línea en la planilla (fallas): " << left.size()
                 << "\n";
            for (const host::LeftOut& l : left) {
                info << "  " << l.employee << (l.name.empty() ? "" : " " + l.name) << ": "
                     << l.reason << "\n";
                rt::count_failure();
            }
        }
        // And whose lines no PILA file can carry.
        if (r.completed && o.employee.empty() &&
            !host::left_out_of_pila(year, month, calendar, {}, false, left)) {
            err << "nomina: no se pudieron leer las líneas de la planilla: " << rt::driver_message()
                << "\n";
            rt::count_failure();
            return 5;
        }
        if (!left.empty()) {
            info << "Empleados con líneas que el archivo PILA no puede llevar (fallas): "
                 << left.size() << "\n";
            for (const host::LeftOut& l : left) {
                info << "  " << l.employee << (l.name.empty() ? "" : " " + l.name) << ": "
                     << l.reason << "\n";
                rt::count_failure();
            }
        }
    }
    if (o.json) {
        nlohmann::json doc{{"ano", year},
                           {"mes", month},
                           {"cnscat", calendar},
                           {"tipo_planilla", type},
                           {"borradas", r.deleted},
                           {"escritas", r.written},
                           {"terminada", r.completed},
                           {"lineas", lines}};
        output.document(doc);
    }
    if (rt::storage_failed()) return 5;
    return r.completed ? 0 : 1;
}

class IntegratedReturn final : public host::Command {
  public:
    IntegratedReturn()
        : Command({"integrated-return",
                   host::Stage::IntegratedReturn,
                   10,
                   "generar las líneas de la planilla integrada (MUA) de --anio y --mes desde la "
                   "autoliquidación del periodo, reemplazando las anteriores de la selección; "
                   "requiere el derecho tosk4:wingenMUA_17 (ver rights)",
                   "tosk4:wingenMUA_17",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        command.add_option("--tipo-planilla", o_.planilla,
                           "tipo de planilla del calendario: I, N, A o J (por omisión: I)");
        host::add_branch_option(command, o_.branches,
                                "sucursal a generar (puede repetirse; por omisión: todas las del "
                                "periodo)");
        host::add_employee_option(command, o_.employee, "reliquidar solo este empleado");
        host::add_classification_option(
            command, o_.classification,
            "generar clasificado por este campo de la autoliquidación (la "
            "ventana Tosk4:WinClaAMA: Empleado, Área, Depto, \"Centro de costo\", "
            "Oficio, Ubicación, Grupo, Subgrupo, Nómina, Caja, Sección, Sucursal, "
            "\"Sucursal Autoliquidación\", Nivel, División, Subdivisión, "
            "Proyecto), con su --codigo-desde y su --codigo-hasta");
        host::add_code_range_options(command, o_.from, o_.to, "primer código del rango",
                                     "último código del rango");
        command.add_flag("--json", o_.json,
                         "las líneas en JSON por la salida estándar (el avance y el resumen por "
                         "la salida de errores)");
    }
    std::string check() const override {
        if ((!o_.from.empty() || !o_.to.empty()) && rt::trim(o_.classification).empty()) {
            return "--codigo-desde y --codigo-hasta necesitan --clasificacion (la clasificación "
                   "del rango)";
        }
        return {};
    }
    bool json() const override { return o_.json; }

    std::string example() const override {
        return "nomina integrated-return --db empresa.db --anio 2026 --mes 12";
    }

    int run(host::Session& s) override { return run_integrated_return(o_, s.output); }

  private:
    IntegratedReturnOptions o_;
};

const host::Registration<IntegratedReturn> registered_integrated_return;

}  // namespace
