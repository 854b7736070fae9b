// The payroll-movement documents' merge fields: a line of the payroll movement, of the
// movement kept beside it and of the novelties, with the placement recorded with it (its
// codes and their three kinds of description), the structure element last described, the
// exchange rates of the period and the payroll period itself.
#include <string>
#include <string_view>

#include "common/documents/engine.h"
#include "common/generic.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/are.h"
#include "data/tables/cco.h"
#include "data/tables/cnm.h"
#include "data/tables/cpr.h"
#include "data/tables/ctb.h"
#include "data/tables/dpt.h"
#include "data/tables/dts.h"
#include "data/tables/mlq.h"
#include "data/tables/mndc.h"
#include "data/tables/ofi.h"
#include "data/tables/ptlq.h"
#include "data/tables/ptom.h"
#include "data/tables/rel.h"
#include "data/tables/rsi.h"
#include "data/tables/sci.h"
#include "data/tables/sec.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace documents {

namespace {

// The description of a code in its code table; blank, with the record cleared, when the
// code has no row.
template <class T, class C, class D>
std::string describe(T& table, const rt::Key* T::*key, C T::*code_field, D T::*description,
                     std::string_view code) {
    // One body serves the code tables: the caller passes the table together with pointers to its
    // key, code and description members. The key column must be filled before the read, and the
    // buffer is cleared before that so nothing of an earlier row remains.
    rt::OpenedHere open(table);
    table.clear();
    table.*code_field = code;
    if (!table.get(table.*key)) table.clear();
    return rt::clip((table.*description).str());
}

// This function and the ones after it, down to des_ctb, each tie describe to one table. They share
// one signature so that a placement entry can hold any of them as its Lookup.
std::string des_cco(std::string_view c) {
    return describe(CCO, &CcoTable::CCOLLAVE, &CcoTable::CCOSTO, &CcoTable::DESCRIPCION, c);
}
std::string des_are(std::string_view c) {
    return describe(ARE, &AreTable::ARELLAVE, &AreTable::AREA, &AreTable::DESCRIPCION, c);
}
std::string des_dpt(std::string_view c) {
    return describe(DPT, &DptTable::DPTLLAVE, &DptTable::DPTO, &DptTable::DESCRIPCION, c);
}
std::string des_sec(std::string_view c) {
    return describe(SEC, &SecTable::SECLLAVE, &SecTable::SECCION, &SecTable::DESCRIPCION, c);
}
std::string des_sci(std::string_view c) {
    return describe(SCI, &SciTable::SCILLAVE, &SciTable::SUC_CIA, &SciTable::DESCRIPCION, c);
}
std::string des_rsi(std::string_view c) {
    return describe(RSI, &RsiTable::RSILLAVE, &RsiTable::REL_SINDICAL, &RsiTable::DESCRIPCION, c);
}
std::string des_rel(std::string_view c) {
    return describe(REL, &RelTable::RELLLAVE, &RelTable::REL_LABORAL, &RelTable::DESCRIPCION, c);
}
std::string des_ofi(std::string_view c) {
    return describe(OFI, &OfiTable::OFILLAVE, &OfiTable::OFICIO, &OfiTable::DESCRIPCION, c);
}
std::string des_tnm(std::string_view c) {
    return describe(TNM, &TnmTable::TNMLLAVE, &TnmTable::TIPO_NOM, &TnmTable::DESCRIPCION, c);
}
std::string des_cnm(std::string_view c) {
    return describe(CNM, &CnmTable::CNMLLAVE, &CnmTable::CLASE_NOM, &CnmTable::DESCRIPCION, c);
}
std::string des_ctb(std::string_view c) {
    return describe(CTB, &CtbTable::CTBLLAVE, &CtbTable::TP_CONTR, &CtbTable::DESCRIPCION, c);
}

using Code = std::string (*)();
using Lookup = std::string (*)(std::string_view);

// One placement code of a line: the names of the code itself, and the names of its
// description in a code table, in a generic table (by the parameters naming the table and
// its column) and in the organisational structure.
struct Placement {
    // A function and not a value: the tables below are built once, while the code must come from
    // the row in the buffer when a field is asked for. The lambdas capture nothing, which is what
    // lets them convert to this pointer type.
    Code code;
    // Names that all give the bare code, such as "TIPO", "TIPO_NOM" and "TipoNomina". An entry
    // with fewer names leaves the other places empty.
    std::string_view names[3];
    // Goes together with lookup: an entry that has this name must have a function too, because a
    // match calls it without a test. Entries without a code table leave this empty and lookup
    // null.
    std::string_view table_name;
    Lookup lookup;
    // The name of the field, then the two parameters passed to VERTGE. An empty generic_name
    // switches this kind of description off for the entry.
    std::string_view generic_name, generic_table, generic_item;
    // The name of the field, and the name of the structure in which DESCRIPCION_DTS looks for the
    // code.
    std::string_view structure_name, structure;
};

// The field among the placements: true when one of their names matched.
bool placement_field(MergeEngine& e, const Placement* begin, const Placement* end) {
    // Entries are tried in table order, and inside an entry the code's names come before the
    // table, generic and structure names. The first match sets the engine's result and ends the
    // search, so a name repeated in a later entry would not be reached.
    for (const Placement* p = begin; p != end; ++p) {
        const std::string code = rt::clip(p->code());
        for (const std::string_view name : p->names) {
            // Unused places in names are empty and are skipped, so field_is is not asked about an
            // empty name. The three description names below are guarded in the same way.
            if (!name.empty() && e.field_is(name)) {
                e.found_text(code);
                return true;
            }
        }
        if (!p->table_name.empty() && e.field_is(p->table_name)) {
            // The lookup runs after its name has matched, so a field costs no read of the code
            // tables it does not ask for.
            e.found_text(p->lookup(code));
            return true;
        }
        if (!p->generic_name.empty() && e.field_is(p->generic_name)) {
            // A code without a description in its generic table shows itself.
            e.ENCONTRADO = 1;
            e.RESULTADO = rt::clip(VERTGE(p->generic_table, code, p->generic_item, 0, 0));
            if (e.RESULTADO.empty()) e.RESULTADO = code;
            return true;
        }
        if (!p->structure_name.empty() && e.field_is(p->structure_name)) {
            e.ENCONTRADO = 1;
            // DESCRIPCION_DTS takes no arguments: the structure and the element are handed over in
            // these two members, so both must be set before the call. With the centre-of-cost
            // field, for example, they are "Ccosto" and the row's CCOSTO.
            e.DTS_ESTRUCTURA = std::string(p->structure);
            e.DTS_ELEMENTO = code;
            e.DESCRIPCION_DTS();
            return true;
        }
    }
    // False means the engine's result was not touched here, so the caller's chain of names goes on
    // to its next branch.
    return false;
}

// The placement of a payroll-movement line; the names the provider knows but gives no
// value (its bank, account, instalment, currency ...) fall through to the not-found text.
const Placement MLQ_PLACEMENT[] = {
    {[] { return MLQ.UBICACION.str(); },
     {"UBICACION"},
     {},
     nullptr,
     "DesTgeUBICACION",
     "Tge:Ubg",
     "Tge:UbgDescripcion",
     "DesDtsUBICACION",
     "Ubicacion"},
    {[] { return MLQ.CCOSTO.str(); },
     {"CCOSTO"},
     "DesCCOSTO",
     des_cco,
     {},
     {},
     {},
     "DesDtsCCOSTO",
     "Ccosto"},
    {[] { return MLQ.AREA.str(); }, {"Area"}, "DesArea", des_are, {}, {}, {}, "DesDtsAREA", "Area"},
    {[] { return MLQ.DPTO.str(); },
     {"DPTO"},
     "DesDPTO",
     des_dpt,
     {},
     {},
     {},
     "DesDtsDPTO",
     "Depto"},
    {[] { return MLQ.NIVEL.str(); },
     {"Nivel"},
     {},
     nullptr,
     "DesTgeNIVEL",
     "Tge:Nivel",
     "Tge:NivelDesc",
     "DesDtsNivel",
     "Nivel"},
    {[] { return MLQ.GRUPO.str(); },
     {"GRUPO"},
     {},
     nullptr,
     "DesTgeGRUPO",
     "Tge:GrupoEmp",
     "Tge:GrupoEmpDesc",
     "DesDtsGrupo",
     "Grupo"},
    {[] { return MLQ.SUBGRUPO.str(); },
     {"SUBGRUPO"},
     {},
     nullptr,
     "DesTgeSUBGRUPO",
     "Tge:SubGrupoEmp",
     "Tge:SubGrupoEmpDesc",
     "DesDtsSubGrupo",
     "SubGrupo"},
    {[] { return MLQ.SECCION.str(); },
     {"Seccion"},
     "DesSeccion",
     des_sec,
     {},
     {},
     {},
     "DesDtsSeccion",
     "Seccion"},
    {[] { return MLQ.SUC_CIA.str(); },
     {"Sucursal"},
     "DesSucursal",
     des_sci,
     {},
     {},
     {},
     "DesDtsSucursal",
     "Sucursal"},
    {[] { return MLQ.DIVISION.str(); },
     {"Division"},
     {},
     nullptr,
     {},
     {},
     {},
     "DesDtsDivision",
     "Division"},
    {[] { return MLQ.SUBDIVISION.str(); },
     {"Subdivision"},
     {},
     nullptr,
     {},
     {},
     {},
     "DesDtsSubdivision",
     "Subdivision"},
    {[] { return MLQ.OFICIO.str(); },
     {"Oficio"},
     "DesOficio",
     des_ofi,
     {},
     {},
     {},
     "DesDtsOficio",
     "Oficio"},
    {[] { return MLQ.PROYECTO.str(); },
     {"Proyecto"},
     {},
     nullptr,
     {},
     {},
     {},
     "DesDtsProyecto",
     "Proyecto"},
    {[] { return MLQ.TIPO_NOM.str(); },
     {"TIPO", "TIPO_NOM", "TipoNomina"},
     "DesTipoNomina",
     des_tnm,
     {},
     {},
     {},
     "DesDtsTipoNomina",
     "TipoNomina"},
    {[] { return MLQ.CLASE_NOM.str(); },
     {"CLASE", "CLASE_NOM", "ClaseNomina"},
     "DesClaseNomina",
     des_cnm,
     {},
     {},
     {},
     "DesDtsClaseNomina",
     "ClaseNomina"},
    {[] { return MLQ.REL_SINDICAL.str(); },
     {"RelacionSindical"},
     "DesRelacionSindical",
     des_rsi,
     {},
     {},
     {},
     "DesDtsRelacionSindical",
     "RelacionSindical"},
    {[] { return MLQ.REL_LABORAL.str(); },
     {"RelacionLaboral"},
     "DesRelacionLaboral",
     des_rel,
     {},
     {},
     {},
     "DesDtsRelacionLaboral",
     "RelacionLaboral"},
    {[] { return MLQ.CLASE_EMP.str(); },
     {"ClaseEmpleado"},
     {},
     nullptr,
     {},
     {},
     {},
     "DesDtsClaseEmpleado",
     "ClaseEmpleado"},
    {[] { return MLQ.TP_CONTR.str(); },
     {"Tp_Contr", "ContratoTrabajo"},
     "DesContratoTrabajo",
     des_ctb,
     {},
     {},
     {},
     "DesDtsContratoTrabajo",
     "ContratoTrabajo"},
};

// The placement of a line of the movement kept beside the payroll.
const Placement PTOM_PLACEMENT[] = {
    {[] { return PTOM.TIPO_NOM.str(); },
     {"TIPO", "TIPO_NOM", "TipoNomina"},
     "DesTipoNomina",
     des_tnm,
     {},
     {},
     {},
     "DesDtsTipoNomina",
     "TipoNomina"},
    {[] { return PTOM.CLASE_NOM.str(); },
     {"CLASE", "CLASE_NOM", "ClaseNomina"},
     "DesClaseNomina",
     des_cnm,
     {},
     {},
     {},
     "DesDtsClaseNomina",
     "ClaseNomina"},
    {[] { return PTOM.UBICACION.str(); },
     {"UBICACION"},
     {},
     nullptr,
     "DesTgeUBICACION",
     "Tge:Ubg",
     "Tge:UbgDescripcion",
     "DesDtsUBICACION",
     "Ubicacion"},
    {[] { return PTOM.AREA.str(); },
     {"Area"},
     "DesArea",
     des_are,
     {},
     {},
     {},
     "DesDtsAREA",
     "Area"},
    {[] { return PTOM.DPTO.str(); },
     {"DPTO"},
     "DesDPTO",
     des_dpt,
     {},
     {},
     {},
     "DesDtsDPTO",
     "Depto"},
    {[] { return PTOM.CCOSTO.str(); },
     {"CCOSTO"},
     "DesCCOSTO",
     des_cco,
     {},
     {},
     {},
     "DesDtsCCOSTO",
     "Ccosto"},
    {[] { return PTOM.OFICIO.str(); },
     {"Oficio"},
     "DesOficio",
     des_ofi,
     {},
     {},
     {},
     "DesDtsOficio",
     "Oficio"},
    {[] { return PTOM.GRUPO.str(); },
     {"GRUPO"},
     {},
     nullptr,
     "DesTgeGRUPO",
     "Tge:GrupoEmp",
     "Tge:GrupoEmpDesc",
     "DesDtsGrupo",
     "Grupo"},
    {[] { return PTOM.SUBGRUPO.str(); },
     {"SUBGRUPO"},
     {},
     nullptr,
     "DesTgeSUBGRUPO",
     "Tge:SubGrupoEmp",
     "Tge:SubGrupoEmpDesc",
     "DesDtsSubGrupo",
     "SubGrupo"},
    {[] { return PTOM.NIVEL.str(); },
     {"Nivel"},
     {},
     nullptr,
     "DesTgeNIVEL",
     "Tge:Nivel",
     "Tge:NivelDesc",
     "DesDtsNivel",
     "Nivel"},
    {[] { return PTOM.SECCION.str(); },
     {"Seccion"},
     "DesSeccion",
     des_sec,
     {},
     {},
     {},
     "DesDtsSeccion",
     "Seccion"},
    {[] { return PTOM.SUC_CIA.str(); },
     {"Suc_Cia"},
     "DesSucursal",
     des_sci,
     {},
     {},
     {},
     "DesDtsSucursal",
     "Sucursal"},
    {[] { return PTOM.DIVISION.str(); },
     {"Division"},
     {},
     nullptr,
     {},
     {},
     {},
     "DesDtsDivision",
     "Division"},
    {[] { return PTOM.SUBDIVISION.str(); },
     {"Subdivision"},
     {},
     nullptr,
     {},
     {},
     {},
     "DesDtsSubdivision",
     "Subdivision"},
    {[] { return PTOM.PROYECTO.str(); },
     {"Proyecto"},
     {},
     nullptr,
     {},
     {},
     {},
     "DesDtsProyecto",
     "Proyecto"},
    {[] { return PTOM.REL_SINDICAL.str(); },
     {"RelacionSindical"},
     "DesRelacionSindical",
     des_rsi,
     {},
     {},
     {},
     "DesDtsRelacionSindical",
     "RelacionSindical"},
    {[] { return PTOM.REL_LABORAL.str(); },
     {"RelacionLaboral"},
     "DesRelacionLaboral",
     des_rel,
     {},
     {},
     {},
     "DesDtsRelacionLaboral",
     "RelacionLaboral"},
    {[] { return PTOM.CLASE_EMP.str(); },
     {"ClaseEmpleado"},
     {},
     nullptr,
     {},
     {},
     {},
     "DesDtsClaseEmpleado",
     "ClaseEmpleado"},
    {[] { return PTOM.TP_CONTR.str(); },
     {"Tp_Contr", "ContratoTrabajo"},
     "DesContratoTrabajo",
     des_ctb,
     {},
     {},
     {},
     "DesDtsContratoTrabajo",
     "ContratoTrabajo"},
};

}  // namespace

