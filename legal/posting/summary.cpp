/*
 * Turns the outcome of posting runs (payroll, novelties, settlements, PILA, provisions, payments,
 * adjustments, reversals) and of a special export into lines of Spanish text. Each summary
 * function reads a finished run without changing it, tells apart a run that did not start, one
 * that was cancelled and one that worked, and ends with a failure count. Counts come from the run
 * structure, but several summaries also query the movement table MCN for voucher balances, through
 * the shared WDUM table. Those balances show what MCN holds at the time of the call, so the
 * summary has to be built after the run has written its lines.
 */
#include "legal/posting/summary.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/money.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/period_words.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

// A payroll period in a posting's summary: its type and class, the period in words.
std::string period_named(const std::string& type, const std::string& payroll_class,
                         const std::string& year, const std::string& month,
                         const std::string& period) {
    // Type and class are clipped for display only; the conditions on MCN elsewhere receive them as
    // the period holds them.
    return rt::clip(type) + "/" + rt::clip(payroll_class) + " de " +
           rt::period_words(year, month, period);
}

}  // namespace

// Builds a bare SQL condition on MCN, without WHERE, so callers can place it in a query or append
// more AND terms, as reversed_period_movement does. Two periods are involved: `year` and `month`
// are the accounting period the lines were posted into, while the `payroll_` pair and `period` say
// which payroll they came from. Swapping them still gives valid SQL but selects other lines. Each
// value goes through FNSQLFMT, and `reference` is compared with equality, so it must be spelled as
// the posting wrote it.
std::string period_movement_lines(const std::string& year, const std::string& month,
                                  const std::string& type, const std::string& payroll_class,
                                  const std::string& payroll_year, const std::string& payroll_month,
                                  const std::string& period, const std::string& reference) {
    return "MCN.ANO = " + FNSQLFMT(year) + " AND MCN.MES = " + FNSQLFMT(month) +
           " AND MCN.TIPO_NOM = " + FNSQLFMT(type) +
           " AND MCN.CLASE_NOM = " + FNSQLFMT(payroll_class) +
           " AND MCN.ANO_N = " + FNSQLFMT(payroll_year) +
           " AND MCN.MES_N = " + FNSQLFMT(payroll_month) +
           " AND MCN.PERIODO_N = " + FNSQLFMT(period) +
           " AND MCN.DOCTO_REF = " + FNSQLFMT(reference);
}

// The first line carries the label, status and both counts; notes follow, indented by two blanks
// to sit under their period.
std::vector<std::string> posted_period_lines(const PostedPeriod& p) {
    std::vector<std::string> lines = {
        "Periodo " + period_named(p.type, p.klass, p.year, p.month, p.period) + ": " + p.status +
        ", líneas anteriores borradas " + std::to_string(p.deleted) + ", líneas escritas " +
        std::to_string(p.written)};
    for (const std::string& note : p.notes) lines.push_back("  " + rt::trim(note));
    // `rfind("OK", 0) == 0` is a prefix test, so a status such as "OK Procesado" passes too. A
    // period with another status gets no such line, because zero counts there do not show that
    // there was nothing to post. With written 0 and deleted 4 the line is left out as well, since
    // the run did change something.
    if (p.status.rfind("OK", 0) == 0 && p.written == 0 && p.deleted == 0)
        lines.push_back("  Nada que hacer: el periodo no tiene movimiento que contabilizar");
    return lines;
}

// States whether a voucher's two sides meet. The sign of a mismatch is kept: debits 100 and
// credits 90 give a difference of 10, the reverse gives -10.
std::string voucher_balance_line(const std::string& voucher, double debits, double credits) {
    // Rounded to cents before the comparison with zero, because sums held in doubles carry tiny
    // residues: 0.1 + 0.2 against 0.3 leaves about 5.6e-17, which would otherwise be reported as a
    // mismatch.
    const double difference = rt::round_to(debits - credits, 0.01);
    return "Comprobante " + voucher + ": débitos " + amounts::money(debits) + ", créditos " +
           amounts::money(credits) + ", " +
           (difference == 0 ? std::string("cuadrado")
                            : "descuadrado por " + amounts::money(difference));
}

// Counterpart of voucher_balance_line for runs that keep their own voucher totals, so it can show
// the number of lines as well and needs no query.
std::string voucher_total_line(const std::string& voucher, long lines, double debits,
                               double credits) {
    // Same cent rounding as in voucher_balance_line, so both functions call a voucher balanced
    // under the same rule.
    const double difference = rt::round_to(debits - credits, 0.01);
    return "Comprobante " + voucher + ": " + std::to_string(lines) + " líneas, débitos " +
           amounts::money(debits) + ", créditos " + amounts::money(credits) + ", " +
           (difference == 0 ? std::string("cuadrado") : "diferencia " + amounts::money(difference));
}

