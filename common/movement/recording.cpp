// The recording step: a computed concept result becomes payroll movement.
#include "common/movement/recording.h"

#include <algorithm>
#include <string>

#include "common/bram.h"
#include "common/movement.h"
#include "common/movement/switches.h"
#include "common/movement/writer.h"
#include "common/params_kept.h"
#include "common/vacation.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace movement {

namespace {

// Takes one computed concept result, held in GLO.W_VLR_LIQ and GLO.W_HRS_LIQ, through to written
// movement rows. O_MVTLIQ starts run, which loads the switches before PASADA converts and rounds
// the amounts, and DECIDIR then treats them as an earning or a deduction. GRABAR does the writing,
// either one row or one per matching novelty. The amounts are changed in place in the globals, so
// each step works on what the previous one left, and the order of conversion, rounding, limits and
// writing matters. The running net GLO.W_T_DEV is adjusted along the way and corrected when the
// database refuses rows.
std::string up_recording(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}
std::string num_recording(double v) {
    return rt::num_text(v);
}
// Suffix for parameter keys: payroll type "1" with class "2" turns "Liq:Negativo" into
// "Liq:Negativo12", so each combination has its own setting.
std::string type_and_class() {
    return GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
}

// The recording's named parameters in fixed words. Nothing after them reads VSV's buffer
// (nothing outside the named parameters' own reads does), so they are read as site
// parameters: LEERVSV's value without restoring VSV's buffer each time. The negatives' key is
// built from the payroll type and class.
thread_local params::SiteParameter proc_neg("Liq:ProcNeg", "Descuenta negativos", "Alfanumerica",
                                            "");
thread_local params::SiteParameter desc_min("Liq:DescMin", "Descuento minimo", "Alfanumerica", "");
thread_local params::BuiltSiteParameter negativo("Liquida Negativos", "Alfanumerica", "");

}  // namespace

