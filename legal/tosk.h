// The legal-and-accounting library: its start-up and shut-down, the module's own state, and
// the posting of the periodic payroll movement into the accounting movement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace rt {
class ErrorManager;
class IniFile;
}  // namespace rt

namespace TOSK {

// One policy of a multiple-policy export.
struct QpltEntry {
    std::uint8_t PRIORIDAD = 0;
    rt::String<8> POLITICA;       // a policy's code (PLT's width)
    rt::String<255> ORDEN;        // ORDER BY list, PREFIX:NAME form
    rt::String<255> ROMPIMIENTO;  // break expression
    rt::String<255> PTHDOC;
};

// One voucher of the posting controls with its sums and observation.
struct QcbtEntry {
    rt::CString<21> COMPROBANTE;
    rt::CString<21> DESCRIPCION;  // "No definido" without voucher type
    double DB = 0, CR = 0, DIF = 0;
    rt::String<20> OBS;  // "OK", "Descuadrado", "Revise Valores en Cero"
};
// One concept of a voucher with its sums; also a concept without accounts (code and
// description only).
struct QcptEntry {
    rt::CString<5> CONCEPTO;
    rt::CString<21> DESCRIPCION;  // "No encontrado" for a concept missing from CPT
    double DB = 0, CR = 0, DIF = 0;
    rt::String<20> OBS;
};
// One row of the posting details: a line, or an employee's totals.
struct QmcnEntry {
    rt::CString<21> EMPLEADO;
    rt::CString<41> NOMBRE;
    double DB = 0, CR = 0;
    rt::CString<31> CUENTA;  // on totals rows the difference as text
    rt::CString<41> DESCRIPCION;
    rt::CString<21> IDTERCERO;
    rt::CString<41> RAZONSOCIAL;
    rt::CString<21> INDICE;
    rt::CString<21> CODINDICE;
};

// One payment row loaded for its authorisation, its not-paid marking or the report.
struct QatzEntry {
    rt::CString<21> EMPLEADO;
    rt::CString<81> NOMBRE;    // surname, a blank, given names (blank: not in EMP)
    rt::CString<21> N_CHEQUE;  // the row's cheque number
    double VALOR = 0;
    std::uint8_t MARK = 0;
    std::int32_t ID = 0;    // the row's identity (CHQ.CNSCHQ or CHQT.CNSCHQT)
    rt::CString<2> ESTADO;  // its state as it was loaded
};

// The module's own state, one per process, blank at load.
struct ModuleState {
    rt::CString<5> ANO_A;    // accounting year last entered in a window of the module
    rt::CString<3> MES_M;    // its month
    rt::String<2> DIA_A;     // accounting day of the last final-settlement posting
    rt::CString<31> NMBTRB;  // status text of the running step
    double VlrCta = 0;       // the value of a line handed through an account substitution
    // The payment authorisation: the transfer file chosen instead of the period (flag, date
    // and number) and the rows loaded. Read and written under the UI lock, by one
    // authorisation or report window of the process at a time.
    std::uint8_t G_PRAVEX = 0;
    rt::Date F_PRAVEX{};
    rt::String<4> N_PRAVEX;
    rt::Queue<QatzEntry> QATZ;
    // What the export window hands to the export of the accounting movement.
    rt::CString<256> ARCHIVOPLANO;  // name of the flat file being written
    rt::CString<9> ARCHIVO;         // the export policy chosen (PLT's width)
    rt::CString<256> OUPUT;         // the output flat file
    rt::CString<2> BORRA;           // "S": the earlier file is emptied
    rt::CString<10041> FILTRO;      // the export's condition, PREFIX:NAME form
    rt::CString<256> ORDEN;         // ORDER BY list of a single-policy export
    rt::CString<256> RPMTO;         // break expression of a single-policy export
    rt::String<100> DESC_EXP;       // description of the export
    rt::CString<21> CBANTE;
    rt::CString<21> COMPROBANTE;  // the voucher chosen
    rt::CString<17> FORMAPAGO;    // the payment form chosen
    std::uint8_t NOMINA = 0;      // 1: exported by payroll
    rt::String<1> VSVPORNOM;      // "Separar Por Nomina?"
    rt::CString<61> FILE;         // progress text of the export
    rt::Date F_CIERRECT;          // closing date of the export (none: 0)
    double DIF_TASA = 0;          // exchange-rate difference of the export
    double TASA_PROM = 0;         // average rate (accounts of classes 4, 5 and 6)
    double TASA_CIERR = 0;        // closing rate (other accounts)
    rt::Queue<QpltEntry> QPLT;    // policies of a multiple-policy export, in queue order
    // The first screen field of the export window, which a policy's default may print.
    rt::CString<21> CAMPO_PANTALLA;
    // The return the PILA posting works on and its narrowing to one administrator.
    std::int32_t CNSCAT = 0;      // the return (CAT.CNSCAT)
    rt::String<3> TIPO_PLANILLA;  // its planilla type (GIN:TIPO_PLANILLA)
    std::uint8_t SLCEMPSS = 0;    // 1: only one administrator's lines
    rt::CString<3> EMP_SSC;       // that administrator, as the window cuts it
    // The batch keys of a native export, which its rows carry.
    rt::CString<9> TABLA_LOTE;     // batch table code ("MCN"), MCH:TABLA
    rt::CString<41> CNSTABLA;      // batch key, MCH:CNSTABLA
    rt::CString<21> LLAVE_CBTE;    // voucher key, FCT:EMPLEADO
    rt::CString<81> DETALLE_LOTE;  // batch description, MCP:DETALLE
    rt::CString<256> IDENT_LOTE;   // batch identity, FCT:IDAFILIADO
    rt::String<15> LOTE1, LOTE2;   // the ledger's batch numbers of vouchers and payables
    // The export window's choices: the classification range, the upper voucher, the day
    // filter, the web job's number; and the filters the consultations of an earlier export
    // read (vouchers in MCP, payables in FCT).
    rt::CString<21> DESDE, HASTA;
    rt::String<20> COMPROB_H;
    rt::String<2> DIAFILTRO, DIAFILTROH;
    std::int32_t VORN = 0;
    rt::CString<10041> FILTRO_MCP, FILTRO_FCT;
    // The outside ledger's connection texts (company and system database) and driver
    // options, as its exporter last read them; a password in them is never shown unmasked.
    rt::CString<256> CONGP, CONDYN;
    rt::CString<255> OPCIONESGP;
    // The posting controls: the vouchers, the concepts of one voucher and the detail rows,
    // each with its working copy; their buffers hand the row under review to the next
    // window. Read and written under the UI lock, by one controls window at a time.
    rt::Queue<QcbtEntry> QCBT, LQCBT;
    rt::Queue<QcptEntry> QCPT, LQCPT;
    rt::Queue<QmcnEntry> QMCN, LQMCN, LQMCN2;
    rt::CString<21> INDICE;       // structure whose codes the posting details show
    std::uint8_t SLCMULTNOM = 0;  // 1: the payment posting works on the periods of GLO.QCN
    // The special (TAB-separated) export's choices: the voucher, the paying third party of
    // debit lines, the concept text of every line, the bridge account left out, and the
    // counterpart and imbalance accounts its window only shows.
    rt::CString<21> CBTE;
    rt::CString<21> IDTERCERO;
    rt::CString<31> CPTO_FCT;
    rt::CString<17> CTA_PUENTE, CTA_CONTRA, CTA_DESC;
};
extern ModuleState MOD;

// Once per process: takes the host's managers where given and starts the 21 libraries the
// module stands on, each with the two arguments exactly as received. KILL, once and
// whatever INIT did, shuts the same libraries down in the same order.
void INIT(rt::ErrorManager* errors, rt::IniFile* ini);
void KILL();

rt::ErrorManager& errors_in_use();
rt::IniFile& ini_in_use();
rt::ErrorManager& own_errors();
rt::IniFile& own_ini();

// Opens the file (the trace) with its associated program; a shell error shows its message.
void O_ABRIRARCHIVO(std::int32_t window, std::string_view file);

// "Selección de Nóminas y Periodos": one payroll period checked against the payroll
// calendar and the accounting period in force, added to GLO.QCN (key order, no repeats).
void FRMQCN();

// One call of the start-up or shut-down chain, as it was made.
struct ChainedCall {
    std::string name;  // "FAREN:INIT", "BRAM:KILL" ...
    const rt::ErrorManager* errors = nullptr;
    const rt::IniFile* ini = nullptr;
};
const std::vector<ChainedCall>& chained_calls();
// The once-only flags, the objects in use and the call record as at load (tests only).
void reset_for_tests();

}  // namespace TOSK

