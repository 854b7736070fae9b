// The loan documents' merge fields: the loan, its receipts with their lines and the coupon's
// barcode, the collection periods, the applications, the guarantees, the mortgages and the
// class's rates.
#include <string>
#include <string_view>

#include "common/documents.h"
#include "common/documents/engine.h"
#include "common/movement.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cmp.h"
#include "data/tables/emp.h"
#include "data/tables/hip.h"
#include "data/tables/mndc.h"
#include "data/tables/msp.h"
#include "data/tables/mspg.h"
#include "data/tables/msps.h"
#include "data/tables/pcpr.h"
#include "data/tables/pmcc.h"
#include "data/tables/pmcd.h"
#include "data/tables/pmo.h"
#include "data/tables/pmr.h"
#include "data/tables/pro.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace documents {

namespace {

// Money with "$" and thousands, or in words with the currency of "BRAM:Moneda".
constexpr std::string_view MONEY = "@N$15";

// Joins the runtime's error text, the table's name and the driver's message into one stop text. It
// gives nothing back, so a caller leaves its own method right after, with its total at 0 or its
// shared fields just reset.
void ledger_stop(std::string_view table) {
    write_stop(rt::error_text() + " " + std::string(table) + " " + rt::driver_message());
}

// The collection period of the receipt in PMCC's buffer, into PCPR's.
bool receipt_period() {
    // PMCC must already hold the receipt. Year, month and period together form the key, and the
    // row found replaces whatever period PCPR held, so a caller that still needs its own period
    // has to save it first. The result says whether the period exists; its dates mean something
    // only after true.
    PCPR.clear();
    PCPR.ANO = PMCC.ANO.str();
    PCPR.MES = PMCC.MES.str();
    PCPR.PERIODO = PMCC.PERIODO.str();
    return PCPR.get(PCPR.PCPRLLAVE);
}

// Keeps the digits in their order and drops the rest: "R-00 123" gives "00123". The result stays
// text, so leading zeros survive, and a number without digits gives an empty string, which
// coupon_of_receipt tests for.
std::string digits_of(std::string_view s) {
    std::string d;
    for (const char c : s) {
        if (c >= '0' && c <= '9') d += c;
    }
    return d;
}

}  // namespace

// Adds the credits of the loan's "N" lines whose receipt is in state "3" and whose collection
// period touches the range GLO.F_ID to GLO.F_FD. The loan comes from MSP's buffer and the concepts
// from CMP's, so both must be positioned. With others true, concept_code is ignored and the lines
// outside the class's four concepts are added instead.
double MergeEngine::SUMAR_PAGADO_PERIODO(std::string_view concept_code, bool others) {
    rt::OpenedHere pmcd(PMCD), pmcc(PMCC), pcpr(PCPR);
    double sum = 0;
    std::string sql =
        "SELECT * FROM PMCD  WHERE  PMCD.N_PRESTAMO = " + FNSQLFMT(MSP.N_PRESTAMO.str());
    // The excluded concepts are not put in the query: with others it brings the lines of every
    // concept, and the loop below drops the four.
    if (!others) sql += std::string(" AND ") + " PMCD.CONCEPTO = " + FNSQLFMT(concept_code);
    sql += std::string(" AND ") + " PMCD.TPCUOTA = " + FNSQLFMT("N") + " ORDER BY PMCD.CNSPMCC";
    if (!PMCD.send_sql(sql)) {
        // A failed query is reported and the sum is 0, so the caller still formats an amount.
        ledger_stop("PMCD");
        return 0;
    }
    // Clipped copies, because the loop compares them with clipped line codes; a trailing blank on
    // one side would make equal codes differ.
    const std::string k = CMP.CPTO_K.clip(), i = CMP.CPTO_I.clip(), im = CMP.CPTO_IM.clip(),
                      s = CMP.CPTO_S.clip();
    while (PMCD.next()) {
        PMCC.clear();
        PMCC.CNSPMCC = PMCD.CNSPMCC.str();
        // A line counts when its receipt is found and stands in state "3". The find is tested
        // first, so ESTADO is not judged on a failed read.
        if (!PMCC.get(PMCC.PMCCLLAVE) || PMCC.ESTADO.clip() != "3") continue;
        // A replaced receipt's payments count nothing.
        const double paid = PMCC.REEMPLAZO.blank() ? PMCD.CREDITO : 0;
        // This is the other half of the choice made in the query: a line of one of the class's
        // four concepts is left out, since those have PAGADO fields of their own.
        if (others) {
            const std::string c = PMCD.CONCEPTO.clip();
            if (c == k || c == i || c == im || c == s) continue;
        }
        // Overlap test, read after PCPR is loaded from this receipt. With a range of 1 to 31
        // March, a period of 16 February to 1 March counts, and with its whole payment, not a
        // share by days; a period ending 29 February is skipped. A receipt whose period is not
        // found is skipped too.
        if (!receipt_period() || PCPR.F_FIN < GLO.F_ID || PCPR.F_INI > GLO.F_FD) continue;
        sum += paid;
    }
    return sum;
}

