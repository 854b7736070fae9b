// What the office records after a fortnight computed an employee is never lost, on the logistics
// company (docs/import/logistica). A raise, a vacation, an absence or an incapacity dated inside
// the fortnight while it is open leaves it to be computed again, and it does not close until it
// is; then it pays them. Once the fortnight is closed, each is refused naming the fortnight and
// what to do (a vacation, an absence or an incapacity recorded once it is reopened marks it
// again). A severance payment is taken whenever it falls: the fortnight does not read the
// severance history (the settlement does), so nothing it paid changes; one that an approved
// settlement would leave out is refused. Dated after the fortnight, none of them touches it.
// And a severance consolidation after a retirement, which would leave the settlement without
// the severance of his last months, is refused in either order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/tests/logistics_company.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class ComputedPeriodChanges : public LogisticsCompanyTest {
  protected:
    std::string written(const std::string& name, const std::string& text) {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return testkit::shell_word(path);
    }
    // What L03's first fortnight paid by its basic salary: "hours value".
    std::string basic() {
        return joined(
            "SELECT CAST(HORAS AS INTEGER), CAST(VALOR AS INTEGER) FROM MLQ WHERE "
            "EMPLEADO = 'L03' AND ANO = '2027' AND MES = '01' AND PERIODO = '1' AND "
            "CONCEPTO = '0001'",
            "{} {}");
    }
    // Each case on a database of its own: the file or the server's schema made again.
    void fresh_database() {
        TearDown();
        if (!GetParam()) {
            for (const char* end : {"", "-wal", "-shm", "-journal"})
                std::filesystem::remove(conninfo_ + end);
        }
        SetUp();
    }
    std::string closed_first() {
        return value(
            "SELECT COUNT(*) FROM CPR WHERE TIPO_NOM = '01' AND CLASE_NOM = '01' AND ANO = "
            "'2027' AND MES = '01' AND PERIODO = '1' AND ESTADO = '1'");
    }
};

const char* const kSalaryHeader = "EMPLEADO;F_AUMENTO;SALARIO_MES;COD_MOTIVO;TIPO_NOM;MONEDA\n";
const char* const kVacations =
    "EMPLEADO;ANO;CNS;F_SAL_P;DIAS_VAC;F_SAL_R;F_REG_R;ESTADO;DIAS_T;DIAS_P\n";
const char* const kAbsences = "N_AUSENCIA;EMPLEADO;AUSENCIA;F_INI;HORAS;HRS_DIA\n";
const char* const kIncapacities = "EMPLEADO;N_INCAPC;F_INI;F_FIN;INCAPC\n";
const char* const kSeverance =
    "EMPLEADO;F_LIQ;ESTADO;SAL_PRO_CES;TIEMPO;DIAS_AUSE;CES_CON;CES_PAG;INT_CON;INT_PAG\n";

enum class When { ComputedOpen, Closed, After };

struct Change {
    const char* name;
    When when;
    const char* type;  // the import's type
    std::string row;   // the file's one row, after its heading
    const char* heading;
    // Refused at import: the refusal's words; the rows of the count stay 0.
    const char* refused;
    const char* count;
    // Taken inside the open fortnight (or, refused in the closed one, once the office does
    // what the refusal says): the closing's words until it is computed again, and what the
    // basic pays then.
    const char* closing;
    const char* again;
};

