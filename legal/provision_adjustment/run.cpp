// The contribution adjustment's run: the year's values, the novelty codes and service, the
// parameter rows of the kind, the groupings, the occupation groups and the employees of the
// return with an entry and a retirement, the checks that end a run, and then, all in one
// transaction, the earlier adjustment of each row deleted and each employee worked.
#include <algorithm>
#include <string>

#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/cpc.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/mua.h"
#include "data/tables/ogr.h"
#include "data/tables/ppr.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "legal/provision_adjustment/context.h"
#include "legal/tosk.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace TOSK {
namespace {

// Trims and upper-cases, so that %PINI% is recognised in either case and the QOGR entries sort
// alike whatever their case.
std::string up_provision_adjustment_run(const std::string& v) {
    return rt::upper(rt::clip(v));
}

}  // namespace

// Judges the runtime's last error, so it must follow its statement at once. No record available is
// not a failure. On a real one the message is traced and shown by rt::stop, the statement goes to
// the clipboard, and true tells the caller to give up.
bool AjusPrvCco::failed_statement(const std::string& what, const std::string& statement) {
    const bool failed =
        rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable;
    if (!failed) return false;
    const std::string text =
        rt::error_text() + what + " " + rt::driver_message() + " " + rt::clip(statement);
    trace_line(text);
    rt::set_clipboard(rt::clip(statement));
    rt::stop(text);
    return true;
}

