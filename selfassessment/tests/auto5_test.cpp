// The per-record computation of an administrator, branch and service on a small company:
// its parameters and caps, the ends of its frame, the records it reads and writes back,
// the aliases and the corrected return, the month's novelties loaded and passed, the checks
// of a record without retirement, the completion routines and the record count.
#include "selfassessment/computation/auto5/auto5.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/ase.h"
#include "data/tables/cat.h"
#include "data/tables/ctr.h"
#include "data/tables/emp.h"
#include "data/tables/emx.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esso.h"
#include "data/tables/esv.h"
#include "data/tables/hsl.h"
#include "data/tables/nom.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/tcot.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "demo/params.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/ui.h"
#include "selfassessment/qirna.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using QIRNA::auto5::Auto5;
using rt::make_date;

const char* entity_of(const std::string& service) {
    return service == "SA" ? "EPS1" : service == "PE" ? "AFP1" : "ARL1";
}

struct Auto5Test : testkit::DbTest {
    void SetUp() override {
        DbTest::SetUp();
        set_web_host(true);
        QIRNA::MOD.QLA.free();
        QIRNA::MOD.QAMA.free();
        QIRNA::MOD.GIN = QIRNA::GinGroup{};
        QIRNA::MOD.GIN.TIPO_PLANILLA = "I";
        QIRNA::MOD.TIPO_LIQ = "Todos";
        QIRNA::MOD.BOR_AMA = 0;
        QIRNA::MOD.MNJALIAS = "";
        const struct {
            const char* code;
            const char* kind;
            double rate;
            std::int16_t centre;
        } services[] = {{"SA", "S", 125, 0}, {"PE", "P", 160, 0}, {"RP", "R", 5.22, 1}};
        for (const auto& s : services) {
            add(SER, [&] {
                SER.SERVICIO = s.code;
                SER.TIPO = s.kind;
                SER.APORTE = s.rate;
                SER.IND_CT = s.centre;
            });
            add(ESS, [&] {
                ESS.EMP_SS = entity_of(s.code);
                ESS.SAL_MINIMO = 1;
            });
            add(ESV, [&] {
                ESV.EMP_SS = entity_of(s.code);
                ESV.SUCURSAL = "P";
                ESV.SERVICIO = s.code;
                ESV.CODIGO = std::string("C-") + entity_of(s.code);
            });
        }
        add(SUC, [] { SUC.SUCURSAL = "P"; });
        for (const auto& [code, rate] : {std::pair{"5", 69.6}, std::pair{"1", 5.22}})
            add(CTR, [&] {
                CTR.CODIGO_CT = code;
                CTR.APORTE = rate;
            });
        add(TCOT, [] {
            TCOT.TIPO_COTIZANTE = "01";
            TCOT.COD_TIPO = "01";
        });
        add(TCOT, [] {
            TCOT.TIPO_COTIZANTE = "12";
            TCOT.COD_TIPO = "12";
            TCOT.COD_SUBTIPO = "4";
            TCOT.PENSIONADO = "1";
        });
        add(PSS, [] {
            PSS.NOVED_ING = "ING";
            PSS.NOVED_RET = "RET";
            PSS.NOVED_TDA = "TDA";
            PSS.NOVED_VSP = "VSP";
            PSS.NOVED_VST = "VST";
            PSS.NOVED_SLN = "SLN";
            PSS.NOVED_IGE = "IGE";
            PSS.NOVED_LMA = "LMA";
            PSS.NOVED_VAC = "VAC";
            PSS.NOVED_AVP = "AVP";
            PSS.NOVED_IRP = "IRP";
            PSS.NOVED_ARP = "ARP";
            PSS.NOVED_CTR = "VCT";
            PSS.TOPE_SALMAX = 25;
        });
        const struct {
            const char* code;
            std::int16_t column;
        } codes[] = {{"ING", 1}, {"RET", 2}, {"TDA", 3},  {"VSP", 5}, {"VST", 6}, {"SLN", 7},
                     {"IGE", 8}, {"LMA", 9}, {"VAC", 10}, {"AVP", 0}, {"IRP", 0}, {"ARP", 0},
                     {"17", 0},  {"18", 0},  {"19", 0},   {"VCT", 0}, {"XX", 13}};
        for (const auto& c : codes)
            for (const char* service : {"SA", "PE", "RP"})
                add(NPS, [&] {
                    NPS.SERVICIO = service;
                    NPS.COD_NOVEDAD = c.code;
                    NPS.COLUMNA = c.column;
                });
        add(ESSO, [] {
            ESSO.ANO = "2026";
            ESSO.SERVICIO = "SALARIOS";
            ESSO.VALOR1 = 1750905;
        });
        add(CAT, [&] {
            CAT.ANO = "2026";
            CAT.MES = "12";
            CAT.TIPO_PLANILLA = "I";
            CAT.F_INI = make_date(12, 1, 2026);
            CAT.F_FIN = make_date(12, 31, 2026);
        });
        calendar = CAT.CNSCAT;
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.USUARIO = "PRUEBAS";
        QIRNA::auto5::set_record_observer([this](const Auto5& a) {
            seen.push_back(AMA.EMPLEADO.str() + "/" + AMA.SERVICIO.str());
            states[AMA.EMPLEADO.str() + "/" + AMA.SERVICIO.str()] = a;
            affiliations[AMA.EMPLEADO.str() + "/" + AMA.SERVICIO.str()] =
                ESE.EMP_SS.str() + " " + rt::num_text(ESE.SAL_FIJO) + " " +
                rt::format_date(ESE.F_VIGENCIA, "@D12");
        });
    }
    void TearDown() override {
        QIRNA::auto5::set_record_observer(nullptr);
        DbTest::TearDown();
    }

    template <class Fill>
    void add(rt::Table& t, Fill fill) {
        rt::OpenedHere open(t);
        t.clear();
        fill();
        ASSERT_TRUE(t.add()) << t.name() << " " << rt::driver_message();
    }
    void person(const std::string& code, double salary = 1800000,
                std::vector<std::string> services = {"SA", "PE", "RP"}, std::int16_t kind = 1,
                const char* state = "", const char* type = "01") {
        add(EMP, [&] {
            EMP.EMPLEADO = code;
            EMP.APELLIDO = "Apellido " + code;
            EMP.NOMBRE = "Nombre";
            EMP.DOCTO_IDENT = "D" + code;
            EMP.CCOSTO = "100";
            EMP.CDG_CCF = "CCF1";
            EMP.DIVISION = "DV1";
            EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
            EMP.CIUDAD_N = "11001";
            EMP.CIUDAD_TRABAJA = "11001";
            EMP.TIPO_COTIZANTE = type;
            EMP.TIPO_NOM = "01";
        });
        for (const std::string& s : services) affiliation(code, s, salary, kind, state);
    }
    void affiliation(const std::string& code, const std::string& service, double salary,
                     std::int16_t kind = 1, const char* state = "") {
        add(ESE, [&] {
            ESE.EMPLEADO = code;
            ESE.DOCTO_IDENT = "D" + code;
            ESE.EMP_SS = entity_of(service);
            ESE.SUCURSAL = "P";
            ESE.SERVICIO = service;
            ESE.SAL_REP = salary;
            ESE.SAL_FIJO = kind;
            ESE.ESTADO = state;
            ESE.CODIGO_CT = "1";
            ESE.COT_VOLAF = 10000;
            ESE.COT_VOLAP = 20000;
        });
    }
    struct Novelty {
        std::string employee{}, code{}, service = "SA";
        std::int32_t days = 0;
        double value = 0, salary = 1800000;
        long day = 5;
        const char* month = "12";
        std::string centre{}, letter{}, incapacity{};
        std::int32_t cat = -1;
        const char* cost_centre = "";
        const char* type = "01";
    };
    void novelty(const Novelty& n) {
        const bool next = std::string(n.month) == "01";
        add(NVS, [&] {
            NVS.ANO = next ? "2027" : "2026";
            NVS.MES = n.month;
            NVS.EMP_SS = entity_of(n.service);
            NVS.SUCURSAL = "P";
            NVS.SERVICIO = n.service;
            NVS.EMPLEADO = n.employee;
            NVS.DOCTO_IDENT = "D" + n.employee;
            NVS.COD_NOVEDAD = n.code;
            NVS.F_INI = make_date(std::stol(n.month), n.day, next ? 2027 : 2026);
            NVS.DIAS = n.days;
            NVS.VALOR = n.value;
            NVS.SALARIO = n.salary;
            NVS.CODIGO_CT = n.centre;
            NVS.LETRA = n.letter;
            NVS.N_INCEG = n.incapacity;
            NVS.CNSCAT = n.cat < 0 ? calendar : n.cat;
            NVS.TIPO_PLANILLA = "I";
            NVS.TIPO_COTIZANTE = n.type;
            NVS.CCOSTO = n.cost_centre;
            NVS.DPTO = "DN-" + n.code;
            NVS.COT_VOLAF = 1000;
            NVS.COT_VOLAP = 2000;
        });
    }
    void param(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        p.description = key;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }

    // The run over every branch service, which creates the records and calls the
    // computation for each.
    void run(const std::string& filter = "") {
        QIRNA::MOD.QLA.free();
        for (const char* s : {"PE", "RP", "SA"}) QIRNA::add_selection_row(entity_of(s), "P", s);
        load_buffers();
        GLO.FILTRADO = filter;
        seen.clear();
        states.clear();
        BENO2::LIQUIDAR();
    }
    void load_buffers() {
        CAT.open();
        CAT.clear();
        CAT.CNSCAT = calendar;
        ASSERT_TRUE(CAT.get(CAT.CATLLAVE0));
        QIRNA::MOD.CNSCAT = calendar;
        QIRNA::MOD.GIN.TIPO_PLANILLA = CAT.TIPO_PLANILLA.str();
        PSS.open();
        ASSERT_TRUE(PSS.send_sql("SELECT * FROM PSS"));
        ASSERT_TRUE(PSS.next());
    }
    // The computation alone for one QLA row, after a run prepared the module's state.
    void compute(const std::string& service, const std::string& entity = "",
                 const std::string& branch = "P") {
        QIRNA::MOD.QLA.buffer = QIRNA::QlaEntry{};
        QIRNA::MOD.QLA.buffer.EMP_SS = entity.empty() ? entity_of(service) : entity;
        QIRNA::MOD.QLA.buffer.SUCURSAL = branch;
        QIRNA::MOD.QLA.buffer.SERVICIO = service;
        rt::OpenedHere ess(ESS);
        ESS.clear();
        ESS.EMP_SS = entity_of(service);
        ESS.get(ESS.ESSLLAVE);
        VSY.SAL_MIN_LEGA = 1750905;
        seen.clear();
        states.clear();
        QIRNA::AUTO5_17();
    }
    const Auto5& state(const std::string& key) {
        EXPECT_EQ(states.count(key), 1u) << key;
        return states[key];
    }
    std::string field(const std::string& code, const char* service, const char* column) {
        return testkit::query_value(std::string("SELECT ") + column +
                                    " FROM AMA WHERE EMPLEADO = '" + code + "' AND SERVICIO = '" +
                                    service + "' AND CNSCAT = " + std::to_string(calendar));
    }
    std::vector<std::string> messages() { return QIRNA::run_messages(QIRNA::MOD.run.CNSRUN); }

    std::int32_t calendar = 0;
    std::vector<std::string> seen;
    std::map<std::string, Auto5> states;
    std::map<std::string, std::string> affiliations;  // ESE's administrator, kind and validity
};

using Texts = std::vector<std::string>;

TEST_F(Auto5Test, TheParametersAreCreatedUnderTheProcedureWithTheirWords) {
    person("E1");
    run();
    const struct {
        const char* key;
        const char* type;
        const char* def;
        const char* description;
    } expected[] = {
        {"Autol:BDDestino", "Alfanumerica", "", "Utiliza Base Datos de Destino"},
        {"Tosk4:Operador", "Alfanumerica", "1", "Tipo de operador"},
        // The standard parameters file's value, which the postings and the return read too.
        {"Autol:Redondeo", "Numerica", "0", "DE 0.5, 5, 50, 500 POR DEBAJO"},
        {"AMA:RoundEXTRAnJ", "Alfanumerica", "N", "Redoendeo para nominas extranjeras ej Norlak"},
        {"Autol:SalMinSI", "Alfanumerica", "", "Salario minimo Sal. Integral"},
        {"Autol:TopeSal", "Numerica", "0", "Muestra mensaje con tope salarial"},
        {"Autol:PenAjuMin", "Alfanumerica", "S", "Ajusta al minimo Pensionado"},
        {"Autol:PagPen", "Alfanumerica", "S", "Paga licencias no remuneradas en Pension"},
        {"Autol:NovedadNS", "Alfanumerica", "17", "NPorcentaje No Salarial"},
        {"Autol:PorcNS", "Numerica", "4000", "Porcentaje No Salarial"},
        {"Autol:TablaFndPen", "Alfanumerica", "", "Tabla de fondo para Pensionados"},
        {"Autol:TarCot_65_66", "Numerica", "150", "Tarifa Cotización Piso protección Social"},
        {"Tosk:TOPE_CREE", "Alfanumerica", "10", "Tope Salarios CREE"},
        {"Tosk:CREE_BASE", "Alfanumerica", "IBC", "TIPO BASE CREE"},
        {"Autol:PeriodoLey2381", "Alfanumerica", "", "Periodo para la Ley 2381"},
        {"Autol:Fact_SLN", "Alfanumerica", "32", "Factor Licencia no remunerada"},
    };
    for (const auto& e : expected) {
        const auto rows = testkit::query(
            "SELECT TP_VARIABLE, DATO_DF, DESCRIPCION, PROCESO FROM VSV WHERE IDVARIABLE = '" +
            std::string(e.key) + "'");
        ASSERT_EQ(rows.size(), 1u) << e.key;
        EXPECT_EQ(rows[0][0].str(), e.type) << e.key;
        EXPECT_EQ(rt::clip(rows[0][1].str()), e.def) << e.key;
        EXPECT_EQ(rt::clip(rows[0][2].str()), e.description) << e.key;
        EXPECT_NE(rows[0][3].str().find("AUTO5"), std::string::npos) << e.key;
    }
    // The procedure leaves its own process key.
    EXPECT_EQ(rt::clip(WEP.PROCESO.str()), "AUTO5");
}

TEST_F(Auto5Test, StoredValuesAndTheValuesTheCallUses) {
    person("E1");
    const struct {
        const char* key;
        const char* stored;
        std::string (*used)(const Auto5&);
        const char* expected;
    } cases[] = {
        {"Autol:PagPen", "N", [](const Auto5& a) { return a.P.PagPen; }, "S"},
        {"Autol:SinAusen", "S", [](const Auto5& a) { return a.P.SinAusen; }, "N"},
        {"Autol:SalBase", "", [](const Auto5& a) { return a.P.SalBase; }, "C"},
        {"Autol:SalBase", "B", [](const Auto5& a) { return a.P.SalBase; }, "B"},
        {"Tosk:ANO_REDONDEO", "", [](const Auto5& a) { return a.P.ANO_REDONDEO; }, "2026"},
        {"Tosk:ANO_REDONDEO", "2025", [](const Auto5& a) { return a.P.ANO_REDONDEO; }, "2025"},
        {"Autol:NovedadNS", "1777", [](const Auto5& a) { return a.P.NovedadNS; }, "177"},
        {"Autol:BasicoFeb", "X", [](const Auto5& a) { return a.BasicoFebO; }, "X"},
    };
    for (const auto& c : cases) {
        param(c.key, c.stored);
        run();
        EXPECT_EQ(c.used(state("E1/SA")), c.expected) << c.key << " = " << c.stored;
    }
    const struct {
        const char* key;
        const char* stored;
        double (*used)(const Auto5&);
        double expected;
    } numbers[] = {
        {"Tosk:TOPE_CREE", "20", [](const Auto5& a) { return a.TOPECREE; }, 17509050},
        {"Autol:Redondeo", "5", [](const Auto5& a) { return a.P.Redondeo; }, 0.0005},
        {"Autol:Redondeo", "1", [](const Auto5& a) { return a.P.Redondeo; }, 0.0001},
        {"Autol:PorcNS", "4000", [](const Auto5& a) { return a.P.PorcNS; }, 0.40},
        {"Autol:PorcNS", "2500", [](const Auto5& a) { return a.P.PorcNS; }, 0.25},
    };
    for (const auto& c : numbers) {
        param(c.key, c.stored);
        run();
        EXPECT_EQ(c.used(state("E1/SA")), c.expected) << c.key << " = " << c.stored;
    }
    // The pension-law period: defaulted in memory only, and only when the law applies.
    param("Autol:AplicaLey2381", "S");
    run();
    EXPECT_EQ(state("E1/PE").P.PeriodoLey2381, "202507");
    EXPECT_EQ(rt::clip(testkit::query_value(
                  "SELECT DATO FROM VSV WHERE IDVARIABLE = 'Autol:PeriodoLey2381'")),
              "");
    param("Autol:AplicaLey2381", "N");
    run();
    EXPECT_EQ(state("E1/PE").P.PeriodoLey2381, "");
}

TEST_F(Auto5Test, TheCapsOfTheCallWithAndWithoutTheServicesOwnCap) {
    person("E1");
    ASSERT_TRUE(db().exec("UPDATE SER SET TOPEMAXAPORT = 20 WHERE SERVICIO = 'PE'"));
    run();
    const Auto5& health = state("E1/SA");
    EXPECT_DOUBLE_EQ(health.psstope_salmax, 43772625);
    EXPECT_DOUBLE_EQ(health.TOPEMAX, 43772625);
    EXPECT_DOUBLE_EQ(health.SERTOPEMAXAPORT, 0);
    EXPECT_DOUBLE_EQ(health.TOPECREE, 17509050);
    EXPECT_EQ(health.ARP, 0);
    EXPECT_EQ(health.ARPSC, 0);
    const Auto5& pension = state("E1/PE");
    EXPECT_DOUBLE_EQ(pension.SERTOPEMAXAPORT, 35018100);
    EXPECT_DOUBLE_EQ(pension.TOPEMAX, 35018100);
    const Auto5& risks = state("E1/RP");
    EXPECT_EQ(risks.ARP, 1);
    EXPECT_EQ(risks.ARPSC, 1);
    // The affiliation's work centre prices the risk record.
    EXPECT_DOUBLE_EQ(risks.tarifa, 5.22);
    EXPECT_EQ(risks.codigo_ct, "1");
}

