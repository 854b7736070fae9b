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
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/tcot.h"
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
        {"Autol:Redondeo", "Numerica", "1", "DE 0.5, 5, 50, 500 POR DEBAJO"},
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
    EXPECT_EQ(m.back(), "No se genero autoliquidacion para EPS1 P SA");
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
    } cases[] = {
        {"P", 1, 1, "S", "      X     "}, {"R", 1, 1, "S", "    X       "},
        {"S", 1, 1, "S", "     X      "}, {"S", 0, 2, "S", "     X      "},
        {"S", 0, 2, "N", "            "}, {"S", 0, 1, "S", "            "},
    };
    for (const auto& c : cases) {
        a.NOVEDAD = std::string(12, ' ');
        for (std::string& s : a.cn_v) s.clear();
        SER.TIPO = c.kind;
        a.BASENSALF = c.non_salary;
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

TEST_F(Auto5Rounding, TheBaseByEachRule) {
    const struct {
        const char* rule;
        const char* control;
        const char* new_rule;
        double expected;
    } cases[] = {
        {"U", "S", "N", 1234567}, {"D", "S", "N", 1234570}, {"C", "S", "N", 1234600},
        {"C", "N", "N", 1234600}, {"C", "T", "N", 1234600}, {"M", "S", "N", 1235000},
        {"E", "S", "N", 1234567}, {"C", "S", "S", 1234568}, {"M", "N", "S", 1234568},
        {"X", "S", "N", 777},  // an unknown rule leaves the record's base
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
        {"the year without a legal minimum", "N", "C", 30, 1, 900000, 0, 900000, 1},
    };
    for (const auto& c : cases) {
        new_rounding(c.new_rule);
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

}  // namespace

namespace {

// The demo company's December: the run over every branch service, as the command starts it.
struct Auto5Demo : testkit::DbTest {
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
    EXPECT_EQ(calls, (std::set<std::string>{"AFP001/PRINCIPAL/PE", "ARL001/PRINCIPAL/RP",
                                            "EPS001/PRINCIPAL/SA"}));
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
        EXPECT_DOUBLE_EQ(e009.valor_ige, 190000) << service;
        const Auto5& e008 = states.at("E008/" + service);
        EXPECT_EQ(e008.nret, 1) << service;
        EXPECT_EQ(e008.dias_ret, 11) << service;
        EXPECT_DOUBLE_EQ(e008.sal_bas, 2700000) << service;
        EXPECT_EQ(e008.NOVEDAD[1], 'X') << service;
        const Auto5& e002 = states.at("E002/" + service);
        EXPECT_DOUBLE_EQ(e002.valor_vst, 286095) << service;
        EXPECT_DOUBLE_EQ(e002.valor_nsal, 4500000) << service;
        EXPECT_DOUBLE_EQ(states.at("E010/" + service).dias_sln, 2) << service;
        EXPECT_DOUBLE_EQ(states.at("E011/" + service).dias_sln, 1) << service;
    }
    EXPECT_DOUBLE_EQ(states.at("E010/PE").valor_slnCom, 29182);
    EXPECT_DOUBLE_EQ(states.at("E010/SA").valor_slnCom, 37353);
    EXPECT_DOUBLE_EQ(states.at("E010/RP").valor_slnCom, 0);
    EXPECT_DOUBLE_EQ(states.at("E011/PE").valor_slnCom, 17500);
    EXPECT_DOUBLE_EQ(states.at("E011/SA").valor_slnCom, 22400);
    // Every record written back with its entity codes and its marks; E008's take the
    // structure of his retirement, the days and bases stay as created.
    EXPECT_EQ(
        testkit::query_value("SELECT COUNT(*) FROM AMA WHERE MES = '12' AND COD_NEPS = "
                             "'EPS001' AND COD_NAFP = 'AFP001' AND DIAS_COT = 30 AND IBC = 0"),
        "33");
    EXPECT_EQ(testkit::query_joined("SELECT SERVICIO, NOVEDAD, NOVEDAD_V FROM AMA WHERE MES = '12' "
                                    "AND EMPLEADO = 'E008' ORDER BY SERVICIO",
                                    "{} [{}] {}", "|"),
              "PE [ X] RET|RP [ X] RET|SA [ X] RET");
    EXPECT_EQ(testkit::query_value(
                  "SELECT COUNT(*) FROM AMA A, NVS N WHERE A.MES = '12' AND A.EMPLEADO = 'E008' "
                  "AND N.MES = '12' AND N.EMPLEADO = 'E008' AND N.COD_NOVEDAD = 'RET' AND "
                  "N.SERVICIO = A.SERVICIO AND A.DPTO = N.DPTO AND A.CCOSTO = N.CCOSTO AND "
                  "A.COD_TIPO = '1'"),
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
              std::vector<std::string>{"No se genero autoliquidacion para EPS002 PRINCIPAL SA"});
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
