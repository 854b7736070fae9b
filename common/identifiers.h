// Identifiers of new rows and consecutive numbers of the modules.
#pragma once

#include <cstdint>
#include <string_view>

// The id of the row the calling thread's connection added last (the table is named for
// the reader's sake; the flags are not used); -1 when a failure was reported and the
// person chose to go on.
std::int32_t O_TRAE_IDENT(std::string_view table, std::uint8_t flag1 = 0, std::uint8_t flag2 = 0);
// The next consecutive number of the module GLO.MODULO, left in CNS.CONSECUTIVO (1 for a
// module without a row). Never the same number twice, whatever other connections ask.
void OGENCNS();