TEST_F(Auto5Test, TheThreeEndsOfTheFrame) {
    person("E1");
    run();
    const std::size_t from = trace().size();
    const std::size_t before = messages().size();
    // No branch service: its one line, nothing else.
    compute("SA", "EPS9");
    EXPECT_EQ(trace_count("Empresa Sucursal Servicio no Encontrada  Verifique EPS9 P SA", from), 1);
    EXPECT_EQ(trace().size(), from + 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(messages().size(), before);
    // No branch or no service: silent.
    for (const char* statement : {"DELETE FROM SUC", "DELETE FROM SER WHERE SERVICIO = 'SA'"}) {
        ASSERT_TRUE(db().exec(statement));
        const std::size_t at = trace().size();
        compute("SA");
        EXPECT_EQ(trace().size(), at) << statement;
        EXPECT_TRUE(seen.empty()) << statement;
        EXPECT_EQ(messages().size(), before) << statement;
        ASSERT_TRUE(db().exec("DELETE FROM SUC"));
        ASSERT_TRUE(db().exec("INSERT INTO SUC (SUCURSAL) VALUES ('P')"));
    }
    // No record of the combination: the three lines and the message.
    ASSERT_TRUE(db().exec("INSERT INTO SER (SERVICIO, TIPO, APORTE) VALUES ('SA', 'S', 125)"));
    ASSERT_TRUE(db().exec("DELETE FROM AMA WHERE SERVICIO = 'SA'"));
    const std::size_t at = trace().size();
    compute("SA");
    const Texts lines = trace();
    ASSERT_GE(lines.size(), at + 3);
    EXPECT_EQ(lines[at], "");
    EXPECT_EQ(lines[at + 1],
              "ATENCION NO PROCESO A NADIE DEL AMA con admon: EPS1 sucursal: P  servicio: SA");
    EXPECT_EQ(lines[at + 2], "");
    const Texts m = messages();
    ASSERT_EQ(m.size(), before + 1);
    EXPECT_EQ(m.back(), "No se generó autoliquidación para EPS1 P SA");
}

TEST_F(Auto5Test, TheMinimumSalaryOfARecord) {
    ASSERT_TRUE(
        db().exec("INSERT INTO TCOT (TIPO_COTIZANTE, COD_TIPO, COMPARTIDA) VALUES "
                  "('13', '13', '1')"));
    ASSERT_TRUE(db().exec("UPDATE ESS SET SAL_MINIMO = 2 WHERE EMP_SS = 'EPS1'"));
    const struct {
        const char* type;
        const char* pensioner;
        const char* adjust;
        double minimum;
        std::int32_t shared;
    } cases[] = {
        {"01", "", "S", 3501810, 0},   // the administrator's two minimum wages
        {"01", "", "N", 3501810, 0},   // not a pensioner: the switch does nothing
        {"12", "1", "S", 3501810, 0},  // a pensioner adjusted as any other
        {"12", "1", "N", 1750905, 1},  // a pensioner not adjusted: the legal minimum
        {"13", "1", "S", 0, 1},        // a shared pension: no minimum
        {"13", "1", "N", 0, 1},       {"13", "", "N", 3501810, 0},  // shared type, no pensioner
    };
    person("E1", 1800000, {"SA"});
    for (const auto& c : cases) {
        param("Autol:PenAjuMin", c.adjust);
        run();
        ASSERT_TRUE(db().exec(std::string("UPDATE AMA SET TIPO_COTIZANTE = '") + c.type +
                              "', PENSIONADO = '" + c.pensioner + "'"));
        compute("SA");
        const Auto5& a = state("E1/SA");
        EXPECT_DOUBLE_EQ(a.SAL_MINIMO, c.minimum) << c.type << c.pensioner << c.adjust;
        EXPECT_EQ(a.PENSIONADO_COMP, c.shared) << c.type << c.pensioner << c.adjust;
    }
}

TEST_F(Auto5Test, TheRecordsInEmployeeOrderWithTheirEntityCodes) {
    for (const char* code : {"E3", "E1", "E2"}) person(code);
    run();
    EXPECT_EQ(seen, (Texts{"E1/PE", "E2/PE", "E3/PE", "E1/RP", "E2/RP", "E3/RP", "E1/SA", "E2/SA",
                           "E3/SA"}));
    for (const char* service : {"SA", "PE", "RP"}) {
        EXPECT_EQ(field("E2", service, "COD_NEPS"), "C-EPS1") << service;
        EXPECT_EQ(field("E2", service, "COD_NAFP"), "C-AFP1") << service;
    }
    EXPECT_EQ(rt::failure_count(), 0);
    // A second run gives the same records.
    const auto first = testkit::query_joined(
        "SELECT EMPLEADO, SERVICIO, COD_NEPS, COD_NAFP, "
        "NOVEDAD FROM AMA ORDER BY EMPLEADO, SERVICIO",
        "{} {} {} {} {}");
    run();
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, SERVICIO, COD_NEPS, COD_NAFP, NOVEDAD FROM "
                                    "AMA ORDER BY EMPLEADO, SERVICIO",
                                    "{} {} {} {} {}"),
              first);
}

TEST_F(Auto5Test, OnlyTheSelectedEmployeesAndTheDebugEmployee) {
    for (const char* code : {"E1", "E2", "E3"}) person(code);
    run();
    // The selection of a run: the other employees' records are not touched.
    WEP.QEMP.free();
    WEP.QEMP.buffer.EMPLEADO = "E2";
    WEP.QEMP.add();
    compute("SA");
    EXPECT_EQ(seen, Texts{"E2/SA"});
    WEP.QEMP.free();
    // The debug employee: only that employee's rows are traced.
    param("AutolDebugEMP", "e2");
    const std::size_t from = trace().size();
    compute("SA");
    EXPECT_EQ(seen.size(), 3u);
    for (const auto& [code, lines] : {std::pair{"E1", 0}, std::pair{"E2", 1}, std::pair{"E3", 0}}) {
        EXPECT_EQ(trace_count(std::string(" 5. ANTES DE CARGA_ESE_PLANN EMPLEADO ") + code, from),
                  lines)
            << code;
        EXPECT_EQ(trace_count(std::string(" Despues de VerAlias salbasalias$ "), from), 1);
    }
}

TEST_F(Auto5Test, TheEventLoopEveryHundredRowsOutsideTheWebHost) {
    for (int i = 0; i < 250; ++i) {
        const std::string code = "E" + std::to_string(1000 + i);
        add(AMA, [&] {
            AMA.ANO = "2026";
            AMA.MES = "12";
            AMA.EMP_SS = "EPS1";
            AMA.SUCURSAL = "P";
            AMA.SERVICIO = "SA";
            AMA.EMPLEADO = code;
            AMA.CNSCAT = calendar;
        });
    }
    load_buffers();
    QIRNA::MOD.QPRD.free();
    QIRNA::MOD.QSER.free();
    for (bool web : {false, true}) {
        set_web_host(web);
        rt::reset_desktop_records();
        compute("SA");
        EXPECT_EQ(seen.size(), 250u);
        EXPECT_EQ(rt::event_passes(), web ? 0 : 2) << web;
    }
}

TEST_F(Auto5Test, AFailedUpdateIsTracedAndCountedAndTheNextRecordComputed) {
    for (const char* code : {"E1", "E2", "E3"}) person(code, 1800000, {"SA"});
    run();
    ASSERT_TRUE(db().exec("UPDATE AMA SET COD_NEPS = ''"));
    ASSERT_TRUE(
        testkit::refuse_writes("AMA", "UPDATE", "registro bloqueado", "NEW.EMPLEADO = 'E2'"));
    rt::reset_failure_count();
    const std::size_t from = trace().size();
    compute("SA");
    EXPECT_EQ(seen, (Texts{"E1/SA", "E2/SA", "E3/SA"}));
    EXPECT_EQ(trace_count("2. ERROR PUT AMA AMA:EMPLEADO E2", from), 1);
    EXPECT_EQ(trace_count("1. ERROR PUT AMA MUA:EMPLEADO E2", from), 1);
    EXPECT_EQ(rt::failure_count(), 2);
    EXPECT_EQ(field("E3", "SA", "COD_NEPS"), "C-EPS1");
    EXPECT_EQ(field("E2", "SA", "COD_NEPS"), "");
    ASSERT_TRUE(testkit::allow_writes("AMA"));
}

// A record read while the records before it wait to be written (a server sends them
// together) finds them written; a read of another table lets them wait.
TEST_F(Auto5Test, AReadOfTheRecordsFindsTheUpdatesOfTheRecordsBeforeIt) {
    for (const char* code : {"E1", "E2", "E3"}) person(code, 1800000, {"SA"});
    run();
    ASSERT_TRUE(db().exec("UPDATE AMA SET COD_NEPS = '', IBC = 0"));
    std::string employees, first, second;
    QIRNA::auto5::set_record_observer([&](const Auto5&) {
        if (AMA.EMPLEADO.clip() != "E3") return;
        employees = testkit::query_value("SELECT COUNT(*) FROM EMP WHERE EMPLEADO LIKE 'E%'");
        first = testkit::query_value("SELECT COD_NEPS FROM AMA WHERE EMPLEADO = 'E1'");
        second = testkit::query_value("SELECT IBC FROM AMA WHERE EMPLEADO = 'E2'");
    });
    compute("SA");
    EXPECT_EQ(employees, "3");
    EXPECT_EQ(first, "C-EPS1");
    EXPECT_EQ(second, field("E2", "SA", "IBC"));
    EXPECT_NE(second, "0");
    EXPECT_EQ(field("E3", "SA", "COD_NEPS"), "C-EPS1");
}

TEST_F(Auto5Test, EachUpdateOfARecordFailsOrNotAsItsOwnWithItsLineInItsPlace) {
    // A record's two updates go out as one; refused, they go again one after the other,
    // each failing or passing as it would alone, its line where it was written.
    for (const char* code : {"E1", "E2", "E3"}) person(code, 1800000, {"SA"});
    run();
    param("AutolDebugEMP", "E2");
    const struct {
        const char* name;
        const char* refused;  // the updates of AMA a trigger refuses
        long first, last;     // how many times each update of E2 failed
        const char* codes;    // E2's entity codes after the run
    } cases[] = {
        {"every update of E2", "NEW.EMPLEADO = 'E2'", 1, 1, ""},
        {"an update of E2's base", "NEW.EMPLEADO = 'E2' AND NEW.IBC <> OLD.IBC", 0, 1, "C-EPS1"},
        {"none", "1 = 0", 0, 0, "C-EPS1"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(db().exec("UPDATE AMA SET COD_NEPS = '', IBC = 0"));
        ASSERT_TRUE(testkit::refuse_writes("AMA", "UPDATE", "registro bloqueado", c.refused));
        rt::reset_failure_count();
        const std::size_t from = trace().size();
        compute("SA");
        EXPECT_EQ(seen, (Texts{"E1/SA", "E2/SA", "E3/SA"})) << c.name;
        EXPECT_EQ(trace_count("2. ERROR PUT AMA AMA:EMPLEADO E2", from), c.first) << c.name;
        EXPECT_EQ(trace_count("1. ERROR PUT AMA MUA:EMPLEADO E2", from), c.last) << c.name;
        EXPECT_EQ(rt::failure_count(), c.first + c.last) << c.name;
        EXPECT_EQ(field("E2", "SA", "COD_NEPS"), c.codes) << c.name;
        EXPECT_EQ(field("E1", "SA", "COD_NEPS"), "C-EPS1") << c.name;
        EXPECT_NE(field("E1", "SA", "IBC"), "0") << c.name;
        // E2's lines in the order they were made: the first update's failure after the
        // lines before it and before those after it, the last one's after its own.
        const std::vector<std::string> lines = trace();
        const auto at = [&](std::string_view text) {
            for (std::size_t i = from; i < lines.size(); ++i)
                if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
            return -1L;
        };
        const long before = at(" --2 Actualizar ama empleado"), after = at(" Despues de VerAlias");
        const long last = at(" --Actualizar ama empleado E2");
        ASSERT_TRUE(before >= 0 && before < after && after < last) << c.name;
        if (c.first > 0) {
            EXPECT_GT(at("2. ERROR PUT AMA AMA:EMPLEADO E2"), before) << c.name;
            EXPECT_LT(at("2. ERROR PUT AMA AMA:EMPLEADO E2"), after) << c.name;
        }
        if (c.last > 0) {
            EXPECT_GT(at("1. ERROR PUT AMA MUA:EMPLEADO E2"), last) << c.name;
        }
        ASSERT_TRUE(testkit::allow_writes("AMA"));
    }
}

TEST_F(Auto5Test, TheAliasesOfARecord) {
    // E1's aliases: A1 by an "N" relation, A2 by a "C" one, A3 by another type, A4 by a
    // relation with a state; B1 and B2 name E1 as their main record.
    person("E1", 1000000, {"SA"});
    for (const char* a : {"A1", "A2", "A3", "A4"}) person(a, 500000, {"SA"});
    person("B1", 700000, {"SA"});
    person("B2", 800000, {"SA"}, 1, "R");
    ASSERT_TRUE(db().exec("UPDATE EMP SET IDEMPLEADOOR = 'E1' WHERE EMPLEADO IN ('B1', 'B2')"));
    ASSERT_TRUE(db().exec("UPDATE ESE SET SAL_REP = 2000000 WHERE EMPLEADO = 'A2'"));
    for (const auto& [alias, kind, st] :
         {std::tuple{"A1", "N", ""}, std::tuple{"A2", "C", ""}, std::tuple{"A3", "X", ""},
          std::tuple{"A4", "N", "R"}, std::tuple{"A1", "C", ""}})
        add(EMX, [&] {
            EMX.EMPLEADO = "E1";
            EMX.IDEMPLEADO = alias;
            EMX.TIPO_REL = kind;
            EMX.ESTADO = st;
        });
    novelty({.employee = "A1", .code = "VST", .value = 300});
    novelty({.employee = "E1", .code = "VST", .value = 40});
    const struct {
        const char* mode;
        const char* voluntary;
        double aliases, salary, volaf;
        double vst;
    } cases[] = {
        {"", "S", 0, 1000000, 0, 40},                      // no alias mode: nothing searched
        {"N", "S", 2500000, 3500000, 0, 340},              // A1 and A2 by EMX, A1 once
        {"C", "N", 2500000, 3500000, 20000 + 10000, 340},  // their voluntary contributions too
        {"SB", "S", 700000, 1700000, 0, 40},               // B1 by the main record; B2 retired
    };
    for (const auto& c : cases) {
        param("Autol:AporVolACU", c.voluntary);
        run();
        QIRNA::MOD.MNJALIAS = c.mode;
        compute("SA");
        const Auto5& a = state("E1/SA");
        EXPECT_DOUBLE_EQ(a.salbasalias, c.aliases) << c.mode;
        EXPECT_DOUBLE_EQ(a.sal_bas, c.salary) << c.mode;
        EXPECT_DOUBLE_EQ(a.cot_volaf, c.volaf) << c.mode;
        // The aliases' own novelties, and the record's own once.
        EXPECT_DOUBLE_EQ(a.valor_vst, c.vst) << c.mode;
        EXPECT_EQ(a.QALIAS.records(), 0) << c.mode;
    }
    // The record's own affiliation retired: its base is the aliases' alone.
    param("Autol:AporVolACU", "S");
    run();
    ASSERT_TRUE(db().exec("UPDATE ESE SET ESTADO = 'R' WHERE EMPLEADO = 'E1'"));
    QIRNA::MOD.MNJALIAS = "N";
    compute("SA");
    EXPECT_DOUBLE_EQ(state("E1/SA").sal_bas, 2500000);
    EXPECT_EQ(state("E1/SA").DOCTO_LIQ, "1");
}

TEST_F(Auto5Test, AFailedStatementStopsInteractivelyAndIsTracedAndCountedUnderTheWebHost) {
    for (const char* code : {"E1", "E2"}) person(code, 1800000, {"SA"});
    run();
    ASSERT_TRUE(db().exec("DROP TABLE EMX"));
    QIRNA::MOD.MNJALIAS = "N";
    rt::reset_failure_count();
    const std::size_t from = trace().size();
    compute("SA");
    EXPECT_EQ(trace_count(" ERROR ", from), 2);
    EXPECT_EQ(trace_count("ERROR_SQL SELECT COUNT(*) FROM EMX  WHERE  EMX.EMPLEADO  = 'E2'", from),
              1);
    EXPECT_EQ(rt::failure_count(), 2);
    EXPECT_EQ(seen, (Texts{"E1/SA", "E2/SA"}));
    // Interactively: the statement to the clipboard and the stop.
    set_web_host(false);
    rt::reset_desktop_records();
    compute("SA");
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 2);
    EXPECT_EQ(rt::clipboard().rfind("SELECT COUNT(*) FROM EMX  WHERE  EMX.EMPLEADO  = 'E2'", 0),
              0u);
}

TEST_F(Auto5Test, TheCorrectedReturnTakesTheAdministratorAndSalaryTypeOfTheCorrectedRecord) {
    person("E1", 1800000, {"SA"});
    run();
    ASSERT_TRUE(db().exec("UPDATE CAT SET TIPO_PLANILLA = 'N'"));
    load_buffers();
    QIRNA::MOD.QAMA.free();
    QIRNA::MOD.QAMA.buffer = QIRNA::QamaEntry{};
    QIRNA::MOD.QAMA.buffer.EMPLEADO = "E1";
    QIRNA::MOD.QAMA.buffer.SERVICIO = "SA";
    QIRNA::MOD.QAMA.buffer.EMP_SS = "EPS7";
    QIRNA::MOD.QAMA.buffer.CLASE_DOCTO = "2";
    QIRNA::MOD.QAMA.add();
    ASSERT_TRUE(db().exec("UPDATE ESE SET F_VIGENCIA = '20270115'"));
    const std::size_t from = trace().size();
    compute("SA");
    const Auto5& a = state("E1/SA");
    EXPECT_EQ(a.CAMBIAESEAMA, 1);
    EXPECT_EQ(a.QAMA_INDEX, 1);
    EXPECT_EQ(affiliations["E1/SA"], "EPS7 2 " + rt::format_date(make_date(12, 1, 2026), "@D12"));
    EXPECT_GE(trace_count(" --BUSCAR_QAMA ESE:EMPLEADO E1 ESE:SERVICIO SA", from), 1);
    EXPECT_EQ(QIRNA::MOD.ANOI.str(), "2026");
    EXPECT_EQ(QIRNA::MOD.MESI.str(), "12");
    EXPECT_EQ(QIRNA::MOD.CNSCATI, calendar);
    EXPECT_EQ(QIRNA::MOD.TIPOPLAI.str(), "N");
    // A normal form changes nothing.
    ASSERT_TRUE(db().exec("UPDATE CAT SET TIPO_PLANILLA = 'I'"));
    load_buffers();
    const std::size_t at = trace().size();
    compute("SA");
    EXPECT_EQ(state("E1/SA").CAMBIAESEAMA, 0);
    EXPECT_EQ(trace_count(" --BUSCAR_QAMA", at), 0);
}

TEST_F(Auto5Test, WhichNoveltiesAreLoaded) {
    person("E1", 1800000, {"SA", "PE", "RP"});
    person("E2", 1800000, {"SA"});
    novelty({.employee = "E1", .code = "VAC", .days = 2, .value = 10});
    novelty({.employee = "E2", .code = "VAC", .days = 3, .value = 20});      // another employee
    novelty({.employee = "E1", .code = "VAC", .service = "PE", .days = 4});  // another service
    novelty({.employee = "E1", .code = "ZZ", .days = 1, .value = 99});       // not on NPS
    novelty(
        {.employee = "E1", .code = "VAC", .days = 5, .value = 30, .cat = 999});  // another calendar
    novelty({.employee = "E1", .code = "ING", .days = 6, .cat = 999});
    novelty({.employee = "E1",
             .code = "VST",
             .value = 50,
             .month = "01"});  // next month, no retirement
    run();
    const Auto5& a = state("E1/SA");
    EXPECT_EQ(a.QNVS.records(), 1);
    EXPECT_DOUBLE_EQ(a.dias_vac, 2);
    EXPECT_DOUBLE_EQ(a.valor_vac, 10);
    EXPECT_EQ(a.ning, 0);
    EXPECT_DOUBLE_EQ(a.valor_vst, 0);
    // A correction form takes entries and retirements of another return, not the others.
    ASSERT_TRUE(db().exec("UPDATE CAT SET TIPO_PLANILLA = 'N'"));
    load_buffers();
    compute("SA");
    EXPECT_EQ(state("E1/SA").ning, 1);
    EXPECT_EQ(state("E1/SA").dias_ing, 6);
    EXPECT_DOUBLE_EQ(state("E1/SA").dias_vac, 2);
}

// The month's novelties come a block of employees at a time: across the block's edge, over
// several services and with rows of another calendar, a lower-cased code or another
// service beside them, each record takes its own employee's rows of its own service only.
struct Auto5Blocks : Auto5Test {};

