// nomina import and export: a company's own files checked whole (every fault with its line
// and field, nothing written while any is found), written once and re-imported with no
// change, the demo's files round-tripping byte for byte and giving the same payroll, and
// two imports at once one after the other, on SQLite and on a server.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// The order counts. TheDemoExportInANewDatabasePaysTheSamePayroll imports in this sequence, and
// EMP has to come first because a salary or an affiliation whose EMPLEADO is not in EMP is
// refused. A type left out here also drops out of everything(), so its rows need a comparison of
// their own, as CTR and LNV get further down.
const char* const kTypes[] = {"EMP", "HSL", "ESE", "LAB", "NVN", "APE", "INE", "VAC", "MSP"};

// The folder of the demo's files beside the README.
std::string sample(const std::string& type) {
    // Cutting at the last slash turns a README at /x/README.md and the type EMP into
    // /x/docs/import/EMP.csv. The constant has to hold a slash: without one rfind gives npos and
    // substr keeps the file name in the path.
    std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/" + type + ".csv";
}

// Runs the built program as a separate process against a demo database and judges it by its exit
// status, its output and what SQL then reads. googletest builds a new fixture for each TEST_F, so
// a test starts from the demo's own rows and may change them freely; within one test the imports
// add up, since nothing resets the database between them.
class Import : public ::testing::Test {
  protected:
    void SetUp() override {
        // The path is set before the copy because every helper falls back on db_. A failed
        // ASSERT_TRUE here is fatal to SetUp, and googletest then skips the test's body, so no
        // test runs on a database that was not made.
        db_ = dir_.file("nomina.db");
        // The demo company, copied from one made once.
        ASSERT_TRUE(testkit::made_test_file(db_, NOMINA_BIN, {"demo"}, dir_.file("trace.txt")))
            << rt::driver_message();
    }
    // The arguments go in as plain text on a shell command line. That lets a caller add a
    // redirection such as 2>/dev/null, and it leaves to the caller the quoting of an argument with
    // blanks in it, as the DELETE statements further down do.
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " " + args);
    }
    // Binary mode keeps the bytes as the test spells them, which the CRLF and non-UTF-8 cases
    // need. The stream is a temporary destroyed at the end of its statement, so the file is
    // flushed and closed before a command reads it. A second call with the same name replaces the
    // file.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The type serves twice, as the command's word and as the file's name: importing "salarios"
    // reads salarios.csv. The tests that look for faults rely on it, since they search for ".csv:
    // " right before the message.
    Outcome import(const std::string& type, const std::string& text,
                   const std::string& extra = {}) {
        return nomina("import " + type + " " + write(type + ".csv", text) + " --db " + db_ + " " +
                      extra);
    }
    // An empty db means the fixture's own database. The check on open is an EXPECT because
    // googletest's fatal assertions can only be used in functions returning void; a failed open is
    // therefore reported and the query is still tried.
    std::string value(const std::string& sql, const std::string& db = {}) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db.empty() ? db_ : db)) << rt::driver_message();
        return testkit::query_value(sql, c);
    }
    // Every row of the tables a file can write, to see that nothing changed.
    std::string everything(const std::string& db = {}) {
        // The exports are joined in the order of kTypes into one text, so a single comparison
        // covers all nine, whether before and after an import or between two databases. Dropping
        // stderr keeps the command's own messages out of the compared text.
        std::string out;
        for (const char* t : kTypes) {
            Outcome e = nomina(std::string("export ") + t + " --db " + (db.empty() ? db_ : db) +
                               " 2>/dev/null");
            EXPECT_EQ(e.status, 0) << e.out;
            out += e.out;
        }
        return out;
    }

    testkit::TempDir dir_;
    std::string db_;
};

TEST_F(Import, TheDemoFilesAreWhatTheDemoExportsAndGoBackInUnchanged) {
    for (const char* type : kTypes) {
        SCOPED_TRACE(type);
        Outcome e = nomina(std::string("export ") + type + " --db " + db_ + " 2>/dev/null");
        ASSERT_EQ(e.status, 0) << e.out;
        // The comparison is of bytes, so a change in the demo's data, in the column order or in
        // how a number or a date is written fails here until the file under docs/import is
        // exported again.
        EXPECT_EQ(e.out, testkit::read_file(sample(type)));
        Outcome i = nomina(std::string("import ") + type + " " + sample(type) + " --db " + db_);
        EXPECT_EQ(i.status, 0) << i.out;
        // The text stops before the last figure because the number of unchanged rows differs from
        // file to file. What matters is that no row counts as new or changed, although
        // --reemplazar was not given.
        EXPECT_NE(i.out.find("(nuevas: 0, cambiadas: 0, sin cambios: "), std::string::npos)
            << i.out;
    }
}

