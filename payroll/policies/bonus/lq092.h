// The service bonus policy's procedure (a semester's or a year's bonus): its concept
// variables, working values and routines. One Lq092 lives for one call (one concept of one
// employee).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/conceptvars.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace service_bonus {

// Every variable of the concept the policy reads by a fixed name, as it reads it: asked
// through one list of concept-variable switches, an answer the same for every employee while
// the concept-variable cache stands is found once per concept.
inline constexpr std::array<std::string_view, 106> kVariables{
    "Debug",           "Npag",           "N_Con_Per",
    "RestVac",         "Grabdia",        "GrabOtrCpt",
    "TipoOtrCpt",      "TopeSalarial",   "Dias_Sem",
    "caldiasT",        "Dias_Pag",       "DivDias",
    "BusCarTag",       "F_FinSem",       "TipCld",
    "MnjFechasInf",    "F_FinAcu",       "CalcMesFinACU",
    "ExtF_fin",        "Fi_Au",          "Ff_Au",
    "Fi_RlqP",         "Ff_RlqP",        "Agrup_Cpt_AC",
    "Agrup_Cpt_AH",    "CPto_RLq",       "Agrup_Cpt_RlqP",
    "TipAu",           "Agrup_Cpt_AU",   "Dias_Chg_Sal",
    "Dias_Minimos",    "Tipo_Sal",       "Reliquida",
    "DiasMenos",       "TipDMenos",      "Por_Exceso",
    "Var_TopSub",      "VlrSub",         "Agrup_Cpt_BsV",
    "DiasBsV",         "Factor_Bsv",     "tipProy",
    "DiasPry",         "Agrup_Cpt_Pry",  "Ext_Agrup",
    "Ext_APlic",       "Ext_dias",       "Ext_Fte",
    "Ext_Div",         "Dias_Acu",       "Tipo_prom",
    "VcmtoCtr",        "TpPrima",        "PagDias_Acu",
    "Vlr_Exceso",      "REVEXT_DIV",     "FctlContr",
    "FechaBsv",        "TipCldProm",     "VerEMR",
    "FechaTopRet",     "VerificaRet",    "VlrFijo",
    "F_INICTROL",      "Fecha_Corte",    "Fecha_Corte2",
    "NroSalMin",       "RespetaAntg",    "CtrolDiasPr",
    "Meses_completos", "Ldf:TipCldEMR",  "Ldf:EMRDocto_ident",
    "DiasProp",        "AgrDiasProp",    "ClaseSal",
    "Tptope",          "NroSal",         "FactorProm",
    "SalariosTope",    "NSalTope",       "TopePrima",
    "DiasTope",        "PorcAplic",      "Dias_antg",
    "TablaAntg",       "Fconsolidado",   "Agrupconsolidado",
    "TABLAIMP",        "TPTABLAIMP",     "Prs:CalculaDias",
    "AgrupHrsTTL",     "DiasFijo",       "ControlAus",
    "ControlausAcu",   "Agrup_Cpt_AUS1", "TopeAus1",
    "Agrup_Cpt_AUS2",  "TopeAus2",       "Mnj_DiasTbl",
    "TABLAIMP_DIAS",   "PagarReliq",     "TopeVlrRlq",
    "LiquidaTabEsp",   "AsociacionEsp",  "CptAsocEsp",
    "CptPago",
};

// The number of `key` in kVariables; a key not listed does not compile.
consteval std::size_t var(std::string_view key) {
    return switch_number(kVariables, key);
}

// The current concept's variable number `which` for the current employee: what
// policy::variable gives for its key (good until the next call).
const std::string& variable_value(std::size_t which);
// The variable into a field as policy::read_param puts it.
template <class T>
void read_var(T& field, std::size_t which) {
    policy::assign_param(field, variable_value(which));
}
// The variable as a number (policy::number): blank or not a number reads 0.
inline double var_number(std::size_t which) {
    return rt::to_number(variable_value(which));
}

