// Routines of the common library whose behaviour comes with later work: each is a neutral
// stand-in that leaves everything as it is, with one line saying what it will do.
#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/movement.h"
#include "common/movement/recording.h"
#include "common/movement/writer.h"
#include "common/workdays.h"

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
// Will choose the row's distribution template and load its shares.
TemplateChoice check_template(GrabMvto&) {
    return {};
}

}  // namespace movement

// Will count the period's dates of the day type, leaving out the employee's vacation days.
std::int32_t O_DIA_FD(std::string_view) {
    return 0;
}
