#include "demo/insurance.h"

#include <cstdint>

#include "data/tables/cutp.h"
#include "data/tables/dfr.h"
#include "data/tables/dfri.h"
#include "data/tables/dfrp.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/ipf.h"
#include "demo/rows.h"
#include "runtime/dates.h"

namespace demo {

namespace {

constexpr const char* kCompany = "PRINCIPAL";
constexpr const char* kInsurer = "900000066";
constexpr const char* kInvoice = "FCT-FV-2002";
constexpr const char* kCharge = "DIF-SEG-2026";
constexpr const char* kDecember = "DIF-SEG-2026-01";

}  // namespace

bool make_insurance_demo() {
    // The insurer is a third party of the demo's file, loaded with the treasury.
    // The insurance expense (513030, by cost centre), where the prepaid insurance is
    // amortised to, is an account of the company's files (its accounts and structures).
    // The year's group life insurance of the staff, paid in advance.
    if (!upsert(FCT, FCT.FCTLLAVE0, [] {
            FCT.CNSFCT = kInvoice;
            FCT.COMPANIA = kCompany;
            FCT.N_FACTURA = "FV-2002";
            FCT.CLASE = "C";
            FCT.IDTERCERO = kInsurer;
            FCT.FECHA = rt::make_date(12, 1, 2026);
            FCT.F_FACTURA = rt::make_date(12, 1, 2026);
            FCT.ANO = "2026";
            FCT.MES = "12";
            FCT.VALOR = 1200000;
            FCT.VR_FACTURA = 1200000;
            FCT.VR_TOTAL = 1200000;
        })) {
        return false;
    }
    struct Item {
        std::int16_t n;
        const char* account;
        const char* side;
    };
    for (const Item& i : {Item{1, "170520", "DB"}, Item{2, "220505", "CR"}}) {
        if (!upsert(FCTI, FCTI.FCTILLAVE, [&] {
                FCTI.CNSFCT = kInvoice;
                FCTI.N_CUOTA = i.n;
                FCTI.IMPUTACION = i.account;
                FCTI.DB_CR = i.side;
                FCTI.VALOR = 1200000;
                FCTI.VR_TOTAL = 1200000;
                FCTI.IDTERCERO = kInsurer;
            })) {
            return false;
        }
    }
    // The imputations of the documents' items, whose names describe their lines, and the
    // accounting policies that give their accounts when the invoice is posted under the
    // policy: the insurance bought for the year is deferred, the supplier's invoice a
    // payable.
    struct Imputation {
        const char* account;
        const char* description;
        const char* policy;
    };
    for (const Imputation& i : {Imputation{"170520", "Seguros pagados por anticipado", "DIFERIDOS"},
                                Imputation{"220505", "Proveedores nacionales", "PROVEEDORES"},
                                Imputation{"513525", "Servicios", ""}}) {
        if (!upsert(IPF, IPF.IPFLLAVE,
                    [&] {
                        IPF.COMPANIA = kCompany;
                        IPF.IMPUTACION = i.account;
                        IPF.DESCRIPCION = i.description;
                        IPF.POLCONTABLE = i.policy;
                    }) ||
            (*i.policy && !upsert(CUTP, CUTP.CUTPLLAVE, [&] {
                CUTP.COMPANIA = kCompany;
                CUTP.POLCONTABLE = i.policy;
                CUTP.TPASIENTO = "FCTI";
                CUTP.CUENTA = i.account;
            }))) {
            return false;
        }
    }
    // The prepaid insurance amortised over twelve commercial months from December.
    if (!upsert(DFR, DFR.DFRLLAVE, [] {
            DFR.CNSDFR = kCharge;
            DFR.COMPANIA = kCompany;
            DFR.IDTERCERO = kInsurer;
            DFR.DESCRIPCION = "Seguro de vida grupo 2026";
            DFR.CNSFCT = kInvoice;
            DFR.F_INICIAL = rt::make_date(12, 1, 2026);
            DFR.F_FINAL = rt::make_date(11, 30, 2027);
            DFR.TIPO_CAL = "C";
            DFR.N_CUOTAS = 12;
            DFR.VR_DIFERIDO = 1200000;
        })) {
        return false;
    }
    if (!upsert(DFRP, DFRP.DFRPLLAVE, [] {
            DFRP.CNSDFR = kCharge;
            DFRP.CNSDFRP = kDecember;
            DFRP.N_CUOTA = 1;
            DFRP.COMPANIA = kCompany;
            DFRP.IDTERCERO = kInsurer;
            DFRP.N_DOCUMENTO = "FV-2002";
            DFRP.F_CONTAB = rt::make_date(12, 31, 2026);
            DFRP.VR_CUOTA = 100000;
            DFRP.ANO = "2026";
            DFRP.MES = "12";
        })) {
        return false;
    }
    struct Amortisation {
        std::int16_t n;
        const char* account;
        const char* side;
        const char* cost_centre;
    };
    for (const Amortisation& i :
         {Amortisation{1, "513030", "DB", "100"}, Amortisation{2, "170520", "CR", ""}}) {
        if (!upsert(DFRI, DFRI.DFRILLAVE, [&] {
                DFRI.CNSDFR = kCharge;
                DFRI.CNSDFRP = kDecember;
                DFRI.N_CUOTA = i.n;
                DFRI.CPTODFR = i.account;
                DFRI.DB_CR = i.side;
                DFRI.VR_TOTAL = 100000;
                DFRI.F_CONTAB = rt::make_date(12, 31, 2026);
                DFRI.CCOSTO = i.cost_centre;
            })) {
            return false;
        }
    }
    return true;
}

}  // namespace demo
