// The contribution policy on the contribution base of the period: its working state,
// declared once and shared by every routine of the policy (its admission, the base of the
// period, and the routines that turn the base into the contribution). One Lq67s lives for
// one call (one concept of one employee) and starts cleared. The routine families have
// their sources beside this header. The struct is in a namespace of its own (not an anonymous one)
// because its routines span those sources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/queues_employee.h"
#include "data/tables/vac.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace contribution {

// The concept's settings, one field per concept variable (blank or 0 until its routine
// reads it), in the order the policy declares them.
struct Lq67sParams {
    rt::String<4> AGRUP_CPT_AC;
    rt::String<4> AGRUP_CPT_BA;
    rt::String<4> AGRUP_CPT_VC;
    rt::String<4> CAMPO_2;
    std::uint8_t N_CON_PER = 0;
    std::uint8_t N_VAR_SYS = 0;
    rt::String<1> PM2PS1;
    double VLR_1 = 0;
    double VLR_2 = 0;
    double DIAS_PROY = 0;
    rt::String<20> ESSEPR;
    rt::String<20> ESSSRV;
    rt::String<6> INDVAC;
    rt::String<4> BUSCAMES;
    std::uint8_t DEBUG = 0;
    rt::String<1> NPAG;
    rt::String<1> VERDEVOL;
    rt::CString<5> SALFIJO;
    rt::String<4> FORZVCONPER;
    rt::String<1> TPPLT;
    rt::String<1> RESTVAC;
    rt::CString<11> TABLASS;
    rt::String<4> BASEALIAS;
    rt::String<12> CTLMINIMO;
    double VLRMINIMO = 0;
    double TOPEMAX = 0;
    rt::String<1> BUSBASPROY;
    rt::String<4> AGRUP_CPT_BH;
    rt::String<1> RSTDIASVAC;
    rt::String<2> BASEIGPORC;
    rt::String<2> NOBASEANT;
    rt::CString<5> CTLINGRESO;
    rt::CString<5> VERIBASEFND;
    rt::CString<5> CPTVACMSGTE;
    rt::CString<5> AGRVACMSGTE;
    rt::CString<5> PROYECTATOPE;
    rt::CString<5> CAMBIAFECHAIBC;
    rt::CString<5> MNJVACMSGTE;
    rt::String<20> AGRUPEMPCTLMIN;
    rt::CString<5> TIPAGRUPEMP;
    std::uint8_t TOPEOTRAMONEDA = 0;
    rt::CString<5> TOPEMND_PATRON;
    rt::CString<5> TOPEMND_PAGO;
    rt::CString<5> BASESALIN;
    rt::CString<5> INDFONDO;
    rt::CString<5> CPTSUBST;
    double PORCSUBST = 0;
    rt::CString<5> PAGALIAS;
    rt::CString<5> AGRUPSUBS;
    rt::String<2> TBL_ADIC;
    std::int32_t FLIMITE = 0;
    std::uint8_t NCONPERFND = 0;
    rt::CString<5> CPTREINTEGRO;
    rt::CString<5> AGRUPREINTEGRO;
    rt::CString<5> PAGVACMES;
    rt::CString<5> MNJDIASVAC;
    rt::String<4> AGRUP_CPT_ST;
    rt::String<12> CTLMINIMOINGR;
    rt::CString<5> SINLIQRET;
    rt::CString<5> CTROL31;
    rt::CString<5> CTROLMINPRD;
    rt::CString<5> CTROLMINSINFAC;
    rt::CString<5> MNJFNDCUENTA;
    rt::CString<5> REVSALTIP7;
    rt::CString<5> PAGSALTIP7;
    rt::CString<5> CTROLMINVAC;
    rt::CString<5> CTROLMINCOM;
    rt::String<12> TABLAFNDPEN;
    rt::CString<5> PAGAVACDIA31;
    rt::CString<5> RECALBASLIQ;
    rt::CString<5> CTROLMINPROY;
    rt::CString<5> VERINCCTROLMIN;
    rt::CString<5> FACTPRESD25M;
    rt::CString<5> CNVPREST;
    rt::String<12> CTLMINNPAG;
    rt::CString<5> TOPEMAXSAL;
    rt::CString<5> REPARTEMINIMO;
    rt::CString<5> REPARTEMINIMOCPT;
    rt::String<4> CONTROLING;
    rt::String<4> AGRUP_CPT_NS;
    double PORCNS = 0;
    rt::String<5> TIPPROCNS;
    rt::String<5> NSSINFACPRES;
    rt::String<5> ADICSAL;
    rt::CString<5> RECOMPONEDIASVAC;
    rt::String<5> BASENS;
    rt::String<5> COMING;
    rt::String<4> AGRUPOTRABASE;
    rt::String<4> AGRUP_CPT_TIK;
    double TOPETIK = 0;
    rt::String<4> AFECSALINT;
    rt::CString<5> BSCVAC_VECT;
    rt::CString<5> DIVTOPE;
    rt::CString<5> SUMA1;
    rt::String<4> AGRUP_CPT_NS_INT;
    rt::CString<5> TIPBASEINT;
    rt::String<1> VAC31;
    rt::String<5> TPPROYECTA;
    rt::String<4> SUMDIASVAC;
    rt::String<4> FEBREROENBAS;
    rt::String<5> VALIDATOPEMP;
    std::int32_t NROVAREMP = 0;
    double PORCENTANT = 0;
    rt::String<35> VAREMV;
    rt::String<5> DATOEMV;
    rt::String<5> VAL_APE_IBC;
    double BASEFIJARST = 0;
    rt::String<5> PROYSALPRICPR;
    rt::String<4> AGRUP_CPT_VTS;
    rt::String<4> AGRUP_CPT_ORD;
    rt::String<12> TABLAPENESP;
    rt::String<12> VAREMP;
    rt::String<12> VALORVAREMP;
    rt::String<4> MNJFEB;
    rt::String<4> AGRUP_CPT_BNS;
    rt::String<4> AGRAPE;
    rt::String<4> STAL100;
    rt::String<4> AGRUP_CPT_INC;
    rt::String<4> CONTINUARSINNOM;
    std::int32_t F_CORTE = 0;
    double HRSDIACORTE = 0;
    rt::String<12> VAREMPADIC;
    double VALORADICIBC = 0;
    rt::String<12> VAREMPPORC;
    rt::String<4> CPTPORC;
    rt::String<4> TIPOPORC;
    double EMPPORC = 0;
    rt::String<4> REDBASE;
    rt::String<4> VAREMPPORF;
    double VAREMPPORTAB = 0;
    rt::String<4> AGRUP_CPT_SLN;
    rt::String<4> REVVARSER;
    rt::String<4> GRB_INC180;
    rt::String<4> REVISAVACIND;
    rt::String<5> VERAPEFREAL;
    rt::String<5> TIPDIA;
    rt::String<5> VALORICEIBCZERO;
    rt::String<5> LIQCONTINUIDAD;
    rt::String<5> CALCAPEIBCL;
    rt::String<5> REV31INE;
    rt::String<5> TOPEPROPDIAS;
    rt::String<5> APLICALEY2381;
    rt::String<5> TABLALEY2381;
    rt::String<6> PERIODOLEY2381;
};

