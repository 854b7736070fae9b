#include "host/commands/settlement/settlement_command.h"

#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "data/globals.h"
#include "data/lock_words.h"
#include "data/run_lock.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mcn.h"
#include "data/tables/pce.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "host/checks.h"
#include "host/commands/payroll/payroll_command.h"
#include "host/help.h"
#include "host/output.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/zelot.h"

namespace host {

namespace {

struct Line {
    std::string concept_code;
    std::string description;
    std::string kind;  // "1" earning, "2" deduction
    double days = 0, hours = 0, value = 0;
};

struct HeaderResult {
    std::int32_t id = 0;
    std::string employee;
    std::string name;
    rt::Date retired;
    double service_days = 0;
    double monthly_salary = 0;
    std::vector<Line> lines;
    double earnings = 0, deductions = 0;
    double net() const { return earnings - deductions; }
};

// An amount in its column of a settlement's lines.
std::string column_amount_settlement_command(double v) {
    return host::money(v, 17);
}

std::string iso_settlement_command(rt::Date d) {
    const std::string s = rt::format_date(d, "@D12");
    return s.size() == 8 ? s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) : "";
}

// The header as stored, with its lines of its retirement date and the concepts' kinds.
bool read_result(std::int32_t id, HeaderResult& r) {
    rt::OpenedHere lqe(LQE), lqd(LQD), cpt(CPT), emp(EMP);
    LQE.clear();
    LQE.CNS = id;
    if (!LQE.get(LQE.LQELLAVE0)) return false;
    r.id = id;
    r.employee = LQE.EMPLEADO.clip();
    r.retired = LQE.F_RETIRO;
    r.service_days = LQE.TIEMP_SERV;
    r.monthly_salary = LQE.SAL_BAS_MES;
    EMP.clear();
    EMP.EMPLEADO = r.employee;
    if (EMP.get(EMP.EMPLLAVE)) r.name = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
    const std::string sql =
        "SELECT * FROM LQD WHERE LQD.CNS_LQE = " + FNSQLFMT(id) + " ORDER BY LQD.CONCEPTO, LQD.CNS";
    if (!LQD.send_sql(sql)) return false;
    std::vector<Line> lines;
    while (LQD.next()) {
        Line l;
        l.concept_code = LQD.CONCEPTO.clip();
        l.days = LQD.DIAS_PORC;
        l.hours = LQD.HORAS;
        l.value = LQD.VALOR;
        lines.push_back(l);
    }
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    for (Line& l : lines) {
        CPT.clear();
        CPT.CONCEPTO = l.concept_code;
        if (CPT.get(CPT.CPTLLAVE)) {
            l.description = CPT.DESCRIPCION.clip();
            l.kind = CPT.TIPO.clip();
        }
        if (l.kind == "1") r.earnings += l.value;
        if (l.kind == "2") r.deductions += l.value;
    }
    r.lines = lines;
    return true;
}

void print_header(const HeaderResult& r, std::ostream& out) {
    out << "Liquidación " << r.id << " de " << r.employee << " " << r.name << "\n"
        << "  fecha de retiro: " << rt::format_date(r.retired, "@D6")
        << "   tiempo de servicio: " << rt::num_text(r.service_days) << " días"
        << "   salario mensual: " << rt::trim(column_amount_settlement_command(r.monthly_salary))
        << "\n";
    if (r.lines.empty()) {
        out << "  sin líneas calculadas\n";
    } else {
        out << "  Concepto  Descripción                          Días     Horas             "
               "Valor\n";
        auto print_line = [&out](const Line& l) {
            std::string d = l.description;
            if (rt::char_count(d) > 34) d = rt::sub(d, 1, 34);
            d += std::string(34 - rt::char_count(d), ' ');
            out << "  " << rt::fit_fixed(l.concept_code, 8) << "  " << d
                << rt::format_number(l.days, "@N8.2") << rt::format_number(l.hours, "@N10.2")
                << column_amount_settlement_command(l.value) << "\n";
        };
        // Earnings, deductions and any other line apart, each under its heading.
        for (const auto& [kind, heading] : {std::pair<std::string, const char*>{"1", "Devengos"},
                                            {"2", "Deducciones"},
                                            {"", "Otros"}}) {
            bool headed = false;
            for (const Line& l : r.lines) {
                const bool other = l.kind != "1" && l.kind != "2";
                if (kind.empty() ? !other : l.kind != kind) continue;
                if (!headed) out << "  " << heading << "\n";
                headed = true;
                print_line(l);
            }
        }
    }
    out << "  devengado: " << rt::trim(column_amount_settlement_command(r.earnings))
        << "   deducido: " << rt::trim(column_amount_settlement_command(r.deductions))
        << "   neto: " << rt::trim(column_amount_settlement_command(r.net())) << "\n";
}

nlohmann::json header_json(const HeaderResult& r) {
    nlohmann::json lines = nlohmann::json::array();
    for (const Line& l : r.lines) {
        lines.push_back({{"concepto", l.concept_code},
                         {"descripcion", l.description},
                         {"tipo", l.kind},
                         {"dias", l.days},
                         {"horas", l.hours},
                         {"valor", cents(l.value)}});
    }
    return {{"liquidacion", r.id},
            {"empleado", r.employee},
            {"nombre", r.name},
            {"fecha_retiro", iso_settlement_command(r.retired)},
            {"tiempo_servicio", r.service_days},
            {"salario_mensual", cents(r.monthly_salary)},
            {"lineas", lines},
            {"devengado", cents(r.earnings)},
            {"deducido", cents(r.deductions)},
            {"neto", cents(r.net())}};
}

// The first row of a table whose first row is the one in force, into its buffer (cleared
// when the table has none).
void load_first_row(rt::Table& t) {
    rt::OpenedHere open(t);
    t.clear();
    if (!t.send_sql("SELECT * FROM " + t.name()) || !t.next()) t.clear();
}

void load_year(long year) {
    rt::OpenedHere vsy(VSY);
    VSY.clear();
    VSY.ANO = rt::num_text(year);
    if (!VSY.get(VSY.VSYLLAVE)) VSY.clear();
}

// The one header the options name into LQE's buffer; false with the reason.
bool find_header(const SettlementOptions& o, std::string& why) {
    rt::OpenedHere lqe(LQE);
    if (o.header > 0) {
        LQE.clear();
        LQE.CNS = static_cast<std::int32_t>(o.header);
        if (!LQE.get(LQE.LQELLAVE0)) {
            why = "no existe la liquidación " + std::to_string(o.header);
            return false;
        }
        return true;
    }
    const std::string sql = "SELECT * FROM LQE WHERE LQE.EMPLEADO = " + FNSQLFMT(o.employee) +
                            (o.postponed ? " AND LQE.ESTADO = 'X'" : " AND LQE.ESTADO <= '1'") +
                            " ORDER BY LQE.F_RETIRO";
    if (!LQE.send_sql(sql)) {
        why = "no se pudieron leer las liquidaciones: " + rt::driver_message();
        return false;
    }
    std::vector<rt::RecordSnapshot> found;
    while (LQE.next()) found.push_back(LQE.snapshot());
    if (found.empty()) {
        why = "el empleado " + o.employee + " no tiene una liquidación " +
              (o.postponed ? "aplazada" : "pendiente");
        return false;
    }
    if (found.size() > 1) {
        why = "el empleado " + o.employee + " tiene " + std::to_string(found.size()) +
              " liquidaciones " + (o.postponed ? "aplazadas" : "pendientes") +
              ": indique cuál con --encabezado";
        return false;
    }
    LQE.restore(found.front());
    return true;
}

// The session's period dates, which the settlement reads before its own period searches (a
// salary change inside the period is reviewed over them), as a payroll run has them: those of
// the session's period in the calendar; when the calendar lacks it, those of the normal period
// of the session's payroll that holds the process date. Without either they stay unset.
void set_session_period_dates() {
    GLO.F_INICIAL = rt::no_date;
    GLO.F_FINAL = rt::no_date;
    rt::OpenedHere cpr(CPR);
    if (fetch_current_period()) {
        GLO.F_INICIAL = CPR.F_INI;
        GLO.F_FINAL = CPR.F_FIN;
        return;
    }
    const rt::Date today = rt::today();
    const std::string statement =
        "SELECT * FROM CPR WHERE CPR.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
        " AND CPR.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    if (!CPR.send_sql(statement)) return;
    while (CPR.next()) {
        if (!CPR.TIPOPERIODO.blank() || CPR.F_INI > today || today > CPR.F_FIN) continue;
        GLO.F_INICIAL = CPR.F_INI;
        GLO.F_FINAL = CPR.F_FIN;
        return;
    }
}

}  // namespace

