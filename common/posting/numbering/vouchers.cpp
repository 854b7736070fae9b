// Voucher numbers by type, numbering key and company.
#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "common/notices.h"
#include "common/periods.h"
#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/cbtn.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// The number each thread drew last per company, type and key: what a give-back returns.
using DrawKey = std::tuple<std::string, std::string, std::string>;
// Filled after a draw has committed and emptied when that number is given back. It keeps one
// number per key: after drawing 5 and then 6, a give-back returns 6, and a second one finds
// nothing. Being per thread, it does not see numbers drawn by other threads.
thread_local std::map<DrawKey, std::int32_t> last_drawn;

// Case and padding are evened out, so that a give-back finds the draw however its caller spelled
// the arguments.
DrawKey draw_key(std::string_view company, std::string_view type, std::string_view key) {
    return {rt::upper(rt::clip(company)), rt::upper(rt::clip(type)), rt::upper(rt::clip(key))};
}

// The lock that keeps a type's numbers to one draw at a time.
std::string lock_name(std::string_view company, std::string_view type) {
    // The numbering key is left out because all keys of a type share the one CBT row. Draws and
    // give-backs must build the same name, or they would not exclude each other.
    return "CBT " + rt::upper(rt::clip(company)) + " " + rt::upper(rt::clip(type));
}

// One draw. The number comes either from the type's counter in CBT or from a search for a hole in
// CBTN; in both cases a CBTN row records it, and everything commits together.
struct VoucherDraw {
    std::string type, key, mode, company;

    // What the caller left in CBT's buffer: the type's rule when the type has no row.
    std::int16_t counter_table = 0;
    std::int32_t last_number = 0;
    bool monthly = false;

    rt::Transaction* unit = nullptr;

    std::string fail(std::string_view step) {
        const std::string words = "OGENCBT comprobante " + rt::clip(type) + " clave " +
                                  rt::clip(key) + " compañía " + rt::clip(company) + ": " +
                                  std::string(step) + " " + rt::driver_message();
        if (unit) unit->rollback();
        trace_line(words);
        rt::count_failure();
        return {};
    }

    // The day of a number: today's day in the numbering year (GLO.ANO for a monthly type)
    // and in GLO.MES when it is set, lowered to the month's last day.
    rt::Date draw_date() const {
        const rt::Date today = rt::today();
        const long year = monthly ? static_cast<long>(rt::to_long(GLO.ANO.str()))
                                  : static_cast<long>(rt::to_long(rt::sub(key, 1, 4)));
        const long month =
            GLO.MES.blank() ? rt::month_of(today) : static_cast<long>(rt::to_long(GLO.MES.str()));
        long day = rt::day_of(today);
        // The last day is asked of the first of the month, a date that exists in any month. With
        // today the 31st, year 2024 and month 2, day 31 is lowered to 29.
        const long last = O_LASTDAY(rt::make_date(month, 1, year));
        if (day > last) day = last;
        return rt::make_date(month, day, year);
    }

