// The posting of a payment order's own accounting lines (CIGH) by the posting frame: one
// voucher line per order line, the bank's third party on bank lines, the voucher number, the
// order's own consecutive and the marks on the order and its items, in one unit.
#include "common/posting/orders/order_lines.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"
#include "common/notices.h"
#include "common/posting.h"
#include "common/posting/documents/frame.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/cue.h"
#include "data/tables/vcf.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

struct OrderLinesPosting {
    posting::PostingFrame f;
    std::string order;  // CNSCIG, also the voucher key
    std::string literal;
    bool posted_before = false;

    // The order's items, the bank accounts of their banks and the accounts of its lines.
    struct Item {
        std::string CNSFCT, N_CHEQUE, BANCO, SUCURSAL, CTA_BCO;
    };
    struct BankAccount {
        std::string BANCO, SUCURSAL, CTA_BCO, TERCERO;
    };
    struct Account {
        std::string CUENTA, IND_APLICA;
    };
    std::vector<Item> QCIGD;
    std::vector<BankAccount> QBCT;
    std::vector<Account> QCUE;

    bool fail(const std::string& text) {
        f.conventions.fail(text);
        return false;
    }
    void sql_failed(const std::string& statement) {
        fail("ERROR EN SENTENCIA SQL " + rt::clip(statement) + " " +
             rt::clip(rt::driver_message()));
    }

    bool read_order() {
        CIG.clear();
        CIG.CNSCIG = order;
        if (!CIG.get(CIG.CIGLLAVE0)) {
            return fail("ORDEN PARA CONSECUTIVO " + order + " NO ENCONTRADO");
        }
        if (CIG.VALOR_PAGADO != CIG.VALOR) {
            office_notice("La orden " + order + " vale " + amounts::money(CIG.VALOR) +
                          " y tiene pagado " + amounts::money(CIG.VALOR_PAGADO) +
                          ": sus líneas se contabilizan cuando esté pagada por completo.");
            return fail("ERROR VALOR DE LA ORDEN " +
                        rt::trim(rt::format_number(CIG.VALOR, "@N21.2")) +
                        " DIFERENTE AL VALOR PAGADO " +
                        rt::trim(rt::format_number(CIG.VALOR_PAGADO, "@N21.2")));
        }
        if (CIG.VALOR_PAGADO <= 0) {
            office_notice("La orden " + order + " no tiene nada pagado (" +
                          amounts::money(CIG.VALOR_PAGADO) +
                          "): sus líneas se contabilizan cuando esté pagada.");
            return fail("ERROR VALOR PAGADO MENOR Ó IGUAL A CERO " +
                        rt::trim(rt::format_number(CIG.VALOR_PAGADO, "@N-21.2")));
        }
        posting::SourceDocument& d = f.doc;
        d.key = order;
        d.company = CIG.COMPANIA.clip();
        d.document_class = CIG.CLASE.clip();
        d.number = CIG.N_ORDEN.clip();
        d.third_party = CIG.IDTERCERO.clip();
        d.date = CIG.FECHA;
        d.earlier_type = CIG.COMPROBANTE.clip();
        d.earlier_number = CIG.DOCUMENTO.clip();
        d.reference1 = CIG.N_CBTE.clip();  // as it was before this run
        d.reference2 = "";
        posted_before = !d.earlier_type.empty() || !d.earlier_number.empty();
        return true;
    }

