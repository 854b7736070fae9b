// The fixture of the contribution policy's tests: an employee with the concept's
// grouping and enrolment, the December 2026 fortnights, and the employee, the period and
// the concept as the concept loop leaves them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empv.h"
#include "data/tables/emv.h"
#include "data/tables/ese.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/incometax.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/movement.h"
#include "testkit/period.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kContributionEmployee = "E300";
constexpr const char* kPension = "1400";  // the employee's pension contribution

class ContributionBaseTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kContributionEmployee, "Base", "300");
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        run_kit::put_grouping_entry("IBCB", "0001");
        run_kit::put_grouping_entry("IBST", "0050");
        run_kit::put_grouping_entry("IBNS", "0061");
        run_kit::put_grouping_entry("DPEN", kPension);
        variable("Agrup_Cpt_BA", "IBCB");
        variable("Agrup_Cpt_AC", "DPEN");
        variable("EssEpr", "AFP01");
        variable("EssSrv", "PENSION");
        reset();
    }
    void TearDown() override {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QCPR.free();
        GLO.GLOQVAC.free();
        RUVAK::MOD.QESE.free();
        RUVAK::MOD.QALIAS.free();
        testkit::DbTest::TearDown();
    }
    static void variable(const std::string& name, const std::string& value) {
        run_kit::put_variable(kPension, name, value);
    }
    // The employee's enrolment of the concept's entity and service.
    static void enrolment(const char* entity = "AFP01", const char* service = "PENSION",
                          const char* salary_type = "", double reported = 0,
                          const char* state = "") {
        QeseEntry e{};
        e.EMP_SS = entity;
        e.SERVICIO = service;
        e.SAL_FIJO = salary_type;
        e.SAL_REP = reported;
        e.ESTADO = state;
        RUVAK::MOD.QESE.buffer = e;
        RUVAK::MOD.QESE.add();
    }
    // The employee, the period and the concept as the concept loop leaves them, with one
    // enrolment and the fortnight's basic salary of 1,000,000 recorded.
    void reset(int fortnight = 1) {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        GLO.GLOQVAC.free();
        RUVAK::MOD.QESE.free();
        RUVAK::MOD.QALIAS.free();
        RUVAK::MOD.QALIAS.buffer = QaliasEntry{};
        RUVAK::MOD.TIPOPERIODO = "";
        EMP.clear();
        EMP.EMPLEADO = kContributionEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        EMPV.clear();
        GLO.CONVENIO = "";
        testkit::set_december_fortnight(fortnight);
        GLO.W_VAC = 0;
        GLO.F_SAL_R = rt::no_date;
        GLO.F_REG_R = rt::no_date;
        GLO.W_T_DEV = 10'000'000;
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.W_SALH_ACT = 10'000;
        GLO.HSLFCT = 1;
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "2";
        TBC.CONCEPTO = kPension;
        TBC.POL_PERIOD = "LQ67S";
        TBC.TABLA = "PEN";
        TBC.AGRUP_TRAB = "SS";
        TBC.DATO = "S";
        VSY.clear();
        VSY.ANO = "2026";
        VSY.SAL_MIN_LEGA = 1750905;
        VSY.REL_SALIN = "INT";
        GLO.QCPR.free();
        O_CARGARCPR();
        enrolment();
        line("0001", 1'000'000);
    }
    static void line(const char* concept_code, double value) {
        testkit::record_line(concept_code, value);
    }
    // The policy's computation up to the contribution: true when the concept was admitted
    // (the base half ran and left the period's base on the worksheet).
    static bool admitted(contribution::Lq67s& p) {
        p.LOC.CONCEPTOO = kPension;
        p.LIQUIDAR();
        return p.LOC.IBCPRD == 1'000'000;
    }
    static bool admitted() {
        contribution::Lq67s p;
        return admitted(p);
    }
    // The trace lines holding the text, since the last clear_trace().
    long trace_count(std::string_view text) const { return DbTest::trace_count(text, trace_from_); }
    void clear_trace() { trace_from_ = trace().size(); }
    std::size_t trace_from_ = 0;
    static void close_first_fortnight(const char* concept_code, double value) {
        ASSERT_TRUE(testkit::put_first_fortnight(kContributionEmployee, concept_code, value));
    }
};

}  // namespace
