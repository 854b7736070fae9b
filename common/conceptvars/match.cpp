// The search of a concept's variable for the current employee: the rule rows of the
// concept and variable are tried in relation-then-argument order, from the cache when it
// is loaded and from the table otherwise, and the first row that applies to the employee
// decides.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/conceptvars/cache_index.h"
#include "common/conceptvars/relations.h"
#include "common/employee_reads.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/cvr.h"
#include "data/tables/cvrv.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "runtime/text.h"

using conceptvars::Relations;

namespace {

// The entries of the cache for one concept and variable that can apply to the employee
// in EMP's buffer, in the cache's order: the first one found by the lookup key, then every
// following entry while `same` holds, less the rows of relation "EM" that name another
// employee (their row test could not match). Returns how many were left out that way.
// `per_employee` is set when the rows of relation "EM" of the employee were among them.
// `visit` is given each entry with its shaped row, null when the index does not describe
// the cache (then the caller shapes the entry itself).
template <class Same, class Visit>
long walk_cache(std::string_view lookup_concept, std::string_view variable_key, Same same,
                Visit visit, bool* per_employee = nullptr) {
    const auto& entries = GLO.QCVR.entries();
    // The index knows where each pair begins; without it, a search in the cache's order.
    std::size_t first = 0;
    auto it = entries.begin();
    if (conceptvars::indexed_first(lookup_concept, variable_key, first)) {
        it += static_cast<std::ptrdiff_t>(first);
    } else {
        QcvrEntry probe;
        probe.CONCEPTO = lookup_concept;
        probe.VARIABLE_ = variable_key;
        it = std::lower_bound(entries.begin(), entries.end(), probe, qcvr_concept_variable_less);
        if (it != entries.end() &&
            (!(it->CONCEPTO == probe.CONCEPTO) || !(it->VARIABLE_ == probe.VARIABLE_))) {
            return 0;
        }
    }
    // An indexed pair's first row has the clipped key itself; `same` decides.
    if (it == entries.end() || !same(*it)) return 0;
    const conceptvars::PairRows* rows =
        conceptvars::indexed_pair(static_cast<std::size_t>(it - entries.begin()));
    if (per_employee) *per_employee = !rows || !rows->by_employee.empty();
    const conceptvars::ShapedRow* shaped = rows ? conceptvars::shaped_rows() : nullptr;
    if (!rows || !shaped) {
        for (; it != entries.end() && same(*it); ++it) {
            if (!visit(*it, nullptr)) break;
        }
        return 0;
    }
    static const std::vector<std::size_t> none;
    auto mine_it = rows->by_employee.find(conceptvars::employee_key(EMP.EMPLEADO.str()));
    const std::vector<std::size_t>& mine =
        mine_it == rows->by_employee.end() ? none : mine_it->second;
    // The two lists are each in the cache's order: merged, they visit the rows in it.
    auto a = rows->others.begin();
    auto b = mine.begin();
    while (a != rows->others.end() || b != mine.end()) {
        bool from_others = b == mine.end() || (a != rows->others.end() && *a < *b);
        std::size_t pos = from_others ? *a++ : *b++;
        if (!visit(entries[pos], &shaped[pos])) break;
    }
    return static_cast<long>(rows->count - rows->others.size() - mine.size());
}

// The warning about a variable the concept should have and has not.
void trace_missing(std::string_view concept_code, std::string_view variable) {
    trace_line(" Para el Concepto " + std::string(concept_code) + " La Variable " +
               std::string(variable) + " No esta Definida " + " !! DEBE DEFINIRLA !! ");
}

// With no row of the concept and variable looked at, asked to warn: the warning when the
// parameter activates it. No caller reads VSV's buffer after a search (nothing outside the
// named parameters' own reads does): the parameter is read as a site parameter.
void warn_missing(std::string_view concept_code, std::string_view variable) {
    thread_local params::SiteParameter activar(
        "ActivarCVROBL", "Activar CVR Variables Obligatorias", "Alfanumerica", "N");
    std::string obligatorias = activar.value();
    if (rt::upper(rt::clip(obligatorias)) == "S") trace_missing(concept_code, variable);
}

// A concept variable found from the cache. The rows looked at read the employee's
// attributes in `reads` (the relation code's number and the value it gave) and, when the
// concept and variable have rows of relation "EM", the rows of `employee`: with the same
// values the search finds the same row, for this employee or the next.
struct KeptMatch {
    bool per_employee = false;
    std::string employee;
    std::vector<std::pair<int, std::string>> reads;  // by the code's number
    std::string result;
    long rows = 0;
};

// A short text as two words that hold every byte of it: for 8 to 16 bytes the first and
// the last eight (overlapping), for 4 to 7 the first and the last four, for 1 to 3 the
// first, middle and last byte. Two texts of the same length up to 16 bytes are equal when
// their words are; a longer one is compared byte by byte as well.
struct ShortText {
    static constexpr std::size_t kWhole = 16;
    std::uint64_t first = 0, last = 0;
    std::size_t size = 0;

