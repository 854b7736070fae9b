// The novelties a month's records give the declaration, on the engine of the test database:
// each record's days on the month of 30 days (the 31st, February, a record that runs over
// the month), the kind each type says, what the payroll paid for an incapacity; and the
// register kept from them, beside the office's own rows, the same on a second run.
#include "selfassessment/registers/month_novelties.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/hsl.h"
#include "data/tables/inc.h"
#include "data/tables/ine.h"
#include "data/tables/mlq.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

struct MonthNovelties : testkit::DbTest {
    void SetUp() override {
        DbTest::SetUp();
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.DESCRIPCION = "Quincenal";
        TNM.HORS_POR_MES = 210;
        TNM.HRS_DIA = 7;
        TNM.DIAS_P = 15;
        ASSERT_TRUE(TNM.add());
        const struct {
            const char* code;
            const char* form;
            const char* compensated;
        } absences[] = {{"LN", "N", ""}, {"LU", "S", ""}, {"CP", "S", "1"}};
        for (const auto& a : absences) {
            APT.clear();
            APT.AUSENCIA = a.code;
            APT.DESCRIPCION = a.code;
            APT.FORMA_PAGO = a.form;
            APT.COMPENSADA = a.compensated;
            ASSERT_TRUE(APT.add());
        }
        const struct {
            const char* code;
            double percent;
            const char* concept_code;
            const char* employer_concept;
            const char* origin;
        } types[] = {{"EG", 66.67, "0035", "0045", ""},
                     {"AT", 100, "0046", "", "R"},
                     {"MA", 100, "0047", "", "M"},
                     {"PA", 100, "0048", "", "P"}};
        for (const auto& t : types) {
            INC.clear();
            INC.INCAPC = t.code;
            INC.DESCRIPCION = t.code;
            INC.PORCENT = t.percent;
            INC.CONCEPTO = t.concept_code;
            INC.CONCEPTO_EMP = t.employer_concept;
            INC.ORIGEN = t.origin;
            ASSERT_TRUE(INC.add());
        }
    }
    void employee(const std::string& code, rt::Date hired = make_date(3, 1, 2020),
                  rt::Date retired = {}) {
        EMP.clear();
        EMP.EMPLEADO = code;
        EMP.NOMBRE = "Nombre";
        EMP.APELLIDO = code;
        EMP.DOCTO_IDENT = "DOC" + code;
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        EMP.F_INGRESO = hired;
        EMP.F_RETIRO = retired;
        ASSERT_TRUE(EMP.add());
    }
    void vacation(const std::string& code, rt::Date leave, rt::Date back, const char* state = "1") {
        VAC.clear();
        VAC.EMPLEADO = code;
        VAC.ANO = 2026;
        VAC.CNS = static_cast<std::int16_t>(++vacations_);
        VAC.F_SAL_R = leave;
        VAC.F_REG_R = back;
        VAC.ESTADO = state;
        ASSERT_TRUE(VAC.add());
    }
    void absence(const std::string& code, const char* type, rt::Date first, double hours,
                 double per_day = 7) {
        APE.clear();
        APE.EMPLEADO = code;
        APE.AUSENCIA = type;
        APE.N_AUSENCIA = "A" + std::to_string(++absences_);
        APE.F_INI = first;
        APE.HORAS = hours;
        APE.HRS_DIA = per_day;
        ASSERT_TRUE(APE.add());
    }
    void incapacity(const std::string& code, const char* type, rt::Date first, rt::Date last) {
        INE.clear();
        INE.EMPLEADO = code;
        INE.N_INCAPC = "I" + std::to_string(++incapacities_);
        INE.INCAPC = type;
        INE.F_INI = first;
        INE.F_FIN = last;
        ASSERT_TRUE(INE.add());
    }
    void salary(const std::string& code, rt::Date from, double period_salary) {
        HSL.clear();
        HSL.EMPLEADO = code;
        HSL.F_AUMENTO = from;
        HSL.SALARIO = period_salary;
        HSL.TIPO_NOM = "01";
        ASSERT_TRUE(HSL.add());
    }
    void paid(const std::string& code, const char* concept_code, const char* period, double value) {
        MLQ.clear();
        MLQ.TIPO_NOM = "01";
        MLQ.CLASE_NOM = "01";
        MLQ.ANO = "2027";
        MLQ.MES = "01";
        MLQ.PERIODO = period;
        MLQ.EMPLEADO = code;
        MLQ.CONCEPTO = concept_code;
        MLQ.VALOR = value;
        ASSERT_TRUE(MLQ.add());
    }
    // "employee kind first days" of each novelty; a salary change adds "before>after", an
    // incapacity its share and what the payroll paid.
    std::string novelties(rt::Date first, rt::Date last) {
        std::vector<QIRNA::RecordNovelty> found;
        EXPECT_TRUE(QIRNA::record_novelties(first, last, {}, found)) << rt::driver_message();
        std::string out;
        for (const QIRNA::RecordNovelty& n : found) {
            out += (out.empty() ? "" : "|") + n.employee + " " + QIRNA::kind_text(n.kind) + " " +
                   QIRNA::shown_date(n.start) + " " + std::to_string(n.days);
            if (n.kind == QIRNA::NoveltyKind::SalaryChange)
                out += " " + rt::num_text(n.before) + ">" + rt::num_text(n.after);
            if (n.paid >= 0) out += " pagado " + rt::num_text(n.paid);
        }
        return out;
    }
    long vacations_ = 0, absences_ = 0, incapacities_ = 0;
};

