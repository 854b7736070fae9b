#include "demo/payment_order.h"

#include <cstdint>
#include <functional>
#include <string>

#include "common/sql_literals.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/fct.h"
#include "data/tables/ndc.h"
#include "data/tables/ndch.h"
#include "demo/rows.h"
#include "demo/structure.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"

namespace demo {

namespace {

constexpr const char* kPaymentOrderCompany = "PRINCIPAL";
constexpr const char* kSupplier = "900000055";
constexpr const char* kPaymentOrderOrder = "CIG-OP-0001";
constexpr const char* kPaymentOrderInvoice = "FV-1234";

// One accounting line of the order: its lines share the order and invoice, so each is
// known by its account and added only once.
bool put_order_line(const char* account, double value, const std::function<void()>& fill) {
    rt::OpenedHere cigh(CIGH);
    if (!CIGH.send_sql("SELECT * FROM CIGH WHERE CIGH.CNSCIG = " + FNSQLFMT(kPaymentOrderOrder) +
                       " AND CIGH.CNSFCT = " + FNSQLFMT(kPaymentOrderInvoice) +
                       " AND CIGH.IMPUTACION = " + FNSQLFMT(account))) {
        return false;
    }
    if (CIGH.next()) return true;
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    CIGH.clear();
    CIGH.CNSCIG = kPaymentOrderOrder;
    CIGH.CNSFCT = kPaymentOrderInvoice;
    CIGH.N_FACTURA = kPaymentOrderInvoice;
    CIGH.IMPUTACION = account;
    CIGH.VALOR = value;
    CIGH.IDTERCERO = kSupplier;
    fill();
    return CIGH.add();
}

}  // namespace

bool make_payment_order_demo() {
    // The occupational-health exams of December's hires, paid by cheque (the supplier a
    // third party of the demo's file, loaded with the treasury).
    if (!upsert(FCT, FCT.FCTLLAVE0, [] {
            FCT.CNSFCT = kPaymentOrderInvoice;
            FCT.COMPANIA = kPaymentOrderCompany;
            FCT.N_FACTURA = kPaymentOrderInvoice;
            FCT.CLASE = "P";
            FCT.IDTERCERO = kSupplier;
            FCT.FECHA = rt::make_date(12, 15, 2026);
            FCT.VALOR = 1000000;
        })) {
        return false;
    }
    if (!upsert(CIG, CIG.CIGLLAVE0, [] {
            CIG.COMPANIA = kPaymentOrderCompany;
            CIG.CNSCIG = kPaymentOrderOrder;
            CIG.N_ORDEN = "OP-0001";
            CIG.CLASE = "P";
            CIG.FECHA = rt::make_date(12, 18, 2026);
            CIG.IDTERCERO = kSupplier;
            CIG.VALOR = 960000;
        })) {
        return false;
    }
    if (!upsert(CIGD, CIGD.CIGDLLAVE, [] {
            CIGD.CNSCIG = kPaymentOrderOrder;
            CIGD.CNSFCT = kPaymentOrderInvoice;
            CIGD.N_FACTURA = kPaymentOrderInvoice;
            CIGD.FORMAPAGO = "CHQ";
            CIGD.BANCO = "07";
            CIGD.SUCURSAL = "001";
            CIGD.CTA_BCO = "0700123456";
            CIGD.VALOR = 960000;
        })) {
        return false;
    }
    // The payable, cancelled by the payment, and the withholding on the services.
    if (!put_order_line("220505", 1000000,
                        [] {
                            CIGH.DB_CR = "CR";
                            CIGH.CXP_CXC = "1";
                        }) ||
        !put_order_line("236525", 40000, [] {
            CIGH.IND_RET = "1";
            CIGH.NTZ = "CR";
            CIGH.BASE = 1000000;
            CIGH.TASA = 4;
            CIGH.CPTORETEN = "SERV";
        })) {
        return false;
    }
    // The supplier's credit note on the exams, charged to administration's cost centre (the
    // services' account 513525 carries the cost centre in the company's file).
    if (!upsert(NDC, NDC.NDCLLAVE, [] {
            NDC.NDCCNS = "NDC-NC-0001";
            NDC.COMPANIA = kPaymentOrderCompany;
            NDC.CLASE = "P";
            NDC.N_NOTA = "NC-0001";
            NDC.IDTERCERO = kSupplier;
            NDC.FECHA = rt::make_date(12, 20, 2026);
        })) {
        return false;
    }
    struct NoteLine {
        std::int16_t n;
        const char* account;
        const char* side;
        const char* third;
        const char* cost_centre;
    };
    for (const NoteLine& l :
         {NoteLine{1, "220505", "DB", kSupplier, ""}, NoteLine{2, "513525", "CR", "", "100"}}) {
        if (!upsert(NDCH, NDCH.NDCHLLAVE, [&] {
                NDCH.NDCCNS = "NDC-NC-0001";
                NDCH.N_CUOTA = l.n;
                NDCH.IMPUTACION = l.account;
                NDCH.DB_CR = l.side;
                NDCH.VALOR = 100000;
                NDCH.IDTERCERO = l.third;
                NDCH.CCOSTO = l.cost_centre;
            })) {
            return false;
        }
    }
    return true;
}

}  // namespace demo
