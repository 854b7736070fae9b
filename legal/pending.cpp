// Routines of the legal-and-accounting library whose behaviour comes with later work: each
// is a neutral stand-in with one line saying what it will do.
#include "legal/pending.h"

#include "common/sql_literals.h"
#include "data/globals.h"
#include "legal/export/expmcn.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/pila/context.h"
#include "legal/policyexport/alpha.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace TOSKM {
// The menu's options whose windows come with later work (the special export): nothing
// opens.
void pending_option(std::string_view, const std::vector<std::string>&) {}
}  // namespace TOSKM

namespace DEMLA {
// The exporter of an outside ledger other than the general ledger's versions.
std::string outside_exporter(std::string_view name) {
    return "Exportador " + std::string(name) + " no disponible|Error";
}
}  // namespace DEMLA

namespace gp {
// The analytic header of the payables voucher just written.
bool ExportadorGP::CntAnlfct() {
    return true;
}
// The analytic rows of the distribution just written.
bool ExportadorGP::CntAnlfcti(std::int32_t, std::int32_t) {
    return true;
}
// The analysis codes of the journal line or payables distribution just written.
void ExportadorGP::ProcesarDTA() {}
}  // namespace gp
