// The account sources of the substitution that look an account up: the company bank
// account that pays the line ("Fo"), the account table of the concept and cost centre
// ("C3") and that of the cost centre's accounting group ("Gr").
#include <string>
#include <string_view>

#include "common/structure.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/bct.h"
#include "data/tables/ccc.h"
#include "data/tables/ccu.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/fpf.h"
#include "data/tables/lqe.h"
#include "data/tables/mlq.h"
#include "data/tables/nom.h"
#include "lookup/substitution/call.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace toska {

namespace {

// A keyed fetch; a failed read (not a missing row) is traced and counted.
bool fetch(rt::Table& t, const rt::Key* k) {
    rt::OpenedHere opened(t);
    if (t.get(k)) return true;
    if (rt::error_code() != rt::kRecordNotFound) {
        trace_line(" O_VERCPSRT no se pudo leer " + t.name() + " " + rt::error_text() + " " +
                   rt::driver_message());
        rt::count_failure();
    }
    return false;
}

struct BankAccount {
    std::string bank, branch, account;
};

BankAccount payroll_class_account() {
    NOM.clear();
    NOM.TIPO_NOM = EMP.TIPO_NOM.str();
    NOM.CLASE_NOM = EMP.CLASE_NOM.str();
    if (!fetch(NOM, NOM.NOMLLAVE)) NOM.clear();  // a missing class reads as blanks
    return {NOM.BANCO.clip(), NOM.SUCURSAL.clip(), NOM.CUENTA.clip()};
}

bool find_bank_account(const BankAccount& a) {
    BCT.clear();
    BCT.BANCO = a.bank;
    BCT.SUCURSAL = a.branch;
    BCT.CTA_BCO = a.account;
    return fetch(BCT, BCT.BCTLLAVE);
}

// The first non-empty of the columns; empty when all are.
std::string first_of(std::initializer_list<const rt::CString<31>*> columns) {
    for (const auto* c : columns) {
        if (!c->blank()) return c->clip();
    }
    return {};
}

// The column chosen for the line; `required` false leaves an empty choice found (the
// row's positions become blanks).
void choose(SubstitutionCall& c, const std::string& value, bool required) {
    c.CAMPO = value;
    if (required && value.empty()) c.ENCSUS = false;
}

// The account of the CCC row in the buffer, by kind of posting, side, integral salary and
// account type.
void account_choice(SubstitutionCall& c) {
    const std::string kind = rt::upper(CCU.IDF_PRV.clip());
    const bool debit = rt::upper(CCU.TIPO.clip()) == "D";
    const bool integral = c.SALIN != 0;
    if (c.debugging())
        trace_line(" trae_ccccuenta  empleado " + EMP.EMPLEADO.clip() + " concepto " + c.CONCEPTO +
                   " CCosto " + c.CCOSTO + " Grupo " + CCC.GRUPO.clip() + " CCU:IDF_PRV " + kind);
    const auto& C = CCC;
    if (kind == "S" || kind == "P") {
        const bool vacations = rt::upper(GLO.TIPPRV.clip()) == "V";
        if (c.debugging())
            trace_line(" PROVISIONES  empleado " + EMP.EMPLEADO.clip() + " Glo:TipPrv " +
                       GLO.TIPPRV.clip() + " CCU:Tipo " + CCU.TIPO.clip() + " CCC:Cuenta_db_si " +
                       C.Cuenta_db_si.clip() + " CCC:Cuenta_cr_si " + C.Cuenta_cr_si.clip());
        if (vacations) {
            choose(
                c,
                debit ? first_of({&C.Cuenta_db_si}) : first_of({&C.Cuenta_cr_si, &C.Cuenta_db_si}),
                true);
        } else {
            choose(c, debit ? first_of({&C.Cuenta_db2}) : first_of({&C.Cuenta_cr2, &C.Cuenta_db2}),
                   true);
        }
    } else if (kind == "N" || ((kind == "L" || kind == "J") && c.USA_NOMINA)) {
        if (integral) {
            choose(c,
                   debit ? first_of({&C.Cuenta_db5, &C.Cuenta_db2, &C.Cuenta_db1})
                         : first_of({&C.Cuenta_cr5, &C.Cuenta_cr2, &C.Cuenta_cr1, &C.Cuenta_db1}),
                   false);
        } else if (debit) {
            choose(c, first_of({&C.Cuenta_db1}), true);
        } else {
            choose(c, first_of({&C.Cuenta_cr1, &C.Cuenta_db1}), false);
        }
    } else if (kind == "L" || kind == "T") {
        if (kind == "T" && c.debugging())
            trace_line(" Tesoreria   CCU:Tipo " + CCU.TIPO.clip() + " CCC:Cuenta_dbsif " +
                       C.Cuenta_dbsif.clip() + " CCC:Cuenta_crsif " + C.Cuenta_crsif.clip());
        choose(c, debit ? first_of({&C.Cuenta_dbsif}) : first_of({&C.Cuenta_crsif}), true);
    } else if (kind == "J") {
        if (integral) {
            choose(c,
                   debit ? first_of({&C.Cuenta_db2, &C.Cuenta_db1})
                         : first_of({&C.Cuenta_cr2, &C.Cuenta_db2, &C.Cuenta_db1}),
                   false);
        } else if (debit) {
            choose(c, first_of({&C.Cuenta_db1}), true);
        } else {
            choose(c, first_of({&C.Cuenta_cr1, &C.Cuenta_db1}), false);
        }
    } else if (kind == "C") {
        if (integral) {
            choose(c,
                   debit ? first_of({&C.Cuenta_db_si, &C.Cuenta_db6, &C.Cuenta_db1})
                         : first_of({&C.Cuenta_cr_si, &C.Cuenta_cr6, &C.Cuenta_cr1, &C.Cuenta_db1}),
                   false);
        } else if (debit) {
            choose(c, first_of({&C.Cuenta_db6}), true);
        } else {
            choose(c, first_of({&C.Cuenta_cr6, &C.Cuenta_db1}), false);
        }
    } else if (kind == "A") {
        // The self-assessment takes the side from its argument; on the credit side the
        // debit column of the pair decides which credit column is taken.
        const bool debit_side = rt::upper(rt::clip(c.LADO)) == "D";
        const std::string type = rt::upper(rt::clip(c.TP_CTA));
        const rt::CString<31>* db = nullptr;
        const rt::CString<31>* cr = nullptr;
        if (type == "EMPRESA" || type == "TODOS") {
            db = &C.Cta_DbAtEmp;
            cr = &C.Cta_CrAtEmp;
        } else if (type == "TRABAJA") {
            db = &C.Cuenta_db8;
            cr = &C.Cuenta_cr8;
        } else if (type == "FONDO") {
            db = &C.Cuenta_db9;
            cr = &C.Cuenta_cr9;
        }
        if (db) {
            if (debit_side) {
                choose(c, first_of({db, &C.Cuenta_db1}), false);
            } else {
                choose(c, !db->blank() ? cr->clip() : C.Cuenta_cr1.clip(), false);
            }
            if (c.debugging())
                trace_line(std::string(" Cps C3 Cuenta ") +
                           (c.CAMPO.empty() ? "No reemplazada" : "parcialmente reemplazada") +
                           "  empleado " + EMP.EMPLEADO.clip() + " concepto " + c.CONCEPTO +
                           " CCosto " + c.CCOSTO + (debit_side ? " Cuenta DB " : " Cuenta CR ") +
                           c.CAMPO + " In:tp_cta " + rt::clip(c.TP_CTA));
        }
    }
}

bool find_accounts(std::string_view concept_code, std::string_view cost_centre,
                   std::string_view group) {
    CCC.clear();
    CCC.CONCEPTO = rt::clip(concept_code);
    CCC.CCOSTO = rt::clip(cost_centre);
    CCC.GRUPO = rt::clip(group);
    return fetch(CCC, CCC.CCCLLAVE);
}

}  // namespace

