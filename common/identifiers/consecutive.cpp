// Consecutive numbers of the modules.
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cns.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"

namespace {

// The read of the last number and the write of the next one as one unit that holds the
// database's write lock from before the read: two connections asking at once would
// otherwise read the same last number and both hand out the next. Inside a transaction the
// caller already has, a savepoint keeps the unit without ending the caller's transaction;
// the database's isolation then refuses a write based on a stale read instead of
// repeating a number.
class NumberUnit {
  public:
    explicit NumberUnit(rt::Connection& c) : c_(c) {
        if (c_.begin()) {
            mode_ = Mode::Own;
        } else if (c_.exec("SAVEPOINT OGENCNS")) {
            mode_ = Mode::Nested;
        }
        rt::clear_error();
    }
    ~NumberUnit() { undo(); }
    NumberUnit(const NumberUnit&) = delete;
    NumberUnit& operator=(const NumberUnit&) = delete;

    bool keep() {
        bool ok = true;
        if (mode_ == Mode::Own) ok = c_.commit();
        if (mode_ == Mode::Nested) ok = c_.exec("RELEASE OGENCNS");
        if (ok) mode_ = Mode::None;
        return ok;
    }
    void undo() {
        if (mode_ == Mode::Own) c_.rollback();
        if (mode_ == Mode::Nested) {
            c_.exec("ROLLBACK TO OGENCNS");
            c_.exec("RELEASE OGENCNS");
        }
        mode_ = Mode::None;
    }

  private:
    enum class Mode { None, Own, Nested };
    rt::Connection& c_;
    Mode mode_ = Mode::None;
};

}  // namespace

void OGENCNS() {
    rt::OpenedHere cns(CNS);
    NumberUnit unit(rt::thread_connection());
    CNS.clear();
    CNS.MODULO_ = GLO.MODULO.str();
    bool ok;
    const char* step;
    if (CNS.get(CNS.CNSLLAVE)) {
        CNS.CONSECUTIVO += 1;
        ok = CNS.put();
        step = " PUT";
    } else {
        // The buffer may hold another module's row id: a new row starts from a clear one.
        CNS.clear();
        CNS.MODULO_ = GLO.MODULO.str();
        CNS.CONSECUTIVO = 1;
        ok = CNS.add();
        step = " ADD";
    }
    if (ok && unit.keep()) return;
    // The words first: undoing the unit changes the thread's error state.
    std::string words = "CNS " + rt::error_text() + step;
    unit.undo();
    write_stop(words);
}
