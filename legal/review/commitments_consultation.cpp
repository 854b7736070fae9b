// "Compromisos Financieros": the payables a native export wrote (FCT), under the export
// window's payables filter, each with its balance, its days past or before its due date
// (the overdue ones in red on yellow) and the names of its third party, seller and
// collector; below them the instalments (FCTI) of the highlighted payable with the same
// columns, their query by example, their order by any heading and their list export.
// Read-only.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/fun.h"
#include "data/tables/ipf.h"
#include "data/tables/pro.h"
#include "data/weplo.h"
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

constexpr const char* kSlcFctKey = "Tosk:SlcFCT";

// One column of a list: its field (a computed column names its own value), heading,
// picture and screen width.
struct SlcFctColumn {
    const char* field;
    const char* heading;
    const char* picture;
    int width;
    const char* shown = nullptr;  // the screen's heading, where the export and the query keep
                                  // another
};
constexpr const char* kFctBalance = "=SALDO";
constexpr const char* kFctDaysPast = "=DIAS_A";
constexpr const char* kFctDaysBefore = "=DIAS_D";

const SlcFctColumn kSlcFctPayableColumns[] = {
    {"IDTERCERO", "Tercero", "@s20", 80},
    {"N_FACTURA", "Factura", "@s16", 64},
    {"F_FACTURA", "Factura", "@d5.", 40},
    {"F_VENCE", "Vencimiento :", "@d5.", 40},
    {"VR_TOTAL", "Valor Total", "@n-15.2", 60},
    {"VR_FACTURA", "Valor", "@n15.2", 60},
    {kFctBalance, "Saldo", "@n-16.2", 64},
    {kFctDaysPast, "-", "@n4", 16},
    {kFctDaysBefore, "+", "@n4", 16},
    {"TRANSACCION", "Transacción", "@s2", 8},
    {"TIPO_CAL", "Tipo de Calendario", "@s1", 4},
    {"COBRADOR", "Código del Cobrador :", "@s12", 48},
    {"VENDEDOR", "Código del Vendedor :", "@s12", 48},
    {"IDAFILIADO", "IDAFILIADO", "@s20", 80, "Identidad del lote"},
    {"EMPLEADO", "EMPLEADO", "@s20", 80, "Llave del comprobante"},
    {"COMPANIA", "Compañía", "@s2", 8},
    {"CLASE", "Clase de Compromiso :", "@s1", 4},
    {"CNSFCT", "CNSFCT", "@s40", 160, "Consecutivo"},
};
constexpr int kFctDaysPastColumn = 8;  // the coloured cell

const SlcFctColumn kSlcFctInstalmentColumns[] = {
    {"IDTERCERO", "Código del idtercero :", "@s21", 0, "Código del tercero:"},
    {"N_CUOTA", "Cuota Número :", "@n2", 8},
    {"IMPUTACION", "Imputacion", "@s16", 64, "Imputación"},
    {"F_P_C", "Vencimiento", "@d5.", 40},
    {"VR_TOTAL", "Valor Total", "@n15.2", 60},
    {"ACUM_PAG", "Acumulado Pagado", "@n15.2", 60},
    {kFctBalance, "Saldo", "@n-16.2", 64},
    {"DB_CR", "Db/Cr", "@s2", 8, "Lado"},
    {kFctDaysPast, "Antes", "@n4", 16},
    {kFctDaysBefore, "Despues", "@n4", 16, "Después"},
    {"ESTADO", "Estado", "@s1", 4},
    {"CNSFCT", "CNSFCT", "@s40", 160, "Consecutivo"},
    {"TP_APLICACION", "Aplicación", "@s1", 4},
    {"CXP_CXC", "CxP ó CxC", "@s1", 4, "Por pagar o por cobrar"},
    {"CCOSTO", "Centro de Costo", "@s20", 80},
    {"PROYECTO", "Proyecto", "@s20", 80},
    {"UBICACION", "Ubicación Geográfica", "@s16", 64},
    {"AREA", "Area", "@s20", 80, "Área"},
    {"DPTO", "Departamento", "@s20", 80},
    {"SUCURSAL", "Sucursal", "@s4", 16},
    {"SECCION", "Seccion", "@s4", 16, "Sección"},
    {"GRUPO", "Grupo", "@s12", 48},
    {"SUBGRUPO", "SubGrupo", "@s12", 48, "Subgrupo"},
    {"CNSPUC", "Consecutivo para Veve Zevuz", "@s30", 120, "Código de la cuenta en el libro"},
    {"DETALLE", "Detalle", "@s255", 1020},
};

