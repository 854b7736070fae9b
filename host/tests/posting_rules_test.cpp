// An office's posting rules name only what its company has: a rule whose cost centre, third
// party or source of the centre is not one is refused at import with its line, as are a cost
// centre whose part of the account no account of the chart starts with and a contributor
// type whose PILA code is not two digits; and the review of a posted voucher flags the lines
// whose cost centre or third party the company lacks, without flagging the standard ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "host/tests/office_company.h"
#include "testkit/testkit.h"

namespace {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class PostingRules : public OfficeCompanyTest {
  protected:
    PostingRules() : OfficeCompanyTest("empresa.db") {}
    // The office's company of docs/import/oficina, its year open and its first fortnight paid.
    void make_office() {
        make_office_from_files();
        if (HasFatalFailure()) return;
        ASSERT_EQ(nomina("payroll --anio 2027 --mes 01 --periodo 1").status, 0);
    }
    testkit::CommandResult import(const std::string& type, const std::string& text) {
        const std::string file = dir_.file(type + ".csv");
        std::ofstream(file) << text;
        return nomina("import " + type + " " + file + " --reemplazar");
    }
};

TEST_P(PostingRules, ARuleNamingWhatTheCompanyLacksIsRefusedWithItsLine) {
    make_office();
    ASSERT_EQ(import("centros-costo", "CCOSTO;DESCRIPCION;COD_CONTABLE\nVEN;Ventas;52\n").status,
              0);
    const std::string heading =
        "CONCEPTO;COMPROBANTE;TP_FTE;IDF_PRV;TIPOCTAAMA;TIPO;CUENTA;IND_TERCERO;NIT;IND_CCO;"
        "CCOSTO;ESTRUCTURA;IND_APLICA\n";
    const struct {
        const char* rule;   // the rule's line after the heading
        const char* fault;  // what the import says of it; null: taken
    } cases[] = {
        {"0001;NOM;L;N;;D;510506;E;;Particular;NOEXISTE;CCOSTO;1",
         "campo CCOSTO: el centro de costo 'NOEXISTE' no existe (CCO)"},
        {"0001;NOM;L;N;;D;510506;E;;Particular;;CCOSTO;1",
         "campo CCOSTO: la regla Particular toma el centro de costo de CCOSTO, que está en "
         "blanco"},
        {"0001;NOM;L;N;;D;510506;E;;Otro;;CCOSTO;1",
         "campo IND_CCO: 'Otro' no es un valor de IND_CCO: Movimiento el del movimiento, "
         "Empleado el del empleado, Particular el de CCOSTO, No no lleva"},
        {"0001;NOM;L;N;;D;510506;E;;;;CCOSTO;1", "campo IND_CCO: en blanco no dice de dónde"},
        {"1100;NOM;L;N;;C;236505;T;ABCDEF;No;;CCOSTO;1", "campo NIT: 'ABCDEF' no es un NIT"},
        {"1100;NOM;L;N;;C;236505;T;800.197.268;No;;CCOSTO;1",
         "campo NIT: '800.197.268' no es un NIT"},
        {"1001;NOM;L;N;;C;237005;T;%SA;No;;CCOSTO;1",
         "campo NIT: '%SA' no nombra a la administradora de un servicio"},
        {"1001;NOM;L;N;;C;237005;T;%%;No;;CCOSTO;1",
         "campo NIT: '%%' no nombra a la administradora de un servicio"},
        // What the company has is taken: its centre, a service's administrator, a NIT; a
        // listed value in lower case is stored as listed.
        {"0001;NOM;L;N;;D;510506;E;;movimiento;;CCOSTO;1", nullptr},
        {"0001;NOM;L;N;;D;510506;E;;Particular;VEN;CCOSTO;1", nullptr},
        {"1001;NOM;L;N;;C;237005;T;%SA%;No;;CCOSTO;1", nullptr},
        {"1100;NOM;L;N;;C;236505;T;800197268;No;;CCOSTO;1", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.rule);
        const testkit::CommandResult r = import("reglas-contables", heading + k.rule + "\n");
        if (!k.fault) {
            EXPECT_EQ(r.status, 0) << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, std::string("línea 2, ") + k.fault)) << r.out;
        EXPECT_TRUE(has(r.out, "no se escribió nada")) << r.out;
    }
    EXPECT_EQ(value("SELECT IND_CCO || ' ' || CCOSTO FROM CCU WHERE CONCEPTO = '0001' AND "
                    "COMPROBANTE = 'NOM' AND TIPO = 'D'"),
              "Particular VEN");
}

