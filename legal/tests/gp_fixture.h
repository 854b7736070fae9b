// The fixture of the general ledger's exporter tests: a stand-in ledger of the test's own
// (two SQLite files, or two databases of the test server) named in WEP.INI, and the
// statements the tests read it with.
#pragma once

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
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/puc.h"
#include "data/tables/vsv.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/ledgers/gp/procedures.h"
#include "legal/ledgers/gp/profile.h"
#include "legal/ledgers/gp/standin.h"
#include "legal/ledgers/gp/tables.h"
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

// Two ledger databases of one test: files of its folder, or databases of the test server
// made for it and dropped at its end.
struct LedgerDatabases {
    // Both texts serve as keys of rt::outside_connection and as the values written to WEP.INI, so
    // they have to be the same strings in both places: file paths without a test server,
    // connection texts with one.
    std::string company, system;
    std::vector<std::string> made;  // server databases to drop

    static std::string server_text(const std::string& server, const std::string& db) {
        if (server.find("://") != std::string::npos) {
            const auto start = server.find("://") + 3;
            const auto slash = server.find('/', start);
            const auto query = server.find('?', start);
            // Without a slash after the host the base ends at the query, and without a query
            // either, find gives npos and substr keeps the whole text.
            std::string base = server.substr(0, slash == std::string::npos ? query : slash);
            return base + "/" + db +
                   (query == std::string::npos ? std::string() : server.substr(query));
        }
        return server + " dbname=" + db;
    }

    // Without a test server this only chooses two file names and creates nothing; the tables come
    // later from build_standin. A failed ASSERT leaves this function but not its caller, so
    // company and system may then still be empty.
    void make(const testkit::TempDir& dir, const std::string& tag) {
        const std::string server = testkit::server_database();
        if (server.empty()) {
            company = dir.file("gp-cia-" + tag + ".db");
            system = dir.file("gp-dyn-" + tag + ".db");
            return;
        }
        rt::Connection admin;
        ASSERT_TRUE(admin.open(server)) << rt::driver_message();
        for (const char* part : {"cia", "dyn"}) {
            // The process id keeps test programs running side by side on one server apart, and the
            // tag keeps the ledgers of one program apart, as in "gp_4321_7_cia".
            const std::string name = "gp_" + std::to_string(getpid()) + "_" + tag + "_" + part;
            admin.exec("DROP DATABASE IF EXISTS " + name);
            ASSERT_TRUE(admin.exec("CREATE DATABASE " + name)) << rt::driver_message();
            // Recorded as soon as it exists, so drop() also removes the first database when
            // creating the second one fails.
            made.push_back(name);
        }
        // The positions follow the loop above: "cia" first, "dyn" second. They hold only if made
        // was empty on entry, so drop() has to come before another make().
        company = server_text(server, made[0]);
        system = server_text(server, made[1]);
    }

    // Does nothing for files. An unreachable server is passed over in silence, and made then keeps
    // its names.
    void drop() {
        if (made.empty()) return;
        rt::Connection admin;
        if (!admin.open(testkit::server_database())) return;
        // FORCE ends sessions still connected to the database, which would otherwise make the drop
        // fail.
        for (const std::string& name : made)
            admin.exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        made.clear();
    }
};

