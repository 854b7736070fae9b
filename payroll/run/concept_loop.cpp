// The concept loop of one employee: every entry of the run's concept queue is chosen or
// passed over by the run type, the settlement state and the concept's own conditions, given
// its policy code, dispatched to its computation policy, and its computed value copied to
// the employee's benefit template.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/contributor_type.h"
#include "common/movement.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/empc.h"
#include "data/tables/vsy.h"
#include "payroll/missing_contributions.h"
#include "payroll/policies.h"
#include "payroll/run/run.h"
#include "payroll/run_findings.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

std::string up_run_concept_loop(std::string_view s) {
    return rt::upper(rt::clip_view(s));
}

// The list of the concept variables the controls read, in the order of Run::Control.
ConceptSwitches control_list() {
    static_assert(static_cast<std::size_t>(Run::Control::Count) == 27);
    return ConceptSwitches{
        "Debug",     "Liq:PrdVacDin",  "EMVSindicato",  "EMVSeccion", "EMVSeccion2", "EssSrv",
        "Politica",  "ForzaNormal",    "Lqe:LiqNov",    "PagVac",     "NPagCptoN",   "NPagCptoA",
        "NPagCptoD", "NPagCptoV",      "N_Con_Per",     "SoloNVN",    "MnjSoloPag",  "SoloPag",
        "Origen",    "LIQ:NOVREPORIG", "PROMPRORRATEO", "REDONDEO",   "TpPlt",       "EssEpr",
        "RevVarSer", "ValidaCptos",    "ValidaAcum",
    };
}

// up(a) == value and up(a) == up(b), likewise.
bool up_is(std::string_view a, std::string_view value) {
    return rt::upper_equals(rt::clip_view(a), value);
}
bool same_up(std::string_view a, std::string_view b) {
    return rt::same_upper(rt::clip_view(a), rt::clip_view(b));
}

// The novelty buffer is the record every policy builds its movement row from. Whatever a
// novelty of the previous concept (or employee) left in its amount, loan, dates, fund
// shares or percentage would otherwise be written into the next row computed without a
// novelty, so all of them start empty for every concept.
void clear_novelty_work_fields(TabNEntry& n) {
    n.HORAS = 0;
    n.VALOR = 0;
    n.N_PRESTAMO = "";
    n.CUOTA_P = "";
    n.clear_extras();
}
// The work line's first fifteen characters blanked, the other fifteen kept. A field of
// thirty ASCII bytes (what it mostly holds) keeps its last fifteen bytes as they are, and is
// left alone when its start is blank already.
void blank_tbw_start() {
    constexpr std::size_t kWidth = 30, kKept = 15;
    static_assert(decltype(GLO.TBW)::width == kWidth);
    const std::string& tbw = GLO.TBW.str();
    const bool ascii = tbw.size() == kWidth && std::all_of(tbw.begin(), tbw.end(), [](char c) {
                           return static_cast<unsigned char>(c) < 0x80;
                       });
    if (!ascii) {
        GLO.TBW = std::string(kWidth - kKept, ' ') + rt::sub(tbw, kWidth - kKept + 1, kKept);
        return;
    }
    if (tbw.find_first_not_of(' ', 0) >= kWidth - kKept) return;
    std::string line = tbw;
    line.replace(0, kWidth - kKept, kWidth - kKept, ' ');
    GLO.TBW = line;
}

std::string hms(rt::Time t) {
    return rt::format_time(t, "@T4");
}

}  // namespace

