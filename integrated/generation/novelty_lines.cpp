// One line of the return per novelty interval of the employee's line: suspensions and unpaid
// leaves apart from the other novelties, each with its days, bases, rates, contributions,
// indicator and dates; the first rewrites the employee's row when the month has no normal
// days, the others are added from the line as it stood before the split.
#include <string>

#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/tcot.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

std::string upper_clip_novelty_lines(const rt::TextStorage& t) {
    return rt::upper(t.clip());
}

bool is_x_novelty_lines(const rt::TextStorage& t) {
    return upper_clip_novelty_lines(t) == "X";
}

// The fold over the comma operator assigns an empty text to each field passed, so one call clears
// a whole group of indicators.
template <class... Fields>
void blank_novelty_lines(Fields&... fields) {
    ((fields = ""), ...);
}

}  // namespace

// Walks the intervals by start date, copies each one into the working members and hands it to
// DIAS_SLN or DIAS_NVS, which build and write its line. What is still to be shared out
// (MUAIBC_SALUD, VAL_PAR, the solidarity parts) is carried from one interval to the next, so the
// order of the pass affects the figures.
void Wingenmua17::LEER_QSLN() {
    rt::OpenedHere tcot(TCOT);
    // Ends up in CAMPO2 of the lines written from here.
    module_state().TIPOREG = 2;
    NROREGNVS = 0;
    // By start date; intervals of the same date in the order they were loaded.
    QSLN.sort([](const QslnEntry& a, const QslnEntry& b) { return a.FINICIAL < b.FINICIAL; });
    const long count = QSLN.records();
    for (ISLN = 1; ISLN <= count; ++ISLN) {
        if (!QSLN.get(ISLN)) continue;
        const QslnEntry& e = QSLN.buffer;
        // The whole novelty row goes back into NVS because later steps read its dates, letter,
        // days and salary from there.
        NVS.restore(e.NVS);
        TIPONVS = e.TIPO_NVS.str();
        APLI_PAR = e.APLI_PAR.str();
        DIA_PAR1 = e.DIAS_PAR;
        VAL_PAR1 = e.VALOR_PAR;
        DIA_SLN = NVS.DIAS;
        VAL_SLN = NVS.VALOR;
        RECONOCE = e.RECONOCE;
        RECONOCEP = e.RECONOCEP;
        DIA_ARL = e.DIAS_ARL;
        VAL_ARL = e.VALOR_ARL;
        // Counts the intervals read so far. Later methods take 1 as the first, which may rewrite
        // the employee's row, and a value equal to the queue's size as the last, which absorbs
        // remainders.
        ++NROREGNVS;
        // NRONVS counts down the intervals that bear parafiscals, and CAJA_NVS lowers VAL_PAR as
        // each takes its share. If 300,000 is left and the last one brings 280,000, it is raised
        // to 300,000.
        if (rt::to_long(APLI_PAR.clip()) == 1) {
            --NRONVS;
            // The last interval with parafiscal share takes at least what is left.
            if (NRONVS == 0 && VAL_PAR1 < VAL_PAR) VAL_PAR1 = VAL_PAR;
        }
        // COD_TIPO has to follow the novelty's contributor type because EXONERADO decides on it. A
        // type missing from TCOT ends the whole pass, so the remaining intervals get no line.
        if (MUA.TIPO_COTIZANTE.clip() != NVS.TIPO_COTIZANTE.clip()) {
            MUA.TIPO_COTIZANTE = NVS.TIPO_COTIZANTE.str();
            TCOT.clear();
            TCOT.TIPO_COTIZANTE = NVS.TIPO_COTIZANTE.clip();
            if (!KEPT_ROWS.get(TCOT, *TCOT.TCOTLLAVE)) {
                debug(" LEER_QSLN TCOT NO EXISTE " + NVS.TIPO_COTIZANTE.clip() + " EMPLEADO " +
                      MUA.EMPLEADO.clip());
                TCOT.clear();
                return;
            }
            MUA.COD_TIPO = TCOT.COD_TIPO.str();
            MUA.COD_SUBTIPO = TCOT.COD_SUBTIPO.str();
        }
        // Cleared for each interval so that a variable-salary amount added to one does not keep
        // the VST mark on the next.
        TIPOVST = 0;
        debug(" LEER_QSLN REGISTROS " + std::to_string(count) + " LOC:NROREGNVS " +
              std::to_string(NROREGNVS) + " TIPO_NVS " + TIPONVS.clip() + " DIAS " +
              std::to_string(NVS.DIAS) + " VALOR " + rt::num_text(NVS.VALOR) + " APLI_PAR " +
              APLI_PAR.clip() + " VALOR_PAR " + rt::num_text(VAL_PAR1));
        if (TIPONVS.clip() == "S") {
            DIAS_SLN();
        } else {
            DIA_NVS = NVS.DIAS;
            VAL_NVS = NVS.VALOR;
            DIAS_NVS();
        }
    }
}