// Finds the rate of MONEDA for one day, the FECHATASA of the payroll period, and leaves it in
// TASA. MONEDA must be set before the call. TASA is 0 when the day has no row or the query fails.
void MergeEngine::TASA_DIA_MONEDA() {
    rt::OpenedHere cpr(CPR), mndc(MNDC);
    // A period already in the buffer with a rate date is used as it stands. Without one, the key
    // is built from the current payroll in GLO (type, class, year, month and period) and that
    // period is read, which replaces what CPR held.
    if (CPR.FECHATASA.day_number() <= 0) {
        CPR.TIPO_NOM = GLO.TIPO_NOM.str();
        CPR.CLASE_NOM = GLO.CLASE_NOM.str();
        CPR.ANO = GLO.ANO.str();
        CPR.MES = GLO.MES.str();
        CPR.PERIODO = GLO.PRD.str();
        CPR.get(CPR.CPRLLAVE);
    }
    // Taken after the read above, so it is the date of whichever period CPR ended up with.
    const rt::Date wanted = CPR.FECHATASA;
    // Reset before the query, so the rate of a field merged earlier cannot be shown for this one
    // when the search finds nothing.
    TASA = 0;
    const std::string sql =
        "SELECT * FROM MNDC  WHERE  MNDC.ORIGEN = " + FNSQLFMT(MONEDA) + " ORDER BY MNDC.FECHA";
    if (!MNDC.send_sql(sql)) {
        write_stop(rt::error_text() + " MNDC " + rt::driver_message());
        return;
    }
    // The rate of the very day; a later first row means none.
    while (MNDC.next()) {
        // The day must match exactly. For 15 March with rows of 14 and 16 March, the first is
        // passed over, the second is not equal and ends the loop, and TASA stays 0: the rate of
        // the day before is not carried forward. The order by date in the query is what makes
        // stopping there correct.
        if (wanted > MNDC.FECHA) continue;
        if (MNDC.FECHA == wanted) TASA = MNDC.TASA;
        break;
    }
}

