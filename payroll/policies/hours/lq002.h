// The hour-valued novelty policy's procedure: its parameter group, its work area and its
// routines. One Lq002 lives for one call (one concept of one employee, or one hour-valued
// part of the basic salary); every routine is a member working on the same data. The
// routine families have their sources beside this header. The struct is in a namespace of
// its own (not an anonymous one) because its routines span those sources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

struct TabNEntry;

namespace hour_novelty {

// Thrown by end(): the procedure stops at once; LQ002 only releases its data.
struct EndOfProcedure {};

// The concept variables of the hour-valued concept, one field each, filled by the routine
// that reads them; blank or 0 until read (the group is cleared for every call).
struct Lq002Params {
    rt::String<1> PM1PS1;  // "I": shift surcharge
    rt::String<1> PM1PS2;  // "R": novelties reduced by absences
    rt::String<2> TURNO;   // the shift that carries the surcharge
    double VLR_1 = 0;      // surcharge factor 1 + VLR_1 / VLR_2
    double VLR_2 = 0;
    rt::String<1> FCAMBIO;  // salary change handling: "I", "M", "A", "H"
    std::uint8_t DEBUG = 0;
    rt::String<1> PROCNEG;
    rt::String<5> PROMEDIO;
    rt::String<4> AGRUP_CPT_BH;
    rt::String<4> AGRUP_CPT_BA;
    rt::String<1> OPERFACTS;
    double FACTOR1 = 0;
    rt::String<1> TPFACTOR2;
    rt::String<2> TIPBASE;
    rt::String<1> BASEORIGEN;
    double BASE = 0;
    rt::String<1> VLRPRDANT;
    rt::Date FINIACU{};
    rt::Date FFINACU{};
    rt::String<4> AGRUP_CPT_VS;
    rt::String<4> AGRUP_CPT_HS;
    rt::String<1> MNJVLRFIJO;
    double VLRFIJO = 0;
    rt::String<1> TIPCLD;
    double FACTORBH = 0;
    rt::String<1> CALCULABOR;
    rt::String<20> LABORTGE;
    double VALORTGE = 0;
    rt::String<1> MNJOFACT;
    double FACTORADC = 0;
    rt::String<1> MNJTOPE;
    double TOPE = 0;
    rt::CString<5> CPTOTP;
    rt::CString<5> TPTOPE;
    rt::CString<5> SALOFICIO;
    rt::CString<5> APLICAFLEXIBLE;
    rt::CString<5> TPPORC;
    double PORCSS = 0;
    rt::CString<5> CPTHEF, CPTIPE, CPTIPC;
    double FACT_PRES = 0;
    rt::String<1> RESTVAC;
    std::uint8_t N_CON_PER = 0;
    rt::String<1> MANEJCONPER;
    rt::String<5> SUMACUPO;
    rt::String<5> TPCALCCUPO;
    double PLUS = 0;
    rt::CString<21> SALARIOSTOPE;
    double NSALTOPE = 0;
    rt::CString<5> LABPORSALHRS;
    std::uint8_t N_VAR_TRAB = 0;
    rt::CString<5> NOPAGHRS, TOPEAUS, MESCAL;
    rt::String<4> AGRUP_CPT_RE;
    rt::CString<5> RELIQUIDA, LIQSIEMPRE;
    rt::String<1> NPAG;
    rt::CString<5> TPBASE;
    double HRSMES = 0;
    rt::CString<21> AGRUPTOPEHRS;
    rt::CString<5> PAGARSMIN;
    rt::String<4> CPTORMIN;
    rt::String<1> MNJNPAG;
    rt::String<5> LIQINDV;
    rt::String<4> AGRUPEMPMD, AGRUPEMPMM, PAGFRACCION;
    rt::String<1> VERAUSPRD;
    rt::String<8> TIPAUS;
    rt::String<5> VER31VAC, PROPDTRV;
    rt::CString<5> PROPORCIONAL, DIARESTAR;
    rt::String<4> AGRUPFLEX;
    rt::CString<5> CPTDIARESTAR, CPTDIARDOM, CTLMINIMO;
    double VLRMINIMO = 0;
    rt::CString<5> MNJDIASING, CTRFCAMBIO, PAGADIASFEB;
    rt::String<4> TIPSALFLEX;
    rt::CString<5> SOLOMINIMO;
    rt::String<4> AJUSTMIN, APLICAFACT;
    rt::String<20> TABLAPORC, REVF_NOVEDAD;
    std::int32_t DIASACU = 0;
    rt::String<4> TIPPROM, REVJORN;
    double NROMESES = 0;
    rt::String<4> SOLOACU, CTROLHRSBAS;
    rt::String<20> TPFACTORADC;
    rt::String<1> GRABAFNVN;
    rt::String<5> SALDIASEM;
    rt::String<4> CTROLPRODUCT;
    // The law's surcharges the hour carries ("HED", "RN+RDF"), each at its rate in force on
    // the novelty's date (RLG), and whether the hour itself is paid besides ("S").
    rt::CString<41> RECARGOSLEY;
    rt::String<1> HORAORDINARIA;
};

// The fields of a novelty that travel with its own line (the recording step reads them
// from the novelty queue's buffer): kept for the novelty being valued and the one read
// ahead.
struct NoveltyExtras {
    double HORAS = 0;
    double VALOR = 0;
    double BASE = 0;
    rt::Date FECHA_INICIO_DATE{};
    rt::Time FECHA_INICIO_TIME{};
    rt::Date FECHA_FINAL_DATE{};
    rt::Time FECHA_FINAL_TIME{};
    double PORC_F_SOLIDARIDAD = 0;
    double PORC_F_SUBSISTENCIA = 0;
    double PORCENTAJE = 0;
    std::uint8_t SAL_INT = 0;
    std::uint8_t TIPO_INCAPACIDAD = 0;
    double VALOR_F_SOLIDARIDAD = 0;
    double VALOR_F_SUBSISTENCIA = 0;
    rt::Date F_NOVEDAD{};
    rt::Date F_P_LIQ{};
};

// A line held for reliquidation, in cost-centre and loan order.
struct QrelEntry {
    rt::String<20> CCOSTO;
    rt::String<20> N_PRESTAMO;
    double HORAS = 0;
    double VALOR = 0;
};

struct Lq002 {
    Lq002Params TBC;

