// The parafiscal part of a line: its fund days and base chosen from the loaded entry, the
// base rounded, the SENA, ICBF, fund, ESAP and education-ministry contributions computed
// from the configuration's percentages, the exoneration of SENA and ICBF, the fund and its
// city, and the line written back.
#include <string>

#include "common/salary.h"
#include "data/tables/cat.h"
#include "data/tables/ccf.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

// Settings and flags are compared through this, so case and padding do not matter.
std::string upper_clip_parafiscal_lines(const rt::TextStorage& t) {
    return rt::upper(t.clip());
}

// True for "X" alone. The "P" of a paternity in LMA and the "L" of a leave in VAC are not "X", so
// code that must catch them tests for them separately.
bool is_x_parafiscal_lines(const rt::TextStorage& t) {
    return upper_clip_parafiscal_lines(t) == "X";
}

}  // namespace

// Carries the loaded entry into the line, then settles the days with DIAS_lab. A line without days
// is completed and written here; any other gets its base from Base_lab and goes to PPR_qpar, which
// computes the contributions and writes it.
void Wingenmua17::PROCESA_QPAR() {
    VAR.DESCRIP = " PROCESA_QPAR " + EMP.EMPLEADO.clip() + " " + EMP.APELLIDO.clip() + " " +
                  EMP.NOMBRE.clip();
    redisplay();
    DIAORDANT = 0;
    // A value found for the concept replaces the general setting in P; an empty one leaves it as
    // it was.
    const std::string cree = concept_variable("Tosk:Aplica_CREE");
    if (!cree.empty()) P.Tosk_Aplica_CREE = cree;
    // An alias of another employee is left as the loader wrote it.
    if (upper_clip_parafiscal_lines(P.AUTOL_SINALIAS) != "S" && !EMP.IDEMPLEADOOR.blank()) return;
    // When an employee is named for tracing, DEBUG is on for that one and off for the others. A
    // blank setting leaves DEBUG alone.
    if (!P.Tosk4_GenMUADebugE.blank()) {
        DEBUG = rt::upper(EMP.EMPLEADO.clip()) == upper_clip_parafiscal_lines(P.Tosk4_GenMUADebugE)
                    ? 1
                    : 0;
    }
    // Reached by an alias only when AUTOL_SINALIAS is "S"; the line takes the other code and is
    // written before its contributions are worked out.
    if (!EMP.IDEMPLEADOOR.blank()) {
        MUA.CODIGOEMP = EMP.IDEMPLEADOOR.clip();
        put_line("PROCESA_QPAR");
    }
    BUSCA_TNM();
    Fact = O_FACTOR(EMP.JORNADA.str());
    // A reference to the live buffer, not a copy: what DIAS_lab and the steps below write into
    // QPAR.buffer is seen through q.
    const QparEntry& q = QPAR.buffer;
    // The default that DIAS_lab keeps when its rule finds nothing to replace it with.
    DIAS_LAB = q.DIAS_AMA;
    DIAS_lab();

    // The loader's values, carried in the line for the split of the novelties.
    MUA.VALOR_ACU = q.VALORVACA;
    MUA.DIAS_FOND_PEN = static_cast<std::int16_t>(rt::to_whole(q.DIASVAC));
    // GRABAR_QSLN reads this field: under a vacation base of "A", a value not above 0 drops the
    // parafiscal share.
    MUA.VLR_UPC_ADIC_2 = q.VLRACU;
    MUA.TIPOSLN = q.BASEVAC.str();
    MUA.VAL_TOTAL_INC = q.VALORIGE;
    MUA.SALDO_COTIZACION_EPS = q.DIASIGE;
    MUA.VAL_TOTAL_LMA = q.VALORLMA;
    MUA.NUM_AUT_PAG_LMA_SALUD = rt::num_text(q.DIASLMA);
    MUA.SALDO_UPC = q.VALORLIC;
    MUA.VAL_OTROS_ARP = q.DIASLIC;
    MUA.VAL_TOTAL_INC_ARP = q.VALORARL;
    MUA.SALDO_COTIZACION_ARP = q.DIASARL;
    MUA.CONVENIO = rt::num_text(q.DIASANT);

    // A line without days takes the risk part's days and base when told to complete it.
    if (P.Tosk4_ComplPar.clip() == "S" && DIAS_LAB <= 0 && !is_x_parafiscal_lines(MUA.SLN) &&
        !is_x_parafiscal_lines(MUA.IGE) && !is_x_parafiscal_lines(MUA.LMA) &&
        upper_clip_parafiscal_lines(MUA.LMA) != "P" && !is_x_parafiscal_lines(MUA.VAC) &&
        upper_clip_parafiscal_lines(MUA.VAC) != "L" && MUA.DIAS_INCAP <= 0) {
        // Done only when no suspension, illness, maternity, paternity, vacation, leave or
        // incapacity days explain the missing days. If the risk part has no days either, DIAS_LAB
        // stays at 0 and the next branch takes the line.
        QPAR.buffer.BASEAMA = MUA.IBC_ARP;
        MUA.DIAS_CCF = MUA.DIAS_ARP;
        DIAS_LAB = MUA.DIAS_ARP;
        QPAR.buffer.BASE_LIQ = MUA.IBC_CCF;
    }
    const bool sum_accumulated = upper_clip_parafiscal_lines(P.TOSK4_SumaAcuCaja) == "S";
    if (DIAS_LAB <= 0) {
        // A first mark only. A health base equal to the cap starts as "E", and VALIDA_EXONERADO
        // turns it to "N" under the bases "IBC", "IBCI" and "IBCS".
        MUA.ORIGEN = MUA.IBC_SALUD <= TOPE_CREE ? "E" : "N";
        // VALIDA_EXONERADO returns at once for kinds other than "1" and "2", so one of them has to
        // be set before the call.
        TIPO_CCF = "1";
        VALIDA_EXONERADO();
        MUA.CAMPO1 = "TIPO2NWNORM_";
        // Repeated after the check because the mark set above may still be "E" when the
        // exoneration does not apply.
        if (upper_clip_parafiscal_lines(P.Tosk_Aplica_CREE) == "N") MUA.ORIGEN = "N";
        MUA.IBC_CCF = MUA.IBC_ARP;
        // Rates are kept in the line as fractions, so this is 4 %. The base is declared with a
        // contribution of 0.
        MUA.PORC_CCF = 0.04;
        MUA.APOR_CCF = 0;
        MUA.IBC_OTROPAR = MUA.IBC_CCF;
        MUA.VALOR_CREE = q.DEVENGADO;
        MUA.VALOR1 = sum_accumulated ? q.VALORACU : 0;
        // A retirement paid its accumulated value: the contributions on that value.
        if (is_x_parafiscal_lines(MUA.RET) && q.VALORACU > 0 && MUA.ING.blank()) {
            QPAR.buffer.BASEAMA = q.VALORACU;
            MUA.DIAS_CCF = static_cast<std::int16_t>(MUA.DIAS_SALUD);
            MUA.IBC_CCF = q.VALORACU;
            DIAS_LAB = MUA.DIAS_ARP;
            QPAR.buffer.BASE_LIQ = q.VALORACU;
            // REDONDEAR_BASE takes no argument: the base goes in and comes back through BASEROUND.
            BASEROUND = MUA.IBC_CCF;
            REDONDEAR_BASE();
            BASE_LAB = BASEROUND;
            // TIPO_CCF_ adds BASE_LAB to IBC_CCF. Without this zero an accumulated value of 900000
            // would be declared as 1800000.
            MUA.IBC_CCF = 0;
            PPR_qpar();
        }
        put_line("PROCESA_QPAR");
        return;
    }
    // Base_lab returns without touching BASE_LAB in several cases, and this is the base that then
    // stands.
    BASE_LAB = q.BASEAMA;
    Base_lab();
    BASEROUND = BASE_LAB;
    REDONDEAR_BASE();
    BASE_LAB = BASEROUND;
    // A rounded base less than two pesos from the risk base takes the risk base.
    DIFER = static_cast<std::int32_t>(rt::to_whole(MUA.IBC_ARP - BASE_LAB));
    if (DIFER < 0) DIFER = -DIFER;
    // With a risk base of 1300000, a base of 1299999 becomes 1300000, while 1299998 stays as it
    // is.
    if (DIFER <= 1) BASE_LAB = MUA.IBC_ARP;
    debug(" PROCESA_QPAR EMPLEADO " + EMP.EMPLEADO.clip() + " LOC:DIAS_LAB " +
          rt::num_text(DIAS_LAB) + " LOC:BASE_LAB " + rt::num_text(BASE_LAB) + " IBC_ARP " +
          rt::num_text(MUA.IBC_ARP) + " DIFER# " + std::to_string(DIFER));
    PPR_qpar();
}

