// BCU: the branches of a bank.
#pragma once

#include "runtime/table.h"

class BcuTable : public rt::Table {
  public:
    rt::CString<5> BANCO;      // bank (BCO)
    rt::CString<21> SUCURSAL;  // branch code
    rt::CString<61> DESCRIPCION;
    rt::CString<21> COD_ENT;  // the bank's own code of the branch
    rt::CString<61> CAMPO1;
    rt::CString<21> SUCURSALALTERNO;
    rt::CString<31> COD_CONTABLE;       // ledger account of the branch's cheques
    const rt::Key* BCULLAVE = nullptr;  // BANCO, SUCURSAL
    BcuTable();
};
extern thread_local BcuTable BCU;
