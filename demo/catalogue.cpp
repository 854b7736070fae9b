#include "demo/catalogue.h"

#include "demo/incometax.h"
#include "demo/loans.h"

namespace demo {

bool make_incapacity_rows() {
    // Two thirds of the salary, by the bracket table the general illness looks up.
    return put_tax_bracket({"IN", 0, 9999999999.0, {200.0 / 3}});
}

bool make_loan_rows() {
    // Each loan class deducted by the loan instalment concept.
    for (const LoanClassRow& c :
         {LoanClassRow{"LI", "Libre inversión", "1200", ""},
          LoanClassRow{"VI", "Vivienda", "1200", ""}, LoanClassRow{"ED", "Educación", "1200", ""},
          LoanClassRow{"CA", "Calamidad doméstica", "1200", ""}}) {
        if (!put_loan_class(c)) return false;
    }
    return true;
}

bool make_catalogue_rows() {
    return make_incapacity_rows() && make_loan_rows();
}

}  // namespace demo