// The policy's locals: SQL text, the period saved around the alias routines, the worksheet
// values and the values the routines hand each other.
struct Lq67sLocals {
    std::string FILTRADO;  // SQL text
    rt::String<4> AGRBASEALIAS;
    std::uint8_t TIPOALIAS = 0;
    rt::CString<5> TIPO_NOM;
    rt::CString<5> CLASE_NOM;
    rt::CString<5> ANO;
    rt::CString<3> MES;
    rt::CString<3> PRD;
    double VVAC = 0;
    double DVAC = 0;
    double TOPEMAXA = 0;
    rt::CString<5> CONCEPTO;
    rt::String<1> TBCTIPO;
    double W_VLR_LIQ = 0;
    double W_VLR_LIQ_O = 0;  // the part of a line posted now
    double BASE = 0;
    double CTASOLIDARIDAD = 0;
    double CTASUBSISTENCIA = 0;
    double PORCSOLIDARIDAD = 0;
    double PORSUBSISTENCIA = 0;
    std::int32_t DIA31 = 0;
    rt::String<4> AGRUPA;
    std::int32_t FECHA_INI = 0;
    std::int32_t FECHA_FIN = 0;
    double BASESAL = 0;
    double IBCAPE = 0;
    double OTRABASE = 0;
    double VALOREMPTOP = 0;
    double PORCSUBSTORG = 0;
    double VALORLIQ = 0;
    rt::String<4> CONCEPTOO;
    std::int32_t F_SAL_R = 0;
    double ANOMESPEDVAC = 0;
    rt::String<8> ANOMESPEDVAC_L;
    double BASENSAL = 0;
    double BASESALO = 0;
    double BASENSALF = 0;
    double TOPENSAL = 0;
    double SALARIOMES = 0;
    double BASEREV = 0;
    double SALPROY = 0;
    double SALPROYSIG = 0;
    double BASE_TAB = 0;
    double BASE_LIQ = 0;
    double F_SALINI = 0;
    rt::String<8> PERIODO1;
    std::int32_t F_REGRESO = 0;
    std::int32_t FSALIDAR = 0;
    std::int32_t DIASMESACT = 0;
    std::int32_t DIASMESSAL = 0;
    std::int32_t DIASMESREG = 0;
    double VLR_VACMES = 0;
    double DIAS_VACMES = 0;
    double VLR_VACSIG = 0;
    double DIAS_VACSIG = 0;
    double VLR_VACANT = 0;
    double DIAS_VACANT = 0;
    double VLR_VACANTS = 0;
    double DIAS_VACANTS = 0;
    double VLR_VACM = 0;
    double DIA_VACM = 0;
    double VLR_VACMT = 0;
    double DIA_VACMT = 0;
    std::int32_t TOPEMAXIBC = 0;
    double IBCSTOPE = 0;
    double IBC = 0;
    double DIA31INE = 0;
    std::int32_t FECHA = 0;
    double VLR_AUSET = 0;
    double DIA_AUSET = 0;
    double VALOR_VST = 0;
    double LEY1393 = 0;
    double IBCPROY = 0;
    double FINICPR = 0;
    std::int32_t FFINCPR = 0;
    double SALVARIABLE = 0;
    double SALHRSVARIA = 0;
    rt::String<8> PERIODOP;
    std::int32_t F_REG_RO = 0;
    std::uint8_t PERIDOANT = 0;
    rt::String<1> INDPER;
    rt::String<4> ANOPRDVAC;
    rt::String<2> MESPRDVAC;
    rt::String<2> PRDPRDVAC;
    double VLRCMPLTOVAC = 0;
    double SAL_ANT = 0;
    double DIAS_ANT = 0;
    std::int32_t FSIG = 0;
    std::int32_t ININOVEDAD = 0;
    std::int32_t FINNOVEDAD = 0;
    double DIAS_SAL_SIG = 0;
    double VLR_SAL_SIG = 0;
    double DIAS_INC_SIG = 0;
    rt::String<4> AGRUPACION;
    std::int32_t TIPOBASE = 0;
    rt::String<6> PERIODO;
    double BASEQMES = 0;
    double SALARIOMES1 = 0;
    double DIA_BAS = 0;
    double VLR_BAS = 0;
    double DIA_VAC = 0;
    double VLR_VAC = 0;
    double DIA_AUSE = 0;
    double VLR_AUSE = 0;
    double IBCPRD = 0;
    double IBCACU = 0;
    double DESANT = 0;
    double VLR_AUSER = 0;
    double DIAS_AUSER = 0;
    rt::Date F_SAL_RO{};    // the leave date kept while the policy runs
    rt::CString<11> TABLA;  // the concept's table class kept while the policy runs
};

