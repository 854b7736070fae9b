// Every kind of file `nomina import --ayuda` lists, exported and imported back on a database
// made by init alone and on the demo company, on SQLite and on a server: each export is a
// file its import takes as it is, changing nothing, and exporting again gives the same bytes.
// And who changes the standard configuration: the law's surcharges, the standard concepts and
// every standard row of an office's lists are the administrator's role's, an office's own
// concept and rows its payroll clerk's, by role alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/tests/office_company.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class EveryImportType : public OfficeCompanyTest {
  protected:
    EveryImportType() : OfficeCompanyTest("empresa.db") {}
    // The codes of the kinds of file the import's help lists ("EMP (empleados), ...").
    std::vector<std::string> listed_types() {
        const Outcome help = nomina("import --ayuda");
        EXPECT_EQ(help.status, 0) << help.out;
        static const std::regex type("([A-Z0-9]{2,4}) \\(([a-z][a-z-]*)\\)");
        std::vector<std::string> out;
        const std::string text = rt::replace_all(help.out, "\n", " ");
        for (std::sregex_iterator m(text.begin(), text.end(), type), e; m != e; ++m) {
            const std::string code = (*m)[1];
            if (std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
        }
        return out;
    }
    // Each type exported, imported back and exported again.
    void round_trip(const char* company) {
        const std::vector<std::string> types = listed_types();
        // The help lists every kind, the configuration's last among them.
        ASSERT_GE(types.size(), 36u);
        EXPECT_EQ(types.front(), "EMP");
        EXPECT_NE(std::find(types.begin(), types.end(), "CPT"), types.end());
        EXPECT_NE(std::find(types.begin(), types.end(), "RLG"), types.end());
        for (const std::string& type : types) {
            SCOPED_TRACE(std::string(company) + " " + type);
            const std::string first = dir_.file(type + "-1.csv"),
                              second = dir_.file(type + "-2.csv");
            const Outcome e = nomina("export " + type + " " + first);
            ASSERT_EQ(e.status, 0) << e.out;
            const std::string text = testkit::read_file(first);
            ASSERT_FALSE(text.empty()) << e.out;
            const Outcome i = nomina("import " + type + " " + first);
            EXPECT_EQ(i.status, 0) << i.out;
            EXPECT_NE(i.out.find("(nuevas: 0, cambiadas: 0, sin cambios: "), std::string::npos)
                << i.out;
            const Outcome again = nomina("export " + type + " " + second);
            ASSERT_EQ(again.status, 0) << again.out;
            EXPECT_EQ(testkit::read_file(second), text);
        }
    }
};

TEST_P(EveryImportType, ExportsAndGoesBackUnchangedOnAnInitDatabase) {
    const Outcome init = nomina("init");
    ASSERT_EQ(init.status, 0) << init.out;
    round_trip("init");
    // The concepts' file holds the standard concepts, each with a blank CONCEPTO_BASE.
    const std::vector<std::string> concepts = testkit::read_lines(dir_.file("CPT-1.csv"));
    ASSERT_GT(concepts.size(), 50u);
    EXPECT_NE(concepts[0].find(";CONCEPTO_BASE"), std::string::npos) << concepts[0];
    EXPECT_EQ(concepts[1].back(), ';') << concepts[1];
}

TEST_P(EveryImportType, ExportsAndGoesBackUnchangedOnTheDemo) {
    const Outcome demo = nomina("demo");
    ASSERT_EQ(demo.status, 0) << demo.out;
    round_trip("demo");
}

