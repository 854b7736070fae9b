// The base-type settlement policy's own state, shared by its files: the frame (frame.cpp),
// the dispatch table and the base types it computes itself (dispatch.cpp), and the base
// types of their own, one file per family.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/text.h"
#include "settlement/zelot.h"

namespace basetype {

// The concept's settings of the policy, each from its "Ldf:" concept variable, read by the
// routine that needs it.
struct Grptbc {
    std::uint8_t DEBUG = 0;
    rt::String<4> AGRUP_CPT_AC;
    std::uint8_t N_CON_PER = 0;
    double PORCENTAJE = 0;
    rt::String<1> OPERACION;
    rt::CString<5> TPBASE;
    rt::String<1> VLRINFORMADO;
    rt::CString<5> AGRUPHRS;
    rt::String<1> NPAG;
    rt::String<4> MNJAGRUPEMP;
    rt::String<20> AGRUPEMP;
    rt::String<4> TABLAIMP;
    rt::CString<5> REVDTRV;
    rt::CString<21> INDICE;
    rt::CString<81> INDICEDATO;
    rt::CString<21> INDDATO1, INDDATO2, INDDATO3;
    rt::String<12> DIASLABR;
    double FACTORD = 0;
    rt::String<1> MNJSALINT;
    double SALEXC = 0;
    rt::CString<21> AGRHRSNVN;
    rt::String<4> AGRUPNOVEDADES, AGRUPDISHEXT, AGRUPDISORD;
    rt::String<4> ANO;
    rt::String<2> MES, PRD;
    rt::CString<5> TPTOPE;
    double TOPEMIN = 0;
    rt::CString<5> AGRUPHRSPAG, AGRRESTAR, CALDIAS;
    rt::String<4> OTROCPT;
    rt::String<1> TIPOCPT;
    rt::String<14> CPTOPAGO;
    rt::String<4> AGRUP_CPT_DE;
    rt::Date F_INIACU, F_FINACU;
    double TOPEHORAS = 0;
    rt::CString<5> ASOCIACION, CPTASOCIACION;
    double VALORFIJO = 0;
    rt::String<4> TIPCLD, REDONDEOB;
    rt::String<12> TIPOSDEDIAS, VALORMIN;
    rt::CString<5> PAGAVACDIA31;
    rt::String<4> AGRUP_CPT_BH;
    rt::String<4> OTROCPT2;
    rt::String<1> TIPOCPT2;
    rt::String<4> OTROCPT3;
    rt::String<1> TIPOCPT3;
    rt::String<12> DIASLAB;
    rt::String<4> AGRUP_CPT_AN;
    rt::String<5> LIQHRS, FTE;
    double VLR_1 = 0;
    rt::String<4> AGRUP_CPT_NS;
    double PORCNS = 0;
    rt::String<4> CPTOMIN, CPTOTRA, AGRUP_CPT_MIN, AGRUP_CPT_TRA, CPT_MIN, CPT_PRO1, CPT_PRO2;
    rt::String<4> FACTPREST;
    rt::String<4> AGRUP_CPT_PAG, CPTDEV, CPTOPAGOANT, SIEMPPROC1, TIPDIAS, AGRUP_CPT_PAGT,
        AGRUP_CPT_PAGM, CPTDEVTRA, CPTDEVMIN, TIPSALARIO;
    double PORCSAL = 0;
    rt::String<4> AGRUP_CPT_AH, FECHASDIF;
    rt::String<35> VAREMV, VAREMV2;
    rt::CString<11> TABLAIMP2;
    rt::String<4> BUSCARTAG;
    double DIAS_ANTG = 0;
    rt::String<4> TABLAANTG, VERVLRADIC, AJUSTMIN;
    rt::String<20> AGRUP_CPT_BA;
    std::int32_t DIASPROM = 0;
    rt::String<5> TPDIASRET;
    double TABLAINT = 0, VLRUVT = 0, TOPE = 0;
    std::int32_t HRSLIQ = 0;
    rt::String<5> PAGOMES;
    double FACTOR = 0;
    rt::CString<5> FINMES;
    std::uint8_t N_VAR_SYS = 0;
    rt::String<4> N_PAG_SUB, PAGARSUB;
};

struct Ldf90 {
    Grptbc TBD;
    double w_vlr = 0, w_Hrs = 0;  // the base and its hours
    double W_VALOR = 0, W_HORAS = 0, DIAS_PORC = 0;
    double LOC_W_VALOR = 0;  // the value just before the line is written
    std::int32_t MANUAL = 0;
    std::uint8_t ERROR = 0;  // a base type ends the concept without a line
    rt::String<4> CONCEPTO_O;
    rt::String<1> TIPO_CPT;
    rt::CString<21> MNJDEVOLUCION;
    double VALOR = 0;     // the withholding a base type leaves
    double HORASLAB = 0;  // the working hours of the project step
    std::int32_t not_settled = 0;

