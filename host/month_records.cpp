#include "host/month_records.h"

#include "data/globals.h"
#include "runtime/errors.h"
#include "runtime/sql.h"

namespace host {

int hold_month_records(data::MonthRecordsLock& lock, const std::string& process,
                       const std::string& what, std::int32_t calendar, std::ostream& err) {
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
    const auto outcome = lock.take(rt::thread_connection(), data::MonthRecordsLock::Side::Reader,
                                   process, year, month, WEP.USUARIO.clip());
    if (outcome == data::RunLock::Outcome::Held) {
        const data::RunLockHolder& h = lock.holder();
        err << "nomina: " << what << " no se hace mientras la autoliquidación de " << year << "/"
            << month << " está en curso"
            << (h.process.empty() ? std::string() : " (" + data::holder_text(h) + ")")
            << "; espere a que termine\n";
        rt::count_failure();
        return 4;
    }
    if (outcome == data::RunLock::Outcome::Failed) {
        err << "nomina: no se pudo tomar el bloqueo de los registros de autoliquidación de " << year
            << "/" << month << ": " << lock.why() << "\n";
        rt::count_failure();
        return 5;
    }
    const long unfinished = lock.unfinished(calendar);
    if (unfinished < 0) {
        err << "nomina: no se pudo leer el estado de la autoliquidación de " << year << "/" << month
            << ": " << lock.why() << "\n";
        rt::count_failure();
        lock.release();
        return 5;
    }
    if (unfinished > 0) {
        err << "nomina: la autoliquidación de " << year << "/" << month
            << " no terminó: ejecútela de nuevo (" << unfinished
            << (unfinished == 1 ? " empleado quedó" : " empleados quedaron") << " a medias; "
            << what << " no se hace)\n";
        rt::count_failure();
        lock.release();
        return 1;
    }
    return 0;
}

}  // namespace host
