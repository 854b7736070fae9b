// An office's own lists by import, on both engines: its employees' memberships of associations
// (the union, the employees' fund), its jobs and the accounts its employees' net is split
// into. A membership names an employee and a concept the company has and a share of at most
// the whole base, its end not before its start, and the union's concept then deducts its
// members' share in the second fortnight; an account takes a value, a share of at most the
// net or the rest, another's account its holder. A bad row is refused with its line and
// nothing is written; the export gives the rows back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace office_lists_import_test {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class OfficeListsImport : public OfficeCompanyTest {
  protected:
    OfficeListsImport() : OfficeCompanyTest("empresa.db") {}
    // The office's company of docs/import/oficina, its year 2027 open.
    void make_office() { make_office_from_files(); }
    testkit::CommandResult import(const std::string& text,
                                  const std::string& type = "afiliaciones-asociaciones") {
        const std::string file = dir_.file(type + ".csv");
        std::ofstream(file) << text;
        return nomina("import " + type + " " + file);
    }
    // The file imported as `type`: taken when `fault` is null, else refused on its second
    // line with that fault and nothing written.
    void expect_taken_or_refused(const std::string& type, const std::string& text,
                                 const char* fault) {
        SCOPED_TRACE(text);
        const testkit::CommandResult r = import(text, type);
        if (!fault) {
            EXPECT_EQ(r.status, 0) << r.out;
            return;
        }
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, std::string("línea 2, ") + fault)) << r.out;
        EXPECT_TRUE(has(r.out, "no se escribió nada")) << r.out;
    }
};

TEST_P(OfficeListsImport, AMembershipOfTheUnionIsTakenAndItsConceptDeductsTheMembersShare) {
    make_office();
    const std::string heading =
        "EMPLEADO;ASOCIACION;CONCEPTO;PORCENT;VR_FIJO;FECHA_INI_DATE;FECHA_FIN_DATE\n";
    const struct {
        const char* row;
        const char* fault;
    } refused[] = {
        {"X99;SINT;1300;1;0;;", "campo EMPLEADO: 'X99' no existe en EMP"},
        {"T01;SINT;9999;1;0;;", "campo CONCEPTO: '9999' no existe en CPT"},
        {"T01;SINT;1300;150;0;;", "campo PORCENT: '150' no es una parte de la base"},
        {"T01;SINT;1300;-1;0;;", "campo PORCENT: '-1' es negativo"},
        {"T01;FEMP;1320;0;-80000;;", "campo VR_FIJO: '-80000' es negativo"},
        {"T01;SINT;1300;1;0;2027-02-01;2027-01-31",
         "campo FECHA_FIN_DATE: la afiliación termina antes de empezar"},
    };
    for (const auto& k : refused)
        expect_taken_or_refused("afiliaciones-asociaciones", heading + k.row + "\n", k.fault);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ASE"), "0");

    // Luz Marina Ospina (T01, 1,900,000 a month) joins the union from January 2027.
    testkit::CommandResult r = import(heading + "T01;SINT;1300;1;0;2027-01-01;\n");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(nomina("payroll --anio 2027 --mes 01 --periodo 1").status, 0);
    ASSERT_EQ(nomina("payroll --anio 2027 --mes 01 --periodo 2").status, 0);
    // The dues only in the second fortnight: 1 % of its basic salary, 950,000.
    const std::string dues =
        "SELECT PERIODO || ' ' || CAST(VALOR AS INTEGER) FROM MLQ WHERE EMPLEADO = '";
    EXPECT_EQ(joined(dues + "T01' AND CONCEPTO = '1300' AND ANO = '2027' AND MES = '01' ORDER BY "
                            "PERIODO",
                     "{}"),
              "2 9500");
    // No one else is a member.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MLQ WHERE CONCEPTO = '1300' AND EMPLEADO <> 'T01'"), "0");

    const std::string exported = dir_.file("exportado.csv");
    r = nomina("export afiliaciones-asociaciones " + exported);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = testkit::read_lines(exported);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(has(lines[1], "T01;SINT;1300;1;0")) << lines[1];
    EXPECT_TRUE(has(lines[1], "2027-01-01")) << lines[1];
}

