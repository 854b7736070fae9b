// The posting of a deferred charge's instalment (DFRP, its items DFRI) by the posting frame:
// one voucher under the year, month and instalment, the charge's accumulated amortisation
// advanced by the instalment once.
#include <algorithm>
#include <string>
#include <vector>

#include "common/notices.h"
#include "common/posting.h"
#include "common/posting/documents/frame.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/context/module_entries.h"
#include "data/tables/cpd.h"
#include "data/tables/cue.h"
#include "data/tables/dfr.h"
#include "data/tables/dfri.h"
#include "data/tables/dfrp.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/vcf.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// Posts one instalment of a deferred charge as a voucher by driving a PostingFrame. CONT_DFRP
// takes the key from DFRP's buffer, fills the frame's settings and runs steps(), which reads the
// instalment, checks its totals, prepares and writes the lines, settles the number and marks the
// charge, the instalment and the items. The steps share the table buffers and the frame's type,
// number and totals, so their order matters: the settings' callbacks read DFRP and DFR while the
// header is built. Failures collect in f.conventions, and its ERROR decides the outcome inside a
// larger run.
struct DeferredPosting {
    posting::PostingFrame f;
    DtoDeferredGroup dto;
    std::string key, charge, literal;
    double amortised = 0;  // the instalment to the whole peso
    double earlier = 0;    // what an earlier posting of the instalment added to the charge
    std::vector<DfriRecord> items;

    // The false it returns lets a step report and stop in one statement.
    bool fail(const std::string& text) {
        f.conventions.fail(text);
        return false;
    }
    bool sql_failed(const std::string& statement) {
        return fail("ERROR EN SENTENCIA SQL " + rt::clip(statement) + " " +
                    rt::clip(rt::driver_message()));
    }

    // The row stays in DFRP's buffer after this, because the header_fields callback takes the
    // agreement mark from it later.
    bool read_instalment() {
        DFRP.clear();
        DFRP.CNSDFRP = key;
        if (!DFRP.get(DFRP.DFRPLLAVE)) {
            return fail("ERROR DIFERIDO NO ENCONTRADA PARA CONSECUTIVO " + key);
        }
        charge = DFRP.CNSDFR.clip();
        // The period comes from the instalment's own row, not from its date as in
        // PostingFrame::period(), so that step is not part of steps().
        f.year = DFRP.ANO.clip();
        f.month = DFRP.MES.clip();
        // The voucher's key joins the period and the instalment: year "2024", month "03" and key
        // "15" give "20240315".
        f.doc.key = f.year + f.month + key;
        f.doc.company = DFRP.COMPANIA.clip();
        f.doc.document_class = "D";
        f.doc.number = DFRP.N_DOCUMENTO.clip();
        f.doc.third_party = DFRP.IDTERCERO.clip();
        f.doc.date = DFRP.F_CONTAB;
        f.doc.earlier_type = DFRP.COMPROBANTE.clip();
        f.doc.earlier_number = DFRP.DOCUMENTO.clip();
        f.doc.reference1 = DFRP.N_DOCUMENTO.clip();
        amortised = rt::round_to(DFRP.VR_CUOTA, 1);
        // Only an instalment already marked "C" has added something to the charge; otherwise
        // earlier stays 0 and mark() adds the full amount.
        if (rt::upper(DFRP.EST_CONTAB.clip()) == "C") earlier = DFRP.ACUM_DIFER;
        return true;
    }

    // Outside a larger run the frame's version also takes back the voucher under the key. Inside
    // one, only the type and number are carried over.
    bool earlier_posting() {
        if (dto.IND_GLOBAL != 1) return f.earlier_posting();
        // Inside a larger run the earlier voucher is the run's to replace.
        if (!f.doc.earlier_type.empty()) f.type = f.doc.earlier_type;
        // A number set here is stamped on the lines by write_lines() and kept by numbering(), so
        // no new one is drawn.
        if (!f.doc.earlier_number.empty()) f.number = f.doc.earlier_number;
        return true;
    }

