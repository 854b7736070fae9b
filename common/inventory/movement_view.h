// A view over the movements MVM: an order and a filter written over field labels and names
// bound to the caller's values ("MVM:ARTICULO = LOC:ARTICULO AND ..."), read as one
// statement whose values are literals of the bound values.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace inventory {

class MovementView {
  public:
    // `value` is read each time the view is opened.
    void bind(std::string name, const std::string* value);
    void unbind_all() { bound_.clear(); }
    // The order: MVM labels joined by ",".
    void set_order(std::string_view order) { order_ = std::string(order); }
    // False when the filter is refused (a comparison of a label with a bound name, joined by
    // AND, is all it admits); reported to the error manager with error 43 (a stop, counted).
    bool set_filter(std::string_view filter);
    // Sends the view's statement through MVM; its rows come with MVM.next().
    bool open();
    void close() { open_ = false; }

  private:
    struct Comparison {
        std::string column;
        const std::string* value;
    };
    std::vector<std::pair<std::string, const std::string*>> bound_;
    std::vector<Comparison> filter_;
    std::string order_;
    bool open_ = false;
};

}  // namespace inventory
