// The per-employee route: the gate (restriction of incapacitated employees, counters and
// progress) and the preparation of one employee for the concept loop: salary in force and
// its rates, currency, vacation state and class, absence and incapacity caches, novelties,
// contract and retirement controls, accumulations; then the concept loop.
#include <string>

#include "common/bram.h"
#include "common/vacation.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/tva.h"
#include "data/tables/vsy.h"
#include "payroll/integral_salary.h"
#include "payroll/run/run.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {
// Clipping and upper-casing both sides lets switch values and codes compare equal whatever their
// padding or case, so "s " counts as "S".
std::string up_route(std::string_view s) {
    return rt::upper(rt::clip(s));
}
}  // namespace

// The employee's restriction as incapacitated, from the employee variable of the switch:
// "1" keeps the employee out of the run; an employee without the variable gets it with "N".
std::string Run::restricted_as_incapacitated() {
    return O_LISTARST("RI", EMP.DOCTO_IDENT.str(), EMP.EMPLEADO.str(), "Liq:RestInc", 0,
                      "Restriccion de Incapacitados N-N,S-S,M-Msj", "Alfanumerica", "N");
}

// Gate for one employee. The restriction is looked up only when the LIQ_RESTINC switch is "S", and
// a restricted employee leaves before the computed counter moves. That counter rises before
// RUTA_LIQ, so it also counts employees RUTA_LIQ then passes over; report.computed counts only
// those who reach the concept loop.
void Run::PROCESO_() {
    GLO.W_T_DEV = 0;
    GLO.W_VLR_PRO = 0;
    RESTRINGIDO = "N";
    if (rt::clip(LIQ_RESTINC) == "S") {
        RESTRINGIDO = restricted_as_incapacitated();
        if (debugging()) debug(" en proceso_ Liq:RestInc " + LIQ_RESTINC);
        if (debugging()) debug(" LOC:RESTRINGIDO " + RESTRINGIDO);
        if (rt::to_number(up_route(RESTRINGIDO)) == 1) {
            pass_over("restringido por incapacidad");
            return;
        }
    }
    GLO.W_T_DEV = 0;
    GLO.W_VLR_PRO = 0;
    ++computed;
    RUTA_LIQ();
    GLO.VALORES = static_cast<double>(reached);
    GLO.HORAS = static_cast<double>(total);
    // Projects the clock figure over the whole queue: the figure times total, divided by the
    // employees reached. With a figure of 600, 200 employees in the queue and 10 reached, 600 *
    // 200 / 10 gives 12000.
    GLO.NUMERO = rt::truncate(
        rt::safe_divide(static_cast<double>(GLO.HRATTL.clock_number()) * GLO.HORAS, GLO.VALORES));
    GLO.VARIABLE = static_cast<double>(computed);
    refresh_window();
    N_CPT_RUN = GLO.N_CPT;
}

// The salary per hour and per day. A payroll type without days or hours per period (or
// none at all) would divide by zero: the employee is passed over with a run message.
bool Run::guarded_hourly_salary() {
    // The hours of the period, which turn the period's salary into an hourly rate. With 15 days of
    // 8 hours the divisor is 120, so a salary of 1,200,000 gives 10,000 an hour and 80,000 a day;
    // SALH_8 is then 10,000 and SALH_6 13,333.33.
    double divisor = TNM.DIAS_P * TNM.HRS_DIA;
    if (divisor == 0) {
        trace_line(" RUTA_LIQ EMPLEADO " + EMP.EMPLEADO.clip() + " CONCEPTO " + " Tipo de Nomina " +
                   GLO.TIPO_NOM.clip() + " sin dias por periodo (" + rt::num_text(TNM.DIAS_P) +
                   ") u horas por dia (" + rt::num_text(TNM.HRS_DIA) +
                   "): salario por hora 0, empleado no liquidado");
        O_CREAMG("Tipo de nómina sin días u horas");
        // The rates are zeroed so that those of the employee before do not stay in the shared
        // fields; the false result makes RUTA_LIQ pass this employee over.
        GLO.W_SALH_ACT = 0;
        RUVAK::MOD.SAL_DIA = 0;
        RUVAK::MOD.SALH_8 = 0;
        RUVAK::MOD.SALH_6 = 0;
        return false;
    }
    GLO.W_SALH_ACT = GLO.SALARIO / divisor;
    RUVAK::MOD.SAL_DIA = GLO.SALARIO / TNM.DIAS_P;
    RUVAK::MOD.SALH_8 = RUVAK::MOD.SAL_DIA / 8;
    RUVAK::MOD.SALH_6 = RUVAK::MOD.SAL_DIA / 6;
    return true;
}

