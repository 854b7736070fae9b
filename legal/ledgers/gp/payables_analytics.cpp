// The analytic rows of the payables vouchers: a header per voucher under a number of the
// ledger's series, and per distribution its analytic distribution, its assignment (or, in
// the versions that merge instalments into one distribution, one assignment per instalment
// with its share of the imputation) and the dimension codes of the assignment.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/queues_ledger.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/puc.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/tables.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace gp {

namespace {

// Date for the rows' columns that have no date of their own, such as EXCHDATE and GLPOSTDT. Its
// date part also carries the clock time in aaChangeTime.
rt::DateTime payables_anl_base() {
    return rt::DateTime{rt::make_date(1, 1, 1900), rt::Time{}};
}

// A real as the ledger's LONG column takes it: its whole part; beyond the column's range
// (an id longer than nine or ten digits) it reads as 0, for the row and its search alike.
std::int32_t payables_anl_long(double v) {
    // The value is held in 64 bits so that the range can be tested before narrowing; casting first
    // could turn a long id into a different valid one. For example, 3000000000 exceeds 2147483647
    // and gives 0.
    const long long whole = rt::to_whole(v);
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(whole);
}

// Parameter values go through here before they are compared with "N" or "S", so padding and lower
// case make no difference: "n " counts as "N".
std::string payables_anl_upper(const std::string& s) {
    return rt::upper(rt::clip(s));
}

// The work values of one distribution of the merging versions.
struct PayablesAnlWork {
    // The instalment's amount by side: FCTI.VR_TOTAL goes into one of them and the other stays 0.
    double VlrDB = 0, VlrCR = 0;
    // VALOR is the amount on the distribution's own side, VALORTOT the imputation's total from the
    // queue; their ratio gives the share.
    double VALOR = 0, VALORTOT = 0;
    // In hundredths of a per cent, so 10000 is the whole.
    std::int32_t PORCENT = 0;
    std::int32_t found = 0;  // the distribution found for the instalment
    // Number under which the instalment's assignment is written; it must be set before
    // insert_assignment runs.
    std::int32_t assignment = 0;
};

}  // namespace

// Writes the voucher's header and leaves it in the AAG20000 record. The distribution methods read
// aaSubLedgerHdrID from that record, so this has to succeed before CntAnlfcti is called for the
// voucher, and PM10000 must already hold the voucher.
bool ExportadorGP::CntAnlfct() {
    const std::string place = p.fct_header_verbose ? "CntAnlfct" : "";
    AAG20000.clear();
    // The series of "Tosk:CnsAG102FCTI" where the version reads it, 20000 when it is blank.
    std::int32_t series = 20000;
    // Only a blank value keeps 20000. A number too large for the column becomes 0 through
    // payables_anl_long, not the default.
    if (p.reads_group_series && !rt::clip(txt("Tosk:CnsAG102FCTI")).empty()) {
        series = payables_anl_long(rt::to_number(txt("Tosk:CnsAG102FCTI")));
    }
    const std::int32_t number = CnsCntAnl(series);
    if (p.fct_header_verbose) {
        trace("IR A CREAR AAG20000 CNS " + std::to_string(number) + " PM10000:VCHNUMWK " +
              PM10000.VCHNUMWK.clip());
    }
    // A negative number is how the numbering reports failure here. Nothing has been written yet at
    // this point.
    if (number < 0) {
        ErrorProcesar("Error Consecutivo no generado CnsAG102 = " + std::to_string(number), place);
        return false;
    }
    AAG20000.aaSubLedgerHdrID = number;
    AAG20000.SERIES = 4;
    AAG20000.DOCTYPE = 0;
    // The voucher's work number is what ties the header to its payables document.
    AAG20000.DOCNUMBR = PM10000.VCHNUMWK.str();
    AAG20000.MASTER_ID = "";
    // A header that cannot be written fails the voucher in every version: its lines would
    // have no header.
    if (!AAG20000.add()) {
        // The driver's message is taken once, so the trace and the reported error carry the same
        // text.
        const std::string driver = rt::clip(rt::driver_message());
        if (p.fct_header_verbose) {
            trace_always("ERROR CREANDO AAG20000 " + rt::error_text() + " - " +
                         std::to_string(rt::error_code()) + " - " + driver);
        }
        ErrorProcesar("Error al Crear Datos en Tabla AAG20000 " + driver, place);
        return false;
    }
    // The error flags are set by a separate statement, which needs the row inserted above. If it
    // fails the method returns false with that row already added; nothing here removes it.
    const std::string sql =
        " UPDATE AAG20000 SET aaHdrErrors = 0x00000000  WHERE aaSubLedgerHdrID = " +
        (p.fct_header_verbose ? FNSQLFMT(number) : std::to_string(number));
    if (p.fct_header_verbose) trace("ACTUALIZANDO PM00200 " + sql);
    if (!carry(sql)) {
        const std::string driver = rt::clip(rt::driver_message());
        if (p.fct_header_verbose) {
            trace_always("ERROR CREANDO AAG20000 " + rt::error_text() + " - " +
                         std::to_string(rt::error_code()) + " - " + driver);
        }
        ErrorProcesar("Error al Actualizar Datos en Tabla AAG20000 " + driver, place);
        return false;
    }
    if (p.fct_header_verbose) trace("RETORNANDO CONSECUTIVO " + std::to_string(number));
    return true;
}

