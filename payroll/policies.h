// The computation policies of the payroll library: each computes the current concept of
// the run's concept queue (GLO.TAB_C's buffer) for the employee in EMP's buffer and records
// its own lines. Every policy is a procedure without arguments or result, called once per
// concept entry and employee on the run's thread; what it may count on when called and
// what it does with its result is in payroll/policies/contract.h.
#pragma once

#include <cstdint>
#include <string_view>

// The policy procedure of a five-character policy code (compared upper-cased, in the
// dispatch table's order); null when no built policy answers the code.
using PolicyProcedure = void (*)();
PolicyProcedure find_policy(std::string_view code);

// The basic-salary policy: the period's hours less absences, holidays, Sundays and the
// vacation days, valued at the hourly salary in force (split at a salary change inside the
// period), or the concept's reported novelties; posted without the restriction step.
void LQ001();

// The hour-valued novelty policy: the employee's novelties of the concept, their hours
// valued at the hourly salary in force (before or from a salary change inside the period)
// or one of its averages, times the concept's factor; one line per novelty or per group of
// cost centre, loan and labour, posted through the restriction step.
void LQ002();

// The reported-values policy: the concept's novelties of the period, as reported, one
// payroll line per novelty (or per run of novelties of one loan number, instalment and
// cost centre), each limited by the balance of its loan, aid or savings plan and posted
// through the restriction step; then the novelties paid from an associated concept.
void LQ003();

// The bonus by union relation or by system days for employees without an integral salary:
// days of the daily salary (basic, average or the higher) prorated by the days of service,
// or the payroll class's service-bonus days prorated by a system variable of days; either
// re-settled against what the concept accumulated, an excess deducted under another
// concept. Posted through the restriction step when not 0, or the reported novelties.
void LQ004();

// The benefit share of an integral salary: the benefits factor (the employee's, or the
// system's integral-salary factor) of the base grouping's value, of its hours at the hourly
// salary or at the benefit part of one hour, posted with the basic hours LQ001 left. Only
// for employees of the integral-salary labour relation.
void LQ056();

// The seniority bonus: the bracket of a seniority table that the employee's years of
// service reach (from the seniority date moved by absences, earlier employments and the
// payment mode), paid as a value, days or a percentage of an hourly salary, a period's hours
// or a base, times an interest factor; after the concept's gates, posted through the
// restriction step, or the concept's reported novelties.
void LQ007();

// The fixed monthly value: a benefit of the employee's template or a share of the salary
// in force (the equality factor), prorated by a grouping's hours and by the days of entry
// and retirement, posted through the restriction step, day 31 apart on a vacation leave;
// computed even with reported novelties, which it may combine with the value.
void LQ010();

// The reported novelty value: the concept's novelties of the period as reported, or valued
// by hours at the concept's rate, by the concept's value, by a fixed amount per unit
// recomputed over the month or by a contribution table on the monthly salary; posted once
// or written one movement row per novelty (dated by it, in its cost centre), with an exempt
// or taxable split against a cap in minimum wages and additional concepts beside it.
void LQ014();

// The vacation bonus: bonus days of the payroll class's (or the concept's) type, paid only
// when a vacation was settled for the employee in the run and the concept's eligibility
// rules allow: an amount plus a seniority-table value, a percentage of the period's salary,
// or hours at an hourly basis; posted through the restriction step, or the concept's
// reported novelties.
void LQ006();

// The percentage, minimum and capped value: the concept's default value, a grouping spread
// over the days of a day type, a percentage of a base with a minimum and a cap rule, and a
// percentage of the minimum wage for employees without savings; posted through the
// restriction step, or the concept's reported novelties.
void LQ011();
// The association policy: the employee's membership of the concept's association gives a
// percentage of a base or a fixed value, prorated by hours and lost days, reviewed against
// the month's payments and posted through the restriction step; an employee on an
// incapacity beyond 180 days has what the earnings cannot cover held back.
void LQ012();

// The vacation days paid in money: the hours of the employee's money records of the period,
// at the average monthly salary up to a chosen date ("Promedio" "S") or at the hourly
// salary in force plus an hourly average of extra pay (raised for an integral salary);
// posted through the restriction step, or the concept's reported novelties.
void LQ058();

// The social-security contribution by a rate table: on the grouping's base of the period and
// the month (with the vacation days of the month still ahead), capped as an amount.
void LQ067();
void LQ67S();
// The same from a table whose bands are in minimum wages, capped at a number of minimum
// wages, rounded to whole pesos.
void LQ081();
// The contribution split over the cost centres of the base grouping's novelties, each on
// its own movement lines; without one, the engine on the contribution base.
void LQ67C();
// The contribution at the rate of the month's base projected to the month's end (the days
// still to come at the hourly salary), charged on the base without them, capped by a
// system variable and net of the month's earlier charges; a devolution goes to "Campo_2"
// or to a run message.
void LQ67T();
// The quotas on a daily contribution base in units of measure and update: the month's
// salary or bags of pay over the month's days times a seniority table's integration
// factor; three branches (sickness and maternity, disability and life, severance and old
// age) for the days less absences, net of what the month already paid.
void LQ67M();

