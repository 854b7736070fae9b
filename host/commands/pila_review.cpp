// nomina pila-review: a written PILA file read back, line by line, with its checks.
#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "guard/contract_guard.h"
#include "host/command.h"
#include "host/help.h"
#include "host/left_out.h"
#include "host/option_names.h"
#include "host/output.h"
#include "host/registers_command.h"
#include "host/rights_admin.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/review.h"
#include "integrated/registers/controlesmua.h"
#include "integrated/tosk4.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/uilock.h"
#include "runtime/window.h"
#include "selfassessment/registers/month_novelties.h"

namespace {

// An administrator's name beside its code: the entities by their return code, the funds
// by their third party code.
class Names {
  public:
    std::string of(const std::string& code, bool fund) {
        if (code.empty()) return {};
        const std::string key = (fund ? "C:" : "E:") + code;
        const auto it = names_.find(key);
        if (it != names_.end()) return it->second;
        const std::string sql = fund ? "SELECT DSC_CCF FROM CCF WHERE IDTERCERO = " + FNSQLFMT(code)
                                     : "SELECT NOMBRE FROM ESS WHERE CODIGO = " + FNSQLFMT(code);
        std::string name;
        rt::OpenedHere wdum(WDUM);
        if (WDUM.send_sql(sql)) {
            if (WDUM.next()) name = WDUM.C1.clip();
            while (WDUM.next()) {
            }
        }
        names_[key] = name;
        return name;
    }

  private:
    std::map<std::string, std::string> names_;
};

std::string with_name(Names& names, const std::string& code, bool fund = false) {
    if (code.empty()) return "-";
    const std::string n = names.of(code, fund);
    return n.empty() ? code : code + " (" + n + ")";
}

// The clean-up window's road from one line of the file: the window under the batch driver
// with the line number typed, then what it found.
int line_road(host::Session& s, const std::string& file, long line) {
    std::ostream& out = s.output.text();
    const std::string year = s.options.year, month = s.options.month;
    if (year.empty() || month.empty()) {
        s.output.error("pila-review: --linea va con --anio y --mes (el periodo de los registros)");
        return 2;
    }
    constexpr const char* kKey = "tosk4:controlesMUA";
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), rt::upper(kKey))) {
        return s.output.failure(host::missing_rights_text({kKey}));
    }
    // The detail's line of the file: the header and any totals line are not counted.
    const TOSK4::PilaReview read = TOSK4::review_pila_file(file);
    long details = 0, file_line = 0;
    for (const TOSK4::PilaReviewLine& l : read.lines) {
        if (l.type == "02" && ++details == line) file_line = l.number;
    }
    if (file_line == 0) {
        s.output.error("pila-review: --linea " + std::to_string(line) + ": el archivo tiene " +
                       std::to_string(details) + (details == 1 ? " detalle" : " detalles"));
        return 2;
    }
    rt::UiLockHolder held;
    TOSK4::VAR.ARHC = file;
    TOSK4::VAR.ANO_A = year;
    TOSK4::VAR.MES_M = month;
    rt::OpenedHere ama(AMA), a_emp(A_EMP), cat(CAT), emp(EMP), mua(MUA);
    TOSK4::Controlesmua w;
    const auto driver = host::run_window_in_batch(
        kKey, {rt::Act::type("?LOC:LINEA", std::to_string(file_line)), rt::Act::press("?Close")},
        [&w] { w.Run(); });
    out << "Detalle " << line << " (línea " << file_line << ") de " << file << ": ";
    if (w.DOCUMENTO.blank() && w.EMPLEADO.blank()) {
        out << "sin documento\n";
    } else {
        out << "documento " << TOSK4::shown_bytes(w.DOCUMENTO.clip()) << ", "
            << (w.EMPLEADO.blank() ? "ningún empleado tiene ese documento"
                                   : "empleado " + w.EMPLEADO.clip() + " (" +
                                         A_EMP.APELLIDO.clip() + " " + A_EMP.NOMBRE.clip() + ")")
            << "\n";
    }
    host::print_window_messages(*driver, out);
    const auto cells = [](TOSK4::TableRows& l, std::size_t i) {
        std::string text;
        for (const std::string& c : l.control->list.row(i)) {
            if (!c.empty()) text += (text.empty() ? "" : " ") + c;
        }
        return text;
    };
    if (!w.EMPLEADO.blank()) {
        out << "Registros de autoliquidación (AMA) de " << year << "/" << month << ": "
            << w.AMA_ROWS.rows.size() << "\n";
        for (std::size_t i = 1; i <= w.AMA_ROWS.rows.size(); ++i)
            out << "  " << cells(w.AMA_ROWS, i) << "\n";
        out << "Líneas de la planilla integrada (MUA) de " << year << month << ": "
            << w.MUA_ROWS.rows.size() << "\n";
        for (std::size_t i = 1; i <= w.MUA_ROWS.rows.size(); ++i)
            out << "  " << cells(w.MUA_ROWS, i) << "\n";
    }
    if (driver->count_of("mensaje La línea ") > 0 ||
        driver->count_of("mensaje Archivo No existe") > 0)
        return 2;
    return 0;
}

