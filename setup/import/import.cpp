#include "setup/import/import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <unordered_map>

#include "data/lock_words.h"
#include "data/run_lock.h"
#include "data/schema.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/typed_amount.h"
#include "setup/import/contradictions.h"
#include "setup/import/csv.h"
#include "setup/import/fields.h"
#include "setup/import/rows.h"

namespace import {

namespace {

bool is_text_kind(rt::FieldKind k) {
    return k == rt::FieldKind::Text || k == rt::FieldKind::CText;
}

std::string trim(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const std::size_t e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

long number_of(std::string_view digits) {
    long v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return v;
}

// A date as AAAA-MM-DD, DD/MM/AAAA or AAAAMMDD; no date when it is none of them or does
// not exist.
rt::Date read_date(std::string_view s) {
    long y = 0, m = 0, d = 0;
    if (s.size() == 10 && s[4] == '-' && s[7] == '-' && all_digits(s.substr(0, 4)) &&
        all_digits(s.substr(5, 2)) && all_digits(s.substr(8, 2))) {
        y = number_of(s.substr(0, 4));
        m = number_of(s.substr(5, 2));
        d = number_of(s.substr(8, 2));
    } else if (s.size() == 10 && s[2] == '/' && s[5] == '/' && all_digits(s.substr(0, 2)) &&
               all_digits(s.substr(3, 2)) && all_digits(s.substr(6, 4))) {
        d = number_of(s.substr(0, 2));
        m = number_of(s.substr(3, 2));
        y = number_of(s.substr(6, 4));
    } else if (s.size() == 8 && all_digits(s)) {
        y = number_of(s.substr(0, 4));
        m = number_of(s.substr(4, 2));
        d = number_of(s.substr(6, 2));
    } else {
        return rt::no_date;
    }
    if (y < 1801 || m < 1 || m > 12 || d < 1 || d > rt::days_in_month(m, y)) return rt::no_date;
    return rt::make_date(m, d, y);
}

std::string iso_date(rt::Date d) {
    if (!d) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", rt::year_of(d), rt::month_of(d),
                  rt::day_of(d));
    return buf;
}

// A number of a file as every amount is read: plainly ("1423500.5", "-3,25") or as an office
// writes it ("$ 1.423.500", "1.423.500,50"); a point followed by three digits alone is the
// decimal mark, as the exports write rates ("4.350"). At most fifteen whole digits, and as
// many decimals as an export writes of any double.
const rt::AmountRule kFileNumber{1100, true, 1e15, true, "un número"};

bool read_integer(std::string_view s, long long& v) {
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool has_control(std::string_view s) {
    for (const char c : s) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// A character that shows nothing, or turns the text's direction, inside a code: a byte-order
// mark, the direction marks, embeddings, overrides and isolates.
bool has_invisible_format(std::string_view s) {
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]),
                   c = static_cast<unsigned char>(s[i + 2]);
        if (a == 0xEF && b == 0xBB && c == 0xBF) return true;                 // U+FEFF
        if (a == 0xE2 && b == 0x80 && (c == 0x8E || c == 0x8F)) return true;  // U+200E, U+200F
        if (a == 0xE2 && b == 0x80 && c >= 0xAA && c <= 0xAE) return true;    // U+202A-U+202E
        if (a == 0xE2 && b == 0x81 && c >= 0xA6 && c <= 0xA9) return true;    // U+2066-U+2069
    }
    return false;
}

// A field of the natural key, or one naming a code of another table.
bool is_code(const Layout& layout, std::string_view name) {
    if (contains(layout.key, name)) return true;
    for (const Reference& r : layout.references)
        if (name == r.field) return true;
    return false;
}

// The key of `table` made of exactly these fields, in this order, or null.
const rt::Key* key_of(const rt::Table& table, const std::vector<std::string>& names) {
    for (const rt::Key& k : table.keys()) {
        if (k.components.size() != names.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < names.size() && same; ++i) {
            same = table.fields()[k.components[i]].name == names[i];
        }
        if (same) return &k;
    }
    return nullptr;
}

// The canonical text of a value as set_field_text takes it (dates yyyymmdd, numbers plain,
// text clipped), or a fault's reason.
bool canonical(const rt::Field& f, const std::string& raw, std::string& out, std::string& why) {
    if (is_text_kind(f.kind)) {
        // The quote an export put before a text a spreadsheet would take for a formula.
        out = unguarded_text_cell(rt::clip(raw));
        if (has_control(out)) {
            why = "tiene caracteres de control";
            return false;
        }
        const std::size_t n = rt::char_count(out);
        if (n > f.width) {
            why = "'" + out + "' tiene " + std::to_string(n) + " caracteres y el campo admite " +
                  std::to_string(f.width);
            return false;
        }
        // A period's month of one digit is the calendar's of two ("1" is "01"): kept as the
        // office wrote it, no payroll would find the row.
        if (f.width == 2 && out.size() == 1 && out[0] >= '1' && out[0] <= '9' &&
            (f.name == "MES" || f.name == "MESP" || f.name == "MES_CONTABLE")) {
            out.insert(out.begin(), '0');
        }
        return true;
    }
    const std::string v = trim(raw);
    switch (f.kind) {
        case rt::FieldKind::Date: {
            if (v.empty()) {
                out.clear();
                return true;
            }
            const rt::Date d = read_date(v);
            if (!d) {
                why = "'" + v + "' no es una fecha válida (AAAA-MM-DD o DD/MM/AAAA)";
                return false;
            }
            out = rt::sql_date_text(d);
            return true;
        }
        case rt::FieldKind::DateTime: {
            if (v.empty()) {
                out.clear();
                return true;
            }
            const std::size_t blank = v.find(' ');
            const rt::Date d = read_date(v.substr(0, blank));
            const rt::Time t = blank == std::string::npos
                                   ? rt::no_time
                                   : rt::time_from_sql_text(v.substr(blank + 1));
            if (!d ||
                (blank != std::string::npos && !t && trim(v.substr(blank + 1)) != "00:00:00")) {
                why = "'" + v + "' no es una fecha y hora válida (AAAA-MM-DD HH:MM:SS)";
                return false;
            }
            out = rt::sql_datetime_text(d, t);
            return true;
        }
        case rt::FieldKind::Time: {
            if (v.empty()) {
                out.clear();
                return true;
            }
            if (!rt::time_from_sql_text(v) && v != "00:00:00") {
                why = "'" + v + "' no es una hora válida (HH:MM:SS)";
                return false;
            }
            out = v;
            return true;
        }
        case rt::FieldKind::Real: {
            double d = 0;
            if (v.empty()) {
                out = "0";
                return true;
            }
            if (!rt::read_amount(v, kFileNumber, d, why)) return false;
            out = rt::num_text(d);
            return true;
        }
        default: {
            long long n = 0;
            if (v.empty()) {
                out = "0";
                return true;
            }
            if (!read_integer(v, n)) {
                why = "'" + v + "' no es un número entero";
                return false;
            }
            long long low = std::numeric_limits<std::int32_t>::min();
            long long high = std::numeric_limits<std::int32_t>::max();
            if (f.kind == rt::FieldKind::Short) {
                low = std::numeric_limits<std::int16_t>::min();
                high = std::numeric_limits<std::int16_t>::max();
            } else if (f.kind == rt::FieldKind::Byte) {
                low = 0;
                high = 255;
            }
            if (n < low || n > high) {
                why = "'" + v + "' está fuera del rango " + std::to_string(low) + " a " +
                      std::to_string(high);
                return false;
            }
            out = rt::num_text(n);
            return true;
        }
    }
}

bool is_blank_value(const rt::Field& f, const std::string& canonical_text) {
    if (is_text_kind(f.kind)) return canonical_text.empty();
    if (f.kind == rt::FieldKind::Date || f.kind == rt::FieldKind::DateTime ||
        f.kind == rt::FieldKind::Time) {
        return canonical_text.empty();
    }
    return false;
}

// An amount kept in a text field: read as any amount of a file, kept as its plain number
// (blank stays blank).
bool amount_in_text(const rt::Field& f, const std::string& raw, std::string& out,
                    std::string& why) {
    const std::string v = trim(raw);
    out.clear();
    if (v.empty()) return true;
    double d = 0;
    if (!rt::read_amount(v, kFileNumber, d, why)) return false;
    out = rt::num_text(d);
    if (rt::char_count(out) > f.width) {
        why = "'" + v + "' no cabe en el campo";
        return false;
    }
    return true;
}

// Whether codes exist in the table that holds them, each code asked once.
class CodeCheck {
  public:
    bool exists(const Reference& r, const std::string& code) {
        const std::string id = std::string(r.table) + "\x1f" + r.column + "\x1f" + rt::upper(code);
        const auto found = known_.find(id);
        if (found != known_.end()) return found->second;
        bool yes = false;
        rt::Table* t = data::table_by_name(r.table);
        if (t) {
            const rt::Key* k = key_of(*t, {r.column});
            rt::OpenedHere opened(*t);
            t->clear();
            t->set_field_text(r.column, code);
            if (k) {
                yes = t->get(*k);
            }
            rt::clear_error();
        }
        known_.emplace(id, yes);
        return yes;
    }

