// The monthly self-assessment run on a small company: its parameters, the months and
// services it prepares, which employees it takes, what it deletes, the records it creates,
// and the adjustments after the last row, on the engine of the test database.
#include "selfassessment/computation/run/run.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/ciu.h"
#include "data/tables/ctr.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esso.h"
#include "data/tables/esv.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pais.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/tcot.h"
#include "data/tables/vsv.h"
#include "data/tables/vsy.h"
#include "demo/params.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "selfassessment/computation/auto5/auto5.h"
#include "selfassessment/qirna.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

struct Person {
    Person(std::string c, std::string centre = "100", std::string st = "", rt::Date ret = {},
           std::string dep = "", std::string born = "11001", std::string works = "11001",
           std::string alias = "")
        : code(std::move(c)),
          cost_centre(std::move(centre)),
          state(std::move(st)),
          retired(ret),
          department(std::move(dep)),
          born_in(std::move(born)),
          works_in(std::move(works)),
          alias_of(std::move(alias)) {}
    std::string code, cost_centre, state;
    rt::Date retired;
    std::string department, born_in, works_in, alias_of;
};

struct SelfAssessment : testkit::DbTest {
    void SetUp() override {
        DbTest::SetUp();
        QIRNA::MOD.QLA.free();
        QIRNA::MOD.QAMA.free();
        QIRNA::MOD.GIN = QIRNA::GinGroup{};
        QIRNA::MOD.GIN.TIPO_PLANILLA = "I";
        QIRNA::MOD.TIPO_LIQ = "Todos";
        QIRNA::MOD.BOR_AMA = 0;
        const struct {
            const char* code;
            const char* kind;
            double rate;
            std::int16_t centre;
            const char* entity;
            double entity_rate;
        } services[] = {{"SA", "S", 125, 0, "EPS1", 125},
                        {"PE", "P", 160, 0, "AFP1", 0},
                        {"RP", "R", 5.22, 1, "ARL1", 0}};
        for (const auto& s : services) {
            add(SER, [&] {
                SER.SERVICIO = s.code;
                SER.TIPO = s.kind;
                SER.APORTE = s.rate;
                SER.IND_CT = s.centre;
            });
            add(ESS, [&] { ESS.EMP_SS = s.entity; });
            add(ESV, [&] {
                ESV.EMP_SS = s.entity;
                ESV.SUCURSAL = "P";
                ESV.SERVICIO = s.code;
                ESV.APORTE = s.entity_rate;
            });
        }
        add(SUC, [] { SUC.SUCURSAL = "P"; });
        add(CTR, [] {
            CTR.CODIGO_CT = "5";
            CTR.APORTE = 69.6;
        });
        add(TCOT, [] {
            TCOT.TIPO_COTIZANTE = "01";
            TCOT.COD_TIPO = "01";
        });
        add(TCOT, [] {
            TCOT.TIPO_COTIZANTE = "12";
            TCOT.COD_TIPO = "12";
            TCOT.PENSIONADO = "1";
        });
        add(PSS, [] {
            PSS.NOVED_ING = "ING";
            PSS.NOVED_RET = "RET";
        });
        for (const char* code : {"ING", "RET", "VSP"})
            for (const char* service : {"SA", "PE", "RP"})
                add(NPS, [&] {
                    NPS.SERVICIO = service;
                    NPS.COD_NOVEDAD = code;
                });
        add(ESSO, [] {
            ESSO.ANO = "2026";
            ESSO.SERVICIO = "SALARIOS";
            ESSO.VALOR1 = 1750905;
        });
        add(PAIS, [] {
            PAIS.PAIS = "CO";
            PAIS.IDLOCAL = 1;
        });
        add(PAIS, [] { PAIS.PAIS = "VE"; });
        add(DEP, [] {
            DEP.DPTO = "11";
            DEP.PAIS = "CO";
        });
        add(DEP, [] {
            DEP.DPTO = "V1";
            DEP.PAIS = "VE";
        });
        add(CIU, [] {
            CIU.CIUDAD = "11001";
            CIU.DPTO = "11";
        });
        add(CIU, [] {
            CIU.CIUDAD = "V1001";
            CIU.DPTO = "V1";
        });
        calendar = put_calendar("I");
        GLO.ANO = "2026";
        GLO.MES = "12";
        WEP.ID_WEB = 77;
        GLO.USUARIO = "PRUEBAS";
        GLO.CIAUSR = "PRINCIPAL";
    }

    template <class Fill>
    void add(rt::Table& t, Fill fill) {
        rt::OpenedHere open(t);
        t.clear();
        fill();
        ASSERT_TRUE(t.add()) << t.name() << " " << rt::driver_message();
    }

    std::int32_t put_calendar(const char* form, const char* month = "12") {
        std::int32_t id = 0;
        add(CAT, [&] {
            CAT.ANO = "2026";
            CAT.MES = month;
            CAT.TIPO_PLANILLA = form;
            CAT.F_INI = make_date(std::stol(month), 1, 2026);
            CAT.F_FIN = make_date(std::stol(month), 30, 2026) + (std::stol(month) == 12 ? 1 : 0);
        });
        id = CAT.CNSCAT;
        return id;
    }

