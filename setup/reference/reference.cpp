#include "setup/reference/reference.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "data/tables/cpte.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "setup/import/csv.h"
#include "setup/import/fields.h"
#include "setup/import/import.h"

namespace reference {

bool load_all(const std::string& user, std::vector<Loaded>& loaded) {
    // The country before its departments, these before their municipalities and these
    // before the funds that name them; the rest in any order.
    return load({"DCT", "PAIS", "DEP", "CIU", "BCO", "ESS", "CCF", "TNM", "TCOT"}, user, loaded);
}

bool load_files(const std::vector<File>& from, const std::vector<const char*>& types,
                const std::string& user, std::vector<Loaded>& loaded, bool replace,
                bool replace_kinds) {
    bool all = true;
    for (const char* type : types) {
        for (const File& f : from) {
            if (std::string_view(f.type) != type) continue;
            Loaded l;
            l.type = type;
            std::string_view text = f.text;
            // The source lines go before the header.
            while (!text.empty() && text.front() == '#') {
                const std::size_t end = text.find('\n');
                std::string_view line =
                    text.substr(1, end == std::string_view::npos ? text.size() - 1 : end - 1);
                while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                if (l.source.empty()) l.source = std::string(line);
                text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            }
            const import::Layout* layout = import::layout(type);
            if (!layout) {
                l.fault = "no hay importación de " + l.type;
            } else {
                // Its name without the explanation after a colon or in brackets.
                const std::string_view d = layout->description;
                l.description = std::string(d.substr(0, std::min(d.find(':'), d.find(" ("))));
                // The whole file, its source lines too: they count in the lines a fault names.
                const import::Result r =
                    import::import_text(*layout, f.text, true, user, replace, !replace,
                                        replace_kinds && !layout->kinds.empty());
                l.rows = r.rows;
                l.added = r.added;
                if (!r.faults.empty()) {
                    l.fault = r.faults.front().text();
                } else if (r.refused || !r.storage_error.empty()) {
                    l.fault =
                        r.storage_error.empty() ? "otra importación escribía" : r.storage_error;
                }
            }
            all = all && l.fault.empty();
            loaded.push_back(std::move(l));
        }
    }
    return all;
}

bool load(const std::vector<const char*>& types, const std::string& user,
          std::vector<Loaded>& loaded) {
    return load_files(files(), types, user, loaded);
}

const std::vector<const char*>& standard_types() {
    // The yearly values, the surcharges, the risk classes and services of the contributions
    // and the contract types and retirement reasons; the payroll class, the concepts and then
    // their variables and groupings, before the other types that name concepts.
    // The books last: the chart of accounts before the vouchers and the rules that name them,
    // and the rules before the parts of their accounts. The electronic payroll's groups of the
    // concepts at the end.
    static const std::vector<const char*> types = {
        "ESSO", "RLG", "CTR", "SER", "CTB", "MTR", "NOM", "CPT", "CVR", "CAD", "INC",  "APT", "VSV",
        "TIM",  "PRF", "PPR", "PLT", "PLX", "TAG", "SNV", "NPS", "DTR", "TRC", "DTS",  "DTX", "CUI",
        "VSY",  "CMP", "PUC", "CBT", "CCU", "CPS", "CNM", "VLD", "PCE", "PSS", "VSVV", "NELC"};
    return types;
}

namespace {

// The concepts of the standard file marked as the standard configuration's (CPTE): the
// administrator's to change. Marked after their variables and groupings are loaded.
bool mark_standard_concepts() {
    for (const File& f : standard_files()) {
        if (std::string_view(f.type) != "CPT") continue;
        rt::OpenedHere cpte(CPTE);
        if (!CPTE.is_open()) return false;
        for (const std::vector<std::string>& row : import::columns_of(f.text, {"CONCEPTO"})) {
            CPTE.clear();
            CPTE.CONCEPTO = row[0];
            if (CPTE.get(CPTE.CPTELLAVE)) continue;
            if (rt::error_code() != rt::kRecordNotFound) return false;
            rt::clear_error();
            CPTE.clear();
            CPTE.CONCEPTO = row[0];
            if (!CPTE.add()) return false;
        }
    }
    return true;
}

bool load_standard_types(const std::vector<const char*>& types, const std::string& user,
                         std::vector<Loaded>& loaded) {
    const import::StandardLoad standard;
    if (!load_files(standard_files(), types, user, loaded)) return false;
    auto among = [&](std::string_view type) {
        return std::any_of(types.begin(), types.end(),
                           [&](const char* t) { return std::string_view(t) == type; });
    };
    auto failed = [&](const char* type, const std::string& what) {
        Loaded l;
        l.type = type;
        l.fault = what + ": " + rt::driver_message();
        loaded.push_back(std::move(l));
        return false;
    };
    if (among("CPT") && !mark_standard_concepts())
        return failed("CPTE", "los conceptos estándar no se marcaron");
    return true;
}

}  // namespace

bool load_standard(const std::string& user, std::vector<Loaded>& loaded) {
    return load_standard_types(standard_types(), user, loaded);
}

bool load_standard(const std::vector<const char*>& types, const std::string& user,
                   std::vector<Loaded>& loaded) {
    return load_standard_types(types, user, loaded);
}

std::vector<std::vector<std::string>> standard_rows(std::string_view type,
                                                    const std::vector<std::string>& columns) {
    for (const File& f : standard_files())
        if (std::string_view(f.type) == type) return import::columns_of(f.text, columns);
    return {};
}

namespace {

// Two values of a cell alike: the same text, or the same number however written.
bool same_value(const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (a.empty() || b.empty()) return false;
    char* end_a = nullptr;
    char* end_b = nullptr;
    const double x = std::strtod(a.c_str(), &end_a);
    const double y = std::strtod(b.c_str(), &end_b);
    return *end_a == '\0' && *end_b == '\0' && x == y;
}

}  // namespace

bool compare_standard(const std::vector<File>& with, std::vector<Difference>& out) {
    const std::vector<File>& files = with.empty() ? standard_files() : with;
    for (const char* type : standard_types()) {
        const auto file = std::find_if(files.begin(), files.end(), [&](const File& f) {
            return std::string_view(f.type) == type;
        });
        const import::Layout* layout = import::layout(type);
        if (file == files.end() || !layout) continue;
        const import::CsvFile csv = import::read_csv(file->text);
        if (csv.records.empty()) continue;
        const std::vector<std::string>& columns = csv.records.front().values;
        std::ostringstream exported;
        if (!import::export_rows(*layout, exported)) return false;
        // Each row by its key, the values of the file's columns.
        auto by_key = [&](std::string_view text) {
            std::map<std::string, std::vector<std::string>> rows;
            for (std::vector<std::string>& r : import::columns_of(text, columns)) {
                std::string key;
                for (const char* k : layout->key) {
                    const auto at = std::find(columns.begin(), columns.end(), k);
                    const std::string v = at == columns.end()
                                              ? ""
                                              : r[static_cast<std::size_t>(at - columns.begin())];
                    key += (key.empty() ? "" : " ") + v;
                }
                rows.emplace(std::move(key), std::move(r));
            }
            return rows;
        };
        const auto in_file = by_key(file->text);
        const auto in_database = by_key(exported.str());
        // A parameter keeps the value the system created it with beside its own, and a
        // stage's read writes it again when it reads it with another.
        const bool parameters = std::string_view(type) == "VSV";
        const auto column_at = [&](const char* name) {
            return static_cast<std::size_t>(std::find(columns.begin(), columns.end(), name) -
                                            columns.begin());
        };
        const std::size_t value_at = column_at("DATO"), default_at = column_at("DATO_DF");
        for (const auto& [key, values] : in_file) {
            const auto there = in_database.find(key);
            if (there == in_database.end()) {
                out.push_back({type, key, Difference::Kind::Missing, "", "", ""});
                continue;
            }
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (same_value(values[i], there->second[i])) continue;
                // A column the system keeps by itself (the processes that read a parameter)
                // is no change of the office's.
                const import::FieldRule* rule = import::field_rule(*layout, columns[i]);
                if (rule && rule->internal) continue;
                // The account's index in the ledger, which the export to the ledger numbers.
                if (std::string_view(type) == "PUC" && columns[i] == "CNSPUC_GP") continue;
                // A parameter is the office's by its value: its description, its type and its
                // default are what the reads that created it wrote.
                if (parameters && columns[i] != "DATO" && columns[i] != "VIGENCIA") continue;
                out.push_back({type, key, Difference::Kind::Changed, columns[i], values[i],
                               there->second[i]});
                break;
            }
        }
        for (const auto& [key, values] : in_database) {
            if (in_file.count(key)) continue;
            // A parameter a stage's first read created, still with the value it was created
            // with, is the system's, not the office's.
            if (parameters && value_at < values.size() && default_at < values.size()) {
                if (same_value(values[value_at], values[default_at])) continue;
                out.push_back({type, key, Difference::Kind::OwnRow, "DATO", values[default_at],
                               values[value_at]});
                continue;
            }
            out.push_back({type, key, Difference::Kind::OwnRow, "", "", ""});
        }
    }
    return true;
}

}  // namespace reference
