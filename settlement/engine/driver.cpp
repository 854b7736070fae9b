// The settlement run: its settings, the Sundays it works on, the choice of the headers to
// compute (the one the host left in the buffer, or every pending or postponed one), the
// branch and cost centre of a direct contract, and one header's road from the check of
// the employee to its rewrite, in one transaction.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/average/worksheet_rows.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/movement.h"
#include "common/params.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/lock_words.h"
#include "data/tables/ces.h"
#include "data/tables/cmp.h"
#include "data/tables/cnm.h"
#include "data/tables/ctb.h"
#include "data/tables/emp.h"
#include "data/tables/empz.h"
#include "data/tables/ese.h"
#include "data/tables/fpf.h"
#include "data/tables/lqe.h"
#include "data/tables/meft.h"
#include "data/tables/mtr.h"
#include "data/tables/nom.h"
#include "data/tables/obr.h"
#include "data/tables/prf.h"
#include "data/tables/smr.h"
#include "data/tables/tag.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "settlement/engine/ldfnw.h"

namespace settlement {

namespace {

std::function<void()>& window_refresh() {
    static std::function<void()> f;
    return f;
}

std::string num_engine_driver(double v) {
    return rt::num_text(v);
}

std::string setting(std::string_view key, std::string_view description, std::string_view def,
                    std::string_view type = "Alfanumerica") {
    return LEERVSV(key, 0, description, type, def);
}

}  // namespace

std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}

std::string concept_variable(std::string_view concept_code, std::string_view name,
                             std::size_t width) {
    return rt::fit_at_most(VARCPTGEN(concept_code, "No", "No", name), width);
}

void refresh_window() {
    if (window_refresh()) window_refresh()();
}

bool Ldfnw::debugging() const {
    return DEBUG != 0;
}

void Ldfnw::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

void Ldfnw::read_first_settings() {
    REDONDEO = setting("Liq:Redondeo", "Reondeo por Defecto en la liquidacion ", "");
    LIQCONT = setting("Liq:LiquidaCont", "Liquida Contrato", "N");
    ZELOT::MOD.ENVIOPRO = rt::fit_at_most(setting("DEST:EnvioProc", "Envio a Procesar", ""), 2);
    CARGAACU = setting("liq:CargaAcu", "Cargar Acumulados", "S");
    VALIDACPTSS =
        setting("Ldf:ValidaCpTSS", "Politica Para Validar Conceptos de Segurudad Social", "Ldf07");
    ZELOT::MOD.TIPCPR = setting("Ldf:TipCPR", "Tipo Periodos politica LDF11", "");
    DEBUGTIME = rt::to_number(setting("Ldf:DebugTime", "Debug para ver tiempos", ""));
    MNJ_CONTRAT = rt::clip(rt::fit_at_most(
        setting("Fc025:Mnj_Contrat", "Maneja contratos directos Directo", "N"), 20));
    REVPAGSEMC = rt::clip(
        rt::fit_at_most(setting("Ldf:RevPagSemC", "Liquide automatico semana completa", "N"), 4));
    AGRUPAUSE = rt::clip(rt::fit_at_most(setting("Ldf:AgrupAuse", "Agrupación ausencia", ""), 4));
}

void Ldfnw::read_last_settings() {
    APLIC_FACT = setting("Lqe:Aplic_Fact", "Ldf:Aplic_Fact", "N");
    LIQRET = setting("Lqe:LiqRet", "Lqe:LiqRet permite reliquidar empleados Retirados ", "S");
    CTLJORN = setting("Liq:CtlJorn", "Control de Jornadas laborales", "N");
    REEPLZABCO =
        setting("Peka:ReeplzaBco",
                "Reemplzar el Banco por el del empleado para de Liquidaciones Definitivas", "N");
    DEBUG = rt::to_number(
        setting("Liq:LdfDebug", "Debug general de Liquidaciones Defintivas ", "0", "Numerica"));
}

