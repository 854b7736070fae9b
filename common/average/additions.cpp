// What the concept's configuration adds to the monthly basic salary: a factor, the
// employee's associations, acting assignments, the transport subsidy, the sums of paid
// groupings, projections, extralegal payments, another grouping and the twelfths of a
// grouping.
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/average/promsal.h"
#include "common/bram.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/texts.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/ree.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_average {

namespace {
// Settings and codes are compared in this form, so the case they were typed in does not matter.
std::string up(std::string_view s) {
    return rt::upper(rt::clip(s));
}
template <class T>
std::string num(T v) {
    return rt::num_text(v);
}
// Cuts to four characters before clipping, so a longer code is stored and compared by its first
// four.
std::string four(const std::string& s) {
    return rt::clip(rt::fit_at_most(s, 4));
}
// The fraction is dropped before the date is built. VALIDA_AUSENCIA and ENCARGATURAS take a result
// not later than rt::Date{} as "no date given".
rt::Date as_date(double v) {
    return rt::Date::from_day_number(static_cast<std::int32_t>(rt::truncate(v)));
}
}  // namespace

// ---- The associations ----------------------------------------------------------------------

void Promsal::ASOCIACIONES() {
    // Builds the list of association and concept pairs in QASE, lets BUSCAR_ASE_LISTA add what
    // each is worth to VALORASE, and then applies the total to SAL_PRO_LIQ. QTX is emptied first
    // because its record count is tested further down, even when no list was looked up.
    GLO.QTX.free();
    QASE.clear();
    const std::string asociacion = rt::clip(ASOCIACION);
    const bool listed = asociacion.find(',') != std::string::npos;
    // A list needs no CPTASOCIACION, since its items can name their own concepts; a single
    // association counts only when that concept is given.
    if (!asociacion.empty() && (listed || !four(CPTASOCIACION).empty())) {
        if (listed) {
            FUNCION = "(" + asociacion + ")";
            ARGUMENTO = O_BUSCAGR(FUNCION.clip(), 99);
            // Leaves before VALORASE and the two settings below are loaded, so SAL_PRO_LIQ stays
            // as it was.
            if (GLO.QTX.records() == 0) {
                ASOCIACION = "";
                return;
            }
            for (const QtxEntry& item : GLO.QTX.entries()) {
                const std::string text = item.TEXTO.clip();
                if (text.empty()) continue;
                // An item "A1#C2" becomes association A1 with concept C2. Without "#" the whole
                // text is the association and the concept stays empty, which is of use when
                // GRUPOASE is "S", as the concept is then not compared.
                const std::size_t hash = text.find('#');
                QASE.push_back(
                    {rt::clip(text.substr(0, hash)),
                     hash == std::string::npos ? std::string() : rt::clip(text.substr(hash + 1))});
            }
        } else {
            QASE.push_back({asociacion, four(CPTASOCIACION)});
        }
        // The second association joins a list given without commas.
        if (GLO.QTX.records() == 0 && !four(ASOCOTR).empty() && !four(CPTASOCOTR).empty())
            QASE.push_back({four(ASOCOTR), four(CPTASOCIACION)});
    }
    GLO.QTX.free();
    TIPOBASEASOC = four(variable(var("Prs:TipoBaseAsoc")));
    SOLOASE = four(variable(var("Prs:SoloASE")));
    VALORASE = 0;
    if (QASE.empty()) return;
    for (const AseEntry& e : QASE) {
        if (e.ASOCIACION.empty()) continue;
        if (debugging())
            debug(" Parametros para Asociacion " + e.ASOCIACION + " Para el concepto " +
                  e.CONCEPTO + " Empleado " + EMP.EMPLEADO.clip());
        // BUSCAR_ASE_LISTA takes no arguments: the pair and the group rule reach it through these
        // members, which must be set before the call.
        ASE_ACTUAL = {e.ASOCIACION, e.CONCEPTO};
        GRUPO_ACTUAL = four(GRUPOASE);
        BUSCAR_ASE_LISTA();
    }
    // With a pay of 1000 and associations worth 200, the result is 1200, or 200 when SOLOASE is
    // "S". If nothing was found under "S", the pay of 1000 is kept.
    if (up(SOLOASE) != "S") {
        SAL_PRO_LIQ += VALORASE;
    } else if (VALORASE > 0) {
        SAL_PRO_LIQ = VALORASE;
    }
    if (DEBUGRPT != 0 || PRS.DEBUG != 0)
        trace_line(" SALARIO BASICO MESUAL(Loc:Sal_Pro_Liq) + ASOCIACIÓN " + num(SAL_PRO_LIQ) +
                   " SALARIO BASICO " + num(SalBasMes) + " VALOR DE LA ASOCIACION TOTAL " +
                   num(VALORASE));
}

