// "Controles de Contabilización": the vouchers of an accounting period with their debit and
// credit sums, difference and observation, under a payroll restriction; from a voucher the
// control by concept, the lines in error, the movement browse and the deletion of its
// posting; the concepts without accounts; the export of the list.
#include <string>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cbt.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/cps.h"
#include "data/tables/cpt.h"
#include "data/tables/mcn.h"
#include "data/tables/nom.h"
#include "data/tables/puc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "legal/classification/classification.h"
#include "legal/review/controls.h"
#include "legal/review/window_parts.h"
#include "legal/review/windows.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/period_words.h"
#include "runtime/run_objects.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

// The window base, the frame and the export are all given this one key, so a change here changes
// what the three of them identify the window by.
constexpr const char* kControlsWindowKey = "Tosk:WinMCNctl";
constexpr const char* kCaption = "Controles de Contabilización";

// The columns of the voucher list, as the list shows them and the export heads them.
const std::vector<weplo::ExportHeading> kVoucherColumns = {
    {"Comprobante", "@s20", 80}, {"Descripcion", "@s20", 80},   {"Debitos", "@n-18.2", 72},
    {"Creditos", "@n-18.2", 72}, {"Diferencia", "@n-12.2", 48}, {"Observacion", "@s20", 80}};

// One controls window per run: the control queues and globals are the run's.
bool g_controls_open = false;
const rt::KeptPerRun kept_open(g_controls_open);

// The window keeps little of its own. Its entries are bound to the run's globals, search() fills
// the global queue MOD.QCBT, the list draws straight from that queue, and the actions on a voucher
// work on the entry that select_voucher() loads into the queue's buffer. The handlers of the
// accounting year, the mode and the payroll drop the found rows through empty_list(), and a new
// search has to bring them back.
struct WinMcnCtl : rt::Window {
    weplo::Frame frame;
    // As members these are constructed before the constructor's body runs and destroyed with the
    // window, so they last as long as the handlers that read CPC, NOM and CPR.
    rt::OpenedHere cbt{CBT}, ccu{CCU}, mcn{MCN}, wdum{WDUM}, cpc{CPC}, cps{CPS}, cpt{CPT}, puc{PUC},
        nom{NOM}, cpr{CPR};
    // Holds the letter of the choice made in ?LOC:PORNOM. mode_change() turns it into visible
    // fields, restriction() into the condition of the statements, and the child windows receive it
    // as their argument.
    rt::CString<2> PORNOM;
    // SOLODESC is a lasting setting that search() and concept_control() consult. The other four
    // work as push buttons: TakeAccepted() acts when one becomes nonzero and sets it back to 0 at
    // once, so the same box can be ticked again.
    std::uint8_t SOLODESC = 0, LOC_MCN = 0, VERICPT = 0, CTAERR = 0, CPTSINCCU = 0;

