// An employee hired and retired more than once in the month: the line with both indicators
// cut into one line per employment interval, each valued from the novelty's salary and days
// or prorated from the month's bases, the stored row rewritten for the first interval and a
// row added for each further one; the suspensions of the month then get their own lines.
#include <string>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/tcot.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

// Codes and settings are compared through this upper-cased, clipped form, so "x" and "X" with
// trailing blanks count as the same value.
std::string upper_clip_income_retirement(const rt::TextStorage& t) {
    return rt::upper(t.clip());
}

bool is_x_income_retirement(const rt::TextStorage& t) {
    return upper_clip_income_retirement(t) == "X";
}

// A fold over the comma operator: each field passed is assigned the empty string, in the order
// given.
template <class... Fields>
void blank(Fields&... fields) {
    ((fields = ""), ...);
}

bool one_of_income_retirement(const std::string& type, std::initializer_list<const char*> types) {
    for (const char* t : types) {
        if (type == t) return true;
    }
    return false;
}

// A whole day count that never goes below 0.
template <class Days>
Days less_days(Days days, double taken) {
    // Anything under one whole day becomes 0, so 5 days less 5 gives 0 and 3 days less 8 gives 0
    // as well, while 30 less 4 gives 26.
    const double left = rt::truncate(days - taken);
    return static_cast<Days>(left < 1 ? 0 : left);
}

}  // namespace

// Reads the marks on the MUA line as it stands now. write_interval_line blanks these marks, so the
// answer has to be taken before the interval lines are written, as VERNOV does by keeping it in
// IYR_SLN. Maternity also counts with "P" and vacation with "L".
bool Wingenmua17::carries_other_novelty() const {
    const std::string lma = upper_clip_income_retirement(MUA.LMA),
                      vac = upper_clip_income_retirement(MUA.VAC);
    return is_x_income_retirement(MUA.SLN) || is_x_income_retirement(MUA.IGE) || lma == "X" ||
           lma == "P" || vac == "X" || vac == "L" || MUA.DIAS_INCAP > 0;
}

// The days are changed in NVS and in the queue's buffer together, because BUSCAR_VST reloads NVS
// from that buffer and would otherwise bring the old count back.
void Wingenmua17::set_novelty_days(std::int32_t days) {
    NVS.DIAS = days;
    QNVS.buffer.NVS = NVS.snapshot();
}