    ShortText() = default;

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

    bool operator==(const ShortText& o) const {
        return size == o.size && first == o.first && last == o.last;
    }

    // The words and the length mixed into `h` (a longer text's middle bytes are left out:
    // such texts are compared whole anyway).
    std::uint64_t mixed(std::uint64_t h) const {
        h = (h ^ first) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
        h = (h ^ last ^ (static_cast<std::uint64_t>(size) << 56)) * 0x9e3779b97f4a7c15ull;
        return h ^ (h >> 29);
    }
};

// The matches kept for the cache as indexed, used inside an employee's computation, by
// concept and variable. Thousands of lookups per employee, nearly all of them found and
// nearly all settled (the same answer for every employee): the pair is found by a hash of
// its two texts in one array of slots (no key text built, no chain of nodes to follow, no
// byte compared for texts of up to 16 bytes), and its list stays where it was made while
// the array grows. The pairs stand in the order they were first asked for: each employee's
// concepts ask mostly the same pairs in the same order, so the pair after the last one
// asked is tried before the hash, and is nearly always the next in memory. What a settled
// lookup reads of a pair fits one cache line, and a slot is eight bytes: an employee asks
// some three thousand pairs, and their lines and slots stay in the processor's cache
// between employees only while they are that small.
struct KeptMatches {
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
    // A settled answer of at most 16 bytes is kept in the pair (a longer one, rare, is
    // given from the pair's list).
    static constexpr std::size_t kSettledWidth = 17;
    // The fields a lookup reads, each pair on a cache line of its own.
    struct alignas(64) Pair {
        std::uint64_t concept_first = 0, concept_last = 0, variable_first = 0, variable_last = 0;
        // The texts' lengths, cut to 16 bits: a longer text is compared whole as well.
        std::uint16_t concept_size = 0, variable_size = 0;
        std::uint32_t next = kNone;        // the pair looked up after this one the last time
        std::uint32_t next_other = kNone;  // the one before, when it was another
        // The pair's answer for every employee, once its first kept match read nothing of
        // the employee: that match is then given every time, and the list never changes.
        bool settled = false;
        bool settled_found_rows = false;  // the search looked at rows of the pair
        std::uint8_t settled_size = 0;
        char settled_text[kSettledWidth] = {};
    };
    static_assert(sizeof(Pair) == 64);
    // What only a pair not settled, or one of a long text, needs.
    struct PairRest {
        std::vector<KeptMatch>* list = nullptr;
        std::string long_key;          // concept then variable, when either is longer than 16 bytes
        std::size_t long_concept = 0;  // the concept's length in long_key
    };
    struct Slot {
        std::uint32_t hash = 0;      // the hash folded to 32 bits: where the slot goes
        std::uint32_t pair = kNone;  // kNone: a free slot
    };
    unsigned long long generation = 0;
    std::vector<Slot> slots = std::vector<Slot>(256);
    std::vector<Pair> pairs;
    std::vector<PairRest> rests;
    std::deque<std::vector<KeptMatch>> lists;
    std::uint32_t last = kNone;  // the pair of the last lookup

    void clear() {
        slots.assign(256, Slot{});
        pairs.clear();
        rests.clear();
        lists.clear();
        last = kNone;
    }

    // The pair the lookup after pair `i` is likely to ask for, fetched into the processor's
    // cache while the caller works: a pair is rarely still there from the last employee.
    void expect_after(std::uint32_t i) const {
        const std::uint32_t n = pairs[i].next;
        if (n != kNone) __builtin_prefetch(&pairs[n]);
    }

    // The lookup of pair `i`, the one after `last`.
    Pair& found(std::uint32_t i) {
        if (last != kNone) {
            Pair& before = pairs[last];
            if (before.next != i) {
                before.next_other = before.next;
                before.next = i;
            }
        }
        last = i;
        expect_after(i);
        return pairs[i];
    }

