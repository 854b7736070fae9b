// Routines of the legal-and-accounting library whose behaviour comes with later work: each
// is a neutral stand-in with one line saying what it will do.
#include "legal/pending.h"

#include "legal/export/expmcn.h"

namespace TOSKM {
// The module's option tree: every posting, review and export window of the module.
void TREEAPP() {}
}  // namespace TOSKM

namespace DEMLA {
// The policy field engine: lays out the group's line by the fields of the policy.
void field_engine_layout(ExportRun&) {}
// The SISTEMA UNO start lines of the export.
void ExportRun::INICIO_UNO() {}
// The company header lines of a policy in the SISTEMA UNO layout.
void ExportRun::ENCABEZADO_CIA() {}
// The SISTEMA UNO movement record of a group.
void ExportRun::CONFORMA_UNO() {}
// The validation of the native voucher lines against the chart of accounts.
void ExportRun::ValidarQMCH() {
    VALIDO = 1;
}
// The native voucher batch of the export.
void ExportRun::VERNATIVA() {}
// The stored procedures of the employer's database after a native export.
void ExportRun::EJECUTARSTORES() {}
}  // namespace DEMLA
