#include "host/commands/self_assessment/selfassessment_command.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/ese.h"
#include "data/tables/esv.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/weplo.h"
#include "host/output.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/uilock.h"
#include "runtime/window.h"
#include "selfassessment/computation/run_summary.h"
#include "selfassessment/computation/windows/windows.h"
#include "selfassessment/qirna.h"

namespace host {

namespace {

constexpr const char* kWindowKey = "Beno2:WinLQ";
constexpr int kRefused = 4;
constexpr int kStorage = 5;

const char* const kScopes[] = {
    "Todos",       "Sucursal", "Empresa", "Empresa Sucursal", "Empresa Sucursal Servicio",
    "Beneficiario"};

bool has(const std::vector<std::string>& v, const std::string& s) {
    for (const std::string& x : v)
        if (rt::upper(rt::clip(x)) == rt::upper(rt::clip(s))) return true;
    return false;
}

// An amount in its column of the records' table.
std::string column_amount_selfassessment_command(double v) {
    return host::money(v, 15);
}

// A rate, kept in thousandths, as a percentage in its column ("   16 %", "0,522 %").
std::string rate_column_selfassessment_command(double thousandths) {
    std::string text = host::percent(thousandths / 1000);
    const std::size_t columns = rt::char_count(text);
    if (columns < 9) text.insert(0, 9 - columns, ' ');
    return text;
}

int refuse(std::ostream& err, const std::string& message, int status = 1) {
    err << "nomina: " << message << "\n";
    if (status == 1) rt::count_failure();
    return status;
}

std::ostream* progress_out = nullptr;
void show_progress(long done, long total) {
    if (progress_out) *progress_out << "Filas: " << done << " de " << total << "\n";
}

// The ESV rows of an entity scope the options name, each as its entity, service and branch
// run together, as the process window reads them from the request's filter.
bool entity_rows(const SelfAssessmentOptions& o, std::string& filter) {
    rt::OpenedHere esv(ESV);
    if (!ESV.send_sql("SELECT * FROM ESV ORDER BY ESV.EMP_SS, ESV.SERVICIO, ESV.SUCURSAL"))
        return false;
    const bool by_branch = o.scope.find("Sucursal") != std::string::npos;
    const bool by_service = o.scope.find("Servicio") != std::string::npos;
    while (ESV.next()) {
        if (!has(o.entities, ESV.EMP_SS.str())) continue;
        if (by_branch && !has(o.branches, ESV.SUCURSAL.str())) continue;
        if (by_service && !has(o.services, ESV.SERVICIO.str())) continue;
        filter += (filter.empty() ? "" : ",") + ESV.EMP_SS.clip() + ESV.SERVICIO.clip() +
                  ESV.SUCURSAL.clip();
    }
    return rt::error_code() == rt::kNoRecordAvailable;
}

// The request's filter of the scope: branches as literals, entity rows run together, the
// beneficiary's code; blank for every row.
bool web_filter(const SelfAssessmentOptions& o, std::string& filter) {
    filter.clear();
    if (o.scope == "Beneficiario") {
        filter = rt::trim(o.employee);
    } else if (o.scope == "Sucursal") {
        for (const std::string& b : o.branches)
            filter += (filter.empty() ? "" : ",") + FNSQLFMT(rt::trim(b));
    } else if (o.scope != "Todos") {
        return entity_rows(o, filter);
    }
    return true;
}

// The classification's range as the classification window leaves it: the column and both
// bounds, which the process window turns into literals.
QclEntry classification_range(const SelfAssessmentOptions& o, const std::string& condition) {
    QclEntry q;
    q.CNS = q.CNS_ORDEN = 1;
    q.CLASIFICA = rt::trim(o.classification);
    const std::string c = rt::trim(condition);
    q.CAMPO = c.substr(0, c.find(' '));
    q.DESDE = o.from;
    q.HASTA = o.to;
    return q;
}

std::ostream* selection_out = nullptr;
void show_selection(const std::vector<QIRNA::QlaEntry>& rows) {
    if (!selection_out) return;
    *selection_out << "Filas de ESV seleccionadas: " << rows.size() << "\n";
    for (const QIRNA::QlaEntry& q : rows) {
        *selection_out << "  " << rt::clip(q.EMP_SS.str()) << " " << rt::clip(q.SUCURSAL.str())
                       << " " << rt::clip(q.SERVICIO.str());
        if (!rt::clip(q.EMPLEADO.str()).empty())
            *selection_out << " " << rt::clip(q.EMPLEADO.str());
        *selection_out << "\n";
    }
}

// The employees of the selection no record declares: how many, then each with what is
// missing.
void show_undeclared(const QIRNA::RunRecord& r, std::ostream& out) {
    for (const std::string& line : QIRNA::undeclared_lines(r)) out << line << "\n";
}

}  // namespace

bool may_run_self_assessment() {
    const std::uint8_t a = WEP.A_ADI, m = WEP.A_MOD, b = WEP.A_BOR, v = WEP.A_VERONLY;
    const bool may = O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kWindowKey);
    WEP.A_ADI = a;
    WEP.A_MOD = m;
    WEP.A_BOR = b;
    WEP.A_VERONLY = v;
    return may;
}

