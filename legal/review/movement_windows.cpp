// "Movimiento Contable de Nómina": the lines of one voucher of the accounting period, with
// their debit and credit, classified, searched by example, sorted by a column, exported and
// updated one by one through "Registro del Movimiento Contable".
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/mcn.h"
#include "data/weplo.h"
#include "legal/classification/classification.h"
#include "legal/review/controls.h"
#include "legal/review/windows.h"
#include "legal/tosk.h"
#include "runtime/browse.h"
#include "runtime/dates.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

// Browses the accounting lines of one voucher and period and runs the form that edits a single
// line. BrwMcn builds its condition from the year, month and voucher in MOD, and a classification
// can narrow it. The list and the export both go through MCN's record buffer, following kColumns,
// and give the buffer back as they found it. Updates go to FRMMCN, where a new line takes its
// voucher and period from the same MOD variables. In mode "C" the condition comes from
// GLO.FILTRADO, which must be filled before opening.
constexpr const char* kBrowseKey = "Tosk:BrwMCN";
constexpr const char* kFormKey = "Tosk:FrmMCN";

// One column of the list: the field it shows, its heading in the list and in the export,
// its picture and its width on the screen.
struct Column {
    const char* field;  // the debit and credit columns show VALOR by side
    const char* heading;
    const char* picture;
    int width;
};
// Order and headings carry meaning beyond the screen. The debit and credit positions below count
// on the order, shown_heading looks the headings up by their exact text, and the constructor
// recognises the "Valor" column by its heading when it builds the query.
const Column kColumns[] = {
    {"COD_CONTABLE", "Cuenta", "@s30", 120},
    {"DESCRIPCION", "Descripcion", "@s60", 240},
    {"EMPLEADO", "Empleado", "@s20", 80},
    {"CONCEPTO", "Concepto", "@s4", 16},
    {"VALOR", "Debitos", "@n-17", 68},
    {"VALOR", "Creditos", "@n-17", 68},
    {"TIPO", "Tipo", "@s2", 8},
    {"VALOR", "Valor", "@n17.2", 68},
    {"IDTERCERO", "Tercero", "@s20", 80},
    {"NIT", "Nit", "@s20", 80},
    {"CCOSTO", "Centro de Costo", "@s20", 80},
    {"UBICACION", "Ubicacion Geografica", "@s16", 64},
    {"AREA", "Area", "@s20", 80},
    {"PRODUCTO", "Producto", "@s16", 64},
    {"PROYECTO", "Proyecto", "@s20", 80},
    {"SECCION", "Seccion", "@s20", 80},
    {"SUCURSAL", "Sucursal", "@s20", 80},
    {"DPTO", "Departamento", "@s20", 80},
    {"GRUPO", "Grupo", "@s20", 80},
    {"SUBGRUPO", "Subgrupo", "@s20", 80},
    {"OFICIO", "Oficio", "@s20", 80},
    {"DOCTO_REF", "Documento de Referencia", "@s20", 80},
    {"HORAS", "Horas", "@n10.2", 40},
    {"IND_APLICA", "Aplica a", "@s1", 4},
    {"ANO", "Año", "@s4", 16},
    {"MES", "Mes", "@s2", 8},
    {"COMPROBANTE", "Comprobante", "@s20", 80},
    {"TIPO_NOM", "tipo nom", "@s2", 8},
    {"CLASE_NOM", "clase nom", "@s2", 8},
    {"IND_APLICA", "Aplica a", "@s1", 4},
    {"CNSMCN", "CNSMCN", "@n-14", 56},
};
// Counted from 1, so the debit is cells[4] and the credit cells[5]. A column inserted before them
// in kColumns means changing both numbers.
constexpr std::size_t kDebitColumn = 5, kCreditColumn = 6;

// A column's heading as the list shows it: the export keeps its file's own.
std::string shown_heading(const std::string& heading) {
    // Built once, on the first call. A heading not listed is shown as it is: "Nit" becomes "NIT",
    // while "Empleado" stays unchanged.
    static const std::map<std::string, std::string> shown = {
        {"Descripcion", "Descripción"},
        {"Debitos", "Débitos"},
        {"Creditos", "Créditos"},
        {"Nit", "NIT"},
        {"Ubicacion Geografica", "Ubicación Geográfica"},
        {"Area", "Área"},
        {"Seccion", "Sección"},
        {"tipo nom", "Tipo de Nómina"},
        {"clase nom", "Clase de Nómina"},
        {"CNSMCN", "Consecutivo"}};
    const auto at = shown.find(heading);
    return at == shown.end() ? heading : at->second;
}

