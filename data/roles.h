// Roles: named sets of procedure rights kept in the rights tables (ROL, URO) beside the
// rights given one by one (DPU). The standard roles ship with every database; a user given
// a role may run every procedure key of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace data {

// The role that holds every right and the right to administer rights.
constexpr const char* kAdministratorRole = "administrador";
// The right to grant and revoke rights and roles.
constexpr const char* kRightsAdministrationKey = "NOMINA:DERECHOS";
// The rights of the commands that run the payroll and the final settlement.
constexpr const char* kPayrollKey = "Nomina:LiquidarNomina";
constexpr const char* kClosePayrollKey = "Nomina:CierreNomina";
constexpr const char* kSettlementKey = "Nomina:LiquidacionDefinitiva";
constexpr const char* kSettlementApprovalKey = "Nomina:AprobarLiquidacion";
// The retirement the payroll clerk records, and the settlement's statement the employee signs.
constexpr const char* kRetirementKey = "Nomina:Retiro";
constexpr const char* kSettlementStatementKey = "Nomina:ComprobanteLiquidacion";
// The rights of the commands that import the company's files and open a year. A file is
// imported (and exported) under the right of the stage whose data it holds: the payroll's
// (employees, their history and novelties, the company's lists and payroll classes), the
// social security's (administrators, funds, contributor types, branches, risk classes) or
// the accounting's (chart of accounts, cost centres, third parties, vouchers, posting rules).
constexpr const char* kImportKey = "Nomina:Importar";
constexpr const char* kImportSocialSecurityKey = "Nomina:ImportarSeguridadSocial";
constexpr const char* kImportAccountingKey = "Nomina:ImportarContabilidad";
constexpr const char* kOpenYearKey = "Nomina:AbrirAnio";
constexpr const char* kPayslipKey = "Nomina:Desprendible";
// The month's electronic payroll support documents: made, checked, signed, sent, adjusted.
constexpr const char* kElectronicPayrollKey = "Nomina:NominaElectronica";
constexpr const char* kTreasuryKey = "O_GENCHQT";
// The rights of the financial documents' accounting and of the articles' inventory.
constexpr const char* kAccountingKey = "Nomina:Contabilidad";
constexpr const char* kInventoryKey = "Nomina:Inventario";
// The right to change the standard configuration: its concepts (their variables and
// groupings) and the law's surcharges (the administrator's alone).
constexpr const char* kStandardConfigurationKey = "Nomina:ConfiguracionEstandar";
// The right to write the employees' XML files (the administrator's).
constexpr const char* kExportEmployeesKey = "Nomina:ExportarEmpleados";

// The rights a command checks before it runs, by its words ("payroll", "post
// settlements"): the ones its desk form asks for too. Empty for words no right guards.
const std::vector<const char*>& command_rights(std::string_view words);
// The first of them; null for words no right guards.
const char* command_right(std::string_view words);

// A standard role: its name, what it is for and the procedure keys it gives (without the
// administrator role, which gives all of them).
struct StandardRole {
    const char* name;
    const char* description;
    std::vector<const char*> keys;
};
const std::vector<StandardRole>& standard_roles();

// Writes the standard roles' rights that are missing in the application (two processes at
// once write each row once); false with the error state set when a write failed.
bool install_standard_roles(std::string_view application);

// True when `role` is a role of the application (it gives at least one right).
bool role_exists(std::string_view application, std::string_view role);

// Gives the user the role, or takes it back; false with the error state set when the
// write failed (taking back a role the user does not hold writes nothing and is true).
bool grant_role(std::string_view user, std::string_view application, std::string_view role);
bool revoke_role(std::string_view user, std::string_view application, std::string_view role);

// The roles the user holds in the application, by name; the roles that give the key (the
// administrator's last); every role of the application; the keys a role gives.
std::vector<std::string> user_roles(std::string_view user, std::string_view application);
std::vector<std::string> roles_giving(std::string_view application, std::string_view key);
std::vector<std::string> all_roles(std::string_view application);
std::vector<std::string> role_keys(std::string_view application, std::string_view role);

// What a refusal adds after the keys it names: " (rol contabilidad)", " (roles nomina,
// seguridad-social)", or "" when no role gives any of them.
std::string roles_note(std::string_view application, const std::vector<std::string>& keys);

}  // namespace data
