// The export of the accounting movement (MCN) to the employer's ledger as flat files: the
// driver DEMLA::EXPMCN and its run context, shared by the driver's routines and the field
// engine that lays out each line.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/expression.h"
#include "runtime/sql.h"
#include "runtime/table.h"

class McnTable;

namespace DEMLA {

class ExportFiles;
class SortedMovement;
namespace policy {
struct ColumnBranch;
}

// One line held by structure (or waiting for its pair), with its amounts.
struct QcontabEntry {
    std::string ESTRUCTURA, DESCRIPCION, R;
    double DEBITO = 0, CREDITO = 0;
};
// The structure values of one movement line.
struct PctoRecord {
    std::string UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION,
        SUCURSAL, PROYECTO, NIVEL, DIVISION, CLASE_EMP;
};
// One native voucher line of the queue QMCHH: the sixteen fields of its accumulation key,
// then what the line carries.
struct QmchhEntry {
    std::string COMPROBANTE, CUENTA, UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO,
        PRODUCTO, SECCION, SUCURSAL, PROYECTO, TIPO, N_CHEQUE, DIVISION;
    std::string DOCUMENTO, DETALLE, MONEDA, CPTORETEN, REFERENCIA2, REFERENCIA1, BANCO_G,
        SUCURSAL_G, CTA_BCO_G, AUXILIAR, NIVEL, IDSEDE, CNSPUC, CPTCONVENIO;
    double VALOR = 0, CANTIDAD = 0, TASA = 0, VALOROTRO = 0, VALORBASE = 0, PORCENTAJE = 0;
    rt::Date FECHACTABLE{};
    // The key as one text in the order of the fixed-width group.
    std::string key() const;
    // The same key held short (QueueKeyLess orders and matches it as key() would be).
    std::string queue_key() const;
};
// The queue's order of two short keys: their fields compared as if each were padded with
// blanks to its width.
struct QueueKeyLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
// A queued line held small: its texts one after another in one string, its numbers apart (a
// large company's month queues over a hundred thousand lines).
struct PackedQmchh {
    explicit PackedQmchh(const QmchhEntry& e);
    QmchhEntry unpacked() const;
    std::string_view text(std::string QmchhEntry::*field) const;
    double VALOR = 0, CANTIDAD = 0, TASA = 0, VALOROTRO = 0, VALORBASE = 0, PORCENTAJE = 0;
    rt::Date FECHACTABLE{};

  private:
    static constexpr std::size_t kTexts = 30;
    std::string texts_;
    std::array<std::uint32_t, kTexts> ends_{};  // where each text ends in texts_
};
// One voucher of the native batch (QMCH).
struct QmchEntry {
    std::string COMPROBANTE, REFERENCIA1, REFERENCIA2;
    rt::Date FECHACTABLE{};
};
// One AFES amount of the company lines.
struct QafesEntry {
    std::string COMPANIA, CCOSTO, CUENTA, AFES;
    double VALOR = 0;
};

// One payable line being accumulated (QFCT): its third party and imputation, then what the
// first line gave and the sums.
struct QfctEntry {
    std::string IMPUTACION, NIT;
    rt::Date F_FACTURA{};
    double VALOR = 0;
    std::string UBICACION, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION, SUCURSAL, NIVEL,
        PROYECTO, IDSEDE, DBCR, TP_IMPT, TIPOTER, COMPROBANTE, CPTORET, IND_APLICA, NC, INDMODULO,
        CPTCONVENIO;
    double CANTIDAD = 0;
    std::string EMPLEADO;
};

// The fields of the native line MCPTXT by their numbers.
namespace McptxtField {
enum : int {
    TIPREG = 1,
    COMPROBANTE,
    DOCUMENTO,
    ANO,
    MES,
    FECHACTABLE,
    REFERENCIA1,
    REFERENCIA2,
    DETALLE,
    UBICACION,
    CUENTA,
    IDTERCERO,
    DETALLEMCH,
    VALOR,
    CANTIDAD,
    TIPO,
    MONEDA,
    TASA,
    VALOROTRO,
    VALORBASE,
    PORCENTAJE,
    CPTORETEN,
    REFERENCIA2MCH,
    REFERENCIA1MCH,
    CCOSTO,
    AREA,
    DPTO,
    GRUPO,
    SUBGRUPO,
    PRODUCTO,
    SECCION,
    SUCURSAL,
    BANCO_G,
    SUCURSAL_G,
    CTA_BCO_G,
    N_CHEQUE,
    PROYECTO,
    NIVEL,
    IDSEDE,
    CNSPUC,
    TIPOTER,
    IND_APLICA,
    CPTORET,
    PORCENT,
    EMPLEADO,
    DIVISION
};
}  // namespace McptxtField

// The run context: every local of one export run. Made fresh at the start of each call of
// EXPMCN and released on every way out.
struct ExportRun {
    ExportRun();
    ~ExportRun();
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // ---- Settings, by the key as read (a suffixed key by its base and the suffix's kind:
    // "Tosk:Afes+P" for the policy's, "+C" the voucher's, "+CF" voucher and payment form).
    // Looked up by any text without a key made of it.
    std::map<std::string, std::string, std::less<>> settings;
    std::string S(std::string_view id) const;  // the value as stored
    double N(std::string_view id) const;       // as a number (blank or not a number: 0)
    bool is(std::string_view id, std::string_view v) const;  // upper-cased, clipped equals
    std::uint8_t VISUALIZAR = 0;                             // "Demla:ExpMCN"
    int NATIVA = 0;                                          // the export mode
    std::string COMP_CHEQUE;                                 // "Tosk:CompCheques" + voucher
    std::string CONTESPUNO;                                  // the SISTEMA UNO switch of the mode
    std::string ESTRUCTURA_ARCH;                             // structure of the multiple files
    std::string DESCRIPFIN_POL;  // description of the difference and AFES lines
    std::uint8_t MULTIPLES = 0, MULTIPLES_COMP = 0;
    int VALIDO = 0;
    long NROMCN = 0;
    std::string politica;  // loc:politica, the policy being exported
    std::string politicaOri;

