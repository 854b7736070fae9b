// An office's own company (docs/import/ausencias) on SQLite and on a server, through the edges
// of a month an absence meets: incapacities of each origin and leaves, unpaid and paid,
// starting and ending on the 1st, the 15th, the 16th, February's last day (of 28 days, and of
// 29 in a leap year) and the 31st; a raise on the 1st and on the 16th with overtime and an
// incapacity in the month (and the month after, on the new salary without VST); an
// incapacity inside a vacation. Every fortnight pays 15 days of
// salary and absence together whatever the month's length, a paid leave is paid, no day is
// paid twice, and the PILA declares each stretch on the days and the salary the payroll paid,
// as docs/month-edges/absences.md works each case by hand.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/tests/office_company.h"
#include "integrated/flatfile/review.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (!text.empty()) {
        const std::size_t to = text.find(at, from);
        parts.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return parts;
}

// A file of the company's folder of docs/import.
std::string company_file(const std::string& name) {
    const std::string readme = NOMINA_README;
    return readme.substr(0, readme.rfind('/')) + "/docs/import/ausencias/" + name + ".csv";
}

// One case: the employee, what happens to her, every payroll line of the months the case
// touches ("month-fortnight concept hours value") and every PILA detail of hers in those
// months ("month marks days bases contributions"; the days, bases and contributions of
// pension, health, risks and fund).
struct Case {
    const char* employee;
    const char* what;
    const char* lines;
    std::vector<std::string> pila;
};

class AbsenceEdges : public OfficeCompanyTest {
  protected:
    AbsenceEdges() : OfficeCompanyTest("ausencias.db") {}

