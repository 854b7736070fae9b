// The bonus by union relation and by system days, on the demo company's Ana Gómez (E001) at
// 10,000 an hour (70,000 a day): the other union relation, the days of service in calendar
// and 30-day months, the minimum days and a fixed-term contract, the salary kinds, the
// half month, and the re-settlement above and below what was paid.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/table.h"

namespace {

using Settings = std::map<std::string, std::string>;

const char* const kUnionBonusTestNames[] = {
    "N_Con_Per",    "Debug",     "RestVac",      "N_Var_Sys",    "Agrup_Cpt_AC", "Campo_2",
    "F_1",          "F_2",       "N_Var_Per",    "Pm1Ps1",       "Pm1Ps2",       "Pm1Ps3",
    "Vlr_1",        "Vlr_2",     "Rel_Sindical", "Dias_Chg_Sal", "Dias_Minimos", "Dias_Pag",
    "F_Referencia", "F_Top_Acm", "F_Top_Pag",    "Tipo_Sal"};

std::string day_union_bonus_test(long d, long m, long y) {
    return std::to_string(rt::make_date(m, d, y).day_number());
}
rt::Date date(long d, long m, long y) {
    return rt::make_date(m, d, y);
}

class UnionBonusTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        for (const auto& [code, kind] : {std::pair{"9970", "1"}, std::pair{"9972", "2"}}) {
            demo::ConceptRow c;
            c.code = code;
            c.kind = kind;
            c.description = std::string("Prima ") + code;
            c.pay_policy = std::string(code) == "9970" ? "LQ004" : "";
            ASSERT_TRUE(demo::put_concept(c));
        }
        run_kit::put_grouping_entry("PRM", "9971");
        exec(
            "INSERT INTO CTB (TP_CONTR, DESCRIPCION, FIJO) VALUES ('FIJO', 'Término fijo', "
            "'S')");
    }
    // 15 days for the union relation "A" over the first semester, by the basic salary.
    static Settings by_union(const Settings& more = {}) {
        Settings s = {{"N_Var_Sys", "1"},
                      {"Pm1Ps2", "S"},
                      {"Rel_Sindical", "A"},
                      {"Dias_Pag", "15"},
                      {"Tipo_Sal", "B"},
                      {"F_Referencia", day_union_bonus_test(1, 1, 2026)},
                      {"F_Top_Acm", day_union_bonus_test(30, 6, 2026)},
                      {"F_Top_Pag", day_union_bonus_test(30, 6, 2026)},
                      {"F_1", day_union_bonus_test(1, 1, 2026)},
                      {"F_2", day_union_bonus_test(30, 6, 2026)}};
        for (const auto& [k, v] : more) s[k] = v;
        return s;
    }
    // An accumulation of E001 in the first fortnight of a month, dated on its 15th.
    void accumulate(const char* concept_code, const char* month, double value) {
        run_kit::put_accumulation("E001", concept_code, month, "1", value);
        exec("UPDATE ACU SET F_P = '2026" + std::string(month) +
             "15' WHERE EMPLEADO = 'E001' AND CONCEPTO = '" + concept_code + "'");
    }
    // The lines posted: concept code and value (the movement's kind in `kind`).
    std::map<std::string, double> pay(const Settings& s) {
        for (const char* name : kUnionBonusTestNames) {
            auto it = s.find(name);
            run_kit::put_variable("9970", name, it == s.end() ? "" : it->second);
        }
        period("1");
        O_PRDACT();
        prepare("E001", "9970");
        TBC.REDONDEO = "T";
        GLO.W_SALH_ACT = 10'000;
        GLO.W_T_DEV = 10'000'000;  // earnings enough for a deduction
        EMP.REL_SINDICAL = union_;
        EMP.TP_CONTR = contract_;
        EMP.F_ULT_SALAR = raise_;
        if (hired_) EMP.F_ANTIGUEDAD = hired_;
        if (integral_) EMP.REL_LABORAL = VSY.REL_SALIN.str();
        VSY.VAR_SYS_01 = system_days_;
        GLO.DIAS_P_SERV = service_days_;
        GLO.TIPO_P_SERV = service_kind_;
        LQ004();
        std::map<std::string, double> out;
        for (const QmlqEntry& e : GLO.QMLQ.entries()) out[e.CONCEPTO.clip()] += e.VALOR;
        return out;
    }
    std::string kind_of(const char* concept_code) {
        return value_of(
            "SELECT TIPO_C FROM MLQ WHERE EMPLEADO = 'E001' AND ANO = '2026' AND MES "
            "= '12' AND PERIODO = '1' AND CONCEPTO = '" +
            std::string(concept_code) + "'");
    }
    std::string union_ = "A";
    std::string contract_ = "INDEF";
    rt::Date raise_ = date(1, 1, 2025);
    rt::Date hired_{};
    bool integral_ = false;
    double system_days_ = 360;
    double service_days_ = 0;
    std::string service_kind_;
};

