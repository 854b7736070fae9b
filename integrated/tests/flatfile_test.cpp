// The PILA export: the web request, the run's selection and its correction rows, the header
// and totals records around detail lines handed in by the test, and the file written whole
// or not at all.
#include "integrated/flatfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "common/params.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/mua.h"
#include "data/tables/muar.h"
#include "data/tables/suc.h"
#include "data/tables/tcot.h"
#include "data/tables/vgsd.h"
#include "data/weplo.h"
#include "fixture.h"
#include "integrated/flatfile/winexpmua.h"
#include "integrated/parameter_list.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/trace.h"
#include "testkit/testkit.h"

namespace {

// Whether a temporary file of an export is left in the folder.
bool partial_left(const std::string& folder) {
    // The iterator does not go down into subfolders, so a file left in one of them is not seen.
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        // ".parcial" has 8 characters. The size test runs first, so the subtraction cannot wrap
        // below zero on a short name; a file called just ".parcial" does not count.
        if (n.size() > 8 && n.substr(n.size() - 8) == ".parcial") return true;
    }
    return false;
}

// A detail record of 693 characters with the fields the header counts.
std::string detail(const std::string& document, long fund_base, long upc = 0,
                   const std::string& name = "") {
    // Type, filler and document take 2 + 7 + 16 = 25 characters, so the name starts at position
    // 26. The header reads amounts by position, so a change of one width moves every later field.
    std::string l = "02" + rt::fit_fixed("", 7) + rt::fit_fixed(document, 16);  // 1-25
    l += rt::fit_fixed(name, 203);                                              // 26-228
    // Nine digits with leading zeros: 1000000 becomes "001000000". The header's total adds up this
    // field.
    l += rt::format_number(static_cast<double>(fund_base), "@N09");             // 229-237
    l += rt::fit_fixed("", 86);                                                 // 238-323
    l += rt::format_number(static_cast<double>(upc), "@N09");                   // 324-332
    return rt::fit_fixed(l, 693);
}

// Runs the export over December lines without the real detail writer: a replacement builder hands
// out the prepared details, one group for each return line asked about. A test adds lines with
// line(), fills details, calls run() and then looks at pila_outcome(), the trace and the file's
// lines.
struct Pila : tosk4_test::Company {
    std::string file;
    std::vector<std::vector<TOSK4::PilaDetailLine>> details;  // by return line, in order
    // Index of the next group to hand out. run() sets it back to 0, so a second run replays the
    // same details.
    std::size_t next_detail = 0;

    void SetUp() override {
        Company::SetUp();
        file = dir_.file("pila.txt");
        ASSERT_TRUE(
            grant_right("PRUEBAS", "NOMINA", "tosk4:WinexpMUA_17", true, true, true, false));
        TCOT.open();
        // Type 03 is stored with the code "3" here; the selection by planilla type lists both '3'
        // and '03'.
        for (const auto& [type, code] : {std::pair{"01", "01"}, {"03", "3"}, {"23", "23"}}) {
            TCOT.clear();
            TCOT.TIPO_COTIZANTE = type;
            TCOT.COD_TIPO = code;
            ASSERT_TRUE(TCOT.add()) << rt::driver_message();
        }
        ESS.open();
        // Return lines point at the first two by CODIGO, such as EPS001, while the request names
        // the last by EMP_SS: R1 is written in the file as ARL001.
        for (const auto& [entity, code, nit] : {std::tuple{"E1", "EPS001", "800100200"},
                                                {"E2", "EPS002", "800100500"},
                                                {"R1", "ARL001", "800100400"}}) {
            ESS.clear();
            ESS.EMP_SS = entity;
            ESS.CODIGO = code;
            ESS.IDEN_ADM = nit;
            ESS.DV = "8";
            ASSERT_TRUE(ESS.add()) << rt::driver_message();
        }
        // The outcome is shared by all runs in the process, so a test must not start with the
        // result of the one before.
        TOSK4::pila_outcome().reset();
        // The builder captures this fixture, so TearDown has to take it out before the fixture is
        // destroyed.
        TOSK4::set_detail_builder([this] {
            if (next_detail < details.size()) return details[next_detail++];
            // Return lines beyond the prepared groups give no detail line, so MUA may hold more
            // lines than details has groups.
            return std::vector<TOSK4::PilaDetailLine>{};
        });
    }
    void TearDown() override {
        TOSK4::set_detail_builder(nullptr);
        Company::TearDown();
    }
    // An UPDATE adds no row, so the order matters: the parameter is first asked for through
    // LEERVSV and then its DATO is set.
    void param(const char* key, const char* value) {
        LEERVSV(key, 0, "prueba", "Alfanumerica", "");
        ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = '" + std::string(value) +
                              "' WHERE IDVARIABLE = '" + key + "'"));
    }
    // A return line of December for branch S1 (or `branch`).
    void line(const std::string& employee, const char* eps, const char* branch = "S1",
              const char* type = "01", const char* pensioner = "0") {
        EMP.open();
        EMP.clear();
        EMP.EMPLEADO = employee;
        // The employee is added just when the lookup by key fails, so a test can give one employee
        // several lines.
        if (!EMP.get(EMP.EMPLLAVE)) employee_named(employee);
        MUA.open();
        MUA.clear();
        MUA.EMPLEADO = employee;
        MUA.PER_APO = "202612";
        MUA.PER_SALUD = "202701";
        MUA.TIPO_REG = "02";
        MUA.SUCURSAL = branch;
        MUA.PENSIONADO = pensioner;
        MUA.TIPO_COTIZANTE = type;
        MUA.CNSCAT = december;
        MUA.COD_EPS_ACTUAL = eps;
        // The selection sorts by EMPLEADO and then CAMPO1, so this text also decides the place of
        // a line among those of the same employee.
        MUA.CAMPO1 = "ADDAMA";
        ASSERT_TRUE(MUA.add()) << rt::driver_message();
    }
    // In line() the parameter called employee hides the inherited method of that name; this second
    // name lets it be called there.
    void employee_named(const std::string& code) { employee(code); }
    // A request that runs to a written file when matching lines and details exist. Tests change a
    // copy of it, one or a few fields at a time.
    TOSK4::PilaRequest request() const {
        TOSK4::PilaRequest in;
        in.ANO = "2026";
        in.MES = "12";
        in.OPERADOR = "6";
        in.PRESENTACION = "Unico";
        in.SUCURSAL_ = "S1";
        in.ARP_ENC = "R1";
        in.NIT_ENC = "900000001";
        in.DV_ENC = "2";
        in.EMPRESA_ENC = "Empresa de Prueba";
        in.ARHC = file;
        in.TIP_EXP = "1";
        in.TIPAPORT = "1";
        in.ORDAPE = "0";
        in.TIPO_PLANILLA = "E";
        in.CNSCAT = std::to_string(december);
        return in;
    }
    // Goes through the request's byte form, as build_pila_request makes it, so each run also
    // exercises the packing and unpacking of the fields.
    void run(const TOSK4::PilaRequest& in) {
        set_web_host(true);
        next_detail = 0;
        TOSK4::WINEXPMUA_17("anything", TOSK4::build_pila_request(in));
    }
    void run() { run(request()); }
    // The file's lines without their CR LF, and whether every line ended so.
    std::vector<std::string> file_lines(bool* crlf = nullptr) const {
        const std::string bytes = testkit::read_file(file);
        std::vector<std::string> out;
        bool all = true;
        std::size_t at = 0;
        while (at < bytes.size()) {
            const std::size_t lf = bytes.find('\n', at);
            std::string l = bytes.substr(at, lf == std::string::npos ? std::string::npos : lf - at);
            if (l.empty() || l.back() != '\r') all = false;
            if (!l.empty() && l.back() == '\r') l.pop_back();
            out.push_back(l);
            // A last line without LF is still kept. When the bytes do end in LF, the loop
            // condition stops the walk and no empty line is added.
            if (lf == std::string::npos) break;
            at = lf + 1;
        }
        if (crlf) *crlf = all;
        return out;
    }
    // Every call adds two more rows to MUA but sets details back to two groups, so after repeated
    // calls the extra return lines give no detail.
    void two_employees() {
        line("A1", "EPS001");
        line("A2", "EPS002");
        details = {{{detail("111", 1000000), "111"}}, {{detail("222", 2000000), "222"}}};
    }
};

