// The concept loop of one header: each concept of GLO.TAB_C that is settled for this
// employee (the one requested, its condition, "Ldf:Liquida", the affiliation the validated
// policy needs) is set up as every policy expects and handed to the policy its code names.
#include <memory>
#include <string>

#include "common/bram.h"
#include "common/contributor_type.h"
#include "common/movement/header_lines.h"
#include "common/texts.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sqlserver.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "settlement/engine/ldfnw.h"
#include "settlement/policies.h"

namespace settlement {

namespace {

std::string num(double v) {
    return rt::num_text(v);
}

// Takes the concept from TBC at the moment of the call, so the right row of GLO.TAB_C must be in
// the buffer first. The text comes back cut to width characters.
std::string var(std::string_view name, std::size_t width) {
    return concept_variable(TBC.CONCEPTO.str(), name, width);
}

}  // namespace

// Leaves three results for the loop and the policies: LQDENCONTRADO tells whether the concept has
// a line with this header's retirement date, GLO.W_T_DEV grows by the hand-entered amounts, and
// the LQD buffer holds a line entered by hand or nothing.
void Ldfnw::BUSCARLQD() {
    LQDENCONTRADO = 0;
    rt::OpenedHere lqd(LQD);
    // The concept's lines among the header's, as the database compares the concept, in the
    // order of their retirement date.
    const std::shared_ptr<const HeaderLines> lines = header_lines(LQE.EMPLEADO.str(), LQE.CNS);
    if (!lines->sent) {
        rt::stop(rt::num_text(rt::error_code()) + " LQD " + rt::driver_message());
        LQD.clear();
        return;
    }
    const std::string concept_code = TBC.CONCEPTO.clip();
    const bool not_ldf11 = up(TBC.POL_DEF.str()) != "LDF11";
    // Points into lines->rows, which stays alive because lines shares ownership until the method
    // ends.
    const rt::RecordSnapshot* kept = nullptr;
    for (std::size_t row = 0; row < lines->rows.size(); ++row) {
        if (rt::compare_collated(lines->concepts[row], concept_code) != 0) continue;
        LQD.restore(lines->rows[row]);
        // The date can only be tested once the row is in the buffer, so LQD also passes through
        // rows that do not count. That is why the buffer is set again at the end.
        if (LQD.F_RETIRO != SMLQEFRETIRO) continue;
        LQDENCONTRADO = 1;
        // Every qualifying line adds to the total, not just the one kept: two hand-entered lines
        // of 300 and 200 add 500, though LQD ends with the second alone. Zero and negative values
        // add nothing, nor does any line of a concept whose policy is LDF11.
        if (rt::clip(LQD.MANUAL_.str()) == "1" && not_ldf11 && LQD.VALOR > 0) {
            GLO.W_T_DEV += LQD.VALOR;
        }
        // A later matching line without the mark sets this back to null, so an earlier
        // hand-entered line is then not kept.
        kept = LQD.MANUAL_.blank() ? nullptr : &lines->rows[row];
    }
    // The error code tested next is read after this call, so the two stay in this order. Reaching
    // the end of the lines is the normal outcome and is not reported.
    lines->put_back_end();
    if (rt::error_code() != rt::kNoRecordAvailable) {
        rt::stop(rt::num_text(rt::error_code()) + " LQD " + rt::driver_message());
    }
    // The buffer holds the last matching line when it was entered by hand, else nothing.
    if (kept) {
        LQD.restore(*kept);
    } else {
        LQD.clear();
    }
}

// Reloads the employee's row over whatever earlier steps put in EMP, the SECCION chosen by
// EMVSINDICATO_ included. A row that cannot be read leaves EMP blank, without even the employee's
// code. The agreement fields go on last, since the reload would otherwise replace them.
void Ldfnw::LEER_EMP() {
    EMP.clear();
    EMP.EMPLEADO = LQE.EMPLEADO.str();
    if (!EMP.get(EMP.EMPLLAVE)) EMP.clear();
    copy_agreement_structure();
}

// Chooses EMP.SECCION from the employee's own list of codes. With either variable blank the
// section stays as it was; with both given, it becomes the code found or "NA".
void Ldfnw::EMVSINDICATO_() {
    if (debugging())
        debug(" EMVSINDICATO Ldf:EMVSindicato " + rt::clip(EMVSINDICATO) + " Ldf:EMVSeccion " +
              rt::clip(EMVSECCION) + " EMP:SECCION " + EMP.SECCION.str());
    if (rt::clip(EMVSINDICATO).empty() || rt::clip(EMVSECCION).empty()) return;
    // LEER_EMV answers through this flag and has several early returns. Zeroing it first makes
    // each of them count as not found.
    CONTINUAEMV = 0;
    LEER_EMV();
    if (CONTINUAEMV == 0) EMP.SECCION = "NA";
    if (debugging())
        debug(" EMP:SECCION " + EMP.SECCION.str() + " CONTINUAEMV# " + rt::num_text(CONTINUAEMV));
}

// The variable's name is the second part of the key, and the row's DATO holds one code or several
// separated by commas. Codes are tried in the order of that list and the first one met in
// EMVSECCION wins: with DATO "A,B" and sections "B,C", A is not found, B is, and SECCION becomes
// B.
void Ldfnw::LEER_EMV() {
    rt::OpenedHere emv(EMV);
    EMV.clear();
    EMV.EMPLEADO = EMP.EMPLEADO.str();
    EMV.VARIABLE_ = rt::clip(EMVSINDICATO);
    if (!EMV.get(EMV.EMVLLAVE)) return;
    LOC_EMVSINDICATO = rt::fit_at_most(EMV.DATO.str(), 100);
    if (debugging())
        debug(" Variable " + rt::clip(EMVSINDICATO) + " LOC:EMVSindicato " + LOC_EMVSINDICATO);
    const std::string list = rt::clip(LOC_EMVSINDICATO);
    if (list.empty()) return;
    rt::Queue<QsindEntry>& q = ZELOT::MOD.QSIND;
    // Both ways start from an empty QSIND, because the queue is shared by the module and could
    // still hold another list's codes.
    if (list.find(',') != std::string::npos) {
        CARGARSIND();
    } else {
        q.free();
        q.buffer.SINDICATO = list;
        q.add();
    }
    if (debugging()) debug(" RECORDS(QSIND) " + rt::num_text(q.records()));
    const std::string sections = rt::upper(rt::clip(EMVSECCION));
    for (const QsindEntry& s : q.entries()) {
        const std::string code = s.SINDICATO.clip();
        if (code.empty()) continue;
        LOC_SINDICATO = code;
        if (debugging()) debug(" BUSCAR LOC:SINDICATO " + code);
        // Both sides are in capitals, so case does not matter, but SECCION receives the code as
        // the employee's row spells it.
        if (sections.find(rt::upper(code)) != std::string::npos) {
            EMP.SECCION = code;
            CONTINUAEMV = 1;
            break;
        }
    }
    // Both queues are shared, so they are left empty for their next user. This must come after the
    // loop, which walks q's own entries.
    GLO.QTX.free();
    q.free();
}

// Splits LOC_EMVSINDICATO by way of O_BUSCAGR, whose items are then read from GLO.QTX. That queue
// is emptied before the call so that old items are not taken for codes of this list. Blank items
// are dropped and the others lose their surrounding blanks.
void Ldfnw::CARGARSIND() {
    rt::Queue<QsindEntry>& q = ZELOT::MOD.QSIND;
    GLO.QTX.free();
    q.free();
    O_BUSCAGR("(" + rt::clip(LOC_EMVSINDICATO) + ")", 99);
    for (const QtxEntry& item : GLO.QTX.entries()) {
        const std::string code = rt::trim(item.TEXTO.str());
        if (code.empty()) continue;
        q.buffer.SINDICATO = code;
        q.add();
    }
    GLO.QTX.free();
}

// The validated policy's concepts need an affiliation of the service (and entity, unless
// any will do); a concept requested alone is settled anyway.
bool Ldfnw::affiliation_allows() {
    TPPLT = var("Ldf:TpPlt", 1);
    ESSEPR = var("Ldf:EssEpr", 2);
    ESSSRV = var("Ldf:EssSrv", 2);
    rt::Queue<QeseEntry>& q = ZELOT::MOD.QESE;
    // A contribution the employee's contributor type does not pay (an apprentice's pension,
    // the worker's share of her health) is neither settled nor missed, unless asked for alone.
    if (rt::clip(IN_CONCEPTO.str()).empty() && !rt::clip(ESSSRV).empty() &&
        !contributions::contributor_type_pays(EMP.TIPO_COTIZANTE.str(), ESSSRV,
                                              rt::clip(TBC.TIPO.str()) == "2")) {
        trace_line(" LIQUIDACION " + rt::num_text(LQE.CNS) + " Empleado " + EMP.EMPLEADO.clip() +
                   " concepto " + TBC.CONCEPTO.clip() + ": no se liquida, el tipo de cotizante " +
                   EMP.TIPO_COTIZANTE.clip() + " no aporta al servicio " + rt::clip(ESSSRV));
        return false;
    }
    if (TBD_DEBUG != 0) {
        trace_line(" Ldf:TpPlt " + TPPLT + " ldf:EssEpr " + ESSEPR + " Ldf:EssSrv " + ESSSRV +
                   " Records(QESE) " + rt::num_text(q.records()));
    }
    // Walks by position rather than over entries() because get brings each row into q.buffer: on a
    // match, the affiliation found is still there when the method returns.
    for (long i = 1; i <= q.records(); ++i) {
        q.get(i);
        if (up(q.buffer.SERVICIO.str()) != up(ESSSRV)) continue;
        // A TPPLT of "U" accepts any entity; with another value the entity must be the concept's
        // own ESSEPR.
        if (up(TPPLT) != "U" && up(q.buffer.EMP_SS.str()) != up(ESSEPR)) continue;
        trace_line(" 2. EMP:EMPLEADO " + EMP.EMPLEADO.str() + " QESE:SERVICIO " +
                   q.buffer.SERVICIO.str() + " QESE:MNJACAI " + q.buffer.MNJACAI.str() +
                   " Ldf:EssSrv " + ESSSRV);
        return true;
    }
    if (rt::clip(IN_CONCEPTO.str()).empty()) {
        if (debugging()) debug(" ATENCION Empleado " + EMP.EMPLEADO.clip() + " Sin Servicios  ");
        // No affiliation to the service with any entity: the office must hear of it; one to
        // another entity belongs to another concept.
        bool any = false;
        // If the concept asks for entity 01 and the employee has the service with 02, the concept
        // is passed over without a report. It is reported only when no row at all carries the
        // service.
        for (const QeseEntry& e : q.entries()) any = any || up(e.SERVICIO.str()) == up(ESSSRV);
        if (!any && !rt::clip(ESSSRV).empty()) report_missing_contribution();
        return false;
    }
    return true;
}

// Keeps one entry for each header and concept. A repeat returns before the trace and the failure
// count, so neither grows twice.
void Ldfnw::report_missing_contribution() {
    auto& missing = ZELOT::MOD.report.missing_contributions;
    const std::string employee = EMP.EMPLEADO.clip(), code = TBC.CONCEPTO.clip();
    for (const SettlementMissingContribution& m : missing) {
        if (m.header == LQE.CNS && m.concept_code == code) return;
    }
    const std::string what =
        "aporte no liquidado: el empleado no tiene afiliación (ESE) al "
        "servicio " +
        rt::clip(ESSSRV);
    missing.push_back({LQE.CNS, employee, code, what});
    trace_line(" LIQUIDACION " + rt::num_text(LQE.CNS) + " Empleado " + employee + " concepto " +
               code + ": " + what);
    rt::count_failure();
}

// Works on the header in LQE and the employee in EMP. The steps for a concept run from the
// cheapest refusal to the policy call, and a continue at any of them leaves the later ones undone
// for that concept.
void Ldfnw::LIQUIDAC() {
    ZelotModule& m = ZELOT::MOD;
    GLO.NMBEMP = "Liquidando " + EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
    refresh_window();
    const long N = GLO.TAB_C.records();
    concept_counter = 0;
    if (debugging())
        debug(" Liquidac Records(glo:Tab_c) " + rt::num_text(N) + " in:concepto " +
              IN_CONCEPTO.clip());
    for (long i = 1; i <= N; ++i) {
        GLO.TAB_C.get(i);
        GLO.DSCCPT = TBC.DESCRIPCION.str();
        // The desktop window gets its turn at every hundredth concept. The counter is not zeroed
        // on entry, so concepts of earlier calls count towards it.
        if (!is_web_host() && ++yield_counter >= 100) {
            rt::yield_events();
            yield_counter = 0;
        }
        ++concept_counter;
        // Progress in thousandths: the third of 12 concepts gives 3 * 1000 / 12 = 250. Concepts
        // filtered out below count too, so the last one reaches 1000. N cannot be zero here, as
        // the loop would not have been entered.
        GLO.REGCPT = static_cast<std::int32_t>(concept_counter * 1000 / N);
        GLO.HRAFNL = rt::clock_now();
        GLO.HRATTL = rt::Time::from_clock_number(GLO.HRAFNL - GLO.HRAINI);
        refresh_window();
        // A blank request lets every concept through; otherwise case and trailing blanks are
        // ignored in the comparison.
        if (!rt::clip(IN_CONCEPTO.str()).empty() &&
            up(IN_CONCEPTO.str()) != up(TBC.CONCEPTO.str())) {
            continue;
        }
        // Under an agreement this puts the header's structure back into EMP for each concept,
        // whatever an earlier policy left there.
        copy_agreement_structure();
        EMVSINDICATO = var("Ldf:EMVSindicato", 100);
        EMVSECCION = var("Ldf:EMVSeccion", 100);
        EMVSECCION2 = var("Ldf:EMVSeccion2", 100);
        // "A,B" and "C" become "A,B,C". When only the second variable is given the result is ",C",
        // which is not blank, so EMVSINDICATO_ still does its search.
        if (!rt::clip(EMVSECCION2).empty()) {
            EMVSECCION = rt::clip(EMVSECCION) + "," + rt::clip(EMVSECCION2);
        }
        EMVSINDICATO_();
        if (debugging())
            debug(" ------------INICIA CONCEPTO " + TBC.CONCEPTO.str() + " EMPLEADO " +
                  EMP.EMPLEADO.str() + " EMP:ESTADO " + EMP.ESTADO.str() + " EMP:SECCION " +
                  EMP.SECCION.str());
        m.AUSEUA = 0;
        m.AUSETTL = 0;
        // Trace switch of this concept alone, read before the checks that use it. debugging()
        // follows the setting of the whole run instead.
        TBD_DEBUG = static_cast<std::uint8_t>(rt::to_whole(rt::to_number(var("Ldf:Debug", 20))));
        ORIGEN = var("Ldf:Origen", 12);
        LEEREMP = var("Ldf:LeerEMP", 1);
        if (TBD_DEBUG != 0) {
            trace_line(" ******INICIA CONCEPTO " + TBC.CONCEPTO.str() + " Ldf:ValidaCpTSS " +
                       VALIDACPTSS.str() + " Tbc:Pol_def " + TBC.POL_DEF.str());
        }
        // The affiliation is looked at only for concepts of the policy named in VALIDACPTSS; for
        // others the call is not made and nothing can be reported as missing.
        if (up(TBC.POL_DEF.str()) == up(VALIDACPTSS.str()) && !affiliation_allows()) continue;
        if (TBD_DEBUG != 0) {
            trace_line("----INICIA Defintiva Concepto " + TBC.CONCEPTO.str() + " prioridad " +
                       rt::num_text(TBC.PRIORIDAD) + " Origen " + rt::clip(ORIGEN) + " Politica " +
                       TBC.POL_DEF.str() + " Empleado " + EMP.EMPLEADO.str() + " lqe:f_retiro " +
                       trace_date(LQE.F_RETIRO) + " LQE:F_RET_ANT " + trace_date(LQE.F_RET_ANT) +
                       " EMP:CCOSTO " + EMP.CCOSTO.str() + " LQE:CCOSTO " + LQE.CCOSTO.str());
        }
        // The condition is read only when the concept has an origin. Any text that is not blank
        // meets it, whatever it says.
        if (!rt::clip(ORIGEN).empty() && rt::clip(var("Ldf:Condicion", 20)).empty()) {
            if (TBD_DEBUG != 0) trace_line(TBC.CONCEPTO.str() + " No Liquidado por Condicion ");
            continue;
        }
        // Comes before Ldf:Liquida is read, so hand-entered lines enter GLO.W_T_DEV even for a
        // concept that variable then holds back.
        BUSCARLQD();
        if (TBD_DEBUG != 0) {
            trace_line("        Buscando lqd LQDENCONTRADO# " + rt::num_text(LQDENCONTRADO));
        }
        // Both start again from the header's salary for each concept, so a figure changed by one
        // policy does not reach the next.
        m.LDV.SAL_PRO_LIQ = LQE.SAL_BAS_MES;
        m.LDV.SAL_PRO_CPT = LQE.SAL_BAS_MES;
        if (up(LEEREMP) == "S") LEER_EMP();
        TBC.PROMPRORRATEO =
            static_cast<std::uint8_t>(rt::to_whole(rt::to_number(var("Ldf:PROMPRORRATEO", 20))));
        TBC.REDONDEO = var("Ldf:REDONDEO", 8);
        LIQUIDA = var("Ldf:Liquida", 4);
        if (debugging())
            debug(" Empleado " + LQE.EMPLEADO.str() + " CONCEPTO  " + TBC.CONCEPTO.str() +
                  " Tbc:Pol_Def " + TBC.POL_DEF.str() + " Ldf:Liquida " + LIQUIDA);
        // Only N holds the concept back; a blank answer lets it go on.
        if (rt::clip(LIQUIDA) == "N") continue;
        // The run's general rounding fills in only where the concept names none of its own.
        if (TBC.REDONDEO.blank() && !REDONDEO.blank()) {
            TBC.REDONDEO = REDONDEO.str();
            if (TBD_DEBUG != 0) {
                trace_line(" Redondeo del concepto " + TBC.CONCEPTO.str() + " TBC:REDONDEO " +
                           TBC.REDONDEO.str() + " Loc:Redondeo " + REDONDEO.str());
            }
        }
        // Work areas shared by the policies. Without this reset, the details, bases and cost
        // centre of the previous concept would still be there for the next.
        GLO.TAB_D.free();
        GLO.MLQBASE = 0;
        GLO.MLQPRO_BASE = 0;
        GLO.W_CCOSTO = "";
        if (debugging())
            debug(" Empleado " + LQE.EMPLEADO.str() + " CONCEPTO  " + TBC.CONCEPTO.str() +
                  " Tbc:Pol_Def " + TBC.POL_DEF.str() + " GLO:DIASPRIMV " + num(m.DIASPRIMV) +
                  " EMP:F_ANTIGUEDAD " + trace_date(EMP.F_ANTIGUEDAD) + " LQE:F_INGRESO " +
                  trace_date(LQE.F_INGRESO) + " LDV:tiemp_dscto " + num(m.LDV.TIEMP_DSCTO));
        GLO.TAB_N.buffer = TabNEntry{};
        const SettlementPolicy policy = find_policy(TBC.POL_DEF.str());
        // find_policy answers null for a code it does not list. The concept is then traced and
        // skipped, and the loop goes on with the rest.
        if (!policy) {
            trace_line("Politica de Liquidacion Definitiva " + TBC.POL_DEF.clip() +
                       " No encontrada " + " Liquidacion Concepto " + TBC.CONCEPTO.str());
            continue;
        }
        // Policies take no arguments and return nothing here: they work from the shared buffers
        // prepared above, so all of that must be done before this call.
        policy();
        if (TBD_DEBUG != 0) {
            trace_line("----FIN Defintiva Concepto " + TBC.CONCEPTO.str() + " Origen " +
                       rt::clip(ORIGEN) + " Politica " + TBC.POL_DEF.str() + " Empleado " +
                       EMP.EMPLEADO.str() + " lqe:f_retiro " + trace_date(LQE.F_RETIRO) +
                       " LQD:VALOR " + num(LQD.VALOR));
            trace_line("     LQE:Tiemp_Dscto " + num(LQE.TIEMP_DSCTO) + " LDV:Tiemp_Dscto " +
                       num(m.LDV.TIEMP_DSCTO) + " LQE:Dias_P_C " + rt::num_text(LQE.DIAS_P_C) +
                       " LDV:Dias_P_C " + num(m.LDV.DIAS_P_C) + " LQE:Tiemp_Serv " +
                       num(LQE.TIEMP_SERV) + " Ldv:Tiemp_serv " + num(m.LDV.TIEMP_SERV));
            trace_line(" ");
        }
    }
}

}  // namespace settlement