TEST_P(OfficeListsImport, AJobAndTheAccountsOfAnEmployeesNetAreTakenAndABadOneRefused) {
    make_office();
    const struct {
        const char* type;
        const char* text;
        const char* fault;  // null: taken
    } cases[] = {
        {"oficios", "OFICIO;DESCRIPCION\nCON;\n", "campo DESCRIPCION: no puede estar en blanco"},
        {"oficios", "OFICIO;DESCRIPCION\nCON;Contador\n", nullptr},
        {"cuentas-empleado",
         "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;TIPOVLR;VALOR\nX99;1;1007;123;P;50\n",
         "campo EMPLEADO: 'X99' no existe en EMP"},
        {"cuentas-empleado", "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;TIPOVLR;VALOR\nT01;1;1007;;P;50\n",
         "campo CTA_BCO: no puede estar en blanco"},
        {"cuentas-empleado",
         "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;TIPOVLR;VALOR\nT01;1;1007;123;P;120\n",
         "campo VALOR: '120' no es una parte del neto"},
        {"cuentas-empleado", "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;TIPOVLR;VALOR\nT01;1;1007;123;V;0\n",
         "campo VALOR: la cuenta de valor fijo (TIPOVLR V) necesita su valor"},
        {"cuentas-empleado", "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;TIPOVLR;VALOR\nT01;1;1007;123;X;1\n",
         "campo TIPOVLR: 'X' no es un valor de TIPOVLR"},
        {"cuentas-empleado",
         "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;PROP_CTA;TIPOVLR;VALOR\nT01;1;1007;123;0;P;50\n",
         "campo IDTERCERO: la cuenta es de otro (PROP_CTA 0): falta su titular"},
        // Half of Luz Marina Ospina's net to her savings account, the rest to her current one.
        {"cuentas-empleado",
         "EMPLEADO;PRIORIDAD;BANCO;CTA_BCO;TIPO_CTA;TIPOVLR;VALOR\nT01;1;1007;123;A;P;50\n"
         "T01;2;1051;456;C;;\n",
         nullptr},
    };
    for (const auto& k : cases) expect_taken_or_refused(k.type, k.text, k.fault);
    EXPECT_EQ(value("SELECT DESCRIPCION FROM OFI WHERE OFICIO = 'CON'"), "Contador");
    EXPECT_EQ(joined("SELECT PRIORIDAD || ' ' || BANCO || ' ' || CTA_BCO || ' ' || TIPO_CTA || ' ' "
                     "|| TIPOVLR || CAST(VALOR AS INTEGER) FROM EMPT WHERE EMPLEADO = 'T01' ORDER "
                     "BY PRIORIDAD",
                     "{}"),
              "1 1007 123 A P50|2 1051 456 C 0");
    const std::string exported = dir_.file("cuentas.csv");
    const testkit::CommandResult r = nomina("export cuentas-empleado " + exported);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = testkit::read_lines(exported);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "EMPLEADO;PRIORIDAD;BANCO;SUCURSAL;CTA_BCO;TIPO_CTA;PROP_CTA;IDTERCERO;TIPOVLR;"
              "FUENTEPORC;VALOR");
}

