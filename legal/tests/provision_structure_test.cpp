// The provision posting's lines of a pattern parameter posted on the provision code's stored
// rule: the structure value by the rule's cost-centre mark on each account pattern, the
// reference with the parameter's group, the employee's alias as third party, the line's
// description, and a base group whose total is negative left out of the accounting movement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/mlq.h"
#include "data/tables/ppr.h"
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

using Entry = DEMLA::PrvCcoSm::BaseEntry;

class ProvisionStructure : public testkit::DbTest {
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
        GLO.TIPPRV = "V";
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "2";
        GLO.PERIODO = "2";
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        CPC.clear();
        CPC.FECHAINI = rt::make_date(12, 1, 2026);
        CPC.FECHAFIN = rt::make_date(12, 31, 2026);
        p.TIPPROC = "M";
        employee("E001");
    }
    void employee(const char* code) {
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << rt::driver_message();
    }
    // The provision code's only stored rules: a debit on 519999 (and a credit on 269999 when
    // asked), each with the cost-centre mark, the particular cost centre 300 and the
    // employee as third party.
    void rules(const std::string& mark, bool credit = false) {
        testkit::query("DELETE FROM CCU WHERE CONCEPTO = '0800'");
        for (const char* side : {"D", "C"}) {
            if (std::string(side) == "C" && !credit) continue;
            testkit::query(
                "INSERT INTO CCU (CONCEPTO, CUENTA, TIPO, TP_FTE, IDF_PRV, COMPROBANTE, "
                "IND_TERCERO, IND_CCO, CCOSTO) VALUES ('0800', '" +
                std::string(std::string(side) == "D" ? "519999" : "269999") + "', '" + side +
                "', 'L', 'S', 'PRV', 'E', '" + mark + "', '300')");
        }
        p.rules_read.clear();
    }
    void parameter(const std::string& pattern, const char* group = "") {
        PPR.clear();
        PPR.TIPO = "V";
        PPR.CODIGO = "0800";
        PPR.DESCRIPCION = "Provisión cesantías";
        PPR.COMPROBANTE = "PRV";
        PPR.CUENTA = pattern;
        PPR.PORC_SU = 8.33;
        PPR.GRUPO = group;
    }
    void empty_queues() {
        p.clear_queue();
        p.QBAS.clear();
        p.qbas_index.clear();
        p.group_lines.clear();
    }
    // A base entry of cost centre 200, location U2 and department D2, its first movement line
    // of the same structure.
    static Entry entry(double base) {
        rt::OpenedHere mlq(MLQ);
        MLQ.clear();
        MLQ.CONCEPTO = "0001";
        MLQ.CCOSTO = "200";
        MLQ.UBICACION = "U2";
        MLQ.DPTO = "D2";
        MLQ.CDG_CCF = "CCF2";
        Entry e;
        e.KEY = "200";
        e.CCOSTO = "200";
        e.UBICACION = "U2";
        e.DPTO = "D2";
        e.NROINTERNO = "1";
        e.BASE = base;
        e.MLQ = MLQ.snapshot();
        return e;
    }
    // The entry's base posted on the stored rules, as the computation does per entry.
    void post(const Entry* e, double base) {
        p.Valor_T = base;
        p.current_base = e;
        p.UBICACION.clear();
        p.SUST_CTA();
        p.current_base = nullptr;
    }
    // Each queued line as "account centre location department".
    std::vector<std::string> queued() {
        std::vector<std::string> out;
        for (const auto& q : p.QMCNN) {
            p.restore_queued(q);
            out.push_back(MCN.COD_CONTABLE.clip() + " " + MCN.CCOSTO.clip() + "|" +
                          MCN.UBICACION.clip() + "|" + MCN.DPTO.clip());
        }
        return out;
    }
};

