// The run's caches: tables that several policies read for every employee, loaded into
// memory once per run, before the employees, with one statement each, so that the
// policies look entries up instead of querying: the day table of the run's window, the
// compensated-leave setup with the hours still pending, the vacations that returned
// earlier in the month, and the open aids with their kinds.
#include <string>

#include "common/bram.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/apec.h"
#include "data/tables/apt.h"
#include "data/tables/axe.h"
#include "data/tables/axt.h"
#include "data/tables/cpr.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "payroll/run/run.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace payroll_run {

namespace {

std::string up_caches(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// A cache the run cannot do without: the statement goes to the clipboard and the process
// stops with the error, the table and the driver's message.
void stop_on_failure(const std::string& statement, std::string_view table) {
    rt::set_clipboard(statement);
    RUVAK::stop_named(EMP.EMPLEADO.str(), "",
                      "no se pudo leer la tabla " + std::string(table) + ": " + rt::error_text(),
                      rt::error_text() + " " + std::string(table) + " " + rt::driver_message());
}

}  // namespace

void Run::CARGARTAB_D() {
    if (up_caches(CARGADNH) != "S") return;  // the day table is then filled day by day
    rt::Date start{};
    if (up_caches(FECTIEMPO) == "S") {
        start = CPR.FCH_INI_TUR ? CPR.FCH_INI_TUR - 60 : rt::Date{};
        if (!start || start.day_number() <= 0) start = GLO.F_INICIAL;
    } else {
        start = GLO.F_INICIAL - 60;
    }
    rt::Date end = GLO.F_FINAL + 60;
    if (end.day_number() <= 0) end = GLO.F_FINAL;
    GLO.TAB_D.free();
    const rt::Date FchIniTAB = rt::make_date(1, 1, rt::year_of(start));
    const rt::Date FchFnlTAB = end;
    if (debugging())
        debug(" CargarTAB_D liq:CargaDNH " + CARGADNH + " LOC:CLASEDNH " + CLASEDNH +
              " loc:FecTiempo " + FECTIEMPO + " FchIniTAB$ " + trace_date(FchIniTAB) +
              " FchFnlTAB$ " + trace_date(FchFnlTAB) + " GLO:F_INICIAL " +
              trace_date(GLO.F_INICIAL) + " GLO:F_FINAL " + trace_date(GLO.F_FINAL));
    const auto by_date = [](const TbdEntry& a, const TbdEntry& b) { return a.FchDia < b.FchDia; };
    const auto listed = [&](rt::Date d) {
        return GLO.TAB_D.get_first([&](const TbdEntry& e) { return e.FchDia == d; });
    };
    {
        rt::OpenedHere dnh(DNH);
        FILTRADOOTRO = "SELECT * FROM DNH WHERE DNH.CLASE = " + FNSQLFMT(CLASEDNH) + " AND " +
                       "DNH.F_NOHABIL BETWEEN " + FNSQLFMT(FchIniTAB) + " AND " +
                       FNSQLFMT(FchFnlTAB) + " " + " ORDER BY DNH.F_NOHABIL DESC";
        if (debugging()) debug(" FILTRO DNH " + FILTRADOOTRO);
        if (ERROR_SQL(DNH.send_sql(FILTRADOOTRO))) return;
        while (DNH.next()) {
            if (DNH.F_NOHABIL < FchIniTAB || DNH.F_NOHABIL > FchFnlTAB) continue;
            if (listed(DNH.F_NOHABIL)) continue;  // the first row read for a date wins
            GLO.TAB_D.buffer = TbdEntry{};
            GLO.TAB_D.buffer.FchDia = DNH.F_NOHABIL;
            GLO.TAB_D.buffer.TipDia = DNH.CLASE_DIA.str();
            GLO.TAB_D.buffer.IND_FEST = DNH.IND_FEST.str();
            GLO.TAB_D.buffer.NO_HABIL = 1;
            GLO.TAB_D.add_sorted(by_date);
            if (debugging())
                debug(" GRABANDO TAB_D TBD:FchDia " + trace_date(DNH.F_NOHABIL) + " TBD:TipDia " +
                      DNH.CLASE_DIA.str() + " TBD:IND_FEST " + DNH.IND_FEST.str());
        }
    }
    // Every other day of the range is an ordinary day.
    for (rt::Date d = FchIniTAB; d <= FchFnlTAB; ++d) {
        if (listed(d)) continue;
        GLO.TAB_D.buffer = TbdEntry{};
        GLO.TAB_D.buffer.FchDia = d;
        GLO.TAB_D.buffer.TipDia = VSY.CLASE_DIA.str();
        GLO.TAB_D.add_sorted(by_date);
    }
}

void Run::MANEJA_LIC_COMP() {
    RuvakModule& m = RUVAK::MOD;
    m.APT_AGRUP_COMP = "";
    m.MNJLIC_COMP = 0;
    m.QCADA.free();
    m.QLREM.free();
    {
        rt::OpenedHere apt(APT);
        FILTRADOOTRO = "SELECT * FROM APT  WHERE  APT.COMPENSADA = " + FNSQLFMT("1");
        if (debugging()) debug(" MANEJA_LIC_COMP FILTRADO APT " + FILTRADOOTRO);
        if (!APT.send_sql(FILTRADOOTRO)) {
            stop_on_failure(FILTRADOOTRO, "APT");
            return;
        }
        while (APT.next()) {  // the last type read gives the grouping
            m.APT_AGRUP_COMP = APT.AGRUP_COMP.str();
            m.MNJLIC_COMP = 1;
        }
    }
    if (debugging())
        debug(" FIN MANEJA_LIC_COMP GLO:APT_AGRUP_COMP " + m.APT_AGRUP_COMP.str() +
              " GLO:MNJLIC_COMP " + rt::num_text(m.MNJLIC_COMP));
    if (m.MNJLIC_COMP == 0) return;

    if (debugging())
        debug(" CARGAR COLA QCADA Records(glo:qcad) " + rt::num_text(GLO.QCAD.records()) +
              " GLO:APT_AGRUP_COMP " + m.APT_AGRUP_COMP.str());
    const std::string grouping = up_caches(m.APT_AGRUP_COMP.str());
    for (const QcadEntry& e : GLO.QCAD.entries()) {
        if (up_caches(e.AGRUPACION.str()) != grouping) continue;
        const std::string concept_code = up_caches(e.CONCEPTO.str());
        if (m.QCADA.get_first(
                [&](const QcadaEntry& q) { return q.CONCEPTO.clip() == concept_code; }))
            continue;  // a concept twice in the grouping keeps its first sign and percentage
        m.QCADA.buffer = QcadaEntry{};
        m.QCADA.buffer.CONCEPTO = concept_code;
        m.QCADA.buffer.SIGNO = e.SIGNO.str();
        m.QCADA.buffer.PORCENT = e.PORCENT;
        m.QCADA.add_sorted([](const QcadaEntry& a, const QcadaEntry& b) {
            return a.CONCEPTO.clip() < b.CONCEPTO.clip();
        });
    }
    if (debugging()) debug(" FIN CADCOLA_ Records(QCADA) " + rt::num_text(m.QCADA.records()));

    // The hours owed of every period but the run's own, by employee.
    const std::string cat = " " + rt::clip(GLO.DRIVERPEGAR.str()) + " ";
    FILTRADOOTRO =
        " SELECT EMPLEADO,SUM(HRS_DEB - HRS_CRE - HRS_REV) HORAS FROM APEC  WHERE "
        " APEC.TIPO_NOM" +
        cat + "APEC.CLASE_NOM" + cat + "APEC.ANO" + cat + "APEC.MES" + cat +
        "APEC.PERIODO NOT IN (" +
        FNSQLFMT(GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip() + GLO.ANO.clip() + GLO.MES.clip() +
                 GLO.PRD.clip()) +
        ")" + " GROUP BY EMPLEADO ";
    trace_line(" CARCAR COLA QLREM FILTRADO APT " + FILTRADOOTRO);
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(FILTRADOOTRO)) {
        stop_on_failure(FILTRADOOTRO, "WDUM APEC");
        return;
    }
    while (WDUM.next()) {
        m.QLREM.buffer = QlremEntry{};
        m.QLREM.buffer.EMPLEADO = WDUM.C1.clip();
        m.QLREM.buffer.HRSPEND = rt::to_number(WDUM.C2.clip());
        m.QLREM.add_sorted([](const QlremEntry& a, const QlremEntry& b) {
            return a.EMPLEADO.clip() < b.EMPLEADO.clip();
        });
    }
    if (debugging()) debug(" FIN COLA QLREM Records(QLREM) " + rt::num_text(m.QLREM.records()));
}

