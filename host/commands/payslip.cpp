// nomina payslip: each employee's pay of the period as the office hands it over: earnings
// and deductions line by line with days, hours and value, the net pay, the contribution base
// and the bank account; as text, and with --pdf as a PDF of one page per employee.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/nit.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/roles.h"
#include "data/tables/bco.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/nom.h"
#include "data/tables/ofi.h"
#include "data/tables/tnm.h"
#include "data/tables/vsv.h"
#include "data/tables/wdum.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/help.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/pdf.h"
#include "runtime/period_words.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

struct SlipLine {
    std::string concept_code, description;
    double days = 0, hours = 0, value = 0, base = 0, hours_per_day = 0;
    double rate = 0;   // the percentage of the base deducted
    double share = 0;  // the part of the base this period deducted on (a contribution's)
    bool deduction = false;
    bool contribution = false;  // computed by the social-security contribution policy
};

struct Slip {
    std::string employee, name, document, bank, account, account_kind, position;
    double monthly_salary = 0;
    std::vector<SlipLine> lines;
    double earnings() const {
        double sum = 0;
        for (const SlipLine& l : lines) sum += l.deduction ? 0 : l.value;
        return sum;
    }
    double deductions() const {
        double sum = 0;
        for (const SlipLine& l : lines) sum += l.deduction ? l.value : 0;
        return sum;
    }
    // The base this period's health and pension were taken on: that of the deductions the
    // contribution policy computed (never the withholding's or another percentage
    // deduction's), the period's part of it when the line settles the month.
    double contribution_base() const {
        double base = 0;
        for (const SlipLine& l : lines)
            if (l.deduction && l.contribution && l.share > base) base = l.share;
        return base;
    }
};

std::string column(const rt::String<60>& c) {
    return rt::clip(c.str());
}

std::string fitted(const std::string& text, std::size_t width) {
    std::string t = rt::char_count(text) > width ? rt::sub(text, 1, width) : text;
    return t + std::string(width - rt::char_count(t), ' ');
}

std::string right(const std::string& text, std::size_t width) {
    const std::size_t n = rt::char_count(text);
    return n >= width ? text : std::string(width - n, ' ') + text;
}

std::string number_payslip(double v, const char* picture) {
    return v == 0 ? std::string(rt::char_count(rt::format_number(1, picture)), ' ')
                  : rt::format_number(v, picture);
}

// The part of a contribution line's base its own period deducted on: the line's base, or,
// when the line settles the month (its base is the month's, its value what the month still
// owed), the base less what the month's earlier periods took; whichever its value is the
// percentage of. `before` is what the earlier periods took.
double period_share(double base, double value, double rate, double before) {
    if (before <= 0 || rate <= 0) return base;
    const double on = value * 100 / rate;
    const double settled = base - before;
    return std::abs(base - on) <= std::abs(settled - on) ? base : settled;
}

// Each contribution deduction's part of its base, read against the same concept's lines of
// the month's earlier periods.
bool contribution_shares(std::vector<Slip>& slips, std::string& why) {
    const double current = rt::to_number(GLO.PRD.str());
    for (Slip& s : slips) {
        for (SlipLine& l : s.lines) {
            if (!l.deduction || !l.contribution) continue;
            rt::OpenedHere work(WDUM);
            if (!WDUM.send_sql(
                    "SELECT MLQ.PERIODO, MLQ.BASE, MLQ.VALOR, MLQ.PORCENTAJE FROM MLQ WHERE "
                    "MLQ.TIPO_NOM = " +
                    FNSQLFMT(GLO.TIPO_NOM) + " AND MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) +
                    " AND MLQ.ANO = " + FNSQLFMT(GLO.ANO) + " AND MLQ.MES = " + FNSQLFMT(GLO.MES) +
                    " AND MLQ.EMPLEADO = " + FNSQLFMT(s.employee) + " AND MLQ.CONCEPTO = " +
                    FNSQLFMT(l.concept_code) + " AND MLQ.ESTADO NOT IN ('1', '2')")) {
                why = "no se pudo leer el movimiento del mes: " + rt::driver_message();
                return false;
            }
            // The earlier periods, in order: each one's base, value and rate; the line's own
            // rate.
            std::map<double, SlipLine> earlier;
            while (WDUM.next()) {
                const double period = rt::to_number(WDUM.C1.str());
                if (period == current) l.rate = rt::to_number(WDUM.C4.str());
                if (!(period < current)) continue;
                SlipLine& e = earlier[period];
                e.base = std::max(e.base, rt::to_number(WDUM.C2.str()));
                e.value += rt::to_number(WDUM.C3.str());
                e.rate = rt::to_number(WDUM.C4.str());
            }
            if (rt::error_code() != rt::kNoRecordAvailable) {
                why = "no se pudo leer el movimiento del mes: " + rt::driver_message();
                return false;
            }
            rt::clear_error();
            double before = 0;
            for (const auto& entry : earlier) {
                const SlipLine& e = entry.second;
                before += period_share(e.base, e.value, e.rate, before);
            }
            l.share = period_share(l.base, l.value, l.rate, before);
        }
    }
    return true;
}

