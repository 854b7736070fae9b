// Which employees a self-assessment run processes, and for each administrator, branch and
// service of the selection, which affiliations and novelties lead to a record.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/employee_rows_ahead.h"
#include "common/integral_salary.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/tcot.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "selfassessment/computation/run/run.h"
#include "selfassessment/qirna.h"
#include "selfassessment/rows_by_key.h"

namespace selfassessment_run {

namespace {

// Codes and flags are compared in this form, and it builds the keys of the sets and of the block
// map below; a key made without it would miss its match.
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}

}  // namespace

// Returns a piece that begins with AND, or nothing, so it can only follow a condition already in
// the WHERE. The run's filter speaks of EMP's columns, hence the subquery when the statement reads
// another table.
std::string Run::filter_condition(std::string_view column) const {
    if (!filtered()) return {};
    return " AND " + std::string(column) + " IN (SELECT EMP.EMPLEADO FROM EMP WHERE (" +
           rt::clip(GLO.FILTRADO.str()) + "))";
}

// Leaves out the employees of department COD_DP_DI, and only when MNJ_CONTRAT is "S". A statement
// that already reads EMP compares the department directly instead of through a subquery.
std::string Run::department_condition(std::string_view column) const {
    if (COD_DP_DI.empty() || up(MNJ_CONTRAT) != "S") return {};
    if (column == "EMP.EMPLEADO") return " AND EMP.DPTO <> " + FNSQLFMT(COD_DP_DI);
    return " AND " + std::string(column) + " IN (SELECT EMP.EMPLEADO FROM EMP WHERE EMP.DPTO <> " +
           FNSQLFMT(COD_DP_DI) + ")";
}

// For type "A" restricts the run to employees with an entry novelty in the run's own year and
// month, whatever the period of the rows being read.
std::string Run::entry_only_condition(std::string_view column) const {
    if (rt::clip(CAT.TIPO_PLANILLA.str()) != "A") return {};
    return " AND " + std::string(column) +
           " IN (SELECT N.EMPLEADO FROM NVS N WHERE N.ANO = " + FNSQLFMT(GLO.ANO.str()) +
           " AND N.MES = " + FNSQLFMT(GLO.MES.str()) +
           " AND N.COD_NOVEDAD = " + FNSQLFMT(PSS.NOVED_ING.str()) + ")";
}

// Builds the queue of a filtered run in two passes: the employees the filter selects, then those
// with an entry or retirement novelty in one of the periods. ACTIVOS and novelties_of take an
// empty queue as no restriction, which is how a run without a filter reaches everyone.
void Run::CARGARQEMP() {
    trace(" inicia CARGARQEMP GLO:FILTRADO " + rt::clip(GLO.FILTRADO.str()) + " loc:debugemp " +
          DEBUGEMP);
    // Emptied before the filter is tested, so a run without one does not inherit the queue of an
    // earlier run.
    WEP.QEMP.free();
    queued.clear();
    if (!filtered()) return;
    // Stored back in GLO.FILTRADO because filter_condition reads it from there for the later
    // statements.
    GLO.FILTRADO = field_names_as_columns(GLO.FILTRADO.str());
    rt::OpenedHere emp(EMP);
    FILTRADO = "SELECT * FROM EMP WHERE (" + rt::clip(GLO.FILTRADO.str()) + ")" +
               department_condition("EMP.EMPLEADO") + entry_only_condition("EMP.EMPLEADO") +
               " ORDER BY EMP.ESTADO DESC, EMP.APELLIDO, EMP.EMPLEADO";
    trace(" FITLRO EMP " + FILTRADO);
    if (ERROR_SQL(EMP.send_sql(FILTRADO))) return;
    // The earliest retirement date still taken. If the period ends on day 1000 and the limit is
    // 60, a retirement on day 940 is in and one on day 939 is out.
    const rt::Date control = CAT.F_FIN - LIMITE_RETIRO;
    while (EMP.next()) {
        yield();
        debug_employee(EMP.EMPLEADO.str());
        // The retirement date decides when there is one, even if the status is "R"; the status
        // counts only without a date.
        const bool taken = EMP.F_RETIRO.day_number() == 0
                               ? rt::clip(EMP.ESTADO.str()) != "R"
                               : EMP.F_RETIRO.day_number() >= control.day_number();
        if (taken) queue_employee(EMP.EMPLEADO.str());
    }
    // Running out of rows is the normal end of the loop; a different code means the reading broke
    // off and is reported.
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false);
    const auto& periods = QIRNA::MOD.QPRD;
    for (long i = 1; i <= periods.records(); ++i) {
        const QIRNA::QprdEntry p = periods.entries()[static_cast<std::size_t>(i - 1)];
        // The flag marks the first period as the run's own month, the one to which NOVEPORPRD may
        // apply the date window.
        NOVEPORPRD(p.ANO.str(), p.MES.str(), i == 1);
    }
}

