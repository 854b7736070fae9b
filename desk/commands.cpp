#include "desk/commands.h"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "desk/page.h"
#include "desk/registry.h"
#include "desk/spawn.h"
#include "desk/users.h"
#include "desk/words.h"
#include "runtime/dates.h"

namespace desk {

namespace {

// One run of a command from the desk: its own folder (where it writes its files), its
// lines as they come, and who may see it.
struct CommandRun {
    std::string id, session, user, title, form;
    bool administrator = false;  // the run's user holds the administrator's role
    std::filesystem::path folder;
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::string> files;
    bool finished = false;
    int status = -1;
    pid_t pid = -1;
    // A file sent that the command writes into: what was sent, and the name it is offered
    // back under when the run changed it.
    std::optional<std::string> sent;
    std::string returned_name;
    // The file sent as the person named it, for the run's lines that name it by the name
    // it takes in the run's folder.
    std::string sent_name;
};

// The name a file sent to a form takes in the run's folder.
constexpr const char* kUploadName = "archivo-recibido.csv";

// A file of the run's own, never an office's output: its trace, the file sent to it and the
// settings files the system keeps for itself (WEP.INI).
bool own_file(const std::string& name) {
    return name == kUploadName || settings_file(name) || name.find(".trace") != std::string::npos;
}

struct Runs {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<CommandRun>> all;
    std::vector<std::thread> readers;
};
Runs& runs() {
    static auto* r = new Runs;
    return *r;
}

const char* status_text(int status) {
    switch (status) {
        case 0:
            return "terminó bien";
        case 1:
            return "terminó con fallas";
        case 2:
            return "no se ejecutó: datos no válidos";
        case 4:
            return "no se ejecutó: otro proceso tiene el período";
        case 5:
            return "falló: error de almacenamiento";
        default:
            return "falló";
    }
}

std::string trimmed_word(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a);
}

// A value typed in a field: one line of printable text.
bool plain_value(const std::string& v) {
    if (v.size() > 256) return false;
    for (unsigned char ch : v) {
        if (ch < 0x20 || ch == 0x7f) return false;
    }
    return true;
}

// A date typed as the office writes it (dd/mm/aaaa) as the command takes it (AAAA-MM-DD);
// one already in that form as it is; empty for anything that is no day of the calendar.
std::string command_date(const std::string& typed) {
    static const std::regex office("([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})");
    static const std::regex command("([0-9]{4})-([0-9]{2})-([0-9]{2})");
    std::smatch m;
    long day = 0, month = 0, year = 0;
    if (std::regex_match(typed, m, office)) {
        day = std::stol(m[1]);
        month = std::stol(m[2]);
        year = std::stol(m[3]);
    } else if (std::regex_match(typed, m, command)) {
        year = std::stol(m[1]);
        month = std::stol(m[2]);
        day = std::stol(m[3]);
    } else {
        return {};
    }
    if (month < 1 || month > 12 || day < 1 || day > rt::days_in_month(month, year)) return {};
    char out[32];
    std::snprintf(out, sizeof out, "%04ld-%02ld-%02ld", year, month, day);
    return out;
}

void refuse(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(message_page("Solicitud rechazada", text), "text/html; charset=utf-8");
}

std::string run_page(CommandRun& r, const std::vector<CommandForm>& forms) {
    static const CommandForm none;
    const CommandForm* form = &none;
    for (const CommandForm& f : forms)
        if (f.id == r.form) form = &f;
    std::lock_guard lock(r.mutex);
    std::string h = "<main id=\"corrida\"><h2 class=\"titulo\">" + escape(r.title) + "</h2>";
    if (!r.finished) {
        // The bar of the last "N de M" the command printed (its progress lines); until one
        // comes, a bar that only says it works.
        static const std::regex counted("([0-9]+) de ([0-9]+)");
        std::smatch m;
        std::string bar = "<progress id=\"en-curso\"></progress>";
        for (auto line = r.lines.rbegin(); line != r.lines.rend(); ++line) {
            if (std::regex_search(*line, m, counted) && std::stol(m[2]) > 0 && m[1].length() < 10 &&
                m[2].length() < 10) {
                bar = "<progress id=\"en-curso\" max=\"" + m[2].str() + "\" value=\"" +
                      std::to_string(std::min(std::stol(m[1]), std::stol(m[2]))) +
                      "\"></progress> " + escape(m[0].str());
                break;
            }
        }
        h += "<p>" + bar + " En curso…</p>";
    } else {
        h += std::string("<p id=\"fin\" class=\"") + (r.status == 0 ? "bien" : "mal") + "\">" +
             escape(r.title) + ": " + status_text(r.status) + " (estado " +
             std::to_string(r.status) + ")</p>";
    }
    h += "<pre class=\"resultado\" id=\"resultado\">";
    std::vector<std::string> technical;
    for (const std::string& line : r.lines) {
        // A line the office does not read (a trace line the command copies) is left out.
        const std::string shown = office_line(line, *form, forms, technical);
        if (!shown.empty() || line.empty()) h += escape(shown) + "\n";
    }
    h += "</pre>";
    // What the office leaves to the administrator: the trace file and the command lines.
    if (r.administrator && !technical.empty()) {
        h += "<details class=\"parametros\"><summary>Detalles técnicos</summary><pre>";
        for (const std::string& line : technical) h += escape(line) + "\n";
        h += "</pre></details>";
    }
    if (r.finished && !r.files.empty()) {
        h += "<h3>Archivos</h3><ul id=\"archivos\">";
        for (const std::string& f : r.files) {
            h += "<li><a href=\"/descarga/" + r.id + "/" + escape(f) + "\" download=\"" +
                 escape(f) + "\">" + escape(file_words(f)) + "</a></li>";
        }
        h += "</ul>";
    }
    h += "<p><a href=\"/\">Volver al menú</a></p></main>";
    return h;
}

// Starts the program with the arguments in the run's folder, its output and errors read
// into the run's lines; false when it could not start.
bool start(const std::shared_ptr<CommandRun>& r, const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    ChildFiles files;
    files.output = fds[1];
    files.errors = fds[1];
    files.folder = r->folder.string();
    const pid_t pid = start_child(argv, files);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    r->pid = pid;
    std::lock_guard lock(runs().mutex);
    runs().readers.emplace_back([r, fd = fds[0]] {
        FILE* in = fdopen(fd, "r");
        char buf[4096];
        while (in && fgets(buf, sizeof buf, in)) {
            std::string line(buf);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            if (!r->sent_name.empty())
                for (std::size_t at = line.find(kUploadName); at != std::string::npos;
                     at = line.find(kUploadName, at + r->sent_name.size()))
                    line.replace(at, std::strlen(kUploadName), r->sent_name);
            std::lock_guard lock(r->mutex);
            r->lines.push_back(std::move(line));
        }
        if (in) fclose(in);
        int status = 0;
        waitpid(r->pid, &status, 0);
        std::vector<std::string> files;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(r->folder, ec)) {
            const std::string name = e.path().filename().string();
            // The run's own files stay out of the downloads.
            if (e.is_regular_file() && !own_file(name)) files.push_back(name);
        }
        // The file sent, offered back under its own name when the command wrote into it.
        if (r->sent) {
            std::ifstream in(r->folder / kUploadName, std::ios::binary);
            std::stringstream now;
            now << in.rdbuf();
            if (in && now.str() != *r->sent &&
                std::find(files.begin(), files.end(), r->returned_name) == files.end()) {
                std::filesystem::rename(r->folder / kUploadName, r->folder / r->returned_name, ec);
                if (!ec) files.push_back(r->returned_name);
            }
        }
        std::sort(files.begin(), files.end());
        std::lock_guard lock(r->mutex);
        r->files = std::move(files);
        r->status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r->finished = true;
    });
    return true;
}

