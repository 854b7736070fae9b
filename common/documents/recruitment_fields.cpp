// Merge fields of recruitment: a candidate in a selection process, the process with its
// criteria, stages and scales, the applicant, and the applicant's studies, skills, work
// experience and references.
#include <string>
#include <string_view>

#include "common/documents.h"
#include "common/documents/engine.h"
#include "common/sql_literals.h"
#include "data/tables/csl.h"
#include "data/tables/dct.h"
#include "data/tables/eha.h"
#include "data/tables/emp.h"
#include "data/tables/eprx.h"
#include "data/tables/esr.h"
#include "data/tables/exl.h"
#include "data/tables/hab.h"
#include "data/tables/itt.h"
#include "data/tables/mtr.h"
#include "data/tables/ofx.h"
#include "data/tables/psl.h"
#include "data/tables/rfp.h"
#include "data/tables/sol.h"
#include "data/tables/spe.h"
#include "data/tables/spev.h"
#include "data/tables/spv.h"
#include "data/tables/ssl.h"
#include "data/tables/tet.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace documents {

namespace {

// A yes/no indicator: the number as text, "Si" when it is not 0.
void flag(MergeEngine& e, double v) {
    e.ENCONTRADO = 1;
    e.VALOR = rt::num_text(v);
    e.RESULTADO = v != 0 ? "Si" : "No";
}

// A code written as the text it maps to (upper-cased); a code outside the map is blank.
void mapped(MergeEngine& e, std::string_view code,
            std::initializer_list<std::pair<std::string_view, std::string_view>> map) {
    e.ENCONTRADO = 1;
    e.VALOR = rt::clip(code);
    e.RESULTADO.clear();
    const std::string upper = rt::upper(e.VALOR);
    for (const auto& [from, to] : map) {
        if (upper == from) {
            e.RESULTADO = std::string(to);
            return;
        }
    }
}

// A salary: "$" and the whole pesos, or in words with the currency of the parameters.
void salary(MergeEngine& e, double v) {
    e.found_amount(v, "@N$15", "P");
}

// A text written, then read by the date routine when the option asks for a date style.
void text_then_date(MergeEngine& e, std::string_view text) {
    e.found_text(text);
    e.FORMATO_FECHA();
}

// The first row of a statement into the table's buffer; false when there is none. A
// statement the database refuses stops the program.
bool first_row(rt::Table& table, const std::string& sql) {
    if (!table.send_sql(sql)) {
        rt::stop(rt::error_text() + " " + rt::driver_message());
        return false;
    }
    return table.next();
}

}  // namespace

