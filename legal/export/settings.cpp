// The export's settings: every named parameter the driver reads, in the order and
// branches it reads them, with its description, type, default and the width it is kept in.
#include <cstring>
#include <string>

#include "common/params.h"
#include "common/trace.h"
#include "data/context/posting.h"
#include "data/globals.h"
#include "legal/export/expmcn.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

// How a value is kept: a text of `width` characters (STRING), a zero-terminated text of
// `width` (CSTRING, width - 1 characters), clipped, a number, or read and dropped.
enum class Kept { Text, CText, Clipped, Number, Dropped };

// One row of the table: read_setting joins the key and the suffix text into the parameter name,
// passes description, type and default to LEERVSV, and stores the result cut as kept and width
// say. A new setting is a new row, placed where its turn in the reading order falls.
struct Setting {
    // Compared whole, so gp, gp switch and gp voucher are three separate groups. A row whose group
    // is not named in a read_group or setting_of call is never read.
    const char* group;  // "general", "mode", "breaks", "voucher breaks", "mode 0", "every"
    const char* key;
    // The kind of suffix, not its text; suffix_text supplies the text at the time of reading. A
    // caller may override it, and the kind N, payroll type and class, comes in only that way.
    const char* suffix;  // "" plain, "C" + voucher, "P" + policy, "CF" + voucher + payment form
    const char* description;
    bool description_voucher;  // the description is followed by the voucher
    const char* type;
    const char* def;
    Kept kept;
    // Counts characters, one of them lost for CText; Number and Dropped ignore it.
    int width;
};

constexpr const char* A = "Alfanumerica";
constexpr const char* Nu = "Numerica";