// The transport subsidy: the year's monthly subsidy turned into the concept's value per
// period, paid only below a cap in minimum wages, prorated by the hours worked (or of a
// grouping) and passed through the restriction step; or the concept's reported novelties.
void LQ026();

// The day-count allowance: an aid per period, per day worked or by full month, its value
// per period set on the concept or drawn from the year's transport subsidy; paid after its
// controls (reported base, seniority date, period condition with the vacation rule, first
// payment, employee groupings), posted through the restriction step, inhibited by a
// grouping or moved to another concept; or the concept's reported novelties.
void LQ26A();

// The garnishment policy: each reported court-ordered garnishment (its EBE order named by
// the novelty's loan number) as one line: the instalment or a percentage of the earnings
// above a non-garnishable amount, capped over all garnishments, by the order's maximum and
// balance, and net of the month's deductions (an excess refunded under another concept).
void LQ027();

// The vacation-linked savings fund: the vacation hours leaving in the period (or paid in
// money) at the hourly salary raised by the window's average variable pay or the benefits
// factor; then the employee's fund given back under its class's refund concept, with
// interest by commercial days since the first deposit; or the concept's reported value.
void LQ051();

// The rest days of the period (holidays, or Sundays and another rest-day type) net of
// absences, incapacities, vacations and a day 31, at a grouping's hourly average; or
// reported hours at that average; posted through the restriction step.
void LQ029();
// The proportional hours by day type: the rest days of the period or the reported hours, at
// the hourly salary in force or a grouping's average, less a subtraction grouping's hours
// (those not paid may go under another concept), prorated by the hours of the period and
// posted through the restriction step.
void LQ29N();

// The vacation policy: pays the employee's vacation records of the period, one line each,
// in time or in money, through the restriction step; or leaves the reported novelties.
void LQ034();

// The vacation premium: premium days paid with a vacation, on the return, on the
// anniversary, once a payroll year or once per causation year, valued by the premium type
// (a value, days or a month at the salary or average salary, a table by seniority, by salary
// or by the average, an agreement's value, a savings refund), with an addition and a
// minimum; a special association's share posted under its own concept; or the concept's
// reported novelties.
void LQ035();

// The monthly withholding on labour income: the month's ordinary income (projected to a
// whole month as the concept says) less its deductions, by the income-tax table in tax
// value units for a procedure-1 employee; a reported value is recorded as reported.
void LQ074();

// The second monthly withholding, the leaner twin of LQ074 (no worksheet, whole-number
// hours); with "RetMinima" "S" the minimum withholding of declarants: the base projected to
// a whole month and looked up in the concept's own table class.
void LQ74A();

// The withholding by annual projection: the income of the tax year so far (earlier
// employments' days and alias records included) projected over the days still to come,
// plus other employers' income, less deductions and profit shares, taxed by an
// excess-over-lower-limit table; the tax less what was withheld in the year is spread over
// the payments still to come (13 by default), or computed as the calculation type says.
void LQ74P();

// The value-by-days policy: the concept's value per day (its value over the period's days,
// the value itself, the daily salary or a grouping's base over the period's days) times the
// days the employee is due, net of absences, incapacities and vacation, or what a grouping
// accumulated in the previous month; posted through the restriction step, or the concept's
// reported novelties.
void LQ031();

// The per-novelty valuation policy: the concept's reported hours recorded in one line, one
// line per run of novelties of one cost centre and loan number, or one per novelty, each
// through the restriction step, and optionally valued at the hourly salary under a second
// concept ("CptBAS").
void LQ037();

// The hours valuation policy: the hours of the vacation leave in the period or of the
// vacation days paid in money, at the hourly salary (raised for an integral salary), scaled
// by the concept's factor over "Divisor" for the concept's worker grouping; posted through
// the restriction step, or the concept's reported novelties.
void LQ005();

// The replacement hours policy: the concept's reported hours net of absences, incapacities
// and vacation on each novelty's date, valued at the hourly salary times the concept's
// factor (split at a salary change), in one line; and the difference to the hourly salary
// of a replaced position for the novelties inside a replacement, under "Campo_1".
void LQ072();

// The Sunday, holiday and piece-work policy: the paid rest days attached to worked time
// (Sundays and holidays of hourly and daily workers, Sundays and holidays worked, the
// Sunday rest of piece workers), or the concept's reported novelties; after the pay
// conditions, the mode of "ControlSemLab" collects and values the rest days, a grouping's
// hours are subtracted, the hours prorated, and the result posted through the restriction
// step (the holiday and piece-work modes write one row per cost centre themselves).
void LQ030();

