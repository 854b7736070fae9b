// The export window's settings: read in their order each time the window starts, every key
// created with the window's description, type and default when missing; the presets by
// native kind and the native kind of the voucher; the parameter list of the process.
#include <algorithm>
#include <string>

#include "common/params.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/vsv.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/tosk.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

// Loads the export window's parameters into the read map, the WinPlanoMcn members that table rows
// point to, and a few TOSK::MOD variables. PARAMETROS_INICIALES() walks the common table, picks
// one preset table by the native kind just read, walks the closing table and ends in
// read_native_kind(), which may replace the kind and ContEspUNO with a voucher's own. The order
// matters: MnjNatComp, from the first table, decides which keys read_native_kind() asks for.
// LLENAR_QVSV() separately builds the sorted list of parameters belonging to the current process.
constexpr const char* WindowSettingsA = "Alfanumerica";
// The type word only travels to LEERVSV with the key. Values come back as text either way, and of
// the table rows only Tosk:NativaMCH is turned into a number here.
constexpr const char* N = "Numerica";

// One row of a settings table. A null kept means the value goes only to the read map, where later
// code finds it by key; otherwise the value is also assigned through the member pointer.
struct Key {
    const char* key;
    const char* type;
    const char* description;
    const char* def;
    std::string WinPlanoMcn::*kept;  // the window's copy, or none
    bool voucher = false;            // read with the voucher filter after the key
};

using W = WinPlanoMcn;

// Read first, always.
const Key kTableA[] = {
    {"Demla:RemoMcnINI", WindowSettingsA, "Reemplazar el Ini de exportacion", "N", nullptr},
    {"Demla:McnINI", WindowSettingsA, "Ubicacion del Ini de exportacion", ".\\", nullptr},
    {"Comprobante", WindowSettingsA, "Generar comprobante contable a la exportacion", "",
     &W::Comprobante},
    {"IniPorProceso", WindowSettingsA, "Si el Ini es por proceso", "N", nullptr},
    {"Demla:ExpCbanteFil", WindowSettingsA, "Si filtra la exportacion por comprobante", "",
     &W::ExpCbanteFil},
    {"Tosk:NativaMCH", N, "Exportacion Nativa 1-Quintara,2-VevePlain", "", nullptr},
    {"Tosk:Motor", WindowSettingsA, "Motor de Base de datos Utilizado", "", &W::MOTOR},
    {"Tosk:CHQPorFecha", WindowSettingsA, "Contabilizar por Fecha de Aplicacion", "N",
     &W::CHQPorFecha, true},
    {"TOSK:MnjNatComp", WindowSettingsA, "Manjea Nativa por comprobante", "N", &W::MnjNatComp},
    {"TOSK:CAMPO_P_1", WindowSettingsA, "Campo Comprobante", "", &W::CAMPO_P_1},
};

