// The magnetic media of the period: the window "Generación de Medios Magnéticos" over the
// administrator and branch pairs, and the generation of one pair through the
// administrator's format library, called by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace QIRNA {

// The file name of a pair's magnetic medium: the stem, the year's last two characters, the
// month as stored, "." and the branch's first three characters; at most 25 characters.
std::string magnetic_media_file_name(std::string_view stem, std::string_view year,
                                     std::string_view month, std::string_view branch);

// What the last generation of a pair did, for the host to print.
struct GeneratedPair {
    std::string entity, branch, file;  // file: blank when none was named
    long records = 0;
    bool called = false;   // the format library ran
    bool skipped = false;  // stopped before the count (classification cancelled, a lookup)
    std::string why;       // why it stopped, in the office's words
    bool handed = false;   // its file handed to whoever drives the window once written
    std::vector<std::string> trace;  // the trace file's lines after the pair
};
std::vector<GeneratedPair>& generated_pairs();

// Generates the pair in this thread's ESU buffer for GLO.ANO and GLO.MES, with the PSS row
// in this thread's buffer.
void OMAGNETICOS();

}  // namespace QIRNA

namespace BENO2 {
// The window of the magnetic media (the arguments are not used).
void AUT505(const std::vector<std::string>& arguments);
}  // namespace BENO2
