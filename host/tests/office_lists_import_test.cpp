// An office's own lists by import, on both engines: its employees' memberships of associations
// (the union, the employees' fund), its jobs and the accounts its employees' net is split
// into. A membership names an employee and a concept the company has and a share of at most
// the whole base, its end not before its start, and the union's concept then deducts its
// members' share in the second fortnight; an account takes a value, a share of at most the
// net or the rest, another's account its holder; its treasury, inventory and books. A bad row
// is refused with its line and nothing is written; the export gives the rows back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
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
    // The type exported with `lines` lines (its heading and its rows) and, when `back`, the
    // export imported again unchanged; the exported file's name.
    std::string expect_exported(const std::string& type, std::size_t lines, bool back = false) {
        SCOPED_TRACE(type);
        const std::string exported = dir_.file("exportado-" + type + ".csv");
        const testkit::CommandResult r = nomina("export " + type + " " + exported);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(testkit::read_lines(exported).size(), lines);
        if (back) {
            const testkit::CommandResult again = nomina("import " + type + " " + exported);
            EXPECT_EQ(again.status, 0) << again.out;
        }
        return exported;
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
    for (const char* type : {"cuentas-bancarias", "formas-pago"}) expect_exported(type, 2);
    const std::string exported = expect_exported("saldos-bancarios", 2);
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

// The entries, transfers and retirements an office reported before the system, by the
// employee's document: a month before the system's first calendar, the start inside it, a
// code of the self-assessment's settings for them, the document an employee's; written with
// nothing of the system's, so that the month's novelties and these keep apart.
TEST_P(OfficeListsImport, TheNoveltiesReportedBeforeTheSystemAreWrittenAsTheFileHasThem) {
    make_office();
    const std::string heading = "ANO;MES;DOCTO_IDENT;EMP_SS;SUCURSAL;SERVICIO;COD_NOVEDAD;F_INI\n";
    // The office's first self-assessment is January 2027's (its year opened).
    const struct {
        const char* row;
        const char* fault;
    } refused[] = {
        {"2027;01;80333444;EPS010;PRINCIPAL;SA;ING;2027-01-04",
         "campo MES: enero de 2027 es del sistema, cuya autoliquidación empieza en enero de "
         "2027: sus novedades se importan con novedades-aportes"},
        // A month after the system's first, though no calendar of it is written yet.
        {"2028;02;80333444;EPS010;PRINCIPAL;SA;RET;2028-02-10",
         "campo MES: febrero de 2028 es del sistema"},
        {"2024;13;80333444;EPS010;PRINCIPAL;SA;ING;2024-03-01",
         "campo MES: '13' no es un mes: de 01 a 12"},
        {"24;03;80333444;EPS010;PRINCIPAL;SA;ING;2024-03-01", "campo ANO: '24' no es un año"},
        {"2024;03;80333444;EPS010;PRINCIPAL;SA;ING;2024-04-01",
         "campo F_INI: la novedad empieza el 2024-04-01, fuera de marzo de 2024"},
        {"2024;03;80333444;EPS010;PRINCIPAL;SA;ING;", "campo F_INI"},
        {"2024;03;80333444;EPS010;PRINCIPAL;SA;VSP;2024-03-01",
         "campo COD_NOVEDAD: 'VSP' no es el ingreso (ING), el retiro (RET) ni el traslado (TDA) "
         "de las opciones de la autoliquidación"},
        {"2024;03;99999999;EPS010;PRINCIPAL;SA;ING;2024-03-01",
         "campo DOCTO_IDENT: el documento 99999999 no es de ningún empleado (EMP)"},
        {"2024;03;80333444;NOEXIS;PRINCIPAL;SA;ING;2024-03-01",
         "campo EMP_SS: 'NOEXIS' no existe en ESS"},
        {"2024;03;80333444;EPS010;OTRA;SA;ING;2024-03-01",
         "campo SUCURSAL: 'OTRA' no existe en SUC"},
    };
    for (const auto& k : refused)
        expect_taken_or_refused("novedades-anteriores", heading + k.row + "\n", k.fault);
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS"), "0");

    // Marta Lucía Restrepo entered EPS005 on her hiring and moved her pension to 230201 from
    // another fund in June 2023; Andrés Felipe Cárdenas entered EPS010 on his.
    const std::string rows =
        "2020;01;43555666;EPS005;PRINCIPAL;SA;ING;2020-01-15\n"
        "2023;06;43555666;230201;PRINCIPAL;PE;TDA;2023-06-01\n"
        "2024;03;80333444;EPS010;PRINCIPAL;SA;ING;2024-03-01\n";
    testkit::CommandResult r = import(heading + rows, "novedades-anteriores");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(
        joined("SELECT DOCTO_IDENT, COD_NOVEDAD, EMPLEADO, TIPO_PLANILLA, CNSCAT, "
               "CAST(SALARIO AS INTEGER), CAST(VALOR AS INTEGER), DIAS FROM NVS ORDER BY F_INI",
               "{} {} [{}] [{}] {} {} {} {}"),
        "43555666 ING [] [] 0 0 0 0|43555666 TDA [] [] 0 0 0 0|80333444 ING [] [] 0 0 0 0");
    // A novelty of the month the office reports beside them: each export keeps to its own.
    r = import(
        "ANO;MES;TIPO_PLANILLA;EMPLEADO;EMP_SS;SUCURSAL;SERVICIO;COD_NOVEDAD;F_INI;DIAS;"
        "VALOR;TIPO_I;ORIGEN_I;COD_ENF\n"
        "2027;01;I;T01;EPS037;PRINCIPAL;SA;SLN;2027-01-12;1;0;;;\n",
        "novedades-aportes");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string exported = expect_exported("novedades-anteriores", 4);
    const std::vector<std::string> lines = testkit::read_lines(exported);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3] + "\n",
              heading + rows);
    expect_exported("novedades-aportes", 2);
    // Taken back as they are, nothing changes.
    r = nomina("import novedades-anteriores " + exported);
    EXPECT_TRUE(has(r.out, "(nuevas: 0, cambiadas: 0, sin cambios: 3")) << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM NVS"), "4");
}