TEST_F(Import, AnUnknownTypeOrAnUnreadableFileIsRefusedBeforeAnythingIsOpened) {
    const std::string file = write("x.csv", "EMPLEADO\n");
    // Each message is only looked for inside the output. The first one ends after CIU with its
    // parenthesis still open, so types listed after that one do not disturb the test, while a
    // renamed or reordered type before it does.
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"import XYZ " + file,
         "tipo de archivo desconocido: XYZ (tipos: EMP (empleados), HSL (salarios), ESE "
         "(afiliaciones), LAB (tarifas-destajo), NVN (novedades), APE (ausencias), INE "
         "(incapacidades), VAC "
         "(vacaciones), MSP (préstamos), CES (cesantías), ACU (historia), LQE (retiros), DCT "
         "(documentos), CIU (municipios)"},
        {"export XYZ", "tipo de archivo desconocido: XYZ"},
        {"import EMP " + dir_.file("no-existe.csv"), "no se puede leer el archivo "},
        {"import EMP " + dir_.path(), "no se puede leer el archivo "},
    };
    // The last case passes a directory as the file. Some systems let a directory be opened and
    // fail only on reading, so it must come out as unreadable and not as an empty file, which has
    // a fault of its own.
    for (const Case& c : cases) {
        Outcome r = nomina(c.args + " --db " + db_);
        // Status 2 means the command could not start on its work, for a type it does not know or a
        // file it cannot read. Faults found inside a file give 1, as the next test expects, and a
        // script can tell the two apart.
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST_F(Import, EveryFaultIsReportedWithItsLineAndFieldAndNothingIsWritten) {
    struct Case {
        const char* name;
        const char* type;
        std::string text;
        std::vector<std::string> faults;  // each printed whole
    } cases[] = {
        {"a date that does not exist",
         "HSL",
         "EMPLEADO;F_AUMENTO;SALARIO_MES;TIPO_NOM\nE001;2026-07-01;900000;01\nE001;30/02/"
         "2026;1;01\n",
         {"línea 3, campo F_AUMENTO: '30/02/2026' no es una fecha válida (AAAA-MM-DD o "
          "DD/MM/AAAA)"}},
        {"a code longer than its field",
         "EMP",
         "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO\n"
         "E1234567890123456789X;Ana;Ruiz;71000100;01;01;2026-03-01\n",
         {"línea 2, campo EMPLEADO: 'E1234567890123456789X' tiene 21 caracteres y el campo "
          "admite 20"}},
        {"an unknown entity and an unknown employee",
         "ESE",
         "EMPLEADO;SERVICIO;EMP_SS\nE001;SA;NOEXIS\nE999;PE;\n",
         {"línea 2, campo EMP_SS: 'NOEXIS' no existe en ESS (EMP_SS)",
          "línea 3, campo EMPLEADO: 'E999' no existe en EMP (EMPLEADO)",
          "línea 3, campo EMP_SS: no puede estar en blanco"}},
        {"an employee the database does not have",
         "HSL",
         "EMPLEADO;F_AUMENTO;SALARIO_MES;TIPO_NOM\nE999;2026-07-01;900000;01\n",
         {"línea 2, campo EMPLEADO: 'E999' no existe en EMP (EMPLEADO)"}},
        {"a key repeated in the file, in another case and written another way",
         "HSL",
         "EMPLEADO;F_AUMENTO;SALARIO_MES;TIPO_NOM\nE001;2026-07-01;900000;01\n"
         "e001;01/07/2026;950000;01\n",
         {"línea 3, campo EMPLEADO: repite la clave EMPLEADO=e001, F_AUMENTO=2026-07-01 de la "
          "línea 2"}},
        {"a salary below zero and an amount that is no number",
         "HSL",
         "EMPLEADO;F_AUMENTO;SALARIO_MES;TIPO_NOM;HRS_DIA\nE001;2026-07-01;-5;01;8\n"
         "E002;2026-07-01;1e300;01;8\nE003;2026-07-01;900000;01;ocho\n"
         "E004;2026-07-01;1,792,048;01;8\n",
         {"línea 2, campo SALARIO_MES: '-5' es negativo: no puede ser menor que cero",
          "línea 3, campo SALARIO_MES: '1e300' no es un número (se escribe en cifras, con los "
          "decimales tras la coma)",
          "línea 4, campo HRS_DIA: 'ocho' no es un número (se escribe en cifras, con los decimales "
          "tras la coma)",
          "línea 5, campo SALARIO_MES: '1,792,048' no es un número (se escribe en cifras, con los "
          "decimales tras la coma)"}},
        {"a missing column, an unknown one and one repeated",
         "HSL",
         "EMPLEADO;F_AUMENTO;SALARIO_MES;SUELDO;SALARIO_MES\nE001;2026-07-01;900000;1;1\n",
         {"línea 1, campo SUELDO: no es una columna de HSL",
          "línea 1, campo SALARIO_MES: la columna está repetida en el encabezado",
          "línea 1, campo TIPO_NOM: falta la columna obligatoria"}},
        {"a row of too few values, a whole number out of range, a blank key",
         "VAC",
         "EMPLEADO,ANO,CNS,DIAS_VAC\nE001,2026,1\nE001,2026,40000,15\n,2026,2,15\n",
         {"línea 2: tiene 3 valores y el encabezado 4 columnas",
          "línea 3, campo CNS: '40000' está fuera del rango -32768 a 32767",
          "línea 4, campo EMPLEADO: no puede estar en blanco"}},
        {"a contributor type TCOT does not have",
         "EMP",
         "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO;TIPO_COTIZANTE\n"
         "E100;Ana;Ruiz;869494848;01;01;2026-03-01;99\n",
         {"línea 2, campo TIPO_COTIZANTE: '99' no existe en TCOT (TIPO_COTIZANTE)"}},
        {"a contributor type that pays by letters it does not have",
         "TCOT",
         "TIPO_COTIZANTE;DESCRIPCION;COD_TIPO;SALUD;PENSION;RIESGOS;COT_PARAFISCALES;CAJA;"
         "PRESTACIONES\n"
         "98;Tipo de prueba;98;X;P;n;2;C;X\n",
         {"línea 2, campo SALUD: 'X' no es un valor de SALUD: S compartida con el trabajador, "
          "E solo del empleador, N no aporta",
          "línea 2, campo PENSION: 'P' no es un valor de PENSION: S aporta, N no aporta",
          "línea 2, campo COT_PARAFISCALES: '2' no es un valor de COT_PARAFISCALES: 1 aporta a "
          "la caja, al SENA y al ICBF, 0 no",
          "línea 2, campo CAJA: 'C' no es un valor de CAJA: S aporta a la caja de compensación, "
          "N no aporta",
          "línea 2, campo PRESTACIONES: 'X' no es un valor de PRESTACIONES: S causa cesantías, "
          "sus intereses y prima de servicios, N no los causa"}},
        {"a key with a byte-order mark or a right-to-left override inside",
         "EMP",
         "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO\n"
         "E0\xEF\xBB\xBF"
         "01;Ana;Ruiz;71000101;01;01;2026-03-01\n"
         "E\xE2\x80\xAE"
         "100;Ana;Ruiz;71000102;01;01;2026-03-01\n",
         {"línea 2, campo EMPLEADO: tiene un carácter invisible (marca de orden de bytes o de "
          "dirección del texto): sería otro código que se ve igual",
          "línea 3, campo EMPLEADO: tiene un carácter invisible (marca de orden de bytes o de "
          "dirección del texto): sería otro código que se ve igual"}},
        {"a salary left blank",
         "HSL",
         "EMPLEADO;F_AUMENTO;SALARIO_MES;TIPO_NOM\nE001;2026-07-01; ;01\n",
         {"línea 2, campo SALARIO_MES: no puede estar en blanco"}},
        {"a quote never closed",
         "EMP",
         "EMPLEADO;NOMBRE\n\"E001;Ana\n",
         {"línea 2: unas comillas abiertas no se cierran"}},
        {"text that is not UTF-8",
         "EMP",
         "EMPLEADO;NOMBRE\nE001;G\xF3mez\n",
         {"línea 2: el archivo no es texto UTF-8: guárdelo como UTF-8 (en la hoja de cálculo, "
          "\"Guardar como\" con el tipo \"CSV UTF-8\")"}},
        {"an empty file",
         "EMP",
         "",
         {"archivo: el archivo está vacío: falta la fila de encabezado"}},
    };
    const std::string before = everything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file goes through a real import and a --validar run, and both must report the
        // same faults with the same status. A check made only when writing would let --validar
        // approve a file that the import then refuses.
        for (const char* extra : {"", "--validar"}) {
            Outcome r = import(c.type, c.text, extra);
            EXPECT_EQ(r.status, 1) << r.out;
            for (const std::string& f : c.faults) {
                // The ".csv: " before and the line end after pin the message at both ends, so a
                // fault with extra words, or one that names another line or field, does not match.
                EXPECT_NE(r.out.find(".csv: " + f + "\n"), std::string::npos) << f << "\n" << r.out;
            }
            // The total catches faults beyond the ones listed. If a row with three expected faults
            // also set off a fourth, the output would say 4 and this search for 3 would fail, even
            // though every expected message is there.
            EXPECT_NE(r.out.find("Fallas reportadas: " + std::to_string(c.faults.size())),
                      std::string::npos)
                << r.out;
            EXPECT_NE(r.out.find("no se escribió nada"), std::string::npos) << r.out;
        }
    }
    // The good rows beside the bad ones went in neither.
    EXPECT_EQ(everything(), before);
}

