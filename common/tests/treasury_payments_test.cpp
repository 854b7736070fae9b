// The payment records of payroll periods, settlements, payment orders and bank movements.
#include <gtest/gtest.h>

#include <string>

#include "common/params.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/tables/bcoa.h"
#include "data/tables/chqt.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/empt.h"
#include "data/tables/fpf.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mbc.h"
#include "data/tables/mlq.h"
#include "data/tables/pro.h"
#include "demo/rows.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

// Runs O_GENCHQT against a test database and checks the payment records it leaves in CHQT and
// their details in CHQ. SetUp stores employees, payment forms, bank accounts, two periods and
// their movements; each test adds rows, makes the call and compares text built from the tables
// with the figures expected. The outcome of the latest call is read through
// last_payment_records(), so it has to be looked at before the next call. The tests cover payroll,
// settlements, payment orders and bank movements, along with runs that are blocked or fail and
// must leave the earlier records as they were.
class PaymentRecordsTest : public testkit::DbTest {
  public:
    void SetUp() override {
        DbTest::SetUp();
        GLO.CIAUSR = "PRINCIPAL";
        GLO.USUARIO = "PRUEBAS";
        for (const char* code : {"E1", "E2"}) {
            const std::string c = code;
            // A failed ASSERT leaves only the function it stands in, but googletest skips the test
            // body after a fatal failure in SetUp, so no test runs on half the rows.
            ASSERT_TRUE(demo::upsert(EMP, EMP.EMPLLAVE, [&] {
                EMP.EMPLEADO = c;
                EMP.APELLIDO = "APELLIDO " + c;
                EMP.DOCTO_IDENT = "CC" + c;
                EMP.TIPO_NOM = "01";
                EMP.CLASE_NOM = "01";
                EMP.FORMAPAGO = "TRF";
                EMP.BANCO = "07";
                // E2 gets no EMPT rows, so this account is the one its records show, as 07/200E2.
                // E1's 200E1 appears in no expected record, because its EMPT accounts are used
                // instead.
                EMP.CTA_BCO = "200" + c;
                EMP.BANCO_G = "07";
                EMP.CTA_BCO_G = "0700123456";
                EMP.NROCONTRATO = "C-" + c;
            }));
        }
        // MULTIPLESCTAS "1" lets the net of an employee paid by TRF be split over the EMPT
        // accounts; without it E1 would get one record, not two.
        ASSERT_TRUE(demo::upsert(FPF, FPF.FPFLLAVE, [] {
            FPF.FORMAPAGO = "TRF";
            FPF.MULTIPLESCTAS = "1";
        }));
        // No employee is paid by ACH. The row is for the Settlements test, which maps TRF to it
        // and expects 0700999 as the account the payment comes from.
        ASSERT_TRUE(demo::upsert(FPF, FPF.FPFLLAVE, [] {
            FPF.FORMAPAGO = "ACH";
            FPF.BANCO_C = "07";
            FPF.SUCURSAL_C = "001";
            FPF.CTA_BCO_C = "0700999";
        }));
        int priority = 0;
        for (const char* bank : {"07", "13"}) {
            const std::string b = bank;
            const auto p = static_cast<std::uint8_t>(++priority);
            ASSERT_TRUE(demo::upsert(EMPT, EMPT.EMPTLLAVE0, [&] {
                EMPT.EMPLEADO = "E1";
                EMPT.BANCO = b;
                EMPT.CTA_BCO = "9" + b;
                // The first account takes a percentage and the second, with no kind, takes what is
                // left. The 70 is stored in both rows but counts only in the first: of a net of
                // 800, 560 goes to 907 and the remaining 240 to 913.
                EMPT.TIPOVLR = p == 1 ? "P" : "";
                EMPT.VALOR = 70;
                EMPT.PRIORIDAD = p;
            }));
        }
        period("1", "", "", "");
        // The last three values name the period this one is unified with, so a run of period 2
        // also takes in the movements of period 1.
        period("2", "2026", "12", "1");
        movement("E1", "1", "001", "1", 1000);
        movement("E1", "1", "100", "2", 200);
        movement("E1", "1", "002", "1", 55, "1");  // not blank: a detail, out of the net
        movement("E2", "1", "001", "1", 300);
        movement("E2", "2", "001", "1", 100);
    }
    void period(const std::string& p, const std::string& ay, const std::string& am,
                const std::string& ap) {
        ASSERT_TRUE(demo::upsert(CPR, CPR.CPRLLAVE, [&] {
            CPR.TIPO_NOM = "01";
            CPR.CLASE_NOM = "01";
            CPR.ANO = "2026";
            CPR.MES = "12";
            CPR.PERIODO = p;
            CPR.ANO_UNIF = ay;
            CPR.MES_UNIF = am;
            CPR.PERIODO_UNIF = ap;
        }));
    }
    // Kind "1" adds to the net and "2" takes away from it. The blank default state puts the
    // movement in the net, so a test has to pass a state on purpose to keep it out.
    void movement(const std::string& employee, const std::string& p,
                  const std::string& concept_code, const std::string& kind, double value,
                  const std::string& state = " ") {
        ASSERT_TRUE(demo::upsert(MLQ, MLQ.MLQLLAVE0, [&] {
            MLQ.TIPO_NOM = "01";
            MLQ.CLASE_NOM = "01";
            MLQ.ANO = "2026";
            MLQ.MES = "12";
            MLQ.PERIODO = p;
            MLQ.EMPLEADO = employee;
            MLQ.CONCEPTO = concept_code;
            MLQ.TIPO_C = kind;
            MLQ.VALOR = value;
            MLQ.ESTADO = state;
        }));
    }
    // With select 0 the whole payroll is run and the list plays no part; with 1 only the employees
    // in the list are paid, so an empty list pays nobody. Type, class, year and month are fixed to
    // those that period() and movement() store.
    void generate(const std::string& period, std::uint8_t select = 0,
                  std::initializer_list<const char*> only = {}) {
        rt::Queue<QbceEntry> q;
        for (const char* e : only) {
            q.buffer.EMPLEADO = e;
            q.add();
        }
        O_GENCHQT("mlq", "01", "01", "2026", "12", period, "", select, q, 0, "", 0);
    }
    static std::string records(const std::string& where = "1 = 1") {
        // Ordering by CNSCHQT lists the records as they were numbered, which puts an employee's
        // first account before the second. The state stands in brackets so that an empty one can
        // still be seen, and a record without a contract ends in a blank that the expected text
        // must keep.
        return testkit::query_joined(
            "SELECT EMPLEADO, BANCO, CTA_BCO, VALOR, ESTADO, FUENTE, MONEDA, NROCONTRATO FROM CHQT "
            "WHERE " +
                where + " ORDER BY CNSCHQT",
            "{} {}/{} {} [{}] {} {} {}", "; ");
    }
    static std::string details() {
        // The join shows the bank of the record each detail hangs from, but it drops details whose
        // record is gone. Leftovers of that sort show up only in a plain count of CHQ.
        return testkit::query_joined(
            "SELECT CHQ.EMPLEADO, CHQ.CONCEPTO, CHQT.BANCO, CHQ.ESTADO_MLQ FROM CHQ, CHQT WHERE "
            "CHQ.CNSCHQT = CHQT.CNSCHQT ORDER BY CHQ.EMPLEADO, CHQ.CONCEPTO",
            "{}:{}@{}[{}]", " ");
    }
};

