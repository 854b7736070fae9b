#include "demo/loans.h"

#include <cmath>
#include <cstdint>

#include "data/tables/cmp.h"
#include "data/tables/msp.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/rows.h"
#include "runtime/table.h"

namespace demo {

bool put_loan(const LoanRow& l) {
    return upsert(MSP, MSP.MSPLLAVE, [&] {
        MSP.N_PRESTAMO = l.number;
        MSP.EMPLEADO = l.employee;
        MSP.CLASE_PRE = l.loan_class;
        MSP.DESCRIPCION = "Préstamo de libre inversión";
        MSP.F_PRESTAMO = l.approved;
        MSP.F_APROBADO = l.approved;
        MSP.F_INICIO = l.first_instalment;
        MSP.VALOR = l.amount;
        MSP.MONTO_T = l.amount;
        MSP.VLR_SOLICITA = l.amount;
        MSP.CUOTA = l.instalment;
        MSP.PLAZO = l.instalments;
        MSP.ACUM_PAG = l.repaid;
        // The instalments already taken: what was repaid, in whole instalments.
        MSP.CUOTAS_PAG =
            l.instalment > 0 ? static_cast<std::int32_t>(std::floor(l.repaid / l.instalment)) : 0;
        MSP.ACUM_SEG = l.insurance;
        MSP.TIPO_NOM = "01";
        MSP.CLASE_NOM = "01";
        MSP.ESTADO = "1";
        MSP.IND_PAG = "1";
        MSP.TP_AMORTIZA = l.amortisation;
    });
}

bool put_loan_class(const LoanClassRow& c) {
    return upsert(CMP, CMP.CMPLLAVE, [&] {
        CMP.CLASE_PRE = c.code;
        CMP.DESCRIPCION = c.description;
        CMP.CPTO_K = c.capital_concept;
        CMP.CPTO_I = c.interest_concept;
    });
}

bool make_loans_demo() {
    // The loan concept 1200 under the demo's own name is a row of its file of concepts.
    if (!put_loan_class({"LI", "Libre inversión", "1200", "1201"})) return false;
    // The class's interest, insurance and default-interest concepts split its receipts'
    // lines; the demo's loans carry only capital.
    {
        rt::OpenedHere cmp(CMP);
        CMP.clear();
        CMP.CLASE_PRE = "LI";
        if (!CMP.get(CMP.CMPLLAVE)) return false;
        CMP.CPTO_S = "1202";
        CMP.CPTO_IM = "1203";
        if (!CMP.put()) return false;
    }
    LoanRow loan;
    loan.number = "LI-E010-001";
    loan.employee = "E010";
    loan.amount = 1200000;
    loan.instalment = 100000;
    loan.instalments = 12;
    loan.repaid = 200000;
    loan.approved = rt::make_date(10, 26, 2026);
    loan.first_instalment = rt::make_date(11, 15, 2026);
    if (!put_loan(loan)) return false;
    for (int fortnight = 1; fortnight <= 2; ++fortnight) {
        NoveltyRow n;
        n.employee = "E010";
        n.concept_code = "1200";
        n.value = 100000;
        n.period = std::to_string(fortnight);
        n.date = rt::make_date(12, fortnight == 1 ? 15 : 31, 2026);
        n.paid_on = n.date;
        n.loan = loan.number;
        n.instalment = std::to_string(fortnight + 2);
        if (!put_novelty(n)) return false;
    }
    // E008's loan, whose rest his final settlement deducts.
    LoanRow settled;
    settled.number = "LI-E008-001";
    settled.employee = "E008";
    settled.amount = 1200000;
    settled.instalment = 100000;
    settled.instalments = 12;
    settled.repaid = 800000;
    settled.approved = rt::make_date(6, 10, 2026);
    settled.first_instalment = rt::make_date(6, 30, 2026);
    return put_loan(settled);
}

}  // namespace demo
