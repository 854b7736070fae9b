// The payroll posting of `nomina post`: the periods chosen, the locks held, the posting
// run as the web host asks it, and its summary.
#include "host/commands/post/post_command.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/mcn.h"
#include "data/tables/nom.h"
#include "data/tables/puc.h"
#include "data/tables/wdum.h"
#include "host/commands/post/post_parts.h"
#include "host/help.h"
#include "host/left_out.h"
#include "host/output.h"
#include "host/registers_command.h"
#include "legal/posting/contmlq.h"
#include "legal/posting/summary.h"
#include "legal/process_locks.h"
#include "legal/provisions/prvcco.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace host {

namespace {

constexpr const char* kPostCommandKey = "demla:WicContMLQ";

// The lines of each payroll period of a posting run in the accounting period (DOCTO_REF
// `prefix` followed by type and class).
std::vector<std::string> period_lines(const DEMLA::PostingRun& run, const std::string& year,
                                      const std::string& month, const std::string& prefix) {
    // The result keeps the order of run.periods, one WHERE text per period. PostMonthSummary is
    // read with this list and print_periods later asks for its vouchers by position, so leaving a
    // period out or sorting here would show vouchers under the wrong period.
    std::vector<std::string> lines;
    for (const DEMLA::PostedPeriod& p : run.periods) {
        // The document reference is prefix, type and class joined: with prefix "NV-", type "Q" and
        // class "1" it is "NV-Q1", and with an empty prefix "Q1". This is what keeps novelty lines
        // and payroll lines of the same period apart.
        lines.push_back(post_period_lines(year, month, p.type, p.klass, p.year, p.month, p.period,
                                          prefix + p.type + p.klass));
    }
    return lines;
}

// Per payroll period of a posting run: its state, the lines deleted and written, why it was
// not posted, and per voucher its lines in the accounting period (the summary's voucher
// lists, one per period in order).
void print_periods(const DEMLA::PostingRun& run, const PostMonthSummary& summary, std::ostream& out,
                   nlohmann::ordered_json& doc, bool& balanced) {
    // Position in the summary's voucher lists. It has to advance once for each period of
    // run.periods, in step with the list period_lines built from the same run.
    std::size_t i = 0;
    for (const DEMLA::PostedPeriod& p : run.periods) {
        for (const std::string& line : DEMLA::posted_period_lines(p)) out << line << "\n";
        nlohmann::ordered_json jp;
        jp["tipo_nomina"] = p.type;
        jp["clase_nomina"] = p.klass;
        jp["ano"] = p.year;
        jp["mes"] = p.month;
        jp["periodo"] = p.period;
        jp["estado"] = p.status;
        jp["borradas"] = p.deleted;
        jp["escritas"] = p.written;
        jp["notas"] = p.notes;
        // Per voucher: the debits, the credits, and whether they meet.
        nlohmann::ordered_json vouchers;
        // The balanced flag belongs to the caller, which starts it at true, passes it through here
        // for the vouchers of each period and finally hands it to post.finish.
        post_print_vouchers(summary.vouchers(i++), "  ", out, vouchers, balanced);
        jp["comprobantes"] = vouchers;
        // On a key that is not there yet, push_back turns the null value into an array. A run
        // without periods therefore does not add "periodos" from here.
        doc["periodos"].push_back(jp);
    }
}

}  // namespace

// Checks the options by themselves, before any table is opened. It returns false with the reason
// in `why`. Whether the voucher exists is not asked here but in run_post, by post_voucher_missing.
bool check_post_options(const PostOptions& o, std::string& why) {
    if (!check_accounting_period(o.year, o.month, why)) return false;
    if (o.handling != "1" && o.handling != "2" && o.handling != "3") {
        why = "--manejo-comprobante debe ser 1, 2 o 3: \"" + o.handling + "\"";
        return false;
    }
    // Handling 3 is the one mode that does without a voucher. For 1 and 2 the text is trimmed
    // first, so a voucher made of blanks counts as not given.
    if (o.handling != "3" && rt::trim(o.voucher).empty()) {
        why = "--manejo-comprobante " + o.handling + " necesita --comprobante";
        return false;
    }
    return true;
}

