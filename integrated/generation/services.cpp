// The line's health, pension and occupational-risk fields from the self-assessment row in
// hand: days, bases, rates, contributions, administrators and novelty flags.
#include <algorithm>
#include <functional>
#include <string>

#include "data/tables/ama.h"
#include "data/tables/ctr.h"
#include "data/tables/ese.h"
#include "data/tables/mua.h"
#include "data/tables/ser.h"
#include "integrated/generation/wingenmua.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

bool is(const rt::TextStorage& field, const char* value) {
    return rt::upper(field.clip()) == value;
}

// The flag each position of the novelty vector sets, by service type (none: "").
const char* novelty_flag(char type, int position) {
    static const char* const health[12] = {"ING", "RET", "TDE", "TAE", "VSP", "VST",
                                           "SLN", "IGE", "LMA", "VAC", "",    ""};
    static const char* const pension[12] = {"ING", "RET", "TDP", "TAP", "VSP", "VTE",
                                            "VST", "SLN", "IGE", "LMA", "VAC", "AVP"};
    static const char* const risks[12] = {"ING", "RET", "VSP", "VTE", "VST", "SLN",
                                          "IGE", "LMA", "VAC", "VCT", "",    ""};
    switch (type) {
        case 'S':
            return health[position - 1];
        case 'P':
            return pension[position - 1];
        case 'R':
            return risks[position - 1];
        default:  // entry and retirement whatever the type
            return position <= 2 ? health[position - 1] : "";
    }
}

// At most 30 days of incapacity in the month.
std::int32_t incapacity_days() {
    return std::min<std::int32_t>(AMA.DIAS_IRP + AMA.DIAS_ARP, 30);
}

}  // namespace

void Wingenmua17::NOVEDADES_AMA() {
    const std::string type = rt::upper(SER.TIPO.clip());
    const char t = type.empty() ? ' ' : type[0];
    const std::string vector = AMA.NOVEDAD.str();
    for (int position = 1; position <= 12; ++position) {
        const std::string flag = novelty_flag(t, position);
        if (flag.empty()) continue;
        if (!rt::clip(MUA.field_text(flag)).empty()) continue;  // an earlier row set it
        if (t == 'P' && position == 12) {
            // Voluntary contributions, not the vector, give the pension's last flag.
            if (AMA.VALOR_AVP > 0 || AMA.COTIZ_VAP > 0) MUA.set_field_text(flag, "X");
            continue;
        }
        const std::string mark =
            position <= static_cast<int>(vector.size()) ? vector.substr(position - 1, 1) : "";
        MUA.set_field_text(flag, rt::upper(rt::clip(mark)));
    }
}

void Wingenmua17::ESTRUCTURA_AMA() {
    static const char* const fields[] = {
        "DPTO",         "CCOSTO",    "SECCION",     "AREA",        "NIVEL",          "UBICACION",
        "GRUPO",        "SUBGRUPO",  "PROYECTO",    "DIVISION",    "SUC_CIA",        "REL_LABORAL",
        "REL_SINDICAL", "TP_CONTR",  "COD_TIPO",    "COD_SUBTIPO", "CIUDAD_TRABAJA", "SAL_INT",
        "TIPO_NOM",     "CLASE_NOM", "DOCTO_IDENT", "PRODUCTO",    "CDG_OBR",        "SUBDIVISION"};
    // The assignment cuts each text to the width of the line's field.
    for (const char* f : fields) MUA.set_field_text(f, AMA.field_text(f));
}

void Wingenmua17::put_line(const char* routine) {
    if (LINE_WRITE_HELD) return;
    // The loop goes on with the next row; the failure is counted for the run's end.
    write_line([this, routine] {
        trace(" error " + rt::error_text() + " PUT " + routine + " " + rt::driver_message() +
              " EMPLEADO " + MUA.EMPLEADO.str() + " TIPO_REG " + MUA.TIPO_REG.str() +
              " PER_SALUD " + MUA.PER_SALUD.str() + " PER_APO " + MUA.PER_APO.str());
        rt::count_failure();
    });
}

void Wingenmua17::write_line(std::function<void()> failed) {
    if (HELD_LINES && HELD_LINES->holds()) {
        HELD_LINES->hold(MUA.snapshot(), [failed = std::move(failed)](bool ok) {
            if (!ok) failed();
            return true;
        });
        return;
    }
    if (!MUA.put()) failed();
}