using Lines = std::map<std::string, double>;

TEST_F(UnionBonusTest, TheBonusByUnionRelationOverTheDaysOfService) {
    EXPECT_EQ(find_policy("LQ004"), &LQ004);
    // 181 calendar days, 180 in 30-day months, of 360.
    EXPECT_NEAR(pay(by_union())["9970"], 70'000 * 15 * 181 / 360.0, 0.005);
    EXPECT_EQ(pay(by_union({{"Pm1Ps3", "C"}})), (Lines{{"9970", 525'000}}));
    // "M" with no average: the basic daily salary.
    EXPECT_EQ(pay(by_union({{"Pm1Ps3", "C"}, {"Tipo_Sal", "M"}, {"Agrup_Cpt_AC", "PRM"}})),
              (Lines{{"9970", 525'000}}));
    // The average of the grouping over the semester's 180 days: 18,000,000 is 100,000 a day.
    accumulate("9971", "03", 18'000'000);
    EXPECT_EQ(pay(by_union({{"Pm1Ps3", "C"}, {"Tipo_Sal", "P"}, {"Agrup_Cpt_AC", "PRM"}})),
              (Lines{{"9970", 750'000}}));
    // 20 days of service against 30 minimum: only a fixed-term contract is paid.
    const Settings short_service =
        by_union({{"F_Referencia", day_union_bonus_test(11, 6, 2026)}, {"Dias_Minimos", "30"}});
    EXPECT_EQ(pay(short_service), Lines{});
    contract_ = "FIJO";
    EXPECT_NEAR(pay(short_service)["9970"], 70'000 * 15 * 20 / 360.0, 0.005);
    // Another union relation: a run message and no bonus; an integral salary: nothing.
    union_ = "B";
    EXPECT_EQ(pay(by_union()), Lines{});
    EXPECT_EQ(value_of("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E001' AND MENSAJE LIKE 'Sin "
                       "Relacion Sindical%'"),
              "1");
    union_ = "A";
    integral_ = true;
    EXPECT_EQ(pay(by_union()), Lines{});
}

TEST_F(UnionBonusTest, TheBonusBySystemDays) {
    service_days_ = 15;
    service_kind_ = "B";
    const Settings system = {{"N_Var_Sys", "1"},
                             {"Agrup_Cpt_AC", "PRM"},
                             {"F_1", day_union_bonus_test(1, 1, 2026)},
                             {"F_2", day_union_bonus_test(30, 6, 2026)},
                             {"Vlr_2", "90"}};
    // No change within 90 days of "F_2": 15 days of the basic daily salary.
    EXPECT_EQ(pay(system), (Lines{{"9970", 1'050'000}}));
    // A change 60 days before: the average, 18,000,000 over 360 days, times 15.
    accumulate("9971", "03", 18'000'000);
    raise_ = date(1, 5, 2026);
    EXPECT_EQ(pay(system), (Lines{{"9970", 750'000}}));
    // Half a month of salary, prorated by 180 days of service of 360.
    raise_ = date(1, 1, 2025);
    hired_ = date(1, 1, 2026);
    Settings half = system;
    half["Pm1Ps1"] = "T";
    EXPECT_EQ(pay(half), (Lines{{"9970", 525'000}}));
    // Without the system variable of days: a trace line, nothing computed.
    system_days_ = 0;
    EXPECT_EQ(pay(system), Lines{});
    EXPECT_TRUE(trace_has("Revise variable del sistema"));
}

TEST_F(UnionBonusTest, TheReSettlementAgainstWhatWasPaid) {
    const Settings again = by_union({{"Pm1Ps3", "C"}, {"Pm1Ps1", "R"}, {"Campo_2", "9972"}});
    // Nothing accumulated: nothing paid, though 525,000 was computed.
    EXPECT_EQ(pay(again), Lines{});
    // 505,000 paid: 20,000 more.
    accumulate("9970", "03", 505'000);
    EXPECT_EQ(pay(again), (Lines{{"9970", 20'000}}));
    // 545,000 paid: the 20,000 paid over are deducted under "Campo_2", never paid.
    accumulate("9970", "03", 545'000);
    EXPECT_EQ(pay(again), (Lines{{"9972", 20'000}}));
    EXPECT_EQ(kind_of("9972"), "2");
    EXPECT_EQ(TBC.CONCEPTO.clip(), "9970");
    Settings blank = again;
    blank["Campo_2"] = "";
    EXPECT_EQ(pay(blank), Lines{});
}

}  // namespace
