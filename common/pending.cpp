// Routines of the common library whose behaviour comes with later work: each is a neutral
// stand-in that leaves everything as it is, with one line saying what it will do.
#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/movement/recording.h"
#include "common/movement/writer.h"

namespace movement {

// Will spread the result over the shares of a distribution template or the health
// distribution, writing one row per share.
bool distribute_by_template(GrabMvto&) {
    return false;
}
// Will tell whether the distribution template last selected is indexed by cost centre.
bool template_indexed_by_cost_centre() {
    return false;
}
// Will write one row per group of the employee's reported novelties of the concept.
void distribute_over_novelties(GrabMvto&) {}
// Will write one row per subject of the employee's hour-lecture loads.
void distribute_over_teaching_loads(GrabMvto&) {}
// Will look up the observation of the novelty that matches the row.
std::string novelty_observation(GrabMvto&) {
    return {};
}
// Will set the row's loan number and pending-novelty number from the novelty it comes from.
void link_pending_novelty(GrabMvto&) {}
// Will give the outstanding balance of the row's loan, saving or aid.
double line_balance(GrabMvto&) {
    return 0;
}
// Will add the devolution row of the concept.
void record_devolution(GrabMvto&) {}

}  // namespace movement

// Will write or update the settlement line of the concept in the settlement held in LQE.
void GRABARLQD(std::string_view, double, double, double, double, std::string_view) {}
