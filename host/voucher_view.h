// A voucher of the accounting as the commands show it: its header, totals and lines, as text
// lines and as a JSON document.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace host {

struct VoucherView {
    nlohmann::ordered_json doc;
    std::vector<std::string> text;  // one line each
};

// The voucher of the key (or of the type and number) of the company GLO.CIAUSR: 1 when it
// is not there or cannot be read (`why` says which), 0 when read.
int load_voucher(const std::string& key, const std::string& type, const std::string& number,
                 VoucherView& view, std::string& why);

}  // namespace host
