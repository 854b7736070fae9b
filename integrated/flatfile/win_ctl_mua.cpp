// The review window of the integrated return: the period's lines with their employees'
// names, an entry locator on the employee, the accounting-period lookup, and the line form
// for change, delete and view.
#include "integrated/flatfile/win_ctl_mua.h"

#include <map>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cpc.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/weplo.h"
#include "integrated/flatfile.h"
#include "integrated/registers.h"
#include "integrated/registers/controlesmua.h"
#include "integrated/tosk4.h"
#include "runtime/browse.h"
#include "runtime/form.h"
#include "runtime/period_words.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

// Shows one month of MUA rows at a time and joins to each row three cells read from EMP. Init asks
// the frame for admission, takes over the rights it found, builds the filter from VAR.ANO_A and
// VAR.MES_M and then hands over to the base browse. TakeAccepted changes those two globals through
// the CPC lookup, and reload turns them into a new filter and a new list. The row callback and
// employee share the NAMES cache, which has to be emptied whenever the rows are read afresh. The
// line form works on the global MUA buffer, so a row is put there before the form is called to
// view it.
constexpr const char* kWinCtlMuaKey = "Tosk4:WIN_CTL_MUA";

// The list's MUA columns; the employee's surname, names and document follow the code.
const char* const kBefore[] = {"TIPO_REG", "FORM_PRE",  "COD_SUCURSAL", "COD_ARP",
                               "PER_APO",  "PER_SALUD", "EMPLEADO"};
// Order matters here: a line is the 7 fields of kBefore, 3 employee cells and these 25, which
// gives the 35 headings set in the constructor. A field added or moved here needs its heading
// added or moved too, or the later cells stand under the wrong words.
const char* const kAfter[] = {
    "TOT_EMP",       "TOTAL_IBC",  "COD_AFP_ACTUAL", "COD_EPS_ACTUAL", "COD_AFP_NUEVA",
    "COD_EPS_NUEVA", "COD_CCF",    "DIAS_PENS",      "DIAS_SALUD",     "DIAS_ARP",
    "PORC_PENSION",  "PORC_SALUD", "PORC_ARP",       "DPTO",           "CCOSTO",
    "SECCION",       "AREA",       "NIVEL",          "UBICACION",      "GRUPO",
    "SUBGRUPO",      "PROYECTO",   "REL_LABORAL",    "REL_SINDICAL",   "TP_CONTR"};

}  // namespace

