// NVN: payroll novelties, the hours, quantities and values reported for an employee,
// concept and payroll period by users and other modules (overtime, reported values, loan
// instalments, incapacities); the run loads them into GLO.TAB_N.
#pragma once

#include <cstdint>

#include "runtime/table.h"

class NvnTable : public rt::Table {
  public:
    std::int32_t CNSNVN = 0;   // novelty number, given by the database on insert
    rt::CString<5> TIPO_NOM;   // payroll type
    rt::CString<5> CLASE_NOM;  // payroll class
    rt::CString<5> ANO;        // year of the payroll period the novelty belongs to
    rt::CString<3> MES;        // its month
    rt::CString<3> PERIODO;    // its period
    rt::CString<21> EMPLEADO;
    rt::CString<5> CONCEPTO;
    double CANTIDAD = 0;  // quantity; also hours a control set aside
    double HORAS = 0;
    double VALOR = 0;
    rt::CString<2> OPERACION;  // blank, "7", "8": to pay; "2": pending; "5": kept out
    rt::CString<3> ENVIO;      // batch that sent the novelty
    rt::Date F_P_LIQ;          // date the novelty is paid
    rt::Date F_NOVEDAD;        // date of the novelty
    rt::CString<21> CCOSTO;    // cost centre
    rt::CString<21> AREA;
    rt::CString<21> DPTO;    // department
    rt::CString<21> OFICIO;  // trade
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> UBICACION;  // location
    rt::CString<21> NIVEL;      // level
    rt::CString<21> SECCION;    // section
    rt::CString<21> SUC_CIA;    // company branch
    rt::CString<21> PROYECTO;   // project
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> CLASE_EMP;     // employee class
    rt::CString<21> REL_LABORAL;   // labour relation
    rt::CString<21> REL_SINDICAL;  // union relation
    rt::CString<21> PRODUCTO;
    rt::CString<5> TURNO;            // shift
    rt::CString<5> HORARIO;          // schedule
    rt::CString<13> N_PRESTAMO;      // loan, saving or aid number
    rt::CString<4> CUOTA_P;          // instalment number
    rt::CString<5> CPTO_ASOC;        // associated concept
    rt::CString<6> LABOR;            // labour code
    rt::CString<9> SUERTE;           // field plot
    rt::CString<21> REMISION;        // remittance
    rt::CString<21> CONVENIO;        // agreement
    rt::CString<31> CPTCONVENIO;     // agreement concept, or the novelty's observation
    std::int32_t CNSEMPZ = 0;        // the employee's agreement contract
    rt::CString<21> NUMERONVP;       // number of the pending novelty
    rt::Date FECHAMONEDA;            // date of the exchange rate
    double TASA = 0;                 // exchange rate
    double BASE = 0;                 // base of the novelty
    rt::DateTime FECHA_INICIO;       // start (date and time)
    rt::DateTime FECHA_FINAL;        // end (date and time)
    double PORC_F_SOLIDARIDAD = 0;   // solidarity share of the pension fund, %
    double PORC_F_SUBSISTENCIA = 0;  // subsistence share of that fund, %
    double PORCENTAJE = 0;
    std::uint8_t SAL_INT = 0;           // integral-salary flag
    std::uint8_t TIPO_INCAPACIDAD = 0;  // incapacity type
    double VALOR_F_SOLIDARIDAD = 0;     // solidarity share of the value
    double VALOR_F_SUBSISTENCIA = 0;    // subsistence share of the value
    double DIAS = 0;
    std::int32_t NUMERO = 0;     // number of the novelty in its batch (ENVIO)
    rt::String<2> MES_CONTABLE;  // accounting month of the period
    rt::String<20> NROCONTRATO;  // the employee's contract
    // The hours the novelty came with, kept while a run has changed HORAS (HORAS_CAMB 1);
    // the next run gives them back before it loads the novelties.
    double HORAS_ORIG = 0;
    std::uint8_t HORAS_CAMB = 0;
    rt::CString<5> TP_CONTR;  // contract type of the novelty's structure
    // Fields added later go here, after the ones above (and the same order in nvn.cpp).
    const rt::Key* NVNLLAVE0 = nullptr;  // CNSNVN
    NvnTable();
};
extern thread_local NvnTable NVN;
