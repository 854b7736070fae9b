#include "desk/words.h"

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "data/schema.h"

namespace desk {

namespace {

std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
    return s;
}

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A word of an option's name as it is written: the command line's names go without their
// accents ("politica", "clasificacion", "anio").
std::string written_word(const std::string& word) {
    static const std::map<std::string, std::string> kWritten = {
        {"anio", "año"},          {"area", "área"},         {"basico", "básico"},
        {"codigo", "código"},     {"compania", "compañía"}, {"credito", "crédito"},
        {"debito", "débito"},     {"dias", "días"},         {"economica", "económica"},
        {"nomina", "nómina"},     {"numero", "número"},     {"pagina", "página"},
        {"politica", "política"}, {"razon", "razón"},       {"telefono", "teléfono"},
        {"ultimo", "último"},
    };
    if (const auto it = kWritten.find(word); it != kWritten.end()) return it->second;
    // "clasificacion", "pension": the endings that always take their accent.
    for (const char* ending : {"cion", "sion"}) {
        const std::string e = ending;
        if (word.size() > e.size() + 1 && word.compare(word.size() - e.size(), e.size(), e) == 0)
            return word.substr(0, word.size() - 3) + "ión";
    }
    return word;
}

// "--codigo-desde" as words: "código desde".
std::string option_words(const std::string& option) {
    std::string w = option.rfind("--", 0) == 0 ? option.substr(2) : option;
    std::transform(w.begin(), w.end(), w.begin(), [](char ch) {
        return ch == '-' ? ' ' : static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    });
    std::string out, word;
    for (std::size_t i = 0; i <= w.size(); ++i) {
        if (i == w.size() || w[i] == ' ') {
            out += written_word(word) + (i == w.size() ? "" : " ");
            word.clear();
        } else {
            word += w[i];
        }
    }
    return out;
}

// A label named inside a sentence: one that begins with an article reads as the sentence's
// own words ("la sucursal"), any other between quotes («Alcance»).
std::string named(const std::string& label) {
    static const std::regex article("^(El|La|Los|Las) ");
    if (std::regex_search(label, article))
        return static_cast<char>(label[0] + 32) + label.substr(1);
    return "«" + label + "»";
}

// Replaces each match of `re` in `text` by what `by` makes of it.
template <class F>
std::string replaced(const std::string& text, const std::regex& re, F by) {
    std::string out;
    std::size_t last = 0;
    for (std::sregex_iterator m(text.begin(), text.end(), re), e; m != e; ++m) {
        out += text.substr(last, static_cast<std::size_t>(m->position()) - last);
        out += by(*m);
        last = static_cast<std::size_t>(m->position() + m->length());
    }
    return out + text.substr(last);
}

// A code the database keeps (a table's prefix, a field with "." or "_").
bool table_code(const std::string& code) {
    if (code.find('.') != std::string::npos || code.find('_') != std::string::npos) return true;
    return data::table_by_name(code) != nullptr;
}

}  // namespace

std::pair<std::string, std::string> heading_of(const std::string& description) {
    std::size_t cut = description.size();
    for (const char* at : {" (", ": ", "; "}) cut = std::min(cut, description.find(at));
    std::string head = capitalised(description.substr(0, cut));
    std::string rest = cut < description.size() ? description.substr(cut) : std::string();
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == ':' || rest[0] == ';')) rest.erase(0, 1);
    return {head, capitalised(rest)};
}

FieldWords field_words(const std::string& option, const std::string& description) {
    // "Todos (por omisión), Sucursal ...", or a first clause of a letter ("P: parafiscales").
    static const std::regex choices("^([^ (,:;]+ \\(por omisión\\)|[A-Z]{1,2}: )");
    static const std::regex condition("^[Cc]on (--[a-z-]+)[:,] (.+)$");
    static const std::regex scope("^([A-ZÁÉÍÓÚ][a-záéíóúñ]+): (.+)$");
    static const std::regex listed("^[^(;:]*(, | o )");
    const std::string desc = capitalised(description);
    std::smatch m;
    FieldWords w;
    if (std::regex_search(desc, m, choices)) {
        w.label = capitalised(option_words(option));
        w.hint = w.label + ": " + desc;
        return w;
    }
    if (std::regex_match(desc, m, condition)) {
        w.label = field_words(option, m[2]).label;
        w.hint = desc;
        return w;
    }
    if (std::regex_match(desc, m, scope)) {
        // "Novedades: código de novedad inicial", "Presentación: Unico, Consolidado o Sucursal".
        const std::string what = m[1], rest = m[2];
        if (std::regex_search(rest, listed) && !std::regex_search(rest, choices)) {
            w.label = what;
        } else {
            w.label = field_words(option, rest).label + " (" +
                      static_cast<char>(what[0] >= 'A' && what[0] <= 'Z' ? what[0] + 32 : what[0]) +
                      what.substr(1) + ")";
        }
        w.hint = desc;
        return w;
    }
    w.label = heading_of(desc).first;
    if (w.label.size() < desc.size()) w.hint = desc;
    return w;
}

std::string office_notice(const std::string& text) {
    static const std::regex review("Para La Variable [^ ]+ Revise el Dato");
    return std::regex_replace(
        text, review,
        "Falta el dato de un parámetro del proceso: el administrador lo completa en sus "
        "parámetros");
}

