// The PILA flat file of the integrated return (TOSK4:WINEXPMUA_17): the export window, its
// unattended request, the run that selects the period's return lines and the writers of the
// file; and the branch browse it picks the branch from.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TOSK4 {

// The export: a window; under the web host no window, the second argument is the
// 575-character request (its text fields in ISO-8859-1 bytes) and the run starts at once.
void WINEXPMUA_17(std::string_view first, std::string_view request);

// The windows the export window opens: the health and the risk payments and deductions,
// the review of the period's lines, the editing of the highlighted classification row (in
// GLO.QCL's buffer) and the clean-up window "Controles", which runs on a thread of its own.
void PG_DEDMUA();
void PG_DEDMUARP();
// The review returns how many lines its list showed when it closed.
std::size_t WIN_CTL_MUA();
void FRMMUAQCL();
void CONTROLESMUA(const std::vector<std::string>& arguments);

// The folder the export writes its files to: that of the parameter "Tosk4:ExpMUAArc", else
// the current one.
std::string pila_export_folder();

// The browse "Consulta de Sucursales" of the branches with return lines in the module's
// period; in select mode a chosen branch is left in the SUC buffer.
void SLCSUC();
// The browse's condition over SUC: the branches with return lines in the module's period
// (of employees the user may see, when the user's data access is restricted).
std::string branch_filter();

// The classification filter of an export from the entries of GLO.QCL with a priority: the
// condition over their ranges (a composite column joined into one text, the literals
// untouched) and the order of their columns.
void pila_classification(std::string& filter, std::string& order);

// One detail line for the file: the record (693 characters) and the employee's document.
struct PilaDetailLine {
    std::string line;
    std::string document;
};
// Builds the detail lines of the return line in the MUA buffer. Empty (the default): the
// export's own detail builder.
using PilaDetailBuilder = std::function<std::vector<PilaDetailLine>()>;
void set_detail_builder(PilaDetailBuilder builder);

// The administrator code a PILA detail carries: the code itself for pension ("P"), risks
// ("R") and health ("S"); for any other kind the compensation fund's third party code,
// empty when the fund is not found. At most 20 characters.
std::string COD_SSS(std::string_view code, std::string_view kind);

// The detail lines one active contributors' file carries at most: its detail sequence has
// five digits. A return of more goes in several files (pila_part_name), each a whole
// return of its own employees. The setter is for tests (a small limit); 0 restores it.
long pila_details_per_file();
void set_pila_details_per_file(long limit);
// The name of part `part` of `parts` of the file `file`: "pila-202612.txt" gives
// "pila-202612-parte1de2.txt" (before the extension, when it has one).
std::string pila_part_name(const std::string& file, int part, int parts);

// One file of a return written in several.
struct PilaFilePart {
    std::string file;
    long lines = 0;  // all its lines, the header and totals counted
    long details = 0;
    long employees = 0;  // of its header
    double payroll = 0;
};

// What the run's last export did, for the host to print.
struct PilaOutcome {
    bool selected = false;  // the run reached its selection of return lines
    long lines_selected = 0;
    bool written = false;  // the file was written whole and put in place
    std::string file;      // the one file, or the first part
    std::vector<std::pair<std::string, std::size_t>> lines;  // each line: its type, its length
    long employees = 0;                                      // of the header (all parts')
    double payroll = 0;
    // When the return went in several files, each of them in order (empty for one file).
    std::vector<PilaFilePart> parts;
    std::string earlier_removed;   // a whole file of the same name the parts replaced
    long corrections_deleted = 0;  // correction rows (MUAR) of the earlier export replaced
    long corrections_added = 0;
    std::string ended;  // the text the run stopped with (empty when it wrote the file)
    // Each line or setting at fault, in the office's words: whom it is about and what to do.
    std::vector<std::string> problems;
    void reset() { *this = PilaOutcome{}; }
};
// The calling run's own (two windows' exports at once never mix their files and lines);
// outside a run, the process's one.
PilaOutcome& pila_outcome();

}  // namespace TOSK4
