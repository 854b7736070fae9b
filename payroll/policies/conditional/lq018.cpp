// The concept's fixed value paid to the employees who meet one of three conditions: the
// concept's worker grouping with its datum, the labour relation the concept names, or the
// shift the concept names.
#include <cstdint>

#include "common/employee_reads.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace conditional_value {

namespace {

using policy::num;

struct GrpTbc {
    rt::String<2> REL_LABORAL;
    rt::String<2> TURNO;
};

struct Lq018 : policy::Frame {
    Lq018() : policy::Frame("LQ018") {}

    GrpTbc TBC_;
    std::int32_t CONDITION = 0;  // 1: one of the three conditions holds

    void LIQUIDAR() {
        read_frame_settings();
        VERCONDICIONADOR();
        if (EXIT == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + num(N_CON_PER));
            return;
        }
        CONDICIONADOR();
        // A pending value taken by the body is paid together with the concept's value.
        if (CONDITION == 1) GLO.W_VLR_LIQ += TBC.VALOR;
        if (debugging())
            debug(" LQ018 Condicion " + num(CONDITION) + " Valor " + num(GLO.W_VLR_LIQ));
    }

    // The first condition that holds ends the tests.
    void CONDICIONADOR() {
        CONDITION = 0;
        if (!TBC.AGRUP_TRAB.blank()) {
            rt::OpenedHere ogr(OGR);
            if (employee_reads::occupation_group(EMP.EMPLEADO.str(), TBC.AGRUP_TRAB.str()) ==
                    employee_reads::OccupationGroup::Found &&
                rt::equal_text(OGR.DATO.str(), TBC.DATO.str())) {
                CONDITION = 1;
                return;
            }
        }
        policy::read_param(TBC_.REL_LABORAL, "Rel_Laboral");
        if (!TBC_.REL_LABORAL.blank() &&
            rt::equal_text(EMP.REL_LABORAL.str(), TBC_.REL_LABORAL.str())) {
            CONDITION = 1;
            return;
        }
        policy::read_param(TBC_.TURNO, "Turno");
        if (!TBC_.TURNO.blank() && rt::equal_text(EMP.TURNO.str(), TBC_.TURNO.str())) CONDITION = 1;
    }

  protected:
    void compute() override { LIQUIDAR(); }
};

}  // namespace

}  // namespace conditional_value

void LQ018() {
    conditional_value::Lq018 call;
    call.run();
}
