// The PILA posting's run: its start from the web argument, the validation of the inputs,
// the main routine with its trace header, the initial return of a correction, the driver
// with the earlier posting found, the end step, the one transaction that replaces the
// earlier posting with the new lines, the redistribution by structure and the error
// routine after every statement.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/classification.h"
#include "common/conceptvars.h"
#include "common/params.h"
#include "common/params_kept.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/statistics.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/esv.h"
#include "data/tables/mcn.h"
#include "data/tables/ppr.h"
#include "data/tables/puc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "legal/pila/context.h"
#include "legal/posting/kernel.h"
#include "legal/process_locks.h"
#include "legal/settlements/contlqe.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/numbers.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace DEMLA {
using pila::up;
namespace {

// One key serves the check of the user's right, the process name in WEP and the process locks, so
// a change here affects all three.
constexpr const char* kPilaDriverKey = "demla:WicContMUA";

PilaPosting g_last_pila_driver;
const rt::KeptPerRun kept_last_pila_driver(g_last_pila_driver);
std::string g_administrator;    // the whole code of the next run's administrator
std::string g_filter, g_order;  // the next classified run's condition and order
const rt::KeptPerRun kept_administrator(g_administrator), kept_filter(g_filter),
    kept_order(g_order);

// Cuts or pads to exactly n characters. The argument is read by position, so a field of another
// width would shift those after it; a longer value is cut without notice.
std::string fit(std::string_view v, std::size_t n) {
    std::string s(v.substr(0, std::min(v.size(), n)));
    s.resize(n, ' ');
    return s;
}

}  // namespace

// The reference is to the one shared result, which WICCONTMUA empties when the next run starts; a
// caller that needs it longer must copy it.
const PilaPosting& last_pila_posting() {
    return g_last_pila_driver;
}

// Builds the 81 characters that slice_pila_argument reads back, so both must change together. The
// voucher, for example, starts at 12 because the two years and two months before it take 4+2+4+2.
// The administrator is cut to two characters here, and a longer code travels through
// set_pila_administrator. A cnscat of zero or less is sent as blanks.
std::string pila_argument(std::string_view year_a, std::string_view month_a, std::string_view year,
                          std::string_view month, std::string_view voucher,
                          std::string_view parafiscal_voucher, std::string_view payroll_period,
                          bool rule_filter, std::string_view administrator, bool classified,
                          long cnscat) {
    const bool period = !rt::clip(payroll_period).empty();
    return fit(year_a, 4) + fit(month_a, 2) + fit(year, 4) + fit(month, 2) + fit(voucher, 20) +
           fit(parafiscal_voucher, 20) + (period ? "1" : "0") + fit(payroll_period, 2) +
           (rule_filter ? "1" : "0") + (administrator.empty() ? "0" : "1") + fit(administrator, 2) +
           (classified ? "1" : "0") + fit(cnscat > 0 ? std::to_string(cnscat) : std::string(), 20) +
           " ";
}

PilaIn slice_pila_argument(std::string_view argument) {
    std::string a(argument);
    // Bringing the text to the full length first lets a short argument read as blanks in its
    // missing fields, where substr past the end would throw.
    a.resize(81, ' ');
    auto at = [&](std::size_t from, std::size_t n) { return a.substr(from, n); };
    auto number = [&](std::size_t from, std::size_t n) {
        return static_cast<long>(rt::to_number(rt::trim(at(from, n))));
    };
    PilaIn in;
    in.ANO_A = at(0, 4);
    in.MES_M = at(4, 2);
    in.ANO = at(6, 4);
    in.MES = at(10, 2);
    in.COMPROBANTE = at(12, 20);
    in.COMPROBANTEPRF = at(32, 20);
    in.PRDNOMINA = at(52, 1);
    in.PRD = at(53, 2);
    in.FILTACBT_CCU = number(55, 1);
    in.SLCEMPSS = number(56, 1);
    in.EMP_SSC = at(57, 2);
    in.CLASIFICA = number(59, 1);
    in.CNSCAT = number(60, 20);
    in.TIPPLANILLA = at(80, 1);
    return in;
}

// Must be called before the run it is meant for. web_process uses the code only if its first two
// characters match the administrator in the argument.
void set_pila_administrator(std::string_view code) {
    g_administrator = rt::clip(code);
}

