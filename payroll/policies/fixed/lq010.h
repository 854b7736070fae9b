// The fixed monthly value policy's procedure: its concept variables, locals and routines.
// One Lq010 lives for one call (one concept of one employee).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "payroll/policies/contract.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace fixed_value {

// The concept variables, blank or 0 until the routine that uses a field reads it.
struct GrpTbc {
    rt::String<1> NPAG;
    rt::String<1> CTL_ING;
    rt::CString<5> MNJNOVREP;
    rt::CString<5> TPREPORTADO;
    rt::CString<5> REVISAMES;
    rt::CString<5> MNJSALARIO;
    rt::String<4> APLICFACTIGU;
    double FACT = 0;
    rt::CString<5> FACT_PRES;
    rt::String<4> AGRUP_CPT_BH;
    rt::String<4> TOPEHRS;
    rt::String<4> LIMITAHRS_TNM;
    rt::CString<5> BASEDIA31;
    rt::CString<5> MNJDIA31;
    rt::CString<5> CPTDIA31;
    rt::CString<5> AGRDIA31;
    rt::CString<5> AGRUPPAGO;  // read by no routine: the month check asks for a blank grouping
    rt::CString<5> TPAPORTE;
    rt::String<12> TIPOSDEDIAS;
    rt::String<3> TIPODIASREST;
    rt::String<12> TPORDINARIO;
    rt::CString<5> VERIFICACONPER;
    rt::String<1> BUSINCPRDANT;
    rt::CString<5> TIPODEDIASINC;
    // The benefits template.
    rt::String<4> CPTEMPC;
    rt::CString<5> CPTGRABADO;
    rt::CString<5> TPVLREMPC;
    rt::String<4> TPVLRFIJO;
    rt::CString<5> RFTEPROMEDIO;
    rt::String<1> RESTAUSINCVAC;
    rt::CString<5> TPTOPE;
    rt::CString<5> AGRSALARIO;
    rt::CString<5> MNJTOPE;
    rt::CString<21> SALARIOSTOPE;
    double NSALTOPE = 0;
    rt::CString<5> RFTEPROMRESTO;
    rt::CString<5> TPPORC;
    double PORCSS = 0;
    rt::String<12> DIASLABREG;
    rt::String<4> PAGADIASFEB;
};

struct Lq010 : policy::Frame {
    Lq010() : policy::Frame("LQ010") {}

    GrpTbc TBC_;
    double REPORTADO = 0;
    double SALARIO = 0;
    double W_SALH_ACT = 0;
    double TIEMPO = 0;
    rt::String<4> CONCEPTO;
    rt::Date FINICIAL{};
    rt::Date FFINAL{};
    // Work values.
    std::int32_t NOT_PAID = 0;  // a payment check decided the concept is not paid
    std::int32_t COMPUTE = 0;   // the value is computed (not simply the reported one)
    double DIAST = 0;           // days to pay
    double Fact = 0;            // working-time factor
    double ValorLiq = 0, Valordia = 0, ValorSUMING = 0;
    double ENTRY = 0;  // 1.0 when entry or retirement falls in the period
    double diasC = 0;
    rt::Date Ff{}, Fi{};
    double dIASiNG = 0;
    double w_Base_H = 0, w_Base_H_ACU = 0;
    double ValorLIQANTESRst = 0;
    double Valordia31 = 0;
    double MONTH_BASE = 0;
    double RstDia = 0, wDiaAus = 0, wDiaInc = 0, wDiaVac = 0;
    double wHrsAus = 0;  // absence days (hours over a day's hours) before they are copied
    double wTtlDia = 0;  // days of the period
    rt::String<1> PTIPDIA;
    std::uint8_t CONDPER = 0;
    // The benefits template: the line's concept, the template in force, the monthly
    // salaries, the achievement, and the value of the old template's line.
    rt::String<4> CONCEPTOO;
    rt::CString<41> HSLCNMED;
    double SALARIOMES = 0, SALARIOMES70 = 0;
    double CUMPLIM = 0;
    rt::CString<3> TIPOSERVICIO;
    double EMPC1_VALOR = 0;
    std::int32_t CAMBIOSAL = 0;  // 1: a salary change in the period splits the value
    double SlrTope = 0, VlrTop = 0;
    double Variable2 = 0, Variable3 = 0, Porctje = 0, Vlrlq = 0;
    double w_Base_V = 0;
    double Npermes = 0;
    double Promarit = 0, WVLRLIQ = 0;
    double w_DA = 0, w_DD = 0;
    double DiaRst = 0, HrsLab = 0;
    rt::Date FctlFeb{};
    std::int32_t DIASFEB = 0;
    double w_Vlr_LiqAnt = 0, w_Vlr_LiqDes = 0, w_Vlr_Liq = 0;

    bool MVTLIQ() override;

    void LIQUIDA();
    void RESTRICCIOVAC();
    void REVISAMES();
    void VERSALFLEXIBLE();
    void FACTORIGUALDAD();
    void INTEGRAL();
    void PROPORCION();
    void CONTROLINGRESO();
    void VERINGRESO();
    void DISCALENDARIO();
    void MANEJODIA31();
    void PORCONCEPTO31();
    void PORAGRUPACION31();
    // The value per day of a period's value.
    double value_per_day(double value, std::string_view routine) const;
    // The benefits template's value of the concept (GLO.W_VLR_LIQ).
    void PLANTILABENEF();
    void BUSCARPLANTILLA();
    void INDICADORES();
    void SALARIOINTEGRAL();
    void BENEFICIOCALCULADO();
    void VERPORCENTJE();
    void SEGUMATRICULA();
    void TOPE_SALARIOS();
    void BENEFICIOINDICADO();
    void CAMBIO_SAL();
    // The days lost in a sub-range around a salary change (DiaRst).
    void RESTARALL(rt::Date from, rt::Date to);
    void MANEJOFEBRERO();
    void VALORFIJO();
    void FIJOMES();
    void PORAGRUPACION();
    void SOLOGRABADO();
    void VERPROMEDIOARIT();
    void VERRESTOPROMARIT();
    // The value paid only for the days left after the lost ones.
    void RESTAUSINCVAC();
    // The absence, incapacity and vacation days of FINICIAL .. FFINAL into wDiaAus,
    // wDiaInc and wDiaVac.
    void BUSCARAUSVACINC();
    void O_RSTAUS();
    void O_RSTINC();
    void HALLARORD_DIASTTL();
    void CONDICIONADOR();
    void PERIODO();
    void MES_();

  protected:
    void compute() override { LIQUIDA(); }
};

}  // namespace fixed_value
