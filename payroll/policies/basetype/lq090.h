// The base-type policy's procedure: its parameter group, its local data and its routines.
// One Lq090 serves one call (one concept of one employee), lent from the thread's pool with
// every member as a new one has it (payroll/policies/lent.h); every routine is a member
// working on the same data. The concept variable "TpBase" chooses the base type: one
// member per base type, found through the base-type table (base_types.cpp). The routine
// families have their sources beside this header. The struct is in a namespace of its own (not an
// anonymous one) because its routines span those sources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

struct QgmlqEntry;

namespace base_type {

// Thrown by end(): the procedure stops at once; LQ090 only releases its data.
struct EndOfProcedure {};

// The concept variables of the policy, one field each, in storage order; the comment
// names the variable a field is read from. Blank or 0 until the routine that uses a
// field reads it.
struct Lq090Params {
    std::uint8_t DEBUG = 0;         // "Debug" (as a number)
    rt::String<4> AGRUP_CPT_AC;     // "Agrup_Cpt_AC"
    std::uint8_t N_CON_PER = 0;     // "N_Con_Per"
    double PORCENTAJE = 0;          // "Porcentaje" divided by TBC.DIVISOR
    rt::String<1> OPERACION;        // "Operacion"
    rt::String<4> TPBASE;           // "TpBase"
    rt::String<4> VLRINFORMADO;     // "VlrInformado"
    rt::String<1> RESPETARNVN;      // "RespetarNVN"
    rt::String<4> AGRUPPAGA;        // "AgrupPaga"
    rt::String<4> TPFACTOR;         // "TpFactor"
    rt::String<4> AGRUPDISTRIBUIR;  // "AgrupDistribuir"
    rt::String<1> RESTVAC;          // "RestVac"
    rt::String<4> OTROCPT;          // "OtroCpt"
    rt::String<1> TIPOCPT;          // "TipoCpt"; "TipoCptDev" in AJUC
    double FACTORINV = 0;           // "FactorInv" divided by 100
    rt::String<1> NPAG;             // "Npag"
    rt::String<4> AGRUPPAGADIV;     // "AgrupPagaDiv"
    rt::String<12> TABLAIMPTO;      // "TablaImpto"
    double VLR_2 = 0;               // not read from a variable (0, taken as 100)
    double HRSDIV = 0;              // "HrsDiv" divided by 100
    rt::String<12> DIASLAB;         // "DiasLab"
    double NDIASLAB = 0;            // "NDiasLab"
    double TOPEMIN = 0;             // "TopeMin"
    rt::String<1> NPAGCPTO;         // "NPagCptO"
    rt::String<4> MNJAGRUPEMP;      // "MnjAgrupEmp"
    rt::String<20> AGRUPEMP;        // "AgrupEmp"
    rt::CString<11> TABLAIMP;       // "TABLAIMP"
    rt::CString<5> TPTOPE;          // "TpTope"
    rt::CString<5> REVDTRV;         // "RevDTRV"
    rt::CString<21> INDICE;         // "INDICE"; "Indice" in LEERVAR
    rt::CString<81> INDICEDATO;     // "INDDATO1", "INDDATO2" and "INDDATO3" clipped and joined
    rt::CString<21> INDDATO1;       // "INDDATO1"
    rt::CString<21> INDDATO2;       // "INDDATO2"
    rt::CString<21> INDDATO3;       // "INDDATO3"
    rt::String<12> DIASLABR;        // "DiasLabR"
    double FACTORD = 0;  // "FACTOR" or "Factor", read by the base type that uses it and scaled as
                         // that base type says
    rt::CString<12> AGRUPHRSPAG;   // "AgrupHrsPag"
    rt::String<1> MNJSALINT;       // "MnjSalInt"
    double SALEXC = 0;             // "SalExc"
    rt::CString<21> AGRNVNAJ;      // "AgrNvnAj"
    rt::CString<5> PROCNEG;        // "ProcNeg"
    rt::String<4> AGRUPNOVEDADES;  // "AgrupNovedades"
    rt::String<4> AGRUPDISHEXT;    // "AgrupDisHEXT"
    rt::String<4> AGRUPDISORD;     // "AgrupDisORD"
    rt::String<4> AGRUPBASICO;     // "AgrupBasico"
    rt::CString<21> AGRRESTAR;     // "AgrRestar"
    rt::String<12> CTLMINIMO;
    double VLRMINIMO = 0;
    rt::String<14> CPTOPAGO;       // "CptoPago"
    rt::String<35> VAREMV;         // "VarEMV"
    rt::String<35> TOPEANO;        // "TopeAno"
    rt::CString<5> TPCTROL;        // "TpCtrol"
    double FACT_BASE = 0;          // "Fact_Base"
    rt::Date F_INIACU{};           // "F_IniAcu"
    rt::Date F_FINACU{};           // "F_FinAcu"
    double TOPEHORAS = 0;          // "TopeHoras"
    rt::CString<5> CPTASOCIACION;  // "CptAsociacion"
    double VALORFIJO = 0;          // "ValorFijo"
    double DIVISOR = 0;            // "Divisor"
    rt::String<4> TIPCLD;          // NOM.CALENDARIO when blank (frame)
    rt::String<4> REDONDEOB;       // "RedondeoB"
    rt::String<12> TIPOSDEDIAS;    // "TiposdeDias"
    rt::String<12> VALORMIN;       // "ValorMin"
    rt::CString<5> PAGAVACDIA31;
    rt::String<4> AGRUP_CPT_BH;    // "Agrup_Cpt_BH"
    rt::String<4> OTROCPT2;        // "OtroCpt2"
    rt::String<1> TIPOCPT2;        // "TipoCpt2"
    rt::String<4> OTROCPT3;        // "OtroCpt3"
    rt::String<1> TIPOCPT3;        // "TipoCpt3"
    rt::CString<5> SUMEHRSPAGANT;  // "SumeHrsPagant"
    rt::String<4> DISTRIBUIR;      // "Distribuir"
    double TOPEMAX = 0;            // "TopeMax"
    double VLR_1 = 0;              // "Vlr_1"
    rt::String<4> AGRUP_CPT_NS;    // "Agrup_Cpt_NS"
    double PORCNS = 0;             // "PorcNS"
    rt::String<4> AGRUP_CPT_AN;    // "Agrup_Cpt_AN"
    rt::String<4> AGRUP_CPT_DED;   // "Agrup_Cpt_DED"
    rt::String<4> AGRUP_CPT_BON;   // "Agrup_Cpt_BON"
    double PORCSAL = 0;            // "PorcSal"
    double PORCDED = 0;            // "PorcDed"
    double TOPEDED = 0;
    double TOPESAL = 0;         // "TopeSal"
    double TOPEBON = 0;         // "TopeBon"
    rt::String<5> LIQHRS;       // "LiqHrs"
    rt::String<5> TP_FECHA;     // "Tp_Fecha"
    rt::String<4> CPTOPAGOANT;  // "Agrup_Cpt_Pag" or "Agrup_PromVlr", read by the base type
    double HRSFIJO = 0;         // "HrsFijo"
    double VLRFIJO = 0;         // "VlrFijo"
    rt::String<4> CPTDEV;       // "CptDev"
    double TOPE = 0;            // "Tope"
    double HRSLIQ = 0;          // "HrsLiq"
    rt::String<4> CPTOMIN;
    rt::String<4> CPTOTRA;
    rt::String<4> AGRUP_CPT_MIN;   // "Agrup_Cpt_Min"
    rt::String<4> AGRUP_CPT_TRA;   // "Agrup_Cpt_Tra"
    rt::String<4> CPT_MIN;         // "Cpt_Min"
    rt::String<4> CPT_PRO1;        // "Cpt_Pro1"
    rt::String<4> CPT_PRO2;        // "Cpt_Pro2"
    rt::String<4> FACTPREST;       // "FactPrest"
    rt::String<4> AGRUP_CPT_PAG;   // "Agrup_Cpt_Pag"
    rt::String<4> AGRUP_CPT_PAGT;  // "Agrup_Cpt_PagT"
    rt::String<4> AGRUP_CPT_PAGM;  // "Agrup_Cpt_PagM"
    rt::String<4> CPTDEVTRA;       // "CptDevTra"
    rt::String<4> CPTDEVMIN;       // "CptDevMin"
    rt::String<4> TIPDIAS;         // "TipDias"
    rt::String<1> TIPO_SAL;        // "Tipo_Sal"
    rt::String<4> AGRUP_CPT_AH;    // "Agrup_Cpt_AH"
    rt::String<4> AGRUP_CPT_BA;
    rt::String<4> AGRUP_CPT_BSV;
    std::int32_t DIASBSV = 0;
    double FACTOR_BSV = 0;
    rt::String<1> TIPPROY;
    std::int32_t DIASPRY = 0;
    rt::String<4> AGRUP_CPT_PRY;
    rt::String<4> EXT_AGRUP;
    rt::String<1> EXT_APLIC;
    rt::Date EXTF_FIN{};
    std::int32_t EXT_DIAS = 0;
    rt::String<1> EXT_FTE;
    double EXT_DIV = 0;
    rt::String<1> CALENDARIO;
    std::int32_t DIASMENOS = 0;
    rt::String<1> TIPDMENOS;
    rt::String<4> TIPO_PROM;
    double POR_EXCESO = 0;
    rt::String<4> CLASESAL;
    double VLRSUB = 0;
    std::uint8_t VAR_TOPSUB = 0;
    rt::String<4> APLICFACTJOR;
    std::int32_t DIAS_ACU = 0;
    rt::String<4> TIPAU;
    rt::Date FI_AU{};
    rt::Date FF_AU{};
    rt::String<4> AGRUP_CPT_AU;
    rt::String<4> CPTONOGRAV;   // "CptoNoGrav"
    rt::String<4> TIPSALARIO;   // "Tipsalario"
    double VLRUVT = 0;          // the yearly legal value "UVT" (LEERESSO_P), read by the base type
    rt::String<35> VAREMV2;     // "VarEMV2"
    rt::CString<11> TABLAIMP2;  // TIM.CAMPO_IMP_01 of the first table's row
    rt::String<4> BUSCARTAG;
    double DIAS_ANTG = 0;         // "Dias_antg"
    rt::String<4> TABLAANTG;      // "TablaAntg"
    rt::String<4> PAG31;          // "Pag31"
    rt::String<4> TIPVAR;         // "TipVar"
    rt::String<20> CODIGOIND;     // set by BUSCAR_ESTR from the employee's structure field
    rt::String<4> NROVARTIM;      // "NroVarTim"
    rt::String<4> CTROLHRSMES;    // "CtrolHrsMes"
    double HRSPROP = 0;           // "HrsProp", read by PROP_PH
    rt::CString<12> AGRUPVLRPAG;  // "AgrupVlrPag"
    rt::CString<12> AGRUPHRSDED;  // "AgrupHrsDed", read by PROP_PH
    rt::CString<5> PAGOMES;       // "PagoMes"
    rt::CString<5> FINMES;        // "FinMes"
    std::uint8_t N_VAR_SYS = 0;   // "N_Var_Sys"
    rt::String<4> N_PAG_SUB;      // "N_Pag_sub"
    rt::String<4> PAGARSUB;       // "PagarSub"
    double TABLAINT = 0;
    rt::String<5> TIPACU;           // "TipAcu"
    rt::CString<5> ASOCIACION2;     // "Asociacion2"
    rt::CString<5> CPTASOCIACION2;  // "CptAsociacion2"
    rt::String<4> VACIBC;           // "VacIBC"
    rt::String<4> AGRUP_CPT_VAC;    // "Agrup_Cpt_VAC"
    rt::String<20> SERVICIOIBC;     // "ServicioIBC"
    double TOPEMES = 0;             // "TopeMes"
    rt::String<4> TP_PRIM;          // "Tp_Prim"
    rt::String<4> REVPOROFI;        // "RevPorOfi"
    double OTROPORCENTAJE = 0;      // "OtroPorcentaje" divided by TBC.DIVISOR
    rt::String<100> RESTRELSIN;     // "RestRelSin"
    rt::String<12> VAREMPPORC;      // "VarEmpPorc"
    double EMPPORC = 0;
    rt::String<4> AGRUPEMPC;          // "AgrupEMPC"
    rt::String<100> RESTUBICACION;    // "RestUbicacion"
    rt::String<254> UBICACIONESREST;  // named parameter "CVR:RestUbicacion" (LEERVSV)
    rt::String<100> RESTOFICIO;       // "RestOficio"
    rt::String<254> OFICIOSREST;      // named parameter "CVR:RestOficio" (LEERVSV)
    rt::String<4> SINNVN;             // "SinNVN"
    rt::String<4> DIVMLV;             // "DivMLV"
    rt::String<1> MNJVLROFIUBC;       // "MnjVlrOfiUbc"
    rt::String<5> TIPO_CPT;           // "Tipo_Cpt"
};

// The employee's membership of an association as the association base types read it.
struct Membership {
    double VR_FIJO = 0;
    std::int16_t COND_PER = 0;
    double PORCENT = 0;
    rt::Date FECHA_INI{};
};

// A payroll line already computed, whose hours value the reported novelties ("A").
struct QagrEntry {
    rt::String<1> TIPO;  // "E" overtime, "O" ordinary
    rt::String<4> CONCEPTO;
    double HRS_LIQ = 0;  // hours of the line
    double HRS_PEN = 0;  // hours not yet given to a novelty
    double VALOR = 0;    // value of the line
};

// A reported novelty to value ("A").
struct QnovEntry {
    rt::String<4> CONCEPTO;
    rt::String<12> N_PRESTAMO;
    rt::String<3> CUOTA_P;
    rt::String<4> CPTO_ASOC;
    rt::String<20> CCOSTO;
    double HRS_TOT = 0;   // hours of the novelty
    double HRS_ASIG = 0;  // hours already valued
    double VALOR = 0;     // value worked out
};

// A stretch of the period in which the employee's structure index had a listed value.
struct QdtrvEntry {
    rt::Date FCAMBIO{};    // first day
    rt::Date FVIGENCIA{};  // last day
    rt::String<20> DATOINDICEA;
    rt::String<20> DATOINDICE;
};

struct Lq090 {
    Lq090Params TBC;

