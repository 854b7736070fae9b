// MLQ: the payroll movement, the result of a payroll run: one or more rows per employee,
// period and concept, with quantity, hours, value, base and the organisational structure
// the amount belongs to. The base services read it; the movement writer adds its rows.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class MlqTable : public rt::Table {
  public:
    std::int32_t CNSMLQ = 0;   // row number, given by the database on insert
    rt::CString<5> TIPO_NOM;   // payroll type
    rt::CString<5> CLASE_NOM;  // payroll class
    rt::CString<5> BANCO;      // employee's bank
    rt::CString<21> SUCURSAL;  // bank branch
    rt::CString<21> CTA_BCO;   // bank account
    rt::CString<5> ANO;        // period year
    rt::CString<3> MES;        // period month
    rt::CString<3> PERIODO;    // period of the month
    rt::CString<21> EMPLEADO;
    std::int32_t PRIORIDAD = 0;  // concept priority
    rt::CString<5> CONCEPTO;
    double CANTIDAD = 0;  // quantity
    double HORAS = 0;
    double VALOR = 0;
    rt::DateTime F_LIQ;           // settlement date (date and time)
    rt::CString<21> CCOSTO;       // cost centre
    rt::CString<14> CUENTA;       // account
    rt::CString<21> DPTO;         // department
    rt::CString<3> MES_CONTABLE;  // accounting month
    rt::CString<13> N_PRESTAMO;   // loan, saving or aid number of the line
    rt::CString<4> CUOTA_P;       // instalment number
    rt::CString<2> ESTADO;        // "1" pending; blank and "2" count in bases
    rt::CString<2> TIPO_C;        // concept type
    rt::CString<2> ACUMULA;       // accumulation flag of the concept
    rt::CString<21> AREA;
    rt::CString<161> APELLIDO;  // employee's surnames
    rt::CString<5> TURNO;       // shift
    rt::CString<5> HORARIO;     // schedule
    rt::CString<21> OFICIO;     // trade
    rt::CString<17> FORMAPAGO;  // payment form
    rt::CString<5> CPTO_ASOC;   // associated concept
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> UBICACION;  // location
    rt::CString<5> LABOR;       // labour code
    rt::CString<9> SUERTE;      // field plot
    rt::CString<9> EQUIPO;      // equipment
    rt::CString<21> NIVEL;      // level
    rt::CString<21> SECCION;    // section
    rt::CString<21> SUC_CIA;    // company branch
    rt::CString<4> MONEDA;      // currency
    double TASA = 0;            // exchange rate
    double BASE = 0;            // base of the value
    double POR_BASE = 0;        // percentage applied to the base
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> PROYECTO;      // project
    rt::CString<21> CLASE_EMP;     // employee class
    rt::CString<21> REL_LABORAL;   // labour relation
    rt::CString<21> REL_SINDICAL;  // union relation
    rt::CString<5> TP_CONTR;       // contract type
    double SALPRO = 0;             // average salary used
    rt::CString<5> CDG_CCF;        // family compensation fund
    rt::CString<21> PRODUCTO;
    double SALMES = 0;  // monthly salary
    rt::CString<21> COMPANIA;
    rt::CString<41> CNSFINANCIERO;      // financial document reference
    rt::CString<21> DESTINOFINANCIERO;  // financial destination
    rt::CString<21> DOCUMENTO;
    rt::CString<5> ANOCTBLE;            // accounting year of the posting
    rt::CString<3> MESCTBLE;            // accounting month of the posting
    rt::Date FECHACTABLE;               // accounting date
    rt::CString<21> REMISION;           // remittance
    rt::CString<21> CONVENIO;           // collective agreement
    rt::CString<31> CPTCONVENIO;        // agreement concept, or novelty observation
    std::int32_t CNSEMPZ = 0;           // the employee's agreement contract
    rt::CString<21> NUMERONVP;          // pending novelty the line comes from
    rt::CString<31> USUARIO;            // user who ran the process
    rt::CString<41> CNSFCTTER;          // supplier's invoice reference
    rt::CString<41> CNSEMPP;            // employee-plan reference
    double SALDO_P = 0;                 // outstanding balance of the loan, saving or aid
    rt::CString<21> NROCONTRATO;        // contract number
    rt::CString<21> CDGCIA;             // company code
    rt::CString<21> SUCURSALAMA;        // social-security branch
    rt::CString<2> IND_SUST_P;          // pension substitution flag
    rt::CString<21> TIPO_COTIZANTE;     // contributor type
    rt::CString<2> COL_EXT;             // Colombian abroad flag
    rt::CString<2> EXTRANJERO;          // foreigner flag
    std::uint8_t INDMANUAL = 0;         // manual line flag
    std::int32_t CNSHSL = 0;            // salary-history record in force
    rt::DateTime FECHA_INICIO;          // start of the novelty
    rt::DateTime FECHA_FINAL;           // end of the novelty
    double PORC_F_SOLIDARIDAD = 0;      // solidarity share of the pension fund, %
    double PORC_F_SUBSISTENCIA = 0;     // subsistence share of that fund, %
    double PORCENTAJE = 0;              // percentage of the line
    std::uint8_t SAL_INT = 0;           // integral-salary flag
    std::uint8_t TIPO_INCAPACIDAD = 0;  // incapacity type
    double VALOR_F_SOLIDARIDAD = 0;     // solidarity share of the value
    double VALOR_F_SUBSISTENCIA = 0;    // subsistence share of the value
    double DIAS = 0;
    std::int32_t CNSFACES = 0;     // numeric form of the concept's classification code
    rt::CString<21> CODIGO_FACES;  // classification code of the concept
    std::int32_t CNSVORN = 0;      // web request that produced the line
    double HRS_DIA = 0;            // hours per day of the payroll type
    // Fields added later go here, after the ones above (and the same order in mlq.cpp).
    const rt::Key* MLQLLAVE0 = nullptr;  // CNSMLQ
    MlqTable();
};
extern thread_local MlqTable MLQ;