    // ---- Numbering.
    std::string nrodocto, SECUENCIA, nrodoctoT, consecutivo, consecutivoIni, consecutivo2;
    std::string McnDocto, ExpMcnNeto, Secuencia, TipRmpto, TpCns, GrbConsec, CnsxCbte, X = "0";
    std::int32_t DoctoRef = 0, TopeCns = 0, cnsTope = 1, TOPE = 0, CNSREF = 1, ENCABEZAR = 0;
    std::int32_t CnsProveedor = 0, headers = 0;
    std::uint8_t DebugCns = 0;
    std::string cns_type = "M", cns_class = "M";  // the consecutive's key ends in these
    // Document copies.
    std::string NIT_C, CCOSTO_C, DOCTO_REF_C, EMPLEADO_C, DPTO_C, AREA1, PROYECTO1, CUENTA_C;
    std::string COD_CONTABLE1;  // the account the line just shaped took

    // ---- Group state.
    rt::RecordSnapshot RGT;  // the first row of the group
    double W_VALOR = 0, tdb = 0, tcr = 0, W_horas = 0, TASADIST = 0;
    double TOTAL_DB = 0, TOTAL_CR = 0;  // the policy's totals (Total_db, Total_cr)
    std::string RPMTO, RPMTO_ANT, RPMTO_ACT, NIT1, CUENTA, INI_POL, tipocta;
    rt::Expression break_expression;
    std::int32_t TOP1 = 0, ERROR_CUENTA = 0, INICIO = 0;
    bool DONE = false;
    long QPLT_index = 0, progress = 0, mcn_rows = 0;
    std::string totals_filter;
    // The movement in the policy's order when the program sorts it; null while the
    // database's ordered read gives it.
    std::unique_ptr<SortedMovement> sorted_mcn;
    bool next_mcn();
    std::string group_concept;
    // Sums of the groups written (what the host reports).
    double written_db = 0, written_cr = 0;

    // ---- Lines and queues.
    std::string ARC_R, MCPTXT, AFESTXT, Val_A, MODULO, CNS_SAP, CNS_NUEVO;
    std::string SQL;  // the SQL buffer
    std::vector<QcontabEntry> QCONTAB;
    std::vector<std::string> QCONTABS;
    std::vector<QafesEntry> QAFES, QCCOA;
    std::unique_ptr<ExportFiles> files;
    long file_number = 0;
    bool kept_file = false;
    std::string ESTRUCTURA, ESTRUCTURA_DESC;
    double st_db = 0, st_cr = 0;
    std::vector<std::pair<std::string, std::string>> held;  // pairing: key, line
    std::string PLX_DESCRIPCION;
    PctoRecord PCTO;
    std::string MCPTXT_CUENTA;   // the account under review
    std::string INDICES;         // its index names, upper-cased, run together
    std::string structure_mode;  // "S", "I" or "ITH" while the structure check runs  // the policy
                                 // field being evaluated (Tipo_Documento)
    bool failed = false;         // a failure that stops the run: nothing is put in place

