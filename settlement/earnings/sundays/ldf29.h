// The Sundays and holidays of the employee's last unpaid stretch (the day after the last
// payment to the end of pay): a value already reported for the concept, or the days of
// the listed day types less the Sundays the weekly controls take away, valued on one line
// (the counting road); or one line per day and cost centre valued from the payroll of the
// nearest earlier Sunday or the day's settlement lines (the holiday road), or from the
// week's average daily labour earnings (the labour road). One Ldf29 lives for one call;
// its routines are members spread over the sources beside this header by theme.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace sundays {

// The concept's settings, one field per concept variable (blank or 0 until read).
struct Ldf29Settings {
    std::uint8_t DEBUG = 0;
    rt::String<4> NPAG;
    rt::String<1> CALDIAS;
    rt::String<4> AGRUPAVALOR, PM2PS3;
    double FCTCPT = 0, FCTHORA = 0;
    rt::String<1> RESTADIARET;
    rt::String<10> TIPOSDEDIAS;
    rt::String<1> TIPCLD;
    rt::String<4> DESCHORASAPE, GRAB_CPT;
    rt::String<1> GRABAVALORDEDDOM, TIPOCPTDEDDOM;
    double HRSDOMSEM = 0, HRSHABSEM = 0;
    rt::String<4> AGRUPPROP, AGRUP_CPT_BA, AGRUP_CPT_BH;
    rt::String<1> AJUSTA_BAS;
    rt::String<4> REVFEST, LIQINDIV;
    double FACTORDOMTRAB = 0;
    rt::String<4> TUMDOMAPE;
    rt::CString<5> CONTROLSEMLAB;
    rt::String<1> TIPO_PRD;
    // The counting road.
    rt::String<4> PROPORCIONAL;
    rt::String<1> CTLDIAS;
    rt::String<12> DIASLAB, DIASLABH;
    rt::CString<5> RESTARALL;
    rt::String<4> CONTROLSEM;
    rt::CString<5> CONTROLSEMPDS;
    std::int32_t DIASHABSEM = 0, DIASSEM = 0, HORASCTL = 0;
    rt::String<4> AGRSUSTITUYE, ANO;
    rt::String<2> MES, PRD;
    rt::String<4> AGRUPAPE;
    // The holiday and labour roads.
    rt::String<4> CPTDOM, AGRUPLABOR;
};

// A Sunday or holiday of the stretch, with the hours still to pay for it (0: lost).
struct QdiassEntry {
    rt::Date FECHA;
    rt::String<4> WTIPDIA;
    double HRS = 0;
    rt::String<1> IND_FEST;
};
// The week's labour earnings by day and by cost centre.
struct QdiaEntry {
    rt::Date FECHA;
    double VALOR = 0;
};
struct QlabEntry {
    rt::CString<21> CCOSTO;
    double VALOR = 0;
};

struct Ldf29 {
    Ldf29Settings TBD;
    rt::Queue<QdiassEntry> QDIASS;
    rt::Queue<QdiaEntry> QDIA;
    rt::Queue<QlabEntry> QLAB;

    double W_VALOR = 0, W_HORAS = 0, W_VALORNVN = 0, W_HORASNVN = 0, W_VALORORI = 0, W_HORASORI = 0,
           W_SALH_ACT = 0;
    std::int32_t MANUAL = 0;
    rt::Date LQEF_RETIRO;
    std::string MANEJOREP;
    double HRSDIA = 0, HRSNOLIQ = 0;
    std::int32_t DIAST = 0, DOMINGO = 0, DOMPRD = 0, PRDRET = 0;
    rt::Date FINI, FFIN, FFINS, F_RETIRO, FECHA_DOM, FECHA;
    std::string PTIPDIA, WTIPDIA, DIASLAB, ANO, MES, FILTRADO, CCOSTO;
    double VALOR = 0, TOTALNOM = 0, NRODIAS = 0, VALORDOM = 0, VALORINDIV = 0, NROSEM = 0;
    std::int32_t W_REP = 0, SINP = 0;
    double W_SAL_HR = 0, FACT = 0, DIAS = 0, W_BASEV = 0, W_BASEH = 0, WHRS = 0, HORASPERIODO = 0,
           WHRSLIQ = 0, DIASAPE = 0, DIASREST = 0, WWCADHORAS = 0, HRSLAB = 0;
    rt::Date FCHINI, FCHFNL;
    bool ended = false;  // a road recorded its own lines and ended the call
    bool found = false;  // the Sunday searched had payroll lines

    // ---- The frame (ldf29.cpp) ----
    void run();
    void LIQUIDA();
    void VERIFICA_NVN();
    void PROMEDIO();
    void PROCESO();
    void BUS_PRD();
    // Values the counted days by "Ldf:Proporcional"; false when a stop leaves them as they are.
    bool value_days();

    // ---- The counting road (counting.cpp) ----
    void CONTROL_NORMAL();
    void CONTARDIAS();
    void POR_TIPODIA(rt::Date date);
    void RESTARDIAS();
    void CONTROL_FEST();
    void CTROLSEM();
    void CTROLSEMPDS();
    void BUSCARSD();
    void SUSTITUIR();
    void RESTARALL();
    void BUSCARAPE();
    void PROPORCIONAL();
    void GRABARCPT();

    // ---- The holiday and labour roads (roads.cpp) ----
    void BUSCAR_FESTIVOS();
    void BUSCAR_DOM();
    void DOMINGO_VALOR();
    void DOMINGO_VALOR_LQD();
    void BUSCAR_DOMINGOS();
    void CONTROL_LABOR();
    void CARGAR_LABOR();
    void CARGAR_COLAS();
    void O_GRABMVTO();
    // False, after the counted failure, when the statement in FILTRADO was refused.
    bool ERROR_SQL(bool accepted);

    // ---- Shared helpers ----
    void debug(const std::string& line) const;
    bool debugging() const;
    // The quotient; 0 for a zero divisor, with one trace line naming the policy, the
    // employee and the concept.
    double ratio(double dividend, double divisor, std::string_view what) const;
    std::string concept_code() const;
    // The settled value (or hours) of a grouping's lines of the settlement.
    double settled(std::string_view grouping, bool hours) const;
};

}  // namespace sundays
