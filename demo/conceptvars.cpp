#include "demo/conceptvars.h"

#include <vector>

#include "data/tables/cpt.h"
#include "data/tables/cpte.h"
#include "data/tables/cvr.h"
#include "data/tables/cvrv.h"
#include "data/tables/ogr.h"
#include "demo/catalogue.h"
#include "demo/configuration.h"
#include "demo/contributions.h"
#include "demo/incometax.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "runtime/table.h"

namespace demo {

bool put_concept(const ConceptRow& c) {
    // Every concept written here is one of the standard configuration's.
    if (!upsert(CPTE, CPTE.CPTELLAVE, [&] { CPTE.CONCEPTO = c.code; })) return false;
    return upsert(CPT, CPT.CPTLLAVE, [&] {
        CPT.CONCEPTO = c.code;
        CPT.DESCRIPCION = c.description;
        CPT.DES_CORTA = c.code;
        CPT.TIPO = c.kind;
        CPT.POL_PERIOD = c.pay_policy;
        CPT.POL_DEF = c.settlement_policy;
        CPT.FACTOR = c.factor;
        CPT.VALOR = c.value;
        CPT.POL_RESTRIC = c.restriction;
        CPT.MOD_PREST = c.loan_module;
        CPT.MOD_AHORRO = "N";
        CPT.DSCT_PEND = "N";
        CPT.AGRUP_TRAB = c.worker_grouping;
        CPT.DATO = c.grouping_datum;
        CPT.TABLA = c.rate_table;
    });
}

bool put_concept_variable(const ConceptVariableRow& v) {
    return upsert(CVR, CVR.CVRLLAVE, [&] {
        CVR.CONCEPTO = v.concept_code;
        CVR.RELACION = v.relation;
        CVR.ARGUMENTO = v.argument;
        CVR.VARIABLE_ = v.variable;
        CVR.TP_VARIABLE = v.type;
        CVR.DATO = v.value;
        CVR.DESCRIPCION = v.description;
    });
}

bool put_agreement_variable(std::string_view agreement, const ConceptVariableRow& v) {
    return upsert(CVRV, CVRV.CVRVLLAVE, [&] {
        CVRV.CONVENIO = agreement;
        CVRV.CONCEPTO = v.concept_code;
        CVRV.RELACION = v.relation;
        CVRV.ARGUMENTO = v.argument;
        CVRV.VARIABLE_ = v.variable;
        CVRV.TP_VARIABLE = v.type;
        CVRV.DATO = v.value;
    });
}

bool put_grouping_member(std::string_view employee, std::string_view grouping,
                         std::string_view datum, std::string_view description) {
    return upsert(OGR, OGR.OGRLLAVE, [&] {
        OGR.OFICIO = employee;
        OGR.AGRUPACION = grouping;
        OGR.DATO = datum;
        OGR.DESCRIPCION = description;
    });
}

bool make_conceptvars_demo() {
    return make_conceptvars_rows(true);
}

bool make_conceptvars_rows(bool people) {
    // The overtime and Sunday work the concepts below name are the catalogue's.
    if (!make_hour_rows()) return false;
    const std::vector<ConceptRow> concepts = {
        // The final settlement pays the salary and the transport subsidy pending at the
        // retirement and takes the contributions on them.
        {"0001", "Salario básico", "1", "LQ001", "LDF06"},
        // The allowance policy paid by time, settled over the month (its variables below);
        // the subsidy already leaves out the vacation days, so a leave or a return is paid
        // as computed and a fortnight wholly on vacation is not paid.
        {"0020", "Subsidio de transporte", "1", "LQ26A", "LDF10", 0, "N", 1500, "RTNNC"},
        // Piece work: the units reported at the value of their labour in the generic table.
        {"0032", "Trabajo a destajo", "1", "LQ002", ""},
        {"0040", "Auxilio de alimentación", "1", "LQ090", ""},
        // A bonus that is not salary, paid as reported.
        {"0050", "Bonificación no salarial", "1", "LQ090", ""},
        // The paid rest of Sundays and holidays of the employees paid by the hour.
        {"0060", "Descanso dominical y festivo", "1", "LQ030", ""},
        // A monthly allowance that is not salary, topped up to its value in the month's
        // second fortnight.
        {"0061", "Auxilio de conectividad", "1", "LQ090", ""},
        // What the month pays outside salary above 40 % of all its pay joins the
        // contribution base (the law holds it for every company); a line of the base alone,
        // in kind, that pays nothing. Numbered after every payment of the month it weighs
        // (the commissions, the bonuses) and before the contributions that take it.
        {"0590", "Exceso no salarial base de cotización", "1", "LQ090", ""},
        // Severance and its interest, settled only at the end of the employment; the
        // interest comes after severance, whose figures it takes.
        {"0400", "Cesantías", "1", "", "LDF01"},
        {"0401", "Intereses sobre cesantías", "1", "", "LDF02"},
        // The vacations owed at the retirement, paid in money.
        {"0410", "Vacaciones compensadas", "1", "", "LDF03"},
        // The indemnity of a dismissal without just cause, settled only at the end.
        {"0420", "Indemnización por despido", "1", "", "LDF05"},
        // The service bonus of the semester of the retirement.
        {"0430", "Prima de servicios", "1", "", "LDF04"},
        // The company's vacation bonus of the vacations owed at the retirement.
        {"0450", "Prima de vacaciones", "1", "", "LDF16"},
        // A share of the salary in force by the equality factor, for the employees named
        // below, prorated by the days of entry and retirement.
        {"0071", "Bonificación de igualdad salarial", "1", "LQ010", ""},
        // A percentage of the month's salary, at least the minimum wage, capped, for the
        // employees of the grouping "EDUCA".
        {"0072", "Auxilio educativo", "1", "LQ011", ""},
        // The vacation days paid in money, at the hourly salary in force.
        {"0073", "Vacaciones en dinero", "1", "LQ058", ""},
        // An attendance bonus per net worked day of the period, its value per day by the
        // month salary's bracket, for the employees of the grouping "ASIST".
        {"0130", "Bonificación de asistencia", "1", "LQ011", ""},
        // The service bonus of the semester, paid in the fortnight that ends it (the second of
        // June and of December); numbered after the commissions and their rest pay, which
        // its average takes from the fortnight being computed.
        {"0104", "Prima de servicios", "1", "LQ092", ""},
        // The seniority bonus by the table "PA", paid when the employee leaves on vacation.
        {"0080", "Prima de antigüedad", "1", "LQ007", ""},
        // On-call hours at 12,000 an hour, one movement line per report, dated by it and in
        // its cost centre.
        {"0500", "Horas de disponibilidad", "1", "LQ014", "", 0, "N", 12000},
        // The achievement bonus of an integral salary's benefits template, on the amount
        // achieved reported against the template line's budget.
        {"0501", "Bonificación por cumplimiento", "1", "LQ010", ""},
        // The employee's health and pension contributions, to the employees affiliated to
        // social security with an enrolment in the service, each at the rate of its own
        // table, by the engine on the contribution base.
        {"1001", "Aporte salud empleado", "2", "LQ67S", "LDF07", 0, "N", 0, "", kSocialSecurity,
         "S", kHealthRateTable},
        {"1002", "Aporte pensión empleado", "2", "LQ67S", "LDF07", 0, "N", 0, "", kSocialSecurity,
         "S", kPensionRateTable},
        {"1100", "Retención en la fuente", "2", "LQ074", "LDF74"},
        // The withholding on the indemnity of a final settlement, apart from the month's.
        {"1030", "Retención sobre indemnización", "2", "", "LDF91"},
        // The union dues of the members of the union SINTRADEMO, a percentage of the
        // period's basic salary by their membership.
        {"1300", "Cuota sindical", "2", "LQ012", ""},
        // The fixed monthly contribution of the members of the employees' fund FONDEMO,
        // split over the month's fortnights.
        {"1320", "Aporte fondo de empleados", "2", "LQ012", ""},
        // The employees' fund's share of the salary settled at the retirement, for the
        // members who contribute a percentage.
        {"0720", "Fondo de empleados en liquidación", "2", "", "LDF18"},
    };
    for (const auto& c : concepts) {
        if (!put_concept(c)) return false;
    }
    const std::vector<ConceptVariableRow> variables = {
        {"0001", "NO", "NO", "Debug", "0", "Numerica", "Traza del concepto"},
        {"0001", "NO", "NO", "PROMPRORRATEO", "0", "Numerica", "Prorratear acumulados"},
        // Absences and incapacities come off the basic salary day type by day type.
        {"0001", "NO", "NO", "Pm1Ps2", "I", "Alfanumerica", "Restar ausencias por tipo de día"},
        // Only the absence types the basic takes off ("RESTA_BASICO"): a paid leave (art. 57
        // CST, Ley 1280 de 2009) is paid as days of work.
        {"0001", "NO", "NO", "NoBusAPE", "S", "Alfanumerica", "Solo ausencias que descuenta"},
        // An incapacity or a leave that reaches February's last day takes the days that
        // complete the commercial month's 30 off the basic: the incapacity pays them.
        {"0001", "NO", "NO", "Ine:RestaDiasFeb", "S", "Alfanumerica",
         "Incapacidad hasta fin de febrero"},
        {"0001", "NO", "NO", "BusAusFeb", "S", "Alfanumerica", "Ausencia hasta fin de febrero"},
        // The month's rounding adjustment: once the first fortnight is closed, the second
        // pays what makes the month's hours at the hourly salary; the vacation enjoyed
        // (grouping "AJUB") justifies hours of the month too.
        {"0001", "NO", "NO", "AjusteBasico", "S", "Alfanumerica", "Ajuste al peso del mes"},
        {"0001", "NO", "NO", "Agrup_AjustBas", "AJUB", "Alfanumerica",
         "Novedades que justifican horas"},
        {"0001", "NO", "NO", "Agrup_Bas", "BASI", "Alfanumerica", "Salario básico del mes"},
        // The final settlement pays the days from the last payment to the retirement in
        // months of 30 days.
        {"0001", "NO", "NO", "Ldf:TipCld", "C", "Alfanumerica", "Calendario comercial"},
        // The union members' basic pay carries the union dues.
        {"0001", "OG", "SINDICATO", "CuotaSindical", "S", "Alfanumerica",
         "Descontar cuota sindical"},
        // Transport subsidy up to two legal minimum wages of basic salary for the fortnightly
        // payroll: fifteen days a fortnight at the year's subsidy, in proportion to the hours
        // of the basic salary (105 a full fortnight). In the month's second fortnight the
        // month is settled again: the subsidy for the month's hours of the basic salary,
        // less what the month already paid, so that the month adds to the monthly figure.
        {"0020", "TN", "01", "NSalTope", "2", "Numerica", "Tope en salarios mínimos"},
        {"0020", "NO", "NO", "Ctl_min", "S", "Alfanumerica", "Control del tope"},
        {"0020", "NO", "NO", "SalariosTope", "Legal", "Alfanumerica", "Salario mínimo legal"},
        {"0020", "NO", "NO", "VerSalBas", "S", "Alfanumerica", "Salario básico contra el tope"},
        // The commissions and piece work of the month join the basic salary against the cap
        // (they are salary, art. 127 CST): those the month already paid and the period's
        // novelties, computed after the subsidy.
        {"0020", "NO", "NO", "AgrupVarMes", "DSVA", "Alfanumerica", "Salario variable del mes"},
        {"0020", "NO", "NO", "Vlr_Sub", "1500", "Numerica", "Quince días la quincena (x 100)"},
        {"0020", "NO", "NO", "TpPago", "T", "Alfanumerica", "Pago por tiempo"},
        {"0020", "NO", "NO", "Agrup_Cpt_BH", "BASI", "Alfanumerica", "Horas trabajadas"},
        {"0020", "NO", "NO", "Tiempoigual", "S", "Alfanumerica", "Quincena completa"},
        {"0020", "NO", "NO", "GrbHoras", "S", "Alfanumerica", "Graba las horas"},
        {"0020", "NO", "NO", "Reliquida", "V", "Alfanumerica", "Reliquida el mes"},
        {"0020", "NO", "NO", "Agrup_Rel", "SUBT", "Alfanumerica", "Subsidio ya pagado"},
        // E011's basic salary is the hours she reports, not her days: she is paid by the days
        // of each fortnight (15, less the days off; the 31st is not a day of the subsidy),
        // without the month's settlement, which counts the basic salary's hours.
        // The demo company pays Bernardo Ruiz (E002) the subsidy on his basic salary alone,
        // his commissions left out: more than the law asks (art. 13 CST).
        {"0020", "EM", "E002", "AgrupVarMes", "N", "Alfanumerica", "Tope sobre el básico"},
        {"0020", "EM", "E011", "TpPago", "D", "Alfanumerica", "Pago por días"},
        {"0020", "EM", "E011", "Reliquida", "N", "Alfanumerica", "Sin reliquidación"},
        {"0020", "NO", "NO", "TpOrdinario", "P", "Alfanumerica", "Días de la quincena"},
        {"0020", "NO", "NO", "MnjDiasLab", "S", "Alfanumerica", "Días laborados"},
        {"0020", "NO", "NO", "Sin31", "S", "Alfanumerica", "Sin el día 31"},
        {"0020", "NO", "NO", "DesRegreso", "S", "Alfanumerica", "El día de regreso se trabaja"},
        // The final settlement pays one day's subsidy of the year (the month's subsidy per
        // day of the payroll type) a day in months of 30 days, to a monthly salary up to
        // the two minimum wages of system variable 2, rounded to the peso.
        {"0020", "NO", "NO", "Ldf:VlrDia", "100", "Numerica", "Un día de subsidio (x 100)"},
        {"0020", "NO", "NO", "Ldf:TipCld", "C", "Alfanumerica", "Calendario comercial"},
        {"0020", "NO", "NO", "Ldf:N_Var_Sys", "2", "Numerica", "Tope: variable del sistema 2"},
        {"0020", "NO", "NO", "Ldf:REDONDEO", "U", "Alfanumerica", "Al peso"},
        {"0032", "NO", "NO", "SoloNVN", "S", "Alfanumerica", "Solo con novedad reportada"},
        {"0032", "NO", "NO", "LiqIndv", "N", "Alfanumerica", "Una línea por labor"},
        {"0032", "NO", "NO", "CalcuLabor", "S", "Alfanumerica", "Valor por labor"},
        // The food allowance: 5 % of the month's basic salary less what the month already
        // paid of it, for the employees the company lists (those who earn about the minimum
        // wage). Its base grouping takes the basic salary of the month so far and, against
        // it, twenty times the allowance already paid (the basic on which it was paid).
        {"0040", "NO", "NO", "TpBase", "BM", "Alfanumerica", "Base: agrupación del mes"},
        {"0040", "NO", "NO", "Agrup_Cpt_AC", "ALIM", "Alfanumerica", "Agrupación de la base"},
        {"0040", "NO", "NO", "Operacion", "%", "Alfanumerica", "Porcentaje de la base"},
        {"0040", "NO", "NO", "Porcentaje", "500", "Numerica", "5 % (dividido por 100)"},
        {"0040", "NO", "NO", "MnjAgrupEmp", "S", "Alfanumerica", "Solo empleados listados"},
        {"0040", "EM", "E001", "AgrupEmp", "ALIM", "Alfanumerica", "Recibe auxilio"},
        {"0040", "EM", "E009", "AgrupEmp", "ALIM", "Alfanumerica", "Recibe auxilio"},
        {"0040", "EM", "E010", "AgrupEmp", "ALIM", "Alfanumerica", "Recibe auxilio"},
        {"0050", "NO", "NO", "RespetarNVN", "S", "Alfanumerica", "Valor reportado"},
        // Sundays and holidays for E011, each counted by its own day (the calendar's rest
        // days not taken off); a Sunday is lost when the six days before it have fewer than
        // 42 hours worked, the holidays counting as worked.
        {"0060", "EM", "E011", "TiposdeDias", "DF", "Alfanumerica", "Domingos y festivos"},
        {"0060", "NO", "NO", "DiasLab", "TND", "Alfanumerica", "Días del descanso"},
        {"0060", "NO", "NO", "DiasLabH", "TND", "Alfanumerica", "Días de la semana"},
        {"0060", "NO", "NO", "ControlSemPdS", "S", "Alfanumerica", "Control por domingo"},
        {"0060", "NO", "NO", "HorasCtl", "42", "Numerica", "Horas de la semana"},
        // 150,000 a month to E011, paid in the second fortnight (period condition 1) less
        // what the month's earlier periods paid of it.
        {"0061", "NO", "NO", "TpBase", "VF", "Alfanumerica", "Base: valor fijo del mes"},
        {"0061", "NO", "NO", "Agrup_Cpt_AC", "CONE", "Alfanumerica", "Pagado en el mes"},
        {"0061", "EM", "E011", "ValorFijo", "15000000", "Numerica", "Valor del mes (x 100)"},
        {"0061", "NO", "NO", "N_Con_Per", "1", "Numerica", "Solo segunda quincena"},
        // The month's non-salary pay above 40 % of all its pay, less what the month's
        // earlier periods already took of it.
        {"0590", "NO", "NO", "TpBase", "BNS", "Alfanumerica", "Base: exceso no salarial"},
        {"0590", "NO", "NO", "Agrup_Cpt_AC", "BSAL", "Alfanumerica", "Pagos salariales"},
        {"0590", "NO", "NO", "Agrup_Cpt_NS", "BNSA", "Alfanumerica", "Pagos no salariales"},
        {"0590", "NO", "NO", "Agrup_Cpt_Pag", "EXNS", "Alfanumerica", "Exceso ya tomado"},
        {"0590", "NO", "NO", "Especie", "B", "Alfanumerica", "Solo base, no se paga"},
        // Severance under the annual consolidation since the last consolidation, on the
        // monthly salary (unchanged in the year) with the year's transport subsidy for a
        // salary up to two minimum wages, rounded to the peso.
        {"0400", "NO", "NO", "Ldf:Ley50", "S", "Alfanumerica", "Consolidación anual"},
        {"0400", "NO", "NO", "Ldf:MnjDiaSalpro", "U", "Alfanumerica",
         "Promedio desde la última consolidación"},
        {"0400", "NO", "NO", "Ldf:Tipo_Sal", "B", "Alfanumerica", "Salario básico"},
        // With the average of the variable salary since the last consolidation (art. 253 CST).
        {"0400", "NO", "NO", "Ldf:Agrup_Cpt_BsV", "SVAR", "Alfanumerica",
         "Promedio del salario variable"},
        {"0400", "NO", "NO", "Ldf:VlrSub", "1", "Numerica",
         "Con el subsidio de transporte del año"},
        {"0400", "NO", "NO", "Prs:Tp_salMin", "I", "Alfanumerica",
         "Tope del subsidio en la variable"},
        {"0400", "NO", "NO", "Prs:N_salarios_Min", "200", "Numerica",
         "Hasta dos salarios mínimos (por 100)"},
        {"0400", "NO", "NO", "Ldf:REDONDEO", "U", "Alfanumerica", "Al peso"},
        {"0401", "NO", "NO", "Ldf:REDONDEO", "U", "Alfanumerica", "Al peso"},
        // The vacations owed: 15 days a year of service, less the days enjoyed, not rounded,
        // on the basic salary.
        {"0410", "NO", "NO", "Ldf:DiaVac", "15", "Numerica", "Días por año de servicio"},
        {"0410", "NO", "NO", "Ldf:RedondeoDias", "N", "Alfanumerica", "Días sin redondear"},
        {"0410", "NO", "NO", "Ldf:Tipo_Sal", "B", "Alfanumerica", "Salario básico"},
        // With the average of the variable pay of the last year, without overtime and rest
        // days (art. 189 and 192 CST).
        {"0410", "NO", "NO", "Ldf:Agrup_Cpt_BsV", "VAVA", "Alfanumerica",
         "Promedio de los pagos variables del año"},
        {"0410", "NO", "NO", "Ldf:REDONDEO", "U", "Alfanumerica", "Al peso"},
        // The indemnity of an open-ended contract by the legal rule, in months of 30 days,
        // on the monthly salary at the retirement date: the days of table "ID" (30 the first
        // year, 20 each further year), or of "IS" (20 and 15) above ten minimum wages.
        {"0420", "NO", "NO", "Ldf:TipCld", "C", "Alfanumerica", "Calendario comercial"},
        {"0420", "NO", "NO", "Ldf:TipoSal", "B", "Alfanumerica", "Salario básico"},
        {"0420", "NO", "NO", "Ldf:Dias_Indem", "360", "Numerica", "Días por año de servicio"},
        {"0420", "NO", "NO", "Ldf:Tabla", "ID", "Alfanumerica", "Tabla de indemnización"},
        {"0420", "NO", "NO", "Ldf:Nslmin", "10", "Numerica", "Salarios mínimos de la otra tabla"},
        {"0420", "NO", "NO", "Ldf:OtrTbl", "IS", "Alfanumerica", "Tabla sobre diez mínimos"},
        // The service bonus: 15 days per semester of 180 from the first day of the semester
        // of the retirement, on the monthly salary with the year's transport subsidy, less
        // what the payroll paid of it in the semester, rounded to the peso.
        {"0430", "NO", "NO", "ldf:Dias_Pag", "1500", "Numerica", "Días por semestre (x 100)"},
        {"0430", "NO", "NO", "Ldf:MnjFechasInf", "Semestre", "Alfanumerica",
         "Fecha 99: inicio del semestre"},
        {"0430", "NO", "NO", "Ldf:F_UlPag", "99", "Numerica", "Último pago: inicio del semestre"},
        {"0430", "NO", "NO", "Ldf:F_IniAcu", "99", "Numerica", "Acumulado desde el semestre"},
        {"0430", "NO", "NO", "Ldf:AgrupRestar", "PRPA", "Alfanumerica", "Prima ya pagada"},
        {"0430", "NO", "NO", "Ldf:Tipo_Sal", "B", "Alfanumerica", "Salario básico"},
        // With the average of the semester's variable salary (art. 306 CST).
        {"0430", "NO", "NO", "Ldf:Agrup_Cpt_BsV", "SVAR", "Alfanumerica",
         "Promedio del salario variable del semestre"},
        {"0430", "NO", "NO", "Ldf:VlrSub", "1", "Numerica",
         "Con el subsidio de transporte del año"},
        {"0430", "NO", "NO", "Prs:Tp_salMin", "I", "Alfanumerica",
         "Tope del subsidio en la variable"},
        {"0430", "NO", "NO", "Prs:N_salarios_Min", "200", "Numerica",
         "Hasta dos salarios mínimos (por 100)"},
        {"0430", "NO", "NO", "Ldf:REDONDEO", "U", "Alfanumerica", "Al peso"},
        // The vacation bonus: 7 days for each 15 vacation days owed by the service time,
        // less the vacation days already paid, days to two decimals with their hours, on the
        // basic salary, rounded to the peso.
        // No law gives it either: a final settlement leaves it out until the office turns it
        // on ("Ldf:Liquida" "S").
        {"0450", "NO", "NO", "Ldf:Liquida", "N", "Alfanumerica", "Prima extralegal: no se liquida"},
        {"0450", "NO", "NO", "Ldf:DiasVac", "R", "Alfanumerica", "Proporcional al tiempo"},
        {"0450", "NO", "NO", "Ldf:Dias_Vac", "1500", "Numerica", "Días de vacaciones (x 100)"},
        {"0450", "NO", "NO", "Ldf:Dias_Pag", "700", "Numerica", "Días de prima (x 100)"},
        {"0450", "NO", "NO", "Ldf:RedondeoDias", "S", "Alfanumerica", "Días a dos decimales"},
        {"0450", "NO", "NO", "Ldf:GrbHrs", "S", "Alfanumerica", "Con las horas de los días"},
        {"0450", "NO", "NO", "Ldf:Tipo_Sal", "B", "Alfanumerica", "Salario básico"},
        {"0450", "NO", "NO", "Ldf:REDONDEO", "U", "Alfanumerica", "Al peso"},
        // The equality share: 5 % (the factor is divided by 100,000,000) of the period's
        // salary in force, for E005 and E006, without the days before a hire or from a
        // retirement.
        {"0071", "EM", "E005", "AplicFactIgu", "S", "Alfanumerica", "Aplica factor de igualdad"},
        {"0071", "EM", "E006", "AplicFactIgu", "S", "Alfanumerica", "Aplica factor de igualdad"},
        {"0071", "NO", "NO", "Factor", "500000000", "Numerica", "5 % del salario"},
        {"0500", "NO", "NO", "LiqIndiv", "H", "Alfanumerica", "Una línea por novedad"},
        {"0500", "NO", "NO", "TpValor", "H", "Alfanumerica", "Horas por el valor del concepto"},
        {"0071", "NO", "NO", "Ctl_Ing", "S", "Alfanumerica", "Días de ingreso y retiro"},
        // The education aid: 5 % ("500" hundredths of a percent) of the month's salary,
        // raised to the minimum wage, at most 100,000 a fortnight.
        {"0072", "NO", "NO", "TpPorcSal", "B", "Alfanumerica", "Base: salario del mes"},
        {"0072", "NO", "NO", "PorcSal", "500", "Numerica", "5 % (centésimas de %)"},
        {"0072", "NO", "NO", "CtlMinimo", "VSY", "Alfanumerica", "Mínimo: salario mínimo legal"},
        {"0072", "NO", "NO", "MnjTope", "TOPE", "Alfanumerica", "Tope en valor"},
        {"0072", "NO", "NO", "VlrTope", "100000", "Numerica", "Tope por quincena"},
        {"0072", "NO", "NO", "AgrEmp", "EDUCA", "Alfanumerica", "Solo empleados listados"},
        {"0072", "NO", "NO", "AgrDato", "S", "Alfanumerica", "Dato de la agrupación"},
        {"0130", "NO", "NO", "DiasLabTab", "T", "Alfanumerica", "Días netos trabajados"},
        {"0130", "NO", "NO", "TABLAIMP", "AS", "Alfanumerica", "Valor diario por salario"},
        {"0130", "NO", "NO", "AgrEmp", "ASIST", "Alfanumerica", "Solo empleados listados"},
        {"0130", "NO", "NO", "AgrDato", "S", "Alfanumerica", "Dato de la agrupación"},
        // The legal service bonus: 15 days of salary a semester of 180 commercial days,
        // prorated by the days worked, on the semester's average of everything that is
        // salary with the transport subsidy paid (grouping "PRIM", the fortnight being
        // computed included); only in the period that ends the semester; not to the integral
        // salary.
        {"0104", "NO", "NO", "MnjFechasInf", "SEMESTRE", "Alfanumerica", "Semestre en curso"},
        {"0104", "NO", "NO", "F_FinSem", "99", "Numerica", "Último día del semestre"},
        {"0104", "NO", "NO", "Dias_Sem", "180", "Numerica", "Días del semestre"},
        {"0104", "NO", "NO", "Dias_Pag", "15", "Numerica", "Días a pagar por semestre"},
        {"0104", "NO", "NO", "TipCld", "C", "Alfanumerica", "Calendario comercial"},
        {"0104", "NO", "NO", "N_Con_Per", "6", "Numerica",
         "Solo la quincena que cierra el semestre"},
        {"0104", "NO", "NO", "Tipo_Sal", "P", "Alfanumerica", "Promedio del semestre"},
        {"0104", "NO", "NO", "Agrup_Cpt_AC", "PRIM", "Alfanumerica",
         "Pagos salariales del semestre"},
        {"0104", "NO", "NO", "Prs:AcuHrsDias", "D", "Alfanumerica", "Con la quincena en curso"},
        {"0104", "NO", "NO", "Prs:Tp_salMin", "I", "Alfanumerica",
         "Tope del subsidio en la variable"},
        {"0104", "NO", "NO", "Prs:N_salarios_Min", "200", "Numerica",
         "Hasta dos salarios mínimos (por 100)"},
        {"0104", "NO", "NO", "TipAu", "M", "Alfanumerica", "Restar ausencias del semestre"},
        {"0104", "NO", "NO", "RestaTodasAus", "S", "Alfanumerica", "Todas las ausencias"},
        {"0104", "NO", "NO", "Fi_Au", "99", "Numerica", "Desde el inicio del semestre"},
        {"0104", "NO", "NO", "Ff_Au", "99", "Numerica", "Hasta el fin del semestre"},
        // The demo keeps no pay of the semester before December for these employees (their
        // salary is fixed): the basic salary in force, with the year's transport subsidy up
        // to two minimum wages.
        {"0104", "EM", "E006", "Tipo_Sal", "B", "Alfanumerica", "Salario en vigor"},
        {"0104", "EM", "E006", "VlrSub", "1", "Numerica", "Con el subsidio del año"},
        {"0104", "EM", "E006", "Agrup_Cpt_AC", "", "Alfanumerica", "Sin promedio"},
        {"0104", "EM", "E007", "Tipo_Sal", "B", "Alfanumerica", "Salario en vigor"},
        {"0104", "EM", "E007", "VlrSub", "1", "Numerica", "Con el subsidio del año"},
        {"0104", "EM", "E007", "Agrup_Cpt_AC", "", "Alfanumerica", "Sin promedio"},
        {"0104", "EM", "E009", "Tipo_Sal", "B", "Alfanumerica", "Salario en vigor"},
        {"0104", "EM", "E009", "VlrSub", "1", "Numerica", "Con el subsidio del año"},
        {"0104", "EM", "E009", "Agrup_Cpt_AC", "", "Alfanumerica", "Sin promedio"},
        {"0104", "EM", "E010", "Tipo_Sal", "B", "Alfanumerica", "Salario en vigor"},
        {"0104", "EM", "E010", "VlrSub", "1", "Numerica", "Con el subsidio del año"},
        {"0104", "EM", "E010", "Agrup_Cpt_AC", "", "Alfanumerica", "Sin promedio"},
        {"0104", "EM", "E011", "Tipo_Sal", "B", "Alfanumerica", "Salario en vigor"},
        {"0104", "EM", "E011", "VlrSub", "1", "Numerica", "Con el subsidio del año"},
        {"0104", "EM", "E011", "Agrup_Cpt_AC", "", "Alfanumerica", "Sin promedio"},
        {"0104", "EM", "E004", "Npag", "S", "Alfanumerica", "Salario integral: sin prima"},
        // The union dues: the membership's percentage of the basic salary of the period less
        // its days of absence, incapacity and vacation of every day type, in the second
        // fortnight of the month; in a first fortnight only for a member on vacation who
        // comes back after the month ends.
        {"1300", "NO", "NO", "Asociacion", "SINT", "Alfanumerica", "Sindicato SINTRADEMO"},
        {"1300", "NO", "NO", "Pm1Ps1", "B", "Alfanumerica", "Base: básico del periodo"},
        {"1300", "NO", "NO", "Pm1Ps2", "T", "Alfanumerica", "Sin días perdidos"},
        {"1300", "NO", "NO", "TipoDiasRest", "T", "Alfanumerica",
         "Ausencias, incapacidades y vacaciones"},
        {"1300", "NO", "NO", "TiposdeDias", "HDF", "Alfanumerica", "Todos los tipos de día"},
        {"1300", "NO", "NO", "N_Con_Per", "1", "Numerica", "Solo segunda quincena"},
        {"1300", "NO", "NO", "RestVac", "IV", "Alfanumerica",
         "En vacaciones hasta después del mes"},
        // The seniority bonus: the bracket of table "PA" that the years of service to the end
        // of the period reach, a percentage of the fortnight's hours at the hourly salary in
        // force, only in the period in which the employee leaves on vacation, and only in
        // first fortnights (a vacation record still to be paid keeps its leave state in the
        // month's second fortnight while the first one is open).
        {"0080", "NO", "NO", "CtrolVac", "S", "Alfanumerica", "Solo al salir a vacaciones"},
        {"0080", "NO", "NO", "N_Con_Per", "4", "Numerica", "Solo primera quincena"},
        {"0080", "NO", "NO", "TablaAntg", "PA", "Alfanumerica", "Tabla de antigüedad"},
        {"0080", "NO", "NO", "Tipo_ctl", "A", "Alfanumerica", "Años al final del periodo"},
        {"0080", "NO", "NO", "Tipo_Sal", "H", "Alfanumerica", "Salario por hora vigente"},
        // The employees' fund: the membership's fixed value over the month's periods.
        {"1320", "NO", "NO", "Asociacion", "FEMP", "Alfanumerica", "Fondo de empleados FONDEMO"},
        {"1320", "NO", "NO", "TpVlrFijo", "M", "Alfanumerica", "Valor fijo repartido en el mes"},
        // The employees' fund in a final settlement: the membership's percentage of the
        // salary payments settled.
        {"0720", "NO", "NO", "ldf:Asociacion", "FEMP", "Alfanumerica",
         "Fondo de empleados FONDEMO"},
        {"0720", "NO", "NO", "Ldf:TipoASE", "A", "Alfanumerica", "Porcentaje de una agrupación"},
        {"0720", "NO", "NO", "ldf:AgrupAse", "BSAL", "Alfanumerica", "Pagos salariales liquidados"},
        // Withholding by procedure 1, except the integral-salary employee by procedure 2.
        {"1100", "EM", "E004", "Procedimiento", "2", "Numerica", "Procedimiento de retención"},
        {"1100", "NO", "NO", "Procedimiento", "1", "Numerica", "Procedimiento de retención"},
    };
    for (const auto& v : variables) {
        // An employee's own rows are the demo's people.
        if (!people && v.relation == "EM") continue;
        if (!put_concept_variable(v)) return false;
    }
    // What no law gives (a seniority bonus, the allowances and bonuses of one company) is off
    // until the office names who earns it: "SoloPag" "S" for everyone, or for a grouping of
    // employees (relation OG). The demo company pays each of its own to whom it names.
    for (const char* code : {"0040", "0061", "0071", "0072", "0080", "0130", "0501"}) {
        if (!put_concept_variable({code, "NO", "NO", "MnjSoloPag", "S", "Alfanumerica",
                                   "Extralegal: solo a quien se le activa"}) ||
            (people && !put_concept_variable({code, "NO", "NO", "SoloPag", "S", "Alfanumerica",
                                              "Activado en la compañía"}))) {
            return false;
        }
    }
    if (people && !put_concept_variable({"0450", "NO", "NO", "Ldf:Liquida", "S", "Alfanumerica",
                                         "Prima de vacaciones de la compañía"})) {
        return false;
    }
    // The salary and non-salary pay of the month that the non-salary excess compares: the
    // salary is the contribution base's (commissions and their rest, the vacation enjoyed,
    // the incapacities as paid).
    for (const GroupingRow& g : {GroupingRow{"BSAL", "0001", "Pagos salariales"},
                                 GroupingRow{"BSAL", "0030", "Pagos salariales"},
                                 GroupingRow{"BSAL", "0031", "Pagos salariales"},
                                 GroupingRow{"BSAL", "0032", "Pagos salariales"},
                                 GroupingRow{"BSAL", "0035", "Pagos salariales"},
                                 GroupingRow{"BSAL", "0060", "Pagos salariales"},
                                 GroupingRow{"BSAL", "0101", "Pagos salariales"},
                                 GroupingRow{"BSAL", "0102", "Pagos salariales"},
                                 GroupingRow{"BSAL", "0103", "Pagos salariales"},
                                 GroupingRow{"BSAL", "0140", "Pagos salariales"},
                                 GroupingRow{"BNSA", "0050", "Pagos no salariales"},
                                 GroupingRow{"BNSA", "0061", "Pagos no salariales"},
                                 GroupingRow{"BNSA", "0580", "Pagos no salariales"},
                                 GroupingRow{"EXNS", "0590", "Exceso no salarial del mes"},
                                 GroupingRow{"CONE", "0061", "Auxilio de conectividad"}}) {
        if (!put_grouping(g)) return false;
    }
    for (const char* member : {"E001", "E003"}) {
        if (!people) break;
        if (!put_grouping_member(member, "EDUCA", "S", "Auxilio educativo")) return false;
    }
    for (const char* member : {"E002", "E009", "E010"}) {
        if (!people) break;
        if (!put_grouping_member(member, "ASIST", "S", "Bonificación de asistencia")) return false;
    }
    // The attendance bonus's value per day (table "AS"): 5,000 up to two million pesos of
    // month salary, 3,000 above.
    for (const TaxBracketRow& b : {TaxBracketRow{"AS", 0, 2000000, {5000}},
                                   TaxBracketRow{"AS", 2000000.01, 9999999999.0, {3000}}}) {
        if (!put_tax_bracket(b)) return false;
    }
    for (const char* member : {"E002", "E007"}) {
        if (!people) break;
        if (!put_grouping_member(member, "SINDICATO", "SINTRADEMO", "Sindicato de trabajadores"))
            return false;
    }
    return true;
}

}  // namespace demo
