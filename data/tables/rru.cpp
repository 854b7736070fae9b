/*
 * Defines the trace record, one per thread with its own NOMBRE.
 */
#include "data/tables/rru.h"

thread_local RruFile RRU;