// The six lines are the header, two details, one total for each of the two EPS codes and one for
// the ARL. The run is then repeated to show that nothing in the file depends on the earlier run.
TEST_F(Pila, TheFileFrameAroundTheDetailLinesWithItsTotals) {
    param("Tosk4:GeneraReg3", "S");
    two_employees();
    run();
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    bool crlf = false;
    const auto l = file_lines(&crlf);
    EXPECT_TRUE(crlf);
    ASSERT_EQ(l.size(), 6u);
    const std::vector<std::size_t> lengths{l[0].size(), l[1].size(), l[2].size(),
                                           l[3].size(), l[4].size(), l[5].size()};
    EXPECT_EQ(lengths, (std::vector<std::size_t>{359, 693, 693, 230, 230, 155}));
    // substr counts from 0, so offset 338 is position 339: five digits with the number of
    // employees, followed by twelve with the sum, 1000000 + 2000000.
    EXPECT_EQ(l[0].substr(338, 5), "00002");
    EXPECT_EQ(l[0].substr(343, 12), "000003000000");
    // Record type 04, a five-digit sequence number and the six-character code make these 13
    // characters. The tax id follows in 16, then its check digit.
    EXPECT_EQ(l[3].substr(0, 13), "0400001EPS001");
    EXPECT_EQ(l[3].substr(13, 17), "800100200       8");
    EXPECT_EQ(l[4].substr(0, 13), "0400002EPS002");
    EXPECT_EQ(l[5].substr(0, 13), "0500001ARL001");
    EXPECT_EQ(l[5].substr(40, 15), std::string(15, ' '));  // no authorisation: blanks
    EXPECT_EQ(l[5].substr(55, 10), "0000000000");
    EXPECT_EQ(TOSK4::pila_outcome().employees, 2);
    EXPECT_FALSE(partial_left(dir_.path()));
    EXPECT_EQ(rt::failure_count(), 0);
    // A second run gives the same bytes.
    const std::string first = testkit::read_file(file);
    run();
    EXPECT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    EXPECT_EQ(testkit::read_file(file), first);
}

TEST_F(Pila, AnEpsCodeMissingFromEssIsTracedAndWrittenWithABlankTaxId) {
    param("Tosk4:GeneraReg3", "S");
    line("A1", "EPS999");
    details = {{{detail("111", 1000000), "111"}}};
    run();
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    // The filter text is compared as traced, with its double blanks.
    EXPECT_TRUE(
        trace_has(" No se encontro ESS , para este filtro  SELECT * FROM ESS  WHERE  "
                  "ESS.CODIGO = 'EPS999' MUA:COD_EPS_ACTUAL EPS999"));
    const auto l = file_lines();
    // Header, one detail, the EPS total and the ARL total: the missing entity does not stop any of
    // the records.
    ASSERT_EQ(l.size(), 4u);
    // The 17 blanks are the 16 of the tax id and the one of the check digit.
    EXPECT_EQ(l[2].substr(0, 30), "0400001EPS999" + std::string(17, ' '));
}

// With these two parameters the 693-character details handed in are written as 686, no EPS totals
// appear, and the closing ARL record is type 06 with 178 characters instead of type 05 with 155.
TEST_F(Pila, RecordLengthsFollowTheResolutionAndTheTotalsSwitch) {
    two_employees();
    param("Tosk4:Res2012", "N");
    param("Tosk4:GeneraReg3", "A");
    TOSK4::PilaRequest in = request();
    in.OPERADOR = "1";
    in.AUTORIZACION = "AUT-77";
    in.VALORAUTOR = 1500.4;
    run(in);
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    const auto l = file_lines();
    // Header, two details and one closing record. With an EPS total for each of the two codes
    // there would be six lines.
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1].size(), 686u);
    EXPECT_EQ(l[2].size(), 686u);
    EXPECT_EQ(l[3].size(), 178u);
    EXPECT_EQ(l[3].substr(0, 13), "0600001ARL001");
    EXPECT_EQ(rt::clip(l[3].substr(43, 15)), "AUT-77");
    // The amount is written in 13 digits without decimals: 1500.4 becomes 1500.
    EXPECT_EQ(l[3].substr(58, 13), "0000000001500");
}

