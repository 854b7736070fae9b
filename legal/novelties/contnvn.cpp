// The posting of the payroll novelties (NVN) of the periods in GLO.QCN into the accounting
// movement (MCN) by the rules of the novelty family: its window, the period loop with the
// calendar checks, the earlier novelty posting replaced, and one line per novelty row and
// rule (or per claimant of a garnishment).
#include "legal/novelties/contnvn.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/conceptvars.h"
#include "common/generic.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "common/trace.h"
#include "data/context/posting.h"
#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cnm.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/nom.h"
#include "data/tables/nvn.h"
#include "data/tables/puc.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "legal/posting/kernel.h"
#include "legal/posting/window_parts.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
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

namespace {

DEMLA::PostingRun g_last_contnvn;
const rt::KeptPerRun kept_last_contnvn(g_last_contnvn);

constexpr const char* kContnvnKey = "demla:WicContNVN";
// The payroll posting's parameters the novelty posting reads too.
constexpr std::size_t kParameterCount = 23;

std::string up_contnvn(const std::string& v) {
    return rt::upper(rt::clip(v));
}

struct ContNvn {
    std::map<std::string, std::string> params;
    int debug = 0;
    std::string FTRANS = "P";
    // The window's choices.
    std::string ANO, MES;  // "Periodo a contabilizar"
    bool OTRMND = false, DLL_EXT = false;
    double TASACAM = 0;
    std::string MNDDES;
    // The run.
    std::vector<rt::RecordSnapshot> QCCU;
    std::vector<std::string> QCPTO;
    struct DnomShare {
        std::string employee;
        double percentage = 0;
        std::string centre;
    };
    std::vector<DnomShare> QDNOMX;
    bool deferral = false;
    std::string docto_ref;
    bool period_failed = false, halted = false;
    rt::RunCancel cancel;  // the person's Cancel from the window: the whole run is undone
    // From a window: the earlier postings asked about before anything is written (the person
    // answers while the run holds no write another run would wait for), the periods declined.
    bool window_run = false;
    std::set<std::string> declined;
    DEMLA::PostedPeriod* current = nullptr;
    // The line in preparation.
    std::string CCOSTO, CAMPOEMP, CAMPONVN, CPTORET, account, side, claimant;
    std::string name;  // the last account description found
    double value = 0, hours = 0, PORDIST = 0;
    std::uint8_t salin = 0;

    std::string param(const char* key) const {
        auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    }

    void read_parameters() {
        const auto& all = posting::payroll_parameters();
        for (std::size_t i = 0; i < kParameterCount && i < all.size(); ++i) {
            const posting::Parameter& p = all[i];
            std::string key = p.key;
            if (key == "TOSK:FTRANS") key += GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
            params[p.key] = rt::clip(LEERVSV(key, 0, p.description, p.type, p.def));
        }
        debug = static_cast<int>(rt::to_number(param("Demla:DebugMLQMCN")));
    }

    void dbg(const std::string& text) {
        if (debug) trace_line(text);
    }

    bool sql_failed(const std::string& what, const std::string& statement) {
        if (rt::error_code() == rt::kNoError) return false;
        rt::stop(rt::error_text() + what + rt::driver_message() + " " + rt::clip(statement));
        period_failed = true;
        return true;
    }

