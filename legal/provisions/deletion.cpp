// The provision posting's earlier posting: the search for the rows an earlier run of the
// same kind wrote for the run's payroll types and classes, periods, parameter codes and
// vouchers, the question, and their deletion with the open consolidation rows, in the same
// transaction as the run's new lines.
#include <string>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/mcn.h"
#include "data/tables/ppr.h"
#include "data/tables/wdum.h"
#include "legal/provisions/context.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {
using prv::up;
namespace {

std::string cat() {
    const std::string c = GLO.DRIVERPEGAR.clip();
    return c.empty() ? "||" : c;
}

}  // namespace

void PrvCcoSm::ARMA_CBTEFILTRO() {
    // Every voucher of the parameters, as the lines keep it (its first 16 characters); the
    // list is never cut.
    CBTEFILTRO.clear();
    for (const std::string& v : QLCBT) {
        const std::string kept = v.size() > 16 ? v.substr(0, 16) : v;
        if (!CBTEFILTRO.empty()) CBTEFILTRO += ",";
        CBTEFILTRO += FNSQLFMT(kept);
    }
    trace_line(" LOC:CBTEFILTRO " + CBTEFILTRO);
}

std::string PrvCcoSm::posting_conditions(const std::string& kind_condition) const {
    const std::string c = " " + cat() + " ";
    std::string w = " MCN.TIPO_NOM" + c + "MCN.CLASE_NOM  >= " + FNSQLFMT(CLASEMIN) + " AND " +
                    " MCN.TIPO_NOM" + c + "MCN.CLASE_NOM <= " + FNSQLFMT(CLASEMAX) + " AND " +
                    " MCN.ANO_N" + c + "MCN.MES_N" + c + "MCN.PERIODO_N  >= " + FNSQLFMT(PRDI_) +
                    " AND " + " MCN.ANO_N" + c + "MCN.MES_N" + c +
                    "MCN.PERIODO_N <= " + FNSQLFMT(PRDF_) + " AND ";
    const std::string kind = GLO.TIPPRV.clip();
    // The special recording keeps the cost centre where the voucher is kept otherwise: its
    // lines are told by the payroll type and class of their reference instead.
    const bool special = up(opt("TOSK:PrvOTRAGRAB")) == "S";
    if (!special) w += " MCN.O_COMPRA IN (" + CBTEFILTROD + ") AND ";
    if (special) {
        w += " MCN.DOCTO_REF >= " + FNSQLFMT(CLASEMIN) + " AND " +
             " MCN.DOCTO_REF <= " + FNSQLFMT(CLASEMAX) + " AND ";
    } else {
        // The highest code followed by any group is also the run's.
        w += " MCN.DOCTO_REF  >= " + FNSQLFMT(kind + PPRINI) + " AND " +
             " ( MCN.DOCTO_REF <= " + FNSQLFMT(kind + PPRFIN) + " OR  MCN.DOCTO_REF LIKE " +
             FNSQLFMT(kind + PPRFIN + "%") + ") AND ";
    }
    w += kind_condition + FNSQLFMT(kind) + " AND " + " MCN.CODIGO_PPR  >= " + FNSQLFMT(PPRINI) +
         " AND " + " MCN.CODIGO_PPR <= " + FNSQLFMT(PPRFIN);
    // The voucher of the window when the run has one voucher; the deletion takes the same.
    if (!(QLCBT.size() >= 2 && !CBTEFILTRO.empty() && GLO.TIPPRV.str() == "V") &&
        !rt::clip(COMPROBANTE_FILTRO).empty())
        w += " AND  MCN.COMPROBANTE = " + FNSQLFMT(rt::clip(COMPROBANTE_FILTRO));
    if (!rt::clip(built_filter).empty()) w += " AND " + rt::clip(built_filter);
    return w;
}

bool PrvCcoSm::BUSCA_MCN_ANTERIOR() {
    earlier_found = false;
    deletion_pending = false;
    const std::string mode = up(TIPPROC);
    if (mode == "M") {
        PRDI_ = MESINI;
        PRDF_ = MESFIN;
    } else {
        // A periodic run, and a run of any other type, search the period numbers written.
        PRDI_ = PRDINI;
        PRDF_ = PRDFIN;
    }
    CBTEFILTROD = CBTEFILTRO.empty() ? FNSQLFMT(PPR.COMPROBANTE.clip()) : CBTEFILTRO;
    trace_line(" RECORDS(QLCBT) " + std::to_string(QLCBT.size()) + " LOC:CBTEFILTRO " + CBTEFILTRO +
               " Glo:TipPrv " + GLO.TIPPRV.clip());
    trace_line(" LOC:CBTEFILTROD " + CBTEFILTROD + " LOC:CBTEFILTRO " + CBTEFILTRO);
    search_where = posting_conditions(" MCN.TIPO_PPR = ");
    const std::string sql =
        "SELECT MCN.EMPLEADO FROM MCN,EMP  WHERE  MCN.EMPLEADO = "
        "EMP.EMPLEADO  AND " +
        search_where + " LIMIT 1";
    trace_line(" LimpiarMCN_CLA " + sql);
    {
        rt::OpenedHere w(WDUM);
        WDUM.send_sql(sql);
        if (ERROR_SQL(sql)) {
            write_failed = true;
            return false;
        }
        while (WDUM.next()) earlier_found = true;
        rt::clear_error();
    }
    if (earlier_found) GLO.DESCRIP = "Borrando " + PPR.CODIGO.clip() + " " + PPR.DESCRIPCION.clip();
    trace_line(" Records(RecordQue) " + std::to_string(earlier_found ? 1 : 0));
    return true;
}