// Leaves in SALARIO the salary the line will report; the callers write it to MUA only when it is
// above 0. Under rule S, NVS.SALARIO is read after SALARIONVSINT has run.
void Wingenmua17::novelty_salary() {
    const std::string rule = P.TOSK4_RespSalNVS.clip();
    if (rule == "S") {
        SALARIONVSINT();
        SALARIO = NVS.SALARIO;
    } else {
        // The file's basic salary is the salary, whatever the operator: the novelty's
        // value over its days would give a figure the operators refuse (2,800,001 for a
        // salary of 2,800,000).
        SALARIO = MUA.SALARIO;
    }
}

// Gives the whole pending amount to the first line that asks and empties it, so the month's fund
// is not repeated: with 30,000 pending the first line takes 30,000 and the next 0. A negative
// remainder counts as 0.
void Wingenmua17::hand_out_solidarity() {
    SUBCTA_SOLIDARIDAD = MUASUBCTA_SOLIDARIDAD > 0 ? MUASUBCTA_SOLIDARIDAD : 0;
    MUASUBCTA_SOLIDARIDAD = 0;
    SUBCTA_SUBSISTENCIA = MUASUBCTA_SUBSISTENCIA > 0 ? MUASUBCTA_SUBSISTENCIA : 0;
    MUASUBCTA_SUBSISTENCIA = 0;
}

// An interval without days writes no line, although LEER_QSLN has already counted it.
void Wingenmua17::DIAS_NVS() {
    DIAS = DIA_NVS;
    if (DIAS <= 0) return;
    SALARIO = MUA.SALARIO;
    // APORTES_MUA may have left an earlier suspension's reduced rate, such as 0.12 or 0, in MUA;
    // this interval needs the employee's own rate.
    MUA.PORC_PENSION = MUAPORC_PENSIONOrg;
    novelty_salary();
    CREALINEA_NVS();
}

