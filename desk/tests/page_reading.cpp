#include "desk/tests/page_reading.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/schema.h"
#include "desk/tests/spanish.h"
#include "runtime/table.h"

namespace page_reading {

namespace {

struct Element {
    std::string name, cls, id;
};

std::string decoded(const std::string& text) {
    static const std::pair<const char*, const char*> entities[] = {{"&amp;", "&"}, {"&lt;", "<"},
                                                                   {"&gt;", ">"},  {"&quot;", "\""},
                                                                   {"&#39;", "'"}, {"&nbsp;", " "}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, ch] : entities) {
                const std::string e = entity;
                if (text.compare(i, e.size(), e) == 0) {
                    out += ch;
                    i += e.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A tag's name and attributes, from the text between its "<" and ">".
struct Tag {
    std::string name;
    bool closing = false;
    std::map<std::string, std::string> attrs;
};
Tag tag_of(const std::string& inside) {
    Tag t;
    std::size_t i = 0;
    if (i < inside.size() && inside[i] == '/') {
        t.closing = true;
        ++i;
    }
    while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i])) &&
           inside[i] != '/')
        t.name += static_cast<char>(std::tolower(static_cast<unsigned char>(inside[i++])));
    while (i < inside.size()) {
        while (i < inside.size() &&
               (std::isspace(static_cast<unsigned char>(inside[i])) || inside[i] == '/'))
            ++i;
        std::string name;
        while (i < inside.size() && inside[i] != '=' &&
               !std::isspace(static_cast<unsigned char>(inside[i])) && inside[i] != '/')
            name += inside[i++];
        if (name.empty()) break;
        std::string value;
        if (i < inside.size() && inside[i] == '=') {
            ++i;
            const char quote = i < inside.size() ? inside[i] : '\0';
            if (quote == '"' || quote == '\'') {
                const std::size_t end = inside.find(quote, i + 1);
                value = inside.substr(i + 1,
                                      end == std::string::npos ? std::string::npos : end - i - 1);
                i = end == std::string::npos ? inside.size() : end + 1;
            } else {
                while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i])))
                    value += inside[i++];
            }
        }
        t.attrs[name] = decoded(value);
    }
    return t;
}

bool has_class(const Element& e, const char* cls) {
    const std::string c = " " + e.cls + " ";
    return c.find(std::string(" ") + cls + " ") != std::string::npos;
}

const std::set<std::string>& void_elements() {
    static const std::set<std::string> v = {"input", "br", "meta", "link", "img", "hr"};
    return v;
}

// What the text inside the open elements is: the innermost element that says.
Piece::Kind kind_in(const std::vector<Element>& open, bool& red) {
    red = false;
    for (auto e = open.rbegin(); e != open.rend(); ++e) {
        if (e->name == "th") return Piece::Heading;
        if (e->name == "td") return Piece::Cell;
        if (e->name == "option" || e->name == "output" || e->name == "textarea")
            return Piece::Value;
        if (e->name == "pre") return has_class(*e, "texto") ? Piece::Value : Piece::Notice;
        if (e->name == "li") {
            for (auto up = e + 1; up != open.rend(); ++up) {
                if (up->name == "ul" && has_class(*up, "mensajes")) {
                    red = has_class(*e, "error");
                    return Piece::Notice;
                }
            }
        }
        if (e->name == "p") {
            if (has_class(*e, "mensajes")) {
                red = true;
                return Piece::Notice;
            }
            if (has_class(*e, "ayuda")) return Piece::Help;
            if (e->id == "fin") return Piece::Notice;
        }
    }
    return Piece::Label;
}

bool folded_in(const std::vector<Element>& open) {
    return std::any_of(open.begin(), open.end(),
                       [](const Element& e) { return e.name == "details"; });
}

}  // namespace

