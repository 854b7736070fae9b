#include "data/tables/ehc.h"

#include "data/schema.h"

EhcTable::EhcTable() : rt::Table("EHC") {
    bind("CURSO", CURSO);
    bind("CNSPCR", CNSPCR);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("CALIFICACION", CALIFICACION);
    bind("DURACION", DURACION);
    bind("INSTITUCION", INSTITUCION);
    bind("AULA", AULA);
    bind("TIPOPART", TIPOPART);
    bind("GRP_FML", GRP_FML);
    bind("EMPLEADO", EMPLEADO);
    bind("TIPOMATRICULA", TIPOMATRICULA);
    bind("CNSCURN", CNSCURN);
    bind("VLRMULTA", VLRMULTA);
    EHCLLAVE = add_key("EHCLLAVE", {"CURSO", "CNSPCR", "DOCTO_IDENT"}, true);
}

thread_local EhcTable EHC;
namespace {
const bool registered_ehc = data::register_table([]() -> rt::Table& { return EHC; });
}
