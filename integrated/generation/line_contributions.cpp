// A built line's figures into its MUA fields: days, bases, rates and contributions of
// pension, health, risks and the family-compensation fund, switched off by line kind,
// operator and origin; the fund, SENA and ICBF on the fund base; the voluntary pension kept
// on one line; the CREE exoneration; and the two parts of the pension solidarity fund.
#include <algorithm>
#include <string>

#include "common/incometax.h"
#include "common/surcharges.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

std::string upper_clip_line_contributions(const rt::TextStorage& t) {
    return rt::upper(t.clip());
}

// Caps at 30 before narrowing to 16 bits, so 31 days are stored as 30; a negative count passes
// through unchanged.
std::int16_t days_field(std::int32_t days) {
    return static_cast<std::int16_t>(std::min<std::int32_t>(days, 30));
}

}  // namespace

// Finds the payroll type of the current MUA line in TNM and leaves that record in the shared
// buffer. When the type does not exist the failure is only traced, TNM is cleared and the 0
// returned makes the line's worked hours 0.
double Wingenmua17::line_hours_per_day(const char* routine) {
    TNM.clear();
    TNM.TIPO_NOM = MUA.TIPO_NOM.str();
    if (TNM.get(TNM.TNMLLAVE)) {
        // The hours of a day of the law in force when the month begins.
        surcharges::put_working_time(CAT.F_INI);
        return TNM.HRS_DIA;
    }
    trace(std::string(" ") + routine + " tipo de nomina " + MUA.TIPO_NOM.clip() +
          " no existe EMPLEADO " + MUA.EMPLEADO.clip() + ": horas 0");
    TNM.clear();
    return 0;
}

// Moves the working figures into MUA, then lets the tags, operator and origin zero some of them.
// Callers set CAMPO1 before the call and copy it to MUA.CAMPO1 afterwards, because both the new
// tag and the old one are consulted here. Anything that needs the month's figures from MUA must
// run earlier, since they are overwritten.
void Wingenmua17::APORTES_MUA() {
    DIAS_P = std::min<std::int32_t>(DIAS_P, 30);
    DIAS_S = std::min<std::int32_t>(DIAS_S, 30);
    DIAS_R = std::min<std::int32_t>(DIAS_R, 30);
    DIAS_C = std::min<std::int32_t>(DIAS_C, 30);
    MUA.SALARIO = rt::truncate(MUA.SALARIO);
    MUA.DIAS_PENS = days_field(DIAS_P);
    MUA.IBC_PENSION = IBCPE;
    MUA.PORC_PENSION = PORCENT_PENSION;
    MUA.COTIZ_PENSION = VALORPE;
    MUA.DIAS_SALUD = days_field(DIAS_S);
    MUA.IBC_SALUD = IBCSF;
    MUA.PORC_SALUD = tarifas;
    MUA.COTIZ_SALUD = VALORSF;
    MUA.DIAS_ARP = days_field(DIAS_R);
    MUA.IBC_ARP = IBCRP;
    MUA.COTIZ_ARP = VALORAR;
    MUA.DIAS_CCF = days_field(DIAS_C);
    MUA.IBC_CCF = IBCCCF;
    MUA.APOR_CCF = VALORCCF;
    MUA.APOR_SENA = VALORSENA;
    MUA.APOR_ICBF = VALORICBF;
    MUA.SUBCTA_SOLIDARIDAD = SUBCTA_SOLIDARIDAD;
    MUA.SUBCTA_SUBSISTENCIA = SUBCTA_SUBSISTENCIA;
    MUA.APOR_SOLIDARIDAD = SUBCTA_SOLIDARIDAD + SUBCTA_SUBSISTENCIA;

    const std::string grouping = upper_clip_line_contributions(P.Tosk_AgrupLab);
    const std::string tag = rt::upper(CAMPO1.clip());
    // Hours are left alone only for a normal line when grouping is set to something other than N;
    // otherwise they are the fund days times the daily hours, so 10 days at 8 hours give 80.
    // DIAS_CCF must therefore be stored first.
    if (!(grouping != "N" && !grouping.empty() && tag == "TIPO2NWNORM_")) {
        MUA.HORASLAB = MUA.DIAS_CCF * line_hours_per_day("APORTES_MUA");
    }
    const std::string operador = OPERADOR.clip();
    MUA.IBC_OTROPAR = MUA.IBC_CCF;
    if (operador == "6" &&
        (MUA.APOR_CCF == 0 || upper_clip_line_contributions(MUA.ORIGEN) == "E")) {
        MUA.IBC_OTROPAR = 0;
    }
    // Except for operator 2, a line that pays no risk contribution shows no risk rate either.
    // COTIZ_ARP has to hold its final value before this is called.
    const auto risk_rate_rule = [&] {
        if (operador != "2" && MUA.COTIZ_ARP == 0) MUA.PORC_ARP = 0;
    };
    // The tag the buffer held on entry: the builder writes the new one afterwards.
    const std::string previous = upper_clip_line_contributions(MUA.CAMPO1);
    if (previous == "TIPO2NWNVS_SINARPS" || previous == "TIPO2NWNVS_ ADDS") {
        MUA.PORC_CCF = MUA.PORC_SENA = MUA.PORC_ICBF = 0;
        MUA.APOR_CCF = MUA.APOR_SENA = MUA.APOR_ICBF = 0;
        MUA.HORASLAB = 0;
        MUA.IBC_OTROPAR = 0;
        risk_rate_rule();
    } else if (previous == "TIPO2NWNVS_SINARPC" || previous == "TIPO2NWNVS_ ADDC") {
        MUA.HORASLAB = 0;
        risk_rate_rule();
    } else if (previous == "TIPO2NWSLN_" || previous == "TIPO2NWSLN_ ADD") {
        MUA.PORC_SALUD = 0;
        MUA.COTIZ_SALUD = 0;
        MUA.HORASLAB = 0;
        risk_rate_rule();
    }
    // Clears the fund rate, the three contributions and the hours, but leaves the fund base, the
    // fund days and the SENA and ICBF rates as they stand.
    const auto no_parafiscal = [&] {
        MUA.PORC_CCF = 0;
        MUA.APOR_CCF = MUA.APOR_SENA = MUA.APOR_ICBF = 0;
        MUA.HORASLAB = 0;
    };
    const std::string apli = APLI_PAR.clip();
    const bool apli_zero = rt::to_number(apli) == 0;
    // This is the working ORIGEN, a different field from the MUA.ORIGEN tested for operator 6
    // above.
    if (rt::upper(ORIGEN.clip()) == "E") {
        MUA.APOR_SENA = MUA.APOR_ICBF = 0;
        MUA.PORC_SENA = MUA.PORC_ICBF = 0;
        if (tag == "TIPO2NWSLN_ ADD") {
            if (TIPONVS.clip() == "S") {
                MUA.DIAS_INCAP = 0;
                risk_rate_rule();
            }
            if (apli == "0") no_parafiscal();
        } else if (tag == "TIPO2NWNVS_ ADD") {
            if (TIPONVS.clip() == "S") risk_rate_rule();
            if (apli_zero) no_parafiscal();
        }
    }
    // A novelty line without parafiscal base carries no fund, SENA or ICBF part.
    if (apli_zero && tag != "TIPO2NWNORM_") no_parafiscal();
}

