// The run the host starts: its kind, the concept queue it fills, and the work texts and
// flags the procedures of a run share.
#pragma once

#include <cstdint>

#include "runtime/queue.h"
#include "runtime/text.h"

// One entry of the run's concept queue: the concept being computed and how.
struct TabCEntry {
    rt::String<1> TIPO;           // concept kind
    rt::String<4> CONCEPTO;       // concept code
    rt::CString<36> DESCRIPCION;  // concept description
    rt::CString<6> POL_PERIOD;    // computation policy code
    rt::CString<6> POL_RESTRIC;   // restriction policy code
    std::uint8_t PRORRATEO = 0;   // proration flag
    rt::CString<9> REDONDEO;      // rounding code
    // Set by the settlement's concept loop for its policies ("Ldf:PROMPRORRATEO").
    std::uint8_t PROMPRORRATEO = 0;
    double VALOR = 0;              // the concept's value or quantity (CPT.VALOR)
    double TIEMPO = 0;             // the concept's time in days (CPT.TIEMPO)
    rt::String<100> EMVSINDICATO;  // union-section rule
    rt::String<100> EMVSECCION;
    rt::String<100> EMVSECCION2;
    rt::CString<5> FORZANORMAL;
    rt::CString<21> TPPLT;  // registration check
    rt::CString<21> ESSEPR;
    rt::CString<21> ESSSRV;
    rt::String<4> REVVARSER;
    rt::CString<6> POL_DEF;      // final-settlement policy code (CPT.POL_DEF); blank: periodic
    rt::CString<6> POL_CONSOL;   // consolidation policy code (CPT.POL_CONSOL)
    double work_amount = 0;      // a work amount the concept loop clears for each concept
    rt::CString<21> AGRUP_TRAB;  // worker grouping (OGR) the concept is conditioned on
    rt::CString<21> DATO;        // the value the employee's grouping must carry
    rt::CString<11> TABLA;       // class of the rate table (TIM) the concept looks up
    rt::CString<5> ASOCIACION;   // association whose member concept a value may go to
    // What the movement writer and the recording step read of the concept.
    std::int32_t PRIORIDAD = 0;    // priority
    rt::CString<2> ACUMULA;        // accumulation flag
    double CANTIDAD = 0;           // quantity
    double FACTOR = 0;             // factor of the distribution shares
    double PORCENTAJE = 0;         // percentage of the line
    rt::CString<21> CODIGO_FACES;  // classification code ("FondoSP": the solidarity fund)
    double FACTOR_FACES = 0;
    rt::CString<2> DSCT_PEND;   // "S": a red balance is recorded as a pending row
    rt::CString<2> MOD_PREST;   // "S": the concept is a loan instalment
    rt::CString<2> FECHAS_NOV;  // "1": a settlement line carries the novelty's dates
    rt::CString<2> IND_FECHA;   // "1": settled one line per novelty (CPT.IND_FECHA)
};

struct RunContext {
    rt::CString<2> TIPNMN;          // run type
    rt::CString<2> TIPPRC;          // re-run flag
    rt::Queue<TabCEntry> TAB_C;     // the run's concepts; the buffer is the current concept
    std::int32_t N_CPT = 0;         // how many entries of TAB_C the run walks
    rt::String<255> BOTON;          // one-character flags of several procedures
    rt::CString<256> VARIABLEALFA;  // a caller's switch text ("SM": every period)
    rt::CString<256> STRING;        // a work text several procedures hand each other
    rt::CString<2> TIPPRV;          // kind of provision posted: "V" benefits, "P" contributions
    rt::String<60> DSCPRV;          // the provision run's description (its window's caption)
    rt::CString<61> DESCRIP;        // progress text of a provision run
    rt::CString<3> PERIODO;         // the payroll period a provision line's description names
    std::uint8_t INDCPTPRV = 0;     // 1: the provisions are kept by concept
    std::int32_t QVARIA = 0;        // the host's value read by a window's user event
};
