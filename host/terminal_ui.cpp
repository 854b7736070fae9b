#include "host/terminal_ui.h"

#include <iostream>
#include <string>

#include "runtime/text.h"
#include "runtime/trace.h"

namespace host {

namespace {
// "|" starts a new line in the texts of notices and questions.
std::string lines(std::string_view text) {
    return rt::replace_all(text, "|", "\n");
}

std::string ask(const std::string& prompt) {
    std::cerr << prompt << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return {};
    return rt::upper(rt::trim(answer));
}
}  // namespace

rt::StopAnswer TerminalUi::on_stop(std::string_view text) {
    rt::append_trace_line(std::string(" STOP ") + std::string(text));
    std::cerr << "\n*** " << lines(text) << "\n";
    // Without a terminal to answer, ending is the safe choice.
    std::string a = ask("¿Terminar el programa? [S/n] ");
    return (a == "N" || a == "NO") ? rt::StopAnswer::Continue : rt::StopAnswer::End;
}

void TerminalUi::on_notice(std::string_view text, std::string_view caption, rt::Icon) {
    if (!caption.empty()) std::cerr << "[" << caption << "] ";
    std::cerr << lines(text) << "\n";
}

bool TerminalUi::on_question(std::string_view text, std::string_view caption, rt::Icon,
                             bool default_yes) {
    if (!caption.empty()) std::cerr << "[" << caption << "] ";
    std::string a = ask(lines(text) + (default_yes ? " [S/n] " : " [s/N] "));
    if (a.empty()) return default_yes;
    return a == "S" || a == "SI" || a == "SÍ" || a == "Y" || a == "YES";
}

}  // namespace host
