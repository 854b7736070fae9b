// The loan documents' merge fields on the demo company: a loan and its receipts, their
// lines and coupon, the collection periods, applications, guarantees, mortgages and rates.
#include <gtest/gtest.h>

#include <string>

#include "common/documents.h"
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
#include "data/tables/pmr.h"
#include "demo/company.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// Checks the loan fields against one demo loan, LI-E010-001 of employee E010. SetUp positions the
// employee, the loan and its class in the shared records and sets the window and balance mode in
// GLO. The tests then add receipts with receipt() and their lines with line(), and ask through
// field(). Some fields read the record in memory and others add up stored rows, so a test either
// changes a column or inserts a row, depending on the field.
class LoanDocuments : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        demo::Summary s;
        ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
        EMP.clear();
        EMP.EMPLEADO = "E010";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        MSP.clear();
        MSP.N_PRESTAMO = "LI-E010-001";
        ASSERT_TRUE(MSP.get(MSP.MSPLLAVE));
        CMP.clear();
        CMP.CLASE_PRE = "LI";
        ASSERT_TRUE(CMP.get(CMP.CMPLLAVE));
        GLO.SALDOMSP = "";
        // The window for the amounts paid, 16 to 31 December, matches the second period that
        // receipt() creates.
        GLO.F_ID = make_date(12, 16, 2026);
        GLO.F_FD = make_date(12, 31, 2026);
    }
    // These globals outlive the test; a window or balance mode left in them would change the
    // amounts of the next one.
    void TearDown() override {
        GLO.SALDOMSP = "";
        GLO.F_ID = rt::Date{};
        GLO.F_FD = rt::Date{};
        testkit::DbTest::TearDown();
    }
    // A receipt of the demo loan in the period (2026, 12, period) and its lines.
    void receipt(const char* id, const char* period, const char* state, const char* replaced = "") {
        PCPR.clear();
        PCPR.ANO = "2026";
        PCPR.MES = "12";
        PCPR.PERIODO = period;
        // Several receipts may share a period, so it is added just the first time; a second add
        // would repeat its key.
        if (!PCPR.get(PCPR.PCPRLLAVE)) {
            // Period "1" runs from the 1st to the 15th and any other from the 16th to the 31st.
            // The std::string makes this a comparison of text and not of pointers.
            PCPR.F_INI = make_date(12, std::string(period) == "1" ? 1 : 16, 2026);
            PCPR.F_FIN = make_date(12, std::string(period) == "1" ? 15 : 31, 2026);
            ASSERT_TRUE(PCPR.add());
        }
        PMCC.clear();
        PMCC.CNSPMCC = id;
        PMCC.N_PRESTAMO = "LI-E010-001";
        PMCC.ANO = "2026";
        PMCC.MES = "12";
        PMCC.PERIODO = period;
        PMCC.ESTADO = state;
        PMCC.REEMPLAZO = replaced;
        PMCC.NRO_RECIBO = id;
        ASSERT_TRUE(PMCC.add());
    }
    // The amount due goes to DEBITO and the amount paid to CREDITO, so their difference is what
    // remains unpaid on the line.
    void line(const char* receipt, const char* concept_code, double due, double paid,
              double rate = 0) {
        PMCD.clear();
        PMCD.N_PRESTAMO = "LI-E010-001";
        PMCD.CNSPMCC = receipt;
        PMCD.CONCEPTO = concept_code;
        PMCD.TPCUOTA = "N";
        PMCD.DEBITO = due;
        PMCD.CREDITO = paid;
        PMCD.TASA = rate;
        ASSERT_TRUE(PMCD.add());
    }
    void position_receipt(const char* id) {
        PMCC.clear();
        PMCC.CNSPMCC = id;
        ASSERT_TRUE(PMCC.get(PMCC.PMCCLLAVE)) << id;
    }
    // Held for the whole test, so that receipt() and line() can add rows without opening the
    // tables themselves.
    rt::OpenedHere emp_{EMP}, msp_{MSP}, cmp_{CMP}, pmcc_{PMCC}, pmcd_{PMCD}, pcpr_{PCPR};
};