bool PrvCcoSm::Procese_queue() {
    trace_line(" Procese_queue Records(RecordQue) " + std::to_string(earlier_found ? 1 : 0));
    if (!earlier_found) return true;
    // Deleted with the run's first write, in its transaction.
    deletion_pending = true;
    return true;
}

bool PrvCcoSm::BORRA_MCN() {
    const std::string from = " FROM MCN,EMP  WHERE  MCN.EMPLEADO = EMP.EMPLEADO  AND " +
                             posting_conditions(" MCN.TIPO_PPR     = ");
    {
        const std::string count = "SELECT COUNT(*)" + from;
        rt::OpenedHere w(WDUM);
        WDUM.send_sql(count);
        if (ERROR_SQL(count)) return false;
        while (WDUM.next()) deleted_lines = static_cast<long>(rt::to_number(WDUM.C1.str()));
        rt::clear_error();
    }
    const std::string sql = " DELETE MCN" + from;
    trace_line(" DELETE_CLA " + sql);
    trace_line(" ya va a borrar Mcn " + sql);
    rt::OpenedHere m(MCN);
    MCN.send_sql(sql);
    return !ERROR_SQL(sql);
}

bool PrvCcoSm::BORRA_ECSE() {
    if (up(opt("Tosk:MLQDistrbCPT")) != "S") return true;
    // The balances are written by the vacation consolidation; without its table there is
    // nothing to delete.
    if (!rt::thread_connection().table_exists("ECSE")) return true;
    const std::string c = " " + cat() + " ";
    std::string sql =
        " DELETE ECSE FROM ECSE,EMP  WHERE  ECSE.EMPLEADO = EMP.EMPLEADO  AND "
        " ECSE.TIPO_NOM" +
        c + "ECSE.CLASE_NOM  >= " + FNSQLFMT(CLASEMIN) + " AND " + " ECSE.TIPO_NOM" + c +
        "ECSE.CLASE_NOM <= " + FNSQLFMT(CLASEMAX) + " AND " + " ECSE.ANO" + c + "ECSE.MES" + c +
        "ECSE.PRD  >= " + FNSQLFMT(PRDI_) + " AND " + " ECSE.ANO" + c + "ECSE.MES" + c +
        "ECSE.PRD <= " + FNSQLFMT(PRDF_) + " AND " + " ECSE.ESTADO = " + FNSQLFMT(" ");
    if (!rt::clip(built_filter).empty()) sql += " AND " + rt::clip(built_filter);
    rt::OpenedHere w(WDUM);
    WDUM.send_sql(sql);
    return !ERROR_SQL(sql);
}

void PrvCcoSm::begin_reads() {
    rt::Connection& c = rt::thread_connection();
    if (reads_open || tx || c.postgres() || c.in_transaction()) return;
    reads_open = c.exec("BEGIN");
    if (!reads_open) rt::clear_error();
}

void PrvCcoSm::end_reads() {
    if (!reads_open) return;
    reads_open = false;
    rt::Connection& c = rt::thread_connection();
    // A transaction that only read has nothing to keep: its end cannot lose a row.
    if (!c.exec("COMMIT")) c.exec("ROLLBACK");
    rt::clear_error();
}

bool PrvCcoSm::begin_writes() {
    if (write_failed) return false;
    if (tx) return true;
    end_reads();
    tx = std::make_unique<rt::Transaction>();
    if (!tx->active()) {
        trace_line(" No se pudo iniciar la transaccion " + rt::error_text() + " " +
                   rt::driver_message());
        out->failures++;
        rt::count_failure();
        write_failed = true;
        return false;
    }
    if (deletion_pending) {
        deletion_pending = false;
        if (!BORRA_MCN() || !BORRA_ECSE()) {
            write_failed = true;
            return false;
        }
    }
    return true;
}

bool PrvCcoSm::end_writes() {
    // The lines still held are added (or refused) before the run's outcome is decided.
    held_lines.send();
    if (!tx && deletion_pending && !write_failed) begin_writes();
    if (!tx) return !write_failed;
    bool ok = false;
    if (write_failed) {
        tx->rollback();
        deleted_lines = 0;
        trace_line(" Proceso deshecho: la contabilizacion anterior queda como estaba");
    } else {
        ok = tx->commit();
        if (!ok) {
            trace_line(" No se pudo confirmar la transaccion " + rt::error_text() + " " +
                       rt::driver_message());
            out->failures++;
            rt::count_failure();
            deleted_lines = 0;
        }
    }
    tx.reset();
    return ok;
}

}  // namespace DEMLA
