// Routines of the legal-and-accounting library whose behaviour comes with later work: each
// is a neutral stand-in with one line saying what it will do.
#include "legal/pending.h"

#include "common/sql_literals.h"
#include "data/globals.h"
#include "legal/export/expmcn.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/pila/context.h"
#include "legal/policyexport/alpha.h"
#include "legal/review/windows.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace TOSK {
// The consultation of the payables with their instalments: opens nothing until it is built.
void SLCFCT() {}
}  // namespace TOSK

namespace DEMLA {
// The exporter of an outside ledger other than the general ledger's versions.
std::string outside_exporter(std::string_view name) {
    return "Exportador " + std::string(name) + " no disponible|Error";
}
}  // namespace DEMLA
