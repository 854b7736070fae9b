#include "demo/contributions.h"

#include <string>
#include <utility>
#include <vector>

#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "demo/affiliations.h"
#include "demo/conceptvars.h"
#include "demo/configuration.h"
#include "demo/incometax.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace demo {

namespace {

struct MinimumParameter {
    const char* key;
    const char* description;
    const char* type;
    const char* default_value;
};

constexpr MinimumParameter kParameters[] = {
    {"Autol:NuevRedon", "Redondeo Decreo 1990", "Alfanumerica", "N"},
    {"Sys:TarifaEspSalud", "Tarifa Especial Salud", "Alfanumerica", ""},
    {"Sys:IbcCot65_66", "Ibc Piso protección Social", "Numerica", "33334"},
    {"Sys:Cot65_66", "Cotización Piso protección Social", "Numerica", "5000"},
    {"Bram:O_RedMinDebug", "Debug de la funcion O_RedMin", "Numerica", "0"},
    {"Bram:O_RedMinDebugE", "Debug de la funcion O_RedMin", "Alfanumerica", ""},
};

}  // namespace

bool put_minimum_parameter(std::string_view key, std::string_view value) {
    for (const auto& p : kParameters) {
        if (key != p.key) continue;
        ParameterRow row;
        row.key = p.key;
        row.value = std::string(value);
        row.description = p.description;
        row.type = p.type;
        row.default_value = p.default_value;
        return put_parameter(row);
    }
    rt::set_error(rt::kRecordNotFound,
                  "no es un parámetro de los aportes mínimos: " + std::string(key));
    return false;
}

namespace {

bool employees(std::vector<std::string>& codes) {
    rt::OpenedHere emp(EMP);
    EMP.clear();
    if (!EMP.set(EMP.EMPLLAVE)) return false;
    while (EMP.next()) codes.push_back(EMP.EMPLEADO.str());
    return true;
}

}  // namespace

bool make_contributions_demo() {
    return make_contributions_rows(true);
}

bool put_leave_pension_share(std::string_view year, std::string_view share) {
    if (!year.empty()) {
        ParameterRow p;
        p.key = kLeavePensionShare;
        p.value = "";
        p.description = "Porcentaje licencia no remunerada en pension";
        p.type = "Numerica";
        p.yearly = true;
        if (!put_parameter(p) || !put_parameter_year(p.key, year, share)) return false;
    }
    const bool owed = rt::to_number(share) > 0;
    return put_concept_variable({"0600", "NO", "NO", "Val_APE_IBC", owed ? "S" : "N",
                                 "Alfanumerica", "Ausencias al IBC anterior"});
}