// Adds one range to the next run's condition and its column to the order. Calls accumulate: two
// ranges are joined by AND and sort in the order they were added. The column comes from the lookup
// and the bounds go in as literals, so the caller's text does not become SQL; an unknown name
// returns false and changes nothing.
bool add_pila_classification(std::string_view name, std::string_view from, std::string_view to) {
    const std::string* column = pila::classification_column(name);
    if (!column) return false;
    if (!g_filter.empty()) g_filter += " AND ";
    g_filter += *column + " >= " + FNSQLFMT(rt::clip(from)) + " AND " + *column +
                " <= " + FNSQLFMT(rt::clip(to));
    if (!g_order.empty()) g_order += ",";
    g_order += *column;
    return true;
}

void clear_pila_classification() {
    g_filter.clear();
    g_order.clear();
}

void WicContMua::every_hundred(long& rows) {
    // On a web host the test ends before the increment, so rows stays as it was. Elsewhere the
    // window is redrawn and events are let through at rows 100, 200 and so on.
    if (is_web_host() || ++rows % 100 != 0) return;
    if (rt::Window* w = rt::current_window()) w->Display();
    rt::yield_events();
}

void WicContMua::dbg(const std::string& text) const {
    if (Debug) trace_line(text);
}

void WicContMua::notice(std::string_view text, std::string_view caption) {
    // The message with its window's title after it, apart, as the summary lists it.
    const std::string line =
        std::string(text) + (caption.empty() ? std::string() : " (" + std::string(caption) + ")");
    if (out) out->notices.push_back(line);
    show_notice(text, caption, rt::Icon::Exclamation, line);
}

// Returns true for a real failure; running out of records is not one. The failure is counted in
// the run's result and in the runtime, then noted for a web host or shown on the desktop. The
// error is not cleared here, so the caller can still report it.
bool WicContMua::ERROR_SQL(const std::string& statement) {
    const bool failed =
        rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable;
    if (!failed) return false;
    if (out) out->failures++;
    rt::count_failure();
    if (is_web_host()) {
        const std::string line =
            " error " + rt::error_text() + " " + rt::driver_message() + " " + rt::clip(statement);
        trace_line(line);
        if (out) out->notices.push_back(line);
    } else {
        rt::stop(rt::error_text() + " - " + rt::driver_message() + " - " + rt::clip(statement));
        trace_line(" Error " + rt::error_text() + " - " + rt::driver_message() + " - " +
                   rt::clip(statement));
    }
    return true;
}

// The text starts with the bare value of ANO_A because the callers' own text ends with that label.
std::string WicContMua::inputs_text() const {
    return TOSK::MOD.ANO_A.clip() + " glo:mes_M " + TOSK::MOD.MES_M.clip() + " glo:ano " +
           GLO.ANO.clip() + " glo:mES " + GLO.MES.clip() + " LOC:comprobante " +
           rt::clip(COMPROBANTE) + " LOC:comprobantePRF " + rt::clip(COMPROBANTEPRF) +
           " LOC:PRDNOMINA " + PRDNOMINA + " GLO:PRD " + GLO.PRD.clip();
}

// Runs through every test without stopping at the first failure and leaves the answer in invalid
// too. It also loads what later steps use: the accounting period's data in the cpc_ fields and the
// return's record in CAT.
bool WicContMua::VALIDA() {
    invalid = false;
    if (rt::to_number(TOSK::MOD.ANO_A.str()) == 0 || rt::to_number(TOSK::MOD.MES_M.str()) == 0 ||
        rt::to_number(GLO.ANO.str()) == 0 || rt::to_number(GLO.MES.str()) == 0)
        invalid = true;
    if (rt::clip(COMPROBANTE).empty() || rt::clip(COMPROBANTEPRF).empty()) invalid = true;
    // The period is compared as text, so 01 passes while 00 and blank do not, and it is tested
    // only when PRDNOMINA is 1.
    if (PRDNOMINA == "1" && (GLO.PRD.clip().empty() || !(GLO.PRD.clip() > "00"))) invalid = true;
    {
        rt::OpenedHere cpc(CPC);
        CPC.clear();
        CPC.COMPANIA = GLO.CIAUSR.clip();
        CPC.ANO = TOSK::MOD.ANO_A.clip();
        CPC.MES = TOSK::MOD.MES_M.clip();
        if (!CPC.get(CPC.CPCLLAVE)) {
            invalid = true;
            // A period not found is blanked, so the parameters traced after the validation show
            // which input failed; the same is done below with the year and month when the return
            // is not found.
            TOSK::MOD.ANO_A = "";
            TOSK::MOD.MES_M = "";
            CPC.clear();
        }
        cpc_ano = CPC.ANO.clip();
        cpc_mes = CPC.MES.clip();
        cpc_fin = CPC.FECHAFIN;
        rt::clear_error();
    }
    CAT.clear();
    CAT.CNSCAT = TOSK::MOD.CNSCAT;
    if (!CAT.get(CAT.CATLLAVE0)) {
        invalid = true;
        GLO.ANO = "";
        GLO.MES = "";
        CAT.clear();
    }
    rt::clear_error();
    return !invalid;
}