// The structure value of a stored rule's line by its cost-centre mark on every pattern: "No"
// leaves it blank, "Particular" takes the rule's own cost centre, "Movimiento" and
// "Empleado" the entry's (under "%CPT%" the movement line's or the employee's). A "%DPT%"
// line carries the value as its department; a "%PINI%" line takes every field of its
// distribution entry.
TEST_F(ProvisionStructure, TheStructureValueByTheRulesMarkOnEachPattern) {
    struct Case {
        const char* pattern;
        const char* mark;
        const char* line;
    };
    const std::string centre = EMP.CCOSTO.clip(), location = EMP.UBICACION.clip(),
                      department = EMP.DPTO.clip();
    const std::vector<Case> cases = {
        {"%CCO%", "No", "|emp-u|emp-d"},
        {"%CCO%", "Particular", "300|emp-u|emp-d"},
        {"%CCO%", "Movimiento", "200|emp-u|emp-d"},
        {"%CCO%", "Empleado", "200|emp-u|emp-d"},
        {"%CCOUB%", "No", "||emp-d"},
        {"%CCOUB%", "Particular", "300||emp-d"},
        {"%CCOUB%", "Movimiento", "200|U2|emp-d"},
        {"%CCOUB%", "Empleado", "200|U2|emp-d"},
        {"%DPT%", "No", "emp-c|emp-u|"},
        {"%DPT%", "Particular", "emp-c|emp-u|300"},
        {"%DPT%", "Movimiento", "emp-c|emp-u|D2"},
        {"%DPT%", "Empleado", "emp-c|emp-u|D2"},
        {"%PINI%", "No", "200|U2|D2"},
        {"%PINI%", "Particular", "200|U2|D2"},
        {"%PINI%", "Movimiento", "200|U2|D2"},
        {"%PINI%", "Empleado", "200|U2|D2"},
        {"%CPT%", "No", "|emp-u|emp-d"},
        {"%CPT%", "Particular", "300|emp-u|emp-d"},
        {"%CPT%", "Movimiento", "250|emp-u|emp-d"},
        {"%CPT%", "Empleado", "emp-c|emp-u|emp-d"},
    };
    auto expand = [&](std::string s) {
        for (const auto& [word, value] : {std::pair<std::string, std::string>{"emp-c", centre},
                                          {"emp-u", location},
                                          {"emp-d", department}}) {
            for (std::size_t at = s.find(word); at != std::string::npos; at = s.find(word))
                s.replace(at, word.size(), value);
        }
        return "519999 " + s;
    };
    const Entry e = entry(1000);
    for (const Case& c : cases) {
        rules(c.mark);
        parameter(c.pattern);
        empty_queues();
        p.CAMPOMLQ = "250";
        p.CAMPOEMP = centre;
        post(std::string(c.pattern) == "%CPT%" ? nullptr : &e, 1000);
        EXPECT_EQ(queued(), std::vector<std::string>{expand(c.line)}) << c.pattern << " " << c.mark;
    }
    // A "%PINI%" line takes the distribution entry's family fund on a queued line.
    parameter("%PINI%");
    empty_queues();
    post(&e, 1000);
    p.restore_queued(p.QMCNN.at(0));
    EXPECT_EQ(MCN.CDG_CCF.clip(), "CCF2");
}