// Prepares the split: reads the month's incomes and retirements into QNVS, leaves early when the
// line needs no cutting, takes the other novelties' share off the bases, and only then hands over
// to LINEAS_INRET. MUA holds the line being cut and SAVMUA the copy from which the added lines
// start.
void Wingenmua17::NOVEDADES_INRET() {
    rt::OpenedHere nvs(NVS), tcot(TCOT);
    COD_NOVEDAD = "";
    FINRET = 0;
    FINICIAL = rt::make_date(rt::to_long(VAR.MES_M.clip()), 1, rt::to_long(VAR.ANO_A.clip()));
    FINICIALR = FINICIAL.day_number();
    NING = 0;
    // The total and the queue are emptied together, since BUSCAR_VST relies on both and values
    // left by an earlier line would be added to this one.
    TOTALVST = 0;
    QLVST.free();
    // The period ends on day 30, in February on its last day.
    const std::string month = VAR.MES_M.str();
    if (month == "02" || month == "2" || month == " 2" || rt::to_long(month) == 2) {
        // make_date takes month, day, year. The day before 1 March is 28 or 29 February, so leap
        // years need no case of their own.
        FFINAL = rt::make_date(3, 1, rt::to_long(VAR.ANO_A.clip())) - 1;
    } else {
        // The first day plus 29 is day 30, also in months of 31 days: 1 March gives 30 March.
        FFINAL = FINICIAL + 29;
    }
    // Kept apart because FFINAL moves to each retirement date during the split, and a last income
    // still needs the true end of the period.
    period_end = FFINAL;
    F_ININOV = FINICIAL;
    F_FINNOV = FFINAL;
    // Counts the interval lines written so far. While it is 0 the next line rewrites the stored
    // row; after that each line is added.
    LINEA_SLN = 0;

    // The order by starting date matters: LINEAS_INRET pairs incomes with retirements just by
    // walking the queue, and the code of the last row read decides FINRET.
    SQL = novelty_statement(FNSQLFMT(PSS.NOVED_ING) + "," + FNSQLFMT(PSS.NOVED_RET), false,
                            "NVS.F_INI,NVS.COD_NOVEDAD");
    debug(" NOVEDADES_INRET PERIODO " + line_date(FINICIAL) + " " + line_date(FFINAL) + " " + SQL);
    // Every early exit goes through here, so neither queued rows nor the IYR_SLN mark pass on to
    // the next line handled.
    const auto give_up = [&] {
        QNVS.free();
        QSLN.free();
        QLVST.free();
        IYR_SLN = 0;
    };
    if (!NVS.send_sql(SQL)) {
        ERROR_SQL();
        give_up();
        return;
    }
    long pass = 0;
    const std::string ING = PSS.NOVED_ING.clip(), RET = PSS.NOVED_RET.clip();
    while (NVS.next()) {
        if (!WEB) event_pass(pass);
        QNVS.buffer = QnvsEntry{};
        QNVS.buffer.NVS = NVS.snapshot();
        QNVS.add();
        // Overwritten on each row, so after the loop it holds the code of the latest novelty of
        // the month.
        COD_NOVEDAD = NVS.COD_NOVEDAD.str();
        if (COD_NOVEDAD.clip() == ING) ++NING;
    }
    // Running out of rows is the normal end of the loop and has its own code; only a different
    // code is reported as an SQL error.
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    debug(" NOVEDADES_INRET RECORDS(QNVS) " + std::to_string(QNVS.records()) + " ning# " +
          std::to_string(NING) + " LOC:COD_NOVEDAD " + COD_NOVEDAD.clip());

    // An income and a retirement, or a single one, leave the line as it is.
    if (QNVS.records() <= 1) {
        give_up();
        return;
    }
    // Two novelties ending in a retirement, such as income on the 5th and retirement on the 20th,
    // make one interval and need no cut. Retirement on the 10th and income on the 20th end in an
    // income, so they go on and become two intervals, 1 to 10 and 20 to 30.
    if (COD_NOVEDAD.clip() == RET) {
        FINRET = 1;
        if (QNVS.records() == 2) {
            give_up();
            return;
        }
    }
    if (!get_emp(MUA.EMPLEADO.clip())) {
        debug(" NOVEDADES_INRET EMPLEADO NO ENCONTRADO " + MUA.EMPLEADO.clip());
    }

    VLRPARA = DIAPARA = VLRNOVE = DIANOVE = 0;
    if (carries_other_novelty()) {
        // The line first loses what its other novelties take.
        carried_novelty_values();
        GRABAR_QSLN();
        VLRPARA = VAL_PAR;
        DIAPARA = DIA_PAR;
        VLRNOVE = VAL_OTR;
        DIANOVE = DIA_OTR;
        // Floors at 0: a base of 1,000,000 that loses 1,200,000 becomes 0 rather than negative.
        const auto less_base = [](double base, double taken) {
            return base - taken <= 0 ? 0 : base - taken;
        };
        // The VLRPARA and DIAPARA amounts lower just the fund's base and days; VLRNOVE and DIANOVE
        // lower just those of health and pension.
        if (VLRPARA > 0) MUA.IBC_CCF = less_base(MUA.IBC_CCF, VLRPARA);
        if (DIAPARA > 0) MUA.DIAS_CCF = less_days(MUA.DIAS_CCF, DIAPARA);
        if (VLRNOVE > 0) {
            MUA.IBC_SALUD = less_base(MUA.IBC_SALUD, VLRNOVE);
            MUA.IBC_PENSION = less_base(MUA.IBC_PENSION, VLRNOVE);
        }
        if (DIANOVE > 0) {
            MUA.DIAS_SALUD = less_days(MUA.DIAS_SALUD, DIANOVE);
            MUA.DIAS_PENS = less_days(MUA.DIAS_PENS, DIANOVE);
        }
        // The added lines start from the reduced line.
        const std::int16_t health_days = MUA.DIAS_SALUD, pension_days = MUA.DIAS_PENS;
        const double health = MUA.IBC_SALUD, pension = MUA.IBC_PENSION;
        // MUA is the only working record, so SAVMUA is amended by loading it there, changing four
        // fields and taking it again; the reduced line is set aside meanwhile and put back. The
        // fund's reduced base is not copied into SAVMUA; it travels in CT_IBCCCF and CT_DIACCF.
        const rt::RecordSnapshot reduced = MUA.snapshot();
        MUA.restore(SAVMUA);
        MUA.DIAS_SALUD = health_days;
        MUA.IBC_SALUD = health;
        MUA.DIAS_PENS = pension_days;
        MUA.IBC_PENSION = pension;
        SAVMUA = MUA.snapshot();
        MUA.restore(reduced);
        debug(" NOVEDADES_INRET LOC:VLRPARA " + rt::num_text(VLRPARA) + " LOC:DIAPARA " +
              rt::num_text(DIAPARA) + " LOC:VLRNOVE " + rt::num_text(VLRNOVE) + " LOC:DIANOVE " +
              rt::num_text(DIANOVE) + " IBC_SALUD " + rt::num_text(MUA.IBC_SALUD) + " DIAS_SALUD " +
              std::to_string(MUA.DIAS_SALUD) + " IBC_CCF " + rt::num_text(MUA.IBC_CCF) +
              " DIAS_CCF " + std::to_string(MUA.DIAS_CCF));
    }
    if (is_x_income_retirement(MUA.VST)) CARGAR_VST();
    // Must come before LINEAS_INRET, which chooses between prorating and the novelty's values by
    // the marks set here.
    VERNOV();
    // The accumulated value goes back whole to the first interval's fund base.
    if (upper_clip_income_retirement(P.TOSK4_SumaAcuCaja) == "S" && MUA.VALOR1 > 0)
        MUA.IBC_CCF -= MUA.VALOR1;
    // Last, because it starts by copying MUA's fund base and days as the figures for every
    // interval; a reduction made later would not reach them.
    LINEAS_INRET();
}