    // ---- The native road (the employer's own ledger and the outside ledgers).
    // In key order; equal keys as they came.
    std::multimap<std::string, PackedQmchh, QueueKeyLess> QMCHH;
    std::vector<QmchEntry> QMCH;
    std::string LOC_COMPROBANTE;  // "%" and the line's voucher, for the voucher patterns
    long restrictions_taken = 0;
    long index_count = 0;       // 0: the account's own index rows; 1: the company's
    std::string IMPUTACION;     // the imputation the company's index rows are read for
    bool account_flag = false;  // an account of the ledger without its index
    bool third_party_flag = false;
    rt::Date period_end{};      // the accounting period's end date (CPC)
    std::string batch_number;   // the provisional batch number of the lines
    long long last_unique = 0;  // the last unique number taken in the run
    long voucher_counter = 0;   // LOC:MCPDOCUMENTO#
    long lines_passed = 0, vouchers_passed = 0, payables_passed = 0;
    bool batch_written = false;      // the batch is in MCP and MCH
    bool batch_cancelled = false;    // an account error: no batch, no call
    std::string group_nit;           // the third party of the group's first row
    bool group_nits_differ = false;  // a later row of the group has another one
    std::string group_other_nit;     // the first such other third party
    // The payables of the run: the queue in order of third party and imputation, and the
    // payable being written with its instalments.
    std::vector<QfctEntry> QFCT;
    long payable_counter = 0;
    long long last_payable_clock = 0;  // the clock part of the last payable key taken
    std::string payable_class;         // LOC:CLASE
    // A field of MCPTXT by its number (1 to 49), as it stands, and as a number.
    std::string mcptxt(int field) const;
    // The same field as it stands in MCPTXT, without the blanks that pad it to its width.
    std::string_view mcptxt_text(int field) const;
    void index_mcptxt();                      // after MCPTXT changes
    std::vector<std::size_t> mcptxt_offsets;  // byte of each character of MCPTXT, then its end
    bool mcptxt_ascii = false;                // MCPTXT is plain ASCII: no offsets kept
    std::size_t mcptxt_chars() const;         // characters of MCPTXT
    std::size_t mcptxt_byte(std::size_t character) const;  // where a character starts
    double mcptxt_number(int field) const;
    std::string gp(std::string_view id) const;  // a mode-2 setting, + payroll when so read
    // One procedure call sent through `through`, kept in the outcome: the driver's error
    // text, blank on success. A failed call, or a procedure name that is not an identifier
    // (then nothing is sent), is counted.
    std::string call_procedure(rt::Table& through, const std::string& procedure,
                               const std::string& sql);
    // The same for a call whose answer nothing waits for: on a server it goes with the next
    // statement, ahead of it, and `ended` is told its error text then (at once anywhere else,
    // and in debug mode); it must send nothing.
    void call_procedure_ahead(rt::Table& through, const std::string& procedure,
                              const std::string& sql,
                              std::function<void(const std::string&)> ended);
    bool last_call_ok = true;
    // The accounts' rows read while the lines are queued, by account.
    std::map<std::string, rt::RecordSnapshot> queued_accounts;
    bool queued_account();
    // The calls of the voucher being passed go in one transaction, committed again every
    // tenth of a second: each call stays its own unit, and another process's write waits for
    // one of these commits, never for a whole voucher.
    std::optional<rt::Transaction> voucher_calls;
    std::chrono::steady_clock::time_point calls_since{};
    void begin_voucher_calls();
    void end_voucher_calls(const std::string& record);
    void voucher_line_passed(const std::string& record);
    // The chart's accounts as the pass of the vouchers or the payables last read them (none:
    // not in the chart), by code. The pass changes the chart only through an account's index
    // procedure, after which that account is read again. Forgotten when a pass begins and
    // when a record's calls are undone.
    using PassRows = std::unordered_map<std::string, std::optional<rt::RecordSnapshot>>;
    PassRows pass_accounts;
    void forget_pass_rows();
    const QmchhEntry* checked_line = nullptr;  // the line the native check is on

