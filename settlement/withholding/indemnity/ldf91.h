// The settlement's withholding on the indemnity (and the bonuses paid with it): the taxable
// income of a window of up to a year before the retirement, the indemnity of the settlement,
// the contributions, exempt share and deductions in tax value units, and either the previous
// rule (the table's effective rate or a fixed rate on the indemnity) or the new resolution
// (an untaxed limit, a fixed rate above it, or the table's effective rate). One Ldf91 lives
// for one call (one concept of one settlement); it leaves one worksheet row "IND/BON".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/text.h"

namespace settlement_withholding {

// The concept's settings, one field per concept variable (blank or 0 until read).
struct Ldf91Settings {
    std::uint8_t DEBUG = 0;
    rt::String<1> NPAG;
    std::int32_t DIASANO = 0;
    double TOPEUVT = 0;
    rt::String<4> TBL_IMP, AGRUP_CPT_AC, AGRUP_CPT_BA;
    double DIVISOR = 0, DIVTBLIMP = 0, PORRETFTE = 0;
    rt::String<1> TIPCLD;
    rt::String<4> ULTPERCER, TIPAU;
    rt::Date FI_AU, FF_AU;
    rt::String<4> AGRUP_CPT_AU;
    rt::String<1> APLICAAU, RESTAPENOBL;
    rt::String<4> AGRUP_CPT_RE, AGRUP_CPT_DE;
    rt::String<1> BUSTOPMAXPEN, TIPSAL;
    rt::CString<5> BUSSALMEN, TOPESALMIN, TIPSALMIN;
    double PORRETFIJO = 0;
    rt::CString<5> NOAPLIRETNOR, MUTUOACUERDO;
    rt::String<5> NUEVARES;
    rt::CString<5> CTROLTIKET, FACT_PRES;
    rt::String<5> PROCANUAL;
    double DIVISOR2 = 0;
    rt::String<4> DED_STP, AGRUP_CPT_SL;
    double VLRUVT = 0;
    // Read by the routines that use them.
    std::int32_t DIVINDEM = 0;
    rt::String<5> CALINDEM;
    rt::String<4> TPPRCOBL;
    rt::String<1> MNJTOPEXC;
    double TOPEEXC = 0, VLRMINIMO = 0, TOPVIVIENDA = 0;
    double TOPSALTIKET = 0, TOPTIKET = 0;
    rt::CString<5> AGRBASETIKET, AGRUPTIKET, OPERTIKET;
    rt::String<5> TIPDED;
    rt::String<4> AGRUP_CPT_DED;
    double TOPDED = 0, TOPSALUD = 0, TOPDEPEND = 0, PORCDEP = 0;
    rt::String<5> TIPVALORDEP, GRB_CPT;
    rt::String<1> TIPO_CPT;
    double PROCDED = 0, TOPDEDF = 0;
    rt::String<4> AGRUP_CPT_DEDF;
    double TOPDEDE = 0, TOPDEDFE = 0;
    rt::String<4> MNJTOPIND;
};

// The amounts the worksheet row takes.
struct Ldf91Row {
    double BASE_ORD = 0, DED_CTOP = 0, BASEGRV = 0, DED_STOP = 0, TOPE40 = 0, DED_SALUD = 0;
    double VAR_VIVI = 0, VAR_PREI = 0, VAR_DEPI = 0, TOTALDEDF = 0, TOTALDEDUC = 0;
    double TOTALDED = 0, TOPE_UVT = 0, BASE1 = 0, BASEGRV1 = 0, EXENTOI = 0, EXENTOF = 0;
    double TOPE_790 = 0, INDEM1 = 0, RETENCION = 0, PORC = 0, DESFINAL = 0, TOPE_EX = 0;
};

struct Ldf91 {
    Ldf91Settings TBD;
    Ldf91Row LOC;
    rt::String<35> VARIBSLDOBL;
    std::int16_t VRB_DEP = 0;
    double W_VALOR = 0, W_HORAS = 0;
    rt::Date LQEF_RETIRO, FCHINIACU, FCHFINACU, FCHINIAU;
    std::int32_t DIASTOT = 0;
    double DIAAUS = 0, DIVISOR = 0, DIVISOR2 = 0, VALORBA = 0, VALORAC = 0, VALORDEF = 0;
    double VLRRTEIND = 0;
    std::int32_t noliquida = 0, sigue = 0, sumdiafebrero = 0;
    double Dias_Porc = 0, DiaAno = 0, DiasAus = 0, DiasAusAno = 0, wPrcDev = 1;
    // Bases and rate.
    double VlrIndAnterior = 0, VALORDE = 0, VALORSTOP = 0, VALORSTOPF = 0;
    double wDedSal = 0, wDedSalACt = 0, wDedSalACtf = 0, wBaseconvertir = 0, wBaseT = 0;
    std::int32_t w_TImp = 0;
    double TASAMARG = 0, DSCTOUVT = 0, ADICCUVT = 0, Impuesto = 0, RFTE_ACT = 0, DEDUCE = 0;
    double RANGO = 0;
    // The previous rule.
    double VALORPENOBL = 0, TOPEPENOBL = 0, MaxPen = 0, SlrExc = 0, wDedViv = 0, Wvar = 0,
           wDedExn = 0;
    std::int32_t wVrbTrb = 0;
    // The new resolution.
    double w_Base_Vorg = 0, TOPDED_ = 0, wDedTopAcum = 0, wDedTopAcumF = 0, DEDUCEF = 0,
           BASETOTAL = 0, wDedSalP = 0, wDedDep = 0, ING_BRUT = 0;
    double BaseTik = 0, wVlrTicket = 0;
    bool zero_divisor = false;

    void run();
    void INICIA_LIQUIDA();
    void LIQUIDA();
    void TOMARPRF();
    void ULTPERCER();
    void MANEJOFEBRERO();
    void AUSENCIAS();

    // ---- Bases and rate (bases.cpp) ----
    double accumulated(std::string_view grouping, rt::Date from, rt::Date to) const;
    double settled(std::string_view grouping) const;
    void SALARIO();
    void BUSIDEMNIZ_();
    void BUSPENSION();
    void BUSPENSIONSTOP();
    void BUSSALUD();
    void VAR_SALUD();
    void CONVERTIRAUVT();
    void POTABLADEIMPTOS();

    // ---- The previous rule and the new resolution (rules.cpp) ----
    void ANTERIOR();
    void SALARIO_MES();
    void TOPEMAX_PEN();
    void MANTOPEMAXEXC();
    void VARIABLES();
    void TOMARVRBTRB(int kind, std::int32_t number);
    void NUEVA_RES();
    void TOPE_PEN_DEV();
    void TOPE_PEN_CTOP();
    void ACUMULA_DEDUC();
    void MANTOPEMAXEXCN();
    void TOPE_DEDUCC();
    void ACUMULA_DEDUCF();
    void GRB_CPT();
    void VARIABLES_N();
    void TOMARVRBTRBN(int kind, std::int32_t number);
    void BONOS();
    void BUSCABASETIKET();
    void BUSCATICKET();
    void INTEGRAL();
    rt::Date year_start() const;
    bool after_2022() const;

    // ---- The worksheet row (worksheet.cpp) ----
    void LIMPIARMEFT();
    void CREAR_MEFT();

    void debug(const std::string& line) const;
    bool debugging() const;
    // The quotient; 0 for a zero divisor, with one trace line naming the policy, the
    // employee and the concept.
    double ratio(double dividend, double divisor, std::string_view what);
    std::string concept_code() const;
};

}  // namespace settlement_withholding