// A cost centre's part of the account starts accounts of the chart; a contributor type's
// codes of the PILA file are two digits.
TEST_P(PostingRules, ACostCentresAccountIsInTheChartAndAContributorTypesCodeIsTwoDigits) {
    ASSERT_EQ(nomina("init").status, 0);
    const struct {
        const char* type;
        const char* text;
        const char* fault;  // null: taken
    } cases[] = {
        {"centros-costo", "CCOSTO;DESCRIPCION;COD_CONTABLE\nPLA;Planta;72\n",
         "campo COD_CONTABLE: ninguna cuenta del plan (PUC) empieza por '72'"},
        {"centros-costo", "CCOSTO;DESCRIPCION;COD_CONTABLE\nPLA;Planta;7A\n",
         "campo COD_CONTABLE: '7A' no es la parte de una cuenta del PUC"},
        {"centros-costo", "CCOSTO;DESCRIPCION;COD_CONTABLE\nVEN;Ventas;52\n", nullptr},
        {"tipos-cotizante",
         "TIPO_COTIZANTE;DESCRIPCION;COD_TIPO;COD_SUBTIPO\n01;Dependiente;A1;00\n",
         "campo COD_TIPO: 'A1' no es un código de la planilla: dos dígitos"},
        {"tipos-cotizante",
         "TIPO_COTIZANTE;DESCRIPCION;COD_TIPO;COD_SUBTIPO\n01;Dependiente;1;00\n",
         "campo COD_TIPO: '1' no es un código de la planilla"},
        {"tipos-cotizante",
         "TIPO_COTIZANTE;DESCRIPCION;COD_TIPO;COD_SUBTIPO\n01;Dependiente;01;X\n",
         "campo COD_SUBTIPO: 'X' no es un código de la planilla"},
        {"tipos-cotizante",
         "TIPO_COTIZANTE;DESCRIPCION;COD_TIPO;COD_SUBTIPO\n01;Dependiente;01;00\n", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        const testkit::CommandResult r = import(k.type, k.text);
        if (!k.fault) {
            EXPECT_EQ(r.status, 0) << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, std::string("línea 2, ") + k.fault)) << r.out;
    }
    // With the plant's accounts in the chart, its part is taken.
    ASSERT_EQ(import("cuentas", "CUENTA;NOMCUENTA\n720506;Sueldos (costo de producción)\n").status,
              0);
    EXPECT_EQ(import("centros-costo", "CCOSTO;DESCRIPCION;COD_CONTABLE\nPLA;Planta;72\n").status,
              0);
}