void Run::O_CPTOS() {
    DEBUG_RUN = DEBUG;
    GLO.VALOR_A = 0;
    long handled = 0;
    const long entries = GLO.TAB_C.records();
    // The period end the employee's concepts start from: a policy may move GLO.F_FINAL,
    // and the next concept must not inherit that.
    const rt::Date period_end = GLO.F_FINAL;
    // The union section rule replaces the employee's section for one concept only: each
    // concept starts from the employee's own section, and the employee ends with it.
    const std::string section = EMP.SECCION.str();
    concepts_computed.clear();
    concepts_that_wrote.clear();
    read_loop_settings();
    for (long i = 1; i <= GLO.N_CPT; ++i) {
        if (!GLO.TAB_C.get(i)) break;
        control_at = static_cast<std::size_t>(i - 1);
        GLO.DSCCPT = TBC.DESCRIPCION.str();
        ++handled;
        // The concept's own times are only traced (the switch is read once, before the run).
        const rt::Time start = LIQ_DEBUGTIME ? rt::clock_now() : rt::no_time;
        // The thousandths of the queue done, cut to a whole number. Below a million entries
        // a quotient that is not whole lies at least a millionth from the next whole number,
        // far beyond its 15-digit decimal reading: the plain cut is the runtime's.
        const double done =
            rt::safe_divide(static_cast<double>(handled) * 1000, static_cast<double>(entries));
        GLO.REGCPT = static_cast<std::int32_t>(
            handled <= entries && entries < 1000000 ? std::trunc(done) : rt::truncate(done));
        GLO.HRAFNL = rt::clock_now();
        GLO.HRATTL = rt::make_time(0, 0, 0, GLO.HRAFNL - GLO.HRAINI);
        GLO.F_SAL_R = F_SAL_R_EMP;
        GLO.F_REG_R = F_REG_R_EMP;
        GLO.F_FINAL = period_end;
        EMP.SECCION = section;
        refresh_window();
        // The work fields of the line, so that a concept never records a value left by
        // the one before.
        if (rt::to_number(GLO.IND_CONVENIO.str()) == 0) GLO.CONVENIO = "";
        CONCEPTO = TBC.CONCEPTO.str();
        POLPERIODO = TBC.POL_PERIOD.str();
        GLO.W_CCOSTO = EMP.CCOSTO.str();
        GLO.CLASE_ANTG = CLASE_ANTG;
        GLO.W_VLR_LIQ = 0;
        GLO.W_VLR_ASO = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.MLQBASE = 0;
        GLO.MLQPRO_BASE = 0;
        GLO.MLQSALPRO = 0;
        TBC.work_amount = 0;
        GLO.W_NVP_EST = "";
        blank_tbw_start();
        clear_novelty_work_fields(GLO.TAB_N.buffer);
        RUVAK::MOD.SINN_CON_PER = 1;
        // The concept's own trace switch.
        DEBUG = static_cast<std::uint8_t>(rt::to_whole(rt::to_number(control(Control::Debug))));
        const bool own_debug = DEBUG != 0;
        if (DEBUG) {
            if (debugging())
                debug(" ------------INICIA CONCEPTO " + TBC.CONCEPTO.str() + " EMPLEADO " +
                      EMP.EMPLEADO.clip() + " EMP:ESTADO " + EMP.ESTADO.str() + " Glo:TipNmn " +
                      GLO.TIPNMN.str() + " LOC:CTROLVACDIN " + CTROLVACDIN);
        }
        if (concept_skipped(own_debug)) continue;
        // The contract's expiry ends the period of every computed concept.
        if (F_VCMT_CONTR_F > rt::Date{}) GLO.F_FINAL = F_VCMT_CONTR_F;
        if (DEBUG) {
            if (debugging())
                debug(" ANTES DEL CASE_  GLO:F_I Inicio Mes " + trace_date(GLO.F_I) +
                      " GLO:F_Inicial " + trace_date(GLO.F_INICIAL) + " GLO:F_Final " +
                      trace_date(GLO.F_FINAL) + " LOC:F_VCMT_CONTR_F " +
                      trace_date(F_VCMT_CONTR_F) + " GLO:F_SAL_R " + trace_date(GLO.F_SAL_R) +
                      " GLO:F_REG_R " + trace_date(GLO.F_REG_R) + " Politica " +
                      TBC.POL_PERIOD.str());
        }
        const long lines_before = GLO.QMLQ.records();
        concepts_computed.insert(rt::clip_view(CONCEPTO));
        CASE_();
        // What each concept's turn recorded, for the check of the records nothing paid.
        if (GLO.QMLQ.records() > lines_before) concepts_that_wrote.insert(rt::clip_view(CONCEPTO));
        if (DEBUG) {
            if (debugging())
                debug(" DESPUES DEL_ CASE Empleado " + EMP.EMPLEADO.clip() + " GLO:F_Inicial " +
                      trace_date(GLO.F_INICIAL) + " GLO:F_Final " + trace_date(GLO.F_FINAL));
        }
        if (DEBUG) {
            if (debugging())
                debug("      GLO:w_Vlr_Liq " + rt::num_text(GLO.W_VLR_LIQ) + " GLO:w_Hrs_Liq " +
                      rt::num_text(GLO.W_HRS_LIQ));
        }
        if (LIQ_DEBUGTIME) {
            const rt::Time end = rt::clock_now();
            trace_line(EMP.EMPLEADO.clip() + " 4. TIEMPO DE LIQUIDACION " + " CONCEPTO " +
                       rt::clip(CONCEPTO) + " POLITICA " + TBC.POL_PERIOD.str() + " HraINICPT$ " +
                       hms(start) + " HraFINCPT$ " + hms(end) +
                       " Tiempo = " + rt::num_text(static_cast<long long>(end - start)) + " - " +
                       hms(rt::make_time(0, 0, 0, end - start)) + " Records(GLO:QACU) " +
                       rt::num_text(GLO.QACU.records()));
        }
        if (DEBUG) {
            if (debugging())
                debug("---------Fin Concepto " + rt::clip(CONCEPTO) + " Politica " +
                      TBC.POL_PERIOD.str());
        }
        VERQEMPC();
    }
    EMP.SECCION = section;
    control_at = 0;
}