    // ---- The field engine's frame (legal/policyexport/).
    std::string PALABRA;             // the word of the current field, at most 500 characters
    std::unique_ptr<McnTable> RGTR;  // RGT as a record buffer while a line is laid out
    mutable std::unique_ptr<McnTable> RGT_FIELDS;  // RGT's fields by name (rgt, set_rgt)
    // The concepts with a row of "Exp:EnviarHoras" (codes upper-cased); read once a run.
    std::vector<std::string> hours_concepts;
    bool hours_concepts_read = false;
    bool hours_every_row = true;    // the list could not be read or compared: search each row
    std::int32_t PI_ = 1, PF_ = 1;  // start and length of the part of a column value taken
    std::int32_t PI = 1, PF = 0;    // next free column and last column of the field
    std::string TIPOCAMPO;
    double ANO = 0, MES = 0, DIA = 0;  // the date being written
    std::int32_t SINDICE_ = 0, X_ = 0, ENTERO_ = 0, DECIMAL_ = 0, incta_ = 0;
    std::string cta;  // the masked account
    std::string NumStr;
    double NumStrD = 0, neto = 0, netoJD = 0, NHORA = 0;
    double TOTAL_CONTROL = 0;          // tdb + tcr as the value formats last stored it
    std::string Cod_contable;          // the account the account column printed
    std::string INDICE, DATO;          // structure index and code for the structure lookups
    std::string EMPLEADO2, EMPLEADO3;  // employee of the last bank and cheque numbers
    std::int32_t CNS_BCOG = 0, CNS_CHQ = 0;
    std::string INI;  // class of the line's account ("DIF_TASA")
    double TASA_PROM = 0;
    std::string CONSESP, FORMATO;  // "consecutivoJD2"
    std::string GRUPO_CIA;         // company code the GRUPO column leaves
    bool fixed_width = false;      // set by the number formats that fill the width
    std::string DESC_UP;           // the field's description, clipped and upper-cased
    std::string NOM_UP;            // the field's name, clipped and upper-cased
    std::u32string LINE;           // ARC:R by characters while the line is laid out
    std::size_t LINE_USED = 0;     // columns of LINE written on the line (blanks beyond)
    // The employees and third parties the field engine read by a key, kept from line to line
    // (policy::kept_read): the lines of one employee come together.
    struct KeptRead {
        bool found = false;
        rt::RecordSnapshot row;  // the buffer as the read left it
    };
    std::map<std::string, KeptRead> KEPT_READS;
    // A policy's field rows, read once in the run and laid out again for every line: each row
    // as PLX landed it with what depends on it alone (its description and name clipped and
    // upper-cased, its column and that column's branch).
    struct PolicyField {
        rt::RecordSnapshot row;
        std::string description, desc_up, nom_up, column;
        const policy::ColumnBranch* branch = nullptr;
    };
    std::map<std::string, std::vector<PolicyField>> POLICY_FIELDS;  // by policy
    std::vector<PolicyField> PLX_UNKEPT;  // the rows of a read that failed part way
    std::string branch_field;             // the movement column of the branch being run
    // The voucher keywords' state: the export's voucher number, the line's period key for
    // CBTN, the start switch of "consecutivoI", the fortnight code and month name last given.
    std::string CBTcns, PERIODO_CBT, INI_CONS, PERIODO_, MES_DES;

