// What follows from the employee's latest salary change: the retroactive difference between
// the new and the previous hourly salary, when the change falls within "Dias_Chg" days before
// the period or within a date window of the year with a given motive; otherwise the concept's
// factor (a percentage) of a grouping's base, optionally under a monthly salary cap, or, for
// a union fee, a percentage of the monthly salary. A concept may be kept to one union.
// Posted through the restriction step; the previous salary's form posts the difference
// under an adjustment concept of its own.
#include <cstdint>
#include <string>

#include "common/basis.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/trace.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/ofi.h"
#include "data/tables/osa.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_increase {

namespace {

using policy::num;
using policy::quotient;
using policy::up;

struct GrpTbc {
    rt::String<4> AGRUP_CPT_BA;
    rt::String<4> AGRUP_CPT_BH;
    rt::String<4> CPTO_AJUSTE;
    rt::String<1> POR_OFICIO;
    double VLR_TOPE = 0;  // a whole number
    std::int32_t DIAS_CHG = 0;
    rt::String<4> REL_SINDICAL;
    rt::String<4> POR_PROMEDIO;
    rt::String<1> CUOTA_EQ;
    std::int32_t PORCT_EQ = 0;
    std::int32_t DVPORCTEQ = 0;
    double OTROFACTOR = 0;
    rt::String<4> MNJSECCION;
    rt::String<2> MESINI, DIAINI, MESFIN, DIAFIN;
    rt::String<4> MOTIVO;
};

std::string date_text(rt::Date d) {
    return rt::format_date(d, "@D6.");
}

struct Lq008 : policy::Frame {
    Lq008() : policy::Frame("LQ008") {}

    GrpTbc TBC_;
    double w_Base_V = 0;
    double Slr_Mes = 0;        // the monthly salary in force
    std::int32_t wFchAum = 0;  // day number of the previous salary change; 0: none found
    double C = 0;              // the hourly salary now
    double P = 0;              // the hourly salary before the change
    double Slr_Nuevo = 0;      // the monthly salary of the row in force
    double FctAum = 0;
    double wHrsPrd = 0;
    rt::Date F_Ini, F_Fin;
    double Slr_Periodo = 0;  // the capped salary of the period
    double Hrs_Base = 0;     // hours of the base grouping

    void LIQUIDAR() {
        read_frame_settings();
        VERCONDICIONADOR();
        if (EXIT == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + num(N_CON_PER));
            return;
        }
        policy::read_param(TBC_.REL_SINDICAL, "Rel_Sindical");
        policy::read_param(TBC_.MNJSECCION, "MnjSeccion");
        const bool every_union = TBC_.MNJSECCION.clip() == "S";
        if (up(TBC_.REL_SINDICAL) != "ALL" &&
            !rt::equal_text(EMP.REL_SINDICAL.str(), TBC_.REL_SINDICAL.str()) && !every_union) {
            if (debugging())
                debug(" LQ008 No liquidado: Rel_Sindical " + TBC_.REL_SINDICAL.clip() +
                      " del empleado " + EMP.REL_SINDICAL.clip());
            return;
        }
        read_settings();
        if (TBC_.OTROFACTOR > 0) TBC.FACTOR = TBC_.OTROFACTOR;
        if (TBC.FACTOR <= 0) TBC.FACTOR = 100;
        w_Base_V = 0;
        if (!TBC_.AGRUP_CPT_BA.blank())
            w_Base_V = O_BASELQ(TBC_.AGRUP_CPT_BA.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        if (TBC_.VLR_TOPE > 0) {
            HALLARTOPE();
            if (w_Base_V <= 0) return;
        }
        Slr_Mes = GLO.W_SALH_ACT * TNM.HORS_POR_MES * GLO.HSLFCT;
        wFchAum = 0;
        if (TBC_.DIAS_CHG > 0 && !CALCULARAUM()) return;
        if (!TBC_.MOTIVO.blank() && !MOTIVO()) return;
        if (up(TBC_.CUOTA_EQ).starts_with("S")) {
            if (TBC_.PORCT_EQ < 1) TBC_.PORCT_EQ = 100;
            if (TBC_.DVPORCTEQ < 1) TBC_.DVPORCTEQ = 1;
            GLO.W_VLR_LIQ += TBC_.PORCT_EQ / 100.0 * Slr_Mes / TBC_.DVPORCTEQ;
        } else if (wFchAum <= 0) {
            GLO.W_VLR_LIQ += TBC.FACTOR / 100 * w_Base_V;
        }
        if (debugging())
            debug(" LQ008 Base " + num(w_Base_V) + " Salario mes " + num(Slr_Mes) + " Cambio " +
                  date_text(rt::Date::from_day_number(wFchAum)) + " Actual " + num(C) +
                  " Anterior " + num(P) + " Factor " + num(TBC.FACTOR) + " Valor " +
                  num(GLO.W_VLR_LIQ));
    }

