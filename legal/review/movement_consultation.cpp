// "Movimiento Contable de Nómina" as the export window opens it: the lines of its accounting
// year and month (and voucher), each further narrowed by the export's filter expression,
// with their debit and credit, classified and sorted by any column. Read-only.
#include <string>
#include <utility>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/mcn.h"
#include "data/weplo.h"
#include "legal/classification/classification.h"
#include "legal/review/windows.h"
#include "legal/tosk.h"
#include "runtime/browse.h"
#include "runtime/dates.h"
#include "runtime/expression.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/uilock.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

constexpr const char* kSlcMcnKey = "Tosk:SlcMCN";

// One column of the consultation's list: its field, heading, picture and screen width.
struct SlcMcnColumn {
    const char* field;  // the debit and credit columns show VALOR by side
    const char* heading;
    const char* picture;
    int width;
};
const SlcMcnColumn kSlcMcnColumns[] = {
    {"COD_CONTABLE", "Cuenta", "@s16", 64},
    {"DESCRIPCION", "Descripción", "@s60", 240},
    {"EMPLEADO", "Empleado", "@s20", 80},
    {"CONCEPTO", "Concepto", "@s4", 16},
    {"VALOR", "Débitos", "@n$-17", 68},
    {"VALOR", "Créditos", "@n$-17", 68},
    {"TIPO", "Tipo", "@s2", 8},
    {"VALOR", "Valor", "@n$-17.2", 68},
    {"IDTERCERO", "Tercero", "@s20", 80},
    {"NIT", "NIT", "@s20", 80},
    {"CCOSTO", "Centro de Costo", "@s20", 80},
    {"UBICACION", "Ubicación geográfica", "@s16", 64},
    {"AREA", "Área", "@s20", 80},
    {"SECCION", "Sección", "@s20", 80},
    {"SUCURSAL", "Sucursal", "@s20", 80},
    {"DPTO", "Departamento", "@s20", 80},
    {"GRUPO", "Grupo", "@s20", 80},
    {"SUBGRUPO", "Subgrupo", "@s20", 80},
    {"OFICIO", "Oficio", "@s20", 80},
    {"DOCTO_REF", "Documento de Referencia", "@s20", 80},
    {"PROYECTO", "Proyecto", "@s20", 80},
    {"PRODUCTO", "Producto", "@s16", 64},
    {"HORAS", "Horas", "@n10.2", 40},
    {"IND_APLICA", "Aplica a", "@s1", 4},
    {"ANO", "Año", "@s4", 16},
    {"MES", "Mes", "@s2", 8},
    {"DIA", "Día", "@s2", 8},
    {"COMPROBANTE", "Comprobante", "@s20", 80},
    {"TIPO_NOM", "Tipo de nómina", "@s2", 8},
    {"CLASE_NOM", "Clase de nómina", "@s2", 8},
    {"CNSMCN", "Consecutivo", "@n-14", 56},
};
constexpr std::size_t kSlcMcnDebit = 5, kSlcMcnCredit = 6;

struct SlcMcn : rt::BrowseWindow {
    weplo::Frame frame;
    rt::OpenedHere cpt{CPT}, mcn{MCN};
    std::string kept_order;  // GLO:ORDEN as the caller left it
    rt::Expression expression;
    bool expression_refused = false;
    bool opened = false;  // past the rights check: the order is given back at the close