    // The codes of a short table with their names, as a fault lists them ("01 Despido sin
    // justa causa, 02 ..."); empty when the table is long (its codes are in docs/).
    std::string listed(const Reference& r) {
        const std::string id = std::string(r.table) + "\x1f" + r.column;
        const auto found = lists_.find(id);
        if (found != lists_.end()) return found->second;
        std::string list;
        // The employees are no list of values.
        rt::Table* t = std::string_view(r.table) == "EMP" ? nullptr : data::table_by_name(r.table);
        const char* name = nullptr;
        for (const char* n : {"DESCRIPCION", "NOMBRE", "DSC_CCF"}) {
            if (!name && t && t->field(n)) name = n;
        }
        Rows rows;
        if (t &&
            query(std::string("SELECT ") + r.column + (name ? std::string(", ") + name : "") +
                      " FROM " + r.table + " ORDER BY " + r.column,
                  rows) &&
            !rows.empty() && rows.size() <= 30) {
            for (const auto& row : rows) {
                list += (list.empty() ? "" : ", ") + row[0] +
                        (row.size() > 1 && !row[1].empty() ? " " + row[1] : std::string());
            }
        }
        rt::clear_error();
        lists_.emplace(id, list);
        return list;
    }

  private:
    std::unordered_map<std::string, bool> known_;
    std::unordered_map<std::string, std::string> lists_;
};

// The copy column as a text field of the width of the table's key, bound to nothing: its
// value is read from the row, never written into the buffer.
const rt::Field* copy_field(rt::Table& table, const Layout& layout) {
    thread_local std::map<std::string, std::unique_ptr<rt::Field>> fields;
    const rt::Field* key = table.field(layout.key.front());
    std::unique_ptr<rt::Field>& f = fields[std::string(layout.table)];
    if (!f) {
        f = std::make_unique<rt::Field>(
            rt::Field{layout.copy_column, rt::FieldKind::CText, key ? key->width : 20, nullptr});
    }
    return f.get();
}

struct Row {
    long line = 0;
    std::vector<std::string> values;  // canonical, one per column of the header
};

struct Checked {
    std::vector<const rt::Field*> header;  // the fields of the file's columns
    std::vector<std::string> names;        // the columns as the file names them
    std::vector<Row> rows;
    // Rows with a fault, their faulty values blank: their codes are checked all the same.
    std::vector<Row> bad_rows;
};

std::string key_text(const Layout& layout, const Checked& c, const Row& row) {
    std::string k;
    for (const char* name : layout.key) {
        for (std::size_t i = 0; i < c.header.size(); ++i) {
            if (c.header[i]->name == name) k += rt::upper(row.values[i]) + "\x1f";
        }
    }
    return k;
}

std::string key_shown(const Layout& layout, const Checked& c, const Row& row) {
    std::string k;
    for (const char* name : layout.key) {
        for (std::size_t i = 0; i < c.header.size(); ++i) {
            if (c.header[i]->name != name) continue;
            if (!k.empty()) k += ", ";
            const std::string v = c.header[i]->kind == rt::FieldKind::Date
                                      ? iso_date(rt::date_from_sql_text(row.values[i]))
                                      : row.values[i];
            k += field_column(layout, name) + "=" + v;
        }
    }
    return k;
}

// Everything that can be checked without the database.
Checked check_text(const Layout& layout, rt::Table& table, std::string_view text,
                   std::vector<Fault>& faults) {
    Checked c;
    const CsvFile file = read_csv(text);
    if (!file.bad.empty()) {
        faults.push_back({file.bad_line, {}, file.bad});
        return c;
    }
    if (file.records.empty()) {
        faults.push_back({0, {}, "el archivo está vacío: falta la fila de encabezado"});
        return c;
    }
    const std::vector<std::string> allowed = columns(layout);
    const CsvRecord& head = file.records.front();
    std::set<std::string> seen;
    for (const std::string& raw : head.values) {
        const std::string name = rt::upper(trim(raw));
        const bool month = layout.month_column && name == layout.month_column;
        const rt::Field* f =
            layout.copy_column && name == layout.copy_column
                ? copy_field(table, layout)
                : table.field(month ? std::string(layout.month_field) : column_field(layout, name));
        // A field the layout names in the office's words is no column under its own name.
        const std::string column = f && !month ? field_column(layout, f->name) : name;
        bool ok = f != nullptr && column == name;
        if (ok) {
            ok = false;
            for (const std::string& a : allowed) ok = ok || a == column;
        }
        if (layout.month_field && name == layout.month_field) {
            // A file of the period's amount, as this column was once read: never doubled.
            faults.push_back(
                {head.line, name,
                 std::string("la columna ") + layout.month_field +
                     " llevaba el valor del periodo de nómina y ya no se lee: el archivo trae " +
                     layout.month_column +
                     ", el valor del mes (como el salario reportado de ESE); cambie el "
                     "encabezado y escriba en ella el valor mensual"});
        } else if (!ok) {
            faults.push_back({head.line, name.empty() ? std::string("(sin nombre)") : name,
                              std::string("no es una columna de ") + layout.type});
        } else if (!seen.insert(f->name).second) {
            faults.push_back({head.line, name, "la columna está repetida en el encabezado"});
        }
        c.header.push_back(f);
        c.names.push_back(f ? column : name);
    }
    std::vector<const char*> must = layout.key;
    must.insert(must.end(), layout.required.begin(), layout.required.end());
    for (const char* name : must) {
        if (!seen.count(name) &&
            !(layout.month_field && std::string_view(name) == layout.month_field &&
              !faults.empty())) {
            const bool month = layout.month_field && std::string_view(name) == layout.month_field;
            faults.push_back({head.line,
                              month ? std::string(layout.month_column) : field_column(layout, name),
                              "falta la columna obligatoria"});
        }
    }
    if (!faults.empty()) {
        c.header.clear();
        return c;
    }

    std::unordered_map<std::string, long> keys;
    for (std::size_t r = 1; r < file.records.size(); ++r) {
        const CsvRecord& rec = file.records[r];
        if (rec.values.size() != c.header.size()) {
            faults.push_back({rec.line,
                              {},
                              "tiene " + std::to_string(rec.values.size()) +
                                  " valores y el encabezado " + std::to_string(c.header.size()) +
                                  " columnas"});
            continue;
        }
        Row row;
        row.line = rec.line;
        bool good = true;
        for (std::size_t i = 0; i < c.header.size(); ++i) {
            const rt::Field& f = *c.header[i];
            std::string value, why;
            // A text the layout holds narrower than its field, checked at its own width.
            rt::Field narrowed{};
            const rt::Field* checked = &f;
            if (const std::size_t width = file_width(layout, f); width != f.width) {
                narrowed = f;
                narrowed.width = width;
                checked = &narrowed;
            }
            if (!(contains(layout.amounts, f.name)
                      ? amount_in_text(f, rec.values[i], value, why)
                      : canonical(*checked, rec.values[i], value, why))) {
                faults.push_back({rec.line, c.names[i], why});
                value.clear();
                good = false;
            } else if ((is_blank_value(f, value) || trim(rec.values[i]).empty()) &&
                       ((contains(layout.key, f.name) && !contains(layout.blank_key, f.name)) ||
                        contains(layout.required, f.name))) {
                // A number left blank reads as 0: a required one is refused, never zeroed.
                faults.push_back({rec.line, c.names[i], "no puede estar en blanco"});
                good = false;
            } else if (is_text_kind(f.kind) && is_code(layout, f.name) &&
                       has_invisible_format(value)) {
                faults.push_back({rec.line, c.names[i],
                                  "tiene un carácter invisible (marca de orden de bytes o de "
                                  "dirección del texto): sería otro código que se ve igual"});
                good = false;
            } else if (contains(layout.not_negative, f.name) && rt::to_number(value) < 0) {
                faults.push_back(
                    {rec.line, c.names[i],
                     "'" + trim(rec.values[i]) + "' es negativo: no puede ser menor que cero"});
                good = false;
            } else if (std::string coded = coded_value_fault(layout, field_column(layout, f.name),
                                                             !is_text_kind(f.kind), value);
                       !coded.empty()) {
                // A coded field takes one of its values, spelled as the system keeps it.
                faults.push_back({rec.line, c.names[i], coded});
                good = false;
            }
            row.values.push_back(std::move(value));
        }
        if (!good) {
            c.bad_rows.push_back(std::move(row));
            continue;
        }
        const auto [at, fresh] = keys.emplace(key_text(layout, c, row), rec.line);
        if (!fresh && layout.single_row) {
            faults.push_back({rec.line,
                              {},
                              "la tabla guarda una sola fila y el archivo ya la trae en la línea " +
                                  std::to_string(at->second)});
            continue;
        }
        if (!fresh) {
            faults.push_back({rec.line, field_column(layout, layout.key.front()),
                              "repite la clave " + key_shown(layout, c, row) + " de la línea " +
                                  std::to_string(at->second)});
            continue;
        }
        c.rows.push_back(std::move(row));
    }
    return c;
}

// The codes the rows name that their tables do not hold.
void check_codes(const Layout& layout, const Checked& c, std::vector<Fault>& faults) {
    CodeCheck codes;
    std::vector<const Row*> all;
    for (const Row& row : c.rows) all.push_back(&row);
    for (const Row& row : c.bad_rows) all.push_back(&row);
    std::sort(all.begin(), all.end(), [](const Row* a, const Row* b) { return a->line < b->line; });
    for (const Row* each : all) {
        const Row& row = *each;
        for (std::size_t i = 0; i < c.header.size(); ++i) {
            for (const Reference& r : layout.references) {
                if (c.header[i]->name != r.field || row.values[i].empty()) continue;
                if (!codes.exists(r, row.values[i])) {
                    const std::string list = codes.listed(r);
                    faults.push_back(
                        {row.line, r.field,
                         "'" + row.values[i] + "' no existe en " + r.table + " (" + r.column + ")" +
                             (list.empty() ? std::string() : ": los valores son " + list)});
                }
            }
        }
    }
}

// The part of a month one period of the payroll type is (a fortnight 0.5); a type the
// database does not hold, or without days, counts as monthly.
double period_share(const std::string& payroll_type) {
    rt::OpenedHere tnm(TNM);
    TNM.clear();
    TNM.TIPO_NOM = payroll_type;
    const bool found = TNM.get(TNM.TNMLLAVE);
    rt::clear_error();
    if (!found || TNM.DIAS_P <= 0) return 1;
    return TNM.DIAS_P / 30;
}

// The rows of each kind the file holds that it does not name by their key, removed with what
// hangs from them.
bool remove_rows_not_in_file(const Layout& layout, rt::Table& table, const Checked& c,
                             Result& result) {
    const auto column_of = [&](const char* name) {
        for (std::size_t i = 0; i < c.header.size(); ++i)
            if (c.header[i]->name == name) return i;
        return c.header.size();
    };
    std::vector<std::size_t> kind_at, key_at;
    for (const char* name : layout.kinds) {
        kind_at.push_back(column_of(name));
        if (kind_at.back() == c.header.size()) {
            result.faults.push_back({1, name, "el archivo no tiene la columna que dice la clase"});
            return true;
        }
    }
    for (const char* name : layout.key) key_at.push_back(column_of(name));
    // Each value as the table keeps it, to weigh the file's against the table's.
    const auto values = [&](const Row& row, const std::vector<std::size_t>& at) {
        std::vector<std::string> v;
        table.clear();
        for (const std::size_t i : at) {
            if (i == c.header.size()) {
                v.emplace_back();
                continue;
            }
            table.set_field_text(*c.header[i], row.values[i]);
            v.push_back(rt::clip(table.field_text(*c.header[i])));
        }
        return v;
    };
    std::set<std::vector<std::string>> kinds, named;
    for (const Row& row : c.rows) {
        kinds.insert(values(row, kind_at));
        named.insert(values(row, key_at));
    }
    std::vector<rt::RecordSnapshot> gone;
    for (const std::vector<std::string>& kind : kinds) {
        std::string sql = std::string("SELECT * FROM ") + layout.table + " WHERE ";
        for (std::size_t n = 0; n < kind.size(); ++n) {
            const rt::Field& f = *c.header[kind_at[n]];
            const bool quoted = is_text_kind(f.kind) || f.kind == rt::FieldKind::Date ||
                                f.kind == rt::FieldKind::DateTime || f.kind == rt::FieldKind::Time;
            sql += (n ? " AND " : "") + f.name + " = " +
                   (quoted ? rt::sql_text_literal(kind[n]) : rt::num_text(rt::to_number(kind[n])));
        }
        if (!table.send_sql(sql)) return false;
        while (table.next()) {
            std::vector<std::string> key;
            for (const char* name : layout.key)
                key.push_back(rt::clip(table.field_text(*table.field(name))));
            if (!named.count(key)) gone.push_back(table.snapshot());
        }
        if (rt::error_code() != rt::kNoRecordAvailable) return false;
        rt::clear_error();
    }
    // Nothing removed when a row may not be.
    if (layout.check_removal) {
        RowCheck check;
        check.found = true;
        check.faults = &result.faults;
        for (const rt::RecordSnapshot& row : gone) {
            table.restore(row);
            if (!layout.check_removal(check)) return false;
        }
        if (!result.faults.empty()) return true;
    }
    for (const rt::RecordSnapshot& row : gone) {
        table.restore(row);
        if (layout.remove_dependents && !layout.remove_dependents(result.removed_dependents))
            return false;
        table.restore(row);
        if (!table.remove()) return false;
        ++result.removed;
    }
    return true;
}

// Each row found by its natural key: added when new, written over when a value changed.
bool write_rows(const Layout& layout, rt::Table& table, const Checked& c, const std::string& user,
                bool replace, bool keep, bool replace_kinds, Result& result) {
    if (layout.before_write && !layout.before_write()) return false;
    std::vector<std::string> key_names(layout.key.begin(), layout.key.end());
    // A declared key of those fields finds the row; else a statement of their values.
    const rt::Key* key = key_of(table, key_names);
    std::vector<std::size_t> key_columns;
    for (const char* name : layout.key) {
        for (std::size_t i = 0; i < c.header.size(); ++i) {
            if (c.header[i]->name == name) key_columns.push_back(i);
        }
    }
    // The kind of row of a layout over part of its table, on every row it finds or writes.
    const auto set_fixed = [&] {
        if (layout.fixed_field) table.set_field_text(layout.fixed_field, layout.fixed_value);
    };
    // The condition that a row of the table is the file's row by its natural key (none for a
    // table of one row).
    auto row_condition = [&](const Row& row) {
        std::string sql;
        if (!layout.single_row) sql += " WHERE ";
        if (layout.fixed_field)
            sql += std::string(layout.fixed_field) + " = " +
                   rt::sql_text_literal(layout.fixed_value) + " AND ";
        for (std::size_t n = 0; n < key_columns.size(); ++n) {
            const rt::Field& f = *c.header[key_columns[n]];
            const std::string& v = row.values[key_columns[n]];
            if (n > 0) sql += " AND ";
            sql += f.name + " = ";
            const bool quoted = is_text_kind(f.kind) || f.kind == rt::FieldKind::Date ||
                                f.kind == rt::FieldKind::DateTime || f.kind == rt::FieldKind::Time;
            sql += quoted ? rt::sql_text_literal(v) : v;
        }
        return sql;
    };
    auto find = [&](const Row& row, bool& found) {
        table.clear();
        set_fixed();
        for (const std::size_t i : key_columns) table.set_field_text(*c.header[i], row.values[i]);
        if (key) {
            found = table.get(*key);
            if (!found && rt::error_code() != rt::kRecordNotFound) return false;
            rt::clear_error();
            return true;
        }
        // A table of one row is found whole.
        if (!table.send_sql(std::string("SELECT * FROM ") + layout.table + row_condition(row)))
            return false;
        found = table.next();
        if (!found) {
            if (rt::error_code() != rt::kNoRecordAvailable) return false;
            table.clear();
            set_fixed();
            for (const std::size_t i : key_columns) {
                table.set_field_text(*c.header[i], row.values[i]);
            }
        }
        rt::clear_error();
        return true;
    };
    const bool audited = table.field("USR_MDF") && contains(layout.left_out, "USR_MDF");
    const bool dated = table.field("FCH_MDF") && contains(layout.left_out, "FCH_MDF");
    auto stamp = [&] {
        if (audited) table.set_field_text("USR_MDF", user);
        if (dated) {
            table.set_field_text("FCH_MDF", rt::sql_datetime_text(rt::today(), rt::clock_now()));
        }
    };
    // The month's amount of a column kept per period: the period's days of the row's
    // payroll type over the month's thirty.
    std::size_t month_at = c.header.size(), type_at = c.header.size();
    for (std::size_t i = 0; i < c.header.size(); ++i) {
        if (layout.month_field && c.header[i]->name == layout.month_field) month_at = i;
        if (c.header[i]->name == "TIPO_NOM") type_at = i;
    }
    std::size_t copy_at = c.header.size();
    for (std::size_t i = 0; i < c.header.size(); ++i) {
        if (layout.copy_column && c.header[i]->name == layout.copy_column) copy_at = i;
    }
    std::vector<std::pair<std::string, std::string>> before_values;
    for (const Row& row : c.rows) {
        bool found = false;
        if (!find(row, found)) return false;
        // A new row taken from another starts as a copy of it.
        const std::string from = copy_at < c.header.size() ? row.values[copy_at] : std::string();
        if (!found && !from.empty() && key && key_columns.size() == 1) {
            table.clear();
            table.set_field_text(*c.header[key_columns[0]], from);
            if (!table.get(*key)) return false;
            table.set_field_text(*c.header[key_columns[0]], row.values[key_columns[0]]);
        }
        const rt::RecordSnapshot before = table.snapshot();
        before_values.clear();
        if (found) {
            for (const rt::Field& f : table.fields()) {
                before_values.emplace_back(f.name, table.field_text(f));
            }
        }
        for (std::size_t i = 0; i < c.header.size(); ++i) {
            if (i == copy_at) continue;
            if (i == month_at) {
                const double share =
                    period_share(type_at < c.header.size() ? row.values[type_at] : "");
                table.set_field_text(*c.header[i],
                                     rt::num_text(rt::to_number(row.values[i]) * share));
                continue;
            }
            table.set_field_text(*c.header[i], row.values[i]);
        }
        {
            // A blank whose meaning is a value is stored as that value.
            RowCheck blanks;
            blanks.line = row.line;
            blanks.found = found;
            blanks.replace = replace;
            blanks.faults = &result.faults;
            const std::size_t faults = result.faults.size();
            if (!store_blank_meanings(layout, blanks, found, [&c](std::string_view field) {
                    for (const rt::Field* f : c.header)
                        if (f && f->name == field) return true;
                    return false;
                }))
                return false;
            if (result.faults.size() != faults) {
                table.restore(before);
                continue;
            }
        }
        if (found && (keep || table.snapshot() == before)) {
            ++result.unchanged;
            continue;
        }
        if (found && !replace) {
            // A row that is there is changed only when the office says so.
            std::string changed;
            for (const auto& [name, old_text] : before_values) {
                const rt::Field* f = table.field(name);
                if (!f || table.field_text(*f) == old_text) continue;
                changed += (changed.empty() ? "" : ", ") +
                           (layout.month_column && name == layout.month_field
                                ? std::string(layout.month_column)
                                : field_column(layout, name));
            }
            result.faults.push_back({row.line,
                                     {},
                                     "la fila " + key_shown(layout, c, row) +
                                         " ya existe y el archivo la cambia (" + changed +
                                         "): no se cambia sin --reemplazar"});
            table.restore(before);
            continue;
        }
        {
            // The layout's own checks, then what cannot be true of the employee's records;
            // each may read other tables through the buffer, which comes back as written.
            RowCheck check;
            check.line = row.line;
            check.found = found;
            check.replace = replace;
            check.before = &before_values;
            check.faults = &result.faults;
            check.file_column = [&c](std::string_view column) {
                std::vector<std::string> values;
                const auto at = std::find(c.names.begin(), c.names.end(), column);
                if (at == c.names.end()) return values;
                const std::size_t i = static_cast<std::size_t>(at - c.names.begin());
                for (const Row& r : c.rows)
                    values.push_back(i < r.values.size() ? r.values[i] : "");
                return values;
            };
            const rt::RecordSnapshot written = table.snapshot();
            if (layout.check_row) {
                if (!layout.check_row(check)) return false;
                table.restore(written);
            }
            if (!check_contradictions(layout, check)) return false;
            table.restore(written);
        }
        if (layout.complete_row && !layout.complete_row()) return false;
        stamp();
        if (layout.write_row) {
            if (!layout.write_row(found, before)) return false;
            ++(found ? result.changed : result.added);
        } else if (found && layout.single_row) {
            // A row without a key or an identity is written anew in its place.
            if (!rt::thread_connection().exec(std::string("DELETE FROM ") + layout.table) ||
                !table.add())
                return false;
            ++result.changed;
        } else if (found && !key && !table.identity()) {
            // A row found by a statement, in a table without an identity or a key of the
            // file's fields to put it back by: written anew in its place.
            if (!rt::thread_connection().exec(std::string("DELETE FROM ") + layout.table +
                                              row_condition(row)) ||
                !table.add())
                return false;
            ++result.changed;
        } else if (found) {
            if (!table.put()) return false;
            ++result.changed;
        } else {
            if (layout.before_add && !layout.before_add()) return false;
            if (!table.add()) return false;
            ++result.added;
            if (!from.empty() && layout.copy_dependents &&
                !layout.copy_dependents(row.values[key_columns[0]], from)) {
                return false;
            }
        }
    }
    if (replace_kinds && !layout.kinds.empty() && result.faults.empty() &&
        !remove_rows_not_in_file(layout, table, c, result))
        return false;
    if (layout.after_write) {
        std::vector<std::string> employees;
        for (std::size_t i = 0; i < c.header.size(); ++i) {
            if (c.header[i]->name != "EMPLEADO") continue;
            for (const Row& row : c.rows) employees.push_back(row.values[i]);
        }
        if (!layout.after_write(employees)) return false;
    }
    return true;
}

}  // namespace

