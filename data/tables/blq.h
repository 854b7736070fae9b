// BLQ and BLQE: the runs that hold a lock on what they compute (one BLQ row per run: who,
// where, since when) and the employees each one holds (BLQE). A row means nothing without
// the live lock of its process (see data/run_lock.h): a row left by a killed process is
// found dead and deleted by the next run that looks.
#pragma once

#include "runtime/table.h"

class BlqTable : public rt::Table {
  public:
    std::int32_t CNSBLQ = 0;
    rt::String<20> PROCESO;  // the process that holds it ("O_lqd")
    rt::String<60> ALCANCE;  // what it computes: payroll type, class, year, month, period
    rt::String<30> USUARIO;
    rt::String<64> EQUIPO;  // the host the process runs on
    std::int32_t PID = 0;
    rt::String<19> INICIO;               // "yyyy-mm-dd hh:mm:ss", local time
    const rt::Key* BLQLLAVE0 = nullptr;  // CNSBLQ
    BlqTable();
};
extern thread_local BlqTable BLQ;

class BlqeTable : public rt::Table {
  public:
    std::int32_t CNSBLQ = 0;
    rt::String<60> ALCANCE;
    rt::String<20> EMPLEADO;
    const rt::Key* BLQELLAVE0 = nullptr;  // CNSBLQ
    const rt::Key* BLQELLAVE1 = nullptr;  // ALCANCE, EMPLEADO
    BlqeTable();
};
extern thread_local BlqeTable BLQE;
