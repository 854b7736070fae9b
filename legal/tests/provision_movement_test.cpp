// The provision posting's movement of an employee: the payroll rows it accepts, the approved
// settlement lines by the period check in force (the 31st of a period ending on the 30th),
// headers not approved and payment forms of type "N" left out, equal lines merged, and
// adjustments of value 0 passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/aje.h"
#include "data/tables/ccu.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/fpf.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mlq.h"
#include "data/tables/ppr.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/structure.h"
#include "legal/provisions/context.h"
#include "legal/provisions/prvcco.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

class ProvisionMovement : public testkit::DbTest {
  protected:
    DEMLA::PrvCcoSm p;
    DEMLA::ProvisionRun run;

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        p.out = &run;
        for (const char* t : {"LQD", "LQE", "AJE"}) testkit::query(std::string("DELETE FROM ") + t);
        // The second fortnight of December, ending on the 30th.
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "2";
        GLO.QCN.free();
        GLO.QCN.buffer = QcnEntry{};
        GLO.QCN.buffer.TIPO_NOM = "01";
        GLO.QCN.buffer.CLASE_NOM = "01";
        GLO.QCN.buffer.ANO = "2026";
        GLO.QCN.buffer.MES = "12";
        GLO.QCN.buffer.PERIODO = "2";
        GLO.QCN.add();
        CPR.clear();
        CPR.TIPO_NOM = "01";
        CPR.CLASE_NOM = "01";
        CPR.ANO = "2026";
        CPR.MES = "12";
        CPR.PERIODO = "2";
        CPR.F_INI = rt::make_date(12, 16, 2026);
        CPR.F_FIN = rt::make_date(12, 30, 2026);
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = "E001";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << rt::driver_message();
    }
    // An approved settlement (or one in `state`) of E001 with one line of 0001 on `day`.
    void settlement(int day, const char* state = "2", const char* form = "", double value = 1000,
                    double hours = 8) {
        rt::OpenedHere lqe(LQE), lqd(LQD);
        LQE.clear();
        LQE.EMPLEADO = "E001";
        LQE.F_RETIRO = rt::make_date(12, day, 2026);
        LQE.F_LIQ = LQE.F_RETIRO;
        LQE.ESTADO = state;
        LQE.FORMAPAGO = form;
        LQE.PER_PRO_ACUM = "2026122";
        LQE.TIPO_NOM = "01";
        LQE.CLASE_NOM = "01";
        ASSERT_TRUE(LQE.add()) << rt::driver_message();
        LQD.clear();
        LQD.CNS_LQE = LQE.CNS;
        LQD.EMPLEADO = "E001";
        LQD.F_RETIRO = LQE.F_RETIRO;
        LQD.CONCEPTO = "0001";
        LQD.VALOR = value;
        LQD.HORAS = hours;
        LQD.TIPO_NOM = "01";
        LQD.CLASE_NOM = "01";
        LQD.CCOSTO = "100";
        ASSERT_TRUE(LQD.add()) << rt::driver_message();
    }
    // The settlement lines the movement took: "concept value hours" each.
    std::vector<std::string> taken() const {
        std::vector<std::string> out;
        for (const auto& m : p.QLMLQL) {
            if (m.NROINTERNO.rfind("LQD", 0) == 0)
                out.push_back(m.CONCEPTO + " " + rt::num_text(m.VALOR) + " " +
                              rt::num_text(m.HORAS));
        }
        return out;
    }
};

// The settlement line of the 31st in a period ending on the 30th under each period check:
// the checks that move the 31st to the 30th take it, those that read the date as it is do
// not; a line of the 20th is taken by all.
TEST_F(ProvisionMovement, ASettlementLineOfThe31stByThePeriodCheck) {
    struct Case {
        const char* check;
        bool the_31st, the_20th;
    };
    const std::vector<Case> cases = {
        {"A", true, true},  {"S", true, true}, {"N", false, true},
        {"F", false, true}, {"", false, true}, {"X", false, true},
    };
    for (int day : {31, 20}) {
        testkit::query("DELETE FROM LQD");
        testkit::query("DELETE FROM LQE");
        settlement(day);
        for (const Case& c : cases) {
            p.opts["Demla:PrvValPer"] = c.check;
            p.QLMLQL.clear();
            p.CARGAR_LQD();
            const bool wanted = day == 31 ? c.the_31st : c.the_20th;
            EXPECT_EQ(taken().size(), wanted ? 1u : 0u) << "\"" << c.check << "\" day " << day;
        }
    }
}

