// The driver of the export of the accounting movement: the run's settings, its refusals,
// the output prepared, the policy loop over the movement with its control breaks and
// numbers, and the end of the run, when the files are put in place and the consecutives
// stored.
#include "legal/export/expmcn.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <variant>

#include "common/conceptvars.h"
#include "common/money.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/procedures.h"
#include "data/tables/cpc.h"
#include "data/tables/cpt.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/plt.h"
#include "data/tables/plx.h"
#include "data/tables/pro.h"
#include "data/tables/puc.h"
#include "data/tables/vrh.h"
#include "data/tables/vsv.h"
#include "data/tables/wdum.h"
#include "legal/export/files.h"
#include "legal/export/sorted_movement.h"
#include "legal/tosk.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"

namespace DEMLA {

// These two run in this order after read_settings(): the first may refuse the run by returning
// false, and NATIVA and the period end are taken between the two calls, before the rest of the
// settings are read.
bool read_mode_settings(ExportRun& r);
void read_settings_rest(ExportRun& r);

namespace {

// The outcome of the calling run's last export (two windows' exports at once never mix
// theirs); outside a run, the process's one.
ExportOutcome& run_outcome() {
    // The fallback is a function static, so the reference handed back stays valid for the life of
    // the process.
    static ExportOutcome process_wide;
    return rt::run_value_or(process_wide);
}
// Empty until set_line_builder is called; while it is empty, run_line_builder answers false and
// leaves the run untouched.
LineBuilder g_builder;

std::mutex& export_mutex() {
    static std::mutex m;
    return m;
}

std::string up_expmcn(std::string_view v) {
    return rt::upper(rt::clip(v));
}

// A decimal text moved by one (blank counts as 0).
std::string plus_one(const std::string& v) {
    // The carry is done on the characters so that the width survives: "0099" becomes "0100" and
    // "0007" becomes "0008". Going through a number would lose the leading zeros that document
    // numbers carry.
    const std::string t = rt::trim(v);
    if (t.empty()) return "1";
    std::string digits = t;
    for (char c : digits) {
        // One character that is no digit, such as a sign, a point or a letter, sends the whole
        // text through the numeric path, because the carry below works on '0' to '9' alone.
        if (c < '0' || c > '9') return rt::num_text(rt::to_number(t) + 1);
    }
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0) {
        if (digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        } else {
            ++digits[static_cast<std::size_t>(i)];
            break;
        }
    }
    // The index falls below zero when each digit was a nine: "999" has become "000" by now, and
    // the added digit makes it "1000".
    if (i < 0) digits.insert(digits.begin(), '1');
    return digits;
}

// Eight digits with leading zeros (picture "n08").
std::string n08(const std::string& v) {
    // The sign stands outside the eight digits: 42 gives "00000042" and -42 gives "-00000042". A
    // number of more than eight digits is kept whole, not cut.
    const long long n = rt::to_whole(rt::to_number(v));
    std::string s = std::to_string(n < 0 ? -n : n);
    while (s.size() < 8) s.insert(s.begin(), '0');
    return n < 0 ? "-" + s : s;
}

// The first-rows form of the engine in use for " SELECT TOP 1 * FROM MCN ...": the same
// statement with its first row only.
std::string first_rows_form(const std::string& sql) {
    const std::string top = "SELECT TOP 1 ";
    // The search runs on the upper-cased copy and the cut on the original, so positions in both
    // must agree. " SELECT TOP 1 * FROM MCN WHERE x" becomes " SELECT * FROM MCN WHERE x LIMIT 1";
    // a statement without TOP 1 comes back unchanged.
    const auto at = up_expmcn(sql).find(top);
    if (at == std::string::npos) return sql;
    return sql.substr(0, at) + "SELECT " + sql.substr(at + top.size()) + " LIMIT 1";
}

// One row of the table that read_numbering passes to LEERVSV. The pointers are borrowed, so text
// built at run time must outlive the array that refers to it.
struct Numbering {
    const char* key;
    const char* description;
    const char* type;
    const char* def;
};

}  // namespace

void set_line_builder(LineBuilder builder) {
    g_builder = std::move(builder);
}

// The return value tells whether a builder was there to run, not whether the line came out well;
// trouble inside the builder has to show in the run itself.
bool run_line_builder(ExportRun& r) {
    if (!g_builder) return false;
    g_builder(r);
    return true;
}

const ExportOutcome& last_export() {
    return run_outcome();
}

ExportOutcome& current_outcome() {
    return run_outcome();
}

// The order is files, then problems, then totals. The totals are told for a run that went through
// with no refusal and no failure, so that a partial export is not read as a balanced one.
std::vector<std::string> export_summary(const ExportOutcome& run) {
    std::vector<std::string> lines;
    for (const ExportedFile& f : run.files)
        lines.push_back("Archivo " + f.name + ": " + std::to_string(f.lines) + " líneas");
    lines.insert(lines.end(), run.problems.begin(), run.problems.end());
    // The general sentence stands in for a missing explanation: it is added when failures were
    // counted but no problem text was recorded for the office.
    if (run.ran && run.failures > 0 && run.problems.empty())
        lines.push_back("La exportación tuvo una falla: su detalle está en la traza");
    if (run.ran && run.refusal.empty() && run.failures == 0) {
        lines.push_back("Débitos de los grupos escritos: " + amounts::money(run.debits));
        lines.push_back("Créditos de los grupos escritos: " + amounts::money(run.credits));
    }
    return lines;
}

// Returns a reference, so a caller changes the switch by assigning to it. EXPMCN copies the value
// into the outcome at its start, and a change made later counts from the next export on.
bool& keep_every_call() {
    static bool keep = true;
    return keep;
}

// With every_call_kept off, the list holds the failed calls plus the latest one, while the
// counters still cover them all. After ok, failed, ok, ok it holds the failed call and the last
// ok, with calls_made 4 and calls_failed 1.
void ExportOutcome::add_call(Call call) {
    // A successful call held only as the last is let go when the next one comes.
    if (!every_call_kept && !calls.empty() && calls.back().error.empty()) calls.pop_back();
    ++calls_made;
    if (!call.error.empty()) ++calls_failed;
    calls.push_back(std::move(call));
}

// Marks the latest call as failed after it was added. The failure is counted when the call had no
// error yet, so a second report on the same call replaces the text without counting it twice.
void ExportOutcome::last_call_failed(std::string error) {
    if (calls.empty()) return;
    if (calls.back().error.empty()) ++calls_failed;
    calls.back().error = std::move(error);
}

void trace_always(const std::string& text) {
    trace_line(text);
    run_outcome().always_lines.push_back(text);
}

// Each text is kept once: the same problem met on many lines reaches the summary as a single line.
void office_problem(const std::string& text) {
    std::vector<std::string>& problems = run_outcome().problems;
    if (std::find(problems.begin(), problems.end(), text) == problems.end())
        problems.push_back(text);
}

ExportRun::ExportRun()
    : files(std::make_unique<ExportFiles>()), RGTR(std::make_unique<McnTable>()) {}
ExportRun::~ExportRun() = default;