// The period's movement that pays, employee by employee in code order, each employee's lines
// earnings first, in concept order.
bool read_slips(const std::string& only, std::vector<Slip>& slips, std::string& why) {
    // The policy of the contribution concepts, as the payroll run names it.
    std::string contribution_policy = "LQ67S";
    if (find_named_parameter("Liq:ValidaCpTSS") && !VSV.DATO.blank())
        contribution_policy = rt::clip(VSV.DATO.str());
    rt::clear_error();
    rt::OpenedHere work(WDUM);
    const std::string period =
        " MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
        " AND MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND MLQ.ANO = " + FNSQLFMT(GLO.ANO) +
        " AND MLQ.MES = " + FNSQLFMT(GLO.MES) + " AND MLQ.PERIODO = " + FNSQLFMT(GLO.PRD);
    // Pending deductions (state "1") and lines in kind (state "2") pay nothing.
    std::string statement =
        "SELECT MLQ.EMPLEADO, MLQ.CONCEPTO, MLQ.TIPO_C, MLQ.DIAS, MLQ.HORAS, MLQ.VALOR, MLQ.BASE, "
        "CASE WHEN CPT.POL_PERIOD = " +
        FNSQLFMT(contribution_policy) +
        " THEN 1 ELSE 0 END, CPT.DESCRIPCION, MLQ.HRS_DIA FROM MLQ LEFT JOIN CPT ON CPT.CONCEPTO = "
        "MLQ.CONCEPTO "
        "WHERE " +
        period + " AND MLQ.ESTADO NOT IN ('1', '2') AND MLQ.TIPO_C IN ('1', '2')";
    if (!only.empty()) statement += " AND MLQ.EMPLEADO = " + FNSQLFMT(only);
    statement += " ORDER BY MLQ.EMPLEADO, MLQ.TIPO_C, MLQ.CONCEPTO, MLQ.CNSMLQ";
    if (!WDUM.send_sql_streaming(statement)) {
        why = "no se pudo leer el movimiento del periodo: " + rt::driver_message();
        return false;
    }
    std::map<std::string, std::size_t> at;
    while (WDUM.next()) {
        const std::string employee = column(WDUM.C1);
        auto it = at.find(employee);
        if (it == at.end()) {
            it = at.emplace(employee, slips.size()).first;
            slips.push_back({});
            slips.back().employee = employee;
        }
        SlipLine l;
        l.concept_code = column(WDUM.C2);
        l.deduction = column(WDUM.C3) == "2";
        l.days = rt::to_number(WDUM.C4.str());
        l.hours = rt::to_number(WDUM.C5.str());
        l.value = rt::to_number(WDUM.C6.str());
        l.base = rt::to_number(WDUM.C7.str());
        l.contribution = rt::to_number(WDUM.C8.str()) == 1;
        l.description = column(WDUM.C9);
        l.hours_per_day = rt::to_number(WDUM.C10.str());
        l.share = l.base;
        slips[it->second].lines.push_back(l);
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        why = "no se pudo leer el movimiento del periodo: " + rt::driver_message();
        return false;
    }
    if (!contribution_shares(slips, why)) return false;
    rt::OpenedHere emp(EMP), bco(BCO), ofi(OFI), hsl(HSL), tnm(TNM);
    // A period's salary as a month: the payroll type's days per period against 30.
    TNM.clear();
    TNM.TIPO_NOM = GLO.TIPO_NOM.clip();
    const double periods_a_month = TNM.get(TNM.TNMLLAVE) && TNM.DIAS_P > 0 ? 30 / TNM.DIAS_P : 1;
    for (Slip& s : slips) {
        EMP.clear();
        EMP.EMPLEADO = s.employee;
        if (!EMP.get(EMP.EMPLLAVE)) continue;
        s.name = rt::clip(EMP.APELLIDO.str()) + " " + rt::clip(EMP.NOMBRE.str());
        s.document = EMP.DOCTO_IDENT.clip();
        s.bank = EMP.BANCO.clip();
        BCO.clear();
        BCO.BANCO = s.bank;
        if (!s.bank.empty() && BCO.get(BCO.BCOLLAVE) && !BCO.DESCRIPCION.clip().empty())
            s.bank = BCO.DESCRIPCION.clip();
        s.account = EMP.CTA_BCO.clip();
        s.account_kind = EMP.TIPO_CTA.clip() == "C" ? "corriente" : "de ahorros";
        OFI.clear();
        OFI.OFICIO = EMP.OFICIO.clip();
        s.position = !OFI.OFICIO.clip().empty() && OFI.get(OFI.OFILLAVE) ? OFI.DESCRIPCION.clip()
                                                                         : EMP.OFICIO.clip();
        // The salary in force at the period's end.
        if (HSL.send_sql("SELECT * FROM HSL WHERE HSL.EMPLEADO = " + FNSQLFMT(s.employee) +
                         " AND HSL.F_AUMENTO <= " + FNSQLFMT(CPR.F_FIN) +
                         " ORDER BY HSL.F_AUMENTO DESC")) {
            if (HSL.next()) s.monthly_salary = HSL.SALARIO * periods_a_month;
        }
    }
    rt::clear_error();
    return true;
}

