// What the novelty loader asks of each novelty row: whether it belongs to the period and
// which of its dates counts, whether the employee's final settlement already paid it, and
// its hours less the day the employee was absent, incapacitated, on vacation, not yet hired
// or past the contract's expiry.
#include <string>

#include "common/absences.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/daytypes.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/nvn.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "payroll/run/run.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

std::string up_novelty_controls(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// The novelty's concept variable, at most `width` characters.
std::string nvn_var(const char* key, std::size_t width) {
    return rt::fit_at_most(VARCPTGEN(NVN.CONCEPTO.str(), "No", "No", key), width);
}
// Both ends belong to the period.
bool within_period(rt::Date d) {
    return d >= GLO.F_INICIAL && d <= GLO.F_FINAL;
}

}  // namespace

// PASAR is only ever raised to 1 here, never lowered: the caller sets it to 0 before each row and
// skips the row when it is still 0 afterwards.
void Run::CONTROLFECHA() {
    // RESTAR_ reads this flag later for the same row, so a shift row must not leave it set for the
    // next one.
    TURNO_NVN = 0;
    // The copy stays in the record: the range test below, the loader's seniority rule and the hour
    // reduction all work on the replaced F_P_LIQ.
    if (rt::clip(F_LIQNVN) == "S") NVN.F_P_LIQ = NVN.F_NOVEDAD;
    // A shift row under day rotation always belongs.
    if (up_novelty_controls(NVN.ENVIO.str()) == up_novelty_controls(VSY.ENVIO_TURNO.str()) &&
        rt::clip(ROTADIAS) == "D") {
        TURNO_NVN = 1;
        PASAR = 1;
        return;
    }
    // A currency row counts on its exchange date when that date is in the period.
    if (up_novelty_controls(NVN.ENVIO.str()) == "TI" && NVN.FECHAMONEDA > rt::Date{} &&
        within_period(NVN.FECHAMONEDA)) {
        // Only F_NOVEDAD takes the exchange date; F_P_LIQ was settled above and keeps its value.
        // The pass given here stands even if F_P_LIQ then falls outside the period.
        NVN.F_NOVEDAD = NVN.FECHAMONEDA;
        PASAR = 1;
        if (debugging()) debug("   Reemplazar por NVN:FECHAMONEDA");
    }
    if (rt::clip(CTLFNVN) != "S") {
        PASAR = 1;
    } else if (within_period(NVN.F_P_LIQ)) {
        PASAR = 1;
    }
    if (debugging()) debug(" CONTROL FECHA pasar# " + rt::num_text(PASAR));
}

// LIQUIDADO ends at 1 only when a line of LQD with the same employee, concept and N_PRESTAMO also
// carries the employee's current F_RETIRO; a line of another retirement does not count. The loader
// drops the row when it stays at 0, as it does after a refused query.
void Run::VALIDALQD() {
    LIQUIDADO = 0;
    FILTRADOOTRO = " SELECT * FROM LQD  WHERE  LQD.EMPLEADO   = " + FNSQLFMT(EMP.EMPLEADO) +
                   " AND " + " LQD.CONCEPTO   = " + FNSQLFMT(NVN.CONCEPTO) + " AND " +
                   " LQD.N_PRESTAMO = " + FNSQLFMT(NVN.N_PRESTAMO);
    if (debugging()) debug("FILTRADO " + FILTRADOOTRO);
    rt::OpenedHere lqd(LQD);
    const bool ok = LQD.send_sql(FILTRADOOTRO);
    if (ERROR_SQL(ok)) return;
    while (LQD.next()) {
        if (LQD.F_RETIRO == EMP.F_RETIRO) {
            LIQUIDADO = 1;
            break;
        }
    }
    // The loop also ends when a read fails, so the error code tells that from the plain end of the
    // rows.
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable) {
        ERROR_SQL(false);
    }
}

