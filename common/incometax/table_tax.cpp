// The tax and the effective rate of a base by its bracket of the income-tax table.
#include <string>

#include "common/incometax.h"
#include "data/globals.h"
#include "data/tables/tim.h"

TableTax table_tax(std::string_view table_class, double base) {
    TableTax t;
    t.found = O_TABIMP(table_class, base);
    if (t.found == 0) return t;
    t.marginal = TIM.VAR_IMP_01 / 100;
    t.subtracted = TIM.VAR_IMP_02;
    t.added = TIM.VAR_IMP_03;
    t.tax = (base - t.subtracted) * t.marginal + t.added;
    // A nil base owes nothing: its rate is nil too (a settlement of untaxed lines alone).
    if (base != 0) t.rate = t.tax / base * 100;
    return t;
}