    // ---- The field engine: the record builder, the formats, the defaults.
    void VRH_LONGITUD();
    void placement();
    void account_table_keywords();
    void EvaluarNum();
    void ajustar_zeros();
    void EvaluaTipo();
    void EvaluarNit();
    void EvaluarIdter();
    void Val_Defe();
    void VALORES_DOCTO();
    void bank_number(bool cheque);
    // The word each column branch starts from.
    void start_comprobante();
    void start_documento();
    void start_cuenta();
    void start_fecha();
    void fecha_texto();
    void start_docto_ref();
    void start_idtercero();
    void start_nit();
    void start_valor();
    void start_tipo();
    void start_ano();
    void start_mes();
    void start_dia();
    void start_mes_n();
    void start_periodo_n();
    void start_ccosto();
    void RevCCO_EQV();
    void InterUno();
    void RevCCO_ENC();
    void DscCod_Fiscal();
    void start_base();
    void start_factor();
    void start_tasa();
    void start_vlrotramnd();
    void start_horas();
    void start_grupo();
    void start_ind_aplica();
    void start_cdg_ccf();
    void start_column();  // the cut of the column of the branch's own name
    void nivel_estructura();
    // Structure and account-class keywords.
    void NIVEL_MARVOC();
    void COD_ESPECIAL();
    void SUBDIVISIONPSL();
    void PorCtaCble();
    void SECCIONAX();
    void SeccionDorin();
    void SeccionMurv();
    void SECCIONSAP();
    void SECCION_MARVOC();
    void ELEMENTOPEP();
    void ProyecDorin();
    void ProyectMurv();
    void Proyec1UNOE();
    void PROYECTOSAP();
    void PROYECTOSTR();
    void PROYECTO_SAP();
    void TIPOAX();
    void CODIGO_SAP();
    void PRODUCTO_SAP();
    void PRODUCTO_SAP2();
    void MOVTO_CO();
    void SUCURSAL_SAP();
    void UBICA_SUBGRUPO();
    void MNJ_UBICACION();
    void UBICACION_SAP();
    // Date keywords.
    void FECHACIERRE();
    void Fecha();
    void FechaJuliana();
    // NIT keywords.
    void U_Devide01();
    void NIT_ALTERNA();
    void ACREEDOR();
    void CLAVE_REF1();
    void LicTradNum();
    void U_DeviDe01();
    void PREF_NIT();
    void ID_NIT();
    void U_Devide02();
    void U_DeviDe3();
    void CondNit();
    void CondNit2();
    void CondNit3();
    void CAMPOSPRO_TIPOID();
    void BUSC_PRO();
    // Account alignment.
    void EvaluarCuenta();
    // Keyword routines (legal/policyexport/alpha.cpp, structure_desc.cpp, costcentre.cpp).
    void VALORES_ALFA();
    void DESC_ESTRUCT(), SUBG_NIT(), SUBG_RAZONSOCIAL(), Cebes(), Cebes2(), Cod_FiscalAX3(),
        Con_Macola(), Controlling(), Controling(), DPTODES();
    void CCOSTO_CTAM(), CCOSTO_99(), MVTO_CCO(), CCOSTO_MARVOC(), CCOSTO_BRONTEL(), CCOSTO_0(),
        CCOSTOSTR(), CCOSTOSAP2(), CCOSTOSAP3(), CCOSTOJDEDWARDS(), CCOSTO_CTA(), CostingCode();
    void BASE_COND(), BASE_COND1(), BASE_COND2(), FACTOR_COND(), CPT_RFTE(), DESCRIPCIONCPT(),
        CONDI_CTA(), CONDI_CODFISCAL();
    void CLAVESAP(), CLAVESAP2(), CLAVESAP3(), TIPOTERCEROAX(), PERFIL_DYNAMICS(),
        DESCRIP_DYNAMICS(), COD_COMPANIA(), COMPANIA2(), FORMA_PAGOAX(), FORMA_PAGOAX2(),
        MONEDA_HSL(), TIPO_TERCEROEXC0(), TIPO_TERCEROEXC02();
    void PRESTAMO_F(), PRESTAMO_S(), MES_LETRA(), EvaluaValor(), EvaluarEmp();
    void EvaluarEMV(), Cod_FiscalAX1(), Cod_FiscalAX2(), CAMPOSPRO(), NIT_ALTERNAVAL(),
        NIT_ALTERNAVAL2(), NITCOND(), EMPCOND(), TIPO_NIT();
    void DOCUMENTO_ESP(), TRANSCODE(), DescripcionAX(), CONDICIONDES(), MEMO(), REF1(),
        DESPERIODO(), COND_CAMPO(), RevIndInicio();
    void PorTipoTercero(), CuentaLibroMayor(), SuortName(), TipoTerceroSAP(), CUENTA000(),
        SHORTNAME(), SHORTNAME2(), SHORTNAME3(), SHORTNAME4(), CUENTASAP(), CtaTipTercero(),
        CtaTipTercero2(), U_HBT_IMPUESTO(), Cuenta_AC(), CUENTAFPEN();
    void CuentaAX(), CuentaAX3(), CuentaAXP(), CATEGORIAAX(), Cuenta2LibroMayor(),
        CuentaDivergente(), Cod_FiscalAX(), CuentaGP(), CuentaGPI(), CUENTAGP2(), PEXOL(), PEXOL2(),
        PEXOL3(), PEXOL4();
    void MASCARA(), MASCARA1();

