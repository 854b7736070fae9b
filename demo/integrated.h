// The demo company's share for the parafiscal contributions of the integrated return:
// the fund, SENA and ICBF percentages with the grouping of their base, the family
// compensation fund of every employee and the classification of the contributor type.
#pragma once

namespace demo {

// Into the thread's database, after the self-assessment's share; rows already there are
// rewritten, never added twice.
bool make_integrated_demo();
// The rows of the reference lists the employees name, as the demo writes them on a database
// init did not make: the family fund CF24 (added when missing), the citizenship card "C"
// with its PILA code, and the dependent contributor type "01" (with `replace` written over
// the one there, else added when missing).
bool put_family_fund();
bool put_identity_document();
bool put_contributor_type(bool replace);

}  // namespace demo
