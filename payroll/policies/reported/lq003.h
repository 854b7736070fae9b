// The reported-values policy's procedure: its settings group, its locals and work values,
// and its routines. One Lq003 serves one call (one concept of one employee), lent from the
// thread's pool with every member as a new one has it (payroll/policies/lent.h); every
// routine is a member working on the same data. The routine families have their sources
// beside this header. The struct is in a namespace of its own (not an anonymous one)
// because its routines span those sources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/queues_movement.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace reported_values {

// Thrown when a failed statement under the web host undoes the concept: the failure is
// counted, the employee gets a run message, and none of the concept's lines stay.
struct ConceptUndone {
    std::string words;
};

// The concept variables of a reported-values concept, one field each, filled by the body
// or by the routine that reads them; blank or 0 until read.
struct Lq003Params {
    rt::String<1> PM1PS1;
    rt::String<4> SALDOMODULO;  // "PR", "AH", "AX", "PB": the module whose balance limits
    rt::String<4> SUMINFORMADO;
    std::uint8_t DEBUG = 0;
    rt::String<4> TIPOPROP;
    rt::String<4> AGRUPPAGA;
    rt::String<4> RESTVAC;
    std::uint8_t N_CON_PER = 0;
    rt::String<1> MANEJCONPER;
    rt::CString<5> AHEPORC;
    rt::CString<5> PROCNEG;
    double FACTORPAG = 0;
    rt::CString<5> VALORICEBAS;
    rt::CString<5> CPTBAS;
    rt::CString<5> SINRMPTO;
    rt::CString<5> LIQDISTRIB;
    double DIASTOPE = 0;
    double PORCPAG = 0;
    rt::CString<21> DIASVERIFICAR;
    rt::CString<21> DIASPAGAR;
    rt::CString<5> AUXILIO;
    rt::CString<5> NOPAGAUS;
    rt::String<1> NPAG;
    rt::String<1> VERAUSPRD;
    rt::String<8> TIPAUS;
    rt::String<5> VER31VAC;
    rt::String<5> PROPDTRV;
    rt::String<5> GRABBASE;
    rt::CString<5> PROPORCIONAL;
    rt::CString<5> CTRFCAMBIO;
    rt::CString<5> DIARESTAR;
    rt::CString<5> CPTDIARESTAR;
    rt::CString<5> CPTDIARDOM;
    rt::CString<5> MNJDIASING;
    rt::CString<5> MNJNEG;
    rt::CString<5> TIPCLD;
    rt::CString<5> PAGADIASFEB;
    rt::CString<5> VALORICE;
    rt::CString<5> AGRUP_SIPAGA;
    rt::String<5> SIN31;
    double TOPEPROP = 0;
    rt::String<5> REVISAVAC;
    rt::String<5> BUSQBASE;
    rt::String<5> AGRUPBASE;
    rt::String<5> LIQREG;
    rt::String<5> LIQSOLOACT;
    rt::String<4> DISTRIINTEG;
    rt::String<4> CPTO_PREST;
    rt::String<4> RESTINT;
    rt::String<4> RESTAMORT;
    rt::CString<5> CTROLDIA31;
    rt::CString<5> RESTADIASVACFEB;
    rt::String<5> AJUSTMIN;
    rt::String<20> TABLAPORC;
    rt::String<1> APLFACTORPAG;
    rt::String<20> REVF_NOVEDAD;
    rt::String<5> PROPORALPAGO;
    rt::String<5> LIQINDV;
    rt::String<5> CONTROLAXE;
    rt::String<5> REVCONDIC;
    rt::String<5> PROPORCOM;
    rt::String<4> SIEMPREPROP;
    rt::String<4> AUSRETORD;
    rt::String<4> TOPEDIAS;
    rt::String<4> TIPOTOPE;
    rt::String<4> ENC_INC180;
    rt::String<4> GRB_INC180;
    rt::String<4> GRBOTROCPT;
    rt::String<4> GRBBASE;
    rt::String<4> CTROLPRODUCT;
};

// A range of days the absence and vacation rules load.
struct DayRange {
    rt::Date F_INI{};
    rt::Date F_FIN{};
};
struct VacationRange {
    rt::Date F_SAL_R{};
    rt::Date F_REG_R{};
};

struct Lq003 {
    Lq003Params TBC;

