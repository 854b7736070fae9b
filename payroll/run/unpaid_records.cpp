// The check after an employee's concepts: every incapacity, paid absence, vacation and
// reported novelty of the period is paid by some concept, or it is a counted failure that
// names the employee and the record. An unpaid leave or a suspension owes nothing, and is no
// failure; a novelty its concept's own rule pays nothing for is a notice.
#include "payroll/unpaid_records.h"

#include <map>
#include <string>
#include <vector>

#include "common/absences/readers.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "payroll/run/run.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

std::string up_unpaid(std::string_view s) {
    return rt::upper(rt::clip(s));
}

std::string shown_unpaid(rt::Date d) {
    return rt::format_date(d, "@D6");
}

// The range of days as the office reads it: "del 20/01/2027 al 25/01/2027", or one day.
std::string days_text(rt::Date first, rt::Date last) {
    return first == last ? "del " + shown_unpaid(first)
                         : "del " + shown_unpaid(first) + " al " + shown_unpaid(last);
}

// The value the employee's period recorded for the concept.
double recorded(const std::string& code) {
    double value = 0;
    for (const QmlqEntry& line : GLO.QMLQ.entries()) {
        if (rt::clip(line.CONCEPTO.str()) == code) value += line.VALOR;
    }
    return value;
}

// The computation policy of a concept of the run's queue (empty: not in the queue).
std::string policy_of(const std::string& code) {
    for (const TabCEntry& c : GLO.TAB_C.entries()) {
        if (rt::clip(c.CONCEPTO.str()) == code) return up_unpaid(c.POL_PERIOD.str());
    }
    return {};
}

// The payroll policy a concept of the configuration names (empty: none, or no concept).
std::string configured_policy(const std::string& code) {
    rt::OpenedHere cpt(CPT);
    CPT.clear();
    CPT.CONCEPTO = code;
    const bool found = CPT.get(CPT.CPTLLAVE);
    rt::clear_error();
    return found ? up_unpaid(CPT.POL_PERIOD.str()) : std::string();
}

// Whether the configuration has a concept of one of the policies the run leaves out of its
// queue (a run of some concepts only): what it would pay is not this run's to judge.
bool left_out_of_queue(std::initializer_list<const char*> policies) {
    for (const char* p : policies) {
        bool queued = false;
        for (const TabCEntry& c : GLO.TAB_C.entries()) {
            queued = queued || up_unpaid(c.POL_PERIOD.str()) == p;
        }
        if (queued) continue;
        rt::OpenedHere cpt(CPT);
        if (CPT.send_sql("SELECT * FROM CPT WHERE POL_PERIOD = " + FNSQLFMT(p)) && CPT.next()) {
            rt::clear_error();
            return true;
        }
        rt::clear_error();
    }
    return false;
}

// A line of the period, above zero, of a concept computed by one of the policies.
bool paid_by_policy(std::initializer_list<const char*> policies) {
    for (const QmlqEntry& line : GLO.QMLQ.entries()) {
        if (!(line.VALOR > 0)) continue;
        const std::string policy = policy_of(rt::clip(line.CONCEPTO.str()));
        for (const char* p : policies) {
            if (policy == p) return true;
        }
    }
    return false;
}

}  // namespace