// One query over a receipt's "N" lines of a concept serves three uses. Mode 1 adds credits when
// paid is true and debits otherwise, mode 2 adds TASA, and mode 3 writes the currency through the
// pointer and returns 0. The paid flag has no effect outside mode 1.
double MergeEngine::SUMAR_CUOTA_RECIBO(std::string_view receipt, int mode, bool paid,
                                       std::string_view concept_code, std::string* currency) {
    rt::OpenedHere pmcd(PMCD);
    // Set before the query runs, so a receipt without a line of the concept still counts as found,
    // with 0 as its figure.
    ENCONTRADO = 1;
    // Cleared at the start so that a receipt without a matching line answers an empty currency and
    // not what the caller's string held before.
    if (currency != nullptr) currency->clear();
    double sum = 0;
    const std::string sql = " SELECT * FROM PMCD  WHERE  PMCD.CNSPMCC = " + FNSQLFMT(receipt) +
                            " AND " + " PMCD.CONCEPTO = " + FNSQLFMT(concept_code) + " AND " +
                            " PMCD.TPCUOTA = " + FNSQLFMT("N") + " ORDER BY PMCD.CONCEPTO";
    if (TRAZA != 0) trace_line(" Cuota PMCD " + rt::clip(sql));
    if (!PMCD.send_sql(sql)) {
        ledger_stop("PMCD");
        return 0;
    }
    while (PMCD.next()) {
        if (mode == 1) {
            sum += paid ? PMCD.CREDITO : PMCD.DEBITO;
        } else if (mode == 2) {
            sum += PMCD.TASA;
        } else if (mode == 3 && currency != nullptr) {
            *currency = PMCD.MONEDA.clip();
        }
    }
    return sum;
}

