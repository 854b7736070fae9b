// The one context of the PILA posting: the window's and the argument's inputs, the named
// parameters, the run's queues and the working variables its routines share instead of
// arguments, with one method per routine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/mcn.h"
#include "data/tables/mua.h"
#include "legal/posting/spooled_rows.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/packed_rows.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

namespace pila {
// An option or code as the posting compares it: clipped and upper-cased.
inline std::string up(std::string_view v) {
    return rt::upper(rt::clip(v));
}
// The thirteen contribution columns whose totals a correction keeps per return.
constexpr std::array<const char*, 13> kTotals = {
    "COTIZ_PENSION",       "COTIZ_SALUD",  "COTIZ_ARP",  "APOR_CCF",         "APOR_SENA",
    "APOR_ICBF",           "APOR_ESAP",    "APOR_MINED", "APOR_SOLIDARIDAD", "SUBCTA_SOLIDARIDAD",
    "SUBCTA_SUBSISTENCIA", "VLR_UPC_ADIC", "VLR_INCAP"};
// The MUA columns a classification of the posting may range over, by the name the
// classification list gives them.
const std::string* classification_column(std::string_view name);
}  // namespace pila

// The 81-character argument group of the web host.
struct PilaIn {
    std::string ANO_A, MES_M, ANO, MES, COMPROBANTE, COMPROBANTEPRF, PRDNOMINA, PRD;
    long FILTACBT_CCU = 0, SLCEMPSS = 0, CLASIFICA = 0, CNSCAT = 0;
    std::string EMP_SSC, TIPPLANILLA;
};
// The argument sliced by position; the flags and the consecutive read as numbers.
PilaIn slice_pila_argument(std::string_view argument);

struct WicContMua;
// The posting's window over the run's context; "Aceptar" runs the posting and closes it.
void run_pila_window(WicContMua& p);

struct WicContMua {
    // ---- inputs ----
    std::string COMPROBANTE, COMPROBANTEPRF;  // vouchers: contributions, parafiscals
    std::string comprobanteORG, comprobantePrfORG;
    std::string PRDNOMINA = "0";
    std::uint8_t FILTACBT_CCU = 0, CLASIFICA = 0, Debug = 0;
    std::string DebugEmp;
    std::string TIPO_PLANILLA = "I";  // GIN:TIPO_PLANILLA
    std::string administrator;        // the entity the run is narrowed to (GLO:EMP_SSC)
    bool by_administrator = false;    // GLO:SLCEMPSS
    std::string FILTRADO, ORDEN;      // the classification: condition over MUA and order
    bool invalid = false;

    // ---- named parameters, by key, as read ----
    std::map<std::string, std::string> opts;
    std::string opt(const char* key) const;
    double tope2381 = 0;      // the Law 2381 ceiling in money
    std::string periodo2381;  // its first accounting period (six digits)
    std::uint8_t Indpasaplz = 0;

    // ---- run values ----
    std::string ANOI, MESI, TIPOPLAI;  // the initial return of a correction
    long CNSCATI = 0;
    long error_mark = 0, lines_written = 0, employees = 0, lines_read = 0, parafiscal_lines = 0,
         current_account_lines = 0;
    rt::Date tiempo_ini{}, tiempo_fin{};
    long BYTESRRU = 0;
    std::vector<std::string> QCBTE;  // vouchers of the lines written, in key order

    struct QserEntry {
        std::string TIPO, SERVICIO;
        std::int32_t CNSPPR = 0;
    };
    std::vector<QserEntry> QSER;
    const QserEntry* ser = nullptr;  // the row being posted

    struct QmuaEntry {
        std::string RECORD;               // the employee's summed return line, packed (mua_rows)
        std::array<double, 13> A{}, C{};  // totals of the initial and correction lines
    };
    std::map<std::string, QmuaEntry> QMUA;  // by employee, ascending
    rt::PackedRows mua_rows{MUA};           // the form of QMUA's records
    QmuaEntry* qmua = nullptr;

