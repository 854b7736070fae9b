// The integrated return's registers and controls: the line form, the clean-up window behind
// one line of a written PILA file, the review of the period's lines, the generation
// controls and the classification windows.
#pragma once

#include <string>
#include <vector>

namespace TOSK4 {

// A field of the line form: its tab (1 to 8), its MUA field, its label and its picture
// (empty for a check box, which stores "X" when ticked).
struct FormField {
    int tab;
    const char* field;
    const char* label;
    const char* picture;
};
const std::vector<FormField>& line_form_fields();

// "Registro MUA": the line in MUA's buffer changed, deleted or shown as the global request
// says; an insert request is refused (error 23) and nothing opens.
void FRMMUA();

}  // namespace TOSK4
