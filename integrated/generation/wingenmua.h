// The generation of the integrated return (TOSK4:WINGENMUA_17): one procedure whose routines
// share the state of one run. The struct is the procedure: its members are the run's
// shared state (the name each has in the trace lines beside it), the values of its named
// parameters, its work queues and buffers; each routine is a method. It is also the
// procedure's window, which never opens under the web host.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/queues_params.h"
#include "data/weplo.h"
#include "integrated/generation/rows_by_key.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/packed_rows.h"
#include "runtime/queue.h"
#include "runtime/run_cancel.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace TOSK4 {

// A self-assessment row of the selection: the AMA record's identity (the row is read again
// when its turn comes), the administrator code found for it and the tax number of its branch
// (the employee and branch kept apart as the walk's sort key).
struct QamaEntry {
    std::int32_t CNSAMA = 0;
    rt::CString<21> CODIGO;
    rt::CString<16> NIT;
    rt::String<20> EMPLEADO;
    rt::String<20> SUCURSAL;
};
// One employee of the selection, by the upper-cased code.
struct QempEntry {
    rt::String<20> EMPLEADO;
    rt::String<20> DOCTO_IDENT;
    rt::String<1> COL_EXT;  // "1": a foreigner or a Colombian abroad
    rt::String<20> CDG_CCF;
    std::int32_t CNSEMP = 0;  // the employee record's identity (0: no record)
};
// An employee under the pension-law regime.
struct QeseEntry {
    rt::String<20> EMPLEADO;
    rt::String<20> EMP_SS;
    rt::CString<2> MNJACAI;
    rt::String<6> CODIGOACAI;
};
// The hours per day of a payroll type over a span.
struct QtnmhEntry {
    rt::CString<5> TIPO_NOM;
    std::int32_t CNSTNM = 0;
    double HORS_POR_MES = 0, HRS_DIA = 0, DIAS_P = 0;
    rt::Date FECHA_INICIAL, FECHA_FINAL;
};
// An employee's contributions summed from the generated lines.
struct QlmuaEntry {
    rt::CString<21> EMPLEADO;
    double COTIZ_PENSION = 0, SUBCTA_SOLIDARIDAD = 0, SUBCTA_SUBSISTENCIA = 0, COTIZ_SALUD = 0,
           COTIZ_ARP = 0;
};
// The parafiscal base of one generated line, with the employee record's identity.
struct QparEntry {
    std::int32_t CNSMUA = 0;
    rt::String<2> TIPO_NOM_, CLASE_NOM_;
    rt::String<20> EMPLEADO_;
    double DEVENGADO = 0, BASICO_AMA = 0, DIAS_AMA = 0, BASEAMA = 0, DIASVAC = 0, VALORVACA = 0,
           VALORLQD = 0, VALORACU = 0, BASE_LIQ = 0, DIAS_LIQ = 0, DIAS_NORMAL = 0;
    rt::CString<7> CODIGO_CCF;
    std::int32_t CNSEMP = 0;
    double BASE_LQD = 0, HORAS_LAB = 0, VLRACU = 0, HRSACU = 0;
    rt::String<5> BASEVAC;
    double VALORIGE = 0;
    std::int32_t DIASIGE = 0;
    double VALORLMA = 0;
    std::int32_t DIASLMA = 0;
    double VALORLIC = 0;
    std::int32_t DIASLIC = 0;
    double VALORARL = 0;
    std::int32_t DIASARL = 0;
    std::int32_t DIASANT = 0;
};
// A social-security novelty of the employee (QNVS, QSLN1): the NVS record.
struct QnvsEntry {
    rt::RecordSnapshot NVS;
};
// A novelty interval from which extra lines are built.
struct QslnEntry {
    rt::RecordSnapshot NVS;
    std::int32_t FFINAL = 0;
    std::int32_t FINICIAL = 0;  // the start date's day number (the lines' order)
    rt::String<1> TIPO_NVS, APLI_PAR;
    std::int32_t DIAS_PAR = 0;
    double VALOR_PAR = 0;
    std::int32_t RECONOCE = 0, RECONOCEP = 0, DIAS_ARL = 0;
    double VALOR_ARL = 0;
};
// A novelty kept for the salary-variation and date passes (QLVST, QLNVS).
struct QlvstEntry {
    rt::RecordSnapshot NVS;
    rt::String<10> FI;
    std::int32_t FECHA = 0;
};
// A line of the return selected by the double-line split or the dependants' pass: its
// identity (the line is read again when its turn comes), employee and family fund.
struct QmuaEntry {
    std::int32_t CNSMUA = 0;
    rt::CString<21> EMPLEADO;
    rt::CString<5> CDG_CCF;
};
// A branch offered in the window.
struct LqsucEntry {
    std::uint8_t MARK = 0;
    rt::String<20> SUCURSAL;
    rt::String<45> DESCRIPCION;
    rt::String<20> NIT;
    rt::String<1> FORMA_PRE;
};
// The 48-character request of a web run.
struct InGroup {
    rt::String<4> ANO;
    rt::String<2> MES;
    rt::String<1> CLASIFICADO;
    rt::String<1> INDRELIQUIDA;
    rt::String<20> EMPLEADORLQ;
    rt::String<20> CNSCAT;
    void take(std::string_view request);
};

