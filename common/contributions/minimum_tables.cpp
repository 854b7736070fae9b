// The yearly tables of minimum social-security amounts, read from the data file delivered
// with the libraries, the choice of a table by service, year and rate, and the
// occupational-risk class of a rate.

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/contributions.h"
#include "runtime/installation.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace contributions {

// ---- Occupational-risk classes ---------------------------------------------------------
namespace {

struct ClassRates {
    RiskClass risk;
    double percent;
    double tenfold;
    const char* name;
};

constexpr ClassRates kClasses[] = {
    {RiskClass::I, 0.522, 5.22, "I"},      {RiskClass::II, 1.044, 10.44, "II"},
    {RiskClass::III, 2.436, 24.36, "III"}, {RiskClass::IV, 4.35, 43.5, "IV"},
    {RiskClass::V, 6.96, 69.6, "V"},
};

}  // namespace

RiskClass risk_class(double& rate, bool tenfold_class_iv) {
    for (const auto& c : kClasses) {
        if (c.risk == RiskClass::IV && !tenfold_class_iv) continue;
        if (rt::same_decimal(rate, c.percent)) {
            // The tenfold constant rather than rate * 10, which misses it in the last bit
            // and would show as 5.220000000000001 in the trace.
            rate = c.tenfold;
            break;
        }
    }
    // A rate that is a class's form only as a decimal (10 * 0.522) becomes that form.
    for (const auto& c : kClasses) {
        if (rt::same_decimal(rate, c.tenfold)) {
            rate = c.tenfold;
            return c.risk;
        }
        if (c.risk == RiskClass::IV && rt::same_decimal(rate, c.percent)) {
            rate = c.percent;
            return c.risk;
        }
    }
    return RiskClass::None;
}

double risk_class_rate(RiskClass c) {
    for (const auto& k : kClasses) {
        if (k.risk == c) return k.percent;
    }
    return 0;
}

std::string risk_class_name(RiskClass c) {
    for (const auto& k : kClasses) {
        if (k.risk == c) return k.name;
    }
    return {};
}

// ---- The tables in memory ------------------------------------------------------------------
const MinimumTable* MinimumTables::find(std::string_view service, std::string_view year,
                                        std::string_view variant) const {
    for (const auto& t : tables) {
        if (t.service == service && t.year == year && t.variant == variant) return &t;
    }
    return nullptr;
}

const MinimumTable* MinimumTables::find_rate(std::string_view service, std::string_view year,
                                             double rate) const {
    if (rate == 0) return nullptr;
    for (const auto& t : tables) {
        if (t.service == service && t.year == year && t.rate != 0 &&
            rt::same_decimal(t.rate, rate)) {
            return &t;
        }
    }
    return nullptr;
}

const MinimumTable* MinimumTables::find_year(std::string_view service,
                                             std::string_view year) const {
    for (const auto& t : tables) {
        if (t.service == service && t.year == year) return &t;
    }
    return nullptr;
}

// ---- The data file -------------------------------------------------------------------------
namespace {

// Services with a single table a year, whatever the caller's rate.
bool one_table_a_year(std::string_view service) {
    return service == "IBC" || service == "CAJA" || service == "SENA" || service == "ICBF";
}

bool known_service(std::string_view service) {
    return one_table_a_year(service) || service == "SALUD" || service == "PENSION" ||
           service == "RIESGOS";
}

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t from = 0;
    while (true) {
        std::size_t tab = line.find('\t', from);
        cells.push_back(rt::trim(line.substr(from, tab == std::string::npos ? tab : tab - from)));
        if (tab == std::string::npos) break;
        from = tab + 1;
    }
    return cells;
}

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return false;
    }
    return true;
}

// The variant as the tables keep it, and its rate; empty when the service cannot have it.
std::string variant_for(std::string_view service, const std::string& cell, double& rate) {
    rate = 0;
    const std::string v = rt::upper(cell);
    if (service == "IBC") return v == "BASE" ? v : std::string();
    if (service == "RIESGOS") {
        for (const auto& c : kClasses) {
            if (v == c.name) return v;
        }
        return {};
    }
    if (service == "SALUD" && v == "ESPECIAL") return v;
    if (!rt::is_number(v)) return {};
    rate = rt::to_number(v);
    if (!(rate > 0) || !std::isfinite(rate)) return {};
    // "12.50" and "12.5" are the same table.
    return rt::num_text(rate);
}

}  // namespace

