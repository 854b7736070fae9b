// The bonus on the salary average: a number of days for every semester or year of days,
// paid to the employees of the concept's union relation for the days counted in the window
// (less unpaid absences) at a daily basis: the daily salary, or a grouping's average daily
// value over the accumulation window (kept at least at the daily salary, with the transport
// aid below its cap), plus a share of the daily salary; the salary before a recent change,
// minimum days and a bonus paid earlier taken into account.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/basis.h"
#include "common/caches.h"
#include "common/commercial_dates.h"
#include "common/movement.h"
#include "common/salary.h"
#include "common/trace.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/ctb.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/tnm.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace average_bonus {

namespace {

using policy::num;
using policy::up;

struct GrpTbc {
    rt::String<4> AGRUP_CPT_AC;
    rt::String<4> AGRUP_CPT_AH;
    rt::String<4> AGRUP_CPT_BA;
    rt::String<4> AGRUP_CPT_BH;
    rt::Date F_1{}, F_2{};
    std::uint8_t N_VAR_SYS = 0;
    rt::String<1> PM1PS1, PM1PS2, PM1PS3, PM1PS4;
    std::int32_t VLR_1 = 0;
    std::int32_t VLR_2 = 0;
    rt::CString<5> NPAG;
};

// The union relation's settings.
struct GrpCrs {
    std::int32_t DIAS_CHG_SAL = 0;
    std::int32_t DIAS_MINIMOS = 0;
    double DIAS_PAG = 0;
    rt::Date F_REFERENCIA{}, F_TOP_ACM{}, F_TOP_PAG{};
    double POR_EXCESO = 0;
    rt::String<2> REL_SINDICAL;
    rt::String<1> TIPO_SAL;
};

struct Lq079 : policy::Frame {
    Lq079() : policy::Frame("LQ079") {}

    GrpTbc TBC_;
    GrpCrs CRS_;
    double FACTOR = 0;
    rt::Date START{}, END{};          // days window
    rt::Date ACC_START{}, ACC_END{};  // accumulation window
    double DAYS = 0;
    double ABSENCE = 0;      // hours subtracted from the days
    double ADDED = 0;        // grouping value added per day in mode "W"
    double VALUE = 0;        // the average's value
    double DIVISOR = 0;      // and its hours
    double BASIS = 0;        // daily basis
    double DAILY = 0;        // daily salary, the transport aid added where it applies
    double DAILY_PLAIN = 0;  // daily salary without the aid
    double MONTHLY = 0;
    double EARLIER = 0;  // bonus paid earlier
    rt::Date SALARY_DATE{};

    std::string mode() const { return up(TBC_.PM1PS4); }

    void LIQUIDAR() {
        read_frame_settings();
        policy::read_param(TBC_.NPAG, "Npag");
        if (up(TBC_.NPAG) == "S") {
            if (debugging()) debug(" LQ079 No Liquidado por Npag " + TBC_.NPAG.str());
            return;
        }
        VERCONDICIONADOR();
        if (EXIT == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + num(N_CON_PER));
            return;
        }
        if (N_CON_PER == 0 || rt::clip(LEERCNDPRD(N_CON_PER)).empty()) return;
        policy::read_param(TBC_.PM1PS2, "Pm1Ps2");
        if (up(TBC_.PM1PS2) == "A") {
            if (TBC.VALOR <= 0) {
                trace_line("Falta especificar Auxilio Transporte");
                return;
            }
            policy::read_param(TBC_.N_VAR_SYS, "N_Var_Sys");
            if (TBC_.N_VAR_SYS == 0) {
                trace_line("Falta No. Variable Tope Auxilio Transporte");
                return;
            }
            if (LEERVRBSYS(TBC_.N_VAR_SYS) < 1) {
                trace_line("Falta Tope Auxilio Transporte");
                return;
            }
        }
        policy::read_param(TBC_.VLR_1, "Vlr_1");
        if (TBC_.VLR_1 <= 0) {
            trace_line("Falta definir los dias del Semestre/Ano en Valor_1");
            return;
        }
        policy::read_param(CRS_.REL_SINDICAL, "Rel_Sindical");
        if (rt::clip(EMP.REL_SINDICAL.str()) != CRS_.REL_SINDICAL.clip()) {
            O_CREAMG("Sin Relacion Sindical Bonificacion no Generada");
            return;
        }
        read_settings();
        FACTOR = O_FACTOR(EMP.JORNADA.str());
        if (!count_days()) return;
        if (!daily_basis()) return;
        GLO.W_VLR_LIQ += FACTOR * DAYS / TBC_.VLR_1 * CRS_.DIAS_PAG * BASIS;
        if (debugging())
            debug(" LQ079 Dias " + num(DAYS) + " Base diaria " + num(BASIS) + " Factor " +
                  num(FACTOR) + " Dias_Pag " + num(CRS_.DIAS_PAG) + " Valor " + num(GLO.W_VLR_LIQ));
        if (up(TBC_.PM1PS3) == "R") UBICARPRM();
    }

