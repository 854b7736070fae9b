// The days of the period on which the employee belonged to listed values of one structure
// index (a project, area, cost centre, occupation or department): each change in the
// index's history splits the period into stretches, and the stretches of a listed value
// are counted, in calendar days or in the working days of given day types. A concept can
// be paid only when there are such days, or per day for them.
#include <string>
#include <vector>

#include "common/bram.h"
#include "common/structure.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/dtrv.h"
#include "data/tables/emp.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

namespace {

// True when the value occurs in the list (both clipped and upper-cased). A blank value is
// never listed: it would occur in every list.
bool listed_structure_days(std::string_view value, std::string_view list) {
    const std::string v = up(value);
    return !v.empty() && up(list).find(v) != std::string::npos;
}

struct HistoryRow {
    rt::Date FCAMBIO, FVIGENCIA;
    std::string DATOINDICEA, DATOINDICE;
};

}  // namespace

void Lq090::PROYECTO() {
    HORASLAB = 0;
    QDTRV.free();
    read_param(TBC.REVDTRV, "RevDTRV");
    if (!up_is(TBC.REVDTRV.str(), "S")) return;
    if (debugging()) debug(" Tbc:RevDTRV " + TBC.REVDTRV.str());
    read_param(TBC.INDICE, "INDICE");
    if (TBC.INDICE.blank()) return;
    if (debugging()) debug(" Tbc:INDICE " + TBC.INDICE.str());
    read_param(TBC.INDDATO1, "INDDATO1");
    read_param(TBC.INDDATO2, "INDDATO2");
    read_param(TBC.INDDATO3, "INDDATO3");
    TBC.INDICEDATO = TBC.INDDATO1.clip() + TBC.INDDATO2.clip() + TBC.INDDATO3.clip();
    if (debugging()) debug(" Tbc:INDICEDATO " + TBC.INDICEDATO.str());
    if (TBC.INDICEDATO.blank()) return;
    read_param(TBC.DIASLABR, "DiasLabR");
    CARGAQDTRV();
}

