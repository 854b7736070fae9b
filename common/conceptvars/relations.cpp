#include "common/conceptvars/relations.h"

#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "runtime/text.h"

namespace conceptvars {

namespace {

// The attribute is kept in a 20-character field before it is compared, so a longer run
// of codes (bank and branch) compares by its first 20 characters only.
constexpr std::size_t kValueWidth = 20;

std::string text_of(const rt::TextStorage& t) {
    return t.str();
}

struct Relation {
    const char* code;
    std::string (*value)();
};

// Codes shared by both tables.
const Relation kCommon[] = {
    {"NO", [] { return std::string("NO"); }},
    {"AG", [] { return std::string("AG"); }},
    {"RL", [] { return text_of(EMP.REL_LABORAL); }},
    {"RS", [] { return text_of(EMP.REL_SINDICAL); }},
    {"CT", [] { return text_of(EMP.TP_CONTR); }},
    // The retirement reason of the settlement header being computed.
    {"MT", [] { return text_of(LQE.MOT_RETIRO); }},
    {"HO", [] { return text_of(EMP.HORARIO); }},
    {"AR", [] { return text_of(EMP.AREA); }},
    {"DE", [] { return text_of(EMP.DPTO); }},
    {"OF", [] { return text_of(EMP.OFICIO); }},
    {"CC", [] { return text_of(EMP.CCOSTO); }},
    {"UB", [] { return text_of(EMP.UBICACION); }},
    {"GR", [] { return text_of(EMP.GRUPO); }},
    {"SG", [] { return text_of(EMP.SUBGRUPO); }},
    {"SC", [] { return text_of(EMP.SECCION); }},
    {"NV", [] { return text_of(EMP.NIVEL); }},
    {"SU", [] { return text_of(EMP.SUC_CIA); }},
    {"EM", [] { return text_of(EMP.EMPLEADO); }},
    {"DV", [] { return text_of(EMP.DIVISION); }},
    {"SD", [] { return text_of(EMP.SUBDIVISION); }},
    {"PR", [] { return text_of(EMP.PROYECTO); }},
    {"BS", [] { return text_of(EMP.BANCO) + text_of(EMP.SUCURSAL); }},
};

// Codes of the concept variables only, or read there in their own way.
const Relation kConceptOnly[] = {
    {"NM", [] { return text_of(EMP.TIPO_NOM) + text_of(EMP.CLASE_NOM); }},
    {"TN", [] { return text_of(EMP.TIPO_NOM); }},
    {"CN", [] { return text_of(EMP.CLASE_NOM); }},
    {"CL", [] { return text_of(EMP.CLASE_VAC); }},
    {"CE", [] { return text_of(EMP.CLASE_EMP); }},
    {"PD", [] { return text_of(EMP.PRODUCTO); }},
    {"TC", [] { return text_of(EMP.TIPO_COTIZANTE); }},
    {"TU", [] { return text_of(EMP.TURNO); }},
};

// The agreement variables read the payroll type alone under "NM" and the employee's
// class under "CL"; "TC" reads as for the concept variables.
const Relation kAgreementOnly[] = {
    {"NM", [] { return rt::upper(rt::clip(EMP.TIPO_NOM.str())); }},
    {"CL", [] { return text_of(EMP.CLASE); }},
    {"TC", [] { return text_of(EMP.TIPO_COTIZANTE); }},
};

template <std::size_t N>
const Relation* find(const Relation (&list)[N], std::string_view code) {
    for (const Relation& r : list) {
        if (code == r.code) return &r;
    }
    return nullptr;
}

}  // namespace

std::string related_value(Relations table, std::string_view code, std::string_view argument) {
    const Relation* r =
        table == Relations::Concept ? find(kConceptOnly, code) : find(kAgreementOnly, code);
    if (!r) r = find(kCommon, code);
    // "MA", "OG" and every code not listed, blank included, compare the row with itself.
    std::string v = r ? r->value() : std::string(argument);
    return rt::fit_at_most(v, kValueWidth);
}

bool reads_employee(Relations table, std::string_view code) {
    if (code == "NO" || code == "AG") return false;
    const Relation* r =
        table == Relations::Concept ? find(kConceptOnly, code) : find(kAgreementOnly, code);
    return r || find(kCommon, code);
}

bool argument_matches(std::string_view argument, std::string_view value) {
    return rt::upper(rt::clip(argument)) == rt::upper(rt::clip(value));
}

}  // namespace conceptvars
