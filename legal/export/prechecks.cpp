// The checks before a batch goes to the outside ledger: every related account of the
// exported voucher indexed in the ledger (its index procedure asked first), every third
// party in the ledger's vendor master.
#include <string>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/puc.h"
#include "data/tables/wdum.h"
#include "legal/export/expmcn.h"
#include "legal/tosk.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

// Clips and upper-cases a setting before it is compared with S, 13 or MSSQL, so mssql typed in
// lower case selects the same branch.
std::string up_prechecks(std::string_view v) {
    return rt::upper(rt::clip(v));
}

// The movement of the exported voucher: year, month and voucher only.
std::string movement_of_voucher() {
    // The column names carry no table prefix, which suits the subquery on MCN alone.
    // REVISA_TERCEROS joins PRO and writes the same three conditions with the MCN prefix, so a
    // change to one has to be made in the other too.
    return "ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) +
           " AND MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) +
           " AND COMPROBANTE = " + FNSQLFMT(TOSK::MOD.COMPROBANTE.clip());
}

}  // namespace

// Sends one query twice. The first pass collects the voucher's accounts that have no ledger index
// and calls the configured procedure for each; the second reports those still without one and
// raises account_flag.
void ExportRun::REVISAR_PUC() {
    const std::string per_payroll = rt::clip(S("Tosk:VsvPorNom"));
    const std::string only = gp("Tosk:Sologenera");
    if (VISUALIZAR != 0) {
        trace_line(" REVISAR_PUC Loc:VsvPorNom " + per_payroll + " Tosk:Sologenera " + only +
                   " LOC:VERGP " + S("Tosk:VerGP"));
    }
    // With one database per payroll the method ends here, before any query, and account_flag keeps
    // the value it had.
    if (up_prechecks(per_payroll) == "S") return;
    const std::string procedure = rt::clip(gp("Puc:CnsPUC"));
    const bool exec = up_prechecks(S("Tosk:Motor")) == "MSSQL";
    if (VISUALIZAR != 0) {
        trace_line(" Loc:VsvPorNom " + per_payroll + " Tosk:Sologenera " + only +
                   " loc:Callcnspuc " + procedure + " Loc:motor " + S("Tosk:Motor"));
    }
    if (rt::to_number(only) == 4) return;
    // The ledger's account of version 13 is three movement fields joined.
    const std::string plus = " " + data::concat_operator() + " ";
    // For version 13, COD_CONTABLE 5105, SUBDIVISION 01 and NIVEL 02 give 51050102 to match
    // against CUENTA. Without RTRIM, padding inside the joined text would break the match.
    const std::string accounts =
        up_prechecks(S("Tosk:VerGP")) == "13"
            ? "RTRIM(COD_CONTABLE)" + plus + "RTRIM(SUBDIVISION)" + plus + "RTRIM(NIVEL)"
            : std::string("COD_CONTABLE");
    // A blank or NULL CNSPUC_GP marks an account without an index. Because that condition is in
    // the query itself, sending the same text again leaves out the accounts indexed in the
    // meantime.
    const std::string sql =
        " SELECT * FROM PUC   WHERE CUENTA IN (   SELECT " + accounts + " FROM MCN   WHERE " +
        movement_of_voucher() + ") " +
        " AND INDRELACIONES = '1' AND (CNSPUC_GP = " + data::blank_text_literal() +
        " OR CNSPUC_GP IS NULL) ";
    if (VISUALIZAR != 0) trace_line(" ***FILTRADO PUC " + sql);
    TOSK::MOD.FILE = "Actualizando PUC ";
    rt::yield_events();
    rt::OpenedHere puc(PUC);
    if (!PUC.send_sql(sql)) {
        rt::set_clipboard(sql);
        stop_run(rt::driver_message() + " " + sql);
        return;
    }
    // The result is read to its end before the first procedure call, so no call runs in the middle
    // of the read.
    std::vector<std::string> found;
    while (PUC.next()) found.push_back(PUC.CUENTA.clip());
    for (const std::string& account : found) {
        TOSK::MOD.FILE = "Actualizando PUC ";
        rt::yield_events();
        // With no procedure configured nothing is called, yet the second pass still runs and
        // reports the accounts.
        if (procedure.empty()) continue;
        const std::string call =
            std::string(exec ? "EXEC  " : "CALL ") + procedure + "(" + FNSQLFMT(account) + ")";
        call_procedure(WDUM, procedure, call);
    }
    if (found.empty()) return;
    if (!PUC.send_sql(sql)) {
        rt::set_clipboard(sql);
        stop_run("ERROR ABRIENDO PUC " + sql + " " + rt::driver_message());
        return;
    }
    TOSK::MOD.FILE = "Verificando PUC ";
    rt::yield_events();
    account_flag = false;
    while (PUC.next()) {
        if (!PUC.CNSPUC_GP.clip().empty()) continue;
        trace_always("Indice de cuenta " + PUC.CUENTA.clip() + " ( " + PUC.NOMCUENTA.clip() +
                     " )  No encontrado");
        office_problem("La cuenta " + PUC.CUENTA.clip() + " (" + PUC.NOMCUENTA.clip() +
                       ") no está en el libro contable de la compañía: créela en ese libro y "
                       "exporte de nuevo");
        account_flag = true;
    }
}

void ExportRun::REVISA_TERCEROS() {
    // The query below calls a function under dbo, the SQL Server schema, so the check is skipped
    // on other engines.
    if (up_prechecks(S("Tosk:VsvPorNom")) == "S" || up_prechecks(S("Tosk:Motor")) != "MSSQL" ||
        rt::to_number(gp("Tosk:Sologenera")) == 4) {
        return;
    }
    TOSK::MOD.FILE = "Revisando Terceros ";
    rt::yield_events();
    // VER_TERCERO returning 0 picks the third parties to report, and DISTINCT keeps one row for
    // each id and name however many movements they have. The loop reports the first column as the
    // id and the second as the name, so their order matters.
    const std::string sql =
        " SELECT DISTINCT MCN.IDTERCERO, PRO.RAZONSOCIAL,dbo.VER_TERCERO (MCN.IDTERCERO) AS "
        "CUMPLE  FROM MCN,PRO  WHERE PRO.IDTERCERO = MCN.IDTERCERO  AND MCN.IDTERCERO IS NOT "
        "NULL  AND MCN.IDTERCERO > ''  AND dbo.VER_TERCERO (MCN.IDTERCERO) = 0  AND MCN.ANO = " +
        FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND MCN.MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) +
        " AND MCN.COMPROBANTE = " + FNSQLFMT(TOSK::MOD.COMPROBANTE.clip());
    if (VISUALIZAR != 0) trace_line(" FILTRO REVISA_TERCEROS " + sql);
    rt::OpenedHere wqbs(WQBS);
    // A failed query does not go to stop_run, as it does in REVISAR_PUC; it raises
    // third_party_flag, the same result as a missing third party.
    if (!WQBS.send_sql(sql)) {
        trace_always("Error en Revisar_terceros por : " + rt::driver_message());
        third_party_flag = true;
        return;
    }
    while (WQBS.next()) {
        trace_always("Id del tercero " + WQBS.C1.clip() + " ( " + WQBS.C2.clip() +
                     " ) No existe en Maestro de proveedores PM00200 ");
        office_problem("El tercero " + WQBS.C1.clip() + " (" + WQBS.C2.clip() +
                       ") no está entre los proveedores del libro contable de la compañía: "
                       "créelo en ese libro y exporte de nuevo");
        third_party_flag = true;
    }
}

}  // namespace DEMLA