    // ---- Locals of the procedure ----
    std::string FILTRADO;  // statement texts of the routines
    std::string FILTRO;
    TabNEntry TBNIGRUPO;  // the novelty just loaded (the next one to process)
    TabNEntry TBNGRUPO;   // the novelty last processed (the closing one of the line)
    std::int32_t I = 0;   // I#: position in GLO.TAB_N of the novelty being processed
    rt::Date XW_F_CAMBIO{};
    rt::String<4> RT_AGRUP_CPT_BH;  // "Rt:Agrup_Cpt_BH"
    rt::String<5> LIQ_MNJTERCERO;   // "LIQ:MNJTERCERO"
    rt::String<20> AGRUPADEV;       // "CHQ48:AgrupaDev"
    rt::String<20> AGRUPADED;       // "CHQ48:AgrupaDed"
    double VLRDEV = 0, VLRDED = 0, DESCUENTO = 0, VALOR = 0, VALOR_ORG = 0, W_VLR_LIQ_O = 0;
    rt::CString<5> CONCEPTO;
    rt::String<4> CONCEPTO_ORG;
    rt::String<1> TIPO_ORG;
    double TIEMPO = 0;
    rt::CString<5> PTIPDIA, WTIPDIA;
    // Working values of the proportion rules.
    rt::Date F_INI_CAL{}, F_FIN_CAL{}, F_REG_R{}, F_ULT_REG{}, F_SAL_R_I{}, F_REG_R_I{}, F_INI{};
    std::int32_t LOC_DIASLAB = 0, DIAS_PROPORCION = 0, DIASPRD = 0;
    double VALORPROP = 0, HORASPROP = 0, VLRDIA = 0, DIASLAB = 0;
    rt::Date GLOF_INICIAL{}, GLOF_FINAL{};
    rt::Queue<DayRange> QAPE, QINE;
    rt::Queue<VacationRange> QVAC;

    // ---- Work values ----
    std::int32_t NOLIQUIDAR = 0;
    std::int32_t SALIRPORVAC = 0;
    rt::String<32> HayAsociados;
    double w_hrs = 0, w_VLR = 0;  // hours and value of the line being gathered
    std::int32_t Rmpto = 0;       // 1: a change of loan number does not close the line
    std::int32_t N_N = 0;
    double wVlrPgd = 0;  // base of the paying grouping
    // The posting.
    std::int32_t CONTINUARCall = 0;
    std::int32_t CONTINUAPROPOR = 0;
    double whrsPro = 1, wHrsPgd = 1;
    double Fact = 0;
    double Sal = 0;  // the module's available balance
    double w_Base_H = 0, GLOW_VLR_LIQ = 0;
    std::int32_t PENDIENTE = 0;
    // The balance controls and the associated concepts.
    std::int32_t CapInt = 0;
    double V_Aso = 0, V_AsoOrg = 0, V_AsoACU = 0, SldCuo = 0;

    // ---- The body and the novelty loop (body.cpp) ----
    void run();
    void CARGA_TBN();
    void LIQUIDA();
    void VERCONDICIONADOR();
    void VERVACACIONES();
    void CLT_SI_PAGA();

    // ---- Posting a line (posting.cpp) ----
    void MVTLIQ();
    void O_MVTLIQ_();
    void GRABA_OTRO_CPT();
    void BUSCAR_BASE();
    void BUSCAR_LQD();
    void BUSCAR_BASE_MSP();
    void PROPORCION_AGR();
    void VALORICEBAS();
    // Appends the line to the held-back queue instead of recording it.
    void hold_back() const;

    // ---- Balance controls (controls.cpp) ----
    void CTL_PRESTAMO();
    void RESTAROTRDED();
    void RESTAROTRDEDINT();
    void CTL_BONIFICA();
    void SALDO_BONIFICA();
    void CTL_AUXILIO();
    void CTLAHE();
    void DISTRIBUIRINT();

    // ---- Associated concepts (associated.cpp) ----
    void CONCEPTOSASOCIADOS();
    void VE_CPTO_ASOC();
    void VERMODULOS();
    void HALLARASCLIB();

    // ---- Valuing a novelty and an aid by days (valuation.cpp) ----
    double austotales = 0;  // absence hours already taken off the line
    double HORASNOV = 0, VALORNOV = 0;
    std::int32_t tnmdias_p = 0, DiaPrd = 0, DIASFEB = 0;
    double Dias = 0, DiasN = 0;
    bool VACLIQ = false;
    bool VERVAC = false, VERINC = false, VERAUS = false;
    bool PAGVAC = false, PAGINC = false, PAGAUS = false;
    void VALORIZE();
    void AUXILIO();
    void BUSNOVESP();
    // Classifies one day of the aid period; true when it was counted at the percentage.
    void RESTADIAS(rt::Date day);
    bool VE_DIA_VAC(rt::Date day);
    bool VE_DIA_INE(rt::Date day);
    bool VE_DIA_APE(rt::Date day);
    // The counting rule for the day at ordinal `ordinal` of its range.
    bool SUMADIA(double ordinal);
    void CARGAVAC();
    void CARGAINE();
    void CARGAAPE();
    void VER_VAC();
    void MANEJOFEBRERO_();