std::string field(const char* code, const char* name, const char* option = "") {
    return O_RELACIONBSC(code, name, option);
}

TEST_F(LoanDocuments, TheLoanItsInstalmentsAndBalances) {
    // An instalment every 15 days falls due twice in a month of 30: 300,000 x 30 / 15 = 600,000.
    MSP.CUOTA = 300000;
    MSP.AMORTIZACION = 15;
    EXPECT_EQ(field("MSP", "CUOTAMEN"), "$600,000");
    EXPECT_EQ(field("MSP", "Monto_T"), "$1,200,000");
    EXPECT_EQ(field("MSP", "MONTO_T", "LETRAS"), rt::clip(MONTOESC(1200000, "P")));
    EXPECT_EQ(field("MSP", "N_PRESTAMO"), "LI-E010-001");
    EXPECT_EQ(field("MSP", "F_APROBADO", "aaaa-mm-dd"), "2026-10-26");

    // No days between instalments: 0 and the trace line, never an infinite amount.
    MSP.AMORTIZACION = 0;
    EXPECT_EQ(field("MSP", "CUOTAMEN"), "$0");
    EXPECT_TRUE(trace_has("divisor en cero en el campo MSP.CUOTAMEN del empleado E010"));
    // The instalment number divides by the same days, so it too answers 0.
    EXPECT_EQ(field("PMCD", "NCUOTA"), "0");

    // Interest issued and unpaid on a receipt in force: the computed balance adds it, the
    // stored one is the capital balance alone.
    receipt("R1", "1", "3");
    // Concept 1200 is capital and 1201 interest. The computed balance is 1,200,000 less the
    // 100,000 paid, and the total adds the unpaid interest, 8,000 - 3,000 = 5,000.
    line("R1", "1200", 100000, 100000);
    line("R1", "1201", 8000, 3000);
    GLO.SALDOMSP = "C";
    EXPECT_EQ(field("MSP", "SALDO"), "$1,100,000");
    EXPECT_EQ(field("MSP", "SALDOTOTAL"), "$1,105,000");
    // With N the balance comes from the loan record and the receipt just added changes nothing, so
    // both fields agree.
    GLO.SALDOMSP = "N";
    EXPECT_EQ(field("MSP", "SALDO"), "$1,000,000");
    EXPECT_EQ(field("MSP", "SALDOTOTAL"), field("MSP", "SALDO"));
}

TEST_F(LoanDocuments, WhatWasPaidInTheWindowByConcept) {
    receipt("R1", "2", "3");
    // Each concept has its own amount, so a payment added to the wrong field would show in the
    // result.
    line("R1", "1200", 100000, 100000);
    line("R1", "1201", 8000, 8000);
    line("R1", "1202", 2000, 2000);
    line("R1", "1203", 500, 500);
    line("R1", "1299", 7000, 7000);  // a concept of none of the four
    receipt("R2", "2", "2");         // not applied: nothing of it counts
    line("R2", "1299", 9000, 9000);
    receipt("R3", "2", "3", "R9");  // replaced: its payments count 0
    line("R3", "1299", 4000, 4000);
    line("R3", "1200", 50000, 50000);
    // Had the unapplied and the replaced receipts counted, this would be 20,000 instead of 7,000,
    // and the capital below 150,000 instead of 100,000.
    EXPECT_EQ(field("MSP", "PAGADOOTROSDELAL"), "$7,000");
    EXPECT_EQ(field("MSP", "PAGADOCAPITALDELAL"), "$100,000");
    EXPECT_EQ(field("MSP", "PAGADOINTERESDELAL"), "$8,000");
    EXPECT_EQ(field("MSP", "PAGADOSEGURODELAL"), "$2,000");
    EXPECT_EQ(field("MSP", "PAGADOINTERESMDELAL"), "$500");
    // A window that the period does not meet.
    GLO.F_ID = make_date(11, 1, 2026);
    GLO.F_FD = make_date(11, 30, 2026);
    EXPECT_EQ(field("MSP", "PAGADOCAPITALDELAL"), "$0");
}