    // ---- Named locals ----
    std::int32_t W_REP = 0;   // W_REP#: reported novelties of the concept
    std::int32_t W_TANT = 0;  // W_TANT#
    rt::CString<151> OFICIO;  // description of the employee's occupation
    double BAS_MINI = 0, POR_MINI = 0, RET_MINI_TOT = 0, RET_MINI_ACU = 0, RET_MINI_MLQ = 0,
           BAS_TRAN = 0, POR_TRAN = 0, RET_TRAN_TOT = 0, RET_TRAN_ACU = 0, RET_TRAN_MLQ = 0,
           VALORACU = 0, PORC = 0, BASE = 0, VALOR = 0;
    double PAGOMIN = 0, PAGOTRA = 0, PAGOPR1 = 0, PAGOPR2 = 0, VALORDEV = 0, PAGOSACU = 0;
    std::int32_t DIAS = 0;
    rt::Date F_INIPAG{}, F_INICORT{}, F_FINPAG{}, W_F_CAMBIO{}, F_AUMENTO_ANT{};
    double SALARIOH = 0, SUBSIDIO_TRANSP = 0, VLRTOPE = 0, MINIMO = 0, SALMIN = 0, SALARIOPRD = 0,
           DATO_EMV = 0, DATO_EMV2 = 0, VLRFIJO = 0, LOC_PORCENTAJE = 0;
    rt::Date F_FINLABTEMP{}, F_INILAB{}, F_FINLAB{};
    double TOPENSAL = 0, BASESAL = 0, BASENSAL = 0, BASENSALF = 0, IBCVAC = 0, SLRMES = 0;
    rt::Date FECHA_EMV{}, FECHAF_EMV{};
    double FLEXIBLE = 0, PROMMES = 0;
    rt::String<6> PERINI, PERFIN;
    double SALHRSVARIA = 0, SALVARIABLE = 0;
    rt::Date FINICPR{}, FFINCPR{};
    rt::String<4> ANOPRDVAC;
    rt::String<2> MESPRDVAC, PRDPRDVAC;
    double DIASMES = 0;
    rt::String<1> PTIPDIA;
    double DIFERENCIA = 0, IBCFLEXIBLE = 0, IBCNORMAL = 0, IBC = 0, FACTORHSL = 0, SALARIOP = 0;
    rt::String<20> AGRUPACION;
    rt::String<4> CPTOACU, CPTOACUO;
    rt::String<4> CONCEPTO_ORG;
    rt::String<1> TIPO_ORG;
    std::string FILTRADO;  // statement text of the routines
    Membership MEMBER;     // the membership last looked up (zero when not found)
    // The work values kept while held lines are posted.
    double KEPT_VLR_LIQ = 0, KEPT_HRS_LIQ = 0;

