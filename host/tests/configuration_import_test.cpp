// The configuration an office maps itself, by import: its own concepts (one taken from a
// standard concept with its variables, groupings and posting rules), concept variables and
// groupings, incapacity and absence types, contract types, retirement reasons, garnishment
// orders and the law's dated surcharges; each file checked whole, a bad row refused with its
// line and field and nothing written.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class ConfigurationImport : public ::testing::Test {
  protected:
    void SetUp() override {
        db_ = dir_.file("nomina.db");
        // The demo company on the standard configuration, copied from one made once.
        ASSERT_TRUE(testkit::made_test_file(db_, NOMINA_BIN, {"demo"}, dir_.file("trace.txt")))
            << rt::driver_message();
    }
    Outcome import(const std::string& type, const std::string& text,
                   const std::string& extra = {}) {
        const std::string path = dir_.file(type + ".csv");
        std::ofstream(path, std::ios::binary) << text;
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " import " + type + " " + path + " --db " + db_ + " " + extra);
    }
    std::string rows(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_joined(sql, "{}", "|", c);
    }

    testkit::TempDir dir_;
    std::string db_;
};

TEST_F(ConfigurationImport, EachBadRowIsRefusedWithItsLineAndFieldAndNothingIsWritten) {
    struct Case {
        const char* type;
        const char* text;
        const char* fault;
    } cases[] = {
        {"conceptos", "CONCEPTO;DESCRIPCION;TIPO;POL_PERIOD\n0901;Bono;3;LQ003\n",
         "línea 2, campo TIPO: '3' no es un valor de TIPO: 1 devengo, 2 deducción"},
        {"conceptos", "CONCEPTO;DESCRIPCION;TIPO;POL_PERIOD\n0901;Bono;1;XX\n",
         "línea 2, campo POL_PERIOD: 'XX' no es un código de política (LQnnn)"},
        {"conceptos", "CONCEPTO;DESCRIPCION;CONCEPTO_BASE\n0901;Bono;0999\n",
         "línea 2, campo CONCEPTO_BASE: '0999' no existe en CPT (CONCEPTO)"},
        {"variables-concepto",
         "CONCEPTO;RELACION;ARGUMENTO;VARIABLE_;TP_VARIABLE;DATO\n0033;ZZ;X;SoloPag;Alfanumerica;"
         "S\n",
         "línea 2, campo RELACION: la relación 'ZZ' no existe"},
        {"variables-concepto",
         "CONCEPTO;RELACION;ARGUMENTO;VARIABLE_;TP_VARIABLE;DATO\n0033;NO;NO;Tope;Texto;5\n",
         "línea 2, campo TP_VARIABLE: 'Texto' no es un valor de TP_VARIABLE: Numerica un número, "
         "Alfanumerica un texto"},
        {"agrupaciones-conceptos", "AGRUPACION;CONCEPTO;SIGNO;PORCENT\nIBC;0050;*;100\n",
         "línea 2, campo SIGNO: '*' no es un valor de SIGNO: + suma, - resta"},
        {"agrupaciones-conceptos", "AGRUPACION;CONCEPTO;SIGNO;PORCENT\nIBC;0050;+;0\n",
         "línea 2, campo PORCENT: '0' no es una parte del concepto"},
        {"tipos-incapacidad", "INCAPC;DESCRIPCION;PORCENT;CONCEPTO\nEX;Otra;150;0035\n",
         "línea 2, campo PORCENT: '150' no es la parte del salario que se paga"},
        {"tipos-incapacidad", "INCAPC;DESCRIPCION;PORCENT;CONCEPTO;DIAS_EMP\nEX;Otra;100;0035;2\n",
         "línea 2, campo CONCEPTO_EMP: los 2 días del empleador necesitan el concepto"},
        {"tipos-incapacidad", "INCAPC;DESCRIPCION;PORCENT;CONCEPTO\nEX;Otra;100;0610\n",
         "línea 2, campo CONCEPTO: el concepto 0610 no tiene política de liquidación"},
        {"tipos-ausencia", "AUSENCIA;DESCRIPCION;FORMA_PAGO\nCM;Cita médica;X\n",
         "línea 2, campo FORMA_PAGO: 'X' no es un valor de FORMA_PAGO"},
        {"tipos-ausencia", "AUSENCIA;DESCRIPCION;FORMA_PAGO;RESTA_BASICO\nCM;Cita médica;S;S\n",
         "línea 2, campo CONCEPTO: una ausencia remunerada que el salario básico descuenta "
         "necesita el concepto que la paga"},
        {"tipos-contrato", "TP_CONTR;DESCRIPCION;FIJO\nTX;Temporal;X\n",
         "línea 2, campo FIJO: 'X' no es un valor de FIJO"},
        {"motivos-retiro", "MOT_RETIRO;DESCRIPCION\n20;\n",
         "línea 2, campo DESCRIPCION: no puede estar en blanco"},
        {"embargos", "EMPLEADO;EMBARGO;CONCEPTO;F_INI;FORMA_D\nE002;EJ02;1200;2026-12-01;D\n",
         "línea 2, campo CONCEPTO: el concepto 1200 no es de embargos (política LQ027)"},
        {"embargos",
         "EMPLEADO;EMBARGO;CONCEPTO;F_INI;FORMA_D;POR_MAX\nE002;EJ02;1400;2026-12-01;D;30\n",
         "línea 2, campo POR_MAX: 30 % pasa del 20 % que el concepto 1400 permite por ley"},
        {"recargos-ley", "CLAVE;F_DESDE;VALOR\nRDF;2028-07-01;500\n",
         "línea 2, campo VALOR: '500' no es un recargo: un porcentaje de 0 a 300"},
        {"recargos-ley", "CLAVE;F_DESDE;VALOR\nH D;2028-07-01;25\n",
         "línea 2, campo CLAVE: 'H D' no es una clave de recargo"},
        // Below the law in force on some day of the row's span (from its date to the key's
        // next row): the daytime overtime's 25 %, the Sunday's 90 % from July 2026 (the next
        // row is July 2027's), the 100 % of a row after every law's; night from 19:00.
        {"recargos-ley", "CLAVE;F_DESDE;VALOR\nHED;2027-01-01;5\n",
         "línea 2, campo VALOR: '5' está por debajo del recargo de la ley: 25 % desde el "
         "1991-01-01 (Art. 168 del CST (Ley 50 de 1990, art. 24))"},
        {"recargos-ley", "CLAVE;F_DESDE;VALOR\nRDF;2026-08-01;85\n",
         "línea 2, campo VALOR: '85' está por debajo del recargo de la ley: 90 % desde el "
         "2026-07-01 (Art. 179 del CST (Ley 2466 de 2025)), y esta fila rige hasta el "
         "2027-06-30"},
        {"recargos-ley", "CLAVE;F_DESDE;VALOR\nRDF;2029-01-01;95\n",
         "línea 2, campo VALOR: '95' está por debajo del recargo de la ley: 100 % desde el "
         "2027-07-01"},
        {"recargos-ley", "CLAVE;F_DESDE;VALOR\nINI_NOCHE;2026-03-01;21\n",
         "línea 2, campo VALOR: '21' empieza la noche después de la hora de la ley: 19:00 "
         "desde el 2025-12-25"},
        // A share of a concept above the whole of it; a day of more than 24 hours.
        {"agrupaciones-conceptos", "AGRUPACION;CONCEPTO;SIGNO;PORCENT\nIBC;0050;+;150\n",
         "línea 2, campo PORCENT: '150' no es una parte del concepto: un porcentaje mayor que "
         "cero y hasta 100"},
        // A row that takes off takes at most a hundred times the concept.
        {"agrupaciones-conceptos", "AGRUPACION;CONCEPTO;SIGNO;PORCENT\nALIM;0050;-;20000\n",
         "línea 2, campo PORCENT: '20000' no es una parte del concepto: un porcentaje mayor que "
         "cero y hasta 100 (el concepto entero); en una fila que resta (SIGNO -), hasta 10000"},
        {"tipos-ausencia",
         "AUSENCIA;DESCRIPCION;FORMA_PAGO;RESTA_BASICO;HOR_DIA\nCM;Cita;N;S;150\n",
         "línea 2, campo HOR_DIA: '150' no son las horas de un día: de 0 a 24"},
        {"novedades",
         "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;VALOR;F_P_LIQ;F_NOVEDAD;"
         "N_PRESTAMO;NUMERO\n01;01;2026;12;2;E002;1400;25;2026-12-16;2026-12-16;1;7\n",
         "línea 2, campo VALOR: el embargo de 25 % pasa del 20 % que el concepto 1400 permite "
         "por ley"},
        {"novedades",
         "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;VALOR;F_P_LIQ;F_NOVEDAD;"
         "N_PRESTAMO;NUMERO\n01;01;2026;12;2;E003;1400;20;2026-12-16;2026-12-16;EJ01;7\n",
         "línea 2, campo N_PRESTAMO: 'EJ01' no es una orden de embargo del empleado E003"},
        // Piece rates in the office's words: a code the payroll's lines cannot hold, a rate
        // that would pay nothing, a rate that is no amount, the table's own field names.
        {"tarifas-destajo", "LABOR;DESCRIPCION;VALOR\nRONDA;Ronda adicional;7000\n",
         "línea 2, campo LABOR: 'RONDA' tiene 5 caracteres y el campo admite 4"},
        {"tarifas-destajo", "LABOR;DESCRIPCION;VALOR\nRNDA;Ronda adicional;0\n",
         "línea 2, campo VALOR: la tarifa de la labor RNDA es cero"},
        {"tarifas-destajo", "LABOR;DESCRIPCION;VALOR\nRNDA;Ronda adicional;siete mil\n",
         "línea 2, campo VALOR: 'siete mil' no es un número"},
        {"tarifas-destajo", "LABOR;DESCRIPCION\nRNDA;Ronda adicional\n",
         "campo VALOR: falta la columna obligatoria"},
        {"tarifas-destajo", "TABLA;LLAVE1;VALOR2\nLABOR;RNDA;7000\n",
         "campo TABLA: no es una columna de LAB"},
        // Piecework naming a labour without a rate, or none.
        {"novedades",
         "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;CANTIDAD;HORAS;F_P_LIQ;F_NOVEDAD;"
         "LABOR;NUMERO\n01;01;2026;12;2;E002;0032;10;10;2026-12-17;2026-12-17;PINT;7\n",
         "línea 2, campo LABOR: la labor 'PINT' no tiene tarifa de destajo: impórtela antes con "
         "tarifas-destajo"},
        {"novedades",
         "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;CANTIDAD;HORAS;F_P_LIQ;F_NOVEDAD;"
         "LABOR;NUMERO\n01;01;2026;12;2;E002;0032;10;10;2026-12-17;2026-12-17;;7\n",
         "línea 2, campo LABOR: el concepto 0032 paga las unidades a la tarifa de su labor: falta "
         "el código de la labor"},
    };
    const std::string before = rows(
        "SELECT (SELECT COUNT(*) FROM CPT) || ' ' || (SELECT COUNT(*) FROM CVR) || ' ' || "
        "(SELECT COUNT(*) FROM CAD) || ' ' || (SELECT COUNT(*) FROM INC) || ' ' || (SELECT "
        "COUNT(*) FROM APT) || ' ' || (SELECT COUNT(*) FROM CTB) || ' ' || (SELECT COUNT(*) FROM "
        "MTR) || ' ' || (SELECT COUNT(*) FROM EBE) || ' ' || (SELECT COUNT(*) FROM RLG) || ' ' "
        "|| (SELECT COUNT(*) FROM NVN) || ' ' || (SELECT COUNT(*) FROM WAD)");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + ": " + c.fault);
        const Outcome r = import(c.type, c.text);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.fault), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("no se escribió nada"), std::string::npos) << r.out;
    }
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM CPT) || ' ' || (SELECT COUNT(*) FROM CVR) || ' "
                   "' || (SELECT COUNT(*) FROM CAD) || ' ' || (SELECT COUNT(*) FROM INC) || ' ' "
                   "|| (SELECT COUNT(*) FROM APT) || ' ' || (SELECT COUNT(*) FROM CTB) || ' ' || "
                   "(SELECT COUNT(*) FROM MTR) || ' ' || (SELECT COUNT(*) FROM EBE) || ' ' || "
                   "(SELECT COUNT(*) FROM RLG) || ' ' || (SELECT COUNT(*) FROM NVN) || ' ' || "
                   "(SELECT COUNT(*) FROM WAD)"),
              before);
}