// Works in four stages that must keep their order: load the queues, run the checks, ask about
// earlier adjustments, then delete and rewrite inside one transaction. Each return before the
// transaction leaves the month's posting untouched. The queues are emptied first because the
// loaders only append.
void AjusPrvCco::PROCESO() {
    QPPR.clear();
    QCADL.clear();
    QOGR.clear();
    QMUA.clear();
    QEMP.clear();
    pini_rows = other_rows = 0;
    {
        rt::OpenedHere v(VSY);
        VSY.send_sql("SELECT * FROM VSY");
        if (failed_statement("", "SELECT * FROM VSY")) return;
        if (!VSY.next()) VSY.clear();
        // Clears what reading past the last row may leave, so the next failed_statement judges
        // only its own statement.
        rt::clear_error();
    }
    // The year's SALARIOS parameter replaces the value read from the VSY row. If it is not above 0
    // the run warns and goes on; with 0, no piece with a positive base counts as being at the
    // minimum in CONTROL_REDONDEO.
    VSY.SAL_MIN_LEGA = rt::to_number(LEERESSO_P(TOSK::MOD.ANO_A.clip(), "SALARIOS", 1));
    if (!(VSY.SAL_MIN_LEGA > 0)) {
        rt::notice("Tabla ESSO SAL_MIN_LEGA = 0  ", "Atención", rt::Icon::Hand);
        VSY.SAL_MIN_LEGA = 0;
    }
    {
        rt::OpenedHere p(PSS);
        PSS.send_sql("SELECT * FROM PSS");
        if (failed_statement(" PSS", "SELECT * FROM PSS")) return;
        if (!PSS.next()) PSS.clear();
        rt::clear_error();
    }
    {
        rt::OpenedHere s(SER);
        const std::string sql = "SELECT * FROM SER  ORDER BY SER.SERVICIO";
        SER.send_sql(sql);
        if (failed_statement("", sql)) return;
        SERVICIO_NOV.clear();
        while (SER.next()) {
            // With several services of TIPO S, the last in SERVICIO order stays.
            if (SER.TIPO.clip() == "S") SERVICIO_NOV = SER.SERVICIO.clip();
        }
        rt::clear_error();
    }
    // Year followed by month, such as 2024 and 05 giving 202405, compared with MUA.PER_APO and
    // with the joined year and month of MCN.
    PERIODO_CONTABLE = TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip();
    if (!CARGA_PPR()) return;
    // The trace's line, and what it means to the office (none: the host says it itself).
    auto end_with = [this](const std::string& line, const std::string& words) {
        trace_line(line);
        out->checks.push_back(line);
        if (!words.empty()) out->reasons.push_back(words);
    };
    const std::string kinds =
        GLO.TIPPRV.clip() == "V" ? "las provisiones" : "los aportes parafiscales";
    const std::string by_file = "la cuenta %PINI% del archivo de configuración";
    // Every check runs before anything is deleted.
    if (QPPR.empty()) {
        // With DISTINI on, CARGA_PPR drops the rows whose account is not %PINI%, so an empty queue
        // can mean that the kind has codes but none distributed that way; the wording follows the
        // option.
        end_with(DISTINI ? "PARA EL PROCESO TOSK:AJUSPRVCCO - PARAFISCALES AJUSTE DOBLE LINEA NO "
                           "CARGADA NO EXISTE PARAMETRIZACION PPR"
                         : "PARA EL PROCESO Tosk:AJUSPRVCCO - PARAFISCALES AJUSTE DOBLE LINEA NO "
                           "CARGADAS ",
                 DISTINI ? "Ningún código de " + kinds + " lleva " + by_file +
                               ": no hay nada que distribuir por él; deje sin marcar «¿Distribuye "
                               "por el archivo de configuración?» o dé esa cuenta a los códigos "
                               "que se distribuyen así"
                         : "No hay códigos de " + kinds +
                               " que ajustar: se configuran en la importación de provisiones");
        return;
    }
    // True only with DISTINI off, since CARGA_PPR does not count the other rows when it is on.
    // Both counters include rows dropped for want of a grouping.
    if (pini_rows > 0 && other_rows > 0) {
        end_with(
            "Para el Proceso Demla:PrvCCO - PARAFISCALES/PROVISIONES Tiene Distribucion Por "
            "Ini y Por otros  Revise Parametrizacion en PPR",
            "Unos códigos de " + kinds + " llevan " + by_file +
                " y otros no: el ajuste los distribuye de una sola forma; deje todos con esa "
                "cuenta o todos sin ella");
        return;
    }
    if (pini_rows > 0 && !DISTINI) {
        end_with(
            "Para el Proceso Demla:PrvCCO - PARAFISCALES/PROVISIONES Tiene Distribucion Por "
            "Ini y No Marco - Distribuye Por Ini ? - en la ventana",
            "Los códigos de " + kinds + " llevan " + by_file +
                ": se ajustan desde la ventana del ajuste, con «¿Distribuye por el archivo de "
                "configuración?» marcado");
        return;
    }
    if (!CARGA_QCADL()) return;
    if (QCADL.empty()) {
        end_with("Para el Proceso Demla:PrvCCO - revise agrupaciones Atención ",
                 "Las agrupaciones de conceptos de la base de " + kinds +
                     " no tienen conceptos: revise esas agrupaciones");
        return;
    }
    if (!CARGA_QOGR()) return;
    if (!CARGA_MUA(GLO.FILTRADO.clip(), GLO.ORDEN.clip())) return;
    if (QEMP.empty()) {
        end_with("Para el Proceso Tosk:AjusPrvCCO - Empleados no Cargados ", {});
        out->no_double_lines = true;
        return;
    }
    dbg(" ------------FINALIZANDO CARGA----------------------------");
    dbg(" ------------INICIA REVISION DE PERIODOS------------------");
    TEMP = static_cast<long>(QEMP.size());
    NEMP = 0;
    {
        rt::OpenedHere c(CPC);
        CPC.clear();
        CPC.COMPANIA = GLO.CIAUSR.clip();
        CPC.ANO = TOSK::MOD.ANO_A.clip();
        CPC.MES = TOSK::MOD.MES_M.clip();
        // A missing calendar month is traced and flagged but does not end the run.
        if (!CPC.get(CPC.CPCLLAVE)) {
            trace_line("CALENDARIO CONTABLE NO UBICADO " + GLO.CIAUSR.clip() + " REVISE");
            calendar_missing = true;
        }
        rt::clear_error();
    }
    // Each row's earlier adjustment asked about before the transaction begins: a window
    // waiting on its question holds no write another run would wait for (the run's lock
    // keeps the month's other writers away meanwhile). A row declined keeps its earlier
    // adjustment and is not worked.
    const std::string filter = GLO.FILTRADO.clip();
    // The iterator moves in two ways: ++row for a kept row, or the one returned by erase for a
    // declined row, since erase invalidates the old one. The PPR buffer must hold the row before
    // earlier_adjustment, which builds its conditions from it.
    for (auto row = QPPR.begin(); row != QPPR.end();) {
        PPR.restore(*row);
        bool found = false;
        if (!earlier_adjustment(filter, found)) break;
        if (found && !rt::go_on("Borra Contabilización - Continua?", "Contabilización Existe",
                                rt::Icon::Question, rt::Buttons::OkNo)) {
            rt::notice("La contabilización ya existe y no se borró", "Proceso No Realizado",
                       rt::Icon::Hand);
            row = QPPR.erase(row);
            continue;
        }
        ++row;
    }
    // The earlier adjustment of each row and the new lines stand or fall together.
    cancel = rt::RunCancel{};
    tx = std::make_unique<rt::Transaction>();
    // If the transaction did not begin, nothing has been deleted yet, so the run can leave without
    // a rollback.
    if (!tx->active()) {
        trace_line(" No se pudo iniciar la transaccion " + rt::error_text() + " " +
                   rt::driver_message());
        out->failures++;
        rt::count_failure();
        tx.reset();
        return;
    }
    // Each row is looked up again inside the transaction, so the delete depends on what MCN holds
    // now and not on the answer from before the questions.
    for (auto row = QPPR.begin(); row != QPPR.end() && !write_failed;) {
        PPR.restore(*row);
        bool found = false;
        if (!earlier_adjustment(filter, found)) {
            write_failed = true;
            break;
        }
        if (found) {
            if (!BORRA_AJUSTE(filter)) {
                write_failed = true;
                break;
            }
        }
        ++row;
    }
    // EMPLEADOS also sets write_failed when the user cancels, so a cancelled run takes the same
    // rollback as a failed one.
    if (!write_failed) EMPLEADOS();
    if (write_failed) {
        tx->rollback();
        out->undone = true;
        out->cancelled = cancel.cancelled();
        // After a rollback nothing counted remains in the tables, so both counts return to 0;
        // cancelled tells a cancellation from an error.
        out->written = 0;
        out->deleted = 0;
        trace_line(" Proceso deshecho: la contabilizacion anterior queda como estaba");
    } else if (!tx->commit()) {
        trace_line(" No se pudo confirmar la transaccion " + rt::error_text() + " " +
                   rt::driver_message());
        out->failures++;
        rt::count_failure();
        out->undone = true;
        out->written = 0;
        out->deleted = 0;
    }
    tx.reset();
}