namespace {

// Per voucher of the movement's lines `where` selects: its sides, and whether they meet.
void add_voucher_balances(std::vector<std::string>& out, const std::string& where,
                          const std::string& indent) {
    // WDUM is a shared global table; this local object stays in scope until the function returns,
    // covering the early return as well as the read loop.
    rt::OpenedHere wdum(WDUM);
    // `where` lands directly between WHERE and GROUP BY, so it must be a complete, non-empty
    // condition. A line whose TIPO is neither DB nor CR adds 0 to both sums, yet its voucher still
    // gets a row. The order of the selected columns matters: the loop below reads the voucher from
    // C1, debits from C2 and credits from C3.
    if (!WDUM.send_sql("SELECT MCN.COMPROBANTE, SUM(CASE WHEN MCN.TIPO = 'DB' THEN MCN.VALOR "
                       "ELSE 0 END), SUM(CASE WHEN MCN.TIPO = 'CR' THEN MCN.VALOR ELSE 0 "
                       "END) FROM MCN WHERE " +
                       where + " GROUP BY MCN.COMPROBANTE ORDER BY MCN.COMPROBANTE")) {
        // The driver's message is put into the text before the error is cleared on the next line.
        // A failed read becomes one line of the summary and the caller carries on with the rest.
        out.push_back(indent + "No se pudieron leer los comprobantes: " + rt::driver_message());
        rt::clear_error();
        return;
    }
    // A condition that matches no lines yields no rows because of the GROUP BY, and then nothing
    // is added to `out`.
    while (WDUM.next()) {
        out.push_back(indent + voucher_balance_line(WDUM.C1.clip(), rt::to_number(WDUM.C2.clip()),
                                                    rt::to_number(WDUM.C3.clip())));
    }
    // Clears the error state once reading is over, so that none is left pending for the code that
    // runs next.
    rt::clear_error();
}

// Each period a posting run posted into `year`/`month` with its vouchers (its lines under
// `prefix` followed by type and class), then the totals, or "Nada que hacer" with
// `nothing_in` naming what no period had.
void add_posted_periods(std::vector<std::string>& out, const PostingRun& run,
                        const std::string& year, const std::string& month,
                        const std::string& prefix, const std::string& payroll_month,
                        const std::string& nothing_in) {
    long written = 0, deleted = 0;
    // Both counts are added up before the `continue`, so a period that only deleted earlier lines
    // still reaches the totals. It has no new vouchers to show, hence no query for it.
    for (const PostedPeriod& p : run.periods) {
        for (std::string& line : posted_period_lines(p)) out.push_back(std::move(line));
        written += p.written;
        deleted += p.deleted;
        if (p.written == 0) continue;
        // The reference is the prefix joined to type and class without a separator: prefix "NV-",
        // type "N" and class "Q" give "NV-NQ". An empty prefix leaves "NQ", which keeps payroll
        // lines and novelty lines of one period apart.
        add_voucher_balances(out,
                             period_movement_lines(year, month, p.type, p.klass, p.year, p.month,
                                                   p.period, prefix + p.type + p.klass),
                             "  ");
    }
    // Only when nothing was written and nothing deleted is it called nothing to do; written 0 with
    // deleted 5 prints the totals. `payroll_month` arrives already joined, such as "2024/05". An
    // empty period list ends in "estaba registrado", a filled one in "tiene" plus `nothing_in`.
    if (written == 0 && deleted == 0) {
        out.push_back("Nada que hacer: ningún periodo de nómina de " + payroll_month +
                      (run.periods.empty() ? " estaba registrado" : " tiene " + nothing_in));
    } else {
        out.push_back("Líneas escritas: " + amounts::count(written) +
                      ", líneas anteriores "
                      "borradas: " +
                      amounts::count(deleted));
    }
}

// A run that did not start: why, the refusal trimmed, or that its button was never pressed.
std::string not_run(const std::string& what, const std::string& refusal) {
    // Trimming comes first so that a refusal made only of blanks counts as empty and gets the
    // button wording instead of a blank reason.
    const std::string why = rt::trim(refusal);
    return what + " no realizada: " + (why.empty() ? std::string("no se pulsó Aceptar") : why);
}

}  // namespace

// Both arguments are ready-made Spanish phrases: "Reversión cancelada" and "la reversión anterior"
// give "Reversión cancelada: se deshizo lo que escribió; la reversión anterior queda como estaba".
// `kept` has to be singular to agree with "queda".
std::string cancelled_run_line(const std::string& cancelled, const std::string& kept) {
    return cancelled + ": se deshizo lo que escribió; " + kept + " queda como estaba";
}

// Three exits: not started, cancelled, and posted. Only the last one looks at the periods and
// queries MCN.
std::vector<std::string> payroll_posting_summary(const PostingRun& run, const std::string& year,
                                                 const std::string& month, long failures) {
    std::vector<std::string> out;
    // Built up front because each of the three exits below closes with it.
    const std::string failed = "Fallas contadas en la contabilización: " + std::to_string(failures);
    // Checked before the heading is added, so a run that never started shows just its reason and
    // the failure count.
    if (!run.ran) {
        out.push_back(not_run("Contabilización", run.refusal));
        out.push_back(failed);
        return out;
    }
    out.push_back("Contabilización de nómina en el periodo contable " + year + "/" + month);
    if (run.cancelled) {
        out.push_back(cancelled_posting_line());
        out.push_back(failed);
        return out;
    }
    // Here the payroll month and the accounting month are the same, so one pair serves both the
    // condition on MCN and the text. The empty prefix makes the reference plain type plus class.
    add_posted_periods(out, run, year, month, "", year + "/" + month,
                       "movimiento liquidado que contabilizar");
    out.push_back(failed);
    return out;
}

