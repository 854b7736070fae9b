// A NIT and its check digit as a file gives them, and as a document prints them.
#include "common/nit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CheckDigit, ANitIsDigitsOnlyAndItsDigitTheTaxAuthoritys) {
    struct Case {
        const char* nit;
        const char* digit;
        bool nit_taken, digit_taken;
    };
    const Case cases[] = {
        {"900000001", "2", true, true},
        {"900000001", "", true, true},  // no digit given: nothing to check
        {" 900000001 ", " 2 ", true, true},
        {"900000001", "3", true, false},
        {"900000001", "0", true, false},
        {"800197268", "4", true, true},
        {"800197268", "5", true, false},
        {"900000001", "22", true, false},
        {"900000001", "x", true, false},
        {"900.000.001", "2", false, true},  // the NIT's own fault, not the digit's
        {"900000001-2", "", false, true},
        {"0000", "", false, true},
        {"", "", false, true},
        {"1234567890123456", "", false, true},
        {"123456789012345", "2", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nit) + " / " + c.digit);
        EXPECT_EQ(nit_fault(c.nit).empty(), c.nit_taken) << nit_fault(c.nit);
        EXPECT_EQ(check_digit_fault(c.nit, c.digit).empty(), c.digit_taken)
            << check_digit_fault(c.nit, c.digit);
    }
    // The office reads which digit is due.
    EXPECT_EQ(check_digit_fault("900000001", "3"),
              "el dígito de verificación del NIT 900000001 es 2, no 3");
}

TEST(CheckDigit, ADocumentPrintsTheNitWithItsDigitAfterADash) {
    EXPECT_EQ(nit_with_check_digit("900000001"), "900000001-2");
    EXPECT_EQ(nit_with_check_digit(" 800197268 "), "800197268-4");
    // What is no NIT of digits is printed as the company wrote it.
    EXPECT_EQ(nit_with_check_digit("900000001-2"), "900000001-2");
    EXPECT_EQ(nit_with_check_digit("900.000.001-2"), "900.000.001-2");
    EXPECT_EQ(nit_with_check_digit(""), "");
}

}  // namespace