// Gathers the people who should be declared, then repeats for their affiliations the lookups a
// record depends on. Someone with a failed lookup goes to the undeclared list and counts as a
// failure; someone whose lookups all succeed goes on to misdeclared. A person with no affiliation
// in a partial scope is passed over without a report.
void Run::undeclared_employees() {
    const std::string scope = up(QIRNA::MOD.TIPO_LIQ.str());
    // A scope of whole rows (entities, branches) takes in the affiliations of its rows'
    // entities or branches; an employee with none at all is only seen by a run of everyone
    // or of himself.
    const bool everyone = scope == "TODOS" || scope == "BENEFICIARIO";
    std::set<std::string> entities, branches, pairs;
    for (const QIRNA::QlaEntry& q : QIRNA::MOD.QLA.entries()) {
        entities.insert(up(q.EMP_SS.str()));
        branches.insert(up(q.SUCURSAL.str()));
        pairs.insert(up(q.EMP_SS.str()) + "|" + up(q.SUCURSAL.str()));
    }
    // Expects codes already put through up. The joined key keeps entity and branch together: with
    // A|1 and B|2 selected, A|2 is outside the scope though both codes appear in it.
    const auto in_scope = [&](const std::string& entity, const std::string& branch) {
        if (everyone) return true;
        if (scope == "SUCURSAL") return branches.count(branch) > 0;
        if (scope == "EMPRESA") return entities.count(entity) > 0;
        if (scope == "EMPRESA SUCURSAL") return pairs.count(entity + "|" + branch) > 0;
        return false;  // rows named whole: each one has its settings
    };

    // The employees of the run's own selection who work some day of the month.
    struct Person {
        std::string code, name, contributor_type, relation;
    };
    std::vector<Person> people;
    {
        rt::OpenedHere emp(EMP);
        // The condition that is always true gives the pieces added below, which begin with AND,
        // something to follow.
        FILTRADO = "SELECT * FROM EMP WHERE 1 = 1";
        if (beneficiary()) {
            const auto& rows = QIRNA::MOD.QLA.entries();
            if (rows.empty()) return;
            FILTRADO += " AND EMP.EMPLEADO = " + FNSQLFMT(rt::clip(rows.front().EMPLEADO.str()));
        } else {
            FILTRADO += filter_condition("EMP.EMPLEADO");
        }
        FILTRADO += department_condition("EMP.EMPLEADO") + entry_only_condition("EMP.EMPLEADO") +
                    " ORDER BY EMP.EMPLEADO";
        debug(" undeclared_employees " + FILTRADO);
        // Read as they are gathered: the loop writes nothing.
        if (ERROR_SQL(EMP.send_sql_streaming(FILTRADO))) return;
        while (EMP.next()) {
            yield();
            // One day in the month is enough: someone hired on the period's last day or retired on
            // its first is included. A blank hire date counts as hired.
            const bool hired = EMP.F_INGRESO.day_number() == 0 || !(CAT.F_FIN < EMP.F_INGRESO);
            const bool working = EMP.F_RETIRO.day_number() == 0 ? rt::clip(EMP.ESTADO.str()) != "R"
                                                                : !(EMP.F_RETIRO < CAT.F_INI);
            if (hired && working)
                people.push_back({rt::clip(EMP.EMPLEADO.str()),
                                  rt::clip(EMP.APELLIDO.str()) + " " + rt::clip(EMP.NOMBRE.str()),
                                  rt::clip(EMP.TIPO_COTIZANTE.str()),
                                  rt::clip(EMP.REL_LABORAL.str())});
        }
        if (rt::error_code() != rt::kNoRecordAvailable && ERROR_SQL(false)) return;
    }

    IntegralYear year;
    if (!integral_year(GLO.ANO.clip(), year)) ERROR_SQL(false);
    rt::OpenedHere ese(ESE), esv(ESV), ess(ESS), suc(SUC), ser(SER), tcot(TCOT);
    struct Affiliation {
        std::string entity, branch, service;
    };
    // The affiliations in force of a block of the people, read in one statement, by employee
    // (as the server compares the codes) in the order of their services; `block_read` false
    // when the statement failed: each person's are read alone then, as before.
    constexpr std::size_t kBlock = 64;
    std::map<std::string, std::vector<Affiliation>> block;
    bool block_read = false;
    // Reads the affiliations of up to 64 people from position from: 150 people take three
    // statements, starting at 0, 64 and 128, the last for 22 people.
    const auto read_block = [&](std::size_t from) {
        block.clear();
        std::string codes;
        for (std::size_t k = from; k < people.size() && k < from + kBlock; ++k)
            codes += (codes.empty() ? "" : ",") + FNSQLFMT(people[k].code);
        FILTRADO = "SELECT * FROM ESE WHERE ESE.EMPLEADO IN (" + codes + ") AND ESE.ESTADO <> " +
                   FNSQLFMT("R") + " ORDER BY ESE.EMPLEADO, ESE.SERVICIO";
        block_read = ESE.send_sql(FILTRADO);
        if (!block_read) return;
        while (ESE.next()) {
            block[up(ESE.EMPLEADO.str())].push_back({rt::clip(ESE.EMP_SS.str()),
                                                     rt::clip(ESE.SUCURSAL.str()),
                                                     rt::clip(ESE.SERVICIO.str())});
        }
        // The block is valid only if the reading reached its end. One cut short would make people
        // look unaffiliated, so it is discarded and each person is read alone.
        block_read = rt::error_code() == rt::kNoRecordAvailable;
        rt::clear_error();
    };
    for (std::size_t i = 0; i < people.size(); ++i) {
        const Person& p = people[i];
        // Stands ahead of every continue in the loop, so the block is renewed on time whatever
        // happened to the person before.
        if (i % kBlock == 0) read_block(i);
        std::vector<Affiliation> affiliations;
        if (block_read) {
            auto it = block.find(up(p.code));
            if (it != block.end()) affiliations = std::move(it->second);
        } else {
            FILTRADO = "SELECT * FROM ESE WHERE ESE.EMPLEADO = " + FNSQLFMT(p.code) +
                       " AND ESE.ESTADO <> " + FNSQLFMT("R") + " ORDER BY ESE.SERVICIO";
            // When the person's affiliations cannot be read he is not judged at all: neither
            // reported as undeclared nor checked by misdeclared.
            if (ERROR_SQL(ESE.send_sql(FILTRADO))) continue;
            while (ESE.next()) {
                affiliations.push_back({rt::clip(ESE.EMP_SS.str()), rt::clip(ESE.SUCURSAL.str()),
                                        rt::clip(ESE.SERVICIO.str())});
            }
            if (rt::error_code() != rt::kNoRecordAvailable && ERROR_SQL(false)) continue;
        }
        std::string missing;
        const auto add = [&missing](const std::string& what) {
            missing += (missing.empty() ? "" : "; ") + what;
        };
        if (affiliations.empty() && everyone) add("no tiene afiliación vigente (ESE)");
        bool declared = false;
        // The same lookups the run makes for each row, in the same order.
        for (const Affiliation& a : affiliations) {
            if (!in_scope(up(a.entity), up(a.branch))) continue;
            // Set before the lookups: it tells a person with nothing in scope, who is left alone,
            // from one whose affiliations were checked and found complete.
            declared = true;
            const std::string of = "su afiliación al servicio " + a.service;
            if (a.entity.empty()) {
                add(of + " no nombra la entidad");
                continue;
            }
            // The buffer is cleared so that nothing of the previous affiliation stays beside the
            // new key. The first lookup that fails ends this affiliation, so one cause is reported
            // for it, while the person's other affiliations are still checked.
            ESV.clear();
            ESV.EMP_SS = a.entity;
            ESV.SUCURSAL = a.branch;
            ESV.SERVICIO = a.service;
            if (!ESV.get(ESV.ESVLLAVE)) {
                add("la entidad " + a.entity + " no tiene la configuración de la sucursal " +
                    a.branch + " y el servicio " + a.service + " (ESV)");
                continue;
            }
            ESS.clear();
            ESS.EMP_SS = a.entity;
            if (!ESS.get(ESS.ESSLLAVE)) {
                add("la entidad " + a.entity + " de " + of + " no existe (ESS)");
                continue;
            }
            SUC.clear();
            SUC.SUCURSAL = a.branch;
            if (!SUC.get(SUC.SUCLLAVE)) {
                add("la sucursal " + a.branch + " de " + of + " no existe (SUC)");
                continue;
            }
            SER.clear();
            SER.SERVICIO = a.service;
            if (!SER.get(SER.SERLLAVE)) add("el servicio " + a.service + " no existe (SER)");
        }
        // A fault of the declared records is looked for only when no lookup failed, so a person
        // appears in one of the two lists, not in both.
        if (missing.empty()) {
            if (declared) misdeclared(p.code, p.name, p.contributor_type, p.relation, year);
            continue;
        }
        QIRNA::MOD.run.undeclared.push_back({p.code, p.name, missing});
        trace(" Empleado " + p.code + " sin autoliquidar: " + missing);
        rt::count_failure();
    }
}

