#include "setup/import/law.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/integral_salary.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "setup/import/csv.h"
#include "setup/import/rows.h"
#include "setup/reference/files.h"

namespace import {

namespace {

// A day written "2026-07-15", or no date.
rt::Date file_date(const std::string& text) {
    if (text.size() != 10) return rt::no_date;
    return rt::make_date(std::atoi(text.substr(5, 2).c_str()), std::atoi(text.substr(8, 2).c_str()),
                         std::atoi(text.substr(0, 4).c_str()));
}

// The decree a yearly value's description names in brackets, or the description itself.
std::string yearly_source(const std::string& description) {
    const std::size_t open = description.rfind('(');
    const std::size_t close = description.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return description;
    return description.substr(open + 1, close - open - 1);
}

std::vector<LawValue> read_law() {
    std::vector<LawValue> out;
    for (const reference::File& f : reference::law_files()) {
        for (const std::vector<std::string>& r :
             columns_of(f.text, {"CLAVE", "F_DESDE", "LIMITE", "VALOR", "FUENTE"})) {
            LawValue v;
            v.key = rt::upper(r[0]);
            v.from = file_date(r[1]);
            if (v.key.empty() || !v.from) continue;
            v.banded = !r[2].empty();
            v.limit = rt::to_number(r[2]);
            v.value = rt::to_number(r[3]);
            v.source = r[4];
            out.push_back(std::move(v));
        }
    }
    for (const reference::File& f : reference::standard_files()) {
        const std::string_view type = f.type;
        if (type == "RLG") {
            for (const std::vector<std::string>& r :
                 columns_of(f.text, {"CLAVE", "F_DESDE", "VALOR", "FUENTE"})) {
                LawValue v;
                v.key = rt::upper(r[0]);
                v.from = file_date(r[1]);
                if (v.key.empty() || !v.from) continue;
                v.value = rt::to_number(r[2]);
                v.source = r[3];
                out.push_back(std::move(v));
            }
        } else if (type == "ESSO") {
            // A year's value holds from its first of January until the next year's.
            for (const std::vector<std::string>& r :
                 columns_of(f.text, {"ANO", "SERVICIO", "VALOR1", "DESCRIPCION"})) {
                LawValue v;
                v.key = rt::upper(r[1]);
                const long year = std::atol(r[0].c_str());
                if (v.key.empty() || year < 1900) continue;
                v.from = rt::make_date(1, 1, year);
                v.value = rt::to_number(r[2]);
                v.source = yearly_source(r[3]);
                out.push_back(std::move(v));
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const LawValue& a, const LawValue& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.from != b.from) return a.from < b.from;
        return a.limit < b.limit;
    });
    return out;
}

std::string figure_text(double value, LawUnit unit) {
    switch (unit) {
        case LawUnit::Pesos:
            return pesos_text(value);
        case LawUnit::Percent:
            return rt::num_text(value) + " %";
        case LawUnit::Days:
            return rt::num_text(value) + " días";
        case LawUnit::MinimumWages:
            return rt::num_text(value) + " salarios mínimos";
        case LawUnit::Hours:
            return rt::num_text(value) + " horas";
        case LawUnit::Uvt:
            return rt::num_text(value) + " UVT";
    }
    return rt::num_text(value);
}

// Where a figure of a range holds from: a day of the incapacity, minimum wages, UVT or years.
std::string range_text(const LawValue& v, const LawWeighing& w) {
    if (!v.banded) return std::string();
    const std::string limit = rt::num_text(v.limit);
    if (w.by_day) return ", desde el día " + limit;
    if (w.by_smlv) return ", desde " + limit + " salarios mínimos";
    if (w.unit == LawUnit::Percent || w.unit == LawUnit::Uvt) return ", desde " + limit + " UVT";
    return ", desde " + limit + (v.limit == 1 ? " año" : " años");
}

}  // namespace

const std::vector<LawValue>& law_values() {
    static const std::vector<LawValue> values = read_law();
    return values;
}

LawWeighing from_today(std::string_view key, Lawful lawful, LawUnit unit, double scale) {
    LawWeighing w;
    w.key = key;
    w.lawful = lawful;
    w.unit = unit;
    w.scale = scale;
    w.from = rt::today();
    return w;
}

bool meets_law(const RowCheck& row, const char* field, double value, const LawWeighing& w) {
    const std::vector<LawValue>& law = law_values();
    const std::string key = rt::upper(w.key);
    const auto first =
        std::lower_bound(law.begin(), law.end(), key,
                         [](const LawValue& v, const std::string& k) { return v.key < k; });
    for (auto it = first; it != law.end() && it->key == key; ++it) {
        // The day the key's next figure holds from, and for a range the next limit.
        rt::Date next_from = rt::no_date;
        double next_limit = 0;
        bool limited = false;
        for (auto n = first; n != law.end() && n->key == key; ++n) {
            if (n->from > it->from && (!next_from || n->from < next_from)) next_from = n->from;
            if (it->banded && n->from == it->from && n->limit > it->limit &&
                (!limited || n->limit < next_limit)) {
                next_limit = n->limit;
                limited = true;
            }
        }
        if (w.until && it->from > w.until) continue;
        if (next_from && w.from && next_from <= w.from) continue;
        if (it->banded) {
            if (limited && !(w.low < next_limit)) continue;
            if (!(w.high > it->limit || (w.low == w.high && w.high >= it->limit))) continue;
        }
        const double given = rt::round_to(value, 0.01);
        const double figure = rt::round_to(it->value * w.scale, 0.01);
        const bool below = given<figure, above = given> figure;
        if (!(below && w.lawful != Lawful::Less) && !(above && w.lawful != Lawful::More)) continue;
        row.fault(field, "'" + rt::num_text(value) + "' está por " + (below ? "debajo" : "encima") +
                             " de la ley: " + figure_text(it->value, w.unit) + " desde el " +
                             shown(it->from) + range_text(*it, w) + " (" + it->source + ")" +
                             (above ? w.lawful == Lawful::Less ? "; la ley la fija como la más alta"
                                                               : "; la ley no deja otra cifra"
                                    : std::string()));
        return false;
    }
    return true;
}

double last_limit(std::string_view key) {
    double last = 0;
    for (const LawValue& v : law_values())
        if (v.banded && v.key == rt::upper(key) && v.limit > last) last = v.limit;
    return last;
}

bool percentage(const RowCheck& row, const char* field, double value, double scale) {
    if (value >= 0 && value <= 100 * scale) return true;
    row.fault(field, "'" + rt::num_text(value) + "' no es un porcentaje: de 0 a 100" +
                         (scale == 1 ? std::string()
                                     : " (de 0 a " + rt::num_text(100 * scale) + " en la tabla)"));
    return false;
}

}  // namespace import