// The name a file sent comes back under: the sent file's own name when it is letters,
// digits, ".", "-" and "_" alone, else "archivo-modificado.txt".
std::string returned_name(const std::string& sent) {
    const std::string name = sent.substr(sent.find_last_of("/\\") + 1);
    bool plain = !name.empty() && name.size() <= 100 && name[0] != '.';
    for (unsigned char ch : name) plain &= std::isalnum(ch) || ch == '.' || ch == '-' || ch == '_';
    if (!plain || own_file(name)) return "archivo-modificado.txt";
    return name;
}

}  // namespace

std::string office_line(const std::string& line, const CommandForm& form,
                        const std::vector<CommandForm>& forms,
                        std::vector<std::string>& technical) {
    std::string out = line;
    bool kept = false;  // the whole line is among the technical ones
    auto keep = [&] {
        if (!kept) technical.push_back(line);
        kept = true;
    };
    // A line of the trace the command copies to its screen: the administrator's alone.
    if (line.rfind("Traza:", 0) == 0) {
        keep();
        return {};
    }
    // A parameter named by its key, between brackets.
    static const std::regex parameter(
        "\\s*\\([^()]*\\b[A-Za-z][A-Za-z0-9]*:[A-Za-z_][A-Za-z0-9_]*\\b[^()]*\\)");
    if (std::regex_search(out, parameter)) {
        keep();
        out = std::regex_replace(out, parameter, "");
    }
    // The place of the run's trace file, on the desk's machine.
    static const std::regex trace("\\s*\\(traza: [^)]*\\)");
    if (std::regex_search(out, trace)) {
        keep();
        out = std::regex_replace(out, trace, "");
    }
    // A command line with the database and the user: named by its form. A server's
    // connection comes quoted as a shell quotes it, its pieces and escaped quotes one word.
    static const std::regex command(
        "(?:^|( con)? )nomina ([a-z][a-z-]*)((?: [a-z][a-z-]*)?)[^()\\n]*? --db "
        "((?:'[^']*'|\\\\.|[^ )'\\\\])+)( --usuario ((?:'[^']*'|\\\\.|[^ )'\\\\])+))?");
    std::smatch m;
    while (std::regex_search(out, m, command)) {
        keep();
        const std::string first = m[2], second = trimmed_word(m[3]);
        const CommandForm* named = nullptr;
        for (const CommandForm& f : forms) {
            if (f.command.empty() || f.command[0] != first) continue;
            if (f.command.size() == 1 && !named) named = &f;
            if (f.command.size() == 2 && f.command[1] == second) named = &f;
        }
        const std::string by =
            named ? std::string(m[1].length() ? " con" : "") + " la orden «" + named->title + "»"
                  : std::string();
        out = m.prefix().str() + by + m.suffix().str();
    }
    // A file by its name: its folder is the run's own, on the desk's machine.
    static const std::regex path("(/[A-Za-z][A-Za-z0-9._-]*)+/([A-Za-z0-9._-]+)");
    if (std::regex_search(out, path)) {
        keep();
        out = std::regex_replace(out, path, "$2");
    }
    // A file the system names after its procedure, by what it holds: its name is the
    // administrator's, among the technical lines (the download keeps it).
    if (std::string words = files_in_words(out); words != out) {
        keep();
        out = std::move(words);
    }
    std::map<std::string, std::string> labels;
    for (const FormField& x : form.fields) labels[x.option] = x.label;
    out = named_options(out, labels);
    static const std::regex iso("\\b([0-9]{4})-([0-9]{2})-([0-9]{2})\\b");
    return std::regex_replace(out, iso, "$3/$2/$1");
}

