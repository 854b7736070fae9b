// The payroll run's own state and routines: one Run per call of O_LQD. The routines share
// the run's variables, so they are members; each theme of the run has its source file
// under payroll/run/, and the routines that later work brings are in payroll/pending.cpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/conceptvars.h"
#include "data/context/run.h"
#include "data/run_lock.h"
#include "guard/contract_guard.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/table.h"
#include "runtime/text.h"

struct TabNEntry;

namespace employee_rows {
class EmployeeRowsAhead;
}

namespace payroll_run {

// A novelty the run adds itself, none written to NVN: of `concept_code`, dated `from` to
// `to`, of the employee's cost centre and pension risk. The caller fills what it pays in the
// entry returned (the queue's buffer), then add_run_novelty() admits it in concept order.
TabNEntry& start_run_novelty(const std::string& concept_code, rt::Date from, rt::Date to);
void add_run_novelty();

// Thrown by PROCEDURERETURN: ends the run from any step.
struct RunReturn {};

// The statements of an employee's affiliations (MATRICULAESE) and garnishment orders
// (ADD_STANDING_ORDERS), each read once in his computation.
std::string affiliations_statement(std::string_view employee);
std::string garnishments_statement(std::string_view employee);
// The statement of the employee's novelties of the run's period (CARGA_NOV).
std::string period_novelties_statement(std::string_view employee);

// One employee with a vacation in the period, for the run type "P".
struct QvaEntry {
    rt::String<20> EMPLEADO;
    std::int32_t DIAS = 0;    // 1: a vacation in time in the period
    std::int32_t DINERO = 0;  // 1: a vacation paid in money
};

// One line of the employee's benefit template (EMPC).
struct QempcEntry {
    rt::CString<21> EMPLEADO;
    rt::CString<13> CNSEMPB;
    rt::CString<5> CONCEPTO;
    double VALOR = 0;
    std::int16_t PRIORIDAD = 0;
    rt::CString<2> CALCULADO;  // "1": the run computes the line's value
    std::int16_t COND_PER = 0;
    double VALORLIQ = 0;
};

// A concept whose novelty rows the hour reduction already reduced for the employee.
struct QhcpEntry {
    rt::CString<5> CONCEPTO;
};

// A concept of the grouping the run distributes over the legal minimum: its period hours
// and value.
struct QdistEntry {
    rt::CString<5> CONCEPTO;
    double HORAS = 0;
    double VALOR = 0;
};

// One union of the employee's list, while the union section rule looks for it.
struct QsindEntry {
    rt::CString<21> SINDICATO;
};

// A change of the employee's structure that touches the period: the old value applies from
// FCAMBIO to FVIGENCIA, then the new one.
struct QdtrvEntry {
    rt::Date FCAMBIO{};
    rt::Date FVIGENCIA{};  // the last day of the old value
    rt::String<20> DATOINDICEA;
    rt::String<20> DATOINDICE;
};

// The employee's structure fields as they were before the structure stretches.
struct SavedStructure {
    std::string AREA, CCOSTO, DPTO, OFICIO, GRUPO, SUBGRUPO, UBICACION, TURNO, HORARIO, NIVEL,
        SUC_CIA, SECCION, PRODUCTO, PROYECTO, DIVISION, SUBDIVISION, CLASE_EMP;
    rt::Date F_VCMT_CONTR{};
};

// A classification range of the employee filter: the EMP column and the two bounds.
struct ClassificationRange {
    std::string column;
    std::string desde;
    std::string hasta;
};

struct Run {
    // ---- SQL buffers ----
    std::string FILTRADO;      // the employee filter, a condition over EMP without WHERE
    std::string FILTROEMP;     // its copy for the retired pass and the traces
    std::string FILTRADOOTRO;  // the statement of the current step
    std::string SELECT;
    std::string ORDEN;
    std::string FILTRO_T;

    // ---- Batch check ----
    std::string MENSAJE;
    std::string ENVIOM;

