// Salaries that are not simply the amount of the salary row: a salary agreed in another
// currency, converted by the row's conversion policy; a salary paid by teaching subjects;
// a salary made of fixed concepts.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/dates.h"

namespace BRAM {
// Converts the salary of the row in HSL's buffer by its policy (HSL.POLITICA): "LQH01"
// is the one there is. 0 when the policy ran (which does not promise a changed salary),
// 1 when the policy is missing or unknown, told by a notice and a trace line.
std::uint8_t POLSALARIOMND();
}  // namespace BRAM

// The salary of the row in HSL's buffer (HSL.SALARIO, in HSL.MONEDA) converted into the
// destination currency ("LQH01:MndDestino", else NOM.MND_PATRON) with the rates of MNDC
// dated inside the period, by the payroll's rate type GLO.NOMTIPOTASA: "P" the average,
// "F" the rate dated CPR.FECHATASA, any other the latest. Leaves the rate in GLO.TASA
// (unchanged when no rate falls inside the period) and the salary in GLO.SALARIO; the
// same currencies (in any letter case) change nothing.
void LQH01();

// The teaching-subject salary of the employee's load: the values of the load's subjects
// that belong to the grouping, summed ("D": an hourly amount each) or summed and divided
// by 240 ("M": a monthly amount each). 0 for any other salary type.
double O_SALEMPM(std::string_view employee, std::string_view load, std::string_view salary_type,
                 std::string_view grouping);

// The salary of fixed concepts: the values of the employee's set whose concept belongs to
// the grouping, whatever the grouping's sign and percentage ("F"). 0 for any other type.
double O_SALEMPC(std::string_view employee, std::string_view set, std::string_view salary_type,
                 std::string_view grouping);

// The exchange rate from one currency to another for a date: the row of that date, else
// the row of the nearest date (of two equally near, the earlier); 0 when there is none.
double O_CHGMND(std::string_view origin, rt::Date date, std::string_view destination);