    // Controls are known by name from here on. Init(), visibility(), mode_change() and
    // TakeAccepted() repeat these strings, so a control renamed here must be renamed there too, or
    // its handler no longer matches.
    WinMcnCtl() : rt::Window(kControlsWindowKey, kCaption) {
        using K = rt::ControlKind;
        add(K::Prompt, "?Prompt:PeriodoContable", "Periodo Contable:");
        add(K::Entry, "?glo:ano_a").var = rt::bind_var(MOD.ANO_A);
        add(K::Entry, "?glo:mes_m").var = rt::bind_var(MOD.MES_M);
        add(K::Button, "?CallLookup:3", "...");
        add(K::Prompt, "?Prompt:Clasificado", "Clasificado:");
        auto& mode = add(K::DropList, "?LOC:PORNOM");
        mode.var = rt::bind_var(PORNOM);
        // Each pair is the text shown and the letter stored: choosing "Nomina Periodo" puts "P"
        // into PORNOM, and that letter is what mode_change() tests.
        mode.choices = {
            {"No", "N"}, {"Nomina", "S"}, {"Nomina Periodo", "P"}, {"Clasificado", "C"}};
        add(K::Prompt, "?Prompt:Nomina", "Nómina:");
        add(K::Entry, "?GLO:TIPO_NOM").var = rt::bind_var(GLO.TIPO_NOM);
        add(K::Entry, "?GLO:CLASE_NOM").var = rt::bind_var(GLO.CLASE_NOM);
        add(K::Button, "?CallLookup", "...");
        add(K::Display, "?GLO:FILTRADO").var = rt::bind_var(GLO.FILTRADO);
        add(K::Prompt, "?Prompt:Periodo", "Periodo:");
        add(K::Entry, "?GLO:ANO").var = rt::bind_var(GLO.ANO);
        add(K::Entry, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(K::Entry, "?GLO:PRD").var = rt::bind_var(GLO.PRD);
        add(K::Button, "?CallLookup:2", "...");
        review::add_button_check(*this, "?LOC:SOLODESC", "Solo Descuadrados ?", SOLODESC);
        add(K::Button, "?Button7", "Iniciar");
        // The bar follows GLO.TREG on a scale that ends at 1000. The handlers that report progress
        // put TREG back to 0 when they finish.
        auto& bar = add(K::Progress, "?GLO:TREG");
        bar.var = rt::bind_var(GLO.TREG);
        bar.high = 1000;
        add(K::Display, "?GLO:NMBTRB").var = rt::bind_var(MOD.NMBTRB);
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Comprobantes", "Comprobantes").parent = "?Sheet1";
        // The list's headings as written; its export keeps its file's own.
        review::add_list(*this, "?List:QCBT", "?Tab:Comprobantes", kVoucherColumns).list.columns = {
            "Comprobante", "Descripción", "Débitos", "Créditos", "Diferencia", "Observación"};
        // The list holds no copy of the rows: count, row and fetch read the global queue at the
        // moment they are called. Any code that changes MOD.QCBT therefore changes what the list
        // shows.
        control("?List:QCBT")->list.count = [] {
            return static_cast<std::size_t>(MOD.QCBT.records());
        };
        control("?List:QCBT")->list.row = [](std::size_t i) {
            const QcbtEntry& e = MOD.QCBT.entry(static_cast<long>(i));
            return std::vector<std::string>{e.COMPROBANTE.clip(),
                                            e.DESCRIPCION.clip(),
                                            rt::trim(rt::format_number(e.DB, "@N$-18.2")),
                                            rt::trim(rt::format_number(e.CR, "@N$-18.2")),
                                            rt::trim(rt::format_number(e.DIF, "@N$-15.2")),
                                            e.OBS.clip()};
        };
        // Loads the row into MOD.QCBT.buffer, the same buffer from which the concept control and
        // the deletion take their voucher.
        control("?List:QCBT")->list.fetch = [](std::size_t i) {
            MOD.QCBT.get(static_cast<long>(i));
        };
        review::add_button_check(*this, "?LOC:MCN", "Movimiento Contable ?", LOC_MCN);
        review::add_button_check(*this, "?LOC:VERICPT", "Contabilización por Conceptos ?", VERICPT);
        review::add_button_check(*this, "?LOC:CTAERR", "Ver Cuentas Erradas ?", CTAERR);
        review::add_button_check(*this, "?LOC:CPTSINCCU", "Conceptos sin Contabilización ?",
                                 CPTSINCCU);
        add(K::Button, "?EvoExportar", "E&xportar");
        add(K::Button, "?Button5", "Borrar Contabilización");
        add(K::Button, "?Cancel", "Salir");
    }

    // Built anew at each call, not saved by search(), so the search, the concept control and the
    // deletion each work with the mode as it stands when they run.
    review::Restriction restriction() const { return review::restriction_in_force(PORNOM.str()); }

    bool Init() override {
        if (!frame.open(*this, "TOSK", kControlsWindowKey,
                        {"?glo:ano_a", "?glo:mes_m", "?CallLookup:3", "?GLO:TIPO_NOM",
                         "?GLO:CLASE_NOM", "?CallLookup", "?GLO:ANO", "?GLO:MES", "?GLO:PRD",
                         "?CallLookup:2", "?Button7", "?EvoExportar", "?Button5", "?Cancel"}))
            return false;
        // The queues and filter texts belong to the run and can still hold what an earlier opening
        // left, so they are emptied before anything is shown. When the frame does not open, Init()
        // has already returned and they stay untouched.
        GLO.QCL.free();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        MOD.QCBT.free();
        // A window that opens shows no status of an earlier search.
        MOD.NMBTRB = "";
        // Must come before mode_change(), which reads it. With "N" the payroll and period fields
        // start hidden and the classification window is not opened; the same call also hides the
        // list, which is empty.
        PORNOM = "N";
        mode_change();
        return true;
    }

    // The tab with its list, the four check boxes and the delete button show only over
    // a list with rows.
    void visibility() {
        // Reads the record count as it is now, so it has to be called after the queue was filled
        // or freed. A search whose rows were all filtered out by SOLODESC hides these controls
        // just like one that found nothing.
        const bool empty = MOD.QCBT.records() == 0;
        for (const char* name : {"?Tab:Comprobantes", "?List:QCBT", "?LOC:MCN", "?LOC:VERICPT",
                                 "?LOC:CTAERR", "?LOC:CPTSINCCU", "?Button5"}) {
            hide(name, empty);
        }
    }

    // Freeing the rows when a criterion changes keeps a voucher found under the old criterion from
    // being opened or deleted under the new one.
    void empty_list() {
        MOD.QCBT.free();
        MOD.LQCBT.free();
        visibility();
    }

    // Drops everything that belonged to the former mode first, then shows the fields of the new
    // one. "S" shows the payroll type and class; "P" shows these and the payroll period as well;
    // "N" and "C" hide both groups.
    void mode_change() {
        MOD.QCBT.buffer.COMPROBANTE = "";
        MOD.COMPROBANTE = "";
        GLO.QCL.free();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        empty_list();
        const std::string mode = rt::upper(PORNOM.clip());
        const bool type_group = mode == "S" || mode == "P";
        const bool period_group = mode == "P";
        for (const char* name :
             {"?Prompt:Nomina", "?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?CallLookup"}) {
            hide(name, !type_group);
        }
        for (const char* name :
             {"?Prompt:Periodo", "?GLO:ANO", "?GLO:MES", "?GLO:PRD", "?CallLookup:2"}) {
            hide(name, !period_group);
        }
        if (mode == "C") {
            // Preset to cancelled so that a classification window that closes without giving an
            // answer counts as cancelled. The three clears after it then discard whatever the
            // window had put into the filter.
            rt::global_response() = rt::kRequestCancelled;
            WINCLAMCNCTL();
            if (rt::global_response() != rt::kRequestCompleted) {
                GLO.QCL.free();
                GLO.FILTRADO = "";
                GLO.ORDEN = "";
            }
        }
    }

    // The vouchers of the accounting period under the restriction, each with its sums.
    void search() {
        // Freed before the criteria are tested, so a search that is refused leaves an empty list
        // and not the rows of the previous one.
        MOD.QCBT.free();
        MOD.LQCBT.free();
        const review::Restriction r = restriction();
        if (MOD.ANO_A.blank() || MOD.MES_M.blank() || !review::restriction_complete(r)) {
            visibility();
            // No message box, but the window's status line says what the search waits for.
            MOD.NMBTRB = "Indique el periodo contable y la nómina de la búsqueda";
            return;
        }
        review::status("Inicia Busqueda de Comprobantes ");
        // Passes false and so gets every voucher; the filter for unbalanced ones is applied below,
        // on the way from LQCBT to QCBT. With 5 vouchers found, 2 of them not "OK" and SOLODESC
        // set, the progress runs to 5 while the list and the closing count show 2.
        const review::ControlList found =
            review::search_vouchers(MOD.ANO_A.clip(), MOD.MES_M.clip(), r, false);
        if (!found.ok) rt::stop(found.error);
        const long total = static_cast<long>(found.rows.size());
        long done = 0;
        for (const review::ControlRow& row : found.rows) {
            review::status("Buscando Valores del Comprobante " + row.code, ++done, total);
            // Starts each row from a fresh entry, so that a field not assigned below cannot keep
            // the value of the row before.
            MOD.LQCBT.buffer = QcbtEntry{};
            MOD.LQCBT.buffer.COMPROBANTE = row.code;
            MOD.LQCBT.buffer.DESCRIPCION = row.description;
            MOD.LQCBT.buffer.DB = row.debits;
            MOD.LQCBT.buffer.CR = row.credits;
            MOD.LQCBT.buffer.DIF = row.difference;
            MOD.LQCBT.buffer.OBS = row.observation;
            MOD.LQCBT.add();
        }
        for (const QcbtEntry& e : MOD.LQCBT.entries()) {
            // The test is for anything other than "OK", so "Revise Valores en Cero" stays on the
            // list along with "Descuadrado".
            if (SOLODESC != 0 && e.OBS.clip() == "OK") continue;
            MOD.QCBT.buffer = e;
            MOD.QCBT.add();
        }
        // Has to follow the copy loop: before it MOD.QCBT is still empty and the list and its
        // buttons would stay hidden.
        visibility();
        MOD.LQCBT.free();
        GLO.TREG = 0;
        // The status line ends with what the search found, rather than blank.
        MOD.NMBTRB = "Comprobantes de " + MOD.ANO_A.clip() + "/" + MOD.MES_M.clip() + ": " +
                     std::to_string(MOD.QCBT.records());
    }

    // The highlighted voucher into the QCBT buffer; false (with the message) when none.
    bool select_voucher() {
        // Row numbers start at 1, which leaves 0 free to mean that no row is selected; other
        // values go to the queue unchanged.
        const std::size_t row = review::selected_row(*this, "?List:QCBT", MOD.QCBT.records());
        if (row == 0) {
            rt::notice("Seleccione un Comprobante", "Atención", rt::Icon::Exclamation);
            return false;
        }
        MOD.QCBT.get(static_cast<long>(row));
        return true;
    }

    // Works like search() but for the concepts of the selected voucher, with LQCPT as the working
    // queue and QCPT as the result. SOLODESC applies here too, so a voucher whose concepts are all
    // "OK" opens an empty list while it is set.
    void concept_control() {
        if (!select_voucher()) return;
        MOD.QCPT.free();
        MOD.LQCPT.free();
        review::status("Inicia Busqueda de Conceptos");
        const review::ControlList found =
            review::search_concepts(MOD.QCBT.buffer.COMPROBANTE.clip(), MOD.ANO_A.clip(),
                                    MOD.MES_M.clip(), restriction(), false);
        if (!found.ok) rt::stop(found.error);
        const long total = static_cast<long>(found.rows.size());
        long done = 0;
        for (const review::ControlRow& row : found.rows) {
            review::status("Buscando Valores " + row.code, ++done, total);
            MOD.LQCPT.buffer = QcptEntry{};
            MOD.LQCPT.buffer.CONCEPTO = row.code;
            MOD.LQCPT.buffer.DESCRIPCION = row.description;
            MOD.LQCPT.buffer.DB = row.debits;
            MOD.LQCPT.buffer.CR = row.credits;
            MOD.LQCPT.buffer.DIF = row.difference;
            MOD.LQCPT.buffer.OBS = row.observation;
            MOD.LQCPT.add();
        }
        for (const QcptEntry& e : MOD.LQCPT.entries()) {
            if (SOLODESC != 0 && e.OBS.clip() == "OK") continue;
            MOD.QCPT.buffer = e;
            MOD.QCPT.add();
        }
        MOD.LQCPT.free();
        MOD.NMBTRB = "";
        // QCPT must be filled before this call and is freed only after it returns, since the rows
        // are not passed as an argument: the window gets just the mode letter.
        WINMCNCTLCPT(PORNOM.clip());
        MOD.QCPT.free();
        GLO.TREG = 0;
    }

    // Needs no selected voucher and ignores the payroll restriction: only the accounting year and
    // month count. The rows carry no sums or observation, so there is nothing for SOLODESC to
    // filter and they go straight into QCPT without a working queue.
    void concepts_without_accounts() {
        MOD.QCPT.free();
        const review::ConceptsWithoutAccounts found =
            review::concepts_without_accounts(MOD.ANO_A.clip(), MOD.MES_M.clip());
        if (!found.ok) rt::stop(found.error);
        for (const review::ControlRow& row : found.rows) {
            review::status("Buscando Concepto " + row.code);
            MOD.QCPT.buffer = QcptEntry{};
            MOD.QCPT.buffer.CONCEPTO = row.code;
            MOD.QCPT.buffer.DESCRIPCION = row.description;
            MOD.QCPT.add();
        }
        MOD.NMBTRB = "";
        SLCCPTSINCCU();
        MOD.QCPT.free();
        GLO.TREG = 0;
    }

    // The steps run in a fixed order: a voucher must be selected, then the question accepted, and
    // only then is anything deleted. A refusal ends with a notice and leaves both the movement and
    // the list as they were.
    void delete_posting() {
        if (!select_voucher()) return;
        if (!rt::go_on("Borrar Contabilizacion  ?", kCaption, rt::Icon::Question,
                       rt::Buttons::OkNo)) {
            rt::notice("Borrado No Realizado", "! No Acepto el Borrado", rt::Icon::Exclamation);
            return;
        }
        // The restriction narrows the deletion as well. Under mode "S" only the voucher's lines of
        // the chosen payroll go, while its lines from other payrolls stay in the movement; under
        // "N" all its lines of the period go.
        const review::Deletion d = review::delete_posting(
            MOD.QCBT.buffer.COMPROBANTE.clip(), MOD.ANO_A.clip(), MOD.MES_M.clip(), restriction());
        // A failed deletion keeps every line: the driver's message says why.
        if (!d.ok) rt::notice(d.error, kCaption, rt::Icon::Hand);
        // Runs after a failure as well as a success, so the list is read again from the movement
        // instead of being corrected by hand.
        search();
    }

    // The accounting year typed: its period in the calendar, else the calendar's browse.
    void accounting_year(bool direct) {
        // The record is primed with the company, year and month because the lookup by CPCLLAVE
        // takes its values from the record's own fields; clearing it first removes what an earlier
        // read left there.
        CPC.clear();
        CPC.COMPANIA = GLO.CIAUSR.clip();
        CPC.ANO = MOD.ANO_A.clip();
        CPC.MES = MOD.MES_M.clip();
        const auto browse = [] { run_outside_lookup("FRN2:BRWCPC"); };
        if (direct) {
            if (rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, browse) ==
                rt::kRequestCompleted) {
                MOD.ANO_A = CPC.ANO.clip();
            }
            MOD.MES_M = CPC.MES.clip();
        } else if (!MOD.ANO_A.blank()) {
            // When neither the lookup nor the browse gives a period, the cursor goes back to the
            // year and the method returns before the globals are assigned or the list emptied.
            if (!rt::entry_lookup(CPC, *CPC.CPCLLAVE, frame.rights_sum, false, browse)) {
                focus("?glo:ano_a");
                return;
            }
            MOD.ANO_A = CPC.ANO.clip();
            MOD.MES_M = CPC.MES.clip();
        }
        GLO.QCN.free();
        empty_list();
    }