// A header not approved and a payment form of type "N" are never taken, whatever the check.
TEST_F(ProvisionMovement, HeadersNotApprovedAndPaymentFormsOfTypeNAreLeftOut) {
    {
        rt::OpenedHere fpf(FPF);
        FPF.clear();
        FPF.FORMAPAGO = "ESPECIE";
        FPF.TIPO_PAGO = "N";
        ASSERT_TRUE(FPF.add()) << rt::driver_message();
    }
    settlement(20, "1");
    settlement(20, "2", "ESPECIE");
    for (const char* check : {"A", "S", "N", "F"}) {
        p.opts["Demla:PrvValPer"] = check;
        p.QLMLQL.clear();
        p.CARGAR_LQD();
        EXPECT_TRUE(taken().empty()) << check;
    }
}

// Two lines of one concept and structure merge into one entry: the values add, the hours
// stay those of the first. The merge mode keeps both.
TEST_F(ProvisionMovement, EqualSettlementLinesMergeTheirValuesOnly) {
    settlement(20, "2", "", 1000, 8);
    settlement(20, "2", "", 500, 4);
    p.opts["Demla:PrvValPer"] = "A";
    p.CARGAR_LQD();
    EXPECT_EQ(taken(), std::vector<std::string>{"0001 1500 8"});
    p.QLMLQL.clear();
    p.DISTINI = 1;
    p.CARGAR_LQD();
    EXPECT_EQ(taken(), (std::vector<std::string>{"0001 1000 8", "0001 500 4"}));
}

// The payroll rows by their state and "Demla:TomarAje": a blank state always, state "5"
// (an adjustment row) only under "M".
TEST_F(ProvisionMovement, PayrollRowsByTheirStateAndTheAdjustmentsOption) {
    struct Case {
        const char* state;
        const char* take;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"", "S", true},   {"", "M", true},   {"5", "M", true},  {"5", "S", false},
        {"5", "N", false}, {"1", "S", false}, {"2", "M", false},
    };
    rt::OpenedHere mlq(MLQ);
    for (const Case& c : cases) {
        p.opts["Demla:TomarAje"] = c.take;
        MLQ.clear();
        MLQ.CONCEPTO = "0001";
        MLQ.ESTADO = c.state;
        EXPECT_EQ(p.accepted_row(), c.accepted) << "\"" << c.state << "\" " << c.take;
    }
}

// An employee without payroll rows in the period but with settlement lines: the lines are
// his movement and the source reads "EMP". Adjustments of value 0 add nothing.
TEST_F(ProvisionMovement, AnEmployeeWithOnlySettlementLinesAndAZeroAdjustment) {
    testkit::query("DELETE FROM MLQ WHERE EMPLEADO = 'E001' AND ANO = '2026' AND MES = '12'");
    settlement(20);
    {
        rt::OpenedHere aje(AJE);
        for (double v : {0.0, 250.0}) {
            AJE.clear();
            AJE.EMPLEADO = "E001";
            AJE.CONCEPTO = "0001";
            AJE.ANO_ACT = "2026";
            AJE.MES_ACT = "12";
            AJE.PERIODO_ACT = "2";
            AJE.CCOSTO = "900";
            AJE.VALOR = v;
            ASSERT_TRUE(AJE.add()) << rt::driver_message();
        }
    }
    p.opts["Demla:PrvValPer"] = "A";
    p.opts["TOSK:PrvProcAJE"] = "S";
    p.opts["Demla:TomarAje"] = "S";
    p.CARGARMLQ();
    EXPECT_EQ(p.fuente, "EMP");
    EXPECT_EQ(taken(), std::vector<std::string>{"0001 1000 8"});
    long adjustments = 0;
    for (const auto& m : p.QLMLQL) {
        if (m.NROINTERNO.rfind("AJE", 0) == 0) {
            ++adjustments;
            EXPECT_DOUBLE_EQ(m.VALOR, 250);
        }
    }
    EXPECT_EQ(adjustments, 1);
}

