// The period base of the basic salary: the hours of the period to pay less the hours to
// subtract (novelties, holidays and Sundays when they are not paid, groupings already
// recorded, lost rest days), valued at the hourly salary in force; the first payroll of a
// new employee counts from the seniority date; an agreement run pays only the employees
// whose structure field carries the agreement.
#include <string>

#include "common/absences.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/movement.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace basic_salary {

namespace {

// The seniority start and first-payroll tests read EMP.IND_P_LIQ as a number.
bool first_payroll() {
    return rt::to_number(EMP.IND_P_LIQ.str()) == 0 || EMP.IND_P_LIQ.blank();
}

// Puts the hourly salary back however the value step is left.
class HourlySalaryGuard {
  public:
    explicit HourlySalaryGuard(double& saved) : saved_(saved) { saved_ = GLO.W_SALH_ACT; }
    ~HourlySalaryGuard() { GLO.W_SALH_ACT = saved_; }
    HourlySalaryGuard(const HourlySalaryGuard&) = delete;
    HourlySalaryGuard& operator=(const HourlySalaryGuard&) = delete;

  private:
    double& saved_;
};

}  // namespace

void Lq001::CALC_BAS() {
    GLO.W_HRS_BAS = 0;
    read_param(TBC.NO_RESTAR, "No_Restar");
    GLO.F_INICIAL = GLO_F_INICIALOR;
    if (debugging())
        debug(" CALC_BAS Pm1Ps1 " + TBC.PM1PS1.str() + " Pm1Ps2 " + TBC.PM1PS2.str() + " Pm2Ps1 " +
              TBC.PM2PS1.str() + " No_Restar " + TBC.NO_RESTAR.str() + " MnjPrimLiq " +
              TBC.MNJPRIMLIQ.str() + " VacPrimLiq " + TBC.VACPRIMLIQ.str() + " GLO:F_Inicial " +
              trace_date(GLO.F_INICIAL) + " GLO:F_Final " + trace_date(GLO.F_FINAL));
    // A first payroll subtracts from the seniority date.
    if (TBC.MNJPRIMLIQ.clip() == "S" && rt::to_number(EMP.IND_P_LIQ.str()) == 0 &&
        EMP.F_ANTIGUEDAD < GLO.F_INICIAL) {
        GLO.F_INICIAL = EMP.F_ANTIGUEDAD;
    }
    // The agreement's structure filter.
    if (!up(TBC.ESTRUCCNV.str()).empty() && !up(GLO.CONVENIO.str()).empty()) {
        REVESTUC_();
        if (SALIR == 1) return;
    }
    // The subtractions.
    if (up(TBC.NO_RESTAR.str()) != "N") {
        if (TBC.PM1PS2.str() == "I") {
            RESTAR_();
        } else {
            RESTA_BAS();
        }
    }
    if (debugging())
        debug(" CALC_BAS despues de restar GLO:W_HRS_BAS " + rt::num_text(GLO.W_HRS_BAS) +
              " GLO:W_HRS_BASA " + rt::num_text(GLO.W_HRS_BASA) + " VcmtoCtr " +
              TBC.VCMTOCTR.str());
    if (!TBC.AGRUP_RST.blank()) AGRUP_RST();
    // 7, 8. Holidays and Sundays, on the exact letters.
    if (TBC.PM1PS1.str() == "F") GLO.W_HRS_BAS += O_DIA_FD("F") * HRSDIA;
    if (TBC.PM2PS1.str() == "D") GLO.W_HRS_BAS += O_DIA_FD("D") * HRSDIA;
    AGRUP_RSTA();
    GLO.F_INICIAL = GLO_F_INICIALOR;
    read_param(TBC.VE_VAC, "Ve_vac");
    // The hours of the period.
    if (!first_payroll()) {
        VE_VAC();
    } else {
        PRIMERALIQ();
        if (TBC.VACPRIMLIQ.clip() == "S" && GLO.W_VAC != 0) {
            GLO.F_INICIAL = EMP.F_ANTIGUEDAD;
            VE_VAC();
        }
    }
    PIERDEDIAS();
    GLO.W_HRS_BAS += WHrsPerdidas;
    if (debugging())
        debug(" CALC_BAS GLO:W_HRS " + rt::num_text(GLO.W_HRS) + " GLO:W_HRS_BAS " +
              rt::num_text(GLO.W_HRS_BAS) + " VcmtoCtr " + TBC.VCMTOCTR.str());
    // More to subtract than to pay: no value for the concept.
    GLO.W_HRS_LIQ = 0;
    if (GLO.W_HRS < GLO.W_HRS_BAS) {
        O_CREAMG("Con Mayor Horas Descontadas del Basico");
        trace_line("Con Mayor Horas Descontadas del Basico GLO:w_hrs_bas " +
                   rt::num_text(GLO.W_HRS_BAS) + " GLO:w_hrs " + rt::num_text(GLO.W_HRS) +
                   " EMP:EMPLEADO " + EMP.EMPLEADO.str() + " Concepto " + concept_code());
        return;
    }
    GLO.W_HRS_LIQ = GLO.W_HRS - GLO.W_HRS_BAS;
    if (GLO.W_HRS_LIQ <= 0.00001) GLO.W_HRS_LIQ = 0;
    // The salary factor, for this value only.
    HourlySalaryGuard keep(GLOW_SALH_ACT);
    TBC.FACTOR_SAL = policy::number("Factor_Sal") / 100;
    if (TBC.FACTOR_SAL > 0) GLO.W_SALH_ACT = GLO.W_SALH_ACT * TBC.FACTOR_SAL;
    if (GLO.W_F_CAMBIO > rt::Date{}) {
        VERIFICA_CAMBI_SAL();
    } else {
        GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * GLO.W_SALH_ACT;
    }
    if (debugging())
        debug(" CALC_BAS GLO:W_HRS_LIQ " + rt::num_text(GLO.W_HRS_LIQ) + " GLO:W_VLR_LIQ " +
              rt::num_text(GLO.W_VLR_LIQ));
    // The guard puts the hourly salary back.
}

