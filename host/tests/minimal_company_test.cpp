// The minimal company of docs/import/minima on SQLite and on a server: files that carry only
// the columns the tables call required, every other one left to its blank. Its January and
// February (hires, a vacation across the two months, an incapacity, a raise, a leaver and his
// settlement, a year of history: both fortnights, the self-assessment, the integrated return
// and its closing each month) pay and declare each employee as the figures worked by hand in
// docs/importing.md («Una compañía mínima»), and as a twin of him whose files are the company
// written in full, as `export` writes it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

std::string minimal_file(const std::string& type) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/minima/" + type + ".csv";
}

// A file exported of the company with its employees renamed M to F and their documents
// starting with 8: the same people written in full, for a twin company in the same database
// (the twins' own rows left out).
std::string twin(const std::string& exported) {
    std::string out;
    std::size_t from = 0;
    bool header = true;
    while (from < exported.size()) {
        std::size_t end = exported.find('\n', from);
        if (end == std::string::npos) end = exported.size();
        std::string line = exported.substr(from, end - from);
        const bool twins_own = !header && !line.empty() && line[0] == 'F';
        if (!header && line.size() > 1 && line[0] == 'M') {
            line[0] = 'F';
            for (const std::string document : {"43111222", "71333444", "52555666"})
                line = rt::replace_all(line, document, "8" + document.substr(1));
        }
        header = false;
        if (!twins_own) out += line + "\n";
        from = end + 1;
    }
    return out;
}

class MinimalCompany : public OfficeCompanyTest {
  protected:
    MinimalCompany() : OfficeCompanyTest("minima.db") {}
    void run(const std::string& step) {
        const Outcome r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n" << r.out;
    }
    // His payroll lines of 2027: month, fortnight, concept and value in pesos.
    std::string lines(const std::string& employee) {
        return joined(
            "SELECT MES || ' ' || PERIODO || ' ' || CONCEPTO || ' ' || CAST(ROUND(VALOR, 0) AS "
            "INTEGER) FROM MLQ WHERE ANO = '2027' AND EMPLEADO = '" +
                employee + "' ORDER BY MES, PERIODO, CONCEPTO, VALOR",
            "{}");
    }
    // His settlement's lines: concept and value.
    std::string settled(const std::string& employee) {
        return joined(
            "SELECT CONCEPTO || ' ' || CAST(ROUND(VALOR, 0) AS INTEGER) FROM LQD WHERE "
            "EMPLEADO = '" +
                employee + "' ORDER BY CONCEPTO",
            "{}");
    }
    // His lines of the integrated return: period, pension and fund days, pension and fund
    // bases, novelty marks; with `whole`, every day, base, rate, contribution and salary.
    std::string declared(const std::string& employee, bool whole = false) {
        std::string marks = "''";
        for (const char* mark : {"ING", "RET", "VSP", "VAC", "IGE"}) {
            marks += std::string(" || CASE WHEN COALESCE(") + mark + ", '') <> '' THEN '" + mark +
                     "' ELSE '' END";
        }
        marks = "COALESCE(NULLIF(" + marks + ", ''), '-')";
        const std::string fields =
            whole ? "PER_APO || ' ' || SERVICIO || ' ' || EMP_SS || ' ' || DIAS_PENS || ' ' || "
                    "DIAS_SALUD || ' ' || DIAS_ARP || ' ' || DIAS_CCF || ' ' || "
                    "CAST(ROUND(SALARIO, 0) AS INTEGER) || ' ' || CAST(ROUND(IBC_PENSION, 0) AS "
                    "INTEGER) || ' ' || CAST(ROUND(IBC_SALUD, 0) AS INTEGER) || ' ' || "
                    "CAST(ROUND(IBC_ARP, 0) AS INTEGER) || ' ' || CAST(ROUND(IBC_CCF, 0) AS "
                    "INTEGER) || ' ' || CAST(ROUND(COTIZ_PENSION, 0) AS INTEGER) || ' ' || "
                    "CAST(ROUND(COTIZ_SALUD, 0) AS INTEGER) || ' ' || CAST(ROUND(COTIZ_ARP, 0) AS "
                    "INTEGER) || ' ' || CAST(ROUND(APOR_CCF, 0) AS INTEGER) || ' ' || " +
                        marks
                  : "PER_APO || ' ' || DIAS_PENS || ' ' || DIAS_CCF || ' ' || "
                    "CAST(ROUND(IBC_PENSION, 0) AS INTEGER) || ' ' || CAST(ROUND(IBC_CCF, 0) AS "
                    "INTEGER) || ' ' || " +
                        marks;
        return joined("SELECT " + fields + " FROM MUA WHERE EMPLEADO = '" + employee +
                          "' ORDER BY PER_APO, CNSMUA",
                      "{}");
    }
};