    void person(const Person& p, std::vector<std::string> services = {"SA", "PE", "RP"},
                double salary = 2000000) {
        add(EMP, [&] {
            EMP.EMPLEADO = p.code;
            EMP.APELLIDO = "Apellido " + p.code;
            EMP.NOMBRE = "Nombre";
            EMP.DOCTO_IDENT = "D" + p.code;
            EMP.CCOSTO = p.cost_centre;
            EMP.ESTADO = p.state;
            EMP.F_RETIRO = p.retired;
            EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
            EMP.DPTO = p.department;
            EMP.CIUDAD_N = p.born_in;
            EMP.CIUDAD_TRABAJA = p.works_in;
            EMP.IDEMPLEADOOR = p.alias_of;
            EMP.TIPO_COTIZANTE = "01";
            EMP.CLASE_DOCTO = "CC";
        });
        for (const std::string& s : services) affiliation(p.code, s, salary);
    }
    void affiliation(const std::string& code, const std::string& service, double salary,
                     std::int16_t kind = 1, const char* state = "") {
        const std::string entity = service == "SA" ? "EPS1" : service == "PE" ? "AFP1" : "ARL1";
        add(ESE, [&] {
            ESE.EMPLEADO = code;
            ESE.DOCTO_IDENT = "D" + code;
            ESE.EMP_SS = entity;
            ESE.SUCURSAL = "P";
            ESE.SERVICIO = service;
            ESE.SAL_REP = salary;
            ESE.SAL_FIJO = kind;
            ESE.ESTADO = state;
            ESE.CODIGO_CT = "5";
        });
    }
    void novelty(const std::string& code, const char* kind, const char* month = "12",
                 const char* service = "SA", const char* type = "01") {
        add(NVS, [&] {
            NVS.ANO = std::string(month) == "01" ? "2027" : "2026";
            NVS.MES = month;
            NVS.EMP_SS = std::string(service) == "SA" ? "EPS1" : "AFP1";
            NVS.SUCURSAL = "P";
            NVS.SERVICIO = service;
            NVS.EMPLEADO = code;
            NVS.DOCTO_IDENT = "D" + code;
            NVS.COD_NOVEDAD = kind;
            NVS.F_INI = make_date(std::stol(month), 5, std::string(month) == "01" ? 2027 : 2026);
            NVS.TIPO_PLANILLA = "I";
            NVS.TIPO_COTIZANTE = type;
        });
    }
    void param(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        p.description = key;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // A record of another period or calendar, or one the run will replace.
    void old_record(const std::string& code, const char* service, const char* month = "12",
                    std::int32_t cat = -1) {
        add(AMA, [&] {
            AMA.ANO = "2026";
            AMA.MES = month;
            AMA.EMP_SS = std::string(service) == "SA"   ? "EPS1"
                         : service == std::string("PE") ? "AFP1"
                                                        : "ARL1";
            AMA.SUCURSAL = "P";
            AMA.SERVICIO = service;
            AMA.EMPLEADO = code;
            AMA.CNSCAT = cat < 0 ? calendar : cat;
            AMA.IBC = 1;
            AMA.CNSVORN = 1;  // a mark the computation never writes
        });
    }

    // The run as the process window starts it: the selection from ESV, the buffers of the
    // calendar and the parameters row loaded.
    void run(const std::string& filter = "", const std::string& scope = "Todos",
             const std::string& beneficiary = "", const char* form = "I") {
        QIRNA::MOD.QLA.free();
        {
            rt::OpenedHere esv(ESV);
            ASSERT_TRUE(ESV.send_sql("SELECT * FROM ESV ORDER BY EMP_SS"));
            std::vector<std::vector<std::string>> rows;
            while (ESV.next())
                rows.push_back({ESV.EMP_SS.str(), ESV.SUCURSAL.str(), ESV.SERVICIO.str()});
            for (const auto& r : rows) QIRNA::add_selection_row(r[0], r[1], r[2], beneficiary);
        }
        CAT.open();
        CAT.clear();
        CAT.ANO = GLO.ANO.str();
        CAT.MES = GLO.MES.str();
        CAT.TIPO_PLANILLA = form;
        ASSERT_TRUE(CAT.get(CAT.CATLLAVE));
        QIRNA::MOD.CNSCAT = CAT.CNSCAT;
        QIRNA::MOD.GIN.TIPO_PLANILLA = CAT.TIPO_PLANILLA.str();
        PSS.open();
        ASSERT_TRUE(PSS.send_sql("SELECT * FROM PSS"));
        ASSERT_TRUE(PSS.next());
        GLO.FILTRADO = filter;
        QIRNA::MOD.TIPO_LIQ = scope;
        BENO2::LIQUIDAR();
    }
    // "employee/service" of the period's records of the run's calendar.
    std::vector<std::string> records(std::int32_t cat = -1) {
        std::vector<std::string> out;
        for (const auto& r : testkit::query(
                 "SELECT EMPLEADO, SERVICIO FROM AMA WHERE ANO = '2026' AND MES = '12' AND "
                 "CNSCAT = " +
                 std::to_string(cat < 0 ? calendar : cat) + " ORDER BY EMPLEADO, SERVICIO"))
            out.push_back(r[0].str() + "/" + r[1].str());
        return out;
    }
    std::vector<std::string> employees_with_records() {
        std::vector<std::string> out;
        for (const auto& r : testkit::query("SELECT DISTINCT EMPLEADO FROM AMA WHERE CNSCAT = " +
                                            std::to_string(calendar) + " ORDER BY EMPLEADO"))
            out.push_back(r[0].str());
        return out;
    }
    std::string field(const std::string& code, const char* service, const char* column) {
        return testkit::query_value(std::string("SELECT ") + column +
                                    " FROM AMA WHERE EMPLEADO = '" + code + "' AND SERVICIO = '" +
                                    service + "' AND CNSCAT = " + std::to_string(calendar));
    }

    std::int32_t calendar = 0;
};

using Codes = std::vector<std::string>;

TEST_F(SelfAssessment, TheRunsParametersAreCreatedWithTheirDescriptionsTypesAndDefaults) {
    person({"E1"});
    run();
    const struct {
        const char* key;
        const char* type;
        const char* def;
        const char* description;
    } expected[] = {
        {"AutolDebug", "Numerica", "0", "Visualizar Auto5"},
        {"AutolDebugEmp", "AlfaNumerica", "", "Visualizar Auto5 por Empleado"},
        {"DEMLA:limiteRetiro", "Numerica", "90",
         "Dias Limites para Retiro para Provisiones/Parafiscales"},
        {"Beno2:ResDll_Auto", "Alfanumerica", "AUTO5", "Respeta Dll de autoliquidacion"},
        {"Autol:CtlNVSAntg", "Alfanumerica", "S", "Controlar Novedades con Fecha de Antiguedad"},
        {"Wuns:UpdateSal2", "Alfanumerica", "", "Actualizar Salario Tipo 2"},
        {"AutolIntegrada", "Alfanumerica", "", "Autoliquidacion Integrada"},
        {"Autol:TarifaEsp", "Alfanumerica", "10", "Tarifa Especial Extranjero"},
        {"Autol:CtrolExt", "Alfanumerica", "", "Ctrol tarifa Extranjero"},
        {"Autol:EmpSSActIbc", "Alfanumerica", "", "Empresa para Igualar Ibc de Pension-Salud"},
        {"liq:MnjAlias", "Alfanumerica", "", "Manejo de Alias"},
        {"Autol:SinAlias", "Alfanumerica", "N", "Liquida alias separado"},
        {"Qirna:Auto5Version", "Alfanumerica", "", "Version del auto5"},
        {"Fc025:Mnj_Contrat", "Alfanumerica", "N", "Codigo Centro Costo Directo"},
        {"Fc025:Cod_CC_DI", "Alfanumerica", "01", "Codigo Centro Costo Directo"},
        {"Fc025:Cod_DP_DI", "Alfanumerica", "DI", "Codigo Departamento Directo"},
        {"Ama:ValidaExt", "Alfanumerica", "N", "Validar Extranjeros"},
        {"WUNS:CTROLFNVS", "Alfanumerica", "N", "Control Fecha de la NVS"},
        {"Sys:FormatFecha", "Alfanumerica", "@D12", "Formato Fecha Mssql=@D12 Oracle=@D10"},
        {"Belsa:DebugTime", "Numerica", "0",
         "Debug para ver tiempos en Proceso de generacion de novedades"},
    };
    for (const auto& e : expected) {
        const auto rows = testkit::query(
            "SELECT TP_VARIABLE, DATO_DF, DESCRIPCION, PROCESO FROM VSV WHERE IDVARIABLE = '" +
            std::string(e.key) + "'");
        ASSERT_EQ(rows.size(), 1u) << e.key;
        EXPECT_EQ(rows[0][0].str(), e.type) << e.key;
        EXPECT_EQ(rt::clip(rows[0][1].str()), e.def) << e.key;
        EXPECT_EQ(rt::clip(rows[0][2].str()), e.description) << e.key;
        EXPECT_NE(rows[0][3].str().find("Beno2:Liquidar"), std::string::npos) << e.key;
    }
}

TEST_F(SelfAssessment, AMissingMinimumWageIsTracedAndTheRunGoesOnWithZero) {
    set_web_host(true);
    person({"E1"});
    ASSERT_TRUE(db().exec("DELETE FROM ESSO"));
    run();
    EXPECT_TRUE(trace_has("Tabla ESSO SAL_MIN_LEGA = 0  Atención Año 2026"));
    EXPECT_EQ(VSY.SAL_MIN_LEGA, 0);
    EXPECT_EQ(records(), (Codes{"E1/PE", "E1/RP", "E1/SA"}));
}

TEST_F(SelfAssessment, TheNoveltyMonthsAndTheServiceLists) {
    put_calendar("I", "11");
    for (const auto& [month, next] :
         {std::pair{"11", "2026-11 2026-12"}, std::pair{"12", "2026-12 2027-01"}}) {
        GLO.MES = month;
        run();
        std::string got;
        for (const auto& p : QIRNA::MOD.QPRD.entries())
            got += (got.empty() ? "" : " ") + p.ANO.str() + "-" + p.MES.str();
        EXPECT_EQ(got, next);
    }
    GLO.MES = "12";
    for (const char* code : {"01", "02", "03", "04", "05", "06", "07"})
        add(SER, [&] {
            SER.SERVICIO = code;
            SER.TIPO = "S";
        });
    add(SER, [] {
        SER.SERVICIO = "CF";
        SER.TIPO = "C";
    });
    run();
    EXPECT_EQ(QIRNA::MOD.SERSF.str(), "01,02,03,04,05,06,07");  // SA cut off at 20
    EXPECT_EQ(rt::clip(QIRNA::MOD.SERPE.str()), "PE");
    EXPECT_EQ(rt::clip(QIRNA::MOD.SERRP.str()), "CF,RP");
    std::string queued;
    for (const auto& s : QIRNA::MOD.QSER.entries()) queued += s.SERVICIO.str() + s.TIPO.str() + " ";
    EXPECT_EQ(queued, "01S 02S 03S 04S 05S 06S 07S PEP SAS ");
}

TEST_F(SelfAssessment, WhichEmployeesTheRunTakes) {
    const rt::Date end = make_date(12, 31, 2026);
    person({"A1"});
    person({"A2", "200"});
    person({"R10", "100", "R", end - 10});  // retired inside the month: declared to his day
    person({"R60", "100", "R", end - 60});  // retired before it: his affiliations ended
    person({"R120", "100", "R", end - 120});
    person({"R120N", "100", "R", end - 120});
    novelty("R120N", "RET", "01");  // a retirement of the next month brings her in
    person({"RND", "100", "R"});    // retired without a date
    person({"DI1", "100", "", {}, "DI"});
    affiliation("X1", "SA", 100, 1, "R");  // a retired affiliation
    struct Case {
        const char* name;
        std::string filter;
        std::map<std::string, std::string> params;
        Codes expected;
    };
    const Case cases[] = {
        {"sin filtro", "", {}, {"A1", "A2", "DI1", "R10", "R120N", "RND"}},
        {"centro de costo", "EMP:CCOSTO = '100'", {}, {"A1", "DI1", "R10", "R120N"}},
        {"departamento directo excluido",
         "EMP.CCOSTO = '100'",
         {{"Fc025:Mnj_Contrat", "S"}},
         {"A1", "R10", "R120N"}},
        {"nadie", "EMP.CCOSTO = '999'", {}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM AMA"));
        ASSERT_TRUE(db().exec("DELETE FROM VSV"));
        for (const auto& [k, v] : c.params) param(k, v);
        run(c.filter);
        EXPECT_EQ(employees_with_records(), c.expected) << c.name;
    }
    // The filter that leaves nobody ends the run after the deletions and deletes none of
    // the filtered employees' records.
    old_record("A1", "SA");
    ASSERT_TRUE(db().exec("DELETE FROM VSV"));
    run("EMP.CCOSTO = '999'");
    EXPECT_TRUE(trace_has(" nO EXISTEN EMPLEADOS PARA PROCESAR"));
    EXPECT_TRUE(QIRNA::MOD.run.ended_early);
    EXPECT_EQ(records(), (Codes{"A1/SA"}));
    EXPECT_TRUE(QIRNA::MOD.run.computed.empty());
}

TEST_F(SelfAssessment, ReturnTypeATakesOnlyTheMonthsEntries) {
    const std::int32_t a = put_calendar("A");
    person({"N1"});
    person({"N2"});
    novelty("N1", "ING");
    ASSERT_TRUE(db().exec("UPDATE NVS SET TIPO_PLANILLA = 'A'"));
    run("EMP.CCOSTO = '100'", "Todos", "", "A");
    EXPECT_EQ(records(a), (Codes{"N1/PE", "N1/RP", "N1/SA"}));
}

TEST_F(SelfAssessment, WhatTheDeletionsRemove) {
    person({"A1"});
    person({"B1", "200"});
    const std::int32_t other = put_calendar("J");
    old_record("A1", "SA", "11");         // another period
    old_record("A1", "SA", "12", other);  // another calendar
    old_record("Z9", "SA");               // no employee any more: replaced by nothing
    old_record("B1", "PE");
    // By row, within the filter: Z9 and B1 are not in cost centre 100.
    run("EMP.CCOSTO = '100'");
    EXPECT_EQ(records(), (Codes{"A1/PE", "A1/RP", "A1/SA", "B1/PE", "Z9/SA"}));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM AMA WHERE MES = '11' OR CNSCAT = " +
                                   std::to_string(other)),
              "2");
    // Without a filter every record of the rows goes.
    run();
    EXPECT_EQ(records(), (Codes{"A1/PE", "A1/RP", "A1/SA", "B1/PE", "B1/RP", "B1/SA"}));
    EXPECT_NE(field("B1", "PE", "CNSVORN"), "1");
    // A beneficiary run replaces every record of the employee only.
    old_record("A1", "XX");
    run("", "Beneficiario", "A1");
    EXPECT_EQ(records(), (Codes{"A1/PE", "A1/RP", "A1/SA", "B1/PE", "B1/RP", "B1/SA"}));
    // "AutolIntegrada" "S": asked per row with records; No keeps them.
    param("AutolIntegrada", "S");
    ASSERT_TRUE(db().exec("UPDATE AMA SET CNSVORN = 5 WHERE MES = '12' AND CNSCAT = " +
                          std::to_string(calendar)));
    ui_->question_answers = {true, false, false};
    run();
    long asked = 0;
    for (const auto& e : ui_->events)
        if (e.kind == rt::UiEvent::Question && e.text.find("Existen Datos Liquidados para ") == 0)
            ++asked;
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM AMA WHERE CNSVORN = 5 AND CNSCAT = " +
                                   std::to_string(calendar)),
              "4");
    // Under the web host the trace line, and the deletion.
    set_web_host(true);
    run();
    EXPECT_TRUE(trace_has("Vefique porque esta variable AutolIntegrada esta en S S"));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM AMA WHERE CNSVORN = 5"), "0");
    // "Borrar Toda AMA": one question for the period, asked once.
    set_web_host(false);
    param("AutolIntegrada", "");
    old_record("Z9", "SA");
    ui_->events.clear();
    ui_->question_answers = {true};
    QIRNA::MOD.BOR_AMA = 1;
    run();
    QIRNA::MOD.BOR_AMA = 0;
    long period_questions = 0;
    for (const auto& e : ui_->events)
        if (e.kind == rt::UiEvent::Question && e.text == "Existen Datos Liquidados - Continua?")
            ++period_questions;
    EXPECT_EQ(period_questions, 1);
    EXPECT_EQ(records(), (Codes{"A1/PE", "A1/RP", "A1/SA", "B1/PE", "B1/RP", "B1/SA"}));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM AMA WHERE MES = '11' OR CNSCAT = " +
                                   std::to_string(other)),
              "2");
}

