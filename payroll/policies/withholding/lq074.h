// The monthly withholding policy's procedure: its concept-variable group, its groupings,
// its worksheet values, its work values and its routines. One Lq074 lives for one call
// (one concept of one employee); every routine is a member working on the same data. The
// routine families have their sources beside this header; the families that later work
// brings are in payroll/pending.cpp. The struct is in a namespace of its own (not an
// anonymous one) because its routines span those sources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace withholding {

// The concept variables of the withholding concept, one field each, read once per call
// (blank or 0 until read). Texts are compared clipped; switches upper-cased.
struct Lq074Params {
    std::uint8_t DEBUG = 0;
    std::uint8_t RESUMENCPT = 0;
    rt::String<4> LIQBASEALIAS;
    rt::String<4> SOLOPROC1;
    rt::String<4> TIPOBASE;
    rt::String<4> MEFTRETMES;
    rt::String<4> APLICARESANT;
    rt::String<4> DEPRESANT;
    rt::String<4> DEPAPLITOPF;
    rt::String<4> PROYEXENTO;
    rt::String<4> MNJAPORVOLNEG;
    rt::String<4> PROYECPERADC;
    rt::String<4> MNJTOPEEXEPRIM;
    rt::String<4> GRABCPTFIN;
    rt::String<20> APLFACTORTOP;
    rt::String<1> GRABPORCMEFT;
    rt::String<4> CPTOPROC1;
    rt::String<4> PROYECTARRET;
    rt::String<4> MNJANTICIPOS;
    rt::String<4> CAMPO_2;
    rt::String<4> PAGALIAS;
    std::uint8_t N_CON_PER = 0;
    rt::String<1> RESTVAC;
    rt::String<1> TIPOIMP;
    // Read by the normal process.
    rt::String<4> VACENBASE;
    rt::String<4> CPTVAC;
    rt::String<4> INDVAC;
    rt::String<1> PM1PS1;
    rt::String<1> PM1PS2;
    rt::String<1> PM1PS3;
    rt::String<1> PM1PS4;
    std::int32_t VLR_2 = 0;
    rt::String<4> TPPRCOBL;
    rt::String<4> APTOPOBL;
    rt::String<4> TOPOBLPR;
    rt::String<4> BUSCAMES;
    rt::String<4> MNJTOPEXC;
    rt::String<4> BASLIMAPOR;
    rt::String<4> BASEBASICO;
    rt::CString<5> PROYBASTAB;
    rt::String<4> HRSPAGIGMES;
    rt::String<4> CTROLTIKET;
    rt::String<4> VARALMES;
    rt::String<4> FACT_PRES;
    rt::String<4> PROYMES;
    rt::CString<5> PROYRET;
    rt::String<4> MNJSOBDIF;
    rt::String<4> AGRUP_CPT_SL;
    rt::String<4> MNJPM1PS3;
    rt::String<4> AGRUP_CPT_SAL;
    rt::String<4> SINVARIABLES;
    double TOPDED = 0;
    rt::String<4> TIPDED;
    rt::String<4> AGRUP_CPT_DED;
    rt::String<4> GRAB_DED;
    rt::String<4> BUSHRSBAS;
    rt::String<4> OTRABASPROC1;
    rt::String<4> AGRUPOTRABAS;
    rt::String<4> RENTAEXC;
    rt::String<4> PROYDEDCTOP;
    rt::String<4> REVMEFT;
    double TOPDEDAPV = 0;
    rt::String<4> MNJAPVOBL;
    rt::String<4> GRAB_EXENTO;
    rt::String<4> GRAB_DEDF;
    rt::String<4> AGRUP_CPT_DEDAPV;
    rt::String<4> GRAB_DEDAPV;
    rt::String<4> GRAB_DEVDEDF;
    rt::String<4> TIPO_DEVDEDF;
    rt::String<4> AGRUP_CPT_APORT;
    rt::String<4> GRAB_DEVEXEN;
    rt::String<4> REVISARDEVTOP;
    rt::String<4> FINMESP2;
    rt::String<4> REVDEDUCF;  // read by the deduction routines
    rt::String<4> SOLOPRIMA;
    double VLRUVT = 0;  // the year's tax value unit
    // Procedure 1.
    rt::CString<5> MNJHRSPAG;
    rt::String<1> EXCALMES;
    rt::CString<5> TIPPORC;
    rt::String<4> CPTOPORC;
    // Posting and rounding.
    rt::String<4> CONCEPTOORG;  // the concept being computed
    rt::String<4> REDONDEOORG;  // the entry's rounding code while another one is used
    rt::String<4> RENDONABAJO;
    rt::CString<5> CPTAUXILIO;
    rt::CString<5> AGRUPCPTAUXILIO;
    rt::String<4> REVCPTAUX;
    // Food tickets (read by their routines; the worksheet shows them).
    rt::String<4> AGRUPTIKET;
    rt::String<4> AGRBASETIKET;
};