    std::string run() {
        rt::OpenedHere cbt(CBT), cbtn(CBTN);
        // These three are taken before the buffer is cleared for the locked read, which would
        // otherwise wipe what the caller left there.
        counter_table = CBT.OBLIGATORIO;
        last_number = CBT.NUMERO;
        monthly = !CBT.PERIODOCTBLE.blank();

        rt::Connection& c = rt::thread_connection();
        rt::Transaction tx(c);
        unit = &tx;
        if (!tx.active()) return fail("BEGIN");
        if (!c.lock_in_transaction(lock_name(company, type))) return fail("LOCK");
        // The type's row as stored now, read under the lock: another connection's draw is
        // counted on.
        CBT.clear();
        CBT.COMPANIA = company;
        CBT.COMPROBANTE = type;
        const bool stored = CBT.get(CBT.CBTLLAVE);
        // A type without a row is accepted and keeps the caller's values. Any other read error
        // stops the draw.
        if (!stored && rt::error_code() != rt::kRecordNotFound) return fail("CBT GET");
        if (stored) {
            counter_table = CBT.OBLIGATORIO;
            last_number = CBT.NUMERO;
            monthly = !CBT.PERIODOCTBLE.blank();
        }

        std::int32_t number = 0;
        // Mode "0" just counts on, unless OBLIGATORIO is 1. Mode "9", or that setting, looks for
        // the lowest hole among the numbers recorded under this key.
        if (mode == "0" && counter_table != 1) {
            number = last_number + 1;
        } else {
            GLO.FILTRADO = "SELECT  * FROM CBTN WHERE CBTN.COMPANIA = " + FNSQLFMT(company) +
                           " AND " + "CBTN.COMPROBANTE = " + FNSQLFMT(type) + " AND " +
                           "CBTN.ANO = " + FNSQLFMT(key) + " ORDER BY CBTN.CONSECUTIVO";
            const std::string statement = GLO.FILTRADO.clip();
            if (!CBTN.send_sql(statement)) {
                const std::string words =
                    rt::error_text() + " X-CBTN-X " + rt::driver_message() + " " + statement;
                tx.rollback();
                rt::stop(words);
                return {};
            }
            // Counting starts at the first number found, so numbers below it are not seen as
            // holes. Rows 3, 4, 6 stop with expected at 5, which is drawn; rows 3, 4, 5 end at 5
            // and draw 6; no rows at all draw 1.
            std::int32_t expected = 0;
            bool first = true, gap = false;
            while (CBTN.next()) {
                ++expected;
                if (first) {
                    expected = CBTN.CONSECUTIVO;
                    first = false;
                }
                if (CBTN.CONSECUTIVO != expected) {
                    gap = true;
                    break;
                }
            }
            // Without a hole the loop must have ended for want of rows. Any other error means the
            // list was cut short, and counting on from it could repeat a number.
            if (!gap && rt::error_code() != rt::kNoRecordAvailable) return fail("CBTN");
            number = gap ? expected : (expected == 0 ? 1 : expected + 1);
        }

        CBTN.clear();
        CBTN.COMPANIA = company;
        CBTN.COMPROBANTE = type;
        CBTN.ANO = key;
        CBTN.CONSECUTIVO = number;
        CBTN.USUARIO = GLO.USUARIO.str();
        CBTN.FECHA = draw_date();
        // This row is what takes the number. If it cannot be added, the draw fails and no other
        // number is tried.
        if (!CBTN.add()) return fail("CBTN ADD");
        // The type's last number; a filled gap below it leaves it as it is.
        std::string prefix;
        if (stored) {
            // With NUMERO at 10, a filled hole at 5 leaves 10 in place, while a draw of 11 raises
            // it.
            if (number > CBT.NUMERO) {
                CBT.NUMERO = number;
                if (!CBT.put()) return fail("CBT PUT");
            }
            if (rt::to_number(CBT.USAPREFIJO.str()) != 0) prefix = CBT.PREFIJO.clip();
        } else {
            CBT.clear();
        }
        if (!tx.commit()) return fail("COMMIT");
        unit = nullptr;
        // Remembered after the commit, so that a draw that was rolled back can never be given
        // back.
        last_drawn[draw_key(company, type, key)] = number;
        // Six digits are a minimum, not a cut: prefix "CE" and 42 give "CE000042".
        return rt::fit_at_most(prefix + zero_filled(number, 6), 20);
    }
};

// A registered procedure takes no arguments, so they and the result travel in the thread's call
// record. The caller fills it beforehand and reads the result from it afterwards.
void ogencbt_cia_by_name() {
    OgencbtCiaCall& call = ogencbt_cia_call();
    call.result = OGENCBT_CIA(call.type, call.key, call.mode, call.company);
}

// Its initializer does the registering, during the program's static initialization; the value
// itself carries no information.
const bool registered = [] {
    rt::register_procedure("OGENCBT_CIA", &ogencbt_cia_by_name);
    return true;
}();

}  // namespace

// The width counts digits and not the sign: -42 at width 6 gives "-000042". Longer numbers are
// kept whole.
std::string zero_filled(long long n, int width) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return n < 0 ? "-" + digits : digits;
}

