// CTR: the occupational-risk classes (work centres) and the contribution rate of each.
#pragma once

#include "runtime/table.h"

class CtrTable : public rt::Table {
  public:
    rt::CString<11> CODIGO_CT;
    rt::CString<61> DESCRIPCION;
    double APORTE = 0;             // contribution rate, %
    rt::CString<11> CODIGO_CT_EQ;  // the centre's code at the risk administrator, when other
    rt::CString<2> CLASE_RIESGO;   // risk class (1 to 5)
    rt::CString<7> CODIGOCIIU;     // economic activity (CIIU)
    rt::CString<3> CODIGOADIC;     // the administrator's additional activity digits
    // Fields added later go here, after the ones above (and the same order in ctr.cpp).
    const rt::Key* CTRLLAVE = nullptr;  // CODIGO_CT
    CtrTable();
};
extern thread_local CtrTable CTR;
