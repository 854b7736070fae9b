// The provision posting's window without a screen: the options it reads, the INI filter of
// the distribution, the buttons it shows, the global registration of periods, the removal
// of earlier vouchers and the checks of the web start.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/nom.h"
#include "data/tables/wdum.h"
#include "legal/posting/kernel.h"
#include "legal/posting/window_parts.h"
#include "legal/provisions/context.h"
#include "legal/tosk.h"
#include "runtime/ini.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {
using prv::up;
namespace {

// The name is fixed; only the folder comes from the options.
constexpr const char* kIniFile = "TevraMcn.INI";

// A contributions run reads these rows from the contributions' own options.
struct Twin {
    // The number of the provision row that the option stands in for, which is how LEE_PARAMETROS
    // finds it.
    int row;
    ProvisionOption option;
};
const std::vector<Twin>& contribution_twins() {
    static const std::vector<Twin> twins = {
        {29,
         {29, "Demla:CbteCCUPRF", "Comprobante De Parafiscales del CCU ? /S/Blanco", "Alfanumerica",
          ""}},
        {32,
         {32, "Tosk:PRFMCNRound", "Redondear Valor de Parafiscales MCN", "Alfanumerica",
          standard_parameter_value("Tosk:PRFMCNRound").c_str()}},
        {33,
         {33, "Tosk:PRFMCNRoundB", "Redondear Base de Parafiscales MCN", "Alfanumerica",
          standard_parameter_value("Tosk:PRFMCNRoundB").c_str()}},
        {41,
         {41, "Tosk:PRFTipProc", "Tipo Proceso Parafiscales M-Mensual/P-Periodico", "Alfanumerica",
          "M"}},
    };
    return twins;
}

}  // namespace

