// "Proceso de Autoliquidación": the scope and switches of a run, the named parameters the
// run reads, and "Aceptar", which fills the run's selection itself or opens the list of the
// scope. Under the web host the same procedure takes a request of 59 characters and runs
// the self-assessment without showing any window.
#include <string>
#include <vector>

#include "common/access.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/esv.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/classification/windows.h"
#include "selfassessment/computation/windows/windows.h"

namespace BENO2 {

namespace {

// The window's constructor and frame.open in Init both take this key, so the window and its frame
// go by the same name.
constexpr const char* kWinlqKey = "Beno2:WinLQ";

std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// Day.month.year of a date, as the trace shows it.
std::string d6(rt::Date d) {
    return rt::format_date(d, "@D6.");
}

// A time shown in its display: blank when zero.
rt::Binding time_of(rt::Time& t) {
    // The getter reads the variable each time the display is drawn, so the time passed in must
    // outlive the window; the ones used are fields of GLO. The setter does nothing, so the screen
    // cannot write a time back.
    return {[&t] { return t ? rt::format_time(t, "@T4") : std::string(); },
            [](const std::string&) {}};
}

std::string t4(rt::Time t) {
    return rt::format_time(t, "@T4.");
}

// A statement the database refused: the process stops with the error and the driver's
// message.
bool stop_on(bool ok, std::string_view table) {
    // The texts describe the last error, so this has to be called right after the statement it
    // checks, before another one replaces them. The flag comes back unchanged, which lets a caller
    // test and return in one line.
    if (!ok) rt::stop(rt::error_text() + " " + std::string(table) + " " + rt::driver_message());
    return ok;
}

// The rows of a table (0 when it cannot be counted).
long rows_of(std::string_view table) {
    // The count arrives in the general column C1 of WQBS. A count that fails gives the same 0 as
    // an empty table, so start_checks then refuses the start. The name is joined to the statement
    // as it is and has to be a plain table name.
    rt::OpenedHere wqbs(WQBS);
    if (!WQBS.send_sql("SELECT COUNT(*) FROM " + std::string(table)) || !WQBS.next()) return 0;
    return static_cast<long>(rt::to_long(WQBS.C1.str()));
}

// The start checks of both starts; every failed one is told. False: the start failed.
bool start_checks(bool web) {
    bool ok = true;
    // A failed check only clears the flag and does not return, so one start can report missing
    // employees, administrators and branches together. The notice carries the short text, while
    // run.reasons collects the longer wording.
    const auto check = [&](long rows, const char* text, const char* words) {
        if (rows > 0) return;
        show_notice(text, "Atención", rt::Icon::Exclamation, std::string(text) + " Atención");
        QIRNA::MOD.run.reasons.push_back(words);
        ok = false;
    };
    check(rows_of("ESE"), "No hay empleados para procesar",
          "Ningún empleado tiene afiliaciones a la seguridad social: no hay a quién liquidar");
    check(rows_of("ESV"), "No hay Administradoras sucursales servicio para procesar",
          "No hay administradoras asignadas a las sucursales y sus servicios: asígnelas antes de "
          "liquidar");
    check(rows_of("SUC"), "No hay sucursales para procesar",
          "La empresa no tiene sucursales: créelas antes de liquidar");
    LEERVSV("Tosk:Aplica_CREE", 0, "Aplica CREE", "Alfanumerica", "N");
    // Only a start under the web host needs a row in PSS; the desktop start goes on without this
    // check.
    if (web) {
        rt::OpenedHere pss(PSS);
        if (!PSS.send_sql(" SELECT * FROM PSS ") || !PSS.next()) {
            trace_line("parametros de Seguridad Social, tabla PSS no encontrada Atención");
            QIRNA::MOD.run.reasons.push_back(
                "Faltan los parámetros de la autoliquidación: configúrelos antes de liquidar");
            ok = false;
        }
    }
    if (!ok) {
        show_notice("Revise el debug proceso no continuado", "Atención", rt::Icon::Exclamation,
                    "Revise el debug proceso no continuado Atención");
    }
    return ok;
}

// The branch codes of a web request: single-quoted literals separated by commas. Each item
// is a value: a well-formed literal gives its text, anything else is taken whole.
std::vector<std::string> branch_codes(std::string_view filter) {
    std::vector<std::string> items;
    std::string item;
    bool quoted = false;
    for (char c : filter) {
        // A doubled quote flips the flag twice and leaves it as it was, so only commas outside a
        // literal separate items: '01','A,B' gives the two items '01' and 'A,B'. The quotes stay
        // in the item and are removed further down.
        if (c == '\'') quoted = !quoted;
        if (c == ',' && !quoted) {
            items.push_back(item);
            item.clear();
            continue;
        }
        item += c;
    }
    // The last item has no comma after it, so it is added here. For an empty filter this is one
    // empty item, which the next loop drops, and the result is empty.
    items.push_back(item);
    std::vector<std::string> codes;
    for (std::string& i : items) {
        std::string t = rt::trim(i);
        if (t.empty()) continue;
        // The length test keeps a single quote character from counting as both the opening and the
        // closing quote.
        if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') {
            const std::string inner = t.substr(1, t.size() - 2);
            // Inner quotes only doubled: a literal; otherwise the whole text is the value.
            std::string value;
            // Doubled quotes inside become one: 'A''B' gives the value A'B. A single quote inside,
            // as in 'A'B', means the item is no literal, and the whole item with its outer quotes
            // becomes the value.
            bool literal = true;
            for (std::size_t k = 0; k < inner.size(); ++k) {
                if (inner[k] == '\'') {
                    if (k + 1 < inner.size() && inner[k + 1] == '\'') {
                        value += '\'';
                        ++k;
                    } else {
                        literal = false;
                        break;
                    }
                } else {
                    value += inner[k];
                }
            }
            codes.push_back(literal ? value : t);
        } else {
            codes.push_back(t);
        }
    }
    return codes;
}

// Rows taken from ESV leave the employee blank; the rows of a beneficiary carry his code in it.
QIRNA::QlaEntry row_of(std::string_view entity, std::string_view branch, std::string_view service,
                       std::string_view employee = {}) {
    QIRNA::QlaEntry e;
    e.EMP_SS = rt::clip(entity);
    e.SUCURSAL = rt::clip(branch);
    e.SERVICIO = rt::clip(service);
    e.EMPLEADO = rt::clip(employee);
    return e;
}

// The ESV rows of a statement, each kept when `keep` says so.
template <class Keep>
void esv_rows(const std::string& statement, const std::string& scope,
              std::vector<QIRNA::QlaEntry>& out, Keep keep) {
    trace_line(" LOC:FILTRADO " + statement + " glo:tipo_liq " + scope);
    rt::OpenedHere esv(ESV);
    if (!stop_on(ESV.send_sql(statement), "ESV")) return;
    while (ESV.next()) {
        // The keep test takes no row as argument: it reads the current record of ESV, so it must
        // run after next() and before the following one.
        if (keep()) out.push_back(row_of(ESV.EMP_SS.str(), ESV.SUCURSAL.str(), ESV.SERVICIO.str()));
    }
    // The loop ends both at the end of the records and on a read error, and only the error code
    // tells them apart. Rows read before an error stay in the output.
    stop_on(rt::error_code() == rt::kNoRecordAvailable, "ESV");
}

constexpr const char* kEsvOrder = " ORDER BY ESV.EMP_SS,ESV.SERVICIO,ESV.SUCURSAL";

// The normal return a correction form corrects: the "I" calendar of the same month into the
// module's "I" variables; CAT holds the run's calendar afterwards.
void CAT_PLANILLAN() {
    QIRNA::QirnaModule& m = QIRNA::MOD;
    trace_line(" CAT_PLANILLAN Gin:tipo_planilla " + m.GIN.TIPO_PLANILLA.clip());
    if (up(m.GIN.TIPO_PLANILLA.str()) == "N") {
        // Year and month are copied first because clearing CAT wipes them, and the lookup of the
        // "I" calendar needs them again.
        const std::string year = CAT.ANO.str(), month = CAT.MES.str();
        CAT.clear();
        CAT.ANO = year;
        CAT.MES = month;
        CAT.TIPO_PLANILLA = "I";
        // Without an "I" calendar the four module variables keep what the caller put there. The
        // unattended start sets CNSCATI to 0 beforehand, so CARGAR_AMA then loads nothing.
        if (CAT.get(CAT.CATLLAVE)) {
            m.ANOI = CAT.ANO.str();
            m.MESI = CAT.MES.str();
            m.CNSCATI = CAT.CNSCAT;
            m.TIPOPLAI = CAT.TIPO_PLANILLA.str();
            trace_line(" FIN CAT_PLANILLAN GLO:ANOI " + m.ANOI.str() + " GLO:MESI " + m.MESI.str() +
                       " GLO:CNSCATI " + rt::num_text(m.CNSCATI) + " GLO:TIPOPLAI " +
                       m.TIPOPLAI.str());
        } else {
            trace_line(" No existe CAT para el periodo " + year + month +
                       " del tipo Normail I Revise ");
        }
    }
    // The search above may have left the "I" calendar in CAT, so the run's own is read again by
    // its id. Later steps take the period's dates from CAT; if the read fails, CAT is left
    // cleared.
    CAT.clear();
    CAT.CNSCAT = m.CNSCAT;
    if (!CAT.get(CAT.CATLLAVE0)) CAT.clear();
}

// The corrected return's records into QAMA, for the employees of GLO.FILTRADO (all of them
// when it is blank).
void CARGAR_AMA(const std::string& debug) {
    QIRNA::QirnaModule& m = QIRNA::MOD;
    trace_line(" CARGAR_AMA Gin:tipo_planilla " + m.GIN.TIPO_PLANILLA.clip() + " GLO:CNSCATI " +
               rt::num_text(m.CNSCATI) + " loc:debug " + debug);
    // Depends on CAT_PLANILLAN having run: CNSCATI is above 0 only when the corrected return's
    // calendar was found. For a form type other than "N" the queue gets no rows.
    if (up(m.GIN.TIPO_PLANILLA.str()) == "N" && m.CNSCATI > 0) {
        std::string st = " SELECT * FROM AMA WHERE  AMA.ANO = " + FNSQLFMT(m.ANOI.str()) + " AND " +
                         " AMA.MES = " + FNSQLFMT(m.MESI.str()) + " AND " +
                         " AMA.CNSCAT = " + FNSQLFMT(static_cast<long long>(m.CNSCATI));
        const std::string filter = rt::clip(GLO.FILTRADO.str());
        // The filter is a ready SQL condition on columns of EMP, so it goes into a subquery on EMP
        // instead of being applied to AMA directly.
        if (!filter.empty())
            st += " AND  AMA.EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP WHERE " + filter + ")";
        trace_line(" CARGAR_AMA FILTRADO AMA " + st);
        rt::OpenedHere ama(AMA);
        // Unlike stop_on, a refusal here is only traced, and the caller goes on with the rows QAMA
        // holds.
        if (!AMA.send_sql(st)) {
            trace_line(" ERROR " + rt::error_text() + " ERROR_SQL " + st + " " +
                       rt::driver_message());
        } else {
            while (AMA.next()) {
                // The buffer starts from a blank entry for each record, so a field not assigned
                // below cannot keep the value of the record before. Rows are appended, which is
                // why the caller empties QAMA first.
                m.QAMA.buffer = QIRNA::QamaEntry{};
                m.QAMA.buffer.EMPLEADO = AMA.EMPLEADO.clip();
                m.QAMA.buffer.EMP_SS = AMA.EMP_SS.clip();
                m.QAMA.buffer.SUCURSAL = AMA.SUCURSAL.clip();
                m.QAMA.buffer.SERVICIO = AMA.SERVICIO.clip();
                m.QAMA.buffer.CLASE_DOCTO = AMA.CLASE_DOCTO.clip();
                m.QAMA.buffer.SAL_REP = AMA.SALARIO;
                m.QAMA.buffer.TARIFA = AMA.TARIFA;
                m.QAMA.add();
                trace_line(" QAMA " + AMA.EMPLEADO.clip() + " " + AMA.EMP_SS.clip() + " " +
                           AMA.SUCURSAL.clip() + " " + AMA.SERVICIO.clip() + " " +
                           rt::num_text(AMA.TARIFA));
            }
            if (rt::error_code() != rt::kNoRecordAvailable) {
                trace_line(" ERROR " + rt::error_text() + " ERROR_SQL " + st + " " +
                           rt::driver_message());
            }
        }
    }
    trace_line(" FIN CARGAR_AMA RECORDS(QAMA) " + rt::num_text(m.QAMA.records()));
}

void add_rows(const std::vector<QIRNA::QlaEntry>& rows) {
    for (const QIRNA::QlaEntry& q : rows) {
        QIRNA::add_selection_row(q.EMP_SS.str(), q.SUCURSAL.str(), q.SERVICIO.str(),
                                 q.EMPLEADO.str());
    }
}

std::vector<QIRNA::QlaEntry> selection_entries() {
    // A copy of what QLA really holds after the rows were added, in the vector form that
    // notify_selection expects.
    return {QIRNA::MOD.QLA.entries().begin(), QIRNA::MOD.QLA.entries().end()};
}

// A beneficiary with no affiliation and no novelty of the month gives the run no row: when
// he exists and works in the month, nothing would declare him, a counted failure.
void beneficiary_without_rows(const std::string& code) {
    rt::OpenedHere emp(EMP);
    EMP.clear();
    EMP.EMPLEADO = rt::trim(code);
    std::string missing;
    std::string name;
    // An employee missing from EMP is reported at once with a blank name; the dates matter only
    // for one who exists.
    if (!EMP.get(EMP.EMPLLAVE)) {
        missing = "no existe (EMP)";
    } else {
        // CAT must hold the run's calendar here. A blank hire date counts as hired, and so does a
        // hire on the last day: for a period of 1 to 30 April, 30 April counts and 1 May does not.
        const bool hired = EMP.F_INGRESO.day_number() == 0 || !(CAT.F_FIN < EMP.F_INGRESO);
        // Without a retirement date the status decides, and "R" means not working. With a date,
        // someone who left on the first day of the period still counts, while one who left the day
        // before does not.
        const bool working =
            EMP.F_RETIRO.day_number() == 0 ? EMP.ESTADO.clip() != "R" : !(EMP.F_RETIRO < CAT.F_INI);
        // Someone outside the period is rightly without rows, so nothing is recorded or counted as
        // a failure.
        if (!hired || !working) return;
        name = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        missing = "no tiene afiliación (ESE) ni novedades del mes";
    }
    QIRNA::MOD.run.undeclared.push_back({rt::trim(code), name, missing});
    trace_line(" Empleado " + rt::trim(code) + " sin autoliquidar: " + missing);
    rt::count_failure();
}

// The unattended start: the request checked and copied, the calendar and the corrected
// return loaded, the selection built from WEP.FILTRADO, and the run.
void unattended(const WinlqRequest& in) {
    // The order matters: the request goes into GLO and MOD first, then the calendar is checked,
    // the corrected return is loaded, and the selection is built and run. Each refusal returns
    // before QLA is touched, with a trace line and a reason in run.reasons.
    QIRNA::QirnaModule& m = QIRNA::MOD;
    GLO.ANO = in.ANO.clip();
    GLO.MES = in.MES.clip();
    m.TIPO_LIQ = in.TIPO_LIQ.clip();
    m.BOR_AMA = static_cast<std::uint8_t>(rt::to_long(in.BOR_AMA.str()));
    m.MNJ_CREE = static_cast<std::uint8_t>(rt::to_long(in.MNJ_CREE.str()));
    const std::string classified = in.CLASIFICA.clip();
    m.CNSCAT = static_cast<std::int32_t>(rt::to_long(in.CNSCAT.str()));
    const std::string debug_time =
        LEERVSV("Belsa:DebugTime", 0,
                "Debug para ver tiempos en Proceso de generacion de novedades ", "Numerica", "0");
    const std::string debug =
        LEERVSV("AutolDebug", 0, "Visualizar Generacion de Autoliquidacion Auto5", "Numerica", "0");
    // Kept as the start of the elapsed time that is traced at the end.
    GLO.HRAINI = rt::clock_now();
    // The employee condition only from the classification's ranges, every bound a literal.
    GLO.FILTRADO = classified == "1" ? QIRNA::classification_filter(GLO.QCL) : std::string();
    const std::string scope = up(m.TIPO_LIQ.str());
    const std::string web_filter = rt::clip(WEP.FILTRADO.str());
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
    // The trace's line, and why in the office's words.
    const auto stop = [&m](const std::string& line, const std::string& words) {
        trace_line(line);
        m.run.reasons.push_back(words);
    };
    const std::string calendar = "El calendario de autoliquidación número " +
                                 rt::num_text(m.CNSCAT) + " del período " + year + "/" + month;
    if (scope != "TODOS" && web_filter.empty()) {
        stop(" fILTRO DE SUCURSALES NO INDICADO " + web_filter + " Proceso no continuado",
             "El alcance «" + m.TIPO_LIQ.clip() +
                 "» liquida las sucursales que se le indican, y no se indicó ninguna");
        return;
    }
    if (year.empty() || month.empty()) {
        stop(" no encontrado ano,mes " + year + month,
             "No se indicó el año y el mes de la autoliquidación");
        return;
    }
    // The calendar is found by the id in the request, not by year and month; the checks below
    // compare its dates with the requested year.
    CAT.clear();
    CAT.CNSCAT = m.CNSCAT;
    if (!CAT.get(CAT.CATLLAVE0)) {
        stop(" calendario de autoliquidacion NO encontrado para el ano,mes " + year + month,
             calendar + " no existe: elija el calendario del período");
        return;
    }
    // Equal dates are refused as well, so an accepted period covers at least two calendar days.
    if (CAT.F_FIN <= CAT.F_INI) {
        stop(" calendario de autoliquidacion FECHAS Trocadas para el ano,mes " + year + month +
                 " CAT:F_Ini " + d6(CAT.F_INI) + " CAT:F_FIN " + d6(CAT.F_FIN),
             calendar + " termina el " + rt::format_date(CAT.F_FIN, "@D6") + " y empieza el " +
                 rt::format_date(CAT.F_INI, "@D6") +
                 ": su fin va después de su inicio; corrija sus fechas");
        return;
    }
    // The years are compared as text, and with the next check both ends must fall in the requested
    // year: for 2024, a calendar from 15 December 2024 to 14 January 2025 passes here and is
    // refused at its end date.
    if (rt::num_text(rt::year_of(CAT.F_INI)) != year) {
        stop(" calendario de autoliquidacion ANO DE CAT:F_Ini " + d6(CAT.F_INI) +
                 " nO CORRESPODE AL GLO:ANO " + year,
             calendar + " empieza el " + rt::format_date(CAT.F_INI, "@D6") + ", fuera de " + year +
                 ": corrija sus fechas");
        return;
    }
    if (rt::num_text(rt::year_of(CAT.F_FIN)) != year) {
        stop(" calendario de autoliquidacion ANO DE CAT:F_FIN " + d6(CAT.F_FIN) +
                 " nO CORRESPODE AL GLO:ANO " + year,
             calendar + " termina el " + rt::format_date(CAT.F_FIN, "@D6") + ", fuera de " + year +
                 ": corrija sus fechas");
        return;
    }
    // CAT_PLANILLAN fills the "I" variables only when it finds a calendar, so they are blanked
    // first; otherwise those of an earlier run would pass for this one's. It must come before
    // CARGAR_AMA, which builds its query from them.
    m.GIN.TIPO_PLANILLA = CAT.TIPO_PLANILLA.str();
    m.ANOI = "";
    m.MESI = "";
    m.CNSCATI = 0;
    m.TIPOPLAI = "";
    CAT_PLANILLAN();
    m.QAMA.free();
    CARGAR_AMA(debug);

    // Emptied so that the run takes only the rows of this request and the count below speaks for
    // it alone.
    m.QLA.free();
    trace_line("");
    trace_line(" beno2:WinLQ Recibe de web glo:tipo_liq " + m.TIPO_LIQ.clip());
    trace_line(" calendario de autoliquidacion para el ano,mes " + year + month + " GLO:CNSCAT " +
               rt::num_text(m.CNSCAT));
    trace_line(" CAT:F_Ini " + d6(CAT.F_INI) + " CAT:F_FIN " + d6(CAT.F_FIN));
    trace_line(" CLIP(WEP:FILTRADO) " + web_filter);
    trace_line(" CLIP(glo:FILTRADO) " + GLO.FILTRADO.clip());
    add_rows(request_selection(m.TIPO_LIQ.str(), web_filter));
    // An empty selection ends the start without a run. For a beneficiary the reason is looked into
    // further, because an active employee with no rows would otherwise go unnoticed.
    if (m.QLA.records() == 0) {
        trace_line(" COLA DE SUCURSALES NO CREADA POR glo:tipo_liq " + m.TIPO_LIQ.clip() +
                   " Proceso no continuado");
        if (scope == "BENEFICIARIO") beneficiary_without_rows(web_filter);
        return;
    }
    trace_line(" ANTES beno2:liquidar  glo:tipo_liq " + m.TIPO_LIQ.clip() + " records(qla) " +
               rt::num_text(m.QLA.records()));
    // The listener is told before the run starts, with the rows as QLA holds them.
    QIRNA::notify_selection(selection_entries());
    QIRNA::run_selection();
    // The elapsed time is traced only when the Belsa:DebugTime parameter is not 0. One is added to
    // the difference so that equal times give 1 and not 0, which time_of treats as no time; from
    // 5000 to 11000 the result is 6001.
    if (rt::to_number(debug_time) != 0) {
        const rt::Time now = rt::clock_now();
        trace_line(
            " ------FIN TIEMPO DE WinLQ Glo:HraIni " + t4(GLO.HRAINI) + " HraFIN$ " + t4(now) +
            " tiempo = " +
            t4(rt::Time::from_clock_number(now.clock_number() - GLO.HRAINI.clock_number() + 1)) +
            " records(qla) " + rt::num_text(m.QLA.records()));
    }
}

// These texts are both what the list shows and what it stores. apply_scope, accept and
// request_selection compare them in upper case, so a changed spelling has to be changed in those
// places too.
const char* const kScopes[] = {"Sucursal",         "Empresa",
                               "Empresa Sucursal", "Empresa Sucursal Servicio",
                               "Beneficiario",     "Todos"};

// One class serves both starts. With a request, Init does all the work and returns false, so no
// window opens. Without one, Init prepares the fields, apply_scope adapts them to the chosen
// scope, and accept opens a list or runs the whole selection. The state shared with the lists and
// the run lies in QIRNA::MOD, GLO and CAT, so switches are put back when a choice ends.
struct Winlq : rt::Window {
    weplo::Frame frame;
    WinlqRequest request;
    // Set by WINLQ before Run, because Init already decides by it.
    bool unattended_start = false;
    // The check box of the interactive start, "1" when ticked. An unattended start reads the field
    // of the same name in the request instead.
    rt::String<1> CLASIFICA;
    rt::String<20> DEBUG;
    LqvsvQueue LQVSV;
    rt::CString<31> scope;  // the drop list's value

