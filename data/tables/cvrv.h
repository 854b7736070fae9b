// CVRV: concept variables of an agreement, rule rows as in CVR under an agreement code.
#pragma once

#include "runtime/table.h"

class CvrvTable : public rt::Table {
  public:
    rt::String<20> CONVENIO;  // agreement code
    rt::String<4> CONCEPTO;
    rt::String<2> RELACION;
    rt::String<20> ARGUMENTO;
    rt::String<20> VARIABLE_;
    rt::String<12> TP_VARIABLE;
    rt::String<20> DATO;
    const rt::Key* CVRVLLAVE = nullptr;  // CONVENIO, CONCEPTO, RELACION, ARGUMENTO, VARIABLE_
    CvrvTable();
};
extern thread_local CvrvTable CVRV;