// Answers from the payroll line in MLQ's buffer: its own columns first, then the placement table,
// then the two exchange rates. The placement branch has an empty body because placement_field has
// already set the result when it returns true; the branch is there to stop the chain.
void MergeEngine::RELACION_MLQ() {
    VALOR.clear();
    ENCONTRADO = 0;
    // The picture gives the plain figure first; FORMATO_MONTO runs after it, on a result that
    // already exists.
    const auto amount = [&](double v, std::string_view picture) {
        found_picture(v, picture);
        FORMATO_MONTO();
    };
    // The currency comes from a parameter, with def handed over as its default. Its first three
    // characters are kept, so "USD Dolar" becomes "USD", the form in which MNDC's ORIGEN is
    // searched. The field counts as found even when the day has no rate, and then shows 0.
    const auto rate = [&](const char* key, const char* description, const char* def) {
        MONEDA = rt::clip(rt::first_chars(LEERVSV(key, 0, description, "Alfanumerica", def), 3));
        TASA_DIA_MONEDA();
        ENCONTRADO = 1;
        RESULTADO = rt::format_number(TASA, "@N-10.4");
    };
    if (field_is("ANO")) {
        found_text(MLQ.ANO.str());
    } else if (field_is("MES")) {
        found_text(MLQ.MES.str());
    } else if (field_is("PERIODO")) {
        found_text(MLQ.PERIODO.str());
    } else if (field_is("EMPLEADO")) {
        found_text(MLQ.EMPLEADO.str());
    } else if (field_is("CONCEPTO")) {
        found_text(MLQ.CONCEPTO.str());
    } else if (field_is("HORAS")) {
        amount(MLQ.HORAS, "@N_12.2");
    } else if (field_is("SALPRO")) {
        amount(MLQ.SALPRO, "@N_12");
    } else if (field_is("VALOR")) {
        amount(MLQ.VALOR, "@N_12");
    } else if (field_is("F_LIQ")) {
        // Takes the date part of F_LIQ, so the field goes through the same date handling as the
        // other dates. The PTOM field of the same name starts from the day number instead.
        found_date(MLQ.F_LIQ.date);
    } else if (placement_field(*this, std::begin(MLQ_PLACEMENT), std::end(MLQ_PLACEMENT))) {
    } else if (field_is("TASACOP")) {
        rate("Mlq:TasaCOP", "Tasa en Moneda Cop ", "COP");
    } else if (field_is("TASAUSD")) {
        rate("Mlq:TasaUSD", "Tasa en Moneda USD ", "USD");
    }
    VERIFICAR_ENCONTRADO();
}

