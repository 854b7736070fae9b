// The PILA export (TOSK4:WINEXPMUA_17): one procedure whose routines share the state of one
// run. The struct is the procedure: the window variables, the values of its named
// parameters, the run's work fields and queues, the record buffers and the file
// declarations; each routine is a method. It is also the procedure's window, which never
// opens under the web host.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/queues_params.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/weplo.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/records.h"
#include "runtime/held_writes.h"
#include "runtime/packed_rows.h"
#include "runtime/queue.h"
#include "runtime/replacement_file.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "runtime/window.h"

namespace TOSK4 {

// The web request, 575 characters read as bytes.
struct PilaRequest {
    rt::String<4> ANO;
    rt::String<2> MES;
    rt::String<1> OPERADOR;
    rt::String<20> PRESENTACION, SUCURSAL_, ARP_ENC, NIT_ENC;
    rt::String<1> DV_ENC;
    rt::String<200> EMPRESA_ENC, ARHC;
    rt::String<1> TIP_EXP, TIPAPORT, ORDAPE, TIPO_PLANILLA;
    rt::String<15> AUTORIZACION;
    double VALORAUTOR = 0;  // 8 bytes of an IEEE double, little-endian
    rt::String<20> CNSCAT;
    rt::String<10> PLANILLA;
    rt::String<20> CNSCATI;
    rt::String<10> FECHAPAGO;
    // Takes the request: a short one is blank-padded; the texts are ISO-8859-1.
    void take(std::string_view request);
};
// The request of its fields (the host builds it so): texts in ISO-8859-1.
std::string build_pila_request(const PilaRequest& in);

// A return line of the run: the whole MUA record, the surname and names, and whether it is
// a line of the chosen calendar ("C") or of the corrected return ("A").
struct PilaMuaEntry {
    std::string MUA;  // packed (Winexpmua17::mua_rows): a month's lines in little memory
    rt::String<20> EMPLEADO;
    rt::String<100> APELLIDO;
    rt::String<1> TIPO_LINEA;
};
// A health administrator met in the lines, with its tax id and check digit.
struct PilaEpsEntry {
    rt::CString<7> COD_EPS_ACTUAL;
    rt::CString<11> IDEN_ADM;
    rt::CString<2> DV;
};
// One line of the file being built.
struct PilaLineEntry {
    std::string LINEA;  // up to 693 characters
    rt::String<20> DOCTO_IDENT;
};

struct Winexpmua17;
struct PilaParameter {
    const char* key;
    const char* description;
    const char* type;
    const char* def;
    rt::CString<256> Winexpmua17::*value;
    bool window_only = false;
    std::uint8_t warn = 0;
};

struct Winexpmua17 : rt::Window {
    Winexpmua17();
    ~Winexpmua17() override;

    // ---- Window variables ----
    rt::String<1> OPERADOR;
    std::uint8_t DEBUG = 0;
    rt::String<20> AUTORIZACION;
    rt::String<1> TIPAPORT;
    rt::String<4> TIPO_PLANILLA;
    rt::String<20> PLANILLA;
    rt::String<1> TIPO_PLANILLA_I;
    rt::String<4> ANO_I;
    rt::String<2> MES_I;
    std::int32_t CNSCATI = 0;
    rt::String<20> PRESENTACION;
    std::uint8_t ORDAPE = 0;
    std::uint8_t ABRIR = 1;
    std::uint8_t PARCIAL = 0;
    std::int32_t NRG = 0;
    rt::String<20> SUCURSAL_;
    rt::CString<21> ARP_ENC;
    double DEDUC_ARL = 0;
    rt::String<20> NIT_ENC;
    rt::String<1> DV_ENC;
    rt::String<200> EMPRESA_ENC;
    rt::CString<21> NITSENA, NITICBF;
    rt::String<1> DVSENA, DVICBF;
    rt::String<10> FECHAPAGO;
    std::int32_t AVANCE = 0;  // the progress bar
    // The parameters of the procedure listed in "Tabla de Variables".
    rt::Queue<LqvsvEntry> LQVSV;
    // The thread of the clean-up window last started (0: none).
    int CONTROLES_THREAD = 0;

