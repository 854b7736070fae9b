// The generation controls "Controles de Autoliquidación Integrada": a period's (and
// optionally one employee's) self-assessment rows, posted parafiscal movement and return
// lines side by side, the lines changed and deleted through the line form.
#include "integrated/registers/ctlgenmua.h"

#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/mua.h"
#include "integrated/registers.h"
#include "integrated/tosk4.h"
#include "runtime/dates.h"
#include "runtime/form.h"
#include "runtime/period_words.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

// Shows a period's AMA rows, MCN movement and MUA lines in three lists, for one employee or for
// all, and lets the MUA lines be changed or deleted. INICIAR builds the three filters from VAR and
// EMPLEADO, keeps them in FILTERS and loads the lists; it runs once from Init and again on each
// press of "?Button3". TakeAccepted checks a typed year or employee against its table, opening a
// lookup through Run when it is not found. After a completed edit only load_lines runs, with the
// filter already kept.
constexpr const char* kCtlgenmuaKey = "tosk4:CtlGenMUA";

// Gives an empty text when the code has no record. The CPT buffer is put back afterwards, so it
// can be called in the middle of loading another table's rows.
std::string concept_name(const std::string& code) {
    rt::OpenedHere cpt(CPT);
    const rt::RecordSnapshot kept = CPT.snapshot();
    CPT.clear();
    CPT.CONCEPTO = code;
    const std::string name = CPT.get(CPT.CPTLLAVE) ? CPT.DESCRIPCION.clip() : "";
    CPT.restore(kept);
    return name;
}

// The answer has two cells, surname then name, both blank for an unknown code, so the row that
// appends them keeps its width.
std::vector<std::string> employee_names(const std::string& code) {
    rt::OpenedHere emp(EMP);
    const rt::RecordSnapshot kept = EMP.snapshot();
    EMP.clear();
    EMP.EMPLEADO = code;
    std::vector<std::string> names{"", ""};
    if (EMP.get(EMP.EMPLLAVE)) names = {EMP.APELLIDO.clip(), EMP.NOMBRE.clip()};
    // EMP also carries the employee chosen in the lookup back to TakeAccepted, so showing names
    // must not leave another record in it.
    EMP.restore(kept);
    return names;
}

}  // namespace

Ctlgenmua::Ctlgenmua()
    : rt::Window(kCtlgenmuaKey, "Controles de Autoliquidación Integrada "),
      AMA_ROWS(AMA, {"ANO", "MES", "EMPLEADO", "EMP_SS", "SUCURSAL", "SERVICIO", "DOCTO_IDENT"}),
      MCN_ROWS(MCN, {}),
      MUA_ROWS(MUA, {"FORM_PRE", "SUCURSAL", "COD_ARP", "PER_APO", "PER_SALUD", "EMPLEADO"}) {
    using K = rt::ControlKind;
    add(K::Prompt, "?Group1", "Seleccionar ");
    add_period_entries(*this);
    add(K::Button, "?CallLookup", "...");
    auto& employee = add(K::Entry, "?LOC:EMPLEADO", "Empleado:");
    employee.picture = "@s20";
    employee.var = rt::bind_var(EMPLEADO);
    add(K::Button, "?CallLookup:2", "...");
    add(K::Button, "?Button3", "Iniciar ");
    add(K::Sheet, "?Sheet1");
    add(K::Tab, "?Tab:Resultados", "Resultados de La búsqueda").parent = "?Sheet1";
    auto& ama = add(K::List, "?Browse:1", "Autoliquidación (ama)");
    ama.parent = "?Tab:Resultados";
    AMA_ROWS.attach(ama, {"Año Proceso", "Mes Proceso", "Documento Identidad",
                          "Entidad Administradora", "Sucursal", "Servicio", "Empleado"});
    auto& mcn = add(K::List, "?Browse:2", "Movimiento contable parafiasales (mcn)");
    mcn.parent = "?Tab:Resultados";
    // These eleven headings match the eleven texts of the cells callback by position. MCN_ROWS has
    // no field list because cells supplies the whole row.
    MCN_ROWS.attach(mcn, {"Caja", "Concepto", "Descripción", "Base", "Valor", "Año", "Mes",
                          "Empleado", "Tipo", "Código", "Proveedor"});
    // Each movement row shows its own concept's description.
    MCN_ROWS.cells = [] {
        // Runs once for each row during load, while MCN holds that row. The description lookup
        // touches only CPT, so the reading of MCN goes on undisturbed.
        return std::vector<std::string>{MCN.CDG_CCF.clip(),
                                        MCN.CONCEPTO.clip(),
                                        concept_name(MCN.CONCEPTO.clip()),
                                        rt::format_number(MCN.BASE, "@N$12"),
                                        rt::format_number(MCN.VALOR, "@N$17.2"),
                                        MCN.ANO.clip(),
                                        MCN.MES.clip(),
                                        MCN.EMPLEADO.clip(),
                                        MCN.TIPO_PPR.clip(),
                                        MCN.CODIGO_PPR.clip(),
                                        MCN.IDTERCERO.clip()};
    };
    add(K::Prompt, "?MuaTitle", "Autoliquidación integrada").parent = "?Tab:Resultados";
    auto& mua = add(K::List, "?Browse:3");
    mua.parent = "?Tab:Resultados";
    MUA_ROWS.attach(mua, {"Forma", "Sucursal", "Código ARP", "Periodo: Aportes", "Periodo: Salud",
                          "Empleado", "Apellido", "Nombre"});
    // Each line shows its periods as the office says them ("diciembre de 2026") and its own
    // employee's names.
    MUA_ROWS.cells = [] {
        const auto field = [](const char* name) { return rt::clip(MUA.field_text(name)); };
        // Six cells here and two names appended below fill the eight headings. As cells is set,
        // the field list given to MUA_ROWS is not used for drawing; a new column belongs here and
        // in the headings.
        std::vector<std::string> cells{field("FORM_PRE"),
                                       field("SUCURSAL"),
                                       field("COD_ARP"),
                                       rt::kept_month_words(field("PER_APO")),
                                       rt::kept_month_words(field("PER_SALUD")),
                                       field("EMPLEADO")};
        for (const std::string& n : employee_names(MUA.EMPLEADO.clip())) cells.push_back(n);
        return cells;
    };
    add(K::Button, "?Insert", "&Insertar").parent = "?Tab:Resultados";
    add(K::Button, "?Change", "&Cambiar").parent = "?Tab:Resultados";
    add(K::Button, "?Delete", "&Borrar").parent = "?Tab:Resultados";
}