    SlcMcn()
        : rt::BrowseWindow(kSlcMcnKey, "Movimiento Contable de Nómina", MCN, "SELECT * FROM MCN",
                           "CNSMCN") {
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Movimiento", "Movimiento Contable").parent = "?Sheet1";
        add(K::Button, "?Clasificacion", "Clasificación");
        rt::Control& list = *control("?Browse:1");
        list.parent = "?Tab:Movimiento";
        for (const SlcMcnColumn& c : kSlcMcnColumns) {
            columns.push_back(c.field);
            list.list.columns.push_back(c.heading);
            list.list.widths.push_back(c.width);
        }
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot now = MCN.snapshot();
            MCN.restore(row(i));
            const bool debit = rt::upper(MCN.TIPO.clip()) == "DB";
            std::vector<std::string> cells;
            for (const SlcMcnColumn& c : kSlcMcnColumns) {
                cells.push_back(std::string(c.picture).rfind("@n", 0) == 0
                                    ? rt::trim(rt::format_number(
                                          rt::to_number(MCN.field_text(c.field)), c.picture))
                                    : MCN.field_text(c.field));
            }
            cells[kSlcMcnDebit - 1] = rt::trim(rt::format_number(
                debit ? MCN.VALOR : 0.0, kSlcMcnColumns[kSlcMcnDebit - 1].picture));
            cells[kSlcMcnCredit - 1] = rt::trim(rt::format_number(
                debit ? 0.0 : MCN.VALOR, kSlcMcnColumns[kSlcMcnCredit - 1].picture));
            MCN.restore(now);
            return cells;
        };
        add(K::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        // A line passes unless the export's expression gives "0"; an expression that
        // cannot be read lets none pass (never the whole month).
        predicate = [this] {
            if (expression_refused) return false;
            return expression.evaluate(MCN).as_text() != "0";
        };
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK", kSlcMcnKey,
                        {"?Clasificacion", "?Select", "?Close", "?Help"}))
            return false;
        rights_sum = frame.rights_sum;
        std::string filter, why;
        {
            // The export window's variables, read as it left them.
            rt::UiLockHolder lock;
            kept_order = GLO.ORDEN.clip();
            opened = true;
            GLO.ORDEN = "";
            GLO.FILTRADO = "";
            filter = " ANO = " + FNSQLFMT(MOD.ANO_A.clip()) + " AND " +
                     " MES = " + FNSQLFMT(MOD.MES_M.clip());
            if (!MOD.COMPROBANTE.blank())
                filter += " AND  COMPROBANTE = " + FNSQLFMT(MOD.COMPROBANTE.clip());
            expression_refused = !expression.parse(MOD.FILTRO.clip(), MCN, why);
        }
        if (expression_refused) {
            rt::notice("No se pudo aplicar el filtro de la exportación (" + why +
                           "): no se muestra ninguna línea.",
                       "Movimiento Contable de Nómina", rt::Icon::Exclamation);
        }
        sql_filter = filter;
        return rt::BrowseWindow::Init();
    }

    void classification() {
        GLO.QCL.free();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
        rt::global_response() = rt::kRequestCancelled;
        WINCLAMCNCTL();
        // The classification's text holds the period and the ranges: it replaces the
        // filter for the rest of the window's life; its proposed order is not used.
        if (rt::global_response() == rt::kRequestCompleted && !GLO.FILTRADO.blank()) {
            sql_filter = GLO.FILTRADO.clip();
            load();
        }
        GLO.QCL.free();
        GLO.FILTRADO = "";
        GLO.ORDEN = "";
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Clasificacion") {
            classification();
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            rt::BrowseWindow::TakeAccepted(c);
        }
        Display();
    }

    void Kill() override {
        if (opened) GLO.ORDEN = kept_order;
        rt::BrowseWindow::Kill();
    }
};

constexpr const char* kSlcContabilizaKey = "Tosk:SlcContabiliza";

// "Consulta Movimientos Contables": the consultations of what the export wrote; the native
// vouchers and payables only when the native export is in use.
struct SlcContabiliza : rt::Window {
    weplo::Frame frame;

    SlcContabiliza() : rt::Window(kSlcContabilizaKey, "Consulta Movimientos Contables") {
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Parametros", "Parámetros").parent = "?Sheet1";
        for (auto [name, text] : {std::pair{"?MovNativo", "&Movimiento Contable Nativo"},
                                  std::pair{"?CxP", "Cuentas por Pagar"},
                                  std::pair{"?MovNomina", "&Movimiento Contable Nomina"}}) {
            add(K::Button, name, text).parent = "?Tab:Parametros";
        }
        add(K::Button, "?Salir", "Salir");
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK", kSlcContabilizaKey,
                        {"?MovNativo", "?CxP", "?MovNomina", "?Salir"}))
            return false;
        const bool native =
            rt::to_number(LEERVSV("Tosk:NativaMCH", 0, "Exportacion Nativa 1-Quintara,2-VevePlain",
                                  "Numerica", "")) != 0;
        hide("?MovNativo", !native);
        hide("?CxP", !native);
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?MovNativo") {
            SLCMCP();
        } else if (c.name == "?CxP") {
            SLCFCT();
        } else if (c.name == "?MovNomina") {
            SLCMCN();
        } else if (c.name == "?Salir") {
            close(rt::kRequestCompleted);
            return;
        }
        Display();
    }
};

}  // namespace

void SLCCONTABILIZA() {
    SlcContabiliza w;
    w.Run();
}

void SLCMCN() {
    SlcMcn w;
    w.Run();
}

}  // namespace TOSK
