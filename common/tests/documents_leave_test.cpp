// The vacation and severance documents' merge fields: a vacation record as the caller
// positions it, and the oldest severance settlement that meets the policy's rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/absences.h"
#include "common/documents.h"
#include "data/tables/ape.h"
#include "data/tables/ces.h"
#include "data/tables/emp.h"
#include "data/tables/plx.h"
#include "data/tables/vac.h"
#include "demo/company.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// Checks the vacation, VAC, and severance, CES, fields of one employee. SetUp fills a vacation
// record in memory that is never saved, and the tests change its columns before asking the engine.
// Severance settlements are real rows, because the engine has to choose one by date and by the
// rule in PLX.REGLA. Both providers go by the employee in EMP, so employee() comes before the rows
// or the questions that depend on it.
class LeaveDocuments : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        demo::Summary s;
        ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
        employee("E001");
        VAC.clear();
        VAC.EMPLEADO = "E001";
        VAC.ANO = 2024;
        VAC.DIAS_VAC = 15;
        VAC.F_SAL_P = make_date(3, 1, 2024);
        VAC.F_SAL_R = make_date(3, 1, 2024);
        VAC.F_REG_R = make_date(3, 16, 2024);
        // PLX is global too: a rule left in it by another test would narrow the settlements found
        // here.
        PLX.clear();
    }
    void employee(const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << code;
    }
    // Adds a settlement for whoever is in EMP at that moment. CES is open just for the insert, so
    // the engine has to find the row on its own afterwards.
    void severance(rt::Date settled, double consolidated, double daily, const char* state) {
        rt::OpenedHere ces(CES);
        CES.clear();
        CES.EMPLEADO = EMP.EMPLEADO.str();
        CES.F_LIQ = settled;
        CES.CES_CON = consolidated;
        CES.SAL_PRO_CES = daily;
        CES.ESTADO = state;
        ASSERT_TRUE(CES.add());
    }
    rt::OpenedHere emp_{EMP};
};

// The expected text is a std::string and not a pointer because some cases build it at run time
// with MONTOESC.
struct Case {
    const char* code;
    const char* field;
    const char* option;
    std::string text;
};

void expect_fields_documents_leave_test(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(O_RELACIONBSC(c.code, c.field, c.option), c.text)
            << c.code << "." << c.field << "|" << c.option;
    }
}

// Looks for the part that the messages share, whatever the code and field. A blank answer returns
// false, which keeps "no row" apart from "not found".
bool not_found(const std::string& text) {
    return text.find("No encontrado en la Base de Datos") != std::string::npos;
}

TEST_F(LeaveDocuments, VacationDaysAndTheirSentence) {
    // DiaVac is padded to three digits unless an option says otherwise. In the sentence the day of
    // the month is padded with a blank, hence the two spaces in "El  1". ANO takes LETRAS in
    // capitals only, unlike DiaDinT and Total further down.
    expect_fields_documents_leave_test({
        {"VAC", "Empleado", "", "E001"},
        {"VAC", "DiaVac", "", "015"},
        {"VAC", "DiaVac", "total", "15"},
        {"VAC", "DiaVac", "Total", "15"},
        {"VAC", "DiaVac", "LETRAS", "QUINCE"},
        {"VAC", "DiaVac", "FECHAS", "El  1 de marzo de 2024 y el 16 de marzo de 2024  15 dias"},
        {"VAC", "ANO", "", "2024"},
        {"VAC", "ANO", "letras", "2024"},
        {"VAC", "ANO", "LETRAS", "DOS MIL VEINTICUATRO"},
        {"VAC", "Total", "", "0"},
    });
    // Zero days are answered with the not-found text, whereas Total above prints a plain 0.
    // DIAS_DIN is still zero from the clear in SetUp.
    VAC.DIAS_VAC = 0;
    EXPECT_TRUE(not_found(O_RELACIONBSC("VAC", "DiaVac")));
    EXPECT_TRUE(not_found(O_RELACIONBSC("VAC", "DiaDin")));
    VAC.DIAS_DIN = 3;
    VAC.F_ID = make_date(4, 1, 2024);
    VAC.F_FD = make_date(4, 3, 2024);
    VAC.DIAS_DINERO = 3;
    // Total comes from this column as it stands: 12 is not the sum of the other day counts, 0 and
    // 3.
    VAC.DIAS_T = 12;
    expect_fields_documents_leave_test({
        {"VAC", "DiaDin", "", "El  1 de abril de 2024 y el  3 de abril de 2024   3 dias"},
        {"VAC", "DiaDinT", "", "3"},
        {"VAC", "DiaDinT", "letras", "TRES"},
        {"VAC", "Total", "", "12"},
        {"VAC", "Total", "Letras", "DOCE"},
    });
}

