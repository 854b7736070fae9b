// The base-type policy of the settlement called straight on Hugo Mejía's (E008) demo
// header: a concept of its own (0990) over the settlement's lines of a grouping ("GL": the
// pending salary 0001).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "settlement/tests/policy_call.h"
#include "settlement/tests/settlement_kit.h"

namespace settlement_kit {

using Settings = std::vector<std::pair<std::string, std::string>>;

class BaseTypeTest : public PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        ASSERT_TRUE(demo::put_concept({"0990", "Prueba de tipo de base", "1", "", "LDF90"}));
        ASSERT_TRUE(demo::put_concept({"0991", "Otro concepto", "1", "", ""}));
        ASSERT_TRUE(demo::put_grouping({"GL", "0001", "Salario de la liquidación"}));
        GLO.QCAD.free();
        load_buffers();
    }
    // The case's settings over none, the pending salary's line of 1,000,000 and 77 hours,
    // and the buffers for 0990.
    void prepare(const Settings& settings, rt::Date retired = rt::make_date(12, 11, 2026)) {
        remove_settings("0990");
        for (const auto& [name, value] : settings) put_variable("0990", name, value);
        remove_lines();
        retired_ = retired;
        add_line("0001", 1000000, 77, "");
        dates(rt::make_date(11, 30, 2026), retired);
        position("0990");
        // The period of the retirement date, as the run leaves it.
        O_PERIODOS(LQE.F_RETIRO, 0, 2);
        GLO.VALOR_A = 0;
    }
    void add_line(const char* concept_code, double value, double hours, const char* manual) {
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = retired_;
        l.concept_code = concept_code;
        l.value = value;
        l.hours = hours;
        l.manual = manual;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
    }
    // The header's lines but the pending salary's: "concept value hours" each, or "none".
    std::string computed() const {
        const std::string v = testkit::query_joined(
            "SELECT CONCEPTO, VALOR, HORAS FROM LQD WHERE CNS_LQE = " + std::to_string(header) +
                " AND CONCEPTO <> '0001' ORDER BY CNS",
            "{} {} {}");
        return v.empty() ? "none" : v;
    }

    rt::Date retired_ = rt::make_date(12, 11, 2026);  // the date of the lines added
};

}  // namespace settlement_kit