// A month of the vacation base.
struct QmesEntry {
    rt::String<6> PERIODO;  // year and month, six digits
    double BASE = 0, VLR_AUSE = 0, DIA_AUSE = 0, VLR_VAC = 0, DIA_VAC = 0, VLR_BAS = 0, DIA_BAS = 0,
           SALARIO = 0;
};
// The contribution base of a month.
struct QibcEntry {
    rt::String<6> PERIODO;
    double IBC = 0;
    std::int32_t TOPEMAX = 0;  // the base was capped
    double IBCSTOPE = 0;       // the base before the cap
};
// The vacation value of a month, with its running sums.
struct Qvac1Entry {
    rt::String<6> PERIODO;
    double VLR_VAC = 0, DIA_VAC = 0, VLR_VACSUM = 0, DIA_VACSUM = 0;
};
// Hours of the absence base by date.
struct Qibc1Entry {
    rt::String<20> EMPLEADO;
    rt::String<5> TIPO;
    rt::Date F_IBC{};
    double HORAS = 0;
};
// A vacation record moved out of the vacation vector (every field of the record), with its
// month and marks.
struct LocqvacEntry : VacRecord {
    rt::String<2> MES;
    rt::String<1> SUMA, PAGO;
    rt::Date REGREAL{};  // date of the real return
};

