// The per-record computation of one administrator, branch and service (QIRNA::AUTO5_17):
// its parameters, the working state every routine shares, the novelty queues, and one
// method per routine. One instance per call, made on entry and released on every exit.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/nvs.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace employee_rows {
class EmployeeRowsAhead;
}

namespace QIRNA::auto5 {

// Every field of the novelty record, as NVS declares it.
// clang-format off
#define QIRNA_NVS_FIELDS(X) \
    X(CNSNVS) X(ANO) X(MES) X(EMP_SS) X(SUCURSAL) X(SERVICIO) X(COD_NOVEDAD) \
    X(F_INI) X(DOCTO_IDENT) X(SALARIO) X(EMPLEADO) X(DIAS) X(VALOR) X(N_INCEG) \
    X(N_LICMAT) X(COT_VOLAF) X(COT_VOLAP) X(DIAS_N_REC) X(LETRA) X(ORIGEN) \
    X(CODIGO_CT) X(TIPO_I) X(ORIGEN_I) X(SERIE_I) X(COD_ENF) X(TIPO_NOM) \
    X(CLASE_NOM) X(REL_LABORAL) X(REL_SINDICAL) X(GRUPO) X(SUBGRUPO) X(AREA) \
    X(OFICIO) X(DPTO) X(CCOSTO) X(CDG_CCF) X(UBICACION) X(NIVEL) X(SECCION) \
    X(SUC_CIA) X(CLASE_EMP) X(DIVISION) X(SUBDIVISION) X(PROYECTO) X(PRODUCTO) \
    X(TP_CONTR) X(CONVENIO) X(CPTCONVENIO) X(CNSEMPZ) X(USUARIO) X(TIPO_COTIZANTE) \
    X(CDGCIA) X(NROCONTRATO) X(SAL_FIJO) X(CSSTIPO) X(CSSCLASE) X(CSSDIAS_N_REC) \
    X(CSSTP_SALARIO) X(CSSAGRUPA_CPT_V) X(CNSCAT) X(TIPO_PLANILLA) X(CNSVORN) \
    X(PARENTAL_FLEX)
// clang-format on

// A copy of a novelty record (QNVSIR's entries).
struct NvsRow {
#define QIRNA_NVS_MEMBER(f) decltype(NvsTable::f) f{};
    QIRNA_NVS_FIELDS(QIRNA_NVS_MEMBER)
#undef QIRNA_NVS_MEMBER
    // Every field from the record buffer, by name.
    void take(const NvsTable& t);
};
// QNVS's entries: the novelty and the days of the same incapacity on the health service.
struct QnvsEntry : NvsRow {
    std::int32_t DIAS_ATRAS = 0;
};
// An entry or retirement with the salary and days it carries, in date order.
struct QnvsingretEntry {
    std::int32_t F_INI = 0;
    rt::CString<4> COD_NOVEDAD;
    double SAL_NOVEDAD = 0;
    std::int32_t DIAS_NOVEDAD = 0;
    std::int32_t DIAS_RESTAR = 0;
    std::int32_t FINI_REST = 0;
    std::int32_t FFIN_REST = 0;
};
// A salary-history interval of the period.
struct QnvshslEntry {
    std::int32_t F_INI = 0;
    std::int32_t F_FIN = 0;
    std::int32_t F_AUMENTO = 0;
    double SALARARIO = 0;
    std::int32_t DIAS_NOVEDAD = 0;
    std::int32_t DIAS_RESTAR = 0;
    std::int32_t FINI_REST = 0;
    std::int32_t FFIN_REST = 0;
};
// An alias employee code of the record's employee.
struct QaliasEntry {
    rt::String<21> EMPLEADO;
    rt::String<2> TIPO;
    rt::String<2> CLASE;
    rt::String<4> ANO;
    rt::String<2> MES;
    rt::String<2> PERIODO;
    rt::Date F_INICIAL, F_FINAL;
    rt::String<2> OTIPO, OCLASE;
    rt::String<4> OANO;
    rt::String<2> OMES, OPRD;
    std::uint8_t LIQUIDA = 0;
    rt::String<1> ESTADOO;
};

// The procedure's named parameters, read once per call (texts cut to their widths).
struct Parameters {
    // Trace and general switches.
    std::uint8_t AutolDebug = 0;
    std::string AutolDebugEMP;
    std::uint8_t DebugCREE = 0;
    std::uint8_t AutolDebugRed = 0;
    std::string BDDestino;
    std::string Operador;
    std::string ANO_REDONDEO;
    double Redondeo = 0;  // the stored value / 10000
    std::string NuevRedon, CtrolRoundMin, RoundEXTRAnJ;
    std::string EPSPJ, AFPPJ, DelPorSER, CtlNVSAntg, CtlFIngreso, Agrup_NS;
    // Salary, base and cap switches.
    std::string SalBase, SalBaseTope, IbcDesTop, ATAFSP, TopemxC, DiaCotRet, MnjTopMinSI;
    double SalMinSI = 0;
    std::string FactPresD25M, UpdateSal2, CAMB_SALBAS, RespSalario;
    double TopeSal = 0;
    std::string VST_Var, VALIDAHSL, FactPresNS, ActSalVar, Concepto, AgrupDias51, ValidaTopEMP;
    std::int32_t NroVarEMP = 0;
    std::string Res454, SiempreFijo, SalAprendiz, PenAjuMin, MinPenComp, VarEmpAdic, MnjFeb,
        IbcFijo5, BasicoFeb;
    // Novelty, fund and contribution switches.
    std::string PagPen, SinAusen, RevNvnRP, CtlNVSIgRtF, CTRLINGYRET, MnjIncAtras;
    std::string NovedadNS, NovedadVT, NovedadVE;
    std::int32_t Fact_SLN = 0;
    double PorcNS = 0;  // the stored value / 10000
    // The per cent of an unpaid leave's salary that contributes to health and to pension
    // (the year's values: 68 and 75 where the year sets none).
    double SLNSalud = 68, SLNPension = 0;
    std::string TipProcNS, FACTPRES_BN, AporVolACU, Asociacion, DatoAsoc, CptAsoc, REVISAASE;
    std::string TablaSalPen, TablaFndPen, FndSumSubcta;
    double TarCot_65_66 = 0;
    std::string AGRUP_CREE, AGRUP_CREEInt;
    // The grouping of the concepts that pay time (the basic salary, vacations, incapacities,
    // leaves): what the payroll paid beside them in a month with day novelties is variable pay.
    std::string AgrupTiempo;
    double TOPE_CREE = 0;
    std::string CREE_BASE, CreeXEMP, MesContable, AplicaLey2381, TablaLey2381, PeriodoLey2381;