// Checks two things of someone who does get records: a contributor type with a PILA code, and an
// integral salary that reaches its floor. The faults found are joined in one text and counted as a
// single failure.
void Run::misdeclared(const std::string& code, const std::string& name,
                      const std::string& contributor_type, const std::string& relation,
                      const IntegralYear& year) {
    std::string fault;
    const auto add = [&fault](const std::string& what) {
        fault += (fault.empty() ? "" : "; ") + what;
    };
    // Without a contributor type of TCOT the records carry no PILA code, and neither the
    // integrated return nor the PILA file carries him.
    TCOT.clear();
    TCOT.TIPO_COTIZANTE = contributor_type;
    if (contributor_type.empty()) {
        add("no tiene tipo de cotizante (EMP.TIPO_COTIZANTE en blanco)");
    } else if (!TCOT.get(TCOT.TCOTLLAVE)) {
        // A missing row is the employee's fault and is noted; another error is the reading's own,
        // and if ERROR_SQL confirms it he is left unjudged.
        if (rt::error_code() != rt::kRecordNotFound && ERROR_SQL(false)) return;
        add("su tipo de cotizante " + contributor_type +
            " no está en la tabla de tipos de cotizante (TCOT)");
    } else if (TCOT.COD_TIPO.blank()) {
        add("su tipo de cotizante " + contributor_type +
            " no tiene código PILA en TCOT (COD_TIPO)");
    }
    // The not-found code of the lookup above is expected, and must not be taken for an error of
    // the salary query.
    rt::clear_error();
    // An integral salary below thirteen minimum wages of the month.
    const double floor = integral_salary_floor(year.minimum_wage);
    // Without a configured relation or a positive floor there is nothing to compare against, and
    // the salary is not read.
    if (!year.relation.empty() && rt::same_upper(relation, year.relation) && floor > 0) {
        std::vector<std::string> row;
        // The newest raise not later than the period's end comes first, and CNSHSL settles two of
        // the same date, so the first row alone is the salary in force.
        FILTRADO =
            "SELECT HSL.SALARIO, TNM.DIAS_P FROM HSL, TNM WHERE HSL.TIPO_NOM = TNM.TIPO_NOM "
            "AND HSL.EMPLEADO = " +
            FNSQLFMT(code) + " AND HSL.F_AUMENTO <= " + FNSQLFMT(rt::sql_date_text(CAT.F_FIN)) +
            " ORDER BY HSL.F_AUMENTO DESC, HSL.CNSHSL DESC";
        rt::OpenedHere wqbs(WQBS);
        if (ERROR_SQL(WQBS.send_sql(FILTRADO))) return;
        const bool found = WQBS.next();
        const double salary = rt::to_number(WQBS.C1.clip());
        const double days = rt::to_number(WQBS.C2.clip());
        rt::clear_error();
        // The salary is per payroll period of DIAS_P days: 9,000,000 for 15 days is 18,000,000 a
        // month. Without days it is taken as monthly already.
        const double monthly = days > 0 ? salary * 30 / days : salary;
        // Rounding to hundredths first keeps a trace of the division, such as 17,999,999.9999
        // against a floor of 18,000,000, from being reported. An employee without salary history
        // is not faulted here.
        if (found && rt::round_to(monthly, 0.01) < floor) {
            add("su salario integral de " + pesos_text(monthly) +
                " al mes es menor que trece salarios mínimos (" + pesos_text(floor) +
                ", art. 132 CST)");
        }
    }
    if (fault.empty()) return;
    QIRNA::MOD.run.misdeclared.push_back({code, name, fault});
    trace(" Empleado " + code + " autoliquidado con fallas: " + fault);
    rt::count_failure();
}