void Ldfnw::OPEN_() {}
void Ldfnw::CLOSE_() {}

void Ldfnw::add_sundays(rt::Date from, rt::Date to) {
    if (!from || !to) return;
    rt::Queue<QdomingoEntry>& q = ZELOT::MOD.QDOMINGO;
    for (rt::Date d = from; d <= to; ++d) {
        if (d.day_number() % 7 != 0) continue;
        bool known = false;
        for (const QdomingoEntry& e : q.entries()) known = known || e.FDOMINGO == d;
        if (known) continue;
        q.buffer = QdomingoEntry{};
        q.buffer.FI = d - 6;
        q.buffer.FF = d;
        q.buffer.TIPDIA = "D";
        q.buffer.FDOMINGO = d;
        q.add_sorted(
            [](const QdomingoEntry& a, const QdomingoEntry& b) { return a.FDOMINGO < b.FDOMINGO; });
        if (debugging())
            debug(" Grabando domingo para Qdomingo:fdomingo " + trace_date(d) + " Qdomingo:fi " +
                  trace_date(d - 6) + " Qdomingo:ff " + trace_date(d));
    }
}

void Ldfnw::CARGADIASDOMINGOS() {
    const rt::Date t = rt::today();
    if (debugging())
        debug(" CARGADIASdomingos del FchIni$ " + trace_date(t - 90) + " " + trace_date(t + 30) +
              " " + trace_date(GLO.F_INICIAL) + " " + trace_date(GLO.F_FINAL));
    add_sundays(t - 90, t + 30);
    if (ZELOT::MOD.QDOMINGO.records() == 0) {
        trace_line("ATENCION NO EXISTE DIAS DOMINGOS ENTRE GLO:F_INICIAL " +
                   trace_date(GLO.F_INICIAL) + " Y EL GLO:F_FINAL " + trace_date(GLO.F_FINAL));
    }
}

bool Ldfnw::ERROR_SQL(bool ok, const std::string& statement) {
    const std::string clipped = rt::clip(statement);
    if (!ok) {
        const std::string T =
            " ERROR " + rt::error_text() + " " + rt::driver_message() + " " + clipped;
        if (is_web_host()) {
            trace_line(T);
            rt::count_failure();
        } else {
            rt::set_clipboard(clipped);
            rt::stop(T);
            trace_line(T);
        }
    }
    if (debugging()) debug(" lOC:FILTRADO " + clipped);
    return ok;
}

void Ldfnw::give_up_header(const std::string& why) {
    if (!header_failed) failure_reason = why;
    header_failed = true;
}

void Ldfnw::copy_agreement_structure() {
    if (rt::clip(GLO.IND_CONVENIO.str()) != "1") return;
    EMP.CCOSTO = LQE.CCOSTO.str();
    EMP.AREA = LQE.AREA.str();
    EMP.OFICIO = LQE.OFICIO.str();
    EMP.DPTO = LQE.DPTO.str();
    EMP.DIVISION = LQE.DIVISION.str();
    EMP.PROYECTO = LQE.PROYECTO.str();
}

void Ldfnw::BUSCAR_OBR() {
    OBR.clear();
    OBR.CDG_OBR = SMR.CDG_OBR.str();
    if (!OBR.get(OBR.OBRLLAVE)) {
        trace_line(" Obra no ubicado " + SMR.CDG_OBR.clip() + " No definido " + "Revise");
        return;
    }
    CCOSTO = OBR.FAX_OBR.str();
    if (debugging())
        debug(" NUEVA CDG_OBR OBR:FAX_OBR " + OBR.FAX_OBR.clip() + " LOC:CCOSTO " + CCOSTO.clip());
}