// The settings in the order the run reads them; a group is read whole where its branch is
// taken.
constexpr Setting kSettings[] = {
    {"general", "Demla:ExpMCN", "", "Visualizar Demla:ExpMCN", false, Nu, "", Kept::Number, 0},
    {"general", "Tosk:VerSignos", "", "Exp. Contable verifica Signos", false, A, "N", Kept::CText,
     5},
    {"general", "Demla:REDONDEA", "", "REDONDEA DISTRIBUCION", false, A, "N", Kept::Dropped, 5},
    {"general", "Demla:RESMASPLT", "", "RESPETA MASCARA DEL PLT", false, A, "N", Kept::CText, 5},
    {"general", "Tosk:Motor", "", "Motor de Base de datos Utilizado", false, A, "", Kept::CText,
     30},
    {"general", "Tosk:IgnoreCeros", "", "Ignorar valor 0 en el MCN", false, A, "", Kept::Text, 1},
    {"general", "Tosk:ClipValor", "", "Hacer Clip al Valor", false, A, "", Kept::Text, 1},
    {"general", "Cmpbte:Def", "", "Comprobante", false, A, "", Kept::Text, 20},
    {"general", "Tosk:CnsProveedor", "", "Consecutivo del proveedor", false, A, "0", Kept::Number,
     0},
    {"general", "Tosk:Compania", "", "Codigo de la compania", false, A, "001", Kept::Text, 3},
    {"general", "Tosk:Dcto", "C", "Documento comprobante ", true, A, "NM", Kept::Text, 3},
    {"general", "Tosk:MnejaEncab", "", "Maneja encabezado", false, A, "N", Kept::Text, 3},
    {"general", "Tosk:Observacion", "", "Observacion encabezado", false, A, "NOMINA", Kept::Text,
     255},
    {"general", "Tosk:MnjFechCont", "C", "Fecha contable", false, A, "N", Kept::Text, 1},
    {"general", "Tosk:CHQPorFecha", "C", "Contabilizar por Fecha de Aplicacion", false, A, "N",
     Kept::Text, 5},
    {"general", "Tosk:VerGP", "", "Version de GP 8 o 10 La diez tiene cambios de Estrucutura",
     false, A, "N", Kept::Text, 5},
    {"general", "Tosk:FilCuenta", "CF", "FILTRA POR CUENTA", false, A, "", Kept::Text, 20},
    {"general", "Tosk:MjN_cheque", "C", "Manejar por n_cheque", false, A, "", Kept::CText, 5},
    {"general", "Tosk:CuentaCHQ", "", "cuenta manejo por n_cheque", false, A, "", Kept::CText, 20},
    {"general", "Tosk:MnjUbicacion", "", "Para Talpas cambiar la ubicacion para Ctas 1 y 2", false,
     A, "", Kept::CText, 5},
    {"general", "Tosk:ConDifTasa", "P", "Contabiliza Diferencia Tasa", false, A, "N", Kept::Text,
     4},
    {"general", "Tosk:CuentaFin", "", "Cuenta Diferencia Final", false, A, "", Kept::Dropped, 20},
    {"general", "Tosk:CcostoFin", "", "Centro Costo Diferencia Final", false, A, "", Kept::Text,
     20},
    {"general", "Tosk:DescripFin", "P", "Descripcion Diferencia Final", false, A, "", Kept::Text,
     30},
    {"general", "Tosk:DescripFin", "", "Descripcion Diferencia Final", false, A, "", Kept::Text,
     30},
    {"general", "Tosk:MasTipo", "", "Mascara para el tipo de cuenta", false, A, "", Kept::Text, 5},
    {"general", "Tosk:FiltroAdc", "P", "Filtro Adicional", false, A, "", Kept::Text, 255},
    {"general", "Tosk:Afes", "P", "Maneja Afes", false, A, "", Kept::Text, 1},
    {"general", "Tosk:ContEspGP", "C", "Contabilizacion Especial GP ", true, A, "N", Kept::Text, 4},
    {"general", "Ruxo:TpNativa", "", "Tipo de Nativa - B Genera Mbc ", false, A, "", Kept::Clipped,
     5},
    {"general", "Tosk:ContEspUNO", "", "Contabilizacion Especial UNO", false, A, "N", Kept::Text,
     4},
    {"general", "Tosk:ContNetoCero", "", "Contabilizacion Neto en Cero", false, A, "S", Kept::Text,
     5},
    {"general", "Tosk:CompCheques", "C", "Es comprobante de cheques ", true, A, "N", Kept::Text,
     20},
    {"general", "TOSK:MnjCampPantalla", "", "Manejar Campos de Pantalla x Remplazar Variables",
     false, A, "N", Kept::Text, 5},
    {"general", "TOSK:MnjNatComp", "", "Manjea Nativa por comprobante", false, A, "N", Kept::Text,
     5},
    // The mode, per voucher when "TOSK:MnjNatComp" is "S" (the suffix is then added).
    {"mode", "Tosk:NativaMCH", "", "Exportacion Nativa 1-Quintara,2-VevePlain", false, Nu, "",
     Kept::Number, 0},
    {"mode", "Tosk:ContEspUNO", "", "Contabilizacion Especial SISTEMA UNO", false, A, "N",
     Kept::Text, 4},
    {"breaks", "Tosk:ElimPunto", "", "Elimina punto", false, A, "", Kept::Text, 5},
    {"breaks", "Tosk:MnjEncabPol", "", "Maneja Encabezado por Politica", false, A, "", Kept::Text,
     20},
    {"breaks", "Tosk:PolEncab", "", "Politica Encabezado", false, A, "", Kept::Text, 20},
    {"breaks", "Tosk:MnjRompCbte", "", "Consecutivo por Comprobante", false, A, "N", Kept::Text,
     20},
    {"breaks", "TOSK:CompaniaSap", "", "Codigo Compania para Sap", false, A, "", Kept::Text, 14},
    {"breaks", "Exp:ContBlancos", "", "quitar Blancos", false, A, "", Kept::CText, 11},
    // Read + voucher when "Tosk:MnjRompCbte" is "S"; they replace the plain values.
    {"voucher breaks", "Demla:ExpMcnTipRmpto", "C", "Nro Documento por topes", false, A, "",
     Kept::CText, 5},
    {"voucher breaks", "Tosk:MnjEncabPol", "C", "Maneja Encabezado por Politica", false, A, "",
     Kept::Text, 20},
    {"voucher breaks", "Tosk:PolEncab", "C", "Politica Encabezado", false, A, "", Kept::Text, 20},
    // Mode 2: the one database per payroll switch (plain key only), then the group, with
    // plain keys or + payroll.
    {"gp switch", "Tosk:VsvPorNom", "", "Multiples Bases de Datos para GP y Varias Nominas", false,
     A, "N", Kept::CText, 21},
    {"gp", "Tosk:PMPrefijo", "", "Prefijo para el consecutivo de CxP", false, A, "", Kept::CText,
     11},
    {"gp", "Tosk:StoreMCP", "", "Store Procedure Interfase MCPH con Otro Sistema", false, A,
     "SINC_MCP", Kept::CText, 33},
    {"gp", "Tosk:StoreMCPH", "", "Store Procedure Interfase MCPH con Otro Sistema", false, A,
     "SINC_MCH", Kept::CText, 33},
    {"gp", "Tosk:StoreFCT", "", "Store Procedure Interfase FCT con otro Sistema", false, A,
     "SINC_FCT", Kept::CText, 33},
    {"gp", "Tosk:StoreFCTI", "", "Store Procedure Interfase FCTI con otro Sistema", false, A,
     "SINC_FCTI", Kept::CText, 33},
    {"gp", "Tosk:StoredelFCT", "", "Store Procedure para Borra FCT creado en otro Sistema", false,
     A, "BORRA_PM10000", Kept::Dropped, 33},
    {"gp", "Tosk:StoredelMCP", "", "Store Procedure para Borra MCP creado en otro Sistema", false,
     A, "BORRA_GL10000", Kept::Dropped, 33},
    {"gp", "Tosk:StoredelFCTI", "", "Store Procedure para Borra FCTI creado en otro Sistema", false,
     A, "BORRA_PM10100", Kept::Dropped, 33},
    {"gp", "Tosk:StoredelMCH", "", "Store Procedure para Borra MCH creado en otro Sistema", false,
     A, "BORRA_GL10001", Kept::Dropped, 33},
    {"gp", "Puc:CnsPUC", "", "Nombre del Store Procedure para Actualizar CnsPUc VevePlain", false,
     A, "ACT_PUC", Kept::CText, 32},
    {"gp", "Tosk:CodChequera", "", "Codigo de la Chequera Veve Zevuz", false, A, "ORVESACT01",
     Kept::CText, 17},
    {"gp", "Tosk:CodMoneda", "", "Codigo de la Moneda Veve Zevuz", false, A, "1008", Kept::CText,
     17},
    {"gp", "Tosk:NombreNBD", "", "Codigo de la Base de Datos Veve Zevuz", false, A, "", Kept::CText,
     10},
    {"gp", "Tosk:usuarioBD", "", "Codigo de usuario Base de Datos Veve Zevuz", false, A, "",
     Kept::CText, 15},
    {"gp", "Tosk:srcdoc", "", "Codigo del Documento Fuente (SY00900) de GP", false, A, "NOMINA",
     Kept::Text, 11},
    {"gp", "Tosk:glprnst", "", "Marca de PRNTSTUS (GL10000) de GP", false, Nu, "0", Kept::Number,
     0},
    {"gp", "Tosk:actlote", "", "Actualizar Totales Lote de GP", false, Nu, "1", Kept::Number, 0},
    {"gp", "Tosk:netoportipo", "", "Sumar CXP sin ver tipo", false, A, "S", Kept::Text, 1},
    {"gp", "Tosk:Sologenera", "", "Solo genera tablas base", false, Nu, "0", Kept::Number, 0},
    {"gp", "Tosk:MnjCntAnl", "", "Maneja Cont Analitica GP", false, A, "N", Kept::Text, 1},
    {"gp", "Tosk:Gl_Refrence", "", "GP Dato para campo GL10000:REFRENCE", false, A, "", Kept::CText,
     41},
    {"gp", "Tosk:MnjNC", "", "Manejo Notas Credito GP", false, A, "N", Kept::CText, 2},
    {"gp", "Tosk:LEN_Cntrlnum", "", "Longitud del Campo PM00400.CNTRLNUM", false, Nu, "0",
     Kept::Dropped, 0},
    {"gp", "Tosk:CNS_GL40000", "", "GP Prefijo Consecutivo de Tabla GL40000", false, A, "",
     Kept::Dropped, 41},
    {"gp", "Tosk:UsarCCoGP", "", "GP solo usar Dimension Ccosto Contabilidad Analitica", false, A,
     "N", Kept::Dropped, 1},
    {"gp", "Tosk:grabarhorasgp", "", "Pasar a GP las horas de los conceptos", false, A, "N",
     Kept::Dropped, 1},
    {"gp", "Tosk:mcpxemp", "", "Grabar Comprobante por empleado", false, A, "N", Kept::Text, 1},
    {"gp voucher", "Tosk:PorCBTE", "C", "Validar comprobante de tabla PUCR", false, A, "N",
     Kept::CText, 2},
    // Mode 3.
    {"mode 3", "Tosk:SoloStores", "", "Solo ejecuta los stores", false, Nu, "1", Kept::Number, 0},
    {"mode 3", "Tosk:StoreMCP", "", "Store Procedure Interfase MCPH con Otro Sistema", false, A,
     "SINC_MCP", Kept::CText, 33},
    {"mode 3", "Tosk:StoreFCT", "", "Store Procedure Interfase FCT con otro Sistema", false, A,
     "SINC_FCT", Kept::CText, 33},
    {"mode 3", "Puc:CnsPUC", "", "Nombre del Store Procedure para Actualizar CnsPUc VevePlain",
     false, A, "ACT_PUC", Kept::CText, 32},
    {"mode 3", "Tosk:CodChequera", "", "Codigo del documento ", false, A, "ORVESACT01", Kept::CText,
     17},
    {"mode 3", "Tosk:CodMoneda", "", "Codigo de la Moneda blanda", false, A, "", Kept::CText, 17},
    {"mode 3", "Tosk:CodMoneda2", "", "Codigo de la Moneda dura", false, A, "", Kept::CText, 17},
    {"mode 3", "Tosk:Motor", "", "Motor de Base de datos Utilizado", false, A, "", Kept::CText, 30},
    {"mode 3", "Tosk:codtercero", "", "Código del tercero para transferencias", false, A, "",
     Kept::CText, 21},
    {"mode 3", "Tosk:CodCodptovta", "", "Codigo del punto de venta", false, Nu, "", Kept::Number,
     0},
    // Mode 4.
    {"mode 4", "Tosk:mcpxemp", "", "Grabar Comprobante por empleado", false, A, "N", Kept::Text, 1},
    {"mode 4", "Tosk:MnjNC", "", "Manejo Notas Credito GP", false, A, "N", Kept::CText, 2},
    {"mode 4", "Tosk:netoportipo", "", "Sumar CXP sin ver tipo", false, A, "S", Kept::Text, 1},
    {"mode 4", "Tosk:PltMCP", "", "Politica Para exporta MCP", false, A, "", Kept::Text, 20},
    {"mode 4", "Tosk:PltMCH", "", "Politica Para exporta MCH", false, A, "", Kept::Text, 20},
    {"mode 4", "Tosk:PltFCT", "", "Politica Para exportar FCT", false, A, "", Kept::Text, 20},
    {"mode 4", "Tosk:PltFCTI", "", "Politica Para exportar FCTI", false, A, "", Kept::Text, 20},
    // Modes 0, 1 and 7 and above.
    {"mode 0", "Tosk:StoreSAC", "", "Store Recostruccion de Saldos Contables-SP_Reconstruir_Saldos",
     false, A, "", Kept::CText, 33},
    {"every", "Tosk:FCTTRANSACCION", "", "Codigo Transacciones FCT", false, A, "", Kept::Dropped,
     17},
    {"every", "Tosk:FCTTIPO", "", "Codigo Tipo FCT", false, A, "", Kept::Dropped, 21},
    {"every", "Tosk:FCTSUBTIPO", "", "Codigo Subtipo FCT", false, A, "", Kept::Dropped, 21},
    {"every", "Tosk:FCTCIUDAD", "", "Codigo Ciudad FCT", false, A, "", Kept::Dropped, 6},
    {"every", "Tosk:Mascara", "", "Mascara para Cuentas Contables", false, A, "", Kept::CText, 41},
    {"every", "Tosk:Mascara1", "", "Mascara para Cuentas Contables", false, A, "", Kept::CText, 41},
    {"every", "Tosk:MaxReg", "", "Maximo numero de Registros para Archivo Expotar", false, A, "",
     Kept::Number, 0},
    {"every", "Tosk:MonedaPais", "", "Codigo de la Moneda del Pais", false, A, "COP", Kept::CText,
     21},
    {"every", "Tosk:ArchMultiples", "", "Multiples Archivos por estructura", false, A, "",
     Kept::CText, 21},
    {"every", "TOSK:MnjArchEstruPLT", "", "Estructura por Politica ", false, A, "N", Kept::Text, 5},
    {"every", "TOSK:CambiaNomPl", "", "Cambia nombre de plano", false, A, "N", Kept::Text, 4},
    {"structure", "Tosk:ArchEstructura", "P", "Estructura para Multiples Archivos POR politca",
     false, A, "CuentaContable", Kept::CText, 21},
    {"structure", "Tosk:ArchEstructura", "", "Estructura para Multiples Archivos ", false, A,
     "Ccosto", Kept::CText, 21},
    {"after structure", "Tosk:ArchMultiplesUNO", "", "Multiples Archivos por estructura", false, A,
     "S", Kept::CText, 21},
    {"after structure", "Tosk:RevisarEstruMCN", "", "Revisar estructura del MCN", false, A, "N",
     Kept::CText, 5},
    {"after structure", "Tosk:Totalice_MCN", "", "Totalizar Debitos Y creditos del MCN", false, A,
     "N", Kept::Text, 5},
    {"after structure", "Tosk:ActFCT", "", "Actualiza FCT en movimiento contable", false, A, "",
     Kept::Text, 5},
};

