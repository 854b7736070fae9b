// The posting of the approved final settlements (LQE, LQD) of a date range into the
// accounting movement (MCN): the request and its checks, the classification filter, the
// earlier posting replaced, the rules of the settlement family, and per settlement line
// and rule the lines with their cost centre, distribution, account and third party.
#include "legal/settlements/contlqe.h"

#include <map>
#include <string>
#include <vector>

#include "common/conceptvars.h"
#include "common/generic.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "common/texts.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cpt.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/fpf.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mcn.h"
#include "data/tables/nvn.h"
#include "data/tables/puc.h"
#include "data/tables/pucr.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "legal/posting/kernel.h"
#include "legal/posting/summary.h"
#include "legal/posting/window_parts.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/run_cancel.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace {

// The result of the last posting, filled in step by step by the methods of ContLqe and read by
// callers through last_settlement_posting(). It is replaced by an empty one at the start of each
// run.
DEMLA::SettlementPosting g_last_contlqe;
const rt::KeptPerRun kept_last_contlqe(g_last_contlqe);
// The last classification filter the system built, the only one a classified request takes.
std::string g_settlement_built_filter;
const rt::KeptPerRun kept_settlement_built_filter(g_settlement_built_filter);

constexpr const char* kContlqeKey = "demla:WicContLQE";
// The mark that ties posted lines to this process: write_line() stores it in MCN.DOCTO_REF and
// earlier_condition() searches by it. The spelling is part of the stored data; with another text,
// earlier postings would no longer be found and a repeated run would add its lines beside them.
constexpr const char* kDoctoRef = "Definitv";

// The posting's named parameters, in the order they are read.
const settlement_posting::Parameter kParameters[] = {
    {"Mcn:DebugDef", "Ver proceso de Contabilizacion de Liq Definitvas", "Numerica", "0"},
    {"Mcn:DescripCta", "Tomar la Descripcion de Ctas de PUC/TGE", "Alfanumerica", "PUC"},
    {"Tosk:BuscarPro", "Buscar Tercero en Pucr S/N", "Alfanumerica", "N"},
    {"Cmpbte:Def", "Comprobante", "Alfanumerica", ""},
    {"CntNormal:Def", "Activar Prametrizacion de Nomina Normal", "Alfanumerica", "N"},
    {"Tosk:CntLQEFPD", "Contabilizar por Forma de Pago", "Alfanumerica", "N"},
    {"Tosk:ReemplzaEstLQD", "Rempazar estructura del Lqd por EMP", "Alfanumerica", "S"},
    {"Tosk:FechaPRD", "Poner el dia de la fecha Hasta en Periodo_n", "Alfanumerica", "N"},
    {"Tosk:ContaEspecielqd", "Contabilizar en Defintivas Conceptos en Especie /S/B", "Alfanumerica",
     ""},
    {"Tosk:UsarMultCbtelqd", "Usar Multiples Comprobantes", "Alfanumerica", "N"},
    {"Lqe:EnvioDistr", "Envio para Distribucion de Liquidaciones Defintivas", "Alfanumerica", ""},
    {"Demla:CbteCCULQE", "Remplazar el comprobate Indicado por el del CCU", "Alfanumerica", "N"},
    {"Sys:FormatFecha", "Formato Fecha Mssql=@D12 Oracle=@D10", "Alfanumerica", "@D12"},
    {"Tosk:CbteFilLQE", "Comprobante Filtro", "Alfanumerica", ""},
    {"liq:CtrolRet", "Control de Retirados sin LQE", "Alfanumerica",
     standard_parameter_value("liq:CtrolRet").c_str()},
    {"Mcn:DebugDefEmp", "Ver proceso de Contabilizacion de Liq Definitvas por Empleado ",
     "Alfanumerica", ""},
    {"Ferto:DistriZDV", "Codigo Dts para Distribucion Dunar - Sucursal", "Alfanumerica", ""},
    {"Demla:CntLEQNit", "Tomar Codigo del Servicio para SS", "Alfanumerica", ""},
    {"TOSK:LqeFUENTE", "Para Tomar la fuente DEl DNOM", "Alfanumerica", ""},
    {"Tosk:ContDocto", "Contabilizar con documento de indentidad", "Alfanumerica", "N"},
};
// Kept apart from kParameters because only the window reads it, and only when "liq:CtrolRet" is X.
constexpr settlement_posting::Parameter kPostponed = {
    "Lqe:AgrSalenAplz", "Agrupacion de conceptos para pasar cuando esten aplazados", "Alfanumerica",
    ""};

// The classifications the host may restrict a posting to, and their settlement column.
struct Classification {
    const char* name;
    const char* column;
};
// The columns carry the prefix "LQE:", four characters long, which filters_from_classification()
// counts on when it cuts the column name out. "Nomina" is the one entry with two columns,
// separated by a comma, and needs its own treatment there.
constexpr Classification kClassifications[] = {
    {"Area", "LQE:AREA"},
    {"Dpto", "LQE:DPTO"},
    {"Oficio", "LQE:OFICIO"},
    {"Ccosto", "LQE:CCOSTO"},
    {"Grupo", "LQE:GRUPO"},
    {"Subgrupo", "LQE:SUBGRUPO"},
    {"Ubicacion", "LQE:UBICACION"},
    {"Proyecto", "LQE:PROYECTO"},
    {"Relacion Laboral", "LQE:REL_LABORAL"},
    {"Relacion Sindical", "LQE:REL_SINDICAL"},
    {"Empleado", "LQE:EMPLEADO"},
    {"Nomina", "LQE:TIPO_NOM,LQE:CLASE_NOM"},
};

// Finds a classification by name, ignoring case and trailing spaces; null when the name is not in
// the table.
const Classification* classification(std::string_view name) {
    const std::string wanted = rt::upper(rt::clip(name));
    for (const Classification& c : kClassifications) {
        if (rt::upper(c.name) == wanted) return &c;
    }
    return nullptr;
}

// Settings and codes are compared in this form throughout the posting, so a stored "s " counts as
// "S".
std::string up_contlqe(const std::string& v) {
    return rt::upper(rt::clip(v));
}

std::string two_digits(long n) {
    return rt::format_number(static_cast<double>(n), "@N02");
}

// The request's date "ddmmyyyy".
rt::Date request_date(const std::string& text) {
    // An impossible date gives an empty one, which run_allowed() then refuses. With "31022024" the
    // day 31 exceeds the 29 days of that February, so the result is empty; the "00000000" that
    // settlement_request() writes for a missing date fails on day 0 in the same way.
    const long d = static_cast<long>(rt::to_number(rt::sub(text, 1, 2)));
    const long m = static_cast<long>(rt::to_number(rt::sub(text, 3, 2)));
    const long y = static_cast<long>(rt::to_number(rt::sub(text, 5, 4)));
    if (d < 1 || m < 1 || m > 12 || y < 1801 || d > rt::days_in_month(m, y)) return {};
    return rt::make_date(m, d, y);
}

// The filters of the classification queue: the settlement lines' and their MCN twin.
void filters_from_classification(std::string& mcn_filter) {
    std::string lines;
    mcn_filter.clear();
    std::string order;
    // Each entry of the queue adds one closed range to both filters. An area from A1 to A5 gives
    // LQE.AREA >= A1 AND LQE.AREA <= A5 for the settlements, and the same range on MCN.AREA for
    // the posted lines. Several entries are joined with AND.
    for (const QclEntry& e : GLO.QCL.entries()) {
        const std::string column = up_contlqe(OCHGCAMPO(e.CAMPO.clip(), ":", "."));
        if (column.empty()) continue;
        // Cutting the first four characters swaps the prefix of a single column only. For the
        // payroll pair it would leave "TIPO_NOM,LQE.CLASE_NOM", with the second column still on
        // the wrong table, so that twin is written out in full.
        const std::string twin = up_contlqe(e.CLASIFICA.clip()) == "NOMINA"
                                     ? std::string("MCN.TIPO_NOM,MCN.CLASE_NOM")
                                     : "MCN." + rt::sub(column, 5, 1000);
        auto condition = [&](const std::string& c) {
            return c + " >= " + FNSQLFMT(e.DESDE.clip()) + " AND " + c +
                   " <= " + FNSQLFMT(e.HASTA.clip());
        };
        lines += (lines.empty() ? "" : " AND ") + condition(column);
        mcn_filter += (mcn_filter.empty() ? "" : " AND ") + condition(twin);
        if (up_contlqe(e.CLASIFICA.clip()) != "EMPLEADO")
            order += (order.empty() ? "" : ",") + rt::clip(e.CAMPO.clip());
    }
    // ODRIVERPEGAR() works on GLO.FILTRADO in place, so the two filters go through it one after
    // the other. The settlement filter has to be last: it is what remains in GLO.FILTRADO, where
    // selection() and the callers of this function read it.
    GLO.ORDEN = order;
    // A comma inside a column list becomes the engine's concatenation.
    GLO.FILTRADO = mcn_filter;
    ODRIVERPEGAR();
    mcn_filter = GLO.FILTRADO.clip();
    GLO.FILTRADO = lines;
    ODRIVERPEGAR();
}

// The state and steps of one posting run. Besides its own fields it works on the current rows of
// the shared table buffers: LQD, LQE and EMP for the settlement line, CCU and CPT for the rule,
// MCN for the line being written. For each settlement line apply_rules() walks the rules,
// line_making() picks the cost centre and the way of splitting, prepare_line() resolves the
// account and write_line() stores the result. A fresh object is made for every run.
struct ContLqe {
    std::map<std::string, std::string> params;
    int debug = 0;
    bool web = true;
    // The request or the window.
    std::string COMPROBANTE, TPFECHA = "L";
    rt::Date F_D, F_H;
    int CLASIFICA = 0;
    bool USANOM = false, DLL_EXT = false;
    std::string postponed;  // "Lqe:AgrSalenAplz" when the window read it
    std::string FILTRADOMCN;
    // The classification's filter over the settlements' headers.
    std::string FILTRADOLQE;
    // The rules of the run.
    struct Rule {
        std::string concept_code, account;
        std::int32_t cnsccu = 0;
    };
    // Only the keys of the accepted rules are held. apply_rules() reads the full CCU row again by
    // CNSCCU, because the later steps take their settings from the CCU buffer.
    std::vector<Rule> QCCU;
    // How many rules of the settlement's own kind exist. Zero matters: it lets every payroll rule
    // in when USANOM is set.
    long l_rules = 0;
    // The line in preparation.
    std::string CONCEPTO, CUENTA, CCOSTO, CCOSTOD, CPTORET, FUENTE, CNSDNOM, DESCTA, side;
    std::uint8_t INTEGRAL = 0;
    double value = 0, hours = 0;
    // Set by prepare_line() once an account has been resolved for the current settlement line,
    // under whichever rule. If it is still false after apply_rules(), the line is reported as
    // having no accounting rules.
    bool prepared = false;
    std::string nit_mode;  // the run's copy of "Demla:CntLEQNit"
    bool failed = false;   // a statement failed: the run is rolled back
    rt::RunCancel cancel;  // the person's Cancel from the window: the run is rolled back
    // Points into the vector of g_last_contlqe, whose elements may move when one is added. It is
    // therefore taken again for each settlement line, after the possible push_back.
    DEMLA::PostedSettlement* settlement = nullptr;
    struct Share {
        std::string code;
        double percentage = 0;
        rt::RecordSnapshot fields;  // the DNOX row the share came from
    };
    std::vector<Share> QDNOX;
    // Belongs to the window and is null on a web run, so it is tested before each use.
    std::string* message = nullptr;  // the window's progress text, when run from it