// Documents 123 and 456 give a count of 2, though four detail lines are written. The line with the
// 350000 amount has a fund base of 0, so the sum is 1000000 + 500000 + 800000 = 2300000.
TEST_F(Pila, TheHeaderCountsEachDocumentOnceAndNoDependantsLine) {
    line("A1", "EPS001");
    line("A2", "EPS001");
    line("A3", "EPS001");
    details = {{{detail("123", 1000000), "123"}, {detail("123", 500000), "123"}},
               {{detail("123", 0, 350000), "123"}},
               {{detail("456", 800000), "456"}}};
    run();
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    const auto l = file_lines();
    ASSERT_EQ(l.size(), 5u);  // operator 6 without "Tosk4:GeneraReg3": no totals
    // Count and total are checked as one piece of 17 characters: "00002" and "000002300000".
    EXPECT_EQ(l[0].substr(338, 17), "00002000002300000");
    // A total of 150.6 is written in whole units.
    const std::string d = detail("9", 0);
    // Puts a nine-character decimal text over positions 229-237. The two empty groups belong to
    // the other return lines, which are still in MUA, and 150.6 rounds up to 151.
    details = {{{d.substr(0, 228) + "0000150.6" + d.substr(237), "9"}}, {}, {}};
    run();
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    EXPECT_EQ(file_lines()[0].substr(343, 12), "000000000151");
}

TEST_F(Pila, TheHeaderFieldsByPosition) {
    line("A1", "EPS001");
    details = {{{detail("1", 100), "1"}}};
    TOSK4::PilaRequest in = request();
    in.OPERADOR = "1";
    // The two leading blanks must be dropped, or the name would not start at position 8.
    in.EMPRESA_ENC = "  Comercializadora Demo S.A.S.";
    run(in);
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    const std::string h = file_lines()[0];
    ASSERT_EQ(h.size(), 359u);
    // Each entry is a position counted from 1, a length and the expected text. The fields follow
    // one another without gaps from 1 to 359, so the table covers the whole record.
    const std::vector<std::pair<std::pair<int, int>, std::string>> fields = {
        {{1, 2}, "01"},
        {{3, 5}, "00001"},
        {{8, 200}, rt::fit_fixed("Comercializadora Demo S.A.S.", 200)},
        {{208, 2}, "NI"},
        {{210, 16}, rt::fit_fixed("900000001", 16)},
        {{226, 1}, "2"},
        {{227, 1}, "E"},
        // Planilla E corrects no planilla: its number blank, not zeros.
        {{228, 10}, std::string(10, ' ')},
        {{238, 10}, std::string(10, ' ')},
        {{248, 1}, "U"},
        {{249, 50}, std::string(50, ' ')},
        {{299, 6}, "ARL001"},
        {{305, 7}, "2026-12"},
        {{312, 7}, "2027-01"},
        {{319, 10}, "0000000000"},
        {{329, 10}, "0000000000"},
        {{339, 5}, "00001"},
        {{344, 12}, "000000000100"},
        {{356, 2}, "01"},
        {{358, 2}, "00"},
    };
    // The failure message names the position, since one assertion serves all the fields.
    for (const auto& [at, text] : fields) {
        EXPECT_EQ(
            h.substr(static_cast<std::size_t>(at.first - 1), static_cast<std::size_t>(at.second)),
            text)
            << "position " << at.first;
    }
}

TEST_F(Pila, HeaderVariantsOfTheOperatorPresentationAndCorrection) {
    line("A1", "EPS001");
    // Refills details and runs, then returns the header alone. The request is taken by value, so a
    // variant does not leak into the next one.
    const auto header = [&](TOSK4::PilaRequest in) {
        details = {{{detail("1", 100), "1"}}};
        run(in);
        EXPECT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
        return file_lines()[0];
    };
    param("TOSK4:PlanillaAsis", "S");
    // With the parameter on, the five characters after the record type read 10001 instead of
    // 00001, and the last two of the header read 86.
    std::string h = header(request());
    EXPECT_EQ(h.substr(2, 5), "10001");
    EXPECT_EQ(h.substr(357, 2), "86");
    // Parameters live in the database for the whole test, so this one is turned off before the
    // next variants.
    param("TOSK4:PlanillaAsis", "N");
    // A branch SUC lacks under presentation "Sucursal": "S" with blank code and name.
    TOSK4::PilaRequest in = request();
    in.PRESENTACION = "Sucursal";
    in.SUCURSAL_ = "S1";
    h = header(in);
    EXPECT_EQ(h.substr(247, 51), "S" + std::string(50, ' '));
    // Operator 4 writes today's date as the payment date.
    in = request();
    in.OPERADOR = "4";
    h = header(in);
    const rt::Date d = rt::today();
    EXPECT_EQ(h.substr(328, 10),
              rt::format_number(static_cast<double>(rt::year_of(d)), "@N04") + "-" +
                  rt::format_number(static_cast<double>(rt::month_of(d)), "@N02") + "-" +
                  rt::format_number(static_cast<double>(rt::day_of(d)), "@N02"));
    EXPECT_EQ(h.substr(227, 10), std::string(10, ' '));
}

// Every failing case must leave three things as they were: the old file's bytes, the MUAR row and
// a folder without partial files. Only the complete run at the end may replace the file and delete
// the row.
TEST_F(Pila, AFailedRunLeavesThePreviousFileAndTheCorrectionRowsInPlace) {
    two_employees();
    std::ofstream(file) << "el archivo anterior\r\n";
    MUAR.open();
    // The row has the period, branch and calendar of the request, so the complete run finds it and
    // deletes it.
    MUAR.clear();
    MUAR.ANO_CAT = "2026";
    MUAR.MES_CAT = "12";
    MUAR.TIPO_REG = "02";
    MUAR.SUCURSAL = "S1";
    MUAR.EMPLEADO = "A1";
    MUAR.CNSCAT = december;
    ASSERT_TRUE(MUAR.add()) << rt::driver_message();
    const auto muar = [] { return testkit::query_value("SELECT COUNT(*) FROM MUAR"); };
    struct Case {
        const char* name;
        // Edits the case's own request; the cases that capture this change or read the fixture
        // instead.
        std::function<void(TOSK4::PilaRequest&)> change;
        const char* ended;
    };
    const Case cases[] = {
        {"no ARL code", [](TOSK4::PilaRequest& in) { in.ARP_ENC = "NADA"; },
         "la administradora de riesgos laborales «NADA» de la sucursal S1 no está entre las "
         "administradoras o no tiene código"},
        {"no detail line", [this](TOSK4::PilaRequest&) { details.clear(); },
         "ninguna línea de la planilla dio una línea de detalle de un empleado"},
        {"no such calendar", [](TOSK4::PilaRequest& in) { in.CNSCAT = "999"; },
         "no hay calendario de autoliquidación número 999: elija uno del periodo 2026/12"},
        {"another period", [](TOSK4::PilaRequest& in) { in.MES = "11"; },
         "el calendario de autoliquidación elegido es de 2026/12, no del periodo 2026/11"},
        {"file cannot be made",
         [this](TOSK4::PilaRequest& in) { in.ARHC = dir_.file("no-such-folder/pila.txt"); },
         "no se pudo crear el archivo plano: "},
    };
    for (const Case& c : cases) {
        // Needed in each pass because the case without detail lines empties details.
        two_employees();
        TOSK4::PilaRequest in = request();
        c.change(in);
        // The failure counter only serves as a difference here: it keeps growing over the cases,
        // so each one compares with its own starting value.
        const long before = rt::failure_count();
        run(in);
        EXPECT_FALSE(TOSK4::pila_outcome().written) << c.name;
        // Looks for a part of the message, because the case of the file that cannot be made gives
        // just the beginning of its text.
        EXPECT_NE(TOSK4::pila_outcome().ended.find(c.ended), std::string::npos)
            << c.name << ": " << TOSK4::pila_outcome().ended;
        EXPECT_GT(rt::failure_count(), before) << c.name;
        EXPECT_EQ(testkit::read_file(file), "el archivo anterior\r\n") << c.name;
        EXPECT_EQ(muar(), "1") << c.name;
        EXPECT_FALSE(partial_left(dir_.path())) << c.name;
    }
    // A complete run replaces both.
    two_employees();
    run();
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    EXPECT_EQ(muar(), "0");
    EXPECT_EQ(TOSK4::pila_outcome().corrections_deleted, 1);
    // By now two_employees has run seven times and MUA holds 14 lines, but details has two groups:
    // one header and two details make three lines.
    EXPECT_EQ(file_lines().size(), 3u);
}