    // ---- The run's period ----
    rt::Date F_INICIAL{}, F_FINAL{};
    std::string TIPO, CLASE, ANO, MES, PRD;
    rt::Date F_INICIALX{}, F_FINALX{};
    // The first day of the payroll's own first period, read once for its type and class.
    rt::Date own_start{};
    std::string own_start_of;
    // The employees' rows read a block at a time (on a server; null outside the loop), and
    // for the block in hand (its block_id()) the last day of the latest earlier period since
    // the payroll's own first that computed each of them, by his code in capitals.
    const employee_rows::EmployeeRowsAhead* rows_ahead = nullptr;
    unsigned long long paid_block = 0;  // its block_id()
    bool paid_block_whole = false;
    std::map<std::string, rt::Date> paid_until;
    // The periods of every payroll that began before the run's and end on or after
    // own_start, read once: their codes in capitals and their last days.
    struct EarlierPeriod {
        std::string tipo, clase, ano, mes, prd;
        rt::Date last{};
    };
    std::vector<EarlierPeriod> earlier_periods;
    bool earlier_read = false;
    // The movement's condition on those periods that end on or after a day, made once for
    // each day asked (an employee's first day to pay).
    std::map<rt::Date, std::string> earlier_conditions;
    std::string CLASE_ANTG;
    double TNMHRS_DIAORIG = 0;
    std::uint8_t CONPER = 0;
    std::string EMXTIPO_REL;
    std::string CLASEDNH, CLASEDNHINI;
    rt::Time LOCHRAFIN{};
    double TIEMPO = 0;

    // ---- Counters and flags ----
    long HayMLQ = 0;
    long DelMLQ = 0;      // the clean-up flag: 1 the employee in GLO.E_D, 2 the whole filter
    long DelMLQ_RET = 0;  // its copy when the employee loop starts
    long ALIAS = 0;
    long SEGUIR = 0;
    long Ret = 0;
    long found = 0;     // employees found by the loop
    long reached = 0;   // employees that reached the decision
    long computed = 0;  // employees computed
    long total = 0;     // entries of the employee queue when the loop started
    long units_done = 0;
    long unit_pos = 0;  // queue position of the employee in progress (0: none)
    // Queue position of the first employee whose writes wait for the commit of the group of
    // employees (0: none).
    long group_pos = 0;
    std::uint8_t LIQCONV = 0;
    long LIQCONV_COUNT = 0;
    rt::Date FechaCarge{};
    double Diasperido = 0;
    long SALIRVEN = 0;
    std::string CTROLVACDIN = "0";
    std::string RESTRINGIDO;
    std::int32_t N_CPT_RUN = 0;
    rt::Time HraIniEmp{};
    rt::Queue<QvaEntry> QVA;
    rt::Queue<QempcEntry> QEMPC;  // the employee's benefit template
    rt::Date F_VCMT_CONTR_F{};    // the contract's expiry inside the period (none: 0)
    rt::Date F_SAL_R_EMP{};       // the employee's vacation dates, put back per concept
    rt::Date F_REG_R_EMP{};

    // ---- The salary row before the period's salary change ----
    double JORNADA_ANT = 0;  // its part-time hours
    std::string HSLTPSALARIO_ANT, HSLCNSEMD_ANT, HSLCNSEMPB_ANT;
    rt::Date HSLF_AUMENTO_ANT{};
    double HSLFCT_ANT = 0;

    // ---- Novelty loading ----
    rt::Queue<QhcpEntry> QHCPREL;
    long PASAR = 0;      // 1: the novelty row belongs to the period (date control)
    long LIQUIDADO = 0;  // 1: the row was settled in the current retirement's settlement

    // ---- Concept loop ----
    std::string CONCEPTO;        // the entry's concept as the loop noted it
    std::string POLPERIODO;      // the entry's own policy code
    std::uint8_t DEBUG_RUN = 0;  // the run's debug flag when the loop began
    double CPT_TOTAL = 0;        // the concept's recorded value, for its template line

