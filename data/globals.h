// The process-wide context: the period and run the host sets (GLO), the session (WEP),
// and the run's concept queue. One per process, carrying no lock: the procedures that
// use them run on the host's thread.
#pragma once

#include <cstdint>

#include "data/queues_conceptvars.h"
#include "data/queues_movement.h"
#include "data/queues_params.h"
#include "data/queues_periods.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

// One entry of the run's concept queue: the concept being computed and how.
struct TabCEntry {
    rt::String<1> TIPO;            // concept kind
    rt::String<4> CONCEPTO;        // concept code
    rt::CString<36> DESCRIPCION;   // concept description
    rt::CString<6> POL_PERIOD;     // computation policy code
    rt::CString<6> POL_RESTRIC;    // restriction policy code
    std::uint8_t PRORRATEO = 0;    // proration flag
    rt::CString<9> REDONDEO;       // rounding code
    double VALOR = 0;              // work amount
    rt::String<100> EMVSINDICATO;  // union-section rule
    rt::String<100> EMVSECCION;
    rt::String<100> EMVSECCION2;
    rt::CString<5> FORZANORMAL;
    rt::CString<21> TPPLT;  // registration check
    rt::CString<21> ESSEPR;
    rt::CString<21> ESSSRV;
    rt::String<4> REVVARSER;
    rt::CString<6> POL_DEF;     // final-settlement policy code (CPT.POL_DEF); blank: periodic
    rt::CString<6> POL_CONSOL;  // consolidation policy code (CPT.POL_CONSOL)
};

struct GlobalContext {
    // The period.
    rt::CString<5> TIPO_NOM;   // payroll type
    rt::CString<5> CLASE_NOM;  // payroll class
    rt::CString<5> ANO;        // year of the period
    rt::CString<3> MES;        // month
    rt::CString<3> PRD;        // period of the month
    rt::Date F_INICIAL = 0;
    rt::Date F_FINAL = 0;
    rt::CString<3> MES_CONTABLE;  // accounting month of the period, two characters
    // The run.
    rt::CString<2> TIPNMN;       // run type
    rt::CString<2> TIPPRC;       // re-run flag
    rt::Queue<TabCEntry> TAB_C;  // the run's concepts; the buffer is the current concept
    std::int32_t N_CPT = 0;      // how many entries of TAB_C the run walks
    // The installation.
    rt::CString<256> PATHDLL;      // folder of libraries loaded by name
    rt::CString<21> MOTOR;         // database engine in use
    rt::CString<21> DRIVERPEGAR;   // the engine's text concatenation operator
    rt::CString<10040> FILTRADO;   // SQL filters and statements built by windows and processes
    rt::CString<9> MODULO;         // module key for the consecutive numbers
    rt::CString<31> TRCINDICECIA;  // structure index that identifies the company
    rt::CString<11> CIAUSR;        // company of the signed-on user
    rt::String<255> BOTON;         // one-character flags of several procedures
    // -- named parameters and identifiers --
    QvsvQueue QVSV;  // the parameters of the processes listed so far, by id
    // -- concept variables and the concept queue --
    QcvrQueue QCVR;  // concept-variable cache; while it has entries no lookup reads CVR
    // -- periods, run caches and settlement settings --
    rt::Date F_CIERRE = 0;      // closing date of the current period
    rt::Date F_I = 0;           // first day of the period range last answered
    rt::Date F_F = 0;           // last day of that range
    std::uint8_t PRDACT = 0;    // periods counted in that range
    std::uint8_t PRDMES = 0;    // periods of the current month
    rt::Queue<QacuEntry> QACU;  // one employee's accumulations, year-month-period-concept order
    rt::Queue<QcadEntry> QCAD;  // every concept of every grouping, in concept order
    rt::Queue<QcprEntry> QCPR;  // payroll periods, type-class-year-month-period order
    rt::String<4> ACUANOINI;    // first year and month that QACU holds
    rt::String<2> ACUMESINI;
    rt::CString<256> VARIABLEALFA;  // a caller's switch text ("SM": every period)
    // -- organisational structure --
    // -- salary in force, working-time factors and currencies --
    // The run's salary of the employee being computed; the run sets SALARIO, TASA, MONEDA,
    // NOMTIPOTASA, HSLFCT, W_SALA_ACT and W_SALH_ACT, and the change of salary inside the
    // period moves the ones before the change into the *_ANT fields and W_F_CAMBIO.
    double SALARIO = 0;           // salary of the row in force, in the payroll's currency
    double TASA = 1;              // exchange rate the salary was converted with
    rt::CString<4> MONEDA;        // currency of the salary
    rt::CString<2> NOMTIPOTASA;   // rate type of the payroll ("P", "U", "F")
    double W_SALA_ACT = 0;        // salary of one period in force during the period
    double W_SALH_ACT = 0;        // hourly salary in force during the period
    double HSLFCT = 0;            // working-time factor of the row in force
    double W_SALH_ANT = 0;        // hourly salary before a change inside the period; 0: none
    double HSLFCTANT = 0;         // working-time factor before that change; 0: none
    std::int32_t W_F_CAMBIO = 0;  // date of a change inside the period; 0: none
    double CARGAINI = 0;          // capped share of a teaching load (traces of the movement)
    // -- payroll movement, settlement lines, novelties and grouping base --
    // The employee being computed: the results recorded so far and the novelties of the
    // period (N_NVN of them), both emptied by the run for each employee.
    QmlqQueue QMLQ;
    TabNQueue TAB_N;
    std::int32_t N_NVN = 0;
    double W_VLR_LIQ = 0;  // value of the concept line being computed
    double W_VLR_PRO = 0;  // deductions let through by a grouping control
    // Agreements: the agreement of the contract being computed (blank: none) and whether
    // payroll by agreements is in use (a number as text; 0: not in use).
    rt::CString<21> CONVENIO;
    rt::CString<5> IND_CONVENIO;
    QptoiQueue QPTOI;          // kept outside the system; see QptoiEntry
    std::uint8_t WSUMAJU = 0;  // the host's switch: bases add the period's novelties "5"
    double NVNHORAS = 0;       // hours of the last grouping base, before day rounding
    // The salary average over periods: the picture dates are written with in SQL (blank: the
    // parameter "Sys:FormatFecha"), the key of the report being run, the start of the run.
    rt::String<10> FORMATFECHA;
    rt::CString<256> STRING;
    rt::Time HRAINI = 0;
    // -- commercial dates and seniority tables --
    rt::String<2> CLASE_ANTG;  // class of the seniority table in force (TAG), set by callers
};

struct SessionContext {
    rt::CString<31> USUARIO;
    rt::CString<31> APLICACION;
    rt::String<25> PROCESO;        // key of the running process
    rt::CString<256> PROCESO_WEB;  // name of the host's process
    // The report being produced: its temporary output file and its destination ("Archivo":
    // the lines go to that file).
    rt::CString<256> TMPFILE;
    rt::String<9> DESTINO;
};

extern GlobalContext GLO;
extern SessionContext WEP;
// The current concept: the buffer of the run's concept queue.
extern TabCEntry& TBC;
