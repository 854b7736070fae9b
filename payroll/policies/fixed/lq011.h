// The percentage, minimum and capped value policy's procedure: its concept variables and
// routines. One Lq011 lives for one call.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "payroll/policies/contract.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace capped_value {

// The concept variables, blank or 0 until the routine that uses a field reads it; amounts
// and percentages entered times 100 (the fixed value times 1000) are stored divided.
struct GrpTbc {
    rt::String<1> NPAG;
    rt::String<12> VLRDEF;
    rt::String<12> DIASNETOS;
    rt::String<12> TPDIA;
    rt::String<12> AGRUPDIA;
    rt::String<12> AGREMP;
    rt::String<12> MNJAGR;
    rt::String<12> AGRDATO;
    rt::String<12> DIASLAB;
    double VLRDIA = 0;
    rt::String<12> TPPORCSAL;
    double PORCSAL = 0;
    rt::String<12> AGRUPBASE;
    double TOPEDIA = 0;
    rt::String<12> MNJTOPE;
    rt::String<4> AGRUPADI;
    double PORCMIN = 0;
    double MINIMOLEGAL = 0;
    rt::String<4> CPTAHORRO;
    rt::String<4> AGRCOMPAG;
    rt::String<4> EMPPRIMLIQ;
    rt::String<1> TIPCLD;
    rt::String<3> CTLMINIMO;
    double VLRMINIMO = 0;
    rt::CString<5> DISPARACPT;
    double VLRTOPE = 0;
    rt::String<12> DIASLABTAB;
    std::int32_t NROMINIMO = 0;
    double VLRFIJO = 0;
    // The net worked days.
    rt::String<1> BUSCAMES;
    rt::String<12> FPAGO;
    rt::String<1> DIASVAC;
    rt::String<1> SUMA31;
    rt::String<12> TABLAIMP;
    rt::String<1> DIVMLV;
    rt::String<1> GRBDIASLAB;
    // The triggered concepts.
    rt::CString<21> AGRDISPARA;
    rt::CString<5> MNJHRSDISPARA;
    double VLRHRSDISPARA = 0;
    std::uint8_t N_VAR_TRAB = 0;
    double DIASDIVDISPARA = 0;
    rt::CString<5> TPDISPARA;
    rt::CString<5> LEECCOSTO;
    rt::CString<5> DISTCCOSTO;
    double VLRSUB = 0;
};

// The hours and value a grouping's rows add up to in one cost centre.
struct CostCentreTotal {
    double HORAS = 0;
    double VALOR = 0;
};

struct Lq011 : policy::Frame {
    Lq011() : policy::Frame("LQ011") {}

    GrpTbc TBC_;
    // Work values of the call.
    double BASE = 0;         // base of the percentage rule
    double HOURS = 0;        // hours of base type "V"
    double DAY_VALUE = 0;    // value per day of the day-value cap
    double EXTRA_HOURS = 0;  // additional hours of the day-value cap
    double PAID = 0;         // already paid (cap rule "MAYOR")
    double EXCESS = 0;       // base above the cap (cap rule "MAYOR")
    double DAYS = 0;         // days of the day-proportion rule
    double SAVINGS = 0;      // savings balance of the minimum-wage rule
    // The net worked days' range and count.
    rt::Date F_INI{}, F_FIN{};
    rt::Date FFEB{};               // the last day of February
    double SALARIOMES = 0;         // the monthly salary of the table lookup
    double NET_DAYS = 0;           // net worked days of the range
    std::int32_t FEB_EXTRA = 0;    // February's days to 30 in the commercial calendar
    std::int32_t SALIRPORVAC = 0;  // the range starts at a return from vacation
    bool ended = false;            // a whole period of vacation: nothing of the concept
    // The triggered concepts' totals, in the order of their cost centres.
    std::map<std::string, CostCentreTotal> QNVNCCO;
    double RATE = 0;  // the rate of the triggered lines

    void LIQUIDAR();
    void VLR_DEF();
    void DIAS();
    void PORCENT_SAL();
    void MINIMO();
    void BUSCAMIN();
    void TOPE();
    void TOPESAL();
    void TOPEMAYOR();
    void TOPEMENOR();
    void TOPEDIAS();
    void PORCENT_MINIMO();
    void VERSALAHE();
    // Net worked days times a value per day.
    void DIAS_NETOS();
    // The bracket table's value per day times net worked days.
    void TABLA();
    void BUSCA_VALOR();
    void BUSCA_DIASNETOS();
    void MANEJOFEBRERO();
    void VER_VAC();
    void GLOVER_VAC();
    // The month end of the range by the calendar type, with February's extra days.
    void month_end_by_calendar();
    // Concepts triggered by a grouping, one line per cost centre.
    void DISPARACPT();
    void SEGUN_BULDAX_NVN();
    void SEGUN_KELMAR_MLQ();
    // One row of the triggering grouping into its cost centre's total, unless its cost
    // centre is left out.
    void take_row(std::string_view table, std::string cost_centre, double hours, double value);

  protected:
    void compute() override { LIQUIDAR(); }
};

}  // namespace capped_value