std::vector<Piece> pieces_of(const std::string& page) {
    std::vector<Piece> out;
    std::vector<Element> open;
    std::string text;
    int skipped = 0;  // inside a script, style or title
    auto add = [&](Piece::Kind kind, const std::string& t, bool red) {
        const std::string shown = trimmed(t);
        if (shown.empty()) return;
        out.push_back({kind, shown, folded_in(open), red});
    };
    auto flush = [&] {
        if (skipped == 0) {
            bool red = false;
            const Piece::Kind k = kind_in(open, red);
            add(k, decoded(text), red);
        }
        text.clear();
    };
    for (std::size_t i = 0; i < page.size();) {
        if (page[i] != '<') {
            text += page[i++];
            continue;
        }
        if (page.compare(i, 4, "<!--") == 0) {
            const std::size_t end = page.find("-->", i);
            i = end == std::string::npos ? page.size() : end + 3;
            continue;
        }
        const std::size_t end = page.find('>', i);
        if (end == std::string::npos) break;
        const std::string inside = page.substr(i + 1, end - i - 1);
        i = end + 1;
        if (!inside.empty() && inside[0] == '!') continue;
        const Tag t = tag_of(inside);
        // An accelerator's letter and a bold word stay in the text around them.
        static const std::set<std::string> inline_tags = {"u", "b", "i", "em", "strong"};
        if (inline_tags.count(t.name)) continue;
        flush();
        if (t.name == "script" || t.name == "style" || t.name == "title") {
            skipped += t.closing ? -1 : 1;
            continue;
        }
        if (t.closing) {
            for (std::size_t k = open.size(); k-- > 0;) {
                if (open[k].name == t.name) {
                    open.resize(k);
                    break;
                }
            }
            continue;
        }
        Element e{t.name, t.attrs.count("class") ? t.attrs.at("class") : std::string(),
                  t.attrs.count("id") ? t.attrs.at("id") : std::string()};
        // What an element carries in its attributes: a field's value, a hint.
        if (skipped == 0) {
            open.push_back(e);
            if (t.attrs.count("title")) add(Piece::Help, t.attrs.at("title"), false);
            if (t.name == "input") {
                const std::string type = t.attrs.count("type") ? t.attrs.at("type") : "text";
                if (type != "hidden" && type != "checkbox" && type != "file" &&
                    t.attrs.count("value"))
                    add(Piece::Value, t.attrs.at("value"), false);
                if (t.attrs.count("placeholder"))
                    add(Piece::Help, t.attrs.at("placeholder"), false);
            }
            open.pop_back();
        }
        if (!void_elements().count(t.name)) open.push_back(e);
    }
    flush();
    return out;
}

