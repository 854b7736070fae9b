// The payables side of the ledger's exporter: the payables of this export's native batch
// as vouchers of one payables batch, each with its control number registered first and
// one distribution per instalment (merged by vendor, type and account where the version
// merges them), then the batch's totals.
#include <string>
#include <tuple>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/queues_ledger.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/puc.h"
#include "data/tables/wdum.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/tables.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/outside.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace gp {

namespace {

// Midnight of 1 January 1900 fills the ledger's date and time columns for which the export has no
// value of its own.
rt::DateTime pm_base_date() {
    return rt::DateTime{rt::make_date(1, 1, 1900), rt::Time{}};
}
rt::DateTime pm_day(rt::Date d) {
    return rt::DateTime{d, rt::Time{}};
}
// Settings and document kinds go through here before they are compared, so letter case and padding
// in the stored text make no difference.
std::string pm_upper(std::string_view v) {
    return rt::upper(rt::clip(v));
}

}  // namespace

// Looks the vendor up in PM00200 and returns its row id, or -1 when there is none. A failed query
// also gives -1 after it is reported, so the caller, which only tests for a value of 0 or more,
// handles both as a missing vendor.
std::int32_t ExportadorGP::CnsTercero(const std::string& vendor) {
    const std::string sql = " SELECT DEX_ROW_ID  FROM " + hinted("PM00200") +
                            "  WHERE VENDORID = " + FNSQLFMT(rt::clip(vendor));
    if (!carry(sql)) {
        ErrorProcesar("Error En Sentencia SQL " + sql + " " + rt::clip(rt::driver_message()),
                      p.select_hints ? " CnsTercero" : "CnsTercero");
        return -1;
    }
    // Results of carry() are read by position, not by column name: the single selected column,
    // DEX_ROW_ID, arrives in the buffer's first field, VENDORID. The same holds wherever this file
    // reads PM00200 after carry(), so changing the order of a select list changes which field must
    // be read.
    std::int32_t id = -1;
    while (PM00200.next()) id = static_cast<std::int32_t>(rt::to_number(PM00200.VENDORID.clip()));
    return id;
}

// Runs the whole payables batch. An unknown vendor or a failed read is remembered in a flag and
// the work goes on; a failure of the batch, of a voucher or of the closing updates returns at once
// and leaves the later steps undone.
bool ExportadorGP::ProcesarCXP() {
    const std::string lead = p.error_prefix;
    const std::string batch = TOSK::MOD.LOTE2.clip();
    rt::OpenedHere fct(FCT), fcti(FCTI), puc(PUC), wdum(WDUM);
    // This export's payables only, as the driver stamps them.
    const std::string sql = "SELECT * FROM " + hinted("FCT") +
                            "  WHERE  FCT.CLASE = " + FNSQLFMT("P") + " AND FCT.VR_TOTAL > 0 " +
                            " AND FCT.IDAFILIADO = " + FNSQLFMT(TOSK::MOD.IDENT_LOTE.clip()) +
                            " AND FCT.EMPLEADO = " + FNSQLFMT(TOSK::MOD.LLAVE_CBTE.clip());
    bool failed = false;
    // The payables are read to the end before the first is processed. Each is then restored into
    // FCT, because the methods called below take the current payable from that shared buffer and
    // not from a parameter.
    std::vector<rt::RecordSnapshot> read;
    if (!FCT.send_sql(sql)) {
        fail_line("Error En Sentencia SQL " + sql + " " + rt::clip(rt::driver_message()));
        failed = true;
    } else {
        while (FCT.next()) read.push_back(FCT.snapshot());
    }
    long counter = 0;
    for (const rt::RecordSnapshot& row : read) {
        FCT.restore(row);
        const bool known = CnsTercero(FCT.IDTERCERO.clip()) >= 0;
        if (!known) {
            fail_line(lead + "Tercero " + FCT.IDTERCERO.clip() +
                      " No Encontrado en GP Tabla PM00200");
            failed = true;
        }
        // The counter rises on each row but CrearLote runs only on the first, even if that row's
        // vendor is unknown, so the batch exists before any voucher refers to it. When no row was
        // read, no batch is created here.
        if (++counter == 1 &&
            !CrearLote(batch, "CXP", txt("Tosk:usuarioBD"), txt("Tosk:CodChequera"), rt::today(),
                       FCT.VR_LOTE_1 + FCT.VR_LOTE_2)) {
            fail_line(lead + "En Metodo CrearLote() = False");
            return false;
        }
        // A vendor the ledger lacks gets no voucher.
        if (!known) continue;
        // A failure here only sets the flag; the voucher is still attempted.
        if (p.merges_distributions) BUSCAR_DISTRIBUCION(failed);
        // False covers a single failed instalment as well as a failed header, so either one ends
        // the run before the remaining payables and before the two closing updates.
        if (!Procesarfct()) {
            fail_line(lead + "En Metodo Procesarfct() = False");
            return false;
        }
    }
    // Sets the four message columns to zero on the PM10000 rows of this batch. It has to come
    // after the loop, when those rows exist.
    const std::string reset =
        " UPDATE PM10000 SET PMWRKMSG = 0x00000000,PMDSTMSG =0x00000000 ,PMICMSGS =0x00000000 , "
        "PMWRKMS2 = 0x00000000 WHERE BACHNUMB = " +
        FNSQLFMT(batch);
    if (!carry(reset)) {
        fail_line(std::string(p.numbers_combinations ? "--Error al" : "Error al") +
                  " Actualizar Datos en Tabla PM10000");
        return false;
    }
    if (!Actualizarlote(batch, "PM_Trxent")) {
        fail_line(lead + "En Metodo Actualizarlote() = False");
        return false;
    }
    // The batch may be complete for the known vendors and still give false here, because of a
    // skipped vendor or a failed query along the way.
    return !failed;
}