    void read_settings() {
        policy::read_param(CRS_.DIAS_CHG_SAL, "Dias_Chg_Sal");
        policy::read_param(CRS_.DIAS_MINIMOS, "Dias_Minimos");
        CRS_.DIAS_PAG = policy::number("Dias_Pag") / 10000;
        policy::read_param(CRS_.F_REFERENCIA, "F_Referencia");
        policy::read_param(CRS_.F_TOP_ACM, "F_Top_Acm");
        policy::read_param(CRS_.F_TOP_PAG, "F_Top_Pag");
        CRS_.POR_EXCESO = policy::number("Por_Exceso") / 100;
        policy::read_param(CRS_.TIPO_SAL, "Tipo_Sal");
        policy::read_param(TBC_.AGRUP_CPT_AC, "Agrup_Cpt_AC");
        policy::read_param(TBC_.AGRUP_CPT_AH, "Agrup_Cpt_AH");
        policy::read_param(TBC_.AGRUP_CPT_BA, "Agrup_Cpt_BA");
        policy::read_param(TBC_.AGRUP_CPT_BH, "Agrup_Cpt_BH");
        policy::read_param(TBC_.F_1, "F_1");
        policy::read_param(TBC_.F_2, "F_2");
        policy::read_param(TBC_.PM1PS1, "Pm1Ps1");
        policy::read_param(TBC_.PM1PS3, "Pm1Ps3");
        policy::read_param(TBC_.PM1PS4, "Pm1Ps4");
        policy::read_param(TBC_.VLR_2, "Vlr_2");
        if (debugging())
            debug(" LQ079 Dias_Pag " + num(CRS_.DIAS_PAG) + " F_Referencia " +
                  trace_date(CRS_.F_REFERENCIA) + " F_Top_Acm " + trace_date(CRS_.F_TOP_ACM) +
                  " F_Top_Pag " + trace_date(CRS_.F_TOP_PAG) + " Tipo_Sal " + CRS_.TIPO_SAL.str() +
                  " Pm1Ps1 " + TBC_.PM1PS1.str() + " Pm1Ps2 " + TBC_.PM1PS2.str() + " Pm1Ps3 " +
                  TBC_.PM1PS3.str() + " Pm1Ps4 " + TBC_.PM1PS4.str() + " Vlr_1 " + num(TBC_.VLR_1) +
                  " Vlr_2 " + num(TBC_.VLR_2));
    }