namespace {

const char* kind_name(Piece::Kind k) {
    switch (k) {
        case Piece::Label:
            return "una etiqueta";
        case Piece::Heading:
            return "un encabezado";
        case Piece::Cell:
            return "una celda";
        case Piece::Value:
            return "un campo";
        case Piece::Notice:
            return "un aviso";
        case Piece::Help:
            return "una ayuda";
    }
    return "";
}

bool words_of_the_window(Piece::Kind k) {
    return k == Piece::Label || k == Piece::Heading || k == Piece::Notice || k == Piece::Help;
}

// A word of the window's own texts that is neither Spanish (the Spanish dictionary of
// Colombia, with its inflections) nor a term of the system's glossary: English, a table's or
// a variable's name, an abbreviation, a word written without its accent.
std::string unknown_word(const std::string& text, bool codes_allowed) {
    std::string word;
    bool digits = false;
    std::size_t end = 0;  // where the word ends in the text
    auto check = [&]() -> std::string {
        std::string w;
        w.swap(word);
        const bool had_digits = digits;
        digits = false;
        // A figure, a code with digits or a single letter is no word to look up.
        std::size_t letters = 0;
        for (char ch : w) letters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        if (had_digits || letters < 2) return {};
        // A run's notice names the office's own codes (a voucher "NOM", an import's "EMP").
        const bool code = letters <= 4 && std::all_of(w.begin(), w.end(), [](char ch) {
                              return std::isupper(static_cast<unsigned char>(ch)) != 0;
                          });
        if (code && codes_allowed) return {};
        // A code followed by what it is ("EMP (empleados)") is explained.
        if (code && text.compare(end, 2, " (") == 0 && end + 2 < text.size() &&
            std::islower(static_cast<unsigned char>(text[end + 2])))
            return {};
        return spanish::known(w) ? std::string() : w;
    };
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const unsigned char ch = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        if (std::isalpha(ch)) {
            word += static_cast<char>(ch);
            continue;
        }
        if (std::isdigit(ch)) {
            digits = true;
            word += static_cast<char>(ch);
            continue;
        }
        // A letter of Latin-1 written in two bytes (á, ñ, ü, É): part of the word; any other
        // character outside ASCII («, », ª, º, –, …) ends it.
        if (ch == 0xC3 && i + 1 < text.size()) {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0xBF && next != 0x97 && next != 0xB7) {
                word += text.substr(i, 2);
                ++i;
                continue;
            }
        }
        end = i;
        if (!word.empty())
            if (std::string w = check(); !w.empty()) return w;
        word.clear();
        digits = false;
        // The rest of a character of several bytes.
        while (ch >= 0xC0 && i + 1 < text.size() &&
               (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
            ++i;
    }
    return {};
}

// A heading that reads as a field's name in small letters: a declared field whose name joins
// words with "_" ("EMP_SS" as "Emp ss"), one of them cut short ("ss", "suc", "repr"), as no
// caption of words ("Fecha final") is.
bool decapitalised_field(const std::string& heading);
const std::set<std::string>& decapitalised_fields() {
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        for (rt::Table* t : data::all_tables()) {
            for (const rt::Field& f : t->fields()) {
                const std::string& n = f.name;
                if (n.find('_') == std::string::npos) continue;
                std::string h;
                for (char ch : n)
                    h += ch == '_'
                             ? ' '
                             : static_cast<char>(
                                   h.empty() ? ch : std::tolower(static_cast<unsigned char>(ch)));
                out.insert(h);
            }
        }
        return out;
    }();
    return names;
}

bool decapitalised_field(const std::string& heading) {
    if (!decapitalised_fields().count(heading)) return false;
    static const std::set<std::string> words = {
        "de",   "del",  "la",   "el",   "en",   "por",  "y",   "a",   "con",
        "sin",  "los",  "las",  "al",   "su",   "mes",  "año", "dia", "día",
        "tipo", "base", "pago", "neto", "hora", "dias", "días"};
    std::string word;
    for (std::size_t i = 0; i <= heading.size(); ++i) {
        if (i < heading.size() && heading[i] != ' ') {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(heading[i])));
            continue;
        }
        if (!word.empty() && word.size() <= 4 && !words.count(word)) return true;
        word.clear();
    }
    return false;
}

// A word of the text that is a table's name ("MCN", "CCU"), unless it is a term of the
// glossary too.
std::string table_name(const std::string& text) {
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        for (rt::Table* t : data::all_tables())
            if (!spanish::glossary().count(t->name())) out.insert(t->name());
        return out;
    }();
    // A code followed by what it is ("EMP (empleados)") is explained, not the machinery.
    static const std::regex word("\\b([A-Z][A-Z0-9]{1,5})\\b(?! \\([a-záéíóúñ])");
    for (std::sregex_iterator m(text.begin(), text.end(), word), e; m != e; ++m)
        if (names.count((*m)[1].str())) return (*m)[1].str();
    return {};
}

struct Rule {
    const char* what;
    bool (*applies)(Piece::Kind);
    std::regex pattern;
};

bool any_kind(Piece::Kind) {
    return true;
}
bool not_data(Piece::Kind k) {
    return words_of_the_window(k);
}
bool shown_figures(Piece::Kind k) {
    return k != Piece::Help;
}
bool cells(Piece::Kind k) {
    return k == Piece::Cell;
}
bool asked(Piece::Kind k) {
    return k == Piece::Label || k == Piece::Help;
}