bool Ctlgenmua::Init() {
    WEP.PROCESO = kCtlgenmuaKey;
    window_in_view = rt::global_request() == rt::kViewRecord;
    if (!frame.open(*this, "TOSK4", kCtlgenmuaKey,
                    {"?glo:ano_a", "?glo:mes_m", "?CallLookup", "?LOC:EMPLEADO", "?CallLookup:2",
                     "?Button3", "?Insert", "?Change", "?Delete"})) {
        return false;
    }
    rights_sum = frame.rights_sum;
    // Only the MUA list receives the update actions; the other two are passed as read-only and
    // lose all three.
    trim_update_actions(*this, {{"?Insert", "?Change", "?Delete"}}, rights_sum, window_in_view,
                        {&MUA_ROWS}, {&AMA_ROWS, &MCN_ROWS});
    // Its form corrects or removes a line, never makes one: no Insert is offered.
    hide("?Insert");
    control("?Insert")->action = false;
    // The lists are filled on opening with the period already in VAR, which also gives FILTERS its
    // values before any edit can call load_lines.
    INICIAR();
    return true;
}

// Brings its own AND, so it can only follow another condition. A blank employee adds nothing, and
// the filters then cover every employee.
std::string Ctlgenmua::employee_condition() const {
    return EMPLEADO.blank() ? "" : " AND EMPLEADO = " + FNSQLFMT(EMPLEADO.clip());
}

std::string Ctlgenmua::ama_filter() const {
    return " ANO = " + FNSQLFMT(VAR.ANO_A.str()) + " AND MES = " + FNSQLFMT(VAR.MES_M.str()) +
           " AND " + " CNSCAT = " + std::to_string(VAR.CNSCAT) + employee_condition();
}

// Takes only movement whose TIPO_PPR is "P". Unlike the other two filters it has no CNSCAT
// condition.
std::string Ctlgenmua::mcn_filter() const {
    return " ANO = " + FNSQLFMT(VAR.ANO_A.str()) + " AND MES = " + FNSQLFMT(VAR.MES_M.str()) +
           " AND TIPO_PPR = " + FNSQLFMT("P") + employee_condition();
}

std::string Ctlgenmua::mua_filter() const {
    // Year and month are clipped and joined to match PER_APO: "2026" and "03" give "202603".
    return " PER_APO = " + FNSQLFMT(VAR.ANO_A.clip() + VAR.MES_M.clip()) + " AND " +
           " CNSCAT = " + std::to_string(VAR.CNSCAT) + employee_condition();
}

void Ctlgenmua::INICIAR() {
    // The order is fixed: 0 for AMA, 1 for MCN, 2 for MUA. Keeping the texts means that a year or
    // employee typed later has no effect until INICIAR runs again.
    FILTERS = {ama_filter(), mcn_filter(), mua_filter()};
    AMA_ROWS.load("SELECT * FROM AMA WHERE" + FILTERS[0] +
                  " ORDER BY ANO, MES, EMPLEADO, EMP_SS, SUCURSAL, SERVICIO, CNSAMA");
    MCN_ROWS.load("SELECT * FROM MCN WHERE" + FILTERS[1] +
                  " ORDER BY COMPROBANTE, ANO, MES, CNSMCN");
    load_lines();
    Reset(true);
}

