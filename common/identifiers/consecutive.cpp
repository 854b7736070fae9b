// Consecutive numbers of the modules.
#include <memory>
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

// On a server, inside a transaction of the caller's, the module's row would stay locked until
// that transaction ends, and runs over other employees would wait for each other's commits:
// the number is taken on a second connection of the thread, in a statement committed at once.
// A number whose caller then undoes its work is not given again (a gap, never a repeat). On
// SQLite every writer already takes turns on the database's one write lock: nothing to gain.
class SideNumbers {
  public:
    // The module's next number; 0 when it could not be taken (the error state says why).
    std::int32_t next(const rt::Connection& caller, const std::string& module) {
        if (!side_ || !side_->is_open() || side_->path() != caller.path()) {
            side_ = std::make_unique<rt::Connection>();
            if (!side_->open(caller.path())) {
                side_.reset();
                return 0;
            }
        }
        const std::string name = FNSQLFMT(module);
        // Twice at most: a module's first row another connection added meanwhile is counted on.
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::int32_t number = 0;
            if (!read_number("UPDATE CNS SET CONSECUTIVO = CONSECUTIVO + 1 WHERE MODULO_ = " +
                                 name + " RETURNING CONSECUTIVO",
                             number)) {
                side_.reset();  // opened again next time: the server may have dropped it
                return 0;
            }
            if (number > 0) return number;
            if (side_->exec("INSERT INTO CNS (MODULO_, CONSECUTIVO) VALUES (" + name + ", 1)")) {
                return 1;
            }
            if (rt::error_code() != rt::kDuplicateKey) return 0;
            rt::clear_error();
        }
        return 0;
    }

  private:
    std::unique_ptr<rt::Connection> side_;

    // The first row's number (0 when no row came); false when the statement failed.
    bool read_number(const std::string& sql, std::int32_t& number) {
        rt::PreparedStatement* ps = side_->acquire(sql);
        if (!ps) return false;
        const int rc = ps->st.step();
        if (rc == rt::kStepRow) number = static_cast<std::int32_t>(ps->st.column_int(0));
        side_->release(ps);
        return rc == rt::kStepRow || rc == rt::kStepDone;
    }
};

thread_local SideNumbers t_side_numbers;

}  // namespace

void OGENCNS() {
    rt::OpenedHere cns(CNS);
    rt::Connection& c = rt::thread_connection();
    if (c.postgres() && c.in_transaction()) {
        const std::string module = GLO.MODULO.str();
        const std::int32_t number = t_side_numbers.next(c, module);
        if (number > 0) {
            CNS.clear();
            CNS.MODULO_ = module;
            CNS.CONSECUTIVO = number;
            return;
        }
        write_stop("CNS " + rt::error_text() + " PUT");
        return;
    }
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