// Chooses DIAS_LAB by the VerAMA rule. "S" takes DIAS_AMA, "A" the DIAS_LIQ when there are any,
// "C" and "CC" compare the two, and any other value, blank included, takes DIAS_NORMAL.
void Wingenmua17::DIAS_lab() {
    const std::string ver = concept_variable("Tosk:VerAMA");
    if (!ver.empty()) P.Tosk_VerAMA = ver;
    QparEntry& q = QPAR.buffer;
    const std::string rule = upper_clip_parafiscal_lines(P.Tosk_VerAMA);
    if (rule == "S") {
        DIAS_LAB = q.DIAS_AMA;
    } else if (rule == "A") {
        if (q.DIAS_LIQ > 0) DIAS_LAB = q.DIAS_LIQ;
    } else if (rule == "C") {
        // Without vacation or maternity, 20 days in DIAS_LIQ replace 30 in DIAS_AMA, but 30 do not
        // replace 20.
        if (q.DIASVAC <= 0 && q.DIAS_LIQ > 0 &&
            (!MUA.LMA.blank() || q.DIAS_LIQ < q.DIAS_AMA || q.DIAS_AMA <= 0)) {
            DIAS_LAB = q.DIAS_LIQ;
        }
        // DIAS_AMA here is not the entry's q.DIAS_AMA. It is a floor for DIAS_LIQ, and the raised
        // count is stored in the entry too: 12 against 15 leaves both DIAS_LIQ and DIAS_LAB at 15.
        if (q.DIAS_LIQ < DIAS_AMA) {
            q.DIAS_LIQ = DIAS_AMA;
            DIAS_LAB = q.DIAS_LIQ;
        }
    } else if (rule == "CC") {
        // Unlike "C", taken without conditions, even at 0, before the same floor is applied.
        DIAS_LAB = q.DIAS_LIQ;
        if (q.DIAS_LIQ < DIAS_AMA) {
            q.DIAS_LIQ = DIAS_AMA;
            DIAS_LAB = q.DIAS_LIQ;
        }
    } else {
        DIAS_LAB = q.DIAS_NORMAL;
    }
    debug(" DIAS_lab Tosk:VerAMA " + rule + " LOC:DIAS_LAB " + rt::num_text(DIAS_LAB));
}