// Compares the SQL text that the run writes to the trace, so every blank counts, including the
// missing one before ORDER BY.
TEST_F(Pila, TheSelectionOfEachPlanillaTypeAsSent) {
    line("A1", "EPS001");
    const auto statement = [&](const char* type, const char* kind) {
        TOSK4::PilaRequest in = request();
        in.TIPO_PLANILLA = type;
        in.TIP_EXP = kind;
        // The trace keeps growing, so the search starts where this run's lines begin; otherwise
        // the statement of an earlier type would be found.
        const std::size_t from = trace().size();
        run(in);
        const auto t = trace();
        for (std::size_t i = from; i < t.size(); ++i) {
            // rfind with position 0 tests whether the line starts with the text. If no such line
            // was traced, the empty string returned fails the comparison.
            if (t[i].rfind(" **FILTRADO  MUA  ", 0) == 0) return t[i];
        }
        return std::string();
    };
    const std::string head =
        " **FILTRADO  MUA   SELECT MUA.CNSMUA, EMP.APELLIDO " + GLO.DRIVERPEGAR.clip() +
        " EMP.NOMBRE AS APELLIDONOMBRE  FROM MUA,EMP  WHERE  MUA.EMPLEADO = EMP.EMPLEADO AND  "
        "MUA.PER_APO = '202612' AND  MUA.TIPO_REG = '02' AND  MUA.SUCURSAL = 'S1' AND  "
        "MUA.PENSIONADO = ";
    const std::string tail =
        " AND CNSCAT = '" + std::to_string(december) + "'ORDER BY MUA.EMPLEADO,MUA.CAMPO1";
    const std::string in =
        " AND  MUA.TIPO_COTIZANTE IN (SELECT TIPO_COTIZANTE FROM TCOT WHERE COD_TIPO IN (";
    const std::string not_in =
        " AND  MUA.TIPO_COTIZANTE IN (SELECT TIPO_COTIZANTE FROM TCOT  WHERE COD_TIPO NOT IN (";
    // Y, K and B each pick their own contributor codes. E takes what none of them takes, and J
    // leaves 3 and 03 out of the excluded codes. The export kind sets PENSIONADO: "1" gives '0'
    // and "2" gives '1'.
    EXPECT_EQ(statement("Y", "1"), head + "'0'" + in + "'3','03','59'))" + tail);
    EXPECT_EQ(statement("K", "1"), head + "'0'" + in + "'23'))" + tail);
    EXPECT_EQ(statement("B", "1"), head + "'0'" + in + "'55','56'))" + tail);
    EXPECT_EQ(statement("E", "1"), head + "'0'" + not_in + "'3','03','59','23','55','56'))" + tail);
    EXPECT_EQ(statement("J", "2"), head + "'1'" + not_in + "'59','23','55','56'))" + tail);
}

// The prepared details are not used here: another builder notes which MUA row is current each time
// it is called, and that gives the order of the walk.
TEST_F(Pila, ACorrectionPlanillaPutsEachCorrectedLineBeforeItsOwnAndCarriesTheCorrection) {
    const std::int32_t november = calendar("2026", "11");
    // B2 is added before A1, so the expected order shows sorting by employee and not by insertion.
    line("B2", "EPS001");
    line("A1", "EPS001");
    // Written by hand because line() puts its rows in December's calendar. This is the line being
    // corrected, in November's.
    MUA.open();
    MUA.clear();
    MUA.EMPLEADO = "A1";
    MUA.PER_APO = "202612";
    MUA.TIPO_REG = "02";
    MUA.SUCURSAL = "S1";
    MUA.PENSIONADO = "0";
    MUA.TIPO_COTIZANTE = "01";
    MUA.CNSCAT = november;
    // "ANTES" sorts after "ADDAMA", so its place before A1's own line comes from the correction
    // and not from the order by CAMPO1.
    MUA.CAMPO1 = "ANTES";
    ASSERT_TRUE(MUA.add());
    std::vector<std::string> order;
    // It captures locals by reference, which holds because all the runs happen inside this test;
    // TearDown then removes the builder.
    TOSK4::set_detail_builder([&] {
        order.push_back(MUA.EMPLEADO.clip() + ":" + MUA.CAMPO1.clip());
        return std::vector<TOSK4::PilaDetailLine>{{detail(MUA.EMPLEADO.clip(), 10), "x"}};
    });
    TOSK4::PilaRequest in = request();
    in.TIPO_PLANILLA = "N";
    in.PLANILLA = "123456789012";
    in.CNSCATI = std::to_string(november);
    in.FECHAPAGO = "20230115";
    run(in);
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    EXPECT_EQ(order, (std::vector<std::string>{"A1:ANTES", "A1:ADDAMA", "B2:ADDAMA"}));
    const std::string h = file_lines()[0];
    EXPECT_EQ(h.substr(226, 1), "N");
    // The planilla number is cut to 10 of its 12 characters, and the payment date 20230115 follows
    // as 2023-01-15.
    EXPECT_EQ(h.substr(227, 20), "12345678902023-01-15");
    // A corrected calendar that does not exist: a trace line and no run.
    in.CNSCATI = "999";
    run(in);
    EXPECT_TRUE(trace_has("Calendario de autoliquidacion Periodo no encontrado"));
    EXPECT_FALSE(TOSK4::pila_outcome().selected);
}