// A blank salary is refused even where the file may replace what is there: it never
// becomes a salary of 0.
TEST_F(Import, ABlankSalaryNeverReplacesTheOneStored) {
    // The table keeps the date as 20250101 while the file writes 2025-01-01, and both name the
    // same row. The import below therefore meets an existing key, and with --reemplazar only the
    // blank itself stands in the way of the change.
    const std::string before = value(
        "SELECT SALARIO FROM HSL WHERE EMPLEADO = 'E001' AND "
        "F_AUMENTO = '20250101'");
    // Without a stored salary to begin with, the comparison at the end would prove nothing about
    // keeping it.
    ASSERT_FALSE(before.empty());
    Outcome r = import("HSL", "EMPLEADO;F_AUMENTO;SALARIO_MES;TIPO_NOM\nE001;2025-01-01;;01\n",
                       "--reemplazar");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("línea 2, campo SALARIO_MES: no puede estar en blanco"), std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT SALARIO FROM HSL WHERE EMPLEADO = 'E001' AND F_AUMENTO = '20250101'"),
              before);
}

// A text a spreadsheet would take for a formula is kept as given, exported behind a single
// quote, and the export read back gives the text again. A quote before a formula in the
// office's own file is read as a spreadsheet reads it: the mark of a text.
TEST_F(Import, AFormulaInATextIsKeptAndExportedSoNoSpreadsheetRunsIt) {
    // The pairs show a quote being taken off on the way in and put back on the way out. '=1+1 is
    // stored as =1+1 and exported as '=1+1; ''=1+1 loses one quote, is stored as '=1+1 and gets it
    // back. A quote before ordinary text, as in 'Ana, is part of the text and stays, and a minus
    // inside Ana-María is not at the start, so nothing is added.
    const struct {
        const char* imported;
        const char* stored;
        const char* exported;  // its cell in the export
    } cases[] = {
        {"=cmd|' /C calc'!A0", "=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+1+1", "+1+1", "'+1+1"},
        {"-1+1", "-1+1", "'-1+1"},
        {"@SUM(1+1)", "@SUM(1+1)", "'@SUM(1+1)"},
        {"'=1+1", "=1+1", "'=1+1"},
        {"''=1+1", "'=1+1", "''=1+1"},
        {"O'Neil", "O'Neil", "O'Neil"},
        {"'Ana", "'Ana", "'Ana"},
        {"Ana-María", "Ana-María", "Ana-María"},
    };
    // All the names travel in one file as employees F00, F01 and so on. Each gets its own document
    // number, 71000200 upward, because a second active employee with the same document would be
    // refused and take the whole file with it.
    std::string file = "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        file += "F0" + std::to_string(i) + ";" + cases[i].imported + ";Ruiz;7100020" +
                std::to_string(i) + ";01;01;2026-03-01\n";
    Outcome r = import("EMP", file);
    ASSERT_EQ(r.status, 0) << r.out;
    Outcome e = nomina("export EMP --db " + db_ + " 2>/dev/null");
    ASSERT_EQ(e.status, 0) << e.out;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].imported);
        const std::string code = "F0" + std::to_string(i);
        EXPECT_EQ(value("SELECT NOMBRE FROM EMP WHERE EMPLEADO = '" + code + "'"), cases[i].stored);
        // Starting at the line break and the code and ending at ;Ruiz; makes the search cover the
        // entire cell. A missing or doubled quote would break the match, which a search for the
        // name alone could miss.
        EXPECT_NE(e.out.find("\n" + code + ";" + cases[i].exported + ";Ruiz;"), std::string::npos)
            << e.out.substr(0, 400);
    }
    // The export goes back in as it came out: nothing changes.
    Outcome again = nomina("import EMP " + write("again.csv", e.out) + " --db " + db_);
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_NE(again.out.find("cambiadas: 0"), std::string::npos) << again.out;
    // Reading the values once more shows that quotes neither pile up nor wear away over a round
    // trip. The counts alone compare the file with the table and do not say what the table holds.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(value("SELECT NOMBRE FROM EMP WHERE EMPLEADO = 'F0" + std::to_string(i) + "'"),
                  cases[i].stored);
}