// The company's treasury by import, each file naming rows of the ones before: its current
// account at Bancolombia, the bank concept of its payments, the transfer that pays from that
// account and the account's opening balance of January. A bad row is refused with its line;
// the balance is the one the treasury shows, and the export gives the rows back.
TEST_P(OfficeListsImport, TheCompanysBankAccountPaymentFormAndOpeningBalanceAreTaken) {
    make_office();
    const char* account =
        "BANCO;SUCURSAL;CTA_BCO;PROPIETARIO;TIPO_CUENTA;COD_CONTABLE;COMPROBANTE;CONSECUTIVO;"
        "CONSECUTIVOT\n";
    const char* bank_concept = "CPTBCO;DESCRIPCION;IND_APLICA\n";
    const char* form =
        "FORMAPAGO;DESCRIPCION;EGRESOBCO;MULTIPLESCTAS;REQ_BANCO;CPTBCO;BANCO_G;SUCURSAL_G;"
        "CTA_BCO_G\n";
    const char* balance = "COMPANIA;ANO;MES;BANCO;SUCURSAL;CTA_BCO;SALDO;SALDO_INICIA\n";
    const struct {
        const char* type;
        std::string text;
        const char* fault;  // null: taken
    } cases[] = {
        {"cuentas-bancarias", std::string(account) + "9999;001;1234;Otro;CC;11100505;CE;0;0",
         "campo BANCO: '9999' no existe en BCO"},
        {"cuentas-bancarias", std::string(account) + "1007;001;1234;Bancolombia;CC;;CE;0;0",
         "campo COD_CONTABLE"},
        {"cuentas-bancarias", std::string(account) + "1007;001;1234;Bancolombia;XX;11100505;CE;0;0",
         "campo TIPO_CUENTA"},
        {"cuentas-bancarias",
         std::string(account) + "1007;001;1234;Bancolombia;CC;11100505;CE;-1;0",
         "campo CONSECUTIVO: '-1' es negativo"},
        {"cuentas-bancarias",
         std::string(account) + "1007;001;1234;Bancolombia;CC;11100505;CE;40;7", nullptr},
        {"conceptos-bancarios", std::string(bank_concept) + "11100505;Bancos nacionales;9",
         "campo IND_APLICA"},
        {"conceptos-bancarios", std::string(bank_concept) + "11100505;Bancos nacionales;4",
         nullptr},
        // A form naming a concept, or an account, the company has not.
        {"formas-pago", std::string(form) + "TRF;Transferencia;T;1;S;99999999;1007;001;1234",
         "campo CPTBCO: '99999999' no existe en CPB"},
        {"formas-pago", std::string(form) + "TRF;Transferencia;T;1;S;11100505;1007;001;9999",
         "campo CTA_BCO_G: la cuenta 1007/001/9999 no es una cuenta bancaria de la compañía"},
        {"formas-pago", std::string(form) + "TRF;Transferencia;X;1;S;11100505;1007;001;1234",
         "campo EGRESOBCO"},
        {"formas-pago", std::string(form) + "TRF;Transferencia;T;1;S;11100505;1007;001;1234",
         nullptr},
        {"saldos-bancarios", std::string(balance) + "PRINCIPAL;2027;13;1007;001;1234;5000000;0",
         "campo MES: '13' no es un mes"},
        {"saldos-bancarios", std::string(balance) + "PRINCIPAL;2027;01;1051;001;1234;5000000;0",
         "campo CTA_BCO: la cuenta 1051/001/1234 no es una cuenta bancaria de la compañía"},
        {"saldos-bancarios",
         std::string(balance) + "PRINCIPAL;2027;01;1007;001;1234;25000000;24500000", nullptr},
    };
    for (const auto& k : cases) expect_taken_or_refused(k.type, k.text + "\n", k.fault);
    EXPECT_EQ(value("SELECT FORMAPAGO || ' ' || EGRESOBCO || ' ' || MULTIPLESCTAS || ' ' || "
                    "CTA_BCO_G FROM FPF"),
              "TRF T 1 1234");
    EXPECT_EQ(value("SELECT CONSECUTIVO || ' ' || CONSECUTIVOT || ' ' || COD_CONTABLE FROM BCT"),
              "40 7 11100505");
    const testkit::CommandResult shown =
        nomina("treasury balances --banco 1007 --sucursal 001 --cuenta 1234");
    ASSERT_EQ(shown.status, 0) << shown.out;
    EXPECT_TRUE(has(shown.out, "2027-01  inicial $ 25.000.000")) << shown.out;
    for (const char* type : {"cuentas-bancarias", "formas-pago", "saldos-bancarios"}) {
        SCOPED_TRACE(type);
        const std::string exported = dir_.file(std::string("exportado-") + type + ".csv");
        const testkit::CommandResult r = nomina(std::string("export ") + type + " " + exported);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(testkit::read_lines(exported).size(), 2u);
    }
    const std::string exported = dir_.file("exportado-saldos-bancarios.csv");
    EXPECT_EQ(testkit::read_lines(exported)[1],
              "PRINCIPAL;2027;01;1007;001;1234;25000000;24500000");
}

