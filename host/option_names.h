// The one spelling of every option whose name changed, and the older spellings each still
// takes: a script written with an older one keeps working, the help shows only the new one.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "host/choice_words.h"

namespace host {

struct Spelling {
    std::string name;                // "--empleado": the spelling the help shows
    std::vector<std::string> older;  // "--employee": still taken, left out of the help
};

// Every renamed option, each once.
const std::vector<Spelling>& spellings();

// The names to declare an option under: `name` (and `also`, a second spelling the help shows
// too, as "--año" beside "--anio") followed by the older spellings of `name`, e.g.
// "--empleado,--employee".
std::string option_names(const std::string& name, const std::string& also = {});

// True when `name` ("--employee" or "employee") is an older spelling of some option.
bool older_spelling(const std::string& name);

// The options several commands take, declared once: each helper gives the one spelling (and
// the older ones); the description says what it means to the command.
template <class T>
CLI::Option* add_year_option(CLI::App& app, T& year, const std::string& what) {
    return app.add_option(option_names("--anio", "--año"), year, what);
}
template <class T>
CLI::Option* add_month_option(CLI::App& app, T& month, const std::string& what) {
    return app.add_option("--mes", month, what);
}
template <class T>
CLI::Option* add_period_option(CLI::App& app, T& period, const std::string& what) {
    return app.add_option("--periodo", period, what);
}
template <class T>
CLI::Option* add_accounting_year_option(CLI::App& app, T& year, const std::string& what) {
    return app.add_option(option_names("--anio-contable", "--año-contable"), year, what);
}
template <class T>
CLI::Option* add_accounting_month_option(CLI::App& app, T& month, const std::string& what) {
    return app.add_option("--mes-contable", month, what);
}
template <class T>
CLI::Option* add_employee_option(CLI::App& app, T& employee, const std::string& what) {
    return app.add_option(option_names("--empleado"), employee, what);
}
template <class T>
CLI::Option* add_date_option(CLI::App& app, T& date, const std::string& what) {
    return app.add_option(option_names("--fecha"), date, what);
}
template <class T>
CLI::Option* add_folder_option(CLI::App& app, T& folder, const std::string& what) {
    return app.add_option(option_names("--carpeta"), folder, what);
}
template <class T>
CLI::Option* add_file_option(CLI::App& app, T& file, const std::string& what) {
    return app.add_option("--archivo", file, what);
}
template <class T>
CLI::Option* add_branch_option(CLI::App& app, T& branch, const std::string& what) {
    return app.add_option("--sucursal", branch, what);
}
template <class T>
CLI::Option* add_classification_option(CLI::App& app, T& classification, const std::string& what) {
    return app.add_option("--clasificacion", classification, what)
        ->transform([](std::string value) { return kept_classification(value); });
}
// The first and last codes of a classification's range.
template <class T>
void add_code_range_options(CLI::App& app, T& from, T& to, const std::string& what_from,
                            const std::string& what_to) {
    app.add_option(option_names("--codigo-desde"), from, what_from);
    app.add_option(option_names("--codigo-hasta"), to, what_to);
}

}  // namespace host
