// The export window's consultation of the payroll movement driven without a screen: the
// period and voucher, the export's filter expression line by line (a refused one shows no
// line), the debit and credit sides, the classification and the order by a column.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/weplo.h"
#include "demo/params.h"
#include "legal/classification/classification.h"
#include "legal/review/windows.h"
#include "legal/tests/review_fixture.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/testkit.h"
#include "testkit/workbook.h"

namespace {

using review_fixture::Line;
using rt::Act;

// These keys do two jobs: SetUp grants the user a right under each, and the driver takes its
// scripts by them. The log texts the tests count, such as "abre Tosk:SlcMCN", spell the same keys
// out, so a change here has to be made there too.
constexpr const char* kSlcMcn = "Tosk:SlcMCN";
constexpr const char* kChooser = "Tosk:SlcContabiliza";
constexpr const char* kSlcMcp = "Tosk:SlcMCP";
constexpr const char* kSlcFctKeyOfChooser = "Tosk:SlcFCT";

// Fixture for the payroll movement: one month of rows, the rights for the windows used, and a
// scripted driver in place of the screen. A test sets the globals in TOSK::MOD, calls consult with
// its acts, and then reads what was shown from the driver's log.
class MovementConsultation : public review_fixture::Review {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();

    void SetUp() override {
        Review::SetUp();
        set_web_host(false);
        // Rights come before any window is called: AUserWithoutTheRightGetsNoWindow shows that the
        // consultation does not open without its own. The list also holds the windows reached from
        // inside another, such as the classification and its range form.
        for (const char* key : {kSlcMcn, kChooser, kSlcMcp, kSlcFctKeyOfChooser,
                                "Tosk:WinClaMCNctl", "Demla:FrmQCLctl", "WEP045"}) {
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        }
        rt::set_driver(driver);
        rt::set_ui(driver);
        // TOSK::MOD and GLO are globals that outlive a test, so every value the consultation
        // starts from is set here. A blank voucher and a blank filter leave the whole month.
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        TOSK::MOD.COMPROBANTE = "";
        TOSK::MOD.FILTRO = "";
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        // The side is written in each accepted way: capitals, small letters and blank. NOM has
        // 1,500 + 700 in debits and 1,200 + 1,000 in credits, 2,200 a side; PRV has a single
        // credit of 80.
        Line lines[] = {
            {"NOM", "E001", "0001", "510506", "DB", 1500},
            {"NOM", "E001", "0001", "250505", "CR", 1200},
            {"NOM", "E002", "0001", "510506", "db", 700},
            {"NOM", "E002", "0001", "237005", "", 1000},
            {"PRV", "E001", "0001", "261005", "cr", 80},
        };
        // One area for each line, matched by position, so a line added above needs its area here.
        // All five differ and are not in ascending order, which lets a row be recognised by its
        // area alone.
        const char* areas[] = {"01", "05", "06", "03", "09"};
        for (std::size_t i = 0; i < std::size(lines); ++i) {
            lines[i].area = areas[i];
            add(lines[i]);
        }
        // A row outside the period, with an account and area that December also has. If the month
        // were left out of the selection, it would appear as a $9 debit in the unfiltered lists
        // and in the filter from 01 to 05.
        Line november{"NOM", "E001", "0001", "510506", "DB", 9};
        november.month = "11";
        november.area = "01";
        add(november);
    }
    // The driver is installed globally, so it is taken out and the inherited ui_ put back before
    // the base fixture ends.
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        Review::TearDown();
    }
    // Runs the window once with the given acts. The closing press is added here, so callers pass
    // only what comes before it. The log is emptied first, so that counts and rows read afterwards
    // belong to this run alone.
    void consult(std::vector<Act> acts) {
        acts.push_back(Act::press("?Close"));
        driver->clear_log();
        driver->script(kSlcMcn, std::move(acts));
        TOSK::SLCMCN();
    }
    // Voucher, account, debit, credit and area of the rows of the list's last display.
    std::vector<std::string> last_rows() const {
        // A displayed row is logged as this prefix followed by its cells, parted by " | ".
        const std::string prefix = std::string("fila ") + kSlcMcn + " ?Browse:1 | ";
        std::vector<std::string> all;
        bool in_rows = false;
        for (const std::string& line : driver->log()) {
            const bool row = line.rfind(prefix, 0) == 0;
            // One run can display the list several times. The first row after a line of another
            // kind starts a new display and drops the rows gathered before it, so the last block
            // remains. An empty result means that the run logged no row at all.
            if (row && !in_rows) all.clear();
            in_rows = row;
            if (!row) continue;
            const std::string rest = line.substr(prefix.size());
            std::vector<std::string> cells;
            std::size_t from = 0;
            // Each pass takes one cell and moves past the three characters of " | ". Empty cells
            // are kept, since the positions used below depend on them. At the last cell the search
            // finds nothing and the rest of the text is taken.
            for (;;) {
                const std::size_t bar = rest.find(" | ", from);
                cells.push_back(rest.substr(from, bar - from));
                if (bar == std::string::npos) break;
                from = bar + 3;
            }
            // The positions are those of the window's columns counted from 0, so a row needs at
            // least 28 cells. Inserting or moving a column in the window means changing these
            // numbers.
            all.push_back(cells[27] + " " + cells[0] + " " + cells[4] + " " + cells[5] + " " +
                          cells[12]);
        }
        return all;
    }
};

