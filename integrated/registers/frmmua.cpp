// The return line form "Registro MUA": one line of the integrated return on eight tabs, for
// change, delete or view of the line in the calling thread's MUA buffer; it never adds one.
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/weplo.h"
#include "integrated/registers.h"
#include "integrated/startup.h"
#include "runtime/callbyname.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "selfassessment/registers/windows/framed.h"

namespace TOSK4 {

namespace {

constexpr const char* kFrmmuaKey = "tosk4:FrmMUA";

}  // namespace

const std::vector<FormField>& line_form_fields() {
    static const std::vector<FormField> fields{
        {1, "FORM_PRE", "Forma de Presentación:", "@s1"},
        {1, "SUCURSAL", "Sucursal:", "@s12"},
        {1, "COD_ARP", "Código ARP", "@s6"},
        {1, "PER_APO", "Periodo Aportes:", "@s6"},
        {1, "PER_SALUD", "Periodo Salud:", "@s6"},
        {1, "EMPLEADO", "Empleado:", "@s20"},
        {1, "TIPO_COTIZANTE", "Tipo de Cotizante:", "@s20"},
        {1, "PENSIONADO", "Pensionado", "@s1"},
        {2, "ING", "ING", ""},
        {2, "RET", "RET", ""},
        {2, "TAE", "TAE", ""},
        {2, "TDE", "TDE", ""},
        {2, "TDP", "TDP", ""},
        {2, "TAP", "TAP", ""},
        {2, "VSP", "VSP", ""},
        {2, "VTE", "VTE", ""},
        {2, "VST", "VST", ""},
        {2, "SLN", "SLN", ""},
        {2, "IGE", "IGE", ""},
        {2, "LMA", "LMA", ""},
        {2, "VAC", "VAC", ""},
        {2, "AVP", "AVP", ""},
        {2, "VCT", "VCT", ""},
        {2, "DIAS_INCAP", "Días Incapacidad:", "@n-14"},
        {2, "COD_AFP_ACTUAL", "Administradora Pensión Actual:", "@s6"},
        {2, "COD_AFP_NUEVA", "Nuevo Fondo Pensión:", "@s6"},
        {2, "COD_EPS_ACTUAL", "EPS Actual:", "@s6"},
        {2, "COD_EPS_NUEVA", "Nueva EPS:", "@s6"},
        {2, "CIUDAD_TRABAJA", "Ciudad Trabajo:", "@s5"},
        {3, "DIAS_PENS", "Días pensión:", "@n-7"},
        {3, "DIAS_SALUD", "Días salud:", "@n-7"},
        {3, "DIAS_ARP", "Días ARP:", "@n-7"},
        {3, "APV_TRABAJADOR", "APV trabajador:", "@n14.2"},
        {3, "SALARIO", "Básico:", "@n14.2"},
        {3, "APV_EMPRESA", "APV empresa:", "@n14.2"},
        {3, "IBC_PENSION", "IBC pensión:", "@n14.2"},
        {3, "TOT_COT_PENSION", "Total cotización pensión:", "@n14.2"},
        {3, "IBC_SALUD", "IBC salud:", "@n14.2"},
        {3, "APOR_SOLIDARIDAD", "Aporte solidaridad:", "@n14.2"},
        {3, "IBC_ARP", "IBC ARP:", "@n14.2"},
        {3, "VLR_NO_RETENIDO", "Valor no retenido:", "@n14.2"},
        {3, "IBC_CCF", "IBC CCF:", "@n14.2"},
        {3, "IBC_REF", "IBC referencia:", "@n14.2"},
        {3, "PORC_PENSION", "Porcentaje pensión:", "@n-9.4"},
        {3, "COTIZ_PENSION", "Cotización pensión:", "@n14.2"},
        {3, "PORC_ARP", "Porcentaje ARP:", "@n9.5"},
        {3, "CEN_TRAB_ARP", "Centro de trabajo:", "@s9"},
        {4, "COTIZ_ARP", "Cotización ARP:", "@n14.2"},
        {4, "PORC_SALUD", "Porcentaje salud:", "@n14.4"},
        {4, "COTIZ_SALUD", "Cotización salud:", "@n14.2"},
        {4, "VLR_UPC_ADIC", "Valor UPC adicional:", "@n14.2"},
        {4, "NRO_AUT_INCAP", "Autorización incapacidad:", "@s20"},
        {4, "VLR_INCAP", "Valor incapacidad:", "@n14.2"},
        {4, "NRO_AUT_LMA", "Autorización licencia maternidad:", "@s20"},
        {4, "VLR_LMA", "Valor licencia maternidad:", "@n10.2"},
        {5, "COD_CCF", "Caja actual:", "@s6"},
        {5, "PORC_CCF", "Porcentaje caja:", "@n-9.4"},
        {5, "APOR_CCF", "Aporte caja:", "@n14.2"},
        {5, "PORC_SENA", "Porcentaje SENA:", "@n-9.4"},
        {5, "APOR_SENA", "Aporte SENA:", "@n14.2"},
        {5, "PORC_ICBF", "Porcentaje ICBF:", "@n-9.4"},
        {5, "APOR_ICBF", "Aporte ICBF:", "@n14.2"},
        {5, "DIAS_CCF", "Días CCF:", "@n-7"},
        {5, "VALOR_CREE", "Valor CREE:", "@n10.2"},
        {6, "PORC_ESAP", "Porcentaje ESAP:", "@n-9.4"},
        {6, "APOR_ESAP", "Aporte ESAP:", "@n10.2"},
        {6, "PORC_MINED", "Porcentaje Ministerio de Educación:", "@n-9.4"},
        {6, "APOR_MINED", "Aporte Ministerio de Educación:", "@n10.2"},
        {7, "NUM_AUT_PAG_INC_SALUD", "Autorización del pago de la incapacidad (salud):", "@s20"},
        {7, "NUM_AUT_PAG_LMA_SALUD", "Autorización del pago de la licencia (salud):", "@s20"},
        {7, "VAL_TOTAL_INC", "Valor de la incapacidad:", "@n10.2"},
        {7, "VAL_TOTAL_LMA", "Valor de la licencia:", "@n10.2"},
        {7, "NUM_RADICA_SALDO_EPS", "Radicado del saldo con la EPS:", "@s20"},
        {7, "SALDO_COTIZACION_EPS", "Saldo de la cotización a la EPS:", "@n10.2"},
        {7, "SALDO_UPC", "Saldo de la UPC:", "@n10.2"},
        {7, "NUM_AUT_PAG_INC_ARP", "Autorización del pago de la incapacidad (ARL):", "@s20"},
        {7, "VAL_TOTAL_INC_ARP", "Valor de la incapacidad (ARL):", "@n10.2"},
        {7, "VAL_OTROS_ARP", "Otros valores (ARL):", "@n10.2"},
        {7, "NUM_RADICA_SALDO_ARP", "Radicado del saldo con la ARL:", "@s20"},
        {7, "SALDO_COTIZACION_ARP", "Saldo de la cotización a la ARL:", "@n10.2"},
        {8, "FECHA_INGRESO", "Fecha Ingreso:", "@s10"},
        {8, "FECHA_RETIRO", "Fecha Retiro:", "@s10"},
        {8, "FECHA_VSP", "Fecha VSP:", "@s10"},
        {8, "IBC_OTROPAR", "Otro IBC:", "@n10.2"},
        {8, "FINI_SLN", "Fecha inicial SLN:", "@s10"},
        {8, "FFIN_SLN", "Fecha final SLN:", "@s10"},
        {8, "FINI_IGE", "Fecha inicial IGE:", "@s10"},
        {8, "FFIN_IGE", "Fecha final IGE:", "@s10"},
        {8, "FINI_LMA", "Fecha inicial LMA:", "@s10"},
        {8, "FFIN_LMA", "Fecha final LMA:", "@s10"},
        {8, "FINI_VAC", "Fecha inicial VAC:", "@s10"},
        {8, "FFIN_VAC", "Fecha final VAC:", "@s10"},
        {8, "FINI_VCT", "Fecha inicial VCT:", "@s10"},
        {8, "FFIN_VCT", "Fecha final VCT:", "@s10"},
        {8, "FINI_IRL", "Fecha inicial IRL:", "@s10"},
        {8, "FFIN_IRL", "Fecha final IRL:", "@s10"},
        {8, "HORASLAB", "Horas Laboradas:", "@n10.2"},
        {8, "TIPO_COTIZANTE", "Tipo de Cotizante:", "@s20"},
        {8, "SUBCTA_SOLIDARIDAD", "Subcuenta Solidaridad:", "@n10.2"},
        {8, "SUBCTA_SUBSISTENCIA", "Subcuenta Subsistencia:", "@n10.2"},
    };
    return fields;
}

namespace {

const char* const kTabs[] = {"Encabezado",
                             "Novedades",
                             "Aportes",
                             "Aportes (continuación)",
                             "Parafiscales",
                             "Otros Pagos",
                             "Saldos A Favor Y descuentos",
                             "Otros"};

struct LineForm : rt::UpdateForm {
    weplo::Frame frame;
    std::vector<std::string> secured;
    int rights_sum = 0;

