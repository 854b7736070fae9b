// The proportional hours' rest days: the holidays and Sundays of the period (each a day
// type of a concept variable, the vacation days left out) and those before a vacation
// leave, less the absences and incapacities the concept takes out, or the rest days earned by the
// worked hours, less those after a withdrawal; valued at the hourly salary.
#include <cmath>
#include <string>

#include "common/absences.h"
#include "common/basis.h"
#include "common/daytypes.h"
#include "common/trace.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/lq29n.h"
#include "payroll/policies/daycount/vacation_refusal.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace hours_by_day_type {

namespace {

using policy::read_param;

std::string num_lq29n_rest(double v) {
    return rt::num_text(v);
}
template <class T>
std::string up_lq29n_rest(const T& field) {
    return rt::upper(rt::clip(field.str()));
}
template <class T>
bool up_is_lq29n_rest(const T& field, std::string_view value) {
    return rt::upper_equals(rt::clip_view(field.str()), value);
}
std::string employee_lq29n_rest() {
    return EMP.EMPLEADO.str();
}

}  // namespace

void Lq29n::DOMIC() {
    total = DIAS_D = DIAS_F = 0;
    read_param(TBC_.DIASVAC, "DiasVac");
    read_param(TBC_.DIA_F, "Dia_F");
    read_param(TBC_.DIA_D, "Dia_D");
    read_param(TBC_.PAGINCAP, "PagIncap");
    read_param(TBC_.TIPRESTAR, "TipRestar");
    CALCULARFST();
    CALCULARDO();
    REV_RETIRO();
    if (debugging())
        debug(" LQ29N DOMIC total " + num_lq29n_rest(total) + " horas dia " +
              num_lq29n_rest(HRSDIA) + " FctCpt " + num_lq29n_rest(TBC_.FCTCPT) + " FctHora " +
              num_lq29n_rest(TBC_.FCTHORA));
    if (total <= 0) return;
    GLO.W_VLR_LIQ += total * HRSDIA * w_Sal_Hr * TBC_.FCTCPT;
    GLO.W_HRS_LIQ += policy::quotient(total * HRSDIA, TBC_.FCTHORA, "LQ29N DOMIC");
}

void Lq29n::CALCULARFST() {
    count_rest_days(DIAS_F, TBC_.DIA_F, 'F');
}

void Lq29n::CALCULARDO() {
    count_rest_days(DIAS_D, TBC_.DIA_D, 'D');
}

void Lq29n::count_rest_days(double& days, const rt::String<1>& type, char kind) {
    if (type.blank()) return;
    LOCDIA = std::string(1, kind);
    PTIPDIA = type.str();
    days = O_DIA_FD(PTIPDIA.str());
    (kind == 'F' ? FSTPRD : DOMPRD) = days;
    // The rest days between the period end and the vacation leave.
    if (TBC_.DIASVAC.str() == "S" && GLO.W_VAC == 2) {
        days += static_cast<double>(daycount_vacation::days_before_leave(F_FINT, PTIPDIA.str()));
    }
    if (debugging())
        debug(" LQ29N dias tipo " + PTIPDIA.str() + " " + trace_date(GLO.F_INICIAL) + " " +
              trace_date(F_FINT) + " dias " + num_lq29n_rest(days));
    if (days <= 0) return;
    RESTAR(days, kind);
    if (days > 0) total += days;
}

void Lq29n::RESTAR(double& days, char kind) {
    PORRSTBAS(days, kind);
    DIASTP = days;
    PORDIASTRAB(days);
}

void Lq29n::PORRSTBAS(double& days, char kind) {
    if (TBC_.RSTBAS.clip() == "S") return;
    const std::string what = up_lq29n_rest(TBC_.TIPRESTAR);
    if (what == "V") {
        RST_VAC(days);
    } else if (what == "T") {
        AUS(days);
        INC(days, kind);
        RST_VAC(days);
    } else if (what == "A") {
        AUS(days);
    } else if (what == "I") {
        INC(days, kind);
    } else {
        AUS(days);
        INC(days, kind);
    }
}