LoadedTables load_minimum_tables(const std::string& path) {
    LoadedTables out;
    out.path = path;
    long line_no = 0;
    auto fail = [&](const std::string& why) {
        out.tables.tables.clear();
        out.error =
            "Tablas de aporte mínimo: " + path + ", línea " + std::to_string(line_no) + ": " + why;
        return out;
    };
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        out.error = "Tablas de aporte mínimo: no se puede leer el archivo " + path;
        return out;
    }
    // A file saved in Windows-1252 reads as UTF-8; one that is neither is refused.
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const rt::OutsideText text = rt::text_from_outside(bytes.str());
    if (!text.ok) {
        out.error = "Tablas de aporte mínimo: " + path + ": " + text.error;
        return out;
    }
    std::istringstream in(text.text);
    bool header = false;
    std::string line;
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (rt::trim(line).empty() || line[0] == '#') continue;
        const std::vector<std::string> cells = split_tabs(line);
        if (!header) {
            const std::vector<std::string> expected = {"SERVICIO", "ANO", "VARIANTE", "DIAS",
                                                       "VALOR"};
            std::vector<std::string> names;
            for (const auto& c : cells) names.push_back(rt::upper(c));
            if (names != expected) {
                return fail(
                    "el encabezado debe ser SERVICIO, ANO, VARIANTE, DIAS y VALOR "
                    "separados por tabuladores");
            }
            header = true;
            continue;
        }
        if (cells.size() != 5) {
            return fail("se esperaban 5 columnas separadas por tabuladores y hay " +
                        std::to_string(cells.size()));
        }
        const std::string& service = cells[0];
        const std::string& year = cells[1];
        if (!known_service(service)) return fail("servicio desconocido '" + service + "'");
        if (year.size() != 4 || !all_digits(year)) return fail("año no válido '" + year + "'");
        double rate = 0;
        const std::string variant = variant_for(service, cells[2], rate);
        if (variant.empty()) {
            return fail("variante no válida '" + cells[2] + "' para el servicio " + service);
        }
        if (!all_digits(cells[3]) || cells[3].size() > 2 || std::stoi(cells[3]) < 1 ||
            std::stoi(cells[3]) > 30) {
            return fail("días no válidos '" + cells[3] + "' (de 1 a 30)");
        }
        const int days = std::stoi(cells[3]);
        const double amount = rt::is_number(cells[4]) ? rt::to_number(cells[4]) : -1;
        if (!(amount >= 0) || !std::isfinite(amount)) {
            return fail("valor no válido '" + cells[4] + "'");
        }
        MinimumTables& t = out.tables;
        MinimumTable* table = nullptr;
        for (auto& candidate : t.tables) {
            if (candidate.service == service && candidate.year == year &&
                candidate.variant == variant) {
                table = &candidate;
            }
        }
        if (!table) {
            // A second table for a service that has one a year would never be chosen.
            if (one_table_a_year(service) && t.find_year(service, year)) {
                return fail("el servicio " + service + " ya tiene una tabla para " + year);
            }
            t.tables.push_back(MinimumTable{service, year, variant, rate, {}});
            table = &t.tables.back();
        }
        if (table->amount[days]) {
            return fail("la tabla " + service + " " + year + " " + variant +
                        " ya tiene valor para " + std::to_string(days) + " días");
        }
        table->amount[days] = amount;
    }
    if (in.bad()) return fail("no se pudo terminar de leer el archivo");
    // What is missing would have come on the line after the last one.
    ++line_no;
    if (!header) return fail("el archivo no tiene encabezado");
    if (out.tables.tables.empty()) return fail("el archivo no tiene tablas");
    return out;
}

std::vector<std::string> minimum_tables_folders() {
    // An explicit folder is the only one: a wrong one must show, not be passed over. Else the
    // installation's data folder, found from where the libraries are: the legal values never
    // depend on the folder the program was started from.
    if (const char* env = std::getenv("NOMINA_DATA_DIR"); env && *env) return {env};
    return {rt::installation_data_folder()};
}

namespace {

std::mutex g_load_mutex;
std::atomic<const LoadedTables*> g_loaded{nullptr};

// Every reading made is kept, so that tables handed out stay valid after a test forgets
// them; in a run there is only one.
std::vector<std::unique_ptr<LoadedTables>>& readings() {
    static std::vector<std::unique_ptr<LoadedTables>> kept;
    return kept;
}

LoadedTables read_from_folders() {
    namespace fs = std::filesystem;
    const std::vector<std::string> folders = minimum_tables_folders();
    std::string searched;
    for (const auto& folder : folders) {
        const std::string path = (fs::path(folder) / kMinimumTablesFile).string();
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) return load_minimum_tables(path);
        searched += (searched.empty() ? "" : ", ") + path;
    }
    LoadedTables out;
    out.error =
        std::string("Tablas de aporte mínimo: no se encuentra el archivo ") + kMinimumTablesFile +
        " (buscado en: " + (searched.empty() ? std::string("ninguna carpeta") : searched) + ")";
    return out;
}

}  // namespace