// Which employees a parameter provisions: "I" only the integral salary, "E" all but it, any
// other mark (a lower-case "i" too) everyone. A parameter reaches its movement only then.
TEST_F(ProvisionMovement, TheIntegralSalaryMarkOfAParameter) {
    struct Case {
        const char* mark;
        bool integral, provisioned;
    };
    const std::vector<Case> cases = {
        {"I", true, true}, {"I", false, false}, {"E", true, false}, {"E", false, true},
        {"i", true, true}, {"i", false, true},  {"", true, true},
    };
    VSY.REL_SALIN = "INT";
    for (const Case& c : cases) {
        p.QLMLQL.assign(1, DEMLA::PrvCcoSm::MovLine{});
        p.fuente.clear();
        PPR.clear();
        PPR.CODIGO = "0800";
        PPR.CUENTA = "%CCO%";
        PPR.GEN_RSI = c.mark;
        EMP.REL_LABORAL = c.integral ? "INT" : "ORD";
        p.PAGOSMLQ();
        EXPECT_EQ(p.fuente == "MLQ", c.provisioned) << "\"" << c.mark << "\" " << c.integral;
    }
}

// A parameter with an occupation group: its exclusion mark "1" leaves the group out; any
// other mark ("S" reads as the number 0, and blank) provisions only the group.
TEST_F(ProvisionMovement, TheOccupationGroupIncludesOrExcludes) {
    struct Case {
        const char* mark;
        const char* employee;
        bool provisioned;
    };
    const std::vector<Case> cases = {
        {"", "E004", true},   {"", "E001", false},  {"S", "E004", true},
        {"S", "E001", false}, {"1", "E004", false}, {"1", "E001", true},
    };
    p.QOGR = {{"E004", "AP10", "S"}};
    for (const Case& c : cases) {
        testkit::query("UPDATE PPR SET AGRUPA_TRA = 'AP10', DATO = 'S', EXCLUYE_OGR = '" +
                       std::string(c.mark) +
                       "', GEN_RSI = '' WHERE TIPO = 'V' AND CODIGO = '0800'");
        {
            rt::OpenedHere ppr(PPR);
            ASSERT_TRUE(PPR.send_sql("SELECT * FROM PPR WHERE TIPO = 'V' AND CODIGO = '0800'"));
            ASSERT_TRUE(PPR.next());
            p.QPPR = {PPR.snapshot()};
        }
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = c.employee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        p.QLMLQL.assign(1, DEMLA::PrvCcoSm::MovLine{});
        p.fuente.clear();
        p.QPPR_();
        EXPECT_EQ(p.fuente == "MLQ", c.provisioned) << "\"" << c.mark << "\" " << c.employee;
    }
}

// A movement line of concept 0001 in a cost centre.
DEMLA::PrvCcoSm::MovLine line(const char* centre, double value, const char* number) {
    MLQ.clear();
    MLQ.CONCEPTO = "0001";
    MLQ.CCOSTO = centre;
    MLQ.VALOR = value;
    DEMLA::PrvCcoSm::MovLine m;
    m.MLQ = MLQ.snapshot();
    m.CONCEPTO = "0001";
    m.CCOSTO = centre;
    m.VALOR = value;
    m.NROINTERNO = number;
    return m;
}

