// The review windows driven without a screen: the posting controls (search, observation,
// restriction, visibility, deletion, one window per process), the controls by concept and
// the details, the concept-account consultation with the user's data access, the concepts
// without accounts, the movement browse with its form, and the list exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cps.h"
#include "data/tables/cpt.h"
#include "data/tables/mcn.h"
#include "data/tables/sct.h"
#include "data/weplo.h"
#include "legal/review/windows.h"
#include "legal/tests/review_fixture.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/testkit.h"
#include "testkit/workbook.h"

namespace {

using review_fixture::Line;
using rt::Act;

// These keys serve twice: as the names the access rights are granted on, and as the window names
// that scripts and log lines use.
constexpr const char* kControls = "Tosk:WinMCNctl";
constexpr const char* kConcepts = "Tosk:WinMCNctlCPT";
constexpr const char* kDetails = "Tosk:WinSlcMCNctl";
constexpr const char* kRules = "Tosk:SlcCCU";
constexpr const char* kWithout = "Tosk:SlcCPTsinCCU";
constexpr const char* kBrowse = "Tosk:BrwMCN";
constexpr const char* kForm = "Tosk:FrmMCN";

// Runs the windows through a scripted driver: a test stores the acts for a window under its key,
// calls the procedure that opens it, and then reads the driver's log and the process's queues and
// globals.
class ReviewWindows : public review_fixture::Review {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();

    void SetUp() override {
        Review::SetUp();
        set_web_host(false);
        // The windows go by the user's rights on their key, so a test starts with add, change and
        // delete granted; one that needs less grants the same key again.
        for (const char* key :
             {kControls, kConcepts, kDetails, kRules, kWithout, kBrowse, kForm, "WEP045"}) {
            grant(key, true, true, true, false);
        }
        // One object serves as both driver and interface, so window acts, messages and questions
        // end in the same log.
        rt::set_driver(driver);
        rt::set_ui(driver);
        // MOD and GLO belong to the process and keep what an earlier window left, so the period,
        // the queues and the payroll restriction are put back to known values before a test runs.
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        TOSK::MOD.QCBT.free();
        TOSK::MOD.QCPT.free();
        TOSK::MOD.QMCN.free();
        TOSK::MOD.COMPROBANTE = "";
        GLO.TIPO_NOM = "";
        GLO.CLASE_NOM = "";
        GLO.ANO = "";
        GLO.MES = "";
        GLO.PRD = "";
        GLO.FILTRADO = "";
        // Dropped here so that a request found later was made by the test itself.
        clear_weplo_requests();
    }
    void TearDown() override {
        // The scripted driver is detached and the base fixture's interface put back before the
        // base class tears down.
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        Review::TearDown();
    }
    void grant(const char* key, bool add, bool change, bool remove, bool view_only) {
        ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, add, change, remove,
                                view_only));
    }
    // The vouchers the controls list: code, description, difference and observation.
    static std::vector<std::string> vouchers() {
        // Each text runs code, description, debits, credits, difference and observation, as in "XA
        // No definido 100 150 -50 Descuadrado".
        std::vector<std::string> out;
        for (const auto& e : TOSK::MOD.QCBT.entries()) {
            out.push_back(e.COMPROBANTE.clip() + " " + e.DESCRIPCION.clip() + " " +
                          rt::num_text(e.DB) + " " + rt::num_text(e.CR) + " " +
                          rt::num_text(e.DIF) + " " + e.OBS.clip());
        }
        return out;
    }
    static std::vector<std::string> details() {
        std::vector<std::string> out;
        for (const auto& e : TOSK::MOD.QMCN.entries()) {
            out.push_back(rt::clip(e.EMPLEADO.clip() + "|" + e.NOMBRE.clip() + "|" +
                                   rt::num_text(e.DB) + "|" + rt::num_text(e.CR) + "|" +
                                   e.CUENTA.clip() + "|" + e.DESCRIPCION.clip() + "|" +
                                   e.CODINDICE.clip()));
        }
        return out;
    }
    // The distinct rows a window's list showed, in the order first shown.
    std::vector<std::string> shown(const std::string& key, const std::string& list) const {
        // The final separator belongs to the prefix, so cutting the prefix off leaves the cells
        // alone: "0001 | Salario básico | ...".
        const std::string prefix = "fila " + key + " " + list + " | ";
        std::vector<std::string> out;
        for (const std::string& line : driver->log()) {
            if (line.rfind(prefix, 0) != 0) continue;
            const std::string cells = line.substr(prefix.size());
            // A redrawn list logs its rows again, so repeats are dropped. Two records with equal
            // cells therefore count as one here.
            if (std::find(out.begin(), out.end(), cells) == out.end()) out.push_back(cells);
        }
        return out;
    }
    long seen(const std::string& line) const { return driver->count_of(line); }
    // The closing press is appended here, so callers list only what happens before it. The script
    // is stored before the call because the window plays it while it is open.
    void controls(std::vector<Act> acts) {
        acts.push_back(Act::press("?Cancel"));
        driver->script(kControls, std::move(acts));
        TOSK::WINMCNCTL();
    }
    static std::string file_text(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ReviewWindows, TheControlsListEachVoucherWithItsSumsAndObservation) {
    const Line lines[] = {
        {"NOM", "E001", "0001", "510506", "DB", 10}, {"NOM", "E001", "0001", "250505", "CR", 10},
        {"XA", "E001", "0001", "510506", "DB", 100}, {"XA", "E001", "0001", "250505", "CR", 150},
        {"XB", "E001", "0001", "510506", "DB", 0.1}, {"XB", "E001", "0001", "510506", "DB", 0.2},
        {"XB", "E001", "0001", "250505", "CR", 0.3}, {"XZ", "E001", "0001", "510506", "DB", 0},
        {"XZ", "E001", "0001", "250505", "CR", 0},
    };
    for (const Line& l : lines) add(l);

    // Before the search the list, its check boxes and the delete button are hidden.
    controls({Act::press("?Button5"), Act::type("?LOC:MCN", "1"), Act::key_press(rt::kAltF11),
              Act::press("?Button7")});
    // The first two acts come before the search, so both controls are still hidden and refuse
    // them; a refusal is logged as "rechaza" with the window and the control.
    EXPECT_EQ(seen("rechaza Tosk:WinMCNctl ?Button5"), 1);
    // Alt+F11 sends a request that carries the window key with its colon turned into an
    // underscore.
    const auto asked = weplo_requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "O_TRAERTF Tosk_WinMCNctl"), asked.end());
    EXPECT_EQ(seen("rechaza Tosk:WinMCNctl ?LOC:MCN"), 1);
    // The queue holds the observation cut to twenty characters, "Revise Valores en Ce"; the search
    // itself returns the whole text. XB shows 0.3 on both sides although its debits were added as
    // 0.1 and 0.2.
    EXPECT_EQ(vouchers(),
              (std::vector<std::string>{
                  "NOM Nómina 10 10 0 OK", "XA No definido 100 150 -50 Descuadrado",
                  "XB No definido 0.3 0.3 0 OK", "XZ No definido 0 0 0 Revise Valores en Ce"}));
    EXPECT_EQ(seen("mensaje"), 0);
    // The bar must reach 1000 at some point of the search; the values it shows on the way are left
    // open.
    const auto bar = driver->progress_values(kControls);
    EXPECT_NE(std::find(bar.begin(), bar.end(), 1000), bar.end());
    EXPECT_EQ(bar.back(), 0);  // reset after the search
    // The screen shows amounts with the list's picture, -$50.00, while the queue entry holds the
    // number -50.
    const auto rows = shown(kControls, "?List:QCBT");
    EXPECT_NE(std::find(rows.begin(), rows.end(),
                        "XA | No definido | $100.00 | $150.00 | -$50.00 | Descuadrado"),
              rows.end())
        << testing::PrintToString(rows);

    // Ticking "Solo Descuadrados ?" empties the list until "Iniciar": then the vouchers not
    // "OK" are listed, the zero voucher among them.
    driver->clear_log();
    // The tick on the concept control stands between the filter's tick and the second search. Its
    // refusal shows that the filter's tick itself emptied the list, not just the search after it.
    controls({Act::press("?Button7"), Act::type("?LOC:SOLODESC", "1"),
              Act::type("?LOC:VERICPT", "1"), Act::press("?Button7")});
    EXPECT_EQ(seen("rechaza Tosk:WinMCNctl ?LOC:VERICPT"), 1);
    EXPECT_EQ(vouchers(), (std::vector<std::string>{"XA No definido 100 150 -50 Descuadrado",
                                                    "XZ No definido 0 0 0 Revise Valores en Ce"}));

    // A period without lines and a blank month: an empty list, no message.
    for (const char* month : {"11", ""}) {
        driver->clear_log();
        // The period is set in the process globals, not typed, so it must be in place before the
        // window opens.
        TOSK::MOD.MES_M = month;
        controls({Act::press("?Button7"), Act::press("?Button5")});
        EXPECT_TRUE(vouchers().empty()) << month;
        EXPECT_EQ(seen("rechaza Tosk:WinMCNctl ?Button5"), 1) << month;
        EXPECT_EQ(seen("mensaje"), 0) << month;
    }
}