std::string Fault::text() const {
    std::string where = line > 0 ? "línea " + std::to_string(line) : std::string("archivo");
    if (!field.empty()) where += ", campo " + field;
    return where + ": " + message;
}

void RowCheck::fault(std::string field, std::string message) const {
    faults->push_back({line, std::move(field), std::move(message)});
}

void RowCheck::check_year_month(const std::string& year, const std::string& month) const {
    if (year.size() != 4 || !all_digits(year) || rt::to_long(year) < 1900) {
        fault("ANO", "'" + year + "' no es un año (AAAA)");
    }
    const long m = rt::to_long(month);
    if (month.size() != 2 || !all_digits(month) || m < 1 || m > 12) {
        fault("MES", "'" + month + "' no es un mes: de 01 a 12");
    }
}

std::string RowCheck::old_value(std::string_view field) const {
    if (before) {
        for (const auto& [name, text] : *before) {
            if (name == field) return text;
        }
    }
    return {};
}

namespace {

// A type's Spanish name as it is written, where the command line keeps it without its accent.
const char* layout_written_name(const Layout& l) {
    static const struct {
        const char* kept;
        const char* written;
    } kWritten[] = {{"prestamos", "préstamos"},
                    {"cesantias", "cesantías"},
                    {"paises", "países"},
                    {"conceptos-nomina-electronica", "conceptos-nómina-electrónica"},
                    {"tipos-nomina", "tipos-nómina"},
                    {"clases-nomina", "clases-nómina"},
                    {"parametros", "parámetros"},
                    {"parametros-retencion", "parámetros-retención"},
                    {"politicas-exportacion", "políticas-exportación"},
                    {"campos-exportacion", "campos-exportación"},
                    {"tablas-antiguedad", "tablas-antigüedad"},
                    {"novedades-autoliquidacion", "novedades-autoliquidación"},
                    {"estructuras-compania", "estructuras-compañía"},
                    {"codigos-estructura", "códigos-estructura"},
                    {"codigos-estructura-compania", "códigos-estructura-compañía"},
                    {"clases-prestamo", "clases-préstamo"},
                    {"dias-clases-nomina", "días-clases-nómina"},
                    {"opciones-liquidacion", "opciones-liquidación"},
                    {"opciones-cesantias", "opciones-cesantías"},
                    {"opciones-autoliquidacion", "opciones-autoliquidación"},
                    {"parametros-anio", "parámetros-año"},
                    {"cuentas-compania", "cuentas-compañía"},
                    {"cuentas-politica", "cuentas-política"}};
    for (const auto& w : kWritten)
        if (rt::same_upper(l.spanish, w.kept)) return w.written;
    return l.spanish;
}

}  // namespace