    // ---- Run switches (carriers) ----
    std::uint8_t LIQ_DEBUGTIME = 0, LIQ_DEBUGTIME2 = 0;
    std::string LIQ_DNHFIJA, LIQ_DNHREEM, CTLANTG, LQE_NORMAL, LIQNORMAL, SOLOLQD, CTLVCMTCTR,
        MNJALIAS, ROTADIAS, CARGAACU, CARGADNH, CARGACVR, CTLFNVN, CTLJORN;
    std::uint8_t DEBUG = 0;
    std::string MNJANTICIPO, PROMARTIMET;
    std::int32_t DIASVCMTCTR = 0;
    std::string CTLVCMTCTRANT, CTROLRET, ENVIOLQE, SALDOROJO, DISTRIBUIRHSL, CPAGPERADC, CPAGPERNOR,
        REVDRTV, ESTRUCDTRV, REDONDEO, DESCMIN, ORIGBASPEN, F_LIQNVN, AFECTANVN;
    std::int32_t LIMITERETIRO = 0;
    std::string VALIDACPTSS, WEXA_REMISION, PRS_AGRUPEMPMD, PRS_AGRUPEMPMM, LIQ_RESTINC, EMPXCONTR,
        MANDESCMIN, ENVIOPRO, FECTIEMPO, LIQ_CICLOXESTADO, LIQ_CAJACFF, NVN_CTRLENVIOLQE, FORMATF,
        LIQ_PRDVRSINNVN;
    std::int32_t LIQ_TOPEHEDIA = 0, LIQ_TOPEHEPRD = 0;
    std::string LIQ_CARGARAXE, LIQ_FACTORJORNADA, LIQ_ANTICIPAAUS;
    double SYS_TNMHRS_JOR = 0;
    std::string LIQ_CTROLVACDIN, LIQ_REVAPEANT, LIQ_CARGARCPRESP, LIQ_CARGARVAC_AUX;
    std::int32_t LIQ_N_CON_PER = 0;

    // ---- The classification ranges of the argument, checked before any statement ----
    std::vector<ClassificationRange> ranges;

    // ---- Tables the run keeps open for its length (closed only when it opened them) ----
    std::vector<std::unique_ptr<rt::OpenedHere>> opened;
    std::vector<std::unique_ptr<rt::OpenedHere>> relations;  // OPEN_ / CLOSE_

    // ---- The run's lock on its period and employees, held to its end ----
    data::RunLock run_lock;
    // On a server, the period's lines of the run's employees sought by their codes (a run over
    // at most half of the company's employees); asked once a run (-1 before).
    int range_by_codes = -1;

    RUVAK::RunReport& report;
    explicit Run(RUVAK::RunReport& r) : report(r) {}

    // ---- Entry (entry.cpp) ----
    void run(std::string_view argument);
    void read_switches_1_to_4();
    void read_switches_5_to_66();
    void load_period_type_and_class();
    [[noreturn]] void PROCEDURERETURN();
    void OPEN_();
    void CLOSE_();
    void MENSAJE_();
    // Reports a failed statement (`ok` false); true when it failed.
    bool ERROR_SQL(bool ok);
    // A failure that ends the run: reported (a stop, or a trace line under the web host),
    // counted, and the run ends.
    [[noreturn]] void end_with_failure(const std::string& text);
    void debug(const std::string& text) const;
    bool debugging() const;
    void refresh_window() const;
    void pass_over(const std::string& reason);
    // Takes the lock on the run's period and employees; another run holding some of them
    // ends this one, refused, before anything is read or deleted.
    void take_run_lock();
    void refuse_closed_period();
    // Ends the run after a storage error: the employees of the queue from position `from`
    // on (none when 0) are listed as left without results.
    [[noreturn]] void stop_for_storage(long from);

    // ---- Employee filter and selection (employee_filter.cpp) ----
    bool check_classification(std::string& why);
    void ARMA_FILTROEMP();
    void SELECT_EMP();
    void PORVALORES_REPORTADOS();
    void CREAR_EMP_COLA();
    void read_employee_codes(const std::string& statement);