// Answers a field from the loan in MSP's buffer and its class in CMP's, both positioned by the
// caller. The first name that matches sets the result; a name that matches none reaches the
// closing check with ENCONTRADO at 0 and RESULTADO empty.
void MergeEngine::RELACION_MSP() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    const std::string loan = MSP.N_PRESTAMO.clip();
    // The four concept codes of the loan's class. In the fields below k goes with capital, i with
    // interest, s with insurance (SEGURO) and im with interest on arrears. They are copies, so
    // later reads that move a buffer cannot change them.
    const std::string k = CMP.CPTO_K.clip(), i = CMP.CPTO_I.clip(), s = CMP.CPTO_S.clip(),
                      im = CMP.CPTO_IM.clip();
    if (field_is("N_PRESTAMO")) {
        found_text(loan);
    } else if (field_is("F_APROBADO")) {
        found_date(MSP.F_APROBADO);
    } else if (field_is("F_ULT_DSCTO")) {
        found_date(MSP.F_ULT_DSCTO);
    } else if (field_is("MONTO_T")) {
        found_amount(MSP.MONTO_T, MONEY, "P");
    } else if (field_is("SALDO")) {
        found_amount(O_SLDMSP(loan, k, 0, 0, 0), MONEY, "P");
    } else if (field_is("SALDOAL")) {
        found_amount(O_MORAMSP(loan, k, 9), MONEY, "P");
    } else if (field_is("SALDOTOTAL")) {
        // The capital balance and the unpaid instalments issued of the other three concepts.
        const double v = O_SLDMSP(loan, k, 0, 0, 0) + O_SLDMSP(loan, i, 0, 0, 1) +
                         O_SLDMSP(loan, s, 0, 0, 1) + O_SLDMSP(loan, im, 0, 0, 1);
        found_amount(v, MONEY, "P");
    } else if (field_is("SALDOTOTALM")) {
        // GLO.F_ID is shared by the whole program, so its value is kept over the four arrears
        // reads and put back before the amount is formatted. The fields merged afterwards, such as
        // the DELAL ones that use it as the start of their range, then see the caller's date.
        const rt::Date cut_off = GLO.F_ID;
        const double v = O_MORAMSP(loan, k, 9) + O_MORAMSP(loan, i, 1) + O_MORAMSP(loan, s, 1) +
                         O_MORAMSP(loan, im, 1);
        GLO.F_ID = cut_off;
        found_amount(v, MONEY, "P");
    } else if (field_is("PAGADOCAPITALDELAL")) {
        found_amount(SUMAR_PAGADO_PERIODO(k, false), MONEY, "P");
    } else if (field_is("PAGADOINTERESDELAL")) {
        found_amount(SUMAR_PAGADO_PERIODO(i, false), MONEY, "P");
    } else if (field_is("PAGADOINTERESMDELAL")) {
        found_amount(SUMAR_PAGADO_PERIODO(im, false), MONEY, "P");
    } else if (field_is("PAGADOSEGURODELAL")) {
        found_amount(SUMAR_PAGADO_PERIODO(s, false), MONEY, "P");
    } else if (field_is("PAGADOOTROSDELAL")) {
        // The code is empty because others is true, and SUMAR_PAGADO_PERIODO then does not look at
        // it.
        found_amount(SUMAR_PAGADO_PERIODO({}, true), MONEY, "P");
    } else if (field_is("CUOTA")) {
        found_amount(MSP.CUOTA, MONEY, "P");
    } else if (field_is("CUOTAMEN")) {
        // The instalment per 30 days.
        found_amount(divide(MSP.CUOTA, MSP.AMORTIZACION) * 30, MONEY, "P");
    } else if (field_is("DESCRIPCION")) {
        found_text(MSP.DESCRIPCION.str());
    } else if (field_is("PROVEEDOR")) {
        found_text(MSP.PROVEEDOR.str());
    } else if (field_is("NOMBRE_PROVEEDOR") || field_is("NIT_PROVEEDOR")) {
        rt::OpenedHere pro(PRO);
        PRO.IDTERCERO = MSP.PROVEEDOR.str();
        PRO.get(PRO.PROLLAVE);
        // One read of the supplier serves both names, so the name is tested again here to choose
        // between its tax number and its company name.
        found_text(field_is("NIT_PROVEEDOR") ? PRO.NIT.str() : PRO.RAZON_SOCIAL.str());
    }
    VERIFICAR_ENCONTRADO();
}

// Fills the shared PCT for the receipt in PMCC's buffer and says whether a barcode can be made. It
// needs a number with at least one digit and a date to pay by. After false, PCT has its group
// parameters but no reference, value or date, so it must not be encoded.
bool MergeEngine::coupon_of_receipt() {
    // Starts from an empty record so that the reference, value and date of the coupon made before
    // cannot stay in this one.
    PCT = CouponGroupIds{};
    coupon_parameters(PCT);
    const std::string number = digits_of(PMCC.NRO_RECIBO.str());
    // The date to pay by: the payment-limit date of the receipt's collection period, or its
    // end when it has none. The caller's period stays in PCPR's buffer.
    rt::Date due;
    {
        rt::OpenedHere pcpr(PCPR);
        const rt::RecordSnapshot before = PCPR.snapshot();
        // The date is taken out into due before the restore, which overwrites the period just
        // read. A period that is not found leaves due without a date, and the test below then
        // refuses the coupon.
        if (receipt_period()) due = PCPR.F_VENCE ? PCPR.F_VENCE : PCPR.F_FIN;
        PCPR.restore(before);
    }
    // Either lack stops the coupon. When both are missing the message names the number, because
    // that is tested first. This line goes to the trace whatever TRAZA holds, and the failure is
    // counted as well.
    if (number.empty() || !due) {
        trace_line("O_RELACIONBSC: el recibo " + PMCC.CNSPMCC.clip() + " del préstamo " +
                   PMCC.N_PRESTAMO.clip() +
                   (number.empty() ? std::string(" no tiene número")
                                   : std::string(" no tiene fecha límite de pago")) +
                   "; no se genera el código de barras");
        rt::count_failure();
        return false;
    }
    PCT.REFERENCIA = number;
    PCT.VALOR = rt::trim(rt::format_number(PMCC.VALOR, "@N08"));
    // Year, month and day run together, with month and day padded to two digits: 5 March 2024
    // gives "20240305". Without the padding the length of the text would change with the date.
    PCT.FECHA = std::to_string(rt::year_of(due)) +
                rt::format_number(static_cast<double>(rt::month_of(due)), "@N02") +
                rt::format_number(static_cast<double>(rt::day_of(due)), "@N02");
    return true;
}

