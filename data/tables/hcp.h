// HCP: the hours of a schedule by day class and concept (the hours of one day of that
// class paid under that concept).
#pragma once

#include "runtime/table.h"

class HcpTable : public rt::Table {
  public:
    rt::CString<21> HORARIO;
    rt::CString<2> CLASE_DIA;  // day type
    rt::CString<5> CONCEPTO;
    double HORAS = 0;
    const rt::Key* HCPLLAVE = nullptr;  // HORARIO, CLASE_DIA, CONCEPTO
    HcpTable();
};
extern thread_local HcpTable HCP;