    // The rows are copied out before any is handled, because prepare_items() reuses DFRI's buffer
    // for the policy and would overwrite the row being read.
    bool read_items() {
        const std::string statement = "SELECT * FROM DFRI WHERE DFRI.CNSDFRP = " + literal;
        rt::OpenedHere dfri(DFRI);
        if (!DFRI.send_sql(statement)) return sql_failed(statement);
        while (DFRI.next()) items.push_back(static_cast<const DfriRecord&>(DFRI));
        // The loop ends on a failed read as well as at the last row; only kNoRecordAvailable means
        // the list is complete.
        if (rt::error_code() != rt::kNoRecordAvailable) return sql_failed(statement);
        if (items.empty()) {
            return fail("ERROR NO EXISTEN ITEMS PARA CONTABILIZAR DE LA FACTURA " + f.doc.number);
        }
        // Debit items first.
        std::stable_sort(items.begin(), items.end(), [](const DfriRecord& a, const DfriRecord& b) {
            // Descending text order puts "DB" before "CR", and the stable sort keeps the order
            // read within a side: CR, DB1, DB2 becomes DB1, DB2, CR.
            return rt::upper(a.DB_CR.clip()) > rt::upper(b.DB_CR.clip());
        });
        return true;
    }

    // Expects CPTODFR to hold the final account already, since prepare_items() may have replaced
    // the concept by the policy's account.
    posting::SourceLine line_of(const DfriRecord& i) const {
        posting::SourceLine l;
        l.account = i.CPTODFR.clip();
        l.side = i.DB_CR.clip();
        l.third_party = f.doc.third_party;
        l.amount = i.VR_TOTAL;
        l.instalment = i.N_CUOTA;
        // An empty text still counts as a value, so prepare() leaves the line's second reference
        // blank instead of taking the document's.
        l.reference2 = "";
        // Lines point back to the instalment's own key; without this prepare() would use the
        // longer voucher key.
        l.table_key = key;
        l.agreement = {i.MNJ_CONVENIO.clip(), i.CONVENIO.clip(), i.CPTCONVENIO.clip()};
        // The order must match kStructure in the frame, which copies by position; the empty
        // eleventh entry stands for NIVEL.
        l.structure = {i.UBICACION.clip(),  i.CCOSTO.clip(),   i.AREA.clip(),     i.DPTO.clip(),
                       i.GRUPO.clip(),      i.SUBGRUPO.clip(), i.PRODUCTO.clip(), i.SECCION.clip(),
                       i.SUCURSAL.clip(),   i.PROYECTO.clip(), std::string(),     i.DIVISION.clip(),
                       i.SUBDIVISION.clip()};
        return l;
    }

    // Each item's line, its account the concept or the one its concept's policy gives.
    bool prepare_items() {
        rt::OpenedHere cpd(CPD), cue(CUE);
        long counted = 0;
        for (DfriRecord& item : items) {
            CPD.clear();
            CPD.COMPANIA = f.doc.company;
            CPD.CPTODFR = item.CPTODFR.clip();
            // A concept without a row leaves a blank policy, for which OVERCUMA gives 0, so under
            // POL_CONTABLE the item is then reported as having no account.
            if (!CPD.get(CPD.CPDLLAVE)) CPD.clear();
            if (dto.POL_CONTABLE == 1) {
                // The item's structure in DFRI's buffer for the policy to read.
                DFRI.clear();
                DFRI.UBICACION = item.UBICACION.clip();
                DFRI.CCOSTO = item.CCOSTO.clip();
                DFRI.AREA = item.AREA.clip();
                DFRI.DPTO = item.DPTO.clip();
                DFRI.GRUPO = item.GRUPO.clip();
                DFRI.SUBGRUPO = item.SUBGRUPO.clip();
                DFRI.SECCION = item.SECCION.clip();
                DFRI.SUCURSAL = item.SUCURSAL.clip();
                DFRI.CPTODFR = item.CPTODFR.clip();
                if (OVERCUMA("DFRI", CPD.POLITICA.clip(), item.VR_TOTAL) <= 0) {
                    office_notice("La política de contabilización " + CPD.POLITICA.clip() +
                                  " no da cuenta para el concepto " + item.CPTODFR.clip() +
                                  " del diferido de la factura " + f.doc.number + " del tercero " +
                                  f.doc.third_party +
                                  ": añada a la política la cuenta de ese concepto.");
                    fail("CUENTA DE CONTABILIZACION NO UBICADA PARA POLITICA DE CONTABILIZACION " +
                         CPD.POLITICA.clip() + " DE IMPUTACION " + item.CPTODFR.clip() +
                         ", DE LA FACTURA " + f.doc.number + ", DEL TERCERO " + f.doc.third_party);
                    // Going on to the next item reports all concepts without an account in one
                    // run; the ERROR test at the end still refuses the document.
                    continue;
                }
                // OVERCUMA leaves the account in the shared entry buffer, so it is copied before
                // another call can replace it. From here the account lookup and line_of() both see
                // it in place of the concept.
                item.CPTODFR = data::module_entries().buffer.CUENTA.clip();
            }
            CUE.clear();
            CUE.COMPANIA = f.doc.company;
            CUE.CUENTA = item.CPTODFR.clip();
            // An account missing from CUE does not stop the posting; the line just gets no
            // description.
            const std::string name = CUE.get(CUE.CUELLAVE) ? CUE.DESCRIPCION.clip() : "";
            posting::SourceLine line = line_of(item);
            line.detail = name;
            f.prepare(line, name);
            ++counted;
        }
        // Counts the items prepared, before any merging into fewer lines; header_totals() stores
        // it as NROASIENTOS.
        f.read = counted;
        return counted > 0 && f.conventions.ERROR == 0;
    }

