// The run locks of the integrated return's writing processes, for their commands and their
// windows alike: the generation of a period's lines and the PILA file of a branch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/writer_locks.h"

namespace TOSK4 {

// The generation of the lines of a period and calendar: the employees of the branches listed
// (literals joined by commas; none: no employee) that the period's self-assessment rows name,
// restricted by a condition over AMA when given, and to one employee when given.
std::vector<data::LockAsk> generation_locks(const std::string& year, const std::string& month,
                                            std::int32_t calendar, const std::string& branches,
                                            const std::string& classification,
                                            const std::string& employee);
// A generation refused by another: "otra generación del periodo 2027/01 y el calendario 3 está
// en curso con 12 de sus empleados (usuario ...); espere a que termine o genere otras
// sucursales"; or why the locks could not be taken.
std::string generation_refusal(const std::string& year, const std::string& month,
                               std::int32_t calendar, const data::WriterLocks& locks);

// The PILA file of a period, calendar and branch.
std::vector<data::LockAsk> pila_file_locks(const std::string& year, const std::string& month,
                                           std::int32_t calendar, const std::string& branch);
// A PILA file refused by another: "otra exportación del periodo 2027/01 para la sucursal
// PRINCIPAL está en curso (usuario ...); espere a que termine".
std::string pila_file_refusal(const std::string& year, const std::string& month,
                              const std::string& branch, const data::WriterLocks& locks);

}  // namespace TOSK4