// Prepares the employee in EMP's buffer and runs his concepts. The order matters: the salary gives
// the rates, the rates give the monthly and advance salaries, the vacation dates set how far the
// caches reach, and the novelties are complete before the cap and the concept loop look at them.
void Run::RUTA_LIQ() {
    GLO.QMLQ.free();
    RUVAK::MOD.QESE.free();
    RUVAK::MOD.QGMLQ.free();
    RUVAK::MOD.QDIAS.free();
    GLO.ENC_INC180 = 0;
    if (rt::to_number(GLO.IND_CONVENIO.str()) == 0) GLO.CONVENIO = "";
    GLO.TAB_N.free();
    rt::Date saved_F_F = GLO.F_F;
    rt::Date saved_F_FINAL = GLO.F_FINAL;
    GLO.QCUED.buffer.REDONDEO = 0;
    GLO.QPOCI.buffer.REDONDEO = 0;
    // Undoes what the preparation changes in shared state, so that the next employee starts from
    // the run's own days and period end, with empty queues.
    auto put_back = [&] {
        TNM.DIAS_P = Diasperido;
        GLO.F_F = saved_F_F;
        GLO.F_FINAL = saved_F_FINAL;
        GLO.PE = "";
        GLO.QCUED.buffer.REDONDEO = 0;
        GLO.QPOCI.buffer.REDONDEO = 0;
        GLO.TAB_N.free();
        RUVAK::MOD.QESE.free();
        GLO.QMLQ.free();
    };
    // Minimum net.
    GLO.W_DSCTO_MIN = TNM.DSCTO_MIN;
    // "E" takes the minimum from a concept variable, or 0 when a period type is set; "M" leaves it
    // to BUSCAR_ACU; with other values the payroll type's own minimum stands.
    std::string mandesc = up_route(MANDESCMIN);
    if (mandesc == "E") {
        if (!RUVAK::MOD.TIPOPERIODO.blank()) {
            GLO.W_DSCTO_MIN = 0;
        } else {
            GLO.W_DSCTO_MIN =
                rt::to_number(VARCPTGEN(VSY.CPTO_BAS.str(), "No", "No", "Liq:DescMin"));
        }
    } else if (mandesc == "M") {
        BUSCAR_ACU();
    }
    MATRICULAESE();
    GLO.TASA = 1;
    GLO.MONEDA = NOM.MND_PATRON.str();
    GLO.NOMTIPOTASA = NOM.TIPOTASA.str();
    QEMPC.free();
    GLO.HSLCNMED = "";
    // 100 is the neutral percentage; only salary types "F" and "I" replace it with the record's
    // own figures.
    GLO.HSLPORCDESAL = 100;
    GLO.HSLPLUS = 100;
    // The salary record in force.
    if (O_CNSHSL() != 0) HSL.clear();
    // When O_CNSHSL answers other than 0 the record was cleared, so the type is empty, none of the
    // branches below runs and the salary taken from it is 0.
    GLO.HSLTPSALARIO = HSL.TPSALARIO.clip();
    RUVAK::MOD.MOTIVOHSL = HSL.COD_MOTIVO.clip();
    std::string tp = up_route(HSL.TPSALARIO.str());
    if (tp == "H") {
        GLO.HSLCNMED = HSL.CNSEMD.str();
    } else if (tp == "F" || tp == "I") {
        GLO.HSLCNMED = HSL.CNSEMPB.str();
        GLO.HSLPORCDESAL = HSL.PORCDESAL;
        GLO.HSLPLUS = HSL.PLUS;
        CARGAPLANTILLABEN();
    } else if (tp == "D" || tp == "M") {
        ASIGNATURAS();
    }
    TNM.DIAS_P = Diasperido;
    GLO.SALARIO = HSL.SALARIO;
    GLO.HSLFCT = O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
    if (debugging())
        debug(" Ruta_Liq TIPO_NOM " + GLO.TIPO_NOM.str() + " " + GLO.CLASE_NOM.str() +
              " HSL:Salario " + rt::num_text(HSL.SALARIO) + " TNM:Dias_P " +
              rt::num_text(TNM.DIAS_P) + " TNM:Hrs_Dia " + rt::num_text(TNM.HRS_DIA) + " " +
              GLO.MONEDA.str() + " " + GLO.NOMTIPOTASA.str() + " Diasperido$ " +
              rt::num_text(Diasperido) + " GLO:HSLFCT " + rt::num_text(GLO.HSLFCT) +
              " EMP:Ind_P_Liq " + EMP.IND_P_LIQ.str() + " hsl:otramnd " +
              rt::num_text(HSL.OTRAMND));
    MONEDA();
    // No salary: no concepts.
    if (GLO.SALARIO <= 0) {
        if (!is_web_host()) O_CREAMG("Empleado sin salario definido");
        trace_line(" EMPLEADO " + EMP.EMPLEADO.str() + " sin salario definido ");
        pass_over("sin salario definido");
        put_back();
        return;
    }
    GLO.W_SALA_ACT = GLO.SALARIO;
    // Starts again from the run's original hours, because the part-time hours set below would
    // otherwise carry over to the next employee.
    TNM.HRS_DIA = TNMHRS_DIAORIG;
    if (up_route(EMP.JORNADA.str()) == "P" && rt::clip(LIQ_FACTORJORNADA) == "S") {
        // Has to precede the hourly rate, whose divisor uses these hours. A salary of 600,000 over
        // 15 days gives 5,000 an hour at 8 hours a day and 10,000 at 4; the daily salary stays
        // 40,000.
        TNM.HRS_DIA = SYS_TNMHRS_JOR;
        if (debugging()) debug(" Modificando las horas por Dia " + rt::num_text(TNM.HRS_DIA));
    }
    // 10, 11. Hourly and daily salaries.
    if (!guarded_hourly_salary()) {
        pass_over("tipo de nómina sin días u horas por periodo");
        put_back();
        return;
    }
    RUVAK::MOD.DIA6 = static_cast<std::int32_t>(
        rt::to_whole(rt::to_number(LEERVSV("Liq:Dia6", 0, "Dia de 6 HORAS", "Numerica", "7"))));
    // Monthly salary rebuilt from the hourly rate: 10,000 an hour over 240 hours is 2,400,000.
    WEP.SALMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    RUVAK::check_integral_floor(WEP.SALMES);
    O_CHGSAL(GLO.F_INICIAL, GLO.F_FINAL);
    // Advances: the whole month with the monthly salary.
    std::string tipnmn = up_route(GLO.TIPNMN.str());
    std::string anticipo = up_route(MNJANTICIPO);
    if (tipnmn != "V" && tipnmn != "D" && anticipo != "N" && !anticipo.empty()) {
        // The days double, 15 becoming 30, and the salary becomes the monthly one, while the
        // hourly and daily rates worked out above stay as they are.
        TNM.DIAS_P = Diasperido * 2;
        GLO.SALARIO = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
        GLO.W_SALA_ACT = GLO.SALARIO;
        GLO.F_INICIAL = GLO.F_I;
        GLO.F_FINAL = GLO.F_F;
    }
    CTROL_JORN();
    CTROL_SALANT();
    // Cleared before O_VACACI so that the vacation dates of the employee before are not taken for
    // this one's.
    GLO.F_SAL_R = rt::Date{};
    GLO.F_REG_R = rt::Date{};
    GLO.W_VAC = 0;
    GLO.W_PRIMA_V = 0;
    RUVAK::MOD.W_VACX = 0;
    // The employee's vacation class.
    if (up_route(VSY.MNJ_VACAC.str()) == "E" &&
        up_route(EMP.CLASE_VAC.str()) != up_route(CLASEDNHINI)) {
        // The class is loaded only when it differs from the last one loaded, so consecutive
        // employees of one class share the values and TAB_D.
        TVA.clear();
        TVA.CLASE_VAC = EMP.CLASE_VAC.str();
        // A class without a row leaves the record cleared, so its vacation days and premium are
        // taken as 0.
        if (!TVA.get(TVA.TVALLAVE)) TVA.clear();
        if (rt::clip(ORIGBASPEN) != "S") GLO.BAS_PEN_V = TVA.BAS_PEN_V.str();
        GLO.DIAS_VAC = TVA.DIAS_VAC;
        GLO.PRIM_VAC = TVA.PRIM_VAC;
        GLO.TP_PRIM = TVA.TP_PRIM.str();
        CLASEDNH = EMP.CLASE_VAC.str();
        trace_line(" ANTES CargarTAB_D RECORDS(Glo:TAB_D) " + rt::num_text(GLO.TAB_D.records()) +
                   " " + CLASEDNH + " Liq:DNHFija " + LIQ_DNHFIJA + " Liq:DNHReem " + LIQ_DNHREEM +
                   " EMP:Clase_Vac " + EMP.CLASE_VAC.str());
        if (up_route(LIQ_DNHFIJA) == up_route(CLASEDNH) && !rt::clip(LIQ_DNHREEM).empty()) {
            // One class can borrow the days of another: with LIQ_DNHFIJA "01" and LIQ_DNHREEM
            // "05", an employee of class 01 has CLASEDNH "05" when CARGARTAB_D runs.
            CLASEDNH = rt::clip(LIQ_DNHREEM);
            if (debugging()) debug(" NUEVO LOC:CLASEDNH " + CLASEDNH);
        }
        CARGARTAB_D();
        trace_line(" DESPUES CargarTAB_D RECORDS(Glo:TAB_D) " + rt::num_text(GLO.TAB_D.records()));
        // Remembers the employee's own class, not the replacement; otherwise the test above would
        // differ for each employee of a replaced class and reload it every time.
        CLASEDNHINI = EMP.CLASE_VAC.clip();
    }
    // Vacation state.
    O_VACACI(GLO.GLOQVAC);
    // The caches reach the day before a return from vacation after the period.
    rt::Date CPRF_FINL = CPR.F_FIN;
    // With a period ending on the 15th and a return on the 20th, the caches reach the 19th.
    // Without a vacation the return date is zero and the period's end stands.
    if (CPR.F_FIN < GLO.F_REG_R) CPRF_FINL = GLO.F_REG_R - 1;
    if (RUVAK::MOD.CARGARAPE.clip() == "S") {
        O_CARGARAPE(FechaCarge, CPRF_FINL, EMP.EMPLEADO.str(), DEBUG);
    }
    if (RUVAK::MOD.CARGARINE.clip() == "S") {
        O_CARGARINE(FechaCarge, CPRF_FINL, EMP.EMPLEADO.str(), DEBUG);
    }
    // The vacation dates every concept starts from.
    F_SAL_R_EMP = GLO.F_SAL_R;
    F_REG_R_EMP = GLO.F_REG_R;
    // Novelties and the overtime cap.
    GLO.N_NVN = 0;
    CARGA_NOV();
    // Runs after CARGA_NOV because an incapacity or garnishment order that a reported novelty
    // already covers must not be added a second time.
    ADD_INCAPACITY_NOVELTIES();
    ADD_STANDING_ORDERS();
    // The cap applies only when both limits are set, and looks at the queue after the run's own
    // novelties have joined it.
    if (LIQ_TOPEHEDIA != 0 && LIQ_TOPEHEPRD != 0) REVISA_TOPE();
    // Contract expiry.
    SALIRVEN = 0;
    F_VCMT_CONTR_F = rt::Date{};
    MANEJOVCMTOCTR();
    if (SALIRVEN == 1) {
        pass_over("contrato vencido");
        return;
    }
    CTROLRET_();
    // Accumulations.
    if (up_route(CARGAACU) == "S") {
        O_CARGARACU(GLO.F_INICIAL, GLO.F_INICIAL, EMP.EMPLEADO.str(), "1");
    } else {
        // Emptied even when nothing is loaded, so that no accumulations of the employee before
        // remain.
        GLO.QACU.free();
    }
    // Taken after the part-time and advance changes, so the rounding adjustment aims at the salary
    // and hours really in use: 15 days of 8 hours give 120, an advance's 30 days give 240.
    BASPER = GLO.W_SALA_ACT;
    HRSPER = rt::round_to(TNM.DIAS_P * TNM.HRS_DIA, 0.01);
    if (debugging())
        debug(" inicia O_CPTOS DEL EMPLEADO " + EMP.EMPLEADO.clip() + " Records(GLO:TAB_N) " +
              rt::num_text(GLO.TAB_N.records()) + " Records(GLO:QACU) " +
              rt::num_text(GLO.QACU.records()) + " Lq:BasPer " + rt::num_text(BASPER) +
              " Hsl:Salario " + rt::num_text(HSL.SALARIO) + " Lq:HrsPer " + rt::num_text(HRSPER) +
              " EMP:TIPO_NOM " + EMP.TIPO_NOM.str() + " TNM:HORS_POR_MES " +
              rt::num_text(TNM.HORS_POR_MES));
    // The concept loop.
    rt::Time start = rt::clock_now();
    ++report.computed;
    report.computed_employees.push_back(EMP.EMPLEADO.clip());
    O_CPTOS();
    REPORT_UNPAID_RECORDS();
    REPORT_OUTSIDE_CONTRACT();
    // Reads the run's debug switch again, so the steps after the loop do not depend on what the
    // concepts left in DEBUG.
    DEBUG = static_cast<std::uint8_t>(rt::to_whole(
        rt::to_number(LEERVSV("Liq:Debug", 0, "Visualizador O_LQD", "Numerica", "0"))));
    CONTROL_AJUSTEBASICO();
    if (debugging()) debug(" FINALIZO O_CPTOS DEL EMPLEADO ");
    if (LIQ_DEBUGTIME) {
        rt::Time end = rt::clock_now();
        trace_line(" 3. TIEMPO DE LIQUIDACION EMPLEADO " + EMP.EMPLEADO.clip() + " CONCEPTO " +
                   TBC.CONCEPTO.str() + " locHraini$ " + rt::format_time(start, "@T4") +
                   " locHraFIN$ " + rt::format_time(end, "@T4") +
                   " Tiempo = " + rt::format_number(static_cast<double>(end - start), "@N04") +
                   " Records(GLO:QACU) " + rt::num_text(GLO.QACU.records()));
    }
    // Comes last, so the reports and the rounding adjustment still see the employee's novelties
    // and the advance's days and dates.
    put_back();
}

}  // namespace payroll_run