TEST_F(LoanDocuments, TheReceiptsLinesAndItsBalanceAfter) {
    receipt("R1", "2", "3");
    line("R1", "1200", 100000, 40000);
    line("R1", "1201", 8000, 0, 1.25);
    position_receipt("R1");
    EXPECT_EQ(field("PMCD", "CUOTACAPITAL"), "100,000.00");
    EXPECT_EQ(field("PMCD", "CUOTAABONOCAPITAL"), "40,000.00");
    EXPECT_EQ(field("PMCD", "CUOTAINTERES", "LETRAS"), rt::clip(MONTOESC(8000, "D")));
    EXPECT_EQ(field("PMCD", "TASAINTERES"), "1.2500");
    // The receipt has no insurance line: the answer is a zero amount, not the not-found text.
    EXPECT_EQ(field("PMCD", "CUOTASEGURO"), "0.00");
    // Adds up what is due, 100,000 + 8,000; the 40,000 already paid on the capital is not taken
    // off.
    EXPECT_EQ(field("PMCD", "TOTALAPAGARSM"), "108,000.00");
    // The stored balance of 1,000,000 less a capital instalment of 100,000 is 900,000; a
    // loan paid back leaves 0, never less.
    EXPECT_EQ(field("PMCD", "SALDODESPUES"), "900,000.00");
    // The whole loan is now paid, so taking off this receipt's 100,000 would give a negative
    // balance; it stops at zero.
    MSP.ACUM_PAG = 1200000;
    EXPECT_EQ(field("PMCD", "SALDODESPUES"), "0.00");
    EXPECT_EQ(field("PMCD", "FECHAMORA"), "");
}

TEST_F(LoanDocuments, TheCouponCarriesTheReceipt) {
    position_receipt("E010-26122401");
    EXPECT_EQ(field("PMCC", "NRO_RECIBO"), "26122401");
    // The amount is padded with zeros to eight digits, the form in which the coupon carries it.
    EXPECT_EQ(field("PMCC", "VALOR"), "00100000");
    EXPECT_EQ(field("PMCC", "CODIGOBARRASN"),
              "(415)7709990000016(8020)26122401(3900)00100000(96)20261231");
    // The expected bars are built from the same three parts, reference, amount and date, so the
    // test checks what goes into the coupon and not the pattern of the bars.
    CouponGroup g;
    g.REFERENCIA = "26122401";
    g.VALOR = "00100000";
    g.FECHA = "20261231";
    EXPECT_EQ(field("PMCC", "CODIGOBARRAS"), CODBARRAS(1, g));
    // The period's end when it has no payment-limit date; the caller's period stays.
    PCPR.clear();
    PCPR.ANO = "2026";
    PCPR.MES = "12";
    PCPR.PERIODO = "2";
    ASSERT_TRUE(PCPR.get(PCPR.PCPRLLAVE));
    PCPR.F_VENCE = rt::Date{};
    PCPR.F_FIN = make_date(12, 30, 2026);
    // Saved, because the coupon looks the period up from the receipt and does not use the one in
    // memory.
    ASSERT_TRUE(PCPR.put());
    PCPR.clear();
    // A marker that is in no stored period: the coupon must find its date and still leave the
    // caller's PCPR record as it was.
    PCPR.DESCRIPCION = "otro";
    EXPECT_EQ(field("PMCC", "CODIGOBARRASN"),
              "(415)7709990000016(8020)26122401(3900)00100000(96)20261230");
    EXPECT_EQ(PCPR.DESCRIPCION.clip(), "otro");
    // Another receipt, another coupon.
    PMCC.NRO_RECIBO = "26122402";
    PMCC.VALOR = 1234567;
    EXPECT_EQ(field("PMCC", "CODIGOBARRASN"),
              "(415)7709990000016(8020)26122402(3900)01234567(96)20261230");
    // Without a number: no coupon and a counted trace line.
    rt::reset_failure_count();
    PMCC.NRO_RECIBO = "";
    // Without a number there is nothing to refer a payment to. The trace names the receipt by its
    // key and the loan, as the number itself cannot identify it.
    EXPECT_EQ(field("PMCC", "CODIGOBARRAS"), "");
    EXPECT_TRUE(trace_has("el recibo E010-26122401 del préstamo LI-E010-001 no tiene número"));
    EXPECT_EQ(rt::failure_count(), 1);
    rt::reset_failure_count();
}