// Queues the month's VST novelties once, so that BUSCAR_VST can add up those of each interval
// without another query. It overwrites NVS, which LINEAS_INRET reloads from QNVS on each pass.
void Wingenmua17::CARGAR_VST() {
    SQL = novelty_statement(FNSQLFMT(PSS.NOVED_VST), true, "NVS.F_INI");
    debug(" CARGAR_VST " + SQL);
    if (!NVS.send_sql(SQL)) {
        ERROR_SQL();
        return;
    }
    long pass = 0;
    while (NVS.next()) {
        if (!WEB) event_pass(pass);
        TOTALVST += NVS.VALOR;
        QLVST.buffer = QlvstEntry{};
        QLVST.buffer.NVS = NVS.snapshot();
        QLVST.buffer.FI = line_date(NVS.F_INI);
        // Kept as a day number so that it compares directly with the interval's ends; FI holds the
        // same date as text.
        QLVST.buffer.FECHA = NVS.F_INI.day_number();
        QLVST.add();
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    debug(" CARGAR_VST RECORDS(QLVST) " + std::to_string(QLVST.records()) + " LOC:TOTALVST " +
          rt::num_text(TOTALVST));
}

// VERNOV_MARK records a salary variation and matters only for the way of valuing. IYR_SLN is only
// ever raised here, and it also makes LINEAS_INRET produce the suspensions' lines at the end.
void Wingenmua17::VERNOV() {
    VERNOV_MARK = is_x_income_retirement(MUA.VSP) || is_x_income_retirement(MUA.VST) ? 1 : 0;
    if (carries_other_novelty()) IYR_SLN = 1;
}

// Adds the VST values dated inside the current interval, both ends included: for 1 to 10, a
// novelty of the 10th counts and one of the 11th does not. FINICIAL and FFINAL must already be
// those of the interval.
void Wingenmua17::BUSCAR_VST() {
    VALORVST = 0;
    if (QLVST.records() == 0 || TOTALVST <= 0) return;
    for (const QlvstEntry& e : QLVST.entries()) {
        if (FINICIAL.day_number() <= e.FECHA && e.FECHA <= FFINAL.day_number()) {
            NVS.restore(e.NVS);
            VALORVST += NVS.VALOR;
        }
    }
    // The novelty in hand back in NVS's buffer.
    NVS.restore(QNVS.buffer.NVS);
    debug(" BUSCAR_VST LOC:VALORVST " + rt::num_text(VALORVST));
}

// Looks up TIPO_COTIZ and copies its type and subtype codes to MUA. It has to be repeated after
// each restore of MUA, which brings the saved codes back. When the type does not exist TCOT is
// left cleared, and the false result ends the whole split.
bool Wingenmua17::interval_type() {
    TCOT.clear();
    TCOT.TIPO_COTIZANTE = TIPO_COTIZ.clip();
    if (!KEPT_ROWS.get(TCOT, *TCOT.TCOTLLAVE)) {
        debug(" LINEAS_INRET TCOT NO EXISTE " + TIPO_COTIZ.clip() + " EMPLEADO " +
              MUA.EMPLEADO.clip());
        TCOT.clear();
        return false;
    }
    MUA.COD_TIPO = TCOT.COD_TIPO.str();
    MUA.COD_SUBTIPO = TCOT.COD_SUBTIPO.str();
    return true;
}

// Depends on MUA.DIAS_CCF, so it must run after the interval's fund days are set: 10 days at 8
// hours give 80. With grouping switched on, the hours already on the line stay.
void Wingenmua17::interval_hours() {
    const std::string grouping = upper_clip_income_retirement(P.Tosk_AgrupLab);
    if (grouping == "N" || grouping.empty()) {
        MUA.HORASLAB = MUA.DIAS_CCF * line_hours_per_day("LINEAS_INRET");
    }
}

// Walks the novelties by date; a retirement or the last income closes an interval, and any other
// income only opens one. With income on the 5th, retirement on the 10th and income on the 20th,
// the first pass just notes the date, the second writes 5 to 10, and the third writes 20 to the
// end of the period.
void Wingenmua17::LINEAS_INRET() {
    // Every interval starts from these copies, because writing a line replaces the fund base and
    // days in MUA.
    CT_IBCCCF = MUA.IBC_CCF;
    CT_DIACCF = MUA.DIAS_CCF;
    INGINCI = DOBLENOV = both_indicators = LOC_APRENDIZ = 0;
    IBCSUMA = IBCSUMAR = IBCSUMAP = IBCSUMAC = 0;
    DIASACUM = DIASACUMR = DIASACUMP = DIASACUMC = 0;
    income_text.clear();
    retirement_text.clear();
    // The contributions before any interval overwrites them; fund_as_the_line_has_it puts them
    // back.
    saved_apor_ccf = MUA.APOR_CCF;
    saved_apor_sena = MUA.APOR_SENA;
    saved_apor_icbf = MUA.APOR_ICBF;
    const std::string ING = PSS.NOVED_ING.clip(), RET = PSS.NOVED_RET.clip();
    const bool without_cree = upper_clip_income_retirement(P.Tosk_Aplica_CREE) == "N";
    const long count = QNVS.records();
    for (I = 1; I <= count; ++I) {
        if (!QNVS.get(I)) continue;
        NVS.restore(QNVS.buffer.NVS);
        const std::string code = NVS.COD_NOVEDAD.clip();
        const bool income = code == ING;
        const bool last = I == count;
        if (income) {
            FINICIAL = NVS.F_INI;
            income_text = line_date(NVS.F_INI);
            F_ININOV = NVS.F_INI;
            fingreso = NVS.F_INI.day_number();
        } else if (code == RET) {
            FFINAL = NVS.F_INI;
            retirement_text = line_date(NVS.F_INI);
            F_FINNOV = NVS.F_INI;
        }
        // An income that only opens an interval writes no line of its own.
        if (I == 1 && income) {
            INGINCI = 1;
            continue;
        }
        if (I > 1 && income && !last) {
            // The retirement that follows closes an interval opened within the month, so its added
            // line will carry both indicators.
            DOBLENOV = 1;
            continue;
        }
        if (I > 1) RECALCULAR();
        // The last income stays open to the end of the period.
        if (income && last) FFINAL = F_FINNOV = period_end;

        // A contributor type given on the novelty wins over the line's own, so two intervals of
        // one month can have different types.
        TIPO_COTIZ =
            NVS.TIPO_COTIZANTE.blank() ? MUA.TIPO_COTIZANTE.clip() : NVS.TIPO_COTIZANTE.clip();
        if (!interval_type()) return;
        // With "N" in place, the "E" tests further on fail: health keeps its full rate and SENA
        // and ICBF are not zeroed.
        if (without_cree) MUA.ORIGEN = "N";
        ORIGEN = upper_clip_income_retirement(MUA.ORIGEN);
        MUA.IBC_CCF = CT_IBCCCF;
        MUA.DIAS_CCF = static_cast<std::int16_t>(CT_DIACCF);

        // The days worked in the interval: its suspensions off the novelty's days.
        SLN_SARP = 0;
        AUSENCIASIR();
        // With suspensions queued, the fund days are raised to the risk days when they are fewer:
        // 20 against 25 becomes 25.
        if (QSLN.records() > 0 && MUA.DIAS_CCF < MUA.DIAS_ARP) MUA.DIAS_CCF = MUA.DIAS_ARP;
        if (DIA_SLN > 0) set_novelty_days(less_days(NVS.DIAS, DIA_SLN));

        // A blank setting is written back as "V", so it stays that way for later readers of P too.
        if (P.TOSK4_PropDliIR.blank()) P.TOSK4_PropDliIR = "V";
        const std::string way = upper_clip_income_retirement(P.TOSK4_PropDliIR);
        // COD_NOVEDAD is moved from the month's last code to this interval's, because
        // write_interval_line picks the income or retirement mark from it.
        const auto from_novelty = [&](bool with_vst) {
            if (with_vst) BUSCAR_VST();
            SOLO_INRET();
            COD_NOVEDAD = NVS.COD_NOVEDAD.str();
        };
        // "S" always prorates and "V" always values from the novelty. Any other setting prorates
        // only if the line has a variation or another novelty, and otherwise uses the novelty
        // without looking for VST values.
        if (way == "S") {
            PROPOR();
        } else if (way == "V") {
            from_novelty(true);
        } else if (VERNOV_MARK == 1 || IYR_SLN == 1) {
            PROPOR();
        } else {
            from_novelty(false);
        }
        debug(" LINEAS_INRET I# " + std::to_string(I) + " " + code + " " + line_date(FINICIAL) +
              " " + line_date(FFINAL) + " DIAS " + std::to_string(NVS.DIAS) + " LOC:DIA_SLN " +
              std::to_string(DIA_SLN) + " TOSK4:PropDliIR " + way + " LOC:SLN_SARP " +
              std::to_string(SLN_SARP));
        // A last interval opened by an income has no retirement, so it must not inherit the double
        // mark. With retirements on the 10th and 20th and incomes on the 15th and 25th, 15 to 20
        // carries both marks and the last line only the income.
        if (last && FINRET == 0) DOBLENOV = 0;
        if (without_cree) MUA.ORIGEN = "N";
        if (SLN_SARP == 0 && !write_interval_line()) return;
        INGINCI = 0;
    }

    if (IYR_SLN == 1) {
        // The suspensions' lines: added beside the interval lines, from the saved line.
        MUAAPORTESENA = MUA.APOR_SENA;
        MUAVALOR_CREE = MUA.VALOR_CREE;
        MUAAPORTEICBF = MUA.APOR_ICBF;
        MUADIAS_CCF = MUA.DIAS_CCF;
        MUAAVP = MUA.AVP.str();
        MUAIBC_SALUD = MUA.IBC_SALUD;
        MUASUBCTA_SOLIDARIDAD = MUASUBCTA_SUBSISTENCIA = 0;
        VSTSINARL = 0;
        // Becomes 0 when at least one interval line was written and 1 when none was; set before
        // LEER_QSLN runs.
        SLN_SARP = LINEA_SLN > 0 ? 0 : 1;
        LEER_QSLN();
    }
}

// Turns the values held in the working members into a row: the stored one on the first call, a new
// one afterwards. On success MUA ends as SAVMUA again, ready for the next interval.
bool Wingenmua17::write_interval_line() {
    if (!interval_type()) return false;
    MUA.TIPO_COTIZANTE = TIPO_COTIZ.clip();
    const std::string code = COD_NOVEDAD.clip();
    const std::string ING = PSS.NOVED_ING.clip(), RET = PSS.NOVED_RET.clip();
    if (LINEA_SLN != 0) {
        // The interval's amounts are not lost here: they live in the working members and
        // APORTES_MUA_2 writes them over the saved line. Type, subtype and ORIGEN do come back as
        // saved, so they are set again.
        MUA.restore(SAVMUA);
        if (!interval_type()) return false;
        MUA.TIPO_COTIZANTE = TIPO_COTIZ.clip();
        if (upper_clip_income_retirement(P.Tosk_Aplica_CREE) == "N") MUA.ORIGEN = "N";
        // An added line shows only its own income and retirement; marks left from the saved line
        // would report the same novelty twice.
        blank(MUA.ING, MUA.RET, MUA.TDE, MUA.TAE, MUA.TDP, MUA.TAP, MUA.VSP, MUA.VTE, MUA.AVP,
              MUA.IGE, MUA.VAC, MUA.LMA, MUA.SLN, MUA.VCT);
        MUA.DIAS_INCAP = 0;
        BLANQUEAR_VST();
        if (both_indicators == 1) {
            MUA.ING = "X";
            MUA.RET = "X";
        } else {
            if (code == ING) {
                MUA.ING = "X";
            } else if (code == RET) {
                MUA.RET = "X";
            }
            if (DOBLENOV == 1) {
                MUA.ING = "X";
                MUA.RET = "X";
            }
            if (INGINCI == 1) MUA.ING = "X";
        }
        // Set before APORTES_MUA_2, which tests this text to decide whether the risk rate may be
        // zeroed.
        CAMPO1 = "TIPO2NW_ADD";
        APORTES_MUA_2();
        MUA.CAMPO1 = CAMPO1.str();
        MUA.CAMPO2 = std::to_string(module_state().TIPOREG);
        MUA.FECHA_INGRESO = income_text;
        MUA.FECHA_RETIRO = retirement_text;
        interval_hours();
        VALIDA_MIN_INT();
        add_novelty_line("LINEAS_INRET");
    } else {
        CAMPO1 = "TIPO2NW_";
        APORTES_MUA_2();
        MUA.CAMPO1 = CAMPO1.str();
        MUA.CAMPO2 = std::to_string(module_state().TIPOREG);
        // Fewer marks are cleared than on an added line: the transfers, VSP, VTE, AVP and VCT stay
        // with the first interval.
        blank(MUA.ING, MUA.RET, MUA.IGE, MUA.LMA, MUA.VAC, MUA.SLN);
        MUA.DIAS_INCAP = 0;
        BLANQUEAR_VST();
        if (code == ING) {
            MUA.ING = "X";
        } else if (code == RET) {
            MUA.RET = "X";
            if (NING > 1) MUA.ING = "X";
        }
        MUA.FECHA_INGRESO = income_text;
        MUA.FECHA_RETIRO = retirement_text;
        // Has to follow APORTES_MUA_2, which has just replaced COTIZ_PENSION with the interval's
        // value.
        MUA.TOT_COT_PENSION = MUA.COTIZ_PENSION + MUA.APV_TRABAJADOR + MUA.APV_EMPRESA;
        interval_hours();
        MUA.IBC_OTROPAR = MUA.IBC_CCF;
        put_novelty_line();
    }
    debug(" LINEAS_INRET LINEA " + std::to_string(LINEA_SLN) + " " + CAMPO1.clip() + " ING " +
          MUA.ING.clip() + " RET " + MUA.RET.clip() + " DIAS_SALUD " +
          std::to_string(MUA.DIAS_SALUD) + " IBC_SALUD " + rt::num_text(MUA.IBC_SALUD) +
          " FECHA_INGRESO " + MUA.FECHA_INGRESO.clip() + " FECHA_RETIRO " +
          MUA.FECHA_RETIRO.clip());
    MUA.restore(SAVMUA);
    ++LINEA_SLN;
    // Cleared after use so that a date appears only on its own interval: after a retirement on the
    // 10th, the line opened on the 20th shows no retirement date.
    income_text.clear();
    retirement_text.clear();
    return true;
}

// Values the interval service by service: health, pension, risks, fund, SENA, ICBF. Each sets
// SERVICIO and tarifa, calls the rounding and copies IBCF and COTIZA straight away, because the
// next service reuses them. APORTES_MUA_2 later moves the copies to the line.
void Wingenmua17::SOLO_INRET() {
    const std::string type = TIPO_COTIZ.clip();
    const bool apprentice = one_of_income_retirement(type, {"AS1", "AS2", "ES1", "20", "12", "19"});
    tarifa = apprentice ? 0.125 : MUA.PORC_SALUD;
    tarifas = tarifa;
    module_state().TIPOREG = 0;
    SERVICIO = "SALUD";
    CALCULA_IBC_IR();
    // An exonerated line that is not an apprentice's pays health at 4 % instead of 12.5 %: on
    // 1,000,000 that is 40,000 rather than 125,000 before rounding.
    exoneration_mark = !apprentice && ORIGEN.clip() == "E" ? 1 : 0;
    tarifa = exoneration_mark == 1 ? 0.04 : 0.125;
    tarifas = tarifa;
    REDONDEAR_APOR();
    // Kept beyond the health step, since risks start from this same base and these days.
    IBCSF = IBCF;
    VALORSF = COTIZA;
    DIAS_S = DIAS;

    const auto pension = [&] {
        SERVICIO = "PENSION";
        tarifa = MUA.PORC_PENSION;
        REDONDEAR_APOR();
        IBCPE = IBCF;
        VALORPE = COTIZA;
        DIAS = MUADIAS;
        DIAS_P = DIAS;
        SOLIDARIDAD();
    };
    pension();
    // Type 20 has the apprentice's health rate above but is not in this list, so its pension is
    // still valued.
    if (!one_of_income_retirement(type, {"AS1", "AS2", "ES1", "12", "19"})) {
        if (LOC_APRENDIZ == 1) {
            // After an apprentice's line the pension is the line's own.
            tarifa = MUA.PORC_PENSION;
            IBCPE = MUA.IBC_PENSION;
            VALORPE = MUA.COTIZ_PENSION;
            DIAS_P = MUA.DIAS_PENS;
            SUBCTA_SOLIDARIDAD = MUA.SUBCTA_SOLIDARIDAD;
            SUBCTA_SUBSISTENCIA = MUA.SUBCTA_SUBSISTENCIA;
        } else {
            pension();
        }
    } else {
        if (MUA.COD_TIPO.clip() == "AS1") DIAS = 0;
        // Stays set for the remaining intervals of the month, whose pension and fund then come
        // from the line instead of being calculated.
        LOC_APRENDIZ = 1;
        SERVICIO = "PENSION";
        MUAIBC = 0;
        MUADIAS = 0;
        tarifa = 0;
        IBCPE = VALORPE = 0;
        DIAS_P = 0;
        SUBCTA_SOLIDARIDAD = SUBCTA_SUBSISTENCIA = 0;
    }

    // Risks; the types without them pay none unless the company says type 20 pays risks.
    SERVICIO = "RIESGOS";
    const bool without_risks = one_of_income_retirement(type, {"AS1", "12", "ES1", "20"});
    // Only "N" skips the calculation; with any other value, blank included, all four types go
    // through it.
    if (without_risks && P.TOSK4_PagArlCot20.clip() == "N") {
        DIAS_R = 0;
        IBCRP = VALORAR = 0;
    } else {
        tarifa = MUA.PORC_ARP;
        DIAS = DIAS_R = DIAS_S;
        IBCF = IBCSF;
        REDONDEAR_APOR();
        IBCRP = IBCF;
        VALORAR = COTIZA;
    }

    if (one_of_income_retirement(type, {"AS1", "AS2", "12", "19", "ES1", "20"})) {
        tarifa = 0;
        IBCCCF = VALORCCF = 0;
        DIAS_C = 0;
        VALORSENA = VALORICBF = 0;
    } else if (LOC_APRENDIZ == 1) {
        fund_as_the_line_has_it();
    } else {
        SERVICIO = "CAJA";
        // A line without a fund rate takes the general percentage as a fraction, 4 becoming 0.04.
        // SAVMUA gets it too, or the added lines would start again without a rate.
        if (MUA.PORC_CCF <= 0) {
            MUA.PORC_CCF = porcCAJA / 100;
            const rt::RecordSnapshot line = MUA.snapshot();
            MUA.restore(SAVMUA);
            MUA.PORC_CCF = porcCAJA / 100;
            SAVMUA = MUA.snapshot();
            MUA.restore(line);
        }
        // The fund has its own base and days, so the ones left by health and pension are replaced
        // before rounding.
        MUAIBC = MUA.IBC_CCF;
        MUADIAS = MUA.DIAS_CCF;
        tarifa = MUA.PORC_CCF;
        REDONDEAR_();
        // The accumulated value taken out before the split goes to the first line.
        if (LINEA_SLN == 0) IBCF += MUA.VALOR1;
        // Runs once the accumulated value is in IBCF, so the first line's contribution covers it.
        REDONDEAR_APOR();
        IBCCCF = IBCF;
        VALORCCF = COTIZA;
        DIAS_C = DIAS;
        SERVICIO = "SENA";
        tarifa = MUA.PORC_SENA;
        REDONDEAR_APOR();
        IBCCCF = IBCF;
        VALORSENA = COTIZA;
        SERVICIO = "ICBF";
        tarifa = MUA.PORC_ICBF;
        REDONDEAR_APOR();
        IBCCCF = IBCF;
        VALORICBF = COTIZA;
    }
    const std::string grouping = upper_clip_income_retirement(P.Tosk_AgrupLab);
    if (grouping != "N" && !grouping.empty()) {
        // With grouping on, the hours come from the QPAR entry of this same row; if there is none,
        // the line keeps the hours it has.
        const std::int32_t row = MUA.CNSMUA;
        if (QPAR.get_first([&](const QparEntry& q) { return q.CNSMUA == row; })) {
            MUA.HORASLAB = QPAR.buffer.HORAS_LAB;
        }
    } else {
        MUA.HORASLAB = MUA.DIAS_CCF * line_hours_per_day("SOLO_INRET");
    }
    debug(" SOLO_INRET TIPO " + type + " LOC:IBCSF " + rt::num_text(IBCSF) + " LOC:VALORSF " +
          rt::num_text(VALORSF) + " LOC:IBCPE " + rt::num_text(IBCPE) + " LOC:VALORPE " +
          rt::num_text(VALORPE) + " LOC:IBCRP " + rt::num_text(IBCRP) + " LOC:VALORAR " +
          rt::num_text(VALORAR) + " LOC:IBCCCF " + rt::num_text(IBCCCF) + " LOC:VALORCCF " +
          rt::num_text(VALORCCF));
}

// The contributions go back to MUA and also into the working members, because APORTES_MUA_2 fills
// the line from the members and would otherwise write the previous interval's amounts.
void Wingenmua17::fund_as_the_line_has_it() {
    MUA.APOR_CCF = saved_apor_ccf;
    MUA.APOR_SENA = saved_apor_sena;
    MUA.APOR_ICBF = saved_apor_icbf;
    IBCCCF = MUA.IBC_CCF;
    VALORCCF = MUA.APOR_CCF;
    DIAS_C = MUA.DIAS_CCF;
    VALORSENA = MUA.APOR_SENA;
    VALORICBF = MUA.APOR_ICBF;
}

// Moves the working values to the line, for rewritten and added rows alike. Days are capped at 30
// first, so 31 is stored as 30.
void Wingenmua17::APORTES_MUA_2() {
    DIAS_P = std::min<std::int32_t>(DIAS_P, 30);
    DIAS_S = std::min<std::int32_t>(DIAS_S, 30);
    DIAS_R = std::min<std::int32_t>(DIAS_R, 30);
    DIAS_C = std::min<std::int32_t>(DIAS_C, 30);
    MUA.SALARIO = rt::truncate(SALARIO);
    MUA.IBC_PENSION = IBCPE;
    MUA.DIAS_PENS = static_cast<std::int16_t>(DIAS_P);
    MUA.COTIZ_PENSION = VALORPE;
    MUA.DIAS_SALUD = static_cast<std::int16_t>(DIAS_S);
    MUA.IBC_SALUD = IBCSF;
    // Takes tarifas, the copy made for health, because tarifa has since been reused by the other
    // services.
    MUA.PORC_SALUD = tarifas;
    MUA.COTIZ_SALUD = VALORSF;
    MUA.DIAS_ARP = static_cast<std::int16_t>(DIAS_R);
    MUA.IBC_ARP = IBCRP;
    MUA.COTIZ_ARP = VALORAR;
    MUA.SUBCTA_SOLIDARIDAD = SUBCTA_SOLIDARIDAD;
    MUA.SUBCTA_SUBSISTENCIA = SUBCTA_SUBSISTENCIA;
    MUA.APOR_SOLIDARIDAD = SUBCTA_SOLIDARIDAD + SUBCTA_SUBSISTENCIA;
    MUA.IBC_CCF = IBCCCF;
    MUA.DIAS_CCF = static_cast<std::int16_t>(DIAS_C);
    MUA.APOR_CCF = VALORCCF;
    MUA.APOR_SENA = VALORSENA;
    MUA.APOR_ICBF = VALORICBF;
    // For an exonerated line the SENA and ICBF amounts and their rates go to 0 together, so no
    // rate is left without a contribution.
    if (upper_clip_income_retirement(ORIGEN) == "E") {
        MUA.APOR_SENA = MUA.APOR_ICBF = 0;
        MUA.PORC_SENA = MUA.PORC_ICBF = 0;
        // Only an added line with no risk contribution loses its risk rate, and not when the
        // operator is "2"; the rewritten row keeps the rate.
        if (upper_clip_income_retirement(CAMPO1) == "TIPO2NW_ADD" && MUA.COTIZ_ARP <= 0 &&
            upper_clip_income_retirement(P.Tosk4_Operador) != "2") {
            MUA.PORC_ARP = 0;
        }
    }
    // Follows the fund base set above, so both bases on the line agree.
    MUA.IBC_OTROPAR = MUA.IBC_CCF;
    interval_hours();
}

}  // namespace TOSK4
