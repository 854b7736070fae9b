// The day-count allowance policy's procedure: its 127-field variable group, its working
// values and its routines. One Lq26a lives for one call (one concept of one employee);
// every routine is a member working on the same data. The body and the value per period
// are in lq26a.cpp, the conditions and the full month in lq26a_conditions.cpp, the posting
// and refunds in lq26a_posting.cpp, the day count in days.cpp, the payment by time in
// lq26a_time.cpp, the payment by caps in lq26a_caps.cpp, the average in lq26a_average.cpp,
// the range's days and cuts in lq26a_range.cpp, the subtractions in lq26a_absences.cpp, the
// Sunday control in lq26a_sundays.cpp and the reliquidation in lq26a_reliquidation.cpp. The struct
// is in a namespace of its own (not an anonymous one) because its routines span those sources.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/lq26a_variables.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace daycount_allowance {

// The concept variables, in the group's order (the variable each is read from); blank or
// 0 until the step that needs it reads it.
struct Lq26aParams {
    rt::String<4> AGRUP_CPT_BH;        // "Agrup_Cpt_BH"
    rt::String<4> AGRUP_CPT_BV;        // "Agrup_Cpt_BV"
    std::uint8_t N_CON_PER = 0;        // "N_Con_Per"
    std::uint8_t N_VAR_PER = 0;        // "N_Var_Per"
    std::uint8_t N_VAR_SYS = 0;        // "N_Var_Sys"
    rt::String<1> PM1PS1;              // "Pm1Ps1"
    rt::String<1> PM1PS2;              // "Pm1Ps2"
    rt::String<1> CTL_MIN;             // "Ctl_min"
    rt::String<4> AGRUP_MIN;           // "Agrup_Min"
    rt::String<4> DATO_MIN;            // "Dato_Min"
    rt::String<4> AGRUP_TIEMPO;        // "Agrup_Tiempo"
    rt::String<4> DATO_TIEMPO;         // "Dato_Tiempo"
    rt::String<4> AGRUP_DIAS;          // "Agrup_Dias"
    rt::String<4> DATO_DIAS;           // "Dato_Dias"
    rt::String<4> PAGA_MIN;            // "Paga_min"
    rt::String<4> PAGA_TIEMPO;         // "Paga_Tiempo"
    rt::String<4> PAGA_DIAS;           // "Paga_Dias"
    rt::String<4> BASE_MES;            // "Base_mes"
    rt::String<4> AGRUP_SCTL;          // "Agrup_Sctl"
    rt::String<4> DATO_SCTL;           // "Dato_Sctl"
    std::uint8_t DEBUG = 0;            // "Debug"
    double VLR_SUB = 0;                // "Vlr_Sub"
    rt::String<1> NPAG;                // "Npag"
    double VLRTOPE = 0;                // "VlrTope"
    double TIEMPOTOPE = 0;             // "TiempoTope"
    rt::String<1> REDONDEOBASE;        // "RedondeoBase"
    rt::String<1> TIEMPOIGUAL;         // "Tiempoigual"
    rt::String<2> RESTVAC;             // "RestVac"
    rt::String<4> AGRUPLICENCIAS;      // "AgrupLicencias"
    double RESTATEMPORAL = 0;          // "RestaTemporal"
    rt::CString<13> TPTOPE;            // "TpTope"
    rt::String<4> AGRUPTOPE;           // "AgrupTope"
    rt::String<12> TPORDINARIO;        // "TpOrdinario"
    rt::String<20> AGRUPEMP;           // "AgrupEmp"
    double VLRAGRUPEMP = 0;            // "VlrAgrupEmp"
    rt::String<12> TIPOSDEDIAS;        // "TiposdeDias"
    rt::String<1> BUSINCPRDANT;        // "BusIncPrdAnt"
    rt::CString<5> TIPSALTOP;          // "TipSalTop"
    rt::String<4> PAGA_MES;            // "Paga_Mes"
    rt::CString<5> BUSCAPRILIQ;        // "BuscaPriLiq"
    std::int32_t DIASMES = 0;          // "DiasMes"
    rt::CString<5> PROPORFACT;         // "ProporFact"
    rt::String<4> AGRUP_CPT_AC;        // "Agrup_Cpt_AC"
    rt::String<1> MNJDIATNM;           // "MnjDiaTNM"
    rt::String<1> DESDIASCOM;          // "DesDiasCom"
    rt::CString<5> AGRUP_NPAG;         // "Agrup_NPag"
    double OTROSUBSIDIO = 0;           // "OtroSubsidio"
    rt::CString<5> CPTOTROSUBSIDIO;    // "CptOtroSubsidio"
    rt::CString<21> SALARIOSTOPE;      // "SalariosTope"
    double NSALTOPE = 0;               // "NSalTope"
    rt::CString<2> TIPCLD;             // "TipCld"
    double DIASANTES = 0;              // "DiasAntes"
    rt::CString<5> TPVLRAUX;           // "TpVlrAux"
    rt::CString<5> CPTNPAG;            // "CptNPag"
    rt::CString<5> VERIFICACONPER;     // "VerificaConper"
    rt::CString<5> TIPODEDIASINC;      // "TipodeDiasInc"
    rt::CString<5> DIASLAB;            // "DiasLab"
    rt::CString<5> CTLDIASMES;         // "CtlDiasMes"
    rt::CString<5> RESTABAS;           // "RestaBas"
    rt::CString<5> AGRRESTABAS;        // "AgrRestaBas"
    rt::CString<5> DIASVAC;            // "DiasVac"
    rt::String<1> RELIQUIDA;           // "Reliquida"
    rt::String<4> AGRUP_REL;           // "Agrup_Rel"
    rt::String<2> TIPREL;              // "TipRel"
    rt::String<4> CPTO_DEV;            // "Cpto_dev"
    rt::CString<5> GRBHORAS;           // "GrbHoras"
    rt::String<1> CTLINGMA;            // "CTLINGMA"
    rt::String<5> DIVISOR;             // "Divisor"
    rt::String<5> PAGENVAC;            // "PagEnVac"
    double TOPEMAX = 0;                // "TopeMax"
    rt::String<5> VERSALBAS;           // "VerSalBas"
    rt::CString<5> RESTADIASVACFEB;    // "RestaDiasVacFeb"
    rt::CString<5> RESTAAPE;           // "RestaApe"
    rt::CString<5> CTROLDIA31;         // "CtrolDia31"
    rt::String<4> AGRUP_CPT_HB;        // "Agrup_Cpt_HB"
    rt::String<5> VERDOMINGO;          // "VerDomingo"
    rt::String<5> DIASLABDOM;          // "diasLabDom"
    rt::String<5> TIPDIADOM;           // "TipDiaDom"
    rt::String<12> DIASLABH;           // "DiasLabH"
    std::int32_t DIASSEM = 0;          // "DiasSem"
    std::int32_t DIASHABSEM = 0;       // "DiashabSem"
    std::int32_t HORASCTL = 0;         // "HorasCtl"
    rt::String<5> PROYJORN;            // "ProyJorn"
    rt::CString<5> MNJNPAG;            // "MnjNpag"
    rt::CString<5> CPTREPORTADO;       // "CptReportado"
    rt::CString<5> MNJDIASLAB;         // "MnjDiasLab"
    rt::String<5> AGRUP_BASIC;         // no variable: stays blank
    rt::String<5> AGRUP_EXTR;          // "Agrup_Extr"
    rt::String<5> DIASNETOS;           // "DiasNetos"
    rt::String<5> SIEMPDIAS;           // "SiempDias"
    rt::String<5> PROPVAC;             // "PropVac"
    rt::CString<5> PAGAVACDIA31;       // no variable: stays blank
    rt::CString<5> PROYTOPE;           // "ProyTope"
    double TIEMPOCTL = 0;              // "Tiempoctl"
    rt::CString<5> BUSCAVAC;           // "BuscaVac"
    rt::CString<21> AGRUPVAC;          // "AgrupVac"
    rt::CString<5> VER_TOPE_SALARIOS;  // "Ver_tope_Salarios"
    rt::String<4> DIVNSALTOPE;         // "DivNSalTope"
    rt::String<4> LIQESSO;             // "LiqESSO"
    double PORCSUB = 0;                // "PorcSub"
    rt::String<5> TPPAGO;              // "TpPago"
    rt::String<4> TUMDOM;              // "TumDom"
    rt::String<4> AGRUPDOM;            // "AgrupDom"
    rt::String<4> MNJFEBRERO;          // "MNJFEBRERO"
    rt::String<4> PAGADIA31;           // "PagaDia31"
    double DIVISORDIAS = 0;            // "DivisorDIAS"
    double DIASTLL = 0;                // "Diastll"
    rt::String<4> CPTOTRO;             // "CptOtro"
    rt::String<4> TOPEHORASRL;         // "TopeHorasRL"
    rt::String<4> REVLQNEG;            // "RevLqNeg"
    rt::String<4> AGRUPNVN;            // "AgrupNVN"
    rt::String<4> HRSVACFACT;          // "HRSVacFact"
    double VLRAUXILIO = 0;             // "VlrAuxilio"
    rt::String<4> CTLVLRPAGADO;        // "CtlVlrPagado"
    rt::String<4> CTLBASE_TOPE;        // "CtlBase_tope"
    rt::String<1> APLICAFACTOR;        // "AplicaFactor"
    rt::String<5> TPPROMEDIO;          // "TpPromedio"
    rt::String<5> CPTASO;              // "CptAso"
    rt::String<20> EMPASOCIACION;      // "EmpAsociacion"
    rt::String<4> APLICAFACTSALPRO;    // "AplicaFactSalpro"
    rt::String<4> RESPPRIMLIQ;         // "RespPrimliq"
    rt::String<5> LIMITAHRS_TNM;       // "LimitaHrs_Tnm"
    double TOPEMINIMO = 0;             // "TopeMinimo"
    rt::String<4> LIQHRSPRD;           // "LiqHrsPrd"
    std::int32_t FCORTE = 0;           // "Fcorte"
    double HRS_DIAANT = 0;             // "Hrs_DiaAnt"
    std::int32_t CTROLFECHANT = 0;     // "CtrolFechAnt"
};

