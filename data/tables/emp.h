// EMP: the employee master.
#pragma once

#include "runtime/table.h"

class EmpTable : public rt::Table {
  public:
    std::int32_t CNSEMP = 0;
    rt::String<20> EMPLEADO;
    rt::String<25> NOMBRE;
    rt::String<25> APELLIDO;
    rt::String<20> DOCTO_IDENT;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::Date F_INGRESO;
    rt::Date F_ANTIGUEDAD;
    rt::Date F_RETIRO;
    rt::String<10> DIVISION;
    rt::String<1> ESTADO;  // blank active, "R" retired
    // Fields added later go here, after the ones above (and the same order in emp.cpp).
    // The employee's attributes that concept-variable rows are matched against.
    rt::CString<21> REL_LABORAL;   // labour relation
    rt::CString<21> REL_SINDICAL;  // union relation
    rt::CString<21> TP_CONTR;      // contract type
    rt::CString<21> HORARIO;       // working schedule
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> OFICIO;
    rt::CString<21> CCOSTO;
    rt::CString<21> UBICACION;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> SECCION;
    rt::CString<21> NIVEL;
    rt::CString<21> SUC_CIA;    // company branch
    rt::CString<21> CLASE_VAC;  // vacation calendar class
    rt::CString<21> CLASE_EMP;  // employee class
    rt::CString<21> CLASE;      // class code (relation CL of the agreement variables)
    rt::CString<21> SUBDIVISION;
    rt::CString<21> PROYECTO;
    rt::CString<21> PRODUCTO;
    rt::CString<21> BANCO;           // bank of the payment account
    rt::CString<21> SUCURSAL;        // bank branch
    rt::CString<21> TIPO_COTIZANTE;  // social-security contributor type
    rt::CString<21> TURNO;           // shift
    // The salary in force and the working day.
    rt::Date F_ULT_SALAR;      // date of the last salary change
    rt::CString<2> IND_P_LIQ;  // a number: 0 reviews salary changes from the seniority date
    rt::CString<2> JORNADA;    // working-day type, "P" part time
    double N_HRS_P = 0;        // hours worked per period by a part-time employee
    std::int32_t CNSHSL = 0;   // HSL.CNSHSL of the salary row in force
    // The contract in force (accumulations carry the contract they were paid under).
    rt::String<20> NROCONTRATO;
    // Personal data the exports and the integrated return read.
    rt::CString<2> CLASE_DOCTO;  // kind of identity document
    rt::CString<13> TELEFONO;
    rt::Date F_NACE;           // birthday
    rt::CString<9> EXTENSION;  // telephone extension
    rt::CString<6> CIUDAD;     // city of residence (CIU)
    rt::CString<6> CIUDAD_N;   // city of birth (CIU)
    // Free worker variables the payroll policies read by number, the employee's company
    // and the third party the employee is paid through.
    double VAR_TRA_01 = 0, VAR_TRA_02 = 0, VAR_TRA_03 = 0, VAR_TRA_04 = 0, VAR_TRA_05 = 0,
           VAR_TRA_06 = 0, VAR_TRA_07 = 0, VAR_TRA_08 = 0, VAR_TRA_09 = 0, VAR_TRA_10 = 0;
    rt::CString<21> CDGCIA;
    rt::CString<21> TERCERO;
    // How the employee is paid, and the family compensation fund.
    rt::CString<17> FORMAPAGO;
    rt::CString<21> CTA_BCO;  // bank account
    rt::CString<5> CDG_CCF;
    double FACT_PREST = 0;               // benefit factor of an integral salary, %; 0: the year's
    std::uint8_t ALTORIESGOPENSION = 0;  // high-risk activity for the pension
    rt::Date F_VCMT_CONTR;               // expiry of a fixed-term contract (no date: none)
    // The withholding: the procedure ("1" by table, "2" by the employee's percentage, blank
    // none), that percentage, and the other code of a person paid under several codes.
    rt::CString<2> PROCEDIMTO;
    double PORC_RFTE = 0;
    rt::CString<21> IDEMPLEADOOR;
    rt::Date F_JUBILADO;  // pension date; a date of 1900 stands for none
    rt::Date FCH_L50;     // date the employee moved to the annual consolidation of severance
    std::int32_t DIAS_PRUEBA = 0;  // trial days of the contract
    std::int16_t P_CARGO = 0;      // persons in the employee's charge (dependants)
    // The employee's second bank account (bank, branch, account).
    rt::CString<21> BANCO_G;
    rt::CString<21> SUCURSAL_G;
    rt::CString<21> CTA_BCO_G;
    rt::CString<6> CIUDAD_TRABAJA;   // city of work (CIU)
    rt::CString<2> SEXO;             // "F" a woman, "M" a man
    rt::CString<6> EXPEDIDO_EN;      // city where the identity document was issued (CIU)
    rt::CString<3> EST_CIVIL;        // marital status
    rt::CString<4> GRUPO_RH;         // blood group
    rt::CString<21> JEFE_INMEDIATO;  // the immediate boss's employee code
    rt::CString<256> E_MAIL;
    rt::CString<35> CELULAR;
    rt::CString<21> BARRIO;  // neighbourhood (BRR)
    rt::CString<61> DIRECCION;
    rt::CString<61> DIR_OFC;   // office address
    rt::CString<36> TELE_OFC;  // office telephone
    rt::CString<21> DISTRITO;
    rt::CString<16> LIBRETA;  // military card
    rt::CString<2> CARNET_EMPR;
    rt::CString<2> TIPO_CTA;  // "C" a current account, else savings
    rt::CString<2> PROP_CTA;  // account of the employee's own
    rt::Date F_ULT_RETIRO;
    rt::Date F_VAC;  // last vacation
    double CES_SIGRAV = 0;
    double CES_NOGRAV = 0;
    std::int16_t NRO_HIJOS = 0;
    rt::CString<4> EST_SBF;
    double SLD_CCF = 0;
    rt::CString<2> IND_RETROACT;
    rt::CString<256> E_MAIL2;            // second e-mail address
    const rt::Key* EMPLLAVE0 = nullptr;  // CNSEMP
    const rt::Key* EMPLLAVE = nullptr;   // EMPLEADO
    const rt::Key* EMPLLAVE7 = nullptr;  // DOCTO_IDENT (not unique: a person rehired)
    const rt::Key* EMPLLAVE5 = nullptr;  // APELLIDO, NOMBRE
    EmpTable();
};
extern thread_local EmpTable EMP;
// A second buffer over the employees, for procedures that read an employee without moving
// the caller's EMP row.
extern thread_local EmpTable A_EMP;
