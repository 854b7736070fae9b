/*
 * Prepares the data and the shared buffers the posting lookups are tested on. SetUp loads the
 * standard files and the structure demo, then adds two employees with their affiliations, cost
 * centres and entities; load_line comes last because it reads E001 back from the table into EMP.
 * The table objects are globals, so what load_line leaves in EMP, CCU and MCN is the lookups'
 * input, and a test can call it again to reset those buffers between cases.
 */
#include "lookup/tests/fixture.h"

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cvr.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/mcn.h"
#include "demo/affiliations.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/structure.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "testkit/company.h"

namespace lookup_test {

namespace {

void entity(const char* code, const char* nit, const char* digit) {
    ESS.open();
    ESS.clear();
    ESS.EMP_SS = code;
    ESS.IDEN_ADM = nit;
    ESS.DV = digit;
    ASSERT_TRUE(ESS.add()) << rt::driver_message();
}

}  // namespace

void PostingLookups::SetUp() {
    DbTest::SetUp();
    GLO.CIAUSR = demo::kDemoCompany;
    ASSERT_TRUE(testkit::load_standard_files({"DTR", "TRC", "DTS", "DTX", "CUI"}));
    ASSERT_TRUE(demo::make_structure_demo()) << rt::driver_message();
    ASSERT_TRUE(
        demo::put_employee({"E001", "Ana", "Gómez", "1010000001", rt::make_date(2, 1, 2022)}));
    ASSERT_TRUE(
        demo::put_employee({"E002", "Bernardo", "Ruiz", "1010000002", rt::make_date(6, 1, 2020)}));
    for (const char* e : {"E001", "E002"}) {
        // The document must equal the one given to put_employee above: the fourth character of
        // E002 is 2, which makes 1010000002. An employee code of another length would break this.
        const std::string doc = std::string("101000000") + e[3];
        ASSERT_TRUE(demo::put_affiliation({e, doc, "EPS001", "PRINCIPAL", demo::kHealthService}));
        ASSERT_TRUE(demo::put_affiliation({e, doc, "AFP001", "PRINCIPAL", demo::kPensionService}));
    }
    ASSERT_TRUE(demo::assign_cost_centre("E001", "100"));
    ASSERT_TRUE(demo::assign_cost_centre("E002", "200"));
    entity("EPS001", "900123456", "7");
    entity("AFP001", "800111222", "3");
    entity("ARL001", "860011153", "1");
    load_line();
}

void PostingLookups::variable(const std::string& concept_code, const std::string& name,
                              const std::string& value) {
    ASSERT_TRUE(demo::put_concept_variable({concept_code, "NO", "NO", name, value}));
    GLO.QCVR.free();
}

void PostingLookups::load_line() {
    EMP.open();
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << rt::driver_message();
    CCU.clear();
    CCU.CNSCCU = 1;
    CCU.CONCEPTO = "0001";
    CCU.CUENTA = "510506";
    CCU.TIPO = "D";
    CCU.IDF_PRV = "N";
    MCN.clear();
    MCN.CCOSTO = EMP.CCOSTO.clip();
    MCN.DIVISION = EMP.DIVISION.clip();
}

}  // namespace lookup_test
