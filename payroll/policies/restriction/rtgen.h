// The configurable restriction policy's procedure: its variable group RT:, its working
// values and its routines. One Rtgen lives for one call (one vacation range of one concept);
// the driver is in rtgen.cpp, the routines the options share in shared.cpp, the options on
// leaving in leaving.cpp, on return and in states 4 and 5 in returning.cpp, the table option
// in tables.cpp, the vacation-period search and the special payment in search.cpp. The
// struct is in a namespace of its own (not an anonymous one) because its routines span those
// sources.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/dates.h"

namespace general_restriction {

// The concept variables and named parameters the policy reads; blank or 0 until read.
struct RtGroup {
    std::string SEMCAJA;                           // 1: option of state 4
    std::string PM1, PM2, PM3;                     // 6: options of states 2, 1 and 3
    std::string PM5;                               // 6: option of state 5
    double N_DIAS = 0;                             // "RT:N_Dias" / 100
    double N_VECES = 0;                            // "RT:N_Veces" / 100
    std::string MNJFRACCION;                       // 20
    double FRACCION = 0;                           // / 100
    std::string TABLA;                             // 19
    std::string CALCINT, CPTOK, AMORTIZA, NOSUMA;  // 4 each
    std::string TUMBAS_P;                          // 1: read, no option depends on it
    std::string TPFECHA;                           // 4
    std::string QUITADIA31;                        // 3
    std::string AGRPAGANT;                         // 3
    std::string PAGSLRNPEN;                        // 1
    std::string BUSPRDVAC;                         // 1
    std::string PRDMES;                            // 1
    std::string RESTNOV;                           // 2
    std::string TIPOSDEDIAS;                       // 12
    std::string TIPBASE;                           // 12
    std::string TIPCLD;                            // 1
    std::string CUENTA31, CTROLREGPRD, VERFRACCIONES, FRACCDIAS, CTROLREGCON, NETOMES;  // 1
    std::string TABLAAVAC;                                                              // 19
    std::string PAGAPROP;                                                               // 4
    std::string LIQVACPAR;                                                              // 3
    std::string LIQPEND;                                                                // 3
    std::string LIQPENDC;                                                               // 3
    std::string MNJTIPO_PAG;                                                            // 3
    std::string REVMSP;                                                                 // 5
    std::int32_t DIASMIN = 0;
};

struct Rtgen {
    RtGroup RT;
    std::int32_t VERNOV = 1;  // 0: this call pays nothing
    std::int32_t SIGE = 1;    // 0: the vacation-period search settled the call
    double FACT = 0;
    double CUOTACOMPLETA = 0;
    std::int32_t SUMDIAFEBRERO = 0, DIASREST = 0;
    double FFINALC = 0;
    std::uint8_t CONDICIONADOR = 0;
    std::uint8_t N_CON_PER = 0;
    std::string LIQFECHAS;  // 4
    std::uint8_t CONDICPRD = 0;
    std::string ANOVAC, MESVAC, PRDVAC;
    rt::Date F_SALR{}, F_REGR{};
    std::string ESTADO;  // 1
    double VLR = 0;
    rt::Date F_FINALPRD{}, F_INICIAL{};
    std::string PERIODO;  // 8
    bool entry_added = false;
    rt::Date FchIni{};              // start of a proration
    std::int32_t DiasFeb = 0;       // February days of option "D"
    std::uint8_t Enprd = 0;         // mode of option "D": 1 replaces the value
    rt::Date FchFin{};              // end of the proration of option "D"
    rt::Date GLOF_REG_R{};          // the end of its walk over the 31sts
    double P = 0;                   // the vacation measured in days, then in periods
    double PrdEnt = 0, PrdDec = 0;  // its whole periods and its fraction
    std::int32_t NPrd = 0;          // conditioned periods before the return
    std::int32_t DiasRes = 0;       // days of the return's period from the return on
    std::int32_t RepVal = 0;        // 1: the periods' value replaces the value
    double D_V = 0;                 // days from the period end to the return
    double DiasVac = 0;             // the vacation days the table looks up
    double DiasAVac = 0;            // the days after the period the vacation was paid in
    rt::Date GLO_F_FINAL{};         // the day after which the leave counts its days

    // The whole call: switches, the cases that end it early, the option of the state and
    // the call's QRCALL entry.
    void run();
    // Appends the call's entry to the restriction step's queue.
    void add_entry();

    // The state options; each returns false when the call adds no entry.
    bool state_1();
    bool state_2();
    bool state_3();
    bool state_4();
    bool state_5();
    // Several ranges and this is not the first: the first range's entry counts the value.
    static bool later_range();

    // Shared routines (shared.cpp).
    // The value of GLO.W_HRS hours of the concept into GLO.W_VLR_PRO.
    void VALOR_NETO();
    // February completed to 30 days: for option "D" (DiasFeb), on return (SUMDIAFEBRERO by
    // the period's end) and on leaving (SUMDIAFEBRERO by the return date).
    void FEBRERO();
    void MANEJOFEBREROR();
    void MANEJOFEBRERO();
    // Option "D": a period without the concept's condition replaces the value; a loan that
    // amortises every 30 days counts as monthly.
    void CONDICIONADOR_();
    void PRESTAMO_();
    // Records the unpaid concept as a pending novelty when "Rt:LiqPend" and the concept ask.
    void PENDIENTE();
    // Options on leaving (leaving.cpp).
    void DIAS_PROPOR();
    void DIASHABILESSGTES();
    void DIASMESSGTES();
    void PERIODOS();
    void PERIODOS_C();
    void PERIODOS_CPR();
    void T_TOTAL();
    void N_VECES();
    void BUSCARPRDS();       // option "P" with a period condition
    void REPOSICIONA_CPR();  // the current period back into CPR's buffer
    void SIGUE_PERIODOS_PC();
    void SIGUE_PERIDOS_PC();
    // The vacation days of the step's day vector after the period, each counted once.
    std::int32_t count_vacation_days();
    // The rule for the fraction of a period ("Rt:MnjFraccion"); "Dias" only `by_days`.
    void fraction_rule(bool by_days);
    // The value of PrdEnt + PrdDec periods into GLO.W_VLR_PRO.
    void pay_periods_of_p();
    void TABLA_AVAC();
    // Options on return, in state 4 and in state 5.
    void VERREGRESOCOMPLETO();
    void FRACCIONR();
    void PERIODOSR();
    void T_TOTALCJ();
    void FRACCIONCJ();
    void days_before_leave();     // state 4, option "P"
    void days_around_vacation();  // state 5, option "P"
    void RESTARPAGANT();
    void TABLA_RVAC();
    // The table option's valuation and the loan amounts it can pay (tables.cpp).
    void TABLA(bool last_range_pays = false);
    void CALCULAR_INT();
    void CALCULARINT();
    void CALCULARCAP();
    double RESTAROTRDED();
    void REVISAPERIODOVAC();
    void LEERPRDANT();
    // The vacation-period search and the special payment.
    void BUSPRDVAC();
    void PAGO_ESPECIAL();
    void BUSCAR_CPR_SAL();
};

}  // namespace general_restriction