// Goes through checks that each may end the command with their own exit code: options, rights,
// voucher, periods, locks. Only then is the posting run, on one of two paths, and its result is
// read back from DEMLA::last_posting() and from the MCN lines. The order matters: the queue of
// periods and the locks must be in place before the posting starts.
int run_post(const PostOptions& o, Output& output) {
    PostRun post(output);
    if (const int s = post.check(o, check_post_options); s != 0) return s;
    // An omitted year or month falls back to the session's GLO.ANO and GLO.MES, separately: giving
    // just the month combines it with the session's year.
    const std::string year = o.year.empty() ? GLO.ANO.clip() : o.year;
    const std::string month = post_month(o.month.empty() ? GLO.MES.clip() : o.month);
    if (const int refused = post_refused_without_right(kPostCommandKey, output); refused != 0)
        return refused;
    // The window registers the one period through the period dialog, which has its own right.
    if (!is_web_host() && !o.period.empty()) {
        if (const int refused = post_refused_without_right("Tosk:FrmQCN", output); refused != 0)
            return refused;
    }
    rt::OpenedHere cbt(CBT), cpr(CPR), nom(NOM), mcn(MCN), puc(PUC), wdum(WDUM);
    // The same condition as in check_post_options: with handling 3 no voucher is looked up, so one
    // given along with it is not checked.
    if (o.handling != "3") {
        if (const int missing = post_voucher_missing(rt::trim(o.voucher), post.err); missing != 0)
            return missing;
    }

    // The periods: the one named, checked against the calendar, or every period of the month.
    GLO.QCN.free();
    // GLO.QCN is shared by the whole process. Both its entries and its buffer are reset, so
    // nothing a former command registered is mixed into the periods queued next.
    GLO.QCN.buffer = QcnEntry{};
    if (const int s = post_queue_periods(o.period, year, month, post.err); s != 0) return s;

    // The locks: the accounting period, and each payroll period as its payroll run takes it.
    if (const int s = post.take(kPostCommandKey, DEMLA::payroll_posting_locks(year, month)); s != 0)
        return s;

    // Comes after the locks are taken, so a run refused by a lock ends before this point. The
    // other posting commands keep the same order.
    post.start();
    // The accounting period is also set in the shared TOSK::MOD fields, before the web and the
    // window paths divide, so both start from the same values.
    TOSK::MOD.ANO_A = year;
    TOSK::MOD.MES_M = month;
    const std::string request =
        DEMLA::posting_request(year, month, o.handling, rt::trim(o.voucher));
    if (is_web_host()) {
        DEMLA::WICCONTMLQ(request);
    } else {
        // --interactive: the window with the accounting period typed, the periods registered
        // as queued above (the one period through the period dialog, or "Registro Global"),
        // and "Aceptar" pressed; its question goes to the terminal.
        using rt::Act;
        // A copy of the queue, taken before the window runs, because the window registers periods
        // itself and the acts below need the values as they were checked against the calendar.
        const std::vector<QcnEntry> queued = GLO.QCN.entries();
        std::vector<Act> acts = {Act::type("?glo:mes_m", month), Act::type("?glo:ano_a", year)};
        // With handling 3 neither field is typed and the window keeps what it shows on opening.
        // For 1 and 2 the handling is typed before the voucher.
        if (o.handling != "3") {
            acts.push_back(Act::type("?LOC:MNJCBTE", o.handling));
            acts.push_back(Act::type("?LOC:COMPROBANTE", rt::trim(o.voucher)));
        }
        std::vector<std::pair<std::string, std::vector<Act>>> more;
        // Without a named period the acts press ?Button6, which registers the whole month. With
        // one, ?Button5 opens the Tosk:FrmQCN dialog, whose own acts travel in `more` under that
        // window's key.
        if (o.period.empty()) {
            acts.push_back(Act::press("?Button6"));
        } else if (!queued.empty()) {
            const QcnEntry& e = queued.front();
            acts.push_back(Act::press("?Button5"));
            more.push_back(
                {"Tosk:FrmQCN",
                 {Act::type("?GLO:CLASE_NOM", e.CLASE_NOM.clip()),
                  Act::type("?GLO:TIPO_NOM", e.TIPO_NOM.clip()),
                  Act::type("?GLO:MES", e.MES.clip()), Act::type("?GLO:PRD", e.PERIODO.clip()),
                  Act::type("?GLO:ANO", e.ANO.clip()), Act::press("?OkButton")}});
        }
        // The acts are played in order: ?OkButton runs the posting with the periods registered
        // above, and ?Cancel then leaves the window. Pressing them the other way round would leave
        // without posting.
        acts.push_back(Act::press("?OkButton"));
        acts.push_back(Act::press("?Cancel"));
        post_drive_window(
            kPostCommandKey, std::move(acts), [] { DEMLA::WICCONTMLQ(""); }, post.out,
            std::move(more));
    }
    // Both paths leave their outcome here, so everything below is the same for the web host and
    // the window. It is a reference to the last run, not a copy, and must be read before another
    // posting is started.
    const DEMLA::PostingRun& run = DEMLA::last_posting();
    if (const int s = post.storage_failed(); s != 0) return s;
    // A posting that refused to run ends the command with 1, after its reason is written and a
    // failure counted. None of the summary below is printed, since there are no posted periods to
    // describe.
    if (!run.ran) {
        post.err << "nomina: contabilización no realizada:" << run.refusal << "\n";
        rt::count_failure();
        return 1;
    }

    post.accounting_period(year, month);
    post.out << "Contabilización de nómina en el periodo contable " << year << "/" << month << "\n";
    bool balanced = true;
    // The periods' vouchers and the accounts of the accounting period's payroll posting.
    const std::string month_lines =
        "MCN.ANO = " + FNSQLFMT(year) + " AND MCN.MES = " + FNSQLFMT(month);
    // One summary holds the vouchers by period and the accounts of the month. Its third condition
    // restricts the accounts to payroll lines: TIPO_PPR "N" without the "NV-%" references, which
    // are those run_post_novelties selects for its own summary.
    PostMonthSummary summary;
    if (!summary.read(month_lines, period_lines(run, year, month, ""),
                      month_lines + " AND MCN.TIPO_PPR = " + FNSQLFMT("N") +
                          " AND MCN.DOCTO_REF NOT LIKE " + FNSQLFMT("NV-%"))) {
        return post_storage(post.err);
    }
    // Must follow summary.read with the same run, since the vouchers are matched to the periods by
    // their position.
    print_periods(run, summary, post.out, post.doc, balanced);
    post_print_accounts(summary.accounts(), post.out, post.doc);
    // An employee the posted periods paid whom no line carries: a failure naming him.
    nlohmann::ordered_json left_doc = nlohmann::ordered_json::array();
    for (const DEMLA::PostedPeriod& p : run.periods) {
        // rfind with position 0 tests the beginning of the text alone: "OK" and "OK, 12 lines"
        // pass, while "not OK" is skipped.
        if (p.status.rfind("OK", 0) != 0) continue;  // a period not posted says why itself
        // The run found from its own reading of the movement whom no line carries: the
        // period is read again only to say who they are and why.
        if (p.left_out.empty()) continue;
        // A fresh list for each period, filled by reading the period again with the same document
        // reference the posting summary used, type and class without a prefix.
        std::vector<host::LeftOut> left;
        if (!host::left_out_of_posting(p.type, p.klass, p.year, p.month, p.period,
                                       post_period_lines(year, month, p.type, p.klass, p.year,
                                                         p.month, p.period, p.type + p.klass),
                                       left))
            return post_storage(post.err);
        // Each employee found gives one line of text, one entry in the JSON and one counted
        // failure: two employees left out of a period add two failures, even though the period
        // itself is marked OK.
        for (const host::LeftOut& l : left) {
            post.out << "Empleado sin contabilizar (falla) en el periodo "
                     << post_period_text(p.type, p.klass, p.year, p.month, p.period) << ": "
                     << l.employee << (l.name.empty() ? "" : " " + l.name) << ": " << l.reason
                     << "\n";
            left_doc.push_back(
                {{"periodo", post_period_text(p.type, p.klass, p.year, p.month, p.period)},
                 {"empleado", l.employee},
                 {"razon", l.reason}});
            rt::count_failure();
        }
    }
    // The key appears in the JSON just when somebody was left out, so a reader of the document
    // must accept its absence.
    if (!left_doc.empty()) post.doc["sin_contabilizar"] = left_doc;
    return post.finish("Fallas contadas en la contabilización", o.json, balanced);
}

