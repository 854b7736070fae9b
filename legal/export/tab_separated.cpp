// The special export of the accounting movement: the month's movement (optionally one
// payroll period, one voucher, without the bridge account) grouped in SQL, one
// TAB-separated line per group, in the plain layout or, for a voucher that posts fees, in
// the fees layout. The file is written as the export driver writes its files: to a
// temporary file that replaces the earlier one only when the run ended well.
#include "legal/export/tab_separated.h"

#include <memory>
#include <mutex>
#include <string>

#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/wdum.h"
#include "legal/export/expmcn.h"
#include "legal/export/files.h"
#include "legal/tosk.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/run_objects.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"

namespace DEMLA {

namespace {

SpecialOutcome g_special;
const rt::KeptPerRun kept_special(g_special);

// A static inside the function is built at its first use, and the language makes that first use
// sound even from several threads.
std::mutex& special_mutex() {
    static std::mutex m;
    return m;
}

std::string up_special(std::string_view v) {
    return rt::upper(rt::clip(v));
}

// An amount of the statement rounded to whole units, as plain number text.
std::string whole_special(std::string_view v) {
    return rt::num_text(rt::round_to(rt::to_number(v), 1));
}

// A setting as the run is given it, else as stored.
std::string special_setting(const std::string& key, const char* description, const char* type) {
    // A key that is present wins even if its value is empty; the stored setting is read only when
    // the key is absent.
    const auto given = run_settings().find(key);
    if (given != run_settings().end()) return given->second;
    return LEERVSV(key, 0, description, type, "");
}

// The state of one run, used once and thrown away. run() drives the rest: build_filters() first,
// then one of the two builders, then read_row(), load_group() and write_line() over the rows of
// WQBS.
struct SpecialExport {
    // The trace switch and the fees layout of the voucher.
    double VISUALIZAR = 0;
    bool fees = false;
    std::string file;
    // The two filters (main query, correlated sub-queries) and group clauses.
    std::string filter_mcn, filter_m2, group_mcn, group_m2;
    // Two halves of one select, joined before it is sent. The plain layout uses just the first.
    std::string FILTRADO, FILTRADO4;
    // The line group of the row being processed.
    double NETO = 0, VALOR = 0;
    std::string FECHA, NIT, CUENTA, DEPTO, DOCTO, TIPO, DESCRIPCION;
    // ROMPIMIENTO1 is the key of the row last read; Rompimiento2 is the key of the group being
    // added up. They differ when a new group begins.
    std::string ROMPIMIENTO1, Rompimiento2;
    double W_VALOR = 0, LOC_VALOR = 0;
    long written = 0, rows_read = 0, since_yield = 0, mcn_rows = 0;
    // done means the rows ran out normally, failed that the run must not replace the earlier file.
    // The loop in run() stops on either.
    bool done = false, failed = false;
    ExportFiles files;

    void trace(const std::string& text) const {
        if (VISUALIZAR != 0) trace_line(text);
    }
    // Unlike trace(), this ignores the VISUALIZAR switch, and it keeps the line in the outcome as
    // well.
    void trace_always_special(const std::string& text) {
        trace_line(text);
        g_special.always_lines.push_back(text);
    }
    // A failure that stops the run: traced, counted; the earlier file stays.
    void stop_special(const std::string& text) {
        trace_always_special(text);
        rt::count_failure();
        failed = true;
    }