    // The variables of the union's rule row (or of the concept's, with "MnjSeccion" "S").
    void read_settings() {
        policy::read_param(TBC_.AGRUP_CPT_BA, "Agrup_Cpt_BA");
        policy::read_param(TBC_.AGRUP_CPT_BH, "Agrup_Cpt_BH");
        TBC_.VLR_TOPE = static_cast<double>(rt::to_whole(policy::number("Vlr_Tope")));
        policy::read_param(TBC_.DIAS_CHG, "Dias_Chg");
        policy::read_param(TBC_.CPTO_AJUSTE, "Cpto_Ajuest");
        policy::read_param(TBC_.POR_OFICIO, "Por_Oficio");
        policy::read_param(TBC_.CUOTA_EQ, "Cuota_eq");
        policy::read_param(TBC_.PORCT_EQ, "Porct_eq");
        policy::read_param(TBC_.DVPORCTEQ, "DvPorcteq");
        policy::read_param(TBC_.POR_PROMEDIO, "Por_Promedio");
        policy::read_param(TBC_.MESINI, "MesIni");
        policy::read_param(TBC_.DIAINI, "DiaIni");
        policy::read_param(TBC_.MESFIN, "MesFin");
        policy::read_param(TBC_.DIAFIN, "DiaFin");
        policy::read_param(TBC_.MOTIVO, "Motivo");
        policy::read_param(TBC_.OTROFACTOR, "OtroFactor");
    }

    // The period condition of the frame; without a vacation a blank condition text of the
    // period refuses the concept whatever the vacation rule says.
    void VERCONDICIONADOR() override {
        EXIT = 0;
        if (O_CONPER(N_CON_PER)) return;
        if (GLO.W_VAC == 0 && rt::clip(LEERCNDPRD(N_CON_PER)).empty()) EXIT = 1;
        const std::string rule = policy::upper_clip(RESTVAC);
        if (rule.empty() || rule == "N") {
            if (debugging()) debug(" LQ008 RestVac sin regla de vacaciones");
            EXIT = 1;
        } else {
            walk_vacation_ranges();
        }
        if (EXIT == 1) {
            if (debugging())
                debug(" LQ008 No liquidado Vacaciones " + num(GLO.W_VAC) + " Rangos " +
                      num(RANGE_COUNT));
        }
    }

    // The previous hourly salary P (the hourly salary in force when the history holds no
    // earlier row) and its date, and the monthly salary of the row in force; false when the
    // history could not be read (the process was stopped).
    bool previous_salary() {
        P = GLO.W_SALH_ACT;
        wFchAum = 0;
        rt::OpenedHere hsl(HSL);
        // The run keeps the salary in force in HSL's buffer.
        const rt::RecordSnapshot in_force = HSL.snapshot();
        GLO.FILTRADO = salary_history_sql(EMP.EMPLEADO.str());
        if (!HSL.send_sql(GLO.FILTRADO.str())) {
            HSL.restore(in_force);
            short_stop();
            return false;
        }
        const double period_hours = TNM.DIAS_P * TNM.HRS_DIA;
        bool failed = false;
        while (true) {
            if (!HSL.next()) {
                failed = policy::read_failed();
                break;
            }
            if (HSL.F_AUMENTO >= EMP.F_ULT_SALAR) {
                Slr_Nuevo = quotient(HSL.SALARIO, period_hours, "LQ008 HALLARCMBSLR") *
                            TNM.HORS_POR_MES * GLO.HSLFCT;
                break;
            }
            wFchAum = HSL.F_AUMENTO.day_number();
            P = quotient(HSL.SALARIO, period_hours, "LQ008 HALLARCMBSLR");
        }
        HSL.restore(in_force);
        if (failed) {
            short_stop();
            return false;
        }
        return true;
    }