    // ---- The routines.
    void run();
    void read_settings();
    void OPENARCHIVOS();
    void BORRAR_ANTERIOR();
    void CERRARARCHIVOS();
    void EXP_MCN();
    void read_numbering();
    void PROCESA_POL();
    void SIGUIENTE_MCN();
    // The row's "Exp:EnviarHoras", searched only for a concept that has a row of it.
    std::string hours_variable();
    void read_hours_concepts();
    void GRABA_LINEA();
    void OPEN_POL();
    void REVISA_POL();
    void CONSECUTIVOS();
    void TOPE_DOCTO();
    void ENCABEZADO1();
    bool ACTUALIZA_CONSECUTIVO();
    void ACTULICE_CONSECUTIVO2();
    void VERSIGNO();
    void TOTALIZA_MCN();
    void REVISA_ESTRUCTURA();
    long INDICESCUI();
    void VERIFICAINDICES();
    bool BUSCA_CUE();
    void LEE_VGSD(const std::string& index_name);
    void blank_handling(bool& write);
    void GRABAARCHIVOS();
    void line_count_check();
    void NOMBRE_ARCHIVO();
    void per_structure_writer();
    void write_structure_file(const std::string& structure, const std::string& description);
    void held_lines_at_end();
    void GRABA_AFES();
    void AFES_();
    double convert(double value, const std::string& account);
    void closing_lines();
    std::string final_company_line(const std::string& company) const;
    void FINAL_UNO();  // the SISTEMA UNO closing line: the company's again
    void structure_header();
    bool add_line(const std::string& line);  // to ARC, or ARC1 in a cheque-voucher run
    void NUEVO_CNS();
    void EVALUAR_TIPODOC();
    void CARGAR_CPT();
    // The field engine (legal/policyexport/record.cpp).
    void CONFORMA();
    // The policy's field rows in order (read at the policy's first line); null when the read
    // could not start.
    const std::vector<PolicyField>* policy_fields();
    // The SISTEMA UNO records (legal/export/uno.cpp).
    void INICIO_UNO();
    void ENCABEZADO_CIA();
    void CONFORMA_UNO();
    std::string uno_company() const;      // "Tosk:Compania", three digits
    std::string uno_period_date() const;  // the period's end date as YYYYMMDD
    std::string uno_consecutive() const;  // the running consecutive, seven digits
    bool uno_cheque_voucher() const;      // the run writes ARC1
    bool uno_file_open() const;           // the run's single file is open
    void uno_grow_observation();          // the observation gains the period date
    void advance_consecutive();           // the running consecutive moves by one
    std::string OBSERVACION;              // LOC:OBSERVACION
    bool observation_started = false;
    void ValidarQMCH();
    void VERNATIVA();
    void EJECUTARSTORES();
    // The native road, in legal/export/ by theme.
    void PasarMCH();
    void PASAR_PCTO();
    void VERREF();
    void STORE_PUC();
    void VERrefCTL();
    void INDICES_FALT(bool& error);
    void INDICES_SOBR(bool& error);
    bool BORRAR_MCPMCH();
    // A voucher header made before its lines (see queued_vouchers()): the header's row as
    // CreaMCP left it, and what its lines take from it.
    struct OpenVoucher {
        QmchEntry entry;
        rt::RecordSnapshot header;
        std::string MCPCNS, DOCUMENTO;
    };
    bool queued_vouchers(std::vector<OpenVoucher>& out);
    bool open_vouchers(std::vector<OpenVoucher>& vouchers);
    bool close_vouchers(std::vector<OpenVoucher>& vouchers);
    bool write_lines(const std::vector<OpenVoucher>* vouchers = nullptr);
    bool add_held_lines(std::vector<rt::RecordSnapshot>& held);
    bool ACTMCP();
    bool total_voucher(const QmchEntry& v, bool by_date, bool by_reference, bool update_lines);
    bool CreaMCP(QmchEntry& v);
    bool number_lines_mode4();
    std::string unique_number();
    // Inserts t's buffer under a new number in `field` (unique_number(), or `next` when
    // given); a duplicate takes the next number, at most a hundred times.
    bool insert_unique(rt::Table& t, rt::CString<41>& field, const char* what,
                       const std::function<std::string()>& next = {});
    std::string batch_filter(bool short_form) const;
    void REVISAR_PUC();
    void REVISA_TERCEROS();
    void GRABTESORERIA();
    bool VERQFCT();
    bool CREARFCT(const QfctEntry& q);
    bool CREARFCTI(const QfctEntry& q);
    bool payable_totals();
    bool ACT_FACT();
    void STORE_SALDOS();
    void INTERFASE_MCP();
    void STORE_MCP();
    void INTERFASE_MCH();
    void CNSPUC_MCH();
    void STORE_MCH();
    void INTERFASE_FCT();
    void STORE_FCT();
    void INTERFASE_FCTI();
    void CNSPUC_FCTI();
    void STORE_FCTI();
    void SP_MCP();
    void SP_FCT();
    void show_exporter_result(const std::string& result);