bool AjusPrvCco::CARGA_PPR() {
    // The reference that marks this adjustment's lines in MCN. It is set here, before
    // earlier_adjustment and BORRA_AJUSTE search by it; changing it would leave lines posted under
    // the old one undetected.
    DOCTO_REF = "AJUDOBLEL";
    const std::string sql = " SELECT * FROM PPR  WHERE  PPR.TIPO = " + FNSQLFMT(GLO.TIPPRV.clip()) +
                            " ORDER BY PPR.CODIGO ";
    dbg(" FILTRADO PPR " + sql);
    rt::OpenedHere p(PPR);
    PPR.send_sql(sql);
    if (failed_statement("", sql)) return false;
    long rows = 0;
    while (PPR.next()) {
        if (++rows % 100 == 0) rt::yield_events();
        TOSK::MOD.NMBTRB = DOCTO_REF + " " + PPR.DESCRIPCION.clip();
        const bool pini = up_provision_adjustment_run(PPR.CUENTA.str()) == "%PINI%";
        // When distributing by the INI, a row with another account is traced and left out before
        // it is counted, so it does not trip PROCESO's check for mixed accounts.
        if (DISTINI && !pini) {
            trace_line(" Va Distribuir Por Ini y para TIPO " + PPR.TIPO.str() + " CODIGO " +
                       PPR.CODIGO.str() + " GRUPO " + PPR.GRUPO.str() + " AGRUP_TRAB " +
                       PPR.AGRUPA_TRA.str() + " La Cuenta No esta Definida como %PINI%");
            continue;
        }
        (pini ? pini_rows : other_rows)++;
        // The row is already counted by kind of account but does not enter QPPR; if no row gets
        // past this point PROCESO stops at its empty-queue check.
        if (PPR.AGRUPA_SU.clip().empty()) {
            rt::notice("El parámetro de provisión " + PPR.CODIGO.clip() + " (" +
                           PPR.DESCRIPCION.clip() +
                           ") no tiene la agrupación de conceptos de su base: revise su "
                           "agrupación de conceptos",
                       "Revise", rt::Icon::Exclamation);
            continue;
        }
        QPPR.push_back(PPR.snapshot());
        out->parameters.push_back(PPR.CODIGO.clip());
    }
    rt::clear_error();
    return true;
}

