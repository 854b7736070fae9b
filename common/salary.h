// The salary in force and the salary changes of an employee, and the working-time factors
// that scale what is derived from a salary per hour.
//
// A salary history row (HSL) holds the salary of one payroll period of the row's payroll
// type; its hourly salary is HSL.SALARIO / (TNM.DIAS_P x TNM.HRS_DIA). Every procedure here
// works on the employee in this thread's EMP buffer and the payroll type in its TNM buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"

// ---- Salary in force and salary changes ----------------------------------------------------

// The statement that reads the employee's whole salary history, earliest change first. Every
// reader sends this one text, so that within an employee's computation the history is read
// once and each later read is answered from the rows kept.
std::string salary_history_sql(std::string_view employee);

// Loads the salary row in force of the employee in EMP's buffer into HSL's buffer: the row
// numbered EMP.CNSHSL or, when that row is missing, the row dated exactly EMP.F_ULT_SALAR,
// whose number is then stored in the employee record. 0: row loaded; 1: row loaded but
// the repaired pointer could not be stored; 2: no row (HSL cleared, one trace line). A
// blank employee code does nothing and answers 0.
std::uint8_t O_CNSHSL();

// Whether the salary changed inside the period [from, to] (EMP.F_ULT_SALAR after its first
// day), for the employee in EMP's buffer and the payroll type in TNM's. A change inside the
// period leaves the hourly salary and factor before it in GLO.W_SALH_ANT and GLO.HSLFCTANT
// and its date in GLO.W_F_CAMBIO; a change after the period puts the salary before it in
// GLO.W_SALA_ACT, GLO.W_SALH_ACT, GLO.HSLFCT and EMP.CNSHSL of the buffer (never stored).
// Answers GLO.W_F_CAMBIO (no date: no change inside the period).
rt::Date O_CHGSAL(rt::Date from, rt::Date to);

// The salary of the employee for the payroll type, in the form asked (clipped and
// upper-cased): "D" per day, "H" per hour, "M" per month, anything else as recorded for one
// period; times O_FACTOR(EMP.JORNADA) when apply_factor is not 0. The row is the
// employee's row in force or, when the employee's pointer is broken, the row dated exactly
// at `date`; the employee record is never stored and EMP's buffer is given back as it was.
// 0 on every failure, told (notice, or trace line under the web host) when report is not 0.
double O_SALARIO(std::string_view payroll_type, std::string_view employee, rt::Date date,
                 std::uint8_t apply_factor, std::string_view form, std::uint8_t report);

// The salary of the employee at the date, in the form asked ("D", "H", "M" rounded to a
// whole unit and scaled by the row's part-time hours, anything else as recorded). Dates on
// or after EMP.F_ULT_SALAR take the row in force; earlier dates the last row dated on or
// before the date (the row in force when there is none). Leaves the employee in EMP's
// buffer and the row in HSL's. 0 on every failure, told when report is not 0.
double O_SALARIOMEN(std::string_view employee, rt::Date date, std::string_view form,
                    std::uint8_t report);

// ---- Working-time factors ----------------------------------------------------------------

// The share of a full period the employee in EMP's buffer works: for the working-day type
// "P" (any case), EMP.N_HRS_P over the hours of a period; 1 for any other type.
double O_FACTOR(std::string_view working_day_type);

// As O_FACTOR, or, for a date above 0 unless "Sys:FactorHSL" is "N", the part-time hours of
// the employee's salary row in force at the date over the hours of a period (1 when that
// row gives none). Leaves the last history row read in HSL's buffer.
double O_FACTOR_HSL(std::string_view working_day_type, rt::Date date);

// The working-time factor of a salary row (the row in HSL's buffer): 1 for the salary types
// "N", "F", "D", "M", "C", "I" and blank; for the others (teaching hours), the hours of
// the teaching load over the hours of a period, with the load's worth capped by the
// concept named in "Liq:CptoTopeCat" (its share kept in GLO.CARGAINI).
double O_FCTHSL(std::string_view employee, std::string_view load, std::string_view salary_type);

// The hours per day of the payroll type for the employee in EMP's buffer: fetches the type
// into TNM's buffer when `fetch` reads as 1 (-1 when it does not exist), and for a
// part-time employee replaces TNM.HRS_DIA of the buffer by "Sys:TNMHrs_JOR". The calling
// procedure only names the trace line that `trace` turns on.
double O_CALCHRSDIA(std::string_view payroll_type, std::string_view fetch,
                    std::string_view calling_procedure, std::uint8_t trace);
