// The run of the export from the window: the readiness check and its buttons, the policy
// loaded, the policy list of a multiple-policy export, the screen field, the last checks,
// the trace header and the call of the export; and the unattended run of the web host,
// which takes its choices from the window's argument and writes every problem to the trace.
#include <string>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "common/texts.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/plt.h"
#include "data/tables/plx.h"
#include "data/writer_locks.h"
#include "legal/export/expmcn.h"
#include "legal/export/window/batch_words.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace DEMLA {

WindowOutcome& window_outcome();
bool setting_switched_on(const std::string& value);

namespace {

std::string lit_window_run(std::string_view v) {
    return FNSQLFMT(std::string(v));
}

// Order of the policy list: the lower priority number first, then the code. (2, "B"), (1, "Z"),
// (2, "A") come out as Z, A, B.
bool by_policy_less(const TOSK::QpltEntry& a, const TOSK::QpltEntry& b) {
    if (a.PRIORIDAD != b.PRIORIDAD) return a.PRIORIDAD < b.PRIORIDAD;
    return a.POLITICA.clip() < b.POLITICA.clip();
}

// The policy code the unattended list is examining.
thread_local std::string t_listed_code;

}  // namespace

// Tells whether the choices are complete enough to look for an earlier export. It only reads state
// and shows no message, so it can be called after any change in the window.
bool WinPlanoMcn::ready() const {
    if (TOSK::MOD.NOMINA != 0 && GLO.QCN.records() == 0) return false;
    // An export by accounting period is bounded by year and month alone; the other ways also need
    // both ends of a range.
    if (rt::upper(rt::clip(EXPORTAR)) != "PERIODO CONTABLE" &&
        (TOSK::MOD.DESDE.blank() || TOSK::MOD.HASTA.blank()))
        return false;
    if (TOSK::MOD.ANO_A.blank() || TOSK::MOD.MES_M.blank() || TOSK::MOD.ARCHIVO.blank())
        return false;
    // A multiple-policy export isn't ready until its list has been built.
    if (multiple() && TOSK::MOD.QPLT.records() == 0) return false;
    return true;
}

void WinPlanoMcn::VERIFICA_LISTO() {
    // "Generar" shown unless an earlier export of a native kind puts "Extraer" and
    // "Consultar" in its place: a field typed and left by Tab is taken only with the next
    // press, so a button that showed once the fields are complete would stay out of reach.
    // Pressed before they are, it says what is missing.
    show("?OkButton");
    show("?Button10", false);
    show("?Button11", false);
    // With incomplete choices or kind 0 no check for an earlier export is made, and "Generar"
    // stays as set above.
    if (!ready() || NATIVA == 0) return;
    EXISTE_EXPORTACION();
    const bool earlier = EXISTEEXP != 0;
    show("?OkButton", !earlier);
    show("?Button11", earlier);
    show("?Button10", earlier);
}

// Brings the chosen policy's path, order, break and filter into the fields the export works from.
void WinPlanoMcn::CARGA_POLITICA() {
    rt::OpenedHere plt(PLT);
    PLT.clear();
    PLT.POLITICA = TOSK::MOD.ARCHIVO.clip();
    if (!PLT.get(PLT.PLTLLAVE)) {
        rt::clear_error();
        // An unknown code leaves a blank record, so the copies below empty the fields instead of
        // leaving those of the policy chosen before.
        PLT.clear();
    }
    TOSK::MOD.OUPUT = PLT.PTHDOC.clip();
    TOSK::MOD.ORDEN = PLT.ORDEN.clip();
    TOSK::MOD.RPMTO = PLT.ROMPIMIENTO.clip();
    FILTROPLT = PLT.FILTRO.clip();
    REFRESCA_VENTANA();
    if (view != nullptr) view->Display();
}

