#include "demo/conceptvars.h"

#include <string>
#include <vector>

#include "data/tables/cpt.h"
#include "data/tables/cpte.h"
#include "data/tables/cvr.h"
#include "data/tables/cvrv.h"
#include "data/tables/ogr.h"
#include "demo/company_files.h"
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
    // The standard configuration's concepts, their variables and groupings, from its files as
    // init loads them (rows already there are kept); then the demo company's own concepts and
    // its settings of the standard ones, from its files over them (docs/demo-company/). The
    // attendance bonus's value per day (table "AS") is a row of the standard configuration's
    // file of range tables.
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
    std::vector<std::string> faults;
    return load_company_files({"CPT", "CVR", "CAD"}, faults);
}

}  // namespace demo
