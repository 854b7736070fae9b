// Salaries that are sums of rows selected by a concept grouping: the teaching-subject
// salary of a teaching load and the salary of a set of fixed concepts.
#include <set>
#include <string>

#include "common/bram.h"
#include "common/currency.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/empc.h"
#include "data/tables/empm.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// A month of teaching counts 240 hours: the monthly amounts become an hourly salary.
constexpr double kTeachingHoursPerMonth = 240;

// The teaching-subject salary of one load. run() chooses by salary type what to do with the total
// that SUMA() reads; with a type other than "D" or "M" no EMPM row is read and VALOR keeps its
// initial 0.
struct OSalEmpm {
    std::string EMPLEADO, CARGA, TIPO, AGRUPACION;
    bool DEBUG = false;
    double VALOR = 0;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    // The database does the selection: the subquery gives the grouping's concepts and EMPM rows
    // are kept when their subject is among them. As it is an IN and not a join, a concept listed
    // twice in CAD does not count its subject twice.
    double SUMA() {
        const std::string statement =
            "SELECT * FROM EMPM  WHERE  EMPM.EMPLEADO = " + FNSQLFMT(EMPLEADO) + " AND " +
            " EMPM.CNSEMPH = " + FNSQLFMT(CARGA) + " AND " +
            " EMPM.ASIGNATRURA IN(SELECT CAD.CONCEPTO FROM CAD  " + " WHERE " +
            " CAD.AGRUPACION = " + FNSQLFMT(AGRUPACION) + ") ";
        if (debugging()) debug(" HORACATEDRA FILRADO EMPM " + statement);
        double sum = 0;
        // A refused statement yields 0, which the caller cannot tell from a load without matching
        // subjects.
        if (!EMPM.send_sql(statement)) {
            coded_stop();
            return sum;
        }
        while (EMPM.next()) {
            if (debugging())
                debug(" Despues de Verificar CAD CONCEPTO " + EMPM.ASIGNATRURA.clip() + " " +
                      rt::num_text(EMPM.VALOR) + " " + EMPM.TIPO.clip());
            sum += EMPM.VALOR;
            if (debugging())
                debug(" Despues de encontrar LOC:VALOR " + rt::num_text(sum) + " EMPM:VALOR " +
                      rt::num_text(EMPM.VALOR));
        }
        return sum;
    }

    double run() {
        rt::OpenedHere empm(EMPM);
        rt::OpenedHere cad(CAD);
        // The switch is looked up for the concept in TBC's buffer, so tracing can differ from one
        // concept to another.
        DEBUG = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "Debug")) != 0;
        if (debugging())
            debug(" Inicia o_salempm EMPLEADO " + EMPLEADO + " TIPO SALARIO " + TIPO +
                  " concepton " + TBC.CONCEPTO.clip() + " LOC:VALOR " + rt::num_text(VALOR));
        // For "D", subjects of 15000 and 20000 give 35000. For "M", two subjects of 1200000 add up
        // to 2400000, and divided by 240 give 10000 an hour.
        if (TIPO == "D") {
            VALOR = SUMA();
        } else if (TIPO == "M") {
            VALOR = SUMA() / kTeachingHoursPerMonth;
        }
        if (debugging()) debug(" TIPO SALARIO " + TIPO + " LOC:VALOR " + rt::num_text(VALOR));
        return VALOR;
    }
};

// The salary of one set of fixed concepts. Unlike the teaching salary, the selection is made in
// memory: LISTA_CONCEPTOS fills CONCEPTOS from CAD, then SUMA walks the employee's EMPC rows and
// adds those whose concept is in it.
struct OSalEmpc {
    std::string EMPLEADO, CONJUNTO, TIPO, AGRUPACION;
    bool DEBUG = false;
    double VALOR = 0;
    std::set<std::string> CONCEPTOS;  // the grouping's concepts, clipped

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    // Concepts that are blank are left out by the statement, so an EMPC row without a concept
    // cannot match. If CAD refuses the statement the set stays empty and the salary comes out as
    // 0.
    void LISTA_CONCEPTOS() {
        const std::string statement =
            "SELECT * FROM CAD WHERE CAD.AGRUPACION = " + FNSQLFMT(AGRUPACION) + " AND " +
            "CAD.CONCEPTO > " + FNSQLFMT(" ") + " " + "ORDER BY CAD.CONCEPTO";
        if (debugging()) debug(" FILTRADO CAD " + statement);
        if (!CAD.send_sql(statement)) {
            coded_stop();
            return;
        }
        // Only membership counts: the grouping's sign and percentage are not applied.
        while (CAD.next()) CONCEPTOS.insert(CAD.CONCEPTO.clip());
    }

    // Adds straight into VALOR, so it must run once per object and after LISTA_CONCEPTOS.
    void SUMA() {
        const std::string statement =
            "Select * FROM EMPC  WHERE  EMPC.EMPLEADO = " + FNSQLFMT(EMPLEADO) + " AND " +
            " EMPC.CNSEMPB = " + FNSQLFMT(CONJUNTO);
        if (debugging()) debug(" FILTRADO EMPC " + statement);
        if (!EMPC.send_sql(statement)) {
            coded_stop();
            return;
        }
        while (EMPC.next()) {
            // Both sides are clipped, so trailing padding does not matter, but letter case does:
            // neither is upper-cased.
            const bool found = CONCEPTOS.count(EMPC.CONCEPTO.clip()) > 0;
            // Each matching row counts, repeated concepts included. With A1 and B2 in the
            // grouping, rows A1 500, C3 300 and A1 200 give 700.
            if (found) VALOR += EMPC.VALOR;
            if (debugging())
                debug(" CONCEPTO " + EMPC.CONCEPTO.clip() + " VALOR " + rt::num_text(EMPC.VALOR) +
                      " ENCONTRADO " + (found ? "S" : "N") + " LOC:VALOR " + rt::num_text(VALOR));
        }
    }

    double run() {
        rt::OpenedHere empc(EMPC);
        rt::OpenedHere cad(CAD);
        DEBUG =
            rt::to_number(LEERVSV("O_SalEMPCDebug", 0, "Debug o_salEMPM", "Numerica", "0")) != 0;
        // Has to come before SUMA, which would find no concept in an empty set and add nothing.
        LISTA_CONCEPTOS();
        if (TIPO == "F") SUMA();
        return VALOR;
    }
};

}  // namespace

// Only the salary type is clipped and upper-cased, so "m" works as "M"; the other keys go into the
// statement as received.
double O_SALEMPM(std::string_view employee, std::string_view load, std::string_view salary_type,
                 std::string_view grouping) {
    OSalEmpm s;
    s.EMPLEADO = std::string(employee);
    s.CARGA = std::string(load);
    s.TIPO = rt::upper(rt::clip(salary_type));
    s.AGRUPACION = std::string(grouping);
    return s.run();
}

// Builds a fresh object for each call, so neither the concepts nor the total of an earlier set
// remain. The type is normalised as in O_SALEMPM.
double O_SALEMPC(std::string_view employee, std::string_view set, std::string_view salary_type,
                 std::string_view grouping) {
    OSalEmpc s;
    s.EMPLEADO = std::string(employee);
    s.CONJUNTO = std::string(set);
    s.TIPO = rt::upper(rt::clip(salary_type));
    s.AGRUPACION = std::string(grouping);
    return s.run();
}