// The values of the run's named parameters, read once at start-up (each member carries
// the parameter's key with ":" and other signs as "_").
struct GenerationParameters {
    std::uint8_t GenMUADebug = 0;             // "Tosk4:GenMUADebug"
    rt::CString<21> Tosk4_GenMUADebugE;       // "Tosk4:GenMUADebugE"
    rt::CString<2> liq_MnjAlias;              // "liq:MnjAlias"
    rt::CString<21> Tosk4_Comprobante;        // "Tosk4:Comprobante"
    rt::CString<5> Tosk4_SinParafiscale;      // "Tosk4:SinParafiscale"
    rt::CString<21> Tosk4_TipCotDP1;          // "Tosk4:TipCotDP1"
    rt::CString<2> Tosk4_Operador;            // "Tosk4:Operador"
    rt::CString<2> AUTOL_SINALIAS;            // "AUTOL:SINALIAS"
    rt::CString<5> Tosk4_LLevaMesada;         // "Tosk4:LLevaMesada"
    rt::CString<6> TOSK4_TRAE_CIU_CCF;        // "TOSK4:TRAE_CIU_CCF"
    rt::CString<5> TOSK4_PropDliIR;           // "TOSK4:PropDliIR"
    rt::CString<21> Tosk_PrfAgrupACU;         // "Tosk:PrfAgrupACU"
    rt::CString<3> Tosk_PRFSerAMAP;           // "Tosk:PRFSerAMAP"
    double Autol_Redondeo = 0;                // "Autol:Redondeo"
    double Tosk4_ValorFijoIBC = 0;            // "Tosk4:ValorFijoIBC"
    rt::CString<6> TOSK_VAC31;                // "TOSK:VAC31"
    rt::CString<2> Tosk_Sin31;                // "Tosk:Sin31"
    rt::CString<6> Tosk_BaseVac;              // "Tosk:BaseVac"
    rt::CString<6> Tosk_AgrupVac;             // "Tosk:AgrupVac"
    rt::CString<21> Tosk_PrfAgrupLQE;         // "Tosk:PrfAgrupLQE"
    rt::CString<3> Tosk_PrfLQERetiro;         // "Tosk:PrfLQERetiro"
    rt::CString<3> Autol_SalBase;             // "Autol:SalBase"
    rt::CString<5> Tosk_VerAMA;               // "Tosk:VerAMA"
    rt::CString<5> Tosk_AjustMin;             // "Tosk:AjustMin"
    rt::CString<5> Tosk_PrfConcepto;          // "Tosk:PrfConcepto"
    rt::CString<6> Tosk_PRFMCNRound;          // "Tosk:PRFMCNRound"
    rt::CString<6> Tosk_PRFMCNRoundB;         // "Tosk:PRFMCNRoundB"
    double Tosk_TOPE_CREE = 0;                // "Tosk:TOPE_CREE"
    rt::CString<6> Tosk4_ParafAjustMin;       // "Tosk4:ParafAjustMin"
    rt::CString<5> Tosk4_SucursalAMA;         // "Tosk4:SucursalAMA"
    rt::CString<5> Tosk4_CERA_PORC_CCF;       // "Tosk4:CERA_PORC_CCF"
    rt::CString<20> Tosk_CREE_BASE;           // "Tosk:CREE_BASE"
    rt::CString<5> Tosk4_PRFSIN_INC;          // "Tosk4:PRFSIN_INC"
    rt::CString<5> Tosk_Aplica_CREE;          // "Tosk:Aplica_CREE"
    rt::CString<5> Tosk4_ParafBaseLab;        // "Tosk4:ParafBaseLab"
    rt::CString<6> Demla_TomarAje;            // "Demla:TomarAje"
    rt::CString<6> Demla_PrvAJEAJE;           // "Demla:PrvAJEAJE"
    rt::CString<5> Tosk_PRFIngBasico;         // "Tosk:PRFIngBasico"
    rt::CString<6> Tosk4_PRFApliFact;         // "Tosk4:PRFApliFact"
    rt::CString<6> Tosk4_Tipo_salbas;         // "Tosk4:Tipo_salbas"
    rt::CString<6> TOSK4_ZERA_ARLCCF;         // "TOSK4:ZERA_ARLCCF"
    rt::CString<6> TOSK4_SumaAcuCaja;         // "TOSK4:SumaAcuCaja"
    rt::CString<11> Tosk4_NovApliPar;         // "Tosk4:NovApliPar"
    rt::CString<6> Autol_NuevRedon;           // "Autol:NuevRedon"
    rt::CString<5> Tosk4_ComplPar;            // "Tosk4:ComplPar"
    rt::CString<255> Tosk4_BDDestino;         // "Tosk4:BDDestino"
    rt::CString<6> Tosk4_MnjFeb;              // "Tosk4:MnjFeb"
    rt::CString<6> Tosk4_TipCalcFondo;        // "Tosk4:TipCalcFondo"
    rt::CString<5> TOSK4_RespSalNVS;          // "TOSK4:RespSalNVS"
    rt::CString<21> TOSK4_AgrupINE;           // "TOSK4:AgrupINE"
    rt::CString<21> TOSK4_AgrupLMA;           // "TOSK4:AgrupLMA"
    rt::CString<21> TOSK4_AgrupLIC;           // "TOSK4:AgrupLIC"
    rt::CString<21> TOSK4_AgrupARL;           // "TOSK4:AgrupARL"
    rt::CString<5> TOSK4_IngBasico;           // "TOSK4:IngBasico"
    rt::CString<5> TOSK4_SAL_MAXIMO;          // "TOSK4:SAL_MAXIMO"
    rt::CString<5> TOSK4_BuscNovMLQ;          // "TOSK4:BuscNovMLQ"
    rt::CString<6> TOSK4_SALARIOINT;          // "TOSK4:SALARIOINT"
    rt::CString<6> TOSK4_SumVacIbc;           // "TOSK4:SumVacIbc"
    rt::CString<6> Tosk4_AjusMinNvs;          // "Tosk4:AjusMinNvs"
    rt::CString<6> Ama_ValidaExt;             // "Ama:ValidaExt"
    rt::CString<6> Tosk4_RevMin;              // "Tosk4:RevMin"
    rt::CString<11> Sys_FormatFecha;          // "Sys:FormatFecha"
    rt::CString<5> Autol_Res454;              // "Autol:Res454"
    rt::CString<6> Tosk4_FebJul;              // "Tosk4:FebJul"
    rt::CString<6> Tosk4_MnjOtroPar;          // "Tosk4:MnjOtroPar"
    rt::CString<6> Tosk4_MnjMinInt;           // "Tosk4:MnjMinInt"
    rt::CString<5> Tosk_PRFRetBasico;         // "Tosk:PRFRetBasico"
    rt::CString<6> Tosk4_ValidarDias;         // "Tosk4:ValidarDias"
    rt::CString<5> Tosk4_MesContable;         // "Tosk4:MesContable"
    double TNMHrs_DiaAnt = 0;                 // "TNMHrs_DiaAnt"
    rt::CString<5> Tosk4_RevisaTopeMaxNoSln;  // "Tosk4:RevisaTopeMaxNoSln"
    rt::CString<2> Tosk4_ValidaTopEMP;        // "Tosk4:ValidaTopEMP"
    rt::CString<2> Tosk4_NroVarEMP;           // "Tosk4:NroVarEMP"
    rt::CString<5> Tosk_AgrupHrs;             // "Tosk:AgrupHrs"
    rt::CString<6> Autol_CtlNVSIgRtF;         // "Autol:CtlNVSIgRtF"
    rt::CString<6> Tosk4_RoundHrsMLQ;         // "Tosk4:RoundHrsMLQ"
    rt::CString<2> TOSK4_PoneTarifaCT;        // "TOSK4:PoneTarifaCT"
    rt::CString<5> Tosk_AgrupLab;             // "Tosk:AgrupLab"
    rt::CString<5> Autol_RevAntVac;           // "Autol:RevAntVac"
    rt::CString<5> Autol_Agrup_Cpt_ORD;       // "Autol:Agrup_Cpt_ORD"
    rt::CString<5> Tosk4_RevTNMH;             // "Tosk4:RevTNMH"
    rt::CString<21> Tosk4_fecRevTNMH;         // "Tosk4:fecRevTNMH"
    rt::CString<5> Tosk4_RounHrs;             // "Tosk4:RounHrs"
    std::int32_t TOSK4_F_Corte = 0;           // "TOSK4:F_Corte"
    rt::CString<5> TOSK4_PagArlCot20;         // "TOSK4:PagArlCot20"
    rt::CString<6> Autol_AplicaLey2381;       // "Autol:AplicaLey2381"
    rt::CString<6> Autol_TablaLey2381;        // "Autol:TablaLey2381"
    rt::CString<7> Autol_PeriodoLey2381;      // "Autol:PeriodoLey2381"
    // The system parameters of the utility library.
    rt::CString<21> Fc025_Mnj_Contrat;  // "Fc025:Mnj_Contrat"
    rt::CString<21> Fc025_Cod_CC_DI;    // "Fc025:Cod_CC_DI"
    rt::CString<21> Fc025_Cod_DP_DI;    // "Fc025:Cod_DP_DI"
};

// One parameter of LEER_VARIABLES: key, description, type, default (null: omitted, the
// key is created blank) and where its value goes.
struct Wingenmua17;
struct ParameterRead {
    const char* key;
    const char* description;
    const char* type;
    const char* def;
    void (*store)(Wingenmua17&, const std::string&);
    bool date_format = false;  // read only when GLO.FORMATFECHA is blank
};

struct Wingenmua17 : rt::Window {
    Wingenmua17();
    ~Wingenmua17() override;

