// The configurable restriction policy: its switches and named parameters, the cases that
// settle the call early (the vacation's payment type, a retired employee, an association's
// dates, the vacation-period search) and the option of each vacation state, which pays the
// concept as computed, pays nothing or hands the value to an option routine; the call ends
// with one entry of the restriction step's queue.
#include "payroll/policies/restriction/rtgen.h"

#include <string>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/params.h"
#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/vac.h"
#include "payroll/policies.h"
#include "payroll/policies/restriction/restriction.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace general_restriction {

namespace {

using restriction::debug;
using restriction::debugging;

std::string num_rtgen(double v) {
    return rt::num_text(v);
}
std::string up_rtgen(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// The concept variable, cut to the field's width.
std::string var(std::string_view name, std::size_t width, std::uint8_t warn = 0) {
    // The variable is trimmed before it is cut, so trailing blanks do not reach the emptiness
    // tests made on the options.
    return std::string(rt::first_chars(
        rt::clip(VARCPTGEN(restriction::concept_code(), "No", "No", name, warn)), width));
}
double var_number(std::string_view name, std::uint8_t warn = 0) {
    return rt::to_number(VARCPTGEN(restriction::concept_code(), "No", "No", name, warn));
}
// The option text compared with the option code, both upper-cased, trailing blanks apart.
bool is(const std::string& option, std::string_view code) {
    return up_rtgen(option) == rt::upper(code);
}

}  // namespace

bool Rtgen::later_range() {
    // RUVAK::MOD.W_VAC at 9 marks a call made for one of several ranges, and REGQVAC is the
    // range's number counted from 1. This W_VAC is not GLO.W_VAC, which holds the vacation state
    // that run() switches on.
    return RUVAK::MOD.W_VAC == 9 && RUVAK::MOD.REGQVAC > 1;
}

void Rtgen::add_entry() {
    // Any nonzero VERNOV is entered as 1, so the queue holds only 0 for unpaid and 1 for paid.
    restriction::add_entry(static_cast<std::uint8_t>(VERNOV != 0 ? 1 : 0));
    entry_added = true;
}

// The early cases come first and return on their own, some with an entry and some without. Only a
// call that passes them all reaches the state options and the common ending, so the order of the
// blocks decides which rule wins.
void Rtgen::run() {
    // Blank fields mean "not read yet" to the fallbacks here and in the option routines, so the
    // group must start empty.
    RT = RtGroup{};
    // Payment is the default: an option that does not apply simply leaves VERNOV at 1, and the
    // concept is paid as computed.
    VERNOV = 1;
    SIGE = 1;
    RT.TUMBAS_P = var("Rt:TumBas_P", 1);
    RT.BUSPRDVAC = var("Rt:BusPrdVac", 1);
    // The named parameters, created with their texts when missing.
    RT.LIQVACPAR = rt::first_chars(
        LEERVSV("LiqVacPar", 0, "Liquida vacaciones parciales ", "Alfanumerica", ""), 3);
    RT.LIQPEND = rt::first_chars(
        LEERVSV("Rt:LiqPend", 0, "Liquida novedades Pendiente", "Alfanumerica", "N"), 3);
    // The 31st is governed by one parameter on leaving and another on return; in the other states
    // QUITADIA31 stays blank.
    if (GLO.W_VAC == 2) {
        RT.QUITADIA31 =
            rt::first_chars(LEERVSV("Rt:QuitaDia31", 0, "Quita dia 31 a la salida de vacaciones",
                                    "Alfanumerica", ""),
                            3);
    } else if (GLO.W_VAC == 3) {
        RT.QUITADIA31 =
            rt::first_chars(LEERVSV("Rt:QuitaDia31R", 0, "Quita dia 31 al Regreso de vacaciones",
                                    "Alfanumerica", ""),
                            3);
    }
    // Here the parameter wins and the concept's variable only fills a blank, the reverse of
    // "Rt:LiqPend" just below.
    if (rt::clip(RT.LIQVACPAR).empty()) RT.LIQVACPAR = var("LiqVacPar", 3);
    // The concept's own value wins over the parameter.
    RT.LIQPENDC = var("Rt:LiqPend", 3);
    if (!rt::clip(RT.LIQPENDC).empty()) RT.LIQPEND = RT.LIQPENDC;
    FACT = O_FACTOR(EMP.JORNADA.str());
    RT.MNJTIPO_PAG = var("RT:MnjTipo_Pag", 3);
    if (debugging())
        debug(" RTGEN Concepto " + restriction::concept_code() + " Rt:TumBas_P " + RT.TUMBAS_P +
              " Rt:BusPrdVac " + RT.BUSPRDVAC + " LiqVacPar " + RT.LIQVACPAR + " Rt:LiqPend " +
              RT.LIQPEND + " Rt:QuitaDia31 " + RT.QUITADIA31 + " Factor " + num_rtgen(FACT) +
              " RT:MnjTipo_Pag " + RT.MNJTIPO_PAG);

    // The vacation's payment type.
    if (debugging())
        debug(" RTGEN EMP:ESTADO " + EMP.ESTADO.str() + " VAC:TIPO_PAG " + VAC.TIPO_PAG.str());
    // "S" skips this whole block, so the vacation's payment type is ignored. "E" hands the call to
    // PAGO_ESPECIAL, which adds its own entry when it pays; the retirement, association and state
    // rules are then not reached.
    if (up_rtgen(RT.MNJTIPO_PAG) != "S") {
        if (up_rtgen(RT.MNJTIPO_PAG) == "E") {
            PAGO_ESPECIAL();
            return;
        }
        if (up_rtgen(VAC.TIPO_PAG.str()) == "S") {
            if (debugging()) debug(" RTGEN Tipo de pago de vacaciones S: sin entrada");
            // Leaving here queues nothing at all, which differs from an unpaid concept, whose
            // entry is queued with 0.
            return;
        }
    }
    // A retired employee's restricted concepts are paid only in a period of type "D".
    if (EMP.ESTADO.str() == "R") {
        // VERNOV is still 1 at this point, so the entry is a paid one. In another type of period
        // the call ends without an entry.
        if (rt::clip(RUVAK::MOD.TIPOPERIODO.str()) == "D") {
            GLO.STRING = "1";
            add_entry();
        }
        if (debugging()) debug(" RTGEN Retirado, tipo de periodo " + RUVAK::MOD.TIPOPERIODO.str());
        return;
    }
    // The period condition.
    CONDICIONADOR = 0;
    // The number is kept in one byte; 0 means that the concept has no period condition.
    N_CON_PER = static_cast<std::uint8_t>(rt::to_whole(var_number("N_Con_Per")) & 0xFF);
    if (N_CON_PER != 0) CONDICIONADOR = N_CON_PER;
    if (debugging())
        debug(" RTGEN GLO:W_VAC " + num_rtgen(GLO.W_VAC) + " Salida " + trace_date(GLO.F_SAL_R) +
              " Regreso " + trace_date(GLO.F_REG_R) + " Periodo " + trace_date(GLO.F_INICIAL) +
              " - " + trace_date(GLO.F_FINAL) + " Condicionador " + num_rtgen(CONDICIONADOR));
    // An association's dates, for the association policy.
    if (up_rtgen(TBC.POL_PERIOD.str()) == "LQ012") {
        LIQFECHAS = var("LiqFechas", 4);
        // The association's condition replaces the concept's in CONDICIONADOR only. N_CON_PER
        // keeps the concept's number, which BUSPRDVAC tests.
        if (ASE.COND_PER > 0) CONDICIONADOR = static_cast<std::uint8_t>(ASE.COND_PER & 0xFF);
        if (debugging())
            debug(" RTGEN LiqFechas " + LIQFECHAS + " ASE:CONCEPTO " + ASE.CONCEPTO.str() +
                  " Inicio " + trace_date(ASE.FECHA_INI_DATE) + " Fin " +
                  trace_date(ASE.FECHA_FIN_DATE));
        if (rt::clip(LIQFECHAS) == "S" && !rt::clip(ASE.CONCEPTO.str()).empty()) {
            // An association whose dates do not touch the period ends the call without an entry.
            // For a period from the 1st to the 30th, one that ends on the 30th is paid at once
            // without consulting the state options, and one that ends on the 25th goes on to them.
            if (ASE.FECHA_INI_DATE > GLO.F_FINAL || ASE.FECHA_FIN_DATE < GLO.F_INICIAL) return;
            if (ASE.FECHA_FIN_DATE == GLO.F_FINAL) {
                add_entry();
                GLO.STRING = "1";
                return;
            }
        }
    }
    // The vacation-period search.
    BUSPRDVAC();
    // BUSPRDVAC clears SIGE when the vacation it found settles the call; no entry is queued then.
    if (SIGE == 0) return;

    // Some options return before working out an amount, so the working value must not carry one
    // over from an earlier calculation.
    GLO.W_VLR_PRO = 0;
    // False means that this range stays out of the queue. It is not the same as VERNOV 0, which
    // still queues an entry.
    bool entry = true;
    switch (GLO.W_VAC) {
        case 1:
            entry = state_1();
            break;
        case 2:
            entry = state_2();
            break;
        case 3:
            entry = state_3();
            break;
        case 4:
            entry = state_4();
            break;
        case 5:
            entry = state_5();
            break;
        default:
            break;  // paid as computed
    }
    if (!entry) {
        if (debugging()) debug(" RTGEN Sin entrada: rango " + num_rtgen(RUVAK::MOD.REGQVAC));
        return;
    }
    // The options use W_HRS as a working value, so it is cleared before the call ends.
    GLO.W_HRS = 0;
    // GLO.STRING is blank while the entry of an unpaid concept is added, and is set to "1"
    // afterwards whether the concept was paid or not. The three steps must keep this order.
    if (VERNOV == 0) GLO.STRING = "";
    add_entry();
    GLO.STRING = "1";
    if (debugging())
        debug(" RTGEN FIN VERNOV " + num_rtgen(VERNOV) + " GLO:STRING " + GLO.STRING.str() +
              " Valor " + num_rtgen(GLO.W_VLR_LIQ));
}

bool Rtgen::state_1() {
    RT.PM2 = var("Rt:Pm2", 6);
    if (debugging()) debug(" RTGEN Rt:Pm2 " + RT.PM2);
    if (rt::clip(RT.PM2).empty() || is(RT.PM2, "N")) {
        // A blank option counts as "N": the concept goes to PENDIENTE and is entered as unpaid.
        // Any other text pays it as computed.
        PENDIENTE();
        VERNOV = 0;
        if (debugging()) debug(" Concepto no Liquidado " + restriction::concept_code());
    }
    return true;
}

bool Rtgen::state_2() {
    RT.PM1 = var("Rt:Pm1", 6);
    RT.PAGSLRNPEN = var("Rt:PagSlrNPen", 1);
    RT.CTROLREGPRD = var("Rt:CtrolRegPrd", 1);
    RT.VERFRACCIONES = var("Rt:VerFracciones", 1);
    RT.CTROLREGCON = var("Rt:CtrolRegCon", 1);
    if (debugging()) debug(" RTGEN Rt:Pm1 " + RT.PM1);
    const std::string& o = RT.PM1;
    if (is(o, "DHS")) {
        DIASHABILESSGTES();
    } else if (is(o, "DMS")) {
        DIASMESSGTES();
    } else if (is(o, "C")) {
        // paid as computed
    } else if (is(o, "D")) {
        DIAS_PROPOR();
    } else if (is(o, "T")) {
        T_TOTAL();
    } else if (is(o, "N")) {
        VERNOV = 0;
    } else if (is(o, "V")) {
        // Both numbers are stored in hundredths: 150 stands for 1.5.
        RT.N_DIAS = var_number("RT:N_Dias", 1) / 100;
        RT.N_VECES = var_number("RT:N_Veces", 1) / 100;
        // N_VECES runs only for a single range or for the first of several, so the value is not
        // worked out again for each range.
        if (later_range()) return false;
        N_VECES();
    } else if (is(o, "P")) {
        PERIODOS();
    } else if (is(o, "Tabla")) {
        TABLA_AVAC();
    } else if (is(o, "PC")) {
        PERIODOS_C();
    } else if (is(o, "PCPR")) {
        PERIODOS_CPR();
    } else if (later_range()) {
        // A blank or unknown option pays a single range, or the first of several, as computed;
        // later ranges add no entry.
        return false;
    }
    return true;
}

bool Rtgen::state_3() {
    RT.PM3 = var("Rt:Pm3", 6);
    // PERIODOSR tests this switch without reading it, so it has to be loaded before the options
    // are compared.
    RT.CTROLREGCON = var("Rt:CtrolRegCon", 1);
    GLO.W_HRS = 0;
    if (debugging()) debug(" RTGEN Rt:Pm3 " + RT.PM3);
    const std::string& o = RT.PM3;
    if (is(o, "P")) {
        // VERREGRESOCOMPLETO reads "Rt:Pm5" itself, so that setting affects this state as well as
        // state 5.
        VERREGRESOCOMPLETO();
    } else if (is(o, "F")) {
        FRACCIONR();
    } else if (is(o, "N")) {
        VERNOV = 0;
    } else if (is(o, "C")) {
        // The value as computed covers all the ranges together, so only the first range enters it.
        if (later_range()) return false;
    } else if (is(o, "Tabla")) {
        TABLA_RVAC();
    } else if (is(o, "PC")) {
        PERIODOSR();
    } else if (is(o, "E")) {
        // A whole range inside the period is not paid.
        if (GLO.F_SAL_R >= GLO.F_INICIAL && GLO.F_REG_R <= GLO.F_FINAL) VERNOV = 0;
    } else if (RUVAK::MOD.W_VAC == 9) {
        // This branch takes a blank or unknown option when there are several ranges. With a single
        // range no branch matches, and the concept is paid as computed.
        if (later_range()) return false;
        // The first of several ranges waits for the last when deductions become pending.
        if (rt::clip(RT.LIQPEND) == "S" && RUVAK::MOD.REGQVAC < GLO.GLOQVAC.records()) VERNOV = 0;
    }
    return true;
}

bool Rtgen::state_4() {
    VERNOV = 1;
    RT.SEMCAJA = var("Rt:SemCaja", 1);
    if (debugging()) debug(" RTGEN Rt:SemCaja " + RT.SEMCAJA);
    const std::string& o = RT.SEMCAJA;
    if (is(o, "T")) {
        // Outside their date window T_TOTALCJ and FRACCIONCJ change neither VERNOV nor W_VLR_LIQ,
        // so the concept is paid as computed.
        T_TOTALCJ();
    } else if (is(o, "F")) {
        FRACCIONCJ();
    } else if (is(o, "P")) {
        days_before_leave();
    } else if (!is(o, "S")) {
        // "S" pays as computed, but a blank or unknown option pays nothing here, unlike in states
        // 2, 3 and 5.
        VERNOV = 0;
    }
    return true;
}

bool Rtgen::state_5() {
    RT.PM5 = var("Rt:Pm5", 6);
    if (debugging()) debug(" RTGEN Rt:Pm5 " + RT.PM5);
    const std::string& o = RT.PM5;
    if (is(o, "RA")) {
        // In this state "RA" takes off what was already paid; in state 3 the same code makes
        // VERREGRESOCOMPLETO consider the whole value.
        RESTARPAGANT();
    } else if (is(o, "PV")) {
        VERNOV = 0;
    } else if (is(o, "TA")) {
        TABLA_RVAC();
    } else if (is(o, "P")) {
        // A text that matches none of these codes, blank and "QX" included, leaves VERNOV at 1 and
        // pays the value as computed.
        days_around_vacation();
    }
    return true;
}

}  // namespace general_restriction

void RTGEN() {
    // A new object for each call keeps switches and working values from passing between concepts
    // or ranges; what must outlive the call is in GLO, RUVAK::MOD and the queue.
    general_restriction::Rtgen{}.run();
}
