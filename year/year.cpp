/*
 * Opens a payroll year: it works out the Colombian holidays and writes the year's payroll periods,
 * rest days, self-assessment months, legal values, settings and accounting months. open_year runs
 * the whole in one transaction, first refusing a year that already has payroll, self-assessment or
 * rest-day rows, then calling the writers in turn. Payroll periods and yearly settings start from
 * the latest earlier year when there is one. The writers add to the counters they are given
 * without resetting them and start no transaction themselves. They share the tables' global
 * records, so each fills its record from empty and clears the error that an expected miss leaves.
 */
#include "year/year.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "data/history_period.h"
#include "data/tables/cat.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/dnh.h"
#include "data/tables/esso.h"
#include "data/tables/nom.h"
#include "data/tables/pce.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace year {

namespace {

// The Monday on or after a day (Ley 51 de 1983).
rt::Date on_monday(rt::Date d) {
    while (rt::weekday_of(d) != 1) d = d + 1;
    // A Monday comes back unchanged; a Sunday (weekday 0) moves one day and a Tuesday six.
    return d;
}

// make_date takes month, day, year, and the arguments here keep that order without the day.
rt::Date last_of_month(long month, long year) {
    return rt::make_date(month, rt::days_in_month(month, year), year);
}

// A peso amount as the office writes it, "$ 1.750.905" (cents after a comma when any).
std::string pesos(double v) {
    // Rounded to whole cents first, so the pesos and the cents come from the same integer:
    // 1750905.5 becomes 175090550, which gives 1750905 and 50.
    const long long cents = static_cast<long long>(rt::round_to(v * 100, 1));
    std::string whole = std::to_string((cents < 0 ? -cents : cents) / 100);
    // Points go in from the right: "1750905" gets one at 4 and then one at 1, giving "1.750.905".
    // Stopping at 0 keeps "750" from starting with a point.
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(at, ".");
    std::string out = std::string(cents < 0 ? "-" : "") + "$ " + whole;
    if (cents % 100 != 0) {
        // The sign is already written, so the cents are taken from the absolute amount; 5 cents
        // are written ",05".
        const long long c = (cents < 0 ? -cents : cents) % 100;
        out += (c < 10 ? ",0" : ",") + std::to_string(c);
    }
    return out;
}

// Months are stored as text, and the leading zero makes ORDER BY MES follow the calendar: "02"
// comes before "10".
std::string two_digits(long n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// Indexed by month - 1, so the month must be 1 to 12.
const char* const kMonths[] = {"Enero",      "Febrero", "Marzo",     "Abril",
                               "Mayo",       "Junio",   "Julio",     "Agosto",
                               "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// The same day of the month in another year; a month's last day stays its last day.
rt::Date same_day(rt::Date d, long years_later) {
    // An empty date stays empty, so optional dates can be passed without a check.
    if (!d) return d;
    const long y = rt::year_of(d) + years_later, m = rt::month_of(d), day = rt::day_of(d);
    // The last day is judged in the source year: 28 February 2023 becomes 29 February 2024, and 29
    // February 2024 becomes 28 February 2025. A period that ends with the month therefore still
    // does.
    if (day == rt::days_in_month(m, rt::year_of(d)) || day > rt::days_in_month(m, y)) {
        return last_of_month(m, y);
    }
    return rt::make_date(m, day, y);
}

// The search goes on after the inserted text, so a replacement is not searched again. `from` must
// not be empty, or the loop would find a match at each step without end.
std::string replace_year(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// Gives -1 when the statement cannot be prepared or gives no row, so that a failure can be told
// from a count of zero.
long count_of(const std::string& sql) {
    rt::Connection& c = rt::thread_connection();
    rt::PreparedStatement* ps = c.acquire(sql);
    if (!ps) return -1;
    const int rc = ps->st.step();
    const long n = rc == rt::kStepRow ? static_cast<long>(ps->st.column_int(0)) : -1;
    c.release(ps);
    return n;
}

// The working days of a month after its first, skipping weekends and the calendar's
// holidays of that class.
rt::Date working_day(long month, long year, long nth) {
    // `nth` must be 1 or more, since the loop ends only on reaching it, and the first of the month
    // counts if it is a working day. In January 2025 the 1st and Monday the 6th are holidays and
    // the 4th and 5th a weekend, so the second working day is the 3rd and the sixth the 10th.
    const std::vector<Holiday> rest = holidays(year);
    rt::Date d = rt::make_date(month, 1, year);
    long n = 0;
    for (;; d = d + 1) {
        const long w = rt::weekday_of(d);
        bool holiday = w == 0 || w == 6;
        for (const Holiday& h : rest) holiday = holiday || h.date == d;
        // The count goes up on working days alone, because && skips ++n on a holiday.
        if (!holiday && ++n == nth) return d;
    }
}

}  // namespace

rt::Date easter_sunday(long year) {
    // The anonymous Gregorian computus.
    const long a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const long f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const long i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const long m = (a + 11 * h + 22 * l) / 451;
    // For 2024, h is 4, l is 5 and m is 0, so the sum is 123: 123 / 31 gives month 3 and 123 % 31
    // + 1 gives day 31, the 31st of March.
    const long month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return rt::make_date(month, day, year);
}

// Gives the holidays in date order, which write_holidays relies on. Two of them can share a date,
// and both are then in the list.
std::vector<Holiday> holidays(long year) {
    using rt::make_date;
    // The feasts that follow Easter are counted from that Sunday: 39 and 60 days later are
    // Thursdays and 68 a Friday, which on_monday moves to 43, 64 and 71 days. Easter 2024, 31
    // March, puts the Ascension on 13 May. Holy Thursday and Good Friday are not moved.
    const rt::Date easter = easter_sunday(year);
    std::vector<Holiday> out = {
        {make_date(1, 1, year), "Año Nuevo"},
        {on_monday(make_date(1, 6, year)), "Reyes Magos"},
        {on_monday(make_date(3, 19, year)), "San José"},
        {easter - 3, "Jueves Santo"},
        {easter - 2, "Viernes Santo"},
        {make_date(5, 1, year), "Día del Trabajo"},
        {on_monday(easter + 39), "Ascensión del Señor"},
        {on_monday(easter + 60), "Corpus Christi"},
        {on_monday(easter + 68), "Sagrado Corazón"},
        {on_monday(make_date(6, 29, year)), "San Pedro y San Pablo"},
        {make_date(7, 20, year), "Día de la Independencia"},
        {make_date(8, 7, year), "Batalla de Boyacá"},
        {on_monday(make_date(8, 15, year)), "Asunción de la Virgen"},
        {on_monday(make_date(10, 12, year)), "Día de la Raza"},
        {on_monday(make_date(11, 1, year)), "Todos los Santos"},
        {on_monday(make_date(11, 11, year)), "Independencia de Cartagena"},
        {make_date(12, 8, year), "Inmaculada Concepción"},
        {make_date(12, 25, year), "Navidad"},
    };
    std::stable_sort(out.begin(), out.end(),
                     [](const Holiday& a, const Holiday& b) { return a.date < b.date; });
    return out;
}

// Repeats the periods of the latest earlier year, or makes fortnights or months when there is
// none. `why` is set only when the type's days fit neither; on a storage failure it is left as it
// was. `written` also counts rows added before a failure.
bool write_payroll_calendar(long year, std::string_view payroll_type,
                            std::string_view payroll_class, long& written, std::string& why) {
    rt::OpenedHere cpr(CPR);
    const std::string type = rt::clip(payroll_type), cls = rt::clip(payroll_class);
    // The periods of the latest earlier year, in their order.
    std::vector<rt::RecordSnapshot> model;
    long model_year = 0;
    if (!CPR.send_sql("SELECT * FROM CPR WHERE TIPO_NOM = " + rt::sql_text_literal(type) +
                      " AND CLASE_NOM = " + rt::sql_text_literal(cls) + " AND ANO < " +
                      rt::sql_text_literal(std::to_string(year)) + " AND DESCRIPCION <> " +
                      rt::sql_text_literal(kHistoryPeriod) + " ORDER BY ANO DESC, MES, PERIODO")) {
        return false;
    }
    while (CPR.next()) {
        const long y = static_cast<long>(rt::to_number(CPR.ANO.str()));
        // The newest year comes first, so the first row settles the model year and the first row
        // of an older one ends the reading.
        if (model_year == 0) model_year = y;
        if (y != model_year) break;
        // Kept as snapshots because the same global record is used below to write the new rows.
        model.push_back(CPR.snapshot());
    }
    rt::clear_error();
    if (!model.empty()) {
        // The gap can be more than one year: with 2022 as the latest, opening 2025 moves the dates
        // by three.
        const long later = year - model_year;
        const std::string from = std::to_string(model_year), to = std::to_string(year);
        for (const rt::RecordSnapshot& s : model) {
            CPR.clear();
            CPR.restore(s);
            // Zeroed so that the new row does not carry its model's number.
            CPR.CNSCPR = 0;
            CPR.ANO = to;
            CPR.F_INI = same_day(CPR.F_INI, later);
            CPR.F_FIN = same_day(CPR.F_FIN, later);
            CPR.FCH_INI_TUR = same_day(CPR.FCH_INI_TUR, later);
            CPR.FCH_FIN_TUR = same_day(CPR.FCH_FIN_TUR, later);
            // What the model gathered while its year ran is emptied here. An empty ESTADO is also
            // what close_periods_before takes as an open period.
            CPR.FECHATASA = rt::no_date;
            CPR.F_CIERRE = rt::DateTime{};
            CPR.ESTADO = "";
            CPR.ESTADO_TUR = "";
            // The texts follow the year too: a description with "2024" in it reads "2025" in the
            // new calendar.
            CPR.DESCRIPCION = replace_year(CPR.DESCRIPCION.str(), from, to);
            CPR.MENSAJE = replace_year(CPR.MENSAJE.str(), from, to);
            if (!CPR.ANO_UNIF.blank()) CPR.ANO_UNIF = to;
            if (!CPR.add()) return false;
            ++written;
        }
        return true;
    }
    // No earlier year: the periods the type's days make.
    rt::OpenedHere tnm(TNM);
    TNM.clear();
    TNM.TIPO_NOM = type;
    // A type that is not found counts as 0 days and so ends in the refusal below.
    const double days = TNM.get(TNM.TNMLLAVE) ? TNM.DIAS_P : 0;
    rt::clear_error();
    // 15 days give two periods a month and 28 to 31 give one; a weekly type, with 7, gives 0 and
    // is refused.
    const long per_month = days == 15 ? 2 : days >= 28 && days <= 31 ? 1 : 0;
    if (per_month == 0) {
        why = "la nómina " + type + "/" + cls +
              " no tiene calendario de un año anterior y su "
              "tipo tiene periodos de " +
              rt::num_text(days) +
              " días: open-year hace quincenas (15 días) y meses (30 días); escriba su "
              "calendario de un año y open-year repetirá sus periodos";
        return false;
    }
    for (long month = 1; month <= 12; ++month) {
        for (long period = 1; period <= per_month; ++period) {
            CPR.clear();
            CPR.TIPO_NOM = type;
            CPR.CLASE_NOM = cls;
            CPR.ANO = std::to_string(year);
            CPR.MES = two_digits(month);
            CPR.PERIODO = std::to_string(period);
            CPR.F_INI = rt::make_date(month, period == 1 ? 1 : 16, year);
            // Only the first of two fortnights ends on the 15th. In February 2025 the fortnights
            // are 1 to 15 and 16 to 28, and a monthly period is 1 to 28.
            CPR.F_FIN = period == 1 && per_month == 2 ? rt::make_date(month, 15, year)
                                                      : last_of_month(month, year);
            CPR.MES_CONTABLE = two_digits(month);
            // Condition 1: the month's last period; condition 4: its first; condition 6: the
            // period that ends a semester (June's and December's last), the service bonus's.
            CPR.CON_PER_01 = period == per_month ? "S" : "";
            CPR.CON_PER_04 = period == 1 ? "S" : "";
            CPR.CON_PER_06 = period == per_month && (month == 6 || month == 12) ? "S" : "";
            if (!CPR.add()) return false;
            ++written;
        }
    }
    return true;
}

namespace {

// A day of the calendar class added; an existing one is changed only to `over` it.
bool put_rest_day(std::string_view calendar_class, rt::Date day, const char* kind,
                  const char* holiday, bool over, long& written) {
    // Finds the day by class and date, then leaves, changes or adds it. `written` goes up only for
    // an added day, not for one changed.
    rt::OpenedHere dnh(DNH);
    DNH.clear();
    DNH.CLASE = rt::clip(calendar_class);
    DNH.F_NOHABIL = day;
    if (DNH.get(DNH.DNHLLAVE)) {
        // Without `over` the existing day stays as the office has it; with it, a day already of
        // that kind is not written again.
        if (!over || (DNH.CLASE_DIA.str() == kind && DNH.IND_FEST.str() == holiday)) return true;
        DNH.CLASE_DIA = kind;
        DNH.IND_FEST = holiday;
        return DNH.put();
    }
    // Not found is the expected miss that leads to adding the day; another error is a storage
    // failure and is left set for the caller.
    if (rt::error_code() != rt::kRecordNotFound) return false;
    rt::clear_error();
    DNH.clear();
    DNH.CLASE = rt::clip(calendar_class);
    DNH.F_NOHABIL = day;
    DNH.CLASE_DIA = kind;
    DNH.IND_FEST = holiday;
    if (!DNH.add()) return false;
    ++written;
    return true;
}

}  // namespace

bool write_holidays(long year, std::string_view calendar_class, long& written) {
    rt::Date last = rt::no_date;
    for (const Holiday& h : holidays(year)) {
        if (h.date == last) continue;  // two holidays of one day
        // Remembering one date is enough because the list is sorted. In 2025 the Sagrado Corazón
        // and San Pedro y San Pablo both fall on 30 June, and one row is written.
        last = h.date;
        if (!put_rest_day(calendar_class, h.date, "F", "S", false, written)) return false;
    }
    return true;
}

bool write_sundays(long year, std::string_view calendar_class, long& written) {
    for (rt::Date d = rt::make_date(1, 1, year); d <= rt::make_date(12, 31, year); d = d + 1) {
        if (rt::weekday_of(d) != 0) continue;
        // A holiday on a Sunday is rested as the Sunday.
        if (!put_rest_day(calendar_class, d, "D", "N", true, written)) return false;
    }
    return true;
}

// Sunday 20 July 2025 is added first as a holiday ("F", "S") and then changed to a Sunday ("D",
// "N"), and it counts once in `written`. Run the other way round, the holidays would leave the
// Sunday as it is, with the same result.
bool write_rest_days(long year, std::string_view calendar_class, long& written) {
    return write_holidays(year, calendar_class, written) &&
           write_sundays(year, calendar_class, written);
}

// Adds the month without looking for an existing one; open_year has already refused a year with
// rows in CAT.
bool write_self_assessment_month(long year, long month, std::string_view form_type, long& written) {
    rt::OpenedHere cat(CAT);
    CAT.clear();
    CAT.ANO = std::to_string(year);
    CAT.MES = two_digits(month);
    CAT.TIPO_PLANILLA = rt::clip(form_type);
    CAT.DESCRIPCION = std::string(kMonths[month - 1]) + " " + std::to_string(year);
    CAT.F_INI = rt::make_date(month, 1, year);
    CAT.F_FIN = last_of_month(month, year);
    // Paid in the following month: the large contributors by its second working day,
    // the others by its sixth.
    const long next = month == 12 ? 1 : month + 1, next_year = month == 12 ? year + 1 : year;
    // December's dates fall in January of the following year, so working_day must get that year to
    // use its holidays.
    CAT.F_LGAP = working_day(next, next_year, 2);
    CAT.F_LPAP = working_day(next, next_year, 6);
    if (!CAT.add()) return false;
    ++written;
    return true;
}

bool write_self_assessment_calendar(long year, std::string_view form_type, long& written) {
    for (long month = 1; month <= 12; ++month) {
        if (!write_self_assessment_month(year, month, form_type, written)) return false;
    }
    return true;
}

// Each value is added if missing, accepted if it is there with the same amount and refused if it
// differs, so repeating the same values changes nothing. The minimum wage is kept in both ESSO and
// VSY, and both are checked.
bool write_legal_values(long year, const LegalValues& values, long& written, std::string& why) {
    const std::string y = std::to_string(year);
    struct Value {
        const char* key;
        double value;
        // True puts the amount in VALOR1, VALOR2 and VALOR3; otherwise the last two are written as
        // 0.
        bool all_three;
        const char* description;
    };
    const Value wanted[] = {
        {"SALARIOS", values.minimum_wage, true, "Salario mínimo mensual legal"},
        {"SUBTRANSP", values.transport_subsidy, false, "Subsidio de transporte"},
        {"UVT", values.tax_value_unit, false, "Unidad de valor tributario"},
    };
    rt::OpenedHere esso(ESSO);
    // The minimum wage is raised each year, never lowered (the mobile minimum pay of art. 53
    // of the Constitution): a lower one is taken only as a correction the office says it is.
    ESSO.clear();
    if (!ESSO.send_sql("SELECT * FROM ESSO WHERE SERVICIO = 'SALARIOS' AND ANO < " +
                       rt::sql_text_literal(y) + " ORDER BY ANO DESC")) {
        return false;
    }
    // The row read is the nearest earlier year's. With no earlier row there is nothing to compare,
    // and an equal wage passes.
    if (ESSO.next() && ESSO.VALOR1 > values.minimum_wage && !values.lower_minimum_wage) {
        why = "el salario mínimo " + pesos(values.minimum_wage) + " es menor que el de " +
              ESSO.ANO.clip() + " (" + pesos(ESSO.VALOR1) +
              "): el salario mínimo no baja de un año a otro; si corrige un valor errado del "
              "año anterior, repita la orden con --corregir-salario-minimo";
        return false;
    }
    rt::clear_error();
    for (const Value& v : wanted) {
        ESSO.clear();
        ESSO.ANO = y;
        ESSO.SERVICIO = v.key;
        if (ESSO.get(ESSO.ESSOLLAVE1)) {
            if (ESSO.VALOR1 != v.value) {
                why = "el año " + y + " ya tiene " + v.key + " " + pesos(ESSO.VALOR1) +
                      " en ESSO (no " + pesos(v.value) +
                      "): open-year no cambia un valor legal ya escrito";
                return false;
            }
            continue;
        }
        if (rt::error_code() != rt::kRecordNotFound) return false;
        ESSO.clear();
        ESSO.ANO = y;
        ESSO.SERVICIO = v.key;
        ESSO.VALOR1 = v.value;
        ESSO.VALOR2 = v.all_three ? v.value : 0;
        ESSO.VALOR3 = v.all_three ? v.value : 0;
        ESSO.DESCRIPCION = v.description;
        if (!ESSO.add()) return false;
        ++written;
    }
    rt::OpenedHere vsy(VSY);
    VSY.clear();
    VSY.ANO = y;
    // An existing row is judged by SAL_MIN_LEGA alone, and its other settings are left as they
    // are.
    if (VSY.get(VSY.VSYLLAVE)) {
        if (VSY.SAL_MIN_LEGA != values.minimum_wage) {
            why = "el año " + y + " ya tiene salario mínimo " + pesos(VSY.SAL_MIN_LEGA) +
                  " en VSY (no " + pesos(values.minimum_wage) +
                  "): open-year no cambia un valor legal ya escrito";
            return false;
        }
        rt::clear_error();
        return true;
    }
    if (rt::error_code() != rt::kRecordNotFound) return false;
    // The latest earlier year's settings, with the new year's minimum wage.
    VSY.clear();
    if (!VSY.send_sql("SELECT * FROM VSY WHERE ANO < " + rt::sql_text_literal(y) +
                      " ORDER BY ANO DESC")) {
        return false;
    }
    // next() leaves the earlier year's row in the record, which then becomes the new row with the
    // changes below. Without an earlier year the settings start empty.
    if (!VSY.next()) VSY.clear();
    rt::clear_error();
    VSY.CNSVSY = 0;
    VSY.ANO = y;
    // The ordinary day type, by which absences and incapacities come off the worked days: an
    // earlier year without it (a database made before it was written) gives the ordinary "H".
    if (VSY.CLASE_DIA.blank()) VSY.CLASE_DIA = "H";
    // The three minimum wages start the year equal, whatever the earlier year had in the other
    // two.
    VSY.SAL_MIN_LEGA = values.minimum_wage;
    VSY.SAL_MIN_EMPR = values.minimum_wage;
    VSY.SAL_MIN_CONV = values.minimum_wage;
    if (!VSY.add()) return false;
    ++written;
    return true;
}

// The named parameters' yearly values go on into the new year as the latest earlier year left
// them (the share of an unpaid leave that pays health, say), where the new year has none.
bool carry_yearly_settings(long year, long& written) {
    // The latest year is looked up for each parameter by itself: opening 2025, one with values in
    // 2022 and 2024 takes the one of 2024, and another last set in 2021 takes that. A second run
    // adds nothing, as NOT EXISTS skips parameters that have the year.
    const std::string y = rt::sql_text_literal(std::to_string(year));
    rt::Connection& c = rt::thread_connection();
    if (!c.exec(
            "INSERT INTO VSVV (CNSVSV, IDVARIABLE, ANO, DATO) SELECT V.CNSVSV, V.IDVARIABLE, " + y +
            ", V.DATO FROM VSVV V WHERE V.ANO = (SELECT MAX(W.ANO) FROM VSVV W WHERE "
            "W.CNSVSV = V.CNSVSV AND W.ANO < " +
            y + ") AND NOT EXISTS (SELECT 1 FROM VSVV X WHERE X.CNSVSV = V.CNSVSV AND X.ANO = " +
            y + ")")) {
        return false;
    }
    written += static_cast<long>(c.changes());
    return true;
}

// Brings the last consolidation up to the 31st of December before the opened year, and gives back
// in `consolidation` the date that then holds. Opening 2025 gives 31 December 2024.
bool write_last_consolidation(long year, rt::Date& consolidation) {
    const rt::Date year_end = rt::make_date(12, 31, year - 1);
    rt::OpenedHere pce(PCE);
    PCE.clear();
    if (!PCE.send_sql("SELECT * FROM PCE")) return false;
    if (!PCE.next()) {
        // An empty table and a failed read both make next() false; the error code tells them
        // apart, and only the empty table gets a first row.
        if (rt::error_code() != rt::kNoRecordAvailable) return false;
        rt::clear_error();
        PCE.clear();
        PCE.DIAS_ANO = 360;
        PCE.F_ULT_CONS = year_end;
        consolidation = year_end;
        return PCE.add();
    }
    rt::clear_error();
    consolidation = PCE.F_ULT_CONS;
    // The date moves forward only: a consolidation on or after that day is kept and handed back.
    if (PCE.F_ULT_CONS >= year_end) return true;
    // The one row in force, by its own values (the table has no key of its own).
    const std::string was =
        PCE.F_ULT_CONS ? rt::sql_text_literal(rt::sql_date_text(PCE.F_ULT_CONS)) : std::string();
    consolidation = year_end;
    return rt::thread_connection().exec(
        "UPDATE PCE SET F_ULT_CONS = " + rt::sql_text_literal(rt::sql_date_text(year_end)) +
        " WHERE " + (was.empty() ? std::string("F_ULT_CONS IS NULL") : "F_ULT_CONS = " + was));
}

// Adds the missing months as open and passes over those already there, so a month closed earlier
// stays closed. That is why open_year need not look for rows in CPC beforehand.
bool write_accounting_calendar(long year, std::string_view company, long& written) {
    rt::OpenedHere cpc(CPC);
    for (long month = 1; month <= 12; ++month) {
        CPC.clear();
        CPC.COMPANIA = rt::clip(company);
        CPC.ANO = std::to_string(year);
        CPC.MES = two_digits(month);
        if (CPC.get(CPC.CPCLLAVE)) continue;
        if (rt::error_code() != rt::kRecordNotFound) return false;
        rt::clear_error();
        CPC.clear();
        CPC.COMPANIA = rt::clip(company);
        CPC.ANO = std::to_string(year);
        CPC.MES = two_digits(month);
        CPC.CERRADO = 0;
        CPC.FECHAINI = rt::make_date(month, 1, year);
        CPC.FECHAFIN = last_of_month(month, year);
        if (!CPC.add()) return false;
        ++written;
    }
    return true;
}

// `found` must come in empty, since anything in it is taken as a sign that the year is open. A
// storage failure returns false without setting `why`, so the caller has to look at the error
// state for the reason.
bool open_year(long year, const LegalValues& values, std::string_view payroll_type,
               std::string_view company, Opened& opened, std::vector<std::string>& found,
               std::string& why) {
    rt::Connection& c = rt::thread_connection();
    rt::Transaction tx(c, rt::Transaction::Begin::Now);
    if (!tx.active()) return false;
    // Two openings at once take turns: the second finds the first one's year.
    if (!c.lock_in_transaction("NOMINA_ABRIR_ANIO")) return false;
    const std::string y = rt::sql_text_literal(std::to_string(year));
    // The company's payroll types and classes (or the one asked for).
    std::vector<std::pair<std::string, std::string>> payrolls;
    {
        // The payrolls are copied into a list first, so NOM is no longer being read when the
        // writing starts.
        rt::OpenedHere nom(NOM);
        std::string sql = "SELECT * FROM NOM";
        if (!rt::clip(payroll_type).empty()) {
            sql += " WHERE TIPO_NOM = " + rt::sql_text_literal(rt::clip(payroll_type));
        }
        if (!NOM.send_sql(sql + " ORDER BY TIPO_NOM, CLASE_NOM")) return false;
        while (NOM.next()) payrolls.emplace_back(NOM.TIPO_NOM.str(), NOM.CLASE_NOM.str());
        rt::clear_error();
    }
    if (payrolls.empty()) {
        why = rt::clip(payroll_type).empty()
                  ? "la compañía no tiene tipos y clases de nómina (NOM): no hay calendario "
                    "que abrir"
                  : "no hay clases de nómina del tipo " + rt::clip(payroll_type) + " (NOM)";
        return false;
    }
    for (const auto& [type, cls] : payrolls) {
        // Counted payroll by payroll so that the message can name each one that already has
        // periods.
        const long n = count_of("SELECT COUNT(*) FROM CPR WHERE ANO = " + y +
                                " AND TIPO_NOM = " + rt::sql_text_literal(type) +
                                " AND CLASE_NOM = " + rt::sql_text_literal(cls));
        if (n < 0) return false;
        if (n > 0) {
            found.push_back("calendario de nómina " + type + "/" + cls +
                            " (CPR): " + std::to_string(n) + (n == 1 ? " periodo" : " periodos"));
        }
    }
    // These counts cover every form type and calendar class: a single rest day of the year in one
    // class is enough to refuse the opening.
    const long months = count_of("SELECT COUNT(*) FROM CAT WHERE ANO = " + y);
    const long days = count_of(
        "SELECT COUNT(*) FROM DNH WHERE F_NOHABIL >= " +
        rt::sql_text_literal(rt::sql_date_text(rt::make_date(1, 1, year))) + " AND F_NOHABIL <= " +
        rt::sql_text_literal(rt::sql_date_text(rt::make_date(12, 31, year))));
    if (months < 0 || days < 0) return false;
    if (months > 0) {
        found.push_back("calendario de autoliquidación (CAT): " + std::to_string(months) +
                        (months == 1 ? " mes" : " meses"));
    }
    if (days > 0) {
        found.push_back("festivos y domingos (DNH): " + std::to_string(days) +
                        (days == 1 ? " día" : " días"));
    }
    // Judged after the three tables have been looked at, so `found` lists everything that is there
    // and not just the first thing met.
    if (!found.empty()) {
        why = "el año " + std::to_string(year) + " ya está abierto";
        return false;
    }
    for (const auto& [type, cls] : payrolls) {
        if (!write_payroll_calendar(year, type, cls, opened.periods, why)) return false;
    }
    // The calendar classes the company has (its payroll's "01" when none yet).
    std::vector<std::string> classes;
    {
        // The classes come from the rest days of any year. They are read to the end and the
        // statement released before put_rest_day adds rows to the same table.
        rt::Connection& conn = rt::thread_connection();
        rt::PreparedStatement* ps = conn.acquire("SELECT DISTINCT CLASE FROM DNH ORDER BY CLASE");
        if (!ps) return false;
        int rc = 0;
        while ((rc = ps->st.step()) == rt::kStepRow) {
            classes.emplace_back(rt::clip(ps->st.column_text(0)));
        }
        conn.release(ps);
        if (rc != rt::kStepDone) return false;
    }
    if (classes.empty()) classes.push_back("01");
    for (const std::string& cls : classes) {
        if (!write_rest_days(year, cls, opened.rest_days)) return false;
    }
    // The integrated form's calendar, and the correction form's where the company has one.
    std::vector<std::string> forms = {"I"};
    if (count_of("SELECT COUNT(*) FROM CAT WHERE TIPO_PLANILLA = 'N'") > 0) forms.push_back("N");
    for (const std::string& form : forms) {
        if (!write_self_assessment_calendar(year, form, opened.months)) return false;
    }
    // Can still refuse after the calendars have been added; returning without the commit is what
    // leaves them out of the database.
    if (!write_legal_values(year, values, opened.legal_values, why)) return false;
    if (!carry_yearly_settings(year, opened.yearly_settings)) return false;
    if (!write_last_consolidation(year, opened.last_consolidation)) return false;
    if (!write_accounting_calendar(year, company, opened.accounting_months)) return false;
    // The counts in `opened` stand for stored rows only if this returns true.
    return tx.commit();
}

}  // namespace year