// Builds the figures of one non-suspension interval in the order health, pension, solidarity,
// risks and fund, then passes them on to be written. The order matters: the pension, risk and fund
// bases of a split month start from the health base. SERVICIO, tarifa, DIAS, IBCF and COTIZA are
// shared by these steps, so each result is saved before the next step begins.
void Wingenmua17::CREALINEA_NVS() {
    const long count = QSLN.records();
    // With no normal days and a single interval nothing is split, so the month's own bases can be
    // used without prorating.
    const bool whole_month = SLN_SARP > 0 && count <= 1;
    const bool fund_by_parts = P.Tosk4_TipCalcFondo.clip() == "P";
    const auto no_pension = [&] {
        IBCPE = 0;
        VALORPE = 0;
        PORCENT_PENSION = MUA.PORC_PENSION;
        SUBCTA_SOLIDARIDAD = 0;
        SUBCTA_SUBSISTENCIA = 0;
    };
    // The risk base follows the health base and pays nothing, unless the interval brings both its
    // own risk value and risk days; those then replace the base and the days, and a contribution
    // is worked out.
    const auto risks = [&] {
        IBCRP = IBCSF;
        DIAS_R = DIAS;
        VALORAR = 0;
        if (VAL_ARL > 0 && DIA_ARL > 0) {
            DIAS = DIA_ARL;
            IBC = VAL_ARL;
            IBCF = VAL_ARL;
            tarifa = MUA.PORC_ARP;
            SERVICIO = "RIESGOS";
            REDONDEAR_APOR();
            IBCRP = VAL_ARL;
            DIAS_R = DIA_ARL;
            VALORAR = COTIZA;
        }
    };

    if (!whole_month) {
        // MUAIBC_SALUD holds the part of the health base not yet assigned. With a base of
        // 1,000,000 and intervals of 400,000 and 599,999, the first leaves 600,000 and the last is
        // raised to it, so the lines add up to the month.
        if (SLN_SARP == 1 && count == NROREGNVS) {
            // The last interval of a month without normal days takes what is left.
            if (VAL_NVS < MUAIBC_SALUD) VAL_NVS = MUAIBC_SALUD;
        } else {
            const bool several = count > 1;
            if (SLN_SARP == 1 && VSTSINARL > 0 &&
                (count == 1 || (several && NROREGNVS == count && DIASSLN == 0) ||
                 (several && DIASSLN > 0))) {
                // The amount joins the interval before the remainder is reduced, and is then
                // emptied so that no second interval receives it. TIPOVST tells
                // CONTINUA_CREALINEA_NVS to keep the VST mark.
                VAL_NVS += VSTSINARL;
                MUA.VST = "X";
                VSTSINARL = 0;
                TIPOVST = 1;
            }
            MUAIBC_SALUD -= VAL_NVS;
        }
        if (nuev_redon()) {
            DATO = VAL_NVS;
            IBC = redondeo(DATO, "1");
        } else {
            // The small subtraction puts an exact half just under the half, so it rounds down
            // instead of up.
            IBC = rt::round_to(VAL_NVS - 0.0000001, 1);
        }
        // APORTES_MUA of the previous interval may have zeroed these in MUA. They are put back to
        // the month's values because EXONERADO reads the SENA and CREE figures, and CAJA_NVS the
        // ICBF amount and the fund days.
        MUA.APOR_SENA = MUAAPORTESENA;
        MUA.VALOR_CREE = MUAVALOR_CREE;
        MUA.APOR_ICBF = MUAAPORTEICBF;
        MUA.DIAS_CCF = static_cast<std::int16_t>(MUADIAS_CCF);
        EXONERADO();
        // On a base of 1,000,000 this means 40,000 when exonerated and 125,000 when not, before
        // rounding.
        tarifa = EXON == 1 ? 0.04 : 0.125;
        // Kept apart because tarifa is reused for pension, risks and fund, while APORTES_MUA later
        // writes tarifas as the health rate.
        tarifas = tarifa;
        SERVICIO = "SALUD";
        CALCULA_IBC();
        REDONDEAR_APOR();
        IBCSF = IBCF;
        VALORSF = COTIZA;
        DIAS = DIA_NVS;
        // A row without pension base stays without pension on its novelty lines; the same test
        // later sets the pension days to 0.
        if (MUA.IBC_PENSION == 0) {
            no_pension();
        } else {
            DIAS = DIA_NVS;
            IBCF = IBCSF;
            tarifa = MUA.PORC_PENSION;
            SERVICIO = "PENSION";
            REDONDEAR_APOR();
            IBCPE = IBCF;
            VALORPE = COTIZA;
            PORCENT_PENSION = MUA.PORC_PENSION;
            if (fund_by_parts) {
                hand_out_solidarity();
            } else {
                SOLIDARIDAD();
            }
        }
        risks();
        // CAJA_NVS takes this as its starting base and either replaces it or sets it to 0.
        IBCCCF = IBCSF;
        CAJA_NVS();
    } else {
        // One interval over the whole month: the month's bases whole.
        EXONERADO();
        tarifa = EXON == 1 ? 0.04 : 0.125;
        tarifas = tarifa;
        IBCF = MUA.IBC_SALUD;
        IBCSF = MUA.IBC_SALUD;
        SERVICIO = "SALUD";
        DIAS = DIA_NVS;
        REDONDEAR_APOR();
        VALORSF = COTIZA;
        DIAS = DIA_NVS;
        if (MUA.IBC_PENSION == 0) {
            no_pension();
        } else {
            // Base and contribution are copied, not recalculated, so the single line repeats the
            // month's pension exactly.
            IBCPE = MUA.IBC_PENSION;
            VALORPE = MUA.COTIZ_PENSION;
            PORCENT_PENSION = MUA.PORC_PENSION;
            if (fund_by_parts) {
                hand_out_solidarity();
            } else {
                SUBCTA_SOLIDARIDAD = MUA.SUBCTA_SOLIDARIDAD;
                SUBCTA_SUBSISTENCIA = MUA.SUBCTA_SUBSISTENCIA;
            }
        }
        risks();
        IBCCCF = MUA.IBC_CCF;
        CAJA_NVS();
    }
    DIAS_S = DIAS;
    DIAS_P = DIAS;
    // Fund days only where the interval bears the fund.
    DIAS_C = IBCCCF > 0 ? DIAS : 0;
    // MUA still holds the month's days at this point, because APORTES_MUA has not run yet. With
    // this option, a month without risk or fund days does not gain them from the interval.
    if (whole_month && upper_clip_novelty_lines(P.TOSK4_ZERA_ARLCCF) == "S") {
        if (MUA.DIAS_ARP <= 0) {
            DIAS_R = 0;
            IBCRP = 0;
        }
        if (MUA.DIAS_CCF <= 0) {
            DIAS_C = 0;
            IBCCCF = 0;
            VALORCCF = 0;
        }
    }
    debug(" CREALINEA_NVS EMPLEADO " + MUA.EMPLEADO.clip() + " LOC:DIAS " + std::to_string(DIAS) +
          " LOC:IBCSF " + rt::num_text(IBCSF) + " LOC:VALORSF " + rt::num_text(VALORSF) +
          " LOC:IBCPE " + rt::num_text(IBCPE) + " LOC:VALORPE " + rt::num_text(VALORPE) +
          " LOC:IBCRP " + rt::num_text(IBCRP) + " LOC:VALORAR " + rt::num_text(VALORAR) +
          " LOC:IBCCCF " + rt::num_text(IBCCCF) + " LOC:VALORCCF " + rt::num_text(VALORCCF));
    CONTINUA_CREALINEA_NVS();
}

