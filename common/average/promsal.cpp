// The frame of the average salary: the tables and switches of the call, the part-time and
// day factors, the choice by kind of salary, the excess, the rounding and the class of the
// result. The salary in force, the averages and the other bases are steps of their own.
#include "common/average/promsal.h"

#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/params.h"
#include "common/salary.h"
#include "common/salary/quotient.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/cvr.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/meft.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace salary_average {

namespace {
std::string up_promsal(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// One set of switches per thread, built on first use and kept between calls, so that threads do
// not share it and later calls can reuse what was read.
ConceptSwitches& average_variables() {
    thread_local ConceptSwitches asked(kAverageVariables);
    return asked;
}
}  // namespace

// Asks by name on each call and bypasses the kept values. It serves names chosen at run time, such
// as the "Ldf:" or "Prs:" pairs in LEER_VARIABLES.
std::string Promsal::variable(std::string_view key) const {
    return rt::clip(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", key));
}

double Promsal::number(std::string_view key) const {
    return rt::to_number(variable(key));
}

// Looks up a variable by its index in kAverageVariables, first in the values kept by run() and
// otherwise in the thread's switches.
std::string Promsal::variable(std::size_t which) const {
    ConceptSwitches& asked = average_variables();
    const std::string_view concept_code = TBC.CONCEPTO.str();
    // The kept values hold only while the switches report the same forgotten() as at the start of
    // the call, this variable was settled by then, and TBC still stands on the same concept.
    // Dropping a condition could return the value of another concept or one since discarded.
    if (kept_variables && asked.forgotten() == kept_variables_at &&
        kept_variables->settled[which] && kept_variables->code == concept_code) {
        return rt::clip(kept_variables->values[which]);
    }
    return rt::clip(asked.value(concept_code, which));
}

double Promsal::number(std::size_t which) const {
    return rt::to_number(variable(which));
}

bool Promsal::debugging() const {
    return PRS.DEBUG != 0;
}

// The line is built before this test runs, so callers check debugging() first to spare the
// formatting.
void Promsal::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

// Depends on the concept's "DebugRpt" variable, while debug() depends on the caller's PRS.DEBUG;
// either can be on without the other.
void Promsal::report(const std::string& line) const {
    if (DEBUGRPT != 0) trace_line(line);
}

// The employee and the divisor's name go along with the numbers, so a quotient can be traced to
// the table value behind it. Divisors read from tables should come through here.
double Promsal::divide(double n, double d, std::string_view divisor) const {
    return salary::guarded_quotient(n, d, "O_PROMSAL", EMP.EMPLEADO.str(), divisor);
}

// The order is fixed, because each step reads members left by the one before: ENTRADA loads the
// switches and factors, SALARIO_BASE the basic salary, TIPO_DE_SALARIO combines it with the
// average, EXCESO adjusts that, and RESULTADO turns it into SALPRO. When ENTRADA fails, the result
// is 0 and neither CREAR_MEFT nor FINAL runs.
double Promsal::run() {
    kept_variables = average_variables().kept(TBC.CONCEPTO.str());
    kept_variables_at = average_variables().forgotten();
    ABRIR_ARCHIVOS();
    INICIAR_VARIABLES();
    if (!ENTRADA()) {
        CERRAR_ARCHIVOS();
        return 0;
    }
    SALARIO_BASE();
    TIPO_DE_SALARIO();
    EXCESO();
    RESULTADO();
    CREAR_MEFT();
    FINAL();
    return SALPRO;
}

void Promsal::ABRIR_ARCHIVOS() {
    // The casts give the braced list a single element type; pointers to different table classes
    // would not deduce one.
    for (rt::Table* t : {static_cast<rt::Table*>(&CVR), static_cast<rt::Table*>(&TNM),
                         static_cast<rt::Table*>(&HSL), static_cast<rt::Table*>(&VAC),
                         static_cast<rt::Table*>(&CPT), static_cast<rt::Table*>(&MEFT)})
        opened.push_back(std::make_unique<rt::OpenedHere>(*t));
}

// Reached from FINAL or from the failure path in run(). Destroying the holders is what ends this
// call's use of the tables, so nothing after it should read them.
void Promsal::CERRAR_ARCHIVOS() {
    opened.clear();
}

void Promsal::INICIAR_VARIABLES() {
    // The call starts from a fresh record (O_PROMSAL makes one for each call, every member
    // as Promsal{} gives it): only the caller's group and the open tables are set.
}

// Prepares what the later steps take for granted: switches, hours, part-time factor, subsidy and
// day factor. It returns false only when the payroll type gives no positive hours per day.
bool Promsal::ENTRADA() {
    // Hours per day of the employee's payroll type; without them nothing can be computed.
    TNM.HRS_DIA = O_CALCHRSDIA(EMP.TIPO_NOM.str(), "1", "o_promsal", 1);
    if (TNM.HRS_DIA <= 0) {
        trace_line("Tipo de Nomina no encontrada " + EMP.TIPO_NOM.clip() + " Revise Empleado " +
                   EMP.EMPLEADO.clip());
        return false;
    }
    FORMATFECHA = LEERVSV("Sys:FormatFecha", 0, "Formato Fecha Mssql=@D12 Oracle=@D10",
                          "Alfanumerica", "@D12");
    CARGARACU_ESTRUC =
        LEERVSV("O_CargarACU_ESTRUC", 0, "Cargar el ACU por Compania de Estructura Adminsitrativa ",
                "Alfanumerica", "N");
    DEBUGALL = number(var("DebugAll"));
    HORA_INICIAL = rt::clock_now();
    // Must come before the adjustments below, which test AJUSTARTNM, APLFCTJORNADA and CTROLSUB.
    LEER_VARIABLES();
    if (debugging())
        debug("----------------Inicio del Salario Promedio O_promsal -------------------");
    // Hours per month of the class conversions.
    TNMHORS_POR_MES = TNM.HORS_POR_MES;
    // Only the copy changes. TNM.HORS_POR_MES keeps the payroll type's hours, which the hourly and
    // per-period classes still use.
    if (rt::clip(AJUSTARTNM) == "S") TNMHORS_POR_MES = 240;
    // Part-time factor.
    FCTJOR = 1;
    // Only shift "P" is reduced, and only if the concept does not switch it off with "N"; everyone
    // else keeps a factor of 1.
    if (up_promsal(EMP.JORNADA.str()) == "P" && up_promsal(APLFCTJORNADA) != "N")
        FCTJOR = O_FACTOR(EMP.JORNADA.str());
    if (debugging())
        debug(" Ldf:AjustarTNM " + AJUSTARTNM + " TNMHORS_POR_MES " +
              rt::num_text(TNMHORS_POR_MES) + " CPT:POL_DEF " + TBC.POL_DEF.clip() +
              " Loc:FctJor " + rt::num_text(FCTJOR));
    // Transport subsidy switch.
    if (up_promsal(CTROLSUB) == "S") {
        PAGSUB = variable(var("Prs:PagSub"));
        // Has to happen before VLRSUB_RECIBIDO is copied below: a subsidy dropped here is then
        // also 0 there, and TOPESUBISIO will not bring it back.
        if (rt::clip(PAGSUB) != "S") PRS.VLRSUB = 0;
    }
    if (debugging())
        debug(" Prs:CtrolSub " + CTROLSUB + " Prs:PagSub " + PAGSUB + " Prs:VlrSub " +
              rt::num_text(PRS.VLRSUB));
    // A blank calendar means the commercial one. It is settled here because the projection windows
    // compare with "C" and would otherwise count real days.
    if (rt::clip(PRS.TIPCLD.str()).empty()) PRS.TIPCLD = "C";
    // Copies of what the caller sent, kept because later steps overwrite the group; TOPESUBISIO,
    // for one, rewrites PRS.VLRSUB.
    VLRSUB_RECIBIDO = PRS.VLRSUB;
    DIASAUSE_RECIBIDO = PRS.DIASAUSE;
    ACUHRSDIAS = variable(var("Prs:AcuHrsDias"));
    MNJFEBPROM();
    SLRBSCPRD = 0;
    // Day factor of the result class.
    const std::string clase = up_promsal(PRS.CLASESAL.str());
    // Stays 0 for classes that do not use it. The variable is in hundredths, so 2383 means 23.83.
    factorDia = 0;
    if (clase == "F" || clase == "A" || clase == "U") {
        factorDia = number(var("Prs:factorDia")) / 100;
        // A factor that is not positive takes the default of its class: 23.83 for "F", 30 for "A",
        // 0.15 for "U". RESULTADO divides by the first two and multiplies by the third, so the
        // units are not interchangeable.
        if (factorDia <= 0) {
            if (clase == "F") factorDia = 2383.0 / 100;
            if (clase == "A") factorDia = 3000.0 / 100;
            if (clase == "U") factorDia = 15.0 / 100;
        }
    }
    if (debugging())
        debug("Tipo de Calendario(TipCld) " + PRS.TIPCLD.clip() + " Tipo_Sal(Tipo_Sal) " +
              PRS.TIPO_SAL.clip() + " Fecha final(Prs:F_Fin) " + trace_date(PRS.F_FIN) +
              " Prs:Tipo_Prom " + PRS.TIPO_PROM.clip() + " Prs:ClaseSal " + PRS.CLASESAL.clip() +
              " prs:factorDia " + rt::num_text(factorDia));
    if (DEBUGRPT != 0) {
        report(
            "------------------------------------- DATOS BASICOS "
            "------------------------------------");
        report(" EMPLEADO : " + EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip());
        report(" FECHA INGRESO : " + rt::format_date(EMP.F_INGRESO, "@D6."));
        report(" FECHA ULTIMO AUMENTO : " + rt::format_date(EMP.F_ULT_SALAR, "@D6."));
        report(" CONTRATO HASTA : " + rt::format_date(EMP.F_RETIRO, "@D6."));
        report(" CLASE CONTRATO : " + EMP.TP_CONTR.clip());
        report(" REGIMEN LABORAL : " + EMP.REL_LABORAL.clip());
        report(" CARGO : " + EMP.OFICIO.clip());
        report("");
        report("------INICIO DEL SALARIO PROMEDIO DEL CONCEPTO " + TBC.CONCEPTO.clip() + " " +
               TBC.DESCRIPCION.clip() + " ------");
    }
    return true;
}

void Promsal::LEER_VARIABLES() {
    // A concept with POL_DEF filled reads two of its switches, AplicaAuDiv and AjustarTNM, under
    // their "Ldf:" names; the rest have the same name in both cases.
    const bool settlement = !rt::clip(TBC.POL_DEF.str()).empty();
    APLICAAUDIV = variable(settlement ? "Ldf:AplicaAuDiv" : "Prs:AplicaAuDiv");
    MNJSUBPROM = variable(var("MnjSubProm"));
    ASOCIACION = variable(var("Prs:Asociacion"));
    CPTASOCIACION = variable(var("Prs:CptAsociacion"));
    RESPDIASBSV = variable(var("RespDiasBsv"));
    SALARIO100 = variable(var("Prs:Salario100"));
    APLFCTAUMTO = variable(var("Prs:AplFctAumto"));
    PROMMASSUB = variable(var("Prs:PrommasSub"));
    APLICAAUEXT = variable(var("Prs:AplicaAuEXT"));
    CTROLEXTREL = variable(var("Prs:CtrolExtRel"));
    DEBUGRPT = number(var("DebugRpt"));
    GRUPOASE = variable(var("Prs:GrupoAse"));
    ASOCOTR = variable(var("Prs:AsocOtr"));
    CPTASOCOTR = variable(var("Prs:CptAsocOtr"));
    GRUPOASEOTR = variable(var("Prs:GrupoAseOtr"));
    INDIA31 = variable(var("Ldf:InDia31"));
    CALCULADIAS = variable(var("Prs:CalculaDias"));
    APLFCTJORNADA = up_promsal(variable(var("Prs:AplFctJornada")));
    AGRUPEMPMD = rt::fit_at_most(variable(var("Prs:AgrupEMPMD")), 4);
    AGRUPEMPMM = rt::fit_at_most(variable(var("Prs:AgrupEMPMM")), 4);
    CTROLBSV = rt::fit_at_most(variable(var("Prs:CtrolBSV")), 5);
    AGRUPEMPC = rt::fit_at_most(variable(var("Prs:AgrupEMPC")), 4);
    REVULTSAL = rt::fit_at_most(variable(var("Prs:RevUltSal")), 5);
    TIPOFLEX = rt::fit_at_most(variable(var("Prs:TipoFlex")), 5);
    AGRUP_CPT_BVAR = rt::fit_at_most(variable(var("Prs:Agrup_Cpt_BVar")), 4);
    REVLQE = rt::fit_at_most(variable(var("Prs:RevLQE")), 5);
    CTROLSUB = up_promsal(rt::fit_at_most(variable(var("Prs:CtrolSub")), 4));
    AJUSTMINBAS = rt::fit_at_most(variable(var("Prs:AjustMinBas")), 5);
    TOMARULTSAL = rt::fit_at_most(variable(var("Prs:TomarUltSal")), 5);
    DIASDIVPRY = number(var("Prs:DiasDivPry"));
    AJUSTARTNM = rt::fit_at_most(variable(settlement ? "Ldf:AjustarTNM" : "Prs:AjustarTNM"), 5);
}

// The salary found here arrives in SAL_PRO_LIQ, the same member that later holds the average. It
// is copied to SAL_BAS_MES and SALPRO so that COMBINAR still has the basic salary to compare or
// add.
void Promsal::SALARIO_BASE() {
    calculadias();
    HallarUltSlr();
    SAL_BAS_MES = SAL_PRO_LIQ;
    SALPRO = SAL_PRO_LIQ;
    if (debugging())
        debug(" Loc:Sal_Bas_Mes " + rt::num_text(SAL_BAS_MES) + " Loc:Sal_Pro_Liq " +
              rt::num_text(SAL_PRO_LIQ));
}

// Rewrites PRS.TIPO_SAL and PRS.TIPO_PROM in place, so neither blank nor "Y" reaches the choice of
// kind.
void Promsal::TIPO_Y() {
    // Blank is the basic salary; "Y" is the average, or in December the basic salary unless
    // the salary changed since 1 October for an employee who was there before it.
    if (rt::clip(PRS.TIPO_SAL.str()).empty()) PRS.TIPO_SAL = "B";
    if (rt::clip(PRS.TIPO_SAL.str()) != "Y") return;
    PRS.TIPO_SAL = "P";
    PRS.TIPO_PROM = "P";
    if (rt::month_of(PRS.F_FIN) != 12) return;
    FCHLIMSLR = rt::make_date(10, 1, rt::year_of(PRS.F_FIN));
    PRS.TIPO_SAL = "B";
    PRS.TIPO_PROM = "H";
    // For a period ending in December, someone hired in March with a salary changed on 1 October
    // gets the average; with the change on 30 September, the basic salary. Someone whose seniority
    // starts on 1 October itself gets the basic salary whatever the date of the change.
    if (EMP.F_ANTIGUEDAD < FCHLIMSLR && FCHULTSLR >= FCHLIMSLR) {
        PRS.TIPO_SAL = "P";
        PRS.TIPO_PROM = "P";
        PRS.DIASCHGSAL = 0;
    }
}

// Works in two stages: the steps of the kind fill SAL_PRO_LIQ, SAL_BAS_MES and TOPESAL, then
// COMBINAR settles them into SAL_PRO_LIQ. A new kind needs a branch in both, or COMBINAR will
// replace its amount with the basic salary.
void Promsal::TIPO_DE_SALARIO() {
    TIPO_Y();
    // Copied after TIPO_Y, which may just have changed the kind.
    const std::string tipo = rt::clip(PRS.TIPO_SAL.str());
    // The steps of the kind of salary, then how their amounts combine.
    if (tipo == "B") {
        TIPO_SALARIO = "BASICO";
        PROMEDIO = "PROMEDIO DE SALARIOS";
        BASICO = SAL_BAS_MES;
        BASICO_CHG_SLR();
        if (rt::clip(AJUSTMINBAS) != "S") AJUSTE_MINIMO();
    } else if (tipo == "P") {
        TIPO_SALARIO = "PROMEDIO";
        // "H" is turned into "P" for this kind alone; the other kinds go into HACER_PROMEDIO with
        // TIPO_PROM as it stands.
        if (rt::clip(PRS.TIPO_PROM.str()) == "H") PRS.TIPO_PROM = "P";
        HACER_PROMEDIO();
    } else if (tipo == "M") {
        TIPO_SALARIO = "PROMEDIO MAXIMO";
        HACER_PROMEDIO();
    } else if (tipo == "U") {
        TIPO_SALARIO = "UNION";
        HACER_PROMEDIO();
    } else if (tipo == "S") {
        // Overrides the concept's own "Prs:PrommasSub" and must be set before the average is
        // built.
        PROMMASSUB = "S";
        HACER_PROMEDIO();
    } else if (tipo == "C") {
        TIPO_SALARIO = "COMPARACIÓN";
        BASICO_CHG_SLR();
        HACER_PROMEDIO();
    } else if (tipo == "V") {
        TIPO_SALARIO = "VARIABLE";
        // CONTROL decides between average and basic salary, so it is cleared before
        // AGRUPACIONES_CTL runs over a window with an empty start and the period's end. Above 0
        // the average is built; otherwise the basic salary is used. COMBINAR leaves either result
        // alone.
        CONTROL = 0;
        Fctl_FIN = PRS.F_FIN;
        fctl_ini = rt::Date{};
        AGRUPACIONES_CTL();
        if (CONTROL > 0)
            HACER_PROMEDIO();
        else
            BASICO_CHG_SLR();
    } else if (tipo == "A") {
        TIPO_SALARIO = "AMBOS";
        BASICO_CHG_SLR();
        HACER_PROMEDIO();
    } else if (tipo == "H") {
        TIPO_SALARIO = "PANAMA";
        TIPO_PANAMA();
    } else if (tipo == "T") {
        TIPO_SALARIO = "COMPARACION TOPE";
        BASICO_CHG_SLR();
        HACER_PROMEDIO();
        // Only computes the cap; COMBINAR applies it. With an average of 6,000,000, a basic salary
        // of 4,000,000 and a cap of 5,000,000 the result is 5,000,000, while an average not above
        // the basic salary is left uncut.
        TOPE_();
    } else if (tipo == "X") {
        TIPO_SALARIO = "COMPARACION";
        BASICO_CHG_SLR();
        TOPE_();
    } else if (tipo == "I") {
        TIPO_SALARIO = "IBC MES ANTERIOR";
        IBC_MES_ANTERIOR();
    } else {
        // An unknown kind runs no steps; COMBINAR then gives it the basic salary.
        TIPO_SALARIO = "BASICO";
    }
    COMBINAR();
    // Done after COMBINAR, so the extralegal payments work on the amount already chosen and do not
    // take part in the comparison.
    if ((tipo == "C" || tipo == "V") && !rt::clip(PRS.EXT_AGRUP.str()).empty() &&
        up_promsal(PRS.EXT_APLIC.str()) == tipo)
        EXTRALEGALES();
    if (debugging())
        debug(" Tipo_Sal " + tipo + " " + TIPO_SALARIO.clip() + " Loc:Sal_Pro_Liq " +
              rt::num_text(SAL_PRO_LIQ) + " Loc:Sal_Bas_Mes " + rt::num_text(SAL_BAS_MES));
}

// Settles the two amounts by kind. With a basic salary of 2,000,000 and an average of 1,800,000,
// "M" and "C" give 2,000,000, while "U" and "A" give 3,800,000.
void Promsal::COMBINAR() {
    const std::string tipo = rt::clip(PRS.TIPO_SAL.str());
    // References, not copies: assigning to PRO or BAS changes the members that EXCESO and
    // RESULTADO go on to use.
    double& PRO = SAL_PRO_LIQ;
    double& BAS = SAL_BAS_MES;
    if (tipo == "B") {
        if (DEBUGRPT != 0) report(" SALARIO PROMEDIO POR BASICO :" + rt::num_text(PRO));
    } else if (tipo == "P") {
        if (DEBUGRPT != 0) report(" SALARIO PROMEDIO POR ACUMULADO :" + rt::num_text(PRO));
    } else if (tipo == "M") {
        if (BAS > PRO) PRO = BAS;
        if (DEBUGRPT != 0) report(" SALARIO PROMEDIO POR MAXIMO :" + rt::num_text(PRO));
    } else if (tipo == "U") {
        PRO = PRO + BAS;
        if (DEBUGRPT != 0) report(" SALARIO PROMEDIO POR UNION :" + rt::num_text(PRO));
    } else if (tipo == "S") {
        if (DEBUGRPT != 0) report(" SALARIO PROMEDIO + SUBSIDIO :" + rt::num_text(PRO));
    } else if (tipo == "C") {
        if (BAS > PRO) PRO = BAS;
        if (DEBUGRPT != 0) report(" SALARIO PROMEDIO COMPARADO :" + rt::num_text(PRO));
    } else if (tipo == "A") {
        PRO = PRO + BAS;
        if (DEBUGRPT != 0)
            report(" SALARIO PROMEDIO POR AMBOS (REVISION CAMBIO SALARIO + ACUMULADOS) " +
                   rt::num_text(PRO));
    } else if (tipo == "T") {
        // A cap of 0 is no cap configured ("Prs:TopSal" blank): the average stays.
        if (TOPESAL > 0 && PRO > BAS && TOPESAL <= PRO) PRO = TOPESAL;
        if (debugging())
            debug(" Loc:TopeSal " + rt::num_text(TOPESAL) + " Loc:Sal_Pro_Liq " +
                  rt::num_text(PRO));
    } else if (tipo == "X") {
        // The monthly amount with its additions, between the bare basic salary and the cap.
        PRO = SALPRO;
        BAS = SalBasMesX;
        // The band applies only when the cap is above the base. With base 2,000,000 and cap
        // 5,000,000, an amount of 1,800,000 rises to 2,000,000 and one of 6,000,000 drops to
        // 5,000,000. A cap at or below the base, 0 included, leaves the amount as it is.
        if (TOPESAL > BAS) {
            if (PRO < BAS)
                PRO = BAS;
            else if (PRO > TOPESAL)
                PRO = TOPESAL;
        }
        if (debugging())
            debug(" Loc:TopeSal " + rt::num_text(TOPESAL) + " Loc:Sal_Pro_Liq " +
                  rt::num_text(PRO));
    } else if (tipo != "V" && tipo != "H" && tipo != "I") {
        // Reached only by kinds without a branch above. "V", "H" and "I" are excluded because
        // their steps have already left the final amount in SAL_PRO_LIQ.
        PRO = BAS;
    }
}

void Promsal::EXCESO() {
    // The benefit factor becomes a percentage over 100: a FACT_PREST of 30 gives 130, which
    // multiplies the salary by 1.3. It replaces any percentage the caller sent.
    if (up_promsal(PRS.TIPPOREXC.str()) == "FE" && EMP.FACT_PREST > 0)
        PRS.POR_EXCESO = EMP.FACT_PREST + 100;
    // The cap is tested on the salary before any excess, so the percentage and the fixed amount
    // below can carry the result past it.
    TOPE_MAX();
    if (PRS.POR_EXCESO > 0) {
        if (PRS.POR_EXCESO <= 100)
            SAL_PRO_LIQ = SAL_PRO_LIQ * PRS.POR_EXCESO;
        else
            SAL_PRO_LIQ = SAL_PRO_LIQ * (PRS.POR_EXCESO / 100);
        if (DEBUGRPT != 0)
            report(" SALARIO PROMEDIO * EXCESO " + rt::num_text(SAL_PRO_LIQ) +
                   " PORCENTAJE EXCESO " + rt::num_text(PRS.POR_EXCESO));
    }
    // Added after the percentage and therefore not scaled by it: 1,000,000 at 130 plus 50,000
    // gives 1,350,000.
    if (PRS.VLR_EXCESO > 0) {
        SAL_PRO_LIQ = SAL_PRO_LIQ + PRS.VLR_EXCESO;
        if (DEBUGRPT != 0)
            report(" SALARIO PROMEDIO + EXCESO " + rt::num_text(SAL_PRO_LIQ) + " VALOR EXCESO " +
                   rt::num_text(PRS.VLR_EXCESO));
    }
    if (debugging())
        debug(" Prs:Por_Exceso " + rt::num_text(PRS.POR_EXCESO) + " Prs:Vlr_Exceso " +
              rt::num_text(PRS.VLR_EXCESO) + " Loc:Sal_Pro_Liq " + rt::num_text(SAL_PRO_LIQ));
}

// Turns SAL_PRO_LIQ into the final SALPRO. "RedProm" decides when to round: "N" not here at all,
// "F" only at the end, after the class conversion, and other values on the monthly amount before
// it, so that the converted amount may again have decimals.
void Promsal::RESULTADO() {
    REDPROM = variable(var("RedProm"));
    const std::string red = up_promsal(REDPROM);
    SALPRO = (red == "N" || red == "F") ? SAL_PRO_LIQ : rt::round_to(SAL_PRO_LIQ, 1);
    if (debugging()) debug(" RedProm " + REDPROM + " Loc:SalPro " + rt::num_text(SALPRO));
    AUX_TRAS = PRS.VLRSUB;
    CONSOLIDADO_PRS();
    PAG_OTRA_BASE();
    // Keeps the monthly amount; from here on SALPRO may become a daily, hourly or period one.
    PROMEDIOFIN = SALPRO;
    if (PRS.DEBUG != 0 || DEBUGRPT != 0)
        trace_line(" SALARIO PROMEDIO MES :" + rt::num_text(SALPRO));
    // The class of the result. A daily amount uses the adjusted hours per month; the
    // hourly and per-period amounts the payroll type's own.
    const std::string clase = up_promsal(PRS.CLASESAL.str());
    // A class with no branch, blank included, stays monthly. With 2,400,000 a month, 240 hours and
    // 8 hours a day, "D" gives 80,000, "H" gives 10,000, and "P" with 15 days gives 1,200,000.
    if (clase == "D") {
        SALPRO = divide(SALPRO, TNMHORS_POR_MES, "horas por mes") * TNM.HRS_DIA;
    } else if (clase == "H") {
        SALPRO = divide(SALPRO, TNM.HORS_POR_MES, "horas por mes");
    } else if (clase == "P") {
        SALPRO = divide(SALPRO, TNM.HORS_POR_MES, "horas por mes") * TNM.HRS_DIA * TNM.DIAS_P;
    } else if (clase == "F" || clase == "A") {
        // At 23.83, a month of 2,383,000 becomes 100,000. The test also keeps a factor of 0 from
        // being used as a divisor.
        if (factorDia > 0) SALPRO = SALPRO / factorDia;
    } else if (clase == "U") {
        if (factorDia > 0) SALPRO = SALPRO * factorDia;
    }
    if (red == "F") SALPRO = rt::round_to(SALPRO, 1);
}

// Changes no amount: it traces the elapsed time, closes the tables and reports the SALPRO already
// settled by RESULTADO.
void Promsal::FINAL() {
    if (DEBUGALL != 0) {
        const rt::Time end = rt::clock_now();
        const long elapsed = static_cast<long>(end - HORA_INICIAL);
        trace_line(" FIN o_promsal HORA INICIAL " + rt::format_time(HORA_INICIAL, "@T4") +
                   " HORA FINAL " + rt::format_time(end, "@T4") +
                   " tiempo = " + rt::num_text(elapsed) + " - " +
                   rt::format_time(rt::make_time(0, 0, 0, elapsed), "@T4"));
    }
    CERRAR_ARCHIVOS();
    if (DEBUGRPT != 0)
        report(" SALARIO PROMEDIO FINAL : " + rt::num_text(SALPRO) +
               " CLASE SALARIO TIPO (D - Días, H - Horas, ");
    if (DEBUGRPT != 0)
        report(" P - PERÍODO, SI ES BLANCO - MENSUAL) : " + PRS.CLASESAL.clip() +
               " FACTOR DIA : " + rt::num_text(factorDia));
    if (debugging())
        debug("----------- Final del Salario Promedio O_promsal " + rt::num_text(SALPRO) +
              " Por Prs:ClaseSal " + PRS.CLASESAL.clip() + " prs:factorDia " +
              rt::num_text(factorDia));
}

}  // namespace salary_average

// Each call works on a new object and its own copy of the group, so changes such as TIPO_Y
// rewriting the kind of salary do not reach the caller's argument. The global tables are shared,
// however: ENTRADA writes TNM.HRS_DIA.
double O_PROMSAL(const PrsGroup& prs) {
    salary_average::Promsal call{};
    call.PRS = prs;
    return call.run();
}
