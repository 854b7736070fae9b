#include "demo/loans.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/tables/cmp.h"
#include "data/tables/msp.h"
#include "demo/company_files.h"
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
    // The loan concept 1200 under the demo's own name is a row of its file of concepts; its
    // loan class "LI" (with the interest, insurance and default-interest concepts that split
    // its receipts' lines: the demo's loans carry only capital) and the loans of E010 and E008
    // (whose rest his final settlement deducts) are its files of loan classes and loans; E010's
    // instalments 3 and 4 of December are rows of its file of novelties.
    std::vector<std::string> faults;
    return load_company_files({"CMP", "MSP"}, faults);
}

}  // namespace demo