// Rules an older database kept (written before the import checked them) post lines on a
// cost centre and a third party the company lacks: the review of the voucher's errors flags
// each of them, and none of the standard posting's lines.
TEST_P(PostingRules, TheReviewFlagsTheLinesWhoseCostCentreOrThirdPartyTheCompanyLacks) {
    make_office();
    const std::string post = "post --anio-contable 2027 --mes-contable 01";
    const std::string review =
        "posting-review --anio-contable 2027 --mes-contable 01 --comprobante NOM --errores";
    ASSERT_EQ(nomina(post).status, 0);
    testkit::CommandResult r = nomina(review);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "  ninguna\n")) << r.out;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(
            c.exec("UPDATE CCU SET IND_CCO = 'Particular', CCOSTO = 'NOEXISTE' WHERE "
                   "CONCEPTO = '0001' AND COMPROBANTE = 'NOM' AND TIPO = 'D'"))
            << rt::driver_message();
        ASSERT_TRUE(
            c.exec("UPDATE CCU SET IND_TERCERO = 'T', NIT = 'ABCDEF' WHERE CONCEPTO = "
                   "'0001' AND COMPROBANTE = 'NOM' AND TIPO = 'C'"))
            << rt::driver_message();
    }
    r = nomina(post);
    ASSERT_EQ(r.status, 0) << r.out;
    // Lines in error are the review's finding: its own exit status.
    r = nomina(review);
    ASSERT_EQ(r.status, 3) << r.out;
    const std::string lines =
        value("SELECT COUNT(*) FROM MCN WHERE ANO = '2027' AND MES = '01' AND CONCEPTO = '0001'");
    ASSERT_NE(lines, "0");
    // Each salary line flagged once, on its side: the debit for its centre, the credit for
    // its third party.
    std::size_t centres = 0, parties = 0;
    for (std::size_t at = r.out.find("Error Centro de Costo No Existe"); at != std::string::npos;
         at = r.out.find("Error Centro de Costo No Existe", at + 1))
        ++centres;
    for (std::size_t at = r.out.find("Error Tercero No Existe"); at != std::string::npos;
         at = r.out.find("Error Tercero No Existe", at + 1))
        ++parties;
    EXPECT_EQ(std::to_string(centres + parties), lines) << r.out;
    EXPECT_GT(centres, 0u) << r.out;
    EXPECT_GT(parties, 0u) << r.out;
    EXPECT_TRUE(has(r.out, "tercero ABCDEF")) << r.out;
}

