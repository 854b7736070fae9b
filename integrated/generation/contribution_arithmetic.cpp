// The contribution arithmetic every line builder of the return uses: a monthly base and
// days into the contribution base of a service, rounded, raised to the legal minimum and cut
// at the cap; the base and a rate into the rounded contribution, never below the legal
// minimum and, once the cap was reached, never above the cap's contribution; and the
// integral salary and the cap of a novelty.
#include <string>

#include "common/contributions.h"
#include "common/rounding.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/vsy.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

std::string service_of(const rt::TextStorage& s) {
    return rt::upper(s.clip());
}

bool is_parafiscal(const std::string& service) {
    return service == "CAJA" || service == "SENA" || service == "ICBF";
}

}  // namespace

// Without the upward rounding a value exactly half a step above a multiple goes down: the
// tiny subtraction before the rounding to the nearest step.
double Wingenmua17::peso_rounded(double x) const {
    return nuev_redon() ? redondeo(x, "1") : rt::round_to(x - 0.0000001, 1);
}

double Wingenmua17::thousand_rounded(double x) const {
    return nuev_redon() ? redondeo(x, "1") : rt::round_to(x - 0.00000001, 1000);
}

double Wingenmua17::hundred_rounded(double x) const {
    return nuev_redon() ? redondeo(x, "2") : rt::round_to(x - 0.00000001, 100);
}

double Wingenmua17::contribution_cap_rounded(double x) const {
    return nuev_redon() ? redondeo(x, "2") : rt::round_to(x - 0.001, 100);
}

double Wingenmua17::base_cap_rounded(double x) const {
    return nuev_redon() ? redondeo(x, "1") : rt::round_to(x - 0.001, 1000);
}

void Wingenmua17::last_digits(double value, std::size_t count) {
    const std::string text = rt::clip(rt::num_text(value));
    module_state().LONG = static_cast<std::int32_t>(text.size());
    module_state().ULTDIG = static_cast<std::int32_t>(
        rt::to_long(text.size() >= count ? text.substr(text.size() - count) : text));
}

void Wingenmua17::REDONDEAR_() {
    if (MUADIAS <= 0) {
        IBC = 0;
        trace(" REDONDEAR_ division por cero MUADIAS 0 EMPLEADO " + MUA.EMPLEADO.clip() +
              " SERVICIO " + SERVICIO.clip());
        return;
    }
    DATO = MUAIBC / MUADIAS * DIAS;
    IBC = peso_rounded(DATO);
    debug(" REDONDEAR_ MUAIBC " + rt::num_text(MUAIBC) + " MUADIAS " + std::to_string(MUADIAS) +
          " LOC:DIAS " + std::to_string(DIAS) + " LOC:IBC " + rt::num_text(IBC));
    CALCULA_IBC();
}

void Wingenmua17::CALCULA_IBC() {
    SALARIOIBC = thousand_rounded(IBC);
    const std::string service = service_of(SERVICIO);
    const std::string adjust = rt::upper(P.Tosk4_ParafAjustMin.clip());
    if (service == "CAJA" && adjust != "S" && adjust != "A") {
        // The fund without the minimum adjustment: neither minimum nor cap.
        IBCM = SAL_MIN = IBCF = SALARIOIBC;
    } else {
        IBCM = SAL_MIN = O_REDMIN("IBC", VAR.ANO_A.clip(), DIAS, DEBUG);
        REDONDEO_MIN_MAX();
    }
    debug(" CALCULA_IBC " + service + " LOC:IBC " + rt::num_text(IBC) + " LOC:SALARIOIBC " +
          rt::num_text(SALARIOIBC) + " LOC:IBCM " + rt::num_text(IBCM) + " LOC:IBCF " +
          rt::num_text(IBCF));
}

void Wingenmua17::REDONDEO_MIN_MAX() {
    // The thousand rounding went below the minimum: the unrounded base stays.
    if (SAL_MIN > SALARIOIBC && IBC > SALARIOIBC) SALARIOIBC = IBC;
    IBCF = SALARIOIBC;
    if (IBCM > IBCF) {
        IBCF = IBCM;
        IBC = IBCM;
    }
    VERIFICA_TOPE_MAX();
    if (module_state().TOPEMAX > 0 && module_state().TOPEMAX < IBCF) IBCF = module_state().TOPEMAX;
    debug(" REDONDEO_MIN_MAX LOC:SALARIOIBC " + rt::num_text(SALARIOIBC) + " LOC:IBCF " +
          rt::num_text(IBCF) + " TOPEMAX$ " + rt::num_text(module_state().TOPEMAX));
}

void Wingenmua17::VERIFICA_TOPE_MAX() {
    module_state().TOPEMAX = 0;
    const std::string service = service_of(SERVICIO);
    if (is_parafiscal(service)) return;
    module_state().TOPEMAX = rt::truncate(TOPE_MAX);
    last_digits(module_state().TOPEMAX, 3);
    if (nuev_redon()) {
        module_state().TOPEMAX = redondeo(module_state().TOPEMAX, "1");
    } else if (module_state().ULTDIG <= 500) {
        module_state().TOPEMAX = base_cap_rounded(module_state().TOPEMAX);
    }
    // A cap of 0 is no cap: the mark would cap every contribution at 0.
    if (module_state().TOPEMAX > 0 && module_state().TOPEMAX <= IBCF) MNJTOPMAX = 1;
    debug(" VERIFICA_TOPE_MAX TOPEMAX$ " + rt::num_text(module_state().TOPEMAX) + " LONG# " +
          std::to_string(module_state().LONG) + " ULTDIG# " +
          std::to_string(module_state().ULTDIG) + " LOC:MNJTOPMAX " + std::to_string(MNJTOPMAX));
}

