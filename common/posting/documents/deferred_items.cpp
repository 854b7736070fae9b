// The posting of the month's deferred items: when the deferred items of the month not yet
// posted balance, the invoice's items become one voucher under the invoice's key, each item
// its own line, in the month the run block names.
#include <optional>
#include <string>
#include <string_view>

#include "common/posting.h"
#include "common/posting/documents/frame.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/context/deferred_run.h"
#include "data/globals.h"
#include "data/tables/dfr.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/mch.h"
#include "data/tables/vcf.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

bool digits_deferred_items(const std::string& s, std::size_t width) {
    return s.size() == width && s.find_first_not_of("0123456789") == std::string::npos;
}

struct DeferredItemsPosting {
    posting::PostingFrame f;
    GinGroup gin;
    std::string key, literal, mode;

    bool fail(const std::string& text) {
        f.conventions.fail(text);
        return false;
    }

    bool read_invoice() {
        FCT.clear();
        FCT.CNSFCT = key;
        if (!FCT.get(FCT.FCTLLAVE0)) {
            return fail("ERROR FACTURA NO ENCONTRADA PARA CONSECUTIVO " + key);
        }
        f.doc.key = key;
        f.doc.company = FCT.COMPANIA.clip();
        f.doc.document_class = FCT.CLASE.clip();
        f.doc.number = FCT.N_FACTURA.clip();
        f.doc.third_party = FCT.IDTERCERO.clip();
        f.doc.date = FCT.F_FACTURA;
        f.doc.reference1 = FCT.N_FACTURA.clip();
        // Mode "N" draws a number always; any other mode keeps the earlier type and number,
        // blank or not.
        if (mode != "N") {
            f.type = FCT.COMPROBANTEI.clip();
            f.doc.earlier_type = f.type;
            f.doc.earlier_number = FCT.DOCUMENTOI.clip();
            f.number = f.doc.earlier_number;
        }
        return true;
    }

    posting::SourceLine item() const {
        posting::SourceLine l;
        l.account = FCTI.IMPUTACION.clip();
        l.merge = false;
        l.side = FCTI.DB_CR.clip();
        l.third_party = FCTI.IDTERCERO.blank() ? f.doc.third_party : FCTI.IDTERCERO.clip();
        l.withholding = FCTI.CPTORETEN.clip();
        l.amount = FCTI.VR_TOTAL;
        l.base = FCTI.BASE;
        l.rate = FCTI.TASA;
        l.detail = FCTI.DETALLE.clip();
        l.reference1 = f.doc.number;
        l.reference2 = "";
        l.structure = {FCTI.UBICACION.clip(), FCTI.CCOSTO.clip(),  FCTI.AREA.clip(),
                       FCTI.DPTO.clip(),      FCTI.GRUPO.clip(),   FCTI.SUBGRUPO.clip(),
                       FCTI.PRODUCTO.clip(),  FCTI.SECCION.clip(), FCTI.SUCURSAL.clip(),
                       FCTI.PROYECTO.clip(),  std::string(),       std::string(),
                       std::string()};
        return l;
    }

    // The header carries the totals of the lines as they were written.
    void written_totals() {
        f.debit = f.credit = 0;
        for (const MchRecord& line : f.written) {
            (rt::upper(line.TIPO.clip()) == "DB" ? f.debit : f.credit) += line.VALOR;
        }
    }

    void steps() {
        // The invoice's voucher is also the invoice posting's: one posting of it at a time.
        if (!rt::thread_connection().lock_in_transaction("FCT " + key)) {
            fail("NO SE PUDO INICIAR LA TRANSACCION " + rt::clip(rt::driver_message()));
            return;
        }
        if (!read_invoice() || !f.totals() || !f.parameters()) return;
        if (mode != "N" && !f.conventions.take_back(key)) return;
        f.header();
        if (!f.source_lines() || f.conventions.ERROR != 0) return;
        if (!f.write_lines() || f.conventions.ERROR != 0 || !f.numbering()) return;
        written_totals();
        if (!f.header_totals()) return;
        posting::mark_invoice(key, f.doc.number, f.type, f.number, f.year, f.month, f.conventions);
    }
};

}  // namespace