// RGT's fields are read and set through a buffer of their own, MCN's left as it is.
std::string ExportRun::rgt(std::string_view field) const {
    // Made at the first use, even from this const method, as runs that don't touch RGT have no
    // need of the second buffer.
    if (!RGT_FIELDS) RGT_FIELDS = std::make_unique<McnTable>();
    // A text column is the snapshot's own text (restoring copies it as it is): taken without
    // restoring the other columns.
    if (const rt::Field* f = RGT_FIELDS->field(field)) {
        // The field's position in the table's list is also its position in the snapshot, which
        // lets the value be picked by index. The size test below covers a snapshot not taken yet,
        // and any other case falls through to the full restore.
        const auto at = static_cast<std::size_t>(f - RGT_FIELDS->fields().data());
        const bool text = f->kind == rt::FieldKind::Text || f->kind == rt::FieldKind::CText;
        if (text && at < RGT.size()) {
            if (const auto* v = std::get_if<std::string>(&RGT[at])) return *v;
        }
    }
    RGT_FIELDS->restore(RGT);
    return RGT_FIELDS->field_text(field);
}

void ExportRun::set_rgt(std::string_view field, std::string_view value) {
    if (!RGT_FIELDS) RGT_FIELDS = std::make_unique<McnTable>();
    // The whole snapshot is restored before one field is set, because the new snapshot taken
    // afterwards replaces all of RGT; without the restore the other columns would come from
    // whatever the buffer held last.
    RGT_FIELDS->restore(RGT);
    RGT_FIELDS->set_field_text(field, value);
    RGT = RGT_FIELDS->snapshot();
}

// Setting failed is what ends the run: the loops and the steps in run() test it, and EXPMCN then
// discards the files and stores no consecutive. The method itself returns normally, so a caller
// must leave on its own.
void ExportRun::stop_run(const std::string& text) {
    trace_line(text);
    run_outcome().always_lines.push_back(text);
    rt::count_failure();
    failed = true;
}

void ExportRun::file_failed(const std::string& text) {
    stop_run(text);
    // The files' own words name the file and why; nothing of the run is put in place.
    office_problem(files->why() + ": no se escribió ningún archivo");
}

// ---- The driver ---------------------------------------------------------------------

void ExportRun::run() {
    read_settings();
    // A refusal here leaves ran and failed both false, so EXPMCN neither commits nor discards
    // files and stores no consecutive. That is why ran is set below this point and not earlier.
    if (!read_mode_settings(*this)) {
        run_outcome().refusal = "Este proceso debe hacerse por cada nomina";
        return;
    }
    run_outcome().mode = NATIVA;
    period_end = CPC.FECHAFIN;
    run_outcome().ran = true;
    read_settings_rest(*this);

    // Output name and movement.
    file_number = 0;
    TOSK::MOD.ARCHIVOPLANO = TOSK::MOD.OUPUT.clip();
    rt::OpenedHere wdum(WDUM), mcn(MCN), vsv(VSV), plt(PLT), cpt(CPT);
    // The tables the field engine reads, open for the whole run rather than per line.
    rt::OpenedHere plx(PLX), vrh(VRH), puc(PUC), emp(EMP), pro(PRO), dts(DTS), dtx(DTX);
    // Counts the whole table, not the rows the policy selects. The count serves to refuse an empty
    // ledger and as the base of the progress percentage in SIGUIENTE_MCN.
    if (!WDUM.send_sql("SELECT COUNT(*) FROM MCN") || !WDUM.next()) {
        stop_run(" ERROR MCN " + rt::error_text() + " " + rt::driver_message());
        return;
    }
    mcn_rows = static_cast<long>(rt::to_number(WDUM.C1.clip()));
    if (mcn_rows == 0) {
        show_notice("No hay movimiento contable Disponible", "Error de Informacion",
                    rt::Icon::Exclamation,
                    "No hay movimiento contable Disponible Error de Informacion");
        if (is_web_host()) {
            run_outcome().always_lines.push_back(
                "No hay movimiento contable Disponible Error de Informacion");
        }
        rt::count_failure();
        // An empty ledger is a refusal that also counts as a failure, but failed stays false. The
        // refusal text keeps export_summary from adding the debit and credit totals.
        run_outcome().refusal = "No hay movimiento contable Disponible";
        CERRARARCHIVOS();
        return;
    }

    // Reset and file layout.
    MULTIPLES = 0;
    MULTIPLES_COMP = 0;
    TOSK::MOD.DIF_TASA = 0;
    if (VISUALIZAR != 0) {
        trace_line(" 0-.La poltica " + TOSK::MOD.ARCHIVO.str() + " TOSK:MnjArchEstruPLT " +
                   rt::clip(S("TOSK:MnjArchEstruPLT")) + " Tosk:ArchEstructura " +
                   rt::clip(ESTRUCTURA_ARCH));
    }
    // Several outputs need both the setting and a layout by CCOSTO or DEPTO. MULTIPLES must be
    // settled before the next two steps, since with it on they touch no file and
    // per_structure_writer does the writing at the end.
    if (is("Tosk:ArchMultiples", "S") &&
        (up_expmcn(ESTRUCTURA_ARCH) == "CCOSTO" || up_expmcn(ESTRUCTURA_ARCH) == "DEPTO")) {
        MULTIPLES = 1;
        MULTIPLES_COMP = 1;
    }

    // The earlier content goes before OPENARCHIVOS opens the output, and both choose the slot by
    // the same test. Each step from here on is skipped once failed is set.
    BORRAR_ANTERIOR();
    politica = PLT.POLITICA.clip();
    if (!failed) OPENARCHIVOS();
    if (!failed) EXP_MCN();
    if (!failed) AFES_();
    // An account the chart lacks cancels the native batch: nothing of it is written or sent.
    if (batch_cancelled) {
        // Both queues are emptied before the check and the sending steps, so none of those can
        // pick up lines gathered before the bad account was met.
        QMCHH.clear();
        QFCT.clear();
    }
    if (!failed && !(batch_cancelled)) ValidarQMCH();
    if (failed) {
        CERRARARCHIVOS();
        return;
    }

    auto not_generated = [&]() {
        // GLO.FILTRADO holds the movement's SELECT at this point, so the message shows which rows
        // were asked for.
        const std::string text =
            " Exportacion No Generada " + rt::clip(rt::clip(GLO.FILTRADO.str()));
        trace_line(text);
        run_outcome().always_lines.push_back(text);
    };
    if (VALIDO == 0) {
        // A line the company's chart or its indexes refuse: nothing went, a failure.
        not_generated();
        rt::count_failure();
    } else {
        closing_lines();
        if (failed) {
            CERRARARCHIVOS();
            return;
        }
        if (VISUALIZAR != 0) trace_line(" nromcn# " + std::to_string(NROMCN));
        if (NROMCN <= 0) {
            not_generated();
        } else if (MULTIPLES == 1) {
            per_structure_writer();
        } else if (batch_cancelled) {
            not_generated();
        } else {
            VERNATIVA();
            // The stores follow a batch that was written, or run without one when Tosk:SoloStores
            // is not zero. STORE_SALDOS comes last and needs the stores to have ended without
            // stopping the run.
            if (!failed && (batch_written || N("Tosk:SoloStores") != 0)) {
                EJECUTARSTORES();
                if (!failed) STORE_SALDOS();
            }
        }
    }
    held_lines_at_end();
    if (failed) {
        CERRARARCHIVOS();
        return;
    }
    // The end step.
    GLO.TREG = 0;
    // A procedure or an exporter that failed is told in the end text, as the exporters word it.
    bool call_failed =
        !run_outcome().exporter_state.empty() && up_expmcn(run_outcome().exporter_state) != "OK";
    if (run_outcome().calls_failed > 0) call_failed = true;
    // So is a batch that a line's account refused: nothing went.
    if (VALIDO == 0 || batch_cancelled) call_failed = true;
    TOSK::MOD.FILE = call_failed ? "Proceso Terminado con Errores" : "Proceso Terminado!!";
    run_outcome().end_text = TOSK::MOD.FILE.clip();
    rt::yield_events();
    CERRARARCHIVOS();
}

