#include "data/queues_ledger.h"

QtotQueue& qtot_queue() {
    static QtotQueue q;
    return q;
}
