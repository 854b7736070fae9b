// The words a form of the desk shows for a command: the command line's own descriptions
// without what only the command line needs (option names, the keys of rights and parameters,
// table codes, the command that grants a right), each other option named by its field's label.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace desk {

// A description as a heading and what follows it: its first clause, capitalised ("Traer
// los datos de la compañía desde un archivo CSV"), and the whole description when it says
// more.
std::pair<std::string, std::string> heading_of(const std::string& description);

// A field's label and hint from its option's description. A description that opens with a
// list of choices ("Todos (por omisión), Sucursal ...") is labelled by the option's name in
// words ("Alcance"); one that opens with the condition it applies under ("Con --autorizar:
// la sucursal") or a one-word scope ("Novedades: código de novedad inicial") by what follows.
struct FieldWords {
    std::string label, hint;
};
FieldWords field_words(const std::string& option, const std::string& description);

// `text` as the office reads it: the period's options as "el periodo" ("del mes" for "de
// --anio y --mes"), any other option by its field's label in `labels` (option → label;
// the option's name in words when it has none), and without the rights' clauses, the
// keys of parameters and the table codes.
std::string office_words(const std::string& text,
                         const std::map<std::string, std::string>& labels = {});
// A window's notice as the office reads it: a parameter it names by its key ("Para La
// Variable Cmpbte:Auto Revise el Dato") as a parameter of the process, which the
// administrator finds among the process's parameters.
std::string office_notice(const std::string& text);

// The words a link or a run's line names a file the run wrote by: an export the system names
// after its procedure ("Beno2_Aut053c.xlsx") by what it holds and its kind ("Autoliquidación
// por empleado (hoja de cálculo)"); any other (a name the person typed) as it is. The file
// keeps its name: the browser saves it under it.
std::string file_words(const std::string& name);
// `text` with each file it names that file_words names otherwise, by those words.
std::string files_in_words(const std::string& text);

// Only the options of `text`, each by its field's label (or its name in words, between quotes).
std::string named_options(const std::string& text,
                          const std::map<std::string, std::string>& labels = {});

}  // namespace desk