// Packs a request, unpacks it and compares the fields, then gives the procedure requests with
// blank or odd fields.
TEST_F(Pila, TheWebRequestAsATableOfCases) {
    TOSK4::PilaRequest in = request();
    in.VALORAUTOR = 1500.4;
    in.SUCURSAL_ = "S01";
    in.TIPO_PLANILLA = "";
    in.EMPRESA_ENC = "Peña";
    const std::string bytes = TOSK4::build_pila_request(in);
    ASSERT_EQ(bytes.size(), 575u);
    // The literal is split because the "a" after \xF1 is a hexadecimal digit and would be read as
    // part of the escape.
    EXPECT_EQ(bytes.substr(88, 4),
              "Pe\xF1"
              "a");  // ISO-8859-1 on the way
    TOSK4::PilaRequest back;
    back.take(bytes);
    EXPECT_EQ(back.VALORAUTOR, 1500.4);
    EXPECT_EQ(back.SUCURSAL_.clip(), "S01");
    EXPECT_EQ(back.EMPRESA_ENC.clip(), "Peña");
    EXPECT_EQ(back.TIPO_PLANILLA.clip(), "");
    // A short request is blank-padded: blank texts and calendar ids 0.
    TOSK4::PilaRequest shortened;
    // The first 300 bytes still hold the year, while the calendar id and the amount lie beyond
    // them.
    shortened.take(bytes.substr(0, 300));
    EXPECT_EQ(shortened.ANO.clip(), "2026");
    EXPECT_TRUE(shortened.CNSCAT.blank());
    EXPECT_EQ(shortened.VALORAUTOR, 0.0);
    // Blank planilla type becomes "E"; a non-digit surname order is none; a blank branch
    // runs nothing.
    line("A1", "EPS001");
    details = {{{detail("1", 100), "1"}}};
    std::string req = bytes;
    // The bytes are changed directly and passed to the procedure, since run() would build them
    // anew from the fields. Offset 490 is the surname order, and the 20 bytes from offset 27 are
    // the branch.
    req[490] = 'x';
    req.replace(27, 20, std::string(20, ' '));
    set_web_host(true);
    TOSK4::WINEXPMUA_17("", req);
    EXPECT_TRUE(trace_has("No se envio sucursal para procesar"));
    EXPECT_FALSE(std::filesystem::exists(file));
    in.SUCURSAL_ = "S1";
    // The planilla type is still blank in this request, so the E in the header comes from the run
    // and not from the packing.
    run(in);
    EXPECT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    EXPECT_EQ(file_lines()[0].substr(226, 1), "E");
}

// "ó" becomes the single byte F3. "Ł" has no place in ISO-8859-1, so it is written as "?" and
// named in the trace, and the record keeps its 693 bytes.
TEST_F(Pila, ADetailNameIsWrittenInIso88591) {
    line("A1", "EPS001");
    details = {{{detail("1", 100, 0, "Gómez Łukasz"), "1"}}};
    run();
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    const std::string bytes = testkit::read_file(file);
    const std::size_t at = bytes.find("G\xF3mez ?ukasz");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(file_lines()[1].size(), 693u);
    EXPECT_TRUE(trace_has("\"Ł\""));
}

TEST_F(Pila, ARangeValueWithACommaStaysOneCondition) {
    // The classification queue is global: it is emptied before the test fills it and again at the
    // end, so other tests do not filter by these entries.
    GLO.QCL.free();
    GLO.QCL.buffer = QclEntry{};
    GLO.QCL.buffer.CNS = 1;
    // The comma here separates two columns, which are joined by the database's concatenation
    // operator. The commas in DESDE and HASTA belong to the values and must not split them.
    GLO.QCL.buffer.CAMPO = "MUA.TIPO_NOM,MUA.CLASE_NOM";
    GLO.QCL.buffer.DESDE = "01,01";
    GLO.QCL.buffer.HASTA = "01,99";
    GLO.QCL.add();
    GLO.QCL.buffer = QclEntry{};
    GLO.QCL.buffer.CNS = 2;
    GLO.QCL.buffer.CAMPO = "MUA.EMPLEADO";
    GLO.QCL.buffer.DESDE = "A";
    GLO.QCL.buffer.HASTA = "B";
    GLO.QCL.add();
    std::string filter, order;
    TOSK4::pila_classification(filter, order);
    const std::string op = " " + data::concat_operator() + " ";
    EXPECT_EQ(filter,
              "MUA.TIPO_NOM" + op + "MUA.CLASE_NOM >=  '01,01' AND MUA.TIPO_NOM" + op +
                  "MUA.CLASE_NOM <= '01,99' AND MUA.EMPLEADO >=  'A' AND MUA.EMPLEADO <= 'B'");
    EXPECT_EQ(order, "MUA.TIPO_NOM,MUA.CLASE_NOM");  // the employee filters but is no order
    GLO.QCL.free();
}

}  // namespace

