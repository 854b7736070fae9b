// The reported-values policy: the concept's novelties of the period, as someone typed them
// in (a commission, a loan instalment, an aid, a savings deposit), gathered into payroll
// lines. Consecutive novelties of one loan number, instalment and cost centre make one line
// (every novelty its own line unless "LiqIndv" says otherwise); each line is posted with its
// controls, then the novelties that take their value from an associated concept are posted.
#include <algorithm>
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/params_kept.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "payroll/policies.h"
#include "payroll/policies/lent.h"
#include "payroll/policies/params.h"
#include "payroll/policies/reported/lq003.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace reported_values {

using policy::read_param;

std::string up(std::string_view text) {
    return rt::upper(rt::clip(text));
}
// Case and trailing blanks in the setting make no difference, so "s" and "S " both match "S". The
// callers here pass the value in capitals. Settings tested with clip() and == instead, such as
// Npag or RevCondic, do depend on case.
bool up_is(std::string_view text, std::string_view value) {
    return rt::upper_equals(rt::clip_view(text), value);
}

std::string num(double v) {
    return rt::num_text(v);
}

// GLO.TBW packs the key of the open line by position: characters 1 to 12 the loan number, 13 to 15
// the instalment, 16 to 19 the associated concept. These readers and set_tbw must agree on the
// widths, or one field would run into the next.
std::string tbw_loan() {
    return rt::clip(rt::sub(GLO.TBW.str(), 1, 12));
}
std::string tbw_instalment() {
    return rt::clip(rt::sub(GLO.TBW.str(), 13, 3));
}
std::string tbw_associated() {
    return rt::clip(rt::sub(GLO.TBW.str(), 16, 4));
}
// Rewrites the first 19 characters of the key and keeps the 11 from position 20 as they were. Each
// part is clipped and then fitted to its width, so loan "123" takes 12 characters and the
// instalment still starts at 13. To change one part, pass the other two back in through their
// readers.
void set_tbw(std::string_view loan, std::string_view instalment, std::string_view associated) {
    GLO.TBW = rt::fit_fixed(rt::clip(loan), 12) + rt::fit_fixed(rt::clip(instalment), 3) +
              rt::fit_fixed(rt::clip(associated), 4) + rt::sub(GLO.TBW.str(), 20, 11);
}

bool Lq003::debugging() const {
    return TBC.DEBUG != 0;
}

void Lq003::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

std::string Lq003::concept_code() const {
    return rt::clip(GLO.TAB_C.buffer.CONCEPTO.str());
}

// Under the web host a failed statement costs one concept, not the whole run: the failure is
// traced and reported, then ConceptUndone is thrown, and LQ003 catches it to undo the concept's
// lines. In the other case nothing is thrown from here; the statement, when there is one, goes to
// the clipboard before the named stop.
void Lq003::sql_failure(const std::string& words, std::string_view statement) {
    const std::string why = "el concepto no se liquidó: falló una consulta: " + words;
    if (is_web_host()) {
        trace_line(words);
        RUVAK::report_run_failure(why);
        throw ConceptUndone{words};
    }
    if (!statement.empty()) rt::set_clipboard(rt::clip(statement));
    RUVAK::stop_named(why, words);
}

namespace {

// The fields of a novelty that a line carries from one entry to the next: its amounts,
// dates, percentages and the solidarity and subsistence values.
void copy_line_fields(const TabNEntry& from, TabNEntry& to) {
    // PORCENTAJE, F_NOVEDAD and F_P_LIQ are not in this list, so callers that need them copy them
    // separately. The identity fields (loan, instalment, cost centre, concept) are left out too:
    // copying an entry over the queue buffer leaves the buffer's own identity in place, which the
    // line break in LIQUIDA relies on.
    to.HORAS = from.HORAS;
    to.VALOR = from.VALOR;
    to.BASE = from.BASE;
    to.FECHA_INICIO_DATE = from.FECHA_INICIO_DATE;
    to.FECHA_INICIO_TIME = from.FECHA_INICIO_TIME;
    to.FECHA_FINAL_DATE = from.FECHA_FINAL_DATE;
    to.FECHA_FINAL_TIME = from.FECHA_FINAL_TIME;
    to.PORC_F_SOLIDARIDAD = from.PORC_F_SOLIDARIDAD;
    to.PORC_F_SUBSISTENCIA = from.PORC_F_SUBSISTENCIA;
    to.SAL_INT = from.SAL_INT;
    to.TIPO_INCAPACIDAD = from.TIPO_INCAPACIDAD;
    to.VALOR_F_SOLIDARIDAD = from.VALOR_F_SOLIDARIDAD;
    to.VALOR_F_SUBSISTENCIA = from.VALOR_F_SUBSISTENCIA;
}

bool of_concept(const TabNEntry& e, const std::string& code) {
    return rt::clip(e.CONCEPTO.str()) == code;
}

}  // namespace

