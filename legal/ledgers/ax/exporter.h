// The exporter of the native batch into the AX ledger's journal staging tables: one struct
// for the two exported procedures, SRCEXPAX and SRCEXPAXBACK, driven by the procedure's row
// of the profile. Each voucher of the period becomes a journal header with one line per
// voucher line, its journal and voucher numbers drawn from the ledger's number sequences,
// all in one transaction.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "legal/ledgers/frame.h"
#include "runtime/dates.h"
#include "runtime/outside.h"

namespace ax {

// What differs between the two procedures.
struct AxProfile {
    const char* procedure;
    // OPCIONES of [AX] written back with the value read (a missing key is made).
    bool writes_back_options;
    // The sequence statements of CrearLote and Actualizarlote up to the company's literal:
    // with the owner or without it.
    const char* sequence_read;
    const char* sequence_reread;
    // The debug lines "ABRIR ..." before each table opens, "LOC:ERROR ..." at the end of
    // CrearLote and " BUSCAR SECUENCIA ..." before each number is drawn.
    bool debug_markers;
    // A number is drawn for an empty sequence id too.
    bool draws_for_empty_sequence;
    // A voucher that fails raises the error flag and the next one is tried.
    bool goes_on_after_failed_voucher;
};
enum class AxProcedure { Main, Back };
const AxProfile& ax_profile(AxProcedure which);

// What the last run did, for the host and the tests (one per process).
struct AxOutcome {
    std::string procedure;
    std::string connection;      // the connection text, masked
    std::string message, state;  // the outcome
    long refreshes = 0;          // of the progress display
    bool began = false, committed = false, rolled_back = false;
    std::vector<std::string> opened;  // the tables opened, in order
    // Rows of each opened table before the run and at its end (-1: not counted).
    std::map<std::string, std::pair<long, long>> rows;
    // The numbers handed out, "sequence number" in the order they were drawn.
    std::vector<std::string> drawn;
};
AxOutcome& last_ax_outcome();

struct ExportadorAX {
    explicit ExportadorAX(AxProcedure which);
    const AxProfile& p;
    AxOutcome& out;
    ledgers::Progress window;
    rt::OutsideTransaction transaction;

    // The settings of the run.
    rt::Date F_CIERRECT{};
    std::string journal_sequence;   // "Tosk:SecContAX", 15 characters
    std::string voucher_sequence;   // "Tosk:SecCAsienAX", 15
    std::string supplier_sequence;  // "Tosk:SecProvAX", 10 (sets no column)
    std::string company;            // "Tosk:CompaniaAX", 5
    std::string currency;           // "Tosk:CodMonedaAX", 3
    std::string VsvPorNom;          // the payroll split switch
    bool debug = false;             // "Demla:ExpMCN", else "Demla:ExpMCNAX"

    // The whole run; the outcome as "message|state".
    std::string run();

    void LeerVariables();
    bool Set_Conexion();
    bool AbrirTablas();
    void CerrarTablas();
    void ErrorProcesar(const std::string& cause, const std::string& place);
    void CancelarTransaccion();
    bool ProcesarContabilidad(bool debug_on);
    // The next number of the sequence, formatted by its picture, or "ERROR".
    std::string CrearLote(const std::string& sequence, const std::string& ax_company,
                          bool debug_on);
    bool Procesarmcp(const std::string& journal, const std::string& supplier,
                     const std::string& ax_company, const std::string& coin,
                     const std::string& voucher, bool debug_on);
    bool CrearMCP(const std::string& journal, const std::string& supplier,
                  const std::string& ax_company, const std::string& coin);
    bool CrearMCH(const std::string& journal, const std::string& supplier,
                  const std::string& ax_company, const std::string& coin, std::int32_t line,
                  const std::string& voucher);
    std::string Actualizarlote(const std::string& sequence, const std::string& ax_company,
                               const std::string& journal);

  private:
    void trace_debug(const std::string& line) const;
    void trace_if(bool on, const std::string& line) const;
    void fail_line(const std::string& line);
    void count_rows(bool at_end);
    std::string finish(const std::string& message, const std::string& state);
};

// A number text read as a number: its digits, whatever stands around them (a picture's
// letters); 0 when it has none ("ERROR", blank).
std::int32_t number_of(const std::string& text);
// The picture of a sequence applied to the number text right-aligned in 20 characters.
std::string apply_picture(const std::string& number, const std::string& picture);

}  // namespace ax

// The exported procedures: the outcome as "message|state".
std::string SRCEXPAX();
std::string SRCEXPAXBACK();