// The first column of each row of a statement; false when the database could not answer.
bool first_column(const std::string& sql, std::vector<std::string>& values) {
    values.clear();
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql)) return false;
    while (WDUM.next()) values.push_back(WDUM.C1.clip());
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    rt::clear_error();
    return true;
}

std::string header_field(const TOSK4::PilaReview& r, const char* name) {
    const auto it = r.header.find(name);
    return it == r.header.end() ? std::string() : it->second;
}

// The year and month of the file's contributions ("2027-01" in its header); false when the
// header does not say.
bool file_period(const TOSK4::PilaReview& r, std::string& year, std::string& month) {
    const std::string period = header_field(r, "PERIODO_APORTES");
    if (period.size() != 7 || period[4] != '-') return false;
    year = period.substr(0, 4);
    month = period.substr(5, 2);
    return true;
}

// The company's branch the file declares: the one given, the one the header names, or the
// company's only one (empty when none of them says). False when the database could not be
// read.
bool file_branch(const TOSK4::PilaReview& r, const std::string& given, std::string& branch) {
    std::vector<std::string> rows;
    branch = rt::trim(given);
    if (branch.empty() && !header_field(r, "CODIGO_SUCURSAL").empty()) {
        if (!first_column("SELECT SUCURSAL FROM SUC WHERE COD_PILA = " +
                              FNSQLFMT(header_field(r, "CODIGO_SUCURSAL")),
                          rows))
            return false;
        if (rows.size() == 1) branch = rows[0];
    }
    if (branch.empty()) {
        if (!first_column("SELECT SUCURSAL FROM SUC ORDER BY SUCURSAL", rows)) return false;
        if (rows.size() == 1) branch = rows[0];
    }
    return true;
}

// The file's detail records against the lines of the integrated return of its period and
// branch: each employee the return carries and the file does not is a failed check.
// What the comparisons read of the database, kept for the run: the files of a return in
// parts are compared with the same month, once each.
struct ReviewReads {
    // The employees the return carries and the files do not, by period, calendar, branch
    // and kind of file (the files' documents are those of the whole set each time).
    std::map<std::string, std::vector<host::LeftOut>> missing;
    // The month's records, the branch's employees and each record's employee, by month
    // and branch.
    struct Employee {
        bool found = false;
        std::string document, surname, name;
    };
    struct Records {
        std::vector<QIRNA::RecordNovelty> found;
        std::unordered_set<std::string> branch_employees;
        std::unordered_map<std::string, Employee> employees;  // by code as the record has it
    };
    std::map<std::string, Records> records;
    // The months and branches whose lines the contract guard read: once for a return's parts.
    std::set<std::string> guarded;
};

bool compare_with_return(const TOSK4::PilaReview& r, const std::vector<std::string>& documents,
                         const std::string& given_branch, std::vector<std::string>& problems,
                         std::ostream& out, ReviewReads& reads) {
    std::string year, month;
    if (!file_period(r, year, month)) {
        out << "Planilla integrada: no comparada (el encabezado no trae el periodo)\n";
        return true;
    }
    std::vector<std::string> rows;
    std::string branch;
    if (!file_branch(r, given_branch, branch)) return false;
    if (branch.empty()) {
        out << "Planilla integrada: no comparada (la compañía tiene varias sucursales: dé "
               "--sucursal)\n";
        return true;
    }
    if (!first_column("SELECT CNSCAT FROM CAT WHERE ANO = " + FNSQLFMT(year) +
                          " AND MES = " + FNSQLFMT(month) + " AND TIPO_PLANILLA = " + FNSQLFMT("I"),
                      rows))
        return false;
    if (rows.empty()) {
        out << "Planilla integrada: no comparada (no hay calendario de autoliquidación de " << year
            << "/" << month << ")\n";
        return true;
    }
    const std::string key =
        year + "|" + month + "|" + rows[0] + "|" + branch + "|" + (r.pensioners ? "P" : "A");
    auto kept = reads.missing.find(key);
    if (kept == reads.missing.end()) {
        std::vector<host::LeftOut> found;
        if (!host::missing_from_file(year, month, static_cast<std::int32_t>(rt::to_long(rows[0])),
                                     branch, r.pensioners, documents, found))
            return false;
        kept = reads.missing.emplace(key, std::move(found)).first;
    }
    const std::vector<host::LeftOut>& missing = kept->second;
    out << "Planilla integrada de " << year << "/" << month << ", sucursal " << branch << ": "
        << (missing.empty() ? std::string("el archivo lleva a todos sus empleados")
                            : "faltan en el archivo " + std::to_string(missing.size()) +
                                  (missing.size() == 1 ? " empleado" : " empleados"))
        << "\n";
    for (const host::LeftOut& m : missing) {
        problems.push_back("el empleado " + m.employee +
                           (m.name.empty() ? "" : " (" + m.name + ")") +
                           (m.document.empty() ? "" : ", documento " + m.document) +
                           ", tiene líneas de la planilla integrada de " + year + "/" + month +
                           " en la sucursal " + branch + " y el archivo no lo lleva: " + m.reason);
    }
    return true;
}

