// The monthly self-assessment run: its parameters and state, shared by the routines that
// load the employees, delete the records it rebuilds, create one record per employee and
// affiliation, and adjust the records after the last row.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/integral_salary.h"
#include "runtime/dates.h"
#include "runtime/run_cancel.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace selfassessment_run {

// Texts in the database's order: as the statements compare them (case not counting,
// trailing blanks clipped).
struct CollatedLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// The records a row of the selection has already, by employee, read once when its
// creation begins and kept up with the records the run adds: what each affiliation's
// look-up would read, without a statement each. Only for the row, period and run it was
// read for; the run's lock keeps other runs' records of its employees out.
struct RowRecords {
    bool known = false;
    std::string entity, branch, service, year, month;
    std::int32_t cat = 0;
    // The identity of the last record of the employee, in the order the read gives them.
    std::map<std::string, std::int32_t, CollatedLess> ids;
};

// A storage error: the run stops where it stands.
struct StorageStop {};

struct Run {
    // The run's parameters, in the order they are read.
    std::uint8_t DEBUG = 0;
    std::string DEBUGEMP;
    std::int32_t LIMITE_RETIRO = 90;
    std::string CTLNVSANTG;  // "Autol:CtlNVSAntg" as read
    std::string UPDATESAL2;
    std::string AUTOLINTEGRADA;
    double TARIFAESP = 10;
    std::string CTROLEXT;
    std::string EMPSSACTIBC;
    std::string MNJALIAS;
    std::string SINALIAS;
    std::string MNJ_CONTRAT;
    std::string COD_DP_DI;
    std::string VALIDAEXT;
    std::string CTROLFNVS;
    std::string FORMATFECHA;
    std::uint8_t DEBUGTIME = 0;

    // The run's state.
    std::string FILTRADO;     // the statement being built and sent
    std::string EMPLEADO;     // the employee of the record (LOC:EMPLEADO)
    double TARIFA = 0;        // the affiliation's rate
    double ROW_TARIFA = 0;    // the row's rate: ESV's, else the service's
    std::uint8_t CENTRO = 0;  // 1: the work centre's rate applies on this row
    double SALARIO_REP = 0;   // the reported salary of the record
    std::uint8_t ACTIVOSESE = 0;
    std::int32_t VERNOV = 0;
    std::string TIPO_COTIZANTE;  // of the novelty in hand
    std::string CHOSEN_TIPO;     // the contributor type of the record
    std::string CTLNVSANTG_W;    // the working copy of "Autol:CtlNVSAntg"
    std::uint8_t CAMBIO = 0;     // the correction return changed the affiliation
    long yield_count = 0;
    rt::RunCancel cancel;  // the person's Cancel from the window: the run is undone
    long row_number = 0;
    std::uint8_t DEBUG_ALL = 0;    // the debug switch as read, before a debug employee
    std::set<std::string> queued;  // WEP.QEMP's codes, for the membership test
    RowRecords row_records;
    // On a server, the records a row's creation made, waiting to be added together, and
    // the trace lines written since the first of them, each in its place (record 0: a line).
    std::vector<rt::RecordSnapshot> held_records;
    std::vector<std::string> held_employees;  // each held record's, clipped
    struct Waiting {
        std::string line;
        std::size_t record = 0;  // from 1
    };
    std::vector<Waiting> waiting;
    rt::Time start{};
    std::uintmax_t trace_after_head = 0;  // the trace file's size after its head

    void run();

    // The driver's steps.
    void read_first_parameters();
    void read_minimum_wage();
    void read_other_parameters();
    void trace_head();
    void fill_periods();
    void row_deletions();
    void BORRAR();
    void confirmed_deletion();
    void BORRAR_TODOS();
    // Whether the month's earlier rows are to go (asked of the person from a window before
    // the run's one transaction begins): -1 not asked yet, 0 no, 1 yes.
    int delete_all_agreed = -1;
    bool ask_delete_all();
    void alias_switches();
    void services();
    void rows();
    bool read_row_tables();
    void end_of_run();
    // Interactively: the run's messages when asked for, then the trace file when it grew.
    void show_results();

    // Employees, affiliations and novelties.
    void CARGARQEMP();
    // The month's register kept from the records of the run's employees: their vacations,
    // absences, incapacities, hire and retirement dates and salary changes.
    void register_from_records();
    // The employees of the run's selection working in the month whom no row of it can
    // declare (no affiliation in force, no entity, an entity without the settings of the
    // affiliation's branch and service): each a counted failure with what is missing.
    void undeclared_employees();
    // A declared employee whose records cannot be right (no contributor type of TCOT, an
    // integral salary below thirteen minimum wages): a counted failure naming him.
    void misdeclared(const std::string& code, const std::string& name,
                     const std::string& contributor_type, const std::string& relation,
                     const IntegralYear& year);
    void NOVEPORPRD(const std::string& year, const std::string& month, bool run_month);
    void ACTIVOS();
    void NOVE_PORPRD();
    void novelties_of(const std::string& year, const std::string& month);

    // Record creation.
    void CARGA_ESE_PLANN();
    void CONTINUAACTIVOS();
    void CreaAma();
    bool BUSCAR_AMA();
    // The records of the row in hand (ESV's entity, branch and service), for BUSCAR_AMA.
    void read_row_records();
    // True when row_records answer for the row, period and run in hand.
    bool row_records_apply() const;
    // A record made in AMA's buffer: added now, or held on a server while a row's records
    // are read from row_records.
    void add_record();
    // The end of a record's adding: its failure traced and counted, or the record known.
    void record_added(bool ok);
    // The held records added (together, or one by one when that fails), then the lines.
    void add_held_records();
    // The held records forgotten, the lines written (the row's transaction is undone).
    void drop_held_records();
    // True when a held record is the employee's.
    bool holds_record_of(const std::string& employee) const;
    void estructura_adm();
    bool born_abroad(const std::string& city, bool birth, bool& found);
    std::string employee_variable(const std::string& employee, const std::string& name,
                                  bool& found);

    // After the rows.
    void base_equalisation();
    void alias_consolidation();

    // Helpers.
    bool ERROR_SQL(bool ok);
    void trace(std::string_view line);
    void debug(std::string_view line);
    void yield();
    // The share done in GLO.TREG; the rows of the computation also to the listener.
    void progress(long done, long total, bool rows);
    bool web() const;
    bool filtered() const;
    bool beneficiary() const;
    bool in_queue(std::string_view employee) const;
    void queue_employee(std::string_view employee);
    void debug_employee(std::string_view employee);
    // " AND <column> IN (SELECT EMP.EMPLEADO FROM EMP WHERE <filter>)", blank without one.
    std::string filter_condition(std::string_view column) const;
    // The direct-contract department left out, on the employee of `column`.
    std::string department_condition(std::string_view column) const;
    // Return type "A": employees with an entry novelty in the run's month.
    std::string entry_only_condition(std::string_view column) const;
    std::string period_condition(std::string_view table) const;
    // The ids a statement of one column returns, read to the end.
    bool ids_of(rt::Table& t, const std::string& statement, std::int32_t& id,
                std::vector<std::int32_t>& out);
};

// The date literal of the run's statements, in the picture of "Sys:FormatFecha".
std::string date_literal(rt::Date d, std::string_view picture);
// The employee condition with every ":" outside a quoted literal turned into ".".
std::string field_names_as_columns(std::string_view condition);

}  // namespace selfassessment_run