// Refills the shared queue with one entry per account of the current payable: account, summed
// amount and number of instalments. The flag is only ever set to true, so an earlier failure noted
// by the caller is kept.
void ExportadorGP::BUSCAR_DISTRIBUCION(bool& failed) {
    QtotQueue& q = qtot_queue();
    // Emptied before the query, so that even when it fails no totals of the previous payable stay
    // in the queue.
    q.free();
    const std::string sql = "SELECT FCTI.IMPUTACION,SUM(FCTI.VR_TOTAL),COUNT(*) FROM " +
                            hinted("FCTI") +
                            "  WHERE FCTI.CNSFCT = " + FNSQLFMT(FCT.CNSFCT.clip()) +
                            " GROUP BY FCTI.IMPUTACION" + " ORDER BY FCTI.IMPUTACION";
    if (p.numbers_combinations && VISUALIZAR == 1) rt::append_trace_line("QTOT * " + sql);
    if (!WDUM.send_sql(sql)) {
        failed = true;
        fail_line("Error En Sentencia SQL " + sql + " " + rt::clip(rt::driver_message()));
        return;
    }
    // WDUM is a general buffer: C1, C2 and C3 are the account, the sum and the count, in the order
    // of the select list, and arrive as text.
    while (WDUM.next()) {
        q.buffer = QtotEntry{};
        q.buffer.IMPUTACION = WDUM.C1.clip();
        q.buffer.VALOR = rt::to_number(WDUM.C2.clip());
        q.buffer.NRO_REG = static_cast<std::int32_t>(rt::to_number(WDUM.C3.clip()));
        q.add();
    }
}

