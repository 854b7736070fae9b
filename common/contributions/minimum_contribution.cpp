// The minimum social-security contribution of one service for a number of days of a year:
// from the yearly tables of minimum amounts, or worked out from the year's minimum wage by
// the rounding of the later decree ("Autol:NuevRedon" = "S").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/contributions.h"
#include "common/params.h"
#include "common/rounding.h"
#include "data/tables/emp.h"
#include "data/tables/esso.h"
#include "data/tables/vsy.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// Works out one contribution per call: run() reads the settings, then the service goes either to
// the minimum-wage rounding or to the yearly tables. The steps hand values on through fields
// rather than return values: IBC_NUEVO leaves BASE, the rate goes into TARIFA_FINAL, and their
// product ends in RESULTADO. The wage itself travels through the shared VSY, so SALARIO_MINIMO has
// to run before any step that computes a base. A result of 0 means that nothing was found or due,
// and it is logged.
struct ORedMin {
    std::string SERVICIO_ARG;  // the caller's service text, unchanged
    std::string SERVICIO;      // clipped
    std::string ANO;           // clipped
    std::int32_t DIAS = 0;
    // Not constant during a run: risk_class and yearly_minimum take it by reference and can
    // rewrite it, so 0.522 becomes 5.22 and later trace lines show the new form.
    double TARIFA = 0;
    std::string TIPO_COT;  // contributor type, clipped
    double BASE = 0;
    double TARIFA_FINAL = 0;
    double RESULTADO = 0;
    bool DEBUG = false;
    rt::String<5> NUEV_REDON;
    rt::String<4> TARIFA_ESP;

    void trace(const std::string& line) const {
        if (DEBUG) trace_line(line);
    }
    bool NUEVO() const { return NUEV_REDON.clip() == "S"; }
    // The social-protection floor, whose contributions are not those of a wage.
    bool PISO() const { return TIPO_COT == "65" || TIPO_COT == "66"; }

    // Runs before everything else, because trace() stays silent until DEBUG is set.
    void LEER_DEBUG() {
        const auto on = static_cast<std::uint8_t>(rt::to_long(
            LEERVSV("Bram:O_RedMinDebug", 0, "Debug de la funcion O_RedMin", "Numerica", "0")));
        const rt::String<20> only_for =
            LEERVSV("Bram:O_RedMinDebugE", 0, "Debug de la funcion O_RedMin", "Alfanumerica", "");
        // An employee named for the trace decides alone, whatever the first switch says.
        DEBUG = only_for.blank() ? on != 0 : only_for.clip() == EMP.EMPLEADO.clip();
    }

    void LEER_TARIFA_ESP() {
        // Used by both ways of calculating: SALUD_TARIFA tests it, and TABLAS_ANUALES passes it on
        // to choose the special table.
        TARIFA_ESP = LEERVSV("Sys:TarifaEspSalud", 0, "Tarifa Especial Salud", "Alfanumerica", "");
    }

    // The year's minimum wage into VSY; 0 and a warning when the year has none.
    void SALARIO_MINIMO() {
        VSY.SAL_MIN_LEGA = rt::to_number(LEERESSO_P(ANO, "SALARIOS", 1));
        // Without a positive wage, IBC_NUEVO leaves BASE at 0 for wage contributors, so their
        // contributions come out as 0 too.
        if (VSY.SAL_MIN_LEGA > 0) return;
        show_notice("Tabla ESSO SAL_MIN_LEGA = 0, para el año " + ANO, "Atención",
                    rt::Icon::Question, "Tabla ESSO SAL_MIN_LEGA = 0, Atención para el año " + ANO);
        ESSO.clear();
        VSY.SAL_MIN_LEGA = 0;
    }

    // ---- The rounding of the minimum wage ------------------------------------------------
    void IBC_NUEVO() {
        // Read for every contributor type, although only types 65 and 66 use it, because the trace
        // below reports it.
        const double piso = rt::to_number(
            LEERVSV("Sys:IbcCot65_66", 0, "Ibc Piso protección Social", "Numerica", "33334"));
        trace(" IBC_NUEVO DIAS " + rt::num_text(DIAS) + " SAL_MIN_LEGA " +
              rt::num_text(VSY.SAL_MIN_LEGA) + " AÑO " + ANO + " TIPO COTIZANTE " + TIPO_COT +
              " Sys:IbcCot65_66 " + rt::num_text(piso));
        if (PISO()) {
            // The floor's base is the parameter as it stands, not scaled by DIAS. A negative
            // parameter is ignored and BASE keeps its initial 0.
            if (piso >= 0) BASE = piso;
            BASE = O_REDONDEO(BASE, "1", 0);
        } else if (VSY.SAL_MIN_LEGA > 0) {
            // A thirtieth of the wage for each day: 900000 over 10 days gives 300000 before
            // rounding. DIAS isn't limited here, whereas the yearly tables accept only 1 to 30.
            BASE = O_REDONDEO(VSY.SAL_MIN_LEGA / 30 * DIAS, "1", 0);
        }
        trace(" IBC_NUEVO DIAS " + rt::num_text(DIAS) + " BASE " + rt::num_text(BASE));
    }