// The columns of the analytic distribution that every version fills alike.
void ExportadorGP::fill_payables_distribution(std::int32_t sequence, std::int32_t number) {
    // Works from three current records: AAG20000 for the header, PUC for the account and PM10100
    // for type and amounts. It writes nothing to the table, and it leaves aaVendID and
    // aaWinWasOpen to the caller, because the two paths fill the vendor differently and the
    // merging one may change aaBrowseType first.
    const rt::DateTime base = payables_anl_base();
    AAG20001.aaSubLedgerHdrID = AAG20000.aaSubLedgerHdrID;
    // The two arguments are not interchangeable: number is part of the row's key, while sequence
    // goes only into SEQNUMBR.
    AAG20001.aaSubLedgerDistID = number;
    AAG20001.INTERID = txt("Tosk:NombreNBD");
    AAG20001.CORRESPONDINGUNIT = "";
    // The merging versions search by account with this same conversion, so a change here must be
    // made there too or existing distributions will no longer be found.
    AAG20001.ACTINDX = payables_anl_long(rt::to_number(PUC.CNSPUC_GP.clip()));
    AAG20001.DISTTYPE = PM10100.DISTTYPE;
    AAG20001.ACCTTYPE = 1;
    // Type 2 gives 0 and the others give 1. Where fcti_class_browse is set, the merging path
    // replaces this with a flag taken from the account's class.
    AAG20001.aaBrowseType = PM10100.DISTTYPE == 2 ? 0 : 1;
    AAG20001.DECPLACS = 2;
    // The originating amounts equal the functional ones, and the exchange columns below stay blank
    // or zero.
    AAG20001.DEBITAMT = AAG20001.ORDBTAMT = PM10100.DEBITAMT;
    AAG20001.CRDTAMNT = AAG20001.ORCRDAMT = PM10100.CRDTAMNT;
    AAG20001.CURNCYID = txt("Tosk:nomMoneda");
    AAG20001.CURRNIDX = static_cast<std::int16_t>(num("Tosk:CodMoneda"));
    AAG20001.RATETPID = "";
    AAG20001.EXGTBLID = "";
    AAG20001.XCHGRATE = AAG20001.DENXRATE = 0;
    AAG20001.EXCHDATE = AAG20001.TIME1 = base;
    AAG20001.RTCLCMTD = AAG20001.MCTRXSTT = 0;
    AAG20001.SEQNUMBR = sequence;
    AAG20001.GLPOSTDT = base;
    AAG20001.aaCustID = AAG20001.aaSiteID = AAG20001.aaItemID = 0;
    AAG20001.aaCopyStatus = 8;
    AAG20001.POSTED = AAG20001.HISTORY = 0;
    AAG20001.APTVCHNM = "";
    AAG20001.APTODCTY = 0;
    AAG20001.aaFutureDist = 0;
    AAG20001.aaOffsetAcct = 0;
    AAG20001.ITEMNMBR = "";
    AAG20001.TRXLOCTN = "";
    AAG20001.BINNMBR = "";
    AAG20001.TRNSTLOC = "";
    AAG20001.TRXQTY = 0;
    // Date and time are kept in two columns: aaChangeDate has today's date, and aaChangeTime has
    // the clock time on the base date of 1900.
    AAG20001.aaChangeDate = rt::DateTime{rt::today(), rt::Time{}};
    AAG20001.aaChangeTime = rt::DateTime{base.date, rt::clock_now()};
    AAG20001.DEX_ROW_ID = 0;  // the identity is the ledger's, row after row
}