const std::vector<Rule>& rules() {
    static const std::vector<Rule> all = {
        // The machinery: what the system keeps for itself.
        {"nombre de campo", any_kind, std::regex("\\b[A-Z][A-Z0-9]{1,5}[.:][A-Z][A-Z0-9_]*\\b")},
        {"nombre de campo", not_data, std::regex("\\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\\b")},
        {"clave técnica", any_kind,
         std::regex("\\b[A-Za-z][A-Za-z0-9]*:[A-Za-z_][A-Za-z0-9_]*\\b")},
        {"nombre de opción", any_kind, std::regex("(^|[\\s(«\"'])--[a-z]")},
        {"archivo interno", any_kind,
         std::regex("\\b[A-Za-z0-9_]+\\.(INI|ini|dll|DLL|so|trace\\.txt)\\b")},
        {"ruta del servidor", any_kind, std::regex("(^|[\\s(=:])(/[A-Za-z0-9._-]+){2,}")},
        {"línea de órdenes", any_kind, std::regex("\\bnomina [a-z]+(-[a-z]+)* [^\\n]*--")},
        // Figures and dates off the system's pictures.
        // Thousands after commas ("1,423,500", "1,500"), but not a rate's decimals ("0,522 %").
        {"cifra agrupada con comas", shown_figures,
         std::regex("\\b[1-9][0-9]{0,2}((,[0-9]{3}){2,}|,[0-9]{3}(?![0-9]|\\s*%))(\\.[0-9]+)?")},
        {"decimales tras un punto", shown_figures,
         std::regex("(^|[^0-9.,A-Za-z])[0-9]+\\.[0-9]{1,2}($|[^0-9.])")},
        {"decimales sin redondear", shown_figures, std::regex("\\b[0-9]+\\.[0-9]{4,}\\b")},
        {"fecha con puntos", shown_figures, std::regex("\\b[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}\\b")},
        {"fecha de la base de datos", shown_figures,
         std::regex("\\b[0-9]{4}-[0-9]{2}-[0-9]{2}\\b")},
        {"fecha de la base de datos", shown_figures,
         std::regex("\\b(19|20)[0-9]{2}(0[1-9]|1[0-2])(0[1-9]|[12][0-9]|3[01])\\b")},
        {"fecha pedida como la base de datos", asked, std::regex("AAAA-MM-DD")},
        {"nombre de campo", any_kind, std::regex("\\b[A-Z]{2,6}\\.[A-Z][A-Za-z0-9_]+")},
        {"código interno", not_data, std::regex("\\b[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]+\\b")},
        {"mensaje del motor de la base de datos", any_kind,
         std::regex("database is locked|no such (table|column)|syntax error|constraint failed|"
                    "SQLITE|sqlite3|violates [a-z ]*constraint|does not exist|duplicate key|"
                    "deadlock detected|server closed the connection|could not (connect|serialize)",
                    std::regex::icase)},
        // A period as the system keeps it ("202701", "2027011", "2026-12-1"), not as the
        // office says it ("enero de 2027, 1.ª quincena").
        {"periodo sin escribir", not_data,
         std::regex("(^|[^0-9.,$])(19|20)[0-9]{2}(0[1-9]|1[0-2])[1-3]?($|[^0-9.,])")},
        {"periodo sin escribir", not_data,
         std::regex("\\b(19|20)[0-9]{2}[-/](0[1-9]|1[0-2])[-/][1-3]\\b")},
        // A list's cell as the system keeps it, not as the office reads it: a field's name
        // for a row ("ClaseEmpleado"), an amount without its sign ("1.500.000,00"), a period
        // ("202701").
        {"nombre de campo en vez de su nombre", cells,
         std::regex("^[A-Z][a-z]+([A-Z][a-z]+)+$|^[A-Z][a-z]+(_[A-Z][a-z]+)+$")},
        {"valor sin «$»", cells, std::regex("^-?[0-9]{1,3}(\\.[0-9]{3})+,[0-9]{2}$")},
        {"periodo sin escribir", cells, std::regex("^(19|20)[0-9]{2}(0[1-9]|1[0-2])$")},
        // A control's name for its caption.
        {"rótulo con el nombre del control", not_data, std::regex("^\\?[A-Za-z][A-Za-z0-9:_]*")},
    };
    return all;
}

}  // namespace