namespace {

// The same key serves for the right, the locks and the driven window of the settlement posting.
constexpr const char* kSettlementKey = "demla:WicContLQE";

// A date of the command line, AAAA-MM-DD; no date when it is not one.
rt::Date option_date(const std::string& text) {
    // The shape is checked by hand before parsing: ten characters with dashes at positions 4 and
    // 7, and digits at the eight remaining positions. "2024-3-05" has nine characters and
    // "2024/03/05" has no dashes, so both give the empty date that callers test with `!`.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return {};
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (text[i] < '0' || text[i] > '9') return {};
    }
    return rt::parse_date(text, "@D10");
}

// Writes a date as the command line expects it, with any slash of the @D10 picture turned into a
// dash. It is used for the text and the JSON, while dates in SQL go through FNSQLFMT.
std::string iso_post_command(rt::Date d) {
    std::string s = rt::format_date(d, "@D10");
    for (char& c : s) {
        if (c == '/') c = '-';
    }
    return s;
}

// Translates the word of --fecha into the one-letter code that the request and the window take.
// The null pointer for an unknown word is also the validity test of check_settlement_post_options,
// so later callers rely on that check having passed.
const char* date_mode_code(const std::string& mode) {
    if (mode == "liquidacion") return "L";
    if (mode == "retiro") return "R";
    if (mode == "contable") return "C";
    return nullptr;
}

}  // namespace

// Reports the first problem found and stops. The comparison of the two dates relies on the two
// checks before it, which have already refused a date that does not parse.
bool check_settlement_post_options(const SettlementPostOptions& o, std::string& why) {
    if (!check_accounting_period(o.year, o.month, why)) return false;
    // An empty date is accepted, because run_post_settlements then takes that end of the range
    // from the accounting calendar.
    if (!o.from.empty() && !option_date(o.from)) {
        why = "--desde debe ser una fecha AAAA-MM-DD: \"" + o.from + "\"";
        return false;
    }
    if (!o.to.empty() && !option_date(o.to)) {
        why = "--hasta debe ser una fecha AAAA-MM-DD: \"" + o.to + "\"";
        return false;
    }
    // Compared when both ends are given. Equal dates pass and mean a range of a single day.
    if (!o.from.empty() && !o.to.empty() && option_date(o.to) < option_date(o.from)) {
        why = "--desde " + o.from + " es posterior a --hasta " + o.to;
        return false;
    }
    if (!date_mode_code(o.date_mode)) {
        why = "--fecha debe ser liquidacion, retiro o contable: \"" + o.date_mode + "\"";
        return false;
    }
    // Either code alone is enough to require a classification, since a code range says nothing
    // without the kind of code it runs over.
    const bool range = !o.range_from.empty() || !o.range_to.empty();
    if (range && rt::trim(o.classification).empty()) {
        why =
            "--codigo-desde y --codigo-hasta necesitan --clasificacion (la clasificación del "
            "rango)";
        return false;
    }
    // The opposite direction of the check above: a classification must be a known one and needs
    // both ends of its range.
    if (!rt::trim(o.classification).empty()) {
        if (!DEMLA::settlement_classification_known(o.classification)) {
            why = "--clasificacion " + o.classification +
                  " no es una clasificación de las liquidaciones: Área, Dpto, Oficio, "
                  "\"Centro de costo\", Grupo, Subgrupo, Ubicación, Proyecto, \"Relación "
                  "Laboral\", \"Relación Sindical\", Empleado, Nómina";
            return false;
        }
        if (o.range_from.empty() || o.range_to.empty()) {
            why = "--clasificacion necesita --codigo-desde y --codigo-hasta";
            return false;
        }
    }
    return true;
}