// One rest day the day count considers.
struct QdomEntry {
    rt::Date FECHA{};
    rt::String<4> WTIPDIA;
    double HRS = 0;
    rt::String<1> IND_FEST;
};

// Thrown by a refund that ends the call at once.
struct CallEnded {};

struct Lq26a : policy::Frame {
    Lq26aParams TBC_;
    double W_LQ = 0, W_LH = 0;
    std::int32_t W_REPBAS = 0;
    std::uint8_t SWCOND = 0;          // 0 no period condition, 1 holds, 2 fails
    rt::CString<2> IND_P_LIQ;         // "1": the employee's first payment
    rt::String<5> INDDIASPEND;        // "1": the pending days of an earlier month are paid
    rt::Date F_INICIAL{}, F_FINAL{};  // their range
    rt::CString<5> PAGA;              // payment routine: "T", "D", "MC", "M" or blank
    double SUBSIDIO_TRANSP = 0;
    double TNMHORS_POR_MES = 0;
    double HRSDIA = 0;
    double BASE_MES = 0, VLRTOPE = 0, SALBASCOMPARA = 0, VLRTOP_ = 0;
    double HORAS_T = 0, W_BASEREDO = 0;
    double DIVISORDIAS = 0;
    std::int32_t PAGOTRO = 0;  // 1: posted under "CptOtro"
    rt::String<4> CONCEPTO, CPTO;
    rt::String<1> TIPOCPT, CPTTIPO;
    rt::CString<21> AGRUPACION_LQE;
    double Fact = 0, Sal_Pro = 0, Sal_Bas = 0, Promedio = 0;
    std::int32_t NOCON = 0;  // 1: a period condition exists and this is a first payment
    std::int32_t w_finmes = 0;
    std::int32_t agr = 0;  // 1: an employee grouping chose the payment routine
    std::int32_t SALIRPORVAC = 0;
    std::int32_t retiro = 0, diasadc = 0;
    double VlrTop = 0, SUPTOP = 0, VlrPAg = 0;
    double wHorasAusencia = 0;
    rt::Date FINICIAL{}, FFINAL{};
    // The day count (days.cpp).
    rt::Date f_ini{}, f_fin{}, f_INI_O{};
    double wTtlDia = 0, wDiaAus = 0, wDiaInc = 0, wDiaVac = 0, whrsAus = 0;
    std::int32_t wDiaIng = 0, DOMREST = 0, sumdia = 0;
    double HORSdom = 0, DIASTOT = 0, Diahablab = 0, HRSRESTDOM = 0;
    double VS = 0, RstDia = 0, DiasPagar = 0;
    rt::Queue<QdomEntry> QDOM;
    // The payment by time (lq26a_time.cpp).
    double w_Base_H = 0, w_Base_AH = 0, w_Acu_H = 0;  // base hours, the period's, earlier
    double Base = 0;                                  // the control base in hours
    double Dias_T_P = 0, BaseHoras = 0, FactApl = 1, PrdEnt = 0;
    rt::Date FFINACU{}, finiacu{};  // the window before the period
    std::int32_t DIA31 = 0;
    rt::Date FECHA31{};
    rt::CString<2> PTIPDIA;   // the day type whose vacation days VAC_ESP counts
    rt::Date FS_R{}, FR_R{};  // a vacation's days inside the range
    double wTtlV = 0;
    std::int32_t Mes = 0, DayF = 0, sumdiasVAC = 0, ciclosfebrero = 0;
    rt::Date FechaFeb{};
    std::string FILTRADO;
    // The payment by minimum and caps (lq26a_caps.cpp) and the average (PROMEDIO_).
    double N_salarios_Min = 0, WSalMinimo = 0, HORASJORNADA = 0, SalbasCompara = 0;
    std::int32_t ProyectaTope = 0, DIASPER = 0;
    double HORBAS = 0;   // hours behind the average
    double diasma = 0;   // days behind the average
    double BASEEXT = 0;  // the extra grouping's value
    double BASEACT = 0, Vlr_nvn = 0, LSal_Pro = 0, HORBASA = 0;
    double HORASLQD = 0, VALORLQD = 0;            // an earlier final settlement's hours and value
    rt::Date F_INILQE{}, F_FINLQE{};              // the window it is looked for in
    rt::Date FchSalVac{}, FchRegVac{};            // the vacation inside the accumulation window
    std::string ANOPRDVAC, MESPRDVAC, PRDPRDVAC;  // the period that paid it
    rt::Date FINICPR{}, FFINCPR{};
    double SALVARIABLE = 0, SALHRSVARIA = 0, diastotales = 0, w_Dias = 0, DiasFact = 0;
    double VVac = 0, HRSVAC = 0;  // the vacation days' value and hours
    // The range's days by ordinary-day type and its cuts (lq26a_range.cpp).
    rt::Date wFchIni{};
    double DiaFfin = 0;
    std::string CTLVCMTCTR;  // "liq:CtlVcmtCtr"
    // The subtractions of absences, incapacities and vacations (lq26a_absences.cpp).
    std::uint8_t Tipo = 0;  // 1 absences and incapacities, 2 vacations
    double whrsAus1 = 0, TopAus = 0, HrsVacT = 0;
    std::int32_t vac_grouping_taken = 0;  // "AgrupVac" already added in this subtraction
    rt::Date FINIINC{}, FFININC{};        // the window of absences and incapacities
    rt::Date FINIVAC{}, FFINVAC{};        // the window of vacations
    // The Sunday control (lq26a_sundays.cpp).
    rt::Date FINI{}, FFIN{}, FFINS{};  // the range checked
    double HrsLab = 0, DIASING = 0;
    std::string DIASLAB_DOM;  // the day codes handed to the worked-days count
    // The reliquidation (lq26a_reliquidation.cpp).
    std::int32_t VERLQE = 0;  // 1: a final settlement may lie inside the month
    double T_VlrPAg = 0, w_Vlr_estep = 0, w_Hrs_estep = 0, W_LIQ_H = 0, TNMHORS_POR_PRD = 0;
    double Valor_apagar = 0, Valor_Aliq = 0, Valor_Prd = 0;
    rt::Date FiniCtling{}, FfinCtling{};
    bool tope_stop = false;  // VERBASE_TOPE refunded everything

