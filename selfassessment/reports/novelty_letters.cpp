/*
 * Cuts a record's packed novelty codes into threes and turns each into the letter LNV holds for
 * it, one per position of a twelve-character column.
 */
#include "selfassessment/reports/novelty_letters.h"

#include "data/tables/lnv.h"
#include "runtime/text.h"

namespace QIRNA {

std::string novelty_code(std::string_view codes, int i) {
    // Position 2 starts at character 3. An `i` below 1 wraps to a huge offset, which the next test
    // rejects.
    const auto at = static_cast<std::size_t>(i - 1) * 3;
    if (i < 1 || at >= codes.size()) return "";
    return rt::clip(codes.substr(at, 3));
}

std::string novelty_letters(std::string_view codes, std::string_view service,
                            std::string_view administrator) {
    std::string out(12, ' ');
    for (int i = 1; i <= 12; ++i) {
        const std::string code = novelty_code(codes, i);
        if (code.empty()) continue;
        LNV.clear();
        LNV.SERVICIO = rt::clip(service);
        LNV.COD_NOVEDAD = code;
        LNV.EMP_SS = rt::clip(administrator);
        if (!LNV.get(LNV.LNVLLAVE)) continue;
        const std::string letter = LNV.LETRA.str();
        if (!letter.empty()) out[static_cast<std::size_t>(i - 1)] = letter[0];
    }
    return out;
}

}  // namespace QIRNA