TEST_F(ReviewWindows, ThePayrollRestrictionOfTheControls) {
    // Lines a and b balance in type 01, period 1; c adds 30 of debit in period 2 and d adds 50 in
    // type 02. Hence 100 + 30 + 50 = 180 unrestricted, 130 for type 01 and 100 for its period 1.
    Line a{"NOM", "E001", "0001", "510506", "DB", 100};
    Line b{"NOM", "E001", "0001", "250505", "CR", 100};
    Line c{"NOM", "E001", "0001", "510506", "DB", 30};
    c.period = "2";
    Line d{"NOM", "E001", "0001", "510506", "DB", 50};
    d.type = "02";
    for (const Line& l : {a, b, c, d}) add(l);
    struct Case {
        const char* mode;
        const char* type;
        const char* period;
        std::vector<std::string> listed;
    } cases[] = {
        {"No", "", "", {"NOM Nómina 180 100 80 Descuadrado"}},
        // A blank payroll type in mode "S": "Iniciar" empties the list and searches nothing.
        {"Nomina", "", "", {}},
        {"Nomina", "01", "", {"NOM Nómina 130 100 30 Descuadrado"}},
        {"Nomina Periodo", "01", "1", {"NOM Nómina 100 100 0 OK"}},
        {"Nomina Periodo", "01", "", {}},
    };
    for (const Case& k : cases) {
        GLO.TIPO_NOM = k.type;
        // The class goes with the type: both are given or both are blank, so the blank-type cases
        // carry no class that could match lines by itself.
        GLO.CLASE_NOM = *k.type ? "01" : "";
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = k.period;
        driver->clear_log();
        controls({Act::type("?LOC:PORNOM", k.mode), Act::press("?Button7")});
        // An incomplete restriction must give an empty list; if it fell back to the unrestricted
        // search, 180 of debits would show here.
        EXPECT_EQ(vouchers(), k.listed) << k.mode << " " << k.type << " " << k.period;
        // The payroll groups show by mode: a hidden entry refuses what is typed.
        const bool type_group = std::string(k.mode) != "No";
        // "Nomina" shows the class but not the period, "Nomina Periodo" shows both and "No" shows
        // neither.
        const bool period_group = std::string(k.mode) == "Nomina Periodo";
        // The second run looks at the entries alone, and clearing the log keeps the lines of the
        // search out of its counts.
        driver->clear_log();
        controls({Act::type("?LOC:PORNOM", k.mode),
                  Act::type("?GLO:CLASE_NOM", GLO.CLASE_NOM.str()),
                  Act::type("?GLO:PRD", k.period)});
        EXPECT_EQ(seen("rechaza Tosk:WinMCNctl ?GLO:CLASE_NOM"), type_group ? 0 : 1) << k.mode;
        EXPECT_EQ(seen("rechaza Tosk:WinMCNctl ?GLO:PRD"), period_group ? 0 : 1) << k.mode;
    }
}

TEST_F(ReviewWindows, APayrollPeriodOfAnotherMonthIsRefusedWithTheTwoLineMessage) {
    // Takes the first November period of the demo data, whatever its type, class and number. The
    // accounting month set by the fixture is December, so the two cannot agree.
    const std::string period = testkit::query_joined(
        "SELECT TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO FROM CPR WHERE ANO = '2026' AND MES = "
        "'11' ORDER BY TIPO_NOM, CLASE_NOM, PERIODO",
        "{} {} {} {} {}", "\n");
    std::istringstream in(period);
    std::string type, klass, year, month, number;
    in >> type >> klass >> year >> month >> number;
    // The number is the last of the five values read, so a text in it proves that the other four
    // were read too.
    ASSERT_FALSE(number.empty()) << period;
    GLO.TIPO_NOM = type;
    GLO.CLASE_NOM = klass;
    GLO.MES = month;
    GLO.PRD = number;
    // All but the year is in place before the window opens; typing the year completes the period
    // and sets off the check.
    controls({Act::type("?LOC:PORNOM", "Nomina Periodo"), Act::type("?GLO:ANO", year)});
    EXPECT_EQ(seen("mensaje El periodo de nómina es de noviembre de 2026, no del mes contable: "
                   "diciembre de 2026 / Atención Verifique"),
              1);
    // The refusal does not blank the entries: the month and the number stay as they were given.
    EXPECT_EQ(GLO.MES.clip(), month);
    EXPECT_EQ(GLO.PRD.clip(), number);
}

