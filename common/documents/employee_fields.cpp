// Merge fields of the employee in EMP's buffer: identity and names, courtesy words, dates,
// the organisation's codes and their descriptions, contract, bank and family data, hours,
// ages, the average salary for certificates, the boss and the reason of a retirement.
#include <cmath>
#include <string>
#include <string_view>

#include "common/documents.h"
#include "common/documents/engine.h"
#include "common/generic.h"
#include "common/params.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/are.h"
#include "data/tables/brr.h"
#include "data/tables/cco.h"
#include "data/tables/ciu.h"
#include "data/tables/cnm.h"
#include "data/tables/ctb.h"
#include "data/tables/dpt.h"
#include "data/tables/emp.h"
#include "data/tables/empm.h"
#include "data/tables/hsl.h"
#include "data/tables/lqe.h"
#include "data/tables/mtr.h"
#include "data/tables/ofi.h"
#include "data/tables/rel.h"
#include "data/tables/rsi.h"
#include "data/tables/sci.h"
#include "data/tables/sec.h"
#include "data/tables/tnm.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace documents {

namespace {

// The description of a code table's row read by the employee's code; blank (the buffer
// cleared) when there is none.
template <class T, class F, class D>
std::string code_description(T& table, F& key_field, std::string_view code, const rt::Key* key,
                             const D& description) {
    // The whole row is cleared before the key is filled, so no column of the row read earlier can
    // mix with this key. The table object is shared, so a successful call leaves the new row in
    // its buffer for whoever reads it next.
    table.clear();
    // The clipped code is what goes into the key, so trailing blanks in the employee's column do
    // not take part in the search.
    key_field = rt::clip(code);
    if (!table.get(key)) {
        table.clear();
        return {};
    }
    return rt::clip(description.str());
}

// The digits of an identity document ("1.010.000.001" and "1010000001" alike).
std::string document_digits(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    // Leading zeros are removed as well: "0012.345" gives 12345. A text with no digits, or with
    // zeros alone, gives "0", so callers never get an empty string and can rely on a length of at
    // least 1.
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : digits.substr(first);
}

// The first and second words of a name: "MARIA DEL PILAR" gives MARIA and DEL PILAR; a
// one-word name gives the word for both.
std::pair<std::string, std::string> split_name(std::string_view stored) {
    const std::string text = rt::clip(stored);
    const std::size_t blank = text.find(' ');
    // Only the first blank splits the text; whatever follows it, further blanks included, belongs
    // to the second part.
    std::string first = blank == std::string::npos ? text : rt::clip(text.substr(0, blank));
    std::string second = blank == std::string::npos ? std::string{} : text.substr(blank + 1);
    if (blank == std::string::npos) second = text;
    // A text that starts with a blank yields an empty first part; the second then serves for both,
    // as with a one-word name. " PEREZ" split at position 0 would give PEREZ twice.
    if (rt::clip(first).empty() && !rt::clip(second).empty()) first = second;
    return {first, second};
}

// The completed years between a birth date and today, counted by calendar dates.
long completed_years(rt::Date birth, rt::Date today) {
    // A blank birth date, or one later than today, counts as 0 years, so the result is never
    // negative.
    if (!birth || today < birth) return 0;
    long years = rt::year_of(today) - rt::year_of(birth);
    const long m = rt::month_of(today), bm = rt::month_of(birth);
    // The difference of the years is one too many until the birthday arrives. Born 15 June 2000,
    // on 14 June 2024: 24 less 1 is 23; on 15 June it is 24. Someone born on 29 February completes
    // the year on 1 March when the year has no such day.
    if (m < bm || (m == bm && rt::day_of(today) < rt::day_of(birth))) --years;
    return years;
}

}  // namespace

