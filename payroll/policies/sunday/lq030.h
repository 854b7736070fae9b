// The Sunday, holiday and piece-work policy's procedure: its parameter group, local data,
// queues and routines. One Lq030 lives for one call (one concept of one employee); the
// routine families have their sources beside this header. A named namespace because its
// routines span those sources.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace rt {
class Table;
}

namespace sunday_rest {

// The concept variables of the concept, one field each, blank or 0 until the routine that
// uses a field reads it.
struct GrpTbc {
    rt::String<4> AGRUP_CPT_BA;
    rt::String<4> AGRUP_CPT_BH;
    rt::String<4> AGRUP_RSTA;
    rt::String<2> PROMEDIO;
    rt::String<1> AJUSTA_BAS;
    rt::String<12> TIPOSDEDIAS;
    rt::String<12> DIASLAB;
    rt::String<1> DIASVAC;
    std::uint8_t DEBUG = 0;
    rt::String<4> NPAG;
    double HRSMIN = 0;
    rt::String<4> PROPORCIONAL;
    rt::String<4> TIPORESTA;
    rt::String<4> CPTNOPAG;
    rt::String<4> AGRUPPROP;
    rt::String<4> TIPHRS;
    rt::String<4> AGRRESTARREP;
    rt::String<1> MANEJOREP;
    rt::String<1> MODREP;
    double FCTHORA = 0;
    rt::String<4> AGRSUSTITUYE;
    rt::String<4> EMPPRIMLIQ;
    std::int32_t DIASSEM = 0;
    std::int32_t DIASHABSEM = 0;
    std::int32_t HORASCTL = 0;
    rt::String<4> CONTROLSEM;
    rt::String<4> MNJNPAG;
    rt::String<4> CTLFANTG;
    rt::String<12> DIASLABH;
    rt::CString<5> NOVEDAD_IND;
    rt::CString<5> RESTARALL;
    rt::CString<5> CONTROLSEMPDS;
    rt::String<1> REV_RETIRO;
    rt::String<1> MANEJASEMANT;
    std::int32_t DIASHABSEMA = 0;
    rt::String<4> CPTCOND;
    rt::CString<5> RESTAQUE;
    rt::CString<5> TOTCPT;
    double HRSDOMSEM = 0;
    double HRSHABSEM = 0;
    rt::CString<5> SUMVLRPEN;
    rt::String<4> AGRUPAPE;
    rt::String<4> TUMDOMAPE;
    rt::String<4> PROPORSEM;
    rt::String<12> DIASLABP;
    rt::String<4> AGRUPLAB;
    rt::String<4> CTROLING;
    rt::CString<21> ESTRUCCNV;
    rt::CString<21> REVCNV;
    rt::CString<5> CNVPREST;
    std::uint8_t N_CON_PER = 0;
    rt::String<1> MANEJCONPER;
    rt::String<1> FECTIEMPO;
    rt::String<1> RESTVAC;
    rt::CString<5> TUMBARSD;
    rt::CString<5> CONTROLSEMLAB;
    rt::String<4> AGRUPLABOR;
    rt::CString<5> LIQVACPAR;
    rt::String<4> CPTDOM;
    rt::String<4> LIQSOLHRS;
    rt::String<4> GRAB_CPT;
    rt::String<1> TIPCLD;
    rt::String<5> CONTARLABOR;
    rt::String<4> CPTDOMTRAB;
    double FACTORDOMTRAB = 0;
    double FACTORFES = 0;
    rt::String<1> CTROLDIA31;
    rt::String<20> AGRDOMTRAB;
    std::int32_t N_VAR_PER = 0;
    rt::String<5> PORAGRUPA;
    rt::String<5> REVFEST;
    rt::String<20> TABLAPORC;
    rt::String<5> AJUSTMIN;
    rt::String<5> VALIDAAGRBAS;
    rt::String<20> AGRBAS;
    rt::String<5> MANEJAFCORTE;
    std::int32_t DIAFCORTE = 0;
    rt::String<4> DESCHORASAPE;
    rt::String<1> GRABAVALORDEDDOM;  // upper-cased
    rt::String<1> TIPOCPTDEDDOM;     // upper-cased
};

// VECLOC: the policy's working fields.
struct VecLoc {
    rt::String<4> CONCEPTO;
    rt::String<1> MANEJOREP;
    rt::String<16> PTIPDIA;
    rt::String<16> WTIPDIA;
    double HRSDIA = 0;
    std::int32_t FINI = 0, FFIN = 0, FFINS = 0;
    double NROSEM = 0;
    std::string FILTRADO;
    rt::String<12> DIASLAB;
    rt::String<12> DIASLABF;
    rt::String<4> AGRUPACION;
    double HORASNVN = 0;
    rt::String<1> TBCTIPO;
    rt::String<4> TBCCONCEPTO;
};

// The labour value of one day.
struct QdiaEntry {
    std::int32_t FECHA = 0;
    double VALOR = 0;
};

// The labour value of one cost centre: one movement row each.
struct QlabEntry {
    std::int32_t FECHA = 0;
    rt::CString<21> CCOSTO;
    double VALOR = 0;
};

struct Lq030 {
    GrpTbc TBC;
    VecLoc LOC;
    rt::Queue<QdiaEntry> QDIA;
    rt::Queue<QlabEntry> QLAB;

