#include "data/roles.h"

#include <algorithm>

#include "data/dialect.h"
#include "data/tables/rol.h"
#include "data/tables/uro.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace data {

const std::vector<StandardRole>& standard_roles() {
    static const std::vector<StandardRole> roles = {
        {"nomina",
         "liquidar y cerrar la nómina, registrar los retiros, la liquidación definitiva, su "
         "aprobación y su comprobante, importar los archivos de la compañía, empleados y "
         "novedades, abrir el año, consultar los empleados, cerrar las vacaciones, hacer, "
         "firmar, enviar y ajustar los documentos de nómina electrónica",
         {kPayrollKey, kClosePayrollKey, kElectronicPayrollKey, kRetirementKey, kSettlementKey,
          kSettlementApprovalKey, kSettlementStatementKey, kImportKey, kOpenYearKey, "FRN2:SLCEMP",
          "Beno2:ImpEMP", "Beno2:ImpNVS", "Tosk:WicCierreECSE", "Tosk:FrmQCN",
          // The choice of an outside library the vacations' closing offers.
          "bafu:winSlcDLL"}},
        {"seguridad-social",
         "la autoliquidación, la planilla integrada, el archivo de la PILA, sus informes, "
         "medios magnéticos y cierres; importar las administradoras, cajas, sucursales, tipos "
         "de cotizante y clases de riesgo",
         {"Beno2:WinLQ", kImportSocialSecurityKey,
          // The imports its novelties window offers (also the payroll clerk's).
          "Beno2:ImpEMP", "Beno2:ImpNVS", "Beno2:Liquidar", "Beno2:autoliquidacion", "Beno2:SlcMUA",
          "Beno2:FrmMUA", "Beno2:NovedadesAUT", "Beno2:WinARP", "Beno2:WinESS", "Beno2:Aut505",
          "Beno2:WinSlc", "Beno2:Aut053c", "Beno2:Aut506", "Beno2:Aut506_SM", "Beno2:Aut600",
          "Beno2:WinCla", "Beno2:FrmQCL", "beno2:Aut600r", "beno2:Aut601r", "beno2:Aut600Cla",
          "Beno2:Aut610", "beno2:Aut610r", "aut650", "aut670", "Beno2:Aut6701", "oincapac",
          "Beno2:TagESS", "Beno2:Slcliq", "Beno2:BrwNVS", "beno2:FrmNVS", "Beno2:SlcNPS",
          "Slc:SeleccionarESE", "Beno2:BrwEMP", "Beno2:FrmEMP", "beno2:BrwNvsEMP",
          "beno2:FrmNVSemp", "Beno2:FrmAMA", "Beno2:SlcAMAemp", "Qirna:SlcMUAemp", "beno2:TagEMP",
          "Beno2:TagESU", "Beno2:TagESV", "Qirna:TagSUC", "beno2:SlcMAU", "Beno2:Aut051c",
          "Beno2:Aut052c", "Beno2:SlcPagos", "Beno2:Pagos", "Beno2:FrmPagos", "Beno2:Facturacion",
          "Beno2:FrmDetalle", "Beno2:SlcPGD", "Qirna:WinChgGlTa", "Qirna:WinClaAMA",
          "Qirna:WinClaEmp", "Qirna:FrmQclEmp", "tosk4:wingenMUA_17", "tosk4:WinexpMUA_17",
          "tosk4:controlesMUA", "tosk4:RevisarPila", "tosk4:CtlGenMUA", "tosk4:FrmMUA",
          "Tosk4:SlcSUC", "Tosk4:WIN_CTL_MUA", "Tosk4:WinClaAMA", "Tosk4:FrmQCLAMA",
          "Tosk4:FrmMUAQCL", "Tosk4::Pg_DedMUA", "Tosk4::Pg_DedMUARP"}},
        {"contabilidad",
         "contabilizar la nómina, la liquidación definitiva, las novedades, los ajustes, las "
         "provisiones, la planilla y los pagos; revisar y exportar la contabilidad; cerrar las "
         "vacaciones del mes contable; la contabilidad de los documentos financieros; importar "
         "el plan de cuentas, los centros de costo, los terceros, los comprobantes y las reglas "
         "de contabilización",
         {kImportAccountingKey, "demla:WicContMLQ", "demla:WicContLQE", "demla:WicContNVN",
          "demla:WicContAJE", "demla:WicContRev_Dis_MLQ", "Demla:PrvCCO_SM", "Tosk:AjusPrvCCO",
          "demla:WicContMUA", "demla:WicContCHQ", "demla:WicContCHQ_ANT",
          // The payrolls the payments' posting takes, chosen in its own selection.
          "Tosk:WinSlcNom", "Tosk:SelNom", "Tosk:WicCierreECSE", "Tosk:FrmQCN", "Tosk:WinMCNctl",
          "Tosk:WinClaMCNctl", "Demla:FrmQCLctl", "Tosk:WinMCNctlCPT", "Tosk:WinSlcMCNctl",
          "Tosk:SlcCPTsinCCU", "Tosk:SlcCCU", "Tosk:SlcMCN", "Tosk:SlcMCP", "Tosk:SlcContabiliza",
          "Tosk:SlcFCT", "Tosk:BrwMCN", "Tosk:FrmMCN", "Demla:WinPlanoMCN", "Demla:WinPlano",
          "Tosk:WinMultPLT", "Toskm:TreeApp", "Demla:WinEjecDLL",
          // The choice of an outside library the postings and the runner of libraries offer.
          "bafu:winSlcDLL", kAccountingKey}},
        {"tesoreria",
         "los pagos de la nómina por banco, su autorización y su informe, la cuenta corriente "
         "con las administradoras y sus pagos, el inventario de la dotación",
         {"Tosk:Autorizaciones", "Tosk:AutorizacionesNP", "Tosk:WinAutoriza", "Tosk:WinNoPagos",
          "Tosk:WINCLACHQ", "TOSK:FrmQCL", "Tosk:WinRptAutoriza", "Tosk:RptAutoriza", "Tosk:SelNom",
          "Tosk:WinSlcNom", kTreasuryKey, "Beno2:SlcPagos", "Beno2:Pagos", "Beno2:FrmPagos",
          "Beno2:Facturacion", "Beno2:FrmDetalle", "Beno2:SlcPGD", kInventoryKey}},
        {"documentos",
         "los desprendibles, los comprobantes de liquidación definitiva, los certificados y los "
         "documentos combinados de los empleados",
         {kPayslipKey, kSettlementStatementKey, "Nomina:Certificado", "Nomina:Documento",
          "Nomina:Palabras", "Nomina:CampoCombinacion"}},
    };
    return roles;
}