// The mark a novelty that takes days carries in the file ("VAC" "X"; a paid leave "VAC" "L"),
// empty for an occupational-risk incapacity, declared by its days alone.
struct DaysMark {
    const char* field;
    const char* letter;  // the mark's letter; null: any letter
};
DaysMark days_mark(QIRNA::NoveltyKind kind) {
    switch (kind) {
        case QIRNA::NoveltyKind::Vacation:
            return {"VAC", "X"};
        case QIRNA::NoveltyKind::PaidLeave:
            return {"VAC", "L"};
        case QIRNA::NoveltyKind::UnpaidLeave:
            return {"SLN", nullptr};
        case QIRNA::NoveltyKind::Illness:
            return {"IGE", nullptr};
        case QIRNA::NoveltyKind::Maternity:
        case QIRNA::NoveltyKind::Paternity:
            return {"LMA", nullptr};
        default:
            return {"", nullptr};
    }
}

// The fields of a detail the month's records are checked against, and each document's
// details with those fields alone (the file is read a line at a time).
const char* const kRecordFields[] = {"ING", "RET", "FECHA_ING", "FECHA_RET",  "VAC",       "SLN",
                                     "IGE", "LMA", "DIAS_PEN",  "DIAS_SALUD", "DIAS_INCAP"};
using DetailMarks = std::map<std::string, std::string>;
// A detail's marks and the file of the return's parts it comes from (0 for a file alone).
struct PartMarks {
    std::size_t part = 0;
    DetailMarks marks;
};
using DetailsByDocument = std::map<std::string, std::vector<PartMarks>>;