TEST_F(MovementConsultation, ThePeriodAndVoucherWithTheirSides) {
    // No voucher: the whole month of every voucher; "db" is a debit, blank and "cr" credits.
    consult({});
    EXPECT_EQ(driver->count_of("abre Tosk:SlcMCN Movimiento Contable de Nómina"), 1);
    EXPECT_EQ(last_rows(),
              (std::vector<std::string>{"NOM 510506 $1,500 $0 01", "NOM 250505 $0 $1,200 05",
                                        "NOM 510506 $700 $0 06", "NOM 237005 $0 $1,000 03",
                                        "PRV 261005 $0 $80 09"}));
    TOSK::MOD.COMPROBANTE = "PRV";
    consult({});
    EXPECT_EQ(last_rows(), (std::vector<std::string>{"PRV 261005 $0 $80 09"}));
    // A quote in the voucher stays inside its literal.
    TOSK::MOD.COMPROBANTE = "P' OR '1'='1";
    consult({});
    // Were the quote to end the literal, the OR would hold for every row and the list would fill.
    // Empty means that the whole text was compared with the voucher.
    EXPECT_TRUE(last_rows().empty());
    // Re-ordered by the account's heading.
    TOSK::MOD.COMPROBANTE = "NOM";
    // Headings count from 1, so this is the column found in cells[0]. The two rows of 510506 tie
    // and keep their earlier order, 1,500 before 700.
    consult({Act::header("?Browse:1", 1)});
    EXPECT_EQ(last_rows(),
              (std::vector<std::string>{"NOM 237005 $0 $1,000 03", "NOM 250505 $0 $1,200 05",
                                        "NOM 510506 $1,500 $0 01", "NOM 510506 $700 $0 06"}));
}

TEST_F(MovementConsultation, TheExportsFilterExpressionNarrowsEachLine) {
    struct Case {
        const char* expression;
        std::vector<std::string> rows;
    };
    // Areas 01, 05 and 03 lie within the first range; 06 and 09 do not. The blank case after it
    // must bring back all five rows, so a filter does not linger from one call to the next. The
    // last case writes the prefix and field in small letters.
    const Case cases[] = {
        {"MCN:AREA >= '01' AND MCN:AREA <= '05'",
         {"NOM 510506 $1,500 $0 01", "NOM 250505 $0 $1,200 05", "NOM 237005 $0 $1,000 03"}},
        {"",
         {"NOM 510506 $1,500 $0 01", "NOM 250505 $0 $1,200 05", "NOM 510506 $700 $0 06",
          "NOM 237005 $0 $1,000 03", "PRV 261005 $0 $80 09"}},
        {"mcn:empleado = 'E002'", {"NOM 510506 $700 $0 06", "NOM 237005 $0 $1,000 03"}},
    };
    for (const Case& c : cases) {
        TOSK::MOD.FILTRO = c.expression;
        consult({});
        EXPECT_EQ(last_rows(), c.rows) << c.expression;
        EXPECT_EQ(driver->count_of("mensaje No se pudo aplicar"), 0) << c.expression;
    }
    // A field MCN lacks: refused with its name, and no line shown (never the whole month).
    TOSK::MOD.FILTRO = "MCN:NOEXISTE = '1'";
    consult({});
    EXPECT_TRUE(last_rows().empty());
    // Stays false when no refusal is logged, so the check below needs both the message and the
    // field's name in it.
    bool named = false;
    for (const std::string& l : driver->log()) {
        if (l.rfind("mensaje No se pudo aplicar el filtro", 0) == 0)
            named = l.find("NOEXISTE") != std::string::npos;
    }
    EXPECT_TRUE(named);
    // Not well formed.
    TOSK::MOD.FILTRO = "MCN:AREA >= ";
    consult({});
    EXPECT_TRUE(last_rows().empty());
    EXPECT_EQ(driver->count_of("mensaje No se pudo aplicar el filtro"), 1);
}

