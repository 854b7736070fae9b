// The employee's novelties of a payroll period read once for his computation: each concept's
// found as the server compares codes, an agreement's own only when one is asked, and a
// novelty the run adds seen by the next question once the kept ones are dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/employee_reads.h"
#include "data/tables/nvn.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace period_novelties_test {

class PeriodNovelties : public testkit::DbTest {
  protected:
    // A novelty of December's second fortnight; its number as the database gave it.
    std::int32_t put(const char* employee, const char* concept_code, const char* agreement = "",
                     std::int32_t contract = 0) {
        NVN.clear();
        NVN.TIPO_NOM = "01";
        NVN.CLASE_NOM = "01";
        NVN.ANO = "2026";
        NVN.MES = "12";
        NVN.PERIODO = "2";
        NVN.EMPLEADO = employee;
        NVN.CONCEPTO = concept_code;
        NVN.CONVENIO = agreement;
        NVN.CNSEMPZ = contract;
        NVN.VALOR = 1000;
        EXPECT_TRUE(NVN.add()) << rt::driver_message();
        return NVN.CNSNVN;
    }
    static std::vector<std::int32_t> ask(const char* employee, const char* concept_code,
                                         const char* agreement = "", std::int32_t contract = 0) {
        const employee_reads::NoveltyPeriod of{"01", "01", "2026", "12", "2", employee};
        std::vector<std::int32_t> ids;
        EXPECT_TRUE(employee_reads::period_novelties(of, concept_code, agreement, contract, ids))
            << rt::driver_message();
        return ids;
    }
};

TEST_F(PeriodNovelties, EachConceptFindsItsOwnAndAnAgreementItsContracts) {
    const std::int32_t a = put("E1", "B001");
    const std::int32_t b = put("E1", "b001");
    const std::int32_t c = put("E1", "B002", "CNV1", 7);
    put("E1", "B002", "CNV1", 8);
    put("E2", "B001");
    for (const bool in_scope : {false, true}) {
        SCOPED_TRACE(in_scope ? "in a computation" : "outside one");
        std::optional<employee_reads::Scope> computation;
        if (in_scope) computation.emplace();
        EXPECT_EQ(ask("E1", "B001"), (std::vector<std::int32_t>{a, b}));
        EXPECT_EQ(ask("E1", "b001 "), (std::vector<std::int32_t>{a, b}));
        EXPECT_EQ(ask("E1", "B002", "CNV1", 7), (std::vector<std::int32_t>{c}));
        EXPECT_EQ(ask("E1", "B002", "OTRO", 7), (std::vector<std::int32_t>{}));
        EXPECT_EQ(ask("E1", "B003"), (std::vector<std::int32_t>{}));
    }
}

TEST_F(PeriodNovelties, ANoveltyTheRunAddsIsSeenOnceTheKeptOnesAreDropped) {
    const std::int32_t a = put("E1", "B001");
    employee_reads::Scope computation;
    EXPECT_EQ(ask("E1", "B001"), (std::vector<std::int32_t>{a}));
    const std::int32_t added = put("E1", "B001");
    employee_reads::forget_novelties();
    EXPECT_EQ(ask("E1", "B001"), (std::vector<std::int32_t>{a, added}));
}

}  // namespace period_novelties_test