void Wingenmua17::REDONDEAR_APOR() {
    APORTE = hundred_rounded(IBCF * tarifa);
    TARIFAD = tarifa * 100;
    const std::string service = service_of(SERVICIO);
    const std::string year = VAR.ANO_A.clip();
    const std::string adjust = rt::upper(P.Tosk4_ParafAjustMin.clip());
    // The rates are fractions of a division by 1000 or these literals: equal as written.
    if (service == "SALUD") {
        if (module_state().TIPOREG == 2 && tarifa == 0.085) {
            APORT_MIN = O_REDMIN("SALUD", year, DIAS, DEBUG, 8.5);
        } else if (tarifa == 0.04) {
            APORT_MIN = O_REDMIN("SALUD", year, DIAS, DEBUG, 4);
        } else {
            APORT_MIN = O_REDMIN("SALUD", year, DIAS, DEBUG);
        }
    } else if (service == "PENSION") {
        APORT_MIN = O_REDMIN("PENSION", year, DIAS, DEBUG, tarifa);
    } else if (service == "RIESGOS") {
        APORT_MIN = O_REDMIN("RIESGOS", year, DIAS, DEBUG, TARIFAD);
    } else if (is_parafiscal(service)) {
        APORT_MIN = adjust == "S" || adjust == "A" ? O_REDMIN(service, year, DIAS, DEBUG) : APORTE;
    }
    if (APORT_MIN >= APORTE) {
        // A line at the minimum is never capped.
        APORTE = COTIZA = APORT_MIN;
    } else {
        APORTE_MAX();
        COTIZA = APORTE;
    }
    debug(" REDONDEAR_APOR " + service + " LOC:IBCF " + rt::num_text(IBCF) + " LOC:tarifa " +
          rt::num_text(tarifa) + " LOC:APORT_MIN " + rt::num_text(APORT_MIN) + " LOC:COTIZA " +
          rt::num_text(COTIZA));
}

void Wingenmua17::APORTE_MAX() {
    if (MNJTOPMAX == 0 || is_parafiscal(service_of(SERVICIO))) return;
    if (module_state().TOPEMAX <= 0) return;  // no cap in force
    APORTEMAX = rt::truncate(module_state().TOPEMAX * tarifa);
    last_digits(APORTEMAX, 2);
    const double r = contribution_cap_rounded(APORTEMAX);
    if (module_state().ULTDIG <= 50) APORTEMAX = r;
    if (APORTEMAX < APORTE) APORTE = APORTEMAX;
    debug(" APORTE_MAX LOC:APORTEMAX " + rt::num_text(APORTEMAX) + " ULTDIG# " +
          std::to_string(module_state().ULTDIG) + " LOC:APORTE " + rt::num_text(APORTE));
}

void Wingenmua17::CALCULA_IBC_IR() {
    NVS.restore(QNVS.buffer.NVS);
    COD_NOVEDAD = NVS.COD_NOVEDAD.str();
    DIAS = MUADIAS = NVS.DIAS;
    SALARIO = MUAIBC = NVS.SALARIO;
    DATO = MUAIBC / 30 * MUADIAS;
    if (rt::upper(P.TOSK4_PropDliIR.clip()) == "V" && VALORVST > 0) DATO += VALORVST;
    IBC = peso_rounded(DATO);
    CALCULA_IBC();
    REDONDEAR_APOR();
}

void Wingenmua17::SALARIONVSINT() {
    // The entry being built is in NVS's buffer. A blank relation of the year names no
    // integral salary.
    if (VSY.REL_SALIN.blank() || VSY.REL_SALIN.clip() != EMP.REL_LABORAL.clip() ||
        EMP.FACT_PREST <= 0) {
        return;
    }
    const std::string kind = P.TOSK4_SALARIOINT.clip();
    if (kind == "100") {
        NVS.SALARIO = rt::round_to(NVS.SALARIO / (1 - EMP.FACT_PREST / 100), 1);
    } else if (kind == "70") {
        NVS.SALARIO = rt::round_to(NVS.SALARIO * (1 - EMP.FACT_PREST / 100), 1);
    }
}

void Wingenmua17::TOPE_MAX_SLN() {
    module_state().TOPEMAX = 0;
    if (TOPE_MAX <= 0 || NVS.SALARIO <= TOPE_MAX) return;
    REDONDEAR_TOPEMAX();
    NVS.SALARIO = module_state().TOPEMAX;
    REDONDEAR_APORTEMAX();
    // A rounding to a step of 0 leaves the product as it is.
    NVS.VALOR = module_state().TOPEMAX * module_state().CSS_RECONOCE / 100;
    MNJTOPMAX = 1;
    debug(" TOPE_MAX_SLN NVS:SALARIO " + rt::num_text(NVS.SALARIO) + " NVS:VALOR " +
          rt::num_text(NVS.VALOR) + " TOPEMAX$ " + rt::num_text(module_state().TOPEMAX));
}

void Wingenmua17::REDONDEAR_TOPEMAX() {
    module_state().TOPEMAX = TOPE_MAX;
    last_digits(module_state().TOPEMAX, 3);
    const double r = base_cap_rounded(module_state().TOPEMAX);
    if (module_state().ULTDIG <= 500) module_state().TOPEMAX = r;
}

void Wingenmua17::REDONDEAR_APORTEMAX() {
    module_state().TOPEMAX = rt::truncate(TOPE_MAX / 30 * NVS.DIAS);
    last_digits(module_state().TOPEMAX, 3);
    const double r = base_cap_rounded(module_state().TOPEMAX);
    if (module_state().ULTDIG <= 500) module_state().TOPEMAX = r;
}

}  // namespace TOSK4
