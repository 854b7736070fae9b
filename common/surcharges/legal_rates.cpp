// The dated surcharges of the law: the row of a key in force on a day, and an hour's factor
// as the sum of the keys it carries.
#include <string>
#include <vector>

#include "common/surcharges.h"
#include "data/tables/rlg.h"
#include "data/tables/tnm.h"
#include "runtime/errors.h"
#include "runtime/kept_run.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace surcharges {

namespace {

// The answers of this thread's reads during the run alive now, on the database they came
// from (RLG keeps its reads during a run, and no run writes it): a key asked again on the same
// day is answered without building its statement. Each key as the caller spelt it; a few
// dozen at most.
struct KeptAnswer {
    std::string key;
    rt::Date day{};
    bool found = false;
    double value = 0;
};
thread_local rt::KeptForRun<std::vector<KeptAnswer>> t_kept;

bool read_in_force(std::string_view key, rt::Date day, double& value, bool& read) {
    value = 0;
    read = false;
    rt::OpenedHere rlg(RLG);
    const std::string sql =
        "SELECT * FROM RLG WHERE CLAVE = " + rt::sql_text_literal(rt::upper(rt::clip(key))) +
        " AND F_DESDE <= " + rt::sql_text_literal(rt::sql_date_text(day)) +
        " ORDER BY F_DESDE DESC";
    if (!RLG.send_sql(sql)) return false;
    read = true;
    const bool found = RLG.next();
    if (found) value = RLG.VALOR;
    rt::clear_error();
    return found;
}

}  // namespace

bool value_in_force(std::string_view key, rt::Date day, double& value) {
    value = 0;
    if (!day) return false;
    std::vector<KeptAnswer>* kept = t_kept.of_run();
    if (kept) {
        for (const KeptAnswer& a : *kept) {
            if (a.day == day && a.key == key) {
                value = a.value;
                rt::clear_error();
                return a.found;
            }
        }
    }
    bool read = false;
    const bool found = read_in_force(key, day, value, read);
    // A read that failed is asked again next time.
    if (kept && read) kept->push_back({std::string(key), day, found, value});
    return found;
}

bool hour_factor(std::string_view keys, bool hour_paid, rt::Date day, double& factor,
                 std::string& missing) {
    factor = hour_paid ? 1 : 0;
    missing.clear();
    std::string_view rest = keys;
    while (!rest.empty()) {
        const std::size_t plus = rest.find('+');
        const std::string key = rt::trim(rest.substr(0, plus));
        rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
        if (key.empty()) continue;
        double percent = 0;
        if (!value_in_force(key, day, percent)) {
            missing = key;
            return false;
        }
        factor += percent / 100;
    }
    return true;
}

bool month_hours_in_force(rt::Date day, double& hours) {
    if (!value_in_force("HORAS_MES", day, hours) || hours <= 0) return false;
    double most = 0;
    if (law_month_hours(day, most) && hours > most) hours = most;
    return true;
}

namespace {
thread_local rt::Date working_day{};
}  // namespace

void put_working_time(rt::Date day) {
    working_day = day;
    double hours = 0;
    if (TNM.HORS_POR_MES <= 0 || !month_hours_in_force(day, hours)) return;
    // Applied twice it changes nothing: the second time the month already has those hours.
    TNM.HRS_DIA = TNM.HRS_DIA * hours / TNM.HORS_POR_MES;
    TNM.HORS_POR_MES = hours;
}

void put_working_time_again() {
    if (working_day) put_working_time(working_day);
}

double hour_scale_on(rt::Date day) {
    double period = 0, own = 0;
    if (!working_day || !day || day == working_day) return 1;
    if (!month_hours_in_force(working_day, period) || !month_hours_in_force(day, own)) return 1;
    return period / own;
}

bool night_start_in_force(rt::Date day, double& hour) {
    return value_in_force("INI_NOCHE", day, hour);
}

}  // namespace surcharges
