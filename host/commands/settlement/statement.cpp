// nomina settlement-statement: the final settlement as the employee signs it: the company,
// the employee, his contract, hire and retirement with its reason, every line with its days,
// base and value, the totals and the signatures; as text, and with --pdf as a PDF.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "data/roles.h"
#include "data/tables/wdum.h"
#include "host/command.h"
#include "host/option_names.h"
#include "host/output.h"
#include "host/rights_admin.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/pdf.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

struct StatementLine {
    std::string concept_code, description;
    double days = 0, base = 0, value = 0;
    bool deduction = false;
    bool rate = false;  // its days are the interest's percentage
};

struct Statement {
    long header = 0;
    std::string employee, name, document, position, company, nit, state;
    std::string contract, contract_name, reason, reason_name, just_cause;
    rt::Date hired, retired, contract_end;
    double service_days = 0, monthly_salary = 0;
    std::vector<StatementLine> lines;
    double earnings() const {
        double sum = 0;
        for (const StatementLine& l : lines) sum += l.deduction ? 0 : l.value;
        return sum;
    }
    double deductions() const {
        double sum = 0;
        for (const StatementLine& l : lines) sum += l.deduction ? l.value : 0;
        return sum;
    }
};

// A signature's column: its line to sign on and what goes under it, in the eighty characters
// of a printed page with the other one beside it.
constexpr std::size_t kSignatureWidth = 36;
constexpr std::size_t kSignatureGap = 8;