TEST_P(ComputedPeriodChanges, AChangeReachingAComputedFortnightIsNeverLost) {
    const char* const computed_before = "105 1250000";
    const Change changes[] = {
        {"a raise inside the open fortnight", When::ComputedOpen, "salarios",
         "L03;2027-01-08;2800000;03;01;COP\n", kSalaryHeader, nullptr, nullptr,
         "se liquidó antes de registrar el salario de L03 (salario desde el 08/01/2027): no le "
         "paga esos días con él; liquídelo de nuevo (nomina payroll) y ciérrelo después",
         // 7 days at $ 2.500.000, 8 at $ 2.800.000.
         "105 1330000"},
        {"a raise inside the closed fortnight", When::Closed, "salarios",
         "L03;2027-01-12;2900000;03;01;COP\n", kSalaryHeader,
         "línea 2, campo F_AUMENTO: el salario del 2027-01-12 cae en el periodo cerrado "
         "2027-01-1 de la nómina 01/01: un periodo cerrado no recibe cambios; féchelo el primer "
         "día del periodo abierto y pague la diferencia de los días cerrados con una novedad",
         "SELECT COUNT(*) FROM HSL WHERE EMPLEADO = 'L03' AND F_AUMENTO = '20270112'", nullptr,
         nullptr},
        {"a raise after the fortnight", When::After, "salarios",
         "L03;2027-01-20;3000000;03;01;COP\n", kSalaryHeader, nullptr, nullptr, nullptr, nullptr},
        // Paid ahead: the basic must not pay its days again.
        {"a paid vacation inside the open fortnight", When::ComputedOpen, "vacaciones",
         "L03;2027;1;2027-01-05;6;2027-01-05;2027-01-13;2;6;6\n", kVacations, nullptr, nullptr,
         "se liquidó antes de registrar la vacación de L03 (salida del 05/01/2027): no descuenta "
         "sus días del básico; liquídelo de nuevo (nomina payroll) y ciérrelo después",
         // 7 days of work, as for a vacation to pay.
         "49 583333"},
        {"a vacation to pay inside the open fortnight", When::ComputedOpen, "vacaciones",
         "L03;2027;1;2027-01-05;6;2027-01-05;2027-01-13;1;6;6\n", kVacations, nullptr, nullptr,
         "se liquidó antes de registrar la vacación de L03 (salida del 05/01/2027): no la paga "
         "ni descuenta sus días del básico; liquídelo de nuevo (nomina payroll) y ciérrelo "
         "después",
         // The days off the basic: 7 of work, 49 hours at $ 2.500.000.
         "49 583333"},
        {"a vacation inside the closed fortnight", When::Closed, "vacaciones",
         "L03;2027;1;2027-01-05;6;2027-01-05;2027-01-13;1;6;6\n", kVacations,
         "línea 2, campo F_SAL_R: la vacación del 2027-01-05 al 2027-01-12 cae en el periodo "
         "cerrado 2027-01-1 de la nómina 01/01: un periodo cerrado no recibe cambios; reábralo "
         "(nomina close-payroll --reabrir), registre la vacación y liquídelo de nuevo (nomina "
         "payroll)",
         "SELECT COUNT(*) FROM VAC WHERE EMPLEADO = 'L03' AND ANO = 2027",
         "se liquidó antes de registrar la vacación de L03 (salida del 05/01/2027): no la paga "
         "ni descuenta sus días del básico; liquídelo de nuevo (nomina payroll) y ciérrelo "
         "después",
         "49 583333"},
        {"a vacation after the fortnight", When::After, "vacaciones",
         "L03;2027;1;2027-01-18;6;2027-01-18;2027-01-26;1;6;6\n", kVacations, nullptr, nullptr,
         nullptr, nullptr},
        // Three days of unpaid leave, from the 5th to the 7th.
        {"an absence inside the open fortnight", When::ComputedOpen, "ausencias",
         "AUS-1;L03;LN;2027-01-05;21;7\n", kAbsences, nullptr, nullptr,
         "se liquidó antes de registrar la ausencia de L03 (AUS-1, desde el 05/01/2027): no "
         "cuenta sus días como ausencia; liquídelo de nuevo (nomina payroll) y ciérrelo después",
         // 12 days of work, 84 hours at $ 2.500.000.
         "84 1000000"},
        {"an absence inside the closed fortnight", When::Closed, "ausencias",
         "AUS-1;L03;LN;2027-01-05;21;7\n", kAbsences,
         "línea 2, campo F_INI: la ausencia del 2027-01-05 al 2027-01-07 cae en el periodo "
         "cerrado 2027-01-1 de la nómina 01/01: un periodo cerrado no recibe cambios; reábralo "
         "(nomina close-payroll --reabrir), registre la ausencia y liquídelo de nuevo (nomina "
         "payroll)",
         "SELECT COUNT(*) FROM APE WHERE EMPLEADO = 'L03'",
         "se liquidó antes de registrar la ausencia de L03 (AUS-1, desde el 05/01/2027): no "
         "cuenta sus días como ausencia; liquídelo de nuevo (nomina payroll) y ciérrelo después",
         // 12 days of work, 84 hours at $ 2.500.000.
         "84 1000000"},
        // Four days of a general illness, from the 5th to the 8th.
        {"an incapacity inside the open fortnight", When::ComputedOpen, "incapacidades",
         "L03;INC-1;2027-01-05;2027-01-08;EG\n", kIncapacities, nullptr, nullptr,
         "se liquidó antes de registrar la incapacidad de L03 (INC-1, del 05/01/2027 al "
         "08/01/2027): no le paga sus días como incapacidad; liquídelo de nuevo (nomina "
         "payroll) y ciérrelo después",
         // 11 days of work: the illness's 4 go to the incapacity.
         "77 916667"},
        {"an incapacity inside the closed fortnight", When::Closed, "incapacidades",
         "L03;INC-1;2027-01-05;2027-01-08;EG\n", kIncapacities,
         "línea 2, campo F_INI: la incapacidad del 2027-01-05 al 2027-01-08 cae en el periodo "
         "cerrado 2027-01-1 de la nómina 01/01: un periodo cerrado no recibe cambios; reábralo "
         "(nomina close-payroll --reabrir), registre la incapacidad y liquídelo de nuevo "
         "(nomina payroll)",
         "SELECT COUNT(*) FROM INE WHERE EMPLEADO = 'L03'",
         "se liquidó antes de registrar la incapacidad de L03 (INC-1, del 05/01/2027 al "
         "08/01/2027): no le paga sus días como incapacidad; liquídelo de nuevo (nomina "
         "payroll) y ciérrelo después",
         // 11 days of work: the illness's 4 go to the incapacity.
         "77 916667"},
        {"an absence after the fortnight", When::After, "ausencias",
         "AUS-1;L03;LN;2027-01-19;21;7\n", kAbsences, nullptr, nullptr, nullptr, nullptr},
        {"an incapacity after the fortnight", When::After, "incapacidades",
         "L03;INC-1;2027-01-19;2027-01-22;EG\n", kIncapacities, nullptr, nullptr, nullptr, nullptr},
        {"a severance payment inside the open fortnight", When::ComputedOpen, "cesantias",
         "L03;2027-01-10;3;2500000;0;0;0;1000000;0;0\n", kSeverance, nullptr, nullptr, nullptr,
         nullptr},
        {"a severance payment inside the closed fortnight", When::Closed, "cesantias",
         "L03;2027-01-10;3;2500000;0;0;0;1000000;0;0\n", kSeverance, nullptr, nullptr, nullptr,
         nullptr},
        {"a severance payment after the fortnight", When::After, "cesantias",
         "L03;2027-01-25;3;2500000;0;0;0;1000000;0;0\n", kSeverance, nullptr, nullptr, nullptr,
         nullptr},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        fresh_database();
        first_day();
        run("payroll " + fortnight("1"));
        EXPECT_EQ(basic(), computed_before);
        if (c.when == When::Closed) run(closing("1"));
        const std::string file = written("change.csv", std::string(c.heading) + c.row);
        const Outcome imported = nomina(std::string("import ") + c.type + " " + file);
        if (c.refused) {
            EXPECT_EQ(imported.status, 1) << imported.out;
            EXPECT_NE(imported.out.find(c.refused), std::string::npos) << imported.out;
            EXPECT_EQ(value(c.count), "0");
            EXPECT_EQ(basic(), computed_before);
            if (!c.closing) continue;
            // Reopened, the change recorded.
            run(closing("1") + " --reabrir");
            run(std::string("import ") + c.type + " " + file);
        } else {
            EXPECT_EQ(imported.status, 0) << imported.out;
            if (c.when == When::Closed) continue;
        }
        if (c.closing) {
            const Outcome refused = nomina(closing("1"));
            EXPECT_EQ(refused.status, 1) << refused.out;
            EXPECT_NE(refused.out.find(c.closing), std::string::npos) << refused.out;
            EXPECT_EQ(closed_first(), "0");
            run("payroll " + fortnight("1"));
            if (c.again) {
                EXPECT_EQ(basic(), c.again);
            } else {
                EXPECT_NE(basic(), computed_before);
            }
        }
        // Computed again where it had to be (or untouched), the fortnight closes.
        const std::string before_closing = basic();
        run(closing("1"));
        EXPECT_EQ(closed_first(), "1");
        if (!c.closing) {
            EXPECT_EQ(before_closing, computed_before);
        }
        // Its own fortnight computes it and closes.
        if (c.when == When::After) {
            run("payroll " + fortnight("2"));
            run(closing("2"));
        }
    }
}

