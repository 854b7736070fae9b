// A parameter kept by year, given a value by `nomina param --valor`: the row of the year the
// command names takes it, the one a run of that year reads; the other years keep theirs.
#include <gtest/gtest.h>

#include <string>

#include "host/tests/office_company.h"

namespace {

class ParamYear : public OfficeCompanyTest {
  protected:
    ParamYear() : OfficeCompanyTest("param.db") {}
};

TEST_P(ParamYear, AValueOfAYearlyParameterIsTheValueItsYearReads) {
    for (const char* step : {"init", "rights --user NOMINA --rol administrador"}) {
        const testkit::CommandResult r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    // The standard configuration keeps the health share of an unpaid leave by year: 0 in 2026.
    testkit::CommandResult set =
        nomina("param Autol:SLNSalud --valor 4 --anio 2027 --usuario NOMINA");
    ASSERT_EQ(set.status, 0) << set.out;
    EXPECT_NE(set.out.find("Parámetro Autol:SLNSalud del año 2027 = \"4\""), std::string::npos)
        << set.out;
    EXPECT_EQ(joined("SELECT ANO, DATO FROM VSVV WHERE IDVARIABLE = 'Autol:SLNSalud' ORDER BY ANO",
                     "{} {}"),
              "2026 0|2027 4");
    // The parameter's own field, which no read of a year takes, is left as it was.
    EXPECT_EQ(value("SELECT DATO FROM VSV WHERE IDVARIABLE = 'Autol:SLNSalud'"), "");
    // Read as a run of each year reads it.
    struct Case {
        const char* year;
        const char* says;
    };
    for (const Case& c :
         {Case{"2027", "del año 2027 = \"4\""}, Case{"2026", "del año 2026 = \"0\""},
          Case{"2028", "del año 2028 = \"\""}}) {
        const testkit::CommandResult r =
            nomina(std::string("param Autol:SLNSalud --anio ") + c.year);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.year << "\n" << r.out;
    }
    // Changed again, the same row takes the new value.
    set = nomina("param Autol:SLNSalud --valor 2 --anio 2027 --usuario NOMINA");
    ASSERT_EQ(set.status, 0) << set.out;
    EXPECT_EQ(joined("SELECT ANO, DATO FROM VSVV WHERE IDVARIABLE = 'Autol:SLNSalud' ORDER BY ANO",
                     "{} {}"),
              "2026 0|2027 2");
}

INSTANTIATE_TEST_SUITE_P(Engines, ParamYear, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "Server" : "SQLite";
                         });

}  // namespace
