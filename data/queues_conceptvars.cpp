#include "data/queues_conceptvars.h"

#include <tuple>

namespace {
// Keys compare clipped, byte by byte: the cache holds relation, argument and variable
// upper-cased already, so no case folding is needed here.
std::string_view key(const rt::TextStorage& t) {
    return rt::clip_view(t.str());
}
}  // namespace

bool qcvr_concept_variable_less(const QcvrEntry& a, const QcvrEntry& b) {
    return std::make_tuple(key(a.CONCEPTO), key(a.VARIABLE_)) <
           std::make_tuple(key(b.CONCEPTO), key(b.VARIABLE_));
}

bool qcvr_full_key_less(const QcvrEntry& a, const QcvrEntry& b) {
    return std::make_tuple(key(a.CONCEPTO), key(a.VARIABLE_), key(a.RELACION), key(a.ARGUMENTO)) <
           std::make_tuple(key(b.CONCEPTO), key(b.VARIABLE_), key(b.RELACION), key(b.ARGUMENTO));
}