// Turns a suffix kind into the text joined to the key. With voucher NOM1 and payment form 2, C
// gives NOM1 and CF gives NOM12. An empty or unknown kind gives an empty text, which leaves the
// key plain.
std::string suffix_text(const char* kind) {
    const std::string voucher = TOSK::MOD.COMPROBANTE.clip();
    if (std::strcmp(kind, "C") == 0) return voucher;
    if (std::strcmp(kind, "P") == 0) return TOSK::MOD.ARCHIVO.clip();
    if (std::strcmp(kind, "CF") == 0) return voucher + TOSK::MOD.FORMAPAGO.clip();
    // Uses str() where the other kinds use clip(), so changing it could change the names of the
    // parameters looked up.
    if (std::strcmp(kind, "N") == 0) return GLO.TIPO_NOM.str() + GLO.CLASE_NOM.str();
    return {};
}

// Reduces a value to what the run stores: Text of width 3 turns 00123 into 001, and CText of width
// 5 keeps at most four characters. A comparison with a text longer than the kept width can never
// match.
std::string kept(const std::string& v, Kept k, int width) {
    switch (k) {
        case Kept::Text:
            return rt::fit_at_most(v, static_cast<std::size_t>(width));
        case Kept::CText:
            // One place is left for the closing zero, so width 2 keeps one character. The width
            // must be at least 1: with 0 the subtraction gives -1, which becomes a huge size and
            // cuts nothing.
            return rt::fit_at_most(v, static_cast<std::size_t>(width - 1));
        case Kept::Clipped:
            return rt::clip(rt::fit_at_most(v, static_cast<std::size_t>(width)));
        case Kept::Number:
            return rt::num_text(rt::to_number(v));
        case Kept::Dropped:
            return {};
    }
    return v;
}

}  // namespace