    // Every key in its order, with the forced values applied; then the four read last,
    // after the pension-law period and the CREE limit are settled.
    void read();
    void read_last();
    // The table of the solidarity fund of pensioners of one contributor type (read per
    // record: "Autol:TablaFndPen" followed by the type).
    static std::string fund_table_of(std::string_view contributor_type);
    // The year's share, in per cent, of an unpaid leave's salary that a service of the kind
    // ("P" pension, "S" health) contributes on; none on any other kind.
    static double unpaid_leave_share(std::string_view service_kind);
};

struct Auto5 {
    Parameters P;

    // Settings of the call.
    std::string FILTRADO;  // the statement being built and sent
    std::uint8_t Aplica_CREE = 0;
    double TOPECREE = 0;
    double psstope_salmax = 0;
    double TOPEMAX = 0;
    double SERTOPEMAXAPORT = 0;
    double ESVTOPEMAXAPORT = 0;
    double tarifa = 0;  // per thousand, three decimals
    std::int32_t ARPSC = 0;
    std::int32_t ARP = 0;
    std::string BasicoFebO;
    std::int32_t CONTAMA = 0;
    // Who has a settlement paid in the month (codes upper-cased, blanks clipped), read at
    // the first record that asks: the others' settled income is none, asked of nobody.
    std::optional<std::set<std::string>> paid_settlements;
    // The month's movement as the columns of its period index name it (empty: by its year and
    // month alone), made at the first statement on it.
    std::optional<std::string> month_lines;
    // The pass's employees as it reads them ahead, a block at a time (null: none), and the
    // month's payroll movement of the block's employees over each grouping asked, read for
    // the whole block at its first record that asks (by grouping, then employee upper-cased).
    const employee_rows::EmployeeRowsAhead* ahead = nullptr;
    std::size_t sums_block = 0;
    std::map<std::string, std::map<std::string, double>> block_sums;
    // The last raise before the month of each of the block's employees with one (see
    // month_reported_salary): its monthly salary, date and salary type, read with the block's
    // first fixed salary; `raises_read` once read.
    struct Raise {
        double salary = 0;
        std::string date, type;
    };
    std::map<std::string, Raise> block_raises;
    bool raises_read = false;
    // The month's novelties of the block's employees under one return and place, read for
    // the whole block at its first record that asks: by the statement's condition without
    // the employee, then by employee (blanks clipped), each employee's rows in their order.
    std::map<std::string, std::map<std::string, std::vector<rt::RecordSnapshot>>> block_novelties;
    // The block's answers forgotten when the pass has gone on to the next block; true when
    // `employee` is of the block in hand.
    bool in_block(const std::string& employee);

