// The month's self-assessment records in one list, of every branch or of one, with their
// administrator's and service's descriptions and the export of the whole list.
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/nvs.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/weplo.h"
#include "runtime/callbyname.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/windows/framed.h"
#include "selfassessment/registers/windows/registers.h"
#include "selfassessment/reports/queries_menu.h"

namespace {

// The month's list: its columns, each with the width and picture of the list.
const std::vector<weplo::ExportHeading>& month_headings() {
    static const std::vector<weplo::ExportHeading> headings{
        {"Documento Identidad", "@s20", 20},
        {"Tipo de Identificación", "@s1", 1},
        {"Apellidos y Nombres", "@s30", 30},
        {"vector de novedades", "@s12", 12},
        {"Dias Cotizados", "@n3", 3},
        {"Salario Basico de Ingreso", "@n11", 11},
        {"Ingreso Base Cotización", "@n11", 11},
        {"Cotizacion Obligatoria", "@n11", 11},
        {"Año Proceso", "@s4", 4},
        {"Mes Proceso", "@s2", 2},
        {"Entidad Administradora", "@s2", 2},
        {"Descripción Entidad", "@s30", 30},
        {"Sucursal", "@s12", 12},
        {"Servicio", "@s2", 2},
        {"Descripción Servicio", "@s30", 30}};
    return headings;
}

// The descriptions of the record's administrator, branch and service into their buffers; a
// row not found is cleared.
void complete_record() {
    ESS.clear();
    ESS.EMP_SS = AMA.EMP_SS.clip();
    if (!ESS.get(ESS.ESSLLAVE)) ESS.clear();
    SUC.clear();
    SUC.SUCURSAL = AMA.SUCURSAL.clip();
    if (!SUC.get(SUC.SUCLLAVE)) SUC.clear();
    SER.clear();
    SER.SERVICIO = AMA.SERVICIO.clip();
    if (!SER.get(SER.SERLLAVE)) SER.clear();
}

std::vector<std::string> record_cells() {
    return {AMA.EMPLEADO.clip(),   AMA.TIPO_ID.clip(),          AMA.APELL_NOMB.clip(),
            AMA.NOVEDAD.clip(),    rt::num_text(AMA.DIAS_COT),  rt::num_text(AMA.SAL_BAS),
            rt::num_text(AMA.IBC), rt::num_text(AMA.COTIZ_OBL), AMA.ANO.clip(),
            AMA.MES.clip(),        AMA.EMP_SS.clip(),           ESS.DESCRIPCION.clip(),
            AMA.SUCURSAL.clip(),   AMA.SERVICIO.clip(),         SER.DESCRIPCION.clip()};
}

// "Consultar  Autoliquidación Por Empleado".
struct MonthQuery : QIRNA::FramedBrowse {
    rt::CString<21> by_document;
    MonthQuery()
        : QIRNA::FramedBrowse("Beno2:Aut053c", "Consultar  Autoliquidación Por Empleado", AMA,
                              "SELECT * FROM AMA", "EMPLEADO") {
        add(rt::ControlKind::Sheet, "?CurrentTab");
        add(rt::ControlKind::Tab, "?Tab1", "Por Documento de Identidad").parent = "?CurrentTab";
        add(rt::ControlKind::Prompt, "?AMA:EMPLEADO:Prompt", "Documento Identidad:").parent =
            "?Tab1";
        auto& e = add(rt::ControlKind::Entry, "?AMA:EMPLEADO");
        e.var = rt::bind_var(by_document);
        e.picture = "@s20";
        e.parent = "?Tab1";
        add(rt::ControlKind::Display, "?GLO:ANO").var = rt::bind_var(GLO.ANO);
        add(rt::ControlKind::Display, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(rt::ControlKind::Button, "?EvoExportar", "E&xportar");
        add(rt::ControlKind::Button, "?Button3", "Novedades");
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        for (const char* b : {"?Insert", "?Change", "?Delete", "?Select"}) {
            hide(b);
            control(b)->action = false;
        }
        secured = {"?EvoExportar", "?Button3", "?AMA:EMPLEADO", "?Close", "?Help"};
        // Only the chosen month; of the branch chosen, any case and trailing blanks apart.
        sql_filter =
            "AMA.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND AMA.MES = " + FNSQLFMT(GLO.MES.str());
        predicate = [] {
            const std::string branch = rt::upper(QIRNA::MOD.SUCURSAL.clip());
            return branch.empty() || rt::upper(AMA.SUCURSAL.clip()) == branch;
        };
        complete_row = [] { complete_record(); };
        order_by(*AMA.AMALLAVE1, "EMPLEADO", false);
        rt::Control& list = *control("?Browse:1");
        list.list.columns.clear();
        for (const auto& h : month_headings()) list.list.columns.push_back(h.heading);
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot kept = AMA.snapshot();
            AMA.restore(row(i));
            complete_record();
            std::vector<std::string> cells = record_cells();
            AMA.restore(kept);
            return cells;
        };
    }
    void export_month() {
        // The whole month, not only the rows read so far; the list's widths halved.
        std::vector<std::vector<std::string>> rows;
        const rt::RecordSnapshot kept = AMA.snapshot();
        for (const rt::RecordSnapshot& r : whole_view()) {
            AMA.restore(r);
            complete_record();
            rows.push_back(record_cells());
        }
        AMA.restore(kept);
        std::vector<weplo::ExportHeading> headings = month_headings();
        for (auto& h : headings) h.width = (h.width * 4) / 2;
        weplo::export_list(key(), "Autoliquidación por Empleado", headings, rows, 0);
    }
    void novelties() {
        // The employee of the record's document; none: an empty novelty list.
        rt::OpenedHere emp(EMP);
        EMP.clear();
        if (EMP.send_sql("SELECT * FROM EMP WHERE EMP.DOCTO_IDENT = " +
                         FNSQLFMT(AMA.DOCTO_IDENT.str())) &&
            !EMP.next()) {
            EMP.clear();
            EMP.DOCTO_IDENT = AMA.DOCTO_IDENT.clip();
        }
        BENO2::BRWNVSEMP();
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?EvoExportar") {
            export_month();
            Display();
        } else if (c.name == "?Button3") {
            novelties();
            Display();
        } else if (c.name == "?AMA:EMPLEADO") {
            Update();
            locate(by_document.clip());
            Display();
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

}  // namespace

namespace BENO2 {

void AUT053C() {
    rt::OpenedHere ama(AMA), emp(EMP), ess(ESS), suc(SUC), ser(SER), nvs(NVS);
    AMA.clear();
    AMA.ANO = GLO.ANO.clip();
    AMA.MES = GLO.MES.clip();
    MonthQuery w;
    w.Run();
}

}  // namespace BENO2

namespace {
const bool registered = (rt::register_procedure("BENO2:AUT053C", [] { BENO2::AUT053C(); }), true);
}  // namespace
