// The vacation policy's enjoyed vacations by day type: the vacation records in progress
// ("2", from the first day of the payroll period) or enjoyed ("1") deduct their days from
// the days owed, and the days of each enjoyment window are counted by day type (day 31
// left out as configured) and paid on a working-days and a non-working-days concept, at
// the average recomputed as the working-days concept's when asked.
#include "settlement/benefits/vacation/enjoyed.h"

#include <string>
#include <string_view>

#include "common/bram.h"
#include "common/daytypes.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace vacation {

namespace {

std::string num(double v) {
    return rt::num_text(v);
}
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// Working state of one run. The settings are held by reference, so the caller's object must
// outlive this one. LDV refers to the shared ZELOT::MOD.LDV, so an average recomputed here is
// visible outside until run puts the old one back. BUSCAR_DIAS takes its window from VACF_SALR and
// VACF_REGR, which run must set before each count_window.
struct Enjoyed {
    explicit Enjoyed(const EnjoyedSettings& settings) : s(settings) {}
    const EnjoyedSettings& s;
    // The concept's settings of the enjoyed days.
    std::string VAC31, CPTDIA31, TPDIA31, DIA31SOLOHRS, CPTO_DH, CPTO_DNH, RECAL_PROM;
    // DIASDF_H and DIASDF_NH hold the counts of the latest window only; DIASDF_HT and DIASDF_NHT
    // add up all windows and feed the lines; DIASAV is what comes off the days owed.
    double DIASDF_H = 0, DIASDF_NH = 0, DIASDF_HT = 0, DIASDF_NHT = 0, DIASAV = 0;
    rt::Date VACF_SALR, VACF_REGR;
    LdvGroup& LDV = ZELOT::MOD.LDV;

