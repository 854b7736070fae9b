// The base-type policy's fixture: the demo company's Bernardo Ruiz (E002) in the first
// fortnight of December 2026 with a concept of the policy under test, and the readers of
// what it recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "demo/average.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/structure.h"
#include "payroll/policies.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace base_type_kit {

using rt::make_date;

constexpr const char* kConcept = "7090";  // the concept under test
constexpr const char* kOther = "7091";    // where a value is redirected or distributed
constexpr const char* kThird = "7092";
// Bernardo Ruiz's first fortnight of December as the fixture writes it: half his 3,200,000
// of basic salary for 15 days of 7 hours (the 42-hour week), and four hours of daytime
// overtime at 125 % of the hour of a 210-hour month: 3,200,000 / 210 x 1.25 x 4.
constexpr double kBasic = 1600000;
constexpr double kOvertime = 76190.48;
constexpr double kBase = kBasic + kOvertime;
// Ana Gómez's (E001): half her 1,750,905 for the same 105 hours.
constexpr double kBasicE001 = 875452.50;

class BaseTypeTest : public run_kit::RunTest {
  protected:
    void SetUp() override {
        run_kit::RunTest::SetUp();
        for (const char* code : {kConcept, kOther, kThird, "7093", "7094"}) {
            ASSERT_TRUE(demo::put_concept({code, std::string("Prueba ") + code, "1", "LQ090"}))
                << rt::driver_message();
        }
        // The base grouping: the basic salary and the daytime overtime.
        grouping("B090", "0001");
        grouping("B090", "0030");
        variable("Agrup_Cpt_AC", "B090");
        variable("TpBase", "L");
        variable("Operacion", "%");
        variable("Porcentaje", "500");  // 5 %
        fortnight_lines();
        reset();
    }
    void TearDown() override {
        GLO.QMLQ.free();
        GLO.TAB_N.free();
        run_kit::RunTest::TearDown();
    }

    static void grouping(const char* code, const char* concept_code, double percent = 100) {
        run_kit::put_grouping_entry(code, concept_code, percent);
    }
    static void variable(const std::string& name, const std::string& value) {
        run_kit::put_variable(kConcept, name, value);
    }

    // The lines the cases' bases read, to the cent (a run rounds them to the peso): the basic
    // salary of E001 and E002 in the first fortnight of December and his overtime.
    static void fortnight_lines() {
        struct Line {
            const char* employee;
            const char* concept_code;
            double quantity, hours, value;
        };
        const Line rows[] = {{"E001", "0001", 15, 105, kBasicE001},
                             {"E002", "0001", 15, 105, kBasic},
                             {"E002", "0030", 4, 4, kOvertime}};
        for (const Line& l : rows) {
            demo::MovementRow m;
            m.employee = l.employee;
            m.concept_code = l.concept_code;
            m.quantity = l.quantity;
            m.hours = l.hours;
            m.value = l.value;
            m.settlement_date = make_date(12, 15, 2026);
            m.hours_per_day = 7;
            ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
        }
    }

