// Merge fields of training and job descriptions: a participation in a scheduled course with
// its participant, schedule, institution and instructor; the text of a trade's job
// description, also broken into display lines; and the description indicators.
#include <string>
#include <string_view>

#include "common/documents/engine.h"
#include "data/globals.h"
#include "data/tables/ciu.h"
#include "data/tables/cur.h"
#include "data/tables/dee.h"
#include "data/tables/ehc.h"
#include "data/tables/emp.h"
#include "data/tables/idd.h"
#include "data/tables/itt.h"
#include "data/tables/ofi.h"
#include "data/tables/oid.h"
#include "data/tables/pcr.h"
#include "data/tables/pfe.h"
#include "data/tables/sol.h"
#include "runtime/dates.h"
#include "runtime/report.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace documents {

namespace {

// The text control of the job description: six and a half inches wide.
constexpr long kTextWidth = 6500;

void look_up_schedule() {
    PCR.clear();
    PCR.CURSO = rt::clip(EHC.CURSO.str());
    PCR.CNSPCR = rt::clip(EHC.CNSPCR.str());
    if (!PCR.get(PCR.PCRLLAVE)) PCR.clear();
}

// The participant's given names and surnames. An employee is read into the second employee
// buffer and an applicant or a dependant is put back after the reading, so the document's
// own employee, applicant and dependant stay for the fields after this one.
std::pair<std::string, std::string> participant_names() {
    const std::string type = rt::upper(rt::clip(EHC.TIPOPART.str()));
    const std::string document = rt::clip(EHC.DOCTO_IDENT.str());
    if (type == "SOLICITANTES") {
        const bool same = rt::clip(SOL.DOCTO_IDENT.str()) == document;
        const rt::RecordSnapshot kept = SOL.snapshot();
        SOL.clear();
        SOL.DOCTO_IDENT = document;
        if (!SOL.get(SOL.SOLLLAVE)) SOL.clear();
        std::pair<std::string, std::string> names{rt::clip(SOL.NOMBRE.str()),
                                                  rt::clip(SOL.APELLIDO.str())};
        if (!same) SOL.restore(kept);
        return names;
    }
    if (type == "EMPLEADOS") {
        A_EMP.clear();
        A_EMP.EMPLEADO = rt::clip(EHC.EMPLEADO.str());
        if (!A_EMP.get(A_EMP.EMPLLAVE)) A_EMP.clear();
        return {rt::clip(A_EMP.NOMBRE.str()), rt::clip(A_EMP.APELLIDO.str())};
    }
    // A dependant of the course's employee, with the same document and family group.
    const std::string employee = rt::clip(EHC.EMPLEADO.str());
    const bool same =
        rt::clip(DEE.EMPLEADO.str()) == employee && rt::clip(DEE.DOCTO_IDENT.str()) == document;
    const rt::RecordSnapshot kept = DEE.snapshot();
    DEE.clear();
    DEE.EMPLEADO = employee;
    DEE.DOCTO_IDENT = document;
    if (!DEE.get(DEE.DEELLAVE) || rt::clip(DEE.GRP_FML.str()) != rt::clip(EHC.GRP_FML.str())) {
        DEE.clear();
    }
    std::pair<std::string, std::string> names{rt::clip(DEE.NOMBRE.str()),
                                              rt::clip(DEE.APELLIDO.str())};
    if (!same) DEE.restore(kept);
    return names;
}

}  // namespace

