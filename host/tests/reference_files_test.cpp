// Colombia's reference lists as reference/ keeps them: each file names its source and the
// date of its list and goes in by its import type, its codes are unique and of the form
// DIVIPOLA and the PILA file give them, the lists are whole, every NIT carries its check
// digit and every code a row names is in the file that lists it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/classification.h"
#include "setup/import/csv.h"
#include "setup/import/import.h"

namespace {

struct List {
    std::string source;  // the first line, without its "#"
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::string fault;  // what kept the file from being read

    long column(const std::string& name) const {
        const auto it = std::find(header.begin(), header.end(), name);
        return it == header.end() ? -1 : it - header.begin();
    }
    // The values of one column, in the file's order.
    std::vector<std::string> values(const std::string& name) const {
        std::vector<std::string> out;
        const long c = column(name);
        if (c < 0) return out;
        for (const auto& r : rows) out.push_back(r[c]);
        return out;
    }
};

std::string reference_dir() {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/reference";
}

// Every file of reference/, by its name without ".csv".
const std::map<std::string, List>& lists() {
    static const std::map<std::string, List> all = [] {
        std::map<std::string, List> out;
        for (const auto& entry : std::filesystem::directory_iterator(reference_dir())) {
            if (entry.path().extension() != ".csv") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string body = text.str();
            List& l = out[entry.path().stem().string()];
            // The source line; the reader passes over it.
            if (!body.empty() && body.front() == '#')
                l.source = body.substr(1, body.find('\n') - 1);
            const import::CsvFile csv = import::read_csv(body);
            if (!csv.bad.empty()) {
                l.fault = "línea " + std::to_string(csv.bad_line) + ": " + csv.bad;
                continue;
            }
            if (csv.records.empty()) {
                l.fault = "sin encabezado";
                continue;
            }
            l.header = csv.records.front().values;
            for (std::size_t i = 1; i < csv.records.size(); ++i) {
                if (csv.records[i].values.size() != l.header.size()) {
                    l.fault = "la línea " + std::to_string(csv.records[i].line) + " tiene " +
                              std::to_string(csv.records[i].values.size()) + " campos";
                    break;
                }
                l.rows.push_back(csv.records[i].values);
            }
        }
        return out;
    }();
    return all;
}

const List& list(const std::string& name) {
    static const List none;
    const auto it = lists().find(name);
    return it == lists().end() ? none : it->second;
}

TEST(ReferenceFiles, EachFileNamesItsSourceAndItsYearAndGoesInByItsImportWithUniqueKeys) {
    ASSERT_GE(lists().size(), 8u);
    const std::regex year(R"(\b(19|20)\d\d\b)");
    for (const auto& [name, l] : lists()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(l.fault, "");
        EXPECT_GT(l.source.size(), 40u) << "the first line names no source";
        EXPECT_TRUE(std::regex_search(l.source, year)) << "no date of the list: " << l.source;
        EXPECT_FALSE(l.rows.empty());
        const import::Layout* layout = import::layout(name);
        ASSERT_NE(layout, nullptr) << "no import type loads the file";
        const std::vector<std::string> known = import::columns(*layout);
        for (const std::string& h : l.header)
            EXPECT_NE(std::find(known.begin(), known.end(), h), known.end()) << "column " << h;
        for (const char* required : layout->required) EXPECT_GE(l.column(required), 0) << required;
        // The key of each row, whole and once.
        std::set<std::string> keys;
        for (const auto& r : l.rows) {
            std::string key;
            for (const char* k : layout->key) {
                const long c = l.column(k);
                ASSERT_GE(c, 0) << "key column " << k;
                const bool may_be_blank = std::find_if(layout->blank_key.begin(),
                                                       layout->blank_key.end(), [&](const char* b) {
                                                           return std::string_view(b) == k;
                                                       }) != layout->blank_key.end();
                if (!may_be_blank) {
                    EXPECT_FALSE(r[c].empty()) << "blank key " << k;
                }
                key += r[c] + "|";
            }
            EXPECT_TRUE(keys.insert(key).second) << "key twice: " << key;
        }
        // A code a row names of another reference file is in that file.
        for (const import::Reference& ref : layout->references) {
            const List& other = list(ref.table);
            if (other.rows.empty()) continue;
            const std::vector<std::string> codes = other.values(ref.column);
            const std::set<std::string> there(codes.begin(), codes.end());
            for (const std::string& v : l.values(ref.field))
                EXPECT_TRUE(v.empty() || there.count(v))
                    << ref.field << " " << v << " not in " << ref.table;
        }
    }
}

TEST(ReferenceFiles, TheListsAreWholeAndEachCodeHasItsOfficialForm) {
    const struct {
        const char* file;
        const char* column;
        const char* form;
        std::size_t rows;  // 0: as many as the list has
    } cases[] = {
        // DIVIPOLA's municipalities and areas and departments, and a place abroad and its
        // department for each of the 248 other countries.
        {"CIU", "CIUDAD", R"(\d{5}|[A-Z]{2}000)", 1122 + 248},
        {"DEP", "DPTO", R"(\d{2}|[A-Z]{2})", 33 + 248},
        {"CCF", "CDG_CCF", R"(CF\d{2})", 43},
        {"CCF", "IDTERCERO", R"(CCF\d{2})", 43},
        {"BCO", "BANCO", R"(1\d{3})", 0},
        {"PAIS", "PAIS", R"([A-Z]{2})", 249},  // ISO 3166-1's assigned codes
        // The administrator's code as the PILA file's six characters take it: health (EPS,
        // adapted entities, subsidised in mobility, indigenous, ADRES), pension (private
        // funds, Colpensiones and the special regimes), occupational risks.
        {"ESS", "EMP_SS",
         R"(EPS\d{3}|EAS\d{3}|EPSC\d{2}|EPSIC\d|ESSC\d{2}|CCFC\d{2}|MIN\d{3}|23\d{4}|25-\d{1,2}|14-\d{1,2})",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + "." + c.column);
        const List& l = list(c.file);
        ASSERT_GE(l.column(c.column), 0);
        if (c.rows) {
            EXPECT_EQ(l.rows.size(), c.rows);
        }
        const std::regex form(c.form);
        for (const std::string& v : l.values(c.column)) EXPECT_TRUE(std::regex_match(v, form)) << v;
    }
    // The fund's PILA code is its own code with the C of the file, and an administrator's
    // code in the return is its PILA code.
    const List& ccf = list("CCF");
    for (const auto& r : ccf.rows)
        EXPECT_EQ(r[ccf.column("IDTERCERO")], "C" + r[ccf.column("CDG_CCF")]);
    const List& ess = list("ESS");
    for (const auto& r : ess.rows) EXPECT_EQ(r[ess.column("CODIGO")], r[ess.column("EMP_SS")]);
    // Each kind the PILA file names is there: the health administrators of the contributory
    // regime, Colpensiones and the private funds, the occupational-risk administrators.
    const std::vector<std::string> codes = ess.values("EMP_SS");
    for (const char* code : {"EPS001", "EPS002", "EPS005", "EPS008", "EPS010", "EPS017", "EPS018",
                             "EPS037", "EPS048", "25-14",  "230201", "230301", "230901", "231001",
                             "14-4",   "14-7",   "14-23",  "14-25",  "14-28",  "14-29",  "14-30"}) {
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    }
}

TEST(ReferenceFiles, EveryMunicipalityAndFundIsInADepartmentOrMunicipalityThatIsThere) {
    const List& dep = list("DEP");
    const std::vector<std::string> d = dep.values("DPTO");
    const std::set<std::string> departments(d.begin(), d.end());
    const List& ciu = list("CIU");
    const std::vector<std::string> c = ciu.values("CIUDAD");
    std::map<std::string, long> per_department;
    for (const auto& r : ciu.rows) {
        const std::string& code = r[ciu.column("CIUDAD")];
        const std::string& department = r[ciu.column("DPTO")];
        // The first two characters of a place's code are its department's.
        EXPECT_EQ(code.substr(0, 2), department) << code;
        EXPECT_TRUE(departments.count(department)) << code << " in " << department;
        ++per_department[department];
    }
    // Each department has its municipalities; Bogotá is one alone.
    EXPECT_EQ(per_department.size(), departments.size());
    EXPECT_EQ(per_department["11"], 1);
    EXPECT_EQ(per_department["05"], 125);
    // Colombia's departments are its own; every other country has one department of its
    // own code and, in it, one place abroad (its code and 000) under its name.
    const List& pais = list("PAIS");
    std::map<std::string, std::string> country_names;
    for (const auto& r : pais.rows) {
        country_names[r[pais.column("PAIS")]] = r[pais.column("NOMBRE")];
        EXPECT_EQ(r[pais.column("IDLOCAL")], r[pais.column("PAIS")] == "CO" ? "1" : "0");
    }
    std::map<std::string, std::string> department_country;
    for (const auto& r : dep.rows)
        department_country[r[dep.column("DPTO")]] = r[dep.column("PAIS")];
    for (const auto& [department, country] : department_country) {
        if (std::isdigit(static_cast<unsigned char>(department[0]))) {
            EXPECT_EQ(country, "CO") << department;
        } else {
            EXPECT_EQ(country, department);
            EXPECT_EQ(per_department[department], 1) << department;
        }
    }
    for (const auto& [country, name] : country_names) {
        if (country == "CO") {
            EXPECT_EQ(department_country.count(country), 0u);
            continue;
        }
        EXPECT_EQ(department_country[country], country);
        EXPECT_TRUE(std::find(c.begin(), c.end(), country + "000") != c.end()) << country;
    }
    for (const auto& r : ciu.rows) {
        const std::string& code = r[ciu.column("CIUDAD")];
        if (!std::isdigit(static_cast<unsigned char>(code[0]))) {
            EXPECT_EQ(r[ciu.column("NOMBRE")], country_names[code.substr(0, 2)]) << code;
        }
    }
    const std::set<std::string> municipalities(c.begin(), c.end());
    for (const char* city : {"05266", "11001", "76001", "94343", "VE000", "ES000"})
        EXPECT_TRUE(municipalities.count(city)) << city;
    const List& ccf = list("CCF");
    for (const std::string& seat : ccf.values("CIU_UBC"))
        EXPECT_TRUE(municipalities.count(seat)) << seat;
    // Every department has a family fund seated in it, but Cundinamarca's, seated in Bogotá,
    // its capital, and those Comcaja serves from Vichada.
    std::set<std::string> with_fund;
    for (const std::string& seat : ccf.values("CIU_UBC")) with_fund.insert(seat.substr(0, 2));
    for (const std::string& department : departments) {
        if (department == "25" || department == "94" || department == "95" || department == "97" ||
            !std::isdigit(static_cast<unsigned char>(department[0])))
            continue;
        EXPECT_TRUE(with_fund.count(department)) << department;
    }
}

TEST(ReferenceFiles, EveryNitCarriesTheCheckDigitOfTheTaxAuthority) {
    long checked = 0;
    for (const auto& [name, l] : lists()) {
        for (const auto& [number, digit] : {std::pair{"IDEN_ADM", "DV"}, std::pair{"NIT", "DV"}}) {
            const long n = l.column(number), d = l.column(digit);
            if (n < 0 || d < 0) continue;
            for (const auto& r : l.rows) {
                SCOPED_TRACE(name + " " + r[0]);
                EXPECT_TRUE(import::all_digits(r[n])) << r[n];
                EXPECT_LE(r[n].size(), 15u);
                EXPECT_EQ(r[d], DIGITODV(r[n])) << r[n];
                ++checked;
            }
        }
    }
    // The administrators and the 43 funds at least.
    EXPECT_GE(checked, static_cast<long>(list("ESS").rows.size() + 43));
}

}  // namespace
