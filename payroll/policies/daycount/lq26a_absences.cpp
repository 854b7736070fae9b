// The day-count allowance's subtractions: the absences (hours turned into days), the
// incapacities and the vacations of the counted range, by day type or over every type at
// once, from reported novelties, from a grouping of vacation hours or from the vacation
// records; the monthly subtraction also runs the Sunday control.
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/lq26a.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace daycount_allowance {

namespace {

std::string num_lq26a_absences(double v) {
    return rt::num_text(v);
}
std::string up_lq26a_absences(std::string_view s) {
    return rt::upper(rt::clip(s));
}
bool up_is_lq26a_absences(std::string_view s, std::string_view value) {
    return rt::upper_equals(rt::clip_view(s), value);
}
std::string employee() {
    return EMP.EMPLEADO.str();
}
// The result is in hours, so callers divide it by the hours of a day before it reaches wDiaAus.
// incapacity_days answers in days and is added as it stands.
double absence_hours(rt::Date from, rt::Date to, std::string_view type) {
    return O_RSTAUS(employee(), from, to, type, " ", " ");
}
double incapacity_days(rt::Date from, rt::Date to, std::string_view type) {
    return O_RSTINC(employee(), from, to, type);
}
// The day types of the variable, one character each, blanks left out.
std::string day_types(const rt::String<12>& field) {
    // "A B" gives "AB". A blank field gives an empty string, and the loops over the types then
    // make no pass. A repeated character is kept, so its days would be counted once per
    // appearance.
    std::string out;
    for (const char c : rt::clip(field.str()))
        if (c != ' ') out += c;
    return out;
}

}  // namespace

// RESTABAS picks one of four ways to fill wDiaAus, wDiaInc and wDiaVac over f_ini..f_fin, which
// must be set beforehand. The totals are not cleared here: most steps add to what they find, so
// the values on entry count.
void Lq26a::RESTBAS() {
    TBC_.APLICAFACTOR = concept_value(var("AplicaFactor"));
    // A blank parameter means the factor applies; it takes another value to switch it off in the
    // last way below.
    if (TBC_.APLICAFACTOR.blank()) TBC_.APLICAFACTOR = "S";
    ciclosfebrero = 0;
    const std::string way = up_lq26a_absences(TBC_.RESTABAS.str());
    const std::string types = day_types(TBC_.TIPOSDEDIAS);
    // Hours of a working day after the employee's factor. With 8 hours and a factor of 0.5 the day
    // is 4 hours, so 8 hours of absence make 2 days.
    const double day = TNM.HRS_DIA * Fact;
    if (way == "S") {
        // From the reported novelties: none loaded, nothing subtracted and no Sunday control.
        if (GLO.N_NVN < 1) return;
        TBC_.AGRRESTABAS = concept_value(var("AgrRestaBas"));
        // An empty grouping falls back to the system's own, so O_RESTBA is not asked with a blank
        // one unless that is blank too.
        if (TBC_.AGRRESTABAS.blank()) TBC_.AGRRESTABAS = VSY.AGR_CP_B.str();
        whrsAus = O_RESTBA(TBC_.AGRRESTABAS.clip(), employee(), 1);
        wDiaAus += policy::quotient(whrsAus, TNM.HRS_DIA, "LQ26A RESTBAS");
    } else if (way == "VE") {
        for (const char c : types) {
            // The type goes into a member, not just a local, because AUSENCIAXDIA and BUSCAR_VAC
            // take no arguments and read it from there.
            PTIPDIA = std::string(1, c);
            wDiaAus +=
                policy::quotient(absence_hours(f_ini, f_fin, PTIPDIA.str()), day, "LQ26A RESTBAS");
            wDiaInc += incapacity_days(f_ini, f_fin, PTIPDIA.str());
            VAC_ESP();
        }
    } else if (way == "E") {
        TBC_.DESDIASCOM = concept_value(var("DesDiasCom"));
        const bool whole_days = up_is_lq26a_absences(TBC_.DESDIASCOM.str(), "S");
        for (const char c : types) {
            PTIPDIA = std::string(1, c);
            // AUSENCIAXDIA adds to whrsAus and the division below adds the result to wDiaAus.
            // Without this reset the hours of the earlier types would enter the days again with
            // every new type.
            whrsAus = 0;
            if (!whole_days) {
                // Divided by the factored day, as the other ways do: part-time absences
                // would otherwise be under-subtracted.
                wDiaAus += policy::quotient(absence_hours(f_ini, f_fin, PTIPDIA.str()), day,
                                            "LQ26A RESTBAS");
                wDiaInc += incapacity_days(f_ini, f_fin, PTIPDIA.str());
            } else {
                // AUSENCIAXDIA also adds the incapacities of the type, which is why this branch
                // has no incapacity_days line of its own; one here would count them twice.
                AUSENCIAXDIA();
                wDiaAus += policy::quotient(whrsAus, day, "LQ26A RESTBAS");
            }
            VAC_ESP();
        }
    } else {
        const bool factor = up_is_lq26a_absences(TBC_.APLICAFACTOR.str(), "S");
        for (const char c : types) {
            PTIPDIA = std::string(1, c);
            // Here the hours run on over all the types, so the days below are assigned and not
            // added. With 8 hours a day, 8 hours of one type and 16 of the next give 1 and then 3
            // days; adding would give 4.
            whrsAus += absence_hours(f_ini, f_fin, PTIPDIA.str());
            wDiaAus = policy::quotient(whrsAus, TNM.HRS_DIA, "LQ26A RESTBAS");
            // Applied to a quotient worked out afresh in this pass, so the factor is not
            // compounded from one type to the next. With a factor of 0.5, the 3 days become 6.
            if (factor) wDiaAus = policy::quotient(wDiaAus, Fact, "LQ26A RESTBAS");
            wDiaInc += incapacity_days(f_ini, f_fin, PTIPDIA.str());
            // The value 9 stands for several vacation ranges held in GLOQVAC. Each is loaded into
            // the globals in turn before O_RSTVAC, whose arguments carry the period and the day
            // type but not the range.
            if (GLO.W_VAC == 9) {
                for (const GloqvacEntry& e : GLO.GLOQVAC.entries()) {
                    GLO.F_SAL_R = e.F_SAL_R;
                    GLO.F_REG_R = e.F_REG_R;
                    GLO.W_VAC = e.W_VAC;
                    wDiaVac += O_RSTVAC(employee(), f_ini, f_fin, PTIPDIA.str());
                }
                // The loop overwrote W_VAC with each entry's own value. Without putting 9 back,
                // the next day type would take the other branch and miss the list.
                GLO.W_VAC = 9;
            } else {
                VAC_ESP();
            }
        }
    }
    PTIPDIA = "";
    if (debugging())
        debug(" LQ26A RESTBAS " + way + " ausencias " + num_lq26a_absences(wDiaAus) +
              " incapacidades " + num_lq26a_absences(wDiaInc) + " vacaciones " +
              num_lq26a_absences(wDiaVac));
    // Cleared first, so that when the Sunday control is not asked for no Sunday figure from an
    // earlier run remains.
    DOMREST = 0;
    if (up_is_lq26a_absences(TBC_.VERDOMINGO.str(), "S")) POR_DIAS_DOM();
}

// Asks for the absences one day at a time, both ends included, and adds the full days to whrsAus
// and the incapacities of the whole range to wDiaInc. With a limit of 8 hours, days of 8, 4 and 8
// hours add 16. It does not clear whrsAus: the caller decides whether the hours run on over the
// types.
void Lq26a::AUSENCIAXDIA() {
    TopAus = TNM.HRS_DIA * Fact;
    for (wFchIni = f_ini; wFchIni <= f_fin; ++wFchIni) {
        whrsAus1 = absence_hours(wFchIni, wFchIni, PTIPDIA.str());
        // Only an absence that fills the working day counts.
        if (whrsAus1 < TopAus) whrsAus1 = 0;
        whrsAus += whrsAus1;
    }
    wDiaInc += incapacity_days(f_ini, f_fin, PTIPDIA.str());
}

// Kind 1 gathers absences and incapacities, kind 2 vacations; another kind passes through without
// adding any. The window FINIINC..FFININC starts as the counted range and may be changed by
// CONDICIONADOR, so that call has to come after both ends are set and before any counting.
void Lq26a::RESTAUSINCVAC(std::uint8_t kind) {
    Tipo = kind;
    // Lets AGRUP_VAC add its sum once in this call, however many day types the loop below goes
    // through.
    vac_grouping_taken = 0;
    FINIINC = f_ini;
    if (Tipo == 2) {
        if (f_ini < EMP.F_ANTIGUEDAD) FINIINC = EMP.F_ANTIGUEDAD;
        if (f_fin < EMP.F_ANTIGUEDAD) return;  // hired after the range: no vacation days
    }
    FFININC = f_fin;
    CONDICIONADOR();
    TBC_.DESDIASCOM = concept_value(var("DesDiasCom"));
    TBC_.DIASNETOS = concept_value(var("DiasNetos"));
    TBC_.TIPOSDEDIAS = concept_value(var("TiposdeDias"));
    if (TBC_.TIPOSDEDIAS.blank()) TBC_.TIPOSDEDIAS = VSY.CLASE_DIA.str();
    TBC_.BUSCAVAC = concept_value(var("BuscaVac"));
    FINIVAC = GLO.F_SAL_R;
    // F_REG_R is the day of return, so the last vacation day is the one before. Leaving on June 10
    // and returning on June 25, in a period of June 16 to 30, the two limits below leave June 16
    // to 24.
    FFINVAC = GLO.F_REG_R - 1;
    const rt::Date first = TBC_.BASE_MES.blank() ? GLO.F_INICIAL : GLO.F_I;
    const rt::Date last = TBC_.BASE_MES.blank() ? GLO.F_FINAL : GLO.F_F;
    if (FFINVAC > last) FFINVAC = last;
    if (FINIVAC < first) FINIVAC = first;
    ciclosfebrero = 0;
    const bool whole_days = up_is_lq26a_absences(TBC_.DESDIASCOM.str(), "S");
    // Without net days there is one pass per day type; with them, a single pass with a blank type
    // covers every type at once.
    if (rt::clip(TBC_.DIASNETOS.str()) != "S") {
        for (const char c : day_types(TBC_.TIPOSDEDIAS)) {
            PTIPDIA = std::string(1, c);
            whrsAus1 = 0;
            if (Tipo == 1) {
                if (!whole_days) {
                    whrsAus += absence_hours(FINIINC, f_fin, PTIPDIA.str());
                    wDiaInc += incapacity_days(FINIINC, f_fin, PTIPDIA.str());
                } else {
                    AUSENCIAXDIA();
                }
            } else if (Tipo == 2) {
                BUSCAR_VAC();
            }
        }
    } else {
        PTIPDIA = "";
        if (Tipo == 1) {
            if (!whole_days) {
                whrsAus += absence_hours(FINIINC, FFININC, " ");
                wDiaInc += incapacity_days(FINIINC, FFININC, " ");
            } else {
                AUSENCIAXDIA();
            }
        } else if (Tipo == 2) {
            BUSCAR_VAC();
        }
    }
    PTIPDIA = "";
    // Divided once, after all the types have added their hours. As it is an assignment, a later
    // call that brings no new hours works out the same days again and does not double them; with
    // no hours at all wDiaAus keeps its value.
    if (whrsAus > 0) wDiaAus = policy::quotient(whrsAus, TNM.HRS_DIA, "LQ26A RESTAUSINCVAC");
    if (debugging())
        debug(" LQ26A RESTAUSINCVAC tipo " + num_lq26a_absences(Tipo) + " " + trace_date(FINIINC) +
              " " + trace_date(FFININC) + " vacaciones " + trace_date(FINIVAC) + " " +
              trace_date(FFINVAC) + " horas " + num_lq26a_absences(whrsAus) + " ausencias " +
              num_lq26a_absences(wDiaAus) + " incapacidades " + num_lq26a_absences(wDiaInc) +
              " vacaciones " + num_lq26a_absences(wDiaVac));
}

// Decides whether the window moves away from the counted range. "E" goes on when O_CONPER is
// false, "N" goes on without asking, and any other value, blank included, goes on when it is true.
// Every early return leaves FINIINC and FFININC as the caller set them.
void Lq26a::CONDICIONADOR() {
    if (TBC_.N_CON_PER == 0) return;
    TBC_.VERIFICACONPER = concept_value(var("VerificaConper"));
    const std::string test = up_lq26a_absences(TBC_.VERIFICACONPER.str());
    if (test == "E") {
        if (O_CONPER(TBC_.N_CON_PER)) return;
    } else if (test != "N") {
        if (!O_CONPER(TBC_.N_CON_PER)) return;
    }
    TBC_.BUSINCPRDANT = concept_value(var("BusIncPrdAnt"));
    if (!up_is_lq26a_absences(TBC_.BUSINCPRDANT.str(), "S")) return;
    TBC_.TIPODEDIASINC = concept_value(var("TipodeDiasInc"));
    if (up_is_lq26a_absences(TBC_.TIPODEDIASINC.str(), "M")) {
        // The commercial month of the period end: day 31 left out, February to its end.
        const long month = rt::month_of(GLO.F_FINAL), year = rt::year_of(GLO.F_FINAL);
        FINIINC = rt::make_date(month, 1, year);
        FFININC = month == 2 ? rt::make_date(2, O_LASTDAY(GLO.F_FINAL), year)
                             : rt::make_date(month, 30, year);
    } else {
        // Just the start is handed over here; the end stays at f_fin.
        policy::latest_period_start(FINIINC, " ");
    }
    if (debugging())
        debug(" LQ26A CONDICIONADOR " + trace_date(FINIINC) + " " + trace_date(FFININC));
}

// W_VAC chooses the source: 0 goes to the grouping or the vacation records, 9 to the list of
// ranges, and any other value to the one range already cut to FINIVAC..FFINVAC.
void Lq26a::BUSCAR_VAC() {
    if (GLO.W_VAC == 0) {
        BUSCAVAC_ACU();
        return;
    }
    const auto one_range = [this](rt::Date from, rt::Date to) {
        wDiaVac += O_RSTVAC(employee(), from, to, PTIPDIA.str());
        // VAC receives the full dates of the range, not the cut ones, and must have them before
        // the February step that follows.
        VAC.F_SAL_R = GLO.F_SAL_R;
        VAC.F_REG_R = GLO.F_REG_R;
        BUSCAR_VAC_FEBRERO();
    };
    if (GLO.W_VAC != 9) {
        one_range(FINIVAC, FFINVAC);
        return;
    }
    // Each range inside its own window: the window of one range's dates would leave the
    // other ranges' days out.
    const rt::Date first = TBC_.BASE_MES.blank() ? GLO.F_INICIAL : GLO.F_I;
    const rt::Date last = TBC_.BASE_MES.blank() ? GLO.F_FINAL : GLO.F_F;
    for (const GloqvacEntry& e : GLO.GLOQVAC.entries()) {
        GLO.F_SAL_R = e.F_SAL_R;
        GLO.F_REG_R = e.F_REG_R;
        GLO.W_VAC = e.W_VAC;
        // A range from March 28 with return on April 5, in a period starting April 1, is counted
        // from April 1 to April 4.
        const rt::Date from = e.F_SAL_R < first ? first : e.F_SAL_R;
        const rt::Date to = e.F_REG_R - 1 > last ? last : e.F_REG_R - 1;
        one_range(from, to);
    }
    // BUSCAR_VAC is called again for the next day type, which must find the 9 and not the last
    // entry's value.
    GLO.W_VAC = 9;
}

void Lq26a::BUSCAR_VAC_FEBRERO() {
    MANEJOFEBREROVAC();
    wDiaVac += sumdiasVAC;
}

// Any value of BuscaVac other than "S" or "V" adds no vacation days.
void Lq26a::BUSCAVAC_ACU() {
    HrsVacT = 0;
    const std::string way = up_lq26a_absences(TBC_.BUSCAVAC.str());
    if (way == "S") {
        AGRUP_VAC();
    } else if (way == "V") {
        VER_TABLAVAC();
    }
}

void Lq26a::AGRUP_VAC() {
    TBC_.AGRUPVAC = concept_value(var("AgrupVac"));
    // The grouping's sum does not depend on the day type, so taking it in every pass would
    // multiply it: three types would give three times the days.
    if (TBC_.AGRUPVAC.blank() || vac_grouping_taken != 0) return;
    vac_grouping_taken = 1;
    // Holds days in spite of its name: 120 hours over a day of 8 give 15.
    HrsVacT = policy::quotient(O_SALPRO(TBC_.AGRUPVAC.clip(), employee(), EMP.TIPO_NOM.str(),
                                        EMP.CLASE_NOM.str(), FINIINC, FFININC, 1),
                               TNM.HRS_DIA, "LQ26A AGRUP_VAC");
    wDiaVac += HrsVacT;
    if (debugging())
        debug(" LQ26A AGRUP_VAC " + TBC_.AGRUPVAC.clip() + " dias " + num_lq26a_absences(HrsVacT));
}

void Lq26a::VER_TABLAVAC() {
    // The total is rebuilt from the records, whatever it held. Repeated for several day types it
    // therefore gives the same figure and not a multiple of it.
    wDiaVac = 0;
    each_vacation_record([this] {
        // A return on the window's first day gets past this test but adds 0 days, since start and
        // return are then the same date.
        if (VAC.F_REG_R < FINIINC || VAC.F_SAL_R > FFININC) return;
        FS_R = VAC.F_SAL_R > FINIINC ? VAC.F_SAL_R : FINIINC;
        if (VAC.F_REG_R <= FFININC) {
            FR_R = VAC.F_REG_R;
            // With a window of June 1 to 15, a vacation from May 28 with return on June 10 counts
            // from June 1 and gives 9 days.
            wDiaVac += static_cast<double>(FR_R - FS_R);  // the return day is worked
        } else {
            // Past the window the window's last day is a vacation day too.
            FR_R = FFININC;
            // In the same window, leaving on June 10 and returning on June 20 gives 15 - 10 + 1 =
            // 6 days.
            wDiaVac += static_cast<double>(FR_R - FS_R + 1);
        }
        if (debugging())
            debug(" LQ26A VER_TABLAVAC " + trace_date(VAC.F_SAL_R) + " " + trace_date(VAC.F_REG_R) +
                  " " + trace_date(FS_R) + " " + trace_date(FR_R) + " dias " +
                  num_lq26a_absences(wDiaVac));
    });
}

}  // namespace daycount_allowance