TEST_F(Auto5Blocks, EachRecordTakesItsOwnEmployeesNoveltiesOnly) {
    struct Expected {
        long count = 0;
        double days = 0, value = 0;
    };
    std::map<std::string, Expected> health, pension;
    const auto code_of = [](int i) {
        return "E" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i);
    };
    for (int i = 1; i <= 70; ++i) {
        const std::string code = code_of(i);
        person(code, 1800000, {"SA", "PE"});
        if (i % 3 == 0) continue;  // a third without novelties
        const std::int32_t days = i % 4 + 1;
        novelty({.employee = code, .code = "VAC", .days = days, .value = 10.0 * i});
        health[code] = {1, static_cast<double>(days), 10.0 * i};
        if (i % 5 == 0) {
            novelty({.employee = code, .code = "VAC", .days = 2, .value = 7, .day = 20});
            health[code] = {2, days + 2.0, 10.0 * i + 7};
        }
    }
    // The last of the first block and the first of the second, on pension too.
    for (int i : {64, 65}) {
        novelty({.employee = code_of(i), .code = "VAC", .service = "PE", .days = 6, .value = 60});
        pension[code_of(i)] = {1, 6, 60};
    }
    novelty({.employee = "E066", .code = "VAC", .days = 9, .value = 90, .cat = 999});
    novelty({.employee = "e067", .code = "VAC", .days = 8, .value = 80});
    run();
    for (int i = 1; i <= 70; ++i) {
        const std::string code = code_of(i);
        for (const auto& [service, expected] :
             {std::pair{"SA", health[code]}, std::pair{"PE", pension[code]}}) {
            const Auto5& a = state(code + "/" + service);
            EXPECT_EQ(a.QNVS.records(), expected.count) << code << "/" << service;
            EXPECT_DOUBLE_EQ(a.dias_vac, expected.days) << code << "/" << service;
            EXPECT_DOUBLE_EQ(a.valor_vac, expected.value) << code << "/" << service;
        }
    }
}

// The work centre's control novelty comes from the block's novelties too: on each side of
// the block's edge, beside another employee's, another service's, another calendar's and
// another code's rows, each record takes its own employee's last one (his code and the
// novelty's compared as the database compares them), or his affiliation's.
TEST_F(Auto5Blocks, EachRecordTakesItsOwnWorkCentreNovelty) {
    const auto code_of = [](int i) {
        return "E" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    };
    for (int i = 1; i <= 70; ++i) person(code_of(i), 1800000, {"SA", "RP"});
    ASSERT_TRUE(db().exec("UPDATE ESE SET CODIGO_CT = '1'"));
    const struct {
        const char* employee;
        const char* code;
        const char* service;
        const char* centre;
        std::int32_t cat;
    } rows[] = {
        {"E02", "VCT", "RP", "5", -1},  // the first block
        {"E64", "VCT", "RP", "1", -1},  // the last of it: its last one decides
        {"E64", "VCT", "RP", "5", -1},
        {"E65", "vct", "RP", "5", -1},   // the first of the next, a lower-cased code
        {"e69", "VCT", "RP", "5", -1},   // a lower-cased employee
        {"E66", "VCT", "SA", "5", -1},   // another service
        {"E67", "VCT", "RP", "5", 999},  // another calendar
        {"E68", "VAC", "RP", "5", -1},   // another code
    };
    for (const auto& r : rows)
        novelty({.employee = r.employee,
                 .code = r.code,
                 .service = r.service,
                 .centre = r.centre,
                 .cat = r.cat});
    run();
    const std::set<int> on_centre_five = {2, 64, 65, 69};
    for (int i = 1; i <= 70; ++i) {
        const Auto5& a = state(code_of(i) + "/RP");
        const bool five = on_centre_five.count(i) > 0;
        EXPECT_EQ(a.codigo_ct, five ? "5" : "1") << code_of(i);
        EXPECT_DOUBLE_EQ(a.tarifa, five ? 69.6 : 5.22) << code_of(i);
    }
}

// A retirement's services are the branch's retirements of the employee, from the block's
// read: one on the pension service alone marks it "P", one on several "X"; another branch's
// or calendar's retirement is not his, a lower-cased code of his is.
TEST_F(Auto5Blocks, ARetirementCountsTheBranchsRetirementsOfItsEmployee) {
    const auto code_of = [](int i) {
        return "E" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    };
    for (int i = 1; i <= 70; ++i) person(code_of(i), 1800000, {"SA", "PE"});
    const struct {
        const char* employee;
        const char* service;
        std::int32_t cat;
    } rows[] = {
        {"E02", "PE", -1}, {"E64", "SA", -1}, {"E64", "PE", -1},
        {"E65", "PE", -1}, {"E65", "SA", -1}, {"E66", "PE", -1},
        {"e66", "SA", -1}, {"E67", "PE", -1}, {"E67", "SA", 999},
    };
    for (const auto& r : rows)
        novelty({.employee = r.employee, .code = "RET", .service = r.service, .cat = r.cat});
    // E65's retirement from the health service is of another branch.
    ASSERT_TRUE(
        db().exec("UPDATE NVS SET SUCURSAL = 'Q' WHERE EMPLEADO = 'E65' AND SERVICIO = 'SA'"));
    run();
    const struct {
        const char* record;
        std::int32_t retirements;
        char mark;
    } expected[] = {
        {"E02/PE", 1, 'P'}, {"E64/SA", 2, 'X'}, {"E64/PE", 2, 'X'},
        {"E65/PE", 1, 'P'}, {"E66/PE", 2, 'X'}, {"E67/PE", 1, 'P'},
    };
    for (const auto& e : expected) {
        const Auto5& a = state(e.record);
        EXPECT_EQ(a.NRONOV, e.retirements) << e.record;
        EXPECT_EQ(a.NOVEDAD[1], e.mark) << e.record;
    }
    EXPECT_EQ(state("E03/PE").NOVEDAD[1], ' ');
}

TEST_F(Auto5Test, ARetirementOfTheFollowingMonth) {
    person("E1", 1800000, {"SA"});
    person("E2", 1800000, {"SA"}, 1, "R");
    for (const char* e : {"E1", "E2"}) {
        novelty(
            {.employee = e, .code = "RET", .days = 0, .salary = 2200000, .day = 10, .month = "01"});
        novelty({.employee = e, .code = "RET", .days = 9, .salary = 1900000, .day = 9});
    }
    run();
    // An active affiliation: the next month's retirement is not taken.
    const Auto5& active = state("E1/SA");
    EXPECT_EQ(active.RETPDSIG, 0);
    EXPECT_EQ(active.nret, 1);
    EXPECT_EQ(active.code_list(), "RET");
    EXPECT_EQ(active.NOVEDAD.substr(1, 1), "X");
    // A retired one: it marks the record, lists and flags no retirement, and gives the salary.
    const Auto5& retired = state("E2/SA");
    EXPECT_EQ(retired.RETPDSIG, 1);
    EXPECT_EQ(retired.code_list(), "");
    EXPECT_EQ(retired.NOVEDAD, std::string(12, ' '));
    EXPECT_EQ(retired.nret, 1);
    EXPECT_EQ(retired.dias_ret, 9);
    EXPECT_DOUBLE_EQ(retired.sal_bas, 1900000);
    EXPECT_EQ(retired.QNVSINGRET.records(), 1);
}

TEST_F(Auto5Test, LateIncapacitiesOnTheRiskService) {
    person("E1", 1800000, {"SA", "RP"});
    person("E2", 1800000, {"SA", "RP"});
    novelty({.employee = "E1", .code = "IGE", .service = "SA", .days = 10, .incapacity = "77"});
    novelty({.employee = "E1", .code = "IRP", .service = "RP", .days = 10, .incapacity = "77"});
    novelty({.employee = "E2", .code = "IGE", .service = "SA", .days = 8, .incapacity = "78"});
    novelty({.employee = "E2", .code = "IRP", .service = "RP", .days = 10, .incapacity = "78"});
    param("Autol:MnjIncAtras", "S");
    run();
    EXPECT_EQ(state("E1/RP").INCATRAS, 0);
    EXPECT_DOUBLE_EQ(state("E1/RP").diasAtras_IRP, 10);
    EXPECT_EQ(state("E2/RP").INCATRAS, 1);
    EXPECT_DOUBLE_EQ(state("E2/RP").diasAtras_IRP, 8);
    param("Autol:MnjIncAtras", "N");
    run();
    EXPECT_EQ(state("E2/RP").INCATRAS, 0);
    EXPECT_DOUBLE_EQ(state("E2/RP").diasAtras_IRP, 0);
}

TEST_F(Auto5Test, TheNoveltyPassCodeByCode) {
    person("E1", 1800000, {"SA", "PE"});
    novelty({.employee = "E1", .code = "ING", .days = 10, .salary = 2100000, .day = 21});
    novelty({.employee = "E1", .code = "TDA", .days = 4, .salary = 1500000});
    novelty({.employee = "E1", .code = "VSP", .days = 10, .value = 90, .salary = 60});
    novelty({.employee = "E1", .code = "VSP", .days = 5, .value = 80, .salary = 70});
    novelty({.employee = "E1", .code = "VST", .value = 286095});
    novelty({.employee = "E1", .code = "17", .value = 4500000});
    novelty({.employee = "E1", .code = "18", .value = 50000});
    novelty({.employee = "E1", .code = "19", .value = 60000});
    novelty({.employee = "E1", .code = "AVP", .value = 7000});
    novelty(
        {.employee = "E1", .code = "IGE", .days = 3, .value = 190000, .incapacity = "INC12345678"});
    novelty({.employee = "E1", .code = "LMA", .days = 20, .value = 100});
    novelty({.employee = "E1", .code = "LMA", .days = 6, .value = 30, .letter = "P"});
    novelty({.employee = "E1", .code = "VAC", .days = 8, .value = 746667});
    novelty({.employee = "E1", .code = "IRP", .days = 2, .value = 11});
    novelty({.employee = "E1", .code = "ARP", .days = 3, .value = 12});
    novelty({.employee = "E1", .code = "XX", .days = 1});
    run();
    const Auto5& a = state("E1/SA");
    EXPECT_EQ(a.code_list(), "INGTDAVSPVST17 18 19 AVPIGELMAVACIRPARPXX");
    EXPECT_EQ(a.NOVEDAD, "X X XX XXX  ");
    EXPECT_EQ(a.ning, 1);
    EXPECT_EQ(a.dias_ing, 10);
    EXPECT_EQ(a.QNVSINGRET.records(), 1);
    EXPECT_EQ(a.dias_tda, 4);
    EXPECT_DOUBLE_EQ(a.sal_bas, 1500000);
    EXPECT_DOUBLE_EQ(a.cot_volaf, 1000);
    EXPECT_EQ(a.VPS, 1);
    EXPECT_EQ(a.dias_c, 15);
    EXPECT_DOUBLE_EQ(a.stotal, 1300);
    EXPECT_DOUBLE_EQ(a.QNVSSALRIO, 90);
    EXPECT_DOUBLE_EQ(a.ult_sal, 60);
    EXPECT_DOUBLE_EQ(a.valor_vst, 286095);
    EXPECT_DOUBLE_EQ(a.valor_nsal, 4500000);
    EXPECT_DOUBLE_EQ(a.valor_vt, 50000);
    EXPECT_DOUBLE_EQ(a.valor_ve, 60000);
    EXPECT_DOUBLE_EQ(a.valor_avp, 7000);
    EXPECT_DOUBLE_EQ(a.dias_ige, 3);
    EXPECT_DOUBLE_EQ(a.valor_ige, 190000);
    EXPECT_EQ(a.N_INCEG, "INC12345678");
    EXPECT_DOUBLE_EQ(a.dias_lma, 20);
    EXPECT_DOUBLE_EQ(a.dias_lmaP, 6);
    EXPECT_DOUBLE_EQ(a.Valor_lmaP, 30);
    EXPECT_DOUBLE_EQ(a.dias_vac, 8);
    EXPECT_EQ(a.dias_irp, 2);
    EXPECT_EQ(a.dias_arp, 3);
    EXPECT_DOUBLE_EQ(a.valor_arp, 12);
    // A column above 12 leaves a message and the row's other effects.
    const Texts m = messages();
    EXPECT_NE(std::find(m.begin(), m.end(), "Revise Columnas en NPS  EPS1 P SA E1 XX"), m.end());
    // The entry in the entries and retirements, with the transfer's rate.
    QIRNA::auto5::set_record_observer([](const Auto5& s) {
        if (rt::clip(AMA.SERVICIO.str()) != "PE") return;
        ASSERT_EQ(s.QNVSINGRET.records(), 1);
        const auto& e = s.QNVSINGRET.entries()[0];
        EXPECT_EQ(e.F_INI, make_date(12, 21, 2026).day_number());
        EXPECT_EQ(e.COD_NOVEDAD.str(), "ING");
        EXPECT_DOUBLE_EQ(e.SAL_NOVEDAD, 2100000);
        EXPECT_EQ(e.DIAS_NOVEDAD, 10);
        EXPECT_DOUBLE_EQ(s.tarifa, 160);
    });
    ASSERT_TRUE(
        db().exec("UPDATE NVS SET SERVICIO = 'PE', EMP_SS = 'AFP1' WHERE CODIGO_CT = '' "
                  "AND COD_NOVEDAD = 'ING'"));
    compute("PE");
}

TEST_F(Auto5Test, TheRetirementLetterOverAllServicesAndTheRateOfARetirement) {
    person("E1", 1800000, {"SA", "PE", "RP"});
    person("E2", 1800000, {"SA", "PE", "RP"});
    novelty({.employee = "E1", .code = "RET", .service = "PE", .days = 11, .salary = 2700000});
    for (const char* s : {"SA", "PE", "RP"})
        novelty({.employee = "E2",
                 .code = "RET",
                 .service = s,
                 .days = 11,
                 .salary = 2700000,
                 .centre = "5"});
    // A retirement that names no work centre, of an affiliation to class V's.
    person("E3", 1800000, {"SA", "PE", "RP"});
    novelty({.employee = "E3", .code = "RET", .service = "RP", .days = 11, .salary = 2700000});
    ASSERT_TRUE(db().exec("UPDATE ESE SET CODIGO_CT = '5' WHERE EMPLEADO = 'E3'"));
    ASSERT_TRUE(db().exec("UPDATE ESV SET APORTE = 170, TOPEMAXAPORT = 10 WHERE SERVICIO = 'PE'"));
    run();
    EXPECT_EQ(state("E1/PE").NOVEDAD.substr(1, 1), "P");
    const Auto5& x = state("E2/PE");
    EXPECT_EQ(x.NOVEDAD.substr(1, 1), "X");
    EXPECT_EQ(x.nret, 1);
    EXPECT_EQ(x.dias_ret, 11);
    EXPECT_EQ(x.xdias, 11);
    EXPECT_DOUBLE_EQ(x.sal_bas, 2700000);
    EXPECT_DOUBLE_EQ(x.tarifa, 170);
    EXPECT_DOUBLE_EQ(x.ESVTOPEMAXAPORT, 17509050);
    EXPECT_DOUBLE_EQ(x.TOPEMAX, 17509050);
    // The risk service takes the rate of the novelty's work centre.
    EXPECT_DOUBLE_EQ(state("E2/RP").tarifa, 69.6);
    EXPECT_EQ(state("E2/RP").codigo_ct, "5");
    // Without one, the affiliation's centre and its rate, not the service's.
    EXPECT_EQ(state("E3/RP").xdias, 11);
    EXPECT_DOUBLE_EQ(state("E3/RP").tarifa, 69.6);
    EXPECT_EQ(state("E3/RP").codigo_ct, "5");
}

TEST_F(Auto5Test, TheFullSalaryComplementOfUnpaidLeave) {
    const struct {
        const char* service;
        double salary;
        std::int32_t days;
        long day;
        double value;
        double complement;
    } cases[] = {
        {"PE", 600, 10, 5, 150, 50},   // 75 % of 10 days
        {"PE", 600, 10, 21, 165, 55},  // to day 30, reported with day 31
        {"PE", 1750905, 2, 9, 87545, 29182},
        {"SA", 1750905, 2, 9, 79374, 37353},  // 68 % on health
        {"SA", 1800000, 1, 16, 40800, 19200},
        {"RP", 600, 10, 5, 150, 0},  // no complement on risks
        {"PE", 600, 10, 5, 120, 0},  // neither rule: no complement
    };
    // A year that owes the employer's pension on the leave's days.
    param("Autol:SLNPension", "75");
    int n = 0;
    for (const auto& c : cases) {
        const std::string code = "L" + std::to_string(++n);
        person(code, c.salary, {c.service});
        novelty({.employee = code,
                 .code = "SLN",
                 .service = c.service,
                 .days = c.days,
                 .value = c.value,
                 .salary = c.salary,
                 .day = c.day});
    }
    // The employee after the one that matches no rule is not affected by it.
    person("L8", 600, {"PE"});
    novelty({.employee = "L8",
             .code = "SLN",
             .service = "PE",
             .days = 10,
             .value = 120,
             .salary = 600});
    const std::size_t from = trace().size();
    run();
    n = 0;
    for (const auto& c : cases) {
        const std::string key = "L" + std::to_string(++n) + "/" + c.service;
        EXPECT_DOUBLE_EQ(state(key).valor_slnCom, c.complement) << key;
        EXPECT_DOUBLE_EQ(state(key).dias_sln, c.days) << key;
    }
    EXPECT_DOUBLE_EQ(state("L8/PE").valor_slnCom, 0);
    EXPECT_EQ(trace_count(" SLN_75_68 licencia no remunerada sin regla", from), 2);
    EXPECT_EQ(trace_count("empleado L7 servicio PE dias 10 valor 120", from), 1);
}

// The share of an unpaid leave's salary each service contributes on is the year's setting:
// no health on the leave's days (a value of 0 then completes the whole salary), the
// employer's pension alone at 75 %, the employee's too at 100 %, or none, as a year
// without a value says.
TEST_F(Auto5Test, TheLeaveSharesAreTheYearsSetting) {
    const struct {
        const char* health_share;
        const char* pension_share;
        const char* service;
        double value;
        double complement;
        bool matched;
    } cases[] = {
        {"0", "75", "SA", 0, 116727, true},       // no health on the days
        {"0", "75", "PE", 87545, 29182, true},    // the employer's 12 of 16
        {"0", "100", "PE", 116727, 0, true},      // the whole pension: nothing to complete
        {"0", "75", "SA", 79374, 0, false},       // the old 68 % no longer matches
        {"", "", "SA", 79374, 37353, true},       // no setting: 68 % on health
        {"", "", "PE", 0, 116727, true},          // no setting: no pension on the days
        {"", "", "PE", 87545, 0, false},          // nor does the old 75 % match then
        {"0", "0", "PE", 0, 116727, true},        // a year that says "not due"
        {"250", "-5", "PE", 0, 116727, true},     // out of range: the defaults
        {"250", "-5", "SA", 79374, 37353, true},  // out of range: the defaults
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.health_share) + "/" + c.pension_share + " " + c.service);
        const std::string code = "L" + std::to_string(++n);
        ASSERT_TRUE(db().exec("DELETE FROM NVS"));
        param("Autol:SLNSalud", c.health_share);
        param("Autol:SLNPension", c.pension_share);
        person(code, 1750905, {c.service});
        novelty({.employee = code,
                 .code = "SLN",
                 .service = c.service,
                 .days = 2,
                 .value = c.value,
                 .salary = 1750905,
                 .day = 9});
        const std::size_t from = trace().size();
        run();
        const std::string key = code + "/" + c.service;
        EXPECT_DOUBLE_EQ(state(key).valor_slnCom, c.complement);
        EXPECT_EQ(trace_count(" SLN_75_68 licencia no remunerada sin regla", from),
                  c.matched ? 0 : 1);
    }
}