namespace {

// The conditions of a row's earlier adjustment of the month.
std::string adjustment_conditions(const std::string& period, const std::string& reference) {
    const std::string pegar = GLO.DRIVERPEGAR.clip().empty() ? "||" : GLO.DRIVERPEGAR.clip();
    // Reads the current PPR buffer, so the row must have been restored first. The look-up and the
    // delete both use this text, which keeps the lines asked about and the lines deleted under the
    // same conditions.
    return " MCN.ANO " + pegar + " MCN.MES = " + FNSQLFMT(period) + " AND " +
           " MCN.O_COMPRA     = " + FNSQLFMT(PPR.COMPROBANTE.clip()) + " AND " +
           " MCN.DOCTO_REF    = " + FNSQLFMT(reference) + " AND " +
           " MCN.TIPO_PPR     = " + FNSQLFMT(PPR.TIPO.clip()) + " AND " +
           " MCN.CODIGO_PPR   = " + FNSQLFMT(PPR.CODIGO.clip()) + " AND " +
           " MCN.GRUPO_PPR    = " + FNSQLFMT(PPR.GRUPO.clip()) + " AND " +
           " MCN.AGRUPA_TRAPR = " + FNSQLFMT(PPR.AGRUPA_TRA.clip());
}

}  // namespace

// True means the query ran; whether lines exist comes back in found. A filter on employee fields
// needs EMP in the query, hence the join. One row is enough, so the rest are not read.
bool AjusPrvCco::earlier_adjustment(const std::string& filter, bool& found) {
    const std::string conditions = adjustment_conditions(PERIODO_CONTABLE, DOCTO_REF);
    const std::string sql =
        filter.empty() ? "SELECT * FROM MCN  WHERE " + conditions
                       : "SELECT MCN.* FROM MCN,EMP  WHERE  MCN.EMPLEADO = EMP.EMPLEADO  AND " +
                             conditions + " AND " + filter;
    dbg(" LimpiarMCN_CLA " + sql);
    MCN.clear();
    rt::OpenedHere m(MCN);
    MCN.send_sql(sql);
    if (failed_statement("", sql)) return false;
    found = MCN.next();
    if (found) {
        TOSK::MOD.NMBTRB = "Borrando " + DOCTO_REF + " " + PPR.DESCRIPCION.clip();
    }
    rt::clear_error();
    return true;
}

bool AjusPrvCco::BORRA_AJUSTE(const std::string& filter) {
    const std::string conditions = adjustment_conditions(PERIODO_CONTABLE, DOCTO_REF);
    const std::string from = filter.empty()
                                 ? " FROM MCN  WHERE " + conditions
                                 : " FROM MCN,EMP  WHERE  MCN.EMPLEADO = EMP.EMPLEADO  AND " +
                                       conditions + " AND " + filter;
    rt::OpenedHere w(WDUM);
    {
        // Counted before the delete, with the same FROM and WHERE, because afterwards the lines
        // are gone. The counts add up over the rows of QPPR.
        const std::string count = "SELECT COUNT(*)" + from;
        WDUM.send_sql(count);
        if (failed_statement("", count)) return false;
        while (WDUM.next()) out->deleted += static_cast<long>(rt::to_number(WDUM.C1.str()));
        rt::clear_error();
    }
    // The form with EMP has two tables, so MCN after DELETE names the one that loses rows and the
    // employees stay.
    const std::string sql = filter.empty() ? " DELETE" + from : " DELETE MCN" + from;
    trace_line(" DELETE_CLA " + sql);
    WDUM.send_sql(sql);
    if (failed_statement(filter.empty() ? "" : " WQBS BORRAR MCN POR COMPROBANTE", sql))
        return false;
    rt::clear_error();
    return true;
}

