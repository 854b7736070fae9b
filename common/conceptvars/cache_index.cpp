#include "common/conceptvars/cache_index.h"

#include <atomic>
#include <utility>

#include "data/globals.h"
#include "runtime/run_objects.h"
#include "runtime/text.h"

namespace conceptvars {

IndexedCache indexed_cache;
// Each run of the desk keeps its own, as it keeps its own cache.
const rt::KeptPerRun kept_indexed_cache(indexed_cache);

namespace {

struct CacheIndex {
    // The cache this describes is indexed_cache: a cache changed since by anything but its
    // loader or its sort no longer matches it, and the lookups then walk the entries as they
    // stand.
    std::unordered_map<std::size_t, PairRows> pairs;     // by the position of the pair's first row
    std::unordered_map<std::string, std::size_t> first;  // that position, by pair_key()
    std::vector<ShapedRow> rows;                         // every entry's, in the cache's order
};

// Whether the index describes the entries as they stand.
bool describes_cache() {
    const auto& entries = GLO.QCVR.entries();
    return indexed_cache.data == entries.data() && indexed_cache.size == entries.size();
}

// Written into `key`, whose room is kept from one question to the next.
void pair_key(std::string& key, std::string_view concept_code, std::string_view variable) {
    key.assign(rt::clip_view(concept_code));
    key += '\x1f';
    key += rt::clip_view(variable);
}

CacheIndex& index() {
    static CacheIndex i;
    static const rt::KeptPerRun kept(i);
    return i;
}

bool same_pair(const QcvrEntry& a, const QcvrEntry& b) {
    return a.CONCEPTO == b.CONCEPTO && a.VARIABLE_ == b.VARIABLE_;
}

}  // namespace

std::string employee_key(std::string_view text) {
    // Cut after clipping when the clipped text is within the width (as it nearly always is):
    // the same key, one text made instead of three.
    constexpr std::size_t kWidth = 20;
    const std::string_view clipped = rt::clip_view(text);
    if (clipped.size() <= kWidth) return rt::upper(clipped);
    return rt::upper(rt::clip(rt::fit_at_most(text, kWidth)));
}

void index_cache() {
    CacheIndex& i = index();
    const auto& entries = GLO.QCVR.entries();
    i.pairs.clear();
    i.first.clear();
    i.rows.clear();
    i.rows.reserve(entries.size());
    indexed_cache.data = entries.data();
    indexed_cache.size = entries.size();
    // Each run keeps its own copy of the index, made from the process's: a number counted
    // by the copy could be the number of another run's cache on the same thread.
    static std::atomic<unsigned long long> generations{0};
    indexed_cache.generation = generations.fetch_add(1, std::memory_order_relaxed) + 1;
    PairRows* current = nullptr;
    for (std::size_t pos = 0; pos < entries.size(); ++pos) {
        const QcvrEntry& e = entries[pos];
        if (!current || !same_pair(entries[pos - 1], e)) {
            current = &i.pairs[pos];
            std::string key;
            pair_key(key, e.CONCEPTO.str(), e.VARIABLE_.str());
            i.first.emplace(std::move(key), pos);
        }
        ++current->count;
        const ShapedRow& row = i.rows.emplace_back(shape_row(e.RELACION.str(), e.ARGUMENTO.str()));
        if (row.relation == "EM") {
            current->by_employee[employee_key(e.ARGUMENTO.str())].push_back(pos);
        } else {
            current->others.push_back(pos);
        }
    }
}

const PairRows* indexed_pair(std::size_t first) {
    if (!describes_cache()) return nullptr;
    const CacheIndex& i = index();
    auto it = i.pairs.find(first);
    return it == i.pairs.end() ? nullptr : &it->second;
}

bool indexed_first(std::string_view concept_code, std::string_view variable, std::size_t& first) {
    if (!describes_cache()) return false;
    const CacheIndex& i = index();
    thread_local std::string key;
    pair_key(key, concept_code, variable);
    auto it = i.first.find(key);
    first = it == i.first.end() ? GLO.QCVR.entries().size() : it->second;
    return true;
}

const ShapedRow* shaped_rows() {
    return describes_cache() ? index().rows.data() : nullptr;
}

}  // namespace conceptvars
