// The premium paid with the employee's vacation: a fixed value for a full vacation in
// proportion to the vacation days paid, or, for an association's members, the daily salary
// of a given year times the days of a seniority table. Posted directly, without the
// restriction step.
#include <cstdint>
#include <string>

#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/salary.h"
#include "common/seniority.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/tag.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace association_premium {

namespace {

using policy::num;
using policy::up;

struct GrpTbc {
    rt::String<1> NPAG;
    rt::CString<5> TIPO_SAL;
    double VLRFIJO = 0;
    rt::String<1> PM1PS3;
    rt::String<2> CAMPO_2;
    rt::String<2> REL_SINDICAL;
    rt::String<2> CAMPO_1;
    double DIAS_ANTG = 0;
};

struct Lq055 : policy::Frame {
    Lq055() : policy::Frame("LQ055") {}

    GrpTbc TBC_;
    double W_vlr = 0;
    long YEAR = 0;  // the salary year asked for
    double sal = 0;
    std::int32_t W_TANT = 0;

    void LIQUIDAR() {
        policy::read_param(TBC_.NPAG, "Npag");
        if (up(TBC_.NPAG) == "S") {
            if (debugging())
                debug(" LQ055 Concepto " + TBC.CONCEPTO.clip() + " no liquidado por Npag " +
                      TBC_.NPAG.str());
            return;
        }
        policy::read_param(TBC_.TIPO_SAL, "Tipo_Sal");
        if (debugging())
            debug(" LQ055 Concepto " + TBC.CONCEPTO.clip() + " Tipo_Sal " + TBC_.TIPO_SAL.str() +
                  " Dias_VR " + num(GLO.DIAS_VR) + " Dias_Vac " + num(GLO.DIAS_VAC));
        if (up(TBC_.TIPO_SAL) == "F") {
            policy::read_param(TBC_.VLRFIJO, "VlrFijo");
            W_vlr = TBC_.VLRFIJO;
            VALORFIJO();
        } else {
            PRIMAVACACIONE();
        }
    }

    // The fixed value in proportion to the vacation days paid; it replaces a pending value.
    void VALORFIJO() {
        if (GLO.DIAS_VR <= 0 || GLO.DIAS_VAC <= 0) return;
        GLO.W_VLR_LIQ = W_vlr * GLO.DIAS_VR / GLO.DIAS_VAC;
        if (debugging()) debug(" LQ055 Valor fijo " + num(W_vlr) + " Valor " + num(GLO.W_VLR_LIQ));
    }

    void PRIMAVACACIONE() {
        if (rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str())) return;
        policy::read_param(TBC_.PM1PS3, "Pm1Ps3");
        if (GLO.W_PRIMA_V == 0 && up(TBC_.PM1PS3) != "D") return;
        policy::read_param(TBC_.CAMPO_2, "Campo_2");
        GLO.CLASE_ANTG = TBC_.CAMPO_2.str();
        policy::read_param(TBC_.REL_SINDICAL, "Rel_sindical");
        if (rt::equal_text(EMP.REL_SINDICAL.str(), TBC_.REL_SINDICAL.str())) {
            policy::read_param(TBC_.CAMPO_1, "Campo_1");
            GLO.CLASE_ANTG = TBC_.CAMPO_1.str();
        }
        rt::OpenedHere ase(ASE);
        ASE.clear();
        ASE.EMPLEADO = EMP.EMPLEADO.str();
        ASE.CONCEPTO = TBC.CONCEPTO.str();
        ASE.ASOCIACION = TBC.ASOCIACION.str();
        if (debugging())
            debug(" LQ055 Asociacion " + TBC.ASOCIACION.clip() + " Tabla " + GLO.CLASE_ANTG.clip());
        if (!ASE.get(ASE.ASELLAVE) || ASE.VR_FIJO <= 0) return;
        const double days =
            rt::to_number(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Dias_Antg", 1));
        if (days <= 0) {
            trace_line(" Dias por Ano (Dias_Antg) no definidos Concepto " + TBC.CONCEPTO.clip());
            return;
        }
        TBC_.DIAS_ANTG = days / 100;
        // The membership's fixed value holds the year of the salary.
        YEAR = static_cast<long>(rt::to_whole(ASE.VR_FIJO)) % 10000;
        sal = 0;
        if (debugging()) debug(" LQ055 Ano del salario " + num(static_cast<double>(YEAR)));
        if (!BUSC_SAL()) return;
        if (sal <= 0) {
            trace_line(" SALARIO NO ENCONTRADO EMP:EMPLEADO " + EMP.EMPLEADO.clip() + " AñO " +
                       num(static_cast<double>(YEAR)));
            return;
        }
        sal = policy::quotient(sal, TNM.DIAS_P, "LQ055");
        W_TANT = O_TBANTG(GLO.F_FINAL, EMP.F_ANTIGUEDAD,
                          static_cast<std::int32_t>(rt::to_whole(TBC_.DIAS_ANTG)));
        if (W_TANT == 0) return;
        GLO.W_VLR_LIQ += sal * TAG.VAR_ANTG_01;
        GLO.W_HRS_LIQ = TAG.VAR_ANTG_01 * TNM.HRS_DIA;
        if (debugging())
            debug(" LQ055 Valor " + num(GLO.W_VLR_LIQ) + " Dias " + num(TAG.VAR_ANTG_01) +
                  " Horas " + num(GLO.W_HRS_LIQ));
    }

    // The salary of the last salary change of the year asked for; false when the history
    // could not be read (the process was stopped).
    bool BUSC_SAL() {
        rt::OpenedHere hsl(HSL);
        // The run keeps the salary in force in HSL's buffer.
        const rt::RecordSnapshot in_force = HSL.snapshot();
        GLO.FILTRADO = salary_history_sql(EMP.EMPLEADO.str());
        if (!HSL.send_sql(GLO.FILTRADO.str())) {
            HSL.restore(in_force);
            coded_stop(" ");
            return false;
        }
        while (HSL.next())
            if (rt::year_of(HSL.F_AUMENTO) == YEAR) sal = HSL.SALARIO;
        const bool failed = policy::read_failed();
        HSL.restore(in_force);
        if (failed) {
            coded_stop(" ");
            return false;
        }
        return true;
    }

  protected:
    void compute() override { LIQUIDAR(); }
};

}  // namespace

}  // namespace association_premium

void LQ055() {
    association_premium::Lq055 call;
    // The body reads "Debug" before the novelties.
    call.DEBUG = static_cast<std::uint8_t>(rt::to_whole(policy::number("Debug")) & 0xFF);
    call.run();
}