TEST_F(LeaveDocuments, VacationDatesTheirKeywordsAndTheAccrualYear) {
    // Returning on 1 March of a leap year makes the last day of leave 29 February. The accrual
    // year is counted back from F_SAL_P: 5 March 2024 gives 5 March 2023 as its start and 4 March
    // 2024 as its end.
    VAC.F_REG_R = make_date(3, 1, 2024);
    VAC.F_REG_P = make_date(3, 18, 2024);
    VAC.F_SAL_P = make_date(3, 5, 2024);
    expect_fields_documents_leave_test({
        {"VAC", "F_Sal_R", "", "01.03.2024"},
        {"VAC", "F_Sal_R", "Fecha de Salida", "1 de marzo de 2024"},
        {"VAC", "F_Sal_R", "aaaa-mm-dd", "2024-03-01"},
        {"VAC", "Final", "", "29.02.2024"},
        {"VAC", "Final", "dia final", "29 de febrero de 2024"},
        {"VAC", "F_Reg_R", "regreso", "1 de marzo de 2024"},
        {"VAC", "F_Reg_P", "", "18.03.2024"},
        {"VAC", "F_Sal_P", "", "05.03.2024"},
        {"VAC", "F_Ini_Cau", "", "05.03.2023"},
        {"VAC", "F_Ini_Cau", "Inicial", "5 de marzo de 2023"},
        {"VAC", "F_Fin_Cau", "", "04.03.2024"},
    });
    // A vacation without a return has no last day.
    VAC.F_REG_R = rt::Date{};
    EXPECT_EQ(O_RELACIONBSC("VAC", "Final"), "");
}

TEST_F(LeaveDocuments, AbsenceDaysBeforeTheLeaveInWholeDays) {
    // E010's unpaid leave of 9 and 10 December comes before a leave on the 14th; 10.5 of its
    // hours count, a day and a half of 7 hours.
    {
        rt::OpenedHere ape(APE);
        ASSERT_TRUE(APE.send_sql("UPDATE APE SET ACUM_PAG = 10.5 WHERE EMPLEADO = 'E010'"));
        ASSERT_TRUE(APE.send_sql("UPDATE APT SET RESTA_TIEMPO = 'S' WHERE AUSENCIA = 'LN'"));
    }
    employee("E010");
    VAC.EMPLEADO = "E010";
    VAC.F_SAL_R = make_date(12, 14, 2026);
    // The window has no start and closes on 13 December, the day before the leave begins.
    const double counted = O_AUSECTR(rt::Date{}, make_date(12, 13, 2026), 1);
    // Proves that the count really has a fraction, 10.5 / 7 = 1.5. With a whole number, the
    // truncation to 1 below would not be tested.
    ASSERT_GT(counted, 1);
    ASSERT_LT(counted, 2);
    EXPECT_EQ(O_RELACIONBSC("VAC", "DIASUSCT"), "1");
    EXPECT_EQ(O_RELACIONBSC("VAC", "DIASUSCT", "LETRAS"),
              rt::clip(MONTOESC(std::trunc(counted), "D")));
    // Before any absence: none counted, not found.
    VAC.F_SAL_R = make_date(1, 10, 2026);
    EXPECT_TRUE(not_found(O_RELACIONBSC("VAC", "DIASUSCT")));
}

TEST_F(LeaveDocuments, TheOldestSeveranceThatMeetsTheRule) {
    // Two settlements a year apart: without a rule the one of 2025 must be chosen. Its 1,234,567.4
    // prints without decimals, and the monthly salary is the daily 40,000 times 30.
    severance(make_date(2, 14, 2025), 1234567.4, 40000, "3");
    severance(make_date(2, 14, 2026), 2000000, 50000, "2");
    expect_fields_documents_leave_test({
        {"CES", "Ces_Con", "", "$1,234,567"},
        {"CES", "Ces_Con", "LETRAS", rt::clip(MONTOESC(1234567.4, "P"))},
        {"CES", "Ces_Con", "letras", "$1,234,567"},
        {"CES", "Sal_Pro_CesMes", "", "$1,200,000"},
        {"CES", "Sal_Pro_CesMes", "letras", rt::clip(MONTOESC(1200000, "P"))},
        {"CES", "Sal_Pro_CesDia", "", "$40,000"},
        {"CES", "F_Liq", "", "14.02.2025"},
        {"CES", "AñoLiq", "", "2025"},
        {"CES", "TotalCes", "", "$1,234,567"},
        {"CES", "FchExp", "", ""},
        {"CES", "FchExp", "aaaammdd", ""},
    });
    // The rule narrows the rows; one that selects none gives a blank.
    PLX.REGLA = "ESTADO = '2'";
    EXPECT_EQ(O_RELACIONBSC("CES", "Ces_Con"), "$2,000,000");
    PLX.REGLA = "ESTADO = '9'";
    EXPECT_EQ(O_RELACIONBSC("CES", "Ces_Con"), "");
    // A rule that is not a condition over the record is refused: blank, traced, counted.
    rt::reset_failure_count();
    PLX.REGLA = "1=1; DELETE FROM CES";
    EXPECT_EQ(O_RELACIONBSC("CES", "Ces_Con"), "");
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_TRUE(trace_has("Regla de la política no admitida"));
    rt::reset_failure_count();
    // A blank rule is not a refused one: nothing is narrowed and the oldest settlement comes back.
    PLX.REGLA = "";
    EXPECT_EQ(O_RELACIONBSC("CES", "Ces_Con"), "$1,234,567");
    // A negative amount keeps its sign.
    rt::OpenedHere ces(CES);
    // Without a WHERE both settlements get the negative amount, so the result does not depend on
    // which one is chosen.
    ASSERT_TRUE(CES.send_sql("UPDATE CES SET CES_CON = -5000"));
    EXPECT_EQ(O_RELACIONBSC("CES", "Ces_Con"), "-$5,000");
    EXPECT_TRUE(not_found(O_RELACIONBSC("CES", "Nada")));
    // Another employee has none: blank, not the not-found text.
    employee("E002");
    EXPECT_EQ(O_RELACIONBSC("CES", "Ces_Con"), "");
}

}  // namespace
