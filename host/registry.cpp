/*
 * Collects the factories of the program's commands and turns them into one ordered list, and
 * supplies the Spanish heading of a stage and a checker for whole-number options. register_command
 * adds a factory to the list makers() holds; make_commands runs what is stored there and sorts the
 * results. A factory registered after a call to make_commands appears only in the commands of a
 * later call.
 */
#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>
#include <utility>

#include "common/startup.h"
#include "host/command.h"

namespace host {

namespace {

// Made on first use: the command files register themselves while the program loads.
std::vector<std::function<std::unique_ptr<Command>()>>& makers() {
    static std::vector<std::function<std::unique_ptr<Command>()>> m;
    return m;
}

}  // namespace

const char* stage_heading(Stage stage) {
    switch (stage) {
        case Stage::Payroll:
            return "Nómina";
        case Stage::FinalSettlement:
            return "Liquidación definitiva";
        case Stage::SelfAssessment:
            return "Autoliquidación";
        case Stage::IntegratedReturn:
            return "Planilla integrada";
        case Stage::Accounting:
            return "Contabilidad";
        case Stage::Treasury:
            return "Tesorería";
        case Stage::Documents:
            return "Documentos";
        case Stage::Administration:
            return "Administración";
    }
    return "Órdenes";
}

Library common_library() {
    return {"BRAM", &BRAM::INIT, &BRAM::KILL};
}

void register_command(std::function<std::unique_ptr<Command>()> make) {
    makers().push_back(std::move(make));
}

// Each call builds new commands, which the caller owns. Commands equal in stage, rank and name
// keep the order of their registration.
std::vector<std::unique_ptr<Command>> make_commands() {
    std::vector<std::unique_ptr<Command>> commands;
    for (const auto& make : makers()) commands.push_back(make());
    // The order the files were linked in says nothing: the help's order is the month's.
    std::stable_sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) {
        const CommandInfo &x = a->info(), &y = b->info();
        if (x.stage != y.stage) return x.stage < y.stage;
        if (x.rank != y.rank) return x.rank < y.rank;
        return x.name < y.name;
    });
    return commands;
}

CLI::Validator in_range(long low, long high, std::string description) {
    return CLI::Validator(
        [low, high](std::string& input) -> std::string {
            long value = 0;
            const char* end = input.data() + input.size();
            const auto [stop, ec] = std::from_chars(input.data(), end, value);
            // from_chars stops at the first character it can't use, so "12x" leaves stop short of
            // end. An empty text, a leading "+" or blank, and a number too big for long set ec
            // instead.
            if (ec != std::errc() || stop != end) return "'" + input + "' no es un número entero";
            if (value < low && high == std::numeric_limits<long>::max())
                return input + " es menor que " + std::to_string(low);
            // Both bounds are allowed values: with 1 and 12, "12" passes and "13" is refused.
            if (value < low || value > high) {
                return input + " está fuera del rango de " + std::to_string(low) + " a " +
                       std::to_string(high);
            }
            // CLI11 takes an empty text as valid and any other as the error to show.
            return {};
        },
        std::move(description));
}

CLI::Validator in_range(long low, long high) {
    return in_range(low, high, "de " + std::to_string(low) + " a " + std::to_string(high));
}

}  // namespace host
