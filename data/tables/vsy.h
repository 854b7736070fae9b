// VSY: the yearly system record (legal values of the year in force).
#pragma once

#include "runtime/table.h"

class VsyTable : public rt::Table {
  public:
    std::int32_t CNSVSY = 0;
    rt::String<4> ANO;
    double SAL_MIN_LEGA = 0;  // legal minimum wage
    double SAL_MIN_EMPR = 0;  // the employer's minimum wage
    double SAL_MIN_CONV = 0;  // the agreement's minimum wage
    // Fields added later go here, after the ones above (and the same order in vsy.cpp).
    // Free system variables read by number, and the concept whose concept variables hold
    // the self-assessment settings.
    double VAR_SYS_01 = 0, VAR_SYS_02 = 0, VAR_SYS_03 = 0, VAR_SYS_04 = 0, VAR_SYS_05 = 0,
           VAR_SYS_06 = 0;
    rt::CString<5> CPTO_BAS;
    rt::CString<2> S_SYS_12;     // "E": a leave on the period's last day counts as leaving
    rt::CString<2> CLASE_DIA;    // day type of an ordinary working day
    rt::CString<2> MNJ_VACAC;    // "E": days are typed by the vacation calendar class
    rt::CString<6> POL_03;       // substitute policy of reported values
    rt::CString<3> ENVIO_VACAC;  // batch of the vacation module's novelties
    rt::CString<3> ENVIO_VIN;    // batch of the final settlement's novelties
    rt::CString<3> ENVIO_PEN;    // batch of the pending novelties
    rt::CString<21> REL_SALIN;   // labour relation of integral salary
    double PORC_SAL_INT = 0;     // benefit factor of integral salary, %
    rt::CString<2> S_SYS_11;     // "C": vacation days counted in commercial months
    rt::CString<5> AGR_CP_B;     // grouping of the novelties that reduce the basic salary
    // The batch codes of the other modules' novelties, and the concept whose concept
    // variables hold the run's own settings.
    rt::CString<3> ENVIO_PREST;  // loans
    rt::CString<3> ENVIO_TURNO;  // shifts
    rt::CString<3> ENVIO_EMB;    // garnishments
    rt::CString<3> ENVIO_INCAP;  // incapacities
    rt::CString<3> ENVIO_AUX;    // aids
    rt::CString<3> ENVIO_AUS;    // absences
    rt::CString<3> ENVIO_IMP;    // import and export
    rt::CString<3> ENVIO_AJU;    // adjustments
    rt::CString<3> ENVIO_AHE;    // savings
    rt::CString<5> CPTO_PARM;
    rt::CString<21> REL_LEY50;  // labour relation under the annual consolidation of severance
    // The withholding's top of the table in pesos (0: none) and the percentage the part of a
    // base above it is withheld at.
    double VR_TOPE_RFTE = 0;
    double PORC_EXC_RFT = 0;
    rt::CString<5> CPTO_PAG_SI;          // the concept of integral salary
    const rt::Key* VSYLLAVE0 = nullptr;  // CNSVSY
    const rt::Key* VSYLLAVE = nullptr;   // ANO
    VsyTable();
};
extern thread_local VsyTable VSY;