void ExportRun::OPENARCHIVOS() {
    trace_line(" OPENARCHIVOS Tosk:Multiples " + std::to_string(MULTIPLES) + " loc:Nativa " +
               std::to_string(NATIVA));
    run_outcome().always_lines.push_back(" OPENARCHIVOS Tosk:Multiples " +
                                         std::to_string(MULTIPLES) + " loc:Nativa " +
                                         std::to_string(NATIVA));
    // Neither kind of run has a single output file: with MULTIPLES the files are per structure,
    // and a native run sends its lines to the ledger. CERRARARCHIVOS and BORRAR_ANTERIOR must pick
    // the same slot as the one chosen below.
    if (MULTIPLES != 0 || NATIVA != 0) return;
    const std::string name = TOSK::MOD.ARCHIVOPLANO.clip();
    const ExportFiles::Slot slot = (up_expmcn(COMP_CHEQUE) == "S" || up_expmcn(COMP_CHEQUE) == "T")
                                       ? ExportFiles::ARC1
                                       : ExportFiles::ARC;
    trace_line(" ARBIR ARCHIVO " + name);
    if (!files->open(slot, name)) {
        file_failed(" ERROR AL ARBIR ARCHIVO " + name + " ERROR " + files->why() + " " +
                    ExportFiles::label(slot));
    }
}

void ExportRun::BORRAR_ANTERIOR() {
    // On the web host the previous output is emptied whatever the setting says. The assignment
    // comes before the trace line, which therefore shows the value in force.
    if (is_web_host()) TOSK::MOD.BORRA = "S";
    const std::string line = "Glo:Borra " + TOSK::MOD.BORRA.str();
    trace_line(line);
    run_outcome().always_lines.push_back(line);
    if (TOSK::MOD.BORRA.clip() == "S" && NATIVA == 0) {
        const std::string emptier = "Tosk:Multiples " + std::to_string(MULTIPLES) +
                                    " LOC:COMP_CHEQUE " + rt::clip(COMP_CHEQUE);
        trace_line(emptier);
        run_outcome().always_lines.push_back(emptier);
        if (MULTIPLES != 0) return;
        const ExportFiles::Slot slot =
            (up_expmcn(COMP_CHEQUE) == "S" || up_expmcn(COMP_CHEQUE) == "T") ? ExportFiles::ARC1
                                                                             : ExportFiles::ARC;
        if (!files->empty(slot, TOSK::MOD.ARCHIVOPLANO.clip())) file_failed(files->why());
    }
}

void ExportRun::CERRARARCHIVOS() {
    if (NATIVA != 0) return;
    if (up_expmcn(COMP_CHEQUE) == "S" || up_expmcn(COMP_CHEQUE) == "T") {
        files->close(ExportFiles::ARC1);
    } else {
        files->close(ExportFiles::ARC);
    }
}

// ---- The policy loop ----------------------------------------------------------------

void ExportRun::read_numbering() {
    const std::string payroll = GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
    // With these two conditions the payroll's own type and class replace the configured ones. They
    // become part of the consecutive's key, and ACTUALIZA_CONSECUTIVO builds the same key to store
    // it, so both places must change together.
    if (up_expmcn(S("uno")) == "M" && !GLO.TRCINDICECIA.clip().empty()) {
        cns_type = GLO.TIPO_NOM.clip();
        cns_class = GLO.CLASE_NOM.clip();
    }
    const std::string consecutive_key = "Consecutivo" + rt::clip(cns_type) + rt::clip(cns_class);
    // This string and the two beside it are named variables because the table keeps their c_str():
    // they have to live until the loop below has read them.
    const std::string payroll_key = payroll + ":McnDocto";
    const std::string payroll_description = "Numero del documento Nomina" + payroll;
    const Numbering numbering[] = {
        {"Demla:ExpMcnDocto", "Numero del documento", "Alfanumerica", ""},
        {"Demla:ExpMcnDoctoRef", "Numero del documento referencia", "Numerica", ""},
        {"Demla:ExpMcnNeto", "Cuando no se exporta con tipo", "Alfaumerica", "N"},
        {"Secuencia", "Secuencia", "Alfanumerica", ""},
        {"DebugCns", "Visualizar Cns", "Numerica", ""},
        {payroll_key.c_str(), payroll_description.c_str(), "Alfanumerica", "1"},
        {"Demla:ExpMcnDoctoTope", "Nro Documento por topes", "Numerica", ""},
        {"Demla:ExpMcnTipRmpto", "Nro Documento por topes", "Alfanumerica", ""},
        {"Demla:TopeCns", "Topes para consecutivo", "Numerica", ""},
        {consecutive_key.c_str(), "Consecutivo", "Alfanumerica", ""},
        {"Consecutivo2", "Consecutivo", "Alfanumerica", ""},
        {"Tosk:TpCns", "Como actualiza el concescutivo 2 , F al final , blanco como estaba",
         "Alfanumerica", ""},
        {"Tosk:ExpMcnNeto", "Exporta neto la contabilizacion", "Alfaumerica", "N"},
        {"ExpMcn:GrbConsec", "Grabar el consecutivo de la exportacion al Final ", "Alfanumerica",
         ""},
        {"cnsTope", "consecutivo tope ", "Numerica", "1"},
        {"Tosk:CnsxCbte", "Consecutivo por Comprobante", "Alfanumerica", ""},
    };
    std::string v[16];
    // The position in the table is the link between a key and its field: v[5] is the payroll's
    // McnDocto, v[9] the consecutive. A new row belongs at the end, with the array size and this
    // bound raised to match.
    for (int i = 0; i < 16; ++i) {
        v[i] = LEERVSV(numbering[i].key, 0, numbering[i].description, numbering[i].type,
                       numbering[i].def);
    }
    nrodocto = rt::fit_at_most(rt::clip(v[0]), 8);
    DoctoRef = static_cast<std::int32_t>(rt::to_whole(rt::to_number(v[1])));
    ExpMcnNeto = rt::fit_at_most(v[2], 4);
    Secuencia = rt::fit_at_most(rt::clip(v[3]), 8);
    DebugCns = static_cast<std::uint8_t>(rt::to_whole(rt::to_number(v[4])));
    McnDocto = rt::fit_at_most(rt::clip(v[5]), 8);
    nrodoctoT = rt::fit_at_most(rt::clip(v[6]), 8);
    // When the break by voucher is managed by Tosk:MnjRompCbte, the break mode comes from the
    // run's settings; otherwise it is the value just read, cut to four characters. CONSECUTIVOS
    // compares this mode with its list.
    TipRmpto = rt::clip(S("Tosk:MnjRompCbte")) == "S" ? S("Demla:ExpMcnTipRmpto")
                                                      : rt::fit_at_most(v[7], 4);
    TopeCns = static_cast<std::int32_t>(rt::to_whole(rt::to_number(v[8])));
    consecutivo = rt::fit_at_most(rt::clip(v[9]), 8);
    consecutivoIni = consecutivo;
    consecutivo2 = rt::fit_at_most(rt::clip(v[10]), 8);
    TpCns = rt::fit_at_most(v[11], 4);
    settings["Tosk:ExpMcnNeto"] = rt::fit_at_most(v[12], 4);
    GrbConsec = rt::fit_at_most(v[13], 4);
    cnsTope = static_cast<std::int32_t>(rt::to_whole(rt::to_number(v[14])));
    CnsxCbte = rt::fit_at_most(v[15], 5);
}