std::string type_names() {
    std::string out;
    for (const Layout& l : layouts()) {
        out +=
            (out.empty() ? "" : ", ") + std::string(l.type) + " (" + layout_written_name(l) + ")";
    }
    return out;
}

const Layout* layout(std::string_view type) {
    for (const Layout& l : layouts()) {
        if (rt::same_upper(type, l.type) || rt::same_upper(type, l.spanish) ||
            rt::same_upper(type, layout_written_name(l)))
            return &l;
    }
    return nullptr;
}

std::vector<std::string> columns(const Layout& layout) {
    std::vector<std::string> out;
    rt::Table* t = data::table_by_name(layout.table);
    if (!t) return out;
    if (!layout.only.empty()) {
        for (const char* name : layout.only) {
            if (t->field(name)) out.push_back(field_column(layout, name));
        }
        return out;
    }
    for (const rt::Field& f : t->fields()) {
        if (f.identity || contains(layout.left_out, f.name)) continue;
        if (layout.fixed_field && f.name == layout.fixed_field) continue;
        const bool month = layout.month_field && f.name == layout.month_field;
        out.push_back(month ? std::string(layout.month_column) : field_column(layout, f.name));
    }
    if (layout.copy_column) out.emplace_back(layout.copy_column);
    return out;
}