    Winlq() : rt::Window(kWinlqKey, "Proceso de Autoliquidación") {
        add(rt::ControlKind::Sheet, "?Sheet1");
        add(rt::ControlKind::Tab, "?Tab1", "Parámetros").parent = "?Sheet1";
        add(rt::ControlKind::Tab, "?Tab2", "Tabla de Variables").parent = "?Sheet1";
        add(rt::ControlKind::Prompt, "?Prompt1", "Período a Liquidar:");
        // The period fields show the CAT record directly. The interactive path of this class does
        // not look up a calendar, so the one to show has to be in CAT already.
        add(rt::ControlKind::Display, "?CAT:ANO").var = rt::bind_var(CAT.ANO);
        add(rt::ControlKind::Display, "?CAT:MES").var = rt::bind_var(CAT.MES);
        add(rt::ControlKind::Display, "?CAT:DESCRIPCION").var = rt::bind_var(CAT.DESCRIPCION);
        auto& from = add(rt::ControlKind::Display, "?CAT:F_INI", "del");
        from.var = rt::bind_var(CAT.F_INI);
        from.picture = "@d6.";
        auto& to = add(rt::ControlKind::Display, "?CAT:F_FIN", "al");
        to.var = rt::bind_var(CAT.F_FIN);
        to.picture = "@d6.";
        auto& list = add(rt::ControlKind::DropList, "?GLO:TIPO_LIQ", "Liquidar por");
        for (const char* s : kScopes) list.choices.emplace_back(s, s);
        // The list writes to this member and not to MOD.TIPO_LIQ, which follows only when
        // apply_scope copies it.
        list.var = rt::bind_var(scope);
        auto& active = add(rt::ControlKind::Check, "?GLO:SINRET", "Mostrar solo Personal Activo ?");
        active.var = rt::bind_var(QIRNA::MOD.SINRET);
        add(rt::ControlKind::Check, "?LOC:CLASIFICA", "Proceso Clasificado ?").var =
            rt::bind_var(CLASIFICA);
        add(rt::ControlKind::Check, "?GLO:BOR_AMA", "Borrar Toda AMA ").var =
            rt::bind_var(QIRNA::MOD.BOR_AMA);
        add(rt::ControlKind::Check, "?GLO:MUESTRAMAU", "Mostrar Mensajes de Advertencia ?").var =
            rt::bind_var(QIRNA::MOD.MUESTRAMAU);
        add(rt::ControlKind::Check, "?GLO:MNJ_CREE", "Maneja Cree ?").var =
            rt::bind_var(QIRNA::MOD.MNJ_CREE);
        auto& debug = add(rt::ControlKind::Display, "?LOC:DEBUG", "Visualizar con ===> AutolDebug");
        debug.var = rt::bind_var(DEBUG);
        debug.parameter = true;
        auto& vars = add(rt::ControlKind::List, "?List");
        vars.parent = "?Tab2";
        vars.read_only = true;
        vars.list.columns = {"Cambio", "Variable", "Relacion", "Argumento", "Descripcion",
                             "Tipo",   "Dato",     "Default",  "Proceso"};
        vars.list.count = [this] { return static_cast<std::size_t>(LQVSV.records()); };
        // The list counts its rows from 1 and the queue's entries from 0, hence the subtraction.
        // Both functions read LQVSV at the time of the call, so refilling the queue is enough to
        // change the list.
        vars.list.row = [this](std::size_t i) {
            const LqvsvEntry& e = LQVSV.entries()[i - 1];
            return std::vector<std::string>{
                e.CHG ? "*" : "",   e.IDVARIABLE.clip(),  e.RELACION.clip(),
                e.ARGUMENTO.clip(), e.DESCRIPCION.clip(), e.TP_VARIABLE.clip(),
                e.DATO.clip(),      e.DATO_DF.clip(),     e.PROCESO.clip()};
        };
        add(rt::ControlKind::Button, "?Cancel", "Cancelar");
        add(rt::ControlKind::Button, "?Ok", "Aceptar");
        add(rt::ControlKind::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        auto& start = add(rt::ControlKind::Display, "?GLO:HRAINI", "Tiempo de Proceso:");
        start.var = time_of(GLO.HRAINI);
        start.read_only = true;
        auto& end = add(rt::ControlKind::Display, "?GLO:HRAFNL");
        end.var = time_of(GLO.HRAFNL);
        end.read_only = true;
        auto& total = add(rt::ControlKind::Display, "?GLO:HRATTL");
        total.var = time_of(GLO.HRATTL);
        total.read_only = true;
    }

    // When this holds, the window starts on "Sucursal" instead of "Empresa", and apply_scope ticks
    // the classified run for the scopes other than "Beneficiario".
    bool structured() const { return !rt::clip(GLO.TRCINDICECIA.str()).empty(); }

    bool Init() override {
        if (!frame.open(*this, "QIRNA", kWinlqKey, {"?Cancel", "?Ok"})) return false;
        const bool web = is_web_host();
        // The checks come before the split between the two starts, so a failed one stops both.
        if (!start_checks(web)) return false;
        // The unattended run is complete when the call returns. The false result then keeps the
        // window from opening, so it does not signal an error here.
        if (unattended_start) {
            unattended(request);
            return false;
        }
        DEBUG = LEERVSV("AutolDebug", 0, "Visualizar Generacion de Autoliquidacion Auto5",
                        "Numerica", "0");
        const std::string cree = LEERVSV("Tosk:Aplica_CREE", 0, "Aplica CREE", "Alfanumerica", "N");
        // Any value other than "N", in either case, switches it on. An unattended start takes this
        // switch from the request instead.
        QIRNA::MOD.MNJ_CREE = up(cree) == "N" ? 0 : 1;
        QIRNA::MOD.QLA.free();
        scope = structured() ? "Sucursal" : "Empresa";
        // Ranges of an earlier classification are dropped here, on the interactive path only: an
        // unattended start builds its employee condition from the ranges already in GLO.QCL.
        GLO.QCL.free();
        // The parameters of the three processes are requested before fill_parameters, which picks
        // its rows out of GLO.QVSV.
        for (const char* p : {"Beno2:WinLQ", "Beno2:Liquidar", "Auto5"}) O_LLENACOLAVSV(p);
        fill_parameters();
        apply_scope();
        return true;
    }

    // The parameters of the window, the run and the computation; the trace switches first.
    void fill_parameters() {
        LQVSV.free();
        for (const QvsvEntry& q : GLO.QVSV.entries()) {
            // The name is searched for inside the field, so a parameter whose PROCESO lists
            // several processes is found too. One match is enough to keep it.
            const std::string process = up(q.PROCESO.str());
            if (process.find("BENO2:WINLQ") == std::string::npos &&
                process.find("BENO2:LIQUIDAR") == std::string::npos &&
                process.find("AUTO5") == std::string::npos) {
                continue;
            }
            // This is a reference to the queue's own buffer, which add_sorted stores below; the
            // blank entry clears the fields of the previous parameter first.
            LqvsvEntry& e = LQVSV.buffer;
            e = LqvsvEntry{};
            e.CHG = q.CHG;
            e.IDVARIABLE = q.IDVARIABLE.str();
            e.RELACION = q.RELACION.str();
            e.ARGUMENTO = q.ARGUMENTO.str();
            e.DESCRIPCION = q.DESCRIPCION.str();
            e.TP_VARIABLE = q.TP_VARIABLE.str();
            e.DATO = q.DATO.str();
            e.DATO_DF = q.DATO_DF.str();
            e.PROCESO = q.PROCESO.str();
            e.CNSVSV = q.CNSVSV;
            // A variable with DEBUG in its name or VISUALIZAR in its description gets priority 0,
            // the rest 9. AutolDebug therefore comes before Tosk:Aplica_CREE, and within one
            // priority the name decides.
            const bool trace_switch =
                up(q.IDVARIABLE.str()).find("DEBUG") != std::string::npos ||
                up(q.DESCRIPCION.str()).find("VISUALIZAR") != std::string::npos;
            e.PRIORIDAD = trace_switch ? 0 : 9;
            LQVSV.add_sorted([](const LqvsvEntry& a, const LqvsvEntry& b) {
                if (a.PRIORIDAD != b.PRIORIDAD) return a.PRIORIDAD < b.PRIORIDAD;
                return a.IDVARIABLE.str() < b.IDVARIABLE.str();
            });
        }
    }

    void apply_scope() {
        // The run reads its scope from the module, so the choice is copied whenever it changes,
        // and once when the window opens.
        QIRNA::MOD.TIPO_LIQ = scope.clip();
        const std::string s = up(scope.str());
        if (s == "BENEFICIARIO") {
            hide("?GLO:SINRET", false);
            hide("?LOC:CLASIFICA");
            hide("?GLO:BOR_AMA");
            // Both switches are hidden for a single employee and so are cleared too; a tick left
            // from another scope would otherwise still apply without being visible.
            CLASIFICA = "0";
            QIRNA::MOD.BOR_AMA = 0;
            const std::string by_user =
                LEERVSV("EmpRet", 0, "Ver Empleados Retirados por Condicion del Usuario ",
                        "Alfanumerica", "");
            // A value in EmpRet turns on a lookup per user: for user ANA the parameter EmpRetANA
            // is read, with "S" when it has none. "S" ticks the active-only box; another answer
            // leaves the box as it was.
            if (!rt::clip(by_user).empty()) {
                const std::string v = LEERVSV("EmpRet" + GLO.USUARIO.clip(), 0,
                                              "Verifica si el Usuario Ve o No Empleados Retirados ",
                                              "Alfanumerica", "S");
                if (up(v) == "S") QIRNA::MOD.SINRET = 1;
            }
        } else if (s == "TODOS") {
            hide("?GLO:SINRET");
            hide("?LOC:CLASIFICA", false);
            hide("?GLO:BOR_AMA", false);
            if (structured()) CLASIFICA = "1";
        } else {
            hide("?GLO:SINRET");
            hide("?LOC:CLASIFICA", false);
            hide("?GLO:BOR_AMA");
            QIRNA::MOD.BOR_AMA = 0;
            if (structured()) CLASIFICA = "1";
        }
        Display();
    }

    void accept() {
        GLO.HRAINI = rt::clock_now();
        GLO.ORDEN = "";
        // Cleared before the classification window opens, since a blank value after it is read as
        // "no classification chosen".
        GLO.FILTRADO = "";
        const std::string s = up(scope.str());
        if (s != "BENEFICIARIO" && CLASIFICA.clip() == "1") {
            // The setting is switched off just for the classification window and restored before
            // the answer is looked at, so it is back on the cancelled path as well.
            const std::uint8_t kept = GLO.ACTIVAEMPRESTRUC;
            GLO.ACTIVAEMPRESTRUC = 0;
            const int answer = QIRNA::WINCLAEMP();
            GLO.ACTIVAEMPRESTRUC = kept;
            // Cancelling the classification cancels only this attempt: the ranges and the delete
            // switch are cleared, and the window stays open for another choice.
            if (answer != rt::kRequestCompleted) {
                GLO.QCL.free();
                rt::notice("Proceso Cancelado ", " proceso no Continuado ", rt::Icon::Asterisk);
                QIRNA::MOD.BOR_AMA = 0;
                Display();
                return;
            }
            // Finishing without choosing a range is allowed. The person is told, and the run goes
            // on without an employee condition.
            if (GLO.FILTRADO.blank()) {
                rt::notice("No indicó la clasificación ", " Se imprimen sin selección ",
                           rt::Icon::Asterisk);
            }
        }
        if (s == "EMPRESA") {
            TAGESS();
        } else if (s == "SUCURSAL") {
            QIRNA::TAGSUC();
        } else if (s == "EMPRESA SUCURSAL") {
            TAGESU();
        } else if (s == "EMPRESA SUCURSAL SERVICIO") {
            TAGESV();
        } else if (s == "BENEFICIARIO") {
            TAGEMP();
        } else if (s == "TODOS") {
            QIRNA::MOD.QLA.free();
            add_rows(request_selection("Todos", ""));
            if (QIRNA::MOD.QLA.records() > 0) QIRNA::run_selection();
            GLO.TREG = 0;
            QIRNA::MOD.QLA.free();
        }
        // The condition and the delete switch belong to this one acceptance; left set, they would
        // carry over into the next run.
        GLO.ORDEN = "";
        GLO.FILTRADO = "";
        QIRNA::MOD.BOR_AMA = 0;
        // A run the person cancelled, its writes undone, ends the window cancelled.
        close(QIRNA::MOD.run.cancelled ? rt::kRequestCancelled : rt::kRequestCompleted);
    }

    void TakeAccepted(rt::Control& c) override {
        // The screen's values are brought into the bound variables first, because apply_scope and
        // accept read the scope and the switches from them.
        Update();
        if (c.name == "?GLO:TIPO_LIQ") {
            apply_scope();
        } else if (c.name == "?Ok") {
            accept();
        } else if (c.name == "?Cancel") {
            close(rt::kRequestCancelled);
        }
    }
};

}  // namespace

WinlqRequest WinlqRequest::parse(std::string_view text) {
    // Fitting the text to 59 characters keeps each offset below inside the string, as substr
    // throws when it starts past the end. The widths 4, 2, 30, 1, 1, 1 and 20 add up to 59, so the
    // last field starts at 39.
    const std::string t = rt::fit_fixed(text, 59);
    WinlqRequest r;
    r.ANO = t.substr(0, 4);
    r.MES = t.substr(4, 2);
    r.TIPO_LIQ = t.substr(6, 30);
    r.BOR_AMA = t.substr(36, 1);
    r.MNJ_CREE = t.substr(37, 1);
    r.CLASIFICA = t.substr(38, 1);
    r.CNSCAT = t.substr(39, 20);
    return r;
}

// The reverse of parse: the order must match its offsets, and each field must give its full width,
// padding included, or the ones after it would shift.
std::string WinlqRequest::text() const {
    return ANO.str() + MES.str() + TIPO_LIQ.str() + BOR_AMA.str() + MNJ_CREE.str() +
           CLASIFICA.str() + CNSCAT.str();
}

std::vector<QIRNA::QlaEntry> request_selection(std::string_view scope_text,
                                               std::string_view filter) {
    std::vector<QIRNA::QlaEntry> out;
    const std::string scope = up(scope_text);
    const std::string shown = rt::clip(scope_text);
    // The employee's rows come from two reads, first his affiliations in ESE and then his
    // novelties in NVS. They are appended one after the other without being compared, so the same
    // combination can appear in both parts.
    if (scope == "BENEFICIARIO") {
        const std::string code = rt::trim(filter);
        rt::OpenedHere ese(ESE), nvs(NVS);
        if (!stop_on(ESE.send_sql("SELECT * FROM ESE  WHERE  ESE.EMPLEADO IN (" + FNSQLFMT(code) +
                                  ")" + " ORDER BY ESE.EMPLEADO"),
                     "ESE")) {
            return out;
        }
        while (ESE.next())
            out.push_back(row_of(ESE.EMP_SS.str(), ESE.SUCURSAL.str(), ESE.SERVICIO.str(), code));
        // The end of the first read is checked before the second statement is sent, since that one
        // sets the error code anew.
        if (!stop_on(rt::error_code() == rt::kNoRecordAvailable, "ESE")) return out;
        // Year, month and calendar id come from GLO and MOD and not from the arguments, so the
        // caller must have set them before.
        if (!stop_on(NVS.send_sql("SELECT * FROM NVS  WHERE  NVS.EMPLEADO = " + FNSQLFMT(code) +
                                  " AND NVS.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND NVS.MES = " +
                                  FNSQLFMT(GLO.MES.str()) + " AND NVS.CNSCAT = " +
                                  FNSQLFMT(static_cast<long long>(QIRNA::MOD.CNSCAT)) +
                                  " ORDER BY NVS.EMP_SS,NVS.SERVICIO,NVS.SUCURSAL"),
                     "NVS")) {
            return out;
        }
        while (NVS.next())
            out.push_back(row_of(NVS.EMP_SS.str(), NVS.SUCURSAL.str(), NVS.SERVICIO.str(), code));
        stop_on(rt::error_code() == rt::kNoRecordAvailable, "NVS");
        return out;
    }
    if (scope == "SUCURSAL") {
        // Each code is written again as a literal by FNSQLFMT, so the text of the request itself
        // does not go into the statement. With no codes the function returns early, because IN ()
        // with nothing inside is not valid SQL.
        std::string list;
        for (const std::string& b : branch_codes(filter))
            list += (list.empty() ? "" : ",") + FNSQLFMT(b);
        if (list.empty()) return out;
        esv_rows("SELECT * FROM ESV  WHERE  ESV.SUCURSAL IN (" + list + ")" + kEsvOrder, shown, out,
                 [] { return true; });
        return out;
    }
    // The filter is ignored for this scope, and accept passes an empty one.
    if (scope == "TODOS") {
        esv_rows(std::string("SELECT * FROM ESV ") + kEsvOrder, shown, out, [] { return true; });
        return out;
    }
    if (scope == "EMPRESA" || scope == "EMPRESA SUCURSAL" || scope == "EMPRESA SUCURSAL SERVICIO") {
        // These three scopes read all of ESV and choose in memory. A row stays when its entity,
        // service and branch, written together in that order, occur in the filter: E1, S and 01
        // are looked for as E1S01, whatever the letter case.
        const std::string wanted = rt::upper(filter);
        esv_rows(std::string("SELECT * FROM ESV ") + kEsvOrder, shown, out, [&wanted] {
            const std::string together =
                rt::upper(ESV.EMP_SS.clip() + ESV.SERVICIO.clip() + ESV.SUCURSAL.clip());
            return wanted.find(together) != std::string::npos;
        });
    }
    // A scope that matches none of the names gets here with no rows, which the unattended start
    // reports as a selection not created.
    return out;
}

void WINLQ(std::string_view request) {
    // The tables are held open until the window or the unattended run has finished, because the
    // helpers above read CAT, EMP and the others as shared records.
    rt::OpenedHere ama(AMA), cat(CAT), pss(PSS), ese(ESE), esv(ESV), nvs(NVS), suc(SUC), emp(EMP);
    Winlq w;
    // A request of blanks counts as none and opens the window. Whatever else it holds is parsed
    // before Run, since Init uses the fields at once.
    w.unattended_start = !rt::trim(request).empty();
    if (w.unattended_start) w.request = WinlqRequest::parse(request);
    w.Run();
}

}  // namespace BENO2
