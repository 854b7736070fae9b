// The conditions of the current period.
#include "runtime/table.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cpr.h"

std::uint8_t O_CONPER(std::uint8_t n) {
    rt::OpenedHere cpr(CPR);
    CPR.clear();
    CPR.TIPO_NOM = GLO.TIPO_NOM.str();
    CPR.CLASE_NOM = GLO.CLASE_NOM.str();
    CPR.ANO = GLO.ANO.str();
    CPR.MES = GLO.MES.str();
    CPR.PERIODO = GLO.PRD.str();
    // A missing period reads as a cleared record: every condition blank.
    if (!CPR.get(CPR.CPRLLAVE)) CPR.clear();
    const rt::CString<3>* condition = CPR.condition(n);
    if (!condition) return 1;  // only conditions 1 to 10 exist; callers treat others as set
    return condition->blank() ? 0 : 1;
}