    // ---- The shared state of a run (the values kept between runs are in module_state()) ----
    std::int32_t CAMBIAJORN = 0;  // CAMBIAJORN#: 1 = working-day change (set by BUSCA_TNM)
    rt::Date CATF_FIN;      // CATF_FIN: calendar end date (CAT), replaced by LOC:FFINCPC when ...
    rt::Date CATF_Ini;      // CATF_Ini: calendar start date (CAT), replaced by the first day of ...
    double DIASFEB = 0;     // DIASFEB$: February complement days (30 - last day of February) or 0
    std::int32_t EXON = 0;  // EXON#: exoneration mark set by EXONERADO; 1 = exonerated health rate
    double Fact = 0;        // Fact$: working-time factor O_FACTOR(EMP:JORNADA) of the employee
    rt::Date FECFEB;        // FECFEB$: last day of February of the return year
    std::int32_t FILMESCONT =
        0;  // FILMESCONT#: 1 = select payroll movement by the accounting month of the ...
    double fingreso = 0;   // fingreso$: date of the ingress novelty (QNVS:F_INI) as a real
    double FINICIALR = 0;  // FINICIALR$: first day of the period as a date number (copy of ...
    std::int32_t I = 0;    // I#: index of the novelty being processed in QNVS
    std::int32_t ISLN =
        0;  // ISLN#: LEER_QSLN loop index over QSLN (AVP keeps voluntary pension ...
    std::int32_t LINEA_SLN =
        0;  // LINEA_SLN#: number of lines already written for the employee's novelty ...
    rt::String<20> AGRUPACU;  // LOC:AGRUPACU: grouping that Acumulados sums
    rt::String<1>
        APLI_PAR;  // LOC:APLI_PAR: QSLN:APLI_PAR of the current entry: "1" = the novelty ...
    rt::String<5> APLICACAJA;  // LOC:APLICACAJA: "1" = the novelty line carries the parafiscal
                               // (CCF) base; ...
    double APORTE = 0;         // LOC:APORTE: contribution being rounded
    double base_factor = 0;    // loc:base_factor: base in/out of Aplica_fact_p/pV
    double BASE_LIQ = 0;       // LOC:BASE_LIQ: base from payroll into QPAR:BASE_LIQ
    double BASEROUND =
        0;  // LOC:BASEROUND: base being rounded (in/out of REDONDEAR_BASE; base of the ...
    rt::String<20>
        BaseVac;  // LOC:BaseVac: vacation base kind of the line (copy of MUA:TIPOSLN); "A" = ...
    rt::CString<21> CAMPO1;  // LOC:CAMPO1: tag that the line builder writes into MUA:CAMPO1
    rt::String<1>
        CLASIFICADO;  // LOC:CLASIFICADO: "1" = restrict the AMA employees to the classification ...
    rt::CString<4> COD_NOVEDAD;  // LOC:COD_NOVEDAD: code of the novelty last loaded / processed
    rt::String<4> CONCEPTO;  // LOC:CONCEPTO: parafiscal configuration concept: VSY field, or ...
    double COTIZA =
        0;            // LOC:COTIZA: rounded contribution of the service (result of REDONDEAR_APOR)
    double DATO = 0;  // LOC:DATO: scratch value handed to O_REDONDEO (products, IBC before ...
    std::uint8_t DEBUG =
        0;  // LOC:DEBUG: debug switch of the run: trace lines only when not 0 (the ...
    std::int32_t DIA_ARL =
        0;  // LOC:DIA_ARL: QSLN:DIAS_ARL of the current entry (risk days of the novelty)
    std::int32_t DIA_ARL1 = 0;  // LOC:DIA_ARL1: risk-incapacity days of the interval being prorated
    std::int32_t DIA_NVS = 0;  // LOC:DIA_NVS: days of the current non-suspension novelty (NVS:DIAS)
    std::int32_t DIA_OTR =
        0;  // LOC:DIA_OTR: days of the novelties other than suspensions, totalled by ...
    std::int32_t DIA_PAR =
        0;  // LOC:DIA_PAR: parafiscal days of the novelties, totalled by the novelty ...
    std::int32_t DIA_PAR1 =
        0;  // LOC:DIA_PAR1: QSLN:DIAS_PAR of the current entry (parafiscal days of the ...
    std::int32_t DIA_SLN =
        0;  // LOC:DIA_SLN: days of the current suspension novelty; for the normal-days ...
    std::int32_t DIA_TOT = 0;  // LOC:DIA_TOT: LOC:DIA_OTR + LOC:DIA_SLN
    double DIAORDANT =
        0;  // LOC:DIAORDANT: days of the next month that the return month paid before a ...
    std::int32_t DIAS = 0;    // LOC:DIAS: days of the line
    double DIAS_AMA = 0;      // LOC:DIAS_AMA: self-assessment days into QPAR:DIAS_AMA
    std::int32_t DIAS_C = 0;  // LOC:DIAS_C: family-compensation-fund days of the line (at most 30)
    double DIAS_LAB = 0;      // LOC:DIAS_LAB: parafiscal (CCF) days of the line
    double DIAS_LIQ = 0;      // LOC:DIAS_LIQ: days from payroll into QPAR:DIAS_LIQ
    std::int32_t DIAS_P = 0;  // LOC:DIAS_P: pension days of the line (capped at 30)
    std::int32_t DIAS_R = 0;  // LOC:DIAS_R: risk days of the line (capped at 30)
    std::int32_t DIAS_S = 0;  // LOC:DIAS_S: health days of the line (at most 30)
    double DIASACUM = 0;      // LOC:DIASACUM: accumulated health days
    double DIASACUMC = 0;     // LOC:DIASACUMC: accumulated CCF days
    double DIASACUMP = 0;     // LOC:DIASACUMP: accumulated pension days
    double DIASACUMR = 0;     // LOC:DIASACUMR: accumulated risks days
    std::int32_t DIASARL =
        0;  // LOC:DIASARL: risk-incapacity days of the line's parafiscal base (with ...
    std::int32_t DIASIGE = 0;  // LOC:DIASIGE: general-illness days (with LOC:VALORIGE)
    std::int32_t DIASLIC = 0;  // LOC:DIASLIC: paid-leave days (with LOC:VALORLIC)
    std::int32_t DIASLMA = 0;  // LOC:DIASLMA: maternity-leave days (with LOC:VALORLMA)
    std::int32_t DIASSLN =
        0;  // LOC:DIASSLN: suspension days counted by the loader (VST remainder rule ...
    double DIASVAC = 0;  // LOC:DIASVAC: vacation days into QPAR:DIASVAC
    std::int32_t DIASVAC_T =
        0;  // LOC:DIASVAC_T: vacation days carried on the line (MUA:DIAS_FOND_PEN), not ...
    double DIAVACANT =
        0;  // LOC:DIAVACANT: hours of the previous period's vacation added to the ...
    rt::CString<21>
        EMPLEADO;  // LOC:EMPLEADO: last employee whose AMA rows were loaded (window display)
    rt::CString<21>
        EMPLEADORLQ;  // LOC:EMPLEADORLQ: employee to reliquidate (window entry; web IN:EMPLEADORLQ)
    rt::Date F_FINNOV;  // LOC:F_FINNOV: end of the novelty interval (period end less a 31st, or ...
    rt::Date
        F_ININOV;  // LOC:F_ININOV: start of the novelty interval (period start or ingress date)
    double HORASACUTOT =
        0;  // LOC:HORASACUTOT: accumulated total of the vacation base (second value) into ...
    double HRS_LABCCF = 0;  // LOC:HRS_LABCCF: hours worked for the fund into QPAR:HORAS_LAB
    double HRSACU = 0;      // LOC:HRSACU: hours of LOC:AGRUPACU
    double IBC = 0;      // LOC:IBC: IBC of the line before thousand rounding (day-proportional, ...
    double IBCCCF = 0;   // LOC:IBCCCF: CCF IBC of the line
    double IBCF = 0;     // LOC:IBCF: final IBC of the line after minimum and cap (what the ...
    double IBCM = 0;     // LOC:IBCM: minimum IBC of the line (O_REDMIN "IBC"), or the ...
    double IBCPE = 0;    // LOC:IBCPE: pension IBC of the line
    double IBCRP = 0;    // LOC:IBCRP: risk IBC of the line
    double IBCSF = 0;    // LOC:IBCSF: health IBC of the line
    double IBCSUMA = 0;  // LOC:IBCSUMA: accumulated health IBC of the lines already written
    double IBCSUMAC = 0;         // LOC:IBCSUMAC: accumulated CCF IBC
    double IBCSUMAP = 0;         // LOC:IBCSUMAP: accumulated pension IBC
    double IBCSUMAR = 0;         // LOC:IBCSUMAR: accumulated risks IBC
    rt::String<1> INDRELIQUIDA;  // LOC:INDRELIQUIDA: "1" = reliquidation of one employee (window
                                 // check box ...
    std::int32_t IYR_SLN =
        0;  // LOC:IYR_SLN: 1 = the employee has income/retirement and suspension lines ...
    std::string LISTA;  // LOC:LISTA: branch list of the statements: the marked branches as SQL ...
    double MINIMO =
        0;  // LOC:MINIMO: legal monthly minimum wage of the year (= VSY:SAL_MIN_LEGA ...
    std::int32_t MNJTOPMAX =
        0;  // LOC:MNJTOPMAX: 1 once a line's IBC reached the cap (VERIFICA_TOPE_MAX, ...
    rt::String<7>
        novedad;  // loc:novedad: seven flags "0" or "1": income, retirement, suspension, ...
    std::int32_t NRONVS =
        0;  // LOC:NRONVS: number of QSLN entries with APLI_PAR = 1 not yet processed; ...
    rt::String<1> OPERADOR;  // LOC:OPERADOR: value of "Tosk4:Operador" (the information operator)
    rt::CString<2> ORIGEN;   // LOC:ORIGEN: UPPER(CLIP(MUA:ORIGEN))
    double porcCAJA =
        0;  // Loc:porcCAJA: PPR percentage of the family-compensation fund (TIPO_CCF 3, ...
    double PORCENT_PENSION = 0;    // LOC:PORCENT_PENSION: pension rate of the line
    double porcICBF = 0;           // Loc:porcICBF: PPR percentage TIPO_CCF 2 (ICBF)
    double porcSENA = 0;           // Loc:porcSENA: PPR percentage TIPO_CCF 1 (SENA)
    rt::CString<5> PPR_AGRUPA_SU;  // LOC:PPR_AGRUPA_SU: PPR grouping of the compensation-fund row
    double SAL_MIN = 0;  // LOC:SAL_MIN: minimum IBC for the days (O_REDMIN 'IBC') in IBC_MINIMO
    double SALARIO = 0;  // LOC:SALARIO: salary of the line (QNVS:SALARIO in CALCULA_IBC_IR)
    double SALARIOIBC =
        0;              // LOC:SALARIOIBC: IBC rounded to the thousand (or up to the unit with ...
    std::string SERSF;  // LOC:SERSF: SQL literals of the SER services of type S (whole)
    rt::String<20>
        SERVICIO;  // LOC:SERVICIO: service being computed: "SALUD", "PENSION", "RIESGOS", ...
    std::int32_t SLN_SARP =
        0;            // LOC:SLN_SARP: 1 = the normal-days line has no days (novelties cover the ...
    std::string SQL;  // LOC:SQL: the SQL statement being built or last sent; ERROR_SQL ...
    double SUBCTA_SOLIDARIDAD = 0;   // LOC:SUBCTA_SOLIDARIDAD: solidarity sub-account of the line
    double SUBCTA_SUBSISTENCIA = 0;  // LOC:SUBCTA_SUBSISTENCIA: subsistence sub-account of the line
    std::uint8_t SUCMARCADAS =
        0;  // LOC:SUCMARCADAS: 1 = work only on the branches in LOC:LISTA (button Procesar ...
    rt::CString<13>
        TABLAFND;  // LOC:TABLAFND: solidarity-fund table of the (last) pension service SER
    rt::CString<13> TablaFndOrg;  // loc:TablaFndOrg: copy of LOC:TABLAFND
    double tarifa = 0;            // LOC:tarifa: contribution rate as a fraction (0.04 = 4 %)
    double tarifas = 0;           // LOC:tarifas: health rate written to MUA:PORC_SALUD
    rt::String<1>
        TIPO_CCF;  // LOC:TIPO_CCF: kind of parafiscal contribution being computed: 1 SENA, 2 ...
    rt::String<5>
        TIPO_COTIZ;  // LOC:TIPO_COTIZ: contributor type of the line (QNVS:TIPO_COTIZANTE, else ...
    rt::String<1>
        TIPONVS;  // LOC:TIPONVS: kind of the current novelty interval: "S" suspension, "I" ...
    double TOPE_MAX = 0;  // LOC:TOPE_MAX: IBC cap = PSS factor x legal minimum wage
    double VAL_ARL =
        0;  // LOC:VAL_ARL: QSLN:VALOR_ARL of the current entry (risk IBC of the novelty)
    double VAL_ARL1 = 0;  // LOC:VAL_ARL1: risk-incapacity value of the interval being prorated
    double VAL_NVS = 0;   // LOC:VAL_NVS: IBC value of the current non-suspension novelty ...
    double VAL_OTR =
        0;  // LOC:VAL_OTR: value of the novelties other than suspensions, totalled by ...
    double VAL_PAR = 0;  // LOC:VAL_PAR: parafiscal value not yet given to novelty lines (loader ...
    double VAL_PAR1 =
        0;  // LOC:VAL_PAR1: QSLN:VALOR_PAR of the current entry (parafiscal value of ...
    double VAL_SLN = 0;  // LOC:VAL_SLN: IBC value of the current suspension novelty; for the ...
    double VAL_TOT = 0;  // LOC:VAL_TOT: LOC:VAL_OTR + LOC:VAL_SLN
    double VALORACUTOT =
        0;               // LOC:VALORACUTOT: accumulated total of the vacation base into QPAR:VLRACU
    double VALORAR = 0;  // LOC:VALORAR: risk contribution of the line
    double VALORARL = 0;   // LOC:VALORARL: value of the risk incapacities of the period
    double VALORCCF = 0;   // LOC:VALORCCF: CCF contribution of the line
    double VALORICBF = 0;  // LOC:VALORICBF: ICBF contribution of the line
    double VALORIGE = 0;   // LOC:VALORIGE: value of the general-illness incapacities of the period
    double VALORLIC = 0;   // LOC:VALORLIC: value of the paid leaves of the period
    double VALORLMA = 0;   // LOC:VALORLMA: value of the maternity leaves of the period
    double VALORLQD = 0;   // LOC:VALORLQD: settlement value into QPAR:VALORLQD, QPAR:BASE_LQD
    double VALORPE = 0;    // LOC:VALORPE: pension contribution of the line
    double VALORSENA = 0;  // LOC:VALORSENA: SENA contribution of the line
    double VALORSF = 0;    // LOC:VALORSF: health contribution of the line
    double VALORVACA = 0;  // LOC:VALORVACA: vacation value into QPAR:VALORVACA
    double VALORVACT =
        0;  // LOC:VALORVACT: vacation value carried on the line (MUA:VALOR_ACU), not ...
    double VALORVST =
        0;              // LOC:VALORVST: permanent salary-variation value added to the IBC when ...
    double VLRACU = 0;  // LOC:VLRACU: accumulated value from ACU
    double VLRORDANT =
        0;  // LOC:VLRORDANT: ordinary-pay value of the previous period to subtract from ...
    double VLRVACANT =
        0;  // LOC:VLRVACANT: value of the previous-period vacation to add to the base ...
    double VSTSINARL =
        0;  // LOC:VSTSINARL: part of the base line's health IBC not covered by the ...
    double MUAAPORTEICBF = 0;      // MUAAPORTEICBF: saved MUA:APOR_ICBF of the base line
    double MUAAPORTESENA = 0;      // MUAAPORTESENA: saved MUA:APOR_SENA of the base line
    rt::String<1> MUAAVP;          // MUAAVP: saved MUA:AVP of the base line (AVP rule)
    std::int32_t MUADIAS = 0;      // MUADIAS: days that MUAIBC covers
    std::int32_t MUADIAS_CCF = 0;  // MUADIAS_CCF: saved MUA:DIAS_CCF of the base line
    double MUAIBC = 0;             // MUAIBC: base of the period to prorate (monthly IBC/salary)
    double MUAIBC_SALUD =
        0;  // MUAIBC_SALUD: health IBC of the base line still not given to novelty ...
    double MUAPORC_PENSIONOrg =
        0;  // MUAPORC_PENSIONOrg: pension rate of the employee's line before the novelties ...
    double MUASUBCTA_SOLIDARIDAD =
        0;  // MUASUBCTA_SOLIDARIDAD: saved MUA:SUBCTA_SOLIDARIDAD; same rule
    double MUASUBCTA_SUBSISTENCIA = 0;  // MUASUBCTA_SUBSISTENCIA: saved MUA:SUBCTA_SUBSISTENCIA;
                                        // with "Tosk4:TipCalcFondo" = ...
    double MUAVALOR_CREE = 0;           // MUAVALOR_CREE: saved MUA:VALOR_CREE of the base line
    double porcetaje =
        0;  // porcetaje$: percentage of the parafiscal contribution being computed, ...
    std::int32_t SALARIOMINIMO =
        0;  // SALARIOMINIMO#: 1 = the monthly salary of the history row equals ...
    rt::RecordSnapshot
        SAVMUA;  // SAVMUA: the employee's line as it stood before a split; every added ...
    double TOSK_MIN_INTEG = 0;  // TOSK:MIN_INTEG: minimum integral salary = 13 x legal minimum wage
    double Vlr_Cta = 0;  // Vlr_Cta$: rounded value of the parafiscal contribution being computed