TEST_F(ReviewWindows, TheAccountingPeriodAndPayrollLookups) {
    add({"NOM", "E001", "0001", "510506", "DB", 10});
    // A year of the calendar with the month in hand is taken as it is; the period list of
    // the postings is emptied with the list.
    GLO.QCN.buffer = QcnEntry{};
    // An entry is put in the queue first; without it the count of zero below would prove nothing.
    GLO.QCN.add();
    controls({Act::press("?Button7"), Act::type("?glo:ano_a", "2026")});
    EXPECT_EQ(seen("abre FRN2:BRWCPC"), 0);
    EXPECT_EQ(GLO.QCN.records(), 0);
    EXPECT_TRUE(vouchers().empty());
    EXPECT_EQ(TOSK::MOD.MES_M.clip(), "12");
    // A year the calendar lacks opens its browse; the period chosen gives year and month.
    driver->clear_log();
    // The script of the calendar browse picks its first row, whichever period that is in the demo
    // company.
    driver->script("FRN2:BRWCPC", {Act::select("?Browse:1", 1), Act::press("?Select")});
    controls({Act::type("?glo:ano_a", "2031")});
    EXPECT_EQ(seen("abre FRN2:BRWCPC"), 1);
    // Because the row picked depends on the demo's calendar, the result is checked against the
    // table: exactly one period of the company has the year and month now in the globals.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CPC WHERE COMPANIA = 'PRINCIPAL' AND ANO "
                                   "= '" +
                                   TOSK::MOD.ANO_A.clip() + "' AND MES = '" +
                                   TOSK::MOD.MES_M.clip() + "'"),
              "1")
        << TOSK::MOD.ANO_A.clip() << TOSK::MOD.MES_M.clip();
    // Cancelled, the year typed stays and the focus goes back to it.
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    driver->clear_log();
    // Closing the browse without a choice must also leave the month alone, at 12.
    driver->script("FRN2:BRWCPC", {Act::press("?Close")});
    controls({Act::type("?glo:ano_a", "2031")});
    EXPECT_EQ(TOSK::MOD.ANO_A.clip(), "2031");
    EXPECT_EQ(TOSK::MOD.MES_M.clip(), "12");

    // A payroll type the payrolls lack opens their browse; the payroll chosen gives its
    // class.
    TOSK::MOD.ANO_A = "2026";
    // The browse's first row has to be the first payroll by type and class. Only the text up to
    // the first line break, that is the first pair, is compared below.
    const std::string payroll = testkit::query_joined(
        "SELECT TIPO_NOM, CLASE_NOM FROM NOM ORDER BY TIPO_NOM, CLASE_NOM", "{} {}", "\n");
    driver->clear_log();
    driver->script("NOM:SLCNOM", {Act::select("?Browse:1", 1), Act::press("?Select")});
    controls({Act::type("?LOC:PORNOM", "Nomina"), Act::type("?GLO:TIPO_NOM", "ZZ")});
    EXPECT_EQ(seen("abre NOM:SLCNOM"), 1);
    EXPECT_EQ(GLO.TIPO_NOM.clip() + " " + GLO.CLASE_NOM.clip(),
              payroll.substr(0, payroll.find('\n')));
}

TEST_F(ReviewWindows, TheStructureOfTheDetailsAndAConceptMissingFromTheConcepts) {
    add({"NOM", "E001", "0001", "510506", "DB", 10});
    add({"NOM", "E001", "0001", "250505", "CR", 10});
    add({"NOM", "E001", "9999", "510506", "DB", 5});
    add({"NOM", "E001", "9999", "250505", "CR", 5});
    const std::string structures = testkit::query_joined(
        "SELECT INDICE FROM TRC WHERE COMPANIA = 'PRINCIPAL' ORDER BY INDICE", "{}", "\n");
    // The scripted lookup picks its first row, so at least one structure has to exist.
    ASSERT_FALSE(structures.empty());
    driver->script("XOBE0:SLCTRC", {Act::select("?Browse:1", 1), Act::press("?Select")});
    // The unknown structure name opens the structures' lookup first. Then concept 9999 is
    // highlighted, and "?LOC:CPT" and "?LOC:GENCBT" are ticked in turn: each finds no concept
    // record, which makes two messages and no rules window.
    driver->script(kConcepts, {
                                  Act::type("?GLO:INDICE", "NoExiste"),
                                  Act::select("?List:QCPT", 2),  // 9999, not in CPT
                                  Act::type("?LOC:CPT", "1"),
                                  Act::type("?LOC:GENCBT", "1"),
                                  Act::press("?Cancel"),
                              });
    // The voucher is highlighted before the tick, because the concept window works on the voucher
    // selected here.
    controls(
        {Act::press("?Button7"), Act::select("?List:QCBT", 1), Act::type("?LOC:VERICPT", "1")});
    EXPECT_EQ(seen("abre XOBE0:SLCTRC"), 1);
    EXPECT_EQ(seen("mensaje Concepto 9999 No encontrado  / Revise"), 2);
    EXPECT_EQ(seen("abre Tosk:SlcCCU"), 0);
    const auto concepts = shown(kConcepts, "?List:QCPT");
    ASSERT_EQ(concepts.size(), 2u);
    // Twenty-three characters cover the code, the description and their separators; the amounts
    // after them are not checked.
    EXPECT_EQ(concepts[1].substr(0, 23), "9999 | No encontrado | ");
}

TEST_F(ReviewWindows, TheMovementClassificationRestrictsTheControlsAndTheBrowse) {
    Line d1{"NOM", "E001", "0001", "510506", "DB", 10};
    d1.division = "D1";
    Line d2{"NOM", "E002", "0001", "510506", "DB", 7};
    d2.division = "D2";
    add(d1);
    add(d2);
    for (const char* key : {"Tosk:WinClaMCNctl", "Demla:FrmQCLctl"})
        grant(key, true, true, true, false);
    // "Division" (the sixteenth field) from D1 to D1.
    const auto choose_division = [&] {
        // The first window opens the condition form on "?Indicar", so both scripts are stored
        // before either window runs. A stored script serves one opening, which is why the lambda
        // is called again for the browse.
        driver->script("Tosk:WinClaMCNctl", {Act::select("?List", 16), Act::press("?Indicar"),
                                             Act::press("?Continuar")});
        driver->script("Demla:FrmQCLctl",
                       {Act::type("?QCL:CNS", "1"), Act::type("?QCL:DESDE", "D1"),
                        Act::type("?QCL:HASTA", "D1"), Act::press("?Aceptar")});
    };
    choose_division();
    controls({Act::type("?LOC:PORNOM", "Clasificado"), Act::press("?Button7")});
    // E002's 7 lies in D2 and drops out, which leaves 10 of debit without a credit.
    EXPECT_EQ(vouchers(), (std::vector<std::string>{"NOM Nómina 10 0 10 Descuadrado"}));
    // The global is left with the whole condition: the accounting year and month as well as the
    // range of the division.
    EXPECT_EQ(GLO.FILTRADO.clip(),
              " ANO = '2026' AND  MES = '12' AND DIVISION  >= 'D1' AND DIVISION <= 'D1'");

    // The browse's "Clasificacion": only the division's line; cancelled, the list stays.
    TOSK::MOD.QCBT.buffer.COMPROBANTE = "NOM";
    driver->clear_log();
    choose_division();
    // Two presses but one stored script: the second opening of the classification window finds
    // none and closes, which stands for a cancel.
    driver->script(kBrowse, {Act::press("?Clasificacion"), Act::press("?Clasificacion"),
                             Act::press("?Close")});
    TOSK::BRWMCN("N");
    EXPECT_EQ(seen("abre Tosk:WinClaMCNctl"), 2);  // the second closed without a script
    // The rows listed after the first classification (the second, cancelled, keeps them):
    // E001's only.
    std::vector<std::string> after;
    // The scan starts at the first closing of the classification window, because the rows logged
    // before it may still include E002's line.
    bool classified = false;
    for (const std::string& l : driver->log()) {
        if (l.rfind("cierra Tosk:WinClaMCNctl", 0) == 0) classified = true;
        if (classified && l.rfind("fila Tosk:BrwMCN ?Browse:1", 0) == 0) after.push_back(l);
    }
    // Guards the loop below, which would pass on an empty list.
    ASSERT_FALSE(after.empty());
    for (const std::string& l : after) EXPECT_NE(l.find("| E001 |"), std::string::npos) << l;
    // The queue of classification conditions must be empty again once the browse has closed.
    EXPECT_EQ(GLO.QCL.records(), 0);
}