// Turns the argument into the run's inputs, settles the administrator, the classification and the
// return, validates, and then starts MAIN. The pointer out must be set beforehand, since it is
// used here without a test. Each refusal leaves its reason in out->refusal and out->ran unset.
void WicContMua::web_process(std::string_view argument) {
    GLO.ORDEN = "";
    GLO.FILTRADO = "";
    const PilaIn in = slice_pila_argument(argument);
    TOSK::MOD.ANO_A = rt::clip(in.ANO_A);
    TOSK::MOD.MES_M = rt::clip(in.MES_M);
    GLO.ANO = rt::clip(in.ANO);
    GLO.MES = rt::clip(in.MES);
    COMPROBANTE = rt::clip(in.COMPROBANTE);
    COMPROBANTEPRF = rt::clip(in.COMPROBANTEPRF);
    PRDNOMINA = in.PRDNOMINA;
    GLO.PRD = rt::clip(in.PRD);
    TOSK::MOD.EMP_SSC = rt::clip(in.EMP_SSC);
    FILTACBT_CCU = in.FILTACBT_CCU != 0 ? 1 : 0;
    by_administrator = in.SLCEMPSS != 0;
    TOSK::MOD.SLCEMPSS = by_administrator ? 1 : 0;
    CLASIFICA = in.CLASIFICA != 0 ? 1 : 0;
    TOSK::MOD.CNSCAT = static_cast<std::int32_t>(in.CNSCAT);
    // The whole administrator code the host gave, when the argument's two characters are its.
    administrator = rt::clip(in.EMP_SSC);
    // With AB12 set and AB in the argument, the administrator becomes AB12; with CD in the
    // argument it stays CD.
    if (!g_administrator.empty() && rt::sub(g_administrator, 1, 2) == administrator)
        administrator = g_administrator;
    if (CLASIFICA) {
        // Only a classification built from ranges is taken: the host never sends SQL.
        FILTRADO = g_filter;
        ORDEN = g_order;
        // A classification asked for without ranges is refused, because an empty filter narrows
        // nothing: earlier_conditions would then cover the lines of employees the caller meant to
        // leave out.
        if (rt::clip(FILTRADO).empty()) {
            trace_line(" iNDICO CLASIFICACION PERO NO SE ENVIO LA CLASIFICACION");
            out->refusal = " iNDICO CLASIFICACION PERO NO SE ENVIO LA CLASIFICACION";
            out->failures++;
            rt::count_failure();
            return;
        }
    }
    if (TOSK::MOD.CNSCAT <= 0) {
        trace_line(" NO VIENE EL CNS DEL CAT PARAMETROS glo:ano_A " + inputs_text());
        const std::string sql = "SELECT * FROM CAT  WHERE  CAT.ESTADO = " + FNSQLFMT(" ") +
                                " AND " + " CAT.ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
                                " CAT.MES = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
                                " CAT.TIPO_PLANILLA = " + FNSQLFMT("I");
        CAT.send_sql(sql);
        if (!ERROR_SQL(sql) && CAT.next()) TOSK::MOD.CNSCAT = CAT.CNSCAT;
        rt::clear_error();
    }
    // The result is not tested here because invalid keeps it until the parameters have been
    // traced. The type below is read from the CAT record that VALIDA loaded, so it cannot be taken
    // earlier.
    VALIDA();
    TIPO_PLANILLA = CAT.TIPO_PLANILLA.clip();
    TOSK::MOD.TIPO_PLANILLA = TIPO_PLANILLA;
    trace_line(" PARAMETROS glo:ano_A " + inputs_text());
    if (invalid) {
        const std::string line = " DEBE EVISAR PARAMETROS glo:ano_A " + inputs_text();
        trace_line(line);
        out->refusal = line;
        out->failures++;
        rt::count_failure();
        return;
    }
    // Set before MAIN, which takes it back if the process locks cannot be had.
    out->ran = true;
    out->cnscat = TOSK::MOD.CNSCAT;
    CARGAR_ESE();
    MAIN();
}