namespace {

struct Record {
    std::string employee, entity, branch, service;
    long days = 0;
    double salary = 0, base = 0, rate = 0, contribution = 0, fund = 0;
};

// The records the run holds for its selection and employees, as they are stored.
bool run_records(const std::set<std::string>& rows, const std::string& employees,
                 std::vector<Record>& out) {
    rt::OpenedHere ama(AMA);
    std::string st = "SELECT * FROM AMA WHERE AMA.ANO = " + FNSQLFMT(GLO.ANO.str()) +
                     " AND AMA.MES = " + FNSQLFMT(GLO.MES.str()) +
                     " AND AMA.CNSCAT = " + FNSQLFMT(static_cast<long long>(QIRNA::MOD.CNSCAT));
    if (!employees.empty())
        st += " AND AMA.EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP WHERE " + employees + ")";
    st += " ORDER BY AMA.EMPLEADO, AMA.EMP_SS, AMA.SUCURSAL, AMA.SERVICIO";
    // Read as they are listed: the loop writes nothing.
    if (!AMA.send_sql_streaming(st)) return false;
    while (AMA.next()) {
        const std::string row =
            AMA.EMP_SS.clip() + "/" + AMA.SUCURSAL.clip() + "/" + AMA.SERVICIO.clip();
        if (!rows.count(rt::upper(row))) continue;
        out.push_back({AMA.EMPLEADO.clip(), AMA.EMP_SS.clip(), AMA.SUCURSAL.clip(),
                       AMA.SERVICIO.clip(), AMA.DIAS_COT, AMA.SALARIO, AMA.IBC, AMA.TARIFA,
                       AMA.COTIZ_OBL, AMA.FONDO_SOLI});
    }
    return rt::error_code() == rt::kNoRecordAvailable;
}

}  // namespace

