// Routines of the legal-and-accounting library whose behaviour comes with later work: each
// is a neutral stand-in with one line saying what it will do.
#include "legal/pending.h"

#include "legal/export/expmcn.h"
#include "legal/provisions/context.h"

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

namespace DEMLA {
// The provision posting's routines of later work.
// The search for an earlier posting of the periods and its deletion: none found yet.
bool PrvCcoSm::BUSCA_MCN_ANTERIOR() {
    return true;
}
// The employee's movement of the period into QLMLQL: an empty movement for now.
void PrvCcoSm::CARGARMLQ() {
    QLMLQL.clear();
}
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
// The computation of every provision parameter for the employee.
void PrvCcoSm::QPPR_() {}
// The post phase: the queued voucher lines written to the accounting movement.
void PrvCcoSm::PROCESA_QMCNN() {}
// The vacation adjustment of the benefit provisions.
void PrvCcoSm::AJUSTE_VAC() {}
}  // namespace DEMLA