    // The window's and the driver's own state.
    std::uint8_t WEB = 0;                           // 1 under the web host, decided once at start
    rt::CString<256> owner;                         // loc:owner: the database owner of the return
    rt::CString<256> OWNERMUA, OWNEREMP, OWNERMLQ;  // the tables' owner property
    // EMP and MLQ as the statements name them: in the owner's database when one is set.
    std::string EMP_TABLE = "EMP", MLQ_TABLE = "MLQ";
    rt::Date FINICPC, FFINCPC;  // LOC:FINICPC, LOC:FFINCPC: the commercial month
    std::string SERPE, SERRP;   // LOC:SERPE, LOC:SERRP: the pension and risk services
    double TOPE_MAX2 = 0;       // the copy of LOC:TOPE_MAX
    double porcCAJAo = 0, porcSENAo = 0, porcICBFo = 0;  // Loc:porcCAJAo ...
    double porcESAP = 0, porcMINED = 0;  // the percentages of the fund types 4 and 5
    rt::CString<5> PPR_AGRUPA_SUo;       // LOC:PPR_AGRUPA_SUo
    double TOPE_CREE = 0;                // the CREE cap in money
    std::int32_t NRODUP = 0;             // nrodup#: branches counted for the run
    rt::CString<21> codigo;              // loc:codigo: the code found for the row in hand
    rt::CString<256> ROMPIMIENTO;        // loc:ROMPIMIENTO: employee and branch of the row
    rt::CString<256> ROMPIMIENTO_O;      // loc:ROMPIMIENTO_O: those of the line in hand
    std::int32_t CNSMUA = 0;             // LOC:CNSMUA: the line in hand
    rt::CString<21> empleado;            // loc:empleado: employee of the line in hand
    std::int32_t ENCONTROMUA = 0;        // ENCONTROMUA#
    rt::String<1> ActAMA;                // " Tosk4:ActAMA ": the self-assessment update switch
    double DebugTime = 0;                // "Belsa:DebugTime"
    std::int32_t AVANCE = 0;             // the progress bar
    long PROGRESS_TOTAL = 0;             // rows the progress counts to
    long ROWS_READ = 0;
    std::size_t TRACE_SIZE = 0;  // the trace file's size before the run
    std::string WEB_BRANCHES;    // the request's branch list, rebuilt literal by literal
    // Copies kept for the parafiscal loading, which restores them.
    rt::CString<5> Tosk_Aplica_CREEO, Tosk4_ParafBaseLabO, Tosk4_PRFSIN_INCO;
    rt::CString<6> Tosk_BaseVacO, Tosk_AgrupVacO, TOSK_VAC31O;
    rt::CString<21> Tosk_PrfAgrupACUo, Tosk_PrfAgrupLQEo;
    rt::CString<6> Tosk4_ValidarDiasc, Tosk4_ValidarDiaso;
    rt::CString<5> Tosk_AjustMin2;
    // The minimums of the parafiscal rounding: the base for the days (LOC:IBCMIN, and
    // LOC:IBCMINR as the minimum service gave it), the contribution (LOC:APORTEMIN, and
    // LOC:APORTEMINRR on the minimum base), and what the last rounding did (APORMIN#: the
    // contribution is the minimum; EXITR#: the base was raised; MINFIJ#: the base is the
    // fixed CCF value).
    double IBCMIN = 0, IBCMINR = 0, APORTEMIN = 0, APORTEMINRR = 0;
    std::int32_t APORMIN = 0, EXITR = 0, MINFIJ = 0;
    // The run's transaction over the deletion and the writing of the selection's lines,
    // and whether a step stopped the run (its lines are then undone).
    std::optional<rt::Transaction> TX;
    bool HALTED = false;
    // The person's Cancel while the run writes: it stops as a stop does, its lines undone.
    rt::RunCancel CANCEL;
    bool cancel_asked();
    long FAILURES_AT_START = 0;
    // The parafiscal pass: the two competing bases of the line in hand and their days
    // (LOC:BASEAMA, LOC:DIAS_AMA against LOC:BASE_LIQ, LOC:DIAS_LIQ), its earned income
    // (LOC:DEVENGADOS) and basic salary (LOC:BASICO_AMA), the accumulated value that enters
    // the bases (LOC:VALORACU), the days the employee belonged to the period
    // (loc:dias_normal), the base and contribution of the kind in hand (LOC:BASE_LAB,
    // LOC:VALORAPOR), CONTINUAPAR#, SIGUEEXONERAR#, DIFER#, and DiasLab$ / SalarioIng$ of a
    // hire or a retirement paid by its basic salary.
    double BASEAMA = 0, BASICO_AMA = 0, DEVENGADOS = 0, VALORACU = 0, dias_normal = 0;
    double BASE_LAB = 0, VALORAPOR = 0;
    std::int32_t CONTINUAPAR = 0, SIGUEEXONERAR = 0, DIFER = 0;
    double DiasLab = 0, SalarioIng = 0;
    // The grouping sums of the payroll base: movement, settlement lines and adjustments
    // (value and hours), and the hours of the worked-hours grouping.
    double VALORMLQ = 0, HRSMLQ = 0, VALORLQE = 0, HRSLQE = 0, VALORAJE = 0, HORASAJE = 0;
    double HRSMLQPAR = 0, HRSLQEPAR = 0;
    std::int32_t encontaraprendisz = 0;  // encontaraprendisz#: an apprentice's retirement
    // The vacation bases: the running totals over the vacation rows (LOC:DIASVACT,
    // LOC:VACTOTAL), whether the value comes from the paying period (LOC:INDVAC), a counted
    // vacation ending on a 31st (LOC:DIA31), the period and the counted days of the row,
    // the paying period, the hours per day that value it, and the two corrections' work
    // values (W_DIASA$, W_BasSalAnt$, W_DIASANTC$, Horas$, Valor$, the day salary).
    double DIASVACT = 0, VACTOTAL = 0;
    std::uint8_t INDVAC = 0;
    rt::String<1> DIA31_MARK;
    rt::Date CPRF_INI, CPRF_FIN, CPRF_FINVAC, FINIVAC, FFINVAC, FECHASAL, F_REG_Ro, FINIMESSIG;
    rt::Date CPRF_INI1, CPRF_FIN1, CPRF_FINX;
    rt::CString<7> PERIODOP;
    double TNMHrs_Dia = 0, VALORVAC = 0, BASEVAC = 0, HRSVAC = 0;
    double W_DIASA = 0, W_BasSalAnt = 0, W_DIASANTC = 0, Horas = 0, Valor = 0, day_salary = 0;
    std::int32_t APLICAJORANT = 0;
    // MLQ in "Tosk4:BDDestino" when it names a database that can be attached; else MLQ.
    std::string DESTINO_MLQ;
    bool DESTINO_CHECKED = false;
    // A month's movement (or one period's of it) as the columns of its period index name it
    // (empty: by its year, month and period alone), by its year, month and period, made at the
    // first sum over it.
    std::map<std::string, std::string> month_lines;
    const std::string& month_lines_of(const std::string& ano, const std::string& mes,
                                      const std::string& periodo = {});
    // ---- The contribution lines ----
    double TARIFAD = 0;              // LOC:TARIFAD: the rate in per cent
    double APORT_MIN = 0;            // LOC:APORT_MIN: legal minimum contribution of the service
    double APORTEMAX = 0;            // LOC:APORTEMAX: contribution of the cap at the rate
    double TOPEMAXDIA = 0;           // TOPEMAXDIA$: the cap for the line's health days (trace)
    std::int32_t COL_EXT_MARK = 0;   // COL_EXT#: born in the home country, works abroad
    std::int32_t APRENDIZ_MARK = 0;  // APRENDIZ#: an apprentice's, student's or similar line
    double MUAVALOR_CREE_E = 0;      // MUAVALOR_CREE_E$: CREE base of the exoneration test
    rt::String<255> STRMUAV_CRRE;    // LOC:STRMUAV_CRRE: the CREE base as text
    double IBCPENSION = 0;           // LOC:IBCPENSION: monthly pension base of the employee's line
    double SUBCTA_SOLID = 0;         // LOC:SUBCTA_SOLID: monthly solidarity part of that line
    rt::CString<13> TABLA;           // LOC:TABLA: fund table used by SOLIDARIDAD
    double basetabla = 0, porc_fondo2 = 0, porc_fondo3 = 0;  // basetabla$, porc_fondo2$, ...3$
    // The normal-days line.
    double BASICOPROP = 0;         // LOC:BASICOPROP: proportional basic salary of the normal days
    double DIF = 0;                // LOC:DIF: absolute difference of two bases
    std::int32_t DIF_WHOLE = 0;    // DIF#: whole difference of the risk and the fund bases
    double DIAORDANTREV = 0;       // LOC:DIAORDANTREV: ordinary days taken off for a vacation
    std::int32_t LOC_COL_EXT = 0;  // LOC:COL_EXT: QEMP:COL_EXT of the line's employee
    // The novelty loader.
    double VAL_NVST = 0, VALOR = 0, VALORNOV = 0;     // LOC:VAL_NVST, LOC:VALOR, LOC:VALORNOV
    double TOTALIGE = 0, TOTALLMA = 0, TOTALARL = 0;  // LOC:TOTALIGE, TOTALLMA, TOTALARL
    double CSS_RECONOCEP = 100;           // CSS_RECONOCEP$: per cent recognised for pension
    double VALORSLN1 = 0, VALORSLN2 = 0;  // VALORSLN1$, VALORSLN2$: a suspension's two values
    // The novelty lines.
    std::int32_t NROREGNVS = 0;  // LOC:NROREGNVS: ordinal of the interval in hand (0 before)
    std::int32_t TIPOVST = 0;    // LOC:TIPOVST: 1 = the line took the uncovered health base
    std::int32_t RECONOCE = 0, RECONOCEP = 0;  // LOC:RECONOCE, LOC:RECONOCEP: per cent
    rt::Date F_FINVS;                          // LOC:F_FINVS: last day of the interval
    // The income and retirement lines: the interval being built (LOC:FINICIAL, LOC:FFINAL)
    // and the period's last day they start from, the last novelty a retirement
    // (LOC:FINRET), the month's salary variations (LOC:TOTALVST), the other novelties taken
    // off the line (LOC:VLRPARA, LOC:DIAPARA, LOC:VLRNOVE, LOC:DIANOVE), the line's fund
    // base and days at the start (LOC:CT_IBCCCF, LOC:CT_DIACCF), an income that opened the
    // first interval (LOC:INGINCI), an apprentice's line valued (LOC:APRENDIZ), the incomes
    // loaded (ning#), a salary variation on the line (VERNOV#), an income passed over
    // (DOBLENOV#), an interval that got no line (the next carries both indicators), the
    // exonerated health rate, the line's fund contributions at the start and the
    // interval's dates as text.
    rt::Date FINICIAL, FFINAL, period_end;
    std::int32_t FINRET = 0;
    double TOTALVST = 0;
    double VLRPARA = 0, DIAPARA = 0, VLRNOVE = 0, DIANOVE = 0;
    double CT_IBCCCF = 0, CT_DIACCF = 0;
    std::int32_t INGINCI = 0, LOC_APRENDIZ = 0, NING = 0, VERNOV_MARK = 0, DOBLENOV = 0;
    std::int32_t both_indicators = 0, exoneration_mark = 0;
    double saved_apor_ccf = 0, saved_apor_sena = 0, saved_apor_icbf = 0;
    std::string income_text, retirement_text;
    GenerationParameters P;

