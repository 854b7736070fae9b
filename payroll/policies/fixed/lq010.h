// The fixed monthly value policy's procedure: its concept variables, locals and routines.
// One Lq010 lives for one call (one concept of one employee); the benefits template is in
// payroll/pending.cpp until it is built.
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