std::string named_options(const std::string& text,
                          const std::map<std::string, std::string>& labels) {
    // Each option by its field's label, when that is short and names no option itself.
    static const std::regex option("--[a-z][a-z0-9-]*");
    return replaced(text, option, [&labels](const std::smatch& m) {
        const auto it = labels.find(m.str());
        const std::string& label = it == labels.end() ? std::string() : it->second;
        if (label.empty() || label.find("--") != std::string::npos ||
            std::count(label.begin(), label.end(), ' ') > 5)
            return "«" + capitalised(option_words(m.str())) + "»";
        return named(label);
    });
}

std::string office_words(const std::string& text,
                         const std::map<std::string, std::string>& labels) {
    std::string t = text;
    // The command that grants a right, and the rights' clauses with their keys.
    static const std::regex see("\\s*\\(ver [a-z-]+\\)");
    static const std::regex needs("\\s*[;,]?\\s*requiere (el derecho|los derechos) [^;()]*");
    static const std::regex rights(";\\s*derechos? [^;()]*");
    t = std::regex_replace(t, see, "");
    t = std::regex_replace(t, needs, "");
    t = std::regex_replace(t, rights, "");
    // A parenthesis that only names options, or only codes the database keeps, or that
    // points at a parameter by its key.
    static const std::regex options_only("\\s*\\(\\s*--[a-z-]+(\\s*(,|y)\\s*--[a-z-]+)*\\s*\\)");
    t = std::regex_replace(t, options_only, "");
    static const std::regex codes("\\s*\\(([A-Z][A-Z0-9_.]*(,? [A-Z][A-Z0-9_.]*)*)\\)");
    t = replaced(t, codes, [](const std::smatch& m) {
        static const std::regex code("[A-Z][A-Z0-9_.]*");
        const std::string inside = m[1];
        for (std::sregex_iterator c(inside.begin(), inside.end(), code), e; c != e; ++c)
            if (!table_code(c->str())) return m.str();
        return std::string();
    });
    static const std::regex parameter(
        "\\s*\\([^()]*\\b([A-Za-z][A-Za-z0-9]*:[A-Za-z_][A-Za-z0-9_]*|[A-Z][A-Z0-9]*_[A-Z0-9_]+)"
        "\\b[^()]*\\)");
    t = std::regex_replace(t, parameter, "");
    // A settings file the program keeps, by what it is.
    static const std::regex settings("\\b(del|el) archivo [A-Za-z0-9_]+\\.(INI|ini)\\b");
    t = std::regex_replace(t, settings, "$1 archivo de configuración");
    // A run of the period's options: "de --anio y --mes" is "del mes".
    static const std::regex run(
        "(\\b(de|del|en) )?(--(tipo-nomina|clase-nomina|anio|mes|periodo))"
        "((,\\s*|\\s+y\\s+|\\s+)--(tipo-nomina|clase-nomina|anio|mes|periodo))*\\b");
    t = replaced(t, run, [](const std::smatch& m) {
        const std::string all = m.str();
        const std::string unit = all.find("--periodo") != std::string::npos ? "periodo"
                                 : all.find("--mes") != std::string::npos   ? "mes"
                                 : all.find("--anio") != std::string::npos  ? "año"
                                                                            : "periodo";
        const std::string before = m[2];
        if (before == "de" || before == "del") return "del " + unit;
        if (before == "en") return "en el " + unit;
        return "el " + unit;
    });
    t = named_options(t, labels);
    // A date as the office writes it, and what the replacements leave twice.
    static const std::pair<const char*, const char*> fixes[] = {
        {"AAAA-MM-DD", "dd/mm/aaaa"},
        {"del mes del mes", "del mes"},
        {"periodo de nómina del periodo", "periodo de nómina elegido arriba"},
        {"el periodo el periodo", "el periodo elegido arriba"},
        {" de el ", " del "},
        {" a el ", " al "},
    };
    for (const auto& [from, to] : fixes) {
        for (std::size_t at = t.find(from); at != std::string::npos; at = t.find(from, at))
            t.replace(at, std::string(from).size(), to);
    }
    return trimmed(t);
}

std::string file_words(const std::string& name) {
    // The exports whose file the system names after their procedure, by what they hold.
    static const std::map<std::string, std::string> kExports = {
        {"Beno2_Aut053c", "Autoliquidación por empleado"},
    };
    static const std::map<std::string, std::string> kKinds = {{".xlsx", "hoja de cálculo"},
                                                              {".txt", "texto ASCII"},
                                                              {".html", "página HTML"},
                                                              {".xml", "XML"}};
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return name;
    const auto what = kExports.find(name.substr(0, dot));
    const auto kind = kKinds.find(name.substr(dot));
    if (what == kExports.end() || kind == kKinds.end()) return name;
    return what->second + " (" + kind->second + ")";
}

std::string files_in_words(const std::string& text) {
    static const std::regex file("\\b[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9]+\\.[a-z]{3,4}\\b");
    std::string out;
    std::size_t from = 0;
    for (std::sregex_iterator m(text.begin(), text.end(), file), e; m != e; ++m) {
        out += text.substr(from, static_cast<std::size_t>(m->position(0)) - from);
        out += file_words(m->str());
        from = static_cast<std::size_t>(m->position(0) + m->length(0));
    }
    return out + text.substr(from);
}

}  // namespace desk