// Writes the header of the payable in FCT, then walks its instalments: find the account's index,
// number the distribution, write it. Returns true only if nothing failed.
bool ExportadorGP::Procesarfct() {
    const std::string lead = p.error_prefix;
    // Versions that merge distributions give up at the first error. The others go on through the
    // remaining instalments, so that one pass reports every account problem, and return false at
    // the end.
    const bool stops = p.merges_distributions;
    bool failed = false;
    // False does not always mean that there is no voucher: a failed lookup of defaults also gives
    // false although the header was added. Whether distributions may follow is decided by
    // voucher_written_ further down.
    if (!CrearFCT()) {
        fail_line(lead + "En Metodo CrearFCT() = False");
        failed = true;
        if (stops) return false;
    }
    const std::string sql = "SELECT * FROM " + hinted("FCTI") +
                            "  WHERE FCTI.CNSFCT = " + FNSQLFMT(FCT.CNSFCT.clip()) +
                            " ORDER BY FCTI.CNSFCT,FCTI.N_CUOTA";
    const bool traces_lines = p.line_vendor && !p.merges_distributions;
    if (traces_lines) trace_always("FILREADO FCTI " + sql);
    // Read in full first, then restored one by one into FCTI, which CrearFCTI and the methods
    // under it read directly.
    std::vector<rt::RecordSnapshot> lines;
    if (!FCTI.send_sql(sql)) {
        fail_line(
            (p.declares_pa01201 ? "Error Error En Sentencia SQL " : "Error En Sentencia SQL ") +
            sql + " " + rt::clip(rt::driver_message()));
        failed = true;
    } else {
        while (FCTI.next()) lines.push_back(FCTI.snapshot());
    }
    const std::string account_lead = p.numbers_combinations ? "--Error " : lead;
    // Chooses where the account's index comes from: any setting but N asks Obtener_CNSPUC for it,
    // while N takes the index stored with the account in PUC. Both ways leave it in PUC.CNSPUC_GP,
    // the one place the later methods read.
    const bool split = pm_upper(VsvPorNom) != "N";
    const std::int32_t step = static_cast<std::int32_t>(num("tosk:secuenciafct"));
    std::vector<std::tuple<std::string, std::string, std::int16_t>> combinations;
    std::int32_t n = 0;
    for (const rt::RecordSnapshot& l : lines) {
        FCTI.restore(l);
        // Without this, the index found for the previous instalment could be taken for this one.
        PUC.clear();
        const std::string account = FCTI.IMPUTACION.clip();
        bool indexed = true;
        if (split) {
            const std::int32_t index = Obtener_CNSPUC(account);
            if (index == -1) {
                fail_line(account_lead + "Indice de Cuenta No Encontrado " + account);
                indexed = false;
            } else {
                PUC.CNSPUC_GP = std::to_string(index);
            }
        } else {
            PUC.CUENTA = account;
            if (!PUC.get(PUC.PUCLLAVE)) {
                fail_line(account_lead + "Cuenta No encontrada en PUC " + account);
                indexed = false;
            }
            if (PUC.CNSPUC_GP.clip().empty()) {
                fail_line(account_lead + "Indice de Cuenta No Definido en PUC " + account);
                indexed = false;
            }
        }
        // An index of 0 counts as no index, whichever way it was obtained.
        if (indexed && rt::to_number(PUC.CNSPUC_GP.clip()) == 0) indexed = false;
        if (!indexed) {
            // A distribution without its account's index is not written.
            failed = true;
            if (stops) return false;
            continue;
        }
        // Here n counts distinct combinations of vendor, account index and type. Three lines with
        // accounts 120, 130 and 120, otherwise alike, give n = 1, 2, 2. The third adds no number,
        // since a merging version adds its amount to the row already written for 120.
        if (p.numbers_combinations) {
            const auto key =
                std::make_tuple(FCTI.IDTERCERO.clip(), PUC.CNSPUC_GP.clip(), distribution_type());
            bool met = false;
            for (const auto& c : combinations) met = met || c == key;
            if (!met) {
                ++n;
                combinations.push_back(key);
            }
            if (VISUALIZAR == 1) {
                rt::append_trace_line("VALIDACTA TERCERO " + FCTI.IDTERCERO.clip() + " CUENTA " +
                                      PUC.CNSPUC_GP.clip() + " TIPO " +
                                      std::to_string(distribution_type()) + " CNSPM10100 " +
                                      std::to_string(n) + " loc:error " + (failed ? "1" : "0"));
            }
        } else {
            ++n;
        }
        // Spreads the sequence numbers by the configured step: with a step of 100 the third number
        // becomes 300. Instalments rejected above never reach the count, so they leave no gap.
        const std::int32_t sequence = n * step;
        if (traces_lines) {
            trace_always("******CrearFCTI secuencia  " + std::to_string(sequence) + " nro# " +
                         std::to_string(n) + " FCTI:IMPUTACION " + account + " FCTI:CCOSTO " +
                         FCTI.CCOSTO.clip() + " FCTI:CANTIDAD " + rt::num_text(FCTI.CANTIDAD));
        } else if (p.merges_distributions && VISUALIZAR == 1) {
            rt::append_trace_line("******CrearFCTI secuencia  " + std::to_string(sequence) +
                                  " nro# " + std::to_string(n));
        }
        // No distribution goes under a voucher that was not written.
        if (!voucher_written_) continue;
        // Depends on what this loop has just set: the instalment in FCTI, the index in PUC and the
        // voucher number that CrearFCT left in PM10000.
        if (!CrearFCTI(sequence, n)) {
            fail_line(lead + "En Metodo CrearFCTI() = False");
            failed = true;
            if (stops) return false;
        }
    }
    return !failed;
}