// Reads no row itself: it answers from whatever DTS's buffer holds, the element last described. A
// document has to merge a structure description, such as a "DesDts" field, before these fields for
// them to speak of that element.
void MergeEngine::RELACION_DTS() {
    VALOR.clear();
    ENCONTRADO = 0;
    if (field_is("INDICE")) {
        found_text(DTS.INDICE.str());
    } else if (field_is("CODIGO")) {
        found_text(DTS.CODIGO.str());
    } else if (field_is("DESCRIPCION")) {
        found_text(DTS.DESCRIPCION.str());
    }
    VERIFICAR_ENCONTRADO();
}

// Answers from the line in PTOM's buffer. It works as RELACION_MLQ does, but has figures in pairs,
// HORASP and VALORP beside HORASR and VALORR, and no exchange rates by currency.
void MergeEngine::RELACION_PTOM() {
    VALOR.clear();
    ENCONTRADO = 0;
    const auto amount = [&](double v, std::string_view picture) {
        found_picture(v, picture);
        FORMATO_MONTO();
    };
    // The placement table is tried in two parts: its first two entries, payroll type and class,
    // here, and the rest after the line's own columns. The 2 is tied to the order of
    // PTOM_PLACEMENT and must be the same in both calls, or entries would be skipped or tried
    // twice.
    if (placement_field(*this, std::begin(PTOM_PLACEMENT), std::begin(PTOM_PLACEMENT) + 2)) {
    } else if (field_is("ANO")) {
        found_text(PTOM.ANO.str());
    } else if (field_is("MES")) {
        found_text(PTOM.MES.str());
    } else if (field_is("PERIODO")) {
        found_text(PTOM.PERIODO.str());
    } else if (field_is("EMPLEADO")) {
        found_text(PTOM.EMPLEADO.str());
    } else if (field_is("CONCEPTO")) {
        found_text(PTOM.CONCEPTO.str());
    } else if (field_is("HORASP")) {
        amount(PTOM.HORASP, "@N_12.2");
    } else if (field_is("VALORP")) {
        amount(PTOM.VALORP, "@N_12");
    } else if (field_is("HORASR")) {
        amount(PTOM.HORASR, "@N_12.2");
    } else if (field_is("VALORR")) {
        amount(PTOM.VALORR, "@N_12");
    } else if (field_is("F_LIQ")) {
        // The day number as digits unless the option asks for a date form.
        ENCONTRADO = 1;
        // Both texts start as the same digits, and FORMATO_FECHA is called last so that it finds
        // them in place. Without a date form in the option the document shows the number itself.
        VALOR = std::to_string(PTOM.F_LIQ.day_number());
        RESULTADO = VALOR;
        FORMATO_FECHA();
    } else if (placement_field(*this, std::begin(PTOM_PLACEMENT) + 2, std::end(PTOM_PLACEMENT))) {
    } else if (field_is("PTOM:TASA")) {
        // Here the compared name includes the table's prefix, unlike the other names of this
        // method, so it has to be kept in that form.
        found_picture(PTOM.TASA, "@N_12.2");
    }
    VERIFICAR_ENCONTRADO();
}

