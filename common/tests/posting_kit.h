// Rows and context the posting tests share: the company, its voucher types, accounts,
// roll-ups and index rules.
#pragma once

#include <string>

#include "common/params.h"
#include "common/posting.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/schema.h"
#include "data/tables/cbt.h"
#include "data/tables/cbtn.h"
#include "data/tables/cue.h"
#include "data/tables/cui.h"
#include "data/tables/cuz.h"
#include "data/tables/gcsp.h"
#include "data/tables/gcss.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/sac.h"
#include "data/tables/trc.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "testkit/testkit.h"

namespace posting_kit {

// SetUp gives the context, and the helpers write the rows a test needs on top of it. They write by
// upsert on the table's key, so calling one again for the same key sets that row anew:
// voucher_type("CP", 0) also serves to start the numbering over. A derived SetUp has to call this
// one before it writes rows.
class PostingTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // account() and company_index() write PRINCIPAL as a literal and others have it as their
        // default, while read_type() goes by this global, so the names have to stay equal.
        GLO.CIAUSR = "PRINCIPAL";
        GLO.USUARIO = "PRUEBAS";
        // Blanked so that no test depends on what an earlier one left in these globals.
        GLO.IDSEDE = "";
        GLO.BODEGA = "";
        GLO.CAJA = "";
        GLO.TURNO = "";
        GLO.CBTECNT = "";
        GLO.CLASEFCT = "";
        GLO.PREFIJOCNS = "";
        GLO.STRING99 = "";
        GLO.FCIERRE = rt::no_date;
        // 28 December 2026, so that results do not change with the day the tests run.
        rt::set_today(rt::make_date(12, 28, 2026));
    }
    void TearDown() override {
        rt::set_today(rt::no_date);
        DbTest::TearDown();
    }

    // `last` is the last number already given, so 0 makes the next voucher 000001.
    void voucher_type(const std::string& type, std::int32_t last, std::int16_t counter = 0,
                      const std::string& prefix_switch = "", const std::string& prefix = "",
                      const std::string& monthly = "", const std::string& company = "PRINCIPAL") {
        ASSERT_TRUE(demo::upsert(CBT, CBT.CBTLLAVE, [&] {
            CBT.COMPANIA = company;
            CBT.COMPROBANTE = type;
            CBT.NUMERO = last;
            CBT.OBLIGATORIO = counter;
            CBT.USAPREFIJO = prefix_switch;
            CBT.PREFIJO = prefix;
            CBT.PERIODOCTBLE = monthly;
        })) << rt::driver_message();
    }
    // Adds one drawn number. `key` goes into ANO, and a run or a gap is built with several calls.
    void drawn(const std::string& type, const std::string& key, std::int32_t n,
               const std::string& company = "PRINCIPAL") {
        ASSERT_TRUE(demo::upsert(CBTN, CBTN.CBTNLLAVE, [&] {
            CBTN.COMPANIA = company;
            CBTN.COMPROBANTE = type;
            CBTN.ANO = key;
            CBTN.CONSECUTIVO = n;
        })) << rt::driver_message();
    }
    // The CBT row of the type into the buffer, as the numbering's callers leave it.
    void read_type(const std::string& type) {
        rt::OpenedHere cbt(CBT);
        CBT.clear();
        CBT.COMPANIA = GLO.CIAUSR.clip();
        CBT.COMPROBANTE = type;
        // When the type does not exist, the buffer would still hold the company and type just set
        // for the search; callers get a blank row instead.
        if (!CBT.get(CBT.CBTLLAVE)) CBT.clear();
    }
    // Ascending and joined by commas, as in "1,2", or "" when none was drawn under the key.
    std::string numbers(const std::string& type, const std::string& key,
                        const std::string& company = "PRINCIPAL") {
        return testkit::query_joined(
            "SELECT CONSECUTIVO FROM CBTN WHERE COMPANIA = " + FNSQLFMT(company) +
                " AND COMPROBANTE = " + FNSQLFMT(type) + " AND ANO = " + FNSQLFMT(key) +
                " ORDER BY CONSECUTIVO",
            "{}", ",");
    }
    std::string last_number(const std::string& type, const std::string& company = "PRINCIPAL") {
        return testkit::query_value("SELECT NUMERO FROM CBT WHERE COMPANIA = " + FNSQLFMT(company) +
                                    " AND COMPROBANTE = " + FNSQLFMT(type));
    }

    // Each entry of `sums` is an account that receives this one's amounts, and the account itself
    // may be among them: {"220505", "2205"} makes two CUZ rows. With both lists left out, the
    // account has neither roll-ups nor indices.
    void account(const std::string& code, std::initializer_list<const char*> sums = {},
                 std::initializer_list<const char*> indices = {}) {
        ASSERT_TRUE(demo::upsert(CUE, CUE.CUELLAVE, [&] {
            CUE.COMPANIA = "PRINCIPAL";
            CUE.CUENTA = code;
        }));
        for (const char* sum : sums) {
            ASSERT_TRUE(demo::upsert(CUZ, CUZ.CUZLLAVE, [&] {
                CUZ.COMPANIA = "PRINCIPAL";
                CUZ.CUENTA = code;
                CUZ.CUENTASUMA = sum;
            }));
        }
        for (const char* index : indices) {
            ASSERT_TRUE(demo::upsert(CUI, CUI.CUILLAVE, [&] {
                CUI.COMPANIA = "PRINCIPAL";
                CUI.CUENTA = code;
                CUI.INDICE = index;
            }));
        }
    }
    void company_index(const std::string& index) {
        ASSERT_TRUE(demo::upsert(TRC, TRC.TRCLLAVE, [&] {
            TRC.COMPANIA = "PRINCIPAL";
            TRC.INDICE = index;
        }));
    }
};

}  // namespace posting_kit
