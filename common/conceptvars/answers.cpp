// The answers of the concept variables kept inside an employee's computation. Each concept
// asks its variables thousands of times per employee, nearly all of them with the answer
// the first search gave (most variables a concept has read nothing of the employee). The
// names are numbered once for the process; each concept keeps its answers in one array by
// those numbers, a short answer written in its own slot, so that a question costs a look at
// the concept of the last question and one slot, next to the slots of the variables the same
// code asks after it.
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/conceptvars.h"
#include "common/conceptvars/cache_index.h"
#include "common/conceptvars/search.h"
#include "common/employee_reads.h"
#include "data/globals.h"

namespace conceptvars {

namespace {

constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

// Names numbered beyond this many are searched at every question: a process that made
// names without end would otherwise keep answers without end.
constexpr std::uint32_t kMostNames = 1u << 16;

// The process's numbers of names, by their text, in the order they were first seen.
class Numbering {
  public:
    std::uint32_t number_of(std::string_view text) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto [it, added] =
            numbers_.try_emplace(std::string(text), static_cast<std::uint32_t>(numbers_.size()));
        return it->second < kMostNames ? it->second : kNone;
    }

  private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::uint32_t> numbers_;
};

Numbering& numbering() {
    static Numbering n;
    return n;
}

// A short text as two words that hold every byte of it: for 8 to 16 bytes the first and
// the last eight (overlapping), for 4 to 7 the first and the last four, for 1 to 3 the
// first, middle and last byte. Two texts of the same length up to 16 bytes are equal when
// their words are; a longer one is compared byte by byte as well.
struct ShortText {
    static constexpr std::size_t kWhole = 16;
    std::uint64_t first = 0, last = 0;
    std::size_t size = 0;

    static std::uint64_t word(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }
    static std::uint64_t half(const char* p) {
        std::uint32_t w;
        std::memcpy(&w, p, 4);
        return w;
    }

    explicit ShortText(std::string_view s) : size(s.size()) {
        const char* p = s.data();
        const std::size_t n = s.size();
        if (n >= 8) {
            first = word(p);
            last = word(p + n - 8);
        } else if (n >= 4) {
            first = half(p);
            last = half(p + n - 4);
        } else if (n > 0) {
            first = static_cast<unsigned char>(p[0]);
            last = static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
                   static_cast<unsigned char>(p[n - 1]);
        }
    }

    bool whole() const { return size <= kWhole; }

    // The words and the length mixed, folded to 32 bits (a longer text's middle bytes are
    // left out: such texts are compared whole anyway).
    std::uint32_t hash() const {
        std::uint64_t h = (14695981039346656037ull ^ first) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
        h = (h ^ last ^ (static_cast<std::uint64_t>(size) << 56)) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
};

// The calling thread's numbers of the names it asked by their text, so that a question
// takes no lock: a name's words, length and number in one slot.
class NameTable {
  public:
    std::uint32_t number_of(std::string_view text) {
        const ShortText t(text);
        const std::uint32_t h = t.hash();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.number == kFree) return add(i, t, text);
            if (s.first == t.first && s.last == t.last && s.size == t.size &&
                (t.whole() || long_texts_[s.long_text] == text)) {
                return s.number;
            }
        }
    }

  private:
    static constexpr std::uint32_t kFree = kNone - 1;
    struct Slot {
        std::uint64_t first = 0, last = 0;
        std::uint32_t size = 0;
        std::uint32_t number = kFree;  // kNone: a name past the process's numbers
        std::uint32_t long_text = 0;   // the whole text of a name longer than 16 bytes
    };

    [[gnu::noinline]] std::uint32_t add(std::size_t i, const ShortText& t, std::string_view text) {
        if (2 * (used_ + 1) > slots_.size()) {
            // At most half full: every name placed again in twice as many slots.
            std::vector<Slot> wider(slots_.size() * 2);
            const std::size_t mask = wider.size() - 1;
            for (const Slot& o : slots_) {
                if (o.number == kFree) continue;
                ShortText ot(std::string_view{});
                ot.first = o.first;
                ot.last = o.last;
                ot.size = o.size;
                std::size_t j = ot.hash() & mask;
                while (wider[j].number != kFree) j = (j + 1) & mask;
                wider[j] = o;
            }
            slots_.swap(wider);
            const std::size_t wmask = slots_.size() - 1;
            i = t.hash() & wmask;
            while (slots_[i].number != kFree) i = (i + 1) & wmask;
        }
        Slot& s = slots_[i];
        s.first = t.first;
        s.last = t.last;
        s.size = static_cast<std::uint32_t>(t.size);
        if (!t.whole()) {
            s.long_text = static_cast<std::uint32_t>(long_texts_.size());
            long_texts_.emplace_back(text);
        }
        s.number = numbering().number_of(text);
        ++used_;
        return s.number;
    }

