// The concept list and the weighted sum every base of a grouping shares.
#include "common/basis/grouping_sum.h"

#include "common/caches.h"
#include "runtime/text.h"

namespace basis {

namespace {
// A day of hundredths of a second, for a timing that crosses midnight.
constexpr std::int32_t kHundredthsPerDay = 8640000;
}  // namespace

std::string elapsed_since(rt::Time start) {
    const rt::Time now = rt::clock_now();
    std::int32_t elapsed = now - start;  // hundredths of a second
    if (elapsed < 0) elapsed += kHundredthsPerDay;
    return " HORA INICIAL " + rt::format_time(start, "@T4") + " HORA FINAL " +
           rt::format_time(now, "@T4") +
           " tiempo = " + rt::num_text(static_cast<long long>(elapsed)) + " - " +
           rt::format_time(rt::Time::from_clock_number(elapsed + 1), "@T4");
}

double GroupingLine::share(double amount) const {
    const double part = amount * PORCENT / 100;
    return rt::clip(SIGNO) == "+" ? part : -part;
}

std::string slashed_date(rt::Date d) {
    return rt::format_date(d, "@D6");
}

std::string concept_key(std::string_view concept_code) {
    return rt::upper(rt::clip_view(rt::first_chars(concept_code, 4)));
}

bool ConceptList::add(std::string_view concept_code, std::string_view sign, double percent) {
    return lines_.emplace(concept_key(concept_code), GroupingLine{std::string(sign), percent})
        .second;
}

const GroupingLine* ConceptList::find(std::string_view concept_code) const {
    // An ASCII code is its key folded on the stack (four characters are four bytes); any
    // other goes through concept_key.
    const std::string_view code = rt::clip_view(rt::first_chars(concept_code, 4));
    char folded[4];
    bool ascii = code.size() <= sizeof folded;
    for (std::size_t i = 0; ascii && i < code.size(); ++i) {
        const char c = code[i];
        ascii = static_cast<unsigned char>(c) < 0x80;
        folded[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    auto it = ascii ? lines_.find(std::string_view(folded, code.size()))
                    : lines_.find(concept_key(concept_code));
    return it == lines_.end() ? nullptr : &it->second;
}

bool PeriodKey::operator<(const PeriodKey& o) const {
    if (int c = rt::compare_text(ANO, o.ANO)) return c < 0;
    if (int c = rt::compare_text(MES, o.MES)) return c < 0;
    return rt::compare_text(PRD, o.PRD) < 0;
}

bool load_concepts(std::string_view grouping, ConceptList& list, std::string& statement) {
    return for_each_grouping_concept(
        grouping,
        [&list](std::string_view c, std::string_view sign, double percent) {
            list.add(c, sign, percent);
        },
        statement);
}

}  // namespace basis