void ExportRun::EXP_MCN() {
    read_numbering();
    CNSREF = 1;
    INICIO = 0;
    INICIO_UNO();
    // Either of the two settings can turn net export on; this one wins over an "N" read from
    // Demla:ExpMcnNeto.
    if (rt::clip(S("Tosk:ExpMcnNeto")) == "S") ExpMcnNeto = "S";
    TOP1 = 0;
    const std::string uno = up_expmcn(CONTESPUNO);
    // Outside modes M and P there is one policy, and its filter, order and break are already in
    // TOSK::MOD. The loop below loads them for each queue entry instead.
    if (uno != "M" && uno != "P") {
        PROCESA_POL();
        return;
    }
    const long entries = TOSK::MOD.QPLT.records();
    for (QPLT_index = 1; QPLT_index <= entries && !failed; ++QPLT_index) {
        TOSK::MOD.QPLT.get(QPLT_index);
        // Kept because the policy's own filter and PROCESA_POL both append to FILTRO in place.
        // With a base of "A", policy one runs on "A AND B"; restoring "A" afterwards keeps B out
        // of policy two.
        const std::string filter = TOSK::MOD.FILTRO.str();
        politica = TOSK::MOD.QPLT.buffer.POLITICA.clip();
        TOSK::MOD.ORDEN = TOSK::MOD.QPLT.buffer.ORDEN.clip();
        TOSK::MOD.RPMTO = TOSK::MOD.QPLT.buffer.ROMPIMIENTO.clip();
        PLT.clear();
        PLT.POLITICA = politica;
        if (!PLT.get(PLT.PLTLLAVE)) {
            rt::stop(rt::error_text() + " PLT " + rt::driver_message());
            failed = true;
            return;
        }
        if (!PLT.FILTRO.clip().empty()) {
            // %TOP1% is a marker and not a condition: it must not reach the SQL, so it sets a flag
            // that PROCESA_POL turns into a one-row statement. The flag is cleared after each
            // policy.
            if (up_expmcn(PLT.FILTRO.str()) == "%TOP1%") {
                TOP1 = 1;
            } else {
                TOSK::MOD.FILTRO = TOSK::MOD.FILTRO.clip() + " AND " + PLT.FILTRO.clip();
            }
        }
        // A policy with this marker starts again from the document number read now, instead of
        // going on from where the previous policy left it.
        if (up_expmcn(PLT.FILTRO_EXPORTACION.str()) == "%INICIADOCTO%") {
            nrodoctoT =
                rt::fit_at_most(rt::clip(LEERVSV("Demla:ExpMcnDoctoTope", 0,
                                                 "Nro Documento por topes", "Numerica", "")),
                                8);
        }
        OPEN_POL();
        if (!failed) PROCESA_POL();
        TOSK::MOD.FILTRO = filter;
        TOP1 = 0;
        if (!failed) REVISA_POL();
    }
}