namespace {

using rt::Act;

// Runs the same export through its window: the scripted driver types and presses, and what the
// window keeps is read after Run returns. The web host is turned off because Pila's run() turns
// that global switch on.
struct PilaWindow : Pila {
    void SetUp() override {
        Pila::SetUp();
        // The branch browse checks a right of its own, apart from the one for the export window.
        ASSERT_TRUE(grant_right("PRUEBAS", "NOMINA", "Tosk4:SlcSUC", false, false, false, true));
        rt::set_ui(driver);
        set_web_host(false);
        SUC.open();
        SUC.clear();
        SUC.SUCURSAL = "S1";
        // The row is read before it is changed, so put() keeps the name and other fields that the
        // fixture gave it.
        ASSERT_TRUE(SUC.get(SUC.SUCLLAVE));
        // The leading zeros are there for the test in which the parameter removes them.
        SUC.NIT = "000900000001";
        SUC.DV = "2";
        SUC.ARP = "R1";
        ASSERT_TRUE(SUC.put()) << rt::driver_message();
        TOSK4::VAR.ANO_A = "2026";
        TOSK4::VAR.MES_M = "12";
    }
};

TEST_F(PilaWindow, TheBranchPickTakesTheBranchWithoutLeadingZerosAndItsSocialSecurityName) {
    line("A1", "EPS001");
    line("B1", "EPS001", "S2");
    // With this parameter on, 000900000001 arrives in the window as 900000001.
    param("Tosk4:Delzersonit", "S");
    // A row with this use, the branch as identifier and this variable replaces the branch's own
    // name, "Sucursal S1", in the window's company name.
    VGSD.open();
    VGSD.clear();
    VGSD.USO = "SucursalSegSocial";
    VGSD.IDENTIFICADOR = "S1";
    VGSD.IDVARIABLE = "SUC:DESCRIPCION";
    VGSD.DATO = "Nombre para la seguridad social";
    ASSERT_TRUE(VGSD.add()) << rt::driver_message();
    // Only the branches with lines in the period are listed; the first is chosen.
    driver->script("Tosk4:SlcSUC", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script("tosk4:WinexpMUA_17",
                   {Act::type("?GLO:ANO_A", "2026"), Act::type("?GLO:MES_M", "12"),
                    Act::press("?Button12"), Act::press("?Close")});
    TOSK4::Winexpmua17 w;
    w.Run();
    EXPECT_EQ(w.SUCURSAL_.clip(), "S1");
    EXPECT_EQ(w.NIT_ENC.clip(), "900000001");
    EXPECT_EQ(w.DV_ENC.clip(), "2");
    EXPECT_EQ(w.ARP_ENC.clip(), "R1");
    EXPECT_EQ(w.EMPRESA_ENC.clip(), "Nombre para la seguridad social");
    // The filter is built from the period held in the globals, 2026 and 12, which the script typed
    // before the pick.
    EXPECT_EQ(TOSK4::branch_filter(),
              " SUCURSAL IN(SELECT MUA.SUCURSAL FROM MUA  WHERE  MUA.PER_APO = '202612')");
}

TEST_F(PilaWindow, TheCorrectionFieldsShowForTypeNOnlyAndRightsAreChecked) {
    // Nothing but closing, so the values checked next are those the window opens with.
    driver->script("tosk4:WinexpMUA_17", {Act::press("?Close")});
    TOSK4::Winexpmua17 w;
    w.Run();
    EXPECT_TRUE(w.control("?LOC:PLANILLA")->hidden);
    EXPECT_EQ(w.TIPO_PLANILLA_I.clip(), "I");
    w.TIPO_PLANILLA = "N";
    // Called directly: changing the field from code does not by itself show or hide the controls.
    w.CORRECCION_CONTROLES();
    EXPECT_FALSE(w.control("?LOC:PLANILLA")->hidden);
    EXPECT_TRUE(w.control("?LOC:ANO_I")->required);
    // Without the right no window opens and nothing runs.
    ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", "tosk4:WinexpMUA_17"));
    // Openings are counted before and after, because this test has already opened the window once.
    const long opened = driver->count_of("abre tosk4:WinexpMUA_17");
    TOSK4::WINEXPMUA_17("", "");
    EXPECT_EQ(driver->count_of("abre tosk4:WinexpMUA_17"), opened);
    // The procedure leaves before choosing any lines, so the outcome stays as SetUp left it.
    EXPECT_FALSE(TOSK4::pila_outcome().selected);
}

}  // namespace

namespace {

TEST_F(PilaWindow, ThePeriodLookupCtrlF10AndTheFileDialog) {
    driver->script("BENO1:BRWCAT", {Act::select("?Browse:1", 1), Act::press("?Select")});
    // The answer for the file dialog is prepared first, since ?LookupFile asks for it during the
    // script.
    driver->answer("archivo", dir_.file("elegido.txt"));
    driver->script(
        "tosk4:WinexpMUA_17",
        {Act::type("?GLO:MES_M", "12"), Act::type("?GLO:ANO_A", "2026"),  // found directly
         Act::press("?CallLookup"),  // the browse: the first calendar
         Act::key_press(rt::kCtrlF10), Act::press("?LookupFile"), Act::press("?Close")});
    TOSK4::Winexpmua17 w;
    w.Run();
    EXPECT_EQ(TOSK4::VAR.MES_M.str(), "12");
    EXPECT_EQ(TOSK4::VAR.CNSCAT, december);
    // One opening, although the period was typed as well: typing a period that exists finds its
    // calendar without the browse.
    EXPECT_EQ(driver->count_of("abre BENO1:BRWCAT"), 1);
    // Ctrl+F10 brings up this control but leaves ?LOC:NRG hidden.
    EXPECT_FALSE(w.control("?LOC:PARCIAL")->hidden);
    EXPECT_TRUE(w.control("?LOC:NRG")->hidden);
    EXPECT_EQ(TOSK4::VAR.ARHC.str(), dir_.file("elegido.txt"));
    // A save dialog with the text files shown first.
    EXPECT_EQ(driver->count_of(
                  "dialogo archivo Guardar Medio Magnético guardar Texto (*.txt)|Todos (*.*)"),
              1);
}

}  // namespace

namespace {

// Two parameters are tried one after the other. The first is turned off again before the second,
// because otherwise the run would end at the third party and not reach the database name.
TEST_F(Pila, AMissingThirdPartyAndADestinationDatabaseThatIsNoName) {
    two_employees();
    // The header's name from the third party of the branch's tax id, which PRO lacks.
    param("Tosk4:ExpOtroNombre", "S");
    long before = rt::failure_count();
    // With the name to be taken from PRO, the run ends before selecting any lines.
    run();
    EXPECT_FALSE(TOSK4::pila_outcome().selected);
    EXPECT_TRUE(
        trace_has("Tercero No Encontrado 900000001 Revise Tabla PRO , con el NIT de la "
                  "sucursal"));
    EXPECT_GT(rt::failure_count(), before);
    param("Tosk4:ExpOtroNombre", "N");
    // A destination database that is no identifier never reaches the statement.
    param("Tosk4:BDDestino", "x; DROP TABLE MUA");
    before = rt::failure_count();
    two_employees();
    run();
    EXPECT_TRUE(trace_has("Tosk4:BDDestino no es una base de datos disponible"));
    EXPECT_GT(rt::failure_count(), before);
    // Two calls of two_employees add two lines each.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA"), "4");  // MUA still there
    // Goes through the whole trace of the test, where the statements sent are also written, so the
    // value must not show up in any of them.
    for (const auto& t : trace()) EXPECT_EQ(t.find("DROP TABLE"), std::string::npos) << t;
}

}  // namespace

namespace {

TEST_F(PilaWindow, EverySecuredControlIsOnTheWindowAndTheListsCarryTheirCodes) {
    driver->script("tosk4:WinexpMUA_17", {Act::press("?Close")});
    TOSK4::Winexpmua17 w;
    w.Run();
    // Some names differ in case from those used in the scripts, such as ?glo:ano_a and ?GLO:ANO_A,
    // and must be found all the same.
    for (const char* name :
         {"?BtnPagos",        "?glo:ano_a",     "?glo:mes_m",     "?CallLookup",
          "?Buscar",          "?Glo:Arhc",      "?LookupFile",    "?LOC:AUTORIZACION",
          "?LOC:PLANILLA",    "?LOC:ANO_I",     "?LOC:MES_I",     "?CallLookup:2",
          "?Button4",         "?Button10",      "?LOC:SUCURSAL_", "?Button12",
          "?LOC:ARP_ENC",     "?LOC:DEDUC_ARL", "?LOC:NIT_ENC",   "?LOC:DV_ENC",
          "?LOC:EMPRESA_ENC", "?loc:nitSENA",   "?loc:dvsena",    "?Loc:NITICBF",
          "?Loc:dvicbf",      "?Close",         "?BtnPagos:2",    "?BtnControles"}) {
        EXPECT_NE(w.control(name), nullptr) << name;
    }
    // Each list's codes are the values the run and the writers compare.
    struct Case {
        const char* control;
        std::size_t choices;
        const char* text;
        const char* code;
    } cases[] = {
        {"?GIN:TIPO_PLANILLA_CAT", 4, "N Correciones", "N"},
        {"?LOC:OPERADOR", 8, "4-MI PLANILLA", "4"},
        {"?GLO:TIP_EXP", 2, "Pensionados", "2"},
        {"?LOC:TIPAPORT", 4, "Sistema General de Participaciones", "7"},
        {"?LOC:TIPO_PLANILLA", 7, "J -Cumplimiento de Sentencia Judicial", "J"},
        {"?LOC:TIPO_PLANILLA_I", 4, "A Cotizantes con Novedades Ingreso", "A"},
        {"?LOC:PRESENTACION", 3, "Consolidado", "Consolidado"},
    };
    for (const Case& c : cases) {
        const rt::Control* list = w.control(c.control);
        // Stops the test here, since the next checks use the pointer.
        ASSERT_NE(list, nullptr) << c.control;
        EXPECT_EQ(list->choices.size(), c.choices) << c.control;
        EXPECT_NE(std::find(list->choices.begin(), list->choices.end(),
                            std::pair<std::string, std::string>{c.text, c.code}),
                  list->choices.end())
            << c.control;
    }
    // The values a window run opens with.
    EXPECT_EQ(w.OPERADOR.clip(), "1");
    EXPECT_EQ(w.PRESENTACION.clip(), "Unico");
    EXPECT_EQ(w.TIPAPORT.clip(), "1");
    EXPECT_EQ(TOSK4::VAR.TIP_EXP.str(), "1");
    EXPECT_EQ(w.ABRIR, 1);
    EXPECT_EQ(w.NITSENA.clip(), "899999034");
    EXPECT_EQ(w.DVICBF.clip(), "2");
}

// The list of the procedure's parameters: the debug and "visualizar" ones first, each part
// by key, and only the parameters whose process list names the procedure whole.
TEST_F(PilaWindow, TheParameterListTakesThe25CharacterProcessKey) {
    driver->script("tosk4:WinexpMUA_17", {Act::press("?Close")});
    TOSK4::Winexpmua17 w;
    w.Run();
    std::vector<std::string> keys;
    for (const auto& e : w.LQVSV.entries()) keys.push_back(e.IDVARIABLE.clip());
    ASSERT_EQ(keys.size(), 31u);
    EXPECT_EQ(
        (std::vector<std::string>(keys.begin(), keys.begin() + 3)),
        (std::vector<std::string>{"Belsa:DebugTime", "TOSK4:ExpMUADebug", "TOSK4:ExpMUADebugE"}));
    // The first three entries have priority 0, so the entry at index 3 opens the part with
    // priority 9.
    EXPECT_EQ(w.LQVSV.entries()[3].PRIORIDAD, 9);
    // Strictly rising keys also show that no parameter is listed twice in this part.
    for (std::size_t i = 4; i < keys.size(); ++i) {
        EXPECT_LT(rt::compare_text(keys[i - 1], keys[i]), 0) << keys[i];
    }
    // The pensioners' fund table is read under its key and the buffer's contributor type.
    EXPECT_EQ(
        std::count_if(keys.begin(), keys.end(),
                      [](const std::string& k) { return k.starts_with("Autol:TablaFndPen"); }),
        1);

    // From here the global queue is filled by hand, to test the matching and the order apart from
    // the real parameters.
    GLO.QVSV.free();
    struct Row {
        const char* key;
        const char* description;
        const char* process;
    } rows[] = {
        {"A:Uno", "Uno", "tosk4:WinexpMUA_17"},
        {"A:Dos", "Para Visualizar el avance", "Otro:Proc,TOSK4:WINEXPMUA_17       ,Mas:Proc"},
        {"A:Tres", "Tres", "tosk4:WinexpMUA_17bis"},        // another procedure
        {"A:Cuatro", "Cuatro", "tosk4:WinexpMUA_17,Otro"},  // not followed by its blanks
        {"A:debugX", "Cinco", "tosk4:WinexpMUA_17"},
    };
    std::int32_t id = 0;
    for (const Row& r : rows) {
        GLO.QVSV.buffer = QvsvEntry{};
        GLO.QVSV.buffer.CNSVSV = ++id;
        GLO.QVSV.buffer.IDVARIABLE = r.key;
        GLO.QVSV.buffer.DESCRIPCION = r.description;
        GLO.QVSV.buffer.PROCESO = r.process;
        GLO.QVSV.add();
    }
    rt::Queue<LqvsvEntry> list;
    TOSK4::fill_parameter_list(list, "tosk4:WinexpMUA_17");
    std::vector<std::pair<std::string, std::int32_t>> got;
    for (const auto& e : list.entries()) got.emplace_back(e.IDVARIABLE.clip(), e.PRIORIDAD);
    // The process name has 18 characters and needs 7 blanks to make the 25 of the key. A:Dos has
    // them and matches in spite of its capitals; A:Cuatro has a comma there and A:Tres more
    // letters, so both drop out. "Visualizar" in a description or "debug" in a key gives priority
    // 0. Capital D sorts before small d.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::int32_t>>{
                       {"A:Dos", 0}, {"A:debugX", 0}, {"A:Uno", 9}}));
    GLO.QVSV.free();
}

