// TCOT: the social-security contributor types, with the mark of a pensioner.
#pragma once

#include "runtime/table.h"

class TcotTable : public rt::Table {
  public:
    rt::CString<21> TIPO_COTIZANTE;  // contributor type code
    rt::String<60> DESCRIPCION;
    rt::CString<2> PENSIONADO;           // "1": the type is a pensioner's
    const rt::Key* TCOTLLAVE = nullptr;  // TIPO_COTIZANTE
    TcotTable();
};
extern thread_local TcotTable TCOT;