    // The lists the line preparation looks in; a refused statement is reported and the lines
    // are still written before the run stops.
    void load() {
        rt::OpenedHere cigd(CIGD), bct(BCT), cue(CUE);
        auto read = [this](rt::Table& table, const std::string& statement, auto&& keep) {
            if (!table.send_sql(statement)) {
                sql_failed(statement);
                return;
            }
            while (table.next()) keep();
            if (rt::error_code() != rt::kNoRecordAvailable) sql_failed(statement);
        };
        read(CIGD, "SELECT * FROM CIGD WHERE CIGD.CNSCIG = " + literal, [this] {
            QCIGD.push_back({CIGD.CNSFCT.clip(), CIGD.N_CHEQUE.clip(), CIGD.BANCO.clip(),
                             CIGD.SUCURSAL.clip(), CIGD.CTA_BCO.clip()});
        });
        read(BCT,
             "SELECT * FROM BCT WHERE BCT.BANCO IN (SELECT DISTINCT CIGD.BANCO FROM CIGD WHERE "
             "CIGD.CNSCIG = " +
                 literal + ")",
             [this] {
                 QBCT.push_back({BCT.BANCO.clip(), BCT.SUCURSAL.clip(), BCT.CTA_BCO.clip(),
                                 BCT.TERCERO.clip()});
             });
        // The accounts of the user's company only.
        read(CUE,
             "SELECT * FROM CUE WHERE CUE.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
                 " AND CUE.CUENTA IN (SELECT DISTINCT CIGH.IMPUTACION FROM CIGH WHERE "
                 "CIGH.CNSCIG = " +
                 literal + ")",
             [this] {
                 QCUE.push_back({CUE.CUENTA.clip(), CUE.IND_APLICA.clip()});
             });
    }

    // One order line as the frame posts it: on a bank account's line, the bank's third party;
    // on every line, its item's cheque number.
    posting::SourceLine line() const {
        posting::SourceLine l;
        l.account = CIGH.IMPUTACION.clip();
        l.side = CIGH.DB_CR.clip();
        l.third_party = CIGH.IDTERCERO.clip();
        l.withholding = CIGH.CPTORETEN.clip();
        l.amount = CIGH.VALOR;
        l.base = CIGH.BASE;
        l.rate = CIGH.TASA;
        l.instalment = CIGH.N_CUOTA;
        l.detail = CIGH.DETALLE.clip();
        l.reference2 = "";
        l.structure = {CIGH.UBICACION.clip(),  CIGH.CCOSTO.clip(),  CIGH.AREA.clip(),
                       CIGH.DPTO.clip(),       CIGH.GRUPO.clip(),   CIGH.SUBGRUPO.clip(),
                       CIGH.PRODUCTO.clip(),   CIGH.SECCION.clip(), CIGH.SUCURSAL.clip(),
                       CIGH.PROYECTO.clip(),   CIGH.NIVEL.clip(),   CIGH.DIVISION.clip(),
                       CIGH.SUBDIVISION.clip()};
        const std::string invoice = CIGH.CNSFCT.clip();
        for (const Item& item : QCIGD) {
            if (item.CNSFCT != invoice) continue;
            l.reference2 = item.N_CHEQUE;
            if (item.BANCO.empty() || item.SUCURSAL.empty() || item.CTA_BCO.empty()) break;
            bool bank_account_line = false;
            for (const Account& a : QCUE) {
                if (a.CUENTA == l.account && a.IND_APLICA == "8") bank_account_line = true;
            }
            if (!bank_account_line) break;
            for (const BankAccount& b : QBCT) {
                if (b.BANCO == item.BANCO && b.SUCURSAL == item.SUCURSAL &&
                    b.CTA_BCO == item.CTA_BCO && !b.TERCERO.empty()) {
                    l.third_party = b.TERCERO;
                }
            }
            break;
        }
        return l;
    }

    // The order and its items marked as posted, and the order's own consecutive (drawn when
    // it has none); the consecutive goes to the voucher as its first reference.
    bool mark(std::string& consecutive) {
        const std::string statements[] = {
            "UPDATE CIG SET ANOCNT = " + FNSQLFMT(f.year) + "," + "MESCNT = " + FNSQLFMT(f.month) +
                "," + "EST_CONTAB = " + FNSQLFMT("C") + "," + "COMPROBANTE = " + FNSQLFMT(f.type) +
                "," + "DOCUMENTO = " + FNSQLFMT(f.number) + " WHERE " + "CIG.CNSCIG = " + literal,
            "UPDATE CIGD SET MCPCNS = " + literal + "," + "ESTADO = " + FNSQLFMT("1") + " WHERE " +
                "CIGD.CNSCIG = " + literal};
        const char* refused[] = {"ERROR AL ACTUALIZAR ORDEN ",
                                 "ERROR AL ACTUALIZAR ITEMS DE ORDEN "};
        for (int i = 0; i < 2; ++i) {
            if (!WDUM.send_sql(statements[i])) {
                return fail(refused[i] + f.doc.number + " " + rt::clip(rt::driver_message()));
            }
        }
        consecutive = f.doc.reference1;
        if (!consecutive.empty()) return true;
        consecutive = rt::clip(OGENGCSS(rt::upper(f.doc.document_class) + "CIG", "1", ""));
        if (consecutive.empty()) {
            return fail("CONSECUTIVO PARA ORDEN " + f.doc.number + " NO GENERADO");
        }
        const std::string own = "UPDATE CIG SET N_CBTE = " + FNSQLFMT(consecutive) + " WHERE " +
                                "CIG.CNSCIG = " + literal;
        if (!WDUM.send_sql(own)) {
            return fail("ERROR AL ACTUALIZAR ITEMS DE ORDEN " + f.doc.number + " " +
                        rt::clip(rt::driver_message()));
        }
        return true;
    }