    void CARGADNOM_() {
        QDNOMX.clear();
        const std::string option = up_contnvn(param("Tosk:MLQDistrbDNOM"));
        trace_line(" CARGADNOM_ LOC:GRBDISDNOM " + option + " PARA EL EMPLEADO " +
                   EMP.EMPLEADO.clip());
        if (option != "S") return;
        const std::string sql =
            "SELECT DNOM.CODIGO, DNOX.PORCENTAJE, DNOX.CODIGODIST FROM DNOM, DNOX  WHERE  "
            "DNOX.CNSDNOM = DNOM.CNSDNOM AND  DNOM.TIPO = " +
            FNSQLFMT("Empleado") + " AND  DNOM.INDICETRC = " + FNSQLFMT("CCOSTO") +
            " ORDER BY DNOM.CODIGO, DNOX.CODIGODIST";
        trace_line(" CARGADNOM_ " + sql);
        if (!WDUM.send_sql(sql)) {
            sql_failed(" DNOM ", sql);
            return;
        }
        while (WDUM.next()) {
            QDNOMX.push_back({WDUM.C1.clip(), rt::to_number(WDUM.C2.clip()), WDUM.C3.clip()});
            trace_line(" CARGADNOM_ EMPLEADO " + WDUM.C1.clip() + " PORCENTAJE " + WDUM.C2.clip() +
                       " CCOSTO " + WDUM.C3.clip());
        }
        rt::clear_error();
        trace_line(" CARGADNOM_ RECORDS(QDNOMX) " + std::to_string(QDNOMX.size()));
    }

    void load_rules() {
        QCCU.clear();
        const std::string sql = " SELECT * FROM CCU WHERE  CCU.TP_FTE = " + FNSQLFMT("L") +
                                " AND " + " CCU.IDF_PRV = " + FNSQLFMT("V") +
                                " ORDER BY CCU.CONCEPTO,CCU.CUENTA";
        if (!CCU.send_sql(sql)) {
            rt::set_clipboard(sql);
            sql_failed(" CCU ", sql);
            return;
        }
        while (CCU.next()) QCCU.push_back(CCU.snapshot());
        if (rt::error_code() != rt::kNoRecordAvailable) sql_failed(" CCU ", sql);
        rt::clear_error();
    }

    void run() {
        g_last_contnvn = DEMLA::PostingRun{};
        g_last_contnvn.ran = true;
        posting::clear_trace_and_head(
            "Para el Proceso Demla:WicContNVN - Contabilización de Nomina Periodica ");
        CARGADNOM_();
        load_rules();
        long size = rt::trace_file_size();
        cancel = rt::RunCancel{};
        window_run = !is_web_host();
        declined.clear();
        if (window_run) ask_about_earlier_postings();
        // From a window the periods' transactions go inside one of the whole run, which the
        // person's Cancel undoes as a failure undoes its period.
        std::optional<data::WholeRunTransaction> whole;
        if (window_run) {
            whole.emplace();
            if (!whole->begin(kContnvnKey, DEMLA::novelty_posting_locks(ANO, MES).front().scope)) {
                period_failed = true;
                rt::stop(whole->why());
                return;
            }
        }
        posting::post_queued_periods(
            g_last_contnvn.periods,
            [&](const QcnEntry& e, DEMLA::PostedPeriod& period) {
                current = &period;
                if (declined.count(posting::period_key(e))) {
                    current->notes.push_back("La contabilización ya existe y no se borró");
                    posting::blank_period_globals();
                    return false;
                }
                trace_line("Inicia  Para el Periodo Contable " + GLO.CIAUSR.clip() +
                           TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() + " Nomina " +
                           e.TIPO_NOM.clip() + e.CLASE_NOM.clip() + " Periodo " + e.ANO.clip() +
                           e.MES.clip() + e.PERIODO.clip());
                size = rt::trace_file_size();
                FTRANS = rt::clip(LEERVSV("TOSK:FTRANS" + e.TIPO_NOM.clip() + e.CLASE_NOM.clip(), 0,
                                          "FECHA DE TRANSACCION", "Alfanumerica", "P"));
                if (!posting::calendar_checks(&current->notes)) {
                    // A period that cannot be posted is a failure of the run.
                    rt::count_failure();
                    posting::blank_period_globals();
                    return false;
                }
                if (DLL_EXT) {
                    BAFU::WINSLCDLL();
                    return true;
                }
                return period_step();
            },
            [&] { return halted || cancel.cancelled(); });
        if (whole && cancel.cancelled()) {
            whole->rollback();
            g_last_contnvn.cancelled = true;
            for (DEMLA::PostedPeriod& p : g_last_contnvn.periods) {
                p.status = "Cancelado";
                p.written = p.deleted = 0;
            }
            trace_line(" Contabilizacion de novedades cancelada: se deshizo lo escrito");
        } else if (whole && !whole->commit()) {
            sql_failed(" COMMIT ", "COMMIT");
            for (DEMLA::PostedPeriod& p : g_last_contnvn.periods) {
                p.status = "No Procesado";
                p.written = p.deleted = 0;
            }
        }
        posting::open_trace_if_grown(size);
    }

