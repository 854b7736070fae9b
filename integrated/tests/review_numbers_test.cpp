// The numbers and rates of a PILA file as its review reads them: what the layout writes, and
// nothing else taken for a number (never a zero).
#include <gtest/gtest.h>

#include "integrated/flatfile/review.h"

namespace {

TEST(PilaReviewNumbers, OnlyWhatTheLayoutWritesIsANumber) {
    struct Case {
        const char* field;
        bool number;
        double value;
    };
    const Case numbers[] = {
        {"001750905", true, 1750905},
        {"000000000", true, 0},
        {"30", true, 30},
        {"", false, 0},
        {"  ", false, 0},
        {"00012A000", false, 0},
        {"-01750905", false, 0},
        {"1.750", false, 0},
        {"1750,5", false, 0},
        {" 1750905", false, 0},
        {"1e5", false, 0},
        {"1234567890123456", false, 0},
    };
    for (const Case& c : numbers) {
        double v = -1;
        EXPECT_EQ(TOSK4::read_pila_number(c.field, v), c.number) << "[" << c.field << "]";
        EXPECT_EQ(v, c.value) << "[" << c.field << "]";
    }
    const Case rates[] = {
        {"0.16000", true, 0.16}, {"0.0052200", true, 0.00522},
        {"0.100", true, 0.1},    {"1.000", true, 1},
        {"0.1.000", false, 0},   {".16", false, 0},
        {"016", false, 0},       {"", false, 0},
        {"0,16", false, 0},
    };
    for (const Case& c : rates) {
        double v = -1;
        EXPECT_EQ(TOSK4::read_pila_rate(c.field, v), c.number) << "[" << c.field << "]";
        EXPECT_DOUBLE_EQ(v, c.value) << "[" << c.field << "]";
    }
}

}  // namespace