    // The payroll values by structure classification (distribution "M").
    struct QmlqdEntry {
        std::string CLASIFICA;
        double VALOR = 0, VALORCONS = 0, PORC = 0;
        std::string CCOSTO, DPTO, AREA, GRUPO, SUBGRUPO, PRODUCTO, PROYECTO, SECCION, SUC_CIA, TIPO,
            CLASE, OFICIO, DIVISION, SUBDIVISION, CLASE_EMP, REL_LABORAL, REL_SINDICAL, NIVEL,
            UBICACION;
        std::int32_t CNSMLQ = 0;
    };
    std::vector<QmlqdEntry> QMLQD;
    double VALORTOT = 0;
    // The share of the payroll values' combination being posted.
    double PROPOR = 0, PORTOT = 0, vlr_cta = 0;
    // The lines of the template that applies to the entry, kept from one entry to the next
    // until a template is looked for again, and the queue's buffer: the share being posted
    // (a blank code while an entry is posted undistributed).
    struct QdnoxEntry {
        std::string CNSDNOM, CODIGODIST;
        double PORCENTAJE = 0;
        std::string TIPO_NOM, CLASE_NOM, REL_LABORAL, REL_SINDICAL, GRUPO, SUBGRUPO, AREA, OFICIO,
            DPTO, CCOSTO, CDG_CCF, UBICACION, NIVEL, SECCION, SUC_CIA, CLASE_EMP, DIVISION,
            SUBDIVISION, PROYECTO, PRODUCTO, TP_CONTR;
        long NRO = 0;
        double HORAS = 0;
        std::int32_t CNSMLQ = 0;
    };
    std::vector<QdnoxEntry> QDNOX;
    QdnoxEntry qdnox;
    std::string CNSDNOM_O;     // the template switch as read, for the payroll-hours fallback
    long sige = 0;             // 1 when a template is to be looked for
    std::string dnom_concept;  // the concept whose template is looked for
    std::vector<rt::RecordSnapshot> QESE;
    // The lines of every multiple-structure template of the run, in template order, and the
    // number of each employee's templates.
    struct QldnomxEntry {
        std::string CNSDNOM, EMPLEADO, CODIGODIST;
        double PORCENTAJE = 0;
        std::string SIGNO, MNJAGRUPACION, AGRUPACIONSUMA, AGRUPACIONDIST, TIPO_NOM, CLASE_NOM,
            REL_LABORAL, REL_SINDICAL, GRUPO, SUBGRUPO, AREA, OFICIO, DPTO, CCOSTO, CDG_CCF,
            UBICACION, NIVEL, SECCION, SUC_CIA, CLASE_EMP, DIVISION, SUBDIVISION, PROYECTO,
            PRODUCTO, TP_CONTR, CDGCIA;
        long NRO = 0;  // the template's lines of a positive percentage
    };
    std::vector<QldnomxEntry> QLDNOMX;
    std::map<std::string, long> QEMP;
    // The positions of each employee's lines in QLDNOMX, in its order (by upper-cased code).
    std::map<std::string, std::vector<std::size_t>> QLDNOMX_OF;
    std::string COMPCONTAB;  // "PARA" or "AUTO": the account resolution of the shares
    std::string CnsDNOM, CNSDNOX;
    double share_rate = 0;  // rate of the current distribution share

