// The monthly withholding policy's procedure: its concept-variable group, its groupings,
// its worksheet values, its work values and its routines. One Lq074 lives for one call
// (one concept of one employee); every routine is a member working on the same data. The
// routine families have their sources beside this header. The struct is in a namespace of its own
// (not an anonymous one) because its routines span those sources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/incometax.h"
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
    // The global cap, the room for voluntary contributions and the exempt income.
    double PROCDED = 0;
    double TOPDEDF = 0;
    rt::String<4> AGRUP_CPT_DEDF;
    rt::String<4> CPTOMAXAPORTE;
    rt::String<4> CPTDEVMAX;
    rt::String<4> AGRUP_CPT_MAX;
    double TOPEEXC = 0;
    rt::CString<5> PROYTOPSEXC;
    rt::String<4> EXCFIJO;
    rt::String<4> AGRUP_CPT_EXC;
    // The worker variable being recorded: its concept, reversal concept and grouping.
    rt::String<4> CPTVARGRB;
    rt::String<4> CPTDEVVARGRB;
    rt::String<20> AGRUPVARGRB;
    rt::String<20> NOMVARIABLE;
    // Worker variables and health (read by their routines when they run).
    rt::String<5> TIPVARSAL;
    double TOPVIVIENDA = 0, TOPSALUD = 0, TOPICETEX = 0, TOPDEPEND = 0, PORCDEP = 0;
    rt::String<5> TIPVALORDEP;
    rt::String<4> TOPDEPANUAL;
    rt::String<4> DEDSALPROC;
    rt::CString<21> AGRUP_VACDIN;
    // The legal bonuses' exempt cap, in UVT and then in money.
    double TOPEEXCPRIM = 0;
    // Food tickets: the caps (in UVT, then in money) and the concepts they are recorded
    // under, net of the month's groupings.
    double TOPSALTIKET = 0, TOPTIKET = 0;
    rt::String<5> OPERTIKET;
    rt::String<4> CPT_TIK, DEV_TIK, AGRUP_TIK, CPT_TIKST, DEV_TIKST, AGRUP_TIKST, CPT_TIKCT,
        DEV_TIKCT, AGRUP_TIKCT, CPT_TIKLIQ, CPT_TIKDEV;
    // The gross-up's switch (the employee variable) and the assumed withholding.
    rt::String<20> APLICAGROSSUP;
    rt::String<4> CPTRTFASUM, AGRUPRTFASUM;
    // The second policy's minimum withholding and its declarant check: the switches, the
    // income cap (in UVT, then in money) and the declarant's worker variables.
    rt::String<5> RETMINIMA;
    rt::String<4> CTROLMINIMA;
    rt::String<4> MANEJDECLAR;
    double TOPEINGR = 0;
    double VARINGRESOS = 0, VARDECLAR = 0, VARCATEMP = 0;
    rt::String<4> PM1PS5, PM1PS6, MAXDEVIV;
};

