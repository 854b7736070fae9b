// "Consulta de Autoliquidación Integrada por Empleado": the employee's integrated-return lines
// of the period with their bases, days, rates and contributions, the self-assessment record
// that opened each line and its novelty marks, edited through the line form.
#include <string>
#include <vector>

#include "common/money.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/ser.h"
#include "runtime/callbyname.h"
#include "runtime/form.h"
#include "runtime/period_words.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "selfassessment/registers/windows/framed.h"
#include "selfassessment/registers/windows/integrated_line_form.h"
#include "selfassessment/registers/windows/registers.h"

namespace BENO2 {

const std::vector<std::string>& integrated_lines_headings() {
    static const std::vector<std::string> headings{"Base de pensión",
                                                   "Base de salud",
                                                   "Base de riesgos laborales",
                                                   "Base de caja de compensación",
                                                   "Días de pensión",
                                                   "Días de salud",
                                                   "Días de riesgos laborales",
                                                   "Días de caja de compensación",
                                                   "Cotización obligatoria",
                                                   "Tarifa de pensión",
                                                   "Cotización a pensión",
                                                   "Aporte de solidaridad",
                                                   "Tarifa de salud",
                                                   "Cotización a salud",
                                                   "Tarifa de riesgos laborales",
                                                   "Cotización a riesgos laborales",
                                                   "Aporte a la caja de compensación",
                                                   "Aporte al SENA",
                                                   "Aporte a la caja de compensación",
                                                   "Aporte al SENA",
                                                   "Tarifa del ICBF",
                                                   "Aporte al ICBF",
                                                   "Vector de novedades",
                                                   "Ingreso",
                                                   "Retiro",
                                                   "Traslado desde otra administradora",
                                                   "Traslado a otra administradora",
                                                   "Variación permanente de salario",
                                                   "Variación transitoria de salario",
                                                   "Suspensión",
                                                   "Incapacidad",
                                                   "Licencia de maternidad",
                                                   "Vacaciones",
                                                   "Otra novedad",
                                                   "Aporte voluntario",
                                                   "Fondo de solidaridad",
                                                   "Periodo",
                                                   "Empleado",
                                                   "Tarifa de la cotización"};
    return headings;
}

std::size_t integrated_lines_novelty_vector() {
    return 22;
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
        // The novelty vector and the carried fields are the administrator's to look at.
        list.list.columns = BENO2::integrated_lines_headings();
        list.list.technical = {BENO2::integrated_lines_novelty_vector()};
        for (const char* carried :
             {"Número de la línea", "Empleado de la línea", "Periodo de los aportes",
              "Tipo de registro", "NIT del empleador"}) {
            list.list.technical.push_back(list.list.columns.size());
            list.list.columns.push_back(carried);
        }
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot line = MUA.snapshot(), record = AMA.snapshot(),
                                     service = SER.snapshot();
            MUA.restore(row(i));
            record_of_line();
            SER.clear();
            SER.SERVICIO = AMA.SERVICIO.clip();
            if (AMA.SERVICIO.blank() || !SER.get(SER.SERLLAVE)) SER.clear();
            // Amounts in the system's money picture, rates as percentages, as the office reads
            // them.
            const auto v = [](double value) {
                return rt::office_text(rt::num_text(value), "@N$15");
            };
            const auto d = [](double days) { return rt::num_text(days); };
            const auto rate = [](double fraction) { return amounts::percent(fraction); };
            const bool found = !AMA.EMP_SS.blank();
            std::vector<std::string> cells{
                v(MUA.IBC_PENSION),     v(MUA.IBC_SALUD),     v(MUA.IBC_ARP),
                v(MUA.IBC_CCF),         d(MUA.DIAS_PENS),     d(MUA.DIAS_SALUD),
                d(MUA.DIAS_ARP),        d(MUA.DIAS_CCF),      found ? v(AMA.COTIZ_OBL) : "",
                rate(MUA.PORC_PENSION), v(MUA.COTIZ_PENSION), v(MUA.APOR_SOLIDARIDAD),
                rate(MUA.PORC_SALUD),   v(MUA.COTIZ_SALUD),   rate(MUA.PORC_ARP),
                v(MUA.COTIZ_ARP),       v(MUA.APOR_CCF),      v(MUA.APOR_SENA),
                v(MUA.APOR_CCF),        v(MUA.APOR_SENA),     rate(MUA.PORC_ICBF),
                v(MUA.APOR_ICBF),       AMA.NOVEDAD.str()};
            for (const std::string& m : BENO2::novelty_columns(AMA.NOVEDAD.str(), SER.TIPO.str()))
                cells.push_back(m);
            cells.push_back(found ? v(AMA.FONDO_SOLI) : "");
            cells.push_back(rt::month_words(AMA.ANO.clip(), AMA.MES.clip()));
            cells.push_back(AMA.EMPLEADO.clip());
            // The rate kept in thousandths.
            cells.push_back(found ? rate(AMA.TARIFA / 1000) : "");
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
