// The entry queue through which the treasury, commitments, purchasing, deferred-charges,
// cash and inventory modules hand an accounting entry over to the books: the entry in the
// queue's buffer is the one posted. The payroll's remainder queue (GLO.QCUED) is another.
#pragma once

#include "runtime/queue.h"
#include "runtime/text.h"

// One entry handed over: the account, amount and side, the accounting master the module
// keeps it under, and the kind that chooses its third party.
struct QcuedEntry {
    rt::CString<31> CUENTA;
    double VALOR = 0;
    rt::CString<3> TIPO;      // "DB" debit, anything else credit
    rt::CString<21> MAESTRO;  // the CUMA row, a number as text
    rt::CString<11> CLASE;    // "BCT", "IPF", "TRF" or another word
};

namespace data {
// The entry queue of the thread (one per thread, like the record buffers).
inline rt::Queue<QcuedEntry>& module_entries() {
    thread_local rt::Queue<QcuedEntry> queue;
    return queue;
}
}  // namespace data
