#include "data/tables/tnm.h"

#include "data/schema.h"

TnmTable::TnmTable() : rt::Table("TNM") {
    bind_identity("CNSTNM", CNSTNM);
    bind("TIPO_NOM", TIPO_NOM);
    bind("DESCRIPCION", DESCRIPCION);
    bind("HORS_POR_MES", HORS_POR_MES);
    bind("HRS_DIA", HRS_DIA);
    bind("DIAS_P", DIAS_P);
    bind("DSCTO_MIN", DSCTO_MIN);
    bind("CNS_FACES", CNS_FACES);
    bind("COMPANIA", COMPANIA);
    bind("CDGCIA", CDGCIA);
    bind("USUARIO", USUARIO);
    TNMLLAVE0 = add_key("TNMLLAVE0", {"CNSTNM"}, true);
    TNMLLAVE = add_key("TNMLLAVE", {"TIPO_NOM"}, true);
    keep_reads_during_run();  // no run changes it
}

thread_local TnmTable TNM;
namespace {
const bool registered_tnm = data::register_table([]() -> rt::Table& { return TNM; });
}