    LdvGroup& LDV = ZELOT::MOD.LDV;

    void debug(const std::string& line) const;
    bool debugging() const;
    // n / d, or 0 with one trace line naming the policy, the employee and the concept.
    double divided(double n, double d, std::string_view what) const;
    std::string setting(std::string_view name, std::size_t width) const;
    double number_setting(std::string_view name, double scale = 1) const;
    // The concept's settlement lines of a grouping: their value, or their hours.
    double lines(std::string_view grouping, bool hours = false) const;

    void run();
    void LIQUIDA();
    void LIQUIDAR();
    void RESTAR();
    void GRABAR_LQD();
    // The base of the concept's base type; false when the concept ends there.
    bool select_base();
    void operation();

    // The base types computed inline.
    void TP_L();
    void TP_N();
    void TP_NH();
    void TP_HS();
    void TP_HB();
    void TP_NL();
    void TP_ACCUMULATED();
};

using BaseTypeRoutine = void (*)(Ldf90&);

// A grouping's withholding in the settlement: its lines' bases, base percentages and signed
// values, and the signed values the month accumulated with the last "+" member's concept.
struct WithholdingTotal {
    double BASE = 0, PORC = 0, VALOR = 0, VALORACU = 0;
    std::string CPTOACU;
};
WithholdingTotal BASE_RETENCION(const Ldf90& p, std::string_view grouping);
// The concept of the last "+" member's row of the grouping's accumulation in the month.
std::string PAGOSACU(const Ldf90& p, std::string_view grouping);

// The routines of the steps and the base types; a base type sets ERROR when the concept
// ends without a line.
void PROYECTO(Ldf90& p);
void VERAGRPHORAS(Ldf90& p);
void TOPEMIN(Ldf90& p);
void AGRUPACION(Ldf90& p);
void AUXILIO_EMPRESA(Ldf90& p);
// The period globals on the retirement date's payroll period, its month and its bounds.
void BUSCAR_PERIODO(Ldf90& p);
void TPBASELA(Ldf90& p);
void TPBASET(Ldf90& p);
void TPBASEPT(Ldf90& p);
void TPBASETH(Ldf90& p);
void TPBASETS(Ldf90& p);
void TPBASEMAN(Ldf90& p);
void TPBASEVP(Ldf90& p);
void TPBASEDP(Ldf90& p);
void TPBASEFLE(Ldf90& p);
void TPBASEAPA(Ldf90& p);
void TPBASEVF(Ldf90& p);
void TPBASESPT(Ldf90& p);
void TPBASEPD(Ldf90& p);
void TPBASE_BM(Ldf90& p);
void TPBASE_VFN(Ldf90& p);
void TPBASE_PP(Ldf90& p);
void TPBASE_DB(Ldf90& p);
void TPBASE_DA(Ldf90& p);
void TPBASE_DBO(Ldf90& p);
void TPBASE_AMD(Ldf90& p);
void TPBASE_FI(Ldf90& p);
void TPBASE_DAN(Ldf90& p);
void RETENCION_LQD(Ldf90& p);
void TPBASE_BNS(Ldf90& p);
void TPBASE_RETA(Ldf90& p);
void TPBASE_RETP(Ldf90& p);
void TPBASE_COM(Ldf90& p);
void TPBASE_RETF(Ldf90& p);
void TPBASE_SV(Ldf90& p);
void TPBASE_INCE(Ldf90& p);
void TPBASE_EMV(Ldf90& p);
void TPBASE_TIMP(Ldf90& p);
void TPBASE_TIM2(Ldf90& p);
void TPBASE_TAG(Ldf90& p);
void TPBASE_TIC(Ldf90& p);
void TPBASE_FLEX(Ldf90& p);
void AJUSTAR_MINIMO_PELOX(Ldf90& p);
void OSALPRODIAS(Ldf90& p);
void TPBASE_BDM(Ldf90& p);
void TPBASE_IBCM(Ldf90& p);
void TPBASE_DIFM(Ldf90& p);
void TPBASE_NLC(Ldf90& p);
void TPBASE_SPC(Ldf90& p);

}  // namespace basetype