// The query narrows by employee alone; concept and association are matched row by row here,
// ignoring case. Each match goes through VERIFICA_ASE, which adds to VALORASE, so the caller must
// have set that total to its starting value.
void Promsal::BUSCAR_ASE_LISTA() {
    rt::OpenedHere ase(ASE);
    CptTable a_cpt;  // a second view of the concepts: CPT's buffer keeps the caller's
    rt::OpenedHere a_cpt_open(a_cpt);
    const std::string sql = " SELECT * FROM ASE  WHERE  ASE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
                            " ORDER BY ASE.ASOCIACION,ASE.CONCEPTO ";
    // On a failed query VALORASE keeps what earlier associations added.
    if (!ASE.send_sql(sql)) {
        rechazada(" ERROR EN CONCEPTO " + TBC.CONCEPTO.clip() + " O_PROMSAL ASE " +
                      num(rt::error_code()) + " " + rt::error_text() + " " + sql,
                  "las asociaciones");
        return;
    }
    const bool whole_group = up(GRUPO_ACTUAL) == "S";
    while (ASE.next()) {
        a_cpt.clear();
        a_cpt.CONCEPTO = ASE.CONCEPTO.str();
        // A row whose concept does not exist is passed over, since its kind cannot be known.
        if (!a_cpt.get(a_cpt.CPTLLAVE)) continue;
        // For a whole group the rows are chosen by the concept's kind, leaving out kind 2;
        // otherwise the concept must be the one asked for, whatever its kind.
        if (whole_group) {
            if (rt::clip(a_cpt.TIPO.str()) == "2") continue;
        } else if (up(ASE.CONCEPTO.str()) != up(ASE_ACTUAL.CONCEPTO)) {
            continue;
        }
        if (up(ASE.ASOCIACION.str()) == up(ASE_ACTUAL.ASOCIACION)) VERIFICA_ASE();
    }
}

// Values the row now in ASE's buffer and adds it to VALORASE: a fixed amount when PORCENT is zero
// or less, otherwise a percentage of the pay. TIPOBASEASOC must already be loaded.
void Promsal::VERIFICA_ASE() {
    if (!(ASE.PORCENT > 0)) {
        const std::string base = up(TIPOBASEASOC);
        if (base == "M") {
            WbaseAsoc = ASE.VR_FIJO;
        } else if (base == "H") {
            WbaseAsoc = ASE.VR_FIJO * TNM.HORS_POR_MES;
        } else {
            // Any other base spreads the amount over the period's hours. With 240 hours a month
            // and a period of 15 days of 8 hours, 100 becomes 100 * 240 / 120 = 200, then times
            // FCTJOR.
            WbaseAsoc = divide(ASE.VR_FIJO * TNM.HORS_POR_MES, TNM.DIAS_P * TNM.HRS_DIA,
                               "horas del periodo") *
                        FCTJOR;
        }
        VALORASE += WbaseAsoc;
        report(" ASOCIACIÓN FINAL " + num(SAL_PRO_LIQ) + " " + num(WbaseAsoc) + " " +
               ASE.ASOCIACION.clip() + " " + ASE.CONCEPTO.clip());
        return;
    }
    const std::string kind = up(rt::fit_at_most(variable(var("Prs:TipASE")), 4));
    if (kind != "BF") {
        // SAL_PRO_LIQ does not change while the rows are read, so percentages do not compound: on
        // 1000, two rows of 5 % add 50 + 50 = 100.
        WbaseAsoc = SAL_PRO_LIQ;
        VALORASE += WbaseAsoc * ASE.PORCENT / 100;
    } else {
        // The flexible periodic salary: the part of the pay that is not flexible grossed up.
        // A flexible share of 100 % or more leaves nothing to gross up.
        const double f = number(var("Prs:PorFlex")) / 100;
        // With 20 % flexible, a pay of 800 is grossed up to 800 / 0.8 = 1000, and a 5 %
        // association adds 50.
        SALASE = divide_positive(SAL_PRO_LIQ, 1 - f, "1 - Prs:PorFlex");
        VALORASE += SALASE * ASE.PORCENT / 100;
    }
    report(" ASOCIACIÓN TOTAL " + num(SAL_PRO_LIQ) + " " + num(VALORASE) + " " +
           ASE.ASOCIACION.clip() + " " + ASE.CONCEPTO.clip());
}

