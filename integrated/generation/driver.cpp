// The driver of one generation: the calendar and the year's legal values checked, the
// caps, the pension-law affiliations, the services and the parafiscal percentages loaded,
// the branches fixed, the selection's rows loaded and its earlier lines replaced.
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/params.h"
#include "common/params_kept.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/ese.h"
#include "data/tables/esso.h"
#include "data/tables/mua.h"
#include "data/tables/ppr.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "data/writer_locks.h"
#include "guard/declaration_breaches.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/process_locks.h"
#include "integrated/registers.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/put_changes.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace TOSK4 {

namespace {

// The process whose lock a generation takes, as its command names it.
constexpr const char* kGenerationDriverKey = "tosk4:wingenMUA_17";

std::size_t trace_size() {
    std::error_code ec;
    const auto n = std::filesystem::file_size(rt::trace_path(), ec);
    return ec ? 0 : static_cast<std::size_t>(n);
}

bool is_one_driver(std::string_view flag) {
    return rt::to_number(flag) == 1;
}

// The first row a statement gives into the table's buffer; false when it gives none.
bool first_row(rt::Table& t, const std::string& sql) {
    return t.send_sql(sql) && t.next();
}

}  // namespace

void Wingenmua17::LIMPIAR_TRAZA() {
    rt::begin_trace_section("tosk4:wingenMUA_17", WEP.USUARIO.clip());
}

void Wingenmua17::AGREGAR_LISTA() {
    LISTA = (rt::clip(LISTA).empty() ? std::string() : rt::clip(LISTA) + ",") +
            FNSQLFMT(LQSUC.buffer.SUCURSAL.clip());
}

void Wingenmua17::VERIFICA_AMA() {
    trace(" VERIFICA_AMA LOC:DEBUG " + rt::num_text(DEBUG) + " Tosk4:ActAMA " + ActAMA.str());
}

