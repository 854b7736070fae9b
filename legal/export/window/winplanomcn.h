// The export window of the accounting movement ("Exportación Distribución Contable"): its
// settings, the filter it builds, the batch keys and the earlier-export check, the policy
// list of a multiple-policy export, the run (from its button or unattended under the web
// host), and the removal of an earlier native export. One struct: the window's locals are
// its members and each routine is a method; the screen itself is in screen.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/queues_params.h"
#include "runtime/text.h"

namespace rt {
class Window;
}

namespace DEMLA {

// What the last export window (or its unattended run) did, for the host and the tests.
struct WindowOutcome {
    bool opened = false;             // refused (rights, a second window): false
    std::string refusal;             // why nothing was exported (blank: it ran or was not asked)
    std::vector<std::string> lines;  // the trace lines written whatever the switch
    bool exported = false;           // the export driver ran
    // The keys of the batch as the last check left them.
    std::string table_code, batch_key, voucher_key, batch_description, batch_identity;
    long earlier_count = 0;    // rows of an earlier export found by the check
    double paid_payables = 0;  // payables of it that carry payments
    // A removal: the rows removed by table, and the procedures called in their order.
    bool removal_asked = false, removed = false;
    long removed_lines = 0, removed_headers = 0, removed_payables = 0, removed_instalments = 0;
    struct Call {
        std::string procedure, statement, error;  // error blank: accepted
    };
    std::vector<Call> calls;
};
const WindowOutcome& last_window();

// The window's text of the filter, the order and the break are the module's; a filter
// longer than this is refused.
inline constexpr std::size_t kFilterWidth = 10040;

struct WinPlanoMcn {
    WinPlanoMcn();
    ~WinPlanoMcn();
    WinPlanoMcn(const WinPlanoMcn&) = delete;
    WinPlanoMcn& operator=(const WinPlanoMcn&) = delete;

    // ---- The argument group of the unattended run, 305 characters.
    std::string IN;
    std::string in_field(std::size_t offset, std::size_t width) const;

    // ---- Window-local values.
    std::string EXPORTAR = "Periodo Contable";  // LOC:EXPORTAR
    int NATIVA = 0;                             // LOC:NATIVA
    std::string MOTOR;                          // LOC:MOTOR
    std::string FORMAPAGO;                      // LOC:FORMAPAGO (the payment form typed)
    std::string MNJCAT;                         // Loc:MnjCat (unattended only)
    std::int32_t CNSCAT = 0;                    // Loc:CNSCAT
    // The filter's working texts.
    std::string FILTROPLT, FILTROMCN, FILTROBASE, FILTRONOMINA, FILTRONOM;
    bool filter_too_long = false;  // the last filter built did not fit
    // The settings the window keeps (the others are only registered).
    std::string Comprobante, ExpCbanteFil, CHQPorFecha, MnjNatComp, CAMPO_P_1, StoredelFCT,
        StoredelMCP, StoredelFCTI, StoredelMCH, VsvPorNom, Complem_filtro, CbteCom_filtro,
        Filtro_FPG, MnjFCierre, Comprob_H, MnjTasas, ContEspUNO, MnjCampPantalla, DiaFiltro;
    // Every setting as read, by key (the tests read the registered ones here).
    std::map<std::string, std::string> read;
    // The policy list and its check.
    std::uint8_t errorplt = 0;
    std::string filtrar_PLT, INSTRPLT, LISTAPLT, Argumento, POLCAMPO;
    // The earlier-export check.
    std::int32_t CONTEOEXP = 0;
    std::uint8_t EXISTEEXP = 0;
    double FCTPAGADAS = 0;
    // The removal: the batch numbers the procedures get, its progress counters.
    long event_counter = 0, removal_rows = 0, removal_total = 0;
    bool removal_failed = false;
    // The unattended removal's answer to its questions (the interactive one asks the person).
    bool unattended = false;
    bool removal_confirmed = false;
    // The parameter list "Tabla de Variables".
    std::vector<QvsvEntry> QVSV_rows;

    // ---- The screen, when there is one: shown or hidden controls go to it.
    rt::Window* view = nullptr;
    std::set<std::string> hidden_controls;
    std::set<std::string> required_controls;
    bool visible(std::string_view control) const;
    void show(std::string_view control, bool yes = true);
    void require(std::string_view control, bool yes = true);

