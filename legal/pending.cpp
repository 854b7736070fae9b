// Routines of the legal-and-accounting library whose behaviour comes with later work: each
// is a neutral stand-in with one line saying what it will do.
#include "legal/pending.h"

namespace TOSKM {
// The module's option tree: every posting, review and export window of the module.
void TREEAPP() {}
}  // namespace TOSKM