WinCtlMua::WinCtlMua()
    : rt::BrowseWindow(kWinCtlMuaKey, "Revisión de Autoliquidación Integrada", MUA,
                       "SELECT * FROM MUA", "EMPLEADO") {
    using K = rt::ControlKind;
    // Only MUA's own fields are registered as columns; the three employee cells have no MUA field
    // and exist only in the row callback.
    for (const char* f : kBefore) columns.emplace_back(f);
    for (const char* f : kAfter) columns.emplace_back(f);
    rt::Control& list = *control("?Browse:1");
    list.list.columns = {"Registro",
                         "Forma",
                         "Sucursal",
                         "Código ARP",
                         "Periodo: Aportes",
                         "Periodo: Salud",
                         "Empleado: Código",
                         "Empleado: Apellido",
                         "Empleado: Nombre",
                         "Empleado: Documento",
                         "Total Empleados",
                         "Suma Ingreso Base Cotización",
                         "Administradora Pensión Actual",
                         "EPS Actual",
                         "Nuevo Fondo Pensión",
                         "Nueva EPS",
                         "CCF Actual",
                         "días Pensión",
                         "días Salud",
                         "días ARP",
                         "Porcentaje Pensión",
                         "Porcentaje Salud",
                         "Porcentaje ARP",
                         "Departamento",
                         "Centro de Costo",
                         "Sección",
                         "Área",
                         "Nivel",
                         "Ubicación Geográfica",
                         "Grupo",
                         "Subgrupo",
                         "Proyecto",
                         "Relación Laboral",
                         "Relación Sindical",
                         "Tipo de Contrato"};
    // Each line shows its own employee's names and document.
    list.list.row = [this](std::size_t i) {
        std::vector<std::string> cells;
        // Its periods as the office says them ("diciembre de 2026").
        for (const char* f : kBefore) {
            const std::string kept = rt::clip(cell(i, f));
            // True when the name starts with PER_, which holds for PER_APO and PER_SALUD; the
            // other fields are shown as stored.
            const bool period = std::string(f).rfind("PER_", 0) == 0;
            cells.push_back(period ? rt::kept_month_words(kept) : kept);
        }
        // Adds three cells even for an employee not found, so the fields of kAfter keep their
        // places.
        for (const std::string& n : employee(rt::clip(cell(i, "EMPLEADO")))) cells.push_back(n);
        for (const char* f : kAfter) cells.push_back(rt::clip(cell(i, f)));
        return cells;
    };
    add_period_entries(*this);
    add(K::Button, "?CallLookup:3", "...");
    add(K::Tab, "?Tab:Resultados", "Resultados");
    auto& locator = add(K::Entry, "?MUA:EMPLEADO", "Empleado:");
    locator.picture = "@s20";
    locator.var = rt::bind_var(LOCATOR);
    add(K::Button, "?Button7", "&Ver");
    control("?Delete")->text = "&Eliminar";
    control("?Close")->text = "Salir";
    // Its form corrects or removes a line, never makes one: no Insert is offered.
    hide("?Insert");
    update_procedure = [] { FRMMUA(); };
    query_items = {{"Empleado", "MUA.EMPLEADO", "@s20"}, {"Sucursal", "MUA.COD_SUCURSAL", "@s20"}};
    query_ini = "TOSK4.INI";
    query_name = kWinCtlMuaKey;
}

// Looks in the cache first and goes to EMP only for a code not seen since the last clearing. A
// code without a record is cached as three empty strings, so its other lines do not search the
// table again.
std::vector<std::string> WinCtlMua::employee(const std::string& code) {
    auto it = NAMES.find(code);
    if (it != NAMES.end()) return it->second;
    std::vector<std::string> names{"", "", ""};
    rt::OpenedHere emp(EMP);
    // EMP is one global buffer, and this runs while the list is being drawn. The snapshot is put
    // back after the read, so a record held there by other code survives.
    const rt::RecordSnapshot kept = EMP.snapshot();
    EMP.clear();
    EMP.EMPLEADO = code;
    if (EMP.get(EMP.EMPLLAVE)) {
        names = {EMP.APELLIDO.clip(), EMP.NOMBRE.clip(), EMP.DOCTO_IDENT.clip()};
    }
    EMP.restore(kept);
    NAMES[code] = names;
    return names;
}

std::string WinCtlMua::period_filter() const {
    // Year and month are joined without a separator before formatting: 2026 and 03 become 202603.
    // The month therefore has to carry its leading zero, since 2026 and 3 would make 20263 and
    // match no such period.
    return " PER_APO = " + FNSQLFMT(VAR.ANO_A.clip() + VAR.MES_M.clip());
}

bool WinCtlMua::Init() {
    if (!frame.open(*this, "TOSK4", kWinCtlMuaKey,
                    {"?glo:ano_a", "?glo:mes_m", "?CallLookup:3", "?MUA:EMPLEADO", "?Query",
                     "?Insert", "?Change", "?Delete", "?Button7", "?Close"})) {
        return false;
    }
    rights_sum = frame.rights_sum;
    may_add = WEP.A_ADI != 0;
    may_change = WEP.A_MOD != 0;
    may_delete = WEP.A_BOR != 0;
    // Filter, order and an empty name cache are set before the base Init takes over, so it starts
    // from the current period and not from an unfiltered MUA.
    sql_filter = period_filter();
    order_by(*MUA.MUALLAVE4, "EMPLEADO", false);
    NAMES.clear();
    return rt::BrowseWindow::Init();
}

