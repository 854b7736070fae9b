// Routines of the legal-and-accounting library whose behaviour comes with later work: each
// is a neutral stand-in with one line saying what it will do.
#include "legal/pending.h"

#include "legal/export/expmcn.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/pila/context.h"
#include "legal/policyexport/alpha.h"
#include "legal/provisions/context.h"
#include "runtime/form.h"

namespace TOSKM {
// The module's option tree: every posting, review and export window of the module.
void TREEAPP() {}
}  // namespace TOSKM

namespace TOSK {
// The classification window of the movement: until it is built the answer is cancelled, so
// its callers keep the list as it was.
void WINCLAMCNCTL() {
    rt::global_response() = rt::kRequestCancelled;
}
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

// ---- Keyword routines of the policy field engine that come with later work. Each leaves
// PALABRA and LOC:Val_A as it found them, which is what a keyword routine does when its
// keyword is absent.
// The structure description of LOC:INDICE and LOC:DATO.
void ExportRun::DESC_ESTRUCT() {}
// The NIT of the line's sub-group.
void ExportRun::SUBG_NIT() {}
// The company name of the line's sub-group.
void ExportRun::SUBG_RAZONSOCIAL() {}
// The profit centre of the line's area.
void ExportRun::Cebes() {}
// The second form of the profit centre.
void ExportRun::Cebes2() {}
// The third fiscal code of the line's area.
void ExportRun::Cod_FiscalAX3() {}
// The department code of the Macola ledger.
void ExportRun::Con_Macola() {}
// The controlling code of the line's department.
void ExportRun::Controlling() {}
// The second controlling code of the line's department.
void ExportRun::Controling() {}
// The description of the line's department.
void ExportRun::DPTODES() {}
// The cost centre of the general-ledger accounts.
void ExportRun::CCOSTO_CTAM() {}
// The cost centre 99 of the balance accounts.
void ExportRun::CCOSTO_99() {}
// The cost centre by the movement's account.
void ExportRun::MVTO_CCO() {}
// The cost centre of one installation's layout.
void ExportRun::CCOSTO_MARVOC() {}
// The cost centre of another installation's layout.
void ExportRun::CCOSTO_BRONTEL() {}
// A cost centre of zeros for the balance accounts.
void ExportRun::CCOSTO_0() {}
// The cost centre as a structure text.
void ExportRun::CCOSTOSTR() {}
// The cost centre of the SAP layout, second form.
void ExportRun::CCOSTOSAP2() {}
// The cost centre of the SAP layout, third form.
void ExportRun::CCOSTOSAP3() {}
// The cost centre of the JD Edwards layout.
void ExportRun::CCOSTOJDEDWARDS() {}
// The equivalent cost centre by account.
void ExportRun::CCOSTO_CTA() {}
// The costing code of the line's cost centre.
void ExportRun::CostingCode() {}
// The base of the concepts the description lists.
void ExportRun::BASE_COND() {}
// The base, first conditional form.
void ExportRun::BASE_COND1() {}
// The base, second conditional form.
void ExportRun::BASE_COND2() {}
// The factor of the concepts the description lists.
void ExportRun::FACTOR_COND() {}
// The withholding concept of the line's concept.
void ExportRun::CPT_RFTE() {}
// The description of the line's concept.
void ExportRun::DESCRIPCIONCPT() {}
// The concept by account condition.
void ExportRun::CONDI_CTA() {}
// The fiscal code by condition.
void ExportRun::CONDI_CODFISCAL() {}
// The SAP posting key by side.
void ExportRun::CLAVESAP() {}
// The SAP posting key, second form.
void ExportRun::CLAVESAP2() {}
// The SAP posting key, third form.
void ExportRun::CLAVESAP3() {}
// The third-party kind of the AX ledger.
void ExportRun::TIPOTERCEROAX() {}
// The posting profile of the Dynamics ledger.
void ExportRun::PERFIL_DYNAMICS() {}
// The line description of the Dynamics ledger.
void ExportRun::DESCRIP_DYNAMICS() {}
// The company code of the line's division.
void ExportRun::COD_COMPANIA() {}
// The second company code of the line's division.
void ExportRun::COMPANIA2() {}
// The payment form of the AX ledger.
void ExportRun::FORMA_PAGOAX() {}
// The payment form of the AX ledger, second form.
void ExportRun::FORMA_PAGOAX2() {}
// The currency of the employee's salary.
void ExportRun::MONEDA_HSL() {}
// The value blanked for third-party kinds excepted.
void ExportRun::TIPO_TERCEROEXC0() {}
// The value blanked for third-party kinds excepted, second form.
void ExportRun::TIPO_TERCEROEXC02() {}
// The loan's number from its first movement.
void ExportRun::PRESTAMO_F() {}
// The loan's number from its balance.
void ExportRun::PRESTAMO_S() {}
// The month's name.
void ExportRun::MES_LETRA() {}
// The side word by the group's net.
void ExportRun::EvaluaValor() {}
// The employee's code aligned by the output field's name.
void ExportRun::EvaluarEmp() {}
// The account by the third party's kind.
void ExportRun::PorTipoTercero() {}
// The general-ledger account.
void ExportRun::CuentaLibroMayor() {}
// The account's short name.
void ExportRun::SuortName() {}
// The account by the third party's kind, SAP layout.
void ExportRun::TipoTerceroSAP() {}
// The account with trailing zeros.
void ExportRun::CUENTA000() {}
// The account's short name, first form.
void ExportRun::SHORTNAME() {}
// The account's short name, second form.
void ExportRun::SHORTNAME2() {}
// The account's short name, third form.
void ExportRun::SHORTNAME3() {}
// The account's short name, fourth form.
void ExportRun::SHORTNAME4() {}
// The account of the SAP layout.
void ExportRun::CUENTASAP() {}
// The account by the third party's kind, from its alternate identifier.
void ExportRun::CtaTipTercero() {}
// The same, second form.
void ExportRun::CtaTipTercero2() {}
// The tax account of one installation's layout.
void ExportRun::U_HBT_IMPUESTO() {}
// The account of the AC layout.
void ExportRun::Cuenta_AC() {}
// The account of the pension funds.
void ExportRun::CUENTAFPEN() {}
// The account of the AX ledger.
void ExportRun::CuentaAX() {}
// The account of the AX ledger, third form.
void ExportRun::CuentaAX3() {}
// The account of the AX ledger by provider.
void ExportRun::CuentaAXP() {}
// The account category of the AX ledger.
void ExportRun::CATEGORIAAX() {}
// The second general-ledger account.
void ExportRun::Cuenta2LibroMayor() {}
// The divergent account.
void ExportRun::CuentaDivergente() {}
// The fiscal code of the AX ledger.
void ExportRun::Cod_FiscalAX() {}
// The account of the GP ledger.
void ExportRun::CuentaGP() {}
// The account of the GP ledger by indicator.
void ExportRun::CuentaGPI() {}
// The account of the GP ledger, second form.
void ExportRun::CUENTAGP2() {}
// The composite account key of one installation.
void ExportRun::PEXOL() {}
// The composite account key, second form.
void ExportRun::PEXOL2() {}
// The composite account key, third form.
void ExportRun::PEXOL3() {}
// The composite account key, fourth form.
void ExportRun::PEXOL4() {}
// The account cut by the segments of "Tosk:Mascara".
void ExportRun::MASCARA() {}
// The account cut by the segments of "Tosk:Mascara1".
void ExportRun::MASCARA1() {}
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
// ---- The PILA posting's routines that come with later work.
// A parafiscal entry split over the template that applies to the employee and concept
// (the run is refused before it starts when one would apply).
void WicContMua::DISTRIBUIR_QPAR() {}
// An entry split over the employee's distribution template.
void WicContMua::DISTRIB_AMA() {}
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
