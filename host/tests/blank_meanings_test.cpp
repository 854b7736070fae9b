// The blanks an office may leave in its files, on SQLite and on a server: every column the
// layouts' field rules give a stored meaning ("En blanco: F_INGRESO") is written as that
// value at import. A small restaurant's files leave each such column blank; the same files
// with the documented value written out go in over them changing no row, and its month
// (payroll, self-assessment, PILA file, books, electronic documents) pays, declares and posts
// each employee as the same employee written in full. A blank that cannot be given its meaning is
// refused with its line and field.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/tests/office_company.h"
#include "integrated/flatfile/review.h"
#include "runtime/text.h"
#include "setup/import/fields.h"
#include "setup/import/import.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

// A file of the company: its columns and rows, each stored-meaning column of its layout left
// out (the generator adds them).
struct File {
    const char* type;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// The restaurant: one branch, a waiter on the minimum wage hired in 2024 and a manager of
// integral salary (REL_LABORAL INT alone), their affiliations and a loan; the waiter's
// overtime of the second fortnight.
const std::vector<File>& company() {
    static const std::vector<File> files = {
        {"SUC",
         {"SUCURSAL", "NIT", "NOMBRE_SUC", "CIUDAD"},
         {{"PRINCIPAL", "901234567", "Restaurante La Loma S.A.S.", "05001"}}},
        {"EMP",
         {"EMPLEADO", "NOMBRE", "APELLIDO", "DOCTO_IDENT", "TIPO_NOM", "CLASE_NOM", "F_INGRESO",
          "REL_LABORAL", "CIUDAD", "CDG_CCF"},
         {{"R01", "Luis", "Mesa", "71000001", "01", "01", "2024-03-01", "", "05001", "CF24"},
          {"R02", "Sara", "Uribe", "43000002", "01", "01", "2023-06-01", "INT", "05001", "CF24"}}},
        {"HSL",
         {"EMPLEADO", "F_AUMENTO", "SALARIO_MES", "TIPO_NOM"},
         {{"R01", "2024-03-01", "1900000", "01"}, {"R02", "2023-06-01", "26000000", "01"}}},
        {"ESE",
         {"EMPLEADO", "EMP_SS", "SERVICIO", "SAL_FIJO", "CODIGO_CT"},
         {{"R01", "EPS037", "SA", "1", ""},
          {"R01", "230301", "PE", "1", ""},
          {"R01", "14-28", "RP", "1", "1"},
          {"R02", "EPS037", "SA", "1", ""},
          {"R02", "230301", "PE", "1", ""},
          {"R02", "14-28", "RP", "1", "1"}}},
        {"MSP",
         {"N_PRESTAMO", "EMPLEADO", "CLASE_PRE", "F_PRESTAMO", "F_INICIO", "VALOR", "CUOTA",
          "PLAZO", "ESTADO", "ACUM_PAG"},
         {{"P-R01", "R01", "LI", "2026-12-10", "2027-01-01", "600000", "50000", "12", "1",
           "100000"}}},
        {"NVN",
         {"TIPO_NOM", "CLASE_NOM", "ANO", "MES", "PERIODO", "EMPLEADO", "CONCEPTO", "CANTIDAD",
          "HORAS", "F_NOVEDAD", "NUMERO"},
         {{"01", "01", "2027", "1", "2", "R01", "0030", "4", "4", "2027-01-20", "1"}}},
        // The health administrator of the list its people are affiliated to, brought with the
        // office's own words, and an administrator of the office's own.
        {"ESS",
         {"EMP_SS", "DESCRIPCION", "NOMBRE", "IDEN_ADM", "DV", "CODIGO", "SAL_MINIMO",
          "REDONDEO_IBC", "REDONDEO_APT", "REDONDEO_FND"},
         {{"EPS037", "Nueva EPS", "NUEVA EMPRESA PROMOTORA DE SALUD S.A.", "900156264", "2",
           "EPS037", "1", "E", "E", "E"},
          {"OWN001", "Fondo propio", "FONDO PROPIO S.A.S.", "900123456", "8", "OWN001", "1", "E",
           "E", "E"}}},
    };
    return files;
}

// What the documentation says a computed blank is, written out for each row of its file.
const std::map<std::string, std::vector<std::string>>& computed_values() {
    static const std::map<std::string, std::vector<std::string>> values = {
        {"ESS.FMT_ARCH", {"PLBASE", ""}},
        {"SUC.DV", {"7"}},
        {"SUC.DPTO", {"05"}},
        {"SUC.ARP", {"14-28"}},
        {"EMP.CIUDAD_TRABAJA", {"05001", "05001"}},
        {"EMP.TP_CONTR", {"TI", "TI"}},
        {"HSL.TPSALARIO", {"", "I"}},
        {"ESE.DOCTO_IDENT",
         {"71000001", "71000001", "71000001", "43000002", "43000002", "43000002"}},
        {"ESE.SUCURSAL",
         {"PRINCIPAL", "PRINCIPAL", "PRINCIPAL", "PRINCIPAL", "PRINCIPAL", "PRINCIPAL"}},
        {"ESE.SAL_REP", {"1900000", "1900000", "1900000", "26000000", "26000000", "26000000"}},
        {"ESE.SAL_INT", {"", "", "", "S", "S", "S"}},
    };
    return values;
}

// The columns of a layout whose blank the import stores as a value.
std::vector<std::string> stored_columns(const char* type) {
    std::vector<std::string> out;
    const import::Layout* l = import::layout(type);
    if (!l) return out;
    for (const std::string& column : import::columns(*l)) {
        const import::FieldRule* rule = import::field_rule(*l, column);
        if (rule && rule->stored.any()) out.push_back(column);
    }
    return out;
}

// A file's text with each stored-meaning column blank or, `written`, holding the value its
// rule documents; `code` renames the employees (and their documents and loans) of the rows
// of employees, for a twin company in the same database.
std::string file_text(const File& f, bool written, const std::string& code = {}) {
    std::vector<std::string> header = f.header;
    const std::vector<std::string> stored = stored_columns(f.type);
    header.insert(header.end(), stored.begin(), stored.end());
    std::string out;
    for (std::size_t i = 0; i < header.size(); ++i) out += (i ? ";" : "") + header[i];
    out += "\n";
    const import::Layout* l = import::layout(f.type);
    for (std::size_t r = 0; r < f.rows.size(); ++r) {
        std::vector<std::string> row = f.rows[r];
        for (const std::string& column : stored) {
            std::string value;
            const import::FieldRule* rule = import::field_rule(*l, column);
            if (written && rule->stored.column) {
                for (std::size_t i = 0; i < f.header.size(); ++i)
                    if (f.header[i] == rule->stored.column) value = row[i];
            } else if (written && rule->stored.value) {
                value = rule->stored.value;
            } else if (written) {
                const auto found = computed_values().find(std::string(f.type) + "." + column);
                if (found != computed_values().end() && r < found->second.size())
                    value = found->second[r];
            }
            row.push_back(value);
        }
        if (!code.empty()) {
            for (std::size_t i = 0; i < header.size(); ++i) {
                std::string& v = row[i];
                if (header[i] == "EMPLEADO" || header[i] == "N_PRESTAMO") {
                    const std::size_t at = v.find('R');
                    if (at != std::string::npos) v.replace(at, 1, code);
                }
                if (header[i] == "DOCTO_IDENT" && !v.empty()) v = "9" + v;
            }
        }
        for (std::size_t i = 0; i < row.size(); ++i) out += (i ? ";" : "") + row[i];
        out += "\n";
    }
    return out;
}

class BlankMeanings : public OfficeCompanyTest {
  protected:
    BlankMeanings() : OfficeCompanyTest("restaurante.db") {}
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // From init to the year opened, before the company's files.
    void first_day() {
        const std::string readme = NOMINA_README;
        const std::string oficina = readme.substr(0, readme.rfind('/')) + "/docs/import/oficina/";
        for (const std::string& step :
             {std::string("init"), std::string("rights --user NOMINA --rol administrador"),
              "import clases-nomina " + oficina + "NOM.csv --reemplazar",
              "import CTR " + oficina + "CTR.csv --reemplazar",
              std::string("open-year --anio 2027 --salario-minimo 1900000 --auxilio-transporte "
                          "270000 --uvt 54000")}) {
            const Outcome r = nomina(step);
            ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
        }
    }
    // Each file of the company imported, its rows as `text` gives them.
    void import_all(const std::string& name, const std::function<std::string(const File&)>& text) {
        for (const File& f : company()) {
            const Outcome r = nomina(std::string("import ") + f.type + " " +
                                     file(name + "-" + f.type + ".csv", text(f)));
            ASSERT_EQ(r.status, 0) << f.type << "\n" << text(f) << "\n" << r.out;
        }
    }
    std::string exported(const char* type) {
        const Outcome e = nomina(std::string("export ") + type);
        EXPECT_EQ(e.status, 0) << e.out;
        return e.out;
    }
};

// Every column whose blank the field rules store as a value is in the restaurant's files,
// and each computed one has its documented value written out here: a rule added without its
// case fails.
TEST(BlankMeaningsTable, EveryStoredBlankOfTheFieldRulesHasItsCase) {
    std::set<std::string> types;
    for (const File& f : company()) types.insert(f.type);
    int stored = 0;
    for (const import::FieldRule& rule : import::field_rules()) {
        if (!rule.stored.any()) continue;
        ++stored;
        std::vector<std::string> of;
        std::string word;
        for (const char c : std::string(rule.layouts) + " ") {
            if (c != ' ') {
                word += c;
            } else if (!word.empty()) {
                of.push_back(word);
                word.clear();
            }
        }
        for (const std::string& type : of) {
            SCOPED_TRACE(type + "." + rule.field);
            EXPECT_TRUE(types.count(type)) << "ningún archivo del restaurante es de " << type;
            if (rule.stored.computed) {
                EXPECT_TRUE(computed_values().count(type + "." + rule.field))
                    << "sin el valor documentado escrito";
            }
            // The generated rows name every column the rule copies.
            if (rule.stored.column) {
                bool named = false;
                for (const File& f : company())
                    for (const std::string& c : f.header)
                        named = named || (type == f.type && c == rule.stored.column);
                EXPECT_TRUE(named) << rule.stored.column;
            }
        }
    }
    EXPECT_GT(stored, 10);
}

// The restaurant's files with every such column blank, then the same files with the
// documented values written out: the second import changes no row, and every table exports
// as it did.
TEST_P(BlankMeanings, ABlankAndItsDocumentedValueWrittenOutLoadTheSameRows) {
    first_day();
    if (HasFatalFailure()) return;
    import_all("blancos", [](const File& f) { return file_text(f, false); });
    if (HasFatalFailure()) return;
    std::map<std::string, std::string> before;
    for (const File& f : company()) before[f.type] = exported(f.type);
    for (const File& f : company()) {
        SCOPED_TRACE(f.type);
        const Outcome r =
            nomina(std::string("import ") + f.type + " " +
                   file(std::string("escritos-") + f.type + ".csv", file_text(f, true)));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("cambiadas: 0, sin cambios: " + std::to_string(f.rows.size())),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(exported(f.type), before[f.type]);
    }
    // What the office's trial found read raw, stored with its meaning.
    EXPECT_EQ(joined("SELECT EMPLEADO, F_ANTIGUEDAD, TIPO_COTIZANTE, CLASE_DOCTO, TP_CONTR FROM "
                     "EMP ORDER BY EMPLEADO",
                     "{} {} {} {} {}"),
              "R01 20240301 01 C TI|R02 20230601 01 C TI");
    EXPECT_EQ(joined("SELECT EMPLEADO, SERVICIO, DOCTO_IDENT, SUCURSAL, CAST(SAL_REP AS INTEGER), "
                     "SAL_INT FROM ESE ORDER BY EMPLEADO, SERVICIO",
                     "{} {} {} {} {} {}"),
              "R01 PE 71000001 PRINCIPAL 1900000 |R01 RP 71000001 PRINCIPAL 1900000 |"
              "R01 SA 71000001 PRINCIPAL 1900000 |R02 PE 43000002 PRINCIPAL 26000000 S|"
              "R02 RP 43000002 PRINCIPAL 26000000 S|R02 SA 43000002 PRINCIPAL 26000000 S");
    EXPECT_EQ(value("SELECT CAST(MONTO_T AS INTEGER) FROM MSP WHERE N_PRESTAMO = 'P-R01'"),
              "600000");
    EXPECT_EQ(joined("SELECT DV, DPTO, COD_PILA, NOMBRE_PILA, TIPO_NIT FROM SUC", "{}|{}|{}|{}|{}"),
              "7|05|PRINCIPAL|Restaurante La Loma S.A.S.|N");
    // The branch's risk administrator, from the risk affiliations imported after it; the
    // employees' municipality of work, their branch's.
    EXPECT_EQ(value("SELECT ARP FROM SUC"), "14-28");
    EXPECT_EQ(joined("SELECT CIUDAD_TRABAJA FROM EMP ORDER BY EMPLEADO", "{}"), "05001|05001");
    // A listed administrator keeps the format init gave it, one of the office's own has none;
    // each file named by its code.
    EXPECT_EQ(joined("SELECT EMP_SS, FMT_ARCH, NOMB_ARCH FROM ESS WHERE EMP_SS IN ('EPS037', "
                     "'OWN001') ORDER BY EMP_SS",
                     "{}:{}:{}"),
              "EPS037:PLBASE:EPS037|OWN001::OWN001");
}

// An integral salary marked on the employee after his salary history and affiliations went
// in with their marks blank: the employees' import carries it into them, and the ordinary
// employee's rows stay blank.
TEST_P(BlankMeanings, AnIntegralSalaryMarkedOnTheEmployeeLaterReachesHisRows) {
    first_day();
    if (HasFatalFailure()) return;
    File ordinary = company()[1];
    ordinary.rows[1][7] = "";
    for (const File* f :
         {&company()[0], static_cast<const File*>(&ordinary), &company()[2], &company()[3]}) {
        const Outcome r =
            nomina(std::string("import ") + f->type + " " +
                   file(std::string("antes-") + f->type + ".csv", file_text(*f, false)));
        ASSERT_EQ(r.status, 0) << f->type << "\n" << r.out;
    }
    EXPECT_EQ(joined("SELECT EMPLEADO || TPSALARIO FROM HSL ORDER BY EMPLEADO", "{}"), "R01|R02");
    const Outcome r =
        nomina("import EMP " + file("EMP.csv", file_text(company()[1], false)) + " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(joined("SELECT EMPLEADO || TPSALARIO FROM HSL ORDER BY EMPLEADO", "{}"), "R01|R02I");
    EXPECT_EQ(
        joined("SELECT EMPLEADO || SERVICIO || SAL_INT FROM ESE ORDER BY EMPLEADO, SERVICIO", "{}"),
        "R01PE|R01RP|R01SA|R02PES|R02RPS|R02SAS");
}

// The employees before their branch, the branch before its risk affiliations (the order of
// the office's folder): the branch gives the employees its municipality of work, and the
// affiliations give the branch its risk administrator, when they come in.
TEST_P(BlankMeanings, ABlankWhoseMeaningComesInALaterFileTakesItThen) {
    first_day();
    if (HasFatalFailure()) return;
    const auto import_one = [this](const File& f) {
        const Outcome r =
            nomina(std::string("import ") + f.type + " " +
                   file(std::string("luego-") + f.type + ".csv", file_text(f, false)));
        EXPECT_EQ(r.status, 0) << f.type << "\n" << r.out;
    };
    import_one(company()[1]);
    EXPECT_EQ(joined("SELECT EMPLEADO || ':' || CIUDAD_TRABAJA FROM EMP ORDER BY EMPLEADO", "{}"),
              "R01:|R02:");
    import_one(company()[0]);
    EXPECT_EQ(joined("SELECT EMPLEADO || ':' || CIUDAD_TRABAJA FROM EMP ORDER BY EMPLEADO", "{}"),
              "R01:05001|R02:05001");
    EXPECT_EQ(value("SELECT ARP FROM SUC"), "");
    import_one(company()[2]);
    import_one(company()[3]);
    EXPECT_EQ(value("SELECT ARP FROM SUC"), "14-28");
}

// A blank that cannot be given its meaning is refused with its line and field, and nothing
// of the file is written.
TEST_P(BlankMeanings, ABlankWithoutASafeMeaningIsRefusedNamingItsLineAndField) {
    first_day();
    if (HasFatalFailure()) return;
    const Outcome one = nomina("import EMP " + file("EMP.csv", file_text(company()[1], false)));
    ASSERT_EQ(one.status, 0) << one.out;
    const struct Case {
        const char* name;
        const char* type;
        std::string text;
        const char* fault;
    } cases[] = {
        {"a contract with an expiry and no type", "EMP",
         "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO;F_VCMT_CONTR;TP_CONTR\n"
         "R05;Ana;Gil;8824853;01;01;2027-01-01;;\nR06;Eva;Paz;8824854;01;01;2027-01-01;2027-06-30;"
         "\n",
         "línea 3, campo TP_CONTR: en blanco es un contrato a término indefinido y el empleado "
         "R06 tiene vencimiento (F_VCMT_CONTR 2027-06-30)"},
        // The PILA, the certificates and the contribution exoneration know the person by
        // his document: two employees without one would be one person to them.
        {"an employee without a document", "EMP",
         "EMPLEADO;NOMBRE;APELLIDO;DOCTO_IDENT;TIPO_NOM;CLASE_NOM;F_INGRESO\n"
         "R05;Ana;Gil;8824853;01;01;2027-01-01\nR06;Eva;Paz; ;01;01;2027-01-01\n",
         "línea 3, campo DOCTO_IDENT: no puede estar en blanco"},
        {"a file of employees without the document's column", "EMP",
         "EMPLEADO;NOMBRE;APELLIDO;TIPO_NOM;CLASE_NOM;F_INGRESO\nR05;Ana;Gil;01;01;2027-01-01\n",
         "línea 1, campo DOCTO_IDENT: falta la columna obligatoria"},
        {"a reported salary before the salary history", "ESE",
         "EMPLEADO;EMP_SS;SERVICIO;SUCURSAL;SAL_REP\nR01;EPS037;SA;PRINCIPAL;\n",
         "línea 2, campo SAL_REP: en blanco es el salario de la nómina y el empleado R01 no "
         "tiene historia salarial (HSL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string table = c.type;
        const std::string count = "SELECT COUNT(*) FROM " + table;
        const std::string rows = value(count);
        const Outcome r = nomina("import " + table + " " + file(table + "-falla.csv", c.text));
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.fault), std::string::npos) << r.out;
        EXPECT_EQ(value(count), rows);
    }
    // A company of two branches, neither the principal: an affiliation names its own.
    const Outcome branches =
        nomina("import SUC " + file("SUC.csv",
                                    "SUCURSAL;NIT;NOMBRE_SUC\nNORTE;901234567;Norte\n"
                                    "SUR;901234567;Sur\n"));
    ASSERT_EQ(branches.status, 0) << branches.out;
    ASSERT_EQ(nomina("import HSL " + file("HSL.csv", file_text(company()[2], false))).status, 0);
    const Outcome r = nomina("import ESE " + file("ESE.csv",
                                                  "EMPLEADO;EMP_SS;SERVICIO;SUCURSAL\n"
                                                  "R01;EPS037;SA;NORTE\n"
                                                  "R01;230301;PE;\n"));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("línea 3, campo SUCURSAL: en blanco es la sucursal principal y la "
                         "compañía tiene varias sucursales (NORTE, SUR), ninguna de código "
                         "PRINCIPAL"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM ESE"), "0");
}

// The restaurant's January from its files with every such column blank, beside a twin of each
// employee written in full: each fortnight pays the waiter fifteen days (not the days since
// 1800), the loan is in, the PILA file carries the branch's check digit, declares each
// employee at his branch on his salary (the integral one on 70 %, no variation mark on a
// fixed salary without overtime), and every line of an employee is his twin's, as are his books and
// his electronic document.
TEST_P(BlankMeanings, AMonthOfBlanksPaysAndDeclaresAsTheSameCompanyWrittenInFull) {
    first_day();
    if (HasFatalFailure()) return;
    import_all("mes", [](const File& f) {
        // The branch and the administrators serve both twins.
        if (std::string_view(f.type) == "SUC" || std::string_view(f.type) == "ESS")
            return file_text(f, false);
        const std::string blank = file_text(f, false), full = file_text(f, true, "W");
        return blank + full.substr(full.find('\n') + 1);
    });
    if (HasFatalFailure()) return;
    const std::string readme = NOMINA_README;
    const std::string oficina = readme.substr(0, readme.rfind('/')) + "/docs/import/oficina/";
    std::vector<std::string> steps = {
        "import OGR " + file("OGR.csv",
                             "OFICIO;AGRUPACION;DATO\nR01;SEGURIDAD_SOCIAL;S\n"
                             "R02;SEGURIDAD_SOCIAL;S\nW01;SEGURIDAD_SOCIAL;S\n"
                             "W02;SEGURIDAD_SOCIAL;S\n"),
        "import ESV " + oficina + "ESV.csv"};
    for (const char* p : {"1", "2"}) {
        steps.push_back(std::string("payroll --anio 2027 --mes 1 --periodo ") + p);
        steps.push_back(
            std::string("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 "
                        "--periodo ") +
            p);
    }
    steps.push_back("self-assessment --anio 2027 --mes 1");
    steps.push_back("integrated-return --anio 2027 --mes 1");
    steps.push_back("pila --anio 2027 --mes 1 --sucursal PRINCIPAL --archivo pila.txt --carpeta " +
                    testkit::shell_word(dir_.path()));
    // The month's books, and the electronic documents with what the office sets once.
    for (const char* kind : {"", " provisions", " contributions"})
        steps.push_back(std::string("post") + kind + " --anio-contable 2027 --mes-contable 01");
    const std::string pin = dir_.file("pin.txt");
    std::ofstream(pin) << "75315\n";
    ::chmod(pin.c_str(), 0600);
    for (const std::string& setting :
         {std::string("NomElec:RangoDesde --valor 1"),
          std::string("NomElec:RangoHasta --valor 100"),
          std::string("NomElec:SoftwareId --valor 56f2ae4e-9812-4fad-9255-08fcfcd5ccb0"),
          "NomElec:ArchivoPin --valor " + testkit::shell_word(pin),
          std::string("NomElec:Departamento --valor 05"),
          std::string("NomElec:Municipio --valor 05001"),
          std::string("NomElec:Direccion --valor 'Calle 10 # 43-20'")})
        steps.push_back("param " + setting);
    steps.push_back("electronic-payroll make --anio 2027 --mes 1");
    for (const std::string& step : steps) {
        const Outcome r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n" << r.out;
    }
    const auto lines = [this](const char* employee) {
        return joined(
            "SELECT PERIODO || ' ' || CONCEPTO || ' ' || CAST(ROUND(CANTIDAD * 100, 0) "
            "AS INTEGER) || ' ' || CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE "
            "EMPLEADO = '" +
                std::string(employee) + "' ORDER BY PERIODO, CONCEPTO, VALOR",
            "{}");
    };
    EXPECT_FALSE(lines("R01").empty());
    EXPECT_EQ(lines("R01"), lines("W01"));
    EXPECT_EQ(lines("R02"), lines("W02"));
    // Fifteen days of basic salary each fortnight, the minimum wage's half.
    EXPECT_EQ(joined("SELECT PERIODO || ' ' || CAST(ROUND(VALOR, 0) AS INTEGER) FROM MLQ WHERE "
                     "EMPLEADO = 'R01' AND CONCEPTO = '0001' ORDER BY PERIODO",
                     "{}"),
              "1 950000|2 950000");

    // The books of each employee: voucher, account, side, third party (his own document
    // named as such) and amount.
    const auto books = [this](const char* employee) {
        const std::string who = "'" + std::string(employee) + "'";
        return joined(
            "SELECT COMPROBANTE || ' ' || COD_CONTABLE || ' ' || TIPO || ' ' || CASE "
            "WHEN NIT = (SELECT DOCTO_IDENT FROM EMP WHERE EMPLEADO = " +
                who +
                ") THEN 'él' ELSE NIT END || ' ' || CAST(ROUND(SUM(VALOR), 0) AS "
                "INTEGER) FROM MCN WHERE EMPLEADO = " +
                who +
                " GROUP BY COMPROBANTE, COD_CONTABLE, TIPO, NIT ORDER BY COMPROBANTE, "
                "COD_CONTABLE, TIPO, NIT",
            "{}");
    };
    EXPECT_NE(books("R01").find("NOM "), std::string::npos) << books("R01");
    EXPECT_EQ(books("R01"), books("W01"));
    EXPECT_EQ(books("R02"), books("W02"));
    // Each employee's electronic document, but for what names the document and the employee
    // (its number, its CUNE, QR and security code, the time it was made, his code and document
    // number).
    const auto document = [this](const char* employee) {
        std::string xml =
            value("SELECT XML FROM NEL WHERE EMPLEADO = '" + std::string(employee) + "'");
        for (const char* attribute : {"CUNE", "Numero", "Consecutivo", "CodigoTrabajador",
                                      "NumeroDocumento", "FechaGen", "HoraGen", "SoftwareSC"}) {
            const std::string opening = std::string(" ") + attribute + "=\"";
            for (std::size_t at = xml.find(opening); at != std::string::npos;
                 at = xml.find(opening, at + 1)) {
                const std::size_t from = at + opening.size(), to = xml.find('"', from);
                if (to != std::string::npos) xml.replace(from, to - from, "");
            }
        }
        const std::size_t qr = xml.find("<CodigoQR>"), qr_end = xml.find("</CodigoQR>");
        if (qr != std::string::npos && qr_end != std::string::npos) xml.erase(qr, qr_end - qr);
        return xml;
    };
    EXPECT_NE(document("R01").find("Devengados"), std::string::npos) << document("R01");
    EXPECT_EQ(document("R01"), document("W01"));
    EXPECT_EQ(document("R02"), document("W02"));

    const TOSK4::PilaReview pila = TOSK4::review_pila_file(dir_.file("pila.txt"));
    ASSERT_TRUE(pila.opened);
    const std::vector<std::string> raw = file_lines("pila.txt");
    ASSERT_FALSE(raw.empty());
    ASSERT_GE(raw[0].size(), 226u);
    EXPECT_EQ(raw[0].substr(209, 17), "901234567       7") << "el NIT en 210 y su dígito en 226";
    std::map<std::string, std::string> detail;
    for (const TOSK4::PilaReviewLine& l : pila.lines) {
        if (l.type != "02") continue;
        const auto f = [&l](const char* field) {
            const auto it = l.fields.find(field);
            return it == l.fields.end() ? std::string() : rt::trim(it->second);
        };
        std::string document = f("NUM_DOCUMENTO");
        if (document.size() > 8 && document[0] == '9') document = document.substr(1) + " W";
        detail[document] = f("TIPO_DOC_EMPLEADO") + " " + f("TIPO_DE_COTIZANTE") +
                           " VST=" + f("VST") + " " + f("SALARIO_BASICO") + " " + f("IBC_PENSION") +
                           "/" + f("IBC_SALUD") + " " + f("SALARIO_INTEGRAL");
    }
    ASSERT_EQ(detail.size(), 4u);
    EXPECT_EQ(detail["71000001"], detail["71000001 W"]);
    EXPECT_EQ(detail["43000002"], detail["43000002 W"]);
    // A cédula of a dependent, his fixed salary declared whole with the second fortnight's
    // four hours of overtime ($ 45.238), the variation they mark.
    EXPECT_EQ(detail["71000001"], "CC 01 VST=X 001900000 001945238/001945238 ");
    // The integral salary declared on 70 %: $ 18.200.000 of $ 26.000.000.
    EXPECT_EQ(detail["43000002"], "CC 01 VST= 026000000 018200000/018200000 X");
}

INSTANTIATE_TEST_SUITE_P(Engines, BlankMeanings, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