void MergeEngine::RELACION_EHC() {
    VALOR.clear();
    ENCONTRADO = 0;
    const auto amount = [this](double v) {
        found_picture(v, "@N_12.2");
        FORMATO_MONTO();
    };
    // "HABILIDAD", "ESTADO", "VLR_TOTAL", "VLR_AUX", "TP_VLRAUX", "AUXILIO", "CATEGORIAAL" and
    // "GRP_FML" are names of the course that hold no value: they are answered as not found.
    if (field_is("CURSO")) {
        found_text(EHC.CURSO.str());
    } else if (field_is("CNSPCR")) {
        found_text(EHC.CNSPCR.str());
    } else if (field_is("DOCTO_IDENT")) {
        found_text(EHC.DOCTO_IDENT.str());
    } else if (field_is("CALIFICACION")) {
        amount(EHC.CALIFICACION);
    } else if (field_is("FECHAREAL")) {
        // The schedule as the buffer holds it, not looked up.
        found_date(PCR.F_INICIO);
    } else if (field_is("DURACION")) {
        amount(EHC.DURACION);
    } else if (field_is("INSTITUCION")) {
        found_text(EHC.INSTITUCION.str());
    } else if (field_is("AULA")) {
        found_text(EHC.AULA.str());
    } else if (field_is("EMPLEADO")) {
        found_text(EHC.EMPLEADO.str());
    } else if (field_is("TIPOMATRICULA")) {
        found_text(EHC.TIPOMATRICULA.str());
    } else if (field_is("CNSCURN")) {
        found_text(EHC.CNSCURN.str());
    } else if (field_is("VLRMULTA")) {
        amount(EHC.VLRMULTA);
    } else if (field_is("NOMBREPART")) {
        const auto [names, surnames] = participant_names();
        found_text(names + " " + surnames);
    } else if (field_is("APELLIDOPART")) {
        const auto [names, surnames] = participant_names();
        found_text(surnames + " " + names);
    } else if (field_is("NOMBRECURSO")) {
        CUR.clear();
        CUR.CURSO = rt::clip(EHC.CURSO.str());
        if (!CUR.get(CUR.CURLLAVE)) CUR.clear();
        found_text(CUR.NOMBRE.str());
    } else if (field_is("SITIOCURSO")) {
        look_up_schedule();
        ITT.clear();
        ITT.INSTITUCION = rt::clip(PCR.INSTITUCION.str());
        if (!ITT.get(ITT.ITTLLAVE)) ITT.clear();
        found_text(ITT.NOMBRE.str());
    } else if (field_is("FECHAINICIAL")) {
        look_up_schedule();
        found_date(PCR.F_INICIO);
    } else if (field_is("FECHAFINAL")) {
        look_up_schedule();
        found_date(PCR.F_FINAL);
    } else if (field_is("NOMBREINST") || field_is("APELLIDOINST")) {
        look_up_schedule();
        PFE.clear();
        PFE.INSTRUCTOR = rt::clip(PCR.INSTRUCTOR.str());
        if (!PFE.get(PFE.PFELLAVE)) PFE.clear();
        const std::string names = rt::clip(PFE.NOMBRE.str());
        const std::string surnames = rt::clip(PFE.APELLIDO.str());
        found_text(field_is("NOMBREINST") ? names + " " + surnames : surnames + " " + names);
    } else if (field_is("NOMBRECIUDAD")) {
        look_up_schedule();
        CIU.clear();
        CIU.CIUDAD = rt::clip(PCR.CIUDAD.str());
        if (!CIU.get(CIU.CIULLAVE)) CIU.clear();
        found_text(CIU.NOMBRE.str());
    }
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::RELACION_OID() {
    VALOR.clear();
    ENCONTRADO = 0;
    // The description of the positioned trade under the indicator the option names.
    OID.clear();
    OID.OFICIO = rt::clip(OFI.OFICIO.str());
    OID.IND_DESCR = rt::clip(OPCION);
    if (!OID.get(OID.OIDLLAVE)) {
        OID.clear();
        OID.OFICIO = rt::clip(OFI.OFICIO.str());
        OID.IND_DESCR = rt::clip(OPCION);
    }
    if (field_is("OFICIO")) {
        found_text(OID.OFICIO.str());
    } else if (field_is("DescripcionOFICIO")) {
        found_text(OFI.DESCRIPCION.str());
    } else if (field_is("IND_DESCR")) {
        found_text(OID.IND_DESCR.str());
    } else if (field_is("TIPO")) {
        found_text(OID.TIPO.str());
    } else if (field_is("TEXTO")) {
        found_text(OID.TEXTO.str());
        PARTIR_TEXTO_OID();
    }
    VERIFICAR_ENCONTRADO();
}

void MergeEngine::PARTIR_TEXTO_OID() {
    GLO.QTX.free();
    if (CUSTRPT == nullptr) return;
    // The report's one text control shows the description; its display lines, first line
    // first, are the queue's entries.
    rt::ReportBand* band = CUSTRPT->band("texto");
    if (band == nullptr) band = &CUSTRPT->free_band("texto", 0);
    rt::ReportControl* control = band->control("?OID:TEXTO");
    if (control == nullptr) control = &band->text("?OID:TEXTO", {}, 0, 0, kTextWidth);
    control->text = OID.TEXTO.str();
    for (const std::string& line : control->lines()) {
        GLO.QTX.buffer.TEXTO = rt::clip(line);
        GLO.QTX.add();
    }
}

void MergeEngine::RELACION_IDD() {
    VALOR.clear();
    ENCONTRADO = 0;
    if (field_is("IND_DESCR"))
        found_text(IDD.IND_DESCR.str());
    else if (field_is("DESCRIPCION"))
        found_text(IDD.DESCRIPCION.str());
    else if (field_is("TIPO"))
        found_text(IDD.TIPO.str());
    VERIFICAR_ENCONTRADO();
}

}  // namespace documents
