// The association policy's procedure: the employee's membership of an association (a
// union, a fund, a cooperative) gives the concept a percentage of a base or a fixed value,
// prorated by a grouping's hours and by the days lost in the period, reviewed against what
// the month already paid, and posted through the restriction step. One Lq012 lives for one
// call (one concept of one employee).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/context/vacation.h"
#include "payroll/policies/contract.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace association {

// The concept variables, blank or 0 until the routine that uses a field reads it.
struct GrpTbc {
    rt::CString<5> REVISAMES;
    rt::CString<21> RESTVACEMP;
    rt::CString<5> BUSCAPRILIQ;
    rt::CString<2> TIPCLD;
    rt::CString<5> OTROCPTO;
    rt::String<4> OTROCPT;
    rt::String<1> TIPOCPT;
    rt::CString<5> AGRUPPAGO;
    rt::String<4> LIQFECHAS;
    rt::String<1> NPAG;
    rt::CString<5> MNJNOVREP;
    rt::CString<5> TPREPORTADO;
    rt::CString<5> PM1PS1;
    rt::String<1> PM1PS2;
    rt::String<4> CAMPO_2;
    double VLR_1 = 0;
    rt::String<4> CPTASOEQ;
    rt::String<4> AGRUP_CPT_BA;
    rt::String<4> AGRUP_CPT_AC;
    rt::String<4> AGRUP_CPT_BH;
    rt::String<4> AGRUP_CPT_AU;
    rt::String<5> LIMITAHRS_TNM;
    rt::String<1> PROMHRS;
    double TIEMPO = 0;
    rt::String<5> TIPOTIEMPO;
    rt::CString<5> NNVPENCOMP;
    rt::String<4> GRB_INC180;
    rt::CString<5> GRBHORAS;
    rt::CString<5> CPTDEDU;
    rt::CString<5> RSPTAVLR;
    // The percentage's bases.
    rt::String<4> AGRUPVLR;
    rt::String<3> TURNO;
    rt::CString<21> AGRNVNAJ;
    double VLRFIJO = 0;
    rt::String<4> AGRUPHRS;
    rt::CString<5> TIPBASE;
    rt::String<5> FORZAFINMES;
    rt::CString<5> BSCPRDANTES;
    // The lost days.
    rt::String<1> RESTAUSINCVAC;
    rt::CString<4> MNJDIATNM;
    rt::String<12> TIPOSDEDIAS;
    rt::String<3> TIPODIASREST;
    rt::CString<4> CTROLING;
    std::int32_t TOPEINC = 0;
    rt::String<12> TPORDINARIO;
    rt::CString<5> QUITARSABADOS;
    rt::CString<5> VERIFICACONPER;
    rt::CString<5> TIPODEDIASINC;
    rt::String<1> BUSINCPRDANT;
    rt::CString<5> CTROLDIA31;
    rt::CString<4> REVNOV31;
    rt::CString<5> RESTADIASVACFEB;
    // The fixed value and the arithmetic average.
    rt::String<4> TPVLRFIJO;
    rt::String<5> TIPOCUOTA;
    rt::CString<5> RFTEPROMEDIO;
    rt::CString<5> CPTGRABADO;
    rt::CString<5> RFTEPROMRESTO;
    // The flexible and integral salary, the voluntary contribution and the deduction cap.
    rt::CString<5> MNJSALARIO;
    rt::CString<5> FACT_PRES;
    rt::String<4> AGRUPFLEX;
    rt::String<4> PORCFLEX;
    double PORFLEX = 0;
    double TOPE = 0;
    double PORTOPE = 0;
    rt::String<4> CPTOVOL;
    rt::String<4> OTRABASE;
    rt::CString<5> AGRUPVLRDED;
    double TOPDED = 0;
    rt::String<5> TIPDED;
    double VLRUVT = 0;
    // The caps and controls.
    rt::String<4> AGRUP_NPAG;
    rt::String<5> BUSCA_NVN;
    rt::CString<5> CPTNPAG;
    rt::String<1> CTL_ING;
    double CTL_INGDIV = 0;
    std::int32_t NRO_DIAS = 0;
    rt::String<4> TIPO_DIA;
    rt::CString<5> CTROLTOPE;
    rt::CString<5> AGRUP_BASE;
    rt::CString<20> TIPTOPBASE;
    double NSALTOPEBASE = 0;
    rt::CString<20> TIPOTOPEGRAB;
    double NSALTOPEGRAB = 0;
    rt::CString<5> CPTNGRA;
    rt::String<20> AGRUPAUSENCIAS;
    rt::String<5> TPCTLAUS;
    rt::String<5> PROPORCIONAL;
    rt::String<20> TABLAPORC;
};

struct Lq012 : policy::Frame {
    Lq012() : policy::Frame("LQ012") {}