    static bool is_long(const ShortText& c, const ShortText& v) {
        return c.size > ShortText::kWhole || v.size > ShortText::kWhole;
    }

    bool same_key(std::uint32_t i, const ShortText& c, const ShortText& v,
                  std::string_view concept_code, std::string_view variable) const {
        const Pair& s = pairs[i];
        if (s.concept_first != c.first || s.concept_last != c.last || s.variable_first != v.first ||
            s.variable_last != v.last || s.concept_size != static_cast<std::uint16_t>(c.size) ||
            s.variable_size != static_cast<std::uint16_t>(v.size)) {
            return false;
        }
        if (!is_long(c, v)) return true;
        const PairRest& r = rests[i];
        return r.long_concept == c.size && r.long_key.size() == c.size + v.size &&
               std::memcmp(r.long_key.data(), concept_code.data(), c.size) == 0 &&
               std::memcmp(r.long_key.data() + c.size, variable.data(), v.size) == 0;
    }

    static std::uint32_t fold(std::uint64_t h) { return static_cast<std::uint32_t>(h ^ (h >> 32)); }

    // The concept and variable's pair (with an empty list of kept matches the first time),
    // by its number in `pairs` and `rests`. Numbers hold until the next clear().
    std::uint32_t pair_of(std::string_view concept_code, std::string_view variable) {
        const ShortText c(concept_code), v(variable);
        if (last != kNone) {
            const std::uint32_t guess = pairs[last].next;
            if (guess != kNone && same_key(guess, c, v, concept_code, variable)) {
                last = guess;
                expect_after(guess);
                return guess;
            }
            // Where an employee's concepts take one of two ways, the other successor.
            const std::uint32_t other = pairs[last].next_other;
            if (other != kNone && same_key(other, c, v, concept_code, variable)) {
                found(other);
                return other;
            }
        }
        const std::uint32_t h = fold(v.mixed(c.mixed(14695981039346656037ull)));
        const std::size_t mask = slots.size() - 1;
        std::size_t i = h & mask;
        for (;; i = (i + 1) & mask) {
            const Slot& s = slots[i];
            if (s.pair == kNone) break;
            if (s.hash == h && same_key(s.pair, c, v, concept_code, variable)) {
                found(s.pair);
                return s.pair;
            }
        }
        return add(i, h, c, v, concept_code, variable);
    }

    // A new pair, whose free slot is at `i`.
    [[gnu::noinline]] std::uint32_t add(std::size_t i, std::uint32_t h, const ShortText& c,
                                        const ShortText& v, std::string_view concept_code,
                                        std::string_view variable) {
        if (2 * (pairs.size() + 1) > slots.size()) {
            // At most half full: the slots of every pair are placed again in twice as many.
            std::vector<Slot> wider(slots.size() * 2);
            const std::size_t mask = wider.size() - 1;
            for (const Slot& o : slots) {
                if (o.pair == kNone) continue;
                std::size_t j = o.hash & mask;
                while (wider[j].pair != kNone) j = (j + 1) & mask;
                wider[j] = o;
            }
            slots.swap(wider);
            i = h & mask;
            while (slots[i].pair != kNone) i = (i + 1) & mask;
        }
        const auto index = static_cast<std::uint32_t>(pairs.size());
        Pair& p = pairs.emplace_back();
        p.concept_first = c.first;
        p.concept_last = c.last;
        p.variable_first = v.first;
        p.variable_last = v.last;
        p.concept_size = static_cast<std::uint16_t>(c.size);
        p.variable_size = static_cast<std::uint16_t>(v.size);
        PairRest& r = rests.emplace_back();
        if (is_long(c, v)) {
            r.long_key.assign(concept_code);
            r.long_key.append(variable);
            r.long_concept = c.size;
        }
        r.list = &lists.emplace_back();
        slots[i] = Slot{h, index};
        found(index);
        return index;
    }
};

// Distinct sets of attributes kept for one concept and variable; a new one beyond them
// replaces the oldest.
constexpr std::size_t kMatchesPerPair = 8;

// Inlined into each lookup: outlined, its call costs about as much as a settled lookup.
[[gnu::always_inline]] inline KeptMatches* kept_matches() {
    if (employee_reads::current() == 0) return nullptr;
    const auto& entries = GLO.QCVR.entries();
    const unsigned long long generation =
        conceptvars::cache_generation(entries.data(), entries.size());
    if (generation == 0) return nullptr;
    thread_local KeptMatches kept;
    if (kept.generation != generation) {
        kept.clear();
        kept.generation = generation;
    }
    return &kept;
}

struct VarCptGen {
    std::string_view CONCEPTO, VARIABLE;
    std::uint8_t WARN = 0;
    std::string RESULTADO;
    long FILAS = 0;  // rows of the concept and variable looked at (only whether any were counts)
    // What the rows looked at read of the employee, and whether the search can be kept (a
    // grouping row reads the database and may trace).
    KeptMatch* reading = nullptr;
    bool keepable = true;
    conceptvars::RelationValues values;  // the employee's, read once per question

