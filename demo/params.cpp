#include "demo/params.h"

#include "data/tables/cns.h"
#include "data/tables/vsv.h"
#include "data/tables/vsvv.h"
#include "demo/rows.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace demo {

bool put_parameter(const ParameterRow& p, std::int32_t* id) {
    bool ok = upsert(VSV, VSV.VSVLLAVE1, [&] {
        VSV.IDVARIABLE = p.key;
        VSV.RELACION = p.relation;
        VSV.ARGUMENTO = p.argument;
        VSV.DESCRIPCION = p.description;
        VSV.TP_VARIABLE = p.type;
        VSV.DATO = p.value;
        VSV.DATO_DF = p.default_value.empty() ? p.value : p.default_value;
        VSV.PROCESO = p.processes;
        VSV.VIGENCIA = p.yearly ? 1 : 0;
    });
    if (ok && id) *id = VSV.CNSVSV;
    return ok;
}

bool put_parameter_year(std::string_view key, std::string_view year, std::string_view value) {
    bool opened = false;
    if (!VSV.is_open()) {
        if (!VSV.open()) return false;
        opened = true;
    }
    VSV.clear();
    VSV.IDVARIABLE = key;
    VSV.RELACION = "No";
    VSV.ARGUMENTO = "No";
    bool found = VSV.get(VSV.VSVLLAVE1);
    if (opened) VSV.close();
    if (!found) return false;
    const std::int32_t parameter = VSV.CNSVSV;
    return upsert(VSVV, VSVV.VSVVLLAVE1, [&] {
        VSVV.CNSVSV = parameter;
        VSVV.IDVARIABLE = key;
        VSVV.ANO = year;
        VSVV.DATO = value;
    });
}

bool put_consecutive(std::string_view module, std::int32_t last) {
    return upsert(CNS, CNS.CNSLLAVE, [&] {
        CNS.MODULO_ = module;
        CNS.CONSECUTIVO = last;
    });
}

}  // namespace demo