// Expects BASE_LAB to hold BASEAMA already, because a plain return means that base is kept.
void Wingenmua17::Base_lab() {
    const QparEntry& q = QPAR.buffer;
    if (upper_clip_parafiscal_lines(P.Tosk4_ParafBaseLab) == "S") {
        if (q.BASE_LIQ > 0) BASE_LAB = q.BASE_LIQ;
        return;
    }
    // DIAS_lab may have replaced this setting with the concept's value, so it has to run first.
    const std::string ver = upper_clip_parafiscal_lines(P.Tosk_VerAMA);
    const std::string relation = rt::upper(VSY.REL_SALIN.clip());
    // An employee of this relation keeps BASEAMA when there are vacation days and otherwise takes
    // BASE_LIQ. If that is not positive, the general rules below decide.
    if (!relation.empty() && relation == rt::upper(EMP.REL_LABORAL.clip())) {
        if (q.DIASVAC > 0) return;
        if (q.BASE_LIQ > 0) {
            BASE_LAB = q.BASE_LIQ;
            return;
        }
    }
    // One position each for entry, retirement, suspension and vacation: a retirement with vacation
    // gives "0101". A leave, marked "L", leaves its position at 0.
    std::string flags = "0000";
    if (is_x_parafiscal_lines(MUA.ING)) flags[0] = '1';
    if (is_x_parafiscal_lines(MUA.RET)) flags[1] = '1';
    if (is_x_parafiscal_lines(MUA.SLN)) flags[2] = '1';
    if (is_x_parafiscal_lines(MUA.VAC)) flags[3] = '1';
    novedad = flags;
    if (flags != "0000") {
        if (q.DIASVAC > 0 || ver == "S") return;
        if (q.BASE_LIQ > 0) {
            BASE_LAB = q.BASE_LIQ;
            return;
        }
    } else {
        if (ver == "S") return;
        if (MUA.IBC_REF > 0) {
            BASE_LAB = q.BASE_LIQ;
            return;
        }
    }
    // With no rule decisive, the larger base is used.
    BASE_LAB = q.BASEAMA > q.BASE_LIQ ? q.BASEAMA : q.BASE_LIQ;
}

