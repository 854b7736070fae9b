// The PILA export run: the calendar, the branch and the legal parameters checked, the trace
// head, the selection of the period's return lines with their health administrators, the
// earlier correction rows removed inside the run's transaction, the corrected return's
// lines of a correction planilla, and the writer of the file.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/employee_rows_ahead.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/cat.h"
#include "data/tables/ccf.h"
#include "data/tables/ctr.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/mua.h"
#include "data/tables/muar.h"
#include "data/tables/pro.h"
#include "data/tables/pss.h"
#include "data/tables/rru.h"
#include "data/tables/tcot.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/writer_locks.h"
#include "guard/declaration_breaches.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/winexpmua.h"
#include "integrated/process_locks.h"
#include "integrated/tosk4.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"

namespace TOSK4 {

namespace {

// The process whose lock a PILA file takes, as its command names it.
constexpr const char* kPilaFileProcess = "tosk4:WinexpMUA_17";

// The comma goes in only once the text holds something, so two codes give two FNSQLFMT literals
// with one comma between them. An empty list gives an empty string, which would leave the IN lists
// of CARGA_MUA without a value.
std::string quoted_codes(std::initializer_list<const char*> codes) {
    std::string out;
    for (const char* c : codes) out += (out.empty() ? "" : ",") + FNSQLFMT(c);
    return out;
}

}  // namespace

// Turns the entries of GLO.QCL into two SQL fragments, ranges joined by AND and sort columns
// joined by commas. Neither starts with its separator: CARGA_MUA puts the AND or the comma in
// front, and adds nothing when a fragment is blank. Both outputs are cleared first, so a call
// without usable entries gives two empty texts.
void pila_classification(std::string& filter, std::string& order) {
    filter.clear();
    order.clear();
    for (const QclEntry& e : GLO.QCL.entries()) {
        // An entry whose CNS is zero or negative takes no part, neither in the filter nor in the
        // order.
        if (e.CNS <= 0) continue;
        const std::string column = rt::upper(e.CAMPO.clip());
        // The employee columns still filter by their range but stay out of the order, because the
        // list CARGA_MUA starts from already sorts by MUA.EMPLEADO. Other columns go in with their
        // commas, so a composite "A,B" gives two sort keys.
        if (column != "EMP.EMPLEADO" && column != "MUA.EMPLEADO") {
            order += (order.empty() ? "" : ",") + column;
        }
        // A composite column (payroll type and class) is joined into one text first, so
        // that the literals of the range keep their commas.
        const std::string joined =
            rt::replace_all(column, ",", " " + data::concat_operator() + " ");
        // Both bounds are inclusive. For a composite "A,B" the comparison is on A and B run
        // together as one text, so DESDE and HASTA must hold the parts in that same order.
        const std::string condition = joined + " >=  " + FNSQLFMT(e.DESDE.clip()) + " AND " +
                                      joined + " <= " + FNSQLFMT(e.HASTA.clip());
        filter += (filter.empty() ? "" : " AND ") + condition;
    }
}

// Called after a statement or a read loop; it returns at once when there is no error, when the
// rows merely ran out, or when the error carries no text. On the web path it records the problem
// and comes back, so the caller goes on and must itself cope with the missing rows. FILTRADO is
// part of the message, which is why the callers put their statement there first.
void Winexpmua17::ERROR_SQL() {
    if (rt::error_code() == rt::kNoError || rt::error_code() == rt::kNoRecordAvailable) return;
    if (rt::error_text().empty()) return;
    if (WEB) {
        trace(" ERROR " + rt::error_text() + " " + rt::driver_message() + " " + rt::clip(FILTRADO));
        problem("No se pudieron leer los datos de la planilla: " + rt::driver_message());
        rt::count_failure();
    } else {
        rt::stop(rt::error_text() + " " + rt::driver_message() + " " + rt::clip(FILTRADO));
    }
}

void Winexpmua17::fail(const std::string& text, const std::string& caption,
                       const std::string& web_text) {
    tell(text, caption, web_text);
    rt::count_failure();
    // The first reason stays. PROCESAR sets a fuller sentence in `ended` before it calls this, and
    // that one is kept; BORRAR_MUAR sets none, so its web text becomes the reason.
    if (pila_outcome().ended.empty()) pila_outcome().ended = rt::clip(web_text);
}

// Ends the run's transaction, if one is open: `keep` commits, otherwise the correction rows
// deleted and added are undone. A second call finds no TX and does nothing.
void Winexpmua17::end_run(bool keep) {
    if (!TX) return;
    if (keep && TX->commit()) {
        TX.reset();
        return;
    }
    // Reached with `keep` set only when the commit failed. That is told as a failure of the run,
    // and the code below then rolls back as if `keep` had been false.
    if (keep) {
        trace(" No se pudo confirmar la exportacion " + rt::error_text() + " " +
              rt::driver_message());
        problem("No se pudieron guardar los registros de corrección de la planilla: " +
                rt::driver_message());
        rt::count_failure();
    }
    TX->rollback();
    TX.reset();
    // The rollback undid both the deletion and the new rows, so the counts return to zero and the
    // outcome reports no change that the database does not hold.
    pila_outcome().corrections_deleted = 0;
    pila_outcome().corrections_added = 0;
}

// Gives true only when the check could be read and found nothing. A check that could not be read
// refuses the file just as a breach does, because an unread contract proves nothing about the
// lines. The reason goes to the trace and to the outcome, and in a window run also to a notice.
bool Winexpmua17::contract_guard_allows() {
    std::ostringstream named;
    std::vector<contract_guard::Breach> found;
    std::string why;
    if (!contract_guard::declaration_breaches(VAR.ANO_A.clip(), VAR.MES_M.clip(), VAR.CNSCAT,
                                              {SUCURSAL_.clip()}, {}, named, found)) {
        why = contract_guard::declaration_unread();
        rt::count_failure();
        // The failure is already counted and put into words, so the pending error is dropped here
        // and a later ERROR_SQL does not report it again as its own.
        rt::clear_error();
    } else if (!found.empty()) {
        why = contract_guard::declaration_breaches_text(found) +
              "; corrija lo que lo causa y genere de nuevo la planilla integrada";
    }
    if (why.empty()) return true;
    trace("Archivo PILA no escrito: " + why);
    if (!WEB) {
        rt::notice(contract_guard::with_each_breach("Archivo PILA no escrito: " + why, found),
                   "Atención", rt::Icon::Hand);
    }
    pila_outcome().ended = why;
    return false;
}

// Runs the export in an order that matters: calendar, branch, locks, contract check, legal
// parameters and header name come before CARGA_MUA. The transaction is opened only while the lines
// load, so the early returns above that call have nothing to undo; after it, the ways out go
// through end_run or through the writer.
void Winexpmua17::PROCESAR() {
    FAILURES_AT_START = rt::failure_count();
    // The contributor types, risk classes, payroll types and funds, read again for every
    // line: the export changes none of them.
    rt::KeptReadsHere kept_types(TCOT), kept_risks(CTR), kept_payroll_types(TNM), kept_funds(CCF);
    rt::OpenedHere cat(CAT), vsy(VSY), pss(PSS), pro(PRO), mua(MUA), muar(MUAR), emp(EMP), ess(ESS);
    // The calendar chosen for the period.
    CAT.clear();
    CAT.CNSCAT = VAR.CNSCAT;
    // Copied before calendar_fails can blank VAR.ANO_A and VAR.MES_M, so the period can still be
    // named further down.
    const std::string period = VAR.ANO_A.clip() + "/" + VAR.MES_M.clip();
    // The trace's line, the window's notice, and the office's words for the outcome.
    const auto calendar_fails = [this](const std::string& trace_text, const std::string& message,
                                       const std::string& words) {
        // The refused calendar and its period are wiped, so nothing later works with them. The
        // messages are built as arguments before the call, which is why they can still quote
        // CAT.ANO, CAT.MES and VAR.CNSCAT.
        CAT.clear();
        VAR.ANO_A = "";
        VAR.MES_M = "";
        VAR.GIN.TIPO_PLANILLA_CAT = "";
        trace(trace_text);
        if (!WEB) rt::notice(message, "Error", rt::Icon::Exclamation);
        rt::count_failure();
        pila_outcome().ended = words;
    };
    if (!CAT.get(CAT.CATLLAVE0)) {
        calendar_fails("Calendario de autoliquidacion Periodo no encontrado ",
                       "Calendario de autoliquidacion no encontrado  ",
                       "no hay calendario de autoliquidación número " + std::to_string(VAR.CNSCAT) +
                           ": elija uno del periodo " + period);
        return;
    }
    // A calendar is open only while ESTADO is blank; whatever other value it holds counts as
    // closed.
    if (!CAT.ESTADO.blank()) {
        calendar_fails("Calendario de autoliquidacion Periodo cerrado ",
                       "Calendario de autoliquidacion Periodo cerrado ",
                       "el calendario de autoliquidación del periodo " + period +
                           " está cerrado: su planilla ya no se exporta");
        return;
    }
    // The number of the calendar and the period arrive separately and must agree. The comparison
    // is of texts, so month "3" does not match month "03".
    if (CAT.ANO.clip() != VAR.ANO_A.clip() || CAT.MES.clip() != VAR.MES_M.clip()) {
        calendar_fails("Calendario de autoliquidacion PeriodoS diefrentes a los indicados ",
                       "Calendario de autoliquidacion PeriodoS diefrentes a los indicados ",
                       "el calendario de autoliquidación elegido es de " + CAT.ANO.clip() + "/" +
                           CAT.MES.clip() + ", no del periodo " + period +
                           ": elija el de ese periodo");
        return;
    }
    VAR.GIN.TIPO_PLANILLA_CAT = CAT.TIPO_PLANILLA.str();
    // State left in the object by an earlier run is reset here. Without freeing QMUA its old lines
    // would be counted and written with the new ones, and old entries of QEPS would stand in for a
    // fresh lookup.
    VSY_FOUND = PSS_FOUND = BORRADO = false;
    EVENTS = 0;
    QMUA.free();
    QEPS.free();
    GLO.TREG = 0;
    // Checked before the locks because the branch is part of what they are asked for, and it later
    // limits both the selection and the deletion.
    if (SUCURSAL_.blank()) {
        pila_outcome().ended = "no se indicó la sucursal: elija la sucursal del archivo";
        fail("Sucursal no definida", "Revise", "Sucursal no definida Revise");
        return;
    }
    // The branch's file held as the command holds it, and never from the records of a
    // self-assessment that runs or did not end.
    data::WriterLocks locks;
    // Declared at method level next to `locks`, so both objects live through the selection, the
    // writer and the end of the transaction.
    data::MonthRecordsLock month_records;
    std::string why;
    // The file's own locks come first, and the month's records are asked for only once those are
    // taken. `why` stays empty only if both succeed; it is the single test for going on.
    if (locks.take(kPilaFileProcess, pila_file_locks(VAR.ANO_A.clip(), VAR.MES_M.clip(), VAR.CNSCAT,
                                                     SUCURSAL_.clip())) !=
        data::WriterLocks::Outcome::Taken) {
        why = (locks.refused_by_holder() ? "ARCHIVO PILA NO GENERADO: " : "") +
              pila_file_refusal(VAR.ANO_A.clip(), VAR.MES_M.clip(), SUCURSAL_.clip(), locks);
    } else if (data::hold_month_records(month_records, kPilaFileProcess, "el archivo PILA",
                                        VAR.ANO_A.clip(), VAR.MES_M.clip(), VAR.CNSCAT, why) != 0) {
        // The second lock was refused, so the first is given back at once instead of blocking
        // others while the notice below is on the screen.
        locks.release();
    }
    if (!why.empty()) {
        trace(why);
        if (!WEB) rt::notice(why, "Atención", rt::Icon::Hand);
        rt::count_failure();
        pila_outcome().ended = why;
        return;
    }
    // No file declares a line past its employee's contract: while one stands nothing is
    // written, each breach named and counted. Its command checks it before it sends its
    // request, in its own words.
    if (!WEB && VAR.TIP_EXP.str() == "1" && !contract_guard_allows()) return;
    // The year's legal parameters.
    FILTRADO = "SELECT * FROM VSY";
    VSY.send_sql(FILTRADO);
    ERROR_SQL();
    // Only the first row of VSY, and below of PSS, is read. Both are required: if either table
    // gives no row the run ends before a line is selected.
    VSY_FOUND = VSY.next();
    FILTRADO = "SELECT * FROM PSS";
    PSS.send_sql(FILTRADO);
    ERROR_SQL();
    PSS_FOUND = PSS.next();
    if (!VSY_FOUND || !PSS_FOUND) {
        pila_outcome().ended =
            "faltan los parámetros de la autoliquidación: configúrelos antes de escribir el "
            "archivo";
        fail("Parámetros de autoliquidacion no encontrados", "Error",
             "Parámetros de autoliquidacion no encontrados Error");
        return;
    }
    // The pension period and the health period, the month after it.
    PER_PENSION = VAR.ANO_A.clip() + VAR.MES_M.clip();
    // The month is raised as a number and carried into the year. Period 2024/12 gives month 13,
    // which becomes 1 of 2025 and so "202501"; 2024/03 gives "202404". The zero in front keeps the
    // text at six characters.
    long year = rt::to_long(VAR.ANO_A.clip()), month = rt::to_long(VAR.MES_M.clip()) + 1;
    if (month > 12) {
        month = 1;
        ++year;
    }
    PER_SALUD = std::to_string(year) + (month < 10 ? "0" : "") + std::to_string(month);
    // Only a window run builds the classification here. A web run uses GLO.FILTRADO and GLO.ORDEN
    // as they already stand, and CARGA_MUA reads both in either case.
    if (!WEB) {
        std::string filter, order;
        pila_classification(filter, order);
        GLO.FILTRADO = filter;
        GLO.ORDEN = order;
        rt::begin_trace_section("tosk4:WinexpMUA_17", WEP.USUARIO.clip());
    }
    const std::string today = rt::format_date(rt::today(), "@D6.");
    if (VAR.TIP_EXP.str() == "1") {
        trace(
            "--Para el Proceso Tosk4:WinExpMUA_SM_17 - Exportación de la Autoliquidación "
            "Integrada - Activos " +
            today);
    } else {
        trace(
            "**Para el Proceso Tosk4:WinExpMUA_SM_17 - Exportación de la Autoliquidación "
            "Integrada - Pensionados " +
            today);
    }
    trace("        **El Usuario " + GLO.USUARIO.str() + " De la Empresa " + GLO.EMPRESA.clip());
    trace("        Version " + WEP.CNFOPCION.clip() + " WEP:PROCESO_WEB " + WEP.PROCESO_WEB.clip());
    trace("        Ruta de Archivo " + VAR.ARHC.clip() + " Autol:VarEmpAdic " +
          rt::fit_fixed(VarEmpAdic.str(), 12));
    TRACE_SIZE = RRU.bytes();
    GLO.TREG = 0;
    // The header's name from the third party of the branch's tax id.
    if (rt::upper(ExpOtroNombre.clip()) == "S") {
        PRO.clear();
        PRO.IDTERCERO = NIT_ENC.clip();
        if (!PRO.get(PRO.PROLLAVE)) {
            const std::string t = "Tercero No Encontrado " + NIT_ENC.clip() +
                                  " Revise Tabla PRO , con el NIT de la sucursal";
            pila_outcome().ended = "el NIT " + NIT_ENC.clip() + " de la sucursal " +
                                   SUCURSAL_.clip() +
                                   " no es de ningún tercero, y el encabezado lleva el nombre "
                                   "del tercero (Tosk4:ExpOtroNombre): créelo o corrija el NIT";
            fail(t, "Atención", t);
            return;
        }
        EMPRESA_ENC = PRO.RAZON_SOCIAL.str();
        if (EMPRESA_ENC.blank()) {
            const std::string t = "RAZON SOCIAL DEL TERCERO No Encontrado " + NIT_ENC.clip() +
                                  " Revise Tabla PRO , con el NIT de la sucursal";
            pila_outcome().ended = "el tercero del NIT " + NIT_ENC.clip() + " de la sucursal " +
                                   SUCURSAL_.clip() +
                                   " no tiene razón social, y el encabezado la lleva: complétela";
            fail(t, "Atención", t);
            return;
        }
    }
    trace(" ********INICIA CARGA_MUA**************");
    CARGA_MUA();
    trace(" ********INICIA continua_proceso**************");
    trace(" LOC:TIPO_PLANILLA " + rt::fit_fixed(TIPO_PLANILLA.str(), 4) + " RECORDS(QMUA) " +
          std::to_string(QMUA.records()));
    // Set before the storage check, so the outcome shows that the selection was reached even if it
    // failed. The count is of the chosen calendar's lines; those PLANILLA_N adds later are not in
    // it.
    pila_outcome().selected = true;
    pila_outcome().lines_selected = QMUA.records();
    // On the web path ERROR_SQL returns to its caller, so a failed read can get this far. Stopping
    // here undoes the deletion and avoids a file made from part of the lines.
    if (rt::storage_failed()) {
        end_run(false);
        return;
    }
    if (rt::upper(TIPO_PLANILLA.clip()) == "N") {
        PLANILLA_N();
        // The queue holds the chosen return's "C" lines first and the corrected return's "A" lines
        // after them. Sorting by employee and then by TIPO_LINEA puts the "A" line of an employee
        // right before the "C" line.
        const auto by_line = [](const PilaMuaEntry& a, const PilaMuaEntry& b) {
            const int e = rt::compare_text(a.EMPLEADO.str(), b.EMPLEADO.str());
            if (e != 0) return e < 0;
            return rt::compare_text(a.TIPO_LINEA.str(), b.TIPO_LINEA.str()) < 0;
        };
        QMUA.sort(by_line);
        if (ORDAPE == 1) {
            // The name leads, and by_line settles ties. Without it, two employees of the same name
            // could have their "A" and "C" lines mixed together.
            QMUA.sort([&](const PilaMuaEntry& a, const PilaMuaEntry& b) {
                const int s = rt::compare_text(a.APELLIDO.str(), b.APELLIDO.str());
                if (s != 0) return s < 0;
                return by_line(a, b);
            });
        }
    }
    if (QMUA.records() == 0) {
        const std::string t =
            "No existen registros del MUA para  " + VAR.ANO_A.str() + VAR.MES_M.str();
        if (!WEB) rt::notice(t, "Atención: revise la selección", rt::Icon::Exclamation);
        trace(t + " Atención: revise la selección");
        rt::count_failure();
        pila_outcome().ended = "no hay líneas de la planilla integrada de " + period +
                               " para la sucursal " + SUCURSAL_.clip() +
                               " en la selección: genere la planilla integrada o revise la "
                               "selección";
        end_run(false);
    } else {
        // TIP_EXP "1" is the active contributors' file and other values give the pensioners';
        // CARGA_MUA selected the lines by the same test.
        if (VAR.TIP_EXP.str() == "1") {
            GENERA_PLANO_NW();
        } else {
            GENERA_PLANO_PE();
        }
        if (TX) end_run(false);  // a writer that did not complete keeps nothing
        if (rt::to_number(DebugTime.str()) != 0) {
            const rt::Time end = rt::clock_now();
            trace(" Procesado ess:emp_ss " + ESS.EMP_SS.str() + "  Glo:HraIni " +
                  rt::format_time(GLO.HRAINI, "@T4") + " HraFIN$ " + rt::format_time(end, "@T4") +
                  " tiempo = " +
                  rt::format_time(rt::Time::from_clock_number(end - GLO.HRAINI + 1), "@T4") +
                  " LOC:NroEmp 0");
        }
    }
    QMUA.free();
    QEPS.free();
    GLO.QCN.free();
    if (!WEB) {
        // The writer may have ended without leaving a file, so it is opened on the desktop only if
        // it exists.
        if (ABRIR) {
            rt::TextFile probe(1, rt::Clip::On);
            probe.set_name(rt::person_file(VAR.ARHC.clip()));
            if (probe.exists()) O_ABRIRARCHIVO(handle(), probe.name());
        }
        // A run that traced nothing past its heading has nothing to show.
        if (RRU.bytes() != TRACE_SIZE) {
            VAR.SHELLEXFILENAME = RRU.name();
            O_ABRIRARCHIVO(handle(), RRU.name());
        }
    }
    GLO.TREG = 100;
    VAR.DESCRIP = "Proceso Terminado !";
    if (!WEB && shown()) Display();
}

// Builds the statements piece by piece in members that later methods read: FILTRADO holds the FROM
// and WHERE of the lines, FILTRADO1 the deletion of correction rows, FILTRADO2 the column list and
// FILTRADON2 the corrected return's selection. Later pieces copy earlier ones as they stand at
// that moment, so moving a condition up or down changes which statements it reaches.
void Winexpmua17::CARGA_MUA() {
    EMP_ROWS.clear();
    FILTRADON.clear();
    FILTRADON2.clear();
    BORRADO = false;
    debug(" CARGA_MUA LOC:ORDAPE " + std::to_string(ORDAPE) + " Tosk4:BDDestino " +
          BDDestino.str());
    ORDEN_LISTA =
        ORDAPE == 1 ? "APELLIDONOMBRE,MUA.EMPLEADO,MUA.CAMPO1" : "MUA.EMPLEADO,MUA.CAMPO1";
    // CNSMUA must stay the first column, since CARGAR_LINEAS takes the line's id from there. The
    // alias APELLIDONOMBRE is the one ORDEN_LISTA sorts by when ORDAPE is 1.
    FILTRADO2 = " SELECT MUA.CNSMUA, EMP.APELLIDO " + GLO.DRIVERPEGAR.clip() +
                " EMP.NOMBRE AS APELLIDONOMBRE ";
    const std::string period = " MUA.PER_APO = " + FNSQLFMT(VAR.ANO_A.clip() + VAR.MES_M.clip()) +
                               " AND " + " MUA.TIPO_REG = " + FNSQLFMT("02") + " AND " +
                               " MUA.SUCURSAL = " + FNSQLFMT(SUCURSAL_);
    // The join drops a line whose employee is not in the employee table, so such a line is neither
    // loaded nor counted.
    FILTRADO = " FROM MUA," + EMP_TABLE + "  WHERE  MUA.EMPLEADO = EMP.EMPLEADO AND " + period;
    FILTRADO1 = " FROM MUAR WHERE  MUAR.ANO_CAT = " + FNSQLFMT(VAR.ANO_A.clip()) + " AND " +
                " MUAR.MES_CAT = " + FNSQLFMT(VAR.MES_M.clip()) + " AND " +
                " MUAR.TIPO_REG = " + FNSQLFMT("02") + " AND " +
                " MUAR.SUCURSAL = " + FNSQLFMT(SUCURSAL_);
    // The employees of another database: only a name the data layer can attach.
    if (!BDDestino.blank()) {
        const auto table = data::table_in_database(BDDestino.clip(), "EMP");
        if (table && data::attach_database(rt::thread_connection(), BDDestino.clip())) {
            FILTRADO =
                " FROM MUA, " + *table + " " + " WHERE  MUA.EMPLEADO = EMP.EMPLEADO AND " + period;
        } else {
            // FILTRADO keeps the FROM built above, so the run goes on with this database's
            // employees, and the counted failure makes the substitution visible.
            trace(" Tosk4:BDDestino no es una base de datos disponible; se usa la tabla EMP");
            rt::count_failure();
        }
    }
    FILTRADO += std::string(" AND ") +
                " MUA.PENSIONADO = " + FNSQLFMT(VAR.TIP_EXP.str() == "1" ? "0" : "1");
    if (!Cod_DP_DI.blank() && rt::upper(Mnj_Contrat.clip()) == "S") {
        FILTRADO += std::string(" AND ") + " MUA.DPTO <> " + FNSQLFMT(Cod_DP_DI.str());
    }
    debug(" LOC:TIPO_PLANILLA " + TIPO_PLANILLA.str() + " FILTRADO " + rt::clip(FILTRADO));
    const std::string type = rt::upper(TIPO_PLANILLA.clip());
    const std::string in_types =
        " MUA.TIPO_COTIZANTE IN (SELECT TIPO_COTIZANTE FROM TCOT WHERE COD_TIPO IN (";
    // Types Y, K and B each take their own contributor codes, and the last branch shuts those
    // codes out of the other planillas: code 23 goes into a K file and not into an N one. The
    // pensioners' file differs in that its last branch leaves 3 and 03 in.
    if (type == "Y") {
        FILTRADO += " AND " + in_types + quoted_codes({"3", "03", "59"}) + "))";
    } else if (type == "K") {
        FILTRADO += " AND " + in_types + quoted_codes({"23"}) + "))";
    } else if (type == "B") {
        FILTRADO += " AND " + in_types + quoted_codes({"55", "56"}) + "))";
    } else {
        FILTRADO += std::string(" AND ") +
                    " MUA.TIPO_COTIZANTE IN (SELECT TIPO_COTIZANTE FROM TCOT " +
                    " WHERE COD_TIPO NOT IN (" +
                    (VAR.TIP_EXP.str() == "1" ? quoted_codes({"3", "03", "59", "23", "55", "56"})
                                              : quoted_codes({"59", "23", "55", "56"})) +
                    "))";
    }
    debug(" DESPUES LOC:TIPO_PLANILLA " + TIPO_PLANILLA.str() + " FILTRADO " + rt::clip(FILTRADO));
    // Added before the deletion and the corrected selection are put together below, so the
    // operator's ranges limit those as well as the lines of the file.
    if (!GLO.FILTRADO.blank()) FILTRADO += " AND " + GLO.FILTRADO.clip();
    if (!GLO.ORDEN.blank()) ORDEN_LISTA += "," + GLO.ORDEN.clip();
    FILTRADON2 = rt::clip(FILTRADO);
    // Correction rows go only for employees who have a line in this selection, and only in the
    // chosen calendar. Rows of employees outside the filter stay untouched.
    FILTRADO1 = "DELETE " + rt::clip(FILTRADO1) + " AND EMPLEADO IN (SELECT MUA.EMPLEADO " +
                rt::clip(FILTRADO) + ") AND CNSCAT = " + FNSQLFMT(std::to_string(VAR.CNSCAT));
    trace(" **FILTRADO   " + rt::clip(FILTRADO));
    trace(" **FILTRADO1   " + rt::clip(FILTRADO1));
    trace(" **FILTRADO2  " + rt::clip(FILTRADO2));
    trace(" **FILTRADON2 " + rt::clip(FILTRADON2));
    if (type == "N") {
        FILTRADON =
            rt::clip(FILTRADO1) + " AND CNSCAT IN (" + FNSQLFMT(std::to_string(CNSCATI)) + ")";
        // For a correction the lines come from calendar CNSCATI, but only for employees who also
        // have a line in the chosen one. With calendar 12 correcting 10, an employee present in
        // both gets the line of 10 loaded; one present only in 10 does not.
        FILTRADON2 = rt::clip(FILTRADO2) + " " + rt::clip(FILTRADO) + " AND CNSCAT IN (" +
                     FNSQLFMT(std::to_string(CNSCATI)) + ")" +
                     " AND MUA.EMPLEADO IN (SELECT MUA.EMPLEADO " + rt::clip(FILTRADO) +
                     " AND CNSCAT = " + FNSQLFMT(std::to_string(VAR.CNSCAT)) + ")";
    }
    // Only now does FILTRADO become a whole statement. The pieces above needed it as a bare FROM
    // and WHERE, so this has to stay last.
    FILTRADO = rt::clip(FILTRADO2) + " " + rt::clip(FILTRADO) +
               " AND CNSCAT = " + FNSQLFMT(std::to_string(VAR.CNSCAT)) + "ORDER BY " +
               rt::clip(ORDEN_LISTA);
    trace(" **FILTRADO  MUA  " + rt::clip(FILTRADO));
    trace(" **FILTRADON MUAR  " + rt::clip(FILTRADON));
    trace(" **FILTRADO1 MUAR  " + rt::clip(FILTRADO1));
    trace(" **FILTRADO2 MUA  " + rt::clip(FILTRADO2));
    CARGAR_LINEAS(false);
}

// Loads the lines selected by the statement in FILTRADO into QMUA in three steps: the ids in
// order, the packed lines by id, then the employees with one queue entry per line. With
// `corrected` the entries are marked "A", and neither the deletion nor the health administrator
// lookup takes place.
void Winexpmua17::CARGAR_LINEAS(bool corrected) {
    std::vector<std::int32_t> ids;
    if (!MUA.send_sql(FILTRADO)) {
        ERROR_SQL();
        return;
    }
    // The first column of each row is the line's id; the lines are then read by their ids,
    // a few hundred in one statement, and taken in the order of the selection.
    while (MUA.next()) ids.push_back(MUA.CNSMUA);
    // The loop ends in the same way when the rows run out and when a read fails; the error code
    // tells the two apart.
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    std::unordered_map<std::int32_t, std::string> lines;  // packed
    // Keeps the IN list of one statement bounded: 1200 ids are read in three statements of 500,
    // 500 and 200.
    constexpr std::size_t kChunk = 500;
    for (std::size_t from = 0; from < ids.size(); from += kChunk) {
        std::string in;
        for (std::size_t i = from; i < std::min(ids.size(), from + kChunk); ++i) {
            in += (in.empty() ? "" : ",") + std::to_string(ids[i]);
        }
        if (!MUA.send_sql("SELECT * FROM MUA WHERE CNSMUA IN (" + in + ")")) {
            ERROR_SQL();
            // The ids of a failed block are missing from `lines`, and both loops below skip an id
            // that has no line there.
            continue;
        }
        while (MUA.next()) lines.emplace(MUA.CNSMUA, mua_rows.pack(MUA));
        if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    }
    // The employees not read yet, a block of the lines' at a time.
    std::vector<std::string> employees;
    std::set<std::string> listed;
    for (const std::int32_t id : ids) {
        const auto line = lines.find(id);
        if (line == lines.end()) continue;
        mua_rows.unpack(line->second, MUA);
        const std::string employee = rt::upper(MUA.EMPLEADO.clip());
        // The set keeps an employee with several lines from being listed twice, while the vector
        // keeps the order of first appearance. Employees already in EMP_ROWS, such as those of the
        // first load during a correction, are not read again.
        if (!EMP_ROWS.count(employee) && listed.insert(employee).second)
            employees.push_back(employee);
    }
    employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}}, employees);
    std::size_t next_employee = 0;
    for (const std::int32_t id : ids) {
        const auto line = lines.find(id);
        if (line == lines.end()) continue;
        mua_rows.unpack(line->second, MUA);
        // The deletion runs once, just before the first line is queued, so a selection without
        // lines deletes nothing. If no transaction could be opened the loading stops here.
        if (!corrected && !BORRADO) {
            BORRAR_MUAR();
            BORRADO = true;
            if (!TX) return;
        }
        event_pass();
        VAR.DESCRIP =
            std::string(corrected ? "Cargando MUAR del empleado " : "Cargando MUA del empleado ") +
            MUA.EMPLEADO.str();
        // The employee, read once for all the lines of the run.
        EMP.clear();
        const std::string employee = rt::upper(MUA.EMPLEADO.clip());
        const auto known_row = EMP_ROWS.find(employee);
        if (known_row != EMP_ROWS.end()) {
            if (known_row->second) emp_rows.unpack(*known_row->second, EMP);
        } else {
            // The counter must follow the order of `employees`. It does because this branch is
            // reached at an employee's first appearance, under the same EMP_ROWS test that filled
            // the list.
            ahead.before(next_employee++);
            EMP.EMPLEADO = employee;
            if (EMP.get(EMP.EMPLLAVE)) {
                EMP_ROWS.emplace(employee, emp_rows.pack(EMP));
            } else {
                EMP.clear();
                // A missing employee is remembered too, so the next line does not search again.
                // The line is still queued, with an empty APELLIDO.
                EMP_ROWS.emplace(employee, std::nullopt);
            }
        }
        QMUA.buffer = PilaMuaEntry{};
        // The packed text is moved out of the map, so line->second must not be unpacked after
        // this; the fields needed below come from MUA, filled above.
        QMUA.buffer.MUA = std::move(line->second);
        QMUA.buffer.EMPLEADO = MUA.EMPLEADO.clip();
        QMUA.buffer.APELLIDO = EMP.APELLIDO.clip() + EMP.NOMBRE.clip();
        QMUA.buffer.TIPO_LINEA = corrected ? "A" : "C";
        QMUA.add();
        if (corrected) {
            trace(" AGREGANDO MUA TIPO_LINEA A EMPLEADO " + QMUA.buffer.EMPLEADO.str());
            continue;
        }
        const std::string code = MUA.COD_EPS_ACTUAL.clip();
        // One entry in QEPS serves all the lines with the same code, so ESS is read once per
        // administrator and not once per line.
        const bool known = QEPS.get_first(
            [&](const PilaEpsEntry& e) { return rt::equal_text(e.COD_EPS_ACTUAL.str(), code); });
        if (!known) BUSCAR_EPS();
    }
}

