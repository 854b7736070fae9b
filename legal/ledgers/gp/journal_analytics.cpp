// The analytic rows of the journal entries: the header of each entry under a number of the
// ledger's series, each line's distribution, assignment and dimension codes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/fcti.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/puc.h"
#include "data/tables/trc.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/tables.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace gp {

namespace {

// Brings a setting to one form before it is compared, so "n" and "N " both count as "N".
std::string gl_analytic_upper(const std::string& s) {
    return rt::upper(rt::clip(s));
}

}  // namespace

namespace {

// A day with zero time, the form in which this code fills the analytic date fields.
rt::DateTime analytics_day(rt::Date d) {
    return rt::DateTime{d, rt::Time{}};
}

}  // namespace

// Takes the next number of a series by raising the counter first and reading it afterwards: a
// counter at 41 becomes 42, and 42 is returned. The result is -1 on an error and also when no
// counter row matches, so callers must test for a negative.
std::int32_t ExportadorGP::CnsCntAnl(std::int32_t series) {
    // The counter is kept per company, found through the database name in the settings. The update
    // and the select share this filter, so that the row read is the row just raised.
    const std::string company = " AND CMPANYID in (  " + std::string(" SELECT CMPANYID FROM ") +
                                hinted("SY01500") + " " +
                                " WHERE INTERID = " + FNSQLFMT(txt("Tosk:NombreNBD")) + ")";
    // The number is raised and read under the row's lock, so two exports (or another
    // program of the ledger) never take one number.
    rt::OutsideTransaction own;
    // Opened only when the run has no transaction of its own; in that case the raise belongs to
    // the run and is undone with it.
    if (!transaction.active() && !own.begin({&AAG00102})) {
        fail_line("Error al Actualizar en Tabla AAG00102 " + rt::clip(rt::driver_message()));
        return -1;
    }
    // The order matters: the update locks the row until the transaction ends, so a second export
    // waits here. Reading first would let both see 41 and both take 42.
    const std::string raise =
        " UPDATE AAG00102 SET AAROWID = AAROWID + 1 WHERE aaTableID = " + std::to_string(series) +
        company;
    if (!AAG00102.send_sql(raise)) {
        fail_line("Error al Actualizar en Tabla AAG00102 " + rt::clip(rt::driver_message()));
        return -1;
    }
    const std::string sql = " SELECT * FROM " + hinted("AAG00102") +
                            "   WHERE aaTableID = " + std::to_string(series) + company;
    if (p.dims_verbose) {
        trace(" BUSCAR CONSECUTIVO " + std::to_string(-1));
        trace("FILTRADO AAG00102 PARA BUSCAR CONSECUTIVO " + sql);
        trace(" FILTRADO AAG00102 " + sql);
    } else {
        trace(sql);
    }
    if (!AAG00102.send_sql(sql)) {
        fail_line("Error En Sentencia SQL " + sql + "\r\n" + rt::clip(rt::driver_message()));
        return -1;
    }
    // Remains -1 if the select returns nothing, which happens when the series or the company has
    // no counter row.
    std::int32_t number = -1;
    while (AAG00102.next()) {
        // The row read is already raised: the number it held before is one less.
        if (p.dims_verbose) {
            trace(" CONSECUTIVO AAG00102:aaRowID " + std::to_string(AAG00102.aaRowID - 1));
        }
        number = AAG00102.aaRowID;
    }
    // A number whose raise could not be committed is not handed out, since another export could
    // receive it too.
    if (own.active() && !own.commit()) {
        fail_line("Error al Actualizar en Tabla AAG00102 " + rt::clip(rt::driver_message()));
        return -1;
    }
    trace(" Serie " + std::to_string(series) + " CNS " + std::to_string(number));
    return number;
}

