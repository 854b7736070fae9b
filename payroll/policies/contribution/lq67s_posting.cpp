// The recording of the contribution on the contribution base: every line passes one door
// that, after an incapacity over 180 days, holds back what the run's earnings cannot
// cover; the month's line is followed by the contribution on next month's vacation days
// (prorated from a capped month when the cap still binds) or, on the return, by the
// reversal of what was paid in advance; and the worksheet row of every run.
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/meft.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/meft_row.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

using policy::read_param;

namespace {

// Switch parameters pass through here before they are compared with "S", so a lower-case "s" or
// padding around the stored value does not turn a switch off.
std::string up_lq67s_posting(std::string_view text) {
    return rt::upper(rt::clip(text));
}

// Returns a reference into the shared table buffer, not a copy: assigning CONCEPTO through it
// changes the concept that later postings and traces read.
TabCEntry& entry_lq67s_posting() {
    return GLO.TAB_C.buffer;
}

std::string num_lq67s_posting(double v) {
    return rt::num_text(v);
}

}  // namespace

// Records the month's line through O_MVTLIQ_ and then hands over to VERIFICATOPEPORVAC for next
// month's vacation days or the reversal. A line stopped by the restriction step ends here, so no
// vacation follow-up is made for it either.
void Lq67s::MVTLIQ() {
    if (debugging())
        debug(" --Inicia MvtLiq TBC:Concepto " + entry_lq67s_posting().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " +
              num_lq67s_posting(GLO.W_VAC));
    if (debugging())
        debug(" Valor Liquidado " + num_lq67s_posting(GLO.W_VLR_LIQ) + " TBC:Tipo " +
              entry_lq67s_posting().TIPO.clip() + " TBC:Concepto " +
              entry_lq67s_posting().CONCEPTO.clip() + " devol# " + num_lq67s_posting(devol) +
              " GLO:w_Vac " + num_lq67s_posting(GLO.W_VAC));
    // A refund goes without the restriction step.
    if (devol == 0 && !policy::restriction_lets_through()) return;
    if (debugging())
        debug("Valor Liquidado Despues de Proyeccion por Restricciones " +
              num_lq67s_posting(GLO.W_VLR_LIQ) + " Topedao# " + num_lq67s_posting(TOPEDAO));
    // The recording may read the vacation state again from the vacation table; the next
    // month's handling works on the state the concept was computed with.
    const std::uint8_t state = GLO.W_VAC;
    const rt::Date leave = GLO.F_SAL_R;
    const rt::Date back = GLO.F_REG_R;
    O_MVTLIQ_();
    // Put back before the follow-up, which chooses its branch by W_VAC (2 or 3) and counts hours
    // up to F_REG_R; with changed values it could take the wrong branch or count other days.
    GLO.W_VAC = state;
    GLO.F_SAL_R = leave;
    GLO.F_REG_R = back;
    VERIFICATOPEPORVAC();
}

