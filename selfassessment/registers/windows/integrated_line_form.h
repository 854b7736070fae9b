// The integrated-return line form: every field of one MUA line from CNSMUA to
// SUBDIVISION on sixteen tabs, from one declarative table; the fields after SUBDIVISION are
// not on it and a change keeps them as read.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace BENO2 {

struct LineField {
    enum class Kind { Entry, Check, Option };
    int tab;              // 1 to 16
    const char* field;    // the MUA field
    const char* prompt;   // the prompt, or the label of a check box or option
    const char* picture;  // empty for a check box or option
    Kind kind;
    const char* stored;  // "int32", "int16", "real", "text N"
    const char* status;  // the status text while it has focus
    const char* tip;     // its tooltip
};

const std::vector<LineField>& integrated_line_fields();
const std::array<const char*, 16>& integrated_line_tabs();
// A field's prompt: the heading the employee's lines list shows for it, else its own.
std::string integrated_line_prompt(const LineField& f);
// The heading of a line's field in the lists of lines and the form (null for a field it
// names none).
const char* integrated_line_heading(std::string_view field);
// An amount of a line as those lists show it: in pesos, as the office reads them
// ("$ 3.500.000").
std::string integrated_line_amount(double value);

// The form on the line in MUA's buffer, as the global request says; a delete shows no window.
void FRMMUA();

// "Consulta de Autoliquidación Integrada por Empleado": the lines of the employee in EMP's
// buffer for GLO.ANO/GLO.MES, each with the self-assessment record that opened it and its
// novelty marks; the headings of its columns in the office's words (39, then five carried),
// the column of the novelty vector among them (the administrator's to look at).
void SLCMUA();
const std::vector<std::string>& integrated_lines_headings();
std::size_t integrated_lines_novelty_vector();

}  // namespace BENO2