    // ---- GROUPLOC ----
    rt::String<4> CONCEPTO;            // concept code of the entry, kept while it is redirected
    rt::String<1> TIPO;                // its type
    double SALARIOMES = 0;             // monthly salary worked out by several base types
    rt::Date FCAMBIO{};                // from when the current structure-index value applies
    rt::String<20> DATOINDA, DATOIND;  // previous and current index value
    rt::Date FINI{}, FFIN{};           // stretch of a listed index value
    double HORASLAB = 0;               // days with a listed index value in the period
    double DIASLAB = 0;                // days of one stretch
    rt::String<4> AGRUPA;              // grouping being loaded into QAGR
    rt::String<1> TIPOPROC;            // kind of the lines being loaded: "E" overtime, "O" ordinary
    double HORAS_REV = 0;              // novelty hours still to value

    rt::Queue<QagrEntry> QAGR;
    rt::Queue<QnovEntry> QNOV;
    rt::Queue<QdtrvEntry> QDTRV;

    // ---- Working values ----
    double W_VLR = 0;              // W_VLR$: the base the common end combines into the result
    double W_HRS = 0;              // W_HRS$: base hours
    std::int32_t CONDICION = 0;    // 1: the concept is not computed (VERCONDICIONADOR)
    std::int32_t DIFVAC = 0;       // 1: the vacation state does not fit "RestVac"
    std::int32_t VACOK = 0;        // vacation ranges that fit
    double HRSVAC = 0;             // HRSVAC$: vacation hours ("BM", "BNS")
    double W_HRSBASICO = 0;        // hours of the basic grouping (TOPEMIN)
    double W_HRSPAGDAS = 0;        // hours paid, or days worked times hours per day
    double W_HRSPAGDASA = 0;       // hours paid earlier in the month
    double HORASPRD = 0;           // hours of a full month
    std::uint8_t FUENTE_DESC = 0;  // which structure table described the occupation
    // Posting.
    double RESTA = 0;            // value of "AgrRestar"
    double W_VLR_ORG = 0;        // the value to distribute
    double W_HRSPAG = 0;         // hours of "AgrupPaga", of a day, or 1
    double W_HRSPAGDIV = 0;      // hours of "AgrupPagaDiv"
    double W_VLR_LIQ = 0;        // value of "C" or of one share
    double GUARDA_VLR = 0;       // the result kept by "D"
    std::int32_t ASE_GRABO = 0;  // 1 when "DA" posted
    // Structure index days.
    std::int32_t NRODTRV = 0;  // NRODTRV#: history rows in the period
    double HRSLAB = 0;         // HRSLAB$: working days of one stretch
    // Grouped and novelty bases.
    double VD = 0;              // VD$: table value per day
    std::int32_t SUMDIA = 0;    // SUMDIA#: days added to February
    double W_VLRNVN = 0;        // W_VLRNVN$
    rt::Date F_INI{}, F_FIN{};  // F_INI$, F_FIN$: the previous calendar month
    double FACT = 0;            // FACT$: working-time factor
    double BASE_PAGO = 0, BASE_PAGO_MES = 0, BASE_ACUMULADA = 0;
    // Severance (CES): its taxable and exempt parts; the contribution-base difference (DIF):
    // the current and accumulated parts of a base.
    double W_VLRGRAB = 0, W_VLRNOGRAB = 0, BASE_ACTUAL = 0;
    // The month's vacation (BM): its first and last day in the month, the earliest leave
    // seen, its days and their value.
    rt::Date VAC_PRIMERO{}, VAC_ULTIMO{}, VAC_MENOR{};
    double DIAS_REPRESENTA = 0, DIASVAC = 0, VLRVAC = 0;
    // Minimums by worked days: the window's total hours, the prorated minimum (whole
    // units), what was paid against it and the room left under it.
    double TOTAL_HRS = 0;
    std::int32_t MINIMO_PRORR = 0;
    double PAGADO_MIN = 0, HOLGURA = 0;