// Answers from the receipt in PMCC's buffer. Most names are plain columns; the two barcode names
// build a coupon first and so also read the collection period.
void MergeEngine::RELACION_PMCC() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (field_is("N_PRESTAMO")) {
        found_text(PMCC.N_PRESTAMO.str());
    } else if (field_is("EMPLEADO")) {
        found_text(PMCC.EMPLEADO.str());
    } else if (field_is("FECHA")) {
        found_date(PMCC.FECHA);
    } else if (field_is("NROINTERNO")) {
        found_text(PMCC.NROINTERNO.str());
    } else if (field_is("NRO_RECIBO")) {
        found_text(PMCC.NRO_RECIBO.str());
    } else if (field_is("TIPODOCTO")) {
        found_text(PMCC.TIPODOCTO.str());
    } else if (field_is("PDC")) {
        found_text(PMCC.PDC.str());
    } else if (field_is("SDC")) {
        found_text(PMCC.SDC.str());
    } else if (field_is("ID_MONEDA")) {
        found_text(PMCC.ID_MONEDA.str());
    } else if (field_is("VALOR")) {
        // The same picture as the coupon's value, so the printed figure and the one in the barcode
        // have the same digits.
        found_picture(PMCC.VALOR, "@N08");
    } else if (field_is("FFUERACICLO")) {
        found_date(PMCC.F_FUERACICLO);
    } else if (field_is("USUARIO")) {
        found_text(PMCC.USUARIO.str());
    } else if (field_is("CODIGOBARRAS") || field_is("CODIGOBARRASN")) {
        // The coupon carries the receipt: its number, its value and the date to pay by.
        ENCONTRADO = 1;
        RESULTADO.clear();
        // When the coupon cannot be made RESULTADO stays empty while ENCONTRADO is already 1: the
        // document shows a blank, not the text for an unknown field, and the reason is in the
        // trace. Both names use the same PCT, one as the bars and the other as the readable text.
        if (coupon_of_receipt()) {
            RESULTADO = field_is("CODIGOBARRAS") ? CODBARRAS(1, PCT) : coupon_readable(PCT);
        }
        VALOR = rt::clip(RESULTADO);
    }
    VERIFICAR_ENCONTRADO();
}