// Fills MOD.QPLT with the policies that fit the current payroll or code. At the window it builds
// the whole list and shows it for approval; unattended, it runs once for each code that
// construye_qplt gives it and adds to the same list. errorplt = 1 tells that the person must not
// go on.
void WinPlanoMcn::VER_MULTIMPLES_PLT() {
    if (debug()) {
        trace_line(" VER_MULTIMPLES_PLT TOSK:CONTEspUNO " + rt::clip(ContEspUNO) + " GLO:Archivo " +
                   TOSK::MOD.ARCHIVO.str());
    }
    // Unattended, the list must survive from one call to the next, so construye_qplt empties it
    // once before its loop.
    if (!unattended) TOSK::MOD.QPLT.free();
    errorplt = 0;
    if (!multiple()) return;
    const std::string mode = rt::upper(rt::clip(ContEspUNO));
    if (mode == "M") {
        if (TOSK::MOD.NOMINA == 1) {
            // In a payroll export the first period chosen decides the type and class for the whole
            // list.
            if (!GLO.QCN.get(1)) {
                rt::clear_error();
                errorplt = 1;
                refuse("Debe indicar la Nomina", "Proceso No Continuado", {}, true);
                return;
            }
            GLO.TIPO_NOM = GLO.QCN.buffer.TIPO_NOM.clip();
            GLO.CLASE_NOM = GLO.QCN.buffer.CLASE_NOM.clip();
            filtrar_PLT = GLO.QCN.buffer.TIPO_NOM.clip() + GLO.QCN.buffer.CLASE_NOM.clip();
        } else if (rt::upper(rt::clip(EXPORTAR)) == "NOMINA") {
            // The range start holds type and class side by side, and positions count from 1:
            // "0102" gives type "01", class "02" and the filter "0102".
            GLO.TIPO_NOM = rt::sub(TOSK::MOD.DESDE.str(), 1, 2);
            GLO.CLASE_NOM = rt::sub(TOSK::MOD.DESDE.str(), 3, 2);
            filtrar_PLT = TOSK::MOD.DESDE.clip();
        }
    } else {
        // Outside mode "M" the chosen policy code itself is what a policy's instruction has to
        // match.
        filtrar_PLT = TOSK::MOD.ARCHIVO.clip();
    }
    if (debug()) {
        trace_line(" VER_MULTIMPLES_PLT Loc:filtrar_PLT " + rt::clip(filtrar_PLT) +
                   " GLO:Archivo " + TOSK::MOD.ARCHIVO.str());
    }
    std::string sql;
    if (unattended) {
        // Only the code now being examined is read; it still has to pass the order, break and
        // instruction tests below before it is added.
        sql = "SELECT * FROM PLT  WHERE PLT.PRIMARIO = " + lit_window_run("MCN") + " AND " +
              "PLT.TIPO     = " + lit_window_run("Exportacion") + " AND " +
              "PLT.POLITICA = " + lit_window_run(rt::clip(t_listed_code)) + " " +
              "ORDER BY PLT.FILTRO,PLT.POLITICA";
    } else {
        sql = "SELECT * FROM PLT  WHERE PLT.PRIMARIO = " + lit_window_run("MCN") + " AND " +
              "PLT.TIPO = " + lit_window_run("Exportacion") + " " +
              "ORDER BY PLT.FILTRO,PLT.POLITICA";
    }
    if (debug()) {
        trace_line(" VER_MULTIMPLES_PLT FILTRADO " + sql + " WEP:PROCESO_WEB " +
                   WEP.PROCESO_WEB.str());
    }
    rt::OpenedHere plt(PLT);
    if (!PLT.send_sql(sql)) {
        rt::stop(rt::error_text() + " NOM " + rt::driver_message());
        return;
    }
    while (PLT.next()) {
        // A policy without an order or a break can't be exported; EJECUTAR refuses a single one
        // for the same reason, and here it is left out of the list.
        if (PLT.ORDEN.blank() || PLT.ROMPIMIENTO.blank()) continue;
        // INT_WORD decides which column holds the instruction: FILTRO_EXPORTACION when it is 5,
        // INSTRUCCION otherwise.
        INSTRPLT = rt::upper(
            rt::clip(PLT.INT_WORD == 5 ? PLT.FILTRO_EXPORTACION.str() : PLT.INSTRUCCION.str()));
        if (INSTRPLT.empty() && debug()) {
            trace_line(" Instruccion de filtrado no existe para PLT:POLITICA " +
                       PLT.POLITICA.clip() + " Loc:filtrar_PLT " + rt::clip(filtrar_PLT));
        }
        // The whole text must be equal, apart from case. A policy with an empty instruction
        // therefore passes only when the filter is empty too.
        if (rt::upper(rt::clip(INSTRPLT)) != rt::upper(rt::clip(filtrar_PLT))) continue;
        // q refers to the list's own buffer, so filling its fields prepares the entry that
        // add_sorted then puts in its place.
        TOSK::QpltEntry& q = TOSK::MOD.QPLT.buffer;
        q.PRIORIDAD = static_cast<std::uint8_t>(PLT.PRIORIDAD);
        q.POLITICA = PLT.POLITICA.clip();
        q.ORDEN = PLT.ORDEN.clip();
        q.ROMPIMIENTO = PLT.ROMPIMIENTO.clip();
        q.PTHDOC = PLT.PTHDOC.clip();
        TOSK::MOD.QPLT.add_sorted(by_policy_less);
        if (debug()) {
            trace_line(" ADD QPLT QPLT:POLITICA " + q.POLITICA.clip() + " RECORDS(QPLT) " +
                       std::to_string(TOSK::MOD.QPLT.records()));
        }
    }
    // The loop ends with an error state even when all rows were read; it is cleared so that later
    // calls start without it.
    rt::clear_error();
    // One code that adds nothing isn't a refusal here: CONTINUAR_por_web judges the list once all
    // codes have been through.
    if (unattended) return;
    if (TOSK::MOD.QPLT.records() == 0) {
        refuse(
            "No existen Multiples Politicas para este proceso | Debe indicar por Nomina O "
            "clasificacion por Nomina |",
            "Proceso No Continuado", {}, true);
        errorplt = 1;
        return;
    }
    TOSK::WINMULTPLT();
    // WINMULTPLT leaves its answer in the global response; closing the window in any way other
    // than "Continuar" stops the export.
    if (rt::global_response() != rt::kRequestCompleted) {
        refuse("Proceso Cancelado en Multiples Politicas", "Proceso No Continuado", {}, true);
        errorplt = 1;
    }
}