    // Each registered period's earlier novelty posting in the month, asked about before the
    // run takes the database's write lock.
    void ask_about_earlier_postings() {
        declined = posting::declined_periods([this] {
            docto_ref = "NV-" + GLO.TIPO_NOM.str() + GLO.CLASE_NOM.str();
            return earlier_lines();
        });
    }

    // The earlier novelty posting, found with the period the lines are written with.
    std::string earlier_condition() const {
        return " MCN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) + " And " +
               " MCN.CLASE_NOM  = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " And " +
               " MCN.ANO_N      = " + FNSQLFMT(GLO.ANO.clip()) + " AND " +
               " MCN.MES_N      = " + FNSQLFMT(GLO.MES.clip()) + " AND " +
               " MCN.PERIODO_N  = " + FNSQLFMT(GLO.PRD.clip()) + " AND " +
               " MCN.ANO        = " + FNSQLFMT(ANO) + " AND " +
               " MCN.MES        = " + FNSQLFMT(MES) + " AND " +
               " MCN.DOCTO_REF  = " + FNSQLFMT(docto_ref);
    }

    long earlier_lines() {
        const std::string sql = "SELECT COUNT(*) FROM MCN  WHERE " + earlier_condition();
        dbg(" Filtrado " + sql);
        if (!WDUM.send_sql(sql) || !WDUM.next()) {
            sql_failed(" MCN ", sql);
            return -1;
        }
        return static_cast<long>(rt::to_number(WDUM.C1.clip()));
    }

    bool period_step() {
        QCPTO.clear();
        deferral = !CPR.CON_PER_10.blank();
        docto_ref = "NV-" + GLO.TIPO_NOM.str() + GLO.CLASE_NOM.str();
        period_failed = false;
        rt::Transaction t;
        if (!t.active()) {
            sql_failed(" BEGIN ", "BEGIN");
            return false;
        }
        const long earlier = earlier_lines();
        if (earlier < 0) return false;
        if (earlier > 0) {
            if (!posting::replacing_agreed(!window_run, current->notes)) return false;
            const std::string sql = "DELETE FROM MCN  WHERE " + earlier_condition();
            if (!MCN.send_sql(sql) && sql_failed(" MCN ", sql)) return false;
            if (earlier_lines() != 0) {
                const std::string text =
                    " La contabilizacion anterior de novedades no se pudo borrar; periodo no "
                    "procesado";
                trace_line(text);
                current->notes.push_back(text);
                rt::count_failure();
                return false;
            }
            current->deleted = earlier;
        }
        VSY.clear();
        if (!VSY.send_sql("SELECT * FROM VSY")) {
            sql_failed(" VSY ", "SELECT * FROM VSY");
            return false;
        }
        if (!VSY.next()) VSY.clear();
        rt::clear_error();
        concept_list();
        if (period_failed) return false;
        if (QCPTO.empty()) trace_line("        PERIODO DE NOMINA SIN MOVIMIENTO ");
        rule_loop();
        if (period_failed || halted || rt::storage_failed() || cancel.cancelled()) {
            current->written = 0;
            return false;
        }
        if (!t.commit()) {
            sql_failed(" COMMIT ", "COMMIT");
            current->written = 0;
            return false;
        }
        return true;
    }

    void concept_list() {
        const std::string sql =
            "SELECT DISTINCT NVN.CONCEPTO FROM NVN  WHERE  " + posting::payroll_period_rows("NVN");
        if (!WDUM.send_sql(sql)) {
            rt::set_clipboard(sql);
            sql_failed(" WDUM ", sql);
            return;
        }
        while (WDUM.next()) QCPTO.push_back(WDUM.C1.clip());
        rt::clear_error();
        std::sort(QCPTO.begin(), QCPTO.end());
    }

