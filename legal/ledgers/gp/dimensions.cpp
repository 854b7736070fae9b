// The analytic dimensions of a journal line or payables instalment: whether its account
// takes codes (its account class), and the code rows of the dimensions, each code found in
// the ledger's dimension codes from the line's structure field that names the dimension.
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/fcti.h"
#include "data/tables/mch.h"
#include "data/tables/puc.h"
#include "data/tables/trc.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/tables.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace gp {

namespace {

// The account index as a whole number: the text column is never put into a statement.
bool dims_index_number(const std::string& text, std::int32_t& out) {
    // A text is taken only when nothing is left over: "  1205" gives 1205, while a blank text,
    // "12A", "+12" or a number beyond 32 bits is refused. `out` may already have been written when
    // the answer is false ("12A" leaves 12 in it), so callers may use it only after true.
    const std::string t = rt::clip(text);
    const char* first = t.data();
    // from_chars does not skip leading blanks itself, so a right-aligned number would be refused
    // without the loop below.
    const char* last = t.data() + t.size();
    while (first < last && *first == ' ') ++first;
    if (first == last) return false;
    const auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

// The line's field that a structure name names, on the side's record (null: no such name).
const rt::TextStorage* dims_field(const std::string& name, bool fin, bool cost_centre_name) {
    // One structure name with the two columns it may stand for: the journal line's and the
    // payables instalment's.
    struct Row {
        const char* name;
        const rt::TextStorage* mch;
        const rt::TextStorage* fcti;
    };
    // The rows hold addresses of the record buffers, not copies, so the caller reads whatever line
    // is loaded when it uses the pointer. The structure name and the column name may differ:
    // "DEPTO" leads to DPTO.
    const Row rows[] = {
        {"AREA", &MCH.AREA, &FCTI.AREA},
        {"CCOSTO", &MCH.CCOSTO, &FCTI.CCOSTO},
        {"DEPTO", &MCH.DPTO, &FCTI.DPTO},
        {"DIVISION", &MCH.DIVISION, &FCTI.DIVISION},
        {"SUBDIVISION", &MCH.SUBDIVISION, &FCTI.SUBDIVISION},
        {"PRODUCTO", &MCH.PRODUCTO, &FCTI.PRODUCTO},
        {"PROYECTO", &MCH.PROYECTO, &FCTI.PROYECTO},
        {"GRUPO", &MCH.GRUPO, &FCTI.GRUPO},
        {"SUBGRUPO", &MCH.SUBGRUPO, &FCTI.SUBGRUPO},
        {"NIVEL", &MCH.NIVEL, &FCTI.NIVEL},
        {"SECCION", &MCH.SECCION, &FCTI.SECCION},
        {"SUCURSAL", &MCH.SUCURSAL, &FCTI.SUCURSAL},
        {"UBICACION", &MCH.UBICACION, &FCTI.UBICACION},
    };
    // The names in the table are in capitals, so the name is brought to capitals and clipped
    // before the exact comparison; "Area " finds AREA.
    const std::string key = rt::upper(rt::clip(name));
    for (const Row& r : rows) {
        if (key == r.name) return fin ? r.mch : r.fcti;
    }
    // The long name of the cost centre counts only for a caller that asks for it.
    // InsertarDimension asks in the versions with dims_verbose; ValidarDimension never does, so
    // there the same name ends as an unknown structure.
    if (cost_centre_name && key == "CENTRO DE COSTOS") return fin ? &MCH.CCOSTO : &FCTI.CCOSTO;
    return nullptr;
}

// The field's value as the literal looked up: a blank one is the literal of one blank.
std::string dims_code_literal(const rt::TextStorage& field) {
    // Only the first 30 characters take part in the lookup; a longer value is searched by its cut
    // form.
    const std::string value = rt::fit_at_most(rt::clip(field.str()), 30);
    return FNSQLFMT(value.empty() ? std::string(" ") : value);
}

std::string dims_num(std::int32_t n) {
    return std::to_string(n);
}

}  // namespace

// Tells whether the account has a class row in AAG00200. The answer comes from a count that
// `carry` sends and that is then read through PM00200: its first column arrives in VENDORID, the
// second in VENDNAME. False also covers a bad index and a failed statement, which differ from a
// plain "no" only by the failure reported.
bool ExportadorGP::VerAnlCta(const std::string& accountIndex) {
    // A negative class means it has not been read yet, so the option is looked up once and then
    // kept. The member outlives the call, and the "S" search below may replace it with the class
    // found for an account.
    if (ClassAnlGP < 0) ClassAnlGP = static_cast<std::int32_t>(num("Tosk:ClassAnlGP"));
    const std::string search = rt::upper(txt("Tosk:buscarclasegp"));
    std::int32_t index = 0;
    // The check comes before any statement is built, so only the converted number, never the
    // column's text, reaches the SQL.
    if (!dims_index_number(accountIndex, index)) {
        fail_line("Indice GP de la cuenta " + PUC.CUENTA.clip() +
                  " no es un numero: " + rt::clip(accountIndex));
        return false;
    }
    // Some versions want the index quoted and others bare; both forms are made from the converted
    // number, so blanks or leading zeros of the column are gone: "0012" becomes 12.
    const std::string literal =
        p.dims_quoted_index ? FNSQLFMT(std::to_string(index)) : std::to_string(index);
    // With "N" only rows of the configured class are counted, and as there is no GROUP BY one row
    // returns even when nothing matches, with count 0. With any other setting the account's rows
    // are counted per class, one result row for each, and an account without a class returns no
    // row at all.
    const std::string sql =
        search != "N"
            ? " SELECT COUNT(ACTINDX),aaAcctClassID  FROM " + hinted("AAG00200") +
                  "  WHERE ACTINDX = " + literal + " GROUP BY aaAcctClassID "
            : " SELECT COUNT(ACTINDX)  FROM " + hinted("AAG00200") +
                  "  WHERE ACTINDX = " + literal + " AND aaAcctClassID = " + dims_num(ClassAnlGP);
    trace("* Loc:buscarclasegp " + txt("Tosk:buscarclasegp") + " FILTRO " + sql +
          " Loc:ClassAnlGP " + dims_num(ClassAnlGP));
    if (!carry(sql)) {
        ErrorProcesar("Error En Sentencia SQL " + sql + " " + rt::clip(rt::driver_message()),
                      p.dims_verbose ? "VerAnlCta" : "");
        return false;
    }
    long count = 0;
    bool any = false;
    // All rows are read and the last one stands: for an account with two classes, the count and
    // class kept are those of the second row returned.
    while (PM00200.next()) {
        any = true;
        count = static_cast<long>(rt::to_number(PM00200.VENDORID.clip()));
        // Only "S" takes over the class found. The statement for "N" selects no second column, so
        // reading a class from VENDNAME there would put a meaningless value into ClassAnlGP.
        if (search == "S") {
            ClassAnlGP = static_cast<std::int32_t>(rt::to_number(PM00200.VENDNAME.clip()));
        }
    }
    // Both empty results must give false: no row (the grouped statement) and a row with count 0
    // (the statement for "N").
    const bool exists = any && count != 0;
    trace("VerAnlCta cuenta " + rt::clip(accountIndex) + " puc:cuenta  " + PUC.CUENTA.clip() +
          " *  Existe=" + (exists ? "1" : "0") + " Loc:claseAnlGp " + dims_num(ClassAnlGP) +
          " Cantidad " + std::to_string(count));
    return exists;
}

// Writes the code rows of one account: its class leads to the class's dimensions, each dimension
// to its structure name, and InsertarDimension writes the row. The side "FIN" works on MCH, any
// other on FCTI. The assignment record of that side (AAG10002 or AAG20002) must already be filled,
// since its keys are copied into each row. It stops at the first failure, and nothing here takes
// back the rows already written.
bool ExportadorGP::ProcesarAnaliticaCuenta(const std::string& accountIndex,
                                           const std::string& side) {
    trace(" Procesar  Analitica Cuenta Cnspuc=" + rt::clip(accountIndex) + " Modulo=" + side);
    const std::string account = side == "FIN" ? MCH.CUENTA.clip() : FCTI.IMPUTACION.clip();
    std::int32_t index = 0;
    if (!dims_index_number(accountIndex, index)) {
        fail_line("Indice GP de la cuenta " + account +
                  " no es un numero: " + rt::clip(accountIndex));
        return false;
    }
    const std::string classes =
        " SELECT * FROM " + hinted("AAG00200") + "  WHERE ACTINDX = " + std::to_string(index);
    if (p.dims_first_descr) trace("filtro " + classes);
    if (!AAG00200.send_sql(classes)) {
        fail_line(std::string(p.dims_r2_texts ? "Error En Sentencia SQL ProcesarAnaliticaCuenta "
                                              : "Error En Sentencia SQL ") +
                  classes + " " + rt::clip(rt::driver_message()));
        return false;
    }
    bool any = false;
    std::int32_t klass = 0;
    // Should the account have several class rows, the last one read decides which dimensions are
    // used.
    while (AAG00200.next()) {
        any = true;
        klass = AAG00200.aaAcctClassID;
        if (p.dims_verbose) {
            trace(" Agrupacion " + dims_num(klass) + " AAG00200:aaAcctClassID " +
                  dims_num(AAG00200.aaAcctClassID));
        }
    }
    // An account without a class takes no codes, so this is a normal end: traced, with nothing
    // written.
    if (!any) {
        trace("Agrupacion de cuentas para la cuenta " + account + " Con CnsPuc " +
              rt::clip(accountIndex) + "No en contrado para modulo " + side);
        return true;
    }
    if (p.dims_verbose) trace("AGRUPACION " + dims_num(klass));
    // The join to AAG00400 serves only the order: aaOrder decides the sequence in which the
    // dimensions are handled and their code rows added.
    const std::string dims =
        " SELECT A2.*  FROM AAG00202 A2," + hinted("AAG00400 A4") +
        "  WHERE A2.aaTrxDimID = A4.aaTrxDimID  AND A2.aaAcctClassID = " + dims_num(klass) +
        " ORDER BY A4.aaOrder ";
    trace("*ProcesarAnaliticaCuenta " + dims);
    if (!AAG00202.send_sql(dims)) {
        if (p.dims_r2_texts) {
            fail_line("Error En Sentencia SQL AAG00202 ProcesarAnaliticaCuenta " + dims + " " +
                      rt::clip(rt::driver_message()));
        }
        ErrorProcesar("Error En Sentencia SQL " + dims + " " + rt::clip(rt::driver_message()),
                      "ProcesarAnaliticaCuenta");
        return false;
    }
    // The ids are collected first, so this result is read to its end before the loop sends the
    // further statements each dimension needs.
    std::vector<std::int32_t> ids;
    while (AAG00202.next()) ids.push_back(AAG00202.aaTrxDimID);
    for (const std::int32_t d : ids) {
        if (p.dims_verbose) {
            trace("Dimppal " + dims_num(d) + " AAG00202:aaTrxDimID " + dims_num(d));
        }
        const std::string one =
            "SELECT * FROM " + hinted("AAG00400") + "  WHERE aaTrxDimID = " + dims_num(d);
        if (p.dims_first_descr) trace("* " + one);
        if (!AAG00400.send_sql(one)) {
            if (p.dims_r2_texts) {
                fail_line("Error En Sentencia SQL AAG00400 ProcesarAnaliticaCuenta " + one + " " +
                          rt::clip(rt::driver_message()));
            }
            ErrorProcesar("Error En Sentencia SQL " + one + " " + rt::clip(rt::driver_message()),
                          "ProcesarAnaliticaCuenta");
            return false;
        }
        // Stays empty when AAG00400 has no row for the dimension; InsertarDimension then refuses
        // the empty name, and the whole account fails.
        std::string name;
        while (AAG00400.next()) {
            // The second description carries the structure name. With dims_first_descr a blank one
            // falls back to the first: a blank aaTrxDimDescr2 with "CCOSTO" in aaTrxDimDescr gives
            // "CCOSTO". The cut to 20 characters still leaves room for the longest name dims_field
            // knows, "CENTRO DE COSTOS" with 16.
            name = rt::fit_at_most(AAG00400.aaTrxDimDescr2.clip(), 20);
            if (rt::clip(name).empty() && p.dims_first_descr) {
                name = rt::fit_at_most(AAG00400.aaTrxDimDescr.clip(), 20);
            }
            if (p.dims_verbose) {
                trace("Indice " + name + " AAG00400:aaTrxDimDescr " +
                      AAG00400.aaTrxDimDescr.clip());
            }
        }
        if (p.dims_verbose) {
            trace(" InsertarDimension Dimppal " + dims_num(d) + "Indice " + name + " Modulo " +
                  side);
        }
        if (!InsertarDimension(d, side, name)) {
            ErrorProcesar(
                "Error al Ejecutar InsertarDimension " + dims_num(d) + " del Modulo " + side,
                "ProcesarAnaliticaCuenta");
            return false;
        }
    }
    return true;
}

// Adds the code row of dimension `d` for the current line, its code being the one AAG00401 holds
// for the value of the named field. An empty name, or a value the ledger has no code for, is a
// failure; a name that matches no field is only traced and gives true without a row.
bool ExportadorGP::InsertarDimension(std::int32_t d, const std::string& side,
                                     const std::string& structure) {
    const bool fin = side == "FIN";
    const std::string name = rt::upper(rt::clip(structure));
    if (name.empty()) {
        fail_line(std::string(p.dims_index_lead) + dims_num(d) + " No encontrado " + structure);
        return false;
    }
    const rt::TextStorage* field = dims_field(name, fin, p.dims_verbose);
    if (field == nullptr) {
        trace_always("Indice " + name + (fin ? " No existe en MCH" : " No existe en FCTI"));
        return true;
    }
    const std::string code = dims_code_literal(*field);
    const std::string sql = " SELECT *  FROM " + hinted("AAG00401") +
                            "        WHERE aaTrxDimCode = " + code +
                            " AND aaTrxDimID = " + dims_num(d);
    trace(sql);
    if (!AAG00401.send_sql(sql)) {
        fail_line("Error En Sentencia SQL " + sql + " " + rt::clip(rt::driver_message()));
        return false;
    }
    // 0 stands for "no code", so a code is accepted only with an id other than 0; of several
    // matches the last one read is used.
    std::int32_t found = 0;
    while (AAG00401.next()) found = AAG00401.aaTrxDimCodeID;
    // Error 90 after the read is traced but does not end the method: what follows depends only on
    // whether an id was found.
    if (rt::error_code() == 90) {
        trace_always("eRROR NEXT AAG00401 " + rt::error_text() + rt::clip(rt::driver_message()));
    }
    trace("* IdEstrPpal = " + dims_num(found));
    if (found == 0) {
        fail_line("Dimension " + dims_num(d) + " del " + name + " valor  " + code +
                  " No encontrado en GP " + " MCH:MCPCNS " + MCH.MCPCNS.clip() + " ");
        return false;
    }
    if (fin) {
        // The buffer is cleared first so that no column keeps a value from the row added before;
        // only the keys of the assignment, the dimension and the code are then set.
        AAG10003.clear();
        AAG10003.aaGLWorkHdrID = AAG10002.aaGLWorkHdrID;
        AAG10003.aaGLWorkDistID = AAG10002.aaGLWorkDistID;
        AAG10003.aaGLWorkAssignID = AAG10002.aaGLWorkAssignID;
        AAG10003.aaTrxDimID = d;
        AAG10003.aaTrxCodeID = found;
        if (!AAG10003.add()) {
            const std::string text = rt::clip("Error al Crear Datos en Tabla AAG10003 " +
                                              rt::clip(rt::driver_message()) +
                                              (p.dims_verbose ? " Dimension " : "Dimension ") +
                                              dims_num(d) + " del " + name + " valor  " + code);
            trace_always(text);
            ErrorProcesar(text, "InsertarDimension");
            return false;
        }
        // The condition names the assignment and not the dimension, so the reset covers every code
        // row the assignment has so far, including those added by earlier calls for other
        // dimensions.
        const std::string update =
            " UPDATE AAG10003 SET  aaCodeErrors  = 0x00000000  WHERE aaGLWorkHdrID = " +
            dims_num(AAG10002.aaGLWorkHdrID) +
            " AND aaGLWorkDistID = " + dims_num(AAG10002.aaGLWorkDistID) +
            " AND aaGLWorkAssignID = " + dims_num(AAG10002.aaGLWorkAssignID);
        if (!carry(update)) {
            fail_line("Error al Actualizar Datos en Tabla AAG10003");
            return false;
        }
        return true;
    }
    // From here on the payables side does the same with the subledger tables, taking the keys from
    // AAG20002.
    AAG20003.clear();
    AAG20003.aaSubLedgerHdrID = AAG20002.aaSubLedgerHdrID;
    AAG20003.aaSubLedgerDistID = AAG20002.aaSubLedgerDistID;
    AAG20003.aaSubLedgerAssignID = AAG20002.aaSubLedgerAssignID;
    AAG20003.aaTrxDimID = d;
    AAG20003.aaTrxCodeID = found;
    if (!AAG20003.add()) {
        ErrorProcesar("Error al Crear Datos en Tabla AAG20003 " + rt::clip(rt::driver_message()),
                      "CntAnlfcti");
        return false;
    }
    const std::string update =
        " UPDATE AAG20003 SET  aaCodeErrors  = 0x00000000  WHERE aaSubLedgerHdrID = " +
        dims_num(AAG20002.aaSubLedgerHdrID) +
        " AND aaSubLedgerDistID = " + dims_num(AAG20002.aaSubLedgerDistID) +
        " AND aaSubLedgerAssignID = " + dims_num(AAG20002.aaSubLedgerAssignID);
    if (!carry(update)) {
        ErrorProcesar(
            "Error al Actualizar Datos en Tabla AAG20003 " + rt::clip(rt::driver_message()),
            "CntAnlfcti");
        return false;
    }
    return true;
}

// Besides checking, this writes rows: the code of the dimension related to `d` and, depending on
// dimension_order, the code of `d` itself. Unlike InsertarDimension it takes the structure name
// from TRC, by company and dimension. All lookups come before the first add, so a code or relation
// that is not found leaves no row behind. The side's assignment record must be filled beforehand.
bool ExportadorGP::ValidarDimension(std::int32_t d, const std::string& side) {
    const bool fin = side == "FIN";
    const std::string table = fin ? "AAG10003" : "AAG20003";
    rt::OpenedHere trc(TRC);
    const std::string structures = " SELECT * FROM " + hinted("TRC") +
                                   " WHERE COMPANIA = " + FNSQLFMT(WEP.COMPANIA.clip()) +
                                   " AND TRC.AATRXDIMID = " + FNSQLFMT(dims_num(d));
    if (!TRC.send_sql(structures)) {
        fail_line(std::string(p.dims_r2_texts ? "Error En Sentencia SQL ProcesarAnalitica "
                                              : "Error En Sentencia SQL ") +
                  structures + " " + rt::clip(rt::driver_message()));
        return false;
    }
    std::string name;
    // The first row gives the name; the loop after it only reads the result to its end.
    if (TRC.next()) name = rt::upper(TRC.INDICE.clip());
    while (TRC.next()) {
    }
    if (name.empty()) {
        fail_line(
            std::string(p.dims_r2_texts ? "Error Indice Con AATRXDIMID " : p.dims_index_lead) +
            dims_num(d) + " No encontrado");
        return false;
    }
    const rt::TextStorage* field = dims_field(name, fin, false);
    // As in InsertarDimension, an unknown structure name is no failure: true is returned and
    // neither row is written.
    if (field == nullptr) {
        trace_always("Indice " + name + (fin ? " No existe en MCH" : " No existe en FCTI"));
        return true;
    }
    const std::string code = dims_code_literal(*field);
    const std::string codes = " SELECT *  FROM " + hinted("AAG00401") +
                              "        WHERE aaTrxDimCode = " + code +
                              " AND aaTrxDimID = " + dims_num(d);
    trace(codes);
    if (!AAG00401.send_sql(codes)) {
        fail_line(std::string(p.dims_r2_texts ? "Error En Sentencia SQL procesaranalitica "
                                              : "Error En Sentencia SQL ") +
                  codes + " " + rt::clip(rt::driver_message()));
        return false;
    }
    std::int32_t own = 0;
    while (AAG00401.next()) own = AAG00401.aaTrxDimCodeID;
    trace("* IdEstrPpal = " + dims_num(own));
    if (own == 0) {
        fail_line("Dimension " + dims_num(d) + " del " + name + " valor  " + code +
                  " No encontrado en GP");
        return false;
    }
    const std::string relations = " SELECT * FROM " + hinted("AAG00405") +
                                  "  WHERE aaTrxDimID = " + dims_num(d) +
                                  " AND aaTrxDimRelType = 4 ";
    if (!AAG00405.send_sql(relations)) {
        fail_line("Error En Sentencia SQL " + relations + " " + rt::clip(rt::driver_message()));
        return false;
    }
    // Several relations of this type would leave the last one read; 0 means there is none, and
    // without a related dimension the line cannot be coded.
    std::int32_t related = 0;
    while (AAG00405.next()) related = AAG00405.aaRelTrxDimID;
    if (related == 0) {
        fail_line("Estructura Relacionada al " + name +
                  " No encontrada con id dimension =" + dims_num(d));
        return false;
    }
    // The roles turn round between the two tables: AAG00405 has `d` as aaTrxDimID, while here `d`
    // is aaRelTrxDimID. For instance, with d = 3, own = 41 and related = 5, the row sought has
    // aaRelTrxDimID 3, aaRelTrxDimCodeID 41 and aaTrxDimID 5, and its aaTrxDimCodeID is the
    // related code.
    const std::string related_codes = " SELECT *  FROM " + hinted("AAG00406") +
                                      "        WHERE aaRelTrxDimCodeID = " + dims_num(own) +
                                      " AND aaRelTrxDimID = " + dims_num(d) +
                                      " AND aaTrxDimID = " + dims_num(related);
    trace("* " + related_codes);
    if (!AAG00406.send_sql(related_codes)) {
        fail_line("Error En Sentencia SQL " + related_codes + " " + rt::clip(rt::driver_message()));
        return false;
    }
    std::int32_t related_code = 0;
    while (AAG00406.next()) related_code = AAG00406.aaTrxDimCodeID;
    trace("* IdEstrSec = " + dims_num(related_code));
    if (related_code == 0) {
        ErrorProcesar(
            "Dimension de Estructura asociada al " + name + " " + code + " No encontrado en GP",
            "Validacion Cnt Analitica");
        return false;
    }
    // One code row of the assignment just written, on the side's table.
    const auto code_row = [&](std::int32_t dimension, std::int32_t code_id) {
        bool ok = false;
        // Both sides copy the three keys of their own assignment record, so that record must not
        // be moved to another row between the two calls below.
        if (fin) {
            AAG10003.clear();
            AAG10003.aaGLWorkHdrID = AAG10002.aaGLWorkHdrID;
            AAG10003.aaGLWorkDistID = AAG10002.aaGLWorkDistID;
            AAG10003.aaGLWorkAssignID = AAG10002.aaGLWorkAssignID;
            AAG10003.aaTrxDimID = dimension;
            AAG10003.aaTrxCodeID = code_id;
            ok = AAG10003.add();
        } else {
            AAG20003.clear();
            AAG20003.aaSubLedgerHdrID = AAG20002.aaSubLedgerHdrID;
            AAG20003.aaSubLedgerDistID = AAG20002.aaSubLedgerDistID;
            AAG20003.aaSubLedgerAssignID = AAG20002.aaSubLedgerAssignID;
            AAG20003.aaTrxDimID = dimension;
            AAG20003.aaTrxCodeID = code_id;
            ok = AAG20003.add();
        }
        if (!ok) {
            fail_line("Error al Crear Datos en Tabla " + table + " " +
                      rt::clip(rt::driver_message()));
        }
        return ok;
    };
    // The related dimension's row goes in first, and if that fails the row of `d` is not tried.
    if (!code_row(related, related_code)) return false;
    if (fin) {
        trace("* INSERCION EN AAG10003  CON LA ESTRUCTURA SECUNDARIA Dimsec = " +
              dims_num(related) + " IdEstrSec = " + dims_num(related_code));
    }
    // Only order 1 adds the row of `d` here; with any other value the related row is the only one
    // this method writes.
    if (dimension_order == 1) {
        if (!code_row(d, own)) return false;
        if (fin) {
            trace(
                "* INSERCION EN AAG10003  CON LA ESTRUCTURA SECUNDARIA DEL CENTRO DE COSTO "
                "Dimppal = " +
                dims_num(d) + " IdEstrPpal = " + dims_num(own));
        }
    }
    // Sent after the adds, so one statement resets the error column of both rows, as its condition
    // takes in the whole assignment. If it fails the result is false, though the rows added above
    // are not removed here.
    const std::string update =
        fin ? " UPDATE AAG10003 SET  aaCodeErrors  = 0x00000000  WHERE aaGLWorkHdrID = " +
                  dims_num(AAG10002.aaGLWorkHdrID) +
                  " AND aaGLWorkDistID = " + dims_num(AAG10002.aaGLWorkDistID) +
                  " AND aaGLWorkAssignID = " + dims_num(AAG10002.aaGLWorkAssignID)
            : " UPDATE AAG20003 SET  aaCodeErrors  = 0x00000000  WHERE aaSubLedgerHdrID = " +
                  dims_num(AAG20002.aaSubLedgerHdrID) +
                  " AND aaSubLedgerDistID = " + dims_num(AAG20002.aaSubLedgerDistID) +
                  " AND aaSubLedgerAssignID = " + dims_num(AAG20002.aaSubLedgerAssignID);
    if (!carry(update)) {
        fail_line(fin ? std::string("Error al Actualizar Datos en Tabla AAG10003")
                      : "Error al Actualizar Datos en Tabla AAG20003 " +
                            rt::clip(rt::driver_message()));
        return false;
    }
    return true;
}

}  // namespace gp