void Promsal::OTRA_ASOCIACION() {
    if (four(ASOCOTR).empty() || four(CPTASOCOTR).empty()) return;
    // The settings are read again because ASOCIACIONES may have left before loading them. VALORASE
    // starts from zero so that the value it already applied is not counted a second time.
    TIPOBASEASOC = four(variable(var("Prs:TipoBaseAsoc")));
    SOLOASE = four(variable(var("Prs:SoloASE")));
    VALORASE = 0;
    ASE_ACTUAL.ASOCIACION = four(ASOCOTR);
    const std::string rule = up(four(GRUPOASEOTR));
    if (rule == "S") {
        BUSCAR_ASE_LISTA();
    } else if (rule == "G") {
        BUSCAR_GRUPO_ASE();
    } else {
        ASOCIACION_NO_ENCONTRADA();
    }
    if (up(SOLOASE) != "S") {
        SAL_PRO_LIQ += VALORASE;
    } else {
        SAL_PRO_LIQ = VALORASE;
    }
    report(" SALARIO BASICO MESUAL + ASOCIACIÓN " + num(SAL_PRO_LIQ) + " SALARIO BASICO " +
           num(SalBasMes) + " VALOR DE LA ASOCIACION TOTAL " + num(VALORASE));
}

// ---- The additions to the basic salary ----------------------------------------------------------

void Promsal::suma_basico() {
    // The steps below run in a fixed order, as each works on the SAL_PRO_LIQ left by the one
    // before. A pay of zero or less gets no additions.
    if (!(SAL_PRO_LIQ > 0)) return;
    if (PRS.FACTOR_BSV > 0) {
        const double divisor = number(var("Prs:Divisor_BsV"));
        // A factor of 150 with a divisor of 100 becomes 1.5, and a pay of 1000 becomes 1500. The
        // quotient is stored back in PRS, so later readers see the divided factor.
        if (divisor > 0) PRS.FACTOR_BSV = PRS.FACTOR_BSV / divisor;
        SAL_PRO_LIQ = SAL_PRO_LIQ * PRS.FACTOR_BSV;
        if (debugging())
            debug("En suma_basico Salario Basico(Loc:Sal_Pro_Liq) * Factor " + num(PRS.FACTOR_BSV) +
                  " " + num(divisor) + " " + num(SAL_PRO_LIQ));
    }
    ASOCIACIONES();
    OTRA_ASOCIACION();
    // Must come before the acting assignments, the other grouping and the twelfths: those three do
    // nothing when it leaves AUSLIM at 1.
    VALIDA_AUSENCIA();
    ENCARGATURAS();
    const std::string subprom = up(MNJSUBPROM.str());
    // ComparaSubtope runs once per call, and MNJSUBPROM decides when: here on the basic salary by
    // default, after the paid groupings under "S", or after the last addition under "F".
    // Valsubtope has to be set before each of these points.
    Valsubtope = SalBasMes;
    if (subprom != "S" && subprom != "F") ComparaSubtope();
    if (!PRS.AGRUP_CPT_BSV.blank()) sumabasAgr();
    Valsubtope = SAL_PRO_LIQ;
    if (subprom == "S") ComparaSubtope();
    if (up(PRS.TIPPROY.str()) == "C") Proyecta_CPT();
    DIAS_EXTRALEGALES();
    OTRA_AGRUPACION();
    DOCEAVAS();
    Valsubtope = SAL_PRO_LIQ;
    if (subprom == "F") ComparaSubtope();
}

// AUSLIM ends at 1 when a limit date is given and O_REVAPE returns days for that single date,
// passed as both start and end. Without a date it stays 0 and the additions that depend on it go
// ahead.
void Promsal::VALIDA_AUSENCIA() {
    AUSLIM = 0;
    const rt::Date limit = as_date(number(var("Prs:F_LimAus")));
    if (limit <= rt::Date{}) return;
    AUSLIM = 1;
    const std::string kind = rt::fit_at_most(variable(var("TipAu")), 1);
    const std::string grouping = rt::fit_at_most(variable(var("Agrup_Cpt_AU")), 20);
    if (debugging())
        debug(" VALIDA AUSENCIA ==> Prs:F_LimAus " + trace_date(limit) + " TipAu " + kind +
              " Agrup_Cpt_AU " + grouping);
    const double days = O_REVAPE(kind, limit, limit, grouping, PRS.DEBUG);
    if (debugging()) debug(" ENCUENTRA AUSENCIA " + num(days));
    if (days <= 0) AUSLIM = 0;
    if (debugging()) debug(" AUSENCIA " + num(AUSLIM));
}

