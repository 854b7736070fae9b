// An inventory or purchase entry another module hands over, turned into the invoice the
// commitments module pays or collects: the invoice made and numbered on request, the entry
// added to the item of its imputation or a new item, the invoice's amounts over all its
// items; one unit with the caller's, every write checked.
#include <string>
#include <vector>

#include "common/posting.h"
#include "common/posting/documents/module_entries.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/context/module_entries.h"
#include "data/globals.h"
#include "data/tables/cftp.h"
#include "data/tables/cuma.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/ipf.h"
#include "data/tables/mcp.h"
#include "data/tables/mvm.h"
#include "data/tables/ocp.h"
#include "data/tables/ocpc.h"
#include "data/tables/ocpi.h"
#include "data/tables/rmr.h"
#include "data/tables/trf.h"
#include "data/tables/vco.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// Adds one accounting entry to an invoice and sets the invoice's amounts from its items.
// OASIENTOSFIN copies the entry from the module buffer, takes the structure from the row of the
// kind named, and runs header() when asked, then item() and amounts(), in one transaction. The
// steps hand the invoice on through FCT's buffer: header() leaves the new one there, otherwise the
// caller must have loaded it. The rows of the kind, and RMR, CFTP and MCP where used, are also
// read as the caller left them. A refusal rolls back and gives 0.
std::string up_invoice_entries(std::string_view s) {
    return rt::upper(rt::clip(s));
}

struct InvoiceEntry {
    std::string kind, invoice_class, third, currency;
    rt::Date date{};
    // Held as a copy, so later use of the shared module buffer does not change the entry being
    // added.
    QcuedEntry entry;
    // The entry's structure.
    std::string UBICACION, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION, SUCURSAL;

    // Traces and counts the refusal and gives false, so that a step can return it directly.
    bool refuse(const std::string& text) {
        trace_line(text);
        rt::count_failure();
        return false;
    }

    // Works on whatever row type has these nine columns, which lets MVM, OCPI and OCPC share it.
    template <class Row>
    void structure_from(const Row& r) {
        UBICACION = r.UBICACION.clip();
        CCOSTO = r.CCOSTO.clip();
        AREA = r.AREA.clip();
        DPTO = r.DPTO.clip();
        GRUPO = r.GRUPO.clip();
        SUBGRUPO = r.SUBGRUPO.clip();
        PRODUCTO = r.PRODUCTO.clip();
        SECCION = r.SECCION.clip();
        SUCURSAL = r.SUCURSAL.clip();
    }

    // Another kind than these three leaves the texts empty, and a new item then carries no
    // structure. The comparison needs kind in upper case, as OASIENTOSFIN sets it.
    void structure() {
        if (kind == "MVM") {
            structure_from(MVM);
        } else if (kind == "OCPI") {
            structure_from(OCPI);
        } else if (kind == "OCPC") {
            structure_from(OCPC);
        }
    }

    // A key of the clock form not yet taken: the clock part moves on while it is.
    std::string free_key() {
        // Date and clock are read once, so the attempts differ only in the last part of the key.
        const rt::Date today = rt::today();
        long long clock = rt::clock_now().clock_number();
        rt::OpenedHere f(FCT);
        // With the clock at 500 and that key taken, 501 is tried next. After 1000 taken keys the
        // result is empty and header() refuses the invoice.
        for (int attempt = 0; attempt < 1000; ++attempt, ++clock) {
            const std::string key = GLO.CIAUSR.clip() + "#" + GLO.IDSEDE.clip() + "#" + "##" +
                                    rt::num_text(static_cast<long>(rt::year_of(today))) + "#" +
                                    zero_filled(rt::month_of(today), 2) + "#" +
                                    zero_filled(rt::day_of(today), 2) + "#" + rt::num_text(clock);
            FCT.clear();
            FCT.CNSFCT = key;
            const bool taken = FCT.get(FCT.FCTLLAVE0);
            // A miss is the wanted answer here, so its error must not stay behind for a later
            // check to find.
            rt::clear_error();
            if (!taken) return key;
        }
        return {};
    }