// The groupings and percentages that select the income and deduction concepts (the
// policy's own fields, not the columns of the withholding-parameter table PRF).
struct Lq074Groupings {
    rt::String<4> GRV_ORD, GRV_SBR, GRV_EXT, GRV_LEG, GRV_BAS, DED_TOP, DED_STP, CPT_RFT, GRV_SBR2,
        GRV_LEG2, CPT_RFTANT, DED_TOP2, GRV_ORD2, DED_APV, DED_AGR;
    double PRC_APV = 0;
    rt::String<35> VARIBSLDOBL;
    std::int16_t VRB_DEP = 0, VRB_ICETEX = 0, VRB_INVEST = 0;
};

// The procedure's locals: the worksheet values the row copies and the values the routines
// hand each other.
struct Lq074Locals {
    // Worksheet values.
    double BASE_HRS = 0, BASE_ORD = 0, BASE_SBR = 0, BASE_EXT = 0, BASE_LEG = 0, DED_STOP = 0,
           DED_SALUD = 0, DED_APV = 0, DED_CTOP = 0, DEDAPVF = 0, TOTALDED = 0, DEDUCFIN = 0,
           EXENTOF = 0, BASEGRV1 = 0, BASEGRVP = 0, RETENCION = 0, RETENCT = 0, PORC = 0,
           VLRUVT = 0, PAGOANT = 0, DESFINAL = 0;
    // Worksheet values that the exemption, deduction, ticket and worker-variable routines
    // fill (0 until they do).
    double BONOS = 0, SAL_BONOS = 0, BONOS_APL = 0, DED_TOPEF = 0, TOP_REXE = 0, DED_CTOPF = 0,
           VAR_VIVI = 0, VAR_PREI = 0, VAR_DEPI = 0, VAR_VIVF = 0, VAR_PREF = 0, VAR_DEPF = 0,
           EXENTOI = 0, TOPE_DEF = 0, BASE1 = 0, BASE2 = 0, TOPEEXEN = 0, TOP_DEDAPV = 0,
           VAR_ICETEX = 0, VAR_INVEST = 0;
    // Values of the computation.
    double PORCMAXSAL = 0;
    rt::Date FFINACU{};
    double HRSTRAB = 0;
    double BASEGRV = 0;
    double DEDVARRIABLES = 0;
    double TOTALDEDUC = 0;
    double INGORG = 0, ING_BRUT = 0;
    double GROSSUP = 0;
    double VALOR = 0;  // handed to and returned by the projections
    rt::String<4> AGRUPACION;
    rt::String<4> AGRBASEALIAS;
    std::uint8_t TIPOALIAS = 0;
    std::int32_t PRDMES = 0, PRDACT = 0;
    // Procedure 1.
    double TASAMARG = 0, DSCTOUVT = 0, ADICCUVT = 0, RFTE_ACT = 0, PORCENT = 0, VALORIMP = 0;
    rt::String<1> TBCTIPO;
    rt::String<4> TBCCONCEPTO;
    // Vacation hours of the month: a byte, as the worksheet keeps it.
    rt::Date FCHSLDVAC{}, FCHREGVAC{};
    std::uint8_t DIAVAC = 0;
    rt::String<4> ANOANT;
    rt::String<2> MESANT;
    // Rounding and posting.
    rt::CString<5> REDONDEO;  // "Liq:Redondeo"
    rt::CString<5> CONCEPTO;
    rt::String<5> CLASE_TIMP;  // the table class during the call
};

// A line of the employee's withholding summary.
struct QrruEntry {
    rt::String<255> NOMBRE;
};

// A concept set aside to be posted after the worksheet row (one entry per concept).
struct QgrabEntry {
    rt::CString<2> TIPO;
    rt::CString<5> CONCEPTO;
    double VALOR = 0;
};

// A concept of the gross-up's auxiliary grouping, without repeats.
struct QcadlEntry {
    rt::CString<5> CONCEPTO;
    double PORCENT = 0;
    rt::CString<2> SIGNO;
};

struct Lq074 {
    Lq074Params TBC;
    Lq074Groupings GRPPRF;
    Lq074Locals LOC;
    rt::String<4> CONCEPTOMEFT;  // the concept the worksheet row receives

    // ---- Counters and flags ----
    std::int32_t w_rep = 0;        // reported novelties of the concept
    std::int32_t noliquidar = 0;   // 1: the result must be zero
    std::int32_t exit_ = 0;        // 1: not computed by condition or vacation
    std::int32_t conper = 0;       // 1: the concept has a period condition
    std::int32_t SALIRPORVAC = 0;  // 1: the vacation state rejects the computation
    std::int32_t FinMesact = 0;    // 1: the month is closed in this period
    std::int32_t wIndMns = 0;      // 1: the month's earlier periods are gathered
    std::int32_t wFinMes = 0;      // 1: the period ends the month
    std::int32_t sige = 0;         // 1: the earlier periods of the month were added
    std::int32_t IngresoMes = 0;   // 1: hired in the month (with "Pm1Ps3" "O")
    std::int32_t w_TImp = 0;       // 1: a rate was found
    std::int32_t SEGUIR = 0;       // 1: the table is still to be consulted