// An INI file the programs keep their settings in: no office's output.
bool settings_file(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& ch : end) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return end == ".INI";
}

bool write_whole(const std::filesystem::path& file, const std::string& bytes, std::string& why) {
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            why = "no se pudo escribir en la carpeta de la orden";
            return false;
        }
    }
    std::error_code ec;
    const auto written = std::filesystem::file_size(file, ec);
    if (ec || written != bytes.size()) {
        why = (ec ? std::string("0") : std::to_string(written)) + " de " +
              std::to_string(bytes.size()) + " bytes";
        return false;
    }
    return true;
}

std::string form_page(const CommandForm& f, const std::string& token) {
    bool uploads = false;
    for (const FormField& x : f.fields) uploads |= x.upload;
    std::string h = "<main><h2 class=\"titulo\">" + escape(f.title) + "</h2>";
    if (!f.help.empty()) h += "<p class=\"ayuda\">" + escape(f.help) + "</p>";
    h += "<form method=\"post\" class=\"orden\" action=\"/orden/" + escape(f.id) + "\"" +
         (uploads ? " enctype=\"multipart/form-data\"" : "") +
         "><input type=\"hidden\" name=\"token\" value=\"" + escape(token) + "\">";
    std::size_t n = 0;
    for (const FormField& x : f.fields) {
        if (x.folder) continue;
        const std::string name = "o:" + x.option;
        const std::string id = "campo-" + std::to_string(++n);
        // Each field's label on its left, the field on its right.
        h += "<label for=\"" + id + "\"" +
             (x.hint.empty() ? std::string() : " title=\"" + escape(x.hint) + "\"") + ">" +
             escape(x.label) + (x.required ? " *" : "") + "</label>";
        const std::string common = " id=\"" + id + "\" name=\"" + escape(name) + "\"" +
                                   (x.required && !x.flag ? " required" : "");
        if (x.upload) {
            h += "<input type=\"file\"" +
                 (x.accept.empty() ? std::string() : " accept=\"" + escape(x.accept) + "\"") +
                 common + ">";
        } else if (x.flag) {
            h += "<input type=\"checkbox\" value=\"1\"" + common +
                 (x.value == "1" ? " checked" : "") + ">";
        } else if (!x.choices.empty()) {
            h += "<select" + common + ">";
            if (!x.required || x.value.empty()) h += "<option value=\"\"></option>";
            for (const auto& [value, text] : x.choices) {
                h += "<option value=\"" + escape(value) + "\"" +
                     (value == x.value ? " selected" : "") + ">" + escape(text) + "</option>";
            }
            h += "</select>";
        } else {
            h += "<input type=\"text\" value=\"" + escape(x.value) + "\" maxlength=\"256\"" +
                 (x.date ? " placeholder=\"dd/mm/aaaa\"" : "") + common + ">";
        }
    }
    return h + "<button type=\"submit\" id=\"ejecutar\">Ejecutar</button></form></main>";
}