    void rule_loop() {
        long done = 0;
        for (const rt::RecordSnapshot& r : QCCU) {
            posting::show_progress(++done, static_cast<long>(QCCU.size()), 100);
            CCU.restore(r);
            const std::string concept_code = CCU.CONCEPTO.clip();
            if (std::find(QCPTO.begin(), QCPTO.end(), concept_code) == QCPTO.end()) continue;
            CPT.clear();
            CPT.CONCEPTO = concept_code;
            if (!CPT.get(CPT.CPTLLAVE)) continue;
            const std::string by_concept = param("Demla:DebugMLQxCPT");
            if (!by_concept.empty())
                debug = up_contnvn(by_concept) == up_contnvn(concept_code) ? 1 : 0;
            const std::string by_account = param("Demla:DebugMLQxcta");
            if (!by_account.empty())
                debug = up_contnvn(by_account) == up_contnvn(CCU.CUENTA.clip() + CCU.TIPO.clip())
                            ? 1
                            : 0;
            TOSK::MOD.NMBTRB = "Contabilizando " + concept_code + " " + CPT.DESCRIPCION.clip();
            if (up_contnvn(CCU.TP_FTE.clip()) == "L" && up_contnvn(CCU.IDF_PRV.clip()) == "V")
                MOV_LIQ();
            if (period_failed || halted) return;
        }
    }

    void MOV_LIQ() {
        CPTORET = rt::clip(VARCPTGEN(CPT.CONCEPTO.clip(), "No", "No", "Tosk:CPTORET"));
        const std::string sql = "SELECT * FROM NVN  WHERE  " + posting::payroll_period_rows("NVN") +
                                " AND " + " NVN.OPERACION = " + FNSQLFMT(" ") + " AND " +
                                " NVN.CONCEPTO = " + FNSQLFMT(CCU.CONCEPTO.clip()) +
                                " ORDER BY NVN.EMPLEADO";
        dbg(" FILTRADO NVN " + sql);
        std::vector<rt::RecordSnapshot> rows;
        if (!NVN.send_sql(sql)) {
            rt::set_clipboard(sql);
            sql_failed(" ", sql);
            return;
        }
        long read = 0;
        while (NVN.next()) {
            rows.push_back(NVN.snapshot());
            if (++read % 100 == 0) rt::yield_events();
        }
        if (rt::error_code() != rt::kNoRecordAvailable && sql_failed(" ", sql)) return;
        rt::clear_error();
        for (const rt::RecordSnapshot& r : rows) {
            NVN.restore(r);
            EMP.clear();
            EMP.EMPLEADO = NVN.EMPLEADO.clip();
            if (!EMP.get(EMP.EMPLLAVE)) continue;
            const std::string by_employee = param("Demla:DebugMLQXemp");
            if (!by_employee.empty())
                debug = up_contnvn(by_employee) == up_contnvn(EMP.EMPLEADO.clip()) ? 1 : 0;
            CCOSTO = NVN.CCOSTO.clip();
            posting::rule_level_fields(NVN, CAMPOEMP, CAMPONVN);
            posting::apply_rule_centre(CCOSTO, true, CAMPOEMP, CAMPONVN);
            const bool integral_debug = rt::to_number(param("Demla:DebugMLQSInt")) != 0;
            if (integral_debug) debug = 0;
            salin = 0;
            if (!param("Cta:Integral").empty() && EMP.REL_LABORAL.clip() == VSY.REL_SALIN.clip()) {
                salin = 1;
                if (integral_debug) debug = 1;
            }
            if (deferral && !CCU.CUENTA_DIF.blank()) {
                account = CCU.CUENTA_DIF.clip();
            } else {
                const bool level2 = rt::to_number(param("Demla:DebugStopMLQ")) != 0 && debug;
                account = rt::clip(O_VERCPSRT(NVN.CONCEPTO.clip(), CCU.CUENTA.clip(), CCOSTO, 0, "",
                                              "", salin, 0, "NVN",
                                              static_cast<std::uint8_t>(level2  ? 2
                                                                        : debug ? 1
                                                                                : 0)));
            }
            if (account.empty()) continue;
            value = NVN.VALOR;
            hours = NVN.HORAS;
            side = CCU.TIPO.clip();
            DISTR_DNOX();
            garnishment_split();
            if (period_failed || halted || cancel.asked()) return;
        }
    }

