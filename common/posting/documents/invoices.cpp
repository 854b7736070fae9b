// The posting of an invoice (FCT, its items FCTI) by the posting frame.
#include <string>
#include <vector>

#include "common/notices.h"
#include "common/params.h"
#include "common/posting.h"
#include "common/posting/documents/frame.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/context/module_entries.h"
#include "data/tables/cftp.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/ipf.h"
#include "data/tables/mch.h"
#include "data/tables/vcf.h"
#include "data/tables/wdum.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// Posts one invoice as a voucher by filling in the posting frame and running its steps in a fixed
// order. CONT_FCT takes the key from FCT's buffer, sets the texts, statements and callbacks, and
// runs steps() as one unit; the frame gets its lines through item() and policy_account(). The
// methods share f, which holds the working type, number, period and written lines, and the global
// table buffers, so a read in one step changes what the next one sees. A refusal ends the run. The
// outcome goes back in the group and the line queue.
struct InvoicePosting {
    posting::PostingFrame f;
    DtoInvoiceGroup dto;
    // literal is the key in the form SQL statements take, made once in CONT_FCT.
    std::string key, literal;
    std::string check_number, zero_allowed;
    std::string invoice_class;
    // The boxes of the posting, shown once the unit no longer holds the invoice's lock.
    std::vector<std::string> boxes;

    // Records the text in the frame's conventions and gives false, so that a check can return it
    // directly.
    bool fail(const std::string& text) {
        f.conventions.fail(text);
        return false;
    }
    bool sql_failed(const std::string& statement) {
        return fail("ERROR EN SENTENCIA SQL " + rt::clip(statement) + " " +
                    rt::clip(rt::driver_message()));
    }

    bool read_invoice() {
        FCT.clear();
        FCT.CNSFCT = key;
        if (!FCT.get(FCT.FCTLLAVE0)) {
            return fail("ERROR FACTURA NO ENCONTRADA PARA CONSECUTIVO " + key);
        }
        invoice_class = FCT.CLASE.clip();
        f.doc.key = key;
        f.doc.company = FCT.COMPANIA.clip();
        f.doc.document_class = invoice_class;
        f.doc.number = FCT.N_FACTURA.clip();
        f.doc.third_party = FCT.IDTERCERO.clip();
        f.doc.date = FCT.F_FACTURA;
        // mark_invoice() stores these two at each posting. When they are blank, the invoice is
        // handled as having no earlier voucher.
        f.doc.earlier_type = FCT.COMPROBANTEI.clip();
        f.doc.earlier_number = FCT.DOCUMENTOI.clip();
        f.doc.reference1 = FCT.N_FACTURA.clip();
        f.year = FCT.ANO.clip();
        f.month = FCT.MES.clip();
        // Unless the parameter is S, an amount of 0 is refused, and a negative one in the same
        // way.
        if (rt::upper(rt::clip(zero_allowed)) != "S" && FCT.VR_FACTURA <= 0) {
            return fail("ERROR FACTURA VALOR ES CERO PARA CONSECUTIVO " + key);
        }
        return true;
    }

    // A supplier's invoice number is used by one invoice of its class.
    bool unique_number() {
        // Only class C is checked, and the parameter value N turns the check off.
        if (invoice_class != "C" || rt::upper(rt::clip(check_number)) == "N") return true;
        const std::string statement =
            "SELECT COUNT(*) FROM FCT  WHERE FCT.N_FACTURA = " + FNSQLFMT(f.doc.number) + " AND " +
            "FCT.CLASE = " + FNSQLFMT(invoice_class);
        rt::set_clipboard(statement);
        WDUM.clear();
        // A COUNT query gives one row whatever it finds, so having no row means the read failed.
        if (!WDUM.send_sql(statement) || !WDUM.next()) return sql_failed(statement);
        const long count = static_cast<long>(rt::to_number(WDUM.C1.clip()));
        while (WDUM.next()) {
        }
        // The count takes in this invoice's own row: 1 is the normal answer and 2 is already a
        // duplicate.
        if (count > 1) {
            boxes.push_back("NRO DE FACTURA " + f.doc.number +
                            " CON MAS DE UN REGISTRO, NO ES POSIBLE IMPRIMIR");
            return fail("NRO DE FACTURA " + f.doc.number + " CON MAS DE UN REGISTRO " + key);
        }
        return true;
    }