// The days of a due date against the reference day: past it (due on or before the
// reference) and before it; no date counts as day 0.
struct SlcFctDays {
    std::int32_t past = 0, before = 0;
};
SlcFctDays slcfct_days(rt::Date due, std::int32_t reference) {
    const std::int32_t d = due.day_number();
    SlcFctDays days;
    if (d <= reference) {
        days.past = reference - d;
    } else {
        days.before = d - reference;
    }
    return days;
}

// A row's values by column: numbers as their values, dates as day numbers, texts as kept.
struct SlcFctValues {
    std::vector<std::string> plain;
};

SlcFctValues slcfct_values(const rt::Table& t, const SlcFctColumn* columns, std::size_t n,
                           double balance, SlcFctDays days) {
    SlcFctValues v;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string field = columns[i].field;
        if (field == kFctBalance) {
            v.plain.push_back(rt::num_text(balance));
        } else if (field == kFctDaysPast) {
            v.plain.push_back(rt::num_text(static_cast<long long>(days.past)));
        } else if (field == kFctDaysBefore) {
            v.plain.push_back(rt::num_text(static_cast<long long>(days.before)));
        } else if (const rt::Field* f = t.field(field); f && f->kind == rt::FieldKind::Date) {
            v.plain.push_back(rt::num_text(
                static_cast<long long>(static_cast<const rt::Date*>(f->ptr)->day_number())));
        } else {
            v.plain.push_back(t.field_text(field));
        }
    }
    return v;
}

// The cells as the list shows them: numbers and dates in their pictures.
std::vector<std::string> slcfct_cells(const SlcFctValues& v, const SlcFctColumn* columns) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < v.plain.size(); ++i) {
        const std::string picture = columns[i].picture;
        if (picture.rfind("@n", 0) == 0 || picture.rfind("@d", 0) == 0) {
            cells.push_back(rt::trim(rt::screen_text(v.plain[i], picture)));
        } else {
            cells.push_back(v.plain[i]);
        }
    }
    return cells;
}

// What a payable shows beyond its row: the names of its third party, seller and collector.
struct SlcFctNames {
    std::string third_party, seller, collector;
};

// A staff member's given names and surnames, cut to 50 characters; blank when missing.
std::string slcfct_staff_name(const std::string& code) {
    FUN.clear();
    FUN.FUNCIONARIO = code;
    if (!FUN.get(FUN.FUNLLAVE)) FUN.clear();
    return rt::clip(rt::fit_at_most(FUN.NOMBRES.clip() + " " + FUN.APELLIDOS.clip(), 50));
}

struct SlcFct : rt::BrowseWindow {
    weplo::Frame frame;
    rt::OpenedHere fct{FCT}, fcti{FCTI}, fun{FUN}, ipf{IPF}, pro{PRO};
    std::int32_t reference = 0;                  // the day both lists count against
    std::map<std::string, SlcFctNames> names;    // by CNSFCT, as each payable was taken
    std::string heading;                         // "General" once the window runs
    std::string locator;                         // "Tercero :"
    std::string third_party, seller, collector;  // of the highlighted payable
    std::string imputation;                      // of the highlighted instalment
    // The instalments of the highlighted payable: their snapshots and values, in the order
    // of the key or of the heading last pressed.
    struct Instalment {
        rt::RecordSnapshot row;
        SlcFctValues values;
        std::string imputation;
    };
    std::vector<Instalment> instalments;
    std::string payable_cns;
    std::vector<rt::QueryItem> instalment_items;
    std::vector<std::string> instalment_query_values;
    std::string instalment_query;
    int sorted_by = 0;  // the heading pressed, 0: the key's order