    // ---- working variables ----
    double COTIZ = 0, BASEMCN = 0, vlr_EMPR = 0, wVlr = 0, ValorLqd = 0, VLRMLQ = 0, PORDIST = 0;
    double VALRCTAANT = 0, ENCTROFONDO = 0;
    double VALORAPOR = 0;        // value of a parafiscal line
    std::string TIPO_QPAR;       // side of the parafiscal rule row being posted
    bool qpar_reversed = false;  // the accrual exceeded the return: the sides turned
    double VLR_LIQ = 0;          // the entry's value handed to the distributions
    std::int32_t CNSPPR = 0;     // the contribution type of the parafiscal entry
    long CONTAB = 0;             // 1 once a distribution has posted the entry share by share
    std::string DISTRCPTO;       // "1" while shares carry the payroll line's structure
    rt::Date F_RETIRO{};         // the employee's retirement date, for the substitution
    std::string SERVICIO, TP_CTA, FUENTE, IDTERCERO, CUENTA, TIPO_CRDB, CONCEPTO, TERCERO;
    std::string Aut_valor, Aut_agrupa, REDONDEO;
    long CONTCONT = 0, DISTRIBUIRCONT = 0, ENCONTROSERVICIO = 0, fund_mark = 0;
    struct Structure {
        std::string AREA, CCOSTO, DPTO, GRUPO, SUBGRUPO, SECCION, UBICACION, SUCURSAL, NIVEL,
            SUBDIVISION, PROYECTO, OFICIO;
    } est;
    std::string saved_PROYECTO, saved_NIVEL, saved_GRUPO;  // the employee's, for DATOSMLQ_
    // The accounting period's record, kept for the parafiscal lines' dates and periods.
    std::string cpc_ano, cpc_mes;
    rt::Date cpc_fin{};
    long event_rows = 0;  // rule rows since the run's last pass of the event loop
    bool ama_found = false;
    std::int32_t ama_id = 0;  // the self-assessment row VERIFICA_SERVICIO found
    // The self-assessment rows of the employees the pass comes to next, read a block at a
    // time instead of one statement and one fetch per service: by employee and branch
    // (upper-cased, a line apart), each row's service and the row as read, in the order the
    // services come.
    struct AmaRow {
        std::string service;
        rt::RecordSnapshot row;
    };
    std::vector<std::string> pass_codes;               // the pass's employees, in its order
    std::map<std::string, std::size_t> pass_position;  // each one's place among them
    std::set<std::string> ama_block;                   // the employees of the block read
    std::map<std::string, std::vector<AmaRow>> ama_rows;
    // The month's accruals of a code or grouping (the key), summed for a block of the pass's
    // employees in one statement: the employees read and each one's sum, upper-cased.
    struct Accruals {
        std::set<std::string> block;
        std::map<std::string, double> sums;
    };
    std::map<std::string, Accruals> accruals;
    // The rows a statement gives about the pass's employees, read for a block of them at a
    // time (the employee's code its first column): by employee, upper-cased, each row's
    // other columns as read, in the statement's order; by what the statement asks.
    struct BlockRows {
        std::set<std::string> block;
        std::map<std::string, std::vector<std::vector<std::string>>> rows;
    };
    std::map<std::string, BlockRows> block_rows;
    // The month's movement as the columns of its period index name it (empty: by its year and
    // month alone), made at the first read of it.
    std::optional<std::string> month_lines;
    using Rows = std::vector<std::vector<std::string>>;
    // The rows of `employee` that `sql` gives for a list of codes, `columns` after the code:
    // read for his block of the pass and kept under `key` until the pass leaves the block, or
    // for him alone outside a pass or when `alone`. Null when the read failed.
    const Rows* rows_of(const std::string& key, const std::string& employee, std::size_t columns,
                        bool alone, const std::function<std::string(const std::string&)>& sql);

    // ---- what is written, at the end, in one transaction ----
    posting::SpooledRows lines{MCN};  // MCN rows, in the order built, in the run's own file
    std::vector<std::pair<std::int32_t, double>> employer_values;  // AMA row, COTIZ_EMPR
    std::string deletion_where;                                    // the earlier posting
    bool earlier_found = false;
    PilaPosting* out = nullptr;

    void dbg(const std::string& text) const;
    void notice(std::string_view text, std::string_view caption);  // box or trace, recorded
    bool ERROR_SQL(const std::string& statement);
    // In the window one pass of the event loop after every 100 rows `rows` counts.
    void every_hundred(long& rows);