// The company's inventory by import: its transaction types, an article and the grouping of
// its consumptions; a bad row is refused with its line. The movements an office records then
// move the article's balance as the types say: the exit at the running average cost.
TEST_P(OfficeListsImport, TheInventorysTypesAndArticlesAreTakenAndMoveByTheirTypes) {
    make_office();
    const char* types = "COMPANIA;TRANS;DESCRIPCION;AFEC_COSTO;DB_CR;IND_R_COSTO\n";
    const char* articles = "COMPANIA;BODEGA;ARTICULO;DESCRIPCION;GRUPO;UND;INDCONTROL;PRECIO\n";
    const char* groupings = "COMPANIA;BODEGA;AGRUPACION;TRANS;SIGNO\n";
    const struct {
        const char* type;
        std::string text;
        const char* fault;  // null: taken
    } cases[] = {
        {"transacciones-inventario", std::string(types) + "PRINCIPAL;EC;Entrada por compra;XX;DB;0",
         "campo AFEC_COSTO: 'XX' no es un valor de AFEC_COSTO"},
        {"transacciones-inventario", std::string(types) + "PRINCIPAL;EC;Entrada por compra;AM;ZZ;0",
         "campo DB_CR"},
        {"transacciones-inventario",
         std::string(types) +
             "PRINCIPAL;EC;Entrada por compra;AM;DB;0\nPRINCIPAL;SD;Salida por dotación;AM;CR;1",
         nullptr},
        {"elementos-inventario",
         std::string(articles) + "PRINCIPAL;01;GUANTES;Guantes;DOT;UND;U;-1",
         "campo PRECIO: '-1' es negativo"},
        {"elementos-inventario",
         std::string(articles) + "PRINCIPAL;01;GUANTES;Guantes de nitrilo;DOT;UND;U;0", nullptr},
        {"agrupaciones-inventario", std::string(groupings) + "PRINCIPAL;01;CONS;SD;*",
         "campo SIGNO"},
        {"agrupaciones-inventario", std::string(groupings) + "PRINCIPAL;01;CONS;SD;+", nullptr},
    };
    for (const auto& k : cases) expect_taken_or_refused(k.type, k.text + "\n", k.fault);
    // Ten pairs bought at 12,000 and ten more at 15,000: four leave at the average, 13,500.
    for (const char* m : {"--tipo EC --cantidad 10 --costo 12000 --fecha 2027-01-05",
                          "--tipo EC --cantidad 10 --costo 15000 --fecha 2027-01-12"}) {
        const testkit::CommandResult r =
            nomina(std::string("inventory movement --articulo GUANTES ") + m);
        ASSERT_EQ(r.status, 0) << r.out;
    }
    const testkit::CommandResult exit =
        nomina("inventory movement --articulo GUANTES --tipo SD --cantidad 4 --fecha 2027-01-20");
    ASSERT_EQ(exit.status, 0) << exit.out;
    EXPECT_TRUE(has(exit.out, "movido 16, final 16")) << exit.out;
    EXPECT_TRUE(has(exit.out, "costo 13.500")) << exit.out;
    const std::string exported = dir_.file("articulos.csv");
    const testkit::CommandResult r = nomina("export elementos-inventario " + exported);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = testkit::read_lines(exported);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "PRINCIPAL;01;GUANTES;Guantes de nitrilo;DOT;;UND;U;0");
}

