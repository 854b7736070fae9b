#include "demo/generated.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "common/bram.h"
#include "data/schema.h"
#include "data/tables/emp.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace demo {

std::uint64_t Generator::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Generator::unit() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

std::string employee_code(long n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "E%03ld", n);
    return buf;
}

namespace {

// The salary rows move by a factor in this range; a row at the lowest salary of its year
// among the originals (the minimum wage) stays there, and none falls below it.
constexpr double kLowestFactor = 0.92;
constexpr double kFactorSpread = 0.16;
constexpr std::uint64_t kSeed = 0x5EED2026ULL;
// How many codes one DELETE names.
constexpr std::size_t kCodesPerStatement = 400;

bool is_text_field(const rt::Field& f) {
    return f.kind == rt::FieldKind::Text || f.kind == rt::FieldKind::CText;
}

bool alnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The number n when `code` is employee_code(n), else 0.
long generated_number(const std::string& code) {
    if (code.size() < 4 || code[0] != 'E') return 0;
    for (std::size_t i = 1; i < code.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(code[i]))) return 0;
    }
    long n = std::stol(code.substr(1));
    return employee_code(n) == code ? n : 0;
}

// One table with rows that name an original employee, with those rows.
struct EmployeeTable {
    rt::Table* table = nullptr;
    long identity = -1;               // index of the identity field, -1: none
    std::vector<std::size_t> refers;  // fields holding another copied table's identity
    std::vector<std::string> refers_to;
    // Text fields holding another copied table's identity as its number, with that identity.
    std::vector<std::size_t> text_refers;
    std::vector<std::string> text_refers_to;
    long salary = -1;  // HSL.SALARIO, ESE.SAL_REP, NVS.SALARIO
    long salary_date = -1;
    std::set<std::size_t> naming;  // the text fields that named an original
    // The rows by the original they name, with the field that names it.
    std::map<std::string, std::vector<std::pair<rt::RecordSnapshot, std::size_t>>> rows;
};

// The text fields that name a row of another table by its identity's number: a
// garnishment's novelty carries its order (EBE) in the loan number.
struct TextReference {
    const char* table;
    const char* field;
    const char* identity;
};
const TextReference kTextReferences[] = {{"NVN", "N_PRESTAMO", "CNSEBE"}};

// The whole number a text holds, or -1.
long long whole_number(const std::string& text) {
    if (text.empty() || text.size() > 9) return -1;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    }
    return std::stoll(text);
}

// What identifies an original, and what its copy takes instead.
struct Person {
    std::string code, first_name, last_name, document;
};

std::string text_of(const rt::FieldValue& v) {
    return rt::clip(std::get<std::string>(v));
}

// `value` with `from` replaced by `to` where it stands as a word of its own (not inside a
// longer code).
std::string replace_word(const std::string& value, const std::string& from, const std::string& to) {
    if (from.empty() || value.find(from) == std::string::npos) return value;
    std::string out;
    std::size_t i = 0;
    while (i < value.size()) {
        std::size_t at = value.find(from, i);
        if (at == std::string::npos) break;
        std::size_t end = at + from.size();
        bool word =
            (at == 0 || !alnum(value[at - 1])) && (end == value.size() || !alnum(value[end]));
        out.append(value, i, at - i);
        out += word ? to : from;
        i = end;
    }
    out.append(value, i, std::string::npos);
    return out;
}

class Copier {
  public:
    explicit Copier(const std::vector<std::string>& originals) : originals_(originals) {}

    bool run(long total) {
        if (!find_tables() || !read_originals() || !remove_earlier()) return false;
        if (total <= static_cast<long>(originals_.size())) return true;
        for (auto& t : tables_) {
            if (!t.table->open()) return false;
        }
        bool ok = true;
        for (long n = static_cast<long>(originals_.size()) + 1; ok && n <= total; ++n) {
            ok = copy_one(n);
        }
        for (auto& t : tables_) t.table->close();
        return ok;
    }

