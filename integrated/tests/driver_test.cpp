// The driver of a generation: the calendar and legal values it checks, the month and caps
// it sets, the services and parafiscal percentages it loads, the pension-law affiliations,
// and the parameters read at start-up.
#include <gtest/gtest.h>

#include <string>

#include "data/tables/ese.h"
#include "data/tables/ppr.h"
#include "fixture.h"
#include "testkit/testkit.h"

namespace {

using tosk4_test::Company;

// Parameters are read into w here, after the web host is set and WEB is 1. A test that changes VSV
// or SSV later calls LEER_VARIABLES again before it drives, since w holds the values from the last
// read.
struct Driver : Company {
    TOSK4::Wingenmua17 w;
    void SetUp() override {
        Company::SetUp();
        employee("E1");
        row("E1", "S1", "SA");
        set_web_host(true);
        w.WEB = 1;
        w.LEER_VARIABLES();
    }
    // One run of the driver for the period and calendar, over branch S1.
    void drive(const char* year, const char* month, std::int32_t cat) {
        // The period and calendar travel in the shared VAR record, not as arguments. The branch
        // goes in as a quoted SQL list, once in WEP.FILTRADO and once in WEB_BRANCHES.
        TOSK4::VAR.ANO_A = year;
        TOSK4::VAR.MES_M = month;
        TOSK4::VAR.CNSCAT = cat;
        WEP.FILTRADO = "'S1'";
        w.WEB_BRANCHES = "'S1'";
        w.PROCESO_GENERACION();
    }
    // Changes a parameter that is already stored. An UPDATE matching no row still succeeds in SQL,
    // so the key must be spelled exactly as LEER_VARIABLES created it in SetUp.
    void param(const char* key, const char* value) {
        ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = '" + std::string(value) +
                              "' WHERE IDVARIABLE = '" + key + "'"));
    }
    // Stores one percentage row of type P. Kind 1 is read back as porcSENA, 2 as porcICBF and 3 as
    // porcCAJA; the grouping matters to PPR_AGRUPA_SU.
    void ppr(std::int16_t kind, double percent, const char* grouping = "") {
        PPR.open();
        PPR.clear();
        PPR.TIPO = "P";
        PPR.TIPO_CCF = kind;
        PPR.PORCENTAJE = percent;
        PPR.AGRUPA_SU = grouping;
        ASSERT_TRUE(PPR.add()) << rt::driver_message();
    }
};