    // ---- Cycles and clean-up (cycles.cpp) ----
    void CICLOEMPLEADOS();
    void NORMALCICLOEMPLEADOS();
    void retired_pass();
    // The retired employees of the selection no cycle took, passed over with why.
    void note_retired_left_out();
    void BUSCARMLQ();
    void LIMPIARMLQ();
    void BORRA_MGL();
    void BORRA_MEFT();
    void BORRA_APEC();
    void FORGET_COMPUTE_AGAIN();
    void BOORASALDOROJO();
    void MANEJOPROMARIT();
    void cleanup_progress();
    void delete_or_end(rt::Table& table, const std::string& statement, long* deleted);
    std::string period_condition(const char* table) const;
    // " X.EMPLEADO IN(SELECT EMP.EMPLEADO FROM EMP WHERE <FILTRADO>) " for `column`, or
    // where the period's lines are sought by the codes, the same codes as an array.
    std::string range_employees(const char* column);

    // ---- Employee loop and validation (employee_loop.cpp) ----
    void POR_COLA_EMP();
    // The contract guard over each computed employee (contract_guard.cpp).
    struct ContractGuard {
        contract_guard::PayPeriod period;
        contract_guard::PayRules rules;
        bool ready = false;
    };
    void START_CONTRACT_GUARD(ContractGuard& guard);
    void CHECK_CONTRACT(const ContractGuard& guard, const std::string& employee);
    // One attempt at the employee in EMP's buffer in its own transaction; `conflicted` set
    // when it was undone for a conflict with another transaction, `refused` when for a
    // movement row refused among those held to go together (`hold_rows`; on a server).
    void compute_employee(long pos, bool& conflicted, bool& refused, bool hold_rows);
    void VALIEMP_();
    void CONTINUAEMP();
    void POR_VAC();

    // ---- What the payroll has already paid (paid_history.cpp) ----
    // The employee in EMP's buffer marked as paid before (EMP.IND_P_LIQ 1, in memory) when
    // hired before the payroll's first period, or an earlier period computed him since his
    // hire, or one still open will pay its days; else his first payroll (blank).
    void first_payroll_from_history();
    // Whether an earlier period computed the employee in EMP's buffer since `from` (on or
    // after own_start), from the block's one read of them; nullopt outside a block.
    std::optional<bool> paid_in_block(rt::Date from);
    // The same for him alone, from his lines of the earlier periods; nullopt when they
    // could not be read.
    std::optional<bool> paid_by_own_rows(rt::Date from);
    // The earlier periods read once a run (false when they could not be read whole), the
    // movement's condition naming those that end on or after `ending_from`, and the one a
    // row read into WDUM's C2 to C6 names.
    bool read_earlier_periods();
    std::string earlier_periods_condition(rt::Date ending_from = rt::Date{}) const;
    const std::string& earlier_periods_condition_kept(rt::Date ending_from);
    const EarlierPeriod* earlier_period_read() const;
    // The pay period of each vacation of the run's employees that names none, written on it.
    void vacation_periods_from_history();

    // ---- Per-employee route (route.cpp) ----
    void PROCESO_();
    void RUTA_LIQ();
    bool guarded_hourly_salary();

    // ---- Concept loop and policy dispatch (concept_loop.cpp) ----
    void O_CPTOS();
    void CASE_();
    void VERQEMPC();
    void BUSCARCPTMLQ();
    // True when the concept is skipped for the employee (steps before the dispatch).
    bool concept_skipped(bool own_debug);
    bool registration_found();
    bool already_paid();

