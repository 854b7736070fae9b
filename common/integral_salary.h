// The integral salary: the least one the law allows and the yearly values that mark it.
#pragma once

#include <string>
#include <string_view>

// The least monthly integral salary of a legal minimum wage: ten minimum wages and the benefit
// factor of 30 % (art. 132 CST), thirteen in all; 0 without a minimum wage.
double integral_salary_floor(double minimum_wage);

// The year's system record as the integral salary reads it: the labour relation that marks
// an integral salary (VSY.REL_SALIN) and the legal minimum wage of the year. A year not
// opened takes its minimum wage from its yearly legal values (ESSO "SALARIOS": the years of
// the histories before the first one opened) or, after the last one opened, from that one;
// its mark from the latest year opened before it or, before the first, from the first.
// `year` is the year of the minimum wage (empty: none known, the wage 0).
struct IntegralYear {
    std::string year;
    std::string relation;
    std::string relation_year;  // the year opened whose mark it is
    double minimum_wage = 0;
};
// False when the database could not be read. Reads by statement: no table buffer changes.
bool integral_year(std::string_view year, IntegralYear& out);

// An amount in pesos as the office reads it in a message: "$ 1.792.048", the cents after a
// comma when there are any.
std::string pesos_text(double amount);