void Ldfnw::BUSCA_SMR() {
    SUCURSALAMA = LQE.SUCURSALAMA.str();
    CCOSTO = LQE.CCOSTO.str();
    if (debugging())
        debug("---BUSCA_SMR Empleado GENERAL " + LQE.EMPLEADO.clip() + " Fc025:Mnj_Contrat " +
              MNJ_CONTRAT + " LQE:F_INGRESO " + trace_date(LQE.F_INGRESO) + " LQE:F_RETIRO " +
              trace_date(LQE.F_RETIRO) + " EMP:F_ANTIGUEDAD " + trace_date(EMP.F_ANTIGUEDAD) +
              " LQE:CCOSTO  " + LQE.CCOSTO.clip() + " LOC:SUCURSALAMA " + SUCURSALAMA.clip());
    if (MNJ_CONTRAT != "S") return;
    FILTRADO = " SELECT * FROM SMR  WHERE  SMR.CODIGOEMP = " + FNSQLFMT(LQE.EMPLEADO) +
               " ORDER BY SMR.FCH_RET";
    if (debugging()) debug("   FILTRO SMR FILTRADO " + FILTRADO);
    rt::OpenedHere smr(SMR), obr(OBR);
    if (!SMR.send_sql(FILTRADO)) {
        rt::set_clipboard(rt::clip(FILTRADO));
        rt::stop(rt::error_text() + " SMR " + rt::driver_message() + " " + rt::clip(FILTRADO));
        give_up_header("no se pudo leer el contrato (SMR): " + rt::driver_message());
        return;
    }
    std::vector<rt::RecordSnapshot> rows;
    while (SMR.next()) rows.push_back(SMR.snapshot());
    for (const rt::RecordSnapshot& row : rows) {
        SMR.restore(row);
        if (debugging())
            debug("SMR:FCH_RET " + trace_date(SMR.FCH_RET) + " LQE:F_RETIRO " +
                  trace_date(LQE.F_RETIRO));
        if (SMR.FCH_RET != LQE.F_RETIRO) continue;
        SUCURSALAMA = SMR.IDF_CTR.str();
        CCOSTO = SMR.CDG_OBR.str();
        BUSCAR_OBR();
        LQE.F_INGRESO = SMR.FCH_ING;
        break;
    }
    LQE.SUCURSALAMA = SUCURSALAMA.str();
    LQE.CCOSTO = CCOSTO.str();
    if (!LQE.put())
        give_up_header("no se pudo grabar el contrato en el encabezado: " + rt::driver_message());
    if (debugging())
        debug("  ---FIN BUSCA_SMR Empleado GENERAL " + LQE.EMPLEADO.clip() + " LQE:SUCURSALAMA " +
              LQE.SUCURSALAMA.clip() + " LQE:CCOSTO  " + LQE.CCOSTO.clip() + " SMR:CDG_OBR " +
              SMR.CDG_OBR.clip());
}

void Ldfnw::CONTINUA() {
    reject = 0;
    reject_reason.clear();
    VERIFICAR();
    PAGA_SEM_COM();
    if (reject != 0 || header_failed) return;
    if (rt::clip(GLO.IND_CONVENIO.str()) == "1") {
        GLO.CONVENIO = LQE.CONVENIO.str();
        EMPZ.CNSEMPZ = LQE.CNSEMPZ;
    }
    PROCESO();
}

bool Ldfnw::stopped_by_storage() {
    if (!rt::storage_failed()) return false;
    SettlementReport& r = ZELOT::MOD.report;
    if (!r.interrupted) {
        r.interrupted = true;
        const std::string text = "LIQUIDACION DEFINITIVA INTERRUMPIDA: error de almacenamiento: " +
                                 rt::storage_failure();
        trace_line(text);
        rt::count_failure();
        GLO.DSCCPT = text;
        r.end_reason = text;
    }
    return true;
}

namespace {

// Why a header the run did not reach or undid is left as it was.
std::string not_computed_by_storage() {
    return "no calculada: la liquidación se interrumpió por un error de almacenamiento (" +
           rt::storage_failure() + ")";
}

}  // namespace