// The groupings and percentages that select the income and deduction concepts (the
// policy's own fields, not the columns of the withholding-parameter table PRF).
struct Lq074Groupings {
    rt::String<4> GRV_ORD, GRV_SBR, GRV_EXT, GRV_LEG, GRV_BAS, DED_TOP, DED_STP, CPT_RFT, GRV_SBR2,
        GRV_LEG2, CPT_RFTANT, DED_TOP2, GRV_ORD2, DED_APV, DED_AGR;
    double PRC_APV = 0;
    rt::String<35> VARIBSLDOBL;
    std::int16_t VRB_DEP = 0, VRB_ICETEX = 0, VRB_INVEST = 0;
    // The second policy's declarant data: income, declarant flag and employee category.
    std::int16_t VRB_ING = 0, VRB_DEC = 0, VRB_EMP = 0;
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
    double TOPE = 0;   // a monthly cap handed to and returned by the prorations
    std::int32_t TOPEVAR = 0;
    rt::Date FINI{}, FFIN{};  // the window of a year's accumulation
    rt::String<20> TEXTDED;
    double MAXIMOAPORT = 0;
    rt::String<4> AGRUPACION;
    rt::String<4> AGRUPA;  // the grouping handed to BASE_AGR
    rt::String<4> AGRBASEALIAS;
    std::uint8_t TIPOALIAS = 0;
    std::int32_t PRDMES = 0, PRDACT = 0;
    // Procedure 1.
    double TASAMARG = 0, DSCTOUVT = 0, ADICCUVT = 0, RFTE_ACT = 0, PORCENT = 0, VALORIMP = 0;
    double VALORRTF = 0;  // the minimum withholding in money (second policy)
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

// The second policy's declarant income cap when "TopeIngr" leaves it unset, in UVT.
inline constexpr double kLq74aDeclarantIncome = 403;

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

// The two monthly withholding policies share every routine family; the second ("LQ74A")
// is the leaner one: whole-number hours, its own projection gates, whole-row selects, no
// rounding step of its own around the recording, no worksheet, and a minimum withholding.
enum class Variant : std::uint8_t { lq074, lq74a };

struct Lq074 {
    Variant variant = Variant::lq074;
    // Whether this call is the second policy's.
    bool second() const { return variant == Variant::lq74a; }
    // Hours as the policy keeps them: the second policy's are whole numbers (truncated).
    double hours(double value) const;
    Lq074Params TBC;
    Lq074Groupings GRPPRF;
    Lq074Locals LOC;
    // The law's figures in force on the period's first day, read at the first use.
    const WithholdingLaw& law() {
        if (!law_read) read_law();
        return law_;
    }
    WithholdingLaw law_;
    bool law_read = false;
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
    double wVlrTicketST = 0, wVlrTicketorg = 0, wVlrTicketCT = 0, wVlrTicketorg1 = 0;
    double wVlrTicket = 0, BaseTik = 0, RestaBaseTike = 0, wVlrTicketLiq = 0;
    double wVlrPrmExc = 0, WbasePrim = 0;
    double wVlrAuxilio = 0, VlrRftIni = 0, VlrRftNew = 0, VlrCtl = 0;
    std::int32_t grossup_passes = 0;  // passes of the gross-up's last run
    // 1: the gross-up applies to this call; whatever the computation records under other
    // concepts is then set aside and posted once, with the last pass's values.
    std::int32_t grossup_on = 0;
    double month_hours_start = 0;  // wHrsMes$ as the normal process first set it
    double Deduc = 0, wDedSal = 0, wDedInvestig = 0;
    double wMxmObl = 0, wMxmOblAPV = 0;
    double wDedTop = 0, wDedTop2 = 0, wDedTopAPV = 0, wDedTopGral = 0;
    double wVlrVacDin = 0, wDedDep = 0, SlrExc = 0, SUPERATOPE = 0;
    double Fact = 0;  // the employee's working-time factor
    double wBaseT = 0, wBaseconvertir = 0, Impuesto = 0, w_vlr_liqUVT = 0, w_vlr_liq = 0;
    double WBaseLqAlias = 0, WSalproAlias = 0;
    std::uint8_t TIPODED = 0;
    double wDedTopGralA = 0;
    double wDedTopAcum = 0, wDedTopMes = 0, wDedTopAcumAPV = 0, wDedTopMesAPV = 0;
    double wDedTopAcumF = 0, wDedTopMesF = 0, TOPDED = 0, APLICATOPE = 0;
    std::int32_t SUPERATOPE_n = 0;  // 1: the year's cap is used up by what was recorded
    double TotalAportPrd = 0;
    double xPorcExcento = 0, wDedTopExcMes = 0, wDedTopExcAcu = 0;
    double wHrsVar = 0;
    std::int32_t ViVienda = 0;     // the worker variable's kind (1 to 5)
    std::int32_t NroVariable = 0;  // the number of the worker variable being computed
    double Wvar = 0;               // its value, capped
    double WSALUD = 0;             // the health of the month before its proration
    double wDedIcetesx = 0;        // the student-loan interest of the period
    double HrsPagadas = 0;         // hours paid in the period, aliases included
    double health_in_prepaid = 0;  // health taken into prepaid health ("TipVarSal" "I")
    double VariableAcu = 0;
    bool prorated_by_period = false;  // PROYECTA_TOPE prorated by the hours paid