// A vacation takes its days off the basic whatever its state: to pay (the payroll pays it),
// paid or taken (paid before); inside one fortnight or across the two. L03 earns $ 2.500.000
// ($ 83.333 a day, 7 hours); the 11th (Reyes) is a holiday the vacation's days go over.
TEST_P(ComputedPeriodChanges, AVacationTakesItsDaysOffTheBasicWhateverItsState) {
    struct Case {
        const char* name;
        const char* row;     // the vacation, after the heading
        const char* first;   // the first fortnight's basic: "hours value"
        const char* second;  // the second's
        const char* paid;    // what 0140 pays in the first: "hours value" (blank: nothing)
    };
    const Case cases[] = {
        // From the 5th to the 12th, back the 13th: 8 days off, 7 worked.
        {"to pay, inside the first", "L03;2027;1;2027-01-05;6;2027-01-05;2027-01-13;1;0;6\n",
         "49 583333", "105 1250000", "56 666667"},
        {"paid, inside the first", "L03;2027;1;2027-01-05;6;2027-01-05;2027-01-13;2;6;6\n",
         "49 583333", "105 1250000", ""},
        {"taken, inside the first", "L03;2027;1;2027-01-05;6;2027-01-05;2027-01-13;3;6;6\n",
         "49 583333", "105 1250000", ""},
        // From the 12th to the 20th, back the 21st: 11 days worked in the first, 10 in the
        // second (the 31st is no day of the commercial month).
        {"to pay, across the two", "L03;2027;1;2027-01-12;8;2027-01-12;2027-01-21;1;0;8\n",
         "77 916667", "70 833333", "63 750000"},
        {"paid, across the two", "L03;2027;1;2027-01-12;8;2027-01-12;2027-01-21;2;8;8\n",
         "77 916667", "70 833333", ""},
        {"taken, across the two", "L03;2027;1;2027-01-12;8;2027-01-12;2027-01-21;3;8;8\n",
         "77 916667", "70 833333", ""},
        // From the 18th to the 25th, back the 26th: nothing to the first; 7 days worked in
        // the second.
        {"paid, in the second", "L03;2027;1;2027-01-18;7;2027-01-18;2027-01-26;2;7;7\n",
         "105 1250000", "49 583333", ""},
        {"taken, in the second", "L03;2027;1;2027-01-18;7;2027-01-18;2027-01-26;3;7;7\n",
         "105 1250000", "49 583333", ""},
    };
    auto line = [&](const char* period, const char* code) {
        return joined(std::string("SELECT CAST(HORAS AS INTEGER), CAST(VALOR AS INTEGER) FROM MLQ "
                                  "WHERE EMPLEADO = 'L03' AND ANO = '2027' AND MES = '01' AND "
                                  "PERIODO = '") +
                          period + "' AND CONCEPTO = '" + code + "'",
                      "{} {}");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_database();
        first_day();
        run("import vacaciones " + written("vac.csv", std::string(kVacations) + c.row));
        run("payroll " + fortnight("1"));
        EXPECT_EQ(line("1", "0001"), c.first);
        EXPECT_EQ(line("1", "0140"), c.paid);
        run(closing("1"));
        run("payroll " + fortnight("2"));
        EXPECT_EQ(line("2", "0001"), c.second);
        EXPECT_EQ(line("2", "0140"), "");
    }
}