// The concept variables, blank or 0 until the step that uses a field reads it; the dates
// in the semester modes are derived in place from the day the variable holds.
struct GrpTbc {
    rt::String<4> AGRUP_CPT_AC;
    rt::String<4> AGRUP_CPT_AH;
    rt::String<4> CPTO_RLQ;
    std::int32_t FI_RLQP = 0;
    std::int32_t FF_RLQP = 0;
    rt::String<4> AGRUP_CPT_RLQP;
    std::uint8_t N_CON_PER = 0;
    std::int32_t DIAS_SEM = 0;
    std::int32_t F_FINSEM = 0;
    rt::CString<5> TIPAU;
    std::int32_t FI_AU = 0;
    std::int32_t FF_AU = 0;
    rt::String<4> AGRUP_CPT_AU;
    rt::String<1> TIPCLD;
    std::int32_t DIAS_CHG_SAL = 0;
    std::int32_t DIAS_MINIMOS = 0;
    double DIAS_PAG = 0;
    rt::String<1> TIPO_SAL;
    rt::String<1> RELIQUIDA;
    std::int32_t DIASMENOS = 0;
    rt::String<1> TIPDMENOS;
    double POR_EXCESO = 0;
    std::uint8_t VAR_TOPSUB = 0;
    double VLRSUB = 0;
    rt::String<4> AGRUP_CPT_BSV;
    std::int32_t DIASBSV = 0;
    double FACTOR_BSV = 0;
    rt::String<1> TIPPROY;
    std::int32_t DIASPRY = 0;
    rt::String<4> AGRUP_CPT_PRY;
    rt::String<4> EXT_AGRUP;
    rt::String<1> EXT_APLIC;
    std::int32_t EXTF_FIN = 0;
    std::int32_t EXT_DIAS = 0;
    rt::String<1> EXT_FTE;
    double EXT_DIV = 0;
    std::uint8_t DEBUG = 0;
    std::int32_t DIAS_ACU = 0;
    std::int32_t F_FINACU = 0;
    rt::String<4> TIPO_PROM;
    rt::String<1> NPAG;
    rt::String<4> VCMTOCTR;
    rt::String<4> TPPRIMA;
    double TOPEPRIMA = 0;
    double DIASTOPE = 0;
    rt::String<1> RESTVAC;
    double PAGDIAS_ACU = 0;
    rt::String<4> RESPETAANTG;
    double VLR_EXCESO = 0;
    rt::CString<5> REVEXT_DIV;
    std::int32_t FCTLCONTR = 0;
    std::int32_t FECHABSV = 0;
    std::int32_t FCONSOLIDADO = 0;
    rt::CString<5> AGRUPCONSOLIDADO;
    rt::CString<21> TABLAIMP;
    rt::CString<5> TPTABLAIMP;
    rt::CString<5> DIASPROP;
    rt::CString<21> AGRDIASPROP;
    rt::String<1> TIPCLDPROM;
    rt::String<1> TIPCLDEMR;
    rt::CString<5> VEREMR;
    std::int32_t FECHATOPRET = 0;
    rt::CString<5> VERIFICARET;
    double DIVDIAS = 0;
    rt::CString<5> TPTOPE;
    rt::CString<21> SALARIOSTOPE;
    double NSALTOPE = 0;
    rt::String<1> CLASESAL;
    double VLRFIJO = 0;
    rt::String<4> CALDIAST;
    rt::String<4> AGRUPHRSTTL;
    rt::CString<5> MESES_COMPLETOS;
    rt::String<20> MNJFECHASINF;
    std::int32_t CALCMESFINACU = 0;
    double PORCAPLIC = 0;
    rt::String<4> BUSCARTAG;
    double DIAS_ANTG = 0;
    rt::String<4> TABLAANTG;
    rt::String<4> CONTROLAUS;
    double TOPEVLRRLQ = 0;
    rt::String<4> CTROLDIASPR;
    rt::String<4> GRABDIA;
    rt::String<5> MNJ_DIASTBL;
    rt::CString<21> TABLAIMP_DIAS;
    rt::CString<5> CONTROLAUSACU;
    rt::CString<21> AGRUP_CPT_AUS1;
    rt::CString<21> AGRUP_CPT_AUS2;
    std::int32_t TOPEAUS1 = 0;
    std::int32_t TOPEAUS2 = 0;
    double DIASFIJO = 0;
    std::int32_t F_INICTROL = 0;
    double TOPESALARIAL = 0;
    std::int32_t FECHA_CORTE = 0;
    std::int32_t FECHA_CORTE2 = 0;
    std::int32_t NROSALMIN = 0;
    rt::String<4> LIQUIDATABESP;
    rt::String<20> ASOCIACIONESP;
    rt::String<4> CPTASOCESP;
    rt::String<4> CPTPAGO;
    double FACTORPROM = 0;
    rt::String<4> GRABOTRCPT;
    rt::String<4> TIPOOTRCPT;
    rt::String<4> EMRDOCTO_IDENT;
    rt::String<4> PAGARRELIQ;
};