// Sums the current payable's instalments marked 6 into purchases_ and those marked 5 into
// discounts_, for the header that CrearFCT is about to fill. Both queries run even if the first
// fails; a failed one leaves its amount at 0 and makes the result false.
bool ExportadorGP::BUSCAR_COMPRAS() {
    if (VISUALIZAR == 1) rt::append_trace_line(" BUSCAR COMPRAS");
    bool failed = false;
    auto total = [&](const char* kind, const char* label, const char* failure) {
        const std::string sql = "SELECT SUM(VR_TOTAL) FROM " + hinted("FCTI") +
                                "  WHERE FCTI.CNSFCT = " + FNSQLFMT(FCT.CNSFCT.clip()) + " AND " +
                                "FCTI.CXP_CXC = " + FNSQLFMT(kind);
        if (VISUALIZAR == 1) rt::append_trace_line(label + sql);
        double v = 0;
        if (!WDUM.send_sql(sql)) {
            failed = true;
            fail_line("Error En Sentencia SQL " + sql + failure + rt::clip(rt::driver_message()));
        } else {
            while (WDUM.next()) v = rt::to_number(WDUM.C1.clip());
        }
        // A sum that is zero or negative is passed on as 0, so neither header amount can be
        // negative.
        return v > 0 ? v : 0.0;
    };
    rt::OpenedHere wdum(WDUM);
    purchases_ = total("6", " COMPRAS ", " WDUM COMPRAS ");
    discounts_ = total("5", " DESCUENTO ", " ");
    if (VISUALIZAR == 1) {
        rt::append_trace_line(" COMPRAS " + rt::num_text(purchases_) + " DESCUENTO " +
                              rt::num_text(discounts_));
    }
    if (failed) {
        trace_always(" ERROR BUSCANDO COMPRAS " + rt::num_text(purchases_) + " DESCUENTO " +
                     rt::num_text(discounts_));
    }
    return !failed;
}

// Builds the PM10000 header from the payable in FCT, the vendor's defaults and the setup row. A
// failed lookup of defaults is reported but does not stop the insert: the voucher then goes in
// with those fields blank, and the result is false.
bool ExportadorGP::CrearFCT() {
    // Cleared before anything can return, so that a payable without a header never inherits the
    // state of the previous one and Procesarfct writes no distributions for it.
    voucher_written_ = false;
    const std::string number = ConsecCXP();
    if (rt::clip(number).empty()) return false;  // no voucher reaches the ledger unnumbered
    bool failed = false;
    std::string address, terms, taxes, schedule;
    const std::string defaults = " SElECT VADDCDPR,PYMTRMID ,TAXSCHID  FROM " + hinted("PM00200") +
                                 "  WHERE VENDORID = " + FNSQLFMT(FCT.IDTERCERO.clip());
    if (!carry(defaults)) {
        failed = true;
        fail_line("Error En Sentencia SQL " + defaults + " " + rt::clip(rt::driver_message()));
    } else {
        // By position again: VADDCDPR arrives in VENDORID, PYMTRMID in VENDNAME and TAXSCHID in
        // VADDCDPR. The field names on the right are therefore not what the values mean.
        while (PM00200.next()) {
            address = PM00200.VENDORID.clip();
            terms = rt::fit_at_most(PM00200.VENDNAME.clip(), 15);
            taxes = PM00200.VADDCDPR.clip();
        }
    }
    const std::string setup = "SELECT PCHSCHID FROM " + hinted("PM40100") + " WHERE UNIQKEY = 1 ";
    if (!carry(setup)) {
        failed = true;
        fail_line("Error En Sentencia SQL " + setup + " " + rt::clip(rt::driver_message()));
    } else {
        while (PM00200.next()) schedule = PM00200.VENDORID.clip();
    }
    if (p.merges_distributions && !BUSCAR_COMPRAS()) return false;
    // The invoice's date applies unless the module has a closing date set, that is, one with a day
    // number above 0. The result becomes the document, posting, due and tax date alike.
    F_CIERRECT = FCT.F_FACTURA;
    if (TOSK::MOD.F_CIERRECT.day_number() > 0) F_CIERRECT = TOSK::MOD.F_CIERRECT;
    const rt::DateTime base = pm_base_date();
    const rt::DateTime day = pm_day(F_CIERRECT);
    PM10000.clear();
    // Batch number and source are taken from the SY00500 buffer, so the batch record must be in it
    // when this method runs.
    PM10000.BACHNUMB = SY00500.BACHNUMB.clip();
    PM10000.BCHSOURC = SY00500.BCHSOURC.clip();
    PM10000.VCHNUMWK = number;
    PM10000.VCHRNMBR = number;
    PM10000.VENDORID = FCT.IDTERCERO.clip();
    PM10000.DOCNUMBR = FCT.N_FACTURA.clip();
    // NOTACREDITO, in any letter case, becomes document type 5; every other kind of document
    // becomes type 1.
    PM10000.DOCTYPE = pm_upper(FCT.COMPROBANTE.str()) == "NOTACREDITO" ? 5 : 1;
    PM10000.DOCAMNT = FCT.VR_TOTAL;
    PM10000.CHRGAMNT = FCT.VR_TOTAL;
    PM10000.CURTRXAM = FCT.VR_TOTAL;
    // Merging versions split the amount as BUSCAR_COMPRAS found it, for example 1000 of purchases
    // and 50 of discount. The others put the payable's whole total under purchases and 0 under
    // discount.
    PM10000.PRCHAMNT = p.merges_distributions ? purchases_ : FCT.VR_TOTAL;
    PM10000.TRDISAMT = p.merges_distributions ? discounts_ : 0.0;
    PM10000.DOCDATE = day;
    PM10000.PSTGDATE = day;
    PM10000.DUEDATE = day;
    PM10000.TAX_DATE = day;
    for (rt::DateTime* d :
         {&PM10000.DISCDATE, &PM10000.CAMTDATE, &PM10000.CHEKDATE, &PM10000.CRCARDDT,
          &PM10000.MODIFDT, &PM10000.POSTEDDT, &PM10000.PRCHDATE}) {
        *d = base;
    }
    PM10000.VADDCDPR = address;
    PM10000.PYMTRMID = terms;
    PM10000.TAXSCHID = taxes;
    // The one purchases schedule from the setup row serves for freight and miscellaneous too.
    PM10000.PCHSCHID = schedule;
    PM10000.FRTSCHID = schedule;
    PM10000.MSCSCHID = schedule;
    PM10000.CURNCYID = txt("Tosk:nomMoneda");
    PM10000.TRXDSCRN = rt::fit_at_most(FCT.DETALLE.clip(), 15);
    PM10000.TXENGCLD = 1;
    PM10000.PSTGSTUS = 20;
    if (!PM10000.add()) {
        const std::string driver = rt::clip(rt::driver_message());
        if (p.merges_distributions) {
            trace_always("ERROR CREANDO PM10000 " + rt::error_text() + " - " +
                         std::to_string(rt::error_code()) + " - " + PM10000.name());
            ErrorProcesar(driver, "CrearFCT del tercero " + FCT.IDTERCERO.clip());
            return false;
        }
        ErrorProcesar(driver, "CrearFCT");
        failed = true;
    } else {
        // From here on the distributions may be written, even if this method still returns false
        // because of an earlier lookup.
        voucher_written_ = true;
        if (p.merges_distributions) {
            trace_always("AGREGANDO PM10000 ERROR " + std::string(failed ? "1" : "0") +
                         " loc:MnjCntAnl " + txt("Tosk:MnjCntAnl"));
        }
    }
    // The analytic header only of a voucher the ledger holds.
    if (voucher_written_ && pm_upper(txt("Tosk:MnjCntAnl")) == "S" && !CntAnlfct()) {
        failed = true;
        fail_line(std::string(p.merges_distributions ? "********" : "") + p.error_prefix +
                  "En Metodo CntAnlfct() = False");
    }
    return !failed;
}

