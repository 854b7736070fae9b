// The export window's routines on a database of the test: the settings it reads and creates,
// the filter as exact texts, the batch keys and the earlier-export check, the unattended run
// and its refusals, the policy list of the multiple-policy modes, and the removal of an
// earlier native export with the employer's procedures recorded by the test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/globals.h"
#include "data/procedures.h"
#include "data/run_lock.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/mch.h"
#include "data/tables/mcn.h"
#include "data/tables/mcp.h"
#include "data/tables/plt.h"
#include "data/tables/plx.h"
#include "data/weplo.h"
#include "demo/params.h"
#include "legal/export/expmcn.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace {

using DEMLA::WinPlanoMcn;

constexpr const char* kExportWindowTestKey = "Demla:WinPlanoMCN";

class ExportWindowRoutines : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        set_web_host(true);
        GLO.CIAUSR = "01";
        GLO.USUARIO = "ana";
        GLO.EMPRESA = "Empresa de prueba";
        ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kExportWindowTestKey,
                                true, true, true, false));
        reset_module();
        data::unregister_procedures();
    }
    void TearDown() override {
        data::unregister_procedures();
        reset_module();
        DbTest::TearDown();
    }
    static void reset_module() {
        TOSK::MOD.ANO_A = "";
        TOSK::MOD.MES_M = "";
        TOSK::MOD.COMPROBANTE = "";
        TOSK::MOD.COMPROB_H = "";
        TOSK::MOD.CBANTE = "";
        TOSK::MOD.DIAFILTRO = "";
        TOSK::MOD.DESDE = "";
        TOSK::MOD.HASTA = "";
        TOSK::MOD.NOMINA = 0;
        TOSK::MOD.FILTRO = "";
        TOSK::MOD.DESC_EXP = "";
        TOSK::MOD.ARCHIVO = "";
        TOSK::MOD.OUPUT = "";
        TOSK::MOD.LOTE1 = "";
        TOSK::MOD.LOTE2 = "";
        TOSK::MOD.CAMPO_PANTALLA = "";
        TOSK::MOD.QPLT.free();
        GLO.QCN.free();
        GLO.TIPO_NOM = "";
        GLO.CLASE_NOM = "";
        GLO.ANO = "";
        GLO.MES = "";
        GLO.PRD = "";
        GLO.FILTRADO = "";
        WEP.FILTRADO = "";
    }
    void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    static void period(const char* type, const char* klass, const char* year, const char* month,
                       const char* number) {
        GLO.QCN.buffer = QcnEntry{};
        GLO.QCN.buffer.TIPO_NOM = type;
        GLO.QCN.buffer.CLASE_NOM = klass;
        GLO.QCN.buffer.ANO = year;
        GLO.QCN.buffer.MES = month;
        GLO.QCN.buffer.PERIODO = number;
        GLO.QCN.add();
    }
    void policy(const char* code, const char* instruction = "", std::int32_t priority = 0,
                const char* order = "MCN:CNSMCN", std::int16_t int_word = 0,
                const char* filter_instruction = "", const char* filter = "") {
        rt::OpenedHere plt(PLT);
        PLT.clear();
        PLT.POLITICA = code;
        PLT.DESCRIPCION = std::string("Politica ") + code;
        PLT.PTHDOC = dir_.path() + "/" + code + ".txt";
        PLT.ORDEN = order;
        PLT.ROMPIMIENTO = "MCN:CNSMCN";
        PLT.PRIMARIO = "MCN";
        PLT.TIPO = "Exportacion";
        PLT.INSTRUCCION = instruction;
        PLT.PRIORIDAD = priority;
        PLT.INT_WORD = int_word;
        PLT.FILTRO_EXPORTACION = filter_instruction;
        PLT.FILTRO = filter;
        ASSERT_TRUE(PLT.add()) << rt::driver_message();
    }
    // A native batch of the earlier export: `lines` voucher lines under one header, and
    // `payables` payables each with one instalment pointing to a header of its own.
    void earlier_batch(const std::string& key, const std::string& identity,
                       const std::string& voucher_key, int lines, int payables, double paid = 0,
                       const char* year = "2026", const char* month = "12") {
        rt::OpenedHere mch(MCH), mcp(MCP), fct(FCT), fcti(FCTI);
        MCP.clear();
        MCP.COMPANIA = "01";
        MCP.MCPCNS = "H-" + key;
        MCP.ANO = year;
        MCP.MES = month;
        MCP.DETALLE = "demla:ExpMCNMCN" + key;
        ASSERT_TRUE(MCP.add()) << rt::driver_message();
        for (int i = 0; i < lines; ++i) {
            MCH.clear();
            MCH.COMPANIA = "01";
            MCH.ANO = year;
            MCH.MES = month;
            MCH.MCPCNS = "H-" + key;
            MCH.NROASIENTO = key + "-" + std::to_string(i);
            MCH.CUENTA = "510506";
            MCH.PROGRAMA = "demla:ExpMCN";
            MCH.TABLA = "MCN";
            MCH.CNSTABLA = key;
            ASSERT_TRUE(MCH.add()) << rt::driver_message();
        }
        for (int i = 0; i < payables; ++i) {
            const std::string number = "F-" + key + "-" + std::to_string(i);
            FCT.clear();
            FCT.CNSFCT = number;
            FCT.CLASE = "P";
            FCT.IDAFILIADO = identity;
            FCT.EMPLEADO = voucher_key;
            FCT.ACUM_PAG = i == 0 ? paid : 0;
            ASSERT_TRUE(FCT.add()) << rt::driver_message();
            FCTI.clear();
            FCTI.CNSFCT = number;
            FCTI.N_CUOTA = 1;
            FCTI.MCPCNS = "P-" + number;
            ASSERT_TRUE(FCTI.add()) << rt::driver_message();
            MCP.clear();
            MCP.COMPANIA = "01";
            MCP.MCPCNS = "P-" + number;
            ASSERT_TRUE(MCP.add()) << rt::driver_message();
            MCH.clear();
            MCH.COMPANIA = "01";
            MCH.MCPCNS = "P-" + number;
            MCH.NROASIENTO = "P-" + number;
            ASSERT_TRUE(MCH.add()) << rt::driver_message();
        }
    }
    // A financial document's voucher in the same tables, which nothing here may touch.
    void invoice_voucher() {
        rt::OpenedHere mch(MCH), mcp(MCP);
        MCP.clear();
        MCP.COMPANIA = "01";
        MCP.MCPCNS = "FV-2002";
        MCP.ANO = "2026";
        MCP.MES = "12";
        ASSERT_TRUE(MCP.add()) << rt::driver_message();
        MCH.clear();
        MCH.COMPANIA = "01";
        MCH.ANO = "2026";
        MCH.MES = "12";
        MCH.MCPCNS = "FV-2002";
        MCH.NROASIENTO = "FV-2002-1";
        MCH.PROGRAMA = "tosk:FrmFac";
        ASSERT_TRUE(MCH.add()) << rt::driver_message();
    }
    long count(const std::string& table, const std::string& where = "1 = 1") {
        return static_cast<long>(rt::to_number(
            testkit::query_value("SELECT COUNT(*) FROM " + table + " WHERE " + where)));
    }
    std::vector<std::string> calls_;
    void record(const std::string& name, const std::string& answer = {}) {
        data::register_procedure(name, [this, answer](const data::ProcedureCall& c) {
            calls_.push_back(c.statement);
            return answer;
        });
    }
};