    void DISTR_DNOX() {
        PORDIST = 0;
        if (up_contnvn(param("Tosk:MLQDistrbDNOM")) != "S" || QDNOMX.empty()) return;
        if (up_contnvn(VARCPTGEN(NVN.CONCEPTO.clip(), "No", "No", "Liq:CnsDNOM")) != "S") return;
        for (const DnomShare& s : QDNOMX) {
            if (s.employee == EMP.EMPLEADO.clip() && s.centre == NVN.CCOSTO.clip()) {
                PORDIST = s.percentage;
                return;
            }
        }
    }

    void garnishment_split() {
        claimant.clear();
        if (up_contnvn(param("Tosk:MLQDistrbEBM")) == "S") {
            std::vector<std::pair<std::string, double>> claimants;
            std::string sql;
            if (!posting::garnishment_claimants(NVN.EMPLEADO.clip(), CCU.CONCEPTO.clip(),
                                                NVN.N_PRESTAMO.clip(), claimants, sql)) {
                rt::set_clipboard(sql);
                sql_failed(" ", sql);
                return;
            }
            for (const auto& [who, net] : claimants) {
                value = net;
                hours = 0;
                claimant = who.empty() ? std::string(" ") : who;
                ADICIONARMCN();
                if (halted) return;
            }
            if (!claimants.empty()) return;
            claimant.clear();
        }
        ADICIONARMCN();
    }

    void third_party() {
        const std::string kind = up_contnvn(CCU.IND_TERCERO.clip());
        const std::string source = param("Demla:CntMLQNit");
        posting::set_line_third_party(
            {.claimant = claimant, .kind = kind, .entity_source = source, .unfound_fails = true});
    }

    void description() {
        MCN.DESCRIPCION = "NOMINA ";
        name = posting::account_name(param("Mcn:DescripCta"), MCN.COD_CONTABLE.clip(), name);
        if (!rt::clip(name).empty()) MCN.DESCRIPCION = name;
        if (up_contnvn(param("Tosk:GenDesNormal")) != "S") {
            MCN.DESCRIPCION = MCN.DESCRIPCION.clip() + " " + EMP.TIPO_NOM.clip() +
                              EMP.CLASE_NOM.clip() + " " + GLO.ANO.clip() + GLO.MES.clip() +
                              GLO.PRD.clip();
        }
    }

    // The novelty's own structure over the line, by "Demla:GenPrvDatMLQ".
    void DATOSMLQ_() {
        std::string mode = up_contnvn(param("Demla:GenPrvDatMLQ"));
        static const char* const kFields[] = {
            "UBICACION", "AREA",      "CCOSTO",       "DPTO",        "GRUPO",     "SUBGRUPO",
            "SECCION",   "NIVEL",     "DIVISION",     "SUBDIVISION", "PROYECTO",  "OFICIO",
            "TIPO_NOM",  "CLASE_NOM", "REL_SINDICAL", "REL_LABORAL", "CLASE_EMP", "CDG_CCF"};
        if (mode == "S") {
            MCN.UBICACION = NVN.UBICACION.clip();
            return;
        }
        const std::string applies = up_contnvn(MCN.IND_APLICA.clip());
        if (mode == "T" || (mode == "A" && (applies == "6" || applies == "8"))) {
            MCN.SUCURSAL = NVN.SUC_CIA.clip();
            for (const char* f : kFields) MCN.set_field_text(f, rt::clip(NVN.field_text(f)));
            if (mode == "A") {
                MCN.CCOSTO = CCOSTO;
                MCN.PRODUCTO = EMP.PRODUCTO.clip();
                MCN.NIVEL = EMP.NIVEL.clip();
                MCN.GRUPO = EMP.GRUPO.clip();
                if (up_contnvn(CCU.IND_CCO.clip()) == "EMPLEADO") {
                    MCN.DPTO = EMP.DPTO.clip();
                    MCN.DIVISION = EMP.DIVISION.clip();
                }
            }
        } else if (mode == "A" && applies == "7") {
            for (const char* f : kFields) MCN.set_field_text(f, rt::clip(EMP.field_text(f)));
            MCN.PRODUCTO = EMP.PRODUCTO.clip();
            MCN.CCOSTO = CCOSTO;
            MCN.SUCURSAL = EMP.SUCURSAL.clip();
        }
    }