void Run::REPORT_UNPAID_RECORDS() {
    if (up_unpaid(GLO.TIPNMN.str()) != "N") return;
    const rt::Date from = GLO.F_INICIAL, to = GLO.F_FINAL;
    // The incapacities: each by the concepts of its type.
    for (const IncapacityOfPeriod& p : period_incapacities) {
        if (p.in_from > p.in_to) continue;
        const std::string record =
            "la incapacidad " + p.number + " (" + p.type + ", " + days_text(p.first, p.last) + ")";
        if (!p.fault.empty()) {
            RUVAK::report_unpaid_record(record, "ningún concepto la paga: " + p.fault);
            continue;
        }
        // Reported, any of its concepts pays it; by its days, each concept pays its own. A run
        // of some concepts only judges those it computes.
        bool any = false, queued = true;
        std::string unpaid;
        for (const std::string& code : p.codes) queued = queued && !policy_of(code).empty();
        if (!queued) continue;
        for (const std::string& code : p.codes) {
            if (recorded(code) > 0) {
                any = true;
            } else if (unpaid.empty()) {
                unpaid = code;
            }
        }
        if (p.reported ? !any : !unpaid.empty()) {
            RUVAK::report_unpaid_record(
                record, "su concepto " + (unpaid.empty() ? p.codes.front() : unpaid) +
                            " no pagó nada " + days_text(p.in_from, p.in_to));
        }
    }
    // The absences: a type the configuration lacks, or a paid one that the basic salary
    // takes off and no concept pays.
    const std::string employee = EMP.EMPLEADO.clip();
    const std::string statement =
        "SELECT * FROM APE WHERE APE.EMPLEADO = " + FNSQLFMT(employee) + " ORDER BY APE.F_INI";
    std::vector<ApeRecord> absences;
    if (absences::for_each_absence(employee, statement, [&] {
            const double per_day =
                APE.HRS_DIA > 0 ? APE.HRS_DIA : (TNM.HRS_DIA > 0 ? TNM.HRS_DIA : 8);
            const rt::Date last = absences::last_day(per_day, APE.HORAS / per_day);
            if (APE.F_INI <= to && last >= from) absences.push_back(APE.record());
            return true;
        })) {
        rt::clear_error();
        for (const ApeRecord& a : absences) {
            const std::string type = rt::clip(a.AUSENCIA.str());
            const std::string record = "la ausencia " + rt::clip(a.N_AUSENCIA.str()) + " (" + type +
                                       ", desde el " + shown_unpaid(a.F_INI) + ")";
            rt::OpenedHere apt(APT);
            APT.clear();
            APT.AUSENCIA = type;
            if (!APT.get(APT.APTLLAVE)) {
                RUVAK::report_unpaid_record(record, "su tipo " + type + " no existe (APT)");
                continue;
            }
            const bool paid = !APT.FORMA_PAGO.blank() && up_unpaid(APT.FORMA_PAGO.str()) != "N";
            const bool taken_off =
                !APT.RESTA_BASICO.blank() && up_unpaid(APT.RESTA_BASICO.str()) != "N";
            if (!paid || !taken_off) continue;
            const std::string code = rt::clip(APT.CONCEPTO.str());
            if (code.empty()) {
                RUVAK::report_unpaid_record(record,
                                            "es remunerada, el salario básico la descuenta y su "
                                            "tipo no nombra el concepto que la paga (APT)");
            } else if (!policy_of(code).empty() && !(recorded(code) > 0)) {
                RUVAK::report_unpaid_record(
                    record, "es remunerada y su concepto " + code + " no pagó nada");
            }
        }
    } else {
        rt::clear_error();
    }
    // The vacations this period pays: in time, named for it or leaving inside it with no
    // period named; in money, from a day inside it.
    {
        rt::OpenedHere vac(VAC);
        if (VAC.send_sql("SELECT * FROM VAC WHERE VAC.EMPLEADO = " + FNSQLFMT(employee) +
                         " ORDER BY VAC.ANO, VAC.CNS")) {
            struct Due {
                std::string record;
                bool money;
            };
            std::vector<Due> due;
            const std::string here =
                GLO.ANO.clip() + "-" + rt::clip(GLO.MES.str()) + "-" + rt::clip(GLO.PRD.clip());
            while (VAC.next()) {
                const std::string named =
                    VAC.ANOP.clip() + "-" + VAC.MESP.clip() + "-" + VAC.PRDP.clip();
                const bool in_time =
                    rt::clip(VAC.ESTADO.str()) == "1" &&
                    (VAC.ANOP.blank() ? VAC.F_SAL_R >= from && VAC.F_SAL_R <= to : named == here);
                const bool money = rt::clip(VAC.IND_DINERO.str()) == "1" && VAC.DIAS_DIN > 0 &&
                                   VAC.F_ID >= from && VAC.F_ID <= to &&
                                   rt::clip(VAC.ESTADO.str()) != "3";
                const std::string id = std::to_string(VAC.ANO) + "-" + std::to_string(VAC.CNS);
                if (in_time) {
                    due.push_back(
                        {"la vacación " + id + " (" +
                             days_text(VAC.F_SAL_R, VAC.F_REG_R ? VAC.F_REG_R - 1 : VAC.F_SAL_R) +
                             ")",
                         false});
                }
                if (money) {
                    due.push_back({"la vacación en dinero " + id + " (" +
                                       rt::num_text(VAC.DIAS_DIN) + " días desde el " +
                                       shown_unpaid(VAC.F_ID) + ")",
                                   true});
                }
            }
            rt::clear_error();
            for (const Due& d : due) {
                const bool paid =
                    d.money ? paid_by_policy({"LQ058", "LQ034"}) : paid_by_policy({"LQ034"});
                const bool judged =
                    d.money ? !left_out_of_queue({"LQ058"}) : !left_out_of_queue({"LQ034"});
                if (!paid && judged) {
                    RUVAK::report_unpaid_record(d.record,
                                                "ningún concepto de vacaciones la pagó en el "
                                                "periodo");
                }
            }
        } else {
            rt::clear_error();
        }
    }
    // The reported novelties: each of a concept the run computed and that recorded a line.
    for (const TabNEntry& n : GLO.TAB_N.entries()) {
        if (n.CNSNVN == 0) continue;  // the run's own, from an incapacity
        // Hours, an amount, units or days: what the office reported for it to pay.
        if (!(n.HORAS > 0) && !(n.VALOR > 0) && !(n.CANTIDAD > 0) && !(n.DIAS > 0)) continue;
        const std::string code = rt::clip(n.CONCEPTO.str());
        const std::string record = "la novedad del concepto " + code + " del " +
                                   shown_unpaid(n.F_NOVEDAD ? n.F_NOVEDAD : n.F_P_LIQ);
        if (policy_of(code).empty()) {
            // Of a concept the configuration computes, but not this run (a run of some
            // concepts only), it is not this run's to judge.
            if (configured_policy(code).empty()) {
                RUVAK::report_unpaid_record(record, "su concepto no tiene política de liquidación");
            }
        } else if (!concepts_computed.count(code)) {
            // Its concept's own rule leaves the employee out (a concept switched off, a
            // contract already ended, a contributor type that pays no such contribution):
            // told, not a failure.
            RUVAK::report_unpaid_notice(record, "su concepto no se liquida para el empleado");
        } else if (!concepts_that_wrote.count(code) && recorded(code) == 0) {
            // The concept ran and its own rule paid nothing (overtime past its cap, the hours
            // of a day already absent, a loan already paid, a garnishment on a minimum wage):
            // told, not a failure.
            RUVAK::report_unpaid_notice(record, "su concepto no pagó nada");
        }
    }
    // The standing garnishment orders the run deducted without a novelty: one that took
    // nothing (a minimum wage is not garnishable, art. 154 CST) is told.
    for (const StandingOrder& o : standing_orders) {
        if (policy_of(o.concept_code).empty()) continue;
        if (!(recorded(o.concept_code) > 0)) {
            RUVAK::report_unpaid_notice(
                "el embargo de la orden " + o.order + " (concepto " + o.concept_code + ")",
                "nada del pago del periodo es embargable (art. 154 CST)");
        }
    }
}

}  // namespace payroll_run
