/*
 * Turns a filter and an order written over field labels into one SELECT on MVM. Names have to be
 * bound before the filter is set, because setting it resolves each name to a pointer; opening then
 * reads the strings behind those pointers and sends the statement. The bound strings must stay
 * alive for as long as the view may be opened.
 */
#include "common/inventory/movement_view.h"

#include "common/sql_literals.h"
#include "data/tables/mvm.h"
#include "runtime/error_manager.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace inventory {

namespace {

// "MVM:X" as the column "MVM.X"; empty when MVM has no such field. The movement number the
// order names "MVM:CNS" is the table's CNSMVM.
std::string column_of(std::string_view label) {
    // A label such as " mvm:cns " gives "MVM.CNSMVM". Only names that MVM knows as fields get
    // through, so no other text of a label reaches the statement.
    const std::string l = rt::upper(rt::trim(label));
    if (l.rfind("MVM:", 0) != 0) return {};
    std::string name = l.substr(4);
    if (name == "CNS") name = "CNSMVM";
    if (!MVM.field(name)) return {};
    return "MVM." + name;
}

// Searches an upper-cased copy but cuts the pieces from the original, so the separator must be
// passed in upper case. An empty text still yields one empty piece.
std::vector<std::string> split_on(const std::string& text, const std::string& upper_sep) {
    std::vector<std::string> parts;
    const std::string u = rt::upper(text);
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = u.find(upper_sep, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + upper_sep.size();
    }
    return parts;
}

}  // namespace

void MovementView::bind(std::string name, const std::string* value) {
    bound_.emplace_back(rt::upper(rt::trim(name)), value);
}

bool MovementView::set_filter(std::string_view filter) {
    filter_.clear();
    auto refuse = [&](const std::string& part) {
        filter_.clear();
        const std::string text = "Error 43: filtro no válido de la vista de MVM: " + part;
        if (rt::ErrorManager* em = MVM.errors()) {
            em->report(text);
        } else {
            rt::stop(text);
        }
        return false;
    };
    // The added spaces let an AND at either end count as a separator; the blank clause it leaves
    // is refused, as is a blank filter.
    for (const std::string& clause : split_on(" " + std::string(filter) + " ", " AND ")) {
        const std::vector<std::string> sides = split_on(clause, "=");
        if (sides.size() != 2) return refuse(rt::trim(clause));
        const std::string column = column_of(sides[0]);
        const std::string name = rt::upper(rt::trim(sides[1]));
        const std::string* value = nullptr;
        // The search runs to the end, so the later of two bindings of one name wins.
        for (const auto& [n, v] : bound_) {
            if (n == name) value = v;
        }
        if (column.empty() || !value) return refuse(rt::trim(clause));
        filter_.push_back({column, value});
    }
    return true;
}

bool MovementView::open() {
    std::string where;
    for (const Comparison& c : filter_) {
        where += (where.empty() ? " WHERE " : " AND ") + c.column + " = " + FNSQLFMT(*c.value);
    }
    std::string order;
    // A label that is not an MVM field is skipped here without a report.
    for (const std::string& label : split_on(order_, ",")) {
        const std::string column = column_of(label);
        if (!column.empty()) order += (order.empty() ? " ORDER BY " : ",") + column;
    }
    open_ = MVM.send_sql("SELECT * FROM MVM" + where + order);
    return open_;
}

}  // namespace inventory
