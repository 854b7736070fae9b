// Consecutive numbers of the modules.
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cns.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"

namespace {

// The change of the number and its read as one unit: the change comes first and locks the
// module's row (on SQLite the database's write lock, on a server the row's lock) until the
// unit ends, so that two connections asking at once wait for each other instead of reading
// the same last number. Inside a transaction the caller already has, a savepoint keeps the
// unit without ending the caller's transaction.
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
    rt::Connection& c = rt::thread_connection();
    NumberUnit unit(c);
    const std::string module = GLO.MODULO.str();
    bool ok = false;
    const char* step = " PUT";
    // Twice at most: a module's first row another connection added meanwhile is counted on.
    for (int attempt = 0; attempt < 2; ++attempt) {
        CNS.clear();
        CNS.MODULO_ = module;
        step = " PUT";
        if (!CNS.send_sql("UPDATE CNS SET CONSECUTIVO = CONSECUTIVO + 1 WHERE CNS.MODULO_ = " +
                          FNSQLFMT(CNS.MODULO_))) {
            break;
        }
        if (c.changes() > 0) {
            ok = CNS.get(CNS.CNSLLAVE);
            break;
        }
        // The module's first number. The buffer may hold another module's row id: a new
        // row starts from a clear one.
        CNS.clear();
        CNS.MODULO_ = module;
        CNS.CONSECUTIVO = 1;
        step = " ADD";
        ok = CNS.add();
        if (ok || rt::error_code() != rt::kDuplicateKey) break;
    }
    if (ok && unit.keep()) return;
    // The words first: undoing the unit changes the thread's error state.
    std::string words = "CNS " + rt::error_text() + step;
    unit.undo();
    write_stop(words);
}