    // ---- The frame (body.cpp) ----
    void run();
    [[noreturn]] void end();
    // Appends the line to the trace file while the concept's "Debug" is on.
    void debug(const std::string& line) const;
    bool debugging() const;
    // The concept code of the current entry.
    std::string concept_code() const;
    // a / b; a zero divisor gives 0 and one trace line naming the routine, the employee
    // and the concept (whatever "Debug" says).
    double divide(double a, double b, std::string_view routine) const;
    void INICIA_PROC_LIQ();
    void LIQUIDAR();
    // Runs the base type of TBC.TPBASE; true when the common end is to run.
    bool base_of_type();
    void common_end();
    void VERCONDICIONADOR();
    void VERVACACIONES();
    void TOPEMIN();
    void PROYECTETOPEMIN();
    void DIASPROYECT();
    void REVPOROFI();

    // ---- Posting and distribution (posting.cpp) ----
    void RESTAR();
    void MVTLIQ();
    void INFORMADO();
    void CALCULADO();
    void DISTRIBUYE();
    void DISTRIBUIR();
    void OTRO_CONCEPTO();
    void AGRUPACION_();
    void CARGA_QNOV();
    void VERIFICA_CPT();
    void CARGA_NOV();
    void CARGA_QAGR();
    void MOVIMIENTO();
    void REVISA_MLQ();
    void DIVIDIR();
    // True when the value was posted under an association concept.
    bool DISTRIBUIRASE();