// Settles the voucher and the date range first, takes the locks, and counts the approved
// settlements. With none it reports and ends; otherwise it runs the posting through the web
// request or the driven window and builds the report from the last run and the MCN lines.
int run_post_settlements(const SettlementPostOptions& o, Output& output) {
    PostRun post(output);
    if (const int s = post.check(o, check_settlement_post_options); s != 0) return s;
    std::ostream& out = post.out;
    std::ostream& err = post.err;
    const std::string year = o.year.empty() ? GLO.ANO.clip() : o.year;
    const std::string month = post_month(o.month.empty() ? GLO.MES.clip() : o.month);
    if (const int refused = post_refused_without_right(kSettlementKey, output); refused != 0)
        return refused;
    rt::OpenedHere cbt(CBT), cpc(CPC), mcn(MCN), puc(PUC), wdum(WDUM);
    // The voucher of the options wins; a blank one is replaced by the parameter Cmpbte:Def. It can
    // still be empty afterwards, which is accepted just when the vouchers come from the rules.
    std::string voucher = rt::trim(o.voucher);
    if (voucher.empty())
        voucher = rt::clip(LEERVSV("Cmpbte:Def", 0, "Comprobante", "Alfanumerica", ""));
    const bool rule_vouchers =
        rt::upper(rt::clip(LEERVSV("Demla:CbteCCULQE", 0,
                                   "Remplazar el comprobate Indicado por el del CCU",
                                   "Alfanumerica", "N"))) == "S";
    // Exit code 2 is what this command returns for input it cannot work with, such as a missing
    // voucher or a month absent from the calendar. The check needs both parameters read above.
    if (voucher.empty() && !rule_vouchers) {
        err << "nomina: falta el comprobante: --comprobante o el parámetro Cmpbte:Def\n";
        return 2;
    }
    // An empty voucher can get this far when rule_vouchers is set, and then there is nothing to
    // look up.
    if (!voucher.empty()) {
        if (const int missing = post_voucher_missing(voucher, err); missing != 0) return missing;
    }
    // The range: as given, else the accounting month's calendar dates.
    rt::Date from = option_date(o.from), to = option_date(o.to);
    // The calendar is needed if either end is missing. With --desde 2024-04-10 alone, the range
    // runs from that day to the CPC.FECHAFIN of the accounting month; with both given, the
    // calendar is not read here.
    if (!from || !to) {
        if (const int missing = post_accounting_month_missing(year, month, err, "el mes contable",
                                                              " (indique --desde y --hasta)");
            missing != 0)
            return missing;
        if (!from) from = CPC.FECHAINI;
        if (!to) to = CPC.FECHAFIN;
        // The order is tested again because one end may come from the options and the other from
        // the calendar, a pair the option check could not compare.
        if (to < from) {
            err << "nomina: el calendario contable de " << year << "/" << month
                << " termina antes de empezar\n";
            return 2;
        }
    }

    // One posting at a time of an accounting day and voucher.
    const std::string day = rt::format_number(static_cast<double>(rt::day_of(from)), "@N02");
    // The day is that of the start of the range, in two digits: a range from 2024-04-05 gives
    // "05". The same text is part of the MCN condition further down, so lock and report speak of
    // the same day. The voucher and the rule_vouchers flag also go into the locks.
    if (const int s = post.take(kSettlementKey, DEMLA::settlement_posting_locks(
                                                    year, month, day, voucher, rule_vouchers));
        s != 0) {
        return s;
    }
    // Nothing approved in the range: said plainly, before the posting reads anything.
    {
        // A null pointer cannot be turned into a std::string; the option check has already refused
        // every mode for which date_mode_code returns one.
        const std::string mode = date_mode_code(o.date_mode);
        // The date column follows the mode: R takes the retirement date, C the accounting date and
        // L the settlement date. BETWEEN includes both ends, so settlements of the first and last
        // day are counted.
        const char* column = mode == "R"   ? "LQE.F_RETIRO"
                             : mode == "C" ? "LQE.FECHACTABLE"
                                           : "LQE.F_LIQ";
        if (!WDUM.send_sql("SELECT COUNT(*) FROM LQE WHERE LQE.ESTADO = " + FNSQLFMT("2") +
                           " AND " + column + " BETWEEN " + FNSQLFMT(from) + " AND " +
                           FNSQLFMT(to)) ||
            !WDUM.next())
            return post_storage(err);
        // Nothing to do, which is no failure.
        if (rt::to_number(WDUM.C1.clip()) == 0) {
            // This early end starts the run and fills the document too, with an empty list and
            // zero counts, so a reader finds the same basic keys as after a posting. Nothing in
            // MCN is deleted or written on this path.
            post.start();
            post.accounting_period(year, month);
            post.doc["desde"] = iso_post_command(from);
            post.doc["hasta"] = iso_post_command(to);
            post.doc["liquidaciones"] = nlohmann::ordered_json::array();
            post.doc["borradas"] = 0;
            post.doc["escritas"] = 0;
            out << "Contabilización de liquidaciones definitivas del " << iso_post_command(from)
                << " al " << iso_post_command(to) << " en el periodo contable " << year << "/"
                << month << ", comprobante "
                << (voucher.empty() ? std::string("de cada regla") : voucher) << "\n";
            out << "Nada que hacer: ninguna liquidación aprobada en " << year << "/" << month
                << " (del " << iso_post_command(from) << " al " << iso_post_command(to)
                << "); se aprueba con " << whole_command("settlement --aprobar --empleado EMPLEADO")
                << "\n";
            return post.finish("Fallas contadas en la contabilización", o.json);
        }
    }
    // Decided once on the trimmed text and used three times: to fill the selection, to set the
    // window's ?LOC:CLASIFICA field and to build the web request.
    const bool classified = !rt::trim(o.classification).empty();
    if (classified) {
        DEMLA::classify_settlements(o.classification, o.range_from, o.range_to);
    } else {
        // The selection lives in global state. Without a classification the queue and the filter
        // are emptied, so that those of a former run do not narrow this one.
        GLO.QCL.free();
        GLO.FILTRADO = "";
    }

    // The shared accounting period is set after the locks and before either path, as run_post
    // does.
    post.start();
    TOSK::MOD.ANO_A = year;
    TOSK::MOD.MES_M = month;
    if (!is_web_host()) {
        // --interactive: the window with the options typed into it and "Aceptar" pressed;
        // its question goes to the terminal.
        using rt::Act;
        std::vector<Act> acts;
        // The voucher is typed when one is known and the rules do not replace it. Otherwise the
        // field stays as the window opens it.
        if (!rule_vouchers && !voucher.empty())
            acts.push_back(Act::type("?loc:comprobante", voucher));
        acts.push_back(Act::type("?glo:ano_a", year));
        acts.push_back(Act::type("?glo:mes_m", month));
        acts.push_back(Act::type("?loc:f_d", rt::format_date(from, "@d6.")));
        acts.push_back(Act::type("?loc:f_h", rt::format_date(to, "@d6.")));
        acts.push_back(Act::type("?LOC:TPFECHA", date_mode_code(o.date_mode)));
        // This sets the classification mark alone. The codes themselves were already prepared by
        // classify_settlements before the window opened.
        if (classified) acts.push_back(Act::type("?LOC:CLASIFICA", "1"));
        acts.push_back(Act::press("?Button4"));
        post_drive_window(
            kSettlementKey, std::move(acts), [] { DEMLA::WICCONTLQE(""); }, out);
    } else {
        // The web host gets everything in one request text instead of typed fields: period, dates,
        // voucher, date code and the classification mark.
        DEMLA::WICCONTLQE(DEMLA::settlement_request(year, month, from, to, voucher,
                                                    date_mode_code(o.date_mode), classified));
    }
    // The filter is global and would outlive this command, so it is emptied again after both
    // paths.
    GLO.FILTRADO = "";
    const DEMLA::SettlementPosting& run = DEMLA::last_settlement_posting();
    if (const int s = post.storage_failed(); s != 0) return s;
    nlohmann::ordered_json& doc = post.doc;
    post.accounting_period(year, month);
    doc["desde"] = iso_post_command(from);
    doc["hasta"] = iso_post_command(to);
    doc["comprobante"] = voucher;
    out << "Contabilización de liquidaciones definitivas del " << iso_post_command(from) << " al "
        << iso_post_command(to) << " en el periodo contable " << year << "/" << month
        << ", comprobante " << (voucher.empty() ? std::string("de cada regla") : voucher) << "\n";
    // Unlike run_post, a posting that did not run does not end the command here: the reason is
    // printed and the rest of the document is still filled. The failure is counted if none has
    // been counted yet, so one refusal is not counted twice.
    if (!run.ran) {
        out << "Contabilización no realizada:" << run.refusal << "\n";
        if (post.failures() == 0) rt::count_failure();
    }
    nlohmann::ordered_json settlements = nlohmann::ordered_json::array();
    for (const DEMLA::PostedSettlement& p : run.settlements) {
        settlements.push_back(
            {{"empleado", p.employee}, {"liquidacion", p.header}, {"lineas", p.lines}});
    }
    doc["liquidaciones"] = settlements;
    for (const std::string& line : DEMLA::settlement_posting_lines(run)) out << line << "\n";
    doc["borradas"] = run.deleted;
    doc["escritas"] = run.written;
    doc["sin_parametrizacion"] = run.unposted;
    // Nothing to post is said and is no failure; an earlier posting deleted with nothing in
    // its place, or settlement lines left without rules, is one, counted by the run.
    const std::string where =
        "MCN.ANO = " + FNSQLFMT(year) + " AND MCN.MES = " + FNSQLFMT(month) +
        " AND MCN.DIA = " + FNSQLFMT(day) + " AND MCN.DOCTO_REF = " + FNSQLFMT("Definitv") +
        (voucher.empty() || rule_vouchers ? std::string()
                                          : " AND MCN.COMPROBANTE = " + FNSQLFMT(voucher));
    bool balanced = true;
    nlohmann::ordered_json vouchers;
    // The report reads MCN again, so storage can still fail after the posting itself is done. Both
    // reads end the command with the storage error instead of showing a partial summary.
    if (!post_print_vouchers(where, "", out, vouchers, balanced)) return post_storage(err);
    doc["comprobantes"] = vouchers;
    if (!post_print_accounts(where, out, doc)) return post_storage(err);
    return post.finish("Fallas contadas en la contabilización", o.json, balanced);
}