// Works out the fund, SENA and ICBF of one interval from its parafiscal value and days. APLI_PAR
// decides whether it bears them, and may be switched on here; CONTINUA_CREALINEA_NVS reads it
// afterwards to choose the line's tag.
void Wingenmua17::CAJA_NVS() {
    SERVICIO = "CAJA";
    MUAIBC = VAL_PAR1;
    MUADIAS = DIA_PAR1;
    // An earlier interval without parafiscals may have left the rate at 0 through APORTES_MUA, so
    // 4 % is restored.
    if (MUA.PORC_CCF <= 0) MUA.PORC_CCF = 0.04;
    tarifa = MUA.PORC_CCF;
    const long count = QSLN.records();
    // Here the interval covers the same number of days as the month's fund. A single interval in a
    // month without normal days takes the whole fund base, and is marked as bearing the fund so
    // that it passes the test further down.
    if (MUA.DIAS_CCF == DIA_PAR1) {
        MUAIBC = IBCCCF;
        if (APLI_PAR.clip() == "1") MUAIBC = VAL_PAR1;
        if (SLN_SARP == 1 && count == 1) {
            MUAIBC = MUA.IBC_CCF;
            APLICACAJA = "1";
            APLI_PAR = "1";
        }
    } else {
        if (APLI_PAR.clip() == "1") APLICACAJA = "1";
        // When the days differ and nothing has claimed the fund yet, the first interval of a month
        // without normal days takes the month's fund base.
        if (SLN_SARP == 1 && (count == 1 || (count > 1 && NROREGNVS == 1)) && MUA.DIAS_CCF > 0 &&
            rt::to_long(APLICACAJA.clip()) == 0) {
            MUAIBC = MUA.IBC_CCF;
            APLI_PAR = "1";
        }
    }
    if (APLI_PAR.clip() != "1" || MUADIAS <= 0) {
        // The interval bears no parafiscal contributions.
        IBCCCF = 0;
        VALORCCF = 0;
        VALORSENA = 0;
        VALORICBF = 0;
        DIAS_C = 0;
        return;
    }
    // Leaves for the following intervals what this one did not take: 900,000 less 300,000 leaves
    // 600,000. It stops at 0, so an excess is not carried on as a negative share.
    VAL_PAR -= MUAIBC;
    if (VAL_PAR <= 0) VAL_PAR = 0;
    REDONDEAR_();
    IBCCCF = IBCF;
    REDONDEAR_APOR();
    VALORCCF = COTIZA;
    DIAS_C = MUADIAS;
    // Lets a non-exonerated interval with a fund base pay ICBF and SENA even if the row had none;
    // missing rates become 3 % and 2 %, that is 30,000 and 20,000 on 1,000,000 before rounding.
    const bool carries_fund = EXON == 0 && IBCCCF > 0 && rt::to_long(APLICACAJA.clip()) == 1;
    if (MUA.APOR_ICBF > 0 || carries_fund) {
        SERVICIO = "ICBF";
        if (MUA.PORC_ICBF <= 0) MUA.PORC_ICBF = 0.03;
        tarifa = MUA.PORC_ICBF;
        MUA.ORIGEN = "N";
        REDONDEAR_APOR();
        VALORICBF = COTIZA;
    }
    if (MUA.APOR_SENA > 0 || carries_fund) {
        SERVICIO = "SENA";
        if (MUA.PORC_SENA <= 0) MUA.PORC_SENA = 0.02;
        tarifa = MUA.PORC_SENA;
        MUA.ORIGEN = "N";
        REDONDEAR_APOR();
        VALORSENA = COTIZA;
    }
}

