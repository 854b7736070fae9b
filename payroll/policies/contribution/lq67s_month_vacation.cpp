// A vacation valued at the contribution base of the month before its leave: the daily base
// from the self-assessment history (or rebuilt from the month's pay), turned into the value
// of the vacation days, and split between the period, the months after it and earlier
// periods, with the per-month vacation queue.
#include <string>

#include "common/conceptvars.h"
#include "common/declared_contributions.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

using policy::read_param;

namespace {

std::string up_lq67s_month_vacation(std::string_view text) {
    return rt::upper(rt::clip(text));
}

std::string num_lq67s_month_vacation(double v) {
    return rt::num_text(v);
}

std::string two_lq67s_month_vacation(long n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Year (four digits) and month (two) of a date.
std::string month_key_lq67s_month_vacation(rt::Date d) {
    // Fixed-width months let CREA_QVAC1 compare two keys as text, so "202312" comes before
    // "202401".
    return std::to_string(rt::year_of(d)) + two_lq67s_month_vacation(rt::month_of(d));
}

// A one-character mark read as a number (blank is 0).
long long mark(std::string_view text) {
    return rt::to_whole(rt::to_number(text));
}

}  // namespace

// Expects w_Dias, the current LOCQVAC entry and the ESE record to be loaded. VVac starts as a
// daily base, becomes the value of the vacation days in RECOMPONERDIAS, and is then added to the
// LOC totals. Those totals are accumulated and not reset here, so several vacations can add to
// them.
void Lq67s::CALCULAIBC() {
    FsalRibc = GLO.F_SAL_R.day_number();
    read_param(TBC.CAMBIAFECHAIBC, "CambiaFechaIbc");
    const std::string change = up_lq67s_month_vacation(TBC.CAMBIAFECHAIBC.str());
    if (debugging())
        debug("    Inicia CALCULAIBC CambiaFechaIbc " + change + " FsalRibc$ " +
              rt::format_date(GLO.F_SAL_R, "d6.") + " LOC:F_SALINI " +
              num_lq67s_month_vacation(LOC.F_SALINI));
    // Chooses the date whose previous month gives the base. "S" takes the period's start when the
    // period ends before the leave, "P" takes no date later than LOC.F_SALINI, and "R" takes
    // FSalReal. With another value the run's leave date stands.
    if (change == "S") {
        if (GLO.F_F < GLO.F_SAL_R) FsalRibc = GLO.F_I.day_number();
    } else if (change == "P") {
        if (FsalRibc > LOC.F_SALINI) FsalRibc = LOC.F_SALINI;
    } else if (change == "R") {
        FsalRibc = FSalReal;
    }
    // The month before the one that decides.
    const rt::Date deciding = rt::Date::from_day_number(static_cast<std::int32_t>(FsalRibc));
    int y = static_cast<int>(rt::year_of(deciding));
    int m = static_cast<int>(rt::month_of(deciding)) - 1;
    // January goes back to December of the year before: a deciding date of 10 January 2024 gives
    // month 12 of 2023.
    if (m < 1) {
        y -= 1;
        m = 12;
    }
    year = y;
    month = m;
    const rt::Date first = rt::make_date(m, 1, y);
    FINI = first.day_number();
    const QeseEntry& e = RUVAK::MOD.QESE.buffer;
    VVac = O_IBCAMA(EMP.DOCTO_IDENT.str(), e.EMP_SS.str(), ESE.SUCURSAL.str(), e.SERVICIO.str(),
                    first, first, "", "D", TBC.DEBUG, "");
    if (debugging())
        debug(" Al salir de la funcion O_IBCAMA VVac$ " + num_lq67s_month_vacation(VVac) +
              " w_Dias$ " + num_lq67s_month_vacation(w_Dias) + " LOCQVAC:SUMA " +
              LOCQVAC.buffer.SUMA.clip() + " LOCQVAC:PAGO " + LOCQVAC.buffer.PAGO.clip());
    // The percentage is settled here, from the employee, then the system variables, then 30,
    // because CREA_IBC and RECOMPONERDIAS below both work with 1 - VLR_1 / 100.
    if (TBC.VLR_1 <= 0) {
        if (EMP.FACT_PREST > 0)
            TBC.VLR_1 = EMP.FACT_PREST;
        else if (VSY.PORC_SAL_INT > 0)
            TBC.VLR_1 = VSY.PORC_SAL_INT;
        else
            TBC.VLR_1 = 30;
    }
    const std::string period = std::to_string(y) + two_lq67s_month_vacation(m);
    if (VVac <= 0) {
        // Written whatever the trace setting: the month has no declared base.
        const auto always = [](const std::string& line) { trace_line(line); };
        always(" *********************");
        always(" NO SE ENCONTRO EL IBC PARA  empleado " + EMP.EMPLEADO.clip() + " Periodo " +
               period + " al " + period + " servicio " + e.SERVICIO.clip());
        // Only this mode rebuilds the base from the month's pay; the others go on with the value
        // as it was read.
        if (up_lq67s_month_vacation(TBC.INDVAC.str()) == "AMA_M") {
            // Holds if CREA_IBC returns for lack of its groupings; otherwise CREA_IBC replaces it.
            // In both cases TOPE_IBC then applies the cap.
            VVac = TNM.HRS_DIA * GLO.W_SALH_ACT * Fact;
            always("       PARA empleado " + EMP.EMPLEADO.clip() + " se Valorizan al Basico " +
                   num_lq67s_month_vacation(VVac) + " ANTES IR CREA_IBC");
            CREA_IBC();
            TOPE_IBC();
        }
    } else {
        // The base read from the history is also entered in QIBC, so that a later CREA_IBC for the
        // same month finds it and does not rebuild it. An entry already there stays, and VVac goes
        // on with the value just read.
        LOC.PERIODO = period;
        LOC.TOPEMAXIBC = 0;
        LOC.IBCSTOPE = 0;
        const double read = VVac;
        CREA_QIBC();
        VVac = read;
    }
    if (debugging())
        debug(" FIN CALCULAIBC w_Dias$ " + num_lq67s_month_vacation(w_Dias) + " w_diasvac$ " +
              num_lq67s_month_vacation(w_diasvac) + " VVac$ " + num_lq67s_month_vacation(VVac));
    // From here on VVac is the value of the whole vacation and no longer a daily amount.
    RECOMPONERDIAS();
    // CREA_IBC takes the factor off LOC.VLR_VACANT when this flag is 1, so it is lowered once this
    // vacation has been valued.
    APLICAFACTOR = 0;
    const std::string by_month = up_lq67s_month_vacation(TBC.BSCVAC_VECT.str());
    // For the other ways the work ends here, with the result in VVac and w_Dias and the month
    // totals untouched.
    if (by_month != "C" && by_month != "A") return;
    const double in_period = LOC.DIASMESACT;
    // The share of the days inside the period: 15 days worth 1,500,000 with 10 in the period give
    // 1,000,000, and 500,000 is left for the days after. The test on w_Dias avoids a division by
    // zero.
    const double part = w_Dias > 0 ? VVac / w_Dias * in_period : 0;
    if (mark(LOCQVAC.buffer.PAGO.str()) != 0) {
        // Paid now: split only when more days are counted than fall in the period.
        if (w_Dias <= in_period) {
            LOC.VLR_VACMES += VVac;
            LOC.DIAS_VACMES += w_Dias;
        } else if (w_Dias > 0) {
            LOC.VLR_VACMES += part;
            LOC.DIAS_VACMES += in_period;
            LOC.VLR_VACSIG += VVac - part;
            LOC.DIAS_VACSIG += w_Dias - in_period;
        }
    } else if (w_Dias <= in_period) {
        // Not paid now: the days inside the period go to the VACANT totals and those after it to
        // the VACANTS ones. CREA_IBC reads the VACANT and VACMES totals, both as value and as days
        // that were not worked.
        LOC.VLR_VACANT += VVac;
        LOC.DIAS_VACANT += w_Dias;
    } else {
        LOC.VLR_VACANT += part;
        LOC.DIAS_VACANT += in_period;
        LOC.VLR_VACANTS += VVac - part;
        LOC.DIAS_VACANTS += w_Dias - in_period;
    }
    if (debugging())
        debug(" **LOCQVAC:PAGO " + LOCQVAC.buffer.PAGO.clip() + " LOC:DIAS_VACANT " +
              num_lq67s_month_vacation(LOC.DIAS_VACANT) + " LOC:VLR_VACANT " +
              num_lq67s_month_vacation(LOC.VLR_VACANT) + " LOC:DIAS_VACMES " +
              num_lq67s_month_vacation(LOC.DIAS_VACMES) + " LOC:VLR_VACMES " +
              num_lq67s_month_vacation(LOC.VLR_VACMES) + " LOC:DIAS_VACSIG " +
              num_lq67s_month_vacation(LOC.DIAS_VACSIG) + " LOC:VLR_VACSIG " +
              num_lq67s_month_vacation(LOC.VLR_VACSIG));
    if (mark(LOCQVAC.buffer.SUMA.str()) != 0) {
        // With no day of the period in the vacation, the whole of it is taken instead of an empty
        // share.
        if (in_period < 1) {
            LOC.VLR_VACM += VVac;
            LOC.DIA_VACM += w_Dias;
        } else if (w_Dias > 0) {
            LOC.VLR_VACM += part;
            LOC.DIA_VACM += in_period;
        }
        CREA_QVAC1();
    } else {
        // A vacation without the mark goes whole into the month totals and also into the VACMT
        // ones.
        LOC.VLR_VACM += VVac;
        LOC.DIA_VACM += w_Dias;
        LOC.VLR_VACMT += VVac;
        LOC.DIA_VACMT += w_Dias;
        CREA_QVAC1();
        // Cleared after CREA_QVAC1, which still needs both, so that the caller gets no days or
        // value from a vacation that is not to be summed.
        w_Dias = 0;
        VVac = 0;
    }
}

// Turns the daily base in VVac into the value of the vacation, first undoing the integral
// reduction where it applies, then multiplying by w_diasvac.
void Lq67s::RECOMPONERDIAS() {
    if (debugging())
        debug(" --Inicia recomponerdias TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " +
              num_lq67s_month_vacation(GLO.W_VAC));
    TBC.RECOMPONEDIASVAC =
        VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "Ag", "Ag", "RecomponeDiasVac");
    // For an affiliation marked as integral salary the base is raised to the full salary unless
    // the concept says "N": 70,000 at 30 percent becomes 100,000.
    if (up_lq67s_month_vacation(TBC.RECOMPONEDIASVAC.str()) != "N" && ESE.SAL_INT.str() == "S") {
        VVac = ratio(VVac, 1 - TBC.VLR_1 / 100, "factor integral");
        if (debugging())
            debug(" Aplico factor prestacional ese:SAL_IN " + ESE.SAL_INT.str() + " VVac$ " +
                  num_lq67s_month_vacation(VVac) + " TBC:Vlr_1 " +
                  num_lq67s_month_vacation(TBC.VLR_1));
    }
    w_diasvac = w_Dias;
    const std::string days_mode = up_lq67s_month_vacation(TBC.MNJDIASVAC.str());
    // When the vacation goes on after the period, the days valued are the difference between the
    // leave and the period's end: from the 10th to the 30th, 20 days. A return on a 31st keeps the
    // count in w_Dias. w_Dias itself does not change, and CALCULAIBC still splits by it.
    if ((days_mode == "AMA" || days_mode == "AMAM" || days_mode == "AMA_M" || days_mode == "HV") &&
        rt::day_of(GLO.F_REG_R) != 31 && GLO.F_F < GLO.F_REG_R) {
        w_diasvac = GLO.F_F - GLO.F_SAL_R;
        if (debugging()) debug(" Recompone dias w_diasvac$ " + num_lq67s_month_vacation(w_diasvac));
    }
    VVac *= w_diasvac;
    if (debugging())
        debug(" FINAL recomponerdias  VVac$ " + num_lq67s_month_vacation(VVac) +
              " Por w_diasvac$ " + num_lq67s_month_vacation(w_diasvac));
}

