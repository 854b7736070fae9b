// Where the rows of each concept and variable stand in the concept-variable cache GLO.QCVR,
// with the rows of relation "EM" found by the employee they name. A walk for one employee
// then visits the rows that can apply to him, in the cache's order, instead of the row of
// every employee the concept lists: with rows per employee, the plain walk grows with the
// company and a run with it as the square of the company.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/conceptvars/relations.h"

namespace conceptvars {

// The rows of one concept and variable: positions in GLO.QCVR's entries, in order.
struct PairRows {
    std::size_t count = 0;            // every row of the pair
    std::vector<std::size_t> others;  // the rows of any relation but "EM"
    std::unordered_map<std::string, std::vector<std::size_t>> by_employee;  // "EM" rows
};

// The pair whose first row is at `first` (0-based), or null when the index does not
// describe the cache as it stands (then the caller walks the entries themselves).
const PairRows* indexed_pair(std::size_t first);

// Where the first row of the concept and variable (as the cache's order compares them:
// clipped) stands: true with `first` set, or with `first` set to the number of entries
// when the cache has no such row; false when the index does not describe the cache.
bool indexed_first(std::string_view concept_code, std::string_view variable, std::size_t& first);

// The rows of the cache as the row test reads them, shaped when the index was built, by
// position in GLO.QCVR's entries; null when the index does not describe the cache.
const ShapedRow* shaped_rows();

// Describes the cache as it stands. The cache's loader and whatever reorders it call this
// after they are done; lookups only read the index, so threads may share it.
void index_cache();

// The cache the index was built from: its entries' storage and count then, and the number
// of that build. Written by index_cache() only.
struct IndexedCache {
    const void* data = nullptr;
    std::size_t size = 0;
    unsigned long long generation = 0;
};
extern IndexedCache indexed_cache;

// Changes each time index_cache() runs, and is 0 while the index does not describe the cache
// whose entries are at `data` (`size` of them, GLO.QCVR's as they stand): what was worked out
// from the cache holds as long as this is the same. Asked thousands of times per employee.
inline unsigned long long cache_generation(const void* data, std::size_t size) {
    return indexed_cache.data == data && indexed_cache.size == size ? indexed_cache.generation : 0;
}

// The key of an "EM" row's argument and of the employee's code, as the row test compares
// them: clipped, upper-cased, the employee's code cut at the test's width. Made once per
// question.
std::string employee_key(std::string_view text);

}  // namespace conceptvars