// The month's self-assessment novelties the office reports: each names an open month of its
// form, starts in it and is on the employee's own affiliation; the system gives it the
// month's calendar, the employee's document and structure and the affiliation's salary, and
// the month's self-assessment declares it.
TEST_P(OfficeListsImport, TheMonthsContributionNoveltiesTakeTheirCalendarAndTheEmployeesData) {
    make_office();
    {
        // February's self-assessment already closed.
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(
            c.exec("UPDATE CAT SET ESTADO = '1' WHERE ANO = '2027' AND MES = '02' AND "
                   "TIPO_PLANILLA = 'I'"))
            << rt::driver_message();
    }
    const std::string heading =
        "ANO;MES;TIPO_PLANILLA;EMPLEADO;EMP_SS;SUCURSAL;SERVICIO;"
        "COD_NOVEDAD;F_INI;DIAS;VALOR;TIPO_I;ORIGEN_I;COD_ENF\n";
    const struct {
        const char* row;
        const char* fault;
    } refused[] = {
        {"2026;12;I;T01;EPS037;PRINCIPAL;SA;ING;2026-12-01;30;1900000;;;",
         "campo MES: diciembre de 2026 no tiene calendario de autoliquidación de la planilla I"},
        {"2027;01;N;T01;EPS037;PRINCIPAL;SA;ING;2027-01-04;27;1900000;;;",
         "campo MES: enero de 2027 no tiene calendario de autoliquidación de la planilla N"},
        {"2027;02;I;T01;EPS037;PRINCIPAL;SA;SLN;2027-02-08;2;0;;;",
         "campo MES: la autoliquidación de febrero de 2027 (planilla I) está cerrada"},
        {"2027;01;I;T01;EPS037;PRINCIPAL;SA;IGE;2027-02-01;3;0;1;S;J069",
         "campo F_INI: la novedad empieza el 2027-02-01, fuera de enero de 2027"},
        {"2027;01;I;T01;EPS010;PRINCIPAL;SA;IGE;2027-01-12;3;0;1;S;J069",
         "campo EMP_SS: el empleado T01 está afiliado en el servicio SA a EPS037 en la sucursal "
         "PRINCIPAL, no a EPS010 en PRINCIPAL"},
        {"2027;01;I;T01;EPS037;PRINCIPAL;SA;XYZ;2027-01-12;3;0;;;",
         "campo COD_NOVEDAD: 'XYZ' no existe en SNV"},
        {"2027;01;I;X99;EPS037;PRINCIPAL;SA;IGE;2027-01-12;3;0;;;",
         "campo EMPLEADO: 'X99' no existe en EMP"},
        {"2027;01;I;T01;EPS037;PRINCIPAL;SA;IGE;2027-01-12;-3;0;;;",
         "campo DIAS: '-3' es negativo"},
        {"2027;01;I;T01;EPS037;PRINCIPAL;SA;IGE;2027-01-12;3;0;1;X;J069", "campo ORIGEN_I"},
    };
    for (const auto& k : refused)
        expect_taken_or_refused("novedades-aportes", heading + k.row + "\n", k.fault);
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS"), "0");

    // Luz Marina Ospina's three days of general illness from 12 January, on her health
    // affiliation with its certificate, and on her pension.
    const std::string rows =
        "2027;01;I;T01;EPS037;PRINCIPAL;SA;IGE;2027-01-12;3;190000;1;S;J069\n"
        "2027;01;I;T01;230301;PRINCIPAL;PE;IGE;2027-01-12;3;190000;;;\n";
    testkit::CommandResult r = import(heading + rows, "novedades-aportes");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string calendar =
        value("SELECT CNSCAT FROM CAT WHERE ANO = '2027' AND MES = '01' AND TIPO_PLANILLA = 'I'");
    ASSERT_FALSE(calendar.empty());
    EXPECT_EQ(joined("SELECT SERVICIO, CNSCAT, DOCTO_IDENT, CAST(SALARIO AS INTEGER), TIPO_NOM, "
                     "CLASE_NOM, DIVISION, CDG_CCF, TIPO_COTIZANTE, TIPO_I, ORIGEN_I, COD_ENF "
                     "FROM NVS WHERE EMPLEADO = 'T01' ORDER BY SERVICIO",
                     "{} {} {} {} {} {} {} {} {} {} {} {}"),
              "PE " + calendar + " 52111222 1900000 01 01 PRINCIPAL CF24 01   |SA " + calendar +
                  " 52111222 1900000 01 01 PRINCIPAL CF24 01 1 S J069");
    // The same file again changes nothing; the export gives the rows back.
    r = import(heading + rows, "novedades-aportes");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS"), "2");
    const std::string exported = dir_.file("novedades.csv");
    r = nomina("export novedades-aportes " + exported);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = testkit::read_lines(exported);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0] + "\n", heading);
    EXPECT_EQ(lines[1], "2027;01;I;T01;230301;PRINCIPAL;PE;IGE;2027-01-12;3;190000;;;");
    EXPECT_EQ(lines[2], "2027;01;I;T01;EPS037;PRINCIPAL;SA;IGE;2027-01-12;3;190000;1;S;J069");

    // January paid and self-assessed: the run keeps the novelties the office reported.
    const std::string readme = NOMINA_README;
    r = nomina("import CTR " + readme.substr(0, readme.rfind('/')) +
               "/docs/import/oficina/CTR.csv --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* step :
         {"payroll --anio 2027 --mes 1 --periodo 1",
          "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 --periodo 1",
          "payroll --anio 2027 --mes 1 --periodo 2", "self-assessment --anio 2027 --mes 1"}) {
        r = nomina(step);
        ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
    }
    EXPECT_TRUE(has(r.out, "Fallas de la autoliquidación: 0")) << r.out;
    EXPECT_EQ(joined("SELECT SERVICIO, COD_NOVEDAD, DIAS, CAST(VALOR AS INTEGER) FROM NVS ORDER BY "
                     "SERVICIO",
                     "{} {} {} {}"),
              "PE IGE 3 190000|SA IGE 3 190000");
    // Its three days of incapacity and their value declared on health and pension, where the
    // office reported them, and not on occupational risk; the month's 30 days on each.
    EXPECT_EQ(joined("SELECT SERVICIO, DIAS_COT, DIAS_IGE, CAST(VALOR_IGE AS INTEGER) FROM AMA "
                     "WHERE EMPLEADO = 'T01' AND ANO = '2027' AND MES = '01' ORDER BY SERVICIO",
                     "{} {} {} {}"),
              "PE 30 3 190000|RP 30 0 0|SA 30 3 190000");
}

