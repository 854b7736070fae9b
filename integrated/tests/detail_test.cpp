// The PILA file's detail records, written by the export itself from return lines, and
// checked by character positions; the dependants' lines, the correction rows, the name
// split, the administrator codes and the pensioners' file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/tables/ccf.h"
#include "data/tables/ciu.h"
#include "data/tables/ctr.h"
#include "data/tables/dct.h"
#include "data/tables/dee.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/mua.h"
#include "data/tables/muar.h"
#include "data/tables/pais.h"
#include "data/tables/tcot.h"
#include "data/tables/tnm.h"
#include "data/tables/vgsd.h"
#include "data/tables/vsy.h"
#include "fixture.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/review.h"
#include "integrated/flatfile/winexpmua.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

// Shared setup for the tests that export a real file and read it back. SetUp fills the catalogue
// tables, person() and line() add the rows to export, run() exports them, and details() or one()
// return the written lines for expect_at() to compare. Tests often change the stored MUA row by
// SQL and export again, so the catalogue rows here are the fixed ground that expected values are
// worked out from.
struct PilaDetail : tosk4_test::Company {
    std::string file;

    void SetUp() override {
        Company::SetUp();
        file = dir_.file("pila.txt");
        ASSERT_TRUE(
            grant_right("PRUEBAS", "NOMINA", "tosk4:WinexpMUA_17", true, true, true, false));
        // The detail builder and the outcome are program-wide state that outlives a test, so both
        // are put back before anything runs; otherwise a builder or a result left by an earlier
        // test would show up in this one.
        TOSK4::set_detail_builder(nullptr);
        TOSK4::pila_outcome().reset();
        TCOT.open();
        // The key of a contributor type and its code are separate columns: P3 and Y3 share the
        // code 3, but P3 is a pensioner's type and Y3 is not. A test picks the key to reach a rule
        // that depends on the code. The element type of the list is deduced from the first entry,
        // the only one that names std::tuple, and the braced ones convert to it.
        for (const auto& [type, code, pensioner] : {std::tuple{"01", "1", "0"},
                                                    {"12", "12", "0"},
                                                    {"57", "57", "0"},
                                                    {"P3", "3", "1"},
                                                    {"P2", "2", "1"},
                                                    {"P02", "02", "1"},
                                                    {"P8", "8", "1"},
                                                    {"Y3", "3", "0"},
                                                    {"K23", "23", "0"}}) {
            TCOT.clear();
            TCOT.TIPO_COTIZANTE = type;
            TCOT.COD_TIPO = code;
            TCOT.PENSIONADO = pensioner;
            ASSERT_TRUE(TCOT.add()) << rt::driver_message();
        }
        ESS.open();
        ESS.clear();
        // R1 is the key the request names in ARP_ENC, while ARL001 is the code the return lines
        // carry in COD_ARP. The detail shows the code, not the key.
        ESS.EMP_SS = "R1";
        ESS.CODIGO = "ARL001";
        ESS.IDEN_ADM = "800100400";
        ASSERT_TRUE(ESS.add()) << rt::driver_message();
        DCT.open();
        DCT.clear();
        // These two rows turn the stored document class into the two letters of the file: C is
        // written CC for the employees, T is written TI for the dependant.
        DCT.CLASE_DOCTO = "C";
        DCT.COD_PILA = "CC";
        ASSERT_TRUE(DCT.add());
        DCT.clear();
        DCT.CLASE_DOCTO = "T";
        DCT.COD_PILA = "TI";
        ASSERT_TRUE(DCT.add());
        // A city leads to its country in three steps: CIU gives the department, DEP the country,
        // and PAIS tells whether that country is the local one. CO comes in with both 11001 and
        // 05001, so the second call meets a country row that is already there, and the results of
        // add() are not asserted.
        const auto place = [](const char* city, const char* dep, const char* country,
                              std::uint8_t local) {
            CIU.open();
            CIU.clear();
            CIU.CIUDAD = city;
            CIU.DPTO = dep;
            CIU.add();
            DEP.open();
            DEP.clear();
            DEP.DPTO = dep;
            DEP.PAIS = country;
            DEP.add();
            PAIS.open();
            PAIS.clear();
            PAIS.PAIS = country;
            PAIS.IDLOCAL = local;
            PAIS.add();
        };
        place("11001", "11", "CO", 1);
        place("05001", "05", "CO", 1);
        place("V1001", "V1", "VE", 0);
        CCF.open();
        CCF.clear();
        // The file shows the third party's code, so a line with fund F1 is written as CCF001. F2
        // below has none, which makes COD_SSS return an empty code and makes the export fail.
        CCF.CDG_CCF = "F1";
        CCF.IDTERCERO = "CCF001";
        ASSERT_TRUE(CCF.add());
        CCF.clear();
        CCF.CDG_CCF = "F2";  // a fund without its third party
        ASSERT_TRUE(CCF.add());
        TNM.open();
        TNM.clear();
        TNM.TIPO_NOM = "01";
        // Eight hours a day is what the hours are made from when a line is exported for operator
        // 1: 30 days by 8 gives the 240 expected at characters 674-676.
        TNM.HRS_DIA = 8;
        ASSERT_TRUE(TNM.add());
        CTR.open();
        CTR.clear();
        // CTR holds its rate as a percentage, while MUA.PORC_ARP holds a fraction: 6.96 here and
        // 0.0696 there both give class 5. The 3.0 of K0 gives a blank class.
        CTR.CODIGO_CT = "K5";
        CTR.APORTE = 6.96;
        ASSERT_TRUE(CTR.add());
        CTR.clear();
        CTR.CODIGO_CT = "K0";
        CTR.APORTE = 3.0;
        ASSERT_TRUE(CTR.add());
    }
    // Sets a program parameter. An UPDATE changes a row only if it exists and succeeds even when
    // it matches none, so the key is first read through LEERVSV with an empty default before its
    // value is set.
    void param(const char* key, const char* value) {
        LEERVSV(key, 0, "prueba", "Alfanumerica", "");
        ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = '" + std::string(value) +
                              "' WHERE IDVARIABLE = '" + key + "'"));
    }
    // An employee born and living in Bogotá with a citizenship card.
    void person(const std::string& code, const std::string& document = "",
                const std::function<void()>& change = {}) {
        EMP.open();
        EMP.clear();
        EMP.EMPLEADO = code;
        // Without a document given, the number holds a letter on purpose or not at all: code A1
        // gives "10A1", which the file shows as "101" because the number is written by its digits.
        EMP.DOCTO_IDENT = document.empty() ? "10" + code : document;
        EMP.CLASE_DOCTO = "C";
        EMP.CIUDAD_N = "11001";
        EMP.CIUDAD = "11001";
        EMP.APELLIDO = "Gómez";
        EMP.NOMBRE = "Ana";
        // The hook runs after the defaults and before add(), so a test can override whichever
        // field it needs and the row is stored once, already changed. An ASSERT that fails in here
        // leaves only this helper; the test itself goes on.
        if (change) change();
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
    }
    // A full line of December: 30 days, a base of 1,000,000 and its contributions.
    void line(const std::string& employee, const std::function<void()>& change = {}) {
        MUA.open();
        MUA.clear();
        MUA.EMPLEADO = employee;
        MUA.PER_APO = "202612";
        MUA.PER_SALUD = "202701";
        MUA.ANO_CAT = "2026";
        MUA.MES_CAT = "12";
        MUA.TIPO_REG = "02";
        MUA.SUCURSAL = "S1";
        MUA.PENSIONADO = "0";
        // TIPO_COTIZANTE is the key into TCOT. The default pair, code 1 and subtype 0, comes out
        // as "0100" at characters 26-29.
        MUA.TIPO_COTIZANTE = "01";
        MUA.COD_TIPO = "1";
        MUA.COD_SUBTIPO = "0";
        MUA.CNSCAT = december;
        // CAMPO1 is the tag of the line. Lines of the same employee are written in the order of
        // their tags, and the tag UPC marks a line of additional capitation for a dependant.
        MUA.CAMPO1 = "ADDAMA";
        // A company other than the user's, so that a correction row showing 01 proves that the
        // value does not come from the line.
        MUA.CDGCIA = "99";
        MUA.CIUDAD_TRABAJA = "11001";
        MUA.TIPO_NOM = "01";
        MUA.COD_AFP_ACTUAL = "AFP001";
        MUA.COD_EPS_ACTUAL = "EPS001";
        MUA.COD_CCF = "F1";
        MUA.COD_ARP = "ARL001";
        MUA.DIAS_PENS = MUA.DIAS_SALUD = MUA.DIAS_ARP = MUA.DIAS_CCF = 30;
        // The 75 hundredths tell cutting from rounding: the file must show 001000000, where
        // rounding would give 001000001.
        MUA.SALARIO = 1000000.75;
        MUA.IBC_PENSION = MUA.IBC_SALUD = MUA.IBC_ARP = MUA.IBC_CCF = 1000000;
        MUA.PORC_PENSION = 0.16;
        MUA.COTIZ_PENSION = MUA.TOT_COT_PENSION = 160000;
        MUA.PORC_SALUD = 0.04;
        MUA.COTIZ_SALUD = 40000;
        MUA.PORC_ARP = 0.00522;
        MUA.CEN_TRAB_ARP = "1";
        MUA.COTIZ_ARP = 5300;
        MUA.PORC_CCF = 0.04;
        MUA.APOR_CCF = 40000;
        MUA.ORIGEN = "E";
        MUA.HORASLAB = 240;
        MUA.ACT_ECON = "1469001";
        if (change) change();
        ASSERT_TRUE(MUA.add()) << rt::driver_message();
    }
    // A valid request for the employees' file of December 2026. The year, the month and CNSCAT
    // name the same period, so a test that moves to another month changes all three. SUCURSAL_
    // must match the branch of the lines for them to be taken.
    TOSK4::PilaRequest request() const {
        TOSK4::PilaRequest in;
        in.ANO = "2026";
        in.MES = "12";
        in.OPERADOR = "1";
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
    // Exports once. The change is made on a fresh default request, so nothing a test sets for one
    // run stays for the next. The request goes through its text form, and the outcome is cleared
    // just before, so what pila_outcome() shows afterwards belongs to this run.
    void run(const std::function<void(TOSK4::PilaRequest&)>& change = {}) {
        TOSK4::PilaRequest in = request();
        if (change) change(in);
        set_web_host(true);
        TOSK4::pila_outcome().reset();
        TOSK4::WINEXPMUA_17("", TOSK4::build_pila_request(in));
    }
    // The file's lines (UTF-8, without their line ends).
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        // The file is in Latin-1, one byte a character. After the conversion an accented letter
        // takes two bytes, so positions must be taken with rt::sub and rt::char_count, which count
        // characters, and not with the string's own indexes.
        const std::string text = rt::latin1_to_utf8(testkit::read_file(file));
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find("\r\n", at);
            // A last line without its line end is still returned whole. When the text does end
            // with one, the position lands on the text's size and the loop stops, so there is no
            // empty last entry.
            if (end == std::string::npos) end = text.size();
            out.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }
    // The detail lines only.
    std::vector<std::string> details() const {
        std::vector<std::string> out;
        for (const std::string& l : lines()) {
            // The first two characters are the record type. Both the employees' and the
            // pensioners' files use 02 for a detail, so this serves the two.
            if (rt::sub(l, 1, 2) == "02") out.push_back(l);
        }
        return out;
    }
    static std::string at(const std::string& l, long pos, long len) { return rt::sub(l, pos, len); }
    long muar_rows() { return rt::to_long(testkit::query_value("SELECT COUNT(*) FROM MUAR")); }
    // The only detail of a run over one line.
    std::string one(const std::function<void(TOSK4::PilaRequest&)>& change = {}) {
        run(change);
        EXPECT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
        const auto d = details();
        EXPECT_EQ(d.size(), 1u);
        return d.empty() ? std::string(693, ' ') : d[0];
    }
};