// Finds the highest control number with the configured prefix, registers the next one in PM00400
// and returns it. Any failure returns an empty text, which CrearFCT takes as the sign to write no
// voucher.
std::string ExportadorGP::ConsecCXP() {
    const std::string prefix = rt::clip(txt("Tosk:PMPrefijo"));
    const long a = static_cast<long>(rt::char_count(prefix));
    // With a configured length, the counter is what remains after the prefix: length 17 and a
    // prefix of 3 read 14 characters from position 4. Without one, each row's own length is used.
    const long fixed = num("Tosk:LEN_Cntrlnum");
    const std::string length =
        fixed > 0 ? std::to_string(fixed - a) : "LEN(CNTRLNUM)-" + std::to_string(a);
    // ISNULL turns the absence of any matching number into 0, so a new prefix starts at 1. The
    // text after the prefix is converted to INT, because compared as text 9 would come after 10.
    const std::string sql = " SELECT ISNULL(MAX(CONVERT(INT,SUBSTRING(CNTRLNUM," +
                            std::to_string(a + 1) + "," + length + "))),0) " + " FROM " +
                            hinted("PM00400") + " " + " WHERE SUBSTRING(CNTRLNUM,1," +
                            std::to_string(a) + ")  = " +
                            // An empty prefix is compared as an empty text: a quoted blank
                            // would match nothing where trailing blanks count.
                            (prefix.empty() ? std::string("''") : FNSQLFMT(prefix));
    // The highest number and the row of the next one in one short transaction holding the
    // registry, so that two exports never take one number (inside the run's transaction
    // where the version has one).
    rt::OutsideTransaction own;
    // An own transaction is opened only if the run has none. Inside the run's transaction the
    // registered number stands or falls with the rest of the export.
    if (!transaction.active() && !own.begin({&PM00400})) {
        ErrorProcesar(rt::clip(rt::driver_message()), "ConsecCXP");
        return {};
    }
    if (p.select_hints && VISUALIZAR == 1) rt::append_trace_line(" ConsecCXP " + sql);
    if (!carry(sql)) {
        ErrorProcesar(rt::clip(rt::driver_message()), "ConsecCXP");
        return {};
    }
    long long highest = 0;
    while (PM00200.next()) highest = rt::to_whole(rt::to_number(PM00200.VENDORID.clip()));
    // Ten zeros and the counter, its rightmost characters kept in what the prefix leaves.
    std::string digits = "0000000000" + std::to_string(highest + 1);
    // The whole number has at most 17 characters. With highest = 41 and a prefix of 3, the 12
    // characters 000000000042 fit into the 14 left and stay as they are; a prefix of 10 leaves 7,
    // and they are cut to 0000042.
    const std::size_t width = a < 17 ? static_cast<std::size_t>(17 - a) : 0;
    if (digits.size() > width) digits = digits.substr(digits.size() - width);
    const std::string number = rt::fit_at_most(prefix + digits, 17);
    if (p.select_hints && VISUALIZAR == 1) {
        rt::append_trace_line(" siguiente " + std::to_string(highest + 1) + " maximo " +
                              std::to_string(highest));
        rt::append_trace_line(" prefcns " + number + " siguiente " + std::to_string(highest + 1));
    }
    PM00400.clear();
    PM00400.CNTRLNUM = number;
    PM00400.CNTRLTYP = 0;
    PM00400.DCSTATUS = 1;
    PM00400.DOCTYPE = 1;
    PM00400.VENDORID = FCT.IDTERCERO.clip();
    PM00400.DOCNUMBR = FCT.N_FACTURA.clip();
    // The registry row carries the invoice's own dates; the closing date that may replace them in
    // the PM10000 header is not applied here.
    PM00400.DUEDATE = pm_day(FCT.F_FACTURA);
    PM00400.DISCDATE = pm_day(FCT.F_VENCE);
    PM00400.BCHSOURC = "PM_Trxent";
    PM00400.DOCDATE = pm_day(FCT.F_FACTURA);
    PM00400.USERID = txt("Tosk:usuarioBD");
    if (!PM00400.add()) {
        ErrorProcesar(rt::clip(rt::driver_message()), "ConsecCXP");
        return {};
    }
    // The number is handed out only after the commit has succeeded, since until then its registry
    // row is not final.
    if (own.active() && !own.commit()) {
        ErrorProcesar(rt::clip(rt::driver_message()), "ConsecCXP");
        return {};
    }
    return number;
}

