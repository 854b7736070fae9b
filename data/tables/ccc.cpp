/*
 * Maps the concept's account columns and its three-part key, and registers the table so that it
 * can be reached through a function.
 */
#include "data/tables/ccc.h"

#include "data/schema.h"

CccTable::CccTable() : rt::Table("CCC") {
    bind("CONCEPTO", CONCEPTO);
    bind("CCOSTO", CCOSTO);
    bind("GRUPO", GRUPO);
    bind("CUENTA_DB1", Cuenta_db1);
    bind("CUENTA_DB2", Cuenta_db2);
    bind("CUENTA_DB_SI", Cuenta_db_si);
    bind("CUENTA_DBSIF", Cuenta_dbsif);
    bind("CUENTA_DB5", Cuenta_db5);
    bind("CUENTA_DB6", Cuenta_db6);
    bind("CTA_DBATEMP", Cta_DbAtEmp);
    bind("CUENTA_DB8", Cuenta_db8);
    bind("CUENTA_DB9", Cuenta_db9);
    bind("CUENTA_CR1", Cuenta_cr1);
    bind("CUENTA_CR2", Cuenta_cr2);
    bind("CUENTA_CR_SI", Cuenta_cr_si);
    bind("CUENTA_CRSIF", Cuenta_crsif);
    bind("CUENTA_CR5", Cuenta_cr5);
    bind("CUENTA_CR6", Cuenta_cr6);
    bind("CTA_CRATEMP", Cta_CrAtEmp);
    bind("CUENTA_CR8", Cuenta_cr8);
    bind("CUENTA_CR9", Cuenta_cr9);
    // Blank parts count in the key: a concept can have a row for a cost centre with GRUPO blank
    // and another for a group with CCOSTO blank, without the two clashing.
    CCCLLAVE = add_key("CCCLLAVE", {"CONCEPTO", "CCOSTO", "GRUPO"}, true);
}

thread_local CccTable CCC;
namespace {
const bool registered_ccc = data::register_table([]() -> rt::Table& { return CCC; });
}