// Whatever is not "DB", in either case, counts as credit, a blank type included. It looks at the
// line now in MCN's buffer, so the caller must have restored the right one.
bool is_debit() {
    return rt::upper(MCN.TIPO.clip()) == "DB";
}

// The cells of the line in MCN's buffer, in column order; numbers as plain text.
std::vector<std::string> line_cells() {
    // The loop first puts VALOR in the debit, credit and value columns alike; the two lines after
    // it then overwrite debit and credit by side. A "DB" line of 1500 ends with 1500, 0 and 1500;
    // a "CR" line with 0, 1500 and 1500.
    std::vector<std::string> cells;
    for (const Column& c : kColumns) cells.push_back(MCN.field_text(c.field));
    cells[kDebitColumn - 1] = rt::num_text(is_debit() ? MCN.VALOR : 0.0);
    cells[kCreditColumn - 1] = rt::num_text(is_debit() ? 0.0 : MCN.VALOR);
    return cells;
}

struct BrwMcn : rt::BrowseWindow {
    weplo::Frame frame;
    rt::OpenedHere cpt{CPT}, mcn{MCN};
    // Set when the caller has already classified the lines; the window then starts from the
    // caller's condition and hides its own classification button.
    bool classified = false;
    std::string base;                 // year, month and voucher
    rt::CString<10040> FILTRADO_LOC;  // the condition in force