// ---- The settings --------------------------------------------------------------------

TEST_F(ExportWindowRoutines, FirstOpeningCreatesTheKeysOfTheAlwaysReadTables) {
    testkit::query("DELETE FROM VSV");
    WinPlanoMcn w;
    w.unattended = true;
    w.PARAMETROS_INICIALES();
    const char* always[] = {"Demla:RemoMcnINI",     "Demla:McnINI",        "Comprobante",
                            "IniPorProceso",        "Demla:ExpCbanteFil",  "Tosk:NativaMCH",
                            "Tosk:Motor",           "Tosk:CHQPorFecha",    "TOSK:MnjNatComp",
                            "TOSK:CAMPO_P_1",       "Tosk:Mascara",        "Tosk:MaxReg",
                            "Tosk:Complem_filtro",  "Tosk:CbteCom_filtro", "Tosk:Filtro_FPG",
                            "Tosk:RevisarEstruMCN", "Tosk:MnjFCierre",     "Tosk:Comprob_H",
                            "Tosk:MnjTasas",        "Tosk:ContEspUNO",     "TOSK:MnjCampPantalla"};
    EXPECT_EQ(count("VSV"), 21);
    for (const char* key : always) {
        EXPECT_EQ(count("VSV", "IDVARIABLE = '" + std::string(key) + "'"), 1) << key;
    }
    // The native kind is created blank and reads as 0: none of the kinds' own tables.
    EXPECT_EQ(w.NATIVA, 0);
    EXPECT_EQ(count("VSV", "IDVARIABLE = 'Tosk:StoredelMCP'"), 0);
    EXPECT_EQ(
        testkit::query_value("SELECT DESCRIPCION FROM VSV WHERE IDVARIABLE = 'Demla:ExpCbanteFil'"),
        "Si filtra la exportacion por comprobante");
    EXPECT_TRUE(w.visible("?GLO:BORRA"));
}

TEST_F(ExportWindowRoutines, KindTwoPresetsThePolicyEvenWhenTheVouchersOwnKindIsFlat) {
    testkit::query("DELETE FROM VSV");
    parameter("Tosk:NativaMCH", "2");
    parameter("TOSK:MnjNatComp", "S");
    parameter("Tosk:NativaMCHNM", "0");
    parameter("TOSK:CAMPO_P_1", "ABCDEFGH");
    TOSK::MOD.COMPROBANTE = "NM";
    WinPlanoMcn w;
    w.unattended = true;
    w.PARAMETROS_INICIALES();
    EXPECT_EQ(TOSK::MOD.ARCHIVO.clip(), "TEVRA");
    EXPECT_FALSE(w.visible("?GLO:BORRA"));
    EXPECT_EQ(w.NATIVA, 0);
    EXPECT_EQ(w.StoredelMCP, "BORRA_GL10000");
    EXPECT_EQ(TOSK::MOD.CAMPO_PANTALLA.clip(), "ABCDE");
    // The window's default and description win when the window reads a key first.
    EXPECT_EQ(testkit::query_value("SELECT DATO || '|' || DESCRIPCION FROM VSV WHERE IDVARIABLE = "
                                   "'Tosk:CodMoneda'"),
              "2999|Codigo de la Moneda Veve Zevuz");
    EXPECT_EQ(count("VSV", "IDVARIABLE = 'Tosk:CHQPorFechaNM'"), 1);
}

// ---- The filter ----------------------------------------------------------------------