TEST_F(PaymentRecordsTest, APayrollPeriod) {
    generate("1");
    // E1: 1000 - 200 = 800, 70 % into 07 and the rest into 13; the movement of state "1" is
    // out of the net but among the details, all under the first record.
    EXPECT_EQ(records(),
              "E1 07/907 560.0 [] N 100 C-E1; E1 13/913 240.0 [] N 100 C-E1; "
              "E2 07/200E2 300.0 [] N 100 C-E2");
    // All three of E1's details are at bank 07, the first record, though part of the money went to
    // 13. Details follow the employee and are not divided among the accounts.
    EXPECT_EQ(details(), "E1:001@07[] E1:002@07[1] E1:100@07[] E2:001@07[]");
    const PaymentRecordsOutcome& r = last_payment_records();
    EXPECT_EQ(r.made, 3);
    EXPECT_FALSE(r.blocked);

    // Generated again: the earlier records and details replaced, nothing twice.
    generate("1");
    EXPECT_EQ(records(),
              "E1 07/907 560.0 [] N 100 C-E1; E1 13/913 240.0 [] N 100 C-E1; "
              "E2 07/200E2 300.0 [] N 100 C-E2");
    EXPECT_EQ(last_payment_records().deleted, 3);
    // Three details of E1 and one of E2. Counting the table itself also catches old details left
    // behind by the second run, which details() would not list.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CHQ"), "4");

    // An authorised record of a later employee refuses the call before anything is deleted.
    ASSERT_TRUE(testkit::query("UPDATE CHQT SET ESTADO = '1' WHERE EMPLEADO = 'E2'").empty());
    generate("1");
    // E1 comes before E2 and its records are free to be replaced, so finding them untouched shows
    // that the states are checked for everyone first.
    EXPECT_TRUE(last_payment_records().blocked);
    EXPECT_EQ(last_payment_records().blocking_employee, "E2");
    EXPECT_EQ(last_payment_records().blocking_state, "1");
    EXPECT_EQ(records(),
              "E1 07/907 560.0 [] N 100 C-E1; E1 13/913 240.0 [] N 100 C-E1; "
              "E2 07/200E2 300.0 [1] N 100 C-E2");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CHQ"), "4");
}