TEST_F(Driver, CalendarRefusedStopsBeforeAnythingIsDeleted) {
    // A December line is stored beforehand, so that a count of 1 after each refusal shows it was
    // left alone.
    ASSERT_TRUE(
        db().exec("INSERT INTO MUA (PER_APO, CNSCAT, SUCURSAL, EMPLEADO) VALUES "
                  "('202612', " +
                  std::to_string(december) + ", 'S1', 'E1')"));
    const std::int32_t closed = calendar("2026", "11", "x");
    struct Case {
        const char* name;
        const char* year;
        const char* month;
        std::int32_t cat;
        const char* trace;
    };
    // Three ways to be refused: a calendar number that does not exist, one marked closed with "x",
    // and the open December calendar asked for with month 11.
    const Case cases[] = {
        {"no encontrado", "2026", "12", 9999,
         "Calendario de autoliquidacion Periodo no encontrado"},
        {"cerrado", "2026", "11", closed, "Calendario de autoliquidacion Periodo cerrado"},
        {"de otro periodo", "2026", "11", december,
         "Calendario de autoliquidacion PeriodoS diefrentes a los indicados"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trace grows across the cases, so messages are counted from this position on.
        const std::size_t from = trace().size();
        drive(c.year, c.month, c.cat);
        EXPECT_EQ(trace_count(c.trace, from), 1);
        // A refusal also blanks the period and the planilla type in VAR. Each case is independent
        // of the one before because drive sets the year, month and calendar again.
        EXPECT_TRUE(TOSK4::VAR.ANO_A.blank());
        EXPECT_TRUE(TOSK4::VAR.MES_M.blank());
        EXPECT_TRUE(TOSK4::VAR.GIN.TIPO_PLANILLA_CAT.blank());
        EXPECT_EQ(line_count(), 1);
    }
}

// The server's statistics of the movement's and the novelties' selecting columns are taken
// before the run (a column the statement names wrongly would leave every line's reads
// walking the month); SQLite has nothing to refresh.
TEST_F(Driver, TheServerRefreshesTheStatisticsTheLinesReadsArePlannedBy) {
    // The result is true on PostgreSQL and false on SQLite, and neither may leave an error code
    // behind.
    EXPECT_EQ(w.refresh_read_statistics(), db().postgres());
    EXPECT_EQ(rt::error_code(), rt::kNoError);
}

TEST_F(Driver, LegalValuesMissingStopAndAMissingWageOnlyWarns) {
    // Without the PSS row the run ends before it writes a line.
    ASSERT_TRUE(db().exec("DELETE FROM PSS"));
    drive("2026", "12", december);
    EXPECT_TRUE(trace_has("Parámetros de autoliquidacion no encontrados Error"));
    EXPECT_EQ(line_count(), 0);

    // With the caps back but no wage row, the run goes on: the minimum is 0, so the cap is 25 x 0
    // = 0, and E1 still gets its line.
    PSS.open();
    PSS.clear();
    PSS.TOPE_SALMAX = 25;
    ASSERT_TRUE(PSS.add());
    ASSERT_TRUE(db().exec("DELETE FROM ESSO"));
    drive("2026", "12", december);
    EXPECT_TRUE(trace_has("Tabla ESSO SAL_MIN_LEGA = 0  Atención"));
    EXPECT_EQ(w.MINIMO, 0);
    EXPECT_EQ(w.TOPE_MAX, 0);
    EXPECT_EQ(line_count(), 1);
}

TEST_F(Driver, CommercialMonthCapsAndConcept) {
    drive("2026", "12", december);
    EXPECT_EQ(w.MINIMO, 1423500);
    // The caps are multiples of the minimum wage: 25 x 1423500 = 35587500, 13 x 1423500 = 18505500
    // and 10 x 1423500 = 14235000.
    EXPECT_EQ(w.TOPE_MAX, 25 * 1423500.0);
    EXPECT_EQ(w.TOSK_MIN_INTEG, 13 * 1423500.0);
    EXPECT_EQ(w.TOPE_CREE, 10 * 1423500.0);
    // December has 31 days, but the period ends on day 30.
    EXPECT_EQ(rt::day_of(w.FFINCPC), 30);
    EXPECT_EQ(w.CATF_Ini, rt::make_date(12, 1, 2026));
    EXPECT_EQ(w.CONCEPTO.clip(), "0100");

    // A cap other than ten is taken as ten; a concept of its own replaces VSY's.
    param("Tosk:TOPE_CREE", "25");
    param("Tosk:PrfConcepto", "9999");
    w.LEER_VARIABLES();
    // The two months show both sides of the 30-day limit: February of a leap year keeps its 29
    // days, while July is cut from 31 to 30.
    const std::int32_t feb = calendar("2024", "02");
    const std::int32_t jul = calendar("2024", "07");
    wage("2024", 1300000);
    drive("2024", "02", feb);
    // The wage of 2024 applies here, giving 13000000; the stored 25 would have given 32500000.
    EXPECT_EQ(w.TOPE_CREE, 10 * 1300000.0);
    EXPECT_EQ(rt::day_of(w.FFINCPC), 29);
    EXPECT_EQ(w.CONCEPTO.clip(), "9999");
    drive("2024", "07", jul);
    EXPECT_EQ(rt::day_of(w.FFINCPC), 30);
    EXPECT_EQ(w.TOPE_CREE, 10 * 1300000.0);
}

TEST_F(Driver, ServicesKeptWholeAndTheLastPensionsFundTable) {
    for (const char* s : {"P1", "P2", "P3", "P4", "P5"}) service(s, "P");
    // F5 belongs to P5, which is not the last pension service in the list, so its table is
    // replaced by the blank one of PE.
    ASSERT_TRUE(db().exec("UPDATE SER SET TABLAFND = 'F5' WHERE SERVICIO = 'P5'"));
    drive("2026", "12", december);
    EXPECT_EQ(w.SERPE, "'P1','P2','P3','P4','P5','PE'");
    EXPECT_EQ(w.SERSF, "'SA'");
    EXPECT_EQ(w.SERRP, "'RP'");
    EXPECT_TRUE(trace_has(" LOC:SERPE 'P1','P2','P3','P4','P5','PE' LOC:SERSF 'SA'"));
    EXPECT_EQ(w.TABLAFND.clip(), "");  // PE comes last and has none
}

TEST_F(Driver, ParafiscalPercentagesKeptWhenAKindHasNoRow) {
    // The kinds are added out of order, so the percentages have to be matched by TIPO_CCF and not
    // by position.
    ppr(3, 4, "AG1");
    ppr(1, 2);
    ppr(2, 3);
    drive("2026", "12", december);
    EXPECT_EQ(w.porcCAJA, 4);
    EXPECT_EQ(w.porcSENA, 2);
    EXPECT_EQ(w.porcICBF, 3);
    EXPECT_EQ(w.PPR_AGRUPA_SU.clip(), "AG1");
    // With kind 3 gone, the 4 can come only from the previous run of the same w, which is why both
    // runs share one object.
    ASSERT_TRUE(db().exec("DELETE FROM PPR WHERE TIPO_CCF = 3"));
    drive("2026", "12", december);
    EXPECT_EQ(w.porcCAJA, 4);
}

TEST_F(Driver, AccountingMonthByParameterOrPlanillaType) {
    // The calendar has planilla type N, which sets FILMESCONT without the parameter. The December
    // run then puts it back to 0, so the flag is worked out anew for each run.
    const std::int32_t n = calendar("2026", "10", "", "N");
    row("E1", "S1", "SA", n, "2026", "10");
    drive("2026", "10", n);
    EXPECT_EQ(w.FILMESCONT, 1);
    drive("2026", "12", december);
    EXPECT_EQ(w.FILMESCONT, 0);
    param("Tosk4:MesContable", "S");
    w.LEER_VARIABLES();
    drive("2026", "12", december);
    EXPECT_EQ(w.FILMESCONT, 1);
}

TEST_F(Driver, PensionLawAffiliationsFromTheFirstRun) {
    ESE.open();
    ESE.clear();
    ESE.EMPLEADO = "E1";
    ESE.DOCTO_IDENT = "DE1";
    ESE.EMP_SS = "AFP1";
    ESE.SUCURSAL = "S1";
    ESE.SERVICIO = "PE";
    ESE.MNJACAI = "1";
    ESE.CODIGOACAI = "ACAI1";
    ASSERT_TRUE(ESE.add()) << rt::driver_message();
    param("Autol:AplicaLey2381", "S");
    param("Autol:TablaLey2381", "T1");
    w.LEER_VARIABLES();
    const std::int32_t jul = calendar("2025", "07");
    const std::int32_t jun = calendar("2025", "06");
    wage("2025", 1423500);
    // July 2025 is itself inside the law's period, so the affiliation of E1 is loaded with its
    // ACAI code.
    drive("2025", "07", jul);
    EXPECT_EQ(w.P.Autol_PeriodoLey2381.clip(), "202507");
    ASSERT_EQ(w.QESE.records(), 1);
    EXPECT_EQ(w.QESE.entries()[0].CODIGOACAI.clip(), "ACAI1");
    // June is before 202507. The list must come out empty, not with the entry left by the July run
    // on the same w.
    drive("2025", "06", jun);
    EXPECT_EQ(w.QESE.records(), 0);
}

TEST_F(Driver, ParametersCreatedOnFirstReadWithTheirDescriptions) {
    // Joins description, type and value with bars, so an expected text ending in a bar means an
    // empty value. The texts are compared letter by letter.
    const auto row_of = [](const char* key) {
        return testkit::query_joined(
            "SELECT DESCRIPCION, TP_VARIABLE, DATO FROM VSV WHERE IDVARIABLE = '" +
                std::string(key) + "'",
            "{}|{}|{}");
    };
    EXPECT_EQ(row_of("Tosk4:GenMUADebug"), "DEbug de la Generacion MUA|Numerica|0");
    EXPECT_EQ(row_of("Tosk:PRFSerAMAP"), "Servicio Autoliquidacion Parafiscales|Alfanumerica|RP");
    EXPECT_EQ(row_of("TOSK4:PropDliIR"),
              "Prorratear la doble linea por Ingresos y retiros,Alfanumerica|N|");
    EXPECT_EQ(row_of("TOSK4:PoneTarifaCT"), "Pomer Siempre la tarifa del Cetro de Trabajo|N|");
    EXPECT_EQ(row_of("Autol:PeriodoLey2381"), "Periodo para la Ley 2381|Alfanumerica|");
    // The total changes whenever LEER_VARIABLES creates one parameter more or fewer, even one not
    // checked by name above.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM VSV"), "88");
    EXPECT_EQ(
        testkit::query_joined("SELECT IDVARIABLE, DATO FROM SSV ORDER BY CNSSSV", "{}={}", " "),
        "Fc025:Mnj_Contrat=N Fc025:Cod_CC_DI=01 Fc025:Cod_DP_DI=DI");
    EXPECT_EQ(w.P.Tosk_PRFSerAMAP.clip(), "RP");
    EXPECT_EQ(w.ActAMA.str(), "N");
    // The owner is shown only as set or not.
    EXPECT_TRUE(trace_has(" *****loc:owner (sin propietario) LOC:OWNEREMP "));
}

TEST_F(Driver, DepartmentExclusionAndClassificationInEveryStatement) {
    employee("E2");
    row("E2", "S1", "SA");
    // E2 is placed in the department that Fc025:Cod_DP_DI names by default. Setting Mnj_Contrat to
    // S turns the exclusion on, so E1 alone gets a line.
    ASSERT_TRUE(db().exec("UPDATE EMP SET DPTO = 'DI' WHERE EMPLEADO = 'E2'"));
    ASSERT_TRUE(db().exec("UPDATE SSV SET DATO = 'S' WHERE IDVARIABLE = 'Fc025:Mnj_Contrat'"));
    w.LEER_VARIABLES();
    drive("2026", "12", december);
    EXPECT_EQ(lines(), "E1 S1 ADDAMA SA");
    EXPECT_TRUE(trace_has(" AMA.EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP  WHERE DPTO <> 'DI')"));
    EXPECT_TRUE(trace_has(" MUA.EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP  WHERE DPTO <> 'DI')"));

    // The classification filter applies only when the request says so.
    ASSERT_TRUE(db().exec("UPDATE SSV SET DATO = 'N' WHERE IDVARIABLE = 'Fc025:Mnj_Contrat'"));
    w.LEER_VARIABLES();
    // With CLASIFICADO at "0" this filter is present but ignored, and both employees get a line.
    GLO.FILTRADO = " EMP.EMPLEADO = 'E2'";
    w.CLASIFICADO = "0";
    drive("2026", "12", december);
    EXPECT_EQ(lines(), "E1 S1 ADDAMA SA; E2 S1 ADDAMA SA");
    w.CLASIFICADO = "1";
    drive("2026", "12", december);
    // The filtered run replaces the line of E2 instead of adding a second one, and leaves that of
    // E1 from the previous run in place, hence 2 in total.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA WHERE EMPLEADO = 'E2'"), "1");
    EXPECT_EQ(line_count(), 2);
    EXPECT_TRUE(
        trace_has(" AMA.EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP  WHERE  EMP.EMPLEADO = 'E2')"));
    // GLO is not part of w, so the filter is cleared here by hand.
    GLO.FILTRADO = "";
}

}  // namespace