// Answers from the novelty in PTLQ's buffer. It has no descriptions: type, class and cost centre
// come out as their codes, and the type and class each answer to two names.
void MergeEngine::RELACION_PTLQ() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    // For hours and values alike: VALOR keeps the bare number, and the document shows two
    // decimals, or words when the option holds "LETRAS" in any case. The words are asked for with
    // "D", as a count and not as money.
    const auto number = [&](double v) {
        ENCONTRADO = 1;
        VALOR = rt::num_text(v);
        RESULTADO = option_upper().find("LETRAS") != std::string::npos
                        ? MONTOESC(v, "D")
                        : rt::format_number(v, "@N_15.2");
    };
    if (field_is("EMPLEADO")) {
        found_result(PTLQ.EMPLEADO.str());
    } else if (field_is("TIPO") || field_is("TIPO_NOM")) {
        found_result(PTLQ.TIPO_NOM.str());
    } else if (field_is("CLASE") || field_is("CLASE_NOM")) {
        found_result(PTLQ.CLASE_NOM.str());
    } else if (field_is("ANO")) {
        found_result(PTLQ.ANO.str());
    } else if (field_is("MES")) {
        found_result(PTLQ.MES.str());
    } else if (field_is("PERIODO")) {
        found_result(PTLQ.PERIODO.str());
    } else if (field_is("CONCEPTO")) {
        found_result(PTLQ.CONCEPTO.str());
    } else if (field_is("F_NOVEDAD")) {
        found_date(PTLQ.F_NOVEDAD);
    } else if (field_is("HORAS")) {
        number(PTLQ.HORAS);
    } else if (field_is("VALOR")) {
        number(PTLQ.VALOR);
    } else if (field_is("HORAS_AUT")) {
        number(PTLQ.HORAS_AUT);
    } else if (field_is("VALOR_AUT")) {
        number(PTLQ.VALOR_AUT);
    } else if (field_is("CCOSTO")) {
        found_result(PTLQ.CCOSTO.str());
    } else if (field_is("HORARIO")) {
        found_result(PTLQ.HORARIO.str());
    }
    VERIFICAR_ENCONTRADO();
}

