// "Consulta Movimiento Diario Por Comprobante": the native vouchers an export wrote (MCP),
// under the export window's voucher filter, with the lines (MCH) of the highlighted one,
// ordered by account or by entry number, and their list export. Read-only.
#include <string>
#include <string_view>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/puc.h"
#include "data/weplo.h"
#include "legal/export/window/batch_words.h"
#include "legal/review/windows.h"
#include "legal/tosk.h"
#include "runtime/browse.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

// Shared by the frame, the browse base, the help topic and the line export.
constexpr const char* kSlcMcpKey = "Tosk:SlcMCP";

// One column described once for several uses: the field read, the headings, the display format and
// the width. Members left out of an entry take their defaults, a null shown and no peso format.
struct SlcMcpColumn {
    const char* field;
    const char* heading;
    const char* picture;
    int width;
    const char* shown = nullptr;  // the screen's heading, where the export's file keeps another
    bool amount = false;          // shown in pesos
};
// The voucher list and the query fields are both built from this table. Both use heading, so a
// value in shown would have no effect here; it counts for the line columns.
const SlcMcpColumn kSlcMcpVoucherColumns[] = {
    {"COMPROBANTE", "Comprobante", "@s20", 80},
    {"DOCUMENTO", "Documento", "@s20", 80},
    {"TOTALDEBITO", "Total débito", "@n21.2", 84, nullptr, true},
    {"TOTALCREDITO", "Total crédito", "@n21.2", 84, nullptr, true},
    {"LOTE", "Lote", "@s20", 80},
    {"REFERENCIA1", "Referencia 1", "@s20", 80},
    {"REFERENCIA2", "Referencia 2", "@s20", 80},
    {"FECHACTABLE", "Fecha Contable", "@d6.", 40},
    {"MCPCNS", "Consecutivo", "@s16", 64},
    {"NROASIENTOS", "Número de asientos", "@n13", 52},
    {"DETALLE", "Detalle", "@s80", 320},
};
// The line list; an empty field is the account's name from the chart of accounts.
const SlcMcpColumn kSlcMcpLineColumns[] = {
    {"CUENTA", "Cuenta", "@s16", 64},
    {"", "Descripcion", "@s80", 320, "Descripción"},
    {"TIPO", "Tipo", "@s2", 8},
    {"VALOR", "Valor", "@n21.2", 84, nullptr, true},
    {"IDTERCERO", "Tercero", "@s20", 80},
    {"AREA", "Area", "@s20", 80, "Área"},
    {"DPTO", "Departamento", "@s20", 80},
    {"CCOSTO", "Centro Costo", "@s20", 80},
    {"PRODUCTO", "Producto", "@s20", 80},
    {"UBICACION", "Ubicación", "@s20", 80},
    {"NROASIENTO", "Nro Asiento", "@s16", 64},
    {"SECCION", "Seccion", "@s4", 16, "Sección"},
    {"GRUPO", "Grupo", "@s12", 48},
    {"SUBGRUPO", "SubGrupo", "@s12", 48, "Subgrupo"},
    {"CNSPUC", "Consecutivo para Veve Zevuz", "@s30", 120, "Código de la cuenta en el libro"},
    {"PROYECTO", "Proyecto", "@s20", 80},
    {"CANTIDAD", "Cantidad(Horas)", "@n10.2", 40},
    {"CNSTABLA", "CNSTABLA", "@s40", 160, "Lote de origen"},
};

// Formats one field of the record currently in the table's buffer, so the caller must load the row
// first. A field that is neither number nor date by these tests is returned as its plain text.
std::string slcmcp_cell(const rt::Table& t, const SlcMcpColumn& c) {
    const std::string picture = c.picture;
    const std::string text = t.field_text(c.field);
    // Amounts are tested first because their picture also starts with "@n" and would otherwise be
    // formatted without the currency sign. For "@n21.2", substr(2) leaves "21.2" and the picture
    // used becomes "@n$-21.2".
    if (c.amount)
        return rt::trim(rt::format_number(rt::to_number(text), "@n$-" + picture.substr(2)));
    // The trim removes the padding that a fixed-width numeric picture leaves around short values.
    if (picture.rfind("@n", 0) == 0)
        return rt::trim(rt::format_number(rt::to_number(text), picture));
    // A date in its picture, not as the database keeps it.
    if (const rt::Field* f = t.field(c.field); f && f->kind == rt::FieldKind::Date)
        return rt::format_date(*static_cast<const rt::Date*>(f->ptr), picture);
    return text;
}