TEST_F(SelfAssessment, ANewRecordsFields) {
    person({"E1"});
    run();
    const auto r = testkit::query(
        "SELECT DIAS_COT, SALARIO, SAL_BAS, TARIFA, TIPO_COTIZANTE, COD_TIPO, ANOS, MESS, "
        "TIPO_PLANILLA, CLASE_DOCTO, CNSVORN, USUARIO, CDGCIA, TIPO_ID, APELL_NOMB, CCOSTO, "
        "CIUDAD_TRABAJA, FONDO_SOLI FROM AMA WHERE SERVICIO = 'SA'");
    ASSERT_EQ(r.size(), 1u);
    std::string got;
    for (const auto& c : r[0]) got += rt::clip(c.str()) + "|";
    EXPECT_EQ(got,
              "30|2000000.0|2000000.0|125.0|01|01|2027|01|I|1|77|PRUEBAS|PRINCIPAL|C|Apellido E1 "
              "Nombre|100|11001|0.0|");
    // The rate by ESV (health), by the service (pension), by the work centre (risks).
    EXPECT_EQ(field("E1", "PE", "TARIFA"), "160.0");
    EXPECT_EQ(field("E1", "RP", "TARIFA"), "69.6");
    EXPECT_EQ(field("E1", "SA", "CNSCAT"), std::to_string(calendar));
    // A novelty's contributor type; a second run gives the same records.
    person({"E2"});
    novelty("E2", "ING", "12", "SA", "12");
    // Valid only after the period: not active, the novelty makes the record.
    ASSERT_TRUE(db().exec(
        "UPDATE ESE SET F_VIGENCIA = '20270101' WHERE EMPLEADO = 'E2' AND SERVICIO = 'SA'"));
    run();
    EXPECT_EQ(field("E2", "SA", "TIPO_COTIZANTE"), "12");
    EXPECT_EQ(field("E2", "SA", "PENSIONADO"), "1");
    EXPECT_EQ(field("E2", "PE", "TIPO_COTIZANTE"), "01");
    const auto first = records();
    run();
    EXPECT_EQ(records(), first);
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(QIRNA::MOD.run.computed, (Codes{"AFP1/P/PE", "ARL1/P/RP", "EPS1/P/SA"}));
    // Interactively the run ends by opening its trace, which grew past its head.
    ASSERT_FALSE(rt::opened_files().empty());
    EXPECT_EQ(rt::opened_files().back(), trace_path_);
}