    double grouping(const rt::String<4>& g, rt::Date from, rt::Date to, std::uint8_t hours) const {
        return O_SALPRO(g.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), from,
                        to, hours);
    }

    // The days of the window less the absences, the accumulation window and its divisor,
    // and the minimum-days rules; false when the concept stops.
    bool count_days() {
        END = CRS_.F_TOP_PAG;
        START = mode() == "S" ? CRS_.F_TOP_PAG - TBC_.VLR_1 + 1 : CRS_.F_REFERENCIA;
        if (START < EMP.F_ANTIGUEDAD) START = EMP.F_ANTIGUEDAD;
        if (mode() == "W") {
            ABSENCE = O_RSTAUS(EMP.EMPLEADO.str(), START, END, "", "N", "");
        } else if (!TBC_.AGRUP_CPT_BH.blank()) {
            ABSENCE = grouping(TBC_.AGRUP_CPT_BH, START, END, 1);
        }
        // In 30-day months the count runs to day 30 of the end's month.
        if (up(TBC_.PM1PS3) == "C") {
            DAYS = commercial_days_to_month_end(START, END);
        } else {
            DAYS = END - START + 1;
        }
        DAYS -= policy::quotient(ABSENCE, FACTOR * TNM.HRS_DIA, "LQ079 dias de ausencia");
        if (mode() == "W" && !TBC_.AGRUP_CPT_BH.blank()) {
            const rt::Date from = std::max(CRS_.F_REFERENCIA, EMP.F_ANTIGUEDAD);
            const double value =
                grouping(TBC_.AGRUP_CPT_BH, from, CRS_.F_TOP_PAG, 0) +
                O_BASELQ(TBC_.AGRUP_CPT_BH.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
            ADDED =
                policy::quotient(value, CRS_.DIAS_PAG * DAYS / TBC_.VLR_1, "LQ079 valor agregado");
        }
        ACC_START = std::max(EMP.F_ANTIGUEDAD, CRS_.F_REFERENCIA);
        ACC_END = CRS_.F_TOP_ACM;
        if (up(CRS_.TIPO_SAL) != "B" && TBC_.AGRUP_CPT_AH.blank()) {
            if (TBC_.VLR_2 <= 0) {
                trace_line("Definir los dias para Dividir Promedio en Valor_2");
                return false;
            }
            // Hired inside the window: the days from the hire on.
            DIVISOR = ACC_START == EMP.F_ANTIGUEDAD
                          ? TNM.HRS_DIA * (commercial_days_between(ACC_END, ACC_START, false) + 1)
                          : TNM.HRS_DIA * TBC_.VLR_2;
        }
        if (debugging())
            debug(" LQ079 Ventana " + trace_date(START) + " a " + trace_date(END) + " Ausencias " +
                  num(ABSENCE) + " Dias " + num(DAYS) + " Acumulado " + trace_date(ACC_START) +
                  " a " + trace_date(ACC_END) + " Divisor " + num(DIVISOR));
        rt::OpenedHere ctb(CTB);
        CTB.clear();
        CTB.TP_CONTR = EMP.TP_CONTR.str();
        if (!CTB.get(CTB.CTBLLAVE)) CTB.clear();
        const std::string rule = up(TBC_.PM1PS1);
        if (rule == "L" && up(CTB.FIJO) != "S" && DAYS < CRS_.DIAS_MINIMOS) return false;
        if (rule == "E") {
            if (DAYS < CRS_.DIAS_MINIMOS) return false;
            if (mode() == "P" && CRS_.F_REFERENCIA < EMP.F_ANTIGUEDAD) DAYS -= CRS_.DIAS_MINIMOS;
        }
        return true;
    }

    // The daily basis of the bonus; false when the concept stops.
    bool daily_basis() {
        if (up(CRS_.TIPO_SAL) == "B") {
            BASIS = GLO.W_SALH_ACT * TNM.HRS_DIA;
        } else {
            VALUE = grouping(TBC_.AGRUP_CPT_AC, ACC_START, ACC_END, 0);
            if (!TBC_.AGRUP_CPT_AH.blank())
                DIVISOR = grouping(TBC_.AGRUP_CPT_AH, ACC_START, ACC_END, 1);
            if (!CALCULARAUM()) return false;
            if (mode() == "Y") {
                VALUE += grouping(TBC_.AGRUP_CPT_AC, TBC_.F_1, TBC_.F_2, 0);
                if (!TBC_.AGRUP_CPT_AH.blank())
                    DIVISOR += grouping(TBC_.AGRUP_CPT_AH, TBC_.F_1, TBC_.F_2, 1);
            }
            BASIS = TNM.HRS_DIA * policy::quotient(VALUE, DIVISOR, "LQ079 promedio");
            if (up(CRS_.TIPO_SAL) == "M" && DAILY > BASIS) BASIS = DAILY;
        }
        if (mode() != "W") BASIS += CRS_.POR_EXCESO / 100 * DAILY_PLAIN;
        BASIS += ADDED;
        if (debugging())
            debug(" LQ079 Valor " + num(VALUE) + " Divisor " + num(DIVISOR) + " Salario dia " +
                  num(DAILY) + " Salario mes " + num(MONTHLY) + " Base diaria " + num(BASIS));
        return true;
    }

    // The daily and monthly salary, with the transport aid below its cap.
    bool CALCULARAUM() {
        DAILY = GLO.W_SALH_ACT * TNM.HRS_DIA;
        if (up(TBC_.PM1PS2) == "C" && CRS_.F_TOP_PAG < EMP.F_ULT_SALAR + CRS_.DIAS_CHG_SAL) {
            if (!HALLARCMBSLR()) return false;
        }
        DAILY_PLAIN = DAILY;
        MONTHLY = policy::quotient(TNM.HORS_POR_MES, TNM.HRS_DIA, "LQ079 salario mes") * DAILY;
        if (up(TBC_.PM1PS2) == "A" && LEERVRBSYS(TBC_.N_VAR_SYS) >= MONTHLY)
            DAILY += policy::quotient(TBC.VALOR, TNM.HORS_POR_MES, "LQ079 auxilio por dia") *
                     TNM.HRS_DIA;
        return true;
    }

    // The daily salary of the salary record in force before the last change.
    bool HALLARCMBSLR() {
        rt::OpenedHere hsl(HSL);
        // The run keeps the salary in force in HSL's buffer.
        const rt::RecordSnapshot in_force = HSL.snapshot();
        HSL.clear();
        if (O_CNSHSL() != 0) HSL.clear();
        DAILY = policy::quotient(HSL.SALARIO, TNM.DIAS_P, "LQ079 salario anterior");
        GLO.FILTRADO = salary_history_sql(EMP.EMPLEADO.str());
        if (!HSL.send_sql(GLO.FILTRADO.str())) {
            HSL.restore(in_force);
            coded_stop(" ");
            return false;
        }
        while (HSL.next()) {
            if (HSL.F_AUMENTO >= EMP.F_ULT_SALAR) break;
            SALARY_DATE = HSL.F_AUMENTO;
            DAILY = policy::quotient(HSL.SALARIO, TNM.DIAS_P, "LQ079 salario anterior");
        }
        const bool failed = policy::read_failed();
        HSL.restore(in_force);
        if (failed) {
            coded_stop(" ");
            return false;
        }
        if (debugging())
            debug(" HALLARCMBSLR Fecha " + trace_date(SALARY_DATE) + " Salario dia " + num(DAILY));
        return true;
    }

    // A bonus paid earlier in the days looked back is taken off.
    void UBICARPRM() {
        if (TBC_.VLR_2 <= 0) {
            trace_line("Se requieren los dias a devolver para buscar prima");
            return;
        }
        EARLIER = grouping(TBC_.AGRUP_CPT_BA, GLO.F_INICIAL - TBC_.VLR_2 - 1, GLO.F_INICIAL - 1, 0);
        if (EARLIER <= 0) {
            trace_line("Prima no ubicada " + num(EARLIER));
            return;
        }
        GLO.W_VLR_LIQ = rt::round_to(GLO.W_VLR_LIQ - EARLIER, 1);
        if (debugging())
            debug(" UBICARPRM Prima anterior " + num(EARLIER) + " Valor " + num(GLO.W_VLR_LIQ));
    }

  protected:
    void compute() override { LIQUIDAR(); }
};

}  // namespace

}  // namespace average_bonus

void LQ079() {
    average_bonus::Lq079 call;
    call.run();
}
