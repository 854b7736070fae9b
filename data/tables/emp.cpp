#include "data/tables/emp.h"

#include "data/schema.h"

EmpTable::EmpTable() : rt::Table("EMP") {
    bind_identity("CNSEMP", CNSEMP);
    bind("EMPLEADO", EMPLEADO);
    bind("NOMBRE", NOMBRE);
    bind("APELLIDO", APELLIDO);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("F_INGRESO", F_INGRESO, rt::FieldKind::Date);
    bind("F_ANTIGUEDAD", F_ANTIGUEDAD, rt::FieldKind::Date);
    bind("F_RETIRO", F_RETIRO, rt::FieldKind::Date);
    bind("DIVISION", DIVISION);
    bind("ESTADO", ESTADO);
    EMPLLAVE0 = add_key("EMPLLAVE0", {"CNSEMP"}, true);
    EMPLLAVE = add_key("EMPLLAVE", {"EMPLEADO"}, true);
}

thread_local EmpTable EMP;
namespace {
const bool registered = data::register_table([]() -> rt::Table& { return EMP; });
}