    bool header() {
        const bool purchase = kind == "OCPI" || kind == "OCPC";
        std::string number;
        // A purchase takes its number from RMR. Another kind draws one only when CFTP.NUMERACION
        // is 1; with a different setting the number stays empty and the invoice is refused below.
        if (purchase) {
            number = RMR.N_FACTURA.clip();
        } else if (rt::to_number(CFTP.NUMERACION.clip()) == 1) {
            // Without a prefix in CFTP the class makes one: class "c" draws from the prefix CFCT.
            GLO.PREFIJOCNS = CFTP.PREFIJO.blank() ? up_invoice_entries(invoice_class) + "FCT"
                                                  : CFTP.PREFIJO.clip();
            number = rt::clip(OGENGCSS(GLO.PREFIJOCNS.clip(), std::string_view("1"), ""));
            // The box is left out on a web host; the refusal that follows is the same on both.
            if (number.empty() && !is_web_host()) {
                rt::notice("Revise Consecutivos para Prefijo " + GLO.PREFIJOCNS.clip(),
                           " Revise GCSP", rt::Icon::Asterisk);
            }
        }
        // An invoice is never stored without its number.
        if (number.empty()) {
            return refuse("FACTURA NO CREADA: SIN NUMERO PARA EL PREFIJO " + GLO.PREFIJOCNS.clip() +
                          " CLASE " + up_invoice_entries(invoice_class));
        }
        // The search for a key overwrites FCT's buffer, so it has to come before the row is
        // filled.
        const std::string key = free_key();
        if (key.empty()) return refuse("FACTURA NO CREADA: SIN LLAVE LIBRE (FCT)");
        FCT.clear();
        FCT.CNSFCT = key;
        FCT.COMPANIA = GLO.CIAUSR.clip();
        FCT.CLASE = up_invoice_entries(invoice_class);
        FCT.IDTERCERO = third;
        FCT.N_FACTURA = number;
        // The company's transaction type, seller and collector are not known here.
        FCT.TRANSACCION = "";
        FCT.F_FACTURA = date;
        {
            rt::OpenedHere t(TRF);
            TRF.clear();
            TRF.COMPANIA = GLO.CIAUSR.clip();
            TRF.TRANSACCION = FCT.TRANSACCION.clip();
            // A miss clears TRF, so terms left by an earlier read cannot reach the due date.
            if (!TRF.get(TRF.TRFLLAVE)) TRF.clear();
            rt::clear_error();
        }
        FCT.PLAZO = TRF.PLAZO;
        FCT.PERIODICIDAD = TRF.PERIODICIDAD;
        FCT.F_VENCE = FCT.F_FACTURA + TRF.PLAZO;
        // These amounts hold for the first entry only; amounts() replaces them with the sums over
        // the items before the commit.
        FCT.VR_FACTURA = FCT.VR_TOTAL = entry.VALOR;
        FCT.SALDO = entry.VALOR;
        FCT.ACUM_PAG = 0;
        FCT.ESTADO = "C";
        FCT.MONEDA = currency;
        if (purchase) {
            FCT.REFERENCIA1 = RMR.REFERENCIA1.clip();
            FCT.REFERENCIA2 = RMR.REFERENCIA2.clip();
        }
        rt::OpenedHere f(FCT);
        if (!FCT.add()) return refuse("ERROR AL CREAR LA FACTURA (FCT) " + rt::driver_message());
        return true;
    }

    // Needs the invoice in FCT's buffer. The entry goes into the first item found for its account,
    // and an item is added only when there is none, so repeated entries of one account do not
    // lengthen the invoice.
    bool item() {
        const std::string key = FCT.CNSFCT.clip();
        const std::string sql = "SELECT * FROM FCTI WHERE FCTI.CNSFCT = " + FNSQLFMT(key) +
                                " AND " + "fcti.IMPUTACION = " + FNSQLFMT(entry.CUENTA.clip());
        GLO.FILTRADO = sql;
        rt::OpenedHere i(FCTI);
        if (!FCTI.send_sql(sql)) return refuse("ERROR EN SENTENCIA SQL " + sql);
        if (FCTI.next()) {
            rt::clear_error();
            // The item keeps its own side and the entry is netted against it: a DB item of 1000
            // becomes 700 after a CR entry of 300, and 1300 after a DB entry of 300.
            if (up_invoice_entries(entry.TIPO.str()) != up_invoice_entries(FCTI.DB_CR.str())) {
                FCTI.VR_TOTAL -= entry.VALOR;
            } else {
                FCTI.VR_TOTAL += entry.VALOR;
            }
            if (!FCTI.put()) {
                return refuse("ERROR AL ACTUALIZAR EL ITEM DE LA FACTURA (FCTI) " +
                              rt::driver_message());
            }
            return true;
        }
        rt::clear_error();
        const std::string all = "SELECT * FROM FCTI WHERE FCTI.CNSFCT = " + FNSQLFMT(key);
        if (!FCTI.send_sql(all)) return refuse("ERROR EN SENTENCIA SQL " + all);
        // With no items yet this stays 0, and the first item gets number 1.
        std::int16_t last = 0;
        while (FCTI.next()) last = FCTI.N_CUOTA;
        rt::clear_error();
        std::string type;
        {
            rt::OpenedHere p(IPF);
            IPF.clear();
            IPF.COMPANIA = GLO.CIAUSR.clip();
            IPF.IMPUTACION = entry.CUENTA.clip();
            // An account without an IPF row leaves the type empty and does not stop the item.
            if (IPF.get(IPF.IPFLLAVE)) type = IPF.TP_IMPT.clip();
            rt::clear_error();
        }
        FCTI.clear();
        FCTI.CNSFCT = key;
        FCTI.N_CUOTA = static_cast<std::int16_t>(last + 1);
        FCTI.IMPUTACION = entry.CUENTA.clip();
        FCTI.F_P_C = FCT.F_VENCE;
        // Item 3 of an invoice with a PERIODICIDAD of 30 gets a PLAZO of 90.
        FCTI.PLAZO = FCTI.N_CUOTA * FCT.PERIODICIDAD;
        FCTI.VR_TOTAL = entry.VALOR;
        FCTI.DB_CR = entry.TIPO.clip();
        FCTI.TP_APLICACION = "1";
        FCTI.TP_IMPT = type;
        FCTI.CCOSTO = CCOSTO;
        FCTI.UBICACION = UBICACION;
        FCTI.AREA = AREA;
        FCTI.DPTO = DPTO;
        FCTI.SUCURSAL = SUCURSAL;
        FCTI.SECCION = SECCION;
        FCTI.PRODUCTO = PRODUCTO;
        FCTI.GRUPO = GRUPO;
        FCTI.SUBGRUPO = SUBGRUPO;
        FCTI.MCPCNS = MCP.MCPCNS.clip();
        FCTI.IDTERCERO = FCT.IDTERCERO.clip();
        if (!FCTI.add()) {
            return refuse("ERROR AL CREAR EL ITEM DE LA FACTURA (FCTI) " + rt::driver_message());
        }
        return true;
    }

