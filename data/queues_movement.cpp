#include "data/queues_movement.h"

bool tabn_concept_less(const TabNEntry& a, const TabNEntry& b) {
    return rt::compare_text(a.CONCEPTO.str(), b.CONCEPTO.str()) < 0;
}
