// The posting of a financial note (NDC, its lines NDCH) by the posting frame.
#include <string>

#include "common/posting.h"
#include "common/posting/documents/frame.h"
#include "common/sql_literals.h"
#include "data/tables/ndc.h"
#include "data/tables/ndch.h"
#include "data/tables/vcf.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace {

posting::SourceLine note_line() {
    posting::SourceLine l;
    l.account = NDCH.IMPUTACION.clip();
    l.side = NDCH.DB_CR.clip();
    l.third_party = NDCH.IDTERCERO.clip();
    l.withholding = NDCH.CPTORETEN.clip();
    l.amount = NDCH.VALOR;
    l.base = NDCH.BASE;
    l.rate = NDCH.TASA;
    l.instalment = NDCH.N_CUOTA;
    l.structure = {NDCH.UBICACION.clip(),  NDCH.CCOSTO.clip(),  NDCH.AREA.clip(),
                   NDCH.DPTO.clip(),       NDCH.GRUPO.clip(),   NDCH.SUBGRUPO.clip(),
                   NDCH.PRODUCTO.clip(),   NDCH.SECCION.clip(), NDCH.SUCURSAL.clip(),
                   NDCH.PROYECTO.clip(),   NDCH.NIVEL.clip(),   NDCH.DIVISION.clip(),
                   NDCH.SUBDIVISION.clip()};
    return l;
}

}  // namespace

void CONT_NDC(DtoNoteGroup& group, rt::Queue<MchRecord>& lines) {
    const std::string key = NDC.NDCCNS.clip();
    if (key.empty()) return;
    lines.free();
    DtoNoteGroup dto = group;

    posting::PostingFrame f;
    f.run_mode = dto.TIPO.clip();
    f.doc.key = key;
    f.doc.company = NDC.COMPANIA.clip();
    f.doc.document_class = NDC.CLASE.clip();
    f.doc.number = NDC.N_NOTA.clip();
    f.doc.third_party = NDC.IDTERCERO.clip();
    f.doc.date = NDC.FECHA;
    f.doc.earlier_type = NDC.COMPROBANTE.clip();
    f.doc.earlier_number = NDC.DOCUMENTO.clip();
    f.doc.reference1 = NDC.N_NOTA.clip();
    f.doc.reference2 = NDC.REFERENCIA2.clip();

    const std::string literal = FNSQLFMT(key);
    posting::FrameSettings& s = f.settings;
    s.word = "NOTA";
    s.totals = "SELECT SUM(NDCH.VALOR),NDCH.DB_CR FROM NDCH WHERE  NDCH.NDCCNS = " + literal +
               " GROUP BY NDCH.DB_CR";
    s.unbalanced = "DOCUMENTO DESCUADRADO PARA COMPROMISO ";
    s.lines = "SELECT * FROM NDCH WHERE NDCH.NDCCNS = " + literal +
              " ORDER BY NDCH.DB_CR DESC,NDCH.IMPUTACION";
    s.lote = "NOTAS";
    s.detalle = "AUTOMATICO DE NOTAS";
    s.programa = "Vesk1:BrwNDC";
    s.tabla = "NDC";
    s.parameters_payable = "PARAMETROS DE COMPROMISOS POR PAGAR NO ENCONTRADOS";
    s.parameters_receivable = "PARAMETROS DE COMPROMISOS POR COBRAR NO ENCONTRADOS";
    const std::string note_class = NDC.CLASE.clip();
    s.parameters_type = [note_class](std::string& type) {
        rt::OpenedHere vcf(VCF);
        VCF.clear();
        VCF.CLASE = note_class;
        if (!VCF.get(VCF.VCFLLAVE)) return false;
        type = VCF.CBTE_NDC.clip();
        return true;
    };
    s.line_table = &NDCH;
    s.line_from_row = note_line;
    s.mark = [&f, &literal](const std::string& type, const std::string& number,
                            const std::string& year, const std::string& month) {
        const std::string items =
            " UPDATE NDCH SET  MCPCNS = " + literal + " WHERE " + " NDCH.NDCCNS = " + literal;
        const std::string note =
            "UPDATE NDC SET EST_CONTAB = " + FNSQLFMT("C") + "," +
            "COMPROBANTE = " + FNSQLFMT(type) + "," + "DOCUMENTO = " + FNSQLFMT(number) + "," +
            "ANOCNT = " + FNSQLFMT(year) + "," + "MESCNT = " + FNSQLFMT(month) + " WHERE " +
            "NDC.NDCCNS = " + literal;
        for (const std::string& statement : {items, note}) {
            if (!WDUM.send_sql(statement)) {
                f.conventions.fail("ERROR AL ACTUALIZAR NOTA " + f.doc.number + " " +
                                   rt::clip(statement) + " " + rt::clip(rt::driver_message()));
                return false;
            }
        }
        return true;
    };

    const std::uint8_t error = f.run();
    dto.ERROR = error;
    if (error == 0) {
        dto.COMPROBANTE = rt::clip(f.type);
        dto.DOCUMENTO = rt::clip(f.number);
        // The lines as written (their number blank when this run drew it).
        for (const MchRecord& line : f.written) {
            lines.buffer = line;
            lines.add();
        }
    }
    group = dto;
}
