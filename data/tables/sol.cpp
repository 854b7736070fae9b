#include "data/tables/sol.h"

#include "data/schema.h"

SolTable::SolTable() : rt::Table("SOL") {
    bind("APELLIDO", APELLIDO);
    bind("NOMBRE", NOMBRE);
    bind("SEXO", SEXO);
    bind("FECHA", FECHA);
    bind("F_NACE", F_NACE);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("CLASE_DOCTO", CLASE_DOCTO);
    bind("EXPEDIDO_EN", EXPEDIDO_EN);
    bind("CIUDAD", CIUDAD);
    bind("BARRIO", BARRIO);
    bind("EST_CIVIL", EST_CIVIL);
    bind("NRO_HIJOS", NRO_HIJOS);
    bind("DIRECCION", DIRECCION);
    bind("TELEFONO", TELEFONO);
    bind("LIBRETA", LIBRETA);
    bind("DISTRITO", DISTRITO);
    bind("CLASE", CLASE);
    bind("CARGO", CARGO);
    bind("SALARIO", SALARIO);
    bind("EMPLEADO", EMPLEADO);
    bind("DPTO", DPTO);
    bind("CCOSTO", CCOSTO);
    bind("SECCION", SECCION);
    bind("AREA", AREA);
    bind("NIVEL", NIVEL);
    bind("SUCURSAL", SUCURSAL);
    bind("UBICACION", UBICACION);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("NACIONALIDAD", NACIONALIDAD);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("PROYECTO", PROYECTO);
    SOLLLAVE = add_key("SOLLLAVE", {"DOCTO_IDENT"}, true);
}

thread_local SolTable SOL;
namespace {
const bool registered_sol = data::register_table([]() -> rt::Table& { return SOL; });
}
