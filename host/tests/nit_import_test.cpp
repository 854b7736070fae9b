// A NIT brought in by any import is checked by the tax authority's weights: a wrong check
// digit refuses the file, and its line names the digit due.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/tests/nomina_command.h"
#include "testkit/testkit.h"

namespace {

TEST(NitImport, EveryImportOfANitChecksItsDigit) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"init"}, dir.file("t.txt")));
    auto run = [&](const std::string& args) {
        return nomina("--trace " + dir.file("t.txt") + " --db " + db + " " + args + " 2>&1");
    };
    struct Case {
        const char* type;
        const char* header;
        const char* row;    // 900000001's digit is 2: the row gives 3
        const char* fault;  // the line's fault, its field first
        const char* good;   // the same row with the right digit, taken
    } cases[] = {
        {"terceros", "IDTERCERO;NIT;DV;RAZON_SOCIAL", "SIND;900000001;3;Sindicato",
         "campo DV: el dígito de verificación del NIT 900000001 es 2, no 3",
         "SIND;900000001;2;Sindicato"},
        {"entidades", "EMP_SS;DESCRIPCION;IDEN_ADM;DV", "EPSX;EPS propia;900000001;3",
         "campo DV: el dígito de verificación del NIT 900000001 es 2, no 3",
         "EPSX;EPS propia;900000001;2"},
        {"cajas", "CDG_CCF;DSC_CCF;NIT;DV", "CCFX;Caja propia;900000001;3",
         "campo DV: el dígito de verificación del NIT 900000001 es 2, no 3",
         "CCFX;Caja propia;900000001;2"},
        {"sucursales", "SUCURSAL;NIT;DV;NOMBRE_SUC", "NORTE;900000001;3;Sucursal norte",
         "campo DV: el dígito de verificación del NIT 900000001 es 2, no 3",
         "NORTE;900000001;2;Sucursal norte"},
        // A payroll class carries its digit after a dash, or none.
        {"clases-nomina", "TIPO_NOM;CLASE_NOM;DESCRIPCION;NIT", "01;09;Planta;900000001-3",
         "campo NIT: el dígito de verificación del NIT 900000001 es 2, no 3",
         "01;09;Planta;900000001-2"},
        {"clases-nomina", "TIPO_NOM;CLASE_NOM;DESCRIPCION;NIT", "01;08;Planta;900.000.001",
         "campo NIT: '900.000.001' no es un NIT", "01;08;Planta;900000001"},
        {"terceros", "IDTERCERO;NIT;DV;RAZON_SOCIAL", "FONDO;9000A0001;;Fondo",
         "campo NIT: '9000A0001' no es un NIT", "FONDO;900000001;;Fondo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.row);
        const std::string file = dir.file(std::string(c.type) + ".csv");
        std::ofstream(file) << c.header << "\n" << c.row << "\n";
        testkit::CommandResult r = run(std::string("import ") + c.type + " " + file);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(std::string("línea 2, ") + c.fault), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("no se escribió nada"), std::string::npos) << r.out;
        std::ofstream(file) << c.header << "\n" << c.good << "\n";
        r = run(std::string("import ") + c.type + " " + file + " --reemplazar");
        EXPECT_EQ(r.status, 0) << r.out;
    }
}

}  // namespace
