// Posting one line of reported values: the aid's period condition, the restriction step
// around a vacation or the proportion by a grouping's hours, the proportion by paid hours,
// the associated value, the integral-salary split, the balance of the module the line
// belongs to and the informed value; then the salary-change proportion, the base from the
// final settlement, the copy under another concept and the net-pay limit of a long
// incapacity, and the line is recorded or held back. Hours may also be posted valued under
// another concept.
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/movement.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/params.h"
#include "payroll/policies/reported/lq003.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace reported_values {

using policy::read_param;

// MVTLIQ carries one line through a chain of steps that read and rewrite the same shared value and
// hours, GLO.W_VLR_LIQ and GLO.W_HRS_LIQ, so the order of the steps decides the amount. After the
// proportions, the module balance and the informed value, O_MVTLIQ_ prorates the line, finds its
// base, records any copy, applies the net-pay limit and then either calls O_MVTLIQ or queues the
// line through hold_back. VALORICEBAS comes last and sends the hours through O_MVTLIQ_ again under
// another concept. Steps that post under another concept swap the code in GLO.TAB_C.buffer and
// must put it back.
void Lq003::MVTLIQ() {
    TabCEntry& entry = GLO.TAB_C.buffer;
    const std::string control = up(TBC.CONTROLAXE.str());
    const bool aid_control = control == "S" || control == "C";
    const bool has_number = !tbw_loan().empty();
    if (debugging())
        debug(" **MvtLiq, GLO:w_Vac " + num(GLO.W_VAC) + " TBC:Pol_Restric " +
              entry.POL_RESTRIC.str() + " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " GLO:w_hrs_liq " +
              num(GLO.W_HRS_LIQ) + " CONTROLAXE " + TBC.CONTROLAXE.str() + " Tbw:N_Prestamo " +
              tbw_loan() + " GLO:w_Vac " + num(GLO.W_VAC) + " GLO:TIPOPERIODO " +
              RUVAK::MOD.TIPOPERIODO.str());
    // A period of type "D" goes straight to the proportions.
    if (RUVAK::MOD.TIPOPERIODO.clip() == "D") {
        CONTINUARCall = 0;
        entry.POL_PERIOD = "LQ003";
    } else {
        CONTINUARCall = 1;
        if (aid_control && has_number) {
            read_param(TBC.PROPORCOM, "ProporCom");
            // Cleared first so that an answer left by an earlier line is not taken for this one's.
            // After REV_COND, 1 drops the line, 2 keeps its value but skips the restriction step,
            // and 0 lets that step run.
            SALIRPORVAC = 0;
            REV_COND();
            if (SALIRPORVAC == 1) {
                GLO.W_VLR_LIQ = 0;
                if (debugging()) debug(" No Liquidado por Condicionador " + num(ASE.COND_PER));
                CONTINUARCall = 0;
                entry.POL_PERIOD = "LQ003";
                // Leaves before O_MVTLIQ_, so a dropped line is neither recorded nor queued.
                return;
            }
            if (SALIRPORVAC == 2) {
                if (debugging())
                    debug(" Liquidar " + num(GLO.W_VLR_LIQ) + " por Condicionador " +
                          num(ASE.COND_PER));
                CONTINUARCall = 0;
            }
        } else if (!has_number) {
            if (control == "C") CONTINUARCall = 1;
            if (control == "S") CONTINUARCall = 0;
        }
        if (debugging())
            debug(" ANTES CONTINUARCall# " + num(CONTINUARCall) + " GLO:w_vlr_liq " +
                  num(GLO.W_VLR_LIQ) + " GLO:w_Vac " + num(GLO.W_VAC) + " Tbw:N_Prestamo " +
                  tbw_loan() + " SALIRPORVAC# " + num(SALIRPORVAC) + " TBC:CONTROLAXE " +
                  TBC.CONTROLAXE.str());
        if (debugging())
            debug(" CONTINUARCall# " + num(CONTINUARCall) + " GLO:w_Vac & " + num(GLO.W_VAC) +
                  " TBC:Pol_Restric " + entry.POL_RESTRIC.str() + " GLO:w_vlr_liq " +
                  num(GLO.W_VLR_LIQ) + " Tbc:Pol_Period " + entry.POL_PERIOD.str() +
                  " SiempreProp " + TBC.SIEMPREPROP.str() + " EMP:F_ANTIGUEDAD " +
                  trace_date(EMP.F_ANTIGUEDAD) + " EMP:F_VCMT_CONTR " +
                  trace_date(EMP.F_VCMT_CONTR) + " GLO:F_INICIAL " + trace_date(GLO.F_INICIAL) +
                  " GLO:F_FINAL " + trace_date(GLO.F_FINAL) + " CONTROLAXE " +
                  TBC.CONTROLAXE.str());
        if (CONTINUARCall == 1) {
            if (TBC.SIEMPREPROP.clip() != "S") {
                if (GLO.W_VAC != 0 && !entry.POL_RESTRIC.blank()) {
                    // "1" is the go-ahead. If it holds anything else after RCALL, the line ends
                    // here and nothing is posted.
                    GLO.STRING = "1";
                    RCALL();
                    if (debugging())
                        debug(" DESPUES RCALL Glo:String " + GLO.STRING.str() + " GLO:w_vlr_liq " +
                              num(GLO.W_VLR_LIQ) + " GLO:w_hrs_liq " + num(GLO.W_HRS_LIQ));
                    if (GLO.STRING.str() != "1") return;
                } else if (GLO.W_VAC == 0) {
                    // Joins or leaves inside the period.
                    const bool joins = GLO.F_INICIAL < EMP.F_ANTIGUEDAD;
                    // An empty contract end date means no end. Both limits count as inside: in a
                    // period from the 1st to the 15th, a contract ending on the 15th ends in it,
                    // whereas a hire on the 1st is not a joining and one on the 2nd is.
                    const bool ends = EMP.F_VCMT_CONTR > rt::Date{} &&
                                      EMP.F_VCMT_CONTR >= GLO.F_INICIAL &&
                                      EMP.F_VCMT_CONTR <= GLO.F_FINAL;
                    CONTINUAPROPOR = joins || ends ? 1 : 0;
                    if (debugging())
                        debug(" **EMP:F_ANTIGUEDAD " + trace_date(EMP.F_ANTIGUEDAD) +
                              " EMP:F_VCMT_CONTR " + trace_date(EMP.F_VCMT_CONTR) +
                              " GLO:F_INICIAL " + trace_date(GLO.F_INICIAL) + " GLO:F_FINAL " +
                              trace_date(GLO.F_FINAL) + " CONTROLAXE " + TBC.CONTROLAXE.str());
                    // Joining or leaving alone does not prorate the line: it also needs an "S" or
                    // "C" control and AUSRETORD set to "S".
                    if (aid_control && CONTINUAPROPOR == 1 && TBC.AUSRETORD.clip() == "S")
                        PROPORCION_AGR();
                }
            } else if (!RT_AGRUP_CPT_BH.blank()) {
                // This reads the POL_PERIOD the line arrived with, so it has to be evaluated
                // before the field is overwritten with "LQ003" below.
                const bool primed_by_aid = rt::clip(entry.POL_PERIOD.str()) == "LQ012" &&
                                           ASE.COND_PER > 0 && !ASE.CONCEPTO.blank();
                if (!primed_by_aid) PROPORCION_AGR();
            }
        }
    }
    // The proportion by paid hours.
    entry.POL_PERIOD = "LQ003";
    // VERPROP returns early in several cases without touching these two, and 1 over 1 then leaves
    // the value unchanged.
    whrsPro = 1;
    wHrsPgd = 1;
    // Needed before VERPROP, which multiplies the full hours, and the day's hours in CTROLDIA31,
    // by this factor.
    Fact = O_FACTOR(EMP.JORNADA.str());
    VERPROP();
    if (debugging())
        debug(" Despues de VerProp GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " GLO:w_hrs_liq " +
              num(GLO.W_HRS_LIQ) + " whrsPro$ " + num(whrsPro) + " wHrsPgd$ " + num(wHrsPgd) +
              " TipoProp " + TBC.TIPOPROP.str() + " Fact$ " + num(Fact) + " AgrupPaga " +
              TBC.AGRUPPAGA.str());
    if (whrsPro == 0) {
        trace_line(" LQ003 MVTLIQ division por cero whrsPro$ Empleado " + EMP.EMPLEADO.clip() +
                   " Concepto " + concept_code());
    }
    // A value of 300000 with 120 full hours and 90 paid hours becomes 225000.
    GLO.W_VLR_LIQ = rt::safe_divide(GLO.W_VLR_LIQ, whrsPro) * wHrsPgd;
    if (debugging())
        debug(" Despues de hacer Prop GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " whrsPro$ " +
              num(whrsPro) + " wHrsPgd$ " + num(wHrsPgd) + " GLO:w_Vlr_Aso " + num(GLO.W_VLR_ASO));
    // Added after the proportion so that the associated value is not scaled by it, and cleared so
    // that it is added only once.
    if (GLO.W_VLR_ASO > 0) {
        GLO.W_VLR_LIQ += GLO.W_VLR_ASO;
        GLO.W_VLR_ASO = 0;
    }
    DISTRIBUIRINT();
    Sal = 0;
    if (debugging())
        debug(" Despues de GLO:w_Vlr_Aso " + num(GLO.W_VLR_ASO) + " GLO:w_vlr_liq " +
              num(GLO.W_VLR_LIQ) + " Tbw:N_Prestamo " + tbw_loan());
    // The balance of the line's module.
    if (has_number) {
        read_param(TBC.SALDOMODULO, "SaldoModulo");
        read_param(TBC.GRBBASE, "GrbBase");
        std::string module = up(TBC.SALDOMODULO.str());
        // A line with no module of its own falls back to "PR" when its concept is marked for it.
        // The choice is written back to TBC, so later readers of the parameter see the same module
        // as the branches below.
        if ((module.empty() || module == "N") && up_is(entry.MOD_PREST.str(), "S")) {
            module = "PR";
            TBC.SALDOMODULO = module;
        }
        if (debugging())
            debug(" Antes de Controles GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " Tbw:N_Prestamo " +
                  tbw_loan() + " tbc:SaldoModulo " + TBC.SALDOMODULO.str() + " Tbc:Mod_Prest " +
                  entry.MOD_PREST.str());
        if (module == "PR") {
            // Comes before CTL_PRESTAMO because it may turn the value from a percentage into an
            // amount. The "PB" branch does not make this conversion.
            BUSCAR_BASE_MSP();
            CTL_PRESTAMO();
        } else if (module == "AH") {
            CTLAHE();
        } else if (module == "AX") {
            CTL_AUXILIO();
        } else if (module == "PB") {
            CTL_PRESTAMO();
            CTL_BONIFICA();
        }
    }
    // The informed value of the base-type policy.
    if (debugging())
        debug(" Antes de Sunar Informado tbc:SumInformado " + TBC.SUMINFORMADO.str() +
              " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " Glo:Valor_a " + num(GLO.VALOR_A) +
              " EMP:CCCOSTO " + EMP.CCOSTO.str() + " GLO:W_CCOSTO " + GLO.W_CCOSTO.str() +
              " TBN:CCOSTO " + GLO.TAB_N.buffer.CCOSTO.str());
    // The informed value joins after the paid-hours proportion and the module balance, so neither
    // reduces it. PROPORCIONAL, inside O_MVTLIQ_, still can.
    if (up_is(TBC.SUMINFORMADO.str(), "S")) {
        GLO.W_VLR_LIQ += GLO.VALOR_A;
        if (debugging())
            debug(" Despues de Sumar Valor Informado Glo:Valor_a " + num(GLO.VALOR_A) +
                  " Valor Liquidado " + num(GLO.W_VLR_LIQ));
    }
    O_MVTLIQ_();
    // Has to follow the posting above, since it replaces GLO.W_VLR_LIQ with the valued hours.
    VALORICEBAS();
}