// Answers the figures of one receipt by concept: what is due, what was paid, rates and currencies
// through SUMAR_CUOTA_RECIBO, and balances and arrears through O_SLDMSP and O_MORAMSP. It needs
// PMCC, MSP and CMP positioned on entry.
void MergeEngine::RELACION_PMCD() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    // The receipt and the loan as the caller positioned them: the balance and arrears reads
    // move PMCC's buffer.
    const std::string receipt = PMCC.CNSPMCC.clip();
    // Two loan numbers are kept apart: SALDOANTES and SALDODESPUES use the receipt's own, while
    // the arrears and the totals to pay use the one in MSP's buffer.
    const std::string receipt_loan = PMCC.N_PRESTAMO.clip();
    const std::string loan = MSP.N_PRESTAMO.clip();
    const std::string k = CMP.CPTO_K.clip(), i = CMP.CPTO_I.clip(), s = CMP.CPTO_S.clip(),
                      im = CMP.CPTO_IM.clip();
    // Each call of these helpers runs a query of its own, so four_due costs four. They pass the
    // copied receipt number and not PMCC's field, which may have moved by then.
    const auto due = [&](const std::string& c) { return SUMAR_CUOTA_RECIBO(receipt, 1, false, c); };
    const auto paid = [&](const std::string& c) { return SUMAR_CUOTA_RECIBO(receipt, 1, true, c); };
    const auto rate = [&](const std::string& c) {
        found_picture(SUMAR_CUOTA_RECIBO(receipt, 2, false, c), "@N-_8.4");
    };
    const auto currency = [&](const std::string& c) {
        std::string m;
        // In mode 3 the returned sum is of no use; the answer is what was written into m, empty
        // when the concept has no line.
        SUMAR_CUOTA_RECIBO(receipt, 3, false, c, &m);
        found_text(m);
    };
    const auto four_due = [&] { return due(k) + due(i) + due(s) + due(im); };
    if (field_is("CUOTACAPITAL")) {
        found_whole_amount(due(k));
    } else if (field_is("CUOTAABONOCAPITAL")) {
        found_whole_amount(paid(k));
    } else if (field_is("CUOTAINTERES")) {
        found_whole_amount(due(i));
    } else if (field_is("CUOTAABONOINTERES")) {
        found_whole_amount(paid(i));
    } else if (field_is("CUOTASEGURO")) {
        found_whole_amount(due(s));
    } else if (field_is("CUOTAABONOSEGURO")) {
        found_whole_amount(paid(s));
    } else if (field_is("CUOTAINTERESMORA")) {
        found_whole_amount(due(im));
    } else if (field_is("CUOTAABONOINTERESM")) {
        found_whole_amount(paid(im));
    } else if (field_is("TASAINTERES")) {
        rate(i);
    } else if (field_is("TASASEGURO")) {
        rate(s);
    } else if (field_is("TASAINTERESMORA")) {
        rate(im);
    } else if (field_is("MONEDAINTERES")) {
        currency(i);
    } else if (field_is("MONEDASEGURO")) {
        currency(s);
    } else if (field_is("MONEDAINTERESMORA")) {
        currency(im);
    } else if (field_is("SALDOANTES")) {
        found_whole_amount(O_SLDMSP(receipt_loan, k, 0, 0));
    } else if (field_is("SALDODESPUES")) {
        // The capital left once the arrears and this receipt's capital are paid: 1,000,000 less
        // 100,000 less 50,000 shows 850,000. With a balance of 120,000 the same sums would give
        // -30,000, and 0 is shown instead.
        const double v = O_SLDMSP(receipt_loan, k, 0, 0) - O_MORAMSP(receipt_loan, k, 1) - due(k);
        found_whole_amount(v > 0 ? v : 0);
    } else if (field_is("TOTALAPAGAR")) {
        // Three totals start from the same four concepts due: this one adds the figure of
        // VLRMORATOTAL, TOTALAPAGARM adds that of VLRMORAIM, and TOTALAPAGARSM adds no arrears.
        found_whole_amount(four_due() + O_MORAMSP(loan, k, 6));
    } else if (field_is("TOTALAPAGARM")) {
        found_whole_amount(four_due() + O_MORAMSP(loan, im, 1));
    } else if (field_is("VLRMORA")) {
        found_whole_amount(O_MORAMSP(loan, k, 1));
    } else if (field_is("VLRMORAI")) {
        found_whole_amount(O_MORAMSP(loan, i, 1));
    } else if (field_is("VLRMORAS")) {
        found_whole_amount(O_MORAMSP(loan, s, 1));
    } else if (field_is("VLRMORAIM")) {
        found_whole_amount(O_MORAMSP(loan, im, 1));
    } else if (field_is("VLRMORATOTAL")) {
        found_whole_amount(O_MORAMSP(loan, k, 6));
    } else if (field_is("NCUOTASMORA")) {
        found_picture(O_MORAMSP(loan, k, 2), "@N_12");
    } else if (field_is("DIASMORA")) {
        found_whole_amount(O_MORAMSP(loan, k, 3));
    } else if (field_is("FECHAMORA")) {
        // No instalment in arrears is no date, not the far day the arrears read answers.
        const double since = O_MORAMSP(loan, k, 4);
        found_date(since >= 9999999 ? rt::Date{}
                                    : rt::Date::from_day_number(static_cast<std::int32_t>(since)));
    } else if (field_is("NCUOTA")) {
        // The number of instalments in the term, less PER_GR_K, minus the count held as text in
        // NRO_REL. With PLAZO 360, PER_GR_K 0, AMORTIZACION 30 and NRO_REL "5" it is 12 - 5 = 7.
        const double v = divide(static_cast<double>(MSP.PLAZO) - MSP.PER_GR_K, MSP.AMORTIZACION) -
                         rt::to_number(MSP.NRO_REL.str());
        found_picture(v, "@N_12");
    } else if (field_is("TOTALAPAGARSM")) {
        found_whole_amount(four_due());
    }
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_PCPR() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    VALOR.clear();
    if (field_is("ANO")) {
        found_text(PCPR.ANO.str());
    } else if (field_is("MES")) {
        found_text(PCPR.MES.str());
    } else if (field_is("PERIODO")) {
        found_text(PCPR.PERIODO.str());
    } else if (field_is("DESCRIPCION")) {
        found_text(PCPR.DESCRIPCION.str());
    } else if (field_is("MENSAJE")) {
        found_text(PCPR.MENSAJE.str());
    } else if (field_is("F_INI")) {
        found_date(PCPR.F_INI);
    } else if (field_is("F_FIN")) {
        found_date(PCPR.F_FIN);
    } else if (field_is("F_LIMITE")) {
        // F_VENCE as it stands. The coupon falls back to F_FIN when this date is missing, but this
        // field does not, so the two can differ for such a period.
        found_date(PCPR.F_VENCE);
    } else if (field_is("MESANTERIOR")) {
        found_text(month_before(PCPR.MES.str()));
    }
    VERIFICAR_ENCONTRADO();
}

