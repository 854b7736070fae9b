// The PILA export window: its start-up in both modes, its named parameters, the web request
// and the few buttons of a window run.
#include "common/classification/window.h"

#include <cmath>
#include <cstring>
#include <string>

#include "common/classification.h"
#include "common/params.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/suc.h"
#include "data/tables/vgsd.h"
#include "data/weplo.h"
#include "integrated/flatfile.h"
#include "integrated/flatfile/winexpmua.h"
#include "integrated/parameter_list.h"
#include "integrated/tosk4.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "runtime/threads.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace TOSK4 {

// Runs a PILA export either from a window or from a fixed-width web request, and leaves faults and
// the reason for ending in one outcome that callers can read afterwards. WINEXPMUA_17 clears that
// outcome, hands the request to a Winexpmua17 and runs it. Init reads the parameters and then
// splits: a web run unpacks the request, processes it and opens no window, while a window run sets
// defaults and waits for TakeAccepted. Both ways fill the same members and VAR globals before they
// reach PROCESAR. The outcome belongs to the current run where there is one, and otherwise to the
// whole process.
PilaOutcome& pila_outcome() {
    static PilaOutcome process_wide;
    return rt::run_value_or(process_wide);
}

namespace {

// Besides naming the window, this key is put in WEP.PROCESO, from which the parameter list is
// filled; a change here also changes whose parameters are listed.
constexpr const char* kFlatfileWindowKey = "tosk4:WinexpMUA_17";
constexpr const char* kCaption = "Autoliquidación Integrada - Exportación plano PILA Ver 2023";

// The bytes of `request` from position `from` (1-based), `length` of them, as UTF-8 text.
std::string slice(const std::string& request, std::size_t from, std::size_t length) {
    // Positions count from 1, so slice(r, 5, 2) reads the bytes at indexes 4 and 5. The text must
    // reach at least to the start of the field, which take ensures by padding first.
    return rt::latin1_to_utf8(request.substr(from - 1, length));
}

// A text field of the request: ISO-8859-1 bytes, blank-padded to the field's width.
std::string field_bytes(std::string_view text, std::size_t width) {
    // The text is cut by characters, then converted, then padded. An ñ takes two bytes in UTF-8
    // but one in the request, so padding before the conversion would leave the field short and
    // shift every field after it.
    std::string b = rt::utf8_to_latin1(rt::first_chars(text, width));
    b.resize(width, ' ');
    return b;
}

}  // namespace

// LEER_VARIABLES walks this table and stores each value through the member pointer in its row, so
// a new parameter needs a member and a row but no reading code of its own. The fourth text is the
// default handed to LEERVSV.
const std::vector<PilaParameter>& pila_parameters() {
    using W = Winexpmua17;
    // Built once and shared by every window: the rows hold pointers to members, not to one
    // object's fields, so nothing in them ties them to an instance.
    static const std::vector<PilaParameter> p = {
        {"Tosk4:Operador", "Tipo de operador", "Alfanumerica", "1", &W::Operador},
        {"tosk4:nitsena", "Nit del SENA sin DV", "Alfanumerica", "899999034", &W::nitsena},
        {"tosk4:dvsena", "digito de verif SENA", "Alfanumerica", "1", &W::dvsena},
        {"tosk4:niticbf", "Nit del ICBF sin DV", "Alfanumerica", "899999239", &W::niticbf},
        {"tosk4:dvicbf", "digito de verif ICBF", "Alfanumerica", "2", &W::dvicbf, false, 1},
        {"TOSK4:ExpMUADebug", "Debug de la Exportacion del MUA", "Numerica", "0", &W::ExpMUADebug},
        {"TOSK4:ExpMUADebugE", "Debug de la Exportacion del MUA Por Empleado", "Alfanumerica", "",
         &W::ExpMUADebugE},
        {"Tosk4:BDDestino", "Utiliza Base Datos de Destino", "Alfanumerica", "", &W::BDDestino},
        {"Tosk4:Delzersonit", "Quitar los zeros al Nit de la sucursal ", "Alfanumerica", "N",
         &W::Delzersonit},
        {"Tosk4:IncCcosto", "Incluye centro de costo", "Alfanumerica", "N", &W::IncCcosto},
        {"Autol:TablaFndPen", "Tabla de fondo para Pensionados por cotizantes ", "Alfanumerica", "",
         &W::TablaFndPen},
        {"Tosk:PRFSerAMA", "Servicio Autoliquidacion Parafiscales", "Alfanumerica", "RP",
         &W::PRFSerAMA},
        {"Tosk4:MnjDobleL_SLN", "Maneja doble linea SLN", "Alfanumerica", "S", &W::MnjDobleL_SLN},
        {"TOSK4:APORTANTES", "Aportantes Alto Verdal", "Alfanumerica", "", &W::APORTANTES},
        {"Tosk4:ParafAjustMin", "Parafiscales con ajuste minimo", "Alfanumerica", "S",
         &W::ParafAjustMin},
        {"Tosk:Aplica_CREE", "Aplica CREE", "Alfanumerica", "N", &W::Aplica_CREE},
        {"Tosk4:MarkVSP_VST", "Para marcar VSP , cuando exista Doble Linea y halla VST",
         "Alfanumerica", "N", &W::MarkVSP_VST},
        {"Tosk4:MnjFechPago", "Para colocar Fecha de Pago, Mi planilla en S", "Alfanumerica", "S",
         &W::MnjFechPago},
        {"Tosk4:ExpOtroNombre", "Exportar con la Razon Social del Terceros , Pro", "Alfanumerica",
         "", &W::ExpOtroNombre},
        {"Tosk4:ExpDoctoCeros", "Exporta Documento con Ceros", "Alfanumerica", "N",
         &W::ExpDoctoCeros},
        {"Tosk4:GeneraReg3", "Generar el registro 3", "Alfanumerica", "N", &W::GeneraReg3},
        {"TOSK4:PlanillaAsis", "Generar Planilla asistida", "Alfanumerica", "N", &W::PlanillaAsis},
        {"Fc025:Mnj_Contrat", "Codigo Centro Costo Directo", "Alfanumerica", "N", &W::Mnj_Contrat},
        {"Fc025:Cod_CC_DI", "Codigo Centro Costo Directo", "Alfanumerica", "01", &W::Cod_CC_DI},
        {"Fc025:Cod_DP_DI", "Codigo Departamento Directo", "Alfanumerica", "DI", &W::Cod_DP_DI},
        {"TOSK4:ExpCausan", "Exporta Causante con 9", "Alfanumerica", "S", &W::ExpCausan},
        {"Autol:VarEmpAdic", "Variable Empleado Ibc Adicional", "Alfanumerica", "", &W::VarEmpAdic},
        {"Belsa:DebugTime", "Debug para ver tiempos en Proceso de generacion de novedades ",
         "Numerica", "0", &W::DebugTime},
        {"Tosk4:Res2012", "Aplica Resolucion 2012", "Alfanumerica", "S", &W::Res2012},
        {"Tosk4:Tipo_Planilla", "Tipo Planilla", "Alfanumerica", "E", &W::Tipo_Planilla, true},
        {"Tosk4:ExpMUAArc", "Ruta Archivo Exportacion MUA", "Alfanumerica", "", &W::ExpMUAArc,
         true},
    };
    return p;
}