// Runs the posting in order: locks, trace heading, kept reads, DRIVER, END_STEP and the
// distribution by structure. The locks and the kept reads are local objects, so they last until
// this method returns, by whichever way it does.
void WicContMua::MAIN() {
    // The return's accounting period held as the command holds it: one posting at a time.
    data::WriterLocks locks;
    if (take_process_locks(
            locks, kPilaDriverKey,
            pila_posting_locks(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(), TOSK::MOD.CNSCAT),
            "CONTABILIZACION NO REALIZADA", out->refusal) != data::WriterLocks::Outcome::Taken) {
        out->ran = false;
        return;
    }
    if (!is_web_host()) rt::begin_trace_section("demla:WicContMUA", WEP.USUARIO.clip());
    trace_line("Para el Proceso demla:WicContMUA - Contabilizacion del PILA " +
               rt::format_date(rt::today(), "@D6."));
    trace_line("        El Usuario " + GLO.USUARIO.str() + " De la Empresa " + GLO.EMPRESA.clip());
    trace_line("        Comprobante " + rt::clip(COMPROBANTE) + " loc:comprobanteprf " +
               rt::clip(COMPROBANTEPRF) + " LOC:FILTACBT_CCU " + std::to_string(FILTACBT_CCU));
    trace_line("        loc:Debug Tosk:WicContMUA " + std::to_string(Debug) +
               " loc:Debugemp Tosk:WicContMUAEMP " + rt::clip(DebugEmp));
    // Measured after the heading lines, so that these do not count as something to show at the
    // end.
    BYTESRRU = rt::trace_file_size();
    // As the payroll's posting, the run keeps what it reads again for every employee and
    // writes nothing of: the named parameters, the tables no run changes (the concepts,
    // groupings, structure codes and entities) and the concept variables.
    params::KeptParameters kept;
    rt::KeptTableReads kept_tables;
    // And the posting's rules and the accounts, read for every line of every employee, the
    // entity branches' accounts for every service and the contribution types for every
    // parafiscal entry.
    rt::KeptReadsHere kept_rules(CCU), kept_accounts(PUC), kept_branches(ESV), kept_types(PPR);
    ConceptVariablesForRun variables;
    // Each employee's reads of the month's records and postings, which the self-assessment,
    // the return and the postings have just written in bulk: planned on a server by
    // statistics of the tables as they stand.
    data::refresh_statistics(rt::thread_connection(),
                             "AMA (ANO, MES, SUCURSAL, EMPLEADO, SERVICIO), MCN (ANO, MES, "
                             "EMPLEADO, TIPO_PPR, TIPO, CODIGO_PPR, DOCTO_REF)");
    CAT_PLANILLAN();
    DRIVER();
    // DRIVER only reads and asks; the deletion and the new lines belong to WRITE_ALL, which
    // END_STEP calls. Leaving here therefore keeps the earlier posting as it was.
    if (error_mark == 1) {
        notice("Contabilización con error en los parámetros", "Proceso no realizado");
        out->failures++;
        rt::count_failure();
        return;
    }
    END_STEP();
    DISTRIBUYE_ESTRUCTURA();
    if (is_web_host()) return;
    // A run that traced nothing past its heading has nothing to show.
    if (rt::trace_file_size() != BYTESRRU && !rt::trace_path().empty()) {
        TOSK::O_ABRIRARCHIVO(0, rt::trace_path());
    }
}

void WicContMua::CAT_PLANILLAN() {
    ANOI.clear();
    MESI.clear();
    TIPOPLAI.clear();
    CNSCATI = 0;
    trace_line(" CAT_PLANILLAN Gin:tipo_planilla " + TIPO_PLANILLA);
    if (up(TIPO_PLANILLA) == "N") {
        CAT.clear();
        CAT.ANO = GLO.ANO.clip();
        CAT.MES = GLO.MES.clip();
        CAT.TIPO_PLANILLA = "I";
        if (CAT.get(CAT.CATLLAVE)) {
            ANOI = CAT.ANO.clip();
            MESI = CAT.MES.clip();
            CNSCATI = CAT.CNSCAT;
            TIPOPLAI = CAT.TIPO_PLANILLA.clip();
            trace_line(" FIN CAT_PLANILLAN LOC:ANOI " + ANOI + " LOC:MESI " + MESI +
                       " LOC:CNSCATI " + std::to_string(CNSCATI) + " LOC:TIPOPLAI " + TIPOPLAI);
        } else {
            trace_line(" No existe CAT para el periodo " + GLO.ANO.clip() + GLO.MES.clip() +
                       " del tipo Normail I Revise ");
        }
        rt::clear_error();
    }
    // The lookup above uses the same CAT buffer, so the run's own return is read again for the
    // steps that follow.
    CAT.clear();
    CAT.CNSCAT = TOSK::MOD.CNSCAT;
    if (!CAT.get(CAT.CATLLAVE0)) CAT.clear();
    rt::clear_error();
}

