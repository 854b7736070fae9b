#include "runtime/ui.h"

#include <mutex>

#include "runtime/database_writer.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/uilock.h"

namespace rt {

namespace {
std::mutex g_ui_mutex;
std::shared_ptr<UiPort> g_ui;
// One message at a time reaches the port, whatever thread it comes from.
std::recursive_mutex g_port_mutex;

std::shared_ptr<UiPort> current() {
    std::lock_guard lock(g_ui_mutex);
    if (!g_ui) g_ui = std::make_shared<BatchUi>();
    return g_ui;
}

// The lock one message holds on its way to the port: none for a port that keeps each
// thread's messages apart, so that a window waiting on its person's answer keeps no other
// window's notice or question waiting.
std::unique_lock<std::recursive_mutex> port_lock(const UiPort& port) {
    if (port.threads_apart()) return {};
    return std::unique_lock(g_port_mutex);
}
}  // namespace

Button go_on_button(Buttons set) {
    return set == Buttons::YesNo ? Button::Yes : Button::Ok;
}

std::string button_name(Button b) {
    switch (b) {
        case Button::Ok:
            return "Aceptar";
        case Button::Yes:
            return "Sí";
        case Button::No:
            return "No";
    }
    return {};
}

std::string button_names(Buttons set) {
    return button_name(go_on_button(set)) + "/" + button_name(Button::No);
}

Button UiPort::on_message(std::string_view text, std::string_view caption, Icon icon, Buttons set,
                          Button default_button) {
    return on_question(text, caption, icon, default_button != Button::No) ? go_on_button(set)
                                                                          : Button::No;
}

StopAnswer BatchUi::on_stop(std::string_view text) {
    append_trace_line(std::string(" STOP ") + std::string(text));
    return end_on_stop_ ? StopAnswer::End : StopAnswer::Continue;
}

void BatchUi::on_notice(std::string_view text, std::string_view caption, Icon) {
    std::string line = notice_mark() + std::string(text);
    if (!caption.empty()) line += " " + std::string(caption);
    append_trace_line(line);
}

bool BatchUi::on_question(std::string_view text, std::string_view caption, Icon, bool default_yes) {
    std::string line = " PREGUNTA " + std::string(text);
    if (!caption.empty()) line += " " + std::string(caption);
    line += default_yes ? " -> SI" : " -> NO";
    append_trace_line(line);
    return default_yes;
}

Button BatchUi::on_message(std::string_view text, std::string_view caption, Icon, Buttons set,
                           Button default_button) {
    // The default of a set is one of its buttons; a stray Yes in an OK set is its OK.
    const Button pressed = default_button == Button::No ? Button::No : go_on_button(set);
    std::string line = " PREGUNTA " + std::string(text);
    if (!caption.empty()) line += " " + std::string(caption);
    line += " [" + button_names(set) + "] -> " + upper(button_name(pressed));
    append_trace_line(line);
    return pressed;
}

StopAnswer ScriptedUi::on_stop(std::string_view text) {
    events.push_back({UiEvent::Stop, std::string(text), {}, Icon::Hand});
    return stop_answer;
}

void ScriptedUi::on_notice(std::string_view text, std::string_view caption, Icon icon) {
    events.push_back({UiEvent::Notice, std::string(text), std::string(caption), icon});
}

bool ScriptedUi::on_question(std::string_view text, std::string_view caption, Icon icon, bool) {
    events.push_back({UiEvent::Question, std::string(text), std::string(caption), icon});
    if (!question_answers.empty()) {
        bool a = question_answers.front();
        question_answers.erase(question_answers.begin());
        return a;
    }
    return default_answer;
}

Button ScriptedUi::on_message(std::string_view text, std::string_view caption, Icon icon,
                              Buttons set, Button default_button) {
    events.push_back({UiEvent::Question, std::string(text), std::string(caption), icon, set});
    bool a = default_answer;
    if (!question_answers.empty()) {
        a = question_answers.front();
        question_answers.erase(question_answers.begin());
    }
    (void)default_button;
    return a ? go_on_button(set) : Button::No;
}

long ScriptedUi::count(UiEvent::Kind k) const {
    long n = 0;
    for (const auto& e : events) n += e.kind == k;
    return n;
}

void set_ui(std::shared_ptr<UiPort> port) {
    std::lock_guard lock(g_ui_mutex);
    g_ui = std::move(port);
}

UiPort& ui() {
    return *current();
}

void stop(std::string_view text) {
    count_failure();
    auto port = current();
    AskingWhileWriting asking(port->asks_person());  // a run waits on the person
    StopAnswer a;
    {
        // The thread waits for the answer without the UI lock.
        UiLockReleased waiting;
        const auto lock = port_lock(*port);
        a = port->on_stop(text);
    }
    if (a == StopAnswer::End) throw Halt(std::string(text));
}

void notice(std::string_view text, std::string_view caption, Icon icon) {
    auto port = current();
    AskingWhileWriting asking(port->asks_person());  // a run waits on the person
    UiLockReleased waiting;
    const auto lock = port_lock(*port);
    port->on_notice(text, caption, icon);
}

bool question(std::string_view text, std::string_view caption, Icon icon, bool default_yes) {
    auto port = current();
    AskingWhileWriting asking(port->asks_person());  // a run waits on the person
    UiLockReleased waiting;
    const auto lock = port_lock(*port);
    return port->on_question(text, caption, icon, default_yes);
}

Button message(std::string_view text, std::string_view caption, Icon icon, Buttons set,
               Button default_button) {
    auto port = current();
    AskingWhileWriting asking(port->asks_person());  // a run waits on the person
    UiLockReleased waiting;
    const auto lock = port_lock(*port);
    return port->on_message(text, caption, icon, set, default_button);
}

bool go_on(std::string_view text, std::string_view caption, Icon icon, Buttons set,
           bool default_go_on) {
    return message(text, caption, icon, set, default_go_on ? go_on_button(set) : Button::No) ==
           go_on_button(set);
}

}  // namespace rt