// Writes the analytic header for the entry whose header was just inserted, taking JRNENTRY from
// GL10000. Its number stays in the AAG10000 record, and CntAnlMCH puts it on each line's rows, so
// that record must keep its contents until the voucher's last line.
bool ExportadorGP::CntAnlmcp() {
    AAG10000.clear();
    const std::int32_t number = CnsCntAnl(10000);
    // No analytic header goes in without a number of its own; the false result makes CrearMCP fail
    // and keeps the voucher's lines from being written.
    if (number < 0) {
        trace_always("En Metodo CnsCntAnl(), Consecutivo = " + std::to_string(number));
        return false;
    }
    AAG10000.aaGLWorkHdrID = number;
    AAG10000.JRNENTRY = GL10000.JRNENTRY;
    AAG10000.RCTRXSEQ = 0;
    // The voucher's own accounting date, also when the entry takes the closing date.
    AAG10000.GLPOSTDT = analytics_day(MCP.FECHACTABLE);
    AAG10000.aaTRXType = 1;
    if (!AAG10000.add()) {
        trace_always("Error al Crear Datos en Tabla AAG10000 " + rt::clip(rt::driver_message()));
        return false;
    }
    // Follows the insert because the update finds the row by its new number; the record filled
    // above does not set this column.
    if (!carry(" UPDATE AAG10000 SET aaHdrErrors = 0x00000000  WHERE aaGLWorkHdrID = " +
               std::to_string(number))) {
        trace_always("Error al Actualizar Datos en Tabla AAG10000 " +
                     rt::clip(rt::driver_message()));
        return false;
    }
    return true;
}