// PROBE keeps this text, and WRITE_ALL counts and deletes by it. A condition too few would delete
// another run's lines, and one too many would leave old lines beside the new ones, so it must
// follow any change in how the lines are filled.
std::string WicContMua::earlier_conditions() const {
    // Exactly what a run of the same inputs writes: its return, accounting period, voucher
    // entered, reference and, when narrowed, the administrator and the employees.
    std::string w = " MCN.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
                    " MCN.MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) + " AND " +
                    " MCN.O_COMPRA = " + FNSQLFMT(rt::sub(rt::clip(COMPROBANTE), 1, 16)) + " AND " +
                    " MCN.DOCTO_REF = " + FNSQLFMT("PILA") + " AND " +
                    " MCN.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip());
    if (by_administrator) w += " AND MCN.ORIGEN = " + FNSQLFMT(administrator);
    // The filter names columns of MUA, so it is applied through the return's lines of type 02 for
    // the period, such as 202403 for year 2024 and month 03, and reaches MCN by employee.
    if (!rt::clip(FILTRADO).empty())
        w += " AND  MCN.EMPLEADO IN(SELECT MUA.EMPLEADO FROM MUA  WHERE  MUA.TIPO_REG = " +
             FNSQLFMT("02") + " AND  MUA.PER_APO  = " + FNSQLFMT(GLO.ANO.clip() + GLO.MES.clip()) +
             " AND " + rt::clip(FILTRADO) + ")";
    w += " AND  MCN.CNSCAT = " + FNSQLFMT(std::to_string(TOSK::MOD.CNSCAT));
    return w;
}

// Looks for an earlier posting and stores the condition for its deletion. False means that the
// statement failed; finding nothing returns true with earlier_found false.
bool WicContMua::PROBE() {
    earlier_found = false;
    deletion_where = earlier_conditions();
    // One row at most, in the engine's own form.
    const std::string where = data::first_rows_where(1);
    const std::string sql = " SELECT " + data::first_rows_select(1) +
                            "MCN.COD_CONTABLE, MCN.DESCRIPCION FROM MCN  WHERE " +
                            (where.empty() ? "" : " " + where + " AND ") + deletion_where +
                            data::first_rows_suffix(1);
    dbg(" LimpiarMCN " + sql);
    rt::OpenedHere w(WDUM);
    WDUM.send_sql(sql);
    if (ERROR_SQL(sql)) return false;
    while (WDUM.next()) {
        earlier_found = true;
        TOSK::MOD.NMBTRB = "Borrando " + WDUM.C1.clip() + " " + WDUM.C2.clip();
    }
    rt::clear_error();
    return true;
}