void PilaRequest::take(std::string_view request) {
    // Cut or padded with blanks to exactly 575 bytes, where the last field ends (566 plus 10, less
    // 1). After this no slice can run past the end, and a short request simply yields blank
    // fields.
    std::string r(request.substr(0, std::min<std::size_t>(request.size(), 575)));
    r.resize(575, ' ');
    ANO = slice(r, 1, 4);
    MES = slice(r, 5, 2);
    OPERADOR = slice(r, 7, 1);
    PRESENTACION = slice(r, 8, 20);
    SUCURSAL_ = slice(r, 28, 20);
    ARP_ENC = slice(r, 48, 20);
    NIT_ENC = slice(r, 68, 20);
    DV_ENC = slice(r, 88, 1);
    EMPRESA_ENC = slice(r, 89, 200);
    ARHC = slice(r, 289, 200);
    TIP_EXP = slice(r, 489, 1);
    TIPAPORT = slice(r, 490, 1);
    ORDAPE = slice(r, 491, 1);
    TIPO_PLANILLA = slice(r, 492, 1);
    AUTORIZACION = slice(r, 493, 15);
    // The deductions travel as the eight bytes of a double, lowest byte first.
    std::uint64_t bits = 0;
    // Takes indexes 514 down to 507, that is positions 515 to 508, pushing the highest byte in
    // first. For 1.0 the bytes arrive as six zeros, F0 and 3F, and the loop rebuilds
    // 3FF0000000000000 whatever the byte order of the machine.
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | static_cast<unsigned char>(r[static_cast<std::size_t>(507 + i)]);
    }
    // Copies the bit pattern without converting the number. In a short request these bytes are the
    // padding, and eight blanks form a tiny but finite double, so the finite test alone would not
    // catch them; hence the length is tested as well.
    std::memcpy(&VALORAUTOR, &bits, sizeof VALORAUTOR);
    // A request that ends before them carries no deductions; nor does a value that is no
    // number.
    if (request.size() < 515 || !std::isfinite(VALORAUTOR)) VALORAUTOR = 0;
    CNSCAT = slice(r, 516, 20);
    PLANILLA = slice(r, 536, 10);
    CNSCATI = slice(r, 546, 20);
    FECHAPAGO = slice(r, 566, 10);
}

// The mirror of take: the widths and their order here have to give the positions read there. A
// change to one field must be made in both, with all later positions moved.
std::string build_pila_request(const PilaRequest& in) {
    // These fifteen fields add up to 507 bytes, so the deductions start at position 508.
    std::string r = field_bytes(in.ANO.str(), 4) + field_bytes(in.MES.str(), 2) +
                    field_bytes(in.OPERADOR.str(), 1) + field_bytes(in.PRESENTACION.str(), 20) +
                    field_bytes(in.SUCURSAL_.str(), 20) + field_bytes(in.ARP_ENC.str(), 20) +
                    field_bytes(in.NIT_ENC.str(), 20) + field_bytes(in.DV_ENC.str(), 1) +
                    field_bytes(in.EMPRESA_ENC.str(), 200) + field_bytes(in.ARHC.str(), 200) +
                    field_bytes(in.TIP_EXP.str(), 1) + field_bytes(in.TIPAPORT.str(), 1) +
                    field_bytes(in.ORDAPE.str(), 1) + field_bytes(in.TIPO_PLANILLA.str(), 1) +
                    field_bytes(in.AUTORIZACION.str(), 15);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &in.VALORAUTOR, sizeof bits);
    // Appended as raw bytes, lowest first. They must not pass through field_bytes, whose text
    // conversion would alter values above 7F.
    for (int i = 0; i < 8; ++i) r += static_cast<char>((bits >> (8 * i)) & 0xFF);
    // With the 515 bytes so far, 20, 10, 20 and 10 more complete the 575.
    r += field_bytes(in.CNSCAT.str(), 20) + field_bytes(in.PLANILLA.str(), 10) +
         field_bytes(in.CNSCATI.str(), 20) + field_bytes(in.FECHAPAGO.str(), 10);
    return r;
}

