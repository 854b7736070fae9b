// The settlement run's own state and routines, shared by the files of the engine: the
// driver (driver.cpp), the employee's verification and week completion
// (verification.cpp), the preparation and header rewrite (preparation.cpp) and the concept
// loop (concept_loop.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/run_lock.h"
#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace settlement {

struct Ldfnw {
    // The request.
    rt::String<12> TIPO_LIQ;
    rt::String<1> APLAZA;
    rt::String<4> IN_CONCEPTO;

    // The run settings.
    rt::String<4> REDONDEO;
    rt::String<4> LIQCONT;
    rt::String<1> CARGAACU;
    rt::String<5> VALIDACPTSS;
    double DEBUGTIME = 0;
    std::string MNJ_CONTRAT;
    std::string REVPAGSEMC;
    std::string AGRUPAUSE;
    rt::String<1> APLIC_FACT;
    rt::String<1> LIQRET;
    rt::String<1> CTLJORN;
    rt::String<4> REEPLZABCO;
    double DEBUG = 0;

    // The header being prepared.
    rt::CString<21> SUCURSALAMA;  // all 20 characters of the header's branch
    rt::CString<21> CCOSTO;
    rt::Date SMLQEFRETIRO;  // the retirement date as read
    rt::Date LQEF_RET_ANT;
    rt::Date F_AUTOLIQUID;
    rt::Date F_INI, F_FIN, FINI, FFIN;
    rt::RecordSnapshot SAV_LQERECOD;
    std::string FILTRADO;
    std::string FILTRADON;
    std::int32_t reject = 0;  // not 0: the header is passed over
    std::string reject_reason;
    // Set when a write of the header's clean-up or of the header itself failed: the header
    // is put back as it was and counted as a failure.
    bool header_failed = false;
    std::string failure_reason;

    // The week completion.
    rt::Date F_RET_ANTO;
    std::int32_t DIAFR = 0;
    rt::Date F_INI_S, F_FIN_S;
    std::string CTROLPAGSEM;

    // The preparation.
    std::string TPDIASANO;
    std::string ENVIO;
    std::string P;
    double JORNADA_ANT = 0;
    std::string AGRUPASALARIO;
    double SALARIO = 0;  // the salary at the retirement date, then the monthly salary
    double SALARIO_HORA = 0;
    std::uint8_t OTRAMND = 0;
    long settlements_done = 0;

    // The concept loop.
    std::string EMVSINDICATO, EMVSECCION, EMVSECCION2;
    std::uint8_t TBD_DEBUG = 0;
    std::string ORIGEN, LEEREMP, TPPLT, ESSEPR, ESSSRV, LIQUIDA;
    std::int32_t LQDENCONTRADO = 0;
    long yield_counter = 0;
    long concept_counter = 0;
    std::string LOC_EMVSINDICATO;
    std::string LOC_SINDICATO;
    std::int32_t CONTINUAEMV = 0;

    // What the run computes, held against other settlement runs for its whole length.
    data::RunLock run_lock;

    void run(std::string_view request);

    // The driver.
    void read_first_settings();
    void read_last_settings();
    void OPEN_();
    void CLOSE_();
    void CARGADIASDOMINGOS();
    void add_sundays(rt::Date from, rt::Date to);
    void global_selection();
    void particular();
    void one_header();
    // One try of the header in its transaction, its lines and worksheet rows held ahead of
    // the statements that follow them on a server when `hold`: false when one of those was
    // refused, the header undone and nothing of it reported (the caller tries it again).
    bool header_unit(bool hold);
    // Takes the run lock of the employees whose headers `headers` (a condition over LQE)
    // selects; false with the report saying why when it is not taken.
    bool take_run_lock(const std::string& headers);
    // True, with the report set, once a storage error was seen: the run stops.
    bool stopped_by_storage();
    void BUSCA_SMR();
    void BUSCAR_OBR();
    void CONTINUA();
    // After a statement was set: false when it failed (then reported as the run reports
    // failed statements).
    bool ERROR_SQL(bool ok, const std::string& statement);
    // A failed write of the header's clean-up or of the header: the header is given up.
    void give_up_header(const std::string& why);
    void debug(const std::string& line) const;
    bool debugging() const;
    void copy_agreement_structure();

    // Verification and week completion.
    void VERIFICAR();
    void reject_with(const std::string& line);
    // The days the payroll's own periods paid the leaver: the header's last payroll
    // brought up to the last closed period that paid him (never past the retirement), and
    // the header passed over, counted, while a payroll not yet closed pays or paid him days
    // the settlement would pay.
    void last_payroll_paid();
    void PER_PRO_ACUM();
    void MATRICULAESE();
    void PAGA_SEM_COM();
    double BUSCARAPE();
    void default_week_dates();

    // Preparation and rewrite.
    void PROCESO();
    void delete_automatic_lines();
    void BORRA_MEFT();
    void BORRANVNSALUD();
    void SAL_BAS();
    void ASIGNATURAS();
    void CTROL_JORN();
    void CARGAR_NVN();
    void FORMA_PAGO();
    void ESTRUCTURA();
    double service_days_by_year() const;
    // n / d, or 0 with one trace line naming the routine and the employee when d is 0.
    double divided(double n, double d, std::string_view where) const;

    // The concept loop.
    void LIQUIDAC();
    bool affiliation_allows();
    // The concept in TBC left out for want of any affiliation to its service: noted once
    // per header and concept, a counted failure.
    void report_missing_contribution();
    void BUSCARLQD();
    void LEER_EMP();
    void EMVSINDICATO_();
    void LEER_EMV();
    void CARGARSIND();
};

// The clipped, upper-cased text.
std::string up(std::string_view s);
// A concept variable of the given concept, cut to `width` characters.
std::string concept_variable(std::string_view concept_code, std::string_view name,
                             std::size_t width);
// The window refresh the host asked for.
void refresh_window();

}  // namespace settlement