// Reads one setting: `suffix` overrides the table's suffix kind ("C" for the per-voucher
// mode keys). Stored under its key, "+" and the suffix kind.
static void read_setting(ExportRun& r, const Setting& s, const char* suffix = nullptr) {
    // A null suffix means the kind in the table; an empty string is a real override and asks for
    // the plain key.
    const char* kind = suffix != nullptr ? suffix : s.suffix;
    // A value the run is given is neither read nor stored.
    const auto given = run_settings().find(s.key);
    // Looked up by the bare key, so one given value serves every voucher, policy or payroll. It
    // bypasses LEERVSV and the default, but is still cut by kept and stored under the same id as a
    // value that was read.
    if (given != run_settings().end()) {
        const std::string id = std::string(s.key) + (*kind != '\0' ? std::string("+") + kind : "");
        r.settings[id] = kept(given->second, s.kept, s.width);
        return;
    }
    // For Tosk:Dcto and voucher NOM1 the parameter is Tosk:DctoNOM1, while the value is stored
    // under Tosk:Dcto+C. Later code can ask for it without knowing the voucher, but the stored
    // value belongs to the voucher that was current at this read.
    const std::string key = std::string(s.key) + suffix_text(kind);
    std::string description = s.description;
    if (s.description_voucher) description += TOSK::MOD.COMPROBANTE.clip();
    const std::string value = LEERVSV(key, 0, description, s.type, s.def);
    // A dropped setting is still read in its turn; it just leaves no entry, and S then answers
    // with an empty text.
    if (s.kept == Kept::Dropped) return;
    const std::string id = std::string(s.key) + (*kind != '\0' ? std::string("+") + kind : "");
    r.settings[id] = kept(value, s.kept, s.width);
}