void source_payment_form(SubstitutionCall& c) {
    const std::string kind = rt::upper(CCU.IDF_PRV.clip());
    if (kind == "L") {
        BankAccount a{LQE.BANCO.clip(), LQE.SUCURSAL.clip(), LQE.CTA_BCO_G.clip()};
        // Without a bank of the employee's own the payroll class's account pays, whatever
        // bank the settlement names.
        if (EMP.BANCO_G.blank()) a = payroll_class_account();
        if (c.debugging())
            trace_line(" BANCO " + LQE.BANCO.clip() + " SUCURSAL " + a.branch + " CTA " +
                       a.account + " emp:banco_g " + EMP.BANCO_G.clip());
        if (!find_bank_account(a)) {
            c.ENCSUS = false;
            return;
        }
        c.CAMPO = BCT.COD_CONTABLE.clip();
        CCU.NIT = BCT.TERCERO.clip();
        return;
    }
    if (kind == "J" && c.BANCO == 0) {
        c.clear_working();
        return;
    }
    FPF.clear();
    FPF.FORMAPAGO = EMP.FORMAPAGO.str();
    if (!fetch(FPF, FPF.FPFLLAVE)) FPF.clear();  // a missing payment form reads as blanks
    BankAccount a{EMP.BANCO_G.clip(), EMP.SUCURSAL_G.clip(), EMP.CTA_BCO_G.clip()};
    if (FPF.REQ_BANCO.clip() != "S") {
        const bool cheque = rt::upper(rt::clip(c.BCO_CHEQUES)) == "S" &&
                            rt::upper(rt::clip(c.FPG_CHEQUES)) == rt::upper(FPF.FORMAPAGO.clip());
        if (!cheque) a = payroll_class_account();
    }
    if (!find_bank_account(a)) {
        c.ENCSUS = false;
        if (c.debugging())
            trace_line("No encontró el BCT de la Nomina " + EMP.TIPO_NOM.clip() +
                       EMP.CLASE_NOM.clip() + " con " + a.bank + a.account + " Empleado " +
                       EMP.EMPLEADO.clip());
        return;
    }
    c.CAMPO = BCT.COD_CONTABLE.clip();
}

