// The third party of an accounting line: fixed texts, each keyword's rule found and not
// found on the buffers a posting loaded, the check digit and the identification of the
// third-party table, and the trace line of every keyword left unresolved.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/tables/ccf.h"
#include "data/tables/cch.h"
#include "data/tables/ccu.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/fem.h"
#include "data/tables/fnc.h"
#include "data/tables/mcn.h"
#include "data/tables/mua.h"
#include "data/tables/pro.h"
#include "demo/structure.h"
#include "lookup/tests/fixture.h"
#include "lookup/toska.h"
#include "runtime/errors.h"

namespace {

struct ThirdParty : lookup_test::PostingLookups {
    void SetUp() override {
        PostingLookups::SetUp();
        // The cost centre's third party is the company's own (DTX), not the shared one.
        demo::StructureCodeRow shared;
        shared.index = "Ccosto";
        shared.code = "100";
        shared.description = "Administración";
        shared.nit = "830999100";
        demo::StructureCodeRow own = shared;
        own.company = demo::kDemoCompany;
        own.nit = "830000100";
        ASSERT_TRUE(demo::put_structure_code(shared));
        ASSERT_TRUE(demo::put_structure_code(own));
        fund_member("E001", "01");
        fund_member("E001", "02");
        fund("01", "811000111");
        fund("02", "811000222");
        compensation_fund("C01", "T-CCF1");
        third_party("T-CCF1", "890900841", "");
        third_party("T-EPS1", "900123456", "ALT123456789");
    }
    void fund_member(const char* employee, const char* code) {
        FEM.open();
        FEM.clear();
        FEM.EMPLEADO = employee;
        FEM.FONDO = code;
        ASSERT_TRUE(FEM.add()) << rt::driver_message();
    }
    void fund(const char* code, const char* nit) {
        FNC.open();
        FNC.clear();
        FNC.FONDO = code;
        FNC.NIT = nit;
        ASSERT_TRUE(FNC.add()) << rt::driver_message();
    }
    void compensation_fund(const char* code, const char* third) {
        CCF.open();
        CCF.clear();
        CCF.CDG_CCF = code;
        CCF.IDTERCERO = third;
        ASSERT_TRUE(CCF.add()) << rt::driver_message();
    }
    void third_party(const char* id, const char* nit, const char* alternative) {
        PRO.open();
        PRO.clear();
        PRO.IDTERCERO = id;
        PRO.NIT = nit;
        PRO.IDALTERNA1 = alternative;
        ASSERT_TRUE(PRO.add()) << rt::driver_message();
    }
};

TEST_F(ThirdParty, AFixedThirdPartyComesBackAsWrittenWithoutReadingAnything) {
    const std::string read = "SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Tosk:busTerDebug'";
    for (const char* text : {"860123456", "ABC,CCO"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(O_BUSCARTERCERO(text, "N"), text);
    }
    EXPECT_EQ(testkit::query_value(read), "0");
    // One "%" and no second one: the text stays, once the debug switch is read.
    EXPECT_EQ(O_BUSCARTERCERO("ABC%", "N"), "ABC%");
    EXPECT_EQ(testkit::query_value(read), "1");
    EXPECT_FALSE(trace_has("sin resolver"));
}

TEST_F(ThirdParty, EachKeywordFindsItsThirdPartyOrLeavesTheKeyword) {
    struct Case {
        const char* what;
        const char* concept_code;  // its own, so that each case's variables stand alone
        const char* text;
        std::function<void(ThirdParty&)> prepare;
        const char* expected;
    };
    const Case cases[] = {
        {"the company's cost centre", "0101", "%CCO%", nullptr, "830000100"},
        {"a keyword after a comma", "0102", "ABC,CCO%", nullptr, "830000100"},
        {"a keyword in lower case", "0103", "%cco%", nullptr, "830000100"},
        {"a cost centre without structure value", "0104", "%CCO%",
         [](ThirdParty&) { MCN.CCOSTO = "999"; }, "%CCO%"},
        {"the branch as division", "0105", "%DIVISION%", nullptr, "900000001"},
        {"a division without structure value", "0106", "%DIVISION%",
         [](ThirdParty&) { MCN.DIVISION = "NINGUNA"; }, "%DIVISION%"},
        {"the line's convention", "0107", "%CONVENIO%", [](ThirdParty&) { MCN.CONVENIO = "CV-7"; },
         "CV-7"},
        {"a line without convention", "0108", "%CONVENIO%", nullptr, ""},
        {"the entity of the service the keyword names", "0109", "%SA%", nullptr, "900123456"},
        {"with its check digit", "0110", "%SA%",
         [](ThirdParty& t) { t.variable("0110", "CCU:NitConDV", "S"); }, "9001234567"},
        {"the check digit asked in lower case", "0111", "%SA%",
         [](ThirdParty& t) { t.variable("0111", "CCU:NitConDV", "s"); }, "900123456"},
        {"a service the employee has no affiliation for", "0112", "%RP%", nullptr, "%RP%"},
        {"ESE1 with a list of services", "0113", "%ESE1%",
         [](ThirdParty& t) { t.variable("0113", "CCU:MulServ", "XX, PE,SA"); }, "800111222"},
        {"ESE1 with one service and no comma: the keyword's two characters", "0114", "%ESE1%",
         [](ThirdParty& t) { t.variable("0114", "CCU:MulServ", "PE"); }, "%ESE1%"},
        {"a list that finds nothing", "0115", "%ESE1%",
         [](ThirdParty& t) { t.variable("0115", "CCU:MulServ", "XX,YY"); }, "%ESE1%"},
        {"the entity a concept variable names", "0116", "%ESE%",
         [](ThirdParty& t) { t.variable("0116", "EssEpr", "ARL001"); }, "860011153"},
        {"an entity the variable does not name", "0117", "%ESE%",
         [](ThirdParty& t) { t.variable("0117", "EssEpr", "NOEXIS"); }, "%ESE%"},
        {"the employee's last fund", "0118", "%FEM%", nullptr, "811000222"},
        {"an employee without funds", "0119", "%FEM%",
         [](ThirdParty&) {
             EMP.clear();
             EMP.EMPLEADO = "E002";
             EMP.get(EMP.EMPLLAVE);
         },
         "%FEM%"},
        {"the compensation fund of the integrated-return line", "0120", "%CCF%",
         [](ThirdParty&) { MUA.CDG_CCF = "C01"; }, "890900841"},
        {"the compensation fund of the accounting line", "0121", "%CCF%",
         [](ThirdParty&) { MCN.CDG_CCF = "C01"; }, "890900841"},
        {"no compensation fund and no third party with a blank id", "0122", "%CCF%", nullptr, ""},
        {"no compensation fund: the third party with a blank id", "0123", "%CCF%",
         [](ThirdParty& t) { t.third_party("", "899999999", ""); }, "899999999"},
        {"payment control with a blank entity", "0124", "%CCH%", nullptr, "%CCH%"},
        {"payment control's entity", "0125", "%CCH%", [](ThirdParty&) { CCH.EMP_SS = "EPS001"; },
         "900123456"},
        {"the third party's code instead of the entity's NIT", "0126", "%SA%",
         [](ThirdParty& t) { t.variable("0126", "CCU:TraeTercero", "s"); }, "T-EPS1"},
        {"its alternative identification and the employee's document, cut at 20", "0127", "%SA%",
         [](ThirdParty& t) { t.variable("0127", "CCU:TraeTercero", "E"); }, "ALT12345678910100000"},
        {"the pension-law entity of the affiliation", "0128", "%PE%ACCAI%",
         [](ThirdParty&) {
             ESE.open();
             ESE.clear();
             ESE.DOCTO_IDENT = "1010000001";
             ESE.SERVICIO = "PE";
             ASSERT_TRUE(ESE.get(ESE.ESELLAVE));
             ESE.MNJACAI = "1";
             ESE.CODIGOACAI = "ARL001";
             ASSERT_TRUE(ESE.put());
         },
         "860011153"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load_line();
        MUA.clear();
        CCH.clear();
        if (c.prepare) c.prepare(*this);
        CCU.CONCEPTO = c.concept_code;
        const std::size_t before = trace().size();
        EXPECT_EQ(O_BUSCARTERCERO(c.text, "S"), c.expected);
        // A keyword left as the third party is said once, with the employee and concept.
        const bool unresolved = std::string(c.expected).find('%') != std::string::npos;
        EXPECT_EQ(
            trace_count(std::string(" O_BUSCARTERCERO tercero sin resolver ") + c.text +
                            " empleado " + EMP.EMPLEADO.clip() + " concepto " + c.concept_code,
                        before),
            unresolved ? 1 : 0);
    }
    EXPECT_EQ(trace_count(" La variable EssEpr para el Concepto 0117 No se encuentra definida"), 1);
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(ThirdParty, AffiliationsKeptForARunAreReadOnceAndAfreshAfterIt) {
    auto set_affiliation = [](const char* service, const char* entity) {
        ESE.open();
        ESE.clear();
        ESE.DOCTO_IDENT = "1010000001";
        ESE.SERVICIO = service;
        ASSERT_TRUE(ESE.get(ESE.ESELLAVE));
        ESE.EMP_SS = entity;
        ASSERT_TRUE(ESE.put());
    };
    auto third_party_of = [&](const char* text) {
        load_line();
        CCU.CONCEPTO = "0140";
        return O_BUSCARTERCERO(text, "S");
    };
    {
        toska::KeptAffiliations kept;
        EXPECT_EQ(third_party_of("%SA%"), "900123456");
        const rt::RecordSnapshot found = ESE.snapshot();
        const int found_state = rt::error_code();
        EXPECT_EQ(third_party_of("%RP%"), "%RP%");
        const int missing_state = rt::error_code();
        // Changed during the run: the run keeps what it read, the row as the fetch left it.
        set_affiliation("SA", "ARL001");
        ESE.clear();
        ESE.EMP_SS = "otro";
        EXPECT_EQ(third_party_of("%SA%"), "900123456");
        EXPECT_EQ(ESE.snapshot(), found);
        EXPECT_EQ(rt::error_code(), found_state);
        EXPECT_EQ(third_party_of("%RP%"), "%RP%");
        EXPECT_EQ(rt::error_code(), missing_state);
    }
    // After the run: read again.
    EXPECT_EQ(third_party_of("%SA%"), "860011153");
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(ThirdParty, AFailedSearchIsCountedAndLeavesTheKeyword) {
    ASSERT_TRUE(db().exec("DROP TABLE FEM"));
    FEM.close();
    CCU.CONCEPTO = "0130";
    EXPECT_EQ(O_BUSCARTERCERO("%FEM%", "N"), "%FEM%");
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_TRUE(trace_has(" O_BUSCARTERCERO tercero sin resolver %FEM% empleado E001"));
}

}  // namespace
