// CVR: concept variables, any number of rule rows per concept and variable, each saying
// which attribute of the employee it looks at (relation), for which value (argument).
#pragma once

#include "runtime/table.h"

class CvrTable : public rt::Table {
  public:
    rt::String<4> CONCEPTO;
    rt::String<2> RELACION;    // relation code: which employee attribute the row tests
    rt::String<20> ARGUMENTO;  // the attribute value the row applies to
    rt::String<20> VARIABLE_;
    rt::String<12> TP_VARIABLE;
    rt::String<20> DATO;  // the value
    rt::String<40> DESCRIPCION;
    rt::String<255> REGLA;
    rt::String<20> CDGCIA;
    const rt::Key* CVRLLAVE = nullptr;     // CONCEPTO, RELACION, ARGUMENTO, VARIABLE_
    const rt::Key* CVRVARIABLE = nullptr;  // CONCEPTO, VARIABLE_, RELACION, ARGUMENTO
    CvrTable();
};
extern thread_local CvrTable CVR;
