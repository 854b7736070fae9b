// The exporter of the native batch into the outside general ledger: one struct for every
// version of the ledger's tables, driven by the version's profile. Its methods are the
// routines of the export; where the versions name one routine twice, one name serves:
//   ErrorProcesar        also called ReportarError
//   CancelarTransaccion  also called TerminarConErrores
//   SincronizarPUC       also called ValidarPUC
//   CopiarBit_PM10000    the copy of the payables vouchers after a successful run
//   ValidarDimension     also called InsertarDimensionRelacionada
//   ProcesarDTA          also called VALIDA_DTA: the journal line's analysis rows (the
//                        payables line's, a routine of CrearFCTI, is ProcesarDTAFCTI)
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "legal/ledgers/frame.h"
#include "legal/ledgers/gp/profile.h"
#include "runtime/dates.h"
#include "runtime/outside.h"

namespace gp {

// What the last run did, for the host and the tests (one per process).
struct GpOutcome {
    std::string version;
    std::string company_text, system_text;  // the connection texts, masked
    std::string message, state;             // the outcome
    long puc_created = 0, puc_updated = 0;
    long refreshes = 0;  // of the progress display
    bool began = false, committed = false, rolled_back = false;
    std::vector<std::string> opened;  // the tables opened, in order
    // Rows of each opened table before the run and at its end (-1: not counted).
    std::map<std::string, std::pair<long, long>> rows;
    std::vector<std::string> always_lines;  // the trace lines written whatever the switch
    std::vector<std::string> problems;      // its failures in the office's words
    // What the ledger holds of the run's two batches: a line per batch, journal entry and
    // payables voucher.
    std::vector<std::string> received;
};
GpOutcome& last_gp_outcome();

// One entry of the chart of accounts as the synchronisation keeps it.
struct QpucEntry {
    std::string CUENTA, NOMCUENTA, INDRELACIONES, CNSPUC_GP;
};

struct ExportadorGP {
    explicit ExportadorGP(Version v);
    const Profile& p;
    GpOutcome& out;

    // The parameters as read, by their plain key.
    std::map<std::string, std::string> V;
    std::string VsvPorNom;  // the payroll split switch, resolved
    long VISUALIZAR = 0;    // the trace switch
    std::map<std::string, QpucEntry> QPUC;
    rt::OutsideTransaction transaction;
    // The progress the export window shows, its refreshes counted in the outcome.
    ledgers::Progress window;

    // The whole run; the outcome as "message|state".
    std::string run();

    void LeerVariables();
    bool Set_Conexion();
    bool AbrirTablas();
    void CerrarTablas();
    void ErrorProcesar(const std::string& cause, const std::string& place);
    void CancelarTransaccion();
    bool SincronizarPUC();
    std::int32_t Obtener_CNSPUC(const std::string& account);
    void CopiarBit_PM10000();

    // The general-ledger batch and its journal entries.
    bool ProcesarContabilidad();
    bool CrearLote(const std::string& batch, const std::string& kind, const std::string& user,
                   const std::string& checkbook, rt::Date created, double total);
    bool Procesarmcp();
    bool CrearMCP();
    std::int32_t CnsFinanciero();
    bool CrearMCH(std::int32_t sequence);
    bool Actualizarlote(const std::string& batch, const std::string& source);
    // The payables batch and its vouchers.
    bool ProcesarCXP();
    bool Procesarfct();
    bool CrearFCT();
    std::string ConsecCXP();
    bool CrearFCTI(std::int32_t sequence, std::int32_t number);
    std::int32_t CnsTercero(const std::string& vendor);
    // The analytic rows and the multidimensional-analysis rows.
    std::int32_t CnsCntAnl(std::int32_t series);
    bool CntAnlmcp();
    bool CntAnlMCH(std::int32_t line);
    bool CntAnlfct();
    bool CntAnlfcti(std::int32_t sequence, std::int32_t number);
    void ProcesarDTA(std::int32_t sequence);
    void ProcesarDTAFCTI(std::int32_t sequence);
    // The analytic dimensions of a line: "FIN" (the journal line MCH, code rows in
    // AAG10003) or "CXP" (the instalment FCTI, code rows in AAG20003).
    bool VerAnlCta(const std::string& accountIndex);
    bool ProcesarAnaliticaCuenta(const std::string& accountIndex, const std::string& side);
    bool InsertarDimension(std::int32_t dimension, const std::string& side,
                           const std::string& structure);
    bool ValidarDimension(std::int32_t dimension, const std::string& side);
    // The account class of the analytic accounts ("Tosk:ClassAnlGP" until VerAnlCta finds
    // one under "Tosk:buscarclasegp" "S"); -1: not read yet.
    std::int32_t ClassAnlGP = -1;
    // The order of the dimension the dimension-order mode is at.
    std::int32_t dimension_order = 0;

    // The date of the journal entry or payables voucher being written.
    rt::Date F_CIERRECT{};

    // The parameter's value as text, and as a number.
    std::string txt(std::string_view key) const;
    long num(std::string_view key) const;
    bool is(std::string_view key, std::string_view value) const;

    // A statement of the ledger through its carrier of single values (PM00200); its
    // answer is read with PM00200.next().
    bool carry(const std::string& sql);
    // The statement with the lock hint after `table` where the version writes one.
    std::string hinted(const std::string& table) const;
    // A failure's trace line, always written and counted.
    void fail_line(const std::string& line);

  private:
    bool sync_failed_ = false;
    // The payables of 10A and 10 R2: the voucher's purchase and discount totals, the
    // distribution found for an instalment.
    double purchases_ = 0, discounts_ = 0;
    std::int32_t found_id_ = 0;
    std::string found_voucher_;
    bool fcti_failed_ = false;
    bool voucher_written_ = false;
    void BUSCAR_DISTRIBUCION(bool& failed);
    bool BUSCAR_COMPRAS();
    void VALIDARPM10100(std::int32_t sequence);
    void ACTUALIZAPM10100(std::int32_t sequence);
    void CREARPM10100(std::int32_t sequence);
    std::int16_t distribution_type() const;
    std::string distribution_vendor() const;
    bool analytics_cost_centre(const std::string& side, bool only_cost_centre);
    bool analytics_dimension_order(const std::string& sql, const std::string& side,
                                   const std::string& failure);
    void fill_payables_distribution(std::int32_t sequence, std::int32_t number);
    bool payables_dimension_codes();
    bool merged_payables_analytics(std::int32_t sequence, std::int32_t number);
    void VALIDA_DTA10100(std::int32_t sequence);
    void VALIDA_DTA10200(std::int32_t sequence);
    void VALIDA_DTA10100FCTI(std::int32_t sequence, const std::string& reference);
    void VALIDA_DTA10200FCTI(std::int32_t sequence, const std::string& reference);
    std::string account_, index_, description_, full_description_;
    void CARGA_QPUC();
    void CREA_PUC();
    void ACTUALIZA_PUC();
    bool write_back_puc();
    void count_rows(bool at_end);
    void describe_received();
    void report(const std::string& text, const std::string& caption, bool stop_icon,
                const std::string& web_lead = {});
    void trace(const std::string& line) const;
    void trace_always(const std::string& line);
    std::vector<rt::OutsideTable*> tables_to_close() const;
};

}  // namespace gp
