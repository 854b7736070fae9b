#include "demo/pila_posting.h"

#include <string>
#include <tuple>
#include <vector>

#include "data/tables/cbt.h"
#include "data/tables/ccu.h"
#include "data/tables/cps.h"
#include "data/tables/esv.h"
#include "data/tables/puc.h"
#include "demo/affiliations.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "demo/structure.h"
#include "runtime/table.h"

namespace demo {

namespace {

// A rule of the return's posting: source "L", posting "A", voucher AUT, employer entries
// (or the kind given).
bool put_rule(const char* concept_code, const char* account, const char* side, const char* third,
              const char* kind = "Empresa", const char* voucher = "AUT",
              const char* posting = "A") {
    const bool expense = std::string(account).substr(0, 4) == "5105";
    CCU.clear();
    CCU.CONCEPTO = concept_code;
    CCU.CUENTA = account;
    CCU.TIPO = side;
    CCU.IND_TERCERO = *third ? "T" : "E";
    CCU.NIT = third;
    CCU.COMPROBANTE = voucher;
    CCU.TP_FTE = "L";
    CCU.IDF_PRV = posting;
    CCU.TIPOCTAAMA = kind;
    CCU.IND_CCO = expense ? "Empleado" : "No";
    CCU.ESTRUCTURA = "CCOSTO";
    CCU.IND_APLICA = "1";
    if (!CCU.add()) return false;
    if (!expense) return true;
    // The cost centre's accounting code put in front, as in the payroll's expense rules.
    CPS.clear();
    CPS.CNSCCU = CCU.CNSCCU;
    CPS.CONCEPTO = concept_code;
    CPS.CUENTA = account;
    CPS.PRIORIDAD = 1;
    CPS.P_INI = 1;
    CPS.LONGITUD = 2;
    CPS.VARIABLE_ = "Ta";
    CPS.INDRESTRICCION = "No";
    return CPS.add();
}

// The accounts of an entity branch's service, on the row the affiliations wrote.
bool put_accounts(const char* entity, const char* service, const char* account, const char* nature,
                  const char* contra) {
    rt::OpenedHere esv(ESV);
    ESV.clear();
    ESV.EMP_SS = entity;
    ESV.SUCURSAL = "PRINCIPAL";
    ESV.SERVICIO = service;
    if (!ESV.get(ESV.ESVLLAVE)) return false;
    ESV.CTA_EMP = account;
    ESV.NATURA_EMP = nature;
    ESV.CTA_CRZ_EMP = contra;
    return ESV.put();
}

// The demo's vouchers, accounts, its branches' accounts and its rules.
bool make_pila_posting_people() {
    const std::string co = kDemoCompany;
    for (const auto& [code, name] : std::vector<std::pair<const char*, const char*>>{
             {"AUT", "Autoliquidación"}, {"PAR", "Parafiscales"}}) {
        if (!upsert(CBT, CBT.CBTLLAVE, [&] {
                CBT.COMPANIA = co;
                CBT.COMPROBANTE = code;
                CBT.DESCRIPCION = name;
            })) {
            return false;
        }
    }
    for (const auto& [code, name] : std::vector<std::pair<const char*, const char*>>{
             {"510568", "Aportes a administradoras de riesgos laborales"},
             {"520568", "Aportes a administradoras de riesgos laborales (ventas)"},
             {"510569", "Aportes a entidades promotoras de salud"},
             {"520569", "Aportes a entidades promotoras de salud (ventas)"},
             {"237006", "Aportes a administradoras de riesgos laborales"}}) {
        if (!upsert(PUC, PUC.PUCLLAVE, [&] {
                PUC.CUENTA = code;
                PUC.NOMCUENTA = name;
                PUC.CNSPUC_GP = code;
            })) {
            return false;
        }
    }
    // The employer's pension and health compared with what the payroll and the approved
    // settlements of the month posted; the risks posted as the return declares them, by the
    // rules of their own code, the expense by the employee's cost centre as the others.
    if (!put_accounts(kPensionAdministrator, kPensionService, "%0600", "Debito", "") ||
        !put_accounts(kHealthAdministrator, kHealthService, "%1001", "Debito", "") ||
        !put_accounts(kRiskAdministrator, kRiskService, "%0610", "Debito", "")) {
        return false;
    }
    // The rules are written again whole.
    rt::OpenedHere ccu(CCU), cps(CPS);
    std::vector<std::int32_t> rules;
    if (!remove_rows(CCU, CCU.CCULLAVE0, CCU.CNSCCU, [&] {
            const bool ours = (CCU.COMPROBANTE.clip() == "AUT" && CCU.IDF_PRV.clip() == "A") ||
                              (CCU.COMPROBANTE.clip() == "PAR" && CCU.IDF_PRV.clip() == "P");
            if (ours) rules.push_back(CCU.CNSCCU);
            return ours;
        })) {
        return false;
    }
    if (!rules.empty() && !remove_rows(CPS, CPS.CPSLLAVE0, CPS.CNSCPS, [&] {
            for (std::int32_t r : rules) {
                if (CPS.CNSCCU == r) return true;
            }
            return false;
        })) {
        return false;
    }
    // What the payroll withheld over what the return declares is owed back to the employee:
    // a payable of his, not a credit to the employer's expense.
    return put_rule("0600", "510570", "D", "") && put_rule("0600", "238030", "C", "%PE%") &&
           put_rule("0600", "250505", "C", "", "Devolucion") &&
           put_rule("1001", "510569", "D", "") && put_rule("1001", "237005", "C", "%SA%") &&
           put_rule("1001", "250505", "C", "", "Devolucion") &&
           put_rule("0610", "510568", "D", "") && put_rule("0610", "237006", "C", "%RP%") &&
           put_rule("0833", "510572", "D", "", "", "PAR", "P") &&
           put_rule("0833", "237010", "C", "", "", "PAR", "P") &&
           put_rule("0834", "510575", "D", "", "", "PAR", "P") &&
           put_rule("0834", "237010", "C", "", "", "PAR", "P") &&
           put_rule("0835", "510578", "D", "", "", "PAR", "P") &&
           put_rule("0835", "237010", "C", "", "", "PAR", "P");
}

}  // namespace

bool make_pila_posting_rows(bool people) {
    // The codes of the risks and of the return's parafiscal contribution types: concepts
    // without a payroll policy, which the payroll run passes over.
    for (const auto& [code, description] : std::vector<std::pair<const char*, const char*>>{
             {"0610", "Aporte riesgos laborales"},
             {"0833", "Aporte caja de compensación planilla"},
             {"0834", "Aporte ICBF planilla"},
             {"0835", "Aporte SENA planilla"}}) {
        ConceptRow c;
        c.code = code;
        c.description = description;
        if (!put_concept(c)) return false;
    }
    for (const auto& [concept_code, variable, value] :
         std::vector<std::tuple<const char*, const char*, const char*>>{
             {"0600", "Aut:valor", "A"},
             {"0600", "Aut:agrupa", "AUPE"},
             {"1001", "Aut:valor", "A"},
             // The return's parafiscal contributions less what the contributions posting
             // accrued of them: their rounding to the hundred.
             {"0833", "Aut:valor", "S"},
             {"0833", "Aut:agrupa", "AUCF"},
             {"0834", "Aut:valor", "S"},
             {"0834", "Aut:agrupa", "AUIC"},
             {"0835", "Aut:valor", "S"},
             {"0835", "Aut:agrupa", "AUSE"}}) {
        ConceptVariableRow v;
        v.concept_code = concept_code;
        v.relation = "NO";
        v.argument = "NO";
        v.variable = variable;
        v.value = value;
        v.description = "Contabilizacion del PILA";
        if (!put_concept_variable(v)) return false;
    }
    // Each line in its rule's voucher (Demla:CbteCCUAMA) and the employer's part of each
    // service by the rules of its own concept (Demla:CtaEmpSA, PE and RP) are parameters of
    // the standard configuration's file.
    // Its own grouping: the payroll's APEN is what the pension deduction already took.
    for (const char* c : {"0600", "1002"}) {
        GroupingRow g;
        g.grouping = "AUPE";
        g.concept_code = c;
        g.description = "Pension contabilizada en nomina";
        if (!put_grouping(g)) return false;
    }
    for (const auto& [grouping, code] : std::vector<std::pair<const char*, const char*>>{
             {"AUCF", "0830"}, {"AUIC", "0831"}, {"AUSE", "0832"}}) {
        GroupingRow g;
        g.grouping = grouping;
        g.concept_code = code;
        g.description = "Aporte causado en provisiones";
        if (!put_grouping(g)) return false;
    }
    return !people || make_pila_posting_people();
}

bool make_pila_posting_demo() {
    return make_pila_posting_rows(true);
}

}  // namespace demo
