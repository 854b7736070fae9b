// The basic-salary policy's procedure: its parameter group, its work area and its
// routines. One Lq001 lives for one call (one concept of one employee); every routine is a
// member working on the same data, and any routine may end the whole procedure (end()).
// The routine families have their sources beside this header; the routines that later work
// brings are in payroll/pending.cpp. The struct is in a namespace of its own (not an
// anonymous one) because its routines span those sources.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace basic_salary {

// Thrown by end(): the procedure stops at once; LQ001 only releases its data.
struct EndOfProcedure {};

// The concept variables of the basic-salary concept, one field each, filled by the body
// or by the routine that reads them; blank or 0 until read.
struct Lq001Params {
    std::uint8_t N_VAR_PER = 0;
    rt::String<1> PM1PS1;  // "F": holidays are rest days
    rt::String<1> PM1PS2;  // "I": absences subtracted by day type
    rt::String<1> PM1PS3;
    rt::String<1> PM1PS4;
    rt::String<1> PM1PS5;  // "O": the grouping table does not inhibit
    rt::String<1> PM2PS1;  // "D": Sundays are rest days
    rt::String<1> PM2PS4;
    rt::String<2> USAHOR;
    rt::String<4> AGRUP_RST;
    std::uint8_t DEBUG = 0;
    rt::String<4> HCPRESTAR;
    rt::String<10> DIANORM;
    rt::String<1> CALENDARIO;
    rt::String<1> NPAG;
    rt::String<1> MNJNPAG;
    rt::String<1> CTRFCAMBIO;
    rt::String<12> DIASLAB;
    rt::String<1> RESPNOVREP;
    rt::String<4> AGR_CPT_AUS;
    std::uint8_t N_CON_PER = 0;
    rt::String<1> MANEJCONPER;
    rt::String<4> VCMTOCTR;
    std::int32_t FCTLCONTR = 0;  // a day number
    rt::CString<13> DIARESTAR;
    rt::CString<5> CPTDIARESTAR;
    rt::CString<5> PAGADIASFEB;
    rt::String<1> PAGPRDCOMP;
    rt::String<4> AGRUP_RSTA;
    rt::CString<5> CALEXCEDENTE;
    rt::String<4> AGRUP_EXCED;
    rt::CString<5> PAGACOMPLETO;
    rt::CString<5> NOBUSAPE;
    rt::CString<5> PAGSIEMPRE;
    rt::CString<5> SUMDIAFPRD;
    rt::CString<5> RESTARPORDIA;
    rt::CString<5> REVCNV;
    rt::CString<21> ESTRUCCNV;
    rt::CString<5> CNVPREST;
    rt::CString<5> PAGARSMIN;
    rt::String<4> CPTORMIN;
    rt::String<5> PROPDTRV;
    rt::String<5> REGPEND;
    rt::String<4> FECTIEMPO;
    rt::CString<5> SOLODIASFEB;
    rt::CString<5> SIEMPFEB;
    rt::String<5> CAMBSAL;
    rt::String<1> RESPNOVREPR;
    rt::CString<5> VERFEB_FANTG;
    rt::CString<5> ADIDIA31;
    rt::CString<5> FORZA_BAS_PEN;
    rt::CString<5> DSCTAHRSANTES;
    rt::String<1> ANTPERVAC;
    rt::String<1> CONPERIODO;
    rt::CString<5> VE_VAC;
    double HRSDIA = 0;
    rt::CString<5> NO_RESTAR;
    rt::CString<21> AGRVAC;
    rt::CString<5> LIQVACPAR;
    rt::String<5> VERDOMINGO;
    rt::String<5> DIASLABDOM;
    rt::String<5> TIPDIADOM;
    rt::String<12> DIASLABH;
    std::int32_t DIASSEM = 0;
    std::int32_t DIASHABSEM = 0;
    std::int32_t HORASCTL = 0;
    rt::CString<5> CTLFREG_R;
    rt::CString<5> LIQSOLVAC;
    rt::String<4> CPTOADIC;
    rt::String<14> CPTOPAGO;     // "Agrup_PromHrs"
    rt::String<14> CPTOPAGOANT;  // "Agrup_PromVlr"
    rt::String<14> AGRUP_CPT_AC;
    double TOPE = 0;
    double HRSLIQ = 0;
    double RESTDOMREG = 0;
    rt::CString<21> AGRUPPAG31;
    rt::String<4> VACPAR;
    rt::String<4> REVISADIASLABREG;
    rt::String<12> DIASLABREG;
    rt::String<5> REVFEBRERO;
    rt::String<5> MANEJOFEB;
    rt::String<5> APEF_ANTG;
    rt::String<5> BUSAUSFEB;
    rt::String<5> AFECVARING;
    rt::String<1> NPAGREP;
    rt::String<1> CTROLREG;
    double FACTOR_SAL = 0;
    rt::String<5> MNJPRIMLIQ;
    rt::String<5> VACPRIMLIQ;
    rt::String<5> REVISA_VAC;
    rt::String<20> TABLAPORC;
    rt::String<5> AJUSTMIN;
    rt::String<5> DESCFACT_PREST;
    rt::String<20> VALIDAAGRVAC;
    rt::String<20> AJUSHRSBAS;
    rt::String<20> AJUSTEBASICO;
    rt::String<4> AGRUP_AJUSTBAS;
    rt::String<4> AGRUP_BAS;
    rt::String<4> LIQCAMSAL;
    rt::String<4> MNJFEBVAC;
    rt::String<4> CPTMESANT;
    rt::String<4> VACANTPADC;
};

