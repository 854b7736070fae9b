// The balance controls of a reported-values line that carries a loan, aid or savings
// number: a loan instalment never takes more than the loan still owes (less what this
// period already took of it and of its interest), a bonus condition limits it to the net
// earnings of two groupings, an aid pays at most what is left of it, a savings refund only
// leaves a plan that is being given back. Before them, an integral-salary employee's line
// gives its benefits share to another concept.
#include <string>

#include "common/bram.h"
#include "common/movement.h"
#include "common/params.h"
#include "data/globals.h"
#include "data/tables/ahe.h"
#include "data/tables/axe.h"
#include "data/tables/che.h"
#include "data/tables/cmp.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/msp.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "payroll/policies/params.h"
#include "payroll/policies/reported/lq003.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace reported_values {

using policy::read_param;

namespace {

// The conditions of a statement on the employee's movement of the current period.
std::string employee_period_reported_controls() {
    return " MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) + " AND " +
           " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
           " MLQ.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
           " MLQ.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
           " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + " AND " +
           " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str());
}

bool read_failed_reported_controls() {
    return rt::error_code() != 0 && rt::error_code() != rt::kNoRecordAvailable;
}

}  // namespace

void Lq003::CTL_PRESTAMO() {
    // A loan that does not exist leaves the line as it is.
    rt::OpenedHere msp(MSP);
    MSP.clear();
    MSP.N_PRESTAMO = tbw_loan();
    if (!MSP.get(MSP.MSPLLAVE)) return;
    // What the loan still owes, with the insurance when the concept adds it.
    read_param(CapInt, "CapMasInt");
    Sal = MSP.MONTO_T - MSP.ACUM_PAG;
    if (CapInt != 0) Sal += MSP.ACUM_SEG;
    // Less what the periods computed and not yet closed took of it (a closing pays it down).
    Sal -=
        loan_taken_in_open_periods(MSP.N_PRESTAMO.str(), MSP.EMPLEADO.str(), concept_code(), true);
    if (Sal < 0) Sal = 0;
    if (debugging())
        debug(" Tbw:N_Prestamo " + tbw_loan() + " CapInt# " + num(CapInt) + " Sal$ " + num(Sal) +
              " MSP:Monto_T " + num(MSP.MONTO_T) + " MSP:Acum_Seg " + num(MSP.ACUM_SEG) +
              " MSP:Acum_Pag " + num(MSP.ACUM_PAG));
    // The line's base: the balance before this period's deductions.
    GLO.MLQBASE = Sal;
    // Less what the period already deducted of this loan under this concept.
    CONCEPTO = concept_code();
    RESTAROTRDED();
    Sal -= DESCUENTO;
    if (Sal < 0) Sal = 0;
    if (debugging())
        debug(" Despues RestarOtrDed nuevo saldo  " + num(Sal) + " LOC:DESCUENTO " +
              num(DESCUENTO) + " TBC:Concepto " + concept_code());
    RESTAROTRDEDINT();
    if (GLO.W_CCOSTO.blank()) GLO.W_CCOSTO = GLO.TAB_N.buffer.CCOSTO.str();
    if (debugging())
        debug(" GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " Sal$ " + num(Sal) + " GLO:W_CCOSTO " +
              GLO.W_CCOSTO.str() + " TBN:CCOSTO " + GLO.TAB_N.buffer.CCOSTO.str());
    // Never more than the balance.
    if (GLO.W_VLR_LIQ > Sal) GLO.W_VLR_LIQ = Sal;
}

void Lq003::RESTAROTRDED() {
    DESCUENTO = 0;
    FILTRO = "SELECT * FROM MLQ  WHERE " + employee_period_reported_controls() + " AND " +
             " MLQ.CONCEPTO = " + FNSQLFMT(CONCEPTO.str()) + " AND " +
             " MLQ.N_PRESTAMO = " + FNSQLFMT(tbw_loan());
    rt::OpenedHere mlq(MLQ);
    if (!MLQ.send_sql(FILTRO)) {
        sql_failure(rt::error_text() + " " + rt::driver_message());
        return;
    }
    // Every line of the loan the period already holds counts (two novelties of one
    // instalment give two lines).
    while (MLQ.next()) {
        DESCUENTO += MLQ.VALOR;
        if (debugging())
            debug(" RestarOtrDed Descuento " + num(DESCUENTO) + " MLQ:Valor " + num(MLQ.VALOR) +
                  " Loc:Concepto " + CONCEPTO.str());
    }
    if (read_failed_reported_controls()) sql_failure(rt::error_text() + " " + rt::driver_message());
}