// Queues the employees with an entry or retirement novelty in the given month, so someone left out
// by the retirement limit of CARGARQEMP can still come in through his novelty.
void Run::NOVEPORPRD(const std::string& year, const std::string& month, bool run_month) {
    rt::OpenedHere nvs(NVS);
    FILTRADO = "SELECT * FROM NVS WHERE NVS.ANO = " + FNSQLFMT(year) +
               " AND NVS.MES = " + FNSQLFMT(month) +
               " AND (NVS.COD_NOVEDAD = " + FNSQLFMT(PSS.NOVED_ING.str()) +
               " OR NVS.COD_NOVEDAD = " + FNSQLFMT(PSS.NOVED_RET.str()) + ")";
    // The date window is the run's own period, so it would drop the novelties of the other
    // periods; those are selected by year and month alone.
    if (run_month && rt::clip(CTROLFNVS) == "S") {
        FILTRADO += " AND NVS.F_INI >= " + date_literal(CAT.F_INI, FORMATFECHA) +
                    " AND NVS.F_INI <= " + date_literal(CAT.F_FIN, FORMATFECHA);
    }
    if (beneficiary())
        FILTRADO += " AND NVS.EMPLEADO = " + FNSQLFMT(QIRNA::MOD.QLA.buffer.EMPLEADO.str());
    else
        FILTRADO += filter_condition("NVS.EMPLEADO");
    FILTRADO += department_condition("NVS.EMPLEADO") + entry_only_condition("NVS.EMPLEADO");
    debug(" NOVEPORPRD " + FILTRADO);
    if (ERROR_SQL(NVS.send_sql(FILTRADO))) return;
    while (NVS.next()) {
        yield();
        debug_employee(NVS.EMPLEADO.str());
        queue_employee(NVS.EMPLEADO.str());
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false);
}