TEST_F(MovementConsultation, TheClassificationReplacesTheFilterAndEmptiesTheGlobals) {
    // A value of the caller's, to see that the consultation leaves it as it was, both after a
    // classification and after a cancelled one.
    GLO.ORDEN = "ORDEN DEL LLAMADOR";
    TOSK::MOD.COMPROBANTE = "NOM";
    // "Area" from 05 to 06.
    const auto choose_area = [&] {
        // The list counts its entries from 1, so 0 is free to mean that no label matched.
        // Searching by label keeps the test working if the fields change order.
        std::size_t index = 0;
        const auto& fields = TOSK::movement_classification_fields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (rt::upper(rt::clip(fields[i].label)) == "AREA") index = i + 1;
        }
        ASSERT_GT(index, 0u);
        driver->script("Tosk:WinClaMCNctl", {Act::select("?List", static_cast<long>(index)),
                                             Act::press("?Indicar"), Act::press("?Continuar")});
        driver->script("Demla:FrmQCLctl",
                       {Act::type("?QCL:CNS", "1"), Act::type("?QCL:DESDE", "05"),
                        Act::type("?QCL:HASTA", "06"), Act::press("?Aceptar")});
    };
    choose_area();
    consult({Act::press("?Clasificacion")});
    EXPECT_EQ(last_rows(),
              (std::vector<std::string>{"NOM 250505 $0 $1,200 05", "NOM 510506 $700 $0 06"}));
    EXPECT_EQ(GLO.ORDEN.clip(), "ORDEN DEL LLAMADOR");
    EXPECT_TRUE(GLO.FILTRADO.blank());
    EXPECT_EQ(GLO.QCL.records(), 0);

    // Cancelled (no script: the window closes), the period's list stays.
    consult({Act::press("?Clasificacion")});
    // Shows that the window did open, so the four NOM rows below come from the cancel and not from
    // a press without effect. The earlier range from 05 to 06 is gone as well.
    EXPECT_EQ(driver->count_of("abre Tosk:WinClaMCNctl"), 1);
    EXPECT_EQ(last_rows().size(), 4u);
    EXPECT_EQ(GLO.ORDEN.clip(), "ORDEN DEL LLAMADOR");
    EXPECT_TRUE(GLO.FILTRADO.blank());
}

TEST_F(MovementConsultation, AUserWithoutTheRightGetsNoWindow) {
    ASSERT_TRUE(revoke_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kSlcMcn));
    GLO.ORDEN = "X";
    consult({});
    EXPECT_EQ(driver->count_of("abre Tosk:SlcMCN"), 0);
    EXPECT_EQ(GLO.ORDEN.clip(), "X");
}

TEST_F(MovementConsultation, TheChooserOffersTheNativeConsultationsOnlyInNativeMode) {
    for (const char* mode : {"0", "2"}) {
        demo::ParameterRow p;
        p.key = "Tosk:NativaMCH";
        p.value = mode;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
        const bool native = std::string(mode) != "0";
        driver->clear_log();
        // Every window gets its script in both modes, though in mode 0 two of them must not open.
        // There the chooser refuses its first two presses and still goes on to the payroll
        // movement and the exit.
        driver->script(kSlcMcn, {Act::press("?Close")});
        driver->script(kSlcMcp, {Act::press("?Close")});
        driver->script(kSlcFctKeyOfChooser, {Act::press("?Close")});
        driver->script(kChooser, {Act::press("?MovNativo"), Act::press("?CxP"),
                                  Act::press("?MovNomina"), Act::press("?Salir")});
        TOSK::SLCCONTABILIZA();
        EXPECT_EQ(driver->count_of("abre Tosk:SlcContabiliza Consulta Movimientos Contables"), 1);
        EXPECT_EQ(driver->count_of("rechaza Tosk:SlcContabiliza ?MovNativo"), native ? 0 : 1)
            << mode;
        EXPECT_EQ(driver->count_of("rechaza Tosk:SlcContabiliza ?CxP"), native ? 0 : 1) << mode;
        EXPECT_EQ(driver->count_of("abre Tosk:SlcMCP"), native ? 1 : 0) << mode;
        EXPECT_EQ(driver->count_of("cierra Tosk:SlcMCP"), native ? 1 : 0) << mode;
        EXPECT_EQ(driver->count_of("abre Tosk:SlcFCT Compromisos Financieros"), native ? 1 : 0)
            << mode;
        EXPECT_EQ(driver->count_of("cierra Tosk:SlcFCT"), native ? 1 : 0) << mode;
        // The payroll movement is always offered, opened and closed.
        EXPECT_EQ(driver->count_of("abre Tosk:SlcMCN"), 1) << mode;
        EXPECT_EQ(driver->count_of("cierra Tosk:SlcMCN"), 1) << mode;
        EXPECT_EQ(driver->count_of("cierra Tosk:SlcContabiliza"), 1) << mode;
        EXPECT_EQ(driver->count_of("sin respuesta"), 0) << mode;
    }
}