namespace {

using tosk4_test::Company;

// Unlike Driver, this fixture reads no parameters in advance: a test sets the fields it needs or
// stores the parameter before the run.
struct Loop : Company {
    TOSK4::Wingenmua17 w;
};

TEST_F(Loop, IntegralSalaryFloorOnlyForAnIntegralSalary) {
    w.TOSK_MIN_INTEG = 18505500;
    struct Case {
        const char* mark;
        const char* switch_;
        double expected;
    };
    // The salary of 100 is raised to the floor when the mark is a capital X and the switch is S. A
    // lower-case x, a blank mark or a switch of N leaves it at 100.
    for (const Case& c :
         {Case{"X", "S", 18505500}, Case{"x", "S", 100}, Case{"X", "N", 100}, Case{"", "S", 100}}) {
        SCOPED_TRACE(std::string(c.mark) + "/" + c.switch_);
        w.P.Tosk4_MnjMinInt = c.switch_;
        MUA.clear();
        MUA.SAL_INT = c.mark;
        MUA.SALARIO = 100;
        w.VALIDA_MIN_INT();
        EXPECT_EQ(MUA.SALARIO, c.expected);
    }
}

TEST_F(Loop, DebugOfOneEmployeeCoversThatEmployeesRowsOnly) {
    for (const char* e : {"E1", "E2"}) employee(e);
    row("E1", "S1", "SA");
    row("E2", "S1", "SA");
    // The parameter is stored before the run so that its value is there when parameters are read.
    // It is written "e2" to show that case does not matter when it is matched with employee E2.
    ASSERT_TRUE(
        db().exec("INSERT INTO VSV (IDVARIABLE, RELACION, ARGUMENTO, DESCRIPCION, "
                  "TP_VARIABLE, DATO, DATO_DF, PROCESO) VALUES ('Tosk4:GenMUADebugE', "
                  "'No', 'No', 'DEbug de la Generacion MUA', 'Alfanumerica', 'e2', '', "
                  "'')"));
    run_web("'S1'");
    // Both employees are processed, yet the search is traced once, for E2.
    EXPECT_EQ(trace_count("BUSCARMUA LOC:CNSMUA"), 1);
    EXPECT_EQ(trace_count(" QAMA E2 S1 SA"), 1);
    EXPECT_EQ(trace_count(" QAMA E1 S1 SA"), 0);
}

}  // namespace