// Takes the type from the instalment's CXP_CXC and, where that is blank, from its side: DB gives
// 6, anything else 2. Merging versions turn 5 into 7, while BUSCAR_COMPRAS selects on the raw mark
// and so still looks for 5. Numbering, lookup and insert all call this method, which keeps their
// types in agreement.
std::int16_t ExportadorGP::distribution_type() const {
    std::int16_t type = 0;
    if (!FCTI.CXP_CXC.clip().empty()) {
        type = static_cast<std::int16_t>(rt::to_number(FCTI.CXP_CXC.clip()));
    } else {
        type = FCTI.DB_CR.clip() == "DB" ? 6 : 2;
    }
    if (p.merges_distributions && type == 5) type = 7;
    return type;
}

// Decides whose distribution it is. The instalment's own vendor is used only in versions with line
// vendors and, if they also merge, only when the TipoTercer setting is D; otherwise it is the
// payable's vendor. VALIDARPM10100 searches by the same value that CREARPM10100 stores, and
// merging depends on that.
std::string ExportadorGP::distribution_vendor() const {
    if (!p.line_vendor) return FCT.IDTERCERO.clip();
    if (p.merges_distributions && rt::clip(txt("Tosk:TipoTercer")) != "D") {
        return FCT.IDTERCERO.clip();
    }
    return FCTI.IDTERCERO.clip();
}