    // ---- Work values ----
    double w_Base_V = 0, w_Base_Vorg = 0;
    double wHrsPgd = 0, wHrsTtl = 0, wHrsMes = 0;
    double wVlrSbr = 0, wVlrExtralegales = 0, wVlrPrm = 0, wBseGrv = 0;
    double wVlrTicketST = 0, wVlrTicketorg = 0;
    double Deduc = 0, wDedSal = 0, wDedInvestig = 0;
    double wMxmObl = 0, wMxmOblAPV = 0;
    double wDedTop = 0, wDedTop2 = 0, wDedTopAPV = 0, wDedTopGral = 0;
    double wVlrVacDin = 0, wDedDep = 0, SlrExc = 0, SUPERATOPE = 0;
    double Fact = 0;  // the employee's working-time factor
    double wBaseT = 0, wBaseconvertir = 0, Impuesto = 0, w_vlr_liqUVT = 0, w_vlr_liq = 0;
    double WBaseLqAlias = 0, WSalproAlias = 0;
    std::uint8_t TIPODED = 0;

    // ---- Queues ----
    rt::Queue<QrruEntry> QRRU;
    rt::Queue<QgrabEntry> QGRAB;
    rt::Queue<QcadlEntry> QCADL;

    // ---- The body and its decisions (body.cpp) ----
    void run();
    void LIQUIDAR();
    void VERCONDICIONADOR();
    void VERVACACIONES();
    // Appends the line to the trace file while the concept's "Debug" is on.
    void debug(const std::string& line) const;
    // A summary line: employee, names, description, value and grouping.
    void summary(std::string_view description, double value, std::string_view grouping);
    // The current concept's code in the concept queue's buffer.
    std::string concept_code() const;
    // The quotient; 0 for a zero divisor, with one trace line naming the policy, the
    // employee, the concept and the divisor.
    double ratio(double dividend, double divisor, std::string_view what) const;

    // ---- The normal process (normal.cpp) ----
    void PROCESONORMAL();
    void CONTINUA_PROCESONORMAL();
    void SIGUEPROCESONOR();

    // ---- Procedure 1 (procedure1.cpp) ----
    void PORPRCD1();
    void OTRABASE();
    void TABLAPROCE1();
    void PORCPTO();
    void CONVERTIRAUVT();
    void PROYECTA_();
    void CPTOPROC1();

    // ---- Hours, income and vacation hours of the month (month.cpp) ----
    void PRDMESACT();
    void CALCULAORDINARIO();
    void VERHORAS();
    void SUMAOTROSINGESOS();
    void PROYECTA();
    void PROYECTAORD();
    void BUSCARVACMES();
    void TOMARVACMES();
    void BUSCARPAGVAC();

    // ---- Posting and rounding (posting.cpp) ----
    void MVTLIQ();
    void MVTLIQ_QGRAB();
    void VALIDACPT();
    void CADCOLA_();
    void REV_MLQ();
    void REDONDEO();
    void REDONDEA_RET();

    // ---- The worksheet row (worksheet.cpp) ----
    void CREAR_MEFT();
    void LIMPIAR_MEFT();

    // ---- Procedure 2 (procedure2.cpp) ----
    void PORPRCD2();
    void PROYBASEFINAL();
    void CALCULALIQPRD2();

    // ---- What the month already withheld (previous.cpp) ----
    void BUSCARPAGOSANT();
    void UBICARRFTPRD();
    void PAGOS_ANTER();
    double reported_payments = 0;   // this concept's novelties of operation "5"
    std::int32_t refund_moved = 0;  // 1: the excess withheld goes to "Campo_2" as an earning

    // ---- Routines brought by later work (payroll/pending.cpp) ----
    void GROSSUP();
    void RFTEASUMIDA();
    void MANTOPEMAXEXC();
    void TOPE_DEDUCC();
    void CALCULADEDUSINTOPE();
    void PROYDEDUC();
    void PROYECTADEDUC();
    void CALCULADEDUTOPE();
    void VERAPLIQUETOPE();
    void TOPEDEDUCCIONES();
    void TOPEDEDUCCIONESAPV();
    void DED_SALUD();
    void VAR_SALUD();
    void PROYECTA_SALUD();
    void VARINVEST();
    void VARTRABAJADOR();
    void VERVAC_DIN();
    void BASELQALIAS();
    void SALPROALIAS();
    void CALCULASOBRERE();
    void CALCULAEXTRALEGALES();
    void PROYECTABASEGRV();
    void PRIMASLEGALES();
    void VERPRIMAS();
    void TICKET();
};

// The text clipped and upper-cased: the form switches are compared in.
std::string up(std::string_view text);

}  // namespace withholding
