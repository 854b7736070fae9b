// The vacation-bonus policy's own state, shared by its files: the way of working from the
// service time (vacation_bonus.cpp) and the one per vacation record (per_record.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/text.h"
#include "settlement/zelot.h"

namespace vacation_bonus {

// The concept's settings of the vacation bonus, each from its "Ldf:" concept variable.
struct Grptbd {
    rt::String<1> NPAG;
    rt::String<4> TIPAU;
    rt::Date FI_AU, FF_AU;
    rt::String<4> AGRUP_CPT_AU;
    rt::String<1> APLICAAU, FCHPRGAFECTADA, TIPCLD;
    std::int32_t DIAS_SAL_PRO = 0, DIAS_MINIMOS = 0, DIASANO = 0, TOPESALDO = 0;
    rt::String<4> TIPO_PAG;
    double FRACCION = 0;
    rt::CString<5> DIASVAC;
    rt::String<5> PROCESVAC;
    double DIAS_PAG = 0;
    rt::String<1> ANTICIPOS, PORCION, SLRPRIMA;
    rt::String<4> TP_PRIM, TBL_ANTG;
    double DIAS_ANTG = 0, PRIM_VAC = 0;
    rt::String<2> TABLA;
    rt::CString<5> PAGPROP;
    rt::String<1> AUPROMEDIO;
    rt::CString<5> REDONDEODIAS, SOLOPRDCOM;
    double FACTPAGO = 0;
    rt::String<4> GRBHRS;
    double DIAS_VAC = 0;
    std::uint8_t DEBUG = 0;
};

struct Ldf16 {
    Grptbd TBD;
    double w_Valor = 0, w_Horas = 0, Dias_Porc = 0;
    std::int32_t MANUAL = 0;
    // Working values, named as the trace lines print them.
    double Dias_T_V = 0, DiaAno = 0, DIAAUS = 0, diasAuUlta = 0, DiaAus = 0;
    double DiasDeausencia = 0, N_Per = 0, D_V = 0, Dias_tot = 0;
    std::int32_t w_TAnt = 0, w_TImp = 0;
    double N_Perc = 0, PerEnt = 0, PerDec = 0, DiasvH = 0;
    rt::Date FCHINIAU;

    LdvGroup& LDV = ZELOT::MOD.LDV;

    void debug(const std::string& line) const;
    bool debugging() const;
    // n / d, or 0 with one trace line naming the policy, the employee and the concept.
    double divided(double n, double d, std::string_view what) const;

    void run();
    void LIQUIDA();
    void AUSENCIAS();
    void NORMAL();
    void VER_VAC();
    void REDONDEODIAS();
    void POR_H_HR();
    // The years of service behind the rules: the service days over the days of a year.
    double years() const;
    double earned_days() const;
};

// The bonus paid vacation record by vacation record ("Ldf:ProcesVAC" "E").
void DIAVACR(Ldf16& p);

}  // namespace vacation_bonus