    Lq26a();
    // The policy body.
    void body();
    void LIQUIDAR();
    // Conditions and full month.
    void VERCONDICIONADOR() override;
    void VERVACACIONES() override;
    void BUSCAPRILIQ();
    void MES_COMPLETO();
    void BUSCAPRDANT();
    void VALORIZA();
    // The day count (days.cpp): the days of the period or of a month by day type, less
    // what the employee lost, at the value of one day, into W_LQ and W_LH.
    void DIAS_();
    void PROCENORMALDIAS();
    void BUSDIASLAB();
    void BUSDOMPER();
    void NOVEDAD_NOR();
    void POR_AGRUPACION();
    void CALCULALQ();
    // The commercial count of the range plus the February completion.
    void commercial_total();
    // The days of the range by "TpOrdinario", cut at the contract's expiry (lq26a_range.cpp).
    void HALLARORD();
    void DIASNORMALES();
    void VERVAR();
    // The range cuts: vacation ("DiasVac"), February completion, day 31.
    void VERVAC();
    void MNJFEBRERO();
    void MANEJOFEBRERO();
    void VERIFICADIA_31();
    // The subtractions (lq26a_absences.cpp): the monthly one, the normal one of kind 1
    // (absences and incapacities) or 2 (vacations), and their searches.
    void RESTBAS();
    void RESTAUSINCVAC(std::uint8_t kind);
    void AUSENCIAXDIA();
    void CONDICIONADOR();
    void BUSCAR_VAC();
    void BUSCAVAC_ACU();
    void AGRUP_VAC();
    void VER_TABLAVAC();
    void BUSCAR_VAC_FEBRERO();
    // The Sunday control (lq26a_sundays.cpp): adds to DOMREST the Sundays lost.
    void POR_DIAS_DOM();
    void CARGAR_DOM();
    void CTROLSEMPDS();
    void RESTARALL();
    // The reliquidation over the month (lq26a_reliquidation.cpp).
    void RELIQUIDA_();
    void VERBASE_TOPE();
    void CONTROLAVALORPAGADO();
    // The average the caps compare (lq26a_average.cpp): Sal_Pro, and Promedio 1 for a
    // member of the association.
    void PROMEDIO_();
    void BUSCAR_LQE();  // the hours and value of final settlements in F_INILQE..F_FINLQE
    void VACACIONES();
    void TOMARVACMESA();
    void BASE_VAC();
    void FEBRERO();  // the February completion of the average's window
    // The payment by time (lq26a_time.cpp): the minimum control, then the time control.
    void TIEMPO();
    void CTL_TIEMPO();
    void hours_window();                        // "Base_mes" "PA"
    void days_window(const std::string& kind);  // "PAD", "PAA"
    void window_before_period();
    void common_tail(bool factored);
    // The hours of the half days worked on parental flexible leaves from `from` to `to`: the
    // basic pays them and not the leave's other half, the allowance the whole day.
    double parental_hours(rt::Date from, rt::Date to) const;
    void CONTROTBCTIEMPO();
    void REDONDEOBASE();  // rounds W_BASEREDO to whole days by "RedondeoBase"
    // Adds to wDiaVac the vacation days of type PTIPDIA in f_ini..f_fin.
    void VAC_ESP();
    // Calls `row` with each vacation record of the employee that has a state, in VAC's
    // buffer; a failed read stops the process.
    void each_vacation_record(const std::function<void()>& row);
    void MANEJOFEBREROVAC();
    // The payment by minimum and caps (lq26a_caps.cpp): W_LQ the period value or 0.
    void MINIMO_();
    void TOPE_VARSYS();
    void TOPE_VAR();
    void TOPE_SALARIOS();
    void CTLINGMA();   // the compared salary projected to a month
    void TOPEPROM();   // pay at or below the cap
    void TOPEMAYOR();  // pay at or above it
    void TOPEMENOR();  // the lower limit
    // The variable salary of the month known when the period is computed ("AgrupVarMes"):
    // what the month's earlier periods paid of the grouping, the period's lines of it so far
    // and its novelties not yet paid. None without the variable or with "N".
    double month_variable_salary() const;
    // Posting and refunds.
    bool MVTLIQ() override;
    void INHIBIRPAGO();
    void DEVOLUCION();
    void REV_DEVOL();

    // The employee's row of the grouping in OGR (with the datum when `with_datum`).
    static bool in_grouping(std::string_view grouping, std::string_view datum, bool with_datum);
    // Records the current result under another concept code and type, then puts the
    // concept's own back.
    static void record_as(std::string_view code, std::string_view type);
};

}  // namespace daycount_allowance