    // ---- Work queues and buffers ----
    rt::Queue<QamaEntry> QAMA;
    rt::Queue<QempEntry> QEMP;
    rt::Queue<QeseEntry> QESE;
    rt::Queue<QtnmhEntry> QTNMH;
    rt::Queue<QlmuaEntry> QLMUA;
    rt::Queue<QparEntry> QPAR;
    rt::Queue<QnvsEntry> QNVS, QSLN1;
    rt::Queue<QslnEntry> QSLN;
    rt::Queue<QlvstEntry> QLVST, QLNVS;
    // QLNVS's positions of each employee (upper-cased code), in the queue's order.
    std::unordered_map<std::string, std::vector<long>> QLNVS_OF_EMPLOYEE;
    rt::Queue<QmuaEntry> QMUA;
    rt::Queue<LqsucEntry> LQSUC;
    rt::Queue<LqvsvEntry> LQVSV;
    KeptRows KEPT_ROWS;  // the run's reads of tables it never writes
    // The employee get_emp read last in the run, and his row: the passes go employee by
    // employee, each line of his reading him again.
    std::string kept_employee;
    rt::RecordSnapshot kept_employee_row;
    // While a run lasts, the selected employees' rows read in one statement before the
    // selection, packed, by their exact codes: get_emp of such a code reads nothing.
    std::optional<rt::PackedRows> employee_packing;
    std::unordered_map<std::string, std::string> run_employees;
    // While a run lasts, the employees (upper-cased codes) the apprentice statement of
    // BUSCA_APRENDIZ can find, read once for that statement's conditions: another employee
    // needs no read. None kept when a code is not plain ASCII (case beyond it is the
    // database's collation's).
    std::string apprentices_statement;
    std::optional<std::unordered_set<std::string>> apprentices;
    // While the parafiscal pass lasts: its employees' codes in its order, and the place of
    // the line in hand among them.
    const std::vector<std::string>* pass_employees = nullptr;
    std::size_t pass_place = 0;
    // On a server, the payroll sums of a block of the pass's employees read in one
    // statement, by the text of the one employee's statement with his code left out: the
    // six sums of each employee (lower-cased code) and the employees the blocks asked for.
    struct BlockSums {
        std::unordered_set<std::string> asked;
        std::unordered_map<std::string, std::array<double, 6>> sums;
    };
    std::unordered_map<std::string, BlockSums> block_sums;
    // The same for the employees' vacations: the rows of each (lower-cased code) in the one
    // employee's statement's order, by that statement's text with his code left out.
    struct VacationBlock {
        std::unordered_set<std::string> asked;
        std::unordered_map<std::string, std::vector<rt::RecordSnapshot>> rows;
    };
    std::unordered_map<std::string, VacationBlock> block_vacations;
    // The pass's next employees (from the line in hand) not in `asked`, `code` first, at most
    // 64, plain letters only.
    std::vector<std::string> block_codes(const std::string& code,
                                         const std::unordered_set<std::string>& asked) const;
    // The vacations the one employee's statement `sql` would give him, as a block of the
    // pass's employees gives them (read when none asked for him yet); null when his code,
    // the statement or the engine do not allow it, or the server refused the block.
    const std::vector<rt::RecordSnapshot>* vacations_of_block(const std::string& sql,
                                                              const std::string& code);
    InGroup IN;
    std::string REQUEST;  // the second argument