    // From init to the year's records: the company's files, the year opened with invented
    // values, then its incapacities, absences, vacation and novelties.
    std::vector<std::pair<std::string, Outcome>> first_day(
        const std::string& year, const std::vector<std::string>& records) {
        std::vector<std::string> steps = {
            "init", "rights --user NOMINA --rol administrador",
            "import clases-nomina " + company_file("NOM") + " --reemplazar"};
        for (const char* t : {"EMP", "HSL", "ESE", "OGR", "SUC", "ESV"})
            steps.push_back(std::string("import ") + t + " " + company_file(t));
        steps.push_back("import CTR " + company_file("CTR") + " --reemplazar");
        steps.push_back(year == "2027" ? "open-year --anio 2027 --salario-minimo 1900000 "
                                         "--auxilio-transporte 270000 --uvt 54000"
                                       : "open-year --anio 2028 --salario-minimo 2000000 "
                                         "--auxilio-transporte 280000 --uvt 56000");
        for (const std::string& r : records)
            steps.push_back("import " + r.substr(0, 3) + " " + company_file(r));
        std::vector<std::pair<std::string, Outcome>> runs;
        for (const std::string& step : steps) runs.emplace_back(step, nomina(step));
        return runs;
    }
    // Both fortnights of the month paid and closed, then its self-assessment, its integrated
    // return and its PILA file.
    std::vector<std::pair<std::string, Outcome>> month(const std::string& year, const char* m) {
        std::vector<std::string> steps;
        for (const char* p : {"1", "2"}) {
            steps.push_back("payroll --anio " + year + " --mes " + m + " --periodo " + p);
            steps.push_back("close-payroll --tipo-nomina 01 --clase-nomina 01 --anio " + year +
                            " --mes " + m + " --periodo " + p);
        }
        steps.push_back("self-assessment --anio " + year + " --mes " + m);
        steps.push_back("integrated-return --anio " + year + " --mes " + m);
        steps.push_back("pila --anio " + year + " --mes " + m + " --sucursal PRINCIPAL --archivo " +
                        pila_name(m) + " --carpeta " + testkit::shell_word(dir_.path()));
        std::vector<std::pair<std::string, Outcome>> runs;
        for (const std::string& step : steps) runs.emplace_back(step, nomina(step));
        return runs;
    }
    static std::string pila_name(const std::string& m) { return "pila-" + m + ".txt"; }
    // A statement that changes the database, on either engine: the records a database holds
    // from before its imports refused days off taken twice, which no command writes now.
    void write(const std::string& sql) {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(c.exec(sql)) << rt::driver_message();
    }
    static void each_ends_done(const std::vector<std::pair<std::string, Outcome>>& runs) {
        for (const auto& [step, r] : runs) {
            EXPECT_EQ(r.status, 0) << step << "\n" << r.out;
            EXPECT_NE(r.out.find("Fallas reportadas: 0"), std::string::npos) << step << "\n"
                                                                             << r.out;
        }
    }
    // The integrated return's count of the lines it wrote is the lines the month holds: the
    // vacations' and incapacities' lines of their own among them (its first generation of
    // the month: none deleted).
    void written_as_counted(const std::vector<std::pair<std::string, Outcome>>& runs,
                            const std::string& period) {
        const std::string held =
            joined("SELECT COUNT(*) FROM MUA WHERE PER_APO = '" + period + "'", "{}");
        for (const auto& [step, r] : runs) {
            if (step.rfind("integrated-return", 0) != 0) continue;
            EXPECT_NE(r.out.find("Líneas de la planilla borradas: 0, escritas: " + held + "\n"),
                      std::string::npos)
                << r.out;
        }
    }
    // The employee's payroll lines of the year's months named ("01 02").
    std::string lines(const std::string& employee, const std::string& year,
                      const std::string& months) {
        std::string in;
        for (std::size_t at = 0; at < months.size(); at += 3)
            in += (in.empty() ? "'" : ", '") + months.substr(at, 2) + "'";
        return joined(
            "SELECT MES || '-' || PERIODO || ' ' || CONCEPTO || ' ' || "
            "CAST(ROUND(HORAS, 0) AS INTEGER) || ' ' || CAST(ROUND(VALOR, 0) AS "
            "INTEGER) FROM MLQ WHERE ANO = '" +
                year + "' AND EMPLEADO = '" + employee + "' AND MES IN (" + in +
                ") ORDER BY MES, PERIODO, CONCEPTO",
            "{}");
    }
    // Each detail of the month's PILA file by employee: the novelty marks (a letter other
    // than X beside its mark: the paternity's P, the paid leave's L; IRL for the days of a
    // work incapacity), the days, the bases and the contributions, numbers without their
    // zeros on the left.
    std::map<std::string, std::vector<std::string>> pila(const std::string& m) {
        std::map<std::string, std::string> employee_of;
        for (const std::string& row :
             split(joined("SELECT DOCTO_IDENT || ' ' || EMPLEADO FROM EMP", "{}"), '|')) {
            const auto blank = row.find(' ');
            if (blank != std::string::npos)
                employee_of[row.substr(0, blank)] = row.substr(blank + 1);
        }
        const TOSK4::PilaReview file = TOSK4::review_pila_file(dir_.file(pila_name(m)));
        EXPECT_TRUE(file.opened) << pila_name(m);
        std::map<std::string, std::vector<std::string>> details;
        for (const TOSK4::PilaReviewLine& l : file.lines) {
            if (l.type != "02") continue;
            const auto f = [&](const char* field) {
                const auto it = l.fields.find(field);
                return it == l.fields.end() ? std::string() : rt::trim(it->second);
            };
            const auto n = [&](const char* field) {
                const std::string v = f(field);
                const auto first = v.find_first_not_of('0');
                return first == std::string::npos ? std::string("0") : v.substr(first);
            };
            std::string marks;
            for (const char* mark : {"ING", "RET", "VSP", "VST", "SLN", "IGE", "LMA", "VAC"}) {
                const std::string v = f(mark);
                if (v.empty()) continue;
                marks += (marks.empty() ? "" : ",") + std::string(mark) + (v == "X" ? "" : "=" + v);
            }
            if (n("DIAS_INCAP") != "0") marks += (marks.empty() ? "" : ",") + std::string("IRL");
            details[employee_of[f("NUM_DOCUMENTO")]].push_back(
                m + " " + (marks.empty() ? "-" : marks) + " " + n("DIAS_PEN") + "/" +
                n("DIAS_SALUD") + "/" + n("DIAS_ARP") + "/" + n("DIAS_CCF") + " " +
                n("IBC_PENSION") + "/" + n("IBC_SALUD") + "/" + n("IBC_ARP") + "/" + n("IBC_CCF") +
                " " + n("COTIZACION_PENSION") + "/" + n("COTIZACION_SALUD") + "/" +
                n("COTIZACION_ARP") + "/" + n("APORTE_CCF"));
        }
        return details;
    }
    // Each case's lines and details against what the office's own files gave.
    void each_case_as_worked_by_hand(const std::vector<Case>& cases, const std::string& year) {
        std::map<std::string, std::vector<std::string>> files;
        for (const char* m : {"01", "02"}) {
            if (year == "2028" && std::string(m) == "01") continue;
            for (auto& [employee, details] : pila(m))
                for (const std::string& d : details) files[employee].push_back(d);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.employee) + ": " + c.what);
            std::string months;
            for (const std::string& d : c.pila)
                if (months.find(d.substr(0, 2)) == std::string::npos)
                    months += (months.empty() ? "" : " ") + d.substr(0, 2);
            std::string line_months;
            for (const std::string& line : split(c.lines, '|'))
                if (line_months.find(line.substr(0, 2)) == std::string::npos)
                    line_months += (line_months.empty() ? "" : " ") + line.substr(0, 2);
            EXPECT_EQ(lines(c.employee, year, line_months), c.lines);
            std::vector<std::string> declared;
            for (const std::string& d : files[c.employee])
                if (months.find(d.substr(0, 2)) != std::string::npos) declared.push_back(d);
            EXPECT_EQ(declared, c.pila);
        }
    }
};