    // Runs after f.parameters(), so an earlier type replaces the one standing in f.type. An
    // invoice without an earlier voucher leaves type and number as they are.
    bool earlier_posting() {
        if (dto.IND_GLOBAL != 1) return f.earlier_posting();
        // Inside a larger run the earlier voucher is the run's to replace.
        if (!rt::clip(f.doc.earlier_type).empty()) f.type = rt::clip(f.doc.earlier_type);
        if (!rt::clip(f.doc.earlier_number).empty()) f.number = rt::clip(f.doc.earlier_number);
        return true;
    }

    // Copies the current FCTI row into a line that owns its texts, so the line stays whole when
    // policy_account() later clears the buffer.
    posting::SourceLine item() const {
        posting::SourceLine l;
        l.account = FCTI.IMPUTACION.clip();
        // The line key holds 20 characters of the account: a longer one never merges.
        l.merge = l.account.size() <= 20;
        l.side = FCTI.DB_CR.clip();
        // An item without a third party of its own takes the invoice's.
        l.third_party = FCTI.IDTERCERO.blank() ? f.doc.third_party : FCTI.IDTERCERO.clip();
        l.withholding = FCTI.CPTORETEN.clip();
        l.amount = FCTI.VR_TOTAL;
        l.base = FCTI.BASE;
        l.rate = FCTI.TASA;
        l.instalment = FCTI.N_CUOTA;
        l.detail = FCTI.DETALLE.clip();
        // A value is given in each case, so the frame does not fall back to the document's
        // reference. An item without one shows the invoice number in class C and an empty text in
        // another class.
        l.reference1 = !FCTI.REFERENCIA1.blank() ? FCTI.REFERENCIA1.clip()
                       : invoice_class == "C"    ? f.doc.number
                                                 : std::string();
        // Given even when blank, which likewise keeps the document's reference out of the line.
        l.reference2 = FCTI.REFERENCIA2.clip();
        // Left unset when blank, so that the frame puts the year and month there.
        if (!FCTI.N_PRESTAMO.blank()) l.loan = FCTI.N_PRESTAMO.clip();
        l.agreement = {FCTI.MNJ_CONVENIO.clip(), FCTI.CONVENIO.clip(), FCTI.CPTCONVENIO.clip()};
        l.supply_batch = FCTI.LOTE_SUMINISTRO.clip();
        // The order is that of SourceLine::structure, and policy_account() picks from it by
        // position, so a change of order has to be made in all three places.
        l.structure = {FCTI.UBICACION.clip(),  FCTI.CCOSTO.clip(),  FCTI.AREA.clip(),
                       FCTI.DPTO.clip(),       FCTI.GRUPO.clip(),   FCTI.SUBGRUPO.clip(),
                       FCTI.PRODUCTO.clip(),   FCTI.SECCION.clip(), FCTI.SUCURSAL.clip(),
                       FCTI.PROYECTO.clip(),   FCTI.NIVEL.clip(),   FCTI.DIVISION.clip(),
                       FCTI.SUBDIVISION.clip()};
        return l;
    }

