// The generation window: its start-up in both modes, its controls and buttons, the branch
// list, the web request, and the check after every statement.
#include <cstdlib>
#include <set>
#include <string>

#include "common/access.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/schema.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace TOSK4 {

ModuleVariables VAR;
const rt::KeptPerRun kept_var(VAR);

// Gives the state of the current run when there is one, and otherwise a single state shared by the
// process and built on the first call.
ModuleState& module_state() {
    static ModuleState process_wide;
    return rt::run_value_or(process_wide);
}

namespace {

constexpr const char* kGenerationWindowKey = "tosk4:wingenMUA_17";
constexpr const char* kGenerationWindowCaption =
    "Generación de Autoliquidación Integrada por Sucursal Ver 2018";

// The check boxes and the web request hold their flags as text; they are compared as numbers, so
// the exact spelling of the 1 does not matter.
bool is_one(std::string_view flag) {
    return rt::to_number(flag) == 1;
}

}  // namespace

// Cuts the request by fixed positions counted from 1: year in 1 to 4, month in 5 and 6, the two
// flags in 7 and 8, the employee in 9 to 28 and CNSCAT in 29 to 48. Padding to 48 first makes a
// short request yield blanks for the missing fields. For instance, 20240301 gives year 2024, month
// 03, CLASIFICADO 0 and INDRELIQUIDA 1.
void InGroup::take(std::string_view request) {
    const std::string r = rt::fit_fixed(request, 48);
    ANO = rt::sub(r, 1, 4);
    MES = rt::sub(r, 5, 2);
    CLASIFICADO = rt::sub(r, 7, 1);
    INDRELIQUIDA = rt::sub(r, 8, 1);
    EMPLEADORLQ = rt::sub(r, 9, 20);
    CNSCAT = rt::sub(r, 29, 20);
}