// Follows one employee through a check, a first import, a repeat and a replacement. The steps
// depend on each other: the salaries need E100 in EMP, the repeat needs both files stored, and the
// replacement needs the address that the first file brought in.
TEST_F(Import, AGoodFileIsWrittenOnceAndAgainChangesNothing) {
    // Comma-separated with CRLF line ends, a quoted value holding the separator and a
    // quote, blanks after a text, the office's date form and a decimal comma in quotes.
    const std::string emp =
        "empleado,Nombre,APELLIDO,DOCTO_IDENT,TIPO_NOM,CLASE_NOM,F_INGRESO,DIRECCION,N_HRS_P\r\n"
        "E100,Luisa   ,\"Díaz, \"\"la nueva\"\"\",71000300,01,01,01/03/2026,Cra 7 # "
        "1-2,\"4,5\"\r\n";
    // The two rows are two raises of the same employee, told apart by F_AUMENTO. The later one is
    // written with a decimal comma, which needs no quotes here because this file is separated by
    // semicolons.
    const std::string hsl =
        "EMPLEADO;F_AUMENTO;SALARIO_MES;TIPO_NOM\nE100;2026-03-01;1600000;01\n"
        "E100;2026-07-01;1700001,00;01\n";
    Outcome check = import("EMP", emp, "--validar");
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("no tiene fallas; no se escribió nada (--validar)"), std::string::npos)
        << check.out;
    // The row passed every check and is still absent, which shows that --validar stops before
    // writing and not merely that it reports no faults.
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'E100'"), "0");

    // The heading mixes cases, empleado and Nombre, and still finds its columns. On the way in
    // "Luisa" loses its trailing blanks, the doubled quotes become single ones, 01/03/2026 is read
    // day first as 1 March and stored as 20260301, and "4,5" becomes 4.5.
    Outcome first = import("EMP", emp);
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("1 fila (nuevas: 1, cambiadas: 0, sin cambios: 0)"), std::string::npos)
        << first.out;
    Outcome salaries = import("HSL", hsl);
    EXPECT_EQ(salaries.status, 0) << salaries.out;
    EXPECT_NE(salaries.out.find("2 filas (nuevas: 2, cambiadas: 0, sin cambios: 0)"),
              std::string::npos)
        << salaries.out;
    // Stored as the tables' writers store: text clipped, dates yyyymmdd, no NULL; the
    // employee points at the salary in force.
    EXPECT_EQ(value("SELECT NOMBRE || '|' || APELLIDO || '|' || F_INGRESO || '|' || N_HRS_P || "
                    "'|' || DIRECCION || '|' || F_ULT_SALAR FROM EMP WHERE EMPLEADO = 'E100'"),
              "Luisa|Díaz, \"la nueva\"|20260301|4.5|Cra 7 # 1-2|20260701");
    // The file gives the month's salary and the table keeps that of one pay period. Payroll type
    // 01 pays by fortnight, so 1,700,001 is stored as 850,000.5; the odd amount would show a half
    // lost to rounding. The join goes through CNSHSL, so it also proves that the employee points
    // at the July row and not the March one.
    EXPECT_EQ(value("SELECT H.SALARIO FROM EMP E JOIN HSL H ON H.CNSHSL = E.CNSHSL "
                    "WHERE E.EMPLEADO = 'E100'"),
              "850000.5");
    // CIUDAD, VAR_TRA_01 and E_MAIL are not in the file, so they show what a new row gets in the
    // columns left out: something other than NULL. A count of 0 could also mean that there is no
    // such row, but the queries above have already read it.
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO = 'E100' AND (NOMBRE IS NULL OR "
                    "CIUDAD IS NULL OR VAR_TRA_01 IS NULL OR E_MAIL IS NULL)"),
              "0");

    // The repeat uses the very same texts, with their blanks, decimal commas and day-first dates.
    // They count as unchanged only if the import compares values after converting them; comparing
    // the raw cells with the table would report changes and ask for --reemplazar.
    const std::string written = everything();
    Outcome again = import("EMP", emp);
    EXPECT_NE(again.out.find("(nuevas: 0, cambiadas: 0, sin cambios: 1)"), std::string::npos)
        << again.out;
    again = import("HSL", hsl);
    EXPECT_NE(again.out.find("(nuevas: 0, cambiadas: 0, sin cambios: 2)"), std::string::npos)
        << again.out;
    EXPECT_EQ(everything(), written);

    // A changed value rewrites its row only, with --reemplazar; the columns the file
    // leaves out are kept.
    Outcome change = import("EMP",
                            "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO\n"
                            "E100;Luisa María;Díaz, \"la nueva\";71000300;01;01;2026-03-01\n"
                            "E001;Ana;Gómez;1010000001;01;01;2022-02-01\n",
                            "--reemplazar");
    // E100 gets a new first name and counts as changed. E001 is given exactly as the demo has her,
    // so she counts as unchanged even though --reemplazar was given for the whole file.
    EXPECT_NE(change.out.find("(nuevas: 0, cambiadas: 1, sin cambios: 1)"), std::string::npos)
        << change.out;
    EXPECT_EQ(value("SELECT NOMBRE || '|' || APELLIDO || '|' || DIRECCION FROM EMP WHERE "
                    "EMPLEADO = 'E100'"),
              "Luisa María|Díaz, \"la nueva\"|Cra 7 # 1-2");
}