TEST_F(PaymentRecordsTest, SelectionsUnifiedPeriodsAndNetsOfNothing) {
    generate("1", 1, {});
    // Selecting from an empty list pays no one and leaves a line in the trace; it does not fall
    // back to the whole payroll.
    EXPECT_EQ(records(), "");
    EXPECT_TRUE(trace_has(" No Hay Registro para QEMPT"));
    generate("1", 1, {"E2"});
    EXPECT_EQ(records(), "E2 07/200E2 300.0 [] N 100 C-E2");
    // The second fortnight unified with the first: the movements of both.
    ASSERT_TRUE(testkit::query("DELETE FROM CHQT").empty());
    generate("2", 1, {"E2"});
    // 300 from period 1 plus 100 from period 2. The record of period 1 was deleted just before so
    // that only the new one is listed.
    EXPECT_EQ(records(), "E2 07/200E2 400.0 [] N 100 C-E2");
    // A net of nothing makes no record.
    movement("E2", "1", "100", "2", 300);
    generate("1", 1, {"E2"});
    // The deduction of 300 cancels the earning of 300. The filter is needed because the record of
    // period 2 made above is still in the table.
    EXPECT_EQ(records("PERIODO = '1'"), "");
    ASSERT_EQ(last_payment_records().without_payment.size(), 1u);
    EXPECT_EQ(last_payment_records().without_payment[0].first, "E2");
}

// Second contracts paid through their principal: whether the run reaches them before or
// after the principal, their pay lands on the principal's one record.
TEST_F(PaymentRecordsTest, SecondContractsAddToTheirPrincipalsRecord) {
    // By code and by surname alike, E0 comes before E2 and E3 after it, so a run in either order
    // meets one second contract ahead of the principal and one behind.
    for (const auto& [code, surname] : {std::pair{"E0", "AAA"}, std::pair{"E3", "ZZZ"}}) {
        const std::string c = code, n = surname;
        ASSERT_TRUE(demo::upsert(EMP, EMP.EMPLLAVE, [&] {
            EMP.EMPLEADO = c;
            EMP.APELLIDO = n;
            EMP.DOCTO_IDENT = "CCE2";
            EMP.TIPO_NOM = "01";
            EMP.CLASE_NOM = "01";
            EMP.FORMAPAGO = "TRF";
            // This is the link to the principal. Neither contract has a bank account of its own
            // here, so the money can only go out through E2.
            EMP.IDEMPLEADOOR = "E2";
        }));
    }
    movement("E0", "1", "001", "1", 25);
    movement("E3", "1", "001", "1", 50);
    generate("1");
    // E2's own 300 plus 25 and 50 makes 375, and the count of records stays at three.
    EXPECT_EQ(records(),
              "E1 07/907 560.0 [] N 100 C-E1; E1 13/913 240.0 [] N 100 C-E1; "
              "E2 07/200E2 375.0 [] N 100 C-E2");
    EXPECT_EQ(last_payment_records().made, 3);
}

