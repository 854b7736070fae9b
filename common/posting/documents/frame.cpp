// The posting frame of a financial document: one voucher per document, in one unit.
#include "common/posting/documents/frame.h"

#include <string>
#include <vector>

#include "common/money.h"
#include "common/notices.h"
#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/ipf.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/pro.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace posting {

namespace {

// The structure fields of a voucher line in the order of SourceLine::structure.
rt::CString<21> MchRecord::*const kStructure[] = {
    &MchRecord::UBICACION,  &MchRecord::CCOSTO,   &MchRecord::AREA,     &MchRecord::DPTO,
    &MchRecord::GRUPO,      &MchRecord::SUBGRUPO, &MchRecord::PRODUCTO, &MchRecord::SECCION,
    &MchRecord::SUCURSAL,   &MchRecord::PROYECTO, &MchRecord::NIVEL,    &MchRecord::DIVISION,
    &MchRecord::SUBDIVISION};

std::string total_text(double v) {
    return rt::trim(rt::format_number(v, "@N21.2"));
}

// A real as a statement takes it: plain decimals, no grouping.
std::string plain(double v) {
    return rt::num_text(v);
}

}  // namespace

void PostingFrame::sql_failed(const std::string& statement) {
    conventions.fail("ERROR EN SENTENCIA SQL " + rt::clip(statement) + " " +
                     rt::clip(rt::driver_message()));
}

// Runs the whole posting in one transaction and returns 0 when it is committed, 1 otherwise.
// Callers that need other steps, such as the deferred postings, call the steps themselves and must
// keep the same dependencies.
std::uint8_t PostingFrame::run() {
    conventions.form = PostingConventions::Form::Other;
    conventions.merge_by_withholding = true;
    // Cleared first because the chain below ends with a test of ERROR, and a value left by an
    // earlier run would undo a good posting.
    conventions.ERROR = 0;
    rt::Transaction unit;
    if (!unit.active()) {
        conventions.fail("NO SE PUDO INICIAR LA TRANSACCION " + rt::clip(rt::driver_message()));
        return 1;
    }
    // The first step to return false stops the rest. period() gives the year and month that the
    // header and lines carry, earlier_posting() may replace the type from parameters(), and
    // numbering() must precede header_totals(), which writes the number. The closing ERROR test
    // catches failures reported by a step that still returned true.
    const bool done = period() && totals() && parameters() && earlier_posting() && header() &&
                      source_lines() && write_lines() && numbering() && header_totals() &&
                      settings.mark(type, number, year, month) && conventions.ERROR == 0;
    if (!done) {
        // A step can stop without reporting, as when place_line refuses a line, so the error is
        // set here for the caller.
        conventions.ERROR = 1;
        unit.rollback();
        // The lines were undone with the unit, so the list must not show them as written.
        written.clear();
        return 1;
    }
    if (!unit.commit()) {
        conventions.fail("CONTABILIZACION NO REALIZADA: " + rt::clip(rt::driver_message()));
        written.clear();
        return 1;
    }
    if (rt::upper(rt::clip(run_mode)) == "M") {
        show_notice("Proceso Realizado", "Contabilización", rt::Icon::Asterisk);
    }
    return 0;
}

bool PostingFrame::period() {
    // The period is the document date's: 5 March 2024 gives "2024" and "03". The month is padded
    // because it is joined and compared as text.
    year = rt::num_text(static_cast<long>(rt::year_of(doc.date)));
    month = zero_filled(rt::month_of(doc.date), 2);
    return conventions.check_period(year, month);
}