TEST_F(Import, TheDemoExportInANewDatabasePaysTheSamePayroll) {
    // A second demo database emptied of every table the files write, then filled from the
    // first one's export, in the documented order.
    const std::string other = dir_.file("nueva.db");
    ASSERT_EQ(nomina("demo --db " + other).status, 0);
    // The vacations stay: those of earlier years fall in the calendar's closed periods,
    // which an import never writes into.
    for (const char* t : {"MSP", "INE", "APE", "NVN", "ESE", "HSL", "EMP"}) {
        // The list runs against the order of kTypes, so rows that name an employee go before the
        // employee. The statement is wrapped in escaped double quotes because it contains blanks
        // and has to reach the command as one argument.
        Outcome d = nomina(std::string("sql --write --db ") + other + " \"DELETE FROM " + t + "\"");
        ASSERT_EQ(d.status, 0) << d.out;
    }
    // Each type is exported from the first database and imported into the second before the next
    // one starts, so EMP is in place when HSL and ESE look up their employees. No --reemplazar is
    // given: a row that is already there has to match the file, or the import fails.
    for (const char* t : kTypes) {
        SCOPED_TRACE(t);
        const std::string file = dir_.file(std::string(t) + "-demo.csv");
        ASSERT_EQ(nomina(std::string("export ") + t + " " + file + " --db " + db_).status, 0);
        Outcome i = nomina(std::string("import ") + t + " " + file + " --db " + other);
        ASSERT_EQ(i.status, 0) << i.out;
    }
    EXPECT_EQ(everything(other), everything());
    // Both fortnights of December are paid in order and in both databases, so whatever the first
    // run leaves behind for the second is the same on each side.
    for (const char* period : {"1", "2"}) {
        const std::string args =
            std::string(" --ano 2026 --mes 12 --periodo ") + period + " --json 2>/dev/null";
        Outcome a = nomina("payroll --db " + db_ + args);
        Outcome b = nomina("payroll --db " + other + args);
        ASSERT_EQ(a.status, 0) << a.out;
        // Two outputs that were both empty would also be equal. Finding a net pay in the first one
        // makes the comparison below a comparison of real payrolls.
        EXPECT_NE(a.out.find("\"neto\""), std::string::npos) << a.out;
        EXPECT_EQ(b.out, a.out);
    }
}