// Prepares the run without writing: settles the filter, finds the earlier posting and has its
// replacement confirmed, loads QSER and works out the span of the time periods. A refusal, a
// failed probe or an empty QSER sets error_mark, which MAIN tests next.
void WicContMua::DRIVER() {
    error_mark = 0;
    // A blank or 00 payroll period takes the month's number, so month 03 gives period 03.
    if (GLO.PRD.clip().empty() || !(GLO.PRD.clip() > "00")) GLO.PRD = GLO.MES.clip();
    // On a web host the filter and order set by web_process are kept. On the desktop they are
    // emptied and built from the window; cancelling it leaves them empty and the run goes on
    // unclassified.
    if (!is_web_host()) {
        GLO.ORDEN = "";
        GLO.FILTRADO = "";
        FILTRADO.clear();
        ORDEN.clear();
        if (CLASIFICA) {
            // The classification window over the return line's columns: its ranges, each
            // bound a literal, become the condition and the order.
            O_CREARQCL("MUA");
            if (!PEKA::WINCLA()) {
                notice("Proceso Cancelado en Clasificacion", "Proceso realizado SIN CLASIFICACION");
            } else {
                for (const QclEntry& q : GLO.QCL.entries()) {
                    // A column with neither bound filled in adds no condition and no place in the
                    // order.
                    if (q.DESDE.blank() && q.HASTA.blank()) continue;
                    const std::string column = rt::clip(q.CAMPO.str());
                    if (!FILTRADO.empty()) FILTRADO += " AND ";
                    FILTRADO += column + " >= " + FNSQLFMT(q.DESDE.clip()) + " AND " + column +
                                " <= " + FNSQLFMT(q.HASTA.clip());
                    ORDEN += (ORDEN.empty() ? "" : ",") + column;
                }
            }
            GLO.QCL.free();
        }
    }
    comprobanteORG = rt::clip(COMPROBANTE);
    comprobantePrfORG = rt::clip(COMPROBANTEPRF);
    trace_line(" 1. loc:comprobanteORG " + comprobanteORG + " loc:comprobantePrfORG " +
               comprobantePrfORG + " Gin:tipo_planilla " + TIPO_PLANILLA + " LOC:COMPROBANTE " +
               rt::clip(COMPROBANTE) + " LOC:COMPROBANTEPRF " + rt::clip(COMPROBANTEPRF));
    if (!PROBE()) {
        error_mark = 1;
        return;
    }
    // Only the desktop asks. A web host has nobody to answer, so there the earlier posting is
    // replaced without a question.
    if (earlier_found && !is_web_host()) {
        const rt::Button b = rt::message("¿Borra la contabilización anterior y continúa?",
                                         "La contabilización ya existe", rt::Icon::Question,
                                         rt::Buttons::OkNo, rt::Button::Ok);
        if (b != rt::Button::Ok) {
            notice("La contabilización ya existe y no se borró", "Proceso No Realizado");
            error_mark = 1;
            return;
        }
    }
    COMPROBANTE = comprobanteORG;
    COMPROBANTEPRF = comprobantePrfORG;
    trace_line(" 2. loc:comprobanteORG " + comprobanteORG + " loc:comprobantePrfORG " +
               comprobantePrfORG);
    GLO.TREG = 0;
    // A missing minimum wage is a warning and does not set error_mark.
    if (minimum_wage() <= 0)
        notice("El año no tiene salario mínimo en los valores legales: ábralo con open-year",
               "Atención");
    CARGA_QSER();
    if (QSER.empty()) error_mark = 1;
    lines_written = 0;
    GLO.TREG = 0;
    // Opposite extremes to start from, so that the first real start date is earlier and the first
    // real end date later. If no period qualifies, the two stay at these values.
    tiempo_ini = rt::Date::from_day_number(99999999);
    tiempo_fin = rt::Date{};
    const std::string sql = "Select * from CPR  WHERE CPR.ANO = " + FNSQLFMT(GLO.ANO.clip()) +
                            " AND " + "CPR.MES = " + FNSQLFMT(GLO.MES.clip()) +
                            "ORDER BY CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO,"
                            "CPR.F_INI";
    rt::OpenedHere cpr(CPR);
    CPR.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    while (CPR.next()) {
        const std::string kind = up(CPR.TIPOPERIODO.str());
        // Periods of blank type or N count towards the span; the others are passed over.
        if (!kind.empty() && kind != "N") continue;
        // An empty start date is skipped, or it could stand as the earliest one.
        if (CPR.FCH_INI_TUR && CPR.FCH_INI_TUR < tiempo_ini) {
            tiempo_ini = CPR.FCH_INI_TUR;
            dbg(" PERIODO INICIAL DE TIEMPOS " + trace_date(tiempo_ini));
        }
        if (CPR.FCH_FIN_TUR > tiempo_fin) {
            tiempo_fin = CPR.FCH_FIN_TUR;
            dbg(" PERIODO FINAL DE TIEMPOS " + trace_date(tiempo_fin));
        }
    }
    rt::clear_error();
}

// The templates are loaded before the return's lines are gone through, because dividing an entry
// reads them from memory. Writing comes last, when the whole set of lines is in the store.
void WicContMua::END_STEP() {
    employees = 0;
    CARGAQLDNOMX_();
    RETURN_LINES();
    WRITE_ALL();
    if (lines_written == 0 && parafiscal_lines == 0 && !out->rolled_back) {
        // A return with nothing to post, and no earlier posting replaced, is said and is no
        // failure; an earlier posting deleted with nothing in its place is one. Parafiscal
        // lines are posted lines too.
        notice("Contabilización no generada: ninguna línea escrita", "Atención");
        if (out->deleted > 0) {
            out->failures++;
            rt::count_failure();
        }
    }
}