std::string_view Run::control(Control which, std::size_t width) {
    if (controls.size() <= control_at) controls.resize(control_at + 1, control_list());
    const std::string& value =
        controls[control_at].value(TBC.CONCEPTO.str(), static_cast<std::size_t>(which));
    // No more bytes than `width` and no terminator: the value fits as it is.
    if (value.size() <= width && value.find('\0') == std::string::npos) return value;
    rt::fit_at_most_into(control_cut, value, width);
    return control_cut;
}

void Run::read_loop_settings() {
    loop.run_type = up_run_concept_loop(GLO.TIPNMN.str());
    loop.vacation_in_money = rt::to_number(CTROLVACDIN) == 1 && loop.run_type == "P";
    loop.settled_normal = LQE_NORMAL == "S";
    loop.settled_novelties = LQE_NORMAL == "N";
    loop.normal = LIQNORMAL == "S";
    loop.retired_x = up_is(CTROLRET, "X");
    const std::string retired = up_run_concept_loop(CTROLRET);
    loop.retired_computed = retired == "S" || retired == "H" || retired == "X";
    loop.pays_vacation = up_is(RUVAK::MOD.CPAGPERVAC.str(), "S");
    loop.pays_additional = up_is(CPAGPERADC, "S");
    loop.settlement_only = up_is(SOLOLQD, "S");
    loop.pays_normal = up_is(CPAGPERNOR, "S");
    loop.run_rounding = !rt::clip_view(REDONDEO).empty();
}