void Lq67s::O_MVTLIQ_() {
    if (debugging())
        debug(" 1. O_MvtLiq_ GLO:ENC_INC180 " + num_lq67s_posting(GLO.ENC_INC180) +
              " GLO:ENC_INC180 " + num_lq67s_posting(GLO.ENC_INC180) + " Grb_Inc180 " +
              TBC.GRB_INC180.clip() + " RECORDS(QGMLQ) " +
              num_lq67s_posting(static_cast<double>(RUVAK::MOD.QGMLQ.records())) +
              " TBC:CONCEPTO " + entry_lq67s_posting().CONCEPTO.clip() + " GLO:w_vlr_liq " +
              num_lq67s_posting(GLO.W_VLR_LIQ) + " GLO:W_T_DEV " + num_lq67s_posting(GLO.W_T_DEV));
    LOC.W_VLR_LIQ_O = GLO.W_VLR_LIQ;
    // After an incapacity over 180 days a line may not exceed the run's earnings: the rest
    // waits in the held-back lines.
    if (TBC.GRB_INC180.clip() == "S" && GLO.ENC_INC180 == 1) {
        PENDIENTE = 1;
        // Three cases for a line of 500. Earnings of 0: nothing is recorded and 500 is held.
        // Earnings of 300: 300 is recorded and 200 held. Earnings of 500 or more: the line is
        // recorded whole and PENDIENTE goes back to 0.
        if (GLO.W_T_DEV <= 0) {
            LOC.W_VLR_LIQ_O = 0;
        } else if (GLO.W_T_DEV < GLO.W_VLR_LIQ) {
            LOC.W_VLR_LIQ_O = GLO.W_T_DEV;
            GLO.W_VLR_LIQ -= GLO.W_T_DEV;
            if (debugging())
                debug(" 1.2. O_MvtLiq_ GLO:w_hrs_liq " + num_lq67s_posting(GLO.W_HRS_LIQ) +
                      " GLO:w_vlr_liq " + num_lq67s_posting(GLO.W_VLR_LIQ));
        } else {
            PENDIENTE = 0;
            if (debugging())
                debug(" 1.1. O_MvtLiq_ GLO:w_hrs_liq " + num_lq67s_posting(GLO.W_HRS_LIQ) +
                      " GLO:w_vlr_liq " + num_lq67s_posting(GLO.W_VLR_LIQ));
        }
        if (debugging())
            debug(" 1.3. O_MvtLiq_ GLO:w_hrs_liq " + num_lq67s_posting(GLO.W_HRS_LIQ) +
                  " GLO:w_vlr_liq " + num_lq67s_posting(GLO.W_VLR_LIQ) + " PENDIENTE# " +
                  num_lq67s_posting(PENDIENTE) + " LOC:W_VLR_LIQ_O " +
                  num_lq67s_posting(LOC.W_VLR_LIQ_O));
        if (PENDIENTE == 1) {
            QgmlqEntry& held = RUVAK::MOD.QGMLQ.buffer;
            // The queue buffer is emptied first so that no field of an earlier held line is
            // carried into this one.
            held = QgmlqEntry{};
            held.EMPLEADO = EMP.EMPLEADO.clip();
            held.CONCEPTO = entry_lq67s_posting().CONCEPTO.clip();
            held.TIPO = entry_lq67s_posting().TIPO.clip();
            held.HORAS = GLO.W_HRS_LIQ;
            held.VALOR = GLO.W_VLR_LIQ;
            held.BASE = GLO.MLQBASE;
            RUVAK::MOD.QGMLQ.add();
            if (debugging())
                debug(" 1.4. O_MvtLiq_ GLO:w_hrs_liq " + num_lq67s_posting(GLO.W_HRS_LIQ) +
                      " GLO:w_vlr_liq " + num_lq67s_posting(GLO.W_VLR_LIQ));
        }
        // With no earnings the whole value has already gone to the held line, so there is nothing
        // left to record.
        if (LOC.W_VLR_LIQ_O <= 0) return;
        // W_VLR_LIQ still carries the held remainder (200 in a 300/200 split); it must take the
        // recordable part before O_MVTLIQ reads it.
        GLO.W_VLR_LIQ = LOC.W_VLR_LIQ_O;
    }
    if (debugging())
        debug(" 2. O_MvtLiq_ GLO:w_hrs_liq " + num_lq67s_posting(GLO.W_HRS_LIQ) +
              " GLO:w_vlr_liq " + num_lq67s_posting(GLO.W_VLR_LIQ) + " LOC:W_VLR_LIQ_O " +
              num_lq67s_posting(LOC.W_VLR_LIQ_O));
    O_MVTLIQ();
}

// The vacation hours of next month, from the day after the month to the return.
void Lq67s::next_month_vacation_hours() {
    // The return day itself is not counted. With a month ending on the 30th, a return on the 11th
    // and 8 hours a day, counting starts on the 1st and gives 10 days, 80 hours. A return on the
    // 1st gives 0 hours. Callers first check that the return lies after F_F, which keeps the
    // result from going negative.
    FchIni = GLO.F_F + 1;
    GLO.W_HRS = (GLO.F_REG_R - FchIni) * TNM.HRS_DIA;
    if (debugging())
        debug(" GLO:w_Hrs " + num_lq67s_posting(GLO.W_HRS) + " GLO:F_Reg_R " +
              trace_date(GLO.F_REG_R) + " FchIni$ " + trace_date(FchIni) + " TNM:Hrs_Dia " +
              num_lq67s_posting(TNM.HRS_DIA) + " GLO:F_F " + trace_date(GLO.F_F));
}