void Lq003::run() {
    // The concept's first novelty; none: nothing is computed.
    const std::string code = concept_code();
    TabNQueue& q = GLO.TAB_N;
    // The look-up also loads the first novelty into the queue buffer. CARGA_TBN and LIQUIDA read
    // it from there, and q.pointer() gives its position as the starting index I.
    if (!q.get_first([&](const TabNEntry& e) { return of_concept(e, code); })) return;
    CARGA_TBN();
    I = static_cast<std::int32_t>(q.pointer());
    // The body's settings.
    read_param(TBC.DEBUG, "Debug");
    read_param(TBC.SUMINFORMADO, "SumInformado");
    read_param(TBC.N_CON_PER, "N_Con_Per");
    read_param(TBC.RESTVAC, "RestVac");
    read_param(TBC.MANEJCONPER, "ManejConPer");
    read_param(TBC.SINRMPTO, "SinRmpto");
    read_param(TBC.NPAG, "Npag");
    read_param(TBC.VER31VAC, "Ver31Vac");
    read_param(TBC.PROPDTRV, "PropDTRV");
    read_param(TBC.GRABBASE, "GrabaBase");
    read_param(TBC.TIPCLD, "TipCld");
    read_param(TBC.LIQINDV, "LiqIndv");
    read_param(TBC.CONTROLAXE, "CONTROLAXE");
    read_param(TBC.REVCONDIC, "RevCondic");
    read_param(RT_AGRUP_CPT_BH, "Rt:Agrup_Cpt_BH");
    read_param(TBC.SIEMPREPROP, "Rt:SiempreProp");
    read_param(TBC.ENC_INC180, "Enc_Inc180");
    read_param(TBC.GRB_INC180, "Grb_Inc180");
    read_param(TBC.GRBOTROCPT, "GrbOtroCpt");
    read_param(TBC.CTROLPRODUCT, "CtrolProduct");
    if (TBC.LIQINDV.blank()) TBC.LIQINDV = "S";
    // These defaults come after both settings are read. A blank LiqIndv becomes "S", so that each
    // novelty closes its own line. A blank TipCld takes the payroll's calendar, and BUSCARDIASLAB
    // later uses it to choose between commercial and calendar days.
    if (TBC.TIPCLD.blank()) TBC.TIPCLD = NOM.CALENDARIO.str();
    read_param(TBC.VALORICE, "Valorice");
    read_param(TBC.BUSQBASE, "BusqBase");
    read_param(LIQ_MNJTERCERO, "LIQ:MNJTERCERO");
    read_param(TBC.REVF_NOVEDAD, "RevF_novedad");
    read_param(TBC.AUSRETORD, "AusRetOrd");
    const TabNEntry& n = q.buffer;
    if (debugging())
        debug(" Para la poltica Lq003 ManejConPer " + TBC.MANEJCONPER.clip() + " N_Con_Per " +
              num(TBC.N_CON_PER) + " PropDTRV " + TBC.PROPDTRV.str() + " TipCld " +
              TBC.TIPCLD.str() + " Tbc:BusqBase " + TBC.BUSQBASE.str() + " GLO:INDRET " +
              num(RUVAK::MOD.INDRET) + " LIQ:MNJTERCERO " + LIQ_MNJTERCERO.str() +
              " RevF_novedad " + TBC.REVF_NOVEDAD.str());
    if (debugging())
        debug(" INICIA POSICION COLA " + num(I) + " Tbw:N_Prestamo " + tbw_loan() + " TBN:valor " +
              num(n.VALOR) + " TBN:CONVENIO " + n.CONVENIO.str() + " GLO:CONVENIO " +
              GLO.CONVENIO.str() + " CtrolProduct " + TBC.CTROLPRODUCT.str());
    // The value of W_F_CAMBIO is kept over LIQUIDA and given back after it. If a failed statement
    // throws out of LIQUIDA, the line that gives it back is skipped, and the snapshot in LQ003
    // restores it instead.
    XW_F_CAMBIO = GLO.W_F_CAMBIO;
    LIQUIDA();
    // The associated concept is blanked on the way out, while the loan and instalment of the key
    // stay.
    set_tbw(tbw_loan(), tbw_instalment(), "");
    GLO.W_F_CAMBIO = XW_F_CAMBIO;
}

