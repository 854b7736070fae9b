#include "selfassessment/closing/closing_by_branch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/access.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/roles.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/closing/affiliation_salary.h"
#include "selfassessment/closing/period_contents.h"
#include "selfassessment/qirna.h"

namespace BENO2 {

namespace {

constexpr const char* kKey = "Beno2:Aut506_SM";
constexpr std::size_t kTextSize = 10040;

// Year and month run together, as the lines' period holds them.
std::string period_text() {
    return GLO.ANO.clip() + GLO.MES.clip();
}

// The numeric value of a state text: "01" is 1, a text that is no number 0.
std::uint8_t state_value(std::string_view text) {
    const std::string t = rt::trim(text);
    if (t.empty() || t.size() > 3 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return static_cast<std::uint8_t>(std::min(255L, std::strtol(t.c_str(), nullptr, 10)));
}

const char* state_name(std::uint8_t state) {
    return state == 1 ? "Con Plano" : state == 2 ? "Cerrado" : "Sin Plano";
}

std::string cnscat_text() {
    return std::to_string(QIRNA::MOD.CNSCAT);
}

long count_of(const char* table) {
    rt::OpenedHere wqbs(WQBS);
    if (!WQBS.send_sql(std::string("SELECT COUNT(*) FROM ") + table) || !WQBS.next()) return 0;
    return static_cast<long>(rt::to_long(WQBS.C1.str()));
}

long percent(long done, long total) {
    return total > 0 ? done * 100 / total : 0;
}

}  // namespace

std::string branch_literals(std::string_view filter, std::vector<std::string>* codes) {
    const std::string whole = rt::trim(filter);
    if (whole.empty()) return {};
    std::vector<std::string> found;
    std::string out;
    std::size_t start = 0;
    rt::OpenedHere suc(SUC);
    while (start <= whole.size()) {
        const std::size_t comma = whole.find(',', start);
        std::string code = rt::trim(
            whole.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (code.size() >= 2 && code.front() == '\'' && code.back() == '\'')
            code = code.substr(1, code.size() - 2);
        // A code is plain text: no quote, nothing blank, and a branch SUC has.
        if (code.empty() || code.find('\'') != std::string::npos ||
            code.find('"') != std::string::npos)
            return {};
        SUC.clear();
        SUC.SUCURSAL = code;
        if (!SUC.get(SUC.SUCLLAVE)) return {};
        out += (out.empty() ? "" : ",") + FNSQLFMT(code);
        found.push_back(code);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (out.size() > kTextSize) return {};
    if (codes) *codes = std::move(found);
    return out;
}

void Aut506Sm::debug(const std::string& line) const {
    if (DEBUG != 0) rt::append_trace_line(line);
}

void Aut506Sm::event_pass() {
    if (web) return;
    if (++CONTADOR_EVENTOS >= 100) {
        CONTADOR_EVENTOS = 0;
        rt::yield_events();
    }
}

void Aut506Sm::sql_error(std::string_view statement) {
    failed = true;
    rt::count_failure();
    QIRNA::MOD.closing.problems.push_back(
        "No se pudo leer o escribir la base de datos del cierre (" + rt::driver_message() +
        "): no se cerró nada; vuelva a intentarlo");
    const std::string said =
        "ERROR " + rt::error_text() + "  " + rt::driver_message() + " " + rt::clip(statement);
    if (web) {
        rt::append_trace_line(rt::error_text() + " " + rt::driver_message() + " " +
                              rt::clip(statement));
    } else {
        rt::set_clipboard(statement);
        rt::append_trace_line(said);
        rt::stop(said);
    }
}

bool Aut506Sm::parameters() {
    const std::string debug_value =
        LEERVSV("Beno2:Aut506Debug", 0, "Visualizar cierre de Autoliquidacion Beno2:Aut506_SM",
                "Numerica", "0");
    DEBUG = rt::to_number(debug_value) != 0 ? 1 : 0;
    if (!PSS.send_sql(" SELECT * FROM PSS ")) {
        failed = true;
        rt::count_failure();
        rt::stop(rt::error_text() + " PSS " + rt::driver_message());
        return false;
    }
    if (!PSS.next()) {
        PSS.clear();
        if (web) {
            rt::append_trace_line("Diligencie parámetros de Autoliquidación, Revise");
        } else {
            rt::notice("Diligencie parámetros de Autoliquidación", "REVISE", rt::Icon::Question);
        }
        return false;
    }
    return true;
}

void Aut506Sm::CARGA_COLAS(int depth) {
    debug(" INICIA CARGA_COLAS MASSUC# " + std::to_string(MASSUC) + " GLO:ANO " + GLO.ANO.str() +
          " GLO:MES " + GLO.MES.str());
    QSUC.clear();
    LQSUC.clear();
    MASSUC = 0;
    WEP.SELFSV = SelfServiceGroup{};
    WEP.SELFSV.TABLA = "MUA";
    O_VERSELFSV(9, 9);
    SUCURSALES_SUC = count_of("SUC");
    CONTADOR_EVENTOS = 0;
    CARGADAS = 0;
    SQL = "SELECT DISTINCT(MUA.SUCURSAL),MUA.CAMPO3 FROM MUA  WHERE  MUA.PER_APO =  " +
          FNSQLFMT(period_text());
    if (!GLO.FILTRO_SELF.blank()) SQL += " AND " + GLO.FILTRO_SELF.clip();
    debug(" **CARGA_COLAS FILTRADO " + SQL);
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(SQL)) {
        failed = true;
        rt::count_failure();
        rt::set_clipboard(SQL);
        rt::stop(std::to_string(rt::error_code()) + " MUA " + rt::driver_message() + " " + SQL);
        return;
    }
    while (WDUM.next()) {
        event_pass();
        ++CARGADAS;
        GLO.TREG = static_cast<std::int32_t>(percent(CARGADAS, SUCURSALES_SUC));
        PROCESO = "Contando sucursales";
        const std::string branch = WDUM.C1.clip(), state = WDUM.C2.clip();
        debug(" SUCURSAL " + branch + " CAMPO3 (ESTADO) " + state);
        SUC.clear();
        SUC.SUCURSAL = branch;
        if (!SUC.get(SUC.SUCLLAVE)) {
            debug(" ERROR ENCONTRAR SUCURSAL " + branch + " EN LA TABLA SUC ERROR " +
                  rt::error_text() + " " + std::to_string(rt::error_code()) + " SUC");
            continue;
        }
        LqsucEntry row;
        row.SUCURSAL = SUC.SUCURSAL.clip();
        row.DESCRIPCION = std::string(rt::first_chars(SUC.DESCRIPCION.clip(), 45));
        row.ESTADO = state_value(state);
        row.DESCESTADO = state_name(row.ESTADO);
        // In branch order; a branch's second state after its first.
        const auto at = std::upper_bound(
            LQSUC.begin(), LQSUC.end(), row, [](const LqsucEntry& a, const LqsucEntry& b) {
                return rt::compare_text(a.SUCURSAL.clip(), b.SUCURSAL.clip()) < 0;
            });
        LQSUC.insert(at, row);
        auto q = std::find_if(QSUC.begin(), QSUC.end(), [&](const QsucEntry& e) {
            return e.SUCURSAL.clip() == row.SUCURSAL.clip();
        });
        if (q == QSUC.end()) {
            QsucEntry e;
            e.SUCURSAL = row.SUCURSAL.clip();
            e.NRO = 1;
            QSUC.push_back(e);
            debug(" MODIFICANDO QSUC ADD SUCURSAL " + row.SUCURSAL.clip() + " LQSUC:DESCESTADO " +
                  row.DESCESTADO.clip() + " QSUC:NRO 1 MASSUC# " + std::to_string(MASSUC));
        } else {
            ++q->NRO;
            ++MASSUC;
            debug(" MODIFICANDO QSUC PUT SUCURSAL " + row.SUCURSAL.clip() + " LQSUC:DESCESTADO " +
                  row.DESCESTADO.clip() + " QSUC:NRO " + std::to_string(q->NRO) + " MASSUC# " +
                  std::to_string(MASSUC));
        }
    }
    debug(" records(LQSUC) " + std::to_string(LQSUC.size()));
    if (!LQSUC.empty()) {
        VERIFICA_ESTADOMUA(depth);
    } else {
        rt::set_clipboard(SQL);
        rt::notice(" Revise filtro " + SQL, "No existen sucursales para Cerrar ",
                   rt::Icon::Question);
    }
}

void Aut506Sm::VERIFICA_ESTADOMUA(int depth) {
    debug(" VERIFICA_ESTADOMUA MASSUC# " + std::to_string(MASSUC));
    if (MASSUC == 0) return;
    rt::notice(" Existen sucursales con Mas de un estado ", "Se actualiza el mua ",
               rt::Icon::Asterisk);
    const std::vector<QsucEntry> counted = QSUC;
    for (const QsucEntry& q : counted) {
        if (q.NRO > 1 && !UPATE_MUA(q.SUCURSAL.clip())) return;
    }
    // The lines now hold one state each; a load that still finds two stops here.
    if (depth < 1) CARGA_COLAS(depth + 1);
}

bool Aut506Sm::UPATE_MUA(std::string_view branch) {
    SQL = "UPDATE MUA SET CAMPO3 = " + FNSQLFMT("1") + " WHERE " +
          " MUA.PER_APO =  " + FNSQLFMT(period_text()) + " AND " +
          " MUA.SUCURSAL = " + FNSQLFMT(rt::clip(branch));
    debug(" UPATE_MUA FILTRADO " + SQL);
    rt::OpenedHere wdum(WDUM);
    if (WDUM.send_sql(SQL)) {
        WDUM.next();
        return true;
    }
    failed = true;
    rt::count_failure();
    rt::set_clipboard(SQL);
    rt::stop(std::to_string(rt::error_code()) + " ACTUALIZA MUA " + rt::driver_message() + " " +
             SQL);
    return false;
}

void Aut506Sm::web_entry(std::string_view request) {
    std::string in(request);
    in.resize(26, ' ');
    GLO.ANO = in.substr(0, 4);
    GLO.MES = in.substr(4, 2);
    QIRNA::MOD.CNSCAT = static_cast<std::int32_t>(rt::to_long(in.substr(6, 20)));
    // Only a list of known branches reaches the statements, each as a literal.
    SUCURSALES = branch_literals(GLO.FILTRADO.str(), &web_branches);
    if (SUCURSALES.empty()) {
        rt::append_trace_line("No se enviaron sucursales para procesar ");
        if (!rt::trim(GLO.FILTRADO.str()).empty()) {
            failed = true;
            rt::count_failure();
        }
        return;
    }
    process();
}

void Aut506Sm::offer(LqsucEntry& row) {
    if (row.ESTADO != 1) {
        rt::notice(
            "Esta sucursal " + row.SUCURSAL.clip() + " " + row.SUCURSAL.clip() + " No se cierra ",
            "Atención en estado " + row.DESCESTADO.clip(), rt::Icon::Question);
        return;
    }
    const std::string literal = FNSQLFMT(row.SUCURSAL.clip());
    if (SUCURSALES.size() + literal.size() + 1 > kTextSize) {
        rt::notice("La lista de sucursales excede " + std::to_string(kTextSize) + " caracteres",
                   "Atención", rt::Icon::Hand);
        return;
    }
    if (!rt::trim(SUCURSALES).empty()) SUCURSALES += ",";
    SUCURSALES += literal;
    ++ELEGIDAS;
    QIRNA::MOD.closing.chosen.push_back(row.SUCURSAL.clip());
}

void Aut506Sm::process() {
    QIRNA::ClosingRecord& record = QIRNA::MOD.closing;
    std::vector<QIRNA::ListedBranch> listed = record.branches;
    record = QIRNA::ClosingRecord{};
    record.branches = std::move(listed);
    failed = false;
    ELEGIDAS = 0;
    if (web) {
        // The branches of the request, already checked against SUC.
        ELEGIDAS = 1;
        record.chosen = web_branches;
    } else {
        SUCURSALES.clear();
        PROCESO = "Inicia Proceso";
        for (LqsucEntry& row : LQSUC) {
            if (SOLO_MARCADOS != 1) {
                offer(row);
            } else if (row.MARK == 1) {
                offer(row);
                row.MARK = 0;
            }
        }
    }
    if (ELEGIDAS == 0) {
        rt::notice("No se hizo ninguna selección válida ", "Atención: revise la selección",
                   rt::Icon::Question);
        return;
    }
    if (!web) rt::begin_trace_section("Beno2:Aut506_SM", WEP.USUARIO.clip());
    rt::append_trace_line(
        " Para la Proceso BENO2:Auto506 - Cierre de Autoliquidacion POR Sucursal " +
        rt::format_date(rt::today(), "@D6."));
    rt::append_trace_line("        El Usuario " + GLO.USUARIO.str() + " De la Empresa " +
                          GLO.EMPRESA.clip());
    rt::append_trace_line("        Para el periodo " + GLO.ANO.str() + GLO.MES.str());
    std::string option = WEP.CNFOPCION.str();
    option.resize(60, ' ');
    rt::append_trace_line("       " + option);
    rt::append_trace_line("       " + rt::clip(SUCURSALES));
    TAMANO_TRAZA = rt::trace_file_size();
    o_cierre();
    if (web) return;
    // A run that traced nothing past its heading has nothing to show.
    if (rt::trace_file_size() != TAMANO_TRAZA) {
        std::error_code ec;
        if (!std::filesystem::exists(rt::trace_path(), ec)) return;
        O_ABRIRARCHIVO(window, rt::trace_path());
    }
    CARGA_COLAS();
    GLO.TREG = 0;
}

void Aut506Sm::o_cierre() {
    rt::append_trace_line(" --Inicio o_cierre Beno2:Aut506Debug " + std::to_string(DEBUG) +
                          " GLO:ANO " + GLO.ANO.str() + " GLO:MES " + GLO.MES.str() +
                          " GLO:CNSCAT " + cnscat_text());
    CONTADOR = 0;
    GLO.TREG = 0;
    TOTAL = count_of("EMP");
    PROCESO = "Inicia seleccion de ESE";
    debug(" Inicio o_cierre ");
    // While a line of the chosen branches' return passes its employee's contract nothing is
    // closed (its command checks it before it sends its request).
    if (!web && !QIRNA::closing_contract_refusal(GLO.ANO.clip(), GLO.MES.clip(), QIRNA::MOD.CNSCAT,
                                                 QIRNA::MOD.closing.chosen)
                     .empty()) {
        failed = true;
        return;
    }
    if (!INICIA_PROCESO_CIERRE()) return;
    cerrar_p();
}

bool Aut506Sm::affiliation_step() {
    const std::string statement =
        "SELECT * FROM ESE  WHERE  ESE.EMPLEADO  = " + FNSQLFMT(NVS.EMPLEADO.str()) + " AND " +
        " ESE.EMP_SS       = " + FNSQLFMT(NVS.EMP_SS.str()) + " AND " +
        " ESE.SUCURSAL     = " + FNSQLFMT(NVS.SUCURSAL.str()) + " AND " +
        " ESE.SERVICIO     = " + FNSQLFMT(NVS.SERVICIO.str());
    debug(" Inicio filtro ESE " + statement);
    if (!ESE.send_sql(statement)) {
        sql_error(statement);
        return false;
    }
    debug(rt::clip(statement));
    // The rows first, then each read again by its key and written back: the selection is
    // never written while it is read.
    std::vector<rt::RecordSnapshot> rows;
    while (ESE.next()) rows.push_back(ESE.snapshot());
    if (rt::error_code() != rt::kNoRecordAvailable) {
        sql_error(statement);
        return false;
    }
    const double salary = QIRNA::novelty_new_salary();
    const auto fields = [] {
        return ESE.DOCTO_IDENT.clip() + " SERVICIO " + ESE.SERVICIO.str() + " SUCURSAL " +
               ESE.SUCURSAL.str() + " TIPO DE SALARIO " + std::to_string(ESE.SAL_FIJO) +
               " ESE:SAL_ANT " + rt::num_text(ESE.SAL_ANT) + " ESE:SAL_REP " +
               rt::num_text(ESE.SAL_REP) + " ESE:F_VIGENCIA " +
               rt::format_date(ESE.F_VIGENCIA, "@D6.");
    };
    for (const rt::RecordSnapshot& r : rows) {
        ESE.restore(r);
        const std::string entity = ESE.EMP_SS.clip(), branch = ESE.SUCURSAL.clip();
        ESE.clear();
        ESE.EMPLEADO = NVS.EMPLEADO.clip();
        ESE.SERVICIO = NVS.SERVICIO.clip();
        if (!ESE.get(ESE.ESELLAVE2)) {
            if (rt::error_code() == rt::kRecordNotFound) continue;
            sql_error(statement);
            return false;
        }
        if (ESE.EMP_SS.clip() != entity || ESE.SUCURSAL.clip() != branch) continue;
        debug(" REVISION PARA ACTUALIZAR DOCTO_IDENT  " + fields());
        const QIRNA::SalaryUpdate u = QIRNA::update_affiliation_salary(salary, NVS.F_INI);
        if (u == QIRNA::SalaryUpdate::Failed) {
            const std::string said = rt::error_text() + " " + rt::driver_message();
            rt::append_trace_line(" no se pudo actualizar la afiliacion de " + ESE.EMPLEADO.clip() +
                                  " servicio " + ESE.SERVICIO.clip() + " " + said);
            QIRNA::MOD.closing.problems.push_back(
                "No se pudo cambiar el salario de la afiliación del empleado " +
                ESE.EMPLEADO.clip() + ", servicio " + ESE.SERVICIO.clip() + " (" +
                rt::driver_message() + "): no cambió ninguna afiliación ni se cerró nada");
            failed = true;
            rt::count_failure();
            return false;
        }
        if (u == QIRNA::SalaryUpdate::Changed) debug(" ACTUALIZACION ESE DOCTO_IDENT  " + fields());
    }
    return true;
}

bool Aut506Sm::INICIA_PROCESO_CIERRE() {
    rt::append_trace_line(" --INICIA_PROCESO_CIERRE GLO:ANO " + GLO.ANO.str() + " GLO:MES " +
                          GLO.MES.str() + " GLO:CNSCAT " + cnscat_text());
    const std::string list = rt::clip(SUCURSALES);
    SQL = "SELECT * FROM NVS  WHERE  NVS.ANO  = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
          " NVS.MES  = " + FNSQLFMT(GLO.MES.str()) + " AND " +
          " NVS.COD_NOVEDAD  = " + FNSQLFMT(PSS.NOVED_VSP.str()) + " AND " + " NVS.SUCURSAL IN (" +
          list + ")" + " AND " + " NVS.EMPLEADO IN (SELECT MUA.EMPLEADO FROM MUA WHERE " +
          " MUA.CNSCAT = " + FNSQLFMT(cnscat_text()) + " AND " + " MUA.CAMPO3 = " + FNSQLFMT("1") +
          " AND " + " MUA.PER_APO =  " + FNSQLFMT(period_text()) + " AND " + " MUA.SUCURSAL IN(" +
          list + "))";
    debug(" CAMBIO_SAL FILTRO " + SQL);
    rt::append_trace_line(" --FILTRADO ACTUALIZAR SALARIOR ESE " + SQL);
    // The run's salary updates are one transaction: a refused write undoes them all.
    rt::Transaction tx;
    if (!tx.active()) {
        sql_error(SQL);
        return false;
    }
    const std::string statement = SQL;
    if (!NVS.send_sql(statement)) {
        sql_error(statement);
        return false;
    }
    debug(rt::clip(statement));
    std::vector<rt::RecordSnapshot> novelties;
    while (NVS.next()) novelties.push_back(NVS.snapshot());
    if (rt::error_code() != rt::kNoRecordAvailable) {
        sql_error(statement);
        return false;
    }
    for (const rt::RecordSnapshot& n : novelties) {
        NVS.restore(n);
        event_pass();
        ++CONTADOR;
        ++QIRNA::MOD.closing.novelties;
        GLO.TREG = static_cast<std::int32_t>(percent(CONTADOR, TOTAL));
        PROCESO = "actualizando empleado " + NVS.DOCTO_IDENT.clip();
        if (!affiliation_step()) {
            tx.rollback();
            QIRNA::MOD.closing.changed.clear();
            rt::append_trace_line(" INICIA_PROCESO_CIERRE actualizaciones deshechas");
            return false;
        }
    }
    if (!tx.commit()) {
        sql_error(statement);
        QIRNA::MOD.closing.changed.clear();
        return false;
    }
    return true;
}

bool Aut506Sm::VERIFICAR_AMA() {
    CONTADOR = 0;
    FALTAN = 0;
    GLO.TREG = 0;
    TOTAL = count_of("EMP");
    PROCESO = "Inicia VERIFICAR_AMA";
    // NOT EXISTS: a line stored without its employee hides nobody.
    SQL = "SELECT COUNT(*) FROM AMA  WHERE  AMA.ANO  = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
          " AMA.MES  = " + FNSQLFMT(GLO.MES.str()) + " AND " +
          " NOT EXISTS (SELECT MUA.EMPLEADO FROM MUA WHERE " + " MUA.EMPLEADO = AMA.EMPLEADO AND " +
          " MUA.CAMPO3  = " + FNSQLFMT("1") + " AND " +
          " MUA.PER_APO = " + FNSQLFMT(period_text()) + ")";
    debug(" VERIFICAR_AMA " + SQL);
    rt::OpenedHere wqbs(WQBS);
    if (!WQBS.send_sql(SQL)) {
        sql_error(SQL);
        return false;
    }
    debug(rt::clip(SQL));
    while (WQBS.next()) {
        event_pass();
        ++CONTADOR;
        GLO.TREG = static_cast<std::int32_t>(percent(CONTADOR, TOTAL));
        FALTAN += static_cast<long>(rt::to_long(WQBS.C1.str()));
        PROCESO = " CONTANDO LOS QUE FALTAN  Faltanama# " + std::to_string(FALTAN);
        if (web)
            debug(" CONTANDO LOS QUE FALTAN  Faltanama# " + std::to_string(FALTAN) + " EMPLEADO ");
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        sql_error(SQL);
        return false;
    }
    QIRNA::MOD.closing.missing = FALTAN;
    return true;
}

bool Aut506Sm::ACTUALIZAR_MUA() {
    CONTADOR = 0;
    GLO.TREG = 0;
    TOTAL = count_of("EMP");
    PROCESO = "Inicia ACTUALIZAR_MUA";
    const std::string where = std::string(" WHERE ") + " MUA.CAMPO3 = " + FNSQLFMT("1") + " AND " +
                              " MUA.CNSCAT = " + FNSQLFMT(cnscat_text()) + " AND " +
                              " MUA.PER_APO =  " + FNSQLFMT(period_text()) + " AND " +
                              " MUA.SUCURSAL IN(" + rt::clip(SUCURSALES) + ")";
    SQL = " UPDATE MUA SET CAMPO3 = " + FNSQLFMT("2") + where;
    rt::append_trace_line(" ACTUALIZAR_MUA FILTRO MUA " + SQL);
    rt::OpenedHere wqbs(WQBS), wdum(WDUM);
    // The lines each branch moves, counted in the same transaction before they move.
    const std::string counted = "SELECT MUA.SUCURSAL, COUNT(*) FROM MUA " + where +
                                " GROUP BY MUA.SUCURSAL ORDER BY MUA.SUCURSAL";
    if (!WDUM.send_sql(counted)) {
        sql_error(counted);
        return false;
    }
    std::vector<std::pair<std::string, long>> moved;
    while (WDUM.next())
        moved.emplace_back(WDUM.C1.clip(), static_cast<long>(rt::to_long(WDUM.C2.str())));
    if (!WQBS.send_sql(SQL)) {
        sql_error(SQL);
        return false;
    }
    PROCESO = "ACTUALIZAR_MUA del Empleado ";
    debug(" ACTUALIZACION DEL MUA FILTRO MUA " + SQL);
    QIRNA::MOD.closing.moved = std::move(moved);
    return true;
}

void Aut506Sm::cerrar_p() {
    rt::append_trace_line(" --cerrar_p GLO:ANO " + GLO.ANO.str() + " GLO:MES " + GLO.MES.str() +
                          " GLO:CNSCAT " + cnscat_text());
    // A count that failed closes nothing.
    if (!VERIFICAR_AMA()) return;
    PROCESO = "FINALIZANDO PROCESO ";
    if (web) rt::append_trace_line("FINALIZANDO PROCESO Faltanama# " + std::to_string(FALTAN));
    debug(" Faltanama# " + std::to_string(FALTAN));
    if (FALTAN > 0) {
        QIRNA::MOD.closing.problems.push_back(
            std::to_string(FALTAN) +
            (FALTAN == 1 ? " registro de autoliquidación de "
                         : " registros de autoliquidación de ") +
            GLO.ANO.clip() + "/" + GLO.MES.clip() + (FALTAN == 1 ? " no tiene" : " no tienen") +
            " su línea de la planilla integrada lista; genere la planilla integrada de sus "
            "sucursales y cierre de nuevo");
        show_notice("Calendario de autoliquidación no cerrado | Faltan sucursales por generar",
                    "Cierre de Sucursal satisfactorio", rt::Icon::Asterisk,
                    "Calendario de autoliquidación no cerrado Faltan sucursales por generar "
                    "Cierre de Sucursal satisfactorio");
        return;
    }
    debug(" IR A CERRAR CAT glo:cnsCAT " + cnscat_text());
    // The calendar claimed and the lines moved together: a calendar not found or already
    // closed moves nothing, and two closings of one period close it once.
    rt::Transaction tx;
    if (!tx.active()) {
        sql_error("BEGIN");
        return;
    }
    CAT.clear();
    CAT.CNSCAT = QIRNA::MOD.CNSCAT;
    const bool found = CAT.get(CAT.CATLLAVE0);
    QIRNA::MOD.closing.calendar_found = found;
    rt::Connection& c = rt::thread_connection();
    if (!found || !CAT.ESTADO.blank() ||
        !c.exec("UPDATE CAT SET ESTADO = '1' WHERE CNSCAT = " + cnscat_text() +
                " AND (ESTADO = '' OR ESTADO IS NULL)") ||
        c.changes() != 1) {
        tx.rollback();
        rt::append_trace_line(" calendario de autoliquidacion NO encontrado para el ano,mes " +
                              GLO.ANO.clip() + GLO.MES.clip() + " CNS " + cnscat_text());
        QIRNA::MOD.closing.problems.push_back(
            "El calendario de autoliquidación " + cnscat_text() + " del período " + GLO.ANO.clip() +
            "/" + GLO.MES.clip() + (found ? " ya estaba cerrado" : " no se encontró") +
            ": no se cerró nada");
        failed = true;
        rt::count_failure();
        return;
    }
    if (!ACTUALIZAR_MUA()) {
        tx.rollback();
        QIRNA::MOD.closing.moved.clear();
        return;
    }
    if (!tx.commit()) {
        sql_error("COMMIT");
        QIRNA::MOD.closing.moved.clear();
        return;
    }
    CAT.ESTADO = "1";
    QIRNA::MOD.closing.closed = true;
    debug(" ACTUALIZO CAT ESTADO " + CAT.ESTADO.str() + " glo:cnsCAT " + cnscat_text());
    show_notice("Periodo de autoliquidación cerrado ", "Atención", rt::Icon::Asterisk,
                "Periodo de autoliquidación cerrado Atención");
    GLO.ANO = "";
    GLO.MES = "";
}

namespace {

// The window "Cierre del Período".
struct ClosingByBranchWindow : rt::Window {
    weplo::Frame frame;
    Aut506Sm& p;
    explicit ClosingByBranchWindow(Aut506Sm& state)
        : rt::Window(kKey, "Cierre del Período"), p(state) {
        add(rt::ControlKind::Prompt, "?Prompt1", "Período:");
        auto& year = add(rt::ControlKind::Display, "?GLO:ANO");
        year.picture = "@s4";
        year.var = rt::bind_var(GLO.ANO);
        auto& month = add(rt::ControlKind::Display, "?GLO:MES");
        month.picture = "@s2";
        month.var = rt::bind_var(GLO.MES);
        add(rt::ControlKind::Sheet, "?Sheet1");
        add(rt::ControlKind::Tab, "?Tab1", "Sucursales").parent = "?Sheet1";
        auto& list = add(rt::ControlKind::List, "?List1");
        list.parent = "?Tab1";
        list.list.columns = {"Marca", "Sucursal", "Descripción", "Estado", "Descripción"};
        list.list.count = [this] { return p.LQSUC.size(); };
        list.list.row = [this](std::size_t i) {
            const LqsucEntry& r = p.LQSUC.at(i - 1);
            return std::vector<std::string>{std::to_string(r.MARK), r.SUCURSAL.clip(),
                                            r.DESCRIPCION.clip(), std::to_string(r.ESTADO),
                                            r.DESCESTADO.clip()};
        };
        add(rt::ControlKind::Button, "?Button3", "Desmarcar").parent = "?Tab1";
        add(rt::ControlKind::Button, "?Button4", "Invertir Marcas").parent = "?Tab1";
        add(rt::ControlKind::Button, "?Button6", "Procesar Marcados").parent = "?Tab1";
        add(rt::ControlKind::Button, "?Button7", "Todas").parent = "?Tab1";
        add(rt::ControlKind::Tab, "?Tab2", "Tabla de Variables").parent = "?Sheet1";
        auto& variables = add(rt::ControlKind::List, "?List2");
        variables.parent = "?Tab2";
        variables.list.columns = {"Cambio", "Variable", "Relacion", "Argumento", "Descripcion",
                                  "Tipo",   "Dato",     "Default",  "Proceso"};
        variables.list.count = [] { return std::size_t{0}; };
        auto& bar = add(rt::ControlKind::Progress, "?GLO:TREG");
        bar.var = rt::bind_var(GLO.TREG);
        add(rt::ControlKind::Display, "?LOC:PROCESO").var = rt::bind_var(p.PROCESO);
        add(rt::ControlKind::Button, "?Cancel", "Cancelar");
    }
    // Both tabs only while the list has rows.
    void tabs() {
        disable("?Tab1", p.LQSUC.empty());
        disable("?Tab2", p.LQSUC.empty());
    }
    void listed() {
        QIRNA::MOD.closing.branches.clear();
        for (const LqsucEntry& r : p.LQSUC)
            QIRNA::MOD.closing.branches.push_back({r.SUCURSAL.clip(), r.DESCESTADO.clip()});
    }
    bool Init() override {
        if (!frame.open(*this, "QIRNA", kKey,
                        {"?Button3", "?Button4", "?Button6", "?Button7", "?Cancel"}))
            return false;
        p.window = handle();
        if (!p.parameters()) return false;
        GLO.TREG = 0;
        p.CARGA_COLAS();
        listed();
        tabs();
        return true;
    }
    void run_process(std::uint8_t only_marked) {
        const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
        const std::int32_t calendar = QIRNA::MOD.CNSCAT;
        // One closing of the month at a time, never over a self-assessment that runs or did
        // not end: as its command holds them (held already when it opened this window).
        data::WriterLocks lock;
        data::MonthRecordsLock month_lock;
        std::string why;
        if (QIRNA::take_closing_locks(lock, month_lock, year, month, calendar, why) != 0) {
            rt::append_trace_line(" CIERRE POR SUCURSAL " + why);
            rt::count_failure();
            rt::notice(why, "Atención", rt::Icon::Hand);
            rt::report_outcome({"Cierre no hecho: " + why}, false);
            QIRNA::MOD.closing.reported = true;
            return;
        }
        const long failures = rt::failure_count();
        p.SOLO_MARCADOS = only_marked;
        p.process();
        // What it closed, as its command says it.
        QIRNA::ClosingRecord& r = QIRNA::MOD.closing;
        std::vector<std::string> lines = {"Cierre por sucursal del período " + year + "/" + month};
        if (r.chosen.empty()) {
            lines.push_back("Nada que hacer: no se eligió ninguna sucursal");
        } else {
            for (const std::string& l : QIRNA::closing_by_branch_lines(r)) lines.push_back(l);
            lines.push_back(QIRNA::closing_calendar_line(year, month, calendar));
            // Why it stopped, in the words its command says it.
            for (const std::string& l : r.problems) lines.push_back(l);
            if (!r.closed) lines.push_back("El período " + year + "/" + month + " no se cerró");
        }
        const long counted = rt::failure_count() - failures;
        lines.push_back("Fallas contadas en el cierre: " + std::to_string(counted));
        rt::report_outcome(lines, r.closed && counted == 0);
        r.reported = true;
        tabs();
        Display();
    }
    void TakeAccepted(rt::Control& c) override {
        Update();
        // The buttons of a disabled tab do nothing.
        if (const rt::Control* tab = control(c.parent); tab && tab->disabled) return;
        if (c.name == "?Button3") {
            for (LqsucEntry& r : p.LQSUC) r.MARK = 0;
        } else if (c.name == "?Button4") {
            for (LqsucEntry& r : p.LQSUC) r.MARK = r.MARK == 1 ? 0 : 1;
        } else if (c.name == "?Button6") {
            run_process(1);
        } else if (c.name == "?Button7") {
            run_process(0);
        } else if (c.name == "?Cancel") {
            close(rt::kRequestCancelled);
            return;
        }
        Display();
    }
    // A row clicked twice changes its mark.
    void TakeNewSelection(rt::Control& c) override {
        if (c.name != "?List1" || event().kind != rt::Event::DoubleClick) return;
        const std::size_t i = c.selected;
        if (i >= 1 && i <= p.LQSUC.size()) {
            LqsucEntry& r = p.LQSUC[i - 1];
            r.MARK = r.MARK == 1 ? 0 : 1;
        }
        Display();
    }
};

}  // namespace

void AUT506_SM(std::string_view request) {
    rt::OpenedHere ama(AMA), cat(CAT), emp(EMP), mua(MUA), pss(PSS), wdum(WDUM), wqbs(WQBS),
        nvs(NVS), ese(ESE), ser(SER), suc(SUC);
    Aut506Sm p;
    p.web = is_web_host();
    if (p.web) {
        QIRNA::MOD.closing = QIRNA::ClosingRecord{};
        // The frame's right, without a window to open.
        if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kKey)) {
            rt::append_trace_line(" El usuario " + WEP.USUARIO.clip() + " no tiene derecho a " +
                                  kKey + data::roles_note(WEP.APLICACION.clip(), {kKey}));
            rt::count_failure();
            return;
        }
        if (!p.parameters()) return;
        p.web_entry(request);
        return;
    }
    QIRNA::MOD.closing = QIRNA::ClosingRecord{};
    ClosingByBranchWindow w(p);
    w.Run();
}

}  // namespace BENO2