// Each round sets SERVICIO and tarifa, calls REDONDEAR_APOR and takes COTIZA at once, because the
// next round reuses the same fields. ICBF and SENA are worked out only if the line already carries
// a positive amount; otherwise VALORICBF and VALORSENA keep their former values.
void Wingenmua17::CALCULA_CAJA() {
    SERVICIO = "CAJA";
    tarifa = MUA.PORC_CCF;
    REDONDEAR_APOR();
    VALORCCF = COTIZA;
    if (MUA.APOR_ICBF > 0) {
        SERVICIO = "ICBF";
        tarifa = MUA.PORC_ICBF;
        REDONDEAR_APOR();
        VALORICBF = COTIZA;
    }
    if (MUA.APOR_SENA > 0) {
        SERVICIO = "SENA";
        tarifa = MUA.PORC_SENA;
        REDONDEAR_APOR();
        VALORSENA = COTIZA;
    }
}

// Must follow APORTES_MUA, since the total is reset to the COTIZ_PENSION stored there. Without
// this, added lines restored from the saved row would repeat its voluntary pension.
void Wingenmua17::AVP() {
    if (MUAAVP.clip() != "X") return;
    if (SLN_SARP == 1 && ISLN == 1) return;  // the first novelty line keeps them
    MUA.AVP = "";
    MUA.APV_TRABAJADOR = 0;
    MUA.APV_EMPRESA = 0;
    MUA.TOT_COT_PENSION = MUA.COTIZ_PENSION;
}

