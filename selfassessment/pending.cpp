// Routines of QIRNA whose work comes with a later issue: neutral stand-ins.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/globals.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/window.h"
#include "selfassessment/computation/windows/windows.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/classified.h"

namespace BENO2 {

// Will write the entities' magnetic media of the period.
void AUT505(const std::vector<std::string>&) {
    rt::append_trace_line(" Beno2:Aut505 (medios magneticos) aun no disponible; periodo " +
                          GLO.ANO.clip() + "/" + GLO.MES.clip());
}

// Will list the self-assessment's consultations and reports of the period.
void SLCLIQ() {
    rt::append_trace_line(" Beno2:SlcLiq (consultas e informes) aun no disponible; periodo " +
                          GLO.ANO.clip() + "/" + GLO.MES.clip());
}

}  // namespace BENO2

namespace QIRNA {

namespace {
std::optional<std::vector<QclEntry>> classification_answer;
}

}  // namespace QIRNA

namespace BENO2 {

// Will let the person choose the classification fields and ranges of the records; answers
// the ranges given to it.
int WINCLA() {
    if (!QIRNA::classification_answer) return rt::kRequestCancelled;
    GLO.QCL.free();
    for (const QclEntry& q : *QIRNA::classification_answer) {
        GLO.QCL.buffer = q;
        GLO.QCL.add();
    }
    return rt::kRequestCompleted;
}

}  // namespace BENO2

namespace QIRNA {

void set_classification_answer(std::optional<std::vector<QclEntry>> ranges) {
    classification_answer = std::move(ranges);
}

// Will let the person choose the ranges of the employees' classifications; answers the
// ranges given to it.
int WINCLAEMP() {
    if (!classification_answer) return rt::kRequestCancelled;
    GLO.QCL.free();
    for (const QclEntry& q : *classification_answer) {
        GLO.QCL.buffer = q;
        GLO.QCL.add();
    }
    GLO.FILTRADO = classification_filter(GLO.QCL);
    GLO.ORDEN = "";
    return rt::kRequestCompleted;
}

}  // namespace QIRNA
