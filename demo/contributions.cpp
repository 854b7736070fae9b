#include "demo/contributions.h"

#include <string>
#include <utility>
#include <vector>

#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "demo/affiliations.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace demo {

namespace {

struct MinimumParameter {
    const char* key;
    const char* description;
    const char* type;
    const char* default_value;
};

constexpr MinimumParameter kParameters[] = {
    {"Autol:NuevRedon", "Redondeo Decreo 1990", "Alfanumerica", "N"},
    {"Sys:TarifaEspSalud", "Tarifa Especial Salud", "Alfanumerica", ""},
    {"Sys:IbcCot65_66", "Ibc Piso protección Social", "Numerica", "33334"},
    {"Sys:Cot65_66", "Cotización Piso protección Social", "Numerica", "5000"},
    {"Bram:O_RedMinDebug", "Debug de la funcion O_RedMin", "Numerica", "0"},
    {"Bram:O_RedMinDebugE", "Debug de la funcion O_RedMin", "Alfanumerica", ""},
};

}  // namespace

bool put_minimum_parameter(std::string_view key, std::string_view value) {
    for (const auto& p : kParameters) {
        if (key != p.key) continue;
        ParameterRow row;
        row.key = p.key;
        row.value = std::string(value);
        row.description = p.description;
        row.type = p.type;
        row.default_value = p.default_value;
        return put_parameter(row);
    }
    rt::set_error(rt::kRecordNotFound,
                  "no es un parámetro de los aportes mínimos: " + std::string(key));
    return false;
}

bool make_contributions_demo() {
    // The year's cap on the contribution base and the labour relation of the integral salary
    // (the standard file of the system years), the employee's rates of health and pension,
    // the solidarity fund's bands and the employer's pension rate (its range tables), the
    // contribution concepts 1001, 1002, 0600 and 0601 with their variables and their bases'
    // groupings are the standard configuration's files.
    // Every employee of the demo is affiliated to social security: the grouping's rows are the
    // demo's file of employee groupings (docs/demo-company/OGR.csv).
    // David Torres earns an integral salary: the labour relation of his row of the employees'
    // file.
    return true;
}

}  // namespace demo