// Marks the kind of the interval with its dates. Callers clear the old indicators first, or
// restore the saved line first, since either step would erase what is written here. A kind not
// listed sets no indicator.
void Wingenmua17::write_interval_kind(bool with_reference) {
    // Both ends count: 3 days starting on the 5th end on the 7th, hence the minus 1.
    F_FINVS = rt::Date::from_day_number(NVS.F_INI.day_number() + NVS.DIAS - 1);
    // An interval running past the month ends on the month's last day.
    if (F_FINVS.day_number() > CAT.F_FIN.day_number()) F_FINVS = CAT.F_FIN;
    const std::string from = line_date(NVS.F_INI), to = line_date(F_FINVS);
    const std::string kind = TIPONVS.clip();
    const std::string letter = NVS.LETRA.clip();
    if (kind == "S") {
        MUA.SLN = "X";
        MUA.FINI_SLN = from;
        MUA.FFIN_SLN = to;
    } else if (kind == "I") {
        MUA.IGE = "X";
        MUA.FINI_IGE = from;
        MUA.FFIN_IGE = to;
        if (with_reference) MUA.CNSEMPZ = NVS.CNSEMPZ;
    } else if (kind == "M" || kind == "P") {
        // The mark comes from the novelty's letter, not from its kind, so kind P with another
        // letter is still marked X.
        MUA.LMA = letter == "P" ? "P" : "X";
        MUA.FINI_LMA = from;
        MUA.FFIN_LMA = to;
    } else if (kind == "V" || kind == "L") {
        MUA.VAC = letter == "L" ? "L" : "X";
        MUA.FINI_VAC = from;
        MUA.FFIN_VAC = to;
    } else if (kind == "R") {
        MUA.DIAS_INCAP = NVS.DIAS;
        MUA.FINI_IRL = from;
        MUA.FFIN_IRL = to;
        if (with_reference) MUA.CNSEMPZ = NVS.CNSEMPZ;
    }
}

// Brings back the line as it was before the split and removes what must not be repeated:
// indicators, transfers, dates and leave days. It also brings back the saved CAMPO1, which
// APORTES_MUA reads as the previous tag, so it has to come before that call.
void Wingenmua17::start_added_line() {
    const long count = QSLN.records();
    // Only the last of several intervals, when it is not a suspension and the month has no normal
    // days, may keep the saved VST mark.
    const bool keep_vst = TIPONVS.clip() != "S" && SLN_SARP == 1 && count > 1 && NROREGNVS == count;
    MUA.restore(SAVMUA);
    blank_novelty_lines(MUA.ING, MUA.RET, MUA.SLN, MUA.TDE, MUA.TAE, MUA.TDP, MUA.TAP, MUA.VSP,
                        MUA.VTE, MUA.IGE, MUA.LMA, MUA.VAC, MUA.AVP, MUA.VCT);
    if (!(keep_vst && is_x_novelty_lines(MUA.VST))) MUA.VST = "";
    if (upper_clip_novelty_lines(OPERADOR) != "2" && MUA.COTIZ_ARP == 0) MUA.PORC_ARP = 0;
    MUA.DIAS_INCAP = 0;
    blank_novelty_lines(MUA.COD_EPS_NUEVA, MUA.COD_AFP_NUEVA, MUA.FECHA_INGRESO, MUA.FECHA_RETIRO,
                        MUA.FECHA_VSP, MUA.FINI_VCT, MUA.FFIN_VCT);
}

// Stamps the line with the calendar, user and company and inserts it. Only a successful insert
// raises the written count. A failure is traced and counted, and the callers here go on with the
// next interval.
bool Wingenmua17::add_novelty_line(const char* routine) {
    MUA.CNSCAT = CAT.CNSCAT;
    MUA.TIPO_PLANILLA_CAT = CAT.TIPO_PLANILLA.str();
    MUA.ANO_CAT = CAT.ANO.str();
    MUA.MES_CAT = CAT.MES.str();
    MUA.CNSVORN = WEP.ID_WEB;
    MUA.USUARIO = GLO.USUARIO.clip();
    MUA.CDGCIA = GLO.CIAUSR.clip();
    MUA.CNSMUA = 0;  // a fresh identity: the saved line's belongs to the employee's row
    if (MUA.add()) {
        ++module_state().written;
        debug(std::string(" ") + routine + " ADD EMPLEADO " + MUA.EMPLEADO.clip() + " CNSMUA " +
              std::to_string(MUA.CNSMUA) + " CAMPO1 " + MUA.CAMPO1.clip());
        return true;
    }
    trace("    ERROR ADD " + std::string(routine) + " EMPLEADO " + MUA.EMPLEADO.clip() + " ERROR " +
          rt::error_text() + " - " + std::to_string(rt::error_code()) + " - " +
          rt::driver_message() + " - MUA");
    rt::count_failure();
    return false;
}

// Updates the row now in MUA, so it suits only the first interval, while the buffer still holds
// the employee's own row and SAVMUA has not been restored over it.
bool Wingenmua17::put_novelty_line() {
    if (MUA.put()) return true;
    trace("    ERRPOR PUT EMPLEADO " + MUA.EMPLEADO.clip() + " ERROR " + rt::error_text() + " - " +
          std::to_string(rt::error_code()) + " - " + " - " + "MUA");
    rt::count_failure();
    return false;
}