// Cuts the variable's text to the given width first and only then trims and uppercases it, so
// comparisons with literals ignore case and trailing blanks.
std::string MvtLiq::variable(std::string_view name, std::size_t width) const {
    return up_recording(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", name), width));
}

bool MvtLiq::debugging() const {
    return DEBUG;
}

void MvtLiq::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

bool MvtLiq::negatives_on() const {
    return !PROCNEG.empty() && PROCNEG != "N";
}

void MvtLiq::run() {
    // DECIDIR sets this mark only for some ESPECIE values; without the reset, the mark of an
    // earlier concept would stay on this one.
    GLO.W_NVP_EST = "";
    GTZADO.clear();
    PROCNEG = up_recording(proc_neg.value());
    DEBUG = rt::to_number(line_switch(TBC.CONCEPTO.str(), LineSwitch::Debug)) != 0;
    DESCMIN = up_recording(desc_min.value());
    NEGATIVO = up_recording(negativo.value("Liq:Negativo" + type_and_class()));
    // This concept is traced whatever its own Debug switch says.
    if (TBC.CONCEPTO == "A995") DEBUG = true;
    // The site parameter wins; the concept's own switch is consulted only when the site leaves it
    // blank.
    if (PROCNEG.empty()) PROCNEG = line_switch(TBC.CONCEPTO.str(), LineSwitch::ProcNeg);
    NOPAGVLRCERO = line_switch(TBC.CONCEPTO.str(), LineSwitch::NoPagVlrCero);
    // GTZADO stays empty for any other form of the minimum net, since run cleared it above.
    if (DESCMIN == "P") {
        const std::string key = "Liq:GtzadoVar" + type_and_class();
        GTZADO = up_recording(
            LEERVSV(key, 0, "Garantizado Por Nomina Variable N,V", "Alfanumerica", ""));
        // Reads the same key again with a label that also offers P; when the payroll type has a
        // minimum percentage, this second answer replaces the first.
        if (TNM.DSCTO_MIN > 0) {
            GTZADO = up_recording(
                LEERVSV(key, 0, "Garantizado Por Nomina Variable N,V,P", "Alfanumerica", ""));
        }
    }
    if (debugging())
        debug("INCIA O_mvtliq Para el Concepto " + TBC.CONCEPTO.str() + " Politica " +
              TBC.POL_PERIOD.str() + " glo:w_vlr_liq " + num_recording(GLO.W_VLR_LIQ) +
              " glo:w_hrs_liq " + num_recording(GLO.W_HRS_LIQ) + " Liq:ProcNeg " + PROCNEG +
              " Liq:DescMin " + DESCMIN + " Liq:Negativo " + NEGATIVO + " Liq:GtzadoVar " + GTZADO);
    PASADA();
    // Runs even when PASADA returned early on a zero result.
    add_day31_line(*this);
}

void MvtLiq::PASADA() {
    // DSCTO_MIN is a percentage: 50 gives a factor of 0.5. Zero or a negative figure falls back to
    // 1.
    FACTOR = TNM.DSCTO_MIN / 100;
    if (FACTOR <= 0) FACTOR = 1;
    // Conversion comes before rounding so that the rounding code applies to the amount in the
    // payment currency. Both MND_PATRON and MND_PAGO must be filled; with either blank the value
    // stays as computed.
    if (rt::to_number(line_switch(TBC.CONCEPTO.str(), LineSwitch::OtraMoneda)) != 0) {
        const std::string origin =
            rt::clip(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", "MND_PATRON"), 20));
        if (!origin.empty()) {
            const std::string destination =
                rt::clip(rt::first_chars(VARCPTGEN(TBC.CONCEPTO, "No", "No", "MND_PAGO"), 20));
            if (!destination.empty()) {
                GLO.W_VLR_LIQ =
                    O_MULTIPLEMND("", GLO.W_VLR_LIQ, origin, destination, rt::Date{}, rt::Date{},
                                  rt::Date{}, TBC.REDONDEO.str(), DEBUG ? 1 : 0);
                if (debugging())
                    debug(" Convertido de " + origin + " a " + destination + " glo:w_vlr_liq " +
                          num_recording(GLO.W_VLR_LIQ));
            }
        }
    }
    RENDONABAJO = line_switch(TBC.CONCEPTO.str(), LineSwitch::RendonAbajo);
    // Kept for the trace line, because the rounding below overwrites the value in place.
    VlrAnteRoud = GLO.W_VLR_LIQ;
    RESTO = round_by_code(TBC.REDONDEO.str(), RENDONABAJO, GLO.W_VLR_LIQ, GLO.W_HRS_LIQ);
    if (debugging())
        debug(" Redondeo " + TBC.REDONDEO.str() + " antes " + num_recording(VlrAnteRoud) +
              " glo:w_vlr_liq " + num_recording(GLO.W_VLR_LIQ) + " glo:w_hrs_liq " +
              num_recording(GLO.W_HRS_LIQ));
    // Tested after rounding: 0.30 with no hours becomes 0 under the default code and stops here. A
    // result with hours but no value goes on.
    if (GLO.W_HRS_LIQ == 0 && GLO.W_VLR_LIQ == 0) {
        if (debugging())
            debug("O_mvtliq Para el Concepto " + TBC.CONCEPTO.str() + " es zero glo:w_vlr_liq ");
        return;
    }
    DECIDIR();
    // The cents cut off by code "P" are accumulated by kind of concept: 1234.56 is rounded to 1234
    // and 0.56 is added to QCUED for type "1", or to QPOCI for other types.
    if (up_recording(TBC.REDONDEO.str()) == "P" && RESTO > 0) {
        RemainderQueue& q = TBC.TIPO == "1" ? GLO.QCUED : GLO.QPOCI;
        q.buffer.REDONDEO += RESTO;
    }
}

// Type "1" is an earning and type "2" a deduction; a concept of another type leaves without
// writing anything.
void MvtLiq::DECIDIR() {
    RESTADEV = line_switch(TBC.CONCEPTO.str(), LineSwitch::RestaDev);
    ESPECIE = line_switch(TBC.CONCEPTO.str(), LineSwitch::Especie);
    const std::string tipo = TBC.TIPO.clip();
    // A reference, not a copy: when DESCUENTO_MINIMO or CONTROL_AGRUPACION changes the global
    // value, the tests below see the new amount.
    double& v = GLO.W_VLR_LIQ;
    // A copy of the counters as they stand now; the differences after GRABAR show what this
    // concept's rows did.
    const WriteTally before = write_tally();
    if (tipo == "1") {
        if (debugging())
            debug(" INICIA Grabando Devengado para el concepto " + TBC.CONCEPTO.str() + " valor " +
                  num_recording(v));
        if (v < 0 && !negatives_on()) return;
        if (v == 0 && NOPAGVLRCERO == "S") {
            if (debugging())
                debug(
                    "No grabado por variable cvr Loc:NoPagVlrCero dato S y glo:w_Vlr_Liq en 0 "
                    "exit cpt");
            return;
        }
        bool counted = false;
        // Both figures are saved before the earning is counted, so that a write refused in full
        // can put them back.
        const double t_dev = GLO.W_T_DEV;
        const double minimum = GLO.W_DSCTO_MIN;
        // Earnings in kind "B" or "Z" get mark "2" and stay out of the running net. Concepts whose
        // Excento switch is "S" also stay out, but get no mark.
        if (ESPECIE == "B" || ESPECIE == "Z") {
            GLO.W_NVP_EST = "2";
        } else if (line_switch(TBC.CONCEPTO.str(), LineSwitch::Excento) != "S") {
            GLO.W_T_DEV += v;
            EFECTO_DEVENGADO(v);
            counted = true;
        }
        GRABAR();
        const WriteTally& after = write_tally();
        if (counted && after.rows_failed > before.rows_failed) {
            // What the database refused was not paid: it leaves the running net.
            if (after.rows_written == before.rows_written) {
                // No row went in, so the saved figures return as they were. In the other branch
                // only the refused part is taken off: with a net of 1300 after adding 300, a
                // refused row of 100 leaves 1200.
                GLO.W_T_DEV = t_dev;
                GLO.W_DSCTO_MIN = minimum;
            } else {
                GLO.W_T_DEV -= after.value_failed - before.value_failed;
            }
        }
        return;
    }
    if (tipo == "2") {
        if (debugging())
            debug(" INICIA Grabando Deducion para el concepto " + TBC.CONCEPTO.str() + " valor " +
                  num_recording(v));
        // The same object serves the additional day-31 pass, so a flag left from the previous pass
        // must not cause a refund to the net.
        NETO_MOVIDO = false;
        DESCUENTO_MINIMO();
        CONTROL_AGRUPACION();
        // Must follow the two steps above, since they can reduce the deduction to zero. Unlike
        // earnings, a zero deduction also stops here when negatives are off, so the NOPAGVLRCERO
        // test matters only with negatives on.
        if (v <= 0 && !negatives_on()) return;
        if (v == 0 && NOPAGVLRCERO == "S") {
            if (debugging())
                debug(
                    "No grabado por variable cvr Loc:NoPagVlrCero dato S y glo:w_Vlr_Liq en 0 "
                    "exit cpt");
            return;
        }
        if (ESPECIE == "S") GLO.W_NVP_EST = "1";
        if (ESPECIE == "B" || ESPECIE == "Z") GLO.W_NVP_EST = "2";
        // Taken afresh here so that the refund below covers only the rows GRABAR writes, not
        // anything counted during the earlier steps.
        const WriteTally mark = write_tally();
        GRABAR();
        const WriteTally& after = write_tally();
        // A deduction the database refused was not taken from the running net.
        if (NETO_MOVIDO) GLO.W_T_DEV += after.value_failed - mark.value_failed;
    }
}

// Tries one row per novelty when PasaDistribCpt is "S" and falls back to a single ordinary row if
// no novelty matched. POR_NOVEDADES overwrites the employee's area, post and similar fields, so
// the snapshot is restored before the fallback row and before returning.
void MvtLiq::GRABAR() {
    if (line_switch(TBC.CONCEPTO.str(), LineSwitch::PasaDistribCpt) == "S") {
        const rt::RecordSnapshot copy = EMP.snapshot();
        const long used = POR_NOVEDADES();
        EMP.restore(copy);
        if (used > 0) return;
    }
    O_GRABMVTO();
}

long MvtLiq::POR_NOVEDADES() {
    if (GLO.N_NVN <= 0) return 0;
    TabNQueue& q = GLO.TAB_N;
    // Searching and reading move the queue's current entry; the position is put back after the
    // loop for whoever was walking the queue.
    const long position = q.pointer();
    const std::string concept_code = TBC.CONCEPTO.clip();
    if (!q.get_first([&](const TabNEntry& e) { return e.CONCEPTO == concept_code; })) return 0;
    long used = 0;
    for (long i = 1; i <= GLO.N_NVN; ++i) {
        if (!q.get(i)) continue;
        const TabNEntry& n = q.buffer;
        if (!(n.CONCEPTO == concept_code) || up_recording(n.OPERACION.str()) != "7") continue;
        // Counted before the zero test below: a matching novelty that produces no row still keeps
        // GRABAR from writing the ordinary one.
        ++used;
        // Positions 1 to 12 take the loan and 13 to 15 the CUOTA_P; the 15 characters from
        // position 16 are kept.
        GLO.TBW = rt::fit_fixed(n.N_PRESTAMO.clip(), 12) + rt::fit_fixed(n.CUOTA_P.str(), 3) +
                  rt::sub(GLO.TBW.str(), 16, 15);
        GLO.W_CCOSTO = n.CCOSTO.str();
        EMP.AREA = n.AREA.str();
        EMP.DPTO = n.DPTO.str();
        EMP.OFICIO = n.OFICIO.str();
        EMP.GRUPO = n.GRUPO.str();
        EMP.SUBGRUPO = n.SUBGRUPO.str();
        EMP.UBICACION = n.UBICACION.str();
        EMP.NIVEL = n.NIVEL.str();
        EMP.SUC_CIA = n.SUC_CIA.str();
        EMP.SECCION = n.SECCION.str();
        EMP.DIVISION = n.DIVISION.str();
        EMP.SUBDIVISION = n.SUBDIVISION.str();
        EMP.PROYECTO = n.PROYECTO.str();
        EMP.CLASE_EMP = n.CLASE_EMP.str();
        if (n.VALOR > 0) GLO.W_VLR_LIQ = n.VALOR;
        if (n.HORAS > 0) GLO.W_HRS_LIQ = n.HORAS;
        // PASADA rounded only the concept's own result, so amounts taken from a novelty need the
        // same rounding here.
        RESTO = round_by_code(TBC.REDONDEO.str(), RENDONABAJO, GLO.W_VLR_LIQ, GLO.W_HRS_LIQ);
        if (debugging())
            debug(" Novedad del concepto " + concept_code + " glo:w_vlr_liq " +
                  num_recording(GLO.W_VLR_LIQ) + " glo:w_hrs_liq " + num_recording(GLO.W_HRS_LIQ) +
                  " ccosto " + GLO.W_CCOSTO.str());
        if (GLO.W_VLR_LIQ != 0 || GLO.W_HRS_LIQ != 0) O_GRABMVTO();
    }
    if (position >= 1) q.get(position);
    return used;
}

void MvtLiq::CONTROL_AGRUPACION() {
    if (!ESTADO_VACACIONES(1)) return;
    const std::string grouping = line_switch(TBC.CONCEPTO.str(), LineSwitch::AgrCptoSemcaja);
    if (grouping.empty()) return;
    const std::string kind = line_switch(TBC.CONCEPTO.str(), LineSwitch::TipOpeSemcaja);
    if (kind.empty()) return;
    const double base = O_BASELQ(grouping, EMP.EMPLEADO.clip(), 0, GLO.WSUMAJU);
    // What is left of the grouping's base after the amounts already accumulated in W_VLR_PRO.
    const double control = base - GLO.W_VLR_PRO;
    if (debugging())
        debug(" Control agrupacion " + grouping + " tipo " + kind + " base " + num_recording(base) +
              " glo:w_vlr_pro " + num_recording(GLO.W_VLR_PRO) + " control " +
              num_recording(control));
    // Kind "I" caps the deduction at what is left. With base 500 and 200 accumulated, a deduction
    // of 400 becomes 300 and W_VLR_PRO rises to 500, so the next one against that base gets 0.
    if (kind == "I") {
        if (control <= 0) {
            GLO.W_VLR_LIQ = 0;
            GLO.W_HRS_LIQ = 0;
        } else {
            GLO.W_VLR_LIQ = std::min(GLO.W_VLR_LIQ, control);
            GLO.W_VLR_PRO += GLO.W_VLR_LIQ;
        }
    } else if (kind == "E") {
        // Kind "E" is all or nothing: the deduction is cancelled while something is left, and
        // otherwise passes unchanged.
        if (control > 0) {
            GLO.W_VLR_LIQ = 0;
            GLO.W_HRS_LIQ = 0;
        }
    }
}

bool MvtLiq::ESTADO_VACACIONES(int kind) {
    // With no vacation state there is nothing to stop a day-31 line, while the test for state 4
    // fails.
    if (GLO.W_VAC == 0) return kind == 2;
    bool answer = false;
    // Reads the state and dates from the globals. Kind 1 only ever turns the answer true, so one
    // range in state 4 is enough; kind 2 rewrites it on each call, so the last range decides. For
    // example, state 3 with F_REG_R on March 31 gives false, and on March 30 true.
    auto judge = [&] {
        if (kind == 1) {
            if (GLO.W_VAC == 4) answer = true;
            return;
        }
        answer = !((GLO.W_VAC == 3 && rt::day_of(GLO.F_REG_R) == 31) ||
                   (GLO.W_VAC == 2 && rt::day_of(GLO.F_SAL_R) == 31));
    };
    VacationQueues lent;  // only the entries are read
    GloqvacQueue& ranges = lent.queue();
    O_VACACI(ranges);
    if (GLO.W_VAC != 9) {
        judge();
        return answer;
    }
    // State 9 is judged range by range. Each entry is loaded into the globals that judge reads, so
    // the originals are saved here and restored after the loop.
    const std::uint8_t state = GLO.W_VAC;
    const rt::Date leave = GLO.F_SAL_R;
    const rt::Date back = GLO.F_REG_R;
    for (const GloqvacEntry& e : ranges.entries()) {
        GLO.W_VAC = e.W_VAC;
        GLO.F_SAL_R = e.F_SAL_R;
        GLO.F_REG_R = e.F_REG_R;
        judge();
    }
    GLO.W_VAC = state;
    GLO.F_SAL_R = leave;
    GLO.F_REG_R = back;
    return answer;
}

}  // namespace movement

void O_MVTLIQ() {
    // A new object for each call, so no switch or remainder carries over from the previous
    // concept.
    movement::MvtLiq m;
    m.run();
}
