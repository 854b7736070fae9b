#include "demo/posting.h"

#include <string>
#include <vector>

#include "data/tables/cpc.h"
#include "demo/company_files.h"
#include "demo/params.h"
#include "demo/rows.h"
#include "demo/structure.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace demo {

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
    // The rules are the demo's own set: its file is the whole of its vouchers and sources,
    // the standard rules of those it does not hold removed with their account parts.
    if (!load_company_files({"CCU"}, faults, true)) return false;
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