bool AjusPrvCco::CARGA_QCADL() {
    std::vector<std::string> groupings;
    {
        // The groupings come from every PPR row of the kind, including rows CARGA_PPR left out.
        const std::string sql = " SELECT DISTINCT PPR.AGRUPA_SU FROM PPR  WHERE  PPR.TIPO = " +
                                FNSQLFMT(GLO.TIPPRV.clip()) + " ORDER BY PPR.AGRUPA_SU ";
        rt::OpenedHere w(WDUM);
        WDUM.send_sql(sql);
        if (failed_statement(" WDUM-CAD", sql)) return false;
        while (WDUM.next()) groupings.push_back(WDUM.C1.clip());
        rt::clear_error();
    }
    rt::OpenedHere c(CAD);
    long rows = 0;
    for (const std::string& g : groupings) {
        GLO.DESCRIP = " Cargando Cad " + g;
        const std::string sql = " SELECT * FROM CAD  WHERE  CAD.AGRUPACION = " + FNSQLFMT(g) +
                                " AND " + " CAD.CONCEPTO <> " + FNSQLFMT(" ");
        CAD.send_sql(sql);
        if (failed_statement(" WDUM-CAD", sql)) return false;
        bool any = false;
        while (CAD.next()) {
            if (++rows % 100 == 0) rt::yield_events();
            QCADL.push_back(
                {CAD.AGRUPACION.clip(), CAD.CONCEPTO.clip(), CAD.SIGNO.clip(), CAD.PORCENT});
            dbg(" GUARDA CAD " + CAD.AGRUPACION.clip() + " CONCEPTO " + CAD.CONCEPTO.clip());
            any = true;
        }
        rt::clear_error();
        // A grouping without concepts is not reported, and if none has concepts PROCESO ends on
        // the empty QCADL.
        if (any) out->groupings.push_back(g);
    }
    // Stable, so entries of one concept keep the order of their groupings, and within a grouping
    // the order read.
    std::stable_sort(QCADL.begin(), QCADL.end(),
                     [](const CadEntry& a, const CadEntry& b) { return a.CONCEPTO < b.CONCEPTO; });
    return true;
}

bool AjusPrvCco::CARGA_QOGR() {
    std::vector<std::pair<std::string, std::string>> groups;
    {
        const std::string sql =
            " SELECT DISTINCT PPR.AGRUPA_TRA,PPR.DATO FROM PPR  WHERE  PPR.TIPO = " +
            FNSQLFMT(GLO.TIPPRV.clip()) + " ORDER BY PPR.AGRUPA_TRA,PPR.DATO";
        rt::OpenedHere w(WDUM);
        WDUM.send_sql(sql);
        if (failed_statement(" WDUM-PPR", sql)) return false;
        while (WDUM.next()) {
            if (!WDUM.C1.clip().empty()) groups.emplace_back(WDUM.C1.clip(), WDUM.C2.clip());
        }
        rt::clear_error();
    }
    rt::OpenedHere o(OGR);
    for (const auto& [grouping, datum] : groups) {
        GLO.DESCRIP = " Cargando OGR " + grouping;
        const std::string sql = "SELECT * FROM OGR  WHERE  OGR.AGRUPACION = " + FNSQLFMT(grouping) +
                                " AND " + " OGR.DATO = " + FNSQLFMT(datum) +
                                " ORDER BY OGR.OFICIO,OGR.AGRUPACION,OGR.DATO";
        OGR.send_sql(sql);
        if (failed_statement("", sql)) return false;
        while (OGR.next())
            QOGR.push_back({up_provision_adjustment_run(OGR.OFICIO.str()),
                            up_provision_adjustment_run(OGR.AGRUPACION.str()),
                            up_provision_adjustment_run(OGR.DATO.str())});
        rt::clear_error();
    }
    // Each query orders only its own grouping and datum, so the joined queue is sorted as a whole,
    // after the upper-casing that could change the order.
    std::sort(QOGR.begin(), QOGR.end(), [](const OgrEntry& a, const OgrEntry& b) {
        return std::tie(a.OFICIO, a.AGRUPACION, a.DATO) < std::tie(b.OFICIO, b.AGRUPACION, b.DATO);
    });
    return true;
}