// Writes the interval's figures. In a month without normal days the first interval rewrites the
// employee's row, which would otherwise remain as an extra line; any other interval becomes a new
// row.
void Wingenmua17::CONTINUA_CREALINEA_NVS() {
    if (MUA.IBC_PENSION == 0) DIAS_P = 0;
    const long count = QSLN.records();
    const bool last_of_several = count > 1 && NROREGNVS == count;
    if (!(SLN_SARP == 1 && is_x_novelty_lines(MUA.VST) && (last_of_several || TIPOVST == 1)))
        MUA.VST = "";
    // Read after CAJA_NVS, which may have turned APLI_PAR on. The ending C or S of the tag records
    // whether the line bears the fund.
    const bool bears_fund = APLI_PAR.clip() == "1";
    if (SLN_SARP == 1 && NROREGNVS == 1) {
        if (IYR_SLN == 1) {
            MUA.ING = "";
            MUA.RET = "";
        }
        // The row may carry marks of several novelties; they are removed so that only this
        // interval's kind is set below.
        MUA.SLN = "";
        MUA.IGE = "";
        MUA.LMA = "";
        MUA.VAC = "";
        MUA.DIAS_INCAP = 0;
        CAMPO1 = bears_fund ? "TIPO2NWNVS_SINARPC" : "TIPO2NWNVS_SINARPS";
        APORTES_MUA();
        MUA.CAMPO1 = CAMPO1.str();
        MUA.CAMPO2 = std::to_string(module_state().TIPOREG);
        // Added up after APORTES_MUA has stored this interval's pension. AVP leaves the voluntary
        // parts on the first interval, so they belong in the total.
        MUA.TOT_COT_PENSION = MUA.COTIZ_PENSION + MUA.APV_TRABAJADOR + MUA.APV_EMPRESA;
        MUA.VLR_UPC_ADIC = 0;
        write_interval_kind(true);
        if (SALARIO > 0) MUA.SALARIO = SALARIO;
        // APORTES_MUA may have set this base to 0, so the rewritten row takes the fund base again.
        MUA.IBC_OTROPAR = MUA.IBC_CCF;
        AVP();
        put_novelty_line();
        return;
    }
    start_added_line();
    write_interval_kind(false);
    CAMPO1 = bears_fund ? "TIPO2NWNVS_ ADDC" : "TIPO2NWNVS_ ADDS";
    APORTES_MUA();
    if (SALARIO > 0) MUA.SALARIO = SALARIO;
    MUA.CAMPO1 = CAMPO1.str();
    MUA.CAMPO2 = std::to_string(module_state().TIPOREG);
    MUA.VLR_UPC_ADIC = 0;
    AVP();
    VALIDA_MIN_INT();
    add_novelty_line("CONTINUA_CREALINEA_NVS");
}

// The cap is applied to MUA.SALARIO before novelty_salary copies it: with a cap of 25,000,000, a
// salary of 30,000,000 is reported as 25,000,000. Under rule S the novelty's own salary is used
// instead.
void Wingenmua17::DIAS_SLN() {
    DIAS = DIA_SLN;
    if (DIAS <= 0) return;
    SALARIO = MUA.SALARIO;
    // A cap of 0 is no cap.
    if (TOPE_MAX > 0 && MUA.SALARIO > TOPE_MAX) {
        MUA.SALARIO = TOPE_MAX;
        SALARIO = TOPE_MAX;
    }
    novelty_salary();
    CREALINEA_SLN();
}