void Wingenmua17::CARGAR_ESE() {
    QESE.free();
    debug(" CARGAR_ESE Autol:AplicaLey2381 " + P.Autol_AplicaLey2381.clip() +
          " Autol:TablaLey2381 " + P.Autol_TablaLey2381.clip() + " Periodo " + VAR.ANO_A.str() +
          VAR.MES_M.str() + " loc:TablaFndOrg " + TablaFndOrg.clip() + " LOC:TABLAFND " +
          TABLAFND.clip() + " Autol:PeriodoLey2381 " + P.Autol_PeriodoLey2381.clip());
    if (P.Autol_AplicaLey2381.clip() != "S") return;
    if (P.Autol_PeriodoLey2381.blank()) return;
    if (VAR.ANO_A.str() + VAR.MES_M.str() < P.Autol_PeriodoLey2381.clip()) return;
    if (P.Autol_TablaLey2381.blank()) return;
    SQL =
        " SELECT ESE.EMPLEADO,ESE.EMP_SS,ESE.MNJACAI,ESE.CODIGOACAI FROM ESE  WHERE  "
        "ESE.SERVICIO IN (SELECT SERVICIO FROM SER WHERE TIPO = " +
        FNSQLFMT("P") + ") AND " + " ESE.MNJACAI = " + FNSQLFMT("1");
    if (!GLO.FILTRO_SELF.blank()) {
        SQL += " AND  ESE.EMPLEADO IN (SELECT EMP.EMPLEADO FROM " + EMP_TABLE + "  WHERE " +
               GLO.FILTRO_SELF.clip() + ")";
    }
    SQL += employee_conditions("ESE", false,
                               " ESE.EMPLEADO IN (SELECT EMP.EMPLEADO FROM " + EMP_TABLE + " ");
    debug(" FILTRADO ESE " + SQL);
    WDUM.send_sql(SQL);
    ERROR_SQL();
    long pass = 0;
    while (WDUM.next()) {
        event_pass(pass);
        ++GLO.TREG;
        QESE.buffer = QeseEntry{};
        QESE.buffer.EMPLEADO = WDUM.C1.clip();
        QESE.buffer.EMP_SS = WDUM.C2.clip();
        QESE.buffer.MNJACAI = WDUM.C3.clip();
        QESE.buffer.CODIGOACAI = WDUM.C4.clip();
        QESE.add_sorted([](const QeseEntry& a, const QeseEntry& b) {
            return rt::compare_text(a.EMPLEADO.str(), b.EMPLEADO.str()) < 0;
        });
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    debug(" RECORDS(QESE) " + std::to_string(QESE.records()));
}

bool Wingenmua17::cancel_asked() {
    if (WEB || !CANCEL.asked()) return false;
    if (!HALTED) trace(" Generacion cancelada por el usuario");
    HALTED = true;
    module_state().cancelled = true;
    return true;
}

void Wingenmua17::end_transaction() {
    if (!TX) return;
    if (HALTED) {
        TX->rollback();
        // A parameter the run created is undone with it: read again from here on.
        params::forget_kept_parameters();
        module_state().undone = true;
        module_state().deleted = 0;
        module_state().written = 0;
        trace(" Generacion deshecha: las lineas del MUA de la seleccion quedan como estaban");
    } else if (!TX->commit()) {
        trace(" No se pudo confirmar la generacion " + rt::error_text() + " " +
              rt::driver_message());
        rt::count_failure();
        params::forget_kept_parameters();
        module_state().undone = true;
        module_state().deleted = 0;
        module_state().written = 0;
    } else {
        TX.reset();
        refresh_line_statistics();
    }
    TX.reset();
}

void Wingenmua17::CONTRACT_GUARD() {
    const std::string year = VAR.ANO_A.clip(), month = VAR.MES_M.clip();
    std::vector<std::string> branches;
    // The branches marked, as literals of the statements: "'A','B'".
    const std::string list = rt::clip(LISTA);
    for (std::size_t from = 0; from <= list.size();) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        const std::string b = rt::replace_all(rt::trim(list.substr(from, comma - from)), "'", "");
        if (!b.empty()) branches.push_back(b);
        from = comma + 1;
    }
    const std::string employee =
        is_one_driver(INDRELIQUIDA.str()) ? EMPLEADORLQ.clip() : std::string();
    std::ostringstream named;
    std::vector<contract_guard::Breach> found;
    std::string& said = module_state().guard;
    const bool read = contract_guard::declaration_breaches(year, month, VAR.CNSCAT, branches,
                                                           employee, named, found);
    if (!read) {
        said = contract_guard::declaration_unread();
        rt::count_failure();
        rt::clear_error();
    } else {
        said = "Guarda del contrato de " + year + "/" + month + ": " +
               (found.empty() ? std::string("ninguna línea pasa el contrato de su empleado")
                              : contract_guard::declaration_breaches_text(found) +
                                    " (fallas: " + std::to_string(found.size()) + ")");
    }
    module_state().guard_breaches = static_cast<long>(found.size());
    trace(" " + said);
    // Nothing to tell the person when every line was read and none passes its contract.
    if (read && found.empty()) return;
    rt::notice(contract_guard::with_each_breach(said, found), "Atención", rt::Icon::Hand);
}