// An office's own overtime for its surgery rooms, taken from the standard daytime overtime:
// the concept's policy and switches, its variables (the law's dated surcharge), the bases it
// is in and its posting rules come with it; its name and code are the office's. Imported
// again, the file changes nothing.
TEST_F(ConfigurationImport, AConceptTakenFromAStandardOneGetsItsVariablesGroupingsAndRules) {
    const std::string file =
        "CONCEPTO;DESCRIPCION;CONCEPTO_BASE\n0930;Horas extras de quirófano;0030\n";
    Outcome r = import("conceptos", file);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(rows("SELECT DESCRIPCION || ' ' || TIPO || ' ' || POL_PERIOD FROM CPT WHERE "
                   "CONCEPTO = '0930'"),
              "Horas extras de quirófano 1 LQ002");
    for (const char* table : {"CVR", "CAD", "CCU"}) {
        SCOPED_TRACE(table);
        const std::string of = std::string("SELECT COUNT(*) FROM ") + table + " WHERE CONCEPTO = ";
        EXPECT_EQ(rows(of + "'0930'"), rows(of + "'0030'"));
        EXPECT_NE(rows(of + "'0930'"), "0");
    }
    EXPECT_EQ(rows("SELECT DATO FROM CVR WHERE CONCEPTO = '0930' AND VARIABLE_ = 'RecargosLey'"),
              "HED");
    EXPECT_EQ(rows("SELECT AGRUPACION FROM CAD WHERE CONCEPTO = '0930' ORDER BY AGRUPACION"),
              rows("SELECT AGRUPACION FROM CAD WHERE CONCEPTO = '0030' ORDER BY AGRUPACION"));
    EXPECT_NE(rows("SELECT AGRUPACION FROM CAD WHERE CONCEPTO = '0930' AND AGRUPACION = 'IBC'"),
              "");
    EXPECT_EQ(rows("SELECT COMPROBANTE || ' ' || CUENTA || ' ' || TIPO FROM CCU WHERE CONCEPTO = "
                   "'0930' ORDER BY COMPROBANTE, TIPO"),
              "LIQ 250505 C|LIQ 510515 D|NOM 250505 C|NOM 510515 D");
    // With the expense account's substitution by the line's cost centre (5105 to 5205).
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CPS WHERE CONCEPTO = '0930'"),
              rows("SELECT COUNT(*) FROM CPS WHERE CONCEPTO = '0030'"));
    EXPECT_NE(rows("SELECT COUNT(*) FROM CPS WHERE CONCEPTO = '0930'"), "0");
    r = import("conceptos", file);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("(nuevas: 0, cambiadas: 0, sin cambios: 1)"), std::string::npos) << r.out;
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CVR WHERE CONCEPTO = '0930'"),
              rows("SELECT COUNT(*) FROM CVR WHERE CONCEPTO = '0030'"));
}