    // The invoice's total and balance over all its items, signed by their sides.
    bool amounts() {
        // Must run after item(), since it reads the entry back from FCTI. DB adds and another side
        // subtracts: a DB item of 1000 with ACUM_PAG 200 and a CR item of 100 with ACUM_PAG 0 give
        // a total of 900 and a balance of 700.
        const std::string key = FCT.CNSFCT.clip();
        const std::string sql = "SELECT * FROM FCTI WHERE FCTI.CNSFCT = " + FNSQLFMT(key);
        double total = 0, balance = 0;
        {
            rt::OpenedHere i(FCTI);
            if (!FCTI.send_sql(sql)) return refuse("ERROR EN SENTENCIA SQL " + sql);
            while (FCTI.next()) {
                const double sign = up_invoice_entries(FCTI.DB_CR.str()) == "DB" ? 1 : -1;
                total += sign * FCTI.VR_TOTAL;
                balance += sign * (FCTI.VR_TOTAL - FCTI.ACUM_PAG);
            }
            rt::clear_error();
        }
        rt::OpenedHere f(FCT);
        FCT.clear();
        FCT.CNSFCT = key;
        // The row is read again before it is written, so the columns not set here go back as the
        // table has them.
        if (!FCT.get(FCT.FCTLLAVE0)) return refuse("NO EXISTE LA FACTURA " + key + " (FCT)");
        FCT.VR_FACTURA = FCT.VR_TOTAL = total;
        FCT.SALDO = balance;
        if (!FCT.put()) {
            return refuse("ERROR AL ACTUALIZAR LA FACTURA (FCT) " + rt::driver_message());
        }
        return true;
    }
};

}  // namespace

// A create of 1 asks for a new invoice; with another value the one in FCT's buffer receives the
// entry. The result is 1 after the commit and 0 otherwise.
std::int32_t OASIENTOSFIN(std::string_view kind, std::string_view invoice_class, rt::Date date,
                          std::string_view third_party, std::string_view currency,
                          std::int32_t create) {
    InvoiceEntry e;
    e.kind = up_invoice_entries(kind);
    e.invoice_class = rt::clip(invoice_class);
    e.third = rt::clip(third_party);
    e.currency = rt::clip(currency);
    e.date = date;
    e.entry = data::module_entries().buffer;
    {
        rt::OpenedHere c(CUMA);
        CUMA.clear();
        CUMA.CNSCUMA = static_cast<std::int32_t>(rt::to_number(e.entry.MAESTRO.clip()));
        if (!CUMA.get(CUMA.CUMALLAVE0)) CUMA.clear();
        rt::clear_error();
    }
    e.structure();
    rt::Transaction unit;
    if (!unit.active()) {
        e.refuse("FACTURA NO ACTUALIZADA: " + rt::driver_message());
        return 0;
    }
    if (create == 1 && !e.header()) {
        unit.rollback();
        return 0;
    }
    // Catches a call without create for which no invoice was loaded; item() would otherwise work
    // on a blank key.
    if (FCT.CNSFCT.blank()) {
        e.refuse("FACTURA NO ACTUALIZADA: NO HAY FACTURA PARA EL ASIENTO");
        unit.rollback();
        return 0;
    }
    // Evaluation stops at the first false, so no sums are made after a refused item and nothing is
    // committed after refused sums.
    if (!e.item() || !e.amounts() || !unit.commit()) {
        unit.rollback();
        return 0;
    }
    return 1;
}