    // A contribution of the final rate on the base of the days, rounded up to the hundred;
    // 0 for the social-protection floor.
    void APORTE_NUEVO(const std::string& rule, double final_rate) {
        trace(" " + rule + " DIAS " + rt::num_text(DIAS) + " TARIFA " + rt::num_text(TARIFA) +
              " TIPO COTIZANTE " + TIPO_COT);
        // Leaves before IBC_NUEVO, so neither the wage nor the rate matters for these types.
        // PENSION has its own method because there the floor does pay.
        if (PISO()) {
            BASE = 0;
            RESULTADO = 0;
            trace(" " + rule + " TIPO COTIZANTE " + TIPO_COT + " BASE " + rt::num_text(BASE));
            return;
        }
        IBC_NUEVO();
        TARIFA_FINAL = final_rate;
        trace(" " + rule + " TARIFA FINAL " + rt::num_text(TARIFA_FINAL) + " TARIFA " +
              rt::num_text(TARIFA) + " BASE " + rt::num_text(BASE));
        // The rate is a percentage, hence the division by 100: a base of 300000 at 12.5 gives
        // 37500 before rounding.
        RESULTADO = O_REDONDEO(BASE * TARIFA_FINAL / 100, "2", 0);
        trace(" " + rule + " RESULTADO " + rt::num_text(RESULTADO) + " DIAS " + rt::num_text(DIAS) +
              " TARIFA FINAL " + rt::num_text(TARIFA_FINAL) + " BASE " + rt::num_text(BASE));
    }

    // The special switch wins over whatever rate the caller gave. A rate of 0 means the general
    // 12.5, while one that isn't listed returns 0 and so makes the contribution 0.
    double SALUD_TARIFA() const {
        if (TARIFA_ESP.clip() == "S") return 11;
        for (double r : {8.5, 4.0, 12.0, 8.0, 10.0, 12.5}) {
            // Returns the listed constant, not TARIFA, so a small binary difference in the
            // caller's rate doesn't reach the product.
            if (rt::same_decimal(TARIFA, r)) return r;
        }
        return rt::same_decimal(TARIFA, 0) ? 12.5 : 0;
    }

    // Accepts some rates as a percentage or as a fraction, so 26 and 0.26 both give 26. Unlike
    // SALUD_TARIFA, it never returns 0: a rate that matches no row, 0 included, falls to 16.
    double PENSION_TARIFA() const {
        struct Rate {
            double given;
            double final_rate;
        };
        static constexpr Rate kRates[] = {{26, 26}, {0.26, 26}, {12, 12}, {0.12, 12},
                                          {3, 3},   {30, 3},    {0.03, 3}};
        for (const auto& r : kRates) {
            if (rt::same_decimal(TARIFA, r.given)) return r.final_rate;
        }
        return 16;
    }

    void PENSION_NUEVO() {
        const double cotizacion = rt::to_number(
            LEERVSV("Sys:Cot65_66", 0, "Cotización Piso protección Social", "Numerica", "5000"));
        trace(" PENSION_NUEVO DIAS " + rt::num_text(DIAS) + " TARIFA " + rt::num_text(TARIFA) +
              " TIPO COTIZANTE " + TIPO_COT + " Sys:Cot65_66 " + rt::num_text(cotizacion));
        // Called before the floor test so that BASE is set for the floor's trace as well; the
        // floor's result doesn't depend on it.
        IBC_NUEVO();
        if (PISO()) {
            // The floor pays the fixed contribution of its base, as the parameter keeps it.
            RESULTADO = cotizacion > 0 ? cotizacion : 0;
            trace(" PENSION_NUEVO TIPO COTIZANTE " + TIPO_COT + " BASE " + rt::num_text(BASE) +
                  " RESULTADO " + rt::num_text(RESULTADO));
            return;
        }
        TARIFA_FINAL = PENSION_TARIFA();
        trace(" PENSION_NUEVO TARIFA FINAL " + rt::num_text(TARIFA_FINAL) + " TARIFA " +
              rt::num_text(TARIFA) + " BASE " + rt::num_text(BASE));
        RESULTADO = O_REDONDEO(BASE * TARIFA_FINAL / 100, "2", 0);
        trace(" PENSION_NUEVO RESULTADO " + rt::num_text(RESULTADO) + " DIAS " +
              rt::num_text(DIAS) + " TARIFA FINAL " + rt::num_text(TARIFA_FINAL) + " BASE " +
              rt::num_text(BASE));
    }