// Adds the amount by which acting assignments exceed the employee's own salary. Modes "F" and "D"
// look at one date, 30 November or 30 December unless a limit is given; other modes take
// assignments ending on or after 1 January, or after a later seniority date.
void Promsal::ENCARGATURAS() {
    w_BASE_encargat = 0;
    const std::string mode = up(rt::fit_at_most(variable(var("Prs:MnjENCARGATURAS")), 4));
    rt::Date limit = as_date(number(var("Prs:F_LimEncarg")));
    rt::Date from{};
    if (AUSLIM == 1 || mode.empty() || mode == "N") return;
    const long year = rt::year_of(PRS.F_FIN);
    if (mode == "F") {
        if (limit <= rt::Date{}) limit = rt::make_date(11, 30, year);
    } else if (mode == "D") {
        if (limit <= rt::Date{}) limit = rt::make_date(12, 30, year);
    } else {
        from = rt::make_date(1, 1, year);
        if (EMP.F_ANTIGUEDAD > from) from = EMP.F_ANTIGUEDAD;
    }
    if (O_CNSHSL() != 0) return;
    // Both sides are compared per hour because HSL.SALARIO is divided by the period's hours and
    // REE.SAL_MES by the month's. Own salary 1200 / (15 * 8) = 10 against an assignment of 3600 /
    // 240 = 15 leaves 5 an hour, or 1200 a month.
    const double w_salH_ACTREE = divide(HSL.SALARIO, TNM.DIAS_P * TNM.HRS_DIA, "horas del periodo");
    rt::OpenedHere ree(REE);
    std::string sql = " SELECT * FROM REE  WHERE  REE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO);
    if (from > rt::Date{}) sql += " AND  REE.F_FIN  >= " + FNSQLFMT(from);
    if (!REE.send_sql(sql)) {
        rechazada(" ERROR REE " + num(rt::error_code()) + " " + rt::error_text() + " " + sql,
                  "las encargaturas");
        return;
    }
    // The assignments' hourly salaries (in force on the limit date under "F" and "D").
    double total = 0;
    const bool on_limit = mode == "F" || mode == "D";
    while (REE.next()) {
        // Both ends count: an assignment that starts or finishes on the limit date itself is
        // included.
        if (on_limit && (REE.F_FIN < limit || REE.F_INI > limit)) continue;
        total += divide(REE.SAL_MES, TNM.HORS_POR_MES, "horas por mes");
    }
    if (total > 0 && total > w_salH_ACTREE) {
        w_BASE_encargat = (total - w_salH_ACTREE) * TNM.HORS_POR_MES;
        SAL_PRO_LIQ += w_BASE_encargat;
        // The basic salary takes over the whole pay reached so far, which suma_basico then reads
        // into Valsubtope.
        SalBasMes = SAL_PRO_LIQ;
        if (debugging())
            debug(" ENCARGATURAS POR MODULO => w_BASE_encargat$ " + num(w_BASE_encargat) + " " +
                  GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip() + " " + num(total) + " " +
                  num(w_salH_ACTREE) + " " + num(SAL_PRO_LIQ));
    }
}

void Promsal::OTRA_AGRUPACION() {
    if (AUSLIM == 1) return;
    const std::string grouping = rt::fit_at_most(variable(var("Prs:AgrOtraNov")), 20);
    const std::string kind = up(rt::fit_at_most(variable(var("Prs:TipOtraNov")), 5));
    if (rt::clip(grouping).empty()) return;
    // The fixed months fall in the year the last sum ended (the final date's year when no
    // sum ran in this call).
    const long y = rt::year_of(F_FIN_w > rt::Date{} ? F_FIN_w : PRS.F_FIN);
    // The fixed windows run from the 1st to the 30th, December included. A kind that is empty or
    // not listed falls to November.
    if (kind == "F") {
        FINIACU = FINIA;
        FFINACU = FFINA;
    } else if (kind == "M") {
        FINIACU = rt::make_date(5, 1, y);
        FFINACU = rt::make_date(5, 30, y);
    } else if (kind == "D") {
        FINIACU = rt::make_date(12, 1, y);
        FFINACU = rt::make_date(12, 30, y);
    } else if (kind == "V") {
        FINIACU = as_date(number(var("Prs:FechaIAcu")));
        FFINACU = as_date(number(var("Prs:FechaFAcu")));
    } else {
        FINIACU = rt::make_date(11, 1, y);
        FFINACU = rt::make_date(11, 30, y);
    }
    w_VlrOtrAgrup = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                             FINIACU, FFINACU, 0);
    SAL_PRO_LIQ += w_VlrOtrAgrup;
    if (debugging())
        debug(" BUSCAR OTRA AGRUPACION Prs:AgrOtraNov ==> " + rt::clip(grouping) + " " +
              trace_date(FINIACU) + " " + trace_date(FFINACU) + " " + num(w_VlrOtrAgrup));
}