bool Ldfnw::take_run_lock(const std::string& headers) {
    SettlementReport& r = ZELOT::MOD.report;
    const std::string scope = data::kSettlementScope;
    const auto outcome =
        run_lock.take_units(rt::thread_connection(), "Ldfnw", scope, WEP.USUARIO.clip(),
                            "SELECT LQE.EMPLEADO AS UNIDAD FROM LQE WHERE " + headers);
    if (outcome == data::RunLock::Outcome::Taken) return true;
    if (stopped_by_storage()) return false;
    std::string text;
    if (outcome == data::RunLock::Outcome::Held) {
        const data::RunLockHolder& h = run_lock.holder();
        const std::string other = h.process == data::kImportProcess
                                      ? "una importación de datos de sus empleados"
                                      : "otra liquidación definitiva";
        text = "LIQUIDACION DEFINITIVA NO REALIZADA: " + other + " está en curso con " +
               std::to_string(h.shared) + " de sus empleados (" + data::holder_text(h) + "); " +
               data::wait_advice(h) + " o liquide otros encabezados";
        r.refused = true;
    } else {
        text =
            "LIQUIDACION DEFINITIVA NO REALIZADA: no se pudo tomar el bloqueo de la "
            "liquidación: " +
            run_lock.why();
    }
    trace_line(text);
    rt::count_failure();
    GLO.DSCCPT = text;
    r.end_reason = text;
    return false;
}

// One header, in the buffer: its Sundays, the contract, the check, the computation, and
// the whole of its writes kept or given up together. A storage error met on the way
// undoes the header and stops the run.
void Ldfnw::one_header() {
    // What a second try must start from as the first did.
    const long failures = rt::failure_count();
    const rt::RecordSnapshot header = LQE.snapshot(), employee_row = EMP.snapshot();
    const double earned = GLO.W_T_DEV, least = GLO.W_DSCTO_MIN;
    const std::string pe = GLO.PE.str();
    if (header_unit(true)) return;
    rt::restore_failure_count(failures);
    LQE.restore(header);
    EMP.restore(employee_row);
    GLO.W_T_DEV = earned;
    GLO.W_DSCTO_MIN = least;
    GLO.PE = pe;
    // Done again row by row: the refused row is told as it always was.
    trace_line(" LIQUIDACION " + rt::num_text(LQE.CNS) + " Empleado " + LQE.EMPLEADO.clip() +
               " deshecha por una línea rechazada: se calcula de nuevo");
    header_unit(false);
}

bool Ldfnw::header_unit(bool hold) {
    header_failed = false;
    failure_reason.clear();
    const std::int32_t id = LQE.CNS;
    const std::string employee = LQE.EMPLEADO.clip();
    const rt::RecordSnapshot as_read = LQE.snapshot();
    // What no header's computation changes is read once for it: the employee's salary
    // history, vacations and the like, his affiliations, which every line asks for, his
    // severance payments and his row (a change through the table forgets what it kept).
    rt::KeptEmployeeReads employee_reads;
    rt::KeptReadsHere affiliations(ESE), employee_row(EMP), severance(CES);
    // His worksheet rows of each period, read once and kept with the rows the header writes.
    worksheet_rows::KeptWorksheetRows worksheet;
    rt::Transaction unit;
    // After unit: what it holds goes before the commit.
    std::optional<HeldSettlementRows> held;
    if (hold) held.emplace();
    reject = 0;
    reject_reason.clear();
    last_payroll_paid();
    if (reject == 0 && !header_failed) {
        // The Sundays of the header's own stretch, whenever it was.
        add_sundays(LQE.F_ULP ? LQE.F_ULP + 1 : rt::Date{},
                    LQE.F_RET_ANT ? LQE.F_RET_ANT : LQE.F_RETIRO);
        BUSCA_SMR();
        if (!header_failed) CONTINUA();
    }
    if (held) held->send();
    if (held && held->refused() && !rt::storage_failed()) {
        unit.rollback();
        // Parameters the header's route created or updated went with the rest.
        params::forget_kept_parameters();
        LQE.restore(as_read);
        return false;
    }
    ++ZELOT::MOD.report.done;
    if (!rt::storage_failed() && !header_failed && reject == 0 && !unit.commit()) {
        give_up_header("no se pudo confirmar: " + rt::driver_message());
    }
    if (rt::storage_failed()) {
        unit.rollback();
        // Parameters the header's route created or updated went with the rest.
        params::forget_kept_parameters();
        stopped_by_storage();
        ZELOT::MOD.report.passed_over.push_back({id, employee, not_computed_by_storage()});
        LQE.restore(as_read);
        return true;
    }
    if (header_failed) {
        unit.rollback();
        params::forget_kept_parameters();
        trace_line(" LIQUIDACION " + rt::num_text(id) + " Empleado " + employee +
                   " NO SE GRABO: " + failure_reason);
        rt::count_failure();
        ZELOT::MOD.report.failed.push_back({id, employee, failure_reason});
        LQE.restore(as_read);
        return true;
    }
    if (reject != 0) {
        if (!unit.commit()) {
            trace_line(" LIQUIDACION " + rt::num_text(id) + " Empleado " + employee +
                       " NO SE GRABO: " + rt::driver_message());
            rt::count_failure();
        }
        ZELOT::MOD.report.passed_over.push_back({id, employee, reject_reason});
        return true;
    }
    ZELOT::MOD.report.computed.push_back(id);
    return true;
}