// Writes the current instalment, by way of a search for an equal distribution in merging versions
// and by a plain insert in the others, and then its analysis rows.
bool ExportadorGP::CrearFCTI(std::int32_t sequence, std::int32_t number) {
    // The methods that write PM10100 return nothing and report failure through this flag, so it
    // has to be reset for each instalment.
    fcti_failed_ = false;
    if (p.merges_distributions) {
        if (VISUALIZAR == 1) {
            rt::append_trace_line("******CntAnlfcti loc:MnjCntAnl " +
                                  rt::clip(txt("Tosk:MnjCntAnl")) + " secuencia  " +
                                  std::to_string(sequence) + " IN:Cns " + std::to_string(number));
        }
        VALIDARPM10100(sequence);
    } else {
        CREARPM10100(sequence);
        const bool is_debit = FCTI.DB_CR.clip() == "DB";
        if (p.line_vendor) {
            trace_always("ADD PM10100 TERCERO " + FCTI.IDTERCERO.clip() + " FCTI:CNSFCT  " +
                         FCTI.CNSFCT.clip() + " VlrDB " +
                         rt::num_text(is_debit ? FCTI.VR_TOTAL : 0.0) + " VlrCR " +
                         rt::num_text(is_debit ? 0.0 : FCTI.VR_TOTAL) + " FCTI:CXP_CXC " +
                         FCTI.CXP_CXC.clip() + " Tipo " + std::to_string(distribution_type()));
            if (VISUALIZAR == 1) {
                rt::append_trace_line("******CntAnlfcti loc:MnjCntAnl " + txt("Tosk:MnjCntAnl") +
                                      " secuencia  " + std::to_string(sequence) + " IN:Cns " +
                                      std::to_string(number));
            }
        }
    }
    // The distribution's analysis rows, also when its insert failed.
    if (p.dta_payables) ProcesarDTAFCTI(sequence);
    if (pm_upper(txt("Tosk:MnjCntAnl")) == "S" && !CntAnlfcti(sequence, number)) {
        fail_line(std::string(p.numbers_combinations ? "--Error " : p.error_prefix) +
                  "En Metodo CntAnlfcti() = False");
        return false;
    }
    return !fcti_failed_;
}

// Searches the voucher for a distribution with the same vendor, type and account index, then adds
// to it or creates it. Two debit instalments of 100 and 50 with equal keys end as one row of 150.
// A failed query is traced and continues as if no row had been found.
void ExportadorGP::VALIDARPM10100(std::int32_t sequence) {
    // Reset first, because 0 is what leads to an insert below; an id left from the previous
    // instalment would send this one to the update.
    found_id_ = 0;
    found_voucher_.clear();
    const std::int16_t type = distribution_type();
    const std::string sql =
        " SELECT *  FROM  " + hinted("PM10100") +
        "  WHERE PM10100.VCHRNMBR  = " + FNSQLFMT(PM10000.VCHNUMWK.clip()) + " AND " +
        " PM10100.VENDORID        = " + FNSQLFMT(distribution_vendor()) + " AND " +
        " PM10100.DISTTYPE        = " + FNSQLFMT(static_cast<long>(type)) + " AND " +
        (rt::clip(txt("Tosk:TipoTercer")) == "D" ? " PM10100.DSTINDX         = "
                                                 : " PM10100.DSTINDX = ") +
        FNSQLFMT(PUC.CNSPUC_GP.clip());
    if (VISUALIZAR == 1) rt::append_trace_line("VALIDARPM10100 FILTRO " + sql);
    if (!PM10100.send_sql(sql)) {
        trace_always("Error VALIDARPM10100 " + sql + " " + rt::clip(rt::driver_message()));
        trace_always("Error En Sentencia SQL " + sql + " " + rt::clip(rt::driver_message()));
    } else {
        while (PM10100.next()) {
            found_id_ = PM10100.DEX_ROW_ID;
            found_voucher_ = PM10100.VCHRNMBR.clip();
        }
    }
    if (VISUALIZAR == 1) rt::append_trace_line("NROREG " + std::to_string(found_id_));
    if (found_id_ < 1) {
        CREARPM10100(sequence);
    } else {
        ACTUALIZAPM10100(sequence);
    }
}