// Builds the controls and ties them to their variables; the starting values come later, in Init.
// Some are bound to VAR, GLO or WEP, which other windows can see, and the rest to members that end
// with this window.
Winexpmua17::Winexpmua17() : rt::Window(kFlatfileWindowKey, kCaption) {
    using K = rt::ControlKind;
    // The calendar's planilla types, for the period and for the corrected return.
    const std::vector<std::pair<std::string, std::string>> calendar_types = {
        {"I Normales", "I"},
        {"N Correciones", "N"},
        {"A Cotizantes con Novedades Ingreso", "A"},
        {"J Cumplimiento de Sentencia Judicial", "J"}};
    auto& calendar = add(K::DropList, "?GIN:TIPO_PLANILLA_CAT", "Tipo Planilla Calendario:");
    calendar.choices = calendar_types;
    calendar.var = rt::bind_var(VAR.GIN.TIPO_PLANILLA_CAT);
    auto& year = add(K::Entry, "?GLO:ANO_A", "Periodo a generar:");
    year.picture = "@s4";
    year.var = rt::bind_var(VAR.ANO_A);
    auto& month = add(K::Entry, "?GLO:MES_M");
    month.picture = "@s2";
    month.var = rt::bind_var(VAR.MES_M);
    add(K::Button, "?CallLookup", "...");
    // Starts disabled, because the review needs a period. Init enables it when a calendar is
    // already known, and TakeAccepted does so once year and month are both filled.
    add(K::Button, "?Buscar", "Depurar Información").disabled = true;
    auto& operador = add(K::DropList, "?LOC:OPERADOR", "Operador:");
    operador.choices = {{"1-ENLACE", "1"},      {"2-SOI", "2"},     {"3-HMV", "3"},
                        {"4-MI PLANILLA", "4"}, {"5-SIMPLE", "5"},  {"6-APORTES EN LINEA", "6"},
                        {"7-COMPENSAR", "7"},   {"8-ASOPAGOS", "8"}};
    operador.var = rt::bind_var(OPERADOR);
    auto& dbg = add(K::Entry, "?LOC:DEBUG", "Visualizar con ===> TOSK4:ExpMUADebug");
    dbg.picture = "@n1";
    dbg.parameter = true;
    dbg.var = rt::bind_var(DEBUG);
    auto& file = add(K::Entry, "?GLO:ARHC", "Archivo:");
    file.picture = "@s200";
    file.var = rt::bind_var(VAR.ARHC);
    add(K::Button, "?LookupFile", "...");
    auto& kind = add(K::List, "?GLO:TIP_EXP", "Tipo de Exportación:");
    kind.choices = {{"Activos", "1"}, {"Pensionados", "2"}};
    kind.var = rt::bind_var(VAR.TIP_EXP);
    auto& auth = add(K::Entry, "?LOC:AUTORIZACION", "Número  Autorización:");
    auth.picture = "@s15";
    auth.var = rt::bind_var(AUTORIZACION);
    auto& aportante = add(K::List, "?LOC:TIPAPORT", "Tipo de Aportante:");
    aportante.choices = {{"Empleador Normal", "1"},
                         {"Regimen Especial Salud", "3"},
                         {"Cooperativa", "5"},
                         {"Sistema General de Participaciones", "7"}};
    aportante.var = rt::bind_var(TIPAPORT);
    auto& type = add(K::List, "?LOC:TIPO_PLANILLA", "Tipo Planilla Aportes:");
    type.choices = {{"E-Empleados", "E"},
                    {"K- Estudiantes", "K"},
                    {"Y-Independientes", "Y"},
                    {"B-Planilla Piso de Protección Soc", "B"},
                    {"N- Corrección", "N"},
                    {"A- Cotizantes con Novedades Ingreso", "A"},
                    {"J -Cumplimiento de Sentencia Judicial", "J"}};
    type.var = rt::bind_var(TIPO_PLANILLA);
    // From here to ?CallLookup:2 the controls describe the return being corrected;
    // CORRECCION_CONTROLES shows them only for planilla type N.
    auto& number = add(K::Entry, "?LOC:PLANILLA", "Número de Planilla:");
    number.picture = "@s20";
    number.var = rt::bind_var(PLANILLA);
    auto& type_i = add(K::List, "?LOC:TIPO_PLANILLA_I", "Tipo Planilla:");
    type_i.choices = calendar_types;
    type_i.var = rt::bind_var(TIPO_PLANILLA_I);
    auto& year_i = add(K::Entry, "?LOC:ANO_I", "Periodo  Inicial:");
    year_i.picture = "@s4";
    year_i.var = rt::bind_var(ANO_I);
    auto& month_i = add(K::Entry, "?LOC:MES_I");
    month_i.picture = "@s2";
    month_i.var = rt::bind_var(MES_I);
    add(K::Button, "?CallLookup:2", "...");
    auto& presentation = add(K::List, "?LOC:PRESENTACION", "Presentación:");
    presentation.choices = {
        {"Unico", "Unico"}, {"Consolidado", "Consolidado"}, {"Sucursal", "Sucursal"}};
    presentation.var = rt::bind_var(PRESENTACION);
    auto& surname = add(K::Check, "?LOC:ORDAPE", "Orden Apellido ?");
    surname.var = rt::bind_var(ORDAPE);
    add(K::Sheet, "?Sheet1");
    add(K::Tab, "?Tab:Clasificacion", "Clasificación").parent = "?Sheet1";
    auto& option = add(K::Entry, "?WEP:CNFOPCION");
    option.parent = "?Tab:Clasificacion";
    option.var = rt::bind_var(WEP.CNFOPCION);
    auto& classes = add(K::List, "?LIST1");
    classes.parent = "?Tab:Clasificacion";
    // The field each range filters on is the administrator's to look at; the caption's
    // column is headed in words.
    classes.list.columns = {"Prioridad", "Clasificación", "Desde", "Hasta", "Campo", "Rótulo"};
    // Column indexes count from 0, so 4 is Campo. Moving a heading in the list above means
    // changing this number too.
    classes.list.technical = {4};
    classes.list.count = [] { return static_cast<std::size_t>(GLO.QCL.records()); };
    classes.list.row = [](std::size_t i) {
        // Read by reference from the queue and copied into the cells, so drawing a line does not
        // make it the current entry; that is left to fetch.
        const QclEntry& e = GLO.QCL.entry(static_cast<long>(i));
        return std::vector<std::string>{
            std::to_string(e.CNS), bram::classification_words(e.CLASIFICA.clip()),
            e.DESDE.clip(),        e.HASTA.clip(),
            e.CAMPO.clip(),        bram::classification_words(e.PROMPT.clip())};
    };
    classes.list.fetch = [](std::size_t i) { GLO.QCL.get(static_cast<long>(i)); };
    add(K::Button, "?Button4", "Indicar Clasificación").parent = "?Tab:Clasificacion";
    add(K::Tab, "?Tab:Variables", "Tabla de Variables").parent = "?Sheet1";
    auto& params = add(K::List, "?LIST2");
    params.parent = "?Tab:Variables";
    params.list.columns = {"Cambio", "Variable", "Relacion", "Argumento", "Descripcion",
                           "Tipo",   "Dato",     "Default",  "Proceso"};
    // LQVSV belongs to this window, so these callbacks capture it, unlike those of the
    // classification list, which reach the global queue directly.
    params.list.count = [this] { return static_cast<std::size_t>(LQVSV.records()); };
    params.list.row = [this](std::size_t i) {
        const LqvsvEntry& e = LQVSV.entry(static_cast<long>(i));
        return std::vector<std::string>{
            std::to_string(e.CHG), e.IDVARIABLE.clip(),  e.RELACION.clip(),
            e.ARGUMENTO.clip(),    e.DESCRIPCION.clip(), e.TP_VARIABLE.clip(),
            e.DATO.clip(),         e.DATO_DF.clip(),     e.PROCESO.clip()};
    };
    params.list.fetch = [this](std::size_t i) { LQVSV.get(static_cast<long>(i)); };
    add(K::Button, "?Button10", "Procesar");
    auto& open_file = add(K::Check, "?LOC:ABRIR", "   Abrir el Archivo al Terminar");
    open_file.var = rt::bind_var(ABRIR);
    auto& partial = add(K::Check, "?LOC:PARCIAL", "Generar Solamente");
    partial.var = rt::bind_var(PARCIAL);
    // Written as 1 and 0 so that PARCIAL can be tested as a plain condition when the check is
    // accepted.
    partial.on_value = "1";
    partial.off_value = "0";
    auto& count = add(K::Entry, "?LOC:NRG");
    count.var = rt::bind_var(NRG);
    add(K::Prompt, "?STRREG", "Registros");
    add(K::Prompt, "?Group:Encabezado", "Datos del Encabezado");
    auto& branch = add(K::Entry, "?LOC:SUCURSAL_", "Sucursal a Procesar:");
    branch.var = rt::bind_var(SUCURSAL_);
    add(K::Button, "?Button12", "...");
    auto& arl = add(K::Entry, "?LOC:ARP_ENC", "Código ARL:");
    arl.var = rt::bind_var(ARP_ENC);
    auto& deductions = add(K::Entry, "?LOC:DEDUC_ARL", "Deducciones ARL:");
    deductions.picture = "@n-15.2";
    deductions.var = rt::bind_var(DEDUC_ARL);
    auto& nit = add(K::Entry, "?LOC:NIT_ENC", "NIT:");
    nit.var = rt::bind_var(NIT_ENC);
    auto& dv = add(K::Entry, "?LOC:DV_ENC", "Dígito Verificación:");
    dv.var = rt::bind_var(DV_ENC);
    auto& company = add(K::Entry, "?LOC:EMPRESA_ENC", "Empresa:");
    company.var = rt::bind_var(EMPRESA_ENC);
    add(K::Prompt, "?Group:SENA", "Datos SENA");
    add(K::Entry, "?LOC:NITSENA").var = rt::bind_var(NITSENA);
    add(K::Entry, "?LOC:DVSENA").var = rt::bind_var(DVSENA);
    add(K::Prompt, "?Group:ICBF", "Datos ICBF");
    add(K::Entry, "?LOC:NITICBF").var = rt::bind_var(NITICBF);
    add(K::Entry, "?LOC:DVICBF").var = rt::bind_var(DVICBF);
    auto& status = add(K::Display, "?GLO:DESCRIP");
    status.picture = "@s60";
    status.var = rt::bind_var(VAR.DESCRIP);
    add(K::Display, "?GLO:NMBTRB").picture = "@s30";
    auto& bar = add(K::Progress, "?AVANCE");
    bar.var = rt::bind_var(AVANCE);
    add(K::Button, "?BtnPagos", "&Pagos / Deducciones Salud");
    add(K::Button, "?BtnPagos:2", "&Pagos / Deducciones Riesgos");
    add(K::Button, "?BtnControles", "&Controles");
    add(K::Button, "?Close", "Salir");
}