    // The header carries the totals of the lines as they were written.
    void written_totals() {
        // totals() has already put the source sums here, so without the reset a balanced 100 would
        // reach the header as 200.
        f.debit = f.credit = 0;
        for (const MchRecord& line : f.written) {
            (rt::upper(line.TIPO.clip()) == "DB" ? f.debit : f.credit) += line.VALOR;
        }
    }

    bool mark() {
        const std::string t = FNSQLFMT(f.type);
        // An instalment posted again replaces what it added to the charge.
        const std::string change = rt::num_text(amortised - earlier);
        // The charge moves by the difference only. A first posting of 1000 adds 1000; posting it
        // again at 1200 adds 1200 - 1000 = 200, and a lower amount gives a negative change.
        const std::string charge_mark = " UPDATE DFR SET  EST_CONTAB = " + FNSQLFMT("C") + "," +
                                        " MCPCNS = " + literal + "," + " COMPROBANTE = " + t + "," +
                                        " ACUM_DIFER = ACUM_DIFER + " + change + " WHERE " +
                                        " DFR.CNSDFR = " + FNSQLFMT(charge);
        if (!WDUM.send_sql(charge_mark)) {
            return fail("ERROR AL ACTUALIZAR DIFERIDO " + f.doc.number + " SQL " +
                        rt::clip(charge_mark) + " " + rt::clip(rt::driver_message()));
        }
        // The instalment keeps its number, so that a second posting replaces its voucher.
        const std::string instalment_mark =
            " UPDATE DFRP SET  EST_CONTAB = " + FNSQLFMT("C") + "," + " MCPCNS = " + literal + "," +
            " COMPROBANTE = " + t + "," + " DOCUMENTO = " + FNSQLFMT(f.number) + "," +
            " ACUM_DIFER = " + rt::num_text(amortised) + " WHERE " + " DFRP.CNSDFRP = " + literal;
        // This statement also stores the amount just added in DFRP's ACUM_DIFER, which
        // read_instalment() picks up as earlier next time. If it failed after the charge was
        // updated, a repeat would add the amount twice, so both must stand or be undone together.
        if (!WDUM.send_sql(instalment_mark)) {
            return fail("ERROR AL ACTUALIZAR DIFERIDO " + f.doc.number + " " +
                        rt::clip(rt::driver_message()));
        }
        const std::string items_mark =
            " UPDATE DFRI SET  MCPCNS = " + literal + "," + " COMPROBANTE = " + t + "," +
            " DOCUMENTO = " + FNSQLFMT(f.number) + " WHERE " + " DFRI.CNSDFRP = " + literal;
        if (!WDUM.send_sql(items_mark)) {
            return fail("ERROR AL ACTUALIZAR ITEMS DE DIFERIDO " + f.doc.number + " " +
                        rt::clip(rt::driver_message()));
        }
        return true;
    }

    // Returns nothing: each failure is left in f.conventions, where CONT_DFRP or the unit finds
    // it.
    void steps() {
        // A second posting of the instalment waits for the first and then sees its voucher.
        rt::Connection& c = rt::thread_connection();
        // The lock is named after the instalment, so postings of other instalments do not wait. It
        // is asked for only when the connection is in a transaction, and before the row is read,
        // so the values read are those the earlier posting left.
        if (c.in_transaction() && !c.lock_in_transaction("DFRP " + key)) {
            fail("NO SE PUDO INICIAR LA TRANSACCION " + rt::clip(rt::driver_message()));
            return;
        }
        // The order matters: the instalment gives the period and document number that later steps
        // and messages use, and parameters() sets a default type before an earlier type may
        // replace it.
        if (!read_instalment() || !f.totals() || !f.parameters() || !earlier_posting()) return;
        // The charge must be in DFR's buffer before header(), whose callback copies its agreement
        // fields. A missing charge leaves them blank and does not stop the posting.
        rt::OpenedHere dfr(DFR);
        DFR.clear();
        DFR.CNSDFR = charge;
        if (!DFR.get(DFR.DFRLLAVE)) DFR.clear();
        // The result is not tested because header() returns true even when the add fails; the
        // failure is kept in the conventions.
        f.header();
        if (!read_items() || !prepare_items()) return;
        // The number is settled only after the lines are written, so a document that fails on its
        // lines draws none.
        if (!f.write_lines() || f.conventions.ERROR != 0 || !f.numbering()) return;
        written_totals();
        if (!f.header_totals()) return;
        mark();
    }
};

}  // namespace