void Lq090::CARGAQDTRV() {
    NRODTRV = 0;
    FCAMBIO = rt::no_date;
    DATOINDA = "";
    FILTRADO = "SELECT * FROM DTRV WHERE DTRV.ENTIDAD = " + FNSQLFMT("EMP") + " AND " +
               "DTRV.CODIGOENTIDAD = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
               "DTRV.INDICE = " + FNSQLFMT(TBC.INDICE.str()) + " " + "ORDER BY DTRV.FCAMBIO";
    if (debugging()) debug("SI FILTRADO DTRV " + FILTRADO);
    // The history is read first: counting working days reads other tables.
    std::vector<HistoryRow> history;
    {
        rt::OpenedHere dtrv(DTRV);
        if (!DTRV.send_sql(FILTRADO)) {
            coded_stop(" ");
            return;
        }
        while (DTRV.next()) {
            if (DTRV.FVIGENCIA < GLO.F_INICIAL) continue;
            if (DTRV.FCAMBIO > GLO.F_FINAL) break;
            history.push_back(
                {DTRV.FCAMBIO, DTRV.FVIGENCIA, DTRV.DATOINDICEA.str(), DTRV.DATOINDICE.str()});
        }
    }
    for (const HistoryRow& row : history) {
        ++NRODTRV;
        if (debugging())
            debug(" DTRV:FCAMBIO  " + trace_date(row.FCAMBIO) + " DTRV:FVIGENCIA  " +
                  trace_date(row.FVIGENCIA) + " GLO:F_INICIAL  " + trace_date(GLO.F_INICIAL) +
                  " GLO:F_FINAL  " + trace_date(GLO.F_FINAL));
        FCAMBIO = row.FVIGENCIA;
        DATOIND = row.DATOINDICE;
        if (debugging())
            debug(" DTRV:DATOINDICEA  " + row.DATOINDICEA + " Tbc:INDICEDATO  " +
                  TBC.INDICEDATO.str() + " LOC:FCAMBIO  " + trace_date(FCAMBIO) + " LOC:DATOIND  " +
                  DATOIND.str());
        if (!listed_structure_days(row.DATOINDICEA, TBC.INDICEDATO.str())) continue;
        // The previous value's stretch runs up to the day before the change.
        FINI = row.FCAMBIO < GLO.F_INICIAL ? GLO.F_INICIAL : row.FCAMBIO;
        FFIN = row.FVIGENCIA > GLO.F_FINAL ? GLO.F_FINAL : row.FVIGENCIA;
        if (debugging()) debug(" LOC:FINI  " + trace_date(FINI) + " LOC:FFIN  " + trace_date(FFIN));
        QDTRV.buffer = QdtrvEntry{FINI, FFIN - 1, row.DATOINDICEA, row.DATOINDICE};
        QDTRV.add();
        DIASLAB = QDTRV.buffer.FVIGENCIA - QDTRV.buffer.FCAMBIO + 1;
        DIASLAB_();
        HORASLAB += DIASLAB;
        if (debugging())
            debug(" QDTRV:FCAMBIO " + trace_date(QDTRV.buffer.FCAMBIO) + " QDTRV:DATOINDICEA " +
                  QDTRV.buffer.DATOINDICEA.str() + " QDTRV:FVIGENCIA " +
                  trace_date(QDTRV.buffer.FVIGENCIA) + " DTRV:DATOINDICE " + row.DATOINDICE +
                  " LOC:DIASLAB " + num(DIASLAB) + " LOC:HORASLAB " + num(HORASLAB));
    }
    INDICE_EMP();
    if (debugging())
        debug(" LOC:DATOIND  " + DATOIND.str() + " Tbc:INDICEDATO  " + TBC.INDICEDATO.str() +
              " LOC:FCAMBIO  " + trace_date(FCAMBIO) + " NRODTRV# " + num(NRODTRV));
    if (!listed_structure_days(DATOIND.str(), TBC.INDICEDATO.str())) return;
    if (NRODTRV > 0) {
        // The current value counts from the last change.
        FINI = FCAMBIO;
        FFIN = GLO.F_FINAL;
        QDTRV.buffer = QdtrvEntry{FCAMBIO, GLO.F_FINAL, DATOINDA.str(), DATOIND.str()};
        QDTRV.add();
        DIASLAB = QDTRV.buffer.FVIGENCIA - QDTRV.buffer.FCAMBIO + 1;
        DIASLAB_();
        HORASLAB += DIASLAB;
        if (debugging())
            debug(" 1 QDTRV:FCAMBIO  " + trace_date(QDTRV.buffer.FCAMBIO) + " LOC:DIASLAB " +
                  num(DIASLAB) + " LOC:HORASLAB " + num(HORASLAB));
    } else {
        // No change in the period: the whole period counts.
        QDTRV.buffer = QdtrvEntry{GLO.F_INICIAL, GLO.F_FINAL, DATOIND.str(), DATOIND.str()};
        QDTRV.add();
        DIASLAB = GLO.F_FINAL - GLO.F_INICIAL + 1;
        DIASLAB_();
        HORASLAB += DIASLAB;
        if (debugging())
            debug(" 0 QDTRV:FCAMBIO  " + trace_date(QDTRV.buffer.FCAMBIO) + " LOC:DIASLAB " +
                  num(DIASLAB) + " LOC:HORASLAB " + num(HORASLAB));
    }
}

void Lq090::INDICE_EMP() {
    // Any other index keeps the new value of the last history row read.
    std::string value;
    if (employee_index_value(TBC.INDICE.str(), value)) DATOIND = value;
}

void Lq090::DIASLAB_() {
    if (up(TBC.DIASLABR.str()).empty()) return;
    HRSLAB =
        O_DIASLBNET(QDTRV.buffer.FCAMBIO, QDTRV.buffer.FVIGENCIA, TBC.DIASLABR.clip(), TBC.DEBUG);
    if (debugging())
        debug(" DIASLAB, TIPOS DIAS A BUSCAR " + TBC.DIASLABR.str() + " LOC:FiNI " +
              trace_date(QDTRV.buffer.FCAMBIO) + " LOC:FFiN " + trace_date(QDTRV.buffer.FVIGENCIA) +
              " HrsLab$ " + num(HRSLAB));
    DIASLAB = HRSLAB > 0 ? HRSLAB : 0;
    if (debugging()) debug(" LOC:DIASLAB " + num(DIASLAB) + " HrsLab$ " + num(HRSLAB));
}

}  // namespace base_type