// The file's details against the month's records of the employees of its branch: each
// vacation, leave, incapacity, hire and retirement the office recorded is a mark with its
// days or its date on the employee's details; each one missing is a failed check naming
// him and the record.
// `part`: the file reviewed among the parts; its own details come first, then the other
// files' in their order.
bool compare_with_records(const TOSK4::PilaReview& r, const DetailsByDocument& details,
                          std::size_t part, const std::string& given_branch,
                          std::vector<std::string>& problems, std::ostream& out,
                          ReviewReads& reads) {
    std::string year, month, branch;
    if (r.pensioners || !file_period(r, year, month)) return true;
    if (!file_branch(r, given_branch, branch)) return false;
    const long y = rt::to_long(year), m = rt::to_long(month);
    if (y < 1900 || m < 1 || m > 12) return true;
    const rt::Date first = rt::make_date(m, 1, y),
                   last = rt::make_date(m, rt::days_in_month(m, y), y);
    const std::string key = year + "|" + month + "|" + branch;
    auto kept = reads.records.find(key);
    if (kept == reads.records.end()) {
        ReviewReads::Records read;
        if (!QIRNA::record_novelties(first, last, {}, read.found)) return false;
        std::vector<std::string> in_branch;
        if (!branch.empty() &&
            !first_column("SELECT DISTINCT EMPLEADO FROM ESE WHERE SUCURSAL = " + FNSQLFMT(branch),
                          in_branch))
            return false;
        // Looked up once for each record: by a set, not along the list of the branch's
        // employees.
        for (const std::string& e : in_branch) read.branch_employees.insert(rt::upper(rt::clip(e)));
        kept = reads.records.emplace(key, std::move(read)).first;
    }
    ReviewReads::Records& month_reads = kept->second;
    const std::vector<QIRNA::RecordNovelty>& found = month_reads.found;
    const std::unordered_set<std::string>& branch_employees = month_reads.branch_employees;
    const auto of_branch = [&](const std::string& employee) {
        return branch_employees.count(rt::upper(rt::clip(employee))) > 0;
    };
    const auto field = [](const DetailMarks& l, const char* name) {
        const auto it = l.find(name);
        return it == l.end() ? std::string() : rt::trim(it->second);
    };
    // Each employee's records, in their order: his other records of a mark are looked up
    // among his own.
    std::unordered_map<std::string, std::vector<std::size_t>> found_of;
    for (std::size_t i = 0; i < found.size(); ++i)
        found_of[rt::upper(rt::clip(found[i].employee))].push_back(i);
    long checked = 0, failed = 0;
    std::set<std::string> absent;
    rt::OpenedHere emp(EMP);
    std::vector<DetailMarks> ordered;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const QIRNA::RecordNovelty& n = found[i];
        if (n.kind == QIRNA::NoveltyKind::SalaryChange) continue;
        auto known = month_reads.employees.find(n.employee);
        if (known == month_reads.employees.end()) {
            ReviewReads::Employee e;
            EMP.clear();
            EMP.EMPLEADO = n.employee;
            if (EMP.get(EMP.EMPLLAVE)) {
                e = {true, EMP.DOCTO_IDENT.clip(), EMP.APELLIDO.clip(), EMP.NOMBRE.clip()};
            } else if (rt::error_code() != rt::kRecordNotFound) {
                return false;
            }
            known = month_reads.employees.emplace(n.employee, std::move(e)).first;
        }
        if (!known->second.found) continue;
        const std::string& document = known->second.document;
        const auto it = details.find(document);
        if (branch.empty() ? it == details.end() : !of_branch(n.employee)) continue;
        ++checked;
        const std::string who = "el empleado " + n.employee + " (" + known->second.surname + " " +
                                known->second.name + "), documento " + document + ", ";
        if (it == details.end()) {
            if (absent.insert(n.employee).second) {
                problems.push_back(who + "tiene " + QIRNA::kind_text(n.kind) + " en " + year + "/" +
                                   month + " (" + n.record +
                                   ") y el archivo no lleva ningún detalle suyo");
                ++failed;
            }
            continue;
        }
        // The reviewed file's details of the document, then the other files'.
        ordered.clear();
        for (const bool own : {true, false}) {
            for (const PartMarks& l : it->second)
                if ((l.part == part) == own) ordered.push_back(l.marks);
        }
        const std::vector<DetailMarks>& lines = ordered;
        if (n.kind == QIRNA::NoveltyKind::Entry || n.kind == QIRNA::NoveltyKind::Retirement) {
            const bool entry = n.kind == QIRNA::NoveltyKind::Entry;
            const char* mark = entry ? "ING" : "RET";
            const char* date_field = entry ? "FECHA_ING" : "FECHA_RET";
            const std::string date = QIRNA::shown_date(n.start);
            std::string dated;
            for (const DetailMarks& l : lines)
                if (!field(l, mark).empty()) dated = field(l, date_field);
            if (dated.empty() &&
                std::none_of(lines.begin(), lines.end(),
                             [&](const DetailMarks& l) { return !field(l, mark).empty(); })) {
                problems.push_back(who + (entry ? "ingresó el " : "se retiró el ") + date + " (" +
                                   n.record + ") y ningún detalle suyo lleva la marca " + mark);
                ++failed;
            } else if (!dated.empty() && dated != date) {
                problems.push_back(who + (entry ? "ingresó el " : "se retiró el ") + date + " (" +
                                   n.record + ") y su detalle lleva la marca " + mark +
                                   " con la fecha " + dated);
                ++failed;
            }
            continue;
        }
        // The days of every novelty of the employee with the same mark, against his
        // details' days under it; said once, at the first of them.
        const DaysMark mark = days_mark(n.kind);
        const auto same_mark = [&](const QIRNA::RecordNovelty& o) {
            if (!rt::same_upper(o.employee, n.employee) || !QIRNA::takes_days(o.kind)) return false;
            const DaysMark om = days_mark(o.kind);
            return std::string(om.field) == mark.field &&
                   (om.letter == nullptr) == (mark.letter == nullptr) &&
                   (om.letter == nullptr || std::string(om.letter) == mark.letter);
        };
        bool first_of_mark = true;
        long expected = 0;
        std::string records;
        for (const std::size_t j : found_of[rt::upper(rt::clip(n.employee))]) {
            if (!same_mark(found[j])) continue;
            if (j < i) first_of_mark = false;
            expected += found[j].days;
            records += (records.empty() ? "" : "; ") + found[j].record;
        }
        if (!first_of_mark) continue;
        long declared = 0;
        bool marked = false, counted = true;
        // A day field that is not a number has failed its own check, naming its line: the
        // days are then not counted, never taken for zero days.
        const auto days = [&](const DetailMarks& l, const char* name) {
            double d = 0;
            if (!TOSK4::read_pila_number(field(l, name), d)) counted = false;
            return static_cast<long>(d);
        };
        for (const DetailMarks& l : lines) {
            if (*mark.field == '\0') {
                const long d = days(l, "DIAS_INCAP");
                if (d > 0) marked = true;
                declared += d;
                continue;
            }
            const std::string letter = rt::upper(field(l, mark.field));
            if (letter.empty() || (mark.letter != nullptr && letter != mark.letter)) continue;
            marked = true;
            const long pension = days(l, "DIAS_PEN");
            declared += pension > 0 ? pension : days(l, "DIAS_SALUD");
        }
        if (!counted) continue;
        const std::string what = *mark.field == '\0'
                                     ? std::string("los días de incapacidad por riesgo laboral")
                                     : std::string("la marca ") + mark.field +
                                           (mark.letter ? std::string(" ") + mark.letter : "");
        if (!marked) {
            problems.push_back(who + "tiene " + QIRNA::kind_text(n.kind) + " (" + records + ", " +
                               std::to_string(expected) + (expected == 1 ? " día" : " días") +
                               " del mes) y ningún detalle suyo lleva " + what);
            ++failed;
        } else if (declared != expected) {
            problems.push_back(who + "tiene " + QIRNA::kind_text(n.kind) + " (" + records + ", " +
                               std::to_string(expected) + (expected == 1 ? " día" : " días") +
                               " del mes) y sus detalles con " + what + " declaran " +
                               std::to_string(declared) + (declared == 1 ? " día" : " días"));
            ++failed;
        }
    }
    out << "Novedades de los registros de " << year << "/" << month
        << (branch.empty() ? std::string() : ", sucursal " + branch) << ": " << checked
        << (checked == 1 ? " revisada" : " revisadas")
        << (failed == 0 ? std::string(", todas en el archivo")
                        : ", " + std::to_string(failed) + " sin su marca o sus días")
        << "\n";
    return true;
}