    // ---- Absences of the valued period, the period's Sundays (absences.cpp) ----
    double wHrsAusT = 0;  // absence hours of the valued period
    double wHrsAus = 0, wDiaInc = 0, wDiaVac = 0, wDiaIng = 0;
    double HRSPERDIDAS = 0;
    void BUSCARAUSPRD();
    void REV_NOV(rt::Date day, const std::string& day_type);
    void RESTARTIEMPO();
    void PIERDEDIAS();
    void PAGARECARGOSDOM();

    // ---- The proportion by paid hours (paid_hours.cpp) ----
    bool february_done = false;  // the vacation's February completion ran in this call
    void VERPROP();
    void CTROLDIA31();
    // Adds to `days` the vacation days from `from` to `to`.
    void VAC_ESP(rt::Date from, rt::Date to, double& days);
    // The February completion days of the vacation row in VAC's buffer, once per call.
    double MANEJOFEBREROVAC();

    // ---- The aid's period condition around a vacation (condition.cpp) ----
    std::int32_t COND_PER = 0;  // the aid type's period condition (AXT:COND_PER)
    std::int32_t CONDVAC = 0, NROREG = 0, GLOQVAC_I = 0, DIASLABAD = 0, sumdiasfEB = 0;
    void REV_COND();
    void PROPORCION();
    void REV_VAC_ESTADO9_COND2();
    void REV_VAC_SAL_COND2();
    void VER_VAC_COND2();
    // Walks the vacation ranges with the mode `mode`, then pays W / `divisor` by the days
    // summed (30: a month's value, whole days in the ranges past the month).
    void walk_ranges(std::int32_t mode, bool reset_count, double divisor);
    // One vacation range's days; `whole_days` does not trim them to fortnights.
    void vacation_walk(bool whole_days);
    // Outside a paying period the association policy reviews the concept.
    void prime_association();
    // ---- The same in 30-day months (condition_30.cpp) ----
    void PROPORCION_30();
    void CONCOND_1_VAC();
    void CONCOND_2_VAC();
    void CONCOND_SINVAC();
    void REVISA_QVAC2();
    void SINCOND_1();
    void SINCOND_2();
    void REV_VAC_SAL_COND2_30();
    void VER_VAC_COND2_30();
    // The days from F_INI_CAL to F_FIN_CAL (commercial or calendar) into LOC_DIASLAB.
    void BUSCARDIASLAB();
    void FEBRERO();

    // Only completed periods: no walk of the ranges, no February days.
    void PROPORCION_COMP();

    // ---- The proportion by joining date or salary change (salary_change.cpp) ----
    double SalMesProp = 0;  // the monthly salary at the bracket's percentage
    void PROPORCIONAL();
    // The days a February period ending on its last day lacks to 30.
    std::int32_t MANEJOFEBRERO();
    void CONTROLF_CAMBIO();
    void PROPOR_PRUVIK();
    void AJUSTMIN();

    // ---- Shared helpers (body.cpp) ----
    // Appends the line to the trace file while the concept's "Debug" is on.
    void debug(const std::string& line) const;
    bool debugging() const;
    // The current concept's code, clipped.
    std::string concept_code() const;
    // A failed statement: outside the web host the stop the routine words (with the
    // statement on the clipboard when `statement` is given) and the procedure goes on if the
    // person continues; under the web host the words are traced and the concept is undone.
    void sql_failure(const std::string& words, std::string_view statement = {});
};

// The parts of the line's extra fields (GLO.TBW): the loan, aid or savings number, the
// instalment and the associated concept, clipped.
std::string tbw_loan();
std::string tbw_instalment();
std::string tbw_associated();
void set_tbw(std::string_view loan, std::string_view instalment, std::string_view associated);
// The text clipped and upper-cased: the form switches are compared in.
std::string up(std::string_view text);
// up(text) == value, without making the upper-cased text.
bool up_is(std::string_view text, std::string_view value);
std::string num(double v);
// The commercial count in 30-day months from `a` to `b`, both ends included (a 31st counts
// as the 30th; February keeps its days).
std::int32_t commercial_days(rt::Date a, rt::Date b);

}  // namespace reported_values