    std::vector<Slot> slots_ = std::vector<Slot>(1024);
    std::vector<std::string> long_texts_;
    std::size_t used_ = 0;
};

NameTable& names() {
    thread_local NameTable t;
    return t;
}

// One concept's answer to one variable, as kept: settled (the same for every employee while
// the cache stands, its text in the slot when it is short, among the store's long texts
// otherwise), or the matches kept for the employees' attributes it reads. With it, the
// name's words, and the slot the concept asked after this one the last time: a concept
// asks mostly the same variables in the same order for every employee, so a question by
// text is first compared with that one, and is then found without its name's number.
enum class State : std::uint8_t { Unasked, Settled, SettledLong, Listed };

struct alignas(32) Slot {
    static constexpr std::size_t kInline = 4;
    // A name's length that no question compares equal: the slot's name is not known yet,
    // or is longer than its words hold.
    static constexpr std::uint8_t kNoName = 0xFF;
    std::uint64_t name_first = 0, name_last = 0;
    // The slots the concept asked after this one the last two times they differed.
    std::uint32_t next = kNone, next_other = kNone;
    std::uint8_t name_size = kNoName;
    State state = State::Unasked;
    bool found_rows = false;  // a settled answer's search looked at rows of the pair
    std::uint8_t size = 0;
    char text[kInline] = {};  // a settled answer, or the index of its long text or its list

    bool named(const ShortText& t) const {
        return name_size == t.size && name_first == t.first && name_last == t.last;
    }
    void name(std::string_view text) {
        const ShortText t(text);
        if (!t.whole()) return;
        name_first = t.first;
        name_last = t.last;
        name_size = static_cast<std::uint8_t>(t.size);
    }
    std::uint32_t index() const {
        std::uint32_t i;
        std::memcpy(&i, text, sizeof i);
        return i;
    }
    void set_index(State s, std::size_t i) {
        const auto n = static_cast<std::uint32_t>(i);
        std::memcpy(text, &n, sizeof n);
        state = s;
    }
};
static_assert(sizeof(Slot) == 32);

struct Concept {
    ShortText key{std::string_view{}};
    std::string code;
    std::uint32_t last = kNone;  // the slot of the concept's last question
    // That slot's successors, taken from it while it was at hand.
    std::uint32_t expected = kNone, expected_other = kNone;
    std::vector<Slot> slots;  // by the number of the variable's name

    bool is(const ShortText& k, std::string_view c) const {
        return key.first == k.first && key.last == k.last && key.size == k.size &&
               (k.whole() || code == c);
    }
};

// The answers kept on the calling thread for the cache as indexed.
struct Store {
    unsigned long long generation = 0;
    std::vector<Concept> concepts;
    std::unordered_map<std::string, std::uint32_t> by_code;
    std::uint32_t last = kNone;  // the concept of the last question
    std::vector<std::string> long_texts;
    std::deque<std::vector<KeptMatch>> lists;  // where they stay while more are added
    std::string searched;                      // the answer of the last search
    // The numbers of the names asked as literals, by where their text stands.
    struct Placed {
        const char* text = nullptr;
        std::size_t size = 0;
        std::uint32_t number = kNone;
    };
    std::vector<Placed> placed = std::vector<Placed>(64);
    std::size_t placed_used = 0;

    void clear() {
        placed.assign(64, Placed{});
        placed_used = 0;
        concepts.clear();
        by_code.clear();
        last = kNone;
        long_texts.clear();
        lists.clear();
    }

    std::uint32_t concept_of(std::string_view code) {
        const ShortText k(code);
        if (last != kNone && concepts[last].is(k, code)) return last;
        return other_concept(k, code);
    }

