#include "demo/accounting.h"

#include <string>
#include <vector>

#include "data/tables/cpc.h"
#include "data/tables/cue.h"
#include "data/tables/cuz.h"
#include "data/tables/gcsp.h"
#include "data/tables/sac.h"
#include "data/tables/vbc.h"
#include "data/tables/vcf.h"
#include "data/tables/vct.h"
#include "demo/company_files.h"
#include "demo/rows.h"
#include "demo/structure.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace demo {

namespace {

bool put_period_demo_accounting(const std::string& co, long year, long month, bool closed) {
    return upsert(CPC, CPC.CPCLLAVE, [&] {
        CPC.COMPANIA = co;
        CPC.ANO = rt::num_text(year);
        CPC.MES = rt::format_number(static_cast<double>(month), "@N02");
        CPC.CERRADO = closed ? 1 : 0;
        CPC.FECHAINI = rt::make_date(month, 1, year);
        CPC.FECHAFIN = rt::make_date(month, rt::days_in_month(month, year), year);
    });
}

bool put_parameters(const char* klass, const char* invoices, const char* notes,
                    const char* deferred) {
    return upsert(VCF, VCF.VCFLLAVE, [&] {
        VCF.CLASE = klass;
        VCF.CBTE_FCT = invoices;
        VCF.CBTE_NDC = notes;
        VCF.CBTE_DFR = deferred;
    });
}

bool put_consecutive_demo_accounting(const std::string& co, const char* code,
                                     const char* description) {
    return upsert(GCSP, GCSP.GCSPLLAVE, [&] {
        GCSP.COMPANIA = co;
        GCSP.DOCUMENTO = code;
        GCSP.DESCRIPCION = description;
    });
}

}  // namespace

bool make_accounting_demo() {
    const std::string co = kDemoCompany;
    // The company's voucher types from its file.
    std::vector<std::string> faults;
    if (!load_company_files({"CBT"}, faults)) return false;
    if (!put_consecutive_demo_accounting(co, "PCIG", "Egresos de órdenes de pago") ||
        !put_consecutive_demo_accounting(co, "PLQE", "Egresos de liquidaciones")) {
        return false;
    }
    for (long month = 1; month <= 12; ++month) {
        if (!put_period_demo_accounting(co, 2026, month, month <= 11)) return false;
    }
    if (!put_period_demo_accounting(co, 2027, 1, false)) return false;
    if (!upsert(VCT, VCT.VCTLLAVE, [&] {
            VCT.COMPANIA = co;
            VCT.FECHACIERRE = rt::make_date(11, 30, 2026);
        })) {
        return false;
    }
    // Bank movements post under the bank voucher type.
    if (!upsert(VBC, VBC.VBCLLAVE, [&] {
            VBC.COMPANIA = co;
            VBC.COMPROBANTE = "CB";
        })) {
        return false;
    }
    if (!put_parameters("P", "CP", "NC", "DF") || !put_parameters("C", "CP", "NC", "") ||
        !put_parameters("D", "", "", "DF")) {
        return false;
    }
    struct Account {
        const char* code;
        const char* name;
    };
    const Account accounts[] = {
        {"11100501", "Banco Demo cuenta corriente"},
        {"220505", "Proveedores nacionales"},
        {"236525", "Retención en la fuente por servicios"},
        {"237005", "Aportes a seguridad social por pagar"},
        {"250501", "Salarios por pagar"},
        {"510506", "Sueldos (administración)"},
        {"520506", "Sueldos (ventas)"},
        {"513525", "Servicios"},
        {"170520", "Seguros pagados por anticipado"},
        {"145505", "Dotación para trabajadores"},
    };
    for (const Account& a : accounts) {
        if (!upsert(CUE, CUE.CUELLAVE, [&] {
                CUE.COMPANIA = co;
                CUE.CUENTA = a.code;
                CUE.DESCRIPCION = a.name;
            })) {
            return false;
        }
        // Each account rolls up into itself and its four-digit parent.
        for (const std::string& sum : {std::string(a.code), std::string(a.code).substr(0, 4)}) {
            if (!upsert(CUZ, CUZ.CUZLLAVE, [&] {
                    CUZ.COMPANIA = co;
                    CUZ.CUENTA = a.code;
                    CUZ.CUENTASUMA = sum;
                })) {
                return false;
            }
        }
    }
    // The third party is an index of the company, carried by the payables.
    if (!put_company_dimension(co, "Tercero", "Terceros")) return false;
    for (const char* account : {"220505", "236525", "250501"}) {
        if (!put_account_dimension(co, account, "Tercero")) return false;
    }
    // The accounts the payroll's posting writes: a ledger asks a third party of the
    // withholdings, contributions and payables, and a cost centre of the expenses.
    for (const char* account :
         {"236505", "237005", "237025", "237035", "237045", "238030", "250505"}) {
        if (!put_account_dimension(co, account, "Tercero")) return false;
    }
    // 510506 and 520506 carry the cost centre in the standard configuration's file already.
    for (const char* account :
         {"510515", "510527", "510542", "510545", "510548", "510570", "510595", "520512", "520515",
          "520518", "520524", "520527", "520545", "520548", "520570", "520595"}) {
        if (!put_account_dimension(co, account, "Ccosto")) return false;
    }
    // November's bank balance, which December opens with.
    for (const char* account : {"11100501", "1110"}) {
        if (!upsert(SAC, SAC.SACLLAVE, [&] {
                SAC.COMPANIA = co;
                SAC.CNSSAC = std::string("DEMO+11+") + account;
                SAC.ANO = "2026";
                SAC.MES = "11";
                SAC.CUENTA = account;
                SAC.DEBITOS = 150000000;
            })) {
            return false;
        }
    }
    return true;
}

}  // namespace demo