    // ---- The named parameters, one variable each ----
    rt::CString<256> Operador, nitsena, dvsena, niticbf, dvicbf, ExpMUADebug, ExpMUADebugE,
        BDDestino, Delzersonit, IncCcosto, TablaFndPen, PRFSerAMA, MnjDobleL_SLN, APORTANTES,
        ParafAjustMin, Aplica_CREE, MarkVSP_VST, MnjFechPago, ExpOtroNombre, ExpDoctoCeros,
        GeneraReg3, PlanillaAsis, Mnj_Contrat, Cod_CC_DI, Cod_DP_DI, ExpCausan, VarEmpAdic,
        DebugTime, Res2012, Tipo_Planilla, ExpMUAArc;
    void LEER_VARIABLES(bool window_start);

    // ---- The run ----
    PilaRequest IN;
    std::string REQUEST;  // the second argument
    bool WEB = false;
    rt::Queue<PilaMuaEntry> QMUA;
    rt::Queue<PilaEpsEntry> QEPS;
    rt::Queue<PilaLineEntry> QPLANONW;
    std::string FILTRADO, FILTRADO1, FILTRADO2, FILTRADON, FILTRADON2, ORDEN_LISTA;
    rt::CString<7> PER_PENSION, PER_SALUD;
    bool VSY_FOUND = false, PSS_FOUND = false, BORRADO = false;
    long EVENTS = 0;
    long TRACE_SIZE = 0;
    std::string EMP_TABLE = "EMP";  // EMP as the selection names it
    // The deletion of the earlier correction rows and the rows the writers add are one
    // transaction, committed only once the file is complete.
    std::optional<rt::Transaction> TX;
    long FAILURES_AT_START = 0;

    // ---- The file ----
    long HEADER_COUNT = 0, DETAIL_SEQ = 0, TOTAL_SEQ = 0;
    long TOTAL_EMP = 0;
    double TOTAL_NOMINA = 0;
    std::string EMPLEADO_;  // LOC:EMPLEADO of the count
    std::string T1NW;       // the header record, 359 characters
    // The file being written, put over GLO:ARHC when complete, removed on any other way out.
    rt::ReplacementFile TEMP;
    std::string TEMP_FILE;  // its name

    // The window.
    bool Init() override;
    void Kill() override;
    void TakeAccepted(rt::Control& c) override;
    weplo::Frame frame;
    int rights_sum = 0;
    void CORRECCION_CONTROLES();
    // The owner of the employee table for this thread, from the module's database owner.
    void OWNER_EMP();
    // The header's company name from the branch's generic value "SucursalSegSocial".
    void NOMBRE_SUCURSAL();
    // The branch pick: the branch browse in select mode, its branch into the header data.
    void ELEGIR_SUCURSAL();
    // The calendar of a planilla type and year: found directly, else chosen in the
    // calendar browse (always the browse with `browse`); false when the browse from the
    // entry was cancelled.
    template <class Year, class Month>
    bool BUSCAR_CALENDARIO(const std::string& type, Year& year, Month& month, bool browse);

    // The run's routines.
    void PROCESAR_WEB();
    void PROCESAR();
    // The contract guard over the branch's lines of the month: false, the file refused and
    // why in the outcome, while a line passes its employee's contract.
    bool contract_guard_allows();
    void CLASIFICACION();
    void CARGA_MUA();
    void CARGAR_LINEAS(bool corrected);
    void BUSCAR_EPS();
    void BORRAR_MUAR();
    void PLANILLA_N();
    void ERROR_SQL();
    void GENERA_PLANO_NW();
    // The totals records, the header's count and payroll total of the file in QPLANONW;
    // false when it has no detail line to count (told and counted).
    bool COMPLETE_FILE();
    // The written temporary file put in place of `path` when every line was written, else
    // dropped, the earlier file kept; told, counted and handed to its driver.
    void PUT_IN_PLACE(bool complete, const std::string& file, const std::string& path);
    // The return in several files: the detail lines of QPLANONW from each of `starts` (the
    // health administrators of each part in `eps`), each part a whole file of its own.
    void GENERA_PARTES(const std::vector<std::size_t>& starts,
                       const std::vector<std::set<std::string>>& eps, const std::string& file);
    void TIPO1NW();
    void TOTALES_NW();
    void TOTALES_N2();
    bool ARL_ADMINISTRADOR(std::string& nit, std::string& dv);
    void VERREGISTROTIPO2();
    void GENERA_PLANO_PE();