// Runs the five contributions one after another. Kind, percentage and amount pass between the
// routines in the members TIPO_CCF, porcetaje and Vlr_Cta, so the order inside the loop matters.
void Wingenmua17::PPR_qpar() {
    BASEROUND = BASE_LAB;
    const struct {
        const char* kind;
        double percentage;
    } kinds[] = {
        {"1", porcSENA}, {"2", porcICBF}, {"3", porcCAJA}, {"4", porcESAP}, {"5", porcMINED}};
    for (const auto& k : kinds) {
        // Cleared each turn so that one kind's amount can't be added to the next.
        Vlr_Cta = 0;
        TIPO_CCF = k.kind;
        porcetaje = k.percentage;
        REDONDEAR_APORTE_PRF();
        VALORAPOR = Vlr_Cta;
        TIPO_CCF_();
    }
    // Comes before the "E" test, so that a line to which the exoneration does not apply keeps its
    // SENA and ICBF.
    if (upper_clip_parafiscal_lines(P.Tosk_Aplica_CREE) == "N") MUA.ORIGEN = "N";
    if (upper_clip_parafiscal_lines(MUA.ORIGEN) == "E") {
        MUA.APOR_SENA = MUA.APOR_ICBF = MUA.PORC_SENA = MUA.PORC_ICBF = 0;
    }
    MUA.TOT_COT_PENSION = MUA.COTIZ_PENSION + MUA.APV_TRABAJADOR + MUA.APV_EMPRESA;
    MUA.VALOR1 = upper_clip_parafiscal_lines(P.TOSK4_SumaAcuCaja) == "S" ? QPAR.buffer.VALORACU : 0;
    // Copied after the loop, since the fund's turn is what adds the base to IBC_CCF.
    MUA.IBC_OTROPAR = MUA.IBC_CCF;
    debug(" PPR_qpar EMPLEADO " + MUA.EMPLEADO.clip() + " IBC_CCF " + rt::num_text(MUA.IBC_CCF) +
          " APOR_CCF " + rt::num_text(MUA.APOR_CCF) + " APOR_SENA " + rt::num_text(MUA.APOR_SENA) +
          " APOR_ICBF " + rt::num_text(MUA.APOR_ICBF) + " ORIGEN " + MUA.ORIGEN.clip());
    write_line([this] {
        trace(" ERROR MODIFICANDO MUA " + rt::error_text() + " MODIFICANDO MUA CCF " +
              rt::driver_message() + " " + std::to_string(rt::error_code()));
        rt::count_failure();
    });
}

// The routine TIPO_CCF (the member of that name is the kind in hand).
void Wingenmua17::TIPO_CCF_() {
    const std::string kind = TIPO_CCF.clip();
    const double rate = porcetaje / 100;
    if (kind == "1") {
        MUA.PORC_SENA = rate;
        // Amounts are added to what the line already holds, so a second run over the same line
        // without clearing them would count them twice.
        MUA.APOR_SENA = MUA.APOR_SENA + VALORAPOR;
    } else if (kind == "2") {
        MUA.PORC_ICBF = rate;
        MUA.APOR_ICBF = MUA.APOR_ICBF + VALORAPOR;
    } else if (kind == "3") {
        MUA.COD_CCF = QPAR.buffer.CODIGO_CCF.clip();
        MUA.PORC_CCF = rate;
        MUA.IBC_CCF = MUA.IBC_CCF + BASE_LAB;
        MUA.APOR_CCF = MUA.APOR_CCF + VALORAPOR;
        MUA.DIAS_CCF = static_cast<std::int16_t>(rt::to_whole(DIAS_LAB));
        // Under the CREE base "IBCS" the value compared is the health base, as set above.
        MUA.VALOR_CREE = upper_clip_parafiscal_lines(P.Tosk_CREE_BASE) == "IBCS"
                             ? MUA.IBC_SALUD
                             : QPAR.buffer.DEVENGADO;
        const std::string lab = upper_clip_parafiscal_lines(P.Tosk_AgrupLab);
        // Hours come from the entry when grouping is set to something other than "N"; otherwise 15
        // days of 8 hours give 120. DIAS_CCF must be set first.
        MUA.HORASLAB =
            lab != "N" && !lab.empty() ? QPAR.buffer.HORAS_LAB : MUA.DIAS_CCF * TNM.HRS_DIA;
    } else if (kind == "4") {
        MUA.PORC_ESAP = rate;
        MUA.APOR_ESAP = MUA.APOR_ESAP + VALORAPOR;
    } else if (kind == "5") {
        MUA.PORC_MINED = rate;
        MUA.APOR_MINED = MUA.APOR_MINED + VALORAPOR;
    }
    // Called after the amount is added, because an exoneration clears it again.
    VALIDA_EXONERADO();
    if (kind != "3") return;
    // A line with a base needs a fund, so a missing one is taken from the employee. A failed read
    // leaves EMP cleared and the code blank.
    if (MUA.IBC_CCF > 0 && MUA.COD_CCF.blank()) {
        EMP.clear();
        if (!get_emp(MUA.EMPLEADO.clip())) EMP.clear();
        MUA.COD_CCF = EMP.CDG_CCF.clip();
    }
    TRAE_CIU_CCF();
}

