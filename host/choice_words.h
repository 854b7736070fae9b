// A word of a list of choices as the command line keeps it: "Único" and "liquidación" as
// "Unico" and "liquidacion" (every such word is kept without its accents), so that the help
// and the desk may name each choice as it is written and either spelling is taken.
#pragma once

#include <CLI/CLI.hpp>
#include <cctype>
#include <string>

namespace host {

inline std::string without_accents(const std::string& text) {
    static const struct {
        const char* accented;
        char plain;
    } kLetters[] = {{"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"ü", 'u'},
                    {"Á", 'A'}, {"É", 'E'}, {"Í", 'I'}, {"Ó", 'O'}, {"Ú", 'U'}, {"Ü", 'U'}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& l : kLetters) {
            const std::string a = l.accented;
            if (text.compare(i, a.size(), a) == 0) {
                out += l.plain;
                i += a.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

// A value the command line has always taken, and the word the office writes for it: the
// help and the desk name the office's word, and either is taken.
struct WrittenValue {
    const char* kept;
    const char* written;
};
inline constexpr WrittenValue kWrittenValues[] = {
    // A report's pages copied each as an image, with their list.
    {"MetaFile", "Imagen"},
    // A report sent by mail.
    {"Email", "Correo"},
    // The external ledgers: by the versions of its tables, by its journal tables, by its
    // movements' table.
    {"gp", "Por versiones"},
    {"ax", "Por diarios"},
    {"psl", "Por movimientos"},
    // The classifications by area, by cost centre and by the employee's class.
    {"Area", "Área"},
    {"Ccosto", "Centro de costo"},
    {"ClaseEmpleado", "Clase de empleado"},
};

inline bool same_word(const std::string& a, const std::string& b) {
    const std::string x = without_accents(a), y = without_accents(b);
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(x[i])) !=
            std::tolower(static_cast<unsigned char>(y[i])))
            return false;
    return true;
}
// The value kept for a word the office writes; any other value as given.
inline std::string kept_value(const std::string& value) {
    for (const WrittenValue& w : kWrittenValues)
        if (same_word(value, w.written)) return w.kept;
    return value;
}
// The office's word for a kept value; any other value as given.
inline std::string written_value(const std::string& value) {
    for (const WrittenValue& w : kWrittenValues)
        if (value == w.kept) return w.written;
    return value;
}
// The option takes the office's words for its kept values.
inline CLI::Option* written_values_taken(CLI::Option* option) {
    return option->transform([](std::string value) { return kept_value(value); });
}

// A classification's name as the command line keeps it: the office's word ("Centro de
// costo"), with or without its accents ("Ubicación"), or the one kept.
inline std::string kept_classification(const std::string& value) {
    return kept_value(without_accents(value));
}

// The option takes its choices with or without their accents.
inline CLI::Option* accents_taken(CLI::Option* option) {
    return option->transform([](std::string value) { return without_accents(value); });
}

}  // namespace host