// The caller must have the instalment's key in DFRP's buffer. With a blank key the call returns
// before touching group or lines.
void CONT_DFRP(DtoDeferredGroup& group, rt::Queue<MchRecord>& lines) {
    DeferredPosting p;
    p.key = DFRP.CNSDFRP.clip();
    if (p.key.empty()) return;
    // Emptied before the posting starts, so after a failure the caller finds no lines from an
    // earlier call.
    lines.free();
    p.dto = group;
    p.literal = FNSQLFMT(p.key);
    p.f.run_mode = p.dto.TIPO.clip();
    p.f.conventions.form = PostingConventions::Form::Other;
    p.f.conventions.merge_by_withholding = true;

    posting::FrameSettings& s = p.f.settings;
    s.word = "FACTURA";
    // The column order is fixed by totals(), which reads the sum from the first column and the
    // side from the second.
    s.totals = "SELECT SUM(VR_TOTAL),DB_CR FROM DFRI WHERE  DFRI.CNSDFRP = " + p.literal +
               " GROUP BY DB_CR";
    s.unbalanced = "DOCUMENTO DESCUADRADO PARA DIFERIDO ";
    s.zero = "DOCUMENTO EN CERO PARA DIFERIDO ";
    s.totals_by_line = true;
    s.lote = "DIFERIDOS";
    s.detalle = "AUTOMATICO DE DIFERIDOS";
    s.programa = "Qiso:RptPreDFRc";
    s.tabla = "DFRP";
    s.parameters_payable = "PARAMETROS DE DIFERIDOS NO ENCONTRADOS";
    // The document class is "D", not "P", so parameters() takes its message from this field.
    s.parameters_receivable = s.parameters_payable;
    // Called by parameters() only in mode "N"; false makes that step fail with the message above.
    s.parameters_type = [](std::string& type) {
        rt::OpenedHere vcf(VCF);
        VCF.clear();
        VCF.CLASE = "D";
        if (!VCF.get(VCF.VCFLLAVE)) return false;
        type = VCF.CBTE_DFR.clip();
        return true;
    };
    s.header_fields = [&p] {
        MCP.IND_CONVENIO = DFRP.MNJ_CONVENIO.clip();
        MCP.CONVENIO = DFR.CONVENIO.clip();
        MCP.CPTCONVENIO = DFR.CPTCONVENIO.clip();
        MCP.OBSERVACION = p.key;
    };

    // DFRP stays open past the steps because the row is read again at the end.
    rt::OpenedHere dfrp(DFRP), wdum(WDUM);
    bool done = false;
    if (p.dto.IND_GLOBAL == 1) {
        // Inside the caller's unit: the caller undoes it on an error.
        p.f.conventions.ERROR = 0;
        p.steps();
        done = p.f.conventions.ERROR == 0;
    } else {
        done = p.f.conventions.unit([&p] { p.steps(); });
    }
    DtoDeferredGroup& dto = p.dto;
    // The type and number go back to the caller on failure too, as far as the steps got; ERROR
    // tells the cases apart.
    dto.COMPROBANTE = rt::clip(p.f.type);
    dto.DOCUMENTO = rt::clip(p.f.number);
    dto.ERROR = done ? 0 : 1;
    if (done) {
        for (const MchRecord& line : p.f.written) {
            lines.buffer = line;
            // The records in written were copied before a new number was drawn, and
            // header_totals() changes only the tables, so the final type and number are set here.
            lines.buffer.COMPROBANTE = rt::clip(p.f.type);
            lines.buffer.DOCUMENTO = rt::clip(p.f.number);
            lines.add();
        }
        if (rt::upper(rt::clip(p.f.run_mode)) == "M" && dto.IND_GLOBAL != 1) {
            show_notice("Proceso Realizado", "Contabilización", rt::Icon::Asterisk);
        }
    }
    // The instalment as the table holds it now.
    DFRP.clear();
    // The marks were made by SQL statements, so the buffer still holds the old values until this
    // read. If the read fails, the key alone is put back for the caller.
    DFRP.CNSDFRP = p.key;
    if (!DFRP.get(DFRP.DFRPLLAVE)) DFRP.CNSDFRP = p.key;
    group = dto;
}