// One expected field: the first character counted from 1, as in the operator's layout, the number
// of characters, and the exact text including its padding.
struct Pos {
    long pos, len;
    std::string want;
};
// Compares every listed field even after one fails, so a single run shows all the characters that
// moved. The message gives the inclusive range: position 37 with length 20 reads 37-56.
void expect_at(const std::string& line, const std::vector<Pos>& cases) {
    for (const Pos& c : cases) {
        EXPECT_EQ(rt::sub(line, c.pos, c.len), c.want)
            << "characters " << c.pos << "-" << c.pos + c.len - 1;
    }
}

// The number is given once the employee has been found, so a line without one leaves no gap in the
// sequence. The stored document 0012345 is written as 12345, left-aligned in 16 characters, unless
// the parameter asks for it as stored.
TEST_F(PilaDetail, TheSequenceSkipsAMissingEmployeeAndTheDocumentIsWrittenByItsDigits) {
    // A line whose employee is gone: the notice, no record and no number.
    {
        TOSK4::Winexpmua17 w;
        EMP.open();
        // The line is set in the record buffer and not added, because VERREGISTROTIPO2 is called
        // directly and works on the current MUA record. Nothing is stored in EMP, so the search
        // for X0 must fail.
        MUA.clear();
        MUA.EMPLEADO = "X0";
        w.VERREGISTROTIPO2();
        EXPECT_TRUE(trace_has(" EMPLEADO NO ENCONTRADO REVISE - X0"));
        EXPECT_EQ(w.QPLANONW.records(), 0);
        EXPECT_EQ(w.DETAIL_SEQ, 0);
    }
    person("A1", "0012345");
    line("A1");
    person("A2");
    line("A2");
    run();
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    const auto d = details();
    ASSERT_EQ(d.size(), 2u);
    // Type 02 and the five-digit number 00001 make the first seven characters; the document type
    // follows at 8-9 and its number at 10-25.
    expect_at(d[0], {{1, 7, "0200001"}, {8, 2, "CC"}, {10, 16, "12345           "}});
    expect_at(d[1], {{3, 5, "00002"}});
    EXPECT_EQ(muar_rows(), 2);
    // Written as stored with "Tosk4:ExpDoctoCeros".
    param("Tosk4:ExpDoctoCeros", "S");
    run();
    expect_at(details()[0], {{10, 16, "0012345         "}});
}