TEST_F(Import, WhatIsThereIsProtectedAndEachRefusalNamesItsLine) {
    // Shared so that a case shows only its row. In 01;01;2026;12;3 the first two values are the
    // payroll, followed by the year, the month and the period: a third fortnight of December,
    // which the payroll calendar does not have.
    const std::string nvn_head =
        "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;F_NOVEDAD;NUMERO;HORAS\n";
    // APORTE goes in thousandths: 5.22 is 0.522 % of class I. Writing 0.522 falls under the lowest
    // rate, 3.48, and 90 lies above the highest, 87, so both are refused. The activity is made of
    // CLASE_RIESGO, CODIGOCIIU and CODIGOADIC, 1 + 4 + 2 = 7 digits, and goes in complete or not
    // at all.
    const std::string ctr_head =
        "CODIGO_CT;DESCRIPCION;APORTE;CLASE_RIESGO;CODIGOCIIU;CODIGOADIC\n";
    struct Case {
        const char* name;
        // Either the code or the Spanish name, as in CTR and clases-riesgo, VAC and vacaciones.
        // Mixing them here runs the same rules through both ways of naming a type.
        const char* type;
        // Some refusals rest on a date the row does not give. The absence has 14 hours at 7 a day,
        // so two days: 30 November and 1 December, the first of them in a closed fortnight. A
        // vacation's F_REG_R is the day of return, so one going back on 2026-12-01 ends on
        // 2026-11-30.
        std::string text;
        // Given to the case of the rate written as a percentage, which rewrites the existing class
        // 1. With --reemplazar the existing row is no obstacle, so the rate has to be what stops
        // it.
        std::string extra;
        std::string fault;  // printed whole
    } cases[] = {
        {"a row that is there changed without --reemplazar", "EMP",
         "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO\n"
         "E001;Ana;Gómez;1010000001;01;01;2022-02-01\nE003;Carolina;Pérez;1010000003;01;01;2019-03-"
         "15\n",
         "",
         "línea 3: la fila EMPLEADO=E003 ya existe y el archivo la cambia (NOMBRE): no se "
         "cambia sin --reemplazar"},
        {"a second active employee with one identity document", "EMP",
         "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO\n"
         "E200;Ana;Gómez;1010000001;01;01;2026-12-01\n",
         "",
         "línea 2, campo DOCTO_IDENT: el documento 1010000001 ya es del empleado activo E001 "
         "(ingreso 2022-02-01): una persona no tiene dos contratos a la vez; un reingreso va "
         "después de la fecha de retiro"},
        {"a rehire before the retirement", "EMP",
         "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO\n"
         "E300;Hugo;Mejía;1010000008;01;01;2026-12-01\n",
         "",
         "línea 2, campo DOCTO_IDENT: el documento 1010000008 ya es del empleado activo E008 "
         "(ingreso 2021-03-23): una persona no tiene dos contratos a la vez; un reingreso va "
         "después de la fecha de retiro"},
        {"a novelty of a closed period", "NVN",
         nvn_head + "01;01;2026;11;2;E001;0030;2026-11-20;1;2\n", "",
         "línea 2: el periodo 2026-11-2 de la nómina 01/01 está cerrado: un periodo cerrado "
         "no recibe cambios"},
        {"a novelty of a third fortnight", "NVN",
         nvn_head + "01;01;2026;12;3;E001;0030;2026-12-20;1;2\n", "",
         "línea 2: el periodo 2026-12-3 de la nómina 01/01 no existe en el calendario de "
         "nómina (CPR)"},
        {"a novelty of month 13", "NVN", nvn_head + "01;01;2026;13;1;E001;0030;2026-12-20;1;2\n",
         "", "línea 2, campo MES: el mes '13' no existe (1 a 12)"},
        {"a novelty dated outside its period", "NVN",
         nvn_head + "01;01;2026;12;1;E001;0030;2026-12-20;1;2\n", "",
         "línea 2, campo F_NOVEDAD: 2026-12-20 está fuera del periodo 2026-12-1 de la nómina "
         "01/01 (2026-12-01 a 2026-12-15)"},
        {"an absence in a closed period", "APE",
         "N_AUSENCIA;EMPLEADO;AUSENCIA;F_INI;HORAS;HRS_DIA\nAUS-9;E001;LN;2026-11-30;14;7\n", "",
         "línea 2, campo F_INI: la ausencia del 2026-11-30 al 2026-12-01 cae en el periodo "
         "cerrado 2026-11-2 de la nómina 01/01: un periodo cerrado no recibe cambios; reábralo "
         "(nomina close-payroll --reabrir), registre la ausencia y liquídelo de nuevo (nomina "
         "payroll)"},
        {"an incapacity in a closed period", "INE",
         "EMPLEADO;N_INCAPC;F_INI;F_FIN;INCAPC\nE001;INC-9;2026-11-27;2026-12-02;EG\n", "",
         "línea 2, campo F_INI: la incapacidad del 2026-11-27 al 2026-12-02 cae en el periodo "
         "cerrado 2026-11-2 de la nómina 01/01: un periodo cerrado no recibe cambios; reábralo "
         "(nomina close-payroll --reabrir), registre la incapacidad y liquídelo de nuevo "
         "(nomina payroll)"},
        {"an incapacity that ends before it begins", "INE",
         "EMPLEADO;N_INCAPC;F_INI;F_FIN;INCAPC\nE001;INC-9;2026-12-10;2026-12-02;EG\n", "",
         "línea 2, campo F_FIN: 2026-12-02 es anterior al primer día 2026-12-10"},
        {"a vacation paid in a closed period", "VAC",
         "EMPLEADO;ANO;CNS;F_SAL_R;F_REG_R;ANOP;MESP;PRDP\n"
         "E001;2026;5;2026-12-14;2026-12-21;2026;11;1\n",
         "",
         "línea 2: el periodo 2026-11-1 de la nómina 01/01 está cerrado: un periodo cerrado no "
         "recibe cambios"},
        {"a vacation taken in a closed period", "vacaciones",
         "EMPLEADO;ANO;CNS;F_SAL_R;F_REG_R\nE001;2026;5;2026-11-23;2026-12-01\n", "",
         "línea 2, campo F_SAL_R: la vacación del 2026-11-23 al 2026-11-30 cae en el periodo "
         "cerrado 2026-11-2 de la nómina 01/01: un periodo cerrado no recibe cambios; reábralo "
         "(nomina close-payroll --reabrir), registre la vacación y liquídelo de nuevo (nomina "
         "payroll)"},
        {"a salary history of the period's amount, as the files once were", "salarios",
         "EMPLEADO;F_AUMENTO;SALARIO;TIPO_NOM\nE001;2027-01-01;950000;01\n", "",
         "línea 1, campo SALARIO: la columna SALARIO llevaba el valor del periodo de nómina y "
         "ya no se lee: el archivo trae SALARIO_MES, el valor del mes (como el salario "
         "reportado de ESE); cambie el encabezado y escriba en ella el valor mensual"},
        {"a risk class given an activity without --reemplazar", "clases-riesgo",
         ctr_head + "1;Riesgo clase I;5.22;1;8211;01\n", "",
         "línea 2: la fila CODIGO_CT=1 ya existe y el archivo la cambia (CODIGOCIIU): no se "
         "cambia sin --reemplazar"},
        {"a risk rate written as a percentage", "CTR", ctr_head + "1;Riesgo clase I;0.522;1;;\n",
         "--reemplazar",
         "línea 2, campo APORTE: la tarifa 0.522 no es de una clase de riesgo: va en milésimas, "
         "de 3.48 (0,348 % de la clase I) a 87 (8,7 % de la clase V)"},
        {"a rate above the highest of class V", "CTR", ctr_head + "8;Alto riesgo;90;5;;\n", "",
         "línea 2, campo APORTE: la tarifa 90 no es de una clase de riesgo: va en milésimas, de "
         "3.48 (0,348 % de la clase I) a 87 (8,7 % de la clase V)"},
        {"a class outside the five", "CTR", ctr_head + "6;Riesgo clase VI;69.6;6;;\n", "",
         "línea 2, campo CLASE_RIESGO: la clase de riesgo '6' no existe (1 a 5)"},
        {"an activity code that is not the CIIU's four digits", "CTR",
         ctr_head + "7;Oficina;5.22;1;82A1;01\n", "",
         "línea 2, campo CODIGOCIIU: '82A1' no es un código CIIU: son 4 dígitos"},
        {"additional digits that are not two", "CTR", ctr_head + "7;Oficina;5.22;1;8211;1\n", "",
         "línea 2, campo CODIGOADIC: '1' no son los dígitos adicionales de la actividad: son 2"},
        {"an activity without its class and additional digits", "CTR",
         ctr_head + "7;Oficina;5.22;;8211;\n", "",
         "línea 2: la actividad económica va completa: CLASE_RIESGO, CODIGOCIIU y CODIGOADIC "
         "(7 dígitos en la planilla), o ninguno de ellos"},
        {"a savings account of a class there is not", "ahorros",
         "EMPLEADO;N_AHORRO;CPTO;CLASE_AHE;ACUMULADO\nE001;AV-E001-01;0522;XX;0\n", "",
         "línea 2, campo CLASE_AHE: 'XX' no existe en CHE (CLASE_AHE): los valores son AV Ahorro "
         "voluntario, FV Fondo de vacaciones convencional"},
        {"a savings account of an employee there is not", "AHE",
         "EMPLEADO;N_AHORRO;CPTO;CLASE_AHE\nE999;AV-E999-01;0522;AV\n", "",
         "línea 2, campo EMPLEADO: 'E999' no existe en EMP (EMPLEADO)"},
        {"an agreement's structure in a dimension there is not", "estructura-convenios",
         "CONVENIO;CODIGO;INDICE;DATOINDICE\nCONV01;02;Seccion;VENTAS\n", "",
         "línea 2, campo INDICE: 'Seccion' no existe en DTR (INDICE): los valores son Area Áreas, "
         "Ccosto Centros de costo, Division Sucursales"},
        {"an agreement contract of an employee there is not", "EMPV",
         "EMPLEADO;CONVENIO;TIPO_NOM;CLASE_NOM\nE999;CONV01;01;01\n", "",
         "línea 2, campo EMPLEADO: 'E999' no existe en EMP (EMPLEADO)"},
        {"a savings class given back by a concept there is not", "clases-ahorro",
         "CLASE_AHE;DESCRIPCION;CPTO_DEV;CONCEPTO\nFX;Fondo;9999;1330\n", "",
         "línea 2, campo CPTO_DEV: '9999' no existe en CPT (CONCEPTO)"},
        {"a novelty's letter of a code the self-assessment does not have", "letras-novedades",
         "SERVICIO;COD_NOVEDAD;EMP_SS;LETRA\nSA;XYZ;EPS005;X\n", "",
         "línea 2, campo COD_NOVEDAD: 'XYZ' no existe en SNV (COD_NOVEDAD): los valores son 17 "
         "Pagos no salariales, ARP Enfermedad riesgos, AVP Aporte voluntario, IGE Incapacidad "
         "general, ING Ingreso, IRP Incapacidad riesgos, LMA Licencia de maternidad, RET Retiro, "
         "SLN Licencia no remunerada, TDA Traslado de otra entidad, VAC Vacaciones, VCT Cambio "
         "centro de trabajo, VSP Variación permanente, VST Variación transitoria"},
        {"a novelty's letter of an administrator there is not", "LNV",
         "SERVICIO;COD_NOVEDAD;EMP_SS;LETRA\nSA;ING;NOEXIS;I\n", "",
         "línea 2, campo EMP_SS: 'NOEXIS' no existe en ESS (EMP_SS)"},
        {"a novelty's letter of a service there is not", "LNV",
         "SERVICIO;COD_NOVEDAD;EMP_SS;LETRA\nZZ;ING;EPS005;I\n", "",
         "línea 2, campo SERVICIO: 'ZZ' no existe en SER (SERVICIO): los valores son PE Pensión, "
         "RP Riesgos profesionales, SA Salud"},
        {"a changed letter without --reemplazar", "LNV",
         "SERVICIO;COD_NOVEDAD;EMP_SS;LETRA\nSA;ING;EPS005;X\n", "",
         "línea 2: la fila SERVICIO=SA, COD_NOVEDAD=ING, EMP_SS=EPS005 ya existe y el archivo la "
         "cambia (LETRA): no se cambia sin --reemplazar"},
    };
    const std::string before = everything();
    // CTR and LNV are not in kTypes, so everything() does not see them. Cases here try to change
    // both tables, and each needs its own copy from before.
    const std::string classes_before = nomina("export CTR --db " + db_).out;
    const std::string letters_before = nomina("export LNV --db " + db_).out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is added to the case's own options, so the refusals hold in the same words for
        // a check and for a real import, with or without --reemplazar.
        for (const char* check : {"", "--validar"}) {
            Outcome r = import(c.type, c.text, c.extra + " " + check);
            EXPECT_EQ(r.status, 1) << r.out;
            EXPECT_NE(r.out.find(".csv: " + c.fault + "\n"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("no se escribió nada"), std::string::npos) << r.out;
        }
    }
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(nomina("export CTR --db " + db_).out, classes_before);
    EXPECT_EQ(nomina("export LNV --db " + db_).out, letters_before);
    EXPECT_NE(letters_before.find("\nSA;ING;EPS005;I\n"), std::string::npos) << letters_before;
}

