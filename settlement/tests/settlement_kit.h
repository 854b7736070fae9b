// The settlement's tests start from the demo company, run as a batch host would (the web
// form: no stop is shown, failures become trace lines), with the buffers the host loads.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/conceptvars.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/pce.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/zelot.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

// Two lists of settings joined, the first one's first (the tests' `base + extra`).
inline std::vector<std::pair<std::string, std::string>> operator+(
    std::vector<std::pair<std::string, std::string>> a,
    const std::vector<std::pair<std::string, std::string>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace settlement_kit {

// A named parameter with its value, whatever it held.
inline void put_setting(const std::string& key, const std::string& value) {
    demo::ParameterRow p;
    p.key = key;
    p.value = value;
    ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
}

// A concept variable of no relation or argument; the cache is emptied so that the next
// read finds it.
inline void put_variable(const std::string& concept_code, const std::string& name,
                         const std::string& value) {
    ASSERT_TRUE(demo::put_concept_variable({concept_code, "NO", "NO", name, value}))
        << rt::driver_message();
    GLO.QCVR.free();
}

class SettlementTest : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        testkit::DbTest::SetUp();
        set_web_host(true);
        GLO.QCPR.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QACU.free();
        GLO.IND_CONVENIO = "";
        rt::set_today(rt::make_date(12, 17, 2026));
        demo::Summary s;
        ASSERT_TRUE(testkit::use_demo_company(s)) << rt::driver_message();
        load_buffers();
    }
    void TearDown() override {
        rt::set_today(rt::Date{});
        testkit::DbTest::TearDown();
    }

    // What the host loads before the run: the concepts with a settlement policy (with the
    // fields the host copies), the first validation and severance rows, the yearly values
    // of 2026 and the payroll type's row.
    void load_buffers() {
        GLO.TAB_C.free();
        {
            rt::OpenedHere cpt(CPT);
            CPT.clear();
            ASSERT_TRUE(CPT.set(CPT.CPTLLAVE));
            while (CPT.next()) {
                if (CPT.POL_DEF.blank()) continue;
                TabCEntry e;
                e.TIPO = CPT.TIPO.str();
                e.CONCEPTO = CPT.CONCEPTO.str();
                e.DESCRIPCION = CPT.DESCRIPCION.str();
                e.POL_DEF = CPT.POL_DEF.str();
                e.REDONDEO = CPT.REDONDEO.str();
                e.FACTOR = CPT.FACTOR;
                e.VALOR = CPT.VALOR;
                e.AGRUP_TRAB = CPT.AGRUP_TRAB.str();
                e.DATO = CPT.DATO.str();
                e.TABLA = CPT.TABLA.str();
                e.IND_FECHA = CPT.IND_FECHA.str();
                GLO.TAB_C.buffer = e;
                GLO.TAB_C.add();
            }
        }
        for (rt::Table* t : {static_cast<rt::Table*>(&VLD), static_cast<rt::Table*>(&PCE)}) {
            rt::OpenedHere open(*t);
            t->clear();
            if (!t->send_sql("SELECT * FROM " + t->name()) || !t->next()) t->clear();
        }
        rt::OpenedHere vsy(VSY);
        VSY.clear();
        VSY.ANO = "2026";
        if (!VSY.get(VSY.VSYLLAVE)) VSY.clear();
        rt::OpenedHere tnm(TNM);
        TNM.clear();
        TNM.TIPO_NOM = GLO.TIPO_NOM;
        if (!TNM.get(TNM.TNMLLAVE)) TNM.clear();
    }

    // E008's pending header, as the demo makes it.
    std::int32_t demo_header() {
        return std::stoi(testkit::query_value("SELECT CNS FROM LQE WHERE EMPLEADO = 'E008'"));
    }
    // A new header of an employee, pending unless a state is given.
    std::int32_t add_header(const std::string& employee, rt::Date retired,
                            const std::string& state = "0", const std::string& period = "2026121") {
        std::int32_t id = 0;
        EXPECT_TRUE(demo::put_settlement_header({employee, retired, retired, state, period}, id))
            << rt::driver_message();
        return id;
    }
    // Runs the one header into LQE's buffer and computes it ("Particular").
    void run_header(std::int32_t id, const std::string& concept_code = {}) {
        rt::OpenedHere lqe(LQE);
        LQE.clear();
        LQE.CNS = id;
        ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
        LDFNW(settlement_request("Particular", "", concept_code));
    }
    void run_global(const std::string& postponed = {}) {
        LDFNW(settlement_request("Global", postponed, ""));
    }
    bool computed(std::int32_t id) const {
        const auto& c = ZELOT::last_run().computed;
        return std::find(c.begin(), c.end(), id) != c.end();
    }
    bool traced(const std::string& text) const { return trace_has(text); }
    std::string header_field(std::int32_t id, const std::string& column) {
        return testkit::query_value("SELECT " + column +
                                    " FROM LQE WHERE CNS = " + std::to_string(id));
    }
};

}  // namespace settlement_kit
