// The tax and the effective rate of a base by its bracket of the income-tax table.
#include <string>

#include "common/incometax.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tim.h"

TableTax table_tax(std::string_view table_class, double base, std::string_view who) {
    TableTax t;
    t.found = O_TABIMP(table_class, base);
    if (t.found == 0) return t;
    t.marginal = TIM.VAR_IMP_01 / 100;
    t.subtracted = TIM.VAR_IMP_02;
    t.added = TIM.VAR_IMP_03;
    t.tax = (base - t.subtracted) * t.marginal + t.added;
    if (base != 0) {
        t.rate = t.tax / base * 100;
    } else {
        trace_line(std::string(who) + " division por cero (base de la tarifa) Empleado " +
                   EMP.EMPLEADO.clip() + " Concepto " + TBC.CONCEPTO.clip());
    }
    return t;
}