void MergeEngine::RELACION_EMP() {
    // VALOR holds the raw value and RESULTADO the text to print. ENCONTRADO starts at 0 and a
    // branch must raise it, directly or through the found_ helpers, for the field to count as
    // answered.
    VALOR.clear();
    ENCONTRADO = 0;
    TNM.clear();
    TNM.TIPO_NOM = rt::clip(EMP.TIPO_NOM.str());
    // The payroll type's row is a precondition for all the fields, not just for the hours that
    // read TNM further down. Without it the method leaves at once with ENCONTRADO at 0 and without
    // calling VERIFICAR_ENCONTRADO().
    if (!TNM.get(TNM.TNMLLAVE)) return;

    // Fields copied as they are stored.
    struct TextField {
        std::string_view name;
        std::string_view value;
    };
    // These tables are rebuilt from EMP on each call, so they follow the employee now in the
    // buffer. Several names may share one column, as TIPO_NOM and TipoNomina do. To add a field
    // that prints its column unchanged, a row here is enough; no branch is needed below.
    const TextField texts[] = {
        {"Empleado", EMP.EMPLEADO.str()},
        {"Apellido", EMP.APELLIDO.str()},
        {"Nombre", EMP.NOMBRE.str()},
        {"Expedido_En", EMP.EXPEDIDO_EN.str()},
        {"Direccion", EMP.DIRECCION.str()},
        {"Barrio", EMP.BARRIO.str()},
        {"Ciudad", EMP.CIUDAD.str()},
        {"UBICACION", EMP.UBICACION.str()},
        {"CCOSTO", EMP.CCOSTO.str()},
        {"Area", EMP.AREA.str()},
        {"DPTO", EMP.DPTO.str()},
        {"Nivel", EMP.NIVEL.str()},
        {"GRUPO", EMP.GRUPO.str()},
        {"SUBGRUPO", EMP.SUBGRUPO.str()},
        {"Seccion", EMP.SECCION.str()},
        {"Sucursal", EMP.SUC_CIA.str()},
        {"Division", EMP.DIVISION.str()},
        {"Subdivision", EMP.SUBDIVISION.str()},
        {"Oficio", EMP.OFICIO.str()},
        {"Proyecto", EMP.PROYECTO.str()},
        {"TIPO_NOM", EMP.TIPO_NOM.str()},
        {"TipoNomina", EMP.TIPO_NOM.str()},
        {"CLASE_NOM", EMP.CLASE_NOM.str()},
        {"ClaseNomina", EMP.CLASE_NOM.str()},
        {"RelacionSindical", EMP.REL_SINDICAL.str()},
        {"RelacionLaboral", EMP.REL_LABORAL.str()},
        {"ClaseEmpleado", EMP.CLASE_EMP.str()},
        {"Tp_Contr", EMP.TP_CONTR.str()},
        {"ContratoTrabajo", EMP.TP_CONTR.str()},
        {"Turno", EMP.TURNO.str()},
        {"Horario", EMP.HORARIO.str()},
        {"Procedimto", EMP.PROCEDIMTO.str()},
        {"Clase_Docto", EMP.CLASE_DOCTO.str()},
        {"Forma_Pago", EMP.FORMAPAGO.str()},
        {"FormaPago", EMP.FORMAPAGO.str()},
        {"Banco", EMP.BANCO.str()},
        {"Cta_Bco", EMP.CTA_BCO.str()},
        {"Tipo_Cta", EMP.TIPO_CTA.str()},
        {"Prop_Cta", EMP.PROP_CTA.str()},
        {"Banco_G", EMP.BANCO_G.str()},
        {"Sucursal_G", EMP.SUCURSAL_G.str()},
        {"Cta_Bco_G", EMP.CTA_BCO_G.str()},
        {"Estado", EMP.ESTADO.str()},
        {"Ciudad_n", EMP.CIUDAD_N.str()},
        {"Ind_P_Liq", EMP.IND_P_LIQ.str()},
        {"Ind_Retroact", EMP.IND_RETROACT.str()},
        {"Grupo_RH", EMP.GRUPO_RH.str()},
        {"Clase_Vac", EMP.CLASE_VAC.str()},
        {"Tercero", EMP.TERCERO.str()},
        {"Cdg_Ccf", EMP.CDG_CCF.str()},
        {"Est_Sbf", EMP.EST_SBF.str()},
        {"Telefono", EMP.TELEFONO.str()},
        {"Extension", EMP.EXTENSION.str()},
        {"Libreta", EMP.LIBRETA.str()},
        {"Distrito", EMP.DISTRITO.str()},
        {"Clase", EMP.CLASE.str()},
        {"Carnet_Empr", EMP.CARNET_EMPR.str()},
        {"E_MAIL", EMP.E_MAIL.str()},
        {"TIPO_COTIZANTE", EMP.TIPO_COTIZANTE.str()},
        {"PRODUCTO", EMP.PRODUCTO.str()},
        {"CELULAR", EMP.CELULAR.str()},
        {"TELE_OFC", EMP.TELE_OFC.str()},
        {"DIR_OFC", EMP.DIR_OFC.str()},
        {"JEFE_INMEDIATO", EMP.JEFE_INMEDIATO.str()},
    };
    struct NumberField {
        std::string_view name;
        double value;
    };
    // Integer columns are widened to double so that one loop can serve them together with the
    // decimal ones.
    const NumberField numbers[] = {
        {"P_Cargo", static_cast<double>(EMP.P_CARGO)},
        {"Nro_Hijos", static_cast<double>(EMP.NRO_HIJOS)},
        {"Ces_SiGrav", EMP.CES_SIGRAV},
        {"Ces_NoGrav", EMP.CES_NOGRAV},
        {"N_Hrs_P", EMP.N_HRS_P},
        {"Dias_Prueba", static_cast<double>(EMP.DIAS_PRUEBA)},
        {"Sld_Ccf", EMP.SLD_CCF},
    };
    struct DateField {
        std::string_view name;
        rt::Date value;
    };
    const DateField dates[] = {
        {"F_Ingreso", EMP.F_INGRESO},
        {"F_Antiguedad", EMP.F_ANTIGUEDAD},
        {"F_Nace", EMP.F_NACE},
        {"F_Retiro", EMP.F_RETIRO},
        {"F_Ult_Salar", EMP.F_ULT_SALAR},
        {"F_Jubilado", EMP.F_JUBILADO},
        {"F_Ult_Retiro", EMP.F_ULT_RETIRO},
        {"F_Vac", EMP.F_VAC},
        {"Fch_L50", EMP.FCH_L50},
    };
    // Descriptions through the structure elements (DTS) and the general tables.
    struct DtsField {
        std::string_view name, structure, code;
    };
    // Each row pairs a merge field with the structure name handed to DESCRIPCION_DTS() and the
    // employee's code to describe. The structure names are data, not labels: changing one changes
    // what is looked up.
    const DtsField dts_fields[] = {
        {"DesDtsUBICACION", "Ubicacion", EMP.UBICACION.str()},
        {"DesDtsCCOSTO", "Ccosto", EMP.CCOSTO.str()},
        {"DesDtsAREA", "Area", EMP.AREA.str()},
        {"DesDtsDPTO", "Depto", EMP.DPTO.str()},
        {"DesDtsNivel", "Nivel", EMP.NIVEL.str()},
        {"DesDtsGrupo", "Grupo", EMP.GRUPO.str()},
        {"DesDtsSubGrupo", "SubGrupo", EMP.SUBGRUPO.str()},
        {"DesDtsSeccion", "Seccion", EMP.SECCION.str()},
        {"DesDtsSucursal", "Sucursal", EMP.SUC_CIA.str()},
        {"DesDtsDivision", "Division", EMP.DIVISION.str()},
        {"DesDtsSubdivision", "Subdivision", EMP.SUBDIVISION.str()},
        {"DesDtsOficio", "Oficio", EMP.OFICIO.str()},
        {"DesDtsProyecto", "Proyecto", EMP.PROYECTO.str()},
        {"DesDtsTipoNomina", "TipoNomina", EMP.TIPO_NOM.str()},
        {"DesDtsClaseNomina", "ClaseNomina", EMP.CLASE_NOM.str()},
        {"DesDtsRelacionSindical", "RelacionSindical", EMP.REL_SINDICAL.str()},
        {"DesDtsRelacionLaboral", "RelacionLaboral", EMP.REL_LABORAL.str()},
        {"DesDtsClaseEmpleado", "ClaseEmpleado", EMP.CLASE_EMP.str()},
        {"DesDtsContratoTrabajo", "ContratoTrabajo", EMP.TP_CONTR.str()},
        {"DesDtsPRODUCTO", "Producto", EMP.PRODUCTO.str()},
    };
    struct TgeField {
        std::string_view name, table, code, item;
    };
    const TgeField tge_fields[] = {
        {"DesTgeUBICACION", "Tge:Ubg", EMP.UBICACION.str(), "Tge:UbgDescripcion"},
        {"DesTgeNIVEL", "Tge:Nivel", EMP.NIVEL.str(), "Tge:NivelDesc"},
        {"DesTgeGRUPO", "Tge:GrupoEmp", EMP.GRUPO.str(), "Tge:GrupoEmpDesc"},
        {"DesTgeSUBGRUPO", "Tge:SubGrupoEmp", EMP.SUBGRUPO.str(), "Tge:SubGrupoEmpDesc"},
    };

    // The tables are searched in order, and before the chain of conditions below. The first match
    // answers the field and returns, so a name placed in a table hides a branch of the same name
    // further down.
    for (const auto& f : texts) {
        if (field_is(f.name)) {
            found_text(f.value);
            VERIFICAR_ENCONTRADO();
            return;
        }
    }
    for (const auto& f : numbers) {
        if (field_is(f.name)) {
            found_number(f.value);
            VERIFICAR_ENCONTRADO();
            return;
        }
    }
    for (const auto& f : dates) {
        if (field_is(f.name)) {
            found_date(f.value);
            VERIFICAR_ENCONTRADO();
            return;
        }
    }
    for (const auto& f : dts_fields) {
        if (field_is(f.name)) {
            ENCONTRADO = 1;
            // DESCRIPCION_DTS() takes no arguments: the structure and the code are passed through
            // these two members, which must be set before the call.
            DTS_ESTRUCTURA = std::string(f.structure);
            DTS_ELEMENTO = std::string(f.code);
            DESCRIPCION_DTS();
            VERIFICAR_ENCONTRADO();
            return;
        }
    }
    for (const auto& f : tge_fields) {
        if (field_is(f.name)) {
            ENCONTRADO = 1;
            const std::string description =
                rt::clip(VERTGE(f.table, rt::clip(f.code), f.item, 0, 0));
            // A code without a description prints as the code itself, so the document shows
            // something the reader can trace rather than a gap.
            RESULTADO = description.empty() ? rt::clip(f.code) : description;
            VERIFICAR_ENCONTRADO();
            return;
        }
    }

    // Computed once for both found_gender() and the "Sexo" field, so that the two agree. Lower
    // case "f" counts too; any other content, blank included, is treated as masculine.
    const bool woman = rt::upper(rt::clip(EMP.SEXO.str())) == "F";
    const rt::Date contract_end = EMP.F_VCMT_CONTR;
    // Both end days count, hence the added 1: from 1 January to 31 December 2023 gives 365. The
    // count starts at F_ANTIGUEDAD, not F_INGRESO. It is shared by the contract and trial day
    // fields below.
    const double contract_days =
        static_cast<double>(contract_end.day_number() - EMP.F_ANTIGUEDAD.day_number() + 1);

    if (field_is("DesCCOSTO")) {
        // The code_description() branches below read the code's own table, unlike the DesDts and
        // DesTge fields above. They have no fallback to the code: a code with no row prints blank,
        // yet still goes through found_text().
        found_text(
            code_description(CCO, CCO.CCOSTO, EMP.CCOSTO.str(), CCO.CCOLLAVE, CCO.DESCRIPCION));
    } else if (field_is("DesArea")) {
        found_text(code_description(ARE, ARE.AREA, EMP.AREA.str(), ARE.ARELLAVE, ARE.DESCRIPCION));
    } else if (field_is("DesDPTO")) {
        found_text(code_description(DPT, DPT.DPTO, EMP.DPTO.str(), DPT.DPTLLAVE, DPT.DESCRIPCION));
    } else if (field_is("DesSeccion")) {
        found_text(
            code_description(SEC, SEC.SECCION, EMP.SECCION.str(), SEC.SECLLAVE, SEC.DESCRIPCION));
    } else if (field_is("DesSucursal")) {
        found_text(
            code_description(SCI, SCI.SUC_CIA, EMP.SUC_CIA.str(), SCI.SCILLAVE, SCI.DESCRIPCION));
    } else if (field_is("DesOficio")) {
        found_text(
            code_description(OFI, OFI.OFICIO, EMP.OFICIO.str(), OFI.OFILLAVE, OFI.DESCRIPCION));
    } else if (field_is("DesTipoNomina")) {
        // This reads TNM again under the same key the method started with, so the buffer ends on
        // the same payroll type.
        found_text(
            code_description(TNM, TNM.TIPO_NOM, EMP.TIPO_NOM.str(), TNM.TNMLLAVE, TNM.DESCRIPCION));
    } else if (field_is("DesClaseNomina")) {
        found_text(code_description(CNM, CNM.CLASE_NOM, EMP.CLASE_NOM.str(), CNM.CNMLLAVE,
                                    CNM.DESCRIPCION));
    } else if (field_is("DesRelacionSindical")) {
        found_text(code_description(RSI, RSI.REL_SINDICAL, EMP.REL_SINDICAL.str(), RSI.RSILLAVE,
                                    RSI.DESCRIPCION));
    } else if (field_is("DesRelacionLaboral")) {
        found_text(code_description(REL, REL.REL_LABORAL, EMP.REL_LABORAL.str(), REL.RELLLAVE,
                                    REL.DESCRIPCION));
    } else if (field_is("DesContratoTrabajo")) {
        found_text(
            code_description(CTB, CTB.TP_CONTR, EMP.TP_CONTR.str(), CTB.CTBLLAVE, CTB.DESCRIPCION));
    } else if (field_is("ApellidoNombre")) {
        found_text(rt::clip(EMP.APELLIDO.str()) + " " + rt::clip(EMP.NOMBRE.str()));
    } else if (field_is("NombreApellido")) {
        found_text(rt::clip(EMP.NOMBRE.str()) + " " + rt::clip(EMP.APELLIDO.str()));
    } else if (found_gender(woman)) {
        // the words that agree with the sex
    } else if (field_is("Docto_Ident")) {
        ENCONTRADO = 1;
        // VALOR keeps the bare digits while RESULTADO gets separators, with the pattern chosen by
        // the number of digits. The digits are never empty, so the length passed is 1 or more.
        VALOR = document_digits(EMP.DOCTO_IDENT.str());
        RESULTADO = rt::format_pattern(VALOR, document_pattern(VALOR.size()));
    } else if (field_is("IdentZero")) {
        const std::string digits = document_digits(EMP.DOCTO_IDENT.str());
        // Pads on the left to 15 positions: the 10 digits of 1010000001 get 5 zeros in front. The
        // length is tested first because 15 minus a larger unsigned size would wrap round to a
        // huge count; longer numbers are left whole.
        found_text(digits.size() >= 15 ? digits : std::string(15 - digits.size(), '0') + digits);
    } else if (field_is("Sexo")) {
        ENCONTRADO = 1;
        VALOR = rt::clip(EMP.SEXO.str());
        RESULTADO = woman ? "Femenino" : "Masculino";
    } else if (field_is("Tipo_Sal")) {
        ENCONTRADO = 1;
        VALOR = rt::clip(EMP.TP_CONTR.str());
        const std::string type = rt::upper(VALOR);
        // The second letter of the contract type decides: "XF" gives Fijo, "XV" gives Variable.
        // The size test protects the index, and a code of one letter or none falls to Variable.
        RESULTADO = type.size() >= 2 && type[1] == 'F' ? "Fijo" : "Variable";
    } else if (field_is("F_Vcmt_Contr")) {
        // An end date in the year 9999 prints as a blank, but the field still counts as found, so
        // an empty result here is an answer and not a failure.
        if (rt::year_of(contract_end) == 9999) {
            ENCONTRADO = 1;
            VALOR.clear();
            RESULTADO.clear();
        } else {
            found_date(contract_end);
        }
    } else if (field_is("Porc_Rfte")) {
        found_number(EMP.PORC_RFTE);
        // The order matters: found_number() answers the field first, then RESULTADO is replaced
        // with this field's own picture. Reversed, the picture could be lost. Porc_RfteDec does
        // the same with two decimals, and Fact_Prest with none.
        RESULTADO = rt::format_number(EMP.PORC_RFTE, "@N_3");
    } else if (field_is("Porc_RfteDec")) {
        found_number(EMP.PORC_RFTE);
        RESULTADO = rt::format_number(EMP.PORC_RFTE, "@N_5.2");
    } else if (field_is("Tipo_CtaDes")) {
        // Any type other than C, a blank one included, prints as Ahorro.
        found_text(rt::upper(rt::clip(EMP.TIPO_CTA.str())) == "C" ? "Corriente" : "Ahorro");
    } else if (field_is("Est_Civil")) {
        ENCONTRADO = 1;
        VALOR = rt::clip(EMP.EST_CIVIL.str());
        const std::string code = rt::upper(VALOR);
        // An unlisted code prints blank, while VALOR still holds the stored code and the field
        // remains found.
        RESULTADO = code == "CA"   ? "Casado"
                    : code == "SO" ? "Soltero"
                    : code == "VI" ? "Viudo"
                    : code == "UN" ? "Unión Libre"
                    : code == "SE" ? "Separado"
                                   : "";
    } else if (field_is("Fact_Prest")) {
        found_number(EMP.FACT_PREST);
        RESULTADO = rt::format_number(EMP.FACT_PREST, "@N_3");
    } else if (field_is("Jornada")) {
        const std::string type = rt::upper(rt::clip(EMP.JORNADA.str()));
        // Codes other than P and C are printed as stored, in their own case, rather than hidden.
        found_text(type == "P"   ? "Parcial"
                   : type == "C" ? "Completa"
                                 : rt::clip(EMP.JORNADA.str()));
    } else if (field_is("N_Hrs_PCom")) {
        // HORAS_PERIODO_() must run first: it leaves its result in the member HORAS_PERIODO, using
        // the TNM row loaded at the start.
        HORAS_PERIODO_();
        found_number(HORAS_PERIODO);
    } else if (field_is("N_Hrs_PCMes")) {
        HORAS_PERIODO_();
        // The period's hours over a full period's hours give the share of full time, which is then
        // applied to the monthly hours. With 60 hours, 8 a day, 15 days and 240 a month: 60 / 120
        // is 0.5, so 120 hours a month.
        found_number(divide(HORAS_PERIODO, TNM.HRS_DIA * TNM.DIAS_P) * TNM.HORS_POR_MES);
    } else if (field_is("HorasDia")) {
        RELACION_TNM();
        // The three outputs are set after RELACION_TNM(), so nothing that call leaves in them
        // reaches this field.
        ENCONTRADO = 1;
        double hours = divide(EMP.N_HRS_P, TNM.DIAS_P);
        // A complete workday takes the payroll type's hours per day instead of the quotient.
        // Otherwise 60 hours over 15 days give 4 a day.
        if (rt::clip(EMP.JORNADA.str()) == "C") hours = TNM.HRS_DIA;
        VALOR = rt::num_text(hours);
        RESULTADO = option_upper().find("LETRAS") != std::string::npos
                        ? MONTOESC(hours, "D")
                        : rt::format_number(hours, "@N15.2");
    } else if (field_is("Edad")) {
        // Completed years: a person of 10 years and 200 days is 10 years old.
        const long years = completed_years(EMP.F_NACE, rt::today());
        ENCONTRADO = 1;
        VALOR = std::to_string(years);
        RESULTADO = rt::format_number(static_cast<double>(years), "@N_5");
    } else if (field_is("DiasCtr")) {
        ENCONTRADO = 1;
        VALOR = rt::num_text(contract_days);
        RESULTADO = rt::format_number(contract_days, "@N_5");
    } else if (field_is("DiasPrueba")) {
        // The cap is a user variable read at each use, with "0" as its default. Zero or less means
        // no cap, as the test below shows.
        TOPE_DIAS_PRUEBA = static_cast<std::int32_t>(rt::to_long(
            LEERVSV("Cert:TopeMaxDiasPr", 0, "Tope Maximo Dias Prueba", "Numerica", "0")));
        // A fifth of the contract, with the fraction dropped before the cap is applied: 364 days
        // give 72.8, so 72; with a cap of 60 the result is 60.
        auto days = static_cast<std::int32_t>(std::trunc(contract_days / 5));
        if (TOPE_DIAS_PRUEBA > 0 && days > TOPE_DIAS_PRUEBA) days = TOPE_DIAS_PRUEBA;
        ENCONTRADO = 1;
        VALOR = std::to_string(days);
        RESULTADO = VALOR;
        FORMATO_MONTO();
    } else if (field_is("DiasVen")) {
        ENCONTRADO = 1;
        VALOR = rt::num_text(contract_days);
        FORMATO_MONTO();
    } else if (field_is("DiasPruebaD")) {
        ENCONTRADO = 1;
        // Unlike DiasPrueba, the fraction is kept and the cap is not applied: 364 days give 72.8.
        VALOR = rt::num_text(contract_days / 5);
        FORMATO_MONTO();
    } else if (rt::upper(rt::clip(CAMPO)).starts_with("VAR_TRA_") &&
               rt::char_count(rt::clip(CAMPO)) == 10) {
        const double vars[] = {EMP.VAR_TRA_01, EMP.VAR_TRA_02, EMP.VAR_TRA_03, EMP.VAR_TRA_04,
                               EMP.VAR_TRA_05, EMP.VAR_TRA_06, EMP.VAR_TRA_07, EMP.VAR_TRA_08,
                               EMP.VAR_TRA_09, EMP.VAR_TRA_10};
        // The name is exactly 10 characters long here, so the text from position 8 is the
        // two-character number: VAR_TRA_05 gives 5.
        const long n = rt::to_long(rt::clip(CAMPO).substr(8));
        const std::string suffix = rt::clip(CAMPO).substr(8);
        // Comparing the suffix with the number written back in two digits rejects text that merely
        // converts to a number, such as a blank before a digit. The range keeps the index inside
        // the ten variables: 05 reads vars[4]. A name that fails stays unfound.
        if (n >= 1 && n <= 10 && suffix == rt::format_number(static_cast<double>(n), "@N02")) {
            ENCONTRADO = 1;
            VALOR = rt::num_text(vars[n - 1]);
            FORMATO_MONTO();
        }
    } else if (field_is("SalproDte") || field_is("SalProm") || field_is("SalProm2") ||
               field_is("SalProm3") || field_is("SalProm4")) {
        // SalproDte follows the same path as the SalProm fields but has its own variable and
        // description, and skips the amount formatting at the end.
        const bool dotation = field_is("SalproDte");
        std::string key = "Cert:Concepto";
        if (dotation)
            key = "Doske:CptSalPro";
        else if (field_is("SalProm2"))
            key = "Cert:Concepto2";
        else if (field_is("SalProm3"))
            key = "Cert:Concepto3";
        else if (field_is("SalProm4"))
            key = "Cert:Concepto4";
        const std::string description =
            dotation ? "Concepto parametrizable para Salario Promedio de Dotacion"
                     : "Concepto Parametrizado para el Calculo de Salario Promedio";
        // At most the first 4 characters of the user variable are kept as the concept code. It is
        // stored in a member because SALARIO_PROMEDIO_() takes no arguments, so it must be in
        // place before that call.
        CPT_SALPRO = rt::clip(rt::first_chars(LEERVSV(key, 0, description, "Alfanumerica", ""), 4));
        // With no concept there is nothing to average: the user is told which variable to fill in,
        // the result is blanked, and the method leaves with ENCONTRADO still 0 and without
        // VERIFICAR_ENCONTRADO().
        if (CPT_SALPRO.empty()) {
            const std::string text = "Indique Un Concepto, parametrizado con variables PRS";
            const std::string caption = "En la variable De Usuario " + key;
            show_notice(text, caption, rt::Icon::Asterisk, text + " " + caption);
            RESULTADO.clear();
            return;
        }
        SALARIO_PROMEDIO_();
        ENCONTRADO = 1;
        // VALOR takes the formatted average, not the raw number, so what follows works from the
        // rounded whole figure.
        VALOR = rt::format_number(SALARIO_PROMEDIO, "@N_12");
        RESULTADO = VALOR;
        if (!dotation) FORMATO_MONTO();
    } else if (field_is("DscExpedido_en")) {
        ENCONTRADO = 1;
        CIU.clear();
        CIU.CIUDAD = rt::clip(EMP.EXPEDIDO_EN.str());
        if (!CIU.get(CIU.CIULLAVE)) {
            CIU.clear();
            // The flag raised above is taken back when the city has no row; the cleared buffer
            // then gives a blank name.
            ENCONTRADO = 0;
        }
        RESULTADO = rt::clip(CIU.NOMBRE.str());
        VALOR = RESULTADO;
    } else if (field_is("PRIMERNOMBRE") || field_is("SEGUNDONOMBRE")) {
        // found_text() receives one half of the pair, so a single-word name answers both fields
        // with the same word.
        const auto [first, second] = split_name(EMP.NOMBRE.str());
        found_text(field_is("PRIMERNOMBRE") ? first : second);
    } else if (field_is("PRIMERAPELLIDO") || field_is("SEGUNDOAPELLIDO")) {
        const auto [first, second] = split_name(EMP.APELLIDO.str());
        found_text(field_is("PRIMERAPELLIDO") ? first : second);
    } else if (field_is("DscBarrio")) {
        ENCONTRADO = 1;
        CIU.clear();
        // The neighbourhood's key needs a department, and it is taken from the city's row; so the
        // city has to be read before BRR. If either read fails, ENCONTRADO ends at 0, even when
        // the other one succeeds.
        CIU.CIUDAD = rt::clip(EMP.CIUDAD.str());
        if (!CIU.get(CIU.CIULLAVE)) {
            CIU.clear();
            ENCONTRADO = 0;
        }
        BRR.clear();
        BRR.DPTO = rt::clip(CIU.DPTO.str());
        BRR.CIUDAD = rt::clip(EMP.CIUDAD.str());
        BRR.BARRIO = rt::clip(EMP.BARRIO.str());
        if (!BRR.get(BRR.BRRLLAVE)) {
            BRR.clear();
            ENCONTRADO = 0;
        }
        RESULTADO = rt::clip(BRR.NOMBRE.str());
        VALOR = RESULTADO;
    } else if (field_is("USUARIO")) {
        found_text(GLO.USUARIO.str());
    } else if (field_is("MotivoRetiro") || field_is("DesMotivoRetiro")) {
        // The settlement is found by employee and retirement date together, so a settlement with
        // another date is not used. Its reason code then leads to MTR. Each failed read clears its
        // buffer, which lets the chain go on with blanks.
        LQE.clear();
        LQE.EMPLEADO = rt::clip(EMP.EMPLEADO.str());
        LQE.F_RETIRO = EMP.F_RETIRO;
        if (!LQE.get(LQE.LQELLAVE1)) LQE.clear();
        MTR.clear();
        MTR.MOT_RETIRO = rt::clip(LQE.MOT_RETIRO.str());
        if (!MTR.get(MTR.MTRLLAVE)) MTR.clear();
        // The code is printed from MTR, not from the settlement, so a code that has no row in MTR
        // prints blank.
        found_text(field_is("MotivoRetiro") ? MTR.MOT_RETIRO.str() : MTR.DESCRIPCION.str());
    } else if (field_is("VINCULADO")) {
        ENCONTRADO = 1;
        VALOR = "NO";
        // The answer is SI under three conditions: the employee names another one in IDEMPLEADOOR,
        // that row exists, and its ESTADO is blank. The other employee is read into A_EMP so that
        // EMP keeps the document's employee.
        if (!rt::clip(EMP.IDEMPLEADOOR.str()).empty()) {
            A_EMP.clear();
            A_EMP.EMPLEADO = rt::clip(EMP.IDEMPLEADOOR.str());
            if (A_EMP.get(A_EMP.EMPLLAVE) && rt::clip(A_EMP.ESTADO.str()).empty()) VALOR = "SI";
        }
        RESULTADO = VALOR;
    } else if (field_is("F_hoy")) {
        found_date(rt::today());
    } else if (field_is("DiaHoy")) {
        ENCONTRADO = 1;
        const long day = rt::day_of(rt::today());
        VALOR = std::to_string(day);
        // VALOR has the plain day and RESULTADO two digits: on the 5th they are "5" and "05".
        // FORMATO_FECHA() runs last, once both are set.
        RESULTADO = rt::format_number(static_cast<double>(day), "@N02");
        FORMATO_FECHA();
    } else if (field_is("JEFE") || field_is("JEFEINMEDIATO")) {
        ENCONTRADO = 1;
        // These two names print the boss's full name, whereas JEFE_INMEDIATO in the text table
        // above prints the stored code. A missing boss or an unknown code gives a sentence
        // instead, and the field counts as found in each case.
        const std::string boss = rt::clip(EMP.JEFE_INMEDIATO.str());
        if (boss.empty()) {
            VALOR = "No Tiene Jefe Inmediato";
        } else {
            A_EMP.clear();
            A_EMP.EMPLEADO = boss;
            VALOR = A_EMP.get(A_EMP.EMPLLAVE)
                        ? rt::clip(A_EMP.APELLIDO.str()) + " " + rt::clip(A_EMP.NOMBRE.str())
                        : "No encontrado " + boss;
        }
        RESULTADO = VALOR;
    }
    // Reached also when no branch matched, with ENCONTRADO still at 0; the early returns above
    // that answer a field make this same call themselves.
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::HORAS_PERIODO_() {
    SIN_HSL = O_CNSHSL();
    // A non-zero answer from O_CNSHSL() means that HSL holds no usable row. Clearing it makes the
    // salary type blank, which leads to the ordinary hours below instead of to a type left by
    // another employee.
    if (SIN_HSL != 0) HSL.clear();
    HORAS_PERIODO = 0;
    const std::string type = rt::upper(rt::clip(HSL.TPSALARIO.str()));
    // Types N, F and blank use the hours of the workday; any other type is paid by assigned hours,
    // which are added up from EMPM.
    if (type != "N" && type != "F" && !type.empty()) {
        HORAS_ASIGNATURAS();
        HORAS_PERIODO = HORAS_ASIGNADAS;
        return;
    }
    // A complete workday is worth the full period, for example 8 hours by 15 days, 120; other
    // workdays use the hours stored for the employee. TNM must already hold the employee's payroll
    // type.
    HORAS_PERIODO = rt::clip(EMP.JORNADA.str()) == "C" ? TNM.HRS_DIA * TNM.DIAS_P : EMP.N_HRS_P;
}

void MergeEngine::HORAS_ASIGNATURAS() {
    // The total is reset before the query, so a failed query or one without rows leaves 0 and not
    // the sum of an earlier employee.
    HORAS_ASIGNADAS = 0;
    // CNSEMD of the HSL row in the buffer selects the assignments, so HSL must be positioned
    // before this method is called, as HORAS_PERIODO_() does.
    const std::string sql =
        "Select * FROM EMPM  WHERE  EMPM.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
        " EMPM.CNSEMPH =  " + FNSQLFMT(HSL.CNSEMD.str());
    if (!EMPM.send_sql(sql)) {
        coded_stop();
        return;
    }
    while (EMPM.next()) {
        // An indicator of 0 (or blank) makes the row's factor 1.
        if (rt::to_number(EMPM.IND_FACTOR.str()) == 0) EMPM.FACTOR = 1;
        // Hours are weighted by their factor: 10 hours at 1.5 and 20 hours whose indicator is 0
        // give 15 + 20, 35. The factor forced to 1 above changes the buffer, not the stored row.
        HORAS_ASIGNADAS += EMPM.VALOR * EMPM.FACTOR;
    }
}

}  // namespace documents
