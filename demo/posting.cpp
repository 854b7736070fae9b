#include "demo/posting.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cps.h"
#include "demo/company_files.h"
#include "demo/params.h"
#include "demo/rows.h"
#include "demo/structure.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "setup/reference/reference.h"

namespace demo {

namespace {

struct Rule {
    std::vector<const char*> concepts;
    const char* debit;
    const char* debit_third;  // blank: the employee
    const char* credit;
    const char* credit_third;
};

const Rule kRules[] = {
    {{"0001", "0060"}, "510506", "", "250505", ""},
    {{"0032"}, "510512", "", "250505", ""},
    {{"0030", "0031", "0500"}, "510515", "", "250505", ""},
    {{"0101", "0102", "0103"}, "510518", "", "250505", ""},
    {{"0020"}, "510527", "", "250505", ""},
    {{"0035"}, "510524", "", "250505", ""},
    {{"0080", "0670"}, "510542", "", "250505", ""},
    {{"0040", "0061", "0072", "0100", "0150", "0540", "0560", "0570", "0660"},
     "510545",
     "",
     "250505",
     ""},
    {{"0050", "0071", "0130", "0501", "0580", "0661"}, "510548", "", "250505", ""},
    {{"0672"}, "510595", "", "250505", ""},
    {{"0523"}, "510595", "", "237045", ""},
    {{"0600"}, "510570", "", "238030", "%PE%"},
    {{"0073", "0140"}, "261015", "", "250505", ""},
    {{"0104"}, "261020", "", "250505", ""},
    {{"0520"}, "133015", "", "250505", ""},
    {{"0671"}, "237045", "", "250505", ""},
    {{"1001"}, "250505", "", "237005", "%SA%"},
    {{"1002", "0601"}, "250505", "", "238030", "%PE%"},
    {{"1100"}, "250505", "", "236505", "900100001"},
    {{"1200"}, "250505", "", "136595", ""},
    {{"1300"}, "250505", "", "237035", "900100002"},
    {{"1320"}, "250505", "", "237045", "900100003"},
    {{"0522", "1330"}, "250505", "", "237045", ""},
    {{"1400"}, "250505", "", "237025", "900100004"},
    {{"0521"}, "250505", "", "133015", ""},
    {{"0151"}, "250505", "", "510545", ""},
};

// The final settlements' rules, voucher LIQ.
const Rule kSettlementRules[] = {
    {{"0001"}, "510506", "", "250505", ""},
    {{"0020"}, "510527", "", "250505", ""},
    {{"0030"}, "510515", "", "250505", ""},
    {{"0400"}, "261005", "", "250505", ""},
    {{"0401"}, "261010", "", "250505", ""},
    {{"0402"}, "261005", "", "250505", ""},
    {{"0403"}, "261010", "", "250505", ""},
    {{"0410"}, "261015", "", "250505", ""},
    {{"0420"}, "510560", "", "250505", ""},
    {{"0430"}, "261020", "", "250505", ""},
    {{"0450"}, "510542", "", "250505", ""},
    {{"0720"}, "250505", "", "237045", "900100003"},
    {{"1001"}, "250505", "", "237005", "%SA%"},
    {{"1002"}, "250505", "", "238030", "%PE%"},
    {{"1030", "1100"}, "250505", "", "236505", "900100001"},
    {{"1200"}, "250505", "", "136595", ""},
};

// The provision codes' rules, voucher PRV (provision rules, "S"), and the parafiscal
// codes', voucher PRF ("P"): the expense by the line's cost centre, the liability without.
const Rule kProvisionRules[] = {
    {{"0800"}, "510530", "", "261005", ""},
    {{"0801"}, "510533", "", "261010", ""},
    {{"0802"}, "510536", "", "261020", ""},
    {{"0803"}, "510539", "", "261015", ""},
};
const Rule kContributionRules[] = {
    {{"0830"}, "510572", "", "237010", ""},
    {{"0831"}, "510575", "", "237010", ""},
    {{"0832"}, "510578", "", "237010", ""},
};

// The payroll adjustments' rules, voucher AJU (source "A"): the expense by the adjustment's
// cost centre, the liability without.
const Rule kAdjustmentRules[] = {
    {{"0040"}, "510545", "", "250505", ""},
};

bool put_rule_demo_posting(const std::string& concept_code, const char* account, const char* side,
                           const char* third, const char* voucher = "NOM", const char* kind = "N",
                           const char* source = "L") {
    const std::string expense = std::string(account).substr(0, 4) == "5105" ? "S" : "";
    CCU.clear();
    CCU.CONCEPTO = concept_code;
    CCU.CUENTA = account;
    CCU.TIPO = side;
    CCU.IND_TERCERO = *third ? "T" : "E";
    CCU.NIT = third;
    CCU.COMPROBANTE = voucher;
    CCU.TP_FTE = source;
    CCU.IDF_PRV = kind;
    CCU.IND_CCO = expense.empty() ? "No" : "Movimiento";
    CCU.ESTRUCTURA = "CCOSTO";
    CCU.IND_APLICA = "1";
    return CCU.add();
}

}  // namespace

bool make_posting_demo() {
    const std::string co = kDemoCompany;
    for (long year : {2025L, 2026L}) {
        for (long month = 1; month <= 12; ++month) {
            if (!upsert(CPC, CPC.CPCLLAVE, [&] {
                    CPC.COMPANIA = co;
                    CPC.ANO = rt::num_text(year);
                    CPC.MES = rt::format_number(static_cast<double>(month), "@N02");
                    CPC.CERRADO = year == 2026 && month == 12 ? 0 : 1;
                    CPC.FECHAINI = rt::make_date(month, 1, year);
                    CPC.FECHAFIN = rt::make_date(month, rt::days_in_month(month, year), year);
                })) {
                return false;
            }
        }
    }
    // The vouchers NOM, LIQ and EGR are the standard configuration's file's; the demo's own
    // accounts and names of the chart (its bank account, the administration's expenses, the
    // sales' contributions) are its file's.
    std::vector<std::string> faults;
    if (!load_company_files({"PUC"}, faults)) return false;
    // The rules are the demo's own set: written again whole.
    {
        rt::OpenedHere ccu(CCU), cps(CPS);
        std::vector<std::int32_t> rules;
        if (!remove_rows(CCU, CCU.CCULLAVE0, CCU.CNSCCU, [&] {
                const std::string v = CCU.COMPROBANTE.clip(), k = CCU.IDF_PRV.clip();
                const bool ours = (CCU.TP_FTE.clip() == "L" &&
                                   (((v == "NOM" || v == "LIQ") && (k == "N" || k == "L")) ||
                                    (v == "PRV" && k == "S") || (v == "PRF" && k == "P"))) ||
                                  (CCU.TP_FTE.clip() == "A" && v == "AJU" && k == "N");
                if (ours) rules.push_back(CCU.CNSCCU);
                return ours;
            })) {
            return false;
        }
        if (!rules.empty()) {
            if (!remove_rows(CPS, CPS.CPSLLAVE0, CPS.CNSCPS, [&] {
                    for (std::int32_t r : rules) {
                        if (CPS.CNSCCU == r) return true;
                    }
                    return false;
                })) {
                return false;
            }
        }
        for (const Rule& r : kRules) {
            for (const char* c : r.concepts) {
                if (!put_rule_demo_posting(c, r.debit, "D", r.debit_third) ||
                    !put_rule_demo_posting(c, r.credit, "C", r.credit_third)) {
                    return false;
                }
            }
        }
        for (const Rule& r : kSettlementRules) {
            for (const char* c : r.concepts) {
                if (!put_rule_demo_posting(c, r.debit, "D", r.debit_third, "LIQ", "L") ||
                    !put_rule_demo_posting(c, r.credit, "C", r.credit_third, "LIQ", "L")) {
                    return false;
                }
            }
        }
        for (const Rule& r : kProvisionRules) {
            for (const char* c : r.concepts) {
                if (!put_rule_demo_posting(c, r.debit, "D", r.debit_third, "PRV", "S") ||
                    !put_rule_demo_posting(c, r.credit, "C", r.credit_third, "PRV", "S")) {
                    return false;
                }
            }
        }
        for (const Rule& r : kAdjustmentRules) {
            for (const char* c : r.concepts) {
                if (!put_rule_demo_posting(c, r.debit, "D", r.debit_third, "AJU", "N", "A") ||
                    !put_rule_demo_posting(c, r.credit, "C", r.credit_third, "AJU", "N", "A")) {
                    return false;
                }
            }
        }
        for (const Rule& r : kContributionRules) {
            for (const char* c : r.concepts) {
                if (!put_rule_demo_posting(c, r.debit, "D", r.debit_third, "PRF", "P") ||
                    !put_rule_demo_posting(c, r.credit, "C", r.credit_third, "PRF", "P")) {
                    return false;
                }
            }
        }
    }
    // Its expense rules post by the cost centre's account part, as the standard books' do:
    // the parts of its own rules from its file.
    if (!load_company_files({"CPS"}, faults)) return false;
    // The cheques and transfers that paid the payroll post in voucher EGR (the standard
    // configuration's Cmpbte:Chq), debiting the salaries payable; the bank movement stays off.
    struct Setting {
        const char* key;
        const char* value;
        const char* description;
        const char* type;
    };
    const Setting payments[] = {
        {"Cmpbte:ChqT", "EGR", "Comprobante PARA Transferencias", "Alfanumerica"},
        {"Demla:ContCHQT", "S", "Contabilizacion de Transferencias", "Alfanumerica"},
        {"Demla:WicContCHQCtaDBN", "250505", "Cuenta debito para Contabilizacion ", "Alnumerica"},
        {"Tosk:NativaMCH", "0", "Nativa", "Numerica"},
        // A settlement's payment record is paid by transfer from the company's account.
        {"CHQT:MnjFPF_LQE", "S", "Manjea Forma Pago LQE", "Alfanumerica"},
        {"CHQT:LQE_FPF", "TRF", "Forma Pago Embargos", "Alfanumerica"},
        // The transfer files the authorisation of payments offers.
        {"Bocra:NroPravex", "1|2", "Nro Pravex", "Alfanumerica"},
    };
    for (const Setting& s : payments) {
        ParameterRow p;
        p.key = s.key;
        p.value = s.value;
        p.description = s.description;
        p.type = s.type;
        if (!put_parameter(p)) return false;
    }
    return true;
}

}  // namespace demo