// The months an office declared before the system: a month of the year of at most 30 days,
// never one the system liquidated or whose calendar it closed; each given the employee's
// document.
TEST_P(OfficeListsImport, TheMonthsDeclaredBeforeTheSystemAreTakenButNeverTheSystemsOwn) {
    make_office();
    const std::string calendar =
        value("SELECT CNSCAT FROM CAT WHERE ANO = '2027' AND MES = '01' AND TIPO_PLANILLA = 'I'");
    ASSERT_FALSE(calendar.empty());
    {
        // February's self-assessment closed, and Luz Marina Ospina's January health as the
        // system's own run would have left it.
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(
            c.exec("UPDATE CAT SET ESTADO = '1' WHERE ANO = '2027' AND MES = '02' AND "
                   "TIPO_PLANILLA = 'I'"))
            << rt::driver_message();
        ASSERT_TRUE(
            c.exec("INSERT INTO AMA (ANO, MES, EMP_SS, SUCURSAL, SERVICIO, EMPLEADO, "
                   "DIAS_COT, IBC, DOCTO_IDENT, CNSCAT, TIPO_PLANILLA) VALUES ('2027', "
                   "'01', 'EPS037', 'PRINCIPAL', 'SA', 'T01', 30, 1900000, '52111222', " +
                   calendar + ", 'I')"))
            << rt::driver_message();
    }
    const std::string heading =
        "ANO;MES;EMP_SS;SUCURSAL;SERVICIO;EMPLEADO;DIAS_COT;IBC;FONDO_SOLI\n";
    const struct {
        const char* row;
        const char* fault;
    } refused[] = {
        {"2026;13;EPS005;PRINCIPAL;SA;T03;30;9000000;0", "campo MES: '13' no es un mes de 01 a 12"},
        {"26;11;EPS005;PRINCIPAL;SA;T03;30;9000000;0", "campo ANO: '26' no es un año AAAA"},
        {"2026;11;EPS005;PRINCIPAL;SA;T03;31;9000000;0",
         "campo DIAS_COT: '31' no son los días de un mes (de 0 a 30)"},
        {"2026;11;EPS005;PRINCIPAL;SA;T03;30;-1;0", "campo IBC: '-1' es negativo"},
        {"2026;11;NOEXIS;PRINCIPAL;SA;T03;30;9000000;0", "campo EMP_SS: 'NOEXIS' no existe en ESS"},
        {"2027;02;EPS005;PRINCIPAL;SA;T03;30;9000000;0",
         "campo MES: la autoliquidación de febrero de 2027 está cerrada en el sistema"},
    };
    for (const auto& k : refused)
        expect_taken_or_refused("historia-aportes", heading + k.row + "\n", k.fault);
    // The system's own month, even with --reemplazar.
    const std::string own = dir_.file("propio.csv");
    std::ofstream(own) << heading << "2027;01;EPS037;PRINCIPAL;SA;T01;30;2000000;0\n";
    testkit::CommandResult r = nomina("import historia-aportes " + own + " --reemplazar");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has(r.out,
                    "línea 2, campo MES: la autoliquidación de enero de 2027 del empleado "
                    "T01 la liquidó el sistema: no se cambia por importación"))
        << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM AMA"), "1");
    EXPECT_EQ(value("SELECT CAST(IBC AS INTEGER) FROM AMA"), "1900000");

    // Marta Lucía Restrepo's November 2026 before the system: 9,000,000 on health and on pension,
    // with the solidarity fund's 1 % of a base between 4 and 16 minimum wages (1,750,905 in 2026).
    const std::string rows =
        "2026;11;230201;PRINCIPAL;PE;T03;30;9000000;90000\n"
        "2026;11;EPS005;PRINCIPAL;SA;T03;30;9000000;0\n";
    r = import(heading + rows, "historia-aportes");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(joined("SELECT SERVICIO, DOCTO_IDENT, CAST(FONDO_SOLI AS INTEGER), CNSCAT FROM AMA "
                     "WHERE EMPLEADO = 'T03' ORDER BY SERVICIO",
                     "{} {} {} {}"),
              "PE 43555666 90000 0|SA 43555666 0 0");
    const std::string exported = dir_.file("historia.csv");
    r = nomina("export historia-aportes " + exported);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = testkit::read_lines(exported);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1] + "\n" + lines[2] + "\n", rows);
}

INSTANTIATE_TEST_SUITE_P(Engines, OfficeListsImport, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace office_lists_import_test
