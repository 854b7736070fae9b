#include "data/tables/ecs.h"

#include "data/schema.h"

EcsTable::EcsTable() : rt::Table("ECS") {
    bind_identity("CNSECS", CNSECS);
    bind("EMPLEADO", EMPLEADO);
    bind("CONCEPTO", CONCEPTO);
    bind("F_CONS", F_CONS);
    bind("VLRSLDACT", VLRSLDACT);
    ECSLLAVE0 = add_key("ECSLLAVE0", {"CNSECS"}, true);
    ECSLLAVE = add_key("ECSLLAVE", {"EMPLEADO", "F_CONS", "CONCEPTO"}, true);
}

thread_local EcsTable ECS;
namespace {
const bool registered_ecs = data::register_table([]() -> rt::Table& { return ECS; });
}
