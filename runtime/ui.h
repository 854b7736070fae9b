// The one port through which the system talks to a person: stops, notices and
// questions. The interactive host asks on the terminal, the batch host and the tests are
// configured; the default port (until a host installs one) behaves as the batch host:
// every message goes to the trace file and a stop continues.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class Icon { None, Exclamation, Hand, Question, Asterisk };
enum class StopAnswer { Continue, End };
// The button sets of a message box that asks, and the button pressed.
enum class Buttons { YesNo, OkNo };
enum class Button { Ok, Yes, No };
// The go-on button of a set (Yes or OK).
Button go_on_button(Buttons set);
// "Sí/No", "Aceptar/No": the set's buttons as a person reads them.
std::string button_names(Buttons set);
std::string button_name(Button b);

class UiPort {
  public:
    virtual ~UiPort() = default;
    // A failure that lets the person end the program or go on.
    virtual StopAnswer on_stop(std::string_view text) = 0;
    // A message with an OK button; "|" in the text starts a new line.
    virtual void on_notice(std::string_view text, std::string_view caption, Icon icon) = 0;
    // A yes/no question; true is yes.
    virtual bool on_question(std::string_view text, std::string_view caption, Icon icon,
                             bool default_yes) = 0;
    // A message box with a button set; the button pressed. By default the question above,
    // its yes standing for the set's go-on button.
    virtual Button on_message(std::string_view text, std::string_view caption, Icon icon,
                              Buttons set, Button default_button);
    // True for a port that keeps each thread's messages apart and may wait on one thread's
    // person while it answers another's (the desk's windows): no message waits for another's.
    virtual bool threads_apart() const { return false; }
    // False for a port whose messages never wait on a person (each one a trace line).
    virtual bool asks_person() const { return true; }
};

// Batch form: every stop, notice and question becomes a trace line; stops continue (or
// end, when `end_on_stop`), questions take their default ("continue") answer.
class BatchUi : public UiPort {
  public:
    explicit BatchUi(bool end_on_stop = false) : end_on_stop_(end_on_stop) {}
    StopAnswer on_stop(std::string_view text) override;
    void on_notice(std::string_view text, std::string_view caption, Icon icon) override;
    bool on_question(std::string_view text, std::string_view caption, Icon icon,
                     bool default_yes) override;
    // The default button is pressed, and the trace names the set and the answer.
    Button on_message(std::string_view text, std::string_view caption, Icon icon, Buttons set,
                      Button default_button) override;
    bool asks_person() const override { return false; }

  private:
    bool end_on_stop_;
};

// What a scripted port saw.
struct UiEvent {
    enum Kind { Stop, Notice, Question } kind;
    std::string text;
    std::string caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::YesNo;
};

// For tests: records everything shown and answers as told.
class ScriptedUi : public UiPort {
  public:
    StopAnswer stop_answer = StopAnswer::Continue;
    std::vector<bool> question_answers;  // consumed in order; then `default_answer`
    bool default_answer = true;
    std::vector<UiEvent> events;

    StopAnswer on_stop(std::string_view text) override;
    void on_notice(std::string_view text, std::string_view caption, Icon icon) override;
    bool on_question(std::string_view text, std::string_view caption, Icon icon,
                     bool default_yes) override;
    // The answers above: true presses the set's go-on button, false No.
    Button on_message(std::string_view text, std::string_view caption, Icon icon, Buttons set,
                      Button default_button) override;
    long count(UiEvent::Kind k) const;
};

// The port in use (process-wide). Installing null restores the default batch port.
void set_ui(std::shared_ptr<UiPort> port);
UiPort& ui();

// The runtime's stop: counts a failure, shows the text; "end" throws Halt, "continue"
// returns so the caller goes on with its next statement.
void stop(std::string_view text);
void notice(std::string_view text, std::string_view caption = {}, Icon icon = Icon::None);
bool question(std::string_view text, std::string_view caption = {}, Icon icon = Icon::Question,
              bool default_yes = true);
// A message box with the buttons Yes and No, or OK and No; the button pressed.
Button message(std::string_view text, std::string_view caption, Icon icon, Buttons set,
               Button default_button);
// True when the go-on button (Yes, OK) of the set was pressed.
bool go_on(std::string_view text, std::string_view caption, Icon icon, Buttons set,
           bool default_go_on = true);

}  // namespace rt
