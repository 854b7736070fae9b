// The bracket lookup: the rows of a class read in order of lower limit until one holds the
// base, with the limits brought into the payment currency when the concept pays in
// another currency than the one the table is kept in.
#include <cstdint>
#include <string>

#include "common/bram.h"
#include "common/incometax.h"
#include "common/rounding.h"
#include "data/globals.h"
#include "data/tables/lqe.h"
#include "data/tables/tim.h"
#include "data/tables/vld.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// A switch read from a concept variable as a number: anything but 0 is on.
std::uint8_t numeric_switch(std::string_view value) {
    return rt::to_number(value) != 0 ? 1 : 0;
}

struct OTabImp {
    std::string_view CLASE;
    double BASE = 0;
    rt::String<20> MND_PATRON;  // currency the table's amounts are kept in
    rt::String<20> MND_PAGO;    // currency of the payment
    double TIMLIMITE_INF = 0;   // the bracket's limits in the payment currency
    double TIMLIMITE_SUP = 0;
    long RANGOS = 0;  // brackets read
    std::uint8_t ENCONTRO = 0;
    std::uint8_t DEBUG = 0;
    rt::Date FECHA;  // date whose rate converts the limits
    rt::CString<10040> FILTRADO;

    std::string concepto() const { return TBC.CONCEPTO.clip(); }
    bool settlement_concept() const { return !TBC.POL_DEF.blank(); }
    void trace(const std::string& line) const {
        if (DEBUG) trace_line(line);
    }

    // The two currencies, from the concept's variables; both stay blank when the concept
    // does not ask for a conversion.
    void MONEDAS() {
        MND_PATRON = "";
        MND_PAGO = "";
        long otra_moneda = rt::to_long(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "TIMOtraMoneda"));
        if (otra_moneda == 0) return;
        if (settlement_concept()) {
            DEBUG = numeric_switch(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Ldf:Debug"));
        }
        trace(" tbc:concepto " + concepto() + " TIMOtraMoneda " + rt::num_text(otra_moneda) +
              " tbc:Pol_def " + TBC.POL_DEF.clip());
        MND_PATRON = VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "TIMMND_PATRON");
        trace(" tbc:concepto " + concepto() + " TIMMND_PATRON " + MND_PATRON.clip());
        if (MND_PATRON.blank()) return;
        MND_PAGO = VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "TIMMND_PAGO");
        trace(" tbc:concepto " + concepto() + " TIMMND_PAGO " + MND_PAGO.clip() + " Base_Imp " +
              rt::num_text(BASE));
    }

    // A limit of the table in the payment currency.
    double CONVERTIR(double limite) {
        if (MND_PATRON.blank() || MND_PAGO.blank()) return limite;
        std::string_view regla;
        FECHA = rt::no_date;
        if (settlement_concept()) {
            // A settlement is converted at the rate of the last day worked.
            regla = "J";
            FECHA = LQE.F_RETIRO;
            if (VLD.F_RET_INCL == "S") FECHA = FECHA - 1;
        }
        double valor = O_MULTIPLEMND(regla, limite, MND_PATRON.str(), MND_PAGO.str(), FECHA,
                                     rt::no_date, rt::no_date, "", DEBUG);
        if (DEBUG)
            trace("  fin convertir LOC:VALOR " + rt::num_text(valor) + " MND_PATRON " +
                  MND_PATRON.clip() + " MND_PAGO " + MND_PAGO.clip());
        return valor;
    }

    std::uint8_t run() {
        rt::OpenedHere tim(TIM);
        MONEDAS();
        DEBUG = numeric_switch(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Debug"));
        std::string clase = rt::clip(CLASE);
        if (DEBUG)
            trace(" ---***INICIA O_TABIMP TABLA " + clase + " Base_Imp " + rt::num_text(BASE));
        FILTRADO = "SELECT * FROM TIM  WHERE TIM.CLASE_TIMP = " + FNSQLFMT(CLASE) +
                   " ORDER BY TIM.LIMITE_INF";
        std::string stmt = FILTRADO.clip();
        trace(stmt);
        if (!TIM.send_sql(stmt)) {
            web_aware_sql_failure(stmt);
        } else {
            while (TIM.next()) {
                TIMLIMITE_INF = CONVERTIR(TIM.LIMITE_INF);
                TIMLIMITE_SUP = CONVERTIR(TIM.LIMITE_SUP);
                ++RANGOS;
                // The bracket's lines are built only while traced: a row at a time, they were
                // most of the lookup's work.
                std::string limites;
                if (DEBUG) {
                    limites = " Base_Imp " + rt::num_text(BASE) + " loc:TIMLimite_Inf " +
                              rt::num_text(TIMLIMITE_INF) + " loc:TIMLimite_Sup " +
                              rt::num_text(TIMLIMITE_SUP);
                    trace(" rangota# " + rt::num_text(RANGOS) + limites);
                }
                if (TIMLIMITE_INF <= BASE && BASE <= TIMLIMITE_SUP) {
                    ENCONTRO = 1;
                    if (DEBUG) trace(" Encontro tope w_TImp# " + rt::num_text(ENCONTRO) + limites);
                    break;
                }
            }
        }
        if (DEBUG)
            trace(" ---***FIN O_TABIMP TABLA " + clase + " Base_Imp " + rt::num_text(BASE) +
                  " w_TImp#" + rt::num_text(ENCONTRO));
        if (!ENCONTRO) TIM.clear();
        return ENCONTRO;
    }
};

}  // namespace

std::uint8_t O_TABIMP(std::string_view table_class, double base) {
    OTabImp lookup;
    lookup.CLASE = table_class;
    lookup.BASE = base;
    return lookup.run();
}
