// The one context of the provision posting: its work queues, the window's variables and
// option values, the run values and the work values, with its routines as methods.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/employee_rows_ahead.h"
#include "data/queues_params.h"
#include "data/tables/mcn.h"
#include "legal/provisions/line_file.h"
#include "legal/provisions/prvcco.h"
#include "runtime/dates.h"
#include "runtime/held_writes.h"
#include "runtime/run_cancel.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

namespace prv {
// An option or code as the posting compares it: clipped and upper-cased.
inline std::string up(const std::string& v) {
    return rt::upper(rt::clip(v));
}
// A date on day 31 counts as the 30th of its month.
inline rt::Date commercial(rt::Date d) {
    if (d && rt::day_of(d) == 31) return d - 1;
    return d;
}
}  // namespace prv

struct PrvCcoSm {
    // ---- work queues ----
    std::vector<rt::RecordSnapshot> QPPR;  // provision parameters, in CODIGO order
    std::vector<std::string> QLCBT;        // vouchers of the parameters, no repeats
    struct CadEntry {
        std::string AGRUPACION, CONCEPTO, SIGNO;
        double PORCENT = 0;
    };
    std::vector<CadEntry> QCADL;  // concepts of the base groupings, in CONCEPTO order
    std::vector<CadEntry> QCCAD;  // concepts of the hours for distribution by concepts
    struct OgrEntry {
        std::string OFICIO, AGRUPACION, DATO;
    };
    std::vector<OgrEntry> QOGR;  // occupation groups, in (OFICIO, AGRUPACION, DATO) order
    static bool ogr_order(const OgrEntry& a, const OgrEntry& b) {
        return std::tie(a.OFICIO, a.AGRUPACION, a.DATO) < std::tie(b.OFICIO, b.AGRUPACION, b.DATO);
    }
    // A row kept for later as the cells where it differs from a cleared row of its table
    // (most of a row's fields stay blank): the run keeps one of every employee and line.
    // The cells are packed into one string (index, kind, value; a text with its length), so a
    // kept row costs about its written bytes and one allocation.
    struct LineCells {
        std::string bytes;
        std::size_t count = 0;
        std::size_t size() const { return count; }
    };
    static LineCells cells_of(rt::RecordSnapshot row, const rt::RecordSnapshot& cleared);
    static rt::RecordSnapshot row_of(const LineCells& cells, const rt::RecordSnapshot& cleared);
    rt::RecordSnapshot cleared_employee;  // EMP's cleared row, the employees' cells' ground
    LineCells employee_cells();           // of the row in EMP's buffer
    void restore_employee(const LineCells& cells) const;  // into EMP's buffer
    struct EmpEntry {
        // The employee's row, waiting in the run's file of employees: its place and size.
        std::uint64_t emp_at = 0;
        std::uint32_t emp_size = 0;
        std::size_t emp_count = 0;
        std::uint8_t VERVACA = 0;
        double VALVACA = 0, HRSVACA = 0, DIASLAB = 0, DEVENGADO = 0, BASICO = 0;
        std::int32_t REGISTROSMLQ = 0, CTROLING = 0, HORASING = 0, SALARIO = 0;
        std::string PERIODO;
    };
    std::vector<EmpEntry> QEMP;
    std::vector<std::string> qemp_codes;  // each entry's employee, in QEMP's order
    // The period's movement and settlement lines of a block of QEMP's employees, read in one
    // statement each at the first of them that asks (the run writes neither table); an
    // employee outside the block, or a block whose read failed, reads his own.
    struct BlockRead {
        bool failed = false;
        std::map<std::string, std::vector<rt::RecordSnapshot>> rows;  // by code upper-cased
    };
    struct EmployeeBlock {
        std::size_t end = 0;                     // the first entry after the block
        std::set<std::string> codes;             // upper-cased
        std::string list;                        // the codes as the statement lists them
        std::map<std::string, BlockRead> reads;  // by table and statement tail
    } block;
    void block_before(std::size_t entry);
    // The block's rows of the employee in EMP's buffer, read first when the block was not;
    // null when he is not in it or its read failed.
    const std::vector<rt::RecordSnapshot>* block_rows(bool movement, const std::string& sql_tail);
    LineFile employee_file;  // the rows of QEMP's employees
    // Keeps the row in EMP's buffer for the entry (a failure is traced, counted and undoes
    // the run); brings it back into EMP's buffer (false, traced and counted, when it cannot).
    bool keep_employee(EmpEntry& e);
    bool restore_entry(const EmpEntry& e);
    std::vector<std::string> QCBTE;  // vouchers written by the runs of this window, unique
    std::vector<std::string> QPAR, QLMLQM;
    // The special base of a parameter by concept: "MLQ" from the movement, "HSL" from the
    // salary history.
    struct SpecialBase {
        std::string EMPLEADO, CONCEPTO;
        double HORAS = 0, VALOR = 0;
        std::string TIPO;
    };
    std::vector<SpecialBase> QMLQE;
    struct EmpbEntry {
        std::string EMPLEADO;
        double SALARIOD = 0;
    };
    std::vector<EmpbEntry> QEMPB;  // the daily basic salary of each employee
    // The employee's movement of the period: the payroll-movement record (a settlement line
    // or an adjustment is held as one), with the fields the computation reads at hand.
    struct MovLine {
        rt::RecordSnapshot MLQ;
        std::string CONCEPTO, CCOSTO, DPTO, UBICACION, NROINTERNO;
        double VALOR = 0, HORAS = 0;
        rt::Date F_RETIRO{};
    };
    std::vector<MovLine> QLMLQL;
    // The bases of a pattern parameter by cost centre (and location), department or
    // distribution key, in key order; the first line's number, date and structure.
    struct BaseEntry {
        std::string KEY, CCOSTO, UBICACION, DPTO, NROINTERNO;
        double BASE = 0, VALOR = 0, HORAS = 0;
        rt::Date F_RETIRO{};
        rt::RecordSnapshot MLQ;  // the first line's structure ("%PINI%")
    };
    std::vector<BaseEntry> QCCO, QDPT, QDISTRB;
    const BaseEntry* current_base = nullptr;  // the entry SUST_CTA posts
    // The structure of a queued line.
    struct Locc {
        std::string AREA, GRUPO, SUBGRUPO, TIPO_NOM, CLASE_NOM, DIVISION, SUBDIVISION, CLASE_EMP,
            REL_LABORAL, REL_SINDICAL, PROYECTO, PRODUCTO, SECCION, SUCURSAL, CDG_CCF, CCOSTO,
            DEPTO, NIVEL, OFICIO, UBICACION;
    };
    // The accounting row of a queued line, as its cells.
    rt::RecordSnapshot cleared_line;  // MCN's cleared row, the cells' ground
    LineCells line_cells(rt::RecordSnapshot row) const;
    void restore_line(const LineCells& cells) const;  // into MCN's buffer
    // A queued voucher line: its key and amounts; its accounting row and particular branch
    // wait in the run's file of lines.
    // A key of several texts kept in one string, each as its length and its bytes.
    static void add_key_part(std::string& key, std::string_view part);
    static std::string_view key_part(const std::string& key, int p);
    struct LineKey {
        std::string EMPLEADO_MCN, ANO_MCN, MES_MCN, CONCEPTO_MCN, CODIGOCONTABLE, CBTE_MCN,
            ESTRUCTURA, TIPO_MCN;
    };
    struct QueuedLine {
        QueuedLine() = default;
        explicit QueuedLine(const LineKey& k);
        // The key's parts, each as its length and its bytes, in one string.
        std::string key;
        enum Part { kEmployee, kYear, kMonth, kConcept, kAccount, kVoucher, kStructure, kSide };
        std::string_view part(Part p) const { return key_part(key, p); }
        std::string_view employee() const { return part(kEmployee); }
        std::string_view voucher() const { return part(kVoucher); }
        std::string_view side() const { return part(kSide); }
        std::string_view concept_code() const { return part(kConcept); }
        std::string_view account() const { return part(kAccount); }
        double PORCENTAJE = 0;
        double BASE = 0, VALOR = 0, NDIAS = 0, VALOR_CREE = 0;
        std::uint64_t at = 0;  // its row's place in the file of lines, and its size
        std::uint32_t size = 0;
        std::uint32_t seq = 0;  // its place in the queue, for the sort's ties
    };
    // The queue never moves its lines: the lookup's keys point into them.
    std::deque<QueuedLine> QMCNN;
    LineFile line_file;
    // Keeps the line's row and particular branch in the file of lines (a failure is traced,
    // counted and undoes the run); reads them back into MCN's buffer.
    bool keep_line(QueuedLine& q, const LineCells& row, const std::string& branch);
    bool restore_queued(const QueuedLine& q, std::string* branch = nullptr);
    void clear_queue();
    // The queued line of each key.
    std::unordered_map<std::string_view, std::size_t> qmcnn_index;
    // A base group of the queued lines.
    struct BaseGroup {
        BaseGroup() = default;
        BaseGroup(std::string_view employee, std::string_view voucher, std::string_view side,
                  std::string_view concept_code, std::string_view account);
        // Employee, voucher, side, concept and account (blank: every account of the
        // concept), each as its length and its bytes, in one string.
        std::string key;
        enum Part { kEmployee, kVoucher, kSide, kConcept, kAccount };
        std::string_view part(Part p) const { return key_part(key, p); }
        std::string_view employee() const { return part(kEmployee); }
        std::string_view account() const { return part(kAccount); }
        std::string PERIODO;
        std::int16_t TIPO_CCF = 0;
        double BASE_TOT = 0, PORCENTAJE = 0, DEVENGADO = 0, BASICO = 0, VALVACA = 0, HRSVACA = 0;
        long NRO_REG = 0;
        std::uint8_t VERVACA = 0;
        std::uint32_t seq = 0;  // its place in the queue, for the sort's ties
    };
    std::deque<BaseGroup> QBAS;  // grows without copying, a block at a time
    std::unordered_map<std::string_view, std::size_t> qbas_index;  // keys into QBAS's groups
    // The queued lines of each employee, voucher, side and concept, in queue order.
    std::map<std::string, std::vector<std::size_t>> group_lines;
    // QMCNN and QBAS hold one employee's lines and groups at a time (his lines come together
    // within each period): the others' wait packed in the run's file of queues, each brought
    // back when his lines come again in a later period, and when the post phase writes them.
    LineFile queue_file;
    struct QueueAt {
        std::uint64_t at = 0;
        std::uint32_t size = 0;
    };
    std::unordered_map<std::string, QueueAt> employee_queues;  // by employee code
    std::string queue_employee;                       // whose lines and groups QMCNN and QBAS hold
    bool queue_held = false;                          // QMCNN and QBAS hold queue_employee's
    std::size_t queued_lines = 0, queued_groups = 0;  // of every employee, for the trace
    // Puts away the queue held (false: the file refused it, traced and counted, the run
    // undone); brings back the employee's into QMCNN and QBAS (empty when he has none).
    bool put_away_queue();
    bool take_queue(const std::string& employee);
    // Sorts the held queue's groups and lines as the post phase takes them.
    void sort_queue();
    EmpEntry* current_emp = nullptr;  // the QEMP entry of the employee being computed

