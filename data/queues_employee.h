// The entries of two queues that both the payroll run and the final settlement fill for
// the employee being computed: the Sundays of the stretch worked on and the employee's
// social-security affiliations. Each library keeps its own queues of them.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/text.h"

// One Sunday of the run's window: the week it closes and what the Sunday routines of the
// policies mark on it for the employee being computed.
struct QdomingoEntry {
    rt::Date FI{};  // the Monday before
    rt::Date FF{};  // the Sunday
    rt::CString<5> TIPDIA;
    rt::CString<5> CPT;
    double HORAS = 0;
    std::uint8_t DOMPERDIDO = 0;
    rt::Date FDOMINGO{};  // the Sunday; the queue's order
    // 1 once the Sunday's surcharge was paid to the employee (the hour-valued concepts
    // that reduce novelties by the period's absences pay it).
    std::uint8_t surcharge_paid = 0;
};

// One social-security affiliation of the employee (or the compensation fund, service
// "CF"), for the concept loop's registration check and the contribution policies.
struct QeseEntry {
    rt::String<20> EMP_SS;
    rt::String<20> SERVICIO;
    rt::String<12> SAL_FIJO;
    double SAL_REP = 0;
    rt::String<1> ESTADO;
    rt::String<1> SERTIPO;
    double APORTE = 0;
    rt::CString<2> MNJACAI;
    rt::String<6> CODIGOACAI;
};