namespace DEMLA {

// The outcome of one payroll period of the last posting run.
struct PostedPeriod {
    std::string type, klass, year, month, period;
    std::string status;              // "OK Procesado" or "No Procesado"
    long deleted = 0;                // lines of the earlier posting removed
    long written = 0;                // lines written
    long failures = 0;               // failures counted while the period was posted
    std::vector<std::string> notes;  // why a period was not posted
    // The employees whose movement of the period (a row with a value, not of state "1") left
    // no line, as the run's own reading of the movement found them; sorted.
    std::vector<std::string> left_out;
};
struct PostingRun {
    bool ran = false;     // false: the request was refused before the run (the trace says why)
    std::string refusal;  // the trace line of the refusal
    std::vector<PostedPeriod> periods;
    // Cancelled by the person while it ran: everything it wrote undone, the earlier posting
    // as it was.
    bool cancelled = false;
};
// What the last call of WICCONTMLQ did.
const PostingRun& last_posting();

// The 39-character request of the web host: accounting year (4) and month (2), voucher
// handling (1), voucher (20), other-currency flag (1), the exchange rate as the 8 raw
// bytes of a double, target currency (3).
std::string posting_request(std::string_view year, std::string_view month,
                            std::string_view voucher_handling, std::string_view voucher,
                            std::string_view other_currency = "N", double rate = 0,
                            std::string_view currency = {});

// Posts the payroll movement of the periods in GLO.QCN into the accounting period of the
// request: under the web host at once, without questions (an earlier posting of a period
// is replaced); each period's deletion of its earlier posting and its new lines are one
// transaction.
void WICCONTMLQ(std::string_view request);

// The outcome of the last final-settlement posting (WICCONTLQE).
struct PostedSettlement {
    std::string employee;
    long header = 0;  // LQE.CNS
    long lines = 0;   // lines written for it
};
struct SettlementPosting {
    bool ran = false;          // false: the request was refused (the trace says why)
    std::string refusal;       // the trace line of the refusal
    long deleted = 0;          // lines of the earlier posting removed
    long written = 0;          // lines written
    long failures = 0;         // failures counted during the run
    bool rolled_back = false;  // a failed statement undid the deletion and the new lines
    bool cancelled = false;    // the person cancelled it while it wrote: all of it undone
    std::string selection;     // the statement that selected the settlement lines
    std::vector<PostedSettlement> settlements;
    std::vector<std::string> unposted;  // settlement lines without accounting rules
};
const SettlementPosting& last_settlement_posting();

// The 44-character request of the web host: accounting year (4) and month (2), from- and
// to-date as ddmmyyyy, voucher (20), date mode ("L", "R", "C"), classified ("1").
std::string settlement_request(std::string_view year, std::string_view month, rt::Date from,
                               rt::Date to, std::string_view voucher, std::string_view mode,
                               bool classified = false);

// The classifications a settlement posting can be restricted to, by name ("Area",
// "Ccosto", "Empleado", "Nomina" ...), any case.
bool settlement_classification_known(std::string_view name);
// Puts the range of the named classification into GLO.QCL and builds from it the filter
// of the settlement lines in GLO.FILTRADO, the values as literals; false for an unknown
// name (nothing changed). Only a filter built here is taken by a classified request.
bool classify_settlements(std::string_view name, std::string_view from, std::string_view to);

// Posts the approved final settlements (LQE.ESTADO "2") of a date range to the accounting
// movement. Under the web host the request runs at once, without questions; the deletion
// of the earlier posting and the new lines are one transaction.
void WICCONTLQE(std::string_view request);

// The novelty posting's window, driven without a screen: it has no web start.
struct NoveltyWindow {
    std::string caption = "Proceso de Contabilización de Novedades";
    std::string post_year, post_month;    // "Periodo a contabilizar"
    bool other_currency_offered = false;  // "Demla:ContOtrmnd" S shows the check box
    bool other_currency = false;
    double rate = 0;
    std::string currency;
    bool external_library = false;
    std::vector<std::string> parameter_list;  // the "Tabla de Variables" rows (keys)
    struct Controls {
        bool register_global = false, register_payroll = false, remove_payroll = false;
        bool other_currency = false, rate_controls = false, accept = false;
    };
    // Opens the window: the right, the parameters, an empty period list.
    bool open();
    // "Periodo Contable" accepted: it must be in the accounting calendar; empties the list.
    bool accept_accounting_period(std::string_view year, std::string_view month);
    // "Periodo a contabilizar" accepted: it must be in the accounting calendar.
    bool accept_posting_period(std::string_view year, std::string_view month);
    // "Registro Global": the accounting month's payroll periods into GLO.QCN.
    bool register_global();
    // Which buttons and controls are shown.
    Controls refresh() const;
    // "Aceptar": posts every period of GLO.QCN; the window stays open.
    void accept();
};
// What the last run of the novelty posting did, per period.
const PostingRun& last_novelty_posting();
// The novelty posting from the menu: its window.
void WICCONTNVN();

// The final-settlement posting's window, driven without a screen.
struct SettlementWindow {
    std::string caption = "Proceso de Contabilización de Liquidaciones Definitivas ";
    std::vector<std::string> tabs = {"General", "Tabla de Variables"};
    std::vector<std::pair<std::string, std::string>> date_modes = {
        {"Liquidacion", "L"}, {"Retiro", "R"}, {"Contable", "C"}};
    std::vector<std::string> secured = {
        "?loc:comprobante", "?CallLookup:2", "?glo:ano_a", "?glo:mes_m", "?CallLookup", "?loc:f_d",
        "?Button6",         "?loc:f_h",      "?Button7",   "?Button4",   "?Close"};
    std::string voucher;  // LOC:COMPROBANTE
    std::string mode = "L";
    rt::Date from, to;
    bool classified = false, external_library = false, use_payroll_rules = false;
    bool use_payroll_rules_enabled = false, voucher_enabled = true;
    std::string postponed_grouping;           // "Lqe:AgrSalenAplz", read only here
    std::vector<std::string> parameter_list;  // the "Tabla de Variables" rows (keys)
    std::string message;                      // LOC:MSGPROCESO, the run's progress text
    std::string debug;                        // "Mcn:DebugDef", shown beside its label
    bool opened = false;

