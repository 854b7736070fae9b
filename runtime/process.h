// The process window: the rows of a driver view (a statement sent through a table) taken
// one by one, each validated and then handled, with the progress window's thermometer,
// its percentage and its Cancel. A cancelled process is not completed.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/window.h"

namespace rt {

class Table;

// What ValidateRecord answers for a row: handled, skipped, or the end of the process.
enum class RecordAction { Take, Skip, Stop };

class ProcessWindow : public Window {
  public:
    // The driver view: `statement` sent through `table`; `total` the rows expected (0:
    // unknown, the thermometer then stays at 0 until the end).
    ProcessWindow(std::string key, std::string caption, Table& table, std::string statement,
                  long total = 0);

    virtual RecordAction ValidateRecord() { return RecordAction::Take; }
    // One row of the view, in the table's buffer; false ends the process as failed.
    virtual bool TakeRecord() = 0;

    long records() const { return records_; }
    long taken() const { return taken_; }
    bool cancelled() const { return cancelled_; }
    std::int32_t percent = 0;  // the thermometer
    std::string percent_text;  // "37%"

    bool Init() override;
    bool OpensAsLookup(bool) const override { return false; }
    // The first wait runs the whole process; the window then closes.
    bool Ask() override;
    void TakeAccepted(Control& c) override;
    void TakeEventPass() override;

  protected:
    // Cancels the process as the progress window's Cancel does.
    void cancel_process();
    // The driver view's rows read as the loop asks for them instead of all at once: for a
    // view of the whole month whose rows the process only reads.
    bool stream_driver = false;

  private:
    void process();
    Table& table_;
    std::string statement_;
    long total_;
    long records_ = 0;
    long taken_ = 0;
    bool cancelled_ = false;
    bool started_ = false;
};

}  // namespace rt