// Splits the policy codes in WEP.FILTRADO into lines and builds the list from them. It has no
// return value: an empty Argumento tells the caller that no lines came out, and an empty QPLT that
// none of the codes fitted.
void WinPlanoMcn::construye_qplt() {
    // Emptied first because the number of lines left here is later compared with the number of
    // policies accepted.
    GLO.QTX.free();
    LISTAPLT = "(" + rt::clip(WEP.FILTRADO.str()) + ")";
    if (debug()) trace_line(" construye_qplt FUNCION " + rt::clip(LISTAPLT));
    Argumento = O_BUSCAGR(rt::clip(LISTAPLT), 99);
    if (GLO.QTX.records() == 0) {
        Argumento.clear();
        return;
    }
    if (debug()) trace_line(" Records(Glo:qtx) " + std::to_string(GLO.QTX.records()));
    TOSK::MOD.QPLT.free();
    bool first = true;
    // The loop runs over its own copy, so nothing called inside it can change the lines being
    // walked.
    const std::vector<QtxEntry> lines = GLO.QTX.entries();
    for (const QtxEntry& line : lines) {
        const std::string code = rt::trim(line.TEXTO.str());
        if (code.empty()) continue;
        // The first code that isn't blank becomes the main policy, cut to 8 characters, and stays
        // so through the loop: with "A1,B2" ARCHIVO is "A1" for both calls.
        if (first) TOSK::MOD.ARCHIVO = rt::fit_at_most(code, 8);
        first = false;
        if (debug()) {
            trace_line(" IR VER_MULTIMPLES_PLT GLO:ARCHIVO " + TOSK::MOD.ARCHIVO.clip() +
                       " qtx:line " + code);
        }
        // Has to be set before the call, which takes the code for its query from here and not from
        // an argument.
        t_listed_code = code;
        VER_MULTIMPLES_PLT();
    }
    // Cleared because the variable outlives this call, and the same thread may later run another
    // export.
    t_listed_code.clear();
}