// The inventory's movements by import, each recorded as the inventory records one: a bad row
// is refused with its line and nothing is written, the movements a good file holds move the
// article's balance as its types say (the exit at the running average), the exported file
// imported again moves nothing, and a movement the office changes moves the balance by the
// difference.
TEST_P(OfficeListsImport, TheInventorysMovementsAreRecordedAndMoveTheirArticlesBalance) {
    make_office();
    const std::string types =
        "COMPANIA;TRANS;DESCRIPCION;AFEC_COSTO;DB_CR;IND_R_COSTO\n"
        "PRINCIPAL;EC;Entrada por compra;AM;DB;0\nPRINCIPAL;SD;Salida por dotación;AM;CR;1\n";
    ASSERT_EQ(import(types, "transacciones-inventario").status, 0);
    ASSERT_EQ(import("COMPANIA;BODEGA;ARTICULO;DESCRIPCION;GRUPO;UND;INDCONTROL;PRECIO\n"
                     "PRINCIPAL;01;GUANTES;Guantes de nitrilo;DOT;PAR;U;0\n",
                     "elementos-inventario")
                  .status,
              0);
    const std::string heading = "COMPANIA;BODEGA;DOCTO;ARTICULO;TRANS;F_TRANS;Q_MVMES;COSTO\n";
    const std::string first = "PRINCIPAL;01;OC-1;GUANTES;EC;2027-01-05;10;12000\n";
    const struct {
        const char* row;
        const char* fault;
    } refused[] = {
        {"PRINCIPAL;01;OC-9;BOTAS;EC;2027-01-05;10;12000",
         "campo ARTICULO: el artículo BOTAS no existe en la bodega 01"},
        {"PRINCIPAL;02;OC-9;GUANTES;EC;2027-01-05;10;12000",
         "campo ARTICULO: el artículo GUANTES no existe en la bodega 02"},
        {"PRINCIPAL;01;OC-9;GUANTES;XX;2027-01-05;10;12000",
         "campo TRANS: el tipo de transacción XX no existe"},
        {"PRINCIPAL;01;OC-9;GUANTES;EC;2027-01-05;0;12000",
         "campo Q_MVMES: la cantidad de un movimiento no puede ser 0"},
        {"PRINCIPAL;01;OC-9;GUANTES;EC;2027-01-05;10;-1", "campo COSTO: '-1' es negativo"},
        {"PRINCIPAL;01;OC-9;GUANTES;EC;;10;12000", "campo F_TRANS"},
    };
    for (const auto& k : refused) {
        expect_taken_or_refused("movimientos-inventario", heading + k.row + "\n", k.fault);
        // After a good row, the bad one refuses the whole file on its own line.
        SCOPED_TRACE(k.row);
        const testkit::CommandResult r =
            import(heading + first + k.row + "\n", "movimientos-inventario");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, std::string("línea 3, ") + k.fault)) << r.out;
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM MVM") + "/" + value("SELECT COUNT(*) FROM SAI"), "0/0");

    // Ten pairs bought at 12,000 and ten more at 15,000: four leave at the average,
    // 270,000 / 20 = 13,500, whatever cost the exit brings.
    const std::string month = first + "PRINCIPAL;01;OC-2;GUANTES;EC;2027-01-12;10;15000\n" +
                              "PRINCIPAL;01;SAL-1;GUANTES;SD;2027-01-20;4;\n";
    testkit::CommandResult r = import(heading + month, "movimientos-inventario");
    ASSERT_EQ(r.status, 0) << r.out;
    const char* existence = "inventory existence --articulo GUANTES --anio 2027 --mes 01 --costo";
    r = nomina(existence);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Existencia de GUANTES en 2027-01: 16\n")) << r.out;
    EXPECT_TRUE(has(r.out, "Costo unitario: 13.500\n")) << r.out;
    EXPECT_EQ(joined("SELECT DOCTO || ' ' || DB_CR || ' ' || UND || ' ' || GRUPOART || ' ' || "
                     "CAST(COSTO_TOTAL AS INTEGER) FROM MVM ORDER BY DOCTO",
                     "{}"),
              "OC-1 DB PAR DOT 120000|OC-2 DB PAR DOT 150000|SAL-1 CR PAR DOT 54000");

    // The exported file gives the movements back, the exit at its average cost, and taken
    // again it moves nothing.
    const std::string exported = dir_.file("movimientos.csv");
    r = nomina("export movimientos-inventario " + exported);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = testkit::read_lines(exported);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "PRINCIPAL;01;SAL-1;GUANTES;SD;2027-01-20;4;13500;");
    r = nomina("import movimientos-inventario " + exported);
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina(existence);
    EXPECT_TRUE(has(r.out, "Existencia de GUANTES en 2027-01: 16\n")) << r.out;

    // Twelve pairs in the first purchase: 22 in and the average (144,000 + 150,000) / 22.
    const std::string changed = heading + "PRINCIPAL;01;OC-1;GUANTES;EC;2027-01-05;12;12000\n";
    r = import(changed, "movimientos-inventario");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has(r.out, "no se cambia sin --reemplazar")) << r.out;
    r = nomina("import movimientos-inventario " + dir_.file("movimientos-inventario.csv") +
               " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    r = nomina(existence);
    EXPECT_TRUE(has(r.out, "Existencia de GUANTES en 2027-01: 18\n")) << r.out;
    EXPECT_TRUE(has(r.out, "Costo unitario: 13.363,64\n")) << r.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM MVM"), "3");
}