void Lq003::hold_back() const {
    QgmlqEntry& h = RUVAK::MOD.QGMLQ.buffer;
    // The queue's buffer is shared, so it is emptied first and nothing from an earlier entry
    // carries over. The entry then takes the globals as they stand at the call, which means the
    // caller must already have the amount to hold in GLO.W_VLR_LIQ.
    h = QgmlqEntry{};
    h.EMPLEADO = EMP.EMPLEADO.clip();
    h.CONCEPTO = concept_code();
    h.TIPO = GLO.TAB_C.buffer.TIPO.str();
    h.N_PRESTAMO = tbw_loan();
    h.HORAS = GLO.W_HRS_LIQ;
    h.VALOR = GLO.W_VLR_LIQ;
    h.BASE = GLO.MLQBASE;
    RUVAK::MOD.QGMLQ.add();
}

// The base is looked up before any hold_back, which stores GLO.MLQBASE in its entry. The copy
// under another concept is recorded after the proration but before the net-pay limit, so it
// carries the prorated value in full.
void Lq003::O_MVTLIQ_() {
    PROPORCIONAL();
    BUSCAR_BASE();
    GRABA_OTRO_CPT();
    // Raised before the limit is tested, so a line with both parameters set to "S" is itself
    // limited. The flag is only raised here, not lowered, and so stays on for the lines that
    // follow.
    if (TBC.ENC_INC180.clip() == "S") GLO.ENC_INC180 = 1;
    if (debugging())
        debug(" 1. O_MvtLiq_ Enc_Inc180 " + TBC.ENC_INC180.str() + " GLO:ENC_INC180 " +
              num(GLO.ENC_INC180));
    if (debugging())
        debug(" 2. O_MvtLiq_ GLO:ENC_INC180 " + num(GLO.ENC_INC180) + " Grb_Inc180 " +
              TBC.GRB_INC180.str() + " RECORDS(QGMLQ) " + rt::num_text(RUVAK::MOD.QGMLQ.records()) +
              " TBC:CONCEPTO " + concept_code() + " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) +
              " GLO:W_T_DEV " + num(GLO.W_T_DEV));
    // GRABA_OTRO_CPT uses this same field for its own saving, so it can only be filled after that
    // call. From here on it holds the part of the line to record.
    W_VLR_LIQ_O = GLO.W_VLR_LIQ;
    // After a long incapacity the line may not exceed the running net pay: what does
    // not fit is held back.
    if (TBC.GRB_INC180.clip() == "S" && GLO.ENC_INC180 == 1) {
        // With a net pay of 300 and a line of 500, W_VLR_LIQ_O becomes 300 to record and
        // GLO.W_VLR_LIQ drops to 200 to hold. With no net pay left, the whole 500 is held. A line
        // equal to the net pay fits and nothing is held.
        PENDIENTE = 1;
        const std::string step_line = " GLO:w_vlr_liq ";
        if (GLO.W_T_DEV <= 0) {
            W_VLR_LIQ_O = 0;
        } else if (GLO.W_T_DEV < GLO.W_VLR_LIQ) {
            W_VLR_LIQ_O = GLO.W_T_DEV;
            GLO.W_VLR_LIQ -= GLO.W_T_DEV;
            if (debugging())
                debug(" 2.2. O_MvtLiq_ GLO:w_hrs_liq " + num(GLO.W_HRS_LIQ) + step_line +
                      num(GLO.W_VLR_LIQ) + " PENDIENTE# " + num(PENDIENTE) + " LOC:W_VLR_LIQ_O " +
                      num(W_VLR_LIQ_O));
        } else {
            PENDIENTE = 0;
            if (debugging())
                debug(" 2.1. O_MvtLiq_ GLO:w_hrs_liq " + num(GLO.W_HRS_LIQ) + step_line +
                      num(GLO.W_VLR_LIQ) + " PENDIENTE# " + num(PENDIENTE) + " LOC:W_VLR_LIQ_O " +
                      num(W_VLR_LIQ_O));
        }
        if (debugging())
            debug(" 2.3. O_MvtLiq_ GLO:w_hrs_liq " + num(GLO.W_HRS_LIQ) + step_line +
                  num(GLO.W_VLR_LIQ) + " PENDIENTE# " + num(PENDIENTE) + " LOC:W_VLR_LIQ_O " +
                  num(W_VLR_LIQ_O) + " TBW:N_PRESTAMO " + tbw_loan());
        // GLO.W_VLR_LIQ is still the remainder here. Queuing after the assignment below would hold
        // the recorded part instead.
        if (PENDIENTE == 1) hold_back();
        if (debugging())
            debug(" 2.4. O_MvtLiq_ GLO:w_hrs_liq " + num(GLO.W_HRS_LIQ) + step_line +
                  num(GLO.W_VLR_LIQ) + " PENDIENTE# " + num(PENDIENTE) + " LOC:W_VLR_LIQ_O " +
                  num(W_VLR_LIQ_O));
        // When the net pay is used up, the line is already queued whole and there is nothing left
        // to record.
        if (W_VLR_LIQ_O <= 0) return;
        GLO.W_VLR_LIQ = W_VLR_LIQ_O;
    }
    if (debugging())
        debug(" 3. O_MvtLiq_ GLO:w_hrs_liq " + num(GLO.W_HRS_LIQ) + " GLO:w_vlr_liq " +
              num(GLO.W_VLR_LIQ) + " LOC:W_VLR_LIQ_O " + num(W_VLR_LIQ_O) + " CtrolProduct " +
              TBC.CTROLPRODUCT.str());
    // Recorded, or held back for a later concept of the run.
    if (TBC.CTROLPRODUCT.blank()) {
        O_MVTLIQ();
    } else {
        hold_back();
    }
}

