// The settlement's withholding by the employee's procedure: "1" the income-tax table on the
// taxable base of the settlement month in tax value units, "2" the employee's own
// percentage, "3" the bases and the worksheet row only. One Ldf74 lives for one call (one
// concept of one settlement); its routines are members working on the same state, spread
// over the sources beside this header by theme. In a namespace of its own (not an anonymous
// one) because its routines span those sources; the policies of the same family reuse them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/incometax.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace settlement_withholding {

// The concept's settings, one field per concept variable (blank or 0 until read).
struct Grptbd {
    rt::String<4> CAMPO_2;
    rt::String<1> PM1PS1, PM1PS2, PM1PS3, PM1PS4;
    double VLR_2 = 0;
    rt::String<1> MAXDEVIV;
    rt::String<4> TPPRCOBL, APTOPOBL;
    rt::String<1> TOPOBLPR;
    std::uint8_t DEBUG = 0;
    double TOPVIVIENDA = 0;
    rt::String<4> VACENBASE, CPTRTFASUM, AGRUPRTFASUM, NPAG, BASEMLEG;
    rt::CString<5> TIPOIMP;
    double VLRUVT = 0;
    rt::CString<5> PAGAMES, RETESP;
    double DIVISOR = 0, TOPRETESP = 0;
    rt::CString<5> CALCULAPROCD;
    rt::String<4> AGRUP_CPT_SL;
    rt::String<1> MNJTOPEXC;
    double TOPEEXC = 0;
    rt::CString<5> PROYTOPSEXC;
    rt::String<1> BGRVINCNSAL;
    rt::String<5> DIASLAB;
    rt::String<1> BASEXLIMAP;
    rt::CString<5> CTROLTIKET;
    double TOPSALTIKET = 0;
    rt::CString<5> AGRBASETIKET;
    double TOPTIKET = 0;
    rt::CString<5> AGRUPTIKET, OPERTIKET, FACT_PRES, PROYBASE, MNJHRSPAG;
    rt::CString<21> AGRUP_VACDIN;
    double TOPSALUD = 0, TOPDEPEND = 0, PORCDEP = 0, TOPDED = 0;
    rt::String<5> TIPVALORDEP, TIPDED;
    rt::String<4> AGRUP_CPT_DED, GRAB_DED, MNJSOBDIF, SIEMPRPROC1, VARALMES;
    double PROCDED = 0, TOPDEDF = 0;
    rt::String<4> AGRUP_CPT_DEDF, GRAB_DEDF, CPTOMAXAPORTE, AGRUP_CPT_MAX, CPTDEVMAX;
    rt::String<4> REDONDEOORG, CPTOPROC1;
    double TOPDEDAPV = 0;
    rt::String<4> MNJAPVOBL, TOPDEPANUAL, APLICARESANT, AGRUP_CPT_EXC, AGRUP_CPT_DEDAPV,
        GRAB_DEDAPV;
    rt::String<4> CPTVARVIVI, CPTVARSAL, CPTVARDEP, CPTVARGRB;
    rt::String<4> CPTDEVVARVIVI, CPTDEVVARSAL, CPTDEVVARDEP, CPTDEVVARGRB;
    rt::String<20> AGRUPVARVIVI, AGRUPVARSAL, AGRUPVARDEP, AGRUPVARGRB, NOMVARIABLE;
    double TOPICETEX = 0;
    rt::String<4> CPTVARICETEX, CPTDEVVARICETEX;
    rt::String<20> AGRUPVARICETEX;
    rt::String<4> DEPRESANT, DEPAPLITOPF, GRAB_EXENTO;
    double TOPINVEST = 0;
    rt::String<4> VRB_INVEST, MEFTDESCTOTAL;
};

// The groupings and percentages of the procedure (the policy's own fields).
struct Grpprf {
    rt::String<4> GRV_ORD, GRV_SBR, GRV_EXT, GRV_LEG, GRV_BAS, DED_TOP, DED_STP, CPT_RFT;
    rt::String<35> VARIBSLDOBL;
    rt::String<5> DIASLAB;
    rt::String<4> GRV_SBR2, GRV_LEG2, GRV_ORD2, DED_APV, DED_AGR;
    double PRC_APV = 0;
    std::int16_t VRB_ICETEX = 0, VRB_INVEST = 0;
};