// Writes a chain for one journal line: the distribution in AAG10001, its assignment in AAG10002
// and, where the account calls for it, dimension codes below that. `line` is the ordinal within
// the voucher and, with the header number, forms the key, so it must differ from line to line.
bool ExportadorGP::CntAnlMCH(std::int32_t line) {
    const std::int32_t header = AAG10000.aaGLWorkHdrID;
    const rt::DateTime base{rt::make_date(1, 1, 1900), rt::Time{}};
    // The record is not cleared first: a field that is not set here keeps the value of the
    // previous line, so a new column needs its own assignment.
    AAG10001.aaGLWorkHdrID = header;
    AAG10001.aaGLWorkDistID = line;
    AAG10001.INTERID = txt("Tosk:NombreNBD");
    AAG10001.CORRESPONDINGUNIT = "";
    AAG10001.ACTINDX = static_cast<std::int32_t>(rt::to_number(PUC.CNSPUC_GP.clip()));
    AAG10001.ACCTTYPE = GL10001.ACCTTYPE;
    AAG10001.aaBrowseType = 1;
    AAG10001.DECPLACS = 2;
    AAG10001.FXDORVAR = 0;
    // Amounts come from the ledger line just written, not from MCH, so both sides carry the same
    // debit and credit split.
    AAG10001.DEBITAMT = AAG10001.ORDBTAMT = GL10001.DEBITAMT;
    AAG10001.CRDTAMNT = AAG10001.ORCRDAMT = GL10001.CRDTAMNT;
    AAG10001.CURNCYID = txt("Tosk:nomMoneda");
    AAG10001.CURRNIDX = static_cast<std::int16_t>(num("Tosk:CodMoneda"));
    AAG10001.RATETPID = "";
    AAG10001.EXGTBLID = "";
    AAG10001.XCHGRATE = AAG10001.DENXRATE = 0;
    AAG10001.EXCHDATE = AAG10001.TIME1 = base;
    AAG10001.RTCLCMTD = AAG10001.MCTRXSTT = 0;
    // Ties the distribution to its ledger line by the stepped sequence, while aaGLWorkDistID holds
    // the plain ordinal.
    AAG10001.SQNCLINE = GL10001.SQNCLINE;
    AAG10001.aaCustID = AAG10001.aaVendID = AAG10001.aaSiteID = AAG10001.aaItemID = 0;
    AAG10001.aaCopyStatus = 8;
    AAG10001.aaWinWasOpen = 1;
    AAG10001.aaOffsetAcct = 0;
    AAG10001.aaChangeDate = analytics_day(MCP.FECHACTABLE);
    AAG10001.aaChangeTime = base;
    AAG10001.DEX_ROW_ID = 0;  // the identity is the ledger's, line after line
    if (!AAG10001.add()) {
        fail_line("Error al Crear Datos en Tabla AAG10001 " + rt::clip(rt::driver_message()));
        return false;
    }
    // Used by both error-column updates below; the second adds the assignment number to it.
    const std::string keys = "  WHERE aaGLWorkHdrID = " + std::to_string(header) +
                             " AND aaGLWorkDistID = " + std::to_string(line);
    if (!carry(" UPDATE AAG10001 SET  aaDistErrors  = 0x00000000 " + keys)) {
        fail_line("Error al Actualizar Datos en Tabla AAG10001 " + rt::clip(rt::driver_message()));
        return false;
    }
    // The whole line goes to a single assignment, number 1, so its amounts are exactly those of
    // the distribution: a debit of 150 there is a debit of 150 here.
    AAG10002.aaGLWorkHdrID = header;
    AAG10002.aaGLWorkDistID = line;
    AAG10002.aaGLWorkAssignID = 1;
    AAG10002.DEBITAMT = AAG10002.ORDBTAMT = AAG10001.DEBITAMT;
    AAG10002.CRDTAMNT = AAG10002.ORCRDAMT = AAG10001.CRDTAMNT;
    AAG10002.aaAssignedPercent = 10000;
    AAG10002.DISTREF = "";
    AAG10002.NOTEINDX = 0;
    AAG10002.DEX_ROW_ID = 0;
    if (!AAG10002.add()) {
        fail_line("Error al Crear Datos en Tabla AAG10002 " + rt::clip(rt::driver_message()));
        return false;
    }
    trace("* INSERCION EN AAG10002  AAG10002:aaGLWorkHdrID " + std::to_string(header) +
          " AAG10000:aaGLWorkHdrID " + std::to_string(header) + " AAG10002:aaGLWorkDistID " +
          std::to_string(line) + " AAG10001:aaGLWorkDistID " + std::to_string(line));
    if (!carry(" UPDATE AAG10002 SET  aaAssignErrors  = 0x00000000 " + keys +
               " AND aaGLWorkAssignID = 1")) {
        fail_line("Error al Actualizar Datos en Tabla AAG10002 " + rt::clip(rt::driver_message()));
        return false;
    }
    // False is not a failure: the account takes no dimension codes, and the line is complete with
    // its distribution and assignment.
    if (!VerAnlCta(PUC.CNSPUC_GP.clip())) return true;
    // Three ways to code the line, tested in this order: "Tosk:UsaMultDimGP" at "N" means cost
    // centre, whatever the hierarchy setting says; otherwise "Tosk:UsaJerarquia" at "S" means the
    // hierarchy's order; anything else, blanks included, goes by the account in
    // ProcesarAnaliticaCuenta.
    const std::string multi = gl_analytic_upper(txt("Tosk:UsaMultDimGP"));
    const std::string only_cc = gl_analytic_upper(txt("Tosk:UsarCCoGP"));
    const std::string order = gl_analytic_upper(txt("Tosk:UsaJerarquia"));
    trace("loc:UsaMultDimGP=" + rt::fit_at_most(txt("Tosk:UsaMultDimGP"), 1) +
          " Loc:UsarCCoGP=" + rt::fit_at_most(txt("Tosk:UsarCCoGP"), 1) +
          " Loc:UsaJerarquia=" + rt::fit_at_most(txt("Tosk:UsaJerarquia"), 1));
    // A blank "Tosk:UsarCCoGP" counts as cost centre only; the secondary structure is added just
    // for "N".
    if (multi == "N") return analytics_cost_centre("FIN", only_cc != "N");
    if (order == "S") {
        // The column order matters: analytics_dimension_order reads the order from the first
        // column and the dimension from the second.
        const std::string sql =
            " SELECT A4.aaOrder,A2.aaTrxDimID  FROM AAG00202 A2," + hinted("AAG00400 A4") +
            "         WHERE A2.aaTrxDimID = A4.aaTrxDimID  ORDER BY A4.aaOrder ";
        trace("* " + sql);
        return analytics_dimension_order(sql, "FIN",
                                         "Error al Procesar Contabilidad Analitica Contabilidad " +
                                             MCH.MCPCNS.clip() + " Cuenta " + MCH.CUENTA.clip());
    }
    if (!ProcesarAnaliticaCuenta(PUC.CNSPUC_GP.clip(), "FIN")) {
        fail_line("Error al Procesar Contabilidad Analitica Contabilidad " + MCH.MCPCNS.clip() +
                  " Cuenta " + MCH.CUENTA.clip() + " MCH:IDTERCERO " + MCH.IDTERCERO.clip() +
                  " MCH:DETALLE " + MCH.DETALLE.clip());
        return false;
    }
    trace("SALIO SIN PROBLEMAS DE ProcesarAnaliticaCuenta " + PUC.CNSPUC_GP.clip());
    return true;
}