// One row is enough to know that the policy POLCAMPO uses a screen field. A failed query is
// reported and then answers "no", the same as finding none.
bool WinPlanoMcn::BUSCA_CAMPO_PANTALLA() {
    rt::OpenedHere plx(PLX);
    const std::string sql = "SELECT * FROM PLX  WHERE  PLX.POLITICA = " + lit_window_run(POLCAMPO) +
                            " AND " + " PLX.VAL_A  LIKE " + lit_window_run("%CAMPO_PANTALLA_%");
    if (!PLX.send_sql(sql)) {
        // The statement goes to the clipboard before the message appears, so that the person can
        // paste it elsewhere.
        rt::set_clipboard(sql);
        rt::stop(rt::error_text() + " plx " + rt::driver_message() + " " + sql);
        return false;
    }
    const bool found = PLX.next();
    rt::clear_error();
    return found;
}

// True means trouble: a policy uses a screen field and the person left it blank. When the setting
// isn't "S" no query is made.
bool WinPlanoMcn::VERIFICA_CAMPOS_PANTALLA() {
    if (rt::upper(rt::clip(MnjCampPantalla)) != "S") return false;
    bool uses = false;
    if (multiple()) {
        for (const TOSK::QpltEntry& q : TOSK::MOD.QPLT.entries()) {
            POLCAMPO = q.POLITICA.clip();
            // The assignment inside the condition is meant: it keeps the answer and ends the
            // search at the first policy that uses a field.
            if ((uses = BUSCA_CAMPO_PANTALLA())) break;
        }
    } else {
        POLCAMPO = TOSK::MOD.ARCHIVO.clip();
        uses = BUSCA_CAMPO_PANTALLA();
    }
    return uses && TOSK::MOD.CAMPO_PANTALLA.blank();
}

void WinPlanoMcn::LIMPIA_TRAZA() {
    rt::begin_trace_section("Demla:WinPlanoMCN", WEP.USUARIO.clip());
}

// Common path of the window and the unattended run: it checks the policy, writes the trace heading
// and hands over to VALIDA_Y_EXPORTA. Each refusal returns before the heading is written and, when
// there is a window, takes the person back to the policy field.
void WinPlanoMcn::EJECUTAR() {
    if (debug()) {
        trace_line(" INICIA EJECUTAR GLO:Archivo " + TOSK::MOD.ARCHIVO.clip() + " GLO:RPMTO " +
                   TOSK::MOD.RPMTO.clip() + " GLO:orden " + TOSK::MOD.ORDEN.clip());
    }
    if (!unattended) VERIFICA_LISTO();
    rt::OpenedHere plt(PLT);
    PLT.clear();
    PLT.POLITICA = TOSK::MOD.ARCHIVO.clip();
    // The policy is read again here because its code may have been typed or set without passing
    // through CARGA_POLITICA.
    if (!PLT.get(PLT.PLTLLAVE)) {
        rt::clear_error();
        refuse("Politica no definida ", "Revise", "Politica no definida Revise");
        if (view != nullptr) view->focus("?GLO:Archivo");
        return;
    }
    if (TOSK::MOD.RPMTO.blank()) {
        const std::string t = "Rompimiento no Definido en Politica " + PLT.POLITICA.str();
        refuse(t, "Revise", t + " Revise");
        if (view != nullptr) view->focus("?GLO:Archivo");
        return;
    }
    if (TOSK::MOD.ORDEN.blank()) {
        const std::string t = "Orden no Definido en Politica " + PLT.POLITICA.str();
        refuse(t, "Revise", t + " Revise");
        if (view != nullptr) view->focus("?GLO:Archivo");
        return;
    }
    // The filter is passed on through this shared field, so it must be set before the export
    // starts.
    GLO.FILTRADO = TOSK::MOD.FILTRO.clip();
    if (!unattended) LIMPIA_TRAZA();
    trace_always("Para la Exportacion " + PLT.POLITICA.clip() + " " + PLT.DESCRIPCION.clip() + " " +
                 trace_date(rt::today()));
    trace_always("        El Usuario " + GLO.USUARIO.str() + " De la Empresa " +
                 GLO.EMPRESA.clip());
    if (unattended) {
        VALIDA_Y_EXPORTA();
        return;
    }
    // Taken after the heading, so that the comparison below sees only what the export itself
    // added.
    const long size = rt::trace_file_size();
    VALIDA_Y_EXPORTA();
    // A run that traced nothing past its heading has nothing to show.
    if (rt::trace_file_size() != size && !rt::trace_path().empty()) {
        TOSK::O_ABRIRARCHIVO(view != nullptr ? view->handle() : 0, rt::trace_path());
    }
}