void Lq67s::VERIFICATOPEPORVAC() {
    if (debugging())
        debug(" --Inicia verificatopeporvac TBC:Concepto " + entry_lq67s_posting().CONCEPTO.clip());
    // The capped case goes first. When it records next month's line or the reversal it leaves
    // W_VLR_LIQ at 0, and the check below then stops this method from recording the same thing
    // again.
    TOPEDEADO();
    if (GLO.W_VLR_LIQ <= 0) return;
    if (up_lq67s_posting(TBC.MNJVACMSGTE.str()) != "S") return;
    if (GLO.W_VAC == 2) {
        read_param(TBC.CPTVACMSGTE, "CptVACmsgte");
        if (TBC.CPTVACMSGTE.blank() || !GLO.F_REG_R) return;
        if (GLO.F_F < GLO.F_REG_R) {
            next_month_vacation_hours();
            if (LOC.VVAC + LOC.DVAC <= 0) return;
            // LOC.DVAC is in days on entry: 500,000 over 5 days is 100,000 a day, and 80 hours at
            // 8 a day make 1,000,000.
            LOC.VVAC = ratio(ratio(LOC.VVAC, LOC.DVAC, "LOC:DVAC") * GLO.W_HRS, TNM.HRS_DIA,
                             "TNM:HRS_DIA");
            // From here DVAC holds hours instead of days, so the proration above cannot be
            // repeated on these fields without first loading them again.
            LOC.DVAC = GLO.W_HRS;
            w_Base_T = LOC.VVAC;
            APORTESMESSGTE();
        }
    }
    if (GLO.W_VAC == 3) REGRESOVAC();
}

// Acts when the month's contribution reached the cap (TOPEDAO 1). For a leave running into next
// month it tests the cap again on next month's expected base: if that fits, VERIFICATOPEVAC
// records the line itself; if not, the capped contribution is prorated here.
void Lq67s::TOPEDEADO() {
    if (TOPEDAO != 1) return;
    if (debugging())
        debug(" --Inicia topedeado " + num_lq67s_posting(TOPEDAO) + " TBC:Concepto " +
              entry_lq67s_posting().CONCEPTO.clip());
    if (GLO.W_VAC == 2) {
        read_param(TBC.CPTVACMSGTE, "CptVACmsgte");
        if (TBC.CPTVACMSGTE.blank()) return;
        if (GLO.F_F < GLO.F_REG_R) {
            next_month_vacation_hours();
            VERIFICATOPEVAC();
            if (TOPEDAO == 1) {
                if (GLO.W_HRS <= 0) GLO.W_HRS = 0;
                // The month's capped contribution prorated to next month's vacation hours.
                GLO.W_VLR = ratio(GLO.W_HRS * GLO.W_VLR_LIQ, TNM.HORS_POR_MES, "TNM:HORS_POR_MES");
                if (debugging())
                    debug(" GLO:w_Hrs " + num_lq67s_posting(GLO.W_HRS) + " GLO:w_Vlr_Liq " +
                          num_lq67s_posting(GLO.W_VLR_LIQ) + " TNM:Hors_Por_Mes " +
                          num_lq67s_posting(TNM.HORS_POR_MES) + " GLO:w_Vlr " +
                          num_lq67s_posting(GLO.W_VLR));
                GLO.W_VLR_LIQ = GLO.W_VLR;
                if (debugging())
                    debug(" GLO:w_Vlr " + num_lq67s_posting(GLO.W_VLR) + " CptVACmsgte " +
                          TBC.CPTVACMSGTE.clip());
                if (GLO.W_VLR_LIQ > 0) {
                    // The next-month concept replaces the month's concept in the shared buffer and
                    // is not put back here.
                    entry_lq67s_posting().CONCEPTO = TBC.CPTVACMSGTE.clip();
                    // Goes straight to O_MVTLIQ_; through MVTLIQ the line would start the vacation
                    // follow-up again for itself.
                    O_MVTLIQ_();
                    GLO.W_VLR_LIQ = 0;
                }
            }
        }
    }
    if (GLO.W_VAC == 3) REGRESOVAC();
}