    [[gnu::noinline]] std::uint32_t other_concept(const ShortText& k, std::string_view code) {
        auto [it, added] =
            by_code.try_emplace(std::string(code), static_cast<std::uint32_t>(concepts.size()));
        if (added) {
            Concept& c = concepts.emplace_back();
            c.key = k;
            c.code.assign(code);
        }
        last = it->second;
        return last;
    }

    // The slot of the concept's variable, the concept's array widened to hold it, made the
    // one the concept asked after its last.
    [[gnu::always_inline]] Slot& asked(Concept& c, std::uint32_t number, std::string_view name) {
        if (number >= c.slots.size()) widen(c.slots, number);
        if (c.last != kNone && c.expected != number) {
            Slot& before = c.slots[c.last];
            before.next_other = before.next;
            before.next = number;
        }
        c.last = number;
        Slot& s = c.slots[number];
        if (s.name_size == Slot::kNoName) s.name(name);
        c.expected = s.next;
        c.expected_other = s.next_other;
        if (s.next != kNone) __builtin_prefetch(&c.slots[s.next]);
        return s;
    }

    [[gnu::noinline]] static void widen(std::vector<Slot>& slots, std::uint32_t number) {
        constexpr std::size_t kStep = 32;
        slots.resize((number / kStep + 1) * kStep);
    }

    // The number of the variable asked by its text: a successor of the concept's last slot,
    // or the name's number.
    static std::uint32_t number_of(const Concept& c, std::string_view variable) {
        const ShortText t(variable);
        if (c.expected != kNone && c.slots[c.expected].named(t)) return c.expected;
        // Where the concept's questions take one of two ways, the other successor.
        if (c.expected_other != kNone && c.slots[c.expected_other].named(t))
            return c.expected_other;
        return names().number_of(variable);
    }

    std::uint32_t number_of(Literal variable) {
        const std::string_view t = variable.text();
        const std::size_t mask = placed.size() - 1;
        auto at = reinterpret_cast<std::uintptr_t>(t.data());
        for (std::size_t i = (at * 0x9e3779b97f4a7c15ull) >> 40 & mask;; i = (i + 1) & mask) {
            const Placed& p = placed[i];
            if (p.text == t.data() && p.size == t.size()) return p.number;
            if (!p.text) return place(i, t);
        }
    }

    [[gnu::noinline]] std::uint32_t place(std::size_t i, std::string_view t) {
        if (2 * (placed_used + 1) > placed.size()) {
            std::vector<Placed> wider(placed.size() * 2);
            const std::size_t mask = wider.size() - 1;
            for (const Placed& o : placed) {
                if (!o.text) continue;
                auto at = reinterpret_cast<std::uintptr_t>(o.text);
                std::size_t j = (at * 0x9e3779b97f4a7c15ull) >> 40 & mask;
                while (wider[j].text) j = (j + 1) & mask;
                wider[j] = o;
            }
            placed.swap(wider);
            const std::size_t mask2 = placed.size() - 1;
            auto at = reinterpret_cast<std::uintptr_t>(t.data());
            i = (at * 0x9e3779b97f4a7c15ull) >> 40 & mask2;
            while (placed[i].text) i = (i + 1) & mask2;
        }
        placed[i] = Placed{t.data(), t.size(), names().number_of(t)};
        ++placed_used;
        return placed[i].number;
    }

    std::string_view answer(std::uint32_t c, std::uint32_t number, std::string_view concept_code,
                            std::string_view variable, std::uint8_t warn) {
        const Slot& s = asked(concepts[c], number, variable);
        if (s.state == State::Settled) {
            if (!s.found_rows && warn) warn_missing(concept_code, variable);
            return {s.text, s.size};
        }
        return answer_not_settled(c, number, concept_code, variable, warn);
    }

