// The header's lines the concept loop and the bases ask for: read once between two writes of
// one header's computation, read again after any write or undoing, every time outside one.
#include "common/movement/header_lines.h"

#include <string>
#include <vector>

#include "data/tables/lqd.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "settlement_kit.h"

namespace {

class HeaderLinesTest : public settlement_kit::SettlementTest {
  protected:
    // The concepts of the header's lines as the read gives them, and whether it sent a
    // statement.
    std::vector<std::string> concepts(std::int32_t header, bool& sent) {
        const long long before = db().statements_sent();
        const auto lines = settlement::header_lines("E008", header);
        sent = db().statements_sent() > before;
        EXPECT_TRUE(lines->sent);
        EXPECT_EQ(lines->end_code, rt::kNoRecordAvailable);
        return lines->concepts;
    }
    void add_line(std::int32_t header, const std::string& concept_code) {
        rt::OpenedHere lqd(LQD);
        LQD.clear();
        LQD.EMPLEADO = "E008";
        LQD.CNS_LQE = header;
        LQD.CONCEPTO = concept_code;
        LQD.VALOR = 1000;
        ASSERT_TRUE(LQD.add()) << rt::driver_message();
    }
};

TEST_F(HeaderLinesTest, AnsweredAgainUntilAWriteOrAnUndoing) {
    const std::int32_t header = demo_header();
    bool sent = false;
    const std::vector<std::string> first = concepts(header, sent);
    EXPECT_TRUE(sent);
    concepts(header, sent);
    EXPECT_TRUE(sent) << "outside a header's computation every call reads";

    rt::KeptEmployeeReads computation;
    struct Step {
        const char* name;
        std::function<void()> before;
        std::int32_t header;
        std::size_t lines;
        bool to_database;
    };
    const std::int32_t other = header + 100000;
    const std::size_t n = first.size();
    const std::vector<Step> steps = {
        {"first question", [] {}, header, n, true},
        {"asked again", [] {}, header, n, false},
        {"a line added through the table", [&] { add_line(header, "X901"); }, header, n + 1, true},
        {"asked again after it", [] {}, header, n + 1, false},
        {"a line deleted by a statement of its own",
         [&] { ASSERT_TRUE(db().exec("DELETE FROM LQD WHERE CONCEPTO = 'X901'")); }, header, n,
         true},
        {"a line added and undone",
         [&] {
             rt::Transaction undone;
             add_line(header, "X902");
             concepts(header, sent);
             undone.rollback();
         },
         header, n, true},
        {"another header", [] {}, other, 0, true},
        {"the first one again", [] {}, header, n, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        EXPECT_EQ(concepts(step.header, sent).size(), step.lines);
        EXPECT_EQ(sent, step.to_database);
    }
}

// A line the writer adds while the lines are kept joins them as a read of the table gives it
// back, in its place among its concept's lines; anything else written stops the keeping.
TEST_F(HeaderLinesTest, LinesAddedByTheWriterTakenInAsReadBack) {
    const std::int32_t header = demo_header();
    rt::KeptEmployeeReads computation;
    bool sent = false;
    concepts(header, sent);
    ASSERT_TRUE(sent);
    // Texts with trailing blanks and a blank loan, a fraction, a date, a line of another
    // header between them; two of one concept to be ordered by their retirement dates.
    struct Added {
        std::int32_t header;
        const char* concept_code;
        rt::Date retired;
        double value;
    };
    const rt::Date day = rt::make_date(12, 17, 2026);
    const std::vector<Added> added = {
        {header, "X903", day, 1234.567},
        {header + 100000, "X903", day, 1},
        {header, "X903", day - 1, 0.1},
        {header, "X904", rt::Date{}, 1e9 / 3},
    };
    for (const Added& a : added) {
        rt::OpenedHere lqd(LQD);
        LQD.clear();
        LQD.EMPLEADO = "E008";
        LQD.CNS_LQE = a.header;
        LQD.CONCEPTO = a.concept_code;
        LQD.F_RETIRO = a.retired;
        LQD.VALOR = a.value;
        LQD.N_PRESTAMO = " ";
        LQD.CCOSTO = "C1   ";
        ASSERT_TRUE(LQD.add()) << rt::driver_message();
        settlement::note_line_added();
    }
    const long long before = db().statements_sent();
    const auto kept = settlement::header_lines("E008", header);
    EXPECT_EQ(db().statements_sent(), before) << "the added lines are answered without a read";
    // What a read of the table gives, row for row.
    std::vector<rt::RecordSnapshot> read;
    {
        rt::OpenedHere lqd(LQD);
        ASSERT_TRUE(
            LQD.send_sql("SELECT * FROM LQD WHERE LQD.EMPLEADO = 'E008' AND "
                         "LQD.CNS_LQE = " +
                         std::to_string(header) + " ORDER BY LQD.CONCEPTO,LQD.F_RETIRO,LQD.CNS"));
        while (LQD.next()) read.push_back(LQD.snapshot());
    }
    ASSERT_EQ(kept->rows.size(), read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(kept->rows[i] == read[i]);
    }
    // A write of another kind between: the next question reads.
    ASSERT_TRUE(db().exec("UPDATE LQD SET VALOR = 5 WHERE CONCEPTO = 'X904'"));
    concepts(header, sent);
    EXPECT_TRUE(sent);
}

}  // namespace
