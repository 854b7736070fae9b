// The keywords of the description column: the memo, reference and period texts by voucher
// type with the month in words, the ledger's third party or project, and the description
// of a structure code an earlier field of the line looked up.
#include <string>

#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/dts.h"
#include "data/tables/emp.h"
#include "data/tables/pro.h"
#include "legal/tests/policyexport/fixture.h"

namespace {

class DescriptionKeywords : public policytest::Engine {
  protected:
    void SetUp() override {
        Engine::SetUp();
        period("01", "Primera quincena", rt::make_date(3, 15, 2024), "");
        period("02", "Vacaciones marzo", rt::make_date(3, 31, 2024), "V");
        period("03", "Liquidacion", rt::make_date(3, 9, 2024), "D");
        rt::OpenedHere emp(EMP), pro(PRO), dts(DTS);
        EMP.clear();
        EMP.EMPLEADO = "E001";
        EMP.NOMBRE = "Ana María";
        EMP.APELLIDO = "Gómez Ruiz";
        EMP.DOCTO_IDENT = "1010000001";
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
        PRO.clear();
        PRO.IDTERCERO = "900123456";
        PRO.RAZON_SOCIAL = "Fondo Uno S.A.";
        ASSERT_TRUE(PRO.add()) << rt::driver_message();
        DTS.clear();
        DTS.INDICE = "Proyecto";
        DTS.CODIGO = "P-77";
        DTS.DESCRIPCION = "Bodega norte";
        ASSERT_TRUE(DTS.add()) << rt::driver_message();
        line.TIPO_NOM = "01";
        line.CLASE_NOM = "01";
        line.ANO_N = "2024";
        line.MES_N = "03";
        line.PERIODO_N = "01";
        line.ANO = "2024";
        line.MES = "03";
        line.DESCRIPCION = "Sueldo basico";
    }
    void period(const char* number, const char* description, rt::Date end, const char* kind) {
        rt::OpenedHere cpr(CPR);
        CPR.clear();
        CPR.TIPO_NOM = "01";
        CPR.CLASE_NOM = "01";
        CPR.ANO = "2024";
        CPR.MES = "03";
        CPR.PERIODO = number;
        CPR.DESCRIPCION = description;
        CPR.F_FIN = end;
        CPR.TIPOPERIODO = kind;
        ASSERT_TRUE(CPR.add()) << rt::driver_message();
    }
    std::string describe(const char* description, int width = 70) {
        return one({.column = "DESCRIPCION",
                    .width = width,
                    .description = description,
                    .psc_ini = 1,
                    .lng_rel = width});
    }
};

TEST_F(DescriptionKeywords, TextsByVoucherTypeWithTheMonthInWords) {
    struct Case {
        const char* keyword;
        const char* voucher;
        const char* month;
        const char* period;
        const char* expected;
    } cases[] = {
        {"%DESPERIODO%", "N5", "03", "01", "Parafiscales Marzo 2024"},
        {"%DESPERIODO%", "n7", "03", "01", "Prestaciones Sociales Marzo 2024"},
        {"%DESPERIODO%", "N2", "09", "01", "Prestaciones Sociales Septiembre 2024"},
        {"%DESPERIODO%", "N9", "12", "01", "Seguridad Social Diciembre 2024"},
        {"%DESPERIODO%", "N1", "03", "01", "Primera quincena"},
        {"%DESPERIODO%", "N6", "03", "02", "Vacaciones marzo"},
        // Only the trailing blanks go: the missing period keeps its leading blank.
        {"%DESPERIODO%", "N1", "03", "09", " No encontrado"},
        {"%DESPERIODO%", "NOMI", "03", "01", "Sueldo basico"},
        // A month that is no month is written as it is.
        {"%DESPERIODO%", "N5", "13", "01", "Parafiscales 13 2024"},
        {"%REF1%", "APOR", "12", "01", "Interfaz Contable Quintara Parafiscales Diciembre 2024"},
        {"%REF1%", "NOMI", "03", "01", "Interfaz Contable Quintara Nomina -SAP 2024-03-15"},
        {"%REF1%", "segs", "01", "01", "Interfaz Contable Quintara Seg. Social - SAP Enero 2024"},
        {"%REF1%", "PROV", "02", "01", "Interfaz Contable Quintara Provisiones - SAP Febrero 2024"},
        {"%REF1%", "NOM", "03", "01", "Sueldo basico"},
        {"%MEMO%", "NOMI", "03", "01", "Nomina 2024-03-15"},
        {"%MEMO%", "NOMI", "03", "02", "Liq. Vacaciones 2024-03-31"},
        {"%MEMO%", "NOMI", "03", "03", "Liq. Contrato 2024-03-09"},
        // A period missing from the calendar has no date to show.
        {"%MEMO%", "NOMI", "03", "09", "Nomina"},
        {"%MEMO%", "APOR", "04", "01", "Aportes Parafiscales Abril 2024"},
        {"%MEMO%", "PROV", "05", "01", "Provisiones Mayo 2024"},
        {"%MEMO%", "SEGS", "06", "01", "Seguridad Social Junio 2024"},
        {"%MEMO%", "N5", "03", "01", "Sueldo basico"},
        // The later routine of the column wins.
        {"%MEMO% %DESPERIODO%", "N5", "03", "01", "Parafiscales Marzo 2024"},
        {"%MEMO% %DESPERIODO%", "APOR", "03", "01", "Sueldo basico"},
    };
    for (const Case& c : cases) {
        line.COMPROBANTE = c.voucher;
        line.MES = c.month;
        line.PERIODO_N = c.period;
        EXPECT_EQ(describe(c.keyword), c.expected)
            << c.keyword << " " << c.voucher << " " << c.month << " " << c.period;
    }
}

TEST_F(DescriptionKeywords, TheLedgersThirdPartyOrProject) {
    struct Case {
        const char* indicator;
        const char* nit;
        const char* project;
        const char* expected;
    } cases[] = {
        // An employee's document: first names, a blank, surnames.
        {"7", "1010000001", "", "Ana María Gómez Ruiz"},
        {"7", "900123456", "", "Fondo Uno S.A."},
        {"7", "800000000", "", ""},
        {"8", "", "P-77", "Bodega norte"},
        {"8", "", "P-00", ""},
        {"1", "1010000001", "P-77", "Sueldo basico"},
    };
    for (const Case& c : cases) {
        line.IND_APLICA = c.indicator;
        line.NIT = c.nit;
        line.PROYECTO = c.project;
        GLO.INDICE = "";
        EXPECT_EQ(describe("DescripcionAX"), c.expected) << c.indicator << " " << c.nit;
        if (std::string(c.indicator) == "8") {
            EXPECT_EQ(GLO.INDICE.clip(), "Proyecto");
        }
    }
}

TEST_F(DescriptionKeywords, AConditionalDescriptionTakesOnlyWhatItsOwnLineLookedUp) {
    line.COMPROBANTE = "NOM";
    line.IND_APLICA = "8";
    line.PROYECTO = "P-77";
    // The project's lookup earlier in the same column leaves its description.
    EXPECT_EQ(describe("DescripcionAX %NOM% %CONDICIONDES%"), "Bodega norte");
    // A voucher the description does not name blanks the field.
    EXPECT_EQ(describe("DescripcionAX %PRV% %CONDICIONDES%"), "");
    // Without a structure lookup on its line it prints blank, never another line's text.
    line.IND_APLICA = "1";
    EXPECT_EQ(describe("%NOM% %CONDICIONDES%"), "");
}

}  // namespace