    // ---- Queues ----
    rt::Queue<QrruEntry> QRRU;
    rt::Queue<QgrabEntry> QGRAB;
    rt::Queue<QcadlEntry> QCADL;

    // ---- The body and its decisions (body.cpp) ----
    void run();
    // The summary's title lines (with "ResumenCpt") and the concept's reported value taken
    // as the result: the opening both policies' bodies share.
    void summary_title_and_reported();
    // A pending value added, then a positive result posted and its summary written.
    void post_pending_and_result();
    void LIQUIDAR();
    // The alias and period-condition checks both admissions share (conper# set when they
    // admit).
    bool admitted_as_alias_and_by_condition();
    void VERCONDICIONADOR();
    void VERVACACIONES();
    // Appends the line to the trace file while the concept's "Debug" is on.
    void debug(const std::string& line) const;
    bool debugging() const;
    // A summary line: employee, names, description, value and grouping.
    void summary(std::string_view description, double value, std::string_view grouping);
    // The current concept's code in the concept queue's buffer.
    std::string concept_code() const;
    // The quotient; 0 for a zero divisor, with one trace line naming the policy, the
    // employee, the concept and the divisor.
    double ratio(double dividend, double divisor, std::string_view what) const;

    // ---- The second policy's body, admission and normal process (lq74a.cpp) ----
    void run_lq74a();
    void LIQUIDAR_LQ74A();
    void PROCESONORMAL_LQ74A();
    void CALCULO_MINIMA();

    // ---- The normal process (normal.cpp) ----
    void PROCESONORMAL();
    // The concept variables both policies' normal processes read.
    void read_process_variables();
    // The hours of the period and of the month, the month's periods and its vacation hours.
    void hours_of_the_month();
    void CONTINUA_PROCESONORMAL();
    // The share of the capped pension deductions' maximum ("TpprcObl"), with the base it is
    // taken of left in LOC.BASEGRV ("BasLimApor").
    double pension_cap_share();
    void SIGUEPROCESONOR();
    // The law's figures in force on the period's first day into `law_` (law.cpp), once a
    // call; a key without any row stays 0 and is a counted failure that names it.
    void read_law();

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
    // The ordinary income projected to the month by both projections, then the food
    // tickets held against their caps.
    void project_ordinary_and_tickets();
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

    // ---- Deductions with and without cap (deductions.cpp) ----
    void CALCULADEDUSINTOPE();
    void PROYDEDUC();
    void PROYECTADEDUC();
    void CALCULADEDUTOPE();
    // The two capped groupings ("Ded_Top", "Ded_Top2") into wDedTop$ and wDedTop2$.
    void capped_groupings();
    void VERAPLIQUETOPE();
    void COMPAR_TOPE(double& amount, double maximum) const;
    void TOPEDEDUCCIONES();
    void ACUMULA_DEDUC();
    void GRABAR_DED();
    void TOPEDEDUCCIONESAPV();
    void ACUMULA_DEDUCAPV();
    void GRABAR_DEDAPV();
    // The grouping's amount of the month: the period, the aliases and, when the month's
    // earlier periods count, those too (the earlier part returned in `earlier`).
    double grouping_of_month(std::string_view grouping, double& earlier);
    // What the grouping recorded from the year's start (or the seniority date) to the end
    // of the previous month, and in the current month.
    void year_and_month(std::string_view grouping, double& year, double& month);