TEST_F(MonthNovelties, EachRecordCountsItsDaysOnTheDeclarationsMonthOfThirty) {
    for (const char* e : {"V1", "V2", "V3", "V4", "A1", "A2", "A3", "A4", "A5", "I1", "I2", "I3",
                          "I4", "S1", "S2", "S3"})
        employee(e);
    employee("H1", make_date(1, 31, 2027));
    employee("H2", make_date(1, 15, 2027));
    employee("R1", make_date(5, 2, 2023), make_date(1, 31, 2027));
    // Vacations: from the year before, to the 31st, a record the payroll does not act on,
    // days paid only in money.
    vacation("V1", make_date(12, 28, 2026), make_date(1, 11, 2027));
    vacation("V2", make_date(1, 20, 2027), make_date(2, 1, 2027));
    vacation("V3", make_date(1, 4, 2027), make_date(1, 9, 2027), "");
    vacation("V4", {}, {});
    // Absences: whole days of their hours; a part of a day, a compensated type, no day off;
    // without its own hours a day is the payroll type's.
    absence("A1", "LN", make_date(1, 18, 2027), 21);
    absence("A2", "LU", make_date(1, 25, 2027), 35);
    absence("A3", "LN", make_date(1, 5, 2027), 3.5);
    absence("A4", "CP", make_date(1, 5, 2027), 14);
    absence("A5", "LN", make_date(1, 29, 2027), 28, 0);
    // Incapacities by their type's origin; a maternity leave over the whole month.
    incapacity("I1", "EG", make_date(1, 5, 2027), make_date(1, 10, 2027));
    incapacity("I2", "AT", make_date(1, 26, 2027), make_date(2, 3, 2027));
    incapacity("I3", "MA", make_date(11, 20, 2026), make_date(3, 26, 2027));
    incapacity("I4", "PA", make_date(1, 11, 2027), make_date(1, 24, 2027));
    // Salary changes: a raise in the month, a first salary, the same salary again.
    salary("S1", make_date(6, 1, 2026), 1000000);
    salary("S1", make_date(1, 16, 2027), 1200000);
    salary("S2", make_date(1, 4, 2027), 900000);
    salary("S3", make_date(6, 1, 2026), 950000);
    salary("S3", make_date(1, 10, 2027), 950000);
    EXPECT_EQ(novelties(make_date(1, 1, 2027), make_date(1, 31, 2027)),
              "A1 licencia no remunerada o suspensión 2027-01-18 3|"
              "A2 licencia remunerada 2027-01-25 5|"
              "A5 licencia no remunerada o suspensión 2027-01-29 2|"
              "H1 ingreso 2027-01-31 1|"
              "H2 ingreso 2027-01-15 16|"
              "I1 incapacidad por enfermedad general 2027-01-05 6|"
              "I2 incapacidad por riesgo laboral 2027-01-26 5|"
              "I3 licencia de maternidad 2027-01-01 30|"
              "I4 licencia de paternidad 2027-01-11 14|"
              "R1 retiro 2027-01-31 30|"
              "S1 variación permanente de salario 2027-01-16 15 2000000>2400000|"
              "V1 vacaciones 2027-01-01 10|"
              "V2 vacaciones 2027-01-20 11");
    // February: the leave and the incapacity from January their days in it, a vacation to
    // its last day counts on to the 30th, and the maternity leave its 30 days.
    vacation("V3", make_date(2, 20, 2027), make_date(3, 6, 2027));
    EXPECT_EQ(novelties(make_date(2, 1, 2027), make_date(2, 28, 2027)),
              "A5 licencia no remunerada o suspensión 2027-02-01 1|"
              "I2 incapacidad por riesgo laboral 2027-02-01 3|"
              "I3 licencia de maternidad 2027-02-01 30|"
              "V3 vacaciones 2027-02-20 11");
}