    // The concept variables the controls before a concept read, in the order of
    // control_list() (concept_loop.cpp).
    enum class Control : std::size_t {
        Debug,
        PrdVacDin,
        EmvSindicato,
        EmvSeccion,
        EmvSeccion2,
        EssSrv,
        Politica,
        ForzaNormal,
        LqeLiqNov,
        PagVac,
        NPagCptoN,
        NPagCptoA,
        NPagCptoD,
        NPagCptoV,
        NConPer,
        SoloNvn,
        MnjSoloPag,
        SoloPag,
        Origen,
        NovRepOrig,
        PromProrrateo,
        Redondeo,
        TpPlt,
        EssEpr,
        RevVarSer,
        ValidaCptos,
        ValidaAcum,
        Count
    };
    // The current concept's variable, at most `width` characters, unclipped (good until the
    // next call). Asked through the lists of the run's concept queue, one per entry: an
    // answer that is the same for every employee is found once per concept for the run.
    std::string_view control(Control which, std::size_t width = 20);
    // The lists of the entries of the run's concept queue, by position (the entry the loop
    // is at: control_at); the answer cut to a width, when it is cut.
    std::vector<ConceptSwitches> controls;
    std::size_t control_at = 0;
    std::string control_cut;
    // What the controls compare that does not depend on the concept, read once per
    // employee's loop (the run's switches, the run type, the employee's settlement state).
    struct LoopSettings {
        std::string run_type;            // GLO.TIPNMN clipped and upper-cased
        bool vacation_in_money = false;  // a vacation paid only in money, in a run "P"
        bool settled_normal = false;     // "Lqe:Normal" is "S"
        bool settled_novelties = false;  // "Lqe:Normal" is "N"
        bool normal = false;             // the run's normal computation ("S")
        bool retired_x = false;          // "liq:CtrolRet" is "X"
        bool retired_computed = false;   // "liq:CtrolRet" is "S", "H" or "X"
        bool pays_vacation = false;      // the vacation run's pay conditions apply
        bool pays_additional = false;    // the additional runs' pay conditions apply
        bool settlement_only = false;    // "lqd:SoloLqd" is "S"
        bool pays_normal = false;        // the normal run's pay conditions apply
        bool run_rounding = false;       // the run has a rounding of its own
    };
    LoopSettings loop;
    void read_loop_settings();

    // ---- Salary checks (salary_checks.cpp) ----
    void BUSCAHSLANT();
    void CTROL_JORN();
    void CTROL_SALANT();
    void MONEDA();
    void ASIGNATURAS();

    // ---- Novelty loading (novelties.cpp) ----
    void INICIALIZANVN();
    void CARGA_NOV();
    void SUMARMLQ();
    // Writes the NVN row in the buffer back with `hours`, the hours it came with kept;
    // a refused write ends the run, failed.
    void write_back_novelty_hours(double hours);

    // ---- Incapacities paid by their types' concepts (incapacity_novelties.cpp) ----
    // The incapacities of the period its type's concepts pay, each as the hours of its days
    // inside the period under the concept of the employer's days or of the administrator's:
    // novelties of the run, none written to NVN. An incapacity for which the period already
    // has a reported novelty of one of its concepts, dated inside it, is paid as reported.
    struct IncapacityOfPeriod {
        std::string number, type;
        rt::Date first{}, last{};        // the incapacity's own days
        rt::Date in_from{}, in_to{};     // its days inside the period
        std::vector<std::string> codes;  // the concepts that pay it in the period
        bool reported = false;           // paid by a novelty the office reported
        std::string fault;               // why no concept can pay it (empty: one can)
    };
    std::vector<IncapacityOfPeriod> period_incapacities;
    // Concept codes of one employee's loop, asked about only when a record went unpaid: kept
    // in order of their turns, their room reused from one employee to the next, and found by
    // hash (each concept's turn asks whether its code is there: a scan of the list would
    // cost the square of the employee's concepts).
    struct ConceptCodes {
        std::vector<std::string> codes;
        std::size_t used = 0;
        // Open addressing over `codes`: each slot the position of a code plus one, 0 free;
        // at most half full.
        std::vector<std::uint32_t> slots;
        void clear() {
            used = 0;
            std::fill(slots.begin(), slots.end(), 0u);
        }
        void insert(std::string_view code) {
            if (slots.empty()) slots.assign(64, 0u);
            std::size_t at = find_slot(code);
            if (slots[at] != 0) return;
            if (used == codes.size()) {
                codes.emplace_back(code);
            } else {
                codes[used].assign(code);
            }
            ++used;
            slots[at] = static_cast<std::uint32_t>(used);
            if (2 * used > slots.size()) {
                slots.assign(slots.size() * 2, 0u);
                for (std::size_t i = 0; i < used; ++i)
                    slots[find_slot(codes[i])] = static_cast<std::uint32_t>(i + 1);
            }
        }
        bool count(std::string_view code) const {
            return !slots.empty() && slots[find_slot(code)] != 0;
        }
        // The slot holding `code`, or the free one where it would go.
        std::size_t find_slot(std::string_view code) const {
            const std::size_t mask = slots.size() - 1;
            const std::size_t h = std::hash<std::string_view>{}(code);
            std::size_t i = h & mask;
            while (slots[i] != 0 && codes[slots[i] - 1] != code) i = (i + 1) & mask;
            return i;
        }
    };
    // The concepts the employee's loop computed, and those whose turn recorded a line.
    ConceptCodes concepts_computed, concepts_that_wrote;
    void ADD_INCAPACITY_NOVELTIES();
    // The records of the period no concept paid (an incapacity, a paid absence, a vacation, a
    // reported novelty): each a counted failure naming the employee and the record, or a
    // notice when the concept's own rule paid nothing.
    void REPORT_UNPAID_RECORDS();
    // The days of his contract (contract_days.cpp): why days from `first` to `last` lie
    // outside it (after his last day, before his hire), empty when they do not; a range cut
    // to it; and the incapacities and absences of the period wholly outside it, each a
    // counted failure.
    std::string outside_contract(rt::Date first, rt::Date last) const;
    void clip_to_contract(rt::Date& from, rt::Date& to) const;
    void REPORT_OUTSIDE_CONTRACT();