TEST_F(PilaDetail, TheFieldsOfAFullLineByPosition) {
    person("A1");
    line("A1");
    const std::string d = one();
    // The last field, the activity code, starts at 687 and has 7 characters, so a full record ends
    // at 693.
    EXPECT_EQ(rt::char_count(d), 693u);
    // The review reads what the export wrote without a fault.
    const TOSK4::PilaReview review = TOSK4::review_pila_file(file);
    // The text streamed after an EXPECT is evaluated only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(review.problems.empty()) << review.problems.front();
    // Several entries cover neighbouring fields in one text. 184-191 are the days of pension,
    // health, risks and fund, two digits each; 202-237 are their four bases of nine digits.
    // 238-253 are a rate of seven characters and an amount of nine. 381-407 are the risk rate in
    // nine characters, the work centre in nine and the contribution in nine. 506-514 are the
    // exoneration mark S, the code ARL001, the class 1 and a blank special pension.
    expect_at(d, {{26, 4, "0100"},
                  {30, 2, "  "},
                  {32, 5, "11001"},
                  {37, 20, rt::fit_fixed("Gómez", 20)},
                  {87, 20, rt::fit_fixed("Ana", 20)},
                  {152, 2, "00"},
                  {154, 30, "AFP001      EPS001      CCF001"},
                  {184, 8, "30303030"},
                  {192, 10, "001000000 "},  // the salary's fraction dropped
                  {202, 36, "001000000001000000001000000001000000"},
                  {238, 16, "0.16000000160000"},
                  {308, 16, "0.04000000040000"},
                  {381, 27, "0.0052200000000001000005300"},
                  {408, 16, "0.04000000040000"},
                  {424, 16, "0.00000000000000"},  // exonerated
                  {456, 7, "0.00000"},
                  {506, 9, "SARL0011 "},
                  {665, 12, "000000000240"},  // operator 1: no other base when exonerated
                  {687, 7, "1469001"}});
    // The correction row is the line as written.
    MUAR.open();
    // The row is read back from the database, not from memory, so these checks cover what was
    // really stored.
    ASSERT_TRUE(MUAR.send_sql("SELECT * FROM MUAR"));
    ASSERT_TRUE(MUAR.next());
    EXPECT_EQ(MUAR.TIPO_REG.str(), "02");
    EXPECT_EQ(MUAR.SECUENCIA_DET.str(), "00001");
    EXPECT_EQ(MUAR.CDGCIA.str(), "01");  // the user's company, not the line's
    EXPECT_DOUBLE_EQ(MUAR.IBC_CCF, 1000000);
    EXPECT_DOUBLE_EQ(MUAR.PORCENT_ARP, 0.00522);
    // MUAR keeps the pension rate as the text of the file, five decimals included, while the risk
    // rate above is kept as a number.
    EXPECT_EQ(MUAR.PORCENT_PENSION.str(), "0.16000");
    EXPECT_EQ(MUAR.HORAS_LAB.str(), "240");
    EXPECT_GT(MUAR.CNSMUAR, 0);
    // The builder's debug lines only under the switch; the fund look-up's line always.
    EXPECT_FALSE(trace_has(" --**INICIA TIPO2NW EMPLEADO  A1"));
    EXPECT_TRUE(trace_has(" VER_CCF IN:TIPO C LOC:RET CCF001"));
    // The check that the builder's lines are missing has to come before this switch, since the
    // next run adds them to the trace.
    param("TOSK4:ExpMUADebug", "1");
    // The switch may only add trace lines: the record must come out the same, character for
    // character.
    EXPECT_EQ(one(), d);
    EXPECT_TRUE(trace_has(" --**INICIA TIPO2NW EMPLEADO  A1"));
    EXPECT_TRUE(trace_has("  BUSCARAPE EMPLEADO A1 EMPAPELLIDO Gómez EMPNOMBRE Ana"));
    EXPECT_TRUE(trace_has(" FIN 2 T2NW:CLASE_RIES_LAB 1"));
}

// With aportante 7 the health contribution is worked out from the base and rounded to hundreds, a
// half going down: 1231250 by 4% is 49250 and gives 49200, while 1233760 gives 49350.4 and so
// 49400. With aportante 1 the stored 40000 is written. The incapacity shows for operator 3 with
// aportante 1, and not for operator 3 with aportante 7.
TEST_F(PilaDetail,
       AportanteSevenPaysFourPerCentRoundedDownAtTheHalfAndOnlyOperatorThreeCarriesIncapacities) {
    struct Case {
        double base;
        const char* op;
        const char* type;
        std::string health;  // 315-323
        std::string incap;   // 333-347
    };
    const Case cases[] = {
        {1231250, "1", "7", "000049200", std::string(15, ' ')},
        {1233760, "1", "7", "000049400", std::string(15, ' ')},
        {1231250, "3", "7", "000049200", std::string(15, ' ')},
        {1231250, "3", "1", "000040000", rt::fit_fixed("AUT-9", 15)},
        {1231250, "6", "1", "000040000", std::string(15, ' ')},
    };
    person("A1");
    line("A1", [] {
        // The two leading blanks must go: the file is expected to show AUT-9 from character 333
        // on.
        MUA.NRO_AUT_INCAP = "  AUT-9";
        MUA.VLR_INCAP = 12000;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("operador ") + c.op + " aportante " + c.type);
        // Only one return line is stored, so the UPDATE needs no condition. The other amounts stay
        // as they were, which lets a kept 40000 be told from a worked-out value.
        ASSERT_TRUE(db().exec("UPDATE MUA SET IBC_SALUD = " + rt::num_text(c.base)));
        const std::string d = one([&](TOSK4::PilaRequest& in) {
            in.OPERADOR = c.op;
            in.TIPAPORT = c.type;
        });
        expect_at(d, {{315, 9, c.health}, {333, 15, c.incap}});
        // Both rates are written as 4%, the pension one too, although the line stores 0.16 for it.
        if (std::string(c.type) == "7") expect_at(d, {{308, 7, "0.04000"}, {238, 7, "0.04000"}});
        // The authorisation and the value go together: where the number is blank the 12000 of the
        // line must be written as zeros.
        expect_at(d, {{348, 9, c.incap == std::string(15, ' ') ? "000000000" : "000012000"}});
    }
}

TEST_F(PilaDetail, TheRiskClassFromTheRateTheCentreTextOrTheCentreAndTheSpecialPension) {
    struct Case {
        double rate;
        const char* centre;
        const char* arl;
        double pension;
        const char* op;
        std::string cls, special;
    };
    const Case cases[] = {
        {0.00522, "1", "", 0.16, "1", "1", " "}, {0, "2.436", "", 0.16, "1", "3", " "},
        {0, "", "K5", 0.16, "1", "5", " "},      {0, "", "K0", 0.16, "1", " ", " "},
        {0.0696, "", "", 0.26, "1", "5", "1"},   {0.00522, "1", "", 0.26, "4", "1", " "},
    };
    person("A1");
    line("A1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " " + c.centre + " " + c.arl);
        // All four columns are written for each case, so nothing is left over from the case
        // before.
        ASSERT_TRUE(db().exec("UPDATE MUA SET PORC_ARP = " + rt::num_text(c.rate) +
                              ", CEN_TRAB_ARP = '" + c.centre + "', COD_ARL = '" + c.arl +
                              "', PORC_PENSION = " + rt::num_text(c.pension)));
        const std::string d = one([&](TOSK4::PilaRequest& in) { in.OPERADOR = c.op; });
        expect_at(d, {{513, 1, c.cls}, {514, 1, c.special}});
        // The risk rate has nine characters, two more than the other rates, so that 0.00522 fits
        // with seven decimals.
        if (c.rate == 0.00522) expect_at(d, {{381, 9, "0.0052200"}});
    }
}

