#include "demo/treasury.h"

#include <string>
#include <vector>

#include "data/tables/bco.h"
#include "data/tables/bct.h"
#include "data/tables/cpb.h"
#include "data/tables/emp.h"
#include "data/tables/empt.h"
#include "data/tables/fpf.h"
#include "data/tables/pro.h"
#include "data/tables/sbc.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace demo {

namespace {

constexpr const char* kDemoTreasuryCompany = "PRINCIPAL";
constexpr const char* kBank = "07";
constexpr const char* kBranch = "001";
constexpr const char* kAccount = "0700123456";
constexpr const char* kBankAccount = "11100501";

bool put_form(const char* code, const char* description, const char* how, const char* several) {
    return upsert(FPF, FPF.FPFLLAVE, [&] {
        FPF.FORMAPAGO = code;
        FPF.DESCRIPCION = description;
        FPF.EGRESOBCO = how;
        FPF.MULTIPLESCTAS = several;
        FPF.REQ_BANCO = "S";
        FPF.CPTBCO = kBankAccount;
        FPF.BANCO_C = kBank;
        FPF.SUCURSAL_C = kBranch;
        FPF.CTA_BCO_C = kAccount;
        FPF.BANCO_G = kBank;
        FPF.SUCURSAL_G = kBranch;
        FPF.CTA_BCO_G = kAccount;
    });
}

bool put_employee_account(const std::string& employee, std::uint8_t priority, const char* bank,
                          const char* branch, const std::string& account, const char* kind,
                          double value) {
    // Found again by employee and priority, so a second demo writes the same rows.
    std::int32_t id = 0;
    {
        rt::OpenedHere empt(EMPT);
        EMPT.clear();
        EMPT.EMPLEADO = employee;
        EMPT.PRIORIDAD = priority;
        if (EMPT.get(EMPT.EMPTEMPLEADO)) id = EMPT.CNSEMPT;
    }
    return upsert(EMPT, EMPT.EMPTLLAVE0, [&] {
        EMPT.CNSEMPT = id;
        EMPT.EMPLEADO = employee;
        EMPT.BANCO = bank;
        EMPT.SUCURSAL = branch;
        EMPT.CTA_BCO = account;
        EMPT.TIPO_CTA = "A";
        EMPT.PROP_CTA = "1";
        EMPT.IDTERCERO = "1010000003";
        EMPT.TIPOVLR = kind;
        EMPT.PRIORIDAD = priority;
        EMPT.VALOR = value;
    });
}

}  // namespace

bool make_treasury_demo() {
    if (!upsert(PRO, PRO.PROLLAVE, [] {
            PRO.IDTERCERO = "900000099";
            PRO.NIT = "900000099";
            PRO.RAZON_SOCIAL = "Banco Demo S.A.";
        })) {
        return false;
    }
    // The bank by its name, as the pay slips show it.
    if (!upsert(BCO, BCO.BCOLLAVE, [] {
            BCO.BANCO = kBank;
            BCO.DESCRIPCION = "Banco Demo";
        })) {
        return false;
    }
    if (!upsert(BCT, BCT.BCTLLAVE, [] {
            BCT.BANCO = kBank;
            BCT.SUCURSAL = kBranch;
            BCT.CTA_BCO = kAccount;
            BCT.TERCERO = "900000099";
            BCT.PROPIETARIO = "Banco Demo";
            BCT.TIPO_CUENTA = "CC";
            BCT.COD_CONTABLE = kBankAccount;
            BCT.COMPROBANTE = "CE";
            BCT.CONSECUTIVO = 1001;
            BCT.CONSECUTIVOT = 501;
        })) {
        return false;
    }
    if (!upsert(CPB, CPB.CPBLLAVE, [] {
            CPB.CPTBCO = kBankAccount;
            CPB.DESCRIPCION = "Bancos nacionales";
            CPB.IND_APLICA = "4";
        })) {
        return false;
    }
    // November's balance, carried as December's opening balance.
    for (const char* month : {"11", "12"}) {
        if (!upsert(SBC, SBC.SBCLLAVE, [&] {
                SBC.COMPANIA = kDemoTreasuryCompany;
                SBC.ANO = "2026";
                SBC.MES = month;
                SBC.BANCO = kBank;
                SBC.SUCURSAL = kBranch;
                SBC.CTA_BCO = kAccount;
                SBC.SALDO = 150000000;
                SBC.SALDO_INICIA = 150000000;
            })) {
            return false;
        }
    }
    if (!put_form("TRF", "Transferencia bancaria", "T", "1") ||
        !put_form("CHQ", "Cheque", "C", "0")) {
        return false;
    }
    // Every employee of the company is paid by transfer into a savings account of bank 07:
    // the columns of the employees' file.
    // E003 splits her net: 70 % into her account of bank 07, the rest into Banco Otro.
    return put_employee_account("E003", 1, kBank, kBranch, "2000000003", "P", 70) &&
           put_employee_account("E003", 2, "13", "010", "1300000003", "", 0);
}

}  // namespace demo
