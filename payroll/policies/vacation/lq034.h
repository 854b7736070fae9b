// The vacation policy's procedure: its parameter group, its two vacation queues, its run
// state and its routines. One Lq034 lives for one call (one concept of one employee). The
// driver is in lq034.cpp, the selection of the records in selection.cpp, their hours and
// the average date in valuation.cpp, the valuation methods in methods.cpp, the day types of
// the range in day_types.cpp, the premium counters in premium_counts.cpp, the other concept
// paid with the vacation and the pending novelties in other_concept.cpp, the savings refund
// in savings.cpp. The struct is in a namespace of its own because its routines span
// those sources.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace vacation_pay {

// The concept variables of the vacation concept, blank or 0 until read.
struct Lq034Params {
    rt::String<4> AGRUP_CPT_AC, AGRUP_CPT_AH, AGRUP_CPT_BA;
    rt::String<1> PM1PS1, PM1PS2;
    double VLR_1 = 0;
    rt::String<1> CALENDARIO, PROMEDIO;
    std::int32_t DIASMENOS = 0;
    rt::String<1> TIPDMENOS, TIPO_SAL;
    std::uint8_t DEBUG = 0;
    double POR_EXCESO = 0;
    rt::String<4> PAGVADI, PAGPRDI, PAGSALINT, TIPO_PROM;
    rt::String<1> NPAG;
    rt::String<4> VACANTICIPOS;
    rt::CString<5> OPERACIONDIA;
    rt::String<10> TIPODIA;
    rt::String<4> CPTAHORRO, CPTINTAHORRO, AGRAHORRO;
    rt::String<3> ULTPERCER;
    rt::String<4> PAGEXTRAS, CLASESAL;
    double VLRSUB = 0;
    rt::String<4> AGRUP_CPT_BSV;
    std::int32_t DIASBSV = 0;
    double FACTOR_BSV = 0;
    rt::String<1> TIPPROY;
    std::int32_t DIASPRY = 0;
    rt::String<4> AGRUP_CPT_PRY, EXT_AGRUP;
    rt::String<1> EXT_APLIC;
    std::int32_t EXTF_FIN = 0, EXT_DIAS = 0;
    rt::String<1> EXT_FTE;
    double EXT_DIV = 0;
    rt::String<1> FACT_PRES, APLIC_FACT;
    rt::CString<5> PVACCONSOTRCPT, OTROCPT, TIPOBASE, PAGPRIMPVAC, PRIMAXPRD, GRBHRS;
    double TOPEDIASPRIM = 0;
    rt::CString<5> APLICFACTJOR, TIPAU;
    std::int32_t FI_AU = 0, FF_AU = 0;
    rt::String<4> AGRUP_CPT_AU;
    std::uint8_t VAR_TOPSUB = 0;
    rt::String<1> REVEXTPRD, RESPFSALINI;
    rt::String<4> BASICOCAUS, MNJFEB;
    rt::String<3> VAC31;
    rt::String<4> VALORIZA;
    rt::String<5> VER31VAC;
    rt::CString<5> SALRD;
    rt::String<4> VACPAR;
    double DIVISOR = 0;
    rt::CString<5> PAGADIAST;
    double DIASPAGAR = 0;  // "DiasPagar" / 100: days
    rt::CString<5> SERVICIO, TIPOPAG, CTROLANO, REVENVAC, APLICJORNADA;
    rt::String<5> CTROLFLEXIBLE, VALAUSPRIMV;
    rt::CString<5> TIPAUPRIM;
    std::int32_t FI_AUPRIM = 0, FF_AUPRIM = 0;
    rt::String<4> AGRUP_CPT_AUPRIM, VALIDA31, POLESP, TPDIA31, CPTDIA31;
    double FACTSALNUM = 0, FACTSALDEN = 0;
    rt::String<4> PAGCUMP, CTROLREG, DIA31SOLOHRS, MNJFEBVACESP;
};