    // A failure that stops the run (a trace line, counted).
    void stop_run(const std::string& text);
    // A file of the run that could not be written: the failure, and the file's words for it.
    void file_failed(const std::string& text);
    std::string rgt(std::string_view field) const;  // a field of RGT as text
    void set_rgt(std::string_view field, std::string_view value);
};

// Lays out one line of the current group into ARC_R (the field engine's place); tests hand
// their own.
using LineBuilder = std::function<void(ExportRun&)>;
// Installs a line builder in place of the field engine (an empty one removes it).
void set_line_builder(LineBuilder builder);
// Runs the installed line builder; false when none is installed.
bool run_line_builder(ExportRun& r);

// One file the last export put in place.
struct ExportedFile {
    std::string name;
    long lines = 0;
};
// What the run's last export did, for the host.
struct ExportOutcome {
    bool ran = false;        // false: refused before any file or table was touched
    bool generated = false;  // some line was exported
    std::string refusal;
    std::vector<ExportedFile> files;
    long lines = 0;
    double debits = 0, credits = 0;  // the groups written
    long failures = 0;
    std::vector<std::string> always_lines;  // the trace lines written whatever the switch
    // The failures in the office's words, each once: what it is about (the account, the third
    // party, the batch) and what to do. The screen shows these; the trace keeps its lines.
    std::vector<std::string> problems;
    int mode = 0;                    // the export mode of the run
    bool ordered_in_memory = false;  // the program, not the engine, put the rows in order
    // The native batch written: one voucher each, and the procedure calls in their order.
    struct Voucher {
        std::string type, number, batch;
        long lines = 0;
        double debits = 0, credits = 0;
    };
    std::vector<Voucher> vouchers;
    long payables = 0, instalments = 0;
    struct Call {
        std::string procedure, statement, error;  // error blank: the call succeeded
    };
    // Every call when the run keeps them all (keep_every_call()); otherwise the failed ones
    // and the last, so a run of a large company does not hold each call's statement.
    std::deque<Call> calls;       // grows without copying what it holds
    long calls_made = 0;          // every call of the run, kept or not
    long calls_failed = 0;        // those among them that failed
    bool every_call_kept = true;  // calls holds every call made
    void add_call(Call call);
    // The last call failed after all (an error the procedure left in its table).
    void last_call_failed(std::string error);
    std::string exporter_message, exporter_state;
    std::string end_text;  // the progress text the run ended with
};
const ExportOutcome& last_export();
// What an export wrote, as the office reads it: each file with its lines, each failure in
// its words (a failure with none named says its detail is in the trace), then the written
// groups' debits and credits when the run ended with no failure.
std::vector<std::string> export_summary(const ExportOutcome& run);
// The outcome the run in progress fills (the export's own routines).
ExportOutcome& current_outcome();
// Settings the next exports take as given, by key, instead of their stored parameters (which
// are then neither read nor changed); empty for none. One per process.
std::map<std::string, std::string>& run_settings();
// Whether the next exports keep every procedure call in their outcome (the default) or only
// the failed ones and the counts (a caller that neither lists nor reports each call). One per
// process.
bool& keep_every_call();
// A trace line written whatever the trace switch, also kept in the outcome.
void trace_always(const std::string& text);
// A failure of the run in the office's words, kept once in the outcome's problems.
void office_problem(const std::string& text);

// The export mode the run will take ("Tosk:NativaMCH", per voucher when "TOSK:MnjNatComp" is
// "S"), read as the driver reads it.
int native_mode();
// A per-voucher setting of the driver's general group ("Tosk:CHQPorFecha") equals `value`.
bool voucher_setting_is(const char* key, const char* value);

// The export of the accounting movement: everything comes from the module's globals, the
// context globals and the named parameters, which each run of the desk keeps its own. One
// export at a time per process: another waits for it without holding the UI lock.
void EXPMCN();

}  // namespace DEMLA
