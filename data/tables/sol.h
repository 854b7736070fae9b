// SOL: the job applicants, with their personal data, the position and salary they apply for and
// where they would be placed.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

class SolTable : public rt::Table {
  public:
    rt::CString<161> APELLIDO;    // surnames
    rt::CString<161> NOMBRE;      // given names
    rt::CString<2> SEXO;          // "F" a woman
    rt::Date FECHA;               // date of the application
    rt::Date F_NACE;              // date of birth
    rt::CString<21> DOCTO_IDENT;  // identity document
    rt::CString<7> CLASE_DOCTO;   // its class (DCT)
    rt::CString<6> EXPEDIDO_EN;   // city where it was issued
    rt::CString<6> CIUDAD;
    rt::CString<21> BARRIO;      // neighbourhood
    rt::CString<3> EST_CIVIL;    // marital status
    std::int16_t NRO_HIJOS = 0;  // children
    rt::CString<61> DIRECCION;
    rt::CString<36> TELEFONO;
    rt::CString<16> LIBRETA;   // military card
    rt::CString<21> DISTRITO;  // its district
    rt::CString<3> CLASE;      // its class
    rt::CString<21> CARGO;     // position applied for
    double SALARIO = 0;        // salary applied for
    rt::CString<21> EMPLEADO;  // employee code once hired
    rt::CString<21> DPTO;
    rt::CString<21> CCOSTO;
    rt::CString<21> SECCION;
    rt::CString<21> AREA;
    rt::CString<21> NIVEL;
    rt::CString<21> SUCURSAL;
    rt::CString<21> UBICACION;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> NACIONALIDAD;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> PROYECTO;
    // Fields added later go here, after the ones above (and the same order in sol.cpp).
    const rt::Key* SOLLLAVE = nullptr;  // DOCTO_IDENT
    SolTable();
};
extern thread_local SolTable SOL;