// Adds voucher headers in MCP and their lines in MCH, tied by MCPCNS, for the consultation that
// shows both. The driver, rights and period come from the parent fixture.
class VoucherConsultation : public MovementConsultation {
  protected:
    void SetUp() override {
        MovementConsultation::SetUp();
        testkit::query("DELETE FROM MCH");
        testkit::query("DELETE FROM MCP");
        // NOM-1 and PRV-1 share LOTE A, so a filter by batch crosses voucher types. The lines of
        // NOM-1 are added with 999999 before 510506, so a list by account has to reorder them.
        voucher("NOM-1", "NOM", "LOTE A", 2500);
        line("NOM-1", "0001", "999999", "CR", 2500);
        line("NOM-1", "0002", "510506", "DB", 2500);
        voucher("NOM-2", "NOM", "LOTE B", 70);
        line("NOM-2", "0001", "510506", "DB", 70);
        voucher("PRV-1", "PRV", "LOTE A", 80);
        line("PRV-1", "0001", "510506", "DB", 80);
        TOSK::MOD.FILTRO_MCP = "";
    }
    // The total goes to both sides of the header and is not worked out from the lines: NOM-2 says
    // 70 on each side but has only a debit line.
    static void voucher(const char* cns, const char* code, const char* batch, double total) {
        rt::OpenedHere mcp(MCP);
        MCP.clear();
        MCP.COMPANIA = GLO.CIAUSR.clip();
        MCP.MCPCNS = cns;
        MCP.COMPROBANTE = code;
        MCP.DOCUMENTO = cns;
        MCP.ANO = "2026";
        MCP.MES = "12";
        MCP.DETALLE = batch;
        MCP.TOTALDEBITO = total;
        MCP.TOTALCREDITO = total;
        MCP.FECHACTABLE = rt::make_date(12, 31, 2026);
        ASSERT_TRUE(MCP.add()) << rt::driver_message();
    }
    static void line(const char* cns, const char* entry, const char* account, const char* side,
                     double value) {
        rt::OpenedHere mch(MCH);
        MCH.clear();
        MCH.COMPANIA = GLO.CIAUSR.clip();
        MCH.MCPCNS = cns;
        MCH.NROASIENTO = entry;
        MCH.CUENTA = account;
        MCH.TIPO = side;
        MCH.VALOR = value;
        MCH.ANO = "2026";
        MCH.MES = "12";
        ASSERT_TRUE(MCH.add()) << rt::driver_message();
    }
    void consult_vouchers(std::vector<Act> acts) {
        acts.push_back(Act::press("?Close"));
        driver->clear_log();
        driver->script(kSlcMcp, std::move(acts));
        TOSK::SLCMCP();
    }
    // The first `n` cells of the rows of a list's last display.
    std::vector<std::string> rows_of(const std::string& list, std::size_t n) const {
        const std::string prefix = std::string("fila ") + kSlcMcp + " " + list + " | ";
        std::vector<std::string> all;
        bool in_rows = false;
        for (const std::string& l : driver->log()) {
            const bool row = l.rfind(prefix, 0) == 0;
            if (row && !in_rows) all.clear();
            in_rows = row;
            if (!row) continue;
            const std::string cells = l.substr(prefix.size());
            // Finds the end of the nth cell. For "NOM | NOM-1 | $2,500.00 | ..." and n = 3, end
            // goes 3, 11, 23, and the first 23 characters are kept. A row with fewer cells is
            // returned whole.
            std::size_t end = 0;
            for (std::size_t k = 0; k < n && end != std::string::npos; ++k) {
                end = cells.find(" | ", k == 0 ? 0 : end + 3);
            }
            all.push_back(cells.substr(0, end));
        }
        return all;
    }
};