void ExportRun::PROCESA_POL() {
    NROMCN = 0;
    DONE = false;
    progress = 0;
    GLO.TREG = 0;
    RPMTO = TOSK::MOD.RPMTO.clip();
    {
        std::string why;
        // The break is parsed before any statement is sent, since each row read needs its break
        // text at once. A bad expression stops the run and names the policy.
        if (!break_expression.parse(RPMTO, MCN, why)) {
            stop_run(" Rompimiento no válido en la política " + politica + ": " + why);
            return;
        }
    }
    // The filter completed in place.
    if (!rt::clip(S("Tosk:FilCuenta+CF")).empty()) {
        TOSK::MOD.FILTRO = TOSK::MOD.FILTRO.clip() +
                           " AND MCN:COD_CONTABLE = " + FNSQLFMT(rt::clip(S("Tosk:FilCuenta+CF")));
    }
    if (!rt::clip(S("Tosk:FiltroAdc+P")).empty()) {
        TOSK::MOD.FILTRO = TOSK::MOD.FILTRO.clip() + " AND " + rt::clip(S("Tosk:FiltroAdc+P"));
    }
    totals_filter = TOSK::MOD.FILTRO.clip();
    std::string sql = TOP1 == 1 ? " SELECT TOP 1 * FROM MCN " : " SELECT * FROM MCN ";
    // Each piece goes after the clipped text so far; the condition follows its WHERE.
    if (up_expmcn(S("Tosk:IgnoreCeros")) != "S") {
        sql = rt::clip(sql) + " WHERE " + totals_filter;
    } else {
        sql = rt::clip(sql) + " WHERE " + " VALOR  <> 0 AND " + totals_filter;
        // The totals' filter gets the same condition, so that TOTALIZA_MCN and the row count below
        // cover exactly the rows that the main statement reads.
        totals_filter = " VALOR  <> 0 AND " + totals_filter;
    }
    sql = rt::clip(sql) + " ORDER BY " + TOSK::MOD.ORDEN.clip();
    // Policies name their columns as MCN:NIT, while SQL needs MCN.NIT. The replacement is made
    // once on the finished statement, after the filter and the order have both been added.
    sql = rt::replace_all(sql, ":", ".");
    GLO.FILTRADO = sql;
    const std::string check = up_expmcn(S("Tosk:RevisarEstruMCN"));
    if (check == "S" || check == "I" || check == "ITH") {
        REVISA_ESTRUCTURA();
        if (failed) return;
        progress = 0;
        GLO.TREG = 0;
        TOSK::MOD.FILE = "FIN REVISANDO ESTRUCTURA Contabilizando ";
        GLO.FILTRADO = sql;
    }
    const std::string kept = sql;
    TOTALIZA_MCN();
    if (failed) return;
    GLO.FILTRADO = kept;
    // The whole export read forward once. Rows the policy's order leaves equal come in the
    // order they were posted on every engine, so a group's first row (its third party)
    // does not depend on the engine.
    const std::string sent = TOSK::MOD.ORDEN.clip().empty() ? sql : rt::clip(sql) + ", MCN.CNSMCN";
    // The list is the same for each policy, so the first policy reads it for the whole run.
    if (!hours_concepts_read) read_hours_concepts();
    // The program puts the rows in the policy's order (see SortedMovement) when the order is
    // a plain list of columns and the movement is not too large to hold: at most about 110 MB
    // held, twice what a payroll run of the same company takes.
    constexpr long kMostSorted = 200000;
    const std::string order = rt::replace_all(TOSK::MOD.ORDEN.clip(), ":", ".");
    const std::size_t order_at = sql.rfind(" ORDER BY ");
    std::vector<const rt::Field*> columns;
    sorted_mcn.reset();
    // Three things are required: not a one-row statement, an ORDER BY tail equal to the policy's
    // own order, and an order that columns_of can turn into fields. The tail is compared because a
    // policy's text may carry an ORDER BY of its own.
    if (TOP1 != 1 && order_at != std::string::npos &&
        rt::clip(sql.substr(order_at + 10)) == order &&
        SortedMovement::columns_of(order, MCN, columns)) {
        // The rows the policy exports are counted, not the movement of every month.
        const std::string count =
            rt::replace_all(" SELECT COUNT(*) FROM MCN WHERE " + totals_filter, ":", ".");
        if (!WDUM.send_sql(count) || !WDUM.next()) {
            stop_run(" ERROR " + rt::error_text() + " WDUM " + rt::driver_message() + " " + count);
            return;
        }
        // The limit itself still counts as small enough: 200000 rows are held and sorted here,
        // while 200001 leave sorted_mcn null and are streamed in the database's order.
        if (rt::to_number(WDUM.C1.clip()) <= kMostSorted)
            sorted_mcn = std::make_unique<SortedMovement>();
    }
    run_outcome().ordered_in_memory = sorted_mcn != nullptr;
    // The sorted reader gets the statement cut before its ORDER BY, with CNSMCN as a separate
    // argument, the same column the streamed form sorts by last. The streamed form also has its
    // TOP 1 turned into LIMIT 1, which must follow the ORDER BY.
    const bool sent_ok =
        sorted_mcn ? sorted_mcn->read(MCN, sql.substr(0, order_at), columns, MCN.field("CNSMCN"))
                   : MCN.send_sql_streaming(first_rows_form(sent));
    if (!sent_ok) {
        if (rt::storage_failed()) {
            stop_run(" ERROR " + rt::error_text() + " MCN " + rt::driver_message());
            return;
        }
        if (is_web_host()) {
            const std::string line =
                " error " + rt::error_text() + " MCN " + rt::driver_message() + " " + rt::clip(sql);
            trace_line(line);
            run_outcome().always_lines.push_back(line);
            rt::count_failure();
            return;
        }
        rt::set_clipboard(rt::clip(sql));
        rt::stop(rt::error_text() + " MCN " + rt::driver_message() + " " + rt::clip(sql));
        return;
    }
    // The first row is read ahead of the loop, because the loop expects MCN to hold a row not yet
    // added up. The "previous" values below are taken from it so that the first comparison sees no
    // change.
    SIGUIENTE_MCN();
    NIT1 = MCN.NIT.str();
    // Starts one below the first number, since the end of a group adds one before the line is
    // built: from "000" the first line gets "001", and from a configured "010" it gets "011".
    SECUENCIA = rt::clip(Secuencia).empty() ? "000" : Secuencia;
    TOPE = cnsTope;
    NIT_C = MCN.NIT.str();
    CCOSTO_C = MCN.CCOSTO.str();
    DOCTO_REF_C = MCN.DOCTO_REF.str();
    EMPLEADO_C = MCN.EMPLEADO.str();
    DPTO_C = MCN.DPTO.str();
    AREA1 = MCN.AREA.clip();
    PROYECTO1 = MCN.PROYECTO.clip();
    CUENTA_C = MCN.COD_CONTABLE.clip();
    X = "0";
    RPMTO_ANT = RPMTO_ACT;
    // RGT keeps the first row of the open group. When the group ends, MCN already holds the next
    // group's first row, so the line has to be built from this copy.
    RGT = MCN.snapshot();
    group_concept = MCN.CONCEPTO.str();
    ENCABEZADO_CIA();
    ENCABEZADO1();
    W_VALOR = W_horas = tdb = tcr = TASADIST = 0;
    ERROR_CUENTA = 0;
    ENCABEZAR = 0;
    const bool net = rt::clip(ExpMcnNeto) == "S";
    group_nit = MCN.NIT.clip();
    group_nits_differ = false;
    // Each pass adds the current row, reads the next one and then compares break texts; a group is
    // written when the text changes or the rows run out. From SIGUIENTE_MCN down, MCN belongs to
    // the next group, while RGT and the sums belong to the one being closed.
    while (!DONE && !failed) {
        const bool debit = MCN.TIPO.clip() == "DB";
        if (!group_nits_differ && MCN.NIT.clip() != group_nit) {
            group_nits_differ = true;
            group_other_nit = MCN.NIT.clip();
        }
        // In net mode credits are subtracted: a debit of 100 and a credit of 30 give 70, against
        // 130 without it. tdb and tcr keep 100 and 30 in both modes.
        if (!net || debit) {
            W_VALOR += MCN.VALOR;
        } else {
            W_VALOR -= MCN.VALOR;
        }
        if (debit) {
            tdb += MCN.VALOR;
        } else {
            tcr += MCN.VALOR;
        }
        // A row without a cost centre carries no distribution rate. The group then keeps the first
        // rate above zero, until GRABA_LINEA clears it for the next line.
        if (MCN.CCOSTO.clip().empty()) MCN.TASA = 0;
        if (MCN.TASA > 0 && TASADIST == 0) TASADIST = MCN.TASA;
        const std::string hours = up_expmcn(rt::first_chars(hours_variable(), 1));
        // Hours build up over debit rows when the concept's variable begins with C. A credit row
        // sets the sum back to zero: debits of 8 and 4 hours around a credit leave 4.
        if (!debit) {
            W_horas = 0;
        } else if (hours == "C") {
            W_horas += MCN.HORAS;
        }
        // Tested on the row just added, before the next one is read, so the new document number
        // and the restarted sequence are in place when the group of this third party is written.
        if (MCN.NIT.str() != NIT1) {
            nrodocto = plus_one(nrodocto);
            NIT1 = MCN.NIT.str();
            SECUENCIA = rt::clip(Secuencia).empty() ? "000" : Secuencia;
        }
        SIGUIENTE_MCN();
        // A read that failed leaves the group incomplete, so it is dropped here instead of being
        // written with partial sums.
        if (failed) break;
        // DONE is tested as well because SIGUIENTE_MCN returns at the end without touching
        // RPMTO_ACT: the texts would still be equal and the last group would not be written.
        if (up_expmcn(RPMTO_ANT) == up_expmcn(RPMTO_ACT) && !DONE) continue;
        // The group ends.
        SECUENCIA = plus_one(SECUENCIA);
        // Must come before the line is built: it may change the sign of W_VALOR and the TIPO held
        // in RGT, and both go into the line.
        VERSIGNO();
        ARC_R.clear();
        MCPTXT.clear();
        AFESTXT.clear();
        if (up_expmcn(CONTESPUNO) == "S") {
            // The ledger's own record, written as built.
            CONFORMA_UNO();
            if (failed) break;
            written_db += tdb;
            written_cr += tcr;
            CONSECUTIVOS();
        } else if (rt::clip(S("Tosk:ContNetoCero")) != "N" || tdb - tcr != 0) {
            // With Tosk:ContNetoCero set to N, a group whose debits equal its credits, say 50 and
            // 50, does not get here: it gives no line, uses no consecutive and stays out of the
            // written totals.
            CONFORMA();
            GRABA_LINEA();
            if (failed) break;
            written_db += tdb;
            written_cr += tcr;
            CONSECUTIVOS();
        }
        // A native line carries one third party: a group that joins rows of several would
        // give the ledger the first row's for all of them.
        if (NATIVA != 0 && group_nits_differ) {
            batch_cancelled = true;
            const std::string text =
                "La línea nativa de la cuenta " + rt::clip(rgt("COD_CONTABLE")) +
                " agrupa terceros distintos (" + (group_nit.empty() ? "sin tercero" : group_nit) +
                " y " + (group_other_nit.empty() ? "sin tercero" : group_other_nit) +
                "): agregue MCN:NIT al orden y al rompimiento de la política " + politica;
            show_notice(text, "Configuración incompleta", rt::Icon::Exclamation, text);
            run_outcome().always_lines.push_back(text);
            office_problem(text);
            rt::count_failure();
            break;
        }
        if (ERROR_CUENTA == 1) {
            if (NATIVA != 0) batch_cancelled = true;
            show_notice("Proceso no terminado correctamente Error con las cuentas contables " +
                            rt::clip(CUENTA),
                        "Configuracion incompleta Revise PUC", rt::Icon::Exclamation,
                        " Proceso no terminado correctamente Error con las cuentas contables " +
                            rt::clip(CUENTA) + " Configuracion incompleta Revise PUC");
            rt::count_failure();
            break;
        }
        // The next group is opened from the row already read. The order counts at the end: the
        // header line is built from RGT, so the snapshot has to be the new group's before
        // ENCABEZADO1 runs.
        RPMTO_ANT = RPMTO_ACT;
        W_VALOR = tdb = tcr = W_horas = 0;
        group_nit = MCN.NIT.clip();
        group_nits_differ = false;
        INICIO = 1;
        RGT = MCN.snapshot();
        group_concept = MCN.CONCEPTO.str();
        if (ENCABEZAR == 1) ENCABEZADO1();
    }
    // A cancelled native batch stores no consecutive either.
    if (failed || (batch_cancelled)) return;
    // End of policy: what is stored is kept until the files are in place.
    if (up_expmcn(TpCns) == "F") consecutivo2 = plus_one(consecutivo2);
    // S stores the first consecutive, 2 the second and A both; any other value stores neither.
    // These calls note the values, and EXPMCN writes them after the files are committed.
    const std::string store = up_expmcn(GrbConsec);
    if (store == "S") {
        ACTUALIZA_CONSECUTIVO();
    } else if (store == "A") {
        ACTUALIZA_CONSECUTIVO();
        ACTULICE_CONSECUTIVO2();
    } else if (store == "2") {
        ACTULICE_CONSECUTIVO2();
    }
}

