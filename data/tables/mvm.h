// MVM: one inventory movement: an entry, exit or adjustment of an article in a warehouse.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

// One object holds the values of one movement at a time, next to the pointers to its keys. Numeric
// members start at zero, so a zero alone does not tell an unset value from a real one.
class MvmTable : public rt::Table {
  public:
    // The one column bound with bind_identity; the others go through bind.
    std::int32_t CNSMVM = 0;
    rt::CString<21> COMPANIA;
    rt::CString<3> BODEGA;
    rt::CString<5> ANO;
    // The month is text and part of MVMLLAVE. Compared as text, "9" comes after "10" while "09"
    // comes before it, so the way it is padded affects the order of the rows.
    rt::CString<3> MES;
    std::int32_t CNSMVI = 0;
    rt::CString<3> TRANS;
    rt::Date F_TRANS{};
    rt::CString<17> ARTICULO;
    rt::CString<17> DOCTO;
    rt::CString<3> PRIORIDAD;
    rt::CString<9> CRONOLOGIA;
    rt::CString<21> IDTERCERO;
    // Amounts and quantities are binary doubles, which cannot hold most decimal fractions exactly:
    // 0.1 + 0.2 does not equal 0.3. Compare sums with a tolerance, not with ==.
    double COSTO = 0;
    double COSTOLOTE = 0;
    double COSTO_TOTAL = 0;
    double COSTOTOTLOTE = 0;
    double Q_MVMES = 0;
    rt::CString<5> UND;
    rt::CString<5> UNDCIAL;
    rt::CString<3> DB_CR;
    rt::CString<21> UBICACION;
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> PROYECTO;
    rt::CString<21> SECCION;
    rt::CString<21> SUCURSAL;
    rt::CString<21> CCOSTO;
    rt::CString<17> RMR;
    rt::CString<17> N_FACTURA;
    double PCIO_VENTA = 0;
    rt::CString<21> VENDEDOR;
    double VR_IVA = 0;
    rt::CString<3> ESTANTE;
    rt::CString<21> LOTE;
    rt::CString<31> USUARIO;
    rt::Date FECHA{};
    std::int32_t HORA = 0;
    rt::CString<21> PROGRAMA;
    rt::CString<41> LOTENROINTERNO;
    rt::CString<17> FORMAPAGO;
    rt::CString<41> MCPCNS;
    double CANTIDAD = 0;
    rt::CString<21> GRUPOART;
    rt::CString<21> SUBGRUPOART;
    rt::CString<3> DIA;
    rt::CString<21> PRODUCTO;
    rt::CString<21> NIVEL;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> LISTAPRECIOS;
    rt::CString<2> MNJ_CONVENIO;
    rt::CString<21> CONVENIO;
    rt::CString<31> CPTCONVENIO;
    rt::CString<41> LOTE_SUMINISTRO;
    rt::CString<21> NIT;
    std::int32_t CNSEMPZ = 0;
    rt::CString<17> N_FACTURAV;
    rt::CString<41> MCPCNSV;
    rt::CString<41> CNSFCT;
    rt::CString<41> CNSPAF;
    rt::CString<21> CONVENIO_REF;
    rt::CString<17> NRO_MAQUINA;
    rt::CString<5> PERIOD;
    double DIAS_CONSUMO = 0;
    rt::CString<17> LIBRO;
    double VALOR_TOTAL = 0;
    rt::CString<51> CARACTERISTICAS;
    rt::CString<51> DATOCARACTERISTICAS;
    rt::CString<51> ATRIBUTO;
    rt::CString<51> DATOATRIBUTO;
    rt::CString<21> OFICIO;
    std::int32_t CNSART = 0;
    rt::CString<21> CDGCIA;
    // Fields added later go here, after the ones above (and the same order in the source).
    const rt::Key* MVMLLAVE0 = nullptr;  // CNSMVM
    // Null until the constructor body stores the result of add_key; the same holds for MVMLLAVE0.
    const rt::Key* MVMLLAVE =
        nullptr;  // COMPANIA, BODEGA, ANO, MES, ARTICULO, F_TRANS, CRONOLOGIA, TRANS, CNSMVM
    MvmTable();
};
// Every thread has its own copy, so values set here by one thread are not seen by another and must
// be handed over explicitly.
extern thread_local MvmTable MVM;