void Lq001::PRIMERALIQ() {
    read_param(TBC.CPTMESANT, "CptMesAnt");
    const bool commercial = up(CALENDARIO.str()) == "C";
    // The days before the period start, under the concept of the month before.
    if (RUVAK::MOD.TIPOPERIODO.str() == "I" && !TBC.CPTMESANT.blank() &&
        EMP.F_ANTIGUEDAD < GLO.F_I) {
        GLO.F_FINAL = GLO.F_I - 1;
        if (commercial && rt::day_of(GLO.F_FINAL) == 31) GLO.F_FINAL = GLO.F_FINAL - 1;
        GLO.TAB_C.buffer.CONCEPTO = TBC.CPTMESANT.str();
    }
    GLO.W_HRS = (GLO.F_FINAL - EMP.F_ANTIGUEDAD + 1) * HRSDIA;
    if (commercial) {
        DIAS_T_P = TNM.DIAS_P;
        VAR_SYS();
        DIAS_T_P = commercial_dates(EMP.F_ANTIGUEDAD, GLO.F_FINAL);
        // A hire on a 31st serves that day: it is paid, though the commercial month has 30.
        if (DIAS_T_P == 0 && rt::day_of(EMP.F_ANTIGUEDAD) == 31 && EMP.F_ANTIGUEDAD <= GLO.F_FINAL)
            DIAS_T_P = 1;
        GLO.W_HRS = DIAS_T_P * HRSDIA;
        revisafebporf_antg = 0;
        if (up(TBC.REVCNV.str()) == "S" || TBC.N_VAR_PER == 0 || RUVAK::MOD.INDDTRV == 1)
            revisafebporf_antg = 1;
        const std::string by_seniority = up(TBC.VERFEB_FANTG.str());
        if (by_seniority == "S") revisafebporf_antg = 2;
        if (by_seniority == "E") revisafebporf_antg = 1;
        if (by_seniority == "F") revisafebporf_antg = 3;
        if (debugging())
            debug(" PRIMERALIQ revisafebporf_antg# " + rt::num_text(revisafebporf_antg) +
                  " DIAS_T_P$ " + rt::num_text(DIAS_T_P));
        if (revisafebporf_antg != 0) {
            REVFEB();
            GLO.W_HRS += sumHORAS;
        }
    }
    PAGPRDCOM();
}

