// The payroll run's tests start from the demo company, computed as a batch host would:
// the web form, where questions take their "continue" branch.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/bram.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/vacation.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/mlq.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "payroll/concept_queue.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace run_kit {

// A plain employee of payroll 01/01 for a policy's own fixture, hired on 1 February 2020.
inline void put_test_employee(const char* code, const char* last_name, const char* document) {
    demo::EmployeeRow e;
    e.code = code;
    e.first_name = "Prueba";
    e.last_name = last_name;
    e.document = document;
    e.hired = rt::make_date(1, 2, 2020);
    ASSERT_TRUE(demo::put_employee(e)) << rt::driver_message();
}

// One concept of a grouping, at its percentage.
inline void put_grouping_entry(const char* grouping, const char* concept_code,
                               double percent = 100) {
    demo::GroupingRow g;
    g.grouping = grouping;
    g.concept_code = concept_code;
    g.percent = percent;
    ASSERT_TRUE(demo::put_grouping(g)) << rt::driver_message();
}

// An accumulation of the employee in a period of 2026 (the run's cache of accumulations is
// emptied so that the next average finds it).
inline void put_accumulation(const char* employee, const char* concept_code, const char* month,
                             const char* prd, double value, double hours = 0) {
    demo::AccumulationRow a;
    a.employee = employee;
    a.concept_code = concept_code;
    a.year = "2026";
    a.month = month;
    a.period = prd;
    a.value = value;
    a.hours = hours;
    ASSERT_TRUE(demo::put_accumulation(a)) << rt::driver_message();
    GLO.QACU.free();
}

// A concept variable of no relation or argument; the run's cache of concept variables is
// emptied so that the next read finds it.
inline void put_variable(const std::string& concept_code, const std::string& name,
                         const std::string& value, const char* relation = "NO") {
    ASSERT_TRUE(demo::put_concept_variable({concept_code, relation, relation, name, value}))
        << rt::driver_message();
    GLO.QCVR.free();
}

class RunTest : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.QCPR.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QACU.free();
        GLO.TAB_D.free();
        GLO.TIPNMN = "N";
        GLO.TIPPRC = "";
        GLO.E_D = "";
        GLO.IND_CONVENIO = "";
        demo::Summary s;
        ASSERT_TRUE(testkit::use_demo_company(s)) << rt::driver_message();
        set_web_host(true);
    }
    void TearDown() override {
        GLO.QCPR.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        testkit::DbTest::TearDown();
    }

    // A statement's first column of its first row, as text ("" when no row).
    std::string value_of(const std::string& sql) { return testkit::query_value(sql); }
    long count(const std::string& sql) { return std::stol("0" + value_of(sql)); }
    void exec(const std::string& sql) {
        ASSERT_TRUE(db().exec(sql)) << rt::driver_message() << " " << sql;
    }
    void set_parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        p.description = key;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // The run's argument: keyword, from, to, 20 characters each.
    static std::string argument(std::string_view keyword = {}, std::string_view from = {},
                                std::string_view to = {}) {
        return rt::fit_fixed(keyword, 20) + rt::fit_fixed(from, 20) + rt::fit_fixed(to, 20);
    }
    static std::string reason_for(const std::string& employee) {
        for (const RUVAK::PassedOver& p : RUVAK::last_run().passed_over) {
            if (p.employee == employee) return p.reason;
        }
        return {};
    }
    // One entry of the run's concept queue, as the host adds it.
    static void queue_concept(const char* code, const char* policy, const char* restriction = "") {
        TabCEntry e;
        e.TIPO = "1";
        e.CONCEPTO = code;
        e.DESCRIPCION = std::string("Concepto ") + code;
        e.POL_PERIOD = policy;
        e.POL_RESTRIC = restriction;
        GLO.TAB_C.buffer = e;
        GLO.TAB_C.add();
        GLO.N_CPT = static_cast<std::int32_t>(GLO.TAB_C.records());
    }
    // The run's concept queue as the host fills it: every concept with a computation
    // policy, in concept order.
    static void queue_run_concepts() { ASSERT_GT(payroll_run::fill_concept_queue(), 0); }
    // The year's system values into VSY's buffer, as the host keeps them for the run.
    static void load_year_values() {
        rt::OpenedHere vsy(VSY);
        VSY.clear();
        VSY.ANO = GLO.ANO.str();
        if (!VSY.get(VSY.VSYLLAVE)) VSY.clear();
    }
    // The line is in the trace file exactly as written (trailing blanks apart).
    bool trace_line_is(std::string_view line) const {
        for (const std::string& l : trace()) {
            if (l == rt::clip(line)) return true;
        }
        return false;
    }
    static bool computed(const std::string& employee) {
        for (const std::string& e : RUVAK::last_run().computed_employees) {
            if (e == employee) return true;
        }
        return false;
    }
};

