// EHC: one participation in a scheduled training course: the participant (an employee, an
// applicant or a dependant), the grade and the duration.
#pragma once

#include "runtime/table.h"
#include "runtime/text.h"

class EhcTable : public rt::Table {
  public:
    rt::CString<21> CURSO;        // course (CUR)
    rt::CString<21> CNSPCR;       // schedule (PCR)
    rt::CString<21> DOCTO_IDENT;  // participant's document
    double CALIFICACION = 0;      // grade
    double DURACION = 0;
    rt::CString<61> INSTITUCION;
    rt::CString<31> AULA;      // classroom
    rt::CString<21> TIPOPART;  // "EMPLEADOS", "SOLICITANTES" or else a dependant
    rt::CString<4> GRP_FML;    // family group of a dependant
    rt::CString<21> EMPLEADO;
    rt::CString<21> TIPOMATRICULA;  // enrolment type
    rt::CString<21> CNSCURN;        // course number
    double VLRMULTA = 0;            // fine
    // Fields added later go here, after the ones above (and the same order in ehc.cpp).
    const rt::Key* EHCLLAVE = nullptr;  // CURSO, CNSPCR, DOCTO_IDENT
    EhcTable();
};
extern thread_local EhcTable EHC;