// Takes the period's lines that carry X in both ING and RET and a non-blank COD_CCF. QMUA and QEMP
// get one entry each per line, so they stay the same length and equal positions belong together.
bool AjusPrvCco::CARGA_MUA(const std::string& filter, const std::string& order) {
    std::string sql =
        "SELECT * FROM MUA, EMP WHERE  MUA.EMPLEADO = EMP.EMPLEADO  AND  "
        "MUA.PER_APO = " +
        FNSQLFMT(PERIODO_CONTABLE) + " AND " + " MUA.TIPO_REG = " + FNSQLFMT("02") + " AND " +
        " MUA.ING = " + FNSQLFMT("X") + " AND " + " MUA.RET = " + FNSQLFMT("X") + " AND " +
        " MUA.COD_CCF > " + FNSQLFMT(" ");
    if (filter.empty()) {
        sql += " ORDER BY EMP.APELLIDO,EMP.EMPLEADO";
    } else {
        sql += " AND " + filter + " ORDER BY " + (order.empty() ? "EMP.EMPLEADO" : order) +
               ",EMP.APELLIDO";
    }
    dbg(" FILTRADO EMP " + sql);
    rt::OpenedHere m(MUA), e(EMP);
    MUA.send_sql(sql);
    if (failed_statement(" MUA", sql)) return false;
    long rows = 0;
    while (MUA.next()) {
        if (++rows % 100 == 0) rt::yield_events();
        // The line is kept before EMP is looked up and put back at the end of the pass, so the
        // reading goes on with the MUA buffer as it was.
        const rt::RecordSnapshot line = MUA.snapshot();
        EMP.clear();
        EMP.EMPLEADO = MUA.EMPLEADO.clip();
        if (!EMP.get(EMP.EMPLLAVE)) EMP.clear();
        rt::clear_error();
        QMUA.push_back(line);
        QEMP.push_back(EMP.snapshot());
        MUA.restore(line);
    }
    rt::clear_error();
    return true;
}

void AjusPrvCco::EMPLEADOS() {
    GLO.DESCRIP = "";
    TOSK::MOD.NMBTRB = "";
    dbg(" ---- NRO EMPLEADOS A REVISAR " + std::to_string(QEMP.size()));
    for (const rt::RecordSnapshot& entry : QEMP) {
        if (write_failed) return;
        // Asked between employees, not within one. Setting write_failed makes PROCESO roll back
        // what earlier employees wrote.
        if (cancel.asked()) {
            write_failed = true;
            return;
        }
        EMP.restore(entry);
        // The trace is switched on at the chosen employee and stays on for those after, as nothing
        // here turns it off.
        if (!rt::clip(DEBUGEMP).empty() && rt::clip(DEBUGEMP) == EMP.EMPLEADO.clip()) DEBUG = 1;
        ++NEMP;
        if (NEMP % 1000 == 0) rt::yield_events();
        // Employee 50 of 200 gives 5000 / 200 = 25. The test of TEMP avoids a division by zero.
        GLO.TREG = TEMP > 0 ? static_cast<std::int32_t>(NEMP * 100 / TEMP) : 0;
        GLO.DESCRIP = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        // The employee's first line of the return.
        MUA.clear();
        // The clear after each mismatch leaves MUA blank when no line matches, and
        // VERIFICA_DOBLE_LINEA then returns with zeros.
        for (const rt::RecordSnapshot& m : QMUA) {
            MUA.restore(m);
            if (MUA.EMPLEADO.clip() == EMP.EMPLEADO.clip()) break;
            MUA.clear();
        }
        dbg(" ENCONTRO MUA EMPLEADO " + MUA.EMPLEADO.clip());
        out->employees.push_back(EMP.EMPLEADO.clip());
        VERIFICA_DOBLE_LINEA();
        struct Shown {
            const char* name;
            double base, value, mua_base, mua_value;
        };
        // CCF, SENA and ICBF are each set against IBC_CCF, the base NOVEDADES prorates for the
        // three of them. A line is recorded even for an employee whose totals are 0.
        for (const Shown& s : {Shown{"CCF", IBCCCF, VALORCCF, MUA.IBC_CCF, MUA.APOR_CCF},
                               Shown{"SENA", IBCSENA, VALORSENA, MUA.IBC_CCF, MUA.APOR_SENA},
                               Shown{"ICBF", IBCICBF, VALORICBF, MUA.IBC_CCF, MUA.APOR_ICBF}}) {
            out->recomputed.push_back(EMP.EMPLEADO.clip() + " " + s.name + " base " +
                                      rt::num_text(s.base) + " valor " + rt::num_text(s.value) +
                                      " MUA " + rt::num_text(s.mua_base) + " " +
                                      rt::num_text(s.mua_value));
        }
        // The CCF base stands for the three, since they are built from the same pieces; 0 means
        // there is no recomputed base.
        if (IBCCCF != 0) PASE_PPR();
    }
}

}  // namespace TOSK
