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

// "Registro de Asignacion de Clasificacion": the classification row in GLO.QCL's buffer (a
// self-assessment field) given its priority and range, written back on "Aceptar".
void FRMQCLAMA();
// "Seleccion de Campos de Clasificacion": the seventeen self-assessment fields; on
// "Continuar con Proceso" GLO.FILTRADO and GLO.ORDEN hold the condition and order of the
// rows given a priority. The answer: completed, or cancelled (both texts untouched).
int WINCLAAMA();
// The condition over AMA columns and the order of GLO.QCL's rows with a priority: the
// composite payroll column joined with the engine's operator, the literals untouched; the
// order always ends in ",AMA.EMPLEADO,AMA.SERVICIO".
void ama_classification(std::string& filter, std::string& order);
// The seventeen self-assessment fields WINCLAAMA lists, in its list order (row 1 first):
// the classification name and its column.
struct AmaClassificationField {
    const char* classification;
    const char* column;
};
const std::vector<AmaClassificationField>& ama_classification_fields();
// The browses the range form of those fields opens (a typed bound its table lacks, "...").
std::vector<std::string> ama_classification_browses();

}  // namespace TOSK4