// Posts the settlements of a whole accounting month through run_post_settlements. It first counts
// the approved ones itself, so a month without them gets one short line and result 0 instead of
// the full report.
int run_post_month_settlements(const std::string& year, const std::string& month, Output& output) {
    std::ostream& out = output.text();
    const std::string y = year.empty() ? GLO.ANO.clip() : year;
    const std::string m = post_month(month.empty() ? GLO.MES.clip() : month);
    rt::OpenedHere cpc(CPC), wdum(WDUM);
    CPC.clear();
    CPC.COMPANIA = GLO.CIAUSR.clip();
    CPC.ANO = y;
    CPC.MES = m;
    // A failed read means either no calendar record or a storage error, and rt::storage_failed
    // tells them apart. Without a record the function returns 0 and posts nothing.
    if (!CPC.get(CPC.CPCLLAVE)) return rt::storage_failed() ? post_storage(output.err()) : 0;
    // Counts by F_LIQ, the column that goes with the "liquidacion" date mode, between the first
    // and last day of the calendar month.
    const std::string sql = "SELECT COUNT(*) FROM LQE WHERE LQE.ESTADO = " + FNSQLFMT("2") +
                            " AND LQE.F_LIQ BETWEEN " + FNSQLFMT(CPC.FECHAINI) + " AND " +
                            FNSQLFMT(CPC.FECHAFIN);
    if (!WDUM.send_sql(sql) || !WDUM.next()) return post_storage(output.err());
    if (rt::to_number(WDUM.C1.clip()) == 0) {
        out << "Liquidaciones definitivas: ninguna aprobada en " << y << "/" << m
            << "; no se contabiliza ninguna\n";
        return 0;
    }
    // Just the period is set and the other options keep their defaults. With no dates given,
    // run_post_settlements takes the range from the same calendar record as the count above.
    SettlementPostOptions o;
    o.year = y;
    o.month = m;
    return run_post_settlements(o, output);
}

