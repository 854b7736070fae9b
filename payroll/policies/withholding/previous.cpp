// What the month already withheld: the withholding is computed on the month's income, so
// the withholding recorded in this period ("Cpt_Rft", the alias records' too), in the
// earlier periods of the month, on advances ("Cpt_RftAnt") and the concept's novelties of
// operation "5" are taken off it; an excess is refunded under "Campo_2" as an earning, or
// reported to the office as a run message when no refund concept is set.
#include <cstdint>
#include <string>
#include <vector>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nvn.h"
#include "payroll/policies/withholding/lq074.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace withholding {

void Lq074::BUSCARPAGOSANT() {
    if (wIndMns == 0 && !up_is(TBC.BUSCAMES.str(), "S")) return;
    UBICARRFTPRD();
    PAGOS_ANTER();
}

void Lq074::UBICARRFTPRD() {
    reported_payments = 0;
    rt::OpenedHere nvn(NVN);
    // The first policy selects numbers and reads each row by its key; the second takes
    // whole rows as selected.
    const std::string statement =
        std::string(second() ? "SELECT * FROM NVN  WHERE  NVN.TIPO_NOM = "
                             : "SELECT NVN.CNSNVN FROM NVN  WHERE  NVN.TIPO_NOM = ") +
        FNSQLFMT(EMP.TIPO_NOM) + " AND " + " NVN.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM) + " AND " +
        " NVN.ANO = " + FNSQLFMT(GLO.ANO) + " AND " + " NVN.MES = " + FNSQLFMT(GLO.MES) + " AND " +
        " NVN.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " +
        " NVN.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
        " NVN.CONCEPTO = " + FNSQLFMT(concept_code());
    if (!NVN.send_sql(statement)) {
        full_sql_stop(statement);
        return;
    }
    // The numbers first, then each row by its key (a row that cannot be read is passed over).
    std::vector<std::int32_t> numbers;
    if (second()) {
        while (NVN.next())
            if (NVN.OPERACION.clip() == "5") reported_payments += NVN.VALOR;
    } else {
        while (NVN.next()) numbers.push_back(NVN.CNSNVN);
    }
    for (const std::int32_t number : numbers) {
        NVN.clear();
        NVN.CNSNVN = number;
        if (!NVN.get(NVN.NVNLLAVE0)) continue;
        if (NVN.OPERACION.clip() == "5") reported_payments += NVN.VALOR;
    }
    if (debugging())
        debug(" UBICARRFTPRD Pagos reportados en el periodo " + rt::num_text(reported_payments));
}

void Lq074::PAGOS_ANTER() {
    double month_total = 0;
    if (GRPPRF.CPT_RFT.blank()) {
        trace_line(std::string(second() ? "" : "   ") +
                   "Falta Agrupacion de Ref.Fuente en variable Cpt_Rft ");
    } else {
        // This period's withholding, the alias records' included.
        double period_total = O_BASELQ(GRPPRF.CPT_RFT.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        LOC.AGRBASEALIAS = GRPPRF.CPT_RFT.str();
        LOC.TIPOALIAS = 0;
        BASELQALIAS();
        period_total += WBaseLqAlias;
        // The earlier periods of the month, then this one.
        month_total = O_SALPRO(GRPPRF.CPT_RFT.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                               EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
        LOC.AGRBASEALIAS = GRPPRF.CPT_RFT.str();
        LOC.TIPOALIAS = 0;
        SALPROALIAS();
        month_total += WSalproAlias + period_total;
        if (debugging())
            debug(" Pagos Retencion " + rt::num_text(period_total) + " Valor Rfte Total " +
                  rt::num_text(month_total));
    }
    // Advances, from the start of the month's periods to the end of the accumulation.
    if (TBC.MNJANTICIPOS.clip() == "S" && !GRPPRF.CPT_RFTANT.blank()) {
        const double advances =
            O_SALPRO(GRPPRF.CPT_RFTANT.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                     EMP.CLASE_NOM.str(), GLO.F_I, LOC.FFINACU, 0);
        if (debugging()) debug(" Valor Rfte Anteriores Anticipos " + rt::num_text(advances));
        month_total += advances;
    }
    GLO.W_VLR_LIQ -= month_total + reported_payments;
    LOC.PAGOANT = month_total;
    LOC.DESFINAL = GLO.W_VLR_LIQ;
    if (GLO.W_VLR_LIQ >= 0) return;
    // More was withheld than is due.
    if (TBC.CAMPO_2.blank()) {
        O_CREAMG("Devolucion de Retencion Fuente " + rt::num_text(GLO.W_VLR_LIQ));
        return;
    }
    GLO.W_VLR_LIQ = -GLO.W_VLR_LIQ;
    GLO.TAB_C.buffer.TIPO = "1";
    GLO.TAB_C.buffer.CONCEPTO = TBC.CAMPO_2.clip();
    noliquidar = 0;
    refund_moved = 1;
}

}  // namespace withholding
