// Routines of the legal-and-accounting library whose behaviour comes with later work: each
// is a neutral stand-in with one line saying what it will do.
#include "legal/pending.h"

#include "common/sql_literals.h"
#include "data/globals.h"
#include "legal/export/expmcn.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/pila/context.h"
#include "legal/policyexport/alpha.h"
#include "legal/provisions/context.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace TOSKM {
// The menu's options whose windows come with later work (the special export, the
// vacation-consolidation closing): nothing opens.
void pending_option(std::string_view, const std::vector<std::string>&) {}
}  // namespace TOSKM

namespace TOSK {
// The consultation of the exported vouchers and payables: opens nothing until it is built.
void SLCCONTABILIZA() {}
}  // namespace TOSK

namespace DEMLA {
// The SISTEMA UNO start lines of the export.
void ExportRun::INICIO_UNO() {}
// The company header lines of a policy in the SISTEMA UNO layout.
void ExportRun::ENCABEZADO_CIA() {}
// The SISTEMA UNO movement record of a group.
void ExportRun::CONFORMA_UNO() {}
// The exporter of an outside ledger other than the general ledger's versions.
std::string outside_exporter(std::string_view name) {
    return "Exportador " + std::string(name) + " no disponible|Error";
}
}  // namespace DEMLA

namespace DEMLA {
// The provision posting's routines of later work.
// The vacation of the employee in the period: none for now.
void PrvCcoSm::VERVACA() {
    vervaca = 0;
}
// The entry and leaving lines at the basic salary.
void PrvCcoSm::INGBASICO() {}
void PrvCcoSm::RETBASICO() {}
// The control of the leavers of the period.
void PrvCcoSm::CTROL_RETIRADOS() {}
// The entry-salary check: no salary for now.
void PrvCcoSm::CTROL_ING(EmpEntry& e) {
    e.CTROLING = e.HORASING = e.SALARIO = 0;
}
// The daily salary of the employee into QEMPB.
void PrvCcoSm::CARGAR_QEMPB() {}
// The special weekly and bonus provisions of the parameter: none, the movement is computed.
void PrvCcoSm::PROVISION_ESPECIAL() {
    SEGUIR = 1;
}
void PrvCcoSm::PRIMA_ESP() {}
// The vacation-consolidation balance of a direct line.
void PrvCcoSm::GRABA_ECSE() {}
// The split of a queued line over a structure template: no template applies.
void PrvCcoSm::BUSCA_CCU_distribuir() {}
// The vacation adjustment of the benefit provisions.
void PrvCcoSm::AJUSTE_VAC() {}
}  // namespace DEMLA

namespace gp {
// The general-ledger batch and its journal entries, with their analytic rows.
bool ExportadorGP::ProcesarContabilidad() {
    return true;
}
// The payables batch and its vouchers with their distributions.
bool ExportadorGP::ProcesarCXP() {
    return true;
}
}  // namespace gp