std::string column_field(const Layout& layout, std::string_view column) {
    for (const auto& [word, field] : layout.words)
        if (column == word) return field;
    return std::string(column);
}

std::size_t file_width(const Layout& layout, const rt::Field& field) {
    for (const auto& [name, width] : layout.widths)
        if (field.name == name) return std::min(width, field.width);
    return field.width;
}

std::string field_column(const Layout& layout, std::string_view field) {
    for (const auto& [word, name] : layout.words)
        if (field == name) return word;
    return std::string(field);
}

namespace {

// What a run holding some of a file's employees is, as the office reads it.
std::string run_named(const data::RunLockHolder& h) {
    if (h.process == "O_lqd") return "una liquidación de " + data::scope_words(h.scope).words;
    if (h.process == "Ldfnw") return "una liquidación definitiva";
    if (h.process == "Beno2:Liquidar") return "una autoliquidación (" + h.scope + ")";
    return data::process_named(h.process);
}

// The runs that read a file's rows, held for the file's employees while it is written: for
// rows of payroll periods, the payroll of each period and the final settlements; for other
// rows of employees (their salaries, absences, affiliations), every run. False, with
// `held_by` or `why`, when one could not be taken.
bool hold_reading_runs(const Checked& c, const std::string& user,
                       std::vector<std::unique_ptr<data::RunLock>>& locks, std::string& held_by,
                       std::string& why) {
    const char* period[] = {"EMPLEADO", "TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO"};
    std::size_t at[6];
    bool periods = true;
    for (std::size_t i = 0; i < 6; ++i) {
        at[i] = c.header.size();
        for (std::size_t j = 0; j < c.header.size(); ++j)
            if (c.header[j]->name == period[i]) at[i] = j;
        if (at[i] == c.header.size()) {
            if (i == 0) return true;  // rows of no employee
            periods = false;
        }
    }
    std::map<std::string, std::set<std::string>> employees_by_scope;
    std::set<std::string> all;
    for (const Row& r : c.rows) {
        const std::string employee = rt::clip(r.values[at[0]]);
        all.insert(employee);
        if (!periods) continue;
        employees_by_scope[data::payroll_scope(rt::clip(r.values[at[1]]), rt::clip(r.values[at[2]]),
                                               rt::clip(r.values[at[3]]), rt::clip(r.values[at[4]]),
                                               rt::clip(r.values[at[5]]))]
            .insert(employee);
    }
    if (all.empty()) return true;
    employees_by_scope[periods ? data::kSettlementScope : data::kAnyScope] = all;
    rt::Connection& conn = rt::thread_connection();
    for (const auto& [scope, employees] : employees_by_scope) {
        std::string units = "SELECT EMP.EMPLEADO AS UNIDAD FROM EMP WHERE EMP.EMPLEADO IN (";
        bool first = true;
        for (const std::string& e : employees) {
            units += (first ? "" : ", ") + rt::sql_text_literal(e);
            first = false;
        }
        units += ")";
        auto lock = std::make_unique<data::RunLock>();
        const auto outcome = lock->take_units(conn, data::kImportProcess, scope, user, units);
        if (outcome == data::RunLock::Outcome::Held) {
            const data::RunLockHolder& h = lock->holder();
            held_by = run_named(h) + " está en curso con " + std::to_string(h.shared) +
                      " empleados del archivo (" + data::holder_text(h) + ")";
            return false;
        }
        if (outcome == data::RunLock::Outcome::Failed) {
            why = lock->why();
            return false;
        }
        locks.push_back(std::move(lock));
    }
    return true;
}

}  // namespace