// Works on the entity, branch and service in ESV's buffer, which the caller must have loaded.
// ACTIVOSESE starts at 0 and follows the rows: 1 for an affiliation that begins after the period,
// 2 for one that is processed.
void Run::ACTIVOS() {
    ACTIVOSESE = 0;
    rt::OpenedHere ese(ESE);
    FILTRADO = "SELECT * FROM ESE WHERE ESE.EMP_SS = " + FNSQLFMT(ESV.EMP_SS.str()) +
               " AND ESE.SUCURSAL = " + FNSQLFMT(ESV.SUCURSAL.str()) +
               " AND ESE.SERVICIO = " + FNSQLFMT(ESV.SERVICIO.str()) + " AND ESE.ESTADO <> " +
               FNSQLFMT("R");
    // An affiliation ends with its employee's last day: a month after his retirement
    // declares nothing of him.
    FILTRADO += " AND ESE.EMPLEADO NOT IN (SELECT EMP.EMPLEADO FROM EMP WHERE EMP.ESTADO = " +
                FNSQLFMT("R") + " AND EMP.F_RETIRO > " + FNSQLFMT("0") + " AND EMP.F_RETIRO < " +
                FNSQLFMT(CAT.F_INI) + ")";
    // Nor does it begin before his hire: a month before it declares nothing of him either.
    FILTRADO += " AND ESE.EMPLEADO NOT IN (SELECT EMP.EMPLEADO FROM EMP WHERE EMP.F_INGRESO > " +
                FNSQLFMT(CAT.F_FIN) + ")";
    if (beneficiary())
        FILTRADO += " AND ESE.EMPLEADO = " + FNSQLFMT(QIRNA::MOD.QLA.buffer.EMPLEADO.str());
    FILTRADO += department_condition("ESE.EMPLEADO") + filter_condition("ESE.EMPLEADO") +
                entry_only_condition("ESE.EMPLEADO") + " ORDER BY ESE.EMPLEADO";
    debug(" FILTRO del ESE ACTIVOS: " + FILTRADO);
    // The affiliations' employees first, whose rows each record reads, then read a block of
    // them at a time as the affiliations come.
    if (ERROR_SQL(ESE.send_sql(FILTRADO))) return;
    // The statement runs twice: first for the employee codes, then for the rows to process. The
    // code at position i must belong to the row at position i, which the order by employee serves.
    std::vector<std::string> employees;
    while (ESE.next()) employees.push_back(rt::clip(ESE.EMPLEADO.str()));
    if (rt::error_code() != rt::kNoRecordAvailable) {
        ERROR_SQL(false);
        return;
    }
    rt::OpenedHere emp(EMP);
    employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}}, std::move(employees));
    if (ERROR_SQL(ESE.send_sql(FILTRADO))) return;
    // The index advances in the loop's header, so rows skipped with continue still count and
    // ahead.before stays level with ESE.
    for (std::size_t i = 0; ESE.next(); ++i) {
        ahead.before(i);
        yield();
        debug_employee(ESE.EMPLEADO.str());
        // Reset for each affiliation, so a rate left by the previous one does not carry over.
        QIRNA::MOD.TARIFA_PLAI = 0;
        CARGA_ESE_PLANN();
        if (CAT.F_FIN < ESE.F_VIGENCIA) {
            ACTIVOSESE = 1;
            continue;
        }
        // The queue restricts only when it holds someone.
        if (!queued.empty() && !in_queue(ESE.EMPLEADO.str())) continue;
        EMPLEADO = rt::clip(ESE.EMPLEADO.str());
        ACTIVOSESE = 2;
        ++QIRNA::MOD.run.affiliations;
        CONTINUAACTIVOS();
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL(false);
}

