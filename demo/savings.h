// The demo's advances and savings: an advance paid to E006 in the first fortnight and
// deducted in the month's other fortnight, E009's voluntary savings reported as a novelty
// with the company's additional contribution posted beside it, and the union agreement's
// vacation bonus of E007 with her vacation fund given back with its interest.
#pragma once

namespace demo {

// The concepts 0520 to 0523, 0670 to 0672 and 1330, their variables and groupings, E009's
// savings account, E007's union relation and fund deposits, and the novelties of E006's
// advance and E009's savings (replaced when the demo is made again).
bool make_savings_demo();

}  // namespace demo