// The sequence number matters only if a new row has to be created after all; a row that is updated
// keeps the number it was given first.
void ExportadorGP::ACTUALIZAPM10100(std::int32_t sequence) {
    // The buffer holds the distribution just read: the instalment's amounts are added to it.
    if (PM10100.DEX_ROW_ID != found_id_) {
        CREARPM10100(sequence);
        return;
    }
    const bool is_debit = FCTI.DB_CR.clip() == "DB";
    const double debit = is_debit ? FCTI.VR_TOTAL : 0.0;
    const double credit = is_debit ? 0.0 : FCTI.VR_TOTAL;
    // These additions need the stored amounts to be in the buffer still, so nothing may clear or
    // refill PM10100 between the search and put(). The originating amounts move in step with the
    // others.
    PM10100.DEBITAMT += debit;
    PM10100.ORDBTAMT += debit;
    PM10100.CRDTAMNT += credit;
    PM10100.ORCRDAMT += credit;
    if (!PM10100.put()) {
        fcti_failed_ = true;
        if (p.numbers_combinations) {
            trace_always(" ERROR ACTUALIZANDO PM10100 PM10000:VCHNUMWK " + PM10000.VCHNUMWK.clip() +
                         " PUC:CNSPUC_GP " + PUC.CNSPUC_GP.clip());
        }
        ErrorProcesar(rt::clip(rt::driver_message()),
                      "CrearFCTI del tercero " + FCTI.IDTERCERO.clip() +
                          (p.numbers_combinations ? " PUT(PM10100)" : ""));
        return;
    }
    if (VISUALIZAR == 1) {
        rt::append_trace_line(" ACTUALIZAPM10100 NROREG " + std::to_string(found_id_) +
                              " VCHRNMBR " + found_voucher_);
    }
}

// Inserts a new distribution from the buffers the callers have filled: FCTI for the instalment,
// PUC for the account's index, PM10000 for the voucher.
void ExportadorGP::CREARPM10100(std::int32_t sequence) {
    const bool is_debit = FCTI.DB_CR.clip() == "DB";
    // The amount goes to one side only: a line of 80 marked DB gives debit 80 and credit 0, and
    // any other mark gives debit 0 and credit 80.
    const double debit = is_debit ? FCTI.VR_TOTAL : 0.0;
    const double credit = is_debit ? 0.0 : FCTI.VR_TOTAL;
    const rt::DateTime base = pm_base_date();
    // In merging versions the buffer has just been used for the search, so it is cleared before
    // the new row is filled in.
    PM10100.clear();
    PM10100.VCHRNMBR = PM10000.VCHNUMWK.clip();
    PM10100.DSTSQNUM = sequence;
    PM10100.CNTRLTYP = 0;
    PM10100.DEBITAMT = debit;
    PM10100.ORDBTAMT = debit;
    PM10100.CRDTAMNT = credit;
    PM10100.ORCRDAMT = credit;
    PM10100.DSTINDX = static_cast<std::int32_t>(rt::to_number(PUC.CNSPUC_GP.clip()));
    PM10100.DISTTYPE = distribution_type();
    PM10100.VENDORID = distribution_vendor();
    PM10100.PSTGDATE = base;
    PM10100.EXCHDATE = base;
    PM10100.TIME1 = base;
    PM10100.EXPNDATE = base;
    PM10100.INTERID = txt("Tosk:NombreNBD");
    // Both currency fields get the same configured currency, which goes with the exchange rate of
    // 1 set below.
    PM10100.CURNCYID = txt("Tosk:nomMoneda");
    PM10100.ICCURRID = txt("Tosk:nomMoneda");
    PM10100.CURRNIDX = static_cast<std::int16_t>(rt::to_number(txt("Tosk:CodMoneda")));
    PM10100.ICCURRIX = PM10100.CURRNIDX;
    // Keeps the payable's own key on the distribution, so that a ledger row can be followed back
    // to its source.
    PM10100.DISTREF = FCTI.CNSFCT.clip();
    PM10100.XCHGRATE = 1;
    PM10100.DECPLACS = 2;
    if (p.merges_distributions && VISUALIZAR == 1) {
        rt::append_trace_line("CREAR PM10100 PM10000:VCHNUMWK " + PM10000.VCHNUMWK.clip() +
                              (p.numbers_combinations ? " PUC:CNSPUC_GP " : " PUC:CNSPUC ") +
                              PUC.CNSPUC_GP.clip());
    }
    // The failure is passed on through fcti_failed_, which makes CrearFCTI return false once the
    // analysis rows have been handled.
    if (!PM10100.add()) {
        fcti_failed_ = true;
        const std::string driver = rt::clip(rt::driver_message());
        if (p.numbers_combinations) {
            trace_always(" --ERROR CREANDO PM10100 PM10000:VCHNUMWK " + PM10000.VCHNUMWK.clip() +
                         " PUC:CNSPUC_GP " + PUC.CNSPUC_GP.clip());
        }
        if (p.merges_distributions) {
            ErrorProcesar(driver, "CrearFCTI del tercero " + FCTI.IDTERCERO.clip() +
                                      (p.numbers_combinations ? " ADD(PM10100)" : ""));
        } else {
            ErrorProcesar(driver, "CrearFCTI");
        }
    }
}

}  // namespace gp