    explicit BrwMcn(std::string_view mode)
        : rt::BrowseWindow(kBrowseKey, "Movimiento Contable de Nómina", MCN, "SELECT * FROM MCN",
                           "CNSMCN"),
          classified(rt::upper(rt::clip(mode)) == "C") {
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Movimiento", "Movimiento Contable").parent = "?Sheet1";
        add(K::Button, "?Clasificacion", "Clasificación");
        // Shows the condition in force to the user. The picture limits the display to 255
        // characters; the condition itself may be far longer.
        auto& shown = add(K::Display, "?LOC:FILTRADO");
        shown.var = rt::bind_var(FILTRADO_LOC);
        shown.picture = "@s255";
        rt::Control& list = *control("?Browse:1");
        list.parent = "?Tab:Movimiento";
        // Fields, headings and widths are pushed together so that one index means the same column
        // in all three and in the cells of a row.
        for (const Column& c : kColumns) {
            columns.push_back(c.field);
            list.list.columns.push_back(shown_heading(c.heading));
            list.list.widths.push_back(c.width);
        }
        // Drawing a row borrows MCN's buffer: the current record is saved, the row's record is put
        // in its place to compute the cells, and the first is restored. Without that, a repaint
        // would change the record the rest of the window is working on.
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot now = MCN.snapshot();
            MCN.restore(row(i));
            std::vector<std::string> cells = line_cells();
            // Only the debit and credit are formatted with their pictures here; the other cells
            // keep the plain text from line_cells, which the export also uses.
            cells[kDebitColumn - 1] = rt::trim(rt::format_number(
                is_debit() ? MCN.VALOR : 0.0, kColumns[kDebitColumn - 1].picture));
            cells[kCreditColumn - 1] = rt::trim(rt::format_number(
                is_debit() ? 0.0 : MCN.VALOR, kColumns[kCreditColumn - 1].picture));
            MCN.restore(now);
            return cells;
        };
        add(K::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        // The debit and credit columns are not stored fields, only VALOR seen by side, so they are
        // left out of the search by example. VALOR remains once, under "Valor"; the side can be
        // searched through TIPO.
        for (const Column& c : kColumns) {
            const std::string field = c.field;
            if (field == "VALOR" && std::string(c.heading) != "Valor") continue;
            query_items.push_back({c.heading, "MCN:" + field, c.picture});
        }
        update_procedure = [] { FRMMCN(); };
        export_procedure = [this] { export_view(); };
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK", kBrowseKey,
                        {"?Clasificacion", "?Insert", "?Change", "?Delete", "?Select", "?Close",
                         "?Help", "?Query", "?Export"}))
            return false;
        rights_sum = frame.rights_sum;
        // The rights to add, change and delete come from the flags in WEP, where nonzero grants.
        may_add = WEP.A_ADI != 0;
        may_change = WEP.A_MOD != 0;
        may_delete = WEP.A_BOR != 0;
        // The button is offered only when the lines were not classified beforehand. That same case
        // clears the shared order and filter, while the classified one must keep GLO.FILTRADO
        // because it is read a few lines below.
        hide("?Clasificacion");
        if (!classified) {
            hide("?Clasificacion", false);
            GLO.ORDEN = "";
            GLO.FILTRADO = "";
        }
        // Kept apart from the condition in force so that each later classification can start again
        // from the plain voucher and period.
        base = review::movement_condition(MOD.ANO_A.clip(), MOD.MES_M.clip(),
                                          MOD.QCBT.buffer.COMPROBANTE.clip());
        FILTRADO_LOC = base;
        // Here only the voucher is added to the caller's text, not the year and month, so that
        // text has to bring the period itself. With GLO.FILTRADO blank the base condition stands.
        if (classified && !GLO.FILTRADO.blank()) {
            FILTRADO_LOC = " COMPROBANTE = " + FNSQLFMT(MOD.QCBT.buffer.COMPROBANTE.clip()) +
                           " AND " + GLO.FILTRADO.clip();
        }
        // Set before the base class's Init, so that the browse starts with the condition in place.
        sql_filter = FILTRADO_LOC.clip();
        return rt::BrowseWindow::Init();
    }

    // Lets the user narrow the lines. The shared queue, filter and order are emptied first, so
    // that what comes back belongs to this classification alone.
    void classification() {
        GLO.QCL.free();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        // Preset to cancelled, so only a window that reports completion changes the list; closing
        // it any other way leaves the condition as it was.
        rt::global_response() = rt::kRequestCancelled;
        WINCLAMCNCTL();
        if (rt::global_response() == rt::kRequestCompleted) {
            if (GLO.FILTRADO.blank()) return;
            // Each classification replaces the one before, on the base condition.
            FILTRADO_LOC = rt::clip(base) + " AND " + GLO.FILTRADO.clip();
            // The text displayed and the filter used are set from the same value, and load() reads
            // the lines again, since Init does not run a second time.
            sql_filter = FILTRADO_LOC.clip();
            load();
        }
        // The globals are shared with other windows, which would otherwise find this filter in
        // them.
        GLO.QCL.free();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
    }

    // The whole view, not only the page shown, with the list's 31 columns.
    void export_view() {
        // Collects the lines of the view through MCN's buffer, saving the current record before
        // the loop and restoring it after. Numbers go out unformatted, with each column's picture
        // in its heading, and the headings are the unaccented ones of kColumns.
        Update();
        std::vector<weplo::ExportHeading> headings;
        for (const Column& c : kColumns) headings.push_back({c.heading, c.picture, c.width});
        std::vector<std::vector<std::string>> rows;
        const rt::RecordSnapshot now = MCN.snapshot();
        for (const rt::RecordSnapshot& r : whole_view()) {
            MCN.restore(r);
            rows.push_back(line_cells());
        }
        MCN.restore(now);
        weplo::export_list(kBrowseKey, "Movimiento Contable", headings, rows, 1);
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Clasificacion") {
            classification();
        } else if (c.name == "?Help") {
            // The help document's name is the window's key with the colon replaced: "Tosk:BrwMCN"
            // gives "Tosk_BrwMCN".
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            rt::BrowseWindow::TakeAccepted(c);
        }
        Display();
    }
};

