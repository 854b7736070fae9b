// Rows of a small inventory for the inventory tests: transaction types, articles,
// movements, and the balances read back as text.
#pragma once

#include <cstdint>
#include <string>

#include "common/inventory.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/art.h"
#include "data/tables/mvm.h"
#include "data/tables/sai.h"
#include "data/tables/tra.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "testkit/testkit.h"

namespace inventory_kit {

inline void context() {
    GLO.CIAUSR = "PRINCIPAL";
    GLO.BODEGA = "01";
    GLO.TIPO_COSTO = "H";
    GLO.ANO = "2024";
    GLO.MES = "03";
}

inline void type(const char* code, const char* affects, const char* side, const char* reprices) {
    ASSERT_TRUE(demo::upsert(TRA, TRA.TRALLAVE, [&] {
        TRA.COMPANIA = "PRINCIPAL";
        TRA.TRANS = code;
        TRA.AFEC_COSTO = affects;
        TRA.DB_CR = side;
        TRA.IND_R_COSTO = reprices;
    }));
}

// EC entry, SD exit re-priced at the average, SX exit at its own cost, AJ quantity
// adjustment in, AS quantity adjustment out, CO cost only.
inline void types() {
    type("EC", "Am", "DB", "0");
    type("SD", "Am", "CR", "1");
    type("SX", "Am", "CR", "0");
    type("AJ", "Ca", "DB", "0");
    type("AS", "ca", "CR", "0");
    type("CO", "Co", "DB", "0");
}

inline void article(const char* code, const char* indicator = "U") {
    ASSERT_TRUE(demo::upsert(ART, ART.ARTLLAVE, [&] {
        ART.COMPANIA = "PRINCIPAL";
        ART.BODEGA = "01";
        ART.ARTICULO = code;
        ART.GRUPO = "DOT";
        ART.INDCONTROL = indicator;
    }));
}

struct Movement {
    const char* trans;
    const char* year;
    const char* month;
    long day;
    double quantity;
    double unit_cost;
    const char* batch = "";
    const char* ccosto = "";
};

// Adds the movement and leaves it in MVM's buffer; its number.
inline std::int32_t movement(const char* article, const Movement& m) {
    rt::OpenedHere tra(TRA);
    TRA.clear();
    TRA.COMPANIA = "PRINCIPAL";
    TRA.TRANS = m.trans;
    TRA.get(TRA.TRALLAVE);
    const std::string side = TRA.DB_CR.clip();
    rt::OpenedHere mvm(MVM);
    MVM.clear();
    MVM.COMPANIA = "PRINCIPAL";
    MVM.BODEGA = "01";
    MVM.ANO = m.year;
    MVM.MES = m.month;
    MVM.TRANS = m.trans;
    MVM.F_TRANS = rt::make_date(rt::to_long(m.month), m.day, rt::to_long(m.year));
    MVM.ARTICULO = article;
    MVM.Q_MVMES = m.quantity;
    MVM.COSTO = m.unit_cost;
    MVM.COSTO_TOTAL = m.unit_cost * m.quantity;
    MVM.DB_CR = side;
    MVM.LOTENROINTERNO = m.batch;
    MVM.CCOSTO = m.ccosto;
    EXPECT_TRUE(MVM.add()) << rt::driver_message();
    return MVM.CNSMVM;
}

// The movement recorded as the inventory module does it: added, then SALDOART of its
// period.
inline std::int32_t recorded(const char* article, const Movement& m) {
    const std::int32_t n = movement(article, m);
    GLO.ANO = m.year;
    GLO.MES = m.month;
    SALDOART(1);
    return n;
}

// "ANOMES Q_INICIAL EXIST COSTO_I COSTO" of each balance row of the article, by period.
inline std::string balances(const char* article = "A1") {
    return testkit::query_joined(
        "SELECT ANO, MES, Q_INICIAL, EXIST, COSTO_I, COSTO FROM SAI WHERE ARTICULO = " +
            FNSQLFMT(article) + " ORDER BY ANO, MES, CNSSAI",
        "{}{} {} {} {} {}", "; ");
}

}  // namespace inventory_kit