    // ---- Proration of monthly caps and values (deductions.cpp) ----
    void PROYECTA_TOPE();
    void PROYECTA_TOPE_DEP();
    void PROYECTA_VALOR();

    // ---- Recording of applied deductions (deductions.cpp) ----
    // Records the value under another concept (at once or through QGRAB), the current
    // concept entry, its rounding code and the result given back afterwards.
    void record_as(std::string_view code, std::string_view kind, double value);
    void CREAR_QBRAB(std::string_view kind, std::string_view code, double value);
    void GRABAR_ACU_VAR();

    // ---- Global cap and exempt income (caps.cpp) ----
    void TOPE_DEDUCC();
    void ACUMULA_DEDUCF();
    void GRABAR_DEDF();
    void DEVOLUCION_DEDF(double value);
    void MAXIMOAPORTE();
    void MANTOPEMAXEXC();
    void ACUMULA_EXCENTO();
    void SALARIOEXCENTO();
    void EXCENTO_FIJO();
    void GRABAR_EXENTO();
    void DEVOLUCION_EXENTO(double value);

    // ---- Worker variables and health (variables.cpp) ----
    void VARTRABAJADOR();
    void TOMARVRBTRB();
    void VARINVEST();
    void DED_SALUD();
    void VAR_SALUD();
    void SALUD_PRD();
    void VAR_EMV();
    void PROYECTA_SALUD();
    // The amount of the period of a monthly value by "VarAlMes" (the worker variables'
    // rows; the health has its own).
    double variable_of_period(double value);

    // ---- Alias employees and vacation in money (aliases.cpp) ----
    void BASELQALIAS();
    void SALPROALIAS();
    // The grouping's base of the month for the employee and the aliases (LOC.AGRUPA).
    double BASE_AGR();
    void VERVAC_DIN();

    // ---- Income classes and the legal bonuses (bonuses.cpp) ----
    void CALCULASOBRERE();
    void CALCULAEXTRALEGALES();
    void PROYECTABASEGRV();
    void PRIMASLEGALES();
    void VERPRIMAS();
    void TOPE_EXT_PRIMA();
    // The class income of the month: the grouping's, the aliases' and, when the month's
    // earlier periods count, theirs (with a summary line then).
    double class_income(std::string_view grouping, std::string_view description);

    // ---- Food tickets (tickets.cpp) ----
    void TICKET();
    // The second policy's case of the tickets against their caps (no taxed and untaxed
    // parts): the base loses the untaxed tickets, the pending value is recorded at once.
    void tickets_lq74a(double amount, double cap, bool plus);
    void BUSCABASETIKET();
    void INTEGRAL();
    void BUSCATICKET();
    void BUSCA_PAGTIK();
    void CONTROLTIKET();
    void TIKETST();
    void TIKETCT();
    // One part of the tickets ("ST" taxed, "CT" untaxed) recorded net of its month's
    // grouping; nothing when any of its three variables is blank.
    void ticket_part(rt::String<4>& refund, rt::String<4>& code, rt::String<4>& grouping,
                     const std::string& suffix, double& value);
    void GRABAR_CPT_LIQ();

    // ---- Gross-up and assumed withholding (grossup.cpp) ----
    void VALIDA_GROSSUP();
    // Whether the gross-up applies: the employee's switch, the allowance concept and
    // grouping, and an allowance paid in the period (left in wVlrAuxilio).
    bool grossup_applies();
    void GROSSUP();
    // The second policy's gross-up: one recomputation by the procedure's own formula.
    void grossup_once();
    void CPTGROSSUP();
    void RFTEASUMIDA();
};

// The text clipped and upper-cased: the form switches are compared in.
std::string up(std::string_view text);
// up(text) == value, without making the upper-cased text.
bool up_is(std::string_view text, std::string_view value);

}  // namespace withholding