// Works with two months: `year` and `month` name the payroll periods the novelties belong to,
// `post_year` and `post_month` the accounting period that receives the lines.
std::vector<std::string> novelty_posting_summary(const PostingRun& run, const std::string& year,
                                                 const std::string& month,
                                                 const std::string& post_year,
                                                 const std::string& post_month, long failures) {
    std::vector<std::string> out;
    const std::string failed = "Fallas contadas en la contabilización: " + std::to_string(failures);
    // Added before the run is examined, so unlike the payroll summary this one keeps its heading
    // even when the run did not start.
    out.push_back("Contabilización de novedades de los periodos de " + year + "/" + month +
                  " en el periodo " + post_year + "/" + post_month);
    if (!run.ran) {
        out.push_back(not_run("Contabilización", run.refusal));
    } else if (run.cancelled) {
        out.push_back(cancelled_posting_line());
    } else {
        // The posting month goes to the query and the payroll month only to the text. Passing the
        // payroll month to both would look for balances in the wrong accounting period whenever
        // the two differ.
        add_posted_periods(out, run, post_year, post_month, "NV-", year + "/" + month,
                           "novedades que contabilizar");
    }
    out.push_back(failed);
    return out;
}

// True only for a run that started, met no refusal, rollback or cancellation, and has no lines
// written, deleted or listed as unposted. The unposted list counts because an entry there means
// something was found but could not be posted, which is not the same as finding nothing.
bool settlement_posting_found_nothing(const SettlementPosting& run) {
    return run.ran && run.refusal.empty() && !run.rolled_back && !run.cancelled &&
           run.written == 0 && run.deleted == 0 && run.unposted.empty();
}

// Lists settlements, counts and unposted lines first, then the closing remarks. The remarks depend
// on each other: a rollback or a refusal already explains why no line was written, so the "no
// generada" text is held back in those cases.
std::vector<std::string> settlement_posting_lines(const SettlementPosting& run) {
    std::vector<std::string> out;
    for (const PostedSettlement& p : run.settlements) {
        out.push_back("  Liquidación " + std::to_string(p.header) + " del empleado " + p.employee +
                      ": " + std::to_string(p.lines) + " líneas");
    }
    out.push_back("Líneas anteriores borradas " + std::to_string(run.deleted) +
                  ", líneas escritas " + std::to_string(run.written));
    for (const std::string& line : run.unposted) out.push_back("  " + rt::trim(line));
    if (run.rolled_back)
        out.push_back("La contabilización falló y se deshizo: la anterior queda como estaba");
    // A refusal given after the run had started. One given before is reported by
    // settlement_posting_summary, which does not call this function when `ran` is false.
    const bool declined = run.ran && !run.refusal.empty();
    if (declined) out.push_back("Contabilización no realizada: " + run.refusal);
    // The nothing-found test goes first because such a run also has `written` at 0 and would
    // otherwise match the next branch. With written 0 and deleted 3 the text says the earlier
    // posting is gone and was not replaced; with both at 0 but an unposted entry it says only that
    // no line was written.
    if (settlement_posting_found_nothing(run))
        out.push_back(
            "Nada que hacer: las liquidaciones aprobadas no tienen líneas que contabilizar");
    else if (run.ran && run.written == 0 && !run.rolled_back && !declined)
        out.push_back(run.deleted > 0 ? "Contabilización no generada: se borró la anterior y no "
                                        "se escribió ninguna línea en su lugar"
                                      : "Contabilización no generada: ninguna línea escrita");
    return out;
}

