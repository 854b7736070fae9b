// The average salary's procedure: its copy of the caller's group, the work values every step
// shares and its routines. One Promsal lives for one call; every step, whichever source it
// is in, is a member working on the same data. The frame (entry, choice by kind of salary,
// excess, rounding and result class) is in promsal.cpp; its steps are in the other sources
// of common/average/. The struct is in a namespace of its own (not an anonymous one)
// because its routines span several sources.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/average.h"
#include "common/conceptvars.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace salary_average {

// Every variable of the concept the average reads by a fixed name, as it reads it: asked
// through one list of concept-variable switches, an answer the same for every employee while
// the concept-variable cache stands is found once per concept.
inline constexpr std::array<std::string_view, 124> kAverageVariables{
    "Prs:MnjFebProm",
    "Prs:CalculaDiasAgr",
    "Prs:CalculaDiaAnoF",
    "Prs:CalculaDiaFecha",
    "Prs:CalculaDiaDias",
    "Prs:TipoBaseAsoc",
    "Prs:SoloASE",
    "Prs:TipASE",
    "Prs:PorFlex",
    "Prs:Divisor_BsV",
    "Prs:F_LimAus",
    "TipAu",
    "Agrup_Cpt_AU",
    "Prs:MnjENCARGATURAS",
    "Prs:F_LimEncarg",
    "Prs:AgrOtraNov",
    "Prs:TipOtraNov",
    "Prs:FechaIAcu",
    "Prs:FechaFAcu",
    "Prs:MnjDoceavas",
    "Prs:AgrDoceavas",
    "Reliquida",
    "Prs:HorasDef",
    "Prs:Ext_Agrup_BH",
    "Prs:Ext_AgrupNVN",
    "Ldf:MnjfF_FPagos",
    "Prs:Ext_Negativos",
    "Prs:AgrSumNVN",
    "Prs:DivisorEXT",
    "Prs:f_finpry",
    "Prs:TipSalProy",
    "Prs:PagOtraBase",
    "Prs:FfinOtraBase",
    "Prs:AgrupOtraBase",
    "Prs:TipCldOtraBase",
    "Prs:DiasOtraBase",
    "Prs:DivOtraBase",
    "Prs:Fconsolidado",
    "Prs:Agrupconsolidado",
    "Prs:ChgSalFlexible",
    "Prs:VerAntgTpChgSlr",
    "Prs:VerFinalTpChgSlr",
    "Prs:TpChgSlr",
    "Prs:FFinSem",
    "Prs:ChgExtAGR",
    "Prs:Ext_AgrupOtra",
    "AjusMin",
    "Prs:ProrrateaVac",
    "Prs:AjustMin",
    "Prs:TipMin",
    "Prs:vlrMinimo",
    "Prs:vlrMinimoSub",
    "Prs:TpVac",
    "Prs:RevHVA",
    "Prs:FuenteVac",
    "Prs:FuenteBVac",
    "Prs:MnjFechaSal",
    "Prs:RespetaFchMnd",
    "Prs:DivFactBas",
    "Prs:FactBasico",
    "Prs:NroVarEmp",
    "Prs:N_Var_Trab",
    "Prs:MnjVar_Trab",
    "Prs:FechaIniACU",
    "Prs:DivisorACU",
    "Prs:RevisaFactor",
    "Prs:NoAsumaBas",
    "Prs:SumaBas_P",
    "Prs:Agrup_Cpt_BsVH",
    "Prs:DiasBsVDiv",
    "F_IniBsvNoA",
    "Prs:RespetaBsVDiv",
    "BNovDMas",
    "Prs:AgrupBsVCtl",
    "Prs:DiasBsVCtl",
    "Prs:sumdiafebrero",
    "Ldf:TomarEXT",
    "Ldf:UtilizaDivisor",
    "Ldf:VacDivisor",
    "Ldf:CompararMayor",
    "DebugAll",
    "Prs:PagSub",
    "Prs:AcuHrsDias",
    "Prs:factorDia",
    "MnjSubProm",
    "Prs:Asociacion",
    "Prs:CptAsociacion",
    "RespDiasBsv",
    "Prs:Salario100",
    "Prs:AplFctAumto",
    "Prs:PrommasSub",
    "Prs:AplicaAuEXT",
    "Prs:CtrolExtRel",
    "DebugRpt",
    "Prs:GrupoAse",
    "Prs:AsocOtr",
    "Prs:CptAsocOtr",
    "Prs:GrupoAseOtr",
    "Ldf:InDia31",
    "Prs:CalculaDias",
    "Prs:AplFctJornada",
    "Prs:AgrupEMPMD",
    "Prs:AgrupEMPMM",
    "Prs:CtrolBSV",
    "Prs:AgrupEMPC",
    "Prs:RevUltSal",
    "Prs:TipoFlex",
    "Prs:Agrup_Cpt_BVar",
    "Prs:RevLQE",
    "Prs:CtrolSub",
    "Prs:AjustMinBas",
    "Prs:TomarUltSal",
    "Prs:DiasDivPry",
    "RedProm",
    "Prs:FactorSUB",
    "Prs:ApJornTopSub",
    "MnjAgrupEmp",
    "AgrupEmp",
    "Prs:Tp_salMin",
    "Prs:N_salarios_Min",
    "Prs:TopSal",
    "Prs:MnjTopSal",
    "Prs:AgrupacionesCtl",
    "Prs:DiasLimiteCtl",
};