    // ---- computation work values ----
    long SEGUIR = 1, Difer = 0;
    double WVALOR = 0, Vlr_Cta = 0, vlrbase = 0, Valor_T = 0, Valor = 0, Fact = 1;
    std::string Cuenta, CCosto, Codigo, Tipo, fuente, NROINTERNO, CAMPOEMP, CAMPOMLQ, UBICACION;
    rt::Date F_RETIRO{};
    // The post phase's values.
    double BASEROUND = 0, BASEORG = 0, BASE_TOT = 0, VALOR_TT = 0, porcetaje = 0, DIAS_LAB = 0;
    long MINFIJ = 0, CONTADIAS = 0, LOC_DIAS_AMA = 0;
    // The minimum rules: the year's minimum wage, the minimum base as computed and as the
    // yearly tables give it, the modes of the basic-salary concept, and what was fixed.
    double MINIMO = 0, IBCMIN = 0, IBCMINR = 0, DIAS_VAC = 0;
    std::string AJUSTMIN, VERIFAMA;
    long EXITR = 0, APOR = 0;
    long minimum_reads = 0;                    // AMA and NVS rows found, for the window's passes
    const BaseGroup* current_group = nullptr;  // the base group being rounded
    // The earlier posting: its bounds and the statements that find and delete it.
    std::string PRDI_, PRDF_, CBTEFILTRO, CBTEFILTROD, search_where;
    bool earlier_found = false;
    long deleted_lines = 0;
    bool write_failed = false;  // a write of the run failed: the run is undone
    // Traces a failed write of the run, counts it and marks the run to be undone: false.
    bool write_failure(const std::string& message);
    rt::RunCancel cancel;  // the person's Cancel from the window: the run is undone
    // The deletion of the earlier posting and the run's lines are one transaction, begun at
    // the run's first write.
    std::unique_ptr<rt::Transaction> tx;
    bool deletion_pending = false;
    bool begin_writes();
    bool end_writes();
    // One employee's reads on SQLite in a read transaction of their own (one lock for all of
    // them, instead of one per statement), while the run has written nothing; the run's
    // first write ends it before its transaction begins.
    bool reads_open = false;
    void begin_reads();
    void end_reads();