// The contract guard over the integrated return's lines of the file's month and branch: each
// employee declared after the month of his retirement, for more days than his contract has in
// the month, with a salary that is none of his salaries of the month or an integral salary
// above its 70 % is a failed check.
bool compare_with_contracts(const TOSK4::PilaReview& r, const std::string& given_branch,
                            std::vector<std::string>& problems, std::ostream& out,
                            ReviewReads& reads) {
    std::string year, month, branch;
    if (r.pensioners || !file_period(r, year, month)) return true;
    if (!file_branch(r, given_branch, branch)) return false;
    if (!reads.guarded.insert(year + "|" + month + "|" + branch).second) return true;
    std::vector<contract_guard::Breach> found;
    if (!contract_guard::check_month_declaration(year, month, branch, found)) return false;
    out << "Guarda del contrato de " << year << "/" << month
        << (branch.empty() ? std::string() : ", sucursal " + branch) << ": "
        << (found.empty() ? std::string("ninguna línea pasa el contrato de su empleado")
                          : std::to_string(found.size()) +
                                (found.size() == 1 ? " declaración pasa" : " declaraciones pasan") +
                                " el contrato")
        << "\n";
    for (const contract_guard::Breach& b : found) {
        trace_line("GUARDA DEL CONTRATO " + b.text());
        problems.push_back("la guarda del contrato: " + b.text());
    }
    return true;
}

// A detail's document and the fields the month's records are checked against.
void keep_details(const TOSK4::PilaReviewLine& l, std::size_t part,
                  std::vector<std::string>& documents, DetailsByDocument& details) {
    const auto it = l.fields.find("NUM_DOCUMENTO");
    if (it == l.fields.end()) return;
    documents.push_back(it->second);
    PartMarks& kept = details[it->second].emplace_back();
    kept.part = part;
    for (const char* name : kRecordFields) {
        const auto at = l.fields.find(name);
        if (at != l.fields.end()) kept.marks.emplace(name, at->second);
    }
}