Result import_text(const Layout& layout, std::string_view text, bool write, const std::string& user,
                   bool replace, bool keep, bool replace_kinds) {
    Result result;
    if (replace_kinds) replace = true;
    if (replace_kinds && (layout.kinds.empty() || !data::table_by_name(layout.table) ||
                          !data::table_by_name(layout.table)->identity())) {
        result.faults.push_back({0,
                                 {},
                                 std::string("el tipo ") + layout.type +
                                     " no se reemplaza por clases: sus filas no tienen clase"});
        return result;
    }
    rt::Table* table = data::table_by_name(layout.table);
    if (!table) {
        result.storage_error = std::string("no hay tabla ") + layout.table;
        return result;
    }
    Checked c = check_text(layout, *table, text, result.faults);
    result.rows = static_cast<long>(c.rows.size() + c.bad_rows.size());
    rt::OpenedHere opened(*table);
    auto by_line = [&result] {
        std::stable_sort(result.faults.begin(), result.faults.end(),
                         [](const Fault& a, const Fault& b) { return a.line < b.line; });
    };
    if (!result.faults.empty()) {
        if (!c.header.empty()) check_codes(layout, c, result.faults);
        by_line();
        return result;
    }
    // Held before the transaction, so that the runs see who holds them.
    std::vector<std::unique_ptr<data::RunLock>> runs_held;
    if (write && !making_new_company() &&
        !hold_reading_runs(c, user, runs_held, result.held_by, result.storage_error)) {
        if (!result.held_by.empty()) result.storage_error.clear();
        return result;
    }
    rt::Connection& conn = rt::thread_connection();
    rt::Transaction tx(conn, rt::Transaction::Begin::Now);
    // One import at a time: the codes are checked and the rows written under the lock.
    // Checking alone writes the rows too, to check each against what is there and the
    // rows before it, and undoes them.
    if (!tx.active() || !conn.lock_in_transaction("NOMINA_IMPORTAR")) {
        result.refused = true;
        result.storage_error = rt::driver_message();
        return result;
    }
    check_codes(layout, c, result.faults);
    if (!result.faults.empty()) return result;
    const bool written = write_rows(layout, *table, c, user, replace, keep, replace_kinds, result);
    if (written && (!result.faults.empty() || !write)) {
        tx.rollback();
        by_line();
        if (!result.faults.empty())
            result.added = result.changed = result.unchanged = result.removed =
                result.removed_dependents = 0;
        return result;
    }
    if (!written || !tx.commit()) {
        if (result.storage_error.empty()) result.storage_error = rt::driver_message();
        // A write refused before the database was asked says so all the same.
        if (result.storage_error.empty())
            result.storage_error = rt::error_text().empty()
                                       ? std::string("no se pudo escribir una fila")
                                       : "no se pudo escribir una fila: " + rt::error_text();
        tx.rollback();
        result.added = result.changed = result.unchanged = result.removed =
            result.removed_dependents = 0;
        return result;
    }
    return result;
}

