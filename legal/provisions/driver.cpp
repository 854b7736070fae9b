// The provision posting's run: the trace header, the classification, the period loop with
// its loads and checks, the post phase, the verification of the periods, the
// redistribution by structure and the final message; also its start.
#include <algorithm>
#include <string>
#include <vector>

#include "common/conceptvars.h"
#include "common/params.h"
#include "common/params_kept.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/statistics.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/esso.h"
#include "data/tables/lqd.h"
#include "data/tables/mlq.h"
#include "data/tables/ppr.h"
#include "data/tables/pss.h"
#include "data/tables/puc.h"
#include "data/tables/tcot.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "legal/posting/kernel.h"
#include "legal/process_locks.h"
#include "legal/provisions/context.h"
#include "legal/settlements/contlqe.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/period_words.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"

namespace DEMLA {
using prv::up;
namespace {

// The same key names the process locks, the running process in WEP and the right checked at the
// start, so a change here reaches all three.
constexpr const char* kProvisionsDriverKey = "Demla:PrvCCO_SM";

// Result of the latest start. PRVCCO_SM empties it and hands its address to the run, which fills
// it as it goes.
ProvisionRun g_last_provisions_driver;
std::string g_built_filter;  // the classification filter classify_provisions built
// Holds for one start only: PRVCCO_SM reads it and sets it back to false.
bool g_report = false;
const rt::KeptPerRun kept_last_provisions_driver(g_last_provisions_driver),
    kept_built_filter(g_built_filter), kept_report(g_report);

// The column text goes into the SQL as it stands, without quoting, so it has to come from this
// table and not from a caller. Names are compared without regard to case.
struct ProvisionsDriverClassification {
    const char* name;
    const char* column;
};
constexpr ProvisionsDriverClassification kProvisionsDriverClassifications[] = {
    {"Area", "EMP.AREA"},
    {"Dpto", "EMP.DPTO"},
    {"Oficio", "EMP.OFICIO"},
    {"Ccosto", "EMP.CCOSTO"},
    {"Grupo", "EMP.GRUPO"},
    {"Subgrupo", "EMP.SUBGRUPO"},
    {"Ubicacion", "EMP.UBICACION"},
    {"Proyecto", "EMP.PROYECTO"},
    {"Relacion Laboral", "EMP.REL_LABORAL"},
    {"Relacion Sindical", "EMP.REL_SINDICAL"},
    {"Empleado", "EMP.EMPLEADO"},
};

// Returns a pointer into the constant table, valid for the whole program, or null for a name not
// in it. Callers must test for null before they use the column.
const ProvisionsDriverClassification* classification_provisions_driver(std::string_view name) {
    const std::string wanted = rt::upper(rt::clip(name));
    for (const ProvisionsDriverClassification& c : kProvisionsDriverClassifications) {
        if (rt::upper(c.name) == wanted) return &c;
    }
    return nullptr;
}

// The employee filter of one named range, its bounds as literals; blank for an unknown name.
std::string range_filter(std::string_view name, std::string_view from, std::string_view to) {
    const ProvisionsDriverClassification* c = classification_provisions_driver(name);
    if (!c) return {};
    // Both ends belong to the range: Area from 10 to 20 asks for EMP.AREA at or above 10 and at or
    // below 20. Equal bounds select a single code.
    return std::string(c->column) + " >= " + FNSQLFMT(rt::clip(from)) + " AND " + c->column +
           " <= " + FNSQLFMT(rt::clip(to));
}

// The date is joined straight to the first text, so that text must end in a blank.
void trace_timestamp_header(const std::string& first, const std::string& tipproc) {
    trace_line(first + rt::format_date(rt::today(), "@D6") + " " +
               rt::format_time(rt::clock_now(), "@T3"));
    trace_line("        El Usuario " + GLO.USUARIO.str() + " De la Empresa " + GLO.EMPRESA.clip());
    trace_line(" Version " + WEP.CNFOPCION.clip() + " Tosk:PRVTipProc " + tipproc);
}

}  // namespace

// A reference to the one kept result, not a copy: the next start empties what it shows.
const ProvisionRun& last_provision_run() {
    return g_last_provisions_driver;
}

// Makes the next start a report run, in which RECORRE_PERIODOS skips the loads and generates no
// lines.
void set_provision_report_run(bool report) {
    g_report = report;
}

// Packs the start into 28 fixed positions: year 4, month 2, voucher filter 20, then one digit for
// each flag. Each text is cut or padded with blanks to its width, so 2024, 03 and P1 with only
// by_ini set give 202403P1, eighteen blanks and 10. Another width would shift all that follows.
std::string provision_start(std::string_view year, std::string_view month,
                            std::string_view voucher_filter, bool by_ini, bool classified) {
    auto fit = [](std::string_view v, std::size_t n) {
        std::string s(v.substr(0, std::min(v.size(), n)));
        s.resize(n, ' ');
        return s;
    };
    return fit(year, 4) + fit(month, 2) + fit(voucher_filter, 20) + (by_ini ? "1" : "0") +
           (classified ? "1" : "0");
}

std::string provision_range_filter(std::string_view name, std::string_view from,
                                   std::string_view to) {
    return range_filter(name, from, to);
}

bool provision_classification_known(std::string_view name) {
    return classification_provisions_driver(name) != nullptr;
}

// Sets up a single range without the window, for the next start to use. An unknown name returns
// false before any global is touched, so an earlier classification stays in force.
bool classify_provisions(std::string_view name, std::string_view from, std::string_view to) {
    const ProvisionsDriverClassification* c = classification_provisions_driver(name);
    if (!c) return false;
    // The range as the classification window leaves it, and its filter.
    GLO.QCL.free();
    // A fresh buffer keeps fields of the entry handled before from being added with this one.
    GLO.QCL.buffer = QclEntry{};
    GLO.QCL.buffer.CLASIFICA = c->name;
    GLO.QCL.buffer.CLASIFICA_COPIA = c->name;
    GLO.QCL.buffer.CAMPO = c->column;
    GLO.QCL.buffer.DESDE = rt::clip(from);
    GLO.QCL.buffer.HASTA = rt::clip(to);
    GLO.QCL.add();
    GLO.FILTRADO = range_filter(name, from, to);
    // PRVCCO_SM copies this filter into its run and then clears it, so it serves one start.
    g_built_filter = GLO.FILTRADO.clip();
    return true;
}

// Gives a statement that reads at most one row, in the syntax of the engine named in GLO.MOTOR.
// There is no ordering, so it suits a test of existence and not a choice between rows. The
// condition may not be blank, and one with an OR needs its own parentheses, because on Oracle it
// is joined to ROWNUM with AND.
std::string PrvCcoSm::first_row(const std::string& select, const std::string& where) const {
    const std::string motor = up(GLO.MOTOR.str());
    if (motor == "INFORMIX") return " SELECT FIRST 1 " + select + " FROM MCN  WHERE " + where;
    if (motor == "ORACLE")
        return " SELECT " + select + " FROM MCN  WHERE  ROWNUM = 1  AND " + where;
    // The first row in the form this system's engines take.
    return " SELECT " + select + " FROM MCN   WHERE " + where + " LIMIT 1";
}

// Tells callers whether the last statement failed. Reaching the end of the rows is not a failure.
// It leaves the error code standing, which is why callers clear it themselves after a good read,
// and it needs out to be set, since a failure is counted there.
bool PrvCcoSm::ERROR_SQL(const std::string& statement) {
    const bool failed =
        rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable;
    if (failed) {
        const std::string text =
            rt::error_text() + " " + rt::driver_message() + " " + rt::clip(statement);
        out->failures++;
        if (is_web_host()) {
            // Traced and counted; the run goes on.
            trace_line(text);
            rt::count_failure();
        } else {
            // On the desktop the statement goes to the clipboard before the stop message is shown.
            rt::set_clipboard(rt::clip(statement));
            rt::stop(text);
        }
    }
    dbg(" FILTRADO " + rt::clip(statement));
    return failed;
}

void PrvCcoSm::VACIA_RRU() {
    rt::begin_trace_section("Demla:PrvCCO_SM", WEP.USUARIO.clip());
}

// Derives the first and last day of the accounting month from MES_M and ANO_A. A month outside 1
// to 12 or a year below 1801 leaves both dates blank.
void PrvCcoSm::FECHAS_CPC() {
    const long month = static_cast<long>(rt::to_number(TOSK::MOD.MES_M.str()));
    const long year = static_cast<long>(rt::to_number(TOSK::MOD.ANO_A.str()));
    if (month < 1 || month > 12 || year < 1801) {
        CPCF_INI = CPCF_FIN = rt::Date{};
        return;
    }
    CPCF_INI = rt::make_date(month, 1, year);
    long last = O_LASTDAY(CPCF_INI);
    // The month is taken as having at most 30 days: March ends on the 30th, while February keeps
    // its 28 or 29.
    if (last > 30) last = 30;
    CPCF_FIN = rt::make_date(month, last, year);
}

// Runs the whole posting once. The phases depend on their order: the loads and periods first, then
// the writes, then one commit, and only then the check that reads the written rows back.
void PrvCcoSm::EJECUTA_PROCESO() {
    // The kind's month held as the command holds it: one run of it at a time.
    data::WriterLocks locks;
    // When the locks are not obtained the reason is already in refusal, and the run ends before it
    // has cleared or written anything.
    if (take_process_locks(
            locks, kProvisionsDriverKey,
            provision_locks(GLO.TIPPRV.clip(), TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip()),
            "PROCESO NO REALIZADO", out->refusal) != data::WriterLocks::Outcome::Taken) {
        out->ran = false;
        return;
    }
    // The window can start several runs on the same object, so what the run before left in the
    // queues, flags and counters is removed here.
    QPAR.clear();
    clear_queue();
    qbas_index.clear();  // its keys point into the groups
    QBAS.clear();
    rules_read.clear();
    write_failed = false;
    cancel = rt::RunCancel{};
    held_refused = false;
    deleted_lines = 0;
    const rt::Time start = rt::clock_now();
    if (!is_web_host()) {
        VACIA_RRU();
        trace_timestamp_header(" --Para el Proceso Demla:PrvCCO_SM - Contabilización " +
                                   GLO.DSCPRV.clip() + " por Centro de Costo ",
                               TIPPROC);
    } else {
        // The web run takes a fixed description in place of one chosen on screen; the closing
        // message reads it again.
        GLO.DSCPRV = "Provisiones";
        trace_timestamp_header(
            " --Para el Proceso Demla:PrvCCO_SM - Contabilización de Provisiones por Centro de "
            "Costo WEB",
            TIPPROC);
    }
    // The desktop builds its filter anew from the window. A web run skips this block and keeps the
    // filter already set in GLO.FILTRADO.
    if (!is_web_host()) {
        GLO.ORDEN = "";
        GLO.FILTRADO = "";
        built_filter.clear();
        if (!CLASIFICA) {
            // Without classification, ranges chosen in an earlier run must not narrow this one.
            GLO.QCL.free();
        } else {
            // The classification window starts from the ranges last chosen.
            if (!PEKA::WINCLA()) {
                show_notice("Proceso Cancelado en Clasificacion", "Proceso No realizado",
                            rt::Icon::Hand);
                // Leaves before the first read or write, so a cancelled window changes no posting.
                out->final_message = "Proceso Cancelado en Clasificacion";
                return;
            }
            // The ranges chosen become the filter, each bound a literal.
            std::string filter;
            for (const QclEntry& q : GLO.QCL.entries()) {
                const std::string r =
                    range_filter(q.CLASIFICA.clip(), q.DESDE.clip(), q.HASTA.clip());
                // A range whose name is not in the table adds no condition. The others are joined
                // with AND, so an employee has to fall inside all of them.
                if (r.empty()) continue;
                filter += (filter.empty() ? "" : " AND ") + r;
            }
            GLO.FILTRADO = filter;
            built_filter = filter;
        }
    }
    LINEASTOT = 0;
    // Size of the trace just after its heading; compared with the final size to decide whether
    // there is something to show.
    BYTESRRU = rt::trace_file_size();
    // The run's switches, the tables no run changes and the concept variables are read once
    // for the run, as the payroll reads them: the provisions write none of them.
    params::KeptParameters kept_parameters;
    rt::KeptTableReads kept_tables;
    // The payroll's movement, which the fortnights have just written in bulk, read a block of
    // employees at a time: planned on a server by statistics of the table as it stands.
    data::refresh_statistics(rt::thread_connection(),
                             "MLQ (EMPLEADO, TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO)");
    // Nor the chart's accounts and the provision codes, read for each line and each
    // employee's code, nor the contributor types (only their import writes them), read for
    // each employee's provisions.
    rt::KeptReadsHere kept_accounts(PUC), kept_codes(PPR), kept_types(TCOT);
    ConceptVariablesForRun variables;
    CARGA_QCCAD();
    // It can return early when a load fails. LINEASTOT then gets nothing from its period loop, and
    // the calls below still run.
    RECORRE_PERIODOS();
    // This adjustment belongs to process type P, the same type for which VER_MCNQCPR makes no
    // check.
    if (up(TIPPROC) == "P") AJUSTE_VAC();
    PROCESA_QMCNN();
    // The deletion of the earlier posting and the new lines stand or fall together.
    const bool committed = end_writes();
    // Without a commit nothing written remains, so the counts, vouchers and accounts gathered on
    // the way are emptied. LINEASTOT at 0 then leads to the closing message that nothing was
    // generated. A run that wrote nothing and had no failed write is not marked as undone.
    if (!committed && (write_failed || out->written > 0)) {
        out->undone = true;
        out->balances = 0;
        out->vouchers.clear();
        out->accounts.clear();
        out->written = 0;
        LINEASTOT = 0;
    }
    // Deleted lines are reported only when the deletion was committed; otherwise they are still in
    // the table.
    out->deleted = committed ? deleted_lines : 0;
    out->cancelled = cancel.cancelled();
    // A cancelled run marks its periods and skips the check of the written rows. It also skips the
    // failure message further down, because being stopped by the user is not counted as a failure.
    if (out->cancelled) {
        out->undone = true;
        for (ProvisionPeriod& p : out->periods) {
            p.status = "Cancelado";
            p.lines = 0;
        }
        trace_line(" Proceso cancelado: se deshizo lo escrito");
    } else {
        VER_MCNQCPR();
    }
    // Zero lines over all periods counts as a failure even when each statement went well.
    if (LINEASTOT == 0 && !out->cancelled) {
        out->final_message = "Proceso de " + GLO.DSCPRV.clip() + " No generado Revise";
        out->failures++;
        rt::count_failure();
        show_notice("Proceso de " + GLO.DSCPRV.clip() + " No generado", "Revise", rt::Icon::Hand,
                    out->final_message);
    }
    out->lines = LINEASTOT;
    GLO.TREG = 0;
    TOSK::MOD.NMBTRB = "Fin proceso";
    // The run's queues are released before the last step. QCBTE is deliberately not among them,
    // because DISTRIBUYE_ESTRUCTURA still needs the vouchers it holds.
    QLMLQL.clear();
    QEMP.clear();
    qemp_codes.clear();
    employee_file.reset();
    QOGR.clear();
    QCADL.clear();
    QPPR.clear();
    QPAR.clear();
    clear_queue();
    qbas_index.clear();  // its keys point into the groups
    QBAS.clear();
    QLCBT.clear();
    QMLQE.clear();
    // These are globals shared with other processes, so the ranges and the filter must not outlive
    // this run.
    GLO.QCL.free();
    GLO.ORDEN = "";
    GLO.FILTRADO = "";
    const rt::Time end = rt::clock_now();
    dbg(" HORA INICIAL " + rt::format_time(start, "@T4") + " HORA FINAL " +
        rt::format_time(end, "@T4") + " DIFERENCIA " +
        std::to_string(end.clock_number() - start.clock_number()));
    DISTRIBUYE_ESTRUCTURA();
    if (is_web_host()) return;
    // A size of 1 does not match a trace with a heading, so a debug run opens its trace even when
    // nothing followed that heading.
    if (DEBUG) BYTESRRU = 1;
    // A run that traced nothing past its heading has nothing to show.
    if (rt::trace_file_size() == BYTESRRU) return;
    if (!rt::trace_path().empty()) TOSK::O_ABRIRARCHIVO(window_handle, rt::trace_path());
}

// Loads once what all selected payrolls share and then walks the periods in GLO.QCN, recording one
// result for each. A failed load returns before the period loop, so out->periods stays empty in
// that case.
void PrvCcoSm::RECORRE_PERIODOS() {
    FECHAS_CPC();
    QPPR.clear();
    QOGR.clear();
    QCADL.clear();
    QEMP.clear();
    qemp_codes.clear();
    employee_file.reset();
    clear_queue();
    qbas_index.clear();  // its keys point into the groups
    QBAS.clear();
    QEMPB.clear();
    QLMLQM.clear();
    {
        rt::OpenedHere v(VSY);
        const std::string sql = "SELECT * FROM VSY  ";
        VSY.send_sql(sql);
        ERROR_SQL(sql);
        // With no row the buffer is blanked, so values left from an earlier read are not taken for
        // parameters.
        if (!VSY.next()) VSY.clear();
        rt::OpenedHere p(PSS);
        PSS.send_sql("SELECT * FROM PSS");
        ERROR_SQL("SELECT * FROM PSS");
        if (!PSS.next()) PSS.clear();
        rt::clear_error();
    }
    // Holds the factor first and becomes an amount a few lines below: with a minimum wage of
    // 1,000,000 the ceiling is 10,000,000.
    TOPECREE = 10;
    const double minimum = rt::to_number(LEERESSO_P(TOSK::MOD.ANO_A.clip(), "SALARIOS", 1));
    // The year's figure from ESSO replaces the one just read from VSY, so it has to come after
    // that read.
    VSY.SAL_MIN_LEGA = minimum;
    // Written as a negation so that a value that is not a number is caught as well. The run goes
    // on after the notice, with the minimum and therefore the ceiling at 0.
    if (!(minimum > 0)) {
        show_notice("Tabla ESSO SAL_MIN_LEGA = 0  ", "Atención", rt::Icon::Hand,
                    "Tabla ESSO SAL_MIN_LEGA = 0  Atención");
        ESSO.clear();
        VSY.SAL_MIN_LEGA = 0;
    }
    TOPECREE = TOPECREE * VSY.SAL_MIN_LEGA;
    CONCEPTO = VSY.CPTO_BAS.clip();
    // Each lower bound starts above and each upper bound below what real periods give, so the
    // first period replaces them. If no period brings turn dates, CPRF_INIT stays at its high
    // start and BUSCA_DNOM finds no branch template in force.
    CPRFINI = rt::Date::from_day_number(99999999);
    CPRFFIN = rt::Date{};
    CPRF_INIT = rt::Date::from_day_number(99999999);
    CPRF_FINT = rt::Date{};
    PRDINI = "99999999";
    PRDFIN.clear();
    CLASEMIN = "ZZZZ";
    CLASEMAX.clear();
    {
        rt::OpenedHere c(CPR);
        for (long i = 1; i <= GLO.QCN.records(); ++i) {
            QcnEntry& e = GLO.QCN.entry(i);
            // Year, month and period are compared as one text, which follows the calendar only
            // while each part has its full width: 20240302 comes after 20240301.
            const std::string prd = e.ANO.clip() + e.MES.clip() + e.PERIODO.clip();
            if (prd < PRDINI) {
                PRDINI = prd;
                MESINI = e.ANO.clip() + e.MES.clip() + e.MES.clip();
            }
            if (prd > PRDFIN) {
                PRDFIN = prd;
                MESFIN = e.ANO.clip() + e.MES.clip() + e.MES.clip();
            }
            const std::string klass = e.TIPO_NOM.clip() + e.CLASE_NOM.clip();
            if (klass < CLASEMIN) CLASEMIN = klass;
            if (klass > CLASEMAX) CLASEMAX = klass;
            CPR.clear();
            CPR.TIPO_NOM = e.TIPO_NOM.str();
            CPR.CLASE_NOM = e.CLASE_NOM.str();
            CPR.ANO = e.ANO.str();
            CPR.MES = e.MES.str();
            CPR.PERIODO = e.PERIODO.str();
            // A period not found is blanked, and blank dates move none of the bounds below.
            if (!CPR.get(CPR.CPRLLAVE)) CPR.clear();
            rt::clear_error();
            if (CPR.F_INI && CPR.F_INI < CPRFINI) CPRFINI = CPR.F_INI;
            if (CPR.F_FIN > CPRFFIN) CPRFFIN = CPR.F_FIN;
            // Only periods of type N or without a type widen the dates against which branch
            // templates are checked. The others count for CPRFINI and CPRFFIN alone.
            if (up(CPR.TIPOPERIODO.str()).empty() || up(CPR.TIPOPERIODO.str()) == "N") {
                if (CPR.FCH_INI_TUR && CPR.FCH_INI_TUR < CPRF_INIT) CPRF_INIT = CPR.FCH_INI_TUR;
                if (CPR.FCH_FIN_TUR > CPRF_FINT) CPRF_FINT = CPR.FCH_FIN_TUR;
            }
            // An OK text in the description is the outcome of an earlier run; the period's own
            // description takes its place.
            if (up(e.DESCRIPCION.str()).find("OK") != std::string::npos)
                e.DESCRIPCION = CPR.DESCRIPCION.clip();
        }
    }
    bool loaded = true;
    // Records one load failure in the trace, the result and both counters, and sets loaded to
    // false so that the later loads are passed over. It does not leave the method by itself.
    auto stop_loads = [&](const std::string& line) {
        trace_line(line);
        out->load_failures.push_back(line);
        out->failures++;
        rt::count_failure();
        loaded = false;
    };
    // A report run needs none of these loads and goes straight to the periods.
    if (genera == 1) {
        if (!CARGARPPR()) return;
        // The load stops when there are no codes, when codes of both kinds are present, or when
        // there are only codes by Ini while DISTINI is off. With NPPRINI at 0 it goes on whatever
        // DISTINI says.
        if (QPPR.empty()) {
            stop_loads(DISTINI
                           ? "Para el Proceso Demla:PrvCCO - PARAFISCALES/PROVISIONES no "
                             "Cargadas Ud Definio Por Ini y no Existe esa Parametrizacion en PPR"
                           : "Para el Proceso Demla:PrvCCO - PARAFISCALES/PROVISIONES no "
                             "Cargadas ");
        } else if (NPPROTRO >= 1 && NPPRINI >= 1) {
            stop_loads(
                "Para el Proceso Demla:PrvCCO - PARAFISCALES/PROVISIONES Tiene "
                "Distribucion Por Ini y Por otros  Revise Parametrizacion en PPR");
        } else if (NPPRINI >= 1 && NPPROTRO == 0 && !DISTINI) {
            stop_loads(
                "Para el Proceso Demla:PrvCCO - PARAFISCALES/PROVISIONES Tiene "
                "Distribucion Por Ini y No Marco - Distribuye Por Ini ? - en la ventana");
        }
        // Each load starts only if the one before gave rows: the groupings first, then the
        // employees.
        if (loaded) {
            CARGA_AGRUPA_SU();
            if (QCADL.empty())
                stop_loads("Para el Proceso Demla:PrvCCO - revise agrupaciones Atención ");
        }
        if (loaded) {
            CARGA_AGRUPA_TRA();
            CARGA_QEMP();
            if (QEMP.empty())
                stop_loads("       PERIODOS Para el Proceso Demla:PrvCCO - Empleados no Cargados ");
        }
        if (!loaded) return;
    }
    QNOM.clear();
    for (long i = 1; i <= GLO.QCN.records(); ++i) {
        QcnEntry& e = GLO.QCN.entry(i);
        // The period goes into the globals because the methods called below read it from there;
        // DemlaGenPrvCco compares each employee's payroll with them.
        GLO.TIPO_NOM = e.TIPO_NOM.str();
        GLO.CLASE_NOM = e.CLASE_NOM.str();
        GLO.ANO = e.ANO.str();
        GLO.MES = e.MES.str();
        GLO.PRD = e.PERIODO.str();
        PERERROR = posting::calendar_checks() ? 0 : 1;
        FINI = CPC.FECHAINI;
        // A limit under 1 becomes 60 days. For a period starting 1 March 2023 the control date is
        // then 31 December 2022. With no start date it stays blank, and DemlaGenPrvCco leaves out
        // nobody for an early retirement.
        if (limiteRetiro < 1) limiteRetiro = 60;
        FCTROLRET = FINI ? FINI - limiteRetiro : rt::Date{};
        trace_line(" LOC:FINI " + trace_date(FINI) + " FCTROLRET " + trace_date(FCTROLRET) +
                   " loc:limiteRetiro " + std::to_string(limiteRetiro));
        ProvisionPeriod period{e.TIPO_NOM.clip(),
                               e.CLASE_NOM.clip(),
                               e.ANO.clip(),
                               e.MES.clip(),
                               e.PERIODO.clip(),
                               "",
                               0};
        // A period refused by the calendar checks is recorded and counted as a failure, and the
        // loop goes on with the next one.
        if (PERERROR == 1) {
            posting::blank_period_globals();
            e.DESCRIPCION = "No Procesado";
            out->failures++;
            rt::count_failure();
        } else {
            // The window's progress line in the office's words; the codes to the trace.
            DESNOM = "Procesando la nómina de " +
                     rt::period_words(e.ANO.clip(), e.MES.clip(), e.PERIODO.clip());
            trace_line(" Procesando " + e.TIPO_NOM.clip() + e.CLASE_NOM.clip() + " " + e.ANO.str() +
                       e.MES.str() + e.PERIODO.str() + " " + CPR.DESCRIPCION.clip() +
                       " loc:genera  " + std::to_string(genera));
            PERPROC++;
            // Put back for each period. A number other than 0 makes DemlaGenPrvCco work out
            // provisions even for an employee without movement, so it must not carry over.
            ProvEsp = "0";
            if (up(ControlSem) == "S") {
                CONTROL_SEMANAL();
            } else if (up(ControlSem) == "M") {
                CARGA_QNOM();
            }
            // Starts at 0 for each period; the status text below and the run's total are both
            // taken from it.
            LINEASPER = 0;
            if (genera == 1) {
                if (EXTDLL) {
                    BAFU::WINSLCDLL();
                } else {
                    DemlaGenPrvCco();
                }
                // VER_MCNQCPR compares the first of these texts letter by letter, so its wording
                // has to change in both places or in neither.
                e.DESCRIPCION = LINEASPER > 0 ? "OK Procesado,Sinembargo Revise"
                                              : "OK Procesado,No generado Revise";
            } else {
                e.DESCRIPCION = "OK Informe";
                TOSKR::WININFPPMCN();
            }
            // Adds the period to the total that EJECUTA_PROCESO tests at the end for a run without
            // lines.
            LINEASTOT += LINEASPER;
        }
        period.lines = LINEASPER;
        period.status = e.DESCRIPCION.clip();
        out->periods.push_back(period);
    }
}

// Generates one period for the employees in QEMP, restoring each in turn into the EMP buffer that
// the called methods work on. A failed restore ends the period there.
void PrvCcoSm::DemlaGenPrvCco() {
    GLO.DESCRIP = "";
    TOSK::MOD.NMBTRB = "";
    NEMP = 0;
    TEMP = static_cast<long>(QEMP.size());
    long count = 0;
    // Rows read for the period before must not answer for this one.
    block = EmployeeBlock{};
    for (std::size_t i = 0; i < QEMP.size(); ++i) {
        EmpEntry& e = QEMP[i];
        // Called before the skips below, so the block also covers employees who are then left out.
        block_before(i);
        if (!restore_entry(e)) return;
        // With an employee named in DEBUGEMP the debug lines are on for that one and off for all
        // others.
        if (!rt::clip(DEBUGEMP).empty()) DEBUG = rt::clip(DEBUGEMP) == EMP.EMPLEADO.clip() ? 1 : 0;
        // With FILNOM at S only employees whose own payroll is that of the period are taken;
        // otherwise each one in QEMP is.
        if (up(FILNOM) == "S" && EMP.TIPO_NOM.clip() + EMP.CLASE_NOM.clip() !=
                                     GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip())
            continue;
        ++count;
        ++NEMP;
        // A run over no employee shows no progress.
        GLO.TREG = TEMP > 0 ? static_cast<std::int32_t>(count * 100 / TEMP) : 0;
        GLO.DESCRIP = " Liquidando " + EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        TOSK::MOD.NMBTRB = "";
        // Left out only if the employee has a status and a retirement date before the control
        // date; a blank in either keeps him in.
        if (!EMP.ESTADO.clip().empty() && EMP.F_RETIRO && EMP.F_RETIRO < FCTROLRET) continue;
        e.DIASLAB = 0;
        // Ties end_reads to the end of this pass of the loop, however it is left, so no employee's
        // reads stay open for the next one.
        struct EmployeeReads {
            PrvCcoSm& run;
            explicit EmployeeReads(PrvCcoSm& r) : run(r) { run.begin_reads(); }
            ~EmployeeReads() { run.end_reads(); }
        } reads(*this);
        // The movement loading counts the vacation days when the check is on.
        CARGARMLQ();
        // VALORVACA and DIASVAC are read here, so this has to follow the movement loading. The
        // hours are days times the payroll's hours a day: 5 days at 8 hours give 40.
        if (vervaca == 1) {
            e.VERVACA = 1;
            e.VALVACA = VALORVACA;
            e.HRSVACA = DIASVAC * TNM.HRS_DIA;
            e.PERIODO = GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip();
        }
        // Points into QEMP, so the queue must not grow or shrink until the pointer is set back to
        // null below.
        current_emp = &e;
        INGBASICO();
        RETBASICO();
        CTROL_RETIRADOS();
        // An employee without movement gets provisions only when ProvEsp is not 0.
        if (rt::to_number(ProvEsp) != 0 || !QLMLQL.empty()) {
            QPPR_();
            if (vervaca == 1) e.VERVACA = 1;
            e.REGISTROSMLQ += static_cast<std::int32_t>(QLMLQL.size());
        }
        current_emp = nullptr;
    }
    // Frees the rows of the last block, which no further call would replace.
    block = EmployeeBlock{};
}

// Prepares the employee list for reads shared by up to 64 entries. Among 100 employees, entry 0
// opens a block for 0 to 63 and entry 64 one that ends at 99; the calls between return at once. It
// expects entries in rising order. Outside PostgreSQL only the end is set, and the empty list
// makes block_rows decline.
void PrvCcoSm::block_before(std::size_t entry) {
    constexpr std::size_t kBlock = 64;
    if (entry < block.end) return;
    block = EmployeeBlock{};
    block.end = std::min(QEMP.size(), entry + kBlock);
    // On SQLite an employee's own read costs no round trip: he keeps it.
    if (!rt::thread_connection().postgres()) return;
    // qemp_codes runs parallel to QEMP by position. Blank and repeated codes are passed over, so
    // the list names each employee once.
    for (std::size_t i = entry; i < block.end && i < qemp_codes.size(); ++i) {
        const std::string code = rt::clip(qemp_codes[i]);
        if (code.empty() || !block.codes.insert(rt::upper(code)).second) continue;
        block.list += (block.list.empty() ? "" : ",") + FNSQLFMT(code);
    }
}

// Gives the current employee's rows out of a read made for the whole block. Null means the caller
// must do its own read; a pointer to an empty vector means the read was made and he has no rows.
// The pointer belongs to the block and must not be used after block_before opens the next one.
const std::vector<rt::RecordSnapshot>* PrvCcoSm::block_rows(bool movement,
                                                            const std::string& sql_tail) {
    const std::string code = up(EMP.EMPLEADO.str());
    if (block.list.empty() || block.codes.count(code) == 0) return nullptr;
    const std::string table = movement ? "MLQ" : "LQD";
    // Each statement its own read: two reads of one table with other conditions never
    // answer each other.
    const auto [at, first] = block.reads.try_emplace(table + sql_tail);
    // A failure is remembered, so the other employees of the block do not repeat a statement that
    // has failed and turn to their own reads.
    bool& failed = at->second.failed;
    auto& rows = at->second.rows;
    if (first) {
        // The tail is joined straight after the closing bracket, so it must begin with a blank and
        // continue the condition or give the order.
        rt::Table& t = movement ? static_cast<rt::Table&>(MLQ) : static_cast<rt::Table&>(LQD);
        // Each employee's rows in the order his own read gives them.
        const std::string sql = "SELECT * FROM " + table + " WHERE " + table + ".EMPLEADO IN (" +
                                block.list + ")" + sql_tail;
        rt::OpenedHere opened(t);
        if (!t.send_sql(sql)) {
            failed = true;
            rt::clear_error();
            return nullptr;
        }
        while (t.next()) rows[up(t.field_text("EMPLEADO"))].push_back(t.snapshot());
        // A read that broke off halfway leaves some employees with too few rows, so the whole
        // block's result is given up. The error is cleared without being counted, as the caller
        // still has its own read to make.
        if (rt::storage_failed()) failed = true;
        rt::clear_error();
    }
    if (failed) return nullptr;
    static const std::vector<rt::RecordSnapshot> none;
    const auto it = rows.find(code);
    return it == rows.end() ? &none : &it->second;
}

// Looks for at least one MCN row of the accounting month for each payroll whose status does not
// yet say so, and corrects that status when it finds one. The query goes by payroll type and class
// and not by the payroll period. Process type P is not checked.
void PrvCcoSm::VER_MCNQCPR() {
    if (DEBUG) {
        trace_line("");
        trace_line(" VER_MCNQCPR LOC:TIPPROC " + rt::clip(TIPPROC) + " RECORDS(QPAR) " +
                   std::to_string(QPAR.size()));
    }
    if (up(TIPPROC) == "P") return;
    for (long i = 1; i <= GLO.QCN.records(); ++i) {
        QcnEntry& e = GLO.QCN.entry(i);
        trace_line("VER_MCNQCPR Inicia  Para el Periodo Contable " + GLO.CIAUSR.clip() +
                   TOSK::MOD.ANO_A.str() + TOSK::MOD.MES_M.str() + " Nomina " + e.TIPO_NOM.clip() +
                   e.CLASE_NOM.clip() + " Periodo " + e.ANO.str() + e.MES.str() + e.PERIODO.str());
        if (e.DESCRIPCION.clip() == "OK Procesado,Sinembargo Revise") continue;
        const std::string sql = first_row(
            "MCN.EMPLEADO", " MCN.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
                                " MCN.MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) + " AND " +
                                " MCN.TIPO_NOM = " + FNSQLFMT(e.TIPO_NOM.clip()) + " AND " +
                                " MCN.CLASE_NOM = " + FNSQLFMT(e.CLASE_NOM.clip()));
        std::string holder;
        rt::OpenedHere w(WQBS);
        WQBS.send_sql(sql);
        // After a failed query the period keeps the status it had.
        if (ERROR_SQL(sql)) continue;
        while (WQBS.next()) holder = WQBS.C1.clip();
        rt::clear_error();
        if (!holder.empty()) {
            e.DESCRIPCION = "OK Procesado,Sinembargo Revise";
            // The status is held twice, in GLO.QCN and in the result, so the matching period,
            // found by its five codes, is changed as well.
            for (ProvisionPeriod& p : out->periods) {
                if (p.type == e.TIPO_NOM.clip() && p.klass == e.CLASE_NOM.clip() &&
                    p.year == e.ANO.clip() && p.month == e.MES.clip() &&
                    p.period == e.PERIODO.clip())
                    p.status = e.DESCRIPCION.clip();
            }
        }
    }
}

// Runs after the posting has been committed, and only when the parameter is S; a blank one means
// no redistribution. It works from the vouchers gathered in QCBTE.
void PrvCcoSm::DISTRIBUYE_ESTRUCTURA() {
    const std::string on =
        LEERVSV("Tosk:DistribMcnPRV", 0, "Distribucion del Mcn de Provisiones por estructura",
                "Alfanumerica", "");
    if (up(on) != "S") return;
    posting::distribute_written_vouchers(QCBTE, DEBUG);
}

// Keeps each option as key=value, so that the result shows the settings the run worked with.
void PrvCcoSm::record_options() {
    out->options.clear();
    for (const ProvisionOption& o : provision_options())
        out->options.push_back(std::string(o.key) + "=" + opt(o.key));
}

// Gives a new run an empty result without losing the options recorded earlier. It replaces the
// object behind out and not the pointer, so last_provision_run still refers to the right one.
// EJECUTA_PROCESO turns ran off again if the locks are refused.
void PrvCcoSm::start_run() {
    ProvisionRun fresh;
    fresh.options = out->options;
    fresh.ran = true;
    *out = std::move(fresh);
}

// Entry point for both hosts. The filter and the report flag left by earlier calls are taken once
// and cleared, on the refused paths too, so a later start does not inherit them. The desktop goes
// on to its window; the web checks the user's right and runs directly.
void PRVCCO_SM(std::string_view, std::string_view start) {
    g_last_provisions_driver = ProvisionRun{};
    PrvCcoSm p;
    // Set before any other call on the run, because ERROR_SQL and the checks write through this
    // pointer.
    p.out = &g_last_provisions_driver;
    p.built_filter = g_built_filter;
    p.genera = g_report ? 0 : 1;
    g_report = false;
    if (p.refuse_contributions()) {
        g_last_provisions_driver.refusal = "Por Aqui No se hacen Los parafiscales";
        rt::count_failure();
        g_built_filter.clear();
        return;
    }
    if (!is_web_host()) {
        // From the menu the window opens; its buttons start the runs.
        p.run_window();
        g_built_filter.clear();
        return;
    }
    // The run already has its own copy, so the shared filter can be dropped before a check that
    // may return.
    g_built_filter.clear();
    WEP.PROCESO = kProvisionsDriverKey;
    // Without the right the start ends here with a refusal, before parameters are read or data is
    // touched.
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kProvisionsDriverKey)) {
        g_last_provisions_driver.refusal = "Sin derecho a Demla:PrvCCO_SM";
        rt::count_failure();
        return;
    }
    // Comes before the options are recorded and before the debug switch is handed to the shared
    // routines, both of which look at the run's settings.
    p.LEE_PARAMETROS();
    p.record_options();
    // The shared routines' debug lines (the structure codes looked up) follow the run's switch.
    rt::SharedDebugLines shared_debug(p.DEBUG != 0);
    p.VALIDA_ENTRADA(start);
}

}  // namespace DEMLA