// The files of a return written in several: for a part ("pila-202612-parte2de3.txt") all of
// its set; for the name the return was asked under, the newest whole set written under it.
// Empty when `file` is no part and no set was written under its name.
std::vector<std::string> return_parts(const std::string& file) {
    namespace fs = std::filesystem;
    static const std::regex part_name(R"((.*)-parte([0-9]{1,3})de([0-9]{1,3})(\.[^.]*)?)");
    const fs::path path(file);
    const auto set_of = [&](const std::string& stem, const std::string& ext, int n) {
        std::vector<std::string> out;
        const std::string base = (path.parent_path() / (stem + ext)).string();
        for (int k = 1; k <= n; ++k) out.push_back(TOSK4::pila_part_name(base, k, n));
        return out;
    };
    std::smatch m;
    const std::string name = path.filename().string();
    if (std::regex_match(name, m, part_name) && std::stoi(m[2].str()) >= 1 &&
        std::stoi(m[2].str()) <= std::stoi(m[3].str()))
        return set_of(m[1].str(), m[4].str(), std::stoi(m[3].str()));
    std::error_code ec;
    if (fs::exists(path, ec)) return {};
    const std::string stem = path.stem().string(), ext = path.extension().string();
    int newest = 0;
    fs::file_time_type newest_time{};
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string n = e.path().filename().string();
        if (!std::regex_match(n, m, part_name) || m[1].str() != stem || m[4].str() != ext ||
            m[2].str() != "1")
            continue;
        const int parts = std::stoi(m[3].str());
        const auto when = fs::last_write_time(e.path(), ec);
        if (!ec && (newest == 0 || when > newest_time)) {
            newest = parts;
            newest_time = when;
        }
    }
    return newest == 0 ? std::vector<std::string>{} : set_of(stem, ext, newest);
}

const char* const kFlags[] = {"ING", "RET", "TDE", "TAE", "TDP", "TAP", "VSP", "VTE",
                              "VST", "SLN", "IGE", "LMA", "VAC", "AVP", "VCT"};