    // ---- window variables and options ----
    std::map<std::string, std::string> opts;  // value of each parameter, by key
    std::uint8_t EXTDLL = 0, CLASIFICA = 0, BORRAR = 0, DISTINI = 0, APLIC_CREE = 0;
    std::string COMPROBANTE_FILTRO, PATHINI, INIDISTRIBUIR, DESNOM, MNJ_CREE, AGRUPACREE;
    std::uint8_t DEBUG = 0;
    std::string DEBUGEMP, TIPPROC, TpCbte, ControlSem, AGRUPHRSDIST, FILNOM, PrvDefLiq;
    double REDONDEO = 0;
    std::string services = "RP";  // self-assessment services of the minimum rounding
    std::uint8_t settlement_grouping = 0;
    std::string default_expression;
    std::string built_filter;          // the classification filter this window built
    std::vector<QvsvEntry> QVSV_rows;  // the list of the tab "Tabla de Variables"
    int window_handle = 0;             // the open window's, for the trace file's opening

    // ---- run values ----
    std::uint8_t genera = 1;
    long limiteRetiro = 0;
    long LINEASPER = 0, LINEASTOT = 0, PERERROR = 0, PERPROC = 0;
    long NPPROTRO = 0, NPPRINI = 0, NEMP = 0, TEMP = 0, BYTESRRU = 0;
    std::string PRDINI, PRDFIN, MESINI, MESFIN, CLASEMIN, CLASEMAX, PPRINI, PPRFIN;
    rt::Date CPRFINI{}, CPRFFIN{}, CPRF_INIT{}, CPRF_FINT{}, CPCF_INI{}, CPCF_FIN{}, FINI{},
        FCTROLRET{};
    std::string CONCEPTO, ProvEsp;
    double TOPECREE = 10, DEVENGADOS = 0;
    std::uint8_t VERFILQE = 0, vervaca = 0;
    double VALORVACA = 0, DIASVAC = 0;
    bool refused = false;  // the user declined the deletion of the earlier posting
    ProvisionRun* out = nullptr;