TEST_F(ReviewWindows, TheDeletionOfAVouchersPosting) {
    // dec1 and dec2 share a payroll type in periods 1 and 2, dec3 is of another type and nov of
    // another month, so the lines that remain tell which restriction a deletion applied.
    Line dec1{"NOM", "E001", "0001", "510506", "DB", 100};
    Line dec2{"NOM", "E001", "0001", "250505", "CR", 100};
    dec2.period = "2";
    Line dec3{"NOM", "E002", "0001", "510506", "DB", 70};
    dec3.type = "02";
    Line nov{"NOM", "E001", "0001", "510506", "DB", 5};
    nov.month = "11";
    // Starts a part from the same four lines, whatever the one before it deleted.
    const auto fill = [&] {
        testkit::query("DELETE FROM MCN");
        for (const Line& l : {dec1, dec2, dec3, nov}) add(l);
    };
    // Gives the remaining lines as month, period and type, so "12 2 01" is dec2.
    const auto left = [] {
        return testkit::query_joined(
            "SELECT MES, PERIODO_N, TIPO_NOM FROM MCN ORDER BY MES, PERIODO_N, TIPO_NOM",
            "{} {} {}", " ");
    };

    // Answering No changes nothing.
    fill();
    // The answer is stored before the window runs, because the question comes up while the script
    // is playing.
    driver->question_answers = {false};
    controls({Act::press("?Button7"), Act::select("?List:QCBT", 1), Act::press("?Button5")});
    EXPECT_EQ(seen("mensaje Borrado No Realizado / ! No Acepto el Borrado"), 1);
    EXPECT_EQ(lines(), 4);

    // Mode "N": every payroll's lines of the voucher in the month go; November stays.
    driver->clear_log();
    driver->question_answers = {true};
    controls({Act::press("?Button7"), Act::select("?List:QCBT", 1), Act::press("?Button5")});
    EXPECT_EQ(seen("pregunta Borrar Contabilizacion  ? / Controles de Contabilización"), 1);
    // The three December lines are gone, both periods and both types among them; "11 1 01" is nov.
    EXPECT_EQ(left(), "11 1 01");
    EXPECT_TRUE(vouchers().empty());  // searched again: nothing left of it
    EXPECT_EQ(trace_count("Borrada la contabilizacion del comprobante NOM 2026/12: 3 lineas"), 1);

    // Mode "P": only that payroll period's lines.
    fill();
    driver->clear_log();
    driver->question_answers = {true};
    // The payroll period is set in the globals beforehand, so typing the mode is enough to make
    // the restriction complete.
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "01";
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
    controls({Act::type("?LOC:PORNOM", "Nomina Periodo"), Act::press("?Button7"),
              Act::select("?List:QCBT", 1), Act::press("?Button5")});
    // Only dec1 is of type 01 and period 1. The rest sorts as nov, dec3 and dec2.
    EXPECT_EQ(left(), "11 1 01 12 1 02 12 2 01");

    // Without a voucher highlighted nothing is asked.
    driver->clear_log();
    // The search fills the list and shows the delete button, but no row is selected, so the press
    // is accepted and ends in the message.
    controls({Act::press("?Button7"), Act::press("?Button5")});
    EXPECT_EQ(seen("mensaje Seleccione un Comprobante / Atención"), 1);
    EXPECT_EQ(seen("pregunta"), 0);
}

