/*
 * Puts lines in the global GLO.QMLQ queue and searches them by concept.
 */
#include "testkit/movement.h"

#include "data/globals.h"

namespace testkit {

void record_line(const char* concept_code, double value, double hours) {
    GLO.QMLQ.buffer = QmlqEntry{};
    GLO.QMLQ.buffer.CONCEPTO = concept_code;
    GLO.QMLQ.buffer.VALOR = value;
    GLO.QMLQ.buffer.HORAS = hours;
    GLO.QMLQ.add();
}

double recorded_value(const char* concept_code) {
    double v = -1;
    // No early exit: for lines of 10 then 20, the result is 20.
    for (const QmlqEntry& e : GLO.QMLQ.entries())
        if (e.CONCEPTO.clip() == concept_code) v = e.VALOR;
    return v;
}

}  // namespace testkit