void Run::CARGAVAC() {
    RuvakModule& m = RUVAK::MOD;
    m.QVAC2.free();
    if (debugging())
        debug(" CARGAVAC Liq:CargarVAC_AUX " + LIQ_CARGARVAC_AUX + " RECORDS(QVAC2) " +
              rt::num_text(m.QVAC2.records()));
    if (rt::clip(LIQ_CARGARVAC_AUX) != "S") return;
    rt::Date from = GLO.F_I;
    const rt::Date to = GLO.F_INICIAL - 1;
    if (debugging()) debug(" LOC:F_INI_VAC " + trace_date(from));
    if (from.day_number() <= 0) {
        from = rt::make_date(rt::month_of(GLO.F_INICIAL), 1, rt::year_of(GLO.F_INICIAL));
        if (debugging()) debug(" NUEVA LOC:F_INI_VAC " + trace_date(from));
    }
    if (GLO.F_I == GLO.F_INICIAL) return;  // the month's first period: nothing returned yet
    rt::OpenedHere vac(VAC);
    FILTRADOOTRO = "SELECT * FROM VAC  WHERE  VAC.F_REG_R  BETWEEN " + FNSQLFMT(from) + " AND " +
                   FNSQLFMT(to) + " ";
    if (!rt::clip(FILTRADO).empty())
        FILTRADOOTRO += std::string(" AND ") +
                        " VAC.EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP WHERE " +
                        rt::clip(FILTRADO) + ")";
    FILTRADOOTRO += " ORDER BY VAC.EMPLEADO,VAC.F_SAL_R";
    if (debugging()) debug(" FILTRADO VAC " + FILTRADOOTRO);
    if (!VAC.send_sql(FILTRADOOTRO)) {
        // The run goes on without the cache.
        trace_line(" ERROR FILTRO VAC " + rt::error_text() + " VAC " + rt::driver_message() +
                   " LOC:FILTRADOOTRO " + FILTRADOOTRO);
        RUVAK::report_run_failure(
            "", "", GLO.F_INICIAL,
            "no se pudieron leer las vacaciones que regresan en el periodo: " + rt::error_text());
        return;
    }
    while (VAC.next()) {
        const std::string employee = VAC.EMPLEADO.clip();
        if (!m.QVAC2.get_first(
                [&](const Qvac2Entry& q) { return q.EMPLEADO_.clip() == employee; })) {
            m.QVAC2.buffer = Qvac2Entry{};
            m.QVAC2.buffer.RECORD = VAC.snapshot();
            m.QVAC2.buffer.EMPLEADO_ = employee;
            m.QVAC2.buffer.F_SAL_R_ = VAC.F_SAL_R;
            m.QVAC2.buffer.F_REG_R_ = VAC.F_REG_R;
            m.QVAC2.add_sorted([](const Qvac2Entry& a, const Qvac2Entry& b) {
                return a.EMPLEADO_.clip() < b.EMPLEADO_.clip();
            });
            if (debugging()) debug(" ADD(QVAC2) QVAC2:EMPLEADO_ " + employee);
        } else if (m.QVAC2.buffer.F_REG_R_ < VAC.F_REG_R) {
            m.QVAC2.buffer.F_REG_R_ = VAC.F_REG_R;
            m.QVAC2.put();
            if (debugging()) debug(" PUT(QVAC2) QVAC2:EMPLEADO_ " + employee);
        }
    }
    if (debugging()) debug(" RECORDS(QVAC2) " + rt::num_text(m.QVAC2.records()));
}