// One month of the month-by-month average: its value and its days.
struct QmesacuEntry {
    std::int32_t MES = 0;
    double VLR = 0;
    double DIAS = 0;
};

// The number of `key` in kAverageVariables; a key not listed does not compile.
consteval std::size_t var(std::string_view key) {
    return switch_number(kAverageVariables, key);
}

struct Promsal {
    PrsGroup PRS;  // the caller's group, copied at entry; every change stays here

    // ---- Work values of the call (all 0 or blank at entry) ----
    double SALPRO = 0;            // the result
    double SLRBSCPRD = 0;         // salary of the salary row in force, per payroll period
    double SAL_BAS_MES = 0;       // monthly basic salary
    double SAL_PRO_LIQ = 0;       // the amount being built: basic salary, then average
    double DIATTLPRM = 0;         // total days of the average
    rt::Date FCHLIMSLR{};         // limit of the salary-change window
    rt::Date FCHINI{}, FCHFNL{};  // the averaging window
    rt::Date FCHULTSLR{};         // date of the salary row in force
    rt::Date FCHCTL{};
    rt::Date FFinChgSlr{};  // end of the salary-change window
    rt::Date F_INI{}, F_FIN{};
    double HRSACU = 0, VLRACU = 0;       // accumulated hours and value of the average
    double FCTJOR = 1;                   // part-time factor
    rt::Date FINI{}, FFIN{};             // period dates kept while a salary is converted
    rt::String<1> APLICAAUDIV;           // "S": absence days come off the divisor of the sums
    double SALARIO = 0;                  // salary after the currency conversion
    rt::String<1> MNJSUBPROM;            // when the transport subsidy is compared with its cap
    rt::String<255> FUNCION, ARGUMENTO;  // association list and its split form
    rt::CString<5> RESPDIASBSV;
    rt::Date FCHINIVAC{};  // start of the vacation period the vacation averages read
    rt::String<4> MNJAGRUPEMP;
    rt::String<20> AGRUPEMP;
    rt::CString<3> HSLCOD_MOTIVO;  // reason code of the salary row in force
    double SALRIOVAR = 0;          // employee variable taken as salary
    double MINIMO = 0;
    double VALORASE = 0;
    rt::CString<5> ESTADOVAC;
    // The worksheet row's pieces.
    rt::String<20> TIPO_SALARIO;  // label of the kind of salary ("BASICO", "PROMEDIO" ...)
    rt::String<20> PROMEDIO;      // "PROMEDIO DE SALARIOS" for the basic salary
    double BASICO = 0;            // the basic salary of kind "B"
    double VLRSUB_RECIBIDO = 0;   // the subsidy and absence days as received
    double DIASAUSE_RECIBIDO = 0;
    double AUX_TRAS = 0;     // the subsidy at the end
    double PROMEDIOFIN = 0;  // the monthly result before the class conversion
    rt::String<10> AGRUP_BSV;
    double BASE_BSV = 0;
    std::int32_t DIAS_BSV = 0;
    double DIAS_EXT = 0;
    rt::String<20> CODIGO_CT;
    // Hours per month of the class conversions, day factor of the class, the cap.
    double TNMHORS_POR_MES = 0;
    double factorDia = 0;
    double TOPESAL = 0;
    double CONTROL = 0;               // control value of kind "V"
    std::int32_t SOLO_CAMBIOS = 0;    // 1 while the salary-change check averages the changes
    std::uint8_t HSL_LEIDO = 0;       // 1 after the salary-change steps
    rt::Queue<QmesacuEntry> QMESACU;  // months of the month-by-month average