    // ---- The window manager ----
    bool Init() override;
    void TakeAccepted(rt::Control& c) override;
    void TakeWindowEvent(const rt::Event& e) override;
    void Kill() override;
    weplo::Frame frame;  // rights, control security, Alt+F11 and Alt+F12
    int rights_sum = 0;
    std::vector<rt::Table*> OPENED;  // the tables the start-up opened, closed at the end
    void open_tables();
    // Points EMP and MLQ at the owner's database (attached or a schema of the server); an
    // owner that cannot be reached is dropped with one trace line.
    void set_owner_tables();
    // The employee row of `code` into EMP, from the owner's database when one is set.
    bool get_emp(const std::string& code);
    // The rows of the employees `selection` (a condition on AMA) selects, into
    // run_employees; none kept when they cannot be read.
    void keep_run_employees(const std::string& selection);
    void forget_run_employees();
    // The selection's entry of the employee (upper-cased code) into QEMP's buffer; false,
    // with the record-not-found error, when he is not selected. QEMP is in employee order.
    bool find_selected(const std::string& code);
    // The identity of the selected employee's record (upper-cased code), 0 when he is not
    // selected or has none; QEMP is left as it is.
    std::int32_t selected_record(const std::string& code) const;
    void close_tables();

    // ---- Window, request and parameters ----
    void LEER_VARIABLES();
    void LLENAR_QVSV();
    void PROCESAR_WEB();
    void CARGAR_SUCURSALES();
    void RECARGAR_SUCURSALES();
    void MOSTRAR_CONTROLES();
    void ERROR_SQL();
    int lookup(int number, int request);
    // ---- Driver ----
    void PROCESO_GENERACION();
    // The contract guard over the lines the window's run wrote: each breach a counted failure,
    // told and kept in the module's state.
    void CONTRACT_GUARD();
    void CARGAR_ESE();
    void VERIFICA_AMA();
    void AGREGAR_LISTA();
    void LIMPIAR_TRAZA();
    // ---- Self-assessment rows of the selection ----
    void CARGA_AMA();
    void COL_EXT2();
    void VERIFICA_MUA();
    // On a server, the statistics the line's reads are planned by; true when refreshed.
    bool refresh_read_statistics();
    // On a server, after the lines are committed: the statistics the later reads of the
    // lines are planned by; true when refreshed.
    bool refresh_line_statistics();
    // ---- Per-employee loop ----
    void GENERAR_();
    void BUSCARMUA();
    void VALIDA_MIN_INT();
    // ---- Routines of the later stages ----
    void SALUD();
    void PENSION();
    void RIESGOS();
    void NOVEDADES_AMA();
    // The parafiscal base and contributions rounded by the parameters' modes.
    void REDONDEAR_BASE();
    void REDONDEAR_MIN();
    void IBC_MINIMO();
    void REDONDEAR_APORTE_PRF();
    void MINIMO_APORTE();
    void COMPARA_APORTE_MIN();
    bool nuev_redon() const;         // "Autol:NuevRedon" is "S"
    double rounding_offset() const;  // "Autol:Redondeo" / 10000
    double redondeo(double value, const char* type) const;
    // The legal minimum of the kind for the line's CCF days.
    double redmin(const char* kind) const;
    // LONG# and ULTDIG# of LOC:APORTE written as text.
    void last_two_digits();
    void ESTRUCTURA_AMA();
    // The pensioner's salary on the line: the base, or the allowance with "Tosk4:LLevaMesada".
    void salary_of_pensioner();
    // Writes the line back; a failed write is traced and counted, and the loop goes on.
    // While LINE_WRITE_HELD is set the write is left to the caller (the loop writes a line
    // once after its services).
    // While HELD_LINES holds (a pass on a server), the line is held to go with the next lines
    // in one statement, its failure traced and counted in its place.
    void put_line(const char* routine);
    bool LINE_WRITE_HELD = false;
    rt::HeldRows* HELD_LINES = nullptr;
    // A pass's lines of `lines` held as HELD_LINES while it lives; the rows still held are
    // sent after HELD_LINES no longer names it.
    class HeldLinesOfPass {
      public:
        HeldLinesOfPass(rt::Table& lines, rt::HeldRows*& slot)
            : held_(lines, rt::HeldRows::Changes{}), slot_(slot) {
            held_.let_other_tables_pass(true);
            slot_ = &held_;
        }
        ~HeldLinesOfPass() { slot_ = nullptr; }
        HeldLinesOfPass(const HeldLinesOfPass&) = delete;
        HeldLinesOfPass& operator=(const HeldLinesOfPass&) = delete;