// The line refers to the parameter's kind, code and group; its third party is the employee,
// or the employee he is an alias of unless "Autol:SinAlias" says "S"; a blank account
// description gives the parameter's own followed by " prf", and an account missing from
// the chart its error text.
TEST_F(ProvisionStructure, TheReferenceTheAliasAndTheDescriptionOfAQueuedLine) {
    const Entry e = entry(1000);
    std::string own_document, alias_document;
    {
        rt::OpenedHere emp(EMP);
        own_document = EMP.DOCTO_IDENT.clip();
        const rt::RecordSnapshot kept = EMP.snapshot();
        EMP.clear();
        EMP.EMPLEADO = "E002";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        alias_document = EMP.DOCTO_IDENT.clip();
        EMP.restore(kept);
    }
    ASSERT_NE(own_document, alias_document);
    struct Case {
        const char* group;
        const char* alias;
        const char* without_alias;
        const char* description_from;
        std::string reference, third_party, nit, description;
    };
    const std::vector<Case> cases = {
        {"", "", "", "", "V0800", "E001", own_document, "Provisión cesantías prf"},
        {"G1", "", "", "", "V0800G1", "E001", own_document, "Provisión cesantías prf"},
        {"", "E002", "", "PUC", "V0800", "E002", alias_document, " Error cta PUC no encontrada"},
        {"", "E002", "S", "", "V0800", "E001", own_document, "Provisión cesantías prf"},
        {"", "E999", "", "", "V0800", "E001", own_document, "Provisión cesantías prf"},
    };
    rules("Movimiento");
    for (const Case& c : cases) {
        parameter("%CCO%", c.group);
        p.opts["Autol:SinAlias"] = c.without_alias;
        p.opts["Mcn:DescripCta"] = c.description_from;
        EMP.IDEMPLEADOOR = c.alias;
        empty_queues();
        post(&e, 1000);
        ASSERT_EQ(p.QMCNN.size(), 1u) << c.group << " " << c.alias;
        p.restore_queued(p.QMCNN[0]);
        EXPECT_EQ(MCN.DOCTO_REF.clip(), c.reference) << c.group;
        EXPECT_EQ(MCN.IDTERCERO.clip(), c.third_party) << c.alias << " " << c.without_alias;
        EXPECT_EQ(MCN.NIT.clip(), c.nit) << c.alias << " " << c.without_alias;
        EXPECT_EQ(MCN.DESCRIPCION.str(), c.description) << c.description_from;
    }
    EMP.IDEMPLEADOOR = "";
    // The chart's name of an account it holds.
    testkit::query("UPDATE CCU SET CUENTA = '510530' WHERE CONCEPTO = '0800'");
    p.rules_read.clear();
    parameter("%CCO%");
    p.opts["Mcn:DescripCta"] = "PUC";
    empty_queues();
    post(&e, 1000);
    ASSERT_EQ(p.QMCNN.size(), 1u);
    p.restore_queued(p.QMCNN[0]);
    EXPECT_EQ(MCN.DESCRIPCION.clip(),
              testkit::query_value("SELECT NOMCUENTA FROM PUC WHERE CUENTA = '510530'"));
}

// A direct line of a periodic run: a blank account description gives "Provisiones" with the
// accounting year, month and the payroll period in a provisions run, and nothing in a
// contributions run; the reference and the alias as on a queued line.
TEST_F(ProvisionStructure, TheDescriptionAndTheReferenceOfADirectLine) {
    const Entry e = entry(1000);
    p.TIPPROC = "P";
    struct Case {
        const char* run;
        const char* family;
        const char* description;
    };
    for (const Case& c : {Case{"V", "S", "Provisiones2026122"}, Case{"P", "P", ""}}) {
        testkit::query("DELETE FROM MCN");
        rules("Movimiento");
        testkit::query(std::string("UPDATE CCU SET IDF_PRV = '") + c.family +
                       "' WHERE CONCEPTO = '0800'");
        GLO.TIPPRV = c.run;
        parameter("%CCO%", "G1");
        PPR.TIPO = c.run;
        EMP.IDEMPLEADOOR = "E002";
        post(&e, 1000);
        ASSERT_TRUE(p.end_writes()) << c.run;
        EXPECT_EQ(testkit::query_value("SELECT DESCRIPCION FROM MCN WHERE CODIGO_PPR = '0800'"),
                  c.description)
            << c.run;
        EXPECT_EQ(testkit::query_value("SELECT DOCTO_REF || ' ' || IDTERCERO || ' ' || CCOSTO || "
                                       "' ' || CAST(BASE AS INTEGER) || ' ' || CAST(VALOR AS "
                                       "INTEGER) FROM MCN WHERE CODIGO_PPR = '0800'"),
                  std::string(c.run) + "0800G1 E002 200 1000 83")
            << c.run;
    }
    EMP.IDEMPLEADOOR = "";
}

