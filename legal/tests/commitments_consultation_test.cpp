// The consultation of the payables a native export wrote, driven without a screen: the
// export's payables filter, the balances, the days past and before the due date against the
// day the test sets (the overdue cell in red on yellow), the names of the third party,
// seller and collector, the instalments of the highlighted payable with their query, order
// and export.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/fun.h"
#include "data/tables/ipf.h"
#include "data/tables/pro.h"
#include "data/weplo.h"
#include "legal/review/windows.h"
#include "legal/tests/review_fixture.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/testkit.h"
#include "testkit/workbook.h"

namespace {

using rt::Act;

constexpr const char* kSlcFctUnderTest = "Tosk:SlcFCT";

// The scripted driver that also keeps what the fields below the lists showed at each display.
struct CommitmentsDriver : rt::ScriptedDriver {
    std::vector<std::string> below;  // third party | seller | collector | imputation
    void displayed(rt::Window& w) override {
        rt::ScriptedDriver::displayed(w);
        if (w.key() != kSlcFctUnderTest || !w.control("?LOC:ASE")) return;
        below.push_back(w.control("?PRO:RAZONSOCIAL")->screen + " | " +
                        w.control("?LOC:ASE")->screen + " | " + w.control("?LOC:COB")->screen +
                        " | " + w.control("?IPF:DESCRIPCION")->screen);
    }
};

struct CommitmentsPayableRow {
    const char* cns;
    const char* third_party;
    const char* invoice;
    int due_offset;  // days from the reference day; 9999: no due date
    double total, paid;
    const char* seller;
    const char* collector;
    const char* batch;
};

class CommitmentsConsultation : public review_fixture::Review {
  protected:
    std::shared_ptr<CommitmentsDriver> driver = std::make_shared<CommitmentsDriver>();
    const rt::Date reference = rt::make_date(12, 20, 2026);