// Row numbers run from 1 without gaps, and other code leans on them: LEE_PARAMETROS treats 2, 29
// to 44, 49 and 50 apart, and refuse_contributions takes row 51 by its position. A row inserted in
// the middle would shift these cases. Row 48 has to stay before 49, whose reading depends on it.
const std::vector<ProvisionOption>& provision_options() {
    static const std::vector<ProvisionOption> rows = {
        {1, "Mcn:DescripCta", "Tomar la Descripcion de Ctas de PUC/TGE", "Alfanumerica", "PUC"},
        {2, "Demla:TopePrdPrv", "TopePrd", "Alfanumerica", "N"},
        {3, "DEMLA:DIFEDEBUG", "Visualizar Gofi:GenPrvCco", "Numerica", ""},
        {4, "DEMLA:DIFEDEBUGEMP", "Visualizar Gofi:GenPrvCco Por Empleado", "Alfanumerica", ""},
        {5, "TOSK:PrvProcAJE", "Procese ajustes en provisiones", "Alfanumerica", "N"},
        {6, "TOSK:PrvOTRAGRAB", "Realiza una grabación especial", "Alfanumerica", "N"},
        {7, "Demla:CCOSTOEQV", "MANEJA CCOSTO EQUIVALENTE", "Alfanumerica", "N"},
        {8, "Demla:GenPrvMLQ", "Validar Mlq en Proceso de Provisiones", "Alfanumerica", "N"},
        {9, "Demla:GenPrvDatMLQ", "Generar datos del MLQ Proceso de Provisiones", "Alfanumerica",
         "N"},
        {10, "Demla:GenPrvPasNeg", "Genera negativos Proceso de Provisiones", "Alfanumerica", "N"},
        {11, "Demla:GenPrvDefLi", "Genera Definitivas con F Liquidacion", "Alfanumerica", "N"},
        {12, "Demla:TomarLqe", "Toma Liquidaciones Defintivas Para Provisiones/Parafiscales",
         "Alfanumerica", "S"},
        {13, "Demla:CntMLQNit", "Tomar Codigo del Servicio para SS", "Alfanumerica", ""},
        {14, "Demla:TomarAje", "Toma Ajustes Para Provisiones/Parafiscales S/N/M", "Alfanumerica",
         "S"},
        {15, "Demla:PrvFact_Pres", "Aplicar Factor Prestacional a Salario Intregral",
         "Alfanumerica", "N"},
        {16, "Demla:AplicFact",
         "Proceso a Aplicar Factor Prestacional a P-provisiones V-Parafiscales, A Ambos Blanco "
         "Ambos ",
         "Alfanumerica", "A"},
        {17, "Demla:PrvValPer",
         "Validar Periodo de Acumulacion de Liq. Defitivas A-ambos/S-Solo/N-No", "Alfanumerica",
         "A"},
        {18, "Demla:TipDocumPrv", "Tipo Docum Para Provisiones/Parafiscales", "Alfanumerica", "N"},
        {19, "Demla:PrvDefSPrdAcum", "Provisiones definitiva sin Periodos de Acum", "Alfanumerica",
         "N"},
        {20, "Demla:PrvFilNom", "Provisiones Filtre por nomina", "Alfanumerica", "S"},
        {21, "Demla:PrvAJEAJE", "Generar Ajustes del Periodo AJuste", "Alfanumerica", "N"},
        {22, "Demla:PrvMnjCCO_EQV", "Maneja CCosto_Eqv por CCU o por CCO", "Alfanumerica", "CCO"},
        {23, "DEMLA:limiteRetiro", "Dias Limites para Retiro para Provisiones/Parafiscales ",
         "Numerica", "90"},
        {24, "Tosk:roundDNOM", "Redondeo de Dist de Nomina", "Alfanumerica", "S"},
        {25, "Lorve:Motor", "Motor de Base de datos Utilizado", "Alfanumerica", "MSSQL"},
        {26, "Sys:FormatFecha", "Formato Fecha Mssql=@D12 Oracle=@D10", "Alfanumerica", "@D12"},
        {27, "Tosk:AplFactCpt", "Aplica factor prestacional por concepto", "Alfanumerica", "N"},
        {28, "Tosk:NativaMCH", "Nativa", "Numerica", ""},
        {29, "Demla:CbteCCUPRV", "Comprobante De Provisiones del CCU ? /S/Blanco", "Alfanumerica",
         ""},
        {30, "Demla:ContaPRVEspecie", "Contabilizar en Provisiones  Conceptos en Especie /S/B",
         "Alfanumerica", ""},
        {31, "Demla:IniPRV", "Ubicacion del Ini de Distribucion", "Alfanumerica", ".\\"},
        {32, "Tosk:PRVMCNRound", "Redondear Valor de Provisiones MCN", "Alfanumerica", "N"},
        {33, "Tosk:PRVMCNRoundB", "Redondear Base de Provisiones MCN", "Alfanumerica", "N"},
        {34, "Tosk:PRVVerVaca", "Verificar Vacaciones por Provisiones ", "Alfanumerica", "N"},
        {35, "Tosk:PRVIngBasico", "Paga los ingresos al Basico Parafiscales ", "Alfanumerica", "N"},
        {36, "Tosk:PRVRetBasico", "Paga los dias de retiro al Basico Prov. ", "Alfanumerica", "N"},
        {37, "Tosk:PRVAgrVaca", "Agrupacionn para sumar ajustes por vacaciones por Provisiones ",
         "Alfanumerica", "CPPV"},
        {38, "Tosk:PRVAgrRet", "Agrupacionn Para verificar conceptos la retiro por Provisiones ",
         "Alfanumerica", ""},
        {39, "Tosk:PRVAjusVac", "Hacer el ajuste por vacaciones Provisiones", "Alfanumerica", "N"},
        {40, "Tosk:PRVCtrolRet", "Control de Retirados", "Alfanumerica", "N"},
        {41, "Tosk:PRVTipProc", "Tipo Proceso M-Mensual/P-Periodico", "Alfanumerica", "M"},
        {42, "Tosk:PRVCtrolSem", "Control semanal", "Alfanumerica", "N"},
        {43, "Tosk:MLQDistrbCPT", "Distribuir mLQ Por conceptos", "Alfanumerica", "N"},
        {44, "Tosk:AgrupHrsDist", "Agrupación horas Distribucion por Conceptos", "Alfanumerica",
         ""},
        {45, "Autol:SinAlias", "Liquida alias separado", "Alfanumerica", "N"},
        {46, "Autol:Redondeo", "DE 0.5, 5, 50, 500 POR DEBAJO", "Numerica",
         standard_parameter_value("Autol:Redondeo").c_str()},
        {47, "Ferto:DistriZDV", "Codigo Dts para Distribucion Dunar - Sucursal", "Alfanumerica",
         ""},
        {48, "liq:CtrolRet", "Control de Retirados sin LQE", "Alfanumerica",
         standard_parameter_value("liq:CtrolRet").c_str()},
        {49, "Lqe:AgrSalenAplz", "Agrupacion de conceptos para pasar cuando esten aplazados",
         "Alfanumerica", ""},
        {50, "Tosk:ANO_REDONDEO", "Año del redondeo para operador sin LQE", "Alfanumerica", ""},
        {51, "GOSSA:GenMuaSuc", "Generacion del MUA por sucursal", "Alfanumerica", "N"},
        {52, "Tosk:ContDocto", "Contabilizar con documento de indentidad", "Alfanumerica", "N"},
        {53, "Tosk:ChgFtePrvcco", "Cambiar la fuente por Dnox cuando hay distribucion",
         "Alfanumerica", ""},
        {54, "Tosk:UsaOtroCCEqu", "Usar otro codigo Equivalente", "Alfanumerica", "N"},
    };
    return rows;
}

