// The concept list and the weighted sum every base of a grouping shares.
#include "common/basis/grouping_sum.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "common/caches.h"
#include "data/globals.h"
#include "runtime/queue.h"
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
    // Lines shared with another list are copied before they change.
    if (!lines_) {
        lines_ = std::make_shared<Lines>();
    } else if (lines_.use_count() > 1) {
        lines_ = std::make_shared<Lines>(*lines_);
    }
    return lines_->emplace(concept_key(concept_code), GroupingLine{std::string(sign), percent})
        .second;
}

const ConceptList::Lines& ConceptList::lines() const {
    static const Lines none;
    return lines_ ? *lines_ : none;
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
    if (!lines_) return nullptr;
    auto it = ascii ? lines_->find(std::string_view(folded, code.size()))
                    : lines_->find(concept_key(concept_code));
    return it == lines_->end() ? nullptr : &it->second;
}

bool PeriodKey::operator<(const PeriodKey& o) const {
    if (int c = rt::compare_text(ANO, o.ANO)) return c < 0;
    if (int c = rt::compare_text(MES, o.MES)) return c < 0;
    return rt::compare_text(PRD, o.PRD) < 0;
}

namespace {

// The grouping's lines added to `list` as for_each_grouping_concept visits them.
bool load_concepts_into(std::string_view grouping, ConceptList& list, std::string& statement) {
    return for_each_grouping_concept(
        grouping,
        [&list](std::string_view c, std::string_view sign, double percent) {
            list.add(c, sign, percent);
        },
        statement);
}

// Each grouping's list as the run's cache of groupings (GLO.QCAD) gives it, made once while
// the cache stays as it is: a base of every concept of every employee asks for it again.
struct KeptLists {
    rt::QueueGeneration generation;
    std::unordered_map<std::string, ConceptList> lists;
};

}  // namespace

bool load_concepts(std::string_view grouping, ConceptList& list, std::string& statement) {
    if (GLO.QCAD.records() > 0 && list.empty()) {
        thread_local KeptLists kept;
        const rt::QueueGeneration now = GLO.QCAD.generation();
        if (!(kept.generation == now)) {
            kept.lists.clear();
            kept.generation = now;
        }
        std::string key = rt::upper(rt::clip_view(grouping));
        auto it = kept.lists.find(key);
        if (it == kept.lists.end()) {
            ConceptList made;
            if (!load_concepts_into(grouping, made, statement)) return false;
            it = kept.lists.emplace(std::move(key), std::move(made)).first;
        }
        statement.clear();
        list.share(it->second);
        return true;
    }
    return load_concepts_into(grouping, list, statement);
}

}  // namespace basis