// Adds one twelfth of a grouping's sum. The value is cleared first so that an early exit leaves no
// amount from a previous call.
void Promsal::DOCEAVAS() {
    VlrDOCEAVAS = 0;
    if (AUSLIM == 1) return;
    const std::string mode = up(rt::fit_at_most(variable(var("Prs:MnjDoceavas")), 4));
    const std::string grouping = rt::fit_at_most(variable(var("Prs:AgrDoceavas")), 20);
    if (mode.empty() || mode == "N") return;
    if (mode == "D") {
        NroDoceavas = 12;
    } else {
        NRODOCEAVAS();
    }
    // Also guards the division below, as NRODOCEAVAS can return zero months.
    if (NroDoceavas <= 0 || rt::clip(grouping).empty()) return;
    if (debugging())
        debug(" DOCEAVAS DE ==> Promedio Actual " + num(SAL_PRO_LIQ) + " Prs:AgrDoceavas " +
              rt::clip(grouping) + " NroDoceavas$ " + num(NroDoceavas));
    w_VlrDocv = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                         f_ini, F_FIN_w, 0);
    if (debugging())
        debug("     w_VlrDocv$ " + num(w_VlrDocv) + " " + trace_date(f_ini) + " " +
              trace_date(F_FIN_w));
    // The month count changes the divisor, not the dates summed: 2400 gives 200 over 12 and 240
    // over 10.
    UNADOCEAVA = w_VlrDocv / NroDoceavas;
    VlrDOCEAVAS = UNADOCEAVA;
    SAL_PRO_LIQ += VlrDOCEAVAS;
    if (debugging())
        debug(" DOCEAVAS DE ==> Loc:Sal_Pro_Liq " + num(SAL_PRO_LIQ) + " VlrDOCEAVAS$ " +
              num(VlrDOCEAVAS));
}

// Counts the months of the final date's year from the seniority date, leaving out a partly worked
// first month. A start on 15 March gives 12 - 3 = 9, April to December; a start on 1 March gives
// 10.
void Promsal::NRODOCEAVAS() {
    const long year = rt::year_of(PRS.F_FIN);
    F_INIDoceva = rt::make_date(1, 1, year);
    F_FINDoceva = rt::make_date(12, up(PRS.TIPCLD.str()) == "C" ? 30 : 31, year);
    NroDoceavas = 12;
    if (EMP.F_ANTIGUEDAD > F_INIDoceva) {
        F_INIDoceva = EMP.F_ANTIGUEDAD;
        NroDoceavas = 12 - static_cast<double>(rt::month_of(F_INIDoceva));
        if (rt::day_of(F_INIDoceva) == 1) NroDoceavas += 1;
    }
    // A start inside a month is moved to the first day of the next one, in step with the count
    // above.
    if (rt::day_of(F_INIDoceva) != 1) {
        MES_SIG = rt::month_of(F_INIDoceva) + 1;
        MES_SIG_DOCEAVAS();
    }
    if (debugging())
        debug(" NroDoceavas$ ==> Por Ingreso " + num(NroDoceavas) + " " +
              num(rt::month_of(EMP.F_ANTIGUEDAD)) + " " + trace_date(F_INIDoceva) + " " +
              trace_date(F_FINDoceva));
}

// Expects MES_SIG to be the start month plus one, so it is 13 after December and rolls into
// January of the next year. That date falls after F_FINDoceva, and the count becomes zero.
void Promsal::MES_SIG_DOCEAVAS() {
    long year = rt::year_of(F_INIDoceva);
    long month = MES_SIG;
    if (month > 12) {
        year += 1;
        month = 1;
    }
    F_INIDoceva = rt::make_date(month, 1, year);
    if (F_INIDoceva > F_FINDoceva) NroDoceavas = 0;
}

}  // namespace salary_average
