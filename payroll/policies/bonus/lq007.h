// The seniority bonus policy's procedure: a concept paid by the bracket of a seniority table
// (TAG) that the employee's years of service reach, after a chain of gates (vacation control,
// payment already made, period condition, salary cap, payment with the vacation, integral
// salary), on an hourly salary, a percentage or a base, scaled by an interest factor. One
// Lq007 lives for one call (one concept of one employee).
#pragma once

#include <cstdint>
#include <string>

#include "payroll/policies/average_settings.h"
#include "payroll/policies/contract.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace seniority_bonus {

// The concept variables, blank or 0 until the routine that uses a field reads it.
struct GrpTbc {
    std::uint8_t DEBUG = 0;
    rt::String<1> NPAG;
    rt::String<1> TIPCALPRM;
    std::int32_t F_INICA = 0;
    std::int32_t F_FINCA = 0;
    std::uint8_t N_CON_PER = 0;
    rt::String<1> RESTVAC;
    rt::String<5> CTROLVAC;
    rt::String<5> CTROLPAG;
    rt::String<5> AGRUPPAG;
    rt::String<4> TABLAANTG;
    rt::String<4> TIPO_CTL;
    rt::String<1> PM2PS1;
    rt::String<1> PM2PS2;
    double FCTINT = 0;  // per cent; 100 when 0 or less
    rt::String<4> PAGAVAC;
    double TOPESALARIAL = 0;
    rt::String<1> PM2PS3;
    rt::CString<5> PORFINGRESO;
    rt::String<255> VARIABLEEMV;
    rt::String<1> TIPCLD;
    rt::CString<5> TP_PRIM;
    rt::String<1> TIPPORC;
    rt::CString<21> AGRUPPAGA;
    rt::CString<21> TABLATOPE;
    std::int32_t DIASFCTANTG = 0;
    rt::String<5> TIPO_SAL;
    rt::String<4> AGRUPBASE;
    // The anniversary control and the lookup.
    rt::CString<5> PAGOQSGTE;
    rt::String<4> AUSAFECCUMP;
    double DIASANO = 0;  // read divided by 100; 365 when 0 or less
    rt::String<1> VEREMR;
    rt::String<1> TIPCLDEMR;
    rt::String<4> TODOSEMR;
    rt::String<1> APLICAAU;
    std::int32_t DIASLRPRM = 0;
    rt::String<4> TIPAU;
    std::int32_t FI_AU = 0;
    std::int32_t FF_AU = 0;
    rt::String<4> AGRUP_CPT_AU;
    rt::CString<5> BUSCARTAG;
    double DIAS_ANTG = 0;
    std::int32_t FECHALIM1 = 0;
    std::int32_t FECHALIM2 = 0;
    rt::String<4> TABLAANTG1;
    rt::String<4> TPLIMITE;
};

// A concept of the absence grouping.
struct QcadxEntry {
    rt::CString<5> CONCEPTO;
};

struct Lq007 : policy::Frame {
    Lq007() : policy::Frame("LQ007") {}

    GrpTbc TBC_;
    policy::AverageSettings AVERAGE;  // the average salary's settings
    // Work values of the call, named as the debug lines print them; dates are day numbers.
    std::int32_t conper = 0;   // 1: the concept has a period condition
    std::int32_t SEGUIR = 0;   // 0: a control gate stops the computation
    std::int32_t wPagVac = 0;  // 1: paid with the vacation
    std::int32_t W_TANT = 0;   // the seniority lookup's answer
    double w_Sal_Hr = 0;       // hourly salary or base
    double Porc = 0;           // percentage or hours
    double wBaseT = 0;         // a grouping's value, then a table percentage
    std::int32_t w_TImp = 0;   // the TIM row found
    double DiaTrbIng = 0;      // days of service
    double fact = 0;           // the working time's factor
    double F_TABLA = 0;        // reference date of the lookup by years
    double F_Ini = 0;          // start of the policy's period
    double F_Fin = 0;          // end date handed to the lookup
    double F_emp = 0;          // effective start of seniority
    double F_cumpl = 0;        // anniversary date
    double FbsqAntg = 0;       // date from which the seniority is searched
    double LocF_control = 0;   // the anniversary in the year of FbsqAntg (mode "Q")
    double F_ctl = 0;
    double FFINPER = 0;        // end date of the lookup by years
    double DiaTrb = 0;         // days of earlier employments, corrected by absences
    std::int32_t DIASFEB = 0;  // February's completion of one earlier employment
    double wFinAus = 0;        // the day after the latest absence that moves the anniversary
    double HrsDia = 0;         // hours per day times the working time's factor
    double DiaAusApl = 0;      // absence days applied
    double DiaAusAno = 0;      // absence days from FCHINIACM to the period end
    // Locals.
    double PROMMES = 0;
    double PROMHRA = 0;
    double SALARIOMES = 0;
    double DIAAUS = 0;
    std::int32_t FCHINIACM = 0;
    std::string FECHA;         // a date read from an employee variable
    std::int32_t INGRESO = 0;  // that date
    std::int32_t ANO = 0, MES = 0, DIA = 0;
    std::string TBLANTG;   // table handed to the lookup
    std::string TBLANTGO;  // GLO.CLASE_ANTG as the dispatcher left it
    rt::Date EMPF_INGRESO{};
    rt::Date F_INICIAL_{}, F_FINAL_{};
    rt::Queue<QcadxEntry> QCADX;

    // The body: the saved values, the frame's course and their restore.
    void body();
    // The computing routine: the gates, the dates, the lookup and the bonus.
    void O_PRIANT();
    void CTROLVAC();
    void CTROLVACACIONES();
    void CTROLPAG();
    bool TOPE_SALARIAL();  // true when the salary is within the cap
    void VERIFICAPAGOPRIMA();
    bool VERPAGAPRIMA() const;
    void FECHA_();  // the date of LOC.FECHA into INGRESO
    void VERPORCE();
    void AGRUPACION_PAG();
    void TABLAIMP();
    void POR_FACTOR_ANTIGUEDAD();
    void TIPO_SAL();
    void BASE_LIQ();
    void O_PROMSALA();
    // The anniversary dates and the seniority lookup.
    void VER_VAC();
    void VERAUSENCIAS();
    void CTL_PRIM();
    void AUSAFECCUM();
    void CARGA_CAD();
    void VEREMR_();
    void BUSCAREMR();
    void FEBRERO();
    void CONTROLANT();
    void POR_O_TBTAG();

    static rt::Date date_of(double day_number);
    // A day count or day number held in a REAL, truncated.
    static std::int32_t whole(double v);

  protected:
    void compute() override { O_PRIANT(); }
};

}  // namespace seniority_bonus