const LoadedTables& minimum_tables() {
    if (const LoadedTables* t = g_loaded.load(std::memory_order_acquire)) return *t;
    std::lock_guard<std::mutex> lock(g_load_mutex);
    if (const LoadedTables* t = g_loaded.load(std::memory_order_acquire)) return *t;
    readings().push_back(std::make_unique<LoadedTables>(read_from_folders()));
    g_loaded.store(readings().back().get(), std::memory_order_release);
    return *readings().back();
}

void forget_minimum_tables() {
    std::lock_guard<std::mutex> lock(g_load_mutex);
    g_loaded.store(nullptr, std::memory_order_release);
}

// ---- The choice of a table -------------------------------------------------------------
namespace {

struct YearlyMinimum {
    std::string SERVICIO;
    std::string ANO;
    std::int32_t DIAS = 0;
    double& TARIFA;
    bool ESPECIAL = false;
    bool DEBUG = false;
    const MinimumTables& TABLAS;

    void trace(const std::string& line) const {
        if (DEBUG) trace_line(line);
    }

    const MinimumTable* CHOOSE() {
        if (one_table_a_year(SERVICIO)) {
            const MinimumTable* t = TABLAS.find_year(SERVICIO, ANO);
            // The contribution of 2017 kept the amounts of 2016.
            if (!t && SERVICIO == "ICBF" && ANO == "2017") t = TABLAS.find_year(SERVICIO, "2016");
            return t;
        }
        if (SERVICIO == "RIESGOS") {
            trace(" RIESGOS_" + ANO + " TARIFA ANTES " + rt::num_text(TARIFA));
            // Only the rule of 2012 also turns class IV into its tenfold form.
            const RiskClass c = risk_class(TARIFA, ANO == "2012");
            trace(" RIESGOS_" + ANO + " TARIFA DESPUES " + rt::num_text(TARIFA) + " CLASE " +
                  risk_class_name(c));
            if (c == RiskClass::None) return nullptr;
            return TABLAS.find(SERVICIO, ANO, risk_class_name(c));
        }
        if (SERVICIO == "PENSION") {
            // The table of the rate where the year has one (26 percent from 2016), else the
            // general 16 percent table.
            if (const MinimumTable* t = TABLAS.find_rate(SERVICIO, ANO, TARIFA)) return t;
            return TABLAS.find(SERVICIO, ANO, "16");
        }
        if (SERVICIO == "SALUD") {
            // The special rate first, then the table of the rate where the year has one (8.5
            // from 2012, 4 from 2013, 12 from 2014), else the general 12.5 percent table; a
            // year with only the general table (2011) takes it whatever rate and switch.
            if (ESPECIAL) {
                if (const MinimumTable* t = TABLAS.find(SERVICIO, ANO, "ESPECIAL")) return t;
            } else if (const MinimumTable* t = TABLAS.find_rate(SERVICIO, ANO, TARIFA)) {
                return t;
            }
            return TABLAS.find(SERVICIO, ANO, "12.5");
        }
        return nullptr;
    }

    std::optional<double> run() {
        const MinimumTable* t = CHOOSE();
        if (!t) return std::nullopt;
        const std::string rule = t->service + "_" + t->year;
        trace(" INICIA " + rule + " DIAS " + rt::num_text(DIAS));
        if (DIAS < 1 || DIAS > 30) return std::nullopt;
        if (!t->amount[static_cast<std::size_t>(DIAS)]) {
            trace_line(" La tabla de aporte mínimo " + t->service + " " + t->year + " " +
                       t->variant + " no tiene valor para " + rt::num_text(DIAS) + " dias");
            return std::nullopt;
        }
        const double amount = *t->amount[static_cast<std::size_t>(DIAS)];
        trace(" TERMINA " + rule + " DIAS " + rt::num_text(DIAS) + " VALOR " +
              rt::num_text(amount));
        return amount;
    }
};

}  // namespace

std::optional<double> yearly_minimum(std::string_view service, std::string_view year,
                                     std::int32_t days, double& rate,
                                     std::string_view special_health, bool trace) {
    const LoadedTables& loaded = minimum_tables();
    if (!loaded.ok()) {
        rt::stop(loaded.error);
        return std::nullopt;
    }
    YearlyMinimum y{rt::clip(service),
                    rt::clip(year),
                    days,
                    rate,
                    rt::clip(rt::first_chars(special_health, 4)) == "S",
                    trace,
                    loaded.tables};
    return y.run();
}

}  // namespace contributions
