// The base-type policy's working days under an index value: the days from the day after
// the last payroll payment to the retirement during which the employee's value of one of
// his assignment fields (project, area, cost centre, trade, department) was one of the
// concept's values, from the employee's structure history and his current value.
#include <string>

#include "common/bram.h"
#include "common/structure.h"
#include "common/workdays.h"
#include "data/tables/dtrv.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/contract.h"

namespace basetype {

namespace {

std::string up_index_days(std::string_view s) {
    return rt::upper(rt::clip(s));
}

struct IndexDays {
    explicit IndexDays(Ldf90& policy) : p(policy) {}
    Ldf90& p;
    rt::Date F_ULT_P, F_FINPAGO, FCAMBIO, FINI, FFIN, QDTRVFCAMBIO, QDTRVFVIGENCIA;
    double DIASLAB = 0;
    std::string DATOIND;

    // A value among the accepted ones: inside their joined list, a blank value never.
    bool accepted(std::string_view value) const {
        const std::string v = up_index_days(value);
        return !v.empty() && up_index_days(p.TBD.INDICEDATO.str()).find(v) != std::string::npos;
    }
    void count_stretch() {
        const std::string types = up_index_days(p.TBD.DIASLABR.str());
        if (types.empty()) return;
        const double net = O_DIASLBNET(QDTRVFCAMBIO, QDTRVFVIGENCIA, types, p.TBD.DEBUG);
        DIASLAB = net > 0 ? net : 0;
    }
    void INDICE_EMP() {
        // Any other index keeps the value the history left.
        std::string value;
        if (employee_index_value(p.TBD.INDICE.str(), value)) DATOIND = rt::fit_at_most(value, 20);
    }
    void CARGAQDTRV() {
        long count = 0;
        FCAMBIO = rt::no_date;
        const std::string FILTRADO =
            "SELECT * FROM DTRV WHERE DTRV.ENTIDAD = " + FNSQLFMT("EMP") + " AND " +
            "DTRV.CODIGOENTIDAD = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
            "DTRV.INDICE = " + FNSQLFMT(p.TBD.INDICE.str()) + " " + "ORDER BY DTRV.FCAMBIO";
        if (p.debugging()) p.debug("SI FILTRADO DTRV " + FILTRADO);
        rt::OpenedHere dtrv(DTRV);
        if (!DTRV.send_sql(FILTRADO)) {
            settlement::statement_failed(
                rt::error_text() + " DTRV " + rt::driver_message() + " " + FILTRADO, FILTRADO);
            return;
        }
        while (DTRV.next()) {
            if (DTRV.FVIGENCIA < F_ULT_P) continue;
            if (F_FINPAGO < DTRV.FCAMBIO) break;
            ++count;
            FCAMBIO = DTRV.FVIGENCIA;
            DATOIND = DTRV.DATOINDICE.str();
            // The row holds its former value from its start to the day before its end.
            if (accepted(DTRV.DATOINDICEA.str())) {
                FINI = DTRV.FCAMBIO < F_ULT_P ? F_ULT_P : DTRV.FCAMBIO;
                FFIN = F_FINPAGO < DTRV.FVIGENCIA ? F_FINPAGO : DTRV.FVIGENCIA;
                QDTRVFCAMBIO = FINI;
                QDTRVFVIGENCIA = FFIN - 1;
                DIASLAB = FFIN - FINI;
                count_stretch();
                p.HORASLAB += DIASLAB;
            }
        }
        INDICE_EMP();
        if (!accepted(DATOIND)) return;
        // The last stretch, up to the retirement, both ends counted.
        QDTRVFCAMBIO = count > 0 ? FCAMBIO : F_ULT_P;
        DIASLAB = F_FINPAGO - QDTRVFCAMBIO + 1;
        QDTRVFVIGENCIA = F_FINPAGO;
        count_stretch();
        p.HORASLAB += DIASLAB;
    }
};

}  // namespace

void PROYECTO(Ldf90& p) {
    Grptbc& t = p.TBD;
    p.HORASLAB = 0;
    t.REVDTRV = p.setting("Ldf:RevDTRV", 4);
    if (up_index_days(t.REVDTRV.str()) != "S") return;
    t.INDICE = p.setting("Ldf:INDICE", 20);
    if (up_index_days(t.INDICE.str()).empty()) return;
    t.INDDATO1 = p.setting("Ldf:INDDATO1", 20);
    t.INDDATO2 = p.setting("Ldf:INDDATO2", 20);
    t.INDDATO3 = p.setting("Ldf:INDDATO3", 20);
    t.INDICEDATO = t.INDDATO1.clip() + t.INDDATO2.clip() + t.INDDATO3.clip();
    if (up_index_days(t.INDICEDATO.str()).empty()) return;
    if (LQE.F_ULP.day_number() <= 0) {
        trace_line("Indique ultimo pago de nomina LDF90 EMPLEADO " + LQE.EMPLEADO.str());
        return;
    }
    IndexDays d(p);
    d.F_ULT_P = LQE.F_ULP + 1;
    if (d.F_ULT_P < EMP.F_ANTIGUEDAD) d.F_ULT_P = EMP.F_ANTIGUEDAD;
    d.F_FINPAGO = up_index_days(VLD.F_RET_INCL.str()) == "S" ? LQE.F_RETIRO - 1 : LQE.F_RETIRO;
    t.DIASLABR = p.setting("Ldf:DiasLabR", 12);
    d.CARGAQDTRV();
}

}  // namespace basetype