TEST_F(ReviewWindows, OneControlsWindowPerProcess) {
    // While one controls window waits on another thread, a second opening is refused: the
    // control queues and globals are the process's.
    std::atomic<bool> refused{false};
    // The first window holds itself open until the flag is set, which makes the overlap certain
    // instead of a matter of timing.
    driver->script(kControls,
                   {Act::wait_until([&] { return refused.load(); }), Act::press("?Cancel")});
    const int first = rt::START([](const std::vector<std::string>&) { TOSK::WINMCNCTL(); }, 0);
    // Waits until the first window exists; a call made sooner could take its place and be the one
    // that opens.
    while (rt::window_handle(kControls) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    TOSK::WINMCNCTL();
    // Raised only after the second call has returned, so the first window was still open during
    // the whole of that call.
    refused = true;
    // The log is read after the first thread has ended, so that its lines are complete and no
    // longer change.
    rt::wait_thread(first);
    EXPECT_EQ(seen("mensaje Controles de Contabilización ya está abierto / Controles de "
                   "Contabilización"),
              1);
    EXPECT_EQ(seen("abre Tosk:WinMCNctl"), 1);
    // Closed, it opens again.
    controls({});
    // The log was not cleared, so the count covers the first window and this one.
    EXPECT_EQ(seen("abre Tosk:WinMCNctl"), 2);
}

// The detail rows as employee, debit, credit and account (the difference on totals rows).
std::vector<std::string> detail_rows() {
    std::vector<std::string> out;
    for (const auto& e : TOSK::MOD.QMCN.entries()) {
        // Totals rows of the "Normal" kind have a blank employee, so their name stands in: " Total
        // Empleado 1500 1200 300.00", with the name's own leading blank. The account is trimmed on
        // both sides because on totals rows it holds a right-aligned difference.
        out.push_back((e.EMPLEADO.blank() ? e.NOMBRE.clip() : e.EMPLEADO.clip()) + " " +
                      rt::num_text(e.DB) + " " + rt::num_text(e.CR) + " " +
                      rt::trim(e.CUENTA.str()) +
                      (e.CODINDICE.blank() ? "" : " " + e.CODINDICE.clip()));
    }
    return out;
}

class ReviewDetails : public ReviewWindows {
  protected:
    void SetUp() override {
        ReviewWindows::SetUp();
        // Concept 0001 sums 3,500 of debit and 3,100 of credit: E001 is 300 out, E002 balances and
        // E003 is 100 out. Concept 0020 balances at 40.
        Line lines[] = {
            {"NOM", "E001", "0001", "510506", "DB", 1500},
            {"NOM", "E001", "0001", "250505", "CR", 1200},
            {"NOM", "E002", "0001", "510506", "DB", 1000},
            {"NOM", "E002", "0001", "250505", "CR", 1000},
            {"NOM", "E003", "0001", "510506", "DB", 1000},
            {"NOM", "E003", "0001", "250505", "CR", 900},
            {"NOM", "E001", "0020", "510506", "DB", 40},
            {"NOM", "E001", "0020", "250505", "CR", 40},
        };
        for (Line& l : lines) {
            // Only E003 carries a division, so a test on that structure can tell rows with a code
            // from rows without one.
            if (std::string(l.employee) == "E003") l.division = "D1";
            add(l);
        }
    }
    // Plays the part of the calling window: it puts the voucher and the concept in the queue
    // buffers that the details window works from, with the difference that decides the kind it
    // opens in.
    void details_of(const char* concept_code, double difference, std::vector<Act> acts = {}) {
        TOSK::MOD.QCBT.buffer.COMPROBANTE = "NOM";
        TOSK::MOD.QCPT.buffer = TOSK::QcptEntry{};
        TOSK::MOD.QCPT.buffer.CONCEPTO = concept_code;
        TOSK::MOD.QCPT.buffer.DIF = difference;
        acts.push_back(Act::press("?Cancel"));
        driver->script(kDetails, std::move(acts));
        // Emptied before the call, so that rows of the previous one cannot pass for this one's.
        TOSK::MOD.QMCN.free();
        TOSK::WINSLCMCNCTL("Concepto", "N");
    }
};

TEST_F(ReviewDetails, TheThreeDetailKindsOfAConcept) {
    // A concept without difference opens in "Normal": every line and a totals row per
    // employee whose account column holds the difference as text.
    TOSK::MOD.INDICE = "Division";
    // The difference passed is 0 although the lines of 0001 do differ: the opening kind follows
    // the value in the buffer, not the lines.
    details_of("0001", 0);
    EXPECT_EQ(
        detail_rows(),
        (std::vector<std::string>{
            "E001 1500 0 510506", "E001 0 1200 250505", " Total Empleado 1500 1200 300.00",
            "E002 1000 0 510506", "E002 0 1000 250505", " Total Empleado 1000 1000 0.00",
            "E003 1000 0 510506 D1", "E003 0 900 250505 D1", " Total Empleado 1000 900 100.00"}));
    // "Totales": one row per employee.
    details_of("0001", 0, {Act::type("?LOC:TIPODET", "Totales")});
    // In this kind the totals row carries the employee's code, where "Normal" has the text " Total
    // Empleado".
    EXPECT_EQ(detail_rows(),
              (std::vector<std::string>{"E001 1500 1200 300.00", "E002 1000 1000 0.00",
                                        "E003 1000 900 100.00"}));
    // A concept with a difference opens in "Diferencias": the balanced employee is left
    // out, each other one is a totals row followed by his lines by account.
    TOSK::MOD.INDICE = "";
    // The 400 agrees with the lines, 3,500 - 3,100, and no act chooses the kind. Within an
    // employee 250505 now comes before 510506, while "Normal" gave them the other way round.
    details_of("0001", 400);
    EXPECT_EQ(detail_rows(),
              (std::vector<std::string>{"E001 1500 1200 300.00", "E001 0 1200 250505",
                                        "E001 1500 0 510506", "E003 1000 900 100.00",
                                        "E003 0 900 250505", "E003 1000 0 510506"}));
}

TEST_F(ReviewDetails, TheLinesInErrorOfAVoucher) {
    // The lines of the set-up go first, since the list of errors covers the whole voucher and not
    // one concept.
    testkit::query("DELETE FROM MCN");
    require_third_party("237005");
    known_third_party("800111222");
    Line sound{"NOM", "E001", "0001", "510506", "DB", 100};
    Line missing{"NOM", "E001", "0020", "519999", "DB", 10};
    Line blank{"NOM", "E001", "0020", "", "DB", 11};
    Line reversal{"NOM", "E001", "0020", "510506", "CR", 12};
    // The description alone puts this line in the list: its account is the one the sound line
    // uses.
    reversal.description = "Reversion con error";
    Line no_nit{"NOM", "E002", "1001", "237005", "CR", 13};
    Line with_nit{"NOM", "E002", "1001", "237005", "CR", 14, "800111222"};
    Line other{"NOM", "E002", "1001", "510506", "CR", 15};  // requires no third party
    TOSK::MOD.QCBT.buffer.COMPROBANTE = "NOM";
    TOSK::MOD.QCPT.buffer.CONCEPTO = "0001";  // mode "Cuenta" clears it
    // A voucher whose lines are all sound lists nothing, without totals rows.
    for (const Line& l : {sound, with_nit, other}) add(l);
    driver->script(kDetails, {Act::type("?LOC:TIPODET", "Totales"), Act::press("?Cancel")});
    TOSK::WINSLCMCNCTL("Cuenta", "N");
    EXPECT_TRUE(detail_rows().empty());
    EXPECT_EQ(seen("rechaza Tosk:WinSlcMCNctl ?LOC:TIPODET"), 1);  // hidden in this mode
    EXPECT_TRUE(TOSK::MOD.QCPT.buffer.CONCEPTO.blank());

    for (const Line& l : {missing, blank, reversal, no_nit}) add(l);
    driver->script(kDetails, {Act::press("?Cancel")});
    // The mode is given in small letters here and must work like "Cuenta" above.
    TOSK::WINSLCMCNCTL("cuenta", "N");
    std::vector<std::string> listed;
    for (const auto& e : TOSK::MOD.QMCN.entries()) {
        listed.push_back(e.CUENTA.clip() + " " + e.DESCRIPCION.clip());
    }
    // E001's three lines come first, by account, with the blank account ahead of 510506; E002's
    // 237005 follows although it is the lower number. The blank account is what leaves the first
    // text with a leading space.
    EXPECT_EQ(listed,
              (std::vector<std::string>{" Error No en PUC", "510506 Reversion con error",
                                        "519999 Error No en PUC", "237005 Error Sin Tercero"}));
}

TEST_F(ReviewDetails, TheConceptControlOpensTheConceptsTheDetailsAndTheRules) {
    // The first act asks for the details with no concept highlighted and must bring only the
    // message. After the selection the same act opens the details, and "?LOC:CPT" opens the rules.
    driver->script(kConcepts, {
                                  Act::type("?LOC:MCN", "1"),  // no concept highlighted
                                  Act::select("?List:QCPT", 1),
                                  Act::type("?LOC:MCN", "1"),
                                  Act::type("?LOC:CPT", "1"),
                                  Act::press("?Cancel"),
                              });
    driver->script(kDetails, {Act::press("?Cancel")});
    driver->script(kRules, {Act::press("?Close")});
    controls(
        {Act::press("?Button7"), Act::select("?List:QCBT", 1), Act::type("?LOC:VERICPT", "1")});
    EXPECT_EQ(seen("mensaje Seleccione un Concepto / Atención"), 1);
    // Concept descriptions are cut to twenty characters in this list, as "Subsidio de transpor"
    // shows.
    EXPECT_EQ(shown(kConcepts, "?List:QCPT"),
              (std::vector<std::string>{
                  "0001 | Salario básico | $3,500.00 | $3,100.00 | $400.00 | Descuadrado",
                  "0020 | Subsidio de transpor | $40.00 | $40.00 | $0.00 | OK"}));
    // The concept with a difference opened its details in "Diferencias".
    const auto rows = shown(kDetails, "?List:QMCN");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].substr(0, 4), "E001");
    EXPECT_EQ(seen("abre Tosk:SlcCCU"), 1);
    // The queues of the concept control are emptied after it; the globals blanked.
    EXPECT_EQ(TOSK::MOD.QCPT.records(), 0);
    EXPECT_EQ(TOSK::MOD.QMCN.records(), 0);
    EXPECT_TRUE(TOSK::MOD.COMPROBANTE.blank());
    EXPECT_TRUE(TOSK::MOD.INDICE.blank());
}