// The company of the period's payroll class: its name and NIT with its check digit.
std::string company_line() {
    rt::OpenedHere nom(NOM);
    NOM.clear();
    NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
    NOM.CLASE_NOM = GLO.CLASE_NOM.clip();
    if (!NOM.get(NOM.NOMLLAVE) || NOM.RAZON_SOCIAL.clip().empty()) {
        rt::clear_error();
        return "Empresa: " + GLO.CIAUSR.clip();
    }
    return "Empresa: " + NOM.RAZON_SOCIAL.clip() +
           (NOM.NIT.clip().empty() ? std::string()
                                   : "  NIT " + nit_with_check_digit(NOM.NIT.clip()));
}

// A line paid by whole days of hours shows its days (a salaried fortnight's 105 hours are
// 15 days); a line of hours that are not whole days (pay by the hour) keeps its hours.
void days_or_hours(const SlipLine& l, double& days, double& hours) {
    days = l.days;
    hours = l.hours;
    if (days != 0 || hours <= 0 || l.hours_per_day <= 0) return;
    const double d = hours / l.hours_per_day;
    if (std::abs(d - std::round(d)) > 1e-9) return;
    days = std::round(d);
    hours = 0;
}

std::vector<std::string> slip_text(const Slip& s) {
    std::vector<std::string> out;
    out.push_back("DESPRENDIBLE DE PAGO");
    out.push_back(company_line());
    out.push_back("Nómina " + GLO.TIPO_NOM.clip() + "/" + GLO.CLASE_NOM.clip() + ", " +
                  rt::period_words(GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip()) + " (" +
                  rt::format_date(CPR.F_INI, "@D6") + " a " + rt::format_date(CPR.F_FIN, "@D6") +
                  ")");
    out.push_back("Empleado: " + s.employee + "  " + s.name +
                  (s.document.empty() ? std::string() : "  documento " + s.document));
    out.push_back("Cargo: " + (s.position.empty() ? std::string("sin cargo") : s.position) +
                  "  Salario mensual: " + host::money(s.monthly_salary));
    out.push_back(s.account.empty() ? std::string("Cuenta bancaria: sin cuenta registrada")
                                    : "Cuenta bancaria: " + s.account_kind + " " + s.account +
                                          (s.bank.empty() ? std::string() : ", " + s.bank));
    out.emplace_back();
    out.push_back("  " + fitted("Concepto", 8) + "  " + fitted("Descripción", 34) +
                  right("Días", 7) + right("Horas", 9) + right("Valor", 18));
    for (const bool deductions : {false, true}) {
        out.push_back(deductions ? "Deducciones" : "Devengos");
        for (const SlipLine& l : s.lines) {
            if (l.deduction != deductions) continue;
            double days = 0, hours = 0;
            days_or_hours(l, days, hours);
            out.push_back("  " + fitted(l.concept_code, 8) + "  " + fitted(l.description, 34) +
                          number_payslip(days, days == std::round(days) ? "@N7" : "@N7.2") +
                          number_payslip(hours, "@N9.2") + host::money(l.value, 18));
        }
    }
    out.emplace_back();
    out.push_back("  " + fitted("Total devengado", 60) + host::money(s.earnings(), 18));
    out.push_back("  " + fitted("Total deducido", 60) + host::money(s.deductions(), 18));
    out.push_back("  " + fitted("Neto a pagar", 60) +
                  host::money(s.earnings() - s.deductions(), 18));
    out.push_back("  " + fitted("Base de aportes del periodo (salud y pensión)", 60) +
                  host::money(s.contribution_base(), 18));
    return out;
}

