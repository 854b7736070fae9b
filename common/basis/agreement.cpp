// The agreement context of the bases.
#include "common/bram.h"
#include "data/globals.h"
#include "runtime/text.h"

void drop_agreement_outside_agreements() {
    if (rt::to_number(GLO.IND_CONVENIO.str()) == 0 && GLO.QPTOI.buffer.CODIGO.blank()) {
        GLO.CONVENIO = "";
    }
}