    // Relation "OG": whether the row's value counts for the employee, by the employee's
    // membership of the grouping named in the row's argument.
    bool GRUPO(std::string_view argument, std::string_view value) {
        std::string var(VARIABLE);
        if (rt::clip(var).empty()) return false;
        bool excluye = rt::instring("%E%", var) > 0;
        bool con_dato = rt::instring("%D%", var) > 0;
        rt::OpenedHere ogr(OGR);
        std::string stmt = "SELECT * FROM OGR  WHERE  OGR.OFICIO      = " + FNSQLFMT(EMP.EMPLEADO) +
                           " AND " + " OGR.AGRUPACION  = " + FNSQLFMT(argument);
        if (con_dato) stmt += " AND " + std::string(" OGR.DATO  = ") + FNSQLFMT(value);
        bool existe = false;
        if (!OGR.send_sql(stmt)) {
            full_sql_stop(stmt, " OGR ");
        } else {
            existe = OGR.next();
        }
        bool cuenta = excluye ? !existe : existe;
        if (WARN) {
            trace_line(" loc:CvrArgumento " + rt::clip(argument) + " loc:tpdato " +
                       (con_dato ? "D" : "") + " Error# " + (existe ? "0" : "1") + " CvrVariable " +
                       var);
            if (cuenta) trace_line(" Loc:DatCVR S");
        }
        return cuenta;
    }

    // One rule row: true when it ends the search (it applies and its value is not blank).
    bool FILA(const conceptvars::ShapedRow& row, std::string_view argument,
              std::string_view value) {
        ++FILAS;
        bool counts = true;
        if (row.relation == "OG") {
            keepable = false;
            counts = GRUPO(argument, value);
        }
        const std::string* read = nullptr;
        const bool matches = values.matches(row, Relations::Concept, &read);
        if (reading && read) reading->reads.emplace_back(row.concept_number, *read);
        if (matches) RESULTADO = counts ? rt::clip_view(value) : std::string_view();
        return !RESULTADO.empty();
    }
    // The same for a row not shaped yet (read from the table, or from a cache the index
    // does not describe).
    bool FILA(std::string_view relation, std::string_view argument, std::string_view value) {
        return FILA(conceptvars::shape_row(relation, argument), argument, value);
    }

    void CACHE(bool* per_employee = nullptr) {
        const std::string_view concept_clip = rt::clip_view(CONCEPTO);
        const std::string variable_key = rt::upper(rt::clip_view(VARIABLE));
        FILAS += walk_cache(
            rt::upper(concept_clip), variable_key,
            [&](const QcvrEntry& e) {
                return e.CONCEPTO == concept_clip && e.VARIABLE_ == variable_key;
            },
            [&](const QcvrEntry& e, const conceptvars::ShapedRow* row) {
                return !(row ? FILA(*row, e.ARGUMENTO.str(), e.DATO.str())
                             : FILA(e.RELACION.str(), e.ARGUMENTO.str(), e.DATO.str()));
            },
            per_employee);
    }

    void TABLA() {
        std::string stmt = " Select * from CVR  WHERE  CVR.CONCEPTO = " + FNSQLFMT(CONCEPTO) +
                           " AND " + " CVR.VARIABLE_ = " + FNSQLFMT(VARIABLE) +
                           " ORDER BY CVR.RELACION,CVR.ARGUMENTO";
        if (!CVR.send_sql(stmt)) {
            web_aware_sql_failure(stmt);
            return;
        }
        while (CVR.next()) {
            if (FILA(CVR.RELACION.str(), CVR.ARGUMENTO.str(), CVR.DATO.str())) break;
        }
    }