class ReviewRules : public ReviewWindows {
  protected:
    // Adds a rule for concept 0991 and returns the highest CNSCCU of the table as the number of
    // that rule, which relies on numbers that rise with each insert. substitution() needs the
    // number to attach its texts.
    long rule(const char* account, const char* cost_centre, const char* voucher,
              const char* posting, const char* applies) {
        rt::OpenedHere ccu(CCU);
        CCU.clear();
        CCU.CONCEPTO = "0991";
        CCU.CUENTA = account;
        CCU.CCOSTO = cost_centre;
        CCU.COMPROBANTE = voucher;
        CCU.IDF_PRV = posting;
        CCU.IND_APLICA = applies;
        CCU.TIPO = "D";
        // EXPECT rather than ASSERT, because the fatal form can only be used in a function that
        // returns void.
        EXPECT_TRUE(CCU.add()) << rt::driver_message();
        return std::stol(testkit::query_value("SELECT MAX(CNSCCU) FROM CCU"));
    }
    void substitution(long rule_id, int priority, const char* data) {
        rt::OpenedHere cps(CPS);
        CPS.clear();
        CPS.CNSCCU = static_cast<std::int32_t>(rule_id);
        CPS.PRIORIDAD = static_cast<std::int16_t>(priority);
        CPS.DATO = data;
        EXPECT_TRUE(CPS.add()) << rt::driver_message();
    }
    // The rules listed: account, cost centre, voucher, "Aplica a" and "Descripcion".
    std::vector<std::string> rules_shown() const {
        std::vector<std::string> out;
        for (const std::string& row : shown(kRules, "?Browse:1")) {
            std::vector<std::string> cells;
            std::size_t from = 0;
            for (;;) {
                const std::size_t bar = row.find(" | ", from);
                // On the last cell the search finds no separator and the length runs to the end of
                // the row, so the cell is stored before the loop stops.
                cells.push_back(row.substr(from, bar - from));
                if (bar == std::string::npos) break;
                from = bar + 3;
            }
            // Reorders the cells, since the list shows the cost centre before the account. A rule
            // whose codes have no text ends in a bare slash: "510527 200 NOM /".
            out.push_back(cells[2] + " " + cells[1] + " " + cells[3] + " " + cells[4] + "/" +
                          cells[10]);
        }
        return out;
    }
    // The rules window works on the concept in the CPT record, so the record is set just before
    // the call. The log is cleared first, which limits rules_shown() to this consultation.
    void consult(std::vector<Act> acts = {}) {
        acts.push_back(Act::press("?Close"));
        driver->clear_log();
        driver->script(kRules, std::move(acts));
        CPT.clear();
        CPT.CONCEPTO = "0991";
        TOSK::SLCCCU();
    }
};

TEST_F(ReviewRules, TheRulesOfAConceptWithTheirSubstitutionsAndTheUsersDataAccess) {
    // The rules are added as 510506, 510527 and 250505, so the list must sort them by account to
    // give the order expected below.
    const long nom = rule("510506", "100", "NOM", "N", "2");
    rule("510527", "200", "NOM", "n", "9");  // codes compared as stored: blank texts
    const long prv = rule("250505", "100", "PRV", "S", "1");
    substitution(nom, 1, "NOM-A");
    substitution(nom, 2, "NOM-B");
    substitution(prv, 1, "PRV-A");

    // Every voucher: the three rules in account order; the first highlighted shows its
    // substitutions, the second one chosen its own.
    consult({Act::select("?Browse:1", 2)});
    EXPECT_EQ(rules_shown(),
              (std::vector<std::string>{"250505 100 PRV No/Provision",
                                        "510506 100 NOM Cta X Pagar/Nomina", "510527 200 NOM /"}));
    const auto subs = shown(kRules, "?List:CPS");
    // One substitution of the rule highlighted on opening, then the two of the row selected, in
    // priority order.
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_NE(subs[0].find("PRV-A"), std::string::npos);
    EXPECT_NE(subs[1].find("NOM-A"), std::string::npos);
    EXPECT_NE(subs[2].find("NOM-B"), std::string::npos);

    // One voucher.
    TOSK::MOD.COMPROBANTE = "NOM";
    consult();
    EXPECT_EQ(rules_shown(),
              (std::vector<std::string>{"510506 100 NOM Cta X Pagar/Nomina", "510527 200 NOM /"}));
    // A blank voucher stands for all of them; it is set back so that only the data access limits
    // the next consultation.
    TOSK::MOD.COMPROBANTE = "";

    // A user whose data access denies cost centre 200 does not see its rule; an entry on
    // another structure plays no part in the rules.
    WEP.QWEPSGA.free();
    for (auto [structure, value] : {std::pair{"Ccosto", "200"}, std::pair{"Area", "A1"}}) {
        WEP.QWEPSGA.buffer = AccessEntry{};
        WEP.QWEPSGA.buffer.ESTRUCTURA = structure;
        WEP.QWEPSGA.buffer.MODULO = "Nomina";
        WEP.QWEPSGA.buffer.DATO = value;
        // With this flag the entry denies its value, so cost centre 200 takes the rule of 510527
        // out of the list.
        WEP.QWEPSGA.buffer.EXCLUYE = 1;
        WEP.QWEPSGA.add();
    }
    consult();
    // The access queue belongs to the process, so it is emptied as soon as the window has closed,
    // ahead of the checks.
    WEP.QWEPSGA.free();
    EXPECT_EQ(rules_shown(), (std::vector<std::string>{"250505 100 PRV No/Provision",
                                                       "510506 100 NOM Cta X Pagar/Nomina"}));
    EXPECT_EQ(seen("alto"), 0);
}

TEST(ReviewRuleTexts, CodesAsStored) {
    EXPECT_EQ(TOSK::review::rule_posting_text("A"), "Autoliquidacion");
    EXPECT_EQ(TOSK::review::rule_posting_text("T"), "Tesoreria");
    // Codes are matched exactly: "A" has a text and "a" has none. A code without a text gives an
    // empty string.
    EXPECT_EQ(TOSK::review::rule_posting_text("a"), "");
    EXPECT_EQ(TOSK::review::rule_applies_text("3"), "Cta X Cobrar");
    EXPECT_EQ(TOSK::review::rule_applies_text("4"), "Bancos");
    EXPECT_EQ(TOSK::review::rule_applies_text("0"), "");
}

