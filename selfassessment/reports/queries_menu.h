// The reports and queries of the self-assessment reached from its main window: the hub
// "Consulta e Informes de Autoliquidación" and the chooser of the three queries.
#pragma once

namespace BENO2 {
// The windows the hub and the chooser start.
void AUT051C();  // the self-assessment by employee
void AUT052C();  // the self-assessment by administrator
void AUT053C();  // the month's self-assessment, of every branch or of MOD.SUCURSAL's
// The chooser "Selección Tipo de Consulta": the kind of query and, by branch, the branch
// (left in the module's MOD.SUCURSAL); stays open until "Cancelar".
void WINSLC();
}  // namespace BENO2
