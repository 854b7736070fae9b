#include "demo/export.h"

#include <string>

#include "data/tables/plt.h"
#include "data/tables/plx.h"
#include "data/tables/procedimiento.h"
#include "demo/params.h"
#include "demo/rows.h"
#include "runtime/sql.h"

namespace demo {

namespace {

constexpr const char* kOrder = "MCN:COMPROBANTE,MCN:DIA,MCN:EMPLEADO,MCN:COD_CONTABLE,MCN:TIPO";
constexpr const char* kBreak =
    "MCN:COMPROBANTE & MCN:DIA & MCN:EMPLEADO & MCN:COD_CONTABLE & MCN:TIPO";

// The native line of a ledger carries its third party: the group breaks on it too.
constexpr const char* kNativeOrder =
    "MCN:COMPROBANTE,MCN:DIA,MCN:EMPLEADO,MCN:COD_CONTABLE,MCN:NIT,MCN:TIPO";
constexpr const char* kNativeBreak =
    "MCN:COMPROBANTE & MCN:DIA & MCN:EMPLEADO & MCN:COD_CONTABLE & MCN:NIT & MCN:TIPO";

bool put_policy(const char* code, const char* description, const char* document,
                const char* debits = "", const char* credits = "", const char* order = kOrder,
                const char* break_ = kBreak) {
    return upsert(PLT, PLT.PLTLLAVE, [&] {
        PLT.POLITICA = code;
        PLT.DESCRIPCION = description;
        PLT.PTHDOC = document;
        PLT.PRIMARIO = "MCN";
        PLT.TIPO = "Exportacion";
        PLT.ORDEN = order;
        PLT.ROMPIMIENTO = break_;
        PLT.DEBITOS = debits;
        PLT.CREDITOS = credits;
    });
}

struct FieldRow {
    std::int32_t cns;
    const char* name;
    const char* column;
    std::int16_t width;
    const char* type;
    const char* fixed;  // a constant default value, or null
    std::int16_t decimals = 0;
    const char* description = "";
};

// NOMPLANO: voucher, date, account, NIT, cost centre, side, value, employee and an end
// mark, at fixed columns.
constexpr FieldRow kNomplano[] = {
    {1, "Comprobante", "COMPROBANTE", 4, "A", nullptr},
    {2, "Fecha.", "F_TRANS", 10, "A", nullptr},
    {3, "CuentaDer", "COD_CONTABLE", 10, "A", nullptr},
    {4, "Nit", "NIT", 12, "A", nullptr},
    {5, "CentroCosto", "CCOSTO", 6, "A", nullptr},
    {6, "Naturaleza", "TIPO", 1, "A", nullptr},
    {7, "Valor", "VALOR", 17, "A", nullptr},
    {8, "Empleado", "EMPLEADO", 6, "A", nullptr},
    {9, "Fin", "", 1, "A", "*"},
};

// NOMDETAL: five keyword defaults: the voucher's description with the fortnight and month,
// the employee's surname and name, the check digit, the process name and the payroll.
constexpr FieldRow kNomdetal[] = {
    {1, "Descripcion", "", 30, "A", "DESC_CBTE2"}, {2, "Nombre", "", 20, "A", "emp:ApellNom"},
    {3, "DV", "", 1, "A", "DIGITO_VER"},           {4, "Proceso", "", 10, "A", "NomProceso"},
    {5, "Nomina", "", 4, "A", "Nomina"},
};

// NOMCTAS: the account's first four characters, the concept's description, the month in
// letters, the sign of a credit and the cost centre ("0" when the group has none).
constexpr FieldRow kNomctas[] = {
    {1, "CuentaIzq", "COD_CONTABLE", 4, "A", nullptr},
    {2, "Concepto", "CONCEPTO", 20, "A", nullptr, 0, "%DESC_CPT%"},
    {3, "Mes", "MES", 10, "A", nullptr, 0, "%MES_LETRA%"},
    {4, "Signo", "TIPO", 1, "A", nullptr, 0, "SignoTipo"},
    {5, "CentroCosto", "CCOSTO", 3, "A", nullptr, 0, "%CCosto0%"},
};

// NATIV: the native line of the employer's own ledger at its columns (441).
constexpr FieldRow kNativ[] = {
    {1, "TIPREG", "", 1, "A", "1"},
    {2, "COMPROBANTE", "COMPROBANTE", 20, "A", nullptr},
    {3, "DOCUMENTO", "DOCUMENTO", 20, "A", nullptr},
    {4, "ANO", "ANO", 4, "A", nullptr},
    {5, "MES", "MES", 2, "A", nullptr},
    {6, "F_TRANS", "F_TRANS", 8, "A", nullptr},
    {7, "BLANCOS1", "", 136, "A", ""},
    {8, "COD_CONTABLE", "COD_CONTABLE", 30, "A", nullptr},
    {9, "NIT", "NIT", 20, "A", nullptr},
    {10, "DESCRIPCION", "DESCRIPCION", 60, "A", nullptr},
    {11, "VALOR", "VALOR", 20, "A", nullptr},
    {12, "BLANCOS2", "", 10, "A", ""},
    {13, "TIPO", "TIPO", 2, "A", nullptr},
    {14, "BLANCOS3", "", 88, "A", ""},
    {15, "CCOSTO", "CCOSTO", 20, "A", nullptr},
};

bool put_fields(const char* code, const FieldRow* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const FieldRow& f = rows[i];
        const bool ok = upsert(PLX, PLX.PLXLLAVE, [&] {
            PLX.POLITICA = code;
            PLX.CNS = f.cns;
            PLX.NOM_CAMPO = f.name;
            PLX.CAMPO_REL = f.column;
            PLX.LONGITUD = f.width;
            PLX.TIPO = f.type;
            PLX.DEFECTO = f.fixed != nullptr ? "S" : "";
            PLX.VAL_A = f.fixed != nullptr ? f.fixed : "";
            PLX.DECIMALES = f.decimals;
            PLX.DESCRIPCION = f.description;
        });
        if (!ok) return false;
    }
    return true;
}

// The settings of the exports: the month goes to the employer's own ledger (mode 2), the
// voucher NOM alone to the flat files (the CSV's blanks are the standard parameters').
bool put_export_settings() {
    auto row = [](const char* key, const char* value, const char* description,
                  const char* type = "Alfanumerica", const char* default_value = "") {
        ParameterRow r;
        r.key = key;
        r.value = value;
        r.description = description;
        r.type = type;
        r.default_value = default_value;
        return r;
    };
    const ParameterRow rows[] = {
        row("TOSK:MnjNatComp", "S", "Manjea Nativa por comprobante", "Alfanumerica", "N"),
        row("Tosk:NativaMCH", "2", "Exportacion Nativa 1-Quintara,2-VevePlain", "Numerica"),
        row("Tosk:NativaMCHNOM", "0", "Exportacion Nativa 1-Quintara,2-VevePlain", "Numerica"),
        row("Tosk:Sologenera", "0", "Solo genera tablas base", "Numerica", "0"),
        row("Tosk:Motor", "", "Motor de Base de datos Utilizado"),
        row("Tosk:CodMoneda", "1008", "Codigo de la Moneda Veve Zevuz"),
        row("Tosk:NombreNBD", "LIBRO", "Codigo de la Base de Datos Veve Zevuz"),
    };
    for (const ParameterRow& r : rows) {
        if (!put_parameter(r)) return false;
    }
    return true;
}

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
    // the standard configuration's files; the demo's own flat files and ledger follow.
    return put_policy("NOMPLANO", "Interfaz contable con palabras clave", "nomplano.txt", "D",
                      "C") &&
           put_fields("NOMPLANO", kNomplano, sizeof kNomplano / sizeof kNomplano[0]) &&
           put_policy("NOMDETAL", "Interfaz contable descriptiva", "nomdetal.txt") &&
           put_fields("NOMDETAL", kNomdetal, sizeof kNomdetal / sizeof kNomdetal[0]) &&
           put_policy("NOMCTAS", "Interfaz contable por concepto", "nomctas.txt") &&
           put_fields("NOMCTAS", kNomctas, sizeof kNomctas / sizeof kNomctas[0]) &&
           put_policy("NATIV", "Interfaz libro propio", "libro.txt", "", "", kNativeOrder,
                      kNativeBreak) &&
           put_fields("NATIV", kNativ, sizeof kNativ / sizeof kNativ[0]) && put_export_settings() &&
           make_ledger();
}

}  // namespace demo
