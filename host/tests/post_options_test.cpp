// The accounting year and month of every posting order of `nomina post`, checked alike
// before anything is opened: four digits and a month of 1 to 12, a missing one refused where
// the order has no default for it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/commands/post/adjustment_posts.h"
#include "host/commands/post/contribution_adjustment_post.h"
#include "host/commands/post/payment_posts.h"
#include "host/commands/post/post_command.h"

namespace {

// One posting order's check, its other options valid, with the year and month given.
struct Order {
    // Used only to label a failing case in the trace.
    const char* name;
    bool defaults;  // an empty year or month takes the period options'
    std::function<bool(const std::string&, const std::string&, std::string&)> check;
};

// Hides each order's own options type behind one signature, so that orders() can keep them all in
// one vector. Options is deduced from both arguments, so the check must take the very type of the
// options passed.
template <class Options>
std::function<bool(const std::string&, const std::string&, std::string&)> checking(
    Options o, bool (*check)(const Options&, std::string&)) {
    return [o, check](const std::string& year, const std::string& month, std::string& why) {
        // The captured options are const inside the lambda, and a fresh copy per call keeps one
        // case's year and month out of the next.
        Options given = o;
        given.year = year;
        given.month = month;
        return check(given, why);
    };
}

std::vector<Order> orders() {
    // The fields set here leave the year and month as the only possible ground of refusal; without
    // one the order needs, the cases expected to be taken would fail.
    host::AdjustmentPostOptions adjustments;
    adjustments.period = "1";
    host::ReversalPostOptions reversal;
    reversal.voucher = "NOM";
    reversal.final_voucher = "NOMD";
    host::PaymentPostOptions payments;
    payments.voucher = "EGR";
    payments.debit_account = "250505";
    return {
        {"post", true, checking(host::PostOptions{}, host::check_post_options)},
        {"settlements", true,
         checking(host::SettlementPostOptions{}, host::check_settlement_post_options)},
        {"novelties", false,
         checking(host::NoveltyPostOptions{}, host::check_novelty_post_options)},
        {"provisions", false,
         checking(host::ProvisionPostOptions{}, host::check_provision_post_options)},
        {"adjustments", false, checking(adjustments, host::check_adjustment_post_options)},
        {"reversal", false, checking(reversal, host::check_reversal_post_options)},
        {"contribution-adjustment", false,
         checking(host::ContributionAdjustmentOptions{},
                  host::check_contribution_adjustment_options)},
        {"payments", false, checking(payments, host::check_payment_post_options)},
    };
}

TEST(PostOptionChecks, EveryOrderTakesTheAccountingPeriodAlike) {
    struct Case {
        const char *year, *month;
        const char* refused;  // the start of the refusal; nullptr: taken
    };
    // The month is taken with or without its leading zero. "2O26" holds the letter O: its length
    // is right, so only a check of the digits refuses it.
    const Case cases[] = {
        {"2026", "12", nullptr},
        {"2026", "1", nullptr},
        {"2026", "01", nullptr},
        {"202", "12", "--anio-contable debe ser un año de cuatro cifras: \"202\""},
        {"20266", "12", "--anio-contable debe ser un año de cuatro cifras"},
        {"2O26", "12", "--anio-contable debe ser un año de cuatro cifras"},
        {"2026", "0", "--mes-contable debe ser un mes de 1 a 12"},
        {"2026", "13", "--mes-contable debe ser un mes de 1 a 12"},
        {"2026", "-1", "--mes-contable debe ser un mes de 1 a 12"},
        {"2026", "1a", "--mes-contable debe ser un mes de 1 a 12"},
    };
    // Each order meets each case, 8 × 10 checks, so an order that validates the period in its own
    // way fails under its name.
    for (const Order& order : orders()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(order.name) + " " + c.year + "/" + c.month);
            std::string why;
            const bool taken = order.check(c.year, c.month, why);
            if (c.refused == nullptr) {
                EXPECT_TRUE(taken) << why;
            } else {
                EXPECT_FALSE(taken);
                // The first refused case also carries the quoted value, so the message must repeat
                // what the user typed.
                EXPECT_NE(why.find(c.refused), std::string::npos) << why;
            }
        }
    }
}

TEST(PostOptionChecks, AMissingYearOrMonthIsRefusedWhereTheOrderHasNoDefault) {
    for (const Order& order : orders()) {
        // Year missing, month missing, then both. The first pair spells out its type because bare
        // braces would give the loop nothing to deduce from.
        for (const auto& [year, month] :
             {std::pair<const char*, const char*>{"", "12"}, {"2026", ""}, {"", ""}}) {
            SCOPED_TRACE(std::string(order.name) + " \"" + year + "\"/\"" + month + "\"");
            std::string why;
            // One expectation serves both kinds of order: a gap is taken exactly where the order
            // has defaults.
            EXPECT_EQ(order.check(year, month, why), order.defaults) << why;
            // The wording of this refusal is left free; it must only say something.
            if (!order.defaults) {
                EXPECT_FALSE(why.empty());
            }
        }
    }
}

}  // namespace