  private:
    const std::vector<std::string>& originals_;
    std::vector<EmployeeTable> tables_;  // an identity's table before the tables naming it
    std::vector<Person> people_;
    std::map<std::string, double> lowest_salary_;  // of the originals, by year

    // The tables with an EMPLEADO field, ordered so that a table whose identity another
    // one holds (EMP.CNSHSL: the row of HSL in force) is copied first.
    bool find_tables() {
        std::vector<rt::Table*> all = data::all_tables();
        std::map<std::string, int> identity_owners;
        for (rt::Table* t : all) {
            if (const rt::Field* id = t->identity()) ++identity_owners[id->name];
        }
        std::vector<EmployeeTable> found;
        for (rt::Table* t : all) {
            if (t->work_table()) continue;
            const auto& fields = t->fields();
            EmployeeTable e;
            e.table = t;
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].identity) e.identity = static_cast<long>(i);
            }
            if (t->name() == "HSL") {
                const rt::Field* s = t->field("SALARIO");
                const rt::Field* d = t->field("F_AUMENTO");
                if (s && d) {
                    e.salary = static_cast<long>(s - fields.data());
                    e.salary_date = static_cast<long>(d - fields.data());
                }
            } else if (t->name() == "ESE" || t->name() == "NVS") {
                // The salary an affiliation reports, and a novelty of it, move with the salary
                // history they report.
                if (const rt::Field* s = t->field(t->name() == "ESE" ? "SAL_REP" : "SALARIO"))
                    e.salary = static_cast<long>(s - fields.data());
            }
            found.push_back(std::move(e));
        }
        // An identity name that only one table has is a reference to that table.
        std::map<std::string, std::size_t> by_identity;
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (found[i].identity < 0) continue;
            const std::string& name =
                found[i].table->fields()[static_cast<std::size_t>(found[i].identity)].name;
            if (identity_owners[name] == 1) by_identity[name] = i;
        }
        std::vector<std::set<std::size_t>> needs(found.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            const auto& fields = found[i].table->fields();
            for (std::size_t f = 0; f < fields.size(); ++f) {
                if (fields[f].identity || fields[f].kind != rt::FieldKind::Long) continue;
                auto it = by_identity.find(fields[f].name);
                if (it == by_identity.end() || it->second == i) continue;
                found[i].refers.push_back(f);
                found[i].refers_to.push_back(fields[f].name);
                needs[i].insert(it->second);
            }
            for (const TextReference& r : kTextReferences) {
                if (found[i].table->name() != r.table) continue;
                const rt::Field* f = found[i].table->field(r.field);
                auto it = by_identity.find(r.identity);
                if (!f || it == by_identity.end()) continue;
                found[i].text_refers.push_back(static_cast<std::size_t>(f - fields.data()));
                found[i].text_refers_to.push_back(r.identity);
                needs[i].insert(it->second);
            }
        }
        std::vector<bool> placed(found.size(), false);
        for (std::size_t round = 0; round < found.size(); ++round) {
            bool any = false;
            for (std::size_t i = 0; i < found.size(); ++i) {
                if (placed[i]) continue;
                bool ready = std::all_of(needs[i].begin(), needs[i].end(),
                                         [&](std::size_t j) { return placed[j]; });
                if (!ready) continue;
                placed[i] = true;
                any = true;
                tables_.push_back(found[i]);
            }
            if (!any) break;
        }
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (!placed[i]) tables_.push_back(found[i]);  // a cycle: copied as it stands
        }
        return true;
    }

    // The rows of employees an earlier making generated, in every table whose rows name
    // the originals, by the fields that name them.
    bool remove_earlier() {
        std::vector<std::string> codes;
        {
            rt::OpenedHere emp(EMP);
            if (!EMP.send_sql("SELECT * FROM EMP")) return false;
            while (EMP.next()) {
                std::string code = EMP.EMPLEADO.clip();
                if (generated_number(code) > static_cast<long>(originals_.size())) {
                    codes.push_back(code);
                }
            }
        }
        rt::Connection& c = rt::thread_connection();
        for (std::size_t from = 0; from < codes.size(); from += kCodesPerStatement) {
            std::string list;
            for (std::size_t i = from; i < codes.size() && i < from + kCodesPerStatement; ++i) {
                list += (list.empty() ? "" : ",") + FNSQLFMT(codes[i]);
            }
            for (EmployeeTable& t : tables_) {
                for (std::size_t f : t.naming) {
                    if (!c.exec("DELETE FROM " + t.table->name() + " WHERE " +
                                t.table->fields()[f].name + " IN (" + list + ")")) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    // Every row that names an original in a text field of its own (an employee's rows, a
    // concept variable of the employee, a membership), with the field that names it.
    bool read_originals() {
        std::string list;
        std::set<std::string> wanted;
        for (const std::string& code : originals_) {
            list += (list.empty() ? "" : ",") + FNSQLFMT(code);
            wanted.insert(rt::upper(code));
        }
        std::vector<EmployeeTable> kept;
        for (EmployeeTable& t : tables_) {
            const auto& fields = t.table->fields();
            std::string where;
            for (const rt::Field& f : fields) {
                if (!is_text_field(f) || f.width < 4) continue;
                where += (where.empty() ? "" : " OR ") + f.name + " IN (" + list + ")";
            }
            if (where.empty()) continue;
            rt::OpenedHere open(*t.table);
            if (!t.table->send_sql("SELECT * FROM " + t.table->name() + " WHERE " + where)) {
                return false;
            }
            while (t.table->next()) {
                rt::RecordSnapshot row = t.table->snapshot();
                for (std::size_t f = 0; f < fields.size(); ++f) {
                    if (!is_text_field(fields[f])) continue;
                    std::string value = rt::upper(text_of(row[f]));
                    if (!wanted.count(value)) continue;
                    t.naming.insert(f);
                    t.rows[value].emplace_back(row, f);
                    break;
                }
                if (t.salary >= 0 && t.salary_date >= 0) {
                    const double salary = std::get<double>(row[static_cast<std::size_t>(t.salary)]);
                    const std::string year = year_of(row, t);
                    auto it = lowest_salary_.find(year);
                    if (it == lowest_salary_.end() || salary < it->second)
                        lowest_salary_[year] = salary;
                }
            }
            if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != 0) return false;
            if (!t.rows.empty()) kept.push_back(std::move(t));
        }
        tables_ = std::move(kept);
        rt::OpenedHere emp(EMP);
        for (const std::string& code : originals_) {
            EMP.clear();
            EMP.EMPLEADO = code;
            if (!EMP.get(EMP.EMPLLAVE)) return false;
            people_.push_back(
                {rt::upper(code), EMP.NOMBRE.clip(), EMP.APELLIDO.clip(), EMP.DOCTO_IDENT.clip()});
        }
        return true;
    }

    static std::string year_of(const rt::RecordSnapshot& row, const EmployeeTable& t) {
        const auto day = std::get<std::int64_t>(row[static_cast<std::size_t>(t.salary_date)]);
        return rt::num_text(rt::year_of(rt::Date::from_day_number(static_cast<std::int32_t>(day))));
    }

    // The n-th employee: a copy of the original (n - 1) modulo their count.
    bool copy_one(long n) {
        const std::size_t count = originals_.size();
        const std::size_t k = static_cast<std::size_t>(n - 1);
        const Person& from = people_[k % count];
        Person to;
        to.code = employee_code(n);
        // The names of the originals, crossed: a first name of one, the surnames of another.
        to.first_name = people_[k % count].first_name;
        to.last_name = people_[(k / count) % count].last_name;
        to.document = std::to_string(1020000000L + n);
        Generator g(kSeed ^ (static_cast<std::uint64_t>(n) * 0x9E3779B97F4A7C15ULL));
        const double factor = kLowestFactor + kFactorSpread * g.unit();

        std::map<std::string, std::unordered_map<std::int64_t, std::int64_t>> new_ids;
        for (EmployeeTable& t : tables_) {
            auto rows = t.rows.find(from.code);
            if (rows == t.rows.end()) continue;
            const auto& fields = t.table->fields();
            for (const auto& [original, naming] : rows->second) {
                rt::RecordSnapshot row = original;
                row[naming] = to.code;
                for (std::size_t f = 0; f < fields.size(); ++f) {
                    if (!is_text_field(fields[f]) || f == naming) continue;
                    if (!replace_person(row[f], fields[f], t.table->name(), from, to)) return false;
                }
                for (std::size_t r = 0; r < t.refers.size(); ++r) {
                    auto& value = std::get<std::int64_t>(row[t.refers[r]]);
                    auto ids = new_ids.find(t.refers_to[r]);
                    if (ids == new_ids.end()) continue;
                    auto id = ids->second.find(value);
                    if (id != ids->second.end()) value = id->second;
                }
                // A number naming one of this person's rows names the copy's row instead.
                for (std::size_t r = 0; r < t.text_refers.size(); ++r) {
                    rt::FieldValue& value = row[t.text_refers[r]];
                    const long long number = whole_number(rt::clip(text_of(value)));
                    auto ids = new_ids.find(t.text_refers_to[r]);
                    if (number < 0 || ids == new_ids.end()) continue;
                    auto id = ids->second.find(number);
                    if (id != ids->second.end()) value = std::to_string(id->second);
                }
                if (t.salary >= 0) move_salary(t, row, factor);
                std::int64_t old_id = 0;
                if (t.identity >= 0) {
                    auto& id = std::get<std::int64_t>(row[static_cast<std::size_t>(t.identity)]);
                    old_id = id;
                    id = 0;
                }
                t.table->clear();
                t.table->restore(row);
                if (!t.table->add()) return false;
                if (t.identity >= 0) {
                    const rt::Field& id = fields[static_cast<std::size_t>(t.identity)];
                    new_ids[id.name][old_id] = *static_cast<const std::int32_t*>(id.ptr);
                }
            }
        }
        return true;
    }

    bool replace_person(rt::FieldValue& v, const rt::Field& f, const std::string& table,
                        const Person& from, const Person& to) {
        std::string s = text_of(v);
        if (s.empty()) return true;
        std::string out;
        if (s == from.first_name) {
            out = to.first_name;
        } else if (s == from.last_name) {
            out = to.last_name;
        } else if (s == from.document) {
            out = to.document;
        } else {
            out = replace_word(s, from.code, to.code);
        }
        if (out == s) return true;
        if (rt::char_count(out) > f.width) {
            // A reference made of the code and more (a loan number): its separators go.
            out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return !alnum(c); }),
                      out.end());
        }
        if (rt::char_count(out) > f.width) {
            rt::set_error(rt::kBadStatement, "el código " + to.code + " no cabe en " + table + "." +
                                                 f.name + ": " + out);
            return false;
        }
        v = out;
        return true;
    }

    void move_salary(const EmployeeTable& t, rt::RecordSnapshot& row, double factor) const {
        double& salary = std::get<double>(row[static_cast<std::size_t>(t.salary)]);
        // A row without a date (an affiliation's) is of the latest year the history holds.
        auto lowest = t.salary_date >= 0       ? lowest_salary_.find(year_of(row, t))
                      : lowest_salary_.empty() ? lowest_salary_.end()
                                               : std::prev(lowest_salary_.end());
        const double floor = lowest == lowest_salary_.end() ? 0 : lowest->second;
        if (salary <= floor) return;
        // A month's salary without a date is two fortnights' of the history, each rounded.
        salary = t.salary_date >= 0 ? std::max(floor, rt::round_to(salary * factor, 100))
                                    : std::max(floor, 2 * rt::round_to(salary * factor / 2, 100));
    }
};

}  // namespace

bool add_generated_employees(const std::vector<std::string>& originals, long total) {
    if (originals.empty()) return true;
    return Copier(originals).run(total);
}

}  // namespace demo