    std::string param(const char* key) const {
        auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    }

    void read_parameters() {
        for (const settlement_posting::Parameter& p : kParameters)
            params[p.key] = rt::clip(LEERVSV(p.key, 0, p.description, p.type, p.def));
        // This is the level for the whole run; when "Mcn:DebugDefEmp" names an employee,
        // select_and_post() sets it anew for each line.
        debug = static_cast<int>(rt::to_number(param("Mcn:DebugDef")));
    }
    // Called when the window opens, not by the web entry, whose `postponed` stays empty and so
    // adds no condition to selection().
    void read_postponed() {
        if (up_contlqe(param("liq:CtrolRet")) == "X") {
            postponed = rt::clip(LEERVSV(kPostponed.key, 0, kPostponed.description, kPostponed.type,
                                         kPostponed.def));
        }
    }

    void dbg(const std::string& text) {
        if (debug) trace_line(text);
    }

    // Returns true only when statement_failed() judges the statement to be in error, and marks the
    // run as failed. The methods then just return; process() sees the mark and rolls everything
    // back, so no step has to undo its own work.
    bool sql_failed(const std::string& statement) {
        if (!posting::statement_failed(" Error ", statement)) return false;
        failed = true;
        return true;
    }

    // The day under which the posting is stored, and part of its identity together with the
    // accounting year and month. Runs from day 01 to 15 and from day 01 to 30 under one voucher
    // share that identity, so the later one replaces the earlier.
    std::string day_from() const { return two_digits(rt::day_of(F_D)); }

    // The run rule of the window, also the validity of a request.
    bool run_allowed() const {
        // Needs a non-zero accounting year and month and both dates. The voucher may be blank only
        // when "Demla:CbteCCULQE" is S, since each line then takes the voucher of its rule.
        return rt::to_number(TOSK::MOD.ANO_A.clip()) != 0 &&
               rt::to_number(TOSK::MOD.MES_M.clip()) != 0 && static_cast<bool>(F_D) &&
               static_cast<bool>(F_H) &&
               !(rt::clip(COMPROBANTE).empty() && up_contlqe(param("Demla:CbteCCULQE")) != "S");
    }

    bool take_request(std::string_view request) {
        // The request is padded to 44 characters and read by position: year 1-4, month 5-6, start
        // date 7-14, end date 15-22, voucher 23-42, date mode 43 and classification mark 44.
        // settlement_request() builds the same layout, so the two must be changed together.
        const std::string r = rt::fit_fixed(request, 44);
        TOSK::MOD.ANO_A = rt::clip(rt::sub(r, 1, 4));
        TOSK::MOD.MES_M = rt::clip(rt::sub(r, 5, 2));
        F_D = request_date(rt::sub(r, 7, 8));
        F_H = request_date(rt::sub(r, 15, 8));
        COMPROBANTE = rt::clip(rt::sub(r, 23, 20));
        TPFECHA = rt::sub(r, 43, 1);
        CLASIFICA = static_cast<int>(rt::to_number(rt::sub(r, 44, 1)));
        // Must follow read_parameters(), as must the check below, which also looks at a parameter.
        // With nothing read, param() would answer with blanks.
        USANOM = param("CntNormal:Def") == "S";
        if (run_allowed()) return true;
        trace_line("");
        const std::string text =
            " Debe Revisar  Para el Proceso Bafu:WicContLQE - Contabilizacion de Liquidaciones "
            "Definitivas WEB " +
            trace_date(rt::today());
        trace_line(text);
        trace_line("        El Usuario " + GLO.USUARIO.clip() + " De la Empresa " +
                   GLO.EMPRESA.clip());
        trace_line("        los parametros glo:ano_a " + TOSK::MOD.ANO_A.clip() + " glo:mes_m " +
                   TOSK::MOD.MES_M.clip() + " loc:f_d " + rt::format_date(F_D, "@D6.") +
                   " loc:f_h " + rt::format_date(F_H, "@D6.") + " Demla:CbteCCULQE " +
                   param("Demla:CbteCCULQE") + " loc:comprobante " + COMPROBANTE + " loc:tpfecha " +
                   TPFECHA + " loc:UsaNom " + (USANOM ? "1" : "0") + " CntNormal:Def " +
                   param("CntNormal:Def"));
        // Kept for the caller as well as traced, because a refused request ends before
        // run_posting() and has no other result.
        g_last_contlqe.refusal = text;
        return false;
    }

    // The classification of the run; false when the run does not go on.
    bool classification_step() {
        // Only a classified web request may bring its filter in from GLO.FILTRADO. In the other
        // cases queue and filter are emptied first, because selection() appends whatever
        // GLO.FILTRADO holds and a leftover from earlier work would silently narrow the posting.
        const bool keep = web && CLASIFICA == 1 && !GLO.FILTRADO.blank();
        if (!keep) {
            GLO.QCL.free();
            GLO.FILTRADO = "";
        }
        GLO.ORDEN = "";
        FILTRADOMCN.clear();
        FILTRADOLQE.clear();
        if (keep) {
            // Only a filter the system built from its ranges reaches the statements.
            if (GLO.FILTRADO.clip() != g_settlement_built_filter) {
                // The filter text goes into the statements as it is, so it must equal the one
                // remembered when classify_settlements() or the window built it. Any difference
                // stops the run before anything is counted or deleted.
                const std::string text =
                    " FILTRADO de clasificacion no construido por el sistema: contabilizacion "
                    "no realizada";
                trace_line(text);
                rt::count_failure();
                g_last_contlqe.refusal = text;
                GLO.FILTRADO = "";
                return false;
            }
            FILTRADOLQE = GLO.FILTRADO.clip();
            mcn_form_of_filter();
            return !failed;
        }
        if (!web && CLASIFICA == 1) {
            // The person fills the queue in this window. Cancelling ends the run before `ran` is
            // set, so nothing has been touched.
            if (!PEKA::WINCLA()) {
                GLO.QCL.free();
                rt::notice("Proceso No Continuado", "Atención");
                return false;
            }
            filters_from_classification(FILTRADOMCN);
            // Remembered in its final form, after ODRIVERPEGAR(), because that is the form a later
            // classified request is compared with.
            g_settlement_built_filter = GLO.FILTRADO.clip();
            FILTRADOLQE = GLO.FILTRADO.clip();
        }
        return true;
    }