void source_concept_cost_centre(SubstitutionCall& c) {
    if (!find_accounts(c.CONCEPTO, c.CCOSTO, "")) {
        c.ENCSUS = false;
        if (c.debugging())
            trace_line(" Cps C3 No encontrado  empleado " + EMP.EMPLEADO.clip() + " concepto " +
                       MLQ.CONCEPTO.clip() + " CCosto " + c.CCOSTO);
        return;
    }
    account_choice(c);
}

void source_accounting_group(SubstitutionCall& c) {
    const char* table = c.PRIMARIO == "MLQ" ? "MLQ" : c.PRIMARIO == "LQD" ? "LQD" : "EMP";
    const std::uint8_t x = O_TRAEDST_DTX(table, c.CCOSTO, "Ccosto");
    const std::string group = x == 1 ? DTS.GRUPO_CONTABLE.clip() : DTX.GRUPO_CONTABLE.clip();
    if (group.empty()) {
        c.ENCSUS = false;
        if (c.debugging())
            trace_line(" En CCO Cps Gr No encontrado  empleado " + EMP.EMPLEADO.clip() +
                       " mlq:concepto " + MLQ.CONCEPTO.clip() + " IN:Concepto " + c.CONCEPTO +
                       " IN:CCosto " + c.CCOSTO + " Grupo " + group);
        return;
    }
    if (!find_accounts(c.CONCEPTO, "", rt::fit_at_most(group, 2))) {
        c.ENCSUS = false;
        if (c.debugging())
            trace_line(" En CCC Cps Gr No encontrado  empleado " + EMP.EMPLEADO.clip() +
                       " IN:Concepto " + c.CONCEPTO + " IN:CCosto " + c.CCOSTO + " cco:grupo " +
                       group);
        return;
    }
    account_choice(c);
}

}  // namespace toska
