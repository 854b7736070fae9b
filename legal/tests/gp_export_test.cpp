// The general ledger's exporter on a stand-in ledger of the test's own (two SQLite files, or
// two databases of the test server): the version chosen, the profile, the parameters, the
// connection texts, the opening of the tables, the transaction and the error exit, the chart
// of accounts brought in line, the account index lookup, the copy of the payables vouchers,
// and two processes exporting into one ledger at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/tables/puc.h"
#include "data/tables/vsv.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/procedures.h"
#include "legal/ledgers/gp/profile.h"
#include "legal/ledgers/gp/standin.h"
#include "legal/ledgers/gp/tables.h"
#include "legal/tests/gp_fixture.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/ini.h"
#include "runtime/outside.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "testkit/testkit.h"

namespace {

using gp::Version;

// ---- The version and the caller's handling of a returned text -----------------------------

TEST(GpVersion, ChosenFromTheParameterClippedAndUpperCased) {
    // The text must match a known version exactly once it is clipped and upper-cased. Everything
    // else, such as "N", "10C" or an empty text, gives V8, so an unknown parameter never ends in
    // an error here.
    const std::pair<const char*, Version> cases[] = {
        {"18 ", Version::V18},  {"18", Version::V18},    {"10", Version::V10},
        {"10a", Version::V10A}, {"10b ", Version::V10B}, {"10R2", Version::V10R2},
        {"9", Version::V9},     {"9 ", Version::V9},     {"13", Version::V13},
        {"", Version::V8},      {"8", Version::V8},      {"08", Version::V8},
        {"N", Version::V8},     {"10C", Version::V8},
    };
    for (const auto& [text, v] : cases) EXPECT_EQ(gp::version_of(text), v) << '"' << text << '"';
}

// The part before the bar becomes the message and the part after it the state. A text with no bar
// is all message and takes the state "Revise". Where the result is shown depends on the host: a
// box with the state as its caption, or one trace line.
TEST_F(GpExport, AReturnedTextIsSplitAtItsFirstBar) {
    set_web_host(false);
    std::string message, state;
    gp::show_returned_text("Proceso Terminado Satisfactoriamente|Ok", message, state);
    gp::show_returned_text("Algo", message, state);
    EXPECT_EQ(state, "Revise");
    ASSERT_EQ(ui_->events.size(), 2u);
    EXPECT_EQ(ui_->events[0].text, "Proceso Terminado Satisfactoriamente");
    EXPECT_EQ(ui_->events[0].caption, "Ok");
    EXPECT_EQ(ui_->events[0].icon, rt::Icon::Exclamation);
    EXPECT_EQ(ui_->events[1].text, "Algo");
    EXPECT_EQ(ui_->events[1].caption, "Revise");
    // In the web host the two parts are joined by a blank in the trace. The event count must stay
    // at 2, since a box there would have nobody to close it.
    set_web_host(true);
    gp::show_returned_text("Proceso Terminado Satisfactoriamente|Ok", message, state);
    EXPECT_TRUE(trace_has("Proceso Terminado Satisfactoriamente Ok"));
    EXPECT_EQ(ui_->events.size(), 2u);
}

// Every row of the profile, keyed by version.
TEST(GpProfile, EveryVersionsRow) {
    // One expected row per version. A null banner means the version prints none, which is not the
    // same as an empty text; "rewrites" says that accounts already equal to the ledger are written
    // again.
    struct Row {
        Version v;
        const char* procedure;
        bool returns_text, transaction;
        const char* trace_key;
        bool synchronises, rewrites, if10001, dta, box;
        const char* banner;
    };
    // Several later tests depend on these combinations. 10A and 10R2 return their outcome as text
    // and have no transaction, 9 has neither, 13 alone does not synchronise the chart, and only 8
    // and 9 rewrite every account.
    const Row rows[] = {
        {Version::V8, "SRCEXPGP8", false, true, "Demla:ExpMCN", true, true, false, false, false,
         nullptr},
        {Version::V9, "SRCEXPGP9", false, false, "Demla:ExpMCN_GP", true, true, false, false, false,
         "INICIA CONEXION GP VER 9"},
        {Version::V10, "SRCEXPGP10", false, true, "Demla:ExpMCN", true, false, true, true, true,
         "INICIA CONEXIO GP VER 2010"},
        {Version::V10A, "SRCEXPGP10A", true, false, "Demla:ExpMCN", true, false, true, false, false,
         "INICIA CONEXIO GP "},
        {Version::V10B, "SRCEXPGP10B", false, true, "Demla:ExpMCN", true, false, true, true, true,
         "INICIA CONEXIO GP VER 2010B"},
        {Version::V10R2, "SRCEXPGP10_R2", true, false, "Demla:ExpMCN_GP", true, false, true, false,
         false, "INICIA CONEXIO GP "},
        {Version::V13, "SRCEXPGP13", false, true, "Demla:ExpMCNGP", false, false, false, false,
         true, "INICIA CONEXIO GP VER 2013"},
        {Version::V18, "SRCEXPGP18", false, true, "Demla:ExpMCN", true, false, true, true, true,
         "INICIA CONEXIO GP VER 2018"},
    };
    // Comparing the count with the table makes a version added to the profiles fail here until it
    // is given a row of its own.
    std::size_t count = 0;
    gp::all_profiles(count);
    EXPECT_EQ(count, std::size(rows));
    for (const Row& r : rows) {
        const gp::Profile& p = gp::profile(r.v);
        SCOPED_TRACE(p.name);
        EXPECT_STREQ(p.procedure, r.procedure);
        EXPECT_EQ(p.returns_text, r.returns_text);
        EXPECT_EQ(p.transaction, r.transaction);
        EXPECT_STREQ(p.trace_key, r.trace_key);
        EXPECT_EQ(p.synchronises, r.synchronises);
        EXPECT_EQ(p.rewrites_every_account, r.rewrites);
        EXPECT_EQ(p.opens_if10001, r.if10001);
        EXPECT_EQ(p.opens_dta, r.dta);
        EXPECT_EQ(p.error_box, r.box);
        if (r.banner == nullptr) {
            EXPECT_EQ(p.banner, nullptr);
        } else {
            EXPECT_STREQ(p.banner, r.banner);
        }
        // The profile's name has to lead back to the same version, because the child process of
        // the two-process tests finds its version by that name.
        Version named{};
        ASSERT_TRUE(gp::version_named(p.name, named));
        EXPECT_EQ(named, r.v);
    }
}

// ---- Parameters --------------------------------------------------------------------------

TEST_F(GpExport, AFreshInstallationCreatesEachVersionsKeysWithTheirDefaults) {
    struct Case {
        Version v;
        std::size_t keys;
        std::vector<std::pair<const char*, const char*>> values;
    };
    // The counts differ because each version reads its own set of keys on top of the common ones.
    // A parameter added to or taken from LeerVariables changes the number for every version that
    // reads it.
    const Case cases[] = {
        {Version::V8, 24, {{"Demla:ExpMCN", "0"}}},
        {Version::V9, 24, {{"Demla:ExpMCN_GP", "0"}}},
        {Version::V10, 27, {{"Tosk:netoportipo", "S"}, {"Tosk:GP_GROUPID", "C-COSTO"}}},
        {Version::V10A, 25, {{"Tosk:TipoTercer", "D"}}},
        {Version::V13,
         29,
         {{"TOSK:CtrolProy", "N"}, {"Tosk:Ledger_ID", "0"}, {"Demla:ExpMCNGP", "0"}}},
        {Version::V18, 26, {{"Tosk:GP_GROUPID", "C-COSTO"}, {"Tosk:CnsAG102FCTI", "20000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(gp::profile(c.v).name);
        // The table is emptied for each case. Keys created by the version before would otherwise
        // remain, and the count of rows would no longer be that of this version alone.
        ASSERT_TRUE(db().exec("DELETE FROM VSV"));
        gp::ExportadorGP e(c.v);
        e.LeerVariables();
        // Both numbers must agree: each key held in memory was also stored with its default, so an
        // installation without parameters ends up with the complete set.
        EXPECT_EQ(e.V.size(), c.keys);
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM VSV"), std::to_string(c.keys));
        const std::pair<const char*, const char*> common[] = {
            {"Tosk:VsvPorNom", "N"},      {"Tosk:CodChequera", "ORVESACT01"},
            {"Tosk:CodMoneda", "1008"},   {"Tosk:srcdoc", "NOMINA"},
            {"Tosk:glprnst", "0"},        {"Tosk:actlote", "1"},
            {"tosk:secuenciamch", "500"}, {"tosk:secuenciafct", "16384"},
            {"Tosk:nomMoneda", "COP"},    {"Tosk:MnjCntAnl", "N"},
            {"Tosk:ClassAnlGP", "4"},     {"Tosk:CreaBit_PM", "N"}};
        for (const auto& [key, value] : common) EXPECT_EQ(e.txt(key), value) << key;
        for (const auto& [key, value] : c.values) EXPECT_EQ(e.txt(key), value) << key;
    }
}

// The stored parameter decides first, and only when it is "S" in either case does the window's
// value replace it. With "S" and "N" the result is "N"; with "N" and "S" the window is not
// consulted and it stays "N".
TEST_F(GpExport, TheSplitSwitchChoosesTheKeys) {
    // The payroll's type and class are joined to form the key's suffix: "01" and "2" give "012",
    // hence Tosk:PMPrefijo012 below.
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "2";
    struct Case {
        const char* stored;
        const char* window;
        const char* resolved;
        bool split;
    };
    // Among these values only "N" turns the split off. An unknown "X" and an empty window value
    // both leave it on, so the test for it has to be "not N" and not "equal to S".
    const Case cases[] = {
        {"X", "", "X", true},   {"S", "N", "N", false}, {"S", "", "", true},
        {"s", "N", "N", false}, {"N", "S", "N", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored + std::string("/") + c.window);
        ASSERT_TRUE(db().exec("DELETE FROM VSV"));
        set_param("Tosk:VsvPorNom", c.stored);
        TOSK::MOD.VSVPORNOM = c.window;
        gp::ExportadorGP e(Version::V18);
        e.LeerVariables();
        EXPECT_EQ(e.VsvPorNom, c.resolved);
        const std::string split_key =
            testkit::query_value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Tosk:PMPrefijo012'");
        const std::string plain_key =
            testkit::query_value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Tosk:PMPrefijo'");
        // Exactly one of the two keys may exist. Creating both would leave a second, unused
        // parameter that someone could edit without any effect.
        EXPECT_EQ(split_key, c.split ? "1" : "0");
        EXPECT_EQ(plain_key, c.split ? "0" : "1");
        EXPECT_EQ(testkit::query_value(
                      "SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Tosk:CreaBit_PM012'"),
                  c.split ? "1" : "0");
        // Never per payroll: the group and the series.
        EXPECT_EQ(
            testkit::query_value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Tosk:GP_GROUPID'"),
            "1");
    }
}

// The ten letters come back as nine, the key's width. A number of five digits is read whole, and a
// text that is no number, "cuatro", reads as 0 without an error. The filter "NOM " loses its final
// blank before it is added to the key, giving Tosk:TipoTercerNOM.
TEST_F(GpExport, ValuesAreCutToTheirWidthAndTheVoucherFilterNamesTheThirdPartyKind) {
    set_param("Tosk:NombreNBD", "ABCDEFGHIJ");
    set_param("tosk:secuenciamch", "16384");
    set_param("Tosk:ClassAnlGP", "cuatro");
    TOSK::MOD.COMPROBANTE = "NOM ";
    gp::ExportadorGP e(Version::V10A);
    e.LeerVariables();
    EXPECT_EQ(e.txt("Tosk:NombreNBD"), "ABCDEFGHI");
    EXPECT_EQ(e.num("tosk:secuenciamch"), 16384);
    EXPECT_EQ(e.num("Tosk:ClassAnlGP"), 0);
    EXPECT_EQ(
        testkit::query_value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Tosk:TipoTercerNOM'"),
        "1");
    // With no voucher filter nothing is added, and the general key is the one created.
    TOSK::MOD.COMPROBANTE = "";
    gp::ExportadorGP plain(Version::V10A);
    plain.LeerVariables();
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Tosk:TipoTercer'"),
              "1");
}

// ---- The connection ----------------------------------------------------------------------

TEST_F(GpExport, TheConnectionTextsComeFromEitherIniFile) {
    // The first list goes to WEP.INI under GREATPLAINS, the second to WEPEMPR.INI under the
    // company's own section, "01". Both a company and a system text are needed for success.
    struct Case {
        std::vector<std::pair<std::string, std::string>> wep, empr;  // key, value
        const char* vsv;
        bool ok;
        const char* company;
        const char* system;
    };
    // In the first case both texts come from WEPEMPR.INI although WEP.INI has a system text, "d1".
    // In the second neither file has a system text, so the result is false. With the split on,
    // CIA0101 is taken before CIA, while the system text stays "d1" for want of a key of its own.
    // The last case shows the company's pair taken although WEP.INI has a full pair too.
    const Case cases[] = {
        {{{"DYNAMICS", "d1"}},
         {{"GREATPLAINS_CIA", "c2"}, {"GREATPLAINS_DYNAMICS", "d2"}},
         "N",
         true,
         "c2",
         "d2"},
        {{{"CIA", "c1"}}, {{"GREATPLAINS_CIA", "c2"}}, "N", false, "", ""},
        {{{"CIA", "c1"}, {"DYNAMICS", "d1"}}, {}, "N", true, "c1", "d1"},
        {{{"CIA", "c1"}, {"DYNAMICS", "d1"}, {"CIA0101", "c3"}}, {}, "S", true, "c3", "d1"},
        {{{"CIA", "c1"}, {"DYNAMICS", "d1"}},
         {{"GREATPLAINS_CIA", "c2"}, {"GREATPLAINS_DYNAMICS", "d2"}},
         "S",
         true,
         "c2",
         "d2"},
    };
    for (const Case& c : cases) {
        // Updating a file adds or replaces single keys and leaves the others, so both files are
        // deleted first. A CIA0101 from an earlier case would otherwise answer for a later one.
        std::filesystem::remove("WEP.INI");
        std::filesystem::remove("WEPEMPR.INI");
        rt::IniFile wep, empr;
        wep.init("WEP.INI");
        empr.init("WEPEMPR.INI");
        for (const auto& [k, v] : c.wep) wep.update("GREATPLAINS", k, v);
        for (const auto& [k, v] : c.empr) empr.update("01", k, v);
        set_param("Tosk:VsvPorNom", c.vsv);
        // The window agrees with "S", so the stored parameter of each case alone decides whether
        // the split is on.
        TOSK::MOD.VSVPORNOM = "S";
        gp::ExportadorGP e(Version::V18);
        e.LeerVariables();
        EXPECT_EQ(e.Set_Conexion(), c.ok);
        // The texts are compared only on success; after a failure nothing is promised about what
        // the two fields hold.
        if (c.ok) {
            EXPECT_EQ(TOSK::MOD.CONGP.str(), c.company);
            EXPECT_EQ(TOSK::MOD.CONDYN.str(), c.system);
        }
    }
}

// Only the company's text is given, so Set_Conexion fails for want of the system's. The run must
// end before the first table is opened and before any transaction, which is why there is nothing
// to roll back either.
TEST_F(GpExport, AMissingConnectionOpensNothing) {
    rt::IniFile wep;
    wep.init("WEP.INI");
    wep.update("GREATPLAINS", "CIA", "c1");
    for (const Version v : {Version::V18, Version::V10A, Version::V9}) {
        SCOPED_TRACE(gp::profile(v).name);
        const long before = rt::failure_count();
        const std::string result = gp::run_exporter(v);
        const gp::GpOutcome& o = gp::last_gp_outcome();
        EXPECT_EQ(o.message,
                  "Errores al Obtener String de Conexion a BD de GreatPlains. Se Cancela "
                  "Exportacion");
        EXPECT_EQ(o.state, "Error");
        EXPECT_TRUE(o.opened.empty());
        EXPECT_FALSE(o.began);
        EXPECT_FALSE(o.rolled_back);
        // The failure is counted in every version, including 10A, whose outcome goes back to the
        // caller as text and not to the trace.
        EXPECT_GT(rt::failure_count(), before);
        if (v == Version::V10A) {
            EXPECT_EQ(result,
                      "Errores al Obtener String de Conexion a BD de GreatPlains. Se Cancela "
                      "Exportacion|Error");
        }
    }
    EXPECT_EQ(trace_count("Errores al Obtener String de Conexion a BD de GreatPlains. Se Cancela "
                          "Exportacion Error"),
              2);                                                      // 18 and 9; 10A returns it
    EXPECT_TRUE(trace_has(" Errores al Obtener String de Conexion"));  // 9's leading blank
    // Outside the web host the same outcome is a message box. The notices show it as the text
    // followed by the caption in square brackets.
    set_web_host(false);
    gp::run_exporter(Version::V18);
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back(),
              "Errores al Obtener String de Conexion a BD de GreatPlains. Se Cancela "
              "Exportacion [Error]");
}

TEST_F(GpExport, TheTraceBlockAndTheOptionsOfEachVersion) {
    make_ledger();
    gp::run_exporter(Version::V10);
    const std::vector<std::string> lines = trace();
    EXPECT_TRUE(
        trace_has(std::string(38, '-') + "INICIA CONEXIO GP VER 2010" + std::string(44, '-')));
    EXPECT_TRUE(trace_has(std::string(100, '-')));
    // The trace carries the connection text only after its password has been masked, so the
    // expected line is built with the same function.
    EXPECT_TRUE(trace_has("    CONEXION GP          " + rt::mask_passwords(ledger_.company)));
    EXPECT_TRUE(trace_has("    COMPANIA             01"));
    // The options written back with their final blank.
    bool found = false;
    // The option with its final blank is 26 characters long. The length is asserted first because
    // the subtraction is unsigned: on a shorter line it would wrap round and substr would throw.
    for (const std::string& l : testkit::read_lines("WEP.INI")) {
        if (l.rfind("OPCIONES", 0) == 0) {
            found = true;
            ASSERT_GE(l.size(), 26u);
            EXPECT_EQ(l.substr(l.size() - 26), "/TRUSTEDCONNECTION = TRUE ") << l;
        }
    }
    EXPECT_TRUE(found);
    // The trace keeps growing over the runs of one test. Its size is noted before a run so that
    // only the lines added since are counted; the tests below do the same.
    const std::size_t from = trace().size();
    gp::run_exporter(Version::V13);
    EXPECT_GT(trace_count("    --CONEXION GP          ", from), 0);
    EXPECT_GT(trace_count("    --TOSK:CtrolProy N", from), 0);
    const std::size_t from8 = trace().size();
    gp::run_exporter(Version::V8);
    EXPECT_EQ(trace_count("CONEXION GP", from8), 0);
    EXPECT_EQ(trace_count("INICIA CONEXIO", from8), 0);
    const std::size_t from9 = trace().size();
    gp::run_exporter(Version::V9);
    EXPECT_EQ(trace_count(" AbrirTablas ANTES DE ABRIR TABLAS GP DRIVER /TRUSTEDCONNECTION = TRUE ",
                          from9),
              1);
}

// Two routes could give a password away: the program's own lines and the text the driver returns
// when it cannot connect. The trace, the notices and the texts kept in the outcome are therefore
// all searched.
TEST_F(GpExport, APasswordIsNeverShownAndAnOdbcTextIsRefused) {
    rt::IniFile wep;
    wep.init("WEP.INI");
    wep.update("GREATPLAINS", "CIA", "host=/tmp/sin-servidor-gp dbname=gp user=u password=secreta");
    wep.update("GREATPLAINS", "DYNAMICS", "Driver=FreeTDS;Server=gp;UID=sa;PWD=x;");
    set_web_host(false);
    gp::run_exporter(Version::V18);
    for (const std::string& l : trace()) EXPECT_EQ(l.find("secreta"), std::string::npos) << l;
    for (const std::string& n : notices()) EXPECT_EQ(n.find("secreta"), std::string::npos) << n;
    const gp::GpOutcome& o = gp::last_gp_outcome();
    EXPECT_EQ(o.company_text.find("secreta"), std::string::npos);
    EXPECT_EQ(o.system_text.find("PWD=x"), std::string::npos);
    // The company text names a server that cannot be reached; the ODBC text is refused.
    wep.update("GREATPLAINS", "CIA", "Driver=FreeTDS;Server=gp;UID=sa;PWD=x");
    // The earlier notices are dropped so that the first two are those of this run: the report of
    // the first table, PM00400, and then the outcome of the whole run.
    ui_->events.clear();
    gp::run_exporter(Version::V18);
    ASSERT_GE(notices().size(), 2u);
    EXPECT_EQ(notices()[0],
              "Error al Procesar Open Files (dbo.PM00400) Por | conexión a la base de datos "
              "externa no soportada en esta instalación: Driver=FreeTDS;Server=gp;UID=sa;PWD=... "
              "[Se Cancela Proceso]");
    EXPECT_EQ(notices()[1],
              "Errores al Abrir Conexion a BD de GreatPlains. Se Cancela Exportacion [Error]");
    // The PostgreSQL forms, as a URL or as key=value pairs, are a server and a plain path is a
    // file. A Driver or DSN text or the URL of another database is refused, and must not be taken
    // for a file name, since opening it as one could create an empty database.
    const std::pair<const char*, rt::OutsideKind> kinds[] = {
        {"postgresql://u:p@h/db", rt::OutsideKind::Server},
        {"host=db dbname=gp user=u password=secreta", rt::OutsideKind::Server},
        {"Driver=FreeTDS;Server=gp;UID=sa;PWD=x", rt::OutsideKind::Unsupported},
        {"DSN=gp", rt::OutsideKind::Unsupported},
        {"mssql://gp/db", rt::OutsideKind::Unsupported},
        {"/tmp/libro.db", rt::OutsideKind::File},
    };
    for (const auto& [text, kind] : kinds) EXPECT_EQ(rt::outside_kind(text), kind) << text;
    // A value in braces or quotes is masked to its closing mark. Stopping at the first semicolon
    // or blank would leave "b}" of {a;b} or "clave'" of 'mi clave' in sight. In a URL only the
    // part between the user's colon and the "@" is replaced.
    const std::pair<const char*, const char*> masks[] = {
        {"Driver=FreeTDS;Server=gp;UID=sa;PWD=x", "Driver=FreeTDS;Server=gp;UID=sa;PWD=..."},
        {"Server=gp;Password={a;b};Database=c", "Server=gp;Password=...;Database=c"},
        {"host=db password='mi clave' dbname=gp", "host=db password=... dbname=gp"},
        {"postgresql://u:p@h/db", "postgresql://u:...@h/db"},
    };
    for (const auto& [text, shown] : masks) EXPECT_EQ(rt::mask_passwords(text), shown) << text;
}

// ---- Opening the tables ------------------------------------------------------------------

TEST_F(GpExport, ATableThatDoesNotOpenStopsTheRunBeforeItsTransaction) {
    make_ledger();
    ASSERT_TRUE(ledger_exec("DROP TABLE dbo.PM00300"));
    set_web_host(false);
    gp::run_exporter(Version::V18);
    const gp::GpOutcome& o = gp::last_gp_outcome();
    ASSERT_GE(notices().size(), 2u);
    // Only the beginning is compared, because the driver's own message follows the bar and differs
    // between the two kinds of database.
    EXPECT_EQ(notices()[0].rfind("Error al Procesar Open Files (dbo.PM00300) Por | ", 0), 0u)
        << notices()[0];
    EXPECT_EQ(notices()[1],
              "Errores al Abrir Conexion a BD de GreatPlains. Se Cancela Exportacion [Error]");
    // The list records what was opened before the failure, in order, and is kept afterwards. The
    // two tables themselves have been closed again, as the next checks show.
    EXPECT_EQ(o.opened, (std::vector<std::string>{"dbo.PM00400", "dbo.PM00200"}));
    EXPECT_FALSE(gp::PM00400.is_open());
    EXPECT_FALSE(gp::PM00200.is_open());
    EXPECT_FALSE(o.began);
}

TEST_F(GpExport, WhatOpensDependsOnTheSwitchesAndTheVersion) {
    make_ledger(Version::V13);
    gp::run_exporter(Version::V18);
    const gp::GpOutcome& o = gp::last_gp_outcome();
    EXPECT_EQ(o.state, "ok");
    EXPECT_EQ(o.opened.size(), 14u);  // the eleven, IF10001 and the two analysis tables
    EXPECT_TRUE(o.began);
    EXPECT_TRUE(o.committed);
    // The copy switched on without its table (version 10): the two reports, nothing sent.
    set_param("Tosk:CreaBit_PM", "S");
    ASSERT_TRUE(ledger_exec("DROP TABLE dbo.Bit_PM10000"));
    const std::size_t from = trace().size();
    gp::run_exporter(Version::V10);
    EXPECT_EQ(trace_count("Error al Procesar Open Files (dbo.Bit_PM10000) Por | ", from), 1);
    EXPECT_EQ(trace_count("Errores al Abrir Conexion a BD de GreatPlains. Se Cancela "
                          "Exportacion Error",
                          from),
              1);
    EXPECT_FALSE(gp::last_gp_outcome().began);
    // Version 13 under its project switch, without PA01201.
    set_param("Tosk:CreaBit_PM", "N");
    set_param("TOSK:CtrolProy", "S");
    ASSERT_TRUE(ledger_exec("DROP TABLE dbo.PA01201"));
    const std::size_t from13 = trace().size();
    gp::run_exporter(Version::V13);
    EXPECT_EQ(trace_count(" ERROR ABRIR TABLA PA01201 ", from13), 1);
    EXPECT_EQ(trace_count("Error al Procesar Open Files (dbo.PA01201) Por | ", from13), 1);
    EXPECT_EQ(gp::last_gp_outcome().state, "Error");
}

// ---- The transaction and the error exit -------------------------------------------------

TEST_F(GpExport, AFailedStepRunsTheProgressDownAndEndsByVersion) {
    // With the chart empty every account of the ledger needs an insert, and each insert is
    // refused. The connection and the opening of the tables still succeed, so the failure falls in
    // the synchronisation, after the point where a transaction begins.
    make_ledger();
    // Every new account refused: the synchronisation fails.
    ASSERT_TRUE(db().exec("DELETE FROM PUC"));
    ASSERT_TRUE(testkit::refuse_writes("PUC", "INSERT", "cuenta rehusada"));
    struct Case {
        Version v;
        bool rolled_back;
        const char* returned;
    };
    // Version 18 rolls back its transaction. Versions 9 and 10A have none, so they report no
    // rollback although the run failed; 10A hands the outcome back as text with the state after
    // the bar.
    const Case cases[] = {
        {Version::V18, true, ""},
        {Version::V9, false, ""},
        {Version::V10A, false, "Proceso Terminado con Errores|Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(gp::profile(c.v).name);
        // The error exit counts this down to zero and refreshes the window as it goes. From 50 it
        // makes at least 50000 refreshes, that is a thousand or more for each unit.
        GLO.TREG = 50;
        const std::size_t from = trace().size();
        const std::string result = gp::run_exporter(c.v);
        const gp::GpOutcome& o = gp::last_gp_outcome();
        EXPECT_EQ(result, c.returned);
        EXPECT_EQ(o.message, "Proceso Terminado con Errores");
        EXPECT_EQ(o.rolled_back, c.rolled_back);
        EXPECT_GE(o.refreshes, 50000);
        EXPECT_EQ(GLO.TREG, 0);
        EXPECT_EQ(TOSK::MOD.FILE.str(), "Proceso Terminado con Errores!!");
        EXPECT_EQ(trace_count("Proceso Terminado con Errores Error", from),
                  c.v == Version::V10A ? 0 : 1);
        // There is one report for each refused account, so three or more prove that the walk goes
        // on after the first refusal.
        EXPECT_GE(
            trace_count("Error al Procesar Validación PUC Por | Error al crear cuenta ", from), 3);
        // The table objects are shared by the whole process. One left open by a failed run would
        // carry over into the next run, so every exit has to close them.
        for (gp::GpTable* t : gp::all_gp_tables()) EXPECT_FALSE(t->is_open()) << t->name();
    }
    // Outside the web host version 18 shows the message box.
    set_web_host(false);
    gp::run_exporter(Version::V18);
    EXPECT_EQ(notices().back(), "Proceso Terminado con Errores [Error]");
    EXPECT_GE(notices().size(), 4u);  // the box of each account, then the outcome
}

TEST_F(GpExport, ABeginThatCannotHaveTheLockWritesNothing) {
    make_ledger();
    // Another export holds the ledger's transaction.
    rt::Connection other;
    // On the SQLite ledger an open transaction is enough to keep the exporter out. On the server a
    // transaction alone locks no table, so one of the exporter's tables is locked explicitly.
    if (testkit::server_database().empty()) {
        ASSERT_TRUE(other.open(ledger_.company));
        ASSERT_TRUE(other.begin());
    } else {
        ASSERT_TRUE(other.open(ledger_.company));
        ASSERT_TRUE(other.begin());
        ASSERT_TRUE(other.exec("LOCK TABLE dbo.GL10000 IN EXCLUSIVE MODE"));
    }
    // The chart is emptied so that a single account written by the synchronisation would show. It
    // has to remain empty, because the transaction begins before the synchronisation does.
    ASSERT_TRUE(db().exec("DELETE FROM PUC"));
    const auto start = std::chrono::steady_clock::now();
    gp::run_exporter(Version::V18);
    const auto waited = std::chrono::steady_clock::now() - start;
    const gp::GpOutcome& o = gp::last_gp_outcome();
    EXPECT_EQ(o.message, "Proceso Terminado con Errores");
    EXPECT_FALSE(o.began);
    EXPECT_TRUE(trace_has("Error al Procesar Begin Transaction Por | "));
    // The bound proves that the lock is waited for only briefly. A begin without a time limit
    // would hang here, as the other transaction is released only at the end of the test.
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM PUC"), "0");  // no synchronisation
    for (gp::GpTable* t : gp::all_gp_tables()) EXPECT_FALSE(t->is_open()) << t->name();
    other.rollback();
}

// A commit that fails (a constraint checked at the commit) leaves nothing on any of the
// transaction's connections.
TEST_F(GpExport, ACommitThatFailsUndoesEveryConnection) {
    make_ledger();
    const bool server = !testkit::server_database().empty();
    // A row of the analytic counters whose key must be in GL40000 by the commit.
    ASSERT_TRUE(
        ledger_exec(server ? "CREATE TABLE dbo.CHK (N INTEGER REFERENCES dbo.GL40000 (DEX_ROW_ID) "
                             "DEFERRABLE INITIALLY DEFERRED)"
                           : "CREATE TABLE dbo.CHK (N INTEGER REFERENCES GL40000 (DEX_ROW_ID) "
                             "DEFERRABLE INITIALLY DEFERRED)"));
    // These must be the very connections the transaction uses, one for each database. The same two
    // texts are therefore set below as CONGP and CONDYN; with other texts the statements would run
    // outside the transaction.
    rt::Connection* company = rt::outside_connection(ledger_.company, {});
    rt::Connection* system = rt::outside_connection(ledger_.system, {});
    ASSERT_TRUE(company && system);
    if (!server) {
        // SQLite enforces foreign keys only where this is switched on, connection by connection,
        // and ignores the switch inside a transaction. It has to come before the begin, and is
        // turned off at the end because the connection outlives this block.
        ASSERT_TRUE(company->exec("PRAGMA foreign_keys = ON"));
    }
    TOSK::MOD.CONGP = ledger_.company;
    TOSK::MOD.CONDYN = ledger_.system;
    rt::OutsideTransaction t;
    // One table of the company and one of the system are named so that both connections take part.
    ASSERT_TRUE(t.begin({&gp::GL40000, &gp::AAG00102}));
    ASSERT_TRUE(system->exec("UPDATE dbo.AAG00102 SET aaRowID = 7"));
    // The constraint is deferred, so this insert succeeds although no row of GL40000 has the key
    // 999. The refusal comes only at the commit, the step under test.
    ASSERT_TRUE(company->exec("INSERT INTO dbo.CHK (N) VALUES (999)"));
    EXPECT_FALSE(t.commit());
    EXPECT_FALSE(company->in_transaction());
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.CHK"), "0");
    // The system's connection ends first: its work is committed, a number skipped.
    EXPECT_EQ(testkit::query_value("SELECT MAX(aaRowID) FROM dbo.AAG00102", *system), "7");
    if (!server) company->exec("PRAGMA foreign_keys = OFF");
}

// ---- The chart of accounts ---------------------------------------------------------------

TEST_F(GpExport, TheChartOfAccountsFollowsTheAccountMaster) {
    make_ledger();
    ASSERT_TRUE(db().exec("DELETE FROM PUC"));
    PUC.clear();
    PUC.CUENTA = "110505";
    PUC.NOMCUENTA = "CAJA";
    PUC.INDRELACIONES = "0";
    PUC.CNSPUC_GP = "110505";
    ASSERT_TRUE(PUC.add());
    PUC.clear();
    PUC.CUENTA = "AB99";
    PUC.NOMCUENTA = "Producto";
    PUC.INDRELACIONES = "1";
    PUC.CNSPUC_GP = "12";
    ASSERT_TRUE(PUC.add());
    accounts({{"1", "05", 37, "Caja"},
              {"1105", "05", 110505, "Caja"},
              {"ab", "99", 12, "Producto"},
              {"2505", "05", 40, "Primero"},
              {"2505", "05", 41, "Segundo"},
              {std::string(7, '9'), std::string(7, '8'), 50, "Largo"}});
    // ACTNUMBR_3 to 9 join too: a 35-character number is cut to 30.
    ASSERT_TRUE(
        ledger_exec("UPDATE dbo.GL00100 SET ACTNUMBR_3 = '7777777', ACTNUMBR_4 = "
                    "'6666666', ACTNUMBR_5 = '5555555' WHERE ACTINDX = 50"));
    // The order of the calls matters: the parameters are needed to choose the connection keys, the
    // connection texts to open the tables, and the open tables for the walk through the accounts.
    gp::ExportadorGP e(Version::V18);
    e.LeerVariables();
    ASSERT_TRUE(e.Set_Conexion());
    ASSERT_TRUE(e.AbrirTablas());
    EXPECT_TRUE(e.SincronizarPUC());
    EXPECT_EQ(puc("105"), "Caja|1|37");
    EXPECT_EQ(puc("110505"), "Caja|1|110505");  // description and relation mark brought up
    EXPECT_EQ(puc("AB99"), "Producto|1|12");    // the same account, left alone
    EXPECT_EQ(puc("250505"), "Segundo|1|41");   // the last of one number wins
    EXPECT_EQ(puc("999999988888887777777666666655"), "Largo|1|50");
    // Created are 105, 250505 and the long number. Updated are 110505, whose name and mark
    // differed, and 250505 again: its first row inserts index 40 and its second changes that to
    // 41. AB99 counts in neither.
    EXPECT_EQ(e.out.puc_created, 3);
    EXPECT_EQ(e.out.puc_updated, 2);
    e.CerrarTablas();

    // A matching row: not written again in 18, rewritten in 8 and 9.
    accounts({{"1", "05", 37, "Caja"},
              {"1105", "05", 110505, "Caja"},
              {"ab", "99", 12, "Producto"},
              {"2505", "05", 41, "Segundo"}});
    // The account that appeared twice now has only its last row. With both, 250505 would change
    // from 41 to 40 and back on each run, and version 18 would count two updates. Versions 8 and 9
    // write all four accounts even though nothing differs.
    for (const auto& [v, updated] : {std::pair{Version::V18, 0L}, std::pair{Version::V10A, 0L},
                                     std::pair{Version::V8, 4L}, std::pair{Version::V9, 4L}}) {
        gp::ExportadorGP again(v);
        again.LeerVariables();
        ASSERT_TRUE(again.Set_Conexion());
        ASSERT_TRUE(again.AbrirTablas());
        EXPECT_TRUE(again.SincronizarPUC());
        EXPECT_EQ(again.out.puc_updated, updated) << gp::profile(v).name;
        again.CerrarTablas();
    }
}

TEST_F(GpExport, TheSynchronisationsEdges) {
    make_ledger();
    // Split "S": true and no statement.
    set_param("Tosk:VsvPorNom", "S");
    TOSK::MOD.VSVPORNOM = "S";
    {
        gp::ExportadorGP e(Version::V18);
        e.LeerVariables();
        // No connection is set and no table is opened here. The method has to return before it
        // touches either, and the unchanged count of statements shows that the chart is not even
        // read.
        const long sent = db().statements_sent();
        EXPECT_TRUE(e.SincronizarPUC());
        EXPECT_EQ(db().statements_sent(), sent);
    }
    set_param("Tosk:VsvPorNom", "N");
    // An empty account master: the trace line, the chart untouched.
    accounts({});
    const std::string before =
        testkit::query_joined("SELECT CUENTA, CNSPUC_GP FROM PUC ORDER BY CUENTA", "{}:{}");
    {
        gp::ExportadorGP e(Version::V18);
        e.LeerVariables();
        ASSERT_TRUE(e.Set_Conexion());
        ASSERT_TRUE(e.AbrirTablas());
        // An empty master is traced but is not a failure: the method returns true, so an export
        // would go on.
        EXPECT_TRUE(e.SincronizarPUC());
        e.CerrarTablas();
    }
    EXPECT_TRUE(trace_has("ERROR EN GL00100 "));
    EXPECT_EQ(testkit::query_joined("SELECT CUENTA, CNSPUC_GP FROM PUC ORDER BY CUENTA", "{}:{}"),
              before);
    // A failed insert and a failed update: one report each, the walk goes on, false.
    accounts({{"5105", "06", 510506, "Sueldos y salarios"},
              {"9999", "01", 999901, "Nueva"},
              {"1105", "05", 110505, "Caja general"}});
    // Account 110505 is made equal to its ledger row so that version 18 and 10A have no reason to
    // write it. This must happen before the updates are refused, or the preparation itself would
    // fail.
    ASSERT_TRUE(
        db().exec("UPDATE PUC SET CNSPUC_GP = '110505', INDRELACIONES = '1' WHERE "
                  "CUENTA = '110505'"));
    ASSERT_TRUE(testkit::refuse_writes("PUC", "INSERT", "alta rehusada"));
    ASSERT_TRUE(testkit::refuse_writes("PUC", "UPDATE", "cambio rehusado"));
    for (const Version v : {Version::V18, Version::V10A, Version::V8}) {
        SCOPED_TRACE(gp::profile(v).name);
        const std::size_t from = trace().size();
        gp::ExportadorGP e(v);
        e.LeerVariables();
        ASSERT_TRUE(e.Set_Conexion());
        ASSERT_TRUE(e.AbrirTablas());
        EXPECT_FALSE(e.SincronizarPUC());
        e.CerrarTablas();
        EXPECT_EQ(trace_count("Error al Procesar Validación PUC Por | Error al crear cuenta 999901 "
                              "en PUC",
                              from),
                  1);
        // 510506 changed (its description), 110505 too in 8 (every account rewritten).
        EXPECT_EQ(trace_count("Error al actualizar cuenta 510506 en PUC", from), 1);
        EXPECT_EQ(trace_count("Error al actualizar cuenta 110505 en PUC", from),
                  v == Version::V8 ? 1 : 0);
    }
    // The refusals are lifted first, so that an empty chart afterwards means version 13 tried no
    // insert, and not that its inserts were turned away.
    testkit::allow_writes("PUC");
    // Version 13 synchronises nothing.
    ASSERT_TRUE(db().exec("DELETE FROM PUC"));
    gp::run_exporter(Version::V13);
    EXPECT_EQ(gp::last_gp_outcome().state, "ok");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM PUC"), "0");
}

// The number looked up is the account's segments joined as text. The quote in O'Br must reach the
// ledger as data, since pasted bare into a statement it would end the literal early. An account
// not found, or a blank one, gives -1, which callers must tell apart from a real index.
TEST_F(GpExport, TheAccountIndexOfAnAccountNumber) {
    make_ledger();
    accounts({{"1", "05", 37, "Caja"},
              {"O'Br", "1", 61, "Comilla"},
              {"2505", "05", 40, "Primero"},
              {"2505", "05", 41, "Segundo"}});
    gp::ExportadorGP e(Version::V18);
    e.LeerVariables();
    ASSERT_TRUE(e.Set_Conexion());
    ASSERT_TRUE(e.AbrirTablas());
    EXPECT_EQ(e.Obtener_CNSPUC("105"), 37);  // texts joined, never added as numbers (6)
    EXPECT_EQ(e.Obtener_CNSPUC("O'Br1"), 61);
    EXPECT_EQ(e.Obtener_CNSPUC("250505"), 41);  // the last row read
    EXPECT_EQ(e.Obtener_CNSPUC("6"), -1);
    EXPECT_EQ(e.Obtener_CNSPUC(" "), -1);
    EXPECT_TRUE(trace_has("Indice de la Cuenta 6 No encontrado en la base de datos LIBRO"));
    e.CerrarTablas();
}

// ---- The copy of the payables vouchers --------------------------------------------------

TEST_F(GpExport, ThePayablesVouchersAreCopiedByThePayablesBatch) {
    make_ledger();
    ASSERT_TRUE(
        ledger_exec("INSERT INTO dbo.PM10000 (VCHNUMWK, BACHNUMB, TRXDSCRN) VALUES "
                    "('V1', 'CXP202612', 'Uno'), ('V2', 'CXP202612', 'Dos'), "
                    "('V3', 'NOM202612', 'Otro')"));
    // A small "s" switches the copy on just as "S" does.
    set_param("Tosk:CreaBit_PM", "s");
    for (const Version v : {Version::V18, Version::V10, Version::V9}) {
        // Emptied before each version, because the copy adds rows; the second run would otherwise
        // find 4 where its own copy made 2.
        ASSERT_TRUE(ledger_exec("DELETE FROM dbo.Bit_PM10000"));
        gp::run_exporter(v);
        EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.Bit_PM10000"), "2") << gp::profile(v).name;
    }
    set_param("Tosk:CreaBit_PM", "N");
    ASSERT_TRUE(ledger_exec("DELETE FROM dbo.Bit_PM10000"));
    gp::run_exporter(Version::V18);
    EXPECT_EQ(ledger_value("SELECT COUNT(*) FROM dbo.Bit_PM10000"), "0");
    // A copy that fails keeps the success text and counts one failure.
    set_param("Tosk:CreaBit_PM", "S");
    // The table is replaced by a view of the same name. Opening it still works but inserting into
    // it does not, so the failure happens in the copy itself. A missing table would stop the run
    // earlier, at the opening.
    ASSERT_TRUE(ledger_exec("ALTER TABLE dbo.Bit_PM10000 RENAME TO Bit_Otra"));
    ASSERT_TRUE(ledger_exec(testkit::server_database().empty()
                                ? "CREATE VIEW dbo.Bit_PM10000 AS SELECT * FROM Bit_Otra"
                                : "CREATE VIEW dbo.Bit_PM10000 AS SELECT 1 AS X"));
    const long before = rt::failure_count();
    gp::run_exporter(Version::V18);
    EXPECT_EQ(gp::last_gp_outcome().message, "Proceso Terminado Satisfactoriamente");
    EXPECT_TRUE(trace_has("ERROR BUSCANDO REGISTEO PM10000"));  // its final blank clipped
    // Exactly one failure is counted for the whole copy. The outcome alone does not reveal it, as
    // the message remains that of a success.
    EXPECT_EQ(rt::failure_count(), before + 1);
}

// ---- Two processes -----------------------------------------------------------------------

// Run by the tests below in processes of their own: the exporter of version 18 on the
// database and in the folder the environment names, started when the go file appears, its
// outcome written to the result file.
class GpChild : public testkit::DbTest {};

TEST_F(GpChild, ExportsWhenAsked) {
    // In an ordinary run of the suite the variable is not set and the test skips itself; only a
    // parent test starts it with a database.
    const char* database = std::getenv("NOMINA_GP_CHILD_DB");
    if (database == nullptr) GTEST_SKIP() << "run by the two-process tests";
    ASSERT_TRUE(rt::process_connection().open(database)) << rt::driver_message();
    std::filesystem::current_path(std::getenv("NOMINA_GP_CHILD_FOLDER"));
    set_web_host(true);
    GLO.CIAUSR = "01";
    TOSK::MOD.LOTE2 = "CXP202612";
    // A native batch to send, under the ledger batches the parent names.
    if (const char* batch = std::getenv("NOMINA_GP_CHILD_BATCH")) {
        TOSK::MOD.LOTE1 = std::string("NOM") + batch;
        TOSK::MOD.LOTE2 = std::string("CXP") + batch;
        TOSK::MOD.ANO_A = "2024";
        TOSK::MOD.MES_M = "03";
        TOSK::MOD.TABLA_LOTE = "MCN";
        TOSK::MOD.CNSTABLA = "MCN202403";
        TOSK::MOD.DETALLE_LOTE = "demla:ExpMCNMCNMCN202403";
        TOSK::MOD.IDENT_LOTE = "PRINCIPAL202403";
        TOSK::MOD.LLAVE_CBTE = "NOM";
    }
    const std::string go = std::getenv("NOMINA_GP_CHILD_GO");
    // The wait is at most 2000 times 5 milliseconds, about ten seconds. After that the export
    // starts even without the file, so a parent that has failed does not leave this process
    // waiting for ever.
    for (int i = 0; i < 2000 && !std::filesystem::exists(go); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Version v = Version::V18;
    if (const char* named = std::getenv("NOMINA_GP_CHILD_VERSION")) gp::version_named(named, v);
    gp::run_exporter(v);
    const gp::GpOutcome& o = gp::last_gp_outcome();
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the process ends. The parent reads four fields split by bars, for example "Proceso
    // Terminado con Errores|0|0|not begun".
    std::ofstream(std::getenv("NOMINA_GP_CHILD_OUT"))
        << o.message << "|" << o.puc_created << "|" << o.puc_updated << "|"
        << (o.began ? "began" : "not begun");
}

class GpProcesses : public GpExport {};

// Version 18 keeps the two apart by its transaction; 10A has none, so both walk the chart at
// once and an account one of them made meanwhile is brought up to date by the other.
TEST_F(GpProcesses, TwoExportsSynchroniseOneChartAtOnce) {
    make_ledger();
    ASSERT_TRUE(ledger_exec("DELETE FROM dbo.GL00100"));
    std::string values;
    // Account i has index 700000 + i and the number "7000" followed by i without leading zeros: 5
    // gives 70005 and 399 gives 7000399. The numbers are all different, and i can be read back
    // from the fifth character on.
    for (int i = 0; i < 400; ++i) {
        values += std::string(values.empty() ? "" : ", ") + "(" + std::to_string(700000 + i) +
                  ", '7000', '" + std::to_string(i) + "', 'Cuenta " + std::to_string(i) + "')";
    }
    ASSERT_TRUE(
        ledger_exec("INSERT INTO dbo.GL00100 (ACTINDX, ACTNUMBR_1, ACTNUMBR_2, ACTDESCR) "
                    "VALUES " +
                    values));
    for (const char* version : {"18", "10A"}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(db().exec("DELETE FROM PUC"));
        // The file of the round before would let the new processes start at once, each as soon as
        // it is up, and not together.
        std::filesystem::remove(dir_.file("go"));
        testkit::CommandResult a, b;
        std::thread ta = start("a.txt", a, version), tb = start("b.txt", b, version);
        // The pause gives both processes time to start and reach their wait for the file. One that
        // is slower still runs correctly; the two merely overlap less.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ofstream(dir_.file("go")) << "go";
        ta.join();
        tb.join();
        for (const char* name : {"a.txt", "b.txt"}) {
            EXPECT_EQ(result_of(name).rfind("Proceso Terminado Satisfactoriamente|", 0), 0u)
                << result_of(name) << "\n"
                << a.out << b.out;
        }
        // Both counts are needed: 400 rows show that no account is missing, and 400 distinct
        // numbers show that none was inserted twice by the two processes.
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM PUC"), "400");
        EXPECT_EQ(testkit::query_value("SELECT COUNT(DISTINCT CUENTA) FROM PUC"), "400");
        // The index is worked out again from the number: 7000123 yields 123, so CNSPUC_GP has to
        // be 700123. This catches an account that got the index of another.
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM PUC WHERE INDRELACIONES = '1' AND "
                                       "CNSPUC_GP = CAST(700000 + CAST(SUBSTR(CUENTA, 5, 3) AS "
                                       "INTEGER) AS TEXT)"),
                  "400");
    }
}

TEST_F(GpProcesses, ASecondExportWaitsOneSecondForTheLedgerThenWritesNothing) {
    make_ledger();
    ASSERT_TRUE(db().exec("DELETE FROM PUC"));
    // The exporter sets these two texts itself in Set_Conexion. This test begins a transaction
    // directly, so it has to supply them beforehand.
    TOSK::MOD.CONGP = ledger_.company;
    TOSK::MOD.CONDYN = ledger_.system;
    {
        // The first export holds its transaction over the ledger's tables.
        rt::OutsideTransaction first;
        ASSERT_TRUE(first.begin({&gp::SY00500, &gp::GL10000, &gp::GL10001, &gp::PM10000,
                                 &gp::PM10100, &gp::GL40000, &gp::PM00400}));
        // Only one process is started here, so the file is written before it and the export begins
        // without waiting.
        std::ofstream(dir_.file("go")) << "go";
        testkit::CommandResult second;
        const auto started = std::chrono::steady_clock::now();
        std::thread t = start("second.txt", second);
        t.join();
        // The bound is generous because it includes the start of a whole process, but it still
        // fails if the second export waits until the first one ends.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        EXPECT_EQ(result_of("second.txt"), "Proceso Terminado con Errores|0|0|not begun")
            << second.out;
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM PUC"), "0");
        EXPECT_TRUE(first.commit());
    }
    // The next export runs in this same process and uses the same table objects, so they are
    // closed first. With the ledger free again it succeeds and creates the three accounts of the
    // test ledger.
    for (gp::GpTable* t : gp::all_gp_tables()) t->close();
    gp::run_exporter(Version::V18);
    EXPECT_EQ(gp::last_gp_outcome().message, "Proceso Terminado Satisfactoriamente");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM PUC"), "3");
}

}  // namespace