// Deletes the earlier posting, adds the stored lines, updates the employer contributions and
// commits. Each step that fails returns through undo, which gives false.
bool WicContMua::WRITE_ALL() {
    // The earlier posting, the new lines and the employer contributions written back stand
    // or fall together.
    rt::Transaction tx;
    // The error text is traced before the rollback, while it still tells the cause. The counts,
    // vouchers and entries are then emptied so that the result does not report lines that are no
    // longer there.
    auto undo = [&](const std::string& why) {
        trace_line(why + " " + rt::error_text() + " " + rt::driver_message());
        out->notices.push_back(why);
        out->failures++;
        rt::count_failure();
        tx.rollback();
        out->rolled_back = true;
        out->deleted = 0;
        out->written = 0;
        out->parafiscal = 0;
        out->current_account = 0;
        out->vouchers.clear();
        out->entries.clear();
        lines_written = 0;
        trace_line(" Proceso deshecho: la contabilizacion anterior queda como estaba");
        return false;
    };
    // Lines that could not be kept during the run are found out here, before the earlier posting
    // is touched.
    if (!lines.error().empty())
        return undo(" ERROR al guardar las lineas en el archivo temporal de la corrida: " +
                    lines.error());
    if (!tx.active()) return undo(" No se pudo iniciar la transaccion");
    if (earlier_found) {
        // Counted before the deletion and with the same condition, since afterwards there would be
        // nothing left to count. The number goes to the result and lets END_STEP tell a posting
        // replaced by nothing from one that never existed.
        const std::string count = "SELECT COUNT(*) FROM MCN  WHERE " + deletion_where;
        {
            rt::OpenedHere w(WDUM);
            WDUM.send_sql(count);
            if (ERROR_SQL(count)) return undo(" ERROR al contar la contabilizacion anterior");
            if (WDUM.next()) out->deleted = static_cast<long>(rt::to_number(WDUM.C1.str()));
        }
        // One statement: a failure stops the run before any line is written.
        const std::string sql = "DELETE FROM MCN WHERE " + deletion_where;
        dbg(" Procese_queue " + sql);
        rt::OpenedHere w(WDUM);
        WDUM.send_sql(sql);
        if (ERROR_SQL(sql)) return undo(" ERROR al borrar la contabilizacion anterior");
    }
    {
        rt::OpenedHere m(MCN);
        // On a server the lines go up to HeldRows::kTogether in one statement; the first
        // that could not be added stops them and undoes the run.
        std::string refused;
        // Called at the moment of the failure, because it reads the error code and the employee
        // and account in the MCN record, which the next line would overwrite.
        const auto add_failed = [] {
            return " ERROR ADD MCN  - " + std::to_string(rt::error_code()) + " - " +
                   MCN.EMPLEADO.clip() + " " + MCN.COD_CONTABLE.clip();
        };
        rt::HeldRows held(MCN);
        // The test of refused ends the loop when a group sent from hold reports a line that could
        // not be added.
        for (std::size_t i = 0; i < lines.size() && refused.empty(); ++i) {
            if (!lines.restore(i, MCN)) {
                // The rows still held are sent while the transaction is open, so the rollback in
                // undo takes them back with the rest.
                held.send();
                return undo(" ERROR al leer las lineas del archivo temporal de la corrida: " +
                            lines.error());
            }
            if (held.holds()) {
                held.hold(MCN.snapshot(), [&refused, &add_failed](bool ok) {
                    if (!ok) refused = add_failed();
                    return ok;
                });
            } else if (!MCN.add()) {
                return undo(add_failed());
            }
        }
        // The last group may not be full and is sent here. Its callbacks can still set refused,
        // which is why the test comes after this call.
        held.send();
        if (!refused.empty()) return undo(refused);
    }
    if (!write_employer_values()) return undo(" ERROR al grabar AMA:COTIZ_EMPR");
    if (!tx.commit()) return undo(" No se pudo confirmar la transaccion");
    // The counts are filled in after the commit, so a run that failed before it does not show
    // them.
    out->written = static_cast<long>(lines.size());
    out->parafiscal = parafiscal_lines;
    out->current_account = current_account_lines;
    return true;
}

