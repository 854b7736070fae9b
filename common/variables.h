// The free numbered variables of the payroll period, the employee and the year, the
// grouping condition of the current concept, and calling a library by name with the
// reason a load failed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Period variable n (1 to 10) of the current period (GLO.TIPO_NOM, CLASE_NOM, ANO, MES,
// PRD) as a whole number, cut toward zero; 0 for another n or a missing period. The row
// read stays in CPR's buffer.
std::int32_t LEERVRBPRD(std::uint8_t n);
// Period condition n (1 to 10) of the current period, two characters; "0 " for another n
// or a missing period.
std::string LEERCNDPRD(std::uint8_t n);
// Worker variable n (1 to 10) of the employee in EMP's buffer; 0 for another n.
double LEERVRBTRB(std::uint8_t n);
// System variable n (1 to 6) of the year in VSY's buffer as a whole number, cut toward
// zero; 0 for another n.
std::int32_t LEERVRBSYS(std::uint8_t n);

// 1 when the employee in EMP's buffer meets the grouping condition of the current concept
// (TBC.AGRUP_TRAB and TBC.DATO): the employee belongs to the grouping and one of its rows
// carries the concept's value, or the concept's "Rel_Laboral" or "Turno" variable equals
// the employee's labour relation or shift; else 0.
std::int32_t O_CONDIC();

// Runs the procedure "1" of the library named `file` (a bare name, looked for in the
// library folders); 0 when it ran, else the load error code, explained in a message (a
// trace line under the web host) and counted as a failure.
std::uint8_t O_ERRDLL(std::string_view file);