    SlcFct()
        : rt::BrowseWindow(kSlcFctKey, "Compromisos Financieros", FCT, "SELECT * FROM FCT",
                           "IDTERCERO") {
        using K = rt::ControlKind;
        add(K::Display, "?Heading").var = rt::bind_var(heading);
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:PorTercero", "Por Tercero").parent = "?Sheet1";
        add(K::Prompt, "?Prompt:Tercero", "Tercero:").parent = "?Tab:PorTercero";
        rt::Control& find = add(K::Entry, "?Locator:Tercero");
        find.parent = "?Tab:PorTercero";
        find.picture = "@s20";
        find.var = rt::bind_var(locator);
        find.tip = "Código del Proveedor";
        rt::Control& list = *control("?Browse:1");
        list.parent = "?Tab:PorTercero";
        for (const SlcFctColumn& c : kSlcFctPayableColumns) {
            columns.push_back(c.field[0] == '=' ? "" : c.field);
            list.list.columns.push_back(c.shown != nullptr ? c.shown : c.heading);
            list.list.widths.push_back(c.width);
        }
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot now = FCT.snapshot();
            FCT.restore(row(i));
            const std::vector<std::string> cells =
                slcfct_cells(payable_values(), kSlcFctPayableColumns);
            FCT.restore(now);
            return cells;
        };
        // Each payable taken: its names looked up, its days cell coloured when overdue.
        complete_row = [this] {
            SlcFctNames& n = names[FCT.CNSFCT.clip()];
            PRO.clear();
            PRO.IDTERCERO = FCT.IDTERCERO.clip();
            if (!PRO.get(PRO.PROLLAVE)) PRO.clear();
            n.third_party = PRO.RAZON_SOCIAL.clip();
            n.seller = slcfct_staff_name(FCT.VENDEDOR.clip());
            n.collector = slcfct_staff_name(FCT.COBRADOR.clip());
            rt::clear_error();
        };
        colour_row = [this] {
            rt::RowColours colours;
            if (slcfct_days(FCT.F_VENCE, reference).past > 0) {
                colours.cells[kFctDaysPastColumn] = {rt::kColourRed, rt::kColourYellow,
                                                     rt::kColourYellow, rt::kColourRed};
            }
            return colours;
        };
        auto& detail = add(K::List, "?List:FCTI");
        for (const SlcFctColumn& c : kSlcFctInstalmentColumns) {
            detail.list.columns.push_back(c.shown != nullptr ? c.shown : c.heading);
            detail.list.widths.push_back(c.width);
        }
        detail.list.count = [this] { return instalments.size(); };
        detail.list.row = [this](std::size_t i) {
            return slcfct_cells(instalments.at(i - 1).values, kSlcFctInstalmentColumns);
        };
        detail.list.fetch = [this](std::size_t i) {
            imputation = instalments.at(i - 1).imputation;
        };
        add(K::Display, "?IPF:DESCRIPCION").var = rt::bind_var(imputation);
        add(K::Display, "?PRO:RAZONSOCIAL").var = rt::bind_var(third_party);
        add(K::Display, "?LOC:COB").var = rt::bind_var(collector);
        add(K::Display, "?LOC:ASE").var = rt::bind_var(seller);
        add(K::Button, "?Buscar", "&Buscar");
        add(K::Button, "?Help", "A&yuda");
        control("?Close")->text = "Sa&lir";
        for (const SlcFctColumn& c : kSlcFctInstalmentColumns) {
            const std::string field = c.field;
            if (field == kFctBalance) {
                instalment_items.push_back(
                    {c.heading, "(FCTI:VR_TOTAL - FCTI:ACUM_PAG)", c.picture});
            } else if (field[0] != '=') {
                instalment_items.push_back({c.heading, "FCTI:" + field, c.picture});
            }
        }
        export_procedure = [this] {
            Update();
            std::vector<weplo::ExportHeading> headings;
            for (const SlcFctColumn& col : kSlcFctInstalmentColumns)
                headings.push_back({col.heading, col.picture, col.width});
            std::vector<std::vector<std::string>> rows;
            for (const Instalment& i : instalments) rows.push_back(i.values.plain);
            weplo::export_list(kSlcFctKey, caption, headings, rows, 0);
        };
        order_by(*FCT.FCTLLAVE, "IDTERCERO", false);
    }

    // The highlighted payable's values (on the buffer).
    SlcFctValues payable_values() const {
        return slcfct_values(FCT, kSlcFctPayableColumns, std::size(kSlcFctPayableColumns),
                             FCT.VR_TOTAL - FCT.ACUM_PAG, slcfct_days(FCT.F_VENCE, reference));
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK", kSlcFctKey,
                        {"?Select", "?Close", "?Help", "?Export", "?Buscar"}))
            return false;
        rights_sum = frame.rights_sum;
        hide("?Insert");
        hide("?Change");
        hide("?Delete");
        FCT.clear();
        FCT.COMPANIA = GLO.CIAUSR.clip();
        reference = rt::today().day_number();
        {
            // The export window's payables filter, applied as it wrote it.
            rt::UiLockHolder lock;
            sql_filter = MOD.FILTRO_FCT.clip();
        }
        if (!rt::BrowseWindow::Init()) return false;
        heading = "General";
        follow(row_count() > 0 ? 1 : 0);
        return true;
    }

    // The payable of row `i` highlighted: its names and its instalments.
    void follow(std::size_t i) {
        third_party.clear();
        seller.clear();
        collector.clear();
        payable_cns.clear();
        if (i > 0) {
            const rt::RecordSnapshot now = FCT.snapshot();
            FCT.restore(row(i));
            payable_cns = FCT.CNSFCT.clip();
            FCT.restore(now);
            const SlcFctNames& n = names[payable_cns];
            third_party = n.third_party;
            seller = n.seller;
            collector = n.collector;
        }
        load_instalments();
    }

    void load_instalments() {
        instalments.clear();
        imputation.clear();
        if (payable_cns.empty()) return;
        std::string sql = "SELECT * FROM FCTI WHERE FCTI.CNSFCT = " + FNSQLFMT(payable_cns);
        if (!instalment_query.empty()) sql += " AND (" + instalment_query + ")";
        sql += " ORDER BY FCTI.CNSFCT, FCTI.N_CUOTA";
        if (!FCTI.send_sql(sql)) {
            rt::stop(rt::error_text() + " FCTI " + rt::driver_message());
            return;
        }
        while (FCTI.next()) {
            Instalment in;
            in.row = FCTI.snapshot();
            in.values =
                slcfct_values(FCTI, kSlcFctInstalmentColumns, std::size(kSlcFctInstalmentColumns),
                              FCTI.VR_TOTAL - FCTI.ACUM_PAG, slcfct_days(FCTI.F_P_C, reference));
            IPF.clear();
            IPF.COMPANIA = GLO.CIAUSR.clip();
            IPF.IMPUTACION = FCTI.IMPUTACION.clip();
            if (!IPF.get(IPF.IPFLLAVE)) IPF.clear();
            in.imputation = IPF.DESCRIPCION.clip();
            instalments.push_back(std::move(in));
        }
        rt::clear_error();
        sort_instalments();
        if (!instalments.empty()) imputation = instalments.front().imputation;
    }

    // The instalments in the order of the heading pressed: numbers and dates by value,
    // texts in the collation's order; equal values keep the key's order.
    void sort_instalments() {
        if (sorted_by < 1 || sorted_by > static_cast<int>(std::size(kSlcFctInstalmentColumns)))
            return;
        const auto k = static_cast<std::size_t>(sorted_by - 1);
        const std::string picture = kSlcFctInstalmentColumns[k].picture;
        const bool by_value = picture.rfind("@n", 0) == 0 || picture.rfind("@d", 0) == 0;
        std::stable_sort(instalments.begin(), instalments.end(),
                         [&](const Instalment& a, const Instalment& b) {
                             const std::string& x = a.values.plain[k];
                             const std::string& y = b.values.plain[k];
                             if (by_value) return rt::to_number(x) < rt::to_number(y);
                             return rt::compare_text(x, y) < 0;
                         });
    }

    void query_instalments() {
        rt::run_query_form(key(), instalment_items, instalment_query_values, {}, {},
                           [this](const std::vector<std::string>& values) {
                               const auto condition = rt::query_condition(instalment_items, values);
                               if (!condition) return false;
                               instalment_query = *condition;
                               instalment_query_values = values;
                               load_instalments();
                               return true;
                           });
    }

    std::size_t highlighted() {
        const rt::Control* list = control("?Browse:1");
        return list && list->selected > 0 && list->selected <= row_count() ? list->selected : 0;
    }
    std::size_t highlighted_or_first() {
        return highlighted() ? highlighted() : (row_count() > 0 ? 1 : 0);
    }

    void TakeNewSelection(rt::Control& c) override {
        if (c.name == "?Browse:1" && event().kind == rt::Event::NewSelection && c.selected > 0 &&
            event().value != 0) {
            follow(static_cast<std::size_t>(c.selected));
        } else if (c.name == "?List:FCTI" && event().kind == rt::Event::NewSelection &&
                   event().value == 0) {
            // A heading of the instalment list pressed orders it by that column.
            sorted_by = c.column_pressed;
            load_instalments();
        }
        rt::BrowseWindow::TakeNewSelection(c);
        if (c.name == "?Browse:1" && event().value == 0) follow(highlighted_or_first());
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else if (c.name == "?Buscar") {
            query_instalments();
        } else if (c.name == "?Locator:Tercero") {
            Update();
            const std::size_t at = locate(rt::clip(locator));
            follow(at ? at : highlighted_or_first());
        } else {
            rt::BrowseWindow::TakeAccepted(c);
            if (!closing()) follow(highlighted_or_first());
        }
        Display();
    }
};

}  // namespace

void SLCFCT() {
    const int request = rt::global_request();
    rt::global_request() = 0;
    SlcFct w;
    w.Run();
    rt::global_request() = request;
}

}  // namespace TOSK