    // The record in hand.
    std::string EMPLEADO;      // loc:EMPLEADO
    std::string NVS_EMPLEADO;  // whose novelties the loader selects: the record's or an alias's
    double SAL_MINIMO = 0;
    std::int32_t PENSIONADO_COMP = 0;
    double TOPE_SMLV = 0;
    std::string DOCTO_LIQ = "0";
    std::string COD_NOVEDAD;  // whose novelty gives the record's structure
    double sal_bas = 0, salbasalias = 0;
    double cot_volaf = 0, cot_volap = 0;
    std::int32_t dias_ret = 0, dias_tda = 0, xdias = 0;
    std::int32_t nret = 0, ning = 0, dias_ing = 0, dias_arp = 0, dias_irp = 0, nv = 1, dias_c = 0,
                 VPS = 0;
    std::string NOVEDAD = std::string(12, ' ');  // the twelve marks
    std::string cn_v[20];                        // the distinct codes, 3 characters each
    double stotal = 0, ntotal = 0, ult_sal = 0, QNVSSALRIO = 0;
    double dias_sln = 0, valor_sln = 0, valor_slnCom = 0;
    double dias_ige = 0, valor_ige = 0, diasAtras_Ige = 0;
    double dias_lma = 0, valor_lma = 0, dias_lmaP = 0, Valor_lmaP = 0, diasAtras_lma = 0;
    double dias_vac = 0, valor_vac = 0;
    double valor_irp = 0, diasAtras_IRP = 0, valor_arp = 0, diasAtras_ARP = 0;
    double valor_vst = 0, valor_nsal = 0, valor_vt = 0, valor_ve = 0, valor_avp = 0;
    std::string N_INCEG, N_LICMAT;
    double IbcDif = 0, BASENLAB = 0, BASENSALF = 0;
    // The salary the month's payroll paid above the record's base (its transitory variation
    // where no novelty reported it), 0 when none.
    double payroll_vst = 0;
    std::string codigo_ct, CODIGO_CT_NVS;
    double ASOCIACION_VALOR = 0;  // LOC:ASOCIACION
    std::int32_t CAMBIAESEAMA = 0, QAMA_INDEX = 0, TALIAS = 0;
    std::int32_t INCATRAS = 0, RETPDSIG = 0, NVSINCLMA = 0, DIAS_ATRAS = 0;
    std::int32_t PROCESADOS = 0;
    // Work values of the novelty pass.
    std::string LETRA;
    std::int32_t PONERX = 0;
    std::string cod_novedad;  // loc:cod_novedad for CREA_QNVSINGRET
    double fnovedad = 0;
    std::string RET_SF, RET_RP, RET_PE;
    std::int32_t NRONOV = 0;
    long retirement_rows = 0;  // for the event pass of REVISAR_RET, across calls
    double qnvsvalor = 0, qnvsvalorD = 0, difnvs = 0, qnvsvalorCom = 0;
    // Completion.
    std::int32_t tnm_missing = 0;
    double fact = 0;
    std::int32_t sumdias = 0;  // days of the entry and retirement intervals
    long event_count = 0;
    bool write_failed = false;  // an update of the record in hand failed
    // The record in hand was found gone by one of its updates (another hand removed it
    // after it was read): it is told as gone, and what it wrote is undone.
    bool record_gone = false;
    // The record's first update (its entities' codes) waits to go out with its last one as
    // one update, with the trace lines written meanwhile behind it (see put_record).
    rt::BufferCopy first_update;
    bool first_update_waits = false;
    std::vector<std::string> waiting_lines;
    // On a server the records' updates wait to go a block at a time in one statement
    // (rt::put_rows_together), with the trace lines written meanwhile in their places: each
    // record's place where its first update was made, its end where its last one was. A
    // statement that names AMA (or whose text is not known) sends the records ended before
    // it; the record in hand waits for its last update, as its first one waits alone.
    struct HeldUpdate {
        rt::BufferCopy first;
        rt::RecordSnapshot last;
        bool ended = false;        // its last update made (or the record ended without it)
        bool has_last = false;     // the record reached its last update
        bool first_alone = false;  // its updates to go one after the other when sent
        bool written = false;      // the last update went
    };
    struct HeldPlace {
        std::string line;
        std::size_t update = 0;  // the record's place in held_updates, from 1; 0 a line
        bool end = false;        // the record's end rather than its first update
    };
    static constexpr std::size_t kUpdatesTogether = 64;
    bool holding_updates = false;   // within ProcesarAMA on a server
    bool last_update_held = false;  // the record's last update waits (put_record)
    std::vector<HeldUpdate> held_updates;
    std::vector<HeldPlace> held_places;
    void watch_held_updates();
    // Sends the records ended; the one in hand, and the lines after its place, stay.
    void send_held_updates();
    void drop_held_updates();
    // Whether the record's last update (`written` or not) found it gone.
    bool record_is_gone(bool written) const;
    // What the record's last update leaves told and counted: gone, or failed.
    void record_written(bool written, bool gone);
    // Base rounding and its minimum control.
    double ibc = 0;            // the record's base as the base steps leave it
    double IBC = 0;            // its working copy during the control
    double IBC_MIN = 0;        // the administrator's minimum for the days
    double SAL_MIN = 0;        // the legal minimum base for the days, by year
    double ESSSAL_MINIMO = 0;  // the administrator's minimum for a full month
    double BASEREDONDEAD = 0, BASEREDOND1 = 0;
    std::int32_t REDONDEA = 1;     // 1: the base may take the administrator's rounding
    std::int32_t APLITOPEMAX = 0;  // 1: the maximum base applies to the record
    double TOPEMAXRO = 0;          // the maximum base after its own rounding
    double record_cap = 0;         // TOPEMAX$: the cap of the record in hand
    std::int32_t dias_ibc = 0;     // contribution days of the record
    double BASENSALINI = 0;        // the base before incapacity, variation and association
    // The minimum adjustment of the base.
    std::int32_t ajustar = 0, DIAS_AJ = 0;
    double ibcmes = 0, ibcOr = 0;
    // The contribution, its minimum and its maximum.
    double APORTE = 0, APORT_MIN = 0, APORT_MAX = 0, APORT_MAXR = 0, APORT_MAXA = 0;
    double APORTERED = 0;
    std::int32_t APORMAX = 0;  // 1: the maximum contribution replaces the contribution
    double DEVENGADOS = 0, BASICO = 0;
    // The salary the CREE rules compare: the record's salary, or the salary part of an
    // integral one (the record keeps the whole salary, as the employee's other records do).
    double salario_cree = 0;
    // The record's days and salary, and its entry and retirement intervals.
    double sal_base = 0;      // the salary kept apart before the February rule
    double sal_bas_unit = 0;  // loc:sal_bas: the salary to the unit before entries and exits
    std::int32_t dias_cot = 0;
    double DIASCAMBIOSAL = 0, SALINGRET = 0, SALPROM = 0, SALARNOV = 0, SALACT = 0, SALANT = 0;
    double AMADIASCOTIZADOS = 0;
    std::int32_t DayF = 0, UltFech = 0, UltFechNvn = 0, fctlnvs = 0, datefeb = 0;
    std::int32_t FIni_Nov = 0, FFin_Nov = 0, DiasRest = 0, sumdiafebrero = 0;
    std::int32_t Grabnewnvn = 0, FchUltSlr = 0;
    std::int32_t cambioporfeb = 0, Diafebrero = 0, DiafebreroRes = 0;
    // The per-service step.
    std::int32_t dias_nv = 0, dias_rst = 0, dias_rstR = 0, ndisrst = 0, dias_cotR = 0;
    double HORASLAB = 0, HORASJOR = 0;
    std::int32_t DIASCT = 30, diasibcDv = 0, diasibcDvR = 0, diasibcDvF = 0, dias_FEB = 0;
    double suma_Vlr_nov = 0, novedadVSP = 0, IBCVSP = 0, MINIMOSAL = 0;
    // The base rebuilt from the salary history: the open segment's start, the end of the one
    // being added, its salary and the salary before the period (LOC:HSLFAUMETO, ...).
    std::int32_t HSLFAUMETO = 0, HSLFAUMETF = 0;
    double LOC_SALACT = 0, LOC_SALANT = 0;
    // The solidarity fund.
    std::string TablaFnd;
    double base_fondo = 0, porc_fondo = 0, porc_fondo2 = 0, porc_fondo3 = 0;
    double ValorAdicIbc = 0, basetabla = 0;