TEST_F(PaymentRecordsTest, ARefusedDetailUndoesTheCall) {
    generate("1");
    const std::string before = records();
    // With the table of details gone the call cannot finish. The records of the first run have to
    // survive, so replacing records and writing details must succeed or be undone as one.
    ASSERT_TRUE(testkit::query("DROP TABLE CHQ").empty());
    // The failures are compared with the count taken here, so earlier ones do not matter.
    const long failures = rt::failure_count();
    generate("1");
    EXPECT_TRUE(last_payment_records().failed);
    EXPECT_GT(rt::failure_count(), failures);
    EXPECT_EQ(records(), before);
}

// A company of more employees than a block: the nets, the accounts and the movement are read
// a block of employees at a time, and the records and details sent together on a server;
// each employee keeps his own figures and his details go under his own first record.
TEST_F(PaymentRecordsTest, MoreEmployeesThanABlock) {
    // P001 .. P150: earnings 1000 + k, a deduction of 100 (net 900 + k); every tenth with a
    // second account, 70 % into the first (bank 07) and the rest into the second (13).
    for (int k = 1; k <= 150; ++k) {
        // The number is padded to three digits, P007 or P107, so that sorting the codes as text
        // keeps them in numeric order.
        const std::string n = std::to_string(k), c = "P" + std::string(3 - n.size(), '0') + n;
        ASSERT_TRUE(demo::upsert(EMP, EMP.EMPLLAVE, [&] {
            EMP.EMPLEADO = c;
            EMP.APELLIDO = "B " + c;
            EMP.DOCTO_IDENT = "CC" + c;
            EMP.TIPO_NOM = "01";
            EMP.CLASE_NOM = "01";
            EMP.FORMAPAGO = "TRF";
            EMP.BANCO = "07";
            EMP.CTA_BCO = "300" + c;
        }));
        movement(c, "1", "001", "1", 1000 + k);
        movement(c, "1", "100", "2", 100);
        // Employees that are not a tenth get no EMPT rows and are paid into the account of their
        // EMP record.
        if (k % 10 != 0) continue;
        for (const int p : {1, 2}) {
            ASSERT_TRUE(demo::upsert(EMPT, EMPT.EMPTLLAVE0, [&] {
                EMPT.EMPLEADO = c;
                EMPT.BANCO = p == 1 ? "07" : "13";
                EMPT.CTA_BCO = std::to_string(p) + "-" + c;
                EMPT.TIPOVLR = p == 1 ? "P" : "";
                EMPT.VALOR = 70;
                EMPT.PRIORIDAD = static_cast<std::uint8_t>(p);
            }));
        }
    }
    generate("1");
    const PaymentRecordsOutcome& r = last_payment_records();
    EXPECT_FALSE(r.failed);
    // E1's two, E2's one, one a P employee and a second for every tenth.
    EXPECT_EQ(r.made, 3 + 150 + 15);
    EXPECT_EQ(records("EMPLEADO = 'P001'"), "P001 07/300P001 901.0 [] N 100 ");
    EXPECT_EQ(records("EMPLEADO = 'P064'"), "P064 07/300P064 964.0 [] N 100 ");
    EXPECT_EQ(records("EMPLEADO = 'P065'"), "P065 07/300P065 965.0 [] N 100 ");
    // 1030 * 0.7 = 721 and the rest; 1050 * 0.7 = 735 and the rest.
    EXPECT_EQ(records("EMPLEADO = 'P130'"),
              "P130 07/1-P130 721.0 [] N 100 ; P130 13/2-P130 309.0 [] N 100 ");
    EXPECT_EQ(records("EMPLEADO = 'P150'"),
              "P150 07/1-P150 735.0 [] N 100 ; P150 13/2-P150 315.0 [] N 100 ");
    // The nets of the 150 add up: sum of 900 + k.
    EXPECT_EQ(testkit::query_value(
                  "SELECT CAST(SUM(VALOR) AS INTEGER) FROM CHQT WHERE EMPLEADO LIKE 'P%'"),
              std::to_string(150 * 900 + 150 * 151 / 2));
    // Two details each, under his own first record, none under another's.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CHQ WHERE EMPLEADO LIKE 'P%'"), "300");
    // The lowest CNSCHQT of an employee is his first record. For the tenths this also proves that
    // nothing hangs from the second one.
    EXPECT_EQ(testkit::query_value(
                  "SELECT COUNT(*) FROM CHQ WHERE EMPLEADO LIKE 'P%' AND CNSCHQT = (SELECT "
                  "MIN(CHQT.CNSCHQT) FROM CHQT WHERE CHQT.EMPLEADO = CHQ.EMPLEADO)"),
              "300");
    // A detail keeps the value of its movement, 1000 + 107, and not the net of 1007.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CHQ WHERE CONCEPTO = '001' AND "
                                   "EMPLEADO = 'P107' AND VALOR = 1107"),
              "1");

    // A record refused in a later block (an account the database allows once, given to two
    // employees) and a detail refused in another: each undoes the whole call.
    const std::string before = records();
    // P141 and P142 are both paid from their EMP record, so the next run gives two records the
    // same account. The index can still be created now because the stored records carry the old,
    // distinct accounts.
    ASSERT_TRUE(
        testkit::query("UPDATE EMP SET CTA_BCO = '300P141' WHERE EMPLEADO = 'P142'").empty());
    ASSERT_TRUE(testkit::query("CREATE UNIQUE INDEX CHQT_ONE_ACCOUNT ON CHQT (CTA_BCO)").empty());
    const long failures = rt::failure_count();
    generate("1");
    EXPECT_TRUE(last_payment_records().failed);
    EXPECT_GT(rt::failure_count(), failures);
    EXPECT_EQ(records(), before);
    // Index and account are put back so that the next failure can come only from the detail.
    ASSERT_TRUE(testkit::query("DROP INDEX CHQT_ONE_ACCOUNT").empty());
    ASSERT_TRUE(
        testkit::query("UPDATE EMP SET CTA_BCO = '300P142' WHERE EMPLEADO = 'P142'").empty());
    // This is a second movement of concept 001 for P120, so the run has two details with the same
    // employee and concept and the index refuses one. It would also raise the net from 1020 to
    // 1025, so unchanged records show that the new ones were undone.
    movement("P120", "1", "001", "1", 5);
    ASSERT_TRUE(
        testkit::query("CREATE UNIQUE INDEX CHQ_ONE_CONCEPT ON CHQ (EMPLEADO, CONCEPTO)").empty());
    generate("1");
    EXPECT_TRUE(last_payment_records().failed);
    EXPECT_EQ(records(), before);
}