// A base group whose total is negative is neither rounded nor spread, and its lines are not
// written; the other groups of the run are.
TEST_F(ProvisionStructure, ANegativeGroupBaseIsLeftUnroundedAndItsLinesUnwritten) {
    testkit::query("DELETE FROM MCN");
    rules("Movimiento", true);
    parameter("%CCO%");
    empty_queues();
    const Entry negative = entry(-1000.4), positive = entry(2000.4);
    post(&negative, -1000.4);
    employee("E002");
    post(&positive, 2000.4);
    // Each employee's two groups, the first employee's put away while the second's came.
    ASSERT_EQ(p.queued_groups, 4u);
    ASSERT_EQ(p.employee_queues.size(), 1u);
    p.PROCESA_QMCNN();
    ASSERT_TRUE(p.end_writes());
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO || ' ' || TIPO || ' ' || CAST(BASE AS "
                                    "INTEGER) || ' ' || CAST(VALOR AS INTEGER) FROM MCN ORDER "
                                    "BY EMPLEADO, TIPO",
                                    "{}", "; "),
              "E002 CR 2000 167; E002 DB 2000 167");
    EXPECT_EQ(run.written, 2);
}

// An employee's lines of a later period join those of his earlier one, though other
// employees' came between them; the lines are written employee by employee in code order.
// When an employee's lines cannot be read back, nothing of the run stays.
TEST_F(ProvisionStructure, AnEmployeesLinesOfTwoPeriodsAreSummedAndWrittenInEmployeeOrder) {
    rules("Movimiento", true);
    parameter("%CCO%");
    for (const bool spoilt : {false, true}) {
        testkit::query("DELETE FROM MCN");
        run = DEMLA::ProvisionRun{};
        p.write_failed = false;
        empty_queues();
        const Entry first = entry(1000), second = entry(500), other = entry(2000);
        employee("E002");
        post(&first, 1000);
        employee("E001");
        post(&other, 2000);
        employee("E002");
        post(&second, 500);
        ASSERT_EQ(p.queued_lines, 4u) << spoilt;
        ASSERT_EQ(p.queued_groups, 4u) << spoilt;
        if (spoilt) {
            // E002's lines, the ones held, put away and spoilt: E001's are written first.
            ASSERT_TRUE(p.put_away_queue());
            p.employee_queues.at("E002").size = 3;
        }
        p.PROCESA_QMCNN();
        EXPECT_EQ(p.end_writes(), !spoilt);
        const std::string written = testkit::query_joined(
            "SELECT EMPLEADO || ' ' || TIPO || ' ' || CAST(BASE AS INTEGER) || ' ' || "
            "CAST(VALOR AS INTEGER) FROM MCN ORDER BY CNSMCN",
            "{}", "; ");
        if (spoilt) {
            EXPECT_EQ(written, "");
            EXPECT_TRUE(p.write_failed);
            EXPECT_GE(run.failures, 1);
        } else {
            // 1,500 at 8.33 %: 124.95, to the peso 125; 2,000: 166.6, 167.
            EXPECT_EQ(written,
                      "E001 CR 2000 167; E001 DB 2000 167; E002 CR 1500 125; "
                      "E002 DB 1500 125");
            EXPECT_EQ(run.written, 4);
        }
    }
}