// A payroll adjustment by import: its type first, then Luz Marina Ospina's basic salary of
// January's first fortnight made good in the second. An adjustment of an employee, a concept
// or a type there is not, or made good in a period not after the one it corrects, is refused.
// The contributions paid to an administrator and their rows are taken the same way, and the
// current account lists them.
TEST_P(OfficeListsImport, AnAdjustmentIsMadeGoodLaterAndAPaymentToAnAdministratorIsListed) {
    make_office();
    const char* adjustment =
        "EMPLEADO;CONCEPTO;ANO;MES;PERIODO;ANO_ACT;MES_ACT;PERIODO_ACT;VALOR;TIPO_AJUSTE\n";
    const char* payment =
        "ANO;MES;EMP_SS;SUCURSAL;SERVICIO;VLR_FACT;VLR_LIQ;VLR_PAG;FORM_PAGO;F_PAGO\n";
    const char* payment_row = "ANO;MES;EMP_SS;SUCURSAL;SERVICIO;RENGLON;VLR_FACT;VLR_LIQ;VLR_PAG\n";
    const struct {
        const char* type;
        std::string text;
        const char* fault;  // null: taken
    } cases[] = {
        {"ajustes", std::string(adjustment) + "T01;0001;2027;01;1;2027;01;2;25000;01",
         "campo TIPO_AJUSTE: '01' no existe en TJE"},
        {"tipos-ajuste", "CODIGO;DESCRIPCION;CONTABILIZA;BANCO\n01;Corrección de novedades;S;N",
         nullptr},
        {"ajustes", std::string(adjustment) + "X99;0001;2027;01;1;2027;01;2;25000;01",
         "campo EMPLEADO: 'X99' no existe en EMP"},
        {"ajustes", std::string(adjustment) + "T01;9999;2027;01;1;2027;01;2;25000;01",
         "campo CONCEPTO: '9999' no existe en CPT"},
        {"ajustes", std::string(adjustment) + "T01;0001;2027;01;2;2027;01;1;25000;01",
         "campo PERIODO_ACT: el ajuste se hace en 2027-01/1, que no es posterior al periodo que "
         "corrige (2027-01/2)"},
        {"ajustes", std::string(adjustment) + "T01;0001;2027;01;1;2027;01;1;25000;01",
         "campo PERIODO_ACT"},
        {"ajustes", std::string(adjustment) + "T01;0001;2027;13;1;2028;01;1;25000;01",
         "campo MES: el periodo corregido 2027-13/1 no es un año, un mes de 01 a 12 y un periodo"},
        {"ajustes", std::string(adjustment) + "T01;0001;2027;01;1;2027;01;2;25000;01", nullptr},
        // A spread of the posted payroll over cost centres: its parts name it and a centre
        // the company has.
        {"partes-reparto", "CNSDNOM;CODIGODIST;PORCENTAJE;CCOSTO\nT01;100;100;100",
         "campo CNSDNOM: 'T01' no existe en DNOM"},
        {"repartos",
         "CNSDNOM;TIPO;INDICETRC;CODIGO;DESCRIPCION\nT01;MultipleEstEmp;CCOSTO;T01;"
         "Reparto de Luz Marina Ospina",
         nullptr},
        {"partes-reparto", "CNSDNOM;CODIGODIST;PORCENTAJE;CCOSTO\nT01;100;100;999",
         "campo CCOSTO: '999' no existe en CCO"},
        {"partes-reparto", "CNSDNOM;CODIGODIST;PORCENTAJE;CCOSTO\nT01;100;-5;",
         "campo PORCENTAJE: '-5' es negativo"},
        {"renglones-pago",
         "SERVICIO;RENGLON;DESCRIPCION;SIGNO;CTA_CONT;NATURA_CONT\nZZ;001;Aportes;+;;",
         "campo SERVICIO: 'ZZ' no existe en SER"},
        {"renglones-pago",
         "SERVICIO;RENGLON;DESCRIPCION;SIGNO;CTA_CONT;NATURA_CONT\nSA;001;Aportes;*;;",
         "campo SIGNO"},
        {"renglones-pago",
         "SERVICIO;RENGLON;DESCRIPCION;SIGNO;CTA_CONT;NATURA_CONT\nSA;001;Aportes "
         "obligatorios;+;237005;Debito",
         nullptr},
        {"pagos-administradoras",
         std::string(payment) + "2027;01;NOEXIS;PRINCIPAL;SA;800000;800000;800000;C;2027-02-10",
         "campo EMP_SS: 'NOEXIS' no existe en ESS"},
        {"pagos-administradoras",
         std::string(payment) + "2027;01;EPS037;NORTE;SA;800000;800000;800000;C;2027-02-10",
         "campo SUCURSAL: 'NORTE' no existe en SUC"},
        {"pagos-administradoras",
         std::string(payment) + "2027;01;EPS037;PRINCIPAL;SA;800000;800000;-1;C;2027-02-10",
         "campo VLR_PAG: '-1' es negativo"},
        {"pagos-administradoras",
         std::string(payment) + "2027;01;EPS037;PRINCIPAL;SA;800000;800000;800000;X;",
         "campo FORM_PAGO"},
        {"pagos-administradoras",
         std::string(payment) + "2027;01;EPS037;PRINCIPAL;SA;800000;800000;800000;C;2027-02-10",
         nullptr},
        {"detalle-pagos", std::string(payment_row) + "2027;01;EPS037;PRINCIPAL;ZZ;001;1;1;1",
         "campo SERVICIO: 'ZZ' no existe en SER"},
        // A row of a payment there is not, or not one of its service's rows.
        {"detalle-pagos", std::string(payment_row) + "2027;02;EPS037;PRINCIPAL;SA;001;1;1;1",
         "campo EMP_SS: no hay pago de 2027-02 a EPS037 en PRINCIPAL por SA"},
        {"detalle-pagos", std::string(payment_row) + "2027;01;EPS037;PRINCIPAL;SA;002;1;1;1",
         "campo RENGLON: '002' no es un renglón del servicio SA"},
        {"detalle-pagos",
         std::string(payment_row) + "2027;01;EPS037;PRINCIPAL;SA;001;800000;800000;800000",
         nullptr},
    };
    for (const auto& k : cases) expect_taken_or_refused(k.type, k.text + "\n", k.fault);
    EXPECT_EQ(joined("SELECT EMPLEADO || ' ' || CONCEPTO || ' ' || MES || '/' || PERIODO || ' ' || "
                     "MES_ACT || '/' || PERIODO_ACT || ' ' || CAST(VALOR AS INTEGER) FROM AJE",
                     "{}"),
              "T01 0001 01/1 01/2 25000");
    // The sign as the office writes it, though the export guards it against a spreadsheet.
    EXPECT_EQ(value("SELECT SIGNO FROM PGD"), "+");
    const testkit::CommandResult listed = nomina("payments --anio 2027 --mes 01");
    ASSERT_EQ(listed.status, 0) << listed.out;
    EXPECT_TRUE(has(listed.out, "EPS037")) << listed.out;
    EXPECT_TRUE(has(listed.out, "800.000")) << listed.out;
    // What was exported comes back unchanged.
    for (const char* type : {"ajustes", "pagos-administradoras", "detalle-pagos"})
        expect_exported(type, 2, true);
}

