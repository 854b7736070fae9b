// The provision posting's loads on the demo company: the parameters with their vouchers and
// code range, a parameter without its base grouping, the INI distribution passing over
// other accounts, the base groupings, the occupation groups found by employee code, and the
// employees by the leavers' window and their movement.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/cpc.h"
#include "data/tables/emp.h"
#include "data/tables/ppr.h"
#include "data/weplo.h"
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

class ProvisionLoads : public testkit::DbTest {
  protected:
    DEMLA::ProvisionRun run;

    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        GLO.TIPPRV = "V";
        GLO.QCN.free();
        GLO.QCN.buffer = QcnEntry{};
        GLO.QCN.buffer.TIPO_NOM = "01";
        GLO.QCN.buffer.CLASE_NOM = "01";
        GLO.QCN.buffer.ANO = "2026";
        GLO.QCN.buffer.MES = "12";
        GLO.QCN.buffer.PERIODO = "1";
        GLO.QCN.add();
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
    }
    // A context whose options are read, over the month's bounds.
    void ready(DEMLA::PrvCcoSm& p) {
        p.out = &run;
        p.LEE_PARAMETROS();
        p.PRDINI = "2026121";
        p.PRDFIN = "2026122";
        p.CLASEMIN = "0101";
        p.CLASEMAX = "0101";
        p.CPRFINI = rt::make_date(12, 1, 2026);
        p.CPRFFIN = rt::make_date(12, 30, 2026);
    }
};

// The parameters of the run's kind in code order, their vouchers without repeats and their
// code range; nothing loaded leaves the range at "ZZZZ" and blank.
TEST_F(ProvisionLoads, TheParametersTheirVouchersAndTheirCodeRange) {
    {
        DEMLA::PrvCcoSm p;
        ready(p);
        ASSERT_TRUE(p.CARGARPPR());
        EXPECT_EQ(run.parameters, (std::vector<std::string>{"0800", "0801", "0802", "0803"}));
        EXPECT_EQ(p.QLCBT, std::vector<std::string>{"PRV"});
        EXPECT_EQ(p.PPRINI, "0800");
        EXPECT_EQ(p.PPRFIN, "0803");
    }
    testkit::query("UPDATE PPR SET COMPROBANTE = 'PRF' WHERE TIPO = 'V' AND CODIGO = '0802'");
    {
        run = {};
        DEMLA::PrvCcoSm p;
        ready(p);
        ASSERT_TRUE(p.CARGARPPR());
        EXPECT_EQ(p.QLCBT, (std::vector<std::string>{"PRV", "PRF"}));
    }
    testkit::query("DELETE FROM PPR WHERE TIPO = 'V'");
    {
        run = {};
        DEMLA::PrvCcoSm p;
        ready(p);
        ASSERT_TRUE(p.CARGARPPR());
        EXPECT_TRUE(p.QPPR.empty());
        EXPECT_EQ(p.PPRINI, "ZZZZ");
        EXPECT_EQ(p.PPRFIN, "");
    }
}

// A parameter without its base grouping is passed over with its trace line; by the INI
// filter only the "%PINI%" accounts load, each other one traced.
TEST_F(ProvisionLoads, AParameterWithoutItsGroupingAndTheIniDistribution) {
    testkit::query("UPDATE PPR SET AGRUPA_SU = '' WHERE TIPO = 'V' AND CODIGO = '0801'");
    {
        DEMLA::PrvCcoSm p;
        ready(p);
        ASSERT_TRUE(p.CARGARPPR());
        EXPECT_EQ(run.parameters, (std::vector<std::string>{"0800", "0802", "0803"}));
        // Named as the office knows it: the parameter's code and name, never its table.
        EXPECT_TRUE(trace_has("El parámetro de provisión 0801 ("));
        EXPECT_TRUE(
            trace_has(") no tiene la agrupación de conceptos de su base: revise su "
                      "agrupación de conceptos"));
    }
    testkit::query("UPDATE PPR SET CUENTA = '%PINI%' WHERE TIPO = 'V' AND CODIGO = '0803'");
    {
        run = {};
        DEMLA::PrvCcoSm p;
        ready(p);
        p.DISTINI = 1;
        ASSERT_TRUE(p.CARGARPPR());
        EXPECT_EQ(run.parameters, std::vector<std::string>{"0803"});
        EXPECT_EQ(p.NPPRINI, 1);
        EXPECT_EQ(p.NPPROTRO, 0);
        EXPECT_EQ(trace_count("La Cuenta No esta Definida como %PINI%"), 3);
    }
}

