// Absences and incapacities valued at the contribution base: the hours of each that fall
// in a range, valued at the hourly contribution base declared for the calendar month
// before it began.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/absences.h"
#include "common/absences/readers.h"
#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/declared_contributions.h"
#include "common/params.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/apt.h"
#include "data/tables/cad.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/inc.h"
#include "data/tables/ine.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

std::string up_contribution_base_absences(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string num_contribution_base_absences(double v) {
    return rt::num_text(v);
}
std::string variable_contribution_base_absences(std::string_view name, std::size_t width = 255) {
    return up_contribution_base_absences(
        rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", name), width));
}

// Works in two stages. `absences` and `incapacities` read the employee's records, cut them to the
// range and queue hours with a reference date in QIBC; `value` then prices each queued item and
// `run` adds them up. Pricing starts after the record reads have ended, so its look-ups do not
// fall in the middle of them. EMP must already hold the employee's row, as his document, payroll
// type and seniority date come from it.
struct AusenIbc {
    struct Qibc {
        std::string TIPO;  // "APE" or "INE"
        rt::Date F_IBC{};  // the month before it gives the base
        double HORAS = 0;
    };
    std::vector<Qibc> QIBC;

    std::string employee, service;
    // `S` is `from`, or EMP.F_ANTIGUEDAD when that is later. The absences start at `S`, while the
    // incapacities are cut with `from`.
    rt::Date from{}, to{}, S{};
    bool debug = false;
    std::string RevAntcipos, Suma31, ValoriceIbcZero;

    void trace(const std::string& line) const {
        if (debug) trace_line(line);
    }
    // A keyed look-up of grouping and concept in CAD; it overwrites CAD's buffer. Both callers
    // skip it when no grouping is configured, so a blank grouping admits every concept.
    bool in_grouping(const std::string& grouping, std::string_view concept_code) {
        CAD.clear();
        CAD.AGRUPACION = grouping;
        CAD.CONCEPTO = rt::clip(concept_code);
        return CAD.get(CAD.CADLLAVE);
    }

    void absences() {
        const std::string VerApeFreal = variable_contribution_base_absences("VerApeFreal");
        const std::string grouping =
            rt::clip(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", "AgrApeIBC"), 20));
        // True when the setting is on, a return date is present and GLO.W_VAC is 3 or 9. Days
        // before that return date then count only if `paid` is not zero.
        const bool advances =
            RevAntcipos == "S" && GLO.F_REG_R > rt::Date{} && (GLO.W_VAC == 3 || GLO.W_VAC == 9);
        // Stays 0 when no grouping is configured, and with `advances` on that leaves out the days
        // before GLO.F_REG_R.
        double paid = 0;
        if (advances && !grouping.empty()) {
            paid = O_SALPRO(grouping, employee, EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), GLO.F_I,
                            GLO.F_F, 0) +
                   O_BASELQ(grouping, employee, 1, GLO.WSUMAJU);
            trace(" Despues PAGOS_MES w_hrstot$ " + num_contribution_base_absences(paid));
        }
        trace(" INICIA O_AusencIBC RECORDS(MEM:QLAPE) " +
              num_contribution_base_absences(static_cast<double>(MEM.QLAPE.records())) +
              " VerApeFreal " + VerApeFreal + " Liq:RevAntcipos " + RevAntcipos);
        const std::string statement = absences::employee_absences_statement(employee);
        const bool ok = absences::for_each_absence(employee, statement, [&] {
            // Inside this callback `return true` passes on to the next record: absences that begin
            // after the range, have no type in APT or lie outside the grouping are skipped without
            // ending the read.
            if (APE.F_INI > to) return true;
            APT.clear();
            APT.AUSENCIA = APE.AUSENCIA.str();
            if (!APT.get(APT.APTLLAVE)) return true;
            if (!grouping.empty() && !in_grouping(grouping, APT.CONCEPTO.str())) return true;
            // The absence's own hours per day come first, then the general ones. With neither
            // above zero the record is skipped, since the hours are divided by H just below.
            const double H = APE.HRS_DIA > 0 ? APE.HRS_DIA : TNM.HRS_DIA;
            if (H <= 0) return true;
            rt::Date last = absences::last_day(H, absences::days_to_four_places(APE.HORAS / H));
            // In calendar "C", an absence of at least one full day is lengthened by one day for
            // each 31st it covers. If 24 hours at 8 a day from 30 January end on 1 February, one
            // 31st is counted and the end moves to 2 February. The count is finished before `last`
            // moves, so the added days are not searched for another 31st.
            long n31 = 0;
            if (H <= APE.HORAS && Suma31 == "S" &&
                up_contribution_base_absences(NOM.CALENDARIO.str()) == "C") {
                for (rt::Date d = APE.F_INI; d <= last; d = d + 1) n31 += rt::day_of(d) == 31;
                last = last + static_cast<std::int32_t>(n31);
            }
            trace(" CONTINUA_APE APE:F_Ini " + trace_date(APE.F_INI) + " horas " +
                  num_contribution_base_absences(APE.HORAS) + " HrsDia " +
                  num_contribution_base_absences(H) + " ultimo dia " + trace_date(last) + " N31 " +
                  num_contribution_base_absences(static_cast<double>(n31)));
            if (S > last) return true;
            double hours = 0;
            const rt::Date end = std::min(last, to);
            // Walks the days shared by the absence and the range, so an absence that crosses a
            // limit contributes just its part inside.
            for (rt::Date D = std::max(S, APE.F_INI); D <= end; D = D + 1) {
                if (advances && D < GLO.F_REG_R && paid == 0) continue;
                // Hours still left at the start of day D, later limited to between 0 and H. For 20
                // hours at 8 a day the three days see 20, 12 and 4 left and add 8, 8 and 4. Adding
                // n31 keeps hours available for the extra days: 24 hours with one 31st see 32, 24,
                // 16 and 8 left and add 32 in all.
                const double R =
                    (APE.HORAS / H +
                     static_cast<double>(APE.F_INI + static_cast<std::int32_t>(n31) - D)) *
                    H;
                hours += std::max(0.0, std::min(H, R));
            }
            if (hours > 0) {
                Qibc q;
                q.TIPO = "APE";
                // The real start date is used when the setting asks for it and the record has one;
                // otherwise the recorded start decides the month of the base.
                q.F_IBC = VerApeFreal == "S" && APE.FINIR > rt::Date{} ? APE.FINIR : APE.F_INI;
                q.HORAS = hours;
                QIBC.push_back(q);
                trace("    ADD(QIBC) POR APE QIBC:F_IBC " + trace_date(q.F_IBC) + " horas " +
                      num_contribution_base_absences(hours));
            }
            return true;
        });
        if (!ok) write_stop(rt::error_text() + " " + rt::driver_message());
    }

    // The real start of the incapacity a prorogation prolongs; no date when none is found.
    rt::Date prolonged_real_start(bool& failed) {
        // Looks for the incapacity that began on the date the prorogation points back to. Rows of
        // type "P" are excluded, so a date that leads to another prorogation finds nothing. It
        // uses EMP.EMPLEADO, which `run` has set beforehand.
        const std::string statement =
            " SELECT * FROM INE  WHERE  INE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
            " INE.TIPO_I <> " + FNSQLFMT("P") + " AND " + " INE.F_INI = " + FNSQLFMT(INE.FECHA_ANT);
        trace(" Filtrado Wdum INE " + statement);
        // A reader of its own: the prorogation stays in INE's buffer.
        IneTable earlier;
        rt::OpenedHere open(earlier);
        if (!earlier.send_sql(statement)) {
            // On a refused statement the text goes to the clipboard as well as into the message,
            // and `failed` tells the caller to end its read, which an empty date alone would not.
            rt::set_clipboard(statement);
            write_stop(rt::num_text(rt::error_code()) + " " + rt::driver_message() + "  " +
                       statement);
            failed = true;
            return {};
        }
        return earlier.next() ? earlier.FINIR : rt::Date{};
    }

    void incapacities() {
        const std::string grouping =
            rt::clip(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", "AgrIneIBC"), 20));
        const std::string VerIneFreal = variable_contribution_base_absences("VerIneFreal");
        trace(" INICIA O_AusencIBC RECORDS(MEM:QLINE) " +
              num_contribution_base_absences(static_cast<double>(MEM.QLINE.records())) +
              " VerIneFreal " + VerIneFreal);
        const std::string statement = absences::employee_incapacities_statement(employee);
        bool stopped = false;
        const bool ok = absences::for_each_incapacity(employee, statement, [&] {
            // Drops incapacities that share no day with the range; touching it on its first or
            // last day is enough to stay.
            if (to < INE.F_INI || INE.F_FIN < from) return true;
            INC.clear();
            INC.INCAPC = INE.INCAPC.str();
            if (!INC.get(INC.INCLLAVE)) return true;
            if (!grouping.empty() && !in_grouping(grouping, INC.CONCEPTO.str())) return true;
            const rt::Date first = std::max(from, INE.F_INI);
            const rt::Date last = std::min(to, INE.F_FIN);
            // Both ends count: an incapacity from 28 February to 3 March in a range starting 1
            // March gives 3 days, or 24 hours at 8 a day.
            const double days = static_cast<double>(last - first) + 1;
            // Catches a record whose end lies before its start, which can pass the overlap test
            // above.
            if (days <= 0) return true;
            const double H = INE.HRS_DIA > 0 ? INE.HRS_DIA : TNM.HRS_DIA;
            Qibc q;
            q.TIPO = "INE";
            q.HORAS = days * H;
            const bool prorogation = up_contribution_base_absences(INE.TIPO_I.str()) == "P" &&
                                     INE.FECHA_ANT > rt::Date{};
            // A prorogation is valued by the date of the incapacity it prolongs, not by its own
            // start.
            q.F_IBC = prorogation ? INE.FECHA_ANT : INE.F_INI;
            // With real dates on, the record's own FINIR replaces the date chosen above. For a
            // prorogation, the real start of the prolonged incapacity replaces it in turn when one
            // is found; otherwise FINIR remains.
            if (VerIneFreal == "S" && INE.FINIR > rt::Date{}) {
                q.F_IBC = INE.FINIR;
                if (prorogation) {
                    const rt::Date real = prolonged_real_start(stopped);
                    // Returning false ends the read, and this item is not queued.
                    if (stopped) return false;
                    if (real > rt::Date{}) q.F_IBC = real;
                    trace("    CAMBIA FECHA PARA IBC QIBC:F_IBC por prorroga " +
                          trace_date(q.F_IBC));
                }
            }
            QIBC.push_back(q);
            trace(" INE:F_Ini " + trace_date(INE.F_INI) + " dias " +
                  num_contribution_base_absences(days) + " QIBC:F_IBC " + trace_date(q.F_IBC));
            return true;
        });
        if (!ok) write_stop(rt::error_text() + " " + rt::driver_message());
    }

    // The employee's row in ESE for the service supplies the entity and branch passed to O_IBCAMA.
    // Without such a row the item is worth 0 and leaves nothing but a debug trace.
    double value(const Qibc& q) {
        ESE.clear();
        ESE.EMPLEADO = EMP.EMPLEADO.str();
        ESE.SERVICIO = service;
        if (!ESE.get(ESE.ESELLAVE2)) {
            trace(" ****QIBC:TIPO " + q.TIPO + " sin afiliacion al servicio " + service);
            return 0;
        }
        // Steps back one calendar month, with January wrapping into the year before: a date of 15
        // January 2024 gives 1 December 2023, and one in March 2024 gives 1 February 2024.
        long year = rt::year_of(q.F_IBC), month = rt::month_of(q.F_IBC) - 1;
        if (month == 0) {
            month = 12;
            --year;
        }
        const rt::Date M = rt::make_date(static_cast<int>(month), 1, static_cast<int>(year));
        trace(" ANTES DE O_IBCAMA del documento " + EMP.DOCTO_IDENT.clip() + " mes " +
              trace_date(M));
        // The same month is passed as start and end, so the base asked for covers that single
        // month.
        double B = O_IBCAMA(EMP.DOCTO_IDENT.str(), ESE.EMP_SS.str(), ESE.SUCURSAL.str(), service, M,
                            M, {}, "H", debug ? 1 : 0);
        trace(" Al salir de la funcion O_IBCAMA APE_IBC$ " + num_contribution_base_absences(B));
        if (B <= 0) {
            const std::string period = rt::num_text(static_cast<double>(year)) +
                                       (month < 10 ? "0" : "") +
                                       rt::num_text(static_cast<double>(month));
            // These lines are written with debug off too, as a missing base affects the amount.
            trace_line(" *********************");
            trace_line(" NO SE ENCONTRO EL IBC PARA  empleado " + employee + " Periodo " + period +
                       " al " + period + " servicio " + service + " GLO:w_Salh_Act " +
                       num_contribution_base_absences(GLO.W_SALH_ACT) + " ValoriceIbcZero " +
                       ValoriceIbcZero);
            // With the setting on, GLO.W_SALH_ACT takes the place of a base that is zero or less;
            // otherwise the base stays as O_IBCAMA returned it.
            if (ValoriceIbcZero == "S") {
                B = GLO.W_SALH_ACT;
                trace_line("       PARA empleado " + employee +
                           " se Valorizan al Basico APE_IBC$ " + num_contribution_base_absences(B));
            }
        }
        // An hourly base times hours: 20 hours at 5,000 are worth 100,000.
        return B * q.HORAS;
    }

    double run() {
        // Read first, because `trace` writes nothing until `debug` is set.
        debug = rt::to_number(VARCPTGEN(TBC.CONCEPTO, "No", "No", "DebugAPEIBC")) != 0;
        RevAntcipos = variable_contribution_base_absences("Liq:RevAntcipos");
        Suma31 = up_contribution_base_absences(
            LEERVSV("APE:Suma31", 0, "Suma dia 31 en Ausencias", "Alfanumerica", "S"));
        // A service given by the caller wins over the concept's setting.
        if (service.empty())
            service =
                rt::clip(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", "SERVICIOIBC"), 20));
        S = from;
        if (EMP.F_ANTIGUEDAD > S) S = EMP.F_ANTIGUEDAD;
        // Sets just the code in EMP's buffer, for the look-ups that read it from there; the other
        // EMP fields are not reloaded and stay those of the row already held.
        EMP.EMPLEADO = employee;
        // "ALL" takes both sources and "INE" the incapacities alone; a blank or any other kind
        // takes the absences alone.
        std::string kind = variable_contribution_base_absences("TipoCalcIBC");
        if (kind.empty()) kind = "AUS";
        ValoriceIbcZero = variable_contribution_base_absences("ValoriceIbcZero");
        trace(" TipoCalcIBC " + kind + " ORIGINAL HrsDia$ " +
              num_contribution_base_absences(TNM.HRS_DIA) + " SERVICIOIBC " + service +
              " ValoriceIbcZero " + ValoriceIbcZero);
        // Held until `run` returns, because ESE is still needed by `value` after the record reads
        // have ended.
        rt::OpenedHere ape(APE), apt(APT), ine(INE), inc(INC), cad(CAD), ese(ESE);
        if (kind == "ALL") {
            absences();
            incapacities();
        } else if (kind == "INE") {
            incapacities();
        } else {
            absences();
        }
        trace(" -----LEER_QIBC Records(QIBC) " +
              num_contribution_base_absences(static_cast<double>(QIBC.size())));
        double total = 0;
        for (const Qibc& q : QIBC) total += value(q);
        trace(" RETORNA loc:IBC " + num_contribution_base_absences(total));
        return total;
    }
};

}  // namespace

double O_AUSENIBC(std::string_view employee, rt::Date from, rt::Date to, std::string_view service) {
    AusenIbc a;
    a.employee = rt::clip(employee);
    a.from = from;
    a.to = to;
    a.service = rt::clip(service);
    return a.run();
}
