#include "electronic/document.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "common/classification.h"
#include "common/sql_literals.h"
#include "common/surcharges.h"
#include "data/tables/ase.h"
#include "data/tables/wdum.h"
#include "electronic/annex.h"
#include "electronic/settings.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace electronic {

namespace {

std::string col(const rt::String<100>& c) {
    return rt::clip(c.str());
}

double number(const rt::String<100>& c) {
    return rt::to_number(c.str());
}

// A date of a text column ("20270131", or a date-time "20270131 08:00:00").
rt::Date date_of(const rt::String<100>& c) {
    const std::string t = col(c);
    return t.size() < 8 ? rt::Date() : rt::date_from_sql_text(t.substr(0, 8));
}

std::string reading(const std::string& what) {
    return "no se pudo leer " + what + ": " + rt::driver_message();
}

// The percentage of a union due as the payroll computed it: the employee's membership of the
// concept in force in the month (its share in percent); 0 for one paid by a fixed value.
double membership_rate(const std::string& employee, const std::string& concept_code,
                       const rt::Date& first, const rt::Date& last) {
    rt::OpenedHere ase(ASE);
    if (!ASE.send_sql("SELECT * FROM ASE WHERE ASE.EMPLEADO = " + FNSQLFMT(employee) +
                      " AND ASE.CONCEPTO = " + FNSQLFMT(concept_code) +
                      " ORDER BY ASE.ASOCIACION")) {
        rt::clear_error();
        return 0;
    }
    double rate = 0;
    while (ASE.next()) {
        if (rate != 0 || ASE.PORCENT <= 0) continue;
        if (ASE.FECHA_INI_DATE && last < ASE.FECHA_INI_DATE) continue;
        if (ASE.FECHA_FIN_DATE && ASE.FECHA_FIN_DATE < first) continue;
        rate = ASE.PORCENT;
    }
    rt::clear_error();
    return std::round(rate * 100) / 100;
}

// The first word of a name, and the rest.
void split_name(const std::string& full, std::string& first, std::string& rest) {
    const std::string t = rt::trim(full);
    const std::size_t space = t.find(' ');
    first = space == std::string::npos ? t : t.substr(0, space);
    rest = space == std::string::npos ? std::string() : rt::trim(t.substr(space + 1));
}

// The lines of a concept in one document, summed: its days, hours and value; the dates
// the lines span.
void add_line(std::vector<Line>& lines, const Line& l) {
    for (Line& have : lines) {
        if (have.concept_code != l.concept_code) continue;
        have.days += l.days;
        have.hours += l.hours;
        have.value += l.value;
        if (l.rate != 0) have.rate = l.rate;
        if (l.from && (!have.from || l.from < have.from)) have.from = l.from;
        if (l.to && (!have.to || have.to < l.to)) have.to = l.to;
        return;
    }
    lines.push_back(l);
}

struct Raw {
    std::string employee, concept_code, description, type;
    double days = 0, hours = 0, value = 0, rate = 0, hours_per_day = 0, period_days = 0;
    double base = 0;
    rt::Date from, to, paid;
};

std::string joined(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

// The employer of each document (its payroll class's company, the place of the settings)
// and its employee: identity, names, place of work, contract, salary at the month's end,
// hiring and retirement, and how he is paid.
bool fill_parties(Gathered& out, const Settings& settings, std::string& why) {
    rt::OpenedHere work(WQBS);
    for (Document& d : out.documents) {
        if (!WQBS.send_sql(
                "SELECT EMP.CLASE_DOCTO, EMP.DOCTO_IDENT, EMP.APELLIDO, EMP.NOMBRE, "
                "EMP.CIUDAD_TRABAJA, EMP.DIRECCION, EMP.TP_CONTR, EMP.REL_LABORAL, "
                "EMP.TIPO_COTIZANTE, EMP.ALTORIESGOPENSION, EMP.F_INGRESO, EMP.F_RETIRO, "
                "EMP.CTA_BCO, EMP.TIPO_CTA, EMP.BANCO, NOM.RAZON_SOCIAL, NOM.NIT, TNM.DIAS_P, "
                "BCO.DESCRIPCION, FPF.EGRESOBCO FROM EMP LEFT JOIN NOM ON NOM.TIPO_NOM = "
                "EMP.TIPO_NOM AND NOM.CLASE_NOM = EMP.CLASE_NOM LEFT JOIN TNM ON TNM.TIPO_NOM = "
                "EMP.TIPO_NOM LEFT JOIN BCO ON BCO.BANCO = EMP.BANCO LEFT JOIN FPF ON "
                "FPF.FORMAPAGO = EMP.FORMAPAGO WHERE EMP.EMPLEADO = " +
                FNSQLFMT(d.worker.code))) {
            why = reading("el empleado " + d.worker.code);
            return false;
        }
        if (!WQBS.next()) {
            rt::clear_error();
            out.failures.push_back("empleado " + d.worker.code +
                                   ": no está en la tabla de empleados (regla: trabajador)");
            continue;
        }
        Worker& w = d.worker;
        w.document_type = document_type(col(WQBS.C1));
        w.document_number = col(WQBS.C2);
        split_name(col(WQBS.C3), w.first_surname, w.second_surname);
        split_name(col(WQBS.C4), w.first_name, w.other_names);
        w.city = col(WQBS.C5);
        w.department = w.city.size() >= 2 ? w.city.substr(0, 2) : std::string();
        w.address = col(WQBS.C6);
        w.contract_type = contract_type(col(WQBS.C7));
        w.integral_salary = rt::upper(col(WQBS.C8)) == "INT";
        w.worker_type = col(WQBS.C9);
        w.high_risk_pension = number(WQBS.C10) != 0;
        w.hired = date_of(WQBS.C11);
        w.retired = date_of(WQBS.C12);
        if (w.retired && (w.retired < d.period_from || d.period_to < w.retired)) w.retired = {};
        w.account = col(WQBS.C13);
        w.account_type = col(WQBS.C14) == "C" ? "Corriente" : "Ahorros";
        w.bank = col(WQBS.C19).empty() ? col(WQBS.C15) : col(WQBS.C19);
        // The employee's payment form says how the bank pays him: a cheque, or a transfer to
        // his account; without one (or another kind), his account says it.
        const std::string outflow = rt::upper(col(WQBS.C20));
        w.payment_method = outflow == "C"                         ? kCheque
                           : outflow == "T" && !w.account.empty() ? kBankDeposit
                           : w.account.empty()                    ? kCash
                                                                  : kBankDeposit;
        d.employer.name = col(WQBS.C16);
        // The NIT as the office writes it may carry its check digit after a dash
        // ("901678345-4"): the document takes the NIT's digits, and the digit is held to them.
        d.employer.nit = col(WQBS.C17);
        if (const std::size_t dash = d.employer.nit.find('-'); dash != std::string::npos) {
            d.employer.given_check_digit = rt::trim(d.employer.nit.substr(dash + 1));
            d.employer.nit = rt::trim(d.employer.nit.substr(0, dash));
        }
        d.employer.check_digit = d.employer.nit.empty() ? std::string() : DIGITODV(d.employer.nit);
        d.employer.department = settings.department;
        d.employer.city = settings.city;
        d.employer.address = settings.address;
        const double period_days = number(WQBS.C18) > 0 ? number(WQBS.C18) : 30;
        d.payroll_period = payroll_period(period_days);
        if (w.address.empty()) w.address = settings.address;
        if (w.city.empty()) {
            w.city = settings.city;
            w.department = settings.department;
        }
        rt::clear_error();
        // The salary in force at the month's end, as a month.
        if (!WQBS.send_sql(
                "SELECT HSL.SALARIO FROM HSL WHERE HSL.EMPLEADO = " + FNSQLFMT(d.worker.code) +
                " AND HSL.F_AUMENTO <= " + FNSQLFMT(rt::sql_date_text(d.period_to)) +
                " ORDER BY HSL.F_AUMENTO DESC")) {
            why = reading("el salario del empleado " + d.worker.code);
            return false;
        }
        if (WQBS.next()) w.salary = std::round(number(WQBS.C1) * 30 / period_days * 100) / 100;
        rt::clear_error();
        // A basic salary without its days (a final settlement's pending salary): the days its
        // value pays at the month's salary.
        for (Line& l : d.earnings)
            if (l.group == "Basico" && l.days == 0 && w.salary > 0)
                l.days = std::round(l.value / (w.salary / 30));
        // A union due of a fixed value, without a share of its own: its value over the
        // month's salary.
        for (Line& l : d.deductions)
            if (l.group == "Sindicato" && l.rate == 0 && w.salary > 0)
                l.rate = std::round(l.value / w.salary * 10000) / 100;
        if (w.hired) d.time_worked = time_worked(w.hired, w.retired ? w.retired : d.period_to);
    }
    return true;
}

// The unpaid leaves of the month (absences of a type that is not paid) of each employee with
// a document: their days in the month and their dates, as LicenciaNR without a value.
bool unpaid_leaves(Gathered& out, const std::map<std::string, std::size_t>& at, rt::Date first,
                   rt::Date last, const std::string& only, std::string& why) {
    if (!WQBS.send_sql(
            "SELECT APE.EMPLEADO, APE.N_AUSENCIA, APE.F_INI, APE.HORAS, APE.HRS_DIA, APT.HOR_DIA, "
            "APT.DESCRIPCION FROM APE JOIN APT ON APT.AUSENCIA = APE.AUSENCIA WHERE "
            "APT.FORMA_PAGO = 'N' AND APE.F_INI <= " +
            FNSQLFMT(rt::sql_date_text(last)) +
            (only.empty() ? std::string() : " AND APE.EMPLEADO = " + FNSQLFMT(only)) +
            " ORDER BY APE.EMPLEADO, APE.F_INI, APE.N_AUSENCIA")) {
        why = reading("las licencias no remuneradas del mes");
        return false;
    }
    while (WQBS.next()) {
        const auto it = at.find(col(WQBS.C1));
        if (it == at.end()) continue;
        const rt::Date from = date_of(WQBS.C3);
        double per_day = number(WQBS.C5) > 0 ? number(WQBS.C5) : number(WQBS.C6);
        if (per_day <= 0) per_day = 8;
        // One day for each whole day of its hours, from its first day.
        const long days = static_cast<long>(std::floor(number(WQBS.C4) / per_day + 1e-9));
        if (!from || days <= 0) continue;
        const rt::Date to =
            rt::Date::from_day_number(static_cast<std::int32_t>(from.day_number() + days - 1));
        const rt::Date in_from = from < first ? first : from;
        const rt::Date in_to = last < to ? last : to;
        if (in_to < in_from) continue;
        Line l;
        l.concept_code = "APE " + col(WQBS.C2);
        l.description = col(WQBS.C7);
        l.group = "LicenciaNR";
        l.days = static_cast<double>(in_to.day_number() - in_from.day_number() + 1);
        l.from = in_from;
        l.to = in_to;
        out.documents[it->second].earnings.push_back(l);
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        why = reading("las licencias no remuneradas del mes");
        return false;
    }
    rt::clear_error();
    return true;
}

bool is_absence_group(const std::string& group) {
    return group == "IncapacidadComun" || group == "IncapacidadProfesional" ||
           group == "IncapacidadLaboral" || group == "LicenciaMP" || group == "LicenciaR";
}

// The dates of an incapacity's or a leave's lines: a line without them takes its novelty's
// first day (its start, or the day it was reported) and runs its days; the health
// administrator's part of an incapacity follows the employer's first days.
bool absence_dates(Gathered& out, const std::string& year, const std::string& month,
                   std::string& why) {
    // The incapacity types paid in two parts: the employer's concept and the rest's.
    std::vector<std::pair<std::string, std::string>> parts;
    if (!WQBS.send_sql("SELECT INC.CONCEPTO_EMP, INC.CONCEPTO FROM INC WHERE INC.DIAS_EMP > 0 "
                       "ORDER BY INC.INCAPC")) {
        why = reading("los tipos de incapacidad");
        return false;
    }
    while (WQBS.next())
        if (!col(WQBS.C1).empty() && !col(WQBS.C2).empty())
            parts.emplace_back(col(WQBS.C1), col(WQBS.C2));
    rt::clear_error();
    for (Document& d : out.documents) {
        for (Line& l : d.earnings) {
            if (!is_absence_group(l.group) || l.from) continue;
            if (!WQBS.send_sql("SELECT NVN.FECHA_INICIO, NVN.F_NOVEDAD FROM NVN WHERE NVN.ANO = " +
                               FNSQLFMT(year) + " AND NVN.MES = " + FNSQLFMT(month) +
                               " AND NVN.EMPLEADO = " + FNSQLFMT(d.worker.code) +
                               " AND NVN.CONCEPTO = " + FNSQLFMT(l.concept_code) +
                               " ORDER BY NVN.PERIODO, NVN.F_NOVEDAD, NVN.CNSNVN")) {
                why = reading("las novedades del empleado " + d.worker.code);
                return false;
            }
            if (WQBS.next()) {
                const rt::Date start = date_of(WQBS.C1) ? date_of(WQBS.C1) : date_of(WQBS.C2);
                const long days = std::lround(l.days);
                if (start && days > 0) {
                    l.from = start;
                    l.to = rt::Date::from_day_number(
                        static_cast<std::int32_t>(start.day_number() + days - 1));
                }
            }
            rt::clear_error();
        }
        // The health administrator's part of an incapacity after the employer's first days
        // (the incapacity types' two concepts), when its line carries the employer's dates.
        for (const auto& [employer_concept, rest_concept] : parts)
            for (const Line& first : d.earnings) {
                if (first.concept_code != employer_concept || !first.from || !first.to) continue;
                for (Line& rest : d.earnings) {
                    const long days = std::lround(rest.days);
                    if (rest.concept_code != rest_concept || !rest.from || days <= 0 ||
                        rest.from < first.from || first.to < rest.from)
                        continue;
                    rest.from = rt::Date::from_day_number(first.to.day_number() + 1);
                    rest.to = rt::Date::from_day_number(
                        static_cast<std::int32_t>(rest.from.day_number() + days - 1));
                }
            }
    }
    return true;
}

}  // namespace

long time_worked(rt::Date hired, rt::Date end) {
    if (!hired || !end || end < hired) return 0;
    // Commercial time: the 31st is the 30th, and a month's last day (a February's too)
    // closes its month of 30.
    const long end_day = rt::day_of(end) == rt::days_in_month(rt::month_of(end), rt::year_of(end))
                             ? 30
                             : std::min(rt::day_of(end), 30L);
    const long hired_day = std::min(rt::day_of(hired), 30L);
    return (rt::year_of(end) - rt::year_of(hired)) * 360 +
           (rt::month_of(end) - rt::month_of(hired)) * 30 + end_day - hired_day + 1;
}

double Document::earned() const {
    double s = 0;
    for (const Line& l : earnings) s += l.value;
    return std::round(s * 100) / 100;
}

double Document::deducted() const {
    double s = 0;
    for (const Line& l : deductions) s += l.value;
    return std::round(s * 100) / 100;
}

std::string amount_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", std::round(v * 100) / 100 + 0.0);
    return buf;
}