    GrpTbc TBC_;
    // Locals of the call.
    std::uint8_t SWCOND = 0;       // 0 no period condition, 1 met, 2 not met
    rt::CString<2> IND_P_LIQ;      // "1": the employee's first payroll
    double REPORTADO = 0;          // reported value held aside by "MnjNovRep" "S"
    double W_SALH_ACT = 0;         // hourly salary of the percentage modes
    rt::String<4> CPT_ASE;         // concept code of the association lookup
    double TIEMPO = 0;             // reference time of the hours proration
    std::int32_t NOCON = 0;        // the first payroll overrode a failed condition
    std::int32_t sige = 0;         // the value is computed after the reported values
    std::int32_t DEVOL = 0;        // days were lost in the month after a payment
    double Wvlrpagado = 0;         // value already paid in the month
    bool month_paid_read = false;  // the month's payments were summed in this call
    double w_Base_H = 0, w_Base_HInt = 0, w_HrsRest = 0;
    double w_Base_V = 0;
    double Fact = 0;
    double HORAS_PAGADAS = 0;
    // The carried pending value is in GLO.W_VLR_LIQ (it is added once).
    bool pending_carried = false;
    // Percentage bases.
    double w_SalhAct = 0, w_VlrAgr = 0, w_VlrACU = 0, ValorAgrupacion = 0, wBscPrd = 0;
    double w_Vlrnvn = 0;
    rt::CString<5> AGRUPACION;
    double SALARIO = 0;  // flexible salary of modes "BF" and "SF"
    // Fixed value.
    std::int32_t Npermes = 0;
    double HorasDiv = 0;
    double WVLRLIQ = 0;   // the value before the comparison with the average
    double Promarit = 0;  // the concept's arithmetic average
    // Lost days.
    rt::Date FINICIAL{}, FFINAL{};
    rt::CString<2> PTIPDIA;
    double DIVISORDIAS = 0;
    std::uint8_t CONDPER = 0;
    rt::Date F_INICPR{}, F_FINCPR{};
    // The period's vacation state during a "MA" count; made only by that count (the state is
    // large: its queue's buffer holds a whole day vector).
    std::optional<VacationContext> kept_vacation;
    double wDiaAus = 0, wDiaInc = 0, wDiaVac = 0;
    std::int32_t wDiaing = 0, Diaing = 0;
    double RstDia = 0, wTtlDia = 0;
    double VALORDIA = 0;  // value per day of the lost-day proration (0 when it did not run)
    rt::Date FECHA31{};
    std::int32_t DIA31 = 0;
    double EXTRA_FEB = 0;
    bool february_done = false;
    // Flexible salary, voluntary contribution and deduction cap.
    double SALMES = 0;     // month salary handed to FLEXIBLE
    double CUPOTOTAL = 0;  // the flexible fixed concepts
    double APORTE = 0, APORTES = 0, APORTE1 = 0, APORTE2 = 0, VALTOPE = 0;
    double DEDUCCION = 0, w_VlrAgrded = 0;
    // Caps and controls.
    double EXCESO = 0;
    double WVALORDIA = 0, DIAST = 0, DIVISORVLR = 0;
    double VALORPAG = 0;
    double TopBase = 0, TopASE = 0;
    double SalMes = 0;
    std::uint8_t w_TImp = 0;
    // Posting.
    rt::String<4> CPTOORG;
    rt::String<1> TIPOORG;
    double W_VLR_LIQ_O = 0;
    std::int32_t PENDIENTE = 0;

    // The body and its computing routine.
    void body();
    void LIQUIDA();
    void LQASO_();
    void BUSCAPRILIQ();
    void PAGAMES();
    // The percentage of a base.
    void PORCENTAJE();
    void BASEV();
    void PROMEDIO();
    void SUMA_MES();
    void BASE_HORAS();
    void HALLARBSCPRD();
    void VERAJUSTESNVN();
    void PERIODOANTERIOR();
    // Flexible and integral salary, voluntary contribution and deduction cap.
    void VERSALFLEXIBLE();
    void SALARIOINTEGRAL();
    void percentage_flexible_salary();  // mode "BF"
    void percentage_flexible_share();   // mode "SF"
    void percentage_by_table();         // mode "TT"
    void percentage_capped_by_uvt();    // mode "MA"
    void FLEXIBLE();
    void FLEXINTEGRAL();
    void TOPE_DEDUC();
    // The integral salary's benefits factor taken off a value.
    double without_benefits_factor(double value);
    // Fixed value and arithmetic average.
    void VALORFIJO();
    void FIJOMES();
    void FIJO_BASE_HORAS();
    void VERPROMEDIOARIT();
    void VERRESTOPROMARIT();
    // Lost days, ordinary days, day 31 and February.
    void RESTAUSINCVAC();
    void BUSCARAUSVACINC();
    void HALLARORD();
    bool QUITARSABADOS(rt::Date day) const;
    void CONDICIONADOR();
    void PERIODO();
    void MES_();
    void AJUSTAVAC();
    void CTROLDIA31();
    void VAC_ESP(rt::Date from, rt::Date to);
    void MANEJOFEBREROVAC();
    // Caps and controls.
    void VERTOPE();
    void VERAGRUPNOPAGAR();
    void CONTROLINGRESO();
    void VERIFICADIAS();
    void CONTROLTOPE();
    void CONTROLAUSENCIAS();
    void CASO_TERMIZO();
    void CASO_TABLA_IMP();
    void PROPOR_PRUVIK();
    // Month review and vacation rule.
    void RESTRICCIOVAC();
    void REVISAMES();
    void VERVACACIONES() override;
    // Posting and held-back lines.
    bool MVTLIQ() override;
    void O_MVTLIQ_();

    // The vacation days of the range, summed over the vacation ranges of a state 9.
    double vacation_days(rt::Date from, rt::Date to, std::string_view day_type);
};

}  // namespace association
