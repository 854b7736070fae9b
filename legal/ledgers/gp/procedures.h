// The exported procedures of the general ledger's exporter, one per version of its tables:
// each runs the one exporter with its version's profile. SRCEXPGP10A and SRCEXPGP10_R2
// return their outcome as "message|state"; the others show it themselves.
#pragma once

#include <string>

void SRCEXPGP8();
void SRCEXPGP9();
void SRCEXPGP10();
std::string SRCEXPGP10A();
void SRCEXPGP10B();
std::string SRCEXPGP10_R2();
void SRCEXPGP13();
void SRCEXPGP18();

namespace gp {
enum class Version;
// The exporter of the version run as its exported procedure is: the text it returns, or
// empty for the versions that show their outcome themselves.
std::string run_exporter(Version v);
// The caller's handling of a returned text: split at the first "|" (no bar: the state
// "Revise"), then a box with the exclamation icon, or under the web host one trace line of
// message and state. The message and state are given back.
void show_returned_text(const std::string& result, std::string& message, std::string& state);
}  // namespace gp