// The procedure's group of values the routines hand each other.
struct Vrbloc {
    rt::String<4> ANOANT;
    rt::String<2> MESANT;
    rt::Date FCHSLDVAC, FCHREGVAC;
    std::uint8_t DIAVAC = 0;
    rt::String<4> TBCCONCEPTO;
    rt::String<1> TBCTIPO;
    double TASAMARG = 0, DSCTOUVT = 0, ADICCUVT = 0, RFTE_ACT = 0;
    rt::Date F_FINACU;
    double DEDVARRIABLES = 0, TOTALDEDUC = 0, MAXIMOAPORT = 0;
    rt::Date FINI, FFIN;
    rt::String<5> REDONDEO;
};

// The locals: the copies the worksheet row takes and the values of the month.
struct Locals {
    rt::Date LQEF_RETIRO, F_ULT_P, F_FINPAGO;
    double PORCMAXSAL = 0, ING_BRUT = 0, PAGOANT = 0, RETENCION = 0, DESFINAL = 0;
    double BASEGRVP = 0, PORC = 0, VLRUVT = 0;
    double BASE_HRS = 0, BASE_ORD = 0, BASE_SBR = 0, BASE_EXT = 0, BASE_LEG = 0, BASEGRV = 0,
           BASEGRV1 = 0, DED_STOP = 0, DED_CTOP = 0, DED_SALUD = 0, DED_APV = 0, TOTALDED = 0,
           DEDUCFIN = 0, EXENTOF = 0, VAR_VIVF = 0, VAR_PREF = 0, VAR_DEPF = 0, BONOS_APL = 0;
    double BASE1 = 0, EXENTOI = 0, VAR_VIVI = 0, VAR_PREI = 0, VAR_DEPI = 0, DED_TOPEF = 0,
           TOP_REXE = 0, TOPE_DEF = 0, TOP_DEDAPV = 0, DEDAPVF = 0, BONOS = 0, SAL_BONOS = 0,
           DED_CTOPF = 0;
    double TOPE = 0, GLOW_VLR_LIQ = 0;
    std::int16_t VRB_DEP = 0;
};

// What the policies of the family change in the shared routines (LDF74's own by default).
struct Ldf74Rules {
    const char* policy = "LDF74";     // the name the zero-divisor trace lines give
    bool whole_hours = false;         // the hours of the month and of a period cut to whole hours
    bool working_time_factor = true;  // the hours paid divided by the working-time factor
    bool month_hours_default = true;  // month hours not above 0 replaced before dividing
    bool bonuses_by_taxed_share = true;  // the legal bonuses taxed apart on their taxed share
    bool month_end_by_periods = true;    // "ldf:PagaMes" "M" sums up to the month's periods' end
    bool later_years = true;             // the kinds, dependants and exempt-income rules after 2022
    bool auxiliary_lines = true;         // worker-variable lines recorded on their own concepts
};

struct Ldf74 {
    Ldf74Rules rules;
    Grptbd TBD;
    Grpprf PRF_;
    Vrbloc VRB;
    Locals LOC;
    double W_VALOR = 0, W_BAS_LIQ = 0, DIAS_PORC = 0;
    std::int32_t MANUAL = 0;
    rt::CString<2> EMPPROCEDIMTO;
    rt::String<1> REDONDEOMEFT_;
    // The concept row as the policy found it.
    rt::String<1> entry_type;
    rt::String<4> entry_code;

    // Working values of the month, named as the trace lines print them.
    double wHrsPgd = 0, Fact = 0, w_Base_V = 0, wVlrMesR = 0, wHrsTtl = 0, wHrsMes = 0;
    std::int32_t wIndMns = 0, wFinMes = 0, table_found = 0;
    double TIM_marginal = 0;  // the marginal rate of the last bracket found, a fraction
    double wBseGrv = 0, wVlrPrm = 0, wVlrVacDin = 0, wVlrTicket = 0;
    double wVarVivienda = 0, wVarPrepagada = 0, wVarDepend = 0;
    double Deduc = 0, DeducA = 0, wDedSal = 0, wDedSalACt = 0, wDedSalAnt = 0;
    double wDedTop = 0, wDedTopAPV = 0, wDedTopAcum = 0, wDedTopAcumAPV = 0, wDedTopAcumF = 0;
    double w_Base_Vorg = 0, SlrExc = 0, wDedTopExcAcu = 0, w_Base_T = 0, wBaseconvertir = 0,
           wBaseT = 0, Impuesto = 0, TOPDED = 0, wMaxAporteAcum = 0, wMaxAporteNeto = 0,
           wHrsVar = 0;
    double Wvar = 0, wDedExn = 0, VariableAcu = 0, wVlrVarGrabar = 0, BaseTik = 0, wFactPrest = 0;
    std::int32_t ViVienda = 0, wVrbTrb = 0;