TEST_F(Auto5Test, TwoLeavesOfOneCodeAndTwentyOneCodes) {
    person("E1", 1800000, {"SA"});
    novelty({.employee = "E1", .code = "SLN", .days = 5});
    novelty({.employee = "E1", .code = "SLN", .days = 3});
    for (int i = 1; i <= 20; ++i) {
        const std::string code = "C" + std::to_string(i);
        add(NPS, [&] {
            NPS.SERVICIO = "SA";
            NPS.COD_NOVEDAD = code;
            NPS.COLUMNA = static_cast<std::int16_t>(i == 20 ? 4 : 12);
        });
        novelty({.employee = "E1", .code = code});
    }
    run();
    const Auto5& a = state("E1/SA");
    EXPECT_DOUBLE_EQ(a.dias_sln, 8);
    EXPECT_EQ(a.cn_v[0], "SLN");
    EXPECT_EQ(a.cn_v[19], "C19");
    EXPECT_EQ(a.code_list().size(), 60u);
    // The twenty-first code is not listed but takes its letter.
    EXPECT_EQ(a.code_list().find("C20"), std::string::npos);
    EXPECT_EQ(a.NOVEDAD[3], 'X');
}

TEST_F(Auto5Test, RateWorkCentreAndAssociationOfARecordWithoutRetirement) {
    person("E1", 1800000, {"SA", "RP"});
    person("E2", 1800000, {"RP"});
    person("E3", 1800000, {"RP"});
    // E1's two control novelties: the last read decides.
    novelty({.employee = "E1", .code = "VCT", .service = "RP", .centre = "1"});
    novelty({.employee = "E1", .code = "VCT", .service = "RP", .centre = "5"});
    ASSERT_TRUE(db().exec("UPDATE ESE SET CODIGO_CT = '9' WHERE EMPLEADO = 'E3'"));
    add(ASE, [] {
        ASE.EMPLEADO = "E1";
        ASE.ASOCIACION = "FEMP";
        ASE.CONCEPTO = "0720";
        ASE.VR_FIJO = 35000;
    });
    param("AUTOL:REVISAASE", "S");
    param("Belsa:Asociacion", "FEMP");
    param("Belsa:CptAsoc", "0720");
    param("Autol:AporVolACU", "N");
    run();
    const Auto5 e2 = state("E2/RP");
    EXPECT_DOUBLE_EQ(e2.sal_bas, 1800000);
    const Auto5& e1 = state("E1/RP");
    EXPECT_EQ(e1.codigo_ct, "5");
    EXPECT_DOUBLE_EQ(e1.tarifa, 69.6);
    EXPECT_DOUBLE_EQ(e1.sal_bas, 1800000);
    EXPECT_DOUBLE_EQ(e1.cot_volaf, 10000);
    EXPECT_DOUBLE_EQ(e1.cot_volap, 20000);
    EXPECT_DOUBLE_EQ(e1.ASOCIACION_VALOR, 35000);
    EXPECT_DOUBLE_EQ(state("E1/SA").tarifa, 125);
    // A retired affiliation keeps its salary out.
    ASSERT_TRUE(db().exec("UPDATE ESE SET ESTADO = 'R' WHERE EMPLEADO = 'E2'"));
    const Auto5 e1_before = state("E1/RP"), e3_before = state("E3/RP");
    compute("RP");
    EXPECT_DOUBLE_EQ(state("E2/RP").sal_bas, 0);
    EXPECT_EQ(state("E2/RP").codigo_ct, "1");
    // A work centre that does not exist: the service's rate, the code still copied.
    EXPECT_DOUBLE_EQ(e3_before.tarifa, 5.22);
    EXPECT_EQ(e3_before.codigo_ct, "9");
    EXPECT_DOUBLE_EQ(e3_before.ASOCIACION_VALOR, 0);
    EXPECT_DOUBLE_EQ(e1_before.ASOCIACION_VALOR, 35000);
    param("Belsa:CptAsoc", "");
    run();
    EXPECT_DOUBLE_EQ(state("E1/RP").ASOCIACION_VALOR, 0);
}

// The routines of the record called by themselves on a record in AMA's buffer.
struct Auto5Routines : Auto5Test {
    void SetUp() override {
        Auto5Test::SetUp();
        person("E1", 1800000, {"SA", "PE", "RP"});
        run();
        AMA.clear();
        AMA.EMPLEADO = "E1";
        AMA.SERVICIO = "PE";
        AMA.APELL_NOMB = "APELLIDO E1 NOMBRE";
        SER.clear();
        SER.SERVICIO = "PE";
        SER.TIPO = "P";
        for (rt::Table* t :
             std::initializer_list<rt::Table*>{&ESE, &EMP, &TCOT, &TNM, &HSL, &WDUM, &NVS})
            t->open();
    }
    Auto5 a;
};

TEST_F(Auto5Routines, DaysBySum) {
    const struct {
        std::int32_t sumdias, ning, nret, days;
    } cases[] = {{45, 1, 1, 15}, {45, 2, 0, 45}, {30, 1, 1, 30}, {60, 2, 2, 0}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        a.sumdias = c.sumdias;
        a.ning = c.ning;
        a.nret = c.nret;
        a.POR_SUMDIAS();
        EXPECT_EQ(AMA.DIAS_COT, c.days) << c.sumdias << " " << c.ning << " " << c.nret;
    }
}

TEST_F(Auto5Routines, TheStructureOfTheEntryAndOfTheRetirement) {
    EMP.CCOSTO = "EMP-CC";
    EMP.CDG_CCF = "EMPF";
    EMP.DIVISION = "EMP-DV";
    for (const auto& [code, centre, type] :
         {std::tuple{"RET", "", "12"}, std::tuple{"ING", "700", "01"}}) {
        a.QNVS.buffer = QIRNA::auto5::QnvsEntry{};
        a.QNVS.buffer.COD_NOVEDAD = code;
        a.QNVS.buffer.DPTO = std::string("D-") + code;
        a.QNVS.buffer.CCOSTO = centre;
        a.QNVS.buffer.TIPO_NOM = "02";
        a.QNVS.add();
        NVS.TIPO_COTIZANTE = type;
    }
    NVS.TIPO_COTIZANTE = "12";
    a.COD_NOVEDAD = "RET";
    a.CAMBIAR_ESTRUCTURA();
    EXPECT_EQ(AMA.DPTO.str(), "D-RET");
    EXPECT_EQ(AMA.CCOSTO.str(), "EMP-CC");
    EXPECT_EQ(AMA.CDG_CCF.str(), "EMPF");
    EXPECT_EQ(AMA.DIVISION.str(), "EMP-DV");
    EXPECT_EQ(AMA.TIPO_NOM.str(), "02");
    EXPECT_EQ(AMA.COD_TIPO.str(), "12");
    EXPECT_EQ(AMA.COD_SUBTIPO.str(), "4");
    NVS.TIPO_COTIZANTE = "99";  // a missing type clears the record's codes
    a.COD_NOVEDAD = "ING";
    a.CAMBIAR_ESTRUCTURA();
    EXPECT_EQ(AMA.DPTO.str(), "D-ING");
    EXPECT_EQ(AMA.CCOSTO.str(), "700");
    EXPECT_EQ(AMA.COD_TIPO.str(), "");
    // A code without a novelty leaves the record as it was.
    a.COD_NOVEDAD = "TDA";
    a.CAMBIAR_ESTRUCTURA();
    EXPECT_EQ(AMA.DPTO.str(), "D-ING");
}

TEST_F(Auto5Routines, TheTotalsIntoTheRecord) {
    a.P.read();
    a.valor_slnCom = 29182;
    AMA.IBC = 1000000;
    a.cot_volaf = 20000;
    a.cot_volap = 3000;
    a.valor_avp = 500;
    a.valor_vt = 50000;
    a.N_INCEG = "INC12345678";
    a.valor_ige = 190000;
    a.valor_lma = 100;
    a.Valor_lmaP = 30;
    a.dias_lma = 20.7;
    a.dias_lmaP = 6;
    a.dias_sln = 2.9;
    a.dias_ige = 3;
    a.dias_vac = 8.5;
    a.valor_vac = 746667;
    a.tarifa = 160;
    a.codigo_ct = "5";
    a.SUMAR_SLN();
    EXPECT_DOUBLE_EQ(AMA.IBC, 1029182);
    EXPECT_DOUBLE_EQ(AMA.VALOR_AVP, 50000);  // the worker's voluntary novelty replaces it
    EXPECT_DOUBLE_EQ(AMA.COTIZ_VAP, 3000);
    EXPECT_EQ(AMA.N_INCEG.str(), "INC1234");
    EXPECT_DOUBLE_EQ(AMA.VALOR_LMA, 130);
    EXPECT_EQ(AMA.DIAS_LMA, 26);
    EXPECT_EQ(AMA.DIAS_SLN, 2);
    EXPECT_EQ(AMA.DIAS_VAC, 8);
    EXPECT_DOUBLE_EQ(AMA.TARIFA, 160);
    EXPECT_DOUBLE_EQ(AMA.TARIFA_CT, 160);
    EXPECT_EQ(AMA.CODIGO_CT.str(), "5");
    // Health: the affiliate's contribution as additional health; no complement on risks.
    SER.TIPO = "S";
    a.SUMAR_SLN();
    EXPECT_DOUBLE_EQ(AMA.UPC_ADI, 20000);
    EXPECT_DOUBLE_EQ(AMA.IBC, 1058364);
    SER.TIPO = "R";
    a.SUMAR_SLN();
    EXPECT_DOUBLE_EQ(AMA.IBC, 1058364);
}

TEST_F(Auto5Routines, TheVariableSalaryMark) {
    a.P.read();
    const struct {
        const char* kind;
        double non_salary;
        std::int16_t salary_type;
        const char* vst_var;
        const char* marks;
        double payroll_vst = 0;  // the salary the payroll paid above the base
    } cases[] = {
        {"P", 1, 1, "S", "      X     "},        {"R", 1, 1, "S", "    X       "},
        {"S", 1, 1, "S", "     X      "},        {"S", 0, 2, "S", "     X      "},
        {"S", 0, 2, "N", "            "},        {"S", 0, 1, "S", "            "},
        {"S", 0, 1, "N", "     X      ", 45238}, {"R", 0, 1, "N", "    X       ", 45238},
    };
    for (const auto& c : cases) {
        a.NOVEDAD = std::string(12, ' ');
        for (std::string& s : a.cn_v) s.clear();
        SER.TIPO = c.kind;
        a.BASENSALF = c.non_salary;
        a.payroll_vst = c.payroll_vst;
        ESE.SAL_FIJO = c.salary_type;
        a.P.VST_Var = c.vst_var;
        a.MARCA_VST();
        EXPECT_EQ(AMA.NOVEDAD.str() + std::string(12 - AMA.NOVEDAD.str().size(), ' '), c.marks)
            << c.kind << c.non_salary << c.salary_type << c.vst_var;
        const bool marked = std::string(c.marks).find('X') != std::string::npos;
        EXPECT_EQ(AMA.NOVEDAD_V.str(), marked ? "                  07" : "") << c.kind;
    }
}

TEST_F(Auto5Routines, TheVariableSalaryAndTheCeilingMessage) {
    add(TNM, [] {
        TNM.TIPO_NOM = "01";
        TNM.DIAS_P = 15;
        TNM.HRS_DIA = 8;
        TNM.HORS_POR_MES = 240;
    });
    add(HSL, [] {
        HSL.EMPLEADO = "E1";
        HSL.F_AUMENTO = make_date(1, 1, 2026);
        HSL.SALARIO = 1200000;
        HSL.TIPO_NOM = "01";
    });
    ASSERT_TRUE(
        db().exec("UPDATE EMP SET CNSHSL = (SELECT MAX(CNSHSL) FROM HSL), F_ULT_SALAR = "
                  "'20260101' WHERE EMPLEADO = 'E1'"));
    a.P.read();
    VSY.SAL_MIN_LEGA = 1750905;
    const struct {
        const char* how;
        std::int16_t salary_type;
        const char* update;
        double before, after;
    } cases[] = {
        {"S", 2, "E", 1000000, 2400000},  // the month of the salary in force
        {"S", 2, "S", 1000000, 1000000},  // the switch not "E" or "V"
        {"S", 1, "V", 1000000, 1000000},  // not a variable salary
        {"T", 1, "", 1000000, 1750905},   // raised to the minimum wage
        {"N", 2, "E", 1000000, 1000000},
    };
    for (const auto& c : cases) {
        ESE.clear();
        ESE.EMPLEADO = "E1";
        ESE.SAL_FIJO = c.salary_type;
        a.P.ActSalVar = c.how;
        a.P.UpdateSal2 = c.update;
        AMA.SAL_BAS = c.before;
        a.SAL_VARIABLE();
        EXPECT_DOUBLE_EQ(AMA.SAL_BAS, c.after) << c.how << c.salary_type << c.update;
    }
    // Without a payroll type nothing changes; without a salary history, one line.
    ASSERT_TRUE(db().exec("UPDATE EMP SET TIPO_NOM = '07' WHERE EMPLEADO = 'E1'"));
    ESE.SAL_FIJO = 2;
    a.P.ActSalVar = "S";
    a.P.UpdateSal2 = "E";
    AMA.SAL_BAS = 1000000;
    a.SAL_VARIABLE();
    EXPECT_EQ(a.tnm_missing, 1);
    EXPECT_DOUBLE_EQ(AMA.SAL_BAS, 1000000);
    ASSERT_TRUE(db().exec("UPDATE EMP SET TIPO_NOM = '01' WHERE EMPLEADO = 'E1'"));
    ASSERT_TRUE(db().exec("DELETE FROM HSL"));
    a.SAL_VARIABLE();
    EXPECT_TRUE(trace_has("Empleado E1 sin salario definido"));
    // The ceiling: a message outside the web host, the trace line always.
    a.P.TopeSal = 25000000;
    AMA.IBC = 30000000;
    set_web_host(false);
    a.SUMAR_SLN();
    EXPECT_TRUE(
        trace_has("Empleado E1 APELLIDO E1 NOMBRE CON IBC 30000000 SUPERA TOPE DE IBC "
                  "25000000 REVISE"));
    EXPECT_EQ(ui_->count(rt::UiEvent::Notice), 1);
    EXPECT_DOUBLE_EQ(AMA.IBC, 30000000);
}

// The base and contribution rounding, on a record of the fixture's administrator.
struct Auto5Rounding : Auto5Routines {
    void SetUp() override {
        Auto5Routines::SetUp();
        new_rounding("N");
        VSY.SAL_MIN_LEGA = 1750905;
        ESS.SAL_MINIMO = 1;
        ESS.REDONDEO_IBC = "C";
        ESS.REDONDEO_APT = "C";
        AMA.DIAS_COT = 30;
    }
    void new_rounding(const char* value) {
        param("Autol:NuevRedon", value);
        a.P.read();
        a.P.ANO_REDONDEO = "2026";
    }
    // The base of the base steps through the rounding step.
    double base(double ibc) {
        a.ibc = ibc;
        a.IBC_();
        return AMA.IBC;
    }
    // The contribution of a base at a rate.
    double contribution(double ibc, double rate) {
        AMA.IBC = ibc;
        a.tarifa = rate;
        a.REDONDEOCOLOMBIA();
        return AMA.COTIZ_OBL;
    }
};

// A record with an unpaid leave contributing on its share declares the contribution of the
// two lines the integrated return writes, each rounded on its own; health, whose leave share
// is none, and a record without a leave round once.
TEST_F(Auto5Rounding, TheLeaveIsRoundedAsItsOwnLine) {
    new_rounding("S");
    const struct {
        const char* kind;
        double base, rate, leave, complement, expected;
    } cases[] = {
        // 16 % of 1,634,178 (261,468.48) and of the leave's 87,545 (14,007.20), each to the
        // hundred above: 261,500 + 14,100, where 16 % of the sum rounds to 275,500.
        {"P", 1721723, 160, 87545, 29182, 275600}, {"P", 2092500, 160, 52500, 17500, 334800},
        {"S", 1634178, 40, 0, 116727, 65400},      {"P", 1750905, 160, 0, 0, 280200},
        {"R", 1750905, 5.22, 87545, 29182, 9200},
    };
    for (const auto& c : cases) {
        SER.TIPO = c.kind;
        a.valor_sln = c.leave;
        a.valor_slnCom = c.complement;
        EXPECT_DOUBLE_EQ(contribution(c.base, c.rate), c.expected) << c.kind << " " << c.base;
    }
}

TEST_F(Auto5Rounding, TheBaseByEachRule) {
    const struct {
        const char* rule;
        const char* control;
        const char* new_rule;
        double expected;
    } cases[] = {
        {"U", "S", "N", 1234567},
        {"D", "S", "N", 1234570},
        {"C", "S", "N", 1234600},
        {"C", "N", "N", 1234600},
        {"C", "T", "N", 1234600},
        {"M", "S", "N", 1235000},
        {"E", "S", "N", 1234567},
        {"C", "S", "S", 1234568},
        {"M", "N", "S", 1234568},
        // An unknown rule leaves the record's base, which the minimum of its days raises.
        {"X", "S", "N", 1167270},
    };
    AMA.DIAS_COT = 20;  // above the minimum of its days
    for (const auto& c : cases) {
        new_rounding(c.new_rule);
        a.P.CtrolRoundMin = c.control;
        ESS.REDONDEO_IBC = c.rule;
        AMA.IBC = 777;
        EXPECT_DOUBLE_EQ(base(1234567.40), c.expected)
            << c.rule << " control " << c.control << " Autol:NuevRedon " << c.new_rule;
        EXPECT_DOUBLE_EQ(a.IBC, c.expected) << c.rule;
        // The decree's rounding changes the administrator's rule for its later records.
        EXPECT_EQ(ESS.REDONDEO_IBC.str(), *c.new_rule == 'S' ? "E" : c.rule);
    }
}

TEST_F(Auto5Rounding, TheBaseKeptAtTheMinimumOfItsDays) {
    const struct {
        const char* what;
        const char* new_rule;
        const char* rule;
        std::int32_t days;
        double sal_minimo, ibc, complement, expected;
        std::int32_t redondea;
    } cases[] = {
        {"a full month below the minimum", "S", "E", 30, 1, 1500000, 0, 1750905, 0},
        {"ten days after an entry", "S", "E", 10, 1, 500000, 0, 583635, 0},
        {"above the minimum, untouched", "S", "E", 30, 1, 2000000.2, 0, 2000001, 1},
        {"a leave whose complement reaches it", "S", "E", 30, 1, 1721723, 29182, 1721723, 1},
        {"a leave whose complement falls short", "S", "E", 30, 1, 1700000, 20000, 1730905, 0},
        // Just above the administrator's minimum, below it once rounded to the thousand.
        {"rounded below the minimum", "N", "M", 20, 1, 1167400, 0, 1167400, 0},
        {"an administrator's minimum of 0", "N", "M", 20, 0, 1167400, 0, 1167400, 0},
        {"the same well above it", "N", "M", 20, 1, 1267400, 0, 1267000, 1},
        {"a year without a legal minimum", "N", "C", 30, 1, 900000, 0, 900000, 1},
    };
    for (const auto& c : cases) {
        new_rounding(c.new_rule);
        // The yearly tables end in 2017 and start again in 2024.
        a.P.ANO_REDONDEO =
            std::string(c.what).find("without") != std::string::npos ? "2020" : "2026";
        ESS.REDONDEO_IBC = c.rule;
        ESS.SAL_MINIMO = c.sal_minimo;
        AMA.DIAS_COT = c.days;
        a.valor_slnCom = c.complement;
        EXPECT_DOUBLE_EQ(base(c.ibc), c.expected) << c.what;
        EXPECT_EQ(a.REDONDEA, c.redondea) << c.what;
    }
    // The complement joins the base after the contribution: the declared base is the
    // minimum, never above it.
    new_rounding("S");
    ESS.REDONDEO_IBC = "E";
    AMA.DIAS_COT = 30;
    a.valor_slnCom = 20000;
    base(1700000);
    a.SUMAR_SLN();
    EXPECT_DOUBLE_EQ(AMA.IBC, 1750905);
}