void add_command_routes(httplib::Server& http, const std::vector<CommandForm>& forms,
                        CommandHooks hooks) {
    const auto html = "text/html; charset=utf-8";
    auto find = [forms](const std::string& id) -> const CommandForm* {
        for (const CommandForm& f : forms) {
            if (f.id == id) return &f;
        }
        return nullptr;
    };
    // The form of a command the user may run; null after a refusal.
    auto allowed = [find, hooks](const httplib::Request& req, httplib::Response& res,
                                 std::optional<CommandHooks::Who>& who) -> const CommandForm* {
        who = hooks.session(req);
        if (!who) {
            refuse(res, 403, "Inicie sesión");
            return nullptr;
        }
        const CommandForm* f = find(req.matches[1].str());
        if (!f) {
            refuse(res, 404, "No existe esa orden");
            return nullptr;
        }
        if (const std::string key = missing_right(*f, who->user, hooks.granted); !key.empty()) {
            // The page names what the form does; the trace, the right's key.
            hooks.trace_line("e" + refusal_text(who->user, key).substr(1));
            refuse(res, 403, refusal_text(who->user, key, f->title));
            return nullptr;
        }
        return f;
    };

    http.Get(R"(/orden/([a-z0-9-]+))",
             [allowed, hooks, html](const httplib::Request& req, httplib::Response& res) {
                 std::optional<CommandHooks::Who> who;
                 const CommandForm* f = allowed(req, res, who);
                 if (!f) return;
                 // The office's period as it is now, not as it was when the desk started.
                 CommandForm opened = *f;
                 if (hooks.opening_period) hooks.opening_period(opened);
                 res.set_content(page_shell(opened.title, form_page(opened, who->token)), html);
             });

    http.Post(R"(/orden/([a-z0-9-]+))", [allowed, hooks](const httplib::Request& req,
                                                         httplib::Response& res) {
        std::optional<CommandHooks::Who> who;
        const CommandForm* f = allowed(req, res, who);
        if (!f) return;
        // A form with a file comes as multipart: its fields are parts too.
        const bool multipart = req.is_multipart_form_data();
        auto value = [&req, multipart](const std::string& name) -> std::string {
            if (multipart) return req.has_file(name) ? req.get_file_value(name).content : "";
            return req.has_param(name.c_str()) ? req.get_param_value(name.c_str()) : "";
        };
        if (!same_secret(value("token"), who->token) || value("token").empty())
            return refuse(res, 403, "Formulario no válido");
        std::vector<std::string> argv = {hooks.program};
        argv.insert(argv.end(), f->command.begin(), f->command.end());
        const std::size_t after_command = argv.size();
        argv.insert(argv.end(), {"--db", hooks.database, "--usuario", who->user});
        if (!hooks.trace.empty()) {
            argv.push_back("--archivo-traza");
            argv.push_back(hooks.trace);
        }
        std::vector<std::string> positionals;
        std::optional<std::string> uploaded;
        std::string comes_back;  // the name a file the command writes into returns under
        std::string sent_name;   // the file sent, as the person named it
        for (const FormField& x : f->fields) {
            if (x.folder) {
                argv.push_back(x.option + "=.");
                continue;
            }
            const std::string name = "o:" + x.option;
            if (x.upload) {
                const std::string content = value(name);
                if (content.empty()) {
                    if (x.required) return refuse(res, 400, "Falta el archivo " + x.label);
                    continue;
                }
                if (content.size() > hooks.upload_limit) {
                    return refuse(
                        res, 413,
                        "El archivo pasa de " + std::to_string(hooks.upload_limit >> 20) + " MB");
                }
                uploaded = content;
                {
                    const std::string sent = req.get_file_value(name).filename;
                    sent_name = sent.substr(sent.find_last_of("/\\") + 1);
                    if (sent_name.empty()) sent_name = "el archivo enviado";
                }
                if (x.returned) comes_back = returned_name(req.get_file_value(name).filename);
                if (x.positional) {
                    positionals.push_back(kUploadName);
                } else {
                    argv.push_back(x.option + "=" + kUploadName);
                }
                continue;
            }
            const std::string v = value(name);
            // One line of text that names nothing outside the run's folder.
            if (!plain_value(v) || v.find("..") != std::string::npos ||
                (!v.empty() && v[0] == '/') || (x.positional && !v.empty() && v[0] == '-')) {
                return refuse(res, 400, "El campo " + x.label + " no es válido");
            }
            if (x.required && v.empty()) return refuse(res, 400, "Falta el campo " + x.label);
            // A file the run would write under the name of one of its own would never be
            // offered: refused before the run.
            if (own_file(v))
                return refuse(res, 400,
                              "El campo " + x.label + " nombra un archivo propio del escritorio (" +
                                  v + "): elija otro nombre");
            std::string given = v;
            if (x.date && !v.empty()) {
                given = command_date(v);
                if (given.empty())
                    return refuse(res, 400,
                                  "El campo " + x.label + " no es una fecha dd/mm/aaaa: " + v);
            }
            if (!x.choices.empty() && !v.empty() &&
                std::none_of(x.choices.begin(), x.choices.end(),
                             [&v](const auto& c) { return c.first == v; }))
                return refuse(res, 400, "El campo " + x.label + " no es válido");
            if (x.kind) {
                argv.insert(argv.begin() + static_cast<long>(after_command), given);
            } else if (x.positional) {
                if (!v.empty()) positionals.push_back(given);
            } else if (x.flag) {
                if (v == "1") argv.push_back(x.option);
            } else if (!v.empty()) {
                // One word "--option=value": a value that begins with "-" stays a value.
                argv.push_back(x.option + "=" + given);
            }
        }
        argv.insert(argv.end(), positionals.begin(), positionals.end());
        auto r = std::make_shared<CommandRun>();
        r->id = random_token(16);
        r->session = who->session;
        r->user = who->user;
        r->administrator = hooks.administrator && hooks.administrator(who->user);
        r->title = f->title;
        r->form = f->id;
        r->sent_name = sent_name;
        if (!comes_back.empty()) {
            r->sent = uploaded;
            r->returned_name = comes_back;
        }
        std::error_code ec;
        r->folder = std::filesystem::temp_directory_path(ec) / ("nomina-escritorio-" + r->id);
        if (!std::filesystem::create_directory(r->folder, ec))
            return refuse(res, 503, "No se pudo preparar la carpeta de la orden");
        std::filesystem::permissions(r->folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
        if (uploaded) {
            // The file sent is read by the command as any file it is given, and only when
            // written whole: a cut file (a full disk) would be imported in part.
            std::string why;
            if (!write_whole(r->folder / kUploadName, *uploaded, why)) {
                std::filesystem::remove_all(r->folder, ec);
                hooks.trace_line("el usuario " + who->user + " envió un archivo que no se " +
                                 "guardó entero: " + why);
                return refuse(res, 507,
                              "El archivo recibido no se pudo guardar entero (" + why +
                                  "): no se ejecutó la orden; vuelva a enviarlo");
            }
        }
        {
            std::lock_guard lock(runs().mutex);
            runs().all[r->id] = r;
        }
        std::string line = "el usuario " + who->user + " ejecuta nomina";
        for (const std::string& w : f->command) line += " " + w;
        hooks.trace_line(line);
        if (!start(r, argv)) return refuse(res, 503, "No se pudo ejecutar la orden");
        res.set_redirect("/corrida/" + r->id, 303);
    });

    auto run_of = [hooks](const httplib::Request& req,
                          httplib::Response& res) -> std::shared_ptr<CommandRun> {
        const auto who = hooks.session(req);
        if (!who) {
            refuse(res, 403, "Inicie sesión");
            return nullptr;
        }
        std::shared_ptr<CommandRun> r;
        {
            std::lock_guard lock(runs().mutex);
            auto it = runs().all.find(req.matches[1].str());
            if (it != runs().all.end()) r = it->second;
        }
        // Only the session that ran it sees the run and its files.
        if (!r || !same_secret(r->session, who->session)) {
            refuse(res, 403, "Esa orden no es suya");
            return nullptr;
        }
        return r;
    };

    http.Get(R"(/corrida/([0-9a-f]+))", [run_of, html, forms](const httplib::Request& req,
                                                              httplib::Response& res) {
        auto r = run_of(req, res);
        if (!r) return;
        bool done;
        {
            std::lock_guard lock(r->mutex);
            done = r->finished;
        }
        std::string page = page_shell(r->title, run_page(*r, forms));
        // While it runs the page asks again every second.
        if (!done) page.insert(page.find("<title>"), "<meta http-equiv=\"refresh\" content=\"1\">");
        res.set_content(page, html);
    });

    http.Get(R"(/descarga/([0-9a-f]+)/([^/]+))",
             [run_of](const httplib::Request& req, httplib::Response& res) {
                 auto r = run_of(req, res);
                 if (!r) return;
                 const std::string name = req.matches[2].str();
                 bool known = false;
                 {
                     std::lock_guard lock(r->mutex);
                     for (const std::string& f : r->files) known |= f == name;
                 }
                 if (!known) return refuse(res, 404, "No existe ese archivo");
                 std::ifstream in(r->folder / name, std::ios::binary);
                 std::stringstream bytes;
                 bytes << in.rdbuf();
                 res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
                 res.set_content(bytes.str(), "application/octet-stream");
             });
}

std::string missing_right(
    const CommandForm& form, const std::string& user,
    const std::function<bool(const std::string&, const std::string&)>& granted) {
    if (form.any_key) {
        for (const std::string& key : form.keys)
            if (granted(user, key)) return {};
        return form.keys.empty() ? std::string() : form.keys.front();
    }
    for (const std::string& key : form.keys)
        if (!granted(user, key)) return key;
    return {};
}

void end_session_runs(const std::string& session) {
    std::vector<std::shared_ptr<CommandRun>> ended;
    {
        std::lock_guard lock(runs().mutex);
        for (auto it = runs().all.begin(); it != runs().all.end();) {
            bool finished;
            {
                std::lock_guard rlock(it->second->mutex);
                finished = it->second->finished;
            }
            if (finished && same_secret(it->second->session, session)) {
                ended.push_back(it->second);
                it = runs().all.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& r : ended) {
        std::error_code ec;
        std::filesystem::remove_all(r->folder, ec);
    }
}

void end_command_runs() {
    std::vector<std::thread> readers;
    std::vector<std::shared_ptr<CommandRun>> all;
    {
        std::lock_guard lock(runs().mutex);
        readers.swap(runs().readers);
        for (auto& [id, r] : runs().all) all.push_back(r);
        runs().all.clear();
    }
    for (auto& r : all) {
        std::lock_guard lock(r->mutex);
        if (!r->finished && r->pid > 0) kill(r->pid, SIGINT);
    }
    for (auto& t : readers) t.join();
    for (auto& r : all) {
        std::error_code ec;
        std::filesystem::remove_all(r->folder, ec);
    }
}

}  // namespace desk
