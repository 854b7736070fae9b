// What a fortnight tells the office and what it fails, a garnishment order and a loan across
// fortnights, on an office's own company (the clinic of docs/import/clinica) from an `init`
// database, on SQLite and on a server; every figure worked by hand in
// docs/month-edges/notices-and-loans.md.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/clinic_company.h"
#include "testkit/testkit.h"

// A namespace of the file's own: the test programs compile their files joined in batches.
namespace notices_loans_test {

using Outcome = testkit::CommandResult;

std::string clinic_text(const std::string& type) {
    std::ifstream in(ClinicCompanyTest::clinic_file(type), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text without its lines that hold `part`.
std::string without(const std::string& text, const std::string& part) {
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line))
        if (line.find(part) == std::string::npos) out += line + "\n";
    return out;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

const char* const kLoanHeader =
    "N_PRESTAMO;EMPLEADO;CLASE_PRE;DESCRIPCION;F_PRESTAMO;F_APROBADO;F_INICIO;VALOR;MONTO_T;"
    "CUOTA;VLR_SOLICITA;ACUM_PAG;PLAZO;TIPO_NOM;CLASE_NOM;ESTADO;IND_PAG;CUOTAS_PAG\n";

// C02's loan of 1.800.000 in 12 instalments of 150.000, with what it paid already.
std::string loan_file(const std::string& paid, const std::string& instalments) {
    return std::string(kLoanHeader) +
           "LI-C02-001;C02;LI;Préstamo de libre inversión;2026-06-20;2026-06-22;2026-07-15;"
           "1800000;1800000;150000;1800000;" +
           paid + ";12;01;01;1;1;" + instalments + "\n";
}

class NoticesAndLoans : public ClinicCompanyTest {
  protected:
    // The clinic from init to its month's records, a file of the month replaced by the text
    // given for its type.
    void first_day(const std::map<std::string, std::string>& replaced = {}) {
        std::vector<std::string> steps = company_steps();
        for (const char* t : kClinicMonthFiles) {
            std::string file = clinic_file(t);
            if (const auto it = replaced.find(t); it != replaced.end()) {
                file = dir_.file(std::string("mes-") + t + ".csv");
                std::ofstream(file, std::ios::binary) << it->second;
            }
            steps.push_back(std::string("import ") + t + " " + file);
        }
        for (const std::string& step : steps) {
            const Outcome r = nomina(step);
            ASSERT_EQ(r.status, 0) << step << "\n" << r.out;
        }
    }
    // A step that must end done, with no failure.
    Outcome done(const std::string& step) {
        const Outcome r = nomina(step);
        EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
        EXPECT_TRUE(has(r.out, "Fallas reportadas: 0")) << step << "\n" << r.out;
        return r;
    }
    static std::string payroll(const char* period) {
        return std::string("payroll --anio 2027 --mes 1 --periodo ") + period;
    }
    static std::string closing(const char* period, bool reopen = false) {
        return std::string(
                   "close-payroll --tipo-nomina 01 --clase-nomina 01 --anio 2027 --mes 1 "
                   "--periodo ") +
               period + (reopen ? " --reabrir" : "");
    }
    // A database of its own for the next case.
    void fresh_database() {
        if (!schema_.empty()) {
            if (rt::process_connection().open(conninfo_)) testkit::drop_test_database(schema_);
            conninfo_ = testkit::open_test_database("", schema_);
            ASSERT_FALSE(conninfo_.empty()) << rt::driver_message();
            rt::process_connection().close();
            db_ = testkit::shell_word(conninfo_);
        } else {
            for (const char* end : {"", "-wal", "-shm"}) std::remove((conninfo_ + end).c_str());
        }
    }
    // "period value" of each line of an employee's concept in January.
    std::string lines(const char* employee, const char* concept_code) {
        return joined(std::string("SELECT PERIODO, CAST(ROUND(VALOR) AS INTEGER) FROM MLQ WHERE "
                                  "ANO = '2027' AND MES = '01' AND EMPLEADO = '") +
                          employee + "' AND CONCEPTO = '" + concept_code +
                          "' ORDER BY PERIODO, VALOR",
                      "{} {}");
    }
    // "paid instalments state" of C02's loan.
    std::string loan() {
        return joined(
            "SELECT CAST(ROUND(ACUM_PAG) AS INTEGER), CUOTAS_PAG, ESTADO FROM MSP "
            "WHERE N_PRESTAMO = 'LI-C02-001'",
            "{} {} {}");
    }
};

const char* const kMinimumWageOrder =
    "C06;EJ02;1400;Auto 0007;2026-12-15;2027-01-01;3000000;D;3000000;0;A;Juzgado 1 Familia;20;"
    "2026-00911\n";
const char* const kMinimumWageNovelty =
    "01;01;2027;01;1;C06;1400;0;0;20;2027-01-01;2027-01-01;EJ02;;20\n";

// Of what the first fortnight leaves unpaid, a novelty its concept's own rule pays nothing for
// is a notice, counted and named apart, the run done (0); a record nothing can pay is a
// failure, the run ending 1. Each case with the summary's lines and the last line's count.
TEST_P(NoticesAndLoans, ANoveltyItsOwnConceptPaysNothingForIsANoticeAndAnUnpayableOneAFailure) {
    const std::string reported_zero =
        "aviso: empleado C06: la novedad del concepto 1400 del 01/01/2027 no se pagó: su "
        "concepto no pagó nada";
    const std::string standing_zero =
        "aviso: empleado C06: el embargo de la orden EJ02 (concepto 1400) no se pagó: nada del "
        "pago del periodo es embargable (art. 154 CST)";
    const std::string switched_off =
        "aviso: empleado C03: la novedad del concepto 0080 del 15/01/2027 no se pagó: su "
        "concepto no se liquida para el empleado";
    const std::string no_policy =
        "empleado C01: la novedad del concepto 0036 del 10/01/2027 no se pagó: su concepto no "
        "tiene política de liquidación";
    const struct Case {
        const char* name;
        bool order, novelty, no_policy, switched_off;
        int status;
        const char* notices;   // the summary's count of notices ("" none)
        const char* failures;  // the summary's count of unpaid records failed ("" none)
        std::vector<std::string> named;
        const char* last_line;
    } cases[] = {
        // name, order, its novelty, a concept without policy, a concept switched off
        {"a garnishment reported on a minimum wage",
         true,
         true,
         false,
         false,
         0,
         "avisos): 1",
         "",
         {reported_zero},
         "Fallas reportadas: 0"},
        {"a standing order on a minimum wage",
         true,
         false,
         false,
         false,
         0,
         "avisos): 1",
         "",
         {standing_zero},
         "Fallas reportadas: 0"},
        {"a concept switched off",
         false,
         false,
         false,
         true,
         0,
         "avisos): 1",
         "",
         {switched_off},
         "Fallas reportadas: 0"},
        {"a novelty of a concept without a policy",
         false,
         false,
         true,
         false,
         1,
         "",
         "(fallas): 1",
         {no_policy},
         "Fallas reportadas: 1"},
        {"a notice and a failure in one run",
         true,
         true,
         true,
         false,
         1,
         "avisos): 1",
         "(fallas): 1",
         {reported_zero, no_policy},
         "Fallas reportadas: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_database();
        if (HasFatalFailure()) return;
        std::map<std::string, std::string> files;
        if (c.order) files["EBE"] = clinic_text("EBE") + kMinimumWageOrder;
        if (c.novelty) files["NVN"] = clinic_text("NVN") + kMinimumWageNovelty;
        // The seniority bonus, off in the standard configuration, reported for C03.
        if (c.switched_off)
            files["NVN"] = clinic_text("NVN") +
                           "01;01;2027;01;1;C03;0080;0;0;100000;2027-01-15;2027-01-15;;;21\n";
        first_day(files);
        if (HasFatalFailure()) return;
        if (c.no_policy) {
            const std::string concepts = dir_.file("conceptos.csv");
            std::ofstream(concepts, std::ios::binary)
                << "CONCEPTO;DESCRIPCION;TIPO;POL_PERIOD\n0036;Recargo dominical nocturno;1;\n";
            const Outcome changed = nomina("import conceptos " + concepts + " --reemplazar");
            ASSERT_EQ(changed.status, 0) << changed.out;
        }
        const Outcome r = nomina(payroll("1"));
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_EQ(has(r.out, "no paga por su propia regla (avisos)"), *c.notices != '\0') << r.out;
        if (*c.notices) {
            EXPECT_TRUE(has(r.out, c.notices)) << r.out;
        }
        EXPECT_EQ(has(r.out, "registros del periodo sin pagar (fallas)"), *c.failures != '\0')
            << r.out;
        if (*c.failures) {
            EXPECT_TRUE(has(r.out, c.failures)) << r.out;
        }
        for (const std::string& line : c.named)
            EXPECT_TRUE(has(r.out, line)) << line << "\n" << r.out;
        EXPECT_TRUE(has(r.out, c.last_line)) << r.out;
        // Nothing garnished of a minimum wage.
        EXPECT_EQ(lines("C06", "1400"), "");
    }
}

// A novelty of a switched-off concept that reports units or days, not hours nor an amount,
// pays nothing either: it is named as the one of an amount is, never passed over in silence.
TEST_P(NoticesAndLoans, ANoveltyOfUnitsOrDaysOfASwitchedOffConceptIsNamedToo) {
    first_day({{"NVN", clinic_text("NVN") +
                           "01;01;2027;01;1;C03;0080;0;0;100000;2027-01-15;2027-01-15;;;21\n"
                           "01;01;2027;01;1;C04;0130;3;0;0;2027-01-14;2027-01-14;;;22\n"}});
    if (HasFatalFailure()) return;
    const Outcome r = nomina(payroll("1"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "no paga por su propia regla (avisos): 2")) << r.out;
    for (const char* named :
         {"aviso: empleado C03: la novedad del concepto 0080 del 15/01/2027 no se pagó: su "
          "concepto no se liquida para el empleado",
          "aviso: empleado C04: la novedad del concepto 0130 del 14/01/2027 no se pagó: su "
          "concepto no se liquida para el empleado"})
        EXPECT_TRUE(has(r.out, named)) << named << "\n" << r.out;
    EXPECT_EQ(lines("C04", "0130"), "");
}

// A court's order deducts in every pay while it stands, from the order itself; a novelty of
// the period naming it only changes it. C01 earns 3.150.000: a fifth of what her fortnight's
// garnishable pay has above the minimum wage of its days (art. 155 CST). The closings add
// what each fortnight deducted to the order; an order of at most 300.000 takes in the second
// fortnight only what is left, and reopening that fortnight gives its part back.
TEST_P(NoticesAndLoans, AStandingGarnishmentOrderDeductsInEveryPayWhateverTheNoveltiesSay) {
    const std::string novelties = clinic_text("NVN");
    const std::string order = clinic_text("EBE");
    const struct Case {
        const char* name;
        std::string nvn, ebe;
        const char* deducted;  // C01's 1400 lines of both fortnights
        const char* kept;      // the order's PAG_ACM after both closings
        const char* reopened;  // and after reopening the second fortnight
    } cases[] = {
        {"reported in both fortnights", novelties, order, "1 212450|2 125000", "337450", "212450"},
        {"the second fortnight's novelty forgotten", without(novelties, ";1400;0;0;20;2027-01-16"),
         order, "1 212450|2 125000", "337450", "212450"},
        {"no novelty in the month", without(novelties, ";1400;"), order, "1 212450|2 125000",
         "337450", "212450"},
        {"a novelty changing the second fortnight to 10 %",
         without(novelties, ";1400;0;0;20;2027-01-16") +
             "01;01;2027;01;2;C01;1400;0;0;10;2027-01-16;2027-01-16;EJ01;;9\n",
         order, "1 212450|2 62500", "274950", "212450"},
        {"an order of at most 300.000", without(novelties, ";1400;"),
         without(order, "C01;EJ01") +
             "C01;EJ01;1400;Auto 0231;2026-12-10;2027-01-01;300000;D;300000;0;A;Juzgado 3 "
             "Civil Mun.;20;2026-00389\n",
         "1 212450|2 87550", "300000", "212450"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_database();
        if (HasFatalFailure()) return;
        first_day({{"NVN", c.nvn}, {"EBE", c.ebe}});
        if (HasFatalFailure()) return;
        for (const char* period : {"1", "2"}) {
            done(payroll(period));
            done(closing(period));
        }
        EXPECT_EQ(lines("C01", "1400"), c.deducted);
        EXPECT_EQ(value("SELECT CAST(ROUND(PAG_ACM) AS INTEGER) FROM EBE WHERE EMBARGO = 'EJ01'"),
                  c.kept);
        done(closing("2", true));
        EXPECT_EQ(value("SELECT CAST(ROUND(PAG_ACM) AS INTEGER) FROM EBE WHERE EMBARGO = 'EJ01'"),
                  c.reopened);
        // Computed again, the fortnight deducts what it did.
        done(payroll("2"));
        EXPECT_EQ(lines("C01", "1400"), c.deducted);
    }
}

// C02's loan of 1.800.000 in 12 instalments of 150.000, new or brought in part paid: each
// closed fortnight pays it down by what it deducted and counts the instalment, a reopening
// gives both back and closing again takes them once more, a closing twice is refused, the
// last instalment takes only what is left and ends the loan, a novelty for a loan paid whole
// is a notice, and the settlement of his resignation on the 31st deducts what is still owed.
TEST_P(NoticesAndLoans, ALoanIsPaidDownByEachClosingAndItsSettlementDeductsWhatItStillOwes) {
    const struct Case {
        const char* name;
        const char* paid;
        const char* instalments;
        const char* first;         // the fortnight's 1200 lines
        const char* after_first;   // the loan after the first closing
        const char* both;          // the lines of both fortnights
        const char* after_second;  // the loan after the second closing
        const char* after_reopen;  // and after reopening the second fortnight
        const char* settled;       // the settlement's 1200 line ("" none)
    } cases[] = {
        {"a new loan", "0", "0", "1 150000", "150000 1 1", "1 150000|2 150000", "300000 2 1",
         "150000 1 1", "1500000"},
        {"a loan brought in half paid", "900000", "6", "1 150000", "1050000 7 1",
         "1 150000|2 150000", "1200000 8 1", "1050000 7 1", "600000"},
        {"a loan with 100.000 left", "1700000", "11", "1 100000", "1800000 12 2", "1 100000",
         "1800000 12 2", "1800000 12 2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_database();
        if (HasFatalFailure()) return;
        first_day({{"MSP", loan_file(c.paid, c.instalments)}});
        if (HasFatalFailure()) return;
        done(payroll("1"));
        EXPECT_EQ(lines("C02", "1200"), c.first);
        done(closing("1"));
        EXPECT_EQ(loan(), c.after_first);
        const Outcome second = done(payroll("2"));
        EXPECT_EQ(lines("C02", "1200"), c.both);
        // A loan paid whole: the second instalment's novelty is told, not failed.
        EXPECT_EQ(has(second.out,
                      "aviso: empleado C02: la novedad del concepto 1200 del "
                      "31/01/2027 no se pagó: su concepto no pagó nada"),
                  *c.settled == '\0')
            << second.out;
        done(closing("2"));
        EXPECT_EQ(loan(), c.after_second);
        EXPECT_EQ(nomina(closing("2")).status, 2);
        EXPECT_EQ(loan(), c.after_second);
        done(closing("2", true));
        EXPECT_EQ(loan(), c.after_reopen);
        done(closing("2"));
        EXPECT_EQ(loan(), c.after_second);
        // His resignation on the 31st, once his last fortnight is closed, and its settlement.
        done("retire --empleado C02 --fecha 2027-01-31 --motivo 03");
        done("settlement --fecha 2027-01-31 --empleado C02");
        EXPECT_EQ(joined("SELECT CAST(ROUND(D.VALOR) AS INTEGER) FROM LQD D JOIN LQE E ON E.CNS "
                         "= D.CNS_LQE WHERE E.EMPLEADO = 'C02' AND D.CONCEPTO = '1200'",
                         "{}"),
                  c.settled);
    }
}

// The last instalment of a loan, 150.000 left, is taken once whatever the order of the runs:
// the second fortnight computed while the first is still open sees the first's instalment,
// and takes nothing more (a notice); the closings then end the loan paid to the peso.
TEST_P(NoticesAndLoans, TheLastInstalmentIsTakenOnceWithTheFirstFortnightStillOpen) {
    first_day({{"MSP", loan_file("1650000", "11")}});
    if (HasFatalFailure()) return;
    done(payroll("1"));
    const Outcome second = done(payroll("2"));
    EXPECT_EQ(lines("C02", "1200"), "1 150000");
    EXPECT_TRUE(has(second.out,
                    "aviso: empleado C02: la novedad del concepto 1200 del "
                    "31/01/2027 no se pagó: su concepto no pagó nada"))
        << second.out;
    done(closing("1"));
    done(closing("2"));
    EXPECT_EQ(loan(), "1800000 12 2");
}

// A loan brought in is refused whole, with its line and field, when what it says it paid
// cannot be: more than its total, or more instalments than it has.
TEST_P(NoticesAndLoans, ALoanBroughtInPayingMoreThanItOwesIsRefused) {
    first_day();
    if (HasFatalFailure()) return;
    const struct Case {
        const char* name;
        std::string file;
        const char* fault;
    } cases[] = {
        {"paid above its total", loan_file("1900000", "6"),
         "línea 2, campo ACUM_PAG: lo ya pagado (1900000) pasa del total a pagar MONTO_T "
         "(1800000)"},
        {"more instalments than it has", loan_file("900000", "13"),
         "línea 2, campo CUOTAS_PAG: las cuotas ya descontadas (13) pasan de las del préstamo "
         "PLAZO (12)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir_.file("prestamo.csv");
        std::ofstream(file, std::ios::binary) << c.file;
        const Outcome r = nomina("import MSP " + file + " --reemplazar");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, c.fault)) << r.out;
        EXPECT_TRUE(has(r.out, "no se escribió nada")) << r.out;
        EXPECT_EQ(loan(), "0 0 1");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, NoticesAndLoans, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace notices_loans_test