// Beyond the state of the run, this needs the date range and voucher choice it was started with,
// because the query for the balances is rebuilt from them.
std::vector<std::string> settlement_posting_summary(const SettlementPosting& run,
                                                    const std::string& year,
                                                    const std::string& month, rt::Date from,
                                                    rt::Date to, const std::string& voucher,
                                                    bool rule_vouchers) {
    auto iso = [](rt::Date d) { return rt::format_date(d, "@D6"); };
    // A voucher is named only when one was given and `rule_vouchers` is off; otherwise the text
    // says each rule has its own. The query below uses the same test to decide whether to filter
    // by voucher, so the two must change together.
    std::vector<std::string> out = {
        "Contabilización de liquidaciones definitivas del " + iso(from) + " al " + iso(to) +
        " en el periodo contable " + year + "/" + month + ", comprobante " +
        (voucher.empty() || rule_vouchers ? std::string("de cada regla") : voucher)};
    if (!run.ran) {
        out.push_back("Contabilización no realizada: " +
                      (run.refusal.empty() ? std::string("no se pulsó Aceptar") : run.refusal));
    } else if (run.cancelled) {
        out.push_back(cancelled_posting_line());
    } else if (run.settlements.empty() && run.written == 0 && run.deleted == 0 &&
               run.refusal.empty()) {
        out.push_back("Nada que hacer: ninguna liquidación definitiva aprobada del " + iso(from) +
                      " al " + iso(to));
    } else {
        for (std::string& line : settlement_posting_lines(run)) out.push_back(std::move(line));
        // Pads the day to two characters, since DIA is compared with a text value: 5 becomes "05"
        // and 12 stays "12". Only the day of `from` enters the condition; `to` appears in the text
        // alone.
        const std::string day =
            (rt::day_of(from) < 10 ? "0" : "") + std::to_string(rt::day_of(from));
        rt::OpenedHere wdum(WDUM);
        // Written out here rather than through add_voucher_balances, whose shared condition has no
        // day. The select list has the same shape, so C1, C2 and C3 again hold voucher, debits and
        // credits. The reference "Definitv" is a value compared with DOCTO_REF, so its spelling is
        // part of the condition.
        if (WDUM.send_sql(
                "SELECT MCN.COMPROBANTE, SUM(CASE WHEN MCN.TIPO = 'DB' THEN MCN.VALOR ELSE 0 END), "
                "SUM(CASE WHEN MCN.TIPO = 'CR' THEN MCN.VALOR ELSE 0 END) FROM MCN WHERE MCN.ANO "
                "= " +
                FNSQLFMT(year) + " AND MCN.MES = " + FNSQLFMT(month) +
                " AND MCN.DIA = " + FNSQLFMT(day) + " AND MCN.DOCTO_REF = " + FNSQLFMT("Definitv") +
                (voucher.empty() || rule_vouchers ? std::string()
                                                  : " AND MCN.COMPROBANTE = " + FNSQLFMT(voucher)) +
                " GROUP BY MCN.COMPROBANTE ORDER BY MCN.COMPROBANTE")) {
            while (WDUM.next()) {
                out.push_back(voucher_balance_line(WDUM.C1.clip(), rt::to_number(WDUM.C2.clip()),
                                                   rt::to_number(WDUM.C3.clip())));
            }
        }
        // Runs whether or not the query succeeded, so neither outcome leaves an error pending.
        rt::clear_error();
    }
    out.push_back("Fallas contadas en la contabilización: " + std::to_string(run.failures));
    return out;
}

// With `entries` true each employee, service and administrator combination gets its own line; with
// false they shrink to one count of distinct employees. Voucher totals come from the run itself,
// so no query is made.
std::vector<std::string> pila_posting_lines(const PilaPosting& run, bool entries) {
    std::vector<std::string> out;
    if (run.rolled_back)
        out.push_back("Proceso deshecho: la contabilización anterior queda como estaba");
    out.push_back("Líneas de la contabilización anterior borradas: " + std::to_string(run.deleted));
    out.push_back("Líneas escritas: " + std::to_string(run.written));
    for (const auto& v : run.vouchers)
        out.push_back(voucher_total_line(v.voucher, v.lines, v.debits, v.credits));
    if (entries) {
        for (const auto& e : run.entries) {
            out.push_back("  " + e.employee + " " + e.service + " " + e.administrator + ": " +
                          std::to_string(e.lines) + " líneas, débitos " + amounts::money(e.debits) +
                          ", créditos " + amounts::money(e.credits));
        }
    } else {
        // One employee can appear in several entries, one for each service or administrator, so
        // names are made distinct before counting. The sort is required because std::unique drops
        // only adjacent repeats: B, A, B sorts to A, B, B and is reduced to A, B, which counts as
        // 2.
        std::vector<std::string> employees;
        for (const auto& e : run.entries) employees.push_back(e.employee);
        std::sort(employees.begin(), employees.end());
        employees.erase(std::unique(employees.begin(), employees.end()), employees.end());
        out.push_back("Empleados contabilizados: " +
                      amounts::count(static_cast<long long>(employees.size())));
    }
    out.push_back("Líneas parafiscales: " + std::to_string(run.parafiscal));
    out.push_back("Líneas de la cuenta corriente: " + std::to_string(run.current_account));
    for (const std::string& n : run.notices) out.push_back("Aviso: " + n);
    return out;
}