    // Named work values of the steps (named as their trace lines print them).
    rt::Date F_IniChg{};              // F_IniChg$
    double DiasHSLChg = 0;            // DiasHSLChg$
    double SlrBscPrd = 0;             // SlrBscPrd$
    rt::Date FchUltSlr{};             // FchUltSlr$
    double factorHsl = 0;             // factorHsl$
    double hslfactor = 0;             // hslfactor$
    double SAL1 = 0;                  // SAL1$
    rt::Date F_FIN_w{};               // F_FIN$
    rt::Date f_ini{};                 // f_ini$
    double DiasDiv = 0;               // DiasDiv$
    double DiasPry = 0;               // DiasPry$
    double w_Vlr = 0;                 // w_Vlr$
    double w_VlrL = 0;                // w_VlrL$
    double BasePry = 0;               // BasePry$
    double PryBasMes = 0;             // PryBasMes$
    double PryBas = 0;                // PryBas$
    double HrsPry = 0;                // HrsPry$
    double VlrAcuPry = 0;             // VlrAcuPry$
    double Valsubtope = 0;            // Valsubtope$
    double VlrAcu = 0;                // VlrAcu$
    double VlrAcut = 0;               // VlrAcut$
    double AcuHoras = 0;              // AcuHoras$
    double Hrsacu = 0;                // Hrsacu$
    double DiasDivOr = 0;             // DiasDivOr$
    double HrsVaca = 0;               // HrsVaca$
    double VlrVaca = 0;               // VlrVaca$
    double HrsVacT = 0;               // HrsVacT$
    rt::Date FiniVac{};               // FiniVac$
    rt::Date FfinVac{};               // FfinVac$
    double Factordias = 0;            // Factordias$
    double WbaseAsoc = 0;             // WbaseAsoc$
    double HSLPORCDESAL = 0;          // HSLPORCDESAL$
    double SalBasMes = 0;             // SalBasMes$: the monthly basic salary as first computed
    double VLRPROMEDIOACU = 0;        // VLRPROMEDIOACU$
    double Promes = 0;                // Promes$
    double Diasmes = 0;               // Diasmes$
    double w_divisorbsv = 0;          // w_divisorbsv$
    rt::Date Fctl_FIN{};              // Fctl_FIN$
    rt::Date fctl_ini{};              // fctl_ini$
    std::int32_t sumdiafebrero = 0;   // sumdiafebrero#
    std::int32_t sumdiafebrerol = 0;  // sumdiafebrerol#
    std::string SQL;                  // text of the steps' statements