// Answers from the application in MSPS's buffer. For the class, CNSPMO and CNSPMR the field shows
// a description read from another table, or the code when the option holds "CODIGO" in any case.
void MergeEngine::RELACION_MSPS() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    const std::string option = option_upper();
    const bool code = option.find("CODIGO") != std::string::npos;
    // The application's budget item, into PMR's buffer.
    const auto item = [] {
        // Must run before a field of PMR is used, since nothing else in this method loads that
        // buffer. The three fields about the item each call it.
        rt::OpenedHere pmr(PMR);
        PMR.CNSPMR = MSPS.CNSPMR.str();
        PMR.get(PMR.PMRLLAVE);
    };
    if (field_is("CNSMSPS")) {
        found_text(MSPS.CNSMSPS.str());
    } else if (field_is("EMPLEADO")) {
        found_text(MSPS.EMPLEADO.str());
    } else if (field_is("CLASE_PRE")) {
        rt::OpenedHere cmp(CMP);
        CMP.CLASE_PRE = MSPS.CLASE_PRE.str();
        CMP.get(CMP.CMPLLAVE);
        found_text(CMP.DESCRIPCION.str());
        // The description is set first and then replaced, so with "CODIGO" the class's code is
        // what the document shows.
        if (code) RESULTADO = CMP.CLASE_PRE.clip();
    } else if (field_is("ESTADO")) {
        static constexpr std::string_view STATES[] = {
            "", "", "Recibida", "Aprobada", "Notificada", "Legalizada", "", "", "", "Negada"};
        const std::uint8_t st = MSPS.ESTADO;
        // The bound is tested before the index: the list has ten entries, 0 to 9. State 3 gives
        // "Aprobada"; state 6, whose entry is empty, and state 12, beyond the list, both end as
        // "Impresa".
        const std::string_view name = st < 10 ? STATES[st] : std::string_view{};
        found_text(name.empty() ? std::string_view("Impresa") : name);
        // Set after found_text so that VALOR holds the state's number and not its name.
        VALOR = rt::num_text(st);
    } else if (field_is("NUMCUOTAS")) {
        const double n = MSPS.NUMCUOTAS;
        found_picture(n, "@N_15");
        VALOR = rt::num_text(n);
        // The count in words takes no currency word.
        if (option.find("LETRAS") != std::string::npos) RESULTADO = rt::clip(MONTOESC(n, "D"));
        // Tested last, so it wins: an option holding both "LETRAS" and "VALOR" shows the money
        // picture and not the words.
        if (option.find("VALOR") != std::string::npos) {
            RESULTADO = rt::format_number(n, "@N$15");
        }
    } else if (field_is("FCH_ACTA_DATE")) {
        found_date(MSPS.FCH_ACTA_DATE);
    } else if (field_is("NUMACTA")) {
        found_text(MSPS.NUMACTA.str());
    } else if (field_is("TASA")) {
        ENCONTRADO = 1;
        VALOR = rt::num_text(MSPS.TASA);
        // A rate of 12.5 shows as "12.50 % ", with the blank after the sign kept; in words it ends
        // in " Porciento".
        RESULTADO = option.find("LETRAS") != std::string::npos
                        ? rt::clip(MONTOESC(MSPS.TASA, "P")) + " Porciento"
                        : rt::trim(rt::format_number(MSPS.TASA, "@N_15.2")) + " % ";
    } else if (field_is("VLRAPROBADO")) {
        found_amount(MSPS.VLRAPROBADO, MONEY, "P");
    } else if (field_is("CPTDEDUCCION")) {
        found_text(MSPS.CPTDEDUCCION.str());
    } else if (field_is("CNSPMO")) {
        rt::OpenedHere pmo(PMO);
        PMO.CNSPMO = MSPS.CNSPMO.str();
        PMO.get(PMO.PMOLLAVE);
        found_result(code ? PMO.CNSPMO.str() : PMO.DESCRIPCION.str());
    } else if (field_is("CNSPMR")) {
        item();
        found_result(code ? PMR.CNSPMR.str() : PMR.DESCRIPCION.str());
    } else if (field_is("VLRUTILIZADO")) {
        found_amount(MSPS.VLRUTILIZADO, MONEY, "P");
    } else if (field_is("CUOTA")) {
        found_amount(MSPS.CUOTA, MONEY, "P");
    } else if (field_is("RUBRO")) {
        item();
        found_text(PMR.RUBRO.str());
    } else if (field_is("COD_CONTABLE")) {
        // The accounting code is the item's code before its first dash.
        item();
        const std::string c = PMR.CNSPMR.clip();
        const std::size_t dash = c.find('-');
        // "5105-01" gives "5105". A code without a dash, or with the dash in first place, is shown
        // whole, so the field is not left blank by the cut.
        found_text(dash == std::string::npos || dash == 0 ? c : c.substr(0, dash));
    }
    VERIFICAR_ENCONTRADO();
}