TEST_F(VoucherConsultation, ABatchTheExportStampedIsSaidInWordsAndAnyOtherDetailAsItIs) {
    testkit::query("DELETE FROM MCP");
    voucher("NOM-1", "NOM", "demla:ExpMCNMCNMCN2026122026122RPNOMNOM", 2500);
    voucher("NOM-2", "NOM", "LOTE B", 70);
    voucher("NOM-3", "NOM", "demla:ExpMCNMCNMCN20AB12", 10);  // not a month: kept as stored
    consult_vouchers({});
    const std::vector<std::string> rows = rows_of("?Browse:1", 11);
    ASSERT_EQ(rows.size(), 3u);
    // The rows were cut at eleven cells, so the text after the last separator is the eleventh, the
    // detail.
    auto detail = [&](std::size_t i) { return rows[i].substr(rows[i].rfind(" | ") + 3); };
    EXPECT_EQ(detail(0), "Nómina exportada, mes contable diciembre de 2026");
    EXPECT_EQ(detail(1), "LOTE B");
    EXPECT_EQ(detail(2), "demla:ExpMCNMCNMCN20AB12");
    // The stored detail, which the export finds its batch by, is unchanged.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP WHERE DETALLE = "
                                   "'demla:ExpMCNMCNMCN2026122026122RPNOMNOM'"),
              "1");
}

TEST_F(VoucherConsultation, TheFilterOfABatchOrNoneAndTheLinesOfTheHighlightedHeader) {
    // The export's filter of one batch, applied unchanged: its headers only.
    TOSK::MOD.FILTRO_MCP = "COMPANIA = '" + GLO.CIAUSR.clip() + "' AND DETALLE = 'LOTE A'";
    consult_vouchers({});
    EXPECT_EQ(driver->count_of("abre Tosk:SlcMCP Consulta Movimiento Diario Por Comprobante"), 1);
    // NOM-2 belongs to LOTE B and is left out.
    EXPECT_EQ(rows_of("?Browse:1", 3),
              (std::vector<std::string>{"NOM | NOM-1 | $2,500.00", "PRV | PRV-1 | $80.00"}));
    // The first header's lines by account; an account missing in the chart, a blank name.
    EXPECT_EQ(rows_of("?List:MCH", 4),
              (std::vector<std::string>{"510506 | Sueldos (administración) | DB | $2,500.00",
                                        "999999 |  | CR | $2,500.00"}));
    // The second header highlighted: its own line.
    consult_vouchers({Act::select("?Browse:1", 2)});
    EXPECT_EQ(rows_of("?List:MCH", 4),
              (std::vector<std::string>{"510506 | Sueldos (administración) | DB | $80.00"}));

    // The accounting date in its picture.
    const std::vector<std::string> headers = rows_of("?Browse:1", 8);
    // Still the log of the run above; the check guards the front() below.
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers.front().substr(headers.front().rfind(" | ") + 3), "31.12.2026");
    // A blank filter: every header.
    TOSK::MOD.FILTRO_MCP = "";
    consult_vouchers({});
    EXPECT_EQ(rows_of("?Browse:1", 2).size(), 3u);
    // The query by example on the voucher.
    consult_vouchers(
        {Act::press("?Query"), Act::type("?QBE:Comprobante", "PRV"), Act::press("?OK")});
    EXPECT_EQ(rows_of("?Browse:1", 2), (std::vector<std::string>{"PRV | PRV-1"}));
    // A filter the database cannot take shows no header, never every one.
    TOSK::MOD.FILTRO_MCP = "NO_SUCH_FIELD = 1";
    consult_vouchers({});
    EXPECT_TRUE(rows_of("?Browse:1", 2).empty());
}

TEST_F(VoucherConsultation, TheExportOfTheLinesWithTheirEighteenHeadings) {
    const std::filesystem::path before = std::filesystem::current_path();
    // The workbook is looked for in the test's own folder, so that becomes the current one during
    // the export. The current folder belongs to the whole process, hence its return before any
    // check.
    std::filesystem::current_path(dir_.path());
    driver->answer("WINEXPEXCEL", "EXCEL");
    consult_vouchers({Act::press("?Export")});
    std::filesystem::current_path(before);
    const std::string text = testkit::read_workbook(dir_.file("Tosk_SlcMCP.xlsx")).text();
    std::istringstream in(text);
    std::string heading, first;
    std::getline(in, heading);
    std::getline(in, first);
    EXPECT_EQ(heading,
              "Cuenta,Descripcion,Tipo,Valor,Tercero,Area,Departamento,Centro Costo,Producto,"
              "Ubicación,Nro Asiento,Seccion,Grupo,SubGrupo,Consecutivo para Veve Zevuz,"
              "Proyecto,Cantidad(Horas),CNSTABLA");
    // Numbers as their values; the account's name beside it.
    EXPECT_EQ(first, "510506,Sueldos (administración),DB,2500,,,,,,,0002,,,,,,0");
    // The headings and two lines: only those of NOM-1, the first header, out of the four in MCH.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
}

}  // namespace
