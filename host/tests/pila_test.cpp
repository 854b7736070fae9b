// nomina pila on the demo company with December's return lines: the file written with its
// correction rows, the options refused before anything is read or written, a closed
// calendar, two exports at once; December run stage by stage and its file by character;
// nomina pila-review on that file and on files that fail its checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "data/run_lock.h"
#include "integrated/flatfile/records.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

// Whether a temporary file of an export is left in the folder.
bool partial_left(const std::string& folder) {
    // Scans the folder's own entries, without descending. The suffix ".parcial" is 8 characters
    // long, so a name must have more than 8: "x.txt.parcial" counts, while a file named just
    // ".parcial" does not. The length test also keeps n.size() - 8 from wrapping round on a
    // shorter name, where substr would throw.
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (n.size() > 8 && n.substr(n.size() - 8) == ".parcial") return true;
    }
    return false;
}

using Outcome = testkit::CommandResult;

// Gives each test its own temporary folder, with a copy of a prepared database and a trace file in
// it. The command under test runs as a separate process through nomina(), so nothing is shared
// with it in memory: the tests see its work in the exit status, the output, the file written and
// the tables, read back over connections opened on db_. Members are protected because the later
// fixtures derive from this one and replace its data.
class PilaCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // An ASSERT that fails inside start() returns from start() alone, not from SetUp. Without
        // the check that follows, the inserts would go on with an empty calendar_ and hide the
        // first failure behind SQL errors.
        start({});
        if (HasFatalFailure()) return;
        // December's return lines as the generation leaves them, and a correction row of an
        // earlier export.
        for (const std::string& sql : return_lines(calendar_))
            ASSERT_TRUE(exec(sql)) << sql << ": " << rt::driver_message();
    }
    // The demo company with ana's right to export, then `stages`, copied from one made once;
    // the calendar of December's return read from it.
    void start(std::vector<std::string> stages) {
        // The two common stages go in front of the caller's, since what follows needs the company
        // and its tables to exist. A derived fixture therefore passes just what it adds, and its
        // statements already find the demo's CAT rows.
        stages.insert(stages.begin(), {"demo", "rights --user ana --grant tosk4:WinexpMUA_17"});
        // db_ is what later connections open, and schema_ is what TearDown drops; nothing else
        // here assigns either. The stages are part of what identifies a prepared database, so a
        // fixture that needs other data has to say so in its stages and not by changing the copy
        // made for another.
        db_ = testkit::made_test_database(dir_.file("pila.db"), schema_, NOMINA_BIN, stages,
                                          dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        // Kept as text because it is pasted into other statements. It goes in without quotes, as a
        // number, both in return_lines() and in the WHERE clauses of the tests.
        calendar_ = testkit::query_value(
            "SELECT CNSCAT FROM CAT WHERE ANO = '2026' AND MES = '12' AND TIPO_PLANILLA = 'I'", c);
    }
    // The statements that write December's return lines of the calendar `calendar`: eleven
    // in MUA and a correction row in MUAR.
    static std::vector<std::string> return_lines(const std::string& calendar) {
        std::vector<std::string> out;
        for (int i = 1; i <= 11; ++i) {
            // Pads the number to three digits: 9 gives "E00" + "9" = "E009", and 10 gives "E0" +
            // "10" = "E010". These codes have to be the demo's own employees, whose names and
            // documents are looked up in EMP.
            const std::string e = (i < 10 ? "E00" : "E0") + std::to_string(i);
            // The calendar is placed without quotes, so the caller may give a number, as SetUp
            // does with calendar_, or a whole subquery in parentheses, as the month's fixture does
            // before the number is known. Period 202612 goes with health period 202701, one month
            // later.
            out.push_back(
                "INSERT INTO MUA (EMPLEADO, PER_APO, PER_SALUD, ANO_CAT, MES_CAT, TIPO_REG, "
                "SUCURSAL, PENSIONADO, TIPO_COTIZANTE, CNSCAT, COD_EPS_ACTUAL, CAMPO1) VALUES ('" +
                e + "', '202612', '202701', '2026', '12', '02', 'PRINCIPAL', '0', '01', " +
                calendar + ", 'EPS005', 'ADDAMA')");
        }
        // The row stands for what an earlier export left behind. A successful export of PRINCIPAL
        // has to replace it, and a refused one has to leave it, so a count of 1 in MUAR after a
        // refusal means that nothing was touched.
        out.push_back(
            "INSERT INTO MUAR (ANO_CAT, MES_CAT, TIPO_REG, SUCURSAL, EMPLEADO, CNSCAT) VALUES "
            "('2026', '12', '02', 'PRINCIPAL', 'E001', " +
            calendar + ")");
        return out;
    }
    void TearDown() override {
        // An empty schema_ means that start() failed before a database was made, and there is
        // nothing to drop. The process connection is opened here because drop_test_database is
        // given just the schema's name. It is closed in either case, so that the next test does
        // not inherit it.
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        // Only the database is quoted for the shell. The text in args goes in as it stands, which
        // lets a caller add a redirection such as 2>/dev/null, but also means that a caller must
        // quote a path or value that holds blanks. The trace goes to a file of the test's folder,
        // where it can be searched apart from the screen output.
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    Outcome pila(const std::string& extra = {}, const std::string& user = "ana",
                 const std::string& branch = "PRINCIPAL") {
        // Year, month, file name and folder are fixed, and file() relies on that name. Options in
        // extra come last. A test that needs another file name, folder or branch list calls
        // nomina() itself.
        return nomina("pila --user " + user + " --ano 2026 --mes 12 --sucursal " + branch +
                      " --archivo pila-202612.txt --carpeta " + dir_.path() + " " + extra);
    }
    std::string muar() {
        // Counts the rows of the whole table, with no filter by branch or calendar, and returns
        // the number as text, which is why the tests compare with "11" and not with 11. EXPECT is
        // used because the fatal ASSERT macros cannot stand in a function that returns a value.
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value("SELECT COUNT(*) FROM MUAR", c);
    }
    bool exec(const std::string& sql) {
        // The connection lives for this one statement, so none is left open while the command runs
        // as another process. False covers a failed opening as well as a failed statement; the
        // callers print driver_message() to tell them apart.
        rt::Connection c;
        return c.open(db_) && c.exec(sql);
    }
    std::string file() const { return dir_.file("pila-202612.txt"); }
    // "SURNAME NAME" of an employee of the demo.
    std::string employee_name(const std::string& code) {
        // Surname and name are read one by one and joined with a blank; the trim removes that
        // blank when either of them is empty. The text is used inside an expected message, so it
        // has to match what the command prints, "SURNAME NAME" in that order.
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return rt::trim(
            testkit::query_value("SELECT APELLIDO FROM EMP WHERE EMPLEADO = '" + code + "'", c) +
            " " +
            testkit::query_value("SELECT NOMBRE FROM EMP WHERE EMPLEADO = '" + code + "'", c));
    }

    testkit::TempDir dir_;
    std::string db_, schema_, calendar_;
};

TEST_F(PilaCommand, TheLinesAreWrittenAndTheEarlierCorrectionRowsReplaced) {
    // Written out in full because pila() puts in a user and this run gives none. The one row set
    // up in MUAR is replaced and eleven are added, so the table ends with 11 rows; 12 would mean
    // that the earlier row had stayed beside the new ones.
    Outcome r = nomina(
        "pila --ano 2026 --mes 12 --sucursal PRINCIPAL --archivo pila-202612.txt "
        "--carpeta " +
        dir_.path());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("registros 02: 11 de 693 caracteres"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("registros de corrección reemplazados: 1; añadidos: 11"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_FALSE(partial_left(dir_.path()));
    EXPECT_EQ(muar(), "11");
}

// The presentation as the help and the desk write it, with its accent, is the one the command
// line keeps without it: the same file.
TEST_F(PilaCommand, APresentationWrittenWithItsAccentIsTakenAsTheSame) {
    ASSERT_EQ(pila("--presentacion Unico").status, 0);
    // Has to be read before the second export, which writes to the same name. Comparing the whole
    // content also shows that the accent does not find its way into a field of the file.
    const std::vector<std::string> plain = testkit::read_lines(file());
    const Outcome r = pila("--presentacion Único");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(testkit::read_lines(file()), plain);
}

TEST_F(PilaCommand, BadInputIsRefusedBeforeAnythingIsWritten) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text is on disk before a command starts. An export that got as far as replacing its file
    // would destroy these bytes, which are compared after both loops.
    std::ofstream(file()) << "anterior\r\n";
    struct Case {
        std::string extra;
        std::string user;
        const char* message;
    };
    // Each entry breaks one rule and leaves the rest of the command valid, so the message can come
    // from that rule alone. Type N is tried twice: without the corrected planilla's number, then
    // with it but with a month 13 as payment date. The last entry has no wrong option at all: luis
    // was not given the right that start() grants to ana.
    const Case cases[] = {
        {"--operador 9", "ana", "--operador debe ser un número de 1 a 8"},
        {"--tipo-planilla X", "ana", "--tipo-planilla debe ser E, K, Y, B, N, A o J"},
        {"--tipo-aportante 2", "ana", "--tipo-aportante debe ser 1, 3, 5 o 7"},
        {"--presentacion Otra", "ana", "--presentacion debe ser Único, Consolidado o Sucursal"},
        {"--tipo-planilla N", "ana", "necesita --planilla-corregida"},
        {"--tipo-planilla N --planilla-corregida 1 --fecha-pago 2023-13-01", "ana",
         "--fecha-pago debe ser una fecha AAAA-MM-DD"},
        {"", "luis", "no tiene derecho a tosk4:WinexpMUA_17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra + " " + c.user);
        Outcome r = pila(c.extra, c.user);
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        // This text belongs to an export that has begun its work, so its absence shows that the
        // refusal came first and not halfway through.
        EXPECT_EQ(r.out.find("Archivo PILA del periodo"), std::string::npos) << r.out;
    }
    // The folder one level inside the test's own, so that a name climbing out of it would
    // land in the test's folder and nowhere another run can leave a file.
    const std::string inner = dir_.file("carpeta");
    // The folder has to exist, or the refusal could be for the missing folder instead of the name.
    // From here "../x.txt" would land in the test's own folder as x.txt, the path checked after
    // the loop.
    std::filesystem::create_directory(inner);
    // These cases go through nomina() and not pila(), which would put in its own branch, file and
    // folder. The long name has 201 characters, one past the limit of 200. They are wrong
    // arguments, so the exit status is exactly 2, while the first table accepts whatever status is
    // not zero.
    const std::pair<std::string, const char*> names[] = {
        {"--sucursal OTRA --archivo x.txt --carpeta " + dir_.path(),
         "--sucursal OTRA: no es una sucursal de la compañía"},
        {"--sucursal PRINCIPAL --archivo ../x.txt --carpeta " + inner,
         "--archivo debe ser solo un nombre de archivo"},
        {"--sucursal PRINCIPAL --archivo a/x.txt --carpeta " + dir_.path(),
         "--archivo debe ser solo un nombre de archivo"},
        {"--sucursal PRINCIPAL --archivo " + std::string(201, 'x') + " --carpeta " + dir_.path(),
         "--archivo pasa de 200 caracteres"},
        {"--sucursal PRINCIPAL --archivo x.txt --carpeta " + dir_.file("no-existe"),
         "no es una carpeta que exista"},
    };
    for (const auto& [args, message] : names) {
        SCOPED_TRACE(args);
        Outcome r = nomina("pila --user ana --ano 2026 --mes 12 " + args);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
    }
    EXPECT_EQ(testkit::read_file(file()), "anterior\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("x.txt")));
    EXPECT_EQ(muar(), "1");
}

// Each file refused says why once in the office's words, naming the employee, the branch or
// the period at fault; no trace line or statement reaches the screen, the trace file keeps
// its lines, and the correction rows of the earlier export stay.
TEST_F(PilaCommand, EachFileRefusedSaysWhyOnceInWordsAndKeepsTheCorrectionRows) {
    // Read before a case changes it, because the second case overwrites the branch's administrator
    // and its undo statement must put the real value back. The lambda returns a string, so a
    // failed opening is reported with EXPECT.
    const std::string arl = [&] {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_value("SELECT ARP FROM SUC WHERE SUCURSAL = 'PRINCIPAL'", c);
    }();
    // Every case carries the statement that spoils the data and the one that restores it, because
    // all of them run on one database. A case added here has to undo its change completely, or the
    // next one would be refused for the earlier fault. The screen's words and the trace's line are
    // kept apart, since the same refusal is told differently in the two places.
    const struct {
        const char* what;
        std::string setup, undo;
        std::string words;  // said once on the screen
        const char* trace;  // the trace file's line
    } cases[] = {
        {"a closed calendar", "UPDATE CAT SET ESTADO = 'C' WHERE CNSCAT = " + calendar_,
         "UPDATE CAT SET ESTADO = '' WHERE CNSCAT = " + calendar_,
         "Archivo PILA no escrito: el calendario de autoliquidación del periodo 2026/12 está "
         "cerrado: su planilla ya no se exporta\n",
         "Calendario de autoliquidacion Periodo cerrado"},
        {"the branch's risk administrator unknown",
         "UPDATE SUC SET ARP = 'NADA' WHERE SUCURSAL = 'PRINCIPAL'",
         "UPDATE SUC SET ARP = '" + arl + "' WHERE SUCURSAL = 'PRINCIPAL'",
         "Archivo PILA no escrito: la administradora de riesgos laborales «NADA» de la "
         "sucursal PRINCIPAL no está entre las administradoras o no tiene código: corrija la de "
         "la sucursal o dé su código a la administradora\n",
         "CODIGO DEL LA ARL No encontrado"},
        {"a line whose contributor type is out of force",
         "UPDATE MUA SET TIPO_COTIZANTE = '12' WHERE EMPLEADO = 'E003'",
         "UPDATE MUA SET TIPO_COTIZANTE = '01' WHERE EMPLEADO = 'E003'",
         "El empleado E003 (" + employee_name("E003") +
             "): el tipo de cotizante 12 (Aprendiz del SENA en etapa lectiva (hasta julio de "
             "2025)) rige para los periodos hasta julio de 2025, no para diciembre de 2026",
         "TIPO DE COTIZANTE FUERA DE VIGENCIA EMPLEADO E003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(exec(c.setup)) << c.setup << ": " << rt::driver_message();
        // The trace file already has the lines of earlier cases and goes on growing. Its size
        // before the run is where the search starts, so a line from an earlier run cannot satisfy
        // this case.
        const long trace_from =
            static_cast<long>(testkit::read_file(dir_.file("trace.txt")).size());
        const Outcome r = pila();
        EXPECT_EQ(r.status, 1) << r.out;
        // The words must be found once and not again from the next character on. If they are
        // missing, at is npos, at + 1 wraps to 0 and the second search also finds nothing, so a
        // missing message gives one failure and not two.
        const auto at = r.out.find(c.words);
        EXPECT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(c.words, at + 1), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Archivo PILA no escrito: "), std::string::npos) << r.out;
        for (const char* never : {"Traza", "SELECT ", "MUA:", "LOC:", "REVISE"})
            EXPECT_EQ(r.out.find(never), std::string::npos) << never << "\n" << r.out;
        EXPECT_NE(testkit::read_file(dir_.file("trace.txt")).find(c.trace, trace_from),
                  std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(file()));
        EXPECT_EQ(muar(), "1");
        // Fatal on purpose: with the data still spoiled, the cases that follow would say nothing
        // about their own fault.
        ASSERT_TRUE(exec(c.undo)) << c.undo << ": " << rt::driver_message();
    }
}

TEST_F(PilaCommand, ASecondExportOfTheBranchIsRefusedAtOnceAnotherBranchGoesOn) {
    ASSERT_TRUE(
        exec("INSERT INTO SUC (SUCURSAL, NIT, NOMBRE_SUC, ARP) VALUES ('NORTE', "
             "'900000002', 'Norte', '14-28')"));
    // Moves one of the eleven lines to the new branch, leaving 10 for PRINCIPAL and 1 for NORTE.
    // The counts looked for below are these two.
    ASSERT_TRUE(exec("UPDATE MUA SET SUCURSAL = 'NORTE' WHERE EMPLEADO = 'E011'"));
    rt::Connection c;
    ASSERT_TRUE(c.open(db_)) << rt::driver_message();
    {
        // Takes the lock that a running export of PRINCIPAL would hold. The right, the text with
        // period and calendar, and the unit have to be those the command uses, or the export below
        // would not be refused. The lock is held through the connection c, which must stay open as
        // long as it is needed, and the inner block ends it before the two real exports begin.
        data::RunLock other;
        ASSERT_EQ(other.take_units(c, "tosk4:WinexpMUA_17", "PILA 202612 CAT " + calendar_, "luis",
                                   "SELECT 'PRINCIPAL' AS UNIDAD"),
                  data::RunLock::Outcome::Taken)
            << other.why();
        Outcome refused = pila();
        EXPECT_EQ(refused.status, 4) << refused.out;
        EXPECT_NE(refused.out.find("otra exportación del periodo 2026/12 para la sucursal "
                                   "PRINCIPAL está en curso (usuario luis"),
                  std::string::npos)
            << refused.out;
        // NORTE has the same period and calendar but is another unit, so the lock does not concern
        // it. It is enough here that the status is not 4 and that the run reaches the selection of
        // its single line; its success is required in the concurrent run below.
        Outcome north = pila("", "ana", "NORTE");
        EXPECT_NE(north.status, 4) << north.out;
        EXPECT_NE(north.out.find("Líneas de la planilla seleccionadas: 1"), std::string::npos)
            << north.out;
    }
    Outcome a, b;
    // Each thread writes to a variable of its own, and the checks wait until both have been
    // joined, so the results need no lock. The two commands are separate processes that meet in
    // the database, where each replaces the correction rows of its own branch.
    std::thread ta([&] { a = pila(); });
    std::thread tb([&] { b = pila("", "ana", "NORTE"); });
    ta.join();
    tb.join();
    EXPECT_NE(a.out.find("Líneas de la planilla seleccionadas: 10"), std::string::npos) << a.out;
    EXPECT_NE(b.out.find("Líneas de la planilla seleccionadas: 1"), std::string::npos) << b.out;
    // Both wrote their correction rows at once.
    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(b.status, 0) << b.out;
    // Ten rows from PRINCIPAL and one from NORTE. The row set up for E001 belongs to PRINCIPAL,
    // whose export replaces it, so it does not make a twelfth. On a failure the rows are listed,
    // to show which branch lost or doubled some.
    EXPECT_EQ(muar(), "11") << testkit::query_joined(
        "SELECT EMPLEADO, SUCURSAL, CNSCAT FROM MUAR ORDER BY EMPLEADO", "{} {} {}", "; ", c);
}

// December of the demo company run stage by stage, then its PILA file.
class PilaDemoMonth : public PilaCommand {
  protected:
    // Replaces the base SetUp and does not call it, so the hand-made return lines are not in the
    // tables: the lines exported here come from the month's own stages.
    void SetUp() override { start_month({}); }
    // The month, then `after`.
    void start_month(const std::vector<std::string>& after) {
        // The command's start, its return lines written and taken away again (the
        // database's numbering goes on after them), then the month's stages; copied from one
        // made once.
        std::vector<std::string> made;
        // The stages are written before the database exists, so calendar_ is still empty. A
        // subquery takes the place of the number and is resolved when the statement runs, after
        // the demo stage has made the calendar.
        for (const std::string& sql :
             return_lines("(SELECT CNSCAT FROM CAT WHERE ANO = '2026' AND MES = '12' AND "
                          "TIPO_PLANILLA = 'I')"))
            made.push_back(testkit::statement_step(sql));
        made.push_back(testkit::statement_step("DELETE FROM MUA"));
        made.push_back(testkit::statement_step("DELETE FROM MUAR"));
        // The order matters: the first payroll period is closed before the second is run, and the
        // settlement, the self-assessment and the integrated return build on the payroll in turn.
        // The last stage leaves the lines that pila() exports.
        for (const char* stage :
             {"payroll --ano 2026 --mes 12 --periodo 1",
              "close-payroll --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 1",
              "payroll --ano 2026 --mes 12 --periodo 2", "settlement --date 2026-12-17",
              "self-assessment --ano 2026 --mes 12", "integrated-return --ano 2026 --mes 12"})
            made.push_back(stage);
        // Extra stages go last, so parameters and rights added by a derived fixture do not alter
        // how the month itself was calculated.
        made.insert(made.end(), after.begin(), after.end());
        start(made);
    }
    // The file's lines, UTF-8, without their CR LF; false when a line lacks its CR.
    std::vector<std::string> lines(bool& crlf) const {
        const std::string bytes = testkit::read_file(file());
        std::vector<std::string> out;
        crlf = true;
        std::size_t at = 0;
        while (at < bytes.size()) {
            // The split is at LF, so that a line without CR is still returned and can be reported
            // through crlf. A last line without LF ends at the end of the bytes, and a final LF
            // leaves no empty line behind it. An empty line also sets crlf to false. The text is
            // turned into UTF-8 after the split, and positions are then counted in characters: an
            // accent in a surname does not shift the fields after it.
            std::size_t lf = bytes.find('\n', at);
            if (lf == std::string::npos) lf = bytes.size();
            std::string l = bytes.substr(at, lf - at);
            if (l.empty() || l.back() != '\r') crlf = false;
            if (!l.empty() && l.back() == '\r') l.pop_back();
            out.push_back(rt::latin1_to_utf8(l));
            at = lf + 1;
        }
        return out;
    }
    Outcome review(const std::string& path, const std::string& extra = "") {
        // The path is quoted for the shell and extra is not, so extra can hold several options or
        // a redirection.
        return nomina("pila-review --archivo " + testkit::shell_word(path) + " " + extra);
    }
};

TEST_F(PilaDemoMonth, DecembersFileByCharacterAndASecondExportGivesTheSameBytes) {
    Outcome r = pila();
    ASSERT_EQ(r.status, 0) << r.out;
    bool crlf = false;
    const auto l = lines(crlf);
    EXPECT_TRUE(crlf);
    // Eleven lines of their own and four of novelty intervals (E007, E009, E010, E011).
    ASSERT_EQ(l.size(), 16u);
    // The header counts the eleven employees and the fund bases of all fifteen details.
    EXPECT_EQ(rt::sub(l[0], 339, 17), "00011000048645906");
    const std::string b = " ";
    const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
    // Positions count from 1, as rt::sub takes them. The entries follow one another without a gap,
    // from 1 to 677 + 17 - 1 = 693, so together they cover the whole detail line; a changed length
    // has to be made up in its neighbours.
    struct Field {
        long pos, len;
        std::string e001, e003, e004;
    };
    // The amounts follow from the base and the rate, rounded up to the next hundred. For E001 the
    // base is 1,750,905: 16 % is 280,144.8, written 280200; 4 % is 70,036.2, written 70100; 0.522
    // % is 9,139.7, written 9200. E004 earns 25,000,000 and carries an X after the salary, and the
    // bases are 70 % of it, 17,500,000, with 12.5 % for health, 2,187,500.
    const Field fields[] = {
        {1, 7, "0200001", "0200003", "0200004"},
        {8, 18, "CC1010000001      ", "CC1010000003      ", "CC1010000004      "},
        {26, 4, "0100", "0100", "0100"},
        {30, 2, "  ", "  ", "  "},
        {32, 5, "11001", "11001", "11001"},
        {37, 100, rt::fit_fixed("Gómez", 50) + rt::fit_fixed("Ana", 50),
         rt::fit_fixed("Pérez", 50) + rt::fit_fixed("Carla", 50),
         rt::fit_fixed("Torres", 50) + rt::fit_fixed("David", 50)},
        {137, 17, blanks(15) + "00", blanks(15) + "00", blanks(15) + "00"},
        {154, 30, "230301      EPS005      CCF24 ", "230301      EPS005      CCF24 ",
         "230301      EPS005      CCF24 "},
        {184, 8, "30303030", "30303030", "30303030"},
        {192, 10, "001750905 ", "012000000 ", "025000000X"},
        {202, 36, "001750905001750905001750905001750905", "012000000012000000012000000012000000",
         "017500000017500000017500000017500000"},
        {238, 16, "0.16000000280200", "0.16000001920000", "0.16000002800000"},
        {254, 27, "000000000000000000000280200", "000000000000000000001920000",
         "000000000000000000002800000"},
        {281, 18, std::string(18, '0'), "000060000000060000", "000087500000087500"},
        {299, 34, "0000000000.04000000070100000000000", "0000000000.04000000480000000000000",
         "0000000000.12500002187500000000000"},
        {333, 48, blanks(15) + "000000000" + blanks(15) + "000000000",
         blanks(15) + "000000000" + blanks(15) + "000000000",
         blanks(15) + "000000000" + blanks(15) + "000000000"},
        {381, 27, "0.0052200000000001000009200", "0.0052200000000001000062700",
         "0.0052200000000001000091400"},
        {408, 16, "0.04000000070100", "0.04000000480000", "0.04000000700000"},
        {424, 32, "0.000000000000000.00000000000000", "0.000000000000000.00000000000000",
         "0.020000003500000.03000000525000"},
        {456, 32, "0.000000000000000.00000000000000", "0.000000000000000.00000000000000",
         "0.000000000000000.00000000000000"},
        {488, 18, blanks(18), blanks(18), blanks(18)},
        {506, 9, "S14-28 1" + b, "S14-28 1" + b, "N14-28 1" + b},
        {515, 150, blanks(150), blanks(150), blanks(150)},
        {665, 12, "000000000210", "000000000210", "017500000210"},
        {677, 17, blanks(10) + "1469001", blanks(10) + "1469001", blanks(10) + "1469001"},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE("characters " + std::to_string(f.pos) + "-" +
                     std::to_string(f.pos + f.len - 1));
        // l[0] is the header, so detail n is l[n]. The first employees have one line each, which
        // puts E003 at l[3] and E004 at l[4]; from E007 on, the novelty lines push the later
        // employees down.
        EXPECT_EQ(rt::sub(l[1], f.pos, f.len), f.e001);
        EXPECT_EQ(rt::sub(l[3], f.pos, f.len), f.e003);
        EXPECT_EQ(rt::sub(l[4], f.pos, f.len), f.e004);
    }
    EXPECT_EQ(muar(), "15");
    const std::string rows = "SELECT EMPLEADO, SECUENCIA_DET, NUM_DOCUMENTO, IBC_CCF FROM MUAR";
    rt::Connection c;
    ASSERT_TRUE(c.open(db_));
    // Taken before the second export. That run must replace its 15 rows and not add 15 more, and
    // the sequences, document numbers and bases have to come out the same, as the file's bytes do.
    const std::string before =
        testkit::query_joined(rows + " ORDER BY EMPLEADO", "{} {} {} {}", ";", c);
    const std::string first = testkit::read_file(file());
    ASSERT_EQ(pila().status, 0);
    EXPECT_EQ(testkit::read_file(file()), first);
    EXPECT_EQ(muar(), "15");
    EXPECT_EQ(testkit::query_joined(rows + " ORDER BY EMPLEADO", "{} {} {} {}", ";", c), before);
    // Read back: every check holds.
    Outcome ok = review(file());
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("Verificaciones: todas correctas"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("secuencia 00001, documento CC 1010000001, Gómez, Ana; cotizante 01"),
              std::string::npos)
        << ok.out;
    EXPECT_NE(ok.out.find("caja CCF24 (Compensar)"), std::string::npos) << ok.out;
    // The command's error output is sent away because the captured text must be nothing but the
    // JSON document; an extra line would make the parse throw.
    Outcome js = review(file(), "--json 2>/dev/null");
    ASSERT_EQ(js.status, 0) << js.out;
    const auto doc = nlohmann::json::parse(js.out);
    EXPECT_EQ(doc["empleados"], 11);
    EXPECT_EQ(doc["lineas"].size(), 16u);
    // Index 0 is the header, so index 3 is the third detail, E003: 4 % of 12,000,000 is 480,000,
    // given as the nine digits of the file and not as a number. The employee count is 11 although
    // there are 15 details, as those with a novelty have two lines.
    EXPECT_EQ(doc["lineas"][3]["campos"]["COTIZACION_SALUD"], "000480000");
    EXPECT_TRUE(doc["fallas"].empty());
}

TEST_F(PilaDemoMonth, TheReviewNamesTheLineAndTheFieldOfAFileThatFailsItsChecks) {
    ASSERT_EQ(pila().status, 0);
    const std::string good = testkit::read_file(file());
    const auto write = [&](const std::string& name, const std::string& bytes) {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    // A file that cannot be found ends with status 2, while a file that was read and failed a
    // check ends with 1, as in the cases below.
    Outcome missing = review(dir_.file("no-existe.txt"));
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_NE(missing.out.find("no existe"), std::string::npos) << missing.out;
    struct Case {
        std::string name, bytes, message;
        std::string absent = {}, also = {};  // a text the output must not or must also hold
    };
    // A detail cut short, and a header whose total does not add up.
    std::string cut = good;
    const std::size_t third = cut.find("\r\n", cut.find("\r\n") + 2) + 2;
    cut.erase(third + 600, 93);
    std::string total = good;
    // Offset 343 is position 344, just after the five digits of the employee count. The count
    // stays right and the total becomes 1, while the details still add up to 48,645,906.
    total.replace(343, 12, "000000000001");
    // A field of a detail written over (the file's bytes are its characters): the detail of
    // the document, its first, or the one whose mark `marked` is set.
    const auto written_over = [](std::string bytes, const char* document, const char* field,
                                 const std::string& text, const char* marked = nullptr) {
        const auto& layout = TOSK4::t2nw_layout();
        std::size_t line = 0;
        for (std::size_t at = bytes.find(document); at != std::string::npos;
             at = bytes.find(document, at + 1)) {
            // Goes back from the document number to the line end before it, so line is the offset
            // where the detail begins. With a mark, the search goes on until that one-character
            // field is not blank, which picks the novelty line of an employee who has two. The
            // document has to be in the file: if it is not, line stays 0 and the text would go
            // into the header.
            line = bytes.rfind("\r\n", at) + 2;
            if (!marked) break;
            const TOSK4::PilaField& m = layout.field(marked);
            if (bytes.substr(line + m.pos - 1, m.len) != " ") break;
        }
        const TOSK4::PilaField& f = layout.field(field);
        // The layout counts from 1 and the string from 0, hence the - 1. The text must be exactly
        // as long as the field; otherwise the line changes its length and fails for that reason
        // instead.
        bytes.replace(line + f.pos - 1, f.len, text);
        return bytes;
    };
    const auto first_detail = [&](const char* field, const std::string& text) {
        return written_over(good, "1010000001", field, text);
    };
    // The days of E007's vacation line blank in pension and health.
    const std::string no_days =
        written_over(written_over(good, "1010000007", "DIAS_PEN", "  ", "VAC"), "1010000007",
                     "DIAS_SALUD", "  ", "VAC");
    const Case cases[] = {
        {"otro.txt", "hola\r\nmundo\r\n", "línea 1, campo TIPO_DE_REGISTRO: no es un archivo PILA"},
        {"corto.txt", cut, "línea 3, campo TIPO_REG_DETALLE: el registro 02 tiene 600 caracteres"},
        {"total.txt", total,
         "línea 1, campo TOTAL_NOMINA: \"000000000001\" y los detalles suman 48645906"},
        // A number that is none is its own line's failure, never a zero in the total held
        // against the header's, nor zero days against the month's records.
        {"base.txt", first_detail("IBC_CCF", "00012A000"),
         "línea 2, campo IBC_CCF: \"00012A000\" no es numérico", "y los detalles suman",
         "total sin sumar (una base no es numérica)"},
        {"signo.txt", first_detail("IBC_CCF", "-01750905"),
         "línea 2, campo IBC_CCF: \"-01750905\" no es numérico", "y los detalles suman"},
        {"dias.txt", no_days, "línea 9, campo DIAS_PEN: \"  \" no es numérico", "declaran 0 días",
         "campo DIAS_SALUD: \"  \" no es numérico"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome r = review(write(c.name, c.bytes));
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("Verificación fallida: " + c.message), std::string::npos) << r.out;
        if (!c.absent.empty()) {
            EXPECT_EQ(r.out.find(c.absent), std::string::npos) << r.out;
        }
        if (!c.also.empty()) {
            EXPECT_NE(r.out.find(c.also), std::string::npos) << r.out;
        }
    }
}

// December's return as two files, split by hand between E005's lines and E006's, each with
// its own header count, total and sequence: a part is reviewed with the employees of the
// other, the name the return was asked under reviews both, a part gone is a failure.
TEST_F(PilaDemoMonth, TheReviewOfAReturnInTwoFilesLooksForEachEmployeeInBoth) {
    ASSERT_EQ(pila().status, 0);
    const std::string good = testkit::read_file(file());
    std::vector<std::string> l;
    for (std::size_t at = 0; at < good.size();) {
        const std::size_t end = good.find("\r\n", at);
        l.push_back(good.substr(at, end - at));
        at = end + 2;
    }
    // Offset 9 is position 10, where the document number starts after the two letters of its type.
    // The scan stops at the first line of E006, so no employee is split between the parts: the
    // first five details go in one and the other ten in two. Reaching the end would mean that E006
    // is missing, which the check after the loop catches.
    std::size_t cut = 1;
    while (cut < l.size() && l[cut].substr(9, 10) != "1010000006") ++cut;
    ASSERT_LT(cut, l.size());
    // Takes the lines from `from` up to but not including `to`. The header is a copy of the
    // original, with its count and total replaced after the loop, when both are known.
    const auto part = [&](std::size_t from, std::size_t to, const std::string& name) {
        std::string header = l[0], bytes, last;
        long employees = 0, payroll = 0;
        for (std::size_t k = from; k < to; ++k) {
            std::string d = l[k];
            d.replace(2, 5, rt::format_number(static_cast<double>(k - from + 1), "@N05"));
            // Offset 228 is position 229, the last of the four nine-digit bases that start at 202.
            // It is the base that the header's total adds up, so the new total has to be made from
            // the same one.
            payroll += rt::to_long(d.substr(228, 9));
            // An employee is counted when the document differs from that of the line before. This
            // works because the lines of one employee are next to each other; E007's two lines
            // count once.
            if (d.substr(9, 16) != last) ++employees;
            last = d.substr(9, 16);
            bytes += d + "\r\n";
        }
        // Writes positions 339 to 355: five digits for the employees and twelve for the total,
        // zero-filled. For the whole file the same 17 characters are 00011 and 000048645906.
        header.replace(338, 17,
                       rt::format_number(static_cast<double>(employees), "@N05") +
                           rt::format_number(static_cast<double>(payroll), "@N012"));
        std::ofstream(dir_.file(name), std::ios::binary) << header + "\r\n" + bytes;
        return dir_.file(name);
    };
    const std::string one = part(1, cut, "pila-202612-parte1de2.txt"),
                      two = part(cut, l.size(), "pila-202612-parte2de2.txt");
    // The whole file has to go, because the review is later asked for this name and must find the
    // two parts in its place.
    ASSERT_TRUE(std::filesystem::remove(file()));
    Outcome first = review(one);
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("los empleados se buscan en todos"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("el archivo lleva a todos sus empleados"), std::string::npos)
        << first.out;
    Outcome both = review(file());
    EXPECT_EQ(both.status, 0) << both.out;
    EXPECT_NE(both.out.find("va en 2 archivos; se revisa cada uno"), std::string::npos) << both.out;
    EXPECT_NE(both.out.find(two), std::string::npos) << both.out;
    // With the second part gone, the first part, which passed a moment ago, fails with status 1
    // though its own bytes have not changed.
    ASSERT_TRUE(std::filesystem::remove(two));
    Outcome alone = review(one);
    EXPECT_EQ(alone.status, 1) << alone.out;
    EXPECT_NE(alone.out.find("Verificación fallida: falta el archivo 2 de 2 de la planilla"),
              std::string::npos)
        << alone.out;
}

TEST_F(PilaDemoMonth, TheReviewOfOneLineNamesItsEmployeeAndHerRecordsOfThePeriod) {
    ASSERT_EQ(pila().status, 0);
    // Neither this grant nor review() gives a user, so the right goes to the one the review runs
    // as. The review of a single line, which looks up the employee's records, is the call that
    // needs it.
    ASSERT_EQ(nomina("rights --grant tosk4:controlesMUA").status, 0);
    // Detail 1 is the line after the header.
    Outcome r = review(file(), "--linea 1 --ano 2026 --mes 12");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Detalle 1 (línea 2)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("documento 1010000001, empleado E001"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Registros de autoliquidación (AMA) de 2026/12: 3\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Líneas de la planilla integrada (MUA) de 202612: 1\n"), std::string::npos)
        << r.out;
    // The last detail, E011's suspension, and none past it; 0 names no detail.
    Outcome last = review(file(), "--linea 15 --ano 2026 --mes 12");
    EXPECT_EQ(last.status, 0) << last.out;
    EXPECT_NE(last.out.find("documento 1010000011, empleado E011"), std::string::npos) << last.out;
    // With 15 details, 16 is the first number past the end, 40 is far past it and 0 is before the
    // first. In the three cases the output must not name an employee, so a wrong number is not
    // answered with a neighbouring line.
    for (const char* n : {"16", "40", "0"}) {
        SCOPED_TRACE(n);
        Outcome past = review(file(), std::string("--linea ") + n + " --ano 2026 --mes 12");
        EXPECT_EQ(past.status, 2) << past.out;
        EXPECT_EQ(past.out.find("empleado E"), std::string::npos) << past.out;
        EXPECT_NE(past.out.find(std::string(n) == "0" ? "--linea cuenta los detalles desde 1"
                                                      : "el archivo tiene 15 detalles"),
                  std::string::npos)
            << past.out;
    }
}

// The fields the operators refuse, as the file has them, and the review's checks: a good
// file, then each fault alone, each named by its line and field.
TEST_F(PilaDemoMonth, TheAnnexRulesHoldInDecembersFileAndTheReviewCatchesEachFaultAlone) {
    ASSERT_EQ(pila().status, 0);
    bool crlf = false;
    const auto l = lines(crlf);
    ASSERT_EQ(l.size(), 16u);
    struct Written {
        const char* what;
        std::size_t line;
        long pos, len;
        std::string want;
    };
    // The line is an index into l, where 0 is the header, and the position counts from 1. E007's
    // normal days are at 7 and the vacation at 8; E010's suspension is at 13 and E011's two lines
    // are at 14 and 15. A full month carries 210 hours in the earlier test, so E011's 203 is 7
    // hours less, and the suspension line itself has none.
    const Written written[] = {
        // Planilla E corrects no planilla: no planilla number.
        {"header, planilla number", 0, 228, 10, std::string(10, ' ')},
        // E004 lives in Madrid and works in Bogotá: no national-abroad mark, his city kept.
        {"E004, abroad and place of work", 4, 30, 7, "  11001"},
        // E007's vacation line: her salary, not 746,667 / 8 x 30.
        {"E007 vacation, basic salary", 8, 192, 9, "002800000"},
        {"E007 normal days, basic salary", 7, 192, 9, "002800000"},
        // E008 retired: the activity of his last work centre.
        {"E008, activity", 9, 687, 7, "1469001"},
        // The suspensions' hours.
        {"E010 suspension, hours", 13, 674, 3, "000"},
        {"E011 suspension, hours", 15, 674, 3, "000"},
        {"E011 normal days, hours", 14, 674, 3, "203"},
    };
    for (const Written& w : written) {
        SCOPED_TRACE(w.what);
        EXPECT_EQ(rt::sub(l[w.line], w.pos, w.len), w.want);
    }

    // The faults, each written into a copy of the file (ISO-8859-1: one byte a character).
    const std::string good = testkit::read_file(file());
    const auto offset = [&](std::size_t line) {
        std::size_t o = 0;
        for (std::size_t i = 0; i < line; ++i) o = good.find("\r\n", o) + 2;
        return o;
    };
    // Starts from the good bytes each time, so faults do not pile up from one case to the next. It
    // replaces as many bytes as the text has, which keeps the line at its length.
    const auto put = [&](std::size_t line, long pos, const std::string& text) {
        std::string b = good;
        b.replace(offset(line) + static_cast<std::size_t>(pos) - 1, text.size(), text);
        return b;
    };
    std::string lf_only;
    for (char c : good)
        if (c != '\r') lf_only += c;
    // Puts the first detail before the header and leaves the rest in place, so that each line is
    // sound by itself and just their order is wrong.
    std::string swapped = good.substr(offset(1), offset(2) - offset(1)) +
                          good.substr(0, offset(1)) + good.substr(offset(2));
    struct Fault {
        const char* name;
        std::string bytes, message;
    };
    const Fault faults[] = {
        {"good", good, ""},
        {"salary", put(8, 192, "002800001"),
         "línea 9, campo SALARIO_BASICO: \"002800001\" en una línea de novedad y \"002800000\""},
        {"hours", put(13, 674, "014"),
         "línea 14, campo HORAS_LAB: \"014\" en una suspensión (SLN)"},
        {"activity", put(9, 687, "       "), "línea 10, campo ACT_ECON: \"\""},
        {"abroad", put(4, 31, "X"), "línea 5, campo COD_DEP_LAB: \"11001\" con COL_EXTERIOR \"X\""},
        {"form", put(0, 228, "0000000000"),
         "línea 1, campo NRO_FORMULARIO: \"0000000000\" en la planilla E"},
        {"letter", put(1, 202, "00175O905"),
         "línea 2, campo IBC_PENSION: \"00175O905\" no es numérico"},
        {"rate", put(1, 308, "0,04000"),
         "línea 2, campo PORCENT_SALUD: \"0,04000\" no es una tarifa"},
        {"date", put(8, 605, "2026-13-14"),
         "línea 9, campo FEC_INI_VAC: \"2026-13-14\" no es una fecha"},
        {"nul", put(1, 39, std::string(1, '\0')), "línea 2, campo PRIMER_APELLIDO: \"Gó\\x00ez"},
        {"esc", put(2, 37, "\x1b[2J"), "línea 3, campo PRIMER_APELLIDO: \"\\x1B[2J"},
        {"lf", lf_only, "línea 1: termina en LF sin CR"},
        {"header second", swapped, "línea 1, campo TIPO_DE_REGISTRO: no es un archivo PILA"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        const std::string path = dir_.file(std::string(f.name) + ".txt");
        // Binary mode matters here: CR, LF and the control bytes have to reach the disk exactly as
        // the case gives them.
        std::ofstream(path, std::ios::binary) << f.bytes;
        Outcome r = review(path);
        if (f.message.empty()) {
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_NE(r.out.find("Verificaciones: todas correctas"), std::string::npos) << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("Verificación fallida: " + f.message), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Verificaciones: todas correctas"), std::string::npos) << r.out;
        // Control bytes reach the screen escaped, never as they are.
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
        EXPECT_EQ(r.out.find('\0'), std::string::npos);
    }
}

// December's file written with the totals records (operator 6, "Tosk4:GeneraReg3" "S"), and
// the payments of one administrator written into it.
class PilaPayments : public PilaDemoMonth {
  protected:
    // Adds the parameter and the two payment rights to the month, then exports with operator 6.
    // The file then has 18 lines: the header, 15 details, the health totals at index 16 and the
    // risk totals at index 17. The early return is needed because a failed ASSERT in start_month()
    // does not end this method.
    void SetUp() override {
        start_month({"param Tosk4:GeneraReg3 --valor S", "rights --grant Tosk4::Pg_DedMUA",
                     "rights --grant Tosk4::Pg_DedMUARP"});
        if (HasFatalFailure()) return;
        Outcome r = pila("--operador 6");
        ASSERT_EQ(r.status, 0) << r.out;
    }
    Outcome payments(const std::string& args) {
        return nomina("pila-payments --archivo pila-202612.txt --carpeta " + dir_.path() + " " +
                      args);
    }
    // The places (0-based) where two texts of one length differ.
    static std::vector<std::size_t> differences(const std::string& a, const std::string& b) {
        // Compares up to the end of the shorter text, so a difference in length would go
        // unnoticed; the caller first requires equal sizes.
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i] != b[i]) at.push_back(i);
        }
        return at;
    }
};

TEST_F(PilaPayments, AnIncapacityIntoTheHealthLineOnlyItsFieldsChangeAndTwiceGivesTheSameBytes) {
    const std::string before = testkit::read_file(file());
    const std::string args =
        "--eps EPS005 --linea 1 --incapacidades-autorizacion 123456 --incapacidades 190000";
    Outcome r = payments(args);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Línea 17 del archivo reescrita: incapacidades: autorización \"123456  "
                         "       \", valor \"0000190000\""),
              std::string::npos)
        << r.out;
    const std::string after = testkit::read_file(file());
    ASSERT_EQ(after.size(), before.size());
    bool crlf = false;
    const auto l = lines(crlf);
    ASSERT_EQ(l.size(), 18u);
    EXPECT_EQ(l[16].size(), 230u);
    // The two fields lie side by side from position 51: 15 characters for the authorisation,
    // filled with blanks on the right, then 10 digits for the value, filled with zeros on the
    // left. So 123456 and 190000 become "123456         0000190000".
    EXPECT_EQ(rt::sub(l[16], 51, 25), "123456         0000190000");
    // Only characters of the two fields changed, all inside the "04" line.
    const std::size_t line_start = after.find("\r\n04") + 2;
    for (std::size_t at : differences(before, after)) {
        EXPECT_GE(at, line_start + 50);
        EXPECT_LT(at, line_start + 75);
    }
    Outcome again = payments(args);
    ASSERT_EQ(again.status, 0) << again.out;
    // The second run sets the values and does not add to them; adding would have made 380000.
    EXPECT_EQ(testkit::read_file(file()), after);
    Outcome checked = review(file());
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_NE(checked.out.find("Verificaciones: todas correctas"), std::string::npos);
}

TEST_F(PilaPayments, TheRiskLineTakesItsOwnFields) {
    Outcome r = payments(
        "--arl 14-28 --linea 1 --otros-subsistemas 4500 --saldo-autorizacion 77 "
        "--saldo-cotizaciones 12");
    ASSERT_EQ(r.status, 0) << r.out;
    bool crlf = false;
    const auto l = lines(crlf);
    ASSERT_EQ(l.size(), 18u);
    EXPECT_EQ(rt::sub(l[17], 66, 10), "0000004500");
    // The authorisation and the balance are two fields of ten digits each, filled with zeros: 77
    // gives 0000000077 and 12 gives 0000000012.
    EXPECT_EQ(rt::sub(l[17], 110, 20), "00000000770000000012");
}

TEST_F(PilaPayments, RefusedInputLeavesTheFileUntouched) {
    const std::string before = testkit::read_file(file());
    const std::string elsewhere = dir_.file("otra");
    std::filesystem::create_directory(elsewhere);
    // The copy has the right name and valid content, so the refusal further down can come from its
    // folder alone and not from a missing or unreadable file.
    std::ofstream(elsewhere + "/pila-202612.txt", std::ios::binary) << before;
    struct Case {
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {"--eps EPS005 --linea 1 --incapacidades 99999999999",
         "--incapacidades: $ 99.999.999.999 no es un valor posible (debe ser menor que $ "
         "2.147.483.648)"},
        {"--eps EPS005 --linea 1 --licencias -5", "--licencias: '-5' no es un valor en pesos"},
        {"--eps EPS005 --linea 1 --incapacidades-autorizacion 1234567890123456",
         "no cabe en su campo de 15 caracteres"},
        {"--eps EPS005 --linea 1 --saldo-autorizacion 12A",
         "--saldo-autorizacion debe ser un "
         "número"},
        {"--arl 14-28 --linea 1 --licencias 5", "van con --eps"},
        {"--eps EPS005 --arl 14-28 --linea 1", "indique --eps o --arl, uno solo"},
        {"--eps EPS009 --linea 1 --incapacidades 5",
         "no tiene línea de totales 04 1 de EPS009 (tiene: 1 EPS005)"},
        {"--eps EPS005 --linea 2 --incapacidades 5", "no tiene línea de totales 04 2 de EPS005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = payments(c.args);
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    for (const std::string& outside :
         {elsewhere + "/pila-202612.txt", std::string("../pila-202612.txt")}) {
        SCOPED_TRACE(outside);
        Outcome r = nomina("pila-payments --archivo " + outside + " --carpeta " + dir_.path() +
                           " --eps EPS005 --linea 1 --incapacidades 5");
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("no está en la carpeta de la exportación"), std::string::npos)
            << r.out;
    }
    EXPECT_EQ(testkit::read_file(file()), before);
    EXPECT_EQ(testkit::read_file(elsewhere + "/pila-202612.txt"), before);
}

TEST_F(PilaPayments, ASecondWriterIsRefusedWhileTheFirstHoldsTheFile) {
    // The first writer holds the file and changes its "04" line; the second is refused.
    rt::TextFile first(512, rt::Clip::On);
    first.set_name(file());
    ASSERT_TRUE(first.open(rt::TextFile::Access::ReadWrite));
    std::string line;
    // Stops with the first "04" line in line, the one last read, which rewrite() then replaces.
    // The details before it are passed over.
    while (first.next(line) && rt::sub(line, 1, 2) != "04") {
    }
    std::string changed = line;
    // Offset 65 is position 66, the ten digits of the incapacity value. The replacement has the
    // same length, so the line keeps its size.
    changed.replace(65, 10, "0000000042");
    ASSERT_TRUE(first.rewrite(changed));
    Outcome second = payments("--eps EPS005 --linea 1 --incapacidades 5");
    // Closed after the second command has ended and not before: the refusal depends on the file
    // being held during that whole run. The value 42 read at the end shows that the first writer's
    // change is on disk and that the 5 of the refused one is not.
    first.close();
    EXPECT_NE(second.status, 0) << second.out;
    EXPECT_NE(second.out.find("no se pudo abrir"), std::string::npos) << second.out;
    bool crlf = false;
    const auto l = lines(crlf);
    ASSERT_EQ(l.size(), 18u);
    EXPECT_EQ(rt::sub(l[16], 66, 10), "0000000042");
}

}  // namespace