bool check_novelty_post_options(const NoveltyPostOptions& o, std::string& why) {
    // Both are required, since run_post_novelties uses them directly and has no fallback to the
    // session's period as the payroll posting has.
    if (o.year.empty() || o.month.empty()) {
        why = "nomina post novelties necesita --anio-contable y --mes-contable";
        return false;
    }
    if (!check_accounting_period(o.year, o.month, why)) return false;
    // Two emptiness flags that differ mean that one half of the posting period is missing. Both
    // empty is accepted: the novelties then go to the accounting period itself.
    if (o.post_year.empty() != o.post_month.empty()) {
        why = "--anio-posteo y --mes-posteo van juntos";
        return false;
    }
    if (!check_accounting_period(o.post_year, o.post_month, why)) {
        // The period check writes its reason into `why`; the prefix tells which of the two periods
        // it is about.
        why = "el periodo a contabilizar: " + why;
        return false;
    }
    return true;
}

// Works with two periods: the payroll periods of `year` and `month` are the source, and the lines
// go to `post_year` and `posting_month`. A NoveltyWindow object first tests that the posting is
// possible, then the locks are taken, and the real window is run by the batch driver.
int run_post_novelties(const NoveltyPostOptions& o, Output& output) {
    constexpr const char* kNoveltyKey = "demla:WicContNVN";
    PostRun post(output);
    if (const int s = post.check(o, check_novelty_post_options); s != 0) return s;
    std::ostream& out = post.out;
    std::ostream& err = post.err;
    const std::string year = o.year, month = post_month(o.month);
    const std::string post_year = o.post_year.empty() ? year : o.post_year;
    const std::string posting_month = o.post_month.empty() ? month : post_month(o.post_month);
    if (const int refused = post_refused_without_right(kNoveltyKey, output); refused != 0)
        return refused;
    rt::OpenedHere mcn(MCN), puc(PUC), wdum(WDUM);
    DEMLA::NoveltyWindow w;
    if (!w.open()) return output.failure("la ventana de contabilización de novedades no abrió");
    if (!w.accept_accounting_period(year, month)) {
        // A refused period may be a storage error or a period the calendar does not have. The
        // storage flag is asked first, so a failed read is not reported as a wrong period.
        if (rt::storage_failed()) return post_storage(err);
        err << "nomina: el periodo contable " << year << "/" << month
            << " no está en el calendario contable de " << GLO.CIAUSR.clip() << "\n";
        return 2;
    }
    if (!w.accept_posting_period(post_year, posting_month)) {
        if (rt::storage_failed()) return post_storage(err);
        err << "nomina: el periodo a contabilizar " << post_year << "/" << posting_month
            << " no está en el calendario contable de " << GLO.CIAUSR.clip() << "\n";
        return 2;
    }
    if (!w.register_global()) return post_storage(err);
    // The refresh has to follow the global registration, because it tells whether the registered
    // periods leave something to accept. Ending here avoids taking locks for a run with nothing to
    // post.
    if (!w.refresh().accept) {
        err << "nomina: no hay periodos de nómina de " << year << "/" << month
            << " para contabilizar\n";
        return 2;
    }
    // One novelty posting of a period to post at a time.
    if (const int s =
            post.take(kNoveltyKey, DEMLA::novelty_posting_locks(post_year, posting_month));
        s != 0) {
        return s;
    }
    post.start();
    // The window under the batch driver: both periods typed, "Registro Global", "Aceptar",
    // then "Salir"; its question takes its continue branch.
    using rt::Act;
    // The source period is typed into the ?glo fields and the receiving period into the ?LOC
    // fields. The returned driver is kept because the window's messages are read from it after the
    // storage check.
    const auto driver = run_window_in_batch(
        kNoveltyKey,
        {Act::type("?glo:mes_m", month), Act::type("?glo:ano_a", year),
         Act::type("?LOC:MES", posting_month), Act::type("?LOC:ANO", post_year),
         Act::press("?Button6"), Act::press("?OkButton"), Act::press("?Cancel")},
        [] { DEMLA::WICCONTNVN(); });
    if (const int s = post.storage_failed(); s != 0) return s;
    print_window_messages(*driver, out);
    const DEMLA::PostingRun& run = DEMLA::last_novelty_posting();
    nlohmann::ordered_json& doc = post.doc;
    post.accounting_period(year, month);
    doc["ano_posteo"] = post_year;
    doc["mes_posteo"] = posting_month;
    out << "Contabilización de novedades de los periodos de " << year << "/" << month
        << " en el periodo " << post_year << "/" << posting_month << "\n";
    bool balanced = true;
    const std::string month_lines =
        "MCN.ANO = " + FNSQLFMT(post_year) + " AND MCN.MES = " + FNSQLFMT(posting_month);
    // Everything is read from the receiving period with the "NV-" references, both in the lines by
    // period and in the accounts. It is the counterpart of the NOT LIKE condition in run_post, so
    // neither summary takes in the other's lines.
    PostMonthSummary summary;
    if (!summary.read(month_lines, period_lines(run, post_year, posting_month, "NV-"),
                      month_lines + " AND MCN.DOCTO_REF LIKE " + FNSQLFMT("NV-%"))) {
        return post_storage(err);
    }
    print_periods(run, summary, out, doc, balanced);
    post_print_accounts(summary.accounts(), out, doc);
    return post.finish("Fallas contadas en la contabilización", o.json, balanced);
}

