// The value of a text of field names joined by "&" ("EMP:AREA&EMP:DPTO") on the calling
// thread's record buffers: each field's value, clipped, written one after the other.
#pragma once

#include <string>
#include <string_view>

namespace data {

// Each name is "TABLE:FIELD" (any case) of AMA, ARE, CCO, DPT, EMP, ESS, NOM, OFI, PLT, REL,
// RSI, SER, SUC or WAD. A text holding a comma, or a name that is no such field, gives a
// blank value.
std::string field_names_value(std::string_view names);

}  // namespace data