bool PostingFrame::totals() {
    WDUM.clear();
    if (!WDUM.send_sql(settings.totals)) {
        conventions.fail("ERROR EN SENTENCIA SQL " + rt::clip(settings.totals) + " " +
                         rt::clip(rt::error_text()));
        return false;
    }
    while (WDUM.next()) {
        // The sum is assigned, not added, so the statement must give one row per side, as GROUP BY
        // DB_CR does. Any side other than "DB" goes to the credit.
        const double value = rt::to_number(WDUM.C1.clip());
        (rt::clip(WDUM.C2.str()) == "DB" ? debit : credit) = value;
    }
    // A read that broke off could leave one side out and look like an unbalanced document, so it
    // is reported as a failed statement instead.
    if (rt::error_code() != rt::kNoRecordAvailable) {
        sql_failed(settings.totals);
        return false;
    }
    const bool zero = debit == 0 && credit == 0;
    // The sides must be exactly equal and not both zero: 500 and 500 pass, 500 and 400 are
    // unbalanced, 0 and 0 take the zero message, or the unbalanced one when no zero text is set.
    if (credit == debit && !zero) return true;
    const std::string& first = zero && !settings.zero.empty() ? settings.zero : settings.unbalanced;
    office_notice(zero ? "El documento " + rt::clip(doc.number) +
                             " no tiene valores que contabilizar."
                       : "El comprobante del documento " + rt::clip(doc.number) +
                             " no cuadra: débitos " + amounts::money(debit) + ", créditos " +
                             amounts::money(credit) + ". Revise sus valores.");
    // Either three separate messages or one line holding all of it; the outcome is the same false.
    if (settings.totals_by_line) {
        conventions.fail(first + rt::clip(doc.number));
        conventions.fail("VALOR DEBITO  " + total_text(debit));
        return fail("VALOR CREDITO " + total_text(credit));
    }
    return fail(first + rt::clip(doc.number) + " VALOR DEBITO " + total_text(debit) +
                " VALOR CREDITO " + total_text(credit));
}

bool PostingFrame::parameters() {
    // Only mode "N" looks up a type. In other modes type keeps what it has, normally filled from
    // the earlier posting.
    if (rt::upper(rt::clip(run_mode)) != "N") return true;
    std::string found;
    // A missing callback counts the same as parameters not found.
    if (!settings.parameters_type || !settings.parameters_type(found)) {
        office_notice(
            "No se encontraron los parámetros de contabilización de compromisos del "
            "documento " +
            rt::clip(doc.number) +
            ": regístrelos, o contabilícelo sobre el comprobante de su contabilización "
            "anterior.");
        return fail(rt::clip(doc.document_class) == "P" ? settings.parameters_payable
                                                        : settings.parameters_receivable);
    }
    type = rt::clip(found);
    return true;
}

// Blank earlier fields leave the type and number as they are, so a first posting keeps the type
// from parameters(). The voucher under the key is then taken back, which has to happen before
// header() adds one with that same key.
bool PostingFrame::earlier_posting() {
    if (!rt::clip(doc.earlier_type).empty()) type = rt::clip(doc.earlier_type);
    if (!rt::clip(doc.earlier_number).empty()) number = rt::clip(doc.earlier_number);
    return conventions.take_back(doc.key);
}

bool PostingFrame::header() {
    rt::OpenedHere mcp(MCP);
    MCP.clear();
    MCP.COMPANIA = doc.company;
    MCP.MCPCNS = doc.key;
    MCP.COMPROBANTE = type;
    // Blank until the number is settled after the lines; header_totals() fills it in.
    MCP.DOCUMENTO = "";
    MCP.ANO = year;
    MCP.MES = month;
    MCP.FECHACTABLE = doc.date;
    MCP.LOTE = settings.lote;
    MCP.DETALLE = settings.detalle;
    MCP.REFERENCIA1 = doc.reference1;
    MCP.REFERENCIA2 = doc.reference2;
    MCP.USUARIO = GLO.USUARIO.clip();
    MCP.GRUPOUS = GLO.GRUPO.clip();
    MCP.FECHA_MDF_DATE = rt::today();
    MCP.FECHA_MDF_TIME = rt::clock_now();
    MCP.DIA = zero_filled(rt::day_of(doc.date), 2);
    // Called after the common fields and just before the add, so the document's own values win
    // over those set above.
    if (settings.header_fields) settings.header_fields();
    if (!MCP.add()) {
        // The lines are still prepared and written; the unit is undone at the end.
        conventions.fail("ERROR AL DOCUMENTO PARA COMPROBANTE " + rt::clip(type) + " DEL TERCERO " +
                         rt::clip(doc.third_party) + " (MCP)");
    }
    return true;
}