void CONT_DFRI(std::optional<std::string_view> block) {
    if (DFR.CNSDFR.blank()) return;
    DeferredItemsPosting p;
    if (block) p.gin = GinGroup::from_block(*block);
    p.mode = rt::upper(p.gin.TIPO.clip());
    p.key = FCT.CNSFCT.clip();
    p.literal = FNSQLFMT(p.key);
    p.f.run_mode = p.mode;
    p.f.year = p.gin.ANO.clip();
    p.f.month = p.gin.MES.clip();
    // The month of the items and of the voucher: without it nothing can be posted.
    if (!digits_deferred_items(p.f.year, 4) || !digits_deferred_items(p.f.month, 2) ||
        rt::to_long(p.f.month) < 1 || rt::to_long(p.f.month) > 12 || rt::to_long(p.f.year) < 1801) {
        p.fail("PERIODO NO INDICADO PARA CONTABILIZAR DIFERIDOS DE LA FACTURA " + p.key + " ANO " +
               p.f.year + " MES " + p.f.month);
        return;
    }
    p.f.conventions.form = PostingConventions::Form::Other;
    p.f.conventions.merge_by_withholding = true;

    posting::FrameSettings& s = p.f.settings;
    s.word = "FACTURA";
    // The deferred items of the month not yet posted: their dates from the month's first
    // day to its last, as both engines compare stored dates.
    const long year = rt::to_long(p.f.year), month = rt::to_long(p.f.month);
    s.totals = "SELECT SUM(VR_TOTAL),DB_CR FROM DFRI WHERE DFRI.MCPCNS = " + FNSQLFMT("") +
               " AND " + "DFRI.F_CONTAB >= " + FNSQLFMT(rt::make_date(month, 1, year)) + " AND " +
               "DFRI.F_CONTAB < " + FNSQLFMT(rt::make_date(month + 1, 1, year)) + " GROUP BY DB_CR";
    s.unbalanced = "DOCUMENTO DESCUADRADO PARA COMPROMISO ";
    s.zero = "DOCUMENTO EN CERO PARA COMPROMISO ";
    s.totals_by_line = true;
    s.lines = "SELECT * FROM FCTI WHERE FCTI.CNSFCT = " + p.literal +
              " ORDER BY FCTI.DB_CR DESC, FCTI.N_CUOTA";
    s.lote = "COMPROMISOS";
    s.detalle = "AUTOMATICO DE COMPROMISOS";
    s.programa = "Vesk1:BrwFCT";
    s.tabla = "FCT";
    s.merge = false;
    s.keep_writing = true;
    s.parameters_payable = "PARAMETROS DE COMPROMISOS NO ENCONTRADOS";
    s.parameters_receivable = s.parameters_payable;
    s.parameters_type = [](std::string& type) {
        rt::OpenedHere vcf(VCF);
        VCF.clear();
        VCF.CLASE = rt::sub(GLO.CLASE_NOM.clip(), 1, 1);
        if (!VCF.get(VCF.VCFLLAVE)) return false;
        type = VCF.CBTE_DFR.clip();
        return true;
    };
    s.line_table = &FCTI;
    s.line_from_row = [&p] { return p.item(); };

    rt::OpenedHere fct(FCT), fcti(FCTI), wdum(WDUM);
    const bool done = p.f.conventions.unit([&p] { p.steps(); });
    if (done && p.mode == "M") {
        show_notice("Proceso Realizado", "Contabilización", rt::Icon::Asterisk);
    }
    // The invoice as the table holds it now.
    FCT.clear();
    FCT.CNSFCT = p.key;
    if (!FCT.get(FCT.FCTLLAVE0)) FCT.CNSFCT = p.key;
}