// One field of the form: its prompt, field, picture and the tab it is on.
struct FormField {
    const char* prompt;
    const char* field;
    const char* picture;
    // Defaults to an entry field, so only the date and the two lists of choices have to name their
    // kind.
    rt::ControlKind kind = rt::ControlKind::Entry;
};
// The field's name also forms its control's name, "?MCN:" plus the field, so a field should appear
// only once across the three tables. The order within a table is the order in which its controls
// are added.
const FormField kGeneral[] = {
    {"Periodo :", "ANO", "@N04"},
    {"Mes:", "MES", "@n02"},
    {"Comprobante:", "COMPROBANTE", "@s20"},
    {"Día:", "DIA", "@n02"},
    {"Documento:", "DOCUMENTO", "@s20"},
    {"Cuenta :", "COD_CONTABLE", "@s30"},
    {"Código Fiscal :", "COD_FISCAL", "@s16"},
    {"Fecha :", "F_TRANS", "@d6.", rt::ControlKind::Spin},
    {"Descripción:", "DESCRIPCION", "@s60"},
    {"Valor:", "VALOR", "@n17.2"},
    {"Tipo :", "TIPO", "", rt::ControlKind::DropList},
    {"Empleado :", "EMPLEADO", "@s20"},
    {"Concepto :", "CONCEPTO", "@s4"},
    {"de Referencia :", "DOCTO_REF", "@s20"},
    {"Tercero :", "IDTERCERO", "@s20"},
    {"NIT:", "NIT", "@s20"},
    {"Aplica a :", "IND_APLICA", "", rt::ControlKind::DropList},
    {"Tipo de Tercero :", "TIPOTERCERO", "@s4"},
    {"Nomina :", "TIPO_NOM", "@s2"},
    {"Clase :", "CLASE_NOM", "@s2"},
    {"Su Periodo :", "ANO_N", "@S4"},
    {"Mes :", "MES_N", "@s2"},
    {"Periodo :", "PERIODO_N", "@s2"},
};
const FormField kGeneral2[] = {
    {"Área :", "AREA", "@s20"},
    {"Departamento :", "DPTO", "@s20"},
    {"Centro de Costo :", "CCOSTO", "@s20"},
    {"Equivalente :", "CCO_EQV", "@s20"},
    {"Grupo de Centro de Costo :", "GRUPO_PPR", "@s2"},
    {"Grupo :", "GRUPO", "@s20"},
    {"Subgrupo :", "SUBGRUPO", "@s20"},
    {"Oficio:", "OFICIO", "@s20"},
    {"Ubicación :", "UBICACION", "@s16"},
    {"Producto", "PRODUCTO", "@s16"},
    {"Proyecto:", "PROYECTO", "@s20"},
    {"Sección :", "SECCION", "@s20"},
    {"Sucursal :", "SUCURSAL", "@s20"},
    {"División :", "DIVISION", "@s20"},
    {"Subdivisión :", "SUBDIVISION", "@s20"},
    {"Relación Laboral :", "REL_LABORAL", "@s12"},
    {"Relación Sindical :", "REL_SINDICAL", "@s12"},
    {"Clase de Empleado :", "CLASE_EMP", "@s20"},
    {"Forma de Pago :", "FORMAPAGO", "@s1"},
    {"Caja de Compensación :", "CDG_CCF", "@s2"},
    {"Nivel :", "NIVEL", "@s20"},
    {"Máquina :", "NRO_MAQUINA", "@s16"},
    {"Activación:", "ACTIVACION", "@s2"},
};
const FormField kGeneral3[] = {
    {"&Compañía:", "COMPANIA", "@s2"},
    {"Sede :", "IDSEDE", "@s4"},
    {"Banco Girador :", "BANCO_G", "@s2"},
    {"Sucursal :", "SUCURSAL_G", "@s2"},
    {"Cuenta del Banco :", "CTA_BCO_G", "@s16"},
    {"Nro del Cheque:", "N_CHEQUE", "@s16"},
    {"Tipo:", "TIPO_PPR", "@s1"},
    {"Código:", "CODIGO_PPR", "@s4"},
    {"Agrupación :", "AGRUPA_TRAPR", "@s4"},
    {"Moneda :", "MONEDA", "@s3"},
    {"Su Valor :", "VLROTRAMND", "@n10.2"},
    {"Base :", "BASE", "@n12"},
    {"Tasa :", "TASA", "@n10.2"},
    {"Factor", "FACTOR", "@n10.4"},
    {"Número de Factura :", "N_FACTURA", "@s16"},
    {"Orden de Compra :", "O_COMPRA", "@s16"},
    {"Remisión :", "RMR", "@s16"},
    {"Horas :", "HORAS", "@n10.2"},
    {"Estado:", "ESTADO", "@s1"},
    {"Consecutivo Contable :", "MCPCNS", "@s16"},
    {"Consecutivo del Plan de Cuentas :", "CNSPUC", "@s30"},
};

// The key code that copies a field from the last line saved (Ctrl with the quote key).
constexpr int kHistoryKey = 734;