// A queued line keeps only the cells where it differs from a cleared row, and comes back as
// it was queued: texts, a blank text over a written one, a real to its sign, a date; and so
// does a kept employee.
TEST_F(ProvisionStructure, AKeptLineOrEmployeeComesBackExactlyAsItWasKept) {
    MCN.clear();
    p.cleared_line = MCN.snapshot();
    MCN.COMPROBANTE = "PRV";
    MCN.EMPLEADO = "E001";
    MCN.DESCRIPCION = "Provisión cesantías";
    MCN.BASE = -0.0;
    MCN.VALOR = 1234.56;
    MCN.F_TRANS = rt::make_date(12, 31, 2026);
    MCN.FCH_CREA = rt::DateTime{rt::make_date(12, 30, 2026), rt::Time::from_clock_number(4500)};
    MCN.CNSCCU = -77;
    MCN.CNSEMPZ = 2147483647;
    // A text longer than a short string, with a control character in it.
    MCN.DOCTO_REF = "Nota\x01 larga de la provisión de diciembre";
    const rt::RecordSnapshot queued = MCN.snapshot();
    const DEMLA::PrvCcoSm::LineCells cells = p.line_cells(queued);
    EXPECT_LT(cells.size(), queued.size() / 4) << "the cleared cells are not held";
    // Another line in the buffer first: every field it wrote must go.
    MCN.COMPROBANTE = "OTRO";
    MCN.CCOSTO = "999";
    MCN.VALOR = 1;
    p.restore_line(cells);
    EXPECT_EQ(MCN.snapshot(), queued);
    EXPECT_TRUE(MCN.CCOSTO.blank());
    EXPECT_TRUE(std::signbit(MCN.BASE));
    EXPECT_EQ(MCN.DESCRIPCION.clip(), "Provisión cesantías");
    EXPECT_EQ(MCN.CNSCCU, -77);
    EXPECT_EQ(MCN.CNSEMPZ, 2147483647);
    EXPECT_EQ(MCN.FCH_CREA,
              (rt::DateTime{rt::make_date(12, 30, 2026), rt::Time::from_clock_number(4500)}));
    // Without a cleared row (none queued yet) every cell is held.
    p.cleared_line.clear();
    const DEMLA::PrvCcoSm::LineCells whole = p.line_cells(queued);
    EXPECT_EQ(whole.size(), queued.size());
    MCN.clear();
    p.restore_line(whole);
    EXPECT_EQ(MCN.snapshot(), queued);
    // An employee kept the same way: his row back over another's, the buffer as it was.
    employee("E002");
    const rt::RecordSnapshot e2 = EMP.snapshot();
    const DEMLA::PrvCcoSm::LineCells kept = p.employee_cells();
    EXPECT_EQ(EMP.snapshot(), e2) << "keeping the row leaves the buffer as it was";
    EXPECT_LT(kept.size(), e2.size());
    employee("E001");
    p.restore_employee(kept);
    EXPECT_EQ(EMP.snapshot(), e2);
}

// The post phase reads an employee once for his run of groups or lines: each fetch gives
// that employee's row as stored, whatever the buffer held since, and a missing employee a
// cleared buffer.
TEST_F(ProvisionStructure, ThePostPhaseTakesEachEmployeesRowAsStored) {
    const auto stored = [](const char* code) {
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = code;
        EXPECT_TRUE(EMP.get(EMP.EMPLLAVE)) << code;
        return EMP.snapshot();
    };
    const rt::RecordSnapshot e1 = stored("E001"), e2 = stored("E002");
    p.post_employee.held = false;
    struct Step {
        const char* code;
        const rt::RecordSnapshot* row;  // null: not found
    };
    for (const Step& s : {Step{"E001", &e1}, Step{"E001", &e1}, Step{"E002", &e2},
                          Step{"NOEXISTE", nullptr}, Step{"E002", &e2}, Step{"E001 ", &e1}}) {
        // What a line's split or a lookup may leave in the buffer meanwhile.
        EMP.PROYECTO = "OTRO";
        EMP.NROCONTRATO = "X";
        p.fetch_employee(s.code);
        if (s.row) {
            EXPECT_EQ(EMP.snapshot(), *s.row) << s.code;
        } else {
            EXPECT_TRUE(EMP.EMPLEADO.blank()) << s.code;
            EXPECT_TRUE(EMP.PROYECTO.blank()) << s.code;
        }
        EXPECT_EQ(rt::error_code(), 0) << s.code;
    }
}

}  // namespace