// The dimension codes of the assignment just written, by the mode the parameters choose.
bool ExportadorGP::payables_dimension_codes() {
    // Three ways to code an assignment: a single cost centre when UsaMultDimGP is "N", dimensions
    // in the order of AAG00400 when UsaJerarquia is "S", and otherwise the account's own analytic
    // processing. A blank UsaMultDimGP is not "N", so it takes one of the last two.
    const std::string multi = payables_anl_upper(txt("Tosk:UsaMultDimGP"));
    if (multi == "N") {
        // The second argument is false only for an explicit "N"; a blank parameter counts as true.
        return analytics_cost_centre("CXP", payables_anl_upper(txt("Tosk:UsarCCoGP")) != "N");
    }
    const std::string failure = "Error al Procesar Contabilidad Analitica CXP " +
                                FCT.CNSFCT.clip() + " Cuenta " + FCTI.IMPUTACION.clip() +
                                " FCTI:IDTERCERO " + FCTI.IDTERCERO.clip();
    if (payables_anl_upper(txt("Tosk:UsaJerarquia")) == "S") {
        // Both forms join the same tables and sort by aaOrder; select_hints changes only the
        // layout of the text.
        const std::string sql =
            " SELECT A4.aaOrder,A2.aaTrxDimID  FROM AAG00202 A2," + hinted("AAG00400 A4") +
            (p.select_hints ? "  WHERE A2.aaTrxDimID = A4.aaTrxDimID    ORDER BY A4.aaOrder "
                            : "         WHERE A2.aaTrxDimID = A4.aaTrxDimID  ORDER BY A4.aaOrder ");
        trace(sql);
        return analytics_dimension_order(sql, "CXP", failure);
    }
    // This mode does not receive the failure text, so it is recorded here; the hierarchy mode is
    // handed it as an argument.
    if (!ProcesarAnaliticaCuenta(PUC.CNSPUC_GP.clip(), "CXP")) {
        fail_line(failure);
        return false;
    }
    return true;
}

// Writes one distribution and its assignment under the current header. PM10100, PUC, FCT and FCTI
// must be positioned on the line being exported. Each table gets its insert before the update of
// its error flags, and the first failure ends the work with false, leaving the rows already
// written.
bool ExportadorGP::CntAnlfcti(std::int32_t sequence, std::int32_t number) {
    if (p.merges_distributions) return merged_payables_analytics(sequence, number);
    const std::int32_t header = AAG20000.aaSubLedgerHdrID;
    // The record is filled over what the last distribution left.
    fill_payables_distribution(sequence, number);
    // Copied after the fill, which is where aaBrowseType gets its value.
    AAG20001.aaWinWasOpen = AAG20001.aaBrowseType;
    // The vendor id comes from a lookup on the voucher's third party, whereas the merging versions
    // convert the instalment's own IDTERCERO to a number.
    AAG20001.aaVendID = CnsTercero(FCT.IDTERCERO.clip());
    if (!AAG20001.add()) {
        ErrorProcesar("Error al Crear Datos en Tabla AAG20001 " + rt::clip(rt::driver_message()),
                      "CntAnlfcti");
        return false;
    }
    // The condition names no assignment, so on AAG20002 it covers all assignments of the
    // distribution; in this path that is just number 1.
    const std::string keys = " WHERE aaSubLedgerHdrID = " + std::to_string(header) +
                             " AND  aaSubLedgerDistID = " + std::to_string(number);
    if (p.fcti_quantity_percent) trace(" UPDATE AAG20001");
    if (!carry(" UPDATE AAG20001 SET aaDistErrors = 0x00000000 " + keys)) {
        ErrorProcesar(
            "Error al Actualizar Datos en Tabla AAG20001 " + rt::clip(rt::driver_message()),
            "CntAnlfcti");
        return false;
    }
    if (p.fcti_quantity_percent) trace(" INSERTA EN AAG200002");
    AAG20002.aaSubLedgerHdrID = header;
    AAG20002.aaSubLedgerDistID = number;
    AAG20002.aaSubLedgerAssignID = 1;
    // The one assignment takes the distribution's full amounts, whatever percentage is set below.
    AAG20002.DEBITAMT = AAG20002.ORDBTAMT = AAG20001.DEBITAMT;
    AAG20002.CRDTAMNT = AAG20002.ORCRDAMT = AAG20001.CRDTAMNT;
    AAG20002.aaAssignedPercent = 10000;
    if (p.fcti_quantity_percent) {
        // The instalment's quantity is its share of one: 1 is 100.00 %.
        const double percent = rt::round_to(FCTI.CANTIDAD, 0.001) * 10000;
        trace_always(" --% " + rt::num_text(percent) + " FCTI:CANTIDAD " +
                     rt::num_text(FCTI.CANTIDAD));
        // A quantity of 0.2504 is first rounded to 0.25 and then gives 2500, that is 25.00 %.
        AAG20002.aaAssignedPercent = payables_anl_long(percent);
    }
    AAG20002.DISTREF = "";
    AAG20002.NOTEINDX = 0;
    AAG20002.DEX_ROW_ID = 0;
    if (!AAG20002.add()) {
        ErrorProcesar("Error al Crear Datos en Tabla AAG20002 " + rt::clip(rt::driver_message()),
                      "CntAnlfcti");
        return false;
    }
    if (!carry(" UPDATE AAG20002 SET aaAssignErrors = 0x00000000 " + keys)) {
        ErrorProcesar(
            "Error al Actualizar Datos en Tabla AAG20002 " + rt::clip(rt::driver_message()),
            "CntAnlfcti");
        return false;
    }
    // An account in no analytic class keeps its distribution and assignment, without codes.
    if (!VerAnlCta(PUC.CNSPUC_GP.clip())) return true;
    // The codes belong to the assignment, so its row has to exist before they are processed, and
    // their result becomes the result of the line.
    return payables_dimension_codes();
}

