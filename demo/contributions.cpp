#include "demo/contributions.h"

#include <string>

#include "demo/params.h"
#include "runtime/errors.h"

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
    return put_minimum_parameter("Autol:NuevRedon", "S");
}

}  // namespace demo
