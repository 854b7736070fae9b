#include "setup/import/contradictions.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/tables/ape.h"
#include "data/tables/ine.h"
#include "data/tables/nvn.h"
#include "data/tables/vac.h"
#include "runtime/dates.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "setup/import/rows.h"

namespace import {

namespace {

// Days off of an employee: an absence, an incapacity or a vacation, from its first day to its
// last, as the office reads it ("la ausencia AUS-1").
struct DaysOff {
    const char* table = "";
    long id = 0;  // its row's identity (0: a row not written yet)
    rt::Date first = rt::no_date, last = rt::no_date;
    bool part_of_a_day = false;  // an absence of fewer hours than its day
    std::string name;
    double hours = 0, per_day = 0;  // an absence's hours and its day's
};

rt::Date date_of(const std::string& sql_text) {
    return sql_text.empty() ? rt::no_date : rt::date_from_sql_text(sql_text);
}

// An absence runs from its first day a day per day's hours, the last possibly partial; one
// without its day's hours is of one day.
DaysOff absence_days(long id, const std::string& number, rt::Date first, double hours,
                     double per_day) {
    DaysOff d{"APE", id, first, first, false, "la ausencia " + rt::clip(number), hours, per_day};
    if (per_day > 0) {
        long days = static_cast<long>((hours + per_day - 0.001) / per_day);
        if (days < 1) days = 1;
        d.last = first + days - 1;
        d.part_of_a_day = hours < per_day;
    }
    return d;
}

DaysOff incapacity_days(long id, const std::string& number, rt::Date first, rt::Date last) {
    return {"INE", id,
            first, last && last >= first ? last : first,
            false, "la incapacidad " + rt::clip(number)};
}

// A vacation's days off run from the day the employee leaves to the day before he is back
// (as taken, else as programmed); one paid only in money takes none.
DaysOff vacation_days(long id, const std::string& year, const std::string& number, double days_off,
                      rt::Date left_programmed, rt::Date left, rt::Date back,
                      rt::Date back_programmed) {
    DaysOff d{"VAC",       id,    rt::no_date,
              rt::no_date, false, "la vacación " + rt::clip(year) + "-" + rt::clip(number)};
    if (days_off <= 0) return d;
    d.first = left ? left : left_programmed;
    const rt::Date returns = left ? (back ? back : back_programmed) : back_programmed;
    d.last = returns && returns > d.first ? returns - 1 : d.first;
    return d;
}

std::string span_text(const DaysOff& d) {
    return d.first == d.last ? "del " + shown(d.first)
                             : "del " + shown(d.first) + " al " + shown(d.last);
}

// The employee's hire date and last day (no date: none yet); false when he is not read.
bool contract_of(const std::string& employee, rt::Date& hired, rt::Date& last_day, bool& man,
                 bool& found) {
    Rows rows;
    if (!query("SELECT F_INGRESO, F_RETIRO, SEXO FROM EMP WHERE EMPLEADO = " + lit(employee),
               rows)) {
        return false;
    }
    found = !rows.empty();
    if (!found) return true;
    hired = date_of(rows[0][0]);
    last_day = date_of(rows[0][1]);
    man = rt::upper(rows[0][2]) == "M";
    return true;
}

// A day or days of the employee outside his contract: before his hire or after his last day.
bool outside_contract(const RowCheck& row, const std::string& employee, const char* field,
                      rt::Date first, rt::Date last, const std::string& what) {
    rt::Date hired = rt::no_date, last_day = rt::no_date;
    bool man = false, found = false;
    if (!contract_of(employee, hired, last_day, man, found)) return false;
    if (!found || !first) return true;
    if (hired && first < hired) {
        row.fault(field, what + (last < hired ? " es anterior al" : " empieza antes del") +
                             " ingreso de " + employee + " (" + shown(hired) +
                             "): antes del contrato no hay días que pagar ni descontar");
    } else if (last_day && last > last_day) {
        row.fault(field, what + (first > last_day ? " es posterior al" : " pasa del") +
                             " último día de " + employee + " (" + shown(last_day) +
                             "): el contrato terminó; si el retiro cambió, corríjalo antes");
    }
    return true;
}

// The employee's days off the tables hold, but the row itself.
bool days_off_of(const std::string& employee, const char* own_table, long own_id,
                 std::vector<DaysOff>& out) {
    const std::string who = " WHERE EMPLEADO = " + lit(employee);
    Rows rows;
    if (!query("SELECT CNSAPE, N_AUSENCIA, F_INI, HORAS, HRS_DIA FROM APE" + who, rows))
        return false;
    for (const auto& r : rows) {
        out.push_back(absence_days(std::stol(r[0]), r[1], date_of(r[2]), rt::to_number(r[3]),
                                   rt::to_number(r[4])));
    }
    if (!query("SELECT CNSINE, N_INCAPC, F_INI, F_FIN FROM INE" + who, rows)) return false;
    for (const auto& r : rows) {
        out.push_back(incapacity_days(std::stol(r[0]), r[1], date_of(r[2]), date_of(r[3])));
    }
    if (!query(
            "SELECT CNSVAC, ANO, CNS, DIAS_VAC, F_SAL_P, F_SAL_R, F_REG_R, F_REG_P FROM VAC" + who,
            rows)) {
        return false;
    }
    for (const auto& r : rows) {
        out.push_back(vacation_days(std::stol(r[0]), r[1], r[2], rt::to_number(r[3]), date_of(r[4]),
                                    date_of(r[5]), date_of(r[6]), date_of(r[7])));
    }
    std::erase_if(out, [&](const DaysOff& d) {
        return !d.first ||
               (own_id != 0 && d.id == own_id && std::string_view(d.table) == own_table);
    });
    return true;
}

// Days off over others of the same employee: a day is taken off once. Absences of part of a
// day may share it, within its hours.
bool overlapping(const RowCheck& row, const std::string& employee, const char* field,
                 const DaysOff& mine) {
    if (!mine.first) return true;
    std::vector<DaysOff> others;
    if (!days_off_of(employee, mine.table, mine.id, others)) return false;
    double others_hours = 0;  // of the absences of part of the same day
    for (const DaysOff& other : others) {
        if (other.last < mine.first || other.first > mine.last) continue;
        if (mine.part_of_a_day && other.part_of_a_day) {
            others_hours += other.hours;
            continue;
        }
        row.fault(field, mine.name + " (" + span_text(mine) + ") cruza " + other.name + " (" +
                             span_text(other) + ") de " + employee +
                             ": un día no se toma dos veces; corrija las fechas de una de las dos");
        return true;
    }
    if (others_hours > 0 && mine.hours + others_hours > mine.per_day + 0.001) {
        row.fault(field, mine.name + " (" + rt::num_text(mine.hours) + " horas " + span_text(mine) +
                             ") y las otras ausencias de " + employee + " de ese día (" +
                             rt::num_text(others_hours) + " horas) pasan de las " +
                             rt::num_text(mine.per_day) +
                             " horas del día: una hora no se toma dos veces");
    }
    return true;
}

// The days of a leave the law gives from a date on (art. 236 del CST for the weeks of a birth,
// art. 57 for bereavement): the latest entry not after the leave's first day.
struct LeaveLimit {
    char origin;  // 'M' maternity, 'P' paternity, 'L' bereavement (working days)
    rt::Date from;
    long days;
    const char* law;
};

const LeaveLimit* leave_limit(char origin, rt::Date first) {
    static const LeaveLimit limits[] = {
        {'M', rt::make_date(6, 30, 2011), 98, "14 semanas: art. 236 del CST, Ley 1468 de 2011"},
        {'M', rt::make_date(1, 4, 2017), 126, "18 semanas: art. 236 del CST, Ley 1822 de 2017"},
        {'P', rt::make_date(7, 29, 2021), 14,
         "dos semanas para el padre: art. 236 del CST, parágrafo 2, Ley 2114 de 2021"},
        {'L', rt::make_date(1, 5, 2009), 5,
         "cinco días hábiles: art. 57, numeral 10, del CST, Ley 1280 de 2009"},
    };
    const LeaveLimit* found = nullptr;
    for (const LeaveLimit& l : limits) {
        if (l.origin == origin && l.from <= first) found = &l;
    }
    return found;
}

// A maternity or paternity leave no longer than the law gives, the maternity the mother's
// (a father's leave is the paternity); a flexible part-time leave counts each day as half.
bool leave_allowed(const RowCheck& row, const std::string& employee) {
    Rows rows;
    if (!query("SELECT ORIGEN, PARENTAL_FLEX, DESCRIPCION FROM INC WHERE INCAPC = " +
                   lit(INE.INCAPC.str()),
               rows)) {
        return false;
    }
    if (rows.empty()) return true;
    const std::string origin = rt::upper(rows[0][0]);
    if (origin != "M" && origin != "P") return true;
    const bool flexible = rows[0][1] == "1";
    rt::Date hired = rt::no_date, last_day = rt::no_date;
    bool man = false, found = false;
    if (!contract_of(employee, hired, last_day, man, found)) return false;
    char kind = origin[0];
    if (kind == 'M' && man) {
        if (!flexible) {
            row.fault("INCAPC", "la licencia de maternidad (" + INE.INCAPC.clip() +
                                    ") es de la madre y " + employee +
                                    " es hombre (SEXO M): la del padre es la licencia de "
                                    "paternidad (art. 236 del CST)");
            return true;
        }
        kind = 'P';  // a father's flexible leave is his paternity's weeks in half days
    }
    const LeaveLimit* limit = leave_limit(kind, INE.F_INI);
    if (!limit || !INE.F_FIN) return true;
    const long calendar = INE.F_FIN - INE.F_INI + 1;
    const long most = flexible ? 2 * limit->days : limit->days;
    if (calendar <= most) return true;
    std::string why =
        std::string("la licencia ") + (kind == 'M' ? "de maternidad" : "de paternidad") + " " +
        (flexible ? "flexible " : "") + "del " + shown(INE.F_INI) + " al " + shown(INE.F_FIN) +
        " tiene " + std::to_string(calendar) + " días y la ley da " + std::to_string(limit->days) +
        " (" + limit->law +
        (flexible ? "; de tiempo parcial, " + std::to_string(most) + " días de calendario"
                  : std::string()) +
        ")";
    if (kind == 'M') {
        why +=
            "; la ampliación por parto múltiple o prematuro va en otra fila que empieza el "
            "día siguiente a su último";
    }
    row.fault("F_FIN", why);
    return true;
}

// A concept's texts: its kind (1 an earning) and the surcharges of the law it pays.
bool concept_of(const std::string& code, std::string& kind, std::string& name,
                std::string& surcharges) {
    Rows rows;
    if (!query("SELECT TIPO, DESCRIPCION FROM CPT WHERE CONCEPTO = " + lit(code), rows))
        return false;
    kind = rows.empty() ? "" : rows[0][0];
    name = rows.empty() ? "" : rows[0][1];
    if (!query("SELECT DATO FROM CVR WHERE CONCEPTO = " + lit(code) +
                   " AND RELACION = 'NO' AND ARGUMENTO = 'NO' AND VARIABLE_ = 'RecargosLey'",
               rows)) {
        return false;
    }
    surcharges = rows.empty() ? "" : rt::upper(rows[0][0]);
    return true;
}

// A Sunday, or a holiday of the year's calendar of rest days.
bool rest_day(rt::Date day, bool& rest) {
    rest = rt::weekday_of(day) == 0;
    if (rest) return true;
    Rows rows;
    if (!query("SELECT COUNT(*) FROM DNH WHERE F_NOHABIL = " + lit(rt::sql_date_text(day)) +
                   " AND (CLASE_DIA = 'F' OR IND_FEST = 'S')",
               rows)) {
        return false;
    }
    rest = !rows.empty() && rows[0][0] != "0";
    return true;
}

// The ordinary hours of a working day of the payroll type (its day's hours); a Sunday or a
// holiday has none.
bool ordinary_hours_of(const std::string& payroll_type, rt::Date day, double& hours) {
    hours = 0;
    bool rest = false;
    if (!rest_day(day, rest)) return false;
    if (rest) return true;
    Rows rows;
    if (!query("SELECT HRS_DIA FROM TNM WHERE TIPO_NOM = " + lit(payroll_type), rows)) return false;
    if (!rows.empty()) hours = rt::to_number(rows[0][0]);
    return true;
}

// A day has 24 hours: the overtime of one day, the row's with the employee's other overtime
// novelties of the same day, fits in them beside the ordinary hours of a working day. The law
// limits overtime to two hours a day (art. 22 de la Ley 50 de 1990), but what was worked
// beyond is paid: only what cannot have been worked is refused.
bool overtime_fits_the_day(const RowCheck& row, const std::string& employee,
                           const std::string& concept_named) {
    Rows rows;
    if (!query("SELECT SUM(HORAS) FROM NVN WHERE EMPLEADO = " + lit(employee) +
                   " AND F_NOVEDAD = " + lit(rt::sql_date_text(NVN.F_NOVEDAD)) + " AND CNSNVN <> " +
                   std::to_string(NVN.CNSNVN) +
                   " AND CONCEPTO IN (SELECT CONCEPTO FROM CVR WHERE RELACION = 'NO' AND "
                   "ARGUMENTO = 'NO' AND VARIABLE_ = 'RecargosLey' AND DATO LIKE '%HE%')",
               rows)) {
        return false;
    }
    const double others = rows.empty() ? 0 : rt::to_number(rows[0][0]);
    double ordinary = 0;
    if (!ordinary_hours_of(NVN.TIPO_NOM.str(), NVN.F_NOVEDAD, ordinary)) return false;
    if (NVN.HORAS + others + ordinary <= 24 + 0.001) return true;
    std::string why = concept_named + " trae " + rt::num_text(NVN.HORAS) + " horas extras de " +
                      employee + " el " + shown(NVN.F_NOVEDAD) + ", que";
    if (others > 0)
        why += " con las " + rt::num_text(others) +
               " de sus otras novedades de horas extras de "
               "ese día";
    if (ordinary > 0)
        why += std::string(others > 0 ? " y" : "") + " con las " + rt::num_text(ordinary) +
               " horas ordinarias de su jornada";
    row.fault("HORAS", why +
                           " pasan de las 24 horas del día: no pudieron trabajarse (la ley "
                           "permite dos horas extras al día, art. 22 de la Ley 50 de 1990); "
                           "corrija las horas o repártalas en los días en que se trabajaron");
    return true;
}

bool check_novelty_row(const RowCheck& row) {
    const std::string employee = NVN.EMPLEADO.clip();
    const std::string code = NVN.CONCEPTO.clip();
    // Hours, days or a quantity are of the day the novelty is dated: inside the contract. A
    // value alone is dated in its period by custom (its first or last day), and goes in a
    // period the contract reaches.
    if (NVN.HORAS != 0 || NVN.CANTIDAD != 0 || NVN.DIAS != 0) {
        if (!outside_contract(row, employee, "F_NOVEDAD", NVN.F_NOVEDAD, NVN.F_NOVEDAD,
                              "la novedad del " + shown(NVN.F_NOVEDAD))) {
            return false;
        }
    } else {
        Rows rows;
        if (!query("SELECT F_INI, F_FIN FROM CPR WHERE TIPO_NOM = " + lit(NVN.TIPO_NOM.str()) +
                       " AND CLASE_NOM = " + lit(NVN.CLASE_NOM.str()) +
                       " AND ANO = " + lit(NVN.ANO.str()) + " AND MES = " + lit(NVN.MES.str()) +
                       " AND PERIODO = " + lit(NVN.PERIODO.str()),
                   rows)) {
            return false;
        }
        if (!rows.empty()) {
            const rt::Date first = date_of(rows[0][0]), last = date_of(rows[0][1]);
            // The whole period before the hire or after the last day.
            const rt::Date day = NVN.F_NOVEDAD;
            rt::Date hired = rt::no_date, last_day = rt::no_date;
            bool man = false, found = false;
            if (!contract_of(employee, hired, last_day, man, found)) return false;
            const std::string what = "la novedad del " + shown(day) + " es de un periodo (" +
                                     shown(first) + " a " + shown(last) + ")";
            if (found && hired && last < hired) {
                row.fault("F_NOVEDAD", what + " anterior al ingreso de " + employee + " (" +
                                           shown(hired) + "): el contrato no había empezado");
            } else if (found && last_day && first > last_day) {
                row.fault("F_NOVEDAD", what + " posterior al último día de " + employee + " (" +
                                           shown(last_day) +
                                           "): el contrato terminó; lo que se le deba va en su "
                                           "liquidación definitiva");
            }
        }
    }
    std::string kind, name, surcharges;
    if (!concept_of(code, kind, name, surcharges)) return false;
    const std::string concept_named =
        "el concepto " + code + (name.empty() ? "" : " (" + name + ")");
    // An earning is paid, never taken back by a negative figure.
    if (kind == "1") {
        for (const auto& [field, value] :
             {std::pair{"VALOR", NVN.VALOR}, std::pair{"HORAS", NVN.HORAS},
              std::pair{"CANTIDAD", NVN.CANTIDAD}, std::pair{"DIAS", NVN.DIAS}}) {
            if (value >= 0) continue;
            row.fault(field, "'" + rt::num_text(value) + "' es negativo y " + concept_named +
                                 " es un devengo: solo paga; lo que se descuenta va con un "
                                 "concepto de deducción");
        }
    }
    // Work on a Sunday or holiday is on such a day.
    if (surcharges.find("RDF") != std::string::npos && NVN.F_NOVEDAD) {
        bool rest = false;
        if (!rest_day(NVN.F_NOVEDAD, rest)) return false;
        if (!rest) {
            row.fault("F_NOVEDAD", shown(NVN.F_NOVEDAD) +
                                       " no es domingo ni festivo del "
                                       "calendario del año y " +
                                       concept_named +
                                       " paga trabajo en domingo o festivo: ponga el día "
                                       "trabajado o el concepto de las horas de un día hábil");
        }
    }
    if (surcharges.find("HE") != std::string::npos && NVN.HORAS > 0 && NVN.F_NOVEDAD) {
        if (!overtime_fits_the_day(row, employee, concept_named)) return false;
    }
    return true;
}

// A bereavement leave (LU) no longer than the working days the law gives from its date on: an
// absence counts a day per its day's hours (the row's, else its type's, else its payroll's).
bool bereavement_allowed(const RowCheck& row, const std::string& employee) {
    if (rt::upper(APE.AUSENCIA.clip()) != "LU" || APE.HORAS <= 0 || !APE.F_INI) return true;
    const LeaveLimit* limit = leave_limit('L', APE.F_INI);
    if (!limit) return true;
    double per_day = APE.HRS_DIA;
    Rows rows;
    if (per_day <= 0) {
        if (!query("SELECT HOR_DIA FROM APT WHERE AUSENCIA = " + lit(APE.AUSENCIA.str()), rows))
            return false;
        if (!rows.empty()) per_day = rt::to_number(rows[0][0]);
    }
    if (per_day <= 0) {
        if (!query("SELECT TNM.HRS_DIA FROM TNM JOIN EMP ON EMP.TIPO_NOM = TNM.TIPO_NOM WHERE "
                   "EMP.EMPLEADO = " +
                       lit(employee),
                   rows)) {
            return false;
        }
        if (!rows.empty()) per_day = rt::to_number(rows[0][0]);
    }
    if (per_day <= 0) return true;
    const DaysOff taken = absence_days(0, APE.N_AUSENCIA.str(), APE.F_INI, APE.HORAS, per_day);
    const long days = taken.last - taken.first + 1;
    if (days <= limit->days) return true;
    row.fault(
        "HORAS",
        "la licencia por luto " + rt::clip(APE.N_AUSENCIA.str()) + " de " + employee +
            " desde el " + shown(APE.F_INI) + " tiene " + rt::num_text(APE.HORAS) + " horas, " +
            std::to_string(days) + " días de " + rt::num_text(per_day) + " horas, y la ley da " +
            std::to_string(limit->days) + " (" + limit->law +
            "); los días que la empresa dé de más van con otro tipo de ausencia, un permiso o una "
            "licencia no remunerada");
    return true;
}

bool check_days_off(const RowCheck& row, const std::string& employee, const char* field,
                    const DaysOff& mine) {
    if (!mine.first) return true;
    const std::size_t before = row.faults->size();
    if (!outside_contract(row, employee, field, mine.first, mine.last,
                          mine.name + " (" + span_text(mine) + ")")) {
        return false;
    }
    if (row.faults->size() != before) return true;
    return overlapping(row, employee, field, mine);
}

}  // namespace

bool check_contradictions(const Layout& layout, const RowCheck& row) {
    const std::string_view table = layout.table;
    if (table == "NVN") return check_novelty_row(row);
    if (table == "APE") {
        const std::string employee = APE.EMPLEADO.clip();
        return check_days_off(row, employee, "F_INI",
                              absence_days(APE.CNSAPE, APE.N_AUSENCIA.str(), APE.F_INI, APE.HORAS,
                                           APE.HRS_DIA)) &&
               bereavement_allowed(row, employee);
    }
    if (table == "INE") {
        const std::string employee = INE.EMPLEADO.clip();
        if (INE.F_FIN && INE.F_FIN < INE.F_INI) return true;  // refused by its own check
        return check_days_off(
                   row, employee, "F_INI",
                   incapacity_days(INE.CNSINE, INE.N_INCAPC.str(), INE.F_INI, INE.F_FIN)) &&
               leave_allowed(row, employee);
    }
    if (table == "VAC") {
        const std::string employee = VAC.EMPLEADO.clip();
        return check_days_off(
            row, employee, "F_SAL_R",
            vacation_days(VAC.CNSVAC, std::to_string(VAC.ANO), std::to_string(VAC.CNS),
                          VAC.DIAS_VAC, VAC.F_SAL_P, VAC.F_SAL_R, VAC.F_REG_R, VAC.F_REG_P));
    }
    return true;
}

}  // namespace import