// The account parts of a rule name it by its codes, as the rules' file does: a part of a rule
// there is is taken and points at it, one of no rule or past the account's thirty positions is
// refused; a rule whose account the office changes keeps its parts, which follow the account
// the postings read them by; and a database's parts written before the codes were kept get
// them from their rule when a file of parts is imported, which then finds them.
TEST_P(PostingRules, AnAccountPartNamesItsRuleByItsCodesAndFollowsTheRulesAccount) {
    ASSERT_EQ(nomina("init").status, 0);
    const std::string heading =
        "CONCEPTO;COMPROBANTE;TP_FTE;IDF_PRV;TIPOCTAAMA;TIPO;PRIORIDAD;P_INI;LONGITUD;VARIABLE_;"
        "INDRESTRICCION;INDICE\n";
    const struct {
        const char* part;
        const char* fault;
    } refused[] = {
        {"0001;PRV;L;N;;D;1;1;2;Ta;No;",
         "campo CONCEPTO: no hay regla contable 0001/PRV/L/N/(en blanco)/D"},
        {"0001;NOM;L;N;Empresa;D;1;1;2;Ta;No;",
         "campo CONCEPTO: no hay regla contable 0001/NOM/L/N/Empresa/D"},
        {"0001;NOM;L;N;;D;2;29;3;Ta;No;",
         "campo P_INI: la sustitución escribe las posiciones 29 a 31"},
        {"0001;NOM;L;N;;D;2;0;2;Ta;No;",
         "campo P_INI: la sustitución escribe las posiciones 0 a 1"},
        {"0001;NOM;L;N;;D;2;1;0;Ta;No;",
         "campo LONGITUD: la sustitución no escribe ninguna posición"},
        {"0001;NOM;L;N;;D;2;1;2;Ta;Otra;", "campo INDRESTRICCION: 'Otra' no es un valor"},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.part);
        const testkit::CommandResult r = import("partes-cuenta", heading + k.part + "\n");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, std::string("línea 2, ") + k.fault)) << r.out;
        EXPECT_TRUE(has(r.out, "no se escribió nada")) << r.out;
    }
    const std::string parts = "SELECT COUNT(*) FROM CPS";
    const std::string standard = value(parts);
    ASSERT_NE(standard, "0");

    // The salaries payable by the employee's cost centre in positions 7 and 8: the salary's
    // credit rule takes it.
    testkit::CommandResult r = import("partes-cuenta", heading + "0001;NOM;L;N;;C;1;7;2;C1;No;\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string rule_of =
        "SELECT CCU.CNSCCU || ' ' || CCU.CUENTA FROM CCU WHERE CONCEPTO = "
        "'0001' AND COMPROBANTE = 'NOM' AND IDF_PRV = 'N' AND TIPO = ";
    const std::string part_of =
        "SELECT CPS.CNSCCU || ' ' || CPS.CUENTA FROM CPS WHERE CONCEPTO = "
        "'0001' AND COMPROBANTE = 'NOM' AND IDF_PRV = 'N' AND TIPO = ";
    EXPECT_EQ(value(part_of + "'C' AND P_INI = 7"), value(rule_of + "'C'"));
    EXPECT_NE(value(rule_of + "'C'").find(" 250505"), std::string::npos);

    // The office posts its salaries to wages (510512): the rule's cost-centre part goes with
    // it, and no part is left on an account its rule no longer has.
    r = import("reglas-contables",
               "CONCEPTO;COMPROBANTE;TP_FTE;IDF_PRV;TIPOCTAAMA;TIPO;CUENTA;IND_TERCERO;IND_CCO;"
               "ESTRUCTURA;IND_APLICA\n0001;NOM;L;N;;D;510512;E;Movimiento;CCOSTO;1\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(value(rule_of + "'D'").find(" 510512"), std::string::npos);
    EXPECT_EQ(value(part_of + "'D'"), value(rule_of + "'D'"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPS JOIN CCU ON CCU.CNSCCU = CPS.CNSCCU AND CCU.CUENTA "
                    "= CPS.CUENTA AND CCU.CONCEPTO = CPS.CONCEPTO AND CCU.COMPROBANTE = "
                    "CPS.COMPROBANTE AND CCU.TIPO = CPS.TIPO"),
              value(parts));

    // A part written before the rules' codes were kept (by its rule's id alone) is named by
    // its rule when an import of parts names it: found by them, not written twice.
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(
            c.exec("UPDATE CPS SET COMPROBANTE = '', TP_FTE = '', IDF_PRV = '', TIPO = "
                   "'' WHERE CONCEPTO = '0030' AND COMPROBANTE = 'NOM'"))
            << rt::driver_message();
    }
    r = import("partes-cuenta", heading + "0030;NOM;L;N;;D;1;1;2;Ta;No;\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "sin cambios: 1")) << r.out;
    EXPECT_EQ(joined("SELECT COMPROBANTE || TP_FTE || IDF_PRV || TIPO FROM CPS WHERE CONCEPTO = "
                     "'0030' ORDER BY COMPROBANTE",
                     "{}"),
              "LIQLLD|NOMLND");
    EXPECT_EQ(value(parts), std::to_string(std::stoul(standard) + 1));
    const std::string exported = dir_.file("exportado.csv");
    r = nomina("export partes-cuenta " + exported);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = testkit::read_lines(exported);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0001;1;7;2;C1;;;No;;;;;;NOM;L;N;;C"),
              lines.end());
    EXPECT_EQ(lines.size(), std::stoul(standard) + 2);
}

