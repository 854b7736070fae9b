// The groups the inventory procedures take from their callers.
#pragma once

#include "runtime/text.h"

// The values of a changed movement before the change.
struct PctMovementGroup {
    rt::CString<3> TRANS;
    rt::CString<17> ARTICULO;
    rt::CString<21> UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, SECCION, SUCURSAL,
        PROYECTO;
    rt::CString<41> LOTENROINTERNO;
    double VALOR = 0;     // quantity
    rt::CString<3> TIPO;  // "DB" debit
};

// The classification of an existence query, with the unit cost it answers.
struct InventoryPctoGroup {
    rt::CString<3> TRANS;
    rt::CString<17> ARTICULO;
    rt::CString<21> UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, SECCION, SUCURSAL,
        PROYECTO;
    rt::CString<41> LOTENROINTERNO;
    double VALOR = 0;
    rt::CString<3> TIPO;
    double COSTO = 0;
};

// The classification of a pending-orders query.
struct PctoOrderGroup {
    rt::CString<3> TRANS;
    rt::CString<17> ARTICULO;
    rt::CString<21> UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, SECCION, SUCURSAL,
        PROYECTO;
    rt::CString<41> LOTENROINTERNO;
    double VALOR = 0;
    rt::CString<3> TIPO;
    rt::CString<21> PRODUCTO;
};
