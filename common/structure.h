// The organisational structure: its dimensions (cost centre, area, branch...), their
// codes, and the lookup of a code for the company of the record being processed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The dimension `index` when it is defined: its name, with its definition left in this
// thread's DTR buffer; empty, with the buffer cleared, when it is not. With `warn` set a
// missing dimension is reported (a notice, or a trace line under the web host).
std::string VERDTR(std::string_view index, std::uint8_t warn = 0);

// The dimension `index` when the user's company's `account` carries it (the CUI row stays
// in its buffer, the dimension's definition in DTR's); empty when it does not. With
// `warn` set a missing dimension or account row is reported by a notice.
std::string VERCUI(std::string_view index, std::string_view account, std::uint8_t warn = 0);

// The description of a code of a dimension, or "No definido".
std::string DESCRIBEDTS(std::string_view index, std::string_view code);

// Writes a code of a dimension, creating the dimension and its use by the user's company
// on first use. Modes: 1 creates what is missing (an existing code is left as it is),
// 3 deletes the code, 4 replaces it: the code gets the new description and keeps every
// other attribute it had. Any other mode does nothing. The last argument is not used.
void O_CREARDTR(std::string_view index, std::string_view code, std::string_view description,
                std::uint8_t mode, std::uint8_t unused = 0);

// Finds the row of `code` of the dimension `index` for the company of the current record
// of the table with prefix `table` (the user's company when GLO.TRCINDICECIA is blank).
// 2: found in DTX (the dimension is kept per company), 1: found in DTS, 0: not found (the
// buffer searched is cleared). The row found stays in its buffer.
std::uint8_t O_TRAEDST_DTX(std::string_view table, std::string_view code, std::string_view index);

// The current value, in EMP's buffer, of the assignment field an index names ("PROYECTO",
// "AREA", "CCOSTO", "OFICIO", "DEPTO", compared upper-cased): true with it in `value`;
// false, `value` as it was, for any other index.
bool employee_index_value(std::string_view index, std::string& value);