TEST_F(Import, AReplacedIdentityIsTracedARehireGoesInAndTheMonthsSalaryIsHalvedPerFortnight) {
    // Ana Gómez has closed fortnights: her new name goes in only with --reemplazar, traced.
    const std::string head = "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO\n";
    Outcome r = import("empleados", head + "E001;Ana María;Gómez;1010000001;01;01;2022-02-01\n",
                       "--reemplazar");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("(nuevas: 0, cambiadas: 1, sin cambios: 0)"), std::string::npos) << r.out;
    // The entry must name the employee, the column and both values, since the old name is no
    // longer in the table once the import has replaced it. The trace is the file that nomina()
    // passes to each command of this test.
    EXPECT_NE(testkit::read_file(dir_.file("trace.txt"))
                  .find("Importación EMP: empleado E001 con periodos liquidados, NOMBRE cambia "
                        "de 'Ana' a 'Ana María' (--reemplazar)"),
              std::string::npos);
    // Hugo Mejía, retired on 11 December 2026, comes back on the 14th under a new code.
    r = import("EMP",
               "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO\n"
               "E300;Hugo;Mejía;1010000008;01;01;2026-12-14\n");
    // The same person, document and code with an entry date of 2026-12-01 are refused in the test
    // above, because that falls before the retirement. This row also has to go in before the
    // salary below, which would otherwise name an employee that EMP does not have.
    EXPECT_EQ(r.status, 0) << r.out;
    // A month's salary of 3,000,000 is 1,500,000 a fortnight, and exported as the month's.
    r = import("HSL", "EMPLEADO;F_AUMENTO;SALARIO_MES;TIPO_NOM\nE300;2026-12-14;3000000;01\n");
    EXPECT_EQ(r.status, 0) << r.out;
    // The .0 is how a floating-point amount comes back as text, so the expected value has to carry
    // it. The export below doubles the amount again and writes it without decimals, 3000000, ready
    // to be imported once more.
    EXPECT_EQ(value("SELECT SALARIO FROM HSL WHERE EMPLEADO = 'E300'"), "1500000.0");
    Outcome e = nomina("export HSL --db " + db_ + " 2>/dev/null");
    EXPECT_NE(e.out.find("\nE300;2026-12-14;3000000;"), std::string::npos) << e.out;
}