// The base-type policy: the concept variable "TpBase" chooses the base (a payroll
// grouping, reported novelties, working days, a table...); the base passes the concept's
// gates, minimum and operation, a grouping may be subtracted, and the result is posted
// through the restriction step, unchanged, informed, distributed or redirected.
void LQ090();
// The service bonus of a semester or a year: a monthly value times the bonus days, prorated
// by the days worked in the bonus window against the window's days.
void LQ092();

// The bonus on the salary average: bonus days for every semester or year of days counted in
// the window less unpaid absences, at the daily salary or a grouping's average daily value
// (with the transport aid below its cap), for the employees of the concept's union
// relation; a bonus paid earlier may be taken off. Posted through the restriction step.
void LQ079();

// The factor on a chosen base ("Tipbase"): divided, multiplied or taken as a percentage,
// for a group of employees or an association's members, over a minimum base, or split into
// a taxable and an exempt part posted under two other concepts. The pending value is added.
void LQ085();

// Commissions (the smaller of a base and what was accumulated), labour pay net of the
// month's earlier advances with a guaranteed minimum, and the month's advances deducted
// once; any non-zero result posted through the restriction step.
void LQ093();

// Savings contributions reported as novelties, one line each with its cost centre and
// savings number, and beside each an additional contribution on the period's salary hours
// posted under another concept or written as an employee variable.
void LQ094();

// A worker value ("TipVar": an employee variable, a fixed percentage, a bank account's
// tariff, the degree, training and experience allowances, or a worker variable) paid by
// "FormaPago": unchanged, in proportion to hours, per dependant, as a share of the hourly
// salary between caps, or as an investment fund's contribution. Posted through the
// restriction step.
void LQ016();

// The salary-increase adjustment: the difference between the new and the previous hourly
// salary of a change within "Dias_Chg" days before the period or within a dated window of
// a given motive; otherwise the concept's factor of a grouping's base (under a salary cap)
// or a union fee on the monthly salary. Posted through the restriction step; the previous
// salary's form posts the difference under "Cpto_Ajuest".
void LQ008();

// The concept's fixed value for the employees of its worker grouping with its datum, of the
// labour relation or of the shift it names ("Rel_Laboral", "Turno"); posted through the
// restriction step.
void LQ018();

// A rate of a bracket table (the concept's class) chosen by the employee's monthly value,
// built by the mode "Pm1Ps1" (P, M, N, C, F), applied to a grouping's base; only for the
// members of the concept's worker grouping with its datum. Posted through the restriction
// step.
void LQ021();

// A concept reported as a rate: the reported value times a grouping's hours ("Agrup_CPT_BH"),
// divided by "Vlr_1" when positive, plus the pending value; posted directly, and only for a
// reported concept.
void LQ022();

// The premium paid with the vacation: "Tipo_Sal" "F" a fixed value for a full vacation in
// proportion to the days paid; otherwise, for an association's members, the daily salary
// of the year held in the membership's fixed value times the seniority table's days.
// Posted directly, without the restriction step.
void LQ055();

// A computed concept's share for the employee's association membership ("LiquidaTabEsp"
// "S", "AsociacionEsp", "CptAsocEsp"): the membership's percentage of GLO.W_VLR_LIQ is
// posted directly under "CptPago" and the rest (never below 0) left in GLO.W_VLR_LIQ. The
// arguments take no part; the result is the payroll type's hours a day. Exported with C
// linkage under both names; nothing in the system calls it.
extern "C" double O_GRBTABESP(double HRSLIQ, double VALORLIQ, std::uint8_t DEBUG);
extern "C" double O_NETOAPEC(double HRSLIQ, double VALORLIQ, std::uint8_t DEBUG);

// The restriction step: applies the concept's restriction policy (TBC.POL_RESTRIC) to
// GLO.W_VLR_LIQ for the employee's vacation and leaves GLO.STRING "1" when the (possibly
// replaced) value is to be recorded, blank when nothing is. Records nothing itself.
void RCALL();

// The restriction policies the step chooses by the concept's restriction code. The 25
// fixed ones (RTDNC ... RTVSP) by code, upper case: each applies its rule on leaving, for a
// period wholly inside the vacation and on return to GLO.W_VLR_LIQ and adds its entry to
// the step's queue; false, and nothing done, when the code is not one of them.
bool run_fixed_restriction(std::string_view code);
// The configurable restriction policy and the loan-instalment one.
void RTGEN();
void RTPNI();

// The restriction value routines. VLR_NETO: GLO.W_VLR_LIQ prorated by GLO.W_HRS over the
// hours of a whole period into GLO.W_VLR (and GLO.W_VLR_PRO, to the unit); nothing when
// GLO.W_HRS is not above 0. PROPORC: the value of a leave with the vacation days paid in
// advance. TOTAL: the value plus the vacation days after the period end.
void VLR_NETO();
void PROPORC();
void TOTAL();
