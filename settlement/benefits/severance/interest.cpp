// The interest on severance: the figure the severance concept of the same settlement left
// in the header's buffer, written as this concept's line, grossed up on request for the
// days the severance discounted.
#include <string>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace {

std::string num_interest(double v) {
    return rt::num_text(v);
}

struct Ldf02 {
    std::uint8_t DEBUG = 0;
    rt::String<4> NPAG, RECALCULAINT;
    double W_VALOR = 0, W_HORAS = 0, Vlr_int = 0;
    LdvGroup& LDV = ZELOT::MOD.LDV;

    bool debugging() const { return DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    void LIQUIDA() {
        if (debugging())
            debug(" Empleado " + EMP.EMPLEADO.clip() + " Inicio Cpto " + TBC.CONCEPTO.clip() +
                  " LQE:Int_Pagar " + num_interest(LQE.INT_PAGAR) + " W_VALOR " +
                  num_interest(W_VALOR) + " LQD:VALOR " + num_interest(LQD.VALOR));
        NPAG = settlement::variable("Ldf:Npag", 4);
        if (NPAG.clip() == "S" || W_VALOR > 0) return;
        W_VALOR = LQE.INT_PAGAR;
        RECALCULAINT = settlement::variable("Ldf:RecalculaInt", 4);
        if (rt::upper(RECALCULAINT.clip()) == "S") RECALCULA_INTERES();
        if (debugging())
            debug(" Empleado " + EMP.EMPLEADO.clip() + " Intereses a Pagar " +
                  num_interest(W_VALOR) + " Sobre Cesantias " + num_interest(LQE.CES_PAGAR) +
                  " LQE:Por_Int " + num_interest(LQE.POR_INT));
    }

    // The interest grossed up for the discounted days. The header is not written here: the
    // header's rewrite after the concepts stores the severance figures, and a run that
    // stopped before it would leave these half-computed ones stored.
    void RECALCULA_INTERES() {
        if (debugging())
            debug(" Empleado " + EMP.EMPLEADO.clip() + " recalcula_interes LQE:TIEMP_DSCTO " +
                  num_interest(LQE.TIEMP_DSCTO) + " LQE:DIAS_P_C " + num_interest(LQE.DIAS_P_C) +
                  " LQE:TIEMP_DSCTO " + num_interest(LQE.TIEMP_DSCTO) + " Sobre Cesantias " +
                  num_interest(LQE.CES_PAGAR) + " LQE:Por_Int " + num_interest(LQE.POR_INT));
        if (LQE.TIEMP_DSCTO <= 0 || LDV.DIAS_P_C <= 0) return;
        Vlr_int = LQE.CES_PAGAR * LQE.POR_INT / 100;
        W_VALOR = (LDV.DIAS_P_C + LQE.TIEMP_DSCTO) * Vlr_int / LDV.DIAS_P_C;
        LQE.INT_PAGAR = W_VALOR;
        if (debugging())
            debug(" Empleado " + EMP.EMPLEADO.clip() + " FIN recalcula_interes LQE:TIEMP_DSCTO " +
                  num_interest(LQE.TIEMP_DSCTO) + " Vlr_int$ " + num_interest(Vlr_int) +
                  " Ldv:DIAS_P_C " + num_interest(LDV.DIAS_P_C) + " LQE:TIEMP_DSCTO " +
                  num_interest(LQE.TIEMP_DSCTO) + " w_Valor " + num_interest(W_VALOR));
    }

    void run() {
        DEBUG = static_cast<std::uint8_t>(
            settlement::to_long(settlement::variable_number("Ldf:Debug")));
        W_VALOR = LQD.VALOR;
        W_HORAS = 0;
        LIQUIDA();
        if (W_VALOR <= 0) return;
        // The line carries the percentage as its days and the severance to pay as its base.
        LDV.SAL_PRO_CPT = LQE.CES_PAGAR;
        GLO.TAB_N.buffer.PORCENTAJE = LQE.POR_INT;
        GRABARLQD(TBC.CONCEPTO.str(), LQE.POR_INT, W_HORAS, W_VALOR, LDV.SAL_PRO_CPT);
    }
};

}  // namespace

void LDF02() {
    Ldf02{}.run();
}