struct Lq67s {
    Lq67sParams TBC;
    Lq67sLocals LOC;
    rt::String<4> CONCEPTOMEFT;  // the concept the worksheet row receives

    // ---- Work values (reals, and whole numbers where the policy counts or flags) ----
    double WBaseLqAlias = 0;
    double w_Base_T = 0;
    double w_Base_V = 0;
    double w_Vlr = 0;
    double Fact = 0;
    double VVac = 0;
    double w_Dias = 0;
    double W_DIASANT = 0;
    double W_DIASVA = 0;
    double W_DLABANT = 0;
    double IndDiasAnt = 0;
    double w_diasvac = 0;
    std::int32_t NEGATIVO = 0;
    double F_Ini = 0;
    double F_Fin = 0;
    double HrsDia = 0;
    double wDiaMesReal = 0;
    double wDiaMesRealT = 0;
    double w_vlr_liqO = 0;
    std::int32_t devol = 0;
    double WbaseSalin = 0;
    std::int32_t BUSCACTLMIN = 0;
    double VlrMinAjuste = 0;
    double w_Bas_LiqO = 0;
    std::int32_t SEGUIRMINIMO = 0;
    double DiastrabIng = 0;
    std::int32_t diasajustados = 0;
    double VlrMinimo = 0;
    double VSYSAL_MIN_LEGA = 0;
    double basetablaENT = 0;
    double basetablaDEC = 0;
    double N_salarios_Min = 0;
    double wTopMax = 0;
    double wTopMaxSalMesO = 0;
    double wTopMaxSalMes = 0;
    double APLICATOPE = 0;
    std::int32_t reviproy = 0;
    std::int32_t TOPEDAO = 0;
    double Porcentajeapl = 0;
    double ValorLiqo = 0;
    double W_vvac_DIA = 0;
    double fctl_cor = 0;
    std::int32_t PRD_DIF = 0;
    double W_DIASdIF = 0;
    std::int32_t LOCQVAC_n = 0;
    double F_SAL_R_ = 0;
    double F_REG_R_ = 0;
    double W_vvac = 0;
    double w_vlr_liq = 0;
    double BaseExcedente = 0;
    double BaseExcedenteT = 0;
    double w_DiasExced = 0;
    double w_Base_TOrf = 0;
    double wDiaMesOrg = 0;
    double w_DiasOrg = 0;
    double w_Bas_LiqAntTop = 0;
    double BaseMesAntTop = 0;
    std::int32_t QVAC1_n = 0;
    double BasicoAdel = 0;
    double w_Bas_Liq = 0;
    double diasMes = 0;
    double wDiaMes = 0;
    double w_base_proy = 0;
    std::int32_t CTOLIN = 0;
    std::int32_t VENCIMIN = 0;
    double SalarioMes = 0;
    double Wsaltopeado = 0;
    std::int32_t TopeadoSal = 0;
    std::int32_t CONTINUAREVTAB = 0;
    std::int32_t Contabla = 0;
    double xwvalor = 0;
    double xvalosum = 0;
    double sumabase = 0;
    double sumabaseant = 0;
    double w_Base_NSal = 0;
    double basetik = 0;
    double w_Base_NSalInt = 0;
    double w_Base_STope = 0;
    double w_Base_STopeAnt = 0;
    double FfinCtling = 0;
    double FiniCtling = 0;
    double DiasIngAnt = 0;
    double DiasTotales = 0;
    double wbaseant = 0;
    double basetabla = 0;
    std::int32_t w_TImp = 0;
    double DIASMESCOM = 0;
    double diasProy = 0;
    double DayF = 0;
    double OtraBaseAct = 0;
    double OtraBaseAnt = 0;
    double w_Base_NSalAnt = 0;
    double w_Base_NSalIntAnt = 0;
    double basetikant = 0;
    double HorasBaseBH = 0;
    double HorasBaseAnt = 0;
    double VVacLiq = 0;
    double BaseMes = 0;
    double w_Base_VST = 0;
    double Vlr_NS = 0;
    double Vlr_Inc = 0;
    double Dia_Inc = 0;
    double Dia_IncOrg = 0;
    double Vlr_Sln = 0;
    double Dia_Sln = 0;
    double Vlr_AUSE = 0;
    double Dia_AUSE = 0;
    double Vlr_VAC = 0;
    double Dia_VAC = 0;
    double Vlr_VACTMES = 0;
    double Dia_VACTMES = 0;
    double DIASLAB = 0;
    double DIASLABLiq = 0;
    double VVacSal = 0;
    std::int32_t APLICAFACTOR = 0;
    double FINI = 0;
    double W_DIASSIG = 0;
    double VVacAcu = 0;
    double VEFC_INI = 0;
    double VEFC_FIN = 0;
    std::int32_t siguevac = 0;
    std::int32_t XF = 0;
    double FFIN = 0;
    double FCTL = 0;
    std::int32_t sepaso = 0;
    double sumdia31 = 0;
    double dayFnl = 0;
    std::int32_t sumdia = 0;
    std::int32_t Mes = 0;
    double datefeb = 0;
    double FEB = 0;
    double w_DiasTotal = 0;
    double wTopMaxMes = 0;
    double wTopMaxDia = 0;
    double W_BasSalAnt = 0;
    double wHrsVac = 0;
    double WSalproAlias = 0;
    double ValorSubsAnt = 0;
    double w_valoresAPEIbc = 0;
    double FchIniIBC = 0;
    double FchFinIBC = 0;
    double w_Base_HrsTotG = 0;
    std::int32_t GLOQVAC_n = 0;
    double FchSalVac = 0;
    double FchRegVac = 0;
    double wVlrVacMlq = 0;
    double w_DiasL = 0;
    double W_DIASA = 0;
    double W_VlrApeIbcMesA = 0;
    double w_DiasMES = 0;
    std::int32_t VEFC = 0;
    double FsalRibc = 0;
    double year = 0;
    double month = 0;
    std::int32_t SIGUE = 0;
    std::int32_t SUMA = 0;
    std::int32_t PAGO = 0;
    double VACF_Sal_RC = 0;
    double wDiaNov = 0;
    double wDiaInc = 0;
    double wHrsAus = 0;
    double wDiaAus = 0;
    double Horas = 0;
    double Valor = 0;
    double wVLRVac = 0;
    double wHrsVac_ACU = 0;
    double Finiacu = 0;
    double Ffinacu = 0;
    double WSalproA = 0;
    double w_Base_VlrTotG = 0;
    double w_Base_VlrG = 0;
    double w_Base_HrsG = 0;
    double w_Base_VlrAcuG = 0;
    double w_Base_HrsAcuG = 0;
    double GuardaHrsDia = 0;
    double RoundApe = 0;
    double wFinAus = 0;
    double wFchIni = 0;
    double HrsAus = 0;
    std::int32_t HORSUM = 0;
    double Vlr_APE = 0;
    double FINI_ibc = 0;
    double APE_IBC = 0;
    std::int32_t encont = 0;
    std::int32_t exit_ = 0;
    std::int32_t o_ConPer = 0;
    std::int32_t sigueconper = 0;
    std::int32_t SALIRPORVAC = 0;
    std::int32_t periodoant = 0;
    double w_hrs_V = 0;
    double HorasJornada = 0;
    double HrsSumarBas = 0;
    double HrsrestarBas = 0;
    double w_SUMBas = 0;
    double w_rstBas = 0;
    double w_Base_VNeg = 0;
    double w_Base_VRev = 0;
    double salfijoper = 0;
    double PagAntAcu = 0;
    double PagActMLQ = 0;
    double BaseEstePrd = 0;
    std::int32_t W_REP = 0;
    std::int32_t PENDIENTE = 0;  // part of a line is held back
    double HorasBas = 0;
    double ValorBas = 0;
    double IBCVAC = 0;
    double Basetope = 0;
    std::int32_t FSalReal = 0;  // the real leave date of the vacation valued (GLO:FSALREAL)
    double QLOC_VLR_VAC = 0;    // value and days of one month handed to the vacation queue
    double QLOC_DIA_VAC = 0;
    rt::Date FchIni;                   // the first day of next month
    std::int32_t admitted_ranges = 0;  // vacation ranges the restriction lets through
    // The vacation records of the vector: the chain followed (its leave and return dates and
    // its real leave date), the real leave dates handed to the base of the month before (the
    // first found, the current one, the previous payment period's), the run's dates kept
    // while the records are walked, and the days before a later leave.
    std::int32_t FECHASAL = 0;
    std::int32_t FECHAREG = 0;
    std::int32_t FECHAREAL = 0;
    std::int32_t FSALREALO = 0;
    double FSALREALANT = 0;
    rt::Date F_SAL_R_WALK{}, F_REG_R_WALK{};
    double counted_leave = 0, counted_return = 0;  // the vacation's days inside the period
    // The hours per day of the salary before a leave and of an absence, the period record
    // kept while another is read, the absence hours counted and the day type reviewed.
    double TNMHRS_DIA = 0;
    rt::RecordSnapshot CPRRECORD;
    double WTTLHRS = 0;
    rt::String<5> WTIPDIA;
    // The absence range valued at the contribution base, and its value after and before the
    // integral salary's factor.
    rt::Date PFCHINI{}, PFCHFNR{};
    double W_VlrApeIbc = 0;
    double W_VlrApeIbcO = 0;
    std::int32_t no_hours_per_day = 0;  // the absence has no hours per day of its own
    // The enrolment the enrolment check found; blank when it found none or the concept is
    // conditioned on a job-title grouping instead.
    QeseEntry enrolment;