    // ---- Work values of the call ----
    double wFctPag = 0;      // wFctPag$: the pay factor (the concept's factor to begin with)
    double OWN_FACTOR = 0;   // the concept's own factor ("MnjOFact"), 0 without one
    double Fact = 0;         // Fact$: the working-time factor
    double FACTOR = 1;       // LOC:FACTOR: the additional factor
    double W_SALHACT = 0;    // W_SALHACT$: the hourly value that is paid
    double w_SalH_Ant = 0;   // w_SalH_Ant$: the hourly salary before the period's change
    rt::Date XW_F_CAMBIO{};  // GLO:Xw_F_Cambio$: the change date that splits the hours
    rt::Date SAVED_F_CAMBIO{};
    std::int32_t CONNVN = 0;  // 1 when the employee has a novelty of the concept
    long POS = 0;             // the novelty position the valuation starts at
    // The employee's hourly salaries as this call values them: the salary globals, scaled
    // by the working-time factor under "RevJorn". The globals themselves are left alone,
    // so a novelty is valued the same whatever concept ran before it.
    double SALH_ACT = 0;
    double SALH_ANT = 0;
    double JORN_FACT = 1;  // the factor "RevJorn" scales by (1 when it is off)
    // Grouped valuation: hours and values of the group, the labour value of piece work.
    double W_HRS = 0, W_HRS2 = 0, W_VLR = 0, VALOR = 0;
    double LABOR_VALUE = 0;
    // The group's hours as they are priced: each novelty's hours times its own shift
    // surcharge (1 off the shift), before and from the salary change and without one.
    double PRICED_BASA = 0, PRICED_BASD = 0, PRICED_HRS2 = 0;
    rt::String<5> LABOR;
    NoveltyExtras TBNGRUPO;   // the novelty being valued
    NoveltyExtras TBNIGRUPO;  // the novelty read ahead
    rt::Queue<QrelEntry> QREL;
    // True once a division of the line's valuation had no divisor: the line is passed
    // over with a run message. The averages of the call set CALL_DIVISION_FAILED, which
    // every line of the call inherits (unless the averages run again for each novelty).
    bool DIVISION_FAILED = false;
    bool CALL_DIVISION_FAILED = false;
    bool POSTED = false;  // the minimum-wage split recorded the line itself

    // ---- Work values of the averages ----
    double W_BASE_V = 0, W_BASE_H = 0, w_VlrAgr = 0, BaseHora = 0, BASE_ = 0;
    double LOC_W_SALH_ANT = 0, LOC_W_SALH_ACT = 0, SALARIOMES = 0, SALARIOMES100 = 0, DIAS = 0;
    rt::String<4> AGRUPA;
    rt::CString<5> ASOCIACION;
    rt::String<20> CPTOASE;
    std::string FILTRADO;

    // ---- The entry and the posting (entry.cpp) ----
    void run();
    [[noreturn]] void end();
    void debug(const std::string& line) const;
    bool debugging() const;
    std::string concept_code() const;
    void LIQUIDA();
    void CARGA_TBN();
    // True when the period condition lets the concept be computed.
    bool VERCONDICIONADOR();
    bool VERVACACIONES();
    void FACTORES();
    void MVTLIQ();
    void O_MVTLIQ_();
    // The surcharge factor of a novelty worked on the concept's shift; 1 for any other.
    double shift_factor(std::string_view shift) const;
    // n / d, or 0 with one trace line and the line passed over when d is 0.
    double divide(double n, double d, std::string_view what);
    // The line cannot be valued: one run message; nothing is posted.
    void pass_over_line();
    // The pay factor of an hour worked on `day` by the law's surcharges of "RecargosLey";
    // false, with a counted failure naming the employee, the concept and the rate missing,
    // when a surcharge has no rate in force on the day.
    bool legal_factor(rt::Date day, double& factor);
    // The hourly salary of an hour worked on `day`, from the call's `hourly`: the salary
    // before the period's change for a day before it, over the month's hours of the day.
    double hourly_on(rt::Date day, double hourly) const;
    bool rest_day_rate_allowed(rt::Date day);
    bool carries_key(std::string_view key) const;
    void night_hours_of_schedule(TabNEntry& n);

