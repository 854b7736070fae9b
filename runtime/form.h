// Update forms: a window over one table's record buffer that inserts, changes, deletes or
// shows the row the caller left there, as the caller's global request says, and leaves the
// global response (completed or cancelled). Request and response are per thread.
#pragma once

#include <functional>
#include <string>

#include "runtime/table.h"
#include "runtime/window.h"

namespace rt {

enum Request : int {
    kInsertRecord = 1,
    kChangeRecord = 2,
    kDeleteRecord = 3,
    kSelectRecord = 4,
    kViewRecord = 6,
};

// The class library's global request and response of the calling thread.
int& global_request();
int& global_response();

class UpdateForm : public Window {
  public:
    UpdateForm(std::string key, std::string caption, Table& table);

    int request = 0;  // taken from the global request at Init
    // The mode texts of status zone 2 on insert and on change ("Consultando Registro" on view).
    std::string insert_text = "Agregando Registro";
    std::string change_text = "Modificando Registro";
    std::string delete_question = "¿Desea borrar este registro?";

    // The buffer of a new row, after it was cleared; false refuses the insert (nothing
    // opens, the answer is cancelled).
    virtual bool PrimeRecord() { return true; }
    // The row as the form will write it, before the write; false keeps the form open.
    virtual bool ValidateFields() { return true; }

    bool Init() override;
    void TakeAccepted(Control& c) override;
    void Kill() override;
    bool OpensAsLookup(bool) const override { return false; }
    // Whether the table row was removed (a delete request).
    bool removed() const { return removed_; }

  private:
    bool save();
    void recall_history();
    Table& table_;
    RecordSnapshot original_;
    bool removed_ = false;
};

// The numbered dispatcher of a window manager: runs `procedure` with the request `request`
// in the global request; the view request instead when the window's rights sum is 0, and
// nothing (cancelled) from a window opened in view mode. The procedure's answer.
int run_with_request(int rights_sum, bool window_in_view, int request,
                     const std::function<void()>& procedure);

// An entry's lookup: the row of the key the buffer holds, else the select browse run as
// run_with_request runs it. True when the row was found or chosen (it is in the buffer);
// false when the browse was cancelled (the buffer as the browse found it) or the read
// failed (the error state says why).
bool entry_lookup(Table& table, const Key& key, int rights_sum, bool window_in_view,
                  const std::function<void()>& browse);

}  // namespace rt