void Wingenmua17::trace_service_fields(const char* when) const {
    if (DEBUG == 0) return;
    trace(std::string(" ") + when + " " + SERVICIO.clip() + " EMPLEADO " + MUA.EMPLEADO.clip() +
          " SALARIO " + rt::num_text(MUA.SALARIO) + " IBC_SALUD " + rt::num_text(MUA.IBC_SALUD) +
          " IBC_PENSION " + rt::num_text(MUA.IBC_PENSION) + " IBC_ARP " +
          rt::num_text(MUA.IBC_ARP) + " PORC_SALUD " + rt::num_text(MUA.PORC_SALUD) +
          " PORC_PENSION " + rt::num_text(MUA.PORC_PENSION) + " PORC_ARP " +
          rt::num_text(MUA.PORC_ARP) + " COTIZ_SALUD " + rt::num_text(MUA.COTIZ_SALUD) +
          " COTIZ_PENSION " + rt::num_text(MUA.COTIZ_PENSION) + " COTIZ_ARP " +
          rt::num_text(MUA.COTIZ_ARP) + " DIAS_SALUD " + rt::num_text(MUA.DIAS_SALUD) +
          " DIAS_PENS " + rt::num_text(MUA.DIAS_PENS) + " DIAS_ARP " + rt::num_text(MUA.DIAS_ARP) +
          " Tosk4:Tipo_salbas " + P.Tosk4_Tipo_salbas.clip() + " Tosk4:LLevaMesada " +
          P.Tosk4_LLevaMesada.clip() + " TOSK4:PoneTarifaCT " + P.TOSK4_PoneTarifaCT.clip() +
          " Tosk4:Operador " + P.Tosk4_Operador.clip());
}

void Wingenmua17::salary_of_pensioner() {
    MUA.SALARIO = AMA.IBC;
    if (is(P.Tosk4_LLevaMesada, "S")) MUA.SALARIO = AMA.SALARIO;
}

void Wingenmua17::SALUD() {
    SERVICIO = "SALUD";
    trace_service_fields("Antes");
    MUA.COD_EPS_ACTUAL = codigo.str();
    NOVEDADES_AMA();
    if (is(MUA.TAE, "X")) MUA.COD_EPS_NUEVA = AMA.COD_NEPS.str();
    MUA.DIAS_SALUD = static_cast<std::int16_t>(AMA.DIAS_COT);
    MUA.SALARIO = AMA.SAL_BAS;
    if (is(P.Tosk4_Tipo_salbas, "B") && MUA.VSP.blank()) MUA.SALARIO = AMA.SALARIO;
    if (AMA.PENSIONADO.clip() == "1" && MUA.VSP.blank()) salary_of_pensioner();
    MUA.IBC_SALUD = AMA.IBC;
    MUA.IBC_REF = AMA.VALOR_NETO;
    MUA.PORC_SALUD = AMA.TARIFA / 1000;
    MUA.COTIZ_SALUD = AMA.COTIZ_OBL;
    MUA.VLR_UPC_ADIC = AMA.UPC_ADI;
    MUA.NRO_AUT_INCAP = AMA.VALOR_IGE > 0 ? AMA.N_INCEG.str() : std::string();
    MUA.VLR_INCAP = AMA.VALOR_IGE;
    MUA.NRO_AUT_LMA = AMA.N_LICMAT.str();
    MUA.VLR_LMA = AMA.VALOR_LMA;
    MUA.PENSIONADO = AMA.PENSIONADO.str();
    MUA.TIPO_COTIZANTE = AMA.TIPO_COTIZANTE.str();
    // The month's earned income of the health row, which the CREE test reads.
    MUA.VLR_NO_RETENIDO = AMA.VALOR_NRET;
    ESTRUCTURA_AMA();
    MUA.IBC_OTROPAR = MUA.IBC_CCF;
    trace_service_fields("Despues");
    put_line("SALUD");
}