TEST_P(MinimalCompany, TwoMonthsOfOnlyTheRequiredColumnsAreThoseOfTheCompanyWrittenInFull) {
    // Each minimal file imported, then the same employees written in full: every column as
    // `export` writes it, renamed M to F.
    const auto import_with_twin =
        [this](const std::vector<std::pair<std::string, std::string>>& files) {
            for (const auto& [type, name] : files) run("import " + type + " " + minimal_file(name));
            for (const auto& [type, name] : files) {
                const Outcome e = nomina("export " + type);
                ASSERT_EQ(e.status, 0) << e.out;
                const std::string path = dir_.file("completo-" + name + ".csv");
                std::ofstream(path, std::ios::binary)
                    << twin(e.out.substr(0, e.out.find("Fallas")));
                run("import " + type + " " + path);
            }
        };
    const auto month = [this](const std::string& m, const std::string& settlement_date) {
        for (const char* p : {"1", "2"}) {
            run("payroll --anio 2027 --mes " + m + " --periodo " + p);
            run("close-payroll --anio 2027 --mes " + m + " --periodo " + p);
        }
        if (!settlement_date.empty()) run("settlement --fecha " + settlement_date);
        run("self-assessment --anio 2027 --mes " + m);
        run("integrated-return --anio 2027 --mes " + m);
        const Outcome closed = nomina("close-period --anio 2027 --mes " + m);
        EXPECT_EQ(closed.status, 0) << closed.out;
        return closed.out;
    };
    run("init");
    run("rights --user NOMINA --rol administrador");
    run("import clases-nomina " + minimal_file("NOM") + " --reemplazar");
    run("import SUC " + minimal_file("SUC"));
    run("import ESV " + minimal_file("ESV"));
    import_with_twin(
        {{"EMP", "EMP"}, {"HSL", "HSL"}, {"ESE", "ESE"}, {"OGR", "OGR"}, {"VAC", "VAC"}});
    run("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte 270000 --uvt 54000");
    // The year of history comes after the year is open, before its first payroll.
    import_with_twin({{"ACU", "ACU"}});
    if (HasFatalFailure()) return;
    const std::string january = month("1", "");
    EXPECT_NE(january.find("Afiliaciones actualizadas: 0"), std::string::npos) << january;
    // February's news: Rosa's raise, Jorge's incapacity, Ana's retirement.
    import_with_twin({{"HSL", "HSL-febrero"}, {"INE", "INE"}, {"LQE", "LQE"}});
    if (HasFatalFailure()) return;
    const std::string february = month("2", "2027-02-19");
    if (HasFatalFailure()) return;
    // Rosa's raise carried into her three affiliations, and her twin's.
    EXPECT_NE(february.find("Afiliaciones actualizadas: 6"), std::string::npos) << february;

    // Worked by hand (docs/importing.md): each line of each fortnight.
    EXPECT_EQ(lines("M01"),
              "01 1 0001 1200000|01 1 0020 135000|01 1 0600 144000|01 1 1001 48000|"
              "01 1 1002 48000|"
              "01 2 0001 720000|01 2 0020 81000|01 2 0140 720000|01 2 0600 172800|"
              "01 2 1001 57600|01 2 1002 57600|"
              "02 1 0001 1040000|02 1 0020 117000|02 1 0600 124800|02 1 1001 41600|"
              "02 1 1002 41600|"
              "02 2 0001 1300000|02 2 0020 135000|02 2 0600 156000|02 2 1001 52000|"
              "02 2 1002 52000");
    EXPECT_EQ(lines("M02"),
              "01 2 0001 950000|01 2 0020 135000|01 2 0600 114000|01 2 1001 38000|"
              "01 2 1002 38000|"
              "02 1 0001 760000|02 1 0020 108000|02 1 0035 63333|02 1 0045 126667|"
              "02 1 0600 114000|02 1 1001 38000|02 1 1002 38000|"
              "02 2 0001 950000|02 2 0020 135000|02 2 0600 114000|02 2 1001 38000|"
              "02 2 1002 38000");
    EXPECT_EQ(lines("M03"),
              "01 1 0001 1000000|01 1 0020 135000|01 1 0600 120000|01 1 1001 40000|"
              "01 1 1002 40000|"
              "01 2 0001 1000000|01 2 0020 135000|01 2 0600 120000|01 2 1001 40000|"
              "01 2 1002 40000|"
              "02 1 0001 1000000|02 1 0020 135000|02 1 0600 120000|02 1 1001 40000|"
              "02 1 1002 40000|"
              "02 2 0001 266667|02 2 0020 36000|02 2 0600 32000|02 2 1001 10667|"
              "02 2 1002 10667");
    // Ana's settlement: 49 days of the year and 1,069 of service on $ 2.000.000 a month.
    EXPECT_EQ(settled("M03"), "0400 308972|0401 5047|0410 2969444|0430 308972");
    EXPECT_EQ(settled("M01") + settled("M02"), "");
    // The two months declared: days, bases, the family fund's base and the novelty marks.
    EXPECT_EQ(declared("M01"),
              "202701 24 24 1920000 1920000 -|202701 6 6 560000 720000 VAC|"
              "202702 28 28 2340000 2340000 VSP|202702 2 0 160000 0 VAC");
    EXPECT_EQ(declared("M02"),
              "202701 15 15 950000 950000 ING|202702 27 27 1710000 1710000 -|"
              "202702 3 0 190000 0 IGE");
    EXPECT_EQ(declared("M03"), "202701 30 30 2000000 2000000 -|202702 19 19 1266667 1266667 RET");

    // Figure by figure, each twin written in full the same: his lines, his settlement and his
    // declaration (its salary fields too).
    for (const char* code : {"01", "02", "03"}) {
        const std::string m = std::string("M") + code, f = std::string("F") + code;
        SCOPED_TRACE(m);
        EXPECT_EQ(lines(m), lines(f));
        EXPECT_EQ(settled(m), settled(f));
        EXPECT_EQ(declared(m, true), declared(f, true));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MinimalCompany, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