// The counts in a case differ so that the result shows its source: SF gives the 12 days of health
// and RP the 25 of risks. Under MC a line without the entry mark gives 30 where the fund's own
// days are 20, and one with the mark gives the 20 of risks. With no fund code the days are 00 even
// though all three counts are 30.
TEST_F(PilaDetail, TheFundDaysByTheParameterTheEntryAndTheFund) {
    struct Case {
        const char* rule;
        int fund, risk, health;
        const char* ing;
        const char* code;
        std::string want;
    };
    const Case cases[] = {
        {"MC", 20, 30, 30, "", "F1", "30"}, {"MC", 30, 20, 30, "X", "F1", "20"},
        {"SF", 30, 30, 12, "", "F1", "12"}, {"RP", 30, 25, 30, "", "F1", "25"},
        {"RP", 30, 30, 30, "", "", "00"},
    };
    person("A1");
    line("A1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.fund) + "/" +
                     std::to_string(c.risk) + " " + c.code);
        param("Tosk:PRFSerAMA", c.rule);
        // A line without a fund also gets a fund base of 0; the test on the first character is how
        // an empty code is recognised.
        ASSERT_TRUE(db().exec("UPDATE MUA SET DIAS_CCF = " + std::to_string(c.fund) +
                              ", DIAS_ARP = " + std::to_string(c.risk) + ", DIAS_SALUD = " +
                              std::to_string(c.health) + ", ING = '" + c.ing + "', COD_CCF = '" +
                              c.code + "', IBC_CCF = " + (c.code[0] ? "1000000" : "0")));
        expect_at(one(), {{190, 2, c.want}});
    }
}

// The same stored line is exported twice. Planilla Y blanks the fund's code and days but keeps the
// base of 900000, writes N at 506 and adds no correction row. Under planilla E, with the type
// changed to 12, the base is zero too, the mark is S and the correction row comes back.
TEST_F(PilaDetail, PlanillaYDropsTheFundAndItsCorrectionRowWhileETheTypeTwelveFundBase) {
    person("A1");
    // Planilla Y takes the lines of the types coded 3 on the return.
    line("A1", [] {
        MUA.TIPO_COTIZANTE = "Y3";
        MUA.COD_TIPO = "12";
        MUA.IBC_CCF = 900000;
        // A rate and an amount are stored so that the zeros expected at 424-439 are shown to come
        // from the rule and not from empty columns.
        MUA.PORC_SENA = 0.02;
        MUA.APOR_SENA = 18000;
    });
    // The line's own number is taken before the exports, to check later that the correction row
    // points back to it through CMSMUA.
    const std::string cnsmua = testkit::query_value("SELECT CNSMUA FROM MUA");
    const std::string y = one([](TOSK4::PilaRequest& in) { in.TIPO_PLANILLA = "Y"; });
    expect_at(y, {{178, 6, "      "},
                  {190, 2, "00"},
                  {229, 9, "000900000"},
                  {506, 1, "N"},
                  {408, 16, "0.00000000000000"},
                  {424, 16, "0.00000000000000"}});
    EXPECT_EQ(muar_rows(), 0);
    // The planilla takes lines by their contributor type, so the line has to move from Y3 to 12
    // before planilla E picks it up.
    ASSERT_TRUE(db().exec("UPDATE MUA SET TIPO_COTIZANTE = '12'"));
    const std::string e = one();
    expect_at(e, {{178, 6, "      "}, {229, 9, "000000000"}, {506, 1, "S"}});
    ASSERT_EQ(muar_rows(), 1);
    EXPECT_EQ(testkit::query_joined("SELECT TIPO_REG, CMSMUA, CDGCIA FROM MUAR", "{}/{}/{}"),
              "02/" + cnsmua + "/01");
}

// For the same kind of line October 2022 gives zeros and November 2022 the stored activity, so the
// rule starts between them. Type 57 gives zeros even in 2026. With the resolution switched off the
// field is not written at all, and the record ends 7 characters earlier, at 686.
TEST_F(PilaDetail, TheActivityCodeByThePeriodTheTypeAndTheResolution) {
    for (const char* month : {"10", "11"}) {
        // calendar() gives the number of the month, which the line must carry to be found when
        // that month is exported.
        const std::int32_t cat = calendar("2022", month);
        line("A1", [&] {
            MUA.PER_APO = std::string("2022") + month;
            MUA.CNSCAT = cat;
            MUA.ANO_CAT = "2022";
            MUA.MES_CAT = month;
        });
    }
    person("A1");
    line("A1", [] {
        MUA.TIPO_COTIZANTE = "57";
        MUA.COD_TIPO = "57";
        // Another branch keeps this line apart from the others, so each export still meets a
        // single line, as one() requires.
        MUA.SUCURSAL = "S2";
    });
    const auto period = [&](const char* month) {
        // The returned function runs after this call has ended, so it has to hold its own copy of
        // the month; a reference to the parameter would no longer be valid.
        return [=](TOSK4::PilaRequest& in) {
            in.ANO = "2022";
            in.MES = month;
            in.CNSCAT = testkit::query_value(
                "SELECT CNSCAT FROM CAT WHERE ANO = '2022' AND MES = '" + std::string(month) + "'");
        };
    };
    expect_at(one(period("10")), {{687, 7, "0000000"}});
    expect_at(one(period("11")), {{687, 7, "1469001"}});
    expect_at(one([](TOSK4::PilaRequest& in) { in.SUCURSAL_ = "S2"; }), {{687, 7, "0000000"}});
    param("Tosk4:Res2012", "N");
    EXPECT_EQ(rt::char_count(one(period("11"))), 686u);
}

// One line goes through three states: all zeros, no pension administrator, and planilla K. The
// updates build on each other, so the order of the three parts matters.
TEST_F(PilaDetail, AZeroLineNoPensionAdministratorPlanillaKAndTheVspMark) {
    person("A1");
    line("A1", [] {
        MUA.SALARIO = MUA.IBC_PENSION = MUA.IBC_SALUD = MUA.IBC_ARP = MUA.IBC_CCF = 0;
        MUA.PORC_PENSION = MUA.PORC_SALUD = MUA.PORC_ARP = MUA.PORC_CCF = 0;
        MUA.COTIZ_PENSION = MUA.TOT_COT_PENSION = MUA.COTIZ_SALUD = MUA.COTIZ_ARP = 0;
        MUA.APOR_CCF = 0;
        MUA.HORASLAB = 0;
        MUA.TIPO_NOM = "";
    });
    std::string d = one();
    // Zeros are still written at full width, decimal point included, so the fields after them do
    // not move.
    expect_at(d, {{192, 9, "000000000"},
                  {202, 36, std::string(36, '0')},
                  {238, 16, "0.00000000000000"},
                  {381, 9, "0.0000000"},
                  {674, 3, "000"}});
    // Operator 1 makes the hours of the line's payroll type; without one, 0 and a trace.
    EXPECT_TRUE(trace_has(" SIN TIPO DE NOMINA PARA LAS HORAS EMPLEADO A1"));
    ASSERT_TRUE(
        db().exec("UPDATE MUA SET TIPO_NOM = '01', COD_AFP_ACTUAL = '', IBC_PENSION = "
                  "500000, COTIZ_PENSION = 80000, SUBCTA_SOLIDARIDAD = 5000"));
    d = one();
    // With payroll type 01 the hours become 240 although HORASLAB is still 0. The base of 500000,
    // the contribution of 80000 and the solidarity of 5000 are stored, yet all come out as zeros
    // because the line names no pension administrator.
    expect_at(d, {{674, 3, "240"},
                  {154, 6, "      "},
                  {184, 2, "00"},
                  {202, 9, "000000000"},
                  {238, 7, "0.00000"},
                  {245, 54, std::string(54, '0')}});
    // Planilla K keeps the risks only: no fund days, no pension, the health rate as it was.
    ASSERT_TRUE(
        db().exec("UPDATE MUA SET COD_AFP_ACTUAL = 'AFP001', PORC_SALUD = 0.04, "
                  "COTIZ_SALUD = 40000, IBC_ARP = 700000, VST = 'X', "
                  "TIPO_COTIZANTE = 'K23'"));
    d = one([](TOSK4::PilaRequest& in) { in.TIPO_PLANILLA = "K"; });
    // The days at 186-191 read 00 for health, 30 for risks and 00 for the fund. The health rate
    // stays 0.04000 while its amount goes to zero. The stored VST mark is left blank at 145, and
    // so are the administrator codes at 154-177.
    expect_at(d, {{145, 1, " "},
                  {154, 24, std::string(24, ' ')},
                  {186, 6, "003000"},
                  {202, 9, "000000000"},
                  {220, 9, "000700000"},
                  {308, 16, "0.04000000000000"}});
}

