// Named parameters: options read by key, created with their default on first read; and
// the yearly legal values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The parameter's value (at most 254 characters, clipped); creates the row with the
// description, type ("Alfanumerica" or "Numerica") and default when it is missing. Records
// the running process in the row's process list. A row marked as yearly gives the value of
// the current year (GLO.ANO), empty when that year has none. The row stays in VSV's buffer.
std::string LEERVSV(std::string_view key, std::uint8_t warn = 0, std::string_view description = {},
                    std::string_view type = {}, std::string_view def = {},
                    std::string_view relation = {}, std::string_view argument = {});
// The value the standard parameters file (reference/standard/VSV.csv) gives a key of its own
// (no relation or argument), any case; empty when the file has no such row. The default of
// a parameter more than one stage reads: whichever reads it first on a database made before
// the file creates it with that one value.
const std::string& standard_parameter_value(std::string_view key);
// The row of the named parameter into VSV's buffer, found as LEERVSV finds a key without
// relation (any case, clipped and cut at the key's width, whatever relation and argument
// the row holds), or the row of the relation and argument given; never created. False when
// there is no such row.
bool find_named_parameter(std::string_view key, std::string_view relation = {},
                          std::string_view argument = {});
// Writes a named parameter's value of a year (the parameter found as find_named_parameter
// finds it): its row of the year changed, or added. False when there is no such parameter or
// the row could not be written.
bool write_yearly_parameter(std::string_view key, std::string_view year, std::string_view value);
// Adds the parameters whose process list names `process` to GLO.QVSV (one entry per id,
// in id order); an entry already there only takes the row's current value.
void O_LLENACOLAVSV(std::string_view process);
// The first yearly legal value (as plain number text) of the service ("SALARIOS",
// "SUBTRANSP", "UVT" ...) for the year; "-1" when the year has no such row. For
// "SALARIOS" the three values also go into this thread's VSY buffer (never the table).
// The last argument is not used.
std::string LEERESSO_P(std::string_view year, std::string_view service, std::uint8_t warn = 0,
                       std::uint8_t unused = 0);