// Takes a copy of the novelty just read into TBNIGRUPO. LIQUIDA has to read one novelty ahead to
// know whether a line ends, and closing that line overwrites the buffer; this copy is what brings
// the novelty read ahead back. TBNGRUPO plays the other part: it holds the last novelty already
// added to the open line.
void Lq003::CARGA_TBN() {
    TabNEntry& n = GLO.TAB_N.buffer;
    TBNIGRUPO = TabNEntry{};
    copy_line_fields(n, TBNIGRUPO);
    // A concept with a surcharge factor gives its novelties the surcharge percentage.
    const double factor = GLO.TAB_C.buffer.FACTOR;
    // A percentage typed on the novelty wins; the factor fills in only where there is none. A
    // factor of 1.25 gives (1.25 - 1) * 100 = 25. A factor below 1 would give a negative
    // percentage, which the next line turns into 0.
    if (n.PORCENTAJE <= 0 && factor > 0) n.PORCENTAJE = (factor - 1) * 100;
    if (n.PORCENTAJE <= 0) n.PORCENTAJE = 0;
    TBNIGRUPO.PORCENTAJE = n.PORCENTAJE;
    TBNIGRUPO.F_NOVEDAD = n.F_NOVEDAD;
    TBNIGRUPO.F_P_LIQ = n.F_P_LIQ;
    if (debugging())
        debug(" I# " + num(I) + " Horas " + num(w_hrs) + " TBNIG:FECHA_INICIO_DATE " +
              rt::format_date(TBNIGRUPO.FECHA_INICIO_DATE, "@D6.") + " TBNIG:FECHA_INICIO_TIME " +
              rt::format_time(TBNIGRUPO.FECHA_INICIO_TIME, "@T4") + " TBNIG:FECHA_FINAL_DATE " +
              rt::format_date(TBNIGRUPO.FECHA_FINAL_DATE, "@D6.") + " TBNIG:FECHA_FINAL_TIME " +
              rt::format_time(TBNIGRUPO.FECHA_FINAL_TIME, "@T4") + " TBNIG:HORAS " +
              num(TBNIGRUPO.HORAS) + " TBNIG:VALOR " + num(TBNIGRUPO.VALOR) + " TBC:FACTOR " +
              num(factor) + " TBN:PORCENTAJE " + num(n.PORCENTAJE) + " TBNIG:PORCENTAJE " +
              num(TBNIGRUPO.PORCENTAJE));
}

namespace {

// A new line takes its identity from the novelty in the queue buffer.
void start_line(const TabNEntry& n, const rt::String<5>& third_party) {
    // The key, the cost centre and, when the setting is "S", the third party are taken from the
    // buffer, so the buffer must already hold the line's first novelty. With any other setting
    // GLO.CONVENIO keeps the value it had.
    set_tbw(n.N_PRESTAMO.str(), n.CUOTA_P.str(), n.CPTO_ASOC.str());
    GLO.W_CCOSTO = n.CCOSTO.str();
    if (third_party.clip() == "S") GLO.CONVENIO = n.CONVENIO.clip();
}

}  // namespace

