// Routines of the legal-and-accounting library that come with later work.
#pragma once

namespace TOSKM {
// The module's option tree (a later issue builds it).
void TREEAPP();
}  // namespace TOSKM