class Payslip final : public host::Command {
  public:
    Payslip()
        : Command({"payslip",
                   host::Stage::Payroll,
                   30,
                   "imprimir el desprendible de pago de cada empleado del periodo (--anio, --mes, "
                   "--periodo): devengos y deducciones con días, horas y valor, el neto, la "
                   "base de aportes y la cuenta bancaria; también en un PDF de una página por "
                   "empleado cuando se nombra su archivo",
                   "Nomina:Desprendible",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        host::add_employee_option(command, employee_, "solo el desprendible de este empleado");
        command.add_option("--pdf", pdf_, "escribir además los desprendibles en este PDF");
    }

    std::string example() const override {
        return "nomina payslip --db empresa.db --anio 2026 --mes 12 --periodo 1 --pdf "
               "desprendibles.pdf";
    }

    int run(host::Session& s) override {
        if (const int refused =
                host::refused_without_rights({data::command_right("payslip")}, s.output))
            return refused;
        std::string why;
        if (!host::period_in_calendar(why)) return s.output.failure(why);
        if (!employee_.empty() && !host::employee_exists(employee_, why))
            return s.output.failure(why);
        std::vector<Slip> slips;
        if (!read_slips(rt::clip(employee_), slips, why)) return s.output.failure(why);
        if (slips.empty()) {
            return s.output.failure(
                "el periodo no tiene movimiento que pagar" +
                (employee_.empty() ? std::string() : " para el empleado " + employee_) +
                ": liquídelo antes con " +
                host::whole_command("payroll --anio " + GLO.ANO.clip() + " --mes " +
                                    GLO.MES.clip() + " --periodo " + GLO.PRD.clip()));
        }
        std::ostream& out = s.output.text();
        std::unique_ptr<rt::PdfDocument> pdf;
        if (!pdf_.empty()) pdf = std::make_unique<rt::PdfDocument>(pdf_);
        for (const Slip& slip : slips) {
            const std::vector<std::string> lines = slip_text(slip);
            for (const std::string& line : lines) out << line << "\n";
            out << "\n";
            if (pdf) pdf->page(lines);
        }
        if (pdf) {
            if (!pdf->finish())
                return s.output.failure("no se pudo escribir el PDF " + pdf_ + ": " + pdf->error());
            out << "Desprendibles: " << slips.size() << " en " << pdf_ << " (" << pdf->pages()
                << (pdf->pages() == 1 ? " página" : " páginas") << ")\n";
        }
        return 0;
    }

  private:
    std::string employee_;
    std::string pdf_;
};

const host::Registration<Payslip> registered_payslip;

}  // namespace
