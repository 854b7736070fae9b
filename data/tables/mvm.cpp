/*
 * Ties the members of MvmTable to their column names, adds two keys over those columns and hands
 * the table to the schema registry. The constructor binds the columns in the order the class
 * declares them, then adds the keys. One MVM object exists per thread, and the registry gets a
 * function that returns it rather than the object itself.
 */
#include "data/tables/mvm.h"

#include "data/schema.h"

// Binding is by hand, so a member without its line here has no column name tied to it. The columns
// come first because add_key refers to them by name. Those names are plain strings: the compiler
// does not notice one that differs from its bind line.
MvmTable::MvmTable() : rt::Table("MVM") {
    bind_identity("CNSMVM", CNSMVM);
    bind("COMPANIA", COMPANIA);
    bind("BODEGA", BODEGA);
    bind("ANO", ANO);
    bind("MES", MES);
    bind("CNSMVI", CNSMVI);
    bind("TRANS", TRANS);
    bind("F_TRANS", F_TRANS);
    bind("ARTICULO", ARTICULO);
    bind("DOCTO", DOCTO);
    bind("PRIORIDAD", PRIORIDAD);
    bind("CRONOLOGIA", CRONOLOGIA);
    bind("IDTERCERO", IDTERCERO);
    bind("COSTO", COSTO);
    bind("COSTOLOTE", COSTOLOTE);
    bind("COSTO_TOTAL", COSTO_TOTAL);
    bind("COSTOTOTLOTE", COSTOTOTLOTE);
    bind("Q_MVMES", Q_MVMES);
    bind("UND", UND);
    bind("UNDCIAL", UNDCIAL);
    bind("DB_CR", DB_CR);
    bind("UBICACION", UBICACION);
    bind("AREA", AREA);
    bind("DPTO", DPTO);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("PROYECTO", PROYECTO);
    bind("SECCION", SECCION);
    bind("SUCURSAL", SUCURSAL);
    bind("CCOSTO", CCOSTO);
    bind("RMR", RMR);
    bind("N_FACTURA", N_FACTURA);
    bind("PCIO_VENTA", PCIO_VENTA);
    bind("VENDEDOR", VENDEDOR);
    bind("VR_IVA", VR_IVA);
    bind("ESTANTE", ESTANTE);
    bind("LOTE", LOTE);
    bind("USUARIO", USUARIO);
    bind("FECHA", FECHA);
    bind("HORA", HORA);
    bind("PROGRAMA", PROGRAMA);
    bind("LOTENROINTERNO", LOTENROINTERNO);
    bind("FORMAPAGO", FORMAPAGO);
    bind("MCPCNS", MCPCNS);
    bind("CANTIDAD", CANTIDAD);
    bind("GRUPOART", GRUPOART);
    bind("SUBGRUPOART", SUBGRUPOART);
    bind("DIA", DIA);
    bind("PRODUCTO", PRODUCTO);
    bind("NIVEL", NIVEL);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("LISTAPRECIOS", LISTAPRECIOS);
    bind("MNJ_CONVENIO", MNJ_CONVENIO);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("LOTE_SUMINISTRO", LOTE_SUMINISTRO);
    bind("NIT", NIT);
    bind("CNSEMPZ", CNSEMPZ);
    bind("N_FACTURAV", N_FACTURAV);
    bind("MCPCNSV", MCPCNSV);
    bind("CNSFCT", CNSFCT);
    bind("CNSPAF", CNSPAF);
    bind("CONVENIO_REF", CONVENIO_REF);
    bind("NRO_MAQUINA", NRO_MAQUINA);
    bind("PERIOD", PERIOD);
    bind("DIAS_CONSUMO", DIAS_CONSUMO);
    bind("LIBRO", LIBRO);
    bind("VALOR_TOTAL", VALOR_TOTAL);
    bind("CARACTERISTICAS", CARACTERISTICAS);
    bind("DATOCARACTERISTICAS", DATOCARACTERISTICAS);
    bind("ATRIBUTO", ATRIBUTO);
    bind("DATOATRIBUTO", DATOATRIBUTO);
    bind("OFICIO", OFICIO);
    bind("CNSART", CNSART);
    bind("CDGCIA", CDGCIA);
    MVMLLAVE0 = add_key("MVMLLAVE0", {"CNSMVM"}, true);
    // The order of the columns matters: for one company, warehouse, year, month and article the
    // rows follow F_TRANS, then CRONOLOGIA, then TRANS. CNSMVM comes last to separate movements
    // that agree in the eight columns before it.
    MVMLLAVE = add_key("MVMLLAVE",
                       {"COMPANIA", "BODEGA", "ANO", "MES", "ARTICULO", "F_TRANS", "CRONOLOGIA",
                        "TRANS", "CNSMVM"},
                       false);
}

thread_local MvmTable MVM;
namespace {
// The constant exists for its initialiser, which registers the table during static initialisation.
// MVM is named inside the lambda, so each call yields the object of the calling thread.
const bool registered_mvm = data::register_table([]() -> rt::Table& { return MVM; });
}