bool PostingFrame::source_lines() {
    rt::Table& lines = *settings.line_table;
    rt::OpenedHere opened(lines), ipf(IPF), pro(PRO);
    if (!lines.send_sql(settings.lines)) {
        sql_failed(settings.lines);
        return false;
    }
    // All rows are collected before any is prepared, so the lookups and callbacks below do not run
    // while the statement is still being read.
    std::vector<SourceLine> rows;
    while (lines.next()) {
        // Both callbacks work on the row in the line table's buffer, so they must run here, before
        // the next read replaces it.
        if (!settings.keep_row || settings.keep_row()) rows.push_back(settings.line_from_row());
    }
    if (rt::error_code() != rt::kNoRecordAvailable) {
        sql_failed(settings.lines);
        return false;
    }
    std::string description;  // a missing IPF row keeps the one before
    for (SourceLine& line : rows) {
        IPF.clear();
        IPF.COMPANIA = doc.company;
        IPF.IMPUTACION = line.account;
        if (IPF.get(IPF.IPFLLAVE)) {
            description = IPF.DESCRIPCION.clip();
        } else {
            IPF.clear();
        }
        // Runs after the IPF lookup and before prepare(), so a callback can use that row and
        // settle the line before it is added.
        if (settings.place_line && !settings.place_line(line)) return false;
        prepare(line, description);
        // Counts source rows, not merged lines; rows dropped by keep_row are not included.
        ++read;
    }
    if (read == 0) {
        office_notice("El documento " + rt::clip(doc.number) + " no tiene ítems que contabilizar.");
        return fail("ERROR NO EXISTEN ITEMS PARA CONTABILIZAR DE LA " + settings.word + " " +
                    rt::clip(doc.number));
    }
    return true;
}

// Turns one source line into a voucher entry and hands it to the conventions; nothing reaches MCH
// until write_lines(). The type and period must be settled before this, since they are copied into
// each entry.
void PostingFrame::prepare(const SourceLine& line, const std::string& description) {
    QmchEntry e;
    PRO.clear();
    PRO.IDTERCERO = line.third_party;
    // A third party not found gives a line with a blank NIT and does not stop the posting.
    if (!PRO.get(PRO.PROLLAVE)) PRO.clear();
    e.IDTERCERO = PRO.NIT.clip();
    // Copied by position, so each builder of a SourceLine must fill structure in kStructure's
    // order.
    for (std::size_t i = 0; i < line.structure.size(); ++i) e.*kStructure[i] = line.structure[i];
    // The whole company of the document: lines merge by it.
    e.COMPANIA = doc.company;
    e.ANO = year;
    e.MES = month;
    e.MCPCNS = doc.key;
    e.COMPROBANTE = type;
    e.DOCUMENTO = "";
    e.FECHACTABLE = doc.date;
    // The account is cut to its first 20 characters.
    e.CUENTA = rt::sub(line.account, 1, 20);
    e.VALOR = line.amount;
    e.TIPO = rt::upper(rt::clip(line.side));
    e.VALORBASE = line.base;
    e.PORCENTAJE = line.rate;
    e.CPTORETEN = line.withholding;
    e.USUARIO = GLO.USUARIO.clip();
    e.FECHA_MDF_DATE = rt::today();
    e.FECHA_MDF_TIME = rt::clock_now();
    e.DETALLE = rt::clip(line.detail).empty() ? description : rt::clip(line.detail);
    e.PROGRAMA = settings.programa;
    e.TABLA = settings.tabla;
    // An unset optional takes the document's key, while one set to an empty text stays empty. The
    // references below follow the same rule.
    e.CNSTABLA = line.table_key.value_or(doc.key);
    e.AUXILIAR = line.table_key.value_or(doc.key);
    e.REFERENCIA1 = line.reference1.value_or(doc.reference1);
    e.REFERENCIA2 = line.reference2.value_or(doc.reference2);
    e.DIA = zero_filled(rt::day_of(doc.date), 2);
    e.N_CUOTA = line.instalment;
    e.IDMANUAL = "0";
    e.N_PRESTAMO = line.loan.value_or(PostingConventions::period_text(year, month));
    e.MNJ_CONVENIO = line.agreement[0];
    e.CONVENIO = line.agreement[1];
    e.CPTCONVENIO = line.agreement[2];
    e.LOTE_SUMINISTRO = line.supply_batch;
    if (settings.causation_period) {
        e.ANO_CAUS = year;
        e.MES_CAUS = month;
    }
    e.INDICES = conventions.index_list(e.CUENTA.clip());
    // Lines may merge only when both the settings and the line allow it; either one set to false
    // keeps the item as its own line.
    conventions.add_line(e, settings.merge && line.merge);
}

