// The union section rule: a concept whose rules are written per union sees, in the
// employee's section, the first of the employee's unions the concept lists, or "NA" when
// it lists none of them.
#include <string>

#include "common/texts.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "payroll/run/run.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace payroll_run {

void Run::EMVSINDICATO() {
    if (debugging())
        debug(" EMVSINDICATO EMVSindicato " + TBC.EMVSINDICATO.clip() + " TBC:EMVSeccion " +
              TBC.EMVSECCION.clip() + " EMP:SECCION " + EMP.SECCION.str());
    if (TBC.EMVSINDICATO.blank() || TBC.EMVSECCION.blank()) return;
    CONTINUAEMV = 0;
    LEER_EMV();
    if (CONTINUAEMV == 0) EMP.SECCION = "NA";
    if (debugging())
        debug(" EMP:SECCION " + EMP.SECCION.str() + " CONTINUAEMV# " + rt::num_text(CONTINUAEMV));
}

void Run::LEER_EMV() {
    rt::OpenedHere emv(EMV);
    EMV.clear();
    EMV.EMPLEADO = EMP.EMPLEADO.str();
    EMV.VARIABLE_ = TBC.EMVSINDICATO.clip();
    if (!EMV.get(EMV.EMVLLAVE)) return;
    EMVSINDICATO_LIST = rt::fit_at_most(EMV.DATO.str(), 100);
    if (debugging())
        debug(" Variable " + TBC.EMVSINDICATO.clip() + " LOC:EMVSindicato " + EMVSINDICATO_LIST);
    const std::string list = rt::clip(EMVSINDICATO_LIST);
    if (list.empty()) return;
    QSIND.free();
    if (list.find(',') != std::string::npos) {
        CARGARSIND();
    } else {
        QSIND.buffer.SINDICATO = list;
        QSIND.add();
    }
    if (debugging()) debug(" RECORDS(QSIND) " + rt::num_text(QSIND.records()));
    const std::string listed = rt::upper(TBC.EMVSECCION.clip());
    for (const QsindEntry& s : QSIND.entries()) {
        const std::string code = s.SINDICATO.clip();
        if (code.empty()) continue;
        if (debugging()) debug(" BUSCAR LOC:SINDICATO " + code);
        // A plain substring test, as the concepts' lists are written.
        if (listed.find(rt::upper(code)) != std::string::npos) {
            EMP.SECCION = code;
            CONTINUAEMV = 1;
            break;
        }
    }
    GLO.QTX.free();
    QSIND.free();
}

void Run::CARGARSIND() {
    GLO.QTX.free();
    O_BUSCAGR("(" + rt::clip(EMVSINDICATO_LIST) + ")", 99);
    for (const QtxEntry& item : GLO.QTX.entries()) {
        // The items as written between the commas, without the blanks around them.
        const std::string code = rt::trim(item.TEXTO.str());
        if (code.empty()) continue;
        QSIND.buffer.SINDICATO = code;
        QSIND.add();
    }
    GLO.QTX.free();
}

}  // namespace payroll_run