// Two levels in one window: the base browses vouchers in MCP, while follow() loads the lines of
// the highlighted one into memory. The vectors lines and values are filled together, so the same
// index is the same entry in both.
struct SlcMcp : rt::BrowseWindow {
    weplo::Frame frame;
    rt::OpenedHere mch{MCH}, mcp{MCP}, puc{PUC};
    std::vector<std::vector<std::string>> lines;   // of the highlighted voucher, as listed
    std::vector<std::vector<std::string>> values;  // the same, numbers as their values
    std::string voucher_cns;                       // its MCPCNS
    bool by_account = true;                        // the tab of the line list

    SlcMcp()
        : rt::BrowseWindow(kSlcMcpKey, "Consulta Movimiento Diario Por Comprobante", MCP,
                           "SELECT * FROM MCP", "COMPANIA") {
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Comprobante", "Por &Comprobante").parent = "?Sheet1";
        rt::Control& list = *control("?Browse:1");
        list.parent = "?Tab:Comprobante";
        for (const SlcMcpColumn& c : kSlcMcpVoucherColumns) {
            columns.push_back(c.field);
            list.list.columns.push_back(c.heading);
            list.list.widths.push_back(c.width);
        }
        // Borrows the shared MCP buffer to format the row and then restores it, so drawing the
        // list leaves the current voucher unchanged.
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot now = MCP.snapshot();
            MCP.restore(row(i));
            std::vector<std::string> cells;
            for (const SlcMcpColumn& c : kSlcMcpVoucherColumns) {
                // The batch the export stamped, in words; the stored detail keeps its key.
                cells.push_back(std::string_view(c.field) == "DETALLE"
                                    ? DEMLA::batch_detail_words(MCP.DETALLE.clip())
                                    : slcmcp_cell(MCP, c));
            }
            MCP.restore(now);
            return cells;
        };
        add(K::Sheet, "?Sheet2");
        add(K::Tab, "?Tab:PorCuenta", "Por Cuenta ").parent = "?Sheet2";
        add(K::Tab, "?Tab:PorAsiento", "Por Número. Asiento").parent = "?Sheet2";
        // The line list is given no parent tab: the two tabs of ?Sheet2 do not hold separate
        // lists, they choose the order in which this one is loaded.
        auto& detail = add(K::List, "?List:MCH");
        for (const SlcMcpColumn& c : kSlcMcpLineColumns) {
            detail.list.columns.push_back(c.shown != nullptr ? c.shown : c.heading);
            detail.list.widths.push_back(c.width);
        }
        detail.list.count = [this] { return lines.size(); };
        detail.list.row = [this](std::size_t i) { return lines.at(i - 1); };
        add(K::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        // Query fields are named with the table prefix, for example "MCP:LOTE", and keep the
        // picture of their column.
        for (const SlcMcpColumn& c : kSlcMcpVoucherColumns)
            query_items.push_back({c.heading, std::string("MCP:") + c.field, c.picture});
        // Exports the lines of the highlighted voucher, not the voucher list. It sends values,
        // where numbers are unformatted, under the file headings: the screen shows "Área" while
        // the file says "Area".
        export_procedure = [this] {
            std::vector<weplo::ExportHeading> headings;
            for (const SlcMcpColumn& col : kSlcMcpLineColumns)
                headings.push_back({col.heading, col.picture, col.width});
            weplo::export_list(kSlcMcpKey, caption, headings, values, 0);
        };
        order_by({"COMPANIA", "ANO", "MES", "COMPROBANTE", "DOCUMENTO"}, "COMPANIA", false);
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK", kSlcMcpKey,
                        {"?Select", "?Close", "?Help", "?Export", "?Query"}))
            return false;
        rights_sum = frame.rights_sum;
        hide("?Insert");
        hide("?Change");
        hide("?Delete");
        {
            // The export window's voucher filter, applied as it wrote it.
            rt::UiLockHolder lock;
            // The filter is a shared global, so it is copied under the UI lock. The block ends
            // before the base Init, so this holder no longer has the lock while the vouchers are
            // being loaded.
            sql_filter = MOD.FILTRO_MCP.clip();
        }
        if (!rt::BrowseWindow::Init()) return false;
        // Loads the lines of the first voucher on opening, or empties the list when the filter
        // finds none.
        follow(row_count() > 0 ? 1 : 0);
        return true;
    }

    // The lines of the highlighted voucher in the order of the tab chosen.
    void follow(std::size_t i) {
        // Emptied before the query, so with no voucher, or when the query fails, the lines of the
        // previous one do not stay on screen or reach the export.
        lines.clear();
        values.clear();
        voucher_cns.clear();
        if (i == 0) return;
        const rt::RecordSnapshot now = MCP.snapshot();
        MCP.restore(row(i));
        // Company and voucher number are copied out while the row is in the buffer, because the
        // restore that follows replaces them.
        voucher_cns = MCP.MCPCNS.clip();
        const std::string company = MCP.COMPANIA.clip();
        MCP.restore(now);
        // Lines are matched on company as well as number, so an equal MCPCNS in another company is
        // left out. By account, the entry number settles the order among lines of the same
        // account.
        const std::string sql =
            "SELECT * FROM MCH WHERE MCH.COMPANIA = " + FNSQLFMT(company) +
            " AND MCH.MCPCNS = " + FNSQLFMT(voucher_cns) +
            (by_account ? " ORDER BY MCH.CUENTA, MCH.NROASIENTO" : " ORDER BY MCH.NROASIENTO");
        if (!MCH.send_sql(sql)) {
            rt::stop(rt::error_text() + " MCH " + rt::driver_message());
            return;
        }
        while (MCH.next()) {
            // The account name is looked up for each line. Clearing before the lookup and again
            // after a miss keeps the previous line's name from being shown against an unknown
            // account.
            PUC.clear();
            PUC.CUENTA = MCH.CUENTA.clip();
            if (!PUC.get(PUC.PUCLLAVE)) PUC.clear();
            std::vector<std::string> cells, plain;
            for (const SlcMcpColumn& c : kSlcMcpLineColumns) {
                // An empty field name marks the account name column, which has no field in MCH.
                // The same column goes into both vectors, so they stay aligned with
                // kSlcMcpLineColumns.
                cells.push_back(*c.field ? slcmcp_cell(MCH, c) : PUC.NOMCUENTA.clip());
                plain.push_back(*c.field ? MCH.field_text(c.field) : PUC.NOMCUENTA.clip());
            }
            lines.push_back(std::move(cells));
            values.push_back(std::move(plain));
        }
    }

    // Gives 0 both when nothing is highlighted and when the list control is not found, and
    // follow() takes 0 as no voucher.
    std::size_t highlighted() {
        const rt::Control* list = control("?Browse:1");
        return list && list->selected > 0 ? static_cast<std::size_t>(list->selected) : 0;
    }

    void TakeNewSelection(rt::Control& c) override {
        if (c.name == "?Browse:1" && event().kind == rt::Event::NewSelection && c.selected > 0) {
            follow(static_cast<std::size_t>(c.selected));
        } else if (c.name == "?Sheet2") {
            // The second tab, by entry number, is the only one that turns account order off; a
            // selection of 0 or 1 sorts by account.
            by_account = c.selected != 2;
            // The order is part of the SQL, so changing tab runs the query again. With no
            // highlight it falls back to the first voucher, or to 0 for an empty list.
            follow(highlighted() ? highlighted() : (row_count() > 0 ? 1 : 0));
        }
        rt::BrowseWindow::TakeNewSelection(c);
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            // The base acts first because a button such as the query may change the voucher rows;
            // the lines are then reloaded for whatever is highlighted afterwards.
            rt::BrowseWindow::TakeAccepted(c);
            follow(highlighted() ? highlighted() : (row_count() > 0 ? 1 : 0));
        }
        Display();
    }
};

}  // namespace

// Takes no arguments: the vouchers to show are chosen by MOD.FILTRO_MCP, which must be set before
// the call.
void SLCMCP() {
    const int request = rt::global_request();
    rt::global_request() = 0;
    SlcMcp w;
    w.Run();
    rt::global_request() = request;
}

}  // namespace TOSK