// A file of `n` new employees whose codes start with `prefix`.
std::string employees(const std::string& prefix, int n) {
    // Counting from 10001 keeps the codes at one width: prefix A with n = 3000 gives A10001 to
    // A13000. The code is also the document number, so two files with different prefixes share
    // neither a key nor a document, and neither can be refused because of the other's rows.
    std::string text = "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO\n";
    for (int i = 1; i <= n; ++i) {
        text += prefix + std::to_string(10000 + i) + ";Nombre;Apellido;" + prefix +
                std::to_string(10000 + i) + ";01;01;2026-03-01\n";
    }
    return text;
}

// Two imports of different files at once: each is written whole or refused whole.
void two_at_once(const std::string& nomina_prefix, const std::string& db, const std::string& file_a,
                 const std::string& file_b, const std::string& conninfo) {
    // Each thread writes only its own result, and the results are read after both joins, so they
    // need no lock. Both commands get the same database, and the operating system decides which
    // import gets there first.
    Outcome a, b;
    std::thread ta(
        [&] { a = testkit::run_command(nomina_prefix + " import EMP " + file_a + " --db " + db); });
    std::thread tb(
        [&] { b = testkit::run_command(nomina_prefix + " import EMP " + file_b + " --db " + db); });
    ta.join();
    tb.join();
    rt::Connection c;
    // db is the database as written on the command line and conninfo the same one as the driver
    // takes it; on a server the first is quoted for the shell. A failure here only leaves this
    // helper, so the calling test still runs its remaining lines.
    ASSERT_TRUE(c.open(conninfo)) << rt::driver_message();
    for (const auto& [r, prefix] : {std::pair{&a, "A"}, std::pair{&b, "B"}}) {
        // Both succeeding is fine, whether one waited for the other or they never overlapped.
        // Status 4 is the refusal because another import is at work; any other status means that
        // the two got in each other's way.
        EXPECT_TRUE(r->status == 0 || r->status == 4) << r->out;
        const std::string count = testkit::query_value(
            std::string("SELECT COUNT(*) FROM EMP WHERE EMPLEADO LIKE '") + prefix + "%'", c);
        // The 3000 is the number of rows that the callers ask of employees(), so the two change
        // together. Any figure between 0 and 3000 would be a half-written file. The prefix has to
        // be one that no employee already in the database starts with, or the count would include
        // them.
        EXPECT_EQ(count, r->status == 0 ? "3000" : "0") << r->out;
        if (r->status == 4) {
            EXPECT_NE(r->out.find("otra importación"), std::string::npos) << r->out;
        }
    }
}

TEST_F(Import, TwoImportsAtOnceGoOneAfterTheOtherOrOneIsRefused) {
    const std::string a = write("a.csv", employees("A", 3000));
    const std::string b = write("b.csv", employees("B", 3000));
    two_at_once(std::string(NOMINA_BIN) + " --trace " + dir_.file("t.txt"), db_, a, b, db_);
}

TEST_F(Import, TwoImportsAtOnceOnTheServerGoOneAfterTheOtherOrOneIsRefused) {
    // Checked before anything is created, so a machine without a server skips the test and has
    // nothing to clean up.
    if (testkit::server_database().empty()) GTEST_SKIP() << "NOMINA_TEST_PG names no server";
    std::string schema;
    // The call returns the connection text and fills schema with the name that drop_test_database
    // needs at the end, so the variable has to live through the whole test.
    const std::string conninfo = testkit::open_test_database("", schema);
    ASSERT_FALSE(conninfo.empty()) << rt::driver_message();
    // The test's own connection is closed while the commands work on the server from their own
    // processes. It is opened again at the end to drop what was created.
    rt::process_connection().close();
    // The connection text passes through a shell, so the commands get it as a single quoted word.
    // two_at_once also needs the unquoted text for its own connection, which is why both are
    // handed over.
    const std::string db = testkit::shell_word(conninfo);
    const std::string prefix = std::string(NOMINA_BIN) + " --trace " + dir_.file("t.txt");
    Outcome demo = testkit::run_command(prefix + " demo --db " + db);
    // An EXPECT with the if below, and not an ASSERT: a fatal failure would return at once and
    // leave the test's schema behind on the server.
    EXPECT_EQ(demo.status, 0) << demo.out;
    if (demo.status == 0) {
        two_at_once(prefix, db, write("a.csv", employees("A", 3000)),
                    write("b.csv", employees("B", 3000)), conninfo);
    }
    if (rt::process_connection().open(conninfo)) testkit::drop_test_database(schema);
}

}  // namespace
