// The frame the posting orders of `nomina post` share.
#include "host/commands/post/post_parts.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/run_lock.h"
#include "data/tables/cbt.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "host/checks.h"
#include "host/output.h"
#include "host/rights_admin.h"
#include "legal/posting/kernel.h"
#include "legal/posting/summary.h"
#include "legal/process_locks.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/postgres.h"
#include "runtime/sql.h"
#include "runtime/sqlserver.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace host {

std::string post_month(const std::string& month) {
    return month.size() == 1 ? "0" + month : month;
}

bool check_accounting_period(const std::string& year, const std::string& month, std::string& why,
                             bool required) {
    if ((required || !year.empty()) && (year.size() != 4 || !all_digits(year))) {
        why = "--anio-contable debe ser un año de cuatro cifras: \"" + year + "\"";
        return false;
    }
    if (required || !month.empty()) {
        const long m = all_digits(month) ? static_cast<long>(rt::to_number(month)) : 0;
        if (m < 1 || m > 12) {
            why = "--mes-contable debe ser un mes de 1 a 12: \"" + month + "\"";
            return false;
        }
    }
    return true;
}

int post_refused_without_right(const char* key, Output& output) {
    return refused_without_rights({key}, output);
}

int post_voucher_missing(const std::string& voucher, std::ostream& err) {
    rt::OpenedHere cbt(CBT);
    CBT.clear();
    CBT.COMPANIA = GLO.CIAUSR.clip();
    CBT.COMPROBANTE = voucher;
    if (CBT.get(CBT.CBTLLAVE)) return 0;
    if (rt::storage_failed()) return post_storage(err);
    err << "nomina: el comprobante " << voucher << " no existe en los comprobantes de "
        << GLO.CIAUSR.clip() << "\n";
    return 2;
}

int post_accounting_month_missing(const std::string& year, const std::string& month,
                                  std::ostream& err, const char* what, const char* after) {
    rt::OpenedHere cpc(CPC);
    CPC.clear();
    CPC.COMPANIA = GLO.CIAUSR.clip();
    CPC.ANO = year;
    CPC.MES = month;
    if (CPC.get(CPC.CPCLLAVE)) return 0;
    if (rt::storage_failed()) return post_storage(err);
    err << "nomina: " << what << " " << year << "/" << month
        << " no está en el calendario contable de " << GLO.CIAUSR.clip() << after << "\n";
    return 2;
}

int post_payroll_period_missing(const std::string& period, std::ostream& err) {
    rt::OpenedHere cpr(CPR);
    CPR.clear();
    CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
    CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
    CPR.ANO = GLO.ANO.clip();
    CPR.MES = GLO.MES.clip();
    CPR.PERIODO = period;
    if (CPR.get(CPR.CPRLLAVE)) return 0;
    if (rt::storage_failed()) return post_storage(err);
    err << "nomina: "
        << payroll_period_missing(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(), GLO.ANO.clip(),
                                  GLO.MES.clip(), period)
        << "\n";
    return 2;
}

std::string post_period_text(const std::string& type, const std::string& payroll_class,
                             const std::string& year, const std::string& month,
                             const std::string& period) {
    return type + "/" + payroll_class + " " + year + "-" + month + "-" + period;
}

std::string post_period_lines(const std::string& year, const std::string& month,
                              const std::string& type, const std::string& payroll_class,
                              const std::string& payroll_year, const std::string& payroll_month,
                              const std::string& period, const std::string& reference) {
    return DEMLA::period_movement_lines(year, month, type, payroll_class, payroll_year,
                                        payroll_month, period, reference);
}

int post_take_locks(data::WriterLocks& locks, const std::string& process,
                    const std::vector<data::LockAsk>& asks, std::ostream& err,
                    const char* refused) {
    std::string said;
    const auto outcome = DEMLA::take_process_locks(locks, process, asks, refused, said, false);
    if (outcome == data::WriterLocks::Outcome::Taken) return 0;
    err << "nomina: " << refused << ": " << said << "\n";
    return outcome == data::WriterLocks::Outcome::Failed && rt::storage_failed() ? 5 : 4;
}