// Writes the prepared entries to MCH and keeps a copy of each added one in written, from which
// callers total the header or fill their queue.
bool PostingFrame::write_lines() {
    rt::OpenedHere mch(MCH), mcp(MCP);
    for (const QmchEntry& line : conventions.QMCH) {
        static_cast<MchRecord&>(MCH) = static_cast<const MchRecord&>(line);
        // The number is known here only when an earlier posting gave it; otherwise the lines go in
        // blank and header_totals() stamps them.
        if (!number.empty()) MCH.DOCUMENTO = number;
        if (!MCH.add()) {
            fail("ERROR AL CREAR MOVIMIENTO CONTABLE, PARA " + settings.word + " " +
                 rt::clip(doc.number) + " DEL TERCERO " + rt::clip(doc.third_party) + " (MCH) " +
                 rt::clip(rt::driver_message()));
            // With keep_writing the remaining lines are still tried, so each failing one is
            // reported, and the ERROR test at the end refuses the document.
            if (settings.keep_writing) continue;
            return false;
        }
        written.push_back(MCH);
        // The period in GLO and the line in MCH's buffer are in place before CONTROLCUENTAS is
        // called. A result other than 0 stops at once, even with keep_writing.
        GLO.ANO = MCH.ANO.str();
        GLO.MES = MCH.MES.str();
        PctGroup cleared;
        if (XOBEQ::CONTROLCUENTAS(1, cleared) != 0) {
            conventions.ERROR = 1;
            return false;
        }
    }
    return conventions.ERROR == 0;
}

bool PostingFrame::numbering() {
    // A document posted before keeps its number, so posting it again draws no new one.
    if (!rt::clip(doc.earlier_number).empty()) {
        number = rt::clip(doc.earlier_number);
        return true;
    }
    number.clear();
    rt::OpenedHere cbt(CBT);
    CBT.clear();
    CBT.COMPANIA = doc.company;
    CBT.COMPROBANTE = type;
    if (!CBT.get(CBT.CBTLLAVE)) {
        office_notice("El tipo de comprobante " + rt::clip(type) + " del documento " +
                      rt::clip(doc.number) +
                      " no está registrado en la compañía: regístrelo para contabilizar.");
        return fail("COMPROBANTE " + rt::clip(type) +
                    " NO ENCONTRADO EN REGISTRO DE COMPROBANTES CONTABLES " + ", DE LA " +
                    settings.word + " " + rt::clip(doc.number) + ", DEL TERCERO " +
                    rt::clip(doc.third_party));
    }
    // The type's PERIODOCTBLE decides how numbers run: blank gives the key "2024" for the whole
    // year, otherwise "202403" for March alone.
    const std::string key = year + (CBT.PERIODOCTBLE.blank() ? "" : month);
    number = rt::clip(OGENCBT(CBT.COMPROBANTE.clip(), key, "0"));
    if (number.empty()) {
        return fail("NUMERO DE DOCUMENTO NO GENERADO PARA COMPROBANTE CONTABLE " + rt::clip(type));
    }
    return true;
}

// Puts the final number on the header and all its lines, and the line count and totals on the
// header. A given reference1 replaces the reference on both; without one they keep what they have.
bool PostingFrame::header_totals(const std::optional<std::string>& reference1) {
    const std::string key = FNSQLFMT(doc.key);
    // The trailing comma lets the text drop into the middle of the header's SET list, or vanish
    // when there is no reference.
    const std::string reference =
        reference1 ? "REFERENCIA1 = " + FNSQLFMT(rt::clip(*reference1)) + "," : "";
    const std::string header =
        "UPDATE MCP SET DOCUMENTO = " + FNSQLFMT(number) + "," + reference +
        "NROASIENTOS = " + rt::num_text(read) + "," + "TOTALDEBITO = " + plain(debit) + "," +
        "TOTALCREDITO = " + plain(credit) + " WHERE " + "MCP.MCPCNS = " + key +
        " AND MCP.COMPANIA = " + FNSQLFMT(doc.company);
    if (!WDUM.send_sql(header)) {
        sql_failed(header);
        return false;
    }
    // Here the reference ends the SET list, so its comma moves to the front: "REFERENCIA1 = 'A1',"
    // becomes ",REFERENCIA1 = 'A1'". The key and company together limit the change to this
    // voucher's lines.
    const std::string lines = "UPDATE MCH SET DOCUMENTO = " + FNSQLFMT(number) +
                              (reference1 ? "," + reference.substr(0, reference.size() - 1) : "") +
                              " WHERE " + "MCH.MCPCNS = " + key +
                              " AND MCH.COMPANIA = " + FNSQLFMT(doc.company);
    if (!WDUM.send_sql(lines)) {
        sql_failed(lines);
        return false;
    }
    return true;
}

}  // namespace posting