    // ---- Grouped valuation (grouped.cpp) ----
    void LIQUIDA_NVN();
    void VALORIZA();
    void TIPO_CAMBIO(double hours, double priced);
    void CALCULABOR();
    void LIQ_CCOSTO();
    void BUSCARSALOFI();

    // ---- Individual valuation (individual.cpp) ----
    void LIQUIDA_IND();

    // ---- Salary averages (averages.cpp) ----
    void PROMEDIOS_();
    void PROMEDIOP();
    void PROMEDIOHP();
    void SAL_ANT();
    void PROMEDIOBH();
    void ASO_();
    void PROMEDIOVF();
    void PROMEDIOF();
    void PROMEDIOPR();
    void PROMEDIOBF();
    void PROMEDIOSF();
    void PROMEDIOVT();
    void PROMEDIORP();
    void PROMEDIOSE();
    void PROMEDIOPS();
    void PROMEDIOEMPM();
    void VERSALARIOFLEXIBLE();
    void PROMEDIOMIN();
    void PROMEDIOFLEX();
    void BAS_ANT();
    void BAS_ANT_PRD();
    void BAS_ANT_FECHA();
    void salary_before_last_change();
    void PROMEDIOPP();
    void PROMEDIOMACP();
    void BASE_NVN_ACT();
    void PROMEDIOBA();
    void PROMEDIOBM();
    // False when the association or its concept is not named (the end is not traced).
    bool PROMEDIOASE();

    // ---- Caps of a group line (caps.cpp) ----
    void TOPE_();
    void CONTROLESALMINIMOS();
    void SIGUETOPEHORAS();
    void TOPEHRSNPAG();
    void PROPOR_PRUVIK();

    // ---- Reliquidation of the period's hours (reliquidation.cpp) ----
    double HRS_REL = 0, VLR_REL = 0, DIFERREL = 0;  // the held lines' hours and values
    // The hours of the line being held as it was valued, before the unpaid-hours rule
    // took them off the line that is recorded.
    double HELD_HOURS = 0;
    void RELIQUIDA();
    void REV_RELIQU();

    // ---- Flexible-salary lines (flexible.cpp) ----
    double CUPOTOTAL = 0, Porctje = 0, ValorIpe = 0;
    rt::CString<21> TIPOSERVICIO;
    void FLEXIBLE();
    void CALCULACUPOTOTAL();
    // Porctje$ of the concept's own "TpPorc" (a fraction: 1 is the whole value).
    void VERPORCENTJE(const std::string& code);
    void SEGUMATRICULA(const std::string& code, const std::string& kind);
    void IPE_();
    void IPC_();
    void HEF_();
    // Posts the flexible line of the hours H under the concept given (through O_MVTLIQ_).
    void post_flexible_line(std::string_view code, double hours);

    // ---- Absences of the period, lost Sundays, Sunday surcharges (absences.cpp) ----
    double wHrsAusT = 0;  // absence hours of the novelty being reduced
    void BUSCARAUSPRD(double& hours, double& value);
    void REV_NOV(rt::Date day, const std::string& day_type);
    void RESTARTIEMPO();
    // The hours of the Sundays lost through absences in their week.
    double PIERDEDIAS();
    void PAGARECARGOSDOM();

    // ---- Compensated leave (compensated_leave.cpp) ----
    double HRS_INI = 0, VLR_INI = 0, HORASLIQ = 0, HORASCPT = 0, VALOR_LIQ = 0;
    void LICENCIA_REM_COMP();
    void CREAR_APEC();

    // ---- Minimum-wage split, proportional pay, February (proration.cpp) ----
    double MINIMO = 0, RETOSAL = 0;
    rt::Date F_INI{};
    std::int32_t DIASLAB = 0;
    double VALORPROP = 0, HORASPROP = 0;
    void PAGARSMIN();
    void PROPORCIONAL();
    std::int32_t MANEJOFEBRERO();
    void CONTROLF_CAMBIO();

    // Records the line with O_MVTLIQ under another concept code, given back afterwards.
    void record_under(std::string_view code);
};

// Shared helpers of the routine sources.
// The text clipped and upper-cased: the form switches are compared in.
std::string up(std::string_view text);
// The novelty's extra fields, after a novelty without a percentage took the concept's
// surcharge ((factor - 1) x 100) in the buffer given.
NoveltyExtras extras_with_percentage(::TabNEntry& n);
// Puts the kept extra fields back into the novelty.
void put_extras(const NoveltyExtras& x, ::TabNEntry& n);
// The line's loan number: the first 12 characters of GLO.TBW, set or read.
void set_loan(std::string_view loan);
std::string loan_of_line();

}  // namespace hour_novelty