      private:
        rt::HeldRows held_;
        rt::HeldRows*& slot_;
    };
    // The line in MUA's buffer written back, held as above; `failed` tells a failed write.
    void write_line(std::function<void()> failed);
    // The line's fields before and after a service routine, under the debug switch.
    void trace_service_fields(const char* when) const;
    // ---- The parafiscal pass ----
    void PARAFISCALES();
    void COTIZANTE_55_56();
    void CARGAR_QPAR();
    void Base_AMA_QPAR();
    void BUSCA_DEV_QPAR();
    void COTIZANTE51();
    void INGBASICO();
    void RETBASICO();
    void SALARIOS();
    void BUSCAR_DIAS_NORMAL();
    void BUSCA_TNM();
    // Accumulated, settlement and leave bases.
    void Acumulados();
    void SUMA_ACU();
    void SUMA_MLQ();
    void LIQUIDACIONES_DEF();
    void VALORIZA_NOVEDADES();
    void INC_IGE();
    void LIC_MAT();
    void LIC_REM();
    void INC_ARL();
    void BUSCA_APRENDIZ();
    // False when the run's apprentices read (see `apprentices`) shows the apprentice
    // statement finds nothing for `code`.
    bool may_be_apprentice(const std::string& code);
    void Aplica_fact_p();
    void Aplica_fact_pV();
    // The value and whole days of a leave grouping (the four leave routines).
    void leave_of(const rt::TextStorage& grouping, double& value, std::int32_t& days,
                  const char* routine);
    // Payroll-sum bases.
    void Base_LIQUIDACION();
    void SUMARLQD();
    void SUMARAJE();
    void HORAS_LABPAR();
    void VALORFIJO();
    void DIA31();
    void VALIDA_DIAS();
    void FEBRERO();
    void BUSCA_NOM();
    // Vacation bases.
    void BASE_VACACIONES();
    void REVISAVAC();
    void BUSCA_CPR();
    void CARGA_CPR();
    void RevAntVac();
    void BASICO_ANTIC();
    void BASICOHSL();
    void REV_F_CORTE();
    void FEBRERO_VAC();
    // The paying period of the vacation row in VAC into CPR (cleared when there is none).
    void paying_period();
    // The sum in WQBS's first column (and the second into `second`) of the statement in
    // SQL; a statement refused or a NULL sum gives 0.
    double wqbs_sum(double* second = nullptr);
    // On a server, the movement's sums in SQL and the settlements' and adjustments' sums of
    // the same grouping, value and hours each, in one read; false when the server refused it
    // (nothing was counted: the sums are then read one by one).
    bool payroll_sums_in_one_read(const std::string& grouping);
    // The employee's six sums of those statements (movement, settlement, adjustments: value
    // and hours each) as a block of the pass's employees gives them, the block read when
    // none asked for him yet; false when his code or the statements do not allow it, or the
    // server refused the block (then nothing was read).
    bool sums_of_block(const std::string& movement, const std::string& settlement,
                       const std::string& adjustment, std::array<double, 6>& sums);
    // The same for one to three statements, each with its employee's column ("ACU.EMPLEADO"):
    // value and hours of each, in order.
    bool sums_in_block(const std::vector<std::pair<const std::string*, std::string>>& of,
                       std::array<double, 6>& sums);
    // The grouping sum of a column (" MLQ.VALOR ", "(LQD.Valor - LQD.VALOR_RELIQ)"): the
    // head of the signed and weighted SUM.
    static std::string signed_sum(std::string_view column);
    // The payroll movement's FROM: MLQ, or MLQ of "Tosk4:BDDestino".
    std::string mlq_from();
    // " AND <table>.DIVISION = <line's division>" when the company is told by division.
    std::string division_condition(std::string_view table) const;
    // The movement statement of the sums of a grouping in the month or the accounting-month
    // form, with the division's condition unless told otherwise.
    std::string movement_sum(std::string_view sums, std::string_view grouping,
                             bool division = true);
    // `second`: a second column summed in the same read, over the same rows.
    std::string settlement_sum(std::string_view column, std::string_view grouping,
                               std::string_view second = {}) const;
    std::string adjustment_sum(std::string_view column, std::string_view grouping, bool inner_join,
                               std::string_view second = {}) const;
    // The periods whose accounting month is the return's, for the table's prefix.
    std::string accounting_periods(std::string_view prefix) const;
    // A quotient whose divisor is 0 is 0, with one trace line naming the routine.
    double divided(double n, double d, const char* routine) const;
    // The parafiscal line.
    void PROCESA_QPAR();
    void DIAS_lab();
    void Base_lab();
    void PPR_qpar();
    void TIPO_CCF_();
    void VALIDA_EXONERADO();
    void TRAE_CIU_CCF();
    // Reads a concept variable of the configuration concept; blank when none.
    std::string concept_variable(const char* key) const;
    void COL_EXT();
    // The contribution arithmetic: bases, rounding, minimums and caps.
    void REDONDEAR_();
    void CALCULA_IBC();
    void REDONDEO_MIN_MAX();
    void VERIFICA_TOPE_MAX();
    void REDONDEAR_APOR();
    void APORTE_MAX();
    void CALCULA_IBC_IR();
    void SALARIONVSINT();
    void TOPE_MAX_SLN();
    void REDONDEAR_TOPEMAX();
    void REDONDEAR_APORTEMAX();
    // The five rounding forms.
    double peso_rounded(double x) const;
    double thousand_rounded(double x) const;
    double hundred_rounded(double x) const;
    double contribution_cap_rounded(double x) const;
    double base_cap_rounded(double x) const;
    // LONG# and ULTDIG# of a number written as its shortest decimal text.
    static void last_digits(double value, std::size_t count);
    // The line's contributions into MUA.
    void APORTES_MUA();
    void CALCULA_CAJA();
    void AVP();
    void EXONERADO();
    void TABLA_LEY2381();
    void SOLIDARIDAD();
    // TNM:HRS_DIA of the line's payroll type; a missing type gives 0 and one trace line.
    double line_hours_per_day(const char* routine);
    // The final pass.
    void FIN_ACTUALICE_MUA();
    void VER_COT();
    void PARAFISCALES_final();
    void APRENDIZ();
    void ACTUALIZA_APRENDIZ();
    void COL_EXT1();
    void SAL_MAXIMO();
    // The novelty loader and the normal-days line.
    void GRABAR_QSLN();
    void DOBLE_LINEA_OTRAS();
    void LINEAS_OTRAS_NVS();
    void DIAS_NORMALES();
    void LEER_QSLN();
    // The novelty lines.
    void DIAS_NVS();
    void CREALINEA_NVS();
    void CAJA_NVS();
    void CONTINUA_CREALINEA_NVS();
    void DIAS_SLN();
    void CREALINEA_SLN();
    void CONTINUA_CREALINEA_SLN();
    void BLANQUEAR_VST();
    // The line's salary for the interval by "TOSK4:RespSalNVS".
    void novelty_salary();
    // The base line's solidarity parts given whole to the first line with pension.
    void hand_out_solidarity();
    // The interval's indicator and dates on the line (LOC:F_FINVS set first).
    void write_interval_kind(bool with_reference);
    // SAVMUA in the buffer with the indicators and dates of the employee's line cleared.
    void start_added_line();
    // The calendar, request, user and company of an added line, which is then added with
    // a fresh identity; false (traced and counted) when the write fails.
    bool add_novelty_line(const char* routine);
    // The rewritten row put back; false (traced and counted) when the write fails.
    bool put_novelty_line();
    // The double-line split.
    void INICIA_DOBLE_LINEA();
    void VERIFICA_DOBLE_LINEA();
    void validaTopEMP();
    void DOBLE_LINEA_INGRET();
    void NOVEDADES_INRET();
    void CARGAR_VST();
    void VERNOV();
    void LINEAS_INRET();
    void BUSCAR_VST();
    void SOLO_INRET();
    void APORTES_MUA_2();
    // The proration of the income and retirement intervals.
    void RECALCULAR();
    void AUSENCIASIR();
    void PROPOR();
    // The line carries a suspension, incapacity, maternity leave or vacation.
    bool carries_other_novelty() const;
    // The novelty values the parafiscal pass left in the line's spare fields, for the loader.
    // The statement of the line's employee's novelties of the month with these codes (SQL
    // literals, comma-separated), of the run's calendar row when `calendar`, in `order`.
    std::string novelty_statement(const std::string& codes, bool calendar,
                                  const std::string& order) const;
    // The fund, SENA and ICBF of the line as the month has them, after an apprentice's line.
    void fund_as_the_line_has_it();
    void carried_novelty_values();
    // The days of the income or retirement entry in hand (QNVS's buffer and NVS's).
    void set_novelty_days(std::int32_t days);
    // The contributor type of the interval into the line from TCOT; false when TCOT lacks it.
    bool interval_type();
    // Writes the interval's line: the stored row for the first, an added one after; false
    // when the contributor type is missing (the builder then ends).
    bool write_interval_line();
    // The hours worked of the line by "Tosk:AgrupLab".
    void interval_hours();
    // The novelty dates.
    void LLENAR_FECHAS();
    void CARGAR_NVS_IRVC();
    void BUSCAR_NOVEDADES();
    // The run's filters on a table's lines ("MUA", "NVS"), as the split and the dates add
    // them after their own conditions.
    std::string run_filters(std::string_view prefix) const;
    void VERUPC_ADIC();
    void VERIFICA_DEE();
    void ACTUALIZAR_AMA();

