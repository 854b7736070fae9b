// MUA: the lines of the integrated contribution return, one per employee and branch of a
// month (more where novelties are reported apart), with days, bases, rates, contributions,
// novelty flags and dates. Written by the generation of the return; read by the flat file,
// the registers and the posting. Novelty dates are ten-character texts "AAAA-MM-DD".
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/table.h"

class MuaTable : public rt::Table {
  public:
    std::int32_t CNSMUA = 0;  // identity of the line (surrogate key)
    rt::CString<3>
        TIPO_REG;  // record type of the line in the return; "02" for an employee detail ...
    rt::CString<2> FORM_PRE;       // form of presentation of the return (one letter)
    rt::CString<21> COD_SUCURSAL;  // branch code of the contributor as reported in the return
    rt::CString<7> COD_ARP;        // code of the occupational-risk administrator
    rt::CString<7> PER_APO;        // contribution period "AAAAMM" of all subsystems except health
    rt::CString<7> PER_SALUD;      // contribution period "AAAAMM" of health
    std::int32_t TOT_EMP = 0;      // number of employees of the return
    double TOTAL_IBC = 0;          // total contribution base of the return
    rt::CString<21> EMPLEADO;      // employee code
    rt::CString<2> ING;  // novelty indicator: income (entry into employment); "X" when ...
    rt::CString<2> RET;  // novelty indicator: retirement (end of employment)
    rt::CString<2> TDE;  // novelty indicator: transfer from another health entity
    rt::CString<2> TAE;  // novelty indicator: transfer to another health entity
    rt::CString<2> TDP;  // novelty indicator: transfer from another pension administrator
    rt::CString<2> TAP;  // novelty indicator: transfer to another pension administrator
    rt::CString<2> VSP;  // novelty indicator: salary variation VSP (date in FECHA_VSP)
    rt::CString<2> VTE;  // novelty indicator VTE of the return
    rt::CString<2> VST;  // novelty indicator: salary variation VST
    rt::CString<2> SLN;  // novelty indicator: suspension or unpaid leave (dates in FINI_SLN, ...
    rt::CString<2> IGE;  // novelty indicator: general-illness incapacity (dates in FINI_IGE, ...
    rt::CString<2> LMA;  // novelty indicator: maternity leave (dates in FINI_LMA, FFIN_LMA)
    rt::CString<2> VAC;  // novelty indicator: vacation or paid leave (dates in FINI_VAC, ...
    rt::CString<2> AVP;  // novelty indicator: voluntary pension contribution
    rt::CString<2> VCT;  // novelty indicator: change of work centre (dates in FINI_VCT, FFIN_VCT)
    std::int32_t DIAS_INCAP = 0;    // days of occupational incapacity
    rt::CString<7> COD_AFP_ACTUAL;  // code of the current pension administrator
    rt::CString<7> COD_AFP_NUEVA;   // code of the new pension administrator after a transfer
    rt::CString<7> COD_EPS_ACTUAL;  // code of the current health entity
    rt::CString<7> COD_EPS_NUEVA;   // code of the new health entity after a transfer
    rt::CString<7> COD_CCF;         // code of the family-compensation fund
    std::int16_t DIAS_PENS = 0;     // days contributed to pension
    std::int16_t DIAS_SALUD = 0;    // days contributed to health
    std::int16_t DIAS_ARP = 0;      // days contributed to occupational risks
    double SALARIO = 0;             // basic monthly salary of the line
    double IBC_PENSION = 0;         // contribution base (IBC) of pension
    double IBC_SALUD = 0;           // contribution base of health
    double IBC_ARP = 0;             // contribution base of occupational risks
    double IBC_CCF = 0;       // contribution base of the family-compensation fund and the other ...
    double IBC_REF = 0;       // reference base: the net value of the self-assessment row
    double PORC_PENSION = 0;  // pension rate as a fraction (0.04 for 4 per cent)
    double COTIZ_PENSION = 0;       // mandatory pension contribution
    double APV_TRABAJADOR = 0;      // voluntary pension contribution of the worker
    double APV_EMPRESA = 0;         // voluntary pension contribution of the employer
    double TOT_COT_PENSION = 0;     // total pension contribution (mandatory plus voluntary)
    double APOR_SOLIDARIDAD = 0;    // contribution to the pension solidarity fund
    double VLR_NO_RETENIDO = 0;     // value not withheld because of voluntary contributions
    double PORC_SALUD = 0;          // health rate as a fraction (0.04 for 4 per cent)
    double COTIZ_SALUD = 0;         // mandatory health contribution
    double VLR_UPC_ADIC = 0;        // additional capitation (UPC) paid for additional dependants
    rt::CString<21> NRO_AUT_INCAP;  // authorisation number of a general-illness incapacity
    double VLR_INCAP = 0;           // value of the general-illness incapacity deducted
    rt::CString<21> NRO_AUT_LMA;    // authorisation number of a maternity leave
    double VLR_LMA = 0;             // value of the maternity leave deducted
    double PORC_ARP = 0;            // occupational-risk rate as a fraction (0.04 for 4 per cent)
    rt::CString<10> CEN_TRAB_ARP;   // work centre of the occupational-risk affiliation
    double COTIZ_ARP = 0;           // occupational-risk contribution
    double PORC_CCF = 0;   // rate of the family-compensation fund as a fraction (0.04 for 4 per ...
    double APOR_CCF = 0;   // contribution to the family-compensation fund
    double PORC_SENA = 0;  // SENA rate as a fraction (0.04 for 4 per cent)
    double APOR_SENA = 0;  // SENA contribution
    double PORC_ICBF = 0;  // ICBF rate as a fraction (0.04 for 4 per cent)
    double APOR_ICBF = 0;  // ICBF contribution
    double PORC_ESAP = 0;  // ESAP rate as a fraction (0.04 for 4 per cent)
    double APOR_ESAP = 0;  // ESAP contribution
    double PORC_MINED = 0;  // rate of the contribution to the ministry of education as a ...
    double APOR_MINED = 0;  // contribution to the ministry of education
    rt::CString<21> NUM_AUT_PAG_INC_SALUD;  // authorisation number of the payment of incapacities
                                            // by the health ...
    rt::CString<21> NUM_AUT_PAG_LMA_SALUD;  // authorisation number of the payment of maternity
                                            // leaves (totals); ...
    double VAL_TOTAL_INC =
        0;  // total incapacities paid by the health entity; during a generation ...
    double VAL_TOTAL_LMA = 0;  // total maternity leaves paid by the health entity; during a ...
    rt::CString<21>
        NUM_RADICA_SALDO_EPS;  // filing number of a balance in favour with the health entity
    double SALDO_COTIZACION_EPS =
        0;                 // balance in favour from contributions of earlier periods, health; ...
    double SALDO_UPC = 0;  // balance in favour of additional capitation; during a generation it ...
    rt::CString<21>
        NUM_AUT_PAG_INC_ARP;  // authorisation number of the payment of incapacities by the risk ...
    double VAL_TOTAL_INC_ARP =
        0;                     // total incapacities paid by the risk administrator; during a ...
    double VAL_OTROS_ARP = 0;  // other values of the risk administrator; during a generation it ...
    rt::CString<21>
        NUM_RADICA_SALDO_ARP;  // filing number of a balance in favour with the risk administrator
    double SALDO_COTIZACION_ARP =
        0;                    // balance in favour from contributions of earlier periods, risks; ...
    rt::CString<21> DPTO;     // department of the employee
    rt::CString<21> CCOSTO;   // cost centre of the employee
    rt::CString<21> SECCION;  // section of the employee
    rt::CString<21> AREA;     // area of the employee
    rt::CString<21> NIVEL;    // level of the employee
    rt::CString<21> UBICACION;      // location of the employee
    rt::CString<21> GRUPO;          // group of the employee
    rt::CString<21> SUBGRUPO;       // subgroup of the employee
    rt::CString<21> PROYECTO;       // project of the employee
    rt::CString<21> DIVISION;       // division of the employee
    rt::CString<21> SUC_CIA;        // company branch of the employee
    rt::CString<21> REL_LABORAL;    // labour relation of the employee
    rt::CString<21> REL_SINDICAL;   // union relation of the employee
    rt::CString<5> TP_CONTR;        // contract type of the employee
    rt::CString<20> COD_TIPO;       // contributor-type code of the return
    rt::CString<21> COD_SUBTIPO;    // contributor-subtype code of the return
    rt::CString<6> CIUDAD_TRABAJA;  // code of the city where the employee works
    rt::CString<2> SAL_INT;         // "X" when the salary is an integral salary
    double SUBCTA_SOLIDARIDAD = 0;  // part of the solidarity-fund contribution that goes to the ...
    double SUBCTA_SUBSISTENCIA =
        0;                        // part of the solidarity-fund contribution that goes to the ...
    rt::CString<5> TIPO_NOM;      // payroll type of the employee
    rt::CString<5> CLASE_NOM;     // payroll class of the employee
    rt::CString<5> CDG_CCF;       // family-compensation fund of the employee (employee master code)
    rt::CString<21> DOCTO_IDENT;  // identity document number of the employee
    rt::CString<21> CLASE_EMP;    // employee class
    rt::CString<21> PRODUCTO;     // product of the employee (classification field)
    rt::CString<2> PENSIONADO;    // pensioner indicator of the self-assessment row
    rt::CString<21> TIPO_COTIZANTE;  // contributor type of the employee
    rt::CString<21> NITEMPLEADOR;    // tax identification of the employer
    rt::CString<21> CDG_OBR;         // employer-side code carried with the line
    rt::CString<21> CAMPO1;  // tag that tells how the line was made: "ADDAMA" for a line opened ...
    double VALOR1 = 0;       // accumulated value of the parafiscal base taken into the ...
    rt::CString<21> CAMPO2;  // kind of line as text: "0" ordinary, "1" normal-days line, "2" ...
    double VALOR2 = 0;       // free value 2 of the line
    rt::CString<21> CAMPO3;  // "1" once the final pass has treated the line
    double VALOR3 = 0;       // on a dependant line, the employee's additional-capitation value
    rt::CString<21> CONVENIO;  // agreement of the employee; during a generation it carries, as ...
    rt::CString<31> CPTCONVENIO;  // concept of the agreement
    std::int16_t DIAS_CCF = 0;    // days contributed to the family-compensation fund
    rt::CString<31> USUARIO;      // user who generated or last changed the line
    double VALOR_CREE = 0;        // base of the CREE exoneration test of the line
    rt::CString<21> CDGCIA;       // company code
    std::int32_t CNSPPR = 0;  // identity of the parafiscal-percentage row (PPR) applied to the line
    std::int32_t CNSEMPZ = 0;   // reference of the employee carried from the novelty
    rt::CString<7> EMP_SS;      // social-security entity of the self-assessment row
    rt::CString<21> SUCURSAL;   // branch of the company to which the line belongs
    rt::CString<3> SERVICIO;    // social-security service of the self-assessment row
    rt::CString<2> ORIGEN;      // mark set by the parafiscal processing: "E" when the line is ...
    rt::CString<21> CODIGOEMP;  // the employee's identifier EMP:IDEMPLEADOOR from the employee ...
    double PORC_FOND = 0;       // rate of the solidarity fund
    double VALOR_ACU = 0;       // vacation value of the line's parafiscal base; carried to the ...
    std::int16_t DIAS_FOND_PEN =
        0;                        // vacation days of the line's parafiscal base; carried to the ...
    double VLR_UPC_ADIC_2 = 0;    // accumulated value of the line's parafiscal base
    rt::CString<21> TIPOSLN;      // vacation base kind of the line's parafiscal base ("A" ...
    rt::CString<2> TIPOREG;       // line-kind mark of the line
    rt::CString<3> GRP_FML;       // family group mark
    rt::CString<2> ESTADO;        // state of the line
    rt::CString<21> NROCONTRATO;  // contract number of the employee
    rt::CString<21> OPERADOR;     // information operator of the return
    rt::CString<21> COD_EPS;      // health-entity code (long form)
    rt::CString<21> COD_APF;      // pension-administrator code (long form)
    rt::CString<21> COD_ARL;      // work-centre code of the risk row
    rt::CString<2> COL_EXT;       // indicator: Colombian resident abroad
    rt::CString<2> EXTRANJERO;    // indicator: foreigner
    rt::CString<3> TIPO_PLANILLA;   // planilla type of the return
    rt::CString<21> NRO_PLANILLA;   // planilla number of the return
    rt::CString<11> FECHA_INGRESO;  // date of the income novelty, text "AAAA-MM-DD"
    rt::CString<11> FECHA_RETIRO;   // date of the retirement novelty, text "AAAA-MM-DD"
    rt::CString<11> FECHA_VSP;      // date of the permanent salary variation, text "AAAA-MM-DD"
    rt::CString<11> FINI_SLN;       // start date of the suspension or unpaid leave
    rt::CString<11> FFIN_SLN;       // end date of the suspension or unpaid leave
    rt::CString<11> FINI_IGE;       // start date of the general-illness incapacity
    rt::CString<11> FFIN_IGE;       // end date of the general-illness incapacity
    rt::CString<11> FINI_LMA;       // start date of the maternity leave
    rt::CString<11> FFIN_LMA;       // end date of the maternity leave
    rt::CString<11> FINI_VAC;       // start date of the vacation or paid leave
    rt::CString<11> FFIN_VAC;       // end date of the vacation or paid leave
    rt::CString<11> FINI_VCT;       // start date of the work-centre change
    rt::CString<11> FFIN_VCT;       // end date of the work-centre change
    rt::CString<11> FINI_IRL;       // start date of the occupational incapacity
    rt::CString<11> FFIN_IRL;       // end date of the occupational incapacity
    double IBC_OTROPAR = 0;  // contribution base of the parafiscal contributions other than the ...
    double HORASLAB = 0;     // hours worked (family-compensation-fund part)
    double MESADA_PENS = 0;  // pension allowance of a pensioner
    double IBC_PENSIONAL = 0;       // pension contribution base of a pensioner
    rt::CString<161> NOMBRE_BEN;    // names of the beneficiary (pensioner returns)
    rt::CString<161> APELLIDO_BEN;  // surnames of the beneficiary
    rt::CString<21> IDENT_BEN;      // identity document of the beneficiary
    rt::CString<3> TIP_DOC_BEN;     // document type of the beneficiary
    rt::CString<21> SUBDIVISION;    // subdivision of the employee
    std::int32_t CNSCAT = 0;        // identity of the self-assessment calendar row (CAT) of the run
    rt::CString<4> TIPO_PLANILLA_CAT;  // planilla type of the calendar row
    rt::CString<5> ANO_CAT;            // year of the calendar row
    rt::CString<3> MES_CAT;            // month of the calendar row
    rt::CString<8> ACT_ECON;           // economic-activity code
    std::int32_t CNSVORN = 0;          // identity of the web request that produced the line
    rt::CString<21> OFICIO;            // trade of the employee (classification field)
    // Fields added later go here, after the ones above (and the same order in mua.cpp).
    const rt::Key* MUALLAVE0 = nullptr;  // CNSMUA
    const rt::Key* MUALLAVE = nullptr;   // PER_APO, CNSCAT, EMPLEADO, SUCURSAL, CNSMUA
    const rt::Key* MUALLAVE4 = nullptr;  // EMPLEADO, PER_APO, CNSMUA
    MuaTable();
};
extern thread_local MuaTable MUA;
