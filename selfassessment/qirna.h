// The self-assessment module QIRNA: its start-up, the state a self-assessment run shares
// with the windows and the computation, the monthly run, and the closing of the period
// with the affiliation salary update it carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/open_file.h"
#include "runtime/error_manager.h"
#include "runtime/ini.h"
#include "runtime/queue.h"
#include "runtime/text.h"
#include "selfassessment/registers/month_novelties.h"

namespace QIRNA {

// One affiliation whose reported salary a closing changed.
struct ChangedAffiliation {
    std::string employee, entity, branch, service;
    double before = 0, after = 0;  // reported salary before and after
    std::int32_t from = 0;         // day number from when the new salary applies
};

// One branch of the closing by branch's list: its code and the state its lines show.
struct ListedBranch {
    std::string branch, state;  // "Con Plano", "Cerrado" or "Sin Plano"
};

// What the last closing did, for the host to print.
struct ClosingRecord {
    long employees = 0;  // employees read
    std::vector<ChangedAffiliation> changed;
    bool calendar_found = false;
    bool closed = false;    // the calendar row got state "1" and the writes were committed
    bool reported = false;  // its window said what it did, as the command prints it
    // The closing by branch: the list as it was loaded before the process, the branches
    // chosen, the salary-change novelties read, the self-assessment records without a
    // ready line, and the lines moved to "2" per branch.
    std::vector<ListedBranch> branches;
    std::vector<std::string> chosen;
    long novelties = 0;
    long missing = 0;
    std::vector<std::pair<std::string, long>> moved;
    // Why the closing stopped, in the office's words: what it is about and what to do.
    std::vector<std::string> problems;
};

// One administrator, branch and service of a run (and, in a beneficiary run, the employee).
struct QlaEntry {
    rt::String<6> EMP_SS;
    rt::String<12> SUCURSAL;
    rt::String<2> SERVICIO;
    rt::String<20> EMPLEADO;
};
// One record of the return a correction return corrects.
struct QamaEntry {
    rt::CString<21> EMPLEADO;
    rt::CString<7> EMP_SS;
    rt::CString<21> SUCURSAL;
    rt::CString<3> SERVICIO;
    rt::CString<7> CLASE_DOCTO;  // salary type of the affiliation, as digits
    double SAL_REP = 0;
    double TARIFA = 0;
};
struct QserEntry {
    rt::CString<3> SERVICIO;
    rt::CString<2> TIPO;
};
struct QprdEntry {
    rt::CString<5> ANO;
    rt::CString<3> MES;
};
// The period's form type, state and action, as the menus hand them to the period picker.
struct GinGroup {
    rt::String<3> TIPO_PLANILLA;  // "I" normal, "N" correction, ...
    rt::String<1> ESTADO;
    rt::String<1> ACCION;
};

// An employee of the run's selection it cannot declare, with what is missing (no
// affiliation in force, an affiliation without its entity, an entity without the settings
// of its branch and service).
struct Undeclared {
    std::string employee;
    std::string name;     // surname and name, as the office reads them
    std::string missing;  // each fault, joined by "; "
};

// What the last run did, for the host to print.
struct RunRecord {
    std::int32_t CNSRUN = 0;            // the run's number: its lines in MAU carry it
    long rows = 0;                      // QLA rows of the run
    long created = 0;                   // AMA rows added
    long deleted = 0;                   // AMA rows deleted
    long affiliations = 0;              // affiliations processed (LOC:NroEmp)
    bool ended_early = false;           // a filter left nobody
    bool interrupted = false;           // a storage error stopped it
    bool cancelled = false;             // the person cancelled it: what it wrote undone
    std::vector<std::string> computed;  // QLA rows handed to the computation, "EPS001/PRINCIPAL/SA"
    std::vector<Undeclared> undeclared;  // each one a counted failure of the run
    // Employees declared with records that cannot be right (no contributor type of TCOT, an
    // integral salary below thirteen minimum wages), each one a counted failure of the run.
    std::vector<Undeclared> misdeclared;
    // The month's register kept from the office's records before the records were computed
    // (`kept_register` false when the run does not keep it: another form, or the parameter
    // "Autol:NovDesdeRegistros" at "N").
    bool kept_register = false;
    KeptRegister register_rows;
    // Why the start ran nothing, in the office's words: what is missing and what to do.
    std::vector<std::string> reasons;
};

// The classified report's summaries: per group value, and per group value and service kind.
struct QrsEntry {
    rt::CString<256> CAMPO;
    rt::CString<256> DESCRIP;
    double SAL_BAS = 0, IBC = 0;
    rt::String<20> COTIZ_OBL;  // the sum as the text of the number
    double FONDO_SOLI = 0, SALUD = 0, PENSION = 0, RIESGOS = 0;
};
struct QraEntry {
    rt::CString<256> CAMPO;
    rt::CString<256> DESCRIP;
    double SAL_BAS = 0, IBC = 0, COTIZ_OBL = 0, FONDO_SOLI = 0;
    double APOR_EMP = 0, APORT_TRAB = 0;
    rt::CString<31> SERVICIO;  // "Pensión", "Salud" or "Riesgos"
};

// What the last report of the module printed, for the host to show.
struct ReportRecord {
    std::string key, title;
    std::vector<std::string> pages;  // each page's text, numbered
    bool opened = false, completed = false, failed = false, pdf = false;
};

// The module's globals, one per process, unlocked: the period and calendar chosen, the
// selection and switches of a run, what the run fills for the computation, the values the
// register windows pass, and the last closing and run.
struct QirnaModule {
    std::int32_t CNSCAT = 0;  // the calendar row of the period (GLO:CNSCAT)
    ClosingRecord closing;
    RunRecord run;
    ReportRecord report;
    // Emptied when the classified report opens, kept after it, ascending by group value.
    rt::Queue<QrsEntry> QRS;
    rt::Queue<QraEntry> QRA;