// A rest day of the period (the Sunday routines of the reported values).
struct QdomEntry {
    std::int32_t FECHA = 0;
    rt::String<4> WTIPDIA;
    double HRS = 0;
    rt::String<1> IND_FEST;
};

// A range of lost rest days, recorded under a concept of its own.
struct QdiasdEntry {
    std::int32_t FI = 0;
    std::int32_t FF = 0;
    rt::CString<5> TIPDIA;
    rt::CString<5> CPT;
    double HORAS = 0;
};

// One day of the vacation vector the day counter walks and clears.
struct VectorDay {
    rt::Date FECHA{};  // 0: empty or already counted
    rt::String<1> NORMAL;
    rt::String<1> VACACIONES;
    rt::String<1> WVAC;
    rt::String<1> DINERO;
    rt::String<1> COLA;
};

constexpr std::size_t kVectorDays = 90;

struct Lq001 {
    Lq001Params TBC;

    // ---- Procedure variables ----
    double HRSDIA = 0;  // HRSDIA$: hours of one working day for this concept
    double FACT = 0;    // FACT$: the employee's working-time factor
    std::int32_t W_REP = 0;
    std::int32_t SALIRPORVAC = 0;
    std::int32_t PASARPORVAC = 0;
    std::int32_t GLOQVAC_POS = 0;  // GLOQVAC#
    std::int32_t EXIT = 0;
    std::int32_t INHIBIR = 0;
    // The period dates as LQ001 found them (the GLO_ copies are the ones the posting steps
    // put back), the return date as found, when the walk started and of the last range.
    rt::Date LOC_F_INICIAL{}, LOC_F_FINAL{};
    rt::Date GLO_F_INICIALO{}, GLO_F_FINALO{}, GLO_F_INICIALOR{};
    rt::Date GLO_F_REG_R_O{}, GLO_F_REG_RO{}, GLO_F_REG_C{};
    // GRPLOC
    rt::String<60> PLTHRSFCT;
    rt::String<10> TIPOSDEDIAS;
    rt::String<1> PTIPDIA, WTIPDIA, TIPO;
    rt::String<1> CALENDARIO;  // "J" calendar days, "C" commercial 30-day months
    double HRS_LIQ = 0, HRS_TOT = 0, VLR_TOT = 0;
    // Subtractions after ("ACT") and before ("ANT") a salary change.
    double HRSBASACT = 0, HRSBASANT = 0;
    double DIAAUSACT = 0, DIAAUSANT = 0, HRSAUSACT = 0, HRSAUSANT = 0, DIAINCACT = 0, DIAINCANT = 0,
           HRSINCACT = 0, HRSINCANT = 0, DIAVACACT = 0, DIAVACANT = 0, HRSVACACT = 0, HRSVACANT = 0;
    double WHRSAUS = 0, WHRSTMP = 0;
    rt::Queue<QdomEntry> QDOM;
    rt::Queue<QdiasdEntry> QDIASD;
    std::int32_t DOMINGO = 0, FINI_DOM = 0, FFIN_DOM = 0, FFINS = 0, DIASING = 0;
    double LOC_HRSDIA = 0, LOC_DIASLAB = 0;
    double DIAS_N_VAR_PER = 0;
    std::string FILTRADO;  // statement text of the routines
    rt::String<4> CONCEPTO;
    double GLOW_VLR_LIQ = 0, GLOW_HRS_LIQ = 0, MINIMO = 0, RETOSAL = 0, HORASPROP = 0,
           VALORPROP = 0, VALORLIQ = 0, HORASEXC = 0, VLRTOTAL = 0, HRSTOTAL = 0, VLRSALACU = 0,
           HRSSALACU = 0, VLRJUSTACU = 0, HRSJUSTACU = 0, VLRJUSTB = 0, HRSJUSTB = 0;
    std::int32_t AJUSTEPESO = 0;  // 1 after a peso adjustment
    // Vacation cases.
    std::int32_t FEBVAC = 0;
    double HRSREST = 0;
    std::int32_t SUSP = 0;
    rt::Date LOC_F_REG_R_O{}, LOCO_F_SAL_R{}, LOCO_F_REG_R{};
    rt::Date FINI{}, FFIN{};  // the range handed to the net-working-day check