// Counterpart of CREALINEA_NVS for suspensions and unpaid leaves. Two percentages steer it:
// RECONOCE for health and RECONOCEP for pension. A RECONOCEP of 75 gives 12 %, which is three
// quarters of the usual 16 %. Bases and days are still reported where the contribution is 0.
void Wingenmua17::CREALINEA_SLN() {
    const long count = QSLN.records();
    const bool whole_month = SLN_SARP > 0 && count <= 1;
    const bool fund_by_parts = P.Tosk4_TipCalcFondo.clip() == "P";
    const auto no_solidarity = [&] {
        SUBCTA_SOLIDARIDAD = 0;
        SUBCTA_SUBSISTENCIA = 0;
        MUASUBCTA_SOLIDARIDAD = 0;
        MUASUBCTA_SUBSISTENCIA = 0;
    };
    const auto no_pension = [&] {
        IBCPE = 0;
        VALORPE = 0;
        PORCENT_PENSION = MUA.PORC_PENSION;
        SUBCTA_SOLIDARIDAD = 0;
        SUBCTA_SUBSISTENCIA = 0;
    };
    // The leave's pension: the employer's 12 % alone, none, or the whole rate.
    const double pension_rate = RECONOCEP == 75 ? 0.12 : RECONOCEP == 0 ? 0 : MUA.PORC_PENSION;
    EXON = 0;
    EXONERADO();
    // Without full recognition the employee's 4 % drops out: 12.5 % becomes 8.5 %, and an
    // exonerated line goes from 4 % to 0. On 1,000,000 that is 85,000 instead of 125,000.
    if (EXON == 1) {
        tarifa = RECONOCE == 100 ? 0.04 : 0;
    } else {
        tarifa = RECONOCE == 100 ? 0.125 : 0.085;
    }
    tarifas = tarifa;
    const bool health_unpaid = EXON == 1 && RECONOCE != 100;
    const bool pension_unpaid = RECONOCEP == 0;

    if (!whole_month) {
        // Same sharing of the health base as for the other novelties: the last interval takes at
        // least the remainder, and the earlier ones reduce it.
        if (SLN_SARP == 1 && count == NROREGNVS) {
            if (VAL_SLN < MUAIBC_SALUD) VAL_SLN = MUAIBC_SALUD;
        } else {
            if (SLN_SARP == 1 && VSTSINARL > 0 && (count == 1 || NROREGNVS == count)) {
                VAL_SLN += VSTSINARL;
                VSTSINARL = 0;
                TIPOVST = 1;
            }
            MUAIBC_SALUD -= VAL_SLN;
        }
        IBC = rt::round_to(VAL_SLN - 0.0000001, 1);
        SERVICIO = "SALUD";
        CALCULA_IBC();
        REDONDEAR_APOR();
        IBCSF = IBCF;
        VALORSF = health_unpaid ? 0 : COTIZA;
        DIAS = DIA_SLN;
        if (MUA.IBC_PENSION == 0) {
            no_pension();
        } else {
            DIAS = DIA_SLN;
            if (nuev_redon()) {
                DATO = VAL_SLN;
                IBC = redondeo(DATO, "1");
            } else {
                IBC = rt::round_to(VAL_SLN - 0.0000001, 1);
            }
            // The pension is calculated anew from the interval's value, because its rate may be
            // reduced and its rounding follows nuev_redon.
            tarifa = pension_rate;
            SERVICIO = "PENSION";
            CALCULA_IBC();
            REDONDEAR_APOR();
            IBCPE = IBCF;
            VALORPE = pension_unpaid ? 0 : COTIZA;
            PORCENT_PENSION = pension_rate;
            if (fund_by_parts) {
                hand_out_solidarity();
            } else if (RECONOCEP == 75 || RECONOCEP == 0) {
                no_solidarity();
            } else {
                SOLIDARIDAD();
            }
        }
        // A suspension bears no risk or parafiscal contribution.
        IBCRP = IBCSF;
        VALORAR = 0;
        IBCCCF = IBCSF;
        VALORCCF = 0;
        VALORSENA = 0;
        VALORICBF = 0;
    } else {
        IBCF = MUA.IBC_SALUD;
        IBCSF = MUA.IBC_SALUD;
        SERVICIO = "SALUD";
        DIAS = DIA_SLN;
        if (health_unpaid) {
            VALORSF = 0;
        } else {
            REDONDEAR_APOR();
            VALORSF = COTIZA;
        }
        DIAS = DIA_SLN;
        if (MUA.IBC_PENSION == 0) {
            no_pension();
        } else {
            PORCENT_PENSION = pension_rate;
            IBCPE = MUA.IBC_PENSION;
            IBCF = MUA.IBC_PENSION;
            IBCSF = MUA.IBC_PENSION;
            SERVICIO = "PENSION";
            DIAS = DIA_SLN;
            tarifa = PORCENT_PENSION;
            if (pension_unpaid) {
                VALORPE = 0;
            } else {
                REDONDEAR_APOR();
                VALORPE = COTIZA;
            }
            if (fund_by_parts) {
                hand_out_solidarity();
            } else {
                SUBCTA_SOLIDARIDAD = MUA.SUBCTA_SOLIDARIDAD;
                SUBCTA_SUBSISTENCIA = MUA.SUBCTA_SUBSISTENCIA;
            }
            if (RECONOCEP == 75 || RECONOCEP == 0) no_solidarity();
        }
        IBCRP = IBCSF;
        VALORAR = 0;
        // A leave filling the month keeps the row's fund, SENA and ICBF amounts when it has a fund
        // base; otherwise it shows the health base with zero contributions.
        if (MUA.IBC_CCF > 0) {
            IBCCCF = MUA.IBC_CCF;
            VALORCCF = MUA.APOR_CCF;
            VALORSENA = MUA.APOR_SENA;
            VALORICBF = MUA.APOR_ICBF;
        } else {
            IBCCCF = IBCSF;
            VALORCCF = 0;
            VALORSENA = 0;
            VALORICBF = 0;
        }
    }
    DIAS_S = DIAS;
    DIAS_P = DIAS;
    DIAS_C = DIAS;
    DIAS_R = DIAS;
    if (whole_month && upper_clip_novelty_lines(P.TOSK4_ZERA_ARLCCF) == "S") {
        if (MUA.DIAS_ARP <= 0) {
            DIAS_R = 0;
            IBCRP = 0;
        }
        if (MUA.DIAS_CCF <= 0) {
            DIAS_C = 0;
            IBCCCF = 0;
            VALORCCF = 0;
        }
    }
    debug(" CREALINEA_SLN EMPLEADO " + MUA.EMPLEADO.clip() + " LOC:DIAS " + std::to_string(DIAS) +
          " LOC:RECONOCE " + std::to_string(RECONOCE) + " LOC:RECONOCEP " +
          std::to_string(RECONOCEP) + " EXON# " + std::to_string(EXON) + " LOC:IBCSF " +
          rt::num_text(IBCSF) + " LOC:VALORSF " + rt::num_text(VALORSF) + " LOC:IBCPE " +
          rt::num_text(IBCPE) + " LOC:VALORPE " + rt::num_text(VALORPE));
    CONTINUA_CREALINEA_SLN();
}

