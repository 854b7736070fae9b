// The income and retirement intervals valued by sharing out the month's bases over the
// interval's days: a retirement's days counted from the income before it when asked, the
// suspensions that fall inside the interval, and the three ways of valuing the line (an
// ordinary line, a line after an apprentice's, and an apprentice's or student's line).
#include <string>

#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

bool one_of_generation_proration(const std::string& type,
                                 std::initializer_list<const char*> types) {
    for (const char* t : types) {
        if (type == t) return true;
    }
    return false;
}

}  // namespace

void Wingenmua17::RECALCULAR() {
    if (rt::upper(P.Autol_CtlNVSIgRtF.clip()) != "S") return;
    if (NVS.COD_NOVEDAD.clip() != PSS.NOVED_RET.clip()) return;
    // Only after an income of this split that lies after the period's first day, and up to
    // the retirement.
    if (!(FINICIALR < fingreso)) return;
    const double retired = NVS.F_INI.day_number();
    if (!(fingreso <= retired)) return;
    set_novelty_days(static_cast<std::int32_t>(rt::truncate(retired - fingreso + 1)));
    debug(" RECALCULAR DIAS " + std::to_string(NVS.DIAS));
}

void Wingenmua17::AUSENCIASIR() {
    DIA_SLN = 0;
    VAL_SLN = 0;
    APLI_PAR = "0";
    DIA_PAR1 = 0;
    VAL_PAR1 = 0;
    DIA_ARL1 = 0;
    VAL_ARL1 = 0;
    if (QSLN.records() == 0) return;
    const std::int32_t from = F_ININOV.day_number(), to = F_FINNOV.day_number();
    const rt::RecordSnapshot novelty = NVS.snapshot();
    for (const QslnEntry& e : QSLN.entries()) {
        const std::int32_t start = e.FINICIAL, end = e.FFINAL;
        if (!(start <= to && end >= from)) continue;
        NVS.restore(e.NVS);
        // Only the part inside the interval: its days, and the value in proportion.
        const std::int32_t inside = std::min(end, to) - std::max(start, from) + 1;
        const std::int32_t days = NVS.DIAS;
        const bool whole = days <= 0 || inside >= days;
        const double share = whole ? 1 : static_cast<double>(inside) / days;
        DIA_SLN += whole ? days : inside;
        VAL_SLN += whole ? NVS.VALOR : rt::round_to(NVS.VALOR * share, 1);
        APLI_PAR = e.APLI_PAR.str();
        if (e.APLI_PAR.clip() == "1") {
            DIA_PAR1 +=
                whole ? e.DIAS_PAR : static_cast<std::int32_t>(rt::round_to(e.DIAS_PAR * share, 1));
            VAL_PAR1 += whole ? e.VALOR_PAR : rt::round_to(e.VALOR_PAR * share, 1);
        }
    }
    NVS.restore(novelty);
    debug(" AUSENCIASIR " + line_date(F_ININOV) + " " + line_date(F_FINNOV) + " LOC:DIA_SLN " +
          std::to_string(DIA_SLN) + " LOC:VAL_SLN " + rt::num_text(VAL_SLN) + " LOC:APLI_PAR " +
          APLI_PAR.clip());
}

