// Upward rounding of contribution bases, contributions and settlement amounts, to the
// unit or to the hundred, with a tolerance below which a fraction left by binary
// arithmetic is dropped instead of rounding up a whole unit.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/rounding.h"
#include "data/tables/emp.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace {

struct ORedondeo {
    double VALOR = 0;     // the caller's value
    std::string TIPO;     // the caller's rounding type, as given
    double ENTERO = 0;    // whole part
    double DECIMAL = 0;   // fraction, then the fraction that counts
    double LOCVALOR = 0;  // working value of the hundreds
    double RESULTADO = 0;
    bool DEBUG = false;

    void LEER_DEBUG() {
        const long on = static_cast<long>(rt::to_long(LEERVSV(
            "Bram:O_RedondeoDebug", 0, "Debug de la funcion O_Redeondeo", "Numerica", "0")));
        const rt::String<20> only_for = LEERVSV(
            "Bram:O_RedondeoDebugE", 0, "Debug de la funcion O_Redeondeo", "Alfanumerica", "");
        // An employee named for the trace decides alone, whatever the first switch says.
        if (!only_for.blank()) {
            DEBUG = only_for.clip() == EMP.EMPLEADO.clip();
        } else {
            DEBUG = on != 0;
        }
    }

    void trace(const std::string& line) const {
        if (DEBUG) trace_line(line);
    }

    // The tolerances and the order of the steps are those the contribution returns were
    // validated with; every intermediate is kept as a double.
    void POR_UNIDAD() {
        ENTERO = rt::truncate(VALOR);
        DECIMAL = VALOR - ENTERO;
        trace(" POR UNIDAD SUPERIOR VALOR ORIGINAL  VALOR " + rt::num_text(VALOR) + " ENTERO " +
              rt::num_text(ENTERO) + " DECIMAL " + rt::num_text(DECIMAL));
        DECIMAL = DECIMAL * 10000;
        trace(" DECIMAL * 10000  DECIMAL " + rt::num_text(DECIMAL));
        if (DECIMAL < 1) {
            DECIMAL = 0;
        } else {
            DECIMAL = DECIMAL / 10000;
        }
        trace(" AL FINAL DECIMAL  DECIMAL " + rt::num_text(DECIMAL));
        RESULTADO = DECIMAL > 0 ? ENTERO + 1 : ENTERO;
        trace(" 1. VALOR FINAL  LOC:VALOR " + rt::num_text(RESULTADO) + " LOC:ENTERO " +
              rt::num_text(ENTERO));
    }

    void POR_CIEN() {
        LOCVALOR = VALOR / 100;
        ENTERO = rt::truncate(LOCVALOR);
        DECIMAL = LOCVALOR - ENTERO;
        trace(" POR CIEN SUPERIOR VALOR ORIGINAL  VALOR " + rt::num_text(VALOR) + " LOC:VALOR " +
              rt::num_text(LOCVALOR) + " ENTERO " + rt::num_text(ENTERO) + " DECIMAL " +
              rt::num_text(DECIMAL));
        DECIMAL = DECIMAL * 1000000;
        trace(" DECIMAL * 1000000  DECIMAL " + rt::num_text(DECIMAL));
        if (DECIMAL <= 99) {
            DECIMAL = 0;
        } else {
            DECIMAL = DECIMAL / 1000000;
        }
        trace(" AL FINAL DECIMAL  DECIMAL " + rt::num_text(DECIMAL));
        LOCVALOR = DECIMAL > 0 ? ENTERO + 1 : ENTERO;
        trace(" 1. VALOR FINAL  LOC:VALOR " + rt::num_text(LOCVALOR) + " LOC:ENTERO " +
              rt::num_text(ENTERO));
        RESULTADO = LOCVALOR * 100;
        trace(" 2. VALOR FINAL  LOC:VALOR " + rt::num_text(RESULTADO));
    }

    double run() {
        LEER_DEBUG();
        if (DEBUG) {
            trace_line("");
            trace_line("********* Entrando funcion O_REDONDEO *****************");
            trace_line(" VALOR        = " + rt::num_text(VALOR));
            trace_line(" TIPO         = " + TIPO);
        }
        if (rt::equal_text(TIPO, "1")) {
            POR_UNIDAD();
        } else if (rt::equal_text(TIPO, "2")) {
            POR_CIEN();
        } else {
            RESULTADO = VALOR;
        }
        if (DEBUG) {
            trace_line(" FINAL REDONDEO VALOR FINAL " + rt::num_text(RESULTADO) +
                       " VALOR ORIGINAL " + rt::num_text(VALOR) + " TIPO " + TIPO);
            trace_line("********* Saliendo Funcion O_REDONDEO *****************");
            trace_line("");
        }
        return RESULTADO;
    }
};

}  // namespace

double O_REDONDEO(double value, std::string_view type, std::uint8_t) {
    ORedondeo r;
    r.VALOR = value;
    r.TIPO = std::string(type);
    return r.run();
}