// Answers from the guarantee in MSPG's buffer. REFERENCIA has two readings here: for the
// co-debtor's name and identity it is an employee code to look up, and for MATRINMOBIL it is
// printed as it stands.
void MergeEngine::RELACION_MSPG() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    // The co-debtor goes into the second employee buffer: EMP keeps the document's employee.
    const auto co_debtor = [] {
        A_EMP.clear();
        A_EMP.EMPLEADO = MSPG.REFERENCIA.str();
        A_EMP.get(A_EMP.EMPLLAVE);
    };
    if (field_is("NOMCODEUDOR")) {
        co_debtor();
        found_text(rt::clip(A_EMP.NOMBRE.str()) + " " + rt::clip(A_EMP.APELLIDO.str()));
    } else if (field_is("CEDULA")) {
        co_debtor();
        found_text(A_EMP.DOCTO_IDENT.str());
    } else if (field_is("CNSMSPG")) {
        found_text(MSPG.CNSMSPG.str());
    } else if (field_is("VALORGARANT")) {
        found_amount(MSPG.VALORGARANT, MONEY, "P");
    } else if (field_is("MATRINMOBIL")) {
        found_text(MSPG.REFERENCIA.str());
    } else if (field_is("GRADHIPOTECA")) {
        found_text(MSPG.GRADHIPOTECA.str());
    } else if (field_is("FECHAGARANT")) {
        found_date(MSPG.FECHAGARANT);
    } else if (field_is("FVENCGARANT")) {
        found_date(MSPG.FVENCGARANT);
    }
    VERIFICAR_ENCONTRADO();
}