TEST_F(SelfAssessment, EmployeesMissingOrAliases) {
    person({"E1"});
    person({"AL_1", "100", "", {}, "", "11001", "11001", "E1"});
    affiliation("GONE", "SA", 1000);
    set_web_host(true);
    run();
    EXPECT_EQ(employees_with_records(), (Codes{"E1"}));
    EXPECT_TRUE(trace_has("Empleado no existe GONE EPS1 P SA"));
    EXPECT_EQ(QIRNA::run_messages(QIRNA::MOD.run.CNSRUN),
              (Codes{"Empleado no existe GONE EPS1 P SA"}));
    param("Autol:SinAlias", "S");
    param("AutolIntegrada", "S");
    run();
    EXPECT_EQ(employees_with_records(), (Codes{"AL_1", "E1"}));
    EXPECT_TRUE(QIRNA::run_messages(QIRNA::MOD.run.CNSRUN).empty());
}

TEST_F(SelfAssessment, ForeignersRateAndNationalsAbroadOnHealthOnly) {
    person({"E1"});
    person({"E2", "100", "", {}, "", "V1001"});  // born in Caracas
    person({"E3"});
    person({"E4", "100", "", {}, "", "11001", "V1001"});  // works in Caracas
    person({"E5", "100", "", {}, "", "99999"});           // city of birth unknown
    param("Autol:CtrolExt", "S");
    param("Ama:ValidaExt", "S");
    set_web_host(true);
    // The rate each record is created with, before the computation gives it its own.
    std::map<std::string, double> created;
    QIRNA::auto5::set_record_observer([&](const QIRNA::auto5::Auto5&) {
        created[AMA.EMPLEADO.clip() + "/" + AMA.SERVICIO.clip()] = AMA.TARIFA;
    });
    run();
    QIRNA::auto5::set_record_observer(nullptr);
    EXPECT_DOUBLE_EQ(created["E2/SA"], 10);
    EXPECT_DOUBLE_EQ(created["E3/SA"], 125);
    EXPECT_EQ(field("E2", "PE", "TARIFA"), "160.0");
    EXPECT_EQ(field("E3", "SA", "TARIFA"), "125.0");
    EXPECT_EQ(field("E4", "SA", "TARIFA"), "");  // no health record
    EXPECT_EQ(field("E4", "PE", "TARIFA"), "160.0");
    EXPECT_EQ(field("E5", "SA", "TARIFA"), "125.0");
    EXPECT_TRUE(trace_has(" EMPLEADO SIN CIUDAD DE NACIMIENTO CONTROL EXTRAJERO REVISE - E5 - E5"));
    ASSERT_TRUE(db().exec("DELETE FROM DEP WHERE DPTO = 'V1'"));
    run();
    EXPECT_TRUE(
        trace_has(" EMPLEADO SIN DEPARTAMENTO DE TRABAJO CONTROL COL EXTRAJERO REVISE - E4 - E4"));
    EXPECT_EQ(field("E4", "SA", "TARIFA"), "125.0");  // the flag stays: the record is made
}