TEST_F(PilaWindow, TheCleanUpWindowRunsOnItsOwnThreadAndTheReviewOpensOnceAPeriodIsSet) {
    driver->script("tosk4:WinexpMUA_17",
                   {Act::press("?BtnControles"), Act::type("?GLO:MES_M", "12"),
                    Act::type("?GLO:ANO_A", "2026"), Act::press("?Buscar"), Act::press("?Close")});
    TOSK4::Winexpmua17 w;
    // Checked before Run: the review cannot be asked for until the window has a period.
    EXPECT_TRUE(w.control("?Buscar")->disabled);
    w.Run();
    ASSERT_GT(w.CONTROLES_THREAD, 1);
    EXPECT_EQ(rt::thread_stack_asked(w.CONTROLES_THREAD), 25000);
    // The thread started by the window is waited for, so it has ended before the window object and
    // the fixture go away.
    rt::wait_thread(w.CONTROLES_THREAD);
    // The window went on after starting it: the period was looked up and the review enabled.
    EXPECT_EQ(TOSK4::VAR.CNSCAT, december);
    EXPECT_FALSE(w.control("?Buscar")->disabled);
}

TEST_F(PilaWindow, TheBranchBrowseListsOnlyBranchesOfEmployeesTheUserMaySee) {
    line("A1", "EPS001");
    line("B1", "EPS001", "S2");
    // The branches a condition lets through, as the browse lists them.
    auto listed = [] {
        // Opens SUC just for this call, so the lambda can be used again for each case.
        rt::OpenedHere suc(SUC);
        std::vector<std::string> out;
        EXPECT_TRUE(SUC.send_sql("SELECT * FROM SUC WHERE " + TOSK4::branch_filter() +
                                 " ORDER BY SUCURSAL"))
            << rt::driver_message();
        while (SUC.next()) out.push_back(SUC.SUCURSAL.clip());
        return out;
    };
    // With no access entries, both branches that have lines are listed.
    EXPECT_EQ(listed(), (std::vector<std::string>{"S1", "S2"}));
    struct Case {
        const char* value;
        std::uint8_t excludes;
        std::vector<std::string> branches;
    } cases[] = {
        {"B1", 0, {"S2"}},
        {"A1", 0, {"S1"}},
        {"A1", 1, {"S2"}},
        {"Z9", 0, {}},
    };
    for (const Case& c : cases) {
        // Emptied in each pass, so a case is judged by its single entry.
        WEP.QWEPSGA.free();
        WEP.QWEPSGA.buffer = AccessEntry{};
        WEP.QWEPSGA.buffer.ESTRUCTURA = "Empleado";
        WEP.QWEPSGA.buffer.MODULO = "Nomina";
        WEP.QWEPSGA.buffer.DATO = c.value;
        WEP.QWEPSGA.buffer.EXCLUYE = c.excludes;
        WEP.QWEPSGA.add();
        EXPECT_EQ(listed(), c.branches) << c.value << " " << int(c.excludes);
    }
    // The window's pick through the browse: its first row is the one branch the user sees.
    WEP.QWEPSGA.free();
    WEP.QWEPSGA.buffer = AccessEntry{};
    WEP.QWEPSGA.buffer.ESTRUCTURA = "Empleado";
    WEP.QWEPSGA.buffer.MODULO = "Nomina";
    WEP.QWEPSGA.buffer.DATO = "B1";
    WEP.QWEPSGA.add();
    driver->script("Tosk4:SlcSUC", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script("tosk4:WinexpMUA_17",
                   {Act::type("?GLO:ANO_A", "2026"), Act::type("?GLO:MES_M", "12"),
                    Act::press("?Button12"), Act::press("?Close")});
    TOSK4::Winexpmua17 w;
    w.Run();
    // The script picks row 1, as it would for S1; S2 is chosen because the access entry took S1
    // off the list.
    EXPECT_EQ(w.SUCURSAL_.clip(), "S2");
    WEP.QWEPSGA.free();
}

}  // namespace

