// The net pay split over an employee's bank accounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/params.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/empt.h"
#include "data/tables/fpf.h"
#include "data/tables/mndc.h"
#include "data/tables/vsv.h"
#include "demo/rows.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

// Checks how O_MULTICTAS divides a net among the accounts an employee has in EMPT, and when it
// falls back on the account in the employee's own record. An Account is one line of such a list,
// and accounts() stores the list in order of priority. The function gets the employee code and the
// net as arguments but takes the rest from the shared EMP and FPF buffers, so these must be loaded
// before each call. It leaves its result in a queue of rows, which the tests turn into text. Later
// tests cover currency conversion, second contracts and a queue kept from one call to the next.
struct Account {
    const char* bank;
    const char* number;
    const char* kind;
    double value;
    const char* source = "";
};

class NetSplitTest : public testkit::DbTest {
  public:
    void SetUp() override {
        DbTest::SetUp();
        employee("E1", "", "07", "100");
        employee("P1", "", "07", "900");
    }
    void employee(const std::string& code, const std::string& principal, const std::string& bank,
                  const std::string& account) {
        ASSERT_TRUE(demo::upsert(EMP, EMP.EMPLLAVE, [&] {
            EMP.EMPLEADO = code;
            EMP.DOCTO_IDENT = "CC" + code;
            EMP.APELLIDO = "APELLIDO " + code;
            EMP.NOMBRE = "NOMBRE";
            EMP.BANCO = bank;
            EMP.CTA_BCO = account;
            EMP.TIPO_CTA = "A";
            // Empty for an employee who stands alone; otherwise the code of the principal through
            // whom he is paid.
            EMP.IDEMPLEADOOR = principal;
        }));
    }
    void accounts(const std::string& code, const std::vector<Account>& list) {
        // Clears the accounts of all employees, not just this one, so nothing from an earlier case
        // takes part.
        ASSERT_TRUE(testkit::query("DELETE FROM EMPT").empty());
        std::uint8_t priority = 0;
        for (const Account& a : list) {
            // Place in the list becomes priority, from 1 up. The order matters, since an account
            // with no kind gets only what those before it leave.
            ++priority;
            ASSERT_TRUE(demo::upsert(EMPT, EMPT.EMPTLLAVE0, [&] {
                EMPT.EMPLEADO = code;
                EMPT.BANCO = a.bank;
                EMPT.CTA_BCO = a.number;
                EMPT.TIPOVLR = a.kind;
                EMPT.VALOR = a.value;
                EMPT.FUENTEPORC = a.source;
                EMPT.PRIORIDAD = priority;
                EMPT.IDTERCERO = "CC" + code;
            }));
        }
    }
    // The employee and payment form into the buffers, as the payment records leave them.
    std::string split(const std::string& code, double net, const std::string& several = "1",
                      const std::string& summarise = "") {
        EMP.clear();
        EMP.EMPLEADO = code;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(EMP.get(EMP.EMPLLAVE));
        // The payment form exists only in the buffer and is not stored, so each call can choose
        // its own switches.
        FPF.clear();
        FPF.FORMAPAGO = "TRF";
        FPF.MULTIPLESCTAS = several;
        FPF.SUMARIZAMULTC = summarise;
        rt::Queue<AccountRow> rows;
        O_MULTICTAS(code, net, 0, 0, rows);
        std::string out;
        for (const AccountRow& r : rows.entries()) {
            if (!out.empty()) out += "; ";
            // NETO is the amount paid and NETOORIG the same amount before conversion; they differ
            // only for an account in another currency.
            out += r.EMPLEADO.clip() + " " + r.BANCO.clip() + "/" + r.CTA_BCO.clip() + " " +
                   rt::num_text(r.NETO) + " " + rt::num_text(r.NETOORIG);
        }
        return out;
    }
};