    LineForm() : rt::UpdateForm(kFrmmuaKey, "Registro MUA", MUA) {
        add(rt::ControlKind::Sheet, "?CurrentTab");
        for (int t = 1; t <= 8; ++t) {
            add(rt::ControlKind::Tab, "?Tab:" + std::to_string(t), kTabs[t - 1]).parent =
                "?CurrentTab";
        }
        for (const FormField& f : line_form_fields()) {
            const std::string tab = "?Tab:" + std::to_string(f.tab);
            std::string name = std::string("?MUA:") + f.field;
            // The second copy of a field is the control's second instance.
            if (control(name)) name += ":2";
            rt::Control* c = nullptr;
            if (f.picture[0] == '\0') {
                c = &add(rt::ControlKind::Check, name, f.label);
                c->on_value = "X";
                c->off_value = "";
            } else {
                add(rt::ControlKind::Prompt, name + ":Prompt", f.label).parent = tab;
                c = &add(rt::ControlKind::Entry, name);
                c->picture = f.picture;
                secured.push_back(name);
            }
            c->var = QIRNA::field_binding(MUA, f.field);
            c->parent = tab;
        }
        control("?OK")->text = "&Aceptar";
        control("?Cancel")->text = "&Cancelar";
        secured.emplace_back("?OK");
        secured.emplace_back("?Cancel");
    }

