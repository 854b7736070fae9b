/*
 * The row is rebuilt from a cleared buffer, so columns not set here, the id aside, lose their
 * stored values.
 */
#include "demo/seniority.h"

#include "data/tables/tag.h"
#include "demo/rows.h"

namespace demo {

bool put_seniority_bracket(const SeniorityBracketRow& b) {
    return upsert(TAG, TAG.TAGLLAVE, [&] {
        TAG.CLASE_ANTG = b.table_class;
        TAG.LIMITE_INF = b.lower;
        TAG.LIMITE_SUP = b.upper;
        TAG.VAR_ANTG_01 = b.value;
        TAG.TP_PRIM = b.bonus_type;
    });
}

}  // namespace demo