// An office's own set of rules of a voucher and source takes the place of every rule of
// them: the rules of those kinds the file lacks go with their account parts, in the import's
// one transaction; the other kinds stay, and a file with a fault changes nothing.
TEST_P(PostingRules, AnOfficesOwnRulesOfAKindReplaceTheWholeKind) {
    make_office_from_files();
    if (HasFatalFailure()) return;
    const std::string rules = "SELECT COUNT(*) FROM CCU WHERE COMPROBANTE = '{}'",
                      parts = "SELECT COUNT(*) FROM CPS WHERE COMPROBANTE = '{}'";
    const auto count = [&](const std::string& sql, const char* voucher) {
        std::string q = sql;
        q.replace(q.find("{}"), 2, voucher);
        return value(q);
    };
    const std::string liq_rules = count(rules, "LIQ"), liq_parts = count(parts, "LIQ");
    const std::string nom_rules = count(rules, "NOM"), nom_parts = count(parts, "NOM");
    ASSERT_GT(std::stol(nom_rules), 2);
    ASSERT_GT(std::stol(nom_parts), 1);
    const std::string heading =
        "CONCEPTO;COMPROBANTE;TP_FTE;IDF_PRV;TIPOCTAAMA;TIPO;CUENTA;IND_TERCERO;NIT;IND_CCO;"
        "CCOSTO;ESTRUCTURA;IND_APLICA\n";
    const std::string own =
        "0001;NOM;L;N;;D;510506;E;;Movimiento;;CCOSTO;1\n"
        "0001;NOM;L;N;;C;250505;E;;No;;CCOSTO;1\n"
        "0040;EGR;L;N;;D;510545;E;;Movimiento;;CCOSTO;1\n"
        "0040;EGR;L;N;;C;250505;E;;No;;CCOSTO;1\n";
    const auto write = [&](const std::string& text) {
        const std::string file = dir_.file("reglas.csv");
        std::ofstream(file) << text;
        return nomina("import reglas-contables " + file + " --reemplazar-clases");
    };
    // A fault in the file's last row: nothing removed, nothing written.
    testkit::CommandResult r =
        write(heading + own + "1100;NOM;L;N;;C;236505;T;ABCDEF;No;;CCOSTO;1\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has(r.out, "campo NIT: 'ABCDEF' no es un NIT")) << r.out;
    EXPECT_EQ(count(rules, "NOM"), nom_rules);
    EXPECT_EQ(count(parts, "NOM"), nom_parts);
    EXPECT_EQ(count(rules, "EGR"), "0");
    // A type whose rows have no kind is not replaced by kinds.
    r = nomina("import centros-costo " + dir_.file("reglas.csv") + " --reemplazar-clases");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "--reemplazar-clases no sirve para centros-costo")) << r.out;

    r = write(heading + own);
    ASSERT_EQ(r.status, 0) << r.out;
    const long removed = std::stol(nom_rules) - 2, parts_removed = std::stol(nom_parts) - 1;
    EXPECT_TRUE(
        has(r.out, "nuevas: 2, cambiadas: 0, sin cambios: 2, quitadas: " + std::to_string(removed) +
                       " y sus partes de cuenta: " + std::to_string(parts_removed)))
        << r.out;
    EXPECT_EQ(joined("SELECT CONCEPTO || COMPROBANTE || TIPO || CUENTA FROM CCU WHERE COMPROBANTE "
                     "IN ('NOM', 'EGR') ORDER BY COMPROBANTE, TIPO",
                     "{}"),
              "0040EGRC250505|0040EGRD510545|0001NOMC250505|0001NOMD510506");
    // The expense rule kept keeps its part; no part is left without its rule.
    EXPECT_EQ(joined("SELECT CONCEPTO || TIPO FROM CPS WHERE COMPROBANTE = 'NOM'", "{}"), "0001D");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CPS WHERE NOT EXISTS (SELECT 1 FROM CCU WHERE "
                    "CCU.CNSCCU = CPS.CNSCCU)"),
              "0");
    EXPECT_EQ(count(rules, "LIQ"), liq_rules);
    EXPECT_EQ(count(parts, "LIQ"), liq_parts);
    // The same file again removes nothing more.
    r = write(heading + own);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "sin cambios: 4, quitadas: 0 y sus partes de cuenta: 0")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingRules, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
