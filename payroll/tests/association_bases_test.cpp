// The association, fund and allowance base types on Bernardo Ruiz (E002) in the first
// fortnight of December 2026: his grouping holds 1,676,190.48 in the payroll (plus the
// reported novelties of concept 7094), his salary is 3,200,000 a month and he has served
// six and a half years. Each case says under which concept the value is posted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base_type_kit.h"
#include "data/globals.h"
#include "payroll/policies.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"

namespace {

using namespace base_type_kit;
using rt::make_date;
using AssociationBasesTestSettings = std::vector<std::pair<const char*, const char*>>;

class AssociationBasesTest : public BaseTypeTest {
  public:
    // The year's UVT moved away for one case, and back.
    void drop_uvt() {
        exec("UPDATE ESSO SET ANO = '1900' WHERE SERVICIO = 'UVT' AND ANO = '2026'");
    }
    void restore_uvt() {
        exec("UPDATE ESSO SET ANO = '2026' WHERE SERVICIO = 'UVT' AND ANO = '1900'");
    }
    // The affiliation date of membership A01.
    void affiliated(rt::Date d) {
        exec("UPDATE ASE SET FECHA_INI_DATE = " + rt::num_text(d.day_number()) +
             " WHERE ASOCIACION = 'A01'");
    }

  protected:
    void SetUp() override {
        BaseTypeTest::SetUp();
        grouping("AS90", "0001");
        grouping("AS90", "0030");
        grouping("AS90", "7094");
        variable("Agrup_Cpt_AC", "AS90");
        plain_result();
        // A01: 100,000 paid by half-months, 10 %; A02: 60,000 a period; A03: no fixed
        // value; A04: 3 %.
        exec(
            "INSERT INTO ASE (EMPLEADO, ASOCIACION, CONCEPTO, PORCENT, VR_FIJO, COND_PER) VALUES "
            "('E002', 'A01', '7093', 10, 100000, 0), ('E002', 'A02', '7093', 0, 60000, 1), "
            "('E002', 'A03', '7093', 0, 0, 1), ('E002', 'A04', '7093', 3, 0, 1)");
        exec(
            "INSERT INTO TAG (CLASE_ANTG, LIMITE_INF, LIMITE_SUP, VAR_ANTG_01, TP_PRIM) VALUES "
            "('FX', 0, 99, 6, 'M')");
    }
    void settings(const char* base_type, const AssociationBasesTestSettings& s) {
        for (const char* v :
             {"Asociacion", "CptAsociacion", "Asociacion2", "CptAsociacion2", "Factor", "Tope",
              "TopeSal", "TopeMes", "OtroCpt", "TipoCpt", "OtroCpt2", "TipoCpt2", "Dias_antg",
              "TablaAntg", "TopeMin", "TopeMax", "Tp_Prim"})
            variable(v, "");
        variable("TpBase", base_type);
        for (const auto& [v, value] : s) variable(v, value);
    }
};

TEST_F(AssociationBasesTest, ContributionsAndAllowancesUnderTheirConcepts) {
    struct Case {
        const char* name;
        const char* base_type;
        AssociationBasesTestSettings settings;
        std::function<void(AssociationBasesTest&)> arrange;
        const char* posted_under;  // the concept that gets the value (nullptr: none)
        double value;
        const char* trace = "";
    };
    const AssociationBasesTestSettings a01 = {{"Asociacion", "A01"}, {"CptAsociacion", "7093"}};
    auto with = [](AssociationBasesTestSettings a, const AssociationBasesTestSettings& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    auto novelty_100 = [](AssociationBasesTest&) { reported(1, 100); };
    auto on_the_10th = [](AssociationBasesTest& t) { t.affiliated(make_date(12, 10, 2026)); };
    const Case cases[] = {
        // Half of A01's fixed value; a novelty of 100 adds 200.
        {"FOME medio mes", "FOME", a01, nullptr, kConcept, 50000},
        {"FOME con novedad", "FOME", a01, novelty_100, kConcept, 50200},
        {"FOME segunda asociacion",
         "FOME",
         {{"Asociacion", "A03"},
          {"CptAsociacion", "7093"},
          {"Asociacion2", "A02"},
          {"CptAsociacion2", "7093"}},
         nullptr,
         kConcept,
         60000},
        {"FOME la segunda no se lee", "FOME",
         with(a01, {{"Asociacion2", "A02"}, {"CptAsociacion2", "7093"}}), nullptr, kConcept, 50000},
        {"FOME sin asociacion", "FOME", {}, nullptr, nullptr, 0},
        {"FOME solo la novedad", "FOME", {}, novelty_100, kConcept, 200},
        // 50 % of 100,000 cut to the default cap of 40,000; a cap of 100,000 leaves it.
        {"FOMF tope por omision", "FOMF", a01, on_the_10th, kConcept, 40000},
        {"FOMF factor 50", "FOMF", with(a01, {{"Factor", "5000"}, {"Tope", "100000"}}), on_the_10th,
         kConcept, 50000},
        {"FOMF factor 20", "FOMF", with(a01, {{"Factor", "2000"}, {"Tope", "100000"}}), on_the_10th,
         kConcept, 20000},
        {"FOMF sin afiliacion",
         "FOMF",
         {{"Asociacion", "A09"}, {"CptAsociacion", "7093"}},
         nullptr,
         nullptr,
         0},
        // Affiliated on 10 December: six days to the 15th; more than 0.1 x 30 = 3 days
        // moves the concept; 0.3 x 30 = 9 days do not.
        {"FOMF pasa a OtroCpt", "FOMF",
         with(a01, {{"Tope", "100000"}, {"TopeMes", "0.1"}, {"OtroCpt", kOther}}), on_the_10th,
         kOther, 50000},
        {"FOMF se queda", "FOMF",
         with(a01, {{"Tope", "100000"}, {"TopeMes", "0.3"}, {"OtroCpt", kOther}}), on_the_10th,
         kConcept, 50000},
        {"FOMF sin OtroCpt", "FOMF", with(a01, {{"Tope", "100000"}, {"TopeMes", "0.1"}}),
         on_the_10th, kConcept, 50000},
        // Caps of 41 and 310 UVT by default: 100,000 and 3,200,000 stay under them.
        {"ASOC bajo los topes", "ASOC", with(a01, {{"OtroCpt", kOther}}), nullptr, kConcept,
         100000},
        {"ASOC con novedad", "ASOC", with(a01, {{"OtroCpt", kOther}}), novelty_100, kConcept,
         100100},
        {"ASOC sobre el tope", "ASOC", with(a01, {{"OtroCpt", kOther}, {"Tope", "1"}}), nullptr,
         kOther, 100000},
        {"ASOC salario sobre su tope", "ASOC", with(a01, {{"OtroCpt", kOther}, {"TopeSal", "50"}}),
         nullptr, kOther, 100000},
        {"ASOC sin UVT", "ASOC", with(a01, {{"OtroCpt", kOther}}),
         [](AssociationBasesTest& t) { t.drop_uvt(); }, nullptr, 0,
         "   Tabla ESSO ValorUVT No encontrado , para el AÑO 2026 ASOC Empleado E002 Concepto "
         "7090"},
        // Six and a half years: beyond 36 months under "OtroCpt", within 100 months under
        // "OtroCpt2".
        {"FOMM antiguo",
         "FOMM",
         {{"OtroCpt", kOther}, {"TipoCpt", "2"}, {"OtroCpt2", kThird}, {"TipoCpt2", "1"}},
         nullptr,
         kOther,
         kBase},
        {"FOMM dentro de los meses",
         "FOMM",
         {{"TopeMes", "100"}, {"OtroCpt", kOther}, {"OtroCpt2", kThird}},
         nullptr,
         kThird,
         kBase},
        // The "PA" row of 5 % on the fortnight's salary; table "FX" of 6 % on the month: the
        // membership's 10 % is held to 7 and then to the table's 6; its 3 % is raised to 5.
        {"FOMR tabla del periodo", "FOMR", with(a01, {{"TablaAntg", "PA"}}), nullptr, kConcept,
         80000},
        {"FOMR tope de la tabla", "FOMR", with(a01, {{"TablaAntg", "FX"}}), nullptr, kConcept,
         192000},
        {"FOMR minimo",
         "FOMR",
         {{"Asociacion", "A04"}, {"CptAsociacion", "7093"}, {"TablaAntg", "FX"}},
         nullptr,
         kConcept,
         160000},
        {"FOMR tipo desconocido", "FOMR", with(a01, {{"TablaAntg", "FX"}, {"Tp_Prim", "X"}}),
         nullptr, nullptr, 0},
        // The allowance is the payroll's value; AUXI pays only a reported one.
        {"AUXI con novedad",
         "AUXI",
         {{"OtroCpt", kOther}},
         [](AssociationBasesTest&) { reported(1, 50000); },
         kConcept,
         kBase},
        {"AUXI sin novedad", "AUXI", {{"OtroCpt", kOther}}, nullptr, nullptr, 0},
        {"AUXI sobre el tope",
         "AUXI",
         {{"OtroCpt", kOther}, {"Tope", "0.5"}},
         [](AssociationBasesTest&) { reported(1, 50000); },
         kOther,
         kBase},
        {"AUX2", "AUX2", {{"OtroCpt", kOther}}, nullptr, kConcept, kBase},
        {"AUX2 sobre el tope",
         "AUX2",
         {{"OtroCpt", kOther}, {"Tope", "1"}},
         nullptr,
         kOther,
         kBase},
        {"AUX2 sin UVT",
         "AUX2",
         {{"OtroCpt", kOther}},
         [](AssociationBasesTest& t) { t.drop_uvt(); },
         nullptr,
         0,
         "   Tabla ESSO ValorUVT No encontrado , para el AÑO 2026 AUX2 Empleado E002 Concepto "
         "7090"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings(c.base_type, c.settings);
        reset();
        exec("DELETE FROM NVN WHERE CONCEPTO = '7094'");
        restore_uvt();
        if (c.arrange) c.arrange(*this);
        GLO.CLASE_ANTG = "";
        LQ090();
        for (const char* code : {kConcept, kOther, kThird}) {
            const bool expected = c.posted_under != nullptr && std::string(code) == c.posted_under;
            EXPECT_NEAR(recorded(code), expected ? cents(c.value) : -1, 0.006) << code;
        }
        if (*c.trace) {
            EXPECT_TRUE(trace_line_is(c.trace)) << c.trace;
        }
        const std::string code = c.base_type;
        if (c.posted_under != nullptr && (code == "ASOC" || code == "AUXI" || code == "AUX2")) {
            EXPECT_EQ(GLO.TAB_C.buffer.POL_PERIOD.str(), "LQ012");
        }
    }
}

TEST_F(AssociationBasesTest, AffiliationDaysUnderTheCommercialCalendar) {
    // Affiliated on the 10th: to the 31st of the month counts 21 commercial days, to the
    // 28th of February 21 too with the February completion. 0.69 months (20.7 days) move
    // the concept, 0.71 months (21.3 days) do not.
    struct Case {
        rt::Date affiliation, start, end;
        const char* months;
        const char* posted_under;
    };
    const Case cases[] = {
        {make_date(12, 10, 2026), make_date(12, 16, 2026), make_date(12, 31, 2026), "0.69", kOther},
        {make_date(12, 10, 2026), make_date(12, 16, 2026), make_date(12, 31, 2026), "0.71",
         kConcept},
        {make_date(2, 10, 2026), make_date(2, 16, 2026), make_date(2, 28, 2026), "0.69", kOther},
        {make_date(2, 10, 2026), make_date(2, 16, 2026), make_date(2, 28, 2026), "0.71", kConcept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.months) + " " + rt::num_text(rt::month_of(c.end)));
        settings("FOMF", {{"Asociacion", "A01"},
                          {"CptAsociacion", "7093"},
                          {"Tope", "100000"},
                          {"TopeMes", c.months},
                          {"OtroCpt", kOther}});
        reset();
        affiliated(c.affiliation);
        GLO.F_INICIAL = c.start;
        GLO.F_FINAL = c.end;
        LQ090();
        EXPECT_NEAR(recorded(c.posted_under), 50000, 0.001);
    }
}

}  // namespace