// Takes the accounting period and the PILA period separately; the heading shows both, along with
// the number of the sheet.
std::vector<std::string> pila_posting_summary(const PilaPosting& run, const std::string& year,
                                              const std::string& month,
                                              const std::string& pila_year,
                                              const std::string& pila_month, long failures) {
    std::vector<std::string> out = {"Contabilización del PILA " + pila_year + "/" + pila_month +
                                    " (planilla " + std::to_string(run.cnscat) + ") en " + year +
                                    "/" + month};
    // A refusal counts as not done even if the run had started, so no counts are shown beside it.
    if (!run.ran || !run.refusal.empty()) {
        out.push_back("Contabilización no realizada: " + (run.refusal.empty()
                                                              ? std::string("no se pulsó Aceptar")
                                                              : rt::trim(run.refusal)));
    } else {
        for (std::string& line : pila_posting_lines(run, false)) out.push_back(std::move(line));
        // The rollback test keeps an undone run, whose counts may be zero, from being described as
        // having had nothing to post.
        if (run.written == 0 && run.deleted == 0 && !run.rolled_back)
            out.push_back("Nada que hacer: la planilla " + std::to_string(run.cnscat) +
                          " no tiene líneas de aportes que contabilizar en " + pila_year + "/" +
                          pila_month);
    }
    out.push_back("Fallas contadas: " + std::to_string(failures));
    return out;
}

// Matches the whole status text exactly, including its odd spacing and spelling, so a changed
// status in the run would drop through to the last return and be shown as it is.
std::string provision_status_text(const ProvisionPeriod& p) {
    // The status the run keeps in its list, in the office's words.
    if (p.status == "OK Procesado,Sinembargo Revise" && p.lines > 0)
        return "procesado; revise las " + std::to_string(p.lines) +
               " líneas escritas contra el movimiento de nómina del periodo: cuentas, centros de "
               "costo y valores";
    // Reached only when `lines` is not positive, because the test above returns for the same
    // status with lines. With 12 lines the user is told to check those 12; with 0, to check that
    // the period has a settled payroll.
    if (p.status == "OK Procesado,Sinembargo Revise")
        return "procesado sin ninguna línea: revise que el periodo tenga nómina liquidada; el mes "
               "ya tiene contabilización de nómina";
    if (p.status == "OK Procesado,No generado Revise")
        return "procesado sin ninguna línea: revise que el periodo tenga nómina liquidada y que "
               "sus conceptos tengan provisión o aporte definido";
    if (p.status == "No Procesado")
        return "no procesado: revise el calendario de nómina del periodo y el contable del mes";
    // A status without a wording of its own is passed on unchanged, so new ones still show up in
    // the summary.
    return p.status;
}

// Goes from the general to the detailed: periods, counts, voucher totals, then accounts. Voucher
// and account figures are those the run collected, not read back from MCN.
std::vector<std::string> provision_run_lines(const ProvisionRun& run) {
    std::vector<std::string> out;
    for (const ProvisionPeriod& p : run.periods) {
        out.push_back("Periodo " + period_named(p.type, p.klass, p.year, p.month, p.period) + ": " +
                      provision_status_text(p) + ", líneas " + std::to_string(p.lines));
    }
    out.push_back("Líneas escritas: " + std::to_string(run.written));
    // Cancellation is tested first, so a run flagged as both cancelled and undone gets one line,
    // the more specific one.
    if (run.cancelled)
        out.push_back(cancelled_run_line("Proceso cancelado", "la contabilización anterior"));
    else if (run.undone)
        out.push_back("Proceso deshecho: la contabilización anterior queda como estaba");
    out.push_back("Líneas de la contabilización anterior borradas: " + std::to_string(run.deleted));
    for (const auto& v : run.vouchers)
        out.push_back(voucher_total_line(v.voucher, v.lines, v.debits, v.credits));
    for (const auto& a : run.accounts) {
        out.push_back("  " + a.voucher + " " + a.code + " " + a.account + " " + a.side + ": " +
                      std::to_string(a.lines) + " líneas, " + amounts::money(a.value));
    }
    // The marker is searched for anywhere in the message, not just at its start. When it is found,
    // advice on what to check is appended; any other message is printed as it came, and an empty
    // one adds no line.
    if (!run.final_message.empty()) {
        // What to review when nothing was generated.
        out.push_back(run.final_message +
                      (run.final_message.find("No generado Revise") != std::string::npos
                           ? ": ningún periodo dio líneas; revise que los periodos tengan nómina "
                             "liquidada y que sus conceptos tengan provisión o aporte definido"
                           : std::string()));
    }
    return out;
}

// `kind` "P" selects the parafiscal wording, and any other value falls to provisions, here and in
// the closing line.
std::vector<std::string> provision_summary(const ProvisionRun& run, const std::string& kind,
                                           const std::string& year, const std::string& month,
                                           long failures) {
    std::vector<std::string> out = {std::string(kind == "P" ? "Parafiscales" : "Provisiones") +
                                    " por centro de costo de " + year + "/" + month};
    if (!run.ran) {
        // An empty refusal is worded as not generated. The refusal is used as it stands, without
        // trimming.
        out.push_back("Proceso no realizado: " +
                      (run.refusal.empty() ? std::string("no se generó") : run.refusal));
        out.push_back("Fallas contadas: " + std::to_string(failures));
        return out;
    }
    // The sizes of the loaded lists are shown before the results, so a run without lines can be
    // traced to employees, parameters or groupings that did not load.
    out.push_back("Empleados cargados: " + std::to_string(run.employees.size()) +
                  ", parámetros: " + std::to_string(run.parameters.size()) +
                  ", agrupaciones: " + std::to_string(run.groupings.size()));
    for (const std::string& l : run.load_failures) out.push_back("Carga detenida:" + l);
    for (std::string& line : provision_run_lines(run)) out.push_back(std::move(line));
    // An undone run is left out because its zero counts would not mean that the periods had
    // nothing to give.
    if (run.written == 0 && run.deleted == 0 && !run.undone)
        out.push_back("Nada que hacer: ningún periodo de " + year + "/" + month +
                      " dio líneas de " +
                      (kind == "P" ? std::string("parafiscales") : std::string("provisiones")));
    out.push_back("Fallas contadas: " + std::to_string(failures));
    return out;
}