// Native kind 2.
const Key kTableB[] = {
    {"Tosk:PMPrefijo", WindowSettingsA, "Prefijo para el consecutivo de CxP", "", nullptr},
    {"Tosk:SoloStores", N, "Solo ejecuta los stores", "1", nullptr},
    {"Tosk:StoreMCP", WindowSettingsA, "Store Procedure Interfase MCPH con Otro Sistema",
     "SINC_MCP", nullptr},
    {"Tosk:StoreMCPH", WindowSettingsA, "Store Procedure Interfase MCPH con Otro Sistema",
     "SINC_MCH", nullptr},
    {"Tosk:StoreFCT", WindowSettingsA, "Store Procedure Interfase FCT con otro Sistema", "SINC_FCT",
     nullptr},
    {"Tosk:StoreFCTI", WindowSettingsA, "Store Procedure Interfase FCTI con otro Sistema",
     "SINC_FCTI", nullptr},
    {"Tosk:StoredelFCT", WindowSettingsA, "Store Procedure para Borra FCT creado en otro Sistema",
     "BORRA_PM10000", &W::StoredelFCT},
    {"Tosk:StoredelMCP", WindowSettingsA, "Store Procedure para Borra MCP creado en otro Sistema",
     "BORRA_GL10000", &W::StoredelMCP},
    {"Tosk:StoredelFCTI", WindowSettingsA, "Store Procedure para Borra FCTI creado en otro Sistema",
     "BORRA_PM10100", &W::StoredelFCTI},
    {"Tosk:StoredelMCH", WindowSettingsA, "Store Procedure para Borra MCH creado en otro Sistema",
     "BORRA_GL10001", &W::StoredelMCH},
    {"Puc:CnsPUC", WindowSettingsA, "Nombre del Store Procedure para Actualizar CnsPUc VevePlain",
     "ACT_PUC", nullptr},
    {"Tosk:CodChequera", WindowSettingsA, "Codigo de la Chequera Veve Zevuz", "ORVESACT01",
     nullptr},
    {"Tosk:CodMoneda", WindowSettingsA, "Codigo de la Moneda Veve Zevuz", "2999", nullptr},
    {"Tosk:srcdoc", WindowSettingsA, "Codigo del Documento Fuente (SY00900) de GP", "NOMINA",
     nullptr},
    {"Tosk:glprnst", N, "Marca de PRNTSTUS (GL10000) de GP", "0", nullptr},
    {"Tosk:actlote", N, "Actualizar Totales Lote de GP", "1", nullptr},
    {"tosk:secuenciamch", N, "Secuencia inicial modulo financiero GP", "16384", nullptr},
    {"Tosk:netoportipo", WindowSettingsA, "Sumar CXP sin ver tipo", "S", nullptr},
    {"Tosk:Sologenera", N, "Solo genera tablas base", "0", nullptr},
    {"Tosk:MnjCntAnl", WindowSettingsA, "Maneja Cont Analitica GP", "N", nullptr},
    {"Tosk:Gl_Refrence", WindowSettingsA, "GP Dato para campo GL10000:REFRENCE", "", nullptr},
    {"Tosk:MnjNC", WindowSettingsA, "Manejo Notas Credito GP", "N", nullptr},
    {"Tosk:PorCBTE", WindowSettingsA, "Validar comprobante de tabla PUCR", "N", nullptr},
    {"Tosk:LEN_Cntrlnum", N, "Longitud del Campo PM00400.CNTRLNUM", "0", nullptr},
    {"Tosk:CNS_GL40000", WindowSettingsA, "GP Prefijo Consecutivo de Tabla GL40000", "", nullptr},
    {"Tosk:VsvPorNom", WindowSettingsA, "Multiples Bases de Datos para GP y Varias Nominas", "N",
     &W::VsvPorNom},
};

// Native kind 3.
const Key kTableC[] = {
    {"Tosk:SoloStores", N, "Solo ejecuta los stores", "1", nullptr},
    {"Tosk:StoreMCP", WindowSettingsA, "Store Procedure Interfase MCPH con Otro Sistema",
     "SINC_MCP", nullptr},
    {"Tosk:StoreFCT", WindowSettingsA, "Store Procedure Interfase FCT con otro Sistema", "SINC_FCT",
     nullptr},
    {"Puc:CnsPUC", WindowSettingsA, "Nombre del Store Procedure para Actualizar CnsPUc VevePlain",
     "ACT_PUC", nullptr},
    {"Tosk:CodChequera", WindowSettingsA, "Codigo del documento ", "ORVESACT01", nullptr},
    {"Tosk:CodMoneda", WindowSettingsA, "Codigo de la Moneda blanda", "", nullptr},
    {"Tosk:CodMoneda2", WindowSettingsA, "Codigo de la Moneda dura", "", nullptr},
    {"Tosk:codtercero", WindowSettingsA, "Código del tercero para transferencias", "", nullptr},
    {"Tosk:CodCodptovta", N, "Codigo del punto de venta", "", nullptr},
};