    // The salary change around the row in force; with "Por_Oficio" "S" the new hourly
    // salary is the previous one raised by the trade's increase.
    bool HALLARCMBSLR() {
        if (!previous_salary()) return false;
        C = GLO.W_SALH_ACT;
        if (!up(TBC_.POR_OFICIO).starts_with("S")) return true;
        C = P;
        rt::OpenedHere ofi(OFI);
        rt::OpenedHere osa(OSA);
        OFI.clear();
        OFI.OFICIO = EMP.OFICIO.str();
        if (!OFI.get(OFI.OFILLAVE)) OFI.clear();
        OSA.clear();
        OSA.OFICIO = EMP.OFICIO.str();
        if (up(OFI.INDICEOSA) == "REL_SINDICAL") OSA.DATOINDICE = EMP.REL_SINDICAL.str();
        if (!OSA.get(OSA.OSALLAVE)) return true;
        if (up(OSA.VLR_PRC) != "V")
            C += C * OSA.INC_SAL / 100;
        else
            C += quotient(OSA.INC_SAL, TNM.HRS_DIA, "LQ008 incremento por oficio");
        return true;
    }

    // The base of the base grouping's hours at the new salary, or at the cap when the cap
    // is below it.
    void HALLARTOPE() {
        Slr_Periodo = 0;
        Slr_Nuevo = 0;
        if (!HALLARCMBSLR()) return;
        const double period_share =
            quotient(TNM.HRS_DIA * TNM.DIAS_P, TNM.HORS_POR_MES, "LQ008 HALLARTOPE");
        Slr_Periodo = Slr_Nuevo * period_share;
        if (TBC_.VLR_TOPE < Slr_Nuevo) Slr_Periodo = TBC_.VLR_TOPE * period_share;
        Hrs_Base = O_BASELQ(TBC_.AGRUP_CPT_BA.clip(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
        w_Base_V = quotient(Slr_Periodo, TNM.HRS_DIA * TNM.DIAS_P, "LQ008 HALLARTOPE") * Hrs_Base;
        if (debugging())
            debug(" LQ008 Tope " + num(TBC_.VLR_TOPE) + " Salario nuevo " + num(Slr_Nuevo) +
                  " Salario periodo " + num(Slr_Periodo) + " Horas base " + num(Hrs_Base));
    }

    // A change within "Dias_Chg" days before the period start (not before the seniority
    // date), paid by "Por_Promedio"; false when the process was stopped.
    bool CALCULARAUM() {
        F_Ini = GLO.F_INICIAL - TBC_.DIAS_CHG;
        if (F_Ini < EMP.F_ANTIGUEDAD) F_Ini = EMP.F_ANTIGUEDAD;
        if (!(F_Ini <= EMP.F_ULT_SALAR && EMP.F_ULT_SALAR <= GLO.F_FINAL)) return true;
        if (!HALLARCMBSLR()) return false;
        if (wFchAum <= 0) return true;
        wHrsPrd = O_BASELQ(TBC_.AGRUP_CPT_BH.clip(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
        const std::string form = up(TBC_.POR_PROMEDIO);
        if (form == "S" || form == "T" || form == "DF") {
            if (form == "T") wHrsPrd = TNM.HORS_POR_MES;
            if (form == "DF") wHrsPrd = TNM.HRS_DIA;
            FctAum = TBC.FACTOR / 100;
            GLO.W_VLR_LIQ = (C - P) * wHrsPrd * FctAum;
        } else if (form == "F" || form == "HC") {
            wHrsPrd = TNM.HORS_POR_MES;
            if (form == "HC") wHrsPrd *= GLO.HSLFCT;
            FctAum = TBC.FACTOR / 100000;
            GLO.W_VLR_LIQ = C * wHrsPrd * FctAum;
        } else {
            SALA_ANT();
        }
        if (debugging())
            debug(" LQ008 Por_Promedio " + form + " Horas " + num(wHrsPrd) + " Factor " +
                  num(FctAum) + " Valor " + num(GLO.W_VLR_LIQ));
        return true;
    }

    // The previous salary's hours at the concept's factor, and the difference for the part
    // of the period after the change under the adjustment concept "Cpto_Ajuest".
    void SALA_ANT() {
        GLO.W_VLR_LIQ += TBC.FACTOR / 100 * (P * wHrsPrd);
        if (TBC_.CPTO_AJUSTE.blank()) return;
        FctAum = quotient(GLO.F_FINAL - EMP.F_ULT_SALAR + 1, TNM.DIAS_P, "LQ008 SALA_ANT");
        // The concept's own value is given back whether the difference is posted or not.
        const double kept = GLO.W_VLR_LIQ;
        GLO.W_VLR_LIQ = (C - P) * wHrsPrd * FctAum;
        if (debugging())
            debug(" LQ008 Ajuste " + TBC_.CPTO_AJUSTE.clip() + " Valor " + num(GLO.W_VLR_LIQ));
        if (GLO.W_VLR_LIQ > 0) {
            const std::string concept_code = TBC.CONCEPTO.str();
            TBC.CONCEPTO = TBC_.CPTO_AJUSTE.clip();
            MVTLIQ();
            TBC.CONCEPTO = concept_code;
        }
        GLO.W_VLR_LIQ = kept;
    }

    // A change of the given motive within the window of the year ("MesIni", "DiaIni" to
    // "MesFin", "DiaFin") that reaches the period's end: the difference for a month's
    // hours; false when the process was stopped.
    bool MOTIVO() {
        if (TBC_.MESINI.blank() || TBC_.DIAINI.blank() || TBC_.MESFIN.blank() ||
            TBC_.DIAFIN.blank())
            return true;
        const long year = static_cast<long>(rt::to_whole(rt::to_number(GLO.ANO.str())));
        auto whole = [](const rt::String<2>& t) {
            return static_cast<long>(rt::to_whole(rt::to_number(t.str())));
        };
        F_Ini = rt::make_date(whole(TBC_.MESINI), whole(TBC_.DIAINI), year);
        F_Fin = rt::make_date(whole(TBC_.MESFIN), whole(TBC_.DIAFIN), year);
        if (F_Fin < GLO.F_FINAL) return true;
        if (F_Ini < EMP.F_ANTIGUEDAD) F_Ini = EMP.F_ANTIGUEDAD;
        if (!(F_Ini <= EMP.F_ULT_SALAR && EMP.F_ULT_SALAR <= F_Fin)) return true;
        if (RUVAK::MOD.MOTIVOHSL.clip() != TBC_.MOTIVO.clip()) {
            if (debugging())
                debug(" LQ008 Motivo " + RUVAK::MOD.MOTIVOHSL.clip() + " no es " +
                      TBC_.MOTIVO.clip());
            return true;
        }
        C = GLO.W_SALH_ACT;
        if (!previous_salary()) return false;
        FctAum = TBC.FACTOR / 100;
        GLO.W_VLR_LIQ = (C - P) * TNM.HORS_POR_MES * FctAum;
        if (debugging())
            debug(" LQ008 Motivo " + TBC_.MOTIVO.clip() + " del " + date_text(F_Ini) + " al " +
                  date_text(F_Fin) + " Valor " + num(GLO.W_VLR_LIQ));
        return true;
    }

  protected:
    void compute() override { LIQUIDAR(); }
};

}  // namespace

}  // namespace salary_increase

void LQ008() {
    salary_increase::Lq008 call;
    call.run();
}