TEST_F(PaymentRecordsTest, Settlements) {
    // Settlement lines carry no kind of their own, unlike payroll movements. Whether a line adds
    // or takes away comes from its concept in CPT: 001 adds and 100 deducts.
    for (const auto& [code, kind] : {std::pair{"001", "1"}, std::pair{"100", "2"}}) {
        ASSERT_TRUE(demo::upsert(CPT, CPT.CPTLLAVE, [&] {
            CPT.CONCEPTO = code;
            CPT.TIPO = kind;
        }));
    }
    // Stores one settlement of E2 with three lines. An ASSERT that fails in here leaves only the
    // lambda, and the test goes on.
    auto settlement = [&](std::int32_t cns, const std::string& reliq) {
        ASSERT_TRUE(demo::upsert(LQE, LQE.LQELLAVE0, [&] {
            LQE.CNS = cns;
            LQE.EMPLEADO = "E2";
            LQE.TIPO_NOM = "01";
            LQE.CLASE_NOM = "01";
            LQE.PER_PRO_ACUM = "2026122";
            LQE.FORMAPAGO = "TRF";
            LQE.INDRELIQ = reliq;
        }));
        int n = 0;
        // Lines of state blank and "0" count and the one of state "2" does not, so the net is 900
        // - 100 = 800 and the 77 is left out.
        for (const auto& [code, value, before, state] :
             {std::tuple{"001", 900.0, 600.0, " "}, std::tuple{"100", 100.0, 50.0, "0"},
              std::tuple{"001", 77.0, 0.0, "2"}}) {
            const std::int32_t line = cns * 10 + ++n;
            ASSERT_TRUE(demo::upsert(LQD, LQD.LQDLLAVE0, [&] {
                LQD.CNS = line;
                LQD.CNS_LQE = cns;
                LQD.CONCEPTO = code;
                LQD.VALOR = value;
                LQD.VALOR_RELIQ = before;
                LQD.ESTADO = state;
            }));
        }
    };
    // The code expected further down as CDGACH, 1007, comes from this row for bank 07 to bank 07.
    ASSERT_TRUE(demo::upsert(BCOA, BCOA.BCOALLAVE, [] {
        BCOA.BANCO = "07";
        BCOA.BANCOD = "07";
        BCOA.CDGACH = "1007";
    }));
    settlement(1, "");
    rt::Queue<QbceEntry> none;
    O_GENCHQT("LQE", "", "", "", "", "", "", 0, none, 1, "", 0);
    EXPECT_EQ(records(), "E2 07/200E2 800.0 [] D 100 ");
    // Paying a settlement marks it: state 2 and CHQT as the destination. The link runs both ways,
    // CNSFINANCIERO here and CNSTABLA in the record.
    EXPECT_EQ(
        testkit::query_joined("SELECT ESTADO, DESTINOFINANCIERO FROM LQE WHERE CNS = 1", "{} {}"),
        "2 CHQT");
    EXPECT_EQ(testkit::query_value("SELECT CNSFINANCIERO FROM LQE WHERE CNS = 1"),
              testkit::query_value("SELECT CNSCHQT FROM CHQT WHERE CNSTABLA = 1"));

    // The mapping on: the mapped form, born authorised, from the form's account.
    ASSERT_TRUE(testkit::query("DELETE FROM CHQT").empty());
    // LEERVSV goes first, with "N" as the default, since an UPDATE changes only a row that is
    // there; if it matched none, the mapping would stay off.
    LEERVSV("CHQT:MnjFPF_LQE", 0, "Manjea Forma Pago LQE", "Alfanumerica", "N");
    ASSERT_TRUE(
        testkit::query("UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = 'CHQT:MnjFPF_LQE'").empty());
    // The end of the variable's name is the form being mapped, TRF, and its value is the form that
    // replaces it, ACH.
    LEERVSV("CHQT:LQE_FPFTRF", 0, "Forma Pago Embargos", "Alfanumerica", "");
    ASSERT_TRUE(
        testkit::query("UPDATE VSV SET DATO = 'ACH' WHERE IDVARIABLE = 'CHQT:LQE_FPFTRF'").empty());
    O_GENCHQT("LQE", "", "", "", "", "", "", 0, none, 1, "", 0);
    EXPECT_EQ(testkit::query_joined("SELECT ESTADO, FORMAPAGO_REAL, CTA_BCO_G, CDGACH FROM CHQT",
                                    "{} {} {} {}"),
              "1 ACH 0700999 1007");

    // A re-settlement pays the difference of each line.
    settlement(2, "1");
    O_GENCHQT("LQE", "", "", "", "", "", "", 0, none, 2, "", 0);
    // (900 - 600) - (100 - 50) = 250. The state is "1" because the mapping is still on from the
    // step before.
    EXPECT_EQ(records("CNSTABLA = 2"), "E2 07/200E2 250.0 [1] D 100 ");
    // A net of nothing: no record, the settlement keeps its state.
    settlement(3, "");
    // Settlement 3 is not a re-settlement, so the earlier values of its lines do not count and
    // zeros in VALOR are enough to bring the net to nothing.
    ASSERT_TRUE(testkit::query("UPDATE LQD SET VALOR = 0 WHERE CNS_LQE = 3").empty());
    O_GENCHQT("LQE", "", "", "", "", "", "", 0, none, 3, "", 0);
    EXPECT_EQ(records("CNSTABLA = 3"), "");
    EXPECT_EQ(testkit::query_value("SELECT ESTADO FROM LQE WHERE CNS = 3"), "");
}