// Answers from the payroll period in CPR's buffer and reads no row itself. The counterpart for
// loans is RELACION_PCPR, which works the same way on the collection period.
void MergeEngine::RELACION_CPR() {
    VALOR.clear();
    ENCONTRADO = 0;
    if (field_is("ANO")) {
        found_text(CPR.ANO.str());
    } else if (field_is("MES")) {
        found_text(CPR.MES.str());
    } else if (field_is("PERIODO")) {
        found_text(CPR.PERIODO.str());
    } else if (field_is("DESCRIPCION")) {
        found_text(CPR.DESCRIPCION.str());
    } else if (field_is("MENSAJE")) {
        found_text(CPR.MENSAJE.str());
    } else if (field_is("F_INI")) {
        found_date(CPR.F_INI);
    } else if (field_is("F_FIN")) {
        found_date(CPR.F_FIN);
    } else if (field_is("F_CIERRE")) {
        found_date(CPR.F_CIERRE_DATE);
    } else if (field_is("FECHATASA")) {
        // The date TASA_DIA_MONEDA searches the rates with, so printing it beside TASACOP or
        // TASAUSD shows the day those rates belong to, as long as the same period is in the
        // buffer.
        found_date(CPR.FECHATASA);
    } else if (field_is("MESANTERIOR")) {
        // The month's code is handed over as text; the period's dates play no part in finding the
        // month before.
        found_text(month_before(CPR.MES.str()));
    }
    VERIFICAR_ENCONTRADO();
}

}  // namespace documents
