// SUC: the employer's branches as the social-security returns name them: the branch's tax
// identification number (NIT) with its check digit, name and occupational-risk entity.
#pragma once

#include "runtime/table.h"

class SucTable : public rt::Table {
  public:
    rt::CString<21> SUCURSAL;
    rt::CString<16> NIT;
    rt::CString<2> DV;  // check digit of the NIT
    rt::CString<161> NOMBRE_SUC;
    rt::CString<7> ARP;  // occupational-risk entity
    rt::CString<31> DIRECCION;
    rt::CString<36> TELEFONO;
    rt::CString<3> DPTO;
    rt::CString<6> CIUDAD;
    rt::CString<31> REPR_LEGAL;
    rt::CString<11> COD_PILA;     // the branch's code on the PILA file
    rt::CString<41> NOMBRE_PILA;  // the branch's name on the PILA file
    // Fields added later go here, after the ones above (and the same order in suc.cpp).
    rt::CString<201> DESCRIPCION;       // the branch's description, as the closing lists it
    rt::CString<2> TIPO_NIT;            // the kind of the branch's identification number
    const rt::Key* SUCLLAVE = nullptr;  // SUCURSAL
    SucTable();
};
extern thread_local SucTable SUC;