// The severance history is the settlement's: a payment recorded after L03's settlement was
// approved would not count in it. Refused, naming the settlement and what to do; done, the
// settlement computed again takes it.
TEST_P(ComputedPeriodChanges, ASeverancePaymentAfterTheSettlementWasApprovedIsRefused) {
    first_day();
    run("retire --empleado L03 --fecha 2027-01-15 --motivo 03");
    run("payroll " + fortnight("1"));
    run(closing("1"));
    run("settlement --empleado L03");
    run("settlement --aprobar --empleado L03");
    const std::string payment =
        written("pago.csv", std::string(kSeverance) + "L03;2027-01-10;3;2500000;0;0;0;50000;0;0\n");
    const std::string settlement = value("SELECT CNS FROM LQE WHERE EMPLEADO = 'L03'");
    const Outcome refused = nomina("import cesantias " + payment);
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("línea 2, campo F_LIQ: la liquidación definitiva " + settlement +
                               " de L03 (retiro del 2027-01-15) ya se aprobó sin esta fila: "
                               "desapruébela (nomina settlement --desaprobar --empleado L03), "
                               "registre la fila y liquídela de nuevo (nomina settlement "
                               "--empleado L03)"),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM CES WHERE EMPLEADO = 'L03' AND F_LIQ = '20270110'"), "0");
    EXPECT_EQ(value("SELECT CAST(VLR_CES_PAR AS INTEGER) FROM LQE WHERE EMPLEADO = 'L03'"), "0");
    run("settlement --desaprobar --empleado L03");
    run("import cesantias " + payment);
    run("settlement --empleado L03");
    EXPECT_EQ(value("SELECT CAST(VLR_CES_PAR AS INTEGER) FROM LQE WHERE EMPLEADO = 'L03'"),
              "50000");
    run("settlement --aprobar --empleado L03");
}

