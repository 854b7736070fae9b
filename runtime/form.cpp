#include "runtime/form.h"

#include <map>

#include "runtime/errors.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace rt {

namespace {
thread_local int t_request = 0;
thread_local int t_response = 0;
// The last row each form saved on this thread, by form key: what Ctrl+H recalls.
thread_local std::map<std::string, RecordSnapshot> t_history;
}  // namespace

int& global_request() {
    return t_request;
}

int& global_response() {
    return t_response;
}

UpdateForm::UpdateForm(std::string key, std::string caption_text, Table& table)
    : Window(std::move(key), std::move(caption_text)), table_(table) {
    add(ControlKind::Button, "?OK", "&Aceptar");
    add(ControlKind::Button, "?Cancel", "&Cancelar");
    keys[kCtrlH] = [this] { recall_history(); };
}

bool UpdateForm::Init() {
    request = global_request();
    global_response() = kRequestCancelled;
    if (request == kInsertRecord) {
        table_.clear();
        if (!PrimeRecord()) return false;
        status[1] = insert_text;
    } else if (request == kChangeRecord) {
        status[1] = change_text;
    } else if (request == kViewRecord || request == kDeleteRecord) {
        status[1] = request == kViewRecord ? "Consultando Registro" : "Borrando Registro";
        for (Control& c : controls()) {
            if (c.kind != ControlKind::Button) c.read_only = true;
        }
    } else {
        return false;
    }
    original_ = table_.snapshot();
    return true;
}

bool UpdateForm::save() {
    if (request == kViewRecord) return true;
    if (request == kDeleteRecord) {
        if (!question(delete_question, caption, Icon::Question, false)) return false;
        if (!table_.remove()) {
            notice(error_text() + " " + driver_message(), caption, Icon::Hand);
            return false;
        }
        removed_ = true;
        return true;
    }
    Update();
    if (!ValidateFields()) return false;
    const bool ok = request == kInsertRecord ? table_.add() : table_.put();
    if (!ok) {
        // The failure is told and the form stays open with what was typed. A code already
        // taken is no failure: a new record needs a code of its own and the one there is
        // changed from its list; said as a warning, the database's words to the trace.
        if (error_code() == kDuplicateKey) {
            append_trace_line(" " + key() + ": " + error_text() + " " + driver_message());
            notice(
                "Ya hay un registro con ese código: escriba otro para el nuevo, o cambie el "
                "que ya existe desde la lista con «Cambiar»",
                caption, Icon::Exclamation);
        } else {
            notice(error_text() + " " + driver_message(), caption, Icon::Hand);
        }
        return false;
    }
    t_history[key()] = table_.snapshot();
    return true;
}

void UpdateForm::TakeAccepted(Control& c) {
    if (c.name == "?OK") {
        if (save()) close(request == kViewRecord ? kRequestCancelled : kRequestCompleted);
    } else if (c.name == "?Cancel") {
        table_.restore(original_);
        close(kRequestCancelled);
    }
}

void UpdateForm::Kill() {
    global_response() = response;
}

// Ctrl+H: the control in focus takes the value its field had in the row this form last
// saved on this thread (blank when it saved none yet).
void UpdateForm::recall_history() {
    Control* c = control(focused());
    if (!c || !c->var || c->read_only) return;
    auto it = t_history.find(key());
    std::string value;
    if (it != t_history.end()) {
        const RecordSnapshot now = table_.snapshot();
        table_.restore(it->second);
        value = c->var.get();
        table_.restore(now);
    }
    c->screen = screen_text(value, c->picture);
    c->typed = true;
}

int run_with_request(int rights_sum, bool window_in_view, int request,
                     const std::function<void()>& procedure) {
    if (window_in_view) {
        global_response() = kRequestCancelled;
        return kRequestCancelled;
    }
    global_request() = rights_sum == 0 ? kViewRecord : request;
    procedure();
    return global_response();
}

bool entry_lookup(Table& table, const Key& key, int rights_sum, bool window_in_view,
                  const std::function<void()>& browse) {
    if (table.get(key)) return true;
    if (error_code() != kRecordNotFound) return false;
    return run_with_request(rights_sum, window_in_view, kSelectRecord, browse) == kRequestCompleted;
}

}  // namespace rt
