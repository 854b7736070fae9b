// EMP: the employee master.
#pragma once

#include "runtime/table.h"

class EmpTable : public rt::Table {
public:
    std::int32_t CNSEMP = 0;
    rt::String<20> EMPLEADO;
    rt::String<25> NOMBRE;
    rt::String<25> APELLIDO;
    rt::String<20> DOCTO_IDENT;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::Date F_INGRESO = 0;
    rt::Date F_ANTIGUEDAD = 0;
    rt::Date F_RETIRO = 0;
    rt::String<10> DIVISION;
    rt::String<1> ESTADO;  // "A" active, "R" retired
    // Fields added later go here, after the ones above (and the same order in emp.cpp).
    const rt::Key* EMPLLAVE0 = nullptr;  // CNSEMP
    const rt::Key* EMPLLAVE = nullptr;   // EMPLEADO
    EmpTable();
};
extern thread_local EmpTable EMP;