bool ExportRun::next_mcn() {
    return sorted_mcn ? sorted_mcn->next(MCN) : MCN.next();
}

void ExportRun::SIGUIENTE_MCN() {
    if (!next_mcn()) {
        // The end of the rows and a broken read arrive here in the same way, and the error code
        // tells them apart. Both set DONE, but a real error also stops the run, so the loop does
        // not take a cut read for a finished one.
        if (rt::error_code() != rt::kNoRecordAvailable) {
            stop_run(" ERROR " + rt::error_text() + " MCN " + rt::driver_message());
        }
        DONE = true;
        return;
    }
    if (!is_web_host() && progress % 100 == 0) rt::yield_events();
    ++progress;
    // The base is the whole movement, so a filtered export ends below 100: 500 rows out of a table
    // of 2000 end at 25. The zero test guards the division.
    GLO.TREG = static_cast<std::int32_t>(mcn_rows == 0 ? 0 : progress * 100 / mcn_rows);
    TOSK::MOD.FILE = "Contabilizando " + std::to_string(progress);
    // Done before the break text is made, so that a row with "." and a row with a blank in the
    // same column fall in one group.
    if (rt::clip(S("Tosk:ElimPunto")) == "S") {
        if (MCN.DPTO.clip() == ".") MCN.DPTO = "";
        if (MCN.CCOSTO.clip() == ".") MCN.CCOSTO = "";
        if (MCN.AREA.clip() == ".") MCN.AREA = "";
        if (MCN.PROYECTO.clip() == ".") MCN.PROYECTO = "";
    }
    RPMTO_ACT = break_expression.text(MCN);
    if (TOSK::MOD.NOMINA == 1) {
        // The native batch keys of the row's payroll period (used by the native batch).
        CNS_NUEVO = GLO.CIAUSR.clip() + TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() +
                    MCN.ANO_N.clip() + MCN.MES_N.clip() + MCN.PERIODO_N.clip() +
                    MCN.TIPO_NOM.clip() + MCN.CLASE_NOM.clip();
        CNS_SAP =
            rt::fit_at_most("MCN" + TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() +
                                MCN.ANO_N.clip() + MCN.MES_N.clip() + MCN.PERIODO_N.clip() +
                                rt::upper(MCN.TIPO_NOM.clip()) + rt::upper(MCN.CLASE_NOM.clip()) +
                                TOSK::MOD.COMPROBANTE.clip() + TOSK::MOD.CBANTE.clip(),
                            40);
    }
}