    // A web request brings only the settlement filter, without the queue it was built from. The
    // database therefore rewrites the text: LQE.AREA >= A1 becomes MCN.AREA >= A1. The window does
    // not need this, as filters_from_classification() builds both forms at once.
    void mcn_form_of_filter() {
        const std::string filter = GLO.FILTRADO.clip();
        trace_line(" REEMPLAZAR FILTRADO " + filter);
        trace_line(" REEMPLAZAR FILTRADO " + FNSQLFMT(filter));
        const std::string sql = " SELECT REPLACE(" + FNSQLFMT(filter) + "," + FNSQLFMT("LQE.") +
                                "," + FNSQLFMT("MCN.") + ")";
        trace_line(" FILTRADO " + sql);
        if (!WDUM.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        if (WDUM.next() && !WDUM.C1.blank()) FILTRADOMCN = WDUM.C1.clip();
        rt::clear_error();
        trace_line(" loC:filtradoMCN " + FILTRADOMCN);
    }

    // Describes the lines this posting would replace. The count and the delete both use it, so
    // they cover the same lines. Its values mirror what write_line() stores, including the year
    // and month that are written twice, in ANO and ANO_N and in MES and MES_N; a change to either
    // method needs the other.
    std::string earlier_condition() const {
        std::string sql = " MCN.ANO_N      = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
                          " MCN.MES_N      = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) + " AND " +
                          " MCN.DIA        = " + FNSQLFMT(day_from()) + " AND " +
                          " MCN.ANO        = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
                          " MCN.MES        = " + FNSQLFMT(TOSK::MOD.MES_M.clip());
        // When the vouchers come from the rules, the earlier lines may be spread over several of
        // them, so the voucher is left out and the document mark does the narrowing.
        if (up_contlqe(param("Demla:CbteCCULQE")) != "S")
            sql += " AND  MCN.COMPROBANTE = " + FNSQLFMT(COMPROBANTE);
        sql += " AND  MCN.DOCTO_REF  = " + FNSQLFMT(kDoctoRef);
        // A classified run replaces the whole earlier posting of the settlements it selects:
        // their credit lines carry no cost centre of their own, so the filter goes by employee.
        if (!FILTRADOMCN.empty() && !FILTRADOLQE.empty())
            sql += " AND MCN.EMPLEADO IN (SELECT LQE.EMPLEADO FROM LQE WHERE " + FILTRADOLQE + ")";
        return sql;
    }

    // The lines of the earlier posting; -1 when the count failed.
    long earlier_lines() {
        // Keeps a failed count (-1) apart from no earlier lines (0), because 0 would let the run
        // go on and post beside lines it had not seen.
        const std::string sql = "SELECT COUNT(*) FROM MCN  WHERE " + earlier_condition();
        dbg(" VERIFICA MCN " + sql);
        if (!WDUM.send_sql(sql) || !WDUM.next()) {
            sql_failed(sql);
            return -1;
        }
        return static_cast<long>(rt::to_number(WDUM.C1.clip()));
    }

    // The process: the earlier posting replaced by the new lines, all or nothing.
    void process() {
        if (!classification_step()) return;
        // Set only once the classification is settled; a run refused or cancelled before this
        // point is reported as one that did not take place.
        g_last_contlqe.ran = true;
        cancel = rt::RunCancel{};
        QCCU.clear();
        // Counted and asked before the transaction begins: a window waiting on its question
        // holds no write another run would wait for (the run's lock keeps the voucher's
        // other writers away meanwhile).
        const long earlier = earlier_lines();
        // Only the window asks. A web run has nobody to answer and replaces the earlier posting
        // directly.
        if (earlier > 0 && !web) {
            if (!rt::go_on("Borra Contabilización - Continua?", "Contabilización Existe",
                           rt::Icon::Question, rt::Buttons::OkNo)) {
                rt::notice("La contabilización ya existe y no se borró", "Proceso No Realizado",
                           rt::Icon::Exclamation);
                g_last_contlqe.refusal = "La contabilización ya existe y no se borró";
                return;
            }
        }
        rt::Transaction t;
        // Without an active transaction the delete and the inserts could not be undone together,
        // so the run stops before the first write.
        if (!t.active()) {
            sql_failed("BEGIN");
            return;
        }
        // A failed count is handled here, inside the transaction, so that it ends through
        // rolled_back() like the other failures and leaves the same result behind.
        if (earlier < 0) return rolled_back(t);
        if (earlier > 0) {
            const std::string sql = "DELETE FROM MCN  WHERE " + earlier_condition();
            dbg(" BORRADO MCN " + sql);
            if (!MCN.send_sql(sql) && sql_failed(sql)) return rolled_back(t);
            g_last_contlqe.deleted = earlier;
        }
        GLO.TREG = 0;
        // VSY gives prepare_line() the contract type it compares each employee with. When no row
        // can be read, the buffer is left empty and the error cleared, so the run goes on.
        VSY.clear();
        if (VSY.send_sql("SELECT * FROM VSY")) {
            if (!VSY.next()) VSY.clear();
        }
        rt::clear_error();
        // A copy, because BUSACRTERCERO() changes it during the run while the parameter has to
        // stay as it was read.
        nit_mode = up_contlqe(param("Demla:CntLEQNit"));
        load_rules();
        if (failed) return rolled_back(t);
        if (QCCU.empty()) {
            trace_line("No existe parametrizacion de Conceptos para Liquidaciones Definitivas");
        } else {
            select_and_post();
        }
        // Looked at before the failure test so that a cancelled run is recorded as cancelled as
        // well as rolled back. select_and_post() merely returns when the person cancels; the
        // undoing happens here.
        if (cancel.cancelled()) {
            rolled_back(t);
            g_last_contlqe.cancelled = true;
            return;
        }
        // Storage trouble is tested on its own, since it can arise in a call that did not go
        // through sql_failed().
        if (failed || rt::storage_failed()) return rolled_back(t);
        if (!t.commit()) {
            sql_failed("COMMIT");
            return rolled_back(t);
        }
        // Leaves the posted day in the module's globals. It is blanked again below when no line
        // was written, so a filled DIA_A means there are lines under that day.
        TOSK::MOD.DIA_A = day_from();
        // The commit has already been made here, so an earlier posting deleted with nothing to
        // replace it stays deleted. That is why it is counted as a failure and named in the trace.
        if (g_last_contlqe.written == 0) {
            // Nothing to post and no earlier posting is nothing to do, which the summary says;
            // an earlier posting deleted, or lines left without rules, with nothing written is
            // a failure.
            if (!DEMLA::settlement_posting_found_nothing(g_last_contlqe)) {
                const std::string text =
                    g_last_contlqe.deleted > 0
                        ? DEMLA::replaced_by_nothing("liquidaciones", g_last_contlqe.deleted)
                        : std::string("Contabilización no generada: ninguna línea escrita");
                rt::count_failure();
                trace_line(text + " (Revise)");
                if (!web) rt::notice(text, "Revise", rt::Icon::Hand);
            }
            TOSK::MOD.DIA_A = "";
        }
        GLO.TREG = 0;
        if (message) message->clear();
        QCCU.clear();
    }

    // Undoes the writes and also resets the counts and the settlement list, which were raised as
    // the lines went in. Otherwise the result would announce lines that the database no longer
    // holds.
    void rolled_back(rt::Transaction& t) {
        t.rollback();
        g_last_contlqe.rolled_back = true;
        g_last_contlqe.deleted = 0;
        g_last_contlqe.written = 0;
        g_last_contlqe.settlements.clear();
        trace_line(
            " Contabilizacion de Liquidaciones Definitivas deshecha: no se contabilizo nada");
    }

    // The rules are narrowed to the run's voucher only when several vouchers are in use and the
    // rules do not supply their own. Blank means no narrowing.
    std::string voucher_filter() const {
        return up_contlqe(param("Tosk:UsarMultCbtelqd")) == "S" &&
                       up_contlqe(param("Demla:CbteCCULQE")) != "S"
                   ? COMPROBANTE
                   : std::string();
    }

    void load_rules() {
        std::string count = "SELECT COUNT(*) FROM CCU  WHERE  CCU.TP_FTE  = " + FNSQLFMT("L") +
                            " AND " + " CCU.IDF_PRV = " + FNSQLFMT("L");
        if (!voucher_filter().empty())
            count += " AND  CCU.COMPROBANTE = " + FNSQLFMT(voucher_filter());
        if (!WDUM.send_sql(count) || !WDUM.next()) {
            sql_failed(count);
            return;
        }
        l_rules = static_cast<long>(rt::to_number(WDUM.C1.clip()));
        dbg("Conceptos A Procesar para Liquidaciones Definitivas ");
        dbg("Numero de Eles " + std::to_string(l_rules));
        // Reads the rules of every kind under source L, unlike the count above; the loop below
        // then decides by kind. The order by concept and kind is the order in which a settlement
        // line later meets its rules.
        std::string sql = "SELECT * FROM CCU  WHERE  CCU.TP_FTE = " + FNSQLFMT("L");
        std::string narrow = param("Tosk:CbteFilLQE");
        // The voucher of the run takes precedence over the fixed one in "Tosk:CbteFilLQE".
        if (!voucher_filter().empty()) narrow = voucher_filter();
        if (!narrow.empty()) sql += " AND  CCU.COMPROBANTE = " + FNSQLFMT(narrow);
        sql += " ORDER BY CCU.CONCEPTO,CCU.IDF_PRV";
        dbg(" filtro del CCU " + sql);
        std::vector<rt::RecordSnapshot> rows;
        if (!CCU.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (CCU.next()) rows.push_back(CCU.snapshot());
        // Running out of rows also leaves an error code, kNoRecordAvailable, which is the normal
        // end. Another code means the reading broke off, and posting from a partial list of rules
        // would be incomplete. The other loops that gather rows test the same way.
        if (rt::error_code() != rt::kNoRecordAvailable && sql_failed(sql)) return;
        rt::clear_error();
        for (const rt::RecordSnapshot& r : rows) {
            CCU.restore(r);
            const std::string kind = up_contlqe(CCU.IDF_PRV.clip());
            bool keep = kind == "L";
            // A payroll rule (kind N) joins only when USANOM is set, and then in two cases: no
            // settlement rule exists at all, or its account equals the one given by the concept
            // variable "Ldf:Ccontable". With 12 settlement rules, a payroll rule for another
            // account is left out.
            if (kind == "N" && USANOM) {
                keep = l_rules == 0 ||
                       up_contlqe(CCU.CUENTA.clip()) ==
                           up_contlqe(VARCPTGEN(CCU.CONCEPTO.clip(), "No", "No", "Ldf:Ccontable"));
            }
            if (keep) QCCU.push_back({CCU.CONCEPTO.clip(), CCU.CUENTA.clip(), CCU.CNSCCU});
        }
    }

    std::string selection() const {
        // Joins each settlement line to its header by employee, retirement date and header number,
        // and takes only headers in state 2.
        std::string sql =
            " SELECT LQD.* FROM LQD,LQE  WHERE  LQD.EMPLEADO = LQE.EMPLEADO AND  LQD.F_RETIRO = "
            "LQE.F_RETIRO AND  LQD.CNS_LQE  = LQE.CNS      AND  LQE.ESTADO  = " +
            FNSQLFMT("2") + " AND ";
        // Chooses which date the range applies to: R the retirement date, C the accounting date
        // FECHACTABLE, and anything else, including the default L, the settlement date F_LIQ.
        // BETWEEN includes both ends of the range.
        const std::string mode = up_contlqe(TPFECHA);
        if (mode == "R") {
            sql += " LQE.F_RETIRO  BETWEEN ";
        } else if (mode == "C") {
            sql += " LQE.FECHACTABLE  BETWEEN ";
        } else {
            sql += " LQE.F_LIQ  BETWEEN ";
        }
        // The dates in their stored form on every engine.
        sql += FNSQLFMT(F_D) + " AND " + FNSQLFMT(F_H);
        if (!postponed.empty()) {
            // With a postponed grouping set, only concepts that CAD lists under that grouping are
            // posted.
            sql += " AND  LQD.CONCEPTO IN ( SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
                   FNSQLFMT(postponed) + ")";
        }
        // GLO.FILTRADO holds the settlement filter or is blank, as classification_step() left it.
        // Code that runs between that step and this one must not leave another filter there.
        if (!GLO.FILTRADO.blank()) sql += " AND " + GLO.FILTRADO.clip();
        sql += " ORDER BY LQD.F_RETIRO,LQD.CONCEPTO";
        return sql;
    }

    void select_and_post() {
        const std::string sql = selection();
        g_last_contlqe.selection = sql;
        dbg(" FILTRADO LQD " + sql);
        // The rows are copied out before the first one is processed, so the lookups and writes
        // made for a line do not run while LQD is still being read. It also gives the total for
        // the progress display.
        std::vector<rt::RecordSnapshot> rows;
        if (!LQD.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (LQD.next()) rows.push_back(LQD.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable && sql_failed(sql)) return;
        rt::clear_error();
        const std::string only = param("Mcn:DebugDefEmp");
        long done = 0;
        for (const rt::RecordSnapshot& r : rows) {
            // Asked before each line, so a cancel takes effect between two lines and not in the
            // middle of one.
            if (cancel.asked()) return;
            LQD.restore(r);
            // With an employee named, the detailed trace is switched on for that person's lines
            // and off for the others, whatever "Mcn:DebugDef" says.
            if (!only.empty()) debug = LQD.EMPLEADO.clip() == only ? 1 : 0;
            dbg(" BUSCAR EL EMPLEADO " + LQD.EMPLEADO.clip() + " FECHA RETIRO " +
                rt::format_date(LQD.F_RETIRO, "@D6.") + " LQD:ESTADO " + LQD.ESTADO.clip());
            if (!web) {
                if (message) {
                    *message = "  VER LIIQUIDACION DEL EMPLEADO " + LQD.EMPLEADO.clip() +
                               " concepto " + LQD.CONCEPTO.clip();
                }
                posting::show_progress(++done, static_cast<long>(rows.size()), 1000);
            }
            // Read again for each line, even for the same employee. novelties() and write_shares()
            // overwrite structure fields in the EMP and LQD buffers, and this read, with the
            // restore above, brings the stored values back.
            EMP.clear();
            EMP.EMPLEADO = LQD.EMPLEADO.clip();
            if (!EMP.get(EMP.EMPLLAVE)) continue;
            // Payment in kind is looked at only when "Tosk:ContaEspecielqd" is S or B; otherwise
            // `especie` stays blank. The line's state then decides: a blank mark passes everything
            // but state 2, mark B passes only state 2, and any other mark only state 1. A line in
            // state 2 is therefore skipped unless its concept is marked B.
            std::string especie;
            const std::string kind = up_contlqe(param("Tosk:ContaEspecielqd"));
            if (kind == "S" || kind == "B")
                especie = up_contlqe(VARCPTGEN(LQD.CONCEPTO.clip(), "No", "No", "Ldf:Especie"));
            const std::string state = LQD.ESTADO.clip();
            if (especie.empty() && state == "2") continue;
            if (especie == "B" && state != "2") continue;
            if (!especie.empty() && especie != "B" && state != "1") continue;
            LQE.clear();
            LQE.CNS = LQD.CNS_LQE;
            if (!LQE.get(LQE.LQELLAVE0)) continue;
            dbg(" ESTADO " + LQE.ESTADO.clip() + " FECHA LIQUIDACION " +
                rt::format_date(LQE.F_LIQ, "@D6.") + " FECHA DESDE " +
                rt::format_date(F_D, "@D6.") + " FECHA HASTA " + rt::format_date(F_H, "@D6."));
            // When posting by form of payment, only settlements whose form has payment type A go
            // on. A form not found leaves FPF cleared, its type is blank, and the line is skipped.
            if (up_contlqe(param("Tosk:CntLQEFPD")) == "S") {
                FPF.clear();
                FPF.FORMAPAGO = LQE.FORMAPAGO.clip();
                if (!FPF.get(FPF.FPFLLAVE)) FPF.clear();
                if (up_contlqe(FPF.TIPO_PAGO.clip()) != "A") continue;
            }
            if (g_last_contlqe.settlements.empty() ||
                g_last_contlqe.settlements.back().header != LQE.CNS) {
                g_last_contlqe.settlements.push_back({LQE.EMPLEADO.clip(), LQE.CNS, 0});
            }
            settlement = &g_last_contlqe.settlements.back();
            // Tries every rule on the line. A failure inside ends the loop at once, since
            // process() is going to roll everything back anyway.
            apply_rules();
            if (failed || rt::storage_failed()) return;
            if (!prepared) {
                // The line is not posted but the run goes on; the text is kept in `unposted` too,
                // so the caller can show which concepts lack rules.
                const std::string text = " Este concepto de Liquidacion " + LQD.CONCEPTO.clip() +
                                         " Para el empleado " + LQD.EMPLEADO.clip() +
                                         " NO TIENE PARAMETRIZACION CONTABLE";
                trace_line(text);
                g_last_contlqe.unposted.push_back(text);
            }
        }
        // Settlements whose lines all lacked rules are not counted as posted.
        std::erase_if(g_last_contlqe.settlements,
                      [](const DEMLA::PostedSettlement& s) { return s.lines == 0; });
    }

    // All the rules of the concept are applied, not just the first: a concept with a debit rule
    // and a credit rule yields a line for each. A rule whose CCU row or concept cannot be found
    // any more is passed over.
    void apply_rules() {
        prepared = false;
        const std::string wanted = up_contlqe(LQD.CONCEPTO.clip());
        for (const Rule& q : QCCU) {
            if (up_contlqe(q.concept_code) != wanted) continue;
            dbg("");
            dbg("inicia QCCU Conceptos " + q.concept_code + " CUENTA " + q.account + " lqd:VALOR " +
                rt::num_text(LQD.VALOR));
            CCU.clear();
            CCU.CNSCCU = q.cnsccu;
            if (!CCU.get(CCU.CCULLAVE0)) continue;
            CPT.clear();
            CPT.CONCEPTO = q.concept_code;
            if (!CPT.get(CPT.CPTLLAVE)) continue;
            dbg(" VALIDO CCU Y CPT ");
            // The rule's own account is the starting point; prepare_line() replaces it with the
            // resolved one.
            CUENTA = CCU.CUENTA.clip();
            CPTORET = rt::clip(VARCPTGEN(CPT.CONCEPTO.clip(), "No", "No", "Tosk:CPTORET"));
            line_making();
            if (failed) return;
        }
    }

    // The mode says where the structure of a line comes from: blank or S the employee, E the level
    // named by the rule with distribution allowed for particular centres too, D the novelties, and
    // any other value the settlement line itself.
    std::string mode() const { return up_contlqe(param("Tosk:ReemplzaEstLQD")); }
    bool employee_mode() const { return mode().empty() || mode() == "S"; }

    // The cost centre of the line by the structure mode and the rule's IND_CCO.
    void line_making() {
        const std::string M = mode();
        const std::string I = up_contlqe(CCU.IND_CCO.clip());
        CONCEPTO = CCU.CONCEPTO.clip();
        dbg(" ANTES DE Loc:ReemplzaEst Tosk:ReemplzaEstLQD " + M + " CONCEPTO " + CONCEPTO +
            " ccu:ind_cco " + I + " CCU:CUENTA " + CCU.CUENTA.clip());
        CNSDNOM.clear();
        // In this mode the line is split by the novelties that carry it. Only when there are none
        // does it fall back to one undivided line, with no cost centre chosen here.
        if (M == "D") {
            CCOSTO.clear();
            if (!novelties()) single_line();
            return;
        }
        bool distribute = false;
        if (M == "E" || employee_mode()) {
            CCOSTO = EMP.CCOSTO.clip();
            // Fills CCOSTOD with the code of the level the rule is structured by. It runs before
            // IND_CCO is examined, because EMPLEADO and MOVIMIENTO both take that code as the cost
            // centre.
            structure_choice();
            dbg(" Por S CONCEPTO " + CONCEPTO + " CCU:IND_CCO " + I + " CCU:CCOSTO " +
                CCU.CCOSTO.clip() + " CCU:CUENTA " + CCU.CUENTA.clip());
            if (I == "NO") {
                CCOSTO.clear();
            } else if (I == "EMPLEADO" || I == "MOVIMIENTO") {
                CCOSTO = CCOSTOD;
                distribute = true;
            } else if (I == "PARTICULAR") {
                // The rule names its own cost centre. Only mode E still lets such a line be
                // distributed; in employee mode it is posted whole.
                CCOSTO = CCU.CCOSTO.clip();
                distribute = M == "E";
            }
        } else {
            // The settlement line's centre is used, with the employee's as a substitute when it is
            // blank. IND_CCO may then override it; MOVIMIENTO has no branch here because it means
            // keeping this value.
            CCOSTO = LQD.CCOSTO.blank() ? EMP.CCOSTO.clip() : LQD.CCOSTO.clip();
            if (I == "NO") {
                CCOSTO.clear();
            } else if (I == "EMPLEADO") {
                CCOSTO = EMP.CCOSTO.clip();
            } else if (I == "PARTICULAR") {
                CCOSTO = CCU.CCOSTO.clip();
            }
        }
        // distribution() answers true when it has written the lines itself or when a statement
        // failed; a single line on top would post the amount twice or write into a run about to be
        // undone.
        if (distribute && distribution()) return;
        if (failed) return;
        single_line();
        if (M == "E" || employee_mode()) {
            dbg(" final S CONCEPTO " + CONCEPTO + " CCOSTO " + CCOSTO + " CCU:IND_CCO " + I +
                " CCU:CCOSTO " + CCU.CCOSTO.clip());
        }
    }

    void structure_choice() {
        const posting::StructureLevel* l = posting::structure_level(CCU.ESTRUCTURA.clip());
        if (!l) return;
        const std::string level = l->level;
        // Takes the code from EMP in employee mode and for four levels in every mode: OFICIO,
        // TIPONOMINA, CLASENOMINA and CLASEEMPLEADO. For the remaining levels in mode E it comes
        // from the settlement line.
        const bool from_employee = employee_mode() || level == "OFICIO" || level == "TIPONOMINA" ||
                                   level == "CLASENOMINA" || level == "CLASEEMPLEADO";
        CCOSTOD = rt::clip(from_employee ? EMP.field_text(l->employee_field)
                                         : LQD.field_text(l->movement_field));
    }

    void single_line() {
        value = LQD.VALOR;
        hours = LQD.HORAS;
        // With 500 now and 300 in the replaced settlement, 200 is posted. When the difference is
        // zero or negative, no line is made at all.
        if (LQE.INDRELIQ.clip() == "1") {
            // A re-settlement posts only what it adds to the settlement it replaces.
            hours = LQD.HORAS - LQD.HORAS_RELIQ;
            value = LQD.VALOR - LQD.VALOR_RELIQ;
            if (value <= 0) return;
        }
        // Set again from the rule before each prepare_line(), which leaves the resolved account in
        // CUENTA. Without this, the second share or novelty would be resolved from the result of
        // the first.
        CUENTA = CCU.CUENTA.clip();
        prepare_line();
    }

    // The settlement line spread over the employee's novelties of its period; false when
    // there were none.
    bool novelties() {
        // The engine's own concatenation operator joins year, month and period into one text,
        // compared with LQE.NRO_REL: 2024, 03 and 01 match 20240301.
        const std::string P = " " + GLO.DRIVERPEGAR.clip() + " ";
        const std::string sql =
            "SELECT * FROM NVN  WHERE NVN.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " AND " +
            "NVN.TIPO_NOM = " + FNSQLFMT(EMP.TIPO_NOM.clip()) + " AND " +
            "NVN.CLASE_NOM = " + FNSQLFMT(EMP.CLASE_NOM.clip()) + " AND " + "NVN.ANO" + P +
            "NVN.MES" + P + "NVN.PERIODO = " + FNSQLFMT(LQE.NRO_REL.clip()) + " AND " +
            "NVN.ENVIO = " + FNSQLFMT(param("Lqe:EnvioDistr")) + " AND " +
            "NVN.CONCEPTO = " + FNSQLFMT(LQD.CONCEPTO.clip()) + " ORDER BY NVN.CONCEPTO";
        dbg(" FILTRADO NVN " + sql);
        std::vector<rt::RecordSnapshot> rows;
        {
            rt::OpenedHere nvn(NVN);
            if (!NVN.send_sql(sql)) {
                sql_failed(sql);
                // True here does not mean that lines were written. It keeps line_making() from
                // adding a single line, while `failed` leads to the rollback.
                return true;
            }
            while (NVN.next()) rows.push_back(NVN.snapshot());
            if (rt::error_code() != rt::kNoRecordAvailable && sql_failed(sql)) return true;
            rt::clear_error();
            for (const rt::RecordSnapshot& r : rows) {
                NVN.restore(r);
                // The novelty's structure goes into both buffers because write_line() takes the
                // settlement line's field first and the employee's when that is blank. Setting
                // only one could mix the novelty's structure with the old one.
                for (const char* f :
                     {"UBICACION", "DPTO", "AREA", "GRUPO", "SUBGRUPO", "OFICIO", "DIVISION",
                      "SUBDIVISION", "CLASE_EMP", "REL_LABORAL", "REL_SINDICAL", "PROYECTO",
                      "SECCION", "SUC_CIA", "CDG_CCF", "CCOSTO", "NIVEL"}) {
                    const std::string v = NVN.field_text(f);
                    LQD.set_field_text(f, v);
                    EMP.set_field_text(f, v);
                }
                // Amount and hours are the novelty's own, not a portion of the settlement line.
                value = NVN.VALOR;
                hours = NVN.HORAS;
                CUENTA = CCU.CUENTA.clip();
                prepare_line();
                if (failed) return true;
            }
        }
        return !rows.empty();
    }

    // The distribution by the employee's template; true when it wrote the rule's lines.
    bool distribution() {
        QDNOX.clear();
        double total = 0;
        const std::string setting = rt::clip(LEERVSV(
            "Ldf:CnsDNOM", 0, "Aplicar Distribucion a Todos los conceptos", "Alfanumerica", ""));
        const std::string kind = up_contlqe(param("Ferto:DistriZDV"));
        dbg("Distribuir Ferto:DistriZDV " + kind + " loc:CnsDNOM " + setting);
        CNSDNOM.clear();
        // Distribution exists for two kinds of template only; with another setting, or none, the
        // caller writes its single line.
        if (kind != "SUCURSAL" && kind != "MULTIPLEESTEMP") return false;
        const std::string s = up_contlqe(setting);
        bool distribute = false;
        // S distributes every concept. Blank or N leaves it to the concept's own "Ldf:CnsDNOM"
        // variable, and any other value turns distribution off.
        if (s == "S") {
            distribute = true;
        } else if (s.empty() || s == "N") {
            distribute =
                up_contlqe(VARCPTGEN(CCU.CONCEPTO.clip(), "No", "No", "Ldf:CnsDNOM")) == "S";
        }
        if (!distribute) return false;
        CNSDNOM = "S";
        rt::OpenedHere dnom(DNOM), dnox(DNOX);
        // The template of the employee.
        std::string sql;
        if (kind == "MULTIPLEESTEMP") {
            sql = "SELECT * FROM DNOM  WHERE  DNOM.TIPO      = " + FNSQLFMT("MultipleEstEmp") +
                  " AND " + " DNOM.CODIGO    = " + FNSQLFMT(EMP.EMPLEADO.clip()) +
                  " ORDER BY DNOM.CNSDNOM ";
        } else {
            sql = "SELECT * FROM DNOM  WHERE  DNOM.TIPO      = " + FNSQLFMT("Empleado") + " AND " +
                  " DNOM.INDICETRC = " + FNSQLFMT(param("Ferto:DistriZDV")) + " AND " +
                  " DNOM.CODIGO    = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " ORDER BY DNOM.CNSDNOM ";
        }
        dbg(" LOC:FILTRADO " + sql);
        CNSDNOM.clear();
        if (!DNOM.send_sql(sql)) {
            sql_failed(sql);
            return true;
        }
        // The first row in CNSDNOM order is taken. For a template of type EMPLEADO the code is
        // compared once more here, so a row whose code is not exactly the employee's is passed
        // over.
        while (DNOM.next()) {
            if (up_contlqe(DNOM.TIPO.clip()) == "EMPLEADO" &&
                DNOM.CODIGO.clip() != EMP.EMPLEADO.clip())
                continue;
            CNSDNOM = DNOM.CNSDNOM.clip();
            break;
        }
        rt::clear_error();
        const std::string id = CNSDNOM;
        // The template is read again by key so that DNOM holds its row from here on: the check of
        // TPDISTRIBUYE and write_shares() both depend on that buffer. With no template the answer
        // is false and the line is posted whole.
        DNOM.clear();
        DNOM.CNSDNOM = id;
        if (id.empty() || !DNOM.get(DNOM.DNOMLLAVE)) {
            trace_line(" nO ENCONTRO Dnom:CnsDnom " + id + " PARA loc:CnsDNOM " + id);
            CNSDNOM.clear();
            return false;
        }
        sql = "Select * FROM DNOX  WHERE  DNOX.CNSDNOM = " + FNSQLFMT(id) +
              " ORDER BY DNOX.CODIGODIST ";
        dbg(" LOC:FILTRADO dnox " + sql);
        if (!DNOX.send_sql(sql)) {
            sql_failed(sql);
            return true;
        }
        while (DNOX.next()) {
            if (DNOX.PORCENTAJE <= 0) continue;
            // Keeps the shares from passing 100 percent. With 60 and 50, the second is cut to 40;
            // a third row would then have nothing left (100 - 110) and is dropped. Rows of zero or
            // less are ignored.
            const double before = total;
            total += DNOX.PORCENTAJE;
            double share = DNOX.PORCENTAJE;
            if (total > 100) share = 100 - before;
            if (share <= 0) continue;
            QDNOX.push_back({DNOX.CODIGODIST.clip(), share, DNOX.snapshot()});
            dbg(" Cargar DNOM " + DNOM.TIPO.clip() + " RECORDS(QDNOX) " +
                std::to_string(QDNOX.size()) + " QDNOX:SUBGRUPO " + DNOX.SUBGRUPO.clip() +
                " porcent$ " + rt::num_text(share));
        }
        rt::clear_error();
        // Shares that fall short are filled up with the last code: 30 and 50 leave 20, which
        // becomes a third share with the code and fields of the second. The whole amount is thus
        // always assigned once there is at least one share.
        if (total > 0 && total < 100 && !QDNOX.empty()) {
            Share filler = QDNOX.back();
            filler.percentage = 100 - total;
            QDNOX.push_back(filler);
            dbg(" Al final Cargar DNOM " + DNOM.TIPO.clip() + " RECORDS(QDNOX) " +
                std::to_string(QDNOX.size()) + " porcent$ " + rt::num_text(filler.percentage));
        }
        if (up_contlqe(DNOM.TPDISTRIBUYE.clip()) != "DISTRIBUIR") {
            // A template that does not distribute leaves the rule its single line.
            trace_line(" Plantilla " + id + " del empleado " + EMP.EMPLEADO.clip() +
                       " no es de tipo DISTRIBUIR: se contabiliza la linea sin distribuir");
            CNSDNOM.clear();
            return false;
        }
        write_shares();
        return true;
    }

    // Splits the settlement line by the shares in QDNOX, sending each through prepare_line(). It
    // expects DNOM to hold the template, whose type and index decide which structure fields take
    // the share's code.
    void write_shares() {
        const double line_value = LQD.VALOR, line_hours = LQD.HORAS;
        double remaining_value = line_value, remaining_hours = line_hours;
        dbg(" INICIA liquidadistribucion loc:CnsDNOM " + CNSDNOM);
        const std::string type = up_contlqe(DNOM.TIPO.clip());
        const std::string index = up_contlqe(DNOM.INDICETRC.clip());
        dbg("      Distribuir  DNOM:TIPO " + DNOM.TIPO.clip() + " loc:valorLiq " +
            rt::num_text(remaining_value) + " LQDVLR_LIQ " + rt::num_text(line_value));
        for (std::size_t i = 0; i < QDNOX.size(); ++i) {
            const Share& q = QDNOX[i];
            if (q.percentage <= 0) continue;
            // The last share takes what remains, so rounding neither loses nor adds anything. For
            // 100 split 33.3, 33.3 and 33.4, the first two become 33 each, because values round to
            // whole units, and the last gets 34. Hours round to hundredths.
            const bool last = i + 1 == QDNOX.size();
            hours = last ? remaining_hours : rt::round_to(line_hours * q.percentage / 100, 0.01);
            value = last ? remaining_value : rt::round_to(line_value * q.percentage / 100, 1);
            // Puts the share's own row back in DNOX, from which the fields below are read;
            // otherwise they would come from whatever row was read last.
            DNOX.restore(q.fields);
            // A multiple-structure template replaces the whole structure of the line with that of
            // the share. The fields go into both EMP and LQD, for the same reason as in
            // novelties().
            if (type == "MULTIPLEESTEMP") {
                CCOSTO = q.code;
                for (const char* f :
                     {"TIPO_NOM",  "CLASE_NOM", "REL_LABORAL", "REL_SINDICAL", "GRUPO",
                      "SUBGRUPO",  "AREA",      "OFICIO",      "DPTO",         "CCOSTO",
                      "CDG_CCF",   "UBICACION", "NIVEL",       "SECCION",      "SUC_CIA",
                      "CLASE_EMP", "DIVISION",  "SUBDIVISION", "PROYECTO",     "PRODUCTO",
                      "TP_CONTR"}) {
                    const std::string v = DNOX.field_text(f);
                    EMP.set_field_text(f, v);
                    LQD.set_field_text(f, v);
                }
            } else if (type == "EMPLEADO") {
                CCOSTO = q.code;
                // Translates the template's index into the structure field that receives the
                // share's code: SUCURSAL puts it in SUC_CIA, DEPTO in DPTO. An index not in the
                // list changes only the cost centre.
                static const std::map<std::string, const char*> fields = {
                    {"CCOSTO", "CCOSTO"},
                    {"DEPTO", "DPTO"},
                    {"AREA", "AREA"},
                    {"GRUPO", "GRUPO"},
                    {"SUBGRUPO", "SUBGRUPO"},
                    {"UBICACION", "UBICACION"},
                    {"SUCURSAL", "SUC_CIA"},
                    {"SECCION", "SECCION"},
                    {"NIVEL", "NIVEL"},
                    {"PRODUCTO", "PRODUCTO"},
                    {"PROYECTO", "PROYECTO"},
                    {"DIVISION", "DIVISION"},
                    {"SUBDIVISION", "SUBDIVISION"},
                    {"CLASEEMPLEADO", "CLASE_EMP"},
                    {"RELACIONLABORAL", "REL_LABORAL"},
                    {"RELACIONSINDICAL", "REL_SINDICAL"}};
                if (auto f = fields.find(index); f != fields.end()) {
                    EMP.set_field_text(f->second, q.code);
                    LQD.set_field_text(f->second, q.code);
                }
            }
            dbg(" ciclo I# " + std::to_string(i + 1) + " qdnox DNOM:TIPO " + DNOM.TIPO.clip() +
                " QDNOX:SUC_CIA " + DNOX.SUC_CIA.clip() + " QDNOX:CODIGODIST " + q.code +
                " DNOM:INDICETRC " + index + " QDNOX:SUBGRUPO " + DNOX.SUBGRUPO.clip() +
                " VlrCta$ " + rt::num_text(value) + " QDNOX:PORCENTAJE " +
                rt::num_text(q.percentage) + " LQDVLR_LIQ " + rt::num_text(line_value) +
                " QDNOX:GRUPO " + DNOX.GRUPO.clip() + " DNOX:CODIGODIST " + q.code);
            CUENTA = CCU.CUENTA.clip();
            prepare_line();
            if (failed) return;
            // Subtracts the rounded figures, not the exact ones, so that the last share makes up
            // the rounding of all those before it.
            remaining_value -= value;
            remaining_hours -= hours;
        }
    }

    // Last common step of the three ways of making a line: single_line(), novelties() and
    // write_shares(). They must have set CONCEPTO, CUENTA, CCOSTO, value and hours before calling
    // it.
    void prepare_line() {
        INTEGRAL = EMP.REL_LABORAL.clip() == VSY.REL_SALIN.clip() ? 1 : 0;
        const std::string M = mode();
        FUENTE = (M == "D" || M.empty() || M == "S" || M == "E") ? "EMP" : "LQD";
        if (up_contlqe(CNSDNOM) == "S" && !param("TOSK:LqeFUENTE").empty())
            FUENTE = param("TOSK:LqeFUENTE");
        dbg("");
        dbg(" INI - PAR_SUST, CONCEPTO  " + CONCEPTO + " CUENTA " + CUENTA + " CCOSTO " + CCOSTO +
            " CCU:CUENTA " + CCU.CUENTA.clip() + " LOC:USANOM " + (USANOM ? "1" : "0") +
            " loc:fuente " + FUENTE + " loc:LqeFUENTE " + param("TOSK:LqeFUENTE"));
        // Resolves the final account from the concept, the rule's account, the cost centre and the
        // source of the structure, as of the retirement date. A blank answer means that no account
        // applies: no line is written and `prepared` is left as it was.
        CUENTA = rt::clip(O_VERCPSRT(CONCEPTO, CUENTA, CCOSTO, USANOM ? 1 : 0, "", "", INTEGRAL, 0,
                                     FUENTE, static_cast<std::uint8_t>(debug ? 1 : 0),
                                     LQD.F_RETIRO.day_number()));
        dbg(" DESPUES DE O_VERCpsRT, CUENTA " + CUENTA + " CCOSTO " + CCOSTO);
        dbg("");
        if (CUENTA.empty()) return;
        prepared = true;
        side = CCU.TIPO.clip();
        write_line();
    }

    // Needs MCN.COD_CONTABLE to be set already. The general text stays when the account has no
    // name to offer.
    void description() {
        MCN.DESCRIPCION = "Liquidaciones Definitivas";
        DESCTA = posting::account_name(param("Mcn:DescripCta"), MCN.COD_CONTABLE.clip(), DESCTA);
        if (!rt::clip(DESCTA).empty()) MCN.DESCRIPCION = DESCTA;
    }

    // Builds and adds one MCN line from the current buffers. The order matters: the structure is
    // copied first, the rule's structure level then overwrites one field, the equivalent cost
    // centre is looked up from the result, and the third party comes after the account and voucher
    // it may depend on.
    void write_line() {
        MCN.clear();
        MCN.COMPROBANTE =
            up_contlqe(param("Demla:CbteCCULQE")) == "S" ? CCU.COMPROBANTE.clip() : COMPROBANTE;
        MCN.COD_CONTABLE = CUENTA;
        MCN.DOCUMENTO = LQE.N_CHEQUE.clip();
        MCN.F_TRANS = F_D;
        description();
        MCN.DOCTO_REF = kDoctoRef;
        MCN.VALOR = value;
        MCN.HORAS = hours;
        // Anything other than D in the rule counts as a credit.
        MCN.TIPO = up_contlqe(side) == "D" ? "DB" : "CR";
        dbg("CUENTA " + CUENTA + " empleado " + EMP.EMPLEADO.clip() + " ccu:concepto " +
            CCU.CONCEPTO.clip() + " mcn:tipo " + side + " mcn:valor " + rt::num_text(value));
        // Year and month are each stored twice with the same value; earlier_condition() compares
        // all four fields, so none may be left out.
        MCN.ANO = TOSK::MOD.ANO_A.clip();
        MCN.ANO_N = TOSK::MOD.ANO_A.clip();
        MCN.MES = TOSK::MOD.MES_M.clip();
        MCN.MES_N = TOSK::MOD.MES_M.clip();
        MCN.DIA = day_from();
        MCN.PERIODO_N = day_from();
        // The period defaults to the day of the start date. For a range from day 01 to day 15 that
        // is 01, while S gives 15. M gives the accounting month, and P the seventh and eighth
        // characters of PER_PRO_ACUM, so 20240302 gives 02.
        const std::string period = up_contlqe(param("Tosk:FechaPRD"));
        if (period == "S") {
            MCN.PERIODO_N = two_digits(rt::day_of(F_H));
        } else if (period == "M") {
            MCN.PERIODO_N = TOSK::MOD.MES_M.clip();
        } else if (period == "P") {
            MCN.PERIODO_N = rt::sub(LQE.PER_PRO_ACUM.str(), 7, 2);
        }
        MCN.COD_FISCAL = CCU.COD_FISCAL.clip();
        MCN.CONCEPTO = CCU.CONCEPTO.clip();
        MCN.BANCO_G = LQE.BANCO.clip();
        MCN.SUCURSAL_G = LQE.SUCURSAL.clip();
        MCN.CTA_BCO_G = LQE.CTA_BCO_G.clip();
        MCN.N_CHEQUE = LQE.N_CHEQUE.clip();
        MCN.EMPLEADO = EMP.EMPLEADO.clip();
        MCN.TIPO_PPR = "D";
        MCN.COMPANIA = GLO.CIAUSR.clip();
        MCN.TIPOTERCERO = CCU.TIPOTERCERO.clip();
        MCN.IDSEDE = GLO.IDSEDE.clip();
        MCN.CNSPUC = PUC.CNSPUC_GP.clip();
        MCN.IND_APLICA = CCU.IND_APLICA.blank() ? std::string("1") : CCU.IND_APLICA.clip();
        // The structure of the settlement line, the employee's where the line has none.
        for (const char* f :
             {"TIPO_NOM", "CLASE_NOM", "UBICACION", "DPTO", "AREA", "GRUPO", "SUBGRUPO", "OFICIO",
              "DIVISION", "SUBDIVISION", "CLASE_EMP", "REL_LABORAL", "REL_SINDICAL", "PROYECTO",
              "SECCION", "CDG_CCF", "CCOSTO", "NIVEL"}) {
            const std::string line = rt::clip(LQD.field_text(f));
            MCN.set_field_text(f, line.empty() ? rt::clip(EMP.field_text(f)) : line);
        }
        // Handled outside the loop because the field is named SUCURSAL in MCN and SUC_CIA in the
        // other two tables.
        MCN.SUCURSAL = LQD.SUC_CIA.blank() ? EMP.SUC_CIA.clip() : LQD.SUC_CIA.clip();
        dbg("--- MCN:CCOSTO " + MCN.CCOSTO.clip() + " Loc:ReemplzaEst " + mode() +
            " mcn:subgrupo " + MCN.SUBGRUPO.clip());
        // Only after the structure has been copied, since the copy would overwrite the replaced
        // field.
        if (employee_mode()) {
            REEMPLAZAEST();
            dbg("--- DESPUES DE REEMPLZAEST MCN:CCOSTO " + MCN.CCOSTO.clip() + " Loc:ReemplzaEst " +
                mode() + " mcn:subgrupo " + MCN.SUBGRUPO.clip());
        }
        // Uses MCN.CCOSTO as it stands after the replacement above. The answer 1 says that the
        // equivalence is in DTS; with any other it is taken from DTX.
        if (CCU.CCO_EQ != 0) {
            const auto x = O_TRAEDST_DTX("MCN", MCN.CCOSTO.clip(), "Ccosto");
            MCN.CCO_EQV = x == 1 ? DTS.CODIGO_EQV.clip() : DTX.CODIGO_EQV.clip();
        }
        dbg("     ANTES DE ctlTecero PARA CCU:CONCEPTO  " + CCU.CONCEPTO.clip() +
            " CCU:IND_TERCERO " + CCU.IND_TERCERO.clip() + " MCN:CCOSTO " + MCN.CCOSTO.clip() +
            " CCU:NIT " + CCU.NIT.clip());
        CTLTECERO();
        MCN.MONEDA = LQD.MONEDA.clip();
        MCN.TASA = LQD.TASA;
        MCN.BASE = LQD.BASE;
        MCN.FACTOR = LQD.POR_BASE;
        MCN.CPTORET = CPTORET;
        MCN.NROCONTRATO = EMP.NROCONTRATO.clip();
        MCN.FORMAPAGO = EMP.FORMAPAGO.clip();
        dbg(" IGUALA_MCN_IDTERCERO_nIT Tosk:ContDocto " + param("Tosk:ContDocto") +
            " MCN:idtercero " + MCN.IDTERCERO.clip() + "  MCN:NIT " + MCN.NIT.clip());
        // Has to come after CTLTECERO(), which sets the NIT copied here.
        if (up_contlqe(param("Tosk:ContDocto")) == "S") {
            MCN.IDTERCERO = MCN.NIT.clip();
            dbg("IGUAL MCN:idtercero " + MCN.IDTERCERO.clip() + "  MCN:NIT " + MCN.NIT.clip());
        }
        MCN.CNSVORN = WEP.ID_WEB;
        // Two kinds of failure are kept apart. Storage trouble marks the run as failed and leads
        // to the rollback; any other refusal is traced and counted, and the posting goes on
        // without that line.
        if (!MCN.add()) {
            if (rt::storage_failed()) {
                failed = true;
                return;
            }
            // A line that could not be added is a failure, never a line written.
            trace_line(" ERROR ADD MCN " + rt::error_text() + " - " +
                       std::to_string(rt::error_code()) + " - " + rt::driver_message());
            rt::count_failure();
            rt::clear_error();
            return;
        }
        // Counted only after the add succeeded. process() relies on `written` to tell whether
        // anything was posted, and a settlement with no lines is removed from the result.
        ++g_last_contlqe.written;
        if (settlement) ++settlement->lines;
        dbg("CREO EL MCN  empleado  empleado " + EMP.EMPLEADO.clip() + " MCN:COMPROBANTE " +
            MCN.COMPROBANTE.clip() + " PERIODO " + MCN.ANO.clip() + MCN.MES.clip() +
            " MCN:CNSVORN " + std::to_string(MCN.CNSVORN));
        dbg(" MCN:UBICACION " + MCN.UBICACION.clip() + " CONCEPTO " + MCN.CONCEPTO.clip() +
            " CUENTA " + MCN.COD_CONTABLE.clip() + " mcn:tipo " + MCN.TIPO.clip() + " mcn:valor " +
            rt::num_text(MCN.VALOR) + " MCN:Cco_eqv " + MCN.CCO_EQV.clip());
    }

    // Puts the chosen cost centre code into the field of the rule's structure level. For a rule
    // whose level maps to AREA, with CCOSTO holding A10, the line gets A10 in MCN.AREA. A level
    // that is not recognised changes nothing.
    void REEMPLAZAEST() {
        const posting::StructureLevel* l = posting::structure_level(CCU.ESTRUCTURA.clip());
        if (!l) return;
        dbg(" REEMPLAZAEST CONCEPTO " + CONCEPTO + " CCU:ESTRUCTURA " +
            up_contlqe(CCU.ESTRUCTURA.clip()) + " CCOSTO " + CCOSTO + " MCN:CCOSTO " +
            MCN.CCOSTO.clip());
        // The line keeps the contract type too.
        const std::string field = *l->line_field ? l->line_field : "TP_CONTR";
        MCN.set_field_text(field, CCOSTO);
        dbg(" FINAL REEMPLAZAEST CONCEPTO " + CONCEPTO + " CCU:ESTRUCTURA " +
            up_contlqe(CCU.ESTRUCTURA.clip()) + " CCOSTO " + CCOSTO + " MCN:CCOSTO " +
            MCN.CCOSTO.clip());
    }

    void employee_third_party() {
        std::string id, nit;
        posting::employee_third_party(id, nit);
        MCN.IDTERCERO = id;
        MCN.NIT = nit;
    }

    // Sets the third party of the line in one of two ways. With "Tosk:BuscarPro" at N or blank the
    // rule decides; otherwise the PUCR rows of the line's account do. In both, the indicator E
    // means the employee, N or blank assigns nobody, and any other value takes the configured NIT.
    void CTLTECERO() {
        const std::string how = up_contlqe(param("Tosk:BuscarPro"));
        dbg(" INICIA ctlTecero Tosk:BuscarPro " + how + " MCN:COD_CONTABLE " +
            MCN.COD_CONTABLE.clip());
        if (how == "N" || how.empty()) {
            const std::string ind = up_contlqe(CCU.IND_TERCERO.clip());
            dbg(" CCu_ CCU:IND_TERCERO " + ind + " CCU:NIT " + CCU.NIT.clip() +
                " CCU:IND_TERCERO " + ind + " EMP:Empleado " + EMP.EMPLEADO.clip() +
                " EMP:Docto_Ident " + EMP.DOCTO_IDENT.clip() + " CCU:CONCEPTO " +
                CCU.CONCEPTO.clip());
            if (ind.empty()) return;
            if (ind == "E") {
                employee_third_party();
            } else if (ind != "N") {
                // The rule's NIT may be a pattern instead of a number. It is stored first, and
                // BUSACRTERCERO() then tries to turn it into a real identification.
                MCN.IDTERCERO = CCU.NIT.clip();
                MCN.NIT = CCU.NIT.clip();
                BUSACRTERCERO();
            }
            dbg(" FIN TERCERO POR CCU MCN:idtercero " + MCN.IDTERCERO.clip() + " MCN:NIT " +
                MCN.NIT.clip());
            return;
        }
        MCN.IDTERCERO = "";
        const std::string sql =
            "SELECT * FROM PUCR  WHERE  PUCR.CUENTA  = " + FNSQLFMT(MCN.COD_CONTABLE.clip()) +
            " ORDER BY PUCR.INDMODULO";
        dbg(" FILTRADo PUCR " + sql);
        rt::OpenedHere pucr(PUCR);
        std::vector<rt::RecordSnapshot> rows;
        if (!PUCR.send_sql(sql)) {
            sql_failed(sql);
            return;
        }
        while (PUCR.next()) rows.push_back(PUCR.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable && sql_failed(sql)) return;
        rt::clear_error();
        // The loop does not stop at the first match, so when several rows apply the last one in
        // INDMODULO order wins. A row with a blank indicator ends the search and leaves what was
        // set so far.
        for (const rt::RecordSnapshot& r : rows) {
            PUCR.restore(r);
            const std::string module = up_contlqe(PUCR.INDMODULO.clip());
            if (module == "CONTABILIDAD" || module == "CXC") continue;
            dbg(" PUCR:CUENTA " + PUCR.CUENTA.clip() + " PUCR:INDMODULO " + module);
            const std::string voucher = PUCR.COMPROBANTE.clip();
            // A voucher containing a percent sign applies only to the line's own voucher followed
            // by that sign: CB1% passes for voucher CB1 and not for CB12. One without the sign
            // does not restrict the row.
            if (voucher.find('%') != std::string::npos && voucher != MCN.COMPROBANTE.clip() + "%") {
                continue;
            }
            const std::string ind = up_contlqe(PUCR.IND_TERCERO.clip());
            if (ind.empty()) break;
            if (ind == "E") {
                employee_third_party();
            } else if (ind != "N") {
                MCN.IDTERCERO = PUCR.NIT.clip();
                MCN.NIT = PUCR.NIT.clip();
            }
            dbg(" PUCR:CUENTA " + PUCR.CUENTA.clip() + " MCN:idtercero " + MCN.IDTERCERO.clip() +
                " PUCR:NIT " + PUCR.NIT.clip() + " ccu:concepto " + CCU.CONCEPTO.clip() +
                " PUCR:IND_TERCERO " + ind);
        }
    }

    void BUSACRTERCERO() {
        const std::string pattern = CCU.NIT.clip();
        dbg(" INICIA bUSACRTERCERO CCU:NIT " + pattern + " MCN:idtercero " + MCN.IDTERCERO.clip() +
            " MCN:NIT " + MCN.NIT.clip() + " Demla:CntLEQNit " + nit_mode + " CCU:CONCEPTO " +
            CCU.CONCEPTO.clip());
        // Without a percent sign the NIT is a plain number, already stored by CTLTECERO().
        if (pattern.find('%') == std::string::npos) return;
        if (nit_mode == "%" || nit_mode == "S") {
            // A pattern with a comma is searched in mode S. The mode goes back to "%" after the
            // call, so a later pattern without a comma is searched in that mode even if the
            // parameter said S.
            if (pattern.find(',') != std::string::npos) nit_mode = "S";
            const std::string found = rt::clip(O_BUSCARTERCERO(pattern, nit_mode));
            nit_mode = "%";
            // A percent sign left in the answer means that the pattern was not resolved, and it
            // must not be stored as an identification.
            if (found.find('%') != std::string::npos) {
                // No entity found: the line keeps no third party, and the run says so.
                MCN.IDTERCERO = "";
                MCN.NIT = "";
                rt::count_failure();
                return;
            }
            MCN.IDTERCERO = found;
            MCN.NIT = found;
            return;
        }
        // Without the parameter, the pattern itself names the service, between the comma and the
        // next percent sign, and at most two characters count: "9,EP%" gives EP, and "9,EPS%"
        // gives EP too. A pattern of another shape is left alone.
        const std::size_t comma = pattern.find(',');
        if (comma == std::string::npos) return;
        const std::size_t percent = pattern.find('%', comma + 1);
        if (percent == std::string::npos) return;
        const std::string service =
            pattern.substr(comma + 1, std::min<std::size_t>(percent - comma - 1, 2));
        dbg(" bUSACRTERCERO RESOLVER SERVICIO  EMPLEADO " + EMP.EMPLEADO.clip() +
            " LOC:SERVICIOSS " + service);
        rt::OpenedHere ese(ESE), ess(ESS);
        // Two steps lead to the third party: ESE gives the entity that serves this employee for
        // the service, and ESS gives that entity's identification.
        ESE.clear();
        ESE.EMPLEADO = EMP.EMPLEADO.clip();
        ESE.SERVICIO = service;
        if (!ESE.get(ESE.ESELLAVE2)) {
            dbg(" bUSACRTERCERO EMPLEADO " + EMP.EMPLEADO.clip() + " LOC:SERVICIOSS " + service +
                " NO ENCONTRADO  ");
            return;
        }
        ESS.clear();
        ESS.EMP_SS = ESE.EMP_SS.clip();
        if (!ESS.get(ESS.ESSLLAVE)) {
            dbg(" bUSACRTERCERO EMPLEADO " + EMP.EMPLEADO.clip() + " LOC:SERVICIOSS " + service +
                " NO ENCONTRADO  ESE:EMP_SS " + ESE.EMP_SS.clip());
            return;
        }
        MCN.IDTERCERO = ESS.IDEN_ADM.clip();
        MCN.NIT = ESS.IDEN_ADM.clip();
        dbg(" bUSACRTERCERO ENCONTRADO EMPLEADO " + EMP.EMPLEADO.clip() + " LOC:SERVICIOSS " +
            service + " ESS:IDEN_ADM " + ESS.IDEN_ADM.clip() + " MCN:idtercero " +
            MCN.IDTERCERO.clip() + " MCN:NIT " + MCN.NIT.clip());
    }

    // The run in either form: header, then the process or the outside library.
    void drive() {
        // A web run adds its heading to the trace and leaves the rest of the file alone. The
        // window starts a clean trace and shows it at the end if it grew.
        if (web) {
            trace_line(
                "Para el Proceso Bafu:WicContLQE - Contabilizacion de Liquidaciones Definitivas "
                "POR "
                "WEB " +
                trace_date(rt::today()));
            trace_line("        El Usuario " + GLO.USUARIO.clip() + " De la Empresa " +
                       GLO.EMPRESA.clip());
            process();
            return;
        }
        posting::clear_trace_and_head(
            "Para el Proceso Bafu:WicContLQE - Contabilizacion de Liquidaciones Definitivas ");
        // Taken after the heading, so the trace is opened only if the run itself wrote something.
        const long size = rt::trace_file_size();
        if (DLL_EXT) {
            CPC.clear();
            CPC.COMPANIA = GLO.CIAUSR.clip();
            CPC.ANO = TOSK::MOD.ANO_A.clip();
            CPC.MES = TOSK::MOD.MES_M.clip();
            if (!CPC.get(CPC.CPCLLAVE)) {
                trace_line("CALENDARIO CONTABLE NO UBICADO " + TOSK::MOD.ANO_A.clip() +
                           TOSK::MOD.MES_M.clip() + " COMPANIA " + GLO.CIAUSR.clip());
            }
            BAFU::WINSLCDLL();
        } else {
            process();
        }
        posting::open_trace_if_grown(size);
    }
};

// Opens the tables the whole run needs and must outlive it, so the entry points declare it before
// the ContLqe object. Tables needed only now and then, such as NVN, DNOM or PUCR, are opened where
// they are used.
struct ContlqeOpened {
    rt::OpenedHere ccu{CCU}, mcn{MCN}, lqd{LQD}, lqe{LQE}, emp{EMP}, cpt{CPT}, fpf{FPF}, cpc{CPC},
        puc{PUC}, vsy{VSY}, wdum{WDUM};
};

// Common to the web and the window: a fresh result, the locks, the run, and the failure count. `p`
// must already hold its parameters and dates, because the locks are named from them.
void run_posting(ContLqe& p) {
    g_last_contlqe = DEMLA::SettlementPosting{};
    // The failure counter belongs to the whole process, so the run's own failures are the
    // difference between before and after.
    const long failures_before = rt::failure_count();
    // The accounting day and voucher held as the command holds them: one posting at a time.
    data::WriterLocks locks;
    const bool rule_vouchers = up_contlqe(p.param("Demla:CbteCCULQE")) == "S";
    // If the locks are not obtained, drive() is skipped and the reason is left in `refusal`. They
    // are held until this function returns, so also while the window waits for an answer and until
    // the commit is done.
    if (DEMLA::take_process_locks(
            locks, kContlqeKey,
            DEMLA::settlement_posting_locks(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(),
                                            p.day_from(), rt::clip(p.COMPROBANTE), rule_vouchers),
            "CONTABILIZACION NO REALIZADA",
            g_last_contlqe.refusal) == data::WriterLocks::Outcome::Taken) {
        p.drive();
    }
    g_last_contlqe.failures = rt::failure_count() - failures_before;
    // The window reports to the person here; a web caller reads the outcome from
    // last_settlement_posting().
    if (!p.web) {
        rt::report_outcome(DEMLA::settlement_posting_summary(
                               g_last_contlqe, TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(),
                               p.F_D, p.F_H, rt::clip(p.COMPROBANTE), rule_vouchers),
                           g_last_contlqe.ran && !g_last_contlqe.cancelled);
    }
}

}  // namespace

namespace DEMLA {

const SettlementPosting& last_settlement_posting() {
    return g_last_contlqe;
}

std::string settlement_request(std::string_view year, std::string_view month, rt::Date from,
                               rt::Date to, std::string_view voucher, std::string_view mode,
                               bool classified) {
    auto ddmmyyyy = [](rt::Date d) {
        if (!d) return std::string(8, '0');
        return two_digits(rt::day_of(d)) + two_digits(rt::month_of(d)) +
               rt::format_number(static_cast<double>(rt::year_of(d)), "@N04");
    };
    // Always 44 characters, which take_request() reads by position. For March 2024, days 1 to 15,
    // voucher CB1, mode L, classified: 202403, 01032024, 15032024, CB1 padded to 20, L and 1.
    return rt::fit_fixed(year, 4) + rt::fit_fixed(month, 2) + ddmmyyyy(from) + ddmmyyyy(to) +
           rt::fit_fixed(voucher, 20) + rt::fit_fixed(mode, 1) + (classified ? "1" : " ");
}

bool settlement_classification_known(std::string_view name) {
    return classification(name) != nullptr;
}

// Prepares a classified request with a single range and must be called before WICCONTLQE(). The
// filter it leaves in GLO.FILTRADO has to stay unchanged until then, since the run compares it
// with the remembered copy. An unknown name returns false and changes nothing.
bool classify_settlements(std::string_view name, std::string_view from, std::string_view to) {
    const Classification* c = classification(name);
    if (!c) return false;
    GLO.QCL.free();
    GLO.QCL.buffer = QclEntry{};
    GLO.QCL.buffer.CLASIFICA = c->name;
    GLO.QCL.buffer.CLASIFICA_COPIA = c->name;
    GLO.QCL.buffer.CAMPO = c->column;
    GLO.QCL.buffer.DESDE = rt::clip(from);
    GLO.QCL.buffer.HASTA = rt::clip(to);
    GLO.QCL.add();
    std::string mcn;
    filters_from_classification(mcn);
    g_settlement_built_filter = GLO.FILTRADO.clip();
    return true;
}

void WICCONTLQE(std::string_view request) {
    WEP.PROCESO = kContlqeKey;
    GLO.TREG = 0;
    ContlqeOpened opened;
    ContLqe p;
    p.read_parameters();
    if (!is_web_host()) {
        // From the menu the window opens and runs what the user enters.
        run_settlement_window();
        return;
    }
    // Cleared here as well as in run_posting(), because a request refused by take_request() does
    // not get that far and would otherwise show its refusal on top of the previous run's figures.
    g_last_contlqe = SettlementPosting{};
    p.web = true;
    if (!p.take_request(request)) return;
    run_posting(p);
}

bool SettlementWindow::open() {
    WEP.PROCESO = kContlqeKey;
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kContlqeKey)) return false;
    ContlqeOpened tables;
    ContLqe p;
    p.read_parameters();
    p.read_postponed();
    // Carried in the window because accept() builds a new ContLqe and does not call
    // read_postponed() again.
    postponed_grouping = p.postponed;
    debug = p.param("Mcn:DebugDef");
    // The box starts ticked when the parameter is S and can be changed only in that case.
    use_payroll_rules = p.param("CntNormal:Def") == "S";
    use_payroll_rules_enabled = use_payroll_rules;
    voucher = p.param("Cmpbte:Def");
    if (up_contlqe(p.param("Demla:CbteCCULQE")) == "S") {
        // The rules supply the vouchers, so the entry is closed and a blank one needs no warning.
        voucher_enabled = false;
    } else if (rt::clip(voucher).empty()) {
        rt::notice("Defina el Comprobante en Variable de Usario Cmpbte:Def", "Atención");
    }
    mode = "L";
    O_LLENACOLAVSV(kContlqeKey);
    parameter_list.clear();
    for (const auto& e : GLO.QVSV.entries()) parameter_list.push_back(rt::clip(e.IDVARIABLE.str()));
    opened = true;
    return true;
}

// Looks the year up in the company's accounting calendar and moves to a suitable month. False, for
// a blank year or one without rows, tells the caller that nothing was chosen.
bool SettlementWindow::accept_year(std::string_view year) {
    rt::OpenedHere cpc(CPC);
    TOSK::MOD.ANO_A = rt::clip(year);
    if (TOSK::MOD.ANO_A.blank()) return false;
    const std::string sql =
        "SELECT * FROM CPC  WHERE  CPC.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
        " AND  CPC.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " ORDER BY CPC.MES";
    if (!CPC.send_sql(sql) || !CPC.next()) {
        // The calendar browse of the accounting module takes over.
        rt::clear_error();
        return false;
    }
    // The first open month of the year, else its first month.
    rt::RecordSnapshot chosen = CPC.snapshot();
    // With months 01 and 02 closed and 03 open, 03 is chosen; with every month closed, the first
    // one stays. The chosen row is restored afterwards because reading on has moved the buffer
    // past it.
    do {
        if (CPC.CERRADO == 0) {
            chosen = CPC.snapshot();
            break;
        }
    } while (CPC.next());
    rt::clear_error();
    CPC.restore(chosen);
    take_calendar_row();
    return true;
}

void SettlementWindow::take_calendar_row() {
    TOSK::MOD.ANO_A = CPC.ANO.clip();
    TOSK::MOD.MES_M = CPC.MES.clip();
    // Only empty dates are filled in, so dates the person has already entered survive a change of
    // year or month.
    if (!from) from = CPC.FECHAINI;
    if (!to) to = CPC.FECHAFIN;
}

bool SettlementWindow::accept_voucher(std::string_view code) {
    voucher = rt::clip(code);
    // Blank is accepted here; whether a voucher is required is decided by run_allowed().
    if (voucher.empty()) return true;
    rt::OpenedHere cbt(CBT);
    CBT.clear();
    CBT.COMPANIA = GLO.CIAUSR.clip();
    CBT.COMPROBANTE = voucher;
    // A voucher not in CBT is left to the voucher browse.
    return CBT.get(CBT.CBTLLAVE);
}

void SettlementWindow::pick_date(bool upper) {
    rt::Date& d = upper ? to : from;
    d = O_CALENDAR(d);
}

// Applies the same rule that a web request must pass, on a temporary object filled from the
// window. The parameters are read anew at each call.
bool SettlementWindow::accept_visible() const {
    ContLqe p;
    p.read_parameters();
    p.COMPROBANTE = voucher;
    p.F_D = from;
    p.F_H = to;
    return p.run_allowed();
}

void SettlementWindow::accept() {
    ContlqeOpened o;
    ContLqe p;
    // Read again, so a parameter changed while the window was open takes effect in this run. The
    // rest is copied from the window's fields.
    p.read_parameters();
    p.web = false;
    p.COMPROBANTE = voucher;
    p.TPFECHA = mode;
    p.F_D = from;
    p.F_H = to;
    p.CLASIFICA = classified ? 1 : 0;
    p.USANOM = use_payroll_rules;
    p.DLL_EXT = external_library;
    p.postponed = postponed_grouping;
    p.message = &message;
    run_posting(p);
    // The window counts as closed whatever the outcome, a refusal or a rollback included; the
    // result remains in last_settlement_posting().
    opened = false;
}

}  // namespace DEMLA