    rt::Queue<QaliasEntry> QALIAS;
    rt::Queue<QnvsEntry> QNVS;
    rt::Queue<NvsRow> QNVSIR;
    rt::Queue<QnvsingretEntry> QNVSINGRET;
    rt::Queue<QnvshslEntry> QNVSHSL;

    // Set by a routine that ends the whole call: every caller returns at once.
    bool ended = false;

    void run();

    // The frame.
    void trace_parameters();
    bool read_combination();
    void CONTAR_AMA();
    // The records of the combination.
    void ProcesarAMA();
    void process_record();
    // The trace line and the failure of a record found gone.
    void record_gone_trace(std::int32_t id);
    void minimum_salary();
    void LIMPIAR_VARIABLES();
    // Aliases, affiliation plan, entity codes and the SQL check.
    void VerAlias();
    void ALIAS_POR_EMX();
    void ALIAS_POR_EMP();
    void CargarNVS();
    void CARGA_ESE_PLANN();
    void BUSCAR_QAMA();
    void BUSCARCOD_();
    // The first update's end as BUSCARCOD_ writes it: its message when it failed.
    void first_update_done(bool ok);
    // Holds the first update (AMA's buffer as it would send it) and the trace lines after it.
    void hold_first_update();
    // The waiting first update sent alone, as BUSCARCOD_ made it, then the lines after it.
    void first_update_alone();
    // The trace lines held behind the first update, written in their order.
    void write_waiting_lines();
    // The record's last update, with the first one when it waits: one update of both
    // fields; should it fail, the two go one after the other as they were made.
    bool put_record();
    // At the record's end: a first update still waiting goes alone (on a stop or storage
    // error that unwinds the record it is dropped with the record's undone transaction).
    void end_first_update();
    void BUSCAR_ESV();
    bool ERROR_SQL(bool ok);
    // The month's novelties.
    void CARGANDO_NOVEDADES();
    void VERINCATRAS();
    void ProcesaQNVS();
    void proces_nv();
    void CREA_QNVSINGRET();
    void REVISAR_RET();
    void ARP_();
    // The record's rate (the branch service's, else the service's) and cap.
    void rate_and_cap();
    void SLN_75_68();
    // A record whose unpaid leave contributes on its share of the days' salary, which the
    // integrated return declares on a line of its own.
    bool leave_declared_apart() const;
    // The salary a record without retirement or transfer starts from: the affiliation's
    // reported one, or for a fixed salary the one in force the day before the month.
    double month_reported_salary();
    // Rate, work centre and association of a record without retirement or transfer days.
    void VERIFIQUERETIROYTRASLADOS();
    void BUSCAR_NOVED_CTR();
    void ASOCIACION();
    // Days, salary, bases and contributions of the record.
    void datos_ama();
    void SALARIOINGRET();
    void VERICA_SAL();
    void BUSCAR_SALARIO_CAUSADO();
    void VERICAINGRESOYRETIROS();
    void calcularintervalos();
    void manejofebrero_ingret();
    void REV_NOVEDAD();
    void SALAPRENDIZ();
    void diascambiosal();
    void Basicofebrero();
    void LEER_NOM_EMP();
    void salary_type_mark();
    // The monthly salary of the history row in HSL's buffer, for the employee's payroll
    // type and working time (0, with a trace line, when the type gives no hours).
    double history_salary(std::string_view who);
    // The base, days, fund and contribution of the record on its service.
    void LIQUIDA_SERVICIO();
    void diasnovedad();
    void DIASCOTIZ51();
    void CalculaIBC();
    void COTIZANTE51();
    void DIASCOT51();
    void CALCULAIBCVSP();
    void CREA_QNVSHSL();
    void INTEGRALHSL_();
    void LIQUIDA_QNVSHSL();
    void manejofebrero();
    void solidarity_fund();
    // Earned income, the exonerated health rate and the solidarity fund.
    void BUSCA_DEV();
    // The month's payroll movement and paid settlement lines over `group`, of the employees
    // the SQL condition `who` on MLQ names and of EMP's employee in the settlements; false
    // after a failed statement.
    // `employee`, when given, is the record's, of the pass's block in hand, and `who` names
    // him alone (MLQ.EMPLEADO equal to him) or, with `document`, the employees of that
    // identity document: then the movement of the block's employees, or of their
    // documents, is read together.
    bool earned_in_month(const std::string& group, const std::string& who, double& earned,
                         const std::string& employee = {}, const std::string* document = nullptr);
    // Whether EMP's employee may have a settlement paid in the month (paid_settlements read
    // first); false after a failed statement too, with `failed` set.
    bool may_have_paid_settlement(bool& failed);
    void payroll_variation();
    void BASE_PORC_FONDO();  // also called CALCULA_FONDO
    void TABLA_LEY2381();
    void BUSCAR_IBC_ADIC();
    void SUMA_SUBCUENTAS();
    // The base rounded by the administrator's rule, kept at the minimum for its days.
    void IBC_();
    void CTROL_ROUND();
    void VALIDA_BASE();
    void DIAS_COT_65_66();
    // The base raised to the service's minimum, prorated by days, or held down.
    void AJUSTAR_IBC();
    void SERAJUSTAMIN();
    void VER_AJUSTAR();
    void MINIMO_INT();
    void Ajustadias();
    // The non-salary base above its share of the whole pay, and the cap of the record.
    void BASENSAL();
    void CalcularTopeMax();
    void ValidaTopEMP();
    void REDONDEAR_TOPEMAX();
    // The contribution rounded by the administrator's rule, with its minimum and maximum.
    void REDONDEOCOLOMBIA();
    void VERIFICA_APORTE();
    void APORTE_MAX();
    void TARIFA_CREE();
    // ROUND(v - the round-down nudge, step), and a base or contribution by a rounding rule
    // ("U", "D", "C", "M", "E"); any other rule gives `otherwise`.
    double nudged(double v, double step) const;
    double by_rule(std::string_view rule, double v, std::string_view e_type,
                   double otherwise) const;
    // The record's completion.
    void POR_SUMDIAS();
    void CAMBIAR_ESTRUCTURA();
    void SUMAR_SLN();  // also called COMPLETAR_AMA
    void MARCA_VST();  // also called MARCAR_VST
    void SAL_VARIABLE();
    void LEER_TNM_EMP();  // also called FACTOR_JORNADA
    // The marks and the code list of the novelty pass into the record.
    void copy_novelty_marks();

    // Helpers.
    bool web() const;
    void trace(std::string_view line) const;
    void debug(std::string_view line) const;
    void yield_every_hundred(long& counter) const;
    // The code list as the record keeps it: 20 slots of 3 characters.
    std::string code_list() const;
    // The statement's rows of NVS ids, each row re-read by its id.
    void each_novelty(const std::string& statement, const std::function<void()>& each);
    // The rows of NVS_EMPLEADO's novelties under `condition` (the statement's, without the
    // employee) from the block's read, made at the first that asks; null when the employee
    // is not of the block in hand or the read failed (`failed` then true). With `employee`,
    // the rows of that code as the database compares it (case not counting) instead.
    const std::vector<rt::RecordSnapshot>* block_novelty_rows(const std::string& condition,
                                                              bool& failed,
                                                              const std::string& employee = {});
};

// Told the working state of each record after its novelty pass and checks (tests).
void set_record_observer(std::function<void(const Auto5&)> observer);

}  // namespace QIRNA::auto5