TEST_F(LoanDocuments, CollectionPeriodsMonthBefore) {
    struct Case {
        const char* month;
        const char* before;
    };
    // January goes back to December with or without its leading zero, and the result has two
    // digits: 02 gives 01. A blank month stays blank instead of turning into a number.
    const Case cases[] = {{"01", "12"}, {"1", "12"}, {"12", "11"}, {"02", "01"}, {"", ""}};
    for (const Case& c : cases) {
        PCPR.clear();
        PCPR.MES = c.month;
        EXPECT_EQ(field("PCPR", "MESANTERIOR"), c.before) << c.month;
    }
    PCPR.clear();
    PCPR.F_VENCE = make_date(12, 31, 2026);
    EXPECT_EQ(field("PCPR", "F_LIMITE"), "31.12.2026");
    EXPECT_EQ(field("PCPR", "F_LIMITE", "aaaammdd"), "20261231");
}

TEST_F(LoanDocuments, ApplicationsStatesCountsAndItems) {
    rt::OpenedHere msps(MSPS), pmr(PMR);
    MSPS.clear();
    MSPS.CNSMSPS = "S1";
    MSPS.CLASE_PRE = "LI";
    MSPS.NUMCUOTAS = 12;
    MSPS.TASA = 1.5;
    struct State {
        std::uint8_t state;
        const char* text;
    };
    // 2, 3 and 9 have texts of their own; a state outside the list, such as 7, reads the same as 0
    // and 1.
    for (const State s : {State{0, "Impresa"}, State{1, "Impresa"}, State{2, "Recibida"},
                          State{3, "Aprobada"}, State{9, "Negada"}, State{7, "Impresa"}}) {
        MSPS.ESTADO = s.state;
        // Converted to int for the message, because a std::uint8_t would be printed as a
        // character.
        EXPECT_EQ(field("MSPS", "ESTADO"), s.text) << int{s.state};
    }
    EXPECT_EQ(field("MSPS", "NUMCUOTAS"), "12");
    EXPECT_EQ(field("MSPS", "NUMCUOTAS", "LETRAS"), "DOCE");
    EXPECT_EQ(field("MSPS", "NUMCUOTAS", "LETRAS VALOR"), "$12");
    EXPECT_EQ(field("MSPS", "TASA"), "1.50 %");
    // The code is turned into the description of the loan class unless the option CODIGO asks for
    // the code itself.
    EXPECT_EQ(field("MSPS", "CLASE_PRE"), "Libre inversión");
    EXPECT_EQ(field("MSPS", "CLASE_PRE", "CODIGO"), "LI");

    struct Item {
        const char* code;
        const char* accounting;
    };
    // The accounting code is what comes before the hyphen. Without a hyphen, or with nothing
    // before it as in "-01", the whole code is kept.
    for (const Item it : {Item{"5105-01", "5105"}, Item{"510501", "510501"}, Item{"-01", "-01"}}) {
        PMR.clear();
        PMR.CNSPMR = it.code;
        ASSERT_TRUE(PMR.add());
        MSPS.CNSPMR = it.code;
        EXPECT_EQ(field("MSPS", "COD_CONTABLE"), it.accounting) << it.code;
    }
}

