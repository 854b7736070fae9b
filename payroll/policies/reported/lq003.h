// The reported-values policy's procedure: its settings group, its locals and work values,
// and its routines. One Lq003 lives for one call (one concept of one employee); every
// routine is a member working on the same data. The routine families have their sources
// beside this header; the valuation and proportion rules that later work brings are in
// payroll/pending.cpp. The struct is in a namespace of its own (not an anonymous one)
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
    std::int32_t F_INI = 0;
    std::int32_t F_FIN = 0;
};
struct VacationRange {
    std::int32_t F_SAL_R = 0;
    std::int32_t F_REG_R = 0;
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

    // ---- Rules brought by later work (payroll/pending.cpp) ----
    void VALORIZE();
    void VERPROP();
    void REV_COND();
    void PROPORCIONAL();

    // ---- Shared helpers (body.cpp) ----
    // Appends the line to the trace file while the concept's "Debug" is on.
    void debug(const std::string& line) const;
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
std::string num(double v);

}  // namespace reported_values