void Lq003::LIQUIDA() {
    TabNQueue& q = GLO.TAB_N;
    const std::string code = concept_code();
    read_param(TBC.PROPORCIONAL, "Proporcional");
    if (TBC.NPAG.clip() == "S") {
        if (debugging())
            debug(" Concepto " + code + " no Liquidado  por Npag " + TBC.NPAG.str() +
                  " Politica lq003 ");
        return;
    }
    if (debugging())
        debug("para la poltica Lq003 ManejConPer " + TBC.MANEJCONPER.clip() + " N_Con_Per " +
              num(TBC.N_CON_PER) + " PropDTRV " + TBC.PROPDTRV.str() + " GLO:W_SALH_ACT " +
              num(GLO.W_SALH_ACT));
    // The period condition.
    const std::string conditioned = up(TBC.MANEJCONPER.str());
    if (conditioned == "S" || conditioned == "R") {
        // VERCONDICIONADOR can return without touching the flag, which means "go on", so it has to
        // be 0 before the call. When it comes back as 1 the method ends here, and the associated
        // concepts at the end are not reached either.
        NOLIQUIDAR = 0;
        VERCONDICIONADOR();
        if (NOLIQUIDAR == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + num(TBC.N_CON_PER));
            return;
        }
    }
    // The first line.
    read_param(TBC.PROCNEG, "ProcNeg");
    read_param(TBC.MNJNEG, "MnjNeg");
    HayAsociados = "";
    w_hrs = 0;
    w_VLR = 0;
    austotales = 0;
    GLO.W_HRS_P = 0;
    GLO.W_VLR_P = 0;
    // The accumulators are zeroed before the loop and again after each closed line; an amount left
    // over from the previous concept or line would otherwise be added to this one.
    start_line(q.buffer, LIQ_MNJTERCERO);
    GLO.MLQBASE = 0;
    Rmpto = 0;
    if (debugging())
        debug(" POSICION COLA " + num(I) + " Tbw:N_Prestamo " + tbw_loan() + " Tbw:Cuota_P " +
              tbw_instalment() + " Tbw:Cpto_Asoc " + tbw_associated() + " GLO:W_CCOSTO " +
              GLO.W_CCOSTO.str() + " GLO:N_NVN " + num(GLO.N_NVN) + " TBC:SinRmpto " +
              TBC.SINRMPTO.str() + " Rmpto# " + num(Rmpto) + " GLO:MLQBASE " + num(GLO.MLQBASE) +
              " GrabBase " + TBC.GRABBASE.str() + " TBN:TASA " + num(q.buffer.TASA));
    if (debugging())
        debug(" POSICION COLA " + num(I) + " Tbw:N_Prestamo " + tbw_loan() + " TBN:valor " +
              num(q.buffer.VALOR) + " TBN:CONVENIO " + q.buffer.CONVENIO.str() + " GLO:CONVENIO " +
              GLO.CONVENIO.str());
    // LiqDistrib is read only when SinRmpto is "S", and both must be "S" for Rmpto to become 1.
    // From then on a change of loan number alone does not close a line.
    if (up_is(TBC.SINRMPTO.str(), "S")) {
        read_param(TBC.LIQDISTRIB, "LiqDistrib");
        if (up_is(TBC.LIQDISTRIB.str(), "S")) Rmpto = 1;
        if (debugging())
            debug(" TBC:SinRmpto " + TBC.SINRMPTO.str() + " Rmpto# " + num(Rmpto) +
                  " TBC:LiqDistrib " + TBC.LIQDISTRIB.str());
    }
    // One pass per novelty.
    const bool negatives = up_is(TBC.PROCNEG.str(), "S");
    for (N_N = I; N_N <= GLO.N_NVN; ++N_N) {
        TabNEntry& n = q.buffer;
        if (debugging())
            debug(" N_N# " + num(N_N) + " TBN:CONCEPTO " + n.CONCEPTO.str() + " TBC:CONCEPTO " +
                  code + " TBN:OPERACION " + n.OPERACION.str() + " TBN:BASE " + num(n.BASE));
        if (of_concept(n, code)) {
            // The operation decides where the value goes. "2" adds the typed value straight to
            // W_VLR_P, "3" adds nothing and only marks that there are associated concepts, and
            // blank, "7" or "8" go through VALORIZE. Any other operation adds nothing, though its
            // fields are still carried into TBNGRUPO below.
            const std::string operation = up(n.OPERACION.str());
            if (operation == "2") {
                GLO.W_VLR_P += n.VALOR;
            } else if (operation == "3") {
                HayAsociados = "1";
            } else if (operation.empty() || operation == "7" || operation == "8") {
                VALORIZE();
            }
        }
        // This copy must be made before the next read replaces the buffer. Since it is repeated
        // for each novelty, a line of several novelties is posted with the dates, base and
        // percentage of its last one.
        copy_line_fields(q.buffer, TBNGRUPO);
        TBNGRUPO.PORCENTAJE = q.buffer.PORCENTAJE;
        // 8.4 The next novelty into the buffer.
        ++I;
        if (I <= GLO.N_NVN && q.get(I)) CARGA_TBN();
        if (debugging())
            debug(" Despues de Valorize POSICION COLA " + num(I) + " GLO:N_NVN " + num(GLO.N_NVN) +
                  " TBN:Concepto " + q.buffer.CONCEPTO.str() + " Tbw:N_Prestamo " + tbw_loan() +
                  " TBN:N_Prestamo " + q.buffer.N_PRESTAMO.str() + " Tbw:Cuota_P " +
                  tbw_instalment() + " TBN:Cuota_P " + q.buffer.CUOTA_P.str() + " TBN:CCOSTO " +
                  q.buffer.CCOSTO.str());
        if (debugging())
            debug(" GLO:W_CCOSTO " + GLO.W_CCOSTO.str() + " w_VLR$ " + num(w_VLR) + " w_hrs$ " +
                  num(w_hrs) + " GLO:w_vlr_p " + num(GLO.W_VLR_P) + " GLO:w_vlr_liq " +
                  num(GLO.W_VLR_LIQ) + " GLO:w_hrs_liq " + num(GLO.W_HRS_LIQ) + " Rmpto# " +
                  num(Rmpto));
        if (debugging())
            debug(" LIQ:MNJTERCERO " + LIQ_MNJTERCERO.str() + " TBN:VALOR " + num(q.buffer.VALOR) +
                  " TBN:CONVENIO " + q.buffer.CONVENIO.str() + " GLO:CONVENIO " +
                  GLO.CONVENIO.str() + " TBN:BASE " + num(q.buffer.BASE) + " TBNG:BASE " +
                  num(TBNGRUPO.BASE));
        // The key takes the loan number of the novelty read ahead just before the two are
        // compared, so the loan comparison below finds them equal. Instalment and cost centre
        // still separate lines.
        if (Rmpto == 1) set_tbw(q.buffer.N_PRESTAMO.str(), tbw_instalment(), tbw_associated());
        // 8.6 Does the line close?
        const TabNEntry& next = q.buffer;
        // With LiqIndv "N", novelties 10/1, 10/1 and 10/2 (loan/instalment) in one cost centre
        // make two lines: the second novelty matches the key and stays in, the third differs and
        // closes the line. Neighbours alone are compared, so equal keys that are not consecutive
        // give separate lines.
        const bool closes = !of_concept(next, code) || I > GLO.N_NVN ||
                            rt::clip(next.N_PRESTAMO.str()) != tbw_loan() ||
                            rt::clip(next.CUOTA_P.str()) != tbw_instalment() ||
                            rt::clip(next.CCOSTO.str()) != rt::clip(GLO.W_CCOSTO.str()) ||
                            up_is(TBC.LIQINDV.str(), "S");
        if (!closes) continue;
        // 8.7 Closing the line.
        GLO.W_VLR_LIQ = w_VLR + GLO.W_VLR_P;
        GLO.W_HRS_LIQ = w_hrs;
        CLT_SI_PAGA();
        // The buffer now holds the novelty read ahead, so the closing line's fields are laid over
        // it before MVTLIQ is called. The loan, instalment and cost centre in the buffer still
        // belong to the next novelty; those of the closing line are in GLO.TBW and GLO.W_CCOSTO.
        copy_line_fields(TBNGRUPO, q.buffer);
        q.buffer.PORCENTAJE = TBNGRUPO.PORCENTAJE;
        GLO.MLQBASE = TBNGRUPO.BASE;
        if (q.buffer.PORCENTAJE <= 0) q.buffer.PORCENTAJE = 0;
        if (debugging())
            debug(" ANTES DE IR A GRABAR Horas " + num(GLO.W_HRS_LIQ) + " TBNG:FECHA_INICIO_DATE " +
                  trace_date(TBNGRUPO.FECHA_INICIO_DATE) + " TBNG:FECHA_FINAL_DATE " +
                  trace_date(TBNGRUPO.FECHA_FINAL_DATE) + " TBN:FECHA_INICIO_DATE " +
                  trace_date(q.buffer.FECHA_INICIO_DATE) + " TBN:FECHA_FINAL_DATE " +
                  trace_date(q.buffer.FECHA_FINAL_DATE) + " GLO:MLQBASE " + num(GLO.MLQBASE) +
                  " TBNG:BASE " + num(TBNGRUPO.BASE) + " TBN:BASE " + num(q.buffer.BASE));
        // 8.8 Negative lines only when the concept takes them.
        const bool post = negatives ? (GLO.W_VLR_LIQ != 0 || GLO.W_HRS_LIQ != 0)
                                    : (GLO.W_VLR_LIQ > 0 || GLO.W_HRS_LIQ > 0);
        // Either amount is enough: a line with value 0 and 8 hours is posted, and one with both at
        // 0 is not. With ProcNeg "S" a line of -50,000 and no hours is posted too.
        if (post) MVTLIQ();
        // 8.9 The next novelty back into the buffer.
        copy_line_fields(TBNIGRUPO, q.buffer);
        // These three are restored one by one because copy_line_fields leaves them out. Without
        // this step the next novelty would be added to its line with the percentage and dates of
        // the line just closed.
        q.buffer.PORCENTAJE = TBNIGRUPO.PORCENTAJE;
        q.buffer.F_NOVEDAD = TBNIGRUPO.F_NOVEDAD;
        q.buffer.F_P_LIQ = TBNIGRUPO.F_P_LIQ;
        if (debugging())
            debug(" --DESPUES DE LIQUIDAR TBN:Concepto " + q.buffer.CONCEPTO.str() +
                  " TBC:Concepto " + code + " Tbw:N_Prestamo " + tbw_loan() + " TBN:N_Prestamo " +
                  q.buffer.N_PRESTAMO.str() + " GLO:w_vlr_liq " + num(GLO.W_VLR_LIQ) +
                  " TBN:VALOR " + num(q.buffer.VALOR));
        // 8.10 The next line.
        w_hrs = 0;
        w_VLR = 0;
        austotales = 0;
        GLO.W_VLR_P = 0;
        GLO.W_HRS_P = 0;
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        // The new key can be taken only now, after posting and after the buffer is restored; taken
        // earlier, it would replace the key of the line being posted.
        start_line(q.buffer, LIQ_MNJTERCERO);
        GLO.MLQBASE = 0;
        if (debugging())
            debug(" --ANTES ROMPIMIENTO TBN:Concepto " + q.buffer.CONCEPTO.str() +
                  " TBC:Concepto " + code + " GLO:MLQBASE " + num(GLO.MLQBASE) + " TBN:TASA " +
                  num(q.buffer.TASA) + " GrabBase " + TBC.GRABBASE.str());
        // The first novelty of another concept ends the loop, so the queue must hold a concept's
        // novelties together.
        if (!of_concept(q.buffer, code)) break;
    }
    CONCEPTOSASOCIADOS();
}

