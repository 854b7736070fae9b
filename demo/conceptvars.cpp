#include "demo/conceptvars.h"

#include <vector>

#include "data/tables/cpt.h"
#include "data/tables/cpte.h"
#include "data/tables/cvr.h"
#include "data/tables/cvrv.h"
#include "data/tables/ogr.h"
#include "demo/configuration.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "setup/reference/reference.h"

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
    // The standard configuration's concepts, their variables and groupings, from its files as
    // init loads them (rows already there are kept).
    if (people) {
        std::vector<reference::Loaded> loaded;
        if (!reference::load_standard({"CPT", "CVR", "CAD"}, "DEMO", loaded)) {
            for (const reference::Loaded& l : loaded) {
                if (!l.fault.empty()) {
                    rt::set_error(rt::kRecordNotFound, l.type + ": " + l.fault);
                    break;
                }
            }
            return false;
        }
    }
    // The attendance bonus's value per day (table "AS") is a row of the standard
    // configuration's file of range tables.
    if (!people) return true;

    // The demo company's own settings of the standard concepts, employee by employee.
    const std::vector<ConceptVariableRow> own = {
        // The demo company pays Bernardo Ruiz (E002) the subsidy on his basic salary alone,
        // his commissions left out: more than the law asks (art. 13 CST). E011's basic salary
        // is the hours she reports, not her days: she is paid by the days of each fortnight
        // (15, less the days off; the 31st is not a day of the subsidy), without the month's
        // settlement, which counts the basic salary's hours.
        {"0020", "EM", "E002", "AgrupVarMes", "N", "Alfanumerica", "Tope sobre el básico"},
        {"0020", "EM", "E011", "TpPago", "D", "Alfanumerica", "Pago por días"},
        {"0020", "EM", "E011", "Reliquida", "N", "Alfanumerica", "Sin reliquidación"},
        // The food allowance to the employees who earn about the minimum wage.
        {"0040", "EM", "E001", "AgrupEmp", "ALIM", "Alfanumerica", "Recibe auxilio"},
        {"0040", "EM", "E009", "AgrupEmp", "ALIM", "Alfanumerica", "Recibe auxilio"},
        {"0040", "EM", "E010", "AgrupEmp", "ALIM", "Alfanumerica", "Recibe auxilio"},
        // Sundays and holidays for E011, each counted by its own day (the calendar's rest
        // days not taken off).
        {"0060", "EM", "E011", "TiposdeDias", "DF", "Alfanumerica", "Domingos y festivos"},
        // 150,000 a month of connectivity allowance to E011.
        {"0061", "EM", "E011", "ValorFijo", "15000000", "Numerica", "Valor del mes (x 100)"},
        // The equality share for E005 and E006.
        {"0071", "EM", "E005", "AplicFactIgu", "S", "Alfanumerica", "Aplica factor de igualdad"},
        {"0071", "EM", "E006", "AplicFactIgu", "S", "Alfanumerica", "Aplica factor de igualdad"},
        // The demo keeps no pay of the semester before December for these employees (their
        // salary is fixed): the service bonus on the basic salary in force, with the year's
        // transport subsidy up to two minimum wages; none to the integral salary.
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
        // Withholding by procedure 2 for the integral-salary employee.
        {"1100", "EM", "E004", "Procedimiento", "2", "Numerica", "Procedimiento de retención"},
    };
    for (const auto& v : own) {
        if (!put_concept_variable(v)) return false;
    }
    // What no law gives is off in the standard configuration ("MnjSoloPag" "S"): the demo
    // company pays each of its own to whom it names, and its vacation bonus at a final
    // settlement.
    for (const char* code : {"0040", "0061", "0071", "0072", "0080", "0130", "0501"}) {
        if (!put_concept_variable(
                {code, "NO", "NO", "SoloPag", "S", "Alfanumerica", "Activado en la compañía"})) {
            return false;
        }
    }
    if (!put_concept_variable({"0450", "NO", "NO", "Ldf:Liquida", "S", "Alfanumerica",
                               "Prima de vacaciones de la compañía"})) {
        return false;
    }
    // The demo's own non-salary bonus weighs in the month's non-salary excess.
    if (!put_grouping({"BNSA", "0580", "Pagos no salariales"})) return false;
    for (const char* member : {"E001", "E003"}) {
        if (!put_grouping_member(member, "EDUCA", "S", "Auxilio educativo")) return false;
    }
    for (const char* member : {"E002", "E009", "E010"}) {
        if (!put_grouping_member(member, "ASIST", "S", "Bonificación de asistencia")) return false;
    }
    for (const char* member : {"E002", "E007"}) {
        if (!put_grouping_member(member, "SINDICATO", "SINTRADEMO", "Sindicato de trabajadores"))
            return false;
    }
    return true;
}

}  // namespace demo