// Between computing L03's settlement and approving it, a severance payment, before his
// retirement or after it (the settlement reads both), marks the settlement to be computed
// again: its approval is refused, naming it and what to do, until it is.
TEST_P(ComputedPeriodChanges,
       ASeverancePaymentAfterTheSettlementWasComputedIsCountedBeforeApproval) {
    first_day();
    run("retire --empleado L03 --fecha 2027-01-15 --motivo 03");
    run("payroll " + fortnight("1"));
    run(closing("1"));
    run("settlement --empleado L03");
    const std::string settlement = value("SELECT CNS FROM LQE WHERE EMPLEADO = 'L03'");
    auto marked = [&] {
        return value(
            "SELECT COUNT(*) FROM LQE WHERE EMPLEADO = 'L03' AND PER_RELIQUIDAR LIKE "
            "'%CES%'");
    };
    auto paid = [&] {
        return value("SELECT CAST(VLR_CES_PAR AS INTEGER) FROM LQE WHERE EMPLEADO = 'L03'");
    };
    struct Payment {
        const char* row;
        const char* counted;  // what the settlement computed again subtracts
    };
    for (const Payment& p : {Payment{"L03;2027-01-20;3;2500000;0;0;0;30000;0;0\n", "30000"},
                             Payment{"L03;2027-01-10;3;2500000;0;0;0;50000;0;0\n", "80000"}}) {
        SCOPED_TRACE(p.row);
        const std::string before = paid();
        run("import cesantias " + written("pago.csv", std::string(kSeverance) + p.row));
        EXPECT_EQ(marked(), "1");
        const Outcome refused = nomina("settlement --aprobar --empleado L03");
        EXPECT_EQ(refused.status, 1) << refused.out;
        EXPECT_NE(refused.out.find("la liquidación " + settlement +
                                   " de L03 se calculó antes de registrar una fila de sus "
                                   "cesantías (import cesantias): no la cuenta; liquídela de "
                                   "nuevo con nomina settlement --empleado L03 --db "),
                  std::string::npos)
            << refused.out;
        EXPECT_NE(refused.out.find(" y apruébela después"), std::string::npos) << refused.out;
        EXPECT_NE(value("SELECT ESTADO FROM LQE WHERE EMPLEADO = 'L03'"), "2");
        EXPECT_EQ(paid(), before);
        // Computed again, it counts the payment.
        run("settlement --empleado L03");
        EXPECT_EQ(marked(), "0");
        EXPECT_EQ(paid(), p.counted);
    }
    run("settlement --aprobar --empleado L03");
    EXPECT_EQ(value("SELECT ESTADO FROM LQE WHERE EMPLEADO = 'L03'"), "2");
}

TEST_P(ComputedPeriodChanges, NoConsolidationComesAfterARetirement) {
    first_day();
    const std::string consolidation =
        "EMPLEADO;F_LIQ;ESTADO;SAL_PRO_CES;TIEMPO;DIAS_AUSE;CES_CON;CES_PAG;INT_CON;INT_PAG\n"
        "L01;2027-12-31;2;1900000;360;0;1900000;0;228000;0\n";
    // Retired first: the consolidation after his last day is refused.
    run("retire --empleado L01 --fecha 2027-01-20 --motivo 04");
    const Outcome after = nomina("import cesantias " + written("ces.csv", consolidation));
    EXPECT_EQ(after.status, 1) << after.out;
    EXPECT_NE(after.out.find("línea 2, campo F_LIQ: la consolidación del 2027-12-31 es posterior "
                             "al retiro de L01 el 2027-01-20: la liquidación definitiva paga sus "
                             "cesantías hasta el retiro"),
              std::string::npos)
        << after.out;
    // Recorded first, the retirement before it is refused.
    const std::string other =
        "EMPLEADO;F_LIQ;ESTADO;SAL_PRO_CES;TIEMPO;DIAS_AUSE;CES_CON;CES_PAG;INT_CON;INT_PAG\n"
        "L02;2027-12-31;2;6000000;360;0;6000000;0;720000;0\n";
    run("import cesantias " + written("ces2.csv", other));
    const Outcome retired = nomina("retire --empleado L02 --fecha 2027-01-20 --motivo 01");
    EXPECT_NE(retired.status, 0) << retired.out;
    EXPECT_NE(retired.out.find("las cesantías de L02 tienen una consolidación del 2027-12-31, "
                               "posterior al retiro del 2027-01-20"),
              std::string::npos)
        << retired.out;
    EXPECT_EQ(value("SELECT COUNT(*) FROM LQE WHERE EMPLEADO = 'L02'"), "0");
}

INSTANTIATE_TEST_SUITE_P(Engines, ComputedPeriodChanges, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