// The bases of a "%CCO%" parameter: one entry per cost centre with the number of its first
// line, each line's value at the grouping's sign and percentage and the parameter's rate
// rounded to the peso; a zero line only under "TOSK:PrvProcAJE"; with a group, a cost centre
// of another group passed over and one missing from CCO ending the rule's lines.
TEST_F(ProvisionMovement, TheBasesOfACostCentrePatternLineByLine) {
    auto bases = [this] {
        std::vector<std::string> out;
        for (const auto& b : p.QCCO)
            out.push_back(b.CCOSTO + " " + rt::num_text(b.BASE) + " " + rt::num_text(b.VALOR) +
                          " " + b.NROINTERNO);
        return out;
    };
    auto compute = [&](const DEMLA::PrvCcoSm::CadEntry& cad, const char* group = "") {
        p.QCCO.clear();
        PPR.clear();
        PPR.CUENTA = "%CCO%";
        PPR.PORC_SU = 8.33;
        PPR.GRUPO = group;
        p.suma_mlq(cad);
        return bases();
    };
    rt::OpenedHere mlq(MLQ);
    const DEMLA::PrvCcoSm::CadEntry plus{"PRES", "0001", "+", 100}, minus{"PRES", "0001", "-", 50};
    p.QLMLQL = {line("100", 1000, "1"), line("200", 3000, "2"), line("100", 500, "3"),
                line("300", 0, "4")};
    EXPECT_EQ(compute(plus), (std::vector<std::string>{"100 1500 125 1", "200 3000 250 2"}));
    p.opts["TOSK:PrvProcAJE"] = "S";
    EXPECT_EQ(compute(plus),
              (std::vector<std::string>{"100 1500 125 1", "200 3000 250 2", "300 0 0 4"}));
    p.opts["TOSK:PrvProcAJE"] = "N";
    p.QLMLQL = {line("100", 1000, "1")};
    EXPECT_EQ(compute(minus), std::vector<std::string>{"100 -500 -42 1"});
    testkit::query("UPDATE CCO SET GRUPO = 'G1' WHERE CCOSTO = '100'");
    testkit::query("UPDATE CCO SET GRUPO = 'G2' WHERE CCOSTO = '200'");
    p.QLMLQL = {line("100", 1000, "1"), line("200", 3000, "2"), line("100", 500, "3"),
                line("999", 700, "4"), line("100", 200, "5")};
    EXPECT_EQ(compute(plus, "G1"), std::vector<std::string>{"100 1500 125 1"});
    // "%DPT%" gathers by the line's department.
    p.QLMLQL = {line("100", 1000, "1"), line("200", 3000, "2")};
    p.QLMLQL[0].DPTO = "D2";
    p.QLMLQL[1].DPTO = "D1";
    p.QDPT.clear();
    PPR.clear();
    PPR.CUENTA = "%DPT%";
    PPR.PORC_SU = 8.33;
    p.suma_mlq(plus);
    ASSERT_EQ(p.QDPT.size(), 2u);
    EXPECT_EQ(p.QDPT[0].DPTO + " " + rt::num_text(p.QDPT[0].BASE), "D1 3000");
    EXPECT_EQ(p.QDPT[1].DPTO + " " + rt::num_text(p.QDPT[1].BASE), "D2 1000");
}

// A stored rule's line with a counter entry: the counter entry takes the side opposite the
// parameter's (on the rule's side "D", equal values on opposite sides), and the rule's own
// side and third-party kind are put back, so the next line posts on the rule's side again
// even when the parameter's side differs.
TEST_F(ProvisionMovement, ACounterEntryLeavesTheRulesOwnSideForTheNextLine) {
    testkit::query("DELETE FROM CCU WHERE CONCEPTO = '0001'");
    testkit::query(
        "INSERT INTO CCU (CONCEPTO, CUENTA, TIPO, TP_FTE, IDF_PRV, COMPROBANTE, IND_TERCERO) "
        "VALUES ('0001', '510530', 'D', 'L', 'S', 'PRV', 'E')");
    GLO.TIPPRV = "V";
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    rt::OpenedHere mlq(MLQ);
    for (const char* parameter_side : {"D", "C"}) {
        SCOPED_TRACE(parameter_side);
        p.TIPPROC = "M";
        p.clear_queue();
        p.QBAS.clear();
        p.qbas_index.clear();
        PPR.clear();
        PPR.TIPO = "V";
        PPR.CODIGO = "0800";
        PPR.COMPROBANTE = "PRV";
        PPR.PORC_SU = 8.33;
        PPR.CTA_CRZ = "261005";
        PPR.TIPO_TR = parameter_side;
        p.QLMLQL = {line("100", 1000, "1"), line("200", 3000, "2")};
        p.fuente = "MLQ";
        p.CUENTAS_CCU({"PRES", "0001", "+", 100});
        double rule_debits = 0, counter = 0;
        for (const auto& q : p.QMCNN) {
            if (q.account().rfind("510530", 0) == 0) {
                EXPECT_EQ(q.side(), "DB") << q.account();
                rule_debits += q.BASE;
            } else if (q.account().rfind("261005", 0) == 0) {
                EXPECT_EQ(q.side(), std::string(parameter_side) == "D" ? "CR" : "DB");
                counter += q.BASE;
            }
        }
        EXPECT_DOUBLE_EQ(rule_debits, 4000);
        EXPECT_DOUBLE_EQ(counter, 4000);
        EXPECT_EQ(CCU.TIPO.clip(), "D");
        EXPECT_EQ(CCU.IND_TERCERO.clip(), "E");
    }
}

}  // namespace
