// The review's test company: the demo company with the test's own movement lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/cui.h"
#include "data/tables/mcn.h"
#include "data/tables/pro.h"
#include "demo/company.h"
#include "demo/structure.h"
#include "legal/review/controls.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace review_fixture {

using TOSK::review::DetailKind;
using TOSK::review::Restriction;

// The arguments fill Restriction by position, and those left out become empty texts: R("N") sets
// the mode alone, while R("P", "01", "01", "2026", "12", "2") stops at the period and leaves the
// filter blank.
inline Restriction R(const char* mode, const char* type = "", const char* klass = "",
                     const char* year = "", const char* month = "", const char* period = "",
                     const char* filter = "") {
    return Restriction{mode, type, klass, year, month, period, filter};
}

// Tests write lines as positional initialisers, so the order of the fields matters: {"NOM",
// "E001", "0001", "510506", "DB", 10} takes month "12", type "01" and period "1" from the
// defaults. A field added in the middle shifts the values of the longer initialisers.
struct Line {
    const char* voucher;
    const char* employee;
    const char* concept_code;
    const char* account;
    const char* side;
    double value;
    const char* nit = "";
    const char* month = "12";
    const char* type = "01";
    const char* period = "1";
    const char* description = "linea";
    const char* division = "";
    const char* area = "";
};

class Review : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(demo::make_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        // The table is emptied after the company is made, so that sums and counts come from the
        // lines a test adds.
        testkit::query("DELETE FROM MCN");
    }
    void add(const Line& l) {
        rt::OpenedHere mcn(MCN);
        MCN.clear();
        MCN.COMPANIA = demo::kDemoCompany;
        MCN.COMPROBANTE = l.voucher;
        MCN.EMPLEADO = l.employee;
        MCN.CONCEPTO = l.concept_code;
        MCN.COD_CONTABLE = l.account;
        MCN.TIPO = l.side;
        MCN.VALOR = l.value;
        MCN.NIT = l.nit;
        MCN.IDTERCERO = l.nit;
        // The year is fixed, and the month goes to both the accounting and the payroll fields, so
        // a line of month "12" also meets a restriction on payroll period 2026/12.
        MCN.ANO = "2026";
        MCN.MES = l.month;
        MCN.ANO_N = "2026";
        MCN.MES_N = l.month;
        MCN.PERIODO_N = l.period;
        MCN.TIPO_NOM = l.type;
        MCN.CLASE_NOM = "01";
        MCN.DESCRIPCION = l.description;
        MCN.DIVISION = l.division;
        MCN.AREA = l.area;
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    void require_third_party(const char* account) {
        rt::OpenedHere cui(CUI);
        CUI.clear();
        CUI.COMPANIA = demo::kDemoCompany;
        CUI.CUENTA = account;
        CUI.INDICE = "Tercero";
        // The demo's own indices may hold it already.
        if (CUI.get(CUI.CUILLAVE)) return;
        ASSERT_TRUE(CUI.add()) << rt::driver_message();
    }
    // A third party of the accounting the company knows by its NIT.
    void known_third_party(const char* nit) {
        rt::OpenedHere pro(PRO);
        PRO.clear();
        PRO.IDTERCERO = nit;
        if (PRO.get(PRO.PROLLAVE)) return;
        // The get that found nothing is followed by a fresh clear, and the key is set again
        // because the clear blanks it.
        PRO.clear();
        PRO.IDTERCERO = nit;
        PRO.NIT = nit;
        PRO.RAZON_SOCIAL = "Proveedor de la prueba";
        ASSERT_TRUE(PRO.add()) << rt::driver_message();
    }
    static std::vector<std::string> codes(const TOSK::review::ControlList& l) {
        std::vector<std::string> out;
        for (const auto& r : l.rows) out.push_back(r.code + " " + r.observation);
        return out;
    }
    long lines() { return std::stol(testkit::query_value("SELECT COUNT(*) FROM MCN")); }
};

}  // namespace review_fixture