    // The search in the cache, its result kept in `list` (the matches kept for the concept
    // and variable, none of which holds for the employee as he stands).
    void KEPT_CACHE(std::vector<KeptMatch>& list) {
        KeptMatch fresh;
        reading = &fresh;
        CACHE(&fresh.per_employee);
        reading = nullptr;
        if (fresh.per_employee) fresh.employee = EMP.EMPLEADO.str();
        if (!keepable) return;
        fresh.result = RESULTADO;
        fresh.rows = FILAS;
        if (list.size() >= kMatchesPerPair) list.erase(list.begin());
        list.push_back(std::move(fresh));
    }

    // `kept`: the kept matches of the concept and variable, when they are kept.
    std::string run(std::vector<KeptMatch>* kept) {
        if (GLO.QCVR.records() > 0) {
            // The cache's route leaves CVR as it is.
            if (kept) {
                KEPT_CACHE(*kept);
            } else {
                CACHE();
            }
            if (FILAS == 0 && WARN) warn_missing(CONCEPTO, VARIABLE);
        } else {
            rt::OpenedHere cvr(CVR);
            TABLA();
            if (FILAS == 0 && WARN) warn_missing(CONCEPTO, VARIABLE);
        }
        return std::move(RESULTADO);
    }
};

// The match kept for the same attributes of the employee, or null.
[[gnu::noinline]] const KeptMatch* find_kept_reading(const std::vector<KeptMatch>& list) {
    conceptvars::RelationValues values;  // the employee's, read once for every match
    for (const KeptMatch& m : list) {
        if (m.per_employee && m.employee != EMP.EMPLEADO.str()) continue;
        bool same = true;
        for (const auto& [number, value] : m.reads) {
            if (values.of(number) != value) {
                same = false;
                break;
            }
        }
        if (same) return &m;
    }
    return nullptr;
}

// The same, at once when the first match read nothing of the employee (most do).
const KeptMatch* find_kept(const std::vector<KeptMatch>& list) {
    if (!list.empty() && !list.front().per_employee && list.front().reads.empty())
        return &list.front();
    return find_kept_reading(list);
}

// The search itself, its result kept in `kept` when that is given.
[[gnu::noinline]] std::string search(std::string_view concept_code, std::string_view variable,
                                     std::uint8_t warn, std::vector<KeptMatch>* kept) {
    VarCptGen p;
    p.CONCEPTO = concept_code;
    p.VARIABLE = variable;
    p.WARN = warn;
    return p.run(kept);
}

struct VarCptvGen {
    std::string_view CONVENIO, CONCEPTO, VARIABLE;
    std::uint8_t WARN = 0;
    std::string RESULTADO;
    long FILAS = 0;

    conceptvars::RelationValues values;  // the employee's, read once per question

    // One rule row: the first that applies ends the search, whatever its value.
    bool FILA(const conceptvars::ShapedRow& row, std::string_view value) {
        ++FILAS;
        if (!values.matches(row, Relations::Agreement)) return false;
        RESULTADO = rt::clip_view(value);
        return true;
    }
    bool FILA(std::string_view relation, std::string_view argument, std::string_view value) {
        return FILA(conceptvars::shape_row(relation, argument), value);
    }

    void CACHE() {
        const std::string_view concept_clip = rt::clip_view(CONCEPTO);
        const std::string variable_key = rt::upper(rt::clip_view(VARIABLE));
        FILAS += walk_cache(
            concept_clip, variable_key,
            [&](const QcvrEntry& e) {
                return e.CONCEPTO == concept_clip && e.VARIABLE_ == variable_key;
            },
            [&](const QcvrEntry& e, const conceptvars::ShapedRow* row) {
                return !(row ? FILA(*row, e.DATO.str())
                             : FILA(e.RELACION.str(), e.ARGUMENTO.str(), e.DATO.str()));
            });
    }

    void TABLA() {
        std::string stmt = "Select * from CVRV  WHERE CVRV.CONVENIO = " + FNSQLFMT(CONVENIO) +
                           " AND " + "CVRV.CONCEPTO = " + FNSQLFMT(CONCEPTO) + " AND " +
                           "CVRV.VARIABLE_ = " + FNSQLFMT(VARIABLE);
        if (!CVRV.send_sql(stmt)) {
            coded_stop();
            return;
        }
        while (CVRV.next()) {
            if (FILA(CVRV.RELACION.str(), CVRV.ARGUMENTO.str(), CVRV.DATO.str())) break;
        }
    }

    std::string run() {
        bool cache = GLO.QCVR.records() > 0;
        rt::OpenedHere cvrv(CVRV, !cache);
        if (cache) {
            CACHE();
        } else {
            TABLA();
        }
        if (FILAS == 0 && WARN) trace_missing(CONCEPTO, VARIABLE);
        return RESULTADO;
    }
};

}  // namespace

