// A word of a list of choices as the command line keeps it: "Único" and "liquidación" as
// "Unico" and "liquidacion" (every such word is kept without its accents), so that the help
// and the desk may name each choice as it is written and either spelling is taken.
#pragma once

#include <CLI/CLI.hpp>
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

// The option takes its choices with or without their accents.
inline CLI::Option* accents_taken(CLI::Option* option) {
    return option->transform([](std::string value) { return without_accents(value); });
}

}  // namespace host