// Last checks, then the locks, the search for an earlier export and the export itself, in that
// order. The tests that need no lock come first, so a simple omission doesn't hold up other users.
void WinPlanoMcn::VALIDA_Y_EXPORTA() {
    if (TOSK::MOD.ARCHIVO.blank()) {
        refuse("Debe Indicar Nombre de la Definicion Contable", "Atención",
               "Debe Indicar Nombre de la Definicion Contable Atención");
        if (view != nullptr) view->focus("?GLO:Archivo");
        return;
    }
    if (TOSK::MOD.OUPUT.blank()) {
        refuse("Debe Indicar Nombre de Archivo ", "Atención",
               " Debe Indicar Nombre de Archivo Atención");
        if (view != nullptr) view->focus("?glo:ano_a");
        return;
    }
    // CONTINUAR_por_web empties the filter when it doesn't fit. Without this refusal the export
    // would run with no filter at all and take in more movement than was asked for.
    if (filter_too_long) {
        refuse("El filtro de la exportación tiene más de " + std::to_string(kFilterWidth) +
                   " caracteres: acorte la selección (periodos, complemento)",
               "Atención");
        return;
    }
    // Asked only at the window, where the person can go to the field and fill it in.
    if (!unattended && VERIFICA_CAMPOS_PANTALLA()) {
        refuse("Indico usar Campos de Pantalla |Y no los ha dilegeciado, por favor Diligencie",
               "!Debe de Diligenciar");
        if (view != nullptr) view->focus("?GLO:CAMPO_P_1");
        return;
    }
    // The company's export held as the command holds it: one at a time, and the check of an
    // earlier export inside it; the payroll whose posted lines it reads, for reading.
    data::WriterLocks locks;
    // Filled by take_process_locks with the reason when the locks can't be had.
    std::string why;
    std::vector<data::LockAsk> asks = export_locks(GLO.CIAUSR.clip());
    // The payroll periods are passed only for an export by payroll; otherwise an empty list goes
    // in their place. All the requests are then joined and taken in one call.
    for (data::LockAsk& ask :
         export_payroll_locks(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(),
                              TOSK::MOD.NOMINA == 1 ? GLO.QCN.entries() : std::vector<QcnEntry>{}))
        asks.push_back(std::move(ask));
    if (take_process_locks(locks, "Demla:WinPlanoMCN", asks, "EXPORTACION NO REALIZADA", why,
                           false) != data::WriterLocks::Outcome::Taken) {
        if (!unattended) rt::count_failure();
        refuse("EXPORTACION NO REALIZADA: " + why, "Atención");
        return;
    }
    // The unattended run checks as the window does: a second export of the same movement
    // would write a second batch.
    EXISTE_EXPORTACION();
    // This test must stay inside the locks: made earlier, it would let two runs both find nothing
    // and both write a batch.
    if (EXISTEEXP != 0) {
        refuse("Esta exportación ya se hizo (" + batch_detail_words(TOSK::MOD.DETALLE_LOTE.clip()) +
                   "): extráigala antes («Extraer») para exportarla de nuevo",
               "Exportación ya hecha");
        if (view != nullptr) view->focus("?glo:ano_a");
        return;
    }
    // Set before the call, so it tells that the export was started, not that it ended well.
    window_outcome().exported = true;
    EXPMCN();
    // The new batch now counts as an earlier export, so the window changes from "Generar" to
    // "Extraer" and "Consultar".
    if (!unattended) VERIFICA_LISTO();
}

