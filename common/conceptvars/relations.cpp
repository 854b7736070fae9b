#include "common/conceptvars/relations.h"

#include <iterator>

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

// The codes numbered as one list: the concept variables' own, the agreement variables' own,
// then the shared ones.
constexpr int kAgreementRelationsFirst = static_cast<int>(std::size(kConceptOnly));
constexpr int kCommonRelationsFirst =
    kAgreementRelationsFirst + static_cast<int>(std::size(kAgreementOnly));

template <std::size_t N>
int relation_number_in(const Relation (&list)[N], int first, std::string_view code) {
    const Relation* r = find(list, code);
    return r ? first + static_cast<int>(r - list) : ShapedRow::kItself;
}

int relation_number(Relations table, std::string_view code) {
    const int own = table == Relations::Concept
                        ? relation_number_in(kConceptOnly, 0, code)
                        : relation_number_in(kAgreementOnly, kAgreementRelationsFirst, code);
    return own != ShapedRow::kItself ? own
                                     : relation_number_in(kCommon, kCommonRelationsFirst, code);
}

const Relation& numbered_relation(int number) {
    if (number < kAgreementRelationsFirst) return kConceptOnly[number];
    if (number < kCommonRelationsFirst) return kAgreementOnly[number - kAgreementRelationsFirst];
    return kCommon[number - kCommonRelationsFirst];
}

}  // namespace

ShapedRow shape_row(std::string_view relation, std::string_view argument) {
    ShapedRow row;
    row.relation = rt::upper(rt::clip_view(relation));
    row.argument = rt::upper(rt::clip_view(argument));
    row.concept_number = relation_number(Relations::Concept, row.relation);
    row.agreement_number = relation_number(Relations::Agreement, row.relation);
    const std::string own = rt::fit_at_most(argument, kValueWidth);
    row.matches_itself = rt::upper_equals(rt::clip_view(own), row.argument);
    return row;
}

const std::string& RelationValues::of(int number) {
    for (std::size_t i = 0; i < count_; ++i) {
        if (kept_[i].number == number) return kept_[i].value;
    }
    std::string& value = count_ < kKept ? kept_[count_].value : beyond_;
    value = rt::fit_at_most(numbered_relation(number).value(), kValueWidth);
    if (count_ < kKept) kept_[count_++].number = number;
    return value;
}

bool RelationValues::reads_employee(int number) {
    // "NO" and "AG" give their own code.
    const std::string_view code = numbered_relation(number).code;
    return code != "NO" && code != "AG";
}

bool RelationValues::matches(const ShapedRow& row, Relations table, const std::string** value) {
    const int number = row.number(table);
    if (number == ShapedRow::kItself) return row.matches_itself;
    const std::string& v = of(number);
    if (value && reads_employee(number)) *value = &v;
    return rt::upper_equals(rt::clip_view(v), row.argument);
}

}  // namespace conceptvars