    // Under the accounting policy each item's account is the one the policy of its
    // imputation gives for its amount, the item's structure in FCTI's buffer for it to read;
    // an item it gives none for stops the posting (the unit then undoes the take-back of the
    // earlier voucher and the header).
    bool policy_account(posting::SourceLine& line) {
        if (dto.POL_CONTABLE != 1) return true;
        const std::string policy = IPF.POLCONTABLE.clip();
        // The line already holds the item's values, so nothing it needs is lost. Clearing keeps
        // the columns not set below from reaching the policy with what the row had in them.
        FCTI.clear();
        FCTI.UBICACION = line.structure[0];
        FCTI.CCOSTO = line.structure[1];
        FCTI.AREA = line.structure[2];
        FCTI.DPTO = line.structure[3];
        FCTI.GRUPO = line.structure[4];
        FCTI.SUBGRUPO = line.structure[5];
        FCTI.SECCION = line.structure[7];
        FCTI.SUCURSAL = line.structure[8];
        FCTI.IMPUTACION = line.account;
        FCTI.NIVEL = line.structure[10];
        FCTI.DIVISION = line.structure[11];
        FCTI.SUBDIVISION = line.structure[12];
        FCTI.VR_TOTAL = line.amount;
        // A result of 0 or less means no account was given; the module buffer is read only past
        // this test.
        if (OVERCUMA("FCTI", policy, line.amount) <= 0) {
            office_notice("La política de contabilización " + policy +
                          " no da cuenta para la imputación " + line.account + " de la factura " +
                          f.doc.number + " del tercero " + f.doc.third_party +
                          ": añada a la política la cuenta de esa imputación.");
            return fail("CUENTA DE CONTABILIZACION NO UBICADA PARA POLITICA DE CONTABILIZACION " +
                        policy + " DE IMPUTACION " + line.account + ", DE LA FACTURA " +
                        f.doc.number + ", DEL TERCERO " + f.doc.third_party);
        }
        // The account comes back in the shared module buffer. Its length can differ from that of
        // the imputation, so merging is decided again: 20 characters may merge, 21 stand alone.
        line.account = data::module_entries().buffer.CUENTA.clip();
        line.merge = line.account.size() <= 20;
        return true;
    }

    // The voucher type of the commitment type, when the caller asks for it.
    bool commitment_type() {
        // An invoice with an earlier voucher number keeps its type, so the lookup is only for one
        // that has none.
        if (dto.CONT_TIPO != 1 || !rt::clip(f.doc.earlier_number).empty()) return true;
        const std::string tipo = FCT.TIPO.clip();
        rt::OpenedHere cftp(CFTP);
        CFTP.clear();
        CFTP.CLASE = invoice_class;
        CFTP.TIPO = tipo;
        if (!CFTP.get(CFTP.CFTPLLAVE)) {
            return fail("TIPO DE COMPROMISO " + tipo + ", NO ENCONTRADO DE LA FACTURA " +
                        f.doc.number + ", DEL TERCERO " + f.doc.third_party);
        }
        // A blank type stops the posting as a missing row does, since numbering() comes next and
        // works with f.type.
        if (CFTP.COMPROBANTE.blank()) {
            return fail("COMPROBANTE NO DEFINIDO PARA TIPO DE COMPROMISO " + tipo +
                        ", DE LA FACTURA " + f.doc.number + ", DEL TERCERO " + f.doc.third_party);
        }
        f.type = CFTP.COMPROBANTE.clip();
        return true;
    }

    // The header carries the totals and the count of the lines as they were written.
    void written_totals() {
        // Merging can leave fewer lines than there were items, so sums and count start again from
        // what was written: DB 100, DB 50 and CR 150 give a debit of 150, a credit of 150 and a
        // read of 3.
        f.debit = f.credit = 0;
        for (const MchRecord& line : f.written) {
            (rt::upper(line.TIPO.clip()) == "DB" ? f.debit : f.credit) += line.VALOR;
        }
        f.read = static_cast<long>(f.written.size());
    }

    // MCP and MCH were written before commitment_type() could change the type, so both get the
    // final one here. They are found by the company and the voucher key, which is the invoice's
    // key.
    bool mark(const std::string& type, const std::string& number, const std::string& year,
              const std::string& month) {
        const std::string t = FNSQLFMT(type);
        const std::string statements[] = {
            "UPDATE MCP SET COMPROBANTE = " + t + " WHERE MCP.MCPCNS = " + literal +
                " AND MCP.COMPANIA = " + FNSQLFMT(f.doc.company),
            "UPDATE MCH SET COMPROBANTE = " + t + " WHERE MCH.MCPCNS = " + literal +
                " AND MCH.COMPANIA = " + FNSQLFMT(f.doc.company)};
        // A refusal here leaves the statements before it done, and it is the surrounding unit that
        // undoes them.
        for (const std::string& statement : statements) {
            if (!WDUM.send_sql(statement)) return sql_failed(statement);
        }
        return posting::mark_invoice(f.doc.key, f.doc.number, type, number, year, month,
                                     f.conventions);
    }