// Estimates next month's base as vacation days at their daily value plus the remaining hours at
// the current salary, and compares it with LOC.TOPEMAXA. TOPEDAO carries the answer back to
// TOPEDEADO.
void Lq67s::VERIFICATOPEVAC() {
    if (debugging())
        debug(" --Inicia VerificatopeVac TBC:Concepto " + entry_lq67s_posting().CONCEPTO.clip());
    // Cleared first, so the early exits below (no hours, no maximum) count as not capped and leave
    // the line to the uncapped path in VERIFICATOPEPORVAC.
    TOPEDAO = 0;
    if (GLO.W_HRS <= 0) return;
    HorasBas = TNM.HORS_POR_MES - GLO.W_HRS;
    ValorBas = GLO.W_SALH_ACT * HorasBas * Fact;
    // A vacation base without days gives no daily value (traced), so the cap is not hit.
    IBCVAC = ratio(LOC.VVAC, LOC.DVAC, "LOC:DVAC");
    // With 80 vacation hours in a 240-hour month, 10,000 an hour, Fact 1 and 100,000 a vacation
    // day: 160 * 10,000 = 1,600,000 of salary plus 100,000 * 80 / 8 = 1,000,000 of vacation, so
    // 2,600,000. A maximum of exactly that amount still counts as not capped.
    Basetope = ratio(IBCVAC * GLO.W_HRS, TNM.HRS_DIA, "TNM:HRS_DIA") + ValorBas;
    if (debugging())
        debug(" GLO:w_Hrs " + num_lq67s_posting(GLO.W_HRS) + " HorasBas$ " +
              num_lq67s_posting(HorasBas) + " ValorBas$ " + num_lq67s_posting(ValorBas) +
              " IBCVAC$ " + num_lq67s_posting(IBCVAC) + " Basetope$ " +
              num_lq67s_posting(Basetope) + " loc:topemaxa " + num_lq67s_posting(LOC.TOPEMAXA));
    if (LOC.TOPEMAXA <= 0) return;
    if (LOC.TOPEMAXA >= Basetope) {
        LOC.VVAC = ratio(IBCVAC * GLO.W_HRS, TNM.HRS_DIA, "TNM:HRS_DIA");
        LOC.DVAC = GLO.W_HRS;
        w_Base_T = LOC.VVAC;
        APORTESMESSGTE();
        // Needed even when APORTESMESSGTE recorded nothing: a value left here would let
        // VERIFICATOPEPORVAC prorate LOC.VVAC again, with DVAC already in hours.
        GLO.W_VLR_LIQ = 0;
    } else {
        TOPEDAO = 1;
    }
}

// Computes and records the contribution on next month's vacation base. The caller must have set
// w_Base_T, and TBC.CPTVACMSGTE must already be read, because the line is recorded under that
// concept.
void Lq67s::APORTESMESSGTE() {
    if (debugging())
        debug(" --Inicia APORTESMESSGTE TBC:Concepto " + entry_lq67s_posting().CONCEPTO.clip());
    if (debugging())
        debug(" APORTESMESSGTE Base Vacaciones " + num_lq67s_posting(w_Base_T) + " LOC:VVAC " +
              num_lq67s_posting(LOC.VVAC) + " Tabla " + entry_lq67s_posting().TABLA.clip());
    if (rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str())) {
        // With VLR_1 at 30, a base of 1,000,000 becomes 700,000. This comes before the two copies
        // below, so both the table lookup and the contribution use the reduced base.
        w_Base_T = w_Base_T * (1 - TBC.VLR_1 / 100);
        if (debugging())
            debug("Base Vacaciones Por Salario Integral " + num_lq67s_posting(w_Base_T));
    }
    w_Bas_Liq = w_Base_T;
    basetabla = w_Base_T;
    if (debugging()) debug(" ANTES DE o_TabImp w_Base_T$ " + num_lq67s_posting(w_Base_T));
    if (VSY.SAL_MIN_LEGA > 0) {
        // The table is searched in multiples of the legal minimum wage: 4,000,000 with a minimum
        // of 1,000,000 is looked up as 4. Without a minimum wage the amount itself is used.
        // w_Bas_Liq keeps the money value for the contribution.
        basetabla = basetabla / VSY.SAL_MIN_LEGA;
        if (debugging())
            debug(" ANTES DE o_TabImp cONVERIR basetabla$ " + num_lq67s_posting(basetabla));
    }
    w_TImp = O_TABIMP(entry_lq67s_posting().TABLA.str(), basetabla);
    if (debugging()) debug(" DESPUES DE o_TabImp  w_TImp# " + num_lq67s_posting(w_TImp));
    if (w_TImp == 0) return;
    if (up_lq67s_posting(TBC.MNJFNDCUENTA.str()) != "S") {
        // VAR_IMP_01 is divided by VLR_2 to give a percentage: 4 with VLR_2 at 2 is 2 percent, so
        // a base of 700,000 contributes 14,000.
        GLO.W_VLR_LIQ = w_Bas_Liq * ratio(TIM.VAR_IMP_01, TBC.VLR_2, "Vlr_2") / 100;
    } else {
        // FNDCUENTA leaves its result in LOC.W_VLR_LIQ, while the recording reads the GLO field,
        // hence the copy that follows.
        FNDCUENTA();
        GLO.W_VLR_LIQ = LOC.W_VLR_LIQ;
    }
    if (GLO.W_VLR_LIQ <= 0) return;
    if (debugging())
        debug("GLO:w_Vlr_Liq " + num_lq67s_posting(GLO.W_VLR_LIQ) + " CptVACmsgte " +
              TBC.CPTVACMSGTE.clip());
    entry_lq67s_posting().CONCEPTO = TBC.CPTVACMSGTE.clip();
    O_MVTLIQ_();
    GLO.W_VLR_LIQ = 0;
}