Winexpmua17::~Winexpmua17() = default;

// Written whatever the debug setting; messages meant only for diagnosis go through debug.
void Winexpmua17::trace(std::string_view text) const {
    rt::append_trace_line(text);
}

// Only collects the words. They are shown together by faults_notice, so one faulty line does not
// hide the ones after it.
void Winexpmua17::problem(const std::string& words) {
    pila_outcome().problems.push_back(words);
}

// Gives the employee as it appears in messages, with surname and name in brackets when they are
// found and the bare code when not. The lookup has three outcomes: a row kept by the run, a code
// known to have no row, and a code the run has not met, which is read from the table.
std::string Winexpmua17::employee_words(const std::string& code) {
    // Read from the run's own rows when it has them, the buffer kept as it was.
    const rt::RecordSnapshot kept = EMP.snapshot();
    std::string name;
    const auto known = EMP_ROWS.find(code);
    // An entry that holds no row matches neither branch, so the name stays empty and the table is
    // not asked again.
    if (known != EMP_ROWS.end() && known->second) {
        emp_rows.unpack(*known->second, EMP);
        name = rt::trim(EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip());
    } else if (known == EMP_ROWS.end()) {
        EMP.clear();
        EMP.EMPLEADO = code;
        if (EMP.get(EMP.EMPLLAVE)) name = rt::trim(EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip());
    }
    EMP.restore(kept);
    return "El empleado " + code + (name.empty() ? "" : " (" + name + ")");
}