// Sets NOLIQUIDAR to 1 when the period condition keeps the concept from being paid. If the
// condition holds for this period the concept goes on; if not, RestVac may still let it through
// because of the employee's vacation.
void Lq003::VERCONDICIONADOR() {
    // A concept the loop gave another policy is not conditioned.
    if (up_is(TBC.MANEJCONPER.str(), "S") && RUVAK::MOD.SINN_CON_PER == 0) return;
    if (O_CONPER(TBC.N_CON_PER)) return;
    NOLIQUIDAR = 0;
    const std::string restriction = up(TBC.RESTVAC.str());
    if (restriction.empty() || restriction == "N") {
        NOLIQUIDAR = 1;
        return;
    }
    SALIRPORVAC = 0;
    // State 9 stands for several vacation ranges. Each is tried with its own dates and state, and
    // one range that passes RestVac is enough to pay. An empty list counts none, so the concept is
    // not paid. W_VAC is put back to 9 afterwards, because each range overwrote it.
    if (GLO.W_VAC == 9) {
        const std::uint8_t state = GLO.W_VAC;
        long counted = 0;
        for (const GloqvacEntry& range : GLO.GLOQVAC.entries()) {
            GLO.F_SAL_R = range.F_SAL_R;
            GLO.F_REG_R = range.F_REG_R;
            GLO.W_VAC = range.W_VAC;
            SALIRPORVAC = 0;
            VERVACACIONES();
            if (SALIRPORVAC != 1) ++counted;
        }
        GLO.W_VAC = state;
        if (counted == 0) NOLIQUIDAR = 1;
        return;
    }
    VERVACACIONES();
    if (SALIRPORVAC == 1) NOLIQUIDAR = 1;
}

