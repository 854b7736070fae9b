// Generic tables (user-defined tables kept as a policy and rows of the shared work-area
// table), the header of a legacy binary data file, and the conversion of a field's value
// between its text and binary forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One value of a generic table. `table` and `field` are, with their modes 0 or 1, the keys
// of named parameters whose values hold the table code and the field name (mode 1 also
// warns when the parameter is missing); another mode takes them as the code and the name
// themselves. Without a key the result is the table code when the table exists and has
// fields; with a key it is the field's column of the row of that key (at most 40
// characters), blank when anything is missing.
std::string VERTGE(std::string_view table, std::string_view key = {}, std::string_view field = {},
                   std::uint8_t table_mode = 0, std::uint8_t field_mode = 0);
// The field's column of the row of a generic table, by table code and field name directly.
std::string O_TRAEWAD(std::string_view table, std::string_view key, std::string_view unused1,
                      std::string_view unused2, std::string_view field);

// The 95-byte header of a legacy binary data file (kind "F": the block of its field
// descriptors, 4050 bytes), showing one notice per field; blank when the file cannot be read.
std::string LEERFILEHEADER(std::string_view file, std::string_view kind = {});

// One field value between its text form and its binary form, by type code (1 LONG, 2 REAL,
// 5 BYTE, 6 SHORT, 7 date, 8 packed decimal of the decimal code's digits and decimals).
// Direction 1 converts the text to binary, 0 the binary to text; trailing blanks are
// removed from the result; another type or an unknown decimal code passes the value
// unchanged, another direction gives empty text.
std::string O_TIPCAMPO(std::uint8_t direction, std::uint8_t type, std::string_view decimal_code,
                       std::string_view value);
