#include "data/tables/tev.h"

#include "data/schema.h"

TevTable::TevTable() : rt::Table("TEV") {
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("PERIODO", PERIODO);
    bind("ENVIO", ENVIO);
    bind("T_HORAS", T_HORAS);
    bind("T_VALORES", T_VALORES);
    bind("NUMERO", NUMERO);
    bind("ESTADO", ESTADO);
    bind("USUARIO", USUARIO);
    bind("FECHA", FECHA);
    TEVLLAVE =
        add_key("TEVLLAVE", {"TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO", "ENVIO"}, true);
}

thread_local TevTable TEV;
namespace {
const bool registered_tev = data::register_table([]() -> rt::Table& { return TEV; });
}