// The controls before a concept is computed: true when the concept is not computed for the
// employee.
bool Run::concept_skipped(bool own_debug) {
    const std::string& tipnmn = loop.run_type;
    // A vacation paid only in money computes only the concepts that say so.
    if (loop.vacation_in_money) {
        if (rt::clip_view(control(Control::PrdVacDin, 4)) != "S") return true;
    }
    // The union section rule's variables, written to the entry only when they change it.
    const auto set = [](auto& field, std::string_view value) {
        if (rt::clip_view(field.str()) != rt::clip_view(value)) field = value;
    };
    set(TBC.EMVSINDICATO, control(Control::EmvSindicato, 100));
    set(TBC.EMVSECCION, control(Control::EmvSeccion, 100));
    set(TBC.EMVSECCION2, control(Control::EmvSeccion2, 100));
    if (!TBC.EMVSECCION2.blank())
        TBC.EMVSECCION = TBC.EMVSECCION.clip() + "," + TBC.EMVSECCION2.clip();
    if (DEBUG) {
        if (debugging())
            debug(" EMVSindicato " + TBC.EMVSINDICATO.clip() + " EMVSeccion " +
                  TBC.EMVSECCION.clip());
    }
    EMVSINDICATO();
    if (!own_debug) {
        DEBUG = DEBUG_RUN;
        DEBUG_RUN = 0;
    }
    // A contribution the employee's contributor type does not pay (an apprentice's pension,
    // the worker's share of her health) is neither computed nor missed.
    if (const std::string_view service = rt::clip_view(control(Control::EssSrv));
        !service.empty() && !contributions::contributor_type_pays(EMP.TIPO_COTIZANTE.str(), service,
                                                                  up_is(TBC.TIPO.str(), "2"))) {
        trace_line("Empleado " + EMP.EMPLEADO.clip() + " concepto " + TBC.CONCEPTO.clip() +
                   ": no se liquida, el tipo de cotizante " + EMP.TIPO_COTIZANTE.clip() +
                   " no aporta al servicio " + std::string(service));
        return true;
    }
    // The substitute policy (nothing below changes VSY).
    const std::string& substitute = VSY.POL_03.str();
    // The settlement state.
    if (Ret == 1) {
        if (GLO.N_NVN == 0) return true;
        if (!loop.settled_normal) {
            TBC.POL_PERIOD = VSY.POL_03.str();
            RUVAK::MOD.SINN_CON_PER = 0;
        } else if (loop.retired_x && same_up(TBC.CONCEPTO.str(), VSY.CPTO_BAS.str())) {
            TBC.POL_PERIOD = VSY.POL_03.str();
            RUVAK::MOD.SINN_CON_PER = 0;
        }
    } else if (Ret == 2 && !cut_at_retirement) {
        if (!loop.retired_computed) return true;
    }
    // The policy by run type.
    if (DEBUG) {
        if (debugging())
            debug(" Antes de Verificar Glo:TipNmn " + GLO.TIPNMN.str() + " TBC:Pol_Period " +
                  TBC.POL_PERIOD.str());
    }
    std::string politica;
    if (tipnmn == "V" || tipnmn == "D") {
        TBC.POL_PERIOD = VSY.POL_03.str();
        if (loop.normal) {
            politica = control(Control::Politica, 8);
            if (tipnmn == "V") {
                if (up_run_concept_loop(politica).find("LQ") != std::string::npos && CONPER == 0) {
                    TBC.POL_PERIOD = rt::fit_at_most(up_run_concept_loop(politica), 5);
                }
            } else {
                TBC.FORZANORMAL = control(Control::ForzaNormal, 4);
                if (up_is(TBC.FORZANORMAL.str(), "S")) TBC.POL_PERIOD = POLPERIODO;
            }
        } else {
            RUVAK::MOD.SINN_CON_PER = 0;
        }
    } else if (tipnmn == "N" && Ret == 1) {
        if ((loop.settled_normal || loop.normal) && !same_up(POLPERIODO, substitute)) {
            TBC.POL_RESTRIC = "";
        }
        if (loop.settled_novelties) {
            if (rt::clip_view(control(Control::LqeLiqNov, 5)) == "S")
                TBC.POL_PERIOD = VSY.POL_03.str();
        } else {
            RUVAK::MOD.SINN_CON_PER = 0;
        }
    }
    if (DEBUG) {
        if (debugging())
            debug(" Despues de Verificar  GLO:N_Nvn " + rt::num_text(GLO.N_NVN) +
                  " TBC:Pol_Period " + TBC.POL_PERIOD.str() + " VSY:POL_03 " + VSY.POL_03.str() +
                  " Politica " + politica + " LOC:POLPERIODO " + POLPERIODO + " Liq:ValidaCpTSS " +
                  VALIDACPTSS);
    }
    // The substitute policy values reported novelties: without any there is nothing.
    if (same_up(TBC.POL_PERIOD.str(), substitute) && GLO.N_NVN == 0) return true;
    // The registration check of the social-security policy.
    if (same_up(VALIDACPTSS, TBC.POL_PERIOD.str()) && !registration_found()) {
        // No affiliation to the service at all, with any entity: the office must hear of
        // it; one to another entity belongs to another concept.
        const std::string services = up_run_concept_loop(TBC.ESSSRV.str());
        bool any = false;
        for (const QeseEntry& e : RUVAK::MOD.QESE.entries()) {
            const std::string own = up_run_concept_loop(e.SERVICIO.str());
            any = any || (!own.empty() && services.find(own) != std::string::npos);
        }
        if (!services.empty() && !any) {
            RUVAK::report_missing_contribution(
                TBC.CONCEPTO.str(),
                "aporte no liquidado: el empleado no tiene afiliación "
                "(ESE) al servicio " +
                    TBC.ESSSRV.clip());
        }
        return true;
    }
    if (TBC.POL_PERIOD.blank()) return true;
    // Pay conditions by run type.
    if (tipnmn == "P") {
        if (loop.pays_vacation) {
            const std::string_view pagvac = rt::clip_view(control(Control::PagVac, 5));
            if (up_is(pagvac, "N")) return true;
            if (up_is(pagvac, "I") && up_is(control(Control::NPagCptoN, 5), "S")) return true;
        }
    } else if (tipnmn == "D") {
        if (loop.pays_additional) {
            const bool adicional = up_is(control(Control::NPagCptoA, 5), "S");
            if (Ret == 1) {
                if (loop.settlement_only) {
                    if (up_is(control(Control::NPagCptoD, 5), "S")) return true;
                } else if (adicional) {
                    return true;
                }
            }
        }
    } else if (tipnmn == "V") {
        if (!loop.pays_additional) {
            if (up_is(control(Control::NPagCptoV, 5), "S")) return true;
        } else {
            const bool npag = up_is(control(Control::NPagCptoV, 5), "S");
            const auto n =
                static_cast<std::uint8_t>(rt::to_whole(rt::to_number(control(Control::NConPer))));
            if (npag || !O_CONPER(n)) return true;
            // Such a run computes only what the normal run does not pay.
            if (!up_is(control(Control::NPagCptoN, 5), "S")) return true;
        }
    } else {
        if (up_is(control(Control::SoloNvn, 5), "S") && O_NOVREP(TBC.CONCEPTO.str()) == 0)
            return true;
        if (loop.pays_normal && up_is(control(Control::NPagCptoN, 5), "S")) return true;
    }
    // Only-paid rule.
    if (up_is(control(Control::MnjSoloPag, 4), "S") && !up_is(control(Control::SoloPag, 4), "S"))
        return true;
    // Origin rule: computed only from reported novelties.
    if (up_is(control(Control::Origen), "N")) {
        if (!up_is(control(Control::NovRepOrig, 4), "S")) {
            if (debugging()) debug(" Concepto " + TBC.CONCEPTO.str() + " No liquidado por Origen ");
            return true;
        }
        const std::string code = up_run_concept_loop(TBC.CONCEPTO.str());
        if (!GLO.TAB_N.get_first(
                [&](const TabNEntry& n) { return up_is(n.CONCEPTO.str(), code); })) {
            if (debugging()) debug(" EN ORIGEN NO ENCONTRO NOVEDADES REPORTADAS  ");
            return true;
        }
        if (debugging()) debug(" CONTINUAR PORQUE TIENE NOVEDADES");
    }
    // Entry settings.
    TBC.PRORRATEO =
        static_cast<std::uint8_t>(rt::to_whole(rt::to_number(control(Control::PromProrrateo))));
    TBC.REDONDEO = control(Control::Redondeo, 8);
    if (TBC.REDONDEO.blank() && loop.run_rounding) TBC.REDONDEO = REDONDEO;
    // Already-paid rule.
    return already_paid();
}

