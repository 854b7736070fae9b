// "Consulta de Autoliquidación Integrada por Empleado": the employee's integrated-return lines
// of the period with their bases, days, rates and contributions, the self-assessment record
// that opened each line and its novelty marks, edited through the line form.
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/ser.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "selfassessment/registers/windows/framed.h"
#include "selfassessment/registers/windows/integrated_line_form.h"
#include "selfassessment/registers/windows/registers.h"

namespace BENO2 {

const std::vector<std::string>& integrated_lines_headings() {
    static const std::vector<std::string> headings{
        "IBC PENSION",  "IBC SALUD",     "IBC ARP",
        "IBC CCF",      "DIAS Pension",  "DIAS Salud",
        "DIAS ARP",     "DIAS CCF",      "Cotización Obligatoria",
        "PORC PENSION", "COTIZ PENSION", "APOR SOLIDARIDAD",
        "PORC SALUD",   "COTIZ SALUD",   "PORC ARP",
        "COTIZ ARP",    "APOR CCF",      "APOR SENA",
        "APOR CCF",     "APOR SENA",     "PORC ICBF",
        "APOR ICBF",    "123456789012",  "ING",
        "RET",          "TDA",           "TAA",
        "VPS",          "VTS",           "SUS",
        "IRC",          "LMA",           "VAC",
        "11",           "AVP",           "Fondo Solidaridad",
        "Año Proceso",  "Mes Proceso",   "Empleado",
        "Tarifa"};
    return headings;
}

}  // namespace BENO2

namespace {

// The self-assessment record that opened the line (its employee, period, administrator,
// branch and service) into AMA's buffer; cleared, with the period, when there is none.
void record_of_line() {
    AMA.clear();
    AMA.ANO = GLO.ANO.clip();
    AMA.MES = GLO.MES.clip();
    AMA.EMPLEADO = MUA.EMPLEADO.clip();
    AMA.EMP_SS = MUA.EMP_SS.clip();
    AMA.SUCURSAL = MUA.SUCURSAL.clip();
    AMA.SERVICIO = MUA.SERVICIO.clip();
    if (!AMA.get(AMA.AMALLAVE1)) {
        AMA.clear();
        AMA.ANO = GLO.ANO.clip();
        AMA.MES = GLO.MES.clip();
    }
}

struct LinesByEmployee : QIRNA::FramedBrowse {
    LinesByEmployee()
        : QIRNA::FramedBrowse("Beno2:SlcMUA", "Consulta de Autoliquidación Integrada por Empleado",
                              MUA, "SELECT * FROM MUA", "PER_APO") {
        range_fields = {"EMPLEADO"};
        // The period as the window states it: the year text followed by the month's.
        predicate = [] { return MUA.PER_APO.clip() == GLO.ANO.clip() + GLO.MES.clip(); };
        columns = {"Cnsmua", "Empleado", "Per_apo", "Tipo_reg", "Nitempleador"};
        add(rt::ControlKind::Display, "?EMP:EMPLEADO").var = rt::bind_var(EMP.EMPLEADO);
        add(rt::ControlKind::Display, "?EMP:APELLIDO").var = rt::bind_var(EMP.APELLIDO);
        add(rt::ControlKind::Display, "?EMP:NOMBRE").var = rt::bind_var(EMP.NOMBRE);
        add(rt::ControlKind::Sheet, "?CurrentTab");
        add(rt::ControlKind::Tab, "?Tab:1", "Por Documento de Identidad").parent = "?CurrentTab";
        add(rt::ControlKind::Display, "?GLO:ANO").var = rt::bind_var(GLO.ANO);
        add(rt::ControlKind::Display, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        update_procedure = [] { BENO2::FRMMUA(); };
        secured = {"?Select", "?Insert", "?Change", "?Delete", "?Close", "?Help"};
        rt::Control& list = *control("?Browse:1");
        list.list.columns = BENO2::integrated_lines_headings();
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot line = MUA.snapshot(), record = AMA.snapshot(),
                                     service = SER.snapshot();
            MUA.restore(row(i));
            record_of_line();
            SER.clear();
            SER.SERVICIO = AMA.SERVICIO.clip();
            if (AMA.SERVICIO.blank() || !SER.get(SER.SERLLAVE)) SER.clear();
            const auto n = [](double v, const char* picture) {
                return rt::format_number(v, picture);
            };
            std::vector<std::string> cells{n(MUA.IBC_PENSION, "@n10.2"),
                                           n(MUA.IBC_SALUD, "@n10.2"),
                                           n(MUA.IBC_ARP, "@n10.2"),
                                           n(MUA.IBC_CCF, "@n10.2"),
                                           n(MUA.DIAS_PENS, "@n-7"),
                                           n(MUA.DIAS_SALUD, "@n-7"),
                                           n(MUA.DIAS_ARP, "@n-7"),
                                           n(MUA.DIAS_CCF, "@n-7"),
                                           n(AMA.COTIZ_OBL, "@n11"),
                                           n(MUA.PORC_PENSION, "@n10.2"),
                                           n(MUA.COTIZ_PENSION, "@n10.2"),
                                           n(MUA.APOR_SOLIDARIDAD, "@n10.2"),
                                           n(MUA.PORC_SALUD, "@n10.2"),
                                           n(MUA.COTIZ_SALUD, "@n10.2"),
                                           n(MUA.PORC_ARP, "@n10.2"),
                                           n(MUA.COTIZ_ARP, "@n10.2"),
                                           n(MUA.APOR_CCF, "@n10.2"),
                                           n(MUA.APOR_SENA, "@n10.2"),
                                           n(MUA.APOR_CCF, "@n10.2"),
                                           n(MUA.APOR_SENA, "@n10.2"),
                                           n(MUA.PORC_ICBF, "@n10.2"),
                                           n(MUA.APOR_ICBF, "@n10.2"),
                                           AMA.NOVEDAD.str()};
            for (const std::string& m : BENO2::novelty_columns(AMA.NOVEDAD.str(), SER.TIPO.str()))
                cells.push_back(m);
            const bool found = !AMA.EMP_SS.blank();
            cells.push_back(found ? n(AMA.FONDO_SOLI, "@n11") : "");
            cells.push_back(AMA.ANO.clip());
            cells.push_back(AMA.MES.clip());
            cells.push_back(AMA.EMPLEADO.clip());
            cells.push_back(found ? n(AMA.TARIFA, "@n10.3") : "");
            if (!found) cells[8].clear();
            // The carried fields, not shown.
            for (const char* f : {"CNSMUA", "EMPLEADO", "PER_APO", "TIPO_REG", "NITEMPLEADOR"})
                cells.push_back(MUA.field_text(f));
            MUA.restore(line);
            AMA.restore(record);
            SER.restore(service);
            return cells;
        };
    }
    bool Init() override {
        WEP.PROCESO = "Beno2:SlcMUA";
        MUA.clear();
        MUA.EMPLEADO = EMP.EMPLEADO.clip();
        AMA.clear();
        AMA.ANO = GLO.ANO.clip();
        AMA.MES = GLO.MES.clip();
        return QIRNA::FramedBrowse::Init();
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Help") {
            O_TRAERTF("~Consulta_de_Autoliquidacion_por_Empleado");
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

[[maybe_unused]] const bool exported_integrated_lines_by_employee =
    (rt::register_procedure("BENO2:SLCMUA", [] { BENO2::SLCMUA(); }), true);

}  // namespace

namespace BENO2 {

void SLCMUA() {
    rt::OpenedHere mua(MUA), ama(AMA), emp(EMP), ser(SER);
    LinesByEmployee w;
    w.Run();
}

}  // namespace BENO2
