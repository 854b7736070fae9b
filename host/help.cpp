#include "host/help.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>
#include <utility>

#include "host/option_names.h"
#include "runtime/trace.h"

namespace host {

namespace {

// The characters of a UTF-8 text, not its bytes: what a terminal's columns count.
std::size_t columns_of(const std::string& s) {
    std::size_t n = 0;
    for (const unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The byte where the first `columns` characters of `s` end.
std::size_t byte_at_column(const std::string& s, std::size_t columns) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (seen == columns) return i;
            ++seen;
        }
    }
    return s.size();
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The edits (insertions, deletions, changes, and two letters swapped) from one word to another.
std::size_t edits(const std::string& a, const std::string& b) {
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

// The formatter of the program's help: CLI11's, with every line wrapped to the width.
class WrappingFormatter : public CLI::Formatter {
  public:
    explicit WrappingFormatter(std::size_t width) : width_(width) {}
    // An option's names without the older spellings it still takes.
    std::string make_option_name(const CLI::Option* opt, bool is_positional) const override {
        if (is_positional) return CLI::Formatter::make_option_name(opt, is_positional);
        std::string names;
        for (const std::string& s : opt->get_snames()) names += (names.empty() ? "-" : ",-") + s;
        for (const std::string& l : opt->get_lnames()) {
            if (!older_spelling(l)) names += (names.empty() ? "--" : ",--") + l;
        }
        return names;
    }
    // The option's names padded by the columns they take, not their bytes ("--año").
    std::string make_option(const CLI::Option* opt, bool is_positional) const override {
        std::string name = "  " + make_option_name(opt, is_positional) + make_option_opts(opt);
        const std::string desc = make_option_desc(opt);
        const std::size_t column = get_column_width();
        if (desc.empty()) return name + "\n";
        if (columns_of(name) >= column) return name + "\n" + std::string(column, ' ') + desc + "\n";
        return name + std::string(column - columns_of(name), ' ') + desc + "\n";
    }
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        return wrap_help(CLI::Formatter::make_help(app, std::move(name), mode), width_,
                         get_column_width());
    }

  private:
    std::size_t width_;
};

// English words an office may type for the Spanish options.
const std::vector<std::pair<std::string, std::string>>& english_options() {
    static const std::vector<std::pair<std::string, std::string>> words = {
        {"--year", "--anio"},
        {"--month", "--mes"},
        {"--period", "--periodo"},
        {"--database", "--db"},
        {"--payroll-type", "--tipo-nomina"}};
    return words;
}

std::string after(const std::string& what, const std::string& lead) {
    const std::size_t at = what.find(lead);
    return at == std::string::npos ? std::string() : what.substr(at + lead.size());
}

// The options the parser knows on the program and on the command that was being read.
std::vector<std::string> option_names(const CLI::App& app) {
    std::vector<std::string> names;
    auto add = [&names](const CLI::App& a) {
        for (const CLI::Option* opt : a.get_options()) {
            for (const std::string& name : opt->get_lnames()) {
                if (!older_spelling(name)) names.push_back("--" + name);
            }
        }
    };
    add(app);
    for (const CLI::App* sub : app.get_subcommands()) add(*sub);
    return names;
}

std::vector<std::string> command_names(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        names.push_back(sub->get_name());
    return names;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}

// The commands as the help lists them: one line per stage of the month, its heading and
// its commands.
std::string commands_by_group(const CLI::App& app) {
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        auto at = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.first == sub->get_group(); });
        if (at == groups.end()) at = groups.insert(groups.end(), {sub->get_group(), {}});
        at->second.push_back(sub->get_name());
    }
    std::string out;
    for (const auto& [group, names] : groups) out += "\n  " + group + ": " + joined(names);
    return out;
}

// The option a CLI11 message names first ("--periodo: 1 required TEXT missing").
std::string named_option(const std::string& what) {
    const std::size_t at = what.find("--");
    if (at == std::string::npos) return {};
    std::size_t end = at;
    while (end < what.size() && what[end] != ':' && what[end] != ' ' && what[end] != ',') ++end;
    return what.substr(at, end - at);
}