// Works on the current NVN row after CONTROLFECHA has settled its date and shift flag, and leaves
// the result in NVN.HORAS, which the loader then copies to the queue. Each helper fills its own
// counter and the sum is subtracted once.
void Run::RESTAR_() {
    if (NVN.HORAS <= 0) return;
    HCPRESTAR = nvn_var("HcpRestar", 4);
    if (debugging()) debug(" loc:HcpRestar " + HCPRESTAR);
    if (rt::clip(HCPRESTAR).empty()) return;
    const std::string batch = up_novelty_controls(nvn_var("HcpRptaEnvio", 12));
    if (debugging()) debug(" loc:HcpRptaEnvio " + batch);
    // A blank batch or "N" lets rows of every batch be reduced.
    if (!batch.empty() && batch != "N" && up_novelty_controls(NVN.ENVIO.str()) != batch) return;
    HCPRESTAR_F = nvn_var("HcpRestar_F", 4);
    TBC.CONCEPTO = NVN.CONCEPTO.str();
    refresh_window();
    const std::string relation = rt::clip(nvn_var("HcpRelacion", 4));
    // A related concept already reduced for the employee keeps this row whole.
    if (rt::upper(relation) != "ALL") {
        // QHCPREL holds the concepts reduced so far for this employee, so the order of the rows
        // matters: if HcpRelacion names 0010, rows handled before 0010 is reduced can still lose
        // hours, later ones cannot. With "ALL", one reduced concept of whatever code is enough.
        if (QHCPREL.get_first([&](const QhcpEntry& e) { return e.CONCEPTO.clip() == relation; })) {
            if (debugging()) debug(" El concepto en Cola Existe -  No Restado ");
            return;
        }
    } else if (QHCPREL.records() > 0) {
        if (debugging()) debug(" la cola Existe - Hcprelacion No Restado ");
        return;
    }
    HRSCTR = NVN.HORAS;
    // The reset is needed for each row: some helpers write their counter only on a match, and the
    // vacation one may add to it.
    HrsAus = DiaInc = DiaVac = DiaRet = DiaIng = HrsAusT = HrsCpt = 0;
    WTIPDIA = rt::first_chars(O_TOMTIP(NVN.F_P_LIQ), 1);
    TBC.CONCEPTO = VSY.CPTO_BAS.str();
    const std::string what = up_novelty_controls(HCPRESTAR);
    // The contract's expiry and the hire date are looked at only under "ALL"; an unlisted code
    // subtracts nothing.
    if (what == "ALL") {
        AUSENCIAS_();
        INCAPACIDADES_();
        VACACIONES_();
        VENCIMIENTO_();
        INGRESO_();
    } else if (what == "A") {
        AUSENCIAS_();
    } else if (what == "I") {
        INCAPACIDADES_();
    } else if (what == "V") {
        VACACIONES_();
    }
    // HrsAus is in hours and the others in days. With HRS_DIA at 8, 3 hours absent and 1 day
    // incapacitated make 11; a row of 10 hours would be left at -1, which becomes 0 unless
    // Hcpnegativos is "S".
    HrsAusT = HrsAus + (DiaInc + DiaVac + DiaRet + DiaIng) * TNM.HRS_DIA;
    if (debugging())
        debug(" wHrsAusT$ " + rt::num_text(HrsAusT) + " wHrsAus$ " + rt::num_text(HrsAus) +
              " wDiaInc$ " + rt::num_text(DiaInc) + " wDiaVac$ " + rt::num_text(DiaVac) +
              " wDiaRet$ " + rt::num_text(DiaRet) + " wDiaIng$ " + rt::num_text(DiaIng));
    // Leaving here also keeps the concept out of QHCPREL, so a row that lost nothing does not
    // shield its related concepts.
    if (HrsAusT <= 0) return;
    // A shift row on a day of incapacity or vacation goes whole.
    if (TURNO_NVN == 1 && DiaInc + DiaVac > 0) HrsAusT = NVN.HORAS;
    HrsCpt = NVN.HORAS - HrsAusT;
    if (HrsCpt <= 0 && up_novelty_controls(nvn_var("Hcpnegativos", 1)) != "S") HrsCpt = 0;
    const double reduced = rt::round_to(HrsCpt, 0.01);
    NVN.HORAS = reduced;
    if (debugging()) debug(" Al Final " + rt::num_text(NVN.HORAS));
    const std::string concept_code = NVN.CONCEPTO.clip();
    if (!QHCPREL.get_first([&](const QhcpEntry& e) { return e.CONCEPTO.clip() == concept_code; })) {
        QHCPREL.buffer = QhcpEntry{};
        QHCPREL.buffer.CONCEPTO = concept_code;
        QHCPREL.add();
        if (debugging()) debug(" Adicionado en cola qhcpRel S");
    }
    // The table keeps the hours the row came with in a field of their own (the
    // quantity is the novelty's and stays), and a refused write ends the run.
    if (up_novelty_controls(AFECTANVN) == "S") {
        // write_back_novelty_hours saves the hours it finds in the record as the original ones.
        // For a row of 10 reduced to 7, without this line it would save 7 and the next run would
        // give back 7.
        NVN.HORAS = HRSCTR;
        write_back_novelty_hours(reduced);
        if (debugging())
            debug(" MODIFICANDO NVN HORAS " + rt::num_text(NVN.HORAS) + " NVN:HORAS_ORIG " +
                  rt::num_text(NVN.HORAS_ORIG));
    }
}