// Adds the entry even when ESS has no row for the code, with IDEN_ADM and DV left blank. The gap
// is traced once and later lines with that code do not repeat the search.
void Winexpmua17::BUSCAR_EPS() {
    QEPS.buffer = PilaEpsEntry{};
    QEPS.buffer.COD_EPS_ACTUAL = MUA.COD_EPS_ACTUAL.clip();
    // FILTRADO is borrowed so that ERROR_SQL can show the statement that failed, and it is put
    // back before returning.
    const std::string kept = FILTRADO;
    FILTRADO = " SELECT * FROM ESS  WHERE  ESS.CODIGO = " + FNSQLFMT(MUA.COD_EPS_ACTUAL);
    ESS.send_sql(FILTRADO);
    ERROR_SQL();
    if (ESS.next()) {
        QEPS.buffer.IDEN_ADM = ESS.IDEN_ADM.str();
        QEPS.buffer.DV = ESS.DV.str();
    } else {
        trace(" No se encontro ESS , para este filtro " + rt::clip(FILTRADO) +
              " MUA:COD_EPS_ACTUAL " + MUA.COD_EPS_ACTUAL.str());
    }
    FILTRADO = kept;
    QEPS.add_sorted([](const PilaEpsEntry& a, const PilaEpsEntry& b) {
        return rt::compare_text(a.COD_EPS_ACTUAL.str(), b.COD_EPS_ACTUAL.str()) < 0;
    });
}

