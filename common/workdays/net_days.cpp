// Net working days of the employee in a range: the day loop, the calendar of non-working
// days, the Saturday, 31st and February rules, and the examination of each working date
// for vacations, incapacities and absences.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/absences.h"
#include "common/absences/readers.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/daytypes.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/vacation.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/ape.h"
#include "data/tables/dnh.h"
#include "data/tables/emp.h"
#include "data/tables/hva.h"
#include "data/tables/ine.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Brings a code to its comparable form, without the padding that clip removes and in capitals, so
// that codes typed in lower case still match the literals they are tested against.
std::string up_net_days(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// up(s) == v, without making the copies.
bool up_is(std::string_view s, std::string_view v) {
    // Only `s` is clipped and upper-cased; `v` must already be in that form, as the class in the
    // day rule and the employee codes that VER_INE and VER_APE prepare are.
    return rt::upper_equals(rt::clip_view(s), v);
}
// The concept variables the call reads, asked through one list: an answer the same for every
// employee is found once per concept.
constexpr std::array<std::string_view, 15> kNetDaysSwitches{
    "VerificaVac", "Liq:DNHFija", "Liq:DNHReem", "ResTodasInc",   "QuitarSabados",
    "TipIncRest",  "DescHoras",   "DiaComp",     "Sin31",         "SumarSabados",
    "DesRegreso",  "AgrAuse",     "CtrolSabDia", "sumdiafebrero", "VerificaVacHVA"};

// Expands the names of kNetDaysSwitches in their order, so position i of the switch list is
// position i of the array; variable_net_days relies on that match. Passing data() works because
// the names are string literals and so end in a null character.
template <std::size_t... I>
ConceptSwitches net_days_switch_list(std::index_sequence<I...>) {
    return ConceptSwitches({kNetDaysSwitches[I].data()...});
}

// Finds the name's position in kNetDaysSwitches and asks the switch list for that position under
// the current concept, then cuts the answer to `width` characters. The list is kept per thread and
// outlives the call, so answers can be reused from one employee to the next.
std::string variable_net_days(std::string_view name, std::size_t width) {
    thread_local ConceptSwitches switches =
        net_days_switch_list(std::make_index_sequence<kNetDaysSwitches.size()>{});
    // The name must be one of the array's: with an unlisted name the index reaches 15 and at()
    // throws std::out_of_range instead of reading past the end. A new variable therefore has to be
    // added to the array first.
    std::size_t i = 0;
    while (kNetDaysSwitches.at(i) != name) ++i;
    return std::string(rt::first_chars(switches.value(TBC.CONCEPTO.str(), i), width));
}
// A plain, case-sensitive substring search, which is why the indicator is upper-cased beforehand.
// Codes may be run together: "NDSHV" gives ND, SH and V. Each letter counts wherever it stands, so
// "VAC" would turn on both V and A.
bool contains(const std::string& text, std::string_view code) {
    return text.find(code) != std::string::npos;
}

// A half-open range: ve_dia takes F_SAL_R as the first vacation day and F_REG_R as the day back at
// work, which is not subtracted.
struct VacationRange {
    rt::Date F_SAL_R{};
    rt::Date F_REG_R{};
};

// The state of one call. O_DIASLBNET fills the first four fields and run() does the rest, the
// steps passing their results through the members and through the shared buffers EMP, TNM, GLO and
// DNH. VACQ refers to a sibling member, so a copy of the object would still point at the queue of
// the original.
struct DiasLbNet {
    rt::Date LbFini{}, LbFFin{};
    std::string LbIndicador;  // upper-cased
    bool trace = false;

    // A double because an absence can take away a fraction of a day when DescHoras is S; the other
    // subtractions are whole days.
    double Dias = 0;          // days to subtract
    // Both the number of passes of the day loop and the figure from which Dias is subtracted, so
    // each correction made to it before the loop changes both.
    std::int32_t DiaPrd = 0;  // day count of the range
    rt::Date F_Ini{};         // the date being examined
    // RestaDnh sets it back to 0 for each date. At 1 it stops the remaining examinations of ve_dia
    // and the Saturday subtraction, so one date is not taken off for two reasons.
    int tipodia = 0;          // 1: the date was already subtracted
    // Working-time factor of EMP.JORNADA, applied where hours of absence are weighed against the
    // hours of a day.
    double Fact = 1;
    // The dates O_VACACI left in GLO, kept apart because ve_dia overwrites GLO's own while it
    // walks the vacation queue.
    rt::Date LOCO_F_SAL_R{}, LOCO_F_REG_R{};
    VacationQueues vacation_queues;
    GloqvacQueue& VACQ = vacation_queues.queue();  // the call's own vacation ranges
    std::vector<VacationRange> QVAC;  // the vacation list of the records and the history
    // Holds hours when DiaComp is S and a share of a day otherwise.
    double HorasC = 0;                // the last absence compensation
    // Which examinations ve_dia makes. The indicator turns them on; VER_INE and VER_APE may turn
    // the last two off again when the employee has nothing to find.
    bool check_vac = false, check_inc = false, check_ape = false;

    std::string VerificaVac, DNHFija, DNHReem, CargaDNH, OpcNormal;
    std::string ResTodasInc, QuitarSabados, TipIncRest, DescHoras, DiaComp, Sin31, SumarSabados,
        DesRegreso, AgrAuse, CtrolSabDia, sumdiafebrero, VerificaVacHVA;
    // What the day rule asks of the switches above, worked out once before the day loop:
    // none of them changes during it (TipIncRest, read again for every date, is not here).
    struct DayRule {
        bool nd = false, sh = false;  // the indicator's ND and SH
        std::string quitar;           // QuitarSabados upper-cased
        bool sumar_sabados = false;   // SumarSabados is S
        std::string ctrol_sab_dia;    // CtrolSabDia clipped
        bool des_regreso = false;     // DesRegreso is S
        bool vac_list = false;        // VerificaVac is S or M
        bool todas_inc = false;       // ResTodasInc is S
        bool desc_horas = false;      // DescHoras is S
        std::string dia_comp;         // DiaComp upper-cased
        std::string dnh_fija;         // Liq:DNHFija upper-cased
        std::string dnh_reem;         // Liq:DNHReem clipped
    } rule;

    // Must run after the switches are read and before the first RestaDnh, which looks at `rule`
    // and not at the texts. Called earlier, it would settle the rule on empty texts and the
    // concept's variables would have no effect.
    void settle_day_rule() {
        rule.nd = contains(LbIndicador, "ND");
        rule.sh = contains(LbIndicador, "SH");
        rule.quitar = up_net_days(QuitarSabados);
        rule.sumar_sabados = rt::clip(SumarSabados) == "S";
        rule.ctrol_sab_dia = rt::clip(CtrolSabDia);
        rule.des_regreso = rt::clip(DesRegreso) == "S";
        rule.vac_list = up_net_days(VerificaVac) == "S" || up_net_days(VerificaVac) == "M";
        rule.todas_inc = up_net_days(ResTodasInc) == "S";
        rule.desc_horas = up_net_days(DescHoras) == "S";
        rule.dia_comp = up_net_days(DiaComp);
        rule.dnh_fija = up_net_days(DNHFija);
        rule.dnh_reem = rt::clip(DNHReem);
    }

    // Reads the switches, settles which examinations are needed, works out the length of the
    // range, then lets RestaDnh add to Dias date by date and returns the difference. The
    // preparations need LbFini, LbFFin and LbIndicador already set.
    double run() {
        // Both objects live until run returns, so the calendar reads of the day loop and the
        // history query of CARGAVAC fall inside their scope.
        rt::OpenedHere dnh(DNH), hva(HVA);
        if (trace) {
            trace_line("");
            trace_line("*********ENTRANDO funcion O_DiasLbNet********** LbIndicador " +
                       rt::clip(LbIndicador));
        }
        Fact = O_FACTOR(EMP.JORNADA.str());
        VerificaVac = variable_net_days("VerificaVac", 5);
        DNHFija = variable_net_days("Liq:DNHFija", 4);
        DNHReem = variable_net_days("Liq:DNHReem", 4);
        CargaDNH = std::string(rt::first_chars(
            LEERVSV("liq:CargaDNH", 0, "Cargar Dias No Habiles", "Alfanumerica", "S"), 1));
        OpcNormal =
            up_net_days(LEERVSV("liq:OpcNormal", 0, "Liquidacion Normal", "Alfanumerica", "S"));
        // Outside the normal mode the calendar is answered from the day table. It is emptied here
        // when loading it is switched off or the concept has no POL_PERIOD, so that LEERDNH does
        // not answer from entries of earlier calls.
        if (OpcNormal != "S" &&
            (up_net_days(CargaDNH) == "N" || up_net_days(TBC.POL_PERIOD).empty())) {
            GLO.TAB_D.free();
        }
        // The hours are written into TNM's buffer, where ve_dia reads them for each absence;
        // whatever touches that buffer during the call has to put it back.
        TNM.HRS_DIA = O_CALCHRSDIA(EMP.TIPO_NOM.str(), "1", "o_DiasLbNet", 1);
        // Written as a negated comparison so that zero, negative and not-a-number results all get
        // the default. It also keeps the divisions by TNM.HRS_DIA in ve_dia from dividing by zero.
        if (!(TNM.HRS_DIA > 0)) TNM.HRS_DIA = 7.66666667;
        if (trace) {
            trace_line(" INICIA PROCESO VerificaVac " + VerificaVac + " Fact$ " +
                       rt::num_text(Fact));
            trace_line("    TNM:HRS_DIA " + rt::num_text(TNM.HRS_DIA));
        }
        QVAC.clear();
        // The vacation list is loaded only for S and M, the same two values that make ve_dia
        // consult it. With other values vacations come from the state that O_VACACI sets.
        if (up_net_days(VerificaVac) == "S" || up_net_days(VerificaVac) == "M") CARGAVAC();

        ResTodasInc = variable_net_days("ResTodasInc", 1);
        QuitarSabados = variable_net_days("QuitarSabados", 5);
        // Read here for the trace; ve_dia asks for it again before using it.
        TipIncRest = variable_net_days("TipIncRest", 10);
        DescHoras = variable_net_days("DescHoras", 5);
        DiaComp = variable_net_days("DiaComp", 5);
        Sin31 = variable_net_days("Sin31", 5);
        SumarSabados = variable_net_days("SumarSabados", 5);
        DesRegreso = variable_net_days("DesRegreso", 5);
        AgrAuse = variable_net_days("AgrAuse", 20);
        CtrolSabDia = variable_net_days("CtrolSabDia", 4);
        sumdiafebrero = variable_net_days("sumdiafebrero", 5);
        if (trace) {
            trace_line(" Tipo de Dias A Buscar  ResTodasInc " + ResTodasInc + " QuitarSabados " +
                       QuitarSabados + " TipIncRest " + TipIncRest + " DescHoras " + DescHoras +
                       " DiaComp " + DiaComp + " Sin31 " + Sin31 + " SumarSabados " + SumarSabados +
                       " DesRegreso " + DesRegreso + " AgrAuse " + AgrAuse + " CtrolSabDia " +
                       CtrolSabDia + " sumdiafebrero " + sumdiafebrero + " Liq:DNHFija " + DNHFija +
                       " Liq:DNHReem " + DNHReem + " liq:OpcNormal " + OpcNormal +
                       " liq:CargaDNH " + CargaDNH);
        }

        // The flags go up before VER_INE and VER_APE run, because those two can only lower them.
        // In the opposite order an examination just found useless would be switched on again.
        if (contains(LbIndicador, "T")) {
            check_vac = check_inc = check_ape = true;
            VER_INE();
            VER_APE();
        }
        if (contains(LbIndicador, "V")) check_vac = true;
        if (contains(LbIndicador, "I")) {
            check_inc = true;
            VER_INE();
        }
        if (contains(LbIndicador, "A")) {
            check_ape = true;
            VER_APE();
        }

        // The cursor of the day loop starts at the first date of the range, unless the seniority
        // date below moves it forward.
        F_Ini = LbFini;
        // Both ends count: from the 1st to the 15th gives 15. A range that ends the day before it
        // starts gives 0, and the loop makes no pass.
        DiaPrd = LbFFin - LbFini + 1;
        const bool sin31 = rt::clip(Sin31) == "S";
        // Each 31st inside the range is taken out of the day count: from the 16th to the 31st of
        // January the count goes from 16 to 15.
        if (sin31) {
            if (trace) trace_line(" Revisar dia 31 - SIN31 " + Sin31);
            for (rt::Date d = LbFini; d <= LbFFin; ++d) {
                if (rt::day_of(d) == 31) --DiaPrd;
            }
            if (trace) trace_line(" Menos dia 31 total de dias " + rt::num_text(DiaPrd));
        }
        if (trace) trace_line(" Dias Periodo " + rt::num_text(DiaPrd));
        // Days before the seniority date are not examined. For a range from the 1st to the 30th
        // with seniority on the 11th, the loop starts on the 11th and DiaPrd drops by 10 to 20.
        // With P in the indicator it stays at 30, so the ten days before count as worked.
        if (EMP.F_ANTIGUEDAD > LbFini) {
            F_Ini = EMP.F_ANTIGUEDAD;
            if (!contains(LbIndicador, "P")) DiaPrd -= EMP.F_ANTIGUEDAD - LbFini;
            if (trace) {
                trace_line(" DIAS PERIODO DESPUES DE ANTIGUEDAD " + rt::num_text(DiaPrd));
            }
        }
        if (trace) trace_line(" Antes de O_vacaci DiaPrd# " + rt::num_text(DiaPrd));
        // All the switches have their values by now; the day loop below depends on this call.
        settle_day_rule();
        // Sets the vacation state in GLO and receives the call's own queue, which ve_dia walks
        // when GLO.W_VAC is 9. It has to come before the two copies that follow.
        O_VACACI(VACQ);
        LOCO_F_SAL_R = GLO.F_SAL_R;
        LOCO_F_REG_R = GLO.F_REG_R;
        if (trace) {
            trace_line(" Despues de O_vacaci LOCO:F_SAL_R " + trace_date(LOCO_F_SAL_R) +
                       " LOCO:F_REG_R " + trace_date(LOCO_F_REG_R) + " GLO:W_VAC " +
                       rt::num_text(GLO.W_VAC));
        }

        for (std::int32_t pass = 0; pass < DiaPrd; ++pass, ++F_Ini) {
            // With P the count was not shortened although the cursor started later, so the last
            // passes run beyond the range. In the example of the 11th, passes 21 to 30 fall here
            // and subtract nothing.
            if (F_Ini > LbFFin) continue;
            if (trace) trace_line(" -----F_Ini$ " + trace_date(F_Ini));
            if (sin31 && rt::day_of(F_Ini) == 31) continue;
            RestaDnh(F_Ini);
            if (trace) trace_line(" -----FINALIZO DIA F_Ini$ " + trace_date(F_Ini));
        }
        if (trace) trace_line(" -----FINAL FECHA " + trace_date(F_Ini));

        // For a range of 15 days with two Sundays on the calendar and one vacation day, Dias is 3
        // and the result 12.
        double result = DiaPrd - Dias;
        std::int32_t february = 0;
        // Brings February up to 30 days, but only when the range ends on its last day: 2 days are
        // added after the 28th and 1 after the 29th. A range ending earlier in February gets
        // nothing.
        if (up_net_days(sumdiafebrero) == "S" && rt::month_of(LbFFin) == 2 &&
            rt::day_of(LbFFin) == O_LASTDAY(LbFFin)) {
            february = 30 - O_LASTDAY(LbFFin);
            result += february;
        }
        QVAC.clear();
        if (trace) {
            trace_line(" FIN PROCESO dias no laborados ");
            trace_line("Dias A DESCONTAR " + rt::num_text(Dias) + " DIAS PERIODO " +
                       rt::num_text(DiaPrd));
            trace_line("Dias Laborados " + rt::num_text(DiaPrd - Dias) + " sumdiafebrerol# " +
                       rt::num_text(february));
            trace_line("*********SALIENDO funcion O_DiasLbNet********** Dias Laborados (Dias$) " +
                       rt::num_text(result));
            trace_line("");
        }
        return result;
    }

    // ---- The calendar ---------------------------------------------------------------------

    // True when D is a non-working day of the employee's calendar; its day type in `type`.
    bool non_working(rt::Date D, std::string& type) {
        // The employee has two calendar classes, one for vacations and one for payroll;
        // VSY.MNJ_VACAC equal to E selects the vacation one.
        std::string clase = up_is(VSY.MNJ_VACAC, "E") ? EMP.CLASE_VAC.clip() : EMP.CLASE_NOM.clip();
        // A concept can swap one calendar for another: when the class chosen is the one in
        // Liq:DNHFija, the one in Liq:DNHReem is read instead. A blank replacement leaves the
        // class as it was.
        const bool replaced = up_is(clase, rule.dnh_fija) && !rule.dnh_reem.empty();
        if (replaced) clase = rule.dnh_reem;
        if (OpcNormal == "S") {
            if (replaced) {
                trace_line(" NUEVO DNH:Clase " + clase + " EMP:CLASE_VAC " + EMP.CLASE_VAC +
                           " Liq:DNHFija " + DNHFija + " Liq:DNHReem " + DNHReem);
            }
            // The buffer is cleared so that the key consists of just the class and the date. On a
            // miss `type` stays untouched, so callers use it only after a true answer.
            DNH.clear();
            DNH.CLASE = clase;
            DNH.F_NOHABIL = D;
            // A calendar that cannot be read leaves the date a working day.
            if (!DNH.get(DNH.DNHLLAVE)) return false;
            type = DNH.CLASE_DIA.str();
            return true;
        }
        return LEERDNH(D, clase, replaced, type);
    }

    // The calendar through the day table. An entry answers for its date; only an entry
    // that a calendar row gave is a non-working date.
    bool LEERDNH(rt::Date D, const std::string& clase, bool replaced, std::string& type) {
        if (replaced && trace) trace_line(" NUEVO LOC:CLASE " + clase);
        DNH.clear();
        bool result = false;
        // A found entry is read from TBD. It can also describe a working day, with NO_HABIL at 0,
        // so finding one is not enough to call the date non-working.
        if (find_day_table_entry(D) != 0) {
            type = TBD.TipDia.str();
            result = TBD.NO_HABIL != 0;
            // DNH's buffer gets the day type and the holiday mark from the entry, so it shows the
            // same two fields whether the answer came from the table or from the database.
            DNH.CLASE_DIA = TBD.TipDia.str();
            DNH.IND_FEST = TBD.IND_FEST.str();
        } else {
            DNH.CLASE = clase;
            DNH.F_NOHABIL = D;
            if (DNH.get(DNH.DNHLLAVE)) {
                // Started from an empty entry so that no field of the previous one survives.
                // add_day_table_entry takes no argument, so TBD must be complete before it is
                // called.
                TBD = TbdEntry{};
                TBD.FchDia = D;
                TBD.TipDia = DNH.CLASE_DIA.str();
                TBD.IND_FEST = DNH.IND_FEST.str();
                TBD.NO_HABIL = 1;
                add_day_table_entry();
                type = DNH.CLASE_DIA.str();
                result = true;
            } else {
                // No calendar row: the date is a working day with the default day type of VSY. The
                // clear removes the key fields set for the failed read. Nothing is added to the
                // table, so the same date is looked up again next time.
                DNH.clear();
                type = VSY.CLASE_DIA.str();
                DNH.CLASE_DIA = VSY.CLASE_DIA.str();
                DNH.IND_FEST = "";
            }
        }
        if (trace) {
            trace_line("   calendario " + trace_date(D) + " clase " + clase + " tipo de dia " +
                       type + (result ? " no habil" : " habil"));
        }
        return result;
    }

    // ---- The day rule -----------------------------------------------------------------------

    void RestaDnh(rt::Date D) {
        tipodia = 0;
        if (trace) trace_line("      ENTRA RestaDnh F_Ini$ " + trace_date(D));
        const bool nd = rule.nd;
        const bool sh = rule.sh;
        std::string type;
        // The three ways to treat a Sunday on the calendar that falls in a vacation. With "V" it
        // is subtracted once, as a non-working day; with "NDV" the calendar is not read and the
        // vacation subtracts it; with "NDSHV" it is neither subtracted nor examined, so it stays
        // in the count.
        if (nd && sh) {
            if (!non_working(D, type)) ve_dia(D);
        } else if (nd) {
            ve_dia(D);
        } else if (non_working(D, type)) {
            non_working_day(D, type);
        } else {
            ve_dia(D);
        }
        const std::string& quitar = rule.quitar;
        // weekday_number gives 7 for Saturday. A Saturday is taken off here unless tipodia says
        // that the date has already been dealt with by a vacation, an incapacity, an absence or,
        // under D, the calendar.
        if (tipodia != 1 && (quitar == "S" || quitar == "D") && weekday_number(D) == 7) {
            Dias += 1;
            if (trace) trace_line(" -----QUITO SABADO DIA F_Ini$ " + trace_date(D));
        }
        if (trace)
            trace_line("   --RestaDnh F_Ini$ " + trace_date(D) + " Dias$ " + rt::num_text(Dias));
    }

    void non_working_day(rt::Date D, const std::string& type) {
        // With SumarSabados at S, a Saturday of the calendar is treated as a working day and still
        // examined for vacations and the rest. CtrolSabDia names the day type exempt from this: if
        // it is "F", a Saturday of type "F" is subtracted like other non-working days.
        if (rule.sumar_sabados && weekday_number(D) == 7 &&
            !(!rule.ctrol_sab_dia.empty() && rule.ctrol_sab_dia == rt::clip(type))) {
            if (trace) trace_line(" -----SUMASABADO F_Ini$ " + trace_date(D));
            ve_dia(D);
            return;
        }
        Dias += 1;
        // This is where D and S differ: D marks the date so that the Saturday step of RestaDnh
        // passes it over, while S leaves it unmarked.
        if (rule.quitar == "D") tipodia = 1;
        if (trace)
            trace_line("     Dia no Habil Suma " + trace_date(D) + " Dias$ " + rt::num_text(Dias));
    }

    // ---- Vacations, incapacities and absences of a date -----------------------------------

    void subtract_vacation_day(rt::Date D) {
        Dias += 1;
        tipodia = 1;
        if (trace) trace_line(" SUMADIAVAC Resta Dia en vacaciones F_Ini$ " + trace_date(D));
    }

    // One vacation day is subtracted for D under the vacation state in GLO.
    bool VERVACACIONES(rt::Date D) const {
        // DesRegreso at S treats the return date as worked. In state 2, with departure on the 10th
        // and return on the 15th, six days are vacation without it and five with it.
        const bool des_regreso = rule.des_regreso;
        switch (GLO.W_VAC) {
            case 0:
                return false;
            case 2:
                return des_regreso ? GLO.F_SAL_R <= D && D < GLO.F_REG_R
                                   : GLO.F_SAL_R <= D && D <= GLO.F_REG_R;
            case 3:
                // State 3 normally has no lower limit, so dates before F_SAL_R also count as
                // vacation up to the return; BAS_PEN_V at S restores the departure date as the
                // start.
                if (GLO.BAS_PEN_V == "S") return GLO.F_SAL_R <= D && D < GLO.F_REG_R;
                // LOCO_F_REG_R is the return date O_VACACI gave, which stays the same while the
                // queue entries pass through GLO.
                return des_regreso ? D < LOCO_F_REG_R : D < GLO.F_REG_R;
            case 4:
                return GLO.F_SAL_R <= D && D <= GLO.F_REG_R;
            default:
                // In any state not listed the whole range counts as vacation, whatever the dates
                // in GLO.
                return true;
        }
    }

    void ve_dia(rt::Date D) {
        if (trace) trace_line("     Inicia ve_dia F_Ini$ " + trace_date(D));
        // The examinations run in a fixed order, vacation, incapacity, absence, and the first that
        // claims the date ends the work. A date on vacation is thus never also charged as an
        // absence.
        if (check_vac) {
            if (trace) trace_line("    Inicia VE_DIA_vac loc:VerificaVac " + VerificaVac);
            if (rule.vac_list) {
                for (const VacationRange& r : QVAC) {
                    // Departure on the 10th and return on the 15th subtracts the 10th to the 14th.
                    if (r.F_SAL_R <= D && D < r.F_REG_R) subtract_vacation_day(D);
                }
            } else if (GLO.W_VAC == 9) {
                // Limits the queue to one subtraction per date, even when several entries cover
                // it.
                bool done = false;
                for (const GloqvacEntry& e : VACQ.entries()) {
                    // VERVACACIONES takes its dates and state from GLO, so each entry is placed
                    // there before asking.
                    GLO.F_SAL_R = e.F_SAL_R;
                    GLO.F_REG_R = e.F_REG_R;
                    GLO.W_VAC = e.W_VAC;
                    if (!done && VERVACACIONES(D)) {
                        subtract_vacation_day(D);
                        done = true;
                    }
                }
                // The entries have overwritten the state; without 9 back in place the next date
                // would skip the queue and be judged by the last entry alone.
                GLO.W_VAC = 9;
            } else {
                if (trace) trace_line(" --VERVACACIONES F_INI$ " + trace_date(D));
                if (VERVACACIONES(D)) subtract_vacation_day(D);
            }
        }
        if (tipodia == 1) return;

        if (check_inc) {
            // Used only when TipIncRest is blank; ResTodasInc at S sends an empty type instead of
            // the first letter of VSY.CLASE_DIA.
            const std::string type = rule.todas_inc
                                         ? std::string()
                                         : std::string(rt::first_chars(VSY.CLASE_DIA.str(), 1));
            // Read again for every date.
            TipIncRest = variable_net_days("TipIncRest", 10);
            double days = 0;
            const std::string kinds = rt::upper(rt::clip(TipIncRest));
            if (kinds.empty()) {
                days = O_RSTINC(EMP.EMPLEADO.str(), D, D, type);
            } else {
                // Each letter is a type of its own, asked separately for this single date: "AB"
                // makes two calls, one with "A" and one with "B", and their answers are added.
                // Blanks between letters are ignored.
                for (char c : kinds) {
                    if (c != ' ') days += O_RSTINC(EMP.EMPLEADO.str(), D, D, std::string(1, c));
                }
            }
            if (trace)
                trace_line(" INCAPACIDAD F_Ini$ " + trace_date(D) + " " + rt::num_text(days));
            // Whatever the sum, one date costs one day: two types answering 1 each still subtract
            // 1.
            if (days > 0) {
                Dias += 1;
                tipodia = 1;
                if (trace) trace_line("Dia en Incapacidad " + trace_date(D));
            }
        }
        if (tipodia == 1) return;

        if (check_ape) {
            if (trace) trace_line("     Inicia O_AuseBas F_Ini$ " + trace_date(D));
            const double H = O_AUSEBAS(rt::clip(AgrAuse), D, D);
            if (H > 0) {
                // Set for any hours of absence, even when too few to subtract something below.
                // Such a date is then also left out of the Saturday subtraction.
                tipodia = 1;
                // Without DescHoras, a single hour of absence costs the whole day.
                if (!rule.desc_horas) {
                    Dias += 1;
                } else {
                    const std::string& comp = rule.dia_comp;
                    if (comp == "S") {
                        HorasC = H;
                        if (trace) trace_line("     POR DiaComp EN S F_Ini$ " + trace_date(D));
                        // All or nothing, compared to two decimals so that a day of 7.66666667
                        // hours is reached by an absence recorded as 7.67. With factor 1, 7.67
                        // hours subtract a day and 7.5 subtract none.
                        if (rt::round_to(H, 0.01) >= rt::round_to(TNM.HRS_DIA * Fact, 0.01)) {
                            Dias += 1;
                        }
                    } else if (comp == "C") {
                        HorasC = H / TNM.HRS_DIA * Fact;
                        if (trace) trace_line("     POR DiaComp EN C F_Ini$ " + trace_date(D));
                        // Also all or nothing, but on the share of the day and without rounding:
                        // with 8 hours a day and factor 1, 4 hours give 0.5 and subtract nothing.
                        if (HorasC >= 1.0) Dias += 1;
                    } else {
                        HorasC = H / TNM.HRS_DIA * Fact;
                        // A share a hair below 1 comes from hours stored with few decimals: 7.6666
                        // / 7.66666667 is about 0.99999 and becomes 1. The upper limit leaves
                        // shares of 1 or more as they are, and smaller ones such as 0.5 are
                        // subtracted exactly.
                        if (HorasC >= 0.99997 && HorasC <= 0.9999999999999999) {
                            HorasC = rt::round_to(HorasC, 0.01);
                        }
                        if (trace) trace_line("     POR DiaComp ELSE F_Ini$ " + trace_date(D));
                        Dias += HorasC;
                    }
                }
                if (trace)
                    trace_line("     Dia en Ausencia " + trace_date(D) + " " + rt::num_text(H));
            }
        }
        if (trace) trace_line("     FIN ve_dia F_Ini$ " + trace_date(D));
    }

    // ---- Preparations of the call ----------------------------------------------------------

    void query_failed(const char* what, const char* message) {
        // Traces the driver's message before reporting the unread table. Control returns to the
        // caller, which carries on with what it has.
        trace_line(std::string("ERROR QUERY ") + what + " O_DIASLBNET  " + " " +
                   rt::driver_message());
        absences::report_unread(message, absences::unread_words(what));
    }

    void CARGAVAC() {
        rt::OpenedHere vac(VAC);
        // Read here and not with the other switches, since the history matters only when the
        // vacation list is in use.
        VerificaVacHVA = variable_net_days("VerificaVacHVA", 5);
        if (trace) trace_line("CARGAVAC VerificaVac " + VerificaVac + " " + VerificaVacHVA);
        // S takes the vacations whose ESTADO is 1, M those of 1 and above.
        const std::string statement =
            "SELECT VAC.CNSVAC FROM VAC  WHERE VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
            (up_net_days(VerificaVac) == "M" ? "VAC.ESTADO   >= " : "VAC.ESTADO   = ") +
            FNSQLFMT("1") + " ORDER BY VAC.ANO,VAC.CNS";
        if (trace) trace_line("FILTRADO VAC " + statement);
        if (!VAC.send_sql(statement)) {
            query_failed("VAC", "Vacaciones no leidas O_DIASLBNET");
        } else {
            // The keys are collected before any record is read, because next() and get() both work
            // on VAC and a read in the middle would disturb the walk through the result.
            std::vector<std::int32_t> ids;
            while (VAC.next()) ids.push_back(VAC.CNSVAC);
            for (std::int32_t id : ids) {
                VAC.clear();
                VAC.CNSVAC = id;
                // A record that can no longer be read by its key is left out without a report.
                if (!VAC.get(VAC.VACLLAVE0)) continue;
                // Keeps ranges that touch the requested one. A return date equal to LbFini passes
                // this test but adds no day, as the return date itself is not subtracted.
                if (VAC.F_REG_R < LbFini || VAC.F_SAL_R > LbFFin) continue;
                add_range(VAC.F_SAL_R, VAC.F_REG_R);
            }
        }
        // Reached also after a failed VAC query, so the history can still supply ranges. Blank and
        // N leave it out.
        const std::string hva = up_net_days(VerificaVacHVA);
        if (hva.empty() || hva == "N") return;
        const std::string history =
            "SELECT * FROM HVA  WHERE HVA.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
            "(HVA.TIPO_VAC = " + FNSQLFMT("Dias") + " OR " +
            " HVA.TIPO_VAC = " + FNSQLFMT("Dias AD") + ")" + " ORDER BY HVA.ANO,HVA.CNS";
        if (trace) trace_line("FILTRADO HVA " + history);
        if (!HVA.send_sql(history)) {
            query_failed("HVA", "Historia de vacaciones no leida O_DIASLBNET");
            return;
        }
        // The query brings whole rows, so the dates are taken from the buffer directly, with no
        // second read by key.
        while (HVA.next()) {
            if (HVA.F_REG_R < LbFini || HVA.F_SAL_R > LbFFin) continue;
            add_range(HVA.F_SAL_R, HVA.F_REG_R);
        }
    }

    void add_range(rt::Date sal, rt::Date reg) {
        QVAC.push_back({sal, reg});
        if (trace) {
            trace_line("ADD QVAC:F_SAL_R " + trace_date(sal) + " QVAC:F_REG_R " + trace_date(reg));
        }
    }

    // Whether the employee has any incapacity in the range; without one the incapacity
    // examination is switched off for the call. When the answer cannot be had, the
    // examination stays on: each date is then read on its own.
    void VER_INE() {
        // Serves as a yes or no: it becomes 1 at the first match and the search ends there.
        long count = 0;
        // With incapacities loaded in memory, any row of the employee keeps the examination on,
        // whatever its dates; ve_dia then asks date by date. The database branch below does
        // compare the dates.
        if (MEM.QLINE.records() > 0) {
            const std::string wanted = up_net_days(EMP.EMPLEADO.str());
            for (const IneRecord& e : MEM.QLINE.entries()) {
                if (up_is(e.EMPLEADO.str(), wanted)) {
                    count = 1;
                    break;
                }
            }
            if (trace) {
                trace_line(" FIN VER_INE NRORREG# " + rt::num_text(count) + " RECORDS(MEM:QLINE) " +
                           rt::num_text(MEM.QLINE.records()));
            }
        } else {
            // From the employee's incapacities as his counters read them (kept for his
            // computation), INE's buffer put back as it was.
            const std::string statement =
                absences::employee_incapacities_statement(EMP.EMPLEADO.str());
            rt::OpenedHere ine(INE);
            rt::BufferCopy buffer;
            // The walk goes through INE's own buffer, so its content is saved first and put back
            // whether or not the read succeeds.
            INE.keep_buffer(buffer);
            const bool read = absences::for_each_incapacity(EMP.EMPLEADO.str(), statement, [&] {
                // Two ranges overlap when each starts no later than the other ends. The walk asks
                // for further rows only until the first overlap.
                if (INE.F_INI <= LbFFin && INE.F_FIN >= LbFini) count = 1;
                return count == 0;
            });
            INE.put_back_buffer(buffer);
            // Leaves before the test at the end, so an unread table does not pass for an employee
            // without incapacities.
            if (!read) {
                query_failed("INE", "Incapacidades no leidas O_DIASLBNET");
                return;
            }
            rt::clear_error();
            if (trace) {
                trace_line(" FIN VER_INE NRORREG# " + rt::num_text(count) + " " +
                           (check_inc ? "1" : "0") + " " + statement);
            }
        }
        if (count == 0) check_inc = false;
    }

    void VER_APE() {
        long count = 0;
        // As in VER_INE, rows in memory are matched by employee only, without looking at their
        // dates.
        if (MEM.QLAPE.records() > 0) {
            const std::string wanted = up_net_days(EMP.EMPLEADO.str());
            for (const ApeRecord& e : MEM.QLAPE.entries()) {
                if (up_is(e.EMPLEADO.str(), wanted)) {
                    count = 1;
                    break;
                }
            }
            if (trace) {
                trace_line(" FIN VER_APE NRORREG# " + rt::num_text(count) + " RECORDS(MEM:QLAPE) " +
                           rt::num_text(MEM.QLAPE.records()));
            }
        } else {
            // From the employee's absences as his counters read them (kept for his
            // computation), each reaching to the last day its payroll type's stored hours a
            // day give; APE's and TNM's buffers put back as they were.
            const std::string statement = absences::employee_absences_statement(EMP.EMPLEADO.str());
            rt::OpenedHere ape(APE);
            double per_day = 0;
            // An absence stores a start and a number of hours, so its last day cannot be known
            // without the hours per day of the payroll type. This is asked before the absences are
            // read.
            if (!stored_hours_per_day(per_day)) {
                // A type that cannot be read leaves the examination on, as rows that cannot
                // be read do; a type with no row joins no absence.
                if (rt::error_code() != rt::kRecordNotFound) {
                    query_failed("TNM", "Ausencias no leidas O_DIASLBNET");
                    return;
                }
                if (trace) trace_line(" FIN VER_APE sin tipo de nomina " + EMP.TIPO_NOM.clip());
                // A missing payroll type is an expected answer here, so its error is cleared and
                // does not reach the caller's own checks.
                rt::clear_error();
                check_ape = false;
                return;
            }
            rt::BufferCopy buffer;
            APE.keep_buffer(buffer);
            const bool read = absences::for_each_absence(EMP.EMPLEADO.str(), statement, [&] {
                // An absence that starts after the range ends the walk, which counts on the rows
                // arriving in order of their start.
                if (APE.F_INI > LbFFin) return false;
                if (absences::reaches(APE.F_INI, APE.HORAS, per_day, LbFini)) count = 1;
                return count == 0;
            });
            APE.put_back_buffer(buffer);
            if (!read) {
                query_failed("APE", "Ausencias no leidas O_DIASLBNET");
                return;
            }
            rt::clear_error();
            if (trace) {
                trace_line(" FIN VER_APE NRORREG# " + rt::num_text(count) + " " +
                           (check_ape ? "1" : "0") + " " + statement);
            }
        }
        if (count == 0) check_ape = false;
    }

    // The hours a day of the employee's payroll type as the database holds them (neither
    // the part-time hours nor the working time of the date that the call leaves in TNM's
    // buffer); false when the type's row was not read (the error state says why). TNM's
    // buffer is put back as it was.
    bool stored_hours_per_day(double& per_day) {
        rt::OpenedHere tnm(TNM);
        rt::BufferCopy buffer;
        TNM.keep_buffer(buffer);
        TNM.clear();
        TNM.TIPO_NOM = EMP.TIPO_NOM.clip();
        const bool found = TNM.get(TNM.TNMLLAVE);
        // Taken before the buffer is put back, since that brings back the HRS_DIA computed by run.
        // ve_dia needs that value afterwards, and the one read here serves just to find where
        // absences end.
        per_day = TNM.HRS_DIA;
        TNM.put_back_buffer(buffer);
        return found;
    }
};

}  // namespace

double O_DIASLBNET(rt::Date from, rt::Date to, std::string_view indicator, std::uint8_t trace) {
    DiasLbNet job;
    job.LbFini = from;
    job.LbFFin = to;
    // Upper-cased once here, because the searches for the codes distinguish case.
    job.LbIndicador = rt::upper(std::string(indicator));
    job.trace = trace != 0;
    return job.run();
}
