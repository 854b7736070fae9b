// The frame of the per-record computation: the parameters and caps of the call, the
// administrator branch service, branch and service of the QLA row, the records of the
// combination, their count afterwards and the message when there was none.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/ase.h"
#include "data/tables/ctr.h"
#include "data/tables/emp.h"
#include "data/tables/emx.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/hsl.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/tcot.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "selfassessment/computation/auto5/auto5.h"
#include "selfassessment/qirna.h"

namespace QIRNA::auto5 {

namespace {
// Held at namespace scope, so one observer serves every Auto5 of the process; it is empty until
// set_record_observer fills it.
std::function<void(const Auto5&)> record_observer;
}  // namespace

// Replaces the previous observer rather than adding to it; passing an empty function switches the
// notifications off.
void set_record_observer(std::function<void(const Auto5&)> observer) {
    record_observer = std::move(observer);
}
// The test is needed because calling an empty std::function throws. The observer gets a const
// reference to the running computation, so it sees the state of that moment.
void tell_record_observer(const Auto5& a) {
    if (record_observer) record_observer(a);
}

bool Auto5::web() const {
    return is_web_host();
}
void Auto5::trace(std::string_view line) const {
    rt::append_trace_line(line);
}
// Depends on P.AutolDebug, so it writes according to the parameters only once P.read() has run.
// The caller builds the text whether or not it is written.
void Auto5::debug(std::string_view line) const {
    if (P.AutolDebug) rt::append_trace_line(line);
}
// The counter belongs to the caller's loop: the hundredth call yields and starts again from zero.
// On the web host it returns before counting.
void Auto5::yield_every_hundred(long& counter) const {
    if (web()) return;
    if (++counter >= 100) {
        rt::yield_events();
        counter = 0;
    }
}

// Returns true when the statement failed, so callers write if (ERROR_SQL(...)) return. The text
// quotes FILTRADO, which must therefore hold the statement before it is sent. Passing false
// reports a failure found later, while reading rows.
bool Auto5::ERROR_SQL(bool ok) {
    if (ok) return false;
    const std::string text =
        rt::error_text() + " ERROR_SQL " + rt::clip(FILTRADO) + " " + rt::driver_message();
    if (web() || rt::storage_failed()) {
        trace(" ERROR " + text);
        // The procedure goes on, but the statement's work is missing: counted.
        rt::count_failure();
        // A storage failure ends the whole computation: run() and each_novelty test ended before
        // going on. Another failure on the web host is traced and counted, and the work continues.
        if (rt::storage_failed()) ended = true;
    } else {
        rt::set_clipboard(rt::clip(FILTRADO));
        rt::stop(text);
    }
    return true;
}

// Calls each once for every novelty of the statement, with NVS loaded with that row. The rows or
// identities are all collected before the first call, so each may use NVS for other reads without
// losing its place in the list. A callback that sets ended stops the loop.
void Auto5::each_novelty(const std::string& statement, const std::function<void()>& each) {
    FILTRADO = statement;
    debug(" NVS LOC:FILTRADO " + FILTRADO);
    // A statement of the novelties' identities reads them whole instead, in the same order:
    // each is then what a read by its identity would give, without a statement each (the
    // run writes no novelty; an employee's record has a few).
    static constexpr std::string_view kIdentities = "SELECT NVS.CNSNVS FROM NVS ";
    const std::string sent = rt::clip(FILTRADO);
    if (sent.compare(0, kIdentities.size(), kIdentities) == 0) {
        // Swaps the column list and keeps the rest: SELECT NVS.CNSNVS FROM NVS WHERE x becomes
        // SELECT * FROM NVS WHERE x. FILTRADO keeps the statement as it was given.
        if (ERROR_SQL(NVS.send_sql("SELECT * FROM NVS " + sent.substr(kIdentities.size())))) return;
        std::vector<rt::RecordSnapshot> rows;
        while (NVS.next()) rows.push_back(NVS.snapshot());
        // next() stops both at the end of the rows and on a failure; kNoRecordAvailable marks the
        // normal end. With any other code ERROR_SQL(false) reports it and returns true, so no row
        // is processed from a partial read.
        if (rt::error_code() != rt::kNoRecordAvailable && ERROR_SQL(false)) return;
        for (const rt::RecordSnapshot& row : rows) {
            NVS.restore(row);
            // Clears what the reading or the previous row's work left as error, so that each
            // starts from a clean state.
            rt::clear_error();
            each();
            if (ended) return;
        }
        return;
    }
    if (ERROR_SQL(NVS.send_sql(sent))) return;
    std::vector<std::int32_t> ids;
    while (NVS.next()) ids.push_back(NVS.CNSNVS);
    if (rt::error_code() != rt::kNoRecordAvailable && ERROR_SQL(false)) return;
    for (std::int32_t id : ids) {
        NVS.clear();
        NVS.CNSNVS = id;
        // An identity that can no longer be read is skipped, and the remaining ones go on.
        if (!NVS.get(NVS.NVSLLAVE0)) continue;
        each();
        if (ended) return;
    }
}

void Auto5::trace_parameters() {
    const QlaEntry& q = MOD.QLA.buffer;
    trace("");
    trace(" --------- Inicia Qirna:Auto5_17 A-. qla:emp_ss " + rt::clip(q.EMP_SS.str()) +
          " qla:sucursal " + q.SUCURSAL.str() + " qla:servicio " + q.SERVICIO.str() +
          " RECORDS(WEP:QEMP) " + rt::num_text(WEP.QEMP.records()) + " Autol:VarEmpAdic " +
          P.VarEmpAdic);
}

// Loads the ESV, SUC and SER rows of the QLA entry and sets the rate, the caps and the risk flags
// that the records start from. PSS and VSY must be loaded already, since the caps are computed
// from them. False makes run() skip the records, the count and the message.
bool Auto5::read_combination() {
    const QlaEntry& q = MOD.QLA.buffer;
    ESV.clear();
    ESV.EMP_SS = rt::clip(q.EMP_SS.str());
    ESV.SUCURSAL = rt::clip(q.SUCURSAL.str());
    ESV.SERVICIO = rt::clip(q.SERVICIO.str());
    if (!ESV.get(ESV.ESVLLAVE)) {
        trace("Empresa Sucursal Servicio no Encontrada  Verifique " + rt::clip(q.EMP_SS.str()) +
              " " + rt::clip(q.SUCURSAL.str()) + " " + rt::clip(q.SERVICIO.str()));
        return false;
    }
    if (P.AutolDebug || P.DebugCREE) {
        trace(" ESV:EMP_SS " + ESV.EMP_SS.str() + " ESV:SUCURSAL " + ESV.SUCURSAL.str() +
              " ESV:SERVICIO " + ESV.SERVICIO.str() + " ESS:EMP_SS " + ESS.EMP_SS.str() +
              " ESS:SAL_MINIMO " + rt::num_text(ESS.SAL_MINIMO) + " GLO:FILTRADO " +
              rt::clip(GLO.FILTRADO.str()) + " Tosk:ANO_REDONDEO " + P.ANO_REDONDEO +
              " AMA:RoundEXTRAnJ " + P.RoundEXTRAnJ);
        trace(" Qirna:Auto5_17-Version " + rt::clip(WEP.CNFOPCION.str()));
    }
    tarifa = 0;
    // The cap is stored as a number of minimum wages: 25 with a wage of 1,000,000 gives
    // 25,000,000.
    psstope_salmax = PSS.TOPE_SALMAX * VSY.SAL_MIN_LEGA;
    TOPEMAX = psstope_salmax;
    SUC.clear();
    SUC.SUCURSAL = ESV.SUCURSAL.str();
    if (!SUC.get(SUC.SUCLLAVE)) return false;
    ARPSC = 0;
    ARP = 0;
    SER.clear();
    SER.SERVICIO = ESV.SERVICIO.str();
    if (!SER.get(SER.SERLLAVE)) return false;
    // ARP and ARPSC come from different fields, IND_CT and TIPO, so a service may set one, both or
    // neither.
    if (SER.IND_CT == 1) ARP = 1;
    if (rt::clip(SER.TIPO.str()) == "R") ARPSC = 1;
    tarifa = SER.APORTE;
    // A service with its own cap, also in minimum wages, replaces the general one in TOPEMAX; zero
    // leaves the general cap in force.
    if (SER.TOPEMAXAPORT > 0) {
        SERTOPEMAXAPORT = SER.TOPEMAXAPORT * VSY.SAL_MIN_LEGA;
        TOPEMAX = SERTOPEMAXAPORT;
    }
    CONTAMA = 0;
    debug(" *****Tipo de Servicio " + SER.TIPO.str() + " Servicio " + SER.SERVICIO.str() +
          " LOC:TOPEMAX " + rt::num_text(TOPEMAX) + " Tarifa SER " + rt::num_text(SER.APORTE) +
          " Tarifa " + rt::num_text(tarifa) + " ARPSC# " + rt::num_text(ARPSC) +
          " SER:TOPEMAXAPORT " + rt::num_text(SER.TOPEMAXAPORT) + " SERTOPEMAXAPORT$ " +
          rt::num_text(SERTOPEMAXAPORT) + " pss:tope_salmax " + rt::num_text(PSS.TOPE_SALMAX) +
          " psstope_salmax$ " + rt::num_text(psstope_salmax));
    return true;
}

// Counts the AMA records of the year, month, CNSCAT and combination; run() takes a count of zero
// as the sign that nothing was generated.
void Auto5::CONTAR_AMA() {
    CONTAMA = 0;
    std::string head = "SELECT COUNT(*) FROM AMA  WHERE ", a = "AMA";
    const std::string destination = rt::clip(P.BDDestino);
    if (!destination.empty()) {
        // Only a name the data layer can reach, as a quoted identifier.
        const std::optional<std::string> other = data::table_in_database(destination, "AMA");
        // A name that is not accepted is traced and the count falls back to the current database,
        // with head and a still at their first values.
        if (!other) {
            trace(" CONTAR_AMA Autol:BDDestino no es un nombre de base de datos valido: " +
                  destination + "; se cuenta en la base actual");
        } else {
            // The database has to be attached before the statement is sent, because the qualified
            // table name refers to it.
            data::attach_database(rt::thread_connection(), destination);
            head = "SELECT COUNT(*) FROM " + *other + " AMA1" + " WHERE ";
            a = "AMA1";
        }
    }
    // Each column carries the alias in a, so the same conditions serve AMA and AMA1.
    FILTRADO = head + " " + a + ".ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " + " " + a +
               ".MES = " + FNSQLFMT(GLO.MES.str()) + " AND " + " " + a +
               ".CNSCAT = " + FNSQLFMT(static_cast<long long>(MOD.CNSCAT)) + " AND " + " " + a +
               ".EMP_SS = " + FNSQLFMT(ESV.EMP_SS.str()) + " AND " + " " + a +
               ".SUCURSAL = " + FNSQLFMT(ESV.SUCURSAL.str()) + " AND " + " " + a +
               ".SERVICIO = " + FNSQLFMT(ESV.SERVICIO.str());
    debug(" CONTAR_AMA " + FILTRADO);
    WDUM.clear();
    if (ERROR_SQL(WDUM.send_sql(FILTRADO))) return;
    if (WDUM.next())
        CONTAMA = static_cast<std::int32_t>(rt::to_whole(rt::to_number(WDUM.C1.str())));
    else if (rt::error_code() != rt::kNoRecordAvailable)
        ERROR_SQL(false);
}

// The order matters: the year's values and parameters first, then the caps derived from them, then
// the combination, its records and their count. The steps after the combination are skipped once
// ended is set.
void Auto5::run() {
    // The legal values of the year, with the minimum wage the run settled.
    {
        // Reading the year's row overwrites SAL_MIN_LEGA, so the wage is kept aside and put back.
        // A year without a row leaves the other values cleared.
        const double wage = VSY.SAL_MIN_LEGA;
        VSY.clear();
        VSY.ANO = GLO.ANO.str();
        if (!VSY.get(VSY.VSYLLAVE)) VSY.clear();
        VSY.SAL_MIN_LEGA = wage;
    }
    Aplica_CREE = MOD.MNJ_CREE == 1 ? 1 : 0;
    WEP.PROCESO = "AUTO5";
    P.read();
    if (P.AutolDebug) trace_parameters();
    if (P.AutolDebug || P.DebugCREE) {
        trace(" LOC:TOPECREE " + rt::num_text(10 * VSY.SAL_MIN_LEGA) + " Aplica_CREE " +
              rt::num_text(Aplica_CREE) + " Tosk:CREE_BASE " + P.CREE_BASE + " Autol:CreeXEMP " +
              P.CreeXEMP + " Tosk4:MesContable " + P.MesContable);
        trace(" AUTOL:ActSalVar " + P.ActSalVar + " Autol:VST_Var " + P.VST_Var +
              " Autol:AporVolACU " + P.AporVolACU + " Autol:SalBaseTope " + P.SalBaseTope);
        trace(" Autol:AplicaLey2381 " + P.AplicaLey2381 + " Autol:TablaLey2381 " + P.TablaLey2381 +
              " Autol:PeriodoLey2381 " + P.PeriodoLey2381);
    }
    // A blank period would make TABLA_LEY2381 return without choosing its table, so a default is
    // set. With 202507, the month 202506 keeps the service's table and 202507 takes the other.
    if (rt::clip(P.PeriodoLey2381).empty() && rt::clip(P.AplicaLey2381) == "S") {
        P.PeriodoLey2381 = "202507";
        debug(" Nuevo Autol:PeriodoLey2381 " + P.PeriodoLey2381);
    }
    // Fixed here after P.read(), so it overrides whatever value was there: with a wage of
    // 1,000,000 TOPECREE is 10,000,000.
    P.TOPE_CREE = 10;
    TOPECREE = P.TOPE_CREE * VSY.SAL_MIN_LEGA;
    if (P.AutolDebug || P.DebugCREE)
        trace(" TOPE CREE Tosk:TOPE_CREE " + rt::num_text(TOPECREE) + " VSY:SAL_MIN_LEGA " +
              rt::num_text(VSY.SAL_MIN_LEGA) + " Tosk:CREE_BASE " + P.CREE_BASE);
    // A rounding year of zero becomes the year being computed, before read_last() runs.
    if (rt::to_number(P.ANO_REDONDEO) == 0) P.ANO_REDONDEO = rt::clip(GLO.ANO.str());
    P.read_last();
    BasicoFebO = P.BasicoFeb;
    QALIAS.free();
    if (read_combination() && !ended) {
        ProcesarAMA();
        if (!ended) CONTAR_AMA();
        // Reached when the combination was found and the processing was not ended, yet the count
        // is zero.
        if (!ended && CONTAMA == 0)
            add_message("No se generó autoliquidación para " + ESV.EMP_SS.str() + " " +
                        ESV.SUCURSAL.str() + " " + ESV.SERVICIO.str());
    }
    QALIAS.free();
}

}  // namespace QIRNA::auto5

namespace QIRNA {

void AUTO5_17() {
    // These objects hold the tables for the call. Being declared before context, they are
    // destroyed after it, so the computation is gone before they are released.
    rt::OpenedHere ama(AMA), esv(ESV), suc(SUC), ser(SER), ese(ESE), emp(EMP), emx(EMX), nvs(NVS),
        nps(NPS), tcot(TCOT), ctr(CTR), ase(ASE), tnm(TNM), hsl(HSL), wdum(WDUM);
    auto5::Auto5 context;
    context.run();
}

}  // namespace QIRNA
