#include "host/reference/document.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/import/csv.h"
#include "host/reference/reference.h"
#include "runtime/text.h"

namespace reference {

namespace {

constexpr std::string_view kSection = "## Los conceptos";
// The column of what a concept pays, written by hand.
constexpr std::size_t kPaysColumn = 5;

// A markdown row's cells, trimmed.
std::vector<std::string> cells_of(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t at = 1;
    while (at < line.size()) {
        const std::size_t bar = line.find(" |", at);
        if (bar == std::string_view::npos) break;
        cells.push_back(rt::trim(std::string(line.substr(at, bar - at))));
        at = bar + 2;
    }
    return cells;
}

std::string row_of(const std::vector<std::string>& cells) {
    std::string line = "|";
    for (const std::string& c : cells) line += " " + c + " |";
    return line;
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : between) + p;
    return out;
}

}  // namespace

std::vector<std::vector<std::string>> concept_table() {
    // A setting every employee shares (relation NO), by concept and variable.
    std::map<std::pair<std::string, std::string>, std::string> settings;
    for (const auto& v :
         standard_rows("CVR", {"CONCEPTO", "RELACION", "ARGUMENTO", "VARIABLE_", "DATO"})) {
        if (v[1] == "NO" && v[2] == "NO") settings[{v[0], v[3]}] = rt::upper(rt::clip(v[4]));
    }
    auto setting = [&](const std::string& code, const char* name) {
        const auto found = settings.find({code, name});
        return found == settings.end() ? std::string() : found->second;
    };
    std::map<std::string, std::vector<std::string>> groupings;
    std::vector<std::vector<std::string>> cad =
        standard_rows("CAD", {"CONCEPTO", "AGRUPACION", "SIGNO"});
    std::sort(cad.begin(), cad.end());
    for (const auto& g : cad) {
        const std::string sign = import::unguarded_text_cell(g[2]);
        groupings[g[0]].push_back(g[1] + (sign == "+" ? "" : "-"));
    }
    // Each concept's rules by voucher, the debits before the credits, by account.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> rules;
    std::vector<std::vector<std::string>> ccu =
        standard_rows("CCU", {"CONCEPTO", "COMPROBANTE", "TIPO", "CUENTA"});
    std::sort(ccu.begin(), ccu.end(), [](const auto& a, const auto& b) {
        if (a[0] != b[0]) return a[0] < b[0];
        if (a[1] != b[1]) return a[1] < b[1];
        if (a[2] != b[2]) return a[2] > b[2];
        return a[3] < b[3];
    });
    for (const auto& r : ccu) rules[r[0]][r[1]].push_back(r[2] + " " + r[3]);

    std::vector<std::vector<std::string>> cpt =
        standard_rows("CPT", {"CONCEPTO", "DESCRIPCION", "TIPO", "POL_PERIOD", "POL_DEF"});
    std::sort(cpt.begin(), cpt.end());
    std::vector<std::vector<std::string>> out;
    for (const auto& c : cpt) {
        const std::string& code = c[0];
        const std::string pay = rt::clip(c[3]), settle = rt::clip(c[4]);
        std::string state = "activo";
        if ((setting(code, "MnjSoloPag") == "S" && setting(code, "SoloPag") != "S") ||
            setting(code, "Ldf:Liquida") == "N") {
            state = "apagado";
        } else if (pay.empty() && settle.empty()) {
            state = "código";
        } else if (setting(code, "SoloNVN") == "S") {
            state = "con novedad";
        }
        std::vector<std::string> vouchers;
        for (const auto& [voucher, lines] : rules[code])
            vouchers.push_back(voucher + ": " + joined(lines, ", "));
        const std::string grouped = joined(groupings[code], ", ");
        out.push_back({code, rt::clip(c[1]), rt::clip(c[2]) == "1" ? "devengo" : "deducción",
                       (pay.empty() ? "—" : pay) + " / " + (settle.empty() ? "—" : settle), state,
                       "", grouped.empty() ? "—" : grouped,
                       vouchers.empty() ? "—" : joined(vouchers, "; ")});
    }
    return out;
}

std::string document_from_files(std::string_view document, std::string& why) {
    std::vector<std::string> lines;
    {
        std::istringstream in{std::string(document)};
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    // The section's table: its header, the rule under it, its rows.
    std::size_t section = 0;
    while (section < lines.size() && lines[section] != kSection) ++section;
    std::size_t header = section;
    while (header < lines.size() && lines[header].rfind("|", 0) != 0) ++header;
    if (header + 1 >= lines.size() || lines[header + 1].rfind("|---", 0) != 0) {
        why = "el documento no tiene la tabla de la sección «" + std::string(kSection.substr(3)) +
              "»";
        return {};
    }
    std::size_t end = header + 2;
    std::map<std::string, std::string> pays;
    for (; end < lines.size() && lines[end].rfind("|", 0) == 0; ++end) {
        const std::vector<std::string> cells = cells_of(lines[end]);
        if (cells.size() > kPaysColumn) pays[cells[0]] = cells[kPaysColumn];
    }
    std::vector<std::string> rows;
    for (std::vector<std::string> cells : concept_table()) {
        cells[kPaysColumn] = pays[cells[0]];
        rows.push_back(row_of(cells));
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header + 2),
                lines.begin() + static_cast<std::ptrdiff_t>(end));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(header + 2), rows.begin(), rows.end());
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    // A document that did not end in a line end keeps none.
    if (!document.empty() && document.back() != '\n') out.pop_back();
    return out;
}

}  // namespace reference