// Reads the rows of one group in table order; suffix, when given, replaces the kind of every row
// in it. A row whose id is already stored overwrites the value, as Tosk:Motor of mode 3 does with
// the general one.
static void read_group(ExportRun& r, const char* group, const char* suffix = nullptr) {
    for (const Setting& s : kSettings) {
        if (std::strcmp(s.group, group) == 0) read_setting(r, s, suffix);
    }
}

// Finds a row by group, key and the suffix written in the table, not the one used as an override.
// The suffix is needed because Tosk:DescripFin and Tosk:ArchEstructura each have a plain row and a
// policy row.
static const Setting& setting_of(const char* group, const char* key, const char* suffix) {
    for (const Setting& s : kSettings) {
        if (std::strcmp(s.group, group) == 0 && std::strcmp(s.key, key) == 0 &&
            std::strcmp(s.suffix, suffix) == 0) {
            return s;
        }
    }
    // With no match the first row, Demla:ExpMCN, is returned, so callers must pass a combination
    // that is in the table.
    return kSettings[0];
}

// The id carries the suffix kind, as in Tosk:CompCheques+C. A setting not read and one with an
// empty value give the same empty text, and the lookup adds no entry.
std::string ExportRun::S(std::string_view id) const {
    auto it = settings.find(id);
    return it == settings.end() ? std::string() : it->second;
}