class PilaReviewCommand final : public host::Command {
  public:
    PilaReviewCommand()
        : Command({"pila-review",
                   host::Stage::IntegratedReturn,
                   25,
                   "revisar un archivo plano PILA ya escrito (activos o pensionados): cada "
                   "línea con su tipo y longitud, los campos de cada detalle, las "
                   "verificaciones del encabezado y las novedades de los registros del mes "
                   "(vacaciones, licencias, incapacidades, ingresos y retiros) en los detalles; "
                   "no escribe nada",
                   "tosk4:RevisarPila",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        host::add_file_option(command, file_, "ruta del archivo PILA a revisar")->required();
        host::add_branch_option(command, branch_,
                                "sucursal cuyas líneas de la planilla integrada se comparan con "
                                "el archivo (por omisión la del encabezado o la única de la "
                                "compañía)");
        command.add_flag("--json", json_, "el resultado en JSON por la salida estándar");
        line_option_ = command.add_option(
            "--linea", line_,
            "con --anio y --mes: el detalle N del archivo (1 es el primer detalle, la línea "
            "que sigue al encabezado), su documento, su empleado y los registros de "
            "autoliquidación y líneas de la planilla integrada del periodo que hay detrás "
            "(requiere el derecho tosk4:controlesMUA)");
    }
    bool line_given() const { return line_option_ != nullptr && line_option_->count() > 0; }
    std::string check() const override {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file_, ec) &&
            (line_given() || return_parts(file_).empty())) {
            return "el archivo " + file_ + " no existe o no es un archivo";
        }
        if (line_given() && (line_ < 1 || line_ > 10000))
            return "pila-review: --linea cuenta los detalles desde 1 (el primero) hasta 10000: " +
                   std::to_string(line_);
        if (line_given() && json_) return "pila-review: --linea no va con --json";
        return {};
    }
    bool json() const override { return json_; }
    std::string example() const override {
        return "nomina pila-review --db empresa.db --archivo pila-202612.txt";
    }

    int run(host::Session& s) override {
        reads_ = ReviewReads{};
        documents_.clear();
        details_.clear();
        kept_parts_.clear();
        checked_.clear();
        if (line_given()) return line_road(s, file_, line_);
        const std::vector<std::string> parts = return_parts(file_);
        if (parts.empty() || std::filesystem::exists(file_)) return review_one(s, file_, parts);
        if (json_)
            return s.output.failure("la planilla de " + file_ + " va en " +
                                    std::to_string(parts.size()) +
                                    " archivos: con --json revise uno (" + parts.front() + ")");
        s.output.text() << "La planilla de " << file_ << " va en " << parts.size()
                        << " archivos; se revisa cada uno\n";
        int worst = 0;
        for (const std::string& part : parts) worst = std::max(worst, review_one(s, part, parts));
        return worst;
    }

    // One file; with `parts` (the files of a return written in several, this one among
    // them) the comparisons with the return and the records look for each employee in all.
    int review_one(host::Session& s, const std::string& file,
                   const std::vector<std::string>& parts) {
        // The file read once for its checks and counts, then again line by line as each is
        // shown: a line at a time in memory, whatever the file's size.
        // A part read before for another part's comparisons was checked then.
        TOSK4::PilaReview r;
        if (auto checked = checked_.find(file); checked != checked_.end()) {
            r = std::move(checked->second);
            checked_.erase(checked);
        } else {
            r = TOSK4::review_pila_file(file, [](const TOSK4::PilaReviewLine&) {});
        }
        std::ostream& out = s.output.text();
        Names names;
        nlohmann::ordered_json lines = nlohmann::ordered_json::array();
        if (r.opened && r.line_count > 0) {
            out << "Archivo PILA de " << (r.pensioners ? "pensionados" : "activos") << ": " << file
                << " (" << r.line_count << " líneas)\n";
        }
        // The details' documents, for the comparison with the integrated return, and their
        // marks: of a return in parts, each file's read once for all of them.
        const std::size_t part =
            static_cast<std::size_t>(std::find(parts.begin(), parts.end(), file) - parts.begin());
        if (parts.empty()) {
            documents_.clear();
            details_.clear();
            kept_parts_.clear();
        }
        const bool keep_own = kept_parts_.insert(part).second;
        const auto show = [&](const TOSK4::PilaReviewLine& l) {
            out << "Línea " << l.number << ": registro " << l.type << ", " << l.length
                << " caracteres\n";
            nlohmann::ordered_json j{{"linea", l.number}, {"tipo", l.type}, {"longitud", l.length}};
            if (l.type == "02") {
                const auto f = [&](const char* name) {
                    const auto it = l.fields.find(name);
                    return it == l.fields.end() ? std::string() : it->second;
                };
                // A rate of the file (a fraction, "0.16000") as a percentage ("16 %"); one
                // that is none as it was written (its check fails naming the line).
                const auto rate = [&](const char* name) {
                    const std::string v = rt::trim(f(name));
                    double fraction = 0;
                    if (v.empty() || !TOSK4::read_pila_rate(v, fraction)) return v;
                    return host::percent(fraction);
                };
                std::string flags;
                for (const char* n : kFlags) {
                    if (!f(n).empty()) flags += (flags.empty() ? "" : " ") + std::string(n);
                }
                if (r.pensioners && !f("SUS").empty())
                    flags += (flags.empty() ? "" : " ") + std::string("SUS");
                const std::string doc_type =
                    r.pensioners ? f("TIPO_DOC_PENSIONADO") : f("TIPO_DOC_EMPLEADO");
                const std::string contributor =
                    r.pensioners ? f("TIPO_DE_PENSION") : f("TIPO_DE_COTIZANTE");
                out << "  secuencia " << f("SECUENCIA_DET") << ", documento " << doc_type << " "
                    << f("NUM_DOCUMENTO") << ", " << f("PRIMER_APELLIDO")
                    << (f("SEGUNDO_APELLIDO").empty() ? "" : " " + f("SEGUNDO_APELLIDO")) << ", "
                    << f("PRIMER_NOMBRE")
                    << (f("SEGUNDO_NOMBRE").empty() ? "" : " " + f("SEGUNDO_NOMBRE"))
                    << "; cotizante " << contributor << "\n";
                out << "  novedades " << (flags.empty() ? "ninguna" : flags) << "; días pensión "
                    << f("DIAS_PEN") << ", salud " << f("DIAS_SALUD") << ", riesgos "
                    << (r.pensioners ? "-" : f("DIAS_ARP")) << ", caja " << f("DIAS_CCF") << "\n";
                out << "  administradoras: pensión "
                    << with_name(names, f("COD_ACTUAL_ADM_PENSION")) << ", salud "
                    << with_name(names, f("COD_ACTUAL_ADM_SALUD")) << ", riesgos "
                    << (r.pensioners ? "-" : with_name(names, f("ADM_RIES_LAB"))) << ", caja "
                    << with_name(names, f("COD_CAJA_COMP"), true) << "\n";
                if (r.pensioners) {
                    out << "  mesada " << f("MESADA") << "; pensión " << rate("PORCENT_PENSION")
                        << " " << f("COTIZACION_PENSION") << ", salud " << rate("PORCENT_SALUD")
                        << " " << f("COTIZACION_SALUD") << ", caja " << rate("PORCENT_CCF") << " "
                        << f("APORTE_CCF") << "\n";
                } else {
                    out << "  bases: pensión " << f("IBC_PENSION") << ", salud " << f("IBC_SALUD")
                        << ", riesgos " << f("IBC_ARP") << ", caja " << f("IBC_CCF") << "\n";
                    out << "  aportes: pensión " << rate("PORCENT_PENSION") << " "
                        << f("COTIZACION_PENSION") << ", salud " << rate("PORCENT_SALUD") << " "
                        << f("COTIZACION_SALUD") << ", riesgos " << rate("PORCENT_ARP") << " "
                        << f("COTIZACION_ARP") << " (clase " << f("CLASE_RIES_LAB") << ")\n";
                    out << "  caja " << rate("PORCENT_CCF") << " " << f("APORTE_CCF") << ", SENA "
                        << rate("PORCENT_SENA") << " " << f("APORTE_SENA") << ", ICBF "
                        << rate("PORCENT_ICBF") << " " << f("APORTE_ICBF") << "\n";
                }
                if (json_) {
                    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
                    for (const auto& [k, v] : l.fields) fields[k] = v;
                    j["campos"] = fields;
                }
                if (keep_own) keep_details(l, part, documents_, details_);
            }
            if (json_) lines.push_back(j);
        };
        if (r.opened && r.line_count > 0) TOSK4::review_pila_file(file, show);
        for (std::size_t k = 0; k < parts.size(); ++k) {
            if (parts[k] == file) continue;
            if (!std::filesystem::is_regular_file(parts[k])) {
                r.problems.push_back("falta el archivo " + std::to_string(k + 1) + " de " +
                                     std::to_string(parts.size()) + " de la planilla: " + parts[k]);
                continue;
            }
            if (!kept_parts_.insert(k).second) continue;
            checked_[parts[k]] =
                TOSK4::review_pila_file(parts[k], [&](const TOSK4::PilaReviewLine& l) {
                    if (l.type == "02") keep_details(l, k, documents_, details_);
                });
        }
        if (!parts.empty())
            out << "Archivo de una planilla en " << parts.size()
                << " archivos: los empleados se buscan en todos\n";
        if (r.line_count > 0) {
            out << "Detalles: " << r.employees << (r.pensioners ? " pensionados" : " empleados")
                << ", total "
                << (r.payroll_summed ? host::money(r.payroll)
                                     : std::string("sin sumar (una base no es numérica)"))
                << "\n";
        }
        if (r.opened && r.line_count > 0 &&
            !compare_with_return(r, documents_, branch_, r.problems, out, reads_)) {
            s.output.error(
                "pila-review: no se pudieron leer las líneas de la planilla "
                "integrada: " +
                rt::driver_message());
            return 5;
        }
        if (r.opened && r.line_count > 0 &&
            !compare_with_records(r, details_, part, branch_, r.problems, out, reads_)) {
            s.output.error("pila-review: no se pudieron leer las novedades de los registros: " +
                           rt::driver_message());
            return 5;
        }
        if (r.opened && r.line_count > 0 &&
            !compare_with_contracts(r, branch_, r.problems, out, reads_)) {
            s.output.error("pila-review: no se pudieron leer las líneas contra los contratos: " +
                           rt::driver_message());
            return 5;
        }
        for (const std::string& p : r.problems) out << "Verificación fallida: " << p << "\n";
        if (r.problems.empty()) out << "Verificaciones: todas correctas\n";
        if (json_) {
            s.output.document(nlohmann::ordered_json{
                {"archivo", file},
                {"pensionados", r.pensioners},
                {"lineas", lines},
                {"empleados", r.employees},
                {"total_nomina",
                 r.payroll_summed ? nlohmann::ordered_json(r.payroll) : nlohmann::ordered_json()},
                {"fallas", r.problems}});
        }
        if (!r.problems.empty()) {
            const std::size_t n = r.problems.size();
            return s.output.failure("el archivo no pasó " + std::to_string(n) +
                                    (n == 1 ? " verificación: " : " verificaciones: ") +
                                    r.problems.front());
        }
        return 0;
    }

  private:
    std::string file_, branch_;
    // What the review of a return's parts reads once for all of them.
    ReviewReads reads_;
    std::vector<std::string> documents_;
    DetailsByDocument details_;
    std::set<std::size_t> kept_parts_;
    std::map<std::string, TOSK4::PilaReview> checked_;  // parts checked, not yet reviewed
    bool json_ = false;
    long line_ = 0;
    CLI::Option* line_option_ = nullptr;
};

const host::Registration<PilaReviewCommand> registered_pila_review;

}  // namespace