    // Gives no result, as failures are left in conventions. The order matters: the lock comes
    // before the read, the type before the number, and the number before the marks that store it.
    void steps() {
        // A second posting of the invoice waits for the first and then sees its voucher.
        if (!rt::thread_connection().lock_in_transaction("FCT " + key)) {
            fail("NO SE PUDO INICIAR LA TRANSACCION " + rt::clip(rt::driver_message()));
            return;
        }
        if (!read_invoice()) return;
        // Evaluation stops at the first check that fails, so the earlier voucher is dealt with
        // only after the invoice number, period, totals and parameters have passed.
        if (!unique_number() || !f.conventions.check_period(f.year, f.month) || !f.totals() ||
            !f.parameters() || !earlier_posting()) {
            return;
        }
        f.header();
        if (!f.source_lines() || f.conventions.ERROR != 0) return;
        // Stands between preparing the lines and writing them, so a refusal comes before they are
        // stored.
        if (!f.conventions.validate()) return;
        if (!f.write_lines() || f.conventions.ERROR != 0) return;
        if (!commitment_type() || !f.numbering()) return;
        written_totals();
        if (!f.header_totals() || !mark(f.type, f.number, f.year, f.month)) return;
        // Only run mode M carries the changes on to the payment orders. FN_CHGFCT has traced its
        // own failure, so ERROR is set without a second message, and the whole posting fails with
        // it.
        if (rt::upper(rt::clip(f.run_mode)) == "M" && FN_CHGFCT() != 0) {
            f.conventions.ERROR = 1;
        }
    }
};

}  // namespace

namespace posting {

// Works on the table by statement and leaves FCT's buffer as it was, so a caller that needs the
// new marks must read the invoice again. The items are touched only when the update of the invoice
// was accepted.
bool mark_invoice(const std::string& key, const std::string& invoice_number,
                  const std::string& type, const std::string& number, const std::string& year,
                  const std::string& month, PostingConventions& conventions) {
    const std::string literal = FNSQLFMT(key);
    // COMPROBANTEI and DOCUMENTOI are what the next posting of the invoice reads as its earlier
    // voucher.
    const std::string invoice =
        "UPDATE FCT SET EST_CONTAB = " + FNSQLFMT("C") + "," + "ANOCNT = " + FNSQLFMT(year) + "," +
        "MESCNT = " + FNSQLFMT(month) + "," + "COMPROBANTEI = " + FNSQLFMT(type) + "," +
        "DOCUMENTOI = " + FNSQLFMT(number) + " WHERE " + "FCT.CNSFCT = " + literal;
    if (!WDUM.send_sql(invoice)) {
        conventions.fail("ERROR AL ACTUALIZAR COMPROMISO " + invoice_number + " " +
                         rt::clip(rt::driver_message()));
        return false;
    }
    // One key serves both invoice and voucher, so MCPCNS gets the same value that finds the items.
    const std::string items =
        "UPDATE FCTI SET MCPCNS = " + literal + " WHERE " + "FCTI.CNSFCT = " + literal;
    if (!WDUM.send_sql(items)) {
        conventions.fail("ERROR AL ACTUALIZAR ITEMS DE COMPROMISO " + invoice_number + " " +
                         rt::clip(rt::driver_message()));
        return false;
    }
    return true;
}

}  // namespace posting