namespace {

// A run from the window: the file written is opened at the end when the box is on, and the
// trace file that the run wrote to is opened beside it.
TEST_F(PilaWindow, AWindowRunOpensTheFileAndItsTraceWhenAsked) {
    for (const char* open : {"1", "0"}) {
        // The records of opened files pile up, so without this the second pass would still see the
        // file opened by the first.
        rt::reset_desktop_records();
        // With the old file gone, the second pass cannot be satisfied by what the first one wrote.
        std::filesystem::remove(file);
        two_employees();
        // The window starts the export itself and not through run(), so the index has to be set
        // back here.
        next_detail = 0;
        driver->script("tosk4:WinexpMUA_17",
                       {Act::type("?GLO:MES_M", "12"), Act::type("?GLO:ANO_A", "2026"),
                        Act::type("?GLO:ARHC", file), Act::type("?LOC:SUCURSAL_", "S1"),
                        Act::type("?LOC:ARP_ENC", "R1"), Act::type("?LOC:NIT_ENC", "900000001"),
                        Act::type("?LOC:DV_ENC", "2"), Act::type("?LOC:ABRIR", open),
                        Act::press("?Button10"), Act::press("?Close")});
        TOSK4::Winexpmua17 w;
        w.Run();
        ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
        const auto opened = rt::opened_files();
        const bool file_opened = std::find(opened.begin(), opened.end(), file) != opened.end();
        // The switch decides about the exported file alone; the trace file is expected among the
        // opened ones in both passes.
        EXPECT_EQ(file_opened, std::string(open) == "1") << open;
        EXPECT_NE(std::find(opened.begin(), opened.end(), rt::trace_path()), opened.end());
        // The trace path is the name left in the global afterwards, also when the exported file
        // was opened.
        EXPECT_EQ(TOSK4::VAR.SHELLEXFILENAME.str(), rt::trace_path());
    }
}

}  // namespace

namespace {

// The module's database owner is taken at opening: one the database does not hold is
// traced without its text, and the employees stay in the company's own table.
TEST_F(Pila, AnOwnerTheDatabaseLacksLeavesTheEmployeesWhereTheyAre) {
    rt::IniFile ini;
    // A relative name: SetUp made the test's own folder the current one, so this file is the
    // test's own.
    ini.init("WEP.INI");
    // The section name ends in the user's company, 01 in this fixture, so the entry goes under
    // EXPMUA01.
    ASSERT_TRUE(ini.update("EXPMUA" + GLO.CIAUSR.clip(), "OWNER", "base_ausente"));
    two_employees();
    run();
    EXPECT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    EXPECT_TRUE(trace_has("OWNER no disponible en la base de datos"));
    // The trace tells the reason but must not repeat the configured value.
    EXPECT_FALSE(trace_has("base_ausente"));
}

}  // namespace
