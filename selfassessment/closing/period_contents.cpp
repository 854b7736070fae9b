#include "selfassessment/closing/period_contents.h"

#include <string>

#include "common/money.h"
#include "common/sql_literals.h"
#include "data/tables/wdum.h"
#include "data/writer_locks.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace QIRNA {

namespace {

// The one number a statement gives; -1 when it failed.
long counted(const std::string& sql) {
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql) || !WDUM.next()) return -1;
    const long n = static_cast<long>(rt::to_number(WDUM.C1.clip()));
    rt::clear_error();
    return n;
}

std::string of_records(long n, const char* one, const char* many) {
    return amounts::count(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool period_contents(const std::string& year, const std::string& month, std::int32_t calendar,
                     PeriodContents& out) {
    out = PeriodContents{};
    const std::string of_month = " FROM AMA WHERE AMA.ANO = " + FNSQLFMT(year) +
                                 " AND AMA.MES = " + FNSQLFMT(month) +
                                 " AND AMA.CNSCAT = " + FNSQLFMT(calendar);
    out.records = counted("SELECT COUNT(*)" + of_month);
    out.employees = counted("SELECT COUNT(DISTINCT AMA.EMPLEADO)" + of_month);
    out.lines = counted("SELECT COUNT(*) FROM MUA WHERE MUA.PER_APO = " + FNSQLFMT(year + month) +
                        " AND MUA.CNSCAT = " + FNSQLFMT(calendar));
    if (out.records < 0 || out.employees < 0 || out.lines < 0) return false;
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql("SELECT CAT.ANO, CAT.MES FROM CAT WHERE CAT.TIPO_PLANILLA = 'I' AND "
                       "(CAT.ESTADO = '' OR CAT.ESTADO IS NULL) AND (CAT.ANO < " +
                       FNSQLFMT(year) + " OR (CAT.ANO = " + FNSQLFMT(year) + " AND CAT.MES < " +
                       FNSQLFMT(month) + ")) ORDER BY CAT.ANO, CAT.MES"))
        return false;
    if (WDUM.next()) out.earlier_open = WDUM.C1.clip() + "/" + WDUM.C2.clip();
    rt::clear_error();
    return true;
}

std::string closing_refusal(const std::string& year, const std::string& month,
                            const PeriodContents& c) {
    if (c.records > 0 || c.earlier_open.empty()) return {};
    return "El período de autoliquidación " + year + "/" + month +
           " no tiene registros de autoliquidación y el período " + c.earlier_open +
           " sigue abierto: cierre primero " + c.earlier_open + "; no se cerró nada";
}

std::string closing_question(const std::string& year, const std::string& month,
                             const PeriodContents& c) {
    return "¿Cierra el período de autoliquidación " + year + "/" + month + "? Tiene " +
           of_records(c.records, "registro", "registros") + " de autoliquidación de " +
           of_records(c.employees, "empleado", "empleados") + " y " +
           of_records(c.lines, "línea", "líneas") +
           " de la planilla integrada; el cierre pasa los cambios de salario del mes a las "
           "afiliaciones y el período no se vuelve a abrir.";
}

int take_closing_locks(data::WriterLocks& closing, data::MonthRecordsLock& records,
                       const std::string& year, const std::string& month, std::int32_t calendar,
                       std::string& why) {
    why.clear();
    const auto taken = closing.take("CierreAutoliquidacion",
                                    {data::one_unit("autoliquidacion " + year + "-" + month, "I")});
    if (taken != data::WriterLocks::Outcome::Taken) {
        why = closing.refused_by_holder()
                  ? "El cierre del período " + year + "/" + month + " ya está en curso (" +
                        data::holder_text(closing.holder()) + "); espere a que termine"
                  : "No se pudo tomar el bloqueo del cierre " + year + "/" + month + ": " +
                        closing.why();
        return closing.refused_by_holder() ? 4 : 5;
    }
    const int status = data::hold_month_records(records, "Beno2:Aut506", "el cierre del período",
                                                year, month, calendar, why);
    if (status != 0) closing.release();
    return status;
}

}  // namespace QIRNA