    // ---- Working numbers of the routines ----
    double DIAS_T_P = 0, dias_t_p_O = 0;
    double sumHORAS = 0;
    std::int32_t revisafebporf_antg = 0;
    double REVFEBias = 0;
    std::int32_t SALIR = 0;
    double WHrsPerdidas = 0;
    double GLOW_SALH_ACT = 0;
    double wDiaInc = 0;
    double w_Base_Hlq = 0, w_Base_d = 0, w_Base_dR = 0;
    double DiaRst = 0, DiaRstAnt = 0, DiaRstAct = 0;
    double W_DA = 0, W_DD = 0, WP = 0;
    double HrsLab = 0, DDisfrutados = 0, DsctaHrsAntes = 0;
    rt::Date FchIni{}, FchRstFin{}, FchSldR{}, Finicambisal{}, FCTLINI{};
    rt::Date GLOw_F_Cambio{}, Fechafinf{};
    std::int32_t DayF = 0;
    double HorastotalesChg = 0, W_HRSvAC = 0;
    std::int32_t restar = 0;
    std::int32_t diasvac = 0, PAGARREG = 0, SALIODESPUES = 0, PAGAVCA = 0, REGMES = 0,
                 COMPLETOMES = 0;
    double sumHORASENVIOVAC = 0;  // hours of the vacation batch, summed exactly
    std::int32_t DIASFEB = 0, DIASFEBVAC = 0, DIASFEBS = 0;
    // February completion: whether it applies, the month and date examined, the last day
    // of that February.
    std::int32_t SIGUEFEB = 0, Mes = 0;
    rt::Date f_final_feb{}, FechaFeb{};
    // Benefits factor, proportional pay by table and the minimum-wage floor.
    double Fact_Prest = 0, SalMes = 0, wBaseT = 0, SalMesProp = 0, SalMin = 0, xw_SalH_Act = 0;
    std::uint8_t w_TImp = 0;
    // Rounding adjustment.
    double liquidadoTotal = 0, DifLiquidado = 0, DIASLAB = 0, DECIMALES = 0;
    // Lost rest days: the start of the next range (normal mode) and of the rolling week,
    // the absences found in a range.
    rt::Date FINIR{}, FINIRT{};
    double AUSRANGO = 0;
    std::int32_t GRABAR = 1;  // 0 once the minimum-wage split has posted the concept
    double W_vlr = 0, HrsAgrAC = 0, HrsProm = 0, VlrProm = 0, Promedio = 0;
    // The vacation vector being walked and the dates left out of it.
    std::int32_t VEFC = 0;
    rt::Date VEFC_INI{}, VEFC_FIN{};
    std::array<VectorDay, kVectorDays> VECTORFECHA{};
    std::array<rt::Date, kVectorDays> FECHASBORRADAS{};
    // The subtraction by day type: the day type of the pass, the hours of a whole absence
    // day, whole absence days and incapacity days of the pass with their hours, the range
    // examined, the February complement of the absences with the last day an absence
    // covers and the last day of February.
    rt::String<32> wTipDia;
    double HrsDiaAus = 0, wDiaAus = 0, w_HrsInc = 0;
    rt::Date wFchIni{}, wFchFin{};
    std::int32_t sumdiaFebAu = 0;
    double wFinAus = 0;
    rt::Date datefeb{};
    // The vacation check: the range of the grouping check and what the grouping holds in it.
    rt::Date XFINI{}, XFFIN{};
    double VLR_VAC = 0;
    // The reported values: vacation hours and days to take off, before and from a salary
    // change.
    double w_HrsR = 0, wDiaVac = 0;
    std::int32_t DIASVACANT = 0, DIASVACACT = 0;

    // ---- The body (body.cpp) ----
    void run();
    [[noreturn]] void end();
    // Appends the line to the trace file while the concept's "Debug" is on.
    void debug(const std::string& line) const;
    bool debugging() const;
    // The concept code of the current entry.
    std::string concept_code() const;
    // n / d; with d 0 the quotient is 0 and one trace line names the routine and divisor
    // (`what`), the employee and the concept.
    double divide(double n, double d, std::string_view what) const;
    void VERCONDICIONADOR();
    void INHIBIRPAGO();
    void INHIBEPORAGR();
    void INHIBEPORTURNO();
    // True when OGR lists the employee under the concept's grouping and datum.
    bool BUSCAROGR();
    void BUSCAMB_DTRV();