// Cuts the unattended run's argument into fields by position, given as a start counted from 0 and
// a length. "2024031" at the start gives year "2024", month "03" and payroll 1. The positions are
// an agreement with whoever builds the text: moving one shifts the meaning of the rest.
void WinPlanoMcn::take_argument() {
    TOSK::MOD.ANO_A = rt::clip(in_field(0, 4));
    TOSK::MOD.MES_M = rt::clip(in_field(4, 2));
    TOSK::MOD.NOMINA = static_cast<std::uint8_t>(rt::to_number(in_field(6, 1)));
    EXPORTAR = rt::clip(in_field(19, 20));
    TOSK::MOD.DESDE = rt::clip(in_field(39, 20));
    TOSK::MOD.HASTA = rt::clip(in_field(59, 20));
    TOSK::MOD.CBANTE = rt::clip(in_field(7, 12));
    TOSK::MOD.COMPROBANTE = rt::clip(in_field(79, 20));
    TOSK::MOD.COMPROB_H = in_field(99, 20);
    TOSK::MOD.CAMPO_PANTALLA = rt::clip(in_field(244, 20));
    TOSK::MOD.VORN = static_cast<std::int32_t>(rt::to_number(in_field(285, 20)));
    MNJCAT = in_field(264, 1);
    CNSCAT = static_cast<std::int32_t>(rt::to_number(in_field(265, 20)));
}