    rt::Queue<QlaEntry> QLA;  // ascending by its four fields, each combination once
    rt::Queue<QamaEntry> QAMA;
    rt::Queue<QserEntry> QSER;
    rt::Queue<QprdEntry> QPRD;
    rt::CString<31> TIPO_LIQ;  // "Sucursal", "Empresa", ..., "Beneficiario", "Todos"
    std::uint8_t SINRET = 0;
    std::uint8_t BOR_AMA = 0;  // 1: every record of the period deleted first
    std::uint8_t MUESTRAMAU = 0;
    std::uint8_t MNJ_CREE = 0;
    std::uint8_t VERIFIQUEALIAS = 0;
    rt::String<2> MNJALIAS;              // "N", "C", "SB" or blank
    rt::String<20> SERSF, SERPE, SERRP;  // health, pension and other service codes, by commas
    double TARIFA_PLAI = 0;
    GinGroup GIN;
    // The normal return a correction return corrects.
    rt::String<4> ANOI;
    rt::String<2> MESI;
    std::int32_t CNSCATI = 0;
    rt::String<1> TIPOPLAI;
    rt::CString<2> MODO_NVS;
    rt::CString<26> NOMB_ARH;  // the magnetic medium's file name of the pair being generated
    // "Proceso Clasificado ?" of the magnetic media: 0 at load, kept for the process.
    std::uint8_t CLASIFICAMG = 0;
    // The reports' ranges: administrator, branch, service and identity document, lower and
    // upper bounds; whether novelty codes print as letters ("1"); the kind of report.
    rt::CString<7> EMP_SS;
    rt::CString<3> EMP_SS_H;
    rt::CString<21> SUCURSAL;
    rt::CString<13> SUCURSAL_H;
    rt::CString<3> SERVICIO;
    rt::CString<3> SERVICIO_H;
    rt::CString<21> DESDE;
    rt::CString<21> HASTA;
    rt::CString<2> CVTLNV;
    rt::CString<2> TPINF_AUT;
    // The novelty report's range of novelty codes, and the name of the current row's
    // employee (surnames and names, 35 characters at most).
    rt::CString<4> COD_NOVEDAD_D;
    rt::CString<4> COD_NOVEDAD_H;
    rt::CString<36> NOMBRE;
    // The incapacity report's kind: "Todas", "Salud", "Maternidad" or "Riesgos".
    rt::CString<13> ORI_INC;
};
extern QirnaModule MOD;

// Adds a row to QLA in key order unless one with the same four values, each cut to its
// width, is there. False when it was there.
bool add_selection_row(std::string_view entity, std::string_view branch, std::string_view service,
                       std::string_view employee = {});

// Start-up and shut-down of the module: once each; a non-null argument replaces the
// module's own object; the linked libraries started and shut down in one order.
void INIT(rt::ErrorManager* errors, rt::IniFile* ini);
void KILL();
rt::ErrorManager& errors_in_use();
rt::IniFile& ini_in_use();
rt::ErrorManager& own_errors();
rt::IniFile& own_ini();
const std::vector<std::string>& chained_calls();
void reset_for_tests();

// The first record of the corrected return for an employee and service (clipped codes
// compared), or null.
const QamaEntry* corrected_record(std::string_view employee, std::string_view service);
// The corrected return's administrator and salary type applied to the affiliation in ESE's
// buffer (the validity moved to the calendar's start when it is after CAT's end); the record
// found, or null; `changed` when the buffer took either.
const QamaEntry* apply_corrected_record(bool& changed);

// The per-record computation of the current QLA row.
void AUTO5_17();

// A line of the run's warnings in MAU, under the current run's number; a line that cannot
// be written stops the process.
void add_message(std::string_view line);
// The lines of one run, in the order written.
std::vector<std::string> run_messages(std::int32_t run);
// Told the rows done of the total as the run goes (null: nobody).
void set_run_progress(void (*listener)(long done, long total));

}  // namespace QIRNA

namespace BENO2 {
// The monthly self-assessment run over QLA, for the period in GLO.ANO and GLO.MES, the
// calendar in QIRNA::MOD.CNSCAT and CAT's buffer, and the employees of GLO.FILTRADO.
void LIQUIDAR();
// The window that shows the run's messages.
void SLCMAU();
// The closing of the self-assessment period chosen in GLO.ANO and GLO.MES, with the CAT
// and PSS rows of the calling thread's buffers: by branch when "GOSSA:GenMuaSuc" is "S",
// otherwise the window "Cierre del Período" whose "Aceptar" runs OCIERRE.
void AUT506();
// The closing by branch: the window "Cierre del Período" over the period's branches with
// integrated-return lines; under the web host, the 26-character request (year, month,
// calendar id) for the branches GLO.FILTRADO lists, without a window.
void AUT506_SM(std::string_view request);
}  // namespace BENO2

// Opens a file with the program the system associates with it (the window's handle is not
// used); a failure is shown with its cause.
void O_ABRIRARCHIVO(std::int32_t window, std::string_view file);

// The whole-employer closing worker: the period's permanent salary changes into the
// affiliations, then the calendar row closed; all in one transaction.
void OCIERRE();