TEST_F(SelfAssessment, TheSalaryOfTypeTwoFromTheEmployeeVariable) {
    param("Wuns:UpdateSal2", "c");
    const struct {
        const char* code;
        const char* value;  // nullptr: no variable
        const char* salary;
    } cases[] = {{"V1", "1234567.891", "1234567.89"},
                 {"V2", "1000.005", "1000.01"},
                 {"V3", nullptr, "2000000.0"},
                 {"V4", "mil", "0.0"}};
    for (const auto& c : cases) {
        person({c.code}, {});
        affiliation(c.code, "SA", 2000000, 2);
        if (c.value)
            add(EMV, [&] {
                EMV.EMPLEADO = c.code;
                EMV.VARIABLE_ = "ESE:SalFijo_2C";
                EMV.DATO = c.value;
            });
    }
    // The basic salary each record is created with, before the computation gives its own.
    std::map<std::string, double> created;
    QIRNA::auto5::set_record_observer(
        [&](const QIRNA::auto5::Auto5&) { created[AMA.EMPLEADO.clip()] = AMA.SAL_BAS; });
    run();
    QIRNA::auto5::set_record_observer(nullptr);
    for (const auto& c : cases) {
        const double salary = rt::to_number(field(c.code, "SA", "SALARIO"));
        EXPECT_EQ(rt::num_text(salary), rt::num_text(rt::to_number(c.salary))) << c.code;
        EXPECT_EQ(rt::num_text(created[c.code]), rt::num_text(salary)) << c.code;
        EXPECT_EQ(field(c.code, "SA", "CLASE_DOCTO"), "2");
    }
    EXPECT_TRUE(trace_has("V4 no es un numero"));
}

