#include "demo/inventory.h"

#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/tables/mvm.h"
#include "data/tables/sai.h"
#include "demo/company_files.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "runtime/table.h"

namespace demo {

namespace {

constexpr const char* kDemoInventoryCompany = "PRINCIPAL";
constexpr const char* kWarehouse = "01";
constexpr const char* kOveralls = "DOT-OVEROL";

// A movement found again by its document, so a second demo writes the same row.
bool put_movement_demo_inventory(const char* document, const char* type, rt::Date day,
                                 double quantity, double unit_cost, const char* side) {
    std::int32_t id = 0;
    {
        rt::OpenedHere mvm(MVM);
        if (MVM.send_sql(
                "SELECT * FROM MVM WHERE MVM.COMPANIA = " + FNSQLFMT(kDemoInventoryCompany) +
                " AND MVM.DOCTO = " + FNSQLFMT(document)) &&
            MVM.next()) {
            id = MVM.CNSMVM;
        }
    }
    return upsert(MVM, MVM.MVMLLAVE0, [&] {
        MVM.CNSMVM = id;
        MVM.COMPANIA = kDemoInventoryCompany;
        MVM.BODEGA = kWarehouse;
        MVM.ANO = "2026";
        MVM.MES = "12";
        MVM.DIA = rt::format_date(day, "@D12").substr(6, 2);
        MVM.TRANS = type;
        MVM.F_TRANS = day;
        MVM.ARTICULO = kOveralls;
        MVM.DOCTO = document;
        MVM.Q_MVMES = quantity;
        MVM.CANTIDAD = quantity;
        MVM.COSTO = unit_cost;
        MVM.COSTO_TOTAL = unit_cost * quantity;
        MVM.DB_CR = side;
        MVM.UND = "UND";
        MVM.GRUPOART = "DOT";
        MVM.PROGRAMA = "demo";
    });
}

bool put_balance(const char* month, double opening, double moved, double opening_cost,
                 double cost) {
    std::int32_t id = 0;
    {
        rt::OpenedHere sai(SAI);
        SAI.clear();
        SAI.COMPANIA = kDemoInventoryCompany;
        SAI.BODEGA = kWarehouse;
        SAI.ANO = month[0] == '1' ? "2026" : "2027";
        SAI.MES = month;
        SAI.ARTICULO = kOveralls;
        if (SAI.get(SAI.SAILLAVE2)) id = SAI.CNSSAI;
    }
    return upsert(SAI, SAI.SAILLAVE0, [&] {
        SAI.CNSSAI = id;
        SAI.COMPANIA = kDemoInventoryCompany;
        SAI.BODEGA = kWarehouse;
        SAI.ANO = month[0] == '1' ? "2026" : "2027";
        SAI.MES = month;
        SAI.ARTICULO = kOveralls;
        SAI.GRUPOART = "DOT";
        SAI.Q_INICIAL = opening;
        SAI.EXIST = moved;
        SAI.COSTO_I = opening_cost;
        SAI.COSTO = cost;
    });
}

}  // namespace

bool make_inventory_demo() {
    // The transaction types, the workwear articles and the grouping of the consumptions from
    // the demo's files.
    std::vector<std::string> faults;
    return load_company_files({"TRA", "ART", "AAI"}, faults) &&
           // December's overalls: the purchase, the workwear of the seven employees who earn
           // up to two minimum wages (given on Friday the 18th, the 20th being a Sunday) at
           // the running average, and a second purchase.
           put_movement_demo_inventory("OC-2026-0101", "EC", rt::make_date(12, 1, 2026), 20, 45000,
                                       "DB") &&
           put_movement_demo_inventory("DOT-2026-12", "SD", rt::make_date(12, 18, 2026), 7, 45000,
                                       "CR") &&
           put_movement_demo_inventory("OC-2026-0121", "EC", rt::make_date(12, 21, 2026), 7, 50000,
                                       "DB") &&
           // The balances the movements leave: 20 units at 46,750 in December, carried to
           // January.
           put_balance("12", 0, 20, 0, 46750) && put_balance("01", 20, 0, 46750, 0);
}

}  // namespace demo