std::string Winexpmua17::faults_notice() const {
    std::string text = "El archivo plano no se escribió:";
    for (const std::string& p : pila_outcome().problems) text += "\n" + p;
    return text;
}

void Winexpmua17::end_with_faults() {
    // The first reason for ending stands; a later call does not replace it with the count of
    // faults.
    if (!pila_outcome().ended.empty()) return;
    // The number chooses the word: 1 gives "1 falla", 3 gives "3 fallas".
    pila_outcome().ended = std::to_string(DETAIL_FAULTS) +
                           (DETAIL_FAULTS == 1 ? " falla" : " fallas") +
                           " en las líneas de la planilla integrada; corrija lo que se dice de "
                           "cada una y escriba el archivo de nuevo";
}

void Winexpmua17::debug(std::string_view text) const {
    if (DEBUG) rt::append_trace_line(text);
}

void Winexpmua17::tell(const std::string& text, const std::string& caption,
                       const std::string& web_text) {
    // A web run has nobody to answer a notice, so its own wording goes to the trace and the run
    // continues.
    if (WEB) {
        trace(web_text);
    } else {
        rt::notice(text, caption, rt::Icon::Exclamation);
    }
}

void Winexpmua17::event_pass() {
    if (WEB) return;
    // Yields on every hundredth call, so that a long run keeps the window responsive without
    // paying for it on each record. The web run has no window to refresh and leaves at once.
    if (++EVENTS >= 100) {
        EVENTS = 0;
        rt::yield_events();
    }
}

// Can be called again during a run: without window_start it skips the rows marked for the window,
// so what the user typed or the request brought for those is kept.
void Winexpmua17::LEER_VARIABLES(bool window_start) {
    for (const PilaParameter& p : pila_parameters()) {
        if (p.window_only && !window_start) continue;
        // A copy, since the suffix below must not reach the shared table. With contributor type 01
        // the key read is Autol:TablaFndPen01, so the value depends on the record in the MUA
        // buffer at the time of the call.
        std::string key = p.key;
        // The pensioners' fund table is kept by contributor type.
        if (key == "Autol:TablaFndPen") key += MUA.TIPO_COTIZANTE.clip();
        this->*p.value = LEERVSV(key, p.warn, p.description, p.type, p.def);
    }
    // From here the parameters just read overwrite the working members the screen is bound to. A
    // web run therefore takes its request after this call, or its operator would be lost.
    OPERADOR = Operador.str();
    DEBUG = static_cast<std::uint8_t>(rt::to_long(ExpMUADebug.str()));
    NITSENA = nitsena.str();
    DVSENA = dvsena.str();
    NITICBF = niticbf.str();
    DVICBF = dvicbf.str();
}

// Lets a VGSD entry replace the company name for the current branch. SUCURSAL_ must be set first;
// without an entry, or with a blank one, EMPRESA_ENC keeps what it had.
void Winexpmua17::NOMBRE_SUCURSAL() {
    rt::OpenedHere vgsd(VGSD);
    VGSD.clear();
    VGSD.USO = "SucursalSegSocial";
    VGSD.IDENTIFICADOR = rt::clip(SUCURSAL_.str());
    VGSD.IDVARIABLE = "SUC:DESCRIPCION";
    if (!VGSD.get(VGSD.VGSDIDENTIFICADOR)) return;
    debug(" NOMBRESUC_VGSD SUC:SUCURSAl " + SUCURSAL_.str() + " VGSD:DATO " + VGSD.DATO.str());
    if (!VGSD.DATO.blank()) EMPRESA_ENC = VGSD.DATO.clip();
}