    // ---- Helpers of the routines ----
    // The employee conditions every statement of the selection adds after its branch
    // condition, with the table's prefix ("AMA", "MUA", "ESE") and the forms of the Part's
    // fragments.
    std::string employee_conditions(std::string_view prefix, bool department,
                                    std::string_view classified_in) const;
    // The classification's condition on the rows of `prefix`: through `classified_in` (a
    // sub-query on the employees), or, for a condition over self-assessment columns on
    // another table, through the period's self-assessment rows that meet it.
    std::string classified(std::string_view prefix, std::string_view classified_in) const;
    // Debug trace line (only while the debug switch is on) and the line written always.
    void debug(std::string_view text) const;
    void trace(std::string_view text) const;
    // A message box outside the web host, its text (and caption) as a trace line under it.
    void tell(const std::string& text, const std::string& caption, const std::string& web_text);
    // One pass of the event loop every 100 rows, outside the web host.
    void event_pass(long& counter);
    void redisplay();
    // Ends the run's transaction: committed, or undone after a stop.
    void end_transaction();
    // A step that stops the run: counted, and the lines written so far undone at the end.
    void halt(const std::string& text);
};

// The first entry of `queue`, kept in the order of its code (`code_of`, by rt::compare_text),
// whose clipped code is `code`, into the queue's buffer, found by halving: false, with
// kRecordNotFound, when there is none.
// The position (1-based) of that entry, 0 when there is none; the queue is left as it is.
template <class Entry, class CodeOf>
long position_in_order(const rt::Queue<Entry>& queue, CodeOf code_of, const std::string& code) {
    const auto& entries = queue.entries();
    const auto less = [&](const Entry& e, const std::string& c) {
        return rt::compare_text(code_of(e).str(), c) < 0;
    };
    for (auto it = std::lower_bound(entries.begin(), entries.end(), code, less);
         it != entries.end() && rt::compare_text(code, code_of(*it).str()) >= 0; ++it) {
        if (code_of(*it).clip() == code) return static_cast<long>(it - entries.begin()) + 1;
    }
    return 0;
}
template <class Entry, class CodeOf>
bool find_in_order(rt::Queue<Entry>& queue, CodeOf code_of, const std::string& code) {
    if (const long at = position_in_order(queue, code_of, code)) return queue.get(at);
    rt::set_error(rt::kRecordNotFound);
    return false;
}

// The twelve novelty positions of a self-assessment row: a position holds its character
// only when it is above a blank (an empty or zero position is a blank).
std::string novelty_positions(std::string_view v);

// A date as the lines write it, "AAAA-MM-DD"; the day given replaces the date's own when it
// is not 0.
std::string line_date(rt::Date d, long day = 0);

// Splits a web request's branch list into its literals, each rebuilt through FNSQLFMT;
// false when the text is not a comma-separated list of quoted literals.
bool rebuild_branch_list(std::string_view text, std::string& rebuilt);

}  // namespace TOSK4