    // ---- Concept variables and named parameters read at entry ----
    std::string FORMATFECHA;       // "Sys:FormatFecha"
    std::string CARGARACU_ESTRUC;  // "O_CargarACU_ESTRUC"
    double DEBUGALL = 0;
    double DEBUGRPT = 0;
    std::string ASOCIACION, CPTASOCIACION, SALARIO100, APLFCTAUMTO, PROMMASSUB, APLICAAUEXT,
        CTROLEXTREL, GRUPOASE, ASOCOTR, CPTASOCOTR, GRUPOASEOTR, INDIA31, CALCULADIAS,
        APLFCTJORNADA, AGRUPEMPMD, AGRUPEMPMM, CTROLBSV, AGRUPEMPC, REVULTSAL, TIPOFLEX,
        AGRUP_CPT_BVAR, REVLQE, CTROLSUB, AJUSTMINBAS, TOMARULTSAL, AJUSTARTNM, PAGSUB, ACUHRSDIAS,
        REDPROM;
    double DIASDIVPRY = 0;
    rt::Time HORA_INICIAL{};

    // ---- The frame ----
    double run();
    // Tables, hours per day, switches, the group, the factors.
    bool ENTRADA();
    void ABRIR_ARCHIVOS();
    void CERRAR_ARCHIVOS();
    void INICIAR_VARIABLES();
    void LEER_VARIABLES();
    // The salary in force and the basic salary of the month .
    void SALARIO_BASE();
    // The kind of salary, its steps and how their amounts combine.
    void TIPO_DE_SALARIO();
    void TIPO_Y();    // blank and "Y" made one of the other kinds
    void COMBINAR();  // the result of the kind from the amounts its steps left
    // The excess percentage or value and the cap on the average.
    void EXCESO();
    // Rounding, the other bases and the class of the result.
    void RESULTADO();
    void FINAL();

    // The current concept's variable (relation and argument "No"), clipped.
    std::string variable(std::string_view key) const;
    double number(std::string_view key) const;
    // The same for variable number `which` of kAverageVariables.
    std::string variable(std::size_t which) const;
    double number(std::size_t which) const;
    // The concept's answers kept, found once for the call (null: none kept): the concept
    // variables are loaded once for the run, never inside an average.
    const ConceptSwitches::Concept* kept_variables = nullptr;
    unsigned long long kept_variables_at = 0;
    void debug(const std::string& line) const;  // with PRS.DEBUG
    bool debugging() const;
    void report(const std::string& line) const;  // with "DebugRpt"
    // n / d for the frame's divisions: 0 with one trace line when d is 0.
    double divide(double n, double d, std::string_view divisor) const;

    // ---- Steps the frame calls (each in a source of its own under common/average/) ----
    void HallarUltSlr();
    void BASICO_CHG_SLR();
    void HACER_PROMEDIO();
    void AJUSTE_MINIMO();
    void TOPE_();
    void TOPE_MAX();
    void CONSOLIDADO_PRS();
    void PAG_OTRA_BASE();
    void IBC_MES_ANTERIOR();
    void CREAR_MEFT();
    // The salary of one salary row: teaching loads, flexible salaries, another currency.
    void ASIGNATURA();
    void FLEXIBLE();
    void MONEDA_SALARIO();
    std::uint8_t MONEDA_CONVERTIDA = 0;  // 1 when MONEDA_SALARIO converted the salary
    // The salary in force and its conversion back to 100 %.
    void ULTIMO_SALARIO();
    void SALARIO_AL_100();