void MergeEngine::RELACION_SSL() {
    VALOR.clear();
    ENCONTRADO = 0;
    if (field_is("DOCTO_IDENT"))
        FORMATO_DOCTO(SSL.DOCTO_IDENT.str());
    else if (field_is("CNSPSL"))
        found_text(SSL.CNSPSL.str());
    else if (field_is("F_SELECCION"))
        found_date(SSL.F_SELECCION);
    else if (field_is("SELECCIONADOR"))
        found_text(SSL.SELECCIONADOR.str());
    else if (field_is("PNTJE_TOTAL"))
        found_whole_amount(SSL.PNTJE_TOTAL);
    else if (field_is("CATEGORIA"))
        found_text(SSL.CATEGORIA.str());
    else if (field_is("PROMEDIO"))
        found_whole_amount(SSL.PROMEDIO);
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_PSL() {
    PSL.clear();
    PSL.CNSPSL = rt::clip(SSL.CNSPSL.str());
    if (!PSL.get(PSL.PSLLLAVE)) return;
    VALOR.clear();
    ENCONTRADO = 0;
    if (field_is("CNSPSL"))
        found_text(PSL.CNSPSL.str());
    else if (field_is("F_SELECCION"))
        found_date(PSL.F_SELECCION);
    else if (field_is("SELECCIONADOR"))
        text_then_date(*this, PSL.SELECCIONADOR.str());
    else if (field_is("F_I"))
        found_date(PSL.F_I);
    else if (field_is("F_F"))
        found_date(PSL.F_F);
    else if (field_is("IND_SEXO"))
        mapped(*this, PSL.IND_SEXO.str(),
               {{"N", "No Aplica"}, {"M", "Masculino"}, {"F", "Femenino"}});
    else if (field_is("EDAD_I"))
        found_whole_amount(PSL.EDAD_I);
    else if (field_is("EDAD_F"))
        found_whole_amount(PSL.EDAD_F);
    else if (field_is("IND_ESTADO"))
        mapped(*this, PSL.IND_ESTADO.str(),
               {{"N", "No Aplica"}, {"C", "Casado"}, {"S", "Soltero"}});
    else if (field_is("CARGO"))
        found_text(PSL.CARGO.str());
    else if (field_is("IND_EMPLEADO"))
        flag(*this, PSL.IND_EMPLEADO);
    else if (field_is("MOTIVO"))
        found_text(PSL.MOTIVO.str());
    else if (field_is("OBSERVACION"))
        found_text(PSL.OBSERVACION.str());
    else if (field_is("JUSTIFICACION"))
        found_text(PSL.JUSTIFICACION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_CSL() {
    VALOR.clear();
    ENCONTRADO = 0;
    // The process's first criterion by its kind.
    const std::string sql = " SELECT * FROM CSL  WHERE  CSL.NSPSL = " + FNSQLFMT(SPV.CNSPSL.str()) +
                            " ORDER BY CSL.TP_CRITERIO";
    if (!first_row(CSL, sql)) return;
    if (field_is("CNSPSL"))
        found_text(CSL.NSPSL.str());
    else if (field_is("CRITERIO"))
        text_then_date(*this, CSL.CRITERIO.str());
    else if (field_is("TP_CRITERIO"))
        text_then_date(*this, CSL.TP_CRITERIO.str());
    else if (field_is("TOPE"))
        found_whole_amount(CSL.TOPE);
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_SPV() {
    SPV.clear();
    SPV.DOCTO_IDENT = rt::clip(SSL.DOCTO_IDENT.str());
    SPV.CNSPSL = rt::clip(SSL.CNSPSL.str());
    if (!SPV.get(SPV.SPVLLAVE)) return;
    VALOR.clear();
    ENCONTRADO = 0;
    if (field_is("DOCTO_IDENT"))
        FORMATO_DOCTO(SPV.DOCTO_IDENT.str());
    else if (field_is("CNSPSL"))
        found_text(SPV.CNSPSL.str());
    else if (field_is("F_SELECCION"))
        found_date(SPV.F_SELECCION);
    else if (field_is("ETAPA"))
        found_text(SPV.ETAPA.str());
    else if (field_is("COD_VALOR"))
        found_text(SPV.COD_VALOR.str());
    else if (field_is("PUNTAJE"))
        found_whole_amount(SPV.PUNTAJE);
    else if (field_is("EVALUADOR"))
        found_text(SPV.EVALUADOR.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_SPE() {
    SPE.clear();
    SPE.ETAPA = rt::clip(SPV.ETAPA.str());
    if (!SPE.get(SPE.SPELLAVE)) return;
    VALOR.clear();
    ENCONTRADO = 0;
    if (field_is("ETAPA"))
        found_text(SPE.ETAPA.str());
    else if (field_is("DESCRIPCION"))
        found_text(SPE.DESCRIPCION.str());
    else if (field_is("PONDERADOR"))
        found_number(SPE.PONDERADOR);
    else if (field_is("MAXIMO"))
        found_whole_amount(SPE.MAXIMO);
    else if (field_is("MINIMO"))
        found_whole_amount(SPE.MINIMO);
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_SPEV() {
    SPEV.clear();
    SPEV.LIMITE = rt::clip(SPV.ETAPA.str());
    SPEV.COD_VALOR = rt::clip(SPV.COD_VALOR.str());
    if (!SPEV.get(SPEV.SPEVLLAVE)) return;
    VALOR.clear();
    ENCONTRADO = 0;
    if (field_is("LIMITE"))
        found_text(SPEV.LIMITE.str());
    else if (field_is("COD_VALOR"))
        found_text(SPEV.COD_VALOR.str());
    else if (field_is("DESCRIPCION"))
        found_text(SPEV.DESCRIPCION.str());
    else if (field_is("VALOR"))
        found_whole_amount(SPEV.VALOR);
    else if (field_is("UNIDAD"))
        found_text(SPEV.UNIDAD.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_SOL() {
    VALOR.clear();
    ENCONTRADO = 0;
    // The stored sex is compared as it is: only a capital "F" is a woman.
    const bool woman = rt::clip(SOL.SEXO.str()) == "F";
    const std::string surnames = rt::clip(SOL.APELLIDO.str());
    const std::string names = rt::clip(SOL.NOMBRE.str());
    if (field_is("APELLIDO")) {
        found_text(surnames);
    } else if (field_is("NOMBRE")) {
        found_text(names);
    } else if (field_is("APELLIDONOMBRE")) {
        found_text(surnames + " " + names);
    } else if (field_is("NOMBREAPELLIDO")) {
        found_text(names + " " + surnames);
    } else if (field_is("SEXO")) {
        ENCONTRADO = 1;
        VALOR = rt::clip(SOL.SEXO.str());
        RESULTADO = woman ? "Femenino" : "Masculino";
    } else if (found_gender(woman)) {
        // the words that agree with the sex
    } else if (field_is("FECHA")) {
        found_date(SOL.FECHA);
    } else if (field_is("F_NACE")) {
        found_date(SOL.F_NACE);
    } else if (field_is("DOCTO_IDENT")) {
        FORMATO_DOCTO(SOL.DOCTO_IDENT.str());
    } else if (field_is("CLASE_DOCTO")) {
        found_text(SOL.CLASE_DOCTO.str());
    } else if (field_is("EXPEDIDO_EN")) {
        found_text(SOL.EXPEDIDO_EN.str());
    } else if (field_is("CIUDAD")) {
        found_text(SOL.CIUDAD.str());
    } else if (field_is("BARRIO")) {
        found_text(SOL.BARRIO.str());
    } else if (field_is("EST_CIVIL")) {
        mapped(*this, SOL.EST_CIVIL.str(),
               {{"CA", "Casado"},
                {"SO", "Soltero"},
                {"VI", "Viudo"},
                {"UN", "Unión Libre"},
                {"SE", "Separado"}});
    } else if (field_is("NRO_HIJOS")) {
        found_number(SOL.NRO_HIJOS);
    } else if (field_is("DIRECCION")) {
        found_text(SOL.DIRECCION.str());
    } else if (field_is("TELEFONO")) {
        found_text(SOL.TELEFONO.str());
    } else if (field_is("LIBRETA")) {
        found_text(SOL.LIBRETA.str());
    } else if (field_is("DISTRITO")) {
        found_text(SOL.DISTRITO.str());
    } else if (field_is("CLASE")) {
        found_text(SOL.CLASE.str());
    } else if (field_is("CARGO")) {
        found_text(SOL.CARGO.str());
    } else if (field_is("SALARIO")) {
        salary(*this, SOL.SALARIO);
    } else {
        // The placement foreseen for the applicant, each a code of the same name.
        const struct {
            std::string_view name;
            const rt::CString<21>& column;
        } placement[] = {
            {"EMPLEADO", SOL.EMPLEADO},
            {"DPTO", SOL.DPTO},
            {"CCOSTO", SOL.CCOSTO},
            {"SECCION", SOL.SECCION},
            {"AREA", SOL.AREA},
            {"NIVEL", SOL.NIVEL},
            {"SUCURSAL", SOL.SUCURSAL},
            {"UBICACION", SOL.UBICACION},
            {"GRUPO", SOL.GRUPO},
            {"SUBGRUPO", SOL.SUBGRUPO},
            {"NACIONALIDAD", SOL.NACIONALIDAD},
            {"DIVISION", SOL.DIVISION},
            {"SUBDIVISION", SOL.SUBDIVISION},
            {"PROYECTO", SOL.PROYECTO},
        };
        for (const auto& p : placement) {
            if (field_is(p.name)) {
                found_text(p.column.str());
                break;
            }
        }
    }
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_DCT() {
    ENCONTRADO = 0;
    RESULTADO.clear();
    // The class the call named, else the positioned employee's.
    DCT.clear();
    DCT.CLASE_DOCTO = rt::clip(CLASE_DCTO);
    if (!DCT.get(DCT.DCTLLAVE)) {
        DCT.clear();
        DCT.CLASE_DOCTO = rt::clip(EMP.CLASE_DOCTO.str());
        if (!DCT.get(DCT.DCTLLAVE)) return;
    }
    if (field_is("CLASE_DCTO"))
        found_text(DCT.CLASE_DOCTO.str());
    else if (field_is("DCT:DESCRIPCION"))
        found_text(DCT.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_ESR() {
    VALOR.clear();
    ENCONTRADO = 0;
    if (!first_row(ESR, " SELECT * FROM ESR  WHERE  ESR.DOCTO_IDENT = " +
                            FNSQLFMT(SSL.DOCTO_IDENT.str()) + " ORDER BY ESR.ESTUDIO")) {
        return;
    }
    if (field_is("DOCTO_IDENT"))
        FORMATO_DOCTO(ESR.DOCTO_IDENT.str());
    else if (field_is("ESTUDIO"))
        found_text(ESR.ESTUDIO.str());
    else if (field_is("INSTITUCION"))
        found_text(ESR.INSTITUCION.str());
    else if (field_is("INICIO"))
        found_whole_amount(ESR.INICIO);
    else if (field_is("FINAL"))
        found_whole_amount(ESR.FINAL);
    else if (field_is("TJE_PROF"))
        found_text(ESR.TJE_PROF.str());
    else if (field_is("FCH_TJE"))
        found_date(ESR.FCH_TJE);
    else if (field_is("IND_PROF"))
        flag(*this, ESR.IND_PROF);
    else if (field_is("DOCTO_SC"))
        found_text(ESR.DOCTO_SC.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_ITT() {
    VALOR.clear();
    ENCONTRADO = 0;
    if (!first_row(ESR, " SELECT * FROM ESR  WHERE  ESR.DOCTO_IDENT = " +
                            FNSQLFMT(SSL.DOCTO_IDENT.str()) + " ORDER BY ESR.ESTUDIO")) {
        return;
    }
    ITT.clear();
    ITT.INSTITUCION = rt::clip(ESR.INSTITUCION.str());
    if (!ITT.get(ITT.ITTLLAVE)) return;
    if (field_is("INSTITUCION"))
        found_text(ITT.INSTITUCION.str());
    else if (field_is("NOMBRE"))
        found_text(ITT.NOMBRE.str());
    else if (field_is("CIUDAD"))
        found_text(ITT.CIUDAD.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_TET() {
    VALOR.clear();
    ENCONTRADO = 0;
    // Without a candidate the positioned employee's studies are read (and kept for the
    // fields after this one).
    if (SSL.DOCTO_IDENT.blank()) SSL.DOCTO_IDENT = rt::clip(EMP.DOCTO_IDENT.str());
    if (!first_row(ESR, " SELECT * FROM ESR  WHERE  ESR.DOCTO_IDENT = " +
                            FNSQLFMT(SSL.DOCTO_IDENT.str()) + " ORDER BY ESR.ESTUDIO")) {
        return;
    }
    TET.clear();
    TET.ESTUDIO = rt::clip(ESR.ESTUDIO.str());
    if (!TET.get(TET.TETLLAVE)) return;
    if (field_is("ESTUDIO"))
        found_text(TET.ESTUDIO.str());
    else if (field_is("DESCRIPCION"))
        found_text(TET.DESCRIPCION.str());
    else if (field_is("TITULO"))
        found_text(TET.TITULO.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_EHA() {
    VALOR.clear();
    ENCONTRADO = 0;
    if (!first_row(EHA, " SELECT * FROM EHA  WHERE  EHA.DOCTO_IDENT = " +
                            FNSQLFMT(SSL.DOCTO_IDENT.str()) + " ORDER BY EHA.HABILIDAD")) {
        return;
    }
    if (field_is("DOCTO_IDENT"))
        FORMATO_DOCTO(EHA.DOCTO_IDENT.str());
    else if (field_is("HABILIDAD"))
        found_text(EHA.HABILIDAD.str());
    else if (field_is("REQUERIDA"))
        found_whole_amount(EHA.REQUERIDA);
    else if (field_is("CUBIERTA"))
        found_whole_amount(EHA.CUBIERTA);
    else if (field_is("EMPLEADO"))
        found_text(SOL.EMPLEADO.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_HAB() {
    VALOR.clear();
    ENCONTRADO = 0;
    if (!first_row(EHA, " SELECT * FROM EHA  WHERE  EHA.DOCTO_IDENT = " +
                            FNSQLFMT(SSL.DOCTO_IDENT.str()) + " ORDER BY EHA.HABILIDAD")) {
        return;
    }
    HAB.clear();
    HAB.HABILIDAD = rt::clip(EHA.HABILIDAD.str());
    if (!HAB.get(HAB.HABLLAVE)) return;
    if (field_is("HABILIDAD"))
        found_text(HAB.HABILIDAD.str());
    else if (field_is("DESCRIPCION"))
        found_text(HAB.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_EXL() {
    VALOR.clear();
    ENCONTRADO = 0;
    if (field_is("DOCTO_IDENT")) {
        FORMATO_DOCTO(EXL.DOCTO_IDENT.str());
    } else if (field_is("CARGO")) {
        found_text(EXL.CARGO.str());
    } else if (field_is("DESCRIPCION")) {
        CARGO = rt::fit_at_most(rt::clip(EXL.CARGO.str()), 12);
        RELACION_OFX();
    } else if (field_is("EMPRESA")) {
        found_text(EXL.EMPRESA.str());
    } else if (field_is("RAZON")) {
        EMPRESA = rt::clip(EXL.EMPRESA.str());
        RELACION_EPRX();
    } else if (field_is("MESES")) {
        found_whole_amount(EXL.MESES);
    } else if (field_is("FCHINI")) {
        found_date(EXL.FCHINI);
    } else if (field_is("FCHFNL")) {
        found_date(EXL.FCHFNL);
    } else if (field_is("JEFEINMEDIATO")) {
        found_text(EXL.JEFEINMEDIATO.str());
    } else if (field_is("SUELDOFINAL")) {
        salary(*this, EXL.SUELDOFINAL);
    } else if (field_is("COD_MOTIVO")) {
        found_text(EXL.COD_MOTIVO.str());
    } else if (field_is("MOTIVO")) {
        MOT_RETIRO = rt::clip(EXL.COD_MOTIVO.str());
        RELACION_MTR();
    } else if (field_is("CNSEXL")) {
        found_text(EXL.CNSEXL.str());
    }
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_RFP() {
    VALOR.clear();
    ENCONTRADO = 0;
    if (field_is("DOCTO_IDENT")) {
        FORMATO_DOCTO(RFP.DOCTO_IDENT.str());
    } else if (field_is("TIPO")) {
        ENCONTRADO = 1;
        VALOR = rt::clip(RFP.TIPO.str());
        RESULTADO = rt::upper(VALOR) == "PE" ? "Personal" : "Profesional";
    } else if (field_is("NRO_REF")) {
        found_text(RFP.NRO_REF.str());
    } else if (field_is("NOMBRE")) {
        found_text(RFP.NOMBRE.str());
    } else if (field_is("CARGO")) {
        found_text(RFP.CARGO.str());
    } else if (field_is("DESCRIPCION")) {
        // The position's key holds twelve characters: a longer code is looked up by them.
        CARGO = rt::fit_at_most(rt::clip(RFP.CARGO.str()), 12);
        RELACION_OFX();
    } else if (field_is("EMPRESA")) {
        found_text(RFP.EMPRESA.str());
    } else if (field_is("RAZON")) {
        EMPRESA = rt::clip(RFP.EMPRESA.str());
        RELACION_EPRX();
    } else if (field_is("TELEFONO1")) {
        found_text(RFP.TELEFONO1.str());
    } else if (field_is("TELEFONO2")) {
        found_text(RFP.TELEFONO2.str());
    } else if (field_is("PARENTESCO")) {
        found_text(RFP.PARENTESCO.str());
    }
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_MTR() {
    VALOR.clear();
    ENCONTRADO = 0;
    MTR.clear();
    MTR.MOT_RETIRO = rt::clip(MOT_RETIRO);
    if (!MTR.get(MTR.MTRLLAVE)) return;
    if (field_is("MOT_RETIRO"))
        found_text(MTR.MOT_RETIRO.str());
    else if (field_is("MOTIVO"))
        found_text(MTR.DESCRIPCION.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_EPRX() {
    VALOR.clear();
    ENCONTRADO = 0;
    EPRX.clear();
    EPRX.EMPRESA = rt::clip(EMPRESA);
    if (!EPRX.get(EPRX.EPRXLLAVE)) return;
    if (field_is("EMPRESA"))
        found_text(EPRX.EMPRESA.str());
    else if (field_is("NIT"))
        found_text(EPRX.NIT.str());
    else if (field_is("DV"))
        found_text(EPRX.DV.str());
    else if (field_is("RAZON"))
        found_text(EPRX.RAZON.str());
    else if (field_is("REP_LEGAL"))
        found_text(EPRX.REP_LEGAL.str());
    else if (field_is("TELEFONO"))
        found_text(EPRX.TELEFONO.str());
    else if (field_is("DPTO"))
        found_text(EPRX.DPTO.str());
    else if (field_is("MUNICIPIO"))
        found_text(EPRX.MUNICIPIO.str());
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_OFX() {
    VALOR.clear();
    ENCONTRADO = 0;
    OFX.clear();
    OFX.CARGO = rt::clip(CARGO);
    if (!OFX.get(OFX.OFXLLAVE)) return;
    if (field_is("CARGO"))
        found_text(OFX.CARGO.str());
    else if (field_is("DESCRIPCION"))
        found_text(OFX.DESCRIPCION.str());
    else if (field_is("OFICIO"))
        found_text(OFX.OFICIO.str());
    VERIFICAR_ENCONTRADO();
}

}  // namespace documents