// The consolidated concepts of a grouping.
struct QconsEntry {
    rt::CString<5> CPT;
};

struct Lq092 : policy::Frame {
    Lq092() : policy::Frame("LQ092") {}

    GrpTbc TBC_;
    // Working values of the call, named as the debug lines print them.
    double F_FIN = 0;      // end of the bonus window (a day number)
    double f_ini = 0;      // its start
    double DiasDiv = 0;    // worked days of the window: the proration's numerator
    double calcDias = 0;   // 1: the start moved, the days are counted again
    double DiaMulR = 0;    // days of earlier employments inside the window
    double F_FINACU = 0;   // end of the accumulation
    double wDiaAus = 0;    // absence days taken off
    double DiaSinAus = 0;  // worked days before the absences
    std::int32_t SEGUIRPAG = 1;
    double Fact = 0;  // the working time's factor
    double Meses_completos = 0;
    double VlrEntraTab = 0;
    double W_VLR = 0;   // monthly salary of the salary thresholds
    double VlrTop = 0;  // amount of the salary cap
    double V_RLQ = 0;   // value before the reliquidation
    double tope = 0;
    double W_HRS = 0;             // hours of the window
    double W_H_PRD = 0;           // hours of the current period
    double wDiaAusAcu = 0;        // accumulated absences
    bool average_called = false;  // the average salary ran in this computation
    std::int32_t MONTHF_FINSEM = 0;
    std::int32_t dayF_FinSem = 0;
    std::int32_t SALARY_LIMIT_FLAG = 1;  // 0: the salary is above "TopeSalarial"
    // Locals.
    std::string CPTORIG;
    std::string TIPOORIG;
    double PROMMES = 0;  // the monthly value prorated
    double SALARIOMES = 0;
    double SALMIN = 0;
    std::int32_t F_ANTIGUEDAD = 0;
    std::int32_t FECHAMRET = 0;
    std::int32_t CUMPLEFTOPE = 0;
    rt::Queue<QconsEntry> QCONS;

    // The body: novelties, LIQUIDAR, the posting, and the entry's concept put back.
    void body();
    // Every step in order; false when a rule ends the computation without a value.
    bool LIQUIDAR();
    bool window_and_days();         // the window, the seniority and contract moves, the count
    bool worked_days_and_limits();  // retirement, absences, pension cut-off, minimum days
    void CALCULE_F_FINSEM();
    bool VEREMR_();
    void CONTROLACONTRATO();
    void CALCULDIAPROP();
    void TOPE_SALARIAL();
    void monthly_value();
    void TOPE();
    void TOPEVALOR();
    void TOPEDIAS();
    void PORC();
    bool MVTLIQ() override;
    // Bonus days from the seniority table ("BusCarTag" "T").
    void BUSCARTAG();
    // The consolidated balances of a grouping added to the average.
    void CONSOLIDACION();
    // The value read from a tax table.
    void TABLAIMPTOS();
    // The final worked days: the average's days, hours or fixed days, absence controls,
    // days by table.
    void final_days();
    void CALCULA_DIASDIV();
    void CONTROLAUSACU();
    void BUSCARACU(const std::string& grouping, std::int32_t limit);
    void DIAS_TABLA();
    // The reliquidation against earlier payments; false when nothing is to be paid.
    bool RELIQUIDACION();
    // The split with a special association.
    void TABLA_ESP();

    // A date of the window (a day number held in a REAL).
    static rt::Date date_of(double day_number);
};

}  // namespace service_bonus