TEST_F(MonthNovelties, AnIncapacityIsWhatTheMonthsPayrollPaidByItsTypesConceptsSharedByDays) {
    employee("I1");
    employee("I2");
    // Two general illnesses of 4 and 2 days, paid 0045 by the employer and 0035 by the EPS
    // over both fortnights; another's paid nothing.
    incapacity("I1", "EG", make_date(1, 5, 2027), make_date(1, 8, 2027));
    incapacity("I1", "EG", make_date(1, 20, 2027), make_date(1, 21, 2027));
    incapacity("I2", "EG", make_date(1, 12, 2027), make_date(1, 13, 2027));
    paid("I1", "0045", "1", 133333);
    paid("I1", "0035", "1", 133334);
    paid("I1", "0035", "2", 133333);
    paid("I1", "0001", "1", 900000);
    EXPECT_EQ(novelties(make_date(1, 1, 2027), make_date(1, 31, 2027)),
              "I1 incapacidad por enfermedad general 2027-01-05 4 pagado 266667|"
              "I1 incapacidad por enfermedad general 2027-01-20 2 pagado 133333|"
              "I2 incapacidad por enfermedad general 2027-01-12 2");
}

struct MonthRegister : MonthNovelties {
    void SetUp() override {
        MonthNovelties::SetUp();
        GLO.ANO = "2027";
        GLO.MES = "01";
        GLO.USUARIO = "PRUEBAS";
        PSS.clear();
        PSS.NOVED_ING = "ING";
        PSS.NOVED_RET = "RET";
        PSS.NOVED_VSP = "VSP";
        PSS.NOVED_SLN = "SLN";
        PSS.NOVED_IGE = "IGE";
        PSS.NOVED_LMA = "LMA";
        PSS.NOVED_VAC = "VAC";
        PSS.NOVED_IRP = "IRP";
        ASSERT_TRUE(PSS.add());
        for (const auto& [service, kind] : {std::pair{"SA", "S"}, {"PE", "P"}, {"RP", "R"}}) {
            SER.clear();
            SER.SERVICIO = service;
            SER.TIPO = kind;
            ASSERT_TRUE(SER.add());
            for (const char* code : {"ING", "RET", "VSP", "SLN", "IGE", "LMA", "VAC", "IRP"}) {
                NPS.clear();
                NPS.SERVICIO = service;
                NPS.COD_NOVEDAD = code;
                ASSERT_TRUE(NPS.add());
            }
        }
        VSY.clear();
        VSY.ANO = "2027";
        VSY.SAL_MIN_LEGA = 1900000;
        ASSERT_TRUE(VSY.add());
    }
    void affiliated(const std::string& code, double salary) {
        for (const auto& [entity, service] :
             {std::pair{"EPS002", "SA"}, {"230301", "PE"}, {"14-23", "RP"}}) {
            ESE.clear();
            ESE.EMPLEADO = code;
            ESE.DOCTO_IDENT = "DOC" + code;
            ESE.EMP_SS = entity;
            ESE.SUCURSAL = "PRINCIPAL";
            ESE.SERVICIO = service;
            ESE.SAL_REP = salary;
            ASSERT_TRUE(ESE.add());
        }
    }
    QIRNA::KeptRegister keep(const std::set<std::string>& employees = {}) {
        QIRNA::KeptRegister kept;
        EXPECT_TRUE(QIRNA::keep_month_register(make_date(1, 1, 2027), make_date(1, 31, 2027), 7,
                                               employees, employees.empty(), kept))
            << rt::driver_message();
        return kept;
    }
    std::string rows() {
        return testkit::query_joined(
            "SELECT EMPLEADO, SERVICIO, COD_NOVEDAD, F_INI, DIAS, CAST(SALARIO AS INTEGER), "
            "CAST(VALOR AS INTEGER), LETRA, ORIGEN FROM NVS WHERE ANO = '2027' AND MES = '01' "
            "AND CNSCAT = 7 ORDER BY EMPLEADO, SERVICIO, COD_NOVEDAD, ORIGEN",
            "{} {} {} {} {} {} {} {} {}", "|", db());
    }
    // A row the office typed in the register's window.
    void typed(const std::string& code, const char* service, const char* novelty, rt::Date first,
               std::int32_t days) {
        NVS.clear();
        NVS.ANO = "2027";
        NVS.MES = "01";
        NVS.CNSCAT = 7;
        NVS.EMPLEADO = code;
        NVS.EMP_SS = "EPS002";
        NVS.SUCURSAL = "PRINCIPAL";
        NVS.SERVICIO = service;
        NVS.COD_NOVEDAD = novelty;
        NVS.F_INI = first;
        NVS.DIAS = days;
        ASSERT_TRUE(NVS.add());
    }
};