TEST_F(SelfAssessment, ACorrectionReturnTakesTheCorrectedRecordsSalaryType) {
    person({"E1"}, {"SA"});
    QIRNA::MOD.QAMA.buffer = QIRNA::QamaEntry{};
    QIRNA::MOD.QAMA.buffer.EMPLEADO = "E1";
    QIRNA::MOD.QAMA.buffer.EMP_SS = "EPS9";
    QIRNA::MOD.QAMA.buffer.SERVICIO = "SA";
    QIRNA::MOD.QAMA.buffer.CLASE_DOCTO = "2";
    QIRNA::MOD.QAMA.buffer.TARIFA = 40;
    QIRNA::MOD.QAMA.add();
    put_calendar("N");
    set_web_host(true);
    run("", "Todos", "", "N");
    EXPECT_EQ(testkit::query_value("SELECT CLASE_DOCTO FROM AMA WHERE TIPO_PLANILLA = 'N'"), "2");
    EXPECT_EQ(QIRNA::MOD.TARIFA_PLAI, 40);
    EXPECT_TRUE(
        trace_has(" --BUSCAR_QAMA ESE:EMPLEADO E1 ESE:SERVICIO SA ESE:SAL_FIJO 1 "
                  "ESE:EMP_SS EPS1 RECORDS(QAMA) 1"));
}

