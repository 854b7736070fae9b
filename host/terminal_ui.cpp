/*
 * Asks the user on the terminal and turns the typed line into the answer the runtime expects.
 * Texts and prompts go to stderr, which leaves stdout to the command's own results, and answers
 * are read from stdin through ask. An empty line and the end of the input look the same to the
 * callers, so a run with no one to answer gets each question's default.
 */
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

// The trace line is written before asking, so the stop is on record even if the program is ended
// at the prompt. Only N or NO continues; any other answer ends.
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
    // The default stands for an empty answer only: with [S/n], an unrecognised word such as
    // "QUIZAS" counts as no.
    if (a.empty()) return default_yes;
    return a == "S" || a == "SI" || a == "SÍ" || a == "Y" || a == "YES";
}

rt::Button TerminalUi::on_message(std::string_view text, std::string_view caption, rt::Icon,
                                  rt::Buttons set, rt::Button default_button) {
    if (!caption.empty()) std::cerr << "[" << caption << "] ";
    const rt::Button go = rt::go_on_button(set);
    const bool yes_set = set == rt::Buttons::YesNo;
    // Any default button other than No makes going on the default.
    const bool default_go = default_button != rt::Button::No;
    std::string prompt = yes_set ? (default_go ? " [S/n] " : " [s/N] ")
                                 : (default_go ? " [A(ceptar)/n] " : " [a(ceptar)/N] ");
    std::string a = ask(lines(text) + prompt);
    if (a.empty()) return default_go ? go : rt::Button::No;
    // The accepted words depend on the set: "S" goes on for YesNo, but for the other sets it is a
    // refusal, as they take A, ACEPTAR or OK. A refusal comes back as No whatever the set.
    const bool pressed_go = yes_set ? (a == "S" || a == "SI" || a == "SÍ" || a == "Y" || a == "YES")
                                    : (a == "A" || a == "ACEPTAR" || a == "OK");
    return pressed_go ? go : rt::Button::No;
}

}  // namespace host