long fill_settlement_queue() {
    GLO.TAB_C.free();
    rt::OpenedHere cpt(CPT);
    CPT.clear();
    if (!CPT.set(CPT.CPTLLAVE)) return 0;
    while (CPT.next()) {
        if (CPT.POL_DEF.blank()) continue;
        queue_concept(QueueProcess::Settlement);
    }
    GLO.N_CPT = static_cast<std::int32_t>(GLO.TAB_C.records());
    return GLO.TAB_C.records();
}

int run_settlement(const SettlementOptions& o, std::ostream& results_out) {
    Output output(results_out, std::cerr);
    output.set_json(o.json);
    return run_settlement(o, output);
}

int run_settlement(const SettlementOptions& o, Output& output) {
    std::ostream& out = output.text();
    rt::Date given = rt::no_date;
    if (!o.date.empty()) {
        std::string why;
        given = iso_date(o.date, why);
        if (!given) return output.failure(why);
    }
    const bool one = o.header > 0 || !o.employee.empty();
    if (one) {
        std::string why;
        if (!find_header(o, why)) return output.failure(why);
    }
    // The process date: the one given; for one settlement without it, its retirement (never
    // the machine's day, which may come before it).
    if (!given && one) given = LQE.F_RETIRO;
    if (given) rt::set_today(given);
    set_session_period_dates();
    const long concepts = fill_settlement_queue();
    O_CARGARCVR("2");
    // The settings the library reads from its buffers: the first validation and severance
    // rows, and the yearly values of the retirement year (of the run date for a global run).
    load_first_row(VLD);
    load_first_row(PCE);
    {
        rt::Date year_of = rt::today();
        if (one) year_of = LQE.F_RETIRO;
        load_year(rt::year_of(year_of));
    }
    out << "Liquidación definitiva "
        << (one           ? "de una liquidación"
            : o.postponed ? "de las aplazadas"
                          : "de las pendientes")
        << ", fecha " << rt::format_date(rt::today(), "@D6") << ", " << concepts << " conceptos"
        << (o.concept_code.empty() ? "" : ", solo el concepto " + o.concept_code) << "\n";

    // Headers done of the total.
    Progress progress(out);
    ZELOT::set_window_refresh([&progress] {
        const SettlementReport& r = ZELOT::last_run();
        if (!progress.would_show(r.done)) return;
        progress.show(r.done, "Liquidaciones: " + std::to_string(r.done) + " de " +
                                  std::to_string(r.selected));
    });
    const std::string request =
        settlement_request(one ? "Particular" : "Global", o.postponed ? "1" : "", o.concept_code);
    try {
        LDFNW(request);
    } catch (...) {
        progress.finish();
        ZELOT::set_window_refresh(nullptr);
        throw;
    }
    progress.finish();
    ZELOT::set_window_refresh(nullptr);

    const SettlementReport& r = ZELOT::last_run();
    if (r.refused) {
        // Nothing was read, deleted or written: no summary to give.
        output.error(r.end_reason);
        return kRefusedStatus;
    }
    if (r.interrupted) {
        // The database may not answer any more: the summary comes from the run alone.
        out << "Resumen de la liquidación definitiva:\n"
            << "  liquidaciones seleccionadas: " << r.selected << "\n"
            << "  liquidaciones calculadas: " << r.computed.size();
        for (std::int32_t id : r.computed) out << " " << id;
        out << "\n"
            << "  liquidación INTERRUMPIDA por un error de almacenamiento; la liquidación en "
               "curso se deshizo\n"
            << "  liquidaciones no calculadas: " << r.passed_over.size() << "\n";
        for (const SettlementPassedOver& p : r.passed_over) {
            out << "    " << p.header << " " << p.employee << ": " << rt::trim(p.reason) << "\n";
        }
        out << "  corrija el almacenamiento y vuelva a liquidar\n";
        output.error(r.end_reason);
        return kInterruptedStatus;
    }
    std::vector<HeaderResult> results;
    // The concepts' rows read once for all the headers' lines.
    rt::KeptTableReads kept_concepts;
    for (std::int32_t id : r.computed) {
        HeaderResult h;
        if (!read_result(id, h)) {
            output.failure("no se pudo leer el resultado de la liquidación " + std::to_string(id) +
                           ": " + rt::driver_message());
            continue;
        }
        results.push_back(h);
    }
    if (output.json()) {
        nlohmann::json doc;
        doc["fecha"] = iso_settlement_command(rt::today());
        doc["liquidaciones"] = nlohmann::json::array();
        for (const HeaderResult& h : results) doc["liquidaciones"].push_back(header_json(h));
        nlohmann::json passed = nlohmann::json::array();
        for (const SettlementPassedOver& p : r.passed_over)
            passed.push_back({{"liquidacion", p.header},
                              {"empleado", p.employee},
                              {"motivo", rt::trim(p.reason)}});
        doc["no_liquidadas"] = passed;
        nlohmann::json failed = nlohmann::json::array();
        for (const SettlementPassedOver& p : r.failed)
            failed.push_back(
                {{"liquidacion", p.header}, {"empleado", p.employee}, {"motivo", p.reason}});
        doc["fallidas"] = failed;
        nlohmann::json missing = nlohmann::json::array();
        for (const SettlementMissingContribution& m : r.missing_contributions)
            missing.push_back({{"liquidacion", m.header},
                               {"empleado", m.employee},
                               {"concepto", m.concept_code},
                               {"motivo", m.missing}});
        // Only when there are: a settlement without them keeps its document as it was.
        if (!missing.empty()) doc["aportes_sin_liquidar"] = missing;
        nlohmann::json unsettled = nlohmann::json::array();
        for (const SettlementMissingContribution& m : r.unsettled)
            unsettled.push_back({{"liquidacion", m.header},
                                 {"empleado", m.employee},
                                 {"concepto", m.concept_code},
                                 {"motivo", m.missing}});
        if (!unsettled.empty()) doc["conceptos_sin_liquidar"] = unsettled;
        output.document(doc);
    } else {
        for (const HeaderResult& h : results) print_header(h, out);
    }
    out << "Resumen de la liquidación definitiva:\n"
        << "  liquidaciones seleccionadas: " << r.selected << "\n"
        << "  liquidaciones calculadas: " << r.computed.size() << "\n"
        << "  liquidaciones no calculadas: " << r.passed_over.size() << "\n";
    for (const SettlementPassedOver& p : r.passed_over) {
        out << "    " << p.header << " " << p.employee << ": " << rt::trim(p.reason) << "\n";
    }
    if (!r.missing_contributions.empty()) {
        out << "  aportes sin liquidar (fallas): " << r.missing_contributions.size() << "\n";
        for (const SettlementMissingContribution& m : r.missing_contributions) {
            out << "    " << m.header << " " << m.employee << ", concepto " << m.concept_code
                << ": " << m.missing << "\n";
        }
    }
    if (!r.unsettled.empty()) {
        out << "  conceptos sin liquidar (fallas): " << r.unsettled.size() << "\n";
        for (const SettlementMissingContribution& m : r.unsettled) {
            out << "    " << m.header << " " << m.employee << ", concepto " << m.concept_code
                << ": " << m.missing << "\n";
        }
    }
    if (!r.failed.empty()) {
        out << "  liquidaciones que fallaron (quedan como estaban): " << r.failed.size() << "\n";
        for (const SettlementPassedOver& p : r.failed) {
            out << "    " << p.header << " " << p.employee << ": " << p.reason << "\n";
        }
    }
    if (!r.end_reason.empty()) {
        out << "  liquidación NO hecha: " << r.end_reason << "\n";
        return 1;
    }
    return 0;
}