// The mark depends on the line before: the second line has no mark stored, and gets its X at 143
// because the first, with a blank tag, carried VST. The two must therefore be written in tag order
// and belong to the same employee.
TEST_F(PilaDetail, OperatorSixMarksVspAfterALineOfABlankTagWithVst) {
    param("Tosk4:MarkVSP_VST", "S");
    person("A1");
    line("A1", [] {
        MUA.CAMPO1 = "";
        MUA.VST = "X";
    });
    line("A1", [] { MUA.CAMPO1 = "TIPO2NW_"; });
    run([](TOSK4::PilaRequest& in) { in.OPERADOR = "6"; });
    const auto d = details();
    ASSERT_EQ(d.size(), 2u);
    // Ordered by tag: the blank one first.
    expect_at(d[0], {{143, 1, " "}, {145, 1, "X"}});
    expect_at(d[1], {{143, 1, "X"}});
}

// A prefix stays with the word it introduces: "DE LA CRUZ GOMEZ" gives "DE LA CRUZ" and "GOMEZ",
// and "GOMEZ DE LA ROSA" gives "GOMEZ" and "DE LA ROSA". With "DE LA CRUZ" alone the last word is
// taken as the second surname, leaving "DE LA" as the first. A part longer than 20 characters is
// cut, so the 25 letters of the last case end at T.
TEST_F(PilaDetail, TheNameSplitKeepsThePrefixesWithTheFirstSurname) {
    struct Case {
        const char* surnames;
        const char* names;
        const char* first;
        const char* second;
        const char* name1;
        const char* name2;
    };
    const Case cases[] = {
        {"DE LA CRUZ GOMEZ", "JUAN CARLOS", "DE LA CRUZ", "GOMEZ", "JUAN", "CARLOS"},
        {"DE LA CRUZ", "MARIA DEL PILAR", "DE LA", "CRUZ", "MARIA", "DEL PILAR"},
        {"GOMEZ", "ANA", "GOMEZ", "", "ANA", ""},
        {"GOMEZ DE LA ROSA", "", "GOMEZ", "DE LA ROSA", "", ""},
        {"DEL CASTILLO PEREZ", "", "DEL CASTILLO", "PEREZ", "", ""},
        {"SAN MARTIN", "", "SAN", "MARTIN", "", ""},
        {"Núñez ABCDEFGHIJKLMNOPQRSTUVWXY", "", "Núñez", "ABCDEFGHIJKLMNOPQRST", "", ""},
    };
    // One object serves all the cases. BUSCARAPE leaves its result in members, so an expected
    // empty part also shows that the value of the case before was cleared.
    TOSK4::Winexpmua17 w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surnames);
        w.BUSCARAPE(c.surnames, c.names);
        EXPECT_EQ(w.PRIMAPELLIDO.clip(), c.first);
        EXPECT_EQ(w.SEGAPELLIDO.clip(), c.second);
        EXPECT_EQ(w.PRIMNOMBRE.clip(), c.name1);
        EXPECT_EQ(w.SEGNOMBRE.clip(), c.name2);
    }
}

// Kinds P and S give the code itself, cut to 20 characters. The other kinds tried look up the
// fund's third party in CCF, and give an empty text when the code is empty or the fund has none.
// The kind is compared without regard to case or trailing blanks, but a leading blank counts: " P"
// goes to the fund look-up.
TEST_F(PilaDetail, TheAdministratorCodeOfEachKind) {
    struct Case {
        std::string code, kind, want;
    };
    const Case cases[] = {
        {"AFP001", "p ", "AFP001"},
        {std::string(25, 'A'), "S", std::string(20, 'A')},
        {"F1", "C", "CCF001"},
        {"F1", " P", "CCF001"},  // a leading blank is no pension kind
        {"", "C", ""},
        {"F2", "C", ""},
    };
    CCF.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + "/" + c.kind);
        // The trace keeps growing through the test, so the lines of one call are counted by
        // difference. A look-up leaves one line, even for an empty code; kinds P and S leave none.
        const std::size_t before = trace().size();
        EXPECT_EQ(TOSK4::COD_SSS(c.code, c.kind), c.want);
        const bool fund = rt::upper(rt::clip(c.kind)) != "P" && rt::upper(rt::clip(c.kind)) != "S";
        EXPECT_EQ(trace().size() - before, fund ? 1u : 0u);
    }
    EXPECT_TRUE(
        trace_has(" VER_CCF IN:TIPO C LOC:RET CCF001 FILTRADO   SELECT IDTERCERO FROM CCF  "
                  "WHERE  CDG_CCF = 'F1'"));
}