// A concept without a row of the variable has it blank: its rows need no search. The
// codes are compared as the database compares them only while they are plain ASCII, so any
// other code (and a list that could not be read) leaves the search on every row.
namespace {
bool hours_code_is_ascii(std::string_view v) {
    for (const char c : v) {
        // The cast is needed because char may be signed: a byte such as 0xC3 would then be
        // negative and pass as smaller than 0x80.
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

std::string hours_code_upper(std::string v) {
    for (char& c : v) {
        // Changes a to z alone, independent of any locale, which is enough because the codes that
        // are compared have been checked to be ASCII.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return v;
}
}  // namespace

void ExportRun::read_hours_concepts() {
    hours_concepts_read = true;
    // The cautious answer is set first and withdrawn on the last line, so that each early exit
    // leaves every row searched. hours_concepts_read is already true, so a failed read is not
    // tried again.
    hours_every_row = true;
    hours_concepts.clear();
    // Through WDUM, whose buffer is put back as it was: the run's reads see no trace of it.
    const rt::RecordSnapshot kept = WDUM.snapshot();
    const std::string sql = "SELECT DISTINCT CVR.CONCEPTO FROM CVR WHERE CVR.VARIABLE_ = " +
                            FNSQLFMT("Exp:EnviarHoras");
    bool ok = WDUM.send_sql(sql);
    while (ok && WDUM.next()) {
        const std::string code = WDUM.C1.clip();
        if (!hours_code_is_ascii(code)) ok = false;
        hours_concepts.push_back(hours_code_upper(code));
    }
    // The loop also ends when a read breaks, and a list cut short would blank the hours of the
    // concepts it lacks. The list is accepted when the reading ended for want of rows.
    if (ok && rt::error_code() != rt::kNoRecordAvailable) ok = false;
    WDUM.restore(kept);
    if (!ok) return;
    // hours_variable looks codes up with binary_search, which needs this order.
    std::sort(hours_concepts.begin(), hours_concepts.end());
    hours_every_row = false;
}

// Spares a search per row: with a complete list of "001" and "014", concept "020" gets a blank
// answer at once, and its hours are not added up. A list that is unusable, a loaded cache or a
// code outside ASCII goes to VARCPTGEN.
std::string ExportRun::hours_variable() {
    const std::string code = MCN.CONCEPTO.clip();
    // The concept-variable cache, when loaded, answers on its own (it needs no statement).
    if (hours_every_row || GLO.QCVR.records() > 0 || !hours_code_is_ascii(code) ||
        std::binary_search(hours_concepts.begin(), hours_concepts.end(), hours_code_upper(code))) {
        return VARCPTGEN(MCN.CONCEPTO.str(), "No", "No", "Exp:EnviarHoras");
    }
    return {};
}

void ExportRun::GRABA_LINEA() {
    bool write = true;
    // The method may clear write, which holds back the file line. The counters below still move,
    // so NROMCN counts the lines built and not the lines in the file.
    blank_handling(write);
    if (failed) return;
    ++NROMCN;
    ++CnsProveedor;
    TASADIST = 0;
    if (write) GRABAARCHIVOS();
}

// With Exp:ContBlancos set to "%", the first character of the policy's code picks the output slot:
// "3..." goes to ARC3, and anything but 2 to 5 stays in ARC. ARC is closed first because
// OPENARCHIVOS left it open; REVISA_POL undoes the change after the policy.
void ExportRun::OPEN_POL() {
    if (up_expmcn(S("Exp:ContBlancos")) != "%") return;
    INI_POL = rt::first_chars(up_expmcn(PLT.POLITICA.str()), 1);
    files->close(ExportFiles::ARC);
    const std::string name = TOSK::MOD.ARCHIVOPLANO.clip();
    ExportFiles::Slot slot = ExportFiles::ARC;
    if (INI_POL == "2") slot = ExportFiles::ARC2;
    if (INI_POL == "3") slot = ExportFiles::ARC3;
    if (INI_POL == "4") slot = ExportFiles::ARC4;
    if (INI_POL == "5") slot = ExportFiles::ARC5;
    if (!files->open(slot, name)) file_failed(files->why());
}

void ExportRun::REVISA_POL() {
    if (up_expmcn(S("Exp:ContBlancos")) != "%") return;
    // Relies on INI_POL as OPEN_POL left it, so the list of slots has to be the same in both. ARC
    // is opened again because the next policy, or the end of the run, expects it.
    ExportFiles::Slot slot = ExportFiles::ARC;
    if (INI_POL == "2") slot = ExportFiles::ARC2;
    if (INI_POL == "3") slot = ExportFiles::ARC3;
    if (INI_POL == "4") slot = ExportFiles::ARC4;
    if (INI_POL == "5") slot = ExportFiles::ARC5;
    files->close(slot);
    if (!files->open(ExportFiles::ARC, TOSK::MOD.ARCHIVOPLANO.clip())) file_failed(files->why());
}

// ---- Numbers --------------------------------------------------------------------------

void ExportRun::CONSECUTIVOS() {
    // Comes first, while the numbers are still those of the group just written. After it the
    // method prepares the numbers of the next group, comparing MCN, which is already on that
    // group's first row, with the values kept from before.
    GRABA_AFES();
    ENCABEZAR = 0;
    const std::string mode = up_expmcn(TipRmpto);
    bool brk = DONE;
    int tope_to = 0;
    bool reset_x = false;
    if (mode == "N") {
        if (DONE || MCN.NIT.str() != NIT_C) {
            brk = true;
            NIT_C = MCN.NIT.str();
            ENCABEZAR = 1;
        }
    } else if (mode == "C") {
        // TOPE_DOCTO adds one right after a break, so starting one lower makes the count resume at
        // cnsTope. With cnsTope 5, mode C goes on from 5 and the other modes from 1.
        tope_to = cnsTope - 1;
        if (DONE || MCN.CCOSTO.str() != CCOSTO_C) {
            brk = true;
            CCOSTO_C = MCN.CCOSTO.str();
        }
    } else if (mode == "D") {
        if (DONE || MCN.DOCTO_REF.str() != DOCTO_REF_C) {
            brk = true;
            DOCTO_REF_C = MCN.DOCTO_REF.str();
        }
    } else if (mode == "E") {
        if (DONE || MCN.EMPLEADO.str() != EMPLEADO_C) {
            brk = true;
            EMPLEADO_C = MCN.EMPLEADO.str();
            ENCABEZAR = 1;
        }
    } else if (mode == "DE") {
        if (DONE || MCN.DPTO.str() != DPTO_C) {
            brk = true;
            DPTO_C = MCN.DPTO.str();
            reset_x = true;
        }
    } else if (mode == "AR") {
        if (DONE || MCN.AREA.clip() != rt::clip(AREA1)) {
            brk = true;
            AREA1 = MCN.AREA.clip();
            reset_x = true;
        }
    } else if (mode == "AP") {
        if (DONE || up_expmcn(MCN.AREA.str()) != AREA1 ||
            up_expmcn(MCN.PROYECTO.str()) != PROYECTO1) {
            brk = true;
            AREA1 = MCN.AREA.clip();
            PROYECTO1 = MCN.PROYECTO.clip();
            reset_x = true;
        }
    } else if (mode == "P") {
        if (DONE || up_expmcn(MCN.PROYECTO.str()) != PROYECTO1) {
            brk = true;
            PROYECTO1 = MCN.PROYECTO.clip();
            reset_x = true;
        }
    } else if (mode == "NC") {
        // Breaks on a new third party or a new account, except that account 9999999999 does not
        // count as a new one. COD_CONTABLE1 is the account compared, while CUENTA_C takes the next
        // row's.
        if (DONE || MCN.NIT.str() != NIT_C ||
            (up_expmcn(COD_CONTABLE1) != up_expmcn(MCN.COD_CONTABLE.str()) &&
             MCN.COD_CONTABLE.clip() != "9999999999")) {
            brk = true;
            NIT_C = MCN.NIT.str();
            CUENTA_C = MCN.COD_CONTABLE.clip();
            ENCABEZAR = 1;
        }
    } else {
        // A blank or unlisted mode has no document break, not even at the end of the rows, where
        // brk started out true.
        brk = false;
    }
    if (brk) {
        nrodoctoT = plus_one(nrodoctoT);
        TOPE = tope_to;
        if (reset_x) {
            // The modes by department, area and project also restart X and the reference number,
            // so each new document counts its own lines.
            X = "0";
            CNSREF = 1;
        }
        if (DebugCns != 0) trace_line(" CONSECUTIVOS NrodoctoTope " + nrodoctoT);
    }
    // A finished export leaves no document to head.
    if (DONE) ENCABEZAR = 0;
    TOPE_DOCTO();
    // A blank consecutive means that numbering is not in use. The test keeps it blank, since
    // plus_one would turn it into "1" and it would then be stored.
    if (!rt::clip(consecutivo).empty()) consecutivo = plus_one(consecutivo);
    if (up_expmcn(TpCns) != "F" && !rt::clip(consecutivo2).empty())
        consecutivo2 = plus_one(consecutivo2);
}

void ExportRun::TOPE_DOCTO() {
    ++TOPE;
    // With TopeCns 3 and cnsTope 1 the count goes 2, 3, 4 over three lines; at 4 it returns to 1
    // and the document number moves, giving three lines per document. A TopeCns of zero turns the
    // limit off.
    if (TopeCns > 0 && TOPE > TopeCns) {
        TOPE = cnsTope;
        nrodoctoT = plus_one(nrodoctoT);
    }
}

void ExportRun::advance_consecutive() {
    consecutivo = plus_one(consecutivo);
}

void ExportRun::ENCABEZADO1() {
    const std::string on = rt::clip(S("Tosk:MnjEncabPol"));
    const std::string header = rt::clip(S("Tosk:PolEncab"));
    if (on.empty() || header.empty() || DONE) return;
    if (rt::upper(on) != up_expmcn(politica)) return;
    // The header goes through the same builder as the lines, so the header's policy takes the
    // place of politica while CONFORMA and GRABA_LINEA run. It must be put back, as the groups and
    // messages that follow use politica.
    politicaOri = politica;
    politica = header;
    ARC_R.clear();
    CONFORMA();
    GRABA_LINEA();
    politica = politicaOri;
    consecutivo = plus_one(consecutivo);
    ++headers;
}

namespace {
// Consecutives to store once the files are in place: VSV key -> value.
thread_local std::map<std::string, std::string>* g_to_store = nullptr;
}  // namespace

// Notes the value instead of writing it. Each policy sets the same key again, so the value left by
// the last one is stored, as eight digits: "57" goes in as "00000057".
bool ExportRun::ACTUALIZA_CONSECUTIVO() {
    if (rt::clip(consecutivo).empty()) return true;
    if (g_to_store != nullptr) {
        (*g_to_store)["Consecutivo" + rt::clip(cns_type) + rt::clip(cns_class)] = n08(consecutivo);
    }
    return true;
}

void ExportRun::ACTULICE_CONSECUTIVO2() {
    if (rt::clip(consecutivo2).empty()) return;
    if (g_to_store != nullptr) (*g_to_store)["Consecutivo2"] = n08(consecutivo2);
}

// ---- Checks ---------------------------------------------------------------------------

void ExportRun::VERSIGNO() {
    const std::string mode = up_expmcn(S("Tosk:VerSignos"));
    // Mode S makes the amount positive by switching the side: a net of -40 on a debit becomes a
    // credit of 40. Zero also takes this branch, so a group that nets to nothing changes side too.
    if (mode == "S") {
        if (W_VALOR <= 0) {
            W_VALOR = -W_VALOR;
            set_rgt("TIPO", rt::clip(rgt("TIPO")) != "DB" ? "DB" : "CR");
        }
    } else if (mode == "T") {
        if (W_VALOR <= 0) W_VALOR = -W_VALOR;
        // Mode T takes the side from the sums and not from the group's first row: credits of 70
        // against debits of 30 give CR, and equal sums give DB.
        set_rgt("TIPO", tcr > tdb ? "CR" : "DB");
    }
}

void ExportRun::TOTALIZA_MCN() {
    TOTAL_DB = TOTAL_CR = 0;
    if (up_expmcn(S("Tosk:Totalice_MCN")) != "S") return;
    // One pass over the table gives both totals, with totals_filter as the condition. PROCESA_POL
    // must therefore have completed that filter before calling this.
    std::string sql = std::string(" SELECT SUM(CASE WHEN MCN.TIPO = ") + FNSQLFMT("DB") +
                      " THEN MCN.VALOR ELSE 0 END) AS TOTAL_DB, " +
                      "        SUM(CASE WHEN MCN.TIPO = " + FNSQLFMT("CR") +
                      " THEN MCN.VALOR ELSE 0 END) AS TOTAL_CR  " + " FROM   MCN " + " WHERE " +
                      rt::clip(totals_filter);
    sql = rt::replace_all(sql, ":", ".");
    if (!WDUM.send_sql(sql)) {
        stop_run(" ERROR " + rt::error_text() + " WDUM " + rt::driver_message() + " " + sql);
        return;
    }
    if (WDUM.next()) {
        TOTAL_DB = rt::to_number(WDUM.C1.clip());
        TOTAL_CR = rt::to_number(WDUM.C2.clip());
    }
}

// ---- The field engine's services ------------------------------------------------------

void ExportRun::CARGAR_CPT() {
    CPT.clear();
    // The code comes from RGT because MCN may already stand on the next group's row. A concept
    // that is not found leaves the record cleared, so the previous concept's data does not reach
    // this line.
    CPT.CONCEPTO = rt::clip(rgt("CONCEPTO"));
    if (!CPT.get(CPT.CPTLLAVE)) CPT.clear();
}

// ---- The export ------------------------------------------------------------------------

void EXPMCN() {
    // One export at a time in a process (the line builder and the consecutives are the
    // process's), waited for with the UI lock let go so that the desk's other windows go on.
    const std::unique_lock hold = rt::lock_letting_ui_go(export_mutex());
    // The employer's procedures are looked up once for the whole run.
    data::ProcedureRun procedures;
    // The tables no export changes (the policy's fields, the cost centres, ...) read once.
    rt::KeptTableReads kept_tables;
    // Cleared after the lock is held, so an export still waiting its turn leaves the outcome as it
    // was.
    run_outcome() = ExportOutcome{};
    run_outcome().every_call_kept = keep_every_call();
    // The failure count runs on across exports; the difference taken on the last line is this
    // run's share.
    const long failures_before = rt::failure_count();
    std::map<std::string, std::string> to_store;
    g_to_store = &to_store;
    // Clears the pointer on any way out, exceptions included. It is declared after to_store and so
    // destroyed before it, which leaves no moment when g_to_store points to a dead map.
    struct Reset {
        ~Reset() { g_to_store = nullptr; }
    } reset;
    auto r = std::make_unique<ExportRun>();
    r->run();
    if (r->failed) {
        r->files->discard();
    } else if (run_outcome().ran) {
        // Files go into place before the consecutives are stored: if the commit fails, the numbers
        // stay unused and the export can be repeated with the same ones.
        if (!r->files->commit()) {
            r->file_failed(r->files->why());
            r->files->discard();
        } else if (!to_store.empty()) {
            // The consecutives, all at once, once the files are in place.
            rt::OpenedHere vsv(VSV);
            // All the consecutives are stored or none is: the first failure ends the loop and
            // leads to the rollback. A transaction that did not start takes the same path, through
            // ok.
            rt::Transaction t;
            bool ok = t.active();
            for (const auto& [key, value] : to_store) {
                if (!ok) break;
                // A key with no parameter of its own is passed over and not created, and this does
                // not fail the rest.
                if (!find_named_parameter(key)) continue;
                VSV.DATO = value;
                ok = VSV.put();
            }
            if (!ok || !t.commit()) {
                t.rollback();
                // The files are already in place here and stay there; the failure is counted and
                // failed is set, while the files and totals below are still reported.
                r->stop_run(rt::error_text() + " VSV " + rt::driver_message());
            }
        }
        for (const ExportFiles::Written& w : r->files->written()) {
            run_outcome().files.push_back({w.name, w.lines});
            run_outcome().lines += w.lines;
        }
        // A native run may write no file line, so the lines built count as well; either one is
        // enough to call the export generated.
        run_outcome().generated = r->NROMCN > 0 || run_outcome().lines > 0;
        run_outcome().debits = r->written_db;
        run_outcome().credits = r->written_cr;
    }
    run_outcome().failures = rt::failure_count() - failures_before;
}

}  // namespace DEMLA