    void ADICIONARMCN() {
        MCN.clear();
        MCN.COMPANIA = GLO.CIAUSR.clip();
        MCN.COMPROBANTE = CCU.COMPROBANTE.clip();
        if (rt::upper(account).find("ZZZZ") != std::string::npos) {
            // An account marked as not to be posted stops the run.
            rt::stop(account);
            halted = true;
            return;
        }
        MCN.COD_CONTABLE = account;
        MCN.DOCUMENTO = GLO.TIPO_NOM.str() + GLO.CLASE_NOM.clip();
        MCN.F_TRANS = CPR.F_FIN;
        if (up_contnvn(FTRANS) == "F") MCN.F_TRANS = NVN.F_P_LIQ;
        description();
        MCN.DOCTO_REF = docto_ref;
        third_party();
        posting::fill_period_line(value, hours, side, param("Tosk:MLQMCNRound"));
        MCN.ANO = ANO;
        MCN.MES = MES;
        MCN.BASE = 0;
        MCN.FACTOR = 0;
        MCN.FORMAPAGO = EMP.FORMAPAGO.clip();
        posting::set_line_currency(value, OTRMND, TASACAM, MNDDES, PORDIST);
        MCN.CCOSTO = NVN.CCOSTO.clip();
        const posting::StructureLevel* level = posting::structure_level(CCU.ESTRUCTURA.clip());
        if (level && *level->line_field) MCN.set_field_text(level->line_field, CCOSTO);
        if (CCU.CCO_EQ != 0) {
            const auto x = O_TRAEDST_DTX("MCN", MCN.CCOSTO.clip(), "Ccosto");
            MCN.CCO_EQV = x == 1 ? DTS.CODIGO_EQV.clip() : DTX.CODIGO_EQV.clip();
        }
        if (up_contnvn(param("Demla:CCOSTOEQV")) == "S") {
            const auto x = O_TRAEDST_DTX("MCN", MCN.CCOSTO.clip(), "Ccosto");
            const std::string eqv = x == 1 ? DTS.CODIGO_EQV.clip() : DTX.CODIGO_EQV.clip();
            if (!eqv.empty()) MCN.CCOSTO = eqv;
        }
        DATOSMLQ_();
        const std::string ind = CCU.IND_CCO.clip();
        if ((ind == "Particular" || ind == "No") && up_contnvn(param("Tosk:MLQBlancoEst")) == "S" &&
            level && *level->line_field) {
            MCN.set_field_text(level->line_field,
                               ind == "Particular" ? CCU.CCOSTO.clip() : std::string());
        }
        MCN.CPTORET = CPTORET;
        MCN.N_PRESTAMO = NVN.N_PRESTAMO.clip();
        MCN.CNSEMPZ = NVN.CNSEMPZ;
        if (up_contnvn(param("Tosk:MLQGrabNom")) == "S")
            MCN.CNSEMPP = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip();
        MCN.NROCONTRATO = NVN.NROCONTRATO.clip();
        MCN.CNSVORN = WEP.ID_WEB;
        if (!MCN.add()) {
            if (rt::storage_failed()) {
                period_failed = true;
                return;
            }
            // A line that could not be added is a failure, never lost silently.
            trace_line(" ERROR ADD MCN " + rt::error_text() + " - " +
                       std::to_string(rt::error_code()) + " CUENTA " + account);
            rt::count_failure();
            rt::clear_error();
            return;
        }
        ++current->written;
        dbg(" COMPROBANTE " + MCN.COMPROBANTE.clip() + " CUENTA " + MCN.COD_CONTABLE.clip() +
            " VALOR " + rt::num_text(MCN.VALOR) + " CCOSTO " + MCN.CCOSTO.clip());
        dbg("");
    }
};

struct ContnvnOpened {
    rt::OpenedHere ccu{CCU}, mcn{MCN}, nvn{NVN}, emp{EMP}, cpt{CPT}, cpr{CPR}, cpc{CPC}, puc{PUC},
        vsy{VSY}, wdum{WDUM}, nom{NOM}, tnm{TNM}, cnm{CNM};
};

}  // namespace