void Winexpmua17::BORRAR_MUAR() {
    trace(" BORRAR_MUAR FILTRADO " + rt::clip(FILTRADO1));
    // The deletion waits for the file: undone unless the file is complete.
    TX.emplace();
    // TX is emptied when the transaction did not start, because CARGAR_LINEAS and end_run take a
    // filled TX as an open one.
    if (!TX->active()) {
        TX.reset();
        fail("No se pudo iniciar la transaccion de la exportacion " + rt::error_text(), "Error",
             " No se pudo iniciar la transaccion de la exportacion " + rt::error_text() + " " +
                 rt::driver_message());
        return;
    }
    const std::string kept = FILTRADO;
    FILTRADO = FILTRADO1;
    if (!MUAR.send_sql(FILTRADO1)) {
        ERROR_SQL();
    } else {
        // The count belongs to the statement just sent, so it is taken before another one runs. It
        // is provisional: end_run sets it back to zero if the transaction is undone.
        pila_outcome().corrections_deleted = static_cast<long>(rt::thread_connection().changes());
    }
    FILTRADO = kept;
}

// Must follow CARGA_MUA, which leaves the statement in FILTRADON2 and the "C" lines in the queue
// this adds to. The statement has no ORDER BY, so PROCESAR sorts the queue afterwards.
void Winexpmua17::PLANILLA_N() {
    trace(" PLANILLA_N RECORDS(QMUA) " + std::to_string(QMUA.records()) + " FILTRADON2 " +
          rt::clip(FILTRADON2));
    FILTRADO = FILTRADON2;
    CARGAR_LINEAS(true);
    trace(" DESPUES DE CARGAR INICIALES RECORDS(QMUA) " + std::to_string(QMUA.records()));
}

}  // namespace TOSK4