TEST_F(SelfAssessment, BaseEqualisationAndAliasConsolidation) {
    struct Case {
        const char* name;
        double pension, health;
        std::int32_t pension_days, health_days;
        const char* health_branch;
        const char* expected;
    };
    const Case cases[] = {
        {"igualada", 900, 800, 30, 30, "P", "900.0"},
        {"otros dias", 900, 800, 30, 20, "P", "800.0"},
        {"pension sin base", 0, 800, 30, 30, "P", "800.0"},
        {"otra sucursal", 900, 800, 30, 30, "Q", "800.0"},
    };
    set_web_host(true);
    param("Autol:EmpSSActIbc", "X");
    for (const Case& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM AMA"));
        add(AMA, [&] {
            AMA.ANO = "2026";
            AMA.MES = "12";
            AMA.CNSCAT = calendar;
            AMA.EMP_SS = "AFP9";  // an administrator outside the run's rows: kept
            AMA.SUCURSAL = "P";
            AMA.SERVICIO = "PE";
            AMA.EMPLEADO = "K1";
            AMA.IBC = c.pension;
            AMA.DIAS_COT = c.pension_days;
        });
        add(AMA, [&] {
            AMA.ANO = "2026";
            AMA.MES = "12";
            AMA.CNSCAT = calendar;
            AMA.EMP_SS = "EPS9";
            AMA.SUCURSAL = c.health_branch;
            AMA.SERVICIO = "SA";
            AMA.EMPLEADO = "K1";
            AMA.IBC = c.health;
            AMA.DIAS_COT = c.health_days;
        });
        run();
        EXPECT_EQ(testkit::query_value("SELECT IBC FROM AMA WHERE SERVICIO = 'SA'"), c.expected)
            << c.name;
        EXPECT_EQ(rt::failure_count(), 0) << c.name;
    }

    ASSERT_TRUE(db().exec("DELETE FROM AMA"));
    param("Autol:EmpSSActIbc", "N");
    param("liq:MnjAlias", "sb");
    const struct {
        const char* employee;
        const char* document;
        const char* after;
    } aliases[] = {{"123_2", "123", "123/123"}, {"12_1", "129", "12/12"}, {"77", "770", "77/770"}};
    for (const auto& a : aliases)
        add(AMA, [&] {
            AMA.ANO = "2026";
            AMA.MES = "12";
            AMA.CNSCAT = calendar;
            AMA.EMP_SS = "EPS9";
            AMA.SUCURSAL = "P";
            AMA.SERVICIO = "SA";
            AMA.EMPLEADO = a.employee;
            AMA.DOCTO_IDENT = a.document;
        });
    run();
    EXPECT_EQ(
        testkit::query_joined("SELECT EMPLEADO, DOCTO_IDENT FROM AMA ORDER BY EMPLEADO", "{}/{}"),
        "12/12 123/123 77/770");
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(SelfAssessment, ARefusedRecordAmongThoseAddedTogetherIsTracedInItsPlace) {
    // More records than one statement adds, one of them refused: its failure comes where it
    // was added, between its own lines and the next employee's, and the others are numbered
    // in the order they were made.
    set_web_host(true);
    std::vector<std::string> codes;
    for (int i = 1; i <= 150; ++i)
        codes.push_back("E" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i));
    for (const std::string& c : codes) person({c}, {"SA"});
    param("AutolDebug", "1");
    ASSERT_TRUE(
        testkit::refuse_writes("AMA", "INSERT", "sin espacio para AMA", "NEW.EMPLEADO = 'E070'"));
    run();
    EXPECT_EQ(trace_count("------ERROR ADD AMA "), 1);
    EXPECT_EQ(trace_count("sin espacio para AMA"), 1);
    EXPECT_EQ(rt::failure_count(), 1);
    const std::vector<std::string> lines = trace();
    const auto at = [&](std::string_view text) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
        return -1L;
    };
    const long made = at(" FIN CreaAma A GRABAR EMPLEADO E070"),
               failed = at("------ERROR ADD AMA ");
    EXPECT_TRUE(made >= 0 && made < failed) << made << " " << failed;
    EXPECT_LT(failed, at(" INICIA CreaAma AMA EMPLEADO E071")) << failed;
    std::vector<std::string> added;
    for (const std::string& c : codes)
        if (c != "E070") added.push_back(c);
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO FROM AMA ORDER BY CNSAMA", "{}"),
              testkit::query_joined("SELECT EMPLEADO FROM EMP WHERE EMPLEADO <> 'E070' "
                                    "ORDER BY EMPLEADO",
                                    "{}"));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM AMA"), std::to_string(added.size()));
    ASSERT_TRUE(testkit::allow_writes("AMA"));
}