    // The payroll type typed (its class follows) or chosen.
    void payroll(bool direct) {
        const auto browse = [] { run_outside_lookup("NOM:SLCNOM"); };
        NOM.clear();
        NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
        NOM.CLASE_NOM = GLO.CLASE_NOM.clip();
        if (direct) {
            // A lookup left without a choice keeps the payroll typed.
            if (rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, browse) ==
                rt::kRequestCompleted) {
                GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
                GLO.CLASE_NOM = NOM.CLASE_NOM.clip();
            }
        } else if (!GLO.TIPO_NOM.blank()) {
            // Searches by type alone, because the class is what is to be found out. If the type
            // has several classes, the first row returned decides which one is taken.
            const std::string sql =
                "SELECT * FROM NOM WHERE NOM.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip());
            // next() runs only if the statement was accepted, so a failed statement and an empty
            // result both end as not found. The error is cleared right after, so it does not
            // linger into the browse that may follow.
            const bool found = NOM.send_sql(sql) && NOM.next();
            rt::clear_error();
            if (!found) {
                // The failed search may have left the record in any state, so it is cleared and
                // given only the typed type before the browse opens on it.
                NOM.clear();
                NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
                if (rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, browse) !=
                    rt::kRequestCompleted) {
                    focus("?GLO:TIPO_NOM");
                    // Emptied even though no payroll was chosen: the typed type is already in
                    // GLO.TIPO_NOM, so the listed rows no longer match it.
                    empty_list();
                    return;
                }
                GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
            }
            // Reached both when the search found the type and when it was chosen in the browse; in
            // either case NOM holds the chosen record and supplies the class.
            GLO.CLASE_NOM = NOM.CLASE_NOM.clip();
        }
        empty_list();
    }

    // The payroll period typed or chosen, then checked against the accounting period.
    void payroll_period(bool direct) {
        // A blank year typed means there is no period to look up yet; the button still goes on and
        // opens the browse.
        if (!direct && GLO.ANO.blank()) return;
        // All five values are set before the lookup, as CPRLLAVE is searched with what the record
        // holds. Type and class come from the payroll fields, so the payroll has to be filled in
        // first for the right period to be found.
        CPR.clear();
        CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
        CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
        CPR.ANO = GLO.ANO.clip();
        CPR.MES = GLO.MES.clip();
        CPR.PERIODO = GLO.PRD.clip();
        const auto browse = [] { run_outside_lookup("NOM:SLCCPRN"); };
        const bool found =
            direct ? rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord, browse) ==
                         rt::kRequestCompleted
                   : rt::entry_lookup(CPR, *CPR.CPRLLAVE, frame.rights_sum, false, browse);
        if (!found) {
            focus("?GLO:ANO");
            return;
        }
        GLO.ANO = CPR.ANO.clip();
        empty_list();
        // Compares year and month joined as text, without converting them: "2024" and "04" give
        // "202404", which differs from "202403" of the accounting period and brings up the notice.
        // Being text, "3" and "03" would also count as different months.
        if (CPR.ANO.clip() + CPR.MES.clip() != MOD.ANO_A.clip() + MOD.MES_M.clip()) {
            rt::notice(
                "El periodo de nómina es de " + rt::month_words(CPR.ANO.clip(), CPR.MES.clip()) +
                    ", no del mes contable: " + rt::month_words(MOD.ANO_A.clip(), MOD.MES_M.clip()),
                "Atención Verifique", rt::Icon::Exclamation);
            return;
        }
        GLO.MES = CPR.MES.clip();
        GLO.PRD = CPR.PERIODO.clip();
    }

    // Exports the rows on the list, not a new search, so with SOLODESC set at the search the file
    // holds only the vouchers that were not "OK". The cells of each row must come in the order of
    // kVoucherColumns, which supplies the headings.
    void export_list() {
        std::vector<std::vector<std::string>> rows;
        for (const QcbtEntry& e : MOD.QCBT.entries()) rows.push_back(review::cells(e));
        weplo::export_list(kControlsWindowKey, "Controles de Contabilización", kVoucherColumns,
                           rows, 1);
    }

    // Update() runs before the dispatch so that the handlers find the screen's values in the bound
    // variables, and Display() runs after it so that the values they changed are shown. An entry
    // and its lookup button share one handler, told apart by the bool.
    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (n == "?glo:ano_a" || n == "?CallLookup:3") {
            accounting_year(n == "?CallLookup:3");
        } else if (n == "?LOC:PORNOM") {
            mode_change();
        } else if (n == "?GLO:TIPO_NOM" || n == "?CallLookup") {
            payroll(n == "?CallLookup");
        } else if (n == "?GLO:ANO" || n == "?CallLookup:2") {
            payroll_period(n == "?CallLookup:2");
        } else if (n == "?LOC:SOLODESC") {
            empty_list();
        } else if (n == "?Button7") {
            search();
        } else if (n == "?LOC:MCN") {
            // The flag is tested first, so unticking the box neither asks for a voucher nor shows
            // the message that none is selected.
            if (LOC_MCN != 0 && select_voucher()) BRWMCN(PORNOM.clip());
            LOC_MCN = 0;
        } else if (n == "?LOC:VERICPT") {
            if (VERICPT != 0) concept_control();
            VERICPT = 0;
        } else if (n == "?LOC:CTAERR") {
            if (CTAERR != 0 && select_voucher()) WINSLCMCNCTL("Cuenta", PORNOM.clip());
            CTAERR = 0;
        } else if (n == "?LOC:CPTSINCCU") {
            if (CPTSINCCU != 0) concepts_without_accounts();
            CPTSINCCU = 0;
        } else if (n == "?EvoExportar") {
            export_list();
        } else if (n == "?Button5") {
            delete_posting();
        } else if (n == "?Cancel") {
            // Leaves before the Display() at the end, as a closing window has nothing more to
            // redraw.
            close(rt::kRequestCancelled);
            return;
        }
        Display();
    }
};

}  // namespace