void Lq003::RESTAROTRDEDINT() {
    read_param(TBC.RESTINT, "RestInt");
    read_param(TBC.RESTAMORT, "RestAmort");
    if (debugging())
        debug(" RestarOtrDedInt RestInt " + TBC.RESTINT.str() + " RestAmort " +
              TBC.RESTAMORT.str() + " MSP:CLASE_PRE " + MSP.CLASE_PRE.str() + " MSP:TP_AMORTIZA " +
              MSP.TP_AMORTIZA.str() + " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ));
    if (TBC.RESTINT.clip() != "S") return;
    rt::OpenedHere cmp(CMP);
    CMP.clear();
    CMP.CLASE_PRE = MSP.CLASE_PRE.str();
    if (!CMP.get(CMP.CMPLLAVE)) return;
    // Only loans of the amortisation kind named.
    if (!TBC.RESTAMORT.blank() && TBC.RESTAMORT.clip() != MSP.TP_AMORTIZA.clip()) return;
    CONCEPTO = CMP.CPTO_I.str();
    if (CONCEPTO.blank()) return;
    // The interest the period already charged on the loan.
    RESTAROTRDED();
    if (debugging())
        debug(" GLO:w_vlr_liq  " + num(GLO.W_VLR_LIQ) + " LOC:DESCUENTO " + num(DESCUENTO) +
              " LOC:CONCEPTO " + CONCEPTO.str());
    GLO.W_VLR_LIQ -= DESCUENTO;
    if (GLO.W_VLR_LIQ <= 0) GLO.W_VLR_LIQ = 0;
    if (debugging()) debug(" Final GLO:w_vlr_liq  " + num(GLO.W_VLR_LIQ));
}

void Lq003::CTL_BONIFICA() {
    AGRUPADEV =
        LEERVSV("CHQ48:AgrupaDev", 0, "Agrupacion devengados con condicion", "Alfanumerica", "");
    AGRUPADED =
        LEERVSV("CHQ48:AgrupaDed", 0, "Agrupacion Deducciones con condicion", "Alfanumerica", "");
    VLRDEV = 0;
    VLRDED = 0;
    if (up(AGRUPADEV.str()).empty() || up(AGRUPADED.str()).empty()) return;
    SALDO_BONIFICA();
    if (debugging()) debug(" GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " Sal$ " + num(Sal));
    if (GLO.W_VLR_LIQ > Sal) GLO.W_VLR_LIQ = Sal;
}

void Lq003::SALDO_BONIFICA() {
    auto sum_of = [&](const rt::String<20>& grouping, const char* label, const char* failure,
                      double& into) {
        FILTRADO = "SELECT SUM(VALOR) FROM MLQ  WHERE " + employee_period_reported_controls() +
                   " AND " + " MLQ.ESTADO <> " + FNSQLFMT("1") + " AND " +
                   " MLQ.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
                   FNSQLFMT(grouping.str()) + ")";
        if (debugging()) debug(std::string(label) + FILTRADO);
        rt::OpenedHere wdum(WDUM);
        if (!WDUM.send_sql(FILTRADO)) {
            sql_failure(std::string(failure) + std::to_string(rt::error_code()) + " WDUM " +
                        rt::driver_message());
            return false;
        }
        into = 0;
        if (WDUM.next()) into = rt::to_number(WDUM.C1);
        if (read_failed_reported_controls()) {
            sql_failure(std::string(failure) + std::to_string(rt::error_code()) + " WDUM " +
                        rt::driver_message());
            return false;
        }
        return true;
    };
    // The condition's earnings.
    if (!sum_of(AGRUPADEV, " FILRADO MLQ DEVENGADOS ", "BUSCANDO DEVENGADOS ", VLRDEV)) return;
    if (debugging()) debug(" DEVENGADOS " + num(VLRDEV));
    // No earnings: the loan balance alone limits the line.
    if (VLRDEV <= 0) {
        VLRDEV = 0;
        return;
    }
    if (!sum_of(AGRUPADED, " FILRADO MLQ DEDUCCIONES ", "BUSCANDO DEDUCCIONES ", VLRDED)) return;
    if (debugging()) debug(" DEDUCCIONES " + num(VLRDED));
    Sal = VLRDEV - VLRDED;
    if (debugging())
        debug(" SALDO " + num(Sal) + " DEVENGADOS " + num(VLRDEV) + " DEDUCCIONES " + num(VLRDED));
    if (Sal <= 0) Sal = 0;
}

void Lq003::CTL_AUXILIO() {
    rt::OpenedHere axe(AXE);
    AXE.clear();
    AXE.N_AUXILIO = tbw_loan();
    if (!AXE.get(AXE.AXELLAVE_N)) return;
    // What is left of the aid.
    Sal = AXE.MONTO - AXE.ACUMULADO;
    if (Sal < 0) Sal = 0;
    GLO.MLQBASE = TBC.GRBBASE.clip() == "N" ? 0 : Sal;
    if (debugging())
        debug(" --Ctl_Auxilio GLO:MLQBASE " + num(GLO.MLQBASE) + " axe:Monto " + num(AXE.MONTO) +
              " axe:Acumulado " + num(AXE.ACUMULADO));
    if (GLO.W_VLR_LIQ > Sal) GLO.W_VLR_LIQ = Sal;
}

void Lq003::CTLAHE() {
    rt::OpenedHere ahe(AHE), che(CHE);
    AHE.clear();
    AHE.N_AHORRO = tbw_loan();
    // A plan that does not exist pays nothing.
    if (!AHE.get(AHE.AHELLAVE_N)) {
        trace_line(" Tbw:N_Prestamo " + tbw_loan() + " Modulo de AHorros no encontrado " +
                   " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " NO LIQUIDADO");
        GLO.W_VLR_LIQ = 0;
        return;
    }
    // The refund concept is the plan's own class's.
    CHE.clear();
    CHE.CLASE_AHE = AHE.CLASE_AHE.str();
    if (AHE.CLASE_AHE.blank() || !CHE.get(CHE.CHELLAVE)) CHE.clear();
    // A deposit, or a refund of a plan being given back: paid as reported.
    if (up(concept_code()) != up(CHE.CPTO_DEV.str()) || AHE.ESTADO.clip() == "D") {
        Sal = AHE.ACUMULADO;
        GLO.MLQBASE = Sal;
        return;
    }
    // A refund of a plan that is not being given back.
    trace_line(" Tbw:N_Prestamo " + tbw_loan() +
               " Modulo de AHorros CONCEPTO DE DEVOLUCION che:Cpto_dev " + CHE.CPTO_DEV.str() +
               " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) +
               " NO LIQUIDADO - REVISE ESTADO DE DEVOLUCION");
    GLO.W_VLR_LIQ = 0;
}

void Lq003::DISTRIBUIRINT() {
    read_param(TBC.DISTRIINTEG, "DistriInteg");
    if (debugging())
        debug(" DistribuirInt GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " DistriInteg " +
              TBC.DISTRIINTEG.str() + " EMP:REL_LABORAL " + EMP.REL_LABORAL.str() +
              " VSY:REL_SALIN " + VSY.REL_SALIN.str());
    // Only an integral-salary employee's positive line.
    if (TBC.DISTRIINTEG.clip() != "S" || EMP.REL_LABORAL.clip() != VSY.REL_SALIN.clip() ||
        GLO.W_VLR_LIQ <= 0) {
        return;
    }
    read_param(TBC.CPTO_PREST, "Cpto_Prest");
    if (debugging())
        debug(" DistribuirInt GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " Cpto_Prest " +
              TBC.CPTO_PREST.str() + " vsy:porc_sal_int " + num(VSY.PORC_SAL_INT));
    if (TBC.CPTO_PREST.blank()) return;
    TabCEntry& entry = GLO.TAB_C.buffer;
    CONCEPTO_ORG = entry.CONCEPTO.str();
    TIPO_ORG = entry.TIPO.str();
    VALOR_ORG = GLO.W_VLR_LIQ;
    // The benefits share.
    GLO.W_VLR_LIQ = rt::round_to(VSY.PORC_SAL_INT / 100 * GLO.W_VLR_LIQ, 1);
    if (debugging())
        debug(" Nuevo Valor GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " Cpto_Prest " +
              TBC.CPTO_PREST.str());
    // Recorded under its own concept; the line keeps the rest.
    if (GLO.W_VLR_LIQ <= 0) {
        GLO.W_VLR_LIQ = VALOR_ORG;
    } else {
        const double share = GLO.W_VLR_LIQ;
        entry.CONCEPTO = TBC.CPTO_PREST.clip();
        O_MVTLIQ();
        GLO.W_VLR_LIQ = VALOR_ORG - share;
    }
    if (GLO.W_VLR_LIQ <= 0) GLO.W_VLR_LIQ = 0;
    entry.CONCEPTO = CONCEPTO_ORG.str();
    entry.TIPO = TIPO_ORG.str();
    if (debugging())
        debug(" Recomponer Valor GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) + " TBC:CONCEPTO " +
              concept_code());
}

}  // namespace reported_values