void post_set_provision_kind(const std::string& kind) {
    GLO.TIPPRV = kind;
    GLO.DSCPRV = kind == "P" ? "Parafiscales por C.Costo" : "Procesos de Provisiones por C.Costo";
}

namespace {

constexpr const char* kDebits = "SUM(CASE WHEN MCN.TIPO = 'DB' THEN MCN.VALOR ELSE 0 END)";
constexpr const char* kCredits = "SUM(CASE WHEN MCN.TIPO = 'CR' THEN MCN.VALOR ELSE 0 END)";

// The debits and credits of the lines `where` per `key` of MCN, in the key's order, with
// `more` (aggregates of MCN named as the query's) after the key. On SQLite the lines are
// summed per key as stored, a sort by bytes rather than under the text collation, and those
// few sums then grouped and ordered under the collation: the same groups, sums and order
// for a fraction of the compares. The server groups by hash.
std::string summary_sql(const char* key, const std::string& more, const std::string& outer_more,
                        const std::string& where) {
    if (rt::thread_connection().postgres()) {
        return std::string("SELECT MCN.") + key + ", " + more + kDebits + ", " + kCredits +
               " FROM MCN WHERE " + where + " GROUP BY MCN." + key + " ORDER BY MCN." + key;
    }
    const std::string collated = std::string(" COLLATE ") + rt::kTextCollation;
    return "SELECT K, " + outer_more + "SUM(D), SUM(C) FROM (SELECT MCN." + key + " AS K, " + more +
           kDebits + " AS D, " + kCredits + " AS C FROM MCN WHERE " + where + " GROUP BY MCN." +
           key + " COLLATE BINARY) GROUP BY K" + collated + " ORDER BY K" + collated;
}

}  // namespace

namespace {

// A list of `key` as WDUM lands the summary's statement over `where`: the key, the name
// when `named`, the debits and the credits.
bool summary_list(const char* key, bool named, const std::string& where, PostSummaryList& list) {
    const std::string sql =
        named ? summary_sql(key, "MAX(MCN.DESCRIPCION) AS N, ",
                            "MAX(N COLLATE " + std::string(rt::kTextCollation) + "), ", where)
              : summary_sql(key, "", "", where);
    list.clear();
    if (!WDUM.send_sql(sql)) return false;
    while (WDUM.next()) {
        PostSummaryEntry e;
        e.key = WDUM.C1.clip();
        if (named) e.name = WDUM.C2.clip();
        e.debits = rt::to_number((named ? WDUM.C3 : WDUM.C2).clip());
        e.credits = rt::to_number((named ? WDUM.C4 : WDUM.C3).clip());
        list.push_back(std::move(e));
    }
    return true;
}

// Order and equality of two texts under the text collation, as the engine compares them.
int collated(std::string_view a, std::string_view b) {
    return rt::compare_collated(rt::clip_view(a), rt::clip_view(b));
}

// What the lines of one key's bytes add up to, as the summary's inner statement groups them:
// the name the greatest under the collation (the first of equals), the sums in the lines'
// order.
struct ByBytes {
    std::string name;
    double debits = 0, credits = 0;
};
// By the key's bytes, in their order (the engine's binary order: bytes, then length).
using BytesGroups = std::map<std::string, ByBytes, std::less<>>;

void add_line(BytesGroups& groups, std::string_view key, std::string_view name, bool named,
              int side, double value) {
    auto it = groups.find(key);
    if (it == groups.end()) {
        it = groups.emplace(std::string(key), ByBytes{}).first;
        if (named) it->second.name = std::string(name);
    } else if (named && collated(name, it->second.name) > 0) {
        it->second.name = std::string(name);
    }
    // A line of neither side adds a whole 0 to each sum, which leaves it as it is.
    if (side == 1) it->second.debits += value;
    if (side == 2) it->second.credits += value;
}

// A figure as it reaches the summary: the sum's text landed in a work field, read back.
double landed_figure(double sum) {
    const rt::String<60> text = rt::num_text(sum);
    return rt::to_number(text.clip());
}

std::string landed_text(std::string_view text) {
    const rt::String<60> landed = text;
    return landed.clip();
}

// The groups of bytes merged as the outer statement merges them: sorted by the collation,
// keeping the bytes' order among keys it finds equal, and those added into one entry in
// that order. The entry's key is its first group's; with names, the name is the greatest
// (the first of equals) and the key that of the group the greatest came from.
PostSummaryList merged(const BytesGroups& groups, bool named) {
    std::vector<const BytesGroups::value_type*> order;
    order.reserve(groups.size());
    for (const auto& g : groups) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return collated(a->first, b->first) < 0; });
    struct Sum {
        const std::string* first;
        const std::string* key;
        const std::string* name;
        double debits = 0, credits = 0;
    };
    std::vector<Sum> sums;
    for (const auto* g : order) {
        if (sums.empty() || collated(*sums.back().first, g->first) != 0) {
            sums.push_back({&g->first, &g->first, &g->second.name});
        } else if (named && collated(g->second.name, *sums.back().name) > 0) {
            sums.back().key = &g->first;
            sums.back().name = &g->second.name;
        }
        sums.back().debits += g->second.debits;
        sums.back().credits += g->second.credits;
    }
    PostSummaryList list;
    list.reserve(sums.size());
    for (const Sum& s : sums) {
        list.push_back({landed_text(*s.key), named ? landed_text(*s.name) : std::string(),
                        landed_figure(s.debits), landed_figure(s.credits)});
    }
    return list;
}