namespace DEMLA {

const PostingRun& last_novelty_posting() {
    return g_last_contnvn;
}

bool NoveltyWindow::open() {
    WEP.PROCESO = kContnvnKey;
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kContnvnKey)) return false;
    GLO.QCN.free();
    post_year.clear();
    post_month.clear();
    other_currency = false;
    rate = 0;
    currency.clear();
    external_library = false;
    ContNvn p;
    p.read_parameters();
    other_currency_offered = up_contnvn(p.param("Demla:ContOtrmnd")) == "S";
    O_LLENACOLAVSV(kContnvnKey);
    parameter_list.clear();
    for (const auto& e : GLO.QVSV.entries()) parameter_list.push_back(rt::clip(e.IDVARIABLE.str()));
    return true;
}

namespace {
// The accounting calendar row of the company for a year and month.
bool calendar_row(const std::string& year, const std::string& month) {
    rt::OpenedHere cpc(CPC);
    CPC.clear();
    CPC.COMPANIA = GLO.CIAUSR.clip();
    CPC.ANO = year;
    CPC.MES = month;
    return CPC.get(CPC.CPCLLAVE);
}
}  // namespace

bool NoveltyWindow::accept_accounting_period(std::string_view year, std::string_view month) {
    TOSK::MOD.ANO_A = rt::clip(year);
    TOSK::MOD.MES_M = rt::clip(month);
    // Not in the calendar: the calendar browse would take over.
    if (!calendar_row(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip())) return false;
    GLO.QCN.free();
    return true;
}

bool NoveltyWindow::accept_posting_period(std::string_view year, std::string_view month) {
    post_year = rt::clip(year);
    post_month = rt::clip(month);
    return calendar_row(post_year, post_month);
}

bool NoveltyWindow::register_global() {
    return posting::register_month_periods(TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip());
}

NoveltyWindow::Controls NoveltyWindow::refresh() const {
    Controls c;
    const bool period = !TOSK::MOD.ANO_A.blank() && !TOSK::MOD.MES_M.blank();
    c.register_global = period;
    c.register_payroll = period;
    c.remove_payroll = period && GLO.QCN.records() > 0;
    c.other_currency = other_currency_offered;
    c.rate_controls = other_currency_offered && other_currency;
    c.accept = period && GLO.QCN.records() > 0 &&
               !(c.rate_controls && (rate == 0 || rt::clip(currency).empty()));
    return c;
}

void NoveltyWindow::accept() {
    // The period it posts to held as the command holds it: one novelty posting of it at a time.
    g_last_contnvn = PostingRun{};
    data::WriterLocks locks;
    if (take_process_locks(locks, kContnvnKey, novelty_posting_locks(post_year, post_month),
                           "CONTABILIZACION NO REALIZADA",
                           g_last_contnvn.refusal) != data::WriterLocks::Outcome::Taken)
        return;
    ContnvnOpened opened;
    ContNvn p;
    p.read_parameters();
    p.ANO = post_year;
    p.MES = post_month;
    p.OTRMND = other_currency_offered && other_currency;
    p.TASACAM = rate;
    p.MNDDES = rt::clip(currency);
    p.DLL_EXT = external_library;
    p.run();
}

void WICCONTNVN() {
    run_novelty_window();
}

}  // namespace DEMLA
