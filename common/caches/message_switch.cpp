// The once-per-process switch of the "periods not found" line, shared by the salary
// average and the movement base by dates.
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "runtime/text.h"

namespace {
// The character of GLO.BOTON that keeps the switch.
constexpr long kMessageFlag = 199;
}  // namespace

bool periods_message_quiet(std::string_view key, std::string_view description) {
    // The answer the flag gave last while GLO.BOTON holds what it held then: the flag is found
    // by characters, a walk over the text at each call.
    thread_local std::string seen;
    thread_local bool seen_quiet = false, seen_kept = false;
    if (seen_kept && GLO.BOTON.str() == seen) return seen_quiet;
    const std::string c = GLO.BOTON.at(kMessageFlag);
    double n = 0;
    if (c.empty() || c == " ") {
        n = rt::to_number(LEERVSV(key, 0, description, "Alfanumerica", ""));
        // One digit fits the character; anything else is kept as "0", which warns, as a
        // switch that is not 1 does. A 0 must never be kept as a mark that reads as 1.
        const bool digit = n >= 1 && n <= 9 && n == static_cast<double>(static_cast<long>(n));
        const std::string mark = digit ? rt::num_text(n) : std::string("0");
        const std::string& b = GLO.BOTON.str();
        GLO.BOTON = rt::sub(b, 1, kMessageFlag - 1) + mark + rt::sub(b, kMessageFlag + 1, 255);
        return n == 1;
    }
    // "X" is how older processes kept a switch of 0: it warns as well.
    if (c != "X") n = rt::to_number(c);
    seen = GLO.BOTON.str();
    seen_quiet = n == 1;
    seen_kept = true;
    return seen_quiet;
}