TEST_F(SelfAssessment, FailedWritesAreCountedAndLeaveTheRowsAsTheyWere) {
    set_web_host(true);
    person({"E1"}, {"SA"});
    ASSERT_TRUE(testkit::refuse_writes("AMA", "INSERT", "sin espacio para AMA"));
    run();
    EXPECT_TRUE(trace_has("------ERROR ADD AMA "));
    EXPECT_EQ(rt::failure_count(), 1);
    ASSERT_TRUE(testkit::allow_writes("AMA"));
    rt::reset_failure_count();
    param("liq:MnjAlias", "SB");
    old_record("E1_2", "PE");
    ASSERT_TRUE(db().exec("UPDATE AMA SET EMP_SS = 'AFP9' WHERE EMPLEADO = 'E1_2'"));
    ASSERT_TRUE(testkit::refuse_writes("AMA", "UPDATE", "choca con otra fila"));
    run();
    EXPECT_TRUE(trace_has(" ERROR AL CONSOLIDAR ALIAS AMA "));
    // The consolidation's write-back, and the computation's two updates of E1's record.
    EXPECT_EQ(rt::failure_count(), 3);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM AMA WHERE EMPLEADO = 'E1_2'"), "1");
    ASSERT_TRUE(testkit::allow_writes("AMA"));
    // A statement the database refuses under the web host is traced and counted.
    rt::reset_failure_count();
    run("EMP.NO_SUCH_COLUMN = '1'");
    EXPECT_TRUE(trace_has(" ERROR "));
    EXPECT_GT(rt::failure_count(), 0);
}

// The records are read again a block at a time as their turn comes: one removed after its block
// was read is found gone by its update, traced and counted as one gone before, and the ones
// after it are still computed.
TEST_F(SelfAssessment, ARecordGoneBeforeItsTurnIsAFailureAndTheNextOnesAreComputed) {
    set_web_host(true);
    for (const char* code : {"E1", "E2", "E3"}) person({code}, {"SA"});
    bool deleted = false;
    QIRNA::auto5::set_record_observer([&](const QIRNA::auto5::Auto5&) {
        if (deleted || AMA.EMPLEADO.clip() != "E1") return;
        deleted = db().exec("DELETE FROM AMA WHERE EMPLEADO = 'E2'");
    });
    run();
    QIRNA::auto5::set_record_observer(nullptr);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(trace_count(" ya no existe: no se liquida"), 1);
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(employees_with_records(), (Codes{"E1", "E3"}));
    EXPECT_EQ(field("E3", "SA", "IBC"), field("E1", "SA", "IBC"));
    EXPECT_NE(field("E3", "SA", "COTIZ_OBL"), "0.0");
}

TEST_F(SelfAssessment, ARegisterChangedDuringTheRunIsTakenByTheNextRun) {
    set_web_host(true);
    for (const char* code : {"E1", "E2", "E3"}) person({code}, {"SA"});
    // The administrator's rate changed by another hand while E1's record is computed: the
    // run goes on with the rate it read, for every record alike.
    bool changed = false;
    QIRNA::auto5::set_record_observer([&](const QIRNA::auto5::Auto5&) {
        if (changed || AMA.EMPLEADO.clip() != "E1") return;
        changed = db().exec("UPDATE ESV SET APORTE = 200 WHERE SERVICIO = 'SA'");
    });
    run();
    QIRNA::auto5::set_record_observer(nullptr);
    ASSERT_TRUE(changed);
    EXPECT_EQ(rt::failure_count(), 0);
    for (const char* code : {"E1", "E2", "E3"}) EXPECT_EQ(field(code, "SA", "TARIFA"), "125.0");
    run();
    for (const char* code : {"E1", "E2", "E3"}) EXPECT_EQ(field(code, "SA", "TARIFA"), "200.0");
}

TEST(SelfAssessmentFilter, FieldNamesBecomeColumnsOutsideLiterals) {
    EXPECT_EQ(selfassessment_run::field_names_as_columns("EMP:CCOSTO = 'A:1' AND EMP:AREA = 'B'"),
              "EMP.CCOSTO = 'A:1' AND EMP.AREA = 'B'");
}

}  // namespace
