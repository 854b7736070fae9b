// The rules the balance rebuilds share.
#include "common/inventory/balance_rules.h"

#include "common/inventory/rows.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/art.h"
#include "data/tables/tra.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace inventory {

// Holds the average-cost arithmetic and the locking that the balance rebuilds use. A rebuild runs
// its work inside in_article_unit, opens the figures with earlier and start, then passes each
// movement through count, reprice and apply before asking for closing_cost. The running quantity
// WQSAI and value WCOSTORSAI link these calls, so their order matters. The flags in these
// constants choose where the rebuilds differ.
const Variant kSaldoart{"SALDOART", false, false, false, false};
const Variant kSaldoartab{"SALDOARTAB", false, true, false, false};
const Variant kControl{"XOCONTROLARTICULOS", true, false, true, true};

// Meant for steps of one month: any overflow lands on month 1 or 12. 2024/12 plus 1 gives 2025/01,
// and 2024/01 minus 1 gives 2023/12.
void step_month(std::string& year, std::string& month, int step) {
    long y = static_cast<long>(rt::to_long(year));
    long m = static_cast<long>(rt::to_long(month)) + step;
    if (m > 12) {
        m = 1;
        ++y;
    } else if (m <= 0) {
        m = 12;
        --y;
    }
    year = rt::num_text(y);
    month = (m < 10 ? "0" : "") + rt::num_text(m);
}

// Takes the first day of the following month less one day, so 2024/02 gives 29 February. For
// December it passes month 13, which make_date must carry into the next year.
rt::Date last_day_of(std::string_view year, std::string_view month) {
    return rt::make_date(static_cast<long>(rt::to_long(month)) + 1, 1,
                         static_cast<long>(rt::to_long(year))) -
           1;
}

std::string TransactionType::affects() const {
    return rt::upper(rt::clip(afec_costo));
}

TransactionType transaction_type_of(const rt::RecordSnapshot& row) {
    TransactionType t;
    auto text = [&](const char* name) { return row_text(TRA, row, name); };
    t.trans = text("TRANS");
    t.afec_costo = text("AFEC_COSTO");
    t.db_cr = text("DB_CR");
    t.reprices = rt::to_number(text("IND_R_COSTO")) == 1;
    return t;
}

// Keys are upper case, and of two codes that differ only in case the first is kept. On false,
// `types` may be partly filled.
bool load_transaction_types(std::map<std::string, TransactionType>& types, std::string& why) {
    rt::OpenedHere tra(TRA);
    if (!TRA.send_sql("SELECT * FROM TRA  WHERE  TRA.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
                      " ORDER BY TRA.TRANS")) {
        why = "TRA " + rt::error_text() + " " + rt::driver_message();
        return false;
    }
    while (TRA.next()) {
        TransactionType t = transaction_type_of(TRA.snapshot());
        types.emplace(rt::upper(t.trans), t);
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        why = "TRA " + rt::error_text() + " " + rt::driver_message();
        return false;
    }
    return true;
}

// Shows the text, then throws CallEnded to leave all the nested calls at once; in_article_unit is
// what catches it.
void stop_call(const std::string& text) {
    rt::stop(text);
    throw CallEnded{};
}

// A CallEnded from the body ends here in a rollback and a normal return, so the caller gets no
// result to test. The lock name is in upper case so that codes differing only in case share one
// lock.
void in_article_unit(std::string_view company, std::string_view warehouse, std::string_view article,
                     const std::function<void()>& body) {
    rt::Connection& c = rt::thread_connection();
    rt::Transaction tx(c);
    try {
        if (!tx.active()) stop_call("SAI " + rt::error_text() + " " + rt::driver_message());
        // Two rebuilds of one article never read and write its balances at once.
        if (!c.lock_in_transaction("SAI " + rt::upper(rt::clip(company)) + " " +
                                   rt::upper(rt::clip(warehouse)) + " " +
                                   rt::upper(rt::clip(article)))) {
            stop_call("SAI " + rt::error_text() + " " + rt::driver_message());
        }
        body();
        if (!tx.commit()) stop_call("SAI " + rt::error_text() + " " + rt::driver_message());
    } catch (const CallEnded&) {
        tx.rollback();
    }
}

// The closing stock of the earlier balance becomes the opening of this one: 10 and a net -4 give
// 6. A balance without a closing cost passes on its opening cost.
void BalanceRules::earlier(bool found, double q_inicial, double exist, double costo,
                           double costo_i) {
    if (!found) q_inicial = exist = costo = costo_i = 0;
    QINISAI = q_inicial;
    QFINSAI = q_inicial + exist;
    CFINSAI = costo > 0 ? costo : costo_i;
    Q_INICIAL = q_inicial + exist;
}

void BalanceRules::start(double q_inicial, double costo_i, bool filtered) {
    WQSAI = filtered ? 0 : q_inicial;
    WCOSTORSAI = filtered ? 0 : costo_i * q_inicial;
    WCOSTOSSAI = costSAI = WCOSTOULTSAI = costo_i;
}

// Looks for the code as a plain substring of the list, so a code contained in a longer listed one
// is admitted too.
bool BalanceRules::admitted_to_cost(std::string_view trans) const {
    if (trans_costo.empty()) return true;
    return trans_costo.find(rt::upper(rt::clip(trans))) != std::string::npos;
}

