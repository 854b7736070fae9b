#include "demo/treasury.h"

#include <string>
#include <vector>

#include "data/tables/bco.h"
#include "data/tables/bct.h"
#include "data/tables/cpb.h"
#include "data/tables/fpf.h"
#include "data/tables/sbc.h"
#include "demo/company_files.h"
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

}  // namespace

bool make_treasury_demo() {
    // The demo's third parties (its bank, its supplier of occupational-health exams and its
    // insurer) from its file.
    std::vector<std::string> faults;
    if (!load_company_files({"PRO"}, faults)) return false;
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
    // the columns of the employees' file; E003 splits her net between two accounts of her
    // own, the demo's file of them.
    return load_company_files({"EMPT"}, faults);
}

}  // namespace demo