namespace {

const std::vector<std::pair<const char*, std::vector<const char*>>>& rights_table() {
    static const std::vector<std::pair<const char*, std::vector<const char*>>> rights = {
        {"payroll", {kPayrollKey}},
        {"close-payroll", {kClosePayrollKey}},
        {"settlement", {kSettlementKey}},
        {"retire", {kRetirementKey}},
        {"settlement-statement", {kSettlementStatementKey}},
        {"import", {kImportKey}},
        // The accounting export (--politica), the accountant's form of the desk; the company's
        // data files, the reverse of import, take import's right.
        {"export", {"Demla:WinPlanoMCN"}},
        {"export TIPO", {kImportKey}},
        {"export-employees", {kExportEmployeesKey}},
        {"open-year", {kOpenYearKey}},
        {"self-assessment", {"Beno2:WinLQ"}},
        {"integrated-return", {"tosk4:wingenMUA_17"}},
        {"pila", {"tosk4:WinexpMUA_17"}},
        {"pila-review", {"tosk4:controlesMUA"}},
        {"payments", {"Beno2:SlcPagos", "Beno2:Pagos"}},
        {"post", {"demla:WicContMLQ"}},
        {"post settlements", {"demla:WicContLQE"}},
        {"post novelties", {"demla:WicContNVN"}},
        {"post pila", {"demla:WicContMUA"}},
        {"post contribution-adjustment", {"Tosk:AjusPrvCCO"}},
        {"post payments", {"demla:WicContCHQ"}},
        {"post adjustments", {"demla:WicContAJE"}},
        {"post reversal", {"demla:WicContRev_Dis_MLQ"}},
        {"post provisions", {"Demla:PrvCCO_SM"}},
        {"post contributions", {"Demla:PrvCCO_SM"}},
        {"posting-review", {"Tosk:WinMCNctl"}},
        {"accounting", {kAccountingKey}},
        {"inventory", {kInventoryKey}},
        {"treasury", {kTreasuryKey}},
        {"payslip", {kPayslipKey}},
        {"electronic-payroll", {kElectronicPayrollKey}},
        {"certificate", {"Nomina:Certificado"}},
        {"document", {"Nomina:Documento"}},
    };
    return rights;
}

}  // namespace

const std::vector<const char*>& command_rights(std::string_view words) {
    static const std::vector<const char*> none;
    for (const auto& [w, keys] : rights_table())
        if (words == w) return keys;
    return none;
}

const char* command_right(std::string_view words) {
    const std::vector<const char*>& keys = command_rights(words);
    return keys.empty() ? nullptr : keys.front();
}

namespace {

std::vector<std::string> column(const std::string& sql) {
    std::vector<std::string> out;
    rt::OpenedHere r(ROL);
    if (!ROL.send_sql(sql)) return out;
    while (ROL.next()) {
        const std::string v = ROL.ROL.clip();
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    }
    return out;
}

// Writes one right of a role when it is missing.
bool put_role_right(std::string_view application, std::string_view role, std::string_view key) {
    ROL.clear();
    ROL.ROL = rt::clip(role);
    ROL.APLICACION = rt::clip(application);
    ROL.PROCESO = rt::upper(rt::clip(key));
    if (ROL.get(ROL.ROLLLAVE)) return true;
    if (rt::error_code() != rt::kRecordNotFound) return false;
    ROL.A_ADI = 1;
    ROL.A_MOD = 1;
    ROL.A_BOR = 1;
    ROL.A_VERONLY = 0;
    return ROL.add();
}

}  // namespace