    void SetUp() override {
        Review::SetUp();
        set_web_host(false);
        for (const char* key : {kSlcFctUnderTest, "WEP045"}) {
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        }
        rt::set_driver(driver);
        rt::set_ui(driver);
        rt::set_today(reference);
        for (const char* t : {"FCT", "FCTI", "FUN"})
            testkit::query(std::string("DELETE FROM ") + t);
        staff("V01", "Ana", "Gómez");
        staff("C01", "Luis", "Pérez");
        third_party("900100", "Papelería Central S.A.S.");
        imputation("IMP1", "Compra de papelería");
        const CommitmentsPayableRow payables[] = {
            // Due ten days ago, two instalments and one without a date; partly paid.
            {"P-1", "900100", "F-001", -10, 1000, 300, "V01", "C01", "LOTE1"},
            // Due in five days, paid beyond its total; its seller not on the staff.
            {"P-2", "900200", "F-002", 5, 500, 650, "V99", "C01", "LOTE2"},
            // Due on the reference day itself.
            {"P-3", "900300", "F-003", 0, 80, 0, "", "", "LOTE1"},
            // No due date: due on day 0.
            {"P-4", "900400", "F-004", 9999, 40, 0, "", "", "LOTE2"},
        };
        for (const CommitmentsPayableRow& p : payables) payable(p);
        instalment("P-1", 1, "IMP1", -10, 600, 300);
        instalment("P-1", 2, "IMP2", 5, 350, 0);
        instalment("P-1", 3, "IMP1", -2, 50, 0);
        instalment("P-2", 1, "IMP1", 5, 500, 650);
        TOSK::MOD.FILTRO_FCT = "";
    }
    void TearDown() override {
        rt::set_today(rt::Date{});
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        Review::TearDown();
    }
    rt::Date day(int offset) const {
        return offset == 9999 ? rt::Date{}
                              : rt::Date::from_day_number(reference.day_number() + offset);
    }
    static void staff(const char* code, const char* names, const char* surnames) {
        rt::OpenedHere fun(FUN);
        FUN.clear();
        FUN.FUNCIONARIO = code;
        FUN.NOMBRES = names;
        FUN.APELLIDOS = surnames;
        ASSERT_TRUE(FUN.add()) << rt::driver_message();
    }
    static void third_party(const char* code, const char* name) {
        rt::OpenedHere pro(PRO);
        PRO.clear();
        PRO.IDTERCERO = code;
        if (PRO.get(PRO.PROLLAVE)) {
            PRO.RAZON_SOCIAL = name;
            ASSERT_TRUE(PRO.put()) << rt::driver_message();
            return;
        }
        PRO.clear();
        PRO.IDTERCERO = code;
        PRO.NIT = code;
        PRO.RAZON_SOCIAL = name;
        ASSERT_TRUE(PRO.add()) << rt::driver_message();
    }
    static void imputation(const char* code, const char* description) {
        rt::OpenedHere ipf(IPF);
        IPF.clear();
        IPF.COMPANIA = GLO.CIAUSR.clip();
        IPF.IMPUTACION = code;
        if (IPF.get(IPF.IPFLLAVE)) return;
        IPF.DESCRIPCION = description;
        ASSERT_TRUE(IPF.add()) << rt::driver_message();
    }
    void payable(const CommitmentsPayableRow& p) {
        rt::OpenedHere fct(FCT);
        FCT.clear();
        FCT.CNSFCT = p.cns;
        FCT.COMPANIA = GLO.CIAUSR.clip();
        FCT.CLASE = "P";
        FCT.IDTERCERO = p.third_party;
        FCT.N_FACTURA = p.invoice;
        FCT.F_FACTURA = rt::make_date(12, 1, 2026);
        FCT.F_VENCE = day(p.due_offset);
        FCT.VR_TOTAL = p.total;
        FCT.VR_FACTURA = p.total;
        FCT.ACUM_PAG = p.paid;
        FCT.VENDEDOR = p.seller;
        FCT.COBRADOR = p.collector;
        FCT.IDAFILIADO = p.batch;
        FCT.EMPLEADO = "NOM";
        FCT.TRANSACCION = "30";
        ASSERT_TRUE(FCT.add()) << rt::driver_message();
    }
    void instalment(const char* cns, std::int16_t number, const char* code, int due_offset,
                    double total, double paid) {
        rt::OpenedHere fcti(FCTI);
        FCTI.clear();
        FCTI.CNSFCT = cns;
        FCTI.N_CUOTA = number;
        FCTI.IMPUTACION = code;
        FCTI.F_P_C = day(due_offset);
        FCTI.VR_TOTAL = total;
        FCTI.ACUM_PAG = paid;
        FCTI.DB_CR = "CR";
        FCTI.AREA = "01";
        ASSERT_TRUE(FCTI.add()) << rt::driver_message();
    }
    void consult(std::vector<Act> acts) {
        acts.push_back(Act::press("?Close"));
        driver->clear_log();
        driver->below.clear();
        driver->script(kSlcFctUnderTest, std::move(acts));
        TOSK::SLCFCT();
    }
    // The log lines of the window's last display that begin with `prefix` (a display's
    // rows and colours come before its "muestra" line).
    std::vector<std::string> last_display(const std::string& prefix) const {
        const std::string shown = std::string("muestra ") + kSlcFctUnderTest;
        std::vector<std::string> last, now;
        for (const std::string& l : driver->log()) {
            if (l == shown) {
                last = std::move(now);
                now.clear();
            } else if (l.rfind(prefix, 0) == 0) {
                now.push_back(l.substr(prefix.size()));
            }
        }
        return last;
    }
    // The cells `columns` (from 1) of the rows of a list's last display, " | " between them.
    std::vector<std::string> rows_of(const std::string& list,
                                     const std::vector<std::size_t>& columns) const {
        std::vector<std::string> all;
        for (const std::string& rest :
             last_display(std::string("fila ") + kSlcFctUnderTest + " " + list + " | ")) {
            std::vector<std::string> cells;
            for (std::size_t from = 0;;) {
                const std::size_t bar = rest.find(" | ", from);
                cells.push_back(rest.substr(from, bar - from));
                if (bar == std::string::npos) break;
                from = bar + 3;
            }
            std::string picked;
            for (std::size_t c : columns) picked += (picked.empty() ? "" : " | ") + cells.at(c - 1);
            all.push_back(picked);
        }
        return all;
    }
    // The colour lines of the list's rows at the last display.
    std::vector<std::string> colours_of(const std::string& list) const {
        return last_display(std::string("color ") + kSlcFctUnderTest + " " + list + " ");
    }
};

TEST_F(CommitmentsConsultation, BalancesDaysAndTheOverdueCellsColour) {
    consult({});
    EXPECT_EQ(driver->count_of("abre Tosk:SlcFCT Compromisos Financieros"), 1);
    // Third party, invoice, due date, total, balance, "-" (days past) and "+" (days before).
    const std::string day_zero_past = rt::trim(rt::format_number(reference.day_number(), "@n4"));
    EXPECT_EQ(rows_of("?Browse:1", {1, 2, 4, 5, 7, 8, 9}),
              (std::vector<std::string>{
                  "900100 | F-001 | 10.12.26 | 1,000.00 | 700.00 | 10 | 0",
                  "900200 | F-002 | 25.12.26 | 500.00 | -150.00 | 0 | 5",
                  "900300 | F-003 | 20.12.26 | 80.00 | 80.00 | 0 | 0",
                  "900400 | F-004 |  | 40.00 | 40.00 | " + day_zero_past + " | 0",
              }));
    // Only the overdue payables' "-" cell: red on yellow, yellow on red when selected.
    EXPECT_EQ(colours_of("?Browse:1"), (std::vector<std::string>{"1 celda 8 255,65535,65535,255",
                                                                 "4 celda 8 255,65535,65535,255"}));
    // The first payable's instalments: number, imputation, due date, total, paid, balance,
    // "Antes" and "Despues"; no colours.
    EXPECT_EQ(rows_of("?List:FCTI", {2, 3, 4, 5, 6, 7, 9, 10}),
              (std::vector<std::string>{
                  "1 | IMP1 | 10.12.26 | 600.00 | 300.00 | 300.00 | 10 | 0",
                  "2 | IMP2 | 25.12.26 | 350.00 | 0.00 | 350.00 | 0 | 5",
                  "3 | IMP1 | 18.12.26 | 50.00 | 0.00 | 50.00 | 2 | 0",
              }));
    EXPECT_TRUE(colours_of("?List:FCTI").empty());
    // Below the lists: the third party, seller and collector of the payable, the first
    // instalment's imputation.
    ASSERT_FALSE(driver->below.empty());
    EXPECT_EQ(driver->below.back(),
              "Papelería Central S.A.S. | Ana Gómez | Luis Pérez | Compra de papelería");
}

TEST_F(CommitmentsConsultation, TheHighlightedPayablesInstalmentsAndNamesFollowIt) {
    // The second payable: its seller is not on the staff, its third party not in PRO.
    consult({Act::select("?Browse:1", 2)});
    EXPECT_EQ(rows_of("?List:FCTI", {2, 7, 9, 10}),
              (std::vector<std::string>{"1 | -150.00 | 0 | 5"}));
    EXPECT_EQ(driver->below.back(), " |  | Luis Pérez | Compra de papelería");
    // An instalment highlighted shows its own imputation; one not in IPF, none.
    consult({Act::select("?List:FCTI", 2)});
    EXPECT_EQ(driver->below.back(), "Papelería Central S.A.S. | Ana Gómez | Luis Pérez | ");
    // A payable without instalments.
    consult({Act::select("?Browse:1", 3)});
    EXPECT_TRUE(rows_of("?List:FCTI", {2}).empty());
    // The locator takes the third party typed: the first payable at or after it.
    consult({Act::type("?Locator:Tercero", "9002")});
    EXPECT_EQ(rows_of("?List:FCTI", {2, 7}), (std::vector<std::string>{"1 | -150.00"}));
    EXPECT_EQ(driver->below.back(), " |  | Luis Pérez | Compra de papelería");
    // From the second payable on to 900300's, which has no instalments and no names.
    consult({Act::select("?Browse:1", 2), Act::type("?Locator:Tercero", "900250")});
    EXPECT_TRUE(rows_of("?List:FCTI", {2}).empty());
    EXPECT_EQ(driver->below.back(), " |  |  | ");
}

TEST_F(CommitmentsConsultation, ThePayablesFilterOfTheExportOrNone) {
    TOSK::MOD.FILTRO_FCT = "COMPANIA = '" + GLO.CIAUSR.clip() +
                           "' AND CLASE = 'P' AND IDAFILIADO = 'LOTE1' AND EMPLEADO = 'NOM'";
    consult({});
    EXPECT_EQ(rows_of("?Browse:1", {2}), (std::vector<std::string>{"F-001", "F-003"}));
    // A filter the database refuses shows no payable, never every one.
    TOSK::MOD.FILTRO_FCT = "NO_SUCH_FIELD = 1";
    consult({});
    EXPECT_TRUE(rows_of("?Browse:1", {2}).empty());
    EXPECT_TRUE(rows_of("?List:FCTI", {2}).empty());
}

TEST_F(CommitmentsConsultation, TheInstalmentsQueryAndOrderByAHeading) {
    consult({Act::press("?Buscar"), Act::type("?QBE:Imputacion", "IMP1"), Act::press("?OK")});
    EXPECT_EQ(rows_of("?List:FCTI", {2, 3}), (std::vector<std::string>{"1 | IMP1", "3 | IMP1"}));
    // The balance heading pressed: the smallest balance first.
    consult({Act::header("?List:FCTI", 7)});
    EXPECT_EQ(rows_of("?List:FCTI", {2, 7}),
              (std::vector<std::string>{"3 | 50.00", "1 | 300.00", "2 | 350.00"}));
    // A text heading: the imputation, equal ones in their number's order.
    consult({Act::header("?List:FCTI", 3)});
    EXPECT_EQ(rows_of("?List:FCTI", {2}), (std::vector<std::string>{"1", "3", "2"}));
}

TEST_F(CommitmentsConsultation, TheExportOfTheInstalmentsWithTheirTwentyFiveHeadings) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    driver->answer("WINEXPEXCEL", "EXCEL");
    consult({Act::press("?Export")});
    std::filesystem::current_path(before);
    const std::string text = testkit::read_workbook(dir_.file("Tosk_SlcFCT.xlsx")).text();
    std::istringstream in(text);
    std::string heading, first;
    std::getline(in, heading);
    std::getline(in, first);
    EXPECT_EQ(heading,
              "Código del idtercero :,Cuota Número :,Imputacion,Vencimiento,Valor Total,"
              "Acumulado Pagado,Saldo,Db/Cr,Antes,Despues,Estado,CNSFCT,Aplicación,CxP ó CxC,"
              "Centro de Costo,Proyecto,Ubicación Geográfica,Area,Departamento,Sucursal,Seccion,"
              "Grupo,SubGrupo,Consecutivo para Veve Zevuz,Detalle");
    // Numbers as their values, the due date a date of the sheet (its day serial).
    EXPECT_EQ(first.substr(0, first.find(",CR")), ",1,IMP1,46366,600,300,300");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
}

TEST_F(CommitmentsConsultation, AUserWithoutTheRightGetsNoWindow) {
    ASSERT_TRUE(revoke_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kSlcFctUnderTest));
    consult({});
    EXPECT_EQ(driver->count_of("abre Tosk:SlcFCT"), 0);
}

}  // namespace