bool check_self_assessment_options(SelfAssessmentOptions& o, std::string& why) {
    o.form = rt::upper(rt::trim(o.form));
    if (o.form != "I" && o.form != "N" && o.form != "A" && o.form != "J") {
        why = "--tipo-planilla debe ser I, N, A o J: \"" + o.form + "\"";
        return false;
    }
    bool known = false;
    for (const char* s : kScopes) {
        if (rt::upper(rt::trim(o.scope)) == rt::upper(s)) {
            o.scope = s;
            known = true;
        }
    }
    if (!known) {
        why = "--alcance desconocido \"" + o.scope +
              "\": Todos, Sucursal, Empresa, \"Empresa Sucursal\", \"Empresa Sucursal "
              "Servicio\" o Beneficiario";
        return false;
    }
    if (o.delete_all && o.scope != "Todos") {
        why = "--borrar-todo solo va con --alcance Todos";
        return false;
    }
    if (!o.employee.empty() && o.scope != "Beneficiario") {
        why = "--empleado solo va con --alcance Beneficiario";
        return false;
    }
    if (o.scope == "Beneficiario" && rt::trim(o.employee).empty()) {
        why = "--alcance Beneficiario necesita --empleado";
        return false;
    }
    const bool by_entity = o.scope.find("Empresa") == 0;
    const bool by_branch = o.scope.find("Sucursal") != std::string::npos;
    const bool by_service = o.scope.find("Servicio") != std::string::npos;
    if ((by_entity && o.entities.empty()) || (by_branch && o.branches.empty()) ||
        (by_service && o.services.empty())) {
        why = "--alcance " + o.scope + " necesita " + (by_entity ? "--entidad " : "") +
              (by_branch ? "--sucursal " : "") + (by_service ? "--servicio" : "");
        return false;
    }
    if ((!o.entities.empty() && !by_entity) || (!o.branches.empty() && !by_branch) ||
        (!o.services.empty() && !by_service)) {
        why = "--entidad, --sucursal y --servicio van solo con el alcance que los nombra";
        return false;
    }
    if (!rt::trim(o.classification).empty()) {
        std::string condition;
        if (!RUVAK::classification_condition(o.classification, o.from, o.to, condition)) {
            why = "clasificación desconocida \"" + o.classification +
                  "\": Área, Dpto, Oficio, \"Centro de costo\", Grupo, Subgrupo, Ubicación, "
                  "Proyecto, \"Relación Laboral\", \"Relación Sindical\"";
            return false;
        }
    } else if (!o.from.empty() || !o.to.empty()) {
        why =
            "--codigo-desde y --codigo-hasta necesitan --clasificacion (la clasificación del "
            "rango)";
        return false;
    }
    return true;
}