// The invoice is the one in FCT's buffer. The group brings the options in and takes the result
// out; lines receives the voucher's lines, and is empty when a posting that was begun fails.
void CONT_FCT(DtoInvoiceGroup& group, rt::Queue<MchRecord>& lines) {
    InvoicePosting p;
    const std::string debug =
        LEERVSV("FCT:DebugConta", 0, "Debug de contabiliza FCT", "Numerica", "0");
    p.check_number = LEERVSV("FCT:ValidarNro", 0, "Validar Nro FxC", "Alfanumerica", "S");
    p.zero_allowed = LEERVSV("FCT:ContCero", 0, "Contabiliza en Cero", "Alfanumerica", "N");
    // Taken before the posting starts, because read_invoice() clears the buffer.
    p.key = FCT.CNSFCT.clip();
    // Without a key nothing is posted: the group goes back to its defaults with ERROR 1, and lines
    // keeps what it held.
    if (p.key.empty()) {
        group = DtoInvoiceGroup{};
        group.ERROR = 1;
        return;
    }
    lines.free();
    // The posting works on a copy, and the caller's group is replaced only at the end.
    p.dto = group;
    p.literal = FNSQLFMT(p.key);
    p.f.run_mode = p.dto.TIPO.clip();
    p.f.conventions.form = PostingConventions::Form::Other;
    p.f.conventions.merge_by_withholding = true;
    p.f.conventions.debug = rt::to_number(debug) != 0;

    posting::FrameSettings& s = p.f.settings;
    s.word = "FACTURA";
    // Items already on a payment order are left out of the balance.
    s.totals = "SELECT SUM(VR_TOTAL),DB_CR FROM FCTI WHERE  FCTI.CNSCIG =  " + FNSQLFMT("") +
               " AND " + " FCTI.CNSFCT = " + p.literal + " GROUP BY DB_CR";
    s.unbalanced = "DOCUMENTO DESCUADRADO PARA COMPROMISO ";
    s.zero = "DOCUMENTO EN CERO PARA COMPROMISO ";
    s.totals_by_line = true;
    // Descending order puts DB before CR, and within a side the items follow their instalment
    // number.
    s.lines = "SELECT * FROM FCTI WHERE FCTI.CNSFCT = " + p.literal +
              " ORDER BY FCTI.DB_CR DESC, FCTI.N_CUOTA";
    s.lote = "COMPROMISOS";
    s.detalle = "AUTOMATICO DE COMPROMISOS";
    s.programa = "Vesk1:BrwFCT";
    s.tabla = "FCT";
    s.parameters_payable = "PARAMETROS DE COMPROMISOS NO ENCONTRADOS";
    s.parameters_receivable = s.parameters_payable;
    // The callback holds p by reference and reads invoice_class when it is called. The class is
    // still empty at this point and is set by read_invoice(), so it must not be copied here.
    s.parameters_type = [&p](std::string& type) {
        rt::OpenedHere vcf(VCF);
        VCF.clear();
        VCF.CLASE = p.invoice_class;
        if (!VCF.get(VCF.VCFLLAVE)) return false;
        type = VCF.CBTE_FCT.clip();
        return true;
    };
    s.line_table = &FCTI;
    s.line_from_row = [&p] { return p.item(); };
    s.place_line = [&p](posting::SourceLine& line) { return p.policy_account(line); };
    // Withholding items a payment order created are its own lines.
    s.keep_row = [] { return FCTI.N_NOTA.clip() != "R"; };
    // Relies on FCT's buffer still holding the invoice when the frame fills the header.
    s.header_fields = [] {
        MCP.IND_CONVENIO = FCT.MNJ_CONVENIO.clip();
        MCP.CONVENIO = FCT.CONVENIO.clip();
        MCP.CPTCONVENIO = FCT.CPTCONVENIO.clip();
    };

    rt::OpenedHere fct(FCT), fcti(FCTI), wdum(WDUM);
    const bool done = p.f.conventions.unit([&p] { p.steps(); });
    for (const std::string& box : p.boxes) show_notice(box, "REVISE", rt::Icon::Asterisk);
    DtoInvoiceGroup& dto = p.dto;
    // After a failure only ERROR changes; the type and number in dto stay as the caller gave them.
    dto.ERROR = done ? 0 : 1;
    if (done) {
        dto.COMPROBANTE = rt::clip(p.f.type);
        dto.DOCUMENTO = rt::clip(p.f.number);
        // The lines were written before the type and number were final, so both are set on each
        // copy that goes to the caller.
        for (const MchRecord& line : p.f.written) {
            lines.buffer = line;
            lines.buffer.COMPROBANTE = rt::clip(p.f.type);
            lines.buffer.DOCUMENTO = rt::clip(p.f.number);
            lines.add();
        }
        // The closing box is for a single posting in mode M; a larger run would otherwise stop at
        // one for each invoice.
        if (rt::upper(rt::clip(p.f.run_mode)) == "M" && dto.IND_GLOBAL != 1) {
            show_notice("Proceso Realizado", "Contabilización", rt::Icon::Asterisk);
        }
    }
    // The invoice as the table holds it now.
    FCT.clear();
    // mark_invoice() changed the row by statement, which the buffer does not show, so the row is
    // read again. If it cannot be read, the buffer still gets the key.
    FCT.CNSFCT = p.key;
    if (!FCT.get(FCT.FCTLLAVE0)) FCT.CNSFCT = p.key;
    group = dto;
}