// An integral salary's benefits template and its concept, a fixed-term contract and a loan's
// receipt with its line by import, each after what it names: a template's concept without
// its template, a contract of a type there is not, a receipt in a collection period there is
// not or of another employee's loan, a line of a receipt there is not are refused.
TEST_P(OfficeListsImport, ATemplateAContractAndALoansReceiptAreTakenAfterWhatTheyName) {
    make_office();
    const char* concept_row = "EMPLEADO;CNSEMPB;CONCEPTO;VALOR;VALORLIQ\n";
    const char* contract = "EMPLEADO;TP_CONTR;F_VCMT_CONTR;F_INICIO_CONTR;NROCONTRATO;SALMES\n";
    const char* receipt = "CNSPMCC;N_PRESTAMO;EMPLEADO;ANO;MES;PERIODO;ESTADO;FECHA;VALOR\n";
    const char* line = "N_PRESTAMO;CONCEPTO;TPCUOTA;CNSPMCC;DEBITO\n";
    const struct {
        const char* type;
        std::string text;
        const char* fault;  // null: taken
    } cases[] = {
        {"conceptos-plantilla", std::string(concept_row) + "T03;PB-T03;0501;10;1000000",
         "campo CNSEMPB: 'PB-T03' no es una plantilla de beneficios del empleado T03"},
        {"plantillas-beneficios", "EMPLEADO;CNSEMPB;DESCRIPCION\nT03;PB-T03;Beneficios 2027",
         nullptr},
        {"conceptos-plantilla", std::string(concept_row) + "T03;PB-T03;9999;10;1000000",
         "campo CONCEPTO: '9999' no existe en CPT"},
        {"conceptos-plantilla", std::string(concept_row) + "T03;PB-T03;0501;10;-5",
         "campo VALORLIQ: '-5' es negativo"},
        {"conceptos-plantilla", std::string(concept_row) + "T03;PB-T03;0501;10;1000000", nullptr},
        {"contratos", std::string(contract) + "T01;ZZ;2027-11-30;2026-12-01;CT-01;1900000",
         "campo TP_CONTR: 'ZZ' no existe en CTB"},
        {"contratos", std::string(contract) + "T01;TF;2027-11-30;;CT-01;1900000",
         "campo F_INICIO_CONTR: no puede estar en blanco"},
        {"contratos", std::string(contract) + "T01;TF;2027-11-30;2026-12-01;CT-01;1900000",
         nullptr},
        {"prestamos",
         "N_PRESTAMO;EMPLEADO;CLASE_PRE;F_PRESTAMO;VALOR;MONTO_T;CUOTA;TIPO_NOM;CLASE_NOM;"
         "ESTADO\nLI-T02-1;T02;LI;2027-01-05;600000;600000;100000;01;01;1",
         nullptr},
        {"recibos-cuota",
         std::string(receipt) + "T02-2701;LI-T02-1;T02;2027;01;2;3;2027-01-20;100000",
         "campo PERIODO: el periodo de cobro 2027-01/2 no existe"},
        {"periodos-cobro",
         "ANO;MES;PERIODO;F_INI;F_FIN;F_VENCE;DESCRIPCION\n2027;01;2;2027-01-16;2027-01-31;"
         "2027-01-31;Segunda quincena de enero",
         nullptr},
        {"recibos-cuota",
         std::string(receipt) + "T02-2701;LI-T02-1;T01;2027;01;2;3;2027-01-20;100000",
         "campo EMPLEADO: el préstamo LI-T02-1 es del empleado T02, no de T01"},
        {"recibos-cuota",
         std::string(receipt) + "T02-2701;LI-T02-1;T02;2027;01;2;3;2027-01-20;100000", nullptr},
        {"detalle-recibos", std::string(line) + "LI-T02-1;1200;N;T02-9999;100000",
         "campo CNSPMCC: 'T02-9999' no existe en PMCC"},
        {"detalle-recibos", std::string(line) + "LI-T02-1;1200;N;T02-2701;100000", nullptr},
    };
    for (const auto& k : cases) expect_taken_or_refused(k.type, k.text + "\n", k.fault);
    EXPECT_EQ(joined("SELECT EMPLEADO || ' ' || CNSEMPB || ' ' || CONCEPTO || ' ' || CAST(VALOR AS "
                     "INTEGER) || ' ' || CAST(VALORLIQ AS INTEGER) FROM EMPC",
                     "{}"),
              "T03 PB-T03 0501 10 1000000");
    EXPECT_EQ(value("SELECT NROCONTRATO || ' ' || CAST(SALMES AS INTEGER) FROM ECNC WHERE "
                    "EMPLEADO = 'T01'"),
              "CT-01 1900000");
    EXPECT_EQ(joined("SELECT PMCD.CONCEPTO || ' ' || CAST(PMCD.DEBITO AS INTEGER) || ' ' || "
                     "PMCC.EMPLEADO FROM PMCD JOIN PMCC ON PMCC.CNSPMCC = PMCD.CNSPMCC",
                     "{}"),
              "1200 100000 T02");
    for (const char* type : {"plantillas-beneficios", "conceptos-plantilla", "contratos",
                             "periodos-cobro", "recibos-cuota", "detalle-recibos"})
        expect_exported(type, 2, true);
}

