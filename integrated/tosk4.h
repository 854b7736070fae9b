// The integrated-return module TOSK4: the generation of the return's lines (MUA) from the
// month's self-assessment rows, the database owner of its tables, and the module's
// variables shared by its windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace TOSK4 {

// The argument of the calendar browse: planilla type, state and action.
struct GinGroup {
    rt::String<3> TIPO_PLANILLA_CAT;
    rt::String<1> ESTADO;
    rt::String<1> ACCION;
    // The five characters as the browse takes them.
    std::string text() const { return TIPO_PLANILLA_CAT.str() + ESTADO.str() + ACCION.str(); }
};

// The module's variables, one per process, read and written under the window layer's UI
// lock (the windows of the module run on the thread that holds it).
struct ModuleVariables {
    rt::CString<5> ANO_A;              // GLO:ANO_A, year of the period
    rt::CString<3> MES_M;              // GLO:MES_M, month of the period
    std::int32_t CNSCAT = 0;           // GLO:CNSCAT, the self-assessment calendar row chosen
    GinGroup GIN;                      // GIN
    rt::CString<226> ARHC;             // GLO:ARHC, path of the PILA file
    rt::String<1> TIP_EXP;             // GLO:TIP_EXP, "1" active contributors
    rt::CString<61> DESCRIP;           // GLO:DESCRIP, status text of the windows
    rt::CString<256> SHELLEXFILENAME;  // GLO:SHELLEXFILENAME, trace file last opened
};
extern ModuleVariables VAR;
// The windows' period (VAR.ANO_A, MES_M and CNSCAT, the planilla of VAR.GIN) on the month the
// self-assessment works next, read as a window opens; blank when the calendar has none.
void open_on_self_assessment_month();

// The values the contribution arithmetic keeps from one call to the next (zero when a run
// begins), and what the run's last generation did, for the host to print.
struct ModuleState {
    double TOPEMAX = 0;        // TOPEMAX$: the cap in force (0: none)
    std::int32_t LONG = 0;     // LONG#: characters of the number being rounded
    std::int32_t ULTDIG = 0;   // ULTDIG#: its last digits
    std::int32_t TIPOREG = 0;  // TIPOREG#: kind of line being built
    double CSS_RECONOCE = 0;   // CSS_RECONOCE$: recognised percentage of a novelty
    // The last generation run: rows of the selection walked and their total, lines deleted
    // and written, and whether it reached its end and kept its lines.
    long rows_done = 0, rows_total = 0;
    long deleted = 0, written = 0;
    bool completed = false;
    bool undone = false;
    bool cancelled = false;  // the person cancelled it from its window: its lines undone
    std::string refusal;     // why the last generation did not run (another holds its lines)
    // The contract guard over the lines a window's run wrote: what it said, and how many
    // lines pass their employee's contract (the command runs it itself).
    std::string guard;
    long guard_breaches = 0;
    // Why the last generation stopped, in the office's words: what it is about, what to do.
    std::vector<std::string> problems;
    void reset() { *this = ModuleState{}; }
};
// The calling run's own (two windows' generations at once never mix their counts); outside a
// run, the process's one.
ModuleState& module_state();

// The generation window "Generación de Autoliquidacion Integrada por Sucursal Ver 2018";
// under the web host the second argument is the 48-character request and the run starts
// at once without a window.
void WINGENMUA_17(std::string_view first, std::string_view request);

// The database owner of the return's tables for the company (".\WEP.INI", section
// "EXPMUA" + company, key "OWNER"); empty: the tables stay where they are.
std::string SRC_CMB_DB();

// The window "Controles de Autoliquidacion Integrada".
void CTLGENMUA();

// Progress of a generation (rows of the selection done of the total), for the host.
void set_progress_listener(void (*listener)(long done, long total));

// The module's own opening of a file with its associated program (the desktop's
// stand-in records the name).
void O_ABRIRARCHIVO(std::int32_t window, std::string_view file);

}  // namespace TOSK4