TEST_F(ExportWindowRoutines, TheFilterAsExactTexts) {
    const std::string j = GLO.DRIVERPEGAR.str();
    const std::string month = "MCN:ANO = '2024' AND MCN:MES = '05'";
    struct Case {
        const char* name;
        std::function<void(WinPlanoMcn&)> set;
        std::string filter, description;
    };
    const std::string single_period =
        " MCN:TIPO_NOM = '01' AND  MCN:CLASE_NOM  = '02' AND  MCN:ANO_N = '2024' AND  "
        "MCN:MES_N = '05' AND  MCN:PERIODO_N = '1' AND " +
        month;
    const std::string listed = " MCN:TIPO_NOM " + j + " MCN:CLASE_NOM " + j + " MCN:ANO_N " + j +
                               " MCN:MES_N " + j +
                               " MCN:PERIODO_N IN ( '01012024051','01012024052','01022024051') "
                               "AND " +
                               month;
    auto three_periods = [this](WinPlanoMcn&) {
        TOSK::MOD.NOMINA = 1;
        period("01", "01", "2024", "05", "1");
        period("01", "01", "2024", "05", "2");
        period("01", "01", "2024", "05", "");
        period("01", "02", "2024", "05", "1");
    };
    const std::vector<Case> cases = {
        {"month alone", [](WinPlanoMcn&) {}, month, ""},
        {"voucher and day",
         [](WinPlanoMcn& w) {
             TOSK::MOD.COMPROBANTE = "NM";
             w.DiaFiltro = "S";
             TOSK::MOD.DIAFILTRO = "5";
         },
         month + " AND MCN:COMPROBANTE = 'NM' AND MCN:DIA = '05'", ""},
        {"day without its switch",
         [](WinPlanoMcn&) {
             TOSK::MOD.COMPROBANTE = "NM";
             TOSK::MOD.DIAFILTRO = "5";
         },
         month + " AND MCN:COMPROBANTE = 'NM'", ""},
        {"range without a first voucher", [](WinPlanoMcn&) { TOSK::MOD.COMPROB_H = "ZZ"; }, month,
         ""},
        {"voucher range",
         [](WinPlanoMcn&) {
             TOSK::MOD.COMPROBANTE = "NM";
             TOSK::MOD.COMPROB_H = "NZ";
         },
         month + " AND MCN:COMPROBANTE >= 'NM' AND MCN:COMPROBANTE <= 'NZ'", ""},
        {"single payroll period",
         [](WinPlanoMcn&) {
             TOSK::MOD.NOMINA = 1;
             GLO.TIPO_NOM = "01";
             GLO.CLASE_NOM = "02";
             GLO.ANO = "2024";
             GLO.MES = "05";
             GLO.PRD = "1";
         },
         single_period, ""},
        {"three periods and one with a blank field", three_periods, listed, ""},
        {"area",
         [](WinPlanoMcn& w) {
             w.EXPORTAR = "Area";
             TOSK::MOD.DESDE = "A1";
             TOSK::MOD.HASTA = "A9";
         },
         "MCN:AREA >= 'A1' AND MCN:AREA <= 'A9' AND " + month, " AREA A1"},
        {"centro costo in lower case",
         [](WinPlanoMcn& w) {
             w.EXPORTAR = "centro costo";
             TOSK::MOD.DESDE = "100";
             TOSK::MOD.HASTA = "200";
         },
         "MCN:CCOSTO >= '100' AND MCN:CCOSTO <= '200' AND " + month, " CCOSTO 100"},
        {"subgroup without periods",
         [](WinPlanoMcn& w) {
             w.EXPORTAR = "Subgrupo";
             TOSK::MOD.DESDE = "S";
             TOSK::MOD.HASTA = "T";
         },
         "MCN:SUBGRUPO >= 'S' AND MCN:SUBGRUPO <= 'T' AND " + month, " SUBGRUPO S"},
        {"level and division share a word",
         [](WinPlanoMcn& w) {
             w.EXPORTAR = "Division";
             TOSK::MOD.DESDE = "D";
             TOSK::MOD.HASTA = "D";
         },
         "MCN:DIVISION >= 'D' AND MCN:DIVISION <= 'D' AND " + month, " NIVEL D"},
        {"subgroup with periods",
         [&](WinPlanoMcn& w) {
             three_periods(w);
             GLO.ANO = "2024";
             GLO.MES = "05";
             GLO.PRD = "1";
             w.EXPORTAR = "Subgrupo";
             TOSK::MOD.DESDE = "S";
             TOSK::MOD.HASTA = "T";
         },
         "MCN:SUBGRUPO >= 'S' AND MCN:SUBGRUPO <= 'T' AND " + listed, "2024051 SUBGRU S"},
        {"payroll classes without periods",
         [](WinPlanoMcn& w) {
             w.EXPORTAR = "Nomina";
             TOSK::MOD.DESDE = "0101";
             TOSK::MOD.HASTA = "0102";
         },
         "MCN:TIPO_NOM " + j + " MCN:CLASE_NOM >=  '0101' AND MCN:TIPO_NOM " + j +
             " MCN:CLASE_NOM <= '0102' AND " + month,
         " NOM 0101"},
        {"payroll classes with periods add no range",
         [&](WinPlanoMcn& w) {
             three_periods(w);
             w.EXPORTAR = "Nomina";
             TOSK::MOD.DESDE = "0101";
             TOSK::MOD.HASTA = "0102";
         },
         listed, " NOMINA 0101"},
        {"complement of its voucher, upper-cased",
         [](WinPlanoMcn& w) {
             TOSK::MOD.COMPROBANTE = "NM";
             w.CbteCom_filtro = "nm";
             w.Complem_filtro = "mcn:ccosto = 'abc'";
         },
         month + " AND MCN:COMPROBANTE = 'NM' AND MCN:CCOSTO = 'ABC'", ""},
        {"complement of another voucher",
         [](WinPlanoMcn& w) {
             TOSK::MOD.COMPROBANTE = "PRV";
             w.CbteCom_filtro = "NM";
             w.Complem_filtro = "MCN:CCOSTO = 'ABC'";
         },
         month + " AND MCN:COMPROBANTE = 'PRV'", ""},
        {"payment form", [](WinPlanoMcn& w) { w.FORMAPAGO = "O'B"; },
         month + " AND MCN:FORMAPAGO = 'O''B'", ""},
        {"policy filter", [](WinPlanoMcn& w) { w.FILTROPLT = "MCN:DPTO = '10'"; },
         month + " AND MCN:DPTO = '10'", ""},
        {"policy filter left out in mode M",
         [](WinPlanoMcn& w) {
             w.FILTROPLT = "MCN:DPTO = '10'";
             w.ContEspUNO = "m";
         },
         month, ""},
        {"policy filter left out in mode P",
         [](WinPlanoMcn& w) {
             w.FILTROPLT = "MCN:DPTO = '10'";
             w.ContEspUNO = "P";
         },
         month, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_module();
        TOSK::MOD.ANO_A = "2024";
        TOSK::MOD.MES_M = "05";
        WinPlanoMcn w;
        c.set(w);
        w.ARMA_FILTRO();
        EXPECT_EQ(TOSK::MOD.FILTRO.str(), c.filter);
        EXPECT_EQ(TOSK::MOD.DESC_EXP.clip(), c.description);
        EXPECT_FALSE(w.filter_too_long);
    }
}

TEST_F(ExportWindowRoutines, ALongFilterIsKeptWholeAndOneTooLongIsRefused) {
    TOSK::MOD.ANO_A = "2024";
    TOSK::MOD.MES_M = "05";
    TOSK::MOD.COMPROBANTE = "NM";
    WinPlanoMcn w;
    w.CbteCom_filtro = "NM";
    std::string complement = "MCN:CCOSTO IN ('X'";
    while (complement.size() < 1500) complement += ",'X'";
    complement += ")";
    w.Complem_filtro = complement;
    w.ARMA_FILTRO();
    EXPECT_GT(TOSK::MOD.FILTRO.clip().size(), 1500u);
    EXPECT_EQ(TOSK::MOD.FILTRO.clip().substr(TOSK::MOD.FILTRO.clip().size() - 4), "'X')");
    // Beyond the module's text: nothing to run, and the run says why.
    while (w.FILTROPLT.size() < 10100) w.FILTROPLT += "MCN:DPTO <> 'X' AND ";
    w.FILTROPLT += "1 = 1";
    w.ARMA_FILTRO();
    EXPECT_TRUE(w.filter_too_long);
    EXPECT_TRUE(TOSK::MOD.FILTRO.blank());
    TOSK::MOD.ARCHIVO = "CSV";
    TOSK::MOD.OUPUT = "x.txt";
    w.unattended = true;
    w.VALIDA_Y_EXPORTA();
    EXPECT_FALSE(DEMLA::last_window().exported);
    EXPECT_NE(DEMLA::last_window().refusal.find("10040"), std::string::npos);
}

// ---- The batch keys and the earlier-export check ---------------------------------------

TEST_F(ExportWindowRoutines, BatchKeysOfASingleRunAndPerPeriod) {
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    TOSK::MOD.COMPROBANTE = "NOM";
    TOSK::MOD.DIAFILTRO = "5";
    WinPlanoMcn w;
    w.NATIVA = 0;
    w.EXISTE_EXPORTACION();
    // The day goes into the voucher key only: the batch key has one rule everywhere.
    EXPECT_EQ(TOSK::MOD.CNSTABLA.clip(), "MCN202612NOM");
    EXPECT_EQ(TOSK::MOD.DETALLE_LOTE.clip(), "demla:ExpMCNMCNMCN202612NOM");
    EXPECT_EQ(TOSK::MOD.LLAVE_CBTE.clip(), "NOM05");
    EXPECT_EQ(TOSK::MOD.IDENT_LOTE.clip(), "01202612");
    EXPECT_EQ(w.EXISTEEXP, 0);
    // Per payroll period: the last period's keys stay for the export.
    TOSK::MOD.NOMINA = 1;
    period("01", "01", "2026", "12", "1");
    period("sm", "02", "2026", "12", "2");
    w.EXISTE_EXPORTACION();
    // Flat files: no count, and the first period's keys stay.
    EXPECT_EQ(TOSK::MOD.CNSTABLA.clip(), "MCN20261220261210101NOM");
    w.NATIVA = 2;
    w.EXISTE_EXPORTACION();
    EXPECT_EQ(TOSK::MOD.CNSTABLA.clip(), "MCN2026122026122SM02NOM");
    EXPECT_EQ(TOSK::MOD.IDENT_LOTE.clip(), "012026122026122SM02");
    EXPECT_EQ(TOSK::MOD.LLAVE_CBTE.clip(), "NOM05");
    EXPECT_EQ(TOSK::MOD.FILTRO_FCT.clip(),
              "COMPANIA = '01' AND CLASE = 'P' AND IDAFILIADO = '012026122026122SM02' AND "
              "EMPLEADO = 'NOM05'");
}

TEST_F(ExportWindowRoutines, TheEarlierExportCountedByItsKeys) {
    earlier_batch("MCN202612NOM", "01202612", "NOM", 3, 2, 150);
    earlier_batch("MCN202611NOM", "01202611", "NOM", 1, 0, 0, "2026", "11");
    invoice_voucher();
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    TOSK::MOD.COMPROBANTE = "NOM";
    struct Case {
        int kind;
        const char* by_date;
        const char* month;
        long rows;
        double paid;
    };
    const std::vector<Case> cases = {
        {0, "N", "12", 0, 0},  // flat files: no count at all
        {2, "N", "12", 5, 0},  // three lines and two payables
        {1, "N", "12", 5, 1},  // kind 1 also counts the payables with payments
        {2, "N", "10", 0, 0},
        {2, "S", "10", 0, 0},  // by date: another month's lines, its payables by identity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + c.by_date + c.month);
        TOSK::MOD.MES_M = c.month;
        WinPlanoMcn w;
        w.NATIVA = c.kind;
        w.CHQPorFecha = c.by_date;
        w.EXISTE_EXPORTACION();
        EXPECT_EQ(w.CONTEOEXP, c.rows);
        EXPECT_EQ(w.EXISTEEXP, c.rows > 0 ? 1 : 0);
        EXPECT_EQ(w.FCTPAGADAS, c.paid);
    }
    // By date the lines of the batch of another month are found (the key names its month).
    TOSK::MOD.MES_M = "11";
    WinPlanoMcn w;
    w.NATIVA = 2;
    w.CHQPorFecha = "S";
    w.EXISTE_EXPORTACION();
    EXPECT_EQ(w.CONTEOEXP, 1);
    EXPECT_EQ(TOSK::MOD.FILTRO_MCP.clip(),
              "COMPANIA = '01' AND DETALLE = 'demla:ExpMCNMCNMCN202611NOM'");
}

// The readiness check: which of "Generar", "Consultar" and "Extraer" show ("Generar" also
// before the fields are complete: pressed then, it says what is missing).
TEST_F(ExportWindowRoutines, TheReadinessCheckAsATable) {
    earlier_batch("MCN202612", "01202612", "", 1, 0);
    struct Case {
        const char* name;
        std::function<void(WinPlanoMcn&)> set;
        bool generate, earlier;
    };
    const std::vector<Case> cases = {
        {"ready", [](WinPlanoMcn&) {}, true, false},
        {"by payroll with an empty queue", [](WinPlanoMcn&) { TOSK::MOD.NOMINA = 1; }, true, false},
        {"a range kind without bounds", [](WinPlanoMcn& w) { w.EXPORTAR = "Area"; }, true, false},
        {"a blank year", [](WinPlanoMcn&) { TOSK::MOD.ANO_A = ""; }, true, false},
        {"a blank month", [](WinPlanoMcn&) { TOSK::MOD.MES_M = ""; }, true, false},
        {"a blank policy", [](WinPlanoMcn&) { TOSK::MOD.ARCHIVO = ""; }, true, false},
        {"mode M with an empty list", [](WinPlanoMcn& w) { w.ContEspUNO = "M"; }, true, false},
        {"an earlier export in a native kind", [](WinPlanoMcn& w) { w.NATIVA = 2; }, false, true},
        {"another voucher's keys",
         [](WinPlanoMcn& w) {
             w.NATIVA = 2;
             TOSK::MOD.COMPROBANTE = "PRV";
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_module();
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        TOSK::MOD.ARCHIVO = "CSV";
        WinPlanoMcn w;
        c.set(w);
        w.VERIFICA_LISTO();
        EXPECT_EQ(w.visible("?OkButton"), c.generate);
        EXPECT_EQ(w.visible("?Button10"), c.earlier);
        EXPECT_EQ(w.visible("?Button11"), c.earlier);
    }
}

// The screen field: a policy that prints it and a blank value stop the interactive run; the
// unattended run goes on. Mode M by payroll without periods asks for them.
TEST_F(ExportWindowRoutines, TheScreenFieldAndModeMWithoutPeriods) {
    policy("CAMP");
    {
        rt::OpenedHere plx(PLX);
        PLX.clear();
        PLX.POLITICA = "CAMP";
        PLX.CNS = 1;
        PLX.VAL_A = "CAMPO_PANTALLA_1";
        ASSERT_TRUE(PLX.add()) << rt::driver_message();
    }
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    TOSK::MOD.ARCHIVO = "CAMP";
    TOSK::MOD.OUPUT = dir_.path() + "/x.txt";
    WinPlanoMcn w;
    w.MnjCampPantalla = "S";
    w.VALIDA_Y_EXPORTA();
    EXPECT_FALSE(DEMLA::last_window().exported);
    ASSERT_FALSE(ui_->events.empty());
    EXPECT_EQ(ui_->events.back().text,
              "Indico usar Campos de Pantalla |Y no los ha dilegeciado, por favor Diligencie");
    EXPECT_EQ(ui_->events.back().caption, "!Debe de Diligenciar");
    TOSK::MOD.CAMPO_PANTALLA = "X1";
    w.VALIDA_Y_EXPORTA();
    EXPECT_TRUE(DEMLA::last_window().exported);
    // Mode M by payroll with no period.
    WinPlanoMcn m;
    m.ContEspUNO = "M";
    TOSK::MOD.NOMINA = 1;
    m.VER_MULTIMPLES_PLT();
    EXPECT_EQ(m.errorplt, 1);
    EXPECT_EQ(ui_->events.back().text, "Debe indicar la Nomina");
    EXPECT_EQ(ui_->events.back().caption, "Proceso No Continuado");
}

// ---- The unattended run ---------------------------------------------------------------

TEST_F(ExportWindowRoutines, UnattendedRefusalsEachOneTraceLine) {
    policy("CSV");
    policy("NORD", "", 0, "");
    policy("NROM");
    testkit::query("UPDATE PLT SET ROMPIMIENTO = '' WHERE POLITICA = 'NROM'");
    parameter("Comprobante", "X");
    struct Case {
        const char* name;
        std::function<void(DEMLA::WindowArgument&)> set;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"no accounting period", [](DEMLA::WindowArgument& a) { a.mes = ""; },
         " ERROR , no INDICO LOS PERIODOS CONTABLES AÑO 2026 MES "},
        {"a range without bounds", [](DEMLA::WindowArgument& a) { a.exportar = "Area"; },
         " ERROR, INDICO EXPORTAR POR Area y NO INDICO DESDE  HASTA "},
        {"by payroll without periods", [](DEMLA::WindowArgument& a) { a.nomina = "1"; },
         " ERROR, INDICO POR NOMINA Y NO EXISTEN PERIODOS DE NOMINA"},
        {"no policies", [](DEMLA::WindowArgument&) { WEP.FILTRADO = ""; },
         " ERROR , no vienen Politicas"},
        {"mode M with one code",
         [this](DEMLA::WindowArgument&) { parameter("Tosk:ContEspUNO", "M"); },
         " ERROR , indico multiples no vienen sino una PoliticasCSV"},
        {"a list that builds no QPLT", [](DEMLA::WindowArgument&) { WEP.FILTRADO = "CSV,ZZZ"; },
         " ERROR, NO SE PUDO CONSTRUIR LAS MULTIPLES POLITICAS"},
        {"a blank policy", [](DEMLA::WindowArgument&) { WEP.FILTRADO = " "; },
         " ERROR , no vienen Politicas"},
        {"a voucher required and missing", [](DEMLA::WindowArgument& a) { a.cbante = ""; },
         " ERROR , Indico que establece Comprobante, y este no viene "},
        {"a policy missing", [](DEMLA::WindowArgument&) { WEP.FILTRADO = "NADA"; },
         "Politica no definida Revise"},
        {"a policy without order", [](DEMLA::WindowArgument&) { WEP.FILTRADO = "NORD"; },
         "Orden no Definido en Politica NORD Revise"},
        {"a policy without break", [](DEMLA::WindowArgument&) { WEP.FILTRADO = "NROM"; },
         "Rompimiento no Definido en Politica NROM Revise"},
        {"no output file", [](DEMLA::WindowArgument&) { TOSK::MOD.OUPUT = ""; },
         " Debe Indicar Nombre de Archivo Atención"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_module();
        parameter("Tosk:ContEspUNO", "N");
        WEP.FILTRADO = "CSV";
        TOSK::MOD.OUPUT = dir_.path() + "/x.txt";
        DEMLA::WindowArgument a;
        a.ano = "2026";
        a.mes = "12";
        a.nomina = "0";
        a.cbante = "NOM";
        a.exportar = "Periodo Contable";
        c.set(a);
        const long failures = rt::failure_count();
        DEMLA::WINPLANOMCN(a.text());
        const DEMLA::WindowOutcome& o = DEMLA::last_window();
        EXPECT_FALSE(o.exported);
        EXPECT_EQ(o.refusal, c.line);
        EXPECT_TRUE(trace_has(rt::clip(c.line)));
        EXPECT_GT(rt::failure_count(), failures);
    }
}

TEST_F(ExportWindowRoutines, ModePFromTwoCodesAndTheCategoryOnABlankBase) {
    policy("A", "A", 5);
    policy("B", "A", 1);
    policy("C", "A", 1);  // not listed: the unattended run fetches only the codes it names
    policy("D", "B", 0);
    parameter("Tosk:ContEspUNO", "P");
    WEP.FILTRADO = "A,B,D";
    TOSK::MOD.OUPUT = dir_.path() + "/x.txt";
    DEMLA::WindowArgument a;
    a.ano = "2026";
    a.mes = "12";
    a.mnjcat = "1";
    a.cnscat = "7";
    DEMLA::WINPLANOMCN(a.text());
    std::vector<std::string> listed;
    for (const auto& q : TOSK::MOD.QPLT.entries()) listed.push_back(q.POLITICA.clip());
    // By priority then code; D's instruction is not A's.
    EXPECT_EQ(listed, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(trace_has(" CONTINUAR_por_web ERROR, SE DEBE VERIFICAR LAS MULTIPLES POLITICAS"));
    EXPECT_EQ(TOSK::MOD.FILTRO.str(), " MCN.CNSCAT = 7");
    EXPECT_EQ(GLO.FILTRADO.str(), " MCN.CNSCAT = 7");
    EXPECT_TRUE(DEMLA::last_window().exported);
    // The policy list of the interactive path: every export policy of the primary's
    // instruction, the primary only when its own instruction is A; INT_WORD 5 groups by the
    // filter instruction.
    reset_module();
    policy("E", "X", 0, "MCN:CNSMCN", 5, "a");
    policy("F", "A", 0, "");  // no order: never listed
    WinPlanoMcn w;
    w.ContEspUNO = "P";
    TOSK::MOD.ARCHIVO = "A";
    w.unattended = false;
    auto driver = std::make_shared<rt::ScriptedDriver>();
    driver->script("Tosk:WinMultPLT", {rt::Act::press("?Cancel")});
    ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), "Tosk:WinMultPLT", true,
                            true, true, false));
    rt::set_driver(driver);
    rt::set_ui(driver);
    w.VER_MULTIMPLES_PLT();
    listed.clear();
    for (const auto& q : TOSK::MOD.QPLT.entries()) listed.push_back(q.POLITICA.clip());
    EXPECT_EQ(listed, (std::vector<std::string>{"E", "B", "C", "A"}));
    EXPECT_EQ(w.errorplt, 1);
    EXPECT_EQ(driver->count_of("mensaje Proceso Cancelado en Multiples Politicas"), 1);
    EXPECT_GE(driver->count_of("fila Tosk:WinMultPLT ?List:QPLT"), 4);
    rt::set_driver(nullptr);
    rt::set_ui(ui_);
}

TEST_F(ExportWindowRoutines, TheUnattendedRunRefusesAnEarlierExport) {
    policy("NAT");
    parameter("Tosk:NativaMCH", "2");
    earlier_batch("MCN202612", "01202612", "", 2, 0);
    WEP.FILTRADO = "NAT";
    TOSK::MOD.OUPUT = dir_.path() + "/x.txt";
    DEMLA::WindowArgument a;
    a.ano = "2026";
    a.mes = "12";
    DEMLA::WINPLANOMCN(a.text());
    EXPECT_FALSE(DEMLA::last_window().exported);
    EXPECT_EQ(DEMLA::last_window().refusal,
              "Esta exportación ya se hizo (Nómina exportada, mes contable diciembre de 2026): "
              "extráigala antes («Extraer») para exportarla de nuevo");
    EXPECT_EQ(DEMLA::last_window().earlier_count, 2);
    EXPECT_EQ(count("MCH"), 2);
}

// The run holds the company's export as its command holds it: beside another export of the
// company it is refused naming that run, before it counts or writes anything.
TEST_F(ExportWindowRoutines, TheRunBesideAnotherExportOfTheCompanyIsRefusedNamingIt) {
    policy("NAT");
    parameter("Tosk:NativaMCH", "2");
    rt::Connection other;
    ASSERT_TRUE(other.open(db_path_)) << rt::driver_message();
    data::RunLock holder;
    ASSERT_EQ(holder.take_units(other, "OtraExportacion", "Exportación contable 01", "luis",
                                "SELECT '01' AS UNIDAD"),
              data::RunLock::Outcome::Taken)
        << holder.why();
    WEP.FILTRADO = "NAT";
    TOSK::MOD.OUPUT = dir_.path() + "/x.txt";
    DEMLA::WindowArgument a;
    a.ano = "2026";
    a.mes = "12";
    DEMLA::WINPLANOMCN(a.text());
    EXPECT_FALSE(DEMLA::last_window().exported);
    EXPECT_EQ(DEMLA::last_window().refusal.rfind("EXPORTACION NO REALIZADA: la exportación "
                                                 "contable, la tiene luis en otro proceso desde "
                                                 "las ",
                                                 0),
              0u)
        << DEMLA::last_window().refusal;
    EXPECT_EQ(count("MCH"), 0);
}

TEST_F(ExportWindowRoutines, ASecondWindowOfTheProcessIsRefused) {
    policy("CSV");
    WEP.FILTRADO = "CSV";
    TOSK::MOD.OUPUT = dir_.path() + "/x.txt";
    DEMLA::WindowArgument a;
    a.ano = "2026";
    a.mes = "12";
    // A second opening while the first one runs (from the export the first one calls).
    GLO.FILTRADO = "MCN:ANO = '2026' AND MCN:MES = '12'";
    long nested = 0;
    DEMLA::set_line_builder([&](DEMLA::ExportRun&) {
        const long failures = rt::failure_count();
        DEMLA::WINPLANOMCN(a.text());
        nested += rt::failure_count() - failures;
    });
    {
        rt::OpenedHere mcn(MCN);
        MCN.clear();
        MCN.COMPANIA = "01";
        MCN.COMPROBANTE = "NOM";
        MCN.ANO = "2026";
        MCN.MES = "12";
        MCN.COD_CONTABLE = "5105";
        MCN.TIPO = "DB";
        MCN.VALOR = 10;
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    DEMLA::WINPLANOMCN(a.text());
    DEMLA::set_line_builder({});
    EXPECT_TRUE(trace_has("La exportación contable ya está abierta"));
    EXPECT_EQ(nested, 1);
    EXPECT_TRUE(DEMLA::last_window().exported);
    EXPECT_TRUE(DEMLA::last_window().refusal.empty());
}

// Two export windows on two threads of one process: the second is refused at once while the
// first exports, and the first goes on with the module's values as it set them.
TEST_F(ExportWindowRoutines, TwoWindowsOnTwoThreads) {
    policy("CSV");
    WEP.FILTRADO = "CSV";
    TOSK::MOD.OUPUT = dir_.path() + "/x.txt";
    GLO.FILTRADO = "MCN:ANO = '2026' AND MCN:MES = '12'";
    DEMLA::WindowArgument a;
    a.ano = "2026";
    a.mes = "12";
    long refused = 0;
    std::string year_seen;
    DEMLA::set_line_builder([&](DEMLA::ExportRun&) {
        std::thread other([&] {
            const long failures = rt::failure_count();
            DEMLA::WindowArgument b;
            b.ano = "2025";
            b.mes = "01";
            DEMLA::WINPLANOMCN(b.text());
            refused = rt::failure_count() - failures;
        });
        other.join();
        year_seen = TOSK::MOD.ANO_A.clip();
    });
    {
        rt::OpenedHere mcn(MCN);
        MCN.clear();
        MCN.COMPANIA = "01";
        MCN.COMPROBANTE = "NOM";
        MCN.ANO = "2026";
        MCN.MES = "12";
        MCN.COD_CONTABLE = "5105";
        MCN.TIPO = "DB";
        MCN.VALOR = 10;
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    DEMLA::WINPLANOMCN(a.text());
    DEMLA::set_line_builder({});
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(year_seen, "2026");
    EXPECT_TRUE(DEMLA::last_window().exported);
    EXPECT_TRUE(trace_has("La exportación contable ya está abierta"));
}

// ---- The removal ----------------------------------------------------------------------

TEST_F(ExportWindowRoutines, RemovalOfAnEarlierBatch) {
    struct Case {
        const char* name;
        bool confirmed;
        double paid;
        bool remote_fails;
        bool local_fails;
        bool removed;
        const char* refusal;  // what the window says of it
    };
    const std::vector<Case> cases = {
        {"first question declined", false, 0, false, false, false,
         "La contabilización ya existe y no se borró"},
        {"removed", true, 0, false, false, true, ""},
        {"the other system refuses", true, 0, true, false, false,
         "El libro contable de la compañía no borró su parte de esta exportación (Nómina "
         "exportada, mes contable diciembre de 2026): el lote L1 no existe; se "
         "conserva entera: revise ese libro y extráigala de nuevo"},
        {"a failure in the middle of the local removal", true, 0, false, true, false,
         "No se pudo borrar esta exportación (Nómina exportada, mes contable diciembre de 2026"
         "): se conserva entera; extráigala de nuevo"},
    };
    parameter("Tosk:NativaMCH", "2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::query("DELETE FROM MCH");
        testkit::query("DELETE FROM MCP");
        testkit::query("DELETE FROM FCT");
        testkit::query("DELETE FROM FCTI");
        earlier_batch("MCN202612NOM", "01202612", "NOM", 3, 2, c.paid);
        invoice_voucher();
        calls_.clear();
        data::unregister_procedures();
        record("BORRA_GL10000", c.remote_fails ? "el lote L1 no existe" : "");
        record("BORRA_GL10001");
        record("BORRA_PM10000");
        record("BORRA_PM10100");
        if (c.local_fails) {
            ASSERT_TRUE(db().exec(
                db().postgres()
                    ? "CREATE OR REPLACE FUNCTION no_fct_delete() RETURNS trigger LANGUAGE "
                      "plpgsql AS $$ BEGIN RAISE EXCEPTION 'prueba'; END $$; CREATE TRIGGER "
                      "no_fct_delete BEFORE DELETE ON FCT FOR EACH ROW EXECUTE FUNCTION "
                      "no_fct_delete()"
                    : "CREATE TRIGGER no_fct_delete BEFORE DELETE ON FCT BEGIN SELECT "
                      "RAISE(ABORT, 'prueba'); END"))
                << rt::driver_message();
        }
        DEMLA::WindowArgument a;
        a.ano = "2026";
        a.mes = "12";
        a.comprobante = "NOM";
        TOSK::MOD.LOTE1 = "L1";
        TOSK::MOD.LOTE2 = "C1";
        const long failures = rt::failure_count();
        DEMLA::remove_earlier_export(a.text(), c.confirmed);
        if (c.local_fails) {
            ASSERT_TRUE(db().exec(db().postgres() ? "DROP TRIGGER no_fct_delete ON FCT"
                                                  : "DROP TRIGGER no_fct_delete"));
        }
        const DEMLA::WindowOutcome& o = DEMLA::last_window();
        EXPECT_EQ(o.earlier_count, 5)
            << o.batch_key << " " << o.batch_identity << " " << count("MCH") << " "
            << TOSK::MOD.ANO_A.str() << TOSK::MOD.MES_M.str();
        EXPECT_EQ(o.removed, c.removed);
        EXPECT_EQ(o.refusal, c.refusal);
        // The financial document's voucher stays whatever happens.
        EXPECT_EQ(count("MCH", "MCPCNS = 'FV-2002'"), 1);
        EXPECT_EQ(count("MCP", "MCPCNS = 'FV-2002'"), 1);
        if (c.removed) {
            EXPECT_EQ(count("MCH"), 1);
            EXPECT_EQ(count("MCP"), 1);
            EXPECT_EQ(count("FCT"), 0);
            EXPECT_EQ(count("FCTI"), 0);
            EXPECT_EQ(o.removed_lines, 3);
            EXPECT_EQ(o.removed_payables, 2);
            EXPECT_EQ(o.removed_instalments, 2);
            EXPECT_EQ(o.removed_headers, 3);  // the batch's and the two the payables point to
            EXPECT_EQ(calls_,
                      (std::vector<std::string>{
                          "CALL BORRA_GL10000('L1')", "CALL BORRA_GL10001('L1')",
                          "CALL BORRA_PM10000('C1')", "CALL BORRA_PM10100('F-MCN202612NOM-0')",
                          "CALL BORRA_PM10000('C1')", "CALL BORRA_PM10100('F-MCN202612NOM-1')"}));
            EXPECT_EQ(rt::failure_count(), failures);
        } else {
            // Nothing of the batch goes.
            EXPECT_EQ(count("MCH"), 3 + 2 + 1);
            EXPECT_EQ(count("FCT"), 2);
            EXPECT_EQ(count("FCTI"), 2);
            EXPECT_GT(rt::failure_count(), failures);
        }
        if (!c.confirmed) {
            EXPECT_TRUE(calls_.empty());
            EXPECT_TRUE(trace_has(
                "La contabilización ya existe y no se borró Proceso Realizado Sin Borrar"));
        }
        if (c.remote_fails) {
            EXPECT_EQ(calls_.size(), 1u);
            EXPECT_TRUE(
                trace_has("Error EN sp BORRA_GL10000 POR el lote L1 no existe CALL "
                          "BORRA_GL10000('L1')"));
        }
    }
}

// Kind 1 asks again when a payable of the batch carries payments: declining deletes nothing
// although the first question was accepted.
TEST_F(ExportWindowRoutines, APaidPayableAsksASecondQuestion) {
    parameter("Tosk:NativaMCH", "1");
    earlier_batch("MCN202612", "01202612", "", 1, 2, 150);
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    WinPlanoMcn w;
    w.NATIVA = 1;
    ui_->question_answers = {true, false};
    w.BORRAR_EXPORTACION();
    EXPECT_EQ(w.FCTPAGADAS, 1);
    ASSERT_GE(ui_->events.size(), 3u);
    bool asked = false;
    for (const rt::UiEvent& e : ui_->events) {
        if (e.text == "Va a Borrar Facturacion con Abonos - Continua?") {
            asked = true;
            EXPECT_EQ(e.caption, "Facturacion con Abonos ");
        }
    }
    EXPECT_TRUE(asked);
    EXPECT_EQ(count("FCT"), 2);
    EXPECT_EQ(count("MCH"), 3);
    EXPECT_TRUE(trace_has("Facturacion con Abonos y no la Borro Proceso Realizado Sin Borrar"));
}

TEST_F(ExportWindowRoutines, RemovalPerPayrollPeriodAndInKindOneWithoutProcedures) {
    parameter("Tosk:NativaMCH", "1");
    const std::string first =
        "MCN2026122026121"
        "0101";
    const std::string second =
        "MCN2026122026122"
        "0101";
    earlier_batch(first, "0120261220261210101", "", 2, 1);
    earlier_batch(second, "0120261220261220101", "", 1, 0);
    earlier_batch(
        "MCN2026122026123"
        "0101",
        "x", "", 4, 0);  // a period not chosen
    record("BORRA_GL10000");
    TOSK::MOD.LOTE1 = "L1";
    period("01", "01", "2026", "12", "1");
    period("01", "01", "2026", "12", "2");
    DEMLA::WindowArgument a;
    a.ano = "2026";
    a.mes = "12";
    a.nomina = "1";
    DEMLA::remove_earlier_export(a.text(), true);
    const DEMLA::WindowOutcome& o = DEMLA::last_window();
    EXPECT_TRUE(o.removed);
    EXPECT_EQ(o.removed_lines, 3);
    EXPECT_EQ(o.removed_payables, 1);
    EXPECT_EQ(count("MCH"), 4);
    EXPECT_EQ(count("FCT"), 0);
    // Kind 1 calls no procedure of another system, whatever the names hold.
    EXPECT_TRUE(calls_.empty());
}

}  // namespace