// Settles a period against the CAT calendar, by key when the year was typed and by browse when the
// button was pressed. True means the caller may go on and read CAT.CNSCAT from the buffer, so
// nothing may reload CAT in between. It is a template because it serves two pairs of fields, one
// in VAR and one in the window.
template <class Year, class Month>
bool Winexpmua17::BUSCAR_CALENDARIO(const std::string& type, Year& year, Month& month,
                                    bool browse) {
    rt::OpenedHere cat(CAT);
    CAT.clear();
    CAT.TIPO_PLANILLA = type;
    // Leaving the year empty is accepted without a search. CAT was cleared just above, so the
    // caller then picks up a cleared calendar number and not that of an earlier search.
    if (!browse && year.blank()) return true;
    CAT.ANO = year.str();
    CAT.MES = month.str();
    if (!browse && CAT.get(CAT.CATLLAVE)) {
        month = CAT.MES.str();
        return true;
    }
    // The calendar browse of the period: a chosen calendar gives its year and month.
    const int answer = rt::run_with_request(rights_sum, false, rt::kSelectRecord,
                                            [] { run_outside_lookup("BENO1:BRWCAT"); });
    // Reached by the button, or by a typed period that the calendar does not have; in both cases
    // the choice replaces year and month together.
    if (answer == rt::kRequestCompleted) {
        year = CAT.ANO.str();
        month = CAT.MES.str();
        return true;
    }
    if (!browse) {
        // The typed year stays for correction, but the month is blanked so that a pair not in the
        // calendar does not remain on screen.
        month = "";
        // Year may be of either type, so the two addresses are compared as plain pointers to learn
        // which entry gets the focus.
        focus(&year == static_cast<void*>(&ANO_I) ? "?LOC:ANO_I" : "?GLO:ANO_A");
        return false;
    }
    // Giving up a browse the user opened is no error: year and month stay as they were.
    return true;
}

void Winexpmua17::ELEGIR_SUCURSAL() {
    rt::global_request() = rt::kSelectRecord;
    SLCSUC();
    // Without a choice nothing is touched, so the header keeps the earlier branch complete.
    if (rt::global_response() != rt::kRequestCompleted) return;
    SUCURSAL_ = SUC.SUCURSAL.clip();
    // Taken as text with its leading zeros, which the parameter can remove by passing it through a
    // number: 000123 becomes 123.
    NIT_ENC = SUC.NIT.str();
    // Without its leading zeros, when the company asks so.
    if (rt::upper(Delzersonit.clip()) == "S") NIT_ENC = std::to_string(rt::to_long(SUC.NIT.clip()));
    DV_ENC = SUC.DV.str();
    EMPRESA_ENC = SUC.NOMBRE_SUC.str();
    ARP_ENC = SUC.ARP.str();
    // Comes last because it needs the new SUCURSAL_ and may replace the EMPRESA_ENC set two lines
    // above.
    NOMBRE_SUCURSAL();
}

// Brings the correction controls into line with TIPO_PLANILLA. It runs at start-up and again
// whenever the type is accepted, and needs the type already stored.
void Winexpmua17::CORRECCION_CONTROLES() {
    const bool n = rt::upper(TIPO_PLANILLA.clip()) == "N";
    for (const char* c :
         {"?LOC:PLANILLA", "?LOC:TIPO_PLANILLA_I", "?LOC:ANO_I", "?LOC:MES_I", "?CallLookup:2"}) {
        hide(c, !n);
    }
    // Required only while shown; a hidden required field would ask for a value the user has no way
    // to enter.
    if (rt::Control* c = control("?LOC:PLANILLA")) c->required = n;
    if (rt::Control* c = control("?LOC:ANO_I")) c->required = n;
    // Any type other than N goes back to the normal calendar type, so a choice made earlier for a
    // correction does not linger unseen.
    if (!n) TIPO_PLANILLA_I = "I";
}

