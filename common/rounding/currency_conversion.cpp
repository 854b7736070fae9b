// Conversion of an amount between two currencies with the exchange rates of MNDC, the
// rate chosen by one of four rules, and the product rounded by a rounding code.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/periods.h"
#include "common/rounding.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/mndc.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

struct OMultipleMnd {
    std::string REGLA;  // rate rule, clipped and upper-cased
    double VALOR = 0;
    std::string ORIGEN, DESTINO;
    rt::Date FECHA, F_INICIAL, F_FINAL;
    std::string REDONDEO;  // rounding code, clipped and upper-cased
    bool DEBUG = false;
    double TASA = 0;         // the rate found
    double DIAS = 999999;    // best distance in days so far
    double DIASACT = 0;      // distance of the row being read
    std::int32_t NTASA = 0;  // rates averaged
    std::string FILTRADO;

    // Every rule but the exact date reads all the rates of the pair in date order.
    bool LEER_TASAS() {
        FILTRADO =
            rt::clip("SELECT * FROM MNDC  WHERE MNDC.ORIGEN = " + FNSQLFMT(ORIGEN) + " AND " +
                     " MNDC.DESTINO = " + FNSQLFMT(DESTINO) + " ORDER BY MNDC.FECHA ");
        if (!MNDC.send_sql(FILTRADO)) {
            web_aware_sql_failure(FILTRADO);
            return false;
        }
        return true;
    }

    void TASA_PERIODO() {
        fetch_current_period();
        if (LEER_TASAS()) {
            while (MNDC.next()) {
                if (MNDC.FECHA == CPR.FECHATASA) {
                    TASA = MNDC.TASA;
                    break;
                }
            }
        }
        if (DEBUG) {
            trace_line(" Fecha " + trace_date(CPR.FECHATASA) + " Tasa " + rt::num_text(TASA) +
                       " ORIGEN " + ORIGEN + " DESTINO " + DESTINO);
        }
    }

    void TASA_EXACTA() {
        MNDC.clear();
        MNDC.ORIGEN = ORIGEN;
        MNDC.FECHA = FECHA;
        MNDC.DESTINO = DESTINO;
        if (MNDC.get(MNDC.MNDCLLAVE)) TASA = MNDC.TASA;
    }

    void TASA_CERCANA() {
        if (!LEER_TASAS()) return;
        while (MNDC.next()) {
            DIASACT = std::fabs(static_cast<double>(MNDC.FECHA - FECHA));
            // Strictly smaller: of two rates equally near, the earlier one stays.
            if (DIASACT < DIAS) {
                DIAS = DIASACT;
                TASA = MNDC.TASA;
            }
        }
    }

    void TASA_PROMEDIO() {
        if (!LEER_TASAS()) return;
        double suma = 0;
        while (MNDC.next()) {
            if (MNDC.FECHA < F_INICIAL || MNDC.FECHA > F_FINAL) continue;
            suma += MNDC.TASA;
            ++NTASA;
            if (DEBUG) {
                trace_line("in:F_Inicial " + trace_date(F_INICIAL) + " in:F_Final " +
                           trace_date(F_FINAL) + " Mndc:Tasa " + rt::num_text(MNDC.TASA) +
                           " Fecha de la tabla tasa " + trace_date(MNDC.FECHA) + " Tasa " +
                           rt::num_text(suma));
            }
        }
        if (NTASA > 0) {
            TASA = suma / NTASA;
            if (DEBUG) {
                trace_line("Ultima fecha tasa " + trace_date(MNDC.FECHA) + " ultima tasa " +
                           rt::num_text(MNDC.TASA) + "  Tasa " + rt::num_text(TASA) + " ntasa# " +
                           rt::num_text(static_cast<long long>(NTASA)));
            }
        }
    }

    // The step of the rounding code; 0 for a code that asks for no rounding.
    double PASO() const {
        if (REDONDEO.empty() || REDONDEO == "U") return 1;
        if (REDONDEO == "D") return 10;
        if (REDONDEO == "C") return 100;
        if (REDONDEO == "M") return 1000;
        if (REDONDEO == "T") return 0.01;
        return 0;
    }

    double run() {
        rt::OpenedHere mndc(MNDC);
        rt::OpenedHere cpr(CPR);
        if (rt::clip(ORIGEN).empty() || rt::clip(DESTINO).empty()) return VALOR;
        if (REGLA.empty() || REGLA == "F") {
            TASA_PERIODO();
        } else if (REGLA == "J") {
            TASA_EXACTA();
        } else if (REGLA == "D") {
            TASA_CERCANA();
        } else if (REGLA == "P") {
            TASA_PROMEDIO();
        }
        if (TASA <= 0) {
            trace_line(" Tasa NO encontrada " + rt::num_text(TASA) + " Tipo " + REGLA + " Fecha " +
                       trace_date(CPR.FECHATASA) + " Conversion No Realizada");
            return VALOR;
        }
        const double producto = VALOR * TASA;
        const double paso = PASO();
        return paso > 0 ? rt::round_to(producto, paso) : producto;
    }
};

}  // namespace

double O_MULTIPLEMND(std::string_view rule, double value, std::string_view origin,
                     std::string_view destination, rt::Date date, rt::Date range_start,
                     rt::Date range_end, std::string_view rounding, std::uint8_t trace) {
    OMultipleMnd m;
    m.REGLA = rt::upper(rt::clip(rule));
    m.VALOR = value;
    m.ORIGEN = rt::clip(origin);
    m.DESTINO = rt::clip(destination);
    m.FECHA = date;
    m.F_INICIAL = range_start;
    m.F_FINAL = range_end;
    m.REDONDEO = rt::upper(rt::clip(rounding));
    m.DEBUG = trace != 0;
    return m.run();
}