double ExportRun::N(std::string_view id) const {
    return rt::to_number(S(id));
}

// Clips and upper-cases the stored value but only upper-cases v, so v must be passed without
// trailing blanks.
bool ExportRun::is(std::string_view id, std::string_view v) const {
    return rt::upper(rt::clip(S(id))) == rt::upper(v);
}

// The settings of the run up to the mode (the later groups follow in read_settings_rest).
void ExportRun::read_settings() {
    // The general group comes first because the choices below depend on it: tracing, the fallback
    // description and whether the mode goes by voucher.
    read_group(*this, "general");
    // A value from 1 to 255 turns on the trace lines; the setting has to stay in the range of a
    // byte for the cast.
    VISUALIZAR = static_cast<std::uint8_t>(N("Demla:ExpMCN"));
    // A policy without its own final description takes the plain one. The result is written back
    // under the policy id, so S and DESCRIPFIN_POL agree.
    if (rt::clip(S("Tosk:DescripFin+P")).empty())
        settings["Tosk:DescripFin+P"] = S("Tosk:DescripFin");
    DESCRIPFIN_POL = S("Tosk:DescripFin+P");
    COMP_CHEQUE = S("Tosk:CompCheques+C");
    // The mode and the SISTEMA UNO switch, per voucher when so set.
    if (is("TOSK:MnjNatComp", "S")) {
        // setting_of gets the empty suffix found in the table, and C is then passed as the
        // override. The mode is stored here as Tosk:NativaMCH+C, so that id is read below and not
        // the plain one.
        read_setting(*this, setting_of("mode", "Tosk:NativaMCH", ""), "C");
        read_setting(*this, setting_of("mode", "Tosk:ContEspUNO", ""), "C");
        NATIVA = static_cast<int>(N("Tosk:NativaMCH+C"));
        CONTESPUNO = S("Tosk:ContEspUNO+C");
    } else {
        read_group(*this, "mode");
        NATIVA = static_cast<int>(N("Tosk:NativaMCH"));
        CONTESPUNO = S("Tosk:ContEspUNO");
    }
    // Gives one id for either branch. Tosk:ContEspUNO alone will not do, since the general group
    // also stores it and in the voucher branch it keeps that general value.
    settings["uno"] = CONTESPUNO;
    // Document breaks and headers.
    read_group(*this, "breaks");
    // Called with Antes before the voucher values are read and with Despues after they have
    // replaced the plain ones. The two settings added for Antes do not change between the calls.
    auto breaks_line = [&](const char* when) {
        std::string t = std::string(" ") + when + " Tosk:MnjRompCbte " +
                        rt::fit_fixed(S("Tosk:MnjRompCbte"), 20) + " glo:comprobante " +
                        TOSK::MOD.COMPROBANTE.clip() + " Demla:ExpMcnTipRmpto " +
                        rt::clip(S("Demla:ExpMcnTipRmpto+C")) + " Tosk:MnjEncabPol " +
                        rt::clip(S("Tosk:MnjEncabPol")) + " Tosk:PolEncab " +
                        rt::fit_fixed(S("Tosk:PolEncab"), 20);
        if (std::strcmp(when, "Antes") == 0) {
            t += " TOSK:CompaniaSap " + rt::fit_fixed(S("TOSK:CompaniaSap"), 14) +
                 " Exp:ContBlancos " + S("Exp:ContBlancos");
        }
        trace_line(t);
    };
    if (VISUALIZAR != 0) breaks_line("Antes");
    // Compared as typed, with no change of case, so a lower-case s keeps the plain values.
    if (rt::clip(S("Tosk:MnjRompCbte")) == "S") {
        read_group(*this, "voucher breaks");
        // The voucher values are copied over the plain ids, even when empty, so the plain ids can
        // be read in both cases. Demla:ExpMcnTipRmpto has no plain row in the table, so its plain
        // id is filled here.
        settings["Tosk:MnjEncabPol"] = S("Tosk:MnjEncabPol+C");
        settings["Tosk:PolEncab"] = S("Tosk:PolEncab+C");
        settings["Demla:ExpMcnTipRmpto"] = S("Demla:ExpMcnTipRmpto+C");
        if (VISUALIZAR != 0) breaks_line("Despues");
    }
    QAFES.clear();
    QCCOA.clear();
}