TEST_F(Auto5Rounding, SharedPensionsCappedBasesAndTheSocialProtectionFloor) {
    // A shared pension takes the base rounded to the thousand above the minimum, cut to
    // the peso, whatever the rule.
    a.PENSIONADO_COMP = 1;
    EXPECT_DOUBLE_EQ(base(2345678.3), 2346000);
    a.PENSIONADO_COMP = 0;
    // A capped base is only cut to the peso.
    a.APLITOPEMAX = 1;
    EXPECT_DOUBLE_EQ(base(5000049.4), 5000049);
    a.APLITOPEMAX = 0;
    EXPECT_DOUBLE_EQ(base(5000049.4), 5000000);
    // A record without days is traced and still controlled.
    const std::size_t from = trace().size();
    AMA.DIAS_COT = 0;
    base(100000);
    EXPECT_EQ(trace_count(" ATENCION DIVISION POR ZERO LOC:IBC 100000 AMA:DIAS_COT 0", from), 1);
    // The social-protection floor: its own rate, no days and no minimum control.
    for (const char* type : {"65", "66"}) {
        AMA.COD_TIPO = type;
        AMA.DIAS_COT = 30;
        a.tarifa = 125;
        a.DIAS_COT_65_66();
        EXPECT_DOUBLE_EQ(a.tarifa, 150) << type;
        EXPECT_EQ(AMA.DIAS_COT, 0) << type;
        const std::size_t at = trace().size();
        new_rounding("S");
        EXPECT_DOUBLE_EQ(base(100000.2), 100001) << type;
        EXPECT_DOUBLE_EQ(a.SAL_MIN, 0) << type;
        EXPECT_EQ(trace_count("ATENCION DIVISION POR ZERO", at), 0) << type;
        new_rounding("N");
    }
    AMA.COD_TIPO = "01";
    AMA.DIAS_COT = 30;
    a.tarifa = 125;
    a.DIAS_COT_65_66();
    EXPECT_DOUBLE_EQ(a.tarifa, 125);
    EXPECT_EQ(AMA.DIAS_COT, 30);
}

TEST_F(Auto5Rounding, TheContributionByEachRule) {
    SER.TIPO = "X";  // a service without a legal minimum contribution
    const struct {
        const char* rule;
        const char* new_rule;
        double nudge, amount, expected;
    } cases[] = {
        {"", "N", 0.0001, 12350, 12300},    {"", "N", 0, 12350, 12400},
        {"C", "N", 0.0001, 12350, 12300},   {"C", "N", 0, 12350, 12400},
        {"U", "N", 0.0001, 12345.5, 12345}, {"U", "N", 0, 12345.5, 12346},
        {"D", "N", 0.0001, 12345, 12340},   {"M", "N", 0.0001, 12500, 12000},
        {"E", "N", 0.0001, 12301, 12400},   {"E", "N", 0.0001, 12300.005, 12300},
        {"C", "S", 0.0001, 12301, 12400},   {"Z", "N", 0.0001, 12351, 12400},
    };
    for (const auto& c : cases) {
        new_rounding(c.new_rule);
        a.P.Redondeo = c.nudge;
        ESS.REDONDEO_APT = c.rule;
        EXPECT_DOUBLE_EQ(contribution(c.amount * 25, 40), c.expected)
            << "'" << c.rule << "' nudge " << c.nudge << " amount " << c.amount;
        EXPECT_EQ(ESS.REDONDEO_APT.str(), *c.new_rule == 'S' ? "E" : c.rule);
    }
}

TEST_F(Auto5Rounding, TheMinimumContributionOfTheDays) {
    new_rounding("S");  // the minimum from the year's minimum wage
    const struct {
        const char* kind;
        double rate, ibc;
        std::int32_t days;
        double expected;
    } cases[] = {
        {"P", 160, 1000000, 30, 280200},  // 16 % of 1,750,905 up to the hundred
        {"S", 40, 1000000, 30, 70100},    // 40 per thousand passes exactly 4
        {"S", 125, 1000000, 30, 218900},  // 12.5
        {"S", 40, 300000, 10, 23400},     // the minimum of ten days, 583,635
        {"P", 160, 2000000, 30, 320000},  // above the minimum: the contribution
        {"X", 160, 1000000, 30, 160000},  // no minimum for another service
    };
    for (const auto& c : cases) {
        SER.TIPO = c.kind;
        AMA.DIAS_COT = c.days;
        a.SAL_MIN = 0;
        EXPECT_DOUBLE_EQ(contribution(c.ibc, c.rate), c.expected)
            << c.kind << " " << c.rate << " " << c.ibc << " " << c.days;
    }
    // The minimum base of the control gives the minimum of a service without its own.
    SER.TIPO = "X";
    a.SAL_MIN = 1750905;
    EXPECT_DOUBLE_EQ(contribution(1000000, 160), 280200);
}

TEST_F(Auto5Rounding, ASharedPensionHasNoLaterMinimum) {
    SER.TIPO = "X";
    a.PENSIONADO_COMP = 1;
    // Rounded to the hundred when that is above the minimum, else to the unit.
    a.SAL_MIN = 0;
    EXPECT_DOUBLE_EQ(contribution(2000310, 160), 320000);
    a.SAL_MIN = 3000000;
    EXPECT_DOUBLE_EQ(contribution(2000310, 160), 320050);
    EXPECT_DOUBLE_EQ(a.APORT_MIN, 0);
}

TEST_F(Auto5Rounding, TheMaximumContributionAtTheCap) {
    a.APLITOPEMAX = 1;
    ESS.REDONDEO_APT = "U";
    const struct {
        double cap, ibc, expected;
        std::int32_t apormax;
    } cases[] = {
        {9875600, 10400000, 1234400, 1},  // the maximum 1,234,450 ends in 50: down
        {9875760, 10400000, 1234470, 1},  // 1,234,470 stays
        {9875760, 9875680, 1234460, 1},   // above it only once rounded: to the unit
        {9875760, 1000000, 125000, 0},    // under the cap: the rule
    };
    for (const auto& c : cases) {
        a.TOPEMAXRO = c.cap;
        EXPECT_DOUBLE_EQ(contribution(c.ibc, 125), c.expected) << c.cap << " " << c.ibc;
        EXPECT_EQ(a.APORMAX, c.apormax) << c.cap << " " << c.ibc;
    }
}

TEST_F(Auto5Rounding, WorkedFixturesUpToTheHundred) {
    ESS.REDONDEO_APT = "E";
    // A 2025 minimum-wage employee.
    a.P.ANO_REDONDEO = "2025";
    const struct {
        const char* kind;
        double rate, expected;
    } minimum_wage[] = {{"S", 40, 57000}, {"S", 125, 178000}, {"P", 160, 227800}, {"R", 5.22, 7500},
                        {"X", 40, 57000}, {"X", 20, 28500},   {"X", 30, 42800}};
    for (const auto& c : minimum_wage) {
        SER.TIPO = c.kind;
        EXPECT_DOUBLE_EQ(contribution(1423500, c.rate), c.expected) << c.kind << " " << c.rate;
    }
    // An integral salary at the 2026 cap.
    a.P.ANO_REDONDEO = "2026";
    a.APLITOPEMAX = 1;
    a.TOPEMAXRO = 43772625;
    const struct {
        const char* kind;
        double rate, expected;
    } integral[] = {{"S", 125, 5471600}, {"P", 160, 7003700}, {"R", 5.22, 228500}};
    for (const char* op : {"1", "2"}) {
        a.P.Operador = op;
        for (const auto& c : integral) {
            SER.TIPO = c.kind;
            EXPECT_DOUBLE_EQ(contribution(43772625, c.rate), c.expected)
                << c.kind << " operator " << op;
        }
    }
}

TEST_F(Auto5Rounding, TheNonSalaryBaseByEachVariant) {
    SER.TIPO = "P";
    PSS.POR_SAL_INT = 30;
    const struct {
        const char* variant;
        double ordinary, integral;
    } cases[] = {
        {"N", 1800000, 1800000},      {"P", 800000, 800000},
        {"D", 1200000, 1200000},      {"E", 1200000, 2057142.857},
        {"X", 1800000, 2742857.143},  {"F", 1800000, 1457142.857},
        {"C", 1800000, 3085714.286},  {"V", 0, 0},
        {"T", 1800000, 3085714.286},  {"G", 2200000, 3142857.143},
        {"H", 1800000, 2571428.571},  {"AL", 2200000, 2200000},
        {"TT", 5000000, 7142857.143}, {"otro", 1800000, 1800000},
    };
    for (const auto& c : cases) {
        for (const char* integral : {"N", "S"}) {
            a.P.TipProcNS = c.variant;
            ESE.SAL_INT = integral;
            a.ibc = 2000000;
            a.valor_nsal = 5000000;
            a.BASENLAB = 1000000;
            a.BASENSALINI = 0;
            a.valor_vst = 100;
            a.BASENSAL();
            const double added = *integral == 'S' ? c.integral : c.ordinary;
            EXPECT_NEAR(a.BASENSALF, added, 0.001) << c.variant << " integral " << integral;
            EXPECT_NEAR(a.ibc, 2000000 + added, 0.001) << c.variant << " integral " << integral;
            EXPECT_NEAR(a.valor_vst, 100 + added, 0.001) << c.variant;
        }
    }
    ESE.SAL_INT = "N";
    // The default on a salary of 6,000,000 and non-salary pay of 5,000,000: 600,000.
    a.P.TipProcNS = "N";
    a.ibc = 6000000;
    a.valor_nsal = 5000000;
    a.BASENLAB = 0;
    a.BASENSAL();
    EXPECT_DOUBLE_EQ(a.ibc, 6600000);
    // No non-salary pay, or no share: nothing.
    for (double share : {0.0, 0.4}) {
        a.P.PorcNS = share;
        a.valor_nsal = share > 0 ? 0 : 5000000;
        a.ibc = 6000000;
        a.BASENSAL();
        EXPECT_DOUBLE_EQ(a.ibc, 6000000) << share;
        EXPECT_DOUBLE_EQ(a.BASENSALF, 0) << share;
    }
    a.P.PorcNS = 0.4;
    // The risk record's share over its days.
    SER.TIPO = "R";
    a.P.TipProcNS = "D";
    a.dias_ibc = 20;
    a.ibc = 2000000;
    a.valor_nsal = 5000000;
    a.BASENLAB = 1000000;
    a.BASENSAL();
    EXPECT_NEAR(a.BASENSALF, 3200000.0 / 30 * 20 - 2000000, 0.001);
    SER.TIPO = "P";
    // The integral switches of "C" and "T".
    ESE.SAL_INT = "S";
    a.P.TipProcNS = "C";
    a.P.FACTPRES_BN = "S";
    a.ibc = 2000000;
    a.BASENSAL();
    EXPECT_NEAR(a.BASENSALF, 900000, 0.001);
    a.P.TipProcNS = "T";
    a.P.FactPresNS = "N";
    a.ibc = 2000000;
    a.BASENSAL();
    EXPECT_NEAR(a.BASENSALF, 1800000, 0.001);
    // A benefits factor of 100 %: unscaled, traced for the record.
    PSS.POR_SAL_INT = 100;
    a.P.TipProcNS = "E";
    a.ibc = 2000000;
    const std::size_t from = trace().size();
    a.BASENSAL();
    EXPECT_NEAR(a.BASENSALF, 1200000, 0.001);
    EXPECT_EQ(trace_count(" BASENSAL PSS:POR_SAL_INT 100", from), 1);
}

TEST_F(Auto5Rounding, TheCapOfTheRecord) {
    const double wage = 1750905;
    PSS.POR_SAL_INT = 30;
    struct Case {
        const char* what;
        const char* whole;
        std::int32_t days;
        double call_cap, service_cap, branch_cap, ibc, expected, rounded_cap;
        std::int32_t applied;
        const char* reduce = "N";
    };
    const Case cases[] = {
        {"the administrator's cap", "C", 30, 25 * wage, 0, 0, 50e6, 43772625, 43772625, 1},
        {"prorated by days", "C", 15, 25 * wage, 0, 0, 30e6, 21886000, 21886312, 1},
        {"whole whatever the days", "S", 15, 25 * wage, 0, 0, 50e6, 43772625, 43772625, 1},
        {"the service's cap", "C", 30, 25 * wage, 10 * wage, 0, 50e6, 17509000, 17509050, 1},
        {"the branch service's cap", "C", 30, 25 * wage, 10 * wage, 20, 50e6, 35018000, 35018100,
         1},
        {"an integral salary reduced", "S", 30, 25 * wage, 0, 0, 50e6, 30640837, 30640837, 1, "S"},
        {"under the cap", "C", 30, 25 * wage, 0, 0, 10000000.4, 10000000, 43772625, 0},
        {"exactly at the cap", "C", 30, 25 * wage, 0, 0, 43772625, 43772625, 43772625, 1},
        {"no cap", "C", 30, 0, 0, 0, 90000000.6, 90000001, 0, 0},
    };
    for (const auto& c : cases) {
        a.P.TopemxC = c.whole;
        a.P.FactPresD25M = c.reduce;
        ESE.SAL_INT = "S";
        AMA.DIAS_COT = c.days;
        a.psstope_salmax = c.call_cap;
        a.SERTOPEMAXAPORT = c.service_cap;
        ESV.TOPEMAXAPORT = c.branch_cap;
        a.ibc = c.ibc;
        a.BASENSALF = 5;
        a.CalcularTopeMax();
        EXPECT_DOUBLE_EQ(a.ibc, c.expected) << c.what;
        EXPECT_DOUBLE_EQ(a.TOPEMAXRO, c.rounded_cap) << c.what;
        EXPECT_EQ(a.APLITOPEMAX, c.applied) << c.what;
        EXPECT_DOUBLE_EQ(a.BASENSALF, c.applied ? 0 : 5) << c.what;
    }
    // The next record starts again from the call's cap.
    a.P.FactPresD25M = "N";
    ESV.TOPEMAXAPORT = 0;
    a.SERTOPEMAXAPORT = 0;
    a.psstope_salmax = 25 * wage;
    AMA.DIAS_COT = 30;
    a.ibc = 50e6;
    a.CalcularTopeMax();
    EXPECT_DOUBLE_EQ(a.ibc, 43772625);
}

TEST_F(Auto5Rounding, TheEmployeesDeductionTheSalaryBaseAndTheRiskRecord) {
    const double cap = 25 * 1750905;
    a.psstope_salmax = cap;
    a.P.TopemxC = "M";
    a.P.ValidaTopEMP = "S";
    a.P.NroVarEMP = 3;
    ESE.SERVICIO = "PE";
    const struct {
        const char* services;
        double variable, expected;
    } cases[] = {
        {"", 3772625, 40000000},     // the cap less the variable, rounded
        {"pe", 3772625, 40000000},   // the service listed
        {"SAR", 3772625, 43772625},  // the service not listed: no deduction
        {"", 50000000, 50000000},    // a variable above the cap: no cap at all
        {"", 0, 43772625},
    };
    for (const auto& c : cases) {
        param("Autol:ServiciosTopemxC", c.services);
        EMP.VAR_TRA_03 = c.variable;
        a.ibc = 50e6;
        a.CalcularTopeMax();
        EXPECT_DOUBLE_EQ(a.ibc, c.expected) << "'" << c.services << "' " << c.variable;
    }
    // The salary base capped too.
    EMP.VAR_TRA_03 = 0;
    a.P.SalBaseTope = "T";
    AMA.SAL_BAS = 50e6;
    a.ibc = 50e6;
    a.CalcularTopeMax();
    EXPECT_DOUBLE_EQ(AMA.SAL_BAS, 43772625);
    a.P.SalBaseTope = "";
    AMA.SAL_BAS = 50e6;
    a.CalcularTopeMax();
    EXPECT_DOUBLE_EQ(AMA.SAL_BAS, 50e6);
    // The risk record: its base of days not worked counts for the cap and comes back out.
    SER.TIPO = "R";
    a.P.TopemxC = "S";
    a.psstope_salmax = 25000000;
    a.BASENLAB = 10000000;
    a.ibc = 20000000;
    a.CalcularTopeMax();
    EXPECT_EQ(a.APLITOPEMAX, 1);
    EXPECT_DOUBLE_EQ(a.ibc, 20000000);
    a.P.TopemxC = "C";
    a.ibc = 10000000;
    a.CalcularTopeMax();
    EXPECT_EQ(a.APLITOPEMAX, 0);
    EXPECT_DOUBLE_EQ(a.ibc, 10000000);
}

TEST_F(Auto5Rounding, TheCapRoundedByItsLastThreeDigits) {
    const struct {
        double cap;
        const char* new_rule;
        double expected;
    } cases[] = {
        {35587400.40, "N", 35587000}, {35587500.00, "N", 35587000}, {35587600.40, "N", 35587600},
        {35587400.40, "S", 35587401}, {35587600.40, "S", 35587600}, {43772625, "N", 43772625},
        {35587500.50, "N", 35588000}, {35587501, "N", 35587501},    {450, "N", 0},
    };
    for (const auto& c : cases) {
        a.P.NuevRedon = c.new_rule;
        a.record_cap = c.cap;
        a.REDONDEAR_TOPEMAX();
        EXPECT_DOUBLE_EQ(a.record_cap, c.expected) << c.cap << " " << c.new_rule;
        EXPECT_DOUBLE_EQ(a.TOPEMAXRO, rt::truncate(c.cap)) << c.cap;
    }
}

