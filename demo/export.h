// The demo company's own export policies of the accounting movement beside the standard
// "CSV" and "FIJO": its flat files NOMPLANO, NOMDETAL and NOMCTAS and its ledger's NATIV.
#pragma once

namespace demo {

// Into the thread's database; run again it leaves the same rows.
bool make_export_demo();

}  // namespace demo
