// The interactive host's way of asking: stops, notices and questions on the terminal.
#pragma once

#include "runtime/ui.h"

namespace host {

class TerminalUi : public rt::UiPort {
  public:
    rt::StopAnswer on_stop(std::string_view text) override;
    void on_notice(std::string_view text, std::string_view caption, rt::Icon icon) override;
    bool on_question(std::string_view text, std::string_view caption, rt::Icon icon,
                     bool default_yes) override;
    rt::Button on_message(std::string_view text, std::string_view caption, rt::Icon icon,
                          rt::Buttons set, rt::Button default_button) override;
};

}  // namespace host