    bool debugging() const { return s.debug != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    // The average of the working-days concept, computed under its code.
    void PROMEDIO() {
        if (rt::clip(RECAL_PROM) != "S" || rt::clip(CPTO_DH).empty()) return;
        // SALARIO is passed no concept, so the code is swapped into TBC.CONCEPTO for the call. It
        // must be put back, because the caller still reads settings and writes its own line under
        // TBC.CONCEPTO.
        const std::string own = TBC.CONCEPTO.str();
        TBC.CONCEPTO = CPTO_DH;
        SALARIO(s.average_calendar, s.retirement, s.average_days, s.absence_days, s.debug);
        TBC.CONCEPTO = own;
        if (debugging())
            debug(" DESPUES DE SALARIO() Empleado " + EMP.EMPLEADO.clip() + " Salario Calculado " +
                  num(LDV.SAL_PRO_CPT) + " Concepto " + rt::clip(CPTO_DH));
    }

    // 1 when day 31 of the window is left out of the count.
    double left_out(rt::Date day, const std::string& type) const {
        // Only a 31st can be left out. With VAC31 "1" or "3" every 31st goes.
        if (rt::day_of(day) != 31) return 0;
        const std::string vac31 = up(VAC31);
        if (vac31 == "1" || vac31 == "3") return 1;
        // Otherwise a 31st goes only if CPTDIA31 is filled, the day's type equals TPDIA31, and
        // either VAC31 is "2" or DIA31SOLOHRS is "S". With VAC31 "2" and TPDIA31 "X", a 31st of
        // type X is skipped and one of type Y is counted.
        if (!rt::clip(CPTDIA31).empty() && rt::clip(type) == rt::clip(TPDIA31) &&
            (vac31 == "2" || up(DIA31SOLOHRS) == "S"))
            return 1;
        return 0;
    }

    // The days of the window whose day type is one of the codes; a code listed twice
    // counts its days twice.
    double BUSCAR_DIAS(const std::string& codes) {
        double DiasSum = 0;
        if (rt::clip(codes).empty()) return 0;
        const std::string mode = up(VSY.MNJ_VACAC.str());
        if (mode != "C" && mode != "E") {
            trace_line("   Manejo de Vacaciones NO indicada " + EMP.EMPLEADO.str());
            return 0;
        }
        // Each character is a day type code of its own, and the whole window is walked again for
        // each of them; blanks between codes are passed over.
        for (const char code : rt::clip(codes)) {
            if (code == ' ') continue;
            // Both ends count: a window from the 10th to the 14th tests five days. A window whose
            // end lies before its start counts 0.
            for (rt::Date day = VACF_SALR; day <= VACF_REGR; ++day) {
                const std::string type = O_TOMTIP(day);
                if (rt::clip(type) != std::string(1, code)) continue;
                if (left_out(day, type) == 0) DiasSum += 1;
            }
        }
        // Reset only after a completed count; the early returns above leave it as it was.
        GLO.W_HRS_LIQ = 0;
        if (debugging())
            debug(" Fin BUSCAR_DIAS DiasSum$ " + num(DiasSum) + " VACF_SALR " +
                  trace_date(VACF_SALR) + " VACF_REGR " + trace_date(VACF_REGR));
        return DiasSum;
    }

    void count_window() {
        DIASDF_H = BUSCAR_DIAS(settlement::variable("Ldf:TipoDiaHab", 10));
        DIASDF_NH = BUSCAR_DIAS(settlement::variable("Ldf:TipoDiaNoHab", 10));
        DIASDF_HT += DIASDF_H;
        DIASDF_NHT += DIASDF_NH;
    }

    // Writes one line for a day type at the current average: 3 days at 50000 give 150000. The
    // average must therefore still be the recomputed one when this runs.
    void GRABAR_OTRO_CPT(const std::string& concept_code, double days) {
        const double value = days * LDV.SAL_PRO_CPT;
        // Written as a negated test so that a value that is not a number is refused together with
        // zero and negative ones.
        if (!(value > 0) || rt::clip(concept_code).empty()) return;
        const double hours = s.hours ? days * TNM.HRS_DIA : 0;
        // A line by the day type's concept: zero hours a day leave no monthly average.
        const double monthly =
            TNM.HRS_DIA != 0 ? LDV.SAL_PRO_CPT / TNM.HRS_DIA * TNM.HORS_POR_MES : 0;
        // The line is still written after this trace, with a monthly average of 0.
        if (TNM.HRS_DIA == 0) {
            trace_line("LDF03 division por cero (horas por dia) Empleado " + EMP.EMPLEADO.clip() +
                       " Concepto " + rt::clip(concept_code));
        }
        if (debugging())
            debug(" GRABAR_OTRO_CPT w_Valor " + num(value) + " LOC:CPTO_GR " +
                  rt::clip(concept_code) + " w_Horas " + num(hours) + " Promedio " +
                  num(LDV.SAL_PRO_CPT) + " Dias$ " + num(days) + " SalPromMes$ " + num(monthly));
        GRABARLQD(concept_code, days, hours, value, monthly);
    }

    // Reads the settings, walks the vacation records, takes their days off days_owed, writes the
    // two lines and then values what is left. The lines come before the average is restored, and
    // the remaining value after it.
    void run(double& days_owed, double& value, double& days) {
        VAC31 = settlement::variable("VAC:DIA31", 4);
        CPTDIA31 = settlement::variable("Ldf:CptDia31", 4);
        TPDIA31 = settlement::variable("Ldf:TpDia31", 4);
        DIA31SOLOHRS = settlement::variable("Ldf:Dia31SoloHrs", 4);
        CPTO_DH = settlement::variable("Ldf:Cpto_DH", 4);
        CPTO_DNH = settlement::variable("Ldf:Cpto_DNH", 4);
        RECAL_PROM = settlement::variable("Ldf:Recal_Prom", 4);
        // Kept from entry because PROMEDIO may overwrite the shared average, while the days still
        // owed are paid at this one.
        const double PROMEDIO_ORG = LDV.SAL_PRO_CPT;
        // The average is recomputed at most once, and only when some record passes the filter
        // below, so an employee without such records keeps the average untouched.
        bool cambioSal = false;
        const std::string FILTRADO =
            " SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
            " VAC.ESTADO IN (" + FNSQLFMT("1") + "," + FNSQLFMT("2") + ")" +
            " ORDER BY VAC.F_Sal_R,VAC.ESTADO";
        if (debugging()) debug(FILTRADO + " DISFRUTADAS FILTRADO VAC ESTADO 1 O 2 ");
        {
            rt::OpenedHere vac(VAC);
            const auto failed = [&] {
                settlement::statement_failed(
                    std::to_string(rt::error_code()) + " " + rt::driver_message(), FILTRADO);
            };
            if (!VAC.send_sql(FILTRADO)) {
                failed();
            } else {
                while (VAC.next()) {
                    // Records that start before the vacation count, or that carry no days, neither
                    // deduct nor pay anything.
                    if (VAC.F_SAL_R < s.seniority || VAC.DIAS_VAC <= 0) continue;
                    if (!cambioSal) {
                        cambioSal = true;
                        PROMEDIO();
                    }
                    if (VAC.ESTADO.clip() != "1") {
                        // In progress: from the first day of the period to the return.
                        if (VAC.F_REG_R - GLO.F_INICIAL <= 0) continue;
                        VACF_SALR = GLO.F_INICIAL;
                        // F_REG_R is the day of return, so the last vacation day is the one before
                        // it.
                        VACF_REGR = VAC.F_REG_R - 1;
                        count_window();
                        DIASAV += DIASDF_H;
                    } else {
                        // An enjoyed record deducts its own DIAS_VAC, whereas one in progress
                        // deducts the working days counted in its window.
                        DIASAV += VAC.DIAS_VAC;
                        VACF_SALR = VAC.F_SAL_R;
                        VACF_REGR = VAC.F_REG_R - 1;
                        count_window();
                    }
                    if (debugging())
                        debug(" VAC:ANO " + std::to_string(VAC.ANO) + " VAC:ESTADO " +
                              VAC.ESTADO.clip() + " LOC:DIASDF_H " + num(DIASDF_H) +
                              " LOC:DIASDF_NH " + num(DIASDF_NH) + " LOC:DIASAV " + num(DIASAV));
                }
                // The loop also ends on a read error; only the no-record code is a normal end.
                // Rows read before an error stay counted.
                if (rt::error_code() != rt::kNoRecordAvailable) failed();
            }
        }
        // The days deducted never exceed the days owed.
        if (DIASAV >= days_owed) {
            // Owed 10 with 12 taken gives 10 deducted and 0 left; owed 10 with 4 taken leaves 6.
            DIASAV = days_owed;
            days_owed = 0;
        } else {
            days_owed -= DIASAV;
        }
        if (debugging())
            debug(" Dias A Vacaciones " + num(DIASAV) + " Dias_VF$ " + num(days_owed) +
                  " LOC:DIASDF_HT " + num(DIASDF_HT) + " LOC:DIASDF_NHT " + num(DIASDF_NHT));
        if (DIASDF_HT > 0) GRABAR_OTRO_CPT(CPTO_DH, DIASDF_HT);
        if (DIASDF_NHT > 0) GRABAR_OTRO_CPT(CPTO_DNH, DIASDF_NHT);
        LDV.SAL_PRO_CPT = PROMEDIO_ORG;
        value = days_owed * LDV.SAL_PRO_CPT;
        days = days_owed;
        if (debugging())
            debug(" Empleado " + EMP.EMPLEADO.clip() +
                  " Nuevo Valor Liquidado Vacaciones Pendientes " + num(value) + " Dias " +
                  num(days) + " PROMEDIO_ORG$ " + num(PROMEDIO_ORG));
    }
};

}  // namespace

void DISFRUTADAS(const EnjoyedSettings& s, double& days_owed, double& value, double& days) {
    Enjoyed e(s);
    e.run(days_owed, value, days);
}

}  // namespace vacation
