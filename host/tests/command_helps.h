#pragma once
// Every command's help as `nomina` prints it, and the options each shows, for the tests that
// walk all of them (their spelling, the amounts they take).
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/testkit.h"

// One option of a help: "  --anio,--año TEXTO   descripción", its description's wrapped
// lines joined.
struct ShownOption {
    std::vector<std::string> names;
    std::string type;  // "TEXTO", "PESOS", "NÚMERO", "ENTERO"...; empty for a flag
    std::string description;
    bool required = false;
};

// A help's own part: above the options every command shares.
inline std::string own_part(const std::string& help) {
    const std::size_t shared = help.find("Opciones de todas las órdenes");
    return shared == std::string::npos ? help : help.substr(0, shared);
}

inline std::vector<ShownOption> shown_options(const std::string& help) {
    std::vector<ShownOption> shown;
    std::istringstream in(help);
    bool in_option = false;
    for (std::string line; std::getline(in, line);) {
        // A description wrapped onto the next lines, indented past the names.
        if (in_option && line.size() > 30 && line.find_first_not_of(' ') >= 30) {
            shown.back().description += " " + line.substr(line.find_first_not_of(' '));
            continue;
        }
        in_option = line.rfind("  -", 0) == 0;
        if (!in_option) continue;
        ShownOption o;
        std::istringstream words(line);
        // The names, as the first word: "--anio,--año".
        std::string first;
        words >> first;
        std::istringstream names(first);
        for (std::string n; std::getline(names, n, ',');) o.names.push_back(n);
        // The type, when the word after the names is one: capitals (a range after a colon).
        std::string second;
        words >> second;
        const std::string type = second.substr(0, second.find(':'));
        if (!type.empty() && type.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
            o.type = type;
        o.required = line.find("OBLIGATORIA") != std::string::npos;
        // What follows the names, the type and the mark of an option required.
        std::string rest = o.type.empty() ? second : std::string();
        for (std::string w; words >> w;)
            if (!(o.required && w == "OBLIGATORIA" && rest.empty()))
                rest += (rest.empty() ? "" : " ") + w;
        o.description = rest;
        shown.push_back(o);
    }
    return shown;
}

// The words of a help's part that name commands: "  payroll    liquidar ...".
inline std::vector<std::string> listed_commands(const std::string& part) {
    std::vector<std::string> names;
    std::istringstream in(part);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 3 || line.rfind("  ", 0) != 0 || line[2] < 'a' || line[2] > 'z') continue;
        names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return names;
}

inline std::string nomina_output(const std::string& words) {
    return testkit::run_command(std::string(NOMINA_BIN) + " " + words).out;
}

// Every command and kind of a command as its words ("post pila"), with its help.
inline std::map<std::string, std::string> every_help() {
    std::map<std::string, std::string> helps;
    std::vector<std::string> pending = listed_commands(nomina_output("--help"));
    while (!pending.empty()) {
        const std::string path = pending.back();
        pending.pop_back();
        const std::string help = nomina_output(path + " --help");
        helps[path] = help;
        for (const std::string& kind : listed_commands(own_part(help)))
            pending.push_back(path + " " + kind);
    }
    return helps;
}
