/*
 * Maps the detail rows of the distribution templates, joined to DNOM by CNSDNOM. A row gives a
 * code and its percentage, along with a wide set of employment and structure codes, a sign and
 * grouping columns. Rows are reached by their own number or through their template.
 */
#include "data/tables/dnox.h"

#include "data/schema.h"

DnoxTable::DnoxTable() : rt::Table("DNOX") {
    // The identity gives a row a name of its own, which the template and code together do not.
    bind_identity("NRO", NRO);
    bind("CNSDNOM", CNSDNOM);
    bind("CODIGODIST", CODIGODIST);
    bind("PORCENTAJE", PORCENTAJE);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("AREA", AREA);
    bind("OFICIO", OFICIO);
    bind("DPTO", DPTO);
    bind("CCOSTO", CCOSTO);
    bind("CDG_CCF", CDG_CCF);
    bind("UBICACION", UBICACION);
    bind("NIVEL", NIVEL);
    bind("SECCION", SECCION);
    bind("SUC_CIA", SUC_CIA);
    bind("CLASE_EMP", CLASE_EMP);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("PROYECTO", PROYECTO);
    bind("PRODUCTO", PRODUCTO);
    bind("TP_CONTR", TP_CONTR);
    bind("SIGNO", SIGNO);
    bind("MNJAGRUPACION", MNJAGRUPACION);
    bind("AGRUPACIONSUMA", AGRUPACIONSUMA);
    bind("AGRUPACIONDIST", AGRUPACIONDIST);
    bind("CDGCIA", CDGCIA);
    DNOXLLAVE0 = add_key("DNOXLLAVE0", {"NRO"}, true);
    // Template first, then code, to walk the rows of one template; two of them may share a
    // CODIGODIST and differ in, say, CCOSTO, so a reader must not stop at the first match.
    DNOXLLAVE = add_key("DNOXLLAVE", {"CNSDNOM", "CODIGODIST"}, false);
}

thread_local DnoxTable DNOX;
namespace {
const bool registered_dnox = data::register_table([]() -> rt::Table& { return DNOX; });
}