void Lq29n::AUS(double& days) const {
    const double lost = policy::quotient(
        O_RSTAUS(employee_lq29n_rest(), GLO.F_INICIAL, F_FINT, PTIPDIA.str(), " ", " "), HRSDIA,
        "LQ29N AUS");
    days -= lost;
    if (debugging())
        debug(" LQ29N ausencias tipo " + PTIPDIA.str() + " dias " + num_lq29n_rest(lost));
}

void Lq29n::INC(double& days, char kind) const {
    if (up_is_lq29n_rest(TBC_.PAGINCAP, "S")) return;  // paid incapacities stay in the count
    const double lost = O_RSTINC(employee_lq29n_rest(), GLO.F_INICIAL, F_FINT, PTIPDIA.str());
    days -= lost;
    if (debugging())
        debug(" LQ29N incapacidades tipo " + PTIPDIA.str() + " dias " + num_lq29n_rest(lost));
    if (kind != 'D') return;
    // At most one Sunday lost to a day without its hours.
    for (rt::Date d = GLO.F_INICIAL; d <= F_FINT; ++d) {
        if (O_SINDOM(employee_lq29n_rest(), d, d, VSY.CLASE_DIA.str(), "N", " ") == "S") {
            days -= 1;
            if (debugging()) debug(" LQ29N domingo perdido " + trace_date(d));
            break;
        }
    }
}

void Lq29n::RST_VAC(double& days) const {
    // The count of the day type (O_DIA_FD) already leaves the vacation days out, of every
    // range when there are several: taking them out again would lose a rest day the
    // employee is due.
    if (debugging())
        debug(" LQ29N vacaciones tipo " + PTIPDIA.str() + " ya fuera del conteo, dias " +
              num_lq29n_rest(days));
}

void Lq29n::PORDIASTRAB(double& days) {
    if (!up_is_lq29n_rest(TBC_.CTLDIAS, "T")) return;
    read_param(TBC_.AGRUPCTLDIAS, "AgrupCtlDias");
    if (TBC_.AGRUPCTLDIAS.blank()) return;
    TBC_.DIASCTLHRS = policy::number("DiasCtlHrs");
    if (TBC_.DIASCTLHRS <= 0) return;
    double worked = O_BASELQ(TBC_.AGRUPCTLDIAS.clip(), employee_lq29n_rest(), 1, GLO.WSUMAJU);
    read_param(TBC_.DIAFESCTL, "DiaFesCtl");
    if (!TBC_.DIAFESCTL.blank()) worked += O_DIA_FD(TBC_.DIAFESCTL.str()) * HRSDIA;
    double earned = std::trunc(worked * DIASTP / TBC_.DIASCTLHRS);
    if (earned <= 0) earned = 0;
    if (up_is_lq29n_rest(LOCDIA, "F") || up_is_lq29n_rest(LOCDIA, "D")) days = earned;
    if (debugging())
        debug(" LQ29N horas trabajadas " + num_lq29n_rest(worked) + " dias ganados " +
              num_lq29n_rest(earned));
}

void Lq29n::REV_RETIRO() {
    read_param(TBC_.REV_RETIRO, "Rev_Retiro");
    if (!up_is_lq29n_rest(TBC_.REV_RETIRO, "S") || !up_is_lq29n_rest(EMP.ESTADO, "R") ||
        !EMP.F_RETIRO)
        return;
    TIPOSDEDIAS = TBC_.DIA_F.clip() + TBC_.DIA_D.clip();
    if (rt::clip(TIPOSDEDIAS).empty()) return;
    const long after = POR_TIPODIA();
    total -= static_cast<double>(after);
    if (debugging())
        debug(" LQ29N dias despues del retiro " + num_lq29n_rest(static_cast<double>(after)));
}

long Lq29n::POR_TIPODIA() const {
    long count = 0;
    for (rt::Date d = EMP.F_RETIRO + 1; d <= GLO.F_FINAL; ++d) {
        const std::string type = rt::upper(rt::clip(O_TOMTIP(d)));
        for (const char c : TIPOSDEDIAS) {
            if (c != ' ' && type == rt::upper(std::string(1, c))) ++count;
        }
    }
    return count;
}

}  // namespace hours_by_day_type
