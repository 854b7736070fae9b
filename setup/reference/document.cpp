#include "setup/reference/document.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/numbers.h"
#include "runtime/text.h"
#include "setup/import/csv.h"
#include "setup/import/fields.h"
#include "setup/import/import.h"
#include "setup/reference/files.h"
#include "setup/reference/reference.h"

namespace reference {

namespace {

constexpr std::string_view kSection = "## Los conceptos";
// The column of what a concept pays, written by hand.
constexpr std::size_t kPaysColumn = 5;
constexpr std::size_t kNoHandColumn = 99;
// The section of every standard file, and its column of what each governs, written by hand.
constexpr std::string_view kFilesSection = "## Los archivos de la configuración estándar";
constexpr std::size_t kGovernsColumn = 3;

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

using Table = std::vector<std::vector<std::string>>;

// The rows of a file of the standard configuration or, failing that, of the reference lists,
// with these columns, in the order of their first ones (the table's key), each cell clipped.
Table file_rows(std::string_view type, const std::vector<std::string>& columns) {
    Table rows = standard_rows(type, columns);
    if (rows.empty()) {
        for (const File& f : files())
            if (std::string_view(f.type) == type) rows = import::columns_of(f.text, columns);
    }
    for (auto& r : rows)
        for (std::string& c : r) c = rt::clip(import::unguarded_text_cell(c));
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string number(const std::string& text) {
    return rt::num_text(rt::to_number(text));
}

// A rate in thousandths of the base, as a percentage.
std::string rate(const std::string& thousandths) {
    return rt::num_text(rt::round_to(rt::to_number(thousandths) / 10, 0.0001)) + " %";
}

std::string or_dash(const std::string& text) {
    return text.empty() ? "—" : text;
}

Table surcharges() {
    Table out;
    for (const auto& r : file_rows("RLG", {"CLAVE", "F_DESDE", "VALOR", "DESCRIPCION"})) {
        const std::string& key = r[0];
        const std::string value = number(r[2]);
        // The withholding's figures (RTF_) are UVT but for a share and a count.
        const bool uvt = key.rfind("RTF_", 0) == 0 && key != "RTF_PORC" && key != "RTF_APV" &&
                         key != "RTF_DEPP" && key != "RTF_DEPN";
        out.push_back({key, r[1],
                       key == "INI_NOCHE"   ? value + ":00"
                       : key == "HORAS_MES" ? value + " horas"
                       : key == "RTF_DEPN"  ? value
                       : uvt                ? value + " UVT"
                                            : value + " %",
                       r[3]});
    }
    return out;
}

Table incapacities() {
    Table out;
    for (const auto& r : file_rows(
             "INC", {"INCAPC", "DESCRIPCION", "PORCENT", "DIAS_EMP", "CONCEPTO_EMP", "CONCEPTO"}))
        out.push_back(
            {r[0], r[1], number(r[2]) + " %", number(r[3]), or_dash(r[4]), or_dash(r[5])});
    return out;
}

Table absences() {
    Table out;
    for (const auto& r :
         file_rows("APT", {"AUSENCIA", "DESCRIPCION", "FORMA_PAGO", "RESTA_BASICO", "CONCEPTO"}))
        out.push_back(
            {r[0], r[1], r[2] == "S" ? "sí" : "no", r[3] == "N" ? "no" : "sí", or_dash(r[4])});
    return out;
}

Table contract_types() {
    Table out;
    for (const auto& r : file_rows("CTB", {"TP_CONTR", "DESCRIPCION", "FIJO", "OBRA"}))
        out.push_back({r[0], r[1], r[2] == "S" ? "sí" : "no", r[3] == "S" ? "sí" : "no"});
    return out;
}

// Who ended the contract and whether with a just cause: what the indemnity reads.
Table retirement_reasons() {
    Table out;
    for (const auto& r : file_rows("MTR", {"MOT_RETIRO", "DESCRIPCION", "TERMINA", "JUSTA_CAUSA"}))
        out.push_back({r[0], r[1],
                       r[2] == "E"   ? "el empleador"
                       : r[2] == "T" ? "el trabajador"
                                     : "—",
                       r[3] == "S"   ? "sí"
                       : r[3] == "N" ? "no"
                                     : "—"});
    return out;
}

Table services() {
    Table out;
    for (const auto& r : file_rows("SER", {"SERVICIO", "DESCRIPCION", "TIPO", "APORTE"}))
        out.push_back({r[0], r[1],
                       r[2] == "S"   ? "salud"
                       : r[2] == "P" ? "pensión"
                       : r[2] == "R" ? "riesgos"
                                     : r[2],
                       rate(r[3])});
    return out;
}

Table risk_classes() {
    Table out;
    for (const auto& r : file_rows("CTR", {"CODIGO_CT", "DESCRIPCION", "APORTE", "CLASE_RIESGO"}))
        out.push_back({r[0], r[1], rate(r[2]), r[3]});
    return out;
}

Table payroll_types() {
    Table out;
    for (const auto& r : file_rows("TNM", {"TIPO_NOM", "DESCRIPCION", "DIAS_P", "HRS_DIA"}))
        out.push_back({r[0], r[1], number(r[2]), number(r[3])});
    return out;
}

Table identity_documents() {
    return file_rows("DCT", {"CLASE_DOCTO", "DESCRIPCION", "COD_PILA"});
}

// The days of each payroll class: the legal vacation and service bonus, and the extralegal
// vacation premium.
Table payroll_classes() {
    Table out;
    for (const auto& r :
         file_rows("CNM", {"CLASE_NOM", "DESCRIPCION", "DIAS_VAC", "DIAS_P_SERV", "PRIM_VAC"}))
        out.push_back({r[0], r[1], number(r[2]), number(r[3]), number(r[4])});
    return out;
}

// The options the one-row files set, each a row with what its import's field table says of
// it; a novelty's code is told by its description in the self-assessment's codes.
Table options() {
    std::map<std::string, std::string> novelties;
    for (const auto& r : file_rows("SNV", {"COD_NOVEDAD", "DESCRIPCION"})) novelties[r[0]] = r[1];
    Table out;
    for (const char* type : {"VLD", "PCE", "PSS"}) {
        const import::Layout* layout = import::layout(type);
        if (!layout) continue;
        const std::vector<std::string> names = import::columns(*layout);
        const Table rows = file_rows(type, names);
        if (rows.empty()) continue;
        for (std::size_t c = 0; c < names.size(); ++c) {
            const std::string& value = rows.front()[c];
            if (value.empty()) continue;
            std::string meaning;
            if (names[c].rfind("NOVED_", 0) == 0) {
                const auto found = novelties.find(value);
                meaning = "el código de la novedad «" +
                          (found == novelties.end() ? value : found->second) + "»";
            } else if (const import::FieldRule* rule =
                           import::field_rule(*layout, import::column_field(*layout, names[c]))) {
                meaning = rule->meaning;
            }
            out.push_back({type, names[c], value, or_dash(meaning)});
        }
    }
    return out;
}

// Each yearly value of a system parameter, with the parameter's description.
Table yearly_parameters() {
    std::map<std::string, std::string> described;
    for (const auto& r : file_rows("VSV", {"IDVARIABLE", "DESCRIPCION"}))
        described[rt::upper(r[0])] = r[1];
    Table out;
    for (const auto& r : file_rows("VSVV", {"IDVARIABLE", "ANO", "DATO"}))
        out.push_back({r[0], r[1], or_dash(r[2]), or_dash(described[rt::upper(r[0])])});
    return out;
}

// Each standard file in the order init loads it: its import, its rows, what it governs
// (written by hand) and its source, the first line of the file.
Table standard_file_list() {
    Table out;
    for (const char* type : standard_types()) {
        for (const File& f : standard_files()) {
            if (std::string_view(f.type) != type) continue;
            std::string_view text = f.text;
            std::string source;
            if (!text.empty() && text.front() == '#') {
                std::string_view line = text.substr(1, text.find('\n') - 1);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                source = rt::trim(std::string(line));
            }
            const import::Layout* layout = import::layout(type);
            const std::vector<std::string> first =
                layout ? import::columns(*layout) : std::vector<std::string>();
            const std::size_t rows =
                first.empty() ? 0 : import::columns_of(f.text, {first.front()}).size();
            out.push_back({std::string(type) + ".csv",
                           layout ? std::string("`") + layout->spanish + "`" : "—",
                           std::to_string(rows), "", or_dash(source)});
        }
    }
    return out;
}

// The parts of the rules' accounts taken from another value, a row per concept and part with
// the rules it is of (voucher, side and account from the rules' file).
Table account_parts() {
    std::map<std::vector<std::string>, std::string> accounts;
    for (const auto& r : file_rows("CCU", {"CONCEPTO", "COMPROBANTE", "TP_FTE", "IDF_PRV",
                                           "TIPOCTAAMA", "TIPO", "CUENTA"}))
        accounts[{r.begin(), r.end() - 1}] = r.back();
    std::map<std::vector<std::string>, std::vector<std::string>> rules;
    for (const auto& r :
         file_rows("CPS", {"CONCEPTO", "PRIORIDAD", "INDRESTRICCION", "P_INI", "LONGITUD",
                           "VARIABLE_", "INDICE", "TIPOCOMP", "DATOINDICE", "COMPROBANTE", "TP_FTE",
                           "IDF_PRV", "TIPOCTAAMA", "TIPO"})) {
        const std::string& account = accounts[{r[0], r[9], r[10], r[11], r[12], r[13]}];
        rules[{r.begin(), r.begin() + 9}].push_back(r[9] + " " + r[13] + " " + or_dash(account));
    }
    Table out;
    for (const auto& [p, of] : rules) {
        const bool substitution = rt::upper(p[2]) == "NO";
        const long from = std::stol("0" + p[3]), last = from + std::stol("0" + p[4]) - 1;
        const std::string source = rt::upper(p[5]);
        const std::string value = source == "TA"   ? "el código contable del centro de costo"
                                  : source == "C1" ? "el centro de costo del empleado"
                                  : source == "EM" ? "el código del empleado"
                                  : source == "RT" ? "la cuenta de la regla"
                                                   : "el valor " + p[5];
        const std::string positions =
            last <= from ? "la posición " + std::to_string(from)
            : last == from + 1
                ? "las posiciones " + std::to_string(from) + " y " + std::to_string(last)
                : "las posiciones " + std::to_string(from) + " a " + std::to_string(last);
        out.push_back({p[0], number(p[1]),
                       substitution ? positions + ": " + value + " (" + p[5] + ")"
                                    : "restricción " + p[2] + " " + p[6] +
                                          (p[7].empty() ? " = " : " ≠ ") + p[8],
                       joined(of, ", ")});
    }
    return out;
}

// A table of the document: its section's heading, which of the section's tables, its rows
// and the column written by hand the document keeps (none: every column from the files).
struct Written {
    std::string_view section;
    std::size_t table;
    Table (*rows)();
    std::size_t hand_column = kNoHandColumn;
};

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

std::vector<std::vector<std::string>> standard_file_table() {
    return standard_file_list();
}

std::string document_from_files(std::string_view document, std::string& why) {
    std::vector<std::string> lines;
    {
        std::istringstream in{std::string(document)};
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    const Written tables[] = {
        {kSection, 0, concept_table, kPaysColumn},
        {"## Los recargos de ley (RLG)", 0, surcharges},
        {"## Las partes de la cuenta de las reglas (CPS)", 0, account_parts},
        {"## Los tipos de incapacidad (INC)", 0, incapacities},
        {"## Los tipos de ausencia (APT)", 0, absences},
        {"## Los tipos de contrato (CTB) y los motivos de retiro (MTR)", 0, contract_types},
        {"## Los tipos de contrato (CTB) y los motivos de retiro (MTR)", 1, retirement_reasons},
        {"## Los servicios de seguridad social (SER) y las clases de riesgo (CTR)", 0, services},
        {"## Los servicios de seguridad social (SER) y las clases de riesgo (CTR)", 1,
         risk_classes},
        {"## Los tipos de nómina (TNM) y los documentos de identidad (DCT)", 0, payroll_types},
        {"## Los tipos de nómina (TNM) y los documentos de identidad (DCT)", 1, identity_documents},
        {"## Los días de vacaciones y de prima de la clase de nómina (CNM)", 0, payroll_classes},
        {"## Las opciones de la liquidación definitiva (VLD), de las cesantías (PCE) y de la "
         "autoliquidación (PSS)",
         0, options},
        {"## Los parámetros de cada año (VSVV)", 0, yearly_parameters},
        {kFilesSection, 0, standard_file_list, kGovernsColumn},
    };
    for (const Written& w : tables) {
        // The section's n-th table: its header, the rule under it, its rows; up to the next
        // section.
        std::size_t at = 0;
        while (at < lines.size() && lines[at] != w.section) ++at;
        std::size_t header = at + 1;
        for (std::size_t n = 0;; ++n) {
            while (header < lines.size() && lines[header].rfind("|", 0) != 0 &&
                   lines[header].rfind("## ", 0) != 0)
                ++header;
            if (n == w.table || header >= lines.size() || lines[header].rfind("## ", 0) == 0) break;
            while (header < lines.size() && lines[header].rfind("|", 0) == 0) ++header;
        }
        if (at >= lines.size() || header + 1 >= lines.size() ||
            lines[header + 1].rfind("|---", 0) != 0) {
            why = "el documento no tiene la tabla " + std::to_string(w.table + 1) +
                  " de la sección «" + std::string(w.section.substr(3)) + "»";
            return {};
        }
        std::size_t end = header + 2;
        std::map<std::string, std::string> by_hand;
        for (; end < lines.size() && lines[end].rfind("|", 0) == 0; ++end) {
            const std::vector<std::string> cells = cells_of(lines[end]);
            if (w.hand_column != kNoHandColumn && cells.size() > w.hand_column)
                by_hand[cells[0]] = cells[w.hand_column];
        }
        std::vector<std::string> rows;
        for (std::vector<std::string> cells : w.rows()) {
            if (w.hand_column != kNoHandColumn) cells[w.hand_column] = by_hand[cells[0]];
            rows.push_back(row_of(cells));
        }
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header + 2),
                    lines.begin() + static_cast<std::ptrdiff_t>(end));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(header + 2), rows.begin(),
                     rows.end());
    }
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    // A document that did not end in a line end keeps none.
    if (!document.empty() && document.back() != '\n') out.pop_back();
    return out;
}

}  // namespace reference