// A policy called for one demo employee as the payroll run's route leaves him for the
// concept loop: the period, the salary in force and its hourly rate, the salary change,
// the vacation state, and the concept as the current entry.
class PolicyTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        for (rt::Table* t :
             std::initializer_list<rt::Table*>{&EMP, &CPR, &TNM, &NOM, &MLQ, &HSL, &VSY, &CPT}) {
            opened_.push_back(std::make_unique<rt::OpenedHere>(*t));
        }
        RUVAK::MOD.CTROLRET = 0;
        RUVAK::MOD.TIPOPERIODO = "";
        RUVAK::MOD.FACTOR_ANT = 1;
    }
    void TearDown() override {
        opened_.clear();
        RunTest::TearDown();
    }

    // The fortnight (1 or 2) of December of the year with the payroll type, class and the
    // year's values.
    void period(const char* prd, const char* year = "2026") {
        GLO.ANO = year;
        GLO.MES = "12";
        GLO.PRD = prd;
        ASSERT_TRUE(fetch_current_period());
        GLO.F_INICIAL = CPR.F_INI;
        GLO.F_FINAL = CPR.F_FIN;
        TNM.clear();
        TNM.TIPO_NOM = "01";
        ASSERT_TRUE(TNM.get(TNM.TNMLLAVE));
        NOM.clear();
        NOM.TIPO_NOM = "01";
        NOM.CLASE_NOM = "01";
        ASSERT_TRUE(NOM.get(NOM.NOMLLAVE));
        VSY.clear();
        VSY.ANO = year;
        ASSERT_TRUE(VSY.get(VSY.VSYLLAVE));
        // The run deletes the period's earlier results before computing it.
        exec("DELETE FROM MLQ WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = '" +
             std::string(year) + "' AND MES = '12' AND PERIODO = '" + std::string(prd) + "'");
    }

    // The employee as the route leaves him, and the concept as the entry.
    void prepare(const char* employee, const char* concept_code = "0001") {
        EMP.clear();
        EMP.EMPLEADO = employee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        if (O_CNSHSL() != 0) HSL.clear();
        GLO.SALARIO = HSL.SALARIO;
        GLO.HSLFCT = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
        GLO.W_SALA_ACT = GLO.SALARIO;
        GLO.W_SALH_ACT = GLO.SALARIO / (TNM.DIAS_P * TNM.HRS_DIA);
        O_CHGSAL(GLO.F_INICIAL, GLO.F_FINAL);
        GLO.F_SAL_R = rt::Date{};
        GLO.F_REG_R = rt::Date{};
        GLO.W_VAC = 0;
        O_VACACI(GLO.GLOQVAC);
        GLO.QMLQ.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        GLO.W_T_DEV = 0;
        CPT.clear();
        CPT.CONCEPTO = concept_code;
        ASSERT_TRUE(CPT.get(CPT.CPTLLAVE));
        TabCEntry e;
        e.TIPO = CPT.TIPO.str();
        e.CONCEPTO = CPT.CONCEPTO.str();
        e.DESCRIPCION = CPT.DESCRIPCION.str();
        e.POL_PERIOD = CPT.POL_PERIOD.str();
        e.POL_RESTRIC = CPT.POL_RESTRIC.str();
        e.REDONDEO = CPT.REDONDEO.str();
        e.FACTOR = CPT.FACTOR;
        e.VALOR = CPT.VALOR;
        e.AGRUP_TRAB = CPT.AGRUP_TRAB.str();
        e.DATO = CPT.DATO.str();
        GLO.TAB_C.buffer = e;
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.MLQBASE = 0;
        GLO.W_CCOSTO = EMP.CCOSTO.str();
    }

    std::vector<std::unique_ptr<rt::OpenedHere>> opened_;
};

}  // namespace run_kit