    // ---- Queues ----
    rt::Queue<QmesEntry> QMES;
    rt::Queue<QibcEntry> QIBC;
    rt::Queue<Qvac1Entry> QVAC1;
    rt::Queue<Qibc1Entry> QIBC1;
    rt::Queue<LocqvacEntry> LOCQVAC;

    // ---- The body and the admission (lq67s.cpp) ----
    void run();
    void LIQUIDAR();
    void LIMPIARMEFT();
    void MATRICULA();
    void VERCONDICIONADOR();
    void VERVACACIONES();

    // ---- The base of the period (lq67s_base.cpp) ----
    void period_base();
    // The vacation mode of a period without any base: true when the concept goes on (a
    // negative base turned positive, NEGATIVO 1).
    bool without_base_goes_on();

    // ---- The recording and the worksheet row (lq67s_posting.cpp) ----
    void MVTLIQ();
    void O_MVTLIQ_();
    void VERIFICATOPEPORVAC();
    void TOPEDEADO();
    void VERIFICATOPEVAC();
    void APORTESMESSGTE();
    void REGRESOVAC();
    void next_month_vacation_hours();
    void CREAR_MEFT();

    // ---- The contribution rate of a slice (lq67s_rate.cpp) ----
    void POR_TABLAIMPUESTOS();
    void POR_ESEAPORTE();
    void OTRATABLA();
    void CONVERTIR_VSY_MOND();