// A key that was not loaded reads the same as an option left blank, so callers compare with the
// value they want instead of testing for presence.
std::string PrvCcoSm::opt(const char* key) const {
    auto it = opts.find(key);
    return it == opts.end() ? std::string() : it->second;
}

bool PrvCcoSm::provisions() const {
    return up(GLO.TIPPRV.str()) == "V";
}

void PrvCcoSm::dbg(const std::string& text) const {
    if (DEBUG) trace_line(text);
}

// True means the run is refused and the notice has been shown. Provisions always pass;
// contributions are refused when the option is "S".
bool PrvCcoSm::refuse_contributions() {
    if (provisions()) return false;
    // Position 50 is row 51, since positions start at 0. The option is read directly, so this
    // check does not need LEE_PARAMETROS to have run.
    const ProvisionOption& o = provision_options()[50];
    if (up(LEERVSV(o.key, 0, o.description, o.type, o.def)) != "S") return false;
    show_notice("Por Aqui No se hacen Los parafiscales", "Atención", rt::Icon::Hand);
    return true;
}

// Loads the options and derives the members that the rest of the process reads. TIPPRV decides
// between provisions and contributions, and TOSK::MOD.ANO_A supplies a default, so both must be
// set before the call.
void PrvCcoSm::LEE_PARAMETROS() {
    opts.clear();
    const bool v = provisions();
    for (const ProvisionOption& row : provision_options()) {
        ProvisionOption o = row;
        std::string def = o.def;
        // The rounding year has no fixed default in the table; it takes the year being posted.
        if (o.row == 50) def = TOSK::MOD.ANO_A.clip();
        if (o.row >= 29 && o.row <= 44 && !v) {
            // A contributions run reads the four options it needs from their own keys.
            const auto& twins = contribution_twins();
            auto t = std::find_if(twins.begin(), twins.end(),
                                  [&](const Twin& tw) { return tw.row == o.row; });
            if (t == twins.end()) {
                // A row of this range without a counterpart is left blank and not read, so
                // provision settings such as the vacation adjustment stay off in a contributions
                // run.
                opts[o.key] = "";
                continue;
            }
            o = t->option;
            def = o.def;
            // The value is filed under the provision key: row 32 is read from "Tosk:PRFMCNRound"
            // and kept as "Tosk:PRVMCNRound", so the calculating code asks for one key in both
            // kinds of run.
            opts[row.key] = rt::clip(LEERVSV(o.key, 0, o.description, o.type, def));
            continue;
        }
        // Works because row 48 is already in opts when the loop gets here. The grouping has a use
        // only when that control is "X".
        if (o.row == 49 && up(opt("liq:CtrolRet")) != "X") {
            opts[o.key] = "";
            continue;
        }
        const std::uint8_t warn = o.row == 2 ? 1 : 0;
        opts[o.key] = rt::clip(LEERVSV(o.key, warn, o.description, o.type, def));
    }
    DEBUG = static_cast<std::uint8_t>(rt::to_number(opt("DEMLA:DIFEDEBUG")) != 0);
    DEBUGEMP = opt("DEMLA:DIFEDEBUGEMP");
    PrvDefLiq = opt("Demla:GenPrvDefLi");
    FILNOM = opt("Demla:PrvFilNom");
    limiteRetiro = static_cast<long>(rt::to_number(opt("DEMLA:limiteRetiro")));
    // Put in capitals here because ESTADO_BOTONES, BUSCA_CBTES_BORRAR and VALIDA_ENTRADA compare
    // it directly with "F" and "P".
    TpCbte = up(opt("Demla:CbteCCUPRV"));
    PATHINI = opt("Demla:IniPRV");
    TIPPROC = opt("Tosk:PRVTipProc");
    ControlSem = opt("Tosk:PRVCtrolSem");
    AGRUPHRSDIST = opt("Tosk:AgrupHrsDist");
    if (up(opt("Lorve:Motor")) == "INFORMIX") GLO.DRIVERPEGAR = "||";
    APLIC_CREE = rt::clip(MNJ_CREE) == "S" ? 1 : 0;
    // The option is held in ten-thousandths: 5000 becomes 0.5.
    REDONDEO = rt::to_number(opt("Autol:Redondeo")) / 10000;
    services = "RP";
    // Needs both the control at "X" and a grouping that is not blank.
    settlement_grouping =
        up(opt("liq:CtrolRet")) == "X" && !rt::clip(opt("Lqe:AgrSalenAplz")).empty() ? 1 : 0;
    TOPECREE = 10;
    // The distribution used when the INI has no entry of its own or its folder does not exist.
    default_expression =
        "MLQ:AREA & MLQ:CCOSTO & MLQ:DPTO & MLQ:GRUPO & MLQ:SUBGRUPO & MLQ:SECCION & "
        "MLQ:SUC_CIA & MLQ:UBICACION & MLQ:PROYECTO & MLQ:NIVEL & MLQ:OFICIO & MLQ:Rel_Sindical "
        "& MLQ:Rel_Laboral & MLQ:Clase_Emp & MLQ:TP_CONTR &MLQ:DIVISION & MLQ:SUBDIVISION";
    if (DEBUG) {
        trace_line(" LOC:TOPECREE " + rt::format_number(TOPECREE, "@N12.2") +
                   " Expresion por defecto " + default_expression);
        trace_line(" LOC:DEBUG " + std::to_string(DEBUG) + " LOC:DEBUGEMP " + DEBUGEMP);
    }
}