// Native kind 1.
const Key kTableD[] = {
    {"Tosk:StoreMCPs", WindowSettingsA, "Store Procedure Recostruccion de Saldos Contables",
     "SaldosSAC", nullptr},
    {"Tosk:PltExportar", WindowSettingsA, "Politica de Exportacion Contable", "", nullptr},
};

// Read next, always.
const Key kTableE[] = {
    {"Tosk:Mascara", WindowSettingsA, "Mascara para Cuentas Contables", "", nullptr},
    {"Tosk:MaxReg", WindowSettingsA, "Maximo numero de Registros para Archivo Expotar", "",
     nullptr},
    {"Tosk:Complem_filtro", WindowSettingsA, "Complemento Filtro Exportacion contable", "",
     &W::Complem_filtro},
    {"Tosk:CbteCom_filtro", WindowSettingsA, "Validar Comprobante Complemento Filtro ", "",
     &W::CbteCom_filtro},
    {"Tosk:Filtro_FPG", WindowSettingsA, "Filtrar por forma de pago", "N", &W::Filtro_FPG},
    {"Tosk:RevisarEstruMCN", WindowSettingsA, "Revisar estructura del MCN", "N", nullptr},
    {"Tosk:MnjFCierre", WindowSettingsA, "Maneja Fecha cierre Exportación contable", "N",
     &W::MnjFCierre},
    {"Tosk:Comprob_H", WindowSettingsA, "Maneja Comprobante hasta", "", &W::Comprob_H},
    {"Tosk:MnjTasas", WindowSettingsA, "Maneja Tasas de Cambio", "N", &W::MnjTasas},
    {"Tosk:ContEspUNO", WindowSettingsA, "Contabilizacion Especial SISTEMA UNO", "N",
     &W::ContEspUNO},
    {"TOSK:MnjCampPantalla", WindowSettingsA, "Manejar Campos de Pantalla x Remplazar Variables",
     "N", &W::MnjCampPantalla},
};

// A width the window keeps of a setting (its variable's), where it is narrower than a
// parameter's value.
std::string kept_width(const std::string& key, const std::string& value) {
    // The key compared is the table's bare key, so the width still applies when the parameter
    // itself was read with a voucher appended.
    if (key == "TOSK:CAMPO_P_1" || key == "Tosk:CHQPorFecha" || key == "TOSK:MnjNatComp" ||
        key == "Tosk:MnjFCierre" || key == "Tosk:MnjTasas" || key == "Tosk:ContEspUNO" ||
        key == "TOSK:MnjCampPantalla")
        return rt::fit_at_most(value, 5);
    if (key == "Comprobante") return rt::fit_at_most(value, 12);
    if (key == "Demla:ExpCbanteFil") return rt::fit_at_most(value, 6);
    if (key == "Tosk:Filtro_FPG" || key == "Tosk:VsvPorNom") return rt::fit_at_most(value, 1);
    if (key == "Tosk:Comprob_H") return rt::fit_at_most(value, 20);
    if (key == "Tosk:CbteCom_filtro") return rt::fit_at_most(value, 20);
    // The prefix catches the four Tosk:Storedel... keys but not Tosk:StoreMCP or Tosk:StoreFCT,
    // whose next letter after "Store" is not "d".
    if (key.rfind("Tosk:Stored", 0) == 0) return rt::fit_at_most(value, 32);
    // Keys without a rule, such as Tosk:Motor or Tosk:Complem_filtro, pass through at full length.
    return value;
}

}  // namespace

// The one route by which this window reads and creates its parameters. It returns the value uncut;
// shortening to a member's width is left to the caller.
std::string WinPlanoMcn::setting(const std::string& key, const char* description, const char* type,
                                 const char* def) {
    std::string value = LEERVSV(key, 0, description, type, def);
    // Stored under the full key, voucher suffix included, and uncut. Reading the same key again
    // replaces the entry, so the map holds the latest value.
    read[key] = value;
    return value;
}

