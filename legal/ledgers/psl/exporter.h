// The exporter of the native batch into the PSL ledger's movement table CO_MOVIMENTRA: one
// header row and one row per line of every voucher of the export's period. The run's rows
// are one transaction on the PSL connection: a failed run leaves the table as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "legal/ledgers/frame.h"

namespace rt {
class Transaction;
}  // namespace rt

namespace psl {

// What the last run did, for the host and the tests (one per process).
struct PslOutcome {
    std::string connection;                  // the PSL connection text, masked
    std::string message, state;              // the outcome
    long rows_before = -1, rows_after = -1;  // of CO_MOVIMENTRA (-1: not counted)
    long vouchers = 0, lines = 0;            // rows written by the run (before the commit)
    long refreshes = 0;                      // of the progress display
    bool began = false, committed = false, rolled_back = false;
};
PslOutcome& last_psl_outcome();

struct ExportadorPSL {
    ExportadorPSL();
    ~ExportadorPSL();
    PslOutcome& out;

    std::string VsvPorNom;  // the payroll split switch, resolved
    long VISUALIZAR = 0;    // the trace switch
    std::string CompaniaPSL, CodMonedaPSL;
    // The progress the export window shows (its countdown after a failure), its refreshes
    // counted in the outcome.
    ledgers::Progress window;

    // The whole run; the outcome as "message|state".
    std::string run();

    void LeerVariables();
    bool Set_Conexion();
    bool AbrirTablas();
    void CerrarTablas();
    void ErrorProcesar(const std::string& cause, const std::string& place);
    void CancelarTransaccion();
    bool ProcesarContabilidad();
    bool Procesarmcp(const std::string& company, const std::string& currency);
    bool CrearMCP(const std::string& company, const std::string& currency,
                  const std::string& sequence);
    bool CrearMCH(const std::string& company, const std::string& currency, std::int32_t sequence);

  private:
    // The division of the voucher's header: its first line's location.
    std::string division_;
    // The run's transaction on the PSL connection.
    std::unique_ptr<rt::Transaction> transaction_;
    bool begin_transaction();
    bool commit_transaction();
    void rollback_transaction();
    void fail_line(const std::string& line);
};

}  // namespace psl

// The exported procedure: the run's outcome as "message|state".
std::string SRCEXPPSL();