// What was typed that the parser did not take, as its message lists it.
std::vector<std::string> not_expected(const std::string& what) {
    std::string rest = after(what, "were not expected: ");
    if (rest.empty()) rest = after(what, "was not expected: ");
    std::vector<std::string> words;
    std::string word;
    for (const char c : rest) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

GlobalOptions& command_options() {
    static GlobalOptions options;
    return options;
}

std::string shell_quoted(const std::string& s) {
    const bool plain = !s.empty() && s.find_first_not_of(
                                         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN"
                                         "OPQRSTUVWXYZ0123456789_-./:=@,+") == std::string::npos;
    if (plain) return s;
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::size_t help_width() {
    winsize size{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 40)
        return size.ws_col;
    return 80;
}

std::string wrap_help(const std::string& text, std::size_t width, std::size_t column) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool newline = end != std::string::npos;
        if (!newline) end = text.size();
        std::string line = text.substr(start, end - start);
        start = newline ? end + 1 : text.size();

        // The column a broken line goes on under: the description's, when the line has one.
        std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) indent = 0;
        if (line.size() > column && line[column - 1] == ' ' && line[column] != ' ' &&
            line.compare(0, 2, "  ") == 0 && indent < column)
            indent = column;
        else if (line.size() > column && line.find_first_not_of(' ') == column)
            indent = column;
        while (columns_of(line) > width && indent + 10 < width) {
            const std::size_t limit = byte_at_column(line, width);
            std::size_t cut = line.rfind(' ', limit);
            if (cut == std::string::npos || cut <= indent) {
                cut = line.find(' ', limit);
                if (cut == std::string::npos) break;
            }
            std::size_t rest = line.find_first_not_of(' ', cut);
            if (rest == std::string::npos) {
                line.erase(cut);
                break;
            }
            std::size_t keep = cut;
            while (keep > 0 && line[keep - 1] == ' ') --keep;
            out += line.substr(0, keep) + "\n";
            line = std::string(indent, ' ') + line.substr(rest);
        }
        out += line;
        if (newline) out += "\n";
    }
    return out;
}

void spanish_help(CLI::App& app, std::size_t width) {
    auto f = std::make_shared<WrappingFormatter>(width);
    f->column_width(30);
    for (const auto& [word, spanish] :
         std::initializer_list<std::pair<const char*, const char*>>{{"Usage", "Uso"},
                                                                    {"OPTIONS", "OPCIONES"},
                                                                    {"SUBCOMMAND", "ORDEN"},
                                                                    {"SUBCOMMANDS", "ÓRDENES"},
                                                                    {"Positionals", "Posicionales"},
                                                                    {"REQUIRED", "OBLIGATORIA"},
                                                                    {"Env", "Entorno"},
                                                                    {"Needs", "Necesita"},
                                                                    {"Excludes", "Excluye"},
                                                                    {"TEXT", "TEXTO"},
                                                                    {"INT", "ENTERO"},
                                                                    {"UINT", "ENTERO"},
                                                                    {"FLOAT", "NÚMERO"}}) {
        f->label(word, spanish);
    }
    app.formatter(f);
    app.option_defaults()->group("Opciones");
    app.set_help_flag("-h," + option_names("--ayuda"), "mostrar esta ayuda y salir");
}

std::string nearest_word(const std::string& typed, const std::vector<std::string>& words) {
    const std::string t = lower(typed);
    // A word that begins with what was typed is what was meant.
    if (t.size() >= 3) {
        for (const std::string& w : words)
            if (lower(w).rfind(t, 0) == 0) return w;
    }
    std::string best;
    std::size_t best_edits = 0;
    for (const std::string& w : words) {
        const std::size_t e = edits(t, lower(w));
        if (best.empty() || e < best_edits) {
            best = w;
            best_edits = e;
        }
    }
    // A word a third changed is another word.
    const std::size_t allowed = std::max<std::size_t>(2, t.size() / 3);
    return !best.empty() && best_edits <= allowed && best_edits < t.size() ? best : std::string();
}