// Writes a suspension by the same two routes, rewriting the employee's row or adding a new one,
// but with its own tags and no worked hours.
void Wingenmua17::CONTINUA_CREALINEA_SLN() {
    if (MUA.IBC_PENSION == 0) DIAS_P = 0;
    const long count = QSLN.records();
    const bool last_of_several = count > 1 && NROREGNVS == count;
    if (!(SLN_SARP == 1 && is_x_novelty_lines(MUA.VST) && last_of_several)) MUA.VST = "";
    if (SLN_SARP == 1 && NROREGNVS == 1) {
        if (IYR_SLN == 1) {
            MUA.ING = "";
            MUA.RET = "";
        }
        // When more intervals follow, marks of the other novelties are removed from this row,
        // since each interval reports its own. With a single interval only VSP is removed.
        if (count > 1) {
            blank_novelty_lines(MUA.IGE, MUA.LMA, MUA.VAC, MUA.AVP, MUA.VCT, MUA.VST, MUA.VSP);
            if (upper_clip_novelty_lines(OPERADOR) != "2" && MUA.COTIZ_ARP == 0) MUA.PORC_ARP = 0;
        } else {
            MUA.VSP = "";
        }
        CAMPO1 = "TIPO2NWSLN_SINARP";
        APORTES_MUA();
        // Must come after APORTES_MUA, which may calculate hours from the fund days; a suspension
        // has none.
        MUA.HORASLAB = 0;
        write_interval_kind(false);
        MUA.CAMPO1 = CAMPO1.str();
        MUA.CAMPO2 = std::to_string(module_state().TIPOREG);
        MUA.TOT_COT_PENSION = MUA.COTIZ_PENSION + MUA.APV_TRABAJADOR + MUA.APV_EMPRESA;
        MUA.IBC_OTROPAR = MUA.IBC_CCF;
        if (SALARIO > 0) MUA.SALARIO = SALARIO;
        AVP();
        put_novelty_line();
        return;
    }
    start_added_line();
    // Set before APORTES_MUA because, with origin E, that method tests this exact tag to drop risk
    // and parafiscal figures.
    CAMPO1 = "TIPO2NWSLN_ ADD";
    APORTES_MUA();
    MUA.HORASLAB = 0;
    write_interval_kind(false);
    if (SALARIO > 0) MUA.SALARIO = SALARIO;
    MUA.CAMPO1 = CAMPO1.str();
    MUA.CAMPO2 = std::to_string(module_state().TIPOREG);
    AVP();
    VALIDA_MIN_INT();
    add_novelty_line("CONTINUA_CREALINEA_SLN");
}

// For these contributor types the variable-salary mark is removed from the MUA buffer. The row is
// not saved here, so the caller has to write it.
void Wingenmua17::BLANQUEAR_VST() {
    const std::string type = MUA.TIPO_COTIZANTE.clip();
    if (type == "AS1" || type == "AS2" || type == "ES1" || type == "20" || type == "12" ||
        type == "19" || type == "23") {
        MUA.VST = "";
    }
}

}  // namespace TOSK4