    // ---- Structure index days (structure_days.cpp) ----
    void PROYECTO();
    void CARGAQDTRV();
    void INDICE_EMP();
    void DIASLAB_();

    // ---- Base types: each sets W_VLR (and may set W_HRS or globals); true: the common
    // end runs, false: LIQUIDAR ends with nothing added ----
    // The default base, for a blank "TpBase" (grouped_bases.cpp).
    bool DEFAULT_BASE();
    // Grouped and novelty bases (grouped_bases.cpp).
    bool TP_L();
    bool TP_N();
    bool TP_NH();
    bool TP_DL();
    bool TP_T();
    bool TP_PT();
    bool TP_TH();
    bool TP_THM();
    bool TP_A();
    bool TP_TS();
    bool TP_NB();
    bool TP_NBM();
    bool TP_NH1();
    bool TP_AJ();
    bool TP_LA();
    bool TP_MA();
    void VERTOPEHORAS();
    void VERAJUSTESNVN();
    void MANEJOFEBRERO();
    // The month's base with its vacation share, the non-salary excess, bonuses,
    // deductions and exemptions (month_bases.cpp).
    bool TP_BM();
    bool TP_BNS();
    bool TP_DAN();
    bool TP_DED();
    bool TP_BONO();
    bool TP_EXCE();
    bool TP_SV();
    void VACACIONES();
    void TOMARVACMESA();
    void BASE_VAC();
    void VACIBC();
    // The refund concept takes the current entry: its code, and its type reversed.
    void redirect_entry(const std::string& concept_code);
    // Withholding bases: the kind of withholding that applies for the month, less what
    // the month withheld, with its refunds (withholding_bases.cpp).
    bool TP_RET();
    bool TP_RETA();
    bool TP_RETP();
    bool TP_RETF();
    void BASE_RETENCION();
    void RETENCION_MLQ();
    // The concept the month withheld under, into CPTOACU (the value PAGOSACU is apart).
    void PAGOSACU_();
    void BUSCARPAGOS();
    // Posts a refund line of the amount (made positive) under the refund concept read from
    // the variable, the current entry's code and type put back afterwards; a blank refund
    // concept posts nothing and says so in the trace.
    void refund_line(double amount, const std::string& refund_concept, const char* variable);
    // The totals of one kind of withholding (transitional or minimum) over a grouping.
    void kind_totals(const std::string& grouping, bool transitional);
    // The minimum withholding applies when it is at least the transitional one.
    bool minimum_applies() const;
    // The kind's base and percentage for the line, and its total as the value.
    void take_kind(bool transitional);
    // The value formed becomes the base; false when there is nothing to post.
    bool withholding_ending(bool code_required);
    // Hour and novelty valuations (hour_valuations.cpp).
    bool TP_AUXC();
    bool TP_NV();
    bool TP_NVF();
    bool TP_COML();
    bool TP_INCE();
    bool TP_PH();
    bool TP_DPR();
    void PROP_PH();
    void PROP_DPR();
    // Salary and minimum-wage top-ups and the monthly floor (top_ups.cpp).
    bool TP_AJB();
    bool TP_AJS();
    bool TP_AJM();
    bool TP_SPC();
    void TOPE_VARSYS();
    // Table and employee-variable bases (table_bases.cpp).
    bool TP_THN();
    bool TP_TIC();
    bool TP_TIMP();
    bool TP_TIM2();
    bool TP_EMV();
    bool TP_TAG();
    void LEERVAR();
    void BUSCAR_ESTR();
    // Average-salary, severance, flexible-salary and contribution-base-difference bases
    // (average_bases.cpp).
    bool TP_SALP();
    bool TP_CES();
    bool TP_FLEX();
    bool TP_DIF();
    void PROMEDIO();
    void BUSCAR_DIFIBC();
    void BUSCAR_BASE();
    // The contribution base of a salary and a non-salary base: the salary plus the
    // non-salary part above its share of the total (LOC.BASENSALF).
    double CALCULO_IBCNS(double salary, double non_salary);
    // Grouping-balance bases (balances.cpp): F_INI and F_FIN become the calendar month
    // before the month of GLO.F_I.
    void previous_month();
    // Hour-valued and tax-table bases (hour_table_bases.cpp): the flexible salary per hour
    // into FLEXIBLE; the days of the listed day types from F_INILAB to F_FINLAB (DIASMES
    // the window's days).
    void FLEXIBLE_();
    double DIAS_LAB();
    // Minimum-value bases by worked days (minimum_bases.cpp): the period's minimum into
    // TBC.VALORMIN, "DiasLab" ("T" when blank), the worked and total hours of the window
    // F_INILAB..F_FINLAB, the prorated minimum and what was paid against it, and the
    // spreading over the other concepts.
    void minimum_value();
    void worked_days_setting();
    void DIASLABPRD();
    void CONTROL_DIAS();
    void DISTRIBUIR_CPTOS();
    // The base types, by code.
    bool TP_VE();
    bool TP_AF();
    bool TP_VT();
    bool TP_HS();
    bool TP_HB();
    bool TP_MAN();
    bool TP_AJH();
    bool TP_FLE();
    bool TP_NL();
    bool TP_APA();
    bool TP_VF();
    bool TP_SPT();
    bool TP_NS();
    bool TP_PD();
    bool TP_VFN();
    bool TP_PP();
    bool TP_DB();
    bool TP_DA();
    bool TP_DBO();
    bool TP_AMD();
    bool TP_COM();
    bool TP_NET();
    bool TP_SEG();
    bool TP_NE();
    bool TP_FI();
    bool TP_NLC();
    bool TP_CANT();
    bool TP_RETR();
    bool TP_BDM();
    bool TP_IBCM();
    bool TP_DIFM();
    bool TP_FOME();
    bool TP_FOMF();
    bool TP_ASOC();
    bool TP_FOMM();
    bool TP_FOMR();
    bool TP_AJUC();
    bool TP_AUXI();
    bool TP_AUX2();
    bool TP_VEMP();
    bool TP_VFP();
    bool TP_P180();
    // Retroactive pay and the two-monthly seniority bonus (retroactive.cpp): the salary
    // before the last raise (false when the history has none), the two months' accumulation
    // and the bounds of their payroll periods from the period cache or the period table.
    bool CAMBIO_SALARIO();
    double ACUMULADOS_MEX();
    void CPRCOLA();
    void CPRARCHIV();
    // Association, fund and allowance bases (association_bases.cpp): the membership of the
    // employee in MEMBER (false when there is none), the entry's concept and type changed,
    // the days from a date to the period end (commercial with the February completion under
    // the commercial calendar), the UVT of the year (false, with a trace line, without one),
    // the caps read with their defaults, the rule that moves the concept above them, and
    // the allowance of AUXI (reported) and AUX2.
    bool membership(const std::string& association, const std::string& concept_code);
    void change_concept(const std::string& code, const std::string& type);
    double days_since(rt::Date start);
    bool uvt_caps(const char* base_type);
    void read_caps();
    void cap_rule(double value);
    bool allowance(bool reported);
    // Held lines (held_lines.cpp): the entry and work values kept and put back, and one
    // held line posted with an amount.
    void keep_entry();
    void restore_entry();
    void post_held_line(const QgmlqEntry& held, double amount);
};

// Shared helpers of the routine sources: the text clipped and upper-cased (the form
// switches are compared in), and a number as the trace lines show it.
std::string up(std::string_view text);
// up(text) == value, without making the upper-cased text.
bool up_is(std::string_view text, std::string_view value);
std::string num(double v);

// The employee's bases shared by the routine sources (body.cpp). The employee code of
// EMP's buffer.
std::string employee();
// The grouping's value (hours 0) or hours in the employee's current payroll.
double payroll_base(const std::string& grouping, std::uint8_t hours);
// The grouping's value (hours 0) or hours accumulated in the employee's payrolls between
// two dates.
double accumulated(const std::string& grouping, rt::Date from, rt::Date to, std::uint8_t hours);
// The current payroll plus what the month's other periods accumulated (GLO.F_I..GLO.F_F).
double month_total(const std::string& grouping, std::uint8_t hours);
// The first day of the date's month.
rt::Date first_of_month(rt::Date d);
// True when a read loop ended on a failure rather than on its last row.
bool read_failed();
// The employee's variable of that name in EMV's buffer (the caller has EMV open); false,
// with a cleared buffer, when there is none.
bool fetch_employee_variable(std::string_view name);

// A base type's routine and the table of the ninety codes (base_types.cpp).
using BaseTypeRoutine = bool (Lq090::*)();
// The routine of a base-type code (compared exactly, clipped and upper-cased); null when
// the code is none of the ninety.
BaseTypeRoutine find_base_type(std::string_view code);

}  // namespace base_type
