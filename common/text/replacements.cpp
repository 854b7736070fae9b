// Character and whole-word replacement, and the qualification of a statement's tables.
#include <string>
#include <vector>

#include "common/access.h"
#include "common/texts.h"
#include "data/globals.h"
#include "runtime/text.h"

namespace {

// The characters of a UTF-8 text, one text each.
std::vector<std::string> characters(std::string_view s) {
    std::vector<std::string> out;
    // rt::sub counts characters from 1, hence the i + 1; stepping by bytes would split accented
    // letters.
    for (std::size_t i = 0; i < rt::char_count(s); ++i) {
        out.emplace_back(rt::sub(s, static_cast<long>(i) + 1, 1));
    }
    return out;
}

// The location of the table with this prefix for the session's company and application,
// left in GLO.QARH's buffer; false when the queue has none.
bool locate_table(std::string_view prefix) {
    // The search leaves its match in the queue's single buffer, so the next search that matches
    // replaces it.
    return GLO.QARH.get_first([&](const QarhEntry& q) {
        return rt::equal_text(q.COMPANIA.str(), GLO.COMPANIA.str()) &&
               rt::equal_text(q.APLICACION.str(), GLO.APLICACION.str()) &&
               rt::equal_text(q.PREFIJO.str(), prefix);
    });
}

}  // namespace

std::string OCHGCAMPO(std::string_view text, std::string_view character,
                      std::string_view replacement) {
    const std::string t = rt::clip(text);
    const std::string c = rt::clip(character);
    // A character that does not occur leaves the text as it is, apart from the clipping and the
    // length limit.
    if (rt::instring(c, t) == 0) return rt::fit_at_most(t, 254);
    const std::string r = rt::clip(replacement);
    // Only the first character of the replacement is used, and a blank one becomes a space: "A-B"
    // with "-" and "xy" gives "AxB", and with a blank replacement "A B".
    const std::string with = r.empty() ? std::string(" ") : rt::sub(r, 1, 1);
    std::string out;
    for (const std::string& ch : characters(t)) out += (ch == c) ? with : ch;
    return rt::fit_at_most(rt::clip(out), 254);
}

std::uint8_t OEXISTUSR(std::string_view) {
    O_VERSELFSV(0, 0);
    // The answer depends on GLO.FILTRO_SELF as it stands after the call above: 0 when blank, 1
    // otherwise.
    return GLO.FILTRO_SELF.blank() ? 0 : 1;
}

namespace BRAM {

std::string REEMPLAZAR(std::string_view text, std::string_view word, std::string_view replacement,
                       long start) {
    std::string t = rt::fit_at_most(rt::clip(text), 1999);
    const std::string w = rt::fit_at_most(rt::clip(word), 499);
    const std::string r = rt::fit_at_most(rt::clip(replacement), 499);
    if (w.empty()) return t;
    const auto ends_word = [](char c) { return c == ',' || c == ' ' || c == '\r' || c == '\n'; };
    // start is a character position counted from 1, and anything lower is taken as 1; it is turned
    // into a byte offset because find works on bytes.
    std::size_t from = rt::byte_offset(t, static_cast<std::size_t>(std::max(start, 1L) - 1));
    while (from <= t.size()) {
        const std::size_t at = t.find(w, from);
        if (at == std::string::npos) break;
        const std::size_t after = at + w.size();
        // What follows a match decides: EMP is replaced in "EMP, CCO" but left in "EMP.CODE", so
        // column references survive.
        if (after == t.size() || ends_word(t[after])) {
            t = t.substr(0, at) + r + t.substr(after);
            // The search resumes after the inserted text. A replacement that contains the word, as
            // CONSULTAARH's does, would otherwise be matched again without end.
            from = at + r.size();
        } else {
            from = at + w.size();
        }
    }
    return rt::fit_at_most(t, 1999);
}

std::string CONSULTAARH(std::string_view statement) {
    std::string t = rt::fit_at_most(statement, 1999);
    if (t.empty() || t.back() != ' ') t += ' ';
    // Commas get blanks around them so that "EMP,CCO" splits into two words; these blanks stay in
    // the result.
    t = rt::replace_all(t, ",", " , ");

    std::vector<std::string> kept;
    std::size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && t[i] == ' ') ++i;
        std::size_t e = i;
        while (e < t.size() && t[e] != ' ') ++e;
        if (e > i) {
            const std::string word = rt::fit_at_most(t.substr(i, e - i), 5);
            // Each table is kept once, since one pass replaces all its occurrences; a second would
            // match the name and alias just inserted.
            const bool seen = std::find(kept.begin(), kept.end(), word) != kept.end();
            if (!seen && locate_table(word)) kept.push_back(word);
        }
        i = e;
    }
    for (const std::string& word : kept) {
        // Located again because the buffer still holds whichever table was found last.
        locate_table(word);
        const QarhEntry& q = GLO.QARH.buffer;
        // EMP becomes "<1>.<2>.<3>.EMP AS EMP", with the three locations in front; the alias keeps
        // references such as EMP.CODE valid.
        const std::string qualified = q.UBICACION1.str() + "." + q.UBICACION2.str() + "." +
                                      q.UBICACION3.str() + "." + word + " AS " + word;
        t = REEMPLAZAR(t, word, qualified, 1);
    }
    // The replacement clips the text; the blank added at the end stays part of the result.
    if (t.empty() || t.back() != ' ') t += ' ';
    return t;
}

}  // namespace BRAM