int run_self_assessment(const SelfAssessmentOptions& o, std::ostream& results_out,
                        std::ostream& err) {
    std::ostream& out = o.json ? err : results_out;
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
    GLO.USUARIO = WEP.USUARIO.str();
    GLO.EMPRESA = GLO.CIAUSR.str();
    rt::OpenedHere cat(CAT), pss(PSS);
    // The calendar row of the period and form type: open and dated.
    CAT.clear();
    CAT.ANO = year;
    CAT.MES = month;
    CAT.TIPO_PLANILLA = o.form;
    if (!CAT.get(CAT.CATLLAVE) || !CAT.ESTADO.blank() || CAT.F_INI.day_number() == 0 ||
        CAT.F_FIN.day_number() == 0) {
        if (rt::storage_failed()) return refuse(err, rt::driver_message(), kStorage);
        return refuse(err, "Seleccione Periodos de Autoliquidacion (" + year + "/" + month +
                               " planilla " + o.form + ": sin calendario abierto y con fechas)");
    }
    QIRNA::MOD.CNSCAT = CAT.CNSCAT;
    QIRNA::MOD.GIN.TIPO_PLANILLA = CAT.TIPO_PLANILLA.str();
    if (!PSS.send_sql(" SELECT * FROM PSS ") || !PSS.next()) {
        if (rt::error_code() != rt::kNoRecordAvailable)
            return refuse(err, rt::error_text() + " PSS " + rt::driver_message());
        return refuse(err, "Diligencie parámetros de Autoliquidación");
    }

    // The request of the process window's unattended start, built from the options.
    const std::string cree = LEERVSV("Tosk:Aplica_CREE", 0, "Aplica CREE", "Alfanumerica", "N");
    const bool with_cree = !o.without_cree && rt::upper(rt::clip(cree)) != "N";
    std::string employees;
    if (!rt::trim(o.classification).empty())
        RUVAK::classification_condition(o.classification, o.from, o.to, employees);
    BENO2::WinlqRequest request;
    request.ANO = year;
    request.MES = month;
    request.TIPO_LIQ = o.scope;
    request.BOR_AMA = o.delete_all ? "1" : "0";
    request.MNJ_CREE = with_cree ? "1" : "0";
    request.CLASIFICA = employees.empty() ? "0" : "1";
    request.CNSCAT = rt::num_text(CAT.CNSCAT);
    GLO.QCL.free();
    if (!employees.empty()) {
        GLO.QCL.buffer = classification_range(o, employees);
        GLO.QCL.add();
        employees = QIRNA::classification_filter(GLO.QCL);
    }
    std::string filter;
    if (!web_filter(o, filter)) {
        if (rt::storage_failed()) return refuse(err, rt::driver_message(), kStorage);
        return refuse(err, "no se pudo leer la selección de ESV: " + rt::driver_message());
    }
    WEP.FILTRADO = filter;
    QIRNA::MOD.MUESTRAMAU = 0;
    QIRNA::MOD.SINRET = 0;
    out << "Autoliquidación " << year << "/" << month << " (calendario " << CAT.CNSCAT
        << ", planilla " << CAT.TIPO_PLANILLA.clip() << "), alcance " << o.scope << "\n";

    // The process window's unattended start, as under the web host, on the batch driver.
    std::set<std::string> rows;
    std::vector<QIRNA::QlaEntry> selected;
    static std::vector<QIRNA::QlaEntry>* selected_out = nullptr;
    selected_out = &selected;
    selection_out = &out;
    progress_out = &out;
    QIRNA::MOD.run = QIRNA::RunRecord{};
    const std::string web = WEP.PROCESO_WEB.str();
    WEP.PROCESO_WEB = "Vorn.exe";
    auto driver = std::make_shared<rt::ScriptedDriver>(true);
    rt::set_driver(driver);
    QIRNA::set_run_progress(show_progress);
    QIRNA::set_selection_listener([](const std::vector<QIRNA::QlaEntry>& q) {
        if (selected_out) *selected_out = q;
        show_selection(q);
    });
    const auto restore = [&] {
        QIRNA::set_run_progress(nullptr);
        QIRNA::set_selection_listener(nullptr);
        rt::set_driver(nullptr);
        WEP.PROCESO_WEB = web;
        progress_out = nullptr;
        selection_out = nullptr;
        selected_out = nullptr;
    };
    try {
        rt::UiLockHolder held;
        BENO2::WINLQ(request.text());
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // Another run holding some of the employees: the window's refusal, nothing run.
    if (!QIRNA::last_lock_refusal.message.empty()) {
        if (QIRNA::last_lock_refusal.failed)
            return refuse(err, QIRNA::last_lock_refusal.message,
                          rt::storage_failed() ? kStorage : 1);
        return refuse(err, QIRNA::last_lock_refusal.message, kRefused);
    }
    for (const QIRNA::QlaEntry& q : selected)
        rows.insert(rt::upper(rt::clip(q.EMP_SS.str()) + "/" + rt::clip(q.SUCURSAL.str()) + "/" +
                              rt::clip(q.SERVICIO.str())));
    if (selected.empty()) {
        // The start refused the request or found nothing: why, in the office's words; the
        // trace lines stay in the trace file.
        for (const std::string& reason : QIRNA::MOD.run.reasons) out << reason << "\n";
        if (QIRNA::MOD.run.reasons.empty())
            out << "Ninguna administradora de sucursal y servicio en el alcance pedido: ";
        out << (QIRNA::MOD.run.reasons.empty() ? "no" : "No") << " se liquida nada\n";
        show_undeclared(QIRNA::MOD.run, out);
        if (rt::failure_count() > 0) return 1;
        return 0;
    }
    const QIRNA::RunRecord& r = QIRNA::MOD.run;
    if (r.interrupted) {
        err << "nomina: autoliquidación INTERRUMPIDA por un error de almacenamiento: "
            << rt::driver_message() << "\n";
        return kStorage;
    }

    std::vector<Record> records;
    const std::string shown =
        o.scope == "Beneficiario" ? " EMP.EMPLEADO = " + FNSQLFMT(o.employee) : employees;
    if (!run_records(rows, shown, records)) {
        return refuse(err, "no se pudieron leer los registros de la autoliquidación: " +
                               rt::driver_message());
    }
    const std::vector<std::string> messages = QIRNA::run_messages(r.CNSRUN);

    if (r.ended_early) out << "No existen empleados para procesar: no se liquidó nada\n";
    if (o.json) {
        nlohmann::json doc;
        doc["ano"] = year;
        doc["mes"] = month;
        doc["calendario"] = CAT.CNSCAT;
        doc["tipo_planilla"] = CAT.TIPO_PLANILLA.clip();
        doc["alcance"] = o.scope;
        doc["corrida"] = r.CNSRUN;
        doc["filas"] = r.rows;
        doc["creados"] = r.created;
        doc["borrados"] = r.deleted;
        doc["registros"] = nlohmann::json::array();
        for (const Record& x : records) {
            doc["registros"].push_back({{"empleado", x.employee},
                                        {"entidad", x.entity},
                                        {"sucursal", x.branch},
                                        {"servicio", x.service},
                                        {"dias", x.days},
                                        {"salario", rt::round_to(x.salary, 0.01)},
                                        {"ibc", rt::round_to(x.base, 0.01)},
                                        {"tarifa", rt::round_to(x.rate, 0.001)},
                                        {"cotizacion", rt::round_to(x.contribution, 0.01)},
                                        {"fondo", rt::round_to(x.fund, 0.01)}});
        }
        if (r.kept_register) {
            const QIRNA::KeptRegister& k = r.register_rows;
            doc["novedades_registros"] = {{"empleados", k.employees}, {"novedades", k.novelties},
                                          {"escritas", k.added},      {"sin_cambios", k.unchanged},
                                          {"quitadas", k.removed},    {"de_la_oficina", k.typed}};
        }
        doc["mensajes"] = messages;
        // Only when there are: a run that declared everyone keeps its document as it was.
        for (const QIRNA::Undeclared& u : r.undeclared) {
            doc["sin_autoliquidar"].push_back(
                {{"empleado", u.employee}, {"nombre", u.name}, {"falta", u.missing}});
        }
        for (const QIRNA::Undeclared& u : r.misdeclared) {
            doc["con_fallas"].push_back(
                {{"empleado", u.employee}, {"nombre", u.name}, {"falla", u.missing}});
        }
        doc["fallas"] = rt::failure_count();
        results_out << doc.dump(1) << "\n";
    } else {
        out << "Registros de la autoliquidación:\n"
            << "  Empleado  Entidad Sucursal     Ser Días        Salario            IBC   "
               "Tarifa     Cotización          Fondo\n";
        for (const Record& x : records) {
            out << "  " << rt::fit_fixed(x.employee, 8) << "  " << rt::fit_fixed(x.entity, 7) << " "
                << rt::fit_fixed(x.branch, 12) << " " << rt::fit_fixed(x.service, 3)
                << rt::format_number(static_cast<double>(x.days), "@N5")
                << column_amount_selfassessment_command(x.salary)
                << column_amount_selfassessment_command(x.base)
                << rate_column_selfassessment_command(x.rate)
                << column_amount_selfassessment_command(x.contribution)
                << column_amount_selfassessment_command(x.fund) << "\n";
        }
        out << "Mensajes de autoliquidación:\n";
        for (const std::string& m : messages) out << "  " << m << "\n";
        if (messages.empty()) out << "  (ninguno)\n";
    }
    show_undeclared(r, out);
    if (r.kept_register && r.register_rows.novelties == 0) {
        out << "Novedades de los registros de la nómina: ninguna en el mes\n";
    } else if (r.kept_register) {
        const QIRNA::KeptRegister& k = r.register_rows;
        out << "Novedades de los registros de la nómina: " << k.novelties << " de " << k.employees
            << (k.employees == 1 ? " empleado" : " empleados") << " (filas escritas " << k.added
            << ", sin cambios " << k.unchanged << ", quitadas " << k.removed
            << "; ya declaradas en el registro por la oficina " << k.typed << ")\n";
    }
    out << "Registros: " << records.size() << " (creados " << r.created << ", borrados "
        << r.deleted << ")\n"
        << "Fallas de la autoliquidación: " << rt::failure_count() << "\n";
    return rt::failure_count() > 0 ? 1 : 0;
}

}  // namespace host