    // Opens the window: the right, the parameters, the check boxes and the opening notice.
    bool open();
    // The year entry accepted: looked up in CPC; the month and the still-blank dates follow.
    bool accept_year(std::string_view year);
    // The calendar row in CPC's buffer chosen: its year and month; the still-blank dates
    // take its first and last day.
    void take_calendar_row();
    // The voucher entry accepted: a non-blank voucher must be in CBT.
    bool accept_voucher(std::string_view code);
    // The calendar button beside a date.
    void pick_date(bool upper);
    // The run rule: "Aceptar" is shown only when it holds.
    bool accept_visible() const;
    // "Aceptar": runs the process in the window's form and closes the window.
    void accept();
};

// What the last PILA posting (WICCONTMUA) did.
struct PilaPosting {
    bool ran = false;          // false: refused before the run (the trace says why)
    std::string refusal;       // the trace line of the refusal
    std::int32_t cnscat = 0;   // the return posted (CAT.CNSCAT)
    long deleted = 0;          // lines of the earlier posting removed
    long written = 0;          // lines written
    long parafiscal = 0;       // of them, parafiscal lines
    long current_account = 0;  // of them, lines of the current-account rows
    long failures = 0;         // failures counted during the run
    bool rolled_back = false;  // a failed write undid the run: the earlier posting stands
    struct VoucherTotal {
        std::string voucher;
        long lines = 0;
        double debits = 0, credits = 0;
    };
    std::vector<VoucherTotal> vouchers;
    // What one employee's service posted: lines and their debits and credits.
    struct EntryTotal {
        std::string employee, service, administrator;
        long lines = 0;
        double debits = 0, credits = 0;
    };
    std::vector<EntryTotal> entries;  // in the order written
    std::vector<std::string>
        notices;  // the notices and the trace lines written whatever the switch
};
const PilaPosting& last_pila_posting();

// The 81-character argument of the web host: accounting year (4) and month (2), PILA year
// (4) and month (2), both vouchers (20 each), payroll-period flag (1) and period (2), rule
// filter by voucher (1), one administrator (1) and its code (2), classified (1), the
// return's consecutive (20; blank: looked up), planilla type (1).
std::string pila_argument(std::string_view year_a, std::string_view month_a, std::string_view year,
                          std::string_view month, std::string_view voucher,
                          std::string_view parafiscal_voucher, std::string_view payroll_period = {},
                          bool rule_filter = false, std::string_view administrator = {},
                          bool classified = false, long cnscat = 0);
// The administrator's whole code for the next run whose argument names one (the argument
// holds only its first two characters, which must match).
void set_pila_administrator(std::string_view code);
// The classification of the next classified run: ranges on columns of MUA by the names of
// the classification list ("Ccosto", "Area" ...), each bound a literal. False for a name
// the list does not have (nothing kept).
bool add_pila_classification(std::string_view name, std::string_view from, std::string_view to);
void clear_pila_classification();

// Posts the integrated return of a PILA month to the accounting movement: from the menu
// (empty argument) its window; under the web host the argument at once, without question
// (an earlier posting of the same return is replaced). The deletion of the earlier posting,
// the new lines and the employer contributions written back are one transaction.
void WICCONTMUA(std::string_view argument);

}  // namespace DEMLA