// Writes the contributions gathered in employer_values to AMA.COTIZ_EMPR. It must run inside the
// transaction of WRITE_ALL, because a later block can fail after earlier ones have been written.
// With no values it returns true without a statement.
bool WicContMua::write_employer_values() {
    // Each row's last value, in the order the rows first came.
    std::vector<std::pair<std::int32_t, double>> values;
    std::map<std::int32_t, std::size_t> place;
    // Pairs (7, 100), (9, 50), (7, 120) become (7, 120), (9, 50). Each id must be left once: a
    // repeated id would update a single row, and the count of changed rows below would fall short.
    for (const auto& [id, value] : employer_values) {
        const auto [at, added] = place.emplace(id, values.size());
        if (added) {
            values.emplace_back(id, value);
        } else {
            values[at->second].second = value;
        }
    }
    // Up to kBlock rows a statement, the column alone: a row gone meanwhile leaves the
    // statement short of its rows, and the run is undone.
    constexpr std::size_t kBlock = 64;
    rt::OpenedHere a(AMA);
    rt::Connection& c = rt::thread_connection();
    // The blocks take 64 rows and the last what remains, so 150 rows go as 64, 64 and 22.
    for (std::size_t from = 0; from < values.size(); from += kBlock) {
        const std::size_t n = std::min(kBlock, values.size() - from);
        std::string cases, ids;
        for (std::size_t i = 0; i < n; ++i) {
            // Row i uses parameters 2i+1 for the id and 2i+2 for the value: ?1 and ?2, then ?3 and
            // ?4. The id stands in both the CASE and the IN list under the same number, so it is
            // bound once.
            const std::string id = "?" + std::to_string(2 * i + 1);
            cases += " WHEN " + id + " THEN ?" + std::to_string(2 * i + 2);
            ids += (i == 0 ? "" : ",") + id;
        }
        // The ELSE gives the value's type on a server.
        const std::string sql = "UPDATE AMA SET COTIZ_EMPR = CASE CNSAMA" + cases +
                                " ELSE COTIZ_EMPR END WHERE CNSAMA IN (" + ids + ")";
        rt::PreparedStatement* ps = c.acquire(sql);
        if (!ps) return false;
        for (std::size_t i = 0; i < n; ++i) {
            ps->st.bind_int(static_cast<int>(2 * i + 1), values[from + i].first);
            ps->st.bind_double(static_cast<int>(2 * i + 2), values[from + i].second);
        }
        c.count_statement();
        const int rc = ps->st.step();
        // The number of changed rows is read before the statement is released and other work can
        // use the connection.
        const long long changed = rc == rt::kStepDone ? c.changes() : 0;
        c.release(ps);
        if (rc != rt::kStepDone) {
            // The error is set by hand because this statement does not go through a table object;
            // undo reads it for the trace.
            rt::set_error(rt::kBadStatement, c.error_message());
            return false;
        }
        if (changed != static_cast<long long>(n)) {
            rt::set_error(rt::kRecordNotFound);
            return false;
        }
    }
    return true;
}

// Runs when the parameter is S, after the transaction of WRITE_ALL has ended, so the posting is
// already committed by then. After a rollback it is skipped, because the vouchers listed in QCBTE
// were not written.
void WicContMua::DISTRIBUYE_ESTRUCTURA() {
    const std::string on =
        LEERVSV("Tosk:DistribMcnMUA", 0, "Distribucion del Mcn de Provisiones por estructura",
                "Alfanumerica", "");
    if (up(on) != "S" || out->rolled_back) return;
    posting::distribute_written_vouchers(QCBTE, Debug);
}

// Entry point of the posting. It takes the interface lock, empties the last result, checks the
// user's right and reads the parameters before it hands over to web_process or the window. A user
// without the right gets a refusal in the result and nothing is run.
void WICCONTMUA(std::string_view argument) {
    // The module's globals are shared by the windows of the process.
    rt::UiLockHolder ui;
    g_last_pila_driver = PilaPosting{};
    WicContMua p;
    p.out = &g_last_pila_driver;
    WEP.PROCESO = kPilaDriverKey;
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kPilaDriverKey)) {
        g_last_pila_driver.refusal = "Sin derecho a demla:WicContMUA";
        rt::count_failure();
        return;
    }
    // Must come before the next step, which takes the Debug switch as it stands.
    p.LEE_PARAMETROS();
    // The shared routines' debug lines (the structure codes looked up) follow the run's switch.
    rt::SharedDebugLines shared_debug(p.Debug != 0);
    // An argument given on the desktop is run as on a web host; without one, the window asks for
    // the inputs.
    if (is_web_host() || !rt::clip(argument).empty()) {
        p.web_process(argument);
    } else {
        run_pila_window(p);
    }
    // The ranges and the administrator were meant for this run alone; left in place they would
    // narrow the next one.
    clear_pila_classification();
    g_administrator.clear();
}

}  // namespace DEMLA