void Run::AUSENCIAS_() {
    HrsAus = O_RSTAUS(EMP.EMPLEADO.str(), NVN.F_P_LIQ, NVN.F_P_LIQ, WTIPDIA, " ", " ");
    if (HrsAus > 0 && up_novelty_controls(nvn_var("HcpAusFraccion", 4)) == "F") {
        // Under "F" the absence is charged in the row's share of a day: 8 hours absent, a row of 2
        // and a day of 8 give 8 * 2 / 8 = 2.
        HrsAus = HrsAus * rt::safe_divide(NVN.HORAS, TNM.HRS_DIA);
    }
    if (debugging()) debug(" Ausencias_ " + rt::num_text(HrsAus));
}

void Run::INCAPACIDADES_() {
    DiaInc = O_RSTINC(EMP.EMPLEADO.str(), NVN.F_P_LIQ, NVN.F_P_LIQ, WTIPDIA);
    if (debugging()) debug(" Incapacidades_ " + rt::num_text(DiaInc));
}

void Run::VACACIONES_() {
    if (up_novelty_controls(nvn_var("HcpVac", 4)) == "ALL") {
        RESTAVACPORFECHA();
    } else if (GLO.W_VAC == 9) {
        const std::uint8_t state = GLO.W_VAC;
        // Each queued vacation is put in turn into the GLO fields and its days are added up.
        for (const GloqvacEntry& e : GLO.GLOQVAC.entries()) {
            GLO.F_SAL_R = e.F_SAL_R;
            GLO.F_REG_R = e.F_REG_R;
            GLO.W_VAC = e.W_VAC;
            DiaVac += O_RSTVAC(EMP.EMPLEADO.str(), NVN.F_P_LIQ, NVN.F_P_LIQ, WTIPDIA);
        }
        // The loop overwrote W_VAC; without its 9 back, the next row would not go through the
        // queue.
        GLO.W_VAC = state;
    } else {
        DiaVac = O_RSTVAC(EMP.EMPLEADO.str(), NVN.F_P_LIQ, NVN.F_P_LIQ, WTIPDIA);
    }
    if (debugging()) debug(" wDiaVac$ " + rt::num_text(DiaVac));
}

void Run::RESTAVACPORFECHA() {
    FILTRADOOTRO = "SELECT VAC.CNSVAC FROM VAC  WHERE VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
                   " ORDER BY VAC.ANO,VAC.CNS";
    rt::OpenedHere vac(VAC);
    const bool ok = VAC.send_sql(FILTRADOOTRO);
    if (ERROR_SQL(ok)) return;
    // The codes first: fetching each vacation by its key repositions the table.
    std::vector<std::int32_t> codes;
    while (VAC.next()) codes.push_back(VAC.CNSVAC);
    if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable) {
        ERROR_SQL(false);
        return;
    }
    const rt::Date day = NVN.F_P_LIQ;
    for (std::int32_t code : codes) {
        VAC.clear();
        VAC.CNSVAC = code;
        if (!VAC.get(VAC.VACLLAVE0) || VAC.ESTADO.blank()) continue;
        // The day of departure is vacation and the day of return is not: from the 10th to the
        // 15th, the 10th through the 14th match. The first match ends the search, so overlapping
        // vacations still count as one day.
        if (VAC.F_SAL_R <= day && day < VAC.F_REG_R) {
            DiaVac = 1;
            return;
        }
    }
}

void Run::VENCIMIENTO_() {
    const rt::Date expiry = EMP.F_VCMT_CONTR;
    if (expiry > rt::Date{} && expiry <= GLO.F_FINAL) {
        // A contract that expired before the period takes the day from every row, whatever
        // HCPRESTAR_F says. One that expires inside it takes the rows dated on the expiry day or
        // later: with expiry on the 10th, a row of the 9th is kept and one of the 10th is reduced,
        // unless HCPRESTAR_F is "N".
        if (expiry < GLO.F_INICIAL) {
            DiaRet = 1;
        } else if (NVN.F_P_LIQ >= expiry && up_novelty_controls(HCPRESTAR_F) != "N") {
            DiaRet = 1;
        }
    }
    if (debugging()) debug(" VENCIMIENTO_ " + rt::num_text(DiaRet));
}

void Run::INGRESO_() {
    // The hire day itself is worked: for a hire on the 10th, a row of the 9th loses the day and
    // one of the 10th does not.
    if (EMP.F_ANTIGUEDAD >= GLO.F_INICIAL && NVN.F_P_LIQ < EMP.F_ANTIGUEDAD) DiaIng = 1;
    if (debugging()) debug(" INGRESO_ " + rt::num_text(DiaIng));
}

}  // namespace payroll_run
