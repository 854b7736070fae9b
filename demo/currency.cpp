#include "demo/currency.h"

#include "data/tables/empc.h"
#include "data/tables/empm.h"
#include "data/tables/mndc.h"
#include "demo/rows.h"

namespace demo {

bool put_exchange_rate(const ExchangeRateRow& r) {
    return upsert(MNDC, MNDC.MNDCLLAVE, [&] {
        MNDC.ORIGEN = r.origin;
        MNDC.FECHA = r.date;
        MNDC.DESTINO = r.destination;
        MNDC.TASA = r.rate;
    });
}

bool put_teaching_subject(const TeachingSubjectRow& s) {
    return upsert(EMPM, EMPM.EMPMLLAVE, [&] {
        EMPM.EMPLEADO = s.employee;
        EMPM.CNSEMPH = s.load;
        EMPM.ASIGNATRURA = s.subject;
        EMPM.TIPO = s.kind;
        EMPM.VALOR = s.value;
        EMPM.IND_FACTOR = s.factor_flag;
        EMPM.FACTOR = s.factor;
    });
}

bool put_fixed_concept(const FixedConceptRow& c) {
    return upsert(EMPC, EMPC.EMPCLLAVE, [&] {
        EMPC.EMPLEADO = c.employee;
        EMPC.CNSEMPB = c.set;
        EMPC.CONCEPTO = c.concept_code;
        EMPC.VALOR = c.value;
        EMPC.VALORLIQ = c.budget;
        EMPC.CALCULADO = c.computed;
    });
}

}  // namespace demo