    // ---- The detail records ----
    PilaRecord T2NW{t2nw_layout()}, T2NWY{t2nw_layout()};
    double SALUD_GUARDADA = 0;        // the line's health rate as it arrived
    long BLANCO = 0, BLANCO_VST = 0;  // the blank-kind flags, for the whole window
    rt::String<2> TIPODOCCOT;         // the employee's PILA document type
    rt::String<1> EXTRANJERO, RESIDENTE;
    rt::String<20> PRIMAPELLIDO, SEGAPELLIDO, PRIMNOMBRE, SEGNOMBRE;
    long DETAIL_FAULTS = 0;  // values that did not fit, correction rows not added
    void TIPO2NW();
    // The name split of surnames and given names into the four name parts.
    void BUSCARAPE(std::string_view apellido, std::string_view nombre);
    void REV_CTR();
    void TIPO2NW_DEE();
    void CIUDAD_DEE();
    void MUAR_NW();
    // Whole amounts and rates into a field of a record: a value that does not fit writes
    // zeros, is traced naming the employee, the field and the value, and fails the export.
    void amount(PilaRecord& r, int field, double v, bool truncated = false);
    void amount(PilaRecord& r, const PilaField& f, double v, bool truncated = false);
    void rate(PilaRecord& r, int field, double v, bool zeros_in_front = false);
    void rate(PilaRecord& r, const PilaField& f, double v, bool zeros_in_front = false);
    void fault(const std::string& record, const PilaField& f, double v);
    // The reference rows read during a run, by their code (the tables do not change while
    // the file is built): a document class's PILA code, a city's department and country.
    struct Place {
        bool city = false, department = false, country = false;
        std::string dpto, pais;
        std::uint8_t idlocal = 0;
    };
    std::map<std::string, std::optional<std::string>> DOC_CODES;
    std::map<std::string, Place> PLACES;
    // The employees read while the lines were loaded, by their code (none: not in EMP), so
    // that the detail builder does not read each one again.
    std::unordered_map<std::string, std::optional<std::string>> EMP_ROWS;  // packed (emp_rows)
    // The forms of QMUA's return lines and of EMP_ROWS's employees.
    rt::PackedRows mua_rows{MUA};
    rt::PackedRows emp_rows{EMP};
    // The employee of the line in MUA's buffer into EMP's; false when EMP has none.
    bool employee_of_line();
    // The PILA code of a document class; "CC" when the class is not in DCT.
    std::string doc_code(std::string_view clase);
    // The nationality chain of a city: its department, then its country (IDLOCAL).
    std::uint8_t country_of(std::string_view city, const char* no_city, const char* no_dep,
                            const char* no_country);
    // The pensioners' file.
    PilaRecord T1PE{t1pe_layout()}, T2PE{t2pe_layout()};
    rt::Queue<PilaLineEntry> QPLAPE;
    long DEPENDANT_FLAG = 0;
    rt::String<20> PRI_APE_CAU, PRI_NOM_CAU;
    rt::String<30> SEG_APE_CAU, SEG_NOM_CAU;
    rt::String<2> TIPO_DOC_CAU;
    rt::String<16> NUM_DOC_CAUS;
    void TIPO1PE();
    void TIPO2PE();
    void PEN_COMPARTIDA();
    void CAUSANTE_DEE();
    void MUAR_PE();
    // Adds MUAR's buffer as a new row: a failure is traced, counted and fails the export.
    void ADD_MUAR();
    // While the detail lines are built: the correction rows held to go in together.
    rt::HeldRows* HELD_MUAR = nullptr;
    // Writes QPLANONW into the temporary file and puts it in place: false when a line
    // could not be written (each traced and counted).
    bool WRITE_FILE();
    void end_run(bool keep);

    void trace(std::string_view text) const;
    // A line or setting at fault, in the office's words, for the outcome's problems.
    void problem(const std::string& words);
    // "El empleado E010 (PÉREZ JUAN)", the name when the company has him.
    std::string employee_words(const std::string& code);
    // The file not written for its lines at fault: the window's notice names each of them;
    // the outcome ends with their count, each one named in its problems.
    std::string faults_notice() const;
    void end_with_faults();
    void debug(std::string_view text) const;
    // A message box in a window run, its trace line under the web host.
    void tell(const std::string& text, const std::string& caption, const std::string& web_text);
    // A stop of the file's writer: told, counted, and the run's correction rows undone.
    void fail(const std::string& text, const std::string& caption, const std::string& web_text);
    void event_pass();
};

// The parameters of the procedure, in their order (the last two only at a window start).
const std::vector<PilaParameter>& pila_parameters();

}  // namespace TOSK4