// Accepts only quoted literals separated by commas, with optional blanks between them, and writes
// each one again through FNSQLFMT. An empty text, a missing quote or anything else between
// literals returns false. In that case rebuilt may hold the first values of the list, so it must
// not be used.
bool rebuild_branch_list(std::string_view text, std::string& rebuilt) {
    rebuilt.clear();
    const std::string s = rt::clip(text);
    std::size_t i = 0;
    const auto blanks = [&] {
        while (i < s.size() && s[i] == ' ') ++i;
    };
    bool any = false;
    while (true) {
        blanks();
        if (i >= s.size() || s[i] != '\'') return false;
        ++i;
        std::string value;
        bool closed = false;
        while (i < s.size()) {
            if (s[i] == '\'') {
                // Two quotes together stand for one quote inside the value and do not end the
                // literal: 'O''H' is read as O'H.
                if (i + 1 < s.size() && s[i + 1] == '\'') {
                    value += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            value += s[i++];
        }
        if (!closed) return false;
        if (any) rebuilt += ",";
        rebuilt += FNSQLFMT(value);
        any = true;
        blanks();
        if (i == s.size()) return true;
        if (s[i] != ',') return false;
        // After a comma the loop asks for another literal, so a list that ends in a comma is
        // refused.
        ++i;
    }
}

// Builds the controls and ties them to members. The names given here are the ones TakeAccepted,
// MOSTRAR_CONTROLES, Init and CARGAR_SUCURSALES use to find them, so a rename has to be made in
// all of them.
Wingenmua17::Wingenmua17() : rt::Window(kGenerationWindowKey, kGenerationWindowCaption) {
    auto& type = add(rt::ControlKind::DropList, "?GIN:TIPO_PLANILLA_CAT", "Tipo Planilla:");
    type.choices = {{"I Normales", "I"},
                    {"N Correciones", "N"},
                    {"A Cotizantes con Novedades Ingreso", "A"},
                    {"J Cumplimiento de Sentencia Judicial", "J"}};
    type.var = rt::bind_var(VAR.GIN.TIPO_PLANILLA_CAT);
    auto& employee = add(rt::ControlKind::Display, "?LOC:EMPLEADO");
    employee.picture = "@s20";
    employee.var = rt::bind_var(EMPLEADO);
    add(rt::ControlKind::Button, "?BUTTON8", "Controles de la planilla integrada");
    auto& status = add(rt::ControlKind::Display, "?GLO:DESCRIP");
    status.picture = "@s60";
    status.var = rt::bind_var(VAR.DESCRIP);
    auto& bar = add(rt::ControlKind::Progress, "?AVANCE");
    bar.var = rt::bind_var(AVANCE);
    add(rt::ControlKind::Button, "?CANCELBUTTON", "&Cancelar");
    auto& check = add(rt::ControlKind::Check, "?LOC:INDRELIQUIDA", "Reliquidación ?");
    check.var = rt::bind_var(INDRELIQUIDA);
    check.on_value = "1";
    check.off_value = "0";
    // A classified run: the self-assessment fields' window restricts the employees.
    auto& classified = add(rt::ControlKind::Check, "?LOC:CLASIFICADO", "Clasificado ?");
    classified.var = rt::bind_var(CLASIFICADO);
    classified.on_value = "1";
    classified.off_value = "0";
    add(rt::ControlKind::Prompt, "?LOC:EMPLEADORLQ:Prompt", "Empleado:");
    auto& rlq = add(rt::ControlKind::Entry, "?LOC:EMPLEADORLQ");
    rlq.picture = "@s20";
    rlq.var = rt::bind_var(EMPLEADORLQ);
    add(rt::ControlKind::Button, "?CallLookup:2", "...");
    add(rt::ControlKind::Prompt, "?GLO:ANO_A:Prompt", "Periodo a generar:");
    auto& year = add(rt::ControlKind::Entry, "?GLO:ANO_A");
    year.picture = "@s4";
    year.var = rt::bind_var(VAR.ANO_A);
    auto& month = add(rt::ControlKind::Entry, "?GLO:MES_M");
    month.picture = "@s2";
    month.var = rt::bind_var(VAR.MES_M);
    add(rt::ControlKind::Button, "?CallLookup", "...");
    add(rt::ControlKind::Sheet, "?Sheet1");
    add(rt::ControlKind::Tab, "?Tab:Sucursales", "Sucursales").parent = "?Sheet1";
    auto& branches = add(rt::ControlKind::List, "?List:LQSUC");
    branches.parent = "?Tab:Sucursales";
    branches.list.columns = {"Marca", "Sucursal", "Descripción"};
    // The list reads LQSUC directly through these functions and holds no copy, so refilling the
    // queue is enough to change what the next redraw shows.
    branches.list.count = [this] { return static_cast<std::size_t>(LQSUC.records()); };
    branches.list.row = [this](std::size_t i) {
        const LqsucEntry& e = LQSUC.entry(static_cast<long>(i));
        return std::vector<std::string>{std::to_string(e.MARK), e.SUCURSAL.clip(),
                                        e.DESCRIPCION.clip()};
    };
    branches.list.fetch = [this](std::size_t i) { LQSUC.get(static_cast<long>(i)); };
    for (const auto& [name, text] :
         {std::pair{"?BUTTON3", "Desmarcar"}, std::pair{"?BUTTON4", "Invertir Marcas"},
          std::pair{"?BUTTON6", "Procesar Marcados"}, std::pair{"?BUTTON7", "Todas"}}) {
        add(rt::ControlKind::Button, name, text).parent = "?Tab:Sucursales";
    }
    add(rt::ControlKind::Tab, "?Tab:Variables", "Tabla de Variables").parent = "?Sheet1";
    auto& params = add(rt::ControlKind::List, "?List:LQVSV");
    params.parent = "?Tab:Variables";
    params.list.columns = {"Cambio", "Variable", "Relacion", "Argumento", "Descripcion",
                           "Tipo",   "Dato",     "Default",  "Proceso"};
    params.list.count = [this] { return static_cast<std::size_t>(LQVSV.records()); };
    params.list.row = [this](std::size_t i) {
        const LqvsvEntry& e = LQVSV.entry(static_cast<long>(i));
        return std::vector<std::string>{
            std::to_string(e.CHG), e.IDVARIABLE.clip(),  e.RELACION.clip(),
            e.ARGUMENTO.clip(),    e.DESCRIPCION.clip(), e.TP_VARIABLE.clip(),
            e.DATO.clip(),         e.DATO_DF.clip(),     e.PROCESO.clip()};
    };
    params.list.fetch = [this](std::size_t i) { LQVSV.get(static_cast<long>(i)); };
    // Both flags start at the off value of their check boxes: a normal run over unclassified
    // employees.
    INDRELIQUIDA = "0";
    CLASIFICADO = "0";
}

Wingenmua17::~Wingenmua17() = default;

// Writes only while DEBUG is set, which the loops switch on for the one employee being followed;
// trace writes regardless of it.
void Wingenmua17::debug(std::string_view text) const {
    if (DEBUG) rt::append_trace_line(text);
}

void Wingenmua17::trace(std::string_view text) const {
    rt::append_trace_line(text);
}

// On the web there is no one to answer a notice, so a separate text goes to the trace instead.
void Wingenmua17::tell(const std::string& text, const std::string& caption,
                       const std::string& web_text) {
    if (WEB) {
        trace(web_text);
    } else {
        rt::notice(text, caption, rt::Icon::Exclamation);
    }
}

// The caller owns the counter and passes the same one on each turn of its loop. At the hundredth
// pass it returns to 0 and the desktop handles its pending events, which keeps the window
// responsive during long reads.
void Wingenmua17::event_pass(long& counter) {
    if (WEB) return;
    if (++counter >= 100) {
        counter = 0;
        rt::yield_events();
    }
}

// The test of shown() lets the same routines run from Init, before the window is on screen.
void Wingenmua17::redisplay() {
    if (!WEB && shown()) Display();
}

// HALTED is raised in both modes before anything is said. The web records a problem and counts a
// failure for the caller to report, while the desktop stops with the message.
void Wingenmua17::halt(const std::string& text) {
    HALTED = true;
    if (WEB) {
        trace(text);
        module_state().problems.push_back(
            "La generación se detuvo por un error de la base de datos (" + rt::driver_message() +
            "): las líneas anteriores de la planilla se conservan; vuelva a generarla");
        rt::count_failure();
    } else {
        rt::stop(text);
    }
}

// Prepares both modes. On the web the whole generation takes place inside this method, and false
// is returned so that no window follows; the tables are closed here for that reason. On the
// desktop it loads the period, the parameters and the branches, and returns true.
bool Wingenmua17::Init() {
    WEP.PROCESO = kGenerationWindowKey;
    if (!frame.open(*this, "TOSK4", kGenerationWindowKey,
                    {"?BUTTON8", "?CANCELBUTTON", "?LOC:EMPLEADORLQ", "?CallLookup:2", "?GLO:ANO_A",
                     "?GLO:MES_M", "?CallLookup", "?BUTTON3", "?BUTTON4", "?BUTTON6", "?BUTTON7",
                     "?LOC:CLASIFICADO"})) {
        return false;
    }
    rights_sum = frame.rights_sum;
    // The owner has to be known before the table names are chosen, and the tables have to be open
    // before the calendar row is read.
    owner = SRC_CMB_DB();
    set_owner_tables();
    open_tables();
    CAT.clear();
    CAT.ANO = VAR.ANO_A.str();
    CAT.MES = VAR.MES_M.str();
    CAT.TIPO_PLANILLA = VAR.GIN.TIPO_PLANILLA_CAT.clip();
    if (!CAT.get(CAT.CATLLAVE)) CAT.clear();
    WEB = rt::upper(rt::clip(WEP.PROCESO_WEB.str())) == "VORN.EXE";
    if (WEB) {
        // The parameters are read before the web request is processed, because the employee
        // conditions of the run depend on them.
        LEER_VARIABLES();
        PROCESAR_WEB();
        close_tables();
        return false;
    }
    VAR.GIN.TIPO_PLANILLA_CAT = "I";
    VAR.GIN.ESTADO = "2";
    VAR.GIN.ACCION = "1";
    // On the month the self-assessment works next, read now, with its branches listed.
    open_on_self_assessment_month();
    LEER_VARIABLES();
    O_LLENACOLAVSV(WEP.PROCESO.str());
    LLENAR_QVSV();
    for (const char* c : {"?LOC:EMPLEADORLQ:Prompt", "?LOC:EMPLEADORLQ", "?CallLookup:2"}) hide(c);
    // Branches are listed only when a calendar row is known, since CARGAR_SUCURSALES selects by
    // its CNSCAT.
    if (VAR.CNSCAT != 0) {
        GLO.MES = VAR.MES_M.str();
        LQSUC.free();
        CARGAR_SUCURSALES();
    }
    MOSTRAR_CONTROLES();
    return true;
}

void Wingenmua17::Kill() {
    close_tables();
}

void Wingenmua17::open_tables() {
    static const std::set<std::string> kTables{
        "ACU", "AMA", "CAT",  "CCF",  "CIU", "CTR", "ESSO", "MCN",  "MLQ", "MUA", "PAIS",
        "PPR", "PSS", "TCOT", "TNMH", "VSV", "VSY", "WDUM", "WQBS", "ESS", "SER", "ESV",
        "EMP", "DTS", "DTX",  "DTR",  "SUC", "NVS", "FPF",  "CPT",  "CPR", "CVR", "LQD",
        "LQE", "VAC", "DEE",  "TNM",  "HSL", "AJE", "NOM",  "DEP",  "ESE"};
    for (rt::Table* t : data::all_tables()) {
        // A table already open is left alone and not noted in OPENED, so close_tables will not
        // close it under whoever opened it.
        if (kTables.count(t->name()) && !t->is_open() && t->open()) OPENED.push_back(t);
    }
}

// Starts from the plain names and changes them only if both tables are found and the database can
// be attached. The two change together, so employees and payroll lines are read from the same
// place. On failure the owner is blanked, which also sends get_emp back to the read by key.
void Wingenmua17::set_owner_tables() {
    EMP_TABLE = "EMP";
    MLQ_TABLE = "MLQ";
    if (owner.blank()) return;
    const std::string name = owner.clip();
    const auto emp = data::table_in_database(name, "EMP");
    const auto mlq = data::table_in_database(name, "MLQ");
    if (!emp || !mlq || !data::attach_database(rt::thread_connection(), name)) {
        // Never the owner's text: only that it could not be reached.
        trace(" EXPMUA" + GLO.CIAUSR.clip() +
              "  OWNER no disponible en la base de datos; las tablas quedan donde estan");
        owner = "";
        return;
    }
    EMP_TABLE = *emp;
    MLQ_TABLE = *mlq;
}

// Leaves the employee in the EMP buffer, looking first at the last one read, then at the block
// loaded by keep_run_employees, and finally in the table. The first two serve only while KEPT_ROWS
// is active, and they clear the error so that callers see the same result as after a good read.
bool Wingenmua17::get_emp(const std::string& code) {
    EMP.clear();
    if (KEPT_ROWS.active() && !kept_employee.empty() && kept_employee == code) {
        EMP.restore(kept_employee_row);
        rt::clear_error();
        return true;
    }
    // The last employee is forgotten before looking for another one, so a failed read does not
    // leave the old row under the new search.
    kept_employee.clear();
    if (KEPT_ROWS.active() && employee_packing) {
        const auto kept = run_employees.find(code);
        if (kept != run_employees.end()) {
            employee_packing->unpack(kept->second, EMP);
            rt::clear_error();
            return true;
        }
    }
    EMP.EMPLEADO = code;
    // With an owner the employees are in another database, so they are selected by the qualified
    // name in EMP_TABLE and not through the key of the local table.
    const bool found =
        owner.blank()
            ? EMP.get(EMP.EMPLLAVE)
            : EMP.send_sql("SELECT * FROM " + EMP_TABLE + " WHERE EMPLEADO = " + FNSQLFMT(code)) &&
                  EMP.next();
    // Only rows that were found are kept; a code that does not exist is looked up again the next
    // time.
    if (found && KEPT_ROWS.active()) {
        kept_employee = code;
        kept_employee_row = EMP.snapshot();
    }
    return found;
}

// Loads in one read, in packed form, the employees named by the AMA rows that meet the selection,
// a condition written to follow WHERE. It only saves reads: when it fails, the error is cleared
// and get_emp goes to the table for each employee.
void Wingenmua17::keep_run_employees(const std::string& selection) {
    forget_run_employees();
    if (!KEPT_ROWS.active()) return;
    rt::OpenedHere emp(EMP);
    // The buffer as the caller left it, whatever the read brings.
    const rt::RecordSnapshot before = EMP.snapshot();
    // Reading the block overwrites the EMP buffer, so both the failed and the normal exit give the
    // caller its row back.
    const auto put_back = [&before] {
        EMP.clear();
        EMP.restore(before);
    };
    if (!EMP.send_sql_streaming("SELECT * FROM " + EMP_TABLE +
                                " WHERE EMPLEADO IN (SELECT AMA.EMPLEADO FROM AMA WHERE" +
                                selection + ")")) {
        rt::clear_error();
        put_back();
        return;
    }
    employee_packing.emplace(EMP);
    while (EMP.next()) run_employees[EMP.EMPLEADO.clip()] = employee_packing->pack(EMP);
    // A read cut short is dropped whole rather than kept in part.
    if (rt::error_code() != rt::kNoRecordAvailable) forget_run_employees();
    rt::clear_error();
    put_back();
}

void Wingenmua17::forget_run_employees() {
    employee_packing.reset();
    run_employees.clear();
    // Clearing the map may leave its bucket array allocated; rehash(0) asks it to shrink that as
    // well.
    run_employees.rehash(0);
}

// Emptying the list makes a second call do nothing, so Kill can follow a close already done by
// Init.
void Wingenmua17::close_tables() {
    for (rt::Table* t : OPENED) t->close();
    OPENED.clear();
}

void Wingenmua17::TakeWindowEvent(const rt::Event&) {}

// Number 1 chooses an employee and any other number a calendar row. Callers take the choice from
// the EMP or CAT buffer, and only after a completed response.
int Wingenmua17::lookup(int number, int request) {
    return rt::run_with_request(rights_sum, false, request, [number] {
        // The calendar browse takes the five characters of GIN; it lists the calendar rows.
        run_outside_lookup(number == 1 ? "FRN2:SLCEMP" : "BENO1:BRWCAT");
    });
}

// Handles one accepted control by name. A change of employee, period or reliquidation flag ends by
// loading the branches again and then adjusting the controls, in that order, because the controls
// shown depend on how many branches were listed.
void Wingenmua17::TakeAccepted(rt::Control& c) {
    const std::string& n = c.name;
    if (n == "?BUTTON7") {
        Update();
        // SUCMARCADAS tells the generation whether to keep to the marked branches, so it is set
        // before the call: 0 here for all of them and 1 under ?BUTTON6.
        SUCMARCADAS = 0;
        PROCESO_GENERACION();
        return;
    }
    if (n == "?BUTTON8") {
        Update();
        CTLGENMUA();
        Display();
    } else if (n == "?CANCELBUTTON") {
        close(rt::kRequestCancelled);
    } else if (n == "?LOC:INDRELIQUIDA") {
        Update();
        RECARGAR_SUCURSALES();
        MOSTRAR_CONTROLES();
    } else if (n == "?LOC:EMPLEADORLQ") {
        Update();
        if (EMPLEADORLQ.blank()) return;
        rt::OpenedHere emp(EMP);
        // A code that does not exist opens the employee lookup. If that is cancelled the focus
        // goes back to the field and the branches are not reloaded.
        if (!get_emp(EMPLEADORLQ.clip())) {
            if (lookup(1, rt::kSelectRecord) != rt::kRequestCompleted) {
                focus("?LOC:EMPLEADORLQ");
                return;
            }
            EMPLEADORLQ = EMP.EMPLEADO.str();
        }
        Display();
        RECARGAR_SUCURSALES();
        MOSTRAR_CONTROLES();
    } else if (n == "?CallLookup:2") {
        Update();
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = EMPLEADORLQ.clip();
        if (lookup(1, rt::kSelectRecord) == rt::kRequestCompleted) {
            EMPLEADORLQ = EMP.EMPLEADO.str();
        }
        Display();
        RECARGAR_SUCURSALES();
        MOSTRAR_CONTROLES();
    } else if (n == "?GLO:ANO_A") {
        Update();
        CAT.TIPO_PLANILLA = VAR.GIN.TIPO_PLANILLA_CAT.clip();
        if (!VAR.ANO_A.blank()) {
            CAT.ANO = VAR.ANO_A.str();
            if (!CAT.get(CAT.CATLLAVE)) {
                // When the lookup is cancelled the month is blanked, so the month of the old
                // period does not stay beside a year that has no calendar row.
                if (lookup(2, rt::kSelectRecord) != rt::kRequestCompleted) {
                    VAR.MES_M = "";
                    focus("?GLO:ANO_A");
                    Display();
                    return;
                }
                VAR.ANO_A = CAT.ANO.str();
            }
            VAR.MES_M = CAT.MES.str();
        }
        Display();
        // CNSCAT has to follow the calendar row before the branches are loaded again, because
        // their query filters by it together with year and month.
        VAR.CNSCAT = CAT.CNSCAT;
        GLO.MES = CAT.MES.str();
        RECARGAR_SUCURSALES();
        MOSTRAR_CONTROLES();
    } else if (n == "?CallLookup") {
        Update();
        CAT.TIPO_PLANILLA = VAR.GIN.TIPO_PLANILLA_CAT.clip();
        CAT.ANO = VAR.ANO_A.str();
        if (lookup(2, rt::kSelectRecord) == rt::kRequestCompleted) {
            VAR.ANO_A = CAT.ANO.str();
            VAR.MES_M = CAT.MES.str();
        }
        Display();
        VAR.CNSCAT = CAT.CNSCAT;
        GLO.MES = CAT.MES.str();
        RECARGAR_SUCURSALES();
        MOSTRAR_CONTROLES();
    } else if ((n == "?BUTTON3" || n == "?BUTTON4") && LQSUC.records() == 0) {
        // Marks over no branch: the period's branches are listed once a period is chosen.
        rt::notice("No hay sucursales en la lista: elija primero el período", "Revise",
                   rt::Icon::Exclamation);
    } else if (n == "?BUTTON3") {
        Update();
        long marked = 0;
        for (long i = 1; i <= LQSUC.records(); ++i) {
            // The marks are counted while they are cleared, so the notice appears only if there
            // was nothing to clear.
            marked += LQSUC.entry(i).MARK != 0;
            LQSUC.entry(i).MARK = 0;
        }
        if (marked == 0)
            rt::notice("Ninguna sucursal estaba marcada", "Revise", rt::Icon::Exclamation);
        Display();
    } else if (n == "?BUTTON4") {
        Update();
        for (long i = 1; i <= LQSUC.records(); ++i) {
            LqsucEntry& e = LQSUC.entry(i);
            // Turns 0 into 1 and 1 into 0.
            e.MARK = static_cast<std::uint8_t>(std::abs(e.MARK - 1));
        }
        Display();
    } else if (n == "?BUTTON6") {
        Update();
        SUCMARCADAS = 1;
        PROCESO_GENERACION();
    }
}

// Goes back to one starting state, tabs hidden and buttons visible, and then adjusts it. It can
// therefore be called after each change without depending on what was shown before.
void Wingenmua17::MOSTRAR_CONTROLES() {
    hide("?Tab:Sucursales");
    hide("?Tab:Variables");
    for (const char* b : {"?BUTTON3", "?BUTTON4", "?BUTTON6", "?BUTTON7"}) hide(b, false);
    if (rt::Control* all = control("?BUTTON7")) all->text = "Todos";
    if (LQSUC.records() > 0) {
        hide("?Tab:Sucursales", false);
        hide("?Tab:Variables", false);
        // A reliquidation is for a single employee, so the buttons that mark and process branches
        // are hidden and only ?BUTTON7 remains, with another text.
        if (is_one(INDRELIQUIDA.str())) {
            for (const char* b : {"?BUTTON3", "?BUTTON4", "?BUTTON6"}) hide(b);
            if (rt::Control* all = control("?BUTTON7")) all->text = "Reliquida";
        }
    }
    redisplay();
}

// CARGAR_SUCURSALES only adds entries, so the queue is emptied first; otherwise the branches would
// appear twice.
void Wingenmua17::RECARGAR_SUCURSALES() {
    LQSUC.free();
    CARGAR_SUCURSALES();
    redisplay();
}

// Lists the branches with self-assessment rows in the chosen period, under the same employee
// conditions the window's flags impose. In a reliquidation without an employee it returns early
// and adds none, which also keeps the tabs hidden if the queue was emptied before.
void Wingenmua17::CARGAR_SUCURSALES() {
    for (const char* c : {"?LOC:EMPLEADORLQ:Prompt", "?LOC:EMPLEADORLQ", "?CallLookup:2"}) hide(c);
    if (is_one(INDRELIQUIDA.str())) {
        for (const char* c : {"?LOC:EMPLEADORLQ:Prompt", "?LOC:EMPLEADORLQ", "?CallLookup:2"})
            hide(c, false);
        if (EMPLEADORLQ.blank()) return;
    }
    WEP.SELFSV = SelfServiceGroup{};
    WEP.SELFSV.TABLA = "EMP";
    O_VERSELFSV(9, 9);
    rt::OpenedHere suc(SUC), wdum(WDUM);
    {
        rt::OpenedHere wqbs(WQBS);
        // The total is that of the branch table, while the loop reads only the branches of the
        // period, so the progress may end short of full.
        PROGRESS_TOTAL = WQBS.send_sql("SELECT COUNT(*) FROM SUC") && WQBS.next()
                             ? static_cast<long>(rt::to_long(WQBS.C1.str()))
                             : 0;
    }
    ROWS_READ = 0;
    SQL = "SELECT DISTINCT(AMA.SUCURSAL) FROM AMA  WHERE  AMA.ANO = " + FNSQLFMT(VAR.ANO_A) +
          " AND " + " AMA.MES = " + FNSQLFMT(VAR.MES_M) + " AND " +
          " AMA.CNSCAT = " + FNSQLFMT(VAR.CNSCAT);
    if (!GLO.FILTRO_SELF.blank()) {
        SQL += " AND  AMA.EMPLEADO IN(SELECT EMP.EMPLEADO FROM " + EMP_TABLE + "  WHERE " +
               GLO.FILTRO_SELF.clip() + ")";
    }
    SQL += employee_conditions("AMA", true,
                               " AMA.EMPLEADO IN(SELECT EMP.EMPLEADO FROM " + EMP_TABLE + " ");
    WDUM.send_sql(SQL);
    ERROR_SQL();
    long pass = 0;
    while (WDUM.next()) {
        event_pass(pass);
        ++ROWS_READ;
        // Progress is in thousandths: 5 branches read out of 20 give 250. A total of 0 gives 0 and
        // avoids the division.
        GLO.TREG =
            static_cast<std::int32_t>(PROGRESS_TOTAL > 0 ? ROWS_READ * 1000 / PROGRESS_TOTAL : 0);
        redisplay();
        SUC.clear();
        SUC.SUCURSAL = WDUM.C1.clip();
        // A code in the self-assessment rows without a branch record is left out of the list.
        if (!SUC.get(SUC.SUCLLAVE)) continue;
        LQSUC.buffer = LqsucEntry{};
        LQSUC.buffer.MARK = 0;
        LQSUC.buffer.SUCURSAL = SUC.SUCURSAL.str();
        LQSUC.buffer.DESCRIPCION = SUC.NOMBRE_SUC.str();
        LQSUC.add_sorted([](const LqsucEntry& a, const LqsucEntry& b) {
            return rt::compare_text(a.SUCURSAL.str(), b.SUCURSAL.str()) < 0;
        });
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
}

// Returns conditions that each begin with AND, to be added to a WHERE already written, or an empty
// text when none applies. The prefix is the table whose EMPLEADO is compared, so the same rules
// serve queries over different tables.
std::string Wingenmua17::employee_conditions(std::string_view prefix, bool department,
                                             std::string_view classified_in) const {
    const std::string p(prefix);
    std::string out;
    if (is_one(INDRELIQUIDA.str())) {
        out += " AND  " + p + ".EMPLEADO = " + FNSQLFMT(EMPLEADORLQ);
    }
    // Leaves out the employees of the department in Fc025_Cod_DP_DI, when the caller asks for it,
    // the code is filled in and the switch is S.
    if (department && !P.Fc025_Cod_DP_DI.blank() && rt::upper(P.Fc025_Mnj_Contrat.clip()) == "S") {
        out += " AND  " + p + ".EMPLEADO IN (SELECT EMP.EMPLEADO FROM " + EMP_TABLE +
               "  WHERE DPTO <> " + FNSQLFMT(P.Fc025_Cod_DP_DI) + ")";
    }
    if (is_one(CLASIFICADO.str())) out += classified(p, classified_in);
    return out;
}

std::string Wingenmua17::classified(std::string_view prefix, std::string_view classified_in) const {
    if (GLO.FILTRADO.blank()) return {};
    const std::string p(prefix);
    const std::string filter = GLO.FILTRADO.clip();
    // The filter is upper-cased for the search alone, so a condition written as ama.sucursal is
    // recognised too, and it enters the query as it was given.
    if (rt::instring("AMA.", rt::upper(filter)) > 0) {
        // A condition over the self-assessment rows' columns selects employees, the rows
        // of the period that meet it naming them, in every table alike: the rows read are
        // then all those of the lines the run deletes and writes again.
        return " AND " + p +
               ".EMPLEADO IN (SELECT AMA.EMPLEADO FROM AMA WHERE AMA.ANO = " + FNSQLFMT(VAR.ANO_A) +
               " AND AMA.MES = " + FNSQLFMT(VAR.MES_M) +
               " AND AMA.CNSCAT = " + FNSQLFMT(VAR.CNSCAT) + " AND " + filter + ")";
    }
    // The text in classified_in must open a parenthesis and stop before WHERE, as the one from
    // CARGAR_SUCURSALES does; the filter and the closing parenthesis are added here.
    return " AND " + std::string(classified_in) + " WHERE " + filter + ")";
}

// Does nothing when there is no error, so it can follow any statement. Running out of rows counts
// as an error code too, which is why the read loops test for kNoRecordAvailable before calling it.
// A storage failure also raises HALTED.
void Wingenmua17::ERROR_SQL() {
    if (rt::error_text().empty()) return;
    const std::string words = rt::error_text() + " " + rt::driver_message() + " " + rt::clip(SQL);
    if (rt::storage_failed()) HALTED = true;
    if (WEB) {
        trace(" error " + words);
        // Said once however many statements it stops.
        const std::string said =
            "No se pudieron leer o escribir los datos de la planilla "
            "integrada (" +
            rt::driver_message() + ")";
        auto& problems = module_state().problems;
        // Only the last problem is compared, so repeated failures with the same driver message
        // leave one entry, while the failure count goes up each time.
        if (problems.empty() || problems.back() != said) problems.push_back(said);
        rt::count_failure();
    } else {
        rt::stop(words);
    }
}

// Turns the request into the members the window would have filled, checks them, and runs the
// generation. A refusal is traced and counted as a failure, and it happens before the generation
// starts.
void Wingenmua17::PROCESAR_WEB() {
    IN.take(REQUEST);
    VAR.ANO_A = IN.ANO.str();
    VAR.MES_M = IN.MES.str();
    CLASIFICADO = IN.CLASIFICADO.str();
    INDRELIQUIDA = IN.INDRELIQUIDA.str();
    EMPLEADORLQ = IN.EMPLEADORLQ.clip();
    VAR.CNSCAT = static_cast<std::int32_t>(rt::to_long(rt::trim(IN.CNSCAT.str())));
    const auto refuse = [this](const char* text) {
        trace(text);
        rt::count_failure();
    };
    // The branches must be literals: each is rebuilt, so that no other text reaches SQL.
    if (WEP.FILTRADO.blank() || !rebuild_branch_list(WEP.FILTRADO.str(), WEB_BRANCHES)) {
        refuse("No se enviaron sucursales para procesar ");
        return;
    }
    // classified returns no condition for a blank filter, so going on would widen a classified run
    // to employees it was not meant for.
    if (is_one(CLASIFICADO.str()) && GLO.FILTRADO.blank()) {
        refuse("SE INDICO CLASIFICACION Y no se envio el filtro");
        return;
    }
    // Without the employee the reliquidation would select by a blank code.
    if (is_one(INDRELIQUIDA.str()) && EMPLEADORLQ.blank()) {
        refuse("SE INDICO rELIQUIDACION Y no se envio el EMPLEADO A RELIQUIDAR");
        return;
    }
    DebugTime = rt::to_number(LEERVSV("Belsa:DebugTime", 0,
                                      "Debug para ver tiempos en Proceso de generacion de "
                                      "novedades ",
                                      "Numerica", "0"));
    GLO.HRAINI = rt::clock_now();
    PROCESO_GENERACION();
    const rt::Time end = rt::clock_now();
    const std::int32_t elapsed = end - GLO.HRAINI;
    if (DebugTime != 0) {
        trace(" ------FIN TIEMPO DE Tosk4:WingenMUA_17 Glo:HraIni " +
              rt::format_time(GLO.HRAINI, "@T4") + " HraFIN$ " + rt::format_time(end, "@T4") +
              " tiempo = " + rt::format_time(rt::Time::from_clock_number(elapsed + 1), "@T4"));
    }
}

void WINGENMUA_17(std::string_view, std::string_view request) {
    Wingenmua17 w;
    // The request has to be in place before Run, because Init reads it in web mode. The first
    // argument is not used.
    w.REQUEST = std::string(request);
    rt::global_response() = w.Run();
}

}  // namespace TOSK4