namespace {

// The search of VARCPTGEN, from what is kept when it can; `settled` (when given) is set when
// the answer is the pair's settled one, the same for every employee while the cache stands.
std::string kept_or_searched(std::string_view concept_code, std::string_view variable,
                             std::uint8_t warn, bool* settled) {
    // Nearly every search inside an employee's computation was made before with the same
    // attributes: its kept result is given without building the search.
    std::vector<KeptMatch>* list = nullptr;
    if (GLO.QCVR.records() > 0) {
        if (KeptMatches* kept = kept_matches()) {
            const std::uint32_t at = kept->pair_of(concept_code, variable);
            KeptMatches::Pair& slot = kept->pairs[at];
            if (slot.settled) {
                if (!slot.settled_found_rows && warn) warn_missing(concept_code, variable);
                if (settled) *settled = true;
                return std::string(slot.settled_text, slot.settled_size);
            }
            list = kept->rests[at].list;
            if (const KeptMatch* m = find_kept(*list)) {
                if (m == &list->front() && !m->per_employee && m->reads.empty() &&
                    m->result.size() < KeptMatches::kSettledWidth) {
                    slot.settled = true;
                    slot.settled_found_rows = m->rows != 0;
                    slot.settled_size = static_cast<std::uint8_t>(m->result.size());
                    m->result.copy(slot.settled_text, m->result.size());
                }
                if (m->rows == 0 && warn) warn_missing(concept_code, variable);
                return m->result;
            }
        }
    }
    return search(concept_code, variable, warn, list);
}

}  // namespace

std::string VARCPTGEN(std::string_view concept_code, std::string_view, std::string_view,
                      std::string_view variable, std::uint8_t warn) {
    return kept_or_searched(concept_code, variable, warn, nullptr);
}

ConceptSwitches::ConceptSwitches(std::initializer_list<const char*> variables)
    : variables_(variables.begin(), variables.end()) {}

// Inlined into value(), which procedures call thousands of times an employee.
[[gnu::always_inline]] inline ConceptSwitches::Concept* ConceptSwitches::concept_of(
    std::string_view concept_code) {
    // Answers are kept only where VARCPTGEN keeps its own: inside an employee's computation,
    // on the cache as indexed.
    unsigned long long generation = 0;
    if (GLO.QCVR.records() > 0 && employee_reads::current() != 0) {
        const auto& entries = GLO.QCVR.entries();
        generation = conceptvars::cache_generation(entries.data(), entries.size());
    }
    if (generation == 0) return nullptr;
    if (generation_ != generation) {
        concepts_.clear();
        ++forgotten_;
        last_ = 0;
        generation_ = generation;
    }
    // The concept of the last call first: one procedure's calls mostly come from one concept.
    if (last_ >= concepts_.size() || concepts_[last_].code != concept_code) {
        last_ = 0;
        while (last_ < concepts_.size() && concepts_[last_].code != concept_code) ++last_;
        if (last_ == concepts_.size()) {
            Concept& c = concepts_.emplace_back();
            ++forgotten_;  // the others may have moved
            c.code.assign(concept_code);
            c.values.resize(variables_.size());
            c.settled.assign(variables_.size(), 0);
        }
    }
    return &concepts_[last_];
}

const ConceptSwitches::Concept* ConceptSwitches::kept(std::string_view concept_code) {
    return concept_of(concept_code);
}

const std::string& ConceptSwitches::value(std::string_view concept_code, std::size_t which) {
    Concept* kept = concept_of(concept_code);
    if (!kept) {
        answer_ = VARCPTGEN(concept_code, "No", "No", variables_.at(which));
        return answer_;
    }
    Concept& c = *kept;
    if (c.settled.at(which)) return c.values[which];
    bool settled = false;
    answer_ = kept_or_searched(concept_code, variables_[which], 0, &settled);
    if (!settled) return answer_;
    c.values[which] = answer_;
    c.settled[which] = 1;
    return c.values[which];
}

std::string VARCPTVGEN(std::string_view agreement, std::string_view concept_code,
                       std::string_view variable, std::uint8_t warn) {
    VarCptvGen p;
    p.CONVENIO = agreement;
    p.CONCEPTO = concept_code;
    p.VARIABLE = variable;
    p.WARN = warn;
    return p.run();
}