TEST_P(AbsenceEdges, JanuaryAndFebruaryPayEachFortnight15DaysAndDeclareWhatThePayrollPaid) {
    each_ends_done(first_day("2027", {"INE", "APE", "VAC", "NVN"}));
    if (HasFailure()) return;
    // E20's incapacity inside her vacation: the office's file of it is refused (a day is
    // taken off once), and one the tables hold already (a database of an earlier version)
    // the payroll pays once.
    const Outcome refused = nomina("import INE " + company_file("INE-E20"));
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("cruza la vacación 2026-1 (del 2027-01-05 al 2027-01-12) de E20"),
              std::string::npos)
        << refused.out;
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(conninfo_)) << rt::driver_message();
        ASSERT_TRUE(
            c.exec("INSERT INTO INE (EMPLEADO, N_INCAPC, F_INI, F_FIN, INCAPC, TIPO_I, "
                   "FECHA_ANT, FINIR, HRS_DIA) VALUES ('E20', 'EG-2027-09', '20270107', "
                   "'20270110', 'EG', '', '', '20270107', 0)"))
            << rt::driver_message();
    }
    // E22's unpaid leave inside her vacation, which the import refuses too, as the tables of
    // a database of an earlier version hold it.
    write(
        "INSERT INTO APE (N_AUSENCIA, EMPLEADO, AUSENCIA, F_INI, HORAS, FINIR, HRS_DIA) "
        "VALUES ('LN-2027-03', 'E22', 'LN', '20270108', 14, '20270108', 7)");
    if (HasFailure()) return;
    const auto january = month("2027", "01");
    each_ends_done(january);
    written_as_counted(january, "202701");
    const auto february = month("2027", "02");
    each_ends_done(february);
    written_as_counted(february, "202702");
    // The figures of docs/month-edges/absences.md, case by case: 2,100,000 a month unless
    // the case says (70,000 a day, 10,000 an hour of the fortnight's 105), the minimum wage
    // 1,900,000 (63,333.33 a day, the floor of two thirds of a salary), the transport subsidy
    // 270,000 (9,000 a day); health and pension 4 % of the fortnight's base, the employer's
    // pension 12 %; the PILA's bases to the peso above, its contributions to the hundred above.
    const std::vector<Case> cases = {
        {"E01",
         "EG 1-15 Jan: the first fortnight all incapacity",
         "01-1 0035 91 823333|01-1 0045 14 126667|01-1 0600 0 114000|01-1 1001 0 38000|"
         "01-1 1002 0 38000|01-2 0001 105 1050000|01-2 0020 105 135000|01-2 0600 0 126000|"
         "01-2 1001 0 42000|01-2 1002 0 42000",
         {"01 - 15/15/15/15 1050000/1050000/1050000/1050000 168000/42000/5500/42000",
          "01 IGE 15/15/15/15 950000/950000/950000/0 152000/38000/0/0"}},
        {"E02",
         "EG 16-31 Jan: the second fortnight all incapacity, the 31st no day",
         "01-1 0001 105 1050000|01-1 0020 105 135000|01-1 0600 0 126000|01-1 1001 0 42000|"
         "01-1 1002 0 42000|01-2 0035 91 823333|01-2 0045 14 126667|01-2 0600 0 114000|"
         "01-2 1001 0 38000|01-2 1002 0 38000",
         {"01 - 15/15/15/15 1050000/1050000/1050000/1050000 168000/42000/5500/42000",
          "01 IGE 15/15/15/15 950000/950000/950000/0 152000/38000/0/0"}},
        {"E03",
         "EG 27-31 Jan at two thirds of 3,000,000: 11 days of basic",
         "01-1 0001 105 1500000|01-1 0020 105 135000|01-1 0600 0 180000|01-1 1001 0 60000|"
         "01-1 1002 0 60000|01-2 0001 77 1100000|01-2 0020 77 99000|01-2 0035 14 133333|"
         "01-2 0045 14 133333|01-2 0600 0 164000|01-2 1001 0 54667|01-2 1002 0 54667",
         {"01 - 26/26/26/26 2600000/2600000/2600000/2600000 416000/104000/13600/104000",
          "01 IGE 4/4/4/4 266666/266666/266666/0 42700/10700/0/0"}},
        {"E04",
         "EG 29-31 Jan: the EPS part on the 31st alone owes nothing",
         "01-1 0001 105 1050000|01-1 0020 105 135000|01-1 0600 0 126000|01-1 1001 0 42000|"
         "01-1 1002 0 42000|01-2 0001 91 910000|01-2 0020 91 117000|01-2 0045 14 126667|"
         "01-2 0600 0 124400|01-2 1001 0 41467|01-2 1002 0 41467",
         {"01 - 28/28/28/28 1960000/1960000/1960000/1960000 313600/78400/10300/78400",
          "01 IGE 2/2/2/2 126667/126667/126667/0 20300/5100/0/0"}},
        {"E05",
         "AT 30-31 Jan: 14 days of basic, one of incapacity",
         "01-1 0001 105 1050000|01-1 0020 105 135000|01-1 0600 0 126000|01-1 1001 0 42000|"
         "01-1 1002 0 42000|01-2 0001 98 980000|01-2 0020 98 126000|01-2 0046 7 70000|"
         "01-2 0600 0 126000|01-2 1001 0 42000|01-2 1002 0 42000",
         {"01 - 29/29/29/29 2030000/2030000/2030000/2030000 324800/81200/10600/81200",
          "01 IRL 1/1/1/1 70000/70000/70000/0 11200/2800/0/0"}},
        {"E06",
         "AT 15-16 Jan: a day in each fortnight",
         "01-1 0001 98 980000|01-1 0020 98 126000|01-1 0046 7 70000|01-1 0600 0 126000|"
         "01-1 1001 0 42000|01-1 1002 0 42000|01-2 0001 98 980000|01-2 0020 98 126000|"
         "01-2 0046 7 70000|01-2 0600 0 126000|01-2 1001 0 42000|01-2 1002 0 42000",
         {"01 - 28/28/28/28 1960000/1960000/1960000/1960000 313600/78400/10300/78400",
          "01 IRL 2/2/2/2 140000/140000/140000/0 22400/5600/0/0"}},
        {"E07",
         "MA from 18 Jan: 2 days of basic, then whole fortnights of leave",
         "01-1 0001 105 1050000|01-1 0020 105 135000|01-1 0600 0 126000|01-1 1001 0 42000|"
         "01-1 1002 0 42000|01-2 0001 14 140000|01-2 0020 14 18000|01-2 0047 91 910000|"
         "01-2 0600 0 126000|01-2 1001 0 42000|01-2 1002 0 42000|02-1 0047 105 1050000|"
         "02-1 0600 0 126000|02-1 1001 0 42000|02-1 1002 0 42000|02-2 0047 105 1050000|"
         "02-2 0600 0 126000|02-2 1001 0 42000|02-2 1002 0 42000",
         {"01 - 17/17/17/17 1190000/1190000/1190000/1190000 190400/47600/6300/47600",
          "01 LMA 13/13/13/13 910000/910000/910000/0 145600/36400/0/0"}},
        {"E08",
         "PA 11-24 Jan on 3,600,000: declared on its days, no risk on the leave",
         "01-1 0001 70 1200000|01-1 0020 70 90000|01-1 0048 35 600000|01-1 0600 0 216000|"
         "01-1 1001 0 72000|01-1 1002 0 72000|01-2 0001 42 720000|01-2 0020 42 54000|"
         "01-2 0048 63 1080000|01-2 0600 0 216000|01-2 1001 0 72000|01-2 1002 0 72000",
         {"01 - 16/16/16/16 1920000/1920000/1920000/1920000 307200/76800/10100/76800",
          "01 LMA=P 14/14/14/14 1680000/1680000/1680000/0 268800/67200/0/0"}},
        {"E09",
         "PA from 16 Feb: February's fortnight of 13 days pays 15",
         "02-1 0001 105 1050000|02-1 0020 105 135000|02-1 0600 0 126000|02-1 1001 0 42000|"
         "02-1 1002 0 42000|02-2 0048 105 1050000|02-2 0600 0 126000|02-2 1001 0 42000|"
         "02-2 1002 0 42000",
         {"02 - 15/15/15/15 1050000/1050000/1050000/1050000 168000/42000/5500/42000",
          "02 LMA=P 15/15/15/15 1050000/1050000/1050000/0 168000/42000/0/0"}},
        {"E10",
         "EG 16-28 Feb: the incapacity counts to the 30th",
         "02-1 0001 105 1050000|02-1 0020 105 135000|02-1 0600 0 126000|02-1 1001 0 42000|"
         "02-1 1002 0 42000|02-2 0035 91 823333|02-2 0045 14 126667|02-2 0600 0 114000|"
         "02-2 1001 0 38000|02-2 1002 0 38000",
         {"02 - 15/15/15/15 1050000/1050000/1050000/1050000 168000/42000/5500/42000",
          "02 IGE 15/15/15/15 950000/950000/950000/0 152000/38000/0/0"}},
        {"E11",
         "EG from 28 Feb: its day and the two that complete February",
         "02-1 0001 105 1050000|02-1 0020 105 135000|02-1 0600 0 126000|02-1 1001 0 42000|"
         "02-1 1002 0 42000|02-2 0001 84 840000|02-2 0020 84 108000|02-2 0045 21 190000|"
         "02-2 0600 0 123600|02-2 1001 0 41200|02-2 1002 0 41200",
         {"02 - 27/27/27/27 1890000/1890000/1890000/1890000 302400/75600/9900/75600",
          "02 IGE 3/3/3/3 190000/190000/190000/0 30400/7600/0/0"}},
        {"E12",
         "LN 27-31 Jan: 4 days off",
         "01-1 0001 105 1050000|01-1 0020 105 135000|01-1 0600 0 126000|01-1 1001 0 42000|"
         "01-1 1002 0 42000|01-2 0001 77 770000|01-2 0020 77 99000|01-2 0600 0 92400|"
         "01-2 1001 0 30800|01-2 1002 0 30800",
         {"01 - 26/26/26/26 1820000/1820000/1820000/1820000 291200/72800/9600/72800",
          "01 SLN 4/4/4/4 280000/280000/280000/280000 0/0/0/0"}},
        {"E13",
         "LN 16-28 Feb: the whole fortnight off",
         "02-1 0001 105 1050000|02-1 0020 105 135000|02-1 0600 0 126000|02-1 1001 0 42000|"
         "02-1 1002 0 42000",
         {"02 - 15/15/15/15 1050000/1050000/1050000/1050000 168000/42000/5500/42000",
          "02 SLN 15/15/15/15 1050000/1050000/1050000/1050000 0/0/0/0"}},
        {"E14",
         "LU 5-9 Jan on 3,150,000: paid, with transport",
         "01-1 0001 105 1575000|01-1 0020 105 135000|01-1 0600 0 189000|01-1 1001 0 63000|"
         "01-1 1002 0 63000|01-2 0001 105 1575000|01-2 0020 105 135000|01-2 0600 0 189000|"
         "01-2 1001 0 63000|01-2 1002 0 63000",
         {"01 - 25/25/25/25 2625000/2625000/2625000/2625000 420000/105000/13800/105000",
          "01 VAC=L 5/5/5/5 525000/525000/525000/525000 84000/21000/0/21000"}},
        {"E15",
         "PE 15 Jan: paid",
         "01-1 0001 105 1050000|01-1 0020 105 135000|01-1 0600 0 126000|01-1 1001 0 42000|"
         "01-1 1002 0 42000|01-2 0001 105 1050000|01-2 0020 105 135000|01-2 0600 0 126000|"
         "01-2 1001 0 42000|01-2 1002 0 42000",
         {"01 - 29/29/29/29 2030000/2030000/2030000/2030000 324800/81200/10600/81200",
          "01 VAC=L 1/1/1/1 70000/70000/70000/70000 11200/2800/0/2800"}},
        {"E16",
         "CD 29-31 Jan: paid; two days declared",
         "01-1 0001 105 1050000|01-1 0020 105 135000|01-1 0600 0 126000|01-1 1001 0 42000|"
         "01-1 1002 0 42000|01-2 0001 105 1050000|01-2 0020 105 135000|01-2 0600 0 126000|"
         "01-2 1001 0 42000|01-2 1002 0 42000",
         {"01 - 28/28/28/28 1960000/1960000/1960000/1960000 313600/78400/10300/78400",
          "01 VAC=L 2/2/2/2 140000/140000/140000/140000 22400/5600/0/5600"}},
        {"E17",
         "CD 25-28 Feb: paid; six days declared",
         "02-1 0001 105 1050000|02-1 0020 105 135000|02-1 0600 0 126000|02-1 1001 0 42000|"
         "02-1 1002 0 42000|02-2 0001 105 1050000|02-2 0020 105 135000|02-2 0600 0 126000|"
         "02-2 1001 0 42000|02-2 1002 0 42000",
         {"02 - 24/24/24/24 1680000/1680000/1680000/1680000 268800/67200/8800/67200",
          "02 VAC=L 6/6/6/6 420000/420000/420000/420000 67200/16800/0/16800"}},
        {"E18",
         "A raise on 1 Jan, overtime on the 12th, EG 20-22 Jan",
         "01-1 0001 105 1200000|01-1 0020 105 135000|01-1 0030 10 142857|01-1 0600 0 161143|"
         "01-1 1001 0 53714|01-1 1002 0 53714|01-2 0001 84 960000|01-2 0020 84 108000|"
         "01-2 0035 7 63333|01-2 0045 14 126667|01-2 0600 0 138000|01-2 1001 0 46000|"
         "01-2 1002 0 46000",
         {"01 VSP,VST 27/27/27/27 2302857/2302857/2302857/2302857 368500/92200/12100/92200",
          "01 IGE 3/3/3/3 190000/190000/190000/0 30400/7600/0/0",
          "02 - 30/30/30/30 2400000/2400000/2400000/2400000 384000/96000/12600/96000"}},
        {"E19",
         "A raise on 16 Jan, EG 5-7 Jan, overtime on the 20th",
         "01-1 0001 84 840000|01-1 0020 84 108000|01-1 0035 7 63333|01-1 0045 14 126667|"
         "01-1 0600 0 123600|01-1 1001 0 41200|01-1 1002 0 41200|01-2 0001 105 1200000|"
         "01-2 0020 105 135000|01-2 0030 10 142857|01-2 0600 0 161143|01-2 1001 0 53714|"
         "01-2 1002 0 53714",
         {"01 VSP,VST 27/27/27/27 2182857/2182857/2182857/2182857 349300/87400/11400/87400",
          "01 IGE 3/3/3/3 190000/190000/190000/0 30400/7600/0/0",
          "02 - 30/30/30/30 2400000/2400000/2400000/2400000 384000/96000/12600/96000"}},
        {"E20",
         "EG 7-10 Jan inside a vacation of 5-12 Jan",
         "01-1 0001 49 490000|01-1 0020 49 63000|01-1 0140 56 560000|01-1 0600 0 126000|"
         "01-1 1001 0 42000|01-1 1002 0 42000|01-2 0001 105 1050000|01-2 0020 105 135000|"
         "01-2 0600 0 126000|01-2 1001 0 42000|01-2 1002 0 42000|02-1 0001 105 1050000|"
         "02-1 0020 105 135000|02-1 0600 0 126000|02-1 1001 0 42000|02-1 1002 0 42000|"
         "02-2 0001 105 1050000|02-2 0020 105 135000|02-2 0600 0 126000|02-2 1001 0 42000|"
         "02-2 1002 0 42000",
         {"01 - 22/22/22/22 1540000/1540000/1540000/1540000 246400/61600/8100/61600",
          "01 VAC 8/8/8/8 560000/560000/560000/560000 89600/22400/0/22400",
          "02 - 30/30/30/30 2100000/2100000/2100000/2100000 336000/84000/11000/84000"}},
        {"E21",
         "A raise on 5 Jan and AT 12-14 Jan at the new salary",
         "01-1 0001 84 920000|01-1 0020 84 108000|01-1 0046 21 240000|01-1 0600 0 139200|"
         "01-1 1001 0 46400|01-1 1002 0 46400|01-2 0001 105 1200000|01-2 0020 105 135000|"
         "01-2 0600 0 144000|01-2 1001 0 48000|01-2 1002 0 48000",
         {"01 VSP 27/27/27/27 2120000/2120000/2120000/2120000 339200/84800/11100/84800",
          "01 IRL 3/3/3/3 240000/240000/240000/0 38400/9600/0/0",
          "02 - 30/30/30/30 2400000/2400000/2400000/2400000 384000/96000/12600/96000"}},
        {"E22",
         "LN 8-9 Jan inside a vacation of 5-12 Jan",
         "01-1 0001 49 490000|01-1 0020 49 63000|01-1 0140 56 560000|01-1 0600 0 126000|"
         "01-1 1001 0 42000|01-1 1002 0 42000|01-2 0001 105 1050000|01-2 0020 105 135000|"
         "01-2 0600 0 126000|01-2 1001 0 42000|01-2 1002 0 42000",
         {"01 - 22/22/22/22 1540000/1540000/1540000/1540000 246400/61600/8100/61600",
          "01 VAC 8/8/8/8 560000/560000/560000/560000 89600/22400/0/22400"}},
        {"E23",
         "LP 12-19 Jan, half days: the leave pays half of each, the basic the half worked, "
         "the transport every day",
         "01-1 0001 91 910000|01-1 0020 105 135000|01-1 0047 14 140000|01-1 0600 0 126000|"
         "01-1 1001 0 42000|01-1 1002 0 42000|01-2 0001 91 910000|01-2 0020 105 135000|"
         "01-2 0047 14 140000|01-2 0600 0 126000|01-2 1001 0 42000|01-2 1002 0 42000",
         // Eight half days of leave are four days of it, at what the leave paid; the other
         // 26 days worked on the rest of the salary.
         {"01 - 26/26/26/26 1820000/1820000/1820000/1820000 291200/72800/9600/72800",
          "01 LMA 4/4/4/4 280000/280000/280000/0 44800/11200/0/0"}},
    };
    each_case_as_worked_by_hand(cases, "2027");
}