std::string date_text(rt::Date d) {
    if (!d) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", rt::year_of(d), rt::month_of(d),
                  rt::day_of(d));
    return buf;
}

bool ask_month(int year, int month, MonthAsked& out, std::string& why) {
    char mm[8];
    std::snprintf(mm, sizeof mm, "%02d", month);
    const std::string y = std::to_string(year), m = mm;
    if (!out.map.load(why)) return false;
    out.settings = read_settings();
    rt::OpenedHere work(WQBS);

    // Every period of the month that paid someone must be closed: the document is of the
    // month the office closed, never of a payroll still open to change.
    if (!WQBS.send_sql("SELECT DISTINCT CPR.TIPO_NOM, CPR.CLASE_NOM, CPR.PERIODO, CPR.ESTADO FROM "
                       "CPR JOIN MLQ ON MLQ.TIPO_NOM = CPR.TIPO_NOM AND MLQ.CLASE_NOM = "
                       "CPR.CLASE_NOM AND MLQ.ANO = CPR.ANO AND MLQ.MES = CPR.MES AND "
                       "MLQ.PERIODO = CPR.PERIODO WHERE CPR.ANO = " +
                       FNSQLFMT(y) + " AND CPR.MES = " + FNSQLFMT(m) +
                       " ORDER BY CPR.TIPO_NOM, CPR.CLASE_NOM, CPR.PERIODO")) {
        why = reading("los periodos del mes");
        return false;
    }
    std::vector<std::string> open;
    while (WQBS.next())
        if (col(WQBS.C4) != "1")
            open.push_back(col(WQBS.C1) + "/" + col(WQBS.C2) + " " + y + "-" + m + "-" +
                           col(WQBS.C3));
    rt::clear_error();
    if (!open.empty()) {
        why = "el mes tiene periodos sin cerrar (" + joined(open, ", ") +
              "): ciérrelos antes con close-payroll";
        return false;
    }
    return true;
}