// A value that cannot be written stops the whole export. A negative amount and a ten-digit base
// for a nine-digit field are refused, not cut, because a cut number would be filed as a different
// one. The first good run gives the file and the correction row that the failing runs must leave
// as they are.
TEST_F(PilaDetail, ValuesThatDoNotFitAFundWithoutItsCodeAndABadActivityFailTheExport) {
    person("A1");
    line("A1");
    run();
    ASSERT_TRUE(TOSK4::pila_outcome().written);
    const std::string before = testkit::read_file(file);
    struct Case {
        std::string set;
        std::string trace;
    };
    const Case cases[] = {
        {"COTIZ_SALUD = -100", "CAMPO T2NW:COTIZACION_SALUD VALOR -100"},
        {"IBC_SALUD = 1234567890", "CAMPO T2NW:IBC_SALUD VALOR 1234567890"},
        {"COD_CCF = 'F2'", " CAJA SIN CODIGO DE TERCERO EMPLEADO A1"},
        // The operator takes the work centre's activity as 7 digits on a line paying risks.
        {"ACT_ECON = '146900'",
         " ACTIVIDAD ECONOMICA NO ES DE 7 DIGITOS EMPLEADO A1 MUA:ACT_ECON \"146900\""},
        {"ACT_ECON = '14690A1'", " ACTIVIDAD ECONOMICA NO ES DE 7 DIGITOS EMPLEADO A1"},
        {"ACT_ECON = ''", " ACTIVIDAD ECONOMICA NO ES DE 7 DIGITOS EMPLEADO A1 MUA:ACT_ECON \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(db().exec("UPDATE MUA SET " + c.set));
        // The count covers the whole test and not one run, so it is noted before each export and
        // compared after it.
        const long failures = rt::failure_count();
        run();
        EXPECT_FALSE(TOSK4::pila_outcome().written);
        EXPECT_GT(rt::failure_count(), failures);
        EXPECT_TRUE(trace_has(c.trace)) << c.trace;
        EXPECT_EQ(testkit::read_file(file), before);  // the previous file stays
        EXPECT_EQ(muar_rows(), 1);                    // and its correction row
        // A case changes one of these four columns; setting all of them back returns the line to
        // its good state, so the next failure has a single cause.
        ASSERT_TRUE(
            db().exec("UPDATE MUA SET COTIZ_SALUD = 40000, IBC_SALUD = 1000000, "
                      "COD_CCF = 'F1', ACT_ECON = '1469001'"));
    }
}

// The lines of a file beside the fixture's (UTF-8, without their line ends).
std::vector<std::string> part_lines_of(const std::string& path) {
    // Splits like PilaDetail::lines(), but for any path, since the parts do not have the name the
    // fixture reads.
    std::vector<std::string> out;
    const std::string text = rt::latin1_to_utf8(testkit::read_file(path));
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// The extension is what follows the last dot of the file's name. A dot in a directory is not one,
// so "/datos.2026/pila" gets the part at its end, and neither is a dot that starts the name, as in
// ".pila".
TEST(PilaPartName, ThePartGoesBeforeTheExtension) {
    const std::tuple<const char*, int, int, const char*> cases[] = {
        {"pila-202612.txt", 1, 2, "pila-202612-parte1de2.txt"},
        {"/datos/pila.202612.txt", 3, 3, "/datos/pila.202612-parte3de3.txt"},
        {"/datos.2026/pila", 2, 2, "/datos.2026/pila-parte2de2"},
        {".pila", 1, 2, ".pila-parte1de2"},
    };
    for (const auto& [file, part, parts, want] : cases)
        EXPECT_EQ(TOSK4::pila_part_name(file, part, parts), want) << file;
}

// A return of more detail lines than a file holds (three here): consecutive files, each
// with its own header, count, total and totals records, numbered from 1, never parting an
// employee's lines; the risk administrator's deductions once; the earlier whole file gone.
TEST_F(PilaDetail, AReturnOverTheFileLimitGoesInWholeFilesByEmployees) {
    // The limit is program-wide. The destructor sets it back to 0 even when an ASSERT ends the
    // test early, so the small limit does not reach the tests that follow.
    struct Limit {
        Limit() { TOSK4::set_pila_details_per_file(3); }
        ~Limit() { TOSK4::set_pila_details_per_file(0); }
    } limit;
    param("Tosk4:GeneraReg3", "S");
    ESS.open();
    // Both health administrators of the lines need a row here with their code and tax number; the
    // second file ends up with a total record for each of them.
    for (const auto& [entity, code, nit] :
         {std::tuple{"E1", "EPS001", "800100200"}, {"E2", "EPS002", "800100500"}}) {
        ESS.clear();
        ESS.EMP_SS = entity;
        ESS.CODIGO = code;
        ESS.IDEN_ADM = nit;
        ASSERT_TRUE(ESS.add()) << rt::driver_message();
    }
    // A3 has two lines: with A1 and A2 they would pass three.
    for (const char* e : {"A1", "A2", "A3", "A4"}) {
        // A1 gets the document 1001, A2 gets 1002 and so on, which is how the expected lines below
        // tell the employees apart.
        person(e, std::string("100") + e[1]);
        line(e);
    }
    line("A3", [] {
        MUA.COD_EPS_ACTUAL = "EPS002";
        // The payroll is the sum of the fund bases: four lines of 1000000 and this one of 500000
        // make 4500000. The tag ADDAMB places it after the employee's first line.
        MUA.IBC_CCF = 500000;
        MUA.CAMPO1 = "ADDAMB";
    });
    {
        // The inner block closes the stream before the export starts, so the earlier file is
        // complete on disk when the export removes it and reports its name.
        std::ofstream earlier(file);
        earlier << "de una corrida anterior\n";
    }
    run([](TOSK4::PilaRequest& in) {
        in.OPERADOR = "6";
        in.AUTORIZACION = "AUT-7";
        in.VALORAUTOR = 12345;
    });
    // This is a reference to the program-wide outcome, so after each later run() the same name
    // shows the new result.
    const TOSK4::PilaOutcome& r = TOSK4::pila_outcome();
    ASSERT_TRUE(r.written) << r.ended;
    EXPECT_EQ(rt::failure_count(), 0);
    const std::string one = dir_.file("pila-parte1de2.txt"), two = dir_.file("pila-parte2de2.txt");
    ASSERT_EQ(r.parts.size(), 2u);
    EXPECT_EQ(r.parts[0].file, one);
    EXPECT_EQ(r.parts[1].file, two);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(r.earlier_removed, file);
    EXPECT_EQ(r.employees, 4);
    EXPECT_DOUBLE_EQ(r.payroll, 4500000);
    struct Part {
        const std::string& path;
        std::vector<std::string> want;  // each line's type, sequence, and document or code
        const char* count;              // the header's employees and payroll
        const char* deductions;         // the risk administrator's authorisation and value
    };
    // A1 and A2 fill two of the three places, and the two lines of A3 do not fit in the one left,
    // so they open the second file, where A4 follows. The count field is five digits of employees
    // and twelve of payroll: A3 counts once, and 1000000 + 500000 + 1000000 gives 2500000. The
    // authorisation and its 12345 go in the first file; the second has blanks and zeros.
    const Part parts[] = {
        {one,
         {"0100001", "02000011001", "02000021002", "0400001EPS001", "0500001ARL001"},
         "00002000002000000",
         "AUT-7          0000012345"},
        {two,
         {"0100001", "02000011003", "02000021003", "02000031004", "0400001EPS001", "0400002EPS002",
          "0500001ARL001"},
         "00002000002500000",
         "               0000000000"},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.path);
        const auto l = part_lines_of(p.path);
        std::vector<std::string> got;
        for (const std::string& x : l) {
            const std::string kind = rt::sub(x, 1, 2);
            // Each line is reduced to what identifies it: the type and number for the header, the
            // document as well for a detail, and the six-character code that follows for a totals
            // record.
            got.push_back(kind == "02"   ? rt::sub(x, 1, 7) + rt::clip(rt::sub(x, 10, 16))
                          : kind == "01" ? rt::sub(x, 1, 7)
                                         : rt::sub(x, 1, 13));
        }
        EXPECT_EQ(got, p.want);
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(rt::sub(l[0], 339, 17), p.count);
        // The risk administrator's record is the last line of a file; its 25 characters from 41
        // are the authorisation in 15 and the value in 10.
        EXPECT_EQ(rt::sub(l.back(), 41, 25), p.deductions);
    }
    // The correction rows carry each line's number in its own file.
    EXPECT_EQ(testkit::query_value("SELECT SECUENCIA_DET FROM MUAR WHERE EMPLEADO = 'A4'"),
              "00003");
    EXPECT_EQ(muar_rows(), 5);
    // At the limit the return is one file under its own name.
    TOSK4::set_pila_details_per_file(5);
    run([](TOSK4::PilaRequest& in) { in.OPERADOR = "6"; });
    ASSERT_TRUE(r.written) << r.ended;
    EXPECT_TRUE(r.parts.empty());
    EXPECT_EQ(details().size(), 5u);
    // An employee with more lines than a file holds cannot be filed: no file.
    TOSK4::set_pila_details_per_file(1);
    const std::string whole = testkit::read_file(file);
    run();
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(trace_has(" EMPLEADO A3 CON 2 LINEAS: mas de las 1 que caben en un archivo"));
    EXPECT_EQ(testkit::read_file(file), whole);
}

TEST_F(PilaDetail, ACorrectionRowTheDatabaseRefusesFailsTheExport) {
    person("A1");
    line("A1");
    person("A2");
    line("A2");
    // The database itself refuses the inserts, so the details can be built but their correction
    // rows cannot be stored. Two refusals are counted and the second employee's is traced, so the
    // export goes on past the first one and still ends without a file.
    ASSERT_TRUE(testkit::refuse_writes("MUAR", "INSERT", "sin espacio"));
    run();
    EXPECT_FALSE(TOSK4::pila_outcome().written);
    EXPECT_GE(rt::failure_count(), 2);
    EXPECT_TRUE(trace_has(" NO SE PUDO AGREGAR LA FILA DE CORRECCION MUAR EMPLEADO A2"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Adds to the fixture an employee with one normal line and a dependant. The dependant's data come
// from DEE, the city from a VGSD variable filed under the document, and the amount from a MUA line
// tagged UPC, so a test changes one of the three to see its effect.
struct Dependant : PilaDetail {
    std::vector<std::string> run_as(const char* op) {
        run([&](TOSK4::PilaRequest& in) { in.OPERADOR = op; });
        return details();
    }
    // Gives a blank record when the index is past the end, so a missing dependant's line shows as
    // failed positions instead of a read outside the list.
    static std::string one_of(const std::vector<std::string>& d, std::size_t i) {
        return i < d.size() ? d[i] : std::string(693, ' ');
    }
    void SetUp() override {
        PilaDetail::SetUp();
        person("A1");
        line("A1");
        DEE.open();
        DEE.clear();
        DEE.EMPLEADO = "A1";
        DEE.DOCTO_IDENT = "000123456";
        DEE.GRP_FML = "G1";
        DEE.APELLIDO = "DE LA CRUZ GOMEZ";
        DEE.NOMBRE = "LUIS";
        DEE.CLASE_DOCTO = "T";
        ASSERT_TRUE(DEE.add());
        city("05001");
    }
    void city(const char* value) {
        // The table is emptied first, so the dependant has one city at a time and a second call
        // replaces the first.
        ASSERT_TRUE(db().exec("DELETE FROM VGSD"));
        VGSD.open();
        VGSD.clear();
        VGSD.USO = "Dependientes";
        VGSD.IDENTIFICADOR = "000123456";
        VGSD.IDVARIABLE = "Vgs:CiudadUPC";
        VGSD.DATO = value;
        ASSERT_TRUE(VGSD.add());
    }
    // The line belongs to the employee and names the dependant by group and document, both equal
    // to those of the DEE row. Another document makes a line whose dependant cannot be found.
    void upc_line(double value, const char* document = "000123456") {
        line("A1", [&] {
            MUA.CAMPO1 = "UPC";
            MUA.CAMPO2 = "G1";
            MUA.DOCTO_IDENT = document;
            MUA.VLR_UPC_ADIC = value;
            MUA.APOR_SENA = 0;
        });
    }
};

TEST_F(Dependant, ALineOfAdditionalCapitationWithItsCityAndTheOperatorsRules) {
    upc_line(35000);
    run();
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    auto d = details();
    ASSERT_EQ(d.size(), 2u);
    // The review reads what the export wrote without a fault.
    const TOSK4::PilaReview review = TOSK4::review_pila_file(file);
    EXPECT_TRUE(review.problems.empty()) << review.problems.front();
    // The dependant takes the place of the contributor: type 40, the own document without its
    // zeros, and the city 05001 and not the employee's. The employee appears at 488-505, where the
    // stored 10A1 is written as 101. Days, bases and hours are zero, and the 35000 is at 324-332.
    expect_at(d[1], {{1, 7, "0200002"},
                     {8, 18, "TI123456          "},
                     {26, 4, "4000"},
                     {32, 5, "05001"},
                     {37, 20, rt::fit_fixed("DE LA CRUZ", 20)},
                     {57, 30, rt::fit_fixed("GOMEZ", 30)},
                     {87, 20, rt::fit_fixed("LUIS", 20)},
                     {137, 15, std::string(15, ' ')},
                     {166, 6, "EPS001"},
                     {178, 6, "      "},
                     {184, 8, "00000000"},
                     {202, 36, std::string(36, '0')},
                     {324, 9, "000035000"},
                     {424, 16, "0.00000000000000"},
                     {488, 18, "CC101             "},
                     {506, 9, "N        "},
                     {515, 150, std::string(150, ' ')},
                     {674, 3, "000"},
                     {687, 7, "       "}});
    EXPECT_EQ(muar_rows(), 1);  // the employee's line only
    EXPECT_EQ(TOSK4::pila_outcome().employees, 1);
    // Operator 4 pays the health days, operator 2 the SENA and ICBF rates.
    expect_at(one_of(run_as("4"), 1), {{186, 2, "30"}});
    expect_at(one_of(run_as("2"), 1), {{186, 2, "00"}, {424, 7, "0.02000"}, {440, 7, "0.03000"}});
    // A city that is not there leaves the place blank, with its trace line.
    city("99999");
    expect_at(one_of(run_as("1"), 1), {{32, 5, "     "}});
    EXPECT_TRUE(trace_has(" DEPENDIENTE 000123456 DEL EMPLEADO A1 SIN CIUDAD REVISE"));
}

// Both lines are passed over before a number is given: the file holds A1 and A2 alone, and A2 has
// the number 2.
TEST_F(Dependant, NoCapitationOrNoDependantGivesNoLineAndNoNumber) {
    upc_line(0);
    upc_line(20000, "999");  // not in DEE
    person("A2");
    line("A2");
    run();
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    const auto d = details();
    ASSERT_EQ(d.size(), 2u);
    expect_at(d[1], {{3, 5, "00002"}});
    EXPECT_TRUE(TOSK4::review_pila_file(file).problems.empty());
}

// Adds helpers for the pensioners' file, which uses the same return lines with the pensioner mark
// set and the monthly pension in the health base. The type's key is given apart from its code,
// because the rules on the causante depend on the code.
struct Pensioners : PilaDetail {
    void pensioner(const std::string& code, const char* type, const char* cod_tipo, double mesada,
                   const std::string& document = "") {
        person(code, document, [] {
            EMP.APELLIDO = "PEREZ DE LA ROSA";
            EMP.NOMBRE = "MARIA DEL PILAR";
        });
        line(code, [&] {
            MUA.PENSIONADO = "1";
            MUA.TIPO_COTIZANTE = type;
            MUA.COD_TIPO = cod_tipo;
            MUA.COD_SUBTIPO = "1";
            MUA.IBC_SALUD = mesada;
            // The contribution is kept equal to 12% of the pension, the rate stored next to it:
            // 1500000 gives 180000.
            MUA.COTIZ_SALUD = mesada * 0.12;
            MUA.PORC_SALUD = 0.12;
            MUA.APOR_CCF = 0;
        });
    }
    void run_pe(const char* op = "1") {
        run([&](TOSK4::PilaRequest& in) {
            // TIP_EXP is what selects the file: 1 is the employees' one, from the default request,
            // and 2 the pensioners'.
            in.TIP_EXP = "2";
            in.OPERADOR = op;
        });
    }
};

TEST_F(Pensioners, TheHeaderAndOneDetailPerPensionerWithTheCausante) {
    pensioner("P1", "P3", "3", 1500000, "12345678");
    // Born where no city is known: no detail, no number.
    person("P2", "", [] { EMP.CIUDAD_N = "99999"; });
    line("P2", [] {
        MUA.PENSIONADO = "1";
        MUA.TIPO_COTIZANTE = "P3";
    });
    pensioner("P3", "P8", "8", 2000000);
    run_pe();
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    const auto l = lines();
    ASSERT_EQ(l.size(), 3u);
    // The review reads what the export wrote without a fault.
    const TOSK4::PilaReview review = TOSK4::review_pila_file(file);
    EXPECT_TRUE(review.problems.empty()) << review.problems.front();
    EXPECT_EQ(rt::char_count(l[0]), 285u);
    EXPECT_EQ(rt::char_count(l[1]), 519u);
    EXPECT_EQ(rt::char_count(l[2]), 519u);
    // Two pensioners are written, so the header counts 0000002 and adds 1500000 and 2000000 into
    // 000003500000. The person without a city of birth is in neither figure. The period is
    // followed by that of health, one month later.
    expect_at(l[0], {{1, 7, "0100001"},
                     {228, 14, "2026-122027-01"},
                     {242, 10, "0000000000"},
                     {262, 19, "0000002000003500000"},
                     {281, 5, "0100P"}});
    EXPECT_TRUE(trace_has(" EMPLEADO SIN CIUDAD DE NACIMIENTO  REVISE - P2"));
    // The first: the type 3 repeats the pensioner as causante, the document ending in 9.
    expect_at(l[1], {{1, 9, "020000001"},
                     {10, 20, rt::fit_fixed("PEREZ", 20)},
                     {30, 30, rt::fit_fixed("DE LA ROSA", 30)},
                     {60, 20, rt::fit_fixed("MARIA", 20)},
                     {80, 30, rt::fit_fixed("DEL PILAR", 30)},
                     {110, 18, "CC12345678        "},
                     {128, 3, "03N"},
                     {131, 20, rt::fit_fixed("PEREZ", 20)},
                     {231, 18, "CC12345679        "},
                     {249, 1, "1"},
                     {303, 9, "001500000"},
                     {355, 20, std::string(20, '0')},  // type 3, subtype 1: no solidarity
                     {382, 7, "0.12000"},
                     {407, 7, "0.00000"},  // no fund contribution: no rate
                     {511, 9, "001500000"}});
    // The type 8 has no causante.
    expect_at(l[2], {{3, 7, "0000002"}, {131, 118, std::string(118, ' ')}});
    MUAR.open();
    // The order by the return line's number puts the first pensioner's row first; without it the
    // database could give either.
    ASSERT_TRUE(MUAR.send_sql("SELECT * FROM MUAR ORDER BY CMSMUA"));
    ASSERT_TRUE(MUAR.next());
    EXPECT_EQ(MUAR.SECUENCIA_DET.str(), "00001");
    EXPECT_EQ(MUAR.TIPO_REG.str(), "02");
    EXPECT_EQ(MUAR.NUM_DOC_CAUS.str(), "12345679");
    EXPECT_DOUBLE_EQ(MUAR.MESADASALTOT, 1500000);
    EXPECT_EQ(muar_rows(), 2);
    // A second export replaces the rows; operator 4 writes its code.
    run_pe("4");
    EXPECT_EQ(muar_rows(), 2);
    expect_at(lines()[0], {{283, 2, "33"}});
}

// With the parameter at N the code is compared as text: "2" gives a blank causante and "02"
// repeats the pensioner. The document is then written unchanged, 777, without the 9 at its end.
TEST_F(Pensioners, WithoutTheNineTheSurvivorOfTypeTwoHasNoCausanteUnlessItIsWrittenZeroTwo) {
    param("TOSK4:ExpCausan", "N");
    pensioner("P1", "P2", "2", 1000000, "555");
    pensioner("P2", "P02", "02", 1000000, "777");
    run_pe();
    ASSERT_TRUE(TOSK4::pila_outcome().written) << TOSK4::pila_outcome().ended;
    const auto d = details();
    ASSERT_EQ(d.size(), 2u);
    expect_at(d[0], {{131, 118, std::string(118, ' ')}});
    expect_at(d[1], {{131, 20, rt::fit_fixed("PEREZ", 20)}, {231, 18, "CC777             "}});
}

TEST_F(Pensioners, NoDetailWrittenLeavesNoFile) {
    // Here the city of residence is the unknown one, where the earlier test used the city of
    // birth; either is enough to drop the detail.
    person("P2", "", [] { EMP.CIUDAD = "99999"; });
    line("P2", [] {
        MUA.PENSIONADO = "1";
        MUA.TIPO_COTIZANTE = "P3";
    });
    run_pe();
    // A header alone is not a file worth filing: when no detail comes out the export ends with its
    // message for the user and leaves neither a file nor correction rows.
    EXPECT_FALSE(TOSK4::pila_outcome().written);
    EXPECT_EQ(TOSK4::pila_outcome().ended,
              "ninguna línea de la planilla dio una línea de detalle de un empleado: revise la "
              "selección y genere de nuevo la planilla integrada");
    EXPECT_TRUE(trace_has("No HAY REGISTROS TIPO 02 ATENCION"));
    EXPECT_TRUE(trace_has(" EMPLEADO SIN CIUDAD DE RESIDENCIA REVISE - P2"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(muar_rows(), 0);
}

// Checks the layout tables themselves, with no database and no export, so it is a plain TEST. The
// positions count from 1 and agree with the ones the tests above use on written lines: the
// employees at 339 and the payroll at 344, for example, are the 17 characters read there from 339.
TEST(PilaLayouts, TheFieldsSitWhereTheOperatorReadsThem) {
    struct Case {
        const TOSK4::PilaLayout& layout;
        const char* field;
        std::size_t pos, len;
    };
    const Case cases[] = {
        {TOSK4::t1nw_layout(), "CORRECCION", 227, 1},
        {TOSK4::t1nw_layout(), "TOTAL__EMP", 339, 5},
        {TOSK4::t1nw_layout(), "TOTAL_NOMINA", 344, 12},
        {TOSK4::t2nw_layout(), "NUM_DOCUMENTO", 10, 16},
        {TOSK4::t2nw_layout(), "IBC_CCF", 229, 9},
        {TOSK4::t2nw_layout(), "VLR_UPC_ADICIONAL", 324, 9},
        {TOSK4::t2nw_layout(), "PORCENT_ARP", 381, 9},
        {TOSK4::t2nw_layout(), "CLASE_RIES_LAB", 513, 1},
        {TOSK4::t2nw_layout(), "HORAS_LAB", 674, 3},
        {TOSK4::t2nw_layout(), "ACT_ECON", 687, 7},
        {TOSK4::t1pe_layout(), "TOTAL__PEN", 262, 7},
        {TOSK4::t1pe_layout(), "COD_OPERADOR", 283, 2},
        {TOSK4::t2pe_layout(), "NUM_DOC_CAUS", 233, 16},
        {TOSK4::t2pe_layout(), "MESADA", 303, 9},
        {TOSK4::t2pe_layout(), "PORC_SOLIDARIDAD", 375, 7},
        {TOSK4::t2pe_layout(), "MESADASALTOT", 511, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout.name) + ":" + c.field);
        const TOSK4::PilaField& f = c.layout.field(c.field);
        EXPECT_EQ(f.pos, c.pos);
        EXPECT_EQ(f.len, c.len);
    }
    // The indexes in t2 and the list of fields are kept in two places. Equal sizes and a matching
    // name at ACT_ECON catch a field added to one and not to the other, which would write values
    // one field off.
    EXPECT_EQ(TOSK4::t2nw_layout().fields.size(), static_cast<std::size_t>(TOSK4::t2::FIELDS));
    EXPECT_EQ(TOSK4::t2nw_layout().fields[TOSK4::t2::ACT_ECON].name, std::string("ACT_ECON"));
    // An unknown field name throws, so a misspelt one shows at once and does not read some other
    // position.
    EXPECT_THROW(TOSK4::t2nw_layout().field("NO_EXISTE"), std::logic_error);
}

}  // namespace