TEST_F(MonthRegister, EachServiceGetsItsRowBesideTheOfficesOwnAndASecondRunChangesNothing) {
    employee("V1");
    employee("L1");
    employee("R1", make_date(5, 2, 2023), make_date(1, 20, 2027));
    affiliated("V1", 2400000);
    affiliated("L1", 1900000);
    affiliated("R1", 6000000);
    vacation("V1", make_date(1, 12, 2027), make_date(1, 26, 2027));
    absence("L1", "LN", make_date(1, 18, 2027), 21);
    // The office typed the leave on health with other days that overlap: its row declares
    // them there; pension and risks take the records'.
    typed("L1", "SA", "SLN", make_date(1, 19, 2027), 2);
    QIRNA::KeptRegister k = keep();
    EXPECT_EQ(k.novelties, 3);
    EXPECT_EQ(k.added, 8);
    EXPECT_EQ(k.typed, 1);
    const std::string first = rows();
    EXPECT_EQ(first,
              "L1 PE SLN 20270118 3 1900000 0  N|L1 RP SLN 20270118 3 1900000 0  N|"
              "L1 SA SLN 20270119 2 0 0  |"
              "R1 PE RET 20270120 20 6000000 6000000  N|R1 RP RET 20270120 20 6000000 6000000  N|"
              "R1 SA RET 20270120 20 6000000 6000000  N|"
              "V1 PE VAC 20270112 14 2400000 1120000  N|V1 RP VAC 20270112 14 2400000 1120000  N|"
              "V1 SA VAC 20270112 14 2400000 1120000  N");
    const std::string ids =
        testkit::query_joined("SELECT CNSNVS FROM NVS ORDER BY CNSNVS", "{}", ",", db());
    // Again: every row as it was, the same identities.
    k = keep();
    EXPECT_EQ(k.added, 0);
    EXPECT_EQ(k.unchanged, 8);
    EXPECT_EQ(k.removed, 0);
    EXPECT_EQ(rows(), first);
    EXPECT_EQ(testkit::query_joined("SELECT CNSNVS FROM NVS ORDER BY CNSNVS", "{}", ",", db()),
              ids);
    // The office takes the vacation back and corrects the salary of the leaver's health: the
    // vacation's rows go, his health row follows the affiliation; a run of one employee
    // leaves the others' rows as they are.
    ASSERT_TRUE(db().exec("DELETE FROM VAC WHERE EMPLEADO = 'V1'"));
    ASSERT_TRUE(
        db().exec("UPDATE ESE SET SAL_REP = 6300000 WHERE EMPLEADO = 'R1' AND "
                  "SERVICIO = 'SA'"));
    k = keep({"R1"});
    EXPECT_EQ(k.added, 1);
    EXPECT_EQ(k.removed, 1);
    EXPECT_NE(rows().find("V1 SA VAC"), std::string::npos);
    EXPECT_NE(rows().find("R1 SA RET 20270120 20 6300000 6300000  N"), std::string::npos);
    k = keep();
    EXPECT_EQ(k.removed, 3);
    EXPECT_EQ(rows().find("V1"), std::string::npos);
}

}  // namespace