void Ldfnw::global_selection() {
    if (up(APLAZA.str()) == "1") {
        FILTRADO = "SELECT * FROM LQE  WHERE  LQE.ESTADO = " + FNSQLFMT("X") +
                   " ORDER BY LQE.EMPLEADO,LQE.F_RETIRO";
    } else {
        FILTRADO = "SELECT * FROM LQE  WHERE  LQE.ESTADO <= " + FNSQLFMT("1") +
                   " ORDER BY LQE.EMPLEADO,LQE.F_RETIRO";
    }
    if (is_web_host()) trace_line(" FILTRADO LQE " + rt::clip(FILTRADO));
    trace_line("     FILTRADO LQE " + rt::clip(FILTRADO));
    if (!LQE.send_sql(FILTRADO)) {
        rt::stop(rt::error_text() + "  LQE " + rt::driver_message());
        ZELOT::MOD.report.end_reason =
            "no se pudieron leer los encabezados: " + rt::driver_message();
        return;
    }
    // The headers first: computing one reads and writes LQE again. A header made pending
    // after the run lock was taken is left to the next run: its employee is not held.
    std::vector<rt::RecordSnapshot> headers;
    while (LQE.next()) {
        if (run_lock.covers(LQE.EMPLEADO.clip())) {
            headers.push_back(LQE.snapshot());
        } else {
            trace_line(" LIQUIDACION " + rt::num_text(LQE.CNS) + " Empleado " +
                       LQE.EMPLEADO.clip() +
                       " pendiente desde que comenzó la liquidación: queda "
                       "para la siguiente");
        }
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        if (stopped_by_storage()) return;
        rt::stop(rt::error_text() + "  LQE " + rt::driver_message());
        ZELOT::MOD.report.end_reason =
            "no se pudieron leer los encabezados: " + rt::driver_message();
        return;
    }
    ZELOT::MOD.report.selected = static_cast<long>(headers.size());
    // After a storage error the headers not reached are listed with the true reason.
    auto stop_at = [&](std::size_t at) {
        for (std::size_t left = at; left < headers.size(); ++left) {
            LQE.restore(headers[left]);
            ZELOT::MOD.report.passed_over.push_back(
                {LQE.CNS, LQE.EMPLEADO.clip(), not_computed_by_storage()});
        }
        refresh_window();
    };
    for (std::size_t at = 0; at < headers.size(); ++at) {
        if (stopped_by_storage()) return stop_at(at);
        LQE.restore(headers[at]);
        rt::Date d = LQE.F_RETIRO;
        if (rt::clip(VLD.F_RET_INCL.str()) == "S") d = d - 1;
        const double minimum = rt::to_number(
            LEERESSO_P(rt::num_text(static_cast<long>(rt::year_of(d))), "SALARIOS", 1));
        // A minimum that could not be read is no minimum of 0.
        if (stopped_by_storage()) return stop_at(at);
        VSY.SAL_MIN_LEGA = minimum;
        if (minimum <= 0) {
            const std::string line = "Tabla ESSO SAL_MIN_LEGA = 0  Atención YEAR(LQE:F_RETIRO) " +
                                     rt::num_text(static_cast<long>(rt::year_of(LQE.F_RETIRO))) +
                                     " lqe:empleado " + LQE.EMPLEADO.str();
            trace_line(line);
            ++ZELOT::MOD.report.done;
            ZELOT::MOD.report.passed_over.push_back({LQE.CNS, LQE.EMPLEADO.clip(), line});
            refresh_window();
            continue;
        }
        GLO.W_T_DEV = 0;
        GLO.W_DSCTO_MIN = 0;
        GLO.PE = "";
        if (DEBUG != 0) {
            trace_line(std::string(23, ' '));
            trace_line(" ---IniciaEmpleado GENERAL " + LQE.EMPLEADO.clip() + " " +
                       trace_date(LQE.F_RETIRO) + " " + GLO.IND_CONVENIO.clip() + " " +
                       EMP.CCOSTO.clip() + " " + LQE.CCOSTO.clip() + " " +
                       num_engine_driver(GLO.W_T_DEV));
        }
        copy_agreement_structure();
        trace_line("   *****Empleado " + LQE.EMPLEADO.str() + " EMP:CCOSTO " + EMP.CCOSTO.str() +
                   " LQE:CCOSTO  " + LQE.CCOSTO.str());
        one_header();
        refresh_window();
    }
}