    // ---- Standing garnishment orders (standing_orders.cpp) ----
    // The employee's garnishment orders that stand over the period (active, started, not yet
    // deducted whole, a percentage of the garnishable pay) and that no novelty of the period
    // names: each a novelty of the run of its concept at the order's own percentage, none
    // written to NVN. A novelty naming the order changes it for the period.
    struct StandingOrder {
        std::string order, concept_code;
    };
    std::vector<StandingOrder> standing_orders;
    void ADD_STANDING_ORDERS();

    // ---- Structure-change segments (structure_segments.cpp) ----
    rt::Queue<QdtrvEntry> QDTRV;
    SavedStructure EMPSTRUCT;
    rt::Date UFECHA{};       // the last day of the last stretch
    std::string CODIGOPAPA;  // the structure value of the stretch being prepared
    std::string INDICE_O;    // the dimension found for a value the hierarchy implies
    void ESTRUCT();
    void restore_structure();
    // Loads the employee's changes of the dimension "Liq:EstrucDTRV" that touch the period;
    // true when there are any.
    bool REVISADTRV_();
    void structure_segments();
    void CARGA_EST();
    void BUSCAR_DTUP();
    void TRAER_DTUP();

    // ---- Alias employees (alias.cpp) ----
    long TALIAS = 0;                      // the employee's active aliases
    std::string EMXTIPONOM, EMXCALSENOM;  // the payroll of the alias being collected
    rt::Date OLOC_F_INICIAL{}, OLOC_F_FINAL{};
    std::string OLOC_TIPO, OLOC_CLASE, OLOC_ANO, OLOC_MES, OLOC_PRD;
    void ALIAS_();
    void BUSCARPRDS(const std::string& alias);
    void MOVERCPRNOMCPR();
    // The date the employee's absences and incapacities are loaded from: the start of the
    // month's first period of the current payroll (the period row's start without one),
    // a week earlier with "Liq:RevAPEAnt". Leaves the current period row in CPR.
    void load_from_date();

    // ---- Settlement checks (settlement_check.cpp) ----
    std::string LQEESTADO;
    long ENCONTRADOLQE_ESTADO = 0;
    std::string PERACUM, PERNOM;
    void VERLQE_ESTADO();
    void VERIFICARLQE();
    void search_lqe(const char* state);
    // An employee with a retirement date on or after the period's first day, whatever his
    // state says: paid up to his last day (the period cut there), unless his settlement
    // header pays the days from before the period. False when he is no such leaver.
    bool leaver_in_period(std::string& why_not);
    // The period is cut at the retirement date by the leaver rule.
    bool cut_at_retirement = false;
    // The leaver rule holds under the standard control of the retired ("liq:CtrolRet" "N"
    // or blank); an office's own control keeps its rules.
    bool leaver_rule() const;
    // The condition on EMP of a leaver the period pays up to his last day: retired in the
    // period or after it, without a settlement header of that retirement computed ("1")
    // or paying the days since a last payroll before the period.
    std::string paid_leaver_condition() const;