// Calls O_MVTLIQ directly, so the copy skips the net-pay limit and the CTROLPRODUCT queue. Value,
// hours and concept are all saved first and put back after, because the line's own posting
// continues from them.
void Lq003::GRABA_OTRO_CPT() {
    if (debugging())
        debug(" GRABA_OTRO_CPT GrbOtroCpt " + TBC.GRBOTROCPT.str() + " TBC:CONCEPTO " +
              concept_code() + " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ));
    if (TBC.GRBOTROCPT.blank()) return;
    W_VLR_LIQ_O = GLO.W_VLR_LIQ;
    const double hours = GLO.W_HRS_LIQ;
    CONCEPTO_ORG = GLO.TAB_C.buffer.CONCEPTO.str();
    GLO.TAB_C.buffer.CONCEPTO = TBC.GRBOTROCPT.clip();
    if (debugging())
        debug(" GRABA_OTRO_CPT O_MvtLiq_ GLO:w_hrs_liq " + num(GLO.W_HRS_LIQ) + " GLO:w_vlr_liq " +
              num(GLO.W_VLR_LIQ) + " TBC:CONCEPTO " + concept_code());
    O_MVTLIQ();
    GLO.TAB_C.buffer.CONCEPTO = CONCEPTO_ORG.str();
    // The recorder rounds and limits what it records: the policy's own concept records the
    // same value the copy started from.
    GLO.W_VLR_LIQ = W_VLR_LIQ_O;
    GLO.W_HRS_LIQ = hours;
}

void Lq003::BUSCAR_BASE() {
    if (debugging())
        debug(" BUSCAR_BASE BusqBase " + TBC.BUSQBASE.str() + " GLO:INDRET " +
              num(RUVAK::MOD.INDRET) + " GLO:CNSLQE " + num(RUVAK::MOD.CNSLQE));
    // The base is looked up only when INDRET is 1. Otherwise GLO.MLQBASE keeps what earlier steps
    // left in it.
    if (up_is(TBC.BUSQBASE.str(), "S") && RUVAK::MOD.INDRET == 1) BUSCAR_LQD();
}

void Lq003::BUSCAR_LQD() {
    // Cleared before the query so that a missing settlement line leaves zeros rather than the base
    // of an earlier concept.
    GLO.MLQBASE = 0;
    GLO.MLQPRO_BASE = 0;
    FILTRADO = " SELECT * FROM LQD  WHERE  LQD.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
               " AND " + " LQD.CONCEPTO = " + FNSQLFMT(concept_code()) + " AND " +
               " LQD.CNS_LQE  = " + FNSQLFMT(static_cast<long>(RUVAK::MOD.CNSLQE));
    if (debugging()) debug("FILTRADO BUSCAR_LQD " + FILTRADO);
    rt::OpenedHere lqd(LQD);
    if (!LQD.send_sql(FILTRADO)) {
        sql_failure(rt::error_text() + " LQD " + rt::driver_message() + " " + rt::clip(FILTRADO),
                    FILTRADO);
        return;
    }
    // The settlement line of the employee's retirement.
    while (LQD.next()) {
        // The query does not filter by retirement date, so rows of other retirements can come
        // back. The first row with the employee's current date wins and ends the reading.
        if (LQD.F_RETIRO == EMP.F_RETIRO) {
            GLO.MLQBASE = LQD.BASE;
            GLO.MLQPRO_BASE = LQD.POR_BASE;
            break;
        }
    }
    // Running out of rows also sets an error code, so that one is let through as the normal end
    // and the others are reported.
    if (rt::error_code() != 0 && rt::error_code() != rt::kNoRecordAvailable) {
        sql_failure(rt::error_text() + " LQD " + rt::driver_message() + " " + rt::clip(FILTRADO),
                    FILTRADO);
        return;
    }
    if (debugging())
        debug(" BUSCAR_LQD GLO:MLQBASE " + num(GLO.MLQBASE) + " GLO:MLQPRO_BASE " +
              num(GLO.MLQPRO_BASE) + " LQD:BASE " + num(LQD.BASE));
}

void Lq003::BUSCAR_BASE_MSP() {
    read_param(TBC.AGRUPBASE, "AgrupBase");
    if (debugging())
        debug(" BUSCAR_BASE_MSP AgrupBase " + TBC.AGRUPBASE.str() + " TBN:Valor " +
              num(GLO.TAB_N.buffer.VALOR) + " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ));
    // A value of at most 100 is a percentage of the grouping; above it, an amount.
    if (TBC.AGRUPBASE.blank() || GLO.W_VLR_LIQ > 100) return;
    // The third argument is 0 here, where the result is used as an amount, and 1 in the calls
    // whose result is used as hours. With a grouping of 2000000, a value of 10 becomes 200000.
    VALOR = O_BASELQ(TBC.AGRUPBASE.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    GLO.W_VLR_LIQ = VALOR / 100 * GLO.W_VLR_LIQ;
    if (debugging())
        debug(" BUSCAR_BASE_MSP AgrupBase " + TBC.AGRUPBASE.str() + " TBN:Valor " +
              num(GLO.TAB_N.buffer.VALOR) + " LOC:Valor " + num(VALOR) + " GLO:w_vlr_liq " +
              num(GLO.W_VLR_LIQ));
}

void Lq003::PROPORCION_AGR() {
    if (debugging())
        debug(" ****INICIA PROPORCION_AGR Rt:Agrup_Cpt_BH " + RT_AGRUP_CPT_BH.str() +
              " GLO:w_Vlr_Liq " + num(GLO.W_VLR_LIQ));
    // With 60 hours in the grouping and a period of 15 days at 8 hours, a value of 300000 becomes
    // 300000 * 60 / 120 = 150000. Fact plays no part, since MVTLIQ works it out only after this
    // step.
    w_Base_H = O_BASELQ(RT_AGRUP_CPT_BH.clip(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    TIEMPO = TNM.DIAS_P * TNM.HRS_DIA;
    // The value in proportion to the grouping's hours of the period's hours.
    GLOW_VLR_LIQ = 0;
    // A grouping with no hours, or a negative total, leaves the result at 0, so the line loses its
    // whole value.
    if (w_Base_H > 0) {
        if (TIEMPO == 0) {
            trace_line(" LQ003 PROPORCION_AGR division por cero loc:Tiempo Empleado " +
                       EMP.EMPLEADO.clip() + " Concepto " + concept_code());
        }
        GLOW_VLR_LIQ = rt::safe_divide(GLO.W_VLR_LIQ * w_Base_H, TIEMPO);
    }
    GLO.W_VLR_LIQ = GLOW_VLR_LIQ;
    if (debugging())
        debug(" ****w_Base_H$ " + num(w_Base_H) + " Liquida " + num(GLO.W_VLR_LIQ) +
              " loc:Tiempo " + num(TIEMPO) + " GLOW_VLR_LIQ$ " + num(GLOW_VLR_LIQ) + " CONTINUA# " +
              num(0));
}

void Lq003::VALORICEBAS() {
    if (GLO.W_HRS_LIQ <= 0) return;
    read_param(TBC.VALORICEBAS, "ValoriceBAS");
    const std::string valued = up(TBC.VALORICEBAS.str());
    // Only an empty parameter or "N" turns the valuation off. Other texts turn it on, provided
    // CptBAS names a concept.
    if (valued.empty() || valued == "N") return;
    read_param(TBC.CPTBAS, "CptBAS");
    if (TBC.CPTBAS.blank()) return;
    // Kept in a different field from the one GRABA_OTRO_CPT uses, because the nested O_MVTLIQ_ may
    // run that step too and would overwrite a shared one.
    CONCEPTO = GLO.TAB_C.buffer.CONCEPTO.str();
    // Ten hours at a current hourly salary of 5000 make 50000. The line's earlier value is not
    // restored afterwards, only its concept.
    GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * GLO.W_SALH_ACT;
    GLO.TAB_C.buffer.CONCEPTO = TBC.CPTBAS.clip();
    // The valued hours take the whole path again, with proration, copy, net-pay limit and queue,
    // now under the CptBAS concept.
    if (GLO.W_VLR_LIQ > 0) O_MVTLIQ_();
    GLO.TAB_C.buffer.CONCEPTO = CONCEPTO.str();
}

}  // namespace reported_values
