// The severance policy's own state, shared by its files: the settlement of severance
// (severance.cpp) and the count of its service days and days of pay (service_days.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/text.h"
#include "settlement/zelot.h"

namespace severance {

// The concept's settings of severance, each from its "Ldf:" concept variable.
struct Grptbd {
    rt::String<1> TIPAU;
    rt::Date FI_AU, FF_AU;
    rt::String<4> AGRUP_CPT_AU;
    rt::String<4> NPAG;
    rt::String<1> TIPCLD;
    rt::Date F_CONGL;
    std::int32_t DIAINT = 0, DIACES = 0, DIAS_SAL_PRO = 0, DIAS_MINIMOS = 0;
    std::uint8_t DEBUG = 0;
    rt::String<1> APLICAAU;
    rt::String<4> MNJDIASALPRO;
    std::int32_t N_VAR_TRAB = 0;
    double DIAS_PAG = 0;
    rt::String<1> AUPROMEDIO;
    rt::String<4> CALDIAST, AGRUPHRSTTL;
    double DIVHRSTTL = 0;
    std::uint8_t N_VAR_CONS = 0;
    std::int32_t DIAS_PAG_CONS = 0;
    rt::String<1> AUINTCES;
    rt::Date FULTCONS, FRETFIJA;
    rt::String<1> CLDPROM;
    rt::String<5> CONSOLIDADOANT;
    std::int32_t DIAS_MIN_CONS = 0, DIASAUS = 0;
    rt::String<5> INDIA31, TOMARCESCON, CESACU;
    rt::String<4> AGRUPCPTCES, AGRUPCPTINT;
    rt::String<5> TPDIASPAG;
    rt::String<21> TABLA_ANT;
    double DIASANO = 0, PORCINT = 0;
    rt::Date F_INIACU;
    double INTERESES = 0;
    rt::String<1> APLICAAUCTR;
    rt::String<5> MNJFF_FPAGOS;
    rt::String<1> REDONDEARDIAS;
    rt::String<20> MNJFECHASINF, MNJDIAS_T;
    rt::String<5> RESPDIAST;
    rt::String<1> LEY50, LIQDIAS;
    rt::String<4> REVINTCOMP;
};

struct Ldf01 {
    Grptbd TBD;
    std::int32_t MANUAL = 0;
    std::uint8_t EMPLEY50 = 0;
    rt::Date LQEF_RETIRO, GLQEF_RETIRO, F_ANTG;
    double VLR_INT_PAG = 0;
    std::string TIPCLD;
    double DIAAUS = 0;
    std::int32_t DIASAUS = 0;
    rt::Date FCHINIAU, FFINAUS;
    double W_VALOR = 0, W_HORAS = 0, DIAS_D = 0;
    rt::String<5> CALCULADIAS;
    // The last consolidation in force for this call: the settings' date, moved back a
    // year for a re-settlement without touching the settings themselves.
    rt::Date F_ULT_CONS;

    // Working values, named as the trace lines print them.
    rt::Date FlqeRetiro;
    double Ces_Cons = 0, Ces_pagar = 0, ces_intpagar = 0, Por_Int = 0, Dias_T_T = 0;
    rt::Date F_Ini;
    double PAGA_INT = 0, PAGA_CES = 0, DIAS_M = 0;
    rt::Date lqeF_Retiro;
    double DiaAus = 0, diasAuUlta = 0, DiasDeausencia = 0, Ces_Caus = 0, DiasAusInt = 0;
    double DIA31_ = 0, Diastotales = 0, HrsTrab = 0;
    bool consolidated_path = false;
    bool consolidation_found = false;  // a record at the last consolidation was read

    LdvGroup& LDV = ZELOT::MOD.LDV;

    void debug(const std::string& line) const;
    bool debugging() const;
    bool retirement_day_worked() const;
    // n / d, or 0 with one trace line naming the policy, the employee and the concept.
    double divided(double n, double d, std::string_view what) const;
    // The day count from a to b in the concept's calendar: calendar days with "J", months
    // of 30 days otherwise.
    double days_between(rt::Date a, rt::Date b) const;

    void run();
    void LIQUIDAR();
    void read_settings();
    void computed();
    void consolidated();
    void CES_PAGA();
    void CES_ACU();
    void CALCUPROCENTAJEINTERES();
    void BUSCAR_PAGO();
    void GRABAR();
    double rounded_days(double days) const;

    // The service days and the days of pay.
    void CALCULARFECHAINI();
    void CAL_DIAS();
    void DIA31();
    void CALDIAST();
    void NORMAL_();
    void PORHRSTRAB();
    void AUSENCIAS();
    void CONSTRUCCION_();
    void DIASAPAGAR();
    void PARACONSTRUCCION();
    void PORTABLANTG();
};

// A concept variable of the current concept, with no relation.
std::string setting(std::string_view name, std::size_t width);
double number_of(std::string_view text);

}  // namespace severance
