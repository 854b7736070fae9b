// OGR: grouping membership of employees: the employee (OFICIO holds the employee code)
// belongs to the grouping, with a datum of the membership.
#pragma once

#include "runtime/table.h"

class OgrTable : public rt::Table {
  public:
    rt::String<20> OFICIO;      // employee code
    rt::String<20> AGRUPACION;  // grouping code
    rt::String<20> DATO;        // datum of the membership
    rt::String<40> DESCRIPCION;
    const rt::Key* OGRLLAVE = nullptr;  // OFICIO, AGRUPACION, DATO
    // The employee's membership of a grouping whatever its datum.
    const rt::Key* OGRLLAVE_AGRUPACION = nullptr;  // OFICIO, AGRUPACION
    OgrTable();
};
extern thread_local OgrTable OGR;