// It can only raise SALIRPORVAC, not clear it, so callers set it to 0 first. "I" lets state 2
// through and "E" state 1. Any other value, "IP" for instance, restricts nothing here; the aid's
// condition deals with "IP" on its own.
void Lq003::VERVACACIONES() {
    const std::string restriction = up(TBC.RESTVAC.str());
    if (restriction == "I" && GLO.W_VAC != 2) SALIRPORVAC = 1;
    if (restriction == "E" && GLO.W_VAC != 1) SALIRPORVAC = 1;
}

void Lq003::CLT_SI_PAGA() {
    read_param(TBC.AGRUP_SIPAGA, "Agrup_SiPaga");
    if (TBC.AGRUP_SIPAGA.blank()) return;
    // The line is paid depending on what the grouping has paid this employee. A grouping at 0 or
    // below cancels both value and hours. Above that, the cap applies only with ProporAlPago "S":
    // a line of 300,000 against 200,000 paid becomes 200,000, and its hours stay.
    wVlrPgd = O_BASELQ(TBC.AGRUP_SIPAGA.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    read_param(TBC.PROPORALPAGO, "ProporAlPago");
    if (debugging())
        debug(" clt_si_paga el TBC:Concepto " + concept_code() + " GLO:w_vlr_liq " +
              num(GLO.W_VLR_LIQ) + " de Agrup_SiPaga " + TBC.AGRUP_SIPAGA.str() + " wVlrPgd$ " +
              num(wVlrPgd));
    // Nothing paid in the grouping: nothing of the line is paid.
    if (wVlrPgd <= 0) {
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        if (debugging())
            debug(" No Paga el TBC:Concepto " + concept_code() +
                  " Porque no hay base de Agrup_SiPaga " + TBC.AGRUP_SIPAGA.str());
        return;
    }
    // At most what the grouping paid.
    if (up_is(TBC.PROPORALPAGO.str(), "S") && GLO.W_VLR_LIQ >= wVlrPgd) {
        GLO.W_VLR_LIQ = wVlrPgd;
        if (debugging())
            debug(" clt_si_paga  TBC:Concepto " + concept_code() + " Rcomponer wVlrPgd$ " +
                  num(wVlrPgd));
    }
}

namespace {

// What a concept's lines change besides the database: the employee's results and running
// net, the held-back lines, the markers. A concept undone puts them back as it found them.
struct EmployeeResults {
    // The member initialisers take the snapshot, so creating the object is what saves the state,
    // and it must be created before the procedure runs. A result added here also needs its line in
    // put_back, or it would be saved and not restored.
    QmlqQueue QMLQ = GLO.QMLQ;
    double W_T_DEV = GLO.W_T_DEV;
    double W_DSCTO_MIN = GLO.W_DSCTO_MIN;
    rt::CString<9> PE = GLO.PE;
    double W_DEVENGA = GLO.W_DEVENGA;
    double W_VLR_PEN = GLO.W_VLR_PEN;
    double W_VLR_PRO = GLO.W_VLR_PRO;
    RemainderQueue QCUED = GLO.QCUED;
    RemainderQueue QPOCI = GLO.QPOCI;
    rt::Queue<QgmlqEntry> QGMLQ = RUVAK::MOD.QGMLQ;
    std::uint8_t ENC_INC180 = GLO.ENC_INC180;
    // The whole concept entry is kept because the procedure writes to it: prime_association
    // changes its POL_PERIOD.
    TabCEntry entry = GLO.TAB_C.buffer;
    rt::Date W_F_CAMBIO = GLO.W_F_CAMBIO;

    void put_back() const {
        GLO.QMLQ = QMLQ;
        GLO.W_T_DEV = W_T_DEV;
        GLO.W_DSCTO_MIN = W_DSCTO_MIN;
        GLO.PE = PE;
        GLO.W_DEVENGA = W_DEVENGA;
        GLO.W_VLR_PEN = W_VLR_PEN;
        GLO.W_VLR_PRO = W_VLR_PRO;
        GLO.QCUED = QCUED;
        GLO.QPOCI = QPOCI;
        RUVAK::MOD.QGMLQ = QGMLQ;
        GLO.ENC_INC180 = ENC_INC180;
        GLO.TAB_C.buffer = entry;
        GLO.W_F_CAMBIO = W_F_CAMBIO;
    }
};

}  // namespace

}  // namespace reported_values

