// The closing of the self-assessment period branch by branch: the period's branches with
// integrated-return lines and the state of their lines, and for the branches chosen the
// salary changes into the affiliations, the count of self-assessed employees without a
// ready line, the move of the branches' lines to "2" and the closing of the calendar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace BENO2 {

// One row of the branch list: a branch and one state of its lines.
struct LqsucEntry {
    std::uint8_t MARK = 0;
    rt::String<20> SUCURSAL;
    rt::String<45> DESCRIPCION;
    std::uint8_t ESTADO = 0;  // the numeric value of the state text
    rt::String<20> DESCESTADO;
    rt::String<20> NIT;
    rt::String<1> FORMA_PRE;
};

// The number of distinct states of one branch's lines.
struct QsucEntry {
    rt::CString<21> SUCURSAL;
    std::int32_t NRO = 0;
};

// The working state of one call of the closing by branch, and its routines.
struct Aut506Sm {
    std::uint8_t DEBUG = 0;          // "Beno2:Aut506Debug" not 0
    std::uint8_t SOLO_MARCADOS = 0;  // "Procesar Marcados" (1) or "Todas" (0)
    std::string SUCURSALES;          // the chosen branches as literals, comma-separated
    std::string SQL;
    rt::String<40> PROCESO;
    long CONTADOR_EVENTOS = 0;  // rows since the last pass of the event loop
    long FILA = 0;
    long ELEGIDAS = 0;  // branches chosen
    long CONTADOR = 0, TOTAL = 0;
    long FALTAN = 0;  // self-assessment records without a ready line
    long MASSUC = 0;  // second and further states of a branch
    long SUCURSALES_SUC = 0;
    long CARGADAS = 0;
    long TAMANO_TRAZA = 0;  // the trace file's size after the header
    std::vector<LqsucEntry> LQSUC;
    std::vector<QsucEntry> QSUC;
    bool web = false;
    bool failed = false;                    // a step failed: nothing more is written
    int window = 0;                         // the window's handle, 0 under the web host
    std::vector<std::string> web_branches;  // the codes of the web request

    bool parameters();
    void CARGA_COLAS(int depth = 0);
    void VERIFICA_ESTADOMUA(int depth);
    bool UPATE_MUA(std::string_view branch);
    void web_entry(std::string_view request);
    void process();
    void offer(LqsucEntry& row);
    void o_cierre();
    bool INICIA_PROCESO_CIERRE();
    bool affiliation_step();
    void cerrar_p();
    bool VERIFICAR_AMA();
    bool ACTUALIZAR_MUA();
    // A statement the database refused: interactively the clipboard and the stop; under
    // the web host the trace line. Counted either way.
    void sql_error(std::string_view statement);
    void debug(const std::string& line) const;
    void event_pass();
};

// The branch list of the web request: the codes of `filter` split at the commas, each
// without the quotes around it, known to SUC, written as literals (and the codes into
// `codes`); empty when the list is blank, malformed or names a branch SUC lacks.
std::string branch_literals(std::string_view filter, std::vector<std::string>* codes = nullptr);

}  // namespace BENO2