TEST_P(AbsenceEdges, ALeapFebruaryPaysItsSecondFortnight15DaysToo) {
    each_ends_done(first_day("2028", {"INE-2028", "APE-2028"}));
    if (HasFailure()) return;
    each_ends_done(month("2028", "02"));
    // The minimum wage of the year 2,000,000 (66,666.67 a day), the transport subsidy 280,000
    // (9,333.33 a day).
    const std::vector<Case> cases = {
        {"E01",
         "EG 16-28 Feb 2028: the 29th is worked and completes the month",
         "02-1 0001 105 1050000|02-1 0020 105 140000|02-1 0600 0 126000|02-1 1001 0 42000|"
         "02-1 1002 0 42000|02-2 0001 14 140000|02-2 0020 14 18667|02-2 0035 77 733333|"
         "02-2 0045 14 133333|02-2 0600 0 120800|02-2 1001 0 40267|02-2 1002 0 40267",
         {"02 - 17/17/17/17 1190000/1190000/1190000/1190000 190400/47600/6300/47600",
          "02 IGE 13/13/13/13 866667/866667/866667/0 138700/34700/0/0"}},
        {"E02",
         "EG 20-29 Feb 2028: the incapacity counts to the 30th",
         "02-1 0001 105 1050000|02-1 0020 105 140000|02-1 0600 0 126000|02-1 1001 0 42000|"
         "02-1 1002 0 42000|02-2 0001 28 280000|02-2 0020 28 37333|02-2 0035 63 600000|"
         "02-2 0045 14 133333|02-2 0600 0 121600|02-2 1001 0 40533|02-2 1002 0 40533",
         {"02 - 19/19/19/19 1330000/1330000/1330000/1330000 212800/53200/7000/53200",
          "02 IGE 11/11/11/11 733334/733334/733334/0 117400/29400/0/0"}},
        {"E03",
         "AT from 29 Feb 2028 on 3,000,000: its day and the one that completes February",
         "02-1 0001 105 1500000|02-1 0020 105 140000|02-1 0600 0 180000|02-1 1001 0 60000|"
         "02-1 1002 0 60000|02-2 0001 91 1300000|02-2 0020 91 121333|02-2 0046 14 200000|"
         "02-2 0600 0 180000|02-2 1001 0 60000|02-2 1002 0 60000",
         {"02 - 28/28/28/28 2800000/2800000/2800000/2800000 448000/112000/14700/112000",
          "02 IRL 2/2/2/2 200000/200000/200000/0 32000/8000/0/0"}},
        {"E04",
         "LN 29 Feb 2028: two days off",
         "02-1 0001 105 1050000|02-1 0020 105 140000|02-1 0600 0 126000|02-1 1001 0 42000|"
         "02-1 1002 0 42000|02-2 0001 91 910000|02-2 0020 91 121333|02-2 0600 0 109200|"
         "02-2 1001 0 36400|02-2 1002 0 36400",
         {"02 - 28/28/28/28 1960000/1960000/1960000/1960000 313600/78400/10300/78400",
          "02 SLN 2/2/2/2 140000/140000/140000/140000 0/0/0/0"}},
        {"E05",
         "PE 28-29 Feb 2028: paid; three days declared",
         "02-1 0001 105 1050000|02-1 0020 105 140000|02-1 0600 0 126000|02-1 1001 0 42000|"
         "02-1 1002 0 42000|02-2 0001 105 1050000|02-2 0020 105 140000|02-2 0600 0 126000|"
         "02-2 1001 0 42000|02-2 1002 0 42000",
         {"02 - 27/27/27/27 1890000/1890000/1890000/1890000 302400/75600/9900/75600",
          "02 VAC=L 3/3/3/3 210000/210000/210000/210000 33600/8400/0/8400"}},
    };
    each_case_as_worked_by_hand(cases, "2028");
}

INSTANTIATE_TEST_SUITE_P(Engines, AbsenceEdges, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "SQLite"; });

}  // namespace