void Wingenmua17::PENSION() {
    SERVICIO = "PENSION";
    trace_service_fields("Antes");
    MUA.COD_AFP_ACTUAL = codigo.str();
    NOVEDADES_AMA();
    MUA.DIAS_INCAP = incapacity_days();
    if (is(MUA.TAP, "X")) MUA.COD_AFP_NUEVA = AMA.COD_NAFP.str();
    MUA.DIAS_PENS = static_cast<std::int16_t>(AMA.DIAS_COT);
    MUA.SALARIO = AMA.SAL_BAS;
    if (is(P.Tosk4_Tipo_salbas, "B") && MUA.VSP.blank()) MUA.SALARIO = AMA.SALARIO;
    if (AMA.PENSIONADO.clip() == "1") salary_of_pensioner();
    MUA.IBC_PENSION = AMA.IBC;
    MUA.IBC_REF = AMA.VALOR_NETO;
    MUA.PORC_PENSION = AMA.TARIFA / 1000;
    MUA.COTIZ_PENSION = AMA.COTIZ_OBL;
    MUA.APV_TRABAJADOR = AMA.VALOR_AVP;
    MUA.APV_EMPRESA = AMA.COTIZ_VAP;
    MUA.TOT_COT_PENSION = MUA.COTIZ_PENSION + MUA.APV_TRABAJADOR + MUA.APV_EMPRESA;
    // The earned income the health row left stays: the CREE test reads it whatever the
    // order of the services.
    MUA.SUBCTA_SOLIDARIDAD = AMA.SUBCTA_SOLIDARIDAD;
    MUA.SUBCTA_SUBSISTENCIA = AMA.SUBCTA_SUBSISTENCIA;
    MUA.APOR_SOLIDARIDAD = MUA.SUBCTA_SOLIDARIDAD + MUA.SUBCTA_SUBSISTENCIA;
    MUA.PENSIONADO = AMA.PENSIONADO.str();
    MUA.TIPO_COTIZANTE = AMA.TIPO_COTIZANTE.str();
    ESTRUCTURA_AMA();
    if (AMA.PENSIONADO.clip() == "1") {
        MUA.PORC_ARP = AMA.PORC_FONDO / 100;
        if (AMA.FONDO_SOLI > 0 && MUA.APOR_SOLIDARIDAD == 0) MUA.APOR_SOLIDARIDAD = AMA.FONDO_SOLI;
        if (MUA.APOR_SOLIDARIDAD > 0) MUA.VALOR2 = 30;
    }
    MUA.IBC_OTROPAR = MUA.IBC_CCF;
    trace_service_fields("Despues");
    put_line("PENSION");
}

void Wingenmua17::RIESGOS() {
    SERVICIO = "RIESGOS";
    trace_service_fields("Antes");
    MUA.COD_ARP = codigo.str();
    NOVEDADES_AMA();
    MUA.DIAS_INCAP = incapacity_days();
    MUA.SALARIO = AMA.SALARIO;
    if (AMA.PENSIONADO.clip() == "1") salary_of_pensioner();
    MUA.DIAS_ARP = static_cast<std::int16_t>(AMA.DIAS_COT);
    MUA.IBC_ARP = AMA.IBC;
    MUA.IBC_REF = AMA.VALOR_NETO;
    if (AMA.PENSIONADO.clip() == "0") {
        if (AMA.COTIZ_OBL > 0) MUA.PORC_ARP = AMA.TARIFA_CT / 1000;
        if (is(P.TOSK4_PoneTarifaCT, "S") || P.Tosk4_Operador.clip() == "2") {
            MUA.PORC_ARP = AMA.TARIFA_CT / 1000;
        }
    }
    MUA.CEN_TRAB_ARP = AMA.CODIGO_CT.str();
    rt::OpenedHere ctr(CTR);
    CTR.clear();
    CTR.CODIGO_CT = AMA.CODIGO_CT.str();
    if (!KEPT_ROWS.get(CTR, *CTR.CTRLLAVE)) CTR.clear();
    if (!CTR.CODIGO_CT_EQ.blank()) MUA.CEN_TRAB_ARP = CTR.CODIGO_CT_EQ.str();
    if (MUA.CEN_TRAB_ARP.blank()) MUA.CEN_TRAB_ARP = rt::num_text(AMA.TARIFA / 10);
    MUA.COD_ARL = AMA.CODIGO_CT.str();
    MUA.COTIZ_ARP = AMA.COTIZ_OBL;
    MUA.PENSIONADO = AMA.PENSIONADO.str();
    MUA.TIPO_COTIZANTE = AMA.TIPO_COTIZANTE.str();
    MUA.TOT_COT_PENSION = MUA.COTIZ_PENSION + MUA.APV_TRABAJADOR + MUA.APV_EMPRESA;
    ESTRUCTURA_AMA();
    MUA.IBC_OTROPAR = MUA.IBC_CCF;
    // A row without a work centre (a retirement's) takes the activity of the employee's
    // last work centre, his risk affiliation's.
    if (AMA.CODIGO_CT.blank()) {
        rt::OpenedHere ese(ESE);
        ESE.clear();
        ESE.EMPLEADO = AMA.EMPLEADO.str();
        ESE.SERVICIO = AMA.SERVICIO.str();
        CTR.clear();
        if (ESE.get(ESE.ESELLAVE2) && !ESE.CODIGO_CT.blank()) {
            CTR.CODIGO_CT = ESE.CODIGO_CT.str();
            if (!KEPT_ROWS.get(CTR, *CTR.CTRLLAVE)) CTR.clear();
        }
    }
    MUA.ACT_ECON = CTR.CLASE_RIESGO.clip() + CTR.CODIGOCIIU.clip() + CTR.CODIGOADIC.clip();
    trace_service_fields("Despues");
    put_line("RIESGOS");
}

}  // namespace TOSK4