OgencbtCiaCall& ogencbt_cia_call() {
    thread_local OgencbtCiaCall call;
    return call;
}

// The meaning of the answer depends on the mode. "0" and "9" draw: text is the number and empty
// means failure. Any other mode, an empty one included, gives back this thread's last number:
// empty means success and text is the error message.
std::string OGENCBT_CIA(std::string_view type, std::string_view key, std::string_view mode,
                        std::string_view company) {
    const std::string m = rt::upper(rt::clip(mode));
    if (m != "0" && m != "9") {
        const auto it = last_drawn.find(draw_key(company, type, key));
        if (it == last_drawn.end()) {
            const std::string words = "OGENCBT comprobante " + rt::clip(type) + " clave " +
                                      rt::clip(key) + ": no hay número que devolver";
            trace_line(words);
            rt::count_failure();
            return words;
        }
        // The number is passed by value, which matters because the callee erases this map entry on
        // success.
        if (!give_back_voucher_number(company, type, key, it->second)) {
            return "OGENCBT comprobante " + rt::clip(type) + ": el número no se devolvió";
        }
        return {};
    }
    VoucherDraw draw{rt::clip(type), rt::clip(key), m, rt::clip(company)};
    return draw.run();
}

std::string OGENCBT(std::string_view type, std::string_view key, std::string_view mode) {
    return OGENCBT_CIA(type, key, mode, GLO.CIAUSR.clip());
}

// Deletes the number's CBTN row and lowers the type's counter if that number was its last. With
// NUMERO at 12, returning 12 leaves 11. Returning 9 leaves 12 and opens a hole that a
// hole-searching draw can fill.
bool give_back_voucher_number(std::string_view company, std::string_view type, std::string_view key,
                              std::int32_t number) {
    rt::OpenedHere cbt(CBT), cbtn(CBTN);
    rt::Connection& c = rt::thread_connection();
    rt::Transaction tx(c);
    auto fail = [&](std::string_view why) {
        const std::string words = "OGENCBT comprobante " + rt::clip(type) + " clave " +
                                  rt::clip(key) + " número " + zero_filled(number, 6) + ": " +
                                  std::string(why);
        tx.rollback();
        trace_line(words);
        rt::count_failure();
        return false;
    };
    if (!tx.active()) return fail("BEGIN " + rt::driver_message());
    if (!c.lock_in_transaction(lock_name(company, type))) {
        return fail("LOCK " + rt::driver_message());
    }
    CBTN.clear();
    CBTN.COMPANIA = rt::clip(company);
    CBTN.COMPROBANTE = rt::clip(type);
    CBTN.ANO = rt::clip(key);
    CBTN.CONSECUTIVO = number;
    if (!CBTN.get(CBTN.CBTNLLAVE)) {
        if (rt::error_code() == rt::kRecordNotFound) {
            office_notice("El número " + zero_filled(number, 6) + " del comprobante " +
                          rt::clip(type) + " (clave " + rt::clip(key) +
                          ") nunca se generó: no hay nada que devolver.");
            return fail("no existe, no se devolvió");
        }
        return fail("CBTN GET " + rt::driver_message());
    }
    if (!CBTN.remove()) return fail("CBTN DELETE " + rt::driver_message());
    CBT.clear();
    CBT.COMPANIA = rt::clip(company);
    CBT.COMPROBANTE = rt::clip(type);
    // A type without a row has no counter to lower, so that case goes on to the commit.
    if (CBT.get(CBT.CBTLLAVE)) {
        if (CBT.NUMERO == number) {
            CBT.NUMERO = number - 1;
            if (!CBT.put()) return fail("CBT PUT " + rt::driver_message());
        }
    } else if (rt::error_code() != rt::kRecordNotFound) {
        return fail("CBT GET " + rt::driver_message());
    }
    if (!tx.commit()) return fail("COMMIT " + rt::driver_message());
    const auto it = last_drawn.find(draw_key(company, type, key));
    // The caller may return a number other than the remembered one; the memory is dropped just
    // when the two match.
    if (it != last_drawn.end() && it->second == number) last_drawn.erase(it);
    return true;
}