void Run::CARGAAXE() {
    RuvakModule& m = RUVAK::MOD;
    m.QAXE.free();
    m.QAXT.free();
    if (rt::clip(LIQ_CARGARAXE) != "S") return;
    {
        rt::OpenedHere axe(AXE);
        FILTRADOOTRO =
            "SELECT * FROM AXE INNER JOIN EMP ON AXE.EMPLEADO = EMP.EMPLEADO  WHERE "
            " EMP.TIPO_NOM = " +
            FNSQLFMT(GLO.TIPO_NOM) + " AND " + " EMP.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) +
            " AND " + " AXE.ACUMULADO < AXE.MONTO " + " AND " + " AXE.MONTO > 0  ";
        if (!rt::clip(FILTRADO).empty())
            FILTRADOOTRO += std::string(" AND ") +
                            " AXE.EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP WHERE " +
                            rt::clip(FILTRADO) + ")";
        FILTRADOOTRO += " ORDER BY EMP.APELLIDO,AXE.EMPLEADO,AXE.AUXILIO";
        if (!AXE.send_sql(FILTRADOOTRO)) {
            stop_on_failure(FILTRADOOTRO, "AXE");
            return;
        }
        while (AXE.next()) {
            m.QAXE.buffer = QaxeEntry{};
            m.QAXE.buffer.RECORD = AXE.snapshot();
            m.QAXE.buffer.N_AUXILIO1 = AXE.N_AUXILIO.str();
            m.QAXE.add_sorted([](const QaxeEntry& a, const QaxeEntry& b) {
                return a.N_AUXILIO1.clip() < b.N_AUXILIO1.clip();
            });
        }
    }
    if (debugging()) debug(" RECORDS(QAXE) " + rt::num_text(m.QAXE.records()));
    rt::OpenedHere axt(AXT);
    FILTRADOOTRO = "SELECT * FROM AXT  ORDER BY AXT.AUXILIO";
    if (!AXT.send_sql(FILTRADOOTRO)) {
        stop_on_failure(FILTRADOOTRO, "AXT");
        return;
    }
    while (AXT.next()) {
        m.QAXT.buffer = QaxtEntry{};
        m.QAXT.buffer.RECORD = AXT.snapshot();
        m.QAXT.buffer.AUXILIO1 = AXT.AUXILIO.str();
        m.QAXT.buffer.COND_PER1 = AXT.COND_PER;
        m.QAXT.buffer.COND_PER2 = rt::num_text(AXT.COND_PER);
        m.QAXT.add_sorted([](const QaxtEntry& a, const QaxtEntry& b) {
            return a.AUXILIO1.clip() < b.AUXILIO1.clip();
        });
        if (debugging())
            debug(" ADD(QAXT) QAXT:AUXILIO1 " + m.QAXT.buffer.AUXILIO1.clip() + " QAXT:COND_PER1 " +
                  rt::num_text(AXT.COND_PER) + " AXT:COND_PER " + rt::num_text(AXT.COND_PER) +
                  " QAXT:COND_PER2 " + m.QAXT.buffer.COND_PER2.clip());
    }
    if (debugging()) debug(" FIN CARGAAXE RECORDS(QAXT) " + rt::num_text(m.QAXT.records()));
}

}  // namespace payroll_run