// The base groupings of the parameters, each concept once in concept order; the occupation
// groups upper-cased, so an employee is found by his code whatever its case in OGR.
TEST_F(ProvisionLoads, TheGroupingsAndTheOccupationGroupsByEmployeeCode) {
    {
        DEMLA::PrvCcoSm p;
        ready(p);
        p.CARGA_AGRUPA_SU();
        EXPECT_EQ(run.groupings, (std::vector<std::string>{"PRES", "VACP"}));
        std::size_t pres = 0;
        for (const auto& c : p.QCADL) pres += c.AGRUPACION == "PRES" ? 1 : 0;
        // The demo's ten and the catalogue's six hours of overtime, night work and Sundays
        // in the benefits' base; its night surcharge in the vacations' base too.
        EXPECT_EQ(pres, 16u);
        EXPECT_EQ(p.QCADL.size(), 24u);
        EXPECT_TRUE(
            std::is_sorted(p.QCADL.begin(), p.QCADL.end(),
                           [](const auto& a, const auto& b) { return a.CONCEPTO < b.CONCEPTO; }));
    }
    GLO.TIPPRV = "P";
    testkit::query("UPDATE OGR SET OFICIO = LOWER(OFICIO), DATO = LOWER(DATO)");
    {
        run = {};
        DEMLA::PrvCcoSm p;
        ready(p);
        p.CARGA_AGRUPA_TRA();
        ASSERT_EQ(p.QOGR.size(), 1u);
        EXPECT_EQ(p.QOGR[0].OFICIO, "E004");
        EXPECT_EQ(p.QOGR[0].DATO, "S");
        rt::OpenedHere emp(EMP);
        for (const char* code : {"E004", "E001"}) {
            EMP.clear();
            EMP.EMPLEADO = code;
            ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
            PPR.clear();
            PPR.AGRUPA_TRA = "AP10";
            PPR.DATO = "S";
            EXPECT_EQ(p.in_group(), std::string(code) == "E004") << code;
        }
    }
}

// The leavers' window (60 days before the accounting month, "0" taken as 60) and, for an
// employee no longer active, his movement in the periods: payroll rows, an approved
// settlement (dated the 31st, taken as the 30th) or, under the weekly control, none needed.
TEST_F(ProvisionLoads, TheEmployeesByTheLeaversWindowAndTheirMovement) {
    struct Case {
        int days_before;
        const char* limit;
        bool movement, settlement_31st;
        const char* weekly;
        bool loaded;
    };
    const std::vector<Case> cases = {
        {61, "60", true, false, "N", false},  {60, "60", true, false, "N", true},
        {60, "0", true, false, "N", true},    {61, "0", true, false, "N", false},
        {60, "60", false, false, "N", false}, {60, "60", false, true, "N", true},
        {60, "60", false, false, "S", true},
    };
    const rt::Date first = rt::make_date(12, 1, 2026);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.days_before) + " " + c.limit + " " +
                     std::to_string(c.movement) + std::to_string(c.settlement_31st) + c.weekly);
        testkit::query("DELETE FROM LQE WHERE EMPLEADO = 'E010'");
        testkit::query("UPDATE EMP SET ESTADO = 'R', F_RETIRO = '" +
                       rt::format_date(first - c.days_before, "@D12") +
                       "' WHERE EMPLEADO = 'E010'");
        testkit::query("DELETE FROM MLQ WHERE EMPLEADO = 'E010'");
        if (c.movement) {
            testkit::query(
                "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, "
                "VALOR) VALUES ('01', '01', '2026', '12', '1', 'E010', '0001', 1000)");
        }
        if (c.settlement_31st) {
            testkit::query(
                "INSERT INTO LQE (EMPLEADO, ESTADO, F_RETIRO, F_LIQ) VALUES ('E010', '2', "
                "'20261231', '20261231')");
        }
        run = {};
        DEMLA::PrvCcoSm p;
        ready(p);
        p.opts["DEMLA:limiteRetiro"] = c.limit;
        p.opts["Tosk:PRVCtrolSem"] = c.weekly;
        CPC.clear();
        CPC.FECHAINI = first;
        p.CARGA_QEMP();
        const bool loaded =
            std::find(run.employees.begin(), run.employees.end(), "E010") != run.employees.end();
        EXPECT_EQ(loaded, c.loaded);
        // An active employee is always loaded.
        EXPECT_NE(std::find(run.employees.begin(), run.employees.end(), "E001"),
                  run.employees.end());
    }
}

}  // namespace
