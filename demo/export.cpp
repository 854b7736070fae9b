#include "demo/export.h"

#include <string>
#include <vector>

#include "data/tables/procedimiento.h"
#include "demo/company_files.h"
#include "demo/rows.h"
#include "runtime/sql.h"

namespace demo {

namespace {

// The employer's own ledger, outside the system's tables: accounts, vouchers, lines and
// payables, and the procedures the export calls.
constexpr const char* kLedgerTables[] = {
    "CREATE TABLE IF NOT EXISTS LIBRO_CUENTA (INDICE INTEGER NOT NULL, CUENTA VARCHAR(30) NOT "
    "NULL PRIMARY KEY, NOMBRE VARCHAR(60))",
    "CREATE TABLE IF NOT EXISTS LIBRO_COMPROBANTE (LOTE VARCHAR(15), COMPROBANTE VARCHAR(40) NOT "
    "NULL, FECHA VARCHAR(10), USUARIO VARCHAR(30), DEBITOS NUMERIC(19,4), CREDITOS "
    "NUMERIC(19,4), SEDE VARCHAR(5), MONEDA VARCHAR(4))",
    "CREATE TABLE IF NOT EXISTS LIBRO_ASIENTO (LOTE VARCHAR(15), LINEA INTEGER, INDICE_CUENTA "
    "VARCHAR(30), NOMBRE_CUENTA VARCHAR(31), ASIENTO VARCHAR(40), CCOSTO VARCHAR(20), "
    "NOMBRE_CCOSTO VARCHAR(20), TIPO VARCHAR(2), COMPROBANTE VARCHAR(40), VALOR NUMERIC(19,4), "
    "LIBRO VARCHAR(10), FECHA VARCHAR(10))",
    "CREATE TABLE IF NOT EXISTS LIBRO_CXP (FECHA VARCHAR(10), FACTURA VARCHAR(16), CXP "
    "VARCHAR(40), USUARIO VARCHAR(15), CHEQUERA VARCHAR(16), TERCERO VARCHAR(20), VALOR "
    "NUMERIC(19,4), SEDE VARCHAR(5), PREFIJO VARCHAR(10), LOTE VARCHAR(15))",
    "CREATE TABLE IF NOT EXISTS LIBRO_CXP_CUOTA (TERCERO VARCHAR(31), FACTURA VARCHAR(16), LINEA "
    "INTEGER, TIPO VARCHAR(2), VALOR NUMERIC(19,4), INDICE_CUENTA VARCHAR(30), TERCERO2 "
    "VARCHAR(20), CLASE VARCHAR(2), LIBRO VARCHAR(10))",
};

struct LedgerProcedure {
    const char* name;
    std::int16_t parameters;
    const char* signature;  // the server's parameter list
    const char* body;       // ?1 .. ?n the arguments
};

constexpr LedgerProcedure kLedgerProcedures[] = {
    {"ACT_PUC", 1, "p1 TEXT",
     "INSERT INTO LIBRO_CUENTA (INDICE, CUENTA, NOMBRE) SELECT (SELECT COUNT(*) FROM "
     "LIBRO_CUENTA) + 1, ?1, (SELECT NOMCUENTA FROM PUC WHERE CUENTA = ?1) WHERE NOT EXISTS "
     "(SELECT 1 FROM LIBRO_CUENTA WHERE CUENTA = ?1); UPDATE PUC SET CNSPUC_GP = (SELECT "
     "CAST(INDICE AS VARCHAR(30)) FROM LIBRO_CUENTA WHERE CUENTA = ?1) WHERE CUENTA = ?1 AND "
     "(CNSPUC_GP IS NULL OR CNSPUC_GP <> (SELECT CAST(INDICE AS VARCHAR(30)) FROM "
     "LIBRO_CUENTA WHERE CUENTA = ?1))"},
    {"SINC_MCP", 10,
     "p1 TEXT, p2 TEXT, p3 TEXT, p4 TEXT, p5 NUMERIC, p6 NUMERIC, p7 TEXT, p8 TEXT, p9 NUMERIC, "
     "p10 TEXT",
     "INSERT INTO LIBRO_COMPROBANTE (LOTE, COMPROBANTE, FECHA, USUARIO, DEBITOS, CREDITOS, SEDE, "
     "MONEDA) VALUES (?2, ?3, ?1, ?4, ?5, ?6, ?8, ?9)"},
    {"SINC_MCH", 12,
     "p1 TEXT, p2 NUMERIC, p3 TEXT, p4 TEXT, p5 TEXT, p6 TEXT, p7 TEXT, p8 TEXT, p9 TEXT, p10 "
     "NUMERIC, p11 TEXT, p12 TEXT",
     "INSERT INTO LIBRO_ASIENTO (LOTE, LINEA, INDICE_CUENTA, NOMBRE_CUENTA, ASIENTO, CCOSTO, "
     "NOMBRE_CCOSTO, TIPO, COMPROBANTE, VALOR, LIBRO, FECHA) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
     "?8, ?9, ?10, ?11, ?12)"},
    {"SINC_FCT", 11,
     "p1 TEXT, p2 TEXT, p3 TEXT, p4 TEXT, p5 TEXT, p6 TEXT, p7 NUMERIC, p8 TEXT, p9 TEXT, p10 "
     "TEXT, p11 TEXT",
     "INSERT INTO LIBRO_CXP (FECHA, FACTURA, CXP, USUARIO, CHEQUERA, TERCERO, VALOR, SEDE, "
     "PREFIJO, LOTE) VALUES (?1, ?2, ?8, ?4, ?5, ?6, ?7, ?9, ?10, ?11)"},
    {"SINC_FCTI", 9,
     "p1 TEXT, p2 TEXT, p3 NUMERIC, p4 TEXT, p5 NUMERIC, p6 TEXT, p7 TEXT, p8 TEXT, p9 TEXT",
     "INSERT INTO LIBRO_CXP_CUOTA (TERCERO, FACTURA, LINEA, TIPO, VALOR, INDICE_CUENTA, TERCERO2, "
     "CLASE, LIBRO) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"},
    // The removal of an earlier export: the ledger's voucher and its lines by the batch
    // number, its payables by the payables' batch, an instalment's by the payable's number.
    {"BORRA_GL10000", 1, "p1 TEXT", "DELETE FROM LIBRO_COMPROBANTE WHERE LOTE = ?1"},
    {"BORRA_GL10001", 1, "p1 TEXT", "DELETE FROM LIBRO_ASIENTO WHERE LOTE = ?1"},
    {"BORRA_PM10000", 1, "p1 TEXT", "DELETE FROM LIBRO_CXP WHERE LOTE = ?1"},
    {"BORRA_PM10100", 1, "p1 TEXT",
     "DELETE FROM LIBRO_CXP_CUOTA WHERE FACTURA IN (SELECT N_FACTURA FROM FCT WHERE CNSFCT = "
     "?1)"},
};

// The body with ?n as the server procedure's parameter pn.
std::string server_body(const char* body) {
    std::string out;
    for (const char* p = body; *p != '\0'; ++p) {
        if (*p == '?') {
            out += "p";
            continue;
        }
        out += *p;
    }
    return out;
}

bool make_ledger() {
    rt::Connection& c = rt::thread_connection();
    for (const char* sql : kLedgerTables) {
        if (!c.exec(sql)) return false;
    }
    for (const LedgerProcedure& p : kLedgerProcedures) {
        if (c.postgres()) {
            // In PL/pgSQL the server plans the body's statements once per session, not at
            // every call.
            const std::string sql = std::string("CREATE OR REPLACE PROCEDURE ") + p.name + "(" +
                                    p.signature + ") LANGUAGE plpgsql AS $body$ BEGIN " +
                                    server_body(p.body) + "; END $body$";
            if (!c.exec(sql)) return false;
            continue;
        }
        const bool ok = upsert(PROCEDIMIENTO, PROCEDIMIENTO.PROCEDIMIENTOLLAVE, [&] {
            PROCEDIMIENTO.NOMBRE = p.name;
            PROCEDIMIENTO.PARAMETROS = p.parameters;
            PROCEDIMIENTO.CUERPO = p.body;
        });
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool make_export_demo() {
    // The policies CSV and FIJO with their fields, and the parameters of the CSV's blanks, are
    // the standard configuration's files; the demo's own flat files' and ledger's policies
    // are its files, and so are its settings (its parameters: the month to its own ledger,
    // mode 2, the voucher NOM alone to the flat files); then its ledger.
    std::vector<std::string> faults;
    return load_company_files({"PLT", "PLX"}, faults) && make_ledger();
}

}  // namespace demo