// Returns the full path even when the folder is missing; folder_exists is what tells the caller
// whether the file can be used.
std::string provision_ini_path(std::string_view folder_text, bool& folder_exists) {
    // Backslashes separate folders; "." and any relative folder are taken from the folder of
    // the database file; a folder that does not exist is not created.
    std::string folder = rt::clip(folder_text);
    // With the database in /data, the default ".\" becomes "./" and the result is
    // /data/./TevraMcn.INI. An absolute folder is used as given.
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::filesystem::path dir(folder);
    if (dir.is_relative()) {
        const std::string db = rt::database_file(rt::thread_connection());
        // Without a database file to start from, the process's current folder serves as the base.
        std::filesystem::path base =
            db.empty() ? std::filesystem::current_path() : std::filesystem::path(db).parent_path();
        dir = base / dir;
    }
    // With the error code argument the test does not throw, so a folder that cannot be examined is
    // reported as missing.
    std::error_code ec;
    folder_exists = std::filesystem::is_directory(dir, ec);
    return (dir / kIniFile).string();
}

// Sets INIDISTRIBUIR from one of three sources: a stored variable when PATHINI says "VSV", the
// default expression when the folder is missing, or the INI file.
void PrvCcoSm::LEE_INI_DISTRIBUCION() {
    if (up(PATHINI) == "VSV") {
        INIDISTRIBUIR =
            rt::clip(LEERVSV("Demla:IniPRV_INI", 0, "Ini de Distribucion EN VARIABLE VSV",
                             "Alfanumerica", rt::clip(INIDISTRIBUIR)));
        return;
    }
    bool folder_exists = false;
    // PATHINI changes meaning here, from the folder in the option to the full path of the file.
    // Later lines, and the parent_path call in the trace, rely on the second meaning.
    PATHINI = provision_ini_path(PATHINI, folder_exists);
    if (!folder_exists) {
        INIDISTRIBUIR = rt::clip(default_expression);
        trace_line(" Carpeta del Ini de Distribucion no existe " +
                   std::filesystem::path(PATHINI).parent_path().string() +
                   " se usa la expresion por defecto");
        return;
    }
    rt::IniFile ini;
    ini.init(rt::clip(PATHINI));
    INIDISTRIBUIR =
        rt::clip(ini.fetch("DISTRIBUCION", "PROVISIONES", rt::clip(default_expression)));
    // Writes back the value in use, so a file without the entry gains it with the default
    // expression.
    ini.update("DISTRIBUCION", "PROVISIONES", INIDISTRIBUIR);
}

bool PrvCcoSm::MUESTRA_CREE() const {
    return up(GLO.TIPPRV.str()) == "P";
}

void PrvCcoSm::LLENA_QVSV() {
    QVSV_rows = posting::parameter_rows("Demla:PrvCCO_SM");
}