void Wingenmua17::PROPOR() {
    SALARIO = NVS.SALARIO;
    // An interval whose days all went to its suspensions gets no line of its own.
    if (NVS.DIAS <= 0) {
        SLN_SARP = 1;
        both_indicators = 1;
        debug(" PROPOR SIN DIAS LOC:DIA_SLN " + std::to_string(DIA_SLN));
        return;
    }
    module_state().TIPOREG = 1;
    COD_NOVEDAD = NVS.COD_NOVEDAD.str();
    DIAS = NVS.DIAS;
    SALARIO = rt::truncate(NVS.SALARIO);
    const std::string type = TIPO_COTIZ.clip();

    // The month's base over its days, for the interval's days.
    const auto prorate = [&](double base, std::int32_t days) {
        MUAIBC = base;
        MUADIAS = days;
        REDONDEAR_();
    };
    // What the earlier lines left of the month's base.
    const auto remainder = [&](double base, double taken) {
        MUAIBC = base - taken;
        MUADIAS = NVS.DIAS;
        if (nuev_redon()) {
            DATO = MUAIBC;
            IBC = redondeo(DATO, "1");
        } else {
            IBC = rt::round_to(MUAIBC - 0.0000001, 1);
        }
        CALCULA_IBC();
    };
    const auto value_at = [&](double rate) {
        tarifa = rate;
        REDONDEAR_APOR();
    };

    if (one_of_generation_proration(type, {"AS1", "AS2", "ES1", "20", "12", "19", "23"})) {
        // An apprentice or student: valued from the novelty's salary and days.
        LOC_APRENDIZ = 1;
        SERVICIO = "SALUD";
        tarifa = tarifas = 0.125;
        CALCULA_IBC_IR();
        IBCSF = IBCF;
        VALORSF = COTIZA;
        DIAS_S = DIAS;
        IBCSUMA += IBCF;
        DIASACUM += DIAS;
        if (type == "20") {
            SERVICIO = "PENSION";
            tarifa = MUA.PORC_PENSION;
            CALCULA_IBC_IR();
            IBCPE = IBCF;
            VALORPE = COTIZA;
            DIAS_P = DIAS;
        } else {
            tarifa = 0;
            IBCPE = VALORPE = 0;
            DIAS_P = 0;
        }
        SUBCTA_SOLIDARIDAD = SUBCTA_SUBSISTENCIA = 0;
        if (one_of_generation_proration(type, {"AS2", "19", "20"})) {
            SERVICIO = "RIESGOS";
            tarifa = MUA.PORC_ARP;
            CALCULA_IBC_IR();
            IBCRP = IBCF;
            VALORAR = COTIZA;
            DIAS_R = DIAS;
        } else {
            IBCRP = VALORAR = 0;
            DIAS_R = 0;
        }
        IBCSUMAR += IBCRP;
        DIASACUMR += DIAS_R;
        tarifa = 0;
        IBCCCF = VALORCCF = 0;
        DIAS_C = 0;
        VALORSENA = VALORICBF = 0;
    } else if (LOC_APRENDIZ == 1) {
        // After an apprentice's line: what is left of health and risks, the rest as the
        // line has it.
        SERVICIO = "SALUD";
        DIAS = NVS.DIAS;
        remainder(MUA.IBC_SALUD, IBCSUMA);
        tarifas = MUA.PORC_SALUD;
        value_at(MUA.PORC_SALUD);
        IBCSF = IBCF;
        VALORSF = COTIZA;
        DIAS_S = DIAS;
        IBCSUMA += IBCF;
        DIASACUM += DIAS;
        SALARIO = NVS.SALARIO;

        SERVICIO = "PENSION";
        tarifa = MUA.PORC_PENSION;
        IBCPE = MUA.IBC_PENSION;
        VALORPE = MUA.COTIZ_PENSION;
        DIAS_P = MUA.DIAS_PENS;
        SUBCTA_SOLIDARIDAD = MUA.SUBCTA_SOLIDARIDAD;
        SUBCTA_SUBSISTENCIA = MUA.SUBCTA_SUBSISTENCIA;
        IBCSUMAP += MUA.IBC_PENSION;
        DIASACUMP += MUA.DIAS_PENS;

        SERVICIO = "RIESGOS";
        DIAS = NVS.DIAS;
        remainder(MUA.IBC_ARP, IBCSUMAR);
        DIAS_P = DIAS;
        value_at(MUA.PORC_ARP);
        IBCRP = IBCF;
        VALORAR = COTIZA;
        DIAS_R = DIAS;
        IBCSUMAR += IBCF;
        DIASACUMR += DIAS;
        SALARIO = NVS.SALARIO;

        fund_as_the_line_has_it();
        IBCSUMAC += MUA.IBC_CCF;
        DIASACUMC += MUA.DIAS_CCF;
    } else {
        // An ordinary line: each base of the month shared out over the interval's days.
        SERVICIO = "SALUD";
        tarifa = MUA.PORC_SALUD;
        prorate(MUA.IBC_SALUD, MUA.DIAS_SALUD);
        const std::string code = rt::upper(MUA.COD_TIPO.clip());
        exoneration_mark = !one_of_generation_proration(code, {"12", "19", "20"}) &&
                                   rt::upper(MUA.ORIGEN.clip()) == "E"
                               ? 1
                               : 0;
        tarifas = exoneration_mark == 1 ? 0.04 : 0.125;
        value_at(tarifas);
        IBCSF = IBCF;
        VALORSF = COTIZA;
        DIAS_S = DIAS;
        IBCSUMA += IBCF;
        DIASACUM += DIAS;

        SERVICIO = "PENSION";
        DIAS = NVS.DIAS;
        tarifa = MUA.PORC_PENSION;
        prorate(MUA.IBC_PENSION, MUA.DIAS_PENS);
        value_at(MUA.PORC_PENSION);
        IBCPE = IBCF;
        VALORPE = COTIZA;
        DIAS_P = DIAS;
        SOLIDARIDAD();
        IBCSUMAP += IBCF;
        DIASACUMP += DIAS;

        // Risks on the health base of this line.
        SERVICIO = "RIESGOS";
        DIAS = NVS.DIAS;
        MUAIBC = IBCSF;
        MUADIAS = MUA.DIAS_ARP;
        IBCF = IBCSF;
        value_at(MUA.PORC_ARP);
        IBCRP = IBCF;
        VALORAR = COTIZA;
        DIAS_R = DIAS;
        IBCSUMAR += IBCF;
        DIASACUMR += DIAS;

        SERVICIO = "CAJA";
        DIAS = NVS.DIAS;
        tarifa = MUA.PORC_CCF;
        prorate(MUA.IBC_CCF, MUA.DIAS_CCF);
        // The accumulated value taken out before the split goes to the first line.
        if (LINEA_SLN == 0) IBCF += MUA.VALOR1;
        value_at(MUA.PORC_CCF);
        IBCCCF = IBCF;
        VALORCCF = COTIZA;
        DIAS_C = DIAS;
        IBCSUMAC += IBCF;
        DIASACUMC += DIAS;

        SERVICIO = "SENA";
        MUAIBC = IBCCCF;
        MUADIAS = DIAS_C;
        value_at(MUA.PORC_SENA);
        VALORSENA = COTIZA;
        IBCCCF = IBCF;
        SERVICIO = "ICBF";
        value_at(MUA.PORC_ICBF);
        VALORICBF = COTIZA;
        IBCCCF = IBCF;
    }
    debug(" PROPOR TIPO " + type + " LOC:APRENDIZ " + std::to_string(LOC_APRENDIZ) + " LOC:DIAS " +
          std::to_string(NVS.DIAS) + " LOC:IBCSF " + rt::num_text(IBCSF) + " LOC:IBCSUMA " +
          rt::num_text(IBCSUMA) + " LOC:IBCPE " + rt::num_text(IBCPE) + " LOC:IBCRP " +
          rt::num_text(IBCRP) + " LOC:IBCCCF " + rt::num_text(IBCCCF) + " LOC:tarifas " +
          rt::num_text(tarifas));
}

}  // namespace TOSK4