// Prints the heading and both groups of counts whatever the state of the run, so one that did not
// start shows its counts as the structure holds them. The remarks in between explain those counts.
std::vector<std::string> payment_posting_lines(const PaymentPosting& run, const std::string& year,
                                               const std::string& month, const std::string& voucher,
                                               const std::string& transfer_voucher,
                                               const std::string& debit_account,
                                               bool transfers_only) {
    std::vector<std::string> out = {
        std::string(transfers_only ? "Contabilización de transferencias"
                                   : "Contabilización de cheques y transferencias") +
        " de los periodos de " + year + "/" + month + " (comprobantes " + voucher + " y " +
        transfer_voucher + ", cuenta débito " + debit_account + ")"};
    // A run that neither started nor gave a refusal gets no line here; payment_posting_summary
    // adds the button wording for it.
    if (!run.ran && !run.refusal.empty())
        out.push_back("Contabilización no realizada: " + rt::trim(run.refusal));
    // At most one of the two lines appears, and cancellation takes precedence over a rollback.
    if (run.cancelled)
        out.push_back(cancelled_posting_line());
    else if (run.rolled_back)
        out.push_back("Contabilización deshecha: no se escribió nada");
    out.push_back("Periodos: " + std::to_string(run.periods) +
                  "; pagos contabilizados: " + std::to_string(run.payments) +
                  "; líneas borradas: " + std::to_string(run.deleted) +
                  "; líneas escritas: " + std::to_string(run.written));
    out.push_back("Movimientos bancarios borrados: " + std::to_string(run.movements_deleted) +
                  "; creados: " + std::to_string(run.movements_built) + " con " +
                  std::to_string(run.movement_lines) + " líneas");
    return out;
}

// Returns an empty string when the remark does not apply, so callers test the result instead of
// repeating the conditions. It goes by payments and deleted lines; zero periods reads
// "registrados", while periods without payments read "que contabilizar".
std::string payment_posting_nothing(const PaymentPosting& run) {
    if (!run.ran || run.rolled_back || run.cancelled || run.payments != 0 || run.deleted != 0)
        return {};
    return "Nada que hacer: los periodos no tienen cheques ni transferencias " +
           std::string(run.periods == 0 ? "registrados" : "que contabilizar");
}

// Only words the case; it does not check that nothing was written, so the caller decides when it
// applies. For "cheques" and 12 the text reports the earlier posting of 12 lines as deleted with
// nothing in its place.
std::string replaced_by_nothing(const std::string& what, long long deleted) {
    return "Contabilización de " + what + " no generada: se borró la anterior (" +
           std::to_string(deleted) + " líneas) y no se escribió ninguna línea en su lugar";
}

// Condition for the payment lines of one month, in the bare form add_voucher_balances expects. The
// company is read from the global GLO at the moment of the call, so the result follows the company
// set there. No voucher is named, so the cheque and transfer vouchers are both covered.
std::string payment_posting_movement(const std::string& year, const std::string& month) {
    return "MCN.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) + " AND MCN.ANO = " + FNSQLFMT(year) +
           " AND MCN.MES = " + FNSQLFMT(month) + " AND MCN.DOCTO_REF = " + FNSQLFMT("Cheques");
}

// Adds to payment_posting_lines what depends on the database or closes the report: balances, the
// nothing-to-do remark, notices and the failure count.
std::vector<std::string> payment_posting_summary(const PaymentPosting& run, const std::string& year,
                                                 const std::string& month,
                                                 const std::string& voucher,
                                                 const std::string& transfer_voucher,
                                                 const std::string& debit_account,
                                                 bool transfers_only) {
    std::vector<std::string> out = payment_posting_lines(
        run, year, month, voucher, transfer_voucher, debit_account, transfers_only);
    // Completes the case payment_posting_lines leaves out; the two conditions exclude each other,
    // so the reason is never given twice.
    if (!run.ran && run.refusal.empty()) out.push_back(not_run("Contabilización", ""));
    // Balances are read only if the run started and was not rolled back. The query takes in the
    // whole month's payment lines under the reference, not just those of this run.
    if (run.ran && !run.rolled_back) {
        add_voucher_balances(out, payment_posting_movement(year, month), "  ");
        if (const std::string nothing = payment_posting_nothing(run); !nothing.empty())
            out.push_back(nothing);
    }
    for (const std::string& n : run.notices) out.push_back("  " + n);
    out.push_back("Fallas contadas en la contabilización: " + std::to_string(run.failures));
    return out;
}