TEST_F(LoanDocuments, TheCoDebtorLeavesTheDocumentsEmployee) {
    rt::OpenedHere mspg(MSPG);
    MSPG.clear();
    // The co-debtor is another employee, who has to be read while EMP holds the borrower. The two
    // last checks make sure that E010 is back, in the record and for the engine's next field.
    MSPG.REFERENCIA = "E001";
    EXPECT_EQ(field("MSPG", "NOMCODEUDOR"), "Ana Gómez");
    EXPECT_EQ(field("MSPG", "CEDULA"), "1010000001");
    EXPECT_EQ(EMP.EMPLEADO.clip(), "E010");
    EXPECT_EQ(field("EMP", "Empleado"), "E010");
}

TEST_F(LoanDocuments, TheMortgagesLastReceiptAndAmount) {
    rt::OpenedHere hip(HIP);
    HIP.clear();
    HIP.N_PRESTAMO = "H-1";
    HIP.MONTO_T = 2500.4;
    const struct {
        const char* number;
        rt::Date date;
        // The last number and the last date are found separately: 0100 is the highest number, but
        // 0099 has the later date, 10 May. Receipt 0200 would win both, but its state 2 keeps it
        // out.
        const char* state;
    } receipts[] = {{"0099", make_date(5, 10, 2024), "3"},
                    {"0100", make_date(5, 2, 2024), "3"},
                    {"0200", make_date(6, 1, 2024), "2"}};
    for (const auto& r : receipts) {
        PMCC.clear();
        PMCC.CNSPMCC = std::string("H-") + r.number;
        PMCC.N_PRESTAMO = "H-1";
        PMCC.NRO_RECIBO = r.number;
        PMCC.FECHA = r.date;
        PMCC.ESTADO = r.state;
        ASSERT_TRUE(PMCC.add());
    }
    EXPECT_EQ(field("HIP", "ULT_RECIBO"), "0100");
    EXPECT_EQ(field("HIP", "F_ULT_DSCTO"), "10.05.2024");
    EXPECT_EQ(field("HIP", "MONTO_T"), "$2,500");
    // The words are made from the unrounded 2,500.4, although the figures above show 2,500.
    EXPECT_EQ(field("HIP", "MONTO_T", "letras"), rt::clip(MONTOESC(2500.4, "P")));
    // A loan with no receipts gives blanks for both fields, not a zero or an empty date.
    HIP.N_PRESTAMO = "H-2";
    EXPECT_EQ(field("HIP", "ULT_RECIBO"), "");
    EXPECT_EQ(field("HIP", "F_ULT_DSCTO"), "");
}

TEST_F(LoanDocuments, TheClassRatesOfTheMonth) {
    rt::OpenedHere mndc(MNDC);
    // The loan class names the series for each rate, so the MNDC rows have to carry the same
    // names.
    CMP.MONEDAINT = "TI";
    CMP.MONEDAINTM = "TM";
    const struct {
        const char* series;
        rt::Date date;
        // Put in out of date order, so that neither the first nor the last row added gives the
        // right answer by chance. The expected rate is the earliest of December, 1.2 on the 5th;
        // TM has rows just before and just after that month and answers zero.
        double value;
    } rows[] = {{"TI", make_date(11, 28, 2026), 1.1},
                {"TI", make_date(12, 20, 2026), 1.3},
                {"TI", make_date(12, 5, 2026), 1.2},
                {"TM", make_date(11, 28, 2026), 2.1},
                {"TM", make_date(1, 3, 2027), 2.3}};
    for (const auto& r : rows) {
        MNDC.clear();
        MNDC.ORIGEN = r.series;
        MNDC.FECHA = r.date;
        MNDC.TASA = r.value;
        ASSERT_TRUE(MNDC.add());
    }
    EXPECT_EQ(field("MNDC", "TASAINTERES"), "1.2000");
    EXPECT_EQ(field("MNDC", "tasainteresmora"), "0.0000");
    // TASA is a column of the table but not a field that the engine offers, so it gets the
    // not-found text.
    EXPECT_NE(field("MNDC", "TASA").find("No encontrado en la Base de Datos"), std::string::npos);
}

}  // namespace