    // ---- The settings.
    std::string setting(const std::string& key, const char* description, const char* type,
                        const char* def);
    void PARAMETROS_INICIALES();
    void read_native_kind();  // the native kind and the multiple-policy mode for the voucher
    bool multiple() const;    // the multiple-policy mode is M or P
    bool debug() const;       // the export's trace switch "Demla:ExpMCN"
    void LLENAR_QVSV();

    // ---- The filter and the periods.
    void ARMA_FILTRO();
    void lista_nom();
    void CARGA_PERIODOS();
    void REFRESCA_VENTANA();
    void BLOQUEA_FILTROS();
    void read_day_switch();  // "Tosk:DiaFiltro" + voucher; off, the day fields are zeroed
    void field_rules();

    // ---- The run.
    void VERIFICA_LISTO();
    bool ready() const;
    void CARGA_POLITICA();
    void VER_MULTIMPLES_PLT();
    void construye_qplt();
    bool BUSCA_CAMPO_PANTALLA();
    bool VERIFICA_CAMPOS_PANTALLA();
    void EJECUTAR();
    void VALIDA_Y_EXPORTA();
    void LIMPIA_TRAZA();
    void CONTINUAR_por_web();
    void take_argument();  // the argument's fields into the window's values
    // A message box, or under the unattended run its trace line (always written, counted).
    void refuse(const std::string& text, const std::string& caption,
                const std::string& web_text = {}, bool question_icon = false);

    // ---- The batch keys and the earlier-export check.
    void set_keys(const std::string& year, const std::string& month, const std::string& period,
                  const std::string& type, const std::string& klass, bool per_period);
    void EXISTE_EXPORTACION();
    void EXISTE_EXPORTACION_NOMINA();
    void count_batch();
    void CUENTA_FCT_PAGADAS();

    // ---- The removal of an earlier export.
    void BORRAR_EXPORTACION();
    void CONFIRMA_BORRADO();
    void BORRAR_LOTE();
    bool BORRAR_MCPMCH();
    bool SP_BORRA_MCP();
    bool SP_BORRA_MCH();
    bool SP_BORRA_FCT();
    bool SP_BORRA_FCTI(const std::string& payable);
    void advance_events();
    // The remote removal of the batch's ledger voucher and payables; false when one call
    // failed (traced, counted).
    bool remote_removal(const std::vector<std::string>& payables);
    // The local rows of the batches of `keys` (one batch key per period, or the single one),
    // one transaction; false when it failed (rolled back, counted).
    struct BatchKeys {
        std::string batch_key, voucher_key, identity, description;
    };
    std::vector<BatchKeys> batches_to_remove();
    bool remove_local(const std::vector<BatchKeys>& keys);
    bool call_removal_procedure(const std::string& name, const std::string& argument);
    void trace_always(const std::string& text);
    // A removal that failed, said in the office's words: the window's refusal, and its notice
    // to the person at the window.
    void refused_removal(const std::string& text);
    void progress(const char* text);
};

// The export window: `argument` is the 305-character group of the unattended run (read only
// under the web host). One export window at a time per process; a second is refused.
void WINPLANOMCN(std::string_view argument);
// The removal of the earlier export that the argument's choices name, as "Extraer" does it,
// unattended: the questions take `confirmed` as their answer.
void remove_earlier_export(std::string_view argument, bool confirmed);

// The module's variables as the window leaves them for the consultations it opens, from
// the unattended run's argument, the policy chosen (blank: none) and the payment form: the
// accounting month and voucher, the filter expression over MCN and, in a native mode, the
// voucher and payables filters of the batch. The native mode; -1 when another export
// window of the process is open (told and counted).
int prepare_consultations(std::string_view argument, std::string_view policy,
                          std::string_view payment_form);

// The base of an unattended run's filter as the window builds it from its choices in the
// module (accounting month, vouchers and day, the range of `kind`, the complement, the
// payment form), without payroll periods and without a policy's filter, which the run adds
// itself. Blank with `too_long` when it does not fit the module's text.
std::string export_base_filter(const std::string& kind, const std::string& payment_form,
                               bool& too_long);

// Lays the unattended run's values into the 305-character argument at their offsets.
struct WindowArgument {
    std::string ano, mes, nomina, cbante, exportar = "Periodo Contable", desde, hasta, comprobante,
                                          comprobante_h, campo_p_1, mnjcat, cnscat, web;
    std::string text() const;
};

}  // namespace DEMLA

namespace TOSK {
// "Múltiples Política": the policies of QPLT for the user to continue or cancel; the answer
// in the global response.
void WINMULTPLT();
}  // namespace TOSK