    std::string opt(const char* key) const;
    bool provisions() const;  // GLO.TIPPRV "V"
    void dbg(const std::string& text) const;

    // window.cpp
    bool refuse_contributions();
    void LEE_PARAMETROS();
    void record_options();  // the options read, for the run's summary
    void start_run();       // a new run from the open window: its summary starts afresh
    void LEE_INI_DISTRIBUCION();
    bool MUESTRA_CREE() const;  // the CREE controls show (a contributions run)
    void LLENA_QVSV();
    struct Buttons {
        bool report = false, generate = false, register_global = false, register_payroll = false,
             remove_payroll = false, voucher_filter = false;
    };
    Buttons ESTADO_BOTONES() const;
    void REGISTRO_GLOBAL();
    void BUSCA_CBTES_BORRAR();
    void BORRA_CBTE(const std::string& voucher);
    void VALIDA_ENTRADA(std::string_view start);
    // screen.cpp: the window opened, run until "Salir".
    void run_window();
    // driver.cpp
    void EJECUTA_PROCESO();
    void RECORRE_PERIODOS();
    void DemlaGenPrvCco();
    void FECHAS_CPC();
    void VER_MCNQCPR();
    void DISTRIBUYE_ESTRUCTURA();
    void VACIA_RRU();
    bool ERROR_SQL(const std::string& statement);
    std::string first_row(const std::string& select, const std::string& where) const;
    // loading.cpp
    void CARGA_QCCAD();
    bool CARGARPPR();
    void CARGA_AGRUPA_SU();
    void CARGA_QCADL(const std::string& grouping);
    void CARGA_AGRUPA_TRA();
    void CARGA_QOGR(const std::string& grouping, const std::string& value);
    void CARGA_QEMP();
    void VERIFICA_RETIRADO();
    void BUSCA_DEV();
    // controls.cpp
    struct MonthNom {
        std::string TIPO_NOM, CLASE_NOM;
        rt::Date FECHAINI{}, FECHAFIN{};
        long DIASLAB = 0;
    };
    std::vector<MonthNom> QNOM;  // the month control's payroll types and classes, in key order
    long DIAS_PROV = 0, DIAS_MES = 0, DIAS_MESA = 0, first_period = 0, last_period = 0;
    std::string TPPROV, TPMES, LOC_ANO, LOC_MES;
    rt::Date FINIMES{}, FFINMES{}, FINIMESCPR{}, FFINMESCPR{}, FI{}, FF{};
    bool month_found = false;
    void month_periods(const std::string& year, const std::string& month);
    void REVISAR_MES();
    void PERIODOS_MES();
    bool CALCULA_DIAS_PROV();
    void CONTROL_SEMANAL();
    void CARGA_QNOM();
    // movement.cpp
    void CARGARMLQ();
    bool accepted_row();
    void SUMARLQD();
    void CARGAR_LQD();
    void SUMALQE_();
    void CARGAR_LQD_LQE();
    void AGREGAR_LQD();
    void AGREGAR_LQDINI();
    void CARGAR_AJE();
    std::string period_processed() const;
    // computation.cpp
    void QPPR_();
    void GENERAL();
    void Agrup_Tra();
    bool in_group() const;
    void PAGOSMLQ();
    bool exonerated_of_sena_and_icbf(bool is_integral) const;
    void CONCEPTOS(const CadEntry& cad);
    void CUENTAS_CCU(const CadEntry& cad);
    void suma_mlq(const CadEntry& cad);
    void MvtliqPRV(const CadEntry& cad);
    void BUSCAREST(const MovLine& m);
    void TOTALQCCO(const MovLine& m);
    void TOTALQDPT(const MovLine& m);
    void TOTALQDISTRB(const MovLine& m);
    double BUSCA_QCCAD(const MovLine& m) const;
    void PAR_SUST();
    void BUSCA_AJE(const std::string& number);
    std::string distribution_key() const;
    bool rule_posts() const;  // a stored rule of the run's family
    // The concept's stored rules, by account (of the window's voucher when it filters).
    std::vector<rt::RecordSnapshot> stored_rules(const std::string& concept_code);
    std::map<std::string, std::vector<rt::RecordSnapshot>> rules_read;  // by concept, per run
    // lines.cpp
    void SUST_CTA();
    void SIGE_SUST();
    void CuentaPPR(const CadEntry& cad);
    void TOPE_PRDPRV();
    void REEMPLAZAEST();
    void REEMPLAZAEST_P(Locc& l);
    Locc ESTRUCTURA(std::string& key);
    void BUSCAREST_INI();
    std::string voucher() const;
    std::string document(const std::string& type, const std::string& klass) const;
    std::string account_description();
    void third_party(bool direct);
    bool factor_applies() const;
    void aplicafact(double& value, double& base);
    void ROUNDBASE(double& base);
    void equivalent_cost_centre();
    void OTRAGRAB_();
    // The direct line's base (from vlrbase) and value (at PPR.PORC_SU), each rounded.
    void direct_amounts(double& base, double& value) const;
    void CREA_CPBTE();
    void CREA_CPBTE_QMCNN_sm();
    void CREAR_QMCNN(QueuedLine& q, double base, const Locc& l);
    // Adds MCN's buffer as a line of the run, or, when it may (`may_hold`) on a server, holds
    // it to be added with the next ones: false when it was refused (the run is undone), or a
    // line held before it was.
    bool insert_line(bool may_hold = false);
    // The line in MCN's buffer added (counted in the run's totals) or refused (said, and the
    // run undone): whether it was added.
    bool line_added(bool ok);
    bool held_refused = false;  // a held line was refused: the lines after it are not made
    // post_phase.cpp
    // The employee the post phase read last: its groups and lines come by employee, so each
    // employee's row is read once per pass instead of once per group or line.
    struct PostEmployee {
        std::string code;
        rt::RecordSnapshot row;
        bool held = false;
    } post_employee;
    // The post phase's employees read a block at a time (the rounding's first fetch of each
    // block reads the block's rows): the pass's reader and the employee in hand.
    employee_rows::EmployeeRowsAhead* post_ahead = nullptr;
    std::size_t post_ahead_at = 0;
    void fetch_employee(const std::string& code);
    void PROCESA_QMCNN();
    // The held employee's groups rounded and spread over his lines.
    void round_groups();
    void DISTRIBUIR_MES(BaseGroup& b);
    void BUSCAR_QMCNN(BaseGroup& b);
    // The held employee's lines written; false when the run stops (cancelled or refused).
    bool GRABA_MCN();
    void IGUALA_MCN_IDTERCERO_nIT();
    void AGREGAR_QCBTE();
    // rounding.cpp
    void REDONDEAR_BASE();
    void REDONDEAR_MIN();
    void DIAS_AMA();
    double self_assessment_days();  // the AMA step, with the retirement check
    double BUSACARDIASLABORADOS() const;
    double AGRUPACION_() const;
    void REDONDEAR_APORTE();
    void MINIMO_APORTE(double k);
    // deletion.cpp
    void ARMA_CBTEFILTRO();
    bool BUSCA_MCN_ANTERIOR();
    bool Procese_queue();
    bool BORRA_MCN();
    bool BORRA_ECSE();
    std::string posting_conditions(const std::string& kind_condition) const;
    // distribution.cpp: a queued line split over the employee's structure template.
    struct QdnoxEntry {
        std::string CODIGODIST;
        double PORCENTAJE = 0;
        std::string TIPO_NOM, CLASE_NOM, REL_LABORAL, REL_SINDICAL, GRUPO, SUBGRUPO, AREA, OFICIO,
            DPTO, CCOSTO, CDG_CCF, UBICACION, NIVEL, SECCION, SUC_CIA, CLASE_EMP, DIVISION,
            SUBDIVISION, PROYECTO, PRODUCTO, TP_CONTR;
        long NRO = 0;  // templates merged into the entry
    };
    std::vector<QdnoxEntry> QDNOX;
    // The template the split used (blank: none, the line is written whole).
    std::string CnsDNOM;
    void BUSCA_CCU_distribuir();
    void DISTRIBUIR_();
    void VERIFICA_DNOM();
    void BUSCA_DNOM();
    void CARGA_QDNOX();
    void REVISA_PORC();
    void CARGAR_EST(const QdnoxEntry& e);
    // vacation.cpp: the consolidated vacation balance of a direct line; the vacation days
    // of the period and their line; the entry and leaving lines at the basic salary; the
    // daily salary of the weekly control.
    void GRABA_ECSE();
    double DIASFEB = 0;
    rt::Date FINIVAC{}, FFINVAC{}, CPRF_FINVAC{};
    long CALCULARBASICO = 0, continua = 0, ENCONAMA = 0, DIASAMAR = 0;
    double DIASLAB = 0, SalarioIng = 0, HORASLAB = 0;
    rt::Date FchUltSlr{};
    void VERVACA();
    void CARGAR_VAC();
    void FEBRERO();
    void BUSCAR_TNM();
    void INGBASICO();
    void CARGARMLQ_();
    void RETBASICO();
    void VERIFICA_AGR_RET();
    void BUSCA_AMA();
    bool CALCULAR_BASICO_ING();  // false: no salary record in force, no line
    void AGREGAR_BASICO(const std::string& number, double hours, double value);
    void SALAR_ANT();
    void CARGAR_QEMPB();
    const EmpbEntry* daily_salary(const std::string& employee) const;  // null: none kept
    void CTROL_ING(EmpEntry& e);
    void CTROL_RETIRADOS();
    EmpEntry* employee_entry();  // the QEMP entry of the employee being worked on
    // The vacation adjustment of the run's flagged employees, after every other line.
    long vacation_adjusted = 0;  // flagged employees walked by the last adjustment
    void AJUSTE_VAC();
    void AJUSTEPORVACA(const EmpEntry& e);
    // A quotient whose divisor is 0: 0, with one trace line naming the routine.
    double divided(const char* routine, double n, double d) const;
    // weekly_bonus.cpp: the special provisions of the weekly control and their bases.
    double BASE_ESP = 0, DIAS_LAB_ESP = 0, hslfactor = 1, VLRASOCIACION = 0;
    std::string TipHSL, ASOCIACION_, CPTASOCIACION;
    void PROVISION_ESPECIAL();
    void PRIMA_ESP();
    void CARGAR_MVTO();
    void QMLQE_HSL();
    void CALCULA_BASE_ESP();
    void CUENTAS_ESP();
    void BUSCAR_SALARIO();
    void DIAS_TRAB();
    void ASOCIACION();
    void TABLA_ANT();
    void sige_sust_ESP();
    // The provision code's rules the statement selects, each of family "L" and "S" posted.
    void special_rules(const std::string& sql);

    // The post phase's lines held on a server (see held_refused); the last member, so that
    // lines still held are sent while the rest of the run's state is there.
    rt::HeldRows held_lines{MCN};
};

}  // namespace DEMLA