bool install_standard_roles(std::string_view application) {
    rt::Connection& c = rt::thread_connection();
    rt::Transaction t(c);
    if (!t.active()) return false;
    // Two first runs at once take turns: the second finds every row written.
    if (c.postgres() &&
        !c.exec("SELECT pg_advisory_xact_lock(hashtext(current_schema() || '/ROL'))"))
        return false;
    rt::OpenedHere r(ROL);
    for (const StandardRole& role : standard_roles()) {
        for (const char* key : role.keys) {
            if (!put_role_right(application, role.name, key) ||
                !put_role_right(application, kAdministratorRole, key))
                return false;
        }
    }
    // The administrator's own: the rights, the named parameters' values, the employees' XML,
    // the standard configuration.
    for (const char* key :
         {kRightsAdministrationKey, "Nomina:Param", kExportEmployeesKey, kStandardConfigurationKey})
        if (!put_role_right(application, kAdministratorRole, key)) return false;
    return t.commit();
}

bool role_exists(std::string_view application, std::string_view role) {
    return !column("SELECT ROL.* FROM ROL WHERE ROL.APLICACION = " +
                   quoted_text(rt::clip(application)) +
                   " AND ROL.ROL = " + quoted_text(rt::clip(role)))
                .empty();
}

bool grant_role(std::string_view user, std::string_view application, std::string_view role) {
    rt::OpenedHere u(URO);
    URO.clear();
    URO.USUARIO = rt::clip(user);
    URO.APLICACION = rt::clip(application);
    URO.ROL = rt::clip(role);
    if (URO.get(URO.UROLLAVE)) return true;
    if (rt::error_code() != rt::kRecordNotFound) return false;
    // Two grants at once: the second finds the row the first wrote.
    if (URO.add()) return true;
    URO.USUARIO = rt::clip(user);
    URO.APLICACION = rt::clip(application);
    URO.ROL = rt::clip(role);
    return URO.get(URO.UROLLAVE);
}

bool revoke_role(std::string_view user, std::string_view application, std::string_view role) {
    rt::OpenedHere u(URO);
    URO.clear();
    URO.USUARIO = rt::clip(user);
    URO.APLICACION = rt::clip(application);
    URO.ROL = rt::clip(role);
    if (!URO.get(URO.UROLLAVE)) return rt::error_code() == rt::kRecordNotFound;
    return URO.remove();
}

std::vector<std::string> user_roles(std::string_view user, std::string_view application) {
    std::vector<std::string> out;
    rt::OpenedHere u(URO);
    if (!URO.send_sql("SELECT URO.* FROM URO WHERE URO.USUARIO = " + quoted_text(rt::clip(user)) +
                      " AND URO.APLICACION = " + quoted_text(rt::clip(application)) +
                      " ORDER BY URO.ROL"))
        return out;
    while (URO.next()) out.push_back(URO.ROL.clip());
    return out;
}

std::vector<std::string> roles_giving(std::string_view application, std::string_view key) {
    std::vector<std::string> out = column(
        "SELECT ROL.* FROM ROL WHERE ROL.APLICACION = " + quoted_text(rt::clip(application)) +
        " AND ROL.PROCESO = " + quoted_text(rt::upper(rt::clip(key))) + " ORDER BY ROL.ROL");
    // The administrator gives every right: named last, and only when no other role does.
    const auto admin = std::find(out.begin(), out.end(), kAdministratorRole);
    if (admin != out.end() && out.size() > 1) out.erase(admin);
    return out;
}

std::vector<std::string> all_roles(std::string_view application) {
    return column("SELECT ROL.* FROM ROL WHERE ROL.APLICACION = " +
                  quoted_text(rt::clip(application)) + " ORDER BY ROL.ROL");
}

std::vector<std::string> role_keys(std::string_view application, std::string_view role) {
    std::vector<std::string> out;
    rt::OpenedHere r(ROL);
    if (!ROL.send_sql(
            "SELECT ROL.* FROM ROL WHERE ROL.APLICACION = " + quoted_text(rt::clip(application)) +
            " AND ROL.ROL = " + quoted_text(rt::clip(role)) + " ORDER BY ROL.PROCESO"))
        return out;
    while (ROL.next()) out.push_back(ROL.PROCESO.clip());
    return out;
}

std::string roles_note(std::string_view application, const std::vector<std::string>& keys) {
    std::vector<std::string> roles;
    for (const std::string& key : keys) {
        for (const std::string& r : roles_giving(application, key))
            if (std::find(roles.begin(), roles.end(), r) == roles.end()) roles.push_back(r);
    }
    rt::clear_error();
    if (roles.empty()) return {};
    std::string note = roles.size() == 1 ? " (rol " : " (roles ";
    for (std::size_t i = 0; i < roles.size(); ++i) note += (i ? ", " : "") + roles[i];
    return note + ")";
}

}  // namespace data