void Lq001::REVESTUC_() {
    SALIR = 1;
    const std::string name = up(TBC.ESTRUCCNV.str());
    struct Field {
        const char* key;
        const rt::TextStorage* value;  // null: the agreement's department
    };
    const Field fields[] = {
        {"AREA", &EMP.AREA},
        {"CCOSTO", &EMP.CCOSTO},
        {"DEPTO", nullptr},
        {"GRUPO", &EMP.GRUPO},
        {"SUBGRUPO", &EMP.SUBGRUPO},
        {"SECCION", &EMP.SECCION},
        {"UBICACION", &EMP.UBICACION},
        {"NIVEL", &EMP.NIVEL},
        {"DIVISION", &EMP.DIVISION},
        {"SUBDIVISION", &EMP.SUBDIVISION},
        {"PROYECTO", &EMP.PROYECTO},
        {"OFICIO", &EMP.OFICIO},
        {"SUCURSAL", &EMP.SUC_CIA},
        {"TIPONOMINA", &EMP.TIPO_NOM},
        {"CLASENOMINA", &EMP.CLASE_NOM},
        {"RELACIONSINDICAL", &EMP.REL_SINDICAL},
        {"RELACIONLABORAL", &EMP.REL_LABORAL},
        {"CLASEEMPLEADO", &EMP.CLASE_EMP},
        {"CONTRATOTRABAJO", &EMP.TP_CONTR},
    };
    for (const Field& f : fields) {
        const std::string key = f.key;
        if (name.compare(0, key.size(), key) != 0) continue;
        const std::string value = f.value ? up(f.value->str()) : up(RUVAK::MOD.DPTOIND.str());
        if (debugging())
            debug(" REVESTUC_ " + key + " " + value + " GLO:CONVENIO " + GLO.CONVENIO.str());
        if (value == up(GLO.CONVENIO.str())) SALIR = 0;
        return;
    }
}

void Lq001::AGRUP_RSTA() {
    read_param(TBC.AGRUP_RSTA, "Agrup_Rsta");
    if (TBC.AGRUP_RSTA.blank()) return;
    GLO.W_HRS_BAS += O_BASELQ(TBC.AGRUP_RSTA.str(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
}

void Lq001::AGRUP_RST() {
    if (GLO.N_NVN > 0) GLO.W_HRS_BAS += O_RESTBA(TBC.AGRUP_RST.str(), EMP.EMPLEADO.str(), 1);
}

void Lq001::RESTA_BAS() {
    if (GLO.N_NVN <= 0) return;
    read_param(TBC.SOLODIASFEB, "Ine:SoloDiasFeb");
    // An assignment in both forms.
    if (TBC.LIQCAMSAL.clip() != "S") {
        GLO.W_HRS_BAS = O_RESTBA(VSY.AGR_CP_B.str(), EMP.EMPLEADO.str(), 1);
    } else {
        GLO.W_HRS_BASA = O_RESTBA(VSY.AGR_CP_B.str(), EMP.EMPLEADO.str(), 3);
        GLO.W_HRS_BASD = O_RESTBA(VSY.AGR_CP_B.str(), EMP.EMPLEADO.str(), 5);
        GLO.W_HRS_BAS = GLO.W_HRS_BASA + GLO.W_HRS_BASD;
    }
    // The February complement of the incapacities.
    wDiaInc = 0;
    if (up(TBC.SOLODIASFEB.str()) == "S") {
        wDiaInc = O_RSTINC(EMP.EMPLEADO.str(), GLO.F_INICIAL, GLO.F_FINAL, VSY.CLASE_DIA.str());
    }
    GLO.W_HRS_BAS += wDiaInc * HRSDIA;
    AJUSTE_HORAS();
}

void Lq001::AJUSTE_HORAS() {
    read_param(TBC.AJUSHRSBAS, "AjusHrsBas");
    if (up(TBC.AJUSHRSBAS.str()) != "S") return;
    // A payroll type without hours per day cannot give the hours in days (the quotient is
    // 0): the hours to subtract are left as they are rather than rounded away.
    if (TNM.HRS_DIA == 0) {
        w_Base_Hlq = GLO.W_HRS_BAS;
        w_Base_d = 0;
        trace_line("LQ001 AJUSTE_HORAS TNM:HRS_DIA 0 EMP:EMPLEADO " + EMP.EMPLEADO.clip() +
                   " Concepto " + concept_code() + ": horas a restar sin redondear");
        return;
    }
    w_Base_Hlq = GLO.W_HRS_BAS;
    w_Base_d = rt::safe_divide(w_Base_Hlq, TNM.HRS_DIA);
    w_Base_dR = rt::round_to(w_Base_d, 0.01);
    GLO.W_HRS_BAS = w_Base_dR * TNM.HRS_DIA;
}

}  // namespace basic_salary
