// MUAR: the correction copy of a written PILA file, one row per detail line as it was
// written, so that a correction return can repeat it. Written and read by the flat file.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class MuarTable : public rt::Table {
  public:
    std::int32_t CNSMUAR = 0;               // identity of the correction record (surrogate key)
    rt::CString<3> TIPO_REG_DETALLE;        // record type of the detail line as written ("02")
    rt::CString<6> SECUENCIA_DET;           // sequence number of the detail line in the file
    rt::CString<3> TIPO_DOC_EMPLEADO;       // document type of the employee
    rt::CString<17> NUM_DOCUMENTO;          // document number of the employee
    rt::CString<3> TIPO_DE_COTIZANTE;       // contributor type
    rt::CString<3> SUB_TIPO_COTIZANTE;      // contributor subtype
    rt::CString<2> EXTRANJERO;              // foreigner indicator
    rt::CString<2> COL_EXTERIOR;            // Colombian-abroad indicator
    rt::CString<3> COD_DEP_LAB;             // department code of the place of work
    rt::CString<4> COD_MPIO_LAB;            // municipality code of the place of work
    rt::CString<21> PRIMER_APELLIDO;        // first surname
    rt::CString<31> SEGUNDO_APELLIDO;       // second surname
    rt::CString<21> PRIMER_NOMBRE;          // first name
    rt::CString<31> SEGUNDO_NOMBRE;         // second name
    rt::CString<2> ING;                     // novelty indicator ING
    rt::CString<2> RET;                     // novelty indicator RET
    rt::CString<2> TDE;                     // novelty indicator TDE
    rt::CString<2> TAE;                     // novelty indicator TAE
    rt::CString<2> TDP;                     // novelty indicator TDP
    rt::CString<2> TAP;                     // novelty indicator TAP
    rt::CString<2> VSP;                     // novelty indicator VSP
    rt::CString<2> VTE;                     // novelty indicator VTE
    rt::CString<2> VST;                     // novelty indicator VST
    rt::CString<2> SLN;                     // novelty indicator SLN
    rt::CString<2> IGE;                     // novelty indicator IGE
    rt::CString<2> LMA;                     // novelty indicator LMA
    rt::CString<2> VAC;                     // novelty indicator VAC
    rt::CString<2> AVP;                     // novelty indicator AVP
    rt::CString<2> VCT;                     // novelty indicator VCT
    std::int32_t DIAS_INCAP = 0;            // days of occupational incapacity
    rt::CString<7> COD_ACTUAL_ADM_PENSION;  // current pension administrator
    rt::CString<7> COD_NUEVA_ADM_PENSION;   // new pension administrator
    rt::CString<7> COD_ACTUAL_ADM_SALUD;    // current health entity
    rt::CString<7> COD_NUEVA_ADM_SALUD;     // new health entity
    rt::CString<7> COD_CAJA_COMP;           // family-compensation fund
    std::int32_t DIAS_PEN = 0;              // days of pension
    std::int32_t DIAS_SALUD = 0;            // days of health
    std::int32_t DIAS_ARP = 0;              // days of risks
    std::int32_t DIAS_CCF = 0;              // days of the fund
    double SALARIO_BASICO = 0;              // basic salary
    rt::CString<2> SALARIO_INTEGRAL;        // integral-salary indicator
    double IBC_PENSION = 0;                 // IBC of pension
    double IBC_SALUD = 0;                   // IBC of health
    double IBC_ARP = 0;                     // IBC of risks
    double IBC_CCF = 0;                     // IBC of the fund
    rt::CString<8> PORCENT_PENSION;         // pension rate as written
    double COTIZACION_PENSION = 0;          // pension contribution
    double APORTE_VOLUNTARIO_TRAB = 0;      // voluntary contribution of the worker
    double APORTE_VOLUNTARIO_EMP = 0;       // voluntary contribution of the employer
    double TOTAL_COTIZACION = 0;            // total pension contribution
    double APORTE_SOLIDARIDAD = 0;          // solidarity sub-account contribution
    double APORTE_SUBSISTENCIA = 0;         // subsistence sub-account contribution
    double VALOR_NO_RETENIDO = 0;           // value not withheld
    rt::CString<8> PORCENT_SALUD;           // health rate as written
    double COTIZACION_SALUD = 0;            // health contribution
    double VLR_UPC_ADICIONAL = 0;           // additional capitation
    rt::CString<16> AUTORIZA_INCAP;         // incapacity authorisation
    double VALOR_INCAP = 0;                 // incapacity value
    rt::CString<16> AUTORIZA_LICENCIA;      // maternity-leave authorisation
    double VALOR_LICENCIA = 0;              // maternity-leave value
    double PORCENT_ARP = 0;                 // risk rate
    rt::CString<10> CENTRO_TRAB_ARP;        // work centre
    double COTIZACION_ARP = 0;              // risk contribution
    rt::CString<8> PORCENT_CCF;             // fund rate as written
    double APORTE_CCF = 0;                  // fund contribution
    rt::CString<8> PORCENT_SENA;            // SENA rate as written
    double APORTE_SENA = 0;                 // SENA contribution
    rt::CString<8> PORCENT_ICBF;            // ICBF rate as written
    double APORTE_ICBF = 0;                 // ICBF contribution
    rt::CString<8> PORCENT_ESAP;            // ESAP rate as written
    double APORTE_ESAP = 0;                 // ESAP contribution
    rt::CString<8> PORCENT_MINED;           // education-ministry rate as written
    double APORTE_MINED = 0;                // education-ministry contribution
    rt::CString<3> TIPO_DE_COT_UPC;         // document type of the additional-capitation dependant
    rt::CString<17> NUM_DOC_UPC;    // document number of the additional-capitation dependant
    rt::CString<2> EXO_PAG_PARA;    // exoneration indicator of parafiscal and health contributions
    rt::CString<7> ADM_RIES_LAB;    // risk administrator
    rt::CString<2> CLASE_RIES_LAB;  // risk class
    rt::CString<2> IND_PEN_ESP;     // special-pension indicator
    rt::Date FECHA_ING;             // income date
    rt::Date FECHA_RET;             // retirement date
    rt::Date FECHA_VSP;             // date of the VSP variation
    rt::Date FEC_INI_SLN;           // start of the suspension
    rt::Date FEC_FIN_SLN;           // end of the suspension
    rt::Date FEC_INI_IGE;           // start of the incapacity
    rt::Date FEC_FIN_IGE;           // end of the incapacity
    rt::Date FEC_INI_LMA;           // start of the maternity leave
    rt::Date FEC_FIN_LMA;           // end of the maternity leave
    rt::Date FEC_INI_VAC;           // start of the vacation
    rt::Date FEC_FIN_VAC;           // end of the vacation
    rt::Date FEC_INI_VCT;           // start of the work-centre change
    rt::Date FEC_FIN_VCT;           // end of the work-centre change
    rt::Date FEC_INI_IRL;           // start of the occupational incapacity
    rt::Date FEC_FIN_IRL;           // end of the occupational incapacity
    double IBC_OTROPAR = 0;         // IBC of the other parafiscal contributions
    rt::CString<4> HORAS_LAB;       // hours worked as written
    rt::Date FEC_INI_EXT;           // start date written in the extension field
    rt::CString<11> TIPO_NOVEDAD;   // novelty kind of the line
    rt::CString<21> PLANILLA;       // planilla number
    rt::CString<4> TIPO_PLANILLA;   // planilla type
    std::int32_t CNSCAT = 0;        // calendar row
    rt::CString<5> ANO_CAT;         // calendar year
    rt::CString<3> MES_CAT;         // calendar month
    rt::CString<2> ESTADO;          // state of the record
    rt::CString<21> EMPLEADO;       // employee code
    rt::CString<21> SUCURSAL;       // company branch
    rt::CString<3> TIPO_REG;        // record type of the source line
    rt::CString<2> PENSIONADO;      // pensioner indicator
    rt::CString<4> TIPO_PLANILLA_CAT;  // planilla type of the calendar
    rt::CString<21> TIPO_COTIZANTE;    // contributor type of the employee
    std::int32_t CMSMUA = 0;           // identity of the MUA line the record was written from
    rt::CString<2> PEN_COMPARTIDA;     // shared-pension indicator
    rt::CString<21> PRI_APELLIDO_CAU;  // first surname of the person who caused the pension
    rt::CString<31> SEG_APELLIDO_CAU;  // second surname of the causer
    rt::CString<21> PRI_NOMBRE_CAU;    // first name of the causer
    rt::CString<31> SEG_NOMBRE_CAU;    // second name of the causer
    rt::CString<3> TIPO_DOC_CAUSANTE;  // document type of the causer
    rt::CString<17> NUM_DOC_CAUS;      // document number of the causer
    std::int32_t DIAS_FONDO = 0;       // days of the solidarity fund
    double PORC_SOLIDARIDAD = 0;       // solidarity-fund rate
    double MESADASAL = 0;              // pension allowance
    double MESADASALTOT = 0;           // total pension allowance
    rt::CString<2> CORRECCIONES;       // correction mark
    rt::CString<21> DIVISION;          // division
    rt::CString<21> DPTO;              // department
    rt::CString<21> CCOSTO;            // cost centre
    rt::CString<21> SECCION;           // section
    rt::CString<21> AREA;              // area
    rt::CString<21> NIVEL;             // level
    rt::CString<21> UBICACION;         // location
    rt::CString<21> GRUPO;             // group
    rt::CString<21> SUBGRUPO;          // subgroup
    rt::CString<21> PROYECTO;          // project
    rt::CString<21> SUC_CIA;           // company branch of the employee
    rt::CString<21> REL_LABORAL;       // labour relation
    rt::CString<21> REL_SINDICAL;      // union relation
    rt::CString<21> TP_CONTR;          // contract type
    rt::CString<5> TIPO_NOM;           // payroll type
    rt::CString<5> CLASE_NOM;          // payroll class
    rt::CString<5> CDG_CCF;            // fund of the employee master
    rt::CString<21> DOCTO_IDENT;       // identity document
    rt::CString<21> CLASE_EMP;         // employee class
    rt::CString<21> PRODUCTO;          // product
    rt::CString<21> CDGCIA;            // company code
    rt::CString<8> ACT_ECON;           // economic-activity code
    std::int32_t CNSVORN = 0;          // identity of the web request
    // Fields added later go here, after the ones above (and the same order in muar.cpp).
    const rt::Key* MUARLLAVE0 = nullptr;  // CNSMUAR
    MuarTable();
};
extern thread_local MuarTable MUAR;
