// The dismissal indemnity policy's own state, shared by its files: the frame up to the day
// count (indemnity.cpp), the day rules and seniority tables (day_rules.cpp) and the table
// variants (table_variants.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/text.h"
#include "settlement/zelot.h"

namespace indemnity {

// The concept's settings of the indemnity, each from its "Ldf:" concept variable.
struct Grptbd {
    rt::String<4> NPAG;
    rt::String<1> TIPCLD, TIPAU;
    rt::Date FI_AU, FF_AU;
    rt::String<4> AGRUP_CPT_AU;
    rt::String<1> APLICAAU, SUSTLAB;
    double NSLMIN = 0;
    std::int32_t DIAS_SAL_PRO = 0, DIAS_MINIMOS = 0;
    double DIAS_PAG = 0;
    rt::String<2> TABLA_ANT, TBL_COND, TBL_ADIC, OTRTBL;
    rt::String<1> CRTFIJO;
    double POR_EXCESO = 0;
    rt::String<1> FORZASALMES;
    std::uint8_t DEBUG = 0;
    rt::String<5> TPINDEMN;
    rt::String<1> AUPROMEDIO;
    std::int32_t DIAS_INDEM = 0;
    rt::String<2> OTRTBL3;
    rt::Date FECHA_CORTE;
    rt::CString<5> TIPOTABLA, TIPOSAL, MNJANTG;
    std::int32_t NROANOS = 0;
    rt::Date FECHA_CORTE2;
    rt::String<2> OTRTBL4;
    rt::CString<5> COMPARA, CPTOOTR;
    std::int32_t ANOTOPADC = 0;
    rt::CString<5> VALIRELLAB, INDIA31;
    rt::String<1> CLDPROM;
    rt::CString<5> DIASTOPE;
    rt::String<1> PRIANOPROP;
    rt::CString<5> TIPCOMP, AUSCTRFIJO, TPINDEMNPANA, MNJDIASALPRO;
    rt::Date FINISALRO;
    rt::String<5> OPERACION, TOPEDIAS;
    rt::String<1> REDONDEARDIAS, MANEJFING;
    double DIASADIC = 0;
    std::int32_t ANOSADIC = 0;
    rt::String<12> MNJFECHASINF;
    rt::Date F_INIACU;
    rt::String<4> AGRUP_CPT_AC, ANO_FIJO, CTROLEXCESO, CALCTABESP;
    double POR_EXCESOADC = 0;
    rt::String<4> REVCTRFIJO;
    double REVANTCTRFIJO = 0;
    rt::String<4> CTRFIJOEXCESO, HRSEXCESO;
    rt::String<5> TPFECHCTLFEB;
    rt::String<4> TABLAESP;
    rt::String<100> EMVVARIABLE;
};

struct Ldf05 {
    Grptbd TBD;
    double W_VALOR = 0, W_HORAS = 0, DIAS_PORC = 0, W_DIAS = 0;
    std::int32_t MANUAL = 0;
    rt::Date EMPF_ANTIGUEDAD, LQEF_RETIRO, FINIACU, FCHINIAU;
    double DIAAUS = 0, VLROTRCPT = 0;
    // The salary association.
    rt::CString<5> PRS_ASOCIACION, PRS_CPTASOCIACION, PRS_TIPOBASEASOC, PRS_TIPASE, PRS_PORFLEX,
        ASOCIACION;
    double SALASE = 0, VALORASE = 0;
    rt::String<100> EMVVARIABLE;

    // Work values, named as the trace lines print them.
    std::int32_t DiaAno = 0, cambidiassalpro = 0, MONTHF_inisEM = 0;
    rt::Date F_INI, F_FIN, f_ctlf_inisem;
    double DIA31_ = 0, SlrMes = 0, SlrDia = 0, Dias_T_T = 0;
    std::int32_t sumdiafebrero = 0;
    rt::Date FechCtlFeb, datefeb;
    double TopMxm = 0, DiaAus = 0, Ano_Antg = 0, Ano_AntgOri = 0;
    std::int32_t changeTb = 0, w_TImp = 0, w_TAnt = 0, topeex = 0;
    double Var_Antg = 0;
    rt::Date FINISALPRO, F_retiro;
    double Pentera = 0, Dias_TABLA = 0, Dias_T_TInt = 0;
    double salary_window_absences = 0, average_absences = 0;
    rt::Date effective_retirement;
    // The contract is one for a task (its type's OBRA): its days left never under 15.
    bool task_contract = false;

    LdvGroup& LDV = ZELOT::MOD.LDV;

    void debug(const std::string& line) const;
    bool debugging() const;
    // n / d, or 0 with one trace line naming the policy, the employee and the concept.
    double divided(double n, double d, std::string_view what) const;
    bool retirement_day_worked() const;
    // Year difference x 360 + month difference x 30 + day difference.
    static double commercial_days(rt::Date from, rt::Date to);

    void run();
    // Whether the retirement owes the indemnity (art. 64 CST): its reason's row says who
    // ended the contract, the header whether with a just cause. A header without a reason
    // is left to the concept's own settings.
    bool owed_by_the_retirement() const;
    // The contract's type (CTB) sets the fixed-term rule when the concept's settings do
    // not: a fixed term, or a task, is paid the time it had left.
    void contract_kind();
    void LIQUIDA();
    void read_settings();
    void CALCULE_F_INISEM();
    void DIA31();
    void AUSENCIAS();
    void MANEJODIASSALPRO();
    void SALARIO_ESP();
    void MANEJOFEBRERO();
    void COMPARA();
    void count_days(bool days_left);

    // The day rules and seniority tables.
    void TABLA_ESPECIAL();
    void BUSCAREMV();
    void FIJO();
    void FLEXIBLE();
    void ASOCIACION_UNICA();
    void NO_FIJO();
    void CAMBIOSTABLA();
    void SALARIOMINIMOS();
    void ANTIGUEDAD();
    void CTL_PRIM();
    void LIQUIDA_IND();
    void LEGAL_();
    void DIAS_ADC_();
    void TBL_ADIC_();
    void excess();
    double rounded_days(double days) const;
};

// A concept variable of the current concept with no relation, cut to the field's width.
std::string setting(std::string_view name, std::size_t width);
double number_setting(std::string_view name);
rt::Date date_setting(std::string_view name);

// The value of the first range of a class, the range of `years` left in the TAG buffer.
double by_years(std::string_view table_class, double years, std::uint8_t trace);
// 1 when a range of the class holds the days, left in the TAG buffer.
double by_days(std::string_view table_class, double days, std::uint8_t trace);

// The table variants by "Ldf:TpIndemn": an interpolated table ("E"), two country rules
// ("R", "P") and one employer's rule ("TV").
void ESPECIAL_(Ldf05& p);
void REPUBLICAD(Ldf05& p);
void PANAMA(Ldf05& p);
void IND_TRUVEL(Ldf05& p);

}  // namespace indemnity