TEST_F(Auto5Rounding, TheMinimumOfTheServiceByItsRule) {
    struct Case {
        const char* what;
        std::int16_t rule = 5;
        double ibc = 600000;
        double expected = 0;
        std::int32_t days = 30, base_days = 30, entry_days = 0, risks = 0;
        double complement = 0, sal_bas = 0, tope_smlv = 25, sal_minimo = 1;
        std::int16_t tiempo_t = 0;
        const char* type = "01";
        const char* pensioners = "N";
        std::int32_t shared = 0;
        const char* pensioner = "0";
        const char* integral = "N";
        double gap = 0;
    };
    const Case cases[] = {
        {.what = "rule 5 after an entry, prorated",
         .expected = 866666.67,
         .days = 20,
         .entry_days = 20},
        {.what = "rule 5 without entry: the whole minimum", .expected = 1300000, .days = 20},
        {.what = "rule 3 on a risk service",
         .rule = 3,
         .ibc = 300000,
         .expected = 433333.33,
         .base_days = 10,
         .risks = 1},
        {.what = "rule 3 without base days on risks",
         .rule = 3,
         .ibc = 0,
         .expected = 0,
         .base_days = 0,
         .risks = 1},
        {.what = "rule 1 held to the salary after a retirement",
         .rule = 1,
         .ibc = 1800000,
         .expected = 1500000,
         .entry_days = 15,
         .sal_bas = 1500000,
         .tiempo_t = 1},
        {.what = "rule 1 without retirement",
         .rule = 1,
         .ibc = 1800000,
         .expected = 1800000,
         .sal_bas = 1500000,
         .tiempo_t = 1},
        {.what = "rule 1 on a service without the switch",
         .rule = 1,
         .ibc = 1800000,
         .expected = 1800000,
         .entry_days = 15,
         .sal_bas = 1500000},
        {.what = "rule 2 held to the administrator's minimum",
         .rule = 2,
         .ibc = 1800000,
         .expected = 1300000,
         .entry_days = 15,
         .tiempo_t = 1},
        {.what = "rule 6", .rule = 6, .expected = 1300000},
        {.what = "rule 6 without the type's cap", .rule = 6, .expected = 600000, .tope_smlv = 0},
        {.what = "no rule", .rule = 0, .expected = 600000},
        {.what = "type 51", .rule = 4, .expected = 600000, .type = "51"},
        {.what = "type 65", .rule = 4, .expected = 600000, .type = "65"},
        {.what = "an administrator's minimum of 0",
         .rule = 4,
         .expected = 1300000,
         .sal_minimo = 0},
        {.what = "twice the minimum wage", .rule = 4, .expected = 2600000, .sal_minimo = 2},
        {.what = "an integral salary's own minimum",
         .rule = 3,
         .ibc = 15000000,
         .expected = 17000000,
         .integral = "S"},
        {.what = "a leave whose complement reaches it",
         .ibc = 1250000,
         .expected = 1250000,
         .complement = 50000},
        {.what = "a leave whose complement falls short",
         .ibc = 1250000,
         .expected = 1280000,
         .complement = 20000},
        {.what = "prorated, reached by the complement",
         .ibc = 850000,
         .expected = 850000,
         .days = 20,
         .entry_days = 20,
         .complement = 20000,
         .gap = 16666.67},
        {.what = "no pensioner adjusted", .rule = 4, .expected = 600000, .pensioners = "S"},
        {.what = "an unshared pensioner of type 10",
         .rule = 4,
         .expected = 1300000,
         .type = "10",
         .pensioners = "C",
         .pensioner = "1"},
        {.what = "a pensioner of another type",
         .rule = 4,
         .expected = 600000,
         .pensioners = "C",
         .pensioner = "1"},
        {.what = "a shared pension", .rule = 4, .expected = 600000, .shared = 1},
        {.what = "a shared pension of type 10",
         .rule = 4,
         .expected = 1300000,
         .type = "10",
         .shared = 1},
    };
    VSY.SAL_MIN_LEGA = 1300000;
    a.P.MnjTopMinSI = "S";
    a.P.SalMinSI = 17000000;
    for (const auto& c : cases) {
        SER.AJUSTA_MIN = c.rule;
        SER.TIEMPO_T = c.tiempo_t;
        ESS.SAL_MINIMO = c.sal_minimo;
        ESE.SAL_INT = c.integral;
        AMA.COD_TIPO = c.type;
        AMA.PENSIONADO = c.pensioner;
        AMA.DIAS_COT = c.days;
        TCOT.COMPARTIDA = "0";
        a.P.MinPenComp = c.pensioners;
        a.PENSIONADO_COMP = c.shared;
        a.ARP = 0;
        a.ARPSC = c.risks;
        a.sumdias = c.entry_days;
        a.dias_ibc = c.base_days;
        a.sal_bas = c.sal_bas;
        a.TOPE_SMLV = c.tope_smlv;
        a.valor_slnCom = c.complement;
        a.IbcDif = 0;
        a.ibc = c.ibc;
        a.AJUSTAR_IBC();
        EXPECT_NEAR(a.ibc, c.expected, 0.005) << c.what;
        EXPECT_NEAR(a.IbcDif, c.gap, 0.005) << c.what;
    }
}

TEST_F(Auto5Test, TheRecordCountAndTheDestinationDatabase) {
    person("E1", 1800000, {"SA"});
    run();
    QIRNA::MOD.QLA.buffer = QIRNA::QlaEntry{};
    rt::OpenedHere wdum(WDUM);
    Auto5 a;
    ESV.clear();
    ESV.EMP_SS = "EPS1";
    ESV.SUCURSAL = "P";
    ESV.SERVICIO = "SA";
    a.CONTAR_AMA();
    EXPECT_EQ(a.CONTAMA, 1);
    // A name that is no database name: refused, counted here.
    a.P.BDDestino = "x; DROP TABLE AMA";
    const std::size_t from = trace().size();
    a.CONTAR_AMA();
    EXPECT_EQ(a.CONTAMA, 1);
    EXPECT_EQ(trace_count("Autol:BDDestino no es un nombre de base de datos valido", from), 1);
    // With a destination the records are counted there, not here.
    const std::string name = "destino_" + std::to_string(::getpid());
    const std::string table =
        " (ANO TEXT, MES TEXT, CNSCAT INTEGER, EMP_SS TEXT, SUCURSAL TEXT, SERVICIO TEXT)";
    const std::string rows = " VALUES ('2026', '12', " + std::to_string(calendar) +
                             ", 'EPS1', 'P', 'SA'), ('2026', '12', " + std::to_string(calendar) +
                             ", 'EPS1', 'P', 'SA'), ('2026', '11', 1, 'EPS1', 'P', 'SA')";
    if (db().postgres()) {
        ASSERT_TRUE(db().exec("CREATE SCHEMA " + name + "; CREATE TABLE " + name + ".AMA" + table +
                              "; INSERT INTO " + name + ".AMA" + rows));
    } else {
        rt::Connection other;
        ASSERT_TRUE(other.open(
            (std::filesystem::path(db().path()).parent_path() / (name + ".db")).string()));
        ASSERT_TRUE(other.exec("CREATE TABLE AMA" + table + "; INSERT INTO AMA" + rows));
        other.close();
    }
    a.P.BDDestino = name;
    a.CONTAR_AMA();
    EXPECT_EQ(a.CONTAMA, 2);
    EXPECT_NE(a.FILTRADO.find(name + ".AMA AMA1 WHERE  AMA1.ANO = "), std::string::npos)
        << a.FILTRADO;
    if (db().postgres()) {
        ASSERT_TRUE(db().exec("DROP SCHEMA " + name + " CASCADE"));
    }
}

// ---- The record's days and salary ----------------------------------------------------------

struct Auto5Days : Auto5Routines {
    void SetUp() override {
        Auto5Routines::SetUp();
        PSS.NOVED_ING = "ING";
        PSS.NOVED_RET = "RET";
        PSS.NOVED_VAC = "VAC";
        PSS.NOVED_IGE = "IGE";
        VSY.SAL_MIN_LEGA = 1750905;
    }
    void month(long m, long year = 2026) {
        CAT.F_INI = make_date(m, 1, year);
        CAT.F_FIN = make_date(m + 1, 0, year);
    }
    struct Move {
        const char* code;
        long day;
        std::int32_t days;
        double salary = 2100000;
    };
    // The days of a month with these entries and retirements, in date order.
    std::int32_t days_of(long m, const std::vector<Move>& moves, long year = 2026) {
        month(m, year);
        a.QNVSINGRET.free();
        a.ning = a.nret = a.dias_ing = a.dias_ret = 0;
        for (const Move& mv : moves) {
            auto& b = a.QNVSINGRET.buffer;
            b = QIRNA::auto5::QnvsingretEntry{};
            b.F_INI = make_date(m, mv.day, year).day_number();
            b.COD_NOVEDAD = mv.code;
            b.SAL_NOVEDAD = mv.salary;
            b.DIAS_NOVEDAD = mv.days;
            a.QNVSINGRET.add();
            if (std::string(mv.code) == "ING") {
                ++a.ning;
                a.dias_ing += mv.days;
            } else {
                ++a.nret;
                a.dias_ret += mv.days;
            }
        }
        AMA.DIAS_COT = 30;
        a.sumdias = a.dias_ret + a.dias_ing;
        a.VERICAINGRESOYRETIROS();
        return AMA.DIAS_COT;
    }
};

TEST_F(Auto5Days, EntriesAndRetirementsOnEachKindOfMonth) {
    const struct {
        const char* what;
        long month;
        std::vector<Move> moves;
        const char* mnjfeb;
        std::int32_t days;
    } cases[] = {
        {"no movement, 30-day month", 11, {}, "S", 30},
        {"no movement, 31-day month", 12, {}, "S", 30},
        {"no movement, February", 2, {}, "S", 30},
        {"an entry on the 21st, its reported days", 12, {{"ING", 21, 10}}, "S", 10},
        {"a retirement on the 11th, its reported days", 11, {{"RET", 11, 11}}, "S", 11},
        {"entry 10th, retirement 20th", 11, {{"ING", 10, 21}, {"RET", 20, 11}}, "S", 11},
        {"entry 10th, retirement 20th, 31-day month",
         12,
         {{"ING", 10, 22}, {"RET", 20, 11}},
         "S",
         11},
        {"entry 10th, retirement 20th, February", 2, {{"ING", 10, 19}, {"RET", 20, 11}}, "S", 11},
        {"retirement 15th, entry 20th, 31-day month",
         12,
         {{"RET", 15, 15}, {"ING", 20, 11}},
         "S",
         26},
        {"retirement 15th, entry 20th, 30-day month",
         11,
         {{"RET", 15, 15}, {"ING", 20, 11}},
         "S",
         26},
        // An entry's interval runs to the commercial month's 30th, February's too.
        {"retirement 15th, entry 20th, February", 2, {{"RET", 15, 15}, {"ING", 20, 9}}, "S", 26},
        {"two entries: the last one counts", 12, {{"ING", 5, 26}, {"ING", 20, 11}}, "S", 11},
        {"entry on 10 February, last of several", 2, {{"RET", 5, 5}, {"ING", 10, 19}}, "S", 26},
        {"entry on February's 16th, S", 2, {{"ING", 16, 13}}, "S", 15},
        {"entry on February's last day, S", 2, {{"ING", 28, 1}}, "S", 3},
        {"retirement on the 31st counts the 31st", 12, {{"ING", 10, 22}, {"RET", 31, 22}}, "S", 22},
        {"retirement on February's last day, S", 2, {{"RET", 28, 28}}, "S", 30},
        {"retirement on February's last day, N", 2, {{"RET", 28, 28}}, "N", 28},
        {"retirement on February's last day, F", 2, {{"RET", 28, 28}}, "F", 28},
        {"retirement on February's 20th, S", 2, {{"RET", 20, 20}}, "S", 20},
        {"entry on February's last day, IR", 2, {{"ING", 28, 1}}, "IR", 1},
        {"retirement on February's last day, IR", 2, {{"RET", 28, 28}}, "IR", 30},
        {"retirement on February's 20th, C", 2, {{"RET", 20, 20}}, "C", 22},
        {"entry on February's 20th, C", 2, {{"ING", 20, 9}}, "C", 9},
        {"three movements, each interval on its own",
         12,
         {{"ING", 5, 26}, {"RET", 15, 11}, {"ING", 25, 6}},
         "S",
         17},
    };
    for (const auto& c : cases) {
        a.P.MnjFeb = c.mnjfeb;
        a.P.CTRLINGYRET = "N";
        EXPECT_EQ(days_of(c.month, c.moves), c.days) << c.what;
    }
}

TEST_F(Auto5Days, AClosingRetirementAndAServiceOutsideTheRules) {
    // "AUTOL:CTRLINGYRET" "S": an open employment closes on the month's 30th, the days alike.
    a.P.MnjFeb = "S";
    a.P.CTRLINGYRET = "S";
    EXPECT_EQ(days_of(12, {{"RET", 15, 15}, {"ING", 20, 11}}), 26);
    ASSERT_EQ(a.QNVSINGRET.records(), 3);
    EXPECT_EQ(a.QNVSINGRET.entries()[2].COD_NOVEDAD.str(), "RET");
    EXPECT_EQ(a.QNVSINGRET.entries()[2].F_INI, make_date(12, 30, 2026).day_number());
    // A retirement on the 31st, seen as the 30th, needs no closing row.
    EXPECT_EQ(days_of(12, {{"ING", 10, 22}, {"RET", 31, 22}}), 22);
    EXPECT_EQ(a.QNVSINGRET.records(), 2);
    // A service whose time the entries and retirements never change.
    SER.TIEMPO_T = 1;
    EXPECT_EQ(days_of(12, {{"ING", 10, 22}, {"RET", 20, 11}}), 30);
}

TEST_F(Auto5Days, EachRowCarriesTheAbsencesOfItsOwnInterval) {
    // A vacation inside the first interval and an incapacity inside the second.
    for (const auto& [code, day, days] : {std::tuple{"VAC", 7L, 3}, std::tuple{"IGE", 26L, 2}}) {
        a.QNVSIR.buffer = QIRNA::auto5::NvsRow{};
        a.QNVSIR.buffer.COD_NOVEDAD = code;
        a.QNVSIR.buffer.F_INI = make_date(12, day, 2026);
        a.QNVSIR.buffer.DIAS = days;
        a.QNVSIR.add();
    }
    a.P.MnjFeb = "S";
    a.P.CTRLINGYRET = "N";
    EXPECT_EQ(days_of(12, {{"ING", 5, 26}, {"RET", 15, 11}, {"ING", 25, 6}}), 17);
    const auto& rows = a.QNVSINGRET.entries();
    ASSERT_EQ(rows.size(), 3u);
    const auto d = [](long day) { return make_date(12, day, 2026).day_number(); };
    // The first entry: its own interval up to the retirement, with the vacation in it.
    EXPECT_EQ(rows[0].FINI_REST, d(5));
    EXPECT_EQ(rows[0].FFIN_REST, d(15));
    EXPECT_EQ(rows[0].DIAS_RESTAR, 3);
    EXPECT_EQ(rows[1].FINI_REST, d(5));
    EXPECT_EQ(rows[1].FFIN_REST, d(15));
    EXPECT_EQ(rows[1].DIAS_RESTAR, 3);
    // The last entry: to the 30th, with the incapacity; never the values of the row before.
    EXPECT_EQ(rows[2].FINI_REST, d(25));
    EXPECT_EQ(rows[2].FFIN_REST, d(30));
    EXPECT_EQ(rows[2].DIAS_RESTAR, 2);
}

TEST_F(Auto5Days, TheSalaryOfTheMonth) {
    // Permanent changes: 90 for 10 days and 80 for 5, the 15 days left at the last salary.
    a.sal_bas = 60;
    a.stotal = 90 * 10 + 80 * 5;
    a.dias_c = 15;
    a.ult_sal = 60;
    a.diascambiosal();
    EXPECT_DOUBLE_EQ(a.stotal, 2200);
    EXPECT_NEAR(a.sal_bas, 73.33, 0.01);
    // Without changes nothing moves.
    a.sal_bas = 60;
    a.dias_c = 0;
    a.diascambiosal();
    EXPECT_DOUBLE_EQ(a.sal_bas, 60);
    // An apprentice contributes on the minimum wage; a shared pension only through the
    // month's changes.
    a.P.SalAprendiz = "M";
    for (const auto& [type, shared, expected] :
         {std::tuple{"19", 0, 1750905.0}, std::tuple{"12", 0, 1750905.0},
          std::tuple{"01", 0, 900000.0}, std::tuple{"19", 1, 900000.0}}) {
        AMA.COD_TIPO = type;
        a.PENSIONADO_COMP = shared;
        a.sal_bas = 900000;
        a.SALAPRENDIZ();
        EXPECT_DOUBLE_EQ(a.sal_bas, expected) << type << " " << shared;
    }
    a.dias_c = 30;
    a.stotal = 27000000;
    a.diascambiosal();
    EXPECT_DOUBLE_EQ(a.sal_bas, 1750905);  // the apprentice rule again, shared or not
}

TEST_F(Auto5Days, TheSalaryTypeMarkAndTheIntegralSalary) {
    const struct {
        const char* integral;
        const char* res454;
        const char* always_fixed;
        std::int16_t kind;
        const char* salbase;
        const char* mark;
        double base;
    } cases[] = {
        {"", "N", "N", 2, "", "", 10000000},   {"", "S", "N", 1, "", "F", 10000000},
        {"", "S", "N", 7, "", "V", 10000000},  {"", "S", "S", 7, "", "F", 10000000},
        {"S", "N", "N", 1, "S", "X", 7000000}, {"S", "N", "N", 1, "C", "X", 10000000},
    };
    PSS.POR_SAL_INT = 30;
    for (const auto& c : cases) {
        ESE.SAL_INT = c.integral;
        ESE.SAL_FIJO = c.kind;
        a.P.Res454 = c.res454;
        a.P.SiempreFijo = c.always_fixed;
        a.P.SalBase = c.salbase;
        AMA.SAL_INT = "";
        a.sal_base = 10000000;
        a.salary_type_mark();
        EXPECT_EQ(AMA.SAL_INT.clip(), c.mark) << c.integral << c.res454 << c.kind;
        EXPECT_DOUBLE_EQ(a.sal_base, c.base) << c.integral << c.salbase;
    }
}

TEST_F(Auto5Days, TheFebruaryRuleOfTheBasicSalary) {
    GLO.MES = "02";
    ESE.SAL_FIJO = 1;
    EMP.TIPO_NOM = "01";
    EMP.CLASE_NOM = "01";
    for (const auto& [year, mode, movements, expected] :
         {std::tuple{2026L, "J", 0, 28}, std::tuple{2028L, "J", 0, 29},
          std::tuple{2026L, "J", 10, 30}, std::tuple{2026L, "D", 10, 28},
          std::tuple{2026L, "N", 0, 30}}) {
        month(2, year);
        a.P.BasicoFeb = mode;
        a.sumdias = movements;
        a.dias_ret = 0;
        a.Basicofebrero();
        EXPECT_EQ(a.Diafebrero, expected) << year << " " << mode << " " << movements;
    }
    // A payroll class on the commercial calendar keeps 30 days.
    rt::OpenedHere nom(NOM);
    NOM.clear();
    NOM.TIPO_NOM = "01";
    NOM.CLASE_NOM = "01";
    NOM.CALENDARIO = "C";
    ASSERT_TRUE(NOM.add());
    month(2, 2026);
    a.P.BasicoFeb = "J";
    a.sumdias = 0;
    a.Basicofebrero();
    EXPECT_EQ(a.Diafebrero, 30);
    GLO.MES = "12";
}

TEST_F(Auto5Days, TheSalaryAveragedAcrossAChangeInsideThePeriod) {
    // Payroll type of 15 days of 8 hours and 240 hours a month: a fortnight's salary doubles.
    {
        rt::OpenedHere tnm(TNM);
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.DIAS_P = 15;
        TNM.HRS_DIA = 8;
        TNM.HORS_POR_MES = 240;
        ASSERT_TRUE(TNM.add());
    }
    auto history = [&](long month, long day, double fortnight) {
        rt::OpenedHere hsl(HSL);
        HSL.clear();
        HSL.EMPLEADO = "E1";
        HSL.F_AUMENTO = make_date(month, day, 2026);
        HSL.SALARIO = fortnight;
        EXPECT_TRUE(HSL.add());
        return HSL.CNSHSL;
    };
    const std::int32_t current = history(12, 10, 1150000);
    month(12);
    EMP.clear();
    EMP.EMPLEADO = "E1";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.TIPO_NOM = "01";
    EMP.CNSHSL = current;
    EMP.F_ULT_SALAR = make_date(12, 10, 2026);
    // No earlier row: the days before the change carry the salary in force, whatever the
    // record before left.
    a.SALANT = 999;
    a.VERICA_SAL();
    EXPECT_DOUBLE_EQ(a.SALACT, 2300000);
    EXPECT_DOUBLE_EQ(a.SALANT, 2300000);
    EXPECT_NEAR(a.SALPROM, 2300000.0 / 30 * 31, 0.01);
    // With the earlier row: 22 days at the new salary and 9 at the old.
    history(1, 1, 1000000);
    a.VERICA_SAL();
    EXPECT_DOUBLE_EQ(a.SALANT, 2000000);
    EXPECT_NEAR(a.SALPROM, 2300000.0 / 30 * 22 + 2000000.0 / 30 * 9, 0.01);
    // A change outside the period: no average.
    EMP.F_ULT_SALAR = make_date(11, 10, 2026);
    a.VERICA_SAL();
    EXPECT_DOUBLE_EQ(a.SALPROM, 0);
}