// The employee is affiliated to the service (and entity) the concept's contribution asks
// for.
bool Run::registration_found() {
    TBC.TPPLT = control(Control::TpPlt);
    TBC.ESSEPR = control(Control::EssEpr);
    TBC.ESSSRV = control(Control::EssSrv);
    TBC.REVVARSER = control(Control::RevVarSer, 4);
    if (DEBUG) {
        if (debugging())
            debug(" Verificando seguridad social TpPlt " + TBC.TPPLT.str() + " EssEpr " +
                  TBC.ESSEPR.str() + " EssSrv " + TBC.ESSSRV.str() + " RevVarSer " +
                  TBC.REVVARSER.str());
    }
    const bool listed = TBC.REVVARSER.clip() == "S";
    const std::string services = up_run_concept_loop(TBC.ESSSRV.str());
    const std::string entity = up_run_concept_loop(TBC.ESSEPR.str());
    const bool any_entity = up_is(TBC.TPPLT.str(), "U");
    for (const QeseEntry& e : RUVAK::MOD.QESE.entries()) {
        if (DEBUG) {
            if (debugging()) debug(" Revisando Servicio QESE:SERVICIO " + e.SERVICIO.clip());
        }
        const std::string service = up_run_concept_loop(e.SERVICIO.str());
        const bool service_fits =
            listed ? !service.empty() && services.find(service) != std::string::npos
                   : service == services;
        if (service_fits && (any_entity || up_is(e.EMP_SS.str(), entity))) return true;
    }
    return false;
}