    void steps() {
        // A second run for the order waits for the first and then sees its marks.
        if (!rt::thread_connection().lock_in_transaction("CIG " + order)) {
            fail("NO SE PUDO INICIAR LA TRANSACCION " + rt::clip(rt::driver_message()));
            return;
        }
        if (!read_order() || !f.period() || !f.totals() || !f.parameters() ||
            !f.earlier_posting()) {
            return;
        }
        load();
        f.header();
        if (!f.source_lines()) return;
        if (!f.write_lines() || f.read == 0 || f.conventions.ERROR != 0) return;
        std::string consecutive;
        if (!f.numbering() || !mark(consecutive)) return;
        f.header_totals(consecutive);
    }
};

}  // namespace

std::uint8_t CONT_CIGH(std::optional<std::string_view> mode) {
    OrderLinesPosting p;
    p.order = CIG.CNSCIG.clip();
    if (p.order.empty()) return 0;
    p.literal = FNSQLFMT(p.order);
    p.f.run_mode = mode ? std::string(*mode) : std::string();
    p.f.conventions.form = PostingConventions::Form::Other;

    posting::FrameSettings& s = p.f.settings;
    s.word = "ORDEN";
    s.totals =
        "SELECT SUM(VALOR),DB_CR FROM CIGH WHERE  CIGH.CNSCIG = " + p.literal + " GROUP BY DB_CR";
    s.unbalanced = "DOCUMENTO DESCUADRADO PARA ORDEN ";
    s.zero = "DOCUMENTO EN CERO PARA ORDEN ";
    s.totals_by_line = true;
    // Debits first, then by account; the invoice and instalment keep the order the same on
    // every engine.
    s.lines = "SELECT * FROM CIGH WHERE CIGH.CNSCIG = " + p.literal +
              " ORDER BY CIGH.DB_CR DESC, CIGH.IMPUTACION, CIGH.CNSFCT, CIGH.N_CUOTA";
    s.lote = "COMPROMISOS";
    s.detalle = "AUTOMATICO DE COMPROMISOS";
    s.programa = "Vesk2:BrwCIG";
    s.tabla = "CIG";
    s.merge = false;
    s.causation_period = true;
    s.keep_writing = true;
    s.parameters_payable = "PARAMETROS DE COMPROMISOS NO ENCONTRADOS";
    s.parameters_receivable = s.parameters_payable;
    s.parameters_type = [&p](std::string& type) {
        rt::OpenedHere vcf(VCF);
        VCF.clear();
        VCF.CLASE = p.f.doc.document_class;
        if (!VCF.get(VCF.VCFLLAVE)) return false;
        // Payment orders take the voucher type the order postings take.
        type = VCF.CBTE_FCT.clip();
        return true;
    };
    s.line_table = &CIGH;
    s.line_from_row = [&p] { return p.line(); };

    rt::OpenedHere cig(CIG), cigh(CIGH), wdum(WDUM);
    const bool done = p.f.conventions.unit([&p] { p.steps(); });
    // The closing box after a posting that stood: in mode "M", or for an order posted before.
    if (done && (p.f.run_mode == "M" || p.posted_before)) {
        show_notice("Proceso Realizado", "Contabilización", rt::Icon::Asterisk);
    }
    return done ? 0 : 1;
}