// Works in two stages on the same flag. Registering periods needs the year, the month and any
// voucher or distribution expression the options call for. Reporting and generating also need
// registered periods, so with the entries complete and QCN empty, only the two register buttons
// are on.
PrvCcoSm::Buttons PrvCcoSm::ESTADO_BOTONES() const {
    Buttons b;
    bool blocked = false;
    if (TpCbte == "F" || TpCbte == "P") {
        b.voucher_filter = true;
        if (rt::clip(COMPROBANTE_FILTRO).empty()) blocked = true;
    }
    if (TOSK::MOD.ANO_A.clip().empty() || TOSK::MOD.MES_M.clip().empty()) blocked = true;
    if (DISTINI && rt::clip(INIDISTRIBUIR).empty()) blocked = true;
    if (!blocked) {
        b.register_global = b.register_payroll = true;
        b.remove_payroll = GLO.QCN.records() > 0;
    }
    if (GLO.QCN.records() == 0) blocked = true;
    if (!blocked) b.report = b.generate = true;
    return b;
}

// Starts the selection again for the chosen month. The queues are emptied before the query, so if
// it fails no periods of an earlier choice remain.
void PrvCcoSm::REGISTRO_GLOBAL() {
    GLO.QCN.free();
    QPAR.clear();
    clear_queue();
    QMLQE.clear();
    qbas_index.clear();  // its keys point into the groups
    QBAS.clear();
    // The order clause follows the quoted month as the statement has always been written.
    const std::string sql =
        "SELECT * FROM CPR  WHERE CPR.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) +
        " AND CPR.MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) +
        "ORDER BY CPR.TIPO_NOM,CPR.CLASE_NOM,CPR.ANO,CPR.MES,CPR.PERIODO,"
        "CPR.F_INI";
    rt::OpenedHere cpr(CPR), nom(NOM);
    CPR.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    // The calendar rows are copied first, because the loop below searches NOM and loads CPR's
    // buffer again for each of them.
    std::vector<rt::RecordSnapshot> rows;
    while (CPR.next()) rows.push_back(CPR.snapshot());
    if (ERROR_SQL(sql)) return;
    rt::clear_error();
    for (const rt::RecordSnapshot& r : rows) {
        CPR.restore(r);
        // Only the periods of a payroll that exists.
        NOM.clear();
        NOM.TIPO_NOM = CPR.TIPO_NOM.clip();
        NOM.CLASE_NOM = CPR.CLASE_NOM.clip();
        const bool payroll = NOM.get(NOM.NOMLLAVE);
        // Not finding the payroll is an expected answer here, so its error must not stay behind
        // for the next check.
        rt::clear_error();
        if (!payroll) continue;
        // Called while CPR's buffer still holds the restored row.
        posting::add_period_from_calendar();
    }
}

// Lists the vouchers that the accounting rules can produce and passes them one by one to
// BORRA_CBTE, which asks about each separately. Refusing one does not stop the others.
void PrvCcoSm::BUSCA_CBTES_BORRAR() {
    BORRAR = 0;
    if (TOSK::MOD.ANO_A.clip().empty() || TOSK::MOD.MES_M.clip().empty()) {
        show_notice("Año o Mes no definido para borrar - Revise", "Faltan datos para Seleccionar",
                    rt::Icon::Exclamation);
        return;
    }
    // Provisions list the rules of family "S", contributions those of family "P".
    std::string sql = "SELECT DISTINCT(CCU.COMPROBANTE) FROM CCU WHERE IDF_PRV = " +
                      FNSQLFMT(provisions() ? "S" : "P");
    if (TpCbte == "F" || TpCbte == "P")
        sql += " AND  CCU.COMPROBANTE = " + FNSQLFMT(rt::clip(COMPROBANTE_FILTRO));
    DESNOM = "Buscando comprobantes de para borrar";
    rt::OpenedHere w(WDUM);
    WDUM.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    // The list is completed before the first deletion, so no query is half read while rows are
    // being removed.
    std::vector<std::string> vouchers;
    while (WDUM.next()) vouchers.push_back(WDUM.C1.clip());
    rt::clear_error();
    for (const std::string& v : vouchers) BORRA_CBTE(v);
}

