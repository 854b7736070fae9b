// The record's completion: the novelty totals and voluntary contributions into the record,
// the unpaid-leave complement added to the base, the variable-salary marks and salary, the
// ceiling warning, the basic salary by salary type; and the small routines of the record:
// its days by sum, the structure of its entry or retirement novelty.
#include <algorithm>
#include <string>

#include "common/rounding.h"
#include "common/salary.h"
#include "common/surcharges.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/hsl.h"
#include "data/tables/nvs.h"
#include "data/tables/ser.h"
#include "data/tables/tcot.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/computation/auto5/auto5.h"

namespace QIRNA::auto5 {

std::string Auto5::code_list() const {
    std::string out;
    for (const std::string& c : cn_v) {
        std::string slot(rt::first_chars(c, 3));
        slot.resize(3, ' ');
        out += slot;
    }
    return rt::clip(out);
}

void Auto5::copy_novelty_marks() {
    AMA.NOVEDAD = NOVEDAD;
    AMA.NOVEDAD_V = code_list();
}

void Auto5::POR_SUMDIAS() {
    const std::int32_t pairs = std::min(ning, nret);
    AMA.DIAS_COT = sumdias <= 30 ? sumdias : sumdias - pairs * 30;
    debug(" POR_SUMDIAS sumdias# " + rt::num_text(sumdias) + " ning# " + rt::num_text(ning) +
          " nret# " + rt::num_text(nret) + " AMA:DIAS_COT " + rt::num_text(AMA.DIAS_COT) +
          " Autol:CtlNVSIgRtF " + P.CtlNVSIgRtF);
}

void Auto5::CAMBIAR_ESTRUCTURA() {
    const std::string code = rt::clip(COD_NOVEDAD);
    const bool found =
        QNVS.get_first([&](const QnvsEntry& e) { return rt::clip(e.COD_NOVEDAD.str()) == code; });
    if (!found) return;
    const QnvsEntry& n = QNVS.buffer;
    AMA.DPTO = n.DPTO.str();
    AMA.SECCION = n.SECCION.str();
    AMA.AREA = n.AREA.str();
    AMA.NIVEL = n.NIVEL.str();
    AMA.UBICACION = n.UBICACION.str();
    AMA.GRUPO = n.GRUPO.str();
    AMA.SUBGRUPO = n.SUBGRUPO.str();
    AMA.PROYECTO = n.PROYECTO.str();
    AMA.SUBDIVISION = n.SUBDIVISION.str();
    AMA.SUC_CIA = n.SUC_CIA.str();
    AMA.REL_LABORAL = n.REL_LABORAL.str();
    AMA.REL_SINDICAL = n.REL_SINDICAL.str();
    AMA.TP_CONTR = n.TP_CONTR.str();
    AMA.TIPO_NOM = n.TIPO_NOM.str();
    AMA.CLASE_NOM = n.CLASE_NOM.str();
    AMA.PRODUCTO = n.PRODUCTO.str();
    // A blank cost centre, family fund or division: the employee's.
    AMA.CCOSTO = n.CCOSTO.blank() ? EMP.CCOSTO.clip() : n.CCOSTO.str();
    AMA.CDG_CCF = n.CDG_CCF.blank() ? EMP.CDG_CCF.clip() : n.CDG_CCF.str();
    AMA.DIVISION = n.DIVISION.blank() ? EMP.DIVISION.clip() : n.DIVISION.str();
    // The contributor type of the novelty last read from the table.
    TCOT.clear();
    TCOT.TIPO_COTIZANTE = rt::clip(NVS.TIPO_COTIZANTE.str());
    if (!TCOT.get(TCOT.TCOTLLAVE)) TCOT.clear();
    AMA.COD_TIPO = TCOT.COD_TIPO.str();
    AMA.COD_SUBTIPO = TCOT.COD_SUBTIPO.str();
    debug(" CAMBIAR_ESTRUCTURA " + code + " AMA:CCOSTO " + AMA.CCOSTO.str() + " AMA:COD_TIPO " +
          AMA.COD_TIPO.str());
}

void Auto5::SUMAR_SLN() {
    const std::string kind = rt::upper(rt::clip(SER.TIPO.str()));
    // Unpaid-leave days count at the full salary in the health and pension base.
    if ((kind == "S" || kind == "P") && valor_slnCom > 0) AMA.IBC += valor_slnCom;
    if (kind == "P") {
        AMA.VALOR_AVP = cot_volaf + valor_avp;
        AMA.COTIZ_VAP = cot_volap;
        if (valor_vt > 0) AMA.VALOR_AVP = valor_vt;
        if (valor_ve > 0) AMA.COTIZ_VAP = valor_ve;
    } else if (kind == "S") {
        AMA.UPC_ADI = cot_volaf;
    }
    SAL_VARIABLE();
    AMA.N_INCEG = std::string(rt::first_chars(N_INCEG, 7));
    AMA.N_LICMAT = std::string(rt::first_chars(N_LICMAT, 7));
    AMA.VALOR_IGE = valor_ige;
    AMA.VALOR_LMA = valor_lma + Valor_lmaP;
    AMA.TARIFA = tarifa;
    AMA.TARIFA_CT = tarifa;
    AMA.CODIGO_CT = codigo_ct;
    AMA.VALOR_VST = valor_vst;
    AMA.VALOR_SLN = valor_sln;
    AMA.VALOR_VAC = valor_vac;
    AMA.VALOR_IRP = valor_irp;
    AMA.VALOR_ARP = valor_arp;
    auto days = [](double d) { return static_cast<std::int32_t>(rt::to_whole(d)); };
    AMA.DIAS_SLN = days(dias_sln);
    AMA.DIAS_IGE = days(dias_ige);
    AMA.DIAS_LMA = days(dias_lma + dias_lmaP);
    AMA.DIAS_VAC = days(dias_vac);
    MARCA_VST();
    ESE.clear();
    ESE.EMPLEADO = AMA.EMPLEADO.str();
    ESE.SERVICIO = AMA.SERVICIO.str();
    if (!ESE.get(ESE.ESELLAVE2)) ESE.clear();
    CARGA_ESE_PLANN();
    if (P.TopeSal > 0 && AMA.IBC > P.TopeSal) {
        const std::string text =
            "Empleado " + AMA.EMPLEADO.str() + " " + rt::clip(AMA.APELL_NOMB.str()) + " CON IBC " +
            rt::num_text(AMA.IBC) + " SUPERA TOPE DE IBC " + rt::num_text(P.TopeSal) + " REVISE";
        if (!web()) rt::notice(text);
        trace(text);
    }
    switch (ESE.SAL_FIJO) {
        case 0:
            if (rt::clip(P.RespSalario) != "S" && SAL_MINIMO > AMA.SAL_BAS)
                AMA.SAL_BAS = SAL_MINIMO;
            break;
        case 2:
        case 5:
            // A variable salary of part of the month brought to thirty days.
            if (rt::upper(rt::clip(P.UpdateSal2)) == "S" && AMA.DIAS_COT >= 1 &&
                AMA.DIAS_COT <= 29) {
                const double month = AMA.SAL_BAS / AMA.DIAS_COT * 30;
                AMA.SAL_BAS = rt::upper(rt::clip(P.NuevRedon)) == "S" ? O_REDONDEO(month, "1")
                                                                      : rt::round_to(month, 1);
            }
            break;
        case 7:
            // A pensioner contributing through a fund files an empty record.
            AMA.TARIFA = AMA.COTIZ_OBL = AMA.IBC = AMA.SAL_BAS = 0;
            AMA.DIAS_COT = 0;
            break;
        default:
            break;
    }
    GLO.HRAFNL = rt::clock_now();
    GLO.HRATTL =
        rt::Time::from_clock_number(GLO.HRAFNL.clock_number() - GLO.HRAINI.clock_number() + 1);
    debug(" Fin Proceso Qirna:Auto5_17 Glo:HraIni " + rt::format_time(GLO.HRAINI, "@T4") + " " +
          rt::format_time(GLO.HRAFNL, "@T4") + " " + rt::format_time(GLO.HRATTL, "@T4"));
    if (rt::Window* w = rt::current_window()) w->Display();
}

void Auto5::MARCA_VST() {
    const std::string kind = rt::clip(SER.TIPO.str());
    auto mark = [&] {
        const std::size_t at = kind == "P" ? 7 : kind == "R" ? 5 : kind == "S" ? 6 : 0;
        if (at > 0) NOVEDAD[at - 1] = 'X';
        cn_v[6] = "07";
    };
    if (BASENSALF > 0 || payroll_vst > 0) mark();
    if (rt::clip(P.VST_Var) == "S" && ESE.SAL_FIJO == 2) mark();
    copy_novelty_marks();
}

void Auto5::SAL_VARIABLE() {
    EMP.clear();
    EMP.EMPLEADO = ESE.EMPLEADO.str();
    if (!EMP.get(EMP.EMPLLAVE)) return;
    const std::string how = rt::clip(P.ActSalVar);
    if (how == "T") {
        AMA.SAL_BAS = std::max(AMA.SAL_BAS, VSY.SAL_MIN_LEGA);
        return;
    }
    if (how != "S" || ESE.SAL_FIJO != 2) return;
    const std::string update = rt::upper(rt::clip(P.UpdateSal2));
    if (update != "E" && update != "V") return;
    LEER_TNM_EMP();
    if (tnm_missing) return;
    if (O_CNSHSL() == 2) {
        trace("Empleado " + EMP.EMPLEADO.clip() + " sin salario definido");
        return;
    }
    const double factor = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
    const double hours = TNM.DIAS_P * TNM.HRS_DIA;
    if (hours == 0) {
        trace(" SAL_VARIABLE tipo de nomina sin horas del periodo: empleado " +
              EMP.EMPLEADO.clip() + " tipo " + TNM.TIPO_NOM.str() + "; salario 0");
        return;
    }
    const double salary = rt::round_to(HSL.SALARIO / hours * TNM.HORS_POR_MES * fact * factor, 1);
    if (salary > 0) AMA.SAL_BAS = std::max(salary, VSY.SAL_MIN_LEGA);
}

void Auto5::LEER_TNM_EMP() {
    tnm_missing = 0;
    TNM.clear();
    TNM.TIPO_NOM = EMP.TIPO_NOM.str();
    if (!TNM.get(TNM.TNMLLAVE)) {
        TNM.clear();
        tnm_missing = 1;
        return;
    }
    // The hours of the law in force when the month begins.
    surcharges::put_working_time(CAT.F_INI);
    fact = O_FACTOR(EMP.JORNADA.str());
}

}  // namespace QIRNA::auto5
