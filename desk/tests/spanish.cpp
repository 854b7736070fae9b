/*
 * Decides whether a word counts as correctly written by asking Hunspell first and the glossary's
 * set of terms second. The dictionary, the terms and the answers already given are function-local
 * statics, built at first use and kept until the program ends. A missing dictionary or glossary
 * raises std::runtime_error from the call that first needs it.
 */
#include "desk/tests/spanish.h"

#include <hunspell/hunspell.h>

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace spanish {

namespace {

struct Dictionary {
    Hunhandle* handle = nullptr;
    Dictionary() {
        const std::string base = NOMINA_SPANISH_DICTIONARY;
        if (!std::ifstream(base + ".dic") || !std::ifstream(base + ".aff"))
            throw std::runtime_error("no está el diccionario de español " + base +
                                     ".dic (paquete hunspell-es)");
        handle = Hunspell_create((base + ".aff").c_str(), (base + ".dic").c_str());
    }
    ~Dictionary() { Hunspell_destroy(handle); }
    // The destructor frees the handle; a copy would free it a second time.
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
};

// Works byte by byte: in the C locale the bytes of an accented UTF-8 letter stay as they are.
std::string lowered(const std::string& s) {
    std::string out;
    for (char ch : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

}  // namespace

const std::set<std::string>& glossary() {
    static const std::set<std::string> terms = [] {
        std::set<std::string> out;
        const std::string path = std::string(NOMINA_DOCS_DIR) + "/glossary.md";
        std::ifstream in(path);
        if (!in) throw std::runtime_error("no está el glosario " + path);
        // Each row of its table: "| término | qué es |".
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("| ", 0) != 0) continue;
            // The search starts past the leading "| ": in "| EPS | ..." it stops at 5, and the
            // term is the 3 characters from 2.
            const std::size_t end = line.find(" |", 2);
            if (end == std::string::npos) continue;
            const std::string term = line.substr(2, end - 2);
            // A word asked about has no space or hyphen, so such terms are left out; a "---" row
            // falls out here too.
            if (term == "Término" || term.find_first_of(" -") != std::string::npos) continue;
            out.insert(term);
        }
        // The banks' names are the reference list's own (an employee's bank on a pay slip).
        std::ifstream banks(std::string(NOMINA_DOCS_DIR) + "/../reference/BCO.csv");
        for (std::string line; std::getline(banks, line);) {
            const std::size_t semi = line.find(';');
            if (line.empty() || line[0] == '#' || semi == std::string::npos) continue;
            std::string word;
            // The added space closes the last word; bytes above 0x7F belong to accented UTF-8
            // letters and stay in it.
            for (char ch : line.substr(semi + 1) + " ") {
                if (std::isalpha(static_cast<unsigned char>(ch)) ||
                    (static_cast<unsigned char>(ch) & 0x80)) {
                    word += ch;
                } else if (!word.empty()) {
                    out.insert(word);
                    word.clear();
                }
            }
        }
        return out;
    }();
    return terms;
}

namespace {

// In the dictionary, or a term of the glossary.
bool spelled(const Dictionary& dictionary, const std::string& word) {
    if (Hunspell_spell(dictionary.handle, word.c_str()) != 0) return true;
    const auto& terms = glossary();
    if (terms.count(word)) return true;
    // A term in small letters, capitalised or in capitals.
    const std::string low = lowered(word);
    // With "prima" in the glossary, "Prima" passes by its equal tail and "PRIMA" by having no
    // small letter, while "PrIma" fails. An empty word equals its lowered form, so substr(1) is
    // not reached for it.
    return terms.count(low) && low != word && (word.substr(1) == low.substr(1) || [&] {
               for (char ch : word)
                   if (std::islower(static_cast<unsigned char>(ch))) return false;
               return true;
           }());
}

}  // namespace

bool known(const std::string& word) {
    static const Dictionary dictionary;
    // The pages repeat their words: each looked up once.
    static std::map<std::string, bool> seen;
    if (const auto at = seen.find(word); at != seen.end()) return at->second;
    bool& answer = seen[word];
    answer = spelled(dictionary, word);
    return answer;
}

}  // namespace spanish