// The number is captured by value and chosen inside the procedure, so the lookup and the form both
// run under the given request, this window's rights and its view mode. Any number other than 1 or
// 2 opens nothing and answers cancelled.
int WinCtlMua::Run(int number, int request) {
    const auto procedure = [number] {
        if (number == 1) {
            run_outside_lookup("FRN2:BRWCPC");
        } else if (number == 2) {
            FRMMUA();
        } else {
            rt::global_response() = rt::kRequestCancelled;
        }
    };
    return rt::run_with_request(rights_sum, view_mode(), request, procedure);
}

// The filter is a string fixed when it was built, so a change of VAR.ANO_A or VAR.MES_M reaches
// the list only after it is rebuilt here and the rows are loaded again.
void WinCtlMua::reload() {
    sql_filter = period_filter();
    NAMES.clear();
    load();
    // Rows are selected from 1; 0 means no line, as when the period is empty, and the view button
    // tests for it.
    if (rt::Control* l = control("?Browse:1")) l->selected = row_count() ? 1 : 0;
}

void WinCtlMua::TakeAccepted(rt::Control& c) {
    // Control names are registered in mixed case, such as ?CallLookup:3, so the comparison is made
    // in capitals.
    const std::string n = rt::upper(c.name);
    if (n == "?GLO:ANO_A") {
        Update();
        rt::OpenedHere cpc(CPC);
        CPC.COMPANIA = GLO.CIAUSR.clip();
        CPC.MES = VAR.MES_M.str();
        if (!VAR.ANO_A.blank()) {
            CPC.ANO = VAR.ANO_A.str();
            // A typed year is first tried as a key with company and month. Only a miss opens the
            // lookup, and cancelling that sends the user back to the year with the variables
            // untouched.
            if (!CPC.get(CPC.CPCLLAVE)) {
                if (Run(1, rt::kSelectRecord) != rt::kRequestCompleted) {
                    focus("?GLO:ANO_A");
                    return;
                }
                VAR.ANO_A = CPC.ANO.str();
            }
        }
        VAR.MES_M = CPC.MES.str();
        Reset(false);
    } else if (n == "?CALLLOOKUP:3") {
        Update();
        rt::OpenedHere cpc(CPC);
        CPC.COMPANIA = GLO.CIAUSR.clip();
        CPC.MES = VAR.MES_M.str();
        CPC.ANO = VAR.ANO_A.str();
        // The button goes straight to the lookup, even for a period that exists; company, month
        // and year are put in the CPC buffer beforehand, and the choice is read back from the same
        // buffer.
        if (Run(1, rt::kSelectRecord) == rt::kRequestCompleted) VAR.ANO_A = CPC.ANO.str();
        // The month of the period picked before the list is read again, so that the list
        // is that of the period shown.
        VAR.MES_M = CPC.MES.str();
        reload();
        Reset(true);
    } else if (n == "?MUA:EMPLEADO") {
        Update();
        locate(LOCATOR.clip());
        Display();
    } else if (n == "?BUTTON7") {
        Update();
        rt::Control* l = control("?Browse:1");
        // Covers both no selection and a selection beyond the rows now loaded, so that row is not
        // asked for a line that is not there.
        if (!l || l->selected == 0 || l->selected > row_count()) {
            rt::notice("Elija primero la línea que quiere ver", caption, rt::Icon::Exclamation);
            return;
        }
        // The form reads the MUA buffer and the global request, so both are set before it is
        // called.
        MUA.restore(row(l->selected));
        rt::global_request() = rt::kViewRecord;
        FRMMUA();
        Reset(false);
    } else {
        rt::BrowseWindow::TakeAccepted(c);
    }
}

std::size_t WIN_CTL_MUA() {
    // Opened before the window is made, and so closed after it is destroyed: the window never
    // outlives its tables.
    rt::OpenedHere mua(MUA), emp(EMP), cpc(CPC);
    WinCtlMua w;
    w.Run();
    return w.row_count();
}

}  // namespace TOSK4