    // ---- Lines recorded outside the concept loop (basic_adjustment.cpp) ----
    // The concept's own entry of the run's concepts (its rounding, priority ...), as an
    // earning without restriction policy.
    TabCEntry line_entry(const std::string& concept_code) const;
    // Records one earning of the concept in the employee's cost centre; true when written.
    bool record_line(const std::string& concept_code, double value, double hours);

    // ---- Basic-pay rounding adjustment and distribution (basic_adjustment.cpp) ----
    double BASPER = 0;  // the period's salary and hours the adjustment aims at
    double HRSPER = 0;
    std::string CPTDISTRIBUIRHSL, AGRDISTRIBUIRHSL;
    rt::Queue<QdistEntry> QDIST;
    void CONTROL_AJUSTEBASICO();
    void DISTRIBUIRHSL_();

    // ---- Affiliations, benefit template and month totals (affiliations.cpp) ----
    void MATRICULAESE();
    void CARGAPLANTILLABEN();
    void BUSCAR_ACU();

    // ---- Batches, special periods and Sundays (preparation.cpp) ----
    void VERIFICA_ENVIOS();
    void CARGARCPRESP();
    void CARGADIASDOMINGOS();

    // ---- The novelty row's date control and hour reduction (novelty_controls.cpp) ----
    long TURNO_NVN = 0;  // 1: a shift row under day rotation
    std::string HCPRESTAR, HCPRESTAR_F;
    double HRSCTR = 0;  // the row's hours before the reduction
    std::string WTIPDIA;
    // The day taken out: absence hours; incapacity, vacation, expiry and hire days; the
    // hours taken out in all and the hours left.
    double HrsAus = 0, DiaInc = 0, DiaVac = 0, DiaRet = 0, DiaIng = 0, HrsAusT = 0, HrsCpt = 0;
    void CONTROLFECHA();
    void VALIDALQD();
    void RESTAR_();
    void AUSENCIAS_();
    void INCAPACIDADES_();
    void VACACIONES_();
    void RESTAVACPORFECHA();
    void VENCIMIENTO_();
    void INGRESO_();
    // ---- The union section rule (union_section.cpp) ----
    std::string EMVSINDICATO_LIST;  // the employee's unions, as the employee variable holds them
    long CONTINUAEMV = 0;           // 1: the concept lists one of them
    rt::Queue<QsindEntry> QSIND;
    void EMVSINDICATO();
    void LEER_EMV();
    void CARGARSIND();

    // ---- Contract expiry and retirement (contract_controls.cpp) ----
    void MANEJOVCMTOCTR();
    void CTROLRET_();

    // ---- The daily cap on reported hours (overtime_cap.cpp) ----
    std::int32_t TOPEDIARIO = 0;  // the novelty concept's daily cap in hours
    std::string CPTOBONO;         // the concept that pays the hours above it
    double FCTPAG = 0;            // its payment factor ("FactorCpt" / 100)
    double TOPENVN = 0;           // what is left of the day's cap
    rt::Date FECHANVN{};          // the day it belongs to
    double HRSNVN = 0;            // the hours of the novelty looked at
    double HRSCPTLIQ = 0;         // its hours above the cap
    void REVISA_TOPE();
    void REV_TOPE();
    void LIQUIDA_BONO();
    void read_cap_variables(const std::string& concept_code);

    // ---- Routines brought by later work (pending.cpp) ----
    void CARGAAXE();
    void CARGAVAC();
    void MANEJA_LIC_COMP();
    void CARGARTAB_D();
    std::string restricted_as_incapacitated();
};

// The run in progress (null between runs), for the routines of later work.
Run* current_run();

}  // namespace payroll_run
