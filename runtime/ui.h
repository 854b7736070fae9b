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

  private:
    bool end_on_stop_;
};

// What a scripted port saw.
struct UiEvent {
    enum Kind { Stop, Notice, Question } kind;
    std::string text;
    std::string caption;
    Icon icon = Icon::None;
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

}  // namespace rt