// A text in lines of at most `width` characters, broken between words (a word longer than
// a line, cut).
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    const std::string words = rt::trim(text);
    while (at < words.size()) {
        std::size_t end = words.find(' ', at);
        if (end == std::string::npos) end = words.size();
        const std::string word = words.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (rt::char_count(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line = rt::char_count(word) <= width ? word : rt::fit_fixed(word, width);
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Two columns of lines side by side, each line of each wrapped to its width: neither runs
// into the other.
std::vector<std::string> side_by_side(const std::vector<std::string>& left,
                                      const std::vector<std::string>& right) {
    const auto column = [](const std::vector<std::string>& texts) {
        std::vector<std::string> lines;
        for (const std::string& t : texts) {
            for (std::string& l : wrapped(t, kSignatureWidth)) lines.push_back(std::move(l));
        }
        return lines;
    };
    const std::vector<std::string> a = column(left), b = column(right);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string l = i < a.size() ? a[i] : std::string();
        const std::string r = i < b.size() ? b[i] : std::string();
        out.push_back(r.empty() ? l : rt::fit_fixed(l, kSignatureWidth + kSignatureGap) + r);
    }
    return out;
}

std::string statement_day_text(rt::Date d) {
    return d ? rt::format_date(d, "@D6") : std::string("(sin fecha)");
}

std::string statement_column(int n) {
    return WDUM.field_text(WDUM.fields()[static_cast<std::size_t>(n - 1)]);
}

// The first row of a statement into WDUM; false when it has none or failed.
bool statement_first_row(const std::string& sql) {
    if (!WDUM.send_sql(sql) || !WDUM.next()) return false;
    return true;
}

// The header as the office names it: its number, or the employee's latest computed one.
bool read_statement(long header, const std::string& employee, Statement& s, std::string& why) {
    rt::OpenedHere work(WDUM);
    const std::string which = header > 0
                                  ? "L.CNS = " + std::to_string(header)
                                  : "L.EMPLEADO = " + FNSQLFMT(employee) +
                                        " AND EXISTS (SELECT 1 FROM LQD WHERE LQD.CNS_LQE = L.CNS)";
    if (!statement_first_row(
            "SELECT L.CNS, L.EMPLEADO, L.ESTADO, L.F_RETIRO, L.F_INGRESO, L.TIEMP_SERV, "
            "L.SAL_BAS_MES, L.MOT_RETIRO, L.JUSTA_CAUSA, L.TP_CONTR FROM LQE L WHERE " +
            which + " ORDER BY L.F_RETIRO DESC, L.CNS DESC")) {
        const bool failed = rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != 0;
        why = failed ? "no se pudieron leer las liquidaciones: " + rt::driver_message()
              : header > 0
                  ? "no existe la liquidación " + std::to_string(header)
                  : "el empleado " + employee +
                        " no tiene una liquidación definitiva calculada: calcúlela antes con "
                        "nomina settlement --empleado " +
                        employee;
        return false;
    }
    s.header = static_cast<long>(rt::to_number(statement_column(1)));
    s.employee = rt::clip(statement_column(2));
    s.state = rt::clip(statement_column(3));
    s.retired = rt::date_from_sql_text(rt::clip(statement_column(4)));
    s.hired = rt::date_from_sql_text(rt::clip(statement_column(5)));
    s.service_days = rt::to_number(statement_column(6));
    s.monthly_salary = rt::to_number(statement_column(7));
    s.reason = rt::clip(statement_column(8));
    s.just_cause = rt::upper(rt::clip(statement_column(9)));
    s.contract = rt::clip(statement_column(10));
    while (WDUM.next()) {
    }
    rt::clear_error();
    if (statement_first_row(
            "SELECT E.APELLIDO, E.NOMBRE, E.DOCTO_IDENT, E.OFICIO, E.TP_CONTR, "
            "E.F_VCMT_CONTR, N.RAZON_SOCIAL, N.NIT, E.F_ANTIGUEDAD FROM EMP E LEFT JOIN NOM "
            "N ON N.TIPO_NOM = E.TIPO_NOM AND N.CLASE_NOM = E.CLASE_NOM WHERE E.EMPLEADO = " +
            FNSQLFMT(s.employee))) {
        s.name = rt::clip(statement_column(1)) + " " + rt::clip(statement_column(2));
        s.document = rt::clip(statement_column(3));
        s.position = rt::clip(statement_column(4));
        if (s.contract.empty()) s.contract = rt::clip(statement_column(5));
        s.contract_end = rt::date_from_sql_text(rt::clip(statement_column(6)));
        s.company = rt::clip(statement_column(7));
        s.nit = rt::clip(statement_column(8));
        if (!s.hired) s.hired = rt::date_from_sql_text(rt::clip(statement_column(9)));
        while (WDUM.next()) {
        }
    }
    rt::clear_error();
    if (!s.position.empty() &&
        statement_first_row("SELECT DESCRIPCION FROM OFI WHERE OFICIO = " + FNSQLFMT(s.position))) {
        s.position = rt::clip(statement_column(1));
        while (WDUM.next()) {
        }
    }
    rt::clear_error();
    if (!s.contract.empty() && statement_first_row("SELECT DESCRIPCION FROM CTB WHERE TP_CONTR = " +
                                                   FNSQLFMT(s.contract))) {
        s.contract_name = rt::clip(statement_column(1));
        while (WDUM.next()) {
        }
    }
    rt::clear_error();
    if (!s.reason.empty() &&
        statement_first_row("SELECT DESCRIPCION, JUSTA_CAUSA FROM MTR WHERE MOT_RETIRO = " +
                            FNSQLFMT(s.reason))) {
        s.reason_name = rt::clip(statement_column(1));
        // The reason's own mark, when it has one, says whether the cause was just.
        const std::string own = rt::upper(rt::clip(statement_column(2)));
        if (own == "S" || own == "N") s.just_cause = own;
        while (WDUM.next()) {
        }
    }
    rt::clear_error();
    // Every line, earnings before deductions, in concept order.
    if (!WDUM.send_sql("SELECT D.CONCEPTO, P.DESCRIPCION, P.TIPO, D.DIAS_PORC, D.SAL_PRO, "
                       "D.VALOR, P.POL_DEF FROM LQD D LEFT JOIN CPT P ON P.CONCEPTO = D.CONCEPTO "
                       "WHERE D.CNS_LQE = " +
                       std::to_string(s.header) + " ORDER BY P.TIPO, D.CONCEPTO, D.CNS")) {
        why = "no se pudieron leer las líneas de la liquidación: " + rt::driver_message();
        return false;
    }
    while (WDUM.next()) {
        StatementLine l;
        l.concept_code = rt::clip(statement_column(1));
        l.description = rt::clip(statement_column(2));
        const std::string kind = rt::clip(statement_column(3));
        l.days = rt::to_number(statement_column(4));
        l.base = rt::to_number(statement_column(5));
        l.value = rt::to_number(statement_column(6));
        l.rate = rt::upper(rt::clip(statement_column(7))) == "LDF02";
        if (kind != "1" && kind != "2") continue;
        l.deduction = kind == "2";
        s.lines.push_back(l);
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        why = "no se pudieron leer las líneas de la liquidación: " + rt::driver_message();
        return false;
    }
    rt::clear_error();
    if (s.lines.empty()) {
        why = "la liquidación " + std::to_string(s.header) + " de " + s.employee +
              " no está calculada: calcúlela antes con nomina settlement --empleado " + s.employee;
        return false;
    }
    return true;
}

std::string statement_state_named(const std::string& state) {
    if (state == "2") return "aprobada";
    if (state == "X") return "aplazada";
    return "calculada, pendiente de aprobación";
}

std::vector<std::string> statement_text(const Statement& s) {
    std::vector<std::string> out;
    out.push_back("LIQUIDACIÓN DEFINITIVA DEL CONTRATO DE TRABAJO");
    out.push_back(
        "Empresa: " + (s.company.empty() ? std::string("(sin razón social)") : s.company) +
        (s.nit.empty() ? std::string() : "  NIT " + s.nit));
    out.push_back("Liquidación " + std::to_string(s.header) + ", " +
                  statement_state_named(s.state));
    out.push_back("Empleado: " + s.employee + "  " + s.name +
                  (s.document.empty() ? std::string() : "  documento " + s.document));
    out.push_back("Cargo: " + (s.position.empty() ? std::string("sin cargo") : s.position) +
                  "  Salario mensual: " + host::money(s.monthly_salary));
    std::string contract =
        "Contrato: " + (s.contract_name.empty()
                            ? (s.contract.empty() ? std::string("sin tipo") : s.contract)
                            : s.contract_name);
    if (s.contract_end) contract += ", vence el " + statement_day_text(s.contract_end);
    out.push_back(contract);
    out.push_back("Ingreso: " + statement_day_text(s.hired) +
                  "  Retiro: " + statement_day_text(s.retired) +
                  "  Tiempo de servicio: " + rt::num_text(s.service_days) + " días");
    out.push_back(
        "Motivo del retiro: " +
        (s.reason.empty() ? std::string("sin motivo registrado") : s.reason + " " + s.reason_name) +
        (s.just_cause == "S" ? ", con justa causa" : ""));
    out.emplace_back();
    // Eighty characters, as a printed page holds them.
    out.push_back("  " + rt::fit_fixed("Concepto", 8) + "  " + rt::fit_fixed("Descripción", 32) +
                  rt::right("Días", 8) + rt::right("Base", 14) + rt::right("Valor", 14));
    for (const bool deductions : {false, true}) {
        bool headed = false;
        for (const StatementLine& l : s.lines) {
            if (l.deduction != deductions) continue;
            if (!headed) out.push_back(deductions ? "Deducciones" : "Devengos");
            headed = true;
            const std::string days =
                l.days == 0 ? std::string()
                            : rt::trim(rt::format_number(l.days, "@N9.2")) + (l.rate ? " %" : "");
            out.push_back("  " + rt::fit_fixed(l.concept_code, 8) + "  " +
                          rt::fit_fixed(l.description, 32) + rt::right(days, 8) +
                          (l.base == 0 ? std::string(14, ' ') : host::money(l.base, 14)) +
                          host::money(l.value, 14));
        }
    }
    out.emplace_back();
    out.push_back("  " + rt::fit_fixed("Total devengado", 64) + host::money(s.earnings(), 14));
    out.push_back("  " + rt::fit_fixed("Total deducido", 64) + host::money(s.deductions(), 14));
    out.push_back("  " + rt::fit_fixed("Neto a pagar", 64) +
                  host::money(s.earnings() - s.deductions(), 14));
    out.emplace_back();
    out.push_back("Recibo el valor de esta liquidación definitiva de mis salarios y");
    out.push_back("prestaciones sociales.");
    out.emplace_back();
    // Room above the lines to sign on, then the two signatures side by side.
    out.emplace_back();
    out.emplace_back();
    for (const std::string& line :
         side_by_side({std::string(kSignatureWidth, '_'), "El trabajador", s.name,
                       s.document.empty() ? std::string() : "C.C. " + s.document},
                      {std::string(kSignatureWidth, '_'), "El empleador", s.company,
                       s.nit.empty() ? std::string() : "NIT " + s.nit}))
        out.push_back(line);
    return out;
}

class SettlementStatement final : public host::Command {
  public:
    SettlementStatement()
        : Command({"settlement-statement",
                   host::Stage::FinalSettlement,
                   20,
                   "imprimir el comprobante de la liquidación definitiva que firma el empleado "
                   "(--empleado, o --encabezado): la empresa, el contrato, el ingreso y el "
                   "retiro con su motivo, cada línea con sus días, su base y su valor, el neto y "
                   "las firmas; también en un PDF cuando se nombra su archivo",
                   "Nomina:ComprobanteLiquidacion",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        host::add_employee_option(command, employee_,
                                  "el empleado (su última liquidación calculada)");
        command
            .add_option(host::option_names("--encabezado"), header_,
                        "la liquidación de este número (LQE.CNS)")
            ->type_name("ENTERO")
            ->check(host::in_range(1L, std::numeric_limits<long>::max(), "POSITIVO"));
        command.add_option("--pdf", pdf_, "escribir además el comprobante en este PDF");
    }

    std::string check() const override {
        if (employee_.empty() == (header_ == 0))
            return "indique --empleado o --encabezado (uno de los dos)";
        return {};
    }

    std::string example() const override {
        return "nomina settlement-statement --db empresa.db --empleado L02 --pdf "
               "liquidacion-L02.pdf";
    }

    int run(host::Session& s) override {
        if (const int refused = host::refused_without_rights(
                {data::command_right("settlement-statement")}, s.output))
            return refused;
        Statement st;
        std::string why;
        if (!read_statement(header_, rt::clip(employee_), st, why)) return s.output.failure(why);
        const std::vector<std::string> lines = statement_text(st);
        std::ostream& out = s.output.text();
        for (const std::string& line : lines) out << line << "\n";
        if (!pdf_.empty()) {
            rt::PdfDocument pdf(pdf_);
            pdf.page(lines);
            if (!pdf.finish())
                return s.output.failure("no se pudo escribir el PDF " + pdf_ + ": " + pdf.error());
            out << "Comprobante de la liquidación " << st.header << " en " << pdf_ << " ("
                << pdf.pages() << (pdf.pages() == 1 ? " página" : " páginas") << ")\n";
        }
        return 0;
    }

  private:
    std::string employee_, pdf_;
    long header_ = 0;
};

const host::Registration<SettlementStatement> registered_settlement_statement;

}  // namespace