    // The employee in the first fortnight of December 2026 (or the second fortnight of
    // October), with the concept entry as the concept loop leaves it; the lines of the
    // concepts under test that an earlier case recorded are gone.
    void reset(const char* employee = "E002", bool october = false) {
        exec("DELETE FROM MLQ WHERE CONCEPTO LIKE '709%' OR CONCEPTO LIKE '78%'");
        exec("DELETE FROM ACU WHERE CONCEPTO LIKE '78%'");
        if (december_closed_) {
            exec("UPDATE CPR SET ESTADO = '" + december_state_ + "' WHERE " + kDecemberFirst);
            december_closed_ = false;
        }
        GLO.QCPR.free();
        exec("DELETE FROM VAC WHERE EMPLEADO = 'E002' AND ANO = 2026 AND CNS >= 50");
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        EMP.clear();
        EMP.EMPLEADO = employee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2026";
        GLO.MES = october ? "10" : "12";
        GLO.PRD = october ? "2" : "1";
        GLO.F_I = october ? make_date(10, 1, 2026) : make_date(12, 1, 2026);
        GLO.F_F = october ? make_date(10, 31, 2026) : make_date(12, 31, 2026);
        GLO.F_INICIAL = october ? make_date(10, 16, 2026) : make_date(12, 1, 2026);
        GLO.F_FINAL = october ? make_date(10, 31, 2026) : make_date(12, 15, 2026);
        GLO.W_VAC = 0;
        GLO.F_SAL_R = rt::no_date;
        GLO.F_REG_R = rt::no_date;
        GLO.W_T_DEV = 10'000'000;
        GLO.W_VLR_P = 0;
        GLO.W_HRS_P = 0;
        GLO.VALOR_A = 0;
        GLO.TBW = "";
        GLO.W_CCOSTO = EMP.CCOSTO.str();
        GLO.W_SALH_ACT = 3200000.0 / 2 / 105;
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "1";
        TBC.CONCEPTO = kConcept;
        TBC.POL_PERIOD = "LQ090";
        TBC.REDONDEO = "T";  // to the cent
        RUVAK::MOD.SINN_CON_PER = 1;
        {
            rt::OpenedHere tnm(TNM), nom(NOM);
            TNM.clear();
            TNM.TIPO_NOM = "01";
            ASSERT_TRUE(TNM.get(TNM.TNMLLAVE));
            NOM.clear();
            NOM.TIPO_NOM = "01";
            NOM.CLASE_NOM = "01";
            ASSERT_TRUE(NOM.get(NOM.NOMLLAVE));
        }
        load_year_values();
    }
    // A reported novelty of the period, as the run loads it for the employee.
    static void novelty(const char* concept_code, double hours, double value,
                        const char* cost_centre) {
        GLO.TAB_N.buffer = TabNEntry{};
        GLO.TAB_N.buffer.CONCEPTO = concept_code;
        GLO.TAB_N.buffer.HORAS = hours;
        GLO.TAB_N.buffer.VALOR = value;
        GLO.TAB_N.buffer.CCOSTO = cost_centre;
        GLO.TAB_N.add_sorted(tabn_concept_less);
        GLO.N_NVN = static_cast<std::int32_t>(GLO.TAB_N.records());
    }
    // The lines recorded under a concept: "value@hours@cost centre" each, in row order.
    std::string lines(const char* concept_code) {
        return testkit::query_joined("SELECT VALOR, HORAS, CCOSTO FROM MLQ WHERE CONCEPTO = '" +
                                         std::string(concept_code) + "' ORDER BY CNSMLQ",
                                     "{}@{}@{}");
    }
    // The value recorded under a concept, or -1 when nothing was.
    double recorded(const char* concept_code) {
        const std::string v = value_of("SELECT SUM(VALOR) FROM MLQ WHERE CONCEPTO = '" +
                                       std::string(concept_code) + "'");
        return v.empty() ? -1 : rt::to_number(v);
    }
    static double cents(double v) { return rt::round_to(v, 0.01); }

    // The first fortnight of December closed, so that the month's accumulations count it.
    void close_first_fortnight() {
        if (!december_closed_)
            december_state_ =
                value_of("SELECT ESTADO FROM CPR WHERE " + std::string(kDecemberFirst));
        exec("UPDATE CPR SET ESTADO = '1' WHERE " + std::string(kDecemberFirst));
        december_closed_ = true;
        GLO.QCPR.free();
    }
    static constexpr const char* kDecemberFirst =
        "TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '2026' AND MES = '12' AND PERIODO = '1'";
    bool december_closed_ = false;
    std::string december_state_;

    // The second fortnight of December, the month's last period.
    static void second_fortnight() {
        GLO.PRD = "2";
        GLO.F_INICIAL = make_date(12, 16, 2026);
        GLO.F_FINAL = make_date(12, 31, 2026);
    }
    // A line of the employee's movement in a period of 2026 (the current one by default).
    static void line(const char* concept_code, double value, double hours = 0,
                     const char* month = "12", const char* period = nullptr,
                     const char* kind = "1") {
        demo::MovementRow m;
        m.employee = EMP.EMPLEADO.clip();
        m.concept_code = concept_code;
        m.value = value;
        m.hours = hours;
        m.concept_kind = kind;
        m.month = month;
        m.period = period != nullptr ? period : GLO.PRD.clip();
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    }
    // What the employee accumulated under a concept in the first fortnight of December (or
    // another period of 2026).
    static void accumulation(const char* concept_code, double value, double hours = 0,
                             long month = 12, long period = 1) {
        demo::AccumulationRow a;
        a.employee = EMP.EMPLEADO.clip();
        a.concept_code = concept_code;
        a.year = "2026";
        a.month = rt::format_number(static_cast<double>(month), "@N02");
        a.period = rt::num_text(static_cast<double>(period));
        a.value = value;
        a.hours = hours;
        a.start_date = make_date(month, period == 1 ? 1 : 16, 2026);
        a.end_date = period == 1 ? make_date(month, 15, 2026) : make_date(month + 1, 0, 2026);
        ASSERT_TRUE(demo::put_dated_accumulation(a, a.end_date)) << rt::driver_message();
    }
    // A novelty of a concept (the grouping a base type reads as reported) in the
    // employee's period: its quantity, also as hours, and value.
    static void reported(double quantity, double value, const char* concept_code = "7094") {
        demo::NoveltyRow n;
        n.employee = "E002";
        n.concept_code = concept_code;
        n.quantity = quantity;
        n.hours = quantity;
        n.value = value;
        n.period = GLO.PRD.clip();
        n.date = GLO.F_INICIAL;
        n.paid_on = GLO.F_INICIAL;
        n.cost_centre = "100";
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    }
    // The concept's result as a plain sum: no operation, no percentage.
    static void plain_result() {
        variable("Operacion", "");
        variable("Porcentaje", "");
    }
};

}  // namespace base_type_kit