bool Winexpmua17::Init() {
    // Set before anything else, because the parameter queues at the end of Init are filled by this
    // name.
    WEP.PROCESO = kFlatfileWindowKey;
    // Cancelled until something says otherwise, so an early return does not leave the answer of an
    // earlier window.
    rt::global_response() = rt::kRequestCancelled;
    if (!frame.open(*this, "TOSK4", kFlatfileWindowKey,
                    {"?BtnPagos",        "?glo:ano_a",     "?glo:mes_m",     "?CallLookup",
                     "?Buscar",          "?Glo:Arhc",      "?LookupFile",    "?LOC:AUTORIZACION",
                     "?LOC:PLANILLA",    "?LOC:ANO_I",     "?LOC:MES_I",     "?CallLookup:2",
                     "?Button4",         "?Button10",      "?LOC:SUCURSAL_", "?Button12",
                     "?LOC:ARP_ENC",     "?LOC:DEDUC_ARL", "?LOC:NIT_ENC",   "?LOC:DV_ENC",
                     "?LOC:EMPRESA_ENC", "?loc:nitSENA",   "?loc:dvsena",    "?Loc:NITICBF",
                     "?Loc:dvicbf",      "?Close",         "?BtnPagos:2",    "?BtnControles"})) {
        return false;
    }
    rights_sum = frame.rights_sum;
    // Done before the split so that both modes know which employee table to read.
    OWNER_EMP();
    WEB = rt::upper(rt::clip(WEP.PROCESO_WEB.str())) == "VORN.EXE";
    if (WEB) {
        LEER_VARIABLES(false);
        PROCESAR_WEB();
        // The work is already finished at this point; false keeps the window from opening.
        return false;
    }
    LEER_VARIABLES(true);
    // Set before CORRECCION_CONTROLES is called below, which decides by this type what to show.
    TIPO_PLANILLA = Tipo_Planilla.str();
    // VAR outlives the window, so the whole group is emptied before its three starting values are
    // given.
    VAR.GIN = GinGroup{};
    VAR.GIN.TIPO_PLANILLA_CAT = "I";
    VAR.GIN.ESTADO = "2";
    VAR.GIN.ACCION = "1";
    // On the month the self-assessment works next, read now.
    open_on_self_assessment_month();
    // Tested only after the month has been opened, since that step may set the calendar number.
    if (VAR.CNSCAT != 0) disable("?Buscar", false);
    if (!ExpMUAArc.blank()) VAR.ARHC = ExpMUAArc.clip();
    ABRIR = 1;
    PRESENTACION = "Unico";
    TIPAPORT = "1";
    VAR.TIP_EXP = "1";
    CORRECCION_CONTROLES();
    // The hidden partial generation, shown by Ctrl+F10.
    for (const char* c : {"?LOC:PARCIAL", "?LOC:NRG", "?STRREG"}) hide(c);
    // The key reveals the check alone; the record count and its label appear when the check is
    // marked.
    keys[rt::kCtrlF10] = [this] { hide("?LOC:PARCIAL", false); };
    // The classification list of the module, built without the company structure.
    const std::uint8_t structure = GLO.ACTIVAEMPRESTRUC;
    // Switched off only for the call that follows and then put back, as the setting is global and
    // other modules read it.
    GLO.ACTIVAEMPRESTRUC = 0;
    O_CREARQCL("MUA");
    GLO.ACTIVAEMPRESTRUC = structure;
    O_LLENACOLAVSV(WEP.PROCESO.str());
    fill_parameter_list(LQVSV, WEP.PROCESO.str());
    return true;
}

void Winexpmua17::Kill() {}

// Decides whether employees are read from the current database or from another one. EMP_TABLE
// starts as the plain name and changes only when the other database gives a table name and can be
// attached, so a failure leaves a usable value.
void Winexpmua17::OWNER_EMP() {
    EMP_TABLE = "EMP";
    const std::string owner = SRC_CMB_DB();
    if (owner.empty()) return;
    const auto emp = data::table_in_database(owner, "EMP");
    if (!emp || !data::attach_database(rt::thread_connection(), owner)) {
        // Never the owner's text: only that it could not be reached.
        trace(" EXPMUA" + GLO.CIAUSR.clip() +
              "  OWNER no disponible en la base de datos; las tablas quedan donde estan");
        return;
    }
    EMP_TABLE = *emp;
}

// Update comes first in nearly every branch, since it brings what is on screen into the variables
// the branch then uses. Names are compared exactly as registered, capitals included.
void Winexpmua17::TakeAccepted(rt::Control& c) {
    if (c.name == "?BtnPagos" || c.name == "?BtnPagos:2" || c.name == "?Buscar") {
        Update();
        if (c.name == "?BtnPagos") {
            PG_DEDMUA();
        } else if (c.name == "?BtnPagos:2") {
            PG_DEDMUARP();
        } else {
            WIN_CTL_MUA();
        }
        Reset(true);
    } else if (c.name == "?BtnControles") {
        Update();
        // Its own thread; the window goes on at once.
        CONTROLES_THREAD = rt::START(CONTROLESMUA, 25000);
        Reset(true);
    } else if (c.name == "?Button4") {
        Update();
        rt::Control* list = control("?LIST1");
        const long row = list ? static_cast<long>(list->selected) : 0;
        // Selections count from 1, so 0 is no selection; the upper limit guards against a
        // selection left over from a longer list.
        if (row > 0 && row <= GLO.QCL.records()) {
            GLO.QCL.get(row);
            FRMMUAQCL();
        } else {
            rt::notice("Elija primero la clasificación que quiere indicar", "Revise",
                       rt::Icon::Exclamation);
        }
        // Put in order again because the form may have changed a priority: the highest CNS comes
        // first, so 30 stands above 20.
        GLO.QCL.sort([](const QclEntry& a, const QclEntry& b) { return a.CNS > b.CNS; });
        Display();
    } else if (c.name == "?Button10") {
        Update();
        PROCESAR();
        Display();
    } else if (c.name == "?GLO:ANO_A" || c.name == "?CallLookup") {
        Update();
        // The last argument tells the two controls apart: the entry tries the typed year first,
        // the button goes to the browse.
        if (BUSCAR_CALENDARIO(VAR.GIN.TIPO_PLANILLA_CAT.clip(), VAR.ANO_A, VAR.MES_M,
                              c.name == "?CallLookup")) {
            Reset(true);
            if (!VAR.ANO_A.blank() && !VAR.MES_M.blank()) disable("?Buscar", false);
            // Stored only when the search was accepted; after a refusal the former calendar number
            // stays.
            VAR.CNSCAT = CAT.CNSCAT;
        }
        Display();
    } else if (c.name == "?LOC:ANO_I" || c.name == "?CallLookup:2") {
        Update();
        if (BUSCAR_CALENDARIO(TIPO_PLANILLA_I.clip(), ANO_I, MES_I, c.name == "?CallLookup:2")) {
            CNSCATI = CAT.CNSCAT;
        }
        Display();
    } else if (c.name == "?LookupFile") {
        Update();
        rt::FileDialog dialog{
            "Guardar Medio Magnético", true, true, {{"Texto", "*.txt"}, {"Todos", "*.*"}}};
        // A cancelled dialog returns nothing, and the path already entered is kept.
        if (auto f = rt::driver().file_dialog(dialog)) VAR.ARHC = *f;
        Display();
    } else if (c.name == "?LOC:PARCIAL") {
        Update();
        // Marking the check proposes 10 records, which the user can change in the entry now shown;
        // clearing it sets 0 and hides the entry again.
        NRG = PARCIAL ? 10 : 0;
        hide("?LOC:NRG", !PARCIAL);
        hide("?STRREG", !PARCIAL);
    } else if (c.name == "?Button12") {
        Update();
        ELEGIR_SUCURSAL();
        Reset(true);
    } else if (c.name == "?LOC:TIPO_PLANILLA") {
        Update();
        CORRECCION_CONTROLES();
    } else if (c.name == "?Close") {
        close(rt::kRequestCancelled);
    }
}

