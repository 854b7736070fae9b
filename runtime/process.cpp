/*
 * Runs a whole batch of rows inside the window's first wait: Ask calls process, which sends the
 * statement and then alternates event passes with row fetches. Each way out of that loop goes
 * through closing the window, as kRequestCompleted or kRequestCancelled.
 */
#include "runtime/process.h"

#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/table.h"

namespace rt {

ProcessWindow::ProcessWindow(std::string key, std::string caption_text, Table& table,
                             std::string statement, long total)
    : Window(std::move(key), std::move(caption_text)),
      table_(table),
      statement_(std::move(statement)),
      total_(total) {
    auto& bar = add(ControlKind::Progress, "?Progress:Thermometer");
    bar.var = bind_var(percent);
    auto& text = add(ControlKind::Display, "?Progress:PctText");
    text.var = bind_var(percent_text);
    add(ControlKind::Button, "?Progress:Cancel", "Cancelar");
}

bool ProcessWindow::Init() {
    return true;
}

bool ProcessWindow::Ask() {
    if (!started_) {
        // Set before the run, so an Ask reached again goes to the plain window wait and does not
        // send the statement twice.
        started_ = true;
        process();
        return !closing();
    }
    return Window::Ask();
}

void ProcessWindow::TakeAccepted(Control& c) {
    if (c.name == "?Progress:Cancel") {
        cancelled_ = true;
        close(kRequestCancelled);
    }
}

void ProcessWindow::cancel_process() {
    cancelled_ = true;
    close(kRequestCancelled);
}

// A pass of the event loop between two rows: what was posted, and whether the person
// pressed Cancel.
void ProcessWindow::TakeEventPass() {
    Window::TakeEventPass();
    // Testing cancelled_ first keeps a cancelled process from asking the driver and closing again.
    if (!cancelled_ && driver().cancel_pressed(*this, records_)) {
        cancelled_ = true;
        close(kRequestCancelled);
    }
}

void ProcessWindow::process() {
    if (!(stream_driver ? table_.send_sql_streaming(statement_) : table_.send_sql(statement_))) {
        close(kRequestCancelled);
        return;
    }
    while (!closing()) {
        yield_events();
        // The events just handled may have closed the window; without this second test one more
        // row would be fetched and handled.
        if (closing()) break;
        if (!table_.next()) {
            // next() gives false both at the end of the rows and on failure; only the error code
            // tells them apart.
            if (error_code() != kNoRecordAvailable) {
                close(kRequestCancelled);
                return;
            }
            percent = 100;
            percent_text = "100%";
            Display();
            close(kRequestCompleted);
            return;
        }
        // Counted before validation, so skipped rows move the thermometer too.
        ++records_;
        const RecordAction a = ValidateRecord();
        if (a == RecordAction::Stop) {
            close(kRequestCompleted);
            return;
        }
        if (a == RecordAction::Take) {
            ++taken_;
            if (!TakeRecord()) {
                close(kRequestCancelled);
                return;
            }
        }
        if (total_ > 0) {
            // Multiplied before dividing, since integer division would give 0 until the end: row
            // 112 of 300 gives 11200 / 300 = 37. With more rows than expected, row 303 gives 101,
            // shown as 100.
            const auto p = static_cast<std::int32_t>(records_ * 100 / total_);
            percent = p > 100 ? 100 : p;
            percent_text = std::to_string(percent) + "%";
            Display();
        }
    }
}

}  // namespace rt
