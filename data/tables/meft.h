// MEFT: the withholding worksheet, the rows the withholding policies leave for each
// employee and period ("MLQ" from the payroll movement, "PROM" from the averages).
#pragma once

#include <cstdint>

#include "runtime/table.h"

class MeftTable : public rt::Table {
  public:
    std::int32_t CNSMEFT = 0;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PERIODO;
    rt::CString<21> EMPLEADO;
    rt::CString<11> TIPO;  // origin of the row: "MLQ", "PROM" ...
    rt::CString<5> CONCEPTO;
    double VALOR = 0;
    // Fields added later go here, after the ones above (and the same order in meft.cpp).
    // A row of kind "PROM": the kind of average, the employee's data and the pieces of
    // the average.
    rt::CString<11> TIPO_RET;      // kind of average: "PERIODICA", "DEFINITIVA", "CONSOLIDAD"
    rt::CString<2> PROCEDIMIENTO;  // withholding procedure of the employee
    double PORCENTAJE = 0;         // withholding percentage of the employee
    rt::CString<26> NOMBRE;
    rt::CString<26> APELLIDO;
    rt::CString<21> DOCTO_IDENT;
    rt::Date F_INGRESO;
    rt::Date F_ANTIGUEDAD;
    rt::Date F_RETIRO;
    rt::Date F_ULT_SALAR;
    rt::Date F_NACE;
    rt::CString<11> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> OFICIO;
    rt::CString<21> CCOSTO;
    rt::CString<21> UBICACION;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> SECCION;
    rt::CString<21> NIVEL;
    rt::CString<21> SUC_CIA;
    rt::CString<21> REL_LABORAL;
    rt::CString<21> REL_SINDICAL;
    rt::CString<21> TP_CONTR;
    rt::CString<2> JORNADA;
    double N_HRS_P = 0;
    rt::CString<21> BANCO;
    rt::CString<21> SUCURSAL;
    rt::CString<21> CTA_BCO;
    rt::CString<17> FORMAPAGO;
    rt::CString<13> TELEFONO;
    rt::CString<6> CIUDAD;
    double VAR_TRA_01 = 0;
    double VAR_TRA_02 = 0;
    double VAR_TRA_03 = 0;
    double VAR_TRA_04 = 0;
    double VAR_TRA_05 = 0;
    double VAR_TRA_06 = 0;
    double VAR_TRA_07 = 0;
    double VAR_TRA_08 = 0;
    double VAR_TRA_09 = 0;
    double VAR_TRA_10 = 0;
    rt::CString<2> ESTADO;
    rt::CString<31> USUARIO;
    std::int32_t CNSHSL = 0;
    rt::Date FCH_MDF_DATE;
    rt::Time FCH_MDF_TIME;
    rt::CString<21> NROCONTRATO;
    rt::CString<21> COMPANIA;
    rt::CString<11> AGRUP_HRS;    // grouping of the sums added to the basic salary
    double BASE_HRS = 0;          // their sum in the window
    double BASE_LEG = 0;          // their divisor in days
    rt::Date F_LIQ;               // start of their window
    rt::Date FINGRVAC;            // end of their window
    rt::CString<11> AGRUP_ORD;    // grouping of the variable salary
    double BASE_ORD = 0;          // its accumulated value
    rt::CString<11> AGRUP_SBR;    // grouping of its hours
    double BASE_SBR = 0;          // its accumulated hours
    double BASE_BON = 0;          // its daily average, whole
    double BASE_DED = 0;          // days of the salary-change window
    rt::CString<11> AGRUP_EXT;    // grouping of the extralegal payments
    double BONOS_APLIC = 0;       // their sum
    double BASE_RETEXE = 0;       // their divisor in days
    double BASE_EXT = 0;          // transport subsidy in the average
    double BASE_SALBON = 0;       // absence days taken off
    double BASE1 = 0;             // monthly basic salary of an average of salaries
    double DEDUCCION = 0;         // the monthly average before the class conversion
    rt::CString<21> CONVENIO;     // label of the kind of salary
    rt::CString<21> CPTCONVENIO;  // label of the average
    rt::CString<21> CODIGO_CT;    // further label
    // The rest of the structure a worksheet row carries.
    rt::CString<21> PRODUCTO, PROYECTO, CLASE_EMP;
    rt::CString<5> TURNO, HORARIO;
    // What a final settlement did with an average row: the kind of concept ("C"
    // severance, "V" vacations, "P" service bonus) and its days.
    rt::CString<21> TERCERO;
    double SLD_CCF = 0;
    // A row of kind "MLQ" written by the monthly withholding: the groupings it used and
    // the pieces of its computation (deductions, exempt income, caps, the withholding and
    // what the month already withheld). A row of kind "LQE" (the withholding of a final
    // settlement, "ORDINARIA"): the groupings used, the bases and deductions of the month,
    // the exempt income, the rate, the tax unit and the withholding, and the rest of the
    // employee's profile.
    rt::CString<21> AGRUP_LEG, AGRUP_BON, AGRUP_SALBON, AGRUP_DED, AGRUP_RETEXE;
    double RENTA_EXCENTA = 0, RENTA_APLICADA = 0, SALUD_OBLIG = 0;
    double VAR_VIVIENDA = 0, VAR_SALUD_PREP = 0, VAR_DEPENDIENTE = 0, VAR_01 = 0, VAR_02 = 0;
    double VIVIENDA_APLIC = 0, SALUD_PREP_APLI = 0, DEPEN_APLIC = 0, BONO_APLIC = 0;
    double VALOR_VAR1 = 0, VALOR_VAR2 = 0, EXCENTO = 0, EXENTO_APLIC = 0, BASE2 = 0;
    double BASEUVT = 0, RETENCION = 0, BASE = 0, TARIFA = 0, VLRUVT = 0;
    double VALOR1 = 0, VALOR2 = 0, VALOR3 = 0, VALOR4 = 0, AFV = 0, BENEF_PPG = 0;
    rt::CString<2> PROCEDIMTO;
    double PORC_RFTE = 0;
    rt::CString<2> CLASE_DOCTO, IND_P_LIQ, DV;
    rt::CString<21> CLASE_VAC, CLASE, TIPO_COTIZANTE, CDGCIA, IDEMPLEADOOR;
    rt::CString<9> EXTENSION;
    rt::CString<6> CIUDAD_N;
    rt::CString<5> CDG_CCF;
    double FACT_PREST = 0;
    rt::Date F_VCMT_CONTR, F_JUBILADO, FCH_L50;
    std::int32_t DIAS_PRUEBA = 0, CNSCDOC = 0;
    const rt::Key* MEFTLLAVE0 = nullptr;  // CNSMEFT
    MeftTable();
};
extern thread_local MeftTable MEFT;
