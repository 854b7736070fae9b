#include "setup/import/books.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/cpc.h"
#include "data/tables/cue.h"
#include "data/tables/cuz.h"
#include "data/tables/sac.h"
#include "data/tables/vbc.h"
#include "data/tables/vcf.h"
#include "runtime/dates.h"
#include "runtime/text.h"
#include "setup/import/csv.h"
#include "setup/import/rows.h"

namespace import {

namespace {

// Whether a statement's one count is above zero; false in `ok` when it could not be read.
bool any_row(const std::string& sql, bool& ok) {
    Rows rows;
    ok = query(sql, rows);
    return ok && !rows.empty() && !rows[0].empty() && rows[0][0] != "0";
}

// An accounting month runs from its first day to its last within the month it names, and is
// open or closed for posting.
bool check_accounting_month(const RowCheck& row) {
    const std::string year = CPC.ANO.clip(), month = CPC.MES.clip();
    row.check_year_month(year, month);
    const long y = rt::to_long(year), m = rt::to_long(month);
    const struct {
        const char* field;
        rt::Date date;
    } days[] = {{"FECHAINI", CPC.FECHAINI}, {"FECHAFIN", CPC.FECHAFIN}};
    for (const auto& d : days) {
        if (rt::year_of(d.date) == y && rt::month_of(d.date) == m) continue;
        row.fault(d.field, shown(d.date) + " no es un día del mes " + year + "-" + month);
    }
    if (CPC.FECHAFIN < CPC.FECHAINI) {
        row.fault("FECHAFIN", "el mes termina el " + shown(CPC.FECHAFIN) +
                                  ", antes de empezar el " + shown(CPC.FECHAINI));
    }
    return true;
}

// A voucher type of the company's vouchers (comprobantes), or of any company's when the row
// names none.
bool voucher_named(const RowCheck& row, const char* field, const std::string& company,
                   const std::string& voucher) {
    if (voucher.empty()) return true;
    bool ok = false;
    std::string sql = "SELECT COUNT(*) FROM CBT WHERE COMPROBANTE = " + lit(voucher);
    if (!company.empty()) sql += " AND COMPANIA = " + lit(company);
    const bool there = any_row(sql, ok);
    if (!ok) return false;
    if (!there) {
        row.fault(field, "'" + voucher + "' no es un comprobante" +
                             (company.empty() ? std::string() : " de la compañía " + company) +
                             ": impórtelo antes con comprobantes");
    }
    return true;
}

bool check_bank_voucher(const RowCheck& row) {
    return voucher_named(row, "COMPROBANTE", VBC.COMPANIA.clip(), VBC.COMPROBANTE.clip());
}

bool check_document_vouchers(const RowCheck& row) {
    return voucher_named(row, "CBTE_FCT", "", VCF.CBTE_FCT.clip()) &&
           voucher_named(row, "CBTE_NDC", "", VCF.CBTE_NDC.clip()) &&
           voucher_named(row, "CBTE_DFR", "", VCF.CBTE_DFR.clip());
}

bool check_company_account(const RowCheck& row) {
    if (const std::string why = account_code_fault(CUE.CUENTA.clip()); !why.empty()) {
        row.fault("CUENTA", why);
    }
    return true;
}

// An account's sum is the account itself or one of its parents, and the account is one of
// the company's.
bool check_account_sum(const RowCheck& row) {
    const std::string company = CUZ.COMPANIA.clip(), account = CUZ.CUENTA.clip(),
                      sum = CUZ.CUENTASUMA.clip();
    if (sum.empty() || account.compare(0, sum.size(), sum) != 0) {
        row.fault("CUENTASUMA",
                  "'" + sum + "' no es la cuenta " + account +
                      " ni una de sus cuentas mayores (las que empiezan sus dígitos)");
    }
    bool ok = false;
    const bool there = any_row("SELECT COUNT(*) FROM CUE WHERE COMPANIA = " + lit(company) +
                                   " AND CUENTA = " + lit(account),
                               ok);
    if (!ok) return false;
    if (!there) {
        row.fault("CUENTA", "'" + account + "' no es una cuenta de la compañía " + company +
                                ": impórtela antes con cuentas-compañía");
    }
    return true;
}

// A balance is of a month, on one of the company's accounts or one of their sums.
bool check_account_balance(const RowCheck& row) {
    row.check_year_month(SAC.ANO.clip(), SAC.MES.clip());
    const std::string company = SAC.COMPANIA.clip(), account = SAC.CUENTA.clip();
    bool ok = false;
    const bool there = any_row("SELECT COUNT(*) FROM CUE WHERE COMPANIA = " + lit(company) +
                                   " AND CUENTA = " + lit(account),
                               ok) ||
                       (ok && any_row("SELECT COUNT(*) FROM CUZ WHERE COMPANIA = " + lit(company) +
                                          " AND CUENTASUMA = " + lit(account),
                                      ok));
    if (!ok) return false;
    if (!there) {
        row.fault("CUENTA", "'" + account + "' no es una cuenta de la compañía " + company +
                                " ni una de sus sumas: impórtela antes con cuentas-compañía y "
                                "sumas-cuentas");
    }
    return true;
}

// A balance row's identifier made from its month and its natural key: the same row gives the
// same identifier, and it never takes the form the postings give theirs (the day and time).
bool name_account_balance() {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const std::string& part :
         {SAC.COMPANIA.clip(), SAC.ANO.clip(), SAC.MES.clip(), SAC.CUENTA.clip(),
          SAC.UBICACION.clip(), SAC.IDTERCERO.clip(), SAC.CCOSTO.clip(), SAC.AREA.clip(),
          SAC.DPTO.clip(), SAC.GRUPO.clip(), SAC.SUBGRUPO.clip(), SAC.PRODUCTO.clip(),
          SAC.SECCION.clip(), SAC.SUCURSAL.clip(), SAC.PROYECTO.clip()}) {
        for (const char c : rt::upper(part) + '\x1f') {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    SAC.CNSSAC = "SAC" + SAC.ANO.clip() + SAC.MES.clip() + "+" + hex;
    return true;
}

}  // namespace

std::string account_code_fault(const std::string& code) {
    if (all_digits(code) && !code.empty() && code[0] != '0') return {};
    return "'" + code + "' no es una cuenta del PUC: solo dígitos, el primero la clase (1 a 9)";
}

std::vector<Layout> books_layouts() {
    return {
        // The months the company posts in, each open or closed.
        {"CPC",
         "meses-contables",
         "CPC",
         "meses contables de la compañía: sus días y si están cerrados para contabilizar",
         {"COMPANIA", "ANO", "MES"},
         {"FECHAINI", "FECHAFIN"},
         {},
         {},
         {},
         nullptr,
         check_accounting_month},
        // The day up to which the books are closed.
        {"VCT",
         "cierre-contable",
         "VCT",
         "fecha de cierre de la contabilidad de cada compañía",
         {"COMPANIA"},
         {"FECHACIERRE"},
         {}},
        // How each document's numbers are kept: by site, store, till, shift, voucher or
        // invoice class, and the limits that warn.
        {"GCSP",
         "consecutivos-documentos",
         "GCSP",
         "numeración de los documentos de cada compañía: con qué se separa y sus límites",
         {"COMPANIA", "DOCUMENTO"},
         {"DESCRIPCION"},
         {},
         {},
         {"NROINFORMATIVO"}},
        // The voucher the company's bank movements are numbered and posted under.
        {"VBC",
         "comprobante-bancos",
         "VBC",
         "comprobante con que se contabilizan los movimientos bancarios de cada compañía",
         {"COMPANIA"},
         {"COMPROBANTE"},
         {},
         {},
         {},
         nullptr,
         check_bank_voucher},
        // The vouchers each class of document posts under.
        {"VCF",
         "comprobantes-documentos",
         "VCF",
         "comprobantes con que se contabilizan las facturas, las notas y los diferidos de cada "
         "clase de documento",
         {"CLASE"},
         {},
         {},
         {},
         {},
         nullptr,
         check_document_vouchers},
        // The company's own chart of accounts, the one its books keep balances of.
        {"CUE",
         "cuentas-compania",
         "CUE",
         "plan de cuentas de cada compañía, el de los saldos de su contabilidad",
         {"COMPANIA", "CUENTA"},
         {"DESCRIPCION"},
         {},
         {},
         {},
         nullptr,
         check_company_account},
        // The balances a line on an account moves: the account's own and its parents'.
        {"CUZ",
         "sumas-cuentas",
         "CUZ",
         "cuentas cuyos saldos mueve cada cuenta de la compañía: ella misma y sus cuentas "
         "mayores",
         {"COMPANIA", "CUENTA", "CUENTASUMA"},
         {},
         {},
         {},
         {},
         nullptr,
         check_account_sum},
        // The balances of a month the books start from; the postings move them afterwards.
        {.type = "SAC",
         .spanish = "saldos-contables",
         .table = "SAC",
         .description = "saldos de las cuentas de la compañía en un mes, por tercero, centro de "
                        "costo y las demás estructuras",
         .key = {"COMPANIA", "ANO", "MES", "CUENTA", "UBICACION", "IDTERCERO", "CCOSTO", "AREA",
                 "DPTO", "GRUPO", "SUBGRUPO", "PRODUCTO", "SECCION", "SUCURSAL", "PROYECTO"},
         .required = {},
         .left_out = {"CNSSAC"},
         .check_row = check_account_balance,
         .blank_key = {"UBICACION", "IDTERCERO", "CCOSTO", "AREA", "DPTO", "GRUPO", "SUBGRUPO",
                       "PRODUCTO", "SECCION", "SUCURSAL", "PROYECTO"},
         .before_add = name_account_balance},
    };
}

}  // namespace import