// The cost-centre mode of a journal line ("FIN") or payables instalment ("CXP"): the cost
// centre's code (and, with "Tosk:UsarCCoGP" "N", the code of its related secondary
// structure first), as code rows of the side's assignment just written.
bool ExportadorGP::analytics_cost_centre(const std::string& side, bool only_cost_centre) {
    const bool fin = side == "FIN";
    const std::string centre = fin ? MCH.CCOSTO.str() : FCTI.CCOSTO.clip();
    rt::OpenedHere trc(TRC);
    // The dimension that stands for the cost centre is set per company in TRC, under the index
    // "Ccosto". Without that row, or with its dimension blank, the line is refused.
    TRC.clear();
    TRC.COMPANIA = WEP.COMPANIA.clip();
    TRC.INDICE = "Ccosto";
    if (!TRC.get(TRC.TRCLLAVE)) {
        fail_line("Indice Ccosto no Encontrado en tabla TRC para compañia " + WEP.COMPANIA.clip());
        return false;
    }
    if (fin) trace("* TRC:AATRXDIMID = " + TRC.AATRXDIMID.str());
    const std::string own = TRC.AATRXDIMID.clip();
    if (own.empty()) {
        fail_line("Dimension para Indice " + TRC.INDICE.clip() +
                  " no definido en tabla TRC, TRC:AATRXDIMID = " + TRC.AATRXDIMID.str());
        return false;
    }
    const auto own_id = static_cast<std::int32_t>(rt::to_long(own));
    std::int32_t principal = 0, secondary = 0;
    if (only_cost_centre) {
        principal = own_id;
    } else {
        // The payables' statement of the versions with the lock hint has a shorter gap.
        const std::string gap = !fin && p.select_hints ? "  " : "         ";
        const std::string sql = " SELECT A2.*  FROM AAG00202 A2," + hinted("AAG00400 A4") + gap +
                                "WHERE A2.aaTrxDimID = A4.aaTrxDimID  ORDER BY A4.aaOrder ";
        if (fin) trace("* " + sql);
        if (!AAG00202.send_sql(sql)) {
            fail_line("Error En Sentencia SQL " + sql + " " + rt::clip(rt::driver_message()));
            return false;
        }
        // The cost centre's dimension, compared as numbers; the last other one is the
        // secondary structure's.
        while (AAG00202.next()) {
            // With the centre's dimension 3 and rows 5, 3, 7, principal becomes 3 and secondary
            // ends as 7. If no other dimension is listed, secondary stays 0.
            if (AAG00202.aaTrxDimID == own_id) {
                principal = AAG00202.aaTrxDimID;
            } else {
                secondary = AAG00202.aaTrxDimID;
            }
        }
    }
    if (fin) {
        trace("* Dimppal = " + std::to_string(principal) +
              " Dimsec = " + std::to_string(secondary));
    }
    // Zero stands for not found: the centre's dimension is missing from the hierarchy or, in the
    // cost-centre-only mode, TRC itself gives the number 0.
    if (principal == 0) {
        fail_line("Dimension para el Indice " + TRC.INDICE.clip() + " No encontrada");
        return false;
    }
    // The code text is searched within its own dimension, since the same text can occur under
    // another dimension with a different ID.
    const std::string filter = " SELECT *  FROM " + hinted("AAG00401") +
                               "        WHERE aaTrxDimCode = " + FNSQLFMT(rt::clip(centre)) +
                               " AND aaTrxDimID = " + std::to_string(principal);
    if (fin) trace(filter);
    if (!AAG00401.send_sql(filter)) {
        fail_line("Error En Sentencia SQL " + filter + " " + rt::clip(rt::driver_message()));
        return false;
    }
    // What the code rows need is the numeric ID and not the centre's text; 0 means that the ledger
    // does not have the centre.
    std::int32_t cost_centre = 0;
    while (AAG00401.next()) cost_centre = AAG00401.aaTrxDimCodeID;
    if (fin) trace("* IdCcosto = " + std::to_string(cost_centre));
    if (cost_centre == 0) {
        if (!fin) {
            fail_line("Dimension del Centro de costo FCTI:CCOSTO " + centre +
                      " No encontrado en GP");
            return false;
        }
        fail_line("Dimension " + std::to_string(principal) + " del Centro de costo MCH:CCOSTO " +
                  centre + " No encontrado en GP");
        trace_always("FILTRO = " + rt::clip(filter));
        return false;
    }
    // Adds one code row under the current assignment, in AAG10003 for the journal and in AAG20003
    // for payables. A failure is logged here, so the callers below just return false.
    auto code_row = [&](std::int32_t d, std::int32_t code) {
        if (fin) {
            AAG10003.clear();
            AAG10003.aaGLWorkHdrID = AAG10002.aaGLWorkHdrID;
            AAG10003.aaGLWorkDistID = AAG10002.aaGLWorkDistID;
            AAG10003.aaGLWorkAssignID = AAG10002.aaGLWorkAssignID;
            AAG10003.aaTrxDimID = d;
            AAG10003.aaTrxCodeID = code;
            if (AAG10003.add()) return true;
            fail_line("Error al Crear Datos en Tabla AAG10003 " + rt::clip(rt::driver_message()));
            return false;
        }
        AAG20003.clear();
        AAG20003.aaSubLedgerHdrID = AAG20002.aaSubLedgerHdrID;
        AAG20003.aaSubLedgerDistID = AAG20002.aaSubLedgerDistID;
        AAG20003.aaSubLedgerAssignID = AAG20002.aaSubLedgerAssignID;
        AAG20003.aaTrxDimID = d;
        AAG20003.aaTrxCodeID = code;
        if (AAG20003.add()) return true;
        ErrorProcesar("Error al Crear Datos en Tabla AAG20003 " + rt::clip(rt::driver_message()),
                      "CntAnlfcti");
        return false;
    };
    if (!only_cost_centre) {
        // Follows the relation from the centre to the secondary structure. If centre code 12 of
        // dimension 3 is related to code 40 of dimension 7, the search is for 12, 3 and 7 and
        // yields 40; the rows then written are 7 with 40 and 3 with 12.
        const std::string sql = " SELECT *  FROM " + hinted("AAG00406") +
                                "        WHERE aaRelTrxDimCodeID = " + std::to_string(cost_centre) +
                                " AND aaRelTrxDimID = " + std::to_string(principal) +
                                " AND aaTrxDimID = " + std::to_string(secondary);
        if (fin) trace("* " + sql);
        if (!AAG00406.send_sql(sql)) {
            fail_line("Error En Sentencia SQL " + sql + " " + rt::clip(rt::driver_message()));
            return false;
        }
        std::int32_t related = 0;
        while (AAG00406.next()) related = AAG00406.aaTrxDimCodeID;
        if (fin) trace("* IdEstrSec = " + std::to_string(related));
        // In this mode the relation is required: a centre without one is refused on both sides,
        // and they differ just in how the message is written.
        if (related == 0 && !fin) {
            fail_line("Dimension Estructura asociada al Centro de costo " + centre +
                      " No encontrado en GP");
            return false;
        }
        if (related == 0) {
            ErrorProcesar(p.dims_verbose
                              ? "Dimension de Estructura asociada al Centro de costo " + centre +
                                    " Del tercero " + MCH.IDTERCERO.str() + " No encontrado en GP"
                              : "Dimension de Estructura asociada al Centro de costo " + centre +
                                    "No encontrado en GP",
                          "Validacion Cnt Analitica");
            return false;
        }
        if (!code_row(secondary, related)) return false;
        if (fin) {
            trace("* INSERCION EN AAG10003  CON LA ESTRUCTURA SECUNDARIA Dimsec = " +
                  std::to_string(secondary) + " IdEstrSec = " + std::to_string(related));
        }
    }
    if (!code_row(principal, cost_centre)) return false;
    if (fin) {
        // One statement covers all code rows of the assignment, which is why it waits until the
        // last of them has been inserted.
        if (!carry(" UPDATE AAG10003 SET  aaCodeErrors  = 0x00000000  WHERE aaGLWorkHdrID = " +
                   std::to_string(AAG10002.aaGLWorkHdrID) +
                   " AND aaGLWorkDistID = " + std::to_string(AAG10002.aaGLWorkDistID) +
                   " AND aaGLWorkAssignID = " + std::to_string(AAG10002.aaGLWorkAssignID))) {
            fail_line("Error al Actualizar Datos en Tabla AAG10003");
            return false;
        }
        return true;
    }
    // The payables counterpart, keyed by the three sub-ledger numbers of AAG20002.
    if (!carry(" UPDATE AAG20003 SET  aaCodeErrors  = 0x00000000  WHERE aaSubLedgerHdrID = " +
               std::to_string(AAG20002.aaSubLedgerHdrID) +
               " AND aaSubLedgerDistID = " + std::to_string(AAG20002.aaSubLedgerDistID) +
               " AND aaSubLedgerAssignID = " + std::to_string(AAG20002.aaSubLedgerAssignID))) {
        ErrorProcesar(
            "Error al Actualizar Datos en Tabla AAG20003 " + rt::clip(rt::driver_message()),
            "CntAnlfcti");
        return false;
    }
    return true;
}

// The dimension-order mode: every dimension of the hierarchy's statement, in its order,
// through ValidarDimension on the side; `failure` is the line written when one fails.
bool ExportadorGP::analytics_dimension_order(const std::string& sql, const std::string& side,
                                             const std::string& failure) {
    // Sent through the class-and-dimension pairs: the statement's two columns land by
    // position, the order in the class's field and the dimension in its own.
    if (!AAG00202.send_sql(sql)) {
        fail_line("Error En Sentencia SQL " + sql + " " + rt::clip(rt::driver_message()));
        return false;
    }
    // The pairs are copied out first, so the loop does not depend on what the AAG00202 record
    // holds while the dimensions are being processed.
    std::vector<std::pair<std::int32_t, std::int32_t>> dims;
    while (AAG00202.next()) dims.emplace_back(AAG00202.aaAcctClassID, AAG00202.aaTrxDimID);
    for (const auto& [o, d] : dims) {
        // The order is handed over through this member and not as an argument, so it has to be set
        // before each call to ValidarDimension.
        dimension_order = o;
        if (!ValidarDimension(d, side)) {
            fail_line(failure);
            return false;
        }
    }
    return true;
}

}  // namespace gp