// Leaves its answers in ULT_RECIBO and ULT_FECHA for RELACION_HIP. Both are reset first, so a loan
// without receipts in state "3", or a failed query, gives an empty number and day 0.
void MergeEngine::ULTIMO_RECIBO_HIP() {
    rt::OpenedHere pmcc(PMCC);
    ULT_RECIBO.clear();
    ULT_FECHA = 0;
    const std::string sql =
        "SELECT * FROM PMCC  WHERE  PMCC.N_PRESTAMO = " + FNSQLFMT(HIP.N_PRESTAMO.str()) + " AND " +
        " PMCC.ESTADO  = " + FNSQLFMT("3") + " ORDER BY PMCC.NRO_RECIBO,PMCC.CNSPMCC";
    if (!PMCC.send_sql(sql)) {
        ledger_stop("PMCC");
        return;
    }
    while (PMCC.next()) {
        // The greatest number as text and the latest date, each on its own.
        const std::string number = PMCC.NRO_RECIBO.clip();
        // Text is compared character by character, so "00100" is greater than "00099". The receipt
        // that gives the number need not be the one that gives the date.
        if (number > ULT_RECIBO) ULT_RECIBO = number;
        if (PMCC.FECHA.day_number() > ULT_FECHA) ULT_FECHA = PMCC.FECHA.day_number();
    }
}

void MergeEngine::RELACION_HIP() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (field_is("F_APROBADO")) {
        found_date(HIP.F_APROBADO);
    } else if (field_is("F_ULT_DSCTO")) {
        ULTIMO_RECIBO_HIP();
        ENCONTRADO = 1;
        VALOR = rt::num_text(ULT_FECHA);
        const rt::Date d = rt::Date::from_day_number(static_cast<std::int32_t>(ULT_FECHA));
        // Day 0 means no receipt was found: the text is then blank while VALOR is "0".
        // FORMATO_FECHA follows once both are set.
        RESULTADO = ULT_FECHA > 0 ? rt::format_date(d, "@D6.") : std::string();
        FORMATO_FECHA();
    } else if (field_is("MONTO_T")) {
        found_amount(HIP.MONTO_T, MONEY, "P");
    } else if (field_is("ULT_RECIBO")) {
        ULTIMO_RECIBO_HIP();
        found_text(ULT_RECIBO);
    }
    VERIFICAR_ENCONTRADO();
}

// Finds the rate of MONEDA for the month of GLO.F_ID and leaves it in TASA, which stays 0 when the
// month has no row or the query fails. MONEDA must be set before the call.
void MergeEngine::TASA_MES_MONEDA() {
    rt::OpenedHere mndc(MNDC);
    // Year and month become one number that sorts in date order: March 2024 is 202403 and December
    // 2023 is 202312, so a plain comparison works across years.
    const long wanted = rt::year_of(GLO.F_ID) * 100L + rt::month_of(GLO.F_ID);
    TASA = 0;
    const std::string sql =
        "SELECT * FROM MNDC  WHERE  MNDC.ORIGEN = " + FNSQLFMT(MONEDA) + " ORDER BY MNDC.FECHA";
    if (!MNDC.send_sql(sql)) {
        ledger_stop("MNDC");
        return;
    }
    // The first value of the wanted month; a later month first means none.
    while (MNDC.next()) {
        const long row = rt::year_of(MNDC.FECHA) * 100L + rt::month_of(MNDC.FECHA);
        if (wanted > row) continue;
        if (row == wanted) TASA = MNDC.TASA;
        // The rows come by date, so after the first one that is not earlier than the month no
        // better match can follow.
        break;
    }
}

void MergeEngine::RELACION_MNDC() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    if (field_is("TASAINTERES") || field_is("TASAINTERESMORA")) {
        // TASA_MES_MONEDA reads MONEDA, so the class's currency for the chosen interest goes there
        // first. The field counts as found even when no rate exists, and then shows 0.
        MONEDA = field_is("TASAINTERES") ? CMP.MONEDAINT.clip() : CMP.MONEDAINTM.clip();
        TASA_MES_MONEDA();
        ENCONTRADO = 1;
        RESULTADO = rt::format_number(TASA, "@N-10.4");
    }
    VERIFICAR_ENCONTRADO();
}

}  // namespace documents