    // ---- Averaging steps: the average by salary changes, the vacations in the window,
    // the associations and the legal minimum, the sums added to the basic salary and the
    // settlement lines of their window; the projections, the subsidy and the caps, the
    // variable salary from accumulations, the worksheet row, the other and incapacity
    // bases, the month table ----
    // The average of the salaries in force over a window, weighted by their days.
    void PROMHSLCHG();
    void ult_slr();   // the salary in force when the window opens and its first days
    bool next_hsl();  // the next salary row of the window into HSL's buffer; false: none
    std::int32_t DiasHSLChg_variable = 0;  // "Prs:DiasHSLChg" as read
    std::int32_t dias_hsl_chg = 0;         // the window in whole days (worksheet row)
    double dias_segmento = 0, dias_total = 0, salario_total = 0, salario_cambio = 0;
    std::int32_t fin_hsl = 0;  // 1 once no salary row of the window is left
    bool hsl_abierto = false;  // HSL's rows of the employee are being read
    // Vacations in the averaging window ("Prs:TpVac").
    void VerVaca();
    void PRORRATEA_VAC() { VerVaca(); }
    bool leer_parametros_vac(bool second_set);  // false: a parameter is missing
    void fuente_vac();
    void leer_vac();
    void leer_hva();
    void valorar_horas_vac(rt::Date leave, rt::Date back);  // one vacation of mode "D"
    std::string TpVac, RevHVA, FuenteVac, FuenteBVac, fuenteVac, tipovac;
    rt::String<4> AgrupVac;
    rt::Date FiniVacP{}, FfinVacP{};  // "Prs:FiniVac", "Prs:FfinVac": the value window
    rt::Date FiniBVac{}, FfinBVac{};  // the window of the leave dates
    rt::Date FiniVacH{}, FfinVacH{};  // the window of the hours
    double falta_parametro_vac = 0;   // 1.0 when a vacation parameter is missing
    double FC_S = 0, FC_R = 0;        // FC_S$, FC_R$
    double BaseVacaJun = 0, BaseVacaDbre = 0, BaseVacaOtrPrd = 0;
    rt::Date finivacotrprd{}, fFinvacotrprd{};
    // Associations, the legal minimum and the basic salary when nothing was accumulated.
    void BUSCAR_ASE();
    void BUSCAR_GRUPOG();
    void ASOCIACION_NO_ENCONTRADA() { BUSCAR_ASE(); }
    void BUSCAR_GRUPO_ASE() { BUSCAR_GRUPOG(); }
    // MINIMO: the legal minimum wage of the year; false (and MINIMO 0) when the year has
    // none, and the adjustment to the minimum has nothing to raise the average to.
    bool MINIMO_LEGAL();
    bool SALARIO_MINIMO() { return MINIMO_LEGAL(); }
    void VERSALEMPLEADO();
    // The sums added to the basic salary, their control and February days.
    void sumabasAgr();
    void CONTROL_DIAS_BSV();  // clears `sigue_bsv` when the control grouping had nothing
    void revisar_dia31();
    void SUMDIAFEBRERO();
    void contar_dias_febrero();
    std::string agrupaciones_ctl;   // the control groupings AGRUPACIONES_CTL kept; blank: none
    std::int32_t dias_bsv_ctl = 0;  // "Prs:DiasBsVCtl" as the control read it
    std::string AgrupBsVCtl, Agrup_Cpt_BsVH, F_IniBsvNoA, BNovDMas, sumdiafebrero_var;
    double DiasBsVDiv = 0;
    double w_Hrs = 0, w_HrsAcu = 0, w_Hrs_Def = 0, w_Hrs_Per = 0, w_VlrCtl = 0;
    double DIA31 = 0, DayF = 0;
    rt::Date FINIA{}, FFINA{}, datefeb{};
    rt::Date f_ini_bsv{}, f_fin_bsv{};  // the window of the sums (worksheet row)
    std::int32_t sigue_bsv = 1;
    // Settlement lines already paid inside that window, taken off its sum.
    void restar_liquidaciones();
    rt::Date inicio_periodo_antiguedad();  // no date: no period holds the seniority date
    void BUSCAR_LQE();
    std::string condicion_division() const;
    rt::Date FiNI_LQE{}, FFIN_LQE{};
    double HORASLQD = 0, VALORLQD = 0;
    std::string AGRUPACION_LQE;
    // Projection by concept, the transport subsidy and its cap, the cap of the average,
    // the extralegal payments applied to the basic salary.
    void Proyecta_CPT();
    void TOPESUBISIO();
    void ComparaSubtope();
    void DIAS_EXTRALEGALES();
    double Diastrab = 0;         // Diastrab$
    double subsidio_transp = 0;  // the year's legal transport subsidy
    double N_salarios_Min = 0;   // N_salarios_Min$
    double VlrTop = 0;           // VlrTop$: the subsidy's cap in money
    // Projection of the average.
    void Proyecta_ACU();
    void Proyecta_DIAS();
    void ventana_proyeccion(rt::Date end_variable);  // no date: LOC:FCHFNL
    // The variable salary from accumulated values.
    void SALARIO_VARIABLE_ACU();
    double VlrAcu_Def = 0, VlrAcu_Per = 0, HrsAcu_Def = 0, HrsAcu_Per = 0;
    double divisorACU = 0;
    std::string REVISAFACTOR;  // "Prs:RevisaFactor"
    // Its pieces for the worksheet row.
    rt::String<10> PROMEDIO_ACU, AGRUP_ACU, AGRUP_HRS_ACU;
    rt::Date f_ini_acu{}, f_fin_acu{};
    double vlr_acu_detalle = 0, hrs_acu_detalle = 0;
    std::int32_t promedio_dia = 0;
    double BONOS_APLIC = 0;  // the extralegal sum, for the worksheet row
    // The worksheet row of kind "PROM".
    bool BUSCAR_MEFT(const std::string& kind);
    void piezas_meft();  // the average's pieces into MEFT's buffer
    std::int32_t ENCONTROMEFT = 0;
    // Other base, consolidated value, incapacity base.
    double VlrotraBase = 0, PromedioOtrabase = 0, Promcons = 0, DiasCons = 0, w_sal = 0;
    rt::Date otra_base_ini{}, otra_base_fin{};
    void mes_anterior(rt::Date d);  // FINI_mes..FFIN_mes: the month before d, at most day 30
    rt::Date FINI_mes{}, FFIN_mes{};
    std::string SERVICIO_IBC;
    // The month table of the month-by-month average.
    void tomarext_();
    void COMPARAR_MAYOR();
    void BUSCAR_VAC();
    double PUT = 0;  // PUT$
    rt::Date finiclt{}, fFINclt{};
    // A statement of these steps that the database refused: its trace line, a counted
    // failure and a run message saying what was not read.
    void rechazada(const std::string& line, std::string_view what) const;

