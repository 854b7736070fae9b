/*
 * Lets an employee have one schedule per payroll period: all four key fields identify the row, and
 * HORARIO is its data.
 */
#include "data/tables/ntu.h"

#include "data/schema.h"

NtuTable::NtuTable() : rt::Table("NTU") {
    bind("EMPLEADO", EMPLEADO);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("HORARIO", HORARIO);
    NTULLAVE = add_key("NTULLAVE", {"EMPLEADO", "ANO", "MES", "PERIODO"}, true);
}

thread_local NtuTable NTU;
namespace {
const bool registered_ntu = data::register_table([]() -> rt::Table& { return NTU; });
}