std::vector<std::string> faults_of(const std::string& page, bool administrator, bool failing) {
    std::vector<std::string> out;
    std::set<std::string> said;
    auto fault = [&](const std::string& line) {
        if (said.insert(line).second) out.push_back(line);
    };
    // The text about what was read in it (at `at`), on one line.
    auto excerpt = [](const std::string& text, std::size_t at) {
        auto boundary = [&text](std::size_t i) {
            while (i > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
                --i;
            return i;
        };
        const std::size_t from = at > 45 ? boundary(at - 45) : 0;
        const std::size_t to = boundary(std::min(text.size(), from + 90));
        std::string shown =
            (from > 0 ? "…" : "") + text.substr(from, to - from) + (to < text.size() ? "…" : "");
        for (char& ch : shown)
            if (ch == '\n') ch = ' ';
        return "\"" + shown + "\"";
    };
    bool machinery = false;
    for (const Piece& p : pieces_of(page)) {
        // The folded sections are the administrator's machinery, as it is.
        if (p.folded) {
            machinery = true;
            continue;
        }
        const auto where_at = [&](std::size_t at) {
            return std::string(" en ") + kind_name(p.kind) + ": " + excerpt(p.text, at);
        };
        const std::string where = where_at(0);
        if (words_of_the_window(p.kind)) {
            if (const std::string w = unknown_word(p.text, p.kind == Piece::Notice); !w.empty())
                fault("palabra que no es del español ni del glosario («" + w + "»)" +
                      where_at(p.text.find(w)));
            if (p.kind != Piece::Notice && p.text.find('&') != std::string::npos)
                fault("un \"&\" de acelerador" + where);
        }
        for (const Rule& r : rules()) {
            std::smatch m;
            if (r.applies(p.kind) && std::regex_search(p.text, m, r.pattern))
                fault(std::string(r.what) + where_at(static_cast<std::size_t>(m.position(0))));
        }
        if (words_of_the_window(p.kind) && p.kind != Piece::Notice)
            if (const std::string t = table_name(p.text); !t.empty())
                fault("nombre de tabla («" + t + "»)" + where_at(p.text.find(t)));
        // A notice or a run's line may name a code, but never a table as what it is ("En la
        // tabla PPR: revise ...").
        if (p.kind == Piece::Notice) {
            static const std::regex named("\\b[Tt]abla ([A-Z][A-Z0-9]{1,5})\\b");
            std::smatch m;
            if (std::regex_search(p.text, m, named) && !table_name(m[1].str()).empty())
                fault("nombre de tabla («" + m[1].str() + "»)" +
                      where_at(static_cast<std::size_t>(m.position(1))));
        }
        if (p.kind == Piece::Heading) {
            static const std::regex field("[A-Z][A-Z0-9]*([_:][A-Z0-9]+)*");
            if ((p.text.size() >= 4 && std::regex_match(p.text, field)) ||
                decapitalised_field(p.text))
                fault("nombre de campo por encabezado" + where);
        }
        if (p.kind == Piece::Notice && p.red && !failing) fault("aviso en rojo" + where);
    }
    if (machinery && !administrator)
        fault("la maquinaria (parámetros, depuración, filtros) a quien no es el administrador");
    // A window whose run was done shows its bar full.
    if (page.find("Ventana cerrada: completada<") != std::string::npos) {
        static const std::regex bar("<progress max=\"100\" value=\"([0-9]+)\">");
        std::smatch m;
        if (std::regex_search(page, m, bar) && std::stol(m[1].str()) < 100)
            fault("barra de avance en " + m[1].str() + " % en una corrida terminada");
    }
    return out;
}

std::string view_of(const std::string& page) {
    static const std::regex changing(
        "data-id=\"[^\"]*\"|data-version=\"[^\"]*\"|name=\"token\" value=\"[^\"]*\"|"
        "/ventana/[0-9a-f]+");
    const std::size_t from = page.find("<main");
    const std::size_t to = page.rfind("</main>");
    const std::string main =
        from == std::string::npos
            ? page
            : page.substr(from, to == std::string::npos ? std::string::npos : to - from);
    return std::regex_replace(main, changing, "");
}

}  // namespace page_reading