// The office's own types and orders go in beside the standard ones: an incapacity type paid
// by the standard concepts, a paid leave the basic salary pays, a contract type, a
// retirement reason, a garnishment order named in its novelties by its code, a surcharge of
// a later law.
TEST_F(ConfigurationImport, TheOfficesOwnTypesAndOrdersGoInBesideTheStandardOnes) {
    struct Case {
        const char* type;
        const char* text;
        const char* check;
        const char* expected;
    } cases[] = {
        {"tipos-incapacidad",
         "INCAPC;DESCRIPCION;PORCENT;CONCEPTO;CONCEPTO_EMP;DIAS_EMP\nEP;Prórroga común;66.67;"
         "0035;;0\n",
         "SELECT CONCEPTO || '/' || CONCEPTO_EMP || '/' || DIAS_EMP FROM INC WHERE INCAPC = 'EP'",
         "0035//0.0"},
        {"tipos-ausencia",
         "AUSENCIA;DESCRIPCION;FORMA_PAGO;RESTA_BASICO;CONCEPTO;HOR_DIA\nCM;Cita médica;S;N;0001;"
         "7\n",
         "SELECT FORMA_PAGO || RESTA_BASICO || CONCEPTO FROM APT WHERE AUSENCIA = 'CM'", "SN0001"},
        {"tipos-contrato", "TP_CONTR;DESCRIPCION;FIJO\nPS;Prestación de servicios de salud;S\n",
         "SELECT DESCRIPCION || ' ' || FIJO FROM CTB WHERE TP_CONTR = 'PS'",
         "Prestación de servicios de salud S"},
        {"motivos-retiro", "MOT_RETIRO;DESCRIPCION\n20;Abandono del cargo\n",
         "SELECT DESCRIPCION FROM MTR WHERE MOT_RETIRO = '20'", "Abandono del cargo"},
        {"embargos",
         "EMPLEADO;EMBARGO;CONCEPTO;F_INI;FORMA_D;POR_MAX;JUZGADO\nE003;AL01;1401;2026-12-01;D;"
         "50;Juzgado 2 de Familia\n",
         "SELECT EMPLEADO || ' ' || CONCEPTO || ' ' || POR_MAX FROM EBE WHERE EMBARGO = 'AL01'",
         "E003 1401 50.0"},
        {"novedades",
         "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;VALOR;F_P_LIQ;F_NOVEDAD;"
         "N_PRESTAMO;NUMERO\n01;01;2026;12;2;E003;1401;50;2026-12-16;2026-12-16;AL01;7\n",
         "SELECT N_PRESTAMO || ' ' || VALOR FROM NVN WHERE EMPLEADO = 'E003' AND CONCEPTO = "
         "'1401'",
         "AL01 50.0"},
        {"recargos-ley", "CLAVE;F_DESDE;VALOR;DESCRIPCION\nRDF;2028-07-01;110;Ley posterior\n",
         "SELECT COUNT(*) FROM RLG WHERE CLAVE = 'RDF'", "5"},
        // At the law or above it, and night from an earlier hour than the law's.
        // A row before a later law's is in force only until that law's row: 80 % in May 2026.
        {"recargos-ley", "CLAVE;F_DESDE;VALOR\nHED;2027-01-01;30\nRDF;2026-05-01;80\n",
         "SELECT GROUP_CONCAT(R, ', ') FROM (SELECT CLAVE || ' ' || VALOR AS R FROM RLG WHERE "
         "F_DESDE IN ('20270101', '20260501') ORDER BY CLAVE)",
         "HED 30.0, RDF 80.0"},
        {"recargos-ley", "CLAVE;F_DESDE;VALOR\nINI_NOCHE;2027-03-01;18\n",
         "SELECT VALOR FROM RLG WHERE CLAVE = 'INI_NOCHE' AND F_DESDE = '20270301'", "18.0"},
        {"agrupaciones-conceptos", "AGRUPACION;CONCEPTO;SIGNO;PORCENT\nIBC;0050;+;100\n",
         "SELECT PORCENT FROM CAD WHERE AGRUPACION = 'IBC' AND CONCEPTO = '0050'", "100.0"},
        // A base that takes off the base a payment of 5 % was paid on: twenty times it.
        {"agrupaciones-conceptos", "AGRUPACION;CONCEPTO;SIGNO;PORCENT\nALIM;0050;-;2000\n",
         "SELECT SIGNO || PORCENT FROM CAD WHERE AGRUPACION = 'ALIM' AND CONCEPTO = '0050'",
         "-2000.0"},
        {"tipos-ausencia",
         "AUSENCIA;DESCRIPCION;FORMA_PAGO;RESTA_BASICO;HOR_DIA\nTD;Turno;N;S;24\n",
         "SELECT HOR_DIA FROM APT WHERE AUSENCIA = 'TD'", "24.0"},
        // The office's piece rates beside the demo's, an amount as the office writes it, and a
        // piecework novelty that names one.
        {"tarifas-destajo", "LABOR;DESCRIPCION;VALOR\nPINT;Pintura por metro;$ 4.500,50\n",
         "SELECT GROUP_CONCAT(R, ', ') FROM (SELECT LLAVE1 || ' ' || VALOR1 || ' ' || VALOR2 AS R "
         "FROM WAD WHERE TABLA = 'LABOR' ORDER BY LLAVE1)",
         "CARG Cargue por tonelada 12500, EMPQ Empaque por caja 850, PINT Pintura por metro "
         "4500.5"},
        {"novedades",
         "TIPO_NOM;CLASE_NOM;ANO;MES;PERIODO;EMPLEADO;CONCEPTO;CANTIDAD;HORAS;F_P_LIQ;F_NOVEDAD;"
         "LABOR;NUMERO\n01;01;2026;12;2;E002;0032;10;10;2026-12-17;2026-12-17;PINT;7\n",
         "SELECT LABOR || ' ' || HORAS FROM NVN WHERE EMPLEADO = 'E002' AND CONCEPTO = '0032' AND "
         "NUMERO = 7",
         "PINT 10.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Outcome r = import(c.type, c.text);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(rows(c.check), c.expected);
    }
}

}  // namespace