// Deletes one voucher's lines for the chosen year and month after asking. A blank voucher returns
// at once, as its condition would otherwise select the lines that carry no voucher.
void PrvCcoSm::BORRA_CBTE(const std::string& voucher) {
    if (rt::clip(voucher).empty()) return;
    // The search and the deletion share this condition, so the deletion cannot reach beyond the
    // month and voucher named in the question.
    const std::string where = " MCN.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
                              " MCN.MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) + " AND " +
                              " MCN.COMPROBANTE  = " + FNSQLFMT(voucher);
    DESNOM = "Buscando datos en el comprobante " + rt::clip(voucher);
    const std::string sql = first_row("MCN.EMPLEADO", where);
    std::string found;
    {
        rt::OpenedHere w(WQBS);
        WQBS.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        while (WQBS.next()) found = WQBS.C1.clip();
        rt::clear_error();
    }
    // With nothing posted there is nothing to ask, so the question is skipped.
    if (found.empty()) return;
    if (!rt::go_on("Borra Toda la Contabilización Para el comprobante " + rt::clip(voucher) +
                       " - Continua?",
                   "Contabilización Existe", rt::Icon::Question, rt::Buttons::OkNo)) {
        // The person's own answer: told, not an error.
        show_notice("La contabilización ya existe y no se borró", "Proceso No Realizado",
                    rt::Icon::Exclamation);
        return;
    }
    // The join delete in the form every engine takes; only the filter this window built.
    std::string del = " DELETE FROM MCN WHERE " + where +
                      " AND  EXISTS (SELECT 1 FROM EMP WHERE  MCN.EMPLEADO = EMP.EMPLEADO ";
    // Goes inside the EXISTS, where it can name EMP's columns. When blank, the lines of any
    // employee present in EMP are removed; lines whose employee is not in EMP stay.
    if (!rt::clip(built_filter).empty()) del += " AND " + rt::clip(built_filter);
    del += ")";
    DESNOM = "Borrando datos del comprobante " + rt::clip(voucher);
    rt::OpenedHere w(WQBS);
    WQBS.send_sql(del);
    ERROR_SQL(del);
}

// Checks the start text and the registered periods, then runs the process. Each refusal is traced,
// kept in out->refusal and counted, and nothing is posted. The options must be loaded before this,
// since TpCbte decides whether a voucher is required.
void PrvCcoSm::VALIDA_ENTRADA(std::string_view start) {
    auto refuse = [&](const std::string& line) {
        trace_line(line);
        out->refusal = line;
        rt::count_failure();
    };
    if (GLO.QCN.records() == 0) return refuse(" Tabla de Nominas a Contabilizar no existe");
    const std::string in(start);
    // The text has fixed positions: 4 for the year, 2 for the month, 20 for the voucher, then one
    // digit each for DISTINI and CLASIFICA. "202403", a voucher filled with blanks to 20 and "10"
    // ask for March 2024 with distribution and without classification.
    TOSK::MOD.ANO_A = rt::clip(rt::sub(in, 1, 4));
    TOSK::MOD.MES_M = rt::clip(rt::sub(in, 5, 2));
    COMPROBANTE_FILTRO = rt::clip(rt::sub(in, 7, 20));
    DISTINI = static_cast<std::uint8_t>(rt::to_number(rt::sub(in, 27, 1)) != 0);
    CLASIFICA = static_cast<std::uint8_t>(rt::to_number(rt::sub(in, 28, 1)) != 0);
    if (TOSK::MOD.ANO_A.clip().empty()) return refuse(" Año  de contabilizacion no existe");
    if (TOSK::MOD.MES_M.clip().empty()) return refuse(" Mes de contabilizacion no existe");
    trace_line(" loc:TpCbte " + TpCbte + " loc:distini " + std::to_string(DISTINI));
    if (DISTINI) {
        // Read before the emptiness test because this call is what fills INIDISTRIBUIR.
        LEE_INI_DISTRIBUCION();
        if (rt::clip(INIDISTRIBUIR).empty()) return refuse(" Ini de Distribucion no existe");
    }
    if ((TpCbte == "F" || TpCbte == "P") && rt::clip(COMPROBANTE_FILTRO).empty())
        return refuse(" Comprobante Ini de Distribucion no existe");
    // A classified start takes only a filter the system built from a structured range.
    if (CLASIFICA && (GLO.FILTRADO.clip().empty() || GLO.FILTRADO.clip() != rt::clip(built_filter)))
        return refuse(" iNDICO CLASIFICACION Y NO VIENE LA CLASIFICACION");
    // Without classification, a filter left from an earlier start must not narrow this one.
    if (!CLASIFICA) GLO.FILTRADO = "";
    // Says that the checks were passed and the process began, not that it ended well; failures are
    // counted apart.
    out->ran = true;
    EJECUTA_PROCESO();
}

}  // namespace DEMLA