// Where the month's lines are read from on SQLite, in the order of their numbers: from the
// first of them to the table's end, walked in the table's own order, when they are most of
// those lines (a month's lines are written together); otherwise by the month's index, its
// lines then sorted, which in a large month fetches each line from far away and sorts them
// all. Lines are numbered upwards and never renumbered: a line the walk's statement finds
// from the first on is each it would find by the index.
std::string month_span(rt::Connection& c, const std::string& month) {
    const std::string by_index = "WHERE " + month;
    rt::PreparedStatement* ps = c.acquire(rt::adapt_statement(
        "SELECT MIN(MCN.CNSMCN), COUNT(*), (SELECT MAX(CNSMCN) FROM MCN) FROM MCN " + by_index,
        false));
    if (!ps) return by_index;
    c.count_statement();
    long long first = 0, lines = 0, last = 0;
    if (ps->st.step() == rt::kStepRow) {
        first = ps->st.column_int(0);
        lines = ps->st.column_int(1);
        last = ps->st.column_int(2);
    }
    c.release(ps);
    rt::clear_error();
    if (lines <= 0 || last < first || last - first + 1 > 2 * lines) return by_index;
    return "NOT INDEXED WHERE MCN.CNSMCN >= " + std::to_string(first) + " AND (" + month + ")";
}

}  // namespace

