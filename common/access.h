// The signed-on user's data access: the SQL condition that limits a list to the rows the
// user may see.
#pragma once

#include <cstdint>

// Builds in GLO.FILTRO_SELF the condition (no WHERE) that limits the table whose prefix is
// in WEP.SELFSV to what the user's entries of the module WEP.SGAMODULO (blank: "Nomina")
// allow. Each column gets the values granted as an IN list and the values denied as a
// NOT IN list, all joined by AND. An argument counts as on only when it is 9: `qualify`
// writes the columns with the table prefix, `build` writes the condition at all.
// 0 when a condition applies (also when it cannot be built whole: it then lets no row
// through, and a message says why); 1 when the user is not restricted, or `build` is off.
// Both switches are to be given: a caller that left `build` out would list every row.
std::uint8_t O_VERSELFSV(std::uint8_t qualify, std::uint8_t build);
