// Alias employees: one person registered under other employee codes, each paid by its own
// payroll type and class. Before the employee itself, every open ordinary period of each
// alias's payroll that overlaps the run's period is computed as if the alias were an
// employee of that period; then the employee and the run's period are put back.
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/cnm.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/emx.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/wdum.h"
#include "payroll/run/run.h"
#include "payroll/run_findings.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace payroll_run {

namespace {

std::string up_alias(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// The payroll rows of a type, class and period: NOM, TNM, CNM and CPR. The prefix of the
// first one missing, blank when all are there.
std::string fetch_payroll_rows(const std::string& type, const std::string& payroll_class,
                               const std::string& year, const std::string& month,
                               const std::string& period) {
    NOM.clear();
    NOM.TIPO_NOM = type;
    NOM.CLASE_NOM = payroll_class;
    if (!NOM.get(NOM.NOMLLAVE)) return "NOM";
    TNM.clear();
    TNM.TIPO_NOM = type;
    if (!TNM.get(TNM.TNMLLAVE)) return "TNM";
    CNM.clear();
    CNM.CLASE_NOM = payroll_class;
    if (!CNM.get(CNM.CNMLLAVE)) return "CNM";
    if (!fetch_period_row(type, payroll_class, year, month, period)) return "CPR";
    return "";
}

// The queue's key: the alias and its period, fixed-width fields side by side.
std::string alias_key(const QaliasEntry& e) {
    return e.EMPLEADO.str() + e.TIPO.str() + e.CLASE.str() + e.ANO.str() + e.MES.str() +
           e.PERIODO.str();
}

}  // namespace

void Run::ALIAS_() {
    RUVAK::MOD.QALIAS.buffer = QaliasEntry{};
    if (debugging())
        debug(" ALIAS LOC:EMXTIPO_REL " + EMXTIPO_REL + " Liq:MnjAlias " + MNJALIAS +
              " EMP:TIPO_NOM " + EMP.TIPO_NOM.str() + " CLASE_NOM " + EMP.CLASE_NOM.str());
    if (rt::clip(EMXTIPO_REL).empty()) return;
    // The employee's active aliases.
    RUVAK::MOD.QALIAS.free();
    TALIAS = 0;
    const std::string active =
        " EMX.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO) + " AND " + " EMX.ESTADO  = " + FNSQLFMT(" ");
    {
        rt::OpenedHere wdum(WDUM);
        FILTRADOOTRO = "SELECT COUNT(*) FROM EMX  WHERE " + active;
        if (debugging()) debug(" FILTRADO EMX " + FILTRADOOTRO);
        const bool ok = WDUM.send_sql(FILTRADOOTRO);
        if (!ERROR_SQL(ok) && WDUM.next()) TALIAS = rt::to_whole(rt::to_number(WDUM.C1.str()));
    }
    if (debugging()) debug(" TALIAS# " + rt::num_text(TALIAS));
    if (TALIAS == 0) return;
    // The run's context, put back when the aliases are done.
    const rt::RecordSnapshot SAV_EMPRECORD = EMP.snapshot();
    OLOC_F_INICIAL = GLO.F_INICIAL;
    OLOC_F_FINAL = GLO.F_FINAL;
    OLOC_TIPO = GLO.TIPO_NOM.str();
    OLOC_CLASE = GLO.CLASE_NOM.str();
    OLOC_ANO = GLO.ANO.str();
    OLOC_MES = GLO.MES.str();
    OLOC_PRD = GLO.PRD.str();
    const double saved_days = Diasperido;
    // Collect the alias periods.
    struct Alias {
        std::string code, tipo_rel, relacion;
    };
    std::vector<Alias> rows;
    {
        rt::OpenedHere emx(EMX);
        FILTRADOOTRO =
            " SELECT * FROM EMX  WHERE " + active + " ORDER BY EMX.TIPO_REL,EMX.EMPLEADO";
        const bool ok = EMX.send_sql(FILTRADOOTRO);
        if (!ERROR_SQL(ok)) {
            while (EMX.next())
                rows.push_back({EMX.IDEMPLEADO.str(), EMX.TIPO_REL.str(), EMX.RELACION.str()});
        }
    }
    for (const Alias& a : rows) {
        if (debugging())
            debug(" EMX:TIPO_REL " + a.tipo_rel + " EMX:RELACION " + a.relacion +
                  " emX:IDempleado " + a.code);
        if (up_alias(a.tipo_rel) != "N") {
            EMP.clear();
            EMP.EMPLEADO = rt::clip(a.code);
            if (!EMP.get(EMP.EMPLLAVE)) continue;
            EMXTIPONOM = EMP.TIPO_NOM.clip();
            EMXCALSENOM = EMP.CLASE_NOM.clip();
            if (debugging())
                debug(" LOC:EMXTIPONOM " + EMXTIPONOM + " LOC:EMXCALSENOM " + EMXCALSENOM);
        } else {
            EMXTIPONOM = rt::sub(a.relacion, 1, 2);
            EMXCALSENOM = rt::sub(a.relacion, 3, 2);
        }
        BUSCARPRDS(a.code);
        // The next row is collected with the employee in the buffer again.
        EMP.restore(SAV_EMPRECORD);
    }
    if (debugging()) debug(" Records(QALIAS) " + rt::num_text(RUVAK::MOD.QALIAS.records()));
    // Compute them.
    for (long i = 1; i <= RUVAK::MOD.QALIAS.records(); ++i) {
        RUVAK::MOD.QALIAS.get(i);
        const QaliasEntry q = RUVAK::MOD.QALIAS.buffer;
        if (debugging())
            debug(" qALIAS:empleado " + q.EMPLEADO.clip() + " QALIAS:TIPO " + q.TIPO.str() +
                  " QALIAS:CLASE " + q.CLASE.str() + " QALIAS:LIQUIDA " + rt::num_text(q.LIQUIDA));
        if (q.LIQUIDA == 0) {
            trace_line(" Revise Periodo Ya cerrado para qALIAS:empleado " + q.EMPLEADO.clip() +
                       " QALIAS:TIPO " + q.TIPO.str() + " QALIAS:CLASE " + q.CLASE.str() +
                       " QALIAS:ANO " + q.ANO.str() + " QALIAS:MES " + q.MES.str() +
                       " QALIAS:PERIODO " + q.PERIODO.str());
            continue;
        }
        EMP.clear();
        EMP.EMPLEADO = q.EMPLEADO.clip();
        if (!EMP.get(EMP.EMPLLAVE)) continue;
        if (!rt::equal_text(EMP.TIPO_NOM.clip(), q.TIPO.clip()) ||
            !rt::equal_text(EMP.CLASE_NOM.clip(), q.CLASE.clip())) {
            continue;
        }
        if (!fetch_payroll_rows(q.TIPO.clip(), q.CLASE.clip(), q.ANO.clip(), q.MES.clip(),
                                q.PERIODO.clip())
                 .empty()) {
            continue;
        }
        MOVERCPRNOMCPR();
        O_PRDACT();
        Diasperido = TNM.DIAS_P;
        // The alias's absences and incapacities are loaded from its own month, not from
        // the date the employee computed before it left.
        load_from_date();
        DelMLQ = 1;
        SEGUIR = 1;
        ALIAS = 1;
        CONTINUAEMP();
        if (SEGUIR == 1) PROCESO_();
        ALIAS = 0;
    }
    // The employee and the run's period again.
    EMP.restore(SAV_EMPRECORD);
    GLO.F_INICIAL = OLOC_F_INICIAL;
    GLO.F_FINAL = OLOC_F_FINAL;
    GLO.TIPO_NOM = OLOC_TIPO;
    GLO.CLASE_NOM = OLOC_CLASE;
    GLO.ANO = OLOC_ANO;
    GLO.MES = OLOC_MES;
    GLO.PRD = OLOC_PRD;
    Diasperido = saved_days;
    const std::string missing =
        fetch_payroll_rows(OLOC_TIPO, OLOC_CLASE, OLOC_ANO, OLOC_MES, OLOC_PRD);
    if (!missing.empty())
        RUVAK::stop_named(EMP.EMPLEADO.str(), "",
                          "el periodo de su otro código de empleado no se pudo leer: " + missing,
                          missing);
    if (debugging())
        debug(" ANTESDE ,MOVERCPRNOMCPR TNM:TIPO_NOM " + TNM.TIPO_NOM.str() + " TNM:Dias_P " +
              rt::num_text(TNM.DIAS_P) + " LOC:CLASE " + OLOC_CLASE);
    MOVERCPRNOMCPR();
    O_PRDACT();
    // The period the employee is computed for is the one it came with (a structure
    // stretch or an advances payroll start inside the period row), and the employee filter
    // the run's again.
    GLO.F_INICIAL = OLOC_F_INICIAL;
    GLO.F_FINAL = OLOC_F_FINAL;
    ARMA_FILTROEMP();
}

void Run::BUSCARPRDS(const std::string& alias) {
    rt::OpenedHere cpr(CPR);
    FILTRADOOTRO = "SELECT * FROM CPR  WHERE  CPR.TIPO_NOM  = " + FNSQLFMT(EMXTIPONOM) + " AND " +
                   " CPR.CLASE_NOM = " + FNSQLFMT(EMXCALSENOM) +
                   " ORDER BY CPR.ANO,CPR.MES,CPR.PERIODO";
    if (debugging())
        debug(" FILTRADO CPR " + FILTRADOOTRO + " Oloc:f_INICIAL " + trace_date(OLOC_F_INICIAL) +
              " Oloc:f_FINAL " + trace_date(OLOC_F_FINAL));
    const bool ok = CPR.send_sql(FILTRADOOTRO);
    if (ERROR_SQL(ok)) return;
    const std::string estado = rt::sub(EMP.ESTADO.str(), 1, 1);
    while (CPR.next()) {
        // Only a period that shares a day with the run's, beyond its first or last day.
        if (!(CPR.F_FIN > OLOC_F_INICIAL && CPR.F_INI < OLOC_F_FINAL)) continue;
        QaliasEntry e;
        e.EMPLEADO = rt::clip(alias);
        e.TIPO = CPR.TIPO_NOM.str();
        e.CLASE = CPR.CLASE_NOM.str();
        e.ANO = CPR.ANO.str();
        e.MES = CPR.MES.str();
        e.PERIODO = CPR.PERIODO.str();
        const bool known = RUVAK::MOD.QALIAS.get_first([&](const QaliasEntry& x) {
            return x.EMPLEADO.clip() == e.EMPLEADO.clip() && x.TIPO.clip() == e.TIPO.clip() &&
                   x.CLASE.clip() == e.CLASE.clip() && x.ANO.clip() == e.ANO.clip() &&
                   x.MES.clip() == e.MES.clip() && x.PERIODO.clip() == e.PERIODO.clip();
        });
        if (known) continue;
        e.F_INICIAL = CPR.F_INI;
        e.F_FINAL = CPR.F_FIN;
        e.OTIPO = OLOC_TIPO;
        e.OCLASE = OLOC_CLASE;
        e.OANO = OLOC_ANO;
        e.OMES = OLOC_MES;
        e.OPRD = OLOC_PRD;
        e.ESTADOO = estado;
        // A closed or special period is listed but not computed.
        e.LIQUIDA = (CPR.ESTADO.blank() && CPR.TIPOPERIODO.blank()) ? 1 : 0;
        RUVAK::MOD.QALIAS.buffer = e;
        RUVAK::MOD.QALIAS.add_sorted(
            [](const QaliasEntry& a, const QaliasEntry& b) { return alias_key(a) < alias_key(b); });
        if (debugging())
            debug(" ADICIONANDO QALIAS EMPLEADO " + e.EMPLEADO.clip() + " " + e.TIPO.str() +
                  e.CLASE.str() + e.ANO.str() + e.MES.str() + e.PERIODO.str() +
                  " CPR:TIPOPERIODO " + CPR.TIPOPERIODO.str());
    }
}

void Run::MOVERCPRNOMCPR() {
    GLO.F_INICIAL = CPR.F_INI;
    GLO.F_FINAL = CPR.F_FIN;
    GLO.TIPO_NOM = NOM.TIPO_NOM.str();
    GLO.CLASE_NOM = NOM.CLASE_NOM.str();
    GLO.ANO = CPR.ANO.str();
    GLO.MES = CPR.MES.str();
    GLO.PRD = CPR.PERIODO.str();
    GLO.BAS_PEN_V = CNM.BAS_PEN_V.str();
    GLO.DIAS_VAC = CNM.DIAS_VAC;
    GLO.PRIM_VAC = CNM.PRIM_VAC;
    GLO.TP_PRIM = CNM.TP_PRIM.str();
    GLO.DIAS_P_SERV = CNM.DIAS_P_SERV;
    GLO.TIPO_P_SERV = CNM.TIPO_P_SERV.str();
    CLASE_ANTG = CNM.CLASE_ANTG.str();
}

}  // namespace payroll_run