// The company's books by import, each file after the ones it names: January 2027 closed
// after open-year opened it, the closing date, the numbering of the payment orders'
// disbursements, the vouchers of bank movements and payables (the standard EGR), its cash
// account with its sums and its opening balance of January. Each bad row is refused with its
// line and nothing written; the balances show the imported one, the same file imported again
// changes nothing, and the export gives the rows back.
TEST_P(OfficeListsImport, TheCompanysBooksAreTakenEachAfterTheRowsItNames) {
    make_office();
    const std::string month = "COMPANIA;ANO;MES;CERRADO;FECHAINI;FECHAFIN\n";
    const std::string numbering =
        "COMPANIA;DOCUMENTO;DESCRIPCION;MJSEDE;TPALERTA;TPLIMITE;NROINFORMATIVO\n";
    const std::string bank = "COMPANIA;COMPROBANTE\n";
    const std::string documents = "CLASE;CBTE_FCT;CBTE_NDC;CBTE_DFR\n";
    const std::string account = "COMPANIA;CUENTA;DESCRIPCION;IND_APLICA\n";
    const std::string sum = "COMPANIA;CUENTA;CUENTASUMA\n";
    // A balance names every structure of its key, blank the ones it does not carry.
    const std::string balance =
        "COMPANIA;ANO;MES;CUENTA;UBICACION;IDTERCERO;CCOSTO;AREA;DPTO;GRUPO;SUBGRUPO;PRODUCTO;"
        "SECCION;SUCURSAL;PROYECTO;SALDOINICIAL;DEBITOS;CREDITOS\n";
    const struct {
        const char* type;
        std::string text;
        const char* fault;  // null: taken
    } cases[] = {
        {"meses-contables", month + "PRINCIPAL;2027;13;1;2027-12-01;2027-12-31",
         "campo MES: '13' no es un mes"},
        {"meses-contables", month + "PRINCIPAL;2026;12;1;2026-11-30;2026-12-31",
         "campo FECHAINI: 2026-11-30 no es un día del mes 2026-12"},
        {"meses-contables", month + "PRINCIPAL;2026;12;1;2026-12-20;2026-12-10",
         "campo FECHAFIN: el mes termina el 2026-12-10, antes de empezar el 2026-12-20"},
        {"meses-contables", month + "PRINCIPAL;2026;12;2;2026-12-01;2026-12-31",
         "campo CERRADO: '2' no es un valor de CERRADO"},
        // The month before the year open-year opened, closed as the office kept it.
        {"meses-contables", month + "PRINCIPAL;2026;12;1;2026-12-01;2026-12-31", nullptr},
        {"cierre-contable", "COMPANIA;FECHACIERRE\nPRINCIPAL;", "campo FECHACIERRE"},
        {"cierre-contable", "COMPANIA;FECHACIERRE\nPRINCIPAL;2027-01-31", nullptr},
        {"consecutivos-documentos",
         numbering + "PRINCIPAL;PCIG;Egresos de órdenes de pago;;Informativo;Mes;5",
         "campo TPLIMITE: 'Mes' no es un valor de TPLIMITE"},
        {"consecutivos-documentos",
         numbering + "PRINCIPAL;PCIG;Egresos de órdenes de pago;;Informativo;Numero;-5",
         "campo NROINFORMATIVO: '-5' es negativo"},
        {"consecutivos-documentos",
         numbering + "PRINCIPAL;PCIG;Egresos de órdenes de pago;pegada;informativo;numero;5",
         nullptr},
        {"comprobante-bancos", bank + "PRINCIPAL;CB",
         "campo COMPROBANTE: 'CB' no es un comprobante de la compañía PRINCIPAL"},
        {"comprobante-bancos", bank + "PRINCIPAL;EGR", nullptr},
        {"comprobantes-documentos", documents + "X;EGR;;", "campo CLASE: 'X' no es un valor"},
        {"comprobantes-documentos", documents + "P;EGR;ZZ;", "campo CBTE_NDC: 'ZZ' no es un "},
        {"comprobantes-documentos", documents + "P;EGR;;", nullptr},
        {"cuentas-compania", account + "PRINCIPAL;0110;Caja;",
         "campo CUENTA: '0110' no es una cuenta del PUC"},
        {"cuentas-compania", account + "PRINCIPAL;11050501;Caja general;9",
         "campo IND_APLICA: '9' no es un valor de IND_APLICA"},
        // A sum of an account the company has not yet.
        {"sumas-cuentas", sum + "PRINCIPAL;11050501;1105",
         "campo CUENTA: '11050501' no es una cuenta de la compañía PRINCIPAL"},
        {"cuentas-compania", account + "PRINCIPAL;11050501;Caja general;", nullptr},
        {"sumas-cuentas", sum + "PRINCIPAL;11050501;1110",
         "campo CUENTASUMA: '1110' no es la cuenta 11050501 ni una de sus cuentas mayores"},
        {"sumas-cuentas", sum + "PRINCIPAL;11050501;11050501\nPRINCIPAL;11050501;1105", nullptr},
        {"saldos-contables", balance + "PRINCIPAL;2027;00;11050501;;;;;;;;;;;;2500000;0;0",
         "campo MES: '00' no es un mes"},
        {"saldos-contables", balance + "PRINCIPAL;2027;01;5105;;;;;;;;;;;;0;0;0",
         "campo CUENTA: '5105' no es una cuenta de la compañía PRINCIPAL ni una de sus sumas"},
    };
    for (const auto& k : cases) expect_taken_or_refused(k.type, k.text + "\n", k.fault);
    EXPECT_EQ(value("SELECT COUNT(*) FROM SAC"), "0");
    EXPECT_EQ(value("SELECT MJSEDE || ' ' || TPALERTA || ' ' || TPLIMITE FROM GCSP"),
              "PEGADA Informativo Numero");

    // open-year opened January: closing it changes the row, only when the office says so.
    testkit::CommandResult r =
        import(month + "PRINCIPAL;2027;01;1;2027-01-01;2027-01-31\n", "meses-contables");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has(r.out,
                    "ya existe y el archivo la cambia (CERRADO): no se cambia sin "
                    "--reemplazar"))
        << r.out;
    r = nomina("import meses-contables " + dir_.file("meses-contables.csv") + " --reemplazar");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(joined("SELECT ANO || MES || ':' || CERRADO FROM CPC WHERE ANO || MES < '202703' "
                     "ORDER BY ANO, MES",
                     "{}"),
              "202612:1|202701:1|202702:0");

    // The cash account and its parent open January with 2,500,000; the same balance of the
    // account by cost centre is a row of its own.
    const std::string opening = balance +
                                "PRINCIPAL;2027;01;11050501;;;;;;;;;;;;2500000;0;0\n"
                                "PRINCIPAL;2027;01;1105;;;;;;;;;;;;2500000;0;0\n"
                                "PRINCIPAL;2027;01;11050501;;;100;;;;;;;;;2500000;0;0\n";
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        r = import(opening, "saldos-contables");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(value("SELECT COUNT(*) FROM SAC"), "3");
        EXPECT_EQ(value("SELECT COUNT(DISTINCT CNSSAC) FROM SAC WHERE CNSSAC <> ''"), "3");
    }
    r = nomina("accounting balances --anio 2027 --mes 01 --cuenta 1105");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "1105\t\t$ 2.500.000\t$ 0\t$ 0\t$ 2.500.000")) << r.out;

    for (const auto& [type, rows] :
         {std::pair{"saldos-contables", 4u}, std::pair{"sumas-cuentas", 3u},
          std::pair{"cuentas-compania", 2u}, std::pair{"comprobantes-documentos", 2u},
          std::pair{"meses-contables", 14u}, std::pair{"cierre-contable", 2u}})
        expect_exported(type, rows);
    EXPECT_EQ(testkit::read_lines(dir_.file("exportado-saldos-contables.csv"))[1],
              "PRINCIPAL;2027;01;;1105;;;;;;;;;;;2500000;0;0");
}

INSTANTIATE_TEST_SUITE_P(Engines, OfficeListsImport, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace office_lists_import_test