    // ---- The salary in force, the basic salary over the salary-change window, the average
    // by kind and the adjustment to the minimum ----
    // The salary row in force and the monthly basic salary; its pieces.
    void SALARIO_ULTIMO_AUMENTO() { ULTIMO_SALARIO(); }
    void SALARIO_100() { SALARIO_AL_100(); }
    void factorflexible();
    void VALOR_VAR_TRAB();
    std::int32_t BUSCAHSL = 0;  // BUSCAHSL#: 1 when the row chosen had to be found again
    double ValorVarTrab = 0;    // ValorVarTrab$
    double FLEXIBLE_VALOR = 0;  // Loc:FLEXIBLE
    double SalBasMesX = 0;      // the first monthly basic salary, for kind "X"
    struct HslRow {
        rt::Date F_AUMENTO{};
        double SALARIO = 0;
    };
    std::vector<HslRow> flexible_rows;  // the flexible rows, one per change of amount
    std::int32_t flexible_flag = 0;     // 1: the row in force is flexible
    // The window of the salary change; the same window test for the minimum.
    void VERIFICAFLIMSALARIO();
    void FECHA_LIMITE_SLR();
    rt::Date days_before(rt::Date d, std::int32_t days) const;  // commercial under "C"
    rt::Date FIniChgSlr{};
    rt::Date FchAnoFiscal{};
    // The transport subsidy added to an average ("Prs:PrommasSub").
    void PROM_MAS_SUB();
    std::string AJUSMIN;           // "AjusMin" as read
    bool buscando_basico = false;  // the minimum "BAUX" is looking for its basic salary
    // The average of the salaries is completed like the basic salary (the transport subsidy
    // and the extralegal part among the additions); the average by kind must not add them a
    // second time to the same amount.
    bool subsidio_en_promedio = false;
    bool extralegales_en_promedio = false;

