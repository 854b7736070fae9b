// The self-assessment rows of the run's selection, loaded with their administrator code
// and branch tax number, the selection's employees, and the deletion of the selection's
// earlier lines.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/statistics.h"
#include "data/tables/ama.h"
#include "data/tables/ciu.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/mua.h"
#include "data/tables/pais.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/trace.h"

namespace TOSK4 {

namespace {

bool qemp_less(const QempEntry& a, const QempEntry& b) {
    return rt::compare_text(a.EMPLEADO.str(), b.EMPLEADO.str()) < 0;
}

}  // namespace

std::string novelty_positions(std::string_view v) {
    std::string out(12, ' ');
    for (std::size_t i = 0; i < 12 && i < v.size(); ++i) {
        if (static_cast<unsigned char>(v[i]) > ' ') out[i] = v[i];
    }
    return out;
}

bool Wingenmua17::find_selected(const std::string& code) {
    // The selection is kept in employee order: the employee is found by halving, not by a
    // pass over every employee before him (the run would grow with the square of the staff).
    return find_in_order(
        QEMP, [](const QempEntry& e) -> const auto& { return e.EMPLEADO; }, code);
}

std::int32_t Wingenmua17::selected_record(const std::string& code) const {
    const long at = position_in_order(
        QEMP, [](const QempEntry& e) -> const auto& { return e.EMPLEADO; }, code);
    return at ? QEMP.entries()[static_cast<std::size_t>(at - 1)].CNSEMP : 0;
}

void Wingenmua17::CARGA_AMA() {
    EMPLEADO = "";
    rt::OpenedHere ama(AMA), ser(SER), suc(SUC), esv(ESV), ess(ESS), emp(EMP);
    if (!WEB) {
        rt::OpenedHere wqbs(WQBS);
        PROGRESS_TOTAL = WQBS.send_sql("SELECT COUNT(*) FROM " + EMP_TABLE) && WQBS.next()
                             ? static_cast<long>(rt::to_long(WQBS.C1.str()))
                             : 0;
        if (rt::Control* bar = control("?AVANCE")) {
            bar->low = 0;
            bar->high = PROGRESS_TOTAL;
        }
        AVANCE = 0;
    }
    const std::string period = " AMA.ANO = " + FNSQLFMT(VAR.ANO_A) + " AND " +
                               " AMA.MES = " + FNSQLFMT(VAR.MES_M) + " AND " +
                               " AMA.CNSCAT = " + FNSQLFMT(VAR.CNSCAT);
    if (SUCMARCADAS == 1) {
        SQL = " SELECT * FROM AMA  WHERE" + period + " AND " + " AMA.SUCURSAL IN (" +
              rt::clip(LISTA) + ")";
    } else {
        SQL = " SELECT * FROM AMA  WHERE " + period;
    }
    SQL += employee_conditions("AMA", true,
                               " AMA.EMPLEADO IN(SELECT EMP.EMPLEADO FROM " + EMP_TABLE + " ");
    // The selected employees' rows in one read, for every pass of the run.
    keep_run_employees(SQL.substr(SQL.find(" WHERE") + 6));
    SQL += " ORDER BY EMPLEADO,SERVICIO";
    debug(" FILTRADO AMA " + SQL);
    trace(" CARGA_AMA FILTRADO AMA " + SQL);
    // Read as the loop goes: QAMA keeps each row's key, and the walk reads the row again.
    AMA.send_sql_streaming(SQL);
    ERROR_SQL();
    const std::string debug_employee = rt::upper(P.Tosk4_GenMUADebugE.clip());
    long pass = 0;
    while (AMA.next()) {
        if (!WEB) {
            event_pass(pass);
            VAR.DESCRIP = "Cargando AMA del empleado " + AMA.EMPLEADO.str();
            ++AVANCE;
            redisplay();
        }
        if (!debug_employee.empty()) {
            DEBUG = rt::upper(AMA.EMPLEADO.clip()) == debug_employee ? 1 : 0;
        }
        SER.clear();
        SER.SERVICIO = AMA.SERVICIO.str();
        if (!SER.get(SER.SERLLAVE)) {
            trace("No se encuentra AMA:SERVICIO " + AMA.SERVICIO.str() + " AMA:EMPLEADO " +
                  AMA.EMPLEADO.str() + " AMA:CNSAMA " + std::to_string(AMA.CNSAMA));
            continue;
        }
        SUC.clear();
        SUC.SUCURSAL = AMA.SUCURSAL.str();
        if (!KEPT_ROWS.get(SUC, *SUC.SUCLLAVE)) SUC.clear();
        ESV.clear();
        ESV.EMP_SS = AMA.EMP_SS.str();
        ESV.SUCURSAL = AMA.SUCURSAL.str();
        ESV.SERVICIO = AMA.SERVICIO.str();
        if (!KEPT_ROWS.get(ESV, *ESV.ESVLLAVE)) {
            ESV.clear();
        }
        ESS.clear();
        if (!ESV.CODIGO.blank()) {
            codigo = ESV.CODIGO.str();
        } else {
            ESS.EMP_SS = AMA.EMP_SS.str();
            if (!ESS.get(ESS.ESSLLAVE)) ESS.clear();
            codigo = ESS.CODIGO.str();
        }
        debug(" ESS:EMP_SS " + ESS.EMP_SS.clip() + " ESS:CODIGO " + ESS.CODIGO.clip() +
              " ESV:EMP_SS " + ESV.EMP_SS.clip() + " ESV:SUCURSAL " + ESV.SUCURSAL.clip() +
              " ESV:SERVICIO " + ESV.SERVICIO.clip() + " ESV:CODIGO " + ESV.CODIGO.clip());
        if (codigo.blank()) {
            trace("-----No se encuentra codigo de : " + AMA.EMP_SS.str() + " " +
                  ESS.DESCRIPCION.str() + " Servicio " + AMA.SERVICIO.str() + " " +
                  SER.DESCRIPCION.str() + " empleado " + AMA.EMPLEADO.str());
        }
        AMA.NOVEDAD = novelty_positions(AMA.NOVEDAD.str());
        QAMA.buffer = QamaEntry{};
        QAMA.buffer.CNSAMA = AMA.CNSAMA;
        QAMA.buffer.CODIGO = codigo.str();
        QAMA.buffer.NIT = SUC.NIT.str();
        QAMA.buffer.EMPLEADO = AMA.EMPLEADO.str();
        QAMA.buffer.SUCURSAL = AMA.SUCURSAL.str();
        QAMA.add();
        debug(" QAMA " + AMA.EMPLEADO.clip() + " " + AMA.SUCURSAL.clip() + " " +
              AMA.SERVICIO.clip() + " " + QAMA.buffer.CODIGO.clip() + " " + QAMA.buffer.NIT.clip());
        if (AMA.EMPLEADO.str() != EMPLEADO.str()) {
            const std::string code = rt::upper(AMA.EMPLEADO.clip());
            if (!find_selected(code)) {
                QEMP.buffer = QempEntry{};
                QEMP.buffer.EMPLEADO = code;
                QEMP.buffer.DOCTO_IDENT = rt::upper(AMA.DOCTO_IDENT.clip());
                QEMP.buffer.COL_EXT = "0";
                QEMP.buffer.CDG_CCF = rt::upper(AMA.CDG_CCF.clip());
                COL_EXT2();
                QEMP.add_sorted(qemp_less);
                trace(" ADD QEMP EMPLEADO " + AMA.EMPLEADO.str() + " Grabado pa el Proceso " +
                      " QEMP:CDG_CCF " + QEMP.buffer.CDG_CCF.clip() + " AMA:CDG_CCF " +
                      AMA.CDG_CCF.clip());
            }
            EMPLEADO = AMA.EMPLEADO.str();
        }
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
}

void Wingenmua17::COL_EXT2() {
    if (!get_emp(QEMP.buffer.EMPLEADO.clip())) return;
    QEMP.buffer.CNSEMP = EMP.CNSEMP;
    rt::OpenedHere ciu(CIU), dep(DEP), pais(PAIS);
    COL_EXT();
    if (COL_EXT_MARK == 1) QEMP.buffer.COL_EXT = "1";
    debug(" COL_EXT2 " + EMP.EMPLEADO.clip() + " QEMP:COL_EXT " + QEMP.buffer.COL_EXT.str());
}

bool Wingenmua17::refresh_read_statistics() {
    // A server plans each employee's reads of the movement and the novelties by its
    // statistics of those tables, which the month's payroll and self-assessment have just
    // written in bulk: without them it may walk the whole month's rows for each line. Only
    // the columns those reads select by (the whole tables cost several times more), taken
    // outside the run's transaction; a table it may not analyse is left as it is. The
    // period too (a vacation's paying period is read by it and the employee: planned blind,
    // the period's index walks every employee's rows of the period), and the accumulations
    // and the groupings their sums join.
    const std::string mlq = DESTINO_MLQ.empty() ? MLQ_TABLE : DESTINO_MLQ;
    return data::refresh_statistics(
        rt::thread_connection(),
        mlq +
            " (EMPLEADO, ANO, MES, PERIODO, ESTADO, CONCEPTO, SUCURSALAMA), NVS (ANO, MES, "
            "EMPLEADO, SERVICIO, SUCURSAL, EMP_SS, COD_NOVEDAD, CNSCAT), ACU (EMPLEADO, ANO, "
            "MES, CONCEPTO, SUCURSALAMA), CAD (AGRUPACION, CONCEPTO)");
}

bool Wingenmua17::refresh_line_statistics() {
    // The lines just committed are read next by the return's own checks, the PILA file and
    // its posting (by period, calendar, employee and branch): planned by statistics of an
    // empty or older table the server may walk the whole table for each of the month's
    // rows.
    return data::refresh_statistics(rt::thread_connection(),
                                    "MUA (PER_APO, CNSCAT, EMPLEADO, SUCURSAL, TIPO_COTIZANTE)");
}

void Wingenmua17::VERIFICA_MUA() {
    debug(" Inicia Verifica Mua");
    rt::OpenedHere mua(MUA);
    SQL = " SELECT * FROM MUA  WHERE  MUA.PER_APO = " +
          FNSQLFMT(VAR.ANO_A.clip() + VAR.MES_M.clip()) + " AND " +
          " MUA.CNSCAT = " + FNSQLFMT(VAR.CNSCAT);
    if (SUCMARCADAS == 1) SQL += " AND  MUA.SUCURSAL IN (" + rt::clip(LISTA) + ")";
    SQL += employee_conditions("MUA", true,
                               " MUA.EMPLEADO IN (SELECT EMP.EMPLEADO FROM " + EMP_TABLE + " ");
    trace(" VERIFICA_MUA FILTADO " + SQL);
    // The deletion and the lines written after it are one transaction: a run that stops
    // leaves the selection's lines as they were.
    // The movement's other database is attached before the transaction, or not at all.
    DESTINO_CHECKED = false;
    mlq_from();
    refresh_read_statistics();
    TX.emplace();
    if (!TX->active()) {
        TX.reset();
        halt(" No se pudo iniciar la transaccion de la generacion " + rt::error_text() + " " +
             rt::driver_message());
        return;
    }
    // The earlier lines taken as their keys (and employees, for the trace) alone, then
    // deleted one by one: a deletion never meets a read in progress.
    if (!MUA.send_sql_streaming(SQL)) {
        ERROR_SQL();
        HALTED = true;
        return;
    }
    struct Earlier {
        std::int32_t line;
        std::string employee;
    };
    std::vector<Earlier> earlier;
    while (MUA.next()) earlier.push_back({MUA.CNSMUA, MUA.EMPLEADO.str()});
    if (rt::error_code() != rt::kNoRecordAvailable) {
        ERROR_SQL();
        HALTED = true;
        return;
    }
    long pass = 0;
    for (const Earlier& e : earlier) {
        event_pass(pass);
        debug("Borrando MUA Empleado " + e.employee + " MUA:CNSMUA " + std::to_string(e.line));
        MUA.clear();
        MUA.CNSMUA = e.line;
        MUA.EMPLEADO = e.employee;
        if (!MUA.remove()) {
            halt(" VERIFICA_MUA no se pudo borrar la linea " + std::to_string(e.line) + " " +
                 rt::error_text() + " " + rt::driver_message());
            return;
        }
        ++module_state().deleted;
    }
}

}  // namespace TOSK4