// One vacation record to pay (QVAC), or one being merged (LQVAC).
struct QvacEntry {
    rt::String<1> TIPO;             // "N" normal, "E" additional
    rt::CString<2> IND_DINERO;      // "1": it has days in money
    double DIAS_DIN = 0;            // days in money
    rt::Date F_I{}, F_F{};          // the money range
    std::uint8_t W_VAC = 0;         // 2 when the entry has a time range
    rt::Date F_SAL_R{}, F_REG_R{};  // leave and return used for the pay
    rt::Date F_SAL_P{}, F_REG_P{};  // planned leave and return
    std::uint8_t PAGVAC = 0;  // 0 not paid, 1 time, 2 money, 3 additional time, 4 additional money
    std::uint8_t WPPRIMAV = 0;  // the premium goes with the entry (same numbering)
    std::int32_t ANO = 0;       // service year
    rt::Date F_REG_RR{};        // the record's own return date
    double DIAS_VAC = 0, DIAS_P = 0;
    rt::CString<2> TIPO_PAG;  // "S": paid in parts
    rt::CString<2> ESTADO;
    std::uint8_t ESPECIAL = 0;
    rt::CString<2> INDADIC;  // "1": additional days
    double DIAS_T = 0;       // days already taken
    std::int32_t FSALR_I = 0;
    rt::CString<5> ANOP;
    rt::CString<3> MESP, PRDP;
    std::int16_t CNS = 0;
};

struct Lq034 {
    Lq034Params TBC;
    rt::Queue<QvacEntry> QVAC, LQVAC;
    // Run state of one call.
    double LOC_W_VLR_LIQ = 0;  // the values of every entry paid in this call
    double LOC_W_HRS_LIQ = 0;  // the hours of the entry being posted
    std::int32_t W_REP = 0;
    double W_HORAS_PAGAR = 0;
    std::int32_t WPAGDIN = 0;
    std::uint8_t pagvac = 0, WPPRIMAV = 0;  // of the entry being paid
    std::int32_t SIGEINI = 0, seguir = 0, SALIRFS = 0, MOVERREGRESO = 0, Unifico = 0;
    double sumdia = 0;
    std::int32_t FSALR = 0;
    double F_SALINI = 0;
    std::int32_t CTROLESP = 0;
    std::string FILTRADO;
    // Selection (selection.cpp).
    std::string ROMPIMIENTO;  // break key of the merge
    std::int32_t DIASALVAC = 0;
    // Valuation (valuation.cpp).
    std::int32_t wOtrTip = 0;
    double Fact = 1, FACTORHSL = 1, ndias31 = 0, DiasAusencia = 0, PROMMES = 0, W_VLRdIAS31 = 0;
    rt::Date FDIA31{};
    std::int32_t PAGDIA31 = 0;
    rt::Date FECHASALARIO{}, FechaProm{}, FchIni{}, FchFnl{}, F_UltCer{};
    double DiasTrb = 0;
    std::int32_t TOTALVAC = 0;
    std::uint32_t sql_failures = 0;  // statements of the policy that failed under the web host
    // Valuation methods (methods.cpp).
    double w_Vlr = 0, w_Hrs = 0, w_Sal_Hr = 0, wVlrAgn = 0, wsalh = 0;
    rt::Date F_INI{}, F_FIN{};  // last year's window
    double LOC_W_SALH_ACT = 0;  // current hourly salary, raised for an integral salary
    double LOC_W_VLR = 0;       // the entry's value
    double LOC_FCTJOR = 1, LOC_SLRBSCPRD = 0, SalBasMes = 0;
    rt::Date LOC_FCHULTSLR{};  // the raise in force at the planned leave
    // The day types of the range (day_types.cpp).
    std::string CLASE_VAC;          // the calendar class the days are looked up in
    std::string TIPDIA;             // the day-type letter being counted
    std::string wTipDia;            // the type of the day walked
    rt::Date FchInid{}, FchFind{};  // the day walked and the last day of the walk
    double DiasSum = 0, wHrsDia = 0;
    rt::Date DiaNormal{};  // the entry's last working day met; none yet