// Does for a web run what the screen and its defaults do for a window run: fills the members,
// checks what cannot be left out and goes on to PROCESAR. A run that fails a check leaves its
// reason in the outcome and in the trace and counts as a failure.
void Winexpmua17::PROCESAR_WEB() {
    IN.take(REQUEST);
    VAR.ANO_A = IN.ANO.str();
    VAR.MES_M = IN.MES.str();
    OPERADOR = IN.OPERADOR.str();
    PRESENTACION = IN.PRESENTACION.str();
    SUCURSAL_ = IN.SUCURSAL_.str();
    // Trimmed here, like the file path below, since the request pads its fields with blanks and a
    // path 200 characters wide would carry them along.
    ARP_ENC = IN.ARP_ENC.clip();
    NIT_ENC = IN.NIT_ENC.str();
    DV_ENC = IN.DV_ENC.str();
    EMPRESA_ENC = IN.EMPRESA_ENC.str();
    VAR.ARHC = IN.ARHC.clip();
    VAR.TIP_EXP = IN.TIP_EXP.str();
    TIPAPORT = IN.TIPAPORT.str();
    const std::string ordape = IN.ORDAPE.str();
    // Only a digit is converted: "1" gives 1, and a blank or a letter gives 0.
    ORDAPE =
        (ordape[0] >= '0' && ordape[0] <= '9') ? static_cast<std::uint8_t>(ordape[0] - '0') : 0;
    TIPO_PLANILLA = IN.TIPO_PLANILLA.str();
    AUTORIZACION = IN.AUTORIZACION.str();
    DEDUC_ARL = IN.VALORAUTOR;
    VAR.CNSCAT = static_cast<std::int32_t>(rt::to_long(rt::trim(IN.CNSCAT.str())));
    PLANILLA = IN.PLANILLA.str();
    CNSCATI = static_cast<std::int32_t>(rt::to_long(rt::trim(IN.CNSCATI.str())));
    FECHAPAGO = IN.FECHAPAGO.str();
    GLO.HRAINI = rt::clock_now();
    // A number above 0 names the calendar of the return being corrected, from which its year,
    // month and type are read. With 0 or less the search is skipped and those members keep their
    // values.
    if (CNSCATI > 0) {
        rt::OpenedHere cat(CAT);
        CAT.clear();
        CAT.CNSCAT = CNSCATI;
        if (CAT.get(CAT.CATLLAVE0)) {
            ANO_I = CAT.ANO.str();
            MES_I = CAT.MES.str();
            // Only the first character is kept, since the calendar types used here are single
            // letters.
            TIPO_PLANILLA_I = rt::sub(CAT.TIPO_PLANILLA.str(), 1, 1);
        } else {
            // Emptied before leaving, so no period from before stands beside a calendar that was
            // not found.
            ANO_I = "";
            MES_I = "";
            TIPO_PLANILLA_I = "";
            trace("Calendario de autoliquidacion Periodo no encontrado ");
            rt::count_failure();
            pila_outcome().ended = "Calendario de autoliquidacion Periodo no encontrado ";
            return;
        }
    }
    NOMBRE_SUCURSAL();
    // The type parameter is read only for a window, so a request that leaves it blank gets E here.
    if (TIPO_PLANILLA.blank()) TIPO_PLANILLA = "E";
    // The branch has no default, so the run ends before anything is processed.
    if (SUCURSAL_.blank()) {
        trace("No se envio sucursal para procesar ");
        rt::count_failure();
        pila_outcome().ended = "No se envio sucursal para procesar ";
        return;
    }
    PROCESAR();
}

void WINEXPMUA_17(std::string_view, std::string_view request) {
    // Cleared first, because the outcome can outlast a run and old faults would otherwise be
    // reported with the new ones.
    pila_outcome().reset();
    Winexpmua17 w;
    // Copied into the window before Run, since the web path unpacks it during start-up; the first
    // argument is not used.
    w.REQUEST = std::string(request);
    rt::global_response() = w.Run();
}

}  // namespace TOSK4