bool export_rows(const Layout& layout, std::ostream& out) {
    rt::Table* table = data::table_by_name(layout.table);
    if (!table) return false;
    const std::vector<std::string> names = columns(layout);
    std::vector<const rt::Field*> fields;
    // The copy column names no field of the table: an export writes it blank, and a row
    // read back is then the row as it is.
    for (const std::string& n : names) {
        const bool month = layout.month_column && n == layout.month_column;
        const bool copy = layout.copy_column && n == layout.copy_column;
        fields.push_back(
            copy ? nullptr
                 : table->field(month ? std::string(layout.month_field) : column_field(layout, n)));
    }
    // Each payroll type's part of a month, read before the rows stream.
    std::map<std::string, double> shares;
    if (layout.month_field) {
        rt::OpenedHere tnm(TNM);
        TNM.clear();
        if (!TNM.set(TNM.TNMLLAVE)) return false;
        while (TNM.next()) {
            shares[rt::upper(TNM.TIPO_NOM.str())] = TNM.DIAS_P > 0 ? TNM.DIAS_P / 30 : 1;
        }
        rt::clear_error();
    }
    out << csv_line(names, ';');
    rt::OpenedHere opened(*table);
    std::string order;
    for (const char* k : layout.key) order += (order.empty() ? "" : ", ") + std::string(k);
    const std::string only_kind = layout.fixed_field
                                      ? std::string(" WHERE ") + layout.fixed_field + " = " +
                                            rt::sql_text_literal(layout.fixed_value)
                                      : std::string();
    if (!table->send_sql_streaming(std::string("SELECT * FROM ") + layout.table + only_kind +
                                   (order.empty() ? std::string() : " ORDER BY " + order))) {
        return false;
    }
    std::vector<std::string> values(fields.size());
    while (table->next()) {
        if (layout.exports_row && !layout.exports_row()) continue;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!fields[i]) {
                values[i].clear();
                continue;
            }
            const rt::Field& f = *fields[i];
            if (is_text_kind(f.kind)) {
                values[i] = rt::clip(table->field_text(f));
            } else if (f.kind == rt::FieldKind::Date) {
                values[i] = iso_date(*static_cast<const rt::Date*>(f.ptr));
            } else if (f.kind == rt::FieldKind::DateTime) {
                const auto& dt = *static_cast<const rt::DateTime*>(f.ptr);
                // A day without its time is the day alone, as the import reads it back.
                values[i] = !dt.date  ? std::string()
                            : dt.time ? iso_date(dt.date) + " " + rt::format_time(dt.time, "@T4")
                                      : iso_date(dt.date);
            } else if (layout.month_field && f.name == layout.month_field) {
                const rt::Field* type = table->field("TIPO_NOM");
                const auto share = type ? shares.find(rt::upper(rt::clip(table->field_text(*type))))
                                        : shares.end();
                values[i] = rt::num_text(rt::to_number(table->field_text(f)) /
                                         (share == shares.end() ? 1 : share->second));
            } else {
                values[i] = table->field_text(f);
            }
        }
        out << csv_line(values, ';');
    }
    if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != 0) return false;
    rt::clear_error();
    return true;
}

bool contains(const std::vector<const char*>& names, std::string_view name) {
    for (const char* n : names) {
        if (name == n) return true;
    }
    return false;
}

namespace {
thread_local int standard_loads = 0;
thread_local int companies_made = 0;
}  // namespace

StandardLoad::StandardLoad() {
    ++standard_loads;
}

StandardLoad::~StandardLoad() {
    --standard_loads;
}

bool loading_standard() {
    return standard_loads > 0;
}

NewCompany::NewCompany() {
    ++companies_made;
}

NewCompany::~NewCompany() {
    --companies_made;
}

bool making_new_company() {
    return companies_made > 0;
}

}  // namespace import