struct FrmMcn : rt::UpdateForm {
    weplo::Frame frame;
    rt::OpenedHere mcn{MCN};
    // Names of the controls handed to the rights check; the constructor fills it, and Init passes
    // it to frame.open.
    std::vector<std::string> secured;

    FrmMcn() : rt::UpdateForm(kFormKey, "Registro del Movimiento Contable", MCN) {
        add(rt::ControlKind::Sheet, "?Sheet1");
        // Gathers the three tables so that one loop builds the tabs, named "?Tab:1" to "?Tab:3" in
        // this order.
        const std::pair<const char*, std::vector<FormField>> tabs[] = {
            {"General", {std::begin(kGeneral), std::end(kGeneral)}},
            {"General (continuación)", {std::begin(kGeneral2), std::end(kGeneral2)}},
            {"General (continuación 2)", {std::begin(kGeneral3), std::end(kGeneral3)}}};
        int n = 0;
        for (const auto& [title, fields] : tabs) {
            const std::string tab = "?Tab:" + std::to_string(++n);
            add(rt::ControlKind::Tab, tab, title).parent = "?Sheet1";
            for (const FormField& f : fields) {
                // The name is copied because the two functions below keep it for the life of the
                // form, whereas f refers to an element of the local tabs, gone when the
                // constructor ends.
                const std::string field = f.field;
                rt::Control& c = add(f.kind, "?MCN:" + field, f.prompt);
                c.parent = tab;
                c.picture = f.picture;
                // Screen and record exchange text: one function reads the field from MCN's buffer
                // and the other writes it back, so edits go straight into the record.
                c.var = {[field] { return MCN.field_text(field); },
                         [field](const std::string& v) { MCN.set_field_text(field, v); }};
                if (field == "TIPO") c.choices = {{"DB", "DB"}, {"CR", "CR"}};
                if (field == "IND_APLICA") {
                    // Each pair is the text shown and the value stored: choosing "CxP" stores "2".
                    // The "1" that PrimeRecord sets is therefore "Ninguno".
                    c.choices = {{"Ninguno", "1"}, {"CxP", "2"}, {"CxC", "3"}, {"Banco", "4"}};
                }
                if (f.kind == rt::ControlKind::Entry) secured.push_back(c.name);
            }
        }
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?OK")->text = "Aceptar";
        control("?Cancel")->text = "Cancelar";
        for (const char* b : {"?OK", "?Cancel", "?Help"}) secured.push_back(b);
        // Copies the Ctrl+H action as it is now; a later change to that key would not reach this
        // one.
        keys[kHistoryKey] = keys[rt::kCtrlH];
    }

    // Tells the frame whether an existing record is being changed, judged by the global request,
    // which must be set before the form runs.
    bool Init() override {
        if (!frame.open(*this, "TOSK", kFormKey, secured,
                        rt::global_request() == rt::kChangeRecord))
            return false;
        return rt::UpdateForm::Init();
    }

    // Starting values of a new line. Company, voucher, year and month come from the session and
    // the browse's period, which puts the line within the condition the browse opened with.
    bool PrimeRecord() override {
        MCN.COMPANIA = GLO.CIAUSR.clip();
        MCN.COMPROBANTE = MOD.QCBT.buffer.COMPROBANTE.clip();
        MCN.ANO = MOD.ANO_A.clip();
        MCN.MES = MOD.MES_M.clip();
        // Today's day with two digits, so the 5th is stored as "05".
        MCN.DIA = rt::format_number(static_cast<double>(rt::day_of(rt::today())), "@N02");
        MCN.IDSEDE = GLO.IDSEDE.clip();
        MCN.IND_APLICA = "1";
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            rt::UpdateForm::TakeAccepted(c);
        }
    }
};

}  // namespace

// Mode "C", in either case, opens on the condition in GLO.FILTRADO; another mode starts from the
// whole voucher and allows classifying.
void BRWMCN(std::string_view mode) {
    // Opened to be viewed it stays so (its form never runs); any other request left by an
    // earlier lookup is not the browse's.
    const int request = rt::global_request();
    rt::global_request() = request == rt::kViewRecord ? request : 0;
    BrwMcn w(mode);
    w.Run();
    // Gives the caller back the request it came with, whatever the browse and its form have left
    // in the global.
    rt::global_request() = request;
}

void FRMMCN() {
    FrmMcn w;
    w.Run();
}

}  // namespace TOSK
