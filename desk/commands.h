// The month's commands as forms of the desk: each form's fields are the command's own
// options (the host reads them from the command's declaration), the run is the `nomina`
// program itself with those options, so that it is checked by the same code and takes the
// same locks; its lines are shown while it runs, its exit after, and the files it wrote are
// downloads for the session that ran it only.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace desk {

// One option of a command as the form shows it.
struct FormField {
    std::string option;  // "--sucursal"
    std::string label;   // its description in the help, its first clause
    std::string hint;    // the whole description, when longer
    bool flag = false;   // a check box: the option alone, no value
    bool required = false;
    bool positional = false;  // given as the value alone, in the order of the fields
    bool folder = false;      // the folder the command writes in: the run's own, not shown
    bool upload = false;      // a file the command reads: sent from the browser
    std::string accept;       // the kinds of file the browser offers for it (".csv,text/csv")
    bool returned = false;    // the command writes into the file sent: offered back if changed
    bool date = false;        // a date: typed dd/mm/aaaa, given to the command as AAAA-MM-DD
    bool kind = false;        // the command's kind ("batch"), given right after its name
    std::string value;        // what the field shows at first
    // A choice among known values: each value and the text the list shows for it.
    std::vector<std::pair<std::string, std::string>> choices;
};

// The stage whose next period a form's period fields open on; PaidPayroll: the payroll
// period last paid, which a document of it (the pay slips) works on; PostedMonth: the
// accounting month last posted, which the export works on.
enum class FormPeriod { None, Payroll, SelfAssessment, Accounting, PaidPayroll, PostedMonth };

struct CommandForm {
    std::string id;                    // the address's word: /orden/ID
    std::vector<std::string> command;  // the command's words: {"pila"}, {"post", "nomina"}
    std::string title;                 // the menu's text and the form's heading
    std::string help;                  // what the form does, under its heading
    std::string menu;                  // its heading: the command's stage
    std::vector<std::string> keys;     // the rights the menu asks for: every one the command checks
    // One of the keys is enough: the command asks the one of what it is given (an import
    // the right of its file's stage).
    bool any_key = false;
    std::vector<FormField> fields;
    FormPeriod period = FormPeriod::None;
};

// The first of the form's rights the user lacks by `granted`; empty when he holds every one
// (one of them, for a form of any key).
std::string missing_right(
    const CommandForm& form, const std::string& user,
    const std::function<bool(const std::string&, const std::string&)>& granted);

// What the command pages are told of the program and the request.
struct CommandHooks {
    std::string program;                 // the `nomina` program
    std::string database;                // what --db takes
    std::string trace;                   // the desk's trace file
    std::size_t upload_limit = 4 << 20;  // the largest file sent to a form
    struct Who {
        std::string session, user, token;
    };
    // The signed-in session of a request, none otherwise.
    std::function<std::optional<Who>(const httplib::Request& req)> session;
    std::function<bool(const std::string& user, const std::string& key)> granted;
    std::function<void(const std::string& line)> trace_line;
    // True when the user holds the administrator's role: a run's technical lines (its trace
    // file, the command lines it names) are shown him, folded.
    std::function<bool(const std::string& user)> administrator;
    // Fills a form's period fields with the period its stage works next, read as it opens.
    std::function<void(CommandForm& form)> opening_period;
};

// The pages /orden/ID (the form; posted: the run), /corrida/ID (the run) and
// /descarga/ID/NAME (a file it wrote).
void add_command_routes(httplib::Server& http, const std::vector<CommandForm>& forms,
                        CommandHooks hooks);

// Ends the runs still going (the desk stops) and removes their folders.
void end_command_runs();
// Removes the finished runs of a session that ended, with their folders and files.
void end_session_runs(const std::string& session);

// An INI file the programs keep their settings in: no office's output.
bool settings_file(const std::string& name);

// Writes the bytes to the file and reads back its length: false, with `why`, when the file
// holds less than all of them (a full disk). A file sent to a form is run only when whole.
bool write_whole(const std::filesystem::path& file, const std::string& bytes, std::string& why);

// The form page and a run's page, for the routes and the benchmark.
std::string form_page(const CommandForm& f, const std::string& token);

// A line a command printed, for the form `form` that ran it, as the office reads it: its
// trace file's place and the folders of the files it names left out; a command line it names
// ("nomina close-payroll --reabrir ... --db ...") named by its form («Cerrar el periodo de
// nómina»), or left out when the desk has none; its own options by their fields' labels; a
// date as the office writes it; a parameter's key left out, and a trace line the command
// copies to its screen left out whole (empty). What was left out is added to `technical`,
// for the administrator.
std::string office_line(const std::string& line, const CommandForm& form,
                        const std::vector<CommandForm>& forms, std::vector<std::string>& technical);

}  // namespace desk
