// The rules the three balance rebuilds share: periods as texts, the earlier balance, the
// running totals of quantity and cost, re-pricing at the running average, the closing cost,
// the carry into the next month, the structure dimensions of a transaction type, the cost
// filter and the article refresh. Each rebuild names its variant.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dates.h"
#include "runtime/table.h"

namespace inventory {

// The year and month a month later (`step` 1) or earlier (-1); months written "n02".
void step_month(std::string& year, std::string& month, int step);
// The last day of a month.
rt::Date last_day_of(std::string_view year, std::string_view month);
// The company's transaction type as the balances read it.
struct TransactionType {
    std::string trans, afec_costo, db_cr;
    bool reprices = false;  // IND_R_COSTO 1
    // "AM" quantity and cost, "CA" quantity only, "CO" cost only (any case); else nothing.
    std::string affects() const;
    bool debit() const { return db_cr == "DB"; }
};
// The company's transaction types, by upper-cased clipped TRANS; false with the stop text
// in `why` when the statement was refused.
bool load_transaction_types(std::map<std::string, TransactionType>& types, std::string& why);
TransactionType transaction_type_of(const rt::RecordSnapshot& row);

// The ten structure dimensions, the transaction type and the batch of the balance rebuilt.
struct BalanceKey {
    std::string article, trans, batch;
    std::string UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, SECCION, SUCURSAL,
        PROYECTO;
};

// What differs between the rebuilds.
struct Variant {
    const char* name;
    bool ca_moves_cost_base;      // "Ca" moves the running quantity
    bool ca_counts;               // "Ca" counts as affecting the balance
    bool net_from_running;        // the month's quantity is the running one less the opening
    bool last_cost_per_movement;  // WCOSTOSSAI follows every movement's COSTO
};
extern const Variant kSaldoart, kSaldoartab, kControl;

// Thrown by a stop that ends the call; the unit is undone where it is caught.
struct CallEnded {};
// The runtime's stop (a counted failure), then the end of the call.
[[noreturn]] void stop_call(const std::string& text);
// Runs `body` as one unit of the database holding the article against other writers; a
// stop inside ends the call with the unit undone.
void in_article_unit(std::string_view company, std::string_view warehouse, std::string_view article,
                     const std::function<void()>& body);

struct BalanceRules {
    explicit BalanceRules(const Variant& v) : variant(v) {}
    const Variant& variant;
    std::string trans_costo;  // "SAI:Trans_Costo", upper-cased and clipped

    // The running values, under the names the trace lines print.
    double WQSAI = 0, WCOSTORSAI = 0, WCOSTOSSAI = 0, costSAI = 0;
    double QINISAI = 0, QFINSAI = 0, CFINSAI = 0, mvmq = 0;
    long W_afe = 0, MVT0 = 0;
    rt::Date F_ULTTRANS{};
    double WCOSTOPROSAI = 0, WCOSTOTOSAI = 0, WCOSTOULTSAI = 0, Q_INICIAL = 0;

    // The earlier balance (none: all zero).
    void earlier(bool found, double q_inicial, double exist, double costo, double costo_i);
    // The running totals at the start of a period; `filtered` starts quantity and cost at 0.
    void start(double q_inicial, double costo_i, bool filtered);
    // True when the cost filter admits the transaction type to the cost base.
    bool admitted_to_cost(std::string_view trans) const;
    // The net quantity and the counter of the movement.
    void count(const TransactionType& t, double quantity);
    // Re-pricing at the running average: true when `unit` or `total` changed.
    bool reprice(double quantity, double& unit, double& total);
    // The movement applied to the cost base, then the reset at an exact zero.
    void apply(const TransactionType& t, double quantity, double unit, double total);
    // The closing unit cost of the month.
    double closing_cost(std::string_view cost_kind) const;
    // The closing values carried after the balance is written.
    void carry(double q_inicial, double exist, double costo, double costo_i);
};

// Clears the dimensions of `key` that the transaction type does not keep balances by (all
// of them, with the type and the batch, when it is linked to none); `indices` are the
// company's TRC indices.
void keep_linked_dimensions(BalanceKey& key, const std::vector<std::string>& indices);

// The derived price and the last transaction date of the article; false when the article
// does not exist.
bool refresh_article(std::string_view company, std::string_view warehouse, std::string_view article,
                     double unit_cost, rt::Date last_transaction);

}  // namespace inventory