// Takes the period's value for the AGRVACMSGTE group from O_SALPRO and records it with the
// opposite sign: 100,000 becomes a line of -100,000. The concept in the buffer is left alone, so
// the reversal goes out under the current one.
void Lq67s::REGRESOVAC() {
    if (debugging())
        debug(" --Inicia REGRESOVAC TBC:Concepto " + entry_lq67s_posting().CONCEPTO.clip());
    read_param(TBC.AGRVACMSGTE, "AgrVACmsgte");
    if (TBC.AGRVACMSGTE.blank()) return;
    if (GLO.F_REG_R <= GLO.F_INICIAL) return;
    w_Vlr = O_SALPRO(TBC.AGRVACMSGTE.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                     EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
    GLO.W_VLR_LIQ = -w_Vlr;
    if (debugging())
        debug(" Al regreso GLO:w_Vlr_Liq " + num_lq67s_posting(GLO.W_VLR_LIQ) + " AgrVACmsgte " +
              TBC.AGRVACMSGTE.clip() + " DEL " + trace_date(GLO.F_I) + " AL " +
              trace_date(GLO.F_F));
    O_MVTLIQ_();
    // Both TOPEDEADO and VERIFICATOPEPORVAC call this method in state 3; the zero ends the second
    // pass, so the reversal is not recorded twice.
    GLO.W_VLR_LIQ = 0;
}

void Lq67s::CREAR_MEFT() {
    // The vacation values back at the full integral salary.
    if (rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str())) {
        const double share = 1 - TBC.VLR_1 / 100;
        // Undoes the percentage reduction: with VLR_1 at 30, 700,000 / 0.7 gives 1,000,000. The
        // LOC fields are overwritten, so a second call on the same values would raise them again.
        LOC.VLR_VACANT = ratio(LOC.VLR_VACANT, share, "1 - Vlr_1 / 100");
        LOC.VLR_VACANTS = ratio(LOC.VLR_VACANTS, share, "1 - Vlr_1 / 100");
        if (debugging())
            debug(" Base Salario Integral w_Base_T$ " + num_lq67s_posting(w_Base_T) + " VVac$ " +
                  num_lq67s_posting(VVac) + " W_BasSalAnt$ " + num_lq67s_posting(W_BasSalAnt) +
                  " LOC:VLR_VACANT " + num_lq67s_posting(LOC.VLR_VACANT) + " LOC:VLR_VACANTS " +
                  num_lq67s_posting(LOC.VLR_VACANTS));
        if (up_lq67s_posting(TBC.BASENS.str()) == "S") LOC.BASESAL = w_Base_T;
    }
    // Rounding with order 0: the value as it is.
    const auto R = [](double v) { return rt::round_to(v, 0); };
    rt::OpenedHere meft(MEFT);
    policy::start_meft_row();
    MEFT.TIPO_NOM = EMP.TIPO_NOM.clip();
    MEFT.CLASE_NOM = EMP.CLASE_NOM.clip();
    MEFT.ANO = GLO.ANO.clip();
    MEFT.MES = GLO.MES.clip();
    MEFT.PERIODO = GLO.PRD.clip();
    MEFT.EMPLEADO = EMP.EMPLEADO.clip();
    // Uses CONCEPTOMEFT rather than the concept in the table buffer, which the next-month posting
    // may have replaced.
    MEFT.CONCEPTO = CONCEPTOMEFT.clip();
    MEFT.PROCEDIMIENTO = EMP.PROCEDIMTO.clip();
    MEFT.PORCENTAJE = EMP.PORC_RFTE;
    MEFT.TIPO_RET = "ORDINARIA";
    MEFT.F_LIQ = rt::today();
    MEFT.USUARIO = WEP.USUARIO.clip();  // the user running the payroll
    MEFT.TIPO = "MLQ";
    MEFT.COMPANIA = GLO.CIAUSR.clip();
    MEFT.CONVENIO = "0";
    // The group codes go into columns named for other things, for instance AGRUP_CPT_ST into
    // AGRUP_EXT. Read the row by these assignments, not by the column names.
    MEFT.AGRUP_HRS = TBC.AGRUP_CPT_AC.clip();
    MEFT.AGRUP_ORD = TBC.AGRUP_CPT_BA.clip();
    MEFT.AGRUP_SBR = TBC.AGRAPE.clip();
    MEFT.AGRUP_EXT = TBC.AGRUP_CPT_ST.clip();
    MEFT.AGRUP_LEG = TBC.AGRUP_CPT_VTS.clip();
    MEFT.AGRUP_BON = TBC.AGRUP_CPT_ORD.clip();
    MEFT.AGRUP_SALBON = TBC.AGRUP_CPT_INC.clip();
    MEFT.AGRUP_DED = "0";
    MEFT.AGRUP_RETEXE = "0";
    // The same holds for the values: DEDUCCION takes a number of days and SALUD_OBLIG takes
    // VALOR_VST. Amounts pass through R, while the DIAS fields are stored directly.
    MEFT.BASE_HRS = R(LOC.IBCPRD);
    MEFT.BASE_ORD = R(LOC.IBCACU);
    MEFT.BASE_SBR = R(LOC.DESANT);
    MEFT.BASE_EXT = R(LOC.VLR_AUSER);
    MEFT.BASE_LEG = LOC.DIAS_AUSER;
    MEFT.BASE_BON = R(LOC.SAL_ANT);
    MEFT.BASE_SALBON = LOC.DIAS_ANT;
    MEFT.BASE_DED = R(LOC.VLR_VACMES);
    MEFT.BASE_RETEXE = LOC.DIAS_VACMES;
    MEFT.BONOS_APLIC = R(LOC.VLR_VACANT + LOC.VLR_VACANTS);
    MEFT.DEDUCCION = LOC.DIAS_VACANT;
    MEFT.RENTA_EXCENTA = R(LOC.LEY1393);
    MEFT.RENTA_APLICADA = R(LOC.IBCPROY);
    MEFT.SALUD_OBLIG = R(LOC.VALOR_VST);
    MEFT.VAR_VIVIENDA = R(LOC.SALPROY);
    MEFT.VAR_SALUD_PREP = R(LOC.BASE_LIQ);
    MEFT.VAR_DEPENDIENTE = R(LOC.BASE_TAB);
    MEFT.VIVIENDA_APLIC = R(LOC.VALORLIQ);
    MEFT.SALUD_PREP_APLI = R(LOC.VLR_VACSIG);
    MEFT.DEPEN_APLIC = LOC.DIAS_VACSIG;
    MEFT.BASE1 = R(LOC.VLR_SAL_SIG);
    MEFT.EXCENTO = R(LOC.SALPROYSIG);
    // The current salary for a full month: 10,000 an hour, 240 hours and Fact 1 give 2,400,000.
    MEFT.AFV = R(GLO.W_SALH_ACT * TNM.HORS_POR_MES * Fact);
    MEFT.BENEF_PPG = LOC.DIAS_SAL_SIG;
    policy::add_meft_row();
    if (debugging())
        debug(" GRABO MEFT CONCEPTO ConceptoMEFT " + CONCEPTOMEFT.clip() + " LOC:VALORLIQ " +
              num_lq67s_posting(LOC.VALORLIQ));
}

}  // namespace contribution
