// The alias employees' bases of a grouping, with the period globals switched to each alias
// and put back, and the employee's own movement lines and accumulations reloaded.
#include "payroll/policies/alias_bases.h"

#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/caches.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace policy {

namespace {

// The period globals, kept while an alias's period stands in for them.
struct SavedPeriod {
    // The initialisers copy the globals at construction, so the object must be created before the
    // first switch_to.
    std::string tipo = GLO.TIPO_NOM.str(), clase = GLO.CLASE_NOM.str(), ano = GLO.ANO.str(),
                mes = GLO.MES.str(), prd = GLO.PRD.str();
    // Nothing is put back on destruction; the callers invoke this themselves before they reload
    // the employee's data.
    void restore() const {
        GLO.TIPO_NOM = tipo;
        GLO.CLASE_NOM = clase;
        GLO.ANO = ano;
        GLO.MES = mes;
        GLO.PRD = prd;
    }
};

// Writes exactly the five globals that SavedPeriod keeps. One added here must be added there too,
// or an alias's value would outlive the loop.
void switch_to(const QaliasEntry& a) {
    GLO.TIPO_NOM = a.TIPO.str();
    GLO.CLASE_NOM = a.CLASE.str();
    GLO.ANO = a.ANO.str();
    GLO.MES = a.MES.str();
    GLO.PRD = a.PERIODO.str();
}

}  // namespace

double alias_period_base(std::string_view grouping, std::uint8_t kind,
                         const std::function<void(const QmlqEntry&)>& reloaded) {
    auto& aliases = RUVAK::MOD.QALIAS;
    if (aliases.records() == 0) return 0;
    double sum = 0;
    const SavedPeriod saved;
    for (const QaliasEntry& a : aliases.entries()) {
        if (a.LIQUIDA != 1) continue;
        switch_to(a);
        // Lines cached for the previous employee code must be gone before O_BASELQ runs for this
        // one.
        GLO.QMLQ.free();
        sum += O_BASELQ(rt::clip(grouping), a.EMPLEADO.clip(), kind, GLO.WSUMAJU);
    }
    // Must precede the statement below, which takes its period from these globals; otherwise it
    // would select the last alias's period.
    saved.restore();
    GLO.QMLQ.free();
    // The employee's own lines of the period, as recorded so far.
    rt::OpenedHere mlq(MLQ);
    const std::string statement =
        "SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) + " AND " +
        " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
        " MLQ.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
        " MLQ.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
        " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + " AND " +
        " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " + " MLQ.ESTADO    <> " +
        FNSQLFMT("1") + " ORDER BY MLQ.CONCEPTO";
    // On failure GLO.QMLQ stays empty, and the sum already gathered is still returned after the
    // stop is raised.
    if (!MLQ.send_sql(statement)) {
        RUVAK::stop_named(
            "no se pudieron leer las líneas de sus otros códigos de empleado: " + rt::error_text(),
            statement + " " + rt::error_text() + " MLQ " + rt::driver_message());
        return sum;
    }
    while (MLQ.next()) {
        QmlqEntry& e = GLO.QMLQ.buffer;
        // Starts from an empty entry so that fields not assigned below cannot carry over from the
        // previous row.
        e = QmlqEntry{};
        e.CONCEPTO = MLQ.CONCEPTO.str();
        e.HORAS = MLQ.HORAS;
        e.VALOR = MLQ.VALOR;
        e.CANTIDAD = MLQ.CANTIDAD;
        GLO.QMLQ.add();
        // The callback runs after the line is queued and receives the shared buffer, which the
        // next row overwrites; it must copy whatever it wants to keep.
        if (reloaded) reloaded(e);
    }
    return sum;
}

double alias_accumulated_base(std::string_view grouping, std::uint8_t kind) {
    return alias_accumulated_base(grouping, kind, GLO.F_INICIAL);
}

double alias_accumulated_base(std::string_view grouping, std::uint8_t kind, rt::Date to) {
    return alias_accumulated_base(grouping, kind, GLO.F_I, to);
}

double alias_accumulated_base(std::string_view grouping, std::uint8_t kind, rt::Date from,
                              rt::Date to) {
    auto& aliases = RUVAK::MOD.QALIAS;
    if (aliases.records() == 0) return 0;
    double sum = 0;
    const SavedPeriod saved;
    for (const QaliasEntry& a : aliases.entries()) {
        // The comparison is strict and ignores `from`: with GLO.F_I on 1 March, an alias period
        // starting 1 March is skipped and one starting 16 March counts.
        if (a.LIQUIDA != 1 || !(GLO.F_I < a.F_INICIAL)) continue;
        GLO.QACU.free();
        switch_to(a);
        // The payroll type and class are read from GLO after switch_to, so they are the alias's
        // own.
        sum += O_SALPRO(rt::clip(grouping), a.EMPLEADO.clip(), GLO.TIPO_NOM.str(),
                        GLO.CLASE_NOM.str(), from, to, kind);
    }
    GLO.QACU.free();
    // Restored before O_CARGARACU so that the reload runs under the employee's own period.
    saved.restore();
    O_CARGARACU(GLO.F_INICIAL, GLO.F_INICIAL, EMP.EMPLEADO.str(), "1");
    return sum;
}

}  // namespace policy