// Writes the vacation into QVAC1 by month, as one entry or as two when the leave and the last
// vacation day fall in different months. It reads VVac and w_Dias, so the caller must not clear
// them before.
void Lq67s::CREA_QVAC1() {
    if (debugging())
        debug(" INICIA CREA_QVAC1 LOC:VLR_VACM " + num_lq67s_month_vacation(LOC.VLR_VACM) +
              " LOC:DIA_VACM " + num_lq67s_month_vacation(LOC.DIA_VACM) + " w_Dias$ " +
              num_lq67s_month_vacation(w_Dias) + " VVac$ " + num_lq67s_month_vacation(VVac));
    if (LOC.VLR_VACM == 0) return;
    // The return is a day of work. With a return on 1 July the last vacation day is 30 June, and a
    // leave in June stays in a single month.
    const rt::Date last_day = GLO.F_REG_R - 1;
    if (month_key_lq67s_month_vacation(GLO.F_SAL_R) != month_key_lq67s_month_vacation(last_day)) {
        // The leave month's share, never before the current period.
        std::string period = month_key_lq67s_month_vacation(GLO.F_SAL_R);
        const std::string current =
            std::to_string(rt::to_whole(rt::to_number(GLO.ANO.str()))) +
            two_lq67s_month_vacation(static_cast<int>(rt::to_whole(rt::to_number(GLO.MES.str()))));
        if (period < current) period = current;
        LOC.PERIODO = period;
        // No days of the month: no value for it.
        QLOC_VLR_VAC = LOC.DIA_VACM != 0 ? LOC.VLR_VACM / LOC.DIA_VACM * LOC.DIASMESSAL : 0;
        QLOC_DIA_VAC = LOC.DIASMESSAL;
        GRABA_QVAC1();
        // The rest under the month of the last vacation day (not of the return).
        LOC.PERIODO = month_key_lq67s_month_vacation(last_day);
        // Uses the share just stored, so it must come after that first entry is written: of
        // 1,500,000 for 15 days, 900,000 and 9 days remain for the last month.
        QLOC_VLR_VAC = VVac - QLOC_VLR_VAC;
        QLOC_DIA_VAC = w_Dias - LOC.DIASMESSAL;
        GRABA_QVAC1();
    } else {
        LOC.PERIODO = month_key_lq67s_month_vacation(GLO.F_SAL_R);
        // LOC.VLR_VACM can hold several vacations. If it counts more days than this one, say 12
        // against 5, the entry takes this vacation's own 5 days and value.
        if (w_Dias >= LOC.DIA_VACM) {
            QLOC_VLR_VAC = LOC.VLR_VACM;
            QLOC_DIA_VAC = LOC.DIA_VACM;
        } else {
            QLOC_VLR_VAC = VVac;
            QLOC_DIA_VAC = w_Dias;
        }
        GRABA_QVAC1();
    }
    if (debugging())
        debug(" --RECORDS(QVAC1) " +
              num_lq67s_month_vacation(static_cast<double>(QVAC1.records())));
}