bool gather_month(int year, int month, const std::string& only, Gathered& out, std::string& why,
                  const MonthAsked* asked) {
    char mm[8];
    std::snprintf(mm, sizeof mm, "%02d", month);
    const std::string y = std::to_string(year), m = mm;
    const rt::Date first = rt::make_date(month, 1, year);
    const rt::Date last = rt::make_date(month, rt::days_in_month(month, year), year);
    MonthAsked here;
    if (asked == nullptr) {
        if (!ask_month(year, month, here, why)) return false;
        asked = &here;
    }
    const ConceptMap& map = asked->map;
    rt::OpenedHere work(WQBS);

    // The month's lines that pay or deduct: the payroll's (not pending, not in kind) and
    // those of the final settlements approved with a retirement in the month.
    std::vector<Raw> raw;
    const std::string who = only.empty() ? std::string() : " AND MLQ.EMPLEADO = " + FNSQLFMT(only);
    if (!WQBS.send_sql_streaming(
            "SELECT MLQ.EMPLEADO, MLQ.CONCEPTO, MLQ.TIPO_C, MLQ.DIAS, MLQ.HORAS, MLQ.VALOR, "
            "MLQ.POR_BASE, MLQ.HRS_DIA, CPR.F_FIN, MLQ.FECHA_INICIO, MLQ.FECHA_FINAL, "
            "CPT.DESCRIPCION, TNM.DIAS_P, MLQ.BASE FROM MLQ JOIN CPR ON CPR.TIPO_NOM = "
            "MLQ.TIPO_NOM AND "
            "CPR.CLASE_NOM = MLQ.CLASE_NOM AND CPR.ANO = MLQ.ANO AND CPR.MES = MLQ.MES AND "
            "CPR.PERIODO = MLQ.PERIODO LEFT JOIN CPT ON CPT.CONCEPTO = MLQ.CONCEPTO LEFT JOIN "
            "TNM ON TNM.TIPO_NOM = MLQ.TIPO_NOM WHERE MLQ.ANO = " +
            FNSQLFMT(y) + " AND MLQ.MES = " + FNSQLFMT(m) +
            " AND MLQ.ESTADO NOT IN ('1', '2') AND MLQ.TIPO_C IN ('1', '2')" + who +
            " ORDER BY MLQ.EMPLEADO, MLQ.TIPO_C, MLQ.CONCEPTO, MLQ.CNSMLQ")) {
        why = reading("el movimiento del mes");
        return false;
    }
    while (WQBS.next()) {
        Raw r;
        r.employee = col(WQBS.C1);
        r.concept_code = col(WQBS.C2);
        r.type = col(WQBS.C3);
        r.days = number(WQBS.C4);
        r.hours = number(WQBS.C5);
        r.value = number(WQBS.C6);
        r.rate = number(WQBS.C7);
        r.hours_per_day = number(WQBS.C8);
        r.paid = date_of(WQBS.C9);
        r.from = date_of(WQBS.C10);
        r.to = date_of(WQBS.C11);
        r.description = col(WQBS.C12);
        r.period_days = number(WQBS.C13);
        r.base = number(WQBS.C14);
        raw.push_back(r);
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        why = reading("el movimiento del mes");
        return false;
    }
    rt::clear_error();
    const std::string settled_who =
        only.empty() ? std::string() : " AND LQD.EMPLEADO = " + FNSQLFMT(only);
    if (!WQBS.send_sql("SELECT LQD.EMPLEADO, LQD.CONCEPTO, CPT.TIPO, LQD.DIAS_PORC, "
                       "LQD.HORAS, LQD.VALOR - LQD.VALOR_RELIQ, LQD.POR_BASE, LQE.F_RETIRO, "
                       "CPT.DESCRIPCION, LQD.BASE, LQD.PORCENTAJE FROM LQD JOIN LQE ON LQE.CNS = "
                       "LQD.CNS_LQE LEFT JOIN "
                       "CPT ON CPT.CONCEPTO = LQD.CONCEPTO WHERE LQE.ESTADO = '2' AND "
                       "LQE.F_RETIRO >= " +
                       FNSQLFMT(rt::sql_date_text(first)) +
                       " AND LQE.F_RETIRO <= " + FNSQLFMT(rt::sql_date_text(last)) + settled_who +
                       " ORDER BY LQD.EMPLEADO, LQD.CONCEPTO, LQD.CNS")) {
        why = reading("las liquidaciones definitivas del mes");
        return false;
    }
    while (WQBS.next()) {
        Raw r;
        r.employee = col(WQBS.C1);
        r.concept_code = col(WQBS.C2);
        r.type = col(WQBS.C3);
        r.days = number(WQBS.C4);
        r.hours = number(WQBS.C5);
        r.value = number(WQBS.C6);
        r.rate = number(WQBS.C7);
        r.paid = date_of(WQBS.C8);
        r.description = col(WQBS.C9);
        r.base = number(WQBS.C10);
        if (r.type != "1" && r.type != "2") continue;
        // A settlement's contribution carries its percentage in a field of its own.
        if (r.type == "2" && r.rate == 0) r.rate = number(WQBS.C11);
        raw.push_back(r);
    }
    rt::clear_error();

    std::map<std::string, std::size_t> at;
    std::map<std::string, std::set<std::int32_t>> paid_on;
    std::set<std::string> named;  // employee and concept already named unmapped
    for (const Raw& r : raw) {
        if (r.value == 0) continue;
        ConceptGroup cg;
        if (!map.find(r.concept_code, cg)) {
            if (!named.insert(r.employee + "/" + r.concept_code).second) continue;
            out.failures.push_back(
                "empleado " + r.employee + ", concepto " + r.concept_code +
                ": ningún grupo del documento lo recibe (regla: concepto sin "
                "grupo; asígnelo en el archivo de conceptos de la nómina electrónica)");
            continue;
        }
        if (cg.group == kLeftOut) continue;
        const Group* g = group_named(cg.group);
        const bool deduction = r.type == "2";
        if (g->deduction != deduction) {
            out.failures.push_back("empleado " + r.employee + ", concepto " + r.concept_code +
                                   ": el grupo " + g->name + " es de " +
                                   (g->deduction ? "deducciones" : "devengados") +
                                   " y el concepto no (regla: grupo del lado del concepto)");
            continue;
        }
        auto it = at.find(r.employee);
        if (it == at.end()) {
            it = at.emplace(r.employee, out.documents.size()).first;
            out.documents.emplace_back();
            Document& d = out.documents.back();
            d.year = y;
            d.month = m;
            d.worker.code = r.employee;
            d.period_from = first;
            d.period_to = last;
            d.payroll_period = payroll_period(r.period_days > 0 ? r.period_days : 30);
        }
        Document& d = out.documents[it->second];
        Line l;
        l.concept_code = r.concept_code;
        l.description = cg.description.empty() ? r.description : cg.description;
        l.group = g->name;
        l.days = r.days;
        l.hours = r.hours;
        // A line paid by whole days of hours counts its days.
        if (l.days == 0 && l.hours > 0 && r.hours_per_day > 0) {
            const double days = l.hours / r.hours_per_day;
            if (std::abs(days - std::round(days)) < 1e-9) l.days = std::round(days);
        }
        l.value = r.value;
        l.rate = r.rate;
        // The service bonus counts the semester's days worked (NIE117): the law gives 15 days
        // of pay for 180 worked, so the days worked are the bonus's days (its hours' days)
        // times 12.
        if (g->name == std::string("Primas")) {
            const double bonus_days =
                r.days > 0 ? r.days : (r.hours_per_day > 0 ? r.hours / r.hours_per_day : 0);
            if (bonus_days > 0) l.days = std::round(bonus_days * 12);
        }
        // An hour group's percentage is the law's surcharges on the hours' day (the
        // novelty's, or the month's last); a deduction's, its value over its base.
        if (const std::string keys = surcharge_keys(g->name); !keys.empty()) {
            const rt::Date day = r.from ? r.from : last;
            double factor = 0;
            std::string missing;
            l.rate = surcharges::hour_factor(keys, false, day, factor, missing)
                         ? std::round(factor * 10000) / 100
                         : 0;
        } else if (l.rate == 0 && deduction && r.base > 0) {
            l.rate = std::round(r.value / r.base * 10000) / 100;
        } else if (l.rate == 0 && g->name == std::string("Sindicato")) {
            l.rate = membership_rate(r.employee, r.concept_code, first, last);
        }
        l.from = r.from;
        l.to = r.to;
        add_line(deduction ? d.deductions : d.earnings, l);
        if (r.paid) paid_on[r.employee].insert(r.paid.day_number());
    }
    for (Document& d : out.documents)
        for (const std::int32_t n : paid_on[d.worker.code])
            d.payment_dates.push_back(rt::Date::from_day_number(n));
    if (!unpaid_leaves(out, at, first, last, only, why)) return false;
    if (!absence_dates(out, y, m, why)) return false;
    return fill_parties(out, asked->settings, why);
}

}  // namespace electronic
