/*
 * Each put function copies its arguments into one table's buffer inside the callback of `upsert`,
 * which finds the row by that table's key and adds or rewrites it. Codes go to one of two tables,
 * depending on whether they name a company. The demo itself loads its codes from a file and calls
 * none of these builders.
 */
#include "demo/structure.h"

#include "data/tables/cui.h"
#include "data/tables/dtr.h"
#include "data/tables/dtrv.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/trc.h"
#include "demo/company_files.h"
#include "demo/rows.h"
#include "runtime/table.h"

namespace demo {

namespace {

// A template so that the same assignments serve both DTS and DTX; COMPANIA is left to the caller,
// which sets it on DTX alone.
template <class T>
void fill_code(T& t, const StructureCodeRow& c) {
    t.INDICE = c.index;
    t.CODIGO = c.code;
    t.DESCRIPCION = c.description;
    t.NIT = c.nit;
    t.RAZON_SOCIAL = c.company_name;
    t.LOGO = c.logo;
    t.CODIGO_EQV = c.equivalent;
    t.COD_CONTABLE = c.accounting_code;
    t.GRUPO_CONTABLE = c.accounting_group;
    t.IND_CIUDAD = c.city;
    t.FACTOR = c.factor;
}

}  // namespace

bool put_structure_change(const StructureChangeRow& c) {
    return upsert(DTRV, DTRV.DTRVLLAVE, [&] {
        // Fixed, so a change written here is an employee's and CODIGOENTIDAD holds the employee's
        // code.
        DTRV.ENTIDAD = "EMP";
        DTRV.CODIGOENTIDAD = c.employee;
        DTRV.INDICE = c.index;
        DTRV.FCAMBIO = c.since;
        DTRV.DATOINDICEA = c.before;
        DTRV.DATOINDICE = c.after;
        DTRV.FVIGENCIA = c.effective;
    });
}

bool put_dimension(const DimensionRow& d) {
    return upsert(DTR, DTR.DTRLLAVE, [&] {
        DTR.INDICE = d.index;
        DTR.DESCRIPCION = d.description;
        DTR.IND_CIA = d.per_company;
        // An empty prompt is made from the index: "Area" gives "Area :".
        DTR.DFPROMPT = d.prompt.empty() ? d.index + " :" : d.prompt;
    });
}

bool put_structure_code(const StructureCodeRow& c) {
    // Without a company the code is a shared one and goes to DTS; a company's code goes to DTX and
    // leaves DTS untouched.
    if (c.company.empty()) return upsert(DTS, DTS.DTSLLAVE, [&] { fill_code(DTS, c); });
    return upsert(DTX, DTX.DTXLLAVE, [&] {
        fill_code(DTX, c);
        DTX.COMPANIA = c.company;
    });
}

bool put_company_dimension(std::string_view company, std::string_view index,
                           std::string_view description, std::string_view ledger_dimension) {
    return upsert(TRC, TRC.TRCLLAVE, [&] {
        TRC.COMPANIA = company;
        TRC.INDICE = index;
        TRC.DESCRIPCION = description;
        TRC.AATRXDIMID = ledger_dimension;
    });
}

bool put_account_dimension(std::string_view company, std::string_view account,
                           std::string_view index) {
    return upsert(CUI, CUI.CUILLAVE, [&] {
        CUI.COMPANIA = company;
        CUI.CUENTA = account;
        CUI.INDICE = index;
    });
}

bool make_structure_demo() {
    // The structures, their shared and company codes (the cost centres with their part of the
    // account) and the accounts that carry the cost centre are the standard configuration's
    // files; the demo's main branch carries its company's NIT and name (its file of codes).
    std::vector<std::string> faults;
    return load_company_files({"DTS"}, faults);
}

}  // namespace demo