// Kind "P" changes just the wording of the first message; the checks are the same for both kinds.
bool check_provision_post_options(const ProvisionPostOptions& o, std::string& why) {
    if (o.year.empty() || o.month.empty()) {
        why = std::string(o.kind == "P" ? "la contabilización de parafiscales"
                                        : "la contabilización de provisiones") +
              " necesita --anio-contable y --mes-contable";
        return false;
    }
    if (!check_accounting_period(o.year, o.month, why)) return false;
    // The length is measured after trimming, as run_post_provisions trims the filter before using
    // it: 20 characters with blanks around them still pass.
    if (rt::trim(o.voucher_filter).size() > 20) {
        why = "--comprobante-filtro tiene más de 20 caracteres";
        return false;
    }
    if (!o.classification.empty() && !DEMLA::provision_classification_known(o.classification)) {
        why = "clasificación desconocida: " + o.classification +
              " (Área, Dpto, Oficio, \"Centro de costo\", Grupo, Subgrupo, Ubicación, Proyecto, "
              "\"Relación Laboral\", \"Relación Sindical\", Empleado)";
        return false;
    }
    if (o.classification.empty() != (o.range_from.empty() && o.range_to.empty())) {
        why = "--clasificacion va con --codigo-desde y --codigo-hasta";
        return false;
    }
    return true;
}

