// Absences and incapacities of the employee: the caches of one employee's rows, the
// absence hours and days in a range, the incapacity and vacation days in a range, and the
// absences of a grouping.
//
// An absence (APE) has no end date: it covers whole days from its first day, one per
// hours-per-day of its hours, the last day possibly partial. A blank day-type argument
// counts every day; otherwise a day counts only when O_TOMTIP gives that type.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/dates.h"

// ---- Caches --------------------------------------------------------------------------------

// Empties MEM.QLAPE and fills it with the employee's absences that overlap [from, to],
// or with one marker entry of employee "NOEXISTE" when there is none.
void O_CARGARAPE(rt::Date from, rt::Date to, std::string_view employee, std::uint8_t debug);
// The same for the employee's incapacities in MEM.QLINE.
void O_CARGARINE(rt::Date from, rt::Date to, std::string_view employee, std::uint8_t debug);

// ---- Absence hours ------------------------------------------------------------------------

// The employee's absence hours from `from` to `to`, on days of the day type, of absence
// types with the payment form and hour type ("HCP": types whose concept has
// "HCP:RestaRecargos" at "S"); blank arguments mean any.
double O_RSTAUS(std::string_view employee, rt::Date from, rt::Date to, std::string_view day_type,
                std::string_view payment_form, std::string_view hour_type);
// The payroll run's form, called for one day at a time: the absence's own hours per day,
// the employee's vacation ("Revisa_VAC") and the hours already paid ("ApeRevAcum"). The
// payment form and hour type are numbers (0: any); the last argument is not used.
double LQRSTAUS(std::string_view employee, rt::Date from, rt::Date to, std::string_view day_type,
                std::int32_t payment_form, std::int32_t hour_type, double unused = 0);
// LQRSTAUS(employee, d, d, day_type, payment_form, hour_type) for each day d from `from`
// through `to` in turn, each result given to `each` before the next day is counted. The
// employee's absences are walked once for the range: `each` must not change what the days
// count (the absences, the concept's switches, the vacation state, the hours per day).
void LQRSTAUS_EACH_DAY(std::string_view employee, rt::Date from, rt::Date to,
                       std::string_view day_type, std::int32_t payment_form, std::int32_t hour_type,
                       const std::function<void(rt::Date, double)>& each);
// "S" when, on the one day asked, the employee's absences reach a full day of an absence
// type that cancels the paid Sunday rest; "N" otherwise (always for a longer range).
std::string O_SINDOM(std::string_view employee, rt::Date from, rt::Date to,
                     std::string_view day_type, std::string_view payment_form,
                     std::string_view hour_type);
// The days of the current period on which the absence hours of the employee in EMP's
// buffer reach the hours of a working day.
std::uint8_t O_BSCAUS();

// ---- Incapacity and vacation days ---------------------------------------------------------

// The employee's incapacity days from `from` to `to` on days of the day type; a day of a
// parental-flexible type counts one half; under the commercial calendar, the February
// completion to 30 days ("Ine:RestaDiasFeb", "Ine:SoloDiasFeb").
double O_RSTINC(std::string_view employee, rt::Date from, rt::Date to, std::string_view day_type);
// The half days worked on the employee's parental flexible leaves from `from` to `to`: one
// half for each calendar day of such a leave in the range.
double O_RSTINC_PARENTAL(std::string_view employee, rt::Date from, rt::Date to);
// The vacation days from `from` to `to` on days of the day type, from the vacation state
// left in GLO (the employee argument is not used).
std::uint8_t O_RSTVAC(std::string_view employee, rt::Date from, rt::Date to,
                      std::string_view day_type);

// ---- Absences valued at the contribution base --------------------------------------------

// The value of the employee's absence hours ("TipoCalcIBC" blank), incapacity hours ("Ine")
// or both ("All") that fall from `from` to `to`, each at the hourly contribution base
// declared for the calendar month before it began, for the employee's affiliation to the
// service (blank: "SERVICIOIBC"). A base not found is traced and values nothing, or the
// hourly salary GLO.W_SALH_ACT with "ValoriceIbcZero". Sets EMP.EMPLEADO to `employee`.
double O_AUSENIBC(std::string_view employee, rt::Date from, rt::Date to, std::string_view service);

// ---- Absences against the period movement ------------------------------------------------

// The absence days of the employee in EMP's buffer from `from` to `to` to take off a base:
// of the absence types that subtract time (all types with "RestaTodasAus"), each absence
// giving the hours "RestaNoAcum" chooses (its accumulated part, all its hours, the pending
// part, or the hours the payroll movement recorded for it), at its hours per day and, with
// a positive factor switch, the working-time factor. An absence that began before `from`
// counts from `from` on. Leaves TNM.HRS_DIA at the employee's hours per day (8 when none).
double O_AUSECTR(rt::Date from, rt::Date to, double factor_switch);
// The same with a day count of its own over the part of each absence inside the range
// (commercial days under the calendar "C", with the 31st when "APE:Paga31"), the days
// rounded to hundredths; with a grouping only the absence types of its concepts, a member
// of sign "-" subtracting.
double O_AUSECTRAGR(rt::Date from, rt::Date to, double factor_switch,
                    std::string_view grouping = {});

// ---- Absences against accumulated values ---------------------------------------------------

// The absence days of the employee in EMP's buffer from `from` (not before his seniority
// date) to `to`: kind "M" from the period movement (O_AUSECTR, or O_AUSECTRAGR with the
// grouping); any other kind, with a grouping and both dates, from the accumulated values
// (O_REVAPEACU) divided by the salary's benefit factor GLO.HSLFCT when positive; else 0.
double O_REVAPE(std::string_view kind, rt::Date from, rt::Date to, std::string_view grouping,
                std::uint8_t debug);
// The grouping's accumulated values of the employee in the payroll periods of the type and
// class that share a day with [from, to]: each row's hours as whole days at its hours per
// day (fractions kept with "PagaAusFrac"), signed and weighted by the member's percentage;
// with "Rapeacu:ConPrenomina" the grouping's days in the current period's movement, and
// with "RestaNoAcum" "P" the absences still pending. The days when `result_kind` is not 0,
// the values otherwise; `quiet` 1 silences the line about missing periods. May empty
// GLO.QACU for the whole process when it begins after the range's first month.
double O_REVAPEACU(std::string_view grouping, std::string_view employee,
                   std::string_view payroll_type, std::string_view payroll_class, rt::Date from,
                   rt::Date to, std::uint8_t result_kind, std::uint8_t quiet = 0);

// ---- Absences by grouping ------------------------------------------------------------------

// The days of the current period of the day type on which the employee is absent with an
// absence type (of a concept of the grouping, blank: any) that counts for the rest day.
std::int32_t O_AUSEDIA(std::string_view grouping, std::string_view day_type);
// How far the employee is absent from `from` to `to` (below 1: the period's own dates):
// one per absence that reaches its type's minimum hours, or the absence hours of the range
// when "DescHoras" is "S"; only absence types of concepts of the grouping when it is given.
double O_AUSEBAS(std::string_view grouping, rt::Date from, rt::Date to);