std::string spanish_parse_error(const CLI::ParseError& e, const CLI::App& app) {
    const std::string what = e.what();
    const std::vector<std::string> commands = command_names(app);
    bool command_given = false;
    for (const CLI::App* sub : app.get_subcommands()) command_given = command_given || *sub;
    // What the parser did not take: an option it does not know first, else the first word.
    std::vector<std::string> extra = app.remaining();
    for (const CLI::App* sub : app.get_subcommands())
        for (const std::string& w : sub->remaining()) extra.push_back(w);
    if (dynamic_cast<const CLI::ExtrasError*>(&e) && extra.empty()) extra = not_expected(what);
    std::string unknown_option;
    for (const std::string& w : extra) {
        if (w.rfind("-", 0) == 0 && w.size() > 1) {
            unknown_option = w.substr(0, w.find('='));
            break;
        }
    }
    if (!unknown_option.empty()) {
        std::string hint;
        for (const auto& [english, spanish] : english_options())
            if (lower(unknown_option) == english) hint = spanish;
        if (hint.empty()) hint = nearest_word(unknown_option, option_names(app));
        return "opción desconocida: " + unknown_option +
               (hint.empty() ? std::string() : " (¿quiso decir " + hint + "?)");
    }
    if (!command_given && !extra.empty()) {
        const std::string hint = nearest_word(extra.front(), commands);
        return "orden desconocida: " + extra.front() +
               (hint.empty() ? std::string() : " (¿quiso decir " + hint + "?)") +
               "; las órdenes son:" + commands_by_group(app);
    }
    if (dynamic_cast<const CLI::RequiredError*>(&e)) {
        if (what.find("subcommand") != std::string::npos) {
            // A command given without its kind names the kinds it takes, not every command.
            const CLI::App* given = &app;
            std::string path;
            for (bool deeper = true; deeper;) {
                deeper = false;
                for (const CLI::App* sub : given->get_subcommands()) {
                    if (!*sub) continue;
                    given = sub;
                    path += (path.empty() ? "" : " ") + sub->get_name();
                    deeper = true;
                    break;
                }
            }
            if (given != &app) {
                std::vector<std::string> kinds;
                for (const CLI::App* kind :
                     given->get_subcommands([](const CLI::App*) { return true; }))
                    if (!kind->get_group().empty()) kinds.push_back(kind->get_name());
                return "falta la clase de " + path + "; las clases de " + path +
                       " son: " + joined(kinds);
            }
            return "falta la orden; las órdenes son:" + commands_by_group(app);
        }
        const std::size_t end = what.find(" is required");
        return "falta la opción obligatoria " + what.substr(0, end);
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        std::string all;
        for (const std::string& w : extra) all += (all.empty() ? "" : " ") + w;
        return "argumentos no esperados: " + all +
               " (cada valor va tras su opción, p. ej. --anio 2026)";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        const std::string option = named_option(what);
        if (what.find("missing") != std::string::npos && !option.empty())
            return "falta el valor de la opción " + option;
        if (!option.empty()) return "la opción " + option + " recibió más valores de los que toma";
        return "falta el valor de una opción";
    }
    if (dynamic_cast<const CLI::ValidationError*>(&e) ||
        dynamic_cast<const CLI::ConversionError*>(&e)) {
        const std::string option = named_option(what);
        const std::size_t colon = what.find(": ");
        const std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        return option.empty() ? "valor no válido: " + reason
                              : "valor no válido para " + option + ": " + reason;
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&e)) return "opciones que se excluyen: " + what;
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) ||
        dynamic_cast<const CLI::OptionNotFound*>(&e))
        return "opción desconocida: " + named_option(what);
    return "error en la línea de órdenes: " + what;
}

void set_command_options(const GlobalOptions& options) {
    command_options() = options;
}

bool verbose_run() {
    return command_options().verbose;
}

std::string whole_command(const std::string& words) {
    const GlobalOptions& o = command_options();
    std::string out = "nomina " + words;
    if (!o.db.empty()) out += " --db " + shell_quoted(rt::mask_passwords(o.db));
    if (!o.user.empty()) out += " --usuario " + shell_quoted(o.user);
    return out;
}

}  // namespace host