    // parameters.cpp
    void LEE_PARAMETROS();
    void CARGAR_ESE();
    double minimum_wage();
    // window.cpp
    bool VALIDA();
    void web_process(std::string_view argument);
    std::string inputs_text() const;
    // driver.cpp
    void MAIN();
    void CAT_PLANILLAN();
    void DRIVER();
    std::string earlier_conditions() const;
    bool PROBE();
    void END_STEP();
    bool WRITE_ALL();
    // The employer contributions written back into their self-assessment rows, a block of
    // rows a statement; false when a row could not be written (the error state says why).
    bool write_employer_values();
    void DISTRIBUYE_ESTRUCTURA();
    // return_lines.cpp
    void CARGA_QSER();
    void RETURN_LINES();
    std::string selection() const;
    void SUMARIZA();
    void PROCESA_EMPLEADOS();
    // entries.cpp
    void BUSCAR_SER();
    void VERIFICA_SERVICIO();
    bool read_ama_block(const std::string& code);
    // The employee's block of the pass: he and those it comes to after him; alone outside
    // a pass.
    std::vector<std::string> pass_block(const std::string& code) const;
    void POR_AMA();
    void tercero();
    void direct_and_contra(const std::string& contra, const char* contra_type);
    void generar_emp();
    void generar_Trab();
    void generar_fnd();
    void generar_upc();
    void buscacta();
    // payroll_values.cpp
    void BUSCAR_CPt();
    void busca_vlr();
    // What the payroll values of the concept (or grouping) gain from another month's payroll
    // for the posted month's vacation days, less what this month's took for another month's.
    double vacation_contributions(const std::string& concept_code, const std::string& grouping);
    void SUMALQD();
    void GRABAR_QMLQD();
    // accounts.cpp
    void BUSCA_CCU_AMA();
    void VERSTRUCADM();
    void PAR_SUST_ama();
    void substitute(const std::string& side, const std::string& kind);
    void load_employee_structure();
    // parafiscal.cpp
    void General_QPAR();
    void SIGUE_QPAR();
    void DISTRIB_QPAR();
    void BUSCA_CCU_QPAR();
    void SIGE_SUST_QPAR();
    void BUSCAREST_MUA_QPAR();
    void PAR_SUST_QPAR();
    // lines.cpp
    void LINE_ENTRY();
    bool TABLA_LEY2381();
    void CREA_CPBTE_ama();
    void DATOSMLQ_();
    void GRABARMCN_QPAR();
    void equivalent_cost_centre();
    void add_voucher(const std::string& v);
    std::string line_description();
    void keep_line();
    void Por_ppr();
    bool accrued_difference();
    // current_account.cpp
    void POR_CCH();
    void vercchcuenta();
    void CCH_CONCEPTO();
    void VER_IPF();
    // distribution_payroll.cpp
    void DISTRIB_QPAR_MLQ();
    void DISTRIB_AMA_MLQ();
    bool DistribQMLQD_QPAR();
    bool DistribQMLQD_();
    bool spread_over_payroll(bool parafiscal);
    void PROPOR_QMLQD(std::size_t i, double entry, double given);
    // distribution_templates.cpp
    void CARGAQLDNOMX_();
    void DISTRIB_QPAR_DNOM();
    void DISTRIB_AMA_DNOM();
    void DISTRIBUIR_QLDNOMX();
    void CARGAR_EST_MULTI(const QldnomxEntry& line);
    // distribution_single.cpp
    void DISTRIBUIR_QPAR();
    void DISTRIB_AMA();
    void Distribuir_AMA();
    void VERIFICA_DNOM_QPAR();
    void VERIFICA_DNOM_AMA();
    void CARGADNOM_QPAR();
    void CARGADNOM();
    void CARGA_QDNOX_qpar();
    void CARGA_QDNOX();
    void CARGA_QDNOX_MLQ();
    void CARGAR_EST_qpar();
    void CARGAR_EST_AMA();
    void verify_template(bool parafiscal);
    void select_template(bool parafiscal);
    void load_template_lines(bool parafiscal);
    void share_out(bool parafiscal);
    void lay_share(bool parafiscal);
};

}  // namespace DEMLA