// The settings of the export mode; false when the run is refused (the one database per
// payroll of mode 2 outside an export by payroll).
bool read_mode_settings(ExportRun& r) {
    switch (r.NATIVA) {
        case 2: {
            // Read on its own first, because its value decides which keys the gp group is read
            // with.
            read_group(r, "gp switch");
            std::string per_payroll = r.S("Tosk:VsvPorNom");
            // The setting only allows one database per payroll; VSVPORNOM must say S as well. Just
            // the local text changes: the stored Tosk:VsvPorNom keeps its S, which is what
            // REVISAR_PUC and REVISA_TERCEROS test.
            if (rt::upper(per_payroll) == "S") per_payroll = TOSK::MOD.VSVPORNOM.clip();
            if (rt::upper(rt::clip(per_payroll)) != "S") {
                read_group(r, "gp");
                read_group(r, "gp voucher");
                return true;
            }
            // Refused before the gp group is read. The caller learns it from the false result, and
            // count_failure runs whether the message went to the trace or to a notice.
            if (TOSK::MOD.NOMINA != 1) {
                if (is_web_host()) {
                    trace_always("Este proceso debe hacerse por cada nomina Error");
                } else {
                    rt::notice("Este proceso debe hacerse por cada nomina", "Error",
                               rt::Icon::Hand);
                }
                rt::count_failure();
                return false;
            }
            // One database per payroll: the keys of the first payroll period listed.
            if (GLO.QCN.records() > 0) {
                // These globals must be set before the reads below, since suffix_text builds the N
                // text from them. Type 01 and class 02 make Tosk:StoreMCP0102, stored as
                // Tosk:StoreMCP+N. They keep the new values after the return; with an empty list
                // the current ones are used.
                GLO.QCN.get(1);
                GLO.TIPO_NOM = GLO.QCN.buffer.TIPO_NOM.clip();
                GLO.CLASE_NOM = GLO.QCN.buffer.CLASE_NOM.clip();
            }
            read_group(r, "gp", "N");
            // The override N replaces the C of the table, so Tosk:PorCBTE is read by payroll and
            // stored as Tosk:PorCBTE+N in this branch, but as Tosk:PorCBTE+C in the plain one.
            read_group(r, "gp voucher", "N");
            return true;
        }
        case 3:
            read_group(r, "mode 3");
            return true;
        case 4:
            read_group(r, "mode 4");
            return true;
        case 5:
        case 6:
            // Their work tables are emptied by the exporters' own issues.
            return true;
        // Negative modes land here too, so a mode number without its own case is not refused.
        default:
            read_group(r, "mode 0");
            return true;
    }
}

