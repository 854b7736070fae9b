/*
 * Declares AMA, a wide table of contribution rows per month, employee and service, and registers
 * it at load. The constructor ties each column name to a member and then declares the keys, which
 * refer to those columns by name. The schema upgrade reads this declaration through the registered
 * accessor, so a change here changes the stored table.
 */
#include "data/tables/ama.h"

#include "data/schema.h"

AmaTable::AmaTable() : rt::Table("AMA") {
    bind_identity("CNSAMA", CNSAMA);
    // The order of these binds is the stored column order: moving one makes the upgrade rebuild
    // the table and copy its rows. A renamed column would count as a new one filled with its
    // default, the old one kept at the end, unless a migration step carries the values over.
    bind("ANO", ANO);
    bind("MES", MES);
    bind("EMP_SS", EMP_SS);
    bind("SUCURSAL", SUCURSAL);
    bind("SERVICIO", SERVICIO);
    bind("EMPLEADO", EMPLEADO);
    bind("DIAS_COT", DIAS_COT);
    bind("IBC", IBC);
    bind("FONDO_SOLI", FONDO_SOLI);
    bind("DOCTO_IDENT", DOCTO_IDENT);
    bind("TIPO_ID", TIPO_ID);
    bind("APELL_NOMB", APELL_NOMB);
    bind("NOVEDAD", NOVEDAD);
    bind("DIAS_IRP", DIAS_IRP);
    bind("SAL_BAS", SAL_BAS);
    bind("VALOR_NETO", VALOR_NETO);
    bind("TARIFA", TARIFA);
    bind("COTIZ_OBL", COTIZ_OBL);
    bind("VALOR_AVP", VALOR_AVP);
    bind("COTIZ_VAP", COTIZ_VAP);
    bind("VALOR_NRET", VALOR_NRET);
    bind("N_INCEG", N_INCEG);
    bind("VALOR_IGE", VALOR_IGE);
    bind("N_LICMAT", N_LICMAT);
    bind("VALOR_LMA", VALOR_LMA);
    bind("UPC_ADI", UPC_ADI);
    bind("VALOR_PACS", VALOR_PACS);
    bind("TARIFA_CT", TARIFA_CT);
    bind("CODIGO_CT", CODIGO_CT);
    bind("COD_NEPS", COD_NEPS);
    bind("COD_NAFP", COD_NAFP);
    bind("VALOR_VST", VALOR_VST);
    bind("VALOR_SLN", VALOR_SLN);
    bind("DIAS_SLN", DIAS_SLN);
    bind("DIAS_IGE", DIAS_IGE);
    bind("DIAS_LMA", DIAS_LMA);
    bind("VALOR_VAC", VALOR_VAC);
    bind("DIAS_VAC", DIAS_VAC);
    bind("VALOR_IRP", VALOR_IRP);
    bind("SALARIO", SALARIO);
    bind("DIAS_ARP", DIAS_ARP);
    bind("VALOR_ARP", VALOR_ARP);
    bind("NOVEDAD_V", NOVEDAD_V);
    bind("APELLIDO", APELLIDO);
    bind("NOMBRE", NOMBRE);
    bind("CLASE_DOCTO", CLASE_DOCTO);
    bind("COTIZ_EMPR", COTIZ_EMPR);
    bind("PORC_FONDO", PORC_FONDO);
    bind("DPTO", DPTO);
    bind("CCOSTO", CCOSTO);
    bind("SECCION", SECCION);
    bind("AREA", AREA);
    bind("NIVEL", NIVEL);
    bind("UBICACION", UBICACION);
    bind("GRUPO", GRUPO);
    bind("SUBGRUPO", SUBGRUPO);
    bind("PROYECTO", PROYECTO);
    bind("CDG_CCF", CDG_CCF);
    bind("DIVISION", DIVISION);
    bind("SUBDIVISION", SUBDIVISION);
    bind("SUC_CIA", SUC_CIA);
    bind("REL_LABORAL", REL_LABORAL);
    bind("REL_SINDICAL", REL_SINDICAL);
    bind("TP_CONTR", TP_CONTR);
    // ANOS and MESS are columns apart from ANO and MES; the keys below use only ANO and MES.
    bind("ANOS", ANOS);
    bind("MESS", MESS);
    bind("TIPO_NOM", TIPO_NOM);
    bind("CLASE_NOM", CLASE_NOM);
    bind("COD_TIPO", COD_TIPO);
    bind("COD_SUBTIPO", COD_SUBTIPO);
    bind("CIUDAD_TRABAJA", CIUDAD_TRABAJA);
    bind("SAL_INT", SAL_INT);
    bind("SUBCTA_SOLIDARIDAD", SUBCTA_SOLIDARIDAD);
    bind("SUBCTA_SUBSISTENCIA", SUBCTA_SUBSISTENCIA);
    bind("PRODUCTO", PRODUCTO);
    bind("PENSIONADO", PENSIONADO);
    bind("TIPO_COTIZANTE", TIPO_COTIZANTE);
    bind("CDG_OBR", CDG_OBR);
    bind("CONVENIO", CONVENIO);
    bind("CPTCONVENIO", CPTCONVENIO);
    bind("CNSEMPZ", CNSEMPZ);
    bind("USUARIO", USUARIO);
    bind("CDGCIA", CDGCIA);
    bind("CODIGOEMP", CODIGOEMP);
    bind("NROCONTRATO", NROCONTRATO);
    // The five _SR columns each stand beside a column of the same name without the suffix, bound
    // further up.
    bind("IBC_SR", IBC_SR);
    bind("COTIZ_OBL_SR", COTIZ_OBL_SR);
    bind("FONDO_SOLI_SR", FONDO_SOLI_SR);
    bind("SUBCTA_SOLIDARIDAD_SR", SUBCTA_SOLIDARIDAD_SR);
    bind("SUBCTA_SUBSISTENCIA_SR", SUBCTA_SUBSISTENCIA_SR);
    bind("BASENSAL", BASENSAL);
    bind("BASE_CREE", BASE_CREE);
    bind("HORAS_LAB", HORAS_LAB);
    bind("PENSIONADO_COMP", PENSIONADO_COMP);
    bind("AJUST_MIN", AJUST_MIN);
    bind("CNSCAT", CNSCAT);
    bind("TIPO_PLANILLA", TIPO_PLANILLA);
    bind("CNSVORN", CNSVORN);
    bind("SAL_FIJO", SAL_FIJO);
    // The only unique key here, so the table itself accepts repeated rows for the same month,
    // employee and service under different CNSAMA numbers.
    AMALLAVE0 = add_key("AMALLAVE0", {"CNSAMA"}, true);
    // The same six columns as AMALLAVE in another order: this one reaches one employee's rows
    // within a month directly.
    AMALLAVE1 =
        add_key("AMALLAVE1", {"ANO", "MES", "EMPLEADO", "EMP_SS", "SUCURSAL", "SERVICIO"}, false);
    // Puts a month's rows together by EMP_SS, SUCURSAL and SERVICIO, with the employees in order
    // inside each group. The two keys after it keep no pointer, but their declarations still
    // matter: without them the upgrade would drop their indexes.
    AMALLAVE =
        add_key("AMALLAVE", {"ANO", "MES", "EMP_SS", "SUCURSAL", "SERVICIO", "EMPLEADO"}, false);
    // The statements of the payroll run read one employee's rows at a time: without an
    // index each would scan the whole table, and the run would cost as the square of
    // the company. No keyed read goes by it.
    add_key("AMAEMPLEADO", {"EMPLEADO"}, false);
    // The declared base of a contribution reads a document's months of one service, in
    // month order, once per employee and service: by this index, not a scan of every month
    // of the company.
    add_key("AMADOCTO", {"DOCTO_IDENT", "SERVICIO", "ANO", "MES"}, false);
}

// Each thread has its own current row, so values set in one thread are not seen in another.
thread_local AmaTable AMA;
namespace {
// The lambda names AMA when it is called, not when it is registered, so it returns the instance of
// whichever thread calls it.
const bool registered_ama = data::register_table([]() -> rt::Table& { return AMA; });
}