TEST_F(PaymentRecordsTest, PaymentOrdersAndBankMovements) {
    rt::Queue<QbceEntry> none;
    // No order O1 is stored yet, so the call makes no record.
    O_GENCHQT("CIG", "", "", "", "", "", "", 0, none, 0, "O1", 0);
    EXPECT_EQ(records(), "");
    ASSERT_TRUE(demo::upsert(CIG, CIG.CIGLLAVE0, [] {
        CIG.CNSCIG = "O1";
        CIG.IDTERCERO = "900";
        CIG.VALOR = 1234.4;
        CIG.N_ORDEN = "ORDEN-123456";
        CIG.ANO = "2026";
        CIG.MES = "12";
        CIG.DIA = "20";
    }));
    ASSERT_TRUE(demo::upsert(CIGD, CIGD.CIGDLLAVE, [] {
        CIGD.CNSCIG = "O1";
        CIGD.FORMAPAGO = "TRF";
        CIGD.BANCO = "13";
        CIGD.CTA_BCO = "555";
    }));
    O_GENCHQT("CIG", "", "", "", "", "", "", 0, none, 0, "O1", 0);
    EXPECT_EQ(records(), "");  // its third party is not in PRO
    ASSERT_TRUE(demo::upsert(PRO, PRO.PROLLAVE, [] {
        PRO.IDTERCERO = "900";
        PRO.BANCO = "14";
        PRO.CTA_BCO = "777";
        PRO.TIPO_CTA = "C";
    }));
    O_GENCHQT("CIG", "", "", "", "", "", "", 0, none, 0, "O1", 0);
    // The account of the order's detail, 13/555, wins over the third party's own 14/777, and
    // 1234.4 is rounded to 1234.
    EXPECT_EQ(records(), "900 13/555 1234.0 [] F 100 ");
    // The order number is cut to its first eight characters, and the order's day, 20, goes in as
    // the period.
    EXPECT_EQ(testkit::query_joined("SELECT N_ORDEN, PERIODO, CNSCIG FROM CHQT", "{} {} {}"),
              "ORDEN-12 20 O1");
    ASSERT_TRUE(demo::upsert(MBC, MBC.MBCLLAVE0, [] {
        MBC.CNSMBC = "M1";
        MBC.BENEFICIARIO = "900";
        MBC.VALOR = 99.5;
        MBC.FORMAPAGO = "TRF";
        MBC.BANCOT = "07";
        MBC.CTA_BCOT = "0700123456";
    }));
    O_GENCHQT("MBC", "", "", "", "", "", "", 0, none, 0, "M1", 0);
    // A bank movement is paid to the third party's account in PRO, not to the BANCOT account. The
    // 99.5 is rounded up to 100, and the record is born in state 1 where the order's began empty.
    EXPECT_EQ(records("FUENTE = 'B'"), "900 14/777 100.0 [1] B 100 ");
    EXPECT_EQ(testkit::query_value("SELECT FORMAPAGO_REAL FROM CHQT WHERE FUENTE = 'B'"), "TRF");
}

}  // namespace