// The unattended counterpart of filling in the window: it reads the argument, checks it, settles
// the policy or the policy list, completes the filter and calls EJECUTAR. Each problem goes
// through fail and ends the run before anything is exported.
void WinPlanoMcn::CONTINUAR_por_web() {
    // Must come first, as all the checks below read the fields it sets.
    take_argument();
    // Built whole here: the module's text takes it only when it fits.
    std::string f = rt::clip(GLO.FILTRADO.str());
    const bool trace = debug();
    if (trace) {
        trace_line(" CONTINUAR_por_web de lista_nom glo:filtro " + f + " GLO:VORN " +
                   std::to_string(TOSK::MOD.VORN) + " Loc:MnjCat " + MNJCAT + " Loc:CNSCAT " +
                   std::to_string(CNSCAT));
    }
    read_native_kind();
    if (trace) {
        trace_line(" Tosk:NativaMCH " + std::to_string(NATIVA) + " Tosk:ContEspUNO " +
                   rt::clip(ContEspUNO) + " TOSK:MnjNatComp " + rt::clip(MnjNatComp));
        trace_line(" " + std::string(60, '-'));
        trace_line(" --INICIA Demla:WinPlanoMCN POR VORN PARA ANO " + TOSK::MOD.ANO_A.str() +
                   " MES " + TOSK::MOD.MES_M.str() + " COMPROBANTE " + TOSK::MOD.COMPROBANTE.str() +
                   " EXPORTAR POR " + EXPORTAR + " glo:nomina " + std::to_string(TOSK::MOD.NOMINA) +
                   " glo:cbante " + TOSK::MOD.CBANTE.str());
    }
    auto fail = [&](const std::string& line) { refuse(line, {}, line); };
    if (TOSK::MOD.ANO_A.blank() || TOSK::MOD.MES_M.blank()) {
        fail(" ERROR , no INDICO LOS PERIODOS CONTABLES AÑO " + TOSK::MOD.ANO_A.clip() + " MES " +
             TOSK::MOD.MES_M.clip());
        return;
    }
    // The same rule as in ready(): only the accounting period does without a range.
    if (rt::upper(rt::clip(EXPORTAR)) != "PERIODO CONTABLE" &&
        (TOSK::MOD.DESDE.blank() || TOSK::MOD.HASTA.blank())) {
        fail(" ERROR, INDICO EXPORTAR POR " + EXPORTAR + " y NO INDICO DESDE " +
             TOSK::MOD.DESDE.clip() + " HASTA " + TOSK::MOD.HASTA.clip());
        return;
    }
    // Emptied so that periods from an earlier run can't enter this filter; it is tested again
    // below to decide whether a payroll condition is needed.
    FILTRONOM.clear();
    if (TOSK::MOD.NOMINA == 1) {
        if (GLO.QCN.records() == 0) {
            fail(" ERROR, INDICO POR NOMINA Y NO EXISTEN PERIODOS DE NOMINA");
            return;
        }
        lista_nom();
    }
    const std::string listed = rt::clip(WEP.FILTRADO.str());
    if (listed.empty()) {
        fail(" ERROR , no vienen Politicas");
        return;
    }
    if (!rt::clip(FILTRONOM).empty()) {
        // The payroll condition goes in front: the key columns are joined with the driver's own
        // joining operator and compared with the listed periods, and the filter that came in
        // follows after AND.
        const std::string join = GLO.DRIVERPEGAR.str();
        f = " MCN:TIPO_NOM " + join + " MCN:CLASE_NOM " + join + " MCN:ANO_N " + join +
            " MCN:MES_N " + join + " MCN:PERIODO_N IN ( " + rt::clip(FILTRONOM) + ") AND " +
            rt::clip(f);
    }
    // The comma alone decides the path: "P1,P2" builds a list, "P1" is a single policy. A comma
    // without the multiple setting also ends in a refusal, because VER_MULTIMPLES_PLT then returns
    // without adding anything and the list stays empty.
    const bool comma = listed.find(',') != std::string::npos;
    if (multiple() && !comma) {
        fail(" ERROR , indico multiples no vienen sino una Politicas" + listed);
        return;
    }
    if (comma) {
        construye_qplt();
        if (rt::clip(Argumento).empty()) {
            fail(" ERROR , indico multiples debe revisar vorn:DATA_SET " + listed);
            return;
        }
        if (TOSK::MOD.QPLT.records() == 0) {
            fail(" ERROR, NO SE PUDO CONSTRUIR LAS MULTIPLES POLITICAS");
            return;
        }
        // Fewer policies than codes is only traced and the run goes on with those accepted; a code
        // may have dropped out for lacking an order or a break or for an instruction that doesn't
        // match.
        if (TOSK::MOD.QPLT.records() != GLO.QTX.records()) {
            trace_always(" CONTINUAR_por_web ERROR, SE DEBE VERIFICAR LAS MULTIPLES POLITICAS");
        }
    } else {
        TOSK::MOD.ARCHIVO = rt::fit_at_most(listed, 8);
    }
    if (TOSK::MOD.ARCHIVO.blank()) {
        fail(" ERROR , no SE ENCONTRO LA Politica" + listed);
        return;
    }
    {
        rt::OpenedHere plt(PLT);
        PLT.clear();
        PLT.POLITICA = TOSK::MOD.ARCHIVO.clip();
        // An unknown code isn't refused here: the blank record empties the fields, and EJECUTAR
        // looks the policy up again and refuses it.
        if (!PLT.get(PLT.PLTLLAVE)) {
            rt::clear_error();
            PLT.clear();
        }
        TOSK::MOD.ORDEN = PLT.ORDEN.clip();
        TOSK::MOD.RPMTO = PLT.ROMPIMIENTO.clip();
        FILTROPLT = PLT.FILTRO.clip();
    }
    // In a multiple export FILTROPLT belongs to the first policy alone, so adding it would wrongly
    // narrow the others.
    if (!multiple() && !rt::clip(FILTROPLT).empty()) {
        f = rt::clip(f) + " AND " + rt::clip(FILTROPLT);
    }
    if (setting_switched_on(Comprobante) && TOSK::MOD.CBANTE.blank()) {
        fail(" ERROR , Indico que establece Comprobante, y este no viene ");
        return;
    }
    if (trace) {
        trace_line(" 1. glo:filtro " + f + " " + MNJCAT + " " + std::to_string(CNSCAT));
    }
    // A 1 here limits the export to one CNSCAT: with 57 the filter gains " AND MCN.CNSCAT = 57",
    // or consists of that condition alone, without the AND, when it was empty.
    if (static_cast<long>(rt::to_number(MNJCAT)) == 1) {
        if (rt::clip(f).empty()) {
            f = " MCN.CNSCAT = " + std::to_string(CNSCAT);
        } else {
            f = rt::clip(f) + " AND MCN.CNSCAT = " + std::to_string(CNSCAT);
        }
    }
    if (trace) {
        trace_line(" 2. glo:filtro " + f + " " + MNJCAT + " " + std::to_string(CNSCAT));
    }
    // The module's text holds the filter whole, or the run is refused.
    filter_too_long = rt::char_count(f) > kFilterWidth;
    // A filter that is too long is never cut, since a shortened condition could select other rows;
    // it is left empty and the flag makes VALIDA_Y_EXPORTA refuse the run.
    TOSK::MOD.FILTRO = filter_too_long ? std::string() : f;
    EJECUTAR();
}

}  // namespace DEMLA