    // ---- Associations and additions to the basic salary with their twelfths, the worked
    // days and February days, the extralegal payments average, the control groupings and
    // the month-by-month average of kind "H" ----
    struct AseEntry {
        std::string ASOCIACION, CONCEPTO;
    };
    std::vector<AseEntry> QASE;  // the association list of the call
    AseEntry ASE_ACTUAL;         // the entry the association search matches
    std::string GRUPO_ACTUAL;    // and its group rule ("S": every concept but deductions)
    std::string TIPOBASEASOC, SOLOASE;
    double SALASE = 0;                      // flexible periodic salary of kind "BF"
    std::int32_t AUSLIM = 0;                // AUSLIM#: an absence on "Prs:F_LimAus"
    double w_BASE_encargat = 0;             // w_BASE_encargat$
    rt::Date FINIACU{}, FFINACU{};          // window of the other grouping
    double w_VlrOtrAgrup = 0;               // w_VlrOtrAgrup$
    double NroDoceavas = 0;                 // NroDoceavas$
    rt::Date F_INIDoceva{}, F_FINDoceva{};  // F_INIDoceva$, F_FINDoceva$
    long MES_SIG = 0;                       // the month after F_INIDoceva$ (1 to 13)
    double w_VlrDocv = 0, UNADOCEAVA = 0, VlrDOCEAVAS = 0;
    std::int32_t RELIQUIDA_EXT = 1;       // 0: no extralegal payments in this reliquidation
    double DiasDivide = 0, DiasDivA = 0;  // DiasDivide$, DiasDivA$
    double w_VlrN = 0, sum_w_Vlr = 0, w_VlrNVN = 0;
    rt::Date LQEF_RETIRO{};  // LQEF_RETIRO$
    double VlrAcuEXT = 0, VlrlqdExt = 0, HrsAcuExt = 0, whorasliq = 0, whorasl = 0;
    double FactorIncremento = 1, SalarioAnt = 0;  // FactorIncremento$, SalarioAnt$
    rt::Date fctl_Lini{};                         // fctl_Lini$
    std::string TOMAREXT, UTILIZADIVISOR;
    double VACDIVISOR = 0;

    void ASOCIACIONES();
    void OTRA_ASOCIACION();
    // The rows of the employee's associations that match the current entry.
    void BUSCAR_ASE_LISTA();
    void VERIFICA_ASE();
    void suma_basico();
    void VALIDA_AUSENCIA();
    void ENCARGATURAS();
    void OTRA_AGRUPACION();
    void DOCEAVAS();
    void NRODOCEAVAS();
    void MES_SIG_DOCEAVAS();
    void MNJFEBPROM();
    void calculadias();
    // The worked days calculadias counted (GLO.W_DIASCALCTT; 0 when it did not), for the
    // divisors.
    double dias_calculados() const;
    void EXTRALEGALES();
    void VER_RELIQUIDA();
    void HORAS_DEF();
    void FACTOR_INCREMENTO();
    bool extralegal_on_hours(const std::string& source);
    void AGRUPACIONES_CTL();
    void TIPO_PANAMA();
    // n / d where a divisor below zero is as meaningless as zero: 0 with one trace line.
    double divide_positive(double n, double d, std::string_view divisor) const;

    std::vector<std::unique_ptr<rt::OpenedHere>> opened;  // the tables opened at entry
};

}  // namespace salary_average