// Gives each test a working folder, a clean exporter context and names for its own ledger pair.
// The ledger has no tables until the test calls make_ledger with the version it wants.
class GpExport : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        previous_ = std::filesystem::current_path();
        // WEP.INI is named without a folder, so the working directory decides which one is written
        // and read.
        std::filesystem::current_path(dir_.path());
        set_web_host(true);
        // GLO and TOSK::MOD are globals that outlive a test, so each value the exporter reads is
        // set here again.
        GLO.CIAUSR = "01";
        GLO.COMPANIA = "";
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.TREG = 0;
        TOSK::MOD.VSVPORNOM = "";
        TOSK::MOD.COMPROBANTE = "";
        TOSK::MOD.LOTE1 = "NOM202612";
        TOSK::MOD.LOTE2 = "CXP202612";
        // The three accounts the tests post to. An account outside this list, such as 999999, is
        // how they provoke a missing account.
        for (const auto& [account, name] :
             {std::pair<const char*, const char*>{"510506", "Sueldos"},
              {"250505", "Salarios por pagar"},
              {"110505", "Caja general"}}) {
            PUC.clear();
            PUC.CUENTA = account;
            PUC.NOMCUENTA = name;
            ASSERT_TRUE(PUC.add());
        }
        LEERVSV("Tosk:NombreNBD", 0, "Codigo de la Base de Datos Veve Zevuz", "Alfanumerica",
                "LIBRO");
        // The serial number gives each ledger a new name, so no connection or file of an earlier
        // test can be taken for this one.
        ledger_.make(dir_, std::to_string(serial_++));
    }
    void TearDown() override {
        // Tables are closed before their connections, and connections before the databases are
        // dropped, since each rests on the next.
        for (gp::GpTable* t : gp::all_gp_tables()) t->close();
        rt::close_outside_connections();
        TOSK::MOD.LOTE1 = "";
        TOSK::MOD.LOTE2 = "";
        ledger_.drop();
        std::filesystem::current_path(previous_);
        DbTest::TearDown();
    }

    // The stand-in ledger of the version, named in WEP.INI.
    void make_ledger(Version v = Version::V18) {
        // Builds the tables of the version in the pair named by ledger_, then points WEP.INI at
        // it. The tables are closed at the end so that the exporter's next use opens them on this
        // ledger.
        const gp::StandinReport r = gp::build_standin(v, ledger_.company, ledger_.system);
        ASSERT_TRUE(r.ok) << r.why;
        rt::IniFile wep;
        wep.init("WEP.INI");
        ASSERT_TRUE(wep.update("GREATPLAINS", "CIA", ledger_.company));
        ASSERT_TRUE(wep.update("GREATPLAINS", "DYNAMICS", ledger_.system));
        for (gp::GpTable* t : gp::all_gp_tables()) t->close();
    }
    // A statement on the company database of the ledger (or its system one).
    bool ledger_exec(const std::string& sql, bool system = false) {
        rt::Connection* c = rt::outside_connection(system ? ledger_.system : ledger_.company, {});
        return c != nullptr && c->exec(sql);
    }
    // A unique index of the ledger's own on a table of its company database.
    bool ledger_unique_index(const std::string& name, const std::string& table,
                             const std::string& columns) {
        // SQLite takes the schema before the index name and none before the table; the server
        // takes it before the table and not before the index.
        return testkit::server_database().empty()
                   ? ledger_exec("CREATE UNIQUE INDEX dbo." + name + " ON " + table + " (" +
                                 columns + ")")
                   : ledger_exec("CREATE UNIQUE INDEX " + name + " ON dbo." + table + " (" +
                                 columns + ")");
    }
    std::string ledger_value(const std::string& sql) {
        rt::Connection* c = rt::outside_connection(ledger_.company, {});
        // No query here is expected to give "?", so a lost connection shows up as a failed
        // comparison and not as an empty value.
        if (!c) return "?";
        return testkit::query_value(sql, *c);
    }
    // The account master as given, replacing the stand-in's.
    void accounts(const std::vector<std::tuple<std::string, std::string, int, std::string>>& rows) {
        ASSERT_TRUE(ledger_exec("DELETE FROM dbo.GL00100"));
        for (const auto& [s1, s2, index, name] : rows) {
            ASSERT_TRUE(ledger_exec(
                "INSERT INTO dbo.GL00100 (ACTINDX, ACTNUMBR_1, ACTNUMBR_2, ACTDESCR) VALUES (" +
                std::to_string(index) + ", " + rt::sql_text_literal(s1) + ", " +
                rt::sql_text_literal(s2) + ", " + rt::sql_text_literal(name) + ")"));
        }
    }
    std::string puc(const std::string& account) {
        return testkit::query_joined(
            "SELECT NOMCUENTA, INDRELACIONES, CNSPUC_GP FROM PUC WHERE CUENTA = " +
                rt::sql_text_literal(account),
            "{}|{}|{}");
    }
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& e : ui_->events) {
            if (e.kind == rt::UiEvent::Notice) out.push_back(e.text + " [" + e.caption + "]");
        }
        return out;
    }
    void set_param(const std::string& key, const std::string& value) {
        // An UPDATE that matches no row still succeeds, so LEERVSV has to come first for the
        // parameter's row to be there.
        LEERVSV(key);
        ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = " + rt::sql_text_literal(value) +
                              " WHERE IDVARIABLE = " + rt::sql_text_literal(key)));
    }

    // One payable of the batch with its instalments (side, amount, kind, account, third,
    // cost centre, quantity), of the batch the tests' context stamps.
    struct Instalment {
        const char* side;
        double value;
        const char* kind = "";
        const char* account = "250505";
        const char* third = "900100001";
        const char* centre = "";
        double quantity = 0;  // FCTI:CANTIDAD
    };
    // Writes the instalments first and the header last, because the header's total is summed from
    // them. The fixed texts at the end match the batch context that GpJournal sets.
    void payable(const std::string& key, const std::string& vendor,
                 const std::vector<Instalment>& lines, const std::string& kind = "FACTURA") {
        rt::OpenedHere fct(FCT), fcti(FCTI);
        double total = 0;
        std::int16_t n = 0;
        for (const Instalment& i : lines) {
            FCTI.clear();
            FCTI.CNSFCT = key;
            FCTI.N_CUOTA = ++n;
            FCTI.IMPUTACION = i.account;
            FCTI.VR_TOTAL = i.value;
            FCTI.DB_CR = i.side;
            FCTI.CXP_CXC = i.kind;
            FCTI.IDTERCERO = i.third;
            FCTI.CCOSTO = i.centre;
            FCTI.CANTIDAD = i.quantity;
            ASSERT_TRUE(FCTI.add()) << rt::driver_message();
            // The total takes the credit side only: debit 50 with credits 30 and 20 gives 50, not
            // 100.
            if (std::string(i.side) != "DB") total += i.value;
        }
        FCT.clear();
        FCT.CNSFCT = key;
        FCT.COMPANIA = "01";
        FCT.CLASE = "P";
        FCT.IDTERCERO = vendor;
        FCT.N_FACTURA = "F-" + key;
        FCT.F_FACTURA = rt::make_date(3, 20, 2024);
        FCT.F_VENCE = rt::make_date(4, 20, 2024);
        FCT.VR_TOTAL = total;
        FCT.COMPROBANTE = kind;
        FCT.DETALLE = "CXP202403";
        FCT.IDAFILIADO = "PRINCIPAL202403";
        FCT.EMPLEADO = "NOM";
        ASSERT_TRUE(FCT.add()) << rt::driver_message();
    }
    // A process running the exporter; its result file.
    std::thread start(const std::string& name, testkit::CommandResult& result,
                      const std::string& version = "18", const std::string& batch = {}) {
        char self[4096] = {};
        // readlink adds no terminator, so the length it returns bounds the text; a failure (-1)
        // gives an empty path.
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        const std::string exe(self, n > 0 ? static_cast<std::size_t>(n) : 0);
        const std::string command = "NOMINA_GP_CHILD_DB=" + testkit::shell_word(db_path_) +
                                    " NOMINA_GP_CHILD_FOLDER=" + testkit::shell_word(dir_.path()) +
                                    " NOMINA_GP_CHILD_GO=" + testkit::shell_word(dir_.file("go")) +
                                    " NOMINA_GP_CHILD_OUT=" + testkit::shell_word(dir_.file(name)) +
                                    " NOMINA_GP_CHILD_VERSION=" + version +
                                    (batch.empty() ? "" : " NOMINA_GP_CHILD_BATCH=" + batch) + " " +
                                    exe + " --gtest_filter=GpChild.ExportsWhenAsked";
        // The command is copied into the thread but result is held by reference: it has to outlive
        // the thread and may be read only after the join.
        return std::thread([command, &result] { result = testkit::run_command(command); });
    }
    std::string result_of(const std::string& name) {
        const std::vector<std::string> lines = testkit::read_lines(dir_.file(name));
        return lines.empty() ? std::string() : lines[0];
    }

    LedgerDatabases ledger_;
    std::filesystem::path previous_;
    // Shared by all the tests of the program and also raised when a test replaces its ledger
    // midway.
    static inline int serial_ = 0;
};

}  // namespace
