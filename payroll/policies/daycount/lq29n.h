// The proportional hours by day type: its variable group, its working values and its
// routines. One Lq29n lives for one call (one concept of one employee). The driver, the
// valuation, the subtraction and the proration are in lq29n.cpp; the count of the rest
// days is in lq29n_rest.cpp. The struct is in a namespace
// of its own because its routines span those sources.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/dates.h"
#include "runtime/text.h"

namespace hours_by_day_type {

// The concept variables, blank or 0 until read.
struct Lq29nParams {
    rt::String<4> AGRUP_CPT_BA, AGRUP_CPT_BH, AGRUP_RSTA;
    rt::String<1> PROMEDIO, AJUSTA_BAS, DIA_F, DIA_D, DIASVAC;
    std::uint8_t DEBUG = 0;
    rt::String<4> MNJFRA, NPAG, RSTBAS;
    double HRSMIN = 0;
    rt::String<4> PROPORCIONAL, TIPORESTA, CPTNOPAG, AGRUPPROP, TIPHRS, AGRRESTARREP;
    rt::String<1> MANEJOREP, MODREP;
    double FCTHORA = 0;
    rt::String<1> CTLDIAS;
    rt::String<4> AGRUPCTLDIAS;
    double DIASCTLHRS = 0;
    rt::String<1> DIAFESCTL, MNJNOVREP, REV_RETIRO, PAGINCAP;
    rt::String<5> TIPRESTAR, REPSINPROP, TOMAR31, APLICAFCTE;
    double FCTCPT = 0;
    rt::String<5> APLICAFCTPROP;
};

struct Lq29n {
    Lq29nParams TBC_;
    rt::Date F_FINT{}, GLOFINAL{};
    double HRSDIA = 0;
    double ORDPRD = 0, FSTPRD = 0, DOMPRD = 0;  // ordinary hours, holidays, Sundays
    rt::String<4> CONCEPTO;
    rt::String<1> MANEJOREP;
    std::int32_t DIA31 = 0;
    std::int32_t W_REP = 0;
    double S = 0, H = 0, w_Sal_Hr = 0, Fact = 0, W_BASE_H = 0, Horasperiodo = 0;
    double count31 = 0, W_BASEH = 0, wTtlDia = 0, W_H_rst = 0, HorasNetas = 0;
    double kept_value = 0, kept_hours = 0, unpaid_hours = 0, unpaid_value = 0;
    double reported_off = 0;

    void run();
    void debug(const std::string& line) const;
    bool debugging() const;
    void INICIALIQ();
    // True when the employee is left out for vacation.
    bool ERROR_() const;
    void LIQUIDA();
    void SALARIO();
    // True when the reported novelties are settled as reported (no rest days).
    bool VERREPORTADO();
    void RESTARREP();
    void RESTAR_();
    void PROPORCIONAL();
    void NORMALES();
    static void MVTLIQ();

    // ---- The rest days by day type (lq29n_rest.cpp) ----
    double total = 0, DIAS_D = 0, DIAS_F = 0, DIASTP = 0;
    rt::String<1> PTIPDIA, LOCDIA;  // the day type counted; "F" holidays, "D" Sundays
    std::string TIPOSDEDIAS;
    // The holidays and Sundays of the period less what the employee lost, valued into
    // GLO.W_VLR_LIQ and GLO.W_HRS_LIQ.
    void DOMIC();
    void CALCULARFST();
    void CALCULARDO();
    // One kind of rest day: `days` is DIAS_F or DIAS_D.
    void count_rest_days(double& days, const rt::String<1>& type, char kind);
    void RESTAR(double& days, char kind);
    void PORRSTBAS(double& days, char kind);
    void AUS(double& days) const;
    void INC(double& days, char kind) const;
    void RST_VAC(double& days) const;
    void PORDIASTRAB(double& days);
    void REV_RETIRO();
    long POR_TIPODIA() const;
};

}  // namespace hours_by_day_type
