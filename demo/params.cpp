#include "demo/params.h"

#include "common/params.h"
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
    return write_yearly_parameter(key, year, value);
}

bool put_consecutive(std::string_view module, std::int32_t last) {
    return upsert(CNS, CNS.CNSLLAVE, [&] {
        CNS.MODULO_ = module;
        CNS.CONSECUTIVO = last;
    });
}

}  // namespace demo