// The concept's grouping already carries a positive value for the employee (this period,
// and with "ValidaAcum" earlier in the month too).
bool Run::already_paid() {
    const std::string grouping = rt::clip(control(Control::ValidaCptos));
    if (grouping.empty()) return false;
    const bool acum = up_is(control(Control::ValidaAcum), "S");
    double value = O_BASELQ(grouping, EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    if (acum) {
        const double earlier = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                        EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_INICIAL, 0);
        if (earlier > 0) value += earlier;
    }
    return value > 0;
}

void Run::CASE_() {
    PolicyProcedure policy = find_policy(TBC.POL_PERIOD.str());
    if (policy == nullptr) {
        trace_line("Politica de Liquidacion " + TBC.POL_PERIOD.clip() +
                   " No encontrada Liquidacion Concepto " + TBC.CONCEPTO.str());
        return;
    }
    policy();
}

void Run::VERQEMPC() {
    if (QEMPC.records() == 0) return;
    const std::string code = up_run_concept_loop(CONCEPTO);
    for (const QempcEntry& line : QEMPC.entries()) {
        if (!up_is(line.CONCEPTO.str(), code) || rt::to_number(line.CALCULADO.str()) != 1) continue;
        CPT_TOTAL = 0;
        BUSCARCPTMLQ();
        if (CPT_TOTAL <= 0) continue;
        EMPC.clear();
        EMPC.EMPLEADO = EMP.EMPLEADO.str();
        EMPC.CNSEMPB = GLO.HSLCNMED.clip();
        EMPC.CONCEPTO = CONCEPTO;
        if (!EMPC.get(EMPC.EMPCLLAVE)) continue;
        EMPC.VALORLIQ = CPT_TOTAL;
        // The template keeps the value for other processes: a refused update is told.
        if (!EMPC.put()) {
            trace_line(" VERQEMPC EMPLEADO " + EMP.EMPLEADO.clip() + " CONCEPTO " +
                       rt::clip(CONCEPTO) + " no se pudo actualizar EMPC " + rt::error_text() +
                       " " + rt::driver_message());
            RUVAK::report_run_failure(EMP.EMPLEADO.str(), CONCEPTO, GLO.F_INICIAL,
                                      "el valor liquidado no se guardó en la plantilla de "
                                      "conceptos del empleado: " +
                                          rt::error_text());
        }
    }
}

void Run::BUSCARCPTMLQ() {
    const std::string code = up_run_concept_loop(CONCEPTO);
    for (const QmlqEntry& line : GLO.QMLQ.entries()) {
        if (up_is(line.CONCEPTO.str(), code)) CPT_TOTAL += line.VALOR;
    }
}

}  // namespace payroll_run
