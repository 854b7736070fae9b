#include "demo/aids.h"

#include "data/tables/axe.h"
#include "data/tables/axt.h"
#include "demo/rows.h"

namespace demo {

bool put_aid_kind(const AidKindRow& k) {
    return upsert(AXT, AXT.AXTLLAVE, [&] {
        AXT.AUXILIO = k.code;
        AXT.DESCRIPCION = k.description;
        AXT.CONCEPTO = k.concept_code;
        AXT.COND_PER = k.period_condition;
    });
}

bool put_aid(const AidRow& a) {
    return upsert(AXE, AXE.AXELLAVE, [&] {
        AXE.EMPLEADO = a.employee;
        AXE.N_AUXILIO = a.number;
        AXE.AUXILIO = a.kind;
        AXE.F_INI = a.start;
        AXE.MONTO = a.amount;
        AXE.ACUMULADO = a.given;
    });
}

}  // namespace demo