// Checks the filter voucher and the right, queues the periods, prepares the classification and
// takes the locks before the run. Web request and driven window then leave their result in
// last_provision_run(), from which the whole report is built without reading the posted lines
// again.
int run_post_provisions(const ProvisionPostOptions& o, Output& output) {
    constexpr const char* kProvisionKey = "Demla:PrvCCO_SM";
    PostRun post(output);
    if (const int s = post.check(o, check_provision_post_options); s != 0) return s;
    std::ostream& out = post.out;
    std::ostream& err = post.err;
    const std::string year = o.year, month = post_month(o.month);
    const std::string filter = rt::trim(o.voucher_filter);
    if (!filter.empty()) {
        if (const int s = post_voucher_missing(filter, err); s != 0) return s;
    }
    if (const int refused = post_refused_without_right(kProvisionKey, output); refused != 0)
        return refused;
    // The periods: the one named, checked against the calendar, or every period of the month.
    GLO.QCN.free();
    // The same reset of the shared queue as in run_post; post_queue_periods below fills it, and
    // the one named period is later read from it.
    GLO.QCN.buffer = QcnEntry{};
    rt::OpenedHere cpr(CPR);
    if (const int s = post_queue_periods(o.period, year, month, err); s != 0) return s;
    const bool classified = !o.classification.empty();
    if (classified) DEMLA::classify_provisions(o.classification, o.range_from, o.range_to);
    // One provision run of a kind and accounting month at a time.
    if (const int s = post.take(kProvisionKey, DEMLA::provision_locks(o.kind, year, month));
        s != 0) {
        return s;
    }
    post.start();
    // The kind is not part of the request nor typed into the window, so it has to be set before
    // either path starts the process.
    post_set_provision_kind(o.kind);
    TOSK::MOD.ANO_A = year;
    TOSK::MOD.MES_M = month;
    if (is_web_host()) {
        // The report choice travels apart from the request text and must be set before PRVCCO_SM
        // is called. On the window path the same choice decides which button is pressed.
        DEMLA::set_provision_report_run(o.report);
        DEMLA::PRVCCO_SM(" ", DEMLA::provision_start(year, month, filter, o.by_ini, classified));
    } else {
        // --interactive: the window with the options typed into it, the periods registered
        // ("Registro Global", or the one period through "Registrar Nomina"), the run's button
        // pressed and then "Salir"; its questions go to the terminal.
        using rt::Act;
        std::vector<Act> acts = {Act::type("?glo:mes_m", month), Act::type("?glo:ano_a", year)};
        if (!filter.empty()) acts.push_back(Act::type("?LOC:COMPROBANTE_FILTRO", filter));
        // Both marks are typed explicitly as "1" or "0", so the result does not depend on how the
        // window opens them.
        acts.push_back(Act::type("?LOC:DISTINI", o.by_ini ? "1" : "0"));
        acts.push_back(Act::type("?LOC:CLASIFICA", classified ? "1" : "0"));
        std::vector<std::pair<std::string, std::vector<Act>>> more;
        if (o.period.empty()) {
            acts.push_back(Act::press("?Button6"));
        } else {
            // The first entry of the queue is the one named period, as checked against the
            // calendar by post_queue_periods.
            const QcnEntry e = GLO.QCN.entry(1);
            acts.push_back(Act::press("?Button5"));
            more.push_back(
                {"Tosk:FrmQCN",
                 {Act::type("?GLO:TIPO_NOM", e.TIPO_NOM.clip()),
                  Act::type("?GLO:MES", e.MES.clip()), Act::type("?GLO:PRD", e.PERIODO.clip()),
                  Act::type("?GLO:ANO", e.ANO.clip()), Act::press("?OkButton")}});
        }
        // ?Button7 runs the report and ?BtnGenerar the generation. It comes after the periods are
        // registered, and ?Close ends the window once the run is over.
        acts.push_back(Act::press(o.report ? "?Button7" : "?BtnGenerar"));
        acts.push_back(Act::press("?Close"));
        post_drive_window(
            kProvisionKey, std::move(acts), [] { DEMLA::PRVCCO_SM(" ", " "); }, out,
            std::move(more));
    }
    if (const int s = post.storage_failed(); s != 0) return s;
    const DEMLA::ProvisionRun& run = DEMLA::last_provision_run();
    nlohmann::ordered_json& doc = post.doc;
    doc["tipo"] = o.kind;
    post.accounting_period(year, month);
    out << (o.kind == "P" ? "Parafiscales" : "Provisiones") << " por centro de costo de " << year
        << "/" << month << "\n";
    // The command goes on after a run that did not take place, so the document still gets its
    // lists and counts. An empty refusal means no reason was recorded, and the text then says the
    // window closed without generating.
    if (!run.ran) {
        // No run is a failure, also when the window closed before one started.
        post.not_run("proceso no realizado:" +
                         (run.refusal.empty() ? std::string(" la ventana se cerró sin generar")
                                              : run.refusal),
                     run.refusal);
    }
    post_print_list("Parámetros cargados", "parametros", run.parameters, out, doc);
    post_print_list("Agrupaciones cargadas", "agrupaciones", run.groupings, out, doc);
    post_print_list("Grupos de oficio", "grupos_oficio", run.occupation_groups, out, doc);
    post_print_list("Empleados cargados", "empleados", run.employees, out, doc);
    // Load stops are printed one per line and also stored as a list, which is empty when every
    // load went through.
    for (const std::string& l : run.load_failures) out << "Carga detenida:" << l << "\n";
    doc["cargas_detenidas"] = run.load_failures;
    nlohmann::ordered_json periods = nlohmann::ordered_json::array();
    for (const DEMLA::ProvisionPeriod& p : run.periods) {
        periods.push_back({{"tipo_nomina", p.type},
                           {"clase_nomina", p.klass},
                           {"ano", p.year},
                           {"mes", p.month},
                           {"periodo", p.period},
                           {"estado", p.status},
                           {"lineas", p.lines}});
    }
    doc["periodos"] = periods;
    for (const std::string& line : DEMLA::provision_run_lines(run)) out << line << "\n";
    doc["lineas"] = run.written;
    // Lines built and lines written are reported apart, next to the undone mark and the number
    // deleted, so a reader can see when a run built lines without keeping as many.
    doc["lineas_construidas"] = run.lines;
    doc["deshecho"] = run.undone;
    doc["lineas_borradas"] = run.deleted;
    nlohmann::ordered_json vouchers = nlohmann::ordered_json::array();
    // The totals come from the run's own result. The difference is debits minus credits rounded to
    // cents, so tiny remainders of the subtraction do not show: 1250.75 against 1250.50 gives
    // 0.25, and a negative value means more credits.
    for (const auto& v : run.vouchers) {
        vouchers.push_back({{"comprobante", v.voucher},
                            {"lineas", v.lines},
                            {"debitos", v.debits},
                            {"creditos", v.credits},
                            {"diferencia", rt::round_to(v.debits - v.credits, 0.01)}});
    }
    doc["comprobantes"] = vouchers;
    nlohmann::ordered_json accounts = nlohmann::ordered_json::array();
    for (const auto& a : run.accounts) {
        accounts.push_back({{"comprobante", a.voucher},
                            {"codigo", a.code},
                            {"cuenta", a.account},
                            {"naturaleza", a.side},
                            {"lineas", a.lines},
                            {"valor", a.value}});
    }
    doc["cuentas"] = accounts;
    doc["mensaje_final"] = run.final_message;
    // No balance flag is passed here, unlike in the other postings. A difference between debits
    // and credits is seen in "diferencia" of each voucher.
    return post.finish("Fallas contadas", o.json);
}

}  // namespace host