// Reads the run's queue and not the window, so it returns the rows as last listed, filter
// included. The observation is worked out again from the sums because "Revise Valores en Cero" has
// 22 characters and does not fit the list's 20.
std::vector<review::ControlRow> listed_vouchers() {
    std::vector<review::ControlRow> rows;
    for (const QcbtEntry& e : MOD.QCBT.entries()) {
        review::ControlRow r;
        r.code = e.COMPROBANTE.clip();
        r.description = e.DESCRIPCION.clip();
        r.debits = e.DB;
        r.credits = e.CR;
        // The observation's whole text (the list's column holds 20 characters).
        review::observe(r);
        rows.push_back(std::move(r));
    }
    return rows;
}

void WINMCNCTL() {
    rt::UiLockHolder lock;
    // exchange() sets the flag and hands back its former value in one step: the first call gets
    // false and goes on, a call while the window is open gets true and only shows the notice. That
    // early return comes before `closed` exists, so it does not reset the flag of the window still
    // open.
    if (std::exchange(g_controls_open, true)) {
        rt::notice("Controles de Contabilización ya está abierto", kCaption, rt::Icon::Exclamation);
        return;
    }
    // Declared before the window and therefore destroyed after it: the flag falls only once the
    // window is gone, and also when Run() is left by an exception.
    struct Closed {
        ~Closed() { g_controls_open = false; }
    } closed;
    WinMcnCtl w;
    w.Run();
}

}  // namespace TOSK