    // ---- The driver (lq034.cpp) ----
    void run();
    void debug(const std::string& line) const;
    bool debugging() const;
    // The activation step: variables, selection, the pay loop; false when it stopped.
    void ACTIVAR();
    void read_variables();
    // Days taken of an additional record, from the normal record of its year.
    void refresh_days_taken();
    // The premium rule "F": the premium goes with the record during which the days taken
    // reach the limit.
    void premium_rule();
    void pay_entry();
    void GRABA_MVTLIQ();
    void MVTLIQ();

    // ---- The selection of the records (selection.cpp) ----
    // Reads the employee's vacation records and fills QVAC with those this concept pays in
    // the period, merged where they follow each other.
    void VEREXTRAS();
    void VALIDA_VAC();
    void VER_PERIODO_PAG();
    void VACESPECIAL();
    void BUSCAR_CONTINUIDAD();
    void GRABA_LQVAC();

    // ---- The hours and the average date of an entry (valuation.cpp) ----
    // Values the current QVAC entry in hours (GLO.W_HRS_LIQ) and money (GLO.W_VLR_LIQ).
    void LIQUIDAR_();
    void VERIFICADIA31();
    void VALAUSPRIMV();
    void LIQDIA31();
    void SALARIO_();
    void read_salary_variables();
    void CALCULAR_FECHA_PARA_PROMEDIO();
    void CALCULE_FECHA_INICIAL();
    // After a statement of the policy: false when it failed (counted, traced, messaged).
    bool ERROR_SQL();
    // "Promedio" "A" finds the previous base but values nothing: traced, counted, 0.
    void refuse_previous_base();

    // ---- The valuation methods (methods.cpp) ----
    void CALCULA_PROM_VACACIONES();
    void VERIFICA_VALOR();
    void INTEGRAL();
    void LIQUIDE_CAL_PROM();
    // The average service's salary, with the absence days reported to it.
    void OPROMSAL();
    void AUSENCIAS();
    void LIQUIDE_PROMSAL();
    // Looks up the contribution base of the month before the average date; values nothing.
    void BUSCARIBCAMA_ANTERIOR();
    void DINERO();
    void SALARIO_DINERO();
    // A grouping's value (hours 0) or hours (1) over last year's window, or from the
    // current period's base under "TipoBase" "L".
    double grouping_sum(const std::string& grouping, std::uint8_t hours) const;

    // ---- The day types of the range (day_types.cpp) ----
    // Takes off or keeps the hours of the entry's day types ("TipoDia", "OperacionDia")
    // and sets the day-31 mode.
    void VERTIPODIA();
    void SUMARDIAS();
    void CUENTADIAS();
    void CUENTADIASDNH();
    void ULTDIAN();
    void VERIFICADIA31PDIA();
    void CPTODIA31();
    void ESPECIALDIA();
    void CALCULADIASALFINAL();
    // True when the day walked is in the non-working-day calendar of the class.
    bool non_working_day() const;

    // ---- The premium counters and February days (premium_counts.cpp) ----
    // The additional days that fall due in the period ("PagCump").
    void REV_ANT();
    // The premium of a part payment ("PagPrimPVac" "S") and its counters.
    void VAC_PAR();
    void SUMARPRD_VAC();
    // The special days of a record not paid in parts ("CtrolAno", "MnjFebVacEsp").
    void special_days();
    // The days February lacks from 30 for the entry's range, into sumdia.
    void FEBRERO();

    // ---- The other concept and the pending novelties (other_concept.cpp) ----
    void PAGOTROCPTCONS();
    void GRABAR_NVP();
    void NOVEDADES();
    // ---- The savings refund (savings.cpp) ----
    void AHORROVACA();
    void LIQUIDA_AHE();
};

}  // namespace vacation_pay