    // ---- Procedure locals ----
    rt::Date F_INIT{}, F_FINT{};  // the period dates as found; put back at the end
    std::int32_t FI_NOR = 0, FF_NOR = 0;
    std::int32_t SUSP = 0;
    double VALORINDIV = 0, VALORDOM = 0, NRODIAS = 0, TOTALNOM = 0;
    std::int32_t FECHA_DOM = 0;
    std::int32_t VERANT = 0;
    double DIASING = 0;
    std::int32_t DOMINGO = 0;
    std::int32_t DOMPRD = 0;  // rest days collected
    double ORDPRD = 0;        // normal hours
    std::int32_t DOMPER = 0;  // collected rest days that ended with no hours
    std::uint8_t PROCEDURERETURN = 0;
    double GLOW_VLR_LIQ = 0, GLOW_HRS_LIQ = 0;
    double HRSNOLIQ = 0;  // hours of the rest days lost in the weekly control

    // ---- Work values of the call ----
    std::int32_t exit = 0;
    std::int32_t VACTOTAL = 0;
    std::int32_t SALIRPORVAC = 0;
    std::int32_t w_Rep = 0;
    double S = 0, H = 0;  // reported value and hours, current plus pending
    double SALHORA = 0;
    double FCTJOR = 0;
    double W_BASE_H = 0;
    double VLRAGR = 0;
    double HRSREP = 0;
    std::int32_t wdisSEM = 0;
    rt::Date FchIni{}, FchFnl{};
    double DiasBcDom = 0;
    double HrsLab = 0, HrsLab_r = 0, HrsLab_F = 0;
    double HRSRESTA = 0, HRSNOPAG = 0, VLRNOPAG = 0, VLRCOND = 0;
    double VLRGUARD = 0, HRSGUARD = 0;
    // Proportional pay.
    double Horasperiodo = 0, W_BASEH = 0, wTtlDia = 0;
    std::int32_t w_Hrs_Liq = 0;
    double SalMes = 0, wBaseT = 0, SalMesProp = 0, xw_SalH_Act = 0, SalMin = 0;
    double DIALAB_F = 0, DIALAB = 0;
    // Collecting and controlling rest days.
    rt::Date FbscIni{}, FbscFin{}, Finiciclo{};
    rt::Date FCHPAGO{};
    std::int32_t PAGADO = 0;
    double VLRPAGO = 0;
    std::int32_t NOHABIL = 0;
    std::int32_t DOMHALLADO = 0;
    double WWcadHoras = 0;
    std::int32_t SINP = 0;
    long ND = 0;
    double DiasAPE = 0;
    double W_BASEH_r = 0;
    // Piece-work Sundays.
    double Basedom = 0, Valordom = 0, DiaDom = 0, verificadom = 0;
    double ccostoslabor = 0;

    // ---- The frame (body.cpp) ----
    void run();
    void debug(const std::string& line) const;
    bool debugging() const;
    std::string concept_code() const;
    // n / d; with d 0 the quotient is 0 and one trace line names the routine and divisor
    // (`what`), the employee and the concept.
    double divide(double n, double d, std::string_view what) const;
    void BUSCAR_FECHATIEMPO();
    void PROCESO_LIQUIDA();
    void VERCONDICIONADOR();
    void VALIDAR_BAS();
    void RESTARALFINAL_();
    void VERNOVEDADCPTCOND();

    // ---- Posting (posting.cpp) ----
    void MVTLIQ_();
    void MVTLIQ();
    void NOVEDAD_();
    void TIPO_CAMBIO();
    void GRABARCPT();
    void O_GRABMVTO();
    void CREAQMLQ();

    // ---- Proportional pay (proportional.cpp) ----
    void PROPORCIONAL();
    void TIPOHRSPROP_();
    void NORMALES();
    void DIAS_TOTALES();
    void PROPOR_PRUVIK();

    // ---- The window, the hourly salary and the mode (window.cpp) ----
    void LIQUIDA();
    void SALARIO();
    void BUSCAMB_DTRV();
    void VERREPORTADO();
    void RESTARREP();
    void TIPOSDEDIAS();
    void REV_RETIRO();

    // ---- Rest days in normal mode and the day-level routines (normal.cpp) ----
    void CONTROL_NORMAL();
    void RESTARALL();
    void SUSTITUIR();
    void CARGA_CAD();
    void SUMA_NVN();
    void BUSCAR_PAGO_MLQ();
    void SUMARIZA_LABOR();

    // ---- The weekly attendance control (weekly.cpp) ----
    void CTROLSEM();
    void CONTROLSEMPDS();
    void week_outcome();
    void PROPORSEM();
    void BUSCARSD();
    void BUSCARAPE();

    // ---- Holidays and worked Sundays (holidays.cpp) ----
    void BUSCAR_FESTIVOS();
    void BUSCAR_DOM();
    void DOMINGO_VALOR();

    // ---- Piece-work Sunday rest (piecework.cpp) ----
    void BUSCAR_DOMINGOS();
    void CONTROL_LABOR();
    void CARGAR_LABOR();
    void DISTRIBUYE_DOMTRABAJADO();

    // ---- Vacation checks (vacation_checks.cpp) ----
    void VERCONDICIONADOR_VAC();
    void VERVACACIONES();
    void VERIFICAVAC();
    void VER_VACACIONES();
    void VERVAC();
    void GLOVER_VAC();
    void VAC_SUS();
    void ERROR_SQL();
};

// A failed statement of the policy: the stop has been shown; the call ends here.
struct Stopped {};

// Sends the statement through the table; on failure stops with the error text and the
// driver's message and ends the call.
void send_or_stop(rt::Table& table, const std::string& statement);
// After a read loop: a loop that ended on a failure stops likewise.
void stop_when_read_failed();

std::string up(std::string_view text);
// up(text) == value, without making the upper-cased text.
bool up_is(std::string_view text, std::string_view value);

}  // namespace sunday_rest