// The adjustment counterpart of posted_period_lines, labelled by document reference since one run
// covers a single period.
std::vector<std::string> adjustment_posting_lines(const AdjustmentPosting& run) {
    std::vector<std::string> out = {"Ajustes " + run.docto_ref + ": " + run.status +
                                    ", líneas anteriores borradas " + std::to_string(run.deleted) +
                                    ", líneas escritas " + std::to_string(run.written)};
    for (const std::string& note : run.notes) out.push_back("  " + rt::trim(note));
    return out;
}

// Two periods again: the payroll period that was adjusted, in words, and the accounting period
// that receives the lines, as year/month.
std::string adjustment_posting_heading(const std::string& type, const std::string& payroll_class,
                                       const std::string& payroll_year,
                                       const std::string& payroll_month, const std::string& period,
                                       const std::string& year, const std::string& month) {
    return "Contabilización de ajustes del periodo " +
           period_named(type, payroll_class, payroll_year, payroll_month, period) +
           ", en el periodo contable " + year + "/" + month;
}

// Empty result means the remark does not apply. The status must begin with "OK", so a failed run
// with zero counts is not presented as one that had no adjustments.
std::string adjustment_posting_nothing(const AdjustmentPosting& run) {
    if (!run.ran || !run.refusal.empty() || run.cancelled || run.status.rfind("OK", 0) != 0 ||
        run.written != 0 || run.deleted != 0)
        return {};
    return "Nada que hacer: el periodo no tiene ajustes que contabilizar";
}

// Receives the payroll and accounting periods from the caller because the condition for the
// balances needs both; the run contributes its reference, counts and status.
std::vector<std::string> adjustment_posting_summary(
    const AdjustmentPosting& run, const std::string& type, const std::string& payroll_class,
    const std::string& payroll_year, const std::string& payroll_month, const std::string& period,
    const std::string& year, const std::string& month) {
    std::vector<std::string> out = {adjustment_posting_heading(type, payroll_class, payroll_year,
                                                               payroll_month, period, year, month)};
    if (!run.refusal.empty()) {
        out.push_back(not_run("Contabilización", run.refusal));
    } else if (run.cancelled) {
        out.push_back(cancelled_posting_line());
    } else {
        for (std::string& line : adjustment_posting_lines(run)) out.push_back(std::move(line));
        // Queried only when lines were written, using the reference stored in the run rather than
        // one rebuilt from type and class, so the balances belong to the same document the lines
        // above name.
        if (run.ran && run.written > 0) {
            add_voucher_balances(
                out,
                period_movement_lines(year, month, type, payroll_class, payroll_year, payroll_month,
                                      period, run.docto_ref),
                "");
        }
        if (const std::string nothing = adjustment_posting_nothing(run); !nothing.empty())
            out.push_back(nothing);
    }
    out.push_back("Fallas contadas en la contabilización: " + std::to_string(run.failures));
    return out;
}

// The reversal and distribution counts are passed in separately, because this line splits what was
// written into those two parts; `p.written` is not used.
std::vector<std::string> reversed_period_lines(const PostedPeriod& p, long reversed, long shares) {
    std::vector<std::string> out = {
        "Periodo " + period_named(p.type, p.klass, p.year, p.month, p.period) + ": " + p.status +
        ", líneas anteriores borradas " + std::to_string(p.deleted) + ", líneas de reversión " +
        std::to_string(reversed) + ", líneas de distribución " + std::to_string(shares)};
    for (const std::string& note : p.notes) out.push_back("  " + rt::trim(note));
    return out;
}

// Narrows the period's condition in two ways: the reference is "Rev_" plus type and class, so type
// "N" and class "M" look for "Rev_NM", and the voucher must be the final one. Here `year` and
// `month` are the accounting period, while the payroll period comes from `p`.
std::string reversed_period_movement(const PostedPeriod& p, const std::string& year,
                                     const std::string& month, const std::string& final_voucher) {
    return period_movement_lines(year, month, p.type, p.klass, p.year, p.month, p.period,
                                 "Rev_" + p.type + p.klass) +
           " AND MCN.COMPROBANTE = " + FNSQLFMT(final_voucher);
}