    // ---- The self-assessment check and February (lq67s_checks.cpp) ----
    void VERIFIQUEAMA();
    void FEBRERO();

    // ---- The cap revision and the contribution of a slice (lq67s_caps.cpp) ----
    void REVISA_TOPE();
    void VALIDA_TOPE();
    void BASEAPLICAR();
    void VERTOPEMAX();
    void VALIDATOPEMP();
    void VAREMPLEADO();
    void MULTIPLEEMP();
    void VETOPEOTRAMONEDA();
    void VERSIPROYECTATOPE();
    void BUSBASPROY();

    // ---- Hours and bases from the movement and the alias employees (lq67s_movement.cpp) ----
    void BASELQALIAS();
    void SALPROALIAS();
    void TOMAHRSMLQ();
    void BUSCARBASE_ANT();
    void VERPAGOSANTSUBS();
    void BUSCAR_BASE();
    void CARGAR_QMES();

    // ---- The solidarity and subsistence fund (lq67s_fund.cpp) ----
    void FNDCUENTA();
    void VERSIAPLICASUBSITENCIA();

    // ---- The minimum of the contribution base (lq67s_minimum.cpp) ----
    void CONTROLMINIMO();
    void PROYECTAR();
    void REPARTEMINIMO();

    // ---- The employer's assumed share and the earlier rate on an old vacation
    // (lq67s_adjustments.cpp) ----
    void ASUMEPORC();
    void RUTINA_MESTRI();
    void MESTRI_FRACCION();
    void MESTRI_NORMAL();