    // ---- The period base (base.cpp) ----
    void CALC_BAS();
    void PRIMERALIQ();
    void REVESTUC_();
    void AGRUP_RSTA();
    void AGRUP_RST();
    void RESTA_BAS();
    void AJUSTE_HORAS();

    // ---- Salary change inside the period (salary_change.cpp) ----
    void VERIFICA_CAMBI_SAL();
    void VERCAMBIOSVACACIONES();
    void CAMB_NORM();
    void CAMBIO_();
    void CAMB_ANT();
    void RESTAROTRORD();

    // ---- Days of the period and contract end (period_days.cpp) ----
    void VAR_SYS();
    void VERVARSYS();
    void CONTROLCONTRATO();
    void CTROLRET();
    // Reports a failed statement of FILTRADO (ok false): a stop, or under the web host one
    // trace line, and the procedure goes on.
    void ERROR_SQL(bool ok);

    // ---- The vacation situation (vacation_days.cpp) ----
    void VE_VAC();
    void VEGLO_W_VAC();
    void ENVACACIONES();
    void CONTAR_VFEC();
    void CONTAR_VFECDISFRUTADOS();

    // ---- Around a leave for vacation (vacation_leave.cpp) ----
    void VERENVIOVAC();
    void SALIODESPUESPERIODO();
    void SALIDASINCAMBIO();
    void SALIOANTESPERIODO();
    void SALIOENPERIODO();
    void POR_PAGAVCA();
    void SALE4();
    void PAGARCOLASALIDA();
    void VACAATRASADAS();

    // ---- After a return from vacation (vacation_return.cpp) ----
    void REGRESO();
    void VAC_SUS();
    void LIQUIDAR_REGRESO();
    void REVISA_NOV();
    void SALIOENPRD_REGRESOANTES();
    void CALCULAFINALPERIODO();

    // ---- Posting (posting.cpp) ----
    void FINCPTBAS();
    void OTROCPT();
    void GENERADIASPERDIDOS();
    void O_MVTLIQ_();

    // ---- February completion and day 31 (february.cpp) ----
    void REVFEB();
    void PAGPRDCOM();
    void MANEJOFEB();
    void SIEMPREFEB();
    void MANEJOFEBRERO_PORVAC();
    void MNJFEBVAC();
    void VEDIA31();

    // ---- Adjustments before a value is posted (adjustments.cpp) ----
    void FACTOR_PREST();
    void PAGARSMIN();
    void PROPORCIONAL();
    void PROPOR_DTRV();
    void PROPOR_PRUVIK();
    void AJUSTMIN();

    // ---- The month's rounding adjustment (rounding.cpp) ----
    void AJUSTE_BASICO();

    // ---- Lost rest days (lost_days.cpp) ----
    void PIERDEDIAS();
    void PIERDEDIASNORMAL();
    void PIERDEDIASCRES();

    // ---- Basic hours above the reported ones (excess.cpp) ----
    void REVISA_EXCEDENTE();
    // Records the current value directly: rounded by the concept's code, added to the
    // employee's earnings, over the period as found.
    void O_GRABMVTO();

    // ---- Absences and incapacities by day type (absences.cpp) ----
    void RESTAR_();
    void REST_AUSINC();
    void BSCAUS();
    void BUSCARNVN_();
    void SUMA_NVN(const std::string& concept_code);
    void CONTROLA_INCPACIDAD();
    void REST_FEB();
    // The last day whose absences and incapacities come off the period: its end, but the
    // 30th of a commercial month.
    rt::Date last_counted_day() const;

    // ---- Whether a vacation keeps the concept from being paid (vacation_check.cpp) ----
    void VERVACACIONES();
    void VALIDAR_BAS_VAC();
    void REVFEBRERO_PORVAC();

    // ---- Reported novelties (reported.cpp) ----
    void VALORESREPORTADOS();
    void VACVALORESREPORTADOS();
    void VACRESTBAC();
    void RESTARPORPM1PS2I();
    void RSTVACCONCAMBIO();
    void DIASVAC_CAMBIO();
    void RSTVACSINCAMBIO();
    void DIASVAC_SINCAMBIO();
    void CONTROLF_CAMBIO();
    void VERDOM();
    // Runs `step` once, or once per vacation range of GLOQVAC with that range's dates and
    // state when the employee has several (GLO.W_VAC 9); the state is put back after.
    template <typename Step>
    void for_each_vacation(Step step);
};

// Shared helpers of the routine sources.
// The text clipped and upper-cased: the form switches are compared in.
std::string up(std::string_view text);
// Days from `from` to `to` (exclusive of `to`): commercial in a commercial calendar.
std::int32_t days_before(const Lq001& p, rt::Date from, rt::Date to);
// The dates from `from` to `to` (both included) whose day of the month is 30 or less.
double commercial_dates(rt::Date from, rt::Date to);

}  // namespace basic_salary
