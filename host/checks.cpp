/*
 * Checks the period, employee and date options typed for a command and words each refusal in
 * Spanish. The checks hand the reason back through `why`, which they leave alone when they
 * succeed. Format checks work on the text alone; period_in_calendar and employee_exists go to the
 * database through the shared GLO and EMP, so GLO must already hold the payroll and period when
 * the calendar is asked.
 */
#include "host/checks.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "host/global_options.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/period_words.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace host {

// Empty text is refused too, and so is a sign or a blank; the callers lean on this before
// std::stoi, which throws when it finds no number.
bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Normalizes `o` in place as it goes, so the caller must read the options again afterwards. It
// stops at the first bad option, and a refusal may leave the month already padded.
bool check_period_options(GlobalOptions& o, std::string& why) {
    if (!all_digits(o.year) || o.year.size() != 4 || o.year == "0000") {
        why = "--anio debe ser un año de cuatro cifras: \"" + o.year + "\"";
        return false;
    }
    // A calendar year the law and the calendars can have.
    if (std::stoi(o.year) < kFirstYear || std::stoi(o.year) > kLastYear) {
        why = "--anio debe ser un año de " + std::to_string(kFirstYear) + " a " +
              std::to_string(kLastYear) + ": \"" + o.year + "\"";
        return false;
    }
    // The order matters: digits and length are tested first, so std::stoi sees one or two digits
    // and can neither throw nor overflow.
    if (!all_digits(o.month) || o.month.size() > 2 || std::stoi(o.month) < 1 ||
        std::stoi(o.month) > 12) {
        why = "--mes debe ser un mes de 01 a 12: \"" + o.month + "\"";
        return false;
    }
    // "3" becomes "03", the two-digit form of the month.
    if (o.month.size() == 1) o.month = "0" + o.month;
    if (!all_digits(o.period) || o.period.size() > 2) {
        why = "--periodo debe ser el número de un periodo del mes (1 o 2 en las quincenas): \"" +
              o.period + "\"";
        return false;
    }
    // The calendar keeps the period without a leading zero: "01" is the first.
    if (o.period.size() == 2 && o.period[0] == '0' && o.period != "00") o.period.erase(0, 1);
    // The pairs hold pointers to the options themselves, with the name to show in the message.
    for (const auto& [name, value] :
         {std::pair<const char*, std::string*>{"--tipo-nomina", &o.payroll_type},
          {"--clase-nomina", &o.payroll_class}}) {
        if (rt::trim(*value).empty() || rt::char_count(*value) > 4) {
            why = std::string(name) + " debe tener de 1 a 4 caracteres: \"" + *value + "\"";
            return false;
        }
    }
    return true;
}

std::string payroll_period_missing(const std::string& type, const std::string& payroll_class,
                                   const std::string& year, const std::string& month,
                                   const std::string& period) {
    return "el periodo «" + rt::period_words(year, month, rt::trim(period)) + "» de la nómina " +
           rt::trim(type) + "/" + rt::trim(payroll_class) + " no está en el calendario de nómina";
}

std::string not_a_branch(const std::string& typed) {
    return "--sucursal " + typed + ": no es una sucursal de la empresa";
}

// The question is put for the period in GLO, and the message is built from the same fields.
bool period_in_calendar(std::string& why) {
    if (fetch_current_period()) return true;
    why = payroll_period_missing(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(), GLO.ANO.clip(),
                                 GLO.MES.clip(), GLO.PRD.clip());
    // A year with no period of that payroll was never opened: say how to open it.
    rt::Connection& c = rt::thread_connection();
    // Counts by year and payroll only, without month or period: zero rows means the whole year is
    // absent, not just this period. If the statement cannot be prepared, the shorter message
    // stands.
    if (rt::PreparedStatement* ps = c.acquire(
            "SELECT COUNT(*) FROM CPR WHERE ANO = " + rt::sql_text_literal(GLO.ANO.clip()) +
            " AND TIPO_NOM = " + rt::sql_text_literal(GLO.TIPO_NOM.clip()) +
            " AND CLASE_NOM = " + rt::sql_text_literal(GLO.CLASE_NOM.clip()))) {
        // The count is read before the statement is released. A failed step leaves `none` false,
        // so a read error is not told as an unopened year.
        const bool none = ps->st.step() == rt::kStepRow && ps->st.column_int(0) == 0;
        c.release(ps);
        if (none) {
            why += ": el año " + GLO.ANO.clip() +
                   " no está abierto; ábralo con nomina open-year --anio " + GLO.ANO.clip() +
                   " --salario-minimo PESOS --auxilio-transporte PESOS --uvt PESOS";
        }
    }
    rt::clear_error();
    return false;
}

bool employee_exists(const std::string& code, std::string& why) {
    if (rt::trim(code).empty()) {
        why = "falta el código del empleado";
        return false;
    }
    // A longer code would be cut to another employee's.
    if (rt::char_count(rt::clip(code)) > EMP.EMPLEADO.width) {
        why = "el código de empleado " + code + " tiene más de " +
              std::to_string(EMP.EMPLEADO.width) + " caracteres";
        return false;
    }
    // The lookup goes through EMP's shared buffer: what it held before is lost to the caller, even
    // when the employee is not found.
    rt::OpenedHere emp(EMP);
    EMP.clear();
    EMP.EMPLEADO = code;
    if (EMP.get(EMP.EMPLLAVE)) return true;
    // A failed read is told apart from a missing record, so a database error is not reported as an
    // unknown employee.
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kRecordNotFound) {
        why = "no se pudo leer el empleado " + code + ": " + rt::driver_message();
    } else {
        why = "no existe el empleado " + code;
    }
    return false;
}

// An empty date means refusal, and only then is `why` written.
rt::Date iso_date(const std::string& text, std::string& why) {
    // AAAA-MM-DD or DD/MM/AAAA, the day and the month with or without their leading zero.
    const std::string t = rt::trim(text);
    const bool iso = t.find('-') != std::string::npos;
    const char sep = iso ? '-' : '/';
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty pieces are kept: "2024--05" gives "2024", "" and "05", and the empty month fails the
    // digit test below. A trailing separator adds a fourth piece, which is refused by the count.
    while (true) {
        const std::size_t end = t.find(sep, start);
        parts.push_back(
            t.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    auto digits = [](const std::string& s, std::size_t low, std::size_t high) {
        return s.size() >= low && s.size() <= high && all_digits(s);
    };
    rt::Date d;
    if (parts.size() == 3) {
        const std::string& y = iso ? parts[0] : parts[2];
        const std::string& m = parts[1];
        const std::string& day = iso ? parts[2] : parts[0];
        if (digits(y, 4, 4) && digits(m, 1, 2) && digits(day, 1, 2)) {
            // Pads to the fixed eight digits: "5/3/2024" is written "20240305", which the round
            // trip below can compare exactly.
            auto two = [](const std::string& s) { return s.size() == 1 ? "0" + s : s; };
            const std::string written = y + two(m) + two(day);
            d = rt::parse_date(written, "@D12");
            // A day the month lacks (30 February) is no date, not the next month's.
            if (d && rt::format_date(d, "@D12") != written) d = rt::Date();
        }
    }
    if (!d) why = "la fecha " + text + " no es válida (AAAA-MM-DD o DD/MM/AAAA)";
    return d;
}

bool not_blank(const std::string& option, const std::string& value, std::string& why) {
    if (!rt::trim(value).empty()) return true;
    why = option + " no puede ir en blanco";
    return false;
}

}  // namespace host
