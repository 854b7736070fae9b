// The provision posting's arithmetic: the rounding of a base group and its contribution, the
// spread back over the group's lines, the per-period cap of a "%CPT%" base, the integral
// salary's factor by kind of run, and the distribution key read from the movement line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/ppr.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "legal/provisions/context.h"
#include "legal/provisions/prvcco.h"
#include "runtime/trace.h"

namespace {

struct Fixture {
    DEMLA::PrvCcoSm p;
    DEMLA::ProvisionRun run;
    Fixture() { p.out = &run; }
};

TEST(ProvisionRounding, BaseAndContributionByTheirTypesAndTheOffset) {
    struct Case {
        const char* type;
        double offset, base, rounded;
    };
    const Case bases[] = {
        {"U", 0, 1234.5, 1235},  {"U", 0.0001, 1234.5, 1234}, {"N", 0, 1234.5, 1235},
        {"M", 0, 1499.99, 1000}, {"D", 0, 1499.99, 1499.99},  {"D", 0, 1000.004, 1000},
    };
    // No legal minimum in the year's values: the base rounds by its own rule alone, whatever
    // an earlier test left in the buffer.
    VSY.clear();
    for (const Case& c : bases) {
        Fixture f;
        f.p.opts["Tosk:PRVMCNRoundB"] = c.type;
        f.p.REDONDEO = c.offset;
        f.p.BASEROUND = c.base;
        f.p.REDONDEAR_BASE();
        EXPECT_DOUBLE_EQ(f.p.BASEROUND, c.rounded) << c.type << " " << c.base;
    }
    const Case values[] = {
        {"C", 0, 83349, 83300},        {"C", 0, 83350, 83400}, {"U", 0, 83300.5, 83301},
        {"D", 0, 83300.456, 83300.46}, {"N", 0.0001, 0.5, 0},
    };
    for (const Case& c : values) {
        Fixture f;
        f.p.opts["Tosk:PRVMCNRound"] = c.type;
        f.p.REDONDEO = c.offset;
        f.p.BASEROUND = c.base;
        f.p.porcetaje = 100;
        f.p.REDONDEAR_APORTE();
        EXPECT_DOUBLE_EQ(f.p.Vlr_Cta, c.rounded) << c.type << " " << c.base;
    }
}

// The direct line: its base by "Tosk:PRVMCNRoundB" less the offset, its value the base at the
// percentage to the peso (whatever the work value held), then by "Tosk:PRVMCNRound".
TEST(ProvisionRounding, TheDirectLinesBaseAndValue) {
    struct Case {
        const char* base_type;
        const char* value_type;
        double offset, base, percent, rounded_base, value;
    };
    const Case cases[] = {
        {"U", "N", 0, 1234.5, 0, 1235, 0},
        {"U", "N", 0.0001, 1234.5, 0, 1234, 0},
        {"M", "N", 0, 1499.99, 0, 1000, 0},
        {"D", "N", 0, 1499.99, 0, 1499.99, 0},
        {"N", "N", 0, 1000000, 8.33, 1000000, 83300},
        {"N", "C", 0, 1000000, 8.3349, 1000000, 83300},
        {"N", "C", 0, 1000000, 8.335, 1000000, 83400},
        {"N", "D", 0, 1000000, 8.33, 1000000, 83300},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.p.opts["Tosk:PRVMCNRoundB"] = c.base_type;
        f.p.opts["Tosk:PRVMCNRound"] = c.value_type;
        f.p.REDONDEO = c.offset;
        f.p.vlrbase = c.base;
        f.p.Vlr_Cta = 999999;
        PPR.clear();
        PPR.PORC_SU = c.percent;
        double base = 0, value = 0;
        f.p.direct_amounts(base, value);
        EXPECT_DOUBLE_EQ(base, c.rounded_base) << c.base_type << " " << c.base;
        EXPECT_DOUBLE_EQ(value, c.value) << c.value_type << " " << c.percent;
    }
}

// Three lines of one group: the rounded base and contribution spread over them, the last
// taking what is left; a line of another side is not touched.
TEST(ProvisionRounding, TheGroupsBaseIsSpreadOverItsLinesTheLastTakingTheRest) {
    Fixture f;
    auto line = [](const char* side, double base) {
        DEMLA::PrvCcoSm::QueuedLine q({"E001", "", "", "0830", "", "PRF", "", side});
        q.PORCENTAJE = 4;
        q.BASE = base;
        return q;
    };
    f.p.QMCNN = {line("DB", 100.4), line("DB", 200.4), line("CR", 601.2), line("DB", 300.4)};
    DEMLA::PrvCcoSm::BaseGroup g("E001", "PRF", "DB", "0830", "");
    g.BASE_TOT = 601.2;
    g.NRO_REG = 3;
    g.PORCENTAJE = 4;
    f.p.BASEROUND = f.p.BASEORG = g.BASE_TOT;
    f.p.REDONDEAR_BASE();
    f.p.BASE_TOT = g.BASE_TOT = f.p.BASEROUND;
    f.p.porcetaje = g.PORCENTAJE;
    f.p.REDONDEAR_APORTE();
    f.p.VALOR_TT = f.p.Vlr_Cta;
    f.p.BUSCAR_QMCNN(g);
    EXPECT_DOUBLE_EQ(g.BASE_TOT, 601);
    const double bases[] = {100, 200, 601.2, 301}, values[] = {4, 8, 0, 12};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(f.p.QMCNN[i].BASE, bases[i]) << i;
        EXPECT_DOUBLE_EQ(f.p.QMCNN[i].VALOR, values[i]) << i;
    }
}

