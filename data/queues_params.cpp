#include "data/queues_params.h"

bool qvsv_id_less(const QvsvEntry& a, const QvsvEntry& b) {
    return a.CNSVSV < b.CNSVSV;
}