    // A search may ask other questions (through what it calls): the slot and the concept are
    // found again by their numbers after it, and a list stays where it is while others are
    // added.
    [[gnu::noinline]] std::string_view answer_not_settled(std::uint32_t c, std::uint32_t number,
                                                          std::string_view concept_code,
                                                          std::string_view variable,
                                                          std::uint8_t warn) {
        const Slot& s = concepts[c].slots[number];
        if (s.state == State::SettledLong) {
            if (!s.found_rows && warn) warn_missing(concept_code, variable);
            return long_texts[s.index()];
        }
        if (s.state == State::Listed) {
            std::vector<KeptMatch>& list = lists[s.index()];
            if (const KeptMatch* m = find_kept(list)) {
                if (m->rows == 0 && warn) warn_missing(concept_code, variable);
                return m->result;
            }
            searched = search(concept_code, variable, warn, &list);
            return searched;
        }
        std::vector<KeptMatch> first;
        searched = search(concept_code, variable, warn, &first);
        // A search through a grouping row is made again at each question.
        if (first.empty()) return searched;
        Slot& now = concepts[c].slots[number];
        const KeptMatch& m = first.front();
        if (m.per_employee || !m.reads.empty()) {
            lists.push_back(std::move(first));
            now.set_index(State::Listed, lists.size() - 1);
            return searched;
        }
        // What read nothing of the employee is the answer for every employee.
        now.found_rows = m.rows != 0;
        if (m.result.size() <= Slot::kInline) {
            m.result.copy(now.text, m.result.size());
            now.size = static_cast<std::uint8_t>(m.result.size());
            now.state = State::Settled;
        } else {
            long_texts.push_back(m.result);
            now.set_index(State::SettledLong, long_texts.size() - 1);
        }
        return searched;
    }
};

Store& thread_store() {
    thread_local Store s;
    return s;
}

// The store when answers are kept: inside an employee's computation, on the cache as
// indexed. Inlined into each question: outlined, its call costs about as much as the
// question.
[[gnu::always_inline]] inline Store* kept_store() {
    if (GLO.QCVR.records() == 0 || employee_reads::current() == 0) return nullptr;
    const auto& entries = GLO.QCVR.entries();
    const unsigned long long generation = cache_generation(entries.data(), entries.size());
    if (generation == 0) return nullptr;
    Store& s = thread_store();
    if (s.generation != generation) {
        s.clear();
        s.generation = generation;
    }
    return &s;
}

[[gnu::noinline]] std::string_view searched(std::string_view concept_code,
                                            std::string_view variable, std::uint8_t warn) {
    Store& s = thread_store();
    s.searched = search(concept_code, variable, warn, nullptr);
    return s.searched;
}

}  // namespace

Name::Name(std::string_view text) : text_(text), number_(numbering().number_of(text)) {}

std::string_view answer(std::string_view concept_code, std::string_view variable,
                        std::uint8_t warn) {
    if (Store* s = kept_store()) {
        const std::uint32_t c = s->concept_of(concept_code);
        const std::uint32_t number = Store::number_of(s->concepts[c], variable);
        if (number != kNone) return s->answer(c, number, concept_code, variable, warn);
    }
    return searched(concept_code, variable, warn);
}

std::string_view answer(std::string_view concept_code, const Name& variable, std::uint8_t warn) {
    if (Store* s = kept_store()) {
        if (variable.number() != kNone) {
            return s->answer(s->concept_of(concept_code), variable.number(), concept_code,
                             variable.text(), warn);
        }
    }
    return searched(concept_code, variable.text(), warn);
}

std::string_view answer(std::string_view concept_code, Literal variable, std::uint8_t warn) {
    if (Store* s = kept_store()) {
        const std::uint32_t number = s->number_of(variable);
        if (number != kNone) {
            return s->answer(s->concept_of(concept_code), number, concept_code, variable.text(),
                             warn);
        }
    }
    return searched(concept_code, variable.text(), warn);
}

}  // namespace conceptvars

std::string VARCPTGEN(std::string_view concept_code, std::string_view, std::string_view,
                      std::string_view variable, std::uint8_t warn) {
    return std::string(conceptvars::answer(concept_code, variable, warn));
}

ConceptSwitches::ConceptSwitches(std::initializer_list<const char*> variables) {
    variables_.reserve(variables.size());
    for (const char* v : variables) variables_.emplace_back(v);
}

const std::string& ConceptSwitches::value(std::string_view concept_code, std::size_t which) {
    answer_.assign(conceptvars::answer(concept_code, variables_.at(which)));
    return answer_;
}