// The versions that merge instalments: the distribution of the same vendor, type and
// account under the header is rewritten from the merged payables distribution, and each
// instalment gets an assignment of its own amount and share.
bool ExportadorGP::merged_payables_analytics(std::int32_t sequence, std::int32_t number) {
    // Where this is set, the account's class decides aaBrowseType, and a distribution whose
    // aaBrowseType is 0 gathers its instalments in one assignment. Where it is not, each
    // instalment gets a new assignment.
    const bool r2 = p.fcti_class_browse;
    const std::int32_t header = AAG20000.aaSubLedgerHdrID;
    // A value of "D" makes the instalment's quantity the percentage; other values lead to a
    // computed share.
    const std::string tipo = rt::clip(txt("Tosk:TipoTercer"));
    PayablesAnlWork w;
    if (r2) {
        trace("INICIA CntAnlfcti IMPUTACION " + FCTI.IMPUTACION.clip() + " SECUENCIA " +
              std::to_string(sequence) + " CNS " + std::to_string(number) + " FACTURA " +
              FCT.N_FACTURA.clip() + " CNS " + FCTI.CNSFCT.clip());
    }
    // The vendor as the ledger's LONG holds it; a blank one is searched as "0" or, where the
    // version writes it so, as a blank literal.
    const std::string vendor = FCTI.IDTERCERO.clip();
    // The same converted id goes into new rows and into the search, so a vendor too long for the
    // column is stored and searched as 0.
    const std::int32_t vendor_id = payables_anl_long(rt::to_number(vendor));
    const std::string vendor_literal = vendor.empty()
                                           ? FNSQLFMT(r2 ? std::string("0") : std::string())
                                           : FNSQLFMT(std::to_string(vendor_id));
    // Converted just as fill_payables_distribution converts ACTINDX, so the search can match the
    // rows it filled.
    const std::int32_t account = payables_anl_long(rt::to_number(PUC.CNSPUC_GP.clip()));

    // The distribution created for the instalment.
    auto create = [&]() {
        // The search leaves its own values in the record, so it is cleared first. On success the
        // record stays on the new row, from which the code after the search takes the
        // distribution's id and type.
        AAG20001.clear();
        fill_payables_distribution(sequence, number);
        if (r2) {
            // Stays 0 unless the account has a row with a class above 0. A failed query is
            // recorded but also leaves 0, and the distribution is still created.
            std::int32_t flag = 0;
            const std::string sql =
                " SELECT *  FROM  " + hinted("AAG00200") +
                "  WHERE AAG00200.ACTINDX  = " + FNSQLFMT(std::to_string(account));
            trace("VALIDA_DIST AAG00200 FILTRO " + sql);
            if (!AAG00200.send_sql(sql)) {
                const std::string driver = rt::clip(rt::driver_message());
                fail_line("Error VALIDA_DIST AAG00200 " + sql + " " + driver);
                fail_line("Error En Sentencia SQL " + sql + " " + driver);
            } else if (AAG00200.next()) {
                trace("ENCONTRO REGISTRO AAG00200 DE LA CUENTA AAG00200 PUC:CNSPUC_GP " +
                      PUC.CNSPUC_GP.clip() + " - " + FCTI.IMPUTACION.clip() +
                      " AAG00200:aaAcctClassID " + std::to_string(AAG00200.aaAcctClassID));
                if (AAG00200.aaAcctClassID > 0) flag = 1;
            }
            // Replaces the value that the fill derived from DISTTYPE; it must come before the copy
            // into aaWinWasOpen.
            AAG20001.aaBrowseType = static_cast<std::int16_t>(flag);
            trace(" DISTRIBUIR CUENTA " + PUC.CNSPUC_GP.clip() + " DISTRIBUIR " +
                  std::to_string(flag));
        }
        AAG20001.aaWinWasOpen = AAG20001.aaBrowseType;
        AAG20001.aaVendID = vendor_id;
        if (!AAG20001.add()) {
            ErrorProcesar(
                "Error al Crear Datos en Tabla AAG20001 " + rt::clip(rt::driver_message()),
                "CntAnlfcti");
            return false;
        }
        trace(r2 ? " ADD AAG20001 AAG20001:aaSubLedgerDistID " + std::to_string(number)
                 : std::string(" UPDATE AAG20001"));
        return true;
    };

    // VALIDARAAG20001: the distribution of the same vendor, type and account.
    {
        // Header, vendor, type and account together decide whether an instalment joins an existing
        // distribution; a difference in any of them leads to a new one.
        const std::string sql =
            " SELECT *  FROM  " + hinted("AAG20001") +
            "  WHERE AAG20001.aaSubLedgerHdrID  = " + FNSQLFMT(header) + " AND " +
            " AAG20001.aaVendID = " + vendor_literal + " AND " +
            " AAG20001.DISTTYPE = " + FNSQLFMT(static_cast<long>(PM10100.DISTTYPE)) + " AND " +
            " AAG20001.ACTINDX  = " + FNSQLFMT(std::to_string(account));
        trace("VALIDARAAG20001 FILTRO " + sql);
        // The ids are gathered before any row is changed, because the loop below clears and
        // rereads the same AAG20001 record that the query is walking.
        std::vector<std::int32_t> found;
        // A failed search is recorded and then handled like an empty one: no id is found and the
        // distribution is created.
        if (!AAG20001.send_sql(sql)) {
            const std::string driver = rt::clip(rt::driver_message());
            fail_line("Error VALIDARAAG20001 " + sql + " " + driver);
            if (rt::error_code() != 0) fail_line("Error En Sentencia SQL " + sql + " " + driver);
        } else {
            while (AAG20001.next()) found.push_back(AAG20001.aaSubLedgerDistID);
        }
        // ACTUALIZAAAG20001: each one found takes the merged distribution's amounts.
        for (const std::int32_t id : found) {
            // Set even if the row then cannot be read by key, so that the check after the loop
            // does not create the distribution a second time.
            w.found = id;
            AAG20001.clear();
            AAG20001.aaSubLedgerHdrID = header;
            AAG20001.aaSubLedgerDistID = id;
            if (!AAG20001.get(AAG20001.AAG20001K1)) {
                if (!create()) return false;
                continue;
            }
            trace(" AAG20001:DEBITAMT " + rt::num_text(AAG20001.DEBITAMT) + " AAG20001:CRDTAMNT " +
                  rt::num_text(AAG20001.CRDTAMNT) + " PM10100:DEBITAMT " +
                  rt::num_text(PM10100.DEBITAMT) + " PM10100:CRDTAMNT " +
                  rt::num_text(PM10100.CRDTAMNT));
            // The amounts are replaced, not added, because PM10100 already carries the merged
            // total. If instalments of 100 and 50 were merged there, the row goes from 100 to 150;
            // adding would give 250.
            AAG20001.DEBITAMT = AAG20001.ORDBTAMT = PM10100.DEBITAMT;
            AAG20001.CRDTAMNT = AAG20001.ORCRDAMT = PM10100.CRDTAMNT;
            if (!AAG20001.put()) {
                ErrorProcesar(
                    "Error al Modificar Datos en Tabla AAG20001 " + rt::clip(rt::driver_message()),
                    "CntAnlfcti");
                return false;
            }
            trace(" ACTUALIZAAAG20001 AAG20000:aaSubLedgerHdrID " + std::to_string(header) +
                  " aaSubLedgerDistID " + std::to_string(id) + " AAG20001:DEBITAMT " +
                  rt::num_text(AAG20001.DEBITAMT) + " AAG20001:CRDTAMNT " +
                  rt::num_text(AAG20001.CRDTAMNT));
        }
        trace(" aaSubLedgerDistID " + std::to_string(w.found));
        // Ids start at 1, so 0 means that the search found nothing.
        if (w.found < 1 && !create()) return false;
    }

    // The instalment's amount on its side.
    const bool is_debit = FCTI.DB_CR.clip() == "DB";
    // Only "DB" counts as a debit; any other value puts the amount on the credit side.
    w.VlrDB = is_debit ? FCTI.VR_TOTAL : 0.0;
    w.VlrCR = is_debit ? 0.0 : FCTI.VR_TOTAL;
    // Taken from the current record, which is the last distribution rewritten or the one just
    // created. The lambdas below depend on it, so it is read only once the search is settled.
    const std::int32_t dist = AAG20001.aaSubLedgerDistID;
    const std::string keys = " WHERE aaSubLedgerHdrID = " + std::to_string(header) +
                             " AND  aaSubLedgerDistID = " + std::to_string(dist);
    if (!carry(" UPDATE AAG20001 SET aaDistErrors = 0x00000000 " + keys)) {
        ErrorProcesar(
            "Error al Actualizar Datos en Tabla AAG20001 " + rt::clip(rt::driver_message()),
            "CntAnlfcti");
        return false;
    }

    // The assignments already under the distribution, the highest number first
    // (BUSCARCNS) or any (VALIDA_AAG20002).
    auto assignment_of = [&](bool highest, const char* label) {
        // Returns the number of the first row read, or 0 when there is none or the query fails.
        // The AAG20002 record is left on that row, so callers clear it before filling or
        // rereading.
        const std::string sql = " SELECT *  FROM  " + hinted("AAG20002") +
                                "  WHERE AAG20002.aaSubLedgerHdrID  = " + FNSQLFMT(header) +
                                " AND " + " AAG20002.aaSubLedgerDistID = " + FNSQLFMT(dist) +
                                (highest ? " ORDER BY AAG20002.aaSubLedgerAssignID DESC" : "");
        trace(std::string(label) + sql);
        std::int32_t n = 0;
        if (!AAG20002.send_sql(sql)) {
            const std::string driver = rt::clip(rt::driver_message());
            fail_line("Error BUSCARCNS AAG20002 " + sql + " " + driver);
            fail_line("Error En Sentencia SQL " + sql + " " + driver);
        } else if (AAG20002.next()) {
            n = AAG20002.aaSubLedgerAssignID;
        }
        return n;
    };

    // The instalment's share of its imputation, in hundredths of a per cent (BUCAR_QTOT).
    auto share_of_imputation = [&]() {
        // Each call counts an instalment as processed and adds to the accumulated share, so it
        // must run once per instalment, after w.VALOR is set. Three instalments of 100 on a total
        // of 300 get 3333, 3333 and, for the last, 10000 - 6666 = 3334, which makes the shares add
        // up to the whole.
        QtotQueue& q = qtot_queue();
        w.VALORTOT = 0;
        w.PORCENT = 0;
        const std::string imputation = FCTI.IMPUTACION.clip();
        trace(" -----BUCAR_QTOT RECORDS(QTOT) " + std::to_string(q.records()) +
              " FCTI:IMPUTACION " + imputation + " LOC:PORCENT " + std::to_string(w.PORCENT));
        for (long i = 1; i <= q.records(); ++i) {
            q.get(i);
            // If no entry matches the imputation, the share stays 0.
            if (q.buffer.IMPUTACION.clip() != imputation) continue;
            w.VALORTOT = q.buffer.VALOR;
            w.PORCENT = 0;
            // Counted before the comparison with NRO_REG, so with three instalments the third one
            // is recognised as the last.
            q.buffer.PROC += 1;
            trace(" QTOT:NRO_REG " + std::to_string(q.buffer.NRO_REG) + " QTOT:PROC " +
                  std::to_string(q.buffer.PROC) + " LOC:VALOR " + rt::num_text(w.VALOR));
            if (q.buffer.PROC != q.buffer.NRO_REG) {
                if (w.VALOR > 0 && w.VALORTOT == 0) {
                    // No total to share: the share is 0, said once.
                    trace_always("BUCAR_QTOT Total en cero de la imputacion " + imputation +
                                 " del comprobante " + FCT.CNSFCT.clip() + " cuota " +
                                 std::to_string(FCTI.N_CUOTA) + " valor " + rt::num_text(w.VALOR) +
                                 ": participacion 0");
                } else if (w.VALOR > 0) {
                    // Reached only with an amount above 0; a zero or negative amount keeps a share
                    // of 0 unless it is the last instalment.
                    double share = rt::round_to(w.VALOR / w.VALORTOT, 0.0001) * 10000;
                    // An amount larger than the total is held at 100 %.
                    if (share > 10000) share = 10000;
                    w.PORCENT = payables_anl_long(share);
                }
            } else {
                // The last instalment takes what is left of the whole.
                w.PORCENT = payables_anl_long(10000 - q.buffer.ACUMUL);
            }
            q.buffer.ACUMUL += w.PORCENT;
            trace(" LOC:PORCENT " + std::to_string(w.PORCENT) + " QTOT:ACUMUL " +
                  rt::num_text(q.buffer.ACUMUL));
            // Writes the counters back to the queue; without this the next instalment would start
            // from the old PROC and ACUMUL.
            q.put();
        }
        trace(" -----LOC:VALORTOT " + rt::num_text(w.VALORTOT) + " LOC:PORCENT " +
              std::to_string(w.PORCENT));
        trace(" -----ENCONTRO VALOR TOTAL " + rt::num_text(w.VALORTOT) + " IMPUTACION  " +
              imputation);
        return w.PORCENT;
    };

    // A new assignment of the instalment, then the codes of the account's dimensions.
    auto insert_assignment = [&]() {
        // Drops the row left by assignment_of, so none of its columns reach the new one.
        AAG20002.clear();
        AAG20002.aaSubLedgerHdrID = header;
        AAG20002.aaSubLedgerDistID = dist;
        AAG20002.aaSubLedgerAssignID = w.assignment;
        AAG20002.DEBITAMT = AAG20002.ORDBTAMT = w.VlrDB;
        AAG20002.CRDTAMNT = AAG20002.ORCRDAMT = w.VlrCR;
        AAG20002.DISTREF = "";
        AAG20002.NOTEINDX = 0;
        // The share is measured on the distribution's side: credit for type 2, debit for the rest.
        // An instalment on the opposite side has VALOR 0, so its computed share is 0 unless it
        // closes the imputation. This must be set before the share is asked for.
        w.VALOR = AAG20001.DISTTYPE == 2 ? w.VlrCR : w.VlrDB;
        trace(" -----AAG20002 VlrDB " + rt::num_text(w.VlrDB) + " VlrCR  " + rt::num_text(w.VlrCR) +
              " LOC:VALOR " + rt::num_text(w.VALOR) + " AAG20001:DISTTYPE " +
              std::to_string(AAG20001.DISTTYPE) + " AAG20002:DEBITAMT " +
              rt::num_text(AAG20002.DEBITAMT) + " AAG20002:CRDTAMNT " +
              rt::num_text(AAG20002.CRDTAMNT) + " Loc:TipoTercero " + tipo);
        if (tipo == "D") {
            // Here the quantity is a percentage: 25 gives 2500.
            w.PORCENT = FCTI.CANTIDAD == 0 ? 10000 : payables_anl_long(FCTI.CANTIDAD * 100);
        } else {
            // With aaBrowseType 0 the one assignment stands for the whole distribution, so it
            // takes 10000 and the queue's counters are left alone.
            w.PORCENT = r2 && AAG20001.aaBrowseType == 0 ? 10000 : share_of_imputation();
            trace(" ----- LOC:PORCENT " + std::to_string(w.PORCENT));
        }
        AAG20002.aaAssignedPercent = w.PORCENT;
        trace(" % " + std::to_string(w.PORCENT) + " FCTI:CANTIDAD " + rt::num_text(FCTI.CANTIDAD));
        trace(" % " + std::to_string(w.PORCENT) + " AAG20002:aaAssignedPercent " +
              std::to_string(AAG20002.aaAssignedPercent));
        if (!AAG20002.add()) {
            ErrorProcesar(
                "Error al Crear Datos en Tabla AAG20002 " + rt::clip(rt::driver_message()),
                "CntAnlfcti");
            return false;
        }
        // Sets the flags on every assignment of the distribution, not only the new one, since the
        // condition has no assignment number.
        if (!carry(" UPDATE AAG20002 SET aaAssignErrors = 0x00000000 " + keys)) {
            ErrorProcesar(
                "Error al Actualizar Datos en Tabla AAG20002 " + rt::clip(rt::driver_message()),
                "CntAnlfcti");
            return false;
        }
        // An account in no analytic class fails the instalment after its assignment.
        if (!VerAnlCta(PUC.CNSPUC_GP.clip())) return false;
        return payables_dimension_codes();
    };

    if (r2) {
        trace(" VERIFICA EN AAG200002 AAG20001:aaBrowseType " +
              std::to_string(AAG20001.aaBrowseType) + " Loc:TipoTercero " + tipo);
    }
    if (!r2 || AAG20001.aaBrowseType != 0) {
        if (!r2) trace(" INSERTA EN AAG200002");
        // With assignments 1 to 3 present the new one is 4; with none it is 1.
        const std::int32_t highest = assignment_of(true, "BUSCARCNS AAG20002 FILTRO ");
        w.assignment = highest > 0 ? highest + 1 : 1;
        return insert_assignment();
    }
    trace(" INSERTA EN AAG200002");
    // No order is asked for, as this flow keeps to one assignment; 0 means there is none yet and
    // the instalment creates it.
    w.assignment = assignment_of(false, "VALIDA_AAG20002 FILTRO ");
    if (w.assignment == 0) {
        w.assignment = 1;
        return insert_assignment();
    }
    // ACTUALIZAAAG20002: the instalment's amount added into the distribution's assignment.
    AAG20002.clear();
    AAG20002.aaSubLedgerHdrID = header;
    AAG20002.aaSubLedgerDistID = dist;
    AAG20002.aaSubLedgerAssignID = w.assignment;
    // The search saw the assignment but it cannot be read by its key, so the instalment is written
    // under the next number instead.
    if (!AAG20002.get(AAG20002.AAG20002K1)) {
        w.assignment += 1;
        return insert_assignment();
    }
    trace(" VlrDB " + rt::num_text(w.VlrDB) + " VlrCR " + rt::num_text(w.VlrCR));
    // Unlike the distribution, which takes a merged total, the assignment receives single
    // instalments and has to add them: 100 on file plus 50 gives 150.
    AAG20002.DEBITAMT += w.VlrDB;
    AAG20002.CRDTAMNT += w.VlrCR;
    // The originating amounts are copied after the addition so that they stay equal to the
    // functional ones.
    AAG20002.ORDBTAMT = AAG20002.DEBITAMT;
    AAG20002.ORCRDAMT = AAG20002.CRDTAMNT;
    if (!AAG20002.put()) {
        ErrorProcesar(rt::clip(rt::driver_message()), "CntAnlfcti");
        return false;
    }
    trace(" ACTUALIZAAAG20002 AAG20002:aaSubLedgerHdrID " + std::to_string(header) +
          " AAG20002:aaSubLedgerDistID " + std::to_string(dist) + " AAG20002:aaSubLedgerAssignID " +
          std::to_string(w.assignment) + " AAG20002:DEBITAMT " + rt::num_text(AAG20002.DEBITAMT) +
          " AAG20002:ORCRDAMT " + rt::num_text(AAG20002.ORCRDAMT));
    // The existing assignment keeps its percentage and codes; the update is the result.
    return true;
}

}  // namespace gp