// The month completed under the monthly control: the days the payroll type worked short of
// 30 at the employee's daily basic salary (a month of 31 takes one off); no days, no salary
// or another control leave the base as it is.
TEST(ProvisionMonth, TheBaseCompletedToThirtyDays) {
    struct Case {
        const char* control;
        long days;
        double daily, base;
    };
    const Case cases[] = {
        {"M", 28, 50000, 1100000}, {"M", 31, 50000, 950000}, {"M", 30, 50000, 1000000},
        {"M", 0, 50000, 1000000},  {"M", 28, 0, 1000000},    {"N", 28, 50000, 1000000},
    };
    for (const Case& c : cases) {
        Fixture f;
        EMP.clear();
        EMP.EMPLEADO = "E001";
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        f.p.ControlSem = c.control;
        f.p.QNOM = {{"01", "01", {}, {}, c.days}};
        f.p.QEMPB = {{"E001", c.daily}};
        DEMLA::PrvCcoSm::BaseGroup g;
        g.BASE_TOT = 1000000;
        f.p.DISTRIBUIR_MES(g);
        EXPECT_DOUBLE_EQ(g.BASE_TOT, c.base) << c.control << " " << c.days << " " << c.daily;
    }
}

// The line's document: the kind of run between dashes, or joined under
// "Demla:TipDocumPrv" "A".
TEST(ProvisionDocument, ThePayrollOfTheLineWithOrWithoutTheKind) {
    Fixture f;
    PPR.clear();
    PPR.TIPO = "V";
    EXPECT_EQ(f.p.document("01", "01"), "PPR-V-0101");
    f.p.opts["Demla:TipDocumPrv"] = "a";
    EXPECT_EQ(f.p.document("01 ", "01"), "PPR0101");
}

TEST(ProvisionCap, APerPeriodCapOfTheMonthlyMaximum) {
    struct Case {
        const char* on;
        const char* account;
        double maximum, hours_a_month, base, capped;
    };
    const Case cases[] = {
        {"S", "%CPT%", 2600000, 240, 1400000, 1300000},
        {"S", "%CPT%", 2600000, 240, 1200000, 1200000},
        {"S", "%CPT%", 0, 240, 1400000, 1400000},
        {"N", "%CPT%", 2600000, 240, 1400000, 1400000},
        {"S", "%CCO%", 2600000, 240, 1400000, 1400000},
        // A payroll type without hours a month gives no cap, never a division by 0.
        {"S", "%CPT%", 2600000, 0, 1400000, 1400000},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.p.opts["Demla:TopePrdPrv"] = c.on;
        PPR.clear();
        PPR.CUENTA = c.account;
        PPR.BSE_MXM = c.maximum;
        TNM.clear();
        TNM.HORS_POR_MES = c.hours_a_month;
        TNM.HRS_DIA = 8;
        TNM.DIAS_P = 15;
        f.p.Fact = 1;
        f.p.Valor_T = c.base;
        f.p.TOPE_PRDPRV();
        EXPECT_DOUBLE_EQ(f.p.Valor_T, c.capped) << c.on << " " << c.account << " " << c.maximum;
    }
}

TEST(ProvisionFactor, TheIntegralSalarysFactorByKindOfRun) {
    struct Case {
        const char* on;
        const char* runs;
        const char* kind;
        bool applies;
    };
    const Case cases[] = {
        {"S", "P", "V", true},  {"S", "P", "P", false}, {"S", "V", "V", false},
        {"S", "V", "P", true},  {"S", "", "P", true},   {"S", "A", "V", true},
        {"S", "X", "V", false}, {"N", "A", "V", false},
    };
    VSY.clear();
    VSY.REL_SALIN = "INT";
    EMP.clear();
    EMP.REL_LABORAL = "INT";
    EMP.FACT_PREST = 30;
    PPR.clear();
    PPR.CODIGO = "0830";
    for (const Case& c : cases) {
        Fixture f;
        f.p.opts["Demla:PrvFact_Pres"] = c.on;
        f.p.opts["Demla:AplicFact"] = c.runs;
        GLO.TIPPRV = c.kind;
        double value = 1000, base = 10000;
        if (f.p.factor_applies()) f.p.aplicafact(value, base);
        EXPECT_DOUBLE_EQ(value, c.applies ? 700 : 1000) << c.on << c.runs << c.kind;
        EXPECT_DOUBLE_EQ(base, c.applies ? 7000 : 10000) << c.on << c.runs << c.kind;
    }
    // An employee not on the integral salary keeps his amounts.
    EMP.REL_LABORAL = "ORD";
    Fixture f;
    double value = 1000, base = 10000;
    f.p.aplicafact(value, base);
    EXPECT_DOUBLE_EQ(value, 1000);
    EXPECT_DOUBLE_EQ(base, 10000);
}

// The distribution key reads MLQ fields joined by "&" (any case, any blanks), clipped; any
// other expression gives an empty key and one trace line.
TEST(ProvisionDistribution, TheKeyReadsOnlyMovementFieldsJoined) {
    MLQ.clear();
    MLQ.AREA = "A1";
    MLQ.CCOSTO = "100";
    MLQ.DPTO = "D2";
    struct Case {
        const char* expression;
        const char* key;
    };
    const Case cases[] = {
        {"MLQ:AREA & MLQ:CCOSTO & MLQ:DPTO", "A1100D2"},
        {"mlq:area&Mlq:CCosto", "A1100"},
        {"MLQ:SUBGRUPO & MLQ:CCOSTO", "100"},
        {"MLQ:AREA + MLQ:CCOSTO", ""},
        {"EMP:AREA", ""},
        {"MLQ:NOEXISTE", ""},
        {"MLQ:AREA &", ""},
        {"CLIP(MLQ:AREA)", ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.p.INIDISTRIBUIR = c.expression;
        EXPECT_EQ(f.p.distribution_key(), c.key) << c.expression;
    }
}

}  // namespace