// "AM" moves quantity and counts, "CA" moves quantity and counts only by variant, "CO" counts
// without quantity. W_afe tells the rebuild whether there is a result to save.
void BalanceRules::count(const TransactionType& t, double quantity) {
    const std::string a = t.affects();
    const double signed_q = t.debit() ? quantity : -quantity;
    if (a == "AM") {
        if (!variant.net_from_running) mvmq += signed_q;
        ++W_afe;
    } else if (a == "CA") {
        if (!variant.net_from_running) mvmq += signed_q;
        if (variant.ca_counts) ++W_afe;
    } else if (a == "CO") {
        ++W_afe;
    }
}

// Overwrites the caller's cost fields and returns true when they need saving. With a value of 3000
// for 10 units, an exit of 4 gets unit 300 and total 1200. With no running stock there is no
// average, and the movement keeps its cost.
bool BalanceRules::reprice(double quantity, double& unit, double& total) {
    if (WQSAI == 0) return false;
    WCOSTOPROSAI = WCOSTORSAI / WQSAI;
    WCOSTOTOSAI = WCOSTOPROSAI * quantity;
    if (WCOSTOPROSAI == unit && WCOSTOTOSAI == total) return false;
    unit = WCOSTOPROSAI;
    total = WCOSTOTOSAI;
    return true;
}

// 10 units worth 3000 plus a debit of 5 for 1800 make 15 worth 4800, an average of 320. "CO"
// changes the value alone and so shifts the average.
void BalanceRules::apply(const TransactionType& t, double quantity, double unit, double total) {
    const std::string a = t.affects();
    const double sign = t.debit() ? 1 : -1;
    if (a == "AM") {
        WQSAI += sign * quantity;
        WCOSTORSAI += sign * total;
        costSAI = unit;
    } else if (a == "CO") {
        WCOSTORSAI += sign * total;
        costSAI = unit;
    } else if (a == "CA" && variant.ca_moves_cost_base) {
        WQSAI += sign * quantity;
    }
    // An exact zero starts the next entry on a fresh average.
    if (WQSAI == 0) {
        WCOSTORSAI = 0;
        WCOSTOULTSAI = WCOSTOPROSAI;
    }
    if (variant.last_cost_per_movement) WCOSTOSSAI = unit;
}

// Kind "H" gives the running average or, without positive stock, the last unit cost applied, which
// guards the division.
double BalanceRules::closing_cost(std::string_view cost_kind) const {
    if (rt::clip(cost_kind) == "H") return WQSAI > 0 ? WCOSTORSAI / WQSAI : costSAI;
    return WCOSTOSSAI;
}

void BalanceRules::carry(double q_inicial, double exist, double costo, double costo_i) {
    QINISAI = q_inicial;
    QFINSAI = q_inicial + exist;
    CFINSAI = costo > 0 ? costo : costo_i;
}

// Blanks the dimensions the linked indices do not name, through pointers into key. The names
// searched are those of the indices: TERCERO for IDTERCERO, DEPTO for DPTO.
void keep_linked_dimensions(BalanceKey& key, const std::vector<std::string>& linked) {
    if (rt::clip(key.trans).empty()) return;
    std::string list;
    for (const std::string& i : linked) list += rt::upper(rt::clip(i));
    struct Dim {
        std::string* value;
        const char* name;
    };
    const Dim dims[] = {{&key.UBICACION, "UBICACION"}, {&key.IDTERCERO, "TERCERO"},
                        {&key.CCOSTO, "CCOSTO"},       {&key.AREA, "AREA"},
                        {&key.DPTO, "DEPTO"},          {&key.GRUPO, "GRUPO"},
                        {&key.SUBGRUPO, "SUBGRUPO"},   {&key.SECCION, "SECCION"},
                        {&key.SUCURSAL, "SUCURSAL"},   {&key.PROYECTO, "PROYECTO"}};
    if (list.empty()) {
        // The balance is the article's alone.
        for (const Dim& d : dims) d.value->clear();
        key.trans.clear();
        key.batch.clear();
        return;
    }
    // A plain substring search: "GRUPO" is found inside "SUBGRUPO".
    for (const Dim& d : dims) {
        if (!rt::clip(*d.value).empty() && list.find(d.name) == std::string::npos) d.value->clear();
    }
}

// Adds the two percentages one on the other: a cost of 1000 with 10 and 20 gives 1320. The last
// transaction date only moves forward, so rebuilding an old month does not set it back.
bool refresh_article(std::string_view company, std::string_view warehouse, std::string_view article,
                     double unit_cost, rt::Date last_transaction) {
    rt::OpenedHere art(ART);
    ART.clear();
    ART.COMPANIA = company;
    ART.BODEGA = warehouse;
    ART.ARTICULO = article;
    if (!ART.get(ART.ARTLLAVE)) return false;
    ART.PRECIO =
        unit_cost * (1 + ART.PORCENTAJE1 / 100) * (1 + rt::to_number(ART.PORCENTAJE2.str()) / 100);
    if (last_transaction > ART.F_ULTTRANS) ART.F_ULTTRANS = last_transaction;
    if (!ART.put()) stop_call("ART " + rt::error_text() + " " + rt::driver_message());
    return true;
}

}  // namespace inventory