    // ---- The entry control, projections, hours of the base and February (lq67s_entry.cpp) ----
    void CTLINGRESO();
    void CONTROL_ING();
    void PROYECTA_BASICO_FALT();
    void FACTOR_PREST();
    void PROYECTA_HEON();
    void TOMAHRSBASEMLQ();
    void MANEJOFEBRERO();

    // ---- The vacation base (lq67s_vacation_base.cpp) ----
    void TOMARVACMESA();
    void BASE_VAC();
    void BASE_VAC_CALCULE();
    void FEBREROVAC();
    void VERIFICAVACMESSGT();

    // ---- The second stage of the month's base (lq67s_second_stage.cpp) ----
    void CONTINUA_2_LIQ();

    // ---- The base without cap, the other base and the non-salary base
    // (lq67s_other_bases.cpp) ----
    void BASESINTOPE();
    void OTRABASE();
    void BUSCAR_OTRABASE();
    void APLICAFACTOR_OTRABASE();
    void BASENOSALAR();
    void TIKETS();
    void BASE_NSALINT();
    void AGRUPA_INT();

    // ---- The rebuilt base of a month and its daily cap (lq67s_month_ibc.cpp) ----
    void CREA_QIBC();
    void CREA_IBC();
    void REV31INE();
    void TOPE_IBC();

    // ---- A vacation at the base of the month before its leave, split by month
    // (lq67s_month_vacation.cpp) ----
    void CALCULAIBC();
    void RECOMPONERDIAS();
    void CREA_QVAC1();
    void GRABA_QVAC1();

    // ---- The vacation base over its months and the refund (lq67s_month_spread.cpp) ----
    void DISTRIBUYE_QMES();
    void REVISA_DEV();

    // ---- The table of the concept: the pension law's and the seniority limit's
    // (lq67s_tables.cpp) ----
    void TABLA_LEY2381();
    void VERANTIG_();

    // ---- The vacation date vector (lq67s_vacation_vector.cpp) ----
    void CREARVECTORFECHAS();
    void VERIFICADIA31();
    void CONTAR_VFEC();
    void CUENTEFEBREROPORVACACIONES();
    void REVISAR_VAC();

    // ---- The vacation records of the vector and the salary before a leave
    // (lq67s_vacation_records.cpp) ----
    void MOVER_VAC_VECT();
    void REVSALANT();
    void CARGAR_CPR();
    void DIASSIG();
    void REVISAR_APE_INE();

    // ---- The vacation of the month (lq67s_month_vacation_days.cpp) ----
    void BUSCARVACMES();
    void TOMARVACMES();
    void POR_PER();
    void VALORICEDIASVAC();
    void VACACIONALPROM();
    void PAGVACMES();
    void CERARVECTOR();
    void BUSCARIBCAMA_ANTERIOR();

    // ---- The absences at the contribution base (lq67s_absences.cpp) ----
    void BASEAUSENTISMO_IBC();
    void CAL_O_AUSENIBC();
    void AUSENIBC_();
    void CONTINUA_APE();
    void MANEJO31();
    void SEGUIR();
    void TOMARHRS();
    void LEER_QIBC1();
    void CALCULO_IBC();

    // Appends the line to the trace file while the concept's "Debug" is on.
    void debug(const std::string& line) const;
    bool debugging() const;
    // The quotient; 0 for a zero divisor, with one trace line naming the policy, the
    // employee, the concept and the divisor.
    double ratio(double dividend, double divisor, std::string_view what) const;
};

}  // namespace contribution