// Keeps one entry per month: a new month is inserted, a repeated one gets the amounts added. The
// SUM fields receive the amounts of vacations whose mark is 1.
void Lq67s::GRABA_QVAC1() {
    const std::string key = LOC.PERIODO.str();
    const bool summed = mark(LOCQVAC.buffer.SUMA.str()) == 1;
    if (debugging())
        debug(" GRABA_QVAC1 LOC:PERIODO " + key + " RECORDS(QVAC1) " +
              num_lq67s_month_vacation(static_cast<double>(QVAC1.records())));
    if (!QVAC1.get_first([&](const Qvac1Entry& e) { return e.PERIODO.str() == key; })) {
        QVAC1.buffer = Qvac1Entry{};
        QVAC1.buffer.PERIODO = key;
        QVAC1.buffer.VLR_VAC = QLOC_VLR_VAC;
        QVAC1.buffer.DIA_VAC = QLOC_DIA_VAC;
        QVAC1.buffer.VLR_VACSUM = summed ? QLOC_VLR_VAC : 0;
        QVAC1.buffer.DIA_VACSUM = summed ? QLOC_DIA_VAC : 0;
        // The order matters to DISTRIBUYE_QMES, which walks the queue by position and gives the
        // last month whatever base remains.
        QVAC1.add_sorted([](const Qvac1Entry& a, const Qvac1Entry& b) {
            return a.PERIODO.str() < b.PERIODO.str();
        });
        if (debugging())
            debug(" ADD QVAC1 QVAC1:PERIODO " + key + " QLOC:VLR_VAC " +
                  num_lq67s_month_vacation(QLOC_VLR_VAC) + " QLOC:DIA_VAC " +
                  num_lq67s_month_vacation(QLOC_DIA_VAC));
        return;
    }
    QVAC1.buffer.VLR_VAC += QLOC_VLR_VAC;
    QVAC1.buffer.DIA_VAC += QLOC_DIA_VAC;
    if (summed) {
        QVAC1.buffer.VLR_VACSUM += QLOC_VLR_VAC;
        QVAC1.buffer.DIA_VACSUM += QLOC_DIA_VAC;
    }
    // The additions above were made in the buffer; this writes them back to the entry that
    // get_first found.
    QVAC1.put();
    if (debugging())
        debug(" PUT QVAC1 QVAC1:PERIODO " + key + " QLOC:VLR_VAC " +
              num_lq67s_month_vacation(QLOC_VLR_VAC) + " QLOC:DIA_VAC " +
              num_lq67s_month_vacation(QLOC_DIA_VAC));
}

}  // namespace contribution