namespace {

// A count the statement gives; -1 when it failed.
long count_of(const std::string& sql) {
    rt::OpenedHere w(WDUM);
    if (!WDUM.send_sql(sql) || !WDUM.next()) return -1;
    return static_cast<long>(rt::to_number(WDUM.C1.clip()));
}

// The refusal to change a posted settlement's approval, with the one road back: the
// accountant deletes the voucher's posting of its month, then the clerk withdraws the
// approval; the voucher's other settlements are posted again.
std::string posted_refusal(const std::string& what, const std::string& employee, long posted) {
    std::string refusal = what + " ya está contabilizada (" + std::to_string(posted) +
                          " líneas en el movimiento contable): no se cambia su aprobación";
    rt::OpenedHere w(WDUM);
    if (!WDUM.send_sql("SELECT MCN.COMPROBANTE, MCN.ANO, MCN.MES FROM MCN WHERE MCN.EMPLEADO = " +
                       FNSQLFMT(employee) + " AND MCN.DOCTO_REF = " + FNSQLFMT("Definitv") +
                       " AND MCN.TIPO_PPR = " + FNSQLFMT("D") +
                       " GROUP BY MCN.COMPROBANTE, MCN.ANO, MCN.MES ORDER BY MCN.ANO, MCN.MES") ||
        !WDUM.next())
        return refusal;
    const std::string voucher = WDUM.C1.clip(), year = WDUM.C2.clip(), month = WDUM.C3.clip();
    // Each step by its whole command: the desk names it by its form.
    return refusal + ". Para deshacerla, contabilidad borra la contabilización del comprobante " +
           voucher + " de " + year + "/" + month + " con " +
           whole_command("posting-review --anio-contable " + year + " --mes-contable " + month +
                         " --comprobante " + voucher + " --borrar --confirmar") +
           ", luego nómina retira la aprobación con " +
           whole_command("settlement --desaprobar --empleado " + employee) +
           "; las demás liquidaciones de ese comprobante se contabilizan otra vez con " +
           whole_command("post settlements");
}

}  // namespace