TEST_F(NetSplitTest, Cases) {
    // In the lists, "V" is a fixed amount, "P" a percentage and an empty kind the rest.
    // Percentages are of the whole net unless the source is "R": two of 50 % on 1000 give 500 and
    // 500, but with "R" the second takes half of the remaining 500, which is 250, and 250 is left
    // over.
    struct Case {
        const char* name;
        std::vector<Account> list;
        double net;
        const char* several;
        const char* expected;
        const char* control;  // the difference of the control line, or "" for none
    };
    // A fixed amount is paid in full even above the net: 1200 out of 1000 gives a difference of
    // -200 and nothing for the account after it. An account whose share comes to 0 gets no row.
    // With several accounts switched off, or all of them at 0, the whole net goes to the
    // employee's own 07/100. Rows with the same bank and number are joined, 100 + 600 = 700.
    const Case cases[] = {
        {"one account only", {{"07", "1", "V", 300}}, 800, "0", "E1 07/100 800 800", ""},
        {"a value then the rest",
         {{"07", "1", "V", 500}, {"13", "2", "", 0}},
         800,
         "1",
         "E1 07/1 500 500; E1 13/2 300 300",
         ""},
        {"percentages of the rest",
         {{"07", "1", "P", 50, "R"}, {"13", "2", "P", 50, "R"}},
         1000,
         "1",
         "E1 07/1 500 500; E1 13/2 250 250",
         "250"},
        {"percentages of the net",
         {{"07", "1", "P", 50}, {"13", "2", "P", 50}, {"14", "3", "", 0}},
         1000,
         "1",
         "E1 07/1 500 500; E1 13/2 500 500",
         ""},
        {"a value above the net",
         {{"07", "1", "V", 1200}, {"13", "2", "", 0}},
         1000,
         "1",
         "E1 07/1 1200 1200",
         "-200"},
        {"every account at 0",
         {{"07", "1", "V", 0}, {"13", "2", "P", 0}},
         700,
         "1",
         "E1 07/100 700 700",
         ""},
        {"two accounts on one bank account",
         {{"07", "1", "V", 100}, {"07", "1", "", 0}},
         700,
         "1",
         "E1 07/1 700 700",
         ""},
        {"a grouping account without the grouping named",
         {{"07", "1", "V", 100}, {"13", "2", "A", 0}},
         700,
         "1",
         "E1 07/1 100 100",
         "600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accounts("E1", c.list);
        // The trace keeps the lines of earlier cases, so only the growth in the count tells
        // whether this case wrote a control line.
        const long before = trace_count(" Debe de Revisar Su Distribucion ");
        EXPECT_EQ(split("E1", c.net, c.several), c.expected);
        const bool has_control = *c.control != 0;
        EXPECT_EQ(trace_count(" Debe de Revisar Su Distribucion ") - before, has_control ? 1 : 0);
        if (has_control) {
            EXPECT_TRUE(trace_has(std::string(" Diferencia ") + c.control));
        }
    }
    // Comes from the last case: the account of kind A gets nothing, and its 600 is reported as the
    // difference.
    EXPECT_TRUE(trace_has("la cuenta 2 de tipo A no recibe valor"));
}

TEST_F(NetSplitTest, AConvertedAccountKeepsTheRestInTheEmployersCurrency) {
    ASSERT_TRUE(demo::upsert(MNDC, MNDC.MNDCLLAVE, [] {
        MNDC.ORIGEN = "COP";
        MNDC.DESTINO = "USD";
        // The same date as FECHATASA of the period below; that is how the rate is found.
        MNDC.FECHA = rt::make_date(12, 15, 2026);
        MNDC.TASA = 0.00025;
    }));
    accounts("E1", {{"07", "1", "V", 1001}, {"13", "2", "", 0}});
    ASSERT_TRUE(testkit::query("UPDATE EMPT SET OTRAMND = 1, MND_PATRON = 'COP', MND_PAGO = 'USD' "
                               "WHERE PRIORIDAD = 1")
                    .empty());
    // These globals name the current period, whose CPR row gives the date of the rate.
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "01";
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
    ASSERT_TRUE(demo::upsert(CPR, CPR.CPRLLAVE, [] {
        CPR.TIPO_NOM = "01";
        CPR.CLASE_NOM = "01";
        CPR.ANO = "2026";
        CPR.MES = "12";
        CPR.PERIODO = "1";
        CPR.FECHATASA = rt::make_date(12, 15, 2026);
    }));
    // 1001 * 0.00025 = 0.25025, paid as 0.25. The rest is 5000 - 1001 = 3999: the original amount
    // is subtracted, not the converted one, and so no difference is reported.
    EXPECT_EQ(split("E1", 5000), "E1 07/1 0.25 1001; E1 13/2 3999 3999");
    EXPECT_FALSE(trace_has(" Debe de Revisar Su Distribucion "));
}

TEST_F(NetSplitTest, ThePrincipalEmployeeAndTheAliasSwitch) {
    employee("E2", "P1", "07", "200");
    // The list belongs to P1 and E2 has none, so the first result shows that the principal's
    // accounts are used.
    accounts("P1", {{"13", "9", "", 0}});
    EXPECT_EQ(split("E2", 400, "1", "1"), "P1 13/9 400 400");
    // Paid through the employee record: the principal's record and code, unless "S".
    EXPECT_EQ(split("E2", 400, "0"), "P1 07/900 400 400");
    ASSERT_TRUE(
        testkit::query("UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = 'LIQ:ALIAS_SEP'").empty());
    // With the switch at "S" the second contract is paid under its own code and into its own
    // account, 07/200.
    EXPECT_EQ(split("E2", 400, "0"), "E2 07/200 400 400");
}

// A payment run hands each call the rows of the employees before: they stay, in key order,
// and a second contract paid through its principal adds to the principal's row; the last
// row is the current one after the call.
TEST_F(NetSplitTest, TheRowsOfTheEmployeesBeforeStayAndThePrincipalsRowGrows) {
    employee("E2", "P1", "07", "200");
    // One queue serves all the calls of this test, whereas split() makes a new one each time.
    rt::Queue<AccountRow> rows;
    auto pay = [&](const std::string& code, double net) {
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        FPF.clear();
        FPF.FORMAPAGO = "TRF";
        FPF.MULTIPLESCTAS = "0";
        O_MULTICTAS(code, net, 0, 0, rows);
    };
    auto listed = [&] {
        std::string out;
        for (const AccountRow& r : rows.entries()) {
            if (!out.empty()) out += "; ";
            out += r.EMPLEADO.clip() + " " + r.BANCO.clip() + "/" + r.CTA_BCO.clip() + " " +
                   rt::num_text(r.NETO);
        }
        return out;
    };
    pay("P1", 900);
    pay("E1", 100);
    // P1 was paid first but E1 is listed first, since the rows are kept by key and not by arrival.
    EXPECT_EQ(listed(), "E1 07/100 100; P1 07/900 900");
    pay("E2", 400);
    // E2 gets no row of its own: its 400 is added to the principal's 900.
    EXPECT_EQ(listed(), "E1 07/100 100; P1 07/900 1300");
    // Positions count from 1, so 2 is the last of the two rows, and the buffer must hold that row
    // with its new total.
    EXPECT_EQ(rows.pointer(), 2);
    EXPECT_EQ(rows.buffer.EMPLEADO.clip(), "P1");
    EXPECT_EQ(rows.buffer.NETO, 1300);
}

}  // namespace