    // ---- The frame (frame.cpp) ----
    void run();
    void LIQUIDA();
    void TOMARPRF();
    void PAGOSANTERIRORES();
    void CPTOPROC1();
    // The outside calculator, when asked for; false when its library is missing.
    bool PLORT();

    // ---- The bases of the month (month.cpp) ----
    void PROCESONORMAL();
    // The concept's settings of the bases, without the voluntary-pension, year-rule and
    // recording settings when `all` is false.
    void read_settings(bool all);
    // The settlement's period, the hours paid and the income by kind, down to the gross
    // taxable income of the month.
    void month_income();
    void PRDMESACT();
    // The grouping's value (or hours) in the month: the settlement's lines plus, with
    // earlier periods of the month, what they paid; 0 for a blank grouping.
    double in_month(std::string_view grouping, bool hours = false);
    // The grouping's value accumulated over the payroll periods from `from` to `to`.
    double accumulated(std::string_view grouping, rt::Date from, rt::Date to) const;

    // ---- The tax (table.cpp) ----
    void PROCEDIMIENTOS();
    void PROCEDIMIENTO_NORMAL();
    void MNEJAHORASPAGADAS();
    void CONVERTIRAUVT();

    // ---- Deductions, caps, exempt income, worker variables (deductions.cpp) ----
    void record_on(std::string_view target, std::string_view type, double amount,
                   bool with_rounding = true);
    void CALCULADEDUSINTOPE();
    void DED_SALUD();
    void VAR_SALUD();
    void TOPEDEDUCCIONES();
    void TOPEDEDUCCIONESAPV();
    void ACUMULA_DEDUC();
    void ACUMULA_DEDUCAPV();
    void ACUMULA_DEDUCF();
    void PROYECTA_TOPE();
    void TOPE_DEDUCC();
    void MAXIMOAPORTE();
    void PAGOSMAX();
    void PROYECTA_BGRV();
    void MANTOPEMAXEXC();
    void ACUMULA_EXCENTO();
    void SALARIOEXCENTO();
    void VARIABLES();
    void TOMARVRBTRB();
    void GRABAR_ACU_VAR();
    // The start of the year's window: 1 January of the settlement period's year, or the
    // seniority date when later.
    rt::Date year_start() const;
    // Whether the rules of the years up to 2022 apply.
    bool earlier_rules() const;
    // The law's figures in force on the retirement day, read at the first use; a missing
    // figure is told and counted once.
    const WithholdingLaw& law();
    WithholdingLaw law_;
    bool law_read = false;

    // ---- Food tickets, vacations in money, integral salary (tickets.cpp) ----
    void TICKET();
    void BUSCABASETIKET();
    void BUSCATICKET();
    void INTEGRAL();
    void VERVAC_DIN();

    // ---- The worksheet row (worksheet.cpp) ----
    void CREAR_MEFT();
    void REDONDEOMEFT();

    // ---- Shared helpers ----
    void debug(const std::string& line) const;
    bool debugging() const;
    // The quotient; 0 for a zero divisor, with one trace line naming the policy, the
    // employee and the concept.
    double ratio(double dividend, double divisor, std::string_view what) const;
    std::string concept_code() const;
};

// The employee's profile into the MEFT buffer, as far as the employee record carries it
// (the worksheet rows of the withholding policies).
void meft_employee_profile();

// A new worksheet row of the settlement's withholding in MEFT's cleared buffer: the
// employee and concept in the run's settlement period, the procedure, the kind of row,
// the date, the user and company, and the employee's profile.
void meft_row_start(std::string_view kind, std::string_view concept_code);
// The row added; a refusal is traced and counted against the run (the line stands).
void meft_row_add();

// Text clipped and upper-cased, the form most switches are compared in.
std::string up(std::string_view text);

}  // namespace settlement_withholding