    void run();
    void build_filters();
    void build_plain();
    void build_fees();
    void read_row();
    void load_group();
    void write_line();
};

// Checks that there is movement, opens the file, sends the statement and writes a line per row. It
// returns nothing: the caller reads failed and g_special.ran to decide whether the file may be put
// in place.
void SpecialExport::run() {
    VISUALIZAR =
        rt::to_number(special_setting("Demla:ExpMCNEsp", "Visualizar Demla:ExpMCN", "Numerica"));
    fees = up_special(special_setting("Demla:ExpMCNHon" + TOSK::MOD.CBTE.clip(),
                                      "Contabiliza honorarios", "Alfanumerica")) == "S";
    g_special.fees = fees;
    file = TOSK::MOD.OUPUT.clip();
    g_special.file = file;

    rt::OpenedHere wdum(WDUM), wqbs(WQBS);
    // This counts the whole table, not the filtered movement. The count serves as a first check
    // and as the divisor of the progress in read_row(), which the return on zero keeps from
    // dividing by zero.
    if (!WDUM.send_sql("SELECT COUNT(*) FROM MCN") || !WDUM.next()) {
        stop_special(rt::error_text() + " MCN " + rt::driver_message());
        return;
    }
    mcn_rows = static_cast<long>(rt::to_number(WDUM.C1.clip()));
    if (mcn_rows == 0) {
        show_notice("No hay movimiento contable Disponible", "Error de Informacion",
                    rt::Icon::Exclamation,
                    "No hay movimiento contable Disponible Error de Informacion");
        g_special.refusal = "No hay movimiento contable Disponible";
        rt::count_failure();
        return;
    }
    // Until here ran is false, so a refusal for lack of movement ends without touching any file,
    // and without setting failed.
    g_special.ran = true;
    if (file.empty()) {
        stop_special(" ERROR EXPORTACION ESPECIAL SIN NOMBRE DE ARCHIVO");
        return;
    }
    // "S" starts from an empty file; otherwise the lines follow the earlier file's.
    if (TOSK::MOD.BORRA.clip() == "S" && !files.empty(ExportFiles::ARCESP, file)) {
        stop_special(" ERROR AL VACIAR ARCHIVO " + file + " ERROR " + files.why());
        return;
    }
    if (!files.open(ExportFiles::ARCESP, file)) {
        stop_special(" ERROR AL ABRIR ARCHIVO " + file + " ERROR " + files.why());
        return;
    }

    // The filters come first because both builders copy them into the statement, into the main
    // query and the sub-queries alike.
    build_filters();
    if (fees) {
        build_fees();
    } else {
        build_plain();
    }
    GLO.FILTRADO = FILTRADO;
    const std::string statement = rt::clip(FILTRADO) + rt::clip(FILTRADO4);
    g_special.statement = statement;
    trace("");
    trace(" GLO:FILTRADO " + FILTRADO);
    trace(" LOC:FILTRADO4 " + FILTRADO4);
    if (!WQBS.send_sql(statement)) {
        const std::string why = rt::error_text() + " MCN " + rt::driver_message();
        g_special.always_lines.push_back(why);
        failed = true;
        rt::stop(why);
        return;
    }

    // One row is read ahead so that the loop starts with a loaded group; an empty result sets done
    // and the loop is skipped.
    read_row();
    if (!failed && !done) {
        load_group();
        Rompimiento2 = up_special(NIT) + up_special(CUENTA);
        trace(" Rompimiento 2 " + Rompimiento2 + " ROMPIMIENTO 1 " + ROMPIMIENTO1);
    }
    W_VALOR = 0;
    LOC_VALOR = 0;
    // Each row gives one line; a change of key only traces and restarts LOC_VALOR. With keys A, A,
    // B and values 10, 5, 7, the total reaches 15, is traced when B is read, and starts again from
    // 0 for the 7. The last group ends the loop without such a trace.
    while (!failed && !done) {
        if (up_special(TIPO) == "DB") {
            W_VALOR += VALOR;
        } else {
            W_VALOR -= VALOR;
        }
        LOC_VALOR += VALOR;
        // The line is built from the WQBS buffer, so it must be written before read_row() moves on
        // to the next row.
        write_line();
        if (failed) break;
        read_row();
        if (failed || done) break;
        if (ROMPIMIENTO1 == Rompimiento2) {
            load_group();
            continue;
        }
        load_group();
        trace(" Cambio Rompimiento 1 " + ROMPIMIENTO1 + " Rompimiento 2 " + Rompimiento2 +
              " NETO " + rt::num_text(LOC_VALOR));
        Rompimiento2 = up_special(NIT) + up_special(CUENTA);
        LOC_VALOR = 0;
    }
    if (failed) return;
    trace(" FINALIZANDO PROCESO ");
    GLO.TREG = 0;
    // No lines is not a failure: failed stays false, so the caller still commits the file.
    if (written == 0) {
        trace_always_special(" Exportacion No Generada " + rt::clip(GLO.FILTRADO.str()) +
                             rt::clip(FILTRADO4));
    }
}

// Builds the same conditions twice, for the main query's MCN and for the sub-queries' alias M2. A
// condition added to one has to be added to the other, or a group's net would be summed over other
// rows than the group itself.
void SpecialExport::build_filters() {
    auto lit = [](std::string_view v) { return FNSQLFMT(v); };
    const std::string year = lit(TOSK::MOD.ANO_A.clip()), month = lit(TOSK::MOD.MES_M.clip());
    // A payroll run adds the payroll type, class, year, month and period to the accounting year
    // and month; any other run filters by the accounting year and month alone.
    if (TOSK::MOD.NOMINA != 0) {
        for (const char* p : {"MCN.", "M2."}) {
            const std::string a = p;
            std::string f = a + "TIPO_NOM = " + lit(GLO.TIPO_NOM.clip()) + " AND " + a +
                            "CLASE_NOM  = " + lit(GLO.CLASE_NOM.clip()) + " AND " + a +
                            "ANO_N = " + lit(GLO.ANO.clip()) + " AND " + a +
                            "MES_N = " + lit(GLO.MES.clip()) + " AND " + a +
                            "PERIODO_N = " + lit(GLO.PRD.clip()) + " AND " + a + "ANO = " + year +
                            " AND " + a + "MES = " + month;
            (a == "MCN." ? filter_mcn : filter_m2) = f;
        }
    } else {
        filter_mcn = "MCN.ANO = " + year + " AND " + "MCN.MES = " + month;
        filter_m2 = "M2.ANO = " + year + " AND " + "M2.MES = " + month;
    }
    if (!TOSK::MOD.CBTE.blank()) {
        filter_mcn += " AND MCN.COMPROBANTE = " + lit(TOSK::MOD.CBTE.clip());
        filter_m2 += " AND M2.COMPROBANTE = " + lit(TOSK::MOD.CBTE.clip());
    }
    // The bridge account is left out of the nets as well as of the lines. In SQL a comparison with
    // NULL is not true, so rows with a NULL account code are dropped too once this condition is
    // added.
    if (!TOSK::MOD.CTA_PUENTE.blank()) {
        filter_mcn += " AND MCN.COD_CONTABLE <> " + lit(TOSK::MOD.CTA_PUENTE.clip());
        filter_m2 += " AND M2.COD_CONTABLE <> " + lit(TOSK::MOD.CTA_PUENTE.clip());
    }
}

// The order of the select list is a contract with load_group() and write_line(), which read by
// position: C1 net, C2 date, C3 NIT, C4 account, C5 department, C6 the literal 30 joined to the
// month (month 05 gives 3005), C7 type, C8 value, C9 description.
void SpecialExport::build_plain() {
    const bool by_payroll = TOSK::MOD.NOMINA != 0;
    const std::string period = by_payroll ? "MCN.PERIODO_N, " : "";
    const std::string columns = "MCN.ANO, MCN.MES, " + period +
                                "MCN.COMPROBANTE, MCN.COD_CONTABLE, MCN.NIT, MCN.DPTO, MCN.TIPO, "
                                "MCN.F_TRANS, MCN.DESCRIPCION";
    // Grouping by MCN.TIPO keeps debits and credits in separate rows. Ordering by the same columns
    // brings the rows of one account and NIT together within a voucher, as the key comparison in
    // run() needs.
    group_mcn = "GROUP BY " + columns + "   ORDER BY " + columns + " ";
    // Each of these columns is fixed by the filter or by the match with the outer row, so the
    // sub-query forms a single group. A column that is not fixed would break that.
    group_m2 = std::string("GROUP BY M2.ANO, M2.MES, ") + (by_payroll ? "M2.PERIODO_N, " : "") +
               "M2.COMPROBANTE, M2.COD_CONTABLE, M2.NIT";
    // The net is the group's own voucher's: a sub-query over several vouchers would give
    // one row each, which no engine takes as one value.
    FILTRADO = "SELECT (SELECT SUM(M2.VALOR) FROM MCN M2 WHERE " + filter_m2 + " AND " +
               "M2.NIT = MCN.NIT AND M2.COD_CONTABLE = MCN.COD_CONTABLE AND M2.COMPROBANTE = "
               "MCN.COMPROBANTE " +
               group_m2 + "), " +
               " CONVERT(VARCHAR(10), MCN.F_TRANS,111), MCN.NIT, MCN.COD_CONTABLE, MCN.DPTO, " +
               FNSQLFMT("30") + " " + data::concat_operator() +
               " MCN.MES, MCN.TIPO, SUM(MCN.VALOR), MCN.DESCRIPCION" + " FROM MCN WHERE " +
               filter_mcn + " " + group_mcn;
    // run() appends this half whatever the layout, so it must be empty here.
    FILTRADO4.clear();
}

// The columns by position, as write_line() reads them: C1 date, C2 NIT, C3 net of the type 3 rows,
// C4 description, C5 account, C6 department, C7 NIT again, C8 loan, C9 description again, C10
// sign, C11 net of the account, C12 fiscal code, C13 base.
void SpecialExport::build_fees() {
    const bool by_payroll = TOSK::MOD.NOMINA != 0;
    const std::string period = by_payroll ? "MCN.PERIODO_N, " : "";
    const std::string columns = "MCN.ANO, MCN.MES, " + period +
                                "MCN.COMPROBANTE, MCN.N_PRESTAMO, MCN.TIPOTERCERO, "
                                "MCN.COD_CONTABLE, MCN.NIT, MCN.DPTO, MCN.F_TRANS, "
                                "MCN.DESCRIPCION, MCN.COD_FISCAL";
    group_mcn =
        "GROUP BY " + columns + (by_payroll ? "   ORDER BY " : " ORDER BY ") + columns + " ";
    group_m2 = std::string("GROUP BY M2.ANO, M2.MES, ") + (by_payroll ? "M2.PERIODO_N, " : "") +
               "M2.COMPROBANTE, M2.N_PRESTAMO, M2.TIPOTERCERO, M2.COD_CONTABLE, M2.NIT";
    const std::string db = FNSQLFMT("DB");
    // Debits count as positive and everything else as negative. Debits of 30 against credits of
    // 100 give -70, which the select turns into sign 2 and amount 70; a net of zero or more gets
    // sign 1.
    const std::string net =
        "SUM(CASE WHEN M2.TIPO = " + db + " THEN M2.VALOR ELSE M2.VALOR * -1 END)";
    // Each sub-query gives one value: the group's own voucher, and for the third party's
    // rows of type 3 every account of them together.
    const std::string sub_a = "FROM MCN M2 WHERE " + filter_m2 + " AND " +
                              "M2.NIT = MCN.NIT AND M2.COD_CONTABLE = MCN.COD_CONTABLE AND "
                              "M2.N_PRESTAMO = MCN.N_PRESTAMO AND M2.TIPOTERCERO = "
                              "MCN.TIPOTERCERO AND M2.COMPROBANTE = MCN.COMPROBANTE " +
                              group_m2 + ")";
    const std::string sub_b = "FROM MCN M2 WHERE " + filter_m2 + " AND " +
                              "M2.NIT = MCN.NIT AND M2.TIPOTERCERO = " + FNSQLFMT("3") +
                              " AND M2.N_PRESTAMO = MCN.N_PRESTAMO AND M2.COMPROBANTE = "
                              "MCN.COMPROBANTE )";
    // A third party of another type has no base: 0, which every engine sums with the bases.
    const std::string base =
        "CASE WHEN MCN.TIPOTERCERO = " + FNSQLFMT("2") + " THEN SUM(MCN.BASE) ELSE 0 END";
    // The select is cut in the middle of its column list: this half ends in a comma and the next
    // begins with CASE, so neither can be sent alone.
    FILTRADO = "SELECT CONVERT(VARCHAR(10), MCN.F_TRANS,111), MCN.NIT, (SELECT ABS(" + net + ") " +
               sub_b + "," +
               "MCN.DESCRIPCION, MCN.COD_CONTABLE, MCN.DPTO, MCN.NIT, MCN.N_PRESTAMO, "
               "MCN.DESCRIPCION, ";
    FILTRADO4 = "CASE WHEN (SELECT (" + net + ")" + sub_a + "< 0 THEN " + FNSQLFMT("2") + " ELSE " +
                FNSQLFMT("1") + " END," + "(SELECT ABS(" + net + ") " + sub_a + ",MCN.COD_FISCAL," +
                base + " FROM MCN WHERE " + filter_mcn + " " + group_mcn;
}

// Moves WQBS to the next row and sets ROMPIMIENTO1 from it, leaving the loaded group's fields as
// they were so that run() can still compare the two. When no row comes, either done or failed is
// set.
void SpecialExport::read_row() {
    if (!WQBS.next()) {
        if (rt::error_code() != 0 && rt::error_code() != rt::kNoRecordAvailable) {
            stop_special(" ERROR " + rt::error_text() + " MCN " + rt::driver_message());
            return;
        }
        done = true;
        return;
    }
    ++rows_read;
    g_special.rows = rows_read;
    if (++since_yield >= 100) {
        rt::yield_events();
        since_yield = 0;
    }
    // Rows here are groups, while mcn_rows counts single movements, so the figure can end well
    // below 100: 50 groups out of 200 movements stop at 25.
    GLO.TREG = static_cast<std::int32_t>(rows_read * 100 / mcn_rows);
    TOSK::MOD.FILE = "Contabilizando " + std::to_string(rows_read);
    ROMPIMIENTO1 = up_special(WQBS.C3.str()) + up_special(WQBS.C4.str());
}

// Copies the current row into the group's fields by the plain layout's positions, cut to their
// widths. These copies feed the totals, the key and the trace; the written line takes its values
// from WQBS, so the cuts here do not shape the file.
void SpecialExport::load_group() {
    NETO = rt::to_number(WQBS.C1.clip());
    FECHA = rt::fit_at_most(WQBS.C2.clip(), 10);
    NIT = rt::fit_at_most(WQBS.C3.clip(), 20);
    CUENTA = rt::fit_at_most(WQBS.C4.clip(), 20);
    DEPTO = rt::fit_at_most(WQBS.C5.clip(), 20);
    DOCTO = rt::fit_at_most(WQBS.C6.clip(), 4);
    TIPO = rt::fit_at_most(WQBS.C7.clip(), 2);
    VALOR = rt::to_number(WQBS.C8.clip());
    DESCRIPCION = up_special(rt::fit_at_most(WQBS.C9.str(), 30));
}

// Writes the current WQBS row as 13 columns in either layout. The fees layout pads its text
// columns to fixed widths, while its amounts, like every column of the plain layout, go unpadded.
void SpecialExport::write_line() {
    std::string line;
    auto add = [&line](const std::string& piece) {
        if (!line.empty()) line += '\t';
        line += piece;
    };
    if (fees) {
        auto padded = [](std::string_view v, std::size_t width) {
            return rt::fit_fixed(rt::upper(v), width);
        };
        const std::string loan = rt::clip(WQBS.C8.str());
        const std::size_t n = rt::char_count(loan);
        add(padded(WQBS.C1.str(), 10));
        add(padded(WQBS.C2.str(), 11));
        line += '\t' + whole_special(WQBS.C3.str());
        add(padded(TOSK::MOD.CPTO_FCT.str(), 30));
        add(padded(WQBS.C5.str(), 12));
        add(padded(WQBS.C6.str(), 4));
        add(padded(WQBS.C2.str(), 11));
        // The loan number's last seven characters; a shorter one whole, blank-padded.
        add(padded(n > 7 ? rt::sub(loan, static_cast<long>(n) - 6, 7) : loan, 7));
        add(padded(WQBS.C9.str(), 30));
        add(rt::fit_fixed(WQBS.C10.str(), 1));
        add(whole_special(WQBS.C11.str()));
        add(padded(rt::sub(WQBS.C12.str(), 1, 2), 2));
        add(whole_special(WQBS.C13.str()));
    } else {
        const bool credit = up_special(WQBS.C7.str()) == "CR";
        add(up_special(WQBS.C2.str()));
        add(up_special(WQBS.C3.str()));
        add(whole_special(WQBS.C1.str()));
        add(up_special(TOSK::MOD.CPTO_FCT.str()));
        add(up_special(WQBS.C4.str()));
        add(up_special(WQBS.C5.str()));
        // A credit line carries the row's own NIT here, any other the third party set for the run;
        // the 2 or 1 further down follows the same test.
        add(credit ? up_special(WQBS.C3.str()) : up_special(TOSK::MOD.IDTERCERO.str()));
        add(up_special(WQBS.C6.str()));
        add(up_special(rt::fit_at_most(WQBS.C9.str(), 30)));
        add(credit ? "2" : "1");
        add(whole_special(WQBS.C8.str()));
        // Two blank columns stand where the fees layout has the fiscal code and the base, which
        // keeps the number of columns equal.
        add(" ");
        add(" ");
    }
    if (!files.add(ExportFiles::ARCESP, line)) {
        stop_special(" ERROR AL GRABAR LINEA EN " + file + " ERROR " + files.why());
        return;
    }
    // The file receives the line whole; the copy kept in the outcome is clipped. It is added only
    // after the write succeeded.
    g_special.lines.push_back(rt::clip(line));
    ++written;
}

}  // namespace

// The reference is to the one shared outcome, which the next EXPMCNESP() resets and fills again; a
// caller that needs it for longer has to copy it.
const SpecialOutcome& last_special_export() {
    return g_special;
}

void EXPMCNESP() {
    // One at a time in a process, waited for with the UI lock let go.
    const std::unique_lock hold = rt::lock_letting_ui_go(special_mutex());
    // The outcome is reset after the lock is taken, so a waiting call does not wipe the result of
    // the one still running.
    g_special = SpecialOutcome{};
    const long failures_before = rt::failure_count();
    auto r = std::make_unique<SpecialExport>();
    // The destructor counts the failures however the function is left, including one from the
    // commit below. Being declared last, it runs before the lock is released.
    struct Counted {
        long before;
        ~Counted() { g_special.failures = rt::failure_count() - before; }
    } counted{failures_before};
    r->run();
    // A failed or refused run drops the temporary file. The lines are cleared after a failure
    // because they never reached the real file, while the traced messages and the row count stay
    // in the outcome.
    if (r->failed || !g_special.ran) {
        r->files.discard();
        if (r->failed) g_special.lines.clear();
    } else if (!r->files.commit()) {
        r->stop_special(" ERROR AL REEMPLAZAR ARCHIVO " + r->file + " ERROR " + r->files.why());
        r->files.discard();
        g_special.lines.clear();
    }
}

}  // namespace DEMLA