// EMPLEADO is cleared so that the first accepted novelty differs from it and gets its record. It
// is not cleared between periods. CTLNVSANTG_W is put back at the end because novelties_of may
// leave it at "N".
void Run::NOVE_PORPRD() {
    EMPLEADO.clear();
    const auto periods = QIRNA::MOD.QPRD.entries();
    for (const QIRNA::QprdEntry& p : periods) novelties_of(p.ANO.str(), p.MES.str());
    CTLNVSANTG_W = CTLNVSANTG;
}

// Turns the novelties of one month, for the ESV row in the buffer, into calls of CreaAma. It
// collects their identities first, then loads each novelty, applies the queue and the rules for
// other months, and checks NPS and ESE before creating anything.
void Run::novelties_of(const std::string& year, const std::string& month) {
    rt::OpenedHere nvs(NVS), ese(ESE), nps(NPS), emp(EMP);
    const std::string type = rt::clip(CAT.TIPO_PLANILLA.str());
    const std::string entry = FNSQLFMT(PSS.NOVED_ING.str()),
                      retirement = FNSQLFMT(PSS.NOVED_RET.str());
    FILTRADO = "SELECT * FROM NVS WHERE NVS.ANO = " + FNSQLFMT(year) +
               " AND NVS.MES = " + FNSQLFMT(month) + " AND ";
    // Type "N" takes its own novelties plus the entries and retirements of whatever type, since
    // those bear on the days too; another type takes just the novelties marked with it.
    if (type == "N") {
        FILTRADO += "((NVS.TIPO_PLANILLA = " + FNSQLFMT("N") + " AND NVS.COD_NOVEDAD <> " + entry +
                    " AND NVS.COD_NOVEDAD <> " + retirement + ") OR NVS.COD_NOVEDAD = " + entry +
                    " OR NVS.COD_NOVEDAD = " + retirement + ")";
    } else {
        FILTRADO += "NVS.TIPO_PLANILLA = " + FNSQLFMT(type);
    }
    if (beneficiary())
        FILTRADO += " AND NVS.EMPLEADO = " + FNSQLFMT(QIRNA::MOD.QLA.buffer.EMPLEADO.str());
    FILTRADO += " AND NVS.EMP_SS = " + FNSQLFMT(ESV.EMP_SS.str()) +
                " AND NVS.SUCURSAL = " + FNSQLFMT(ESV.SUCURSAL.str()) +
                " AND NVS.SERVICIO = " + FNSQLFMT(ESV.SERVICIO.str()) +
                " ORDER BY NVS.EMPLEADO, NVS.F_INI";
    if (DEBUG) {
        trace("");
        trace(" ***INICIA NOVE_PORPRD en Liquidar " + year + " " + month + " FILTRADO " + FILTRADO);
    }
    // The novelties' identities in the statement's order, then the novelties read again by
    // their identities a batch at a time, each taken as its turn comes: the run holds a
    // batch of novelties, not the month's.
    if (ERROR_SQL(NVS.send_sql_streaming(FILTRADO))) return;
    // Both lists are filled row by row, so position i names the same novelty in each;
    // novelties.load and ahead.before rely on that.
    std::vector<std::int32_t> ids;
    std::vector<std::string> employees;
    while (NVS.next()) {
        ids.push_back(NVS.CNSNVS);
        employees.push_back(rt::clip(NVS.EMPLEADO.str()));
    }
    if (rt::error_code() != rt::kNoRecordAvailable && ERROR_SQL(false)) return;
    // The novelties' employees and affiliations, read a block of employees at a time.
    employee_rows::EmployeeRowsAhead ahead({{EMP, *EMP.EMPLLAVE}, {ESE, *ESE.ESELLAVE2}},
                                           std::move(employees));
    const std::string entry_code = up(PSS.NOVED_ING.str()),
                      retirement_code = up(PSS.NOVED_RET.str());
    const long run_month = static_cast<long>(rt::to_number(GLO.MES.str()));
    QIRNA::RowsByKey novelties(NVS, "CNSNVS", std::move(ids));
    for (std::size_t i = 0; i < novelties.size(); ++i) {
        ahead.before(i);
        const std::int32_t id = novelties.key(i);
        // A novelty can be deleted between the two readings. That is traced and counted as a
        // failure of the run, while another error goes to ERROR_SQL; either way the next novelty
        // follows.
        if (!novelties.load(i)) {
            if (rt::error_code() != rt::kRecordNotFound) {
                ERROR_SQL(false);
                continue;
            }
            trace(" ERROR la novedad " + rt::num_text(id) + " ya no existe: no se autoliquida");
            rt::count_failure();
            continue;
        }
        yield();
        debug_employee(NVS.EMPLEADO.str());
        TIPO_COTIZANTE.clear();
        CHOSEN_TIPO.clear();
        // Restored for every novelty, because the retirement case below switches it to "N" for
        // that one alone.
        CTLNVSANTG_W = CTLNVSANTG;
        TIPO_COTIZANTE = rt::clip(NVS.TIPO_COTIZANTE.str());
        const std::string employee = rt::clip(NVS.EMPLEADO.str());
        if (!queued.empty() && !in_queue(employee)) continue;
        const std::string code = up(NVS.COD_NOVEDAD.str());
        // Months are compared as numbers, so "03" and "3" are the same. Novelties of the run's own
        // month skip the tests in this block and go straight to the NPS lookup.
        if (static_cast<long>(rt::to_number(NVS.MES.str())) != run_month) {
            if (!beneficiary()) {
                // Assumed in force until ESE says otherwise: 0 if the affiliation is withdrawn, 1
                // if it begins after the period.
                ACTIVOSESE = 2;
                ESE.clear();
                ESE.EMPLEADO = employee;
                ESE.SERVICIO = NVS.SERVICIO.str();
                if (!ESE.get(ESE.ESELLAVE2)) continue;
                if (rt::clip(ESE.ESTADO.str()) == "R")
                    ACTIVOSESE = 0;
                else if (CAT.F_FIN < ESE.F_VIGENCIA)
                    ACTIVOSESE = 1;
                CARGA_ESE_PLANN();
            }
            // On a withdrawn affiliation, novelties of another month go on only if they are an
            // entry or a retirement.
            if (ACTIVOSESE == 0 && code != entry_code && code != retirement_code) continue;
            if (ACTIVOSESE == 1) {
                // For an affiliation not yet begun, an ordinary novelty must start by the period's
                // end. A retirement must start on that day or later, and is then exempt from the
                // seniority test below.
                if (code != retirement_code) {
                    if (NVS.F_INI > CAT.F_FIN) continue;
                } else {
                    if (NVS.F_INI < CAT.F_FIN) continue;
                    CTLNVSANTG_W = "N";
                }
            }
            if (up(CTLNVSANTG_W) == "S") {
                EMP.clear();
                EMP.EMPLEADO = employee;
                if (!EMP.get(EMP.EMPLLAVE)) continue;
                // With the control at "S", an employee whose seniority begins after the period
                // gets nothing for another month's novelty.
                if (CAT.F_FIN < EMP.F_ANTIGUEDAD) continue;
            }
        }
        NPS.clear();
        NPS.SERVICIO = NVS.SERVICIO.str();
        NPS.COD_NOVEDAD = NVS.COD_NOVEDAD.str();
        // NPS ties a novelty code to a service; without that pair the novelty leads to no record.
        if (!NPS.get(NPS.NPSLLAVE)) continue;
        // Read here for all novelties that get this far, since those of the run's month have not
        // been through the lookup above; SALARIO_REP and CARGA_ESE_PLANN come after it.
        ESE.clear();
        ESE.EMPLEADO = employee;
        ESE.SERVICIO = NVS.SERVICIO.str();
        if (!ESE.get(ESE.ESELLAVE2)) continue;
        SALARIO_REP = ESE.SAL_REP;
        CARGA_ESE_PLANN();
        // The novelties come ordered by employee, so comparing with the last one accepted is
        // enough to create one record for a run of his novelties. The earliest that passed the
        // tests creates it; a skipped one does not set EMPLEADO, so a later one still can.
        if (up(employee) != up(EMPLEADO)) {
            EMPLEADO = employee;
            // Goes back to the row's rate before the new record, so a rate changed for the
            // previous employee is not reused.
            TARIFA = ROW_TARIFA;
            CreaAma();
        }
    }
}

}  // namespace selfassessment_run