// Uses the kept filter and not the entries: with 2026 listed and 2027 just typed, an edited line
// still brings back the lines of 2026. INICIAR must have run before.
void Ctlgenmua::load_lines() {
    MUA_ROWS.load("SELECT * FROM MUA WHERE" + FILTERS[2] +
                  " ORDER BY PER_APO, CNSCAT, EMPLEADO, SUCURSAL, CNSMUA");
}

// Here 1 is the year lookup, 2 the employee lookup and 3 the MUA form. The numbering belongs to
// this window: in Controlesmua the MUA form is 2.
int Ctlgenmua::Run(int number, int request) {
    const auto procedure = [number] {
        switch (number) {
            case 1:
                run_outside_lookup("BENO1:BRWCAT");
                break;
            case 2:
                run_outside_lookup("FRN2:SLCEMP");
                break;
            case 3:
                FRMMUA();
                break;
            default:
                rt::global_response() = rt::kRequestCancelled;
        }
    };
    return rt::run_with_request(rights_sum, window_in_view, request, procedure);
}

void Ctlgenmua::TakeAccepted(rt::Control& c) {
    const std::string n = rt::upper(c.name);
    if (n == "?GLO:ANO_A" || n == "?CALLLOOKUP") {
        Update();
        rt::OpenedHere cat(CAT);
        const bool button = n == "?CALLLOOKUP";
        // An emptied year is accepted without a lookup, and the lists stay as they are.
        if (!button && VAR.ANO_A.blank()) return;
        CAT.ANO = VAR.ANO_A.str();
        // The button opens the lookup even for a known year, since the key read is skipped; a
        // typed year opens it only when the read fails.
        if (button || !CAT.get(CAT.CATLLAVE)) {
            if (Run(1, rt::kSelectRecord) == rt::kRequestCompleted) {
                VAR.ANO_A = CAT.ANO.str();
            } else if (!button) {
                // Cancelling after an unknown year puts the user back in the entry. A cancel from
                // the button goes on with the old year.
                focus("?GLO:ANO_A");
                return;
            }
        }
        Reset(button);
    } else if (n == "?LOC:EMPLEADO" || n == "?CALLLOOKUP:2") {
        Update();
        rt::OpenedHere emp(EMP);
        const bool button = n == "?CALLLOOKUP:2";
        if (!button && EMPLEADO.blank()) return;
        // Cleared so that the record last held in EMP does not mix with the code being looked up.
        EMP.clear();
        EMP.EMPLEADO = EMPLEADO.clip();
        if (button || !EMP.get(EMP.EMPLLAVE)) {
            if (Run(2, rt::kSelectRecord) == rt::kRequestCompleted) {
                // The lookup leaves its choice in the EMP buffer, and it is read from there before
                // anything else uses EMP.
                EMPLEADO = EMP.EMPLEADO.clip();
            } else if (!button) {
                focus("?LOC:EMPLEADO");
                return;
            }
        }
        Reset(button);
    } else if (n == "?BUTTON3") {
        Update();
        INICIAR();
        // Counts the rows now held in memory, so a list whose statement was refused counts as 0.
        rt::notice("Encontrados: " + std::to_string(AMA_ROWS.rows.size()) +
                       " registros de autoliquidación, " + std::to_string(MCN_ROWS.rows.size()) +
                       " movimientos contables y " + std::to_string(MUA_ROWS.rows.size()) +
                       " líneas de la planilla integrada",
                   "Controles de Autoliquidación Integrada", rt::Icon::Asterisk);
    } else if (n == "?INSERT" || n == "?CHANGE" || n == "?DELETE") {
        const int request = n == "?INSERT"   ? rt::kInsertRecord
                            : n == "?CHANGE" ? rt::kChangeRecord
                                             : rt::kDeleteRecord;
        const bool allowed = request == rt::kInsertRecord   ? MUA_ROWS.may_insert
                             : request == rt::kChangeRecord ? MUA_ROWS.may_change
                                                            : MUA_ROWS.may_delete;
        if (!allowed) return;
        if (request == rt::kInsertRecord) {
            MUA.clear();
        } else if (!MUA_ROWS.take()) {
            // Reached when no row is highlighted, for example in an empty list. The form is not
            // opened, as MUA would not hold a line the user chose.
            rt::notice(std::string("Elija primero la línea que quiere ") +
                           (request == rt::kChangeRecord ? "cambiar" : "borrar"),
                       "Revise", rt::Icon::Exclamation);
            return;
        }
        // The lines read again with the filter last applied.
        if (Run(3, request) == rt::kRequestCompleted) load_lines();
        // Redraws after a cancel too, but in that case the rows and the selection stay as they
        // were.
        Display();
    } else {
        // The month arrives here: its value is taken, and the lists wait for "?Button3".
        Update();
    }
}

void CTLGENMUA() {
    // Opened before the window exists, because Init already reads three of these tables and the
    // name lookups use CPT and EMP.
    rt::OpenedHere ama(AMA), cat(CAT), cpt(CPT), mcn(MCN), mua(MUA), emp(EMP);
    Ctlgenmua w;
    w.Run();
}

}  // namespace TOSK4