void Wingenmua17::VALIDA_EXONERADO() {
    const std::string kind = TIPO_CCF.clip();
    if (kind != "1" && kind != "2") return;
    // Exoneration is assumed, and each condition below can only withdraw it.
    SIGUEEXONERAR = 1;
    const std::string base = upper_clip_parafiscal_lines(P.Tosk_CREE_BASE);
    const auto not_exonerated = [this] {
        MUA.ORIGEN = "N";
        SIGUEEXONERAR = 0;
    };
    // Every comparison with the cap is inclusive: a value equal to it is not exonerated.
    if (base == "DS") {
        if (QPAR.buffer.BASICO_AMA >= TOPE_CREE) not_exonerated();
    } else if (base == "IBC") {
        if (MUA.IBC_SALUD >= TOPE_CREE) not_exonerated();
    } else if (base == "IBCI" || base == "IBCS") {
        if (MUA.IBC_SALUD >= TOPE_CREE) not_exonerated();
        // Under these two bases a low health base is not enough: an employee of the VSY relation,
        // or an "N" return with health at 12.5 %, is not exonerated either.
        const std::string relation = rt::upper(VSY.REL_SALIN.clip());
        if (!relation.empty() && relation == rt::upper(EMP.REL_LABORAL.clip())) not_exonerated();
        if (CAT.TIPO_PLANILLA.clip() == "N" && rt::same_decimal(MUA.PORC_SALUD, 0.125)) {
            not_exonerated();
        }
    }
    // "IBCS" is judged by the health base alone. Under the others the accrued value is a second
    // test: with "DS", a basic salary below the cap does not exonerate if DEVENGADO reaches it.
    if (base == "IBCS") {
        MUA.VALOR_CREE = MUA.IBC_SALUD;
    } else if (QPAR.buffer.DEVENGADO >= TOPE_CREE) {
        SIGUEEXONERAR = 0;
    }
    if (upper_clip_parafiscal_lines(P.Tosk_Aplica_CREE) == "N") SIGUEEXONERAR = 0;
    if (SIGUEEXONERAR == 1) {
        // SENA and ICBF are cleared together whichever kind is in hand. ICBF's amount is added a
        // turn later, and the call for kind "2" clears it in turn.
        MUA.APOR_SENA = MUA.APOR_ICBF = MUA.PORC_SENA = MUA.PORC_ICBF = 0;
        MUA.ORIGEN = "E";
    }
    debug(" VALIDA_EXONERADO TIPO_CCF " + kind + " Tosk:CREE_BASE " + base + " IBC_SALUD " +
          rt::num_text(MUA.IBC_SALUD) + " DEVENGADO " + rt::num_text(QPAR.buffer.DEVENGADO) +
          " TOPE " + rt::num_text(TOPE_CREE) + " SIGUEEXONERAR# " + std::to_string(SIGUEEXONERAR));
}

void Wingenmua17::TRAE_CIU_CCF() {
    if (upper_clip_parafiscal_lines(P.TOSK4_TRAE_CIU_CCF) != "S") return;
    rt::OpenedHere ccf(CCF);
    CCF.clear();
    CCF.CDG_CCF = MUA.COD_CCF.clip();
    // The line's city changes only when the fund is found and has one; otherwise it stays as it
    // was.
    if (CCF.get(CCF.CCFLLAVE) && !CCF.CIU_UBC.blank()) MUA.CIUDAD_TRABAJA = CCF.CIU_UBC.clip();
}

}  // namespace TOSK4