    bool Init() override {
        WEP.PROCESO = kFrmmuaKey;
        const int asked = rt::global_request();
        if (asked == rt::kInsertRecord) {
            // The form corrects or removes a line; it never makes one.
            rt::global_response() = rt::kRequestCancelled;
            errors_in_use().report("Error 23: el formulario Registro MUA no agrega líneas");
            return false;
        }
        if (!frame.open(*this, "TOSK4", kFrmmuaKey, secured, asked == rt::kChangeRecord)) {
            rt::global_response() = rt::kRequestCancelled;
            return false;
        }
        rights_sum = frame.rights_sum;
        if (!rt::UpdateForm::Init()) return false;
        rt::global_request() = 0;
        const std::string who = " de la línea del empleado " + MUA.EMPLEADO.clip();
        if (asked == rt::kViewRecord) {
            caption = "Vista del Registro";
            // The check boxes still react on the screen; nothing is saved.
            for (rt::Control& c : controls()) {
                if (c.kind == rt::ControlKind::Check) c.read_only = false;
            }
        } else if (asked == rt::kChangeRecord) {
            caption = "Cambio" + who;
        } else {
            caption = "Borrado" + who;
        }
        return true;
    }

    // The contract number of a line saved without one: that of the line's own employee,
    // read by the line's employee code, never of whatever employee the caller has loaded.
    bool ValidateFields() override {
        if (!MUA.NROCONTRATO.blank()) return true;
        rt::OpenedHere emp(EMP);
        const rt::RecordSnapshot kept = EMP.snapshot();
        EMP.clear();
        EMP.EMPLEADO = MUA.EMPLEADO.clip();
        if (EMP.get(EMP.EMPLLAVE)) MUA.NROCONTRATO = EMP.NROCONTRATO.clip();
        EMP.restore(kept);
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        // The field typed into has the focus (Ctrl+H recalls into it).
        if (c.kind != rt::ControlKind::Button) focus(c.name);
        rt::UpdateForm::TakeAccepted(c);
    }
};

[[maybe_unused]] const bool exported =
    (rt::register_procedure("TOSK4:FRMMUA", [] { FRMMUA(); }), true);

}  // namespace

void FRMMUA() {
    rt::OpenedHere mua(MUA);
    LineForm f;
    f.Run();
}

}  // namespace TOSK4