// One map for the whole program, created at the first call and returned by reference, so callers
// fill it in place. Entries stay until removed and affect each later read, including those of
// native_mode and voucher_setting_is. The keys are the bare ones, such as Tosk:NativaMCH.
std::map<std::string, std::string>& run_settings() {
    static std::map<std::string, std::string> given;
    return given;
}

// Works out the mode by the same choice as read_settings, but reads just the two settings it needs
// into a temporary ExportRun, so no run in progress is changed. The rule is written in both places
// and has to be changed in both.
int native_mode() {
    ExportRun r;
    read_setting(r, setting_of("general", "TOSK:MnjNatComp", ""));
    if (r.is("TOSK:MnjNatComp", "S")) {
        read_setting(r, setting_of("mode", "Tosk:NativaMCH", ""), "C");
        return static_cast<int>(r.N("Tosk:NativaMCH+C"));
    }
    read_setting(r, setting_of("mode", "Tosk:NativaMCH", ""));
    return static_cast<int>(r.N("Tosk:NativaMCH"));
}

// Tests one setting of the current voucher, ignoring case, in a temporary ExportRun. The key must
// be a general row with suffix C: for Tosk:CompCheques and voucher NOM1 it reads
// Tosk:CompChequesNOM1. Another key leaves the asked id unset, so the answer is false for a
// non-empty value.
bool voucher_setting_is(const char* key, const char* value) {
    ExportRun r;
    read_setting(r, setting_of("general", key, "C"));
    return r.is(std::string(key) + "+C", value);
}

// The settings every mode reads, after those of the mode.
void read_settings_rest(ExportRun& r) {
    // Must come before the test below, which relies on TOSK:MnjArchEstruPLT from this group.
    read_group(r, "every");
    if (r.is("TOSK:MnjArchEstruPLT", "S")) {
        // Just one of the two structure rows is read. They differ in default too: CuentaContable
        // by policy, Ccosto without. With ARCHIVO P1 the parameter here is Tosk:ArchEstructuraP1.
        read_setting(r, setting_of("structure", "Tosk:ArchEstructura", "P"));
        r.ESTRUCTURA_ARCH = r.S("Tosk:ArchEstructura+P");
    } else {
        read_setting(r, setting_of("structure", "Tosk:ArchEstructura", ""));
        r.ESTRUCTURA_ARCH = r.S("Tosk:ArchEstructura");
    }
    read_group(r, "after structure");
}

}  // namespace DEMLA