TEST_F(Auto5Days, TheBaseRebuiltFromTheSalaryHistory) {
    {
        rt::OpenedHere tnm(TNM);
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.DIAS_P = 15;
        TNM.HRS_DIA = 8;
        TNM.HORS_POR_MES = 240;
        ASSERT_TRUE(TNM.add());
    }
    auto history = [&](rt::Date day, double fortnight) {
        rt::OpenedHere hsl(HSL);
        HSL.clear();
        HSL.EMPLEADO = "E1";
        HSL.F_AUMENTO = day;
        HSL.SALARIO = fortnight;
        EXPECT_TRUE(HSL.add());
    };
    auto vacation = [&](rt::Date from, std::int32_t days) {
        a.QNVSIR.free();
        a.QNVSIR.buffer = QIRNA::auto5::NvsRow{};
        a.QNVSIR.buffer.COD_NOVEDAD = "VAC";
        a.QNVSIR.buffer.F_INI = from;
        a.QNVSIR.buffer.DIAS = days;
        a.QNVSIR.add();
    };
    EMP.clear();
    EMP.EMPLEADO = "E1";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.TIPO_NOM = "01";
    EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
    a.P.VALIDAHSL = "S";
    a.P.MnjFeb = "S";
    history(make_date(1, 1, 2026), 600000);  // 1,200,000 a month before the period
    // A change on the 16th of a 30-day month, five vacation days after it.
    month(11);
    history(make_date(11, 16, 2026), 900000);  // 1,800,000 from the 16th
    vacation(make_date(11, 20, 2026), 5);
    a.CALCULAIBCVSP();
    ASSERT_EQ(a.QNVSHSL.records(), 2);
    EXPECT_EQ(a.QNVSHSL.entries()[0].DIAS_NOVEDAD, 15);
    EXPECT_EQ(a.QNVSHSL.entries()[1].DIAS_RESTAR, 5);
    EXPECT_NEAR(a.IBCVSP, 1200000.0 / 30 * 15 + 1800000.0 / 30 * 10, 0.001);
    // "Autol:VALIDAHSL" "N": no rebuild.
    a.P.VALIDAHSL = "N";
    a.CALCULAIBCVSP();
    EXPECT_DOUBLE_EQ(a.IBCVSP, 0);
    a.P.VALIDAHSL = "S";
    // A change on the 1st: nothing rebuilt; on the 2nd: the first day belongs to no segment.
    month(9);
    history(make_date(9, 1, 2026), 900000);
    a.CALCULAIBCVSP();
    EXPECT_DOUBLE_EQ(a.IBCVSP, 0);
    EXPECT_EQ(a.QNVSHSL.records(), 0);
    month(10);
    history(make_date(10, 2, 2026), 1000000);
    vacation(make_date(10, 20, 2026), 1);
    a.CALCULAIBCVSP();
    ASSERT_EQ(a.QNVSHSL.records(), 1);
    // The 2nd to the 30th (the 31st is no day of the declaration's month of 30), less a day.
    EXPECT_NEAR(a.IBCVSP, 2000000.0 / 30 * 28, 0.001);
    // February: a segment to its last day counts 30 days less its own start.
    month(2, 2027);
    history(make_date(2, 15, 2027), 1100000);
    vacation(make_date(3, 20, 2027), 1);
    a.CALCULAIBCVSP();
    ASSERT_EQ(a.QNVSHSL.records(), 2);
    EXPECT_EQ(a.QNVSHSL.entries()[0].DIAS_NOVEDAD, 14);
    EXPECT_EQ(a.QNVSHSL.entries()[1].DIAS_NOVEDAD, 16);  // 15 to 28 February, plus 2
    // An integral salary's segments at their salary part.
    VSY.REL_SALIN = "INT";
    EMP.REL_LABORAL = "INT";
    EMP.FACT_PREST = 30;
    a.CALCULAIBCVSP();
    EXPECT_NEAR(a.IBCVSP, (1800000.0 / 30 * 14 + 2200000.0 / 30 * 16) * 0.7, 0.001);
    EMP.REL_LABORAL = "";
    // A payroll type without hours gives 0 and says so.
    TNM.clear();
    EMP.TIPO_NOM = "99";
    a.CALCULAIBCVSP();
    EXPECT_DOUBLE_EQ(a.IBCVSP, 0);
    EXPECT_TRUE(trace_has(" CALCULAIBCVSP tipo de nomina sin horas del periodo: empleado E1"));
}

// ---- The base of the record on its service -------------------------------------------------

TEST_F(Auto5Days, NoveltyDaysOffTheBaseOrOffTheRiskRecordsDays) {
    const struct {
        const char* kind;
        double ige;
        std::int32_t irp;
        const char* atafsp;
        std::int32_t days, dias_nv, dias_cot;
    } cases[] = {
        {"S", 5, 0, "S", 30, 5, 30}, {"P", 5, 0, "S", 30, 5, 30}, {"R", 5, 0, "S", 25, 0, 25},
        {"S", 0, 3, "S", 30, 3, 30}, {"S", 0, 3, "N", 30, 0, 30}, {"R", 20, 12, "S", 0, 0, 0},
        {"X", 5, 0, "S", 30, 0, 30},
    };
    for (const auto& c : cases) {
        SER.TIPO = c.kind;
        a.P.ATAFSP = c.atafsp;
        a.P.RevNvnRP = "N";
        a.dias_ige = c.ige;
        a.valor_ige = 100;
        a.dias_irp = c.irp;
        a.valor_vst = 50;
        a.valor_nsal = 60;
        AMA.DIAS_COT = 30;
        a.dias_cot = 30;
        a.diasnovedad();
        EXPECT_EQ(AMA.DIAS_COT, c.days) << c.kind << c.ige << c.irp;
        EXPECT_EQ(a.dias_nv, c.dias_nv) << c.kind << c.ige << c.irp;
        EXPECT_EQ(a.dias_cot, c.dias_cot) << c.kind << c.ige << c.irp;
        // A risk record without days carries neither variation nor non-salary pay.
        EXPECT_DOUBLE_EQ(a.valor_vst, c.dias_cot == 0 ? 0 : 50) << c.kind;
    }
    a.dias_ige = 0;
    a.dias_irp = 0;
}

TEST_F(Auto5Days, TheBaseFromTheSalary) {
    const struct {
        const char* what;
        double salary;
        std::int32_t dias_ibc, sumdias;
        double novelties;
        const char* rule;
        std::int16_t kind;
        std::int32_t feb;
        double expected;
    } cases[] = {
        {"a full month", 1800000, 30, 0, 0, "N", 1, 0, 1800000},
        {"20 days", 1800000, 20, 0, 50000, "N", 1, 0, 1250000},
        {"20 days after an entry, S", 1800000, 20, 10, 50000, "S", 1, 0, 1850000},
        {"salary type 5 keeps its base", 1800000, 20, 0, 50000, "N", 5, 0, 1800000},
        {"February with 3 days of novelty", 2800000, 25, 0, 0, "N", 1, 28, 2500000},
        {"rounded up to the peso", 1000.2, 30, 0, 0, "N", 1, 0, 1001},
        {"a fraction under 0.0001 stays", 1000.00005, 30, 0, 0, "N", 1, 0, 1000},
    };
    SER.TIPO = "S";
    AMA.COD_TIPO = "01";
    for (const auto& c : cases) {
        a.ibc = c.salary;
        a.sal_bas = c.salary;
        a.dias_ibc = c.dias_ibc;
        a.sumdias = c.sumdias;
        a.valor_ige = c.novelties;
        a.P.DiaCotRet = c.rule;
        ESE.SAL_FIJO = c.kind;
        a.cambioporfeb = c.feb > 0 ? 1 : 0;
        a.Diafebrero = c.feb;
        a.dias_nv = c.feb > 0 ? 3 : 0;
        a.SALINGRET = 0;
        a.CalculaIBC();
        EXPECT_DOUBLE_EQ(a.ibc, c.expected) << c.what;
    }
    a.valor_ige = 0;
    a.cambioporfeb = 0;
    // A late incapacity on the risk record adds its value whatever "Autol:ATAFSP".
    SER.TIPO = "R";
    a.P.ATAFSP = "N";
    a.P.DiaCotRet = "N";
    ESE.SAL_FIJO = 1;
    a.INCATRAS = 1;
    a.dias_cotR = 30;
    a.dias_ibc = 30;
    a.ibc = 1000000;
    a.valor_irp = 40000;
    a.CalculaIBC();
    EXPECT_DOUBLE_EQ(a.ibc, 1040000);
    a.INCATRAS = 0;
    a.valor_irp = 0;
    // A divisor of 0 gives 0 and names the record: the days of an entry month with none
    // left, against the late incapacity's days.
    a.P.DiaCotRet = "S";
    a.sumdias = 5;
    a.dias_ibc = 0;
    a.INCATRAS = 1;
    a.dias_cotR = 5;
    a.ibc = 1000000;
    SER.TIPO = "S";
    a.CalculaIBC();
    EXPECT_DOUBLE_EQ(a.ibc, 0);
    EXPECT_TRUE(trace_has(" CalculaIBC DIASCT# 0, base 0: empleado "));
    a.INCATRAS = 0;
}

TEST_F(Auto5Days, TheRecordOnItsService) {
    SER.TIPO = "P";
    SER.IND_CALC = "";
    AMA.COD_TIPO = "01";
    AMA.PENSIONADO = "0";
    PSS.POR_SAL_INT = 30;
    a.Aplica_CREE = 0;
    a.P.NuevRedon = "N";
    a.P.IbcDesTop = "N";
    a.P.RoundEXTRAnJ = "N";
    ESS.SAL_MINIMO = 1;
    const struct {
        const char* what;
        const char* integral;
        const char* salbase;
        const char* ibc_rule;
        double salary;
        double sal_bas, ibc;
    } cases[] = {
        {"an integral salary's salary part", "S", "C", "E", 10000000, 10000000, 7000000},
        {"an integral salary whole with \"T\"", "S", "T", "E", 10000000, 10000000, 10000000},
        {"an ordinary salary", "", "C", "E", 2000000.4, 2000000, 2000000},
        // Without a rounding rule the base is still declared, to the peso.
        {"a blank rounding rule", "", "C", "", 1234567.8, 1234568, 1234567},
    };
    for (const auto& c : cases) {
        ESE.SAL_INT = c.integral;
        a.P.SalBase = c.salbase;
        ESS.REDONDEO_IBC = c.ibc_rule;
        ESS.REDONDEO_APT = "E";
        a.sal_base = a.sal_bas = c.salary;
        a.dias_cot = 30;
        AMA.DIAS_COT = 30;
        AMA.IBC = 0;
        a.tarifa = 160;
        a.LIQUIDA_SERVICIO();
        EXPECT_DOUBLE_EQ(AMA.SAL_BAS, c.sal_bas) << c.what;
        EXPECT_DOUBLE_EQ(AMA.IBC, c.ibc) << c.what;
    }
    // A foreign payroll's contribution by the administrator's rule alone.
    a.P.RoundEXTRAnJ = "S";
    ESE.SAL_INT = "";
    ESS.REDONDEO_IBC = "";
    ESS.REDONDEO_APT = "C";
    a.sal_base = a.sal_bas = 1234567;
    a.tarifa = 125;
    a.LIQUIDA_SERVICIO();
    EXPECT_DOUBLE_EQ(AMA.IBC, 1234567);
    EXPECT_DOUBLE_EQ(AMA.COTIZ_OBL, 154300);
    a.P.RoundEXTRAnJ = "N";
}

TEST_F(Auto5Days, ThePartTimeDaysOfContributorType51FromTheirHours) {
    ASSERT_TRUE(db().exec(
        "INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES ('HR51', '0001', '+', "
        "100), ('HR51', '0002', '-', 50)"));
    ASSERT_TRUE(db().exec(
        "INSERT INTO ACU (EMPLEADO, ANO, MES, CONCEPTO, HORAS) VALUES ('E1', '2026', '12', "
        "'0001', 72), ('E1', '2026', '12', '0002', 16), ('E1', '2026', '11', '0001', 240)"));
    {
        rt::OpenedHere tnm(TNM);
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.DIAS_P = 15;
        TNM.HRS_DIA = 8;
        TNM.HORS_POR_MES = 240;
        ASSERT_TRUE(TNM.add());
    }
    EMP.clear();
    EMP.EMPLEADO = "E1";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.TIPO_NOM = "01";
    a.P.AgrupDias51 = "HR51";
    const struct {
        const char* type;
        const char* jornada;
        double part_hours;
        std::int32_t days;
    } cases[] = {
        {"51", "", 0, 8},     // 72 - 8 = 64 hours of 8: 8 days
        {"51", "P", 60, 16},  // half the period's hours: days of 4 hours
        {"01", "", 0, 30},    // not a part-time contributor
    };
    for (const auto& c : cases) {
        AMA.COD_TIPO = c.type;
        EMP.JORNADA = c.jornada;
        EMP.N_HRS_P = c.part_hours;
        AMA.DIAS_COT = 30;
        a.dias_cot = 30;
        a.DIASCOTIZ51();
        EXPECT_EQ(AMA.DIAS_COT, c.days) << c.type << " " << c.jornada;
        EXPECT_EQ(a.dias_cot, c.days) << c.type << " " << c.jornada;
    }
    // No hours of the grouping: the days stay.
    AMA.COD_TIPO = "51";
    EMP.JORNADA = "";
    a.P.AgrupDias51 = "NADA";
    AMA.DIAS_COT = 30;
    a.DIASCOTIZ51();
    EXPECT_EQ(AMA.DIAS_COT, 30);
    AMA.COD_TIPO = "01";
}

TEST_F(Auto5Days, TheWeeklyScaleOfContributorType51) {
    AMA.COD_TIPO = "51";
    const double m = 1750905;
    for (const auto& [kind, days, expected, expected_days] :
         {std::tuple{"P", 5, m / 4, 5}, std::tuple{"P", 10, m / 2, 10},
          std::tuple{"P", 15, m / 4 * 3, 15}, std::tuple{"P", 22, m, 22},
          std::tuple{"P", 0, 123.0, 0}, std::tuple{"R", 5, m, 30}, std::tuple{"S", 5, 123.0, 5}}) {
        SER.TIPO = kind;
        a.dias_ibc = days;
        a.ibc = 123;
        a.COTIZANTE51();
        EXPECT_DOUBLE_EQ(a.ibc, expected) << kind << " " << days;
        EXPECT_EQ(a.dias_ibc, expected_days) << kind << " " << days;
    }
    AMA.COD_TIPO = "01";
}

// ---- The solidarity fund and the exonerated health rate --------------------------------------

TEST_F(Auto5Days, TheSolidarityFundByTheTableInMinimumWages) {
    {
        rt::OpenedHere tim(TIM);
        const double from[] = {4, 16, 17, 18, 19, 20};
        for (std::size_t i = 0; i < 6; ++i) {
            TIM.clear();
            TIM.CLASE_TIMP = "FP";
            TIM.LIMITE_INF = from[i];
            TIM.LIMITE_SUP = i < 5 ? from[i + 1] - 1e-9 : 9999999999.0;
            TIM.VAR_IMP_01 = 1000 + 200 * static_cast<double>(i);
            TIM.VAR_IMP_02 = 500;
            TIM.VAR_IMP_03 = TIM.VAR_IMP_01 - 500;
            ASSERT_TRUE(TIM.add());
        }
        TIM.clear();
        TIM.CLASE_TIMP = "LY";  // a pension-law table: 3 % from any base
        TIM.LIMITE_INF = 0;
        TIM.LIMITE_SUP = 9999999999.0;
        TIM.VAR_IMP_01 = 3000;
        TIM.VAR_IMP_02 = 1000;
        TIM.VAR_IMP_03 = 2000;
        ASSERT_TRUE(TIM.add());
    }
    SER.TIPO = "P";
    SER.TIPOCALCFND = "T";
    SER.TABLAFND = "FP";
    ESS.REDONDEO_FND = "E";
    a.P.NuevRedon = "N";
    a.P.Operador = "1";
    const struct {
        double base, fund, solidarity, subsistence, percent;
    } cases[] = {
        {7000000, 0, 0, 0, 0},
        {7003620, 70100, 35100, 35100, 10},
        {30000000, 420000, 150000, 270000, 14},
        {40000000, 800000, 200000, 600000, 20},
        {43772625, 875500, 218900, 656600, 20},
        {17240000, 172400, 86180, 86200, 10},  // the subaccount 86,200 of operator "1"
    };
    for (const auto& c : cases) {
        AMA.IBC = c.base;
        AMA.FONDO_SOLI = AMA.SUBCTA_SOLIDARIDAD = AMA.SUBCTA_SUBSISTENCIA = 0;
        a.base_fondo = a.porc_fondo = a.porc_fondo2 = a.porc_fondo3 = 0;
        a.solidarity_fund();
        EXPECT_DOUBLE_EQ(AMA.FONDO_SOLI, c.fund) << c.base;
        EXPECT_DOUBLE_EQ(AMA.SUBCTA_SOLIDARIDAD, c.solidarity) << c.base;
        EXPECT_DOUBLE_EQ(AMA.SUBCTA_SUBSISTENCIA, c.subsistence) << c.base;
        EXPECT_DOUBLE_EQ(AMA.PORC_FONDO, c.percent) << c.base;
    }
    // An additional base from the worker variable chooses the band; the fund stays on the base.
    a.P.VarEmpAdic = "3";
    EMP.clear();
    EMP.EMPLEADO = "E1";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.VAR_TRA_03 = 25000000;
    ASSERT_TRUE(EMP.put());
    AMA.EMPLEADO = "E1";
    AMA.IBC = 7003620;
    a.solidarity_fund();
    EXPECT_DOUBLE_EQ(AMA.PORC_FONDO, 16);  // 32,003,620: 18.3 minimum wages
    EXPECT_DOUBLE_EQ(AMA.FONDO_SOLI, 112100);
    a.P.VarEmpAdic = "";
    // The pension-law table from its period, for an affiliation under the law.
    ESE.MNJACAI = "1";
    a.P.AplicaLey2381 = "S";
    a.P.PeriodoLey2381 = "202507";
    a.P.TablaLey2381 = "LY";
    for (const auto& [year, month, percent] :
         {std::tuple{"2025", "06", 10.0}, std::tuple{"2025", "07", 30.0},
          std::tuple{"2026", "12", 30.0}}) {
        GLO.ANO = year;
        GLO.MES = month;
        a.solidarity_fund();
        EXPECT_DOUBLE_EQ(AMA.PORC_FONDO, percent) << year << month;
    }
    ESE.MNJACAI = "0";
    a.solidarity_fund();
    EXPECT_DOUBLE_EQ(AMA.PORC_FONDO, 10);
    GLO.ANO = "2026";
    GLO.MES = "12";
    // A fund by percentage, from its minimum base up to its maximum.
    SER.TIPOCALCFND = "P";
    SER.PORC_FONDO = 1;
    SER.TOPE_MIN = 7003620;
    SER.TOPE_MAX = 10000000;
    ESS.REDONDEO_FND = "C";
    for (const auto& [base, fund] : {std::pair{5000000.0, 0.0}, std::pair{8000000.0, 80000.0},
                                     std::pair{20000000.0, 100000.0}}) {
        AMA.IBC = base;
        a.base_fondo = 0;
        a.solidarity_fund();
        EXPECT_DOUBLE_EQ(AMA.FONDO_SOLI, fund) << base;
    }
}