// Needs TOSK::MOD.COMPROBANTE to hold the voucher wanted, because it is taken once here and used
// for the suffixed table key.
void WinPlanoMcn::PARAMETROS_INICIALES() {
    const std::string voucher = TOSK::MOD.COMPROBANTE.clip();
    auto read_table = [&](const auto& table) {
        for (const Key& k : table) {
            // With voucher CB01 the row Tosk:CHQPorFecha is read as Tosk:CHQPorFechaCB01; with a
            // blank voucher the bare key is read.
            const std::string key = k.voucher ? k.key + voucher : std::string(k.key);
            const std::string value = kept_width(k.key, setting(key, k.description, k.type, k.def));
            if (k.kept != nullptr) this->*k.kept = value;
            if (std::string(k.key) == "Tosk:NativaMCH") {
                // Set while the first table is still being walked, so that the kind is known when
                // the preset table is chosen below.
                NATIVA = static_cast<int>(rt::to_number(value));
            }
            // A blank parameter leaves CAMPO_PANTALLA as it was. A filled one arrives already cut
            // to 5 characters by kept_width().
            if (std::string(k.key) == "TOSK:CAMPO_P_1" && !rt::clip(value).empty()) {
                TOSK::MOD.CAMPO_PANTALLA = value;
            }
        }
    };
    read_table(kTableA);
    // The presets follow the kind stored under the plain key. read_native_kind() can set another
    // kind for the voucher afterwards, and that does not reread the presets.
    const int plain = NATIVA;
    if (plain == 2) {
        // Each of the three native kinds hides the erase option and its prompt. show() records
        // this in hidden_controls even when there is no view, so visible() answers the same in an
        // unattended run.
        show("?GLO:BORRA", false);
        show("?Prompt:BORRA", false);
        read_table(kTableB);
        // Copied after the table is read, since VsvPorNom is filled by its last row. Only kind 2
        // sets this variable and the fixed policy name.
        TOSK::MOD.VSVPORNOM = VsvPorNom;
        TOSK::MOD.ARCHIVO = "TEVRA";
    } else if (plain == 3) {
        show("?GLO:BORRA", false);
        show("?Prompt:BORRA", false);
        read_table(kTableC);
    } else if (plain == 1) {
        show("?GLO:BORRA", false);
        show("?Prompt:BORRA", false);
        read_table(kTableD);
        // PltExportar has no member of its own, so it is fetched from the read map, which the
        // table just walked has filled. A policy typed as CONTABLE01 becomes CONTABLE, its first 8
        // characters.
        TOSK::MOD.ARCHIVO = rt::fit_at_most(read["Tosk:PltExportar"], 8);
    }
    // Runs for every kind, including none. Its ContEspUNO value is provisional, as the next call
    // reads that setting again.
    read_table(kTableE);
    read_native_kind();
    if (debug()) {
        // The offsets count from zero in the argument text built by WindowArgument::text(): its
        // dated and voucher fields take 119 characters, blanks run up to 244, then come 20 for
        // campo_p_1, 1 for mnjcat at 264 and 20 for cnscat at 265.
        trace_line(" **TOSK:MnjNatComp " + rt::fit_at_most(MnjNatComp, 5) + " TOSK:CONTEspUNO " +
                   TOSK::MOD.COMPROBANTE.clip() + " " + rt::fit_at_most(ContEspUNO, 5) +
                   " glo:comprobante " + TOSK::MOD.COMPROBANTE.clip() + " TOSK:CAMPO_P_1 " +
                   rt::fit_at_most(CAMPO_P_1, 5) + " GLO:CAMPO_P_1 " +
                   rt::fit_at_most(TOSK::MOD.CAMPO_PANTALLA.str(), 20) + " IN:CAMPO_P_1 " +
                   in_field(244, 20) + " In:MnjCat " + in_field(264, 1) + " In:CNSCAT " +
                   in_field(265, 20));
        trace_line(" PARAMETROS_INICIALES de lista_nom glo:filtro " + TOSK::MOD.FILTRO.clip());
    }
}

