/*
 * Builds the import layouts of the configuration tables from one list, kTables, and the database
 * schema. The list gives each table's Spanish name and description and whatever the schema cannot
 * tell; definition_layouts finds the table in the schema, settles its key and attaches the check
 * of its figures where there is one. A table that is not in the schema, or that ends up with no
 * key and is not a single row of settings, is left out without an error. Layouts hold plain
 * pointers to names, so each name must be a literal or come from kept.
 */
#include "setup/import/definitions.h"

#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "data/schema.h"
#include "runtime/table.h"
#include "setup/import/law_checks.h"

namespace import {

namespace {

// Entries are filled by position, so the order of the members is part of the list's format. An
// entry that needs a late member must write out those before it: PGD gives two empty lists and
// false only to reach its references. A new member belongs at the end, with a default.
struct ConfigurationTable {
    const char* table;
    const char* spanish;
    const char* description;
    // The natural key when the table declares none without its identity.
    std::vector<const char*> key = {};
    // Rates and amounts that cannot be below zero.
    std::vector<const char*> not_negative = {};
    // A table of settings of one row, without a key.
    bool single_row = false;
    // Fields whose value must be a code of another table.
    std::vector<Reference> references = {};
};

// An entry of three texts takes its key from the schema. The first list after them is a key that
// replaces the declared one, and is left empty when only the non-negative fields are to be given,
// as in PPR.
const ConfigurationTable kTables[] = {
    {"VSV", "parametros",
     "parámetros del sistema: el valor de cada clave por relación y argumento"},
    {"TIM", "tablas-rangos",
     "tablas de rangos: la de la retención en la fuente en UVT y las tarifas por rango"},
    {"PRF",
     "parametros-retencion",
     "parámetros de la retención en la fuente: su tabla y sus porcentajes",
     {"CLASE_TIMP"},
     {"PRC_DED", "PRC_OBL"}},
    {"PPR",
     "provisiones",
     "provisiones de prestaciones y aportes parafiscales: su base, su porcentaje y su cuenta",
     {},
     {"PORCENTAJE", "PORC_SU", "BSE_MXM"}},
    {"PLT", "politicas-exportacion",
     "políticas de exportación de la contabilidad: el archivo, su orden y su instrucción"},
    {"PLX", "campos-exportacion", "campos de cada política de exportación, en su orden"},
    {"TAG",
     "tablas-antiguedad",
     "tablas por años de servicio: los días de vacaciones, de la indemnización y la prima de "
     "antigüedad",
     // Two brackets of a class may start on the same limit.
     {"CLASE_ANTG", "LIMITE_INF", "LIMITE_SUP"}},
    {"SNV", "novedades-autoliquidacion",
     "códigos de las novedades de la autoliquidación de aportes"},
    {"NPS", "columnas-novedades",
     "la columna del formulario de cada servicio donde va cada novedad de la autoliquidación"},
    {"DTR", "estructuras",
     "estructuras con que se agrupan los empleados (sucursal, centro de costo, área)"},
    {"TRC", "estructuras-compania",
     "estructuras de cada compañía con su dimensión en la contabilidad"},
    {"DTS", "codigos-estructura", "códigos de cada estructura, los de todas las compañías"},
    {"DTX", "codigos-estructura-compania",
     "códigos de cada estructura de una compañía, con su parte de la cuenta contable"},
    {"VSY", "valores-sistema",
     "valores del sistema de cada año: los salarios mínimos, el tope de la base de cotización, "
     "el factor del salario integral"},
    {"CMP",
     "clases-prestamo",
     "clases de préstamo a los empleados: los conceptos que los pagan y los descuentan",
     {},
     {"VLR_I_EXC", "FACTOR_I", "FACTOR", "PORSPREED", "PORSPREED_IM"}},
    {"CUI", "cuentas-estructura",
     "cuentas contables que llevan una estructura (el centro de costo)"},
    {"CNM",
     "dias-clases-nomina",
     "los días de vacaciones y de prima de servicios de cada clase de nómina",
     {},
     {"DIAS_VAC", "PRIM_VAC", "DIAS_P_SERV"}},
    {"VLD",
     "opciones-liquidacion",
     "opciones de la liquidación definitiva: si cuenta como trabajado el día del retiro",
     {},
     {},
     true},
    {"PCE",
     "opciones-cesantias",
     "opciones de las cesantías: los días del año y la fecha de su última consolidación",
     {},
     {"DIAS_ANO"},
     true},
    {"PSS",
     "opciones-autoliquidacion",
     "opciones de la autoliquidación de aportes: el código de cada novedad, el tope de la base "
     "en salarios mínimos y la parte del salario integral que cotiza",
     {},
     {"TOPE_SALMAX", "POR_SAL_INT"},
     true},
    {"TJE", "tipos-ajuste", "tipos de ajuste de la nómina: si se contabilizan y si pasan al banco"},
    {"PGD",
     "renglones-pago",
     "renglones del pago de aportes de cada servicio: su signo y su cuenta contable",
     {},
     {},
     false,
     {{"SERVICIO", "SER", "SERVICIO"}, {"CTA_CONT", "PUC", "CUENTA"}}},
    {"IDD", "apartados-oficio",
     "apartados de la descripción de los oficios que imprimen los documentos (sus funciones...)"},
    {"DNOM", "repartos",
     "repartos de la nómina contabilizada entre códigos de una estructura (los centros de "
     "costo de un empleado)"},
    {"DNOX",
     "partes-reparto",
     "partes de cada reparto: el código de la estructura y su porcentaje",
     {},
     {"PORCENTAJE"},
     false,
     {{"CNSDNOM", "DNOM", "CNSDNOM"}, {"CCOSTO", "CCO", "CCOSTO"}}},
    {"PCPR", "periodos-cobro",
     "periodos de cobro de los recibos de los préstamos: sus fechas y su vencimiento"},
};

// The names the layouts point at, kept for the life of the program.
const char* kept(const std::string& name) {
    // A deque does not move its elements when it grows at the end, so the pointers already handed
    // out stay good. In a vector, growth could move the strings and leave the layouts pointing at
    // freed memory.
    static std::deque<std::string> names;
    // A name asked for again gives the same pointer, so the list grows only with the number of
    // different names.
    for (const std::string& n : names)
        if (n == name) return n.c_str();
    return names.emplace_back(name).c_str();
}

// The first declared key without the identity, a unique one before the others.
std::vector<const char*> declared_key(const rt::Table& t) {
    // Two rounds over the same keys: the first takes only unique ones, the second the rest. A
    // unique key declared last is therefore still preferred to a plain one declared first.
    for (const bool unique : {true, false}) {
        for (const rt::Key& k : t.keys()) {
            if (k.unique != unique || k.components.empty()) continue;
            std::vector<const char*> names;
            bool identity = false;
            // The components are positions in the table's list of fields, and their order is kept
            // in the key.
            for (const std::size_t i : k.components) {
                // One identity field rules out the whole key, even when its other fields would do;
                // the search then goes on with the next key.
                identity = identity || t.fields()[i].identity;
                names.push_back(kept(t.fields()[i].name));
            }
            if (!identity) return names;
        }
    }
    // An empty result means no usable key. definition_layouts then drops the table, so one that
    // must be importable needs its key written in kTables.
    return {};
}

// The checks of the tables that hold a figure of the law.
bool (*law_check(std::string_view table))(const RowCheck&) {
    // Returns a pointer to the check and does not call it. The names are string_view so that they
    // are compared by their text; two const char* would be compared by address. A check added here
    // has an effect only if its table is also in kTables.
    static const std::pair<std::string_view, bool (*)(const RowCheck&)> checks[] = {
        {"VSY", check_system_values},
        {"TIM", check_range_table},
        {"TAG", check_seniority_table},
        {"CNM", check_class_days},
        {"PSS", check_self_assessment_options},
        {"PRF", check_withholding_parameters},
        {"PPR", check_provision},
        {"PCE", check_severance_options},
    };
    for (const auto& [name, check] : checks)
        if (name == table) return check;
    // No check is an ordinary answer: DTR, for one, holds no figure to hold against the law.
    return nullptr;
}

}  // namespace

// The layouts come out in the order of kTables. They are built anew on each call, while the names
// they point at are shared between calls.
std::vector<Layout> definition_layouts() {
    std::vector<Layout> out;
    for (const ConfigurationTable& c : kTables) {
        const rt::Table* t = data::table_by_name(c.table);
        // A list entry may name a table the schema does not have; it is passed over and the others
        // still come out.
        if (!t) continue;
        // The table's code fills both the first and the third member. The members left empty here
        // are set by name below where this list has something for them.
        Layout l{c.table, c.spanish, c.table, c.description, {}, {}, {}, {}, {}};
        // A key written in the list wins over the schema's. TAG gives its own of three fields,
        // since class and lower limit alone can repeat; VSV gives none and takes the declared one;
        // VLD is a single row and keeps its key empty.
        l.key = c.key.empty() && !c.single_row ? declared_key(*t) : c.key;
        // Without a key, one row of a table of many could not be told from another.
        if (l.key.empty() && !c.single_row) continue;
        l.single_row = c.single_row;
        l.not_negative = c.not_negative;
        l.references = c.references;
        // Null for the tables that law_check does not know.
        l.check_row = law_check(c.table);
        l.from_definition = true;
        out.push_back(std::move(l));
    }
    return out;
}

}  // namespace import