// What the month's payroll paid over the contribution grouping above the record's base
// (overtime no social-security novelty reported) enters the base as its transitory variation;
// what the base already holds, a month its absence novelties tell, a transfer's two records
// and an apprentice's base do not.
TEST_F(Auto5Days, TheSalaryThePayrollPaidAboveTheBase) {
    ASSERT_TRUE(db().exec(
        "INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES ('IBC', '0001', '+', "
        "100), ('IBC', '0030', '+', 100), ('IBC', '0140', '+', 100)"));
    EMP.clear();
    EMP.EMPLEADO = "E1";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    AMA.EMPLEADO = "E1";
    PSS.POR_SAL_INT = 30;
    a.P.SalBase = "C";
    a.P.MesContable = "N";
    const struct {
        const char* what;
        const char* kind;
        const char* type;
        const char* integral;
        const char* group;
        double salary, overtime, vacation;  // paid in December
        double base;                        // the record's base before
        double vst;
        double vacation_days = 0;
        std::int32_t transfer_days = 0;
    } cases[] = {
        {"overtime no novelty reported", "S", "01", "", "IBC", 1900000, 45238, 0, 1900000, 45238},
        {"on pension", "P", "01", "", "IBC", 1900000, 45238, 0, 1900000, 45238},
        {"on risks", "R", "01", "", "IBC", 1900000, 45238, 0, 1900000, 45238},
        {"overtime a novelty reported", "S", "01", "", "IBC", 1900000, 45238, 0, 1945238, 0},
        {"a payroll below the base", "S", "01", "", "IBC", 1266667, 0, 0, 1900000, 0},
        {"less than a peso", "S", "01", "", "IBC", 1900000, 0.4, 0, 1900000, 0},
        {"an integral salary's salary part", "S", "01", "S", "IBC", 15000000, 1000000, 0, 10500000,
         700000},
        {"an apprentice", "S", "12", "", "IBC", 1900000, 45238, 0, 1900000, 0},
        {"no grouping", "S", "01", "", "", 1900000, 45238, 0, 1900000, 0},
        {"a service of another kind", "F", "01", "", "IBC", 1900000, 45238, 0, 1900000, 0},
        // Vacation paid in December of which only 8 days fall in it.
        {"a month with vacation", "S", "01", "", "IBC", 1393333, 45238, 950000, 1900000, 0, 8},
        // Half a month with each administrator: each record holds its own part.
        {"a transfer", "S", "01", "", "IBC", 1900000, 45238, 0, 950000, 0, 0, 15},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM MLQ"));
        ASSERT_TRUE(db().exec(
            "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, VALOR, "
            "ESTADO) VALUES ('01', '01', '2026', '12', '1', 'E1', '0001', " +
            rt::num_text(c.salary) + ", ''), ('01', '01', '2026', '12', '2', 'E1', '0030', " +
            rt::num_text(c.overtime) + ", ''), ('01', '01', '2026', '12', '2', 'E1', '0140', " +
            rt::num_text(c.vacation) + ", '')"));
        SER.TIPO = c.kind;
        AMA.COD_TIPO = c.type;
        ESE.SAL_INT = c.integral;
        a.P.AGRUP_CREE = c.group;
        a.ibc = c.base;
        a.valor_vst = 0;
        a.dias_vac = c.vacation_days;
        a.dias_tda = c.transfer_days;
        a.payroll_variation();
        EXPECT_DOUBLE_EQ(a.payroll_vst, c.vst) << c.what;
        EXPECT_DOUBLE_EQ(a.valor_vst, c.vst) << c.what;
        EXPECT_DOUBLE_EQ(a.ibc, c.base + c.vst) << c.what;
    }
    ESE.SAL_INT = "";
    a.dias_vac = 0;
    a.dias_tda = 0;
}

TEST_F(Auto5Days, TheEarnedIncomeOfTheMonth) {
    ASSERT_TRUE(db().exec(
        "INSERT INTO CAD (AGRUPACION, CONCEPTO, SIGNO, PORCENT) VALUES ('IBC', '0001', '+', "
        "100), ('IBC', '0050', '+', 50), ('IBC', '1001', '-', 100)"));
    // Two codes of one person, a pending row that never counts, another month.
    ASSERT_TRUE(db().exec(
        "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, VALOR, "
        "ESTADO) VALUES ('01', '01', '2026', '12', '1', 'E1', '0001', 1000000, ''), ('01', '01', "
        "'2026', '12', '2', 'E1', '0050', 400000, ''), ('01', '01', '2026', '12', '2', 'E1', "
        "'1001', 40000, ''), ('01', '01', '2026', '12', '2', 'E1', '0001', 555, '1'), ('01', '01', "
        "'2026', '11', '2', 'E1', '0001', 777, ''), ('01', '01', '2026', '12', '2', 'E1B', '0001', "
        "300000, '')"));
    ASSERT_TRUE(db().exec("INSERT INTO EMP (EMPLEADO, DOCTO_IDENT) VALUES ('E1B', 'DE1')"));
    // A settlement of the month paid by a form of type "A", another one not paid.
    ASSERT_TRUE(
        db().exec("INSERT INTO FPF (FORMAPAGO, TIPO_PAGO) VALUES ('EF', 'A'), ('CH', 'B')"));
    ASSERT_TRUE(db().exec(
        "INSERT INTO LQE (CNS, EMPLEADO, ESTADO, PER_PRO_ACUM, FORMAPAGO, TIPO_NOM, CLASE_NOM) "
        "VALUES (1, 'E1', '2', '20261202', 'EF', '01', '01'), (2, 'E1', '2', '20261202', 'CH', "
        "'01', '01'), (3, 'E1', '1', '20261202', 'EF', '01', '01')"));
    ASSERT_TRUE(db().exec(
        "INSERT INTO LQD (CNS_LQE, EMPLEADO, CONCEPTO, VALOR) VALUES (1, 'E1', '0001', 20000), "
        "(2, 'E1', '0001', 30000), (3, 'E1', '0001', 50000)"));
    EMP.clear();
    EMP.EMPLEADO = "E1";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    AMA.EMPLEADO = "E1";
    AMA.COD_TIPO = "01";
    AMA.PENSIONADO = "0";
    AMA.SALARIO = 1800000;
    AMA.IBC = 1800000;
    SER.TIPO = "S";
    a.Aplica_CREE = 1;
    a.P.AGRUP_CREE = "IBC";
    a.P.CREE_BASE = "IBC";
    const struct {
        const char* what;
        const char* by_employee;
        const char* accounting;
        double earned;
    } cases[] = {
        // 1,000,000 + 50 % of 400,000 - 40,000, E1B's 300,000 and the paid settlement.
        {"both codes of the person", "N", "N", 1480000},
        {"the record's code alone", "S", "N", 1180000},
        // No period of the payroll's calendar has December as its accounting month.
        {"the accounting month", "N", "S", 1800000},
    };
    for (const auto& c : cases) {
        a.P.CreeXEMP = c.by_employee;
        a.P.MesContable = c.accounting;
        a.BUSCA_DEV();
        EXPECT_DOUBLE_EQ(AMA.VALOR_NRET, c.earned) << c.what;
    }
    // The first fortnight's accounting month is December: only its movement counts.
    ASSERT_TRUE(db().exec(
        "INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, MES_CONTABLE) VALUES ('01', "
        "'01', '2026', '12', '1', '12')"));
    a.P.CreeXEMP = "S";
    a.BUSCA_DEV();
    EXPECT_DOUBLE_EQ(AMA.VALOR_NRET, 1000000);
    a.P.MesContable = "N";
    // No income on a pension record, a pensioner's, an apprentice's, or without a grouping.
    for (const auto& [kind, pensioner, type, group] :
         {std::tuple{"P", "0", "01", "IBC"}, std::tuple{"S", "1", "01", "IBC"},
          std::tuple{"S", "0", "19", "IBC"}, std::tuple{"S", "0", "01", ""}}) {
        SER.TIPO = kind;
        AMA.PENSIONADO = pensioner;
        AMA.COD_TIPO = type;
        a.P.AGRUP_CREE = group;
        AMA.VALOR_NRET = 5;
        a.BUSCA_DEV();
        EXPECT_DOUBLE_EQ(AMA.VALOR_NRET, 0) << kind << pensioner << type << group;
    }
    // An integral salary states its salary part, by the year's benefit factor; its record
    // keeps the whole salary, as its pension and risk records do.
    SER.TIPO = "S";
    AMA.PENSIONADO = "0";
    AMA.COD_TIPO = "01";
    a.P.AGRUP_CREE = "IBC";
    a.P.SalBase = "C";
    VSY.REL_SALIN = "INT";
    VSY.PORC_SAL_INT = 30;
    EMP.REL_LABORAL = "INT";
    AMA.SALARIO = 25000000;
    a.BUSCA_DEV();
    EXPECT_DOUBLE_EQ(AMA.SALARIO, 25000000);
    EXPECT_DOUBLE_EQ(a.BASICO, 17500000);
    EXPECT_DOUBLE_EQ(a.salario_cree, 17500000);
    EMP.REL_LABORAL = "";
}

TEST_F(Auto5Days, TheHealthRateOfTheExoneratedByBaseType) {
    SER.TIPO = "S";
    a.Aplica_CREE = 1;
    a.TOPECREE = 17509050;
    ESV.APORTE = 125;
    QIRNA::MOD.TARIFA_PLAI = 0;
    const struct {
        const char* base;
        double ibc, earned, basic;
        const char* integral;
        const char* type;
        const char* pensioner;
        double rate;
    } cases[] = {
        {"IBC", 17500000, 12500000, 25000000, "S", "01", "0", 40},    // half a month computed
        {"IBCI", 17500000, 12500000, 25000000, "S", "01", "0", 125},  // an integral salary
        {"IBC", 17500000, 25000000, 25000000, "S", "01", "0", 125},
        {"IBC", 17509050, 1000, 1000, "", "01", "0", 125},  // at the limit: not under it
        {"IBCS", 17000000, 30000000, 1000, "", "01", "0", 40},
        {"IBCS", 17000000, 30000000, 1000, "S", "01", "0", 125},
        {"DS", 30000000, 30000000, 1000000, "", "01", "0", 40},
        {"DS", 1000000, 1000000, 20000000, "", "01", "0", 125},
        {"OTRA", 30000000, 1000000, 1000000, "", "01", "0", 40},
        {"IBC", 1750905, 1750905, 1750905, "", "01", "1", 125},  // a pensioner
        {"IBC", 1750905, 1750905, 1750905, "", "19", "0", 125},  // an apprentice
        {"IBC", 1750905, 1750905, 1750905, "", "12", "0", 125},
    };
    for (const auto& c : cases) {
        a.P.CREE_BASE = c.base;
        AMA.IBC = c.ibc;
        a.DEVENGADOS = c.earned;
        a.BASICO = c.basic;
        ESE.SAL_INT = c.integral;
        AMA.COD_TIPO = c.type;
        AMA.PENSIONADO = c.pensioner;
        a.tarifa = 0;
        a.TARIFA_CREE();
        EXPECT_DOUBLE_EQ(a.tarifa, c.rate) << c.base << " " << c.ibc << " " << c.earned;
    }
    // The rate of the corrected return stays; a risk or pension record is never touched.
    AMA.COD_TIPO = "01";
    AMA.PENSIONADO = "0";
    ESE.SAL_INT = "";
    a.P.CREE_BASE = "IBC";
    AMA.IBC = a.DEVENGADOS = 1750905;
    QIRNA::MOD.TARIFA_PLAI = 125;
    a.TARIFA_CREE();
    EXPECT_DOUBLE_EQ(a.tarifa, 125);
    QIRNA::MOD.TARIFA_PLAI = 0;
    for (const char* kind : {"P", "R"}) {
        SER.TIPO = kind;
        a.tarifa = 160;
        a.TARIFA_CREE();
        EXPECT_DOUBLE_EQ(a.tarifa, 160) << kind;
    }
    a.Aplica_CREE = 0;
    SER.TIPO = "S";
    a.tarifa = 125;
    a.TARIFA_CREE();
    EXPECT_DOUBLE_EQ(a.tarifa, 125);
}

}  // namespace

namespace {

// The demo company's December: the run over every branch service, as the command starts it.
struct Auto5Demo : testkit::DbTest {
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        set_web_host(true);
        demo::Summary summary;
        ASSERT_TRUE(testkit::use_demo_company(summary)) << rt::driver_message();
        QIRNA::auto5::set_record_observer([this](const Auto5& a) {
            const std::string key = AMA.EMPLEADO.str() + "/" + AMA.SERVICIO.str();
            states[key] = a;
            calls.insert(AMA.EMP_SS.str() + "/" + AMA.SUCURSAL.str() + "/" + AMA.SERVICIO.str());
        });
    }
    void TearDown() override {
        QIRNA::auto5::set_record_observer(nullptr);
        DbTest::TearDown();
    }
    void run() {
        QIRNA::MOD.QLA.free();
        QIRNA::MOD.QAMA.free();
        QIRNA::MOD.TIPO_LIQ = "Todos";
        QIRNA::MOD.BOR_AMA = 0;
        {
            rt::OpenedHere esv(ESV);
            ASSERT_TRUE(ESV.send_sql("SELECT * FROM ESV ORDER BY EMP_SS"));
            std::vector<std::vector<std::string>> rows;
            while (ESV.next())
                rows.push_back({ESV.EMP_SS.str(), ESV.SUCURSAL.str(), ESV.SERVICIO.str()});
            for (const auto& r : rows) QIRNA::add_selection_row(r[0], r[1], r[2]);
        }
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.FILTRADO = "";
        CAT.open();
        CAT.clear();
        CAT.ANO = "2026";
        CAT.MES = "12";
        CAT.TIPO_PLANILLA = "I";
        ASSERT_TRUE(CAT.get(CAT.CATLLAVE));
        QIRNA::MOD.CNSCAT = CAT.CNSCAT;
        QIRNA::MOD.GIN.TIPO_PLANILLA = "I";
        PSS.open();
        ASSERT_TRUE(PSS.send_sql("SELECT * FROM PSS"));
        ASSERT_TRUE(PSS.next());
        states.clear();
        calls.clear();
        BENO2::LIQUIDAR();
    }
    std::map<std::string, Auto5> states;
    std::set<std::string> calls;
};

TEST_F(Auto5Demo, DecembersNoveltiesInTheWorkingStateOfEachRecord) {
    run();
    EXPECT_EQ(calls, (std::set<std::string>{"230301/PRINCIPAL/PE", "14-28/PRINCIPAL/RP",
                                            "EPS005/PRINCIPAL/SA"}));
    EXPECT_EQ(QIRNA::MOD.run.computed.size(), 3u);
    EXPECT_EQ(states.size(), 33u);
    // The columns of the marks: VAC is column 10 on health, 11 on pension, 9 on risks.
    const std::map<std::string, std::size_t> vacation = {{"SA", 9}, {"PE", 10}, {"RP", 8}};
    for (const char* s : {"SA", "PE", "RP"}) {
        const std::string service(s);
        const Auto5& e005 = states.at("E005/" + service);
        ASSERT_EQ(e005.QNVSINGRET.records(), 1) << service;
        const auto& entry = e005.QNVSINGRET.entries()[0];
        EXPECT_EQ(entry.F_INI, make_date(12, 21, 2026).day_number()) << service;
        EXPECT_EQ(entry.DIAS_NOVEDAD, 10) << service;
        EXPECT_DOUBLE_EQ(entry.SAL_NOVEDAD, 2100000) << service;
        EXPECT_EQ(e005.NOVEDAD[0], 'X') << service;
        const Auto5& e006 = states.at("E006/" + service);
        EXPECT_EQ(e006.dias_c, 21) << service;
        EXPECT_DOUBLE_EQ(e006.stotal, 48300000) << service;
        EXPECT_DOUBLE_EQ(e006.ult_sal, 2000000) << service;
        const Auto5& e007 = states.at("E007/" + service);
        EXPECT_DOUBLE_EQ(e007.dias_vac, 8) << service;
        EXPECT_DOUBLE_EQ(e007.valor_vac, 746667) << service;
        EXPECT_EQ(e007.NOVEDAD[vacation.at(service)], 'X') << service;
        const Auto5& e009 = states.at("E009/" + service);
        EXPECT_DOUBLE_EQ(e009.dias_ige, 3) << service;
        EXPECT_DOUBLE_EQ(e009.valor_ige, 175091) << service;
        const Auto5& e008 = states.at("E008/" + service);
        EXPECT_EQ(e008.nret, 1) << service;
        EXPECT_EQ(e008.dias_ret, 11) << service;
        EXPECT_DOUBLE_EQ(e008.sal_bas, 2700000) << service;
        EXPECT_EQ(e008.NOVEDAD[1], 'X') << service;
        const Auto5& e002 = states.at("E002/" + service);
        EXPECT_DOUBLE_EQ(e002.valor_vst, 1924095) << service;
        EXPECT_DOUBLE_EQ(e002.valor_nsal, 4500000) << service;
        EXPECT_DOUBLE_EQ(states.at("E010/" + service).dias_sln, 2) << service;
        EXPECT_DOUBLE_EQ(states.at("E011/" + service).dias_sln, 1) << service;
    }
    // No health on the leaves' days (the demo's 2026 setting), nor pension (the default):
    // the whole salary completes.
    EXPECT_DOUBLE_EQ(states.at("E010/PE").valor_slnCom, 116727);
    EXPECT_DOUBLE_EQ(states.at("E010/SA").valor_slnCom, 116727);
    EXPECT_DOUBLE_EQ(states.at("E010/RP").valor_slnCom, 0);
    EXPECT_DOUBLE_EQ(states.at("E011/PE").valor_slnCom, 70000);
    EXPECT_DOUBLE_EQ(states.at("E011/SA").valor_slnCom, 70000);
    // Every record written back with its entity codes and its marks; E008's take the
    // structure of his retirement.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM AMA WHERE MES = '12' AND COD_NEPS = "
                                   "'EPS005' AND COD_NAFP = '230301' AND IBC > 0"),
              "33");
    EXPECT_EQ(testkit::query_joined("SELECT SERVICIO, NOVEDAD, NOVEDAD_V FROM AMA WHERE MES = '12' "
                                    "AND EMPLEADO = 'E008' ORDER BY SERVICIO",
                                    "{} [{}] {}", "|"),
              "PE [ X] RET|RP [ X] RET|SA [ X] RET");
    EXPECT_EQ(testkit::query_value(
                  "SELECT COUNT(*) FROM AMA A, NVS N WHERE A.MES = '12' AND A.EMPLEADO = 'E008' "
                  "AND N.MES = '12' AND N.EMPLEADO = 'E008' AND N.COD_NOVEDAD = 'RET' AND "
                  "N.SERVICIO = A.SERVICIO AND A.DPTO = N.DPTO AND A.CCOSTO = N.CCOSTO AND "
                  "A.COD_TIPO = '01'"),
              "3");
    EXPECT_TRUE(QIRNA::run_messages(QIRNA::MOD.run.CNSRUN).empty());
}

TEST_F(Auto5Demo, ABranchServiceWithoutAffiliationsLeavesItsMessage) {
    ASSERT_TRUE(db().exec("INSERT INTO ESS (EMP_SS, SAL_MINIMO) VALUES ('EPS002', 1)"));
    ASSERT_TRUE(db().exec(
        "INSERT INTO ESV (EMP_SS, SUCURSAL, SERVICIO, CODIGO) VALUES ('EPS002', 'PRINCIPAL', "
        "'SA', 'EPS002')"));
    run();
    EXPECT_EQ(QIRNA::run_messages(QIRNA::MOD.run.CNSRUN),
              std::vector<std::string>{"No se generó autoliquidación para EPS002 PRINCIPAL SA"});
    EXPECT_EQ(states.size(), 33u);
}

}  // namespace

namespace {

// A field added to the novelty record must reach the computation's copies of it.
TEST(Auto5Queues, TheNoveltyCopiesHoldEveryFieldOfTheRecord) {
#define QIRNA_COUNT_FIELD(f) +1
    EXPECT_EQ(NVS.fields().size(), static_cast<std::size_t>(0 QIRNA_NVS_FIELDS(QIRNA_COUNT_FIELD)));
#undef QIRNA_COUNT_FIELD
}

}  // namespace