bool make_contributions_rows(bool people) {
    // The year's cap on the contribution base (25 minimum wages, system variable 1) and the
    // labour relation of the integral salary are the standard file's of the system years.
    // The employee's rates of health and pension (4 % for every base, kept as a hundred
    // times the percentage) are rows of the standard configuration's file of range tables.
    // The base is the salary of the period and the month's non-salary pay above its share:
    // the transport subsidy and the food allowance are not salary.
    for (const GroupingRow& g : {GroupingRow{"IBC", "0001", "Base de cotización"},
                                 GroupingRow{"IBC", "0030", "Base de cotización"},
                                 GroupingRow{"IBC", "0031", "Base de cotización"},
                                 GroupingRow{"IBC", "0590", "Base de cotización"},
                                 GroupingRow{"IBC", "0032", "Base de cotización"},
                                 GroupingRow{"IBC", "0060", "Base de cotización"},
                                 // Commissions and the rest paid on them are salary.
                                 GroupingRow{"IBC", "0101", "Base de cotización"},
                                 GroupingRow{"IBC", "0102", "Base de cotización"},
                                 GroupingRow{"IBC", "0103", "Base de cotización"},
                                 // The vacation enjoyed is salary of the month it is paid in.
                                 GroupingRow{"IBC", "0140", "Base de cotización"},
                                 // The days of an incapacity contribute on its value as
                                 // paid (Decreto 780 de 2016 art. 3.2.1.10).
                                 GroupingRow{"IBC", "0035", "Base de cotización"},
                                 GroupingRow{"ASAL", "1001", "Aporte salud del mes"},
                                 GroupingRow{"APEN", "1002", "Aporte pensión del mes"},
                                 GroupingRow{"AFSP", "0601", "Fondo de solidaridad del mes"},
                                 GroupingRow{"APEP", "0600", "Pensión del empleador del mes"},
                                 GroupingRow{"VACD", "0140", "Vacaciones disfrutadas del mes"}}) {
        if (!put_grouping(g)) return false;
    }
    struct Contribution {
        const char* code;
        const char* taken;
        const char* entity;
        const char* service;
    };
    for (const auto& [code, taken, entity, service] :
         {Contribution{"1001", "ASAL", kHealthAdministrator, kHealthService},
          Contribution{"1002", "APEN", kPensionAdministrator, kPensionService}}) {
        const std::vector<ConceptVariableRow> variables = {
            {code, "NO", "NO", "Agrup_Cpt_BA", "IBC", "Alfanumerica", "Base de cotización"},
            {code, "NO", "NO", "EssSrv", service, "Alfanumerica", "Servicio de la afiliación"},
            {code, "NO", "NO", "TpPlt", "U", "Alfanumerica", "Cualquier entidad del servicio"},
            {code, "NO", "NO", "Agrup_Cpt_AC", taken, "Alfanumerica", "Aportes ya tomados"},
            {code, "NO", "NO", "Vlr_1", "30", "Numerica", "Factor prestacional integral"},
            {code, "NO", "NO", "n_var_sys", "1", "Numerica", "Tope de la base"},
            // The incapacities are in the base at their value as paid (0035). The days of an
            // unpaid leave bear no employee contribution: no health is due on them, and
            // their pension is the employer's alone (0600 takes them).
            {code, "NO", "NO", "Val_APE_IBC", "N", "Alfanumerica", "Ausencias al IBC anterior"},
            {code, "NO", "NO", "TipoCalcIBC", "AUS", "Alfanumerica", "Ausencias"},
            // In the final settlement: the settlement's salary lines and what December's
            // payroll already paid and deducted, the employee's affiliation to the service
            // (any entity of it), the base raised to the minimum wage prorated to the days
            // worked, the value to the peso as the payroll deducts it (the return takes each
            // contribution up to the next hundred, and the employer bears that rounding).
            {code, "NO", "NO", "Ldf:Agrup_Cpt_BA", "IBC", "Alfanumerica", "Base de cotización"},
            {code, "NO", "NO", "Ldf:Agrup_Cpt_AC", taken, "Alfanumerica", "Aportes ya tomados"},
            {code, "NO", "NO", "Ldf:RevPrdAnt", "S", "Alfanumerica", "Revisar la nómina del mes"},
            {code, "NO", "NO", "Ldf:EssEpr", entity, "Alfanumerica", "Entidad de la afiliación"},
            {code, "NO", "NO", "Ldf:EssSrv", service, "Alfanumerica", "Servicio de la afiliación"},
            {code, "NO", "NO", "Ldf:TpPlt", "U", "Alfanumerica", "Cualquier entidad del servicio"},
            {code, "NO", "NO", "Ldf:CtlMinimo", "VSY", "Alfanumerica",
             "Base mínima: salario mínimo"},
            {code, "NO", "NO", "Ldf:REDONDEO", "U", "Alfanumerica", "Al peso"},
        };
        for (const auto& v : variables) {
            if (!put_concept_variable(v)) return false;
        }
    }
    // The employee's pension solidarity fund, from four minimum wages of the month's base
    // (the period's base projected to the month), on the period's base: 1 % to under 16,
    // 0.2 % more for each wage from 16 to 20, 2 % above 20. No row under four: no fund.
    if (!put_concept({"0601", "Fondo de solidaridad pensional", "2", "LQ67S", "", 0, "N", 0, "",
                      kSocialSecurity, "S", kSolidarityFundRateTable}))
        return false;
    // Its bands are rows of the standard configuration's file of range tables.
    for (const ConceptVariableRow& v : std::vector<ConceptVariableRow>{
             {"0601", "NO", "NO", "Agrup_Cpt_BA", "IBC", "Alfanumerica", "Base de cotización"},
             {"0601", "NO", "NO", "Agrup_Cpt_AC", "AFSP", "Alfanumerica", "Aportes ya tomados"},
             {"0601", "NO", "NO", "Vlr_1", "30", "Numerica", "Factor prestacional integral"},
             {"0601", "NO", "NO", "n_var_sys", "1", "Numerica", "Tope de la base"},
             {"0601", "NO", "NO", "Pm2Ps1", "P", "Alfanumerica", "Tabla sobre la base del mes"},
             {"0601", "NO", "NO", "EssSrv", kPensionService, "Alfanumerica",
              "Servicio de la afiliación"},
             {"0601", "NO", "NO", "TpPlt", "U", "Alfanumerica", "Cualquier entidad del servicio"},
         }) {
        if (!put_concept_variable(v)) return false;
    }
    // The employer's 12 % of pension, split by the cost centres the month's novelties of the
    // base were charged to (the whole base in one line when none was); a line of the base
    // alone that the employee is not paid.
    if (!put_concept({"0600", "Aporte pensión empleador", "1", "LQ67C", "", 0, "N", 0, "",
                      kSocialSecurity, "S", kEmployerPensionRateTable}))
        return false;
    // Its rate is a row of the standard configuration's file of range tables.
    for (const ConceptVariableRow& v : std::vector<ConceptVariableRow>{
             {"0600", "NO", "NO", "Agrup_Cpt_BA", "IBC", "Alfanumerica", "Base de cotización"},
             {"0600", "NO", "NO", "EssSrv", kPensionService, "Alfanumerica",
              "Servicio de la afiliación"},
             {"0600", "NO", "NO", "TpPlt", "U", "Alfanumerica", "Cualquier entidad del servicio"},
             {"0600", "NO", "NO", "Especie", "B", "Alfanumerica", "Solo base, no se paga"},
             // The employee's pension base (the non-salary excess 0590 in it): the
             // incapacities as paid, the cap, and what the month's closed periods already
             // took; the month's absences as the year's leave share says (below).
             {"0600", "NO", "NO", "n_var_sys", "1", "Numerica", "Tope de la base"},
             {"0600", "NO", "NO", "Agrup_Cpt_AC", "APEP", "Alfanumerica", "Aportes ya tomados"},
         }) {
        if (!put_concept_variable(v)) return false;
    }
    // The leave's pension left to the setting's default, not owed: 0600 values no absence.
    if (!put_leave_pension_share("", "") ||
        !put_concept_variable(
            {"0600", "NO", "NO", "TipoCalcIBC", "AUS", "Alfanumerica", "Ausencias"})) {
        return false;
    }
    if (!people) return true;
    std::vector<std::string> codes;
    if (!employees(codes)) return false;
    for (const std::string& code : codes) {
        if (!put_grouping_member(code, kSocialSecurity, "S", "Afiliado a seguridad social"))
            return false;
    }
    // David Torres earns an integral salary.
    rt::OpenedHere emp(EMP);
    EMP.clear();
    EMP.EMPLEADO = "E004";
    if (!EMP.get(EMP.EMPLLAVE)) return false;
    EMP.REL_LABORAL = kIntegralSalary;
    return EMP.put();
}

}  // namespace demo