    void NUEVO_REDONDEO() {
        if (SERVICIO == "IBC") {
            IBC_NUEVO();
            // For this service the base is itself the answer; no rate is applied.
            RESULTADO = BASE;
        } else if (SERVICIO == "ICBF") {
            APORTE_NUEVO("ICBF_NUEVO", 3);
        } else if (SERVICIO == "SENA") {
            APORTE_NUEVO("SENA_NUEVO", 2);
        } else if (SERVICIO == "CAJA") {
            APORTE_NUEVO("CAJA_NUEVO", 4);
        } else if (SERVICIO == "RIESGOS") {
            // The class has to be found first, since this call may change TARIFA, which
            // APORTE_NUEVO then traces. The rate applied is the class's percentage, not the
            // tenfold form: 5.22 is charged as 0.522. A rate of no class gives 0.
            const contributions::RiskClass c = contributions::risk_class(TARIFA);
            APORTE_NUEVO("ARP_NUEVO", contributions::risk_class_rate(c));
        } else if (SERVICIO == "SALUD") {
            APORTE_NUEVO("SALUD_NUEVO", SALUD_TARIFA());
        } else if (SERVICIO == "PENSION") {
            PENSION_NUEVO();
        }
    }

    void TABLAS_ANUALES() {
        const std::optional<double> amount =
            contributions::yearly_minimum(SERVICIO, ANO, DIAS, TARIFA, TARIFA_ESP.str(), DEBUG);
        // With no table or no amount for the days, RESULTADO keeps the 0 that run() gave it.
        if (amount) RESULTADO = *amount;
    }

    void SERVICE() {
        // The match is exact, capitals included. Any other service leaves RESULTADO at 0.
        if (SERVICIO != "IBC" && SERVICIO != "SALUD" && SERVICIO != "PENSION" &&
            SERVICIO != "RIESGOS" && SERVICIO != "CAJA" && SERVICIO != "SENA" &&
            SERVICIO != "ICBF") {
            return;
        }
        // Has to come before the branch, since both sides read TARIFA_ESP.
        if (SERVICIO == "SALUD") LEER_TARIFA_ESP();
        trace(" INICIA " + SERVICIO + " AÑO " + ANO + " DIAS " + rt::num_text(DIAS) + " TARIFA " +
              rt::num_text(TARIFA) + " Autol:NuevRedon " + NUEV_REDON.str());
        if (NUEVO()) {
            NUEVO_REDONDEO();
        } else {
            TABLAS_ANUALES();
        }
        trace(" TERMINA " + SERVICIO + " RESULTADO " + rt::num_text(RESULTADO));
    }

    double run() {
        LEER_DEBUG();
        NUEV_REDON = LEERVSV("Autol:NuevRedon", 0, "Redondeo Decreo 1990", "Alfanumerica", "N");
        if (DEBUG) {
            trace_line("");
            trace_line("********* Entrando funcion O_REDMIN *****************");
            trace_line(" SERVICIO        = " + SERVICIO_ARG);
            trace_line(" AÑO             = " + ANO);
            trace_line(" DIAS            = " + rt::num_text(DIAS));
            trace_line(" TARIFA          = " + rt::num_text(TARIFA));
            trace_line(" Autol:NuevRedon = " + NUEV_REDON.str());
        }
        RESULTADO = 0;
        {
            // Only the wage lookup needs ESSO; the yearly amounts come from a data file. The inner
            // block ends the object's life before the closing trace.
            rt::OpenedHere esso(ESSO, NUEVO());
            // Comes before SERVICE() because IBC_NUEVO reads the wage from VSY.
            if (NUEVO()) SALARIO_MINIMO();
            SERVICE();
            trace(" REDONDEO          = " + rt::num_text(RESULTADO) + " Wep:TipoRedondeo ");
            // Reached by an unknown service, a missing wage or table, an unmatched rate, and the
            // floor types outside PENSION and IBC. It calls trace_line directly, so these lines
            // are written even with DEBUG off, and the caller still receives the value.
            if (RESULTADO <= 0) {
                trace_line(" --El REDONDEO PARA EL SERVICIO " + SERVICIO + " | " +
                           " no se encuentra definido para el Año " + ANO);
                trace_line(" LA TARIFA  " + rt::num_text(TARIFA) + " | " + " los Dias   " +
                           rt::num_text(DIAS) + " | " + " debe los redondeo");
            }
        }
        if (DEBUG) {
            trace_line("********* Saliendo funcion O_REDMIN *****************");
            trace_line("");
        }
        return RESULTADO;
    }
};

}  // namespace

// The unnamed argument is ignored. The rate arrives by value, so rewriting TARIFA never changes
// the caller's variable.
double O_REDMIN(std::string_view service, std::string_view year, std::int32_t days, std::uint8_t,
                double rate, std::string_view contributor_type) {
    ORedMin r;
    r.SERVICIO_ARG = std::string(service);
    r.SERVICIO = rt::clip(service);
    r.ANO = rt::clip(year);
    r.DIAS = days;
    r.TARIFA = rate;
    r.TIPO_COT = rt::clip(contributor_type);
    return r.run();
}