void LQ003() {
    using reported_values::ConceptUndone;
    // The concept's lines are one unit: a statement that fails under the web host undoes
    // every line of the concept recorded before it. Its savepoint is taken at its first
    // write: a concept that records nothing sends none.
    //
    // Without a novelty of the concept the procedure ends at its first look-up (the same
    // look-up, its answer left in the queue): it changes nothing, records nothing and throws
    // nothing, so nothing is lent, kept for undoing or begun.
    const std::string code = rt::clip(GLO.TAB_C.buffer.CONCEPTO.str());
    if (!GLO.TAB_N.get_first(
            [&](const TabNEntry& e) { return reported_values::of_concept(e, code); }))
        return;
    // The snapshot copies whole queues, which is why it comes after the look-up that sends away
    // concepts without novelties.
    const reported_values::EmployeeResults before;
    rt::Transaction unit{rt::thread_connection(), rt::Transaction::Begin::AtFirstWrite};
    const policy::Lent<reported_values::Lq003> procedure;
    try {
        procedure->run();
    } catch (const ConceptUndone&) {
        // The database goes back first, then the results in memory, so that both forget the same
        // lines. The line's value and hours are not part of the snapshot; they are set to 0 apart,
        // so no half-computed amount is left behind.
        unit.rollback();
        // Parameters the concept read may have been created or updated inside the unit.
        params::forget_kept_parameters();
        before.put_back();
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        O_CREAMG("Concepto " + rt::clip(GLO.TAB_C.buffer.CONCEPTO.str()) +
                 " no liquidado: falla SQL");
        return;
    }
    // A concept that wrote nothing has no active unit, and there is nothing to confirm. When the
    // commit fails, the results in memory are put back as well; otherwise the employee's net would
    // include lines the database does not have.
    if (unit.active() && !unit.commit()) {
        // The concept's lines could not be kept: they are lost as a whole, and said so.
        trace_line(" LQ003 Concepto " + rt::clip(GLO.TAB_C.buffer.CONCEPTO.str()) + " Empleado " +
                   EMP.EMPLEADO.clip() + " no se pudo confirmar: " + rt::driver_message());
        RUVAK::report_run_failure("sus líneas no se pudieron guardar: " + rt::driver_message());
        before.put_back();
    }
}