// Decides EXON for the current line; the callers choose the health rate from it. The tests run in
// order: one grants the exoneration and the later ones can only withdraw it, so a figure above
// TOPE_CREE loses it even without a fund base, while one equal to the cap keeps it.
void Wingenmua17::EXONERADO() {
    EXON = 0;
    const std::string type = upper_clip_line_contributions(MUA.COD_TIPO);
    // These contributor types leave with EXON at 0 and VALOR_CREE untouched.
    if (type == "12" || type == "19" || type == "20") return;
    const std::string base = upper_clip_line_contributions(P.Tosk_CREE_BASE);
    if (base == "IBCS") MUA.VALOR_CREE = MUA.IBC_SALUD;
    STRMUAV_CRRE = rt::num_text(MUA.VALOR_CREE);
    MUAVALOR_CREE_E = rt::round_to(MUA.VALOR_CREE, 1);
    if (MUAVALOR_CREE_E <= 0) MUAVALOR_CREE_E = MUA.IBC_SALUD;
    if ((MUAVALOR_CREE_E > 0 && MUA.APOR_SENA == 0) || MUA.IBC_CCF <= 0) EXON = 1;
    if (MUAVALOR_CREE_E > TOPE_CREE) EXON = 0;
    if (upper_clip_line_contributions(P.Tosk_Aplica_CREE) == "N") EXON = 0;
    // An integral salary is never exonerated under these bases.
    if (EXON == 1 && (base == "IBCI" || base == "IBCS") && !VSY.REL_SALIN.blank() &&
        VSY.REL_SALIN.clip() == EMP.REL_LABORAL.clip()) {
        EXON = 0;
    }
    debug(" EXONERADO EXON# " + std::to_string(EXON) + " MUAVALOR_CREE_E$ " +
          rt::num_text(MUAVALOR_CREE_E) + " TOPE_CREE " + rt::num_text(TOPE_CREE));
}

// Sets the usual table first, so each early exit leaves TABLAFND usable. The period is compared as
// text, which works because the year comes before the month.
void Wingenmua17::TABLA_LEY2381() {
    TABLAFND = TablaFndOrg.str();
    const std::string period = P.Autol_PeriodoLey2381.clip();
    if (P.Autol_AplicaLey2381.clip() != "S" || period.empty() ||
        VAR.ANO_A.clip() + VAR.MES_M.clip() < period || P.Autol_TablaLey2381.blank()) {
        return;
    }
    const std::string employee = EMP.EMPLEADO.clip();
    // QESE is kept in employee order: found by halving.
    if (!find_in_order(
            QESE, [](const QeseEntry& e) -> const auto& { return e.EMPLEADO; }, employee)) {
        debug(" TABLA_LEY2381 empleado " + employee + " no esta en QESE");
        return;
    }
    if (QESE.buffer.MNJACAI.clip() == "1") TABLAFND = P.Autol_TablaLey2381.clip();
}

// Computes both fund parts for the line being built. It must run before APORTES_MUA, because the
// proration reads the month's parts from MUA. If the table has no bracket, both parts stay 0.
void Wingenmua17::SOLIDARIDAD() {
    SUBCTA_SOLIDARIDAD = 0;
    SUBCTA_SUBSISTENCIA = 0;
    if (SUBCTA_SOLID <= 0) return;
    TABLA_LEY2381();
    TABLA = TABLAFND.clip();
    if (!TABLA.blank()) {
        // The bracket is sought by IBCPENSION in minimum salaries, for example 5,200,000 /
        // 1,300,000 = 4, while the amounts are taken on IBCPE. With no minimum salary loaded the
        // plain amount is looked up.
        basetabla = IBCPENSION;
        if (VSY.SAL_MIN_LEGA > 0) basetabla = basetabla / VSY.SAL_MIN_LEGA;
        if (O_TABIMP(TABLA.clip(), basetabla) == 0) {
            debug("No liquidado Por Factor de Tabla de Impuestos no encontrado " + TABLA.clip() +
                  " " + rt::num_text(basetabla));
            return;
        }
        // The table holds thousandths of a per cent.
        porc_fondo2 = TIM.VAR_IMP_02 / 100000;
        // A table value of 500 becomes 0.005, so a base of 6,000,000 gives 30,000.
        porc_fondo3 = TIM.VAR_IMP_03 / 100000;
        SUBCTA_SOLIDARIDAD = hundred_rounded(IBCPE * porc_fondo2);
        SUBCTA_SUBSISTENCIA = hundred_rounded(IBCPE * porc_fondo3);
    } else {
        // The month's parts prorated to the line's days.
        SUBCTA_SOLIDARIDAD =
            hundred_rounded(divided(MUA.SUBCTA_SOLIDARIDAD, MUA.DIAS_PENS, "SOLIDARIDAD") * DIAS);
        SUBCTA_SUBSISTENCIA =
            hundred_rounded(divided(MUA.SUBCTA_SUBSISTENCIA, MUA.DIAS_PENS, "SOLIDARIDAD") * DIAS);
    }
    debug(" SOLIDARIDAD LOC:TABLA " + TABLA.clip() + " basetabla$ " + rt::num_text(basetabla) +
          " LOC:SUBCTA_SOLIDARIDAD " + rt::num_text(SUBCTA_SOLIDARIDAD) +
          " LOC:SUBCTA_SUBSISTENCIA " + rt::num_text(SUBCTA_SUBSISTENCIA));
}

}  // namespace TOSK4