void Ldfnw::particular() {
    GLO.W_T_DEV = 0;
    GLO.W_DSCTO_MIN = 0;
    GLO.PE = "";
    if (debugging())
        debug("---Empleado Particular " + LQE.EMPLEADO.clip() + " " + GLO.IND_CONVENIO.clip() +
              " " + EMP.CCOSTO.clip() + " " + LQE.CCOSTO.clip() + " " +
              num_engine_driver(GLO.W_T_DEV));
    copy_agreement_structure();
    if (debugging()) debug("   Empleado " + EMP.CCOSTO.clip() + " " + LQE.CCOSTO.clip());
    trace_line("   *****Empleado " + LQE.EMPLEADO.str() + " EMP:CCOSTO " + EMP.CCOSTO.str() +
               " LQE:CCOSTO  " + LQE.CCOSTO.str());
    ZELOT::MOD.report.selected = 1;
    one_header();
    refresh_window();
}

void Ldfnw::run(std::string_view request) {
    ZELOT::MOD.report = SettlementReport{};
    WEP.PROCESO = "Ldfnw";
    read_first_settings();
    GLO.NMBEMP = "Cargando Configuracion .... Un momento";
    GLO.HRAINI = rt::clock_now();
    refresh_window();
    const std::string r = rt::fit_fixed(request, 17);
    TIPO_LIQ = rt::sub(r, 1, 12);
    APLAZA = rt::sub(r, 13, 1);
    IN_CONCEPTO = rt::sub(r, 14, 4);
    // The tables the run reads and writes stay open for its length.
    std::vector<std::unique_ptr<rt::OpenedHere>> opened;
    for (rt::Table* t : std::initializer_list<rt::Table*>{&LQE, &EMP, &PRF, &MEFT, &OBR}) {
        opened.push_back(std::make_unique<rt::OpenedHere>(*t));
    }
    OPEN_();
    if (is_web_host()) {
        trace_line(" INICIA WEB Tipo de Liquidacion Tipo_Liq " + TIPO_LIQ.clip() + " LOC:APLAZA " +
                   APLAZA.str() + " IN:CONCEPTO " + IN_CONCEPTO.clip());
    }
    const std::string kind = up(TIPO_LIQ.str());
    // Only trailing blanks are clipped: a leading blank leaves the kind unknown.
    if (kind != "PARTICULAR" && kind != "GLOBAL") {
        trace_line("Tipo de Liquidacion no Definido REVISE " + TIPO_LIQ.str());
        ZELOT::MOD.report.end_reason =
            "tipo de liquidación no definido: \"" + rt::clip(TIPO_LIQ.str()) + "\"";
        rt::count_failure();
        GLO.TREG = 0;
        CLOSE_();
        return;
    }
    FILTRADO = "SELECT * FROM PRF";
    if (!PRF.send_sql(FILTRADO)) {
        rt::stop(rt::error_text() + " PRF " + rt::driver_message());
    } else if (!PRF.next()) {
        PRF.clear();
    }
    trace_line(" -----------Inicia ldfnw por app------------------  ");
    ZELOT::MOD.QDOMINGO.free();
    if (DEBUGTIME != 0) {
        trace_line(" -----------Inicia Debug por Time Glo:HraIni " +
                   rt::format_time(GLO.HRAINI, "@T4"));
    }
    if (GLO.QCAD.records() == 0) O_CARGARCAD();
    if (GLO.QCPR.records() == 0) O_CARGARCPR();
    CARGADIASDOMINGOS();
    read_last_settings();
    // The switches as they stand when the headers begin, read from the database once, and
    // the rows no run changes (the calendar, the concepts, the year's values and tables).
    params::KeptParameters kept;
    rt::KeptTableReads kept_tables;
    // The settlement's and the withholding's settings, which the run never writes, and the
    // rows each header asks of the tables it never writes: the payroll's class and its
    // payroll, the retirement reason, the contract type, the loan class, the payment form,
    // the seniority brackets.
    rt::KeptReadsHere settings(VLD), withholding_settings(PRF);
    rt::KeptReadsHere classes(CNM), payrolls(NOM), reasons(MTR), contracts(CTB), loans(CMP),
        payment_forms(FPF), seniority(TAG);
    // What the run computes is held from here to its end: the employees of the headers it
    // selects (their worksheet rows go by employee and period, whichever header wrote them).
    const std::string headers = kind == "GLOBAL"
                                    ? (up(APLAZA.str()) == "1" ? "LQE.ESTADO = " + FNSQLFMT("X")
                                                               : "LQE.ESTADO <= " + FNSQLFMT("1"))
                                    : "LQE.CNS = " + rt::num_text(LQE.CNS);
    const rt::RecordSnapshot asked = LQE.snapshot();
    const std::int32_t asked_cns = LQE.CNS;
    if (stopped_by_storage() || !take_run_lock(headers)) {
        LQE.restore(asked);
    } else if (kind == "GLOBAL") {
        global_selection();
    } else {
        // The header as it stands now that no other run may change it.
        LQE.restore(asked);
        if (!LQE.get(LQE.LQELLAVE0)) {
            if (!stopped_by_storage()) {
                ZELOT::MOD.report.end_reason = "no se pudo leer la liquidación " +
                                               rt::num_text(asked_cns) + ": " +
                                               rt::driver_message();
                rt::count_failure();
            }
        } else {
            particular();
        }
    }
    run_lock.release();
    GLO.TREG = 0;
    CLOSE_();
}

}  // namespace settlement

std::string settlement_request(std::string_view kind, std::string_view postponed,
                               std::string_view concept_code) {
    return rt::fit_fixed(kind, 12) + rt::fit_fixed(postponed, 1) + rt::fit_fixed(concept_code, 4);
}

void LDFNW(std::string_view request) {
    settlement::Ldfnw{}.run(request);
}

namespace ZELOT {
const SettlementReport& last_run() {
    return MOD.report;
}
void set_window_refresh(std::function<void()> refresh) {
    settlement::window_refresh() = std::move(refresh);
}
}  // namespace ZELOT