// Settles NATIVA and ContEspUNO for the current voucher. MnjNatComp must already be loaded, and
// the call has to be repeated when the voucher changes; the unattended entries in window.cpp do so
// after take_argument().
void WinPlanoMcn::read_native_kind() {
    const bool per_voucher = rt::upper(rt::clip(MnjNatComp)) == "S";
    // With MnjNatComp at S and voucher CB01 the keys become Tosk:NativaMCHCB01 and
    // Tosk:ContEspUNOCB01. Otherwise the suffix is empty and the plain keys are simply read again.
    const std::string suffix = per_voucher ? TOSK::MOD.COMPROBANTE.clip() : std::string();
    NATIVA = static_cast<int>(rt::to_number(
        setting("Tosk:NativaMCH" + suffix, "Exportacion Nativa 1-Quintara,2-VevePlain", N, "")));
    ContEspUNO =
        rt::fit_at_most(setting("Tosk:ContEspUNO" + suffix, "Contabilizacion Especial SISTEMA UNO",
                                WindowSettingsA, "N"),
                        5);
}

// Depends on the ContEspUNO left by read_native_kind(), so the answer can differ from one voucher
// to another. Case and trailing blanks do not matter.
bool WinPlanoMcn::multiple() const {
    const std::string m = rt::upper(rt::clip(ContEspUNO));
    return m == "M" || m == "P";
}

bool WinPlanoMcn::debug() const {
    // The export's own trace switch, read without creating it (the export creates it).
    if (!find_named_parameter("Demla:ExpMCN")) return false;
    // The value comes from the VSV record that the lookup above has just positioned, so no other
    // VSV access may come between the two. Any nonzero number turns the trace on.
    return rt::to_number(VSV.DATO.clip()) != 0;
}

// Rebuilds QVSV_rows from the shared GLO.QVSV, which is left unchanged because the rows are copied
// before being altered.
void WinPlanoMcn::LLENAR_QVSV() {
    QVSV_rows.clear();
    // The key as its whole 25-character text, trailing blanks included.
    std::string key = rt::upper(WEP.PROCESO.str());
    // The padding keeps a shorter name from matching a longer one. Demla:WinPlanoMCN has 17
    // characters and gets 8 blanks, so an entry must hold the name followed by those blanks. A
    // name over 25 characters is cut.
    key.resize(25, ' ');
    std::vector<std::pair<int, QvsvEntry>> rows;
    for (const QvsvEntry& e : GLO.QVSV.entries()) {
        // The key may stand anywhere in the entry's text, not only at its start, and case is
        // ignored.
        if (rt::upper(e.PROCESO.str()).find(key) == std::string::npos) continue;
        // The trace and display switches first.
        const bool first = rt::upper(e.IDVARIABLE.clip()).find("DEBUG") != std::string::npos ||
                           rt::upper(e.DESCRIPCION.clip()).find("VISUALIZAR") != std::string::npos;
        QvsvEntry row = e;
        // The copy carries just the current process name, whatever else the entry's own text held.
        row.PROCESO = WEP.PROCESO.clip();
        // The number is a sort rank only: 0 for the switches, 9 for the rest. It is dropped when
        // the rows are copied out below.
        rows.emplace_back(first ? 0 : 9, row);
    }
    // Rank decides first, then the variable name, compared with its case. Entries with the same
    // rank and name keep the order they had in GLO.QVSV.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second.IDVARIABLE.clip() < b.second.IDVARIABLE.clip();
    });
    for (auto& r : rows) QVSV_rows.push_back(r.second);
}

}  // namespace DEMLA