TEST_F(ReviewWindows, TheConceptsWithoutAccountsAndTheExportsOfTheLists) {
    testkit::query("DELETE FROM MLQ");
    // Together with the insert below, this makes 0030 the only concept to report: a policy code,
    // no rule and a positive value in the month.
    testkit::query("DELETE FROM CCU WHERE CONCEPTO = '0030'");
    testkit::query("UPDATE CPT SET POL_PERIOD = 'P1' WHERE CONCEPTO = '0030'");
    testkit::query(
        "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, VALOR) "
        "VALUES ('01', '01', '2026', '12', '1', 'E001', '0030', 50)");
    add({"NOM", "E001", "0001", "510506", "DB", 10});
    // The exports propose the procedure key as the file name in the current folder.
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is moved to the test's own folder for
    // the exports and put back before the checks: an assertion that fails would leave the test at
    // once.
    std::filesystem::current_path(dir_.path());
    // Answers the question about the export format ahead of time; stored once, it serves both
    // exports below.
    driver->answer("WINEXPEXCEL", "EXCEL");
    driver->script(kWithout, {Act::press("?EvoExportar"), Act::press("?Cancel")});
    controls({Act::press("?Button7"), Act::type("?LOC:CPTSINCCU", "1")});
    const std::string without = testkit::read_workbook(dir_.file("Tosk_SlcCPTsinCCU.xlsx")).text();
    // The controls' export on an empty list: the heading row only.
    TOSK::MOD.MES_M = "11";
    // November has no lines, yet the workbook must still be written.
    controls({Act::press("?Button7"), Act::press("?EvoExportar")});
    std::filesystem::current_path(before);
    const auto listed = shown(kWithout, "?List:QCPT");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].substr(0, 7), "0030 | ");
    EXPECT_EQ(TOSK::MOD.QCPT.records(), 0);  // emptied after the window
    EXPECT_EQ(without.substr(0, 21), "Concepto,Descripcion\n") << without;
    EXPECT_NE(without.find("0030,"), std::string::npos) << without;
    EXPECT_EQ(testkit::read_workbook(dir_.file("Tosk_WinMCNctl.xlsx")).text(),
              "Comprobante,Descripcion,Debitos,Creditos,Diferencia,Observacion\n");
}

class ReviewBrowse : public ReviewWindows {
  protected:
    void SetUp() override {
        ReviewWindows::SetUp();
        // Four lines belong to NOM in December, the set the browse should show; the November line
        // and the PRV line added after them must stay out. The sides "db" and "" try how a side is
        // read.
        Line lines[] = {
            {"NOM", "E001", "0001", "510506", "DB", 1500},
            {"NOM", "E001", "0001", "250505", "CR", 1200},
            {"NOM", "E002", "0001", "510506", "db", 700},
            {"NOM", "E002", "0001", "237005", "", 1000},
        };
        for (const Line& l : lines) add(l);
        Line other{"NOM", "E001", "0001", "510506", "DB", 9};
        other.month = "11";
        add(other);
        Line elsewhere{"PRV", "E001", "0001", "510506", "DB", 8};
        add(elsewhere);
        // The browse takes its voucher from this buffer, as if it were highlighted in the
        // controls.
        TOSK::MOD.QCBT.buffer.COMPROBANTE = "NOM";
    }
    // The closing press is appended here, and the log is cleared so that the rows and refusals
    // read afterwards belong to this opening.
    void browse(std::vector<Act> acts, const char* mode = "N") {
        acts.push_back(Act::press("?Close"));
        driver->clear_log();
        driver->script(kBrowse, std::move(acts));
        TOSK::BRWMCN(mode);
    }
    // The account, debit and credit of the rows of the last display of the list.
    std::vector<std::string> last_rows() const {
        const std::string prefix = "fila Tosk:BrwMCN ?Browse:1 | ";
        std::vector<std::string> all;
        bool in_rows = false;
        for (const std::string& line : driver->log()) {
            const bool row = line.rfind(prefix, 0) == 0;
            // A display is a run of consecutive row lines in the log. A row that follows another
            // kind of line starts a new run, so what was gathered before is dropped and the last
            // run remains.
            if (row && !in_rows) all.clear();
            in_rows = row;
            if (!row) continue;
            std::string rest = line.substr(prefix.size());
            std::vector<std::string> cells;
            std::size_t from = 0;
            for (;;) {
                const std::size_t bar = rest.find(" | ", from);
                cells.push_back(rest.substr(from, bar - from));
                if (bar == std::string::npos) break;
                from = bar + 3;
            }
            // The first cell is the account, the fifth the debit and the sixth the credit, as in
            // "250505 0 1,200".
            all.push_back(cells[0] + " " + cells[4] + " " + cells[5]);
        }
        return all;
    }
};

TEST_F(ReviewBrowse, TheVouchersLinesWithDebitsCreditsSortAndQuery) {
    EXPECT_EQ(TOSK::review::movement_condition("2026", "12", "NOM"),
              " ANO = '2026' AND  MES = '12' AND  COMPROBANTE = 'NOM'");
    // A quote inside a value is doubled, so N'M stays one literal instead of ending at its quote.
    EXPECT_EQ(TOSK::review::movement_condition("2026", "12", "N'M"),
              " ANO = '2026' AND  MES = '12' AND  COMPROBANTE = 'N''M'");
    // In line order; "db" is a debit, a blank side a credit.
    browse({});
    EXPECT_EQ(last_rows(), (std::vector<std::string>{"510506 1,500 0", "250505 0 1,200",
                                                     "510506 700 0", "237005 0 1,000"}));
    // The heading of the account, then of "Debitos" (by the value).
    browse({Act::header("?Browse:1", 1)});
    // The two lines of 510506 keep their order of entry, 1,500 before 700.
    EXPECT_EQ(last_rows(), (std::vector<std::string>{"237005 0 1,000", "250505 0 1,200",
                                                     "510506 1,500 0", "510506 700 0"}));
    browse({Act::header("?Browse:1", 5)});
    // The order follows the value of the line, whichever side it is on: 700, 1,000, 1,200, 1,500.
    // Sorted by the figures of the debit column, the two credits with their zeros would come
    // first.
    EXPECT_EQ(last_rows(), (std::vector<std::string>{"510506 700 0", "237005 0 1,000",
                                                     "250505 0 1,200", "510506 1,500 0"}));
    // The query by example on the account.
    browse({Act::press("?Query"), Act::type("?QBE:Cuenta", "2*"), Act::press("?OK")});
    // The asterisk stands for any ending, so "2*" keeps the accounts that begin with 2, and they
    // stay in line order.
    EXPECT_EQ(last_rows(), (std::vector<std::string>{"250505 0 1,200", "237005 0 1,000"}));
}

TEST_F(ReviewBrowse, TheExportOfTheWholeViewWithItsHeadings) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    driver->answer("WINEXPEXCEL", "EXCEL");
    browse({Act::press("?Export")});
    std::filesystem::current_path(before);
    const std::string text = testkit::read_workbook(dir_.file("Tosk_BrwMCN.xlsx")).text();
    std::istringstream in(text);
    std::string heading, first;
    std::getline(in, heading);
    std::getline(in, first);
    // The columns are counted by their commas: thirty separators make 31 headings.
    EXPECT_EQ(std::count(heading.begin(), heading.end(), ',') + 1, 31) << heading;
    EXPECT_NE(heading.find("Cuenta,Descripcion,Empleado,Concepto,Debitos,Creditos,Tipo"),
              std::string::npos)
        << heading;
    EXPECT_NE(heading.find("Comprobante,tipo nom,clase nom,Aplica a,CNSMCN"), std::string::npos)
        << heading;
    // Numbers as their values, without the list's picture.
    EXPECT_EQ(first.substr(0, 34), "510506,linea,E001,0001,1500,0,DB,1") << first;
    // Five line ends: the heading row and NOM's four December lines. The November and PRV lines
    // are left out of the export as they are of the list.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
}