// `voucher` is the one being reversed and `final_voucher` the one that receives the new lines; the
// balances below are those of the final one.
std::vector<std::string> reversal_summary(const ReversalPosting& run, const std::string& year,
                                          const std::string& month, const std::string& voucher,
                                          const std::string& final_voucher, long failures) {
    std::vector<std::string> out = {"Reversión y distribución de la nómina del comprobante " +
                                    voucher + " en el comprobante " + final_voucher +
                                    ", periodo contable " + year + "/" + month};
    if (!run.ran) {
        out.push_back(not_run("Reversión", run.refusal));
    } else if (run.cancelled) {
        out.push_back(cancelled_run_line("Reversión cancelada", "la reversión anterior"));
    } else {
        long written = 0, deleted = 0;
        // Walks by index because `reversed` and `shares` run parallel to `periods`. If either list
        // is shorter, the missing positions count as 0: with three periods and two reversed
        // counts, the third period shows 0 instead of reading past the end.
        for (std::size_t i = 0; i < run.periods.size(); ++i) {
            const PostedPeriod& p = run.periods[i];
            const long reversed = i < run.reversed.size() ? run.reversed[i] : 0;
            const long shares = i < run.shares.size() ? run.shares[i] : 0;
            for (std::string& line : reversed_period_lines(p, reversed, shares))
                out.push_back(std::move(line));
            // The total is built from the two parallel lists, so it agrees with the figures
            // printed for each period.
            written += reversed + shares;
            deleted += p.deleted;
            // A period without new lines is skipped, which saves a query that would have no fresh
            // lines to report.
            if (reversed + shares > 0)
                add_voucher_balances(out, reversed_period_movement(p, year, month, final_voucher),
                                     "  ");
        }
        for (const std::string& line : run.unposted) out.push_back("  " + rt::trim(line));
        if (written == 0 && deleted == 0)
            out.push_back("Nada que hacer: ningún periodo tiene líneas del comprobante " + voucher +
                          " que reversar en " + year + "/" + month);
    }
    out.push_back("Fallas contadas en la reversión: " + std::to_string(failures));
    return out;
}

// Prints how the run ended ahead of the counts, with cancellation taking precedence, so the
// figures are read in that light.
std::vector<std::string> contribution_adjustment_counts(
    const TOSK::ContributionAdjustmentRun& run) {
    std::vector<std::string> out;
    if (run.cancelled)
        out.push_back(cancelled_run_line("Proceso cancelado", "el ajuste anterior"));
    else if (run.undone)
        out.push_back("Proceso deshecho: las líneas anteriores quedan como estaban");
    out.push_back("Líneas borradas: " + std::to_string(run.deleted));
    out.push_back("Líneas escritas: " + std::to_string(run.written));
    return out;
}

// Uses the same `kind` rule as provision_summary: "P" is the parafiscal wording, any other value
// the provisions one.
std::vector<std::string> contribution_adjustment_summary(const TOSK::ContributionAdjustmentRun& run,
                                                         const std::string& kind,
                                                         const std::string& year,
                                                         const std::string& month, long failures) {
    std::vector<std::string> out = {"Ajuste de " +
                                    std::string(kind == "P" ? "parafiscales" : "provisiones") +
                                    " por centro de costo de " + year + "/" + month};
    if (!run.ran) {
        out.push_back("Proceso no realizado: " + (run.refusal.empty()
                                                      ? std::string("no se pulsó Generación")
                                                      : rt::trim(run.refusal)));
    } else {
        out.push_back("Parámetros cargados: " + std::to_string(run.parameters.size()) +
                      ", agrupaciones: " + std::to_string(run.groupings.size()) +
                      ", empleados trabajados: " + std::to_string(run.employees.size()));
        for (const std::string& r : run.recomputed) out.push_back("  Recalculado " + r);
        for (std::string& line : contribution_adjustment_counts(run))
            out.push_back(std::move(line));
        // Follows a flag set by the run rather than zero counts, because the wording gives a
        // specific cause: no employee both joined and left within the month.
        if (run.no_double_lines)
            out.push_back(
                "Nada que hacer: ningún empleado ingresó y se retiró en el mes, no hay aportes de "
                "doble línea que ajustar");
    }
    out.push_back("Fallas contadas en el ajuste: " + std::to_string(failures));
    return out;
}

// Combines two results: `window` tells whether the export took place and why not, `run` holds the
// file, its lines and a possible remark. `run` is consulted only if the export happened.
std::vector<std::string> special_export_summary(const SpecialWindowOutcome& window,
                                                const SpecialOutcome& run, const std::string& year,
                                                const std::string& month,
                                                const std::string& voucher, long failures) {
    std::vector<std::string> out = {"Exportación especial del periodo contable " + year + "/" +
                                    month +
                                    (voucher.empty() ? std::string() : ", comprobante " + voucher)};
    if (!window.exported) {
        out.push_back("Exportación no realizada" +
                      (window.refusal.empty() ? std::string() : ": " + rt::trim(window.refusal)));
    } else {
        out.push_back("Archivo " + run.file + ": " + std::to_string(run.lines.size()) + " líneas" +
                      (run.fees ? " (honorarios)" : ""));
        // The refusal has two roles. Without lines it replaces the standard reason after "Nada que
        // hacer"; with lines the file has content, so the text is added as a remark on its own
        // line.
        if (run.lines.empty())
            out.push_back("Nada que hacer: " + (run.refusal.empty()
                                                    ? std::string("el periodo no tiene movimiento "
                                                                  "que exportar")
                                                    : rt::trim(run.refusal)));
        else if (!run.refusal.empty())
            out.push_back(rt::trim(run.refusal));
    }
    out.push_back("Fallas contadas en la exportación especial: " + std::to_string(failures));
    return out;
}

}  // namespace DEMLA