bool PostMonthSummary::read(const std::string& month, const std::vector<std::string>& vouchers,
                            const std::string& accounts) {
    rt::Connection& c = rt::thread_connection();
    if (c.postgres()) return read_each(vouchers, accounts);
    vouchers_.assign(vouchers.size(), {});
    accounts_.clear();
    // Every line of the month once, in the order of its number (the order each list's
    // statement sums them in: its index's order among equal keys, or the table's), with
    // whether each where selects it, asked of the engine.
    std::string sql =
        "SELECT MCN.COMPROBANTE, MCN.COD_CONTABLE, MCN.DESCRIPCION, CASE WHEN MCN.TIPO = 'DB' "
        "THEN 1 WHEN MCN.TIPO = 'CR' THEN 2 ELSE 0 END, MCN.VALOR";
    // A where that begins with the month's terms tests only the rest of them (the month's
    // hold for every line read; AND binds tighter than OR, so what follows reads the same).
    const std::string month_and = month + " AND ";
    const auto flag = [&](const std::string& w) {
        const bool within = w.compare(0, month_and.size(), month_and) == 0;
        return ", CASE WHEN " + (within ? w.substr(month_and.size()) : w) + " THEN 1 ELSE 0 END";
    };
    for (const std::string& w : vouchers) sql += flag(w);
    sql += flag(accounts) + " FROM MCN " + month_span(c, month) + " ORDER BY MCN.CNSMCN";
    rt::PreparedStatement* ps = c.acquire(rt::adapt_statement(sql, false));
    if (!ps) return false;
    std::vector<BytesGroups> by_voucher(vouchers.size());
    BytesGroups by_account;
    const int first_flag = 5;
    c.count_statement();
    int rc;
    while ((rc = ps->st.step()) == rt::kStepRow) {
        rt::Statement& st = ps->st;
        const int side = static_cast<int>(st.column_int(3));
        const double value = st.column_double(4);
        for (std::size_t i = 0; i < vouchers.size(); ++i) {
            if (st.column_int(first_flag + static_cast<int>(i)) != 0)
                add_line(by_voucher[i], st.column_text(0), {}, false, side, value);
        }
        if (st.column_int(first_flag + static_cast<int>(vouchers.size())) != 0)
            add_line(by_account, st.column_text(1), st.column_text(2), true, side, value);
    }
    if (rc != rt::kStepDone) {
        const std::string why = c.error_message();
        c.release(ps);
        rt::set_error(rt::kBadStatement, why);
        return false;
    }
    c.release(ps);
    for (std::size_t i = 0; i < vouchers.size(); ++i) vouchers_[i] = merged(by_voucher[i], false);
    accounts_ = merged(by_account, true);
    return true;
}

bool PostMonthSummary::read_each(const std::vector<std::string>& vouchers,
                                 const std::string& accounts) {
    vouchers_.assign(vouchers.size(), {});
    accounts_.clear();
    for (std::size_t i = 0; i < vouchers.size(); ++i) {
        if (!summary_list("COMPROBANTE", false, vouchers[i], vouchers_[i])) return false;
    }
    return summary_list("COD_CONTABLE", true, accounts, accounts_);
}

void post_print_accounts(const PostSummaryList& list, std::ostream& out,
                         nlohmann::ordered_json& doc) {
    out << "Cuentas (cuenta, nombre, débitos, créditos):\n";
    nlohmann::ordered_json accounts = nlohmann::ordered_json::array();
    for (const PostSummaryEntry& e : list) {
        out << "  " << e.key << "  " << e.name << "  " << money(e.debits) << "  "
            << money(e.credits) << "\n";
        accounts.push_back({{"cuenta", e.key},
                            {"nombre", e.name},
                            {"debitos", rt::round_to(e.debits, 0.01)},
                            {"creditos", rt::round_to(e.credits, 0.01)}});
    }
    doc["cuentas"] = accounts;
}

bool post_print_accounts(const std::string& where, std::ostream& out, nlohmann::ordered_json& doc) {
    PostSummaryList list;
    if (!summary_list("COD_CONTABLE", true, where, list)) return false;
    post_print_accounts(list, out, doc);
    return true;
}

void post_print_vouchers(const PostSummaryList& list, const std::string& indent, std::ostream& out,
                         nlohmann::ordered_json& vouchers, bool& balanced) {
    vouchers = nlohmann::ordered_json::array();
    for (const PostSummaryEntry& e : list) {
        const double difference = rt::round_to(e.debits - e.credits, 0.01);
        out << indent << DEMLA::voucher_balance_line(e.key, e.debits, e.credits) << "\n";
        if (difference != 0) balanced = false;
        vouchers.push_back({{"comprobante", e.key},
                            {"debitos", rt::round_to(e.debits, 0.01)},
                            {"creditos", rt::round_to(e.credits, 0.01)},
                            {"cuadrado", difference == 0}});
    }
}

bool post_print_vouchers(const std::string& where, const std::string& indent, std::ostream& out,
                         nlohmann::ordered_json& vouchers, bool& balanced) {
    PostSummaryList list;
    if (!summary_list("COMPROBANTE", false, where, list)) return false;
    post_print_vouchers(list, indent, out, vouchers, balanced);
    return true;
}