TEST_F(ReviewBrowse, TheRightsOfTheButtonsAndTheForm) {
    // Add only: change and delete are hidden and do nothing, the right-click menu goes.
    grant(kBrowse, true, false, false, false);
    // Both buttons are hidden under this right, so the window refuses the presses.
    browse({Act::press("?Change"), Act::press("?Delete")});
    EXPECT_EQ(seen("rechaza Tosk:BrwMCN ?Change"), 1);
    EXPECT_EQ(seen("rechaza Tosk:BrwMCN ?Delete"), 1);
    // View only: the three are hidden.
    grant(kBrowse, false, false, false, true);
    browse({Act::press("?Insert"), Act::press("?Change"), Act::press("?Delete")});
    // The text stops before the control's name, so the refusals of the three buttons are counted
    // together.
    EXPECT_EQ(seen("rechaza Tosk:BrwMCN"), 3);
    // No flag: every button shows, and the form opens to be viewed only.
    grant(kBrowse, false, false, false, false);
    // The form opens from "?Change", but its entry refuses the typing, and "?OK" must then leave
    // the record as it was.
    driver->script(kForm, {Act::type("?MCN:DESCRIPCION", "otra"), Act::press("?OK")});
    browse({Act::select("?Browse:1", 1), Act::press("?Change")});
    EXPECT_EQ(seen("rechaza Tosk:FrmMCN ?MCN:DESCRIPCION"), 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE DESCRIPCION = 'otra'"), "0");
    // A browse opened to be viewed runs no form at all.
    grant(kBrowse, true, true, true, false);
    driver->clear_log();
    driver->script(kBrowse,
                   {Act::select("?Browse:1", 1), Act::press("?Change"), Act::press("?Close")});
    // The request is a global that the browse finds when it opens. It is set back to 0 after the
    // call so that it cannot reach the browses below.
    rt::global_request() = rt::kViewRecord;
    TOSK::BRWMCN("N");
    rt::global_request() = 0;
    EXPECT_EQ(seen("abre Tosk:FrmMCN"), 0);
    // Every right, but "&Borrar" hidden by control security: it loses its action.
    grant(kBrowse, true, true, true, false);
    rt::OpenedHere sct(SCT);
    SCT.clear();
    SCT.APLICACION = WEP.APLICACION.clip();
    // The control security names the procedure in capitals, unlike the key "Tosk:BrwMCN" that the
    // rights use.
    SCT.PROCESO = "TOSK:BRWMCN";
    SCT.CONTROL = "?Delete";
    SCT.GRUPO = "";
    SCT.SEGURIDAD = "1";
    ASSERT_TRUE(SCT.add()) << rt::driver_message();
    browse({Act::select("?Browse:1", 1), Act::press("?Delete")});
    EXPECT_EQ(seen("rechaza Tosk:BrwMCN ?Delete"), 1);
    EXPECT_EQ(seen("abre Tosk:FrmMCN"), 0);
    // The set-up added six lines, so none of the attempts above deleted one.
    EXPECT_EQ(lines(), 6);
}

TEST_F(ReviewBrowse, InsertChangeAndDeleteThroughTheForm) {
    // The day as two digits, so the 5th gives "05", to be compared with the text the line stores.
    const std::string today =
        rt::format_number(static_cast<double>(rt::day_of(rt::today())), "@N02");
    // The insert is primed with the voucher, the accounting period and today's day.
    driver->script(kForm, {Act::type("?MCN:COD_CONTABLE", "519595"), Act::type("?MCN:VALOR", "25"),
                           Act::type("?MCN:TIPO", "CR"), Act::press("?OK")});
    browse({Act::press("?Insert")});
    // Only the account, the value and the side are typed in the form; the company, voucher, year,
    // month, day and IND_APLICA checked here come from the priming.
    EXPECT_EQ(testkit::query_joined("SELECT COMPANIA, COMPROBANTE, ANO, MES, DIA, IND_APLICA, TIPO "
                                    "FROM MCN WHERE COD_CONTABLE = '519595'",
                                    "{} {} {} {} {} {} {}", " "),
              "PRINCIPAL NOM 2026 12 " + today + " 1 CR");
    // Compared as a number, so the decimals in the stored text do not matter.
    EXPECT_EQ(
        std::stod(testkit::query_value("SELECT VALOR FROM MCN WHERE COD_CONTABLE = '519595'")),
        25.0);
    // A closed line can be changed (kept as it is); the fields the form does not show stay.
    testkit::query("UPDATE MCN SET ESTADO = '1', CPTORET = 'R1' WHERE COD_CONTABLE = '519595'");
    driver->script(kForm, {Act::type("?MCN:DESCRIPCION", "cambiada"), Act::press("?OK")});
    // Sorted by account, the new line follows 237005, 250505 and the two lines of 510506, which
    // makes it the fifth row. The selection depends on that sort and on these five lines.
    browse({Act::header("?Browse:1", 1), Act::select("?Browse:1", 5), Act::press("?Change")});
    EXPECT_EQ(testkit::query_joined(
                  "SELECT DESCRIPCION, ESTADO, CPTORET FROM MCN WHERE COD_CONTABLE = '519595'",
                  "{} {} {}", " "),
              "cambiada 1 R1");
    // The delete after its question.
    driver->script(kForm, {Act::press("?OK")});
    // The log is cleared on each opening, so the single question counted below is the one this
    // deletion asks.
    browse({Act::header("?Browse:1", 1), Act::select("?Browse:1", 5), Act::press("?Delete")});
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE COD_CONTABLE = '519595'"), "0");
    EXPECT_EQ(seen("pregunta"), 1);
}

TEST_F(ReviewBrowse, ARefusedClassificationShowsTheHaltAndNoRow) {
    // Classified mode with a condition the database refuses.
    GLO.FILTRADO = "NO_SUCH_COLUMN = 1";
    // The mode in small letters still counts as classified: the condition in FILTRADO is used, and
    // the database's refusal is logged as "alto".
    browse({}, "c");
    EXPECT_EQ(seen("alto"), 1);
    EXPECT_TRUE(last_rows().empty());
    // The normal mode never inherits a classification.
    GLO.FILTRADO = "NO_SUCH_COLUMN = 1";
    browse({}, "N");
    EXPECT_EQ(seen("alto"), 0);
    // Mode "N" blanks the global itself and does not just pass over it, so the refused condition
    // is gone for the windows opened later.
    EXPECT_TRUE(GLO.FILTRADO.blank());
    // NOM's four December lines are back, which shows that the search ran without the refused
    // condition.
    EXPECT_EQ(last_rows().size(), 4u);
}

}  // namespace