INSTANTIATE_TEST_SUITE_P(Engines, EveryImportType, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

// The office's payroll clerk (role nomina) and its administrator (role administrador, the
// system user who made the database), on a database made by init.
class ConfigurationRights : public OfficeCompanyTest {
  protected:
    ConfigurationRights() : OfficeCompanyTest("empresa.db") {}
    void SetUp() override {
        OfficeCompanyTest::SetUp();
        if (IsSkipped()) return;
        Outcome r = nomina("init");
        ASSERT_EQ(r.status, 0) << r.out;
        r = nomina("rights --user luis --rol nomina");
        ASSERT_EQ(r.status, 0) << r.out;
        r = nomina("rights --user marta --rol seguridad-social");
        ASSERT_EQ(r.status, 0) << r.out;
        r = nomina("rights --user jorge --rol contabilidad");
        ASSERT_EQ(r.status, 0) << r.out;
    }
    Outcome import(const std::string& type, const std::string& text, const std::string& as,
                   const std::string& extra = {}) {
        const std::string path = dir_.file(type + ".csv");
        std::ofstream(path, std::ios::binary) << text;
        return nomina("import " + type + " " + path + (as.empty() ? "" : " --usuario " + as) + " " +
                      extra);
    }
};

TEST_P(ConfigurationRights, TheStandardConfigurationIsTheAdministratorsAndTheOfficesOwnTheClerks) {
    struct Case {
        const char* what;
        const char* type;
        const char* text;
        const char* extra;
        int clerk;  // luis's exit status; the administrator's is 0
        const char* said;
    } cases[] = {
        {"the law's surcharges", "recargos-ley", "CLAVE;F_DESDE;VALOR\nHED;2030-01-01;30\n", "", 1,
         "no tiene derecho a Nomina:ConfiguracionEstandar (rol administrador)"},
        {"a standard concept's name", "conceptos",
         "CONCEPTO;DESCRIPCION\n0030;Extra diurna de la oficina\n", "--reemplazar", 1,
         "línea 2, campo CONCEPTO: el concepto 0030 es de la configuración estándar: solo lo "
         "cambia el rol administrador (Nomina:ConfiguracionEstandar)"},
        {"a standard concept's variable", "variables-concepto",
         "CONCEPTO;RELACION;ARGUMENTO;VARIABLE_;TP_VARIABLE;DATO\n0030;NO;NO;Tope;Numerica;5\n", "",
         1, "línea 2, campo CONCEPTO: el concepto 0030 es de la configuración estándar"},
        {"a standard concept in a grouping", "agrupaciones-conceptos",
         "AGRUPACION;CONCEPTO;SIGNO;PORCENT\nPRIM;0030;+;50\n", "--reemplazar", 1,
         "línea 2, campo CONCEPTO: el concepto 0030 es de la configuración estándar"},
        // The office's own concept, taken from the standard one, then changed: the clerk's.
        {"a standard concept's electronic group", "conceptos-nomina-electronica",
         "CONCEPTO;GRUPO;DESCRIPCION\n0050;BonificacionS;\n", "--reemplazar", 1,
         "línea 2, campo CONCEPTO: el grupo en la nómina electrónica del concepto 0050 es de la "
         "configuración estándar"},
        {"an office's own concept", "conceptos",
         "CONCEPTO;DESCRIPCION;CONCEPTO_BASE\n0930;Horas extras de quirófano;0030\n", "", 0,
         "nuevas: 1"},
        {"an office's own concept's electronic group", "conceptos-nomina-electronica",
         "CONCEPTO;GRUPO;DESCRIPCION\n0930;HED;\n", "", 0, "nuevas: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome clerk = import(c.type, c.text, "luis", c.extra);
        EXPECT_EQ(clerk.status, c.clerk) << clerk.out;
        EXPECT_NE(clerk.out.find(c.said), std::string::npos) << clerk.out;
        if (c.clerk != 0) {
            // A row refused names its line, and the file is refused whole.
            if (std::string(c.said).rfind("línea", 0) == 0) {
                EXPECT_NE(clerk.out.find("no se escribió nada"), std::string::npos) << clerk.out;
            }
            const Outcome admin = import(c.type, c.text, "", c.extra);
            EXPECT_EQ(admin.status, 0) << admin.out;
        }
    }
    EXPECT_EQ(value("SELECT DESCRIPCION FROM CPT WHERE CONCEPTO = '0030'"),
              "Extra diurna de la oficina");
    EXPECT_EQ(value("SELECT COUNT(*) FROM RLG WHERE CLAVE = 'HED' AND F_DESDE = '20300101' AND "
                    "VALOR = 30"),
              "1");
    // The clerk's own concept stays his: its name, its variables, its groupings.
    for (const auto& [type, text] : std::vector<std::pair<std::string, std::string>>{
             {"conceptos", "CONCEPTO;DESCRIPCION\n0930;Extras de quirófano\n"},
             {"variables-concepto",
              "CONCEPTO;RELACION;ARGUMENTO;VARIABLE_;TP_VARIABLE;DATO\n0930;NO;NO;Tope;Numerica;"
              "5\n"},
             {"agrupaciones-conceptos", "AGRUPACION;CONCEPTO;SIGNO;PORCENT\nPRIM;0930;+;50\n"}}) {
        SCOPED_TRACE(type);
        const Outcome r = import(type, text, "luis", "--reemplazar");
        EXPECT_EQ(r.status, 0) << r.out;
    }
    EXPECT_EQ(value("SELECT DESCRIPCION FROM CPT WHERE CONCEPTO = '0930'"), "Extras de quirófano");
    EXPECT_EQ(value("SELECT COUNT(*) FROM CAD WHERE AGRUPACION = 'PRIM' AND CONCEPTO = '0930' AND "
                    "PORCENT = 50"),
              "1");
}

// The standard rows of the types an office also adds its own to (incapacity and absence types,
// contract types, retirement reasons, payroll types and their month's hours, payroll classes,
// risk classes, the self-assessment's services, the vouchers, posting rules and their parts):
// the clerk of the role that imports them adds and changes his own, the standard ones are the
// administrator's; by role alone.
TEST_P(ConfigurationRights, TheStandardRowsOfAnOfficesListsAreTheAdministrators) {
    const struct Case {
        const char* type;
        const char* standard;           // a standard row changed
        const char* said;               // what the clerk is told
        const char* own;                // a row of the office's own
        const char* clerk = "luis";     // the clerk of the role that imports the type
        const char* changed = nullptr;  // the own row changed (none: its second column)
    } cases[] = {
        {"tipos-incapacidad",
         "INCAPC;DESCRIPCION;PORCENT;CONCEPTO\nEG;Enfermedad común;66.67;0035\n",
         "línea 2, campo INCAPC: el tipo de incapacidad EG es de la configuración estándar: solo "
         "lo "
         "cambia el rol administrador (Nomina:ConfiguracionEstandar)",
         "INCAPC;DESCRIPCION;PORCENT;CONCEPTO\nEX;Enfermedad prolongada;70;0035\n"},
        {"tipos-ausencia", "AUSENCIA;DESCRIPCION;FORMA_PAGO\nLU;Luto de la oficina;S\n",
         "línea 2, campo AUSENCIA: el tipo de ausencia LU es de la configuración estándar",
         "AUSENCIA;DESCRIPCION;FORMA_PAGO;RESTA_BASICO\nCF;Cita médica;S;N\n"},
        {"tipos-contrato", "TP_CONTR;DESCRIPCION;FIJO\nTI;Indefinido de la oficina;\n",
         "línea 2, campo TP_CONTR: el tipo de contrato TI es de la configuración estándar",
         "TP_CONTR;DESCRIPCION;FIJO\nTP;Término fijo a un año;S\n"},
        {"motivos-retiro", "MOT_RETIRO;DESCRIPCION\n05;Acuerdo entre las partes\n",
         "línea 2, campo MOT_RETIRO: el motivo de retiro 05 es de la configuración estándar",
         "MOT_RETIRO;DESCRIPCION;TERMINA\n20;Cierre de la sede;E\n"},
        {"tipos-nomina", "TIPO_NOM;DESCRIPCION;DIAS_P;HORS_POR_MES\n01;Quincenal;15;200\n",
         "línea 2, campo TIPO_NOM: el tipo de nómina 01 es de la configuración estándar",
         "TIPO_NOM;DESCRIPCION;DIAS_P;HORS_POR_MES;HRS_DIA\n07;Semanal;7;200;6.67\n"},
        {"clases-nomina", "TIPO_NOM;CLASE_NOM;DESCRIPCION\n01;01;Quincenal de la oficina\n",
         "línea 2, campo DESCRIPCION: la clase de nómina 01/01 es de la configuración estándar: "
         "su campo DESCRIPCION solo lo cambia el rol administrador",
         "TIPO_NOM;CLASE_NOM;DESCRIPCION\n01;02;Quincenal de la sede\n", "luis",
         "TIPO_NOM;CLASE_NOM;DESCRIPCION\n01;02;Otra quincenal\n"},
        {"clases-riesgo", "CODIGO_CT;DESCRIPCION;APORTE;CLASE_RIESGO\n1;Riesgo clase I;6.96;1\n",
         "línea 2, campo APORTE: la clase de riesgo 1 es de la configuración estándar: su campo "
         "APORTE solo lo cambia el rol administrador",
         "CODIGO_CT;DESCRIPCION;APORTE;CLASE_RIESGO\n11;Sede norte;5.22;1\n", "marta"},
        {"servicios-aportes", "SERVICIO;DESCRIPCION;TIPO;APORTE\nRP;Riesgos laborales;R;5.22\n",
         "línea 2, campo SERVICIO: el servicio RP es de la configuración estándar",
         "SERVICIO;DESCRIPCION;TIPO;APORTE\nRS;Riesgos de la sede;R;5.22\n", "marta"},
        {"comprobantes", "COMPANIA;COMPROBANTE;DESCRIPCION\nPRINCIPAL;NOM;Nómina de la oficina\n",
         "línea 2, campo COMPANIA: el comprobante PRINCIPAL/NOM es de la configuración estándar",
         "COMPANIA;COMPROBANTE;DESCRIPCION\nPRINCIPAL;AJU;Ajustes\n", "jorge",
         "COMPANIA;COMPROBANTE;DESCRIPCION\nPRINCIPAL;AJU;Otros ajustes\n"},
        {"partes-cuenta",
         "CONCEPTO;PRIORIDAD;P_INI;LONGITUD;VARIABLE_;INDRESTRICCION;INDICE;COMPROBANTE;TP_FTE;"
         "IDF_PRV;TIPOCTAAMA;TIPO\n0001;1;1;3;Ta;No;;LIQ;L;L;;D\n",
         "línea 2, campo CONCEPTO: la parte de cuenta 0001/LIQ/L/L/D/1/No/1 es de la "
         "configuración estándar",
         "CONCEPTO;PRIORIDAD;P_INI;LONGITUD;VARIABLE_;INDRESTRICCION;INDICE;COMPROBANTE;TP_FTE;"
         "IDF_PRV;TIPOCTAAMA;TIPO\n0001;2;3;1;Ta;No;;LIQ;L;L;;D\n",
         "luis",
         "CONCEPTO;PRIORIDAD;P_INI;LONGITUD;VARIABLE_;INDRESTRICCION;INDICE;COMPROBANTE;TP_FTE;"
         "IDF_PRV;TIPOCTAAMA;TIPO\n0001;2;3;2;Ta;No;;LIQ;L;L;;D\n"},
        // Last: an office's rules take the place of every rule of their voucher and source.
        {"reglas-contables",
         "CONCEPTO;CUENTA;TIPO;IND_TERCERO;COMPROBANTE;TP_FTE;IDF_PRV;TIPOCTAAMA\n"
         "0001;110505;C;E;LIQ;L;L;\n",
         "línea 2, campo CONCEPTO: la regla contable 0001/LIQ/L/L/C es de la configuración "
         "estándar",
         "CONCEPTO;CUENTA;TIPO;IND_TERCERO;COMPROBANTE;TP_FTE;IDF_PRV;TIPOCTAAMA;IND_CCO\n"
         "0001;250505;C;E;AJU;L;L;;No\n",
         "jorge",
         "CONCEPTO;CUENTA;TIPO;IND_TERCERO;COMPROBANTE;TP_FTE;IDF_PRV;TIPOCTAAMA;IND_CCO\n"
         "0001;110505;C;E;AJU;L;L;;No\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Outcome clerk = import(c.type, c.standard, c.clerk, "--reemplazar");
        EXPECT_EQ(clerk.status, 1) << clerk.out;
        EXPECT_NE(clerk.out.find(c.said), std::string::npos) << clerk.out;
        EXPECT_NE(clerk.out.find("no se escribió nada"), std::string::npos) << clerk.out;
        const Outcome admin = import(c.type, c.standard, "", "--reemplazar");
        EXPECT_EQ(admin.status, 0) << admin.out;
        EXPECT_NE(admin.out.find("cambiadas: 1"), std::string::npos) << admin.out;
        // The clerk's own row, added and then changed by him.
        const Outcome own = import(c.type, c.own, c.clerk);
        EXPECT_EQ(own.status, 0) << own.out;
        EXPECT_NE(own.out.find("nuevas: 1"), std::string::npos) << own.out;
        std::string changed = c.changed ? c.changed : c.own;
        if (!c.changed) changed.insert(changed.find(';', changed.find('\n')) + 1, "Otra ");
        const Outcome again = import(c.type, changed, c.clerk, "--reemplazar");
        EXPECT_EQ(again.status, 0) << again.out;
        EXPECT_NE(again.out.find("cambiadas: 1"), std::string::npos) << again.out;
    }
    EXPECT_EQ(value("SELECT DESCRIPCION FROM MTR WHERE MOT_RETIRO = '05'"),
              "Acuerdo entre las partes");
    EXPECT_EQ(value("SELECT DESCRIPCION FROM MTR WHERE MOT_RETIRO = '20'"),
              "Otra Cierre de la sede");
    // An office's whole set of rules of the payroll's voucher would remove the standard ones
    // it leaves out: the accountant is refused and nothing is removed, the administrator not.
    const std::string nom_rules = "SELECT COUNT(*) FROM CCU WHERE COMPROBANTE = 'NOM'";
    const std::string before = value(nom_rules);
    ASSERT_GT(std::stol(before), 1);
    const char* set =
        "CONCEPTO;COMPROBANTE;TP_FTE;IDF_PRV;TIPOCTAAMA;TIPO;CUENTA;IND_TERCERO;IND_CCO\n"
        "0001;NOM;L;N;;D;510506;E;Movimiento\n";
    const Outcome clerk = import("reglas-contables", set, "jorge", "--reemplazar-clases");
    EXPECT_EQ(clerk.status, 1) << clerk.out;
    EXPECT_NE(clerk.out.find("archivo, campo CONCEPTO: la regla contable "), std::string::npos)
        << clerk.out;
    EXPECT_NE(clerk.out.find(" es de la configuración estándar: solo lo quita el rol "
                             "administrador (Nomina:ConfiguracionEstandar); tráigala en el "
                             "archivo para conservarla"),
              std::string::npos)
        << clerk.out;
    EXPECT_EQ(value(nom_rules), before);
    const Outcome admin = import("reglas-contables", set, "", "--reemplazar-clases");
    EXPECT_EQ(admin.status, 0) << admin.out;
    EXPECT_EQ(value(nom_rules), "1");
}

// The rows init loads from the reference lists and the standard files whose rows hold fields of
// the office's own: on a standard row the clerk of the role that imports the type changes those
// fields alone, every other field of it is the administrator's (each one refused on its own,
// nothing written); his own rows are his. By role alone.
TEST_P(ConfigurationRights, OnAStandardRowTheClerkChangesTheOfficesFieldsAndNoneOfTheLaws) {
    const struct Case {
        const char* type;
        const char* clerk;
        const char* row;  // the standard row as the clerk is told of it
        // The standard row with every field of the law changed (none: the type has none
        // beside its key), and those fields.
        const char* law;
        std::vector<const char*> law_fields;
        const char* office;  // the standard row with the office's fields changed (none: none)
        const char* own;     // a row of the office's own, then changed
        const char* own_changed;
    } cases[] = {
        {"entidades",
         "marta",
         "la administradora EPS005",
         "EMP_SS;DESCRIPCION;SAL_MINIMO;REDONDEO_IBC;REDONDEO_APT;REDONDEO_FND;INDAPV;IDEN_ADM;DV;"
         "NOMBRE;CODIGO;FMT_ARCH\n"
         "EPS005;Sanitas;2;C;U;U;1;800088702;2;SANITAS S.A.;EPS099;PLDEMO\n",
         {"DESCRIPCION", "SAL_MINIMO", "REDONDEO_IBC", "REDONDEO_APT", "REDONDEO_FND", "INDAPV",
          "IDEN_ADM", "DV", "NOMBRE", "CODIGO"},
         "EMP_SS;DESCRIPCION;FMT_ARCH;NOMB_ARCH\nEPS005;EPS Sanitas;PLDEMO;SANITAS\n",
         "EMP_SS;DESCRIPCION;IDEN_ADM;DV;FMT_ARCH\nEPS900;Fondo de la oficina;800088702;2;PLBASE\n",
         "EMP_SS;DESCRIPCION;IDEN_ADM;DV;FMT_ARCH\nEPS900;Otro fondo;800144331;3;PLDEMO\n"},
        {"cajas",
         "marta",
         "la caja de compensación CF03",
         "CDG_CCF;DSC_CCF;IDTERCERO;CIU_UBC;NIT;DV\nCF03;Comfenalco;CCF99;05002;890900841;9\n",
         {"DSC_CCF", "IDTERCERO", "CIU_UBC", "NIT", "DV"},
         nullptr,
         "CDG_CCF;DSC_CCF;CIU_UBC\nCF99;Caja de la oficina;05001\n",
         "CDG_CCF;DSC_CCF;CIU_UBC\nCF99;Otra caja;05002\n"},
        {"tipos-cotizante",
         "marta",
         "el tipo de cotizante 01",
         "TIPO_COTIZANTE;DESCRIPCION;COD_TIPO;SALUD;CAJA;PRESTACIONES;COT_PARAFISCALES;F_HASTA\n"
         "01;Dependiente de la oficina;02;E;N;N;0;2030-12-31\n",
         {"DESCRIPCION", "COD_TIPO", "SALUD", "CAJA", "PRESTACIONES", "COT_PARAFISCALES",
          "F_HASTA"},
         nullptr,
         "TIPO_COTIZANTE;DESCRIPCION;COD_TIPO\n01-99;Dependiente de la sede;01\n",
         "TIPO_COTIZANTE;DESCRIPCION;COD_TIPO\n01-99;Otro dependiente;01\n"},
        {"documentos",
         "luis",
         "el tipo de documento C",
         "CLASE_DOCTO;DESCRIPCION;COD_PILA\nC;Cédula;CE\n",
         {"DESCRIPCION", "COD_PILA"},
         nullptr,
         "CLASE_DOCTO;DESCRIPCION\nCO;Carné de la oficina\n",
         "CLASE_DOCTO;DESCRIPCION\nCO;Otro carné\n"},
        {"paises",
         "luis",
         "el país VE",
         "PAIS;NOMBRE;IDLOCAL\nVE;Venezuela (la oficina);1\n",
         {"NOMBRE", "IDLOCAL"},
         nullptr,
         "PAIS;NOMBRE\nZZ;País de la oficina\n",
         "PAIS;NOMBRE\nZZ;Otro país\n"},
        {"departamentos",
         "luis",
         "el departamento 05",
         "DPTO;NOMBRE;PAIS\n05;Antioquia (sede);VE\n",
         {"NOMBRE", "PAIS"},
         nullptr,
         "DPTO;NOMBRE;PAIS\nZZ;Provincia de la oficina;VE\n",
         "DPTO;NOMBRE;PAIS\nZZ;Otra provincia;VE\n"},
        {"municipios",
         "luis",
         "el municipio 05001",
         "CIUDAD;NOMBRE;DPTO\n05001;Medellín (sede);08\n",
         {"NOMBRE", "DPTO"},
         nullptr,
         "CIUDAD;NOMBRE;DPTO\nVE001;Caracas;VE\n",
         "CIUDAD;NOMBRE;DPTO\nVE001;Caracas (capital);VE\n"},
        {"bancos",
         "luis",
         "el banco 1001",
         "BANCO;DESCRIPCION\n1001;Bogotá\n",
         {"DESCRIPCION"},
         nullptr,
         "BANCO;DESCRIPCION\n07;Banco de la oficina\n",
         "BANCO;DESCRIPCION\n07;Otro banco\n"},
        {"clases-nomina",
         "luis",
         "la clase de nómina 01/01",
         "TIPO_NOM;CLASE_NOM;DESCRIPCION;CALENDARIO;MND_PATRON\n01;01;Quincenal;;USD\n",
         {"DESCRIPCION", "CALENDARIO", "MND_PATRON"},
         "TIPO_NOM;CLASE_NOM;DESCRIPCION;NIT;RAZON_SOCIAL;BANCO;SUCURSAL;CUENTA;LOGO\n"
         "01;01;Nómina quincenal;900000001;Comercializadora Demo "
         "S.A.S.;1001;Centro;123456;logo.png\n",
         "TIPO_NOM;CLASE_NOM;DESCRIPCION\n01;02;Quincenal de la sede\n",
         "TIPO_NOM;CLASE_NOM;DESCRIPCION\n01;02;Otra quincenal\n"},
        {"clases-riesgo",
         "marta",
         "la clase de riesgo 1",
         "CODIGO_CT;DESCRIPCION;APORTE;CLASE_RIESGO\n1;Riesgo clase I;6.96;2\n",
         {"APORTE", "CLASE_RIESGO"},
         "CODIGO_CT;DESCRIPCION;APORTE;CODIGO_CT_EQ;CLASE_RIESGO;CODIGOCIIU;CODIGOADIC\n"
         "1;Riesgo clase I: oficinas;5.22;CT-01;1;8211;01\n",
         "CODIGO_CT;DESCRIPCION;APORTE;CLASE_RIESGO\n11;Sede norte;5.22;1\n",
         "CODIGO_CT;DESCRIPCION;APORTE;CLASE_RIESGO\n11;Sede sur;5.22;1\n"},
        // The chart's code is the law's; the name and the ledger's code are the office's books'.
        {"cuentas",
         "jorge",
         "la cuenta 110505",
         nullptr,
         {},
         "CUENTA;NOMCUENTA;CNSPUC_GP;INDRELACIONES\n110505;Caja de la oficina;1105-05;1\n",
         "CUENTA;NOMCUENTA\n11050501;Caja menor\n",
         "CUENTA;NOMCUENTA\n11050501;Caja de la sede\n"},
    };
    const std::string right = "solo lo cambia el rol administrador (Nomina:ConfiguracionEstandar)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (c.law) {
            const Outcome clerk = import(c.type, c.law, c.clerk, "--reemplazar");
            EXPECT_EQ(clerk.status, 1) << clerk.out;
            for (const char* field : c.law_fields) {
                EXPECT_NE(clerk.out.find(std::string("línea 2, campo ") + field + ": " + c.row +
                                         " es de la configuración estándar: su campo " + field +
                                         " " + right),
                          std::string::npos)
                    << field << "\n"
                    << clerk.out;
            }
            EXPECT_NE(clerk.out.find("no se escribió nada"), std::string::npos) << clerk.out;
        }
        if (c.office) {
            const Outcome office = import(c.type, c.office, c.clerk, "--reemplazar");
            EXPECT_EQ(office.status, 0) << office.out;
            EXPECT_NE(office.out.find("cambiadas: 1"), std::string::npos) << office.out;
        }
        const Outcome own = import(c.type, c.own, c.clerk);
        EXPECT_EQ(own.status, 0) << own.out;
        EXPECT_NE(own.out.find("nuevas: 1"), std::string::npos) << own.out;
        const Outcome again = import(c.type, c.own_changed, c.clerk, "--reemplazar");
        EXPECT_EQ(again.status, 0) << again.out;
        EXPECT_NE(again.out.find("cambiadas: 1"), std::string::npos) << again.out;
        if (c.law) {
            const Outcome admin = import(c.type, c.law, "", "--reemplazar");
            EXPECT_EQ(admin.status, 0) << admin.out;
            EXPECT_NE(admin.out.find("cambiadas: 1"), std::string::npos) << admin.out;
        }
    }
    // The office's fields the clerk set and the law's the administrator set are the rows' now.
    EXPECT_EQ(value("SELECT FMT_ARCH || ' ' || NOMB_ARCH || ' ' || IDEN_ADM FROM ESS WHERE "
                    "EMP_SS = 'EPS005'"),
              "PLDEMO SANITAS 800088702");
    EXPECT_EQ(value("SELECT NIT || ' ' || DESCRIPCION FROM NOM WHERE TIPO_NOM = '01' AND "
                    "CLASE_NOM = '01'"),
              "900000001 Quincenal");
    EXPECT_EQ(value("SELECT NOMCUENTA FROM PUC WHERE CUENTA = '110505'"), "Caja de la oficina");
    EXPECT_EQ(value("SELECT NOMBRE FROM CIU WHERE CIUDAD = 'VE001'"), "Caracas (capital)");
}

// The demo's and the example offices' files that set an office's own fields on standard rows
// (the administrators' file format, the company's NIT, its work centre's activity, its
// accounts' names) are the clerks' to import on a database init made.
TEST_P(ConfigurationRights, TheOfficesFilesOverStandardRowsAreItsClerks) {
    const std::string readme = NOMINA_README;
    const std::string root = readme.substr(0, readme.rfind('/')) + "/";
    for (const auto& [type, file, clerk] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"entidades", "docs/demo-company/ESS.csv", "marta"},
             {"clases-nomina", "docs/demo-company/NOM.csv", "luis"},
             {"clases-riesgo", "docs/demo-company/CTR.csv", "marta"},
             {"cuentas", "docs/demo-company/PUC.csv", "jorge"},
             {"clases-riesgo", "docs/import/oficina/CTR.csv", "marta"},
             {"clases-nomina", "docs/import/oficina/NOM.csv", "luis"}}) {
        SCOPED_TRACE(file);
        const Outcome r =
            nomina("import " + type + " " + root + file + " --reemplazar --usuario " + clerk);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.find("nuevas: 0, cambiadas: 0"), std::string::npos) << r.out;
    }
    EXPECT_EQ(value("SELECT FMT_ARCH FROM ESS WHERE EMP_SS = 'EPS005'"), "PLDEMO");
}

INSTANTIATE_TEST_SUITE_P(Engines, ConfigurationRights, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