void Wingenmua17::PROCESO_GENERACION() {
    module_state().rows_done = module_state().rows_total = module_state().deleted =
        module_state().written = 0;
    module_state().completed = module_state().undone = module_state().cancelled = false;
    module_state().refusal.clear();
    module_state().guard.clear();
    module_state().guard_breaches = 0;
    HALTED = false;
    CANCEL = rt::RunCancel{};
    FAILURES_AT_START = rt::failure_count();
    // The switches the shared routines read for every line, and the rows no run changes
    // (the services, the year's values, the payroll types), read once for the run.
    params::KeptParameters kept_parameters;
    rt::KeptTableReads kept_tables;
    KeptRows::Run kept_rows(KEPT_ROWS);
    // The lines change only through MUA's buffer during the run: on a server each of the
    // several writes of a line sends the fields it changed (fewer values to send and bind;
    // SQLite writes the whole row whatever the statement names, and gains nothing).
    rt::PutChangesOnly changes_only(MUA, rt::thread_connection().postgres());
    kept_employee.clear();
    apprentices_statement.clear();
    apprentices.reset();
    // The selected employees' rows are the run's: gone when it ends, however it ends.
    struct RunEmployees {
        Wingenmua17& w;
        ~RunEmployees() { w.forget_run_employees(); }
    } run_employees_kept{*this};
    rt::OpenedHere cat(CAT), vsy(VSY), pss(PSS), esso(ESSO), ser(SER), ppr(PPR), wdum(WDUM);

    // The calendar row: it must exist, be open and be of the period asked.
    CAT.clear();
    CAT.CNSCAT = VAR.CNSCAT;
    const bool found = CAT.get(CAT.CATLLAVE0);
    const char* refused = nullptr;
    const char* box = nullptr;
    const std::string period = VAR.ANO_A.clip() + "/" + VAR.MES_M.clip();
    std::string words;
    if (!found) {
        refused = "Calendario de autoliquidacion Periodo no encontrado ";
        box = "Calendario de autoliquidacion no encontrado  ";
        words = "No hay calendario de autoliquidación número " + std::to_string(VAR.CNSCAT) +
                ": elija uno del período " + period;
    } else if (!CAT.ESTADO.blank()) {
        refused = box = "Calendario de autoliquidacion Periodo cerrado ";
        words = "El calendario de autoliquidación del período " + period +
                " está cerrado: su planilla integrada ya no se genera";
    } else if (CAT.ANO.clip() != VAR.ANO_A.clip() || CAT.MES.clip() != VAR.MES_M.clip()) {
        refused = box = "Calendario de autoliquidacion PeriodoS diefrentes a los indicados ";
        words = "El calendario de autoliquidación elegido es de " + CAT.ANO.clip() + "/" +
                CAT.MES.clip() + ", no del período " + period + ": elija el de ese período";
    }
    if (refused) {
        module_state().problems.push_back(words);
        CAT.clear();
        VAR.ANO_A = "";
        VAR.MES_M = "";
        VAR.GIN.TIPO_PLANILLA_CAT = "";
        trace(refused);
        rt::count_failure();
        if (!WEB) rt::notice(box, "Error", rt::Icon::Hand);
        return;
    }
    VAR.GIN.TIPO_PLANILLA_CAT = CAT.TIPO_PLANILLA.str();

    // A classified run asks for its condition before anything is read.
    if (!WEB && is_one_driver(CLASIFICADO.str())) {
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        if (WINCLAAMA() != rt::kRequestCompleted) {
            GLO.QCL.free();
            GLO.FILTRADO = "";
            GLO.ORDEN = "";
            trace("Proceso Cancelado de generacion ");
            rt::notice("Proceso Cancelado de generacion ", " proceso no Continuado ",
                       rt::Icon::Asterisk);
            return;
        }
        if (GLO.FILTRADO.blank()) {
            rt::notice("No indicó la clasificación ", " Se generan sin selección ",
                       rt::Icon::Asterisk);
        }
    }

    // The legal values of the year and the self-assessment parameters.
    const bool vsy_row = first_row(VSY, "SELECT * FROM VSY");
    const bool pss_row = vsy_row && first_row(PSS, "SELECT * FROM PSS");
    if (!vsy_row || !pss_row) {
        rt::count_failure();
        module_state().problems.push_back(
            "Faltan los parámetros de la autoliquidación: configúrelos antes de generar la "
            "planilla integrada");
        tell("Parámetros de autoliquidacion no encontrados", "Error",
             "Parámetros de autoliquidacion no encontrados Error");
        return;
    }
    VSY.SAL_MIN_LEGA = rt::to_number(LEERESSO_P(VAR.ANO_A.str(), "SALARIOS"));
    if (VSY.SAL_MIN_LEGA <= 0) {
        tell("Tabla ESSO SAL_MIN_LEGA = 0  ", "Atención", "Tabla ESSO SAL_MIN_LEGA = 0  Atención");
        ESSO.clear();
        VSY.SAL_MIN_LEGA = 0;
    }
    MINIMO = VSY.SAL_MIN_LEGA;
    TOPE_MAX = PSS.TOPE_SALMAX * VSY.SAL_MIN_LEGA;
    TOPE_MAX2 = TOPE_MAX;

    // The commercial month: from the 1st to the last day, at most the 30th.
    CATF_Ini = CAT.F_INI;
    CATF_FIN = CAT.F_FIN;
    const long month = rt::to_long(VAR.MES_M.str()), year = rt::to_long(VAR.ANO_A.str());
    FINICPC = rt::make_date(month, 1, year);
    long last = O_LASTDAY(FINICPC);
    if (last > 30) last = 30;
    FFINCPC = rt::make_date(month, last, year);
    CATF_Ini = FINICPC;
    CATF_FIN = FFINCPC;

    CONCEPTO = VSY.CPTO_BAS.str();
    if (!P.Tosk_PrfConcepto.blank()) CONCEPTO = P.Tosk_PrfConcepto.clip();

    // The CREE cap is always ten minimum wages.
    if (P.Tosk_TOPE_CREE != 10) P.Tosk_TOPE_CREE = 10;
    P.Tosk_TOPE_CREE = P.Tosk_TOPE_CREE * VSY.SAL_MIN_LEGA;
    TOPE_CREE = P.Tosk_TOPE_CREE;
    TOSK_MIN_INTEG = VSY.SAL_MIN_LEGA * 13;

    // The pension-law period defaults before the affiliations are loaded, so that the
    // first run loads them as every later one does.
    if (P.Autol_PeriodoLey2381.blank() && P.Autol_AplicaLey2381.clip() == "S") {
        P.Autol_PeriodoLey2381 = "202507";
        debug(" Autol:PeriodoLey2381 " + P.Autol_PeriodoLey2381.clip());
    }
    LISTA.clear();
    QPAR.free();
    QAMA.free();
    QEMP.free();
    QMUA.free();
    CARGAR_ESE();
    QTNMH.free();
    GLO.TREG = 0;
    NRODUP = 0;

    if (!WEB) LIMPIAR_TRAZA();
    trace("Para el Proceso Tosk4:WinGenMUA_17 - Generación de la Autoliquidación Integrada " +
          rt::format_date(rt::today(), "@d6"));
    trace("        El Usuario " + GLO.USUARIO.str() + " De la Empresa " + GLO.EMPRESA.clip());
    trace(" --Version " + WEP.CNFOPCION.clip() + " SM compilado del 20/12/202");
    trace(" GLO:MES_M " + VAR.MES_M.str() + " GLO:ANO_A " + VAR.ANO_A.str() + " ULTIMO DIA " +
          std::to_string(last) + " LOC:FINICPC " + rt::format_date(FINICPC, "@d6") +
          " LOC:FFINCPC " + rt::format_date(FFINCPC, "@d6"));
    trace(" CATF_Ini " + rt::format_date(CATF_Ini, "@d6") + " CATF_FIN " +
          rt::format_date(CATF_FIN, "@d6"));
    trace(" Tosk:TOPE_CREE " + rt::num_text(TOPE_CREE) + " VSY:SAL_MIN_LEGA " +
          rt::num_text(VSY.SAL_MIN_LEGA) + " WEP:PROCESO_WEB " + WEP.PROCESO_WEB.clip());
    trace(" Tosk4:GenMUADebug " + rt::num_text(P.GenMUADebug) + " Tosk4:GenMUADebugE " +
          P.Tosk4_GenMUADebugE.clip());
    trace(" Autol:AplicaLey2381 " + P.Autol_AplicaLey2381.clip() + " Autol:TablaLey2381 " +
          P.Autol_TablaLey2381.clip() + " Autol:PeriodoLey2381 " + P.Autol_PeriodoLey2381.clip());

    TRACE_SIZE = trace_size();
    if (!WEB && !is_one_driver(CLASIFICADO.str())) {
        GLO.ORDEN = "";
        GLO.FILTRADO = "";
    }

    // The services by type, each list whole (a cut list would break the statements).
    SERPE.clear();
    SERSF.clear();
    SERRP.clear();
    TABLAFND = "";
    SQL = "SELECT * FROM SER  ORDER BY SER.SERVICIO";
    SER.send_sql(SQL);
    ERROR_SQL();
    const auto append = [](std::string& list, const std::string& literal) {
        if (!list.empty()) list += ",";
        list += literal;
    };
    while (SER.next()) {
        const std::string type = rt::upper(SER.TIPO.clip());
        if (type == "P") {
            append(SERPE, FNSQLFMT(SER.SERVICIO));
            TABLAFND = SER.TABLAFND.clip();
            TablaFndOrg = SER.TABLAFND.clip();
        } else if (type == "S") {
            append(SERSF, FNSQLFMT(SER.SERVICIO));
        } else if (type == "R") {
            append(SERRP, FNSQLFMT(SER.SERVICIO));
        }
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    trace(" LOC:SERPE " + SERPE + " LOC:SERSF " + SERSF + " LOC:SERRP " + SERRP + " LOC:TABLAFND " +
          TABLAFND.clip());

    // The parafiscal percentages; a kind without a row keeps the value it had.
    SQL = " SELECT PPR.CNSPPR FROM PPR  WHERE    PPR.TIPO_CCF =3   AND TIPO = " + FNSQLFMT("P");
    WDUM.send_sql(SQL);
    ERROR_SQL();
    while (WDUM.next()) {
        PPR.clear();
        PPR.CNSPPR = static_cast<std::int32_t>(rt::to_long(WDUM.C1.str()));
        if (PPR.get(PPR.PPRLLAVE0)) {
            porcCAJA = porcCAJAo = PPR.PORCENTAJE;
            PPR_AGRUPA_SU = PPR.AGRUPA_SU.str();
            PPR_AGRUPA_SUo = PPR.AGRUPA_SU.str();
            break;
        }
    }
    const auto percentage = [this](const char* statement, double& value, double* copy) {
        SQL = std::string(statement) + FNSQLFMT("P");
        if (!PPR.send_sql(SQL)) {
            ERROR_SQL();
            return;
        }
        if (!PPR.next()) {
            if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
            return;
        }
        value = PPR.PORCENTAJE;
        if (copy) *copy = PPR.PORCENTAJE;
    };
    percentage(" SELECT * FROM PPR  WHERE    PPR.TIPO_CCF =1   AND TIPO = ", porcSENA, &porcSENAo);
    percentage(" SELECT * FROM PPR  WHERE    PPR.TIPO_CCF =2   AND TIPO = ", porcICBF, &porcICBFo);
    percentage(" SELECT * FROM PPR  WHERE    PPR.TIPO_CCF = 4   AND TIPO = ", porcESAP, nullptr);
    percentage(" SELECT * FROM PPR  WHERE    PPR.TIPO_CCF = 5   AND TIPO = ", porcMINED, nullptr);
    trace(" Loc:porcCAJA " + rt::num_text(porcCAJA) + " Loc:porcSENA " + rt::num_text(porcSENA) +
          " Loc:porcICBF " + rt::num_text(porcICBF) + " ESAP " + rt::num_text(porcESAP) +
          " MINED " + rt::num_text(porcMINED) + " LOC:PPR_AGRUPA_SU " + PPR_AGRUPA_SU.clip());

    // The branches of the run; every one of them, for its locks, when none is marked.
    std::string every_branch;
    if (!WEB) {
        for (long i = 1; i <= LQSUC.records(); ++i) {
            LQSUC.get(i);
            if (SUCMARCADAS != 1) {
                ++NRODUP;
                every_branch +=
                    (every_branch.empty() ? "" : ",") + FNSQLFMT(LQSUC.buffer.SUCURSAL.clip());
                continue;
            }
            if (LQSUC.buffer.MARK == 0) continue;
            ++NRODUP;
            AGREGAR_LISTA();
            LQSUC.buffer.MARK = 0;
            LQSUC.put();
        }
    } else {
        SUCMARCADAS = 1;
        LISTA = WEB_BRANCHES;
        if (!rt::clip(LISTA).empty()) ++NRODUP;
        trace(" WEP:FILTRADO " + WEP.FILTRADO.clip() + " LOC:LISTA " + rt::clip(LISTA) +
              " nrodup# " + std::to_string(NRODUP));
    }
    if (NRODUP == 0) {
        rt::count_failure();
        module_state().problems.push_back(
            "No se eligió ninguna sucursal: elija las sucursales de la planilla integrada");
        tell("No se eligió ninguna sucursal ", "Atención: revise la selección",
             "No se eligió ninguna sucursal Atención: revise la selección");
        return;
    }

    // The lines of the branches' employees held as the command holds them: never two
    // generations of the same employees at once.
    data::WriterLocks locks;
    const std::string ama_classification =
        is_one_driver(CLASIFICADO.str()) && rt::instring("AMA.", rt::upper(GLO.FILTRADO.clip())) > 0
            ? GLO.FILTRADO.clip()
            : std::string();
    if (locks.take(kGenerationDriverKey,
                   generation_locks(
                       VAR.ANO_A.clip(), VAR.MES_M.clip(), VAR.CNSCAT,
                       rt::clip(LISTA).empty() ? every_branch : rt::clip(LISTA), ama_classification,
                       is_one_driver(INDRELIQUIDA.str()) ? EMPLEADORLQ.clip() : std::string())) !=
        data::WriterLocks::Outcome::Taken) {
        module_state().refusal =
            generation_refusal(VAR.ANO_A.clip(), VAR.MES_M.clip(), VAR.CNSCAT, locks);
        rt::count_failure();
        tell("PLANILLA NO GENERADA: " + module_state().refusal, "Atención",
             "PLANILLA NO GENERADA: " + module_state().refusal);
        return;
    }
    // Never from the records of a self-assessment that runs or did not end, as its command
    // holds them (held already when the command drives this window).
    data::MonthRecordsLock month_records;
    if (std::string why;
        data::hold_month_records(month_records, kGenerationDriverKey, "la planilla integrada",
                                 VAR.ANO_A.clip(), VAR.MES_M.clip(), VAR.CNSCAT, why) != 0) {
        module_state().refusal = why;
        rt::count_failure();
        tell("PLANILLA NO GENERADA: " + why, "Atención", "PLANILLA NO GENERADA: " + why);
        return;
    }
    GLO.TREG = 0;
    const std::string type = CAT.TIPO_PLANILLA.clip();
    FILMESCONT = P.Tosk4_MesContable.clip() == "S" || type == "N" || type == "A" ? 1 : 0;

    VERIFICA_AMA();
    CARGA_AMA();
    if (QAMA.records() == 0) {
        rt::count_failure();
        module_state().problems.push_back(
            "No hay registros de la autoliquidación de " + VAR.ANO_A.clip() + "/" +
            VAR.MES_M.clip() +
            " en la selección: liquide antes la autoliquidación del mes (nomina self-assessment) "
            "o revise la selección");
        const std::string text =
            "No existen registros del AMA para  " + VAR.ANO_A.str() + VAR.MES_M.str();
        tell(text, "Atención: revise la selección", text + " Atención: revise la selección");
        return;
    }
    VERIFICA_MUA();
    if (!HALTED) {
        trace(" GENERAR_");
        GENERAR_();
    }
    if (!HALTED) {
        trace(" FIN_ACTUALICE_MUA ");
        FIN_ACTUALICE_MUA();
        ACTUALIZAR_AMA();
    }
    end_transaction();
    // The lines written held to each employee's contract, as the command holds them once the
    // run ends (it says them in its own words).
    if (!WEB && !HALTED && !module_state().undone && !module_state().cancelled) CONTRACT_GUARD();

    // A run with failures says so: it never ends as a success.
    const long failures = rt::failure_count() - FAILURES_AT_START;
    module_state().completed = !HALTED && failures == 0;
    const std::string end = module_state().cancelled
                                ? std::string("Generación cancelada: se deshizo lo que escribió")
                            : module_state().completed
                                ? std::string("Proceso terminado Satisfactoriamente")
                                : "Proceso terminado con fallas (" + std::to_string(failures) + ")";
    if (WEB) {
        trace(end + " Fin de Proceso");
    } else {
        rt::notice(end, "Fin de Proceso", rt::Icon::Asterisk);
        if (rt::Control* bar = control("?AVANCE")) AVANCE = static_cast<std::int32_t>(bar->high);
    }
    VAR.DESCRIP = end;
    redisplay();
    QAMA.free();
    QEMP.free();
    QMUA.free();
    QPAR.free();

    if (WEB) return;
    // A run that traced nothing past its heading has nothing to show.
    if (trace_size() != TRACE_SIZE) {
        const std::string name = rt::trace_path();
        std::error_code ec;
        if (!std::filesystem::exists(name, ec)) return;
        VAR.SHELLEXFILENAME = name;
        O_ABRIRARCHIVO(handle(), name);
    }
    redisplay();
    close(module_state().cancelled ? rt::kRequestCancelled : rt::kRequestCompleted);
}

}  // namespace TOSK4