int run_settlement_approval(const SettlementOptions& o, Output& output) {
    std::ostream& out = output.text();
    auto storage = [&output]() {
        output.error("error de almacenamiento: " + rt::driver_message());
        return kInterruptedStatus;
    };
    // The header as the office names it: the employee's one settlement that is pending or
    // approved (or the one of that number).
    rt::OpenedHere lqe(LQE);
    if (o.header > 0) {
        LQE.clear();
        LQE.CNS = static_cast<std::int32_t>(o.header);
        if (!LQE.get(LQE.LQELLAVE0)) {
            if (rt::error_code() != rt::kRecordNotFound) return storage();
            return output.failure("no existe la liquidación " + std::to_string(o.header));
        }
    } else {
        const std::string states =
            o.approve ? "LQE.ESTADO <= '1' OR LQE.ESTADO = '2'" : "LQE.ESTADO = '2'";
        if (!LQE.send_sql("SELECT * FROM LQE WHERE LQE.EMPLEADO = " + FNSQLFMT(o.employee) +
                          " AND (" + states + ") ORDER BY LQE.F_RETIRO"))
            return storage();
        std::vector<rt::RecordSnapshot> found;
        while (LQE.next()) found.push_back(LQE.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) return storage();
        if (found.empty()) {
            return output.failure("el empleado " + o.employee + " no tiene una liquidación " +
                                  (o.approve ? "pendiente por aprobar" : "aprobada"));
        }
        if (found.size() > 1) {
            return output.failure("el empleado " + o.employee + " tiene " +
                                  std::to_string(found.size()) +
                                  " liquidaciones: indique cuál con --encabezado");
        }
        LQE.restore(found.front());
    }
    const std::int32_t cns = LQE.CNS;
    const std::string employee = LQE.EMPLEADO.clip(), state = LQE.ESTADO.clip();
    const std::string what = "la liquidación " + std::to_string(cns) + " de " + employee;

    // A settlement run computing the employee holds it until it ends.
    data::RunLock lock;
    const auto outcome = lock.take_units(rt::thread_connection(), "Ldfnw", data::kSettlementScope,
                                         WEP.USUARIO.clip(),
                                         "SELECT LQE.EMPLEADO AS UNIDAD FROM LQE WHERE LQE.CNS = " +
                                             std::to_string(static_cast<long>(cns)));
    if (outcome == data::RunLock::Outcome::Held) {
        output.error(what + " está en uso por otra liquidación definitiva (" +
                     data::holder_text(lock.holder()) + "); " + data::wait_advice(lock.holder()));
        return kRefusedStatus;
    }
    if (outcome == data::RunLock::Outcome::Failed) {
        output.error("no se pudo tomar el bloqueo de " + what + ": " + lock.why());
        return rt::storage_failed() ? kInterruptedStatus : kRefusedStatus;
    }

    if (state == "X") return output.failure(what + " está aplazada: calcúlela antes de aprobarla");
    const long lines = count_of("SELECT COUNT(*) FROM LQD WHERE LQD.CNS_LQE = " +
                                std::to_string(static_cast<long>(cns)));
    if (lines < 0) return storage();
    if (o.approve && lines == 0)
        return output.failure(what + " no está calculada (no tiene líneas): ejecute antes " +
                              whole_command("settlement --empleado " + employee));
    const long posted = count_of(
        "SELECT COUNT(*) FROM MCN WHERE MCN.EMPLEADO = " + FNSQLFMT(employee) +
        " AND MCN.DOCTO_REF = " + FNSQLFMT("Definitv") + " AND MCN.TIPO_PPR = " + FNSQLFMT("D"));
    if (posted < 0) return storage();
    if (posted > 0) return output.failure(posted_refusal(what, employee, posted));
    // A row of his severance history recorded after it was computed: not counted in it.
    if (o.approve && state != "2" &&
        LQE.PER_RELIQUIDAR.str().find(kSeveranceAfterComputing) != std::string::npos) {
        return output.failure(what + " se calculó antes de registrar una fila de sus cesantías " +
                              "(import cesantias): no la cuenta; liquídela de nuevo con " +
                              whole_command("settlement --empleado " + employee) +
                              " y apruébela después");
    }
    if (o.approve && state == "2") {
        out << rt::upper(what.substr(0, 1)) << what.substr(1) << " ya estaba aprobada\n";
        return 0;
    }
    if (o.disapprove && state != "2") return output.failure(what + " no está aprobada");
    const std::string to = o.approve ? "2" : "1";
    rt::Connection& c = rt::thread_connection();
    // Only the state the header had when it was read is changed; an approval, only while no
    // severance row has marked it since.
    const std::string unmarked =
        o.approve ? " AND COALESCE(LQE.PER_RELIQUIDAR, '') NOT LIKE " +
                        FNSQLFMT(std::string("%") + kSeveranceAfterComputing + "%")
                  : std::string();
    if (!c.exec("UPDATE LQE SET ESTADO = " + FNSQLFMT(to) +
                " WHERE LQE.CNS = " + std::to_string(static_cast<long>(cns)) +
                " AND LQE.ESTADO = " + FNSQLFMT(state) + unmarked))
        return storage();
    if (c.changes() != 1)
        return output.failure(what + " cambió mientras se leía: vuelva a intentarlo");
    out << (o.approve ? "Liquidación aprobada: " : "Aprobación retirada: ") << what
        << " (retiro del " << rt::format_date(LQE.F_RETIRO, "@D6") << ", " << lines << " líneas)"
        << (o.approve ? "; contabilidad la contabiliza con " + whole_command("post settlements")
                      : std::string("; queda pendiente por aprobar"))
        << "\n";
    return 0;
}

}  // namespace host
