// The record's base raised to the minimum its service requires (prorated by days on a risk
// service or in a month of entry or retirement) or held down to the basic salary or the
// administrator's minimum, by the service's rule.
#include <algorithm>
#include <string>

#include "data/tables/ama.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/ser.h"
#include "data/tables/tcot.h"
#include "data/tables/vsy.h"
#include "runtime/text.h"
#include "selfassessment/computation/auto5/auto5.h"

namespace QIRNA::auto5 {

void Auto5::AJUSTAR_IBC() {
    const double type = rt::to_number(AMA.COD_TIPO.clip());
    if (type == 51 || type == 66 || type == 65) return;
    ESSSAL_MINIMO = (ESS.SAL_MINIMO > 0 ? ESS.SAL_MINIMO : 1) * VSY.SAL_MIN_LEGA;
    SERAJUSTAMIN();
}

void Auto5::SERAJUSTAMIN() {
    const std::string pensioners = rt::clip(P.MinPenComp);
    const std::string type = AMA.COD_TIPO.clip();
    if (pensioners == "S") return;
    if (pensioners == "C") {
        if (AMA.PENSIONADO.clip() != "1" || TCOT.COMPARTIDA.clip() != "0" || type != "10") return;
    } else if (PENSIONADO_COMP == 1 && type != "10") {
        return;
    }
    // The raise of rules 3 to 6 counts the unpaid-leave complement, which joins the base
    // after the contribution: the base goes to the minimum less the complement.
    const double complement = std::max(valor_slnCom, 0.0);
    auto raise_to = [&](double minimum) {
        if (ajustar != 1 && ibc + complement < minimum) ibc = minimum - complement;
    };
    switch (SER.AJUSTA_MIN) {
        case 1:
            if (sal_bas <= 0) break;
            VER_AJUSTAR();
            if (ajustar == 1 && ibc > sal_bas) ibc = sal_bas;
            break;
        case 2:
            if (ESSSAL_MINIMO <= 0) break;
            VER_AJUSTAR();
            if (ajustar == 1 && ibc > ESSSAL_MINIMO) ibc = ESSSAL_MINIMO;
            break;
        case 3:
        case 4:
        case 5:
            MINIMO_INT();
            if (SAL_MINIMO <= 0) break;
            DIAS_AJ = SER.AJUSTA_MIN == 5 ? AMA.DIAS_COT : dias_ibc;
            Ajustadias();
            raise_to(SAL_MINIMO);
            break;
        case 6:
            if (ESSSAL_MINIMO <= 0 || TOPE_SMLV <= 0) break;
            DIAS_AJ = AMA.DIAS_COT;
            Ajustadias();
            raise_to(ESSSAL_MINIMO);
            break;
        default:
            break;
    }
    debug(" SERAJUSTAMIN SER:AJUSTA_MIN " + rt::num_text(SER.AJUSTA_MIN) + " ibc$ " +
          rt::num_text(ibc) + " LOC:SAL_MINIMO " + rt::num_text(SAL_MINIMO) + " ajustar# " +
          rt::num_text(ajustar) + " IbcDif$ " + rt::num_text(IbcDif));
}

void Auto5::VER_AJUSTAR() {
    ajustar = SER.TIEMPO_T != 0 && sumdias > 0 ? 1 : 0;
}

void Auto5::MINIMO_INT() {
    SAL_MINIMO = ESSSAL_MINIMO;
    if (rt::upper(rt::clip(P.MnjTopMinSI)) == "S" && ESE.SAL_INT.clip() == "S" && P.SalMinSI > 0)
        SAL_MINIMO = P.SalMinSI;
}

void Auto5::Ajustadias() {
    ajustar = 0;
    if (ARP != 1 && ARPSC != 1 && sumdias <= 0) return;
    if (DIAS_AJ < 1) {
        ibcmes = SAL_MINIMO;
    } else if (valor_slnCom > 0) {
        ibcOr = ibc;
        ibcmes = (ibc + valor_slnCom) / DIAS_AJ * 30;
    } else {
        ibcmes = ibc / DIAS_AJ * 30;
    }
    if (SAL_MINIMO > ibcmes) {
        ibcmes = SAL_MINIMO;
        ibc = SAL_MINIMO / 30 * DIAS_AJ;
        ajustar = 1;
    } else {
        ajustar = 1;
        if (valor_slnCom > 0) IbcDif = std::max(SAL_MINIMO / 30 * DIAS_AJ - ibcOr, 0.0);
    }
}

}  // namespace QIRNA::auto5