nlohmann::ordered_json post_print_voucher_total(const std::string& voucher, long lines,
                                                double debits, double credits, std::ostream& out) {
    const double difference = rt::round_to(debits - credits, 0.01);
    out << DEMLA::voucher_total_line(voucher, lines, debits, credits) << "\n";
    return {{"comprobante", voucher},
            {"lineas", lines},
            {"debitos", debits},
            {"creditos", credits},
            {"diferencia", difference}};
}

void post_print_list(const char* label, const char* key, const std::vector<std::string>& items,
                     std::ostream& out, nlohmann::ordered_json& doc) {
    out << label << " (" << items.size() << "):";
    for (const std::string& i : items) out << " " << i;
    out << "\n";
    doc[key] = items;
}

int post_storage(std::ostream& err) {
    err << "nomina: error de almacenamiento: " << rt::error_text() << " " << rt::driver_message()
        << "\n";
    return 5;
}

void post_drive_window(const char* key, std::vector<rt::Act> acts,
                       const std::function<void()>& open, std::ostream& out,
                       std::vector<std::pair<std::string, std::vector<rt::Act>>> more, bool batch) {
    auto driver = std::make_shared<rt::ScriptedDriver>(batch);
    driver->script(key, std::move(acts));
    for (auto& [other, its_acts] : more) driver->script(other, std::move(its_acts));
    rt::set_driver(driver);
    {
        rt::UiLockHolder held;
        open();
    }
    rt::set_driver(nullptr);
    for (const std::string& line : driver->log()) {
        if (line.rfind("sin respuesta ", 0) == 0)
            out << "Ventana sin respuesta: " << line.substr(14) << "\n";
        if (line.rfind("rechaza ", 0) == 0)
            out << "Acción no disponible en la ventana: " << line.substr(8) << "\n";
    }
}

int post_queue_periods(const std::string& period, const std::string& year, const std::string& month,
                       std::ostream& err) {
    if (!period.empty()) {
        if (const int s = post_payroll_period_missing(rt::trim(period), err); s != 0) return s;
        posting::add_period_from_calendar();
    } else if (!posting::register_month_periods(year, month)) {
        return post_storage(err);
    }
    if (GLO.QCN.records() == 0) {
        err << "nomina: no hay periodos de nómina de " << year << "/" << month
            << " para contabilizar\n";
        return 2;
    }
    return 0;
}

PostRun::PostRun(Output& output) : out(output.text()), err(output.err()), output_(output) {}

int PostRun::refuse(const std::string& why) {
    err << "nomina: " << why << "\n";
    return 2;
}

int PostRun::take(const std::string& process, const std::vector<data::LockAsk>& asks,
                  const char* refused) {
    auto held = std::make_unique<data::WriterLocks>();
    if (const int s = post_take_locks(*held, process, asks, err, refused); s != 0) return s;
    process_locks.push_back(std::move(held));
    return 0;
}

void PostRun::accounting_period(const std::string& year, const std::string& month) {
    doc["ano_contable"] = year;
    doc["mes_contable"] = month;
}

void PostRun::start() {
    failures_before_ = rt::failure_count();
}

long PostRun::failures() const {
    return rt::failure_count() - failures_before_;
}

void PostRun::not_run(const std::string& said, const std::string& refusal) {
    err << "nomina: " << said << "\n";
    doc["rechazo"] = refusal;
    if (failures() == 0) rt::count_failure();
}

int PostRun::storage_failed() const {
    return rt::storage_failed() ? post_storage(err) : 0;
}

int PostRun::finish(const std::string& label, bool json, std::optional<bool> balanced,
                    bool failed) {
    const long counted = failures();
    out << label << ": " << counted << "\n";
    doc["fallas"] = counted;
    if (balanced) doc["cuadrado"] = *balanced;
    if (json) output_.document(doc);
    for (auto& l : process_locks) l->release();
    return counted > 0 || failed ? 1 : 0;
}

}  // namespace host
